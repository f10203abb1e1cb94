#!/bin/bash
# The whole unit in simulation walked through imaging, recording and playback for a long time:
# the memory partitions' free blocks sampled, to see that they stay flat.
# Run by hand on a Release build: bench/unit_pool_walk.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]
#   (default 30 minutes, a sample every 5 s; goal: every partition's free blocks at the walk's
#   home point flat from the first round to the last, and no partition's request class ever
#   short of a twentieth of its blocks)
# Starts BUILD_DIR/ornax on a fresh seeded host root of its own in simulation, chooses
# "Connected Transducer" side imaging on the "Sonar" tab (POOL_WALK_SIDE=0 keeps the default
# transducer), inserts an empty card, and then, round after round: on the review view starts a
# recording, lets it run POOL_WALK_RECORD seconds (10), stops it, plays the new recording to its
# end, stops the playback and tours POOL_WALK_VIEWS views (8) with the imaging pictures drawn.
# Every key is pressed once and the walk waits for its sign in korvel-hostctl status. Samples of
# status pool go to ROOT.pool ("seconds B:F/N ..."), and at the end of each round, back on the
# review view with no menu open, to ROOT.home. At the end it prints the first and last home
# samples, each partition's fitted change an hour over the home samples, the fewest free since
# start (status poollow) and the request classes below the margin. POOL_WALK_KEEP=1 keeps the
# root, its log and samples (a walk that fails keeps them too); POOL_WALK_CPUS="3,4" runs the
# unit on those processors (taskset) to load it.
set -u
build=$(cd "${1:?usage: unit_pool_walk.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]}" && pwd)
duration=${2:-1800}
every=${3:-5}
record_s=${POOL_WALK_RECORD:-10}
tour=${POOL_WALK_VIEWS:-8}
for p in ornax korvel-hostctl ornax-gen-sonarsim; do
  [ -x "$build/$p" ] || { echo "$build/$p not built" >&2; exit 1; }
done
root=$(mktemp -d /tmp/ornax-pool-walk-XXXXXX)
card=$root.card
log=$root.log
pid=
sampler=
finish() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$pid" ] && wait "$pid" 2>/dev/null
  [ -n "${POOL_WALK_KEEP:-}" ] || rm -rf "$root" "$card" "$log" "$root.pool" "$root.home"
}
trap finish EXIT
trap 'exit 1' INT TERM
hostctl() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" "$@" >/dev/null 2>&1; }
fail() { echo "unit_pool_walk: $1 (log: $log)" >&2; POOL_WALK_KEEP=1; exit 1; }
# A word of the unit's status ("view", "state", "menu", "pool" or a settings item): its value.
word() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" status ${2:-} 2>/dev/null | awk -v w="$1" '$1 == w { $1 = ""; v = substr($0, 2) } END { print v }'; }
# Waits up to $1 seconds until the command after it succeeds.
within() {
  local end=$((SECONDS + $1))
  shift
  while ! "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ $SECONDS -lt "$end" ] || return 1
    sleep 0.2
  done
}
is() { [ "$(word "$1" "${3:-}")" = "$2" ]; }
isnt() { [ "$(word "$1" "${3:-}")" != "$2" ]; }
has_row() { case "|$(word menu menu)|" in *"|$1|"* | *"|>$1|"*) return 0 ;; esac; return 1; }
lit() { case "|$(word menu menu)|" in *"|>$1|"*) return 0 ;; esac; return 1; }
key() { hostctl key "$1" tap || fail "key $1"; }
# A side key within half a second of a menu's move or opening is dropped by the menu: wait it out.
side() { sleep 0.7; key "$1"; }
# SOUTH (once each, waiting for the highlight to move) until row $1 is highlighted.
highlight() {
  local i rows
  for i in $(seq 16); do
    lit "$1" && return 0
    rows=$(word menu menu)
    key south
    within 20 isnt menu "$rows" menu || return 1
  done
  lit "$1"
}
# EXIT until no menu is open, each press waiting for the menus to change; a press within 0.4 s
# of menus closing is dropped, so the next waits that out.
close_menus() {
  local i at
  for i in $(seq 8); do
    is CMNU 0 CMNU && return 0
    at="$(word CMNU CMNU) $(word menu menu)"
    sleep 0.6
    key exit
    within 20 sh -c "[ \"\$(KORVEL_HOST_ROOT=$root $build/korvel-hostctl status CMNU menu 2>/dev/null | awk '\$1==\"CMNU\"{c=\$2} \$1==\"menu\"{\$1=\"\"; m=substr(\$0,2)} END{print c\" \"m}')\" != \"$at\" ]" || return 1
  done
  is CMNU 0 CMNU
}
# VIEW (once each, waiting for the view to change) until view $1 shows.
to_view() {
  local i v
  for i in $(seq 60); do
    v=$(word view)
    [ "$v" = "$1" ] && return 0
    key view
    within 20 isnt view "$v" || return 1
    sleep 1
  done
  is view "$1"
}

hostctl seed || fail "seed failed"
KORVEL_HOST_ROOT=$root "$build/ornax-gen-sonarsim" >/dev/null || fail "ornax-gen-sonarsim failed"
mkdir -p "$card"
net=
unshare --net true 2>/dev/null && net="unshare --net --"
cpus=
[ -n "${POOL_WALK_CPUS:-}" ] && cpus="taskset -c $POOL_WALK_CPUS"
env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT="$root" \
  $cpus $net "$build/ornax" quit_sec $((duration + 900)) nodisclaimer </dev/null >"$log" 2>&1 &
pid=$!

# "Simulator" on the start-up options (the highlight starts on "Normal" with a transducer).
within 120 sh -c "KORVEL_HOST_ROOT=$root $build/korvel-hostctl status ITXD 2>/dev/null | grep -qE '^ITXD [01]$'" ||
  fail "no transducer check"
for i in $(seq 20); do
  is state 1 && is view 2 && break
  is view 1 && key menu
  sleep 2
done
is view 2 || fail "no start-up options"
is ITXD 1 ITXD && key south
key east
within 120 is state 4 || fail "not in simulation"
# the simulated motor's note holds the keys for 5 s
within 60 is IPUF 1 IPUF
within 30 is alarm 33 alarm
within 60 is alarm -1 alarm || fail "a note stays"

if [ "${POOL_WALK_SIDE:-1}" != 0 ]; then
  for i in 1 2; do
    is CMNU 3 CMNU && break
    m=$(word CMNU CMNU)
    key menu
    within 20 isnt CMNU "$m" CMNU || fail "MENU"
  done
  for i in $(seq 12); do
    has_row "Connected Transducer" && break
    rows=$(word menu menu)
    side west
    within 20 isnt menu "$rows" menu || fail "WEST"
  done
  highlight "Connected Transducer" || fail "no \"Connected Transducer\": $(word menu menu)"
  side east
  within 30 is SSTS 31 SSTS || fail "side imaging not chosen"
  close_menus || fail "the menus stay open"
fi
hostctl card insert 0 "$card" || fail "card insert"
within 60 is CSD0 1 CSD0 || fail "the card is not seen"

start=$SECONDS
( while kill -0 "$pid" 2>/dev/null; do
    echo "$((SECONDS - start)) $(word pool pool)" >>"$root.pool"
    sleep "$every"
  done ) &
sampler=$!
rounds=0
while [ $((SECONDS - start)) -lt "$duration" ]; do
  kill -0 "$pid" 2>/dev/null || break
  to_view 155 || fail "the review view"
  echo "$((SECONDS - start)) $(word pool pool)" >>"$root.home"
  # a recording
  key menu
  within 20 has_row "Start Recording" || fail "no \"Start Recording\": $(word menu menu)"
  highlight "Start Recording" || fail "\"Start Recording\" not highlighted"
  side east
  within 30 is CSRE 1 CSRE || fail "recording not started"
  sleep "$record_s"
  within 20 lit "Stop Recording" || highlight "Stop Recording" || fail "no \"Stop Recording\""
  side east
  within 30 is CSRE 0 CSRE || fail "recording not stopped"
  close_menus || fail "the menus stay open"
  # its playback to its end (the newest entry is chosen), then stopped
  side east
  within 60 is state 11 || fail "no playback"
  within $((record_s * 3 + 60)) is CPSP 16 CPSP || fail "the playback does not end"
  key menu
  within 20 has_row "Stop Playback" || fail "no \"Stop Playback\": $(word menu menu)"
  highlight "Stop Playback" || fail "\"Stop Playback\" not highlighted"
  side east
  within 60 isnt state 11 || fail "the playback does not stop"
  close_menus || fail "the menus stay open"
  # a tour of the views, each drawn for a while
  for i in $(seq "$tour"); do
    v=$(word view)
    key view
    within 20 isnt view "$v" || fail "VIEW"
    sleep 3
  done
  rounds=$((rounds + 1))
done
kill -0 "$pid" 2>/dev/null || fail "the unit ended after $((SECONDS - start)) s"
lowest=$(word poollow poollow)
echo "unit_pool_walk: $rounds rounds in $((SECONDS - start)) s, $(wc -l <"$root.pool") samples"
echo "first home: $(head -n 1 "$root.home")"
echo "last home:  $(tail -n 1 "$root.home")"
echo "fewest free since start: $lowest"
# Each partition's free blocks at the home point fitted against time: the change an hour.
awk '{ t = $1; for (i = 2; i <= NF; i++) { split($i, a, "[:/]"); n[i]++; st[i] += t; sf[i] += a[2]; stt[i] += t * t; stf[i] += t * a[2]; size[i] = a[1] } m = NF }
     END { printf "fitted change an hour (blocks):"; for (i = 2; i <= m; i++) { d = n[i] * stt[i] - st[i] * st[i];
           printf " %s:%+.0f", size[i], (d > 0 ? 3600 * (n[i] * stf[i] - st[i] * sf[i]) / d : 0) } print "" }' "$root.home"
echo "$lowest" | awk '{ for (i = 1; i <= NF; i++) { split($i, a, "[:/]"); size[i] = a[1]; low[i] = a[2]; count[i] = a[3] } 
     for (i = 1; i <= NF; i++) { f = 0; for (j = i; j <= NF; j++) f += low[j]; m = int(count[i] / 20); if (m < 1) m = 1;
       if (f < m) below = below " " size[i] ":" f "<" m } print "request classes below the margin:" (below == "" ? " none" : below) }'
grep -F "No memory for" "$log" && exit 1
exit 0
