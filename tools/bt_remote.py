#!/usr/bin/python3
"""The handheld Bluetooth remote for a unit on a PC: the remote daemon's event lines written into
the unit's FIFO ROOT/dev/bt/remote (the PC's own Bluetooth is never touched); what the unit tells
the daemon is in ROOT/dev/bt/remote.log.

  bt_remote.py ROOT connect              the remote in normal operation ("mode: 5"), its battery
                                         at 80 %
  bt_remote.py ROOT press BUTTON [SECS]  a button pressed and released after SECS (0.2 unless
                                         given); BUTTON: mark, minus, plus, menu, data, view1, view2
  bt_remote.py ROOT mode N               the daemon's mode: 2 pairing, 3 not paired, 4 scanning,
                                         5 normal, 6 idle
  bt_remote.py ROOT battery PERCENT
"""
import os
import sys
import time

BUTTONS = ["mark", "minus", "plus", "menu", "data", "view1", "view2"]


def tell(root, lines):
    path = os.path.join(root, "dev", "bt", "remote")
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        sys.exit("bt_remote: %s has no reader: is the unit running on this root?" % path)
    try:
        os.write(fd, "".join(line + "\n" for line in lines).encode())
    finally:
        os.close(fd)


def buttons(held):
    return "buttons: " + "".join("1" if b == held else "0" for b in BUTTONS)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    root, what = args[0], args[1]
    if what == "connect" and len(args) == 2:
        tell(root, ["mode: 5", "battery: 80"])
    elif what == "press" and len(args) in (3, 4) and args[2] in BUTTONS:
        seconds = float(args[3]) if len(args) == 4 else 0.2
        tell(root, [buttons(args[2])])
        time.sleep(seconds)
        tell(root, [buttons(None)])
    elif what == "mode" and len(args) == 3 and args[2] in "0123456" and len(args[2]) == 1:
        tell(root, ["mode: " + args[2]])
    elif what == "battery" and len(args) == 3 and args[2].isdigit():
        tell(root, ["battery: " + args[2]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
