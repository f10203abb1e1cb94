#!/usr/bin/python3
"""A downrigger controller ("Quandel", address 12:34:56:78:9A:BC, channel 3) with two downriggers,
for a unit on a PC, played on the unit's stand-ins in ROOT/dev/bt (the PC's own Bluetooth is
never touched).

  bt_downrigger.py ROOT prepare  before the unit starts: the controller's SDP answer, and the
                                 accessory key pair it challenges with (a test pair, written only
                                 where the root has no ROOT/usr/korvel/accessory_keys); prints
                                 the seed items that keep it as the unit's paired controller
  bt_downrigger.py ROOT serve    the controller: waits for the unit to link (a paired controller
                                 is linked at the start, and again after a lost link), challenges
                                 it, reports downriggers 1 and 2 once the unit has subscribed,
                                 then takes commands from standard input, one a line:
                                   alarm   downrigger 1 raises its motor alarm
                                   quit
Every request the unit sends is printed with "unit:" before it.
"""
import json
import os
import sys
import threading
import time

import bt_standins

ADDR = "12:34:56:78:9A:BC"
CHANNEL = 3
SERVICE = "629EF79D-D4E2-426B-B46A-DFE05505435E"
SEED = "SBO1=4660 SBO2=1450744508"  # the address as the pairing keeps it: top two bytes, low four
TEST_KEYS = "0 17 3233 2753\n"  # key 0 of the challenge below: 2790 is answered with 65
DOWNRIGGERS = [{"deviceId": "downrigger1", "address": "12:34:56:78:9A:BD", "name": "Rigger", "serial": "R1",
                "version": 1200, "connected": True},
               {"deviceId": "downrigger2", "address": "12:34:56:78:9A:BE", "name": "Rigger", "serial": "R2",
                "version": 1200, "connected": True}]
LABELS = [{"deviceId": "downrigger1", "fcid": "SBL1", "value": ord("1")},
          {"deviceId": "downrigger2", "fcid": "SBL2", "value": ord("2")}]


def prepare(root):
    bt_standins.answer_search(root, ADDR, ["%s %d" % (SERVICE, CHANNEL), "name Quandel"])
    keys = os.path.join(root, "usr", "korvel", "accessory_keys")
    if not os.path.exists(keys):
        os.makedirs(os.path.dirname(keys), exist_ok=True)
        fd = os.open(keys, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        os.write(fd, TEST_KEYS.encode())
        os.close(fd)
        print("bt_downrigger: the test key pair written to %s" % keys)
    print("bt_downrigger: the controller %s answers the unit's SDP search" % ADDR)
    print("its pairing, on a root before the unit starts: korvel-hostctl seed %s" % SEED)


class Controller:
    def __init__(self):
        self.link, self.subscriptions, self.lock = None, {}, threading.Lock()

    def notify(self, method, params):
        with self.lock:
            if self.link is None or method not in self.subscriptions:
                return False
            bt_standins.send(self.link, {"apiver": 3, "id": self.subscriptions[method], "type": "notify",
                                         "method": method, "params": params})
            return True

    def serve(self, link):
        bt_standins.send(link, {"apiver": 3, "id": 5, "type": "command", "method": "authChallenge",
                                "params": {"version": 9, "authKey": 0, "deviceId": "controlHead", "authData": 2790}})
        with self.lock:
            self.link, self.subscriptions = link, {}
        reported = False
        for m in bt_standins.messages(link):
            print("unit: %s" % json.dumps(m, separators=(",", ":")), flush=True)
            if m.get("type") == "command" and m.get("method") in ("notifyDeviceInfo", "notifyDbItems"):
                with self.lock:
                    self.subscriptions[m["method"]] = m["id"]
            if not reported and len(self.subscriptions) == 2:
                reported = True
                for device in DOWNRIGGERS:
                    self.notify("notifyDeviceInfo", device)
                    time.sleep(0.2)
                self.notify("notifyDbItems", {"dbItemArray": LABELS})
                print("bt_downrigger: downriggers 1 and 2 reported", flush=True)
        with self.lock:
            self.link = None
        link.close()


def serve(root):
    server = bt_standins.listen(root, ADDR, CHANNEL)
    controller = Controller()

    def links():
        while True:
            print("bt_downrigger: waiting for the unit's link", flush=True)
            link, _ = server.accept()
            print("bt_downrigger: linked", flush=True)
            controller.serve(link)
            print("bt_downrigger: the link closed", flush=True)

    threading.Thread(target=links, daemon=True).start()
    for line in sys.stdin:
        words = line.split()
        if words == ["alarm"]:
            alarm = [{"deviceId": "downrigger1", "fcid": "IACL", "value": 1}]
            if not controller.notify("notifyDbItems", {"dbItemArray": alarm}):
                print("bt_downrigger: not linked yet", flush=True)
        elif words == ["quit"]:
            break
        elif words:
            print("bt_downrigger: alarm or quit", flush=True)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("prepare", "serve"):
        sys.exit(__doc__)
    root = sys.argv[1]
    if not os.path.isdir(root):
        sys.exit("bt_downrigger: no directory %s" % root)
    (prepare if sys.argv[2] == "prepare" else serve)(root)


if __name__ == "__main__":
    main()
