// The segmented UDP transport seen from outside: unit A (this test's process) in a network
// namespace of its own on a bridge, tshark recording what crosses it, and a second namespace X
// sending segments made by python3-scapy. A's segments are read back from the capture; X's
// segments out of order are put together, and malformed ones deliver nothing. The case runs in
// a child program of its own, so that it makes the namespaces before any thread exists.
// Compiled alone: its names (A, X, A_IP) are those of other files of the folder.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "gsocket.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "net_bridge.h"
#include "net_case.h"
#include "t_sudp_in.h"
#include "t_sudp_out.h"

namespace {

using net_bridge::Bridge;
using net_bridge::Capture;
using Octets = std::vector<U8>;

enum { A = 0, X = 1, PORT = 45100, SINK = 45200, NOTHING = 45300 };
const std::string A_IP = net_bridge::Ip(A), X_IP = net_bridge::Ip(X);

// The bytes of the message the script sends too: i * 7 + 3.
Octets Message(U32 length)
{
  Octets b(length);
  for (U32 i = 0; i < length; ++i) b[i] = (U8)(i * 7 + 3);
  return b;
}

std::string Hex(const Octets& b)
{
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (U8 c : b) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

const char kSegments[] = R"PY(
import struct, sys
from scapy.all import IP, UDP, Raw, send, conf
conf.verb = 0
A, PORT = sys.argv[1], int(sys.argv[2])
def message(n): return bytes((i * 7 + 3) & 0xFF for i in range(n))
def segment(seq, part, parts, length, body):
    payload = body[part * 1024:(part + 1) * 1024]
    return struct.pack('<IIII', seq, part, parts, length) + payload + bytes(1024 - len(payload))
m = message(2500)
datagrams = [segment(5, p, 3, 2500, m) for p in (0, 2, 1)]            # out of order: put together
datagrams += [segment(6, 0, 0, 100, m)]                                # part count 0
datagrams += [segment(7, 0, 1, 2000, m)]                               # longer than its parts hold
datagrams += [segment(8, 0, 2**31, 100, m)]                            # a count no message may have
datagrams += [segment(9, p, 3, 2500, m) for p in (0, 1, 1)]            # a repeated part, one lost
datagrams += [segment(10, 0, 3, 2500, m)[:1000]]                       # truncated
datagrams += [segment(11, 0, 1, 100, message(100))]                    # the last: a whole message
for d in datagrams:
    send(IP(src=sys.argv[3], dst=A, ttl=1) / UDP(sport=40000, dport=PORT) / Raw(load=d))
print('sent', len(datagrams))
)PY";

void Register(U16 port)
{
  MSG_SUDP_IN_REGISTER m = {};
  m.GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
  m.doRegister = TRUE;
  m.port = port;
  m.mailBox = M_GMSG_TEST;
  m.isRaw = 1;
  m.isMultiPacket = 1;
  m.uiSourceType = 1;
  snprintf(m.mcastAddress, sizeof m.mcastAddress, "0");
  T_SUDP_IN_vHandleMail(&m.GenericMessage);
}

void Take(std::vector<Octets>* out)
{
  while (RTXCMSG* m = L_MBOX_Receive(M_GMSG_TEST)) {
    auto* r = (MSG_SUDP_IN_RECEIVE*)m;
    if (r->GenericMessage.Cmd == CMD_ID_SUDP_IN_RECEIVE) {
      out->emplace_back(r->cpMessageBody, r->cpMessageBody + r->u32MessageLength);
      H_MEMORY_vFree(r->cpMessageBody);
    }
    H_MEMORY_vDumpMail(m);
  }
}

int SegmentsCrossTheBridge()
{
  Bridge net(2);
  CHECK(net.Up());
  Capture capture(net);
  CHECK(capture.Started() && net.Enter(A));
  lsvc_test::InitServiceLayer();
  T_SUDP_IN_vInit();

  // X's segments, sent before A reads (they wait in A's socket).
  Register(PORT);
  const std::string dir = test_support::MakeTempDir("sudp");
  const std::string script = dir + "/segments.py";
  if (FILE* f = fopen(script.c_str(), "w")) {
    fputs(kSegments, f);
    fclose(f);
  }
  const std::string said =
      net.In(X, "/usr/bin/python3 " + script + " " + A_IP + " " + std::to_string(PORT) + " " + X_IP);
  fprintf(stderr, "%s", said.c_str());
  CHECK(said.find("sent 11") != std::string::npos);
  std::vector<Octets> got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((got.empty() || got.back().size() != 100) && std::chrono::steady_clock::now() < end) {
    T_SUDP_IN_vRound(100);
    Take(&got);
  }
  const Octets message = Message(2500);
  CHECK(got.size() == 2);
  CHECK(got[0] == message);
  CHECK(got[1] == Message(100));
  // A sends a message of 2,500 bytes as segments, and one of no bytes (the path is up: X's
  // segments crossed it).
  GSOCKET out = {-1, {}, 0, FALSE, FALSE};
  CHECK(GSOCKET_bCreateUdp(&out, HP_UDP_u32ParseAddress(A_IP.c_str()), 0, TRUE, 0, FALSE));
  const GSOCKET_ADDRESS sink = {HP_UDP_u32ParseAddress(X_IP.c_str()), SINK, 0, 0};
  CHECK(T_SUDP_OUT_s32SudpSend(message.data(), (U32)message.size(), 40, &out, &sink) == 0);
  const GSOCKET_ADDRESS nothing = {sink.u32Address, NOTHING, 0, 0};
  T_SUDP_OUT_s32SudpSend(message.data(), 0, 41, &out, &nothing);
  GSOCKET_bClose(&out);

  capture.Stop();
  test_support::RemoveTree(dir);
  capture.ReadTogether({{"ip.src == " + A_IP + " && udp.dstport == " + std::to_string(SINK) + " && !icmp",
                         {"udp.length", "data.data"}},
                        {"ip.src == " + A_IP + " && udp.dstport == " + std::to_string(NOTHING) + " && !icmp"}});

  // What A sent, as the capture shows it: three datagrams of 1,040 bytes, parts 0, 1, 2 of
  // three, length 2,500, the last with 452 bytes of the message and zero padding.
  const std::vector<std::string> frames = capture.Frames(
      "ip.src == " + A_IP + " && udp.dstport == " + std::to_string(SINK) + " && !icmp", {"udp.length", "data.data"});
  CHECK(frames.size() == 3);
  for (size_t part = 0; part < frames.size(); ++part) {
    const size_t bar = frames[part].find('|');
    CHECK(bar != std::string::npos && frames[part].substr(0, bar) == "1048");  // 8 bytes of UDP header
    std::string data;
    for (char c : frames[part].substr(bar + 1))
      if (c != ':') data += c;
    const U32 p = (U32)part;
    const Octets head = {40, 0, 0, 0, (U8)p, 0, 0, 0, 3, 0, 0, 0, 0xC4, 0x09, 0, 0};  // 2,500 = 0x9C4
    Octets payload(message.begin() + p * 1024, message.begin() + std::min<size_t>(message.size(), (p + 1) * 1024));
    payload.resize(1024, 0);
    CHECK(data == Hex(head) + Hex(payload));
  }
  CHECK(capture.Count("ip.src == " + A_IP + " && udp.dstport == " + std::to_string(NOTHING) + " && !icmp") == 0);
  return 0;
}

}  // namespace

TEST(SudpOutside, SegmentsAsTsharkSeesThemAndScapysSegmentsPutTogetherOrDropped)
{
  SKIP_WITHOUT_NAMESPACES();
  if (!net_bridge::Available()) GTEST_SKIP() << "tshark, nsenter or python3-scapy is missing (scripts/deps.sh)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(SegmentsCrossTheBridge()), testing::ExitedWithCode(0), "");
}
