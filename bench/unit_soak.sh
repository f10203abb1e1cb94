#!/bin/bash
# The whole unit in simulation under random keys for a long time: its resident memory sampled.
# Run by hand on a Release build: bench/unit_soak.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]
#   (default one hour, a sample every 10 s; goal: flat, under 2 MB an hour once warm)
# Starts BUILD_DIR/ornax on a fresh host root of its own (seeded settings, the simulation files
# of ornax-gen-sonarsim), chooses "Simulator" on the start-up options, then presses keys at
# random with korvel-hostctl (taps, and now and then a key held for up to 2.5 s; never the
# power key, whose hold switches the unit off) while it reads VmRSS and the thread count from
# /proc every SAMPLE_SECONDS, after a tour of the views (below). The samples go to ROOT.rss
# ("seconds rss_kB threads"); at the end it prints the first, warm (after a tenth of the run) and
# last figures, the growth an hour fitted over the second half and the largest figure of each half
# (a creep raises the second; views and caches that come and go move the fit either way).
# Every SOAK_HOME_EVERY seconds (60) the walk goes back to its home view, the view shown when it
# starts, with the menus closed (EXIT, then VIEW; the walk can hide the home view from the
# rotation, and the visit then stays on the view reached), and 3 s later samples it into
# ROOT.home with the view's number; the same fit over the visits that reached the home view is
# the growth kept in one state, apart from what the view on screen holds.
# The root is seeded with every view's display key on (SOAK_VIEWS=0 leaves the factory's
# choice), so that the views the walk's menus could show are in the tour's rotation too.
# With each sample it asks the unit for its fixed memory pool's partitions (`status pool`, each
# partition "BLOCKSIZE:FREE/COUNT"), into ROOT.pool, and at the end of each half for the lowest
# free counts seen (`status poollow`); it prints per half the first and last counts, the lowest
# free of each partition over the half's samples and the unit's lowest, or "-" where the unit
# does not answer them.
# SOAK_MENUS=0 leaves MENU out of the walk's keys, so that no menu opens and none of the menus'
# choices (the chart's settings among them) changes: the walk then only moves, zooms, marks and
# changes views.
# SOAK_SEED fixes the key sequence; SOAK_KEEP=1 keeps the root;
# SOAK_WRAP="heaptrack -o FILE" (or another wrapper) runs the unit under it, to find what grows
# (the samples are still the unit's own process).
# A unit that ends before the time (a menu choice that restarts it) is reported, with its status.
set -u
build=$(cd "${1:?usage: unit_soak.sh BUILD_DIR [SECONDS] [SAMPLE_SECONDS]}" && pwd)
duration=${2:-3600}
every=${3:-10}
home_every=${SOAK_HOME_EVERY:-60}
for p in ornax korvel-hostctl ornax-gen-sonarsim; do
  [ -x "$build/$p" ] || { echo "$build/$p not built" >&2; exit 1; }
done
RANDOM=${SOAK_SEED:-1}
root=$(mktemp -d /tmp/ornax-soak-XXXXXX)
log=$root.log
samples=$root.rss
pid=
unit=
finish() {
  [ -n "$unit" ] && kill -9 "$unit" 2>/dev/null
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$pid" ] && wait "$pid" 2>/dev/null
  [ -n "${SOAK_KEEP:-}" ] || rm -rf "$root"
}
trap finish EXIT
trap 'exit 1' INT TERM
hostctl() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" "$@" >/dev/null 2>&1; }
fail() { echo "unit_soak: $1 (log: $log)" >&2; exit 1; }

wait_log() {
  local i=0
  while [ $i -lt $(($2 * 10)) ]; do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

hostctl seed || fail "seed failed"
# Every view's display key but the diagnostic and service views' (one seed takes at most 32).
view_keys=(SV2D SVBD SVDH SVDO SVDS SVDZ SVP2 SVP4 SVP5 SVPD SVPH SVS2 SVSH SVSO SVSS SVSV SVSZ
           SVC1 SVC2 SVC6 SVCB SVCO SVCQ SVCS SVI2 SVP3 SVHI SVCC SVIC SVNA SVRD SVRC SVDR)
if [ "${SOAK_VIEWS:-1}" != 0 ]; then
  for i in 0 24; do
    hostctl seed $(printf '%s=1 ' "${view_keys[@]:$i:24}") || fail "seeding the views failed"
  done
fi
KORVEL_HOST_ROOT=$root "$build/ornax-gen-sonarsim" >/dev/null || fail "ornax-gen-sonarsim failed"
net=
unshare --net true 2>/dev/null && net="unshare --net --"
env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT="$root" \
  $net ${SOAK_WRAP:-} "$build/ornax" quit_sec $((duration + 900)) nodisclaimer </dev/null >"$log" 2>&1 &
pid=$!
# The unit's own process: the one started, or under a wrapper the first descendant running ornax.
find_unit() {
  local queue=("$pid") p
  while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$build/ornax" ] && { unit=$p; return 0; }
    queue+=($(cat /proc/$p/task/*/children 2>/dev/null))
  done
  return 1
}
wait_log "attempt #5 ping_energy" 60 || fail "no start-up options"
wait_log "T_N_HISTORY_vUpdateAllViews: no sonar source" 60 || fail "the sonar views did not start"
for k in menu south east; do hostctl key $k tap || fail "key $k"; done
wait_log "T_STARTUP_vStartSystem: system state 4" 30 || fail "not in simulation"
find_unit || fail "no ornax process under $pid"

# Warm-up before the samples (SOAK_TOUR=0 leaves it out): VIEW through every view of the rotation
# until the start view is back (80 presses at most), on each view the zoom keys through their range
# and back, so that the views' pictures and the chart's picture pool and tile caches have been
# filled once before the walk. The resident size is read before and after it.
view_now() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" status 2>/dev/null | awk '$1 == "view" {print $2}'; }
tour_rss=
if [ "${SOAK_TOUR:-1}" != 0 ]; then
  tour_start=$(date +%s)
  tour_rss=$(awk '/^VmRSS:/ {print $2}' /proc/$unit/status)
  first=$(view_now)
  # The views register over the first seconds of the simulation (a view the tour passed before
  # it was there would be shown first by the walk): VIEW round the rotation until a pass meets
  # no view it had not met before.
  seen=" $first "
  for pass in 1 2 3 4 5 6; do
    added=0
    for n in $(seq 80); do
      hostctl key view tap
      sleep 1.5
      v=$(view_now)
      case "$seen" in *" $v "*) ;; *) seen="$seen$v "; added=1 ;; esac
      [ "$v" = "$first" ] && break
    done
    [ $added = 0 ] && break
  done
  views=0
  while [ $views -lt 80 ]; do
    for k in zoomin zoomin zoomin zoomin zoomin zoomin zoomout zoomout zoomout zoomout zoomout zoomout \
             zoomout zoomout zoomout zoomout zoomout zoomout zoomin zoomin zoomin zoomin zoomin zoomin; do
      hostctl key $k tap
      sleep 0.4
    done
    hostctl key view tap
    views=$((views + 1))
    sleep 1.5
    [ "$(view_now)" = "$first" ] && break
  done
  tour_rss="$((tour_rss / 1024)) MB before a tour of $views views (${seen# }) ($(($(date +%s) - tour_start)) s), $(( $(awk '/^VmRSS:/ {print $2}' /proc/$unit/status) / 1024 )) MB after it"
fi

keys=(menu exit view zoomin zoomout mark goto info north south west east)
[ "${SOAK_MENUS:-1}" = 0 ] && keys=("${keys[@]:1}")
# The unit's answer to `status ITEM` for the pool's partitions: the words after the line's name,
# "-" where it gives none.
pool_now() {
  local line
  line=$(KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" status "$1" 2>/dev/null | awk -v item="$1" '$1 == item && NF > 1 {$1 = ""; print substr($0, 2); exit}')
  echo "${line:--}"
}
pools=$root.pool
pool_low1=
sample() {
  local rss threads
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$unit/status 2>/dev/null) || return 1
  threads=$(awk '/^Threads:/ {print $2}' /proc/$unit/status 2>/dev/null)
  echo "$(($(date +%s) - start)) ${rss:-0} ${threads:-0}${2:+ $2}" >>"$1"
  [ "$1" = "$samples" ] && echo "$(($(date +%s) - start)) $(pool_now pool)" >>"$pools"
  return 0
}
# The open menu's rows, "-" for none (the second "menu" line: the first is the settings item of
# that name).
menu_now() { KORVEL_HOST_ROOT=$root "$build/korvel-hostctl" status menu 2>/dev/null | awk '$1 == "menu" {m = $2} END {print m}'; }
# Back at the home view (the one shown when the walk starts) with no menu open: EXIT until the
# menus are closed (else status 2), then VIEW until the home view shows (else status 1, on the
# view reached: the walk can hide the home view from the rotation).
go_home() {
  local i
  for i in $(seq 12); do
    [ "$(menu_now)" = "-" ] && break
    hostctl key exit tap
    sleep 0.4
  done
  [ "$(menu_now)" = "-" ] || return 2
  for i in $(seq 24); do
    [ "$(view_now)" = "$home" ] && return 0
    hostctl key view tap
    sleep 1
  done
  [ "$(view_now)" = "$home" ] || return 1
}
home=$(view_now)
homes=$root.home
start=$(date +%s)
next=$start
next_home=$((start + home_every))
presses=0
missed=0
open=0
ended=
while [ $(($(date +%s) - start)) -lt "$duration" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?  # before the message's own substitutions set $? again
    ended="the unit ended after $(($(date +%s) - start)) s with status $status"
    pid=
    unit=
    break
  fi
  if [ "$(date +%s)" -ge "$next" ]; then
    sample "$samples"
    next=$((next + every))
  fi
  [ -z "$pool_low1" ] && [ $(($(date +%s) - start)) -ge $((duration / 2)) ] && pool_low1=$(pool_now poollow)
  if [ "$(date +%s)" -ge "$next_home" ]; then
    go_home
    case $? in
      0) sleep 3; sample "$homes" "$home" ;;
      1) missed=$((missed + 1)); sleep 3; sample "$homes" "$(view_now)" ;;
      *) open=$((open + 1)) ;;
    esac
    next_home=$(($(date +%s) + home_every))
  fi
  key=${keys[RANDOM % ${#keys[@]}]}
  if [ $((RANDOM % 10)) -eq 0 ]; then
    hostctl key "$key" down
    sleep "$((6 + RANDOM % 20))e-1"
    hostctl key "$key" up
  else
    hostctl key "$key" tap
  fi
  presses=$((presses + 1))
  sleep "0.$((1 + RANDOM % 5))"
done
pool_low2=-
if [ -n "$pid" ]; then
  sample "$samples"
  pool_low2=$(pool_now poollow)
fi

echo "unit_soak: $presses key presses over $(($(date +%s) - start)) s, a sample every $every s (in $samples; the pool's in $pools)"
[ -n "$tour_rss" ] && echo "unit_soak: $tour_rss"
if [ -n "$ended" ]; then
  echo "unit_soak: $ended; the end of its log:"
  tail -n 20 "$log" | sed 's/^/  /'
fi
# fit FILE LABEL [VIEW]: the growth an hour fitted over FILE's samples of the run's second half
# (with VIEW, only those taken on that view), the largest figure of each half.
fit() {
  awk -v label="$2" -v view="${3:-}" -v total="$duration" '
    view == "" || $4 == view { n++; t[n] = $1; r[n] = $2 / 1024 }
    END {
      half = 1
      while (half <= n && t[half] < total / 2) half++
      if (n - half < 2) { printf "%s: too few samples over the second half (%d)\n", label, n - half + 1; exit }
      m = 0; sx = 0; sy = 0; sxx = 0; sxy = 0
      for (i = half; i <= n; i++) { m++; sx += t[i]; sy += r[i]; sxx += t[i] * t[i]; sxy += t[i] * r[i] }
      slope = (m * sxy - sx * sy) / (m * sxx - sx * sx)
      max1 = 0; max2 = 0
      for (i = 1; i <= n; i++) {
        if (i < half && r[i] > max1) max1 = r[i]
        if (i >= half && r[i] > max2) max2 = r[i]
      }
      printf "%s: growth over the second half %.2f MB an hour (fitted over %d samples); largest %.1f MB over the first half, %.1f MB over the second\n",
             label, slope * 3600, m, max1, max2
    }' "$1"
}
awk -v total="$duration" '
  { t[NR] = $1; r[NR] = $2 / 1024; th[NR] = $3 }
  END {
    if (NR < 4) { print "unit_soak: too few samples"; exit 1 }
    warm = 1
    while (warm < NR && t[warm] < total / 10) warm++
    printf "RSS: %.1f MB at %d s, %.1f MB warm at %d s, %.1f MB at the end (%d s); threads %d -> %d\n",
           r[1], t[1], r[warm], t[warm], r[NR], t[NR], th[1], th[NR]
  }' "$samples"
fit "$samples" "every sample (any view)"
if [ -s "$homes" ]; then
  awk -v home="$home" -v missed="$missed" -v open="$open" '
    { t[NR] = $1; r[NR] = $2 / 1024 }
    END { printf "home view %s with no menu open: %d visits (%d on another view, the home view hidden; %d with a menu left open, not sampled), %.1f MB at %d s, %.1f MB at %d s\n",
                 home, NR, missed, open, r[1], t[1], r[NR], t[NR] }' "$homes"
  fit "$homes" "at the home view" "$home"
else
  echo "home view $home: no visit sampled ($open with a menu left open)"
fi
# The pool's partitions per half: the first and last answers, the lowest free of each partition
# over the half's answers (with its count), and the unit's own lowest at the half's end.
awk -v total="$duration" -v low1="${pool_low1:--}" -v low2="$pool_low2" '
  function lowest(h,   out, i) {
    if (!(h in names)) return "-"
    out = ""
    for (i = 1; i <= parts[h]; i++) out = out (i > 1 ? " " : "") part[h, i] ":" low[h, i] "/" count[h, i]
    return out
  }
  {
    h = $1 < total / 2 ? 1 : 2
    if ($2 == "-") { next }
    line = $0; sub(/^[0-9]+ /, "", line)
    if (!(h in first)) first[h] = line
    last[h] = line
    names[h] = 1
    for (i = 2; i <= NF; i++) {
      split($i, f, "[:/]")
      k = i - 1
      if (k > parts[h]) parts[h] = k
      if (!((h, k) in low) || f[2] + 0 < low[h, k]) low[h, k] = f[2] + 0
      part[h, k] = f[1]; count[h, k] = f[3]
    }
  }
  END {
    for (h = 1; h <= 2; h++) {
      printf "pool over the %s half: first %s; last %s; lowest free sampled %s; the unit'"'"'s lowest %s\n",
             h == 1 ? "first" : "second", (h in first) ? first[h] : "-", (h in last) ? last[h] : "-", lowest(h),
             h == 1 ? low1 : low2
    }
  }' "$pools" 2>/dev/null || echo "pool: -"
[ -n "${SOAK_KEEP:-}" ] || rm -f "$log"
exit 0
