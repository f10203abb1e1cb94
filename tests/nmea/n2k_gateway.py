#!/usr/bin/env python3
"""An NMEA 2000 gateway of the tests' own: builds its 96-byte UDP datagrams with a CRC routine
written here from the rule (bitwise, no table), and prints them as hex or sends them.

  n2k_gateway.py hex SPEC...             one line of hex per datagram
  n2k_gateway.py send HOST PORT SPEC...  one datagram per SPEC to HOST:PORT, in order
  n2k_gateway.py files DIR LEAD SPEC...  one file per datagram in DIR (n2k_0, n2k_1, ...), each
                                         after the bytes of LEAD (hex, "" for none)

SPEC is DATAID,TYPE,VALUE,BLOCK[,FAULT]: VALUE a float when TYPE is f, else an unsigned integer
(0x... allowed); BLOCK the device's block with \\n for a line break; FAULT one of len85 (the
length field 85, CRC kept right), endtag, short30 (the first 30 bytes), long98 (two bytes more),
flipcrc (one CRC bit flipped).
"""
import socket
import struct
import sys

START_TAG = 0x45448083
END_TAG = 0x45448045


def crc16(data):
    """The remainder of the bytes divided by x^16 + x^12 + x^5 + 1, register from 0, no zero bytes
    appended (so not XMODEM: XMODEM of the bytes is this of the bytes and two zero bytes)."""
    reg = 0
    for byte in data:
        for bit in range(7, -1, -1):
            top = reg & 0x8000
            reg = ((reg << 1) | ((byte >> bit) & 1)) & 0xFFFF
            if top:
                reg ^= 0x1021
    return reg


assert crc16(b"abc") == 0x1EE4, "the rule's value for abc"
assert crc16(b"abc\0\0") == 0x9DD6, "XMODEM of abc"

TYPES = {"f": 28, "u": 30, "lat": 19}  # the unit's D_FLOAT, D_UNSIGNED32, D_POSITION_LAT


def datagram(spec):
    parts = spec.split(",", 3)
    data_id, kind, value = int(parts[0], 0), parts[1], parts[2]
    rest = parts[3]
    fault = ""
    for f in ("len85", "endtag", "short30", "long98", "flipcrc"):
        if rest.endswith("," + f):
            rest, fault = rest[: -len(f) - 1], f
    block = rest.replace("\\n", "\n").encode()[:64].ljust(64, b"\0")
    raw = struct.pack("<f", float(value)) if kind in ("f", "lat") else struct.pack("<I", int(value, 0))
    length = 85 if fault == "len85" else 86
    body = struct.pack("<HBBBBII", length, 1, 0, 0, TYPES[kind], 0x0100007F, 7) + raw
    body += struct.pack("<I", data_id) + block
    crc = crc16(body)
    if fault == "flipcrc":
        crc ^= 0x0010
    end = END_TAG + 1 if fault == "endtag" else END_TAG
    packet = struct.pack("<IH", START_TAG, crc) + body + struct.pack("<I", end)
    assert len(packet) == 96
    if fault == "short30":
        packet = packet[:30]
    if fault == "long98":
        packet += b"\0\0"
    return packet


def main(argv):
    if len(argv) >= 2 and argv[1] == "hex":
        for spec in argv[2:]:
            print(datagram(spec).hex())
        return 0
    if len(argv) >= 4 and argv[1] == "send":
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        for spec in argv[4:]:
            sock.sendto(datagram(spec), (argv[2], int(argv[3])))
        return 0
    if len(argv) >= 4 and argv[1] == "files":
        for i, spec in enumerate(argv[4:]):
            with open("%s/n2k_%d" % (argv[2], i), "wb") as f:
                f.write(bytes.fromhex(argv[3]) + datagram(spec))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
