// Fish detection: echoes of known size and depth in a gained ping, the sizing windows and
// tables, the search depth in salt water, the twelve deepest and six strongest, bad pings;
// the column lists, the links to earlier columns and the fish alarm.
#include "s_fishid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "u_convert.h"
#include "h_database.h"
#include "l_sema.h"
#include "s_bottom.h"
#include "s_transducer.h"
#include "sonar_fixture.h"

namespace {

constexpr U32 PING_SAMPLES = 3000;

// A gained ping as the detector sees it: surface clutter over samples 0..19, silent water,
// and a bottom echo. The buffer holds exactly the ping's samples, so that any read past them
// is caught.
struct FishPing {
  std::vector<U8> samples;
  PING_DESCRIPTOR d = {};
  explicit FishPing(BEAM beam, U32 bottomSample, U32 n = PING_SAMPLES) : samples(n, 0)
  {
    d.Beam = beam;
    d.pu8TvgdData = samples.data();
    d.u32NumberOfSamples = n;
    d.u32SamplePeriodMicroSeconds = 26;
    // 200 us pulses: beam 1 at 5 us a cycle, beam 0 at 20 us (50 kHz, 'CSFL').
    d.u8TransmitCycles = beam == BEAM_HIGH_FREQUENCY ? 40 : 10;
    d.u32TransmitFrequencyHertz = beam == BEAM_HIGH_FREQUENCY ? 200000 : 50000;
    for (U32 i = 0; i < 20 && i < n; i++) samples[i] = 100;
    for (U32 i = bottomSample; i < bottomSample + 40 && i < n; i++) samples[i] = 250;
    d.fDepthMetres = Metres(bottomSample);
  }
  static float Metres(U32 sample) { return (float)(sample * 26) * (float)g_u32SpeedOfSoundInWater * 0.0000005f; }
  static U32 SampleOf(float metres) { return (U32)(metres / Metres(1) + 0.5f); }
  // A symmetrical echo rising from 20 to `peak` at `peakIndex` over `length` samples.
  void Echo(U32 peakIndex, U32 length, U8 peak)
  {
    U32 mid = length / 2, s0 = peakIndex - mid;
    for (U32 j = 0; j < length; j++) {
      U32 dist = j > mid ? j - mid : mid - j;
      samples[s0 + j] = mid ? (U8)(20 + (peak - 20) * (mid - dist) / mid) : peak;
    }
  }
  // An echo whose peak is its last sample.
  void Ramp(U32 lastIndex, U32 length, U8 peak)
  {
    for (U32 j = 0; j < length; j++) samples[lastIndex - j] = (U8)(peak - j * (peak - 20) / length);
  }
};

FISH_TARGET_LIST Scan(FishPing& p, WATER_TYPE water = WATER_FRESH, U8 sensitivity = 5)
{
  FISH_TARGET_LIST l;
  l.u8NumberOfTargets = 99;
  l.bSimulatedFishList = TRUE;
  S_FISHID_vScanForFish(&l, &p.d, water, sensitivity);
  return l;
}

class FishScan : public ::testing::Test {
 protected:
  void SetUp() override
  {
    sonar_test::InitOnce();
    H_DATABASE_bUpdateValueU32(FCC("CSFL"), 50, P_NORMAL);
    S_TRANSDUCER_vSet2DTransducer(1);
    S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_SI, 0);
  }
};

}  // namespace

// Beam 1, fresh water, sensitivity 5: the 200 kHz table gives small 90, medium 106, large
// 122 and a peak of at most 175; the window is 67 < peak < 218. A 200 us pulse gives echo
// lengths of 234..2502 us (hold) around the nominal 312..2002 us.
TEST_F(FishScan, OneEchoIsSizedByItsPeakAndKeptOnlyInsideTheWindowAndLengths)
{
  struct Case {
    U32 length;
    U8 peak;
    bool found;
    U8 size;
  } cases[] = {
      {21, 100, true, FISH_SIZE_SMALL}, {21, 107, true, FISH_SIZE_MEDIUM}, {21, 123, true, FISH_SIZE_LARGE},
      {21, 68, true, FISH_SIZE_SMALL},  {21, 67, false, 0},                {21, 217, true, FISH_SIZE_LARGE},
      {21, 218, false, 0},              {9, 100, true, FISH_SIZE_SMALL},   {8, 100, false, 0},
      {95, 100, true, FISH_SIZE_SMALL}, {99, 100, false, 0},
  };
  for (const Case& c : cases) {
    FishPing p(BEAM_HIGH_FREQUENCY, 2000);
    p.Echo(1000, c.length, c.peak);
    FISH_TARGET_LIST l = Scan(p);
    SCOPED_TRACE(testing::Message() << "length " << c.length << " peak " << (int)c.peak);
    EXPECT_FALSE(l.bSimulatedFishList);
    ASSERT_EQ(l.u8NumberOfTargets, c.found ? 1 : 0);
    if (!c.found) continue;
    const FISH_TARGET& f = l.target[0];
    EXPECT_EQ(f.u32DepthInSamples, 1000u);
    EXPECT_EQ(f.u8Size, c.size);
    EXPECT_EQ(f.u8Peak, c.peak);
    EXPECT_EQ(f.beam, BEAM_HIGH_FREQUENCY);
    EXPECT_TRUE(f.bIdPlusThisFish);
    EXPECT_FALSE(f.bIgnoreThisFish);
    EXPECT_EQ(f.pPreviousInstance, nullptr);
    EXPECT_EQ(f.criteria.u8MinPeakAmplitude, 90);
    EXPECT_EQ(f.criteria.u8MaxPeakAmplitude, 175);
    EXPECT_EQ(f.criteria.u32MinElongationUs, 312u);
    EXPECT_EQ(f.criteria.u32MaxElongationUs, 2002u);
    EXPECT_EQ(f.criteria.u32ElongationUs, 26 * c.length);
  }
}

TEST_F(FishScan, LopsidedEchoesAndEchoesRunningIntoTheBottomAreNotFish)
{
  FishPing lopsided(BEAM_HIGH_FREQUENCY, 2000);
  lopsided.Ramp(1000, 21, 120);
  EXPECT_EQ(Scan(lopsided).u8NumberOfTargets, 0);
  // An echo that reaches the top of the bottom echo.
  FishPing touching(BEAM_HIGH_FREQUENCY, 2000);
  touching.Echo(1989, 21, 120);
  for (U32 i = 2000; i < 2040; i++) touching.samples[i] = 130;
  EXPECT_EQ(Scan(touching).u8NumberOfTargets, 0);
  // Side beams draw no depth label.
  FishPing side(BEAM_SIDE_LEFT, 2000);
  side.d.u8TransmitCycles = 91;  // 2.2 us a cycle: again a 200 us pulse
  side.Echo(1000, 21, 120);
  FISH_TARGET_LIST l = Scan(side);
  ASSERT_EQ(l.u8NumberOfTargets, 1);
  EXPECT_FALSE(l.target[0].bIdPlusThisFish);
}

TEST_F(FishScan, OfMoreThanTwelveEchoesTheTwelveDeepestAreKeptAndTheSixStrongestListed)
{
  FishPing p(BEAM_HIGH_FREQUENCY, 2000);
  for (U32 i = 0; i < 14; i++) p.Echo(100 + 60 * i, 21, (U8)(80 + 5 * i));
  // The two shallowest would be the strongest: they must not come back.
  p.Echo(40, 21, 200);
  FISH_TARGET_LIST l = Scan(p);
  ASSERT_EQ(l.u8NumberOfTargets, 6);
  for (U32 k = 0; k < 6; k++) {
    U32 i = 13 - k;
    EXPECT_EQ(l.target[k].u32DepthInSamples, 100 + 60 * i) << k;
    EXPECT_EQ(l.target[k].u8Peak, 80 + 5 * i) << k;
  }
}

TEST_F(FishScan, SaltWaterSearchesBeamZeroToFourFifthsOfADeepBottom)
{
  struct Case {
    WATER_TYPE water;
    float bottom, fish;
    bool found;
  } cases[] = {
      {WATER_SALT_SHALLOW, 40, 31, true},  {WATER_SALT_SHALLOW, 40, 33, false}, {WATER_SALT_DEEP, 35, 29, true},
      {WATER_SALT_DEEP, 35, 31, false},    {WATER_SALT_SHALLOW, 20, 18, true},  {WATER_FRESH, 40, 38, true},
  };
  for (const Case& c : cases) {
    FishPing p(BEAM_LOW_FREQUENCY, FishPing::SampleOf(c.bottom));
    p.Echo(FishPing::SampleOf(c.fish), 21, 100);
    EXPECT_EQ(Scan(p, c.water).u8NumberOfTargets, c.found ? 1 : 0) << c.water << " " << c.bottom << " " << c.fish;
  }
}

// A peak of 38 passes the 50 kHz and the 83 kHz KQII windows (lowest 33) but not the plain
// 83 kHz one (lowest 41).
TEST_F(FishScan, BeamZeroTableFollowsTheExactFrequencyAndTheTransducer)
{
  struct Case {
    U32 hertz;
    U8 transducer;
    bool found;
  } cases[] = {{50000, 1, true}, {50001, 1, false}, {83000, 1, false}, {50001, 11, true}};
  for (const Case& c : cases) {
    S_TRANSDUCER_vSet2DTransducer(c.transducer);
    FishPing p(BEAM_LOW_FREQUENCY, 2000);
    p.d.u32TransmitFrequencyHertz = c.hertz;
    p.Echo(1000, 21, 38);
    EXPECT_EQ(Scan(p).u8NumberOfTargets, c.found ? 1 : 0) << c.hertz << " transducer " << (int)c.transducer;
  }
}

TEST_F(FishScan, BadPingsGiveNoFishAndNeverReadPastTheirSamples)
{
  // Sensitivity above 10 is taken as 10: a faint echo (200 kHz, lowest 42 at 10) is found.
  FishPing faint(BEAM_HIGH_FREQUENCY, 2000);
  faint.Echo(1000, 21, 50);
  EXPECT_EQ(Scan(faint, WATER_FRESH, 10).u8NumberOfTargets, 1);
  EXPECT_EQ(Scan(faint, WATER_FRESH, 200).u8NumberOfTargets, 1);
  EXPECT_EQ(Scan(faint, WATER_FRESH, 5).u8NumberOfTargets, 0);
  // A bottom beyond the ping: searched to its last sample.
  FishPing deep(BEAM_HIGH_FREQUENCY, PING_SAMPLES);
  deep.d.fDepthMetres = 500;
  deep.Echo(1000, 21, 120);
  EXPECT_EQ(Scan(deep).u8NumberOfTargets, 1);
  // A bottom index of 7 or less, no zero run above the bottom, no samples, no sample period.
  FishPing shallow(BEAM_HIGH_FREQUENCY, 5);
  EXPECT_EQ(Scan(shallow).u8NumberOfTargets, 0);
  FishPing noisy(BEAM_HIGH_FREQUENCY, 2000);
  for (U32 i = 0; i < 2000; i++) noisy.samples[i] = 30;
  noisy.Echo(1000, 21, 120);
  EXPECT_EQ(Scan(noisy).u8NumberOfTargets, 0);
  FishPing empty(BEAM_HIGH_FREQUENCY, 2000);
  empty.d.u32NumberOfSamples = 0;
  EXPECT_EQ(Scan(empty).u8NumberOfTargets, 0);
  empty.d.u32NumberOfSamples = PING_SAMPLES;
  empty.d.u32SamplePeriodMicroSeconds = 0;
  EXPECT_EQ(Scan(empty).u8NumberOfTargets, 0);
}

TEST_F(FishScan, ABeamAboveFourIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FishPing p(BEAM_HIGH_FREQUENCY, 2000);
  p.d.Beam = 5;
  EXPECT_DEATH(Scan(p), "");
}

// ---- column lists, history and alarm ----

namespace {

FISH_TARGET Fish(U32 depth, U8 size, BEAM beam = BEAM_HIGH_FREQUENCY)
{
  FISH_TARGET f = {};
  f.u32DepthInSamples = depth;
  f.u8Size = size;
  f.u8Peak = 120;
  f.beam = beam;
  f.criteria = {90, 175, FALSE, 312, 2002, 546};
  return f;
}

FISH_TARGET_LIST List(std::initializer_list<FISH_TARGET> fish)
{
  FISH_TARGET_LIST l = {};
  for (const FISH_TARGET& f : fish) l.target[l.u8NumberOfTargets++] = f;
  return l;
}

bool Signalled(SEMA s)
{
  bool set = L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE;
  L_SEMA_SetPending(s);
  return set;
}

class FishHistory : public ::testing::Test {
 protected:
  FISH_TARGET_HISTORY h;
  void SetUp() override
  {
    sonar_test::InitOnce();
    S_FISHID_vSetReverseScroll(FALSE);
    S_FISHID_vInitialiseHistory(&h);
    for (SEMA s : {SEMA_FISH_ALARM_LARGE, SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL}) L_SEMA_SetPending(s);
  }
  const FISH_TARGET_LIST& Newest() const { return h.Items[h.u16IndexToMostRecentTargets]; }
  void Add(FISH_TARGET_LIST l) { S_FISHID_vAddFishTargetListToHistory(&h, &l); }
};

}  // namespace

// At 1,463 m/s one step is 8 samples and the look-back is capped at 24.
TEST(FishMerge, AFishCloseToAListedOneOnlyEnlargesItAndASeventhIsDropped)
{
  sonar_test::InitOnce();
  FISH_TARGET_LIST column = List({Fish(500, FISH_SIZE_SMALL, BEAM_LOW_FREQUENCY)});
  FISH_TARGET_LIST ping = List({Fish(507, FISH_SIZE_LARGE, BEAM_HIGH_FREQUENCY), Fish(508, FISH_SIZE_SMALL)});
  S_FISHID_vMergeFishTargetLists(&column, &ping);
  ASSERT_EQ(column.u8NumberOfTargets, 2) << "7 apart is absorbed, 8 apart is a fish of its own";
  EXPECT_EQ(column.target[0].u8Size, FISH_SIZE_LARGE);
  EXPECT_EQ(column.target[0].beam, BEAM_HIGH_FREQUENCY);
  EXPECT_EQ(column.target[0].u32DepthInSamples, 500u);
  EXPECT_EQ(column.target[1].u32DepthInSamples, 508u);
  EXPECT_FALSE(column.bSimulatedFishList);

  FISH_TARGET_LIST more = List({Fish(600, 0), Fish(700, 0), Fish(800, 0), Fish(900, 0), Fish(1000, 0)});
  more.bSimulatedFishList = TRUE;
  S_FISHID_vMergeFishTargetLists(&column, &more);
  EXPECT_EQ(column.u8NumberOfTargets, 6);
  EXPECT_EQ(column.target[5].u32DepthInSamples, 900u) << "the seventh is dropped";
  EXPECT_TRUE(column.bSimulatedFishList);

  FISH_TARGET_LIST copy;
  S_FISHID_vCopyFishTargetList(&copy, &column);
  EXPECT_EQ(copy.u8NumberOfTargets, 6);
  EXPECT_TRUE(copy.bSimulatedFishList);
  EXPECT_EQ(copy.target[5].u32DepthInSamples, 900u);
}

TEST_F(FishHistory, ALinkedFishHidesTheShallowerOneUnlessItIsMuchDeeper)
{
  EXPECT_EQ(h.u16IndexToMostRecentTargets, 0);
  Add(List({Fish(500, FISH_SIZE_MEDIUM), Fish(1000, FISH_SIZE_LARGE)}));
  ASSERT_EQ(h.u16IndexToMostRecentTargets, 1);
  FISH_TARGET* first = &h.Items[1].target[0];
  // Next column: 505 is within one step of 500; the predecessor is hidden, the size kept.
  Add(List({Fish(505, FISH_SIZE_SMALL)}));
  EXPECT_EQ(Newest().target[0].pPreviousInstance, first);
  EXPECT_TRUE(first->bIgnoreThisFish);
  EXPECT_FALSE(Newest().target[0].bIgnoreThisFish);
  EXPECT_EQ(Newest().target[0].u8Size, FISH_SIZE_MEDIUM);
  // Two empty columns, then a fish 20 deeper than the one at 1000: the look-back of three
  // columns allows 24; more than 16 deeper hides the new one and enlarges the old.
  S_FISHID_vAddEmptyFishTargetListToHistory(&h);
  FISH_TARGET* deep = &h.Items[1].target[1];
  deep->u8Size = FISH_SIZE_SMALL;
  Add(List({Fish(1020, FISH_SIZE_LARGE)}));
  EXPECT_EQ(Newest().target[0].pPreviousInstance, deep);
  EXPECT_TRUE(Newest().target[0].bIgnoreThisFish);
  EXPECT_FALSE(deep->bIgnoreThisFish);
  EXPECT_EQ(deep->u8Size, FISH_SIZE_LARGE);
  // Beyond the cap of 24 nothing links.
  Add(List({Fish(1050, FISH_SIZE_SMALL)}));
  EXPECT_EQ(Newest().target[0].pPreviousInstance, nullptr);
}

TEST_F(FishHistory, AFirstSeenFishOutsideTheDetectorsBoundsIsRemoved)
{
  FISH_TARGET weak = Fish(500, 0), longer = Fish(700, 0), good = Fish(900, 0);
  weak.u8Peak = 90;  // not above the table's small threshold
  longer.criteria.u32ElongationUs = 2003;
  FISH_TARGET_LIST l = List({weak, longer, good});
  S_FISHID_vAddFishTargetListToHistory(&h, &l);
  for (U32 k = 0; k < 2; k++) {
    EXPECT_TRUE(l.target[k].bIgnoreThisFish) << k;
    EXPECT_TRUE(l.target[k].criteria.bRemovedFish) << k;
    EXPECT_NE(l.target[k].pPreviousInstance, nullptr) << k;
    EXPECT_TRUE(Newest().target[k].bIgnoreThisFish) << "the stored copy too";
  }
  EXPECT_FALSE(l.target[2].bIgnoreThisFish);
  // A removed fish is never a predecessor; a simulated list is not checked at all.
  FISH_TARGET_LIST sim = List({Fish(502, 0), weak});
  sim.bSimulatedFishList = TRUE;
  S_FISHID_vAddFishTargetListToHistory(&h, &sim);
  EXPECT_EQ(Newest().target[0].pPreviousInstance, nullptr);
  EXPECT_FALSE(Newest().target[1].bIgnoreThisFish);
}

TEST_F(FishHistory, TheAlarmSoundsOnceForNewFishOfTheChosenSizes)
{
  struct Case {
    std::vector<U8> sizes;
    FISH_SIZE_ALARM alarm;
    SEMA expected;  // 0: none
  } cases[] = {
      {{FISH_SIZE_SMALL, FISH_SIZE_LARGE}, FISH_SIZE_ALARM_SML, SEMA_FISH_ALARM_LARGE},
      {{FISH_SIZE_MEDIUM}, FISH_SIZE_ALARM_SML, SEMA_FISH_ALARM_MEDIUM},
      {{FISH_SIZE_MEDIUM}, FISH_SIZE_ALARM_ML, SEMA_FISH_ALARM_MEDIUM},
      {{FISH_SIZE_MEDIUM}, FISH_SIZE_ALARM_L, 0},
      {{FISH_SIZE_SMALL}, FISH_SIZE_ALARM_ML, 0},
      {{FISH_SIZE_SMALL}, FISH_SIZE_ALARM_SML, SEMA_FISH_ALARM_SMALL},
      {{FISH_SIZE_LARGE}, FISH_SIZE_ALARM_OFF, 0},
  };
  U32 depth = 100;
  for (const Case& c : cases) {
    FISH_TARGET_LIST l = {};
    for (U8 s : c.sizes) l.target[l.u8NumberOfTargets++] = Fish(depth += 100, s);
    Add(l);
    S_FISHID_vCheckAlarm(&h, c.alarm);
    for (SEMA s : {SEMA_FISH_ALARM_LARGE, SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL})
      EXPECT_EQ(Signalled(s), s == c.expected) << "alarm " << c.alarm << " sema " << s;
  }
  // A repeated column and a fish linked to an earlier one never sound.
  S_FISHID_vDuplicateFishTargetListInHistory(&h);
  S_FISHID_vCheckAlarm(&h, FISH_SIZE_ALARM_SML);
  Add(List({Fish(depth + 3, FISH_SIZE_LARGE)}));
  S_FISHID_vCheckAlarm(&h, FISH_SIZE_ALARM_SML);
  EXPECT_FALSE(Signalled(SEMA_FISH_ALARM_LARGE));
  EXPECT_FALSE(Signalled(SEMA_FISH_ALARM_SMALL));
}

TEST_F(FishHistory, RepeatedColumnsShowTheFishOnceAndTheRingRunsBothWays)
{
  Add(List({Fish(500, FISH_SIZE_LARGE)}));
  S_FISHID_vDuplicateFishTargetListInHistory(&h);
  ASSERT_EQ(h.u16IndexToMostRecentTargets, 2);
  EXPECT_TRUE(h.Items[1].target[0].bIgnoreThisFish);
  EXPECT_EQ(h.Items[2].target[0].pPreviousInstance, &h.Items[1].target[0]);
  EXPECT_FALSE(h.Items[2].target[0].bIgnoreThisFish);
  for (U32 i = 0; i < 817; i++) S_FISHID_vAddEmptyFishTargetListToHistory(&h);
  EXPECT_EQ(h.u16IndexToMostRecentTargets, 819);
  S_FISHID_vAddEmptyFishTargetListToHistory(&h);
  EXPECT_EQ(h.u16IndexToMostRecentTargets, 0) << "819 wraps to 0";
  S_FISHID_vSetReverseScroll(TRUE);
  Add(List({Fish(500, 0)}));
  EXPECT_EQ(h.u16IndexToMostRecentTargets, 819) << "reverse: 0 wraps to 819";
  // Looking back in reverse goes up the ring: column 0 is the one before.
  h.Items[0] = List({Fish(600, FISH_SIZE_SMALL)});
  Add(List({Fish(603, FISH_SIZE_SMALL)}));
  EXPECT_EQ(h.u16IndexToMostRecentTargets, 818);
  EXPECT_EQ(Newest().target[0].pPreviousInstance, &h.Items[0].target[0]);
}

// ---- symbols ----

namespace {

struct Screen {
  BITMAP* b = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, nullptr, nullptr);
  Screen() { G_BMP_vSet(b, 0); }
  ~Screen() { G_BUFFERS_vFreeBitmap(b); }
  // Whether anything was drawn in x0..x1, y0..y1 (rows upwards).
  bool Drawn(S32 x0, S32 x1, S32 y0, S32 y1) const
  {
    for (S32 y = y0; y <= y1; y++)
      for (S32 x = x0; x <= x1; x++)
        if (*G_BMP_pLogical(b, x, y)) return true;
    return false;
  }
  bool Any() const { return Drawn(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1); }
};

}  // namespace

// A window of rows 0..99 over samples 100..300, newest column at x = 199: a fish at sample 150
// stands a quarter down from the top, its symbol's lower edge at row 76.
TEST_F(FishHistory, SymbolsStandAtTheirColumnAndDepthAndHiddenOnesAreNotDrawn)
{
  FISH_TARGET older = Fish(150, FISH_SIZE_MEDIUM), hidden = Fish(250, FISH_SIZE_LARGE), imaging = Fish(200, 0, 4);
  older.bIdPlusThisFish = FALSE;
  hidden.bIdPlusThisFish = FALSE;
  hidden.bIgnoreThisFish = TRUE;
  imaging.bIdPlusThisFish = FALSE;
  h.Items[1] = List({older, hidden, imaging});
  for (U32 i = 0; i < 10; i++) h.Items[2 + i] = List({});
  h.u16IndexToMostRecentTargets = 11;  // the fish column is ten columns old: x = 189
  Screen s;
  S_FISHID_vDrawStandardFishHistory(s.b, &h, 0, 199, 0, 99, 100, 300, U_METRES, 0xFFFF, FALSE);
  const ICON* icon = FishIconsHorizontal[3 * 1 + FISH_SIZE_MEDIUM];
  S32 w = (S32)G_ICON_u32GetWidth(icon), ht = (S32)G_ICON_u32GetHeight(icon);
  EXPECT_TRUE(s.Drawn(189 - w / 2, 189 - w / 2 + w - 1, 76, 76 + ht - 1));
  EXPECT_FALSE(s.Drawn(0, 199, 0, 60)) << "the hidden fish and the down-imaging one are not drawn";
  EXPECT_FALSE(s.Drawn(200, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1)) << "clipped to the window";
  // Outside the window's samples nothing shows.
  Screen t;
  S_FISHID_vDrawStandardFishHistory(t.b, &h, 0, 199, 0, 99, 150, 300, U_METRES, 0xFFFF, FALSE);
  EXPECT_FALSE(t.Any());
}

// The bottom-locked band: 100 samples above and below each column's bottom over the top 200
// rows; a fish 50 samples above a bottom at 500 stands at row 430.
TEST_F(FishHistory, BottomLockedSymbolsFollowTheirColumnsBottom)
{
  static U8 data[TSU_COLUMNS][4];
  static FULL_SCREEN_TSU store;
  for (U32 c = 0; c < TSU_COLUMNS; c++) {
    store.aTsuStore[c] = TSU_STORE_COLUMN{};
    store.aTsuStore[c].au8Data = data[c];
    store.aTsuStore[c].u32SmoothedDepthInSamples = 500;
  }
  store.u32NextFreeColumn = 6;
  store.aTsuStore[5].u32SmoothedDepthInSamples = 520;  // the newest column
  FISH_TARGET f = Fish(450, FISH_SIZE_SMALL);
  f.bIdPlusThisFish = FALSE;
  h.Items[h.u16IndexToMostRecentTargets = 5] = List({f});
  h.Items[4] = List({f});
  Screen s;
  S_FISHID_vDrawFloorholdFishHistory(s.b, &h, &store, 100, 300, 200, 100, 100, U_METRES, 0xFFFF);
  const ICON* icon = FishIconsHorizontal[3 * 1 + FISH_SIZE_SMALL];
  S32 w = (S32)G_ICON_u32GetWidth(icon), ht = (S32)G_ICON_u32GetHeight(icon);
  EXPECT_TRUE(s.Drawn(299 - w / 2, 299 - w / 2 + w - 1, 431, 431 + ht - 1)) << "one column older, bottom 500";
  EXPECT_TRUE(s.Drawn(300 - w / 2, 300, 451, 451 + ht - 1)) << "the newest column, bottom 520: row 450";
  EXPECT_FALSE(s.Drawn(0, 99, 0, SCREEN_HEIGHT - 1));
  Screen none;
  S_FISHID_vDrawFloorholdFishHistory(none.b, &h, &store, 300, 100, 200, 100, 100, U_METRES, 0xFFFF);
  EXPECT_FALSE(none.Any()) << "right edge left of the left edge";
}

// A vertical pane from the shallow-youngest corner (100, 400) to the deep-oldest (300, 100):
// the newest list on row 400, depth across 201 columns of 1,000 samples.
TEST_F(FishHistory, VerticalSymbolsRunAcrossByDepthAndBroadvaneShowsOnlyTheFirst)
{
  FISH_TARGET near = Fish(500, FISH_SIZE_LARGE, BEAM_SIDE_LEFT), far = Fish(900, FISH_SIZE_SMALL, BEAM_SIDE_LEFT);
  h.Items[0] = List({near, far});
  POINT youngest = {100, 400}, oldest = {300, 100};
  const ICON* large = FishIconsVertical[3 * 2 + FISH_SIZE_LARGE];
  S32 w = (S32)G_ICON_u32GetWidth(large), ht = (S32)G_ICON_u32GetHeight(large);
  Screen s;
  S_FISHID_vDrawVerticalFishHistory(&h, s.b, &oldest, &youngest, 1000, U_METRES, FALSE);
  EXPECT_TRUE(s.Drawn(200 - w, 199, 400 - ht / 2, 400 - ht / 2 + ht - 1)) << "500 of 1,000 samples: x 200 less the width";
  EXPECT_TRUE(s.Drawn(280 - 10, 279, 390, 410)) << "the second fish at 900";
  Screen b;
  S_FISHID_vDrawVerticalFishHistory(&h, b.b, &oldest, &youngest, 1000, U_METRES, TRUE);
  EXPECT_TRUE(b.Drawn(150, 199, 390, 410));
  EXPECT_FALSE(b.Drawn(240, 300, 0, SCREEN_HEIGHT - 1)) << "only the first fish of a list";
  EXPECT_FALSE(b.Drawn(0, 99, 0, SCREEN_HEIGHT - 1));
}

// The label's shaded box spans the text and 4 pixels left and 1 right of it: its width tells
// the text. 523 samples are 9.947 m ("9.9"), 524 are 9.966 m ("10").
TEST_F(FishHistory, DepthLabelsKeepOneDecimalBelowNineNinetyFive)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  U_CONVERT_vInitialiseConversionUtility();
  struct Case {
    U32 samples;
    const char* text;
  } cases[] = {{523, "9.9"}, {524, "10"}, {200, "3.8"}};
  for (const Case& c : cases) {
    FISH_TARGET f = Fish(c.samples, FISH_SIZE_MEDIUM);
    f.bIdPlusThisFish = TRUE;
    h.Items[h.u16IndexToMostRecentTargets] = List({f});
    Screen s;
    S_FISHID_vDrawStandardFishHistory(s.b, &h, 0, 150, 0, 99, 0, 1000, U_METRES, 0xFFFF, FALSE);
    const ICON* icon = FishIconsHorizontal[3 * 1 + FISH_SIZE_MEDIUM];
    S32 yq = 100 - (S32)(c.samples * 100 / 1000), row = yq + (S32)G_ICON_u32GetHeight(icon) + 2;
    S32 w = (S32)G_STRING_u32GetWidth(myriad_pro_bold_size14_font_def_ptr, c.text), t = 150 - w / 2;
    S32 first = -1, last = -1;
    for (S32 x = 0; x < SCREEN_WIDTH; x++)
      if (*G_BMP_pLogical(s.b, x, row)) last = x, first = first < 0 ? x : first;
    EXPECT_EQ(first, t - 4) << c.text;
    EXPECT_EQ(last, std::min(t + w, 150)) << c.text << ": clipped at the newest column";
  }
}
