// Test support: a Python fake anchor for the running unit's RFCOMM stand-in.
#pragma once

namespace fake_anchor {

// The fake anchor: listens on its channel's socket, challenges, writes every byte it receives
// to heard.txt, and once the unit has subscribed to the state, reports deployed left and home
// right with the id of that subscription; it answers the unit's link checks. Ends when the unit
// drops the link or after 240 s.
inline const char kScript[] = R"PY(
import os, re, socket, sys, time
os.chdir(sys.argv[1])
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[2])
s.listen(1)
s.settimeout(240)
link, _ = s.accept()
link.settimeout(1)
link.sendall(b'{"apiver":2,"id":12,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":0,"data":2790}}\n')
heard, reported, end = b'', False, time.time() + 240
while time.time() < end:
    try:
        got = link.recv(4096)
    except socket.timeout:
        continue
    if not got:
        break
    heard += got
    open('heard.tmp', 'wb').write(heard)
    os.replace('heard.tmp', 'heard.txt')  # a reader never sees it half written
    # the link checks answered, as a live anchor answers them
    for check in re.findall(rb'"id" : (\d+),\s*"type" : "varekMsgCmd",\s*"method" : "getVarekMode"', got):
        link.sendall(b'{"apiver":2,"id":' + check + b',"type":"varekMsgRsp","method":"getVarekMode",'
                     b'"result":"varekResultSuccess","output":{"mode":"varekModeStandard"}}\n')
    m = re.search(rb'"id" : (\d+),\s*"type" : "varekMsgCmd",\s*"method" : "notifyVarekState"', heard)
    if m and not reported and b'notifyDatabaseItem' in heard:
        reported = True
        link.sendall(b'{"apiver":2,"id":' + m.group(1) + b',"type":"varekMsgNotify","method":"notifyVarekState",'
                     b'"notify":{"leftState":"varekStateDeployed","rightState":"varekStateHome"}}\n')
)PY";

}  // namespace fake_anchor
