#!/bin/sh
# The sockets the unit opens while it stands on a view: for bench/unit_cpu.sh's UNIT_CPU_AT, which
# runs "unit_sockets.sh PID before" and "unit_sockets.sh PID in". At "in" it counts the unit's
# socket() calls over UNIT_SOCKETS_SECONDS (60) with strace and prints them by thread name.
# Goal: none in a minute on the start view, idle in simulation, with an address on eth0: run it
# in a network namespace whose eth0 has one, e.g.
#   ip netns exec NS env UNIT_CPU_AT=bench/unit_sockets.sh bench/unit_cpu.sh BUILD_DIR 70
# and none in a minute idle in a normal start without eth0 (unit_cpu.sh's unit runs in a namespace
# of its own, which has no eth0):
#   UNIT_CPU_AT=bench/unit_sockets.sh bench/unit_cpu.sh BUILD_DIR 70 normal
set -u
pid=${1:?usage: unit_sockets.sh PID before|in}
[ "${2:-}" = in ] || exit 0
command -v strace >/dev/null || { echo "unit_sockets.sh: strace is not installed" >&2; exit 1; }
seconds=${UNIT_SOCKETS_SECONDS:-60}
trace=$(mktemp /tmp/ornax-sockets-XXXXXX)
timeout "$seconds" strace -f -p "$pid" -e trace=socket -o "$trace" 2>/dev/null
total=$(grep -c 'socket(' "$trace")
echo "sockets opened in ${seconds} s: $total"
grep 'socket(' "$trace" | awk '{print $1}' | sort | uniq -c | sort -rn | while read -r n tid; do
  echo "  $n $(cat /proc/"$pid"/task/"$tid"/comm 2>/dev/null || echo "thread $tid (ended)")"
done
rm -f "$trace"
