// Recorded ping playback steps against a scripted recording reader: idling, the beam mask
// 'CSBP', the end of every beam, routing to the processing task and the pace of pings while a
// network source is shown. The clock, the sleeps and the recording reader are the test's own.
#include "t_read_record_pingdata.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ping_fixture.h"
#include "t_n_ping_director.h"
#include "t_n_ping_int.h"
#include "t_startup.h"
#include "t_view_review.h"
#include "u_ping.h"

namespace {

struct Read {
  U32 result;
  int beam;
  S32 delay;
  U32 stamp = 0;
};

struct World {
  std::deque<Read> script;
  int reads = 0;
  PING_DESCRIPTOR handed{};  // the descriptor as the reader got it
  U32 nowMs = 1000;
  std::vector<U32> sleeps;
  std::vector<bool> seeks;  // the seek flag as each read found it
} g;

U32 FakeNow() { return g.nowMs; }
void FakeSleep(U32 ms)
{
  g.sleeps.push_back(ms);
  g.nowMs += ms;
}

// The scripted recording reader, installed as the card module installs its own.
U32 ScriptedRead(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32, BOOLEAN* pbSeek)
{
  ++g.reads;
  g.handed = *pPing;
  g.seeks.push_back(*pbSeek);
  *pbSeek = FALSE;  // sought
  if (g.script.empty()) {
    *ps32DelayMs = 0;
    return RECORD_READ_NONE;
  }
  Read r = g.script.front();
  g.script.pop_front();
  pPing->Beam = (BEAM)r.beam;
  pPing->u32TimeStampMilliSeconds = r.stamp;
  pPing->u32NumberOfSamples = r.result == RECORD_READ_PING ? 50 : 0;
  *ps32DelayMs = r.delay;
  return r.result;
}

const MMC_PLAYBACK_CALLS kReader = {ScriptedRead, nullptr, nullptr, nullptr};

struct Mail {
  U32 cmd;
  int beam;
  U32 stamp;
};

class Playback : public ::testing::Test {
 protected:
  static ping_test::Root* root;
  static ping_test::Pool* pool;
  static void SetUpTestSuite()
  {
    root = new ping_test::Root;
    pool = new ping_test::Pool(3);
  }
  static void TearDownTestSuite()
  {
    delete pool;
    delete root;
  }
  void SetUp() override
  {
    g = World{};
    T_MMC_vInstallPlaybackCalls(&kReader);
    T_N_PING_vSetPlaybackClockForTest(FakeNow, FakeSleep);
    for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    // each test is a new playback
    U_PING_vSetPlayback(FALSE);
    T_N_PING_vRecordPlayback();
    U_PING_vSetSystemState(STATE_PLAYBACK);
    U_PING_vSetPlayback(TRUE);
    Mode(PLAYBACK_MODE_FORWARD);
    H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0, P_NORMAL);
    g.sleeps.clear();
  }
  void TearDown() override
  {
    Drain();
    T_N_PING_vSetPlaybackClockForTest(nullptr, nullptr);
    T_MMC_vInstallPlaybackCalls(nullptr);
    EXPECT_EQ(ping_test::FreeDescriptors(), 3);
  }
  static void Mode(U32 m) { H_DATABASE_bUpdateValueU32(FCC("CPSP"), m, P_NORMAL); }
  static U32 Item(const char (&k)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  // One step, its mail to the processing task kept in `mail` and the descriptors freed again
  // as the processing task would.
  std::vector<Mail> mail;
  void Step()
  {
    T_N_PING_vRecordPlayback();
    std::vector<Mail> m = Drain();
    mail.insert(mail.end(), m.begin(), m.end());
  }
  static std::vector<Mail> Drain()
  {
    std::vector<Mail> out;
    RTXCMSG* mail;
    while ((mail = L_MBOX_Receive(M_PROCESS)) != nullptr) {
      auto* m = (GENERIC_MESSAGE*)mail;
      if (m->Cmd == CMD_ID_SONAR_PROCESS_PING) {
        PING_DESCRIPTOR* p = ((PING_MESSAGE*)m)->pReturnDescriptor;
        out.push_back({m->Cmd, (int)p->Beam, p->u32TimeStampMilliSeconds});
        L_QUEUE_Put(Q_PING, &p);
      } else if (m->Cmd == CMD_ID_BLANK_SCROLL_PING) {
        out.push_back({m->Cmd, (int)((MSG_BLANK_SCROLL_PING*)m)->Beam, 0});
      }
      H_MEMORY_vDumpMail(mail);
    }
    return out;
  }
};
ping_test::Root* Playback::root;
ping_test::Pool* Playback::pool;

}  // namespace

TEST_F(Playback, IdlesWithoutPlaybackAndWhilePaused)
{
  U_PING_vSetPlayback(FALSE);
  T_N_PING_vRecordPlayback();
  U_PING_vSetPlayback(TRUE);
  for (U32 m : {PLAYBACK_MODE_PAUSED, PLAYBACK_MODE_PAUSED_BEGIN, PLAYBACK_MODE_PAUSED_END}) {
    Mode(m);
    T_N_PING_vRecordPlayback();
  }
  EXPECT_EQ(g.reads, 0);
  EXPECT_EQ(g.sleeps, (std::vector<U32>{500, 500, 500, 500}));
  EXPECT_EQ(ping_test::FreeDescriptors(), 3);
}

TEST_F(Playback, PingsBlanksAndNothingGoTheirWays)
{
  // descriptors left dirty by earlier journeys are cleared before the read
  for (PING_DESCRIPTOR& d : pool->d) {
    d.Beam = BEAM_HIGH_FREQUENCY;
    d.u8Transducer = 9;
    d.u32NumberOfSamples = 777;
    d.fDepthMetres = 3.0f;
    d.SimulatedFishList.bSimulatedFishList = FALSE;
    d.Location.bPositionValid = TRUE;
  }

  g.script = {{RECORD_READ_PING, 0, 120, 40}, {RECORD_READ_BLANK, 4, 80}, {RECORD_READ_NONE, 255, 30},
              {RECORD_READ_PING, 1, -5, 90}};
  for (int i = 0; i < 4; i++) Step();
  EXPECT_EQ(g.sleeps, (std::vector<U32>{120, 80, 30}));  // a negative delay sleeps not at all
  ASSERT_EQ(mail.size(), 3u);
  EXPECT_EQ(mail[0].cmd, (U32)CMD_ID_SONAR_PROCESS_PING);
  EXPECT_EQ(mail[0].stamp, 40u);
  EXPECT_EQ(mail[1].cmd, (U32)CMD_ID_BLANK_SCROLL_PING);
  EXPECT_EQ(mail[1].beam, 4);
  EXPECT_EQ(mail[2].beam, 1);
  EXPECT_EQ(g.handed.Beam, (BEAM)255);
  EXPECT_EQ(g.handed.u8Transducer, 0);
  EXPECT_EQ(g.handed.u32NumberOfSamples, 0u);
  EXPECT_EQ(g.handed.fDepthMetres, 0.0f);
  EXPECT_TRUE(g.handed.SimulatedFishList.bSimulatedFishList);
  EXPECT_FALSE(g.handed.Location.bPositionValid);
}

TEST_F(Playback, BeamCountsAsPingingForTwelveReadsOfOthers)
{
  g.script.push_back({RECORD_READ_PING, 0, 0});
  for (int i = 0; i < 13; i++) g.script.push_back({RECORD_READ_BLANK, 2, 0});
  Step();
  EXPECT_EQ(Item("CSBP"), 1u);
  for (int i = 0; i < 12; i++) {
    Step();
    EXPECT_EQ(Item("CSBP"), 1u) << "blank " << i + 1;
  }
  Step();
  EXPECT_EQ(Item("CSBP"), 0u);
  // a beam beyond the five leaves the mask alone
  g.script = {{RECORD_READ_PING, 1, 0}, {RECORD_READ_PING, 9, 0}, {RECORD_READ_BLANK, 9, 0}};
  for (int i = 0; i < 3; i++) Step();
  EXPECT_EQ(Item("CSBP"), 2u);
}

TEST_F(Playback, EndOfTheLastBeamPausesAtTheEnd)
{
  g.script = {{RECORD_READ_PING, 0, 0}, {RECORD_READ_PING, 4, 0}, {RECORD_READ_BEAM_ENDED, 0, 10},
              {RECORD_READ_BEAM_ENDED, 4, 10}};
  for (int i = 0; i < 3; i++) Step();
  EXPECT_EQ(Item("CSBP"), 16u);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_FORWARD);
  Step();
  EXPECT_EQ(Item("CSBP"), 0u);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
  EXPECT_EQ(g.sleeps, (std::vector<U32>{10, 300}));
  EXPECT_EQ(mail.size(), 2u);
}

TEST_F(Playback, WithANetworkSourceShownPingsWaitForTheirDueTime)
{
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_DI);
  g.script = {{RECORD_READ_PING, 0, 200, 0}, {RECORD_READ_PING, 0, 200, 200}, {RECORD_READ_PING, 0, 200, 400}};
  std::vector<U32> routedAt;
  for (int polls = 0; polls < 1000 && routedAt.size() < 3; polls++) {
    const int before = g.reads;
    const U32 now = g.nowMs;
    Step();
    if (g.reads != before) routedAt.push_back(now);
  }
  ASSERT_EQ(routedAt.size(), 3u);
  EXPECT_GE(routedAt[1] - routedAt[0], 200u);
  EXPECT_GE(routedAt[2] - routedAt[1], 200u);
  EXPECT_LE(routedAt[2] - routedAt[0], 402u);
  for (U32 s : g.sleeps) EXPECT_LE(s, 1u);  // no recorded delay was slept
  EXPECT_EQ(mail.size(), 3u);
}

TEST_F(Playback, ATurnOfThePlaybackDirectionMakesTheReaderSeek)
{
  ping_test::Set(FCC("CPSP"), PLAYBACK_MODE_FORWARD);
  s_bNeedSeekPing = FALSE;
  struct Case {
    U32 mode;
    bool seek;
  } cases[] = {{PLAYBACK_MODE_REVERSE, true},      {PLAYBACK_MODE_4XREVERSE, false}, {PLAYBACK_MODE_2XFORWARD, true},
               {PLAYBACK_MODE_FORWARD_SLOW, false}, {PLAYBACK_MODE_END_FILL, false},  {PLAYBACK_MODE_FORWARD, true}};
  for (const Case& c : cases) {
    ping_test::Set(FCC("CPSP"), c.mode);
    Step();
    Step();
    ASSERT_EQ(g.seeks.size(), 2u);
    EXPECT_EQ(g.seeks[0], c.seek) << "mode " << c.mode;
    EXPECT_FALSE(g.seeks[1]) << "one seek per turn, mode " << c.mode;
    g.seeks.clear();
  }
  // a turn just before this task sees the playback start is not lost
  U_PING_vSetPlayback(FALSE);
  Step();
  ping_test::Set(FCC("CPSP"), PLAYBACK_MODE_REVERSE);
  U_PING_vSetPlayback(TRUE);
  Step();
  EXPECT_EQ(g.seeks, (std::vector<bool>{true}));
}
