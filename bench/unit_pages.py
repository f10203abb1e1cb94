#!/usr/bin/env python3
"""Where the unit's resident pages are: a bench/unit_cpu.sh UNIT_CPU_AT command.

  UNIT_CPU_AT="bench/unit_pages.py OUTDIR" bench/unit_cpu.sh BUILD_DIR

At each point ("before" simulation, "in" simulation) it writes OUTDIR/PID-POINT.txt: the resident
KB of every static array of 64 KB or more in the program (its pages read from /proc/PID/pagemap)
and of every mapping (/proc/PID/smaps). With both points written it prints what entering
simulation made resident, largest first. Needs the rights to read another process's pagemap.
"""
import os
import re
import struct
import subprocess
import sys

PAGE = os.sysconf("SC_PAGE_SIZE")


def statics(exe):
    out = subprocess.run(["nm", "-S", "-C", "--size-sort", exe], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"([0-9a-f]+) ([0-9a-f]+) ([bBdD]) (.*)", line)
        if m and int(m.group(2), 16) >= 65536:
            yield int(m.group(1), 16), int(m.group(2), 16), m.group(4)


def base_of(pid, exe):
    real = os.path.realpath(exe)
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 6 and os.path.realpath(parts[5]) == real and int(parts[2], 16) == 0:
                return int(parts[0].split("-")[0], 16)
    return 0


def resident_kb(pagemap, start, size):
    first, last = start // PAGE, (start + size - 1) // PAGE
    pagemap.seek(first * 8)
    data = pagemap.read((last - first + 1) * 8)
    # A page only read since the start is mapped to the kernel's shared zero page: present, but
    # neither exclusively mapped (bit 56) nor a file or shared page (bit 61), and not counted in
    # VmRSS; only pages of memory of their own are counted.
    n = sum(1 for (v,) in struct.iter_unpack("<Q", data) if v >> 63 and (v >> 56 & 1 or v >> 61 & 1))
    return n * PAGE // 1024


def mappings(pid):
    rss = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            if re.match(r"[0-9a-f]+-[0-9a-f]+ ", line):
                parts = line.split()
                name = os.path.basename(parts[5]) if len(parts) >= 6 else "[anonymous]"
                name = name + (" (code)" if "x" in parts[1] else "")
            elif line.startswith("Rss:") and name is not None:
                rss[name] = rss.get(name, 0) + int(line.split()[1])
    return rss


def main():
    outdir, pid, point = sys.argv[1], sys.argv[2], sys.argv[3]
    exe = os.readlink(f"/proc/{pid}/exe")
    base = base_of(pid, exe)
    rows = []
    with open(f"/proc/{pid}/pagemap", "rb") as pm:
        for addr, size, name in statics(exe):
            rows.append((f"static {name}", resident_kb(pm, base + addr, size)))
    rows += [(f"mapping {k}", v) for k, v in mappings(pid).items()]
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, f"{pid}-{point}.txt"), "w") as f:
        for k, v in rows:
            f.write(f"{v}\t{k}\n")
    if point != "in":
        return
    def load(p):
        d = {}
        path = os.path.join(outdir, f"{pid}-{p}.txt")
        if os.path.exists(path):
            for line in open(path):
                v, k = line.rstrip("\n").split("\t", 1)
                d[k] = int(v)
        return d
    a, b = load("before"), load("in")
    diff = sorted(((b.get(k, 0) - a.get(k, 0), k) for k in set(a) | set(b)), reverse=True)
    print("made resident on entering simulation (KB, largest first; statics are inside their mappings):")
    for d, k in diff:
        if abs(d) >= 64:
            print(f"  {d:8d}  {k}")


main()
