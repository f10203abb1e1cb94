#!/usr/bin/env bash
# Compiles the unit's sources as the board build has them (-DKORVEL_PLATFORM=am335x: the board
# backends of src/platform/board, KORVEL_BOARD defined) syntax-only with the PC's compiler, so
# that the board build cannot rot unseen: warnings are errors, as in CI. Nothing is linked.
# Usage: scripts/board-syntax.sh [BUILD_DIR]   (default build-board-syntax; configured here)
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
dir="${1:-build-board-syntax}"
cmake -S . -B "$dir" -G Ninja -DKORVEL_PLATFORM=am335x -DORNAX_TESTS=OFF -DORNAX_BENCH=OFF \
      -DORNAX_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
python3 - "$dir/compile_commands.json" "$top" "${JOBS:-2}" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
db, top, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
entries = [e for e in json.load(open(db)) if os.path.relpath(e["file"], top).startswith("src" + os.sep)]
def check(e):
    words = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
    out = []
    skip = False
    for w in words:
        if skip:
            skip = False
            continue
        if w in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if w in ("-MD", "-MMD") or w.endswith("ccache"):
            continue
        out.append(w)
    r = subprocess.run(out + ["-fsyntax-only"], cwd=e["directory"], capture_output=True, text=True)
    return e["file"], r.returncode, r.stderr
failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, rc, err in pool.map(check, entries):
        if rc != 0 or err.strip():
            failed += 1
            sys.stderr.write(err)
            print("board syntax: " + os.path.relpath(name, top) + (" failed" if rc else " warned"))
print(f"board syntax: {len(entries) - failed} of {len(entries)} sources compile for the board")
sys.exit(1 if failed else 0)
PY
