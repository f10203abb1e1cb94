#!/bin/sh
# The whole unit in simulation on its start view (chart and 2-D sonar): its share of one PC core
# over 20 s and its resident size.
# Run by hand on a Release build: bench/unit_cpu.sh BUILD_DIR [SECONDS] [vendor | lake | navdm]
# (goals: under 3 % of a core; resident in simulation within 5 MB of before simulation)
# With "vendor" the window is taken on the chart view over the harbour card of
# ornax-gen-vendorchart --harbour in slot 0, the boat seeded and held on the harbour, once the
# card's charts are loaded and its first pictures drawn. With "lake" it is taken on the chart
# view over a card of ornax-gen-lakecard in slot 0, the boat seeded over the lake's centre, two
# steps nearer (the whole lake in the pane), once the card has opened through the lake-map
# library ('IPCS' 1) and its first pictures are drawn. With "navdm" it is taken on the nav data
# manager's still page (the main menu's navigation tab, "Waypoints, Routes, Tracks", Right:
# 'CMNU' 14) over the start view, once the page has stood 10 s.
# Starts BUILD_DIR/ornax on a fresh host root of its own (seeded settings, the simulation files
# of ornax-gen-sonarsim), reads its resident size on the start-up options (before simulation),
# chooses "Simulator" there with korvel-hostctl, waits until the 2-D sonar scrolls (screenshots a
# second apart differ), then reads the process's CPU time from /proc/PID/stat at the start and the
# end of the window and prints it, with the run time the scheduler counted for all its threads
# (nanoseconds, where the ticks are 10 ms), the busiest threads, the load average and the
# resident size at the end.
# Exit status 0 when measured, 1 when the unit did not get there. UNIT_CPU_KEEP=1 keeps the host
# root (screenshots a.png, b.png at the start, c.png at the end) for a look afterwards.
# UNIT_CPU_AT=COMMAND runs "COMMAND PID before" where the resident size before simulation is read
# and "COMMAND PID in" where it is read in simulation (e.g. to read /proc/PID/smaps there;
# bench/unit_pages.py OUTDIR is one: what entering simulation made resident, array by array).
# UNIT_CPU_CORES=LIST pins the unit (all its threads) to those cores (taskset -c LIST), so that
# runs to be compared share one core nobody else times on.
set -u
build=$(cd "${1:?usage: unit_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
window=${2:-20}
view=${3:-}
case $view in
  "" | vendor | lake | navdm) ;;
  *) echo "unknown view $view (vendor, lake, navdm or none)" >&2; exit 1 ;;
esac
programs="ornax korvel-hostctl ornax-gen-sonarsim"
[ "$view" = vendor ] && programs="$programs ornax-gen-vendorchart"
[ "$view" = lake ] && programs="$programs ornax-gen-lakecard"
for p in $programs; do
  [ -x "$build/$p" ] || { echo "$build/$p not built" >&2; exit 1; }
done
root=$(mktemp -d /tmp/ornax-cpu-XXXXXX)
log=$root.log
card=$root.card
pid=
measured=
finish() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$pid" ] && wait "$pid" 2>/dev/null
  [ -n "${UNIT_CPU_KEEP:-}" ] && return
  rm -rf "$root" "$card"
  [ -n "$measured" ] && rm -f "$log"  # a failed run keeps the unit's log
}
trap finish EXIT
trap 'exit 1' INT TERM
hostctl() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" "$@"; }
fail() { echo "unit_cpu: $1 (log: $log)" >&2; exit 1; }

# Waits up to $2 s for the text $1 in the unit's log.
wait_log() {
  i=0
  while [ $i -lt $(($2 * 10)) ]; do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# utime + stime of the process (or one thread) in clock ticks; the name field may hold blanks.
ticks() { sed 's/^.*) //' "$1" | awk '{print $12 + $13}'; }

# The nanoseconds all the unit's threads have run (the scheduler's count, finer than the ticks).
runns() { cat /proc/$pid/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f", n}'; }

# The unit's resident size in MB.
rss() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' /proc/$pid/status; }

# The value of a status word or item ("view", "CSD0"), "" when the unit does not answer.
status() {
  case $1 in
    view | state) hostctl status 2>/dev/null | awk -v k="$1" '$1 == k {print $2; exit}' ;;
    *) hostctl status "$1" 2>/dev/null | awk -v k="$1" '$1 == k {print $2; exit}' ;;
  esac
}

# Waits up to $3 s for status word $1 to read $2.
wait_status() {
  i=0
  while [ $i -lt "$3" ]; do
    [ "$(status "$1")" = "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 1
    i=$((i + 1))
  done
  return 1
}

# The harbour card's place (2300, 1800) of its 4,096 units a side from 45.2 N 85.1 W, in chart
# metres, the boat held still there.
if [ "$view" = vendor ]; then
  hostctl seed SINE=1 SNLT=5629750 SNLN=-9464812 >/dev/null || fail "seed failed"
  "$build/ornax-gen-vendorchart" --card "$card" --harbour >/dev/null || fail "ornax-gen-vendorchart failed"
elif [ "$view" = lake ]; then
  # The generated lake's centre, 45.1534771834 N 93 W (UTM 500000 E, 5000000 N of zone 15).
  hostctl seed SINE=1 SNLT=5615502 SNLN=-10353120 >/dev/null || fail "seed failed"
  "$build/ornax-gen-lakecard" "$card/TvaleMap/" >/dev/null || fail "ornax-gen-lakecard failed"
else
  hostctl seed >/dev/null || fail "seed failed"
fi
KORVEL_HOST_ROOT=$root "$build/ornax-gen-sonarsim" >/dev/null || fail "ornax-gen-sonarsim failed"
net=
unshare --net true 2>/dev/null && net="unshare --net --"
pin=
if [ -n "${UNIT_CPU_CORES:-}" ]; then
  taskset -c "$UNIT_CPU_CORES" true 2>/dev/null || fail "cannot pin to cores $UNIT_CPU_CORES"
  pin="taskset -c $UNIT_CPU_CORES"
fi
# unshare and taskset exec the unit in place: $! is the unit's pid.
env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT="$root" \
  $pin $net "$build/ornax" quit_sec $((window + ${view:+300} + 90)) nodisclaimer </dev/null >"$log" 2>&1 &
pid=$!

# The options are chosen once the sonar history has set its views up, as a person would.
wait_log "attempt #5 ping_energy" 30 || fail "no start-up options"
wait_log "T_N_HISTORY_vUpdateAllViews: no sonar source" 30 || fail "the sonar views did not start"
rss0=$(rss)
[ -z "${UNIT_CPU_AT:-}" ] || $UNIT_CPU_AT "$pid" before
for k in menu south east; do hostctl key $k tap || fail "key $k"; done
wait_log "T_STARTUP_vStartSystem: system state 4" 60 || fail "not in simulation"
wait_log "update CVEW to 21" 60 || fail "not on the 2-D sonar view"

scrolls=0
if [ "$view" = navdm ]; then
  # The main menu (on its Setup tab), three tabs west, two rows down, Right; each key given
  # two seconds (the menu task drops a key it has not yet asked for).
  menu_is() { [ "$(status CMNU)" = "$1" ]; }
  i=0
  while ! menu_is 3 && [ $i -lt 20 ]; do hostctl key menu tap >/dev/null; sleep 2; i=$((i + 1)); done
  menu_is 3 || fail "no main menu"
  sleep 2
  for k in west west west south south; do hostctl key $k tap >/dev/null || fail "key $k"; sleep 2; done
  i=0
  while ! menu_is 14 && [ $i -lt 10 ]; do hostctl key east tap >/dev/null; sleep 1; i=$((i + 1)); done
  menu_is 14 || fail "the nav data manager did not open (CMNU $(status CMNU))"
  sleep 10
  scrolls=1
elif [ -n "$view" ]; then
  # VIEW steps to the chart view (43) once the start view holds; the card goes in there.
  i=0
  while [ "$(status view)" != 43 ] && [ $i -lt 40 ]; do
    hostctl key view tap || fail "key view"
    sleep 2
    i=$((i + 1))
  done
  [ "$(status view)" = 43 ] || fail "not on the chart view"
  hostctl card insert 0 "$card" >/dev/null || fail "card insert"
  wait_status CSD0 1 60 || fail "the card is not taken"
  if [ "$view" = vendor ]; then
    wait_log "chart list entries" 60 || fail "the card's charts are not loaded"
  else
    wait_status IPCS 1 60 || fail "the lake card did not open"
    for k in zoomin zoomin; do hostctl key $k tap || fail "key $k"; done
  fi
  sleep 15  # the card's first pictures drawn (the readouts go on changing, the pane holds)
  scrolls=1
fi

# Scrolling changes the picture every second, twice running; a one-off change (a view coming
# up, a notice) does not count.
changes=0
i=0
[ $scrolls -eq 1 ] || hostctl screenshot "$root/b.png" >/dev/null || fail "screenshot"
while [ $scrolls -eq 0 ] && [ $i -lt 30 ]; do
  mv "$root/b.png" "$root/a.png"
  sleep 1
  hostctl screenshot "$root/b.png" >/dev/null || fail "screenshot"
  if cmp -s "$root/a.png" "$root/b.png"; then changes=0; else changes=$((changes + 1)); fi
  if [ $changes -ge 2 ]; then scrolls=1; break; fi
  i=$((i + 1))
done
[ $scrolls -eq 1 ] || fail "the 2-D sonar does not scroll (no pings?)"

hz=$(getconf CLK_TCK)
for t in /proc/$pid/task/*; do echo "$(basename "$t") $(ticks "$t/stat")"; done >"$root/threads0"
t0=$(ticks /proc/$pid/stat)
n0=$(runns)
load0=$(cut -d' ' -f1-3 /proc/loadavg)
w0=$(date +%s.%N)
sleep "$window"
t1=$(ticks /proc/$pid/stat)
n1=$(runns)
w1=$(date +%s.%N)
rss1=$(rss)
[ -z "${UNIT_CPU_AT:-}" ] || $UNIT_CPU_AT "$pid" in
hostctl screenshot "$root/c.png" >/dev/null  # the picture at the end, kept with UNIT_CPU_KEEP
for t in /proc/$pid/task/*; do
  echo "$(basename "$t") $(ticks "$t/stat") $(cat "$t/comm" 2>/dev/null | tr ' ' '_')"
done >"$root/threads1"

awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v n0="$n0" -v n1="$n1" 'BEGIN {
  cpu = (t1 - t0) / hz; wall = w1 - w0
  printf "unit CPU %.2f s over %.2f s: %.1f %% of one core (goal < 3 %%)\n", cpu, wall, 100 * cpu / wall
  printf "run time of its threads (scheduler count): %.3f s, %.2f %% of one core\n", (n1 - n0) / 1e9, (n1 - n0) / 1e7 / wall
}'
echo "load average at the start and the end: $load0, $(cut -d' ' -f1-3 /proc/loadavg)${pin:+ (unit on cores $UNIT_CPU_CORES)}"
echo "resident: $rss0 MB before simulation, $rss1 MB in simulation (goal: within 5 MB)"
echo "busiest threads (tid name: % of one core):"
awk -v hz="$hz" -v wall="$window" 'NR == FNR { before[$1] = $2; next }
  { d = $2 - ($1 in before ? before[$1] : 0); if (d > 0) printf "  %s %s: %.1f\n", $1, $3, 100 * d / hz / wall }' \
  "$root/threads0" "$root/threads1" | sort -t: -k2 -rn | head -8
echo "log lines: $(wc -l <"$log"), runtime errors: $(grep -c 'runtime error' "$log")"
measured=1
exit 0
