// The live-map overlay records' defined start, the bottom-type colour tables, and the route
// shaping of traced contours (loops, thinning, smoothing with headings).
#include <math.h>

#include <vector>

#include "dpl_fixture.h"
#include "u_mapgenerator.h"

namespace {

using namespace dpl_test;

// Both null cases run before the valid call because they must leave the record exactly as the fill
// pattern set it, which the byte comparison checks. The valid call then overwrites the same
// record.
TEST(Overlay, DepthRecordStart)
{
  static DPL_OVERLAY o;
  static U8 buffer[16];
  // The fill makes any field the initialiser skips show up as 0x5A bytes instead of passing by
  // chance as the zero of static storage.
  memset(&o, 0x5A, sizeof o);
  static DPL_OVERLAY before;  // megabytes: not on the stack
  before = o;
  U_MAPGENERATOR_bInitDplOverlay(&o, nullptr);
  U_MAPGENERATOR_bInitDplOverlay(nullptr, buffer);
  EXPECT_EQ(0, memcmp(&before, &o, sizeof o));
  U_MAPGENERATOR_bInitDplOverlay(&o, buffer);
  // The record keeps the caller's pointer itself, so the buffer has to outlive the record.
  EXPECT_EQ(buffer, o.ps32DepthoraBuffer);
  EXPECT_EQ(0u, o.u32SequencyNoLast);
  // Pointers to members let one loop check the whole table, and the streamed index names the
  // failing row. Each setting starts different from its InUse twin, for example 0.0 against 99.0,
  // so comparing the two right after the start finds a change.
  struct D {
    double DPL_OVERLAY::*field;
    double value;
  } doubles[] = {{&DPL_OVERLAY::m_dRangeMin, 0.0},
                 {&DPL_OVERLAY::m_dRangeMinInUse, 99.0},
                 {&DPL_OVERLAY::m_dRangeMax, 30.0},
                 {&DPL_OVERLAY::m_dRangeMaxInUse, 99.0},
                 {&DPL_OVERLAY::m_dContourSpacing, 1.0},
                 {&DPL_OVERLAY::m_dContourSpacingInUse, 99.0},
                 {&DPL_OVERLAY::m_dWaterLevelOffset, 0.0},
                 {&DPL_OVERLAY::m_dWaterLevelOffsetInUse, 99.0},
                 {&DPL_OVERLAY::m_dTransparency, 1.0},
                 {&DPL_OVERLAY::m_dTransparencyInUse, -99.0},
                 {&DPL_OVERLAY::m_dHighlightDepthMin, 0.0},
                 {&DPL_OVERLAY::m_dHighlightDepthMinInUse, 99.0},
                 {&DPL_OVERLAY::m_dHighlightDepthMax, 0.0},
                 {&DPL_OVERLAY::m_dHighlightDepthMaxInUse, 99.0},
                 {&DPL_OVERLAY::m_dShallowWaterHighlightMax, 0.0},
                 {&DPL_OVERLAY::m_dShallowWaterHighlightMaxInUse, 99.0}};
  for (size_t i = 0; i < std::size(doubles); i++) EXPECT_EQ(doubles[i].value, o.*doubles[i].field) << i;
  // The same scheme for the integer fields. On/off settings differ from their twins by being
  // inverted (1 against 0, or 0 against 1), since both values of a flag are ordinary ones.
  struct I {
    S32 DPL_OVERLAY::*field;
    S32 value;
  } ints[] = {{&DPL_OVERLAY::m_s32RangeMin, 200},
              {&DPL_OVERLAY::m_s32RangeMax, 1200},
              {&DPL_OVERLAY::m_bContours, 1},
              {&DPL_OVERLAY::m_bContoursInUse, 0},
              {&DPL_OVERLAY::m_s32ContourLineColor, 1},
              {&DPL_OVERLAY::m_s32ContourLineColorInUse, 0},
              {&DPL_OVERLAY::m_bWaterLevelOffsetOn, 0},
              {&DPL_OVERLAY::m_bWaterLevelOffsetOnInUse, 1},
              {&DPL_OVERLAY::m_bHighlightDepth, 0},
              {&DPL_OVERLAY::m_bHighlightDepthInUse, 1},
              {&DPL_OVERLAY::m_s32HighlightColor, 1},
              {&DPL_OVERLAY::m_s32HighlightColorInUse, 0},
              {&DPL_OVERLAY::m_bShallowWaterHighlight, 0},
              {&DPL_OVERLAY::m_bShallowWaterHighlightInUse, 1},
              {&DPL_OVERLAY::m_s32ShallowWaterColor, 0},
              {&DPL_OVERLAY::m_s32DPLColorPalette, 1},
              {&DPL_OVERLAY::m_s32DPLColorPaletteInUse, 0},
              {&DPL_OVERLAY::m_s32DPLDepthShadingOn, 1},
              {&DPL_OVERLAY::m_s32DPLDepthShadingOnInUse, 0},
              {&DPL_OVERLAY::m_s32HighlightDepthMin, 99},
              {&DPL_OVERLAY::m_s32HighlightDepthMax, 99},
              {&DPL_OVERLAY::m_s32ShallowWaterHighlightMax, 99}};
  for (size_t i = 0; i < std::size(ints); i++) EXPECT_EQ(ints[i].value, o.*ints[i].field) << i;
  // Label boxes lie on a grid with a pitch of 39 and a width of 30, starting at 9. Index 25
  // therefore starts at 9 + 39 * 25 = 984 and ends at 1014.
  const DPL_DEPTH_LABEL &first = o.MapLabels.eDepthLabels[0][0], &last = o.MapLabels.eDepthLabels[25][25];
  EXPECT_EQ((std::vector<S32>{9, 39, 9, 39}), (std::vector<S32>{first.s32StartX, first.s32EndX, first.s32StartY, first.s32EndY}));
  EXPECT_EQ((std::vector<S32>{984, 1014, 984, 1014}), (std::vector<S32>{last.s32StartX, last.s32EndX, last.s32StartY, last.s32EndY}));
  // Unequal indices pin down the axis order: the first index moves X and the second moves Y. The
  // corner boxes, with equal indices, would pass even if the two were swapped.
  EXPECT_EQ(9 + 39 * 3, o.MapLabels.eDepthLabels[3][7].s32StartX);
  EXPECT_EQ(9 + 39 * 7, o.MapLabels.eDepthLabels[3][7].s32StartY);
  for (const auto& row : o.MapLabels.eDepthLabels)
    for (const DPL_DEPTH_LABEL& l : row) {
      // A label starts out invalid but marked for update.
      EXPECT_FALSE(l.bIsValid);
      EXPECT_TRUE(l.bNeedUpdate);
    }
}

TEST(Overlay, BottomTypeRecordStart)
{
  BT_OVERLAY o;
  U8 buffer[16];
  memset(&o, 0x5A, sizeof o);
  U_MAPGENERATOR_bInitBtOverlay(&o, nullptr);
  // The fill pattern is still there, so a null buffer is refused before the record is touched.
  EXPECT_EQ(0x5A5A5A5A, o.s32BtType);
  U_MAPGENERATOR_bInitBtOverlay(&o, buffer);
  EXPECT_EQ(buffer, o.ps32BtBuffer);
  const std::vector<S32> got = {o.s32BtType,          o.s32BtTypeInUse,         o.m_s32BTBHMinRange,
                                o.m_s32BTBHMinRangeInUse, o.m_s32BTBHMaxRange,   o.m_s32BTBHMaxRangeInUse,
                                o.m_s32BTBHColorPalette, o.m_s32BTBHColorPaletteInUse, o.m_s32BTVegMinRange,
                                o.m_s32BTVegMinRangeInUse, o.m_s32BTVegMaxRange, o.m_s32BTVegMaxRangeInUse,
                                o.m_s32BTVegColorPalette, o.m_s32BTVegColorPaletteInUse};
  // The values come in pairs of setting and InUse twin, in the order of the list above: type 1/0,
  // then 1/99 for each range end and 0/99 for each palette. No pair is equal.
  EXPECT_EQ((std::vector<S32>{1, 0, 1, 99, 1, 99, 0, 99, 1, 99, 1, 99, 0, 99}), got);
  EXPECT_EQ(1.0, o.m_dBTBHTransparency);
  EXPECT_EQ(0.0, o.m_dBTBHTransparencyInUse);
  EXPECT_EQ(1.0, o.m_dBTVegTransparency);
  EXPECT_EQ(0.0, o.m_dBTVegTransparencyInUse);
}

// A palette of n colours (i * 8, 100 + i, 200 - i) and its terminator.
void Fill(Union_CLR* p, int n)
{
  // The palettes are globals that keep their content between tests, so the whole table is cleared
  // first. Otherwise colours or a terminator from an earlier, longer fill could remain behind the
  // new ones.
  for (int i = 0; i < DPL_PALETTE_SIZE; i++) p[i].u32Color = 0;
  // Red encodes the source index, so a test can tell which entry ended up where. The alpha of 7 is
  // a marker: it must not come through to the built table.
  for (int i = 0; i < n; i++) p[i].cColor = {(U8)(i * 8), (U8)(100 + i), (U8)(200 - i), 7};
  // A completely full table has no slot left for a terminator.
  if (n < DPL_PALETTE_SIZE) p[n].u32Color = 0xFEFEFEFE;
}

TEST(Palettes, FiveColoursAndTheTransparentEntry)
{
  Fill(DqpcRedReversedBH, 5);
  BT_OVERLAY o = {};
  // A nonzero pattern shows which bytes of the record's table the update writes and which it
  // leaves alone.
  memset(o.BTColor, 0x11, sizeof o.BTColor);
  o.m_s32BTBHColorPalette = 1;
  o.m_dBTBHTransparency = 0.5;
  U_MAPGENERATOR_vUpdateBTBHColorPallette(&o);
  // Five colours plus one transparent entry placed after them, hence a count of 6 and index 5.
  EXPECT_EQ(6, s32BTBHActiveColorNumber);
  EXPECT_EQ(5, s32BTBHTransparentColorIndex);
  EXPECT_EQ(0u, m_BTBHColor[5].u32Color);
  EXPECT_EQ(0.5, m_dBTBHTransparency);
  for (int i = 0; i < 5; i++) {
    // Alpha is the transparency times 255 with the fraction dropped: 0.5 * 255 = 127.5 gives 127.
    // The global table keeps the plain colour, while the record's table gets it multiplied by
    // alpha: green 100 becomes 100 * 127 / 255 = 49.
    EXPECT_EQ(127, m_BTBHColor[i].cColor.a);
    EXPECT_EQ(i * 8, m_BTBHColor[i].cColor.r);
    EXPECT_EQ((100 + i) * 127 / 255, o.BTColor[i].cColor.g);
    EXPECT_EQ((200 - i) * 127 / 255, o.BTColor[i].cColor.b);
    EXPECT_EQ(0x11, o.BTColor[i].cColor.a);  // never written
  }
  // The transparent entry is set in the global table only; the record's slot keeps its pattern.
  EXPECT_EQ(0x11111111u, o.BTColor[5].u32Color);
  EXPECT_EQ(6, o.s32BTActiveColorNumber);
  EXPECT_EQ(5, o.s32BTTransparentColorIndex);
  EXPECT_EQ(127, o.u16BTTransparency);
  // Values outside 0 to 1 are clamped. The 16-bit figure equals alpha except at full opacity,
  // where 255 is raised to 256; 0.97 gives 247 for both.
  struct Case {
    double t;
    U8 a;
    U16 u16;
  } cases[] = {{1.0, 255, 256}, {1.7, 255, 256}, {-0.2, 0, 0}, {0.97, 247, 247}};
  for (const Case& c : cases) {
    o.m_dBTBHTransparency = c.t;
    U_MAPGENERATOR_vUpdateBTBHColorPallette(&o);
    EXPECT_EQ(c.a, m_BTBHColor[0].cColor.a) << c.t;
    EXPECT_EQ(c.u16, o.u16BTTransparency) << c.t;
  }
  // without a record: opaque
  U_MAPGENERATOR_vUpdateBTBHColorPallette(nullptr);
  // The last case left alpha at 247, so 255 here proves that the null call rebuilt the table.
  EXPECT_EQ(255, m_BTBHColor[0].cColor.a);
  EXPECT_EQ(1.0, m_dBTBHTransparency);
}

TEST(Palettes, LongEmptyAndUnterminated)
{
  Fill(DqpcYellowReversedBH, 31);
  BT_OVERLAY o = {};
  o.m_s32BTBHColorPalette = 2;
  o.m_dBTBHTransparency = 1.0;
  std::string out = Printed([&] { U_MAPGENERATOR_vUpdateBTBHColorPallette(&o); });
  // 31 colours are too many here, so two are dropped and 29 stay; with the transparent entry that
  // makes 30 active.
  EXPECT_EQ("bt palette decimated, nremoved: 2, 29\n", out);
  EXPECT_EQ(30, s32BTBHActiveColorNumber);
  // The dropped entries are the first two: slot 0 now holds source colour 2, with red 16.
  for (int i = 0; i < 29; i++) EXPECT_EQ((i + 2) * 8, m_BTBHColor[i].cColor.r) << i;
  Fill(NewVegColor2, 31);
  o.m_s32BTVegColorPalette = 2;
  out = Printed([&] { U_MAPGENERATOR_vUpdateBTVegColorPallette(&o); });
  // The vegetation table does not thin the same 31 colours. It reports an error and falls back to
  // the transparent entry alone, at index 0.
  EXPECT_EQ("BT VEG color setup was wrong!!\n", out);
  EXPECT_EQ(1, s32BTVegActiveColorNumber);
  EXPECT_EQ(0, s32BTvegTransparentColorIndex);
  // With no colours the terminator sits in slot 0, which counts as a bad setup and also leaves
  // just the transparent entry.
  Fill(QZSonarPalette1ReversedBH, 0);
  o.m_s32BTBHColorPalette = 4;
  out = Printed([&] { U_MAPGENERATOR_vUpdateBTBHColorPallette(&o); });
  EXPECT_EQ("bh color setup was wrong!! 0\n", out);
  EXPECT_EQ(1, s32BTBHActiveColorNumber);
  EXPECT_EQ(0u, m_BTBHColor[0].u32Color);
}

TEST(Palettes, FallBacks)
{
  // Three different lengths let the active count, length plus one, reveal which palette was
  // picked: 4, 5 or 7.
  Fill(DqpcRedReversedBH, 3);
  Fill(NewVegColor1, 4);
  Fill(BtDefault, 6);
  BT_OVERLAY o = {};
  o.m_s32BTBHColorPalette = 7;
  U_MAPGENERATOR_vUpdateBTBHColorPallette(&o);
  EXPECT_EQ(4, s32BTBHActiveColorNumber);
  o.m_s32BTVegColorPalette = 0;
  U_MAPGENERATOR_vUpdateBTVegColorPallette(&o);
  EXPECT_EQ(5, s32BTVegActiveColorNumber);
  U_MAPGENERATOR_vUpdateBTVegColorPallette(nullptr);
  EXPECT_EQ(7, s32BTVegActiveColorNumber);
}

// ---- Route shaping ----

class Route : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    lsvc_test::InitServiceLayer();
    // The smoother takes this flag from a global, so each test starts as an open line whatever ran
    // before.
    MapGenerator_FTCData.bFTCIsLoop = FALSE;
  }
  std::vector<double> x, y;
  void Add(double px, double py) { x.push_back(px), y.push_back(py); }
  // The route functions work in place and report the new length through their count argument. The
  // vectors never shrink, so n() still gives the original length after a call.
  S32 n() const { return (S32)x.size(); }
};

TEST_F(Route, FigureEightLosesItsLoop)
{
  // along y = 0 to x = 4, up, back and down across the first leg at x = 1.5, then on
  for (double p : {0.0, 1.0, 2.0, 3.0, 4.0}) Add(p, 0);
  Add(4, 2), Add(1.5, 2), Add(1.5, -1), Add(1.5, -3), Add(1.5, -5);
  S32 count = n();
  const std::string log = Logged([&] { U_MAPGENERATOR_vRemoveLoops(x.data(), y.data(), &count, 50); });
  // A = P1-P2 crosses B = P6-P7 at (1.5, 0): k = 3, j = 7
  EXPECT_NE(std::string::npos, log.find(": Loop, i: 1, j: 7\n"));
  // P2 to P6, five points, give way to the single crossing point, a net loss of four: 10 points
  // become 6.
  EXPECT_EQ(10 - (7 - 3), count);
  EXPECT_DOUBLE_EQ(1.5, x[2]);
  EXPECT_NEAR(0.0, y[2], 1e-12);
  EXPECT_EQ((std::vector<double>{0, 1, 1.5, 1.5, 1.5, 1.5}), std::vector<double>(x.begin(), x.begin() + count));
  EXPECT_EQ((std::vector<double>{-1, -3, -5}), std::vector<double>(y.begin() + 3, y.begin() + count));
  EXPECT_NE(std::string::npos, log.find(": Loop, s32Data out: 6\n"));
}

TEST_F(Route, CrossingsAtSegmentEndsAndParallels)
{
  // B ends on A, 0.005 short of it (the crossing lies that far past B's end: it counts) or
  // 0.02 short (it does not)
  for (const auto& [beyond, cut] : {std::pair{0.0, true}, std::pair{0.005, true}, std::pair{0.02, false}}) {
    x.clear(), y.clear();
    // A is P0-P1 along y = 0 and B is P4-P5, coming down x = 1 to the height under test. The legs
    // after B run parallel to A, so only the end of B can decide the outcome.
    Add(0, 0), Add(2, 0), Add(2, 2), Add(1, 2), Add(1, 1), Add(1, beyond), Add(-1, beyond), Add(-2, beyond);
    S32 count = n();
    U_MAPGENERATOR_vRemoveLoops(x.data(), y.data(), &count, 50);
    EXPECT_EQ(cut, count < n()) << beyond;
  }
  // collinear overlapping segments are never cut
  x.clear(), y.clear();
  // The route doubles back on itself from 3 to 0.5, so segments overlap without a single crossing
  // point.
  for (double p : {0.0, 1.0, 2.0, 3.0, 2.5, 1.5, 0.5}) Add(p, 0);
  S32 count = n();
  U_MAPGENERATOR_vRemoveLoops(x.data(), y.data(), &count, 50);
  EXPECT_EQ(n(), count);
  // four points or fewer, or a count out of range, change nothing
  x.assign({0, 2, 2, 1}), y.assign({0, 0, 2, -1});
  for (S32 c : {4, -1, DPL_TRACE_POINTS + 1}) {
    S32 k = c;
    U_MAPGENERATOR_vRemoveLoops(x.data(), y.data(), &k, 50);
    U_MAPGENERATOR_vDecimateRoute(x.data(), y.data(), &k, 8, 1);
    EXPECT_EQ(c, k);
  }
}

TEST_F(Route, ThinningKeepsChordsWithinTheLimits)
{
  for (int i = 0; i < 100; i++) Add(i, 0);
  S32 count = n();
  const std::string log = Logged([&] { U_MAPGENERATOR_vDecimateRoute(x.data(), y.data(), &count, 8, 1); });
  std::vector<double> want;
  // Points are 1 apart, so a limit of 8 keeps 0, 8, ... 96, which is 13 points. The end point 99
  // is kept as well although it is only 3 further on, making 14.
  for (int i = 0; i <= 96; i += 8) want.push_back(i);
  want.push_back(99);
  EXPECT_EQ(want, std::vector<double>(x.begin(), x.begin() + count));
  EXPECT_NE(std::string::npos, log.find(": s32Data in: 100\n"));
  EXPECT_NE(std::string::npos, log.find(": s32Data out: 14\n"));
  // a bump of 1.9 counts as 1 and stays within the limit; 2.0 does not
  for (const auto& [bump, kept] : {std::pair{1.9, 2}, std::pair{2.0, 3}}) {
    x.assign({0, 1, 2, 3, 4, 5, 6}), y.assign({0, 0, 0, bump, 0, 0, 0});
    S32 k = 7;
    U_MAPGENERATOR_vDecimateRoute(x.data(), y.data(), &k, 100, 1);
    EXPECT_EQ(kept, k) << bump;
    EXPECT_EQ(0.0, x[0]);
    EXPECT_EQ(6.0, x[k - 1]);
  }
}

TEST_F(Route, SmoothingAndHeadings)
{
  std::vector<double> h(8);
  // Headings run counter-clockwise from +x in degrees, and due +x is reported as 360, never 0. A
  // straight, evenly spaced line keeps its direction under smoothing, so each point, ends
  // included, must match exactly.
  struct Case {
    double dx, dy, heading;
  } cases[] = {{1, 0, 360}, {0, 1, 90}, {0, -1, 270}, {-1, 0, 180}};
  for (const Case& c : cases) {
    x.clear(), y.clear();
    for (int i = 0; i < 8; i++) Add(i * c.dx, i * c.dy);
    U_MAPGENERATOR_vSmoothAndGetHeading(x.data(), y.data(), h.data(), 8);
    for (int i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(c.heading, h[i]) << c.dx << " " << c.dy << " " << i;
  }
  // a closed ring (its last point on its first): across the join the heading turns by about
  // one even step, as it does along the ring; smoothed as an open line it jumps
  for (const bool loop : {true, false}) {
    MapGenerator_FTCData.bFTCIsLoop = loop;
    x.clear(), y.clear();
    const int n = 64;
    for (int i = 0; i <= n; i++) Add(10 * cos(2 * M_PI * i / n), 10 * sin(2 * M_PI * i / n));
    std::vector<double> ring(n + 1);
    U_MAPGENERATOR_vSmoothAndGetHeading(x.data(), y.data(), ring.data(), n + 1);
    for (double r : ring) {
      EXPECT_GT(r, 0.0);
      EXPECT_LE(r, 360.0);
    }
    // The join lies where the heading is near 90, far from the wrap at 360, so a plain difference
    // is enough. With 64 steps one even step is 360 / 64 = 5.625 degrees.
    const double join = ring[0] - ring[n];
    if (loop) EXPECT_NEAR(360.0 / n, join, 1.0);
    else EXPECT_GT(fabs(join - 360.0 / n), 10.0);
  }
  // fewer than three points: nothing changes and no heading is written
  std::vector<double> two = {5, 5};
  U_MAPGENERATOR_vSmoothAndGetHeading(x.data(), y.data(), two.data(), 2);
  EXPECT_EQ((std::vector<double>{5, 5}), two);
}

}  // namespace
