#!/usr/bin/python3
"""The phone app of a paired Android phone ("Pixel", AA:BB:CC:DD:EE:FF: tools/bt_phone.py), played
on the unit's Bluetooth stand-ins in ROOT/dev/bt (the PC's own Bluetooth is never touched). The
app talks to the unit on the serial-port channel the unit registers in its service record
(ROOT/dev/bt/records.log): one session a run, JSON requests and replies each ended by a zero
byte, files sent in 4108-byte chunks with their SHA-1.

  bt_phone_app.py ROOT product_list            the unit's reply to a product list
  bt_phone_app.py ROOT upload FILE [STORAGE]   FILE as a software file onto STORAGE (sdcard1,
                                               the card in slot 0, as the app names it; or
                                               sdcard2, internal, download): the unit's answer
                                               to the request, then to the bytes
  bt_phone_app.py ROOT request JSON            any one request, its reply printed

Each reply is printed as the unit sent it. The exit status is 0 when the unit answered, 2 when
its answer names a failure (its "message": upload_failed, file_exists, ...) or none came, 1 when
no session could be had.
"""
import hashlib
import json
import os
import re
import select
import socket
import sys
import time

ADDR = "AA:BB:CC:DD:EE:FF"
CHUNK = 4108
APP_SERVICE = "c17dbf5c1d0241bfbde3d92f7a381700"


def app_channel(root):
    """The channel of the last app record the unit registered, or None."""
    try:
        with open(os.path.join(root, "dev", "bt", "records.log")) as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    channel = None
    for line in lines:
        m = re.search(r"19000308([0-9a-f]{2})", line)
        if " unreg " not in line and re.search(r"\breg [0-9a-f]+ ", line) and APP_SERVICE in line and m:
            channel = int(m.group(1), 16)
    return channel


def connect(root, channel):
    # a deep host root does not fit a socket address: reached through its open directory
    d = os.open(os.path.join(root, "dev", "bt", "rfcomm"), os.O_PATH | os.O_DIRECTORY)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect("/proc/self/fd/%d/self.%d" % (d, channel))
    finally:
        os.close(d)
    s.sendall((ADDR + "\n").encode())
    return s


def reply(s, limit=60.0):
    """The next zero-ended reply as text (the unit's line-feed probes skipped), or None."""
    text = b""
    end = time.time() + limit
    while time.time() < end:
        r, _, _ = select.select([s], [], [], max(0.0, end - time.time()))
        if not r:
            break
        c = s.recv(1)
        if not c:
            break
        if c == b"\0":
            return text.decode(errors="replace")
        if c == b"\n" and not text:
            continue
        text += c
    return None


def say(text):
    print(text if text is not None else "(no reply)", flush=True)
    return text


def failed(text):
    try:
        answer = json.loads(text)
    except (TypeError, ValueError):
        return True
    # a failure names itself in "message" (upload_failed, file_exists, card_ejected, invalid_request, ...)
    message = answer.get("message", "") if isinstance(answer, dict) else ""
    return message.endswith(("_failed", "_exists", "_ejected")) or message.startswith("invalid")


def upload(s, path, storage):
    with open(path, "rb") as f:
        data = f.read()
    name = os.path.basename(path)
    ask = {"request_type": "upload_file", "id": "f-" + name, "storage_name": storage, "type": "software_update",
           "file": "phone/" + name, "file_info": {"size": len(data), "compression_format": "none", "timeout": 5000},
           "transfer_info": {"sha1": hashlib.sha1(data).hexdigest(), "size": len(data), "model": "Ornax 9"}}
    s.sendall(json.dumps(ask).encode() + b"\0")
    ready = say(reply(s))
    if ready is None or "ready_for_upload" not in ready:
        return 2
    for at in range(0, len(data), CHUNK):
        s.sendall(data[at:at + CHUNK])
    done = say(reply(s, 120.0))
    return 2 if done is None or failed(done) else 0


def main(argv):
    if len(argv) < 3 or argv[2] not in ("product_list", "upload", "request"):
        sys.exit(__doc__)
    root = argv[1]
    channel = app_channel(root)
    if channel is None:
        print("bt_phone_app: no app channel in %s: is the unit running with the phone paired?" %
              os.path.join(root, "dev", "bt", "records.log"), file=sys.stderr)
        return 1
    try:
        s = connect(root, channel)
    except OSError as e:
        print("bt_phone_app: channel %d: %s" % (channel, e), file=sys.stderr)
        return 1
    with s:
        if argv[2] == "upload":
            if len(argv) < 4:
                sys.exit(__doc__)
            return upload(s, argv[3], argv[4] if len(argv) > 4 else "sdcard1")
        ask = argv[3] if argv[2] == "request" and len(argv) > 3 else \
            json.dumps({"request_type": "product_list", "id": "p", "device_id": "pixel"})
        s.sendall(ask.encode() + b"\0")
        text = say(reply(s))
        return 2 if text is None or failed(text) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
