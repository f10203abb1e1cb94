#!/usr/bin/env bash
# Times the test command (the steps of scripts/test.sh) as CI runs it on a small machine: two cores (taskset -c 0,1), a cold
# compiler cache of its own and a fresh build directory; prints the build and the test minutes.
# Usage: scripts/suite-time.sh [CORES]   (default 0,1; ctest runs at three times the cores, as there)
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
cores="${1:-0,1}"
n="$(taskset -c "$cores" nproc)"  # a list or a range of cores
dir="$(mktemp -d /tmp/ornax-suite-time-XXXXXX)"
trap 'rm -rf "$dir"' EXIT
export CCACHE_DIR="$dir/ccache"  # cold: nothing cached yet
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

start=$(date +%s)
# As in the test command: the optimised build at once, the benchmarks and the board syntax check
# once the test build is made, all niced, beside the test build and the tests; the fuzz tests'
# libFuzzer programs are built by their first test.
(JOBS=$n taskset -c "$cores" nice -n 19 bash scripts/build-unit.sh --no-warnings "$dir/unit" 2>&1 | tail -1
 echo "optimised build: done $(minutes $(($(date +%s) - start))) min after the start") >"$dir/unit.log" 2>&1 &
unit_pid=$!
taskset -c "$cores" cmake -S . -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DORNAX_SANITIZE=ON -DORNAX_TESTS=ON -DORNAX_BENCH=ON -DORNAX_BENCH_IN_ALL=OFF -DORNAX_WERROR=ON \
        -DORNAX_LIBFUZZER_DIR="$dir/fuzz" >/dev/null
taskset -c "$cores" cmake --build "$dir/build" -j "$n" >"$dir/build.log" 2>&1 || { tail -40 "$dir/build.log"; wait "$unit_pid"; exit 1; }
built=$(date +%s)
(taskset -c "$cores" nice -n 19 cmake --build "$dir/build" -j "$n" --target benchmarks -- --quiet 2>&1 | tail -5
 echo "benchmarks built: $(minutes $(($(date +%s) - built))) min after the test build"
 JOBS=$n taskset -c "$cores" nice -n 19 bash scripts/board-syntax.sh "$dir/board" "$dir/build" 2>&1 | tail -1
 echo "board syntax checked: $(minutes $(($(date +%s) - built))) min after the test build") >"$dir/compile.log" 2>&1 &
compile_pid=$!
status=0
mkdir "$dir/tmp" && mkdir -m 700 "$dir/runtime"
units="$(taskset -c "$cores" bash scripts/units-at-once.sh "$dir/build")"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"units": [{"id": "0", "slots": %s}]}]}\n' "$units" >"$dir/resources.json"
TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir/runtime" taskset -c "$cores" ctest --test-dir "$dir/build" -j $((3 * n)) \
        --resource-spec-file "$dir/resources.json" \
        --output-on-failure --timeout 600 --repeat until-pass:2 >"$dir/test.log" 2>&1 || status=$?
tested=$(date +%s)
test_status=$status
wait "$compile_pid" || status=1
wait "$unit_pid" || status=1
done=$(date +%s)
tail -5 "$dir/test.log"
# Whether every test passed on its first try (the retry hides it from the summary above).
retried="$(python3 scripts/retried-tests.py "$dir/build/Testing/Temporary/LastTest.log" || true)"
if [ -n "$retried" ]; then echo "$retried"
elif [ "$test_status" = 0 ]; then echo "every test passed on its first try"
else echo "not every test passed (see above)"; fi
cat "$dir/compile.log" "$dir/unit.log"
# The run's directory goes at the end: the tests' whole output is kept beside it when one failed.
if [ -n "$retried" ] || [ "$test_status" != 0 ]; then
  cp "$dir/test.log" "$dir.test.log" && echo "the tests' whole output: $dir.test.log"
fi
echo "build: $(minutes $((built - start))) min, tests: $(minutes $((tested - built))) min, all: $(minutes $((done - start))) min on cores $cores (cold compiler cache, $units whole-unit tests at a time)"
exit $status
