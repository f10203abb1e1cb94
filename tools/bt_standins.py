"""What the Bluetooth players of tools/ share: the unit's Bluetooth stand-ins in ROOT/dev/bt."""
import json
import os
import socket


def answer_search(root, addr, lines):
    """The SDP answer of the device at addr (its "UUID channel" and "name TEXT" lines); the
    RFCOMM folder made too, for a root the unit has not started on yet."""
    for d in ("sdp", "rfcomm"):
        os.makedirs(os.path.join(root, "dev", "bt", d), exist_ok=True)
    with open(os.path.join(root, "dev", "bt", "sdp", addr), "w") as f:
        f.write("".join(line + "\n" for line in lines))


def listen(root, addr, channel):
    """The listening socket of the device's RFCOMM channel, which the unit connects to."""
    # bound by its name in the directory: a deep root's path would not fit a socket address
    os.chdir(os.path.join(root, "dev", "bt", "rfcomm"))
    name = "%s.%d" % (addr, channel)
    if os.path.exists(name):
        os.unlink(name)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(name)
    server.listen(1)
    return server


def messages(link):
    """The unit's JSON objects on the link one by one, until it closes."""
    buf, depth = b"", 0
    while True:
        try:
            chunk = link.recv(4096)
        except OSError:
            return
        if not chunk:
            return
        for b in chunk:
            c = bytes([b])
            if c == b"{":
                buf = b"" if depth == 0 else buf
                depth += 1
            if depth > 0:
                buf += c
            if c == b"}" and depth > 0:
                depth -= 1
                if depth == 0:
                    yield json.loads(buf.decode())


def send(link, obj, end=b""):
    link.sendall(json.dumps(obj, separators=(",", ":")).encode() + end)
