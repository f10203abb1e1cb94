#!/usr/bin/python3
"""An NMEA 2000 gateway of the tests' own on the unit network: it answers service location
(SLPv2) requests for "service:ethacc.vornalith" with its own URL and version, finds the file the
unit advertises under "service:ethhost.vornalith", takes it on the unit's port 50001 with the
packet size it asks for, and watches the advertisement go. Each thing it sees goes to the log
file as one line, which the test reads:

  asked                     each request of the unit for gateways, answered
  other TYPE                each request for another service type (not answered)
  found URL                 the advertisement the unit answered
  req WORD ARG              each 8-byte request (ARG: the four bytes as text for WSWU, else the
                            little-endian number)
  packet N                  each file packet's size
  file HEX                  the bytes received, in hex
  done                      "DONE" sent
  withdrawn                 the advertisement is gone
  error TEXT                what went wrong

Arguments: UNIT_IP OWN_IP VERSION LOG [--packet N]
"""
import random
import socket
import struct
import sys
import threading
import time

SLP_PORT = 427
SERVE_PORT = 50001
MULTICAST = "239.255.255.253"
GATEWAY_TYPE = "service:ethacc.vornalith"
HOST_TYPE = "service:ethhost.vornalith"


class Log:
    def __init__(self, path):
        self.f = open(path, "a", buffering=1)
        self.lock = threading.Lock()

    def line(self, text):
        with self.lock:
            self.f.write(text + "\n")


def slp_header(function, body, xid, flags=0):
    lang = b"en"
    length = 14 + len(lang) + len(body)
    return (struct.pack(">BB", 2, function) + length.to_bytes(3, "big") + struct.pack(">H", flags)
            + (0).to_bytes(3, "big") + struct.pack(">HH", xid, len(lang)) + lang + body)


def slp_string(s):
    b = s.encode()
    return struct.pack(">H", len(b)) + b


def read_string(data, at):
    n = struct.unpack(">H", data[at:at + 2])[0]
    return data[at + 2:at + 2 + n].decode(errors="replace"), at + 2 + n


def responder(own, url, log):
    """Answers every request for the gateway type that does not list this gateway already."""
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", SLP_PORT))
    s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, socket.inet_aton(MULTICAST) + socket.inet_aton(own))
    while True:
        data, peer = s.recvfrom(2048)
        if len(data) < 16 or data[0] != 2 or data[1] != 1:
            continue
        xid = struct.unpack(">H", data[10:12])[0]
        at = 14 + struct.unpack(">H", data[12:14])[0]
        try:
            previous, at = read_string(data, at)
            kind, at = read_string(data, at)
        except (struct.error, IndexError):
            continue
        if kind != GATEWAY_TYPE:
            log.line("other %s" % kind)
            continue
        if own in previous.split(","):
            continue
        log.line("asked")
        u = url.encode()
        body = struct.pack(">HH", 0, 1) + struct.pack(">BHH", 0, 65535, len(u)) + u + b"\x00"
        s.sendto(slp_header(2, body, xid), peer)


def find(unit):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.settimeout(1.0)
    xid = random.randrange(1, 65535)
    body = slp_string("") + slp_string(HOST_TYPE) + slp_string("DEFAULT") + slp_string("") + slp_string("")
    try:
        s.sendto(slp_header(1, body, xid), (unit, SLP_PORT))
        while True:
            data, _ = s.recvfrom(2048)
            if len(data) >= 16 and data[1] == 2 and struct.unpack(">H", data[10:12])[0] == xid:
                reply = data[14 + struct.unpack(">H", data[12:14])[0]:]
                error, count = struct.unpack(">HH", reply[:4])
                if error != 0 or count == 0:
                    return ""
                url_len = struct.unpack(">H", reply[7:9])[0]
                return reply[9:9 + url_len].decode()
    except socket.timeout:
        return None
    finally:
        s.close()


def exact(c, n):
    b = b""
    while len(b) < n:
        part = c.recv(n - len(b))
        if not part:
            raise EOFError("the unit closed the connection")
        b += part
    return b


def take_file(unit, packet, log):
    c = socket.create_connection((unit, SERVE_PORT), timeout=60)
    size, got = 0, b""
    while True:
        m = exact(c, 8)
        word = m[:4].decode(errors="replace")
        arg = m[4:].decode(errors="replace") if word == "WSWU" else str(struct.unpack("<I", m[4:])[0])
        log.line("req %s %s" % (word, arg))
        if word == "RPKS":
            c.sendall(struct.pack("<I", packet))
        elif word == "RSTA":
            c.sendall(b"DONE")
            log.line("file %s" % got.hex())
            log.line("done")
            break
        else:
            c.sendall(b"ACK ")
        if word == "WSWS":
            size = struct.unpack("<I", m[4:])[0]
        if word == "WSWD":
            while len(got) < size:
                p = exact(c, min(packet, size - len(got)))
                log.line("packet %d" % len(p))
                got += p
                c.sendall(b"ACK ")
    c.close()


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    unit, own, version, log = sys.argv[1], sys.argv[2], int(sys.argv[3]), Log(sys.argv[4])
    packet = int(sys.argv[sys.argv.index("--packet") + 1]) if "--packet" in sys.argv else 1024
    url = "%s:%04d:0000://%s" % (GATEWAY_TYPE, version, own)
    threading.Thread(target=responder, args=(own, url, log), daemon=True).start()
    end = time.time() + 300
    found = ""
    while time.time() < end and not found:
        found = find(unit)
        if not found:
            time.sleep(0.5)
    if not found:
        log.line("error nothing advertised")
        return 1
    log.line("found %s" % found)
    try:
        take_file(unit, packet, log)
    except (OSError, EOFError) as e:
        log.line("error %s" % e)
        return 1
    while time.time() < end:
        if find(unit) == "":
            log.line("withdrawn")
            return 0
        time.sleep(0.5)
    log.line("error still advertised")
    return 1


if __name__ == "__main__":
    sys.exit(main())
