#!/usr/bin/env bash
# Compiles the unit's sources as the board build has them (-DKORVEL_PLATFORM=am335x: the board
# backends of src/platform/board, KORVEL_BOARD defined) syntax-only with the PC's compiler, so
# that the board build cannot rot unseen: warnings are errors, as in CI. Nothing is linked.
# Usage: scripts/board-syntax.sh [BUILD_DIR [HOST_BUILD_DIR]]   (default build-board-syntax, configured
# here, and build-test, the host build whose compiles stand for the sources the board sees alike)
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$top"
dir="${1:-build-board-syntax}"
# A syntax check signs nothing: the project's test key stands in for the production key a board
# build must name.
cmake -S . -B "$dir" -G Ninja -DKORVEL_PLATFORM=am335x -DORNAX_TESTS=OFF -DORNAX_BENCH=OFF \
      -DORNAX_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
      -DORNAX_UPDATE_KEY="$top/tests/fixtures/update_test_key.pub.pem" >/dev/null
python3 - "$dir/compile_commands.json" "$top" "${JOBS:-2}" "${2:-build-test}" <<'PY'
import json, os, re, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
db, top, jobs, host = sys.argv[1], sys.argv[2], int(sys.argv[3]), os.path.join(sys.argv[2], sys.argv[4])
entries = [e for e in json.load(open(db)) if os.path.relpath(e["file"], top).startswith("src" + os.sep)]

def words(e):
    return shlex.split(e["command"]) if "command" in e else list(e["arguments"])

# A source whose board compile sees the same text as the host build's (which compiled it with
# warnings as errors) is not checked again: same include directories, and neither it nor a
# header of the project it includes names a macro that the two builds define apart (the
# platform's, the sanitizers' and optimisation's own). The host build's recorded header
# dependencies tell which headers a source includes. A directory of a build's own (the headers
# it generates, such as the pictures' declarations) counts as the same in both when every header
# the host compile read from it reads the same in the board build.
def flags(w, build):
    macros = {x[2:].split("=")[0] for x in w if x.startswith("-D")}
    dirs = [x for i, x in enumerate(w) if x.startswith("-I") or (i and w[i - 1] == "-isystem")]
    dirs = [re.sub("^(-I)?" + re.escape(build) + "(?=/|$)", r"\1<build>", x) for x in dirs]
    return macros, dirs, {x for x in w if x.startswith(("-fsanitize", "-O"))}

def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None

def host_entries():
    path = os.path.join(host, "compile_commands.json")
    if not os.path.exists(path):
        return {}, {}
    known = {}
    for e in json.load(open(path)):
        w = words(e)
        if "-o" in w:
            known[e["file"]] = (w, w[w.index("-o") + 1])
    deps, obj = {}, None
    out = subprocess.run(["ninja", "-C", host, "-t", "deps"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":")[0]
            deps[obj] = []
        elif line.strip() and obj:
            deps[obj].append(os.path.normpath(os.path.join(host, line.strip())))
    return known, deps

known, deps = host_entries()
texts = {}
def mentions(path, names):
    if path not in texts:
        try:
            texts[path] = open(path, errors="replace").read()
        except OSError:
            texts[path] = None
    t = texts[path]
    return t is None or any(re.search(r"\b" + re.escape(n) + r"\b", t) for n in names)

def same_as_host(e):
    if e["file"] not in known:
        return False
    hw, obj = known[e["file"]]
    # A host compile with a precompiled header (-include of it) did not see the file alone, nor
    # does the optimised build (scripts/build-unit.sh) for those libraries, nor for the files
    # compiled in batches (which the host build lists as batches): here they compile alone, so
    # that a file lacking an include of its own fails the test command.
    if "-include" in hw:
        return False
    board = os.path.normpath(e["directory"])
    bm, bd, bo = flags(words(e), board)
    hm, hd, ho = flags(hw, os.path.normpath(host))
    if bd != hd or obj not in deps:
        return False
    for p in deps[obj]:
        if p.startswith(os.path.normpath(host) + os.sep):
            mine = read(p)
            if mine is None or mine != read(os.path.join(board, os.path.relpath(p, host))):
                return False
    names = (bm ^ hm) | ({"__SANITIZE_ADDRESS__", "__OPTIMIZE__", "__NO_INLINE__"} if bo != ho else set())
    own = [p for p in deps[obj] if p.startswith(top + os.sep)]
    return not any(mentions(p, names) for p in [e["file"]] + own)

def check(e):
    out = []
    skip = False
    for w in words(e):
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
todo = [e for e in entries if not same_as_host(e)]
failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for name, rc, err in pool.map(check, todo):
        if rc != 0 or err.strip():
            failed += 1
            sys.stderr.write(err)
            print("board syntax: " + os.path.relpath(name, top) + (" failed" if rc else " warned"))
print(f"board syntax: {len(todo) - failed} of {len(todo)} sources compile for the board "
      f"({len(entries) - len(todo)} others as the host build compiled them)")
sys.exit(1 if failed else 0)
PY
