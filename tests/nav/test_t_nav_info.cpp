// "Chart Info": the line list and its word wrap, the box sizes and photo rectangle, the keys and
// their clicks, the producers (waypoint, vessel), the in-house engine's open, and the tide and
// current graphs' scales, labels and now-marker.
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "l_mutex.h"
#include "nav_fixture.h"
#include "nav_mail.h"
#include "route_fixture.h"
#include "t_nav_info.h"
#include "t_nav_info_int.h"
#include "t_nmea_ais.h"
#include "u_chart_generic.h"

using namespace nav_test;

namespace {

// Gives a test a closed info view, loaded fonts, an empty AIS table, the normal chart source and a
// running mail recorder. Tests open the view with `T_NAV_INFO_vSetup`, feed it lines, keys or a
// fill, and then read the shared state `g_NAV_Info` or `g_NAV_BrenmarInfo` directly. That state is
// global, so `TearDown` resets it along with the chart source.
class NavInfo : public NavTask {
 protected:
  static void SetUpTestSuite()
  {
    NavTask::SetUpTestSuite();
    // The graph fixture inherits this function, so it runs for both suites. The static local loads
    // the fonts once and hands the stored result to the second suite.
    static const bool s_fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(s_fonts);
  }
  void SetUp() override
  {
    NavTask::SetUp();
    mail.Start();
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    // An AIS target left in the table could change which view opens, so the shared table is
    // emptied under its mutex.
    L_MUTEX_LockWait(RES_AIS_DATA);
    *g_NMEA_pAisTable = AISPOOL{};
    L_MUTEX_Unlock(RES_AIS_DATA);
    // `Clicked` consumes the click it reports; these two calls drop clicks left over from before
    // the test.
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    // The view is closed while the recorder and the base fixture are still up, since closing it
    // sends mail.
    T_NAV_INFO_vReset(0);
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    mail.Stop();
    NavTask::TearDown();
  }
  // Constructing a `std::string` from a null pointer is undefined. The marker also lets a test
  // tell an absent text from an empty one.
  static std::string Narrow(const char* s) { return s ? s : "(none)"; }
  // Joins label and text with a bar: a labelled line reads "MMSI: |366000001", and a line without
  // a label starts with "(none)|".
  static std::vector<std::string> Lines()
  {
    std::vector<std::string> out;
    for (U32 i = 0; i < g_NAV_Info.nCount; i++)
      out.push_back(Narrow(g_NAV_Info.sLineLeft[i]) + "|" + Narrow(g_NAV_Info.sLine[i]));
    return out;
  }
  // The line list takes over the text it is handed, even when it refuses the line, so a test
  // passes a heap copy and must not use the pointer afterwards. The copy ends in two zero bytes:
  // "ab" occupies four.
  static char* Owned(const std::string& s)
  {
    char* c = (char*)H_MEMORY_pvMalloc(s.size() + 2);
    memcpy(c, s.c_str(), s.size() + 1);
    c[s.size() + 1] = 0;
    return c;
  }
  // A count of 1 is a fresh press and a higher count is a key being held; the scrolling test
  // relies on the difference. `dir` matters for the cursor key.
  static MSG_KEY_CHANGE Key(U32 key, CURSOR_POSITION dir = (CURSOR_POSITION)0, U32 count = 1)
  {
    MSG_KEY_CHANGE m{};
    m.key = key, m.state = KEY_DOWN, m.count = count, m.cursor = dir;
    return m;
  }
  nav_mail::Recorder mail;
};

TEST_F(NavInfo, OpenRegistersTheKeysAndTheLayerAndCloseTakesThemAway)
{
  mail.Drain();
  T_NAV_INFO_vSetup(0, TRUE);
  EXPECT_TRUE(g_NAV_Info.bActive);
  EXPECT_TRUE(g_NAV_Info.bRetrievingData) << "the notice shows until the fill ends";
  std::vector<nav_mail::Mail> m = mail.Drain();
  const std::vector<MSG_REGISTER_FOR_KEYS> keys = nav_mail::KeyRegistrations(m);
  ASSERT_EQ(keys.size(), 2u);
  // The first mask is the low 17 bits without 0x10, and the second is exactly 0x10. The two do not
  // overlap, so that one key can repeat and accelerate while the others do not.
  EXPECT_EQ(keys[0].keys, 0x1FFEFu);
  EXPECT_FALSE(keys[0].repeat);
  EXPECT_EQ(keys[1].keys, 0x10u);
  EXPECT_TRUE(keys[1].repeat);
  EXPECT_TRUE(keys[1].accelerate);
  for (const auto& k : keys) EXPECT_EQ(k.usage, REGISTER_DIALOG_BOX);
  const std::vector<std::string> layers = nav_mail::Layers(m, CMD_ID_REGISTER_LAYER);
  EXPECT_NE(std::find(layers.begin(), layers.end(), std::to_string(NAV_INFO_LAYER)), layers.end());

  MSG_KEY_CHANGE info = Key(KEY_BIT_INFO);
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&info));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(T_NAV_INFO_bIsOpen());
  m = mail.Drain();
  // A single release covers both registrations: 0x1FFEF and 0x10 together make 0x1FFFF, and the
  // release names that without its lowest bit.
  EXPECT_EQ(nav_mail::KeyReleases(m), (std::vector<U32>{0x1FFFEu}));
  MSG_KEY_CHANGE exitKey = Key(KEY_BIT_EXIT);
  EXPECT_FALSE(T_NAV_INFO_bHandleKeys(&exitKey)) << "a closed view takes no key";
}

TEST_F(NavInfo, LinesThatFitKeepTheirLabelAndLongOnesWrapUnderALabelOfTheirOwn)
{
  T_NAV_INFO_vSetup(0, TRUE);
  EXPECT_TRUE(T_NAV_INFO_bAddChartInfoLine("Depth: ", Owned("12.5 ft"), TRUE, 1));
  ASSERT_EQ(g_NAV_Info.nCount, 1u);
  EXPECT_EQ(g_NAV_Info.nIndent[0], 1u);

  std::string text;
  for (int i = 0; i < 30; i++) text += "word" + std::to_string(i) + " ";
  // Guards the premise: a text no wider than the 384-pixel line would not wrap, and the checks
  // below would mean nothing.
  ASSERT_GT(G_STRING_u32GetWidth(myriad_pro_size17_font_def_ptr, text.c_str()), 384u);
  EXPECT_TRUE(T_NAV_INFO_bAddChartInfoLine("Description: ", Owned(text), TRUE, 0));
  const std::vector<std::string> l = Lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[1], "Description: |(none)") << "the label keeps a line of its own";
  std::string joined;
  for (size_t i = 2; i < l.size(); i++) {
    EXPECT_EQ(l[i].substr(0, 3), "  |") << "continuation lines carry a two-blank label";
    joined += g_NAV_Info.sLine[i];
    // An indent level takes 20 pixels from the line, so a segment at indent 1 has to stay under
    // 364 pixels and one at indent 0 under 384.
    EXPECT_LT(G_STRING_u32GetWidth(myriad_pro_size17_font_def_ptr, g_NAV_Info.sLine[i]) + 20 * g_NAV_Info.nIndent[i],
              384u);
  }
  EXPECT_EQ(joined, text) << "no character is lost or repeated";
  EXPECT_EQ(g_NAV_Info.nIndent[2], 0u);
  EXPECT_EQ(g_NAV_Info.nIndent[3], 1u) << "the indent grows once after the first segment";
  EXPECT_EQ(g_NAV_Info.nIndent[l.size() - 1], 1u);
}

TEST_F(NavInfo, AWordWiderThanTheLineIsCutSoTheWrapAdvances)
{
  T_NAV_INFO_vSetup(0, TRUE);
  // With no blank to break at, the wrap has to cut inside the word. If it waited for a blank, it
  // would make no progress.
  const std::string word(200, 'W');
  EXPECT_TRUE(T_NAV_INFO_bAddChartInfoLine(nullptr, Owned(word), TRUE, 0));
  ASSERT_GE(g_NAV_Info.nCount, 2u);
  ASSERT_LT(g_NAV_Info.nCount, 20u) << "each segment takes at least one character";
  std::string joined;
  for (U32 i = 0; i < g_NAV_Info.nCount; i++) {
    // A line handed in without a label gets none on its continuation lines either, not the two
    // blanks used under a label.
    EXPECT_EQ(g_NAV_Info.sLineLeft[i], nullptr);
    joined += g_NAV_Info.sLine[i];
  }
  EXPECT_EQ(joined, word);
}

TEST_F(NavInfo, AFullOrClosedListRefusesLinesAndFreesWhatItWasHanded)
{
  EXPECT_FALSE(T_NAV_INFO_bAddChartInfoLine(nullptr, Owned("closed"), TRUE, 0)) << "the view is not open";
  T_NAV_INFO_vSetup(0, TRUE);
  int accepted = 0;
  // The texts are short enough to take one line per call, so the number of accepted calls equals
  // the number of lines used.
  for (int i = 0; i < 300; i++) accepted += T_NAV_INFO_bAddChartInfoLine(nullptr, Owned("x" + std::to_string(i)), TRUE, 0);
  EXPECT_EQ(accepted, NAV_INFO_MAX_LINES);
  EXPECT_EQ(g_NAV_Info.nCount, (U32)NAV_INFO_MAX_LINES);
  EXPECT_EQ(Narrow(g_NAV_Info.sLine[285]), "x285");
  // a copy holds at most 86 characters
  T_NAV_INFO_vReset(0);
  T_NAV_INFO_vSetup(0, TRUE);
  // Widens the line so far that 120 characters need no wrapping, which leaves the 86-character
  // limit as the one thing that can cut the text. The width is a global and is put back below for
  // later tests.
  g_NAV_INFO_u32MaxLineWidth = 100000;
  EXPECT_TRUE(T_NAV_INFO_bAddChartInfoLine(nullptr, Owned(std::string(120, 'i')), TRUE, 0));
  EXPECT_EQ(strlen(g_NAV_Info.sLine[0]), 86u);
  g_NAV_INFO_u32MaxLineWidth = 384;
}

TEST_F(NavInfo, TheBoxGrowsByLineUntilSixAreShownAndTheGraphAddsItsHeight)
{
  struct Case {
    U32 lines;
    BOOLEAN graph;
    S32 visible, width, height;
  };
  // A line adds 27 pixels to a fixed 55: three lines give 3 * 27 + 55 = 136. More lines than the
  // six shown add 30 once, so 7 and 40 lines both give 6 * 27 + 55 + 30 = 247. A graph widens the
  // box to 480 and adds 185, so nine lines with a graph give 432.
  const Case cases[] = {{1, FALSE, 1, 420, 82},  {3, FALSE, 3, 420, 136}, {6, FALSE, 6, 420, 217},
                        {7, FALSE, 6, 420, 247}, {40, FALSE, 6, 420, 247}, {3, TRUE, 3, 480, 321},
                        {9, TRUE, 6, 480, 432}};
  for (const Case& c : cases) {
    S32 n = 0, w = 0, h = 0, content = 0;
    T_NAV_INFO_vVendorBox(c.lines, c.graph, &n, &w, &h, &content);
    EXPECT_EQ(n, c.visible) << c.lines;
    EXPECT_EQ(w, c.width) << c.lines;
    EXPECT_EQ(h, c.height) << c.lines << (c.graph ? " with a graph" : "");
    EXPECT_EQ(h - content, 55);
  }
  S32 max = 0, w = 0, h = 0, content = 0;
  // Rows are 32 pixels high here and eight fit. Twenty rows give 8 * 32 + 55 + 30 = 341. With a
  // graph five fit, giving 5 * 32 + 55 + 30 = 245, plus 185 for the graph.
  T_NAV_INFO_vBrenmarBox(3, FALSE, &max, &w, &h, &content);
  EXPECT_EQ(max, 8);
  EXPECT_EQ(h, 3 * 32 + 55);
  T_NAV_INFO_vBrenmarBox(20, FALSE, &max, &w, &h, &content);
  EXPECT_EQ(h, 341);
  T_NAV_INFO_vBrenmarBox(20, TRUE, &max, &w, &h, &content);
  EXPECT_EQ(max, 5);
  EXPECT_EQ(h, 245 + 185);
}

TEST_F(NavInfo, ThePhotoRectangleFitsTheAreaRightOfTheDataBoxes)
{
  struct Case {
    U32 x0;
    S32 x, y, w, h;
  };
  // The area runs from x0 to 800 and is 480 high, and the photo keeps 4:3. From 0 the 640-pixel
  // photo is centred, (800 - 640) / 2 = 80. From 300 just 500 pixels remain, so the height falls
  // to 375 and y to (480 - 375) / 2, rounded down to 52.
  for (const Case& c : {Case{160, 160, 0, 640, 480}, Case{0, 80, 0, 640, 480}, Case{300, 300, 52, 500, 375}}) {
    S32 x = 0, y = 0, w = 0, h = 0;
    T_NAV_INFO_vPhotoRectangle(c.x0, &x, &y, &w, &h);
    EXPECT_EQ((std::vector<S32>{x, y, w, h}), (std::vector<S32>{c.x, c.y, c.w, c.h})) << "x0 " << c.x0;
  }
}

TEST_F(NavInfo, ScrollingClicksOnceAPressAndRefusesPastEitherEnd)
{
  T_NAV_INFO_vSetup(0, TRUE);
  // Eight lines with six shown leave two scroll steps, so `nTop` runs from 0 to 2.
  for (int i = 0; i < 8; i++) T_NAV_INFO_bAddChartInfoLine(nullptr, Owned("line " + std::to_string(i)), TRUE, 0);
  MSG_KEY_CHANGE north = Key(KEY_BIT_CURSOR, CURSOR_NORTH), south = Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&north));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "north at the top";
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&south));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  MSG_KEY_CHANGE held = Key(KEY_BIT_CURSOR, CURSOR_SOUTH, 2);
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&held));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD)) << "a held key scrolls without repeated clicks";
  EXPECT_EQ(g_NAV_Info.nTop, 2u);
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&south));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "south at the last page (2 + 6 = 8 lines)";
  EXPECT_EQ(g_NAV_Info.nTop, 2u);
  // East and west are taken by the open view even without a graph: they return TRUE with a bad
  // click, whereas the zoom key below is passed on.
  MSG_KEY_CHANGE east = Key(KEY_BIT_CURSOR, CURSOR_EAST), west = Key(KEY_BIT_CURSOR, CURSOR_WEST);
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&east));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "east without a graph";
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&west));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "west without a graph";
  MSG_KEY_CHANGE zoom = Key(KEY_BIT_ZOOM_IN);
  EXPECT_FALSE(T_NAV_INFO_bHandleKeys(&zoom)) << "other keys go on";
}

TEST_F(NavInfo, AWaypointUnderTheCursorListsOnlyTheWaypoint)
{
  const U16 w = AddWaypoint(POINT{-9000000, 5600000});
  ASSERT_NE(w, 0xFFFF);
  // Depth and time are filled in so that the lines for them appear after the position. The store
  // is shared, so the waypoint is edited under its mutex.
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_pGetWaypoint(w)->u16Depth = 350;
  T_NAV_pGetWaypoint(w)->u32DateTime = 1700000000;
  L_MUTEX_Unlock(RES_NAV_DATA);
  // The cursor is made active and put on the waypoint before the fill, which looks these items up
  // to decide what to list.
  SetBool("ICAC", true);
  SetU32("ICWP", w);
  SetU32("SCSL", 0);
  T_NAV_INFO_vSetup(0, TRUE);
  const POINT mm = {-9000000, 5600000};
  const POSITION pos = {40.0, -80.0};
  T_NAV_INFO_vFill(&mm, &pos);
  EXPECT_FALSE(g_NAV_Info.bRetrievingData);
  const std::vector<std::string> l = Lines();
  ASSERT_EQ(l.size(), 6u) << testing::PrintToString(l);
  EXPECT_EQ(l[0].substr(0, 10), "Waypoint: ");
  EXPECT_EQ(l[1].substr(0, 10), "Latitude: ");
  EXPECT_EQ(l[2].substr(0, 11), "Longitude: ");
  EXPECT_EQ(l[3].substr(0, 7), "Depth: ");
  EXPECT_EQ(l[4].substr(0, 6), "Time: ");
  EXPECT_EQ(l[5].substr(0, 6), "Date: ");
  // The name and position stand at the margin; depth, time and date are indented one level as
  // details.
  for (U32 i : {0u, 1u, 2u}) EXPECT_EQ(g_NAV_Info.nIndent[i], 0u);
  for (U32 i : {3u, 4u, 5u}) EXPECT_EQ(g_NAV_Info.nIndent[i], 1u);
}

TEST_F(NavInfo, AVesselWithoutDimensionsShowsDashesAndNoHullLines)
{
  T_NAV_INFO_vSetup(0, TRUE);
  ais_DeviceInfo d{};
  d.aisInfo.MMSI = 366000001;
  // A field counts when its validity flag is set. The MMSI is flagged and the dimensions are not,
  // so one shows its number and the other dashes.
  d.aisInfo.validityFlag[MMSI_FLAG_INDEX] = TRUE;
  T_NAV_INFO_vFillVessel(&d);
  const std::vector<std::string> l = Lines();
  bool dims = false, hull = false, mmsi = false;
  for (const std::string& s : l) {
    dims |= s == "(none)|Ship Dimension / vessel length: ---";
    hull |= s.find("Bow") != std::string::npos || s.find("Starboard") != std::string::npos;
    mmsi |= s == "MMSI: |366000001";
  }
  EXPECT_TRUE(dims) << testing::PrintToString(l);
  EXPECT_FALSE(hull);
  EXPECT_TRUE(mmsi);
  EXPECT_EQ(g_NAV_Info.psTitle, g_NAV_INFO_txtTargetInformation);

  // Reopening empties the list, so the second pass does not find lines of the first.
  T_NAV_INFO_vReset(0);
  T_NAV_INFO_vSetup(0, TRUE);
  d.aisInfo.validityFlag[SHIPDIM_FLAG_INDEX] = TRUE;
  // Four different numbers, so that swapped sides would show up.
  d.aisInfo.ShipDimension = {10, 20, 3, 4};
  T_NAV_INFO_vFillVessel(&d);
  int hullLines = 0;
  for (const std::string& s : Lines()) hullLines += s == " Bow|10" || s == " Stern|20" || s == " Port|3" || s == " Starboard|4";
  EXPECT_EQ(hullLines, 4);
}

TEST_F(NavInfo, AnAisTargetNearTheCursorOpensTheLineListOnTheInHouseEngine)
{
  // With the in-house engine and no target nearby, the engine's own view opens. The second half
  // keeps the engine and cursor and adds a target, which must switch the opening to the line list.
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  SetFloat("ICTD", 40.0f);
  SetFloat("ICND", -80.0f);
  T_NAV_INFO_vSetup(0, TRUE);
  EXPECT_TRUE(g_NAV_BrenmarInfo.bActive);
  EXPECT_FALSE(g_NAV_Info.bActive);
  T_NAV_INFO_vReset(0);

  // The flag, the setting and a valid target with a valid position are in place before the view
  // opens, since the choice is made during `T_NAV_INFO_vSetup`. The flag is global and is cleared
  // again straight afterwards.
  g_NAV_bAISMenusRegistered.store(true);
  SetBool("SAIS", true);
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_DeviceInfo& t = g_NMEA_pAisTable->TargetStruct[0];
  t = ais_DeviceInfo{};
  t.aisInfo.validTarget = TRUE;
  t.aisInfo.Latitude = 40.05, t.aisInfo.Longitude = -80.0;  // 3 nautical miles north
  t.aisInfo.validityFlag[SHIPPOS_FLAG_INDEX] = TRUE;
  g_NMEA_pAisTable->NumOfTargets = 1;
  L_MUTEX_Unlock(RES_AIS_DATA);
  T_NAV_INFO_vSetup(0, TRUE);
  g_NAV_bAISMenusRegistered.store(false);
  EXPECT_TRUE(g_NAV_Info.bActive);
  EXPECT_FALSE(g_NAV_BrenmarInfo.bActive);
}

TEST_F(NavInfo, TheInHouseListCountsItsRowsAndScrollsByThem)
{
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  T_NAV_INFO_vSetup(0, TRUE);
  ASSERT_TRUE(g_NAV_BrenmarInfo.bActive);
  L_MUTEX_LockWait(RES_NAV_INFO);
  NAV_INFO_BRENMAR_STATE& b = g_NAV_BrenmarInfo;
  // One position and ten texts make 11 entries but 12 rows, because scrolling counts rows and the
  // position takes two.
  b.bPosition[0] = TRUE, b.pPosition[0] = POSITION{34.3, -84.0}, b.pIcon[0] = T_NAV_INFO_pBoatIcon();
  for (U32 i = 1; i <= 10; i++) b.sData[i] = Owned("Buoy " + std::to_string(i));
  b.nCount = 11;
  // Ends the retrieving state by hand, as no fill runs here; until then the view shows its notice
  // instead of the list.
  b.bRetrievingData = FALSE;
  L_MUTEX_Unlock(RES_NAV_INFO);
  Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT};
  // The row count is worked out while drawing, so a render has to come before the scroll keys are
  // tried.
  T_NAV_INFO_vRender(screen.bmp, nullptr);
  EXPECT_EQ(b.nLines, 12u) << "a position takes two rows";
  EXPECT_EQ(g_NAV_INFO_s32MaxBrenmarInfoLines, 8);
  MSG_KEY_CHANGE south = Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  // Twelve rows with eight shown allow four steps; the fifth press is refused.
  for (int k = 0; k < 4; k++) {
    EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&south));
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD)) << k;
  }
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&south));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "4 + 8 rows reach the last";
  b.nTop = 1;  // the position's second row at the top: its icon's lower half only
  Canvas half{SCREEN_WIDTH, SCREEN_HEIGHT};
  T_NAV_INFO_vRender(half.bmp, nullptr);
  EXPECT_GT(half.changed(0).size(), 1000u);
  T_NAV_INFO_vReset(0);
  EXPECT_FALSE(T_NAV_INFO_bIsOpen());
}

// ---- graphs ----

class InfoGraph : public NavInfo {
 protected:
  // The canvas is exactly the size of the graph, so the coordinates in these tests are graph
  // pixels, not screen pixels.
  Canvas graph{NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H};
  std::vector<double> values, directions;
  NAV_INFO_GRAPH_SCALE scale{};
  void SetUp() override
  {
    NavInfo::SetUp();
    // Metres keep the axis figures equal to the sample values, and the reset colour table makes
    // the indexed colours below comparable.
    SetU32("YUDP", U_METRES);
    COLOR_vResetTable();
  }
  // Draws one day of samples made by `f` and keeps the resulting scale. The default 97 samples
  // have 96 intervals; at a step of 40 that is 3840, ten times the 384 pixels between x 68 and
  // 452. The default date is midday.
  void Tide(double (*f)(int), U32 n = 97, U32 step = 40, S32 date = 1718841600 + 12 * 3600)
  {
    values.resize(n);
    for (U32 i = 0; i < n; i++) values[i] = f((int)i);
    const NAV_INFO_SERIES s = {TRUE, n, step, values.data(), nullptr};
    T_NAV_INFO_vDrawSeries(graph.bmp, &s, date, 0, &scale);
  }
  // Counts pixels of one colour in a row across the plot. Both ends are included, so a full row is
  // 385 pixels.
  int RowCount(S32 y, COLOR c) const
  {
    int n = 0;
    for (S32 x = 68; x <= 452; x++) n += graph.at(x, y) == c;
    return n;
  }
};

TEST_F(InfoGraph, ATideAboveZeroStartsAtZeroAndOneBelowZeroEndsAtIt)
{
  // Samples between 0.5 and 1.5: the top is rounded up to 2, and the bottom is pulled down to 0
  // although no sample reaches it.
  Tide([](int i) { return 1.0 + 0.5 * sin(i / 10.0); });
  EXPECT_EQ(scale.nMin, 0);
  EXPECT_EQ(scale.nMax, 2);
  EXPECT_EQ(scale.nZeroY, 86) << "with nothing below zero the third line lies at 86";
  EXPECT_GT(RowCount(86, gCOLOR_pcolColorTable[131]), 370) << "the line, less where the curve and marker cross it";
  // Samples between -2.5 and -1.5: the bottom is rounded down to -3 and the top is raised to 0.
  Tide([](int i) { return -2.0 - 0.5 * sin(i / 10.0); });
  EXPECT_EQ(scale.nMax, 0);
  EXPECT_EQ(scale.nMin, -3);
  EXPECT_EQ(scale.nZeroY, 26 + (3 * 120) / 3);
  // The ordinary samples peak at 0.3 * 4 = 1.2, which gives a top of 2. Sample 40 would stretch
  // the axis beyond use if it counted.
  Tide([](int i) { return i == 40 ? 1e9 : 0.3 * (i % 5); });
  EXPECT_EQ(scale.nMax, 2) << "an out-of-range sample is flattened to 0, not stretching the axis";
}

TEST_F(InfoGraph, AFlatSeriesLiesOnItsZeroLine)
{
  // Lowest and highest are equal, so the axis has no span to divide by, and the curve still has to
  // get a row.
  Tide([](int) { return 0.0; });
  EXPECT_EQ(scale.nMin, 0);
  EXPECT_EQ(scale.nMax, 0);
  // the curve colour (128) lies along row 86 between the grid lines
  EXPECT_GT(RowCount(86, gCOLOR_pcolColorTable[128]), 300);
}

TEST_F(InfoGraph, TheNowMarkerFollowsTheTimeOfDayAtTwoHundredTwentyFiveSecondsAPixel)
{
  const S32 midnight = 1718841600;  // 2024-06-20 00:00 UTC
  // A day of 86400 seconds over 384 pixels is 225 seconds a pixel. The times give x 68, 168, 260
  // and 436.
  for (S32 s : {0, 225 * 100, 12 * 3600, 23 * 3600}) {
    Tide([](int) { return 1.0; }, 97, 40, midnight + s);
    EXPECT_EQ(scale.nNowX, 68 + s / 225) << s;
    EXPECT_EQ(graph.at(scale.nNowX, 100), gCOLOR_pcolColorTable[241]);
  }
  // stepping a day east keeps the time of day
  Tide([](int) { return 1.0; }, 97, 40, midnight + 23 * 3600 + 86400);
  EXPECT_EQ(scale.nNowX, 68 + 23 * 3600 / 225);
  EXPECT_GT(scale.nNowX, 430);
}

TEST_F(InfoGraph, TheTimeLabelsFollowTheTimeFormat)
{
  SetU32("SITF", F_12HOUR);
  Tide([](int) { return 1.0; });
  const std::set<std::pair<int, int>> twelve = graph.changed(0);
  Canvas bare{NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H};
  // the labels' row: only the text differs between the two formats
  auto labelRow = [](const Canvas& c) {
    std::vector<COLOR> row;
    for (S32 y = 2; y < 20; y++)
      for (S32 x = 60; x < 460; x++) row.push_back(c.at(x, y));
    return row;
  };
  const std::vector<COLOR> a = labelRow(graph);
  SetU32("SITF", F_24HOUR);
  Tide([](int) { return 1.0; });
  EXPECT_NE(labelRow(graph), a);
  // "0:00" starts at x 68 and the last label ends at 454
  const COLOR label = gCOLOR_pcolColorTable[128];
  // The bounds start outside the expected range on the opposite sides, so a row without label
  // pixels fails the checks instead of passing them.
  int left = 460, right = 0;
  for (S32 y = 2; y < 20; y++)
    for (S32 x = 0; x < 460; x++)
      if (graph.at(x, y) == label) left = std::min(left, (int)x), right = std::max(right, (int)x);
  EXPECT_GE(left, 68);
  EXPECT_LE(left, 70);
  EXPECT_LE(right, 454);
  EXPECT_GE(right, 450);
  (void)twelve;
}

TEST_F(InfoGraph, InHouseSamplesNeedAWholeDayAndOnlyTheFirst240AreDrawn)
{
  std::vector<float> h(300, 1.0f);
  // A day takes 240 samples, one every 360 seconds. With 239 the call must refuse before it
  // touches the bitmap.
  EXPECT_FALSE(T_NAV_INFO_bDrawBrenmarSamples(graph.bmp, TRUE, h.data(), nullptr, 239, 1718841600, 0, &scale));
  EXPECT_EQ(graph.changed(0).size(), 0u) << "nothing is drawn";
  for (size_t i = 240; i < h.size(); i++) h[i] = 50.0f;  // would raise the axis if drawn
  EXPECT_TRUE(T_NAV_INFO_bDrawBrenmarSamples(graph.bmp, TRUE, h.data(), nullptr, 300, 1718841600, 0, &scale));
  // The samples of 1.0 give a top of 2; the later samples of 50 must not influence the scale.
  EXPECT_EQ(scale.nMax, 2);
}

TEST_F(InfoGraph, ACurrentThatNeverFlowsLiesOnItsBaseLine)
{
  std::vector<float> sp(240, 0.0f), dir(240, 0.0f);
  EXPECT_TRUE(T_NAV_INFO_bDrawBrenmarSamples(graph.bmp, FALSE, sp.data(), dir.data(), 240, 1718841600, 0, &scale));
  EXPECT_EQ(scale.nMax, 0);
  // A current's base line lies at row 82, not at 86 as for the tide. The curve and the line cover
  // the same row, so their colours are counted together: more than 380 of 385 pixels.
  EXPECT_GT(RowCount(82, gCOLOR_pcolColorTable[128]) + RowCount(82, gCOLOR_pcolColorTable[131]), 380);
}

}  // namespace
