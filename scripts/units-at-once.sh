#!/usr/bin/env bash
# Prints how many whole-unit test entries may run at the same time (CTest's "units" slots).
# Usage: scripts/units-at-once.sh [BUILD_DIR]
# A number given at configure time (-DORNAX_UNITS_AT_ONCE=N, in BUILD_DIR's cache) stands as it
# is; otherwise ("auto") the count follows the machine the tests run on now: the cores this
# process may use (nproc: a taskset of two cores counts two) and the memory available. A unit
# waits on its own timers most of its time, but takes nearly a core while it starts and draws
# (built with the sanitizers), and 0.2 to 0.4 GB; a test of several units holds one slot.
set -euo pipefail
build="${1:-}"
given=""
if [ -n "$build" ] && [ -f "$build/CMakeCache.txt" ]; then
  given="$(sed -n 's/^ORNAX_UNITS_AT_ONCE:[A-Z]*=//p' "$build/CMakeCache.txt")"
fi
if [[ "$given" =~ ^[1-9][0-9]*$ ]]; then
  echo "$given"
  exit 0
fi
cores="$(nproc 2>/dev/null || echo 2)"
avail_mb="$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 4096)"
# Measured (README, "Whole units at a time"): one a core carries on fifteen and thirteen cores;
# on two, four carry. With every key sent once the unit is seen to take it, six on two cores
# passed every whole-unit test on its first try in one run and failed three in the next (two read
# the unit's log or a status item a moment after the sign they wait for, since mended), and five
# passed once: two cores run five. Each
# slot counts MB_PER_UNIT of the available memory (a test may start two or three units, and the
# other tests and the compiles beside them need theirs).
MIN_UNITS=5
MB_PER_UNIT=1024
by_cores=$cores
[ "$by_cores" -lt "$MIN_UNITS" ] && by_cores=$MIN_UNITS
by_memory=$(( avail_mb / MB_PER_UNIT ))
[ "$by_memory" -lt 1 ] && by_memory=1
echo $(( by_cores < by_memory ? by_cores : by_memory ))
