// The radar client task in its own table task: the multicast datagrams turned into mail for the
// radar data task, the network steps against a discovery and network of the test's, the relay
// of local settings and the server's setting changes. Each case runs in a process of its own
// (the client's state is the task's).
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "radar_wire.h"
#include "t_radar_client.h"
#include "t_startup.h"
#include "t_sudp_in.h"
#include "u_gmsg.h"
#include "u_view.h"

// Named, with the cases inside: the folder's files are compiled together.
namespace radar_client_test {

const char kServer[] = "127.82.0.1";
const char kGroup[] = "239.15.1.7";
// Stored as 'SMAC' before the client starts; register and unregister requests must both carry it
// as their identity word.
const U32 kMac = 0x2B3C4D5E;

// The network and discovery as the test sets them; what the client did, in order.
struct Net {
  // The defaults describe a unit that can join at once: network ready, another unit the master,
  // discovery successful. A test changes a field between two network steps and the next step sees
  // it, because the functions in kNet read g_net on each call.
  bool ready = true, master = false, found = true, mailboxOk = true;
  std::string server = kServer, group = kGroup;
  U32 masterState = 3;
  std::vector<std::string> calls;
  // TakeCalls does not empty this list, so its indexes count from the start of the case: in the
  // settings test CRGN is entry 0 and CRRG entry 1.
  std::vector<RADAR_SETTING_CHANGE> settings;
} g_net;

std::string Dotted(U32 a)
{
  return std::to_string(a & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a >> 16 & 0xFF) + "." +
         std::to_string(a >> 24);
}

// The lambdas capture nothing, so they convert to plain function pointers; that is why their state
// lives in g_net. The entries are positional and must keep the order of the structure's members.
// Actions are logged in calls but queries are not, so the expected lists do not depend on how
// often the client asks.
const T_RADAR_CLIENT_NET kNet = {
    []() -> BOOLEAN { return g_net.ready ? TRUE : FALSE; },
    [](U32* a) -> BOOLEAN {
      if (g_net.master && a) *a = HP_UDP_u32ParseAddress("127.82.0.2");
      return g_net.master ? TRUE : FALSE;
    },
    [](char* server, char* group, U32* state) -> BOOLEAN {
      // A failed discovery returns before writing, so the client gets no server, group or state
      // from it.
      if (!g_net.found) return FALSE;
      strcpy(server, g_net.server.c_str());
      strcpy(group, g_net.group.c_str());
      *state = g_net.masterState;
      return TRUE;
    },
    [](char* ip) { strcpy(ip, "127.82.0.2"); },
    []() -> BOOLEAN {
      g_net.calls.push_back("mailbox");
      return g_net.mailboxOk ? TRUE : FALSE;
    },
    [] { g_net.calls.push_back("no mailbox"); },
    [](const char* group, BOOLEAN join) -> BOOLEAN {
      // The group is part of the entry, so a test can tell whether the client leaves the group it
      // joined or the one discovery reports now.
      g_net.calls.push_back(std::string(join ? "join " : "leave ") + group);
      return TRUE;
    },
    [](const GMSG_ADDRESS* to, GMSG_ID_TYPE id, const void* msg) -> BOOLEAN {
      const std::string where = Dotted(to->uAddr.Socket.u32Address) + ":" + std::to_string(to->uAddr.Socket.u32Port);
      // Requests and setting changes share this one send function, and only the id tells which
      // structure msg points to, so it has to be tested before the cast.
      if (id == GMSG_ID_RADAR_REQUEST_DATA) {
        const radarRequestDataType* q = (const radarRequestDataType*)msg;
        EXPECT_EQ(q->u32MacAddress, kMac) << "the identity word is 'SMAC'";
        g_net.calls.push_back(std::string(q->registerFlag ? "register " : "unregister ") + where);
      } else {
        const RADAR_SETTING_CHANGE* m = (const RADAR_SETTING_CHANGE*)msg;
        // Kept as a copy, so that a test can look at the fields after the send has returned.
        g_net.settings.push_back(*m);
        g_net.calls.push_back("setting " + where);
      }
      return TRUE;
    },
};

// The swap empties the log, so each expectation covers only what the client did since the previous
// take. An empty result proves that a step did nothing.
std::vector<std::string> TakeCalls()
{
  std::vector<std::string> out;
  out.swap(g_net.calls);
  return out;
}

// Moved on by hand, so the 30 s data watch can be tested to the millisecond without waiting. The
// tests use only differences; the starting value has no role.
U32 g_nowMs = 5000000;
U32 Now() { return g_nowMs; }

U32 FetchU32(FOURCHARID k)
{
  // Stays in place when the fetch writes nothing, which is how a test sees that an unknown key
  // such as 'ZZZZ' was not stored.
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

// The client's own mail handled until none is left, as its task loop does.
void Pump()
{
  // The queue is read again after each mail, so mail queued while another is being handled is
  // dealt with in the same call. Database changes reach the client this way: without a Pump after
  // an update it has not yet seen the new value.
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_CLIENT)) {
    T_RADAR_CLIENT_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// What the radar data task received, freed.
struct DataMail {
  std::vector<MSG_RADAR_DATA> sweeps;
  std::vector<std::pair<U32, U32>> sectors;
};
// Empties the radar data task's mailbox in the test's own task. Sweeps and sectors land in
// separate lists, so their order relative to each other is lost; mail with other commands is freed
// and not reported.
DataMail TakeDataMail()
{
  DataMail out;
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    // The whole message is copied out, because the mail is released at the end of this pass.
    if (g->Cmd == CMD_ID_RADAR_DATA) out.sweeps.push_back(*(const MSG_RADAR_DATA*)m);
    if (g->Cmd == CMD_ID_SECTOR_BLANK_DATA) {
      const MSG_SECTOR_BLANK_DATA* s = (const MSG_SECTOR_BLANK_DATA*)m;
      out.sectors.push_back({s->u32SectorBlankStart, s->u32SectorBlankEnd});
    }
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// A setting change in its wire bytes, its header claiming an address (the master's server by
// default), over a connection from `via` (the claimed address when null).
void FromServer(const char* key, U32 value, const char* from = kServer, const char* via = nullptr)
{
  // The handler runs inside this call, so its direct effects can be checked at once; the
  // database's notices of them wait for Pump. Delivery must succeed even for messages the client
  // ignores, so a refusal shows only in the database or in calls.
  EXPECT_TRUE(radar_test::Deliver(T_RADAR_CLIENT_bHandleSettingChange, &DT_RADAR_SETTING_CHANGE,
                                  GMSG_ID_RADAR_SETTING_CHANGE, radar_test::SettingChangeBytes(key, value), from, 50112,
                                  via));
}
void FromServerFloat(const char* key, F32 f)
{
  // The value word carries the float's bit pattern, not a converted number: 360.0f travels as
  // 0x43B40000, low byte first.
  U32 v;
  memcpy(&v, &f, 4);
  FromServer(key, v);
}

// A multicast datagram as the UDP input task mails it: the body is the client's to free.
void Multicast(const std::vector<U8>& bytes)
{
  MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
  // At least one byte is allocated, so an empty datagram still has a body to free; its length
  // stays 0.
  m->cpMessageBody = (U8*)H_MEMORY_pvMalloc(bytes.size() ? bytes.size() : 1);
  if (!bytes.empty()) memcpy(m->cpMessageBody, bytes.data(), bytes.size());
  m->u32MessageLength = (U32)bytes.size();
  m->u32Port = 50881;
  T_RADAR_CLIENT_vHandleMail(&m->GenericMessage);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
}

// Builds a data datagram: a 44-byte header, then half a byte per sample. The defaults give 44 + 4
// * 512 / 2 = 1068 bytes. The two-byte header fields are stored low byte first. A nonzero length
// cuts the result while the header goes on declaring the full size, which makes a truncated
// datagram.
std::vector<U8> Data(U32 first, U32 sweeps = 4, U32 samples = 512, U32 perRotation = 1024, size_t length = 0)
{
  std::vector<U8> p(44 + sweeps * samples / 2, 0);
  p[0] = '{';
  p[37] = (U8)sweeps;
  p[38] = (U8)samples, p[39] = (U8)(samples >> 8);
  p[40] = (U8)perRotation, p[41] = (U8)(perRotation >> 8);
  p[42] = (U8)first, p[43] = (U8)(first >> 8);
  // A varying pattern, so that sweep data copied from a wrong offset fails the comparison.
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)(i * 7);
  if (length) p.resize(length);  // cut short
  return p;
}

void Mail(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->Cmd = cmd;
  // Handed straight to the handler instead of the mailbox, so the reaction is complete on return.
  // Mail that the reaction queues still needs a Pump.
  T_RADAR_CLIENT_vHandleMail(m);
  H_MEMORY_vDumpMail(&m->msghdr);
}

// Reads and clears in one go: a signalled semaphore is set back to pending, so a second call is
// true only after a new signal. The master test relies on this to show that the signal comes once.
bool Signalled(SEMA s)
{
  const bool on = L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE;
  L_SEMA_SetPending(s);
  return on;
}

// Runs body in the client's table task (its timers are the task's own) and waits for it.
// The unit runs normally, its 'SMAC' is kMac and the view is the radar's.
void InClientTask(std::function<void()> body, U32 state = STATE_NORMAL_RUN)
{
  // The database is emptied and filled, and the network and clock are replaced, before the task
  // starts, so T_RADAR_CLIENT_vStart already finds the test's values.
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  g_net = Net();
  T_RADAR_CLIENT_vSetNetForTest(&kNet);
  T_RADAR_CLIENT_vSetClockForTest(Now);
  H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), kMac, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), state, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_EQ(lsvc_test::StartTask(RADARCLIENTTASK, [&] {
              T_RADAR_CLIENT_vStart();
              // A failed ASSERT in body returns from body only, so the shutdown mail is still
              // handled and the task can end.
              body();
              Mail(CMD_ID_SHUTDOWN);
            }),
            0);
  // body and the lambda around it are used by reference from the other task, so this function must
  // not return before that task has finished. The test network is also removed only after that.
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARCLIENTTASK));
  T_RADAR_CLIENT_vSetNetForTest(nullptr);
}

// Run system: joined in the first step, registered (model 6 known) in the second.
void Registered()
{
  // The run command performs the first network step itself, so a single explicit step is enough to
  // register.
  Mail(CMD_ID_RUN_SYSTEM);
  Pump();
  T_RADAR_CLIENT_vSetupNetworkInterface();
  FromServer("SRMC", 6);
  Pump();
  // What the start produced is thrown away, so each case begins with an empty log and no waiting
  // data mail.
  TakeCalls();
  TakeDataMail();
}

TEST(RadarClientTask, DataDatagramsBecomeSweepMail)
{
  InClientTask([] {
    Registered();
    const std::vector<U8> d = Data(8);
    Multicast(d);
    DataMail got = TakeDataMail();
    ASSERT_EQ(got.sweeps.size(), 1u);
    const MSG_RADAR_DATA& m = got.sweeps[0];
    EXPECT_EQ(m.header.Cmd, (CMD_ID)CMD_ID_RADAR_DATA);
    EXPECT_EQ(m.u32Step, 4u);
    EXPECT_EQ(m.u32SweepPosition, 8u);
    // 1068 is the whole datagram, header included: 44 + 4 * 512 / 2. The comparison below covers
    // the header too.
    EXPECT_EQ(m.u32DataLen, 1068u);
    EXPECT_EQ(m.u32SweepsPerRevolution, 1024u);
    EXPECT_EQ(m.u32SweepsPerPacket, 4u);
    EXPECT_EQ(memcmp(m.u32Data, d.data(), 1068), 0);
    EXPECT_EQ(m.u32RangeIdx, 0u);

    // Dropped, each with nothing read past the datagram or the mail.
    struct Case {
      const char* what;
      std::vector<U8> bytes;
    };
    // Each malformed data datagram has a first sweep not used before (12, 16, 20, 24), so the
    // repeat rule cannot be what drops it. The lengths 43 and 1067 are one byte short of the
    // header and of the declared 1068 bytes.
    const std::vector<Case> dropped = {
        {"the same first sweep again", Data(8)},
        {"a first sweep not below the sweeps per rotation", Data(1024)},
        {"no sweeps per rotation", Data(12, 4, 512, 0)},
        {"shorter than its header", Data(16, 4, 512, 1024, 43)},
        {"shorter than its declared sweeps", Data(20, 4, 512, 1024, 1067)},
        {"more data than a sweep mail holds", Data(24, 9, 1024)},
        {"'&'", {'&', 0x74, 0x11, 0x0D}},
        {"another '#'", {'#', 0x9A, 0x01, 0, 0, 0}},
        {"a short blank sector", {'#', 0x9C, 0x08, 0x10, 0x08}},
    };
    for (const Case& c : dropped) {
      Multicast(c.bytes);
      const DataMail none = TakeDataMail();
      EXPECT_TRUE(none.sweeps.empty() && none.sectors.empty()) << c.what;
    }
    // Only the unknown type '!' (0x21) has to be reported. The empty datagram has no type byte to
    // look at and must simply yield no sweep.
    testing::internal::CaptureStdout();
    Multicast({'!', 1, 2});
    Multicast({});
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "wdx T_RADAR_CLIENT_bHandleReceiveSUDP message type not handled 0x21"),
              std::string::npos);
    EXPECT_TRUE(TakeDataMail().sweeps.empty());

    // Outside a radar view the data only counts as a sign of life.
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), 1, P_NORMAL);
    // The client learns of the new view from the database's notice, so this must come before the
    // datagram.
    Pump();
    Multicast(Data(28));
    EXPECT_TRUE(TakeDataMail().sweeps.empty());
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_PLUS_CHART_VIEW_PRIORITY, P_NORMAL);
    Pump();
    // Twice the sweeps of half the samples, again 8 * 128 + 44 = 1068 bytes, but with 2048 sweeps
    // per rotation the step is 2 instead of 4.
    Multicast(Data(32, 8, 256, 2048));
    got = TakeDataMail();
    ASSERT_EQ(got.sweeps.size(), 1u);
    EXPECT_EQ(got.sweeps[0].u32Step, 2u);
    EXPECT_EQ(got.sweeps[0].u32DataLen, 8u * 128 + 44);
  });
}

TEST(RadarClientTask, BlankSectorsFollowTheHeadingLineAdjustment)
{
  InClientTask([] {
    Registered();
    struct Case {
      U32 srha, start, end;
    };
    // The same datagram each time; both ends move by twice SRHA, modulo 1024. For 5 that is 16 +
    // 10 = 26 and 64 + 10 = 74. For 1000, 2016 becomes 992 and 2064 becomes 16, so the start may
    // be greater than the end when the sector crosses zero.
    for (const Case& c : {Case{0, 16, 64}, Case{5, 26, 74}, Case{1000, 992, 16}}) {
      FromServer("SRHA", c.srha);
      EXPECT_EQ(FetchU32(FCC("SRHA")), c.srha);
      Multicast({'#', 0x9C, 0x08, 0x10, 0x08, 0x40});
      const DataMail got = TakeDataMail();
      ASSERT_EQ(got.sectors.size(), 1u) << c.srha;
      EXPECT_EQ(got.sectors[0], std::make_pair(c.start, c.end)) << c.srha;
    }
    // The server's sector start and end: one mail once both have come.
    FromServer("SRSB", 100);
    EXPECT_TRUE(TakeDataMail().sectors.empty());
    FromServer("SRSE", 200);
    EXPECT_EQ(TakeDataMail().sectors, (std::vector<std::pair<U32, U32>>{{100, 200}}));
  });
}

TEST(RadarClientTask, SettingsTravelBothWaysWithoutAnEcho)
{
  InClientTask([] {
    Registered();
    // A local change: the client hears of it through the database and relays it to the server when
    // pumped.
    H_DATABASE_bUpdateValueU32(FCC("CRGN"), 130, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"setting 127.82.0.1:50112"}));
    ASSERT_EQ(g_net.settings.size(), 1u);
    const RADAR_SETTING_CHANGE& m = g_net.settings[0];
    EXPECT_EQ(m.Cmd, (CMD_ID)CMD_ID_RADAR_SETTING_CHANGE);
    EXPECT_EQ(m.FourCharId, FCC("CRGN"));
    EXPECT_EQ(m.dbValue.u32Val, 130u);
    EXPECT_TRUE(m.bValid);
    // The server's echo updates the copy; the database's notice of it sends nothing back.
    FromServer("CRGN", 130);
    Pump();
    EXPECT_EQ(FetchU32(FCC("CRGN")), 130u);
    EXPECT_TRUE(TakeCalls().empty());

    FromServerFloat("SRPP", 360.0f);
    // A full turn is stored as 0, not as 360.
    EXPECT_EQ(FetchFloat(FCC("SRPP")), 0.0f);
    FromServerFloat("CRRG", 1.5f);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    Pump();
    EXPECT_TRUE(TakeCalls().empty()) << "values from the server go nowhere";
    // The same key that was silent when the server set it is relayed when changed locally, so the
    // source of the change decides, not the key.
    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 3.0f, P_NORMAL);
    Pump();
    ASSERT_EQ(g_net.settings.size(), 2u);
    EXPECT_EQ(g_net.settings[1].dbValue.fVal, 3.0f);
    TakeCalls();

    // Another address, an unknown key: nothing changes.
    FromServer("CRGN", 7, "127.82.0.9");
    EXPECT_EQ(FetchU32(FCC("CRGN")), 130u);
    // Another host whose header claims the master's address: none of it is taken.
    struct Forged {
      const char* key;
      U32 value;
    };
    // The values differ from those held, so an accepted one would show: 77 against 130 for CRGN,
    // 10 against 6 for SRMC, and 0x40C00000, which is 6.0f, against 3.0f for CRRG.
    for (const Forged& f : {Forged{"CRSE", 3}, {"SRMC", 10}, {"CRGN", 77}, {"CRRG", 0x40C00000u}, {"SRIR", 2},
                            {"CRSC", 55}, {"SRFC", 4}, {"CRXM", 1}})
      FromServer(f.key, f.value, kServer, "127.82.0.9");
    EXPECT_EQ(FetchU32(FCC("CRGN")), 130u);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 3.0f);
    EXPECT_EQ(FetchU32(FCC("SRMC")), 6u);
    BOOLEAN transmitting = FALSE;
    H_DATABASE_bFetchBoolean(FCC("CRXM"), &transmitting, nullptr, nullptr);
    EXPECT_FALSE(transmitting);
    FromServer("ZZZZ", 7);
    EXPECT_EQ(FetchU32(FCC("ZZZZ")), 0xDEADu);

    FromServer("CRSE", RADAR_STATE_TUNE_FAIL);
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_TUNE_FAIL);
    // One state message from the server updates both CRSE and IRDR.
    EXPECT_EQ(FetchU32(FCC("IRDR")), (U32)RADAR_STATE_TUNE_FAIL);
    EXPECT_STREQ(T_RADAR_CLIENT_pcStateName(RADAR_STATE_TUNE_FAIL), "Tune Fail");

    // Transmission from the server; with the master in simulation the message shows.
    FromServer("CRXM", 1);
    BOOLEAN on = FALSE;
    H_DATABASE_bFetchBoolean(FCC("CRXM"), &on, nullptr, nullptr);
    EXPECT_TRUE(on);
    Pump();
    EXPECT_TRUE(TakeCalls().empty());
    FromServer("CRXM", 0);
    H_DATABASE_bFetchBoolean(FCC("CRXM"), &on, nullptr, nullptr);
    EXPECT_FALSE(on);

    FromServer("SRMC", 0);
    EXPECT_EQ(FetchU32(FCC("SRIR")), 0u);
    EXPECT_EQ(FetchU32(FCC("SRMC")), 6u) << "0 is not stored";
  });
}

TEST(RadarClientTask, AModelOutsideThePulseFamilyEndsTheClient)
{
  InClientTask([] {
    Registered();
    FromServer("SRMC", 83);
    // The client leaves while handling the message itself, with no network step or Pump. Unlike a
    // departure in a network step, the log has no "no mailbox" entry.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"unregister 127.82.0.1:50112", "leave 239.15.1.7"}));
    H_DATABASE_bUpdateValueU32(FCC("CRGN"), 140, P_NORMAL);
    Pump();
    EXPECT_TRUE(TakeCalls().empty()) << "no relaying";
  });
}

TEST(RadarClientTask, TheNetworkStepsJoinRegisterLeaveAndStartOver)
{
  InClientTask([] {
    Mail(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"mailbox", "join 239.15.1.7"}));
    EXPECT_TRUE(T_RADAR_CLIENT_bJoined());
    // Joined but not yet registered, and no model has come from the server.
    EXPECT_FALSE(T_RADAR_CLIENT_bSynchronised());
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"register 127.82.0.1:50112"}));
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty()) << "registered: nothing to do";

    // The master gone from discovery: the next step leaves, the one after starts over.
    g_net.found = false;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    // The order matters: the unregister request goes out before the mailbox is closed and the
    // group left. The server's address must come from what the client remembers, as discovery no
    // longer supplies one.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"unregister 127.82.0.1:50112", "no mailbox", "leave 239.15.1.7"}));
    EXPECT_FALSE(T_RADAR_CLIENT_bJoined());
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty());
    g_net.found = true;
    g_net.group = "239.15.1.8";
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"mailbox", "join 239.15.1.8"}));
    EXPECT_TRUE(Signalled(SEMA_RADAR_RESTART_TRANSMIT)) << "after an unregistration";
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"register 127.82.0.1:50112"}));
    // The master's group changes: leave.
    g_net.group = kGroup;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"unregister 127.82.0.1:50112", "no mailbox", "leave 239.15.1.8"}));
  });
}

TEST(RadarClientTask, NoDataWhileTransmittingRejoinsOncePerStep)
{
  InClientTask([] {
    Registered();
    FromServer("CRXM", 1);
    // Gives the watch its starting point: the silence is measured from this datagram.
    Multicast(Data(8));
    TakeDataMail();
    g_nowMs += 30000;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty()) << "30 s is not more than 30 s";
    g_nowMs += 1;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    // Only the group membership is renewed; the registration with the server and the mailbox stay
    // as they are.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"leave 239.15.1.7", "join 239.15.1.7"}));
    g_nowMs += 10000;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty()) << "the rejoin restarts the watch";
    // 10000 + 25000 = 35000 ms since the rejoin, past the limit again although no data came in
    // between.
    g_nowMs += 25000;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"leave 239.15.1.7", "join 239.15.1.7"}));
    // Outside a radar view the watch is off.
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), 1, P_NORMAL);
    Pump();
    g_nowMs += 60000;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty());
  });
}

TEST(RadarClientTask, TheAddressLostWhileTransmittingMeansNoRadar)
{
  InClientTask([] {
    Registered();
    FromServer("CRSE", RADAR_STATE_ACTIVE);
    FromServer("CRXM", 1);
    g_net.found = false;
    // Discovery fails first, so the client has already left when the address goes; the state must
    // still be corrected in the next step.
    T_RADAR_CLIENT_vSetupNetworkInterface();  // leaves
    TakeCalls();
    g_net.ready = false;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(FetchU32(FCC("CRSE")), (U32)RADAR_STATE_NOT_PRESENT);
    EXPECT_EQ(FetchU32(FCC("IRDR")), (U32)RADAR_STATE_NOT_PRESENT);
    // Starts as TRUE so that a fetch that writes nothing fails the check below.
    BOOLEAN on = TRUE;
    H_DATABASE_bFetchBoolean(FCC("CRXM"), &on, nullptr, nullptr);
    EXPECT_FALSE(on);
  });
}

TEST(RadarClientTask, OnTheMasterTheClientNeverJoins)
{
  InClientTask([] {
    g_net.master = true;
    Mail(CMD_ID_RUN_SYSTEM);
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(Signalled(SEMA_RADAR_RESTART_TRANSMIT)) << "no unregistration yet";
    // Registered elsewhere, then made the master: one signal after the unregistration.
    g_net.master = false;
    // Two steps, one to join and one to register, so that there is a registration to withdraw when
    // the unit becomes the master.
    T_RADAR_CLIENT_vSetupNetworkInterface();
    T_RADAR_CLIENT_vSetupNetworkInterface();
    g_net.master = true;
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"mailbox", "join 239.15.1.7", "register 127.82.0.1:50112",
                                                     "unregister 127.82.0.1:50112", "no mailbox", "leave 239.15.1.7"}));
    // The step that left did only that; this further step runs as the master before the signal is
    // checked.
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_TRUE(Signalled(SEMA_RADAR_RESTART_TRANSMIT));
    T_RADAR_CLIENT_vSetupNetworkInterface();
    EXPECT_FALSE(Signalled(SEMA_RADAR_RESTART_TRANSMIT)) << "once";
    EXPECT_TRUE(TakeCalls().empty());
  });
}

TEST(RadarClientTask, AUnitNotInNormalRunStaysIdle)
{
  InClientTask(
      [] {
        Mail(CMD_ID_RUN_SYSTEM);
        EXPECT_TRUE(TakeCalls().empty()) << "no registration";
        H_DATABASE_bUpdateValueU32(FCC("CRGN"), 99, P_NORMAL);
        Pump();
        // A valid datagram that would become a sweep in normal run, so the unit's state is what
        // stops it.
        Multicast(Data(8));
        EXPECT_TRUE(TakeDataMail().sweeps.empty()) << "network mail is dropped";
        EXPECT_TRUE(g_net.settings.empty());
        // A unit-network message is released unhandled (the leak check sees buffers left).
        MSG_GMSG_RECEIVE* m = (MSG_GMSG_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
        memset(m, 0, sizeof *m);
        m->GenericMessage.Cmd = CMD_ID_GMSG_RECEIVE;
        m->Mailbox = M_RADAR_CLIENT;
        ASSERT_TRUE(GMSG_bCreate(&m->MsgInfo, nullptr, GMSG_ID_RADAR_SETTING_CHANGE, nullptr, nullptr, 0));
        m->MsgInfo.bReceived = TRUE;
        T_RADAR_CLIENT_vHandleMail(&m->GenericMessage);
        // The client has to free the message's contents even when it ignores them; the mail around
        // them is released here by the test.
        EXPECT_EQ(m->MsgInfo.pMsgHeader, nullptr);
        H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
      },
      STATE_SIMULATION);
}

TEST(RadarClientTask, DefaultsReadBackAClampedRangeIndex)
{
  InClientTask([] {
    Registered();
    FromServer("SG16", 77);
    FromServer("SS16", 99);
    // A stronger source holds an index past the tables: the defaults read it back clamped.
    H_DATABASE_bUpdateEverythingU32(FCC("SRRI"), 40, 1, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    Mail(CMD_ID_RESET_POS);
    EXPECT_EQ(FetchU32(FCC("SRRI")), 40u);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 77u);
    EXPECT_EQ(FetchU32(FCC("CRSC")), 99u);
    EXPECT_EQ(FetchU32(FCC("SRTD")), 166u);
  });
}

}  // namespace radar_client_test
