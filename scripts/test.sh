#!/usr/bin/env bash
# Builds the unit, its tests and its benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, checks that the board build compiles and that the run command's optimised
# build gives no warning, and runs the tests. The benchmarks are compiled only, so that they keep
# building; bench/README.md says how to run them.
set -euo pipefail
if [ $# -gt 0 ]; then
  usage="usage: scripts/test.sh   (no arguments: builds and runs every test, see its first lines)"
  if [ "$1" = "--help" ] || [ "$1" = "-h" ]; then echo "$usage"; exit 0; fi
  echo "scripts/test.sh: unknown argument $1" >&2
  echo "$usage" >&2
  exit 2
fi
source "$(dirname "$0")/env.sh"
cd "$top"
bash scripts/deps.sh
# Line tables only: the test programs need file and line in their stack traces, not a debugger's
# full view, and the build stays a fraction of the size on the disk.
# The benchmarks are built beside the tests (below), as nothing here runs them.
# The tests' temporary files go in a directory of this run's own, which is to be empty at the
# end: a test that leaves something behind fails the command. (Other programs of the machine
# share /tmp.) Qt's runtime directory is kept apart from it.
run_tmp="$(mktemp -d "${TMPDIR:-/tmp}/ornax-test-run-XXXXXX")"
trap 'rm -rf "$run_tmp"' EXIT
mkdir "$run_tmp/tmp"
mkdir -m 700 "$run_tmp/runtime"
# The benchmarks, the board build's syntax check and the run command's optimised build only
# compile: they run at the lowest priority, in the processor time the test build and the
# whole-unit tests leave (the tests wait on the units' timers most of their half hour on two
# cores), and never take it from them. The optimised build needs nothing of the test build and
# starts at once; the benchmarks and the board check read the test build and start after it.
# Their output follows the tests'.
unit_log="$run_tmp/unit.log"
nice -n 19 bash scripts/build-unit.sh --no-warnings build >"$unit_log" 2>&1 &
unit_pid=$!
# The fuzz tests run the libFuzzer programs of the README's fuzzing build (build-fuzz, clang),
# which their first test builds at the lowest priority while the other tests run.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DORNAX_SANITIZE=ON -DORNAX_TESTS=ON -DORNAX_BENCH=ON -DORNAX_BENCH_IN_ALL=OFF -DORNAX_WERROR=ON \
      -DORNAX_LIBFUZZER_DIR="$top/build-fuzz" >/dev/null
if ! cmake --build build-test -j "$JOBS"; then
  wait "$unit_pid" || true
  exit 1
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
compile_log="$run_tmp/compile.log"
(nice -n 19 cmake --build build-test -j "$JOBS" --target benchmarks -- --quiet &&
   nice -n 19 bash scripts/board-syntax.sh build-board-syntax) >"$compile_log" 2>&1 &
compile_pid=$!
# A test that fails is run once more, and its first failure stays in the log above: a whole
# clean-clone run must not be lost to one test that lost a race with a loaded machine. The end of
# the command lists every test that needed it, with its first failure, so none goes unseen.
# As many whole-unit tests at a time as this machine carries now (or -DORNAX_UNITS_AT_ONCE=N).
units="$(bash scripts/units-at-once.sh build-test)"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"units": [{"id": "0", "slots": %s}]}]}\n' "$units" >"$run_tmp/resources.json"
echo "whole-unit tests: $units at a time"
status=0
TMPDIR="$run_tmp/tmp" XDG_RUNTIME_DIR="$run_tmp/runtime" \
  ctest --test-dir build-test -j "$((3 * JOBS))" --resource-spec-file "$run_tmp/resources.json" \
        --output-on-failure --timeout 600 --repeat until-pass:2 || status=$?
compile_status=0
wait "$compile_pid" || compile_status=$?
wait "$unit_pid" || compile_status=$?
cat "$compile_log" "$unit_log"
if [ "$compile_status" != 0 ]; then
  echo "the benchmarks' build, the board syntax check or the optimised build failed (status $compile_status)"
  [ "$status" = 0 ] && status=1
fi
if [ -n "$(ls -A "$run_tmp/tmp")" ]; then
  echo "the tests left these behind in their temporary directory:"
  (cd "$run_tmp/tmp" && find . -mindepth 1 -maxdepth 2 | sort | head -50)
  [ "$status" = 0 ] && status=1
fi
python3 scripts/retried-tests.py build-test/Testing/Temporary/LastTest.log || true
exit "$status"
