// A recording on a card played back through the ping chain: pings of two beams in the order of
// their time stamps at their recorded pace, each beam's end and the pause at the end, damaged
// and cut records passed over, and a recording that is not on any card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gp_navig.h"
#include "ping_fixture.h"
#include "t_read_record_pingdata.h"
#include "t_startup.h"
#include "t_view_review.h"
#include "u_ping.h"

namespace {

constexpr U32 kStart = 0x5F3E2A10;  // the recording's start time, as its header holds it

struct Rec {
  U8 beam;
  U32 stamp;
  U32 samples;
  U8 fill;
  U32 startWord = 0xC0DEAB21;
  U32 cut = 0;  // bytes left off the end of the record
  U32 declared = 0;  // sample count written, when not `samples`
  S32 lon = -1234, lat = 5678;  // Mercator metres
  U32 speed = 0;  // tenths of m/s + 0x10000, 0 when not valid
};

void BE32(std::string& s, U32 v)
{
  for (int sh = 24; sh >= 0; sh -= 8) s += (char)(v >> sh);
}

// A ping record: start word, the tagged fields in the writer's order, the samples.
std::string Record(const Rec& r, U32 number)
{
  std::string s;
  BE32(s, r.startWord);
  const U32 four[8] = {number, r.stamp, (U32)r.lon, (U32)r.lat, 0x104D2, r.speed, 0, 0};
  for (U32 id = 0; id < 8; id++) {
    s += (char)(0x80 | id);
    BE32(s, four[id]);
  }
  auto one = [&](U8 tag, U8 v) { s += (char)tag, s += (char)v; };
  one(0x50, r.beam);
  one(0x51, 1);
  s += (char)0x92;
  BE32(s, r.beam == 0 ? 83000 : 455000);
  one(0x53, 5);
  one(0x54, 2);
  s += (char)0x95;
  BE32(s, 26);
  one(0x56, 3);
  one(0x57, 4);
  s += (char)0xA0;
  BE32(s, r.declared ? r.declared : r.samples);
  s += (char)0x21;
  s += std::string(r.samples, (char)r.fill);
  s.resize(s.size() - r.cut);
  return s;
}

struct Mail {
  int beam;
  U32 stamp, samples;
  U8 first;
  BOOLEAN positionValid;
};

U32 g_nowMs = 1000;
std::vector<U32> g_sleeps;
U32 FakeNow() { return g_nowMs; }
void FakeSleep(U32 ms)
{
  g_sleeps.push_back(ms);
  g_nowMs += ms;
}

class CardPlayback : public ::testing::Test {
 protected:
  static ping_test::Root* root;
  static ping_test::Pool* pool;
  static void SetUpTestSuite()
  {
    root = new ping_test::Root;
    pool = new ping_test::Pool(2);
  }
  static void TearDownTestSuite()
  {
    delete pool;
    delete root;
  }
  void SetUp() override
  {
    g_sleeps.clear();
    T_N_PING_vSetPlaybackClockForTest(FakeNow, FakeSleep);
    for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    U_PING_vSetPlayback(FALSE);
    T_N_PING_vRecordPlayback();
    U_PING_vSetSystemState(STATE_PLAYBACK);
    U_PING_vSetPlayback(TRUE);
    Set("CPSP", PLAYBACK_MODE_FORWARD);
    Set("CSBP", 0);
    g_sleeps.clear();
  }
  void TearDown() override
  {
    T_N_PING_vSetPlaybackClockForTest(nullptr, nullptr);
    EXPECT_EQ(ping_test::FreeDescriptors(), 2);
  }
  static void Set(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
  static U32 Item(const char (&k)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  // Recording N on card 0: its header with the start time, and each beam's data and index.
  void Recording(U32 n, U32 start, const std::vector<Rec>& recs) const
  {
    char name[16];
    snprintf(name, sizeof name, "R%05u", (unsigned)n);
    const std::string dir = std::string("/mnt/mmc0/RECORD/") + name;
    std::filesystem::create_directories(root->Path(dir.c_str()));
    std::string header(64, '\0');
    header[0] = (char)0xC1;
    std::string date;
    BE32(date, start);
    header.replace(20, 4, date);
    root->Write((dir + ".DAT").c_str(), header);
    std::string data[5], index[5];
    U32 number = 0;
    for (const Rec& r : recs) {
      BE32(index[r.beam], r.stamp);
      BE32(index[r.beam], (U32)data[r.beam].size());
      data[r.beam] += Record(r, number++);
    }
    for (int b = 0; b < 5; b++) {
      if (data[b].empty()) continue;
      char tail[16];
      snprintf(tail, sizeof tail, "/B%03d.", b);
      root->Write((dir + tail + "SON").c_str(), data[b]);
      root->Write((dir + tail + "IDX").c_str(), index[b]);
    }
  }
  // Steps until playback pauses (or `limit` steps), with the pings the processing task got.
  std::vector<Mail> Play(int limit = 40)
  {
    std::vector<Mail> out;
    for (int i = 0; i < limit && Item("CPSP") == PLAYBACK_MODE_FORWARD; i++) {
      T_N_PING_vRecordPlayback();
      RTXCMSG* mail;
      while ((mail = L_MBOX_Receive(M_PROCESS)) != nullptr) {
        auto* m = (GENERIC_MESSAGE*)mail;
        if (m->Cmd == CMD_ID_SONAR_PROCESS_PING) {
          PING_DESCRIPTOR* p = ((PING_MESSAGE*)m)->pReturnDescriptor;
          out.push_back({(int)p->Beam, p->u32TimeStampMilliSeconds, p->u32NumberOfSamples, p->pu8RawSonarData[0],
                         p->Location.bPositionValid});
          L_QUEUE_Put(Q_PING, &p);
        }
        H_MEMORY_vDumpMail(mail);
      }
    }
    return out;
  }
};
ping_test::Root* CardPlayback::root;
ping_test::Pool* CardPlayback::pool;

}  // namespace

TEST_F(CardPlayback, TwoBeamsPlayInTimeOrderAtTheirPaceAndEnd)
{
  Recording(1, kStart - 1, {{0, 0, 10, 0x11}});  // another recording on the card
  Recording(2, kStart,
            {{0, 0, 300, 0x20}, {4, 100, 200, 0x40}, {0, 250, 300, 0x21}, {4, 3750, 200, 0x41}, {0, 3800, 300, 0x22}});
  Set("CRST", kStart);
  std::vector<Mail> got = Play();
  ASSERT_EQ(got.size(), 5u);
  const int beams[] = {0, 4, 0, 4, 0};
  const U32 stamps[] = {0, 100, 250, 3750, 3800};
  const U8 firsts[] = {0x20, 0x40, 0x21, 0x41, 0x22};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(got[i].beam, beams[i]);
    EXPECT_EQ(got[i].stamp, stamps[i]);
    EXPECT_EQ(got[i].first, firsts[i]);
    EXPECT_TRUE(got[i].positionValid);
  }
  EXPECT_EQ(got[0].samples, 300u);
  EXPECT_EQ(got[1].samples, 200u);
  // the gaps slept: 100, 150, then 3500 capped at 2000, then 50 (the read takes no time on the
  // test's clock)
  ASSERT_GE(g_sleeps.size(), 4u);
  const U32 gaps[] = {100, 150, 2000, 50};
  for (int i = 0; i < 4; i++) EXPECT_EQ(g_sleeps[i], gaps[i]);
  EXPECT_EQ(Item("CPTS"), 1u);
  EXPECT_EQ(Item("CPFL"), 83000u);
  EXPECT_EQ(Item("CSBP"), 0u);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
}

TEST_F(CardPlayback, DamagedAndCutRecordsArePassedOver)
{
  Recording(3, kStart + 1,
            {{0, 0, 100, 0x30},
             {0, 100, 100, 0x31, 0xC0DEAB77},             // a wrong start word
             {0, 200, 100, 0x32, 0xC0DEAB21, 0, 200000},  // more samples declared than the file holds
             {0, 300, 100, 0x33},
             {0, 400, 100, 0x34, 0xC0DEAB21, 40}});       // the last record cut short
  Set("CRST", kStart + 1);
  std::vector<Mail> got = Play();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 0x30);
  EXPECT_EQ(got[1].first, 0x33);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
}

TEST_F(CardPlayback, ManyDamagedRecordsInARowEndOneStepWithoutAPing)
{
  std::vector<Rec> recs;
  for (U32 i = 0; i < 7; i++) recs.push_back({0, i * 10, 50, (U8)i, 0x12345678});
  recs.push_back({0, 70, 50, 0x77});
  Recording(4, kStart + 2, recs);
  Set("CRST", kStart + 2);
  T_N_PING_vRecordPlayback();
  EXPECT_EQ(g_sleeps, (std::vector<U32>{100}));
  std::vector<Mail> got = Play();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 0x77);
}

TEST_F(CardPlayback, ARecordingOnNoCardPlaysNothing)
{
  Recording(5, kStart + 3, {{0, 0, 10, 1}});
  Set("CRST", kStart + 99);
  Play(3);
  EXPECT_EQ(g_sleeps, (std::vector<U32>{300, 300, 300}));
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_FORWARD);
  // a header file too short to hold the start time is no match either
  root->Write("/mnt/mmc0/RECORD/R00006.DAT", std::string(10, '\0'));
  Play(1);
  EXPECT_EQ(Item("CSBP"), 0u);
}

// The boat follows the recording: its position in Mercator metres and degrees, heading, speed and
// the time of day of each ping; leaving playback for normal running takes them away again.
TEST_F(CardPlayback, PingsPublishTheBoatAsRecordedUntilCleanedUp)
{
  POINT at = {}, later = {};
  const POSITION atDegrees = {50.4933, -1.0617}, laterDegrees = {50.4940, -1.0617};
  ASSERT_EQ(nv_DegrToMeter(&atDegrees, &at), GP_SUCCESS);
  ASSERT_EQ(nv_DegrToMeter(&laterDegrees, &later), GP_SUCCESS);
  for (FOURCHARID k : {FCC("ISPD"), FCC("ISOG"), FCC("SDTM")}) H_DATABASE_vDeleteEntry(k);
  Rec first = {0, 0, 10, 1};
  first.lon = at.x, first.lat = at.y;
  Rec second = {0, 4500, 10, 2};
  second.lon = later.x, second.lat = later.y, second.speed = 0x10000 + 25;
  Rec third = {0, 5000, 10, 3};
  third.lon = later.x, third.lat = later.y;
  Recording(7, kStart + 4, {first, second, third});
  Set("CRST", kStart + 4);
  ASSERT_EQ(Play(1).size(), 1u);
  S32 lat = 0;
  F32 f = 0;
  EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr));
  EXPECT_EQ(lat, at.y);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ILTD"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, 50.4933, 1e-4);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ILND"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, -1.0617, 1e-4);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("IHDG"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, 123.4, 1e-3);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("ISOG"), nullptr, nullptr, nullptr)) << "no speed recorded";
  EXPECT_EQ(Item("IDTM"), kStart + 4);
  Play();
  EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr));
  EXPECT_EQ(lat, later.y);
  for (FOURCHARID k : {FCC("ISOG"), FCC("ISPD")}) {
    EXPECT_TRUE(H_DATABASE_bFetchFloat(k, &f, nullptr, nullptr));
    EXPECT_NEAR(f, 2.5, 1e-4);
  }
  EXPECT_EQ(Item("IDTM"), kStart + 4 + 5);
  T_MMC_vCleanupDatabaseAfterPlayback();
  for (FOURCHARID k : {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"), FCC("IHDG"), FCC("IDTM"), FCC("ISOG"),
                       FCC("ISPD")})
    EXPECT_FALSE(H_DATABASE_bFetch(k, nullptr, nullptr, nullptr));
}
