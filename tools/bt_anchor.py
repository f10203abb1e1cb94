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
import sys
import time

import bt_standins

ADDR = "11:22:33:44:55:66"
CHANNEL = 3
SINGLE_ANCHOR = "27697CAF-F8BA-4FBB-A901-3DE24B0D011C"
SEED = "SBT1=4386 SBT2=860116326"  # the address as the pairing keeps it: top two bytes, low four

# what a command does to a side: the state on the way and the state it ends in
MOTION = {"deployVarek": ("varekStateDeploying", "varekStateDeployed"),
          "retractVarek": ("varekStateRetracting", "varekStateHome")}


def prepare(root):
    bt_standins.answer_search(root, ADDR, ["%s %d" % (SINGLE_ANCHOR, CHANNEL), "name Skarvo"])
    print("bt_anchor: the anchor %s answers the unit's SDP search" % ADDR)
    print("its pairing, on a root before the unit starts: korvel-hostctl seed %s" % SEED)


def send(link, obj):
    bt_standins.send(link, obj, b"\n")


def serve(root):
    server = bt_standins.listen(root, ADDR, CHANNEL)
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

    for m in bt_standins.messages(link):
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
    sys.stdout.reconfigure(line_buffering=True)
    root = sys.argv[1]
    if not os.path.isdir(root):
        sys.exit("bt_anchor: no directory %s" % root)
    (prepare if sys.argv[2] == "prepare" else serve)(root)


if __name__ == "__main__":
    main()
