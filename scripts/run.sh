#!/usr/bin/env bash
# Builds the unit and starts it on this PC with its host root in ./korvel-root (or
# KORVEL_HOST_ROOT), in simulation: it chooses "Simulator" on the start-up options with
# korvel-hostctl, as a person would with the keys (MENU during the splash, then the cursor), and
# goes on past the chart disclaimer with EXIT.
# --normal as the first argument starts the unit normally instead. The other arguments are the
# unit's own options, e.g. quit_sec 30 nodisclaimer.
# The unit's log goes to ROOT/ornax.log; the terminal shows where the screen is, the keys and how
# to stop. A new host root is seeded past first start and burn-in, so the unit comes up as it
# leaves the factory; like the board's supervisor, the script starts the unit again after a reset
# (exit status 10), a wipe of the navigation data (5), a card update (20, 21), a change of fishing
# mode (25) or a downloaded update (30); after a power-off (also 10, told apart by ROOT/dev/power)
# the script ends. After an update (20, 21, 30) it stands in for the board's installer: it records
# the handed-over file's version as installed, so the same file is not offered again, and seeds the
# root again with the simulator's start the unit had (the factory defaults the unit restored at the
# hand-over stay; the second restore at the next start is not asked again).
# Stopping the script (Ctrl-C, SIGTERM, SIGHUP) stops the unit, its settings saved.
# ORNAX_BUILD=DIR runs the programs already built in DIR: nothing is installed or built.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  echo "usage: scripts/run.sh [--normal] [UNIT OPTION ...]   (the unit's options: build/ornax --help)"
  sed -n '2,18s/^# \{0,1\}//p' "$0"
  exit 0
fi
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
  bash scripts/build-unit.sh build  # a short progress, and the compiler's warnings and errors
  bin=build
fi
export KORVEL_HOST_ROOT="${KORVEL_HOST_ROOT:-$top/korvel-root}"
data="${KORVEL_CWD:-$KORVEL_HOST_ROOT/usr/korvel}"
if [ ! -e "$data/nvr_statbit.dat" ]; then
  "$bin"/korvel-hostctl seed
fi
# The base map of the simulator's waters in the internal chart store, for a root seeded before
# seed wrote it.
if [ ! -e "$data/Brenmar/unified-basemap-r1.tav" ]; then
  "$bin"/ornax-gen-tavchart --base-map "$data/Brenmar" >/dev/null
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

# Waits up to $1 seconds until the command after it succeeds; false when the time runs out or
# the unit ends.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  while kill -0 "$unit" 2>/dev/null; do
    "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
  return 1
}

# Status word $1 reads $2 (any of a |-list); $3: the settings items to ask for.
status_is() {
  case "|$2|" in *"|$(status_word "$1" "${3:-}")|"*) return 0 ;; esac
  return 1
}

key() { "$bin"/korvel-hostctl key "$1" tap >/dev/null; }

# The unit still starts (state 1) and shows view $1: the start-up options (2) or the chart
# disclaimer (4). A unit that has started passes through view 2 as its start views go.
starting_view() {
  "$bin"/korvel-hostctl status 2>/dev/null |
    awk -v want="$1" '$1 == "state" { s = $2 } $1 == "view" { v = $2 } END { exit !(s == 1 && v == want) }'
}

# The options show, or the unit has started without them. MENU on the splash opens them; it is
# pressed again while the splash stays, as a press may come before the start-up task reads the
# keys, and a slow unit takes its time to show them (in the options MENU only restarts their
# time-out).
options_or_started() {
  starting_view 2 && return 0
  status_is state "1|-|" || return 0
  if status_is view 1 && [ "$SECONDS" -ge "$next_menu" ]; then
    key menu || true
    next_menu=$((SECONDS + 3))
  fi
  return 1
}

disclaimer_or_started() { starting_view 4 || ! status_is state "1|-|"; }

# The start-up options show from the splash on MENU; the highlight starts on "Normal" with a
# transducer ('ITXD' 1) and on "Simulator" without one; the east key chooses. Then the chart
# disclaimer ("Press EXIT to continue", unless nodisclaimer) waits for a key: EXIT, as a person
# presses it.
enter_simulation() {
  say "choosing Simulator on the start-up options"
  # The start-up task reads the keys once it has looked for a transducer.
  if ! wait_for 120 status_is ITXD "0|1" ITXD; then
    say "the unit did not reach its start-up options; see $log"
    return
  fi
  local transducer next_menu=0
  transducer="$(status_word ITXD ITXD)"
  wait_for 120 options_or_started || true
  if ! starting_view 2; then
    say "the start-up options did not show; the unit goes on as it starts by itself"
    return
  fi
  if [ "$transducer" = 1 ]; then key south; fi
  key east
  wait_for 120 disclaimer_or_started || true
  if starting_view 4; then
    say "the chart disclaimer: pressing EXIT"
    key exit
  fi
  if wait_for 120 status_is state 4; then
    say "in simulation"
    remember_sim_start
  else
    say "simulation not reached; see $log"
  fi
}

# The simulator's start of the running unit ("SNLT=.. SNLN=.."), read once it is in simulation.
sim_start=""
remember_sim_start() {
  local lat lon
  lat="$(status_word SNLT "SNLT SNLN")"
  lon="$(status_word SNLN "SNLT SNLN")"
  case "$lat$lon" in *[!0-9-]* | "") return ;; esac
  sim_start="SNLT=$lat SNLN=$lon"
}

# The host path of a board path the unit names.
host_path() {
  case "$1" in
    /usr/korvel/*) echo "$data/${1#/usr/korvel/}" ;;
    *) echo "$KORVEL_HOST_ROOT$1" ;;
  esac
}

# The installer's part on a PC after an update exit: nothing goes to flash (the build is the
# software); the file's trailer version is recorded as installed and the root seeded again.
install_update() {
  local named file version
  named="$(cat "$KORVEL_HOST_ROOT/tmp/up_fname.txt" 2>/dev/null || true)"
  file="$(host_path "$named")"
  version="$(tail -c 640 "$file" 2>/dev/null | head -c 512 | tr '\0' '\n' |
    sed -n 's/^version=[[:space:]]*\([0-9][0-9]*\).*/\1/p' | head -n 1 || true)"
  if [ -n "$named" ] && [ -n "$version" ]; then
    echo "$version" >"$data/installed_update.txt"
    say "update $named recorded as installed (version $version)"
  fi
  # shellcheck disable=SC2086 # sim_start is a list of KEY=VALUE words
  "$bin"/korvel-hostctl seed SSRD=0 $sim_start >/dev/null || say "the root could not be seeded again"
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
    20 | 21 | 30) say "unit exited with status $status (a software update), starting it again"
      install_update
      sleep 1 ;;
    5 | 10 | 25) say "unit exited with status $status, starting it again"
      sleep 1 ;;
    *) say "unit exited with status $status"
      exit "$status" ;;
  esac
done
