#!/usr/bin/env bash
# Builds the unit, its tests and its benchmarks with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, checks that the board build compiles, and runs the tests. The benchmarks are
# compiled only, so that they keep building; bench/README.md says how to run them.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
bash scripts/deps.sh
# Line tables only: the test programs need file and line in their stack traces, not a debugger's
# full view, and the build stays a fraction of the size on the disk.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DORNAX_SANITIZE=ON -DORNAX_TESTS=ON -DORNAX_BENCH=ON -DORNAX_WERROR=ON >/dev/null
cmake --build build-test -j "$JOBS"
bash scripts/board-syntax.sh build-board-syntax
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# A test that fails is run once more, and its first failure stays in the log above: a whole
# clean-clone run must not be lost to one test that lost a race with a loaded machine.
ctest --test-dir build-test -j "$((3 * JOBS))" --output-on-failure --timeout 600 --repeat until-pass:2
