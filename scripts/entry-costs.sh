#!/bin/bash
# Writes tests/entry_costs.txt from the timings CTest kept in a build (default build-test): the
# entries of 20 s or more with their seconds. Run after a full run of the test command.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$top/build-test}/Testing/Temporary/CTestCostData.txt"
out="$top/tests/entry_costs.txt"
[ -f "$data" ] || { echo "no timings at $data" >&2; exit 1; }
{
  head -n 4 "$out"
  awk 'NF==3 && $3>=20 {printf "%s %d\n", $1, $3+0.5}' "$data" | sort -k2,2nr
} > "$out.new"
mv "$out.new" "$out"
