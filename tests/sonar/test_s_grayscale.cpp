// Grey-scale tables: the 2-D clips by sensitivity and transducer, the ramp, the white line,
// the imaging curves by frequency and generation, and colouring a column.
#include "s_grayscale.h"

#include <gtest/gtest.h>

#include "g_color.h"
#include "h_database.h"
#include "sonar_fixture.h"
#include "t_startup.h"

namespace {

// Every palette entry n holds colour 1000 + n, so a table's colours name their entries.
constexpr COLOR kBase = 1000;

// Fixture that makes a table readable: the palette is numbered, so Entry() turns a colour back
// into the palette entry it came from. Tests either go through the settings path, which picks the
// clips from sensitivity, transducer, frequency and view, or hand the clips to the Direct
// function. SameAsClips() ties the two together.
class GrayScale : public ::testing::Test {
 protected:
  S32 index[256];
  GRAYSCALE_TABLE table{};
  void SetUp() override
  {
    sonar_test::InitOnce();
    for (U32 n = 0; n < 256; n++) gCOLOR_pcolColorTable[n] = (COLOR)(kBase + n);
    // Settings outlive a test, so those that steer the choice of clips are removed first; a
    // leftover playback state would otherwise make the recorded transducer or frequency count.
    for (FOURCHARID k : {FCC("CCST"), FCC("CPTS"), FCC("CPFS"), FCC("YST1"), FCC("YDIF"), FCC("YSIF"), FCC("MST2"),
                         FCC("MST3"), FCC("YTVG")})
      H_DATABASE_vDeleteEntry(k);
    table.ps32IndexTable = index;
  }
  static void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }
  int Entry(U32 i) const { return table.acColor[i] - kBase; }
  // Whether table equals the one built directly from the clips.
  ::testing::AssertionResult SameAsClips(POST_PROCESS_MODE mode, U8 lower, U8 upper) const
  {
    S32 directIndex[256];
    GRAYSCALE_TABLE direct{};
    direct.ps32IndexTable = directIndex;
    // Level 0 is passed because the callers use modes without a white line. Only colours are
    // compared, not indexes, and the settings path must run at gamma 20 to match this straight
    // ramp.
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&direct, mode, lower, upper, 0);
    for (U32 i = 0; i < 256; i++)
      if (direct.acColor[i] != table.acColor[i])
        return ::testing::AssertionFailure() << "entry " << i << ": " << Entry(i) << " vs " << direct.acColor[i] - kBase;
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST_F(GrayScale, TwoDimensionalClipsBySensitivityAndTransducer)
{
  struct Case {
    U32 transducer;
    BOOLEAN tvg;
    U8 sensitivity, lower, upper;
  } cases[] = {
      {1, FALSE, 20, 0, 40},   {1, FALSE, 0, 98, 181},   {1, FALSE, 10, 49, 110},
      {1, FALSE, 30, 0, 0},    {11, FALSE, 0, 37, 125},  {11, FALSE, 25, 0, 94},
      {15, FALSE, 0, 98, 181}, {15, TRUE, 0, 77, 161},   {1, TRUE, 5, 74, 145},
  };
  for (const Case& c : cases) {
    Set("YST1", c.transducer);
    H_DATABASE_bUpdateValueBoolean(FCC("YTVG"), c.tvg, P_NORMAL);
    S_GRAYSCALE_vRecalulateGrayScaleTable(&table, c.sensitivity, 20, 10, POST_PROCESS_NONE, 0, 0);
    EXPECT_TRUE(SameAsClips(POST_PROCESS_NONE, c.lower, c.upper))
        << "transducer " << c.transducer << " sensitivity " << int(c.sensitivity);
  }
  // in playback the recorded transducer counts
  Set("CCST", STATE_PLAYBACK);
  // YST1 still holds 1 from the last case, which would give 98 and 181 at sensitivity 0, so 37 and
  // 125 can only come from the recorded transducer 11.
  Set("CPTS", 11);
  S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 0, 20, 10, POST_PROCESS_NONE, 0, 0);
  EXPECT_TRUE(SameAsClips(POST_PROCESS_NONE, 37, 125));
}

TEST_F(GrayScale, RampByGamma)
{
  struct Case {
    U8 gamma;
    U32 sample;
    int entry;
  } cases[] = {
      {20, 0, 0},  {20, 2, 0},  {20, 3, 2},  {20, 20, 16}, {20, 30, 24},
      {20, 39, 31}, {20, 40, 31}, {20, 255, 31}, {30, 25, 26}, {10, 30, 18},
  };
  for (const Case& c : cases) {
    // Clips 0 to 40 spread 32 steps: sample 20 gives 20 * 32 / 40 = 16, and sample 40 is capped at
    // 31. Sample 2 would give 1, but the first three entries are held at the weakest.
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_NONE, 0, 40, 0);
    // The Direct function takes no gamma, so other values go through the settings, where
    // transducer 1 at sensitivity 20 yields the same clips 0 to 40. Gamma 30 lifts sample 25 from
    // 20 to 26; gamma 10 lowers sample 30 from 24 to 18.
    if (c.gamma != 20) {
      Set("YST1", 1);
      S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 20, c.gamma, 10, POST_PROCESS_NONE, 0, 0);
    }
    EXPECT_EQ(Entry(c.sample), c.entry) << "gamma " << int(c.gamma) << " sample " << c.sample;
    EXPECT_EQ(index[c.sample], c.entry);
  }
}

TEST_F(GrayScale, WeakestEntriesAndEqualClips)
{
  // Equal clips leave no span to divide by, so the ramp becomes a step: samples up to the clip are
  // weakest, those above it strongest. At 255 nothing lies above.
  for (U8 clip : {0, 100, 255}) {
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_NONE, clip, clip, 0);
    for (U32 i = 0; i < 3; i++) EXPECT_EQ(Entry(i), 0);
    for (U32 i = 3; i < 256; i++) EXPECT_EQ(Entry(i), i <= clip ? 0 : 31) << "clip " << int(clip) << " entry " << i;
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_SIDESCAN, clip, clip, 0);
    // Imaging entries run backwards from 231, the weakest, to 200, the strongest.
    for (U32 i = 0; i < 3; i++) EXPECT_EQ(Entry(i), 231);
  }
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_SIDESCAN, 0, 0, 0);
  for (U32 i = 3; i < 256; i++) EXPECT_EQ(Entry(i), 200);
}

TEST_F(GrayScale, WhiteLineFromItsLevel)
{
  Set("YST1", 1);
  table.ps32IndexTable = index;
  S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 20, 20, 10, POST_PROCESS_WHITE_LINE, 200, 0);
  EXPECT_EQ(table.ePostProcessMode, POST_PROCESS_WHITE_LINE);
  EXPECT_EQ(Entry(199), 31);
  EXPECT_EQ(index[199], 31);
  for (U32 i = 200; i < 256; i++) {
    EXPECT_EQ(Entry(i), 35);
    // White-line samples get index 0 although their colour is entry 35, so the index table is not
    // simply a copy of the colour entries.
    EXPECT_EQ(index[i], 0);
  }
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_WHITE_LINE, 0, 40, 30);
  EXPECT_EQ(Entry(29), 23);
  EXPECT_EQ(Entry(30), 35);
}

TEST_F(GrayScale, ImagingRampRunsFromWeakToStrong)
{
  // A marker the ramp cannot produce, so an untouched index can be told from a written one.
  for (U32 i = 0; i < 256; i++) index[i] = -7;
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_SIDESCAN, 0, 40, 0);
  EXPECT_EQ(Entry(3), 229);   // 31 - 2
  EXPECT_EQ(Entry(20), 215);  // 31 - 16
  EXPECT_EQ(Entry(40), 200);
  EXPECT_EQ(index[20], -7);  // imaging tables write no indexes
}

TEST_F(GrayScale, ImagingClipsByFrequencyAndGeneration)
{
  struct Case {
    FOURCHARID key;
    U32 generation;
    U8 sensitivity, lower, upper;
  } cases[] = {
      {FCC("SSF5"), 1, 0, 75, 250},  {FCC("SSF5"), 2, 10, 38, 227}, {FCC("SSF5"), 2, 11, 38, 200},
      {FCC("SSF5"), 0, 12, 35, 195}, {FCC("SSF1"), 1, 30, 5, 80},   {FCC("SSF4"), 1, 13, 75, 244},
      {FCC("SSF4"), 2, 5, 98, 255},  {FCC("SSF4"), 0, 29, 8, 115},  {FCC("SSF4"), 0, 200, 4, 100},
  };
  // The generation is passed in directly here. SSF4 with generation 2 at sensitivity 5 gives 98
  // and 255, the pair the settings path reaches in the next test from a stored generation of 0.
  for (const Case& c : cases) {
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityLE(c.key, c.sensitivity, c.generation), c.lower);
    EXPECT_EQ(S_GRAYSCALE_pu8GetSSSensitivityUE(c.key, c.sensitivity, c.generation), c.upper);
  }
}

TEST_F(GrayScale, ImagingTablesBySettingsViewAndSlice)
{
  struct Case {
    const char* name;
    bool playback;
    U32 recordedHz;
    FOURCHARID sideKey, downKey;
    U32 sideGeneration;
    U8 flags, sensitivity, slice, lower, upper;
  } cases[] = {
      {"side, generation 0 counts as 2", false, 0, FCC("SSF4"), 0, 0, 3, 5, 0, 98, 255},
      {"side, generation 1", false, 0, FCC("SSF4"), 0, 1, 3, 5, 0, 115, 250},
      {"side, no frequency item", false, 0, 0, 0, 0, 3, 11, 0, 80, 255},
      {"sweep takes the plain curves", false, 0, FCC("SSF5"), 0, 0, 6, 5, 0, 80, 255},
      {"playback at 800 kHz", true, 800000, 0, 0, 0, 3, 5, 0, 48, 237},
      {"playback at 455 kHz", true, 455000, 0, 0, 0, 6, 12, 0, 73, 250},
      {"side slice 0", false, 0, FCC("SSF1"), 0, 0, 4, 0, 0, 95, 252},
      {"side slice 74", false, 0, FCC("SSF1"), 0, 0, 4, 30, 74, 4, 67},
      {"side slice 10", false, 0, FCC("SSF1"), 0, 0, 4, 30, 10, 16, 162},
      {"down slice 40", false, 0, 0, FCC("SSF1"), 0, 5, 0, 40, 75, 208},
      {"playback slice at 1200 kHz", true, 1200000, 0, 0, 0, 4, 0, 20, 85, 248},
      {"beyond the slices", false, 0, FCC("SSF1"), 0, 0, 4, 10, 75, 0, 0},
      {"sensitivity beyond the slices", false, 0, FCC("SSF1"), 0, 0, 4, 31, 0, 0, 0},
      {"1200 kHz side view", false, 0, FCC("SSF1"), 0, 0, 3, 8, 0, 60, 229},
  };
  for (const Case& c : cases) {
    // The framework runs SetUp once per test, not per case. Without this call the playback cases
    // would leave their state and frequency behind for the live cases after them.
    SetUp();
    if (c.playback) {
      Set("CCST", STATE_PLAYBACK);
      Set("CPFS", c.recordedHz);
    }
    if (c.sideKey) Set("YSIF", c.sideKey);
    if (c.downKey) Set("YDIF", c.downKey);
    Set("MST3", c.sideGeneration);
    // The sixth argument is the slice here, while in white-line mode the same position carries the
    // level. Slices run to 74 and sensitivities to 30 for the slice views; beyond either, the
    // expected clips are 0 and 0, which colour every entry from 3 up as strongest.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&table, c.sensitivity, 20, 10, POST_PROCESS_SIDESCAN, c.slice, c.flags);
    EXPECT_EQ(table.ePostProcessMode, POST_PROCESS_SIDESCAN);
    EXPECT_TRUE(SameAsClips(POST_PROCESS_SIDESCAN, c.lower, c.upper)) << c.name;
  }
}

TEST_F(GrayScale, CategorizeWithGainAndBottom)
{
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&table, POST_PROCESS_NONE, 0, 40, 0);
  // Only the colours are renumbered; the index table keeps its ramp, so each output shows
  // separately which entry was looked up.
  for (U32 i = 0; i < 256; i++) table.acColor[i] = (COLOR)(5000 + i);  // colours name samples
  const U8 samples[6] = {0, 250, 5, 30, 40, 20};
  COLOR colours[6];
  S32 indexes[6];
  struct Case {
    POST_PROCESS_MODE mode;
    U32 bottom;
    S8 gain;
    int expected[6];  // the table entry taken, or -1 for the below-bottom colour
  } cases[] = {
      {POST_PROCESS_NONE, 3, 10, {0, 255, 15, 40, 50, 30}},
      {POST_PROCESS_NONE, 3, -20, {0, 230, 0, 10, 20, 0}},
      {POST_PROCESS_BOTTOM_BLACK, 3, 0, {0, 250, 5, -1, -1, -1}},
      {POST_PROCESS_BOTTOM_BLACK, 0, 0, {0, 250, 5, 30, 40, 20}},
      {POST_PROCESS_BOTTOM_BLACK, 6, 0, {0, 250, 5, 30, 40, 20}},
  };
  for (const Case& c : cases) {
    table.ePostProcessMode = c.mode;
    // Gain is added before the lookup and held to 0..255: 250 + 10 gives 255 and 5 - 20 gives 0. A
    // zero sample stays 0 even with gain 10. In bottom-black mode samples from the bottom index on
    // take palette entry 32 and index 0, but a bottom of 0 or one at the column's length blackens
    // nothing.
    S_GRAYSCALE_vCategorize(samples, colours, indexes, 6, &table, c.bottom, c.gain);
    for (U32 i = 0; i < 6; i++) {
      const int e = c.expected[i];
      EXPECT_EQ(colours[i], e < 0 ? kBase + 32 : 5000 + e) << "mode " << c.mode << " sample " << i;
      EXPECT_EQ(indexes[i], e < 0 ? 0 : index[e]);
    }
  }
  // without an index table nothing is written to the index column
  table.ps32IndexTable = nullptr;
  // Bottom-black mode with bottom 3 is still set from the last case, so this also covers the
  // below-bottom samples, whose index would otherwise be written as 0.
  for (S32& v : indexes) v = -3;
  S_GRAYSCALE_vCategorize(samples, colours, indexes, 6, &table, 3, 0);
  for (S32 v : indexes) EXPECT_EQ(v, -3);
}
