#!/usr/bin/env python3
"""XMODEM-1K of one 1 MB file over pseudo-terminals: the unit's receive and send beside lrzsz's.

Usage: bench/xmodem_vs_lrzsz.py BUILD_DIR [RUNS]   (RUNS: 5)

The file is the unit's own navigation stream of eight stored tracks (1,048,780 bytes), taken once
from the unit by "#e" and rx. Then, RUNS times in turn:
  lrzsz   sx -k FILE into rx -c over a pty pair of socat's (both ends raw)
  receive sx -k FILE into the unit (PC connect on ROOT/dev/ttyO3, a pty; "#B", a software load
          that its signature check then refuses, so that the unit stays in PC connect)
  send    the unit's "#e" into rx -c (the same bytes)
and the first two with a file of one block (its first 1,024 bytes), whose time is the start and
end handshakes' (sx waits for the receiver's second "C", a second after its first);
and, after those, RUNS imports of the 1,500 waypoints of tests/fixtures/twr/navdata-1500-waypoints.bin
by "#E" and sx -k, each into the store the one before left (the first into the eight tracks),
timed to sx's end, which the unit gives only once the store holds them. The lrzsz programs run
on the unit's line through socat (FD:3), as tests/unit/test_pc_connect_unit.cpp runs them.
Prints each run's seconds and the medians, and the unit's ratios to lrzsz (goal: 1.5 at most).
Exit status 0 when everything was measured.
"""
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

TRACKS = 8
TRACK_IMAGE = 131072


def fail(text):
    print("xmodem_vs_lrzsz: " + text, file=sys.stderr)
    sys.exit(1)


def track_file(index):
    """A stored track's file: the 8-byte header, then the image (little-endian, as the unit writes)."""
    count = 20000
    x0, y0 = 1000000 + index * 5000, 2000000
    name = ("BENCH%d" % index).encode().ljust(20, b"\0")
    head = struct.pack("<HHI", count, 0, 0x5F000000 + index)
    head += struct.pack("<8i", x0, y0, x0 + count, y0, x0, y0, x0 + count, y0 + 10)
    head += name
    deltas = bytearray()
    for i in range(21835):
        deltas += struct.pack("<hhH", 1 if i < count else 0, (i % 7) - 3 if i < count else 0, (i * 13) % 900)
    image = head + bytes(deltas)
    image += b"\0" * (TRACK_IMAGE - len(image))
    return struct.pack("<IBBH", 0x00024210, 1, 3, index) + image


class Unit:
    def __init__(self, build, work):
        self.build, self.root = build, os.path.join(work, "root")
        os.mkdir(self.root)
        env = dict(os.environ, KORVEL_HOST_ROOT=self.root)
        seed = ["SMDL=83", "SFVR=%d" % version_number(), "SAGS=0", "SAGE=0"]
        subprocess.run([os.path.join(build, "korvel-hostctl"), "seed"] + seed, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        tracks = os.path.join(self.root, "usr/korvel/tracks")
        os.makedirs(tracks, exist_ok=True)
        for i in range(TRACKS):
            with open(os.path.join(tracks, str(i)), "wb") as f:
                f.write(track_file(i))
        self.master, self.slave = os.openpty()
        os.makedirs(os.path.join(self.root, "dev"), exist_ok=True)
        os.symlink(os.ttyname(self.slave), os.path.join(self.root, "dev/ttyO3"))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(work, "unit.log"), "wb")
        argv = [os.path.join(build, "ornax"), "quit_sec", "3600", "nodisclaimer"]
        if subprocess.run(["unshare", "--net", "true"], stderr=subprocess.DEVNULL).returncode == 0:
            argv = ["unshare", "--net", "--"] + argv
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)

    def read(self, limit):
        """What the line gives within limit seconds of quiet."""
        import select
        out = b""
        while True:
            r, _, _ = select.select([self.master], [], [], limit)
            if not r:
                return out
            out += os.read(self.master, 65536)

    def connect(self):
        end = time.time() + 120
        while time.time() < end:
            t = termios.tcgetattr(self.slave)
            if t[3] == 0 and t[0] == 0 and t[1] == 0:
                break
            time.sleep(0.2)
        else:
            fail("the unit did not set its line raw")
        seen = b""
        while b"\xb0\xb3" not in seen and time.time() < end:
            seen += self.read(1)
        reply = b""
        while b"#1234567890\r\n" not in reply and time.time() < end:
            os.write(self.master, b"\r\n#T\r")
            reply += self.read(1)
        if b"#1234567890\r\n" not in reply:
            fail("no answer to the line test")
        while self.read(0.5):
            pass

    def ask(self, text, want):
        os.write(self.master, text)
        got = b""
        end = time.time() + 10
        while want not in got and time.time() < end:
            got += self.read(0.2)
        return want in got

    def program(self, work, command):
        """An lrzsz program on the unit's line through socat: its exit status and seconds, timed by
        the shell that runs it (socat itself lingers after it)."""
        script = "s=$(date +%%s%%N); %s; r=$?; e=$(date +%%s%%N); echo $r $s $e >status" % command
        subprocess.run(["socat", "FD:%d" % self.master, "SYSTEM:" + script], cwd=work, pass_fds=(self.master,),
                       stderr=subprocess.DEVNULL)
        with open(os.path.join(work, "status")) as f:
            words = f.read().split()
        if len(words) != 3:
            return 1, 0.0
        return int(words[0]), (int(words[2]) - int(words[1])) / 1e9

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def version_number():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "src/core/version.h")) as f:
        for line in f:
            if "VERSION_NUMBER =" in line:
                return int(line.split("=")[1].split("}")[0])
    fail("no VERSION_NUMBER in src/core/version.h")


def lrzsz_pair(work, name):
    """sx -k NAME into rx -c over a socat pty pair: seconds (sx's start to both programs' end)."""
    a, b = os.path.join(work, "pty.a"), os.path.join(work, "pty.b")
    pair = subprocess.Popen(["socat", "PTY,link=%s,raw,echo=0" % a, "PTY,link=%s,raw,echo=0" % b],
                            stderr=subprocess.DEVNULL)
    end = time.time() + 10
    while not (os.path.exists(a) and os.path.exists(b)) and time.time() < end:
        time.sleep(0.01)
    time.sleep(0.5)  # socat sets both ends raw after it links them
    out = os.path.join(work, "pair.out")
    if os.path.exists(out):
        os.unlink(out)
    with open(b, "r+b", buffering=0) as fb, open(a, "r+b", buffering=0) as fa, open(out + ".log", "wb") as log:
        start = time.monotonic()
        rx = subprocess.Popen(["rx", "-c", "pair.out"], stdin=fb, stdout=fb, stderr=log, cwd=work)
        sx = subprocess.Popen(["sx", "-k", name], stdin=fa, stdout=fa, stderr=log, cwd=work)
        ok = sx.wait(120) == 0 and rx.wait(120) == 0
        seconds = time.monotonic() - start
    pair.terminate()
    pair.wait()
    if not ok:
        fail("lrzsz's pair did not end well (%s.log)" % out)
    return seconds


def main():
    if len(sys.argv) < 2:
        fail("usage: xmodem_vs_lrzsz.py BUILD_DIR [RUNS]")
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for tool in ("socat", "sx", "rx"):
        if not shutil.which(tool):
            fail(tool + " is not installed (scripts/deps.sh)")
    for p in ("ornax", "korvel-hostctl"):
        if not os.access(os.path.join(build, p), os.X_OK):
            fail(os.path.join(build, p) + " not built")
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp(prefix="ornax-xmodem-bench-")
    unit = None
    try:
        unit = Unit(build, work)
        unit.connect()
        print("unit: pid %d, host root %s" % (unit.proc.pid, unit.root), flush=True)
        if not unit.ask(b"#e\r", b"#ACK\n\r"):
            fail("no acknowledgement of #e")
        status, _ = unit.program(work, "rx -c stream.bin")
        size = os.path.getsize(os.path.join(work, "stream.bin")) if status == 0 else 0
        if size < 1000000:
            fail("the unit's stream is %d bytes, not the eight tracks' (log: %s)" % (size, work))
        print("file: the unit's stream of %d tracks, %d bytes" % (TRACKS, size))
        shutil.copy(os.path.join(here, "..", "tests/fixtures/twr/navdata-1500-waypoints.bin"), os.path.join(work, "wp.bin"))
        with open(os.path.join(work, "stream.bin"), "rb") as f, open(os.path.join(work, "block.bin"), "wb") as g:
            g.write(f.read(1024))
        times = {"lrzsz": [], "receive": [], "send": [], "import": [], "lrzsz 1 KB": [], "receive 1 KB": []}
        for run in range(runs):
            times["lrzsz 1 KB"].append(lrzsz_pair(work, "block.bin"))
            if not unit.ask(b"#B\r", b"#ACK\n\r"):
                fail("no acknowledgement of #B")
            status, seconds = unit.program(work, "sx -k block.bin")
            if status != 0:
                fail("the unit's receive of one block failed")
            times["receive 1 KB"].append(seconds)
            unit.read(1)
            times["lrzsz"].append(lrzsz_pair(work, "stream.bin"))
            if not unit.ask(b"#B\r", b"#ACK\n\r"):
                fail("no acknowledgement of #B")
            status, seconds = unit.program(work, "sx -k stream.bin")
            if status != 0:
                fail("the unit's receive failed")
            times["receive"].append(seconds)
            unit.read(1)  # the load's end (it stays in PC connect)
            if not unit.ask(b"#e\r", b"#ACK\n\r"):
                fail("no acknowledgement of #e")
            status, seconds = unit.program(work, "rx -c back.bin")
            if status != 0:
                fail("the unit's send failed")
            times["send"].append(seconds)
            print("run %d: lrzsz %.2f s, unit receive %.2f s, unit send %.2f s; one block: lrzsz %.2f s, unit receive %.2f s" %
                  (run + 1, times["lrzsz"][-1], times["receive"][-1], times["send"][-1], times["lrzsz 1 KB"][-1],
                   times["receive 1 KB"][-1]), flush=True)
        for run in range(runs):
            if not unit.ask(b"#E\r", b"#ACK\n\r"):
                fail("no acknowledgement of #E")
            status, seconds = unit.program(work, "sx -k wp.bin")
            if status != 0:
                fail("the import was refused (log: %s)" % work)
            times["import"].append(seconds)
            print("import %d: %.2f s" % (run + 1, seconds), flush=True)
        m = {k: statistics.median(v) for k, v in times.items()}
        print("median: lrzsz %.2f s, unit receive %.2f s (%.2fx), unit send %.2f s (%.2fx)" %
              (m["lrzsz"], m["receive"], m["receive"] / m["lrzsz"], m["send"], m["send"] / m["lrzsz"]))
        print("median: one block (the start and end handshakes): lrzsz %.2f s, unit receive %.2f s" %
              (m["lrzsz 1 KB"], m["receive 1 KB"]))
        print("median: 1,500-waypoint import %.2f s (first %.2f s, into the eight tracks)" % (m["import"], times["import"][0]))
    finally:
        if unit:
            unit.stop()
            os.close(unit.master)
            os.close(unit.slave)
        if not os.environ.get("XMODEM_BENCH_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


main()
