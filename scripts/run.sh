#!/usr/bin/env bash
# Builds the unit and starts it on this PC with its host root in ./korvel-root (or
# KORVEL_HOST_ROOT), in simulation: it chooses "Simulator" on the start-up options with
# korvel-hostctl, as a person would with the keys (MENU during the splash, then the cursor).
# --normal as the first argument starts the unit normally instead. The other arguments are the
# unit's own options, e.g. quit_sec 30 nodisclaimer.
# The unit's log goes to ROOT/ornax.log; the terminal shows where the screen is, the keys and how
# to stop. A new host root is seeded past first start and burn-in, so the unit comes up as it
# leaves the factory; like the board's supervisor, the script starts the unit again after a reset
# (exit status 10), a wipe of the navigation data (5), a card update (20, 21), a change of fishing
# mode (25) or a downloaded update (30); after a power-off (also 10, told apart by ROOT/dev/power)
# the script ends. Stopping the script (Ctrl-C, SIGTERM, SIGHUP) stops the unit, its settings saved.
# ORNAX_BUILD=DIR runs the programs already built in DIR: nothing is installed or built.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
simulate=1
if [ "${1:-}" = "--normal" ]; then
  simulate=0
  shift
fi
bin="${ORNAX_BUILD:-}"
if [ -z "$bin" ]; then
  bash scripts/deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$JOBS" --target ornax korvel-hostctl ornax-gen-sonarsim
  bin=build
fi
export KORVEL_HOST_ROOT="${KORVEL_HOST_ROOT:-$top/korvel-root}"
data="${KORVEL_CWD:-$KORVEL_HOST_ROOT/usr/korvel}"
if [ ! -e "$data/nvr_statbit.dat" ]; then
  "$bin"/korvel-hostctl seed
fi
# The simulator and the store demonstration play these files; made once per host root.
"$bin"/ornax-gen-sonarsim --if-missing
log="$KORVEL_HOST_ROOT/ornax.log"
: >"$log"
unit=""

say() { echo "run.sh: $*" >&2; }

# A word of korvel-hostctl status ("view", "state" or a settings item): its value, or nothing.
status_word() {
  "$bin"/korvel-hostctl status ${2:-} 2>/dev/null | awk -v w="$1" '$1 == w { print $2 }' || true
}

# Waits up to $3 seconds until status word $1 reads $2 (any of a |-list); false when the unit ends.
wait_status() {
  local end=$((SECONDS + $3))
  while [ "$SECONDS" -lt "$end" ] && kill -0 "$unit" 2>/dev/null; do
    case "|$2|" in *"|$(status_word "$1" "${4:-}")|"*) return 0 ;; esac
    sleep 0.2
  done
  return 1
}

key() { "$bin"/korvel-hostctl key "$1" tap >/dev/null; }

# The start-up options show: view 2 while the unit still starts (state 1). A unit that has
# started passes through view 2 as its start views go.
options_shown() {
  "$bin"/korvel-hostctl status 2>/dev/null |
    awk '$1 == "state" { s = $2 } $1 == "view" { v = $2 } END { exit !(s == 1 && v == 2) }'
}

# Waits up to $1 seconds for the start-up options; false when the unit ends.
wait_options() {
  local end=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$end" ] && kill -0 "$unit" 2>/dev/null; do
    options_shown && return 0
    sleep 0.2
  done
  return 1
}

# The start-up options show from the splash on MENU; the highlight starts on "Normal" with a
# transducer ('ITXD' 1) and on "Simulator" without one; the east key chooses.
enter_simulation() {
  say "choosing Simulator on the start-up options"
  if ! wait_status ITXD "0|1" 60 ITXD; then
    say "the unit did not reach its start-up options; see $log"
    return
  fi
  local transducer
  transducer="$(status_word ITXD ITXD)"
  for _ in 1 2 3; do
    options_shown && break
    [ "$(status_word view)" = 1 ] && key menu && wait_options 20 || true
  done
  if ! options_shown; then
    say "the start-up options did not show; the unit goes on as it starts by itself"
    return
  fi
  if [ "$transducer" = 1 ]; then key south; fi
  key east
  if wait_status state 4 60; then say "in simulation: scrolling 2-D sonar"; else say "simulation not reached; see $log"; fi
}

stop_unit() {
  trap - INT TERM HUP
  local status=2
  if [ -n "$unit" ] && kill -0 "$unit" 2>/dev/null; then
    say "stopping the unit (its settings are saved)"
    kill -TERM "$unit"
    status=0
    wait "$unit" || status=$?
  fi
  exit "$status"
}
trap stop_unit INT TERM HUP

tell_where() {
  say "unit log: $log"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "screen: the window \"Ornax\" (also: $bin/korvel-hostctl screenshot FILE.png)"
  else
    say "screen: $KORVEL_HOST_ROOT/screen/last.png, renewed once a second (no display for a window)"
  fi
  say "keys in the window: $("$bin"/ornax --help | sed -n 's/^window keys: //p')"
  say "keys from a shell: $bin/korvel-hostctl key NAME tap ($bin/korvel-hostctl --help)"
  say "stop: Ctrl-C here, or hold power 3 s"
}

tell_where
while true; do
  echo "--- ornax $* ($(date)) ---" >>"$log"
  rm -f "$KORVEL_HOST_ROOT/dev/power"
  "$bin"/ornax "$@" >>"$log" 2>&1 </dev/null &
  unit=$!
  if [ "$simulate" = 1 ]; then enter_simulation; fi
  status=0
  wait "$unit" || status=$?
  unit=""
  if [ "$status" = 10 ] && [ "$(cat "$KORVEL_HOST_ROOT/dev/power" 2>/dev/null)" = off ]; then
    say "the unit powered off"
    exit 0
  fi
  case "$status" in
    5 | 10 | 20 | 21 | 25 | 30) say "unit exited with status $status, starting it again"
      sleep 1 ;;
    *) say "unit exited with status $status"
      exit "$status" ;;
  esac
done
