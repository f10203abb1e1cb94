#!/usr/bin/python3
"""A phone for a unit on a PC, played on the unit's Bluetooth stand-ins in ROOT/dev/bt (the PC's
own Bluetooth is never touched). Its address is AA:BB:CC:DD:EE:FF, its name "Pixel".

  bt_phone.py ROOT prepare   before the unit starts: the phone's SDP answer (name, hands-free
                             channel 3, message access channel 4)
  bt_phone.py ROOT pair      while the unit's "Connect Phone" dialog shows: the pairing agent
                             asks to confirm a passkey, then reports the phone paired
  bt_phone.py ROOT serve     the phone's hands-free audio gateway: waits for the unit to link
                             (a paired phone is linked at the start), answers its start, then
                             takes commands from standard input, one a line:
                               call NUMBER    an incoming call rings, showing NUMBER
                               end            the call ends (unanswered: a missed call)
                               text FROM BODY a text message from FROM (a number or a name)
                               lines L1 | L2 ...  the gateway's lines L1, L2, ... (each between
                                              line ends, as the phone sends them) in one write,
                                              e.g. lines +CIEV: 3,1 | RING | +CLIP: "5551234",145
                               long COUNT SIZE  COUNT +COPS lines of SIZE bytes each, as fast
                                              as the link takes them (a phone that floods)
                               quit
Every line the unit sends on the link is printed with "unit:" before it.
"""
import os
import sys
import threading
import time

import bt_standins

ADDR = "AA:BB:CC:DD:EE:FF"
NAME = "Pixel"
HANDS_FREE, MESSAGES = 3, 4

# The unit's hands-free start, in order: what it asks, what the phone answers.
START = [
    ("AT+BRSF=", "\r\n+BRSF: 871\r\n\r\nOK\r\n"),
    ("AT+CIND=?", "\r\n+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3)),(\"callheld\",(0-2)),"
                  "(\"signal\",(0-5)),(\"roam\",(0,1)),(\"battchg\",(0-5))\r\n\r\nOK\r\n"),
    ("AT+CIND?", "\r\n+CIND: 1,0,0,0,4,0,3\r\n\r\nOK\r\n"),
    ("AT+CMER", "\r\nOK\r\n"),
    ("AT+BIA", "\r\nOK\r\n"),
    ("AT+COPS?", "\r\n+COPS: 0,0,\"Carrier\"\r\n\r\nOK\r\n"),
    ("AT+CLIP", "\r\nOK\r\n"),
]


def bt(root, *parts):
    return os.path.join(root, "dev", "bt", *parts)


def write_fifo(path, text):
    # The unit holds its FIFOs open for reading; without the unit there is no reader.
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError:
        sys.exit("bt_phone: %s has no reader: is the unit running on this root?" % path)
    try:
        os.write(fd, text.encode())
    finally:
        os.close(fd)


def prepare(root):
    bt_standins.answer_search(root, ADDR, ["name " + NAME, "111E %d" % HANDS_FREE, "1132 %d" % MESSAGES])
    print("bt_phone: %s (%s) answers the unit's SDP search in %s" % (NAME, ADDR, bt(root, "sdp")))


def pair(root):
    write_fifo(bt(root, "agent.out"), "[agent] Confirm passkey 123456\n")
    print("bt_phone: passkey 123456 to confirm")
    time.sleep(3)
    write_fifo(bt(root, "agent.out"), "[CHG] Device %s Paired: yes\n" % ADDR)
    print("bt_phone: paired")


class Link:
    def __init__(self, conn):
        self.conn = conn
        self.pending = b""

    def line(self):
        """The unit's next command (up to its CR), or None when the link closed."""
        while b"\r" not in self.pending:
            data = self.conn.recv(512)
            if not data:
                return None
            self.pending += data
        text, _, self.pending = self.pending.partition(b"\r")
        return text.strip().decode(errors="replace")

    def send(self, text):
        self.conn.sendall(text.encode())


def text_message(root, sender, body, count):
    # The message client's directory, which the unit names when it starts the client.
    folder = os.path.join(root, "usr", "korvel", "sbin", "map")
    if not os.path.isdir(folder):
        print("bt_phone: the unit has not started its message client yet (%s)" % folder)
        return
    board = "/usr/korvel/sbin/map/m%d.txt" % count
    with open(root + board, "w") as f:
        f.write(body)
    write_fifo(bt(root, "map"), "NEW MESSAGE %d\n0\n%s\n%s\n" % (count, sender, board))


def serve(root):
    prepare(root)
    listener = bt_standins.listen(root, ADDR, HANDS_FREE)
    print("bt_phone: waiting for the unit to link the phone")
    conn, _ = listener.accept()
    link = Link(conn)
    for expect, reply in START:
        got = link.line()
        if got is None:
            sys.exit("bt_phone: the unit closed the link")
        print("unit:", got)
        if not got.startswith(expect):
            print("bt_phone: expected %s" % expect)
        link.send(reply)
    print("bt_phone: linked; commands: call NUMBER, end, text FROM BODY, lines L1 | L2 ..., long COUNT SIZE, quit")

    def printer():
        while True:
            got = link.line()
            if got is None:
                print("bt_phone: the unit closed the link")
                os._exit(0)
            if got:
                print("unit:", got)
                link.send("\r\nOK\r\n")

    threading.Thread(target=printer, daemon=True).start()
    count = 0
    for raw in sys.stdin:
        words = raw.split(None, 2)
        if not words:
            continue
        if words[0] == "call" and len(words) >= 2:
            link.send("\r\n+CIEV: 3,1\r\n\r\nRING\r\n")
            time.sleep(0.5)
            link.send("\r\n+CLIP: \"%s\",145\r\n" % words[1])
        elif words[0] == "end":
            link.send("\r\n+CIEV: 3,0\r\n")
        elif words[0] == "lines" and len(words) >= 2:
            lines = [line.strip() for line in raw.split(None, 1)[1].split("|")]
            link.send("".join("\r\n%s\r\n" % line for line in lines if line))
        elif words[0] == "long" and len(words) == 3 and words[1].isdigit() and words[2].strip().isdigit():
            size = max(int(words[2]), 16)
            line = "\r\n+COPS: 0,0,\"%s\"\r\n" % ("C" * (size - 16))
            for _ in range(int(words[1])):
                link.send(line)
            print("bt_phone: sent %s lines of %d bytes" % (words[1], len(line)))
        elif words[0] == "text" and len(words) == 3:
            count += 1
            text_message(root, words[1], words[2].strip(), count)
        elif words[0] == "quit":
            break
        else:
            print("bt_phone: call NUMBER, end, text FROM BODY, lines L1 | L2 ..., long COUNT SIZE or quit")
    conn.close()
    os.unlink("%s.%d" % (ADDR, HANDS_FREE))


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("prepare", "pair", "serve"):
        sys.exit(__doc__)
    sys.stdout.reconfigure(line_buffering=True)
    root, what = os.path.abspath(sys.argv[1]), sys.argv[2]
    {"prepare": prepare, "pair": pair, "serve": serve}[what](root)


if __name__ == "__main__":
    main()
