#!/bin/bash
# The whole unit in simulation walked through imaging, recording and playback for a long time:
# the memory partitions' free blocks sampled, to see that they stay flat.
# Run by hand on a Release build: bench/unit_pool_walk.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]
#   (default 30 minutes, a sample every 5 s; goal: every partition's free blocks at the walk's
#   home point flat from the first round to the last, and every partition's fewest free at least
#   a tenth of its blocks)
# Starts BUILD_DIR/ornax on a fresh seeded host root of its own in simulation, chooses
# "Connected Transducer" side imaging on the "Sonar" tab (POOL_WALK_SIDE=0 keeps the default
# transducer), inserts an empty card, and then, round after round: chooses side imaging again
# where the last playback's end has left it for the unit's own transducer, on the review view
# starts a recording, lets it run POOL_WALK_RECORD seconds (10), stops it, plays the new
# recording to its end, stops the playback and tours POOL_WALK_VIEWS views (8) with the imaging
# pictures drawn. Every key is pressed once and the walk waits for its sign in korvel-hostctl
# status. Samples of status pool go to ROOT.pool ("seconds B:F/N ..."), and at the end of each
# round, back on the review view with no menu open, to ROOT.home. At the end it prints the first
# and last home samples, each partition's fitted change an hour over the home samples, the fewest
# free since start (status poollow), the partitions whose fewest free fell below a tenth of their
# blocks and the request classes below the margin. POOL_WALK_KEEP=1 keeps the root, its log and
# samples (a walk that fails keeps them too); POOL_WALK_CPUS="3,4" runs the unit on those
# processors (taskset) to load it.
# POOL_WALK_KEYS=SECONDS makes it a random walk too (it needs side imaging): in each round the
# card is taken out and put back while the recording plays, the playback ends or is stopped, the
# transducer is switched away from side imaging on the "Sonar" tab (where the playback's end has
# not done so), then keys are pressed at random for SECONDS as bench/unit_soak.sh presses them
# (POOL_WALK_SEED fixes them), and the next round chooses side imaging again. A step the random
# keys have left the unit unable to take (a menu left open, another view, a setting changed) does
# not end such a walk: it is counted, the menus are closed and the next round begins.
set -u
build=$(cd "${1:?usage: unit_pool_walk.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]}" && pwd)
duration=${2:-1800}
every=${3:-5}
record_s=${POOL_WALK_RECORD:-10}
tour=${POOL_WALK_VIEWS:-8}
random_s=${POOL_WALK_KEYS:-0}
RANDOM=${POOL_WALK_SEED:-1}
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
  [ -n "${POOL_WALK_KEEP:-}" ] || rm -rf "$root" "$card" "$log" "$root.pool" "$root.home" "$root.hiccups"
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
# The unit has ended: its status (25: a changed ice-fishing mode, which starts it again).
ended() {
  local status
  wait "$pid"
  status=$?
  pid=
  fail "the unit ended after $((SECONDS - ${start:-0})) s with status $status"
}
key() { hostctl key "$1" tap && return 0; kill -0 "$pid" 2>/dev/null || ended; fail "key $1"; }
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

# "Connected Transducer" on the "Sonar" tab of the main menu, opened from no menu: its highlight
# there, else status 1.
transducer_row() {
  local i m rows
  for i in 1 2; do
    is CMNU 3 CMNU && break
    m=$(word CMNU CMNU)
    key menu
    within 20 isnt CMNU "$m" CMNU || return 1
  done
  for i in $(seq 12); do
    has_row "Connected Transducer" && break
    rows=$(word menu menu)
    side west
    within 20 isnt menu "$rows" menu || return 1
  done
  highlight "Connected Transducer"
}
# Steps the transducer with side key $1 until 'SSTS' is $2 ("other": until it changes), at most
# six steps, each waiting for the item to change; then closes the menus.
switch_transducer() {
  local i was
  transducer_row || return 1
  for i in $(seq 6); do
    was=$(word SSTS SSTS)
    [ "$2" = other ] && [ $i -gt 1 ] && break
    [ "$2" != other ] && [ "$was" = "$2" ] && break
    side "$1"
    within 30 isnt SSTS "$was" SSTS || return 1
  done
  close_menus
}
keys=(menu exit view zoomin zoomout mark goto info north south west east)
# Keys at random for $1 seconds: taps, and one in ten held for 0.6 to 2.5 s.
random_keys() {
  local end=$((SECONDS + $1)) k
  while [ $SECONDS -lt "$end" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    k=${keys[RANDOM % ${#keys[@]}]}
    if [ $((RANDOM % 10)) -eq 0 ]; then
      hostctl key "$k" down
      sleep "$((6 + RANDOM % 20))e-1"
      hostctl key "$k" up
    else
      hostctl key "$k" tap
    fi
    presses=$((presses + 1))
    sleep "0.$((1 + RANDOM % 5))"
  done
}
presses=0
hiccups=0
swaps=0
switches=0
# A step that failed: the walk ends, or in a random walk the round does (status 1).
step() {
  [ "$random_s" = 0 ] && fail "$1"
  echo "round $((rounds + 1)) at $((SECONDS - start)) s: $1" >>"$root.hiccups"
  hiccups=$((hiccups + 1))
  return 1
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
  transducer_row || fail "no \"Connected Transducer\": $(word menu menu)"
  side east
  within 30 is SSTS 31 SSTS || fail "side imaging not chosen"
  close_menus || fail "the menus stay open"
elif [ "$random_s" != 0 ]; then
  fail "a random walk switches back to side imaging: POOL_WALK_SIDE=0 does not go with POOL_WALK_KEYS"
fi
hostctl card insert 0 "$card" || fail "card insert"
within 60 is CSD0 1 CSD0 || fail "the card is not seen"

start=$SECONDS
( while kill -0 "$pid" 2>/dev/null; do
    echo "$((SECONDS - start)) $(word pool pool)" >>"$root.pool"
    sleep "$every"
  done ) &
sampler=$!
# The playback has ended: paused at its end, or no playback any more.
played_out() {
  local st
  st=$(KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" status CPSP 2>/dev/null | awk '$1 == "state" { s = $2 } $1 == "CPSP" { c = $2 } END { print s " " c }')
  [ "${st% *}" != 11 ] || [ "${st#* }" = 16 ]
}
# One round; a failed step ends it (status 1) in a random walk, else the walk.
round() {
  local i v
  # the end of a playback can leave side imaging for the unit's own transducer: chosen again
  if [ "${POOL_WALK_SIDE:-1}" != 0 ] && ! is SSTS 31 SSTS; then
    switch_transducer east 31 || { step "side imaging not chosen again"; return 1; }
    switches=$((switches + 1))
  fi
  to_view 155 || { step "the review view"; return 1; }
  echo "$((SECONDS - start)) $(word pool pool)" >>"$root.home"
  # a recording
  key menu
  within 20 has_row "Start Recording" || { step "no \"Start Recording\": $(word menu menu)"; return 1; }
  highlight "Start Recording" || { step "\"Start Recording\" not highlighted"; return 1; }
  side east
  within 30 is CSRE 1 CSRE || { step "recording not started"; return 1; }
  sleep "$record_s"
  within 20 lit "Stop Recording" || highlight "Stop Recording" || { step "no \"Stop Recording\""; return 1; }
  side east
  within 30 is CSRE 0 CSRE || { step "recording not stopped"; return 1; }
  close_menus || { step "the menus stay open"; return 1; }
  # its playback (the newest entry is chosen) to its end, in a random walk with the card taken out
  # and put back while it plays; then stopped
  side east
  within 60 is state 11 || { step "no playback"; return 1; }
  if [ "$random_s" != 0 ]; then
    sleep "$((1 + RANDOM % record_s))"
    hostctl card remove 0 || fail "card remove"
    within 30 is CSD0 0 CSD0 || { step "the card stays seen"; return 1; }
    hostctl card insert 0 "$card" || fail "card insert"
    within 60 is CSD0 1 CSD0 || { step "the card is not seen again"; return 1; }
    swaps=$((swaps + 1))
    within $((record_s * 3 + 60)) played_out
  else
    within $((record_s * 3 + 60)) is CPSP 16 CPSP || fail "the playback does not end"
  fi
  if is state 11; then
    key menu
    within 20 has_row "Stop Playback" || { step "no \"Stop Playback\": $(word menu menu)"; return 1; }
    highlight "Stop Playback" || { step "\"Stop Playback\" not highlighted"; return 1; }
    side east
    within 60 isnt state 11 || { step "the playback does not stop"; return 1; }
  fi
  close_menus || { step "the menus stay open"; return 1; }
  # a tour of the views, each drawn for a while
  for i in $(seq "$tour"); do
    v=$(word view)
    key view
    within 20 isnt view "$v" || { step "VIEW"; return 1; }
    sleep 3
  done
  [ "$random_s" = 0 ] && return 0
  # the transducer switched away (unless the playback's end has done it), keys at random; the
  # next round chooses side imaging again
  if is SSTS 31 SSTS; then
    switch_transducer west other || { step "the transducer not switched away"; return 1; }
    switches=$((switches + 1))
  fi
  random_keys "$random_s"
  close_menus || { step "the menus stay open after the keys"; return 1; }
}
rounds=0
while [ $((SECONDS - start)) -lt "$duration" ]; do
  kill -0 "$pid" 2>/dev/null || break
  if ! round; then
    # back to no menu open for the next round
    for i in $(seq 6); do
      close_menus && break
      key exit
      sleep 1
    done
  fi
  rounds=$((rounds + 1))
done
kill -0 "$pid" 2>/dev/null || ended
lowest=$(word poollow poollow)
echo "unit_pool_walk: $rounds rounds in $((SECONDS - start)) s, $(wc -l <"$root.pool") samples"
echo "transducer switches: $switches"
[ "$random_s" != 0 ] && echo "random walk: $presses keys at random, $swaps card swaps during a playback, $hiccups rounds cut short (in $root.hiccups)"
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
echo "$lowest" | awk '{ for (i = 1; i <= NF; i++) { split($i, a, "[:/]"); m = int((a[3] + 9) / 10); if (a[2] < m) below = below " " a[1] ":" a[2] "<" m }
     print "partitions below a tenth of their blocks:" (below == "" ? " none" : below) }'
grep -F "No memory for" "$log" && exit 1
exit 0
