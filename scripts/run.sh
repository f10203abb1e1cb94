#!/usr/bin/env bash
# Builds the unit and starts it on this PC with its host root in ./korvel-root.
# Extra arguments are the unit's own command-line options, e.g. quit_sec 30 nodisclaimer.
# A new host root is seeded past first start and burn-in, so the unit comes up as it leaves
# the factory; like the board's supervisor, the script starts the unit again after a reset
# (exit status 10), a card update (20, 21), a change of fishing mode (25) or a downloaded
# update (30).
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target ornax korvel-hostctl ornax-gen-sonarsim
export KORVEL_HOST_ROOT="${KORVEL_HOST_ROOT:-$top/korvel-root}"
data="${KORVEL_CWD:-$KORVEL_HOST_ROOT/usr/korvel}"
if [ ! -e "$data/nvr_statbit.dat" ]; then
  build/korvel-hostctl seed
fi
# The simulator and the store demonstration play these files; made once per host root.
build/ornax-gen-sonarsim --if-missing
while true; do
  status=0
  build/ornax "$@" || status=$?
  case "$status" in
    10 | 20 | 21 | 25 | 30) echo "run.sh: unit exited with status $status, starting it again" >&2
      sleep 1 ;;
    *) exit "$status" ;;
  esac
done
