#!/bin/sh
# The whole unit in simulation on its start view (chart and 2-D sonar): its share of one PC core
# over 20 s and its resident size.
# Run by hand on a Release build: bench/unit_cpu.sh BUILD_DIR [SECONDS] [vendor | lake | navdm | 3d | normal]
# (goals: under 3 % of a core; resident in simulation within 5 MB of a normal run on the same
# view, "normal" below)
# With "normal" the unit is not put in simulation: "Normal" is chosen on the start-up options
# while a GPS fix at the simulator's start comes in on the internal GPS port (ROOT/dev/ttyO5, a
# pseudo-terminal fed once a second), so that the normal run shows the simulation's start view
# (chart and 2-D sonar: the chart views come with a GPS); the window is taken once that view
# holds 5 s (no transducer: nothing scrolls). Its resident size is the normal run's figure beside
# simulation's; the figure before simulation is the start-up options over the full 2-D sonar
# view with no position, which draws no chart.
# With "vendor" the window is taken on the chart view over the harbour card of
# ornax-gen-vendorchart --harbour in slot 0, the boat seeded and held on the harbour, once the
# card's charts are loaded and its first pictures drawn. With "lake" it is taken on the chart
# view over a card of ornax-gen-lakecard in slot 0, the boat seeded over the lake's centre, two
# steps nearer (the whole lake in the pane), once the card has opened through the lake-map
# library ('IPCS' 1) and its first pictures are drawn. With "navdm" it is taken on the nav data
# manager's still page (the main menu's navigation tab, "Waypoints, Routes, Tracks", Right:
# 'CMNU' 14) over the start view, once the page has stood 10 s. With "3d" it is taken on the
# bird's-eye view (47) over a terrain card in slot 0 (ornax-gen-terrain LAKE with 512-texel
# textures, eight aerial photos of ornax-gen-tpg under TopDown/), the unit seeded without the base
# map (the vendor library is then the chart source, which offers the view) and the boat over the
# lake west of the island, once 'IBP3' says the 3-D picture shows and the screen outside the
# simulation bar and the readings has stood still 10 s (the frame fills in a tile a pass); it
# prints the time from the view to its 3-D picture and to the picture's last change (full).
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
# runs to be compared share one core nobody else times on. UNIT_CPU_SEED="KEY=VALUE ..." seeds
# those settings beside the run's own (e.g. SINE=1 SANT=1 SO11=13: the simulated trolling motor
# and its remote panel shown on the start view).
set -u
build=$(cd "${1:?usage: unit_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
window=${2:-20}
view=${3:-}
case $view in
  "" | vendor | lake | navdm | 3d | normal) ;;
  *) echo "unknown view $view (vendor, lake, navdm, 3d, normal or none)" >&2; exit 1 ;;
esac
programs="ornax korvel-hostctl ornax-gen-sonarsim"
[ "$view" = vendor ] && programs="$programs ornax-gen-vendorchart"
[ "$view" = lake ] && programs="$programs ornax-gen-lakecard"
[ "$view" = 3d ] && programs="$programs ornax-gen-terrain ornax-gen-tpg"
for p in $programs; do
  [ -x "$build/$p" ] || { echo "$build/$p not built" >&2; exit 1; }
done
root=$(mktemp -d /tmp/ornax-cpu-XXXXXX)
log=$root.log
card=$root.card
pid=
gps=
measured=
finish() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$gps" ] && kill "$gps" 2>/dev/null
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

# The view shown once it has held for a second, "" when none holds within 30 s.
settled_view() {
  last=$(status view)
  since=$(date +%s%N)
  end=$((since + 30000000000))
  while [ "$(date +%s%N)" -lt $end ]; do
    sleep 0.05
    v=$(status view)
    if [ "$v" != "$last" ]; then
      last=$v
      since=$(date +%s%N)
    elif [ $(($(date +%s%N) - since)) -ge 1000000000 ]; then
      echo "$last"
      return 0
    fi
  done
  return 1
}

# A digest of the screen's pixels outside the bird's-eye view's changing parts: the blinking
# simulation bar and the readings over the bottom left (x0 y0 x1 y1, inclusive). The screenshot
# is 8-bit RGB rows written without filters, so its pixels are its inflated data.
screen_digest() {
  hostctl screenshot "$root/shot.png" >/dev/null || return 1
  python3 - "$root/shot.png" <<'PY'
import hashlib, struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IHDR":
        width, height = struct.unpack(">II", data[pos + 8:pos + 16])
    elif kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
rows = zlib.decompress(idat)
stride = 1 + 3 * width
boxes = [(0, 440, 799, 479), (0, 250, 179, 479)]
h = hashlib.sha1()
for y in range(height):
    row = bytearray(rows[y * stride + 1:(y + 1) * stride])
    for x0, y0, x1, y1 in boxes:
        if y0 <= y <= y1:
            row[3 * x0:3 * (x1 + 1)] = bytes(3 * (x1 + 1 - x0))
    h.update(row)
print(h.hexdigest())
PY
}

# Waits up to $2 s for the screen outside its changing parts to stay the same for $1 s running;
# changed_at is the time (date +%s.%N) of the last screenshot that differed from the one before.
screen_stands() {
  last=
  same=0
  i=0
  while [ $i -lt "$2" ]; do
    d=$(screen_digest) || return 1
    if [ "$d" = "$last" ]; then same=$((same + 1)); else same=0; last=$d; changed_at=$(date +%s.%N); fi
    [ $same -ge "$1" ] && return 0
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
elif [ "$view" = 3d ]; then
  # West of the island (the terrain's lake has its origin at 1200000 E, 6700000 N chart metres).
  hostctl seed SINE=1 SNLT=6701100 SNLN=1202300 >/dev/null || fail "seed failed"
  rm -rf "$root/usr/korvel/Brenmar"
  charts=$card/VAVUDIZIZ/CHARTS
  "$build/ornax-gen-terrain" "$charts" LAKE --texture-side 512 >/dev/null || fail "ornax-gen-terrain failed"
  mkdir -p "$charts/TopDown"
  for q in 0_0 0_1 1_0 1_1 2_0 2_1 3_0 3_1; do
    "$build/ornax-gen-tpg" "$charts/TopDown/LAKEQ$q.tpg" 512 512 256 >/dev/null || fail "ornax-gen-tpg failed"
  done
else
  hostctl seed >/dev/null || fail "seed failed"
fi
if [ -n "${UNIT_CPU_SEED:-}" ]; then
  hostctl seed $UNIT_CPU_SEED >/dev/null || fail "seeding $UNIT_CPU_SEED failed"
fi
KORVEL_HOST_ROOT=$root "$build/ornax-gen-sonarsim" >/dev/null || fail "ornax-gen-sonarsim failed"
if [ "$view" = normal ]; then
  # RMC and GGA at 34.325 N 83.9583 W (the base map's lake, where the simulator starts).
  mkdir -p "$root/dev"
  python3 - "$root/dev/ttyO5" <<'PY' &
import os, pty, sys, time, tty
master, slave = pty.openpty()
tty.setraw(slave)
os.symlink(os.ttyname(slave), sys.argv[1])
while True:
    now = time.gmtime()
    hms = time.strftime("%H%M%S.00", now)
    for body in ("GPRMC,%s,A,3419.500,N,08357.500,W,0.0,0.0,%s,,,A" % (hms, time.strftime("%d%m%y", now)),
                 "GPGGA,%s,3419.500,N,08357.500,W,1,08,1.0,300.0,M,0.0,M,," % hms):
        check = 0
        for c in body.encode():
            check ^= c
        os.write(master, b"\r\n$%s*%02X\r\n" % (body.encode(), check))
    time.sleep(1)
PY
  gps=$!
  i=0
  while [ ! -e "$root/dev/ttyO5" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ -e "$root/dev/ttyO5" ] || fail "no GPS port"
fi
net=
unshare --net true 2>/dev/null && net="unshare --net --"
pin=
if [ -n "${UNIT_CPU_CORES:-}" ]; then
  taskset -c "$UNIT_CPU_CORES" true 2>/dev/null || fail "cannot pin to cores $UNIT_CPU_CORES"
  pin="taskset -c $UNIT_CPU_CORES"
fi
# The unit quits by itself well after the window; the 3-D view may take minutes to fill in.
lifetime=$((window + ${view:+300} + 90))
[ "$view" = 3d ] && lifetime=$((lifetime + 300))
# unshare and taskset exec the unit in place: $! is the unit's pid.
env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT="$root" \
  $pin $net "$build/ornax" quit_sec $lifetime nodisclaimer </dev/null >"$log" 2>&1 &
pid=$!

# The options are chosen once the sonar history has set its views up, as a person would.
wait_log "attempt #5 ping_energy" 30 || fail "no start-up options"
wait_log "T_N_HISTORY_vUpdateAllViews: no sonar source" 30 || fail "the sonar views did not start"
rss0=$(rss)
[ -z "${UNIT_CPU_AT:-}" ] || $UNIT_CPU_AT "$pid" before
scrolls=0
if [ "$view" = normal ]; then
  for k in menu east; do hostctl key $k tap || fail "key $k"; done
  wait_status state 3 60 || fail "not in a normal run (state $(status state))"
  sim0=$(date +%s)
  [ "$(settled_view)" = 55 ] || fail "not on the chart and 2-D sonar view (view $(status view))"
  sleep 5
  scrolls=1
else
  for k in menu south east; do hostctl key $k tap || fail "key $k"; done
  wait_log "T_STARTUP_vStartSystem: system state 4" 60 || fail "not in simulation"
  sim0=$(date +%s)
  wait_log "update CVEW to 21" 60 || fail "not on the 2-D sonar view"
fi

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
elif [ "$view" = 3d ]; then
  hostctl card insert 0 "$card" >/dev/null || fail "card insert"
  wait_status CSD0 1 60 || fail "the card is not taken"
  # VIEW tapped until the bird's-eye view (47) holds; a view seen to follow a tap that is not the
  # one wanted is tapped on at once (the key returns once the unit has taken it). A tap the
  # simulated motor's note "Corvio Connected" takes (it holds the keys while it shows) changes no
  # view and is tapped again.
  i=0
  while [ "$(settled_view)" != 47 ]; do
    [ $i -lt 60 ] || fail "no bird's-eye view (view $(status view))"
    while :; do
      before=$(status view)
      hostctl key view tap >/dev/null || fail "key view"
      i=$((i + 1))
      j=0
      while [ "$(status view)" = "$before" ] && [ $j -lt 50 ]; do sleep 0.2; j=$((j + 1)); done
      now=$(status view)
      [ -n "$now" ] && [ "$now" != "$before" ] && [ "$now" != 47 ] && [ $i -lt 60 ] || break
    done
  done
  chosen=$(date +%s.%N)
  wait_status IBP3 1 120 || fail "no 3-D picture ('IBP3' $(status IBP3))"
  shown=$(date +%s.%N)
  screen_stands 10 180 || fail "the 3-D picture does not stand still"
  # The time to a full picture: the last change of the screen (screenshots about 1.5 s apart).
  awk -v c="$chosen" -v s="$shown" -v f="$changed_at" 'BEGIN {
    printf "3-D picture: shown %.1f s after the view held, full %.1f s after the view held\n", s - c, f - c }'
  scrolls=1
elif [ "$view" = vendor ] || [ "$view" = lake ]; then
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
sim1=$(date +%s)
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
if [ "$view" = normal ]; then
  echo "resident: $rss0 MB before the choice, $rss1 MB in the normal run on view $(status view) $((sim1 - sim0)) s after it"
else
  echo "resident: $rss0 MB before simulation, $rss1 MB in simulation (goal: within 5 MB of a normal run, \"normal\")"
  # The 360 column store fills with the time in simulation, whatever the view.
  echo "in simulation $((sim1 - sim0)) s when the resident size in it was read"
fi
echo "busiest threads (tid name: % of one core):"
awk -v hz="$hz" -v wall="$window" 'NR == FNR { before[$1] = $2; next }
  { d = $2 - ($1 in before ? before[$1] : 0); if (d > 0) printf "  %s %s: %.1f\n", $1, $3, 100 * d / hz / wall }' \
  "$root/threads0" "$root/threads1" | sort -t: -k2 -rn | head -8
echo "log lines: $(wc -l <"$log"), runtime errors: $(grep -c 'runtime error' "$log")"
measured=1
exit 0
