#!/usr/bin/env bash
# Builds the unit and starts it on this PC with its host root in ./korvel-root.
# Extra arguments are the unit's own command-line options, e.g. quit_sec 30 nodisclaimer.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target ornax
export KORVEL_HOST_ROOT="${KORVEL_HOST_ROOT:-$top/korvel-root}"
exec build/ornax "$@"
