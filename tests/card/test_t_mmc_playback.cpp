// Sonar playback from a card: the beams of a recording in the order of their time stamps at
// their recorded pace, the fast and slow modes, blank pings backward past a beam's start, seeks,
// damaged and cut records passed over, the end of the index, and the boat published from the
// recording until playback is left.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "gp_navig.h"
#include "h_database.h"
#include "t_mmc_message.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"

using namespace card_test;

namespace {

constexpr U32 kStart = 0x5F3E2A10;  // the recording's start time, as its header holds it

struct Rec {
  U8 beam;
  U32 stamp;
  U32 samples = 10;
  U8 fill = 0;
  U32 startWord = 0xC0DEAB21;
  U32 cut = 0;       // bytes left off the end of the record
  U32 declared = 0;  // sample count written, when not `samples`
  S32 lon = -1234, lat = 5678;  // Mercator metres
  U32 heading = 0x104D2, speed = 0;
  U8 cycles = 5, transducer = 1;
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
  const U32 four[8] = {number, r.stamp, (U32)r.lon, (U32)r.lat, r.heading, r.speed, 0, 0};
  for (U32 id = 0; id < 8; id++) {
    s += (char)(0x80 | id);
    BE32(s, four[id]);
  }
  auto one = [&](U8 tag, U8 v) { s += (char)tag, s += (char)v; };
  one(0x50, r.beam);
  one(0x51, r.transducer);
  s += (char)0x92;
  BE32(s, r.beam == 0 ? 83000 : 455000);
  one(0x53, r.cycles);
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

std::vector<unsigned char> ToBytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// Recording n on card 0: its header and each recorded beam's data and index; the header's name.
std::string MakeRecording(U32 n, const std::vector<Rec>& recs)
{
  char name[48];
  snprintf(name, sizeof name, "/mnt/mmc0/RECORD/R%05u", (unsigned)n);
  const std::string dir = name;
  card_test::Recording r;
  r.date = kStart;
  WriteRecordHeader(dir + ".DAT", r);
  std::string data[5], index[5];
  U32 number = 0;
  for (const Rec& rec : recs) {
    U8 filed = rec.beam;
    if (rec.transducer == 15 && filed == 0) filed = 2;
    BE32(index[filed], rec.stamp);
    BE32(index[filed], (U32)data[filed].size());
    Rec written = rec;
    written.beam = filed;
    data[filed] += Record(written, number++);
  }
  for (int b = 0; b < 5; b++) {
    if (data[b].empty()) continue;
    char tail[16];
    snprintf(tail, sizeof tail, "/B%03d.", b);
    WriteBytes(dir + tail + "SON", ToBytes(data[b]));
    WriteBytes(dir + tail + "IDX", ToBytes(index[b]));
  }
  return dir + ".DAT";
}

struct Read {
  U32 result;
  int beam;
  S32 delay;
  U32 stamp;
  U8 first;
};

U32 g_nowMs = 1000;
U32 FakeNow() { return g_nowMs; }
void FakeSleep(U32 ms) { g_nowMs += ms; }

class CardPlayback : public ::testing::Test {
 protected:
  std::vector<U8> samples = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR ping = {};
  void SetUp() override
  {
    FreshCards();
    T_N_PING_vSetPlaybackClockForTest(FakeNow, FakeSleep);
    Set("CRST", kStart);
    Set("SSTS", 7);
    Set("CSBP", 1);
  }
  void TearDown() override
  {
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    T_N_PING_vSetPlaybackClockForTest(nullptr, nullptr);
  }
  static void Set(const char (&k)[5], U32 v)
  {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static U32 Item(const char (&k)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  Read Next(U32 mode, BOOLEAN* pbSeek = nullptr)
  {
    memset(&ping, 0, sizeof ping);
    ping.pu8RawSonarData = samples.data();
    samples[0] = 0;
    S32 delay = -99;
    BOOLEAN seek = FALSE;
    const U32 r = T_MMC_u32ReadPingFromMMC(&ping, &delay, mode, pbSeek ? pbSeek : &seek);
    return {r, (int)ping.Beam, delay, ping.u32TimeStampMilliSeconds, samples[0]};
  }
  // The pings read forward until the reader gives none (or `limit` reads).
  std::vector<Read> PlayForward(U32 mode = PLAYBACK_MODE_FORWARD, int limit = 40)
  {
    std::vector<Read> out;
    for (int i = 0; i < limit; i++) {
      const Read r = Next(mode);
      if (r.result == RECORD_READ_NONE && Item("CPSP") == PLAYBACK_MODE_PAUSED) break;
      out.push_back(r);
    }
    return out;
  }
  static std::vector<Read> Pings(const std::vector<Read>& reads)
  {
    std::vector<Read> out;
    for (const Read& r : reads)
      if (r.result == RECORD_READ_PING) out.push_back(r);
    return out;
  }
};

}  // namespace

TEST_F(CardPlayback, OpensOnlyARecordingWithABeamPair)
{
  const std::string folder = "/mnt/mmc1/RECORD/R00001";
  WriteRecordHeader(folder + ".DAT", Recording{});
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()));
  WriteBytes(folder + "/B001.SON", {1});  // its index missing
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()));
  WriteBytes(folder + "/B001.IDX", {});
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()));
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
  EXPECT_EQ(T_MMC_s32CardOfName((folder + ".DAT").c_str()), 1);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc2/RECORD/R00001.DAT"), -1);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc10/R.DAT"), -1);
  EXPECT_EQ(T_MMC_s32CardOfName(nullptr), -1);
}

// Beams 0 and 2 only: each ping in time-stamp order, paced by the gap before it (3500 ms capped
// at 2000), each beam's end reported after its last ping, then the end of the index pauses.
TEST_F(CardPlayback, TwoBeamsPlayInTimeOrderAtTheirPaceAndEnd)
{
  const std::string name =
      MakeRecording(2, {{0, 0, 300, 0x20}, {2, 100, 200, 0x40}, {0, 250, 300, 0x21}, {2, 3750, 200, 0x41}, {0, 3800, 300, 0x22}});
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
  Set("CPSP", PLAYBACK_MODE_FORWARD);
  const std::vector<Read> reads = PlayForward();
  const std::vector<Read> got = Pings(reads);
  ASSERT_EQ(got.size(), 5u);
  const int beams[] = {0, 2, 0, 2, 0};
  const U32 stamps[] = {0, 100, 250, 3750, 3800};
  const U8 firsts[] = {0x20, 0x40, 0x21, 0x41, 0x22};
  const S32 delays[] = {0, 100, 150, 2000, 50};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(got[i].beam, beams[i]) << i;
    EXPECT_EQ(got[i].stamp, stamps[i]) << i;
    EXPECT_EQ(got[i].first, firsts[i]) << i;
    EXPECT_EQ(got[i].delay, delays[i]) << i;
  }
  int ended = 0;
  for (const Read& r : reads) {
    EXPECT_TRUE(r.result == RECORD_READ_PING || r.result == RECORD_READ_BEAM_ENDED) << r.result;
    if (r.result != RECORD_READ_BEAM_ENDED) continue;
    ended |= 1 << r.beam;
    EXPECT_EQ(r.delay, 10);
  }
  EXPECT_EQ(ended, 0x5);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED);
  EXPECT_EQ(Item("CPTS"), 1u);
  EXPECT_EQ(Item("CPFL"), 83000u);
  EXPECT_EQ(Item("CPFS"), 455000u);
}

TEST_F(CardPlayback, SpeedModesScaleTheGapAndFastModesSkipPings)
{
  struct Case {
    U32 mode;
    S32 gap;  // the delay returned with the second ping
  } cases[] = {{PLAYBACK_MODE_FORWARD, 2000}, {PLAYBACK_MODE_FORWARD_SLOW, 4000}, {PLAYBACK_MODE_2XFORWARD, 1000},
               {PLAYBACK_MODE_4XFORWARD, 500}};
  for (const Case& c : cases) {
    const std::string name = MakeRecording(3, {{0, 0}, {0, 3500}, {0, 3600}});
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
    EXPECT_EQ(Next(c.mode).result, RECORD_READ_PING);
    if (c.mode == PLAYBACK_MODE_FORWARD || c.mode == PLAYBACK_MODE_FORWARD_SLOW) {
      const Read r = Next(c.mode);
      EXPECT_EQ(r.result, RECORD_READ_PING) << c.mode;
      EXPECT_EQ(r.delay, c.gap) << c.mode;
    } else {
      const Read r = Next(c.mode);  // the second transmitted ping is skipped
      EXPECT_EQ(r.result, RECORD_READ_NONE) << c.mode;
      EXPECT_EQ(r.delay, 5) << c.mode;
    }
  }
  // in 2x every second ping with transmit cycles; pings without cycles all play
  auto noCycles = [](U32 stamp) {
    Rec r = {0, stamp};
    r.cycles = 0;
    return r;
  };
  const std::string name = MakeRecording(4, {{0, 0}, {0, 10}, {0, 20}, noCycles(30), noCycles(40), {0, 50}, {0, 60}});
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
  std::vector<U32> results;
  for (int i = 0; i < 7; i++) results.push_back(Next(PLAYBACK_MODE_2XFORWARD).result);
  EXPECT_EQ(results, (std::vector<U32>{1, 0, 1, 1, 1, 0, 1}));
}

// Backward from the second ping: the first plays, then the beam gives blank pings at its blank
// period (a fifth of the time to its sixth ping).
TEST_F(CardPlayback, BackwardPastTheFirstPingGivesBlankPings)
{
  std::vector<Rec> recs;
  for (U32 i = 0; i < 6; i++) recs.push_back({0, i * 150, 10, (U8)(0x10 + i)});
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(5, recs).c_str()));
  EXPECT_EQ(Next(PLAYBACK_MODE_FORWARD).first, 0x10);
  EXPECT_EQ(Next(PLAYBACK_MODE_FORWARD).first, 0x11);
  U32 stamps[5] = {150, (U32)-1, (U32)-1, (U32)-1, (U32)-1};
  T_MMC_vSeekPingsInPlaybackFile(stamps);
  BOOLEAN seek = TRUE;
  Read r = Next(PLAYBACK_MODE_REVERSE, &seek);
  EXPECT_FALSE(seek);
  EXPECT_EQ(r.result, RECORD_READ_PING);
  EXPECT_EQ(r.first, 0x11);
  EXPECT_TRUE(ping.bReversePing);
  r = Next(PLAYBACK_MODE_REVERSE);
  EXPECT_EQ(r.result, RECORD_READ_PING);
  EXPECT_EQ(r.first, 0x10);
  for (int i = 0; i < 3; i++) {
    r = Next(PLAYBACK_MODE_REVERSE);
    EXPECT_EQ(r.result, RECORD_READ_BLANK);
    EXPECT_EQ(r.beam, 0);
    EXPECT_EQ(r.delay, 150);  // (750 - 0) / 5
  }
  EXPECT_EQ(Next(PLAYBACK_MODE_2XREVERSE).delay, 75);
}

// A caller that waits for a seek gets nothing until the seek is handed over.
TEST_F(CardPlayback, ASeekNeededWaitsForTheSeek)
{
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(6, {{0, 0, 10, 1}, {0, 100, 10, 2}, {0, 200, 10, 3}}).c_str()));
  BOOLEAN seek = TRUE;
  Read r = Next(PLAYBACK_MODE_FORWARD, &seek);
  EXPECT_EQ(r.result, RECORD_READ_NONE);
  EXPECT_EQ(r.delay, 100);
  U32 stamps[5] = {150, 0, 0, 0, 0};
  T_MMC_vSeekPingsInPlaybackFile(stamps);
  r = Next(PLAYBACK_MODE_FORWARD, &seek);
  EXPECT_FALSE(seek);
  EXPECT_EQ(r.first, 3);
}

TEST_F(CardPlayback, DamagedAndCutRecordsArePassedOver)
{
  const std::string name = MakeRecording(
      7, {{0, 0, 100, 0x30},
          {0, 100, 100, 0x31, 0xC0DEAB77},                       // a wrong start word
          {0, 200, 100, 0x32, 0xC0DEAB21, 0, 200000},            // more samples declared than the file holds
          {0, 250, 100, 0x35, 0xC0DEAB21, 0, PING_SAMPLE_BUFFER_BYTES + 1},  // more than a descriptor holds
          {0, 300, 100, 0x33},
          {0, 400, 100, 0x34, 0xC0DEAB21, 40}});  // the last record cut short
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
  const std::vector<Read> got = Pings(PlayForward());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 0x30);
  EXPECT_EQ(got[1].first, 0x33);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED);
}

TEST_F(CardPlayback, FiveDamagedRecordsACallThenARetryDelay)
{
  std::vector<Rec> recs;
  for (U32 i = 0; i < 7; i++) recs.push_back({0, i * 10, 50, (U8)i, 0x12345678});
  recs.push_back({0, 70, 50, 0x77});
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(8, recs).c_str()));
  Read r = Next(PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.result, RECORD_READ_NONE);
  EXPECT_EQ(r.delay, 100);
  r = Next(PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.result, RECORD_READ_PING);
  EXPECT_EQ(r.first, 0x77);
}

TEST_F(CardPlayback, BeginPausesAtTheStartAndEndStartsTheFill)
{
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(9, {{0, 0, 10, 1}, {0, 100, 10, 2}}).c_str()));
  Read r = Next(PLAYBACK_MODE_BEGIN);
  EXPECT_EQ(r.result, RECORD_READ_NONE);
  EXPECT_EQ(r.delay, 300);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED_BEGIN);
  EXPECT_EQ(Next(PLAYBACK_MODE_PAUSED_BEGIN).delay, 300);
  r = Next(PLAYBACK_MODE_END);
  EXPECT_EQ(r.delay, 50);
  EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_END_FILL);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), BUSY_ENDFILL);
  r = Next(PLAYBACK_MODE_END_FILL);  // the last ping, at once and reversed
  EXPECT_EQ(r.result, RECORD_READ_PING);
  EXPECT_EQ(r.first, 2);
  EXPECT_EQ(r.delay, 5);
  T_MMC_vSetEndFillDone();
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), BUSY_ENDFILL_DONE);
}

// The boat follows the recording: position in Mercator metres and degrees, heading, speed and the
// time of day of each ping; a close gives 'SSTS' back, the clean-up takes the items away.
TEST_F(CardPlayback, PingsPublishTheBoatAsRecordedUntilCleanedUp)
{
  POINT at = {};
  const POSITION atDegrees = {50.4933, -1.0617};
  ASSERT_EQ(nv_DegrToMeter(&atDegrees, &at), GP_SUCCESS);
  for (FOURCHARID k : {FCC("ISPD"), FCC("ISOG"), FCC("SDTM"), FCC("IHDG")}) H_DATABASE_vDeleteEntry(k);
  Rec first = {0, 0, 10, 1};
  first.lon = at.x, first.lat = at.y, first.heading = 0x4D2;  // no validity bit: no heading
  Rec second = {0, 4500, 10, 2};
  second.lon = at.x, second.lat = at.y, second.speed = 0x10000 + 25;
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(10, {first, second, {0, 5000}}).c_str()));
  EXPECT_EQ(Next(PLAYBACK_MODE_FORWARD).result, RECORD_READ_PING);
  S32 lat = 0;
  F32 f = 0;
  EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("ILAT"), &lat, nullptr, nullptr));
  EXPECT_EQ(lat, at.y);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ILTD"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, 50.4933, 1e-4);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ILND"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, -1.0617, 1e-4);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("IHDG"), nullptr, nullptr, nullptr));
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("ISOG"), nullptr, nullptr, nullptr));
  EXPECT_EQ(Item("IDTM"), kStart);
  EXPECT_EQ(Next(PLAYBACK_MODE_FORWARD).result, RECORD_READ_PING);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("IHDG"), &f, nullptr, nullptr));
  EXPECT_NEAR(f, 123.4, 1e-3);
  for (FOURCHARID k : {FCC("ISOG"), FCC("ISPD")}) {
    EXPECT_TRUE(H_DATABASE_bFetchFloat(k, &f, nullptr, nullptr));
    EXPECT_NEAR(f, 2.5, 1e-4);
  }
  EXPECT_EQ(Item("IDTM"), kStart + 4);
  EXPECT_EQ(Item("SSTS"), 1u);  // the recorded transducer
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  EXPECT_EQ(Item("SSTS"), 7u);
  T_MMC_vCleanupDatabaseAfterPlayback();
  for (FOURCHARID k : {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"), FCC("IHDG"), FCC("IDTM"), FCC("ISOG"),
                       FCC("ISPD")})
    EXPECT_FALSE(H_DATABASE_bFetch(k, nullptr, nullptr, nullptr));
}

// A recording made with a 360 unit holds its pings among those of the transducer it was made with
// (in simulation its 2-D and down-looking pings name the 360 unit too). The transducer published
// stays the recording's own: it changes only where that transducer does, and 360 pings alone
// leave the one connected before; their frequency is published all the same.
TEST_F(CardPlayback, ThePingsOfA360UnitLeaveThePublishedTransducer)
{
  auto rec = [](U8 beam, U32 stamp, U8 transducer) {
    Rec r = {beam, stamp};
    r.transducer = transducer;
    return r;
  };
  const std::vector<Rec> imaging = {rec(1, 0, 38),   rec(0, 42, 31),  rec(4, 84, 38),  rec(2, 106, 31),
                                    rec(3, 148, 31), rec(2, 190, 38), rec(3, 226, 38), rec(1, 261, 31),
                                    rec(0, 304, 38), rec(0, 388, 31), rec(4, 430, 38)};
  struct Case {
    const char* what;
    U32 connected;
    std::vector<Rec> recs;
    std::vector<U32> published;  // 'SSTS' from the open on, each change
    U32 recorded;                // 'CPTS' at the end (0xDEAD: never written)
  } cases[] = {
      {"played with the transducer it was made with", 31, imaging, {31}, 31},
      {"played with another", 1, imaging, {1, 31}, 31},
      {"its transducer changed while recording", 7,
       {rec(0, 0, 1), rec(2, 50, 38), rec(0, 100, 29), rec(3, 150, 38), rec(0, 200, 29)}, {7, 1, 29}, 29},
      {"360 pings alone", 7, {rec(2, 0, 38), rec(3, 50, 38), rec(2, 100, 16)}, {7}, 0xDEAD},
  };
  U32 number = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set("SSTS", c.connected);
    H_DATABASE_vDeleteEntry(FCC("CPTS"));
    H_DATABASE_vDeleteEntry(FCC("CPFS"));
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(number++, c.recs).c_str()));
    Set("CPSP", PLAYBACK_MODE_FORWARD);
    std::vector<U32> seen = {Item("SSTS")};
    size_t played = 0;
    for (int i = 0; i < 40 && played < c.recs.size(); i++) {
      played += Next(PLAYBACK_MODE_FORWARD).result == RECORD_READ_PING;
      if (Item("SSTS") != seen.back()) seen.push_back(Item("SSTS"));
    }
    EXPECT_EQ(played, c.recs.size());
    EXPECT_EQ(seen, c.published);
    EXPECT_EQ(Item("CPTS"), c.recorded);
    EXPECT_EQ(Item("CPFS"), 455000u);
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    EXPECT_EQ(Item("SSTS"), c.connected);
  }
}

// A transducer-15 ping filed under beam 2 plays as beam 0 again.
TEST_F(CardPlayback, FiledImagingBeamsPlayUnderTheirOwnBeam)
{
  Rec r = {0, 0, 10, 9};
  r.transducer = 15;
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(11, {r}).c_str()));
  const Read got = Next(PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(got.result, RECORD_READ_PING);
  EXPECT_EQ(got.beam, 0);
  EXPECT_EQ(got.first, 9);
}

// The card goes while a recording plays: the review closes the playback, later reads find none
// and the recording no longer opens.
TEST_F(CardPlayback, ACardRemovedDuringPlaybackEndsIt)
{
  const std::string name = MakeRecording(12, {{0, 0}, {0, 100}, {0, 200}});
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
  EXPECT_EQ(Next(PLAYBACK_MODE_FORWARD).result, RECORD_READ_PING);
  std::filesystem::remove_all(Real("/mnt/mmc0"));
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
  const Read r = Next(PLAYBACK_MODE_FORWARD);
  EXPECT_EQ(r.result, RECORD_READ_NONE);
  EXPECT_EQ(r.delay, 300);
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
}

// Indexes that end inside an entry, or hold none: what is whole plays, then playback pauses.
TEST_F(CardPlayback, BrokenIndexesPauseWithoutACrash)
{
  const std::string name = MakeRecording(13, {{0, 0, 10, 1}, {0, 100, 10, 2}});
  const std::string index = Real("/mnt/mmc0/RECORD/R00013/B000.IDX");
  struct Case {
    uintmax_t bytes;
    size_t pings;
  } cases[] = {{12, 1}, {8, 1}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    std::filesystem::resize_file(index, c.bytes);
    ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, name.c_str()));
    Set("CPSP", PLAYBACK_MODE_FORWARD);
    EXPECT_EQ(Pings(PlayForward()).size(), c.pings) << c.bytes;
    EXPECT_EQ(Item("CPSP"), (U32)PLAYBACK_MODE_PAUSED) << c.bytes;
  }
}

// The statistics of the reference beam (beam 0 of 'CSBP' 1): the first ping gives its record's
// size as the bytes per ping, each later one the distance from the one before it and the period.
TEST_F(CardPlayback, StatisticsStartWithTheFirstRecordsSize)
{
  const std::vector<Rec> recs = {{0, 0, 300}, {2, 50, 40}, {0, 100, 200}, {0, 250, 500}, {2, 300, 40}};
  const U32 size0 = (U32)Record(recs[0], 0).size(), size2 = (U32)Record(recs[2], 2).size();
  ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, MakeRecording(14, recs).c_str()));
  struct Expect {
    U32 crpb, crbs, crcp, crav, crts;
  } expected[] = {{size0, 0, 0, 0, 0},
                  {size0, 0, 0, 0, 0},  // beam 2: only its own offset, 0
                  {size0, size0, 100, 100, 100},
                  {size2, size0 + size2, 150, 125, 250}};
  for (size_t i = 0; i < 4; i++) {
    ASSERT_EQ(Next(PLAYBACK_MODE_FORWARD).result, RECORD_READ_PING) << i;
    const Expect& e = expected[i];
    EXPECT_EQ(Item("CRPB"), e.crpb) << i;
    EXPECT_EQ(Item("CRCP"), e.crcp) << i;
    EXPECT_EQ(Item("CRAV"), e.crav) << i;
    EXPECT_EQ(Item("CRTS"), e.crts) << i;
    EXPECT_EQ(Item("CRBS"), e.crbs) << i;
  }
}
