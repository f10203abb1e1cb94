#!/usr/bin/env bash
# Builds the unit's programs as the run command runs them (ornax, korvel-hostctl,
# ornax-gen-sonarsim and ornax-gen-tavchart, optimised with line tables) into DIR,
# default build/, and shows a short progress and the compiler's warnings and errors only.
# --no-warnings: a warning fails the build too. The test command builds so: the optimiser finds
# texts that can be cut or left unterminated (-Wformat-truncation, -Wstringop-truncation) which
# the tests' sanitized build (-O1) cannot see. Warnings are errors then, -Wshadow among them,
# as in CI whatever the machine (a shadow a batch of files brings shows only in this build).
# Usage: scripts/build-unit.sh [--no-warnings] [DIR]
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
strict=0
if [ "${1:-}" = "--no-warnings" ]; then
  strict=1
  shift
fi
dir="${1:-build}"
# Line tables only (-g1, not -g): file and line in a stack trace or a debugger's backtrace; at -O2
# the full -g (variables' locations) costs a sixth of the compile. The chart engine, the build's
# biggest library, compiles in batches with the precompiled system headers, as in the test build,
# the other libraries in batches of their own (CMakeLists.txt), and the chart libraries and the
# others where they gain with those headers (cmake/OrnaxPch.cmake); the sanitized test build or
# the board syntax check compiles their files alone, so that a missing include still shows. A
# warning in a batch names the member's file and line.
flags="-O2 -g1 -DNDEBUG"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DORNAX_LIBRARY_BATCHES=ON -DORNAX_PCH=ON \
      $([ "$strict" = 1 ] && echo -DORNAX_WERROR=ON) >/dev/null
# Ninja prints "[N/M] ..." for each step and a step's compiler output after its line; the
# steps become one line that counts on (a line every tenth of the way when not on a terminal).
status=0
warnings="$(mktemp)"
trap 'rm -f "$warnings"' EXIT
NINJA_STATUS="[%f/%t] " cmake --build "$dir" -j "$JOBS" --target ornax korvel-hostctl ornax-gen-sonarsim ornax-gen-tavchart 2>&1 |
  awk -v tty="$([ -t 2 ] && echo 1 || echo 0)" -v dir="$dir" -v warnings="$warnings" '
    function progress(done, total) {
      if (tty) printf "\r%s/: step %d of %d", dir, done, total > "/dev/stderr"
      else if (done == total || int(10 * done / total) > shown) {
        shown = int(10 * done / total)
        printf "%s/: step %d of %d\n", dir, done, total > "/dev/stderr"
      }
      pending = tty
    }
    match($0, /^\[[0-9]+\/[0-9]+\] /) {
      split(substr($0, 2, RLENGTH - 3), n, "/")
      progress(n[1] + 0, n[2] + 0)
      next
    }
    /^ninja: no work to do/ { next }
    {
      if (pending) { printf "\n" > "/dev/stderr"; pending = 0 }
      print > "/dev/stderr"
      if ($0 ~ /warning: /) { print > warnings }
    }
    END { if (pending) printf "\n" > "/dev/stderr" }
  ' || status=$?
count="$(grep -c . "$warnings" || true)"
if [ "$status" != 0 ]; then
  echo "$dir/: the build failed" >&2
  exit 1
fi
if [ "$count" != 0 ]; then
  echo "$dir/: $count compiler warning(s)" >&2
  [ "$strict" = 1 ] && exit 1
fi
exit 0
