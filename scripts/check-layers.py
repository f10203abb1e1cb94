#!/usr/bin/env python3
"""Layers check: the subsystem libraries form a stack without cycles.

Arguments: NAME=ARCHIVE ..., bottom of the stack first. Reads each archive's symbols with nm and
fails when a library needs a symbol that only libraries above it define, or when two libraries
need each other. A weak reference (nm "w") is no need: it is resolved only when its owner is
linked anyway.
"""
import subprocess
import sys
from collections import defaultdict


def symbols(archive, *options):
    out = subprocess.run(["nm", "-A", *options, archive], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            yield parts[-2], parts[-1]


def main(args):
    stack = [a.split("=", 1) for a in args]
    if not stack or any(len(s) != 2 for s in stack):
        sys.exit("usage: check-layers.py NAME=ARCHIVE ... (bottom of the stack first)")
    rank = {name: i for i, (name, _) in enumerate(stack)}
    defined = defaultdict(set)  # symbol -> libraries that define it
    needed = {}
    for name, archive in stack:
        own = set()
        for kind, sym in symbols(archive, "--defined-only"):
            if kind.isupper():
                own.add(sym)
                defined[sym].add(name)
        needed[name] = {sym for kind, sym in symbols(archive, "-u") if kind == "U" and sym not in own}
    faults = []
    uses = defaultdict(set)
    for name, _ in stack:
        for sym in sorted(needed[name]):
            owners = defined.get(sym, set()) - {name}
            if not owners:
                continue  # a system library's
            for owner in owners:
                uses[name].add(owner)
            if all(rank[o] > rank[name] for o in owners):
                faults.append(f"{name} needs {sym}, defined only above it in {', '.join(sorted(owners))}")
    for name, _ in stack:
        for other in sorted(uses[name]):
            if rank[other] > rank[name] and name in uses[other]:
                faults.append(f"{name} and {other} need each other")
    if faults:
        demangled = subprocess.run(["c++filt"], input="\n".join(faults), capture_output=True, text=True).stdout
        print(demangled.rstrip())
        print(f"{len(faults)} layer faults in the stack {' < '.join(n for n, _ in stack)}")
        return 1
    print(f"stack without faults: {' < '.join(n for n, _ in stack)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
