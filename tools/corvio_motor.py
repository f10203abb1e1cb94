#!/usr/bin/python3
"""A trolling motor of the tests' own on the autopilot link: it finds the unit's autopilot
service by service location (SLPv2), connects to the service port, registers, answers motor
initialisation, authenticates, reports its status and finally falls silent. Each thing it sees
goes to the log file as one line, which the test reads:

  found URL LIFETIME        the service URL the unit answered, and its lifetime
  attrs LIST                the service's attribute list
  msg ID TOKEN BODYHEX      every message from the unit (id in hex)
  auth ok | auth bad ...    the authentication answer checked
  key KHEX / random RHEX    the data key and random block it handed over
  command BODYHEX           an encrypted command body from the unit
  sent ID TOKEN BODYHEX     a message the script asked for (id in hex)
  closed SECONDS            the unit closed the connection this long after the last status
  swquery FILE              the unit asked the software version of FILE (R remote, C controller)
  swversion FILE VERSION    the version the motor answered
  swload FILE PORT          the unit asked the motor to fetch FILE's software from its port
  upd found URL             the unit's update service found by service location
  upd msg HEX               a 12-byte message of the unit's update service
  upd block SIZE | upd ack  a block of the file received, an acknowledgement sent
  upd file HEX              the whole file the motor fetched
  upd wait N                the Nth "wait" it said before asking for the file (--fetch-wait)
  upd done | upd failed WHY the fetch's end (done: the motor now runs the file's version)
  done                      the end

Arguments: UNIT_IP OWN_IP KEYHEX VERSION LOG [--wait-init FILE] [--silent-after SECONDS] [--script FILE]
           [--motor-type N] [--features N] [--find-seconds SECONDS] [--direct] [--fetch-wait N]
           [--fetch-hold FILE] [--end-answer nak|none]
--find-seconds: how long it looks for the service (150 unless given); "no service" when none is found.
--direct: when no service is found, it connects to the autopilot port all the same, as a host
that does not ask would ("refused" when the unit takes no connection there).
--wait-init: the answer to motor initialisation waits until FILE exists.
--motor-type: the motor type its initialisation answer names (2 unless given; 3 a Vespril).
--features: the supported-feature bits its initialisation answer adds (4 the on-screen remote).
--sw-version FILE=VERSION[,FILE=VERSION]: once authenticated, the motor answers the unit's version
queries of these files (unasked files, and without the option every file, get no answer), and
fetches its software when the unit asks it to (CORVIO_SWUPD_LOAD_FILE): it finds the unit's
update service by service location, connects to it and takes the file in blocks of 512 bytes,
acknowledging only once four blocks (or the last) are in; after the fetch it reports the version
the unit announced with the file.
--fetch-wait N: its first fetch says "wait" (UPDMSG_WAIT) N times, a second apart, after its
connect is acknowledged and before it asks for the file, as a motor that holds the service would.
--fetch-hold FILE: each fetch waits until FILE exists (10 s at most) before it connects.
--end-answer nak|none: the file's end is answered with NAK, or not at all (the connection kept
until the unit closes it), instead of an acknowledgement: "upd failed end refused|unanswered".
--script: once authenticated, the motor keeps reporting its status and sends what the lines the
test appends to FILE ask, each once, with tokens from 100 on: "status WORD" a status change (the
word in hex or decimal), "opstatus" an operation status on its own, "config KEY VALUE" one of its
settings (a four-character key, the value in hex or decimal), "gps FLAGS LON LAT SOG" its GPS fix
(positions in 1/6,000,000 degree, speed in hundredths of a mile per hour), "heading TENTHS" its
compass, "send ID TOKEN BODYHEX" the message as given (id in hex, token in decimal or 0x hex, the
plain body), "sendx ID TOKEN CLEARHEX" the same with the body encrypted under the data key, "stop"
falls silent (as --silent-after does without a script).
"""
import os
import random
import select
import socket
import struct
import sys
import threading
import time

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SLP_PORT = 427
CORVIO_PORT = 50944
OWN_PORT = 50990
SIGNATURE = 0x47534D47
IDS = {
    "REGISTER": 0x1C0001, "REGISTER_ACK": 0x1C0002, "STATUS_REPORT": 0x1C0022, "STATUS_ACK": 0x1C0023,
    "COMMAND": 0x1C0027, "SWUPDATE": 0x1C0029, "AUTH": 0x1C003E, "STARTUPCONFIG_ACK": 0x1C0046,
    "MOTOR_INIT": 0x1C0064, "MOTORINIT_ACK": 0x1C0065, "STATUS_CHANGE": 0x1C0026, "OPERATION_STATUS": 0x1C002A,
    "CONFIG_ITEM": 0x1C003C, "GPS_DATA": 0x1C0069, "HDG_DATA": 0x1C006A,
}


class Log:
    def __init__(self, path):
        self.f = open(path, "a", buffering=1)

    def line(self, text):
        self.f.write(text + "\n")


# ---- service location --------------------------------------------------------------------

def slp_header(function, body, xid):
    lang = b"en"
    length = 14 + len(lang) + len(body)
    return (struct.pack(">BB", 2, function) + length.to_bytes(3, "big") + struct.pack(">H", 0) + (0).to_bytes(3, "big")
            + struct.pack(">HH", xid, len(lang)) + lang + body)


def slp_string(s):
    b = s.encode()
    return struct.pack(">H", len(b)) + b


def slp_ask(unit, function, body, want):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.settimeout(1.0)
    xid = random.randrange(1, 65535)
    try:
        s.sendto(slp_header(function, body, xid), (unit, SLP_PORT))
        while True:
            data, _ = s.recvfrom(2048)
            if len(data) >= 16 and data[1] == want and struct.unpack(">H", data[10:12])[0] == xid:
                lang_len = struct.unpack(">H", data[12:14])[0]
                return data[14 + lang_len:]
    except socket.timeout:
        return None
    finally:
        s.close()


def slp_find_url(unit, service_type):
    """The first URL the unit answers for the service type, and its lifetime; None when none."""
    body = slp_string("") + slp_string(service_type) + slp_string("DEFAULT") + slp_string("") + slp_string("")
    reply = slp_ask(unit, 1, body, 2)
    if reply and len(reply) >= 9:
        error, count = struct.unpack(">HH", reply[:4])
        if error == 0 and count > 0:
            lifetime, url_len = struct.unpack(">HH", reply[5:9])
            return reply[9:9 + url_len].decode(), lifetime
    return None


def find_service(unit, log, seconds=150):
    end = time.time() + seconds
    while time.time() < end:
        found = slp_find_url(unit, "service:Corvio.vornalith")
        if found:
            url, lifetime = found
            log.line("found %s %d" % (url, lifetime))
            abody = slp_string("") + slp_string(url) + slp_string("DEFAULT") + slp_string("") + slp_string("")
            areply = slp_ask(unit, 6, abody, 7)
            if areply and len(areply) >= 4:
                alen = struct.unpack(">H", areply[2:4])[0]
                log.line("attrs %s" % areply[4:4 + alen].decode())
            return True
        time.sleep(1)
    return False


# ---- messages ------------------------------------------------------------------------------

def octets(ip):
    return socket.inet_aton(ip)


def address(ip, port):
    return struct.pack("<I", 0) + octets(ip) + struct.pack("<III", port, 0, 0)


class Link:
    def __init__(self, unit, own, log):
        self.unit, self.own, self.log = unit, own, log
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((own, OWN_PORT))
        self.listener.listen(4)
        self.conn = socket.create_connection((unit, CORVIO_PORT), timeout=10)
        self.conn.setblocking(False)
        self.others = []
        self.buffers = {}
        self.closed_at = None
        self.on_message = None  # called with each message from the unit
        self.lock = threading.Lock()  # one whole message at a time on the connection

    def send(self, msg_id, body, token=0):
        header = (struct.pack("<IIII", SIGNATURE, msg_id, 0, len(body)) + address(self.own, OWN_PORT)
                  + address(self.unit, CORVIO_PORT) + struct.pack("<QQ", token, 0xFFFFFFFFFFFFFFFF))
        with self.lock:
            if self.conn is None:
                return
            self.conn.setblocking(True)
            self.conn.sendall(header + body)
            self.conn.setblocking(False)

    def poll(self, seconds):
        """The messages that come within the time: (id, token, body)."""
        out = []
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return out
            socks = [self.listener] + self.others + ([self.conn] if self.conn else [])
            ready, _, _ = select.select(socks, [], [], left)
            for s in ready:
                if s is self.listener:
                    c, _ = s.accept()
                    c.setblocking(False)
                    self.others.append(c)
                    continue
                try:
                    data = s.recv(65536)
                except BlockingIOError:
                    continue
                except ConnectionError:
                    data = b""
                if not data:
                    if s is self.conn:
                        self.conn = None
                        self.closed_at = time.time()
                    else:
                        self.others.remove(s)
                    continue
                buf = self.buffers.get(s, b"") + data
                while len(buf) >= 72:
                    sig, msg_id, _flags, size = struct.unpack("<IIII", buf[:16])
                    if sig != SIGNATURE or len(buf) < 72 + size:
                        break
                    token = struct.unpack("<Q", buf[56:64])[0]
                    body = buf[72:72 + size]
                    buf = buf[72 + size:]
                    self.log.line("msg %06X %d %s" % (msg_id, token, body.hex()))
                    out.append((msg_id, token, body))
                    if self.on_message:
                        self.on_message(msg_id, token, body)
                self.buffers[s] = buf

    def wait_for(self, msg_id, seconds):
        end = time.time() + seconds
        while time.time() < end:
            for m in self.poll(min(1.0, max(0.0, end - time.time()))):
                if m[0] == msg_id:
                    return m
            if self.conn is None:
                return None
        return None


def status_body():
    return struct.pack("<I", 1) + bytes([0, 0, 0, 1, 9]) + struct.pack("<H", 270)


def list_body(items):
    b = struct.pack("<IIII", 1, 0, len(items), len(items))
    for k, v in items:
        b += struct.pack("<III", 1, k, v)
    return b


def fourcc(s):
    return struct.unpack("<I", s.encode())[0]


def cbc(key, data, encrypt):
    c = Cipher(algorithms.AES(key), modes.CBC(bytes(16)))
    op = c.encryptor() if encrypt else c.decryptor()
    return op.update(data) + op.finalize()


def authenticate(link, auth_key, log):
    r, k, c = (bytes(random.getrandbits(8) for _ in range(16)) for _ in range(3))
    log.line("key %s" % k.hex())
    log.line("random %s" % r.hex())
    link.send(IDS["AUTH"], cbc(auth_key, r + k + c, True), token=77)
    m = link.wait_for(IDS["AUTH"], 15)
    if not m or len(m[2]) != 48:
        log.line("auth none")
        return None
    plain = cbc(auth_key, m[2], False)
    r1 = struct.pack("<I", (struct.unpack("<I", r[:4])[0] + 1) & 0xFFFFFFFF) + r[4:]
    response = cbc(k, c, True)  # one block: CBC from zero is ECB
    if plain == r1 + k + response and m[1] == 77:
        log.line("auth ok")
    else:
        log.line("auth bad %s token %d" % (plain.hex(), m[1]))
    return k


# ---- software versions and the update fetch ------------------------------------------------

UPD = {"ACK": ord("A"), "NAK": ord("B"), "CONNECT": ord("C"), "WAIT": ord("F"), "WANT_SW": ord("G"),
       "SEND_SW": ord("J"), "END_OF_FILE": ord("K")}
SWUPD_HAVE_VERSION, SWUPD_LOAD_FILE = 0, 1


def upd_message(msg_id, file_id=0, version=0, length=0):
    return b"KXsw" + struct.pack("<BBHI", msg_id, file_id, version & 0xFFFF, length & 0xFFFFFFFF)


class Software:
    """The motor's software versions: the unit's queries answered once the motor is authenticated,
    its requests to fetch an update served in a thread of their own."""

    def __init__(self, unit, link, log, versions, fetch_wait=0, fetch_hold=None, end_answer=None):
        self.unit, self.link, self.log, self.versions = unit, link, log, versions
        self.ready = False
        self.waiting = []
        self.fetch_wait = fetch_wait
        self.fetch_hold, self.end_answer = fetch_hold, end_answer

    def start(self):
        """Authenticated: the queries that came before are answered now."""
        self.ready = True
        for f in self.waiting:
            self.answer(f)
        self.waiting = []

    def answer(self, f):
        if f not in self.versions:
            return
        self.log.line("swversion %s %d" % (f, self.versions[f]))
        body = struct.pack("<I", 1) + bytes([SWUPD_HAVE_VERSION, ord(f)]) + struct.pack("<H", self.versions[f])
        self.link.send(IDS["SWUPDATE"], body)

    def message(self, msg_id, _token, body):
        if msg_id != IDS["SWUPDATE"] or len(body) < 8:
            return
        sub, f, value = body[4], chr(body[5]), struct.unpack("<H", body[6:8])[0]
        if sub == SWUPD_HAVE_VERSION:
            self.log.line("swquery %s" % f)
            if self.ready:
                self.answer(f)
            else:
                self.waiting.append(f)
        elif sub == SWUPD_LOAD_FILE:
            self.log.line("swload %s %d" % (f, value))
            threading.Thread(target=self.fetch, args=(f,), daemon=True).start()

    def fetch(self, f):
        try:
            self.log.line("upd %s" % self.take(f))
        except (OSError, ValueError) as e:
            self.log.line("upd failed %s" % e)

    def take(self, f):
        if self.fetch_hold:
            end = time.time() + 10
            while not os.path.exists(self.fetch_hold) and time.time() < end:
                time.sleep(0.1)
        found = None
        for _ in range(10):
            found = slp_find_url(self.unit, "service:CorvioUpdate.vornalith")
            if found:
                break
        if not found:
            return "failed no service"
        url = found[0]
        self.log.line("upd found %s" % url)
        host, port = url.split("://", 1)[1].rsplit(":", 1)
        c = socket.create_connection((host, int(port)), timeout=15)
        try:
            def receive(n):
                data = b""
                while len(data) < n:
                    more = c.recv(n - len(data))
                    if not more:
                        raise ValueError("closed")
                    data += more
                return data

            def message():
                m = receive(12)
                self.log.line("upd msg %s" % m.hex())
                return m

            c.sendall(upd_message(UPD["CONNECT"]))
            if message()[4] != UPD["ACK"]:
                return "failed no acknowledgement"
            waits, self.fetch_wait = self.fetch_wait, 0
            for n in range(1, waits + 1):
                readable, _, _ = select.select([c], [], [], 0)
                if readable and not c.recv(12):
                    return "failed closed while waiting"
                c.sendall(upd_message(UPD["WAIT"]))
                self.log.line("upd wait %d" % n)
                time.sleep(1.0)
            c.sendall(upd_message(UPD["WANT_SW"], ord(f), self.versions.get(f, 0)))
            m = message()
            if m[4] != UPD["SEND_SW"]:
                return "failed no file"
            version, length = struct.unpack("<HI", m[6:12])
            c.sendall(upd_message(UPD["ACK"], m[5], version, length))
            data, unacked = b"", 0
            while len(data) < length:
                block = receive(min(512, length - len(data)))
                data += block
                unacked += 1
                self.log.line("upd block %d" % len(block))
                if unacked == 4 or len(data) == length:
                    for _ in range(unacked):
                        c.sendall(upd_message(UPD["ACK"], m[5], version, len(data)))
                        self.log.line("upd ack")
                    unacked = 0
            self.log.line("upd file %s" % data.hex())
            if message()[4] != UPD["END_OF_FILE"]:
                return "failed no end"
            if self.end_answer == "nak":
                c.sendall(upd_message(UPD["NAK"], m[5], version, length))
                c.settimeout(30)
                c.recv(12)
                return "failed end refused"
            if self.end_answer == "none":
                c.settimeout(30)
                c.recv(12)
                return "failed end unanswered"
            c.sendall(upd_message(UPD["ACK"], m[5], version, length))
            self.versions[f] = version
            return "done"
        finally:
            c.close()


class Script:
    """The lines a test appends to its file, each handled once."""

    def __init__(self, path):
        self.path, self.done, self.token, self.key = path, 0, 100, None

    def step(self, link, log):
        """Sends what the new lines ask; False once a line says stop."""
        try:
            with open(self.path) as f:
                lines = f.read().splitlines()
        except OSError:
            return True
        for line in lines[self.done:]:
            self.done += 1
            words = line.split()
            if not words:
                continue
            if words[0] == "stop":
                return False
            if words[0] == "status" and len(words) == 2:
                msg_id, body = IDS["STATUS_CHANGE"], struct.pack("<I", int(words[1], 0) & 0xFFFFFFFF)
            elif words[0] == "opstatus":
                msg_id, body = IDS["OPERATION_STATUS"], struct.pack("<IIiiIIII", 1, 3, 0, 0, 0, 0, 0, 0)
            elif words[0] == "config" and len(words) == 3 and len(words[1]) == 4:
                msg_id = IDS["CONFIG_ITEM"]
                body = struct.pack("<IIII", 1, 0x5000, fourcc(words[1]), int(words[2], 0) & 0xFFFFFFFF)
            elif words[0] == "gps" and len(words) == 5:
                flags, lon, lat, sog = (int(w, 0) for w in words[1:])
                msg_id = IDS["GPS_DATA"]
                body = struct.pack("<IIIIiiiiiiiII", 1, 0, flags, 0x5000, lon, lat, 12, 0, 0, sog, 90, 2500, 150)
            elif words[0] == "heading" and len(words) == 2:
                msg_id, body = IDS["HDG_DATA"], struct.pack("<IIiii", 1, 0, int(words[1], 0), 0, 0)
            elif words[0] in ("send", "sendx") and len(words) == 4:
                body = bytes.fromhex(words[3])
                if words[0] == "sendx":  # an encrypted body: a chaining block, L, the clear body, padding
                    plain = os.urandom(16) + struct.pack("<H", len(body)) + body
                    plain += bytes(max(32, (len(plain) + 15) // 16 * 16) - len(plain))
                    body = cbc(self.key or bytes(16), plain, True)
                link.send(int(words[1], 16), body, token=int(words[2], 0))
                log.line("sent %s %s %s" % (words[1].upper(), words[2], words[3]))
                continue
            else:
                log.line("script? %s" % line)
                continue
            link.send(msg_id, body, token=self.token)
            log.line("sent %06X %d %s" % (msg_id, self.token, body.hex()))
            self.token += 1
        return True


def main():
    unit, own, key_hex, version, log_path = sys.argv[1:6]
    wait_init = None
    silent_after = 10.0
    script = None
    motor_type = 2
    features = None
    versions = None
    find_seconds = 150
    direct = False
    fetch_wait = 0
    fetch_hold = end_answer = None
    rest = sys.argv[6:]
    while rest:
        if rest[0] == "--wait-init":
            wait_init = rest[1]
        elif rest[0] == "--silent-after":
            silent_after = float(rest[1])
        elif rest[0] == "--script":
            script = Script(rest[1])
        elif rest[0] == "--motor-type":
            motor_type = int(rest[1], 0)
        elif rest[0] == "--features":
            features = int(rest[1], 0)
        elif rest[0] == "--find-seconds":
            find_seconds = float(rest[1])
        elif rest[0] == "--fetch-wait":
            fetch_wait = int(rest[1])
        elif rest[0] == "--fetch-hold":
            fetch_hold = rest[1]
        elif rest[0] == "--end-answer":
            end_answer = rest[1]
        elif rest[0] == "--direct":
            direct = True
            rest = rest[1:]
            continue
        elif rest[0] == "--sw-version":
            versions = {}
            for pair in rest[1].split(","):
                f, v = pair.split("=")
                versions[f] = int(v, 0)
        rest = rest[2:]
    log = Log(log_path)
    if not find_service(unit, log, find_seconds):
        log.line("no service")
        if not direct:
            return 1
    try:
        link = Link(unit, own, log)
    except OSError as e:
        log.line("refused %s" % e)
        log.line("done")
        return 1
    software = None
    if versions is not None:
        software = Software(unit, link, log, versions, fetch_wait, fetch_hold, end_answer)
        link.on_message = software.message
    version = int(version, 0)
    link.send(IDS["REGISTER"], struct.pack("<III", 1, version, OWN_PORT), token=0x0102030405060708)
    link.wait_for(IDS["SWUPDATE"], 10)
    link.poll(1.0)
    if (version >> 16) > 0x201:
        if not link.wait_for(IDS["MOTOR_INIT"], 10):
            log.line("no motor init")
        while wait_init and not os.path.exists(wait_init):
            link.send(IDS["STATUS_REPORT"], status_body(), token=5)
            link.poll(1.0)
        items = [(fourcc("IIMS"), 3), (fourcc("IIMT"), motor_type)]
        if features is not None:
            items.append((fourcc("IIFS"), features))
        link.send(IDS["MOTORINIT_ACK"], list_body(items))
    link.send(IDS["STATUS_REPORT"], status_body(), token=5)
    link.wait_for(IDS["STATUS_ACK"], 10)
    data_key = authenticate(link, bytes.fromhex(key_hex), log)
    if script:
        script.key = data_key
    if software:
        software.start()
    # The unit answers the start-up acknowledgement with a navigation sync, an encrypted command.
    link.send(IDS["STARTUPCONFIG_ACK"], struct.pack("<I", 1))
    m = link.wait_for(IDS["COMMAND"], 10)
    if m and data_key:
        log.line("command %s" % m[2].hex())
    end = time.time() + silent_after
    while time.time() < end and link.conn is not None:
        link.send(IDS["STATUS_REPORT"], status_body(), token=5)
        if script and not script.step(link, log):
            break
        link.poll(0.5 if script else 2.0)
    last = time.time()
    log.line("silent")
    while link.conn is not None and time.time() < last + 60:
        link.poll(1.0)
    if link.closed_at:
        log.line("closed %.1f" % (link.closed_at - last))
    log.line("done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
