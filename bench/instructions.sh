#!/bin/sh
# Instructions of one iteration of a benchmark, counted by callgrind: the figure that does not
# move with a shared machine's load, where times and `fills` do.
# Run by hand on a Release build: bench/instructions.sh PROGRAM FILTER [CORE]
# e.g. bench/instructions.sh build-rel/bench/bench_tav 'BM_FrameColdEncChart/'
# (a benchmark timed by hand is named NAME/manual_time: anchor the filter with a slash, not $)
# Runs PROGRAM under callgrind twice, on core CORE (default 0), for one repetition and for two of
# one iteration each (--benchmark_min_time=0), and prints the difference: one iteration without
# the program's start and its fixtures' set-up. FILTER should match one benchmark. A frame after
# an untimed cold one (BM_FrameSecondEncChart, BM_FramePanEncChart) counts both frames: less the
# figure of BM_FrameColdEncChart, the second frame's own.
set -u
program=${1:?usage: instructions.sh PROGRAM FILTER [CORE]}
filter=${2:?usage: instructions.sh PROGRAM FILTER [CORE]}
core=${3:-0}
command -v valgrind >/dev/null || { echo "instructions: valgrind not found" >&2; exit 1; }
out=$(mktemp -d /tmp/instructions-XXXXXX)
trap 'rm -rf "$out"' EXIT
count() {
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} taskset -c "$core" valgrind --tool=callgrind \
    --callgrind-out-file="$out/$1.out" "$program" --benchmark_filter="$filter" --benchmark_min_time=0 \
    --benchmark_repetitions="$1" >"$out/$1.log" 2>&1 || { cat "$out/$1.log" >&2; exit 1; }
  # a filter that matches nothing still exits 0: no count rather than the start-up's difference
  grep -q '^Failed to match any benchmarks' "$out/$1.log" && { echo "instructions: no benchmark matches $filter" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$1.log"
}
one=$(count 1)
two=$(count 2)
[ -n "$one" ] && [ -n "$two" ] || { echo "instructions: no count from callgrind" >&2; exit 1; }
echo "$filter: $((two - one)) instructions an iteration"
