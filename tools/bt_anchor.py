#!/usr/bin/python3
"""A Bluetooth anchor for a unit on a PC, played on the unit's stand-ins in ROOT/dev/bt (the PC's
own Bluetooth is never touched): one anchor, address 11:22:33:44:55:66, on channel 3.

  bt_anchor.py ROOT prepare   before the unit starts: the anchor's SDP answer; prints the seed
                              items that keep it as the unit's paired anchor
  bt_anchor.py ROOT serve     the anchor: waits for the unit to link (a paired anchor is linked
                              at the start), challenges it, reports its state (up, at home) once
                              the unit has subscribed, answers the unit's link checks, and goes
                              down or up as the unit tells it, reporting each state on the way
Every command the unit sends is printed with "unit:" before it.
"""
import json
import os
import socket
import sys
import time

ADDR = "11:22:33:44:55:66"
CHANNEL = 3
SINGLE_ANCHOR = "27697CAF-F8BA-4FBB-A901-3DE24B0D011C"
SEED = "SBT1=4386 SBT2=860116326"  # the address as the pairing keeps it: top two bytes, low four

# what a command does to a side: the state on the way and the state it ends in
MOTION = {"deployVarek": ("varekStateDeploying", "varekStateDeployed"),
          "retractVarek": ("varekStateRetracting", "varekStateHome")}


def prepare(root):
    for d in ("sdp", "rfcomm"):
        os.makedirs(os.path.join(root, "dev", "bt", d), exist_ok=True)
    with open(os.path.join(root, "dev", "bt", "sdp", ADDR), "w") as f:
        f.write("%s %d\nname Skarvo\n" % (SINGLE_ANCHOR, CHANNEL))
    print("bt_anchor: the anchor %s answers the unit's SDP search" % ADDR)
    print("its pairing, on a root before the unit starts: korvel-hostctl seed %s" % SEED)


def messages(link):
    """The unit's JSON objects one by one, until the link closes."""
    buf, depth = b"", 0
    while True:
        chunk = link.recv(4096)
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


def send(link, obj):
    link.sendall(json.dumps(obj, separators=(",", ":")).encode() + b"\n")


def serve(root):
    os.chdir(os.path.join(root, "dev", "bt", "rfcomm"))  # a socket's path is short
    name = "%s.%d" % (ADDR, CHANNEL)
    if os.path.exists(name):
        os.unlink(name)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(name)
    server.listen(1)
    print("bt_anchor: waiting for the unit's link")
    link, _ = server.accept()
    print("bt_anchor: linked")
    send(link, {"apiver": 2, "id": 12, "type": "varekMsgCmd", "method": "authChallenge",
                "input": {"encryptionKey": 0, "data": 2790}})
    state = {"leftState": "varekStateHome", "rightState": "varekStateHome"}
    subscription, reported = None, False

    def report():
        send(link, {"apiver": 2, "id": subscription, "type": "varekMsgNotify", "method": "notifyVarekState",
                    "notify": state})

    for m in messages(link):
        method = m.get("method")
        print("unit: %s" % json.dumps(m, separators=(",", ":")))
        if method == "notifyVarekState":
            subscription = m.get("id")
        elif method == "getVarekMode":
            send(link, {"apiver": 2, "id": m.get("id"), "type": "varekMsgRsp", "method": method,
                        "result": "varekResultSuccess", "output": {"mode": "varekModeStandard"}})
        elif method in MOTION and subscription is not None:
            send(link, {"apiver": 2, "id": m.get("id"), "type": "varekMsgRsp", "method": method,
                        "result": "varekResultSuccess"})
            target = (m.get("input") or {}).get("target", "varekTargetAll")
            sides = {"varekTargetLeft": ["leftState"], "varekTargetRight": ["rightState"]}.get(
                target, ["leftState", "rightState"])
            for step in MOTION[method]:
                for side in sides:
                    state[side] = step
                report()
                time.sleep(2)
        if method == "notifyDatabaseItem" and subscription is not None and not reported:
            reported = True  # the unit's start requests are through
            report()
    print("bt_anchor: the unit dropped the link")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("prepare", "serve"):
        sys.exit(__doc__)
    root = sys.argv[1]
    if not os.path.isdir(root):
        sys.exit("bt_anchor: no directory %s" % root)
    (prepare if sys.argv[2] == "prepare" else serve)(root)


if __name__ == "__main__":
    main()
