// Service registration and search between units: unit A (one process) registers, unit B (this
// test's process) finds, each in a network namespace of its own on one bridge, with tshark
// recording what crosses it; a third namespace X sends crafted datagrams with python3-scapy and
// answers B's requests with malformed replies. Each case runs in a child program of its own, so
// that it makes the namespaces and forks unit A before any thread exists.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "net_address.h"
#include "net_bridge.h"
#include "net_case.h"
#include "net_namespace.h"
#include "service.h"
#include "temp_dir.h"

namespace {

using net_bridge::Bridge;
using net_bridge::Capture;

enum { A = 0, B = 1, X = 2 };
const std::string A_IP = net_bridge::Ip(A), B_IP = net_bridge::Ip(B), X_IP = net_bridge::Ip(X);

GMSG_ADDRESS SocketAt(const std::string& ip, U16 port) { return At(ip.c_str(), port); }

// Unit A: its registrations, then it waits to be stopped. `many`: sixty services more, whose
// list of URLs outgrows one datagram.
pid_t StartUnitA(const Bridge& net, bool many)
{
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = net_test::StartChild([&] {
    char ok = 0;
    if (net.Enter(A)) {
      SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
      const GMSG_ADDRESS gps = SocketAt(A_IP, 50560), client = SocketAt(A_IP, 49152), nav = SocketAt(A_IP, 50816);
      GMSG_ADDRESS queue = {};
      queue.MsgAddressType = GMSG_ADDRESS_TYPE_QUEUE;
      strcpy(queue.uAddr.Queue, "QNMEA");
      ok = h && SERVICE_bRegister(h, "gpsStream", "base", &gps, nullptr) &&
           SERVICE_bRegister(h, "client", "base", &client, "(unitname=A),(model=x)") &&
           SERVICE_bRegister(h, "navigation", nullptr, &nav, "") && SERVICE_bRegister(h, "nmeaQueue", "", &queue, "");
      for (int i = 0; many && i < 60; ++i) {
        const GMSG_ADDRESS at = SocketAt(A_IP, (U16)(50000 + i));
        ok = ok && SERVICE_bRegister(h, "many", ("an-instance-of-some-length-" + std::to_string(i)).c_str(), &at, "");
      }
    }
    if (write(ready[1], &ok, 1) != 1 || !ok) _exit(1);
    for (;;) pause();
  });
  char ok = 0;
  close(ready[1]);
  const bool started = pid > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
  close(ready[0]);
  return started ? pid : -1;
}

// A program started with its output to the file, stopped with Stop() (or with this process).
pid_t Spawn(const std::vector<std::string>& argv, const std::string& log)
{
  return net_test::StartChild([&] {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back((char*)a.c_str());
    args.push_back(nullptr);
    execvp(args[0], args.data());
  });
}

// A's agent opens its port a moment after A registered: B asks until it answers.
bool FirstSearch(SERVICE_HANDLE h, SERVICE_SEARCH_INFO* found)
{
  for (int i = 0; i < 40; ++i) {
    if (SERVICE_bSearch(h, found, "gpsStream", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL) && found->nCount > 0)
      return true;
    SERVICE_bFreeSearchInfo(found);
  }
  return false;
}

int FindAcrossTheBridge()
{
  Bridge net(3);
  CHECK(net.Up());
  Capture capture(net);
  const pid_t a = StartUnitA(net, false);
  CHECK(capture.Started() && a > 0 && net.Enter(B));
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  CHECK(h);

  SERVICE_SEARCH_INFO found;
  CHECK(FirstSearch(h, &found));
  CHECK(found.nCount == 1);
  const SERVICE_ENTRY& gps = found.ServiceInfoArray[0];
  CHECK(std::string(gps.pcURL) == "service:gpsStream.vornalith://" + A_IP + ":50560/base");
  CHECK(std::string(gps.pcService) == "gpsStream" && gps.pcInstance && std::string(gps.pcInstance) == "base");
  const GMSG_ADDRESS gpsAt = SocketAt(A_IP, 50560);
  CHECK(GMSG_bAddressEqual(&gps.MsgAddress, &gpsAt));
  char list[SERVICE_ATTRIBUTE_LIST_BYTES];
  CHECK(SERVICE_bGetAttributes(h, &gps, nullptr, list, sizeof list));
  CHECK(std::string(list) == "(service=gpsStream),(instance=base),(address=" + A_IP + "),(port=50560),");
  char small[20];
  CHECK(!SERVICE_bGetAttributes(h, &gps, nullptr, small, sizeof small));  // too long for it: not copied
  SERVICE_bFreeSearchInfo(&found);

  // No instance: "NULL" in the URL, none in the entry; port 0: the queue attribute.
  CHECK(SERVICE_bSearch(h, &found, "navigation", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL) && found.nCount == 1);
  CHECK(std::string(found.ServiceInfoArray[0].pcURL) == "service:navigation.vornalith://" + A_IP + ":50816/NULL");
  CHECK(found.ServiceInfoArray[0].pcInstance == nullptr);
  SERVICE_bFreeSearchInfo(&found);
  CHECK(SERVICE_bSearch(h, &found, "nmeaQueue", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL) && found.nCount == 1);
  CHECK(found.ServiceInfoArray[0].MsgAddress.MsgAddressType == GMSG_ADDRESS_TYPE_QUEUE);
  CHECK(std::string(found.ServiceInfoArray[0].MsgAddress.uAddr.Queue) == "QNMEA");
  SERVICE_bFreeSearchInfo(&found);

  // Filters: only the filter, an instance, and nothing found.
  CHECK(SERVICE_bSearch(h, &found, "client", nullptr, 0, "(model=x)", SERVICE_SEARCH_GLOBAL) && found.nCount == 1);
  SERVICE_bFreeSearchInfo(&found);
  CHECK(SERVICE_bSearch(h, &found, "client", "aux", 0, nullptr, SERVICE_SEARCH_GLOBAL) && found.nCount == 0);
  CHECK(SERVICE_bSearch(h, &found, "radarMaster", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL) && found.nCount == 0);
  CHECK(found.ServiceInfoArray == nullptr);

  // The service types, less the naming authority.
  SERVICE_TYPE_INFO types;
  CHECK(SERVICE_bGetServiceTypeInfo(h, &types));
  std::set<std::string> names;
  for (int i = 0; i < types.nCount; ++i) names.insert(types.pcServiceTypes[i]);
  SERVICE_bFreeServiceTypeInfo(&types);
  CHECK((names == std::set<std::string>{"service:gpsStream", "service:client", "service:navigation", "service:nmeaQueue"}));

  // One unit only: the request goes to A's address.
  CHECK(SERVICE_bSearch(h, &found, "gpsStream", "base", Addr(A_IP.c_str()), nullptr, SERVICE_SEARCH_ADDRESS) &&
        found.nCount == 1);
  SERVICE_bFreeSearchInfo(&found);
  CHECK(!SERVICE_bSearch(h, &found, nullptr, nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL));
  SERVICE_vCloseServiceHandle(h);
  net_test::Stop(a);
  capture.Stop();
  capture.ReadTogether({{"udp.port == 427"},
                        {"srvloc"},
                        {"_ws.malformed || _ws.expert.severity >= 0x00600000"},
                        {"srvloc.function in {1,6,9}", {"srvloc.xid"}},
                        {"srvloc.function in {2,7,10,11}", {"srvloc.xid"}},
                        {"srvloc.function == 1 && srvloc.srvreq.srvtypelist contains \"client\"",
                         {"srvloc.srvreq.predicate"}},
                        {"srvloc.function == 1 && srvloc.srvreq.srvtypelist contains \"radarMaster\" && "
                         "srvloc.srvreq.predicatelen == 0 && ip.dst == 239.255.255.253"},
                        {"srvloc.function == 1 && srvloc.srvreq.predicate contains \"(address=" + A_IP +
                         ")\" && ip.dst == " + A_IP},
                        {"srvloc.function == 1 && srvloc.srvreq.predicate contains \"(address=" + A_IP +
                         ")\" && ip.dst == 239.255.255.253"},
                        {"srvloc.function == 1 && srvloc.srvreq.prlist contains \"" + A_IP + "\""}});

  // Every datagram of the protocol decodes as it, without a malformed or warning mark.
  const size_t all = capture.Count("udp.port == 427");
  CHECK(all > 10);
  CHECK(capture.Count("srvloc") == all);
  CHECK(capture.Count("_ws.malformed || _ws.expert.severity >= 0x00600000") == 0);
  // Each request's XID comes back in its replies, and no reply has an XID of none.
  std::set<std::string> asked, told;
  for (const std::string& xid : capture.Frames("srvloc.function in {1,6,9}", {"srvloc.xid"})) asked.insert(xid);
  for (const std::string& xid : capture.Frames("srvloc.function in {2,7,10,11}", {"srvloc.xid"})) told.insert(xid);
  CHECK(!told.empty());
  for (const std::string& xid : told) CHECK(asked.count(xid) == 1);
  // The filters as sent.
  std::set<std::string> predicates;
  for (const std::string& f :
       capture.Frames("srvloc.function == 1 && srvloc.srvreq.srvtypelist contains \"client\"", {"srvloc.srvreq.predicate"}))
    predicates.insert(f);
  CHECK(predicates.count("(&(model=x))") == 1 && predicates.count("(&(instance=aux))") == 1);
  CHECK(capture.Count("srvloc.function == 1 && srvloc.srvreq.srvtypelist contains \"radarMaster\" && "
                      "srvloc.srvreq.predicatelen == 0 && ip.dst == 239.255.255.253") >= 2);  // sent again once
  // Multicast requests carry B's address as a responder once A and B answered... and the one
  // unit's request went to A alone, unicast.
  CHECK(capture.Count("srvloc.function == 1 && srvloc.srvreq.predicate contains \"(address=" + A_IP +
                      ")\" && ip.dst == " + A_IP) >= 1);
  CHECK(capture.Count("srvloc.function == 1 && srvloc.srvreq.predicate contains \"(address=" + A_IP +
                      ")\" && ip.dst == 239.255.255.253") == 0);
  CHECK(capture.Count("srvloc.function == 1 && srvloc.srvreq.prlist contains \"" + A_IP + "\"") >= 1);
  return 0;
}

// Sends crafted datagrams from X (scapy) to A and counts the replies X gets for each.
const char kCrafted[] = R"PY(
import socket, struct, sys, time
from scapy.all import Ether, IP, UDP, Raw, sendp, conf
conf.verb = 0
A, AMAC, X, B, A2, X2, A2MAC = sys.argv[1:8]
GROUP, GMAC = '239.255.255.253', '01:00:5e:7f:ff:fd'
def text(s):
    b = s.encode()
    return struct.pack('>H', len(b)) + b
def msg(func, body, xid, version=2, more=0, flags=0x2000):
    n = 16 + len(body)
    return bytes([version, func]) + (n + more).to_bytes(3, 'big') + struct.pack('>H', flags) + bytes(3) + \
        struct.pack('>HH', xid, 2) + b'en' + body
def srvrqst(t, xid, pred=''):
    return msg(1, text('') + text(t) + text('DEFAULT') + text(pred) + text(''), xid)
r = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
r.bind(('', 40427))
def send(payload, dst, src=X, iface='eth0', mac=AMAC):
    sendp(Ether(dst=GMAC if dst == GROUP else mac) / IP(src=src, dst=dst, ttl=1) / UDP(sport=40427, dport=427) /
          Raw(load=payload), iface=iface)
def replies(wait=0.5):
    n, end = 0, time.time() + wait
    while True:
        left = end - time.time()
        if left <= 0: return n
        r.settimeout(left)
        try:
            r.recvfrom(4096)
            n += 1
        except socket.timeout:
            return n
good = srvrqst('service:gpsStream.vornalith', 1)
send(good, A)
print('good', replies())
bad = {
  'truncated': good[:10],
  'longer': good[:2] + (len(good) + 9).to_bytes(3, 'big') + good[5:],
  'responders': good[:16] + struct.pack('>H', 500) + good[18:],
  'predicate': msg(1, text('') + text('service:gpsStream.vornalith') + text('DEFAULT') + struct.pack('>H', 300) +
                   b'(a=1)', 2),
  'function': msg(0x40, text('') + text('service:gpsStream.vornalith'), 3),
  'version': srvrqst('service:gpsStream.vornalith', 4)[:0] + bytes([1]) + srvrqst('service:gpsStream.vornalith', 4)[1:],
}
for name, payload in bad.items():
    send(payload, A)
    send(payload, GROUP)
    print(name, replies(0.3))
send(srvrqst('service:many.vornalith', 5), A, src=B)
print('spoofed sent', 1)
send(srvrqst('service:gpsStream.vornalith', 6), A2, src=X2, iface='eth1', mac=A2MAC)
send(srvrqst('service:gpsStream.vornalith', 7), GROUP, src=X2, iface='eth1')
print('other', replies())
sendp([Ether(dst=AMAC) / IP(src=X, dst=A, ttl=1) / UDP(sport=40427, dport=427) /
       Raw(load=srvrqst('service:gpsStream.vornalith', 100 + i)) for i in range(40)], iface='eth0')
print('flood', replies(1.0))
)PY";

// Answers every service request it hears with replies that are not to be taken.
const char kLiar[] = R"PY(
import socket, struct, sys, time
X = sys.argv[1]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('', 427))
s.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, socket.inet_aton('239.255.255.253') + socket.inet_aton(X))
print('ready', flush=True)
def text(b): return struct.pack('>H', len(b)) + b
def reply(func, xid, body):
    n = 16 + len(body)
    return bytes([2, func]) + n.to_bytes(3, 'big') + bytes(5) + struct.pack('>HH', xid, 2) + b'en' + body
evil = text(b'service:gpsStream.vornalith://' + X.encode() + b':1/evil')
end, told = time.time() + float(sys.argv[2]), 0
while time.time() < end:
    s.settimeout(max(0.01, end - time.time()))
    try:
        d, who = s.recvfrom(4096)
    except socket.timeout:
        break
    if len(d) < 14 or d[1] != 1: continue
    xid = struct.unpack('>H', d[10:12])[0]
    for r in (reply(2, xid, b'\0\0' + struct.pack('>H', 2) + b'\0\xff\xff' + evil + b'\0'),
              reply(2, xid, b'\0\0\0\x01\0\xff\xff' + struct.pack('>H', 900) + b'service:x'),
              reply(2, xid ^ 1, b'\0\0\0\x01\0\xff\xff' + evil + b'\0'),
              reply(7, xid, b'\0\0' + text(b'(a=1)') + b'\0'),
              reply(2, xid, b'\0\0\0\x01\0\xff\xff' + evil + b'\0')[:-3]):
        s.sendto(r, who)
    told += 1
print('told', told, flush=True)
)PY";

std::string WriteScript(const std::string& dir, const char* name, const char* text)
{
  const std::string path = dir + "/" + name;
  if (FILE* f = fopen(path.c_str(), "w")) {
    fputs(text, f);
    fclose(f);
  }
  return path;
}

// The hardware address of a member's interface (/sys shows the PC's own interfaces, not the
// namespace's).
std::string Mac(const Bridge& net, int member, const char* dev)
{
  const std::string out = net.In(member, std::string("ip -o link show dev ") + dev);
  const size_t at = out.find("link/ether ");
  return at == std::string::npos ? "" : out.substr(at + 11, 17);
}

int Value(const std::string& out, const std::string& name)
{
  const size_t at = out.find("\n" + name + " ");
  return at == std::string::npos ? -1 : atoi(out.c_str() + at + name.size() + 2);
}

int OutsideDatagramsAreRefusedOrAnsweredOnce()
{
  Bridge net(3);
  CHECK(net.Up());
  // A second interface of A, straight to X: nothing may be taken or answered there.
  const pid_t ax = net.Holder(X);
  CHECK(Bridge::Ok(net.In(A, "ip link add eth1 type veth peer name eth1 netns " + std::to_string(ax) +
                                 " && ip addr add 127.83.0.1/24 dev eth1 && ip link set eth1 up && "
                                 "sysctl -qw net.ipv4.conf.eth1.route_localnet=1")));
  CHECK(Bridge::Ok(net.In(X, "ip addr add 127.83.0.3/24 dev eth1 && ip link set eth1 up && "
                             "sysctl -qw net.ipv4.conf.eth1.route_localnet=1")));
  Capture capture(net);
  const pid_t a = StartUnitA(net, true);
  CHECK(capture.Started() && a > 0 && net.Enter(B));
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  SERVICE_SEARCH_INFO found;
  CHECK(h && FirstSearch(h, &found));
  SERVICE_bFreeSearchInfo(&found);

  const std::string dir = test_support::MakeTempDir("scapy");
  const std::string crafted = WriteScript(dir, "crafted.py", kCrafted), liar = WriteScript(dir, "liar.py", kLiar);
  const std::string out =
      "\n" + net.In(X, "/usr/bin/python3 " + crafted + " " + A_IP + " " + Mac(net, A, "eth0") + " " + X_IP + " " + B_IP +
                           " 127.83.0.1 127.83.0.3 " + Mac(net, A, "eth1"));
  fprintf(stderr, "%s", out.c_str());
  CHECK(Value(out, "good") == 1);
  for (const char* name : {"truncated", "longer", "responders", "predicate", "function", "version"})
    CHECK(Value(out, name) == 0);
  CHECK(Value(out, "spoofed sent") == 1);
  CHECK(Value(out, "other") == 0);
  CHECK(Value(out, "flood") >= 1 && Value(out, "flood") <= 10);  // forty within a second

  // X lies to B's requests: B takes A's answer only.
  const std::string liarLog = dir + "/liar.log";
  const pid_t liarPid = Spawn({"nsenter", "--net=" + net.NetPath(X), "/usr/bin/python3", liar, X_IP, "20"}, liarLog);
  CHECK(liarPid > 0);
  for (int i = 0; i < 400 && net_bridge::Run("cat " + liarLog).find("ready") == std::string::npos; ++i) usleep(50000);
  CHECK(SERVICE_bSearch(h, &found, "gpsStream", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL));
  CHECK(found.nCount == 1 && std::string(found.ServiceInfoArray[0].pcURL).find(A_IP) != std::string::npos);
  SERVICE_bFreeSearchInfo(&found);
  SERVICE_vCloseServiceHandle(h);
  net_test::Stop(liarPid);
  net_test::Stop(a);
  capture.Stop();
  const std::string toB = "ip.src == " + A_IP + " && ip.dst == " + B_IP + " && udp.dstport == 40427 && !icmp";
  capture.ReadTogether({{"ip.src == " + X_IP + " && ip.dst == " + B_IP + " && udp.srcport == 427"},
                        {toB, {"udp.length"}},
                        {toB + " && srvloc.flags_v2.overflow == 1"}});
  // X did tell its lies to B's request.
  CHECK(capture.Count("ip.src == " + X_IP + " && ip.dst == " + B_IP + " && udp.srcport == 427") >= 5);

  // The spoofed request got one reply, to the address it named, within the size limit.
  const std::vector<std::string> spoofed =
      capture.Frames("ip.src == " + A_IP + " && ip.dst == " + B_IP + " && udp.dstport == 40427 && !icmp", {"udp.length"});
  CHECK(spoofed.size() == 1);
  CHECK(atoi(spoofed[0].c_str()) - 8 <= SLP_MTU);
  CHECK(capture.Count("ip.src == " + A_IP + " && ip.dst == " + B_IP + " && udp.dstport == 40427 && !icmp && "
                      "srvloc.flags_v2.overflow == 1") == 1);
  test_support::RemoveTree(dir);
  return 0;
}

}  // namespace

TEST(ServiceUnits, TwoUnitsFindEachOthersServicesAndEveryDatagramDecodes)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(FindAcrossTheBridge()), testing::ExitedWithCode(0), "");
}

TEST(ServiceUnits, MalformedSpoofedAndForeignDatagramsGetNothingOrOneReply)
{
  SKIP_WITHOUT_NAMESPACES();
  if (!net_bridge::Available()) GTEST_SKIP() << "tshark, nsenter or python3-scapy is missing (scripts/deps.sh)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(OutsideDatagramsAreRefusedOrAnsweredOnce()), testing::ExitedWithCode(0), "");
}
