// The port-services library's site details and the tide and current predictions over the
// harbour card's table, read through readers over its bytes, and over broken constants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bp_portservices.h"
#include "gen_vendorchart.h"
#include "tc_tides.h"

namespace bp_portservices_test {

// The card's bytes the readers work on. They are at file level because the readers are plain
// functions without access to the fixture; SetUp builds them anew, so tests may patch them.
static std::vector<uint8_t> s_bytes;
// Reads at the context's address and moves it on. Past the end it returns 0 but still advances, so
// a walk that leaves the data sees zeros and no invalid memory.
static int32_t s_byte(BP_CONTEXT* c)
{
  const uint32_t a = c->Address++;
  return a < s_bytes.size() ? s_bytes[a] : 0;
}
static const BP_READERS s_readers = {
    .pfnReadWord = [](BP_CONTEXT* c) -> int32_t { return s_byte(c) | s_byte(c) << 8; },
    .pfnReadLong = [](BP_CONTEXT* c) -> uint32_t {
      const uint32_t lo = (uint32_t)(s_byte(c) | s_byte(c) << 8);
      return lo | (uint32_t)(s_byte(c) | s_byte(c) << 8) << 16;
    },
    .pfnReadByte = s_byte,
};

// Indexes of the sites in the card's table; 3 is the first one past it.
enum { PORT = 0, TIDE = 1, CURRENT = 2 };

class PortServices : public ::testing::Test {
 protected:
  BPTABLE t{};
  void SetUp() override
  {
    vendorchart::MapHeader h;
    h.left = 0, h.bottom = 0, h.right = 4096, h.top = 4096;
    s_bytes = vendorchart::HarbourPortServices(h);
    Load();
  }
  // Kept apart from SetUp so that a test can patch the header bytes and read the table again. The
  // readers are set first, as reading the table goes through them.
  void Load()
  {
    bp_vSetReaders(&s_readers);
    ASSERT_EQ(BP_OK, bp_ResetBPTable(&t));
    ASSERT_EQ(BP_OK, bp_SetBluePagesStatus(&t, 3, 0));
    ASSERT_EQ(BP_OK, bp_ReadBPTableAddr(&t, 0));
  }
  // The readers are set for the whole library, not for one table, so they are taken back after
  // each test.
  void TearDown() override { bp_vSetReaders(nullptr); }
  std::string Name(uint32_t site, uint32_t size = 176)
  {
    char b[176] = "?";
    return bp_GetPortName(&t, site, b, size) == BP_OK ? b : "<none>";
  }
};

TEST_F(PortServices, ThePortsNameTelephoneServicesPilotBookAndPhoto)
{
  EXPECT_EQ(vendorchart::HarbourPortName, Name(PORT));
  EXPECT_EQ(vendorchart::HarbourTideName, Name(TIDE));
  EXPECT_EQ("Harb", Name(PORT, 5));  // cut and terminated
  EXPECT_EQ("<none>", Name(3));      // past the table
  char v[88] = "";
  ASSERT_EQ(BP_OK, bp_GetOtherDataByName(&t, PORT, "Tel.", v, sizeof v));
  EXPECT_STREQ(vendorchart::HarbourPortPhone, v);
  EXPECT_NE(BP_OK, bp_GetOtherDataByName(&t, PORT, "Tel", v, sizeof v));  // the whole name must match
  EXPECT_NE(BP_OK, bp_GetOtherDataByName(&t, TIDE, "Tel.", v, sizeof v));

  BP_SERVICE_TREE tree;
  ASSERT_EQ(BP_OK, bp_GetPortBPServices(&t, PORT, &tree, 100));
  EXPECT_EQ(7u, tree.u32Count);
  // The lists come back with their count in element 0 and the entries after it, so a limit of 100
  // needs 101 elements. {4, 10, 20, 30, 40} is four services.
  uint16_t principal[101] = {}, sub[101] = {};
  ASSERT_EQ(BP_OK, bp_GetPortPrincipalServices(&tree, principal, 100));
  EXPECT_EQ((std::vector<uint16_t>{4, 10, 20, 30, 40}), std::vector<uint16_t>(principal, principal + 5));
  ASSERT_EQ(BP_OK, bp_GetPortSubServices(&tree, 10, sub, 100));
  EXPECT_EQ((std::vector<uint16_t>{2, 11, 12}), std::vector<uint16_t>(sub, sub + 3));
  // The limit counts entries without the count itself: with 1, only one of the two sub-services
  // comes back, and the call still succeeds.
  ASSERT_EQ(BP_OK, bp_GetPortSubServices(&tree, 10, sub, 1));
  EXPECT_EQ(1, sub[0]);
  ASSERT_EQ(BP_OK, bp_GetPortSubServices(&tree, 30, sub, 100));
  // A service without sub-services is no error; its list has the count 0.
  EXPECT_EQ(0, sub[0]);
  ASSERT_EQ(BP_OK, bp_GetPortBPServices(&t, PORT, &tree, 2));
  // A tree cut at its limit also succeeds, with 2 of the 7 services.
  EXPECT_EQ(2u, tree.u32Count);

  char token[88] = "";
  ASSERT_EQ(BP_OK, bp_GetToken(&t, 21, token, sizeof token));
  EXPECT_STREQ("Engine repairs", token);
  // 40 is among the port's services, but the table has no text for it.
  EXPECT_EQ(BP_NO_TOKEN, bp_GetToken(&t, 40, token, sizeof token));

  char file[127] = "";
  ASSERT_EQ(BP_OK, bp_GetExternFileName(&t, PORT, BP_EXTERN_PILOT_BOOK, file, sizeof file));
  EXPECT_STREQ("\\ports\\HARB101.htm", file);
  EXPECT_NE(BP_OK, bp_GetExternFileName(&t, PORT, 2, file, sizeof file));
  uint32_t id = 0;
  ASSERT_EQ(BP_OK, bp_GetXF2ServiceData(&t, PORT, 215, 1, &id));
  EXPECT_EQ(vendorchart::HarbourPortPhotoId, id);
  EXPECT_NE(BP_OK, bp_GetXF2ServiceData(&t, PORT, 215, 2, &id));
}

TEST_F(PortServices, ATableOfTwelveByteRecordsHasNoDetailsAndNoTokens)
{
  s_bytes[6] = 12;  // the records read 12 bytes apart: no detail offsets
  // The record length is in the table's header, so the table must be read again for the change to
  // count.
  Load();
  EXPECT_EQ("<none>", Name(PORT));
  BP_SERVICE_TREE tree;
  EXPECT_NE(BP_OK, bp_GetPortBPServices(&t, PORT, &tree, 100));
  char token[8];
  EXPECT_EQ(BP_NO_TOKEN, bp_GetToken(&t, 10, token, sizeof token));
}

TEST_F(PortServices, DetailsThatNeverEndStopAfterTheirItemLimit)
{
  // the port's details pointed at a run of unnamed items: the walk ends and finds nothing
  const uint32_t at = (uint32_t)s_bytes.size();
  // Twice as many items as the walk may take, each with tag 9 and length 0. The name item "Bad"
  // put behind them would be found only by a walk that ignores the limit.
  for (int i = 0; i < 2 * BP_MAX_ITEMS; i++) s_bytes.insert(s_bytes.end(), {9, 0});
  s_bytes.insert(s_bytes.end(), {1, 3, 'B', 'a', 'd'});
  // Writes the new position, low byte first, over the detail offset of the first record: 8 bytes
  // of header, then 12 into the record. 0x1234 would be stored as 34 12 00 00.
  for (int k = 0; k < 4; k++) s_bytes[8 + 12 + k] = (uint8_t)(at >> (8 * k));
  EXPECT_EQ("<none>", Name(PORT));
}

// Hours and minutes of a packed local time.
static int s_minutes(int32_t packed) { return packed / 10000 * 60 + packed / 100 % 100; }

TEST_F(PortServices, TheTideStationsDayHasItsHighAndLowWatersAtTheSeriesTurns)
{
  const int32_t day = 1781654400;  // 2026-06-17 00:00 UTC
  TC_TIDE series[TC_SERIES_MAX];
  uint32_t n = 0;
  ASSERT_EQ(TC_OK, tc_GetTidesByPortCode(&t, TIDE, day, 25, 5, series, &n));
  ASSERT_EQ(100u, n);
  // The samples are 900 seconds apart from the time asked for, so the hundredth lies at 24 hours
  // 45 minutes.
  EXPECT_EQ(day + 99 * 900, series[99].s32Time);
  for (uint32_t i = 0; i < n; i++) {
    // The station's mean height is 1.2 and its constituents can add up to 0.9 at most, so the
    // curve stays between 0.3 and 2.1.
    EXPECT_GE(series[i].dHeight, 1.2 - 0.9 - 1e-9);
    EXPECT_LE(series[i].dHeight, 1.2 + 0.9 + 1e-9);
  }
  TC_TIDE events[5];
  ASSERT_EQ(TC_OK, tc_DailyTidesByPortCode(&t, TIDE, day + 3600, events, 5, &n));
  ASSERT_GE(n, 3u);
  for (uint32_t i = 0; i < n; i++) {
    if (i) {
      EXPECT_NE(events[i - 1].s32Type, events[i].s32Type) << "highs and lows alternate";
    }
    // the series sample nearest the event is no further from the event's height than the
    // curve moves in 8 minutes, and the samples beside it lie on the event's side
    const int m = s_minutes(events[i].s32Time);
    // Rounds to the nearest quarter of an hour: 06:10 is minute 370, and 377 / 15 = 25 is the
    // sample at minute 375. The last minute of the day gives 96, still inside the 100 samples.
    const int k = (m + 7) / 15;
    const double h = series[k].dHeight;
    if (events[i].s32Type == TC_TIDE_HIGH) {
      EXPECT_GE(events[i].dHeight, h - 1e-3) << i;
    } else {
      EXPECT_LE(events[i].dHeight, h + 1e-3) << i;
    }
    EXPECT_NEAR(events[i].dHeight, h, 0.05) << i;
  }
  // an hour east of UTC: the same waters an hour later by the clock
  TC_TIDE utc[5];
  uint32_t nUtc = n;
  // Copied because the next call writes over events and n.
  for (uint32_t i = 0; i < n; i++) utc[i] = events[i];
  t.HarmonicInfoTable.LocalTimeOffset = 3600;
  ASSERT_EQ(TC_OK, tc_DailyTidesByPortCode(&t, TIDE, day + 7200, events, 5, &n));
  // Pairs the events of the two days, which overlap by 23 hours. One at 23:10 UTC falls on the
  // next local day and is passed over; a local one before 01:00 belongs to the UTC day before and
  // is skipped by the inner loop.
  for (uint32_t i = 0, j = 0; i < nUtc && j < n; i++) {
    if (s_minutes(utc[i].s32Time) + 60 >= 1440) continue;
    while (j < n && s_minutes(events[j].s32Time) < 60) j++;
    ASSERT_LT(j, n);
    EXPECT_EQ(s_minutes(utc[i].s32Time) + 60, s_minutes(events[j].s32Time)) << i;
    EXPECT_DOUBLE_EQ(utc[i].dHeight, events[j].dHeight);
    j++;
  }
  TC_TIDE few[2];
  ASSERT_EQ(TC_OK, tc_DailyTidesByPortCode(&t, TIDE, day, few, 2, &n));
  // An array too small for the day's events is filled and the call succeeds, so TC_OK doesn't mean
  // that all of them were returned.
  EXPECT_EQ(2u, n);
}

TEST_F(PortServices, TheCurrentStationFloodsAndEbbsWithSlacksBetween)
{
  const int32_t day = 1781654400;
  TC_CURRENT events[11];
  uint32_t n = 0;
  ASSERT_EQ(TC_OK, tc_DailyCurrentsByPortCode(&t, CURRENT, day, events, 11, &n));
  ASSERT_GE(n, 7u);
  for (uint32_t i = 0; i < n; i++) {
    const TC_CURRENT& e = events[i];
    if (e.s32Type == TC_CURRENT_MAX_FLOOD) {
      // The ebb runs opposite to the flood, 45 + 180 = 225 degrees, and a slack has the direction
      // -1 with speed 0.
      EXPECT_EQ(45, e.dDirection);
      EXPECT_NEAR(1.4, e.dSpeed, 0.011);
    } else if (e.s32Type == TC_CURRENT_MAX_EBB) {
      EXPECT_EQ(225, e.dDirection);
      EXPECT_NEAR(1.6, e.dSpeed, 0.011);
    } else {
      EXPECT_EQ(-1, e.dDirection);
      EXPECT_EQ(0, e.dSpeed);
    }
    if (i) {
      // Relies on the values of the types: the greatest flood and ebb are below 2, the slacks 2 or
      // above. Of two neighbours exactly one must be a slack.
      EXPECT_NE(events[i - 1].s32Type >= 2, e.s32Type >= 2) << "slacks lie between the greatest flows " << i;
    }
  }
  TC_CURRENT series[TC_SERIES_MAX];
  ASSERT_EQ(TC_OK, tc_GetCurrentsByPortCode(&t, CURRENT, day, 25, 5, series, &n));
  ASSERT_EQ(100u, n);
  for (uint32_t i = 0; i < n; i++) {
    // The series gives speed as a magnitude and the sense of the flow by one of the two
    // directions, so unlike the events it never holds -1.
    EXPECT_TRUE(series[i].dDirection == 45 || series[i].dDirection == 225);
    EXPECT_LE(series[i].dSpeed, 1.6 + 1e-9);
  }
  // a tide station has no currents, and the other way round; nor has the port either
  EXPECT_EQ(TC_NO_STATION, tc_GetCurrentsByPortCode(&t, TIDE, day, 25, 5, series, &n));
  EXPECT_EQ(0u, n);
  TC_TIDE tides[5];
  EXPECT_EQ(TC_NO_STATION, tc_DailyTidesByPortCode(&t, CURRENT, day, tides, 5, &n));
  EXPECT_EQ(TC_NO_STATION, tc_DailyTidesByPortCode(&t, PORT, day, tides, 5, &n));
  EXPECT_EQ(TC_NO_STATION, tc_DailyTidesByPortCode(&t, -1, day, tides, 5, &n));
}

TEST_F(PortServices, BrokenConstantsGiveNoStation)
{
  // the tide item's bytes: tag 6, length, mean (2), count, constituents
  const std::vector<uint8_t> good = s_bytes;
  size_t at = 0;
  const std::string name = vendorchart::HarbourTideName;
  // Finds the item by its tag 6, its length of 27 (mean 2, count 1, three constituents of 8) and
  // the last letter of the tide station's name just before it.
  for (size_t i = 0; i + 2 < s_bytes.size(); i++)
    if (s_bytes[i] == 6 && s_bytes[i + 1] == 3 + 3 * 8 && s_bytes[i - 1] == (uint8_t)name.back()) at = i;
  ASSERT_NE(0u, at);
  // Offsets count from the tag: 1 is the length, 4 the count, 5 the first constituent's period. A
  // length of 3 + 2 * 8 = 19 has room for two constituents while the count still says three.
  const struct {
    const char* what;
    size_t offset;
    uint8_t value;
  } cases[] = {
      {"no constituent", 4, 0}, {"nine constituents", 4, 9}, {"shorter than its constituents", 1, 3 + 2 * 8},
      {"a period of zero", 5, 0},
  };
  for (const auto& c : cases) {
    // Starts again from the good bytes, so each case has only its own damage.
    s_bytes = good;
    s_bytes[at + c.offset] = c.value;
    // The period takes four bytes, and all must be 0; clearing only the first could leave a period
    // that is not zero.
    if (c.offset == 5) s_bytes[at + 6] = s_bytes[at + 7] = s_bytes[at + 8] = 0;
    TC_TIDE tides[5];
    // Starts at 7 so that the check for 0 proves the call itself sets the count when it fails.
    uint32_t n = 7;
    EXPECT_EQ(TC_NO_STATION, tc_DailyTidesByPortCode(&t, TIDE, 1781654400, tides, 5, &n)) << c.what;
    EXPECT_EQ(0u, n) << c.what;
  }
}

}  // namespace bp_portservices_test
