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
The unit's receive is told the load was refused: sx ends with "No ACK on EOT" and the line answers
"#NAK"; that is the measured end.
Prints each run's seconds and the medians, and the unit's ratios to lrzsz (goal: 1.5 at most).
Every program it starts runs in a session of its own and is ended on every path (a transfer that
does not end within its limit, an error, Ctrl-C or SIGTERM), with whatever it started in turn. A
run of lrzsz's own pair that stalls (it does, now and then, pinned to one core) is ended and said;
a figure whose runs all stalled is not printed, and why is. Exit status 0 when everything was
measured.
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
TRANSFER_LIMIT = 120  # seconds a transfer of 1 MB may take before it counts as stalled

_started = []  # the programs started, each the leader of a session of its own


def fail(text):
    print("xmodem_vs_lrzsz: " + text, file=sys.stderr)
    sys.exit(1)


def start(argv, **kw):
    """A program in a session (and process group) of its own, so that ending it ends what it started."""
    p = subprocess.Popen(argv, start_new_session=True, **kw)
    _started.append(p)
    return p


def end(p, grace=5):
    """p and its process group ended: SIGTERM, then SIGKILL after grace seconds."""
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 30)):
        try:
            os.killpg(p.pid, sig)  # also when p is gone: what it started may be left
        except (ProcessLookupError, PermissionError):
            pass
        try:
            p.wait(wait)
            break
        except subprocess.TimeoutExpired:
            continue
    if p in _started:
        _started.remove(p)


def end_all():
    for p in list(_started):
        end(p)


def wait_limited(p, seconds):
    """p's exit status, or None (and p ended) when it did not end within seconds."""
    try:
        return p.wait(seconds)
    except subprocess.TimeoutExpired:
        end(p)
        return None


def on_signal(signum, _frame):
    raise SystemExit(128 + signum)  # through the finally clauses, which end what was started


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
        self.proc = start(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)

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
        the shell that runs it (socat itself lingers after it); the status None when it did not end
        within the limit (it is ended then, socat with it)."""
        status = os.path.join(work, "status")
        if os.path.exists(status):
            os.unlink(status)
        script = "s=$(date +%%s%%N); %s 2>program.log; r=$?; e=$(date +%%s%%N); echo $r $s $e >status" % command
        p = start(["socat", "FD:%d" % self.master, "SYSTEM:" + script], cwd=work, pass_fds=(self.master,),
                  stderr=subprocess.DEVNULL)
        if wait_limited(p, TRANSFER_LIMIT) is None:
            return None, 0.0
        end(p)  # anything socat's shell left
        words = open(status).read().split() if os.path.exists(status) else []
        if len(words) != 3:
            return 1, 0.0
        return int(words[0]), (int(words[2]) - int(words[1])) / 1e9

    def refused_load(self, work, name):
        """sx of a file into "#B", which the unit refuses at its end: sx's seconds, or a failure."""
        if not self.ask(b"#B\r", b"#ACK\n\r"):
            fail("no acknowledgement of #B")
        status, seconds = self.program(work, "sx -k " + name)
        if status is None:
            fail("the unit's receive of %s did not end within %d s (log: %s)" % (name, TRANSFER_LIMIT, work))
        told = "No ACK on EOT" in open(os.path.join(work, "program.log"), errors="replace").read()
        if status == 0 or not told or b"#NAK\n\r" not in self.read(2):
            fail("the unit's receive of %s did not end in the load's refusal (status %d; log: %s)" % (name, status, work))
        return seconds

    def stop(self):
        end(self.proc, 60)


def version_number():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "src/core/version.h")) as f:
        for line in f:
            if "VERSION_NUMBER =" in line:
                return int(line.split("=")[1].split("}")[0])
    fail("no VERSION_NUMBER in src/core/version.h")


def lrzsz_pair(work, name):
    """sx -k NAME into rx -c over a socat pty pair: seconds (sx's start to both programs' end), or
    None when the pair stalled (all three are ended then)."""
    a, b = os.path.join(work, "pty.a"), os.path.join(work, "pty.b")
    for link in (a, b):
        if os.path.lexists(link):
            os.unlink(link)
    pair = start(["socat", "PTY,link=%s,raw,echo=0" % a, "PTY,link=%s,raw,echo=0" % b], stderr=subprocess.DEVNULL)
    try:
        end_at = time.time() + 10
        while not (os.path.exists(a) and os.path.exists(b)) and time.time() < end_at:
            time.sleep(0.01)
        if not (os.path.exists(a) and os.path.exists(b)):
            fail("socat made no pty pair")
        time.sleep(0.5)  # socat sets both ends raw after it links them
        out = os.path.join(work, "pair.out")
        if os.path.exists(out):
            os.unlink(out)
        with open(b, "r+b", buffering=0) as fb, open(a, "r+b", buffering=0) as fa, open(out + ".log", "wb") as log:
            begin = time.monotonic()
            rx = start(["rx", "-c", "pair.out"], stdin=fb, stdout=fb, stderr=log, cwd=work)
            sx = start(["sx", "-k", name], stdin=fa, stdout=fa, stderr=log, cwd=work)
            sx_status = wait_limited(sx, TRANSFER_LIMIT)
            rx_status = wait_limited(rx, max(1.0, TRANSFER_LIMIT - (time.monotonic() - begin)))
            seconds = time.monotonic() - begin
        if sx_status is None or rx_status is None:
            for p in (sx, rx):
                end(p)
            return None
        if sx_status != 0 or rx_status != 0:
            fail("lrzsz's pair did not end well (%s.log)" % out)
        return seconds
    finally:
        end(pair)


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
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)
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
        stalls = {"lrzsz": 0, "lrzsz 1 KB": 0}

        def pair(kind, name):
            seconds = lrzsz_pair(work, name)
            if seconds is None:
                stalls[kind] += 1
                return "stalled (ended after %d s)" % TRANSFER_LIMIT
            times[kind].append(seconds)
            return "%.2f s" % seconds

        for run in range(runs):
            block = pair("lrzsz 1 KB", "block.bin")
            times["receive 1 KB"].append(unit.refused_load(work, "block.bin"))
            whole = pair("lrzsz", "stream.bin")
            times["receive"].append(unit.refused_load(work, "stream.bin"))
            if not unit.ask(b"#e\r", b"#ACK\n\r"):
                fail("no acknowledgement of #e")
            status, seconds = unit.program(work, "rx -c back.bin")
            if status is None:
                fail("the unit's send did not end within %d s (log: %s)" % (TRANSFER_LIMIT, work))
            if status != 0:
                fail("the unit's send failed")
            times["send"].append(seconds)
            print("run %d: lrzsz %s, unit receive %.2f s, unit send %.2f s; one block: lrzsz %s, unit receive %.2f s" %
                  (run + 1, whole, times["receive"][-1], times["send"][-1], block, times["receive 1 KB"][-1]), flush=True)
        for run in range(runs):
            if not unit.ask(b"#E\r", b"#ACK\n\r"):
                fail("no acknowledgement of #E")
            status, seconds = unit.program(work, "sx -k wp.bin")
            if status is None:
                fail("the import did not end within %d s (log: %s)" % (TRANSFER_LIMIT, work))
            if status != 0:
                fail("the import was refused (log: %s)" % work)
            times["import"].append(seconds)
            print("import %d: %.2f s" % (run + 1, seconds), flush=True)
        m = {k: statistics.median(v) for k, v in times.items() if v}
        if "lrzsz" in m:
            print("median: lrzsz %.2f s, unit receive %.2f s (%.2fx), unit send %.2f s (%.2fx)" %
                  (m["lrzsz"], m["receive"], m["receive"] / m["lrzsz"], m["send"], m["send"] / m["lrzsz"]))
        else:
            print("median: no ratio to lrzsz: its pair stalled in all %d runs; unit receive %.2f s, unit send %.2f s" %
                  (runs, m["receive"], m["send"]))
        if "lrzsz 1 KB" in m:
            print("median: one block (the start and end handshakes): lrzsz %.2f s, unit receive %.2f s" %
                  (m["lrzsz 1 KB"], m["receive 1 KB"]))
        else:
            print("median: one block: lrzsz's pair stalled in all %d runs; unit receive %.2f s" % (runs, m["receive 1 KB"]))
        print("median: 1,500-waypoint import %.2f s (first %.2f s, into the eight tracks)" % (m["import"], times["import"][0]))
        for kind, n in stalls.items():
            if n:
                print("%s: %d of %d runs stalled; the medians are of the others" % (kind, n, runs))
        if any(stalls.values()):
            sys.exit(1)
    finally:
        if unit:
            unit.stop()
            os.close(unit.master)
            os.close(unit.slave)
        end_all()
        if not os.environ.get("XMODEM_BENCH_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


main()
