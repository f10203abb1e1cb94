#!/usr/bin/env bash
# Builds every fuzz target as a libFuzzer program with clang, configured as the README's fuzzing
# command is, into DIR (default build-fuzz): the test command's short fuzz runs use these
# programs, so the command a user types to fuzz is the one the tests build. JOBS compiles at once
# (the machine's cores unless given). Warnings are errors in the GCC build that CI gates on; clang's
# own further warnings are printed here, not made errors.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  echo "usage: scripts/fuzz-build.sh [DIR]   (the libFuzzer programs, DIR/tests/fuzz/fuzz_<name>)"
  exit 0
fi
source "$(dirname "$0")/env.sh"
cd "$top"
dir="${1:-build-fuzz}"
jobs="${FUZZ_JOBS:-$JOBS}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DORNAX_FUZZ=ON -DORNAX_SANITIZE=ON -DORNAX_TESTS=OFF -DKORVEL_HOST_SDL=OFF \
      -DORNAX_WERROR=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_programs -- --quiet
