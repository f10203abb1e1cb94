// The readouts over the pictures: the cursor readout bar and cursor icon, the waypoint bar, the
// overlay colours and overlays, and the probe overlay, read back from drawn pages; one reviewed
// screenshot of the sonar overlay beside the cursor bar.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "lsvc_fixture.h"
#include "canvas.h"
#include "g_color.h"
#include "golden.h"
#include "h_database.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_seam.h"
#include "t_view_nav_seam.h"
#include "navigation.h"
#include "text_env.h"
#include "u_convert.h"

// Draws the info readouts into off-screen 800 x 480 canvases and judges them by the pixels that
// differ from the background. A test stores readings in the database, picks a readouts option,
// calls a draw function and then checks extents, pixel counts or single pixels; one test compares
// a whole picture instead. The option is both stored and mailed to the info task, and the answers
// of the sonar and navigation neighbours come from small call tables installed here. Database,
// colour table, palette and those tables are shared by the whole process, so the fixture sets them
// again before a test runs.
static ::testing::Environment* const s_tInfoReadoutEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

// The neighbours' answers, as each test sets them; the navigation task's chart cursor views
// are installed in its place.
static bool s_chartCursorView = false;
// Ignores the view and window it is asked about and answers from the flag, so a test switches to
// the chart bar without running the navigation task.
static BOOLEAN s_isChartCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return s_chartCursorView; }
// The entries are positional: the chart cursor answer is the third, and the others stay null. A
// change in the order of the struct's members must be followed here.
static const VIEW_NAV_CALLS s_navCalls = {nullptr, nullptr, s_isChartCursorView, nullptr, nullptr};
using info_test::SetWaypointName;

namespace {

// A pixel counts as drawn when its colour differs from this one, so it must be a colour the
// readouts do not paint with; ink of the same colour would go unseen.
const COLOR kSea = 0x2A8F;

// The sonar chain sits above the readouts: these tests install its cursor views in its place,
// the 2-D sonar view having the sonar cursor bar.
BOOLEAN s_sonarCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE) { return eView == SONAR_VIEW_PRIORITY; }
// Value initialisation leaves the remaining calls null; the cursor question is the one answered.
static T_INFO_SONAR_CALLS s_sonarCalls()
{
  T_INFO_SONAR_CALLS calls{};
  calls.pfnIsMyCursorView = s_sonarCursorView;
  return calls;
}
// Kept in static storage because the seam is given its address, which then stays valid for the
// whole run.
const T_INFO_SONAR_CALLS kSonarCalls = s_sonarCalls();

// Resets the shared state and offers short helpers for storing items. The helpers are static, so a
// lambda without captures can call them, as the ice overlay test does.
class Readouts : public ::testing::Test {
 protected:
  // The run message is sent once for the suite, while the database is emptied before each test.
  // The tests therefore rely on the task itself remembering that it runs.
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    GENERIC_MESSAGE run = {};
    run.Cmd = CMD_ID_RUN_SYSTEM;  // the info task follows the readouts option once running
    T_INFO_vHandleMail(&run);
  }
  void SetUp() override
  {
    // Comes before Option at the end, which stores an item that a later reset would wipe out.
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetTable();
    T_INFO_vSetInfoPalette(0);
    // The flag is a plain static and the chart tests leave it true, so without this line a
    // following sonar test would draw the chart's bar.
    s_chartCursorView = false;
    T_VIEW_SEAM_vSetNavViews(&s_navCalls);
    SetWaypointName("");
    T_INFO_SEAM_vSetSonar(&kSonarCalls);
    // Tests start in overlay mode; those that need the boxes on or off call Option again.
    Option(DATA_BOXES_OVERLAY);
  }
  // The type matters where an item holds the key of another item: such callers pass D_FCID. Items
  // never go stale, so a slow run cannot lose a reading between storing and drawing.
  static void Set(FOURCHARID key, U32 v, DATA_TYPE t = D_UNKNOWN)
  {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
  }
  static void Float(FOURCHARID key, F32 v, DATA_TYPE t)
  {
    H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
  }
  // Stores the option and hands the change straight to the task's handler, so the task has dealt
  // with it on return and no mailbox needs to be emptied.
  static void Option(DATA_BOXES_OPTION o)
  {
    Set(FCC("SDBO"), o);
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC("SDBO");
    m.dbValue.u32Val = o;
    m.bValid = TRUE;
    T_INFO_vHandleMail(&m.Header);
  }
  // A full-screen window in which the edges are inclusive: 799 and 479 are the last column and row
  // of the 800 x 480 page.
  static WINDOW_SPECIFICATION Window(LAYER_ID view)
  {
    WINDOW_SPECIFICATION w = {};
    w.currentLayer = view;
    w.activeWindow = SPLIT_FULL_WINDOW;
    w.drawWindowType = SPLIT_FULL_WINDOW;
    w.drawWindow = {0, 479, 799, 0};
    return w;
  }
  // A complete, active cursor at pixel 400,200. Call it first and change single items afterwards,
  // as the inactive cursor test does with ICAC, or the change is overwritten.
  static void CursorItems()
  {
    Set(FCC("ICAC"), TRUE);
    Set(FCC("ICLV"), TRUE);
    Set(FCC("ICPX"), 400);
    Set(FCC("ICPY"), 200);
    Set(FCC("ICWP"), 0xFFFF);
    Set(FCC("ICIT"), 0xFFFF);
    Float(FCC("ICBH"), 45.0f, D_HEADING);
    Float(FCC("ICBD"), 120.0f, D_DISTANCE);
    Float(FCC("ICTD"), 45.5f, D_POSITION_LAT);
    Float(FCC("ICND"), -93.25f, D_POSITION_LON);
    Float(FCC("ICCD"), 6.0f, D_DEPTH);
  }
  // Extent of the pixels that differ from the background, in the rows y0..y1.
  static std::pair<int, int> Columns(const Canvas& c, int y0, int y1, COLOR bg = kSea)
  {
    // With nothing drawn the result stays {9999, -1}, so two blank pages compare equal. Tests that
    // compare extents need a further check that something was drawn.
    int lo = 9999, hi = -1;
    for (PIXEL y = (PIXEL)y0; y <= y1; ++y)
      for (PIXEL x = 0; x < 800; ++x)
        if (c.at(x, y) != bg) lo = std::min(lo, (int)x), hi = std::max(hi, (int)x);
    return {lo, hi};
  }
};

// The other cursor items are present, so a blank page can be put down to ICAC alone.
TEST_F(Readouts, InactiveCursorDrawsNothingInAnyView)
{
  CursorItems();
  Set(FCC("ICAC"), FALSE);
  for (bool chart : {false, true}) {
    s_chartCursorView = chart;
    Canvas page(800, 480, kSea);
    WINDOW_SPECIFICATION w = Window(chart ? CHART_VIEW_PRIORITY : SONAR_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_ActiveCursor(page.bmp, &w, POINT{-2, 421});
    EXPECT_TRUE(page.changed(kSea).empty()) << chart;
  }
}

TEST_F(Readouts, ChartBarStartsRightOfTheBoxColumnAndReachesTheSameEdge)
{
  CursorItems();
  s_chartCursorView = true;
  WINDOW_SPECIFICATION w = Window(CHART_VIEW_PRIORITY);
  Canvas without(800, 480, kSea), with(800, 480, kSea);
  // The anchor lies two pixels left of and above the area measured: x = -2 gives a bar that starts
  // at column 0, and the rows are read from 423 = 421 + 2.
  T_INFO_vDrawInfoLayer_ActiveCursor(without.bmp, &w, POINT{-2, 421});
  Option(DATA_BOXES_ON);
  T_INFO_vDrawInfoLayer_ActiveCursor(with.bmp, &w, POINT{-2, 421});
  const auto a = Columns(without, 423, 479), b = Columns(with, 423, 479);
  EXPECT_EQ(a.first, 0);
  EXPECT_EQ(b.first, 159);
  // The right edge stays while the left one moves from 0 to 159, so the bar becomes narrower by
  // 159 columns to make room for the boxes.
  EXPECT_EQ(a.second, b.second);
  // the cursor icon at the cursor's pixel position
  EXPECT_NE(without.at(400, 200), kSea);
}

TEST_F(Readouts, SonarBarKeepsAnEmptyDepthCell)
{
  CursorItems();
  WINDOW_SPECIFICATION w = Window(SONAR_VIEW_PRIORITY);
  Canvas valid(800, 480, kSea), invalid(800, 480, kSea);
  Float(FCC("ICDP"), 6.5f, D_DEPTH);
  T_INFO_vDrawInfoLayer_ActiveCursor(valid.bmp, &w, POINT{-2, 421});
  Float(FCC("ICDP"), 0.0f, D_DEPTH);  // zero counts as no depth
  T_INFO_vDrawInfoLayer_ActiveCursor(invalid.bmp, &w, POINT{-2, 421});
  // Equal extents show that the cell keeps its place when its value goes.
  EXPECT_EQ(Columns(valid, 423, 479), Columns(invalid, 423, 479));
  int differ = 0;
  for (PIXEL y = 423; y < 480; ++y)
    for (PIXEL x = 0; x < 800; ++x) differ += valid.at(x, y) != invalid.at(x, y);
  // Without this the test would also pass if the depth were never written: equal widths alone do
  // not show that the text differs.
  EXPECT_GT(differ, 20);
}

TEST_F(Readouts, WaypointBarOnlyWithDataBoxesAndNameCutToTwelve)
{
  Set(FCC("INIP"), 1);
  Set(FCC("IDWP"), 3);
  SetWaypointName("A Very Long Waypoint Name");
  // Waypoint and name are already set, so the blank pages follow from the option.
  for (DATA_BOXES_OPTION o : {DATA_BOXES_OVERLAY, DATA_BOXES_OFF}) {
    Option(o);
    Canvas page(800, 480, kSea);
    POINT at = {0, 0};
    T_INFO_vDrawInfoLayer_WaypointIndicatorBar(page.bmp, &at);
    EXPECT_TRUE(page.changed(kSea).empty()) << o;
  }
  Option(DATA_BOXES_ON);
  Canvas long_(800, 480, kSea), cut(800, 480, kSea);
  POINT at = {0, 0};
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(long_.bmp, &at);
  // The first twelve characters of the long name, the space after "Long" being the twelfth.
  SetWaypointName("A Very Long ");
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(cut.bmp, &at);
  EXPECT_EQ(Columns(long_, 0, 60), Columns(cut, 0, 60));
  // Guards the comparison above: two blank pages would be equal too, but give -1 here.
  EXPECT_GT(Columns(long_, 0, 60).second, 50);
}

TEST_F(Readouts, AutopilotRecordingWithoutHeadingHasNoLeftIconAndMinimumHeight)
{
  Option(DATA_BOXES_ON);
  Set(FCC("IPMD"), 4);
  Canvas page(800, 480, kSea);
  POINT at = {0, 0};
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(page.bmp, &at);
  // Ends as the lowest drawn row in column 1, since a later row replaces an earlier one. Rows
  // count from 0, so 46 means 47 rows.
  int top = -1;
  for (PIXEL y = 0; y < 100; ++y)
    if (page.at(1, y) != kSea) top = y;
  EXPECT_EQ(top, 46);  // 47 pixels high
  Set(FCC("IPAH"), 1);  // now the autopilot mark leads
  Canvas marked(800, 480, kSea);
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(marked.bmp, &at);
  // The mark pushes the same text to the right, so the bar's ink must end more than 30 columns
  // further on.
  EXPECT_GT(Columns(marked, 0, 46).second, Columns(page, 0, 46).second + 30);
}

TEST_F(Readouts, OverlayColoursFollowThePicturesPalette)
{
  // Read from the table at run time, after SetUp has reset it, so the expected values follow the
  // table's own entries.
  const COLOR black = gCOLOR_pcolColorTable[32], white = gCOLOR_pcolColorTable[35];
  // Which item decides depends on the view: SSPL 8 gives white text on the 2-D sonar view but
  // black on layer 10.
  struct Case {
    LAYER_ID view;
    FOURCHARID key;
    U32 value;
    COLOR text, outline;
  } cases[] = {
      {SONAR_VIEW_PRIORITY, FCC("SSPL"), 8, white, black},   {SONAR_VIEW_PRIORITY, FCC("SSPL"), 18, black, white},
      {SONAR_VIEW_PRIORITY, FCC("SSPL"), 22, white, black},  {(LAYER_ID)23, FCC("SDSC"), 2, black, white},
      {(LAYER_ID)23, FCC("SDSC"), 1, white, black},          {(LAYER_ID)25, FCC("SSPL"), 0, white, black},
      {RADAR_VIEW_PRIORITY, FCC("SSPL"), 0, white, black},   {(LAYER_ID)43, FCC("SPAL"), 2, 0x94B2, white},
      {(LAYER_ID)43, FCC("SPAL"), 1, black, white},          {(LAYER_ID)10, FCC("SSPL"), 8, black, white},
  };
  for (const Case& c : cases) {
    // Empties the database so that a palette stored by an earlier case cannot answer for this one.
    H_DATABASE_vInit();
    Set(c.key, c.value);
    U32 outline = 0;
    EXPECT_EQ(T_INFO_u32GetDataBoxOverlayColor(c.view, &outline), (U32)c.text) << c.view << " " << c.value;
    EXPECT_EQ(outline, (U32)c.outline) << c.view;
  }
  // the probe's dark 2-D palettes stop at 19
  Set(FCC("SSPL"), 21);
  U32 outline = 0;
  // Palette 21 lies past that limit, so the probe's text is black, whereas the data box overlay
  // above still uses white at 22.
  EXPECT_EQ(T_INFO_u32GetProbrixOverlayColor(SONAR_VIEW_PRIORITY, &outline), (U32)black);
}

TEST_F(Readouts, OverlaysDrawNothingWhenReadoutsAreOff)
{
  // BDEP holds the key of the item to show, not a depth. With a real reading behind it, the blank
  // page is due to the option.
  Set(FCC("BDEP"), FCC("IDEP"), D_FCID);
  Float(FCC("IDEP"), 37.6f, D_DEPTH);
  Option(DATA_BOXES_OFF);
  Canvas page(800, 480, kSea);
  T_INFO_vDrawSonarDataBoxOverlay(page.bmp, SONAR_VIEW_PRIORITY);
  T_INFO_vDrawChartDataBoxOverlay(page.bmp, CHART_VIEW_PRIORITY);
  T_INFO_vDrawIceDataBoxOverlay(page.bmp, SONAR_VIEW_PRIORITY);
  EXPECT_TRUE(page.changed(kSea).empty());
}

TEST_F(Readouts, SonarOverlayAndCursorBarScreenshot)
{
  CursorItems();
  Float(FCC("ICDP"), 6.5f, D_DEPTH);
  // Units are fixed because the picture contains the converted figures; a different default would
  // change it.
  Set(FCC("YUDP"), U_METRES);
  Set(FCC("SUSP"), U_KNOTS);
  Set(FCC("BDEP"), FCC("IDEP"), D_FCID);
  Float(FCC("IDEP"), 123.4f, D_DEPTH);
  Set(FCC("BSPD"), FCC("ISPD"), D_FCID);
  Float(FCC("ISPD"), 2.5f, D_SPEED);
  Set(FCC("BTMP"), FCC("ITMP"), D_FCID);
  Float(FCC("ITMP"), 18.3f, D_TEMPERATURE);
  // A fixed time keeps the clock in the picture the same from run to run.
  Set(FCC("IDTM"), 1700000000);
  Set(FCC("SITF"), 4);
  Canvas page(800, 480, kSea);
  WINDOW_SPECIFICATION w = Window(SONAR_VIEW_PRIORITY);
  // The overlay goes first, so where the two overlap the cursor bar's pixels win. Swapping the
  // calls could change the reference picture.
  T_INFO_vDrawSonarDataBoxOverlay(page.bmp, SONAR_VIEW_PRIORITY);
  T_INFO_vDrawInfoLayer_ActiveCursor(page.bmp, &w, POINT{-2, 421});
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "sonar_overlay_cursor"));
}

TEST_F(Readouts, ProbeGroupsTakeTheSlotsOfSkippedReadings)
{
  Set(FCC("SFMT"), SMALL_TENTHS);
  Canvas empty(800, 480, kSea);
  // No probe reading is stored yet, so no text line takes up a slot.
  T_INFO_vDrawProbrixOverlay(empty.bmp, SONAR_VIEW_PRIORITY, DATA_BOXES_OVERLAY);
  // only the two marks: the surface mark at 318, the probe mark at 437
  for (const auto& [x, y] : empty.changed(kSea)) {
    EXPECT_TRUE((y >= 318 && y < 338) || (y >= 437 && y < 469)) << x << "," << y;
    EXPECT_GE(x, 19);  // the outline reaches one pixel left of the column
  }
  Float(FCC("OFSS"), 1.5f, D_SPEED);
  Float(FCC("OFST"), 12.0f, D_TEMPERATURE);
  Float(FCC("OFPD"), NAN, D_DEPTH);  // no depth reading: dashes
  Canvas full(800, 480, kSea);
  // With the boxes on, the column moves right: the leftmost ink allowed goes from 19 to 177.
  T_INFO_vDrawProbrixOverlay(full.bmp, SONAR_VIEW_PRIORITY, DATA_BOXES_ON);
  // Comparisons add 0 or 1 per pixel. Rows count downwards, so the first counter collects ink
  // higher on the screen than row 308, where none may appear.
  int below318 = 0, between = 0;
  for (const auto& [x, y] : full.changed(kSea)) {
    below318 += y < 308;  // descenders and the outline reach a few pixels under the anchor
    between += y >= 395 && y < 411;  // the surface mark moved up to 391
    EXPECT_GE(x, 177);
  }
  EXPECT_EQ(below318, 0);
  // On the page without readings rows 395 to 410 are blank, lying between the marks at 318 and
  // 437, so ink here shows that the group moved up.
  EXPECT_GT(between, 10);
}

}  // namespace

TEST_F(Readouts, IceOverlayShowsTheSunOnlyWhereItRises)
{
  // 2024-12-21 12:00 UTC: the sun rises at Seattle, not at 80 N
  Set(FCC("IDTM"), 1734782400);
  // The position stays in the database after a call, since nothing clears it in between. The draw
  // without a fix must therefore come first.
  auto draw = [](bool fix, F32 lat, F32 lon) {
    if (fix) {
      Float(FCC("ILTD"), lat, D_POSITION_LAT);
      Float(FCC("ILND"), lon, D_POSITION_LON);
    }
    Canvas page(800, 480, kSea);
    T_INFO_vDrawIceDataBoxOverlay(page.bmp, SONAR_VIEW_PRIORITY);
    return page.changed(kSea);
  };
  const auto noFix = draw(false, 0, 0);
  const auto seattle = draw(true, 47.6f, -122.3f);
  const auto polarNight = draw(true, 80.0f, 19.0f);
  EXPECT_FALSE(noFix.empty());
  EXPECT_NE(seattle, noFix);
  // Compares the coordinates of the changed pixels, so the text must be laid out exactly as
  // without a position.
  EXPECT_EQ(polarNight, noFix);  // starts with the time of day, as without a fix
}
