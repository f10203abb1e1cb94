#!/usr/bin/env python3
"""Stand-in check: the list of stand-ins (src/standins.txt) names exactly those the unit runs.

Arguments: LIST UNIT ARCHIVE ... A stand-in is a global definition in an object of a *_nbr.cpp
file other than an inline function or template instance (those sit in sections of their own
name, ".text._Z..."). One runs in the unit when the unit holds it: as a weak symbol for a weak
stand-in (a real definition would have replaced it), at all for a plain one. Fails when the unit
runs a stand-in the list does not name, when the list names one the unit does not run, and when
a real definition has replaced a stand-in that is still there (whoever builds the real one
deletes its stand-in; a lower library's stand-in of a higher one's function hides a call up the
stack, which goes through a call the higher one installs instead).
"""
import re
import subprocess
import sys

OBJECT = re.compile(r"^(\S+\.o):\s+file format")
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+ (?:\.hidden )?(\S+)$")


def standins(archive):
    """(symbol, weak) of every stand-in defined in the archive's *_nbr objects."""
    out = subprocess.run(["objdump", "-t", archive], check=True, capture_output=True, text=True).stdout
    member = None
    for line in out.splitlines():
        m = OBJECT.match(line)
        if m:
            member = m.group(1)
            continue
        m = SYMBOL.match(line)
        if not m or member is None or not re.search(r"_nbr\.(cpp|c)\.o$", member):
            continue
        flags, section, sym = m.groups()
        # .qtversion: the version tag every object that includes a Qt header carries
        if section in ("*UND*", "*ABS*", ".qtversion") or "._Z" in section or sym.startswith(("__odr_asan", "__asan", "__ubsan", "DW.ref.")):
            continue
        if flags[0] in "gu" or flags[1] == "w":
            yield sym, flags[1] == "w"


def plain_names(mangled):
    out = subprocess.run(["c++filt"], input="\n".join(mangled), capture_output=True, text=True).stdout
    return {name.split("(", 1)[0] for name in out.splitlines() if name}


def main(args):
    if len(args) < 3:
        sys.exit("usage: check-standins.py LIST UNIT ARCHIVE ...")
    listed = {}
    with open(args[0]) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit(f"{args[0]}:{number}: want 'symbol owner', got '{line}'")
            listed[fields[0]] = fields[1]
    unit = {}
    out = subprocess.run(["nm", "--defined-only", args[1]], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3:
            unit[parts[2]] = parts[1]
    found, replaced = [], []
    for archive in args[2:]:
        for sym, weak in standins(archive):
            kind = unit.get(sym)
            if kind is not None and (not weak or kind in "VvWw"):
                found.append(sym)
            elif kind is not None:
                replaced.append(sym)
    running = plain_names(found)
    faults = [f"stand-in {s} runs in the unit but is not in {args[0]}" for s in sorted(running - listed.keys())]
    faults += [f"{args[0]} names {s} ({listed[s]}), which the unit does not run as a stand-in"
               for s in sorted(listed.keys() - running)]
    faults += [f"stand-in {s} is replaced by a real definition: delete it" for s in sorted(plain_names(replaced))]
    for fault in faults:
        print(fault)
    print(f"{len(running)} stand-ins run in the unit, {len(listed)} listed, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
