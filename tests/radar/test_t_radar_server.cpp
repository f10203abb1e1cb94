// The pulse-radar server task, in the server's own table task: finding the radar, the set-up
// datagrams, settings turned into commands, clients kept in step, the link supervision on a
// clock of the test's, and the playback of a recording. The commands, the clients' messages and
// the multicast copies are caught instead of sent. Each case runs in a process of its own (the
// server's state is the task's).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "model.h"
#include "net_namespace.h"
#include "radar_capture.h"
#include "radar_wire.h"
#include "t_radar_server.h"
#include "t_startup.h"
#include "temp_dir.h"
#include "u_gmsg.h"
#include "u_view.h"

namespace {

using Sent = std::vector<std::string>;

// The radar's own sequences, from the server's orders.
const Sent kRadarData = {"26 A0 02 00 0D", "26 A1 04 00 0D", "26 A2 04 0D", "26 A3 04 0D"};
const Sent kPresets = {"26 A9 11 0D", "26 FD 11 0D", "26 A7 11 0D", "26 72 FF 0D", "24 4E 11 0D"};

Sent Join(std::initializer_list<Sent> parts)
{
  Sent all;
  for (const Sent& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Post-warm-up then set-up, with the server's state when no model is known (gain 46, sea
// clutter 13 at range index 0, trigger delay 166, main bang 221).
Sent PostWarmUpAndSetUp(const char* gain = "24 47 2E 0D", const char* stc = "24 53 0D 0D")
{
  return Join({kRadarData,
               {"26 69 22 0D", "26 78 01 E0 0D", "26 79 01 E0 0D", "26 62 00 0D", "26 A5 00 0D", "26 AC 00 0D",
                "26 FF 00 0D", "26 9B 00 00 0D", "26 FB 00 0D", "26 FC 01 0D"},
               kPresets,
               {"26 81 0B 0D", "26 82 0B 0D", "26 83 00 0D", "26 84 00 0D", "26 87 00 0D", "26 88 04 0D",
                "26 86 DD 0D", "26 B8 06 0D"},
               kRadarData,
               {"26 69 22 0D", "26 78 01 E0 0D", "26 79 01 E0 0D", "26 A4 00 0D", "26 20 00 E7 0D", "24 41 22 0D",
                "26 49 00 0D", "26 45 00 0D", "26 52 48 0D", "26 10 00 00 0D", "26 73 00 0D", "26 FF 00 0D",
                "24 67 00 0D", "24 80 00 0D", gain, stc, "26 46 00 0D", "26 44 A6 0D", "26 30 00 00 0D",
                "26 9C 00 00 00 00 0D"}});
}

U32 g_nowMs = 1000000;
U32 Now() { return g_nowMs; }

struct ClientMessage {
  GMSG_ADDRESS to;
  RADAR_SETTING_CHANGE m;
};
std::vector<ClientMessage> g_clients;
BOOLEAN CatchClient(const GMSG_ADDRESS* to, const RADAR_SETTING_CHANGE* m)
{
  g_clients.push_back({*to, *m});
  return TRUE;
}
std::vector<std::vector<U8>> g_multicast;
BOOLEAN CatchMulticast(void* block, U32 n)
{
  g_multicast.emplace_back((U8*)block, (U8*)block + n);
  H_MEMORY_vFree(block);
  return TRUE;
}

U32 FetchU32(FOURCHARID k)
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(k, &v, nullptr, nullptr);
  return v;
}
F32 FetchFloat(FOURCHARID k)
{
  F32 v = -1;
  H_DATABASE_bFetchFloat(k, &v, nullptr, nullptr);
  return v;
}

// The server's mail handled until none is left, as its task loop does.
void Pump()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_SERVER)) {
    T_RADAR_SERVER_vHandleMail(M_RADAR_SERVER, (GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// The sweep mail the radar data task received, freed.
std::vector<MSG_RADAR_DATA> TakeSweeps(std::vector<MSG_SECTOR_BLANK_DATA>* pSectors = nullptr)
{
  std::vector<MSG_RADAR_DATA> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_RADAR_DATA) out.push_back(*(const MSG_RADAR_DATA*)m);
    if (g->Cmd == CMD_ID_SECTOR_BLANK_DATA && pSectors) pSectors->push_back(*(const MSG_SECTOR_BLANK_DATA*)m);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

void Datagram(std::vector<U8> bytes) { T_RADAR_SERVER_vHandleDatagram(bytes.data(), (U32)bytes.size(), 0); }

std::vector<U8> Image(U32 first, U32 sweeps = 4)
{
  std::vector<U8> p(44 + sweeps * 256, 0);
  p[0] = '{';
  p[37] = (U8)sweeps;
  p[38] = 0x00, p[39] = 0x02;  // 512 samples
  p[40] = 0x00, p[41] = 0x04;  // 1024 sweeps per rotation
  p[42] = (U8)first, p[43] = (U8)(first >> 8);
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)i;
  return p;
}

// Runs body in the server's table task (its timers are the task's own) and waits for it.
void InServerTask(std::function<void()> body)
{
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  T_RADAR_SERVER_vSetClockForTest(Now);
  T_RADAR_SERVER_vSetClientSendForTest(CatchClient);
  T_RADAR_SERVER_vSetMulticastForTest(CatchMulticast);
  ASSERT_EQ(lsvc_test::StartTask(RADARSERVERTASK, [&] {
              T_RADAR_SERVER_vStart();
              body();
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARSERVERTASK));
}

std::string Dotted(U32 a)
{
  return std::to_string(a & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a >> 16 & 0xFF) + "." +
         std::to_string(a >> 24);
}

// A client's register (flag 1) or unregister request in its wire bytes, its header claiming
// ip:port, over a connection from `via` (ip when 0), as the server's network mailbox hands it over.
void ClientRequest(U32 ip, U32 port, U32 flag, U32 identity, U32 via = 0)
{
  const std::string from = Dotted(ip), connection = Dotted(via ? via : ip);
  EXPECT_TRUE(radar_test::Deliver(T_RADAR_SERVER_bHandleNewRegisterRequest, &DT_RADAR_REQUEST_DATA,
                                  GMSG_ID_RADAR_REQUEST_DATA, radar_test::RequestBytes(flag, identity), from.c_str(), port,
                                  connection.c_str()));
}

// A setting change in its wire bytes from `from` (dotted), over a connection from `via` (the
// same when null), handled with the mail it causes.
void SettingFrom(const char* from, const char* key, U32 bits, const char* via = nullptr)
{
  EXPECT_TRUE(radar_test::Deliver(T_RADAR_SERVER_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE,
                                  GMSG_ID_RADAR_SETTING_CHANGE, radar_test::SettingChangeBytes(key, bits), from, 40000,
                                  via));
  Pump();
}

// The transmit values sent to the clients since the last call.
std::vector<U32> CrxmToClients()
{
  std::vector<U32> v;
  for (const ClientMessage& c : g_clients)
    if (c.m.FourCharId == FCC("CRXM")) v.push_back(c.m.dbValue.u32Val);
  g_clients.clear();
  return v;
}

// A master in normal run whose radar answered the status query.
void FoundRadar(radar_test::Capture& cap)
{
  T_RADAR_SERVER_vRunAsMasterForTest(STATE_NORMAL_RUN);
  T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_WARMUP);
  Datagram({'#', 0x9A, 0x01, 0x00, 0x00});
  Pump();
  cap.Take();
}

}  // namespace

TEST(RadarServerTask, FindsTheRadarAndSetsItUp)
{
  InServerTask([] {
    radar_test::Capture cap;
    T_RADAR_SERVER_vRunAsMasterForTest(STATE_NORMAL_RUN);
    EXPECT_EQ(cap.Take(), Sent{});
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_WARMUP);
    EXPECT_EQ(cap.Take(), Join({{"26 9A 11 0D"}, kPresets}));
    // A status reply without bit 0 changes nothing.
    Datagram({'#', 0x9A, 0x00, 0x00, 0x00});
    EXPECT_EQ(T_RADAR_SERVER_eRadarState(), RADAR_STATE_NOT_PRESENT);
    EXPECT_EQ(cap.Take(), Sent{});
    // Own broadcasts and other first bytes are not the radar's.
    Datagram({'&', 0xAB, 0x11, 0x0D});
    Datagram({'!', 0x9A, 0x01});
    EXPECT_EQ(T_RADAR_SERVER_eRadarState(), RADAR_STATE_NOT_PRESENT);

    std::vector<U32> states;
    H_DATABASE_bRegisterForDataWithConditions(FCC("CRSE"), M_RADAR, TRUE, FALSE, TRUE);
    Datagram({'#', 0x9A, 0x01, 0x00, 0x00});
    while (RTXCMSG* m = L_MBOX_Receive(M_RADAR)) {
      states.push_back(((const MESSAGE_NEW_DATA*)m)->dbValue.u32Val);
      H_MEMORY_vDumpMail(m);
    }
    H_DATABASE_vUnregisterMailbox(FCC("CRSE"), M_RADAR);
    EXPECT_EQ(states, (std::vector<U32>{RADAR_STATE_STANDBY, RADAR_STATE_READY}));
    EXPECT_EQ(FetchU32(FCC("IRDR")), (U32)RADAR_STATE_READY);
    EXPECT_EQ(cap.Take(), PostWarmUpAndSetUp());

    Datagram({'#', 0xA9, 192, 168, 31, 5});
    Datagram({'#', 0xA7, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
    char ip[16], mac[18];
    EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(6, ip, mac));
    EXPECT_STREQ(ip, "192.168.31.5");
    EXPECT_STREQ(mac, "00:1a:2b:3c:4d:5e");
  });
}

TEST(RadarServerTask, SettingsBecomeTheRadarsBytes)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    auto after = [&](std::function<void()> write) {
      cap.Take();
      write();
      Pump();
      return cap.Take();
    };
    auto has = [](const Sent& s, const std::string& b) { return std::find(s.begin(), s.end(), b) != s.end(); };

    Datagram({'#', 'r', 10});
    Pump();
    EXPECT_EQ(FetchU32(FCC("SRMC")), 10u);
    EXPECT_TRUE(has(after([] { H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 48.0f, P_NORMAL); }), "26 21 5B 40 0D"));
    EXPECT_EQ(FetchU32(FCC("SRRI")), 16u);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 200u);  // model 10's gain at 48 nm

    Datagram({'#', 'r', 6});
    Pump();
    const Sent five = after([] { H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 5.0f, P_NORMAL); });
    EXPECT_TRUE(has(five, "26 20 AD A0 0D"));
    EXPECT_EQ(FetchU32(FCC("SRRI")), 13u);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 5.0f);

    struct Case {
      const char* what;
      std::function<void()> write;
      std::string bytes;
    } cases[] = {
        {"gain 256", [] { H_DATABASE_bUpdateValueU32(FCC("CRGN"), 256, P_NORMAL); }, ""},
        {"gain 255", [] { H_DATABASE_bUpdateValueU32(FCC("CRGN"), 255, P_NORMAL); }, "24 47 FF 0D"},
        {"sea clutter 300", [] { H_DATABASE_bUpdateValueU32(FCC("CRSC"), 300, P_NORMAL); }, ""},
        {"rain step 9", [] { H_DATABASE_bUpdateValueU32(FCC("SRFC"), 9, P_NORMAL); }, "26 46 00 0D"},
        {"rain step 8", [] { H_DATABASE_bUpdateValueU32(FCC("SRFC"), 8, P_NORMAL); }, "26 46 88 0D"},
        {"park 90", [] { H_DATABASE_bUpdateValueFloat(FCC("SRPP"), 90.0f, P_NORMAL); }, "26 AA 01 00 0D"},
        {"park 360", [] { H_DATABASE_bUpdateValueFloat(FCC("SRPP"), 360.0f, P_NORMAL); }, "26 AA 00 00 0D"},
        {"park 359.9", [] { H_DATABASE_bUpdateValueFloat(FCC("SRPP"), 359.9f, P_NORMAL); }, "26 AA 03 FF 0D"},
        {"trigger delay", [] { H_DATABASE_bUpdateValueU32(FCC("SRTD"), 77, P_NORMAL); }, "26 44 4D 0D"},
    };
    for (const Case& c : cases) EXPECT_EQ(after(c.write), Sent{c.bytes}) << c.what;
    EXPECT_EQ(FetchU32(FCC("SG13")), 255u);  // the gain kept for the range

    // A sector: only a start sends nothing; the end sends the command and the sector mail.
    TakeSweeps();
    EXPECT_EQ(after([] { H_DATABASE_bUpdateValueU32(FCC("SRSB"), 100, P_NORMAL); }), Sent{});
    EXPECT_EQ(after([] { H_DATABASE_bUpdateValueU32(FCC("SRSE"), 200, P_NORMAL); }), Sent{"26 9C 00 64 00 C8 0D"});
    std::vector<MSG_SECTOR_BLANK_DATA> sectors;
    TakeSweeps(&sectors);
    ASSERT_EQ(sectors.size(), 1u);
    EXPECT_EQ(sectors[0].u32SectorBlankStart, 100u);
    EXPECT_EQ(sectors[0].u32SectorBlankEnd, 200u);
    // Heading adjustment 24: offset 1000.
    EXPECT_EQ(after([] { H_DATABASE_bUpdateValueU32(FCC("SRHA"), 24, P_NORMAL); }),
              (Sent{"26 30 00 18 0D", "26 9C 00 34 00 98 0D"}));
  });
}

TEST(RadarServerTask, ClientsAreSynchronisedReplacedAndBounded)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    Datagram({'#', 'r', 6});
    Pump();
    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 1.5f, P_NORMAL);
    Pump();

    // An image packet before any client: not sent to the group.
    Datagram(Image(0));
    EXPECT_TRUE(g_multicast.empty());

    g_clients.clear();
    ClientRequest(0x0500A8C0, 40000, 1, 0xABCD);
    ASSERT_EQ(g_clients.size(), 54u);
    const char* order[] = {"CRSE", "SRMC", "CRXM", "CRXT", "SRIR", "SRHA", "SRPP", "CRSC"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_clients[i].m.FourCharId, FOURCC(order[i][0], order[i][1], order[i][2], order[i][3])) << i;
    for (int i = 0; i < 17; ++i) EXPECT_EQ(g_clients[8 + i].m.FourCharId, FOURCC('S', 'S', '0' + i / 10, '0' + i % 10));
    EXPECT_EQ(g_clients[25].m.FourCharId, FCC("SRFC"));
    EXPECT_EQ(g_clients[26].m.FourCharId, FCC("CRRG"));
    EXPECT_EQ(g_clients[26].m.dbValue.u32Val, 0x3FC00000u);  // 1.5
    EXPECT_EQ(g_clients[36].m.FourCharId, FCC("CRGN"));
    for (int i = 0; i < 17; ++i) EXPECT_EQ(g_clients[37 + i].m.FourCharId, FOURCC('S', 'G', '0' + i / 10, '0' + i % 10));
    for (const ClientMessage& c : g_clients) {
      EXPECT_EQ(c.to.uAddr.Socket.u32Port, (U32)RADAR_CLIENT_PORT);
      EXPECT_EQ(c.to.uAddr.Socket.u32Address, 0x0500A8C0u);
      EXPECT_EQ(c.m.Cmd, CMD_ID_RADAR_SETTING_CHANGE);
      EXPECT_EQ(c.m.bValid, TRUE);
    }
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 1u);
    // The same identity from another address replaces it.
    ClientRequest(0x0600A8C0, 40001, 1, 0xABCD);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 1u);
    g_clients.clear();
    H_DATABASE_bUpdateValueU32(FCC("SRIR"), 3, P_NORMAL);
    Pump();
    ASSERT_EQ(g_clients.size(), 1u);
    EXPECT_EQ(g_clients[0].to.uAddr.Socket.u32Address, 0x0600A8C0u);
    EXPECT_EQ(g_clients[0].m.FourCharId, FCC("SRIR"));

    // A client's range of 3 nm: index 7 to the radar and to every client; its 'CRXT' 0 does nothing.
    cap.Take();
    g_clients.clear();
    SettingFrom("192.168.0.6", "CRRG", 0x40400000u);  // 3.0
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 3.0f);
    EXPECT_EQ(FetchU32(FCC("SRRI")), 7u);
    const Sent range = cap.Take();
    EXPECT_NE(std::find(range.begin(), range.end(), "26 20 15 B4 0D"), range.end());
    bool toldIndex = false;
    for (const ClientMessage& c : g_clients) toldIndex |= c.m.FourCharId == FCC("SRRI") && c.m.dbValue.u32Val == 7;
    EXPECT_TRUE(toldIndex);
    H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), FALSE, P_NORMAL);
    Pump();
    SettingFrom("192.168.0.6", "CRXT", 0);
    BOOLEAN timed = TRUE;
    H_DATABASE_bFetchBoolean(FCC("CRXT"), &timed, nullptr, nullptr);
    EXPECT_FALSE(timed);

    // Image packets now reach the group, whole and unchanged.
    const std::vector<U8> img = Image(4);
    Datagram(img);
    ASSERT_EQ(g_multicast.size(), 1u);
    EXPECT_EQ(g_multicast[0], img);

    // A full list refuses the 21st client and keeps its record from leaking.
    for (U32 i = 0; i < 19; ++i) ClientRequest(0x0700A8C0 + (i << 24), 40000, 1, 100 + i);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 20u);
    g_clients.clear();
    ClientRequest(0x0501A8C0, 40000, 1, 999);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 20u);
    EXPECT_TRUE(g_clients.empty());
    // Unregistering by address.
    ClientRequest(0x0600A8C0, 40001, 0, 0);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 19u);
    for (U32 i = 0; i < 19; ++i) ClientRequest(0x0700A8C0 + (i << 24), 40000, 0, 0);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 0u);
    g_multicast.clear();
    Datagram(Image(8));
    EXPECT_TRUE(g_multicast.empty());
  });
}

// The setting port takes a change only from a registered radar client, known by the address its
// connection comes from, and only for the radar's items a client relays: a never-registered
// host's changes of the unit's other items and of the radar's are dropped, as are a client's of
// the unit's other items and another host's claiming the client's address; the client's range,
// gain and transmission land.
TEST(RadarServerTask, SettingChangesCountOnlyFromARegisteredClientForTheRadarsItems)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    Datagram({'#', 'r', 10});
    Pump();
    for (const char* k : {"SEND", "SSTS", "SBMO"}) H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), 1, P_NORMAL);
    const U32 gain = FetchU32(FCC("CRGN"));
    const char kClient[] = "192.168.0.5", kHost[] = "192.168.0.9";
    g_clients.clear();
    ClientRequest(0x0500A8C0, 40000, 1, 0xABCD, 0x0900A8C0);  // another host claiming the client's address
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 0u);
    EXPECT_TRUE(g_clients.empty());
    ClientRequest(0x0500A8C0, 40000, 1, 0xABCD);
    EXPECT_EQ(T_RADAR_SERVER_u32ClientCount(), 1u);
    struct Change {
      const char* key;
      U32 bits;
    };
    const Change others[] = {{"SEND", 0}, {"SSTS", 29}, {"SBMO", 0}, {"SBM1", 0xAABBCCDD}, {"SBM2", 0xEEFF}};
    for (const char* from : {kHost, kClient})
      for (const Change& c : others) SettingFrom(from, c.key, c.bits);
    cap.Take();
    SettingFrom(kHost, "CRXM", 1);
    SettingFrom(kHost, "CRGN", 99);
    SettingFrom(kClient, "CRGN", 98, kHost);  // the client's address in another host's header
    SettingFrom(kClient, "CRXM", 1, kHost);
    EXPECT_EQ(FetchU32(FCC("SEND")), 1u);
    EXPECT_EQ(FetchU32(FCC("SSTS")), 1u);
    EXPECT_EQ(FetchU32(FCC("SBMO")), 1u);
    EXPECT_EQ(FetchU32(FCC("SBM1")), 0xDEADu);
    EXPECT_EQ(FetchU32(FCC("SBM2")), 0xDEADu);
    EXPECT_EQ(FetchU32(FCC("CRGN")), gain);
    EXPECT_EQ(FetchU32(FCC("CRXM")), 0u);
    EXPECT_EQ(cap.Take(), Sent{}) << "nothing reached the radar";

    SettingFrom(kClient, "CRRG", 0x3FC00000u);  // 1.5
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    SettingFrom(kClient, "CRGN", 130);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 130u);
    SettingFrom(kClient, "CRXM", 1);
    const Sent sent = cap.Take();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "24 47 82 0D"), sent.end()) << "the gain";
    EXPECT_NE(std::find(sent.begin(), sent.end(), "26 74 11 0D"), sent.end()) << "transmit on";
    // Unregistered, the client's changes no longer count.
    ClientRequest(0x0500A8C0, 40000, 0, 0);
    SettingFrom(kClient, "CRGN", 140);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 130u);
  });
}

TEST(RadarServerTask, SweepsReachTheDataTaskOnlyInARadarView)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    TakeSweeps();
    Datagram(Image(0));
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    EXPECT_TRUE(TakeSweeps().empty());  // no radar view
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
    Pump();
    Datagram(Image(1020));
    Datagram(Image(1020));  // the same first sweep again: not passed on
    Datagram(Image(1024));  // past the turn: ignored
    Datagram(Image(1016));
    const std::vector<MSG_RADAR_DATA> got = TakeSweeps();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].u32SweepPosition, 1020u);
    EXPECT_EQ(got[0].u32Step, 4u);
    EXPECT_EQ(got[0].u32DataLen, 44u + 1024);
    EXPECT_EQ(got[0].u32SweepsPerPacket, 4u);
    EXPECT_EQ(got[0].u32SweepsPerRevolution, 1024u);
    EXPECT_EQ(got[0].u32Data[100], 100);
    EXPECT_EQ(got[1].u32SweepPosition, 1016u);
    // A packet claiming more than the message holds is dropped, not copied past it.
    Datagram(Image(12, 17));
    EXPECT_TRUE(TakeSweeps().empty());
  });
}

TEST(RadarServerTask, LinkAndTuneSupervisionFollowTheMonotonicClock)
{
  InServerTask([] {
    radar_test::Capture cap;
    g_nowMs = 0xFFFFF000u;  // across the clock's wrap-around
    FoundRadar(cap);
    g_nowMs += 30000;
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    EXPECT_EQ(cap.Take(), Sent{"26 AB 11 0D"});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
    g_nowMs += 1;
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_NOT_PRESENT);
    cap.Take();
    // It answers again: the post-warm-up processing repeats.
    Datagram({'#', 0xAB});
    EXPECT_EQ(cap.Take(), PostWarmUpAndSetUp());
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);

    // An auto tune that never completes.
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 1, P_NORMAL);
    Pump();
    EXPECT_EQ(cap.Take(), Sent{"26 4D 00 0D"});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_AUTO_TUNE);
    // The late confirmation of an earlier transmit off does not end it.
    Datagram({'#', 't', 0x00});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_AUTO_TUNE);
    g_nowMs += 20000;
    Datagram({'#', 0xAB});
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_AUTO_TUNE);
    g_nowMs += 1;
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_TUNE_FAIL);

    // Transmitting, then a heartbeat reply without timed transmission: ready, transmit off.
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    Datagram({'#', 't', 0x11});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    cap.Take();
    Datagram({'#', 0xAB});
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
    EXPECT_EQ(cap.Take(), Sent{"26 74 00 0D"});

    // The auto-tune notice completes a tune: acknowledged, ready.
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 0, P_NORMAL);
    Pump();
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 1, P_NORMAL);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_AUTO_TUNE);
    cap.Take();
    Datagram({'$', 'A', '3'});
    EXPECT_EQ(cap.Take(), Sent{"23 41 33 0D"});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
    g_nowMs += 60000;
    Datagram({'#', 0xAB});
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);

    // A manual tune is not ended by a late transmit-off confirmation either.
    H_DATABASE_bUpdateValueU32(FCC("CRMT"), 1, P_NORMAL);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_MANUAL_TUNE);
    Datagram({'#', 't', 0x00});
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_MANUAL_TUNE);
  });
}

// The radar lost while transmitting (it answers no heartbeat then, and the stop ordered at the
// loss does not reach it) answers again with image packets: present and transmitting, here and
// on the clients, without an order of the server's; a stop after that is the owner's and holds.
TEST(RadarServerTask, ARadarBackWhileTransmittingShowsTransmitting)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    ClientRequest(0x0500A8C0, 40000, 1, 0xABCD);
    CrxmToClients();

    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    Datagram({'#', 't', 0x11});
    Datagram(Image(0));
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{1});
    g_nowMs += 30001;  // no packet: lost
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_NOT_PRESENT);
    EXPECT_EQ(FetchU32(FCC("CRXM")), 0u);
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{0});
    cap.Take();

    Datagram(Image(4));  // back, still transmitting
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    EXPECT_EQ(FetchU32(FCC("CRXM")), 1u) << "the menus offer to stop the live picture";
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{1});
    EXPECT_EQ(cap.Take(), Sent{}) << "nothing ordered: the radar already transmits";

    // the owner stops it: the packets still under way do not turn the item back
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
    Pump();
    EXPECT_EQ(cap.Take(), Sent{"26 74 00 0D"});
    Datagram(Image(8));
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRXM")), 0u);
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{0});
  });
}

// The radar frozen while it transmits: the stop ordered at the loss waits in its socket and
// reaches it after the one packet it sends on waking, which showed it transmitting. Its reply that
// it does not transmit takes the transmit item off, here and on the clients, so that the menus
// offer to start it. A reply to an earlier stop that comes after the owner's next start leaves
// that start standing.
TEST(RadarServerTask, TheRadarsWordThatItDoesNotTransmitIsFollowed)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    ClientRequest(0x0500A8C0, 40000, 1, 0xABCD);
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    Datagram({'#', 't', 0x11});
    Datagram(Image(0));
    g_nowMs += 30001;  // frozen: lost
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_HEARTBEAT);
    Pump();
    ASSERT_EQ(FetchU32(FCC("CRXM")), 0u);
    Datagram(Image(4));  // awake: its one packet
    Pump();
    ASSERT_EQ(FetchU32(FCC("CRXM")), 1u);
    CrxmToClients();
    Datagram({'#', 't', 0x00});  // then the queued stop
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
    EXPECT_EQ(FetchU32(FCC("CRXM")), 0u) << "transmitting without a picture";
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{0});

    // started, stopped and started again; the reply to the stop comes after the second start
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    Datagram({'#', 't', 0x11});
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
    Pump();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    CrxmToClients();
    Datagram({'#', 't', 0x00});
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRXM")), 1u) << "the owner's start undone";
    Datagram({'#', 't', 0x11});
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    EXPECT_EQ(CrxmToClients(), std::vector<U32>{});
  });
}

namespace {

// A recording of one record at range index 3.
std::string OneRecord(const std::string& dir, U32 u32DataLen = 44 + 4 * 256)
{
  static MSG_RADAR_DATA m = {};
  m.u32Step = 4, m.u32SweepPosition = 8, m.u32DataLen = u32DataLen, m.u32SweepsPerRevolution = 1024;
  m.u32SweepsPerPacket = 4, m.u32RangeIdx = 3, m.u32Gain = 99;
  for (U32 i = 0; i < RADAR_DATA_BYTES; ++i) m.u32Data[i] = (U8)(i * 7);
  static U8 r[RADAR_DATA_RECORD_BYTES];
  U_RADAR_vWriteDataRecord(&m, r);
  r[28] = (U8)u32DataLen, r[29] = (U8)(u32DataLen >> 8);
  const std::string path = dir + "/RadarRecording";
  FILE* f = fopen(path.c_str(), "wb");
  fwrite("CRDR", 1, 4, f);
  fwrite(r, 1, sizeof r, f);
  fclose(f);
  return path;
}

void StartSimulation()
{
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_SKUA_10_SI_GPS, P_NORMAL);
  T_RADAR_SERVER_vRunAsMasterForTest(STATE_SIMULATION);
  Pump();
  EXPECT_EQ(FetchU32(FCC("SRMC")), 6u);
  T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_WARMUP);  // 5 s on: transmit
  Pump();
}

}  // namespace

TEST(RadarServerTask, PlaybackLoopsARecordingInSimulation)
{
  test_support::TempDir dir("radar-playback");
  OneRecord(dir.path());
  InServerTask([&] {
    radar_test::Capture cap;
    T_RADAR_SERVER_vSetRecordingDirectory(dir.c_str());
    StartSimulation();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    TakeSweeps();
    for (int i = 0; i < 5; ++i) T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_PLAYBACK);
    const std::vector<MSG_RADAR_DATA> got = TakeSweeps();
    // One record, rewound after each: every step plays it.
    ASSERT_EQ(got.size(), 5u);
    for (const MSG_RADAR_DATA& m : got) {
      EXPECT_EQ(m.u32SweepPosition, 8u);
      EXPECT_EQ(m.u32DataLen, 44u + 1024);
      EXPECT_EQ(m.u32Data[10], (U8)70);
    }
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 0.75f);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 99u);
    EXPECT_TRUE(g_multicast.empty());  // no client registered
    // Transmit off: ready, nothing more played.
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_PLAYBACK);
    EXPECT_TRUE(TakeSweeps().empty());
    T_RADAR_SERVER_vSetRecordingDirectory(nullptr);
  });
}

TEST(RadarServerTask, ARecordClaimingTooMuchIsDropped)
{
  test_support::TempDir dir("radar-playback");
  OneRecord(dir.path(), 4273);
  test_support::TempDir empty("radar-none");
  InServerTask([&] {
    radar_test::Capture cap;
    T_RADAR_SERVER_vSetRecordingDirectory(dir.c_str());
    StartSimulation();
    TakeSweeps();
    for (int i = 0; i < 4; ++i) T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_PLAYBACK);
    EXPECT_TRUE(TakeSweeps().empty());
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
  });
}

TEST(RadarServerTask, NoRecordingStillTogglesTransmit)
{
  test_support::TempDir empty("radar-none");
  InServerTask([&] {
    T_RADAR_SERVER_vSetRecordingDirectory(empty.c_str());
    StartSimulation();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_ACTIVE);
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_PLAYBACK);
    EXPECT_TRUE(TakeSweeps().empty());
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_READY);
  });
}

TEST(RadarServerTask, TheUnitsOwnBroadcastsAreNotTheRadars)
{
  if (!net_test::EnterNamespace()) GTEST_SKIP() << "no network namespace here";
  InServerTask([] {
    radar_test::Capture cap;
    T_RADAR_SERVER_vRunAsMasterForTest(STATE_NORMAL_RUN);
    const std::vector<U8> ready = {'#', 0x9A, 0x01, 0x00, 0x00};
    const U32 own = 127u | 77u << 8 | 0u << 16 | 1u << 24, peer = 127u | 77u << 8 | 0u << 16 | 2u << 24;
    T_RADAR_SERVER_vHandleDatagram(ready.data(), (U32)ready.size(), own);
    EXPECT_EQ(T_RADAR_SERVER_eRadarState(), RADAR_STATE_NOT_PRESENT);
    EXPECT_EQ(cap.Take(), Sent{});
    T_RADAR_SERVER_vHandleDatagram(ready.data(), (U32)ready.size(), peer);
    EXPECT_EQ(T_RADAR_SERVER_eRadarState(), RADAR_STATE_READY);
  });
}

TEST(RadarServerTask, TimedTransmissionAlternatesAndNoPauseIsPlainTransmission)
{
  InServerTask([] {
    radar_test::Capture cap;
    FoundRadar(cap);
    auto has = [](const Sent& s, const std::string& b) { return std::find(s.begin(), s.end(), b) != s.end(); };
    H_DATABASE_bUpdateValueU32(FCC("SRTP"), 0, P_NORMAL);
    Pump();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), TRUE, P_NORMAL);
    Pump();
    EXPECT_TRUE(has(cap.Take(), "26 74 11 0D"));
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_XMIT);  // no timer: nothing alternates
    EXPECT_EQ(cap.Take(), Sent{});

    T_RADAR_vToggleStopTransmission();  // as the radar view's stop key: both items cleared
    Pump();
    EXPECT_TRUE(has(cap.Take(), "26 74 00 0D"));
    H_DATABASE_bUpdateValueU32(FCC("SRTP"), 30, P_NORMAL);
    Pump();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), TRUE, P_NORMAL);
    Pump();
    EXPECT_TRUE(has(cap.Take(), "26 74 11 0D"));
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_XMIT);  // the on-time is over: pause
    EXPECT_EQ(cap.Take(), Sent{"26 74 00 0D"});
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_XMIT);  // the pause is over
    EXPECT_EQ(cap.Take(), Sent{"26 74 11 0D"});
    H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), FALSE, P_NORMAL);
    Pump();
    cap.Take();
    T_RADAR_SERVER_vOnTimer(SEMA_TIMER_RADAR_XMIT);  // cancelled
    EXPECT_EQ(cap.Take(), Sent{});
  });
}

// A network message the server does not handle (not yet running, or outside normal run) is
// released all the same: its buffers freed (the leak check sees any left), its mailbox's hold
// given back.
TEST(RadarServerTask, NetworkMailItDoesNotHandleIsReleased)
{
  InServerTask([] {
    for (MBOX box : {M_RADAR_SERVER, M_RADAR_SERVER_TCP}) {
      MSG_GMSG_RECEIVE* m = (MSG_GMSG_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
      memset(m, 0, sizeof *m);
      m->GenericMessage.Cmd = CMD_ID_GMSG_RECEIVE;
      m->Mailbox = box;
      ASSERT_TRUE(GMSG_bCreate(&m->MsgInfo, nullptr, GMSG_ID_RADAR_RECEIVE_DATA, nullptr, nullptr, 0));
      m->MsgInfo.bReceived = TRUE;
      T_RADAR_SERVER_vHandleMail(box, &m->GenericMessage);
      EXPECT_EQ(m->MsgInfo.pMsgHeader, nullptr) << box;
      H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
    }
  });
}
