// The accessory update server: update files identified by their first 512 bytes, client URLs,
// the gateway's transfer on a loopback listener with a fake gateway (packet sizes, a packet
// sent again, a file cut short, the query for an older file, a delivery given up), the
// autopilot's exchange on a socket pair with a fake autopilot, and the Bluetooth anchor road
// through fake Bluetooth calls.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "card_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "source_path.h"
#include "t_eth_updater.h"
#include "test_wait.h"
#include "u_anchor_items.h"
#include "u_corvio.h"
#include "u_varek_control_profile.h"
#include "u_wstring.h"

using namespace card_test;

namespace eth_update_test {

typedef std::vector<unsigned char> Bytes;

void PutLe32(Bytes& b, size_t at, U32 v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
}

// An accessory update file: "XYZZY" and the magic number at magicAt, the version marker and
// the version at markerAt (none when 0), the rest a pattern.
Bytes UpdateFile(size_t bytes, U32 magic, size_t magicAt, U32 version, size_t markerAt = 40)
{
  Bytes b(bytes);
  for (size_t i = 0; i < bytes; i++) b[i] = (unsigned char)(i * 7 + 3);
  if (magicAt + 9 <= bytes) {
    memcpy(&b[magicAt], "XYZZY", 5);
    PutLe32(b, magicAt + 5, magic);
  }
  if (markerAt && markerAt + 12 <= bytes) {
    memcpy(&b[markerAt], "@V@e@r@\0", 8);
    PutLe32(b, markerAt + 8, version);
  }
  return b;
}

void SetBool(const char (&k)[5], BOOLEAN v)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
void SetU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

// The autopilot mail posted since the last call, "command flags item" each.
std::vector<std::string> CorvioMail()
{
  std::vector<std::string> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
    const CORVIO_DATA_MSG* c = (const CORVIO_DATA_MSG*)m;
    if (c->msg.Cmd == CMD_ID_CORVIO)
      out.push_back(std::to_string(c->eCorvioCmd) + " " + std::to_string(c->u32flags) + " " + std::to_string(c->u32ItemIndex));
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

std::string Shown()
{
  char text[700];
  T_ETH_UPDATER_vShownText(text, sizeof text);
  return text;
}

// ---- service location and the listener

std::vector<std::string> g_regs, g_deregs;
const T_ETH_UPDATER_SLP_CALLS kSlp = {
    [](const char* url) {
      g_regs.push_back(url);
      return SLP_OK;
    },
    [](const char* url) {
      g_deregs.push_back(url);
      return SLP_OK;
    },
    nullptr};

int g_listener = -1;
U16 g_port = 0;
int TakeListener()
{
  const int fd = g_listener;
  g_listener = -1;
  return fd;
}

void OpenListener()
{
  if (g_listener >= 0) close(g_listener);
  g_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(g_listener, (sockaddr*)&a, sizeof a), 0);
  ASSERT_EQ(listen(g_listener, 8), 0);
  socklen_t n = sizeof a;
  getsockname(g_listener, (sockaddr*)&a, &n);
  g_port = ntohs(a.sin_port);
}

// The longest any fake peer waits for the unit: far beyond what a loaded machine takes, and
// then the case fails naming the wait instead of hanging.
constexpr int kPeerWaitSec = 30;

void BoundWaits(int fd)
{
  const timeval tv = {kPeerWaitSec, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);  // also bounds a blocking connect
}

// FALSE when the connection closed, broke or stayed silent; *pSilent tells the last apart.
bool ReadAll(int fd, unsigned char* p, size_t n, bool* pSilent = nullptr)
{
  if (pSilent) *pSilent = false;
  while (n > 0) {
    const ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      if (pSilent) *pSilent = k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
      return false;
    }
    p += k, n -= (size_t)k;
  }
  return true;
}

// Whether a descriptor of this process still refers to the socket of inode `ino`.
bool SocketStillOpen(ino_t ino)
{
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat st;
    if (stat(e.path().c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == ino) return true;
  }
  return false;
}

// One connection of a gateway: what it saw, with the packet size it asks for and the packet it
// refuses once (-1 none).
struct GatewayVisit {
  U32 packet = 1024;
  int refuse = -1;
  std::vector<std::string> requests;  // word and argument (decimal) of each request
  std::vector<size_t> packets;
  Bytes file;
  bool dropped = false;
  bool served = false;  // answered "RSTA"
  std::string stalled;  // what it waited for in vain, kPeerWaitSec ("" none)
  std::function<void(size_t)> onPacket;  // called with the count of packets taken, before the answer
};

// The gateway's socket while a visit uses it, for the test to wake a visit that waits too long.
std::mutex g_visitLock;
int g_visitFd = -1;

void EndVisit(int fd)
{
  {
    std::lock_guard<std::mutex> g(g_visitLock);
    g_visitFd = -1;
  }
  close(fd);
}

void Visit(GatewayVisit& v)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  BoundWaits(fd);
  {
    std::lock_guard<std::mutex> g(g_visitLock);
    g_visitFd = fd;
  }
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(g_port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (sockaddr*)&a, sizeof a) != 0) {
    if (errno == EINPROGRESS || errno == EAGAIN) v.stalled = "the connection to be taken";
    EndVisit(fd);
    v.dropped = true;
    return;
  }
  U32 size = 0;
  int index = 0;
  for (;;) {
    unsigned char m[8];
    bool silent = false;
    if (!ReadAll(fd, m, 8, &silent)) {
      if (silent) v.stalled = "a request after " + (v.requests.empty() ? std::string("connecting") : v.requests.back());
      v.dropped = true;
      break;
    }
    const std::string word((const char*)m, 4);
    const U32 arg = (U32)m[4] | (U32)m[5] << 8 | (U32)m[6] << 16 | (U32)m[7] << 24;
    v.requests.push_back(word + (word == "WSWU" ? std::string((const char*)m + 4, 4) : std::to_string(arg)));
    unsigned char answer[4] = {'A', 'C', 'K', ' '};
    if (word == "RPKS") {
      for (int i = 0; i < 4; i++) answer[i] = (unsigned char)(v.packet >> (8 * i));
    } else if (word == "WSWS") {
      size = arg;
    } else if (word == "RSTA") {
      memcpy(answer, "DONE", 4);
    }
    send(fd, answer, 4, MSG_NOSIGNAL);
    if (word == "RSTA") {
      v.served = true;
      break;
    }
    if (word != "WSWD") continue;
    while (v.file.size() < size) {
      Bytes p(std::min<size_t>(v.packet, size - v.file.size()));
      bool quiet = false;
      if (!ReadAll(fd, p.data(), p.size(), &quiet)) {
        if (quiet) v.stalled = "packet " + std::to_string(v.packets.size() + 1);
        v.dropped = true;
        EndVisit(fd);
        return;
      }
      v.packets.push_back(p.size());
      if (v.onPacket) v.onPacket(v.packets.size());
      const bool refuse = index++ == v.refuse;
      if (!refuse) v.file.insert(v.file.end(), p.begin(), p.end());
      send(fd, refuse ? "NAK " : "ACK ", 4, MSG_NOSIGNAL);
    }
  }
  EndVisit(fd);
}

// A gateway's visits, one after the other until one is served, on a thread of their own while
// `serve` makes the unit serve. A visit after the served one would knock at a listener the
// unit has closed; that it closed it is checked instead. A visit still waiting kPeerWaitSec
// after the unit is done is woken and fails the case, as does one the unit left silent.
void RunGateway(std::vector<GatewayVisit>* pVisits, const std::function<void()>& serve)
{
  OpenListener();
  struct stat st = {};
  ASSERT_EQ(fstat(g_listener, &st), 0);
  std::mutex m;
  std::condition_variable cv;
  bool over = false;
  size_t at = 0;
  std::thread t([&] {
    if (pVisits)
      for (GatewayVisit& v : *pVisits) {
        Visit(v);
        if (v.served) break;
        std::lock_guard<std::mutex> g(m);
        at++;
      }
    std::lock_guard<std::mutex> g(m);
    over = true;
    cv.notify_all();
  });
  serve();
  {
    std::unique_lock<std::mutex> g(m);
    if (!cv.wait_for(g, std::chrono::seconds(kPeerWaitSec), [&] { return over; })) {
      ADD_FAILURE() << "visit " << at << " of the gateway still waited " << kPeerWaitSec
                    << " s after the unit had ended its serving";
      std::lock_guard<std::mutex> v(g_visitLock);
      if (g_visitFd >= 0) shutdown(g_visitFd, SHUT_RDWR);
    }
  }
  t.join();
  for (size_t i = 0; pVisits && i < pVisits->size(); i++) {
    EXPECT_EQ((*pVisits)[i].stalled, "") << "visit " << i << " waited in vain for this";
  }
  if (g_listener < 0) {
    EXPECT_FALSE(SocketStillOpen(st.st_ino)) << "the unit keeps the listener it took";
  }
}

// ---- the autopilot link as task 58 reads it, and the autopilot service's port

// The motor linked on the network (its address, network order; 0 none) and its versions.
U32 g_linkedMotor = 0;
U16 g_controllerVersion = 0;
U_CORVIO_CALLS MakeLink()
{
  U_CORVIO_CALLS c = {};
  c.pfValue = [](U32 e) -> U32 {
    return e == U_CORVIO_LINKED_ADDRESS ? g_linkedMotor : e == U_CORVIO_VERSION ? g_controllerVersion : 0;
  };
  return c;
}
const U_CORVIO_CALLS kLink = MakeLink();
U32 Address(const char* dotted) { return inet_addr(dotted); }

// Each fetch the unit asks for opens the service's port anew: a loopback one here.
U16 g_pilotPort = 0;
int OpenPilotListener()
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, 2) != 0) {
    close(fd);
    return -1;
  }
  socklen_t n = sizeof a;
  getsockname(fd, (sockaddr*)&a, &n);
  g_pilotPort = ntohs(a.sin_port);
  return fd;
}

// A peer's connection to the service's port from a loopback address of its own; -1 (errno
// kept) when refused.
int ConnectFrom(const char* source)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  BoundWaits(fd);
  sockaddr_in s = {};
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = inet_addr(source);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(g_pilotPort);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, (sockaddr*)&s, sizeof s) != 0 || connect(fd, (sockaddr*)&to, sizeof to) != 0) {
    const int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

// ---- Bluetooth

struct FakeBt {
  bool updatable = true, deployed = false;
  U32 started = 0;
} g_bt;
const T_ETH_UPDATER_BT_CALLS kBt = {
    []() -> BOOLEAN { return g_bt.updatable ? TRUE : FALSE; },
    []() -> BOOLEAN { return g_bt.deployed ? TRUE : FALSE; },
    [](U32 size) { g_bt.started = size; },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

class EthUpdater : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    std::filesystem::remove_all(Real("/usr/korvel/download"));
    std::filesystem::create_directories(Real("/usr/korvel/download"));
    T_ETH_UPDATER_vResetForTest();
    T_ETH_UPDATER_vSetSlpForTest(&kSlp);
    T_ETH_UPDATER_vSetListenForTest(TakeListener);
    T_ETH_UPDATER_vSetWaitsForTest(kPeerWaitSec * 1000, 1);  // only a failure waits that long
    T_ETH_UPDATER_vSetBluetoothCalls(&kBt);
    T_ETH_UPDATER_vSetCorvioListenForTest(OpenPilotListener);
    g_linkedMotor = Address("127.0.0.1"), g_controllerVersion = 0, g_pilotPort = 0;
    U_CORVIO_vInstallCalls(&kLink);
    g_regs.clear(), g_deregs.clear();
    g_bt = FakeBt{};
    SetU32("CBMI", 0), SetU32("CCST", 0), SetU32("STAS", 0);
    SetBool("IBTT", FALSE), SetBool("YBTT", FALSE), SetBool("IPUF", FALSE), SetBool("DLUA", FALSE);
    SetU32("SATL", 1);
  }
  void TearDown() override
  {
    T_ETH_UPDATER_vResetForTest();
    T_ETH_UPDATER_vSetSlpForTest(nullptr);
    T_ETH_UPDATER_vSetListenForTest(nullptr);
    T_ETH_UPDATER_vSetWaitsForTest(0, 0);
    T_ETH_UPDATER_vSetBluetoothCalls(nullptr);
    T_ETH_UPDATER_vSetCorvioListenForTest(nullptr);
    T_ETH_UPDATER_vSetCorvioLimitForTest(0);
    U_CORVIO_vInstallCalls(nullptr);
    SetU32("SLNG", 0);
    U_WSTRING_vUpdateCurrentLanguage();
    if (g_listener >= 0) close(g_listener);
    g_listener = -1;
  }
  // A gateway reporting `version` is found; the visits run while the unit serves.
  void GatewayFound(U32 version, std::vector<GatewayVisit>* pVisits = nullptr)
  {
    const std::string url = "service:ethacc.vornalith:" + std::to_string(version) + ":00000000";
    RunGateway(pVisits, [&] { T_ETH_UPDATER_bLookForClientsCallback(nullptr, url.c_str(), 0, SLP_OK, nullptr); });
  }
};

TEST(EthUpdateFiles, KindAndVersionFromTheFirst512Bytes)
{
  struct Case {
    const char* what;
    Bytes head;
    ETH_UPDATE_TYPE row;
    BOOLEAN kind;
    U32 version;
  } cases[] = {
      {"magic at 300", UpdateFile(1024, 110, 300, 1200), NMEA2K, TRUE, 1200},
      {"magic at 600", UpdateFile(1024, 110, 600, 1200), NMEA2K, FALSE, 1200},
      {"another row's magic", UpdateFile(1024, 337, 300, 1200), NMEA2K, FALSE, 1200},
      {"no marker", UpdateFile(1024, 110, 300, 0, 0), NMEA2K, TRUE, 9999},
      {"12 bytes", Bytes(12, '@'), NMEA2K, FALSE, 9999},
      {"marker beyond 512", UpdateFile(1024, 337, 0, 1500, 700), MSS, TRUE, 9999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(T_ETH_UPDATER_bFileOfRow(c.row, c.head.data(), c.head.size()), c.kind) << c.what;
    EXPECT_EQ(T_ETH_UPDATER_u32FileVersion(c.row, c.head.data(), c.head.size()), c.version) << c.what;
  }
  // The generation-3 package: "Corvio" first, the controller's magic, its version at 132.
  Bytes pkg = UpdateFile(600, 452, 200, 1111);
  memcpy(pkg.data(), "Corvio", 6);
  PutLe32(pkg, 132, 1300);
  EXPECT_TRUE(T_ETH_UPDATER_bFileOfRow(KX3R, pkg.data(), pkg.size()));
  EXPECT_TRUE(T_ETH_UPDATER_bFileOfRow(KX3C, pkg.data(), pkg.size()));
  EXPECT_EQ(T_ETH_UPDATER_u32FileVersion(KX3R, pkg.data(), pkg.size()), 1300u);
  EXPECT_EQ(T_ETH_UPDATER_u32FileVersion(KX3C, pkg.data(), pkg.size()), 1111u);
  pkg[0] = 'X';
  EXPECT_FALSE(T_ETH_UPDATER_bFileOfRow(KX3R, pkg.data(), pkg.size()));
}

TEST(EthUpdateFiles, CrcUrlsAndMessages)
{
  EXPECT_EQ(T_ETH_UPDATER_u16Crc((const U8*)"123456789", 9, 0), 0xBEEF);
  struct Url {
    const char* url;
    BOOLEAN ok;
    U32 version;
  } urls[] = {{"service:ethacc.vornalith:1100:abcd://10.0.0.2", TRUE, 1100},
              {"service:ethacc.vornalith:11:abcd://10.0.0.2", FALSE, 0},
              {"service:ethacc.vornalith", FALSE, 0},
              {"service:ethacc.vornalith:1100", FALSE, 0},
              {"service:mssacc.vornalith:1100:x", FALSE, 0}};
  for (const Url& u : urls) {
    U32 v = 0;
    EXPECT_EQ(T_ETH_UPDATER_bClientUrlVersion(u.url, "service:ethacc.vornalith", &v), u.ok) << u.url;
    if (u.ok) {
      EXPECT_EQ(v, u.version) << u.url;
    }
  }
  char url[256];
  T_ETH_UPDATER_vServiceUrl("ethhost", 1200, 2500, 0x1A2B, "10.1.2.3", url, sizeof url);
  EXPECT_STREQ(url, "service:ethhost.vornalith:1200:00002500:00001a2b:4d425ce7://10.1.2.3,50001");
  const CORVIO_UPDMSG m = {0, UPDMSG_SEND_SW, 'C', 0x1234, 0xA0B0C0D0};
  U8 b[CORVIO_UPDMSG_BYTES];
  T_ETH_UPDATER_vPackMsg(&m, b);
  const U8 want[] = {'K', 'X', 's', 'w', 'J', 'C', 0x34, 0x12, 0xD0, 0xC0, 0xB0, 0xA0};
  EXPECT_EQ(memcmp(b, want, sizeof want), 0);
  CORVIO_UPDMSG back = {};
  T_ETH_UPDATER_vUnpackMsg(b, &back);
  EXPECT_EQ(back.u8MsgId, 'J');
  EXPECT_EQ(back.u16Version, 0x1234);
  EXPECT_EQ(back.u32Length, 0xA0B0C0D0u);
}

// A newer file for a gateway at 1100: advertised with its own version and CRC, served in
// packets of the size asked for, then "Update Successful!" and the URL taken back.
TEST_F(EthUpdater, ANewerFileGoesToTheGatewayInPacketsAndTheUrlIsWithdrawn)
{
  const Bytes file = UpdateFile(2500, 110, 300, 1200);
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", file);
  EXPECT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(0), 1);
  EXPECT_EQ(T_ETH_UPDATER_u32FileVersionOfRow(NMEA2K), 1200u);
  std::vector<GatewayVisit> visits(1);
  GatewayFound(1100, &visits);
  const GatewayVisit& v = visits[0];
  EXPECT_FALSE(v.dropped);
  EXPECT_EQ(v.requests, (std::vector<std::string>{"WSWU1200", "RPKS0", "WSWS2500", "WSWS2500", "WTIM" + std::to_string(0x4D113F80u),
                                                  "WSWD0", "RSTA0"}));
  EXPECT_EQ(v.packets, (std::vector<size_t>{1024, 1024, 452}));
  EXPECT_TRUE(v.file == file);
  ASSERT_EQ(g_regs.size(), 1u);
  char crc[16];
  snprintf(crc, sizeof crc, "%08x", (unsigned)T_ETH_UPDATER_u16Crc(file.data(), file.size(), 0));
  EXPECT_EQ(g_regs[0].substr(0, 60), std::string("service:ethhost.vornalith:1200:00002500:") + crc + ":4d425ce7://");
  EXPECT_EQ(g_regs[0].substr(g_regs[0].size() - 6), ",50001");
  EXPECT_EQ(g_deregs, g_regs);
  EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
  EXPECT_EQ(Shown(), "Update Successful!");
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), NO_UPDATE);
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc0/GATEWAY.BIN"))) << "a card's file stays";
}

// Packet sizes outside 1,024 to 1,048,575 drop the connection and the next one is served; a
// packet answered with anything but "ACK " goes again from the same offset.
TEST_F(EthUpdater, PacketSizesOutsideTheRangeDropTheConnectionAndARefusedPacketGoesAgain)
{
  const Bytes file = UpdateFile(2500, 110, 300, 1200);
  struct Case {
    U32 packet;
    bool served;
  } cases[] = {{1023, false}, {1048576, false}, {1024, true}, {1048575, true}};
  for (const Case& c : cases) {
    T_ETH_UPDATER_vResetForTest();
    WriteBytes("/mnt/mmc0/GATEWAY.BIN", file);
    T_ETH_UPDATER_s32CheckForUpdateFiles(0);
    std::vector<GatewayVisit> visits(2);
    visits[0].packet = c.packet;
    visits[1].refuse = 1;
    GatewayFound(1100, &visits);
    EXPECT_EQ(visits[0].dropped, !c.served) << c.packet;
    if (c.served) {
      EXPECT_TRUE(visits[0].file == file) << c.packet;
      continue;
    }
    EXPECT_EQ(visits[0].requests.size(), 2u) << c.packet;
    EXPECT_EQ(visits[1].packets, (std::vector<size_t>{1024, 1024, 1024, 452})) << "the second packet twice";
    EXPECT_TRUE(visits[1].file == file);
    EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
  }
}

// The card's file is cut short while it is served: the packet it no longer holds is not sent
// (nor stale bytes in its place), the connection is dropped, and with no other gateway coming
// the delivery is given up as failed.
TEST_F(EthUpdater, AFileCutShortWhileServedDropsTheConnectionBeforeThePacketItLacks)
{
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", UpdateFile(2500, 110, 300, 1200));
  ASSERT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(0), 1);
  T_ETH_UPDATER_vSetWaitsForTest(300, 1);
  std::vector<GatewayVisit> visits(1);
  visits[0].onPacket = [](size_t taken) {
    if (taken == 1) {
      EXPECT_EQ(truncate(Real("/mnt/mmc0/GATEWAY.BIN").c_str(), 1500), 0);
    }
  };
  GatewayFound(1100, &visits);
  EXPECT_TRUE(visits[0].dropped);
  EXPECT_EQ(visits[0].packets, (std::vector<size_t>{1024}));
  EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING);
  EXPECT_EQ(Shown(), "Software Download Failed");
}

// No gateway comes for the file: the serving is given up in bounded time, the delivery fails
// and the URL and the row are released.
TEST_F(EthUpdater, ADeliveryNobodyTakesIsGivenUpAsFailed)
{
  T_ETH_UPDATER_vSetWaitsForTest(300, 1);
  WriteBytes("/usr/korvel/download/GW.CBN", UpdateFile(2500, 110, 300, 1200));
  EXPECT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE), 1);
  GatewayFound(1100);
  EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING);
  EXPECT_EQ(Shown(), "Software Download Failed");
  EXPECT_EQ(g_deregs, g_regs);
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), NO_UPDATE);
  EXPECT_TRUE(std::filesystem::exists(Real("/usr/korvel/download/GW.CBN"))) << "not delivered, not deleted";
}

// The card goes while its file waits for a gateway: the mail that says so is taken during the
// serving and ends it as a failed delivery, the rows reset after it.
TEST_F(EthUpdater, TheCardRemovedWhileServingEndsTheServingAtOnce)
{
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", UpdateFile(2500, 110, 300, 1200));
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_ETHUPDATE, TRUE, FALSE, FALSE);
  T_ETH_UPDATER_vSetWaitsForTest(20000, 1);
  std::thread remover([] {
    usleep(300 * 1000);
    SetBool("CSD0", FALSE);
  });
  GatewayFound(1100);
  remover.join();
  H_DATABASE_vUnregisterMailbox(FCC("CSD0"), M_ETHUPDATE);
  EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING);
  EXPECT_EQ(g_deregs, g_regs);
  EXPECT_EQ(T_ETH_UPDATER_u32FileVersionOfRow(NMEA2K), 0u) << "the mail was taken while serving: the rows reset";
}

TEST_F(EthUpdater, ADeliveredFileOfTheDownloadAreaIsDeleted)
{
  const Bytes file = UpdateFile(2500, 110, 300, 1200);
  WriteBytes("/usr/korvel/download/gw.bin", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
  std::vector<GatewayVisit> visits(1);
  GatewayFound(1100, &visits);
  EXPECT_TRUE(visits[0].file == file);
  EXPECT_FALSE(std::filesystem::exists(Real("/usr/korvel/download/gw.bin")));
}

// A gateway at 1300 with a file of 1200: asked first; "No" marks the file until the next scan,
// "Yes" advertises it with 9999 while "WSWU" carries 1200; equal versions deliver nothing.
TEST_F(EthUpdater, AnOlderFileIsOfferedByQueryAndEqualVersionsDeliverNothing)
{
  const Bytes file = UpdateFile(2500, 110, 300, 1200);
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  GatewayFound(1300);
  EXPECT_EQ(T_ETH_UPDATER_eState(), QUERYING);
  EXPECT_EQ(Shown(),
            "Are you sure you want to replace NMEA2K Gateway accessory software version 1.300 with version 1.200 from "
            "MMC/SD card?");
  T_ETH_UPDATER_vAnswer(FALSE);
  EXPECT_TRUE(T_ETH_UPDATER_bDeclined(NMEA2K));
  GatewayFound(1300);
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING) << "not offered again";
  EXPECT_TRUE(g_regs.empty());

  T_ETH_UPDATER_vResetRows();  // the card inserted again
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  GatewayFound(1300);
  ASSERT_EQ(T_ETH_UPDATER_eState(), QUERYING);
  std::vector<GatewayVisit> visits(1);
  RunGateway(&visits, [] { T_ETH_UPDATER_vAnswer(TRUE); });
  ASSERT_EQ(g_regs.size(), 1u);
  EXPECT_EQ(g_regs[0].substr(0, 39), "service:ethhost.vornalith:9999:00002500");
  ASSERT_FALSE(visits[0].requests.empty());
  EXPECT_EQ(visits[0].requests[0], "WSWU1200");
  EXPECT_EQ(g_deregs, g_regs);

  T_ETH_UPDATER_vResetForTest();
  g_regs.clear();
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  GatewayFound(1200);
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
  EXPECT_TRUE(g_regs.empty());
}

TEST_F(EthUpdater, NoScanWhileTheCardIsTakenOverAndAnchorTypesSkipTheOtherRow)
{
  WriteBytes("/mnt/mmc0/GATEWAY.BIN", UpdateFile(2500, 110, 300, 1200));
  SetU32("CBMI", 1);
  EXPECT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(0), -1);
  EXPECT_EQ(T_ETH_UPDATER_u32FileVersionOfRow(NMEA2K), 0u);
  SetU32("CBMI", 0);
  std::filesystem::remove(Real("/mnt/mmc0/GATEWAY.BIN"));
  // an anchor file of either generation, the anchor reachable here: only the configured one counts
  SetBool("IBTT", TRUE);
  struct Case {
    const char* file;
    U32 magic, type;
    S32 counted;
  } cases[] = {{"VAREK.BIN", 610, 1, 1}, {"VAREK.BIN", 610, 2, 0}, {"SKARVO.BIN", 644, 2, 1}, {"SKARVO.BIN", 644, 1, 0}};
  for (const Case& c : cases) {
    T_ETH_UPDATER_vResetForTest();
    std::filesystem::remove_all(Real("/mnt/mmc0"));
    WriteBytes(std::string("/mnt/mmc0/") + c.file, UpdateFile(2000, c.magic, 100, 1200));
    SetU32("SATL", c.type);
    EXPECT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(0), c.counted) << c.file << " " << c.type;
  }
  // a file shorter than 512 bytes is no update file
  T_ETH_UPDATER_vResetForTest();
  std::filesystem::remove_all(Real("/mnt/mmc0"));
  WriteBytes("/mnt/mmc0/SHORT.BIN", UpdateFile(511, 110, 100, 1200));
  EXPECT_EQ(T_ETH_UPDATER_s32CheckForUpdateFiles(0), 0);
}

// ---- the autopilot


// Its waits are bounded (kPeerWaitSec); the unit's end of the pair is shut down when the
// exchange returns, so a pilot that still waits then ends at once.
struct Pilot {
  int fd;
  std::vector<Bytes> fromUnit;  // every 12-byte message the unit sent
  Bytes file;
  std::string stalled;  // what it waited for in vain ("" none)
  Pilot(int f) : fd(f) { BoundWaits(fd); }
  void Send(U8 id, U8 file8, U16 version, U32 length)
  {
    Bytes m = {'K', 'X', 's', 'w', id, file8, (U8)version, (U8)(version >> 8), 0, 0, 0, 0};
    PutLe32(m, 8, length);
    send(fd, m.data(), m.size(), MSG_NOSIGNAL);
  }
  bool Receive()
  {
    Bytes m(CORVIO_UPDMSG_BYTES);
    bool silent = false;
    if (!ReadAll(fd, m.data(), m.size(), &silent)) {
      if (silent) stalled = "message " + std::to_string(fromUnit.size() + 1) + " of the unit";
      return false;
    }
    fromUnit.push_back(m);
    return true;
  }
};

// A controller at 1000 and a file of 1200: the file goes in blocks of 512 with three unanswered
// at most, the first acknowledgement awaited after the fourth block; a 'X' request is refused
// on the same connection and a wait message is passed over.
TEST_F(EthUpdater, TheAutopilotFetchesANewerFileInBlocks)
{
  const Bytes file = UpdateFile(2048, 346, 100, 1200);
  WriteBytes("/usr/korvel/download/KX.BIN", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
  CorvioMail();
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Pilot p(sv[1]);
  bool blocksBeforeFirstAck = false;
  std::thread t([&] {
    p.Send(UPDMSG_WAIT, 0, 0, 0);
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    if (!p.Receive()) return;  // the acknowledgement
    p.Send(UPDMSG_WANT_SW, 'X', 1000, 0);
    if (!p.Receive()) return;  // refused
    p.Send(UPDMSG_WANT_SW, 'C', 1000, 0);
    if (!p.Receive()) return;  // the file's announcement
    p.Send(UPDMSG_ACK, 'C', 0, 0);
    Bytes got(2048);
    bool silent = false;
    blocksBeforeFirstAck = ReadAll(p.fd, got.data(), got.size(), &silent);  // all four blocks before any answer
    if (silent) p.stalled = "the file's blocks";
    p.file = got;
    for (int i = 0; i < 4; i++) p.Send(UPDMSG_ACK, 'C', 0, (U32)i);
    if (!p.Receive()) return;  // the end of the file
    p.Send(UPDMSG_ACK, 'C', 0, 0);
  });
  T_ETH_UPDATER_vCorvioExchange(sv[0]);
  shutdown(sv[0], SHUT_RDWR);
  t.join();
  close(sv[0]);
  close(sv[1]);
  EXPECT_EQ(p.stalled, "") << "the pilot waited in vain for this";
  ASSERT_EQ(p.fromUnit.size(), 4u);
  for (const Bytes& m : p.fromUnit) EXPECT_EQ(std::string(m.begin(), m.begin() + 4), "KXsw");
  EXPECT_EQ(p.fromUnit[0][4], UPDMSG_ACK);
  EXPECT_EQ(p.fromUnit[1][4], UPDMSG_NAK);
  EXPECT_EQ(p.fromUnit[2][4], UPDMSG_SEND_SW);
  EXPECT_EQ(p.fromUnit[2][5], 'C');
  EXPECT_EQ(p.fromUnit[2][8] | p.fromUnit[2][9] << 8, 2048);
  EXPECT_EQ(p.fromUnit[3][4], UPDMSG_END_OF_FILE);
  EXPECT_EQ(p.fromUnit[3][8], 3) << "the last acknowledgement's length";
  EXPECT_TRUE(blocksBeforeFirstAck);
  EXPECT_TRUE(p.file == file);
  EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
  EXPECT_FALSE(std::filesystem::exists(Real("/usr/korvel/download/KX.BIN"))) << "delivered from the download area";
  // the autopilot was asked to fetch the controller's file (its magic number, port 50945) and,
  // after the delivery, for the controller's version
  EXPECT_EQ(CorvioMail(), (std::vector<std::string>{std::to_string(KX_CMD_UPDATE_SW) + " 50945 346",
                                                    std::to_string(KX_CMD_QUERY_SW) + " 1 0"}));
}

// The package request reports both versions; an autopilot that goes silent fails the delivery
// (to be asked again), and a card's file stays.
TEST_F(EthUpdater, APackageRequestReportsBothVersionsAndASilentAutopilotFails)
{
  Bytes pkg = UpdateFile(2560, 452, 200, 0, 0);
  memcpy(pkg.data(), "Corvio", 6);
  PutLe32(pkg, 132, 1300);
  WriteBytes("/mnt/mmc0/KX3.BIN", pkg);
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Pilot p(sv[1]);
  std::thread t([&] {
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    p.Receive();
    p.Send(UPDMSG_WANT_SW, 'P', 1200, 1150u << 16);
    p.Receive();               // the announcement of the package
    p.Send(UPDMSG_ERROR, 0, 0, 0);  // not an acknowledgement
  });
  T_ETH_UPDATER_vCorvioExchange(sv[0]);
  shutdown(sv[0], SHUT_RDWR);
  t.join();
  close(sv[0]);
  close(sv[1]);
  EXPECT_EQ(p.stalled, "") << "the pilot waited in vain for this";
  U32 v = 0;
  T_ETH_UPDATER_bClientReady(KX3C, &v);
  EXPECT_EQ(v, 1200u);
  T_ETH_UPDATER_bClientReady(KX3R, &v);
  EXPECT_EQ(v, 1150u);
  ASSERT_EQ(p.fromUnit.size(), 2u);
  EXPECT_EQ(p.fromUnit[1][4], UPDMSG_SEND_SW);
  EXPECT_EQ(p.fromUnit[1][5], 'P');
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING) << "a first failure is tried again, nothing shown";
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc0/KX3.BIN")));
}

// In a 16-bit language the query names the accessory in the language's own text, whole, and
// both versions stand in their places.
TEST_F(EthUpdater, TheQueryInASixteenBitLanguageHoldsTheWholeNameAndBothVersions)
{
  SetU32("SLNG", FIRST_UNICODE_LANGUAGE);
  U_WSTRING_vUpdateCurrentLanguage();
  ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
  WriteBytes("/mnt/mmc0/KX.BIN", UpdateFile(2048, 346, 100, 1200));
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Pilot p(sv[1]);
  std::thread t([&] {
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    p.Receive();
    p.Send(UPDMSG_WANT_SW, 'C', 1300, 0);  // newer than the card's file
  });
  T_ETH_UPDATER_vCorvioExchange(sv[0]);
  shutdown(sv[0], SHUT_RDWR);
  t.join();
  close(sv[0]);
  close(sv[1]);
  EXPECT_EQ(p.stalled, "") << "the pilot waited in vain for this";
  EXPECT_EQ(T_ETH_UPDATER_eState(), QUERYING);
  EXPECT_EQ(Shown(),
            "Are you sure you want to replace Corvio Controller accessory software version 1.300 with version 1.200 "
            "from MMC/SD card?");
}

// An autopilot that answers "wait": the exchange still takes the task's mail, and a shutdown
// ends it.
TEST_F(EthUpdater, AnAutopilotThatWaitsForEverStillLetsAShutdownEndTheExchange)
{
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Pilot p(sv[1]);
  std::atomic<bool> stop{false}, ended{false}, connected{false};
  std::thread pilot([&] {
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    if (!p.Receive()) return;
    connected.store(true);
    while (!stop.load()) {
      p.Send(UPDMSG_WAIT, 0, 0, 0);
      usleep(100000);  // its few "wait"s outlast the check below
    }
  });
  std::thread unit([&] {
    T_ETH_UPDATER_vCorvioExchange(sv[0]);
    ended.store(true);
  });
  ASSERT_TRUE(test_support::Eventually([&] { return connected.load(); }));
  // a key meanwhile is no mail of the exchange: it waits for the task's loop, not lost
  MSG_KEY_CHANGE* key = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *key);
  key->header.Cmd = CMD_ID_KEY_CHANGE;
  key->key = KEY_BIT_EXIT;
  L_MBOX_Send(M_ETHUPDATE, (RTXCMSG*)key, NORMAL_PRIORITY, 0);
  usleep(300000);  // a few waits have come
  EXPECT_FALSE(ended.load());
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = CMD_ID_SHUTDOWN;
  L_MBOX_Send(M_ETHUPDATE, (RTXCMSG*)m, NORMAL_PRIORITY, 0);
  EXPECT_TRUE(test_support::Eventually([&] { return ended.load(); })) << "the shutdown was not taken";
  stop.store(true);
  shutdown(sv[1], SHUT_RDWR);  // ends an exchange that did not end by itself
  unit.join();
  pilot.join();
  close(sv[0]);
  close(sv[1]);
  std::vector<int> left;
  while (RTXCMSG* mail = L_MBOX_Receive(M_ETHUPDATE)) {
    left.push_back((int)((GENERIC_MESSAGE*)mail)->Cmd);
    H_MEMORY_vDumpMail(mail);
  }
  EXPECT_EQ(left, std::vector<int>{(int)CMD_ID_KEY_CHANGE});
  T_ETH_UPDATER_vResetForTest();
}

// An autopilot that sends refused requests and never reads the answers: once its connection
// takes no more, the exchange ends within the autopilot's wait instead of blocking in a send.
TEST_F(EthUpdater, AnAutopilotThatReadsNothingEndsTheExchange)
{
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  const int small = 4096;
  setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  Bytes requests = {'K', 'X', 's', 'w', UPDMSG_CONNECT, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 4000; i++) requests.insert(requests.end(), {'K', 'X', 's', 'w', UPDMSG_WANT_SW, 'X', 0, 0, 0, 0, 0, 0});
  std::atomic<bool> ended{false};
  std::thread pilot([&] {
    for (size_t sent = 0; sent < requests.size();) {
      const ssize_t k = send(sv[1], requests.data() + sent, requests.size() - sent, MSG_NOSIGNAL);
      if (k <= 0) return;
      sent += (size_t)k;
    }
  });
  std::thread unit([&] {
    T_ETH_UPDATER_vCorvioExchange(sv[0]);
    ended.store(true);
  });
  EXPECT_TRUE(test_support::Eventually([&] { return ended.load(); }, 30000)) << "blocked in a send";
  shutdown(sv[1], SHUT_RDWR);  // ends an exchange that did not end by itself
  shutdown(sv[0], SHUT_RDWR);
  unit.join();
  pilot.join();
  close(sv[0]);
  close(sv[1]);
}

// ---- the autopilot service: who is served

// The decision for a controller file of 1200 against the linked motor's 1000: the motor is asked
// to fetch it and the service's port opens for it.
void AskTheMotorToFetch(const Bytes& file)
{
  WriteBytes("/usr/korvel/download/KX.BIN", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
  g_controllerVersion = 1000;
  CorvioMail();
  T_ETH_UPDATER_vLookForClients();
  ASSERT_EQ(T_ETH_UPDATER_eState(), UPDATING);
  ASSERT_EQ(CorvioMail(), std::vector<std::string>{std::to_string(KX_CMD_UPDATE_SW) + " 50945 346"});
  ASSERT_NE(g_pilotPort, 0) << "the port opened for the fetch";
}

// What a peer reads until the unit closes (at most 12 bytes), and whether it was closed.
std::string ReadUntilClosed(int fd, bool* pClosed)
{
  U8 b[64];
  const ssize_t k = recv(fd, b, sizeof b, 0);
  *pClosed = k == 0 || (k < 0 && errno == ECONNRESET);
  return k > 0 ? std::string((const char*)b, (size_t)k) : std::string();
}

// A peer that says it is a ready autopilot and asks for its version 100 (the outside host's
// steps), from an address that is not the linked motor's: closed at once with nothing sent, while
// the motor's fetch stays asked; a motor that never comes lapses the delivery, the port closes,
// and the file stays. Without a linked motor no autopilot counts and no fetch is asked.
TEST_F(EthUpdater, OnlyTheLinkedMotorAskedToFetchIsServed)
{
  g_linkedMotor = 0;
  WriteBytes("/usr/korvel/download/KX.BIN", UpdateFile(2048, 346, 100, 1200));
  T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
  SetBool("IPUF", TRUE);  // a simulated motor is no linked one
  CorvioMail();
  T_ETH_UPDATER_vLookForClients();
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
  EXPECT_TRUE(CorvioMail().empty());
  EXPECT_EQ(g_pilotPort, 0) << "no port without a fetch";
  T_ETH_UPDATER_vResetForTest();

  g_linkedMotor = Address("127.0.0.2");
  AskTheMotorToFetch(UpdateFile(2048, 346, 100, 1200));
  const int impostor = ConnectFrom("127.0.0.1");
  ASSERT_GE(impostor, 0);
  Pilot p(impostor);
  p.Send(UPDMSG_CONNECT, 0, 0, 0);
  p.Send(UPDMSG_WANT_SW, 'P', 100, 1100u << 16);
  T_ETH_UPDATER_vCorvioService();
  bool closed = false;
  EXPECT_EQ(ReadUntilClosed(impostor, &closed), "") << "nothing sent to it";
  EXPECT_TRUE(closed);
  close(impostor);
  EXPECT_EQ(T_ETH_UPDATER_eState(), UPDATING) << "the motor's fetch is still asked";
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), KX2C);
  U32 v = 0;
  EXPECT_FALSE(T_ETH_UPDATER_bClientReady(KX3C, &v)) << "its word changes nothing";

  for (int tick = 0; tick < 15; tick++) T_ETH_UPDATER_vCorvioService();
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING) << "lapsed";
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), NO_UPDATE);
  EXPECT_EQ(ConnectFrom("127.0.0.2"), -1) << "the port is closed";
  EXPECT_EQ(errno, ECONNREFUSED);
  EXPECT_TRUE(std::filesystem::exists(Real("/usr/korvel/download/KX.BIN")));
  EXPECT_NE(Shown(), "Update Successful!");
}

// The asked motor fetches its file; a second peer that connects meanwhile is closed at once
// (also from the motor's own address), and after the fetch the port refuses every connect.
TEST_F(EthUpdater, TheAskedMotorIsServedAndASecondPeerIsRefusedAtOnceMeanwhile)
{
  g_linkedMotor = Address("127.0.0.2");
  const Bytes file = UpdateFile(2048, 346, 100, 1200);
  AskTheMotorToFetch(file);
  std::atomic<int> refused{0};
  std::atomic<long> slowestMs{-1};
  const int motor = ConnectFrom("127.0.0.2");
  ASSERT_GE(motor, 0);
  Pilot p(motor);
  std::thread t([&] {
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    if (!p.Receive()) return;  // the acknowledgement
    for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
      const auto start = std::chrono::steady_clock::now();
      const int second = ConnectFrom(from);
      if (second < 0) return;
      const U8 connect[12] = {'K', 'X', 's', 'w', UPDMSG_CONNECT, 0, 0, 0, 0, 0, 0, 0};
      send(second, connect, sizeof connect, MSG_NOSIGNAL);
      bool closed = false;
      const bool nothing = ReadUntilClosed(second, &closed).empty();
      const long ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (ms > slowestMs) slowestMs = ms;
      if (closed && nothing) refused++;
      close(second);
      if (!closed) return;
    }
    p.Send(UPDMSG_WANT_SW, 'C', 1000, 0);
    if (!p.Receive()) return;  // the file's announcement
    p.Send(UPDMSG_ACK, 'C', 0, 0);
    Bytes got(file.size());
    if (!ReadAll(p.fd, got.data(), got.size())) return;
    p.file = got;
    for (int i = 0; i < 4; i++) p.Send(UPDMSG_ACK, 'C', 0, (U32)i);
    if (!p.Receive()) return;  // the end of the file
    p.Send(UPDMSG_ACK, 'C', 0, 0);
  });
  T_ETH_UPDATER_vCorvioService();
  t.join();
  close(motor);
  EXPECT_EQ(refused.load(), 2) << "closed with nothing sent";
  EXPECT_LT(slowestMs.load(), 5000) << "refused within a tick of the exchange, not after it";
  EXPECT_TRUE(p.file == file);
  EXPECT_EQ(T_ETH_UPDATER_eState(), FINISHED_UPDATING);
  EXPECT_EQ(Shown(), "Update Successful!");
  EXPECT_FALSE(std::filesystem::exists(Real("/usr/korvel/download/KX.BIN"))) << "delivered: the download's copy goes";
  EXPECT_EQ(ConnectFrom("127.0.0.2"), -1) << "one fetch, one pass";
  EXPECT_EQ(errno, ECONNREFUSED);
}

// Only the autopilot's acknowledgement of the file's end makes the delivery a success; any other
// answer, or none, fails it quietly (the motor is asked again), and the download area's file
// stays for the next try.
TEST_F(EthUpdater, OnlyAnAcknowledgedEndIsADeliveryAndAFailedOneDeletesNothing)
{
  struct Case {
    const char* name;
    int answer;  // to the end of the file; -1 the connection closed
    bool delivered;
  } cases[] = {{"ACK", UPDMSG_ACK, true}, {"NAK", UPDMSG_NAK, false}, {"ERROR", UPDMSG_ERROR, false},
               {"DONE", UPDMSG_DONE, false}, {"closed", -1, false}};
  const Bytes file = UpdateFile(2048, 346, 100, 1200);
  for (const Case& c : cases) {
    T_ETH_UPDATER_vResetForTest();
    AskTheMotorToFetch(file);
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    Pilot p(sv[1]);
    std::thread t([&] {
      p.Send(UPDMSG_CONNECT, 0, 0, 0);
      if (!p.Receive()) return;
      p.Send(UPDMSG_WANT_SW, 'C', 1000, 0);
      if (!p.Receive()) return;
      p.Send(UPDMSG_ACK, 'C', 0, 0);
      Bytes got(file.size());
      if (!ReadAll(p.fd, got.data(), got.size())) return;
      for (int i = 0; i < 4; i++) p.Send(UPDMSG_ACK, 'C', 0, (U32)i);
      if (!p.Receive()) return;  // the end of the file
      if (c.answer < 0) shutdown(p.fd, SHUT_RDWR);
      else p.Send((U8)c.answer, 'C', 0, 0);
    });
    T_ETH_UPDATER_vCorvioExchange(sv[0]);
    shutdown(sv[0], SHUT_RDWR);
    t.join();
    close(sv[0]);
    close(sv[1]);
    EXPECT_EQ(p.stalled, "") << c.name;
    ASSERT_EQ(p.fromUnit.size(), 3u) << c.name;
    EXPECT_EQ(p.fromUnit[2][4], UPDMSG_END_OF_FILE) << c.name;
    EXPECT_EQ(T_ETH_UPDATER_eState(), c.delivered ? FINISHED_UPDATING : SEARCHING) << c.name;
    EXPECT_EQ(Shown(), c.delivered ? "Update Successful!" : "") << c.name;
    EXPECT_EQ(std::filesystem::exists(Real("/usr/korvel/download/KX.BIN")), !c.delivered) << c.name;
  }
}

// The asked motor connects from its address and answers the file's end with NAK.
void MotorNaksTheEnd(size_t fileBytes)
{
  const int motor = ConnectFrom("127.0.0.2");
  ASSERT_GE(motor, 0);
  Pilot p(motor);
  std::thread t([&] {
    p.Send(UPDMSG_CONNECT, 0, 0, 0);
    if (!p.Receive()) return;
    p.Send(UPDMSG_WANT_SW, 'C', 1000, 0);
    if (!p.Receive()) return;
    p.Send(UPDMSG_ACK, 'C', 0, 0);
    Bytes got(fileBytes);
    if (!ReadAll(p.fd, got.data(), got.size())) return;
    for (int i = 0; i < 4; i++) p.Send(UPDMSG_ACK, 'C', 0, (U32)i);
    if (!p.Receive()) return;  // the end of the file
    p.Send(UPDMSG_NAK, 'C', 0, 0);
  });
  T_ETH_UPDATER_vCorvioService();
  t.join();
  close(motor);
}

// A motor that NAKs the file's end, or never comes to fetch it, is asked three times: the first
// two failures show nothing, the third "Software Download Failed" once; then it is asked no
// more until the card is read again, and the file stays.
TEST_F(EthUpdater, AMotorThatNeverTakesTheFileIsAskedThreeTimesThenToldOnce)
{
  g_linkedMotor = Address("127.0.0.2");
  const Bytes file = UpdateFile(2048, 346, 100, 1200);
  for (const bool silent : {false, true}) {
    const char* name = silent ? "silent" : "NAK";
    T_ETH_UPDATER_vResetForTest();
    AskTheMotorToFetch(file);
    for (int attempt = 1; attempt <= 3; attempt++) {
      if (attempt > 1) {
        T_ETH_UPDATER_vLookForClients();
        ASSERT_EQ(CorvioMail(), std::vector<std::string>{std::to_string(KX_CMD_UPDATE_SW) + " 50945 346"})
            << name << " asked again, try " << attempt;
      }
      if (silent) {
        for (int tick = 0; tick < 15; tick++) T_ETH_UPDATER_vCorvioService();
      } else {
        MotorNaksTheEnd(file.size());
      }
      CorvioMail();  // the version query after a delivery
      EXPECT_EQ(T_ETH_UPDATER_eState(), attempt < 3 ? SEARCHING : ERROR_UPDATING) << name << " try " << attempt;
      EXPECT_EQ(Shown(), attempt < 3 ? "" : "Software Download Failed") << name << " try " << attempt;
      EXPECT_TRUE(std::filesystem::exists(Real("/usr/korvel/download/KX.BIN"))) << name;
    }
    for (int more = 0; more < 3; more++) T_ETH_UPDATER_vTimerTick();
    EXPECT_TRUE(CorvioMail().empty()) << name << ": asked no more";
    EXPECT_NE(T_ETH_UPDATER_eState(), UPDATING) << name;
    EXPECT_EQ(Shown(), "") << name << ": told once";
    T_ETH_UPDATER_vResetRows();  // the download area read again
    T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
    T_ETH_UPDATER_vLookForClients();
    EXPECT_EQ(T_ETH_UPDATER_eState(), UPDATING) << name << ": a new reading tries again";
  }
}

// What one peer may hold: ten "wait"s, and the conversation's time (shortened here), each a
// peer that would go on for ever; the exchange ends by itself soon after its bound.
TEST_F(EthUpdater, AConversationIsBoundedInWaitsAndInTime)
{
  struct Case {
    const char* name;
    U8 id, file;  // what the peer keeps sending after its connect, every 50 ms
    U32 limitMs;  // the conversation's time (0: the five minutes)
    long boundMs;
  } cases[] = {{"wait", UPDMSG_WAIT, 0, 0, 3000}, {"refused requests", UPDMSG_WANT_SW, 'X', 600, 3000}};
  for (const Case& c : cases) {
    T_ETH_UPDATER_vSetCorvioLimitForTest(c.limitMs);
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    Pilot p(sv[1]);
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread t([&] {
      p.Send(UPDMSG_CONNECT, 0, 0, 0);
      if (!p.Receive()) return;
      while (!stop.load()) {
        p.Send(c.id, c.file, 0, 0);
        sent++;
        usleep(50000);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    T_ETH_UPDATER_vCorvioExchange(sv[0]);
    const long ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    shutdown(sv[0], SHUT_RDWR);
    t.join();
    close(sv[0]);
    close(sv[1]);
    EXPECT_LT(ms, c.boundMs) << c.name;
    if (c.id == UPDMSG_WAIT) {
      EXPECT_GE(sent.load(), 11) << "ten waits are taken";
    }
  }
}

// Messages of any bytes: the reader returns what came, a timeout for silence and INVALID for a
// closed connection, never more than 12 bytes read for one message.
TEST(EthUpdateMessages, TheReaderEndsOnSilenceAndOnAClosedConnection)
{
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  CORVIO_UPDMSG m = {};
  EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_TIMEOUT);
  const U8 two[24] = {'x', 'x', 'x', 'x', 'Z', 1, 2, 3, 4, 5, 6, 7, 'K', 'X', 's', 'w', 'G', 'C', 0, 0, 0, 0, 0, 0};
  send(sv[1], two, sizeof two, 0);
  EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_INVALID) << "no id of the wire";
  EXPECT_EQ(m.u8MsgId, 'Z');
  EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_WANT_SW);
  // the id byte of the fuzzer's input (222), and the ids that never travel
  for (U8 id : {(U8)0xDE, (U8)UPDMSG_TIMEOUT, (U8)UPDMSG_INVALID, (U8)0}) {
    const U8 one[12] = {'K', 'X', 's', 'w', id, 'C', 0, 0, 0, 0, 0, 0};
    send(sv[1], one, sizeof one, 0);
    EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_INVALID) << (int)id;
  }
  send(sv[1], two, 5, 0);
  close(sv[1]);
  EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_INVALID);
  close(sv[0]);
}

// The fuzzer's input that read a byte of 222 as a message id: fifteen messages of ids 0 and
// 222, none of the wire, each read as a broken peer.
TEST(EthUpdateMessages, TheFuzzersWireIdsOf0And222ReadAsABrokenPeer)
{
  std::ifstream f(source_path::Source("tests/fuzz/seeds/eth_updater_wire_id_222"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 188u);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  send(sv[1], bytes.data(), bytes.size(), 0);
  shutdown(sv[1], SHUT_WR);
  std::vector<int> raw;
  for (size_t i = 0; i < bytes.size() / CORVIO_UPDMSG_BYTES; i++) {
    CORVIO_UPDMSG m = {};
    EXPECT_EQ(T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 50), UPDMSG_INVALID) << i;
    raw.push_back(m.u8MsgId);
  }
  std::vector<int> want(15, 0xDE);
  want[0] = want[1] = want[2] = want[13] = want[14] = 0;
  EXPECT_EQ(raw, want);
  close(sv[0]);
  close(sv[1]);
}

// ---- the Bluetooth anchors

TEST_F(EthUpdater, AnchorNoticesWhenTheAnchorCannotBeUpdatedHere)
{
  WriteBytes("/mnt/mmc0/VAREK.BIN", UpdateFile(2000, 610, 100, 1200));
  SetBool("YBTT", TRUE);
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), VAREK);
  EXPECT_EQ(Shown(), "BT Varek Software Detected. Connect to Varek in order to update software.");
  T_ETH_UPDATER_vAnswer(TRUE);  // the notice's only choice
  EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), NO_UPDATE);
  EXPECT_EQ(g_bt.started, 0u) << "a notice starts nothing";

  T_ETH_UPDATER_vResetForTest();
  SetBool("YBTT", FALSE);
  SetBool("IBTT", TRUE);
  SetU32("STAS", 2);
  g_bt.deployed = true;
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  EXPECT_EQ(Shown(),
            "Both Vareks must be fully retracted before BT Varek software can be updated. Retract Vareks and reinsert SD "
            "card.");
}

// An anchor at 1000 connected here takes a file of 1200 in chunks; the last chunk ends in
// "Update Successful!", a short read in "Software Download Failed".
TEST_F(EthUpdater, AnchorChunksEndInSuccessOrInAFailedDownload)
{
  const Bytes file = UpdateFile(2000, 610, 100, 1200);
  SetBool("IBTT", TRUE);
  U_VAREK_CONTROL_PROFILE_vInit("00:11:22:33:44:55", 7, 1);
  U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(1000);
  struct Case {
    size_t cutTo;  // the file on the card shortened after it was found (0: whole)
    ETH_UPDATE_STATE end;
    const char* text;
  } cases[] = {{0, FINISHED_UPDATING, "Update Successful!"}, {1500, ERROR_UPDATING, "Software Download Failed"}};
  for (const Case& c : cases) {
    T_ETH_UPDATER_vResetForTest();
    g_bt.started = 0;
    WriteBytes("/mnt/mmc0/VAREK.BIN", file);
    T_ETH_UPDATER_s32CheckForUpdateFiles(0);
    T_ETH_UPDATER_vLookForClients();
    ASSERT_EQ(g_bt.started, 2000u) << c.text;
    ASSERT_EQ(T_ETH_UPDATER_eState(), UPDATING);
    if (c.cutTo) std::filesystem::resize_file(Real("/mnt/mmc0/VAREK.BIN"), c.cutTo);
    Bytes got;
    U8 chunk[512];
    BOOLEAN over = FALSE;
    for (int copied = 0, calls = 0; !over && calls < 10; calls++) {
      over = T_ETH_UPDATER_bVarekHandleUpdate(chunk, (int)sizeof chunk, copied, varekResultSuccess);
      const int n = std::min(512, 2000 - copied);
      if (!over) got.insert(got.end(), chunk, chunk + n);
      copied += n;
    }
    EXPECT_TRUE(over) << c.text;
    EXPECT_EQ(T_ETH_UPDATER_eState(), c.end) << c.text;
    EXPECT_EQ(Shown(), c.text);
    if (!c.cutTo) {
      EXPECT_TRUE(got == file);
    }
    EXPECT_EQ(T_ETH_UPDATER_eRegisteredRow(), NO_UPDATE);
  }
  EXPECT_EQ(T_ETH_UPDATER_u32GetClientVersion("Bluetooth Varek"), 1000u);
  EXPECT_EQ(T_ETH_UPDATER_u32GetClientVersion("Nobody"), 0u);
  U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(0);
}

// A chunk is handed on only while its row's delivery runs: with none running, after a failed
// download, or for the other accessory, a request leaves the buffer as it was and says "over",
// and the anchor's socket is sent nothing; asked wrongly while it runs, the delivery fails. An
// unknown anchor generation is the older one, as everywhere.
TEST_F(EthUpdater, AChunkGoesOnlyWhileItsRowsDeliveryRuns)
{
  const Bytes file = UpdateFile(2000, 610, 100, 1200);
  SetBool("IBTT", TRUE);
  U_VAREK_CONTROL_PROFILE_vInit("00:11:22:33:44:55", 7, 1);
  U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(1000);
  const Bytes stale(512, 0xA5);
  const auto startAnchor = [&](U32 generation) {
    T_ETH_UPDATER_vResetForTest();
    SetU32("SATL", generation);
    WriteBytes("/mnt/mmc0/VAREK.BIN", file);
    T_ETH_UPDATER_s32CheckForUpdateFiles(0);
    T_ETH_UPDATER_vLookForClients();
    return T_ETH_UPDATER_eState() == UPDATING && T_ETH_UPDATER_eRegisteredRow() == VAREK;
  };
  const auto anchorChunk = [&](U8* pBuf, int nSize, int at) {
    return T_ETH_UPDATER_bVarekHandleUpdate(pBuf, nSize, at, varekResultSuccess);
  };
  const auto downriggerChunk = [&](U8* pBuf, int nSize, int at) {
    return T_ETH_UPDATER_bQuandelUpdateCallback(pBuf, nSize, at, jsonResultOk);
  };

  // with no delivery running (the card's file found, no anchor connected), the anchor's socket
  // gets nothing
  SetBool("IBTT", FALSE);
  WriteBytes("/mnt/mmc0/VAREK.BIN", file);
  T_ETH_UPDATER_s32CheckForUpdateFiles(0);
  SetBool("IBTT", TRUE);
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sv), 0);
  Bytes b = stale;
  EXPECT_EQ(ANCHOR_ITEMS_nUpdateBlock(sv[0], b.data(), 0, varekResultSuccess), 0);
  U8 got[600];
  EXPECT_EQ(recv(sv[1], got, sizeof got, 0), -1) << "no block written";
  close(sv[0]);
  close(sv[1]);
  EXPECT_TRUE(b == stale);

  struct Case {
    const char* name;
    std::function<BOOLEAN(U8*, int, int)> chunk;
    bool running;  // the anchor's delivery started (else none runs)
    bool failFirst;  // its download failed before the request
  } idle[] = {
      {"anchor, none running", anchorChunk, false, false},
      {"downrigger, none running", downriggerChunk, false, false},
      {"anchor, after a failed download", anchorChunk, true, true},
      {"downrigger, while the anchor's runs", downriggerChunk, true, false},
  };
  for (const Case& c : idle) {
    T_ETH_UPDATER_vResetForTest();
    if (c.running) {
      ASSERT_TRUE(startAnchor(ANCHOR_VAREK)) << c.name;
    }
    if (c.failFirst) T_ETH_UPDATER_bVarekHandleUpdate(nullptr, 0, 0, varekResultFailure);
    const ETH_UPDATE_STATE before = T_ETH_UPDATER_eState();
    b = stale;
    EXPECT_TRUE(c.chunk(b.data(), (int)b.size(), 0)) << c.name;
    EXPECT_TRUE(b == stale) << c.name << ": the buffer as it was";
    EXPECT_EQ(T_ETH_UPDATER_eState(), before) << c.name << ": nothing of another delivery changed";
  }

  struct Bad {
    const char* name;
    bool nullBuffer;
    int size, at;
  } bad[] = {{"no buffer", true, 512, 0}, {"no room", false, 0, 0}, {"before the file", false, 512, -1},
             {"past its end", false, 512, 2400}};
  for (const Bad& c : bad) {
    ASSERT_TRUE(startAnchor(ANCHOR_VAREK)) << c.name;
    b = stale;
    EXPECT_TRUE(anchorChunk(c.nullBuffer ? nullptr : b.data(), c.size, c.at)) << c.name;
    EXPECT_TRUE(b == stale) << c.name;
    EXPECT_EQ(T_ETH_UPDATER_eState(), ERROR_UPDATING) << c.name;
  }

  // 'SATL' 0 or 3: the older anchor's row, and its chunk is its file's
  for (const U32 unknown : {0u, 3u}) {
    ASSERT_TRUE(startAnchor(unknown)) << unknown;
    b = stale;
    EXPECT_FALSE(anchorChunk(b.data(), (int)b.size(), 512)) << unknown;
    EXPECT_TRUE(std::equal(b.begin(), b.end(), file.begin() + 512)) << unknown;
  }
  SetU32("SATL", ANCHOR_VAREK);
  U_VAREK_CONTROL_PROFILE_vSetSoftwareVersion(0);
}

}  // namespace eth_update_test
