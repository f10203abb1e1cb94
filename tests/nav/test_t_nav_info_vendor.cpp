// "Chart Info" on a vendor chart card: the harbour card of the vendor chart generator loaded as
// the chart task loads it, and the view filled at its port, its tide station and its current
// station: the sites' lines, the port's services, the day's tides and currents with their graph,
// the port at the cursor, and the picture of the port's list.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QImage>

#include "canvas.h"
#include "chart_cards.h"
#include "g_truetype.h"
#include "gen_vendorchart.h"
#include "golden.h"
#include "hp_path.h"
#include "iit.h"
#include "l_mutex.h"
#include "nav_fixture.h"
#include "t_chart_context.h"
#include "t_chart_int.h"
#include "t_chart_pool.h"
#include "t_chart_load.h"
#include "t_nav_info.h"
#include "t_nav_info_chart.h"
#include "t_nav_info_int.h"
#include "t_html.h"
#include "t_nav_info_nbr.h"
#include "u_chart_cache.h"
#include "u_chart_generic.h"

using namespace nav_test;

namespace nav_info_vendor_test {

const char* const kHarbour = "/mnt/mmc0/VAVUDIZIZ/CHARTS/HARBOUR.NV2";
// Noon of the day, so the graph date can be compared with the unit's clock as it stands, with the
// zone set to 0 below.
const S32 kDay = 1781697600;  // 2026-06-17 12:00 UTC

// Every test here starts from one loaded card, a fixed clock and fixed units. Fill builds the view
// at a point, Lines copies the result into strings, and Find and Dump work on that copy, so a test
// can reset the view and still look at what it listed.
class NavInfoVendor : public NavTask {
 protected:
  static void SetUpTestSuite()
  {
    NavTask::SetUpTestSuite();
    // The static runs the font start once in the process, though the test framework calls this
    // function again for each suite derived from this fixture. The kept result is asserted on each
    // call.
    static const bool s_fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(s_fonts);
  }
  void SetUp() override
  {
    NavTask::SetUp();
    U_CHART_CACHE_vInit();
    U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);
    // Clears what an earlier run may have left on the card. The check for exactly one loaded chart
    // below depends on it.
    chart_test::RemoveBoardTree("/mnt/mmc0");
    const vendorchart::Bytes card = vendorchart::HarbourCard();
    // A failed assertion here ends SetUp, and the framework then skips the test's body but still
    // calls TearDown.
    ASSERT_TRUE(chart_test::WriteBoardFile(kHarbour, std::vector<unsigned char>(card.begin(), card.end())));
    SetBool("CSD0", true);
    T_CHART_vLoadCharts(0);
    ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
    // A copy by value, not a pointer into the loaded chart: Metres goes on working from it after a
    // derived fixture has loaded the cards again.
    header = T_CHART_pLoadedChart(0)->pDirectory->sMapHeader[0];
    g_CHART.bChartsAvailable = true;
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    // Time, zone, daylight saving and units are all set because the expected texts contain them:
    // heights ending in m, speeds such as 1.40 and directions such as 045.
    SetS32("IDTM", kDay);
    SetS32("SLTZ", 0);
    SetBool("SDST", false);
    SetU32("YUDP", U_METRES);
    SetU32("SUSP", U_KNOTS);
    SetU32("SUHD", U_DEG_TRUE);
  }
  void TearDown() override
  {
    T_NAV_INFO_vReset(0);
    // The tree goes before the charts are loaded again, so that this load finds no harbour card
    // and the next test does not inherit one.
    chart_test::RemoveBoardTree("/mnt/mmc0");
    T_CHART_vLoadCharts(0);
    g_CHART.bChartsAvailable = false;
    U_CHART_CACHE_vLetTestThreadReadForTest(FALSE);
    U_CHART_CACHE_vInit();
    NavTask::TearDown();
  }
  // Turns a site's position in the card's own units into Mercator metres. The shift multiplies by
  // 16384, so units {2, 3} go in as {32768, 49152}. Only the map header of the context is filled,
  // and the rest stays zero.
  POINT Metres(const int* units) const
  {
    MAPCONTEXT2 m = {};
    m.sMapHeader = header;
    POINT p = {0, 0};
    ch2_PixelToMeter(&m, POINT{units[0] << 14, units[1] << 14}, &p);
    return p;
  }
  // The view is set up before it is filled, and the fill takes the same point twice, in metres and
  // in degrees. The degrees are derived from the metres here, so the two cannot disagree.
  void Fill(POINT at)
  {
    T_NAV_INFO_vSetup(0, TRUE);
    POSITION pos{};
    nv_MeterToDegr(&at, &pos);
    T_NAV_INFO_vFill(&at, &pos);
  }
  // A null line becomes a visible word, so a line without a label can be told from one whose label
  // is the empty string, and no std::string is built from null.
  static std::string Narrow(const char* s) { return s ? s : "(none)"; }
  struct Line {
    std::string label, text;
    U32 indent;
  };
  // Label, text and indent stand in three parallel arrays under one index, of which the first
  // nCount entries are copied.
  static std::vector<Line> Lines()
  {
    std::vector<Line> out;
    for (U32 i = 0; i < g_NAV_Info.nCount; i++)
      out.push_back({Narrow(g_NAV_Info.sLineLeft[i]), Narrow(g_NAV_Info.sLine[i]), g_NAV_Info.nIndent[i]});
    return out;
  }
  // Gives the index of the first line whose label matches in full, or -1. An empty text means any
  // text will do, so this cannot look for a line whose text is empty.
  static int Find(const std::vector<Line>& l, const std::string& label, const std::string& text = "")
  {
    for (size_t i = 0; i < l.size(); i++)
      if (l[i].label == label && (text.empty() || l[i].text == text)) return (int)i;
    return -1;
  }
  static std::string Dump(const std::vector<Line>& l)
  {
    std::string s;
    for (const Line& x : l) s += x.label + "|" + x.text + "|" + std::to_string(x.indent) + "\n";
    return s;
  }
  MAPHEADER2 header = {};
};

TEST_F(NavInfoVendor, ThePortListsItsNameTelephoneAndServicesAndIsDrawnAsItsList)
{
  Fill(Metres(vendorchart::HarbourPortUnits));
  const std::vector<Line> l = Lines();
  const int port = Find(l, "PORT: ", vendorchart::HarbourPortName);
  ASSERT_GE(port, 0) << Dump(l);
  // The lines are reached by their distance from the port's name: latitude at +1, longitude at +2,
  // services from +3. A line added in between shifts every check below.
  EXPECT_EQ("Latitude: ", l[port + 1].label);
  EXPECT_EQ("Longitude: ", l[port + 2].label);
  // the paired file's telephone: the harbour card has no paired file
  EXPECT_EQ(-1, Find(l, "TEL: ")) << Dump(l);
  // The expected order and indent: 1 for a principal service, 2 for one that belongs to the
  // principal above it. Fuel stands at port + 3 and Showers, the sixth, at port + 8.
  const std::vector<std::pair<std::string, U32>> services = {
      {"Fuel", 1}, {"Gasoline", 2}, {"Diesel", 2}, {"Repairs", 1}, {"Engine repairs", 2}, {"Showers", 1}};
  for (size_t k = 0; k < services.size(); k++) {
    const Line& s = l[port + 3 + k];
    EXPECT_EQ("(none)", s.label) << k;
    EXPECT_EQ(services[k].first, s.text) << k;
    EXPECT_EQ(services[k].second, s.indent) << k;
  }
  EXPECT_FALSE(g_NAV_Info.bRetrievingData);
  Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT};
  T_NAV_INFO_vRender(screen.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(screen.bmp, "info_vendor_port"));
  // scrolled to the services, indented under their principal ones
  MSG_KEY_CHANGE south{};
  south.key = KEY_BIT_CURSOR, south.state = KEY_DOWN, south.count = 1, south.cursor = CURSOR_SOUTH;
  for (int k = 0; k < port + 3; k++) EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&south));
  ASSERT_EQ((U32)port + 3, g_NAV_Info.nTop);
  Canvas scrolled{SCREEN_WIDTH, SCREEN_HEIGHT};
  T_NAV_INFO_vRender(scrolled.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(scrolled.bmp, "info_vendor_port_services"));
}

}  // namespace nav_info_vendor_test

namespace nav_info_vendor_test {

TEST_F(NavInfoVendor, TheTideStationListsTheDaysWatersAndDrawsItsGraph)
{
  Fill(Metres(vendorchart::HarbourTideUnits));
  const std::vector<Line> l = Lines();
  const int at = Find(l, "TIDE STATION: ", vendorchart::HarbourTideName);
  ASSERT_GE(at, 0) << Dump(l);
  int highs = 0, lows = 0;
  // Counting starts three lines below the station's name and stops at the first line with another
  // label, so only the unbroken run of tides that belongs to this station is counted.
  for (size_t i = (size_t)at + 3; i < l.size() && (l[i].label == "High Tide: " || l[i].label == "Low Tide: "); i++) {
    (l[i].label == "High Tide: " ? highs : lows)++;
    EXPECT_NE(std::string::npos, l[i].text.find("M ")) << "a time of day, then the height: " << l[i].text;
    EXPECT_EQ('m', l[i].text.back()) << l[i].text;
  }
  EXPECT_GE(highs, 1);
  EXPECT_GE(lows, 1);
  // High and low waters of a twice-daily tide lie a little over six hours apart on average, so a
  // day holds about four. Five leaves room for uneven spacing.
  EXPECT_LE(highs + lows, 5);
  ASSERT_TRUE(g_NAV_Info.bGraphPresent);
  EXPECT_TRUE(g_NAV_Info.bGraphIsTideStation);
  // The graph keeps the time of day: its date is the clock's noon, not midnight, and the step east
  // below adds exactly 86400 seconds to it.
  EXPECT_EQ(kDay, g_NAV_Info.nGraphDate);
  Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT};
  T_NAV_INFO_vRender(screen.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(screen.bmp, "info_vendor_tide"));
  // the next day, drawn from the station's series again
  MSG_KEY_CHANGE east{};
  east.key = KEY_BIT_CURSOR, east.state = KEY_DOWN, east.count = 1, east.cursor = CURSOR_EAST;
  EXPECT_TRUE(T_NAV_INFO_bHandleKeys(&east));
  EXPECT_EQ(kDay + 86400, g_NAV_Info.nGraphDate);
  EXPECT_TRUE(g_NAV_Info.bGraphPresent);
}

TEST_F(NavInfoVendor, TheCurrentStationListsFlowsAndSlacksInTrueOrMagneticDegrees)
{
  for (const bool magnetic : {false, true}) {
    SCOPED_TRACE(magnetic);
    SetU32("SUHD", magnetic ? U_DEG_MAGNETIC : U_DEG_TRUE);
    // The variation is set in both passes but may only show in the magnetic one: 45 true less 10
    // gives 035, and 225 less 10 gives 215.
    SetFloat("IMGV", 10);
    Fill(Metres(vendorchart::HarbourCurrentUnits));
    const std::vector<Line> l = Lines();
    const int at = Find(l, "CURRENT STATION: ", vendorchart::HarbourCurrentName);
    ASSERT_GE(at, 0) << Dump(l);
    // Labels are compared whole, and these have no space after the colon, unlike the station's own
    // label above.
    const int flood = Find(l, "Max Flood:"), ebb = Find(l, "Max Ebb:"), slack = Find(l, "Slack Before Flood:");
    ASSERT_GT(flood, at) << Dump(l);
    ASSERT_GT(ebb, at);
    ASSERT_GT(slack, at);
    EXPECT_EQ(2u, l[flood].indent);
    EXPECT_NE(std::string::npos, l[flood].text.find(magnetic ? " 035" : " 045")) << l[flood].text;
    EXPECT_NE(std::string::npos, l[ebb].text.find(magnetic ? " 215" : " 225")) << l[ebb].text;
    EXPECT_NE(std::string::npos, l[flood].text.find(" 1.40")) << l[flood].text;
    // The speed of a flow is written with a decimal point, as in 1.40, so a text without one holds
    // no speed.
    EXPECT_EQ(std::string::npos, l[slack].text.find('.')) << "a slack shows its time only: " << l[slack].text;
    EXPECT_TRUE(g_NAV_Info.bGraphPresent);
    EXPECT_FALSE(g_NAV_Info.bGraphIsTideStation);
    // Empties the view between the passes, so the second pass cannot find the lines of the first.
    T_NAV_INFO_vReset(0);
  }
}

TEST_F(NavInfoVendor, ASiteAlreadyListedEndsItsTable)
{
  const POINT port = Metres(vendorchart::HarbourPortUnits);
  Fill(port);
  const U32 before = g_NAV_Info.nCount;
  T_NAV_INFO_vAddChartInfo(port);  // the same table again: its first site stands in the list
  const std::vector<Line> l = Lines();
  int ports = 0;
  for (const Line& x : l) ports += x.label == "PORT: ";
  EXPECT_EQ(1, ports) << Dump(l);
  // The difference is unsigned. Growing from 12 to 14 lines gives 2 and passes, while a list that
  // shrank would wrap to a huge number and fail too.
  EXPECT_LT(g_NAV_Info.nCount - before, 4u) << "at most the chart's objects again";
}

TEST_F(NavInfoVendor, ThePortAtTheCursorIsTheOneAtItOrWithinTheSearchRadius)
{
  const POINT port = Metres(vendorchart::HarbourPortUnits);
  POINT found{};
  // Starts at a value the test does not expect, so the 0 checked below must have been written by
  // the call.
  U32 code = 99;
  ASSERT_TRUE(T_NAV_INFO_bGetPortAtCursor(&port, nullptr, &found, &code));
  EXPECT_EQ(0u, code);
  EXPECT_EQ(port.x, found.x);
  EXPECT_EQ(port.y, found.y);
  // Points 20 and 5000 metres east bracket the search radius from both sides without tying the
  // test to its exact size.
  const POINT near = {port.x + 20, port.y};
  EXPECT_TRUE(T_NAV_INFO_bGetPortAtCursor(&near, nullptr, &found, &code));
  const POINT far = {port.x + 5000, port.y};
  EXPECT_FALSE(T_NAV_INFO_bGetPortAtCursor(&far, nullptr, &found, &code));
  // no chart there at all
  const POINT nowhere = {0, 0};
  EXPECT_FALSE(T_NAV_INFO_bGetPortAtCursor(&nowhere, nullptr, &found, &code));
}

// A point just inside the map's south-west corner has the map's context though the map holds
// only a corner of the view about it (the whole unit's Nearest Port at a port near a card's
// edge, its pane's borders set); a point outside every map has none.
TEST_F(NavInfoVendor, TheMapContextIsTheMapHoldingThePointEvenAtItsCorner)
{
  S32 l, r, b, t;
  T_CHART_vGetBorderPixels(&l, &r, &b, &t);
  // With 400 pixels to the left and right and 240 above and below, the view about the corner
  // reaches well past the map to the west and south. The map can cover no more than about its
  // north-east quarter.
  T_CHART_vSetBorderPixels(400, 400, 240, 240);
  MAPCONTEXT2 map = {};
  const RESOURCECONTEXT2* texts = nullptr;
  const POINT corner = {header.slLeftInMercatorMeters + 10, header.slBottomInMercatorMeters + 10};
  ASSERT_TRUE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &corner, &map, &texts));
  // Device and map number are checked together, so a context taken from some other map would not
  // pass.
  EXPECT_EQ(header.iChartDeviceId, map.sMapHeader.iChartDeviceId);
  EXPECT_EQ(header.iMapId, map.sMapHeader.iMapId);
  const POINT outside = {header.slLeftInMercatorMeters - 1000, header.slBottomInMercatorMeters - 1000};
  EXPECT_FALSE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &outside, &map, &texts));
  T_CHART_vSetBorderPixels(l, r, b, t);
}

TEST_F(NavInfoVendor, AWrappedTextStandsInTheListOverItsLines)
{
  T_NAV_INFO_vSetup(0, TRUE);
  std::string text;
  // Makes twelve words, Harbour0 to Harbour11, each with a space after it: 110 characters in all,
  // enough to be split over several lines.
  for (int i = 0; i < 12; i++) text += "Harbour" + std::to_string(i) + " ";
  // Allocated from the unit's heap and not freed here, since the list takes it over with the call
  // below. The checks afterwards use text, not this pointer. The size leaves room for two zero
  // bytes: 112 for 110 characters.
  char* owned = (char*)H_MEMORY_pvMalloc(text.size() + 2);
  memcpy(owned, text.c_str(), text.size() + 1);
  owned[text.size() + 1] = 0;
  ASSERT_TRUE(T_NAV_INFO_bAddChartInfoLine(nullptr, owned, TRUE, 0));
  ASSERT_GT(g_NAV_Info.nCount, 1u) << "wrapped";
  // The unsplit text is still found although the list shows it in pieces, and so is a single
  // piece. A longer text, a word from the middle and the empty text are not.
  EXPECT_TRUE(T_NAV_INFO_bLineExists(text.c_str()));
  EXPECT_TRUE(T_NAV_INFO_bLineExists(g_NAV_Info.sLine[0]));
  EXPECT_FALSE(T_NAV_INFO_bLineExists((text + "more").c_str()));
  EXPECT_FALSE(T_NAV_INFO_bLineExists("Harbour1 "));
  EXPECT_FALSE(T_NAV_INFO_bLineExists(""));
}

}  // namespace nav_info_vendor_test

namespace nav_info_vendor_test {

// The harbour card with its pilot-book name replaced (the same length) before it is loaded.
class NavInfoPilotBook : public NavInfoVendor {
 protected:
  // Replaces the card that SetUp loaded. The name is overwritten inside the finished card, so it
  // must keep its length or everything behind it would move. Only the first occurrence is changed.
  void LoadWithPilotBookName(const std::string& name)
  {
    vendorchart::Bytes card = vendorchart::HarbourCard();
    const std::string was = "\\ports\\HARB101.htm";
    ASSERT_EQ(was.size(), name.size());
    const auto at = std::search(card.begin(), card.end(), was.begin(), was.end());
    ASSERT_NE(card.end(), at);
    std::copy(name.begin(), name.end(), at);
    chart_test::RemoveBoardTree("/mnt/mmc0");
    ASSERT_TRUE(chart_test::WriteBoardFile(kHarbour, std::vector<unsigned char>(card.begin(), card.end())));
    T_CHART_vLoadCharts(0);
    ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
  }
  // The page load mailed to the HTML task: its URL and search text, or none.
  static std::pair<std::string, std::string> PageLoad()
  {
    std::pair<std::string, std::string> out;
    // Empties the mailbox until nothing is received. If several page loads were waiting, the last
    // one would be returned.
    while (RTXCMSG* m = L_MBOX_Receive(M_HTML)) {
      const MSG_HTML_LOAD_URL* l = (const MSG_HTML_LOAD_URL*)m;
      // The strings are copied before the message is freed, and a null one becomes empty, so a
      // pair of empty strings also stands for no load at all.
      if (l->header.Cmd == CMD_ID_HTML_LOAD_URL) out = {l->pURL ? l->pURL : "", l->pSearchComment ? l->pSearchComment : ""};
      H_MEMORY_vFree(l->pURL);
      H_MEMORY_vFree(l->pSearchComment);
      H_MEMORY_vFree(m);
    }
    return out;
  }
};

TEST_F(NavInfoPilotBook, ThePortsPageOpensInTheHtmlViewAndTheChartPlusPilotBookView)
{
  // Throws away messages that were waiting before, so the page load read later can only come from
  // this test.
  Drain(M_HTML);
  const POINT port = Metres(vendorchart::HarbourPortUnits);
  U32 code = 9;
  POINT at{};
  ASSERT_TRUE(T_NAV_INFO_bGetPortAtCursor(&port, nullptr, &at, &code));
  EXPECT_TRUE(T_NAV_INFO_bPortHasPilotBookEntry(code));
  for (const bool follow : {false, true}) {
    SCOPED_TRACE(follow);
    SetBool("IPPB", follow);
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    T_NAV_INFO_vSetup(0, TRUE);
    T_NAV_INFO_vOpenPilotBook(&port);
    const auto page = PageLoad();
    // The card's name \ports\HARB101.htm becomes this URL by turning the backslashes, going to
    // lower case, putting pb below the chart's directory and changing the ending to pbp.
    EXPECT_EQ("file:///mnt/mmc0/vavudiziz/charts/pb/ports/harb101.pbp", page.first);
    EXPECT_EQ(vendorchart::HarbourPortName, page.second) << "the marina's name is searched for";
    EXPECT_FALSE(g_NAV_Info.bRetrievingData);
    U32 view = 0;
    H_DATABASE_bFetchU32(Id("CVEW"), &view, nullptr, nullptr);
    EXPECT_EQ(follow ? (U32)CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY : (U32)CHART_VIEW_PRIORITY, view);
    EXPECT_TRUE(g_NAV_Info.bActive) << "the list stays until the view is closed";
    T_NAV_INFO_vReset(0);
  }
}

TEST_F(NavInfoPilotBook, ANameLeavingTheCardsRootIsRefused)
{
  // Each name has the 18 characters of the one it replaces, hence the odd file names. They climb
  // right at the start, after a directory, and without a leading backslash.
  for (const std::string name : {"\\..\\..\\HARB101.htm", "\\ports\\..\\..\\x.htm", "..\\..\\..\\..\\xx.htm"}) {
    SCOPED_TRACE(name);
    LoadWithPilotBookName(name);
    Drain(M_HTML);
    const POINT port = Metres(vendorchart::HarbourPortUnits);
    U32 code = 9;
    POINT at{};
    ASSERT_TRUE(T_NAV_INFO_bGetPortAtCursor(&port, nullptr, &at, &code));
    EXPECT_FALSE(T_NAV_INFO_bPortHasPilotBookEntry(code));
    // With this setting on, an accepted page would switch the chart view, as the test above shows.
    // That gives the unchanged view below its meaning.
    SetBool("IPPB", true);
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    T_NAV_INFO_vSetup(0, TRUE);
    T_NAV_INFO_vOpenPilotBook(&port);
    EXPECT_EQ("", PageLoad().first) << "nothing is loaded";
    EXPECT_FALSE(g_NAV_Info.bRetrievingData);
    U32 view = 0;
    H_DATABASE_bFetchU32(Id("CVEW"), &view, nullptr, nullptr);
    EXPECT_EQ((U32)CHART_VIEW_PRIORITY, view);
    T_NAV_INFO_vReset(0);
  }
}

TEST(NavInfoNames, OnlyNamesBelowTheRootAndPhotoPrefixesWithoutCase)
{
  // Only a leading slash or a whole path part of two dots is refused. Two dots inside a name, as
  // in a..b, a single dot and the empty name pass.
  const struct {
    const char* name;
    bool below;
  } names[] = {{"photos/harbour", true}, {"", true}, {"a..b/c", true}, {"..", false}, {"a/../b", false},
               {"/photos", false},       {"a/..", false}, {"a/./b", true}};
  for (const auto& n : names) EXPECT_EQ(n.below, T_NAV_INFO_bNameStaysBelowRoot(n.name) != FALSE) << n.name;
  // A photo matches when its name begins with the prefix, whatever follows: a letter, another
  // digit as in 120.jpg, or nothing at all.
  for (const char* f : {"12_Harbor.jpg", "12A.JPG", "120.jpg", "12"}) EXPECT_TRUE(T_NAV_INFO_bPhotoNameMatches(f, "12")) << f;
  for (const char* f : {"1.jpg", "x12.jpg", "21.jpg"}) EXPECT_FALSE(T_NAV_INFO_bPhotoNameMatches(f, "12")) << f;
  EXPECT_TRUE(T_NAV_INFO_bPhotoNameMatches("harbour.JPG", "HARB"));
}

}  // namespace nav_info_vendor_test

namespace nav_info_vendor_test {

// The harbour card with its panoramic-photo file, and photo files on the cards.
class NavInfoPhoto : public NavInfoVendor {
 protected:
  void SetUp() override
  {
    NavInfoVendor::SetUp();
    chart_test::RemoveBoardTree("/mnt/mmc1");
    // The imaging toolkit works in this 4 MB block, so the vector must not be resized or released
    // before the toolkit is shut down in TearDown.
    load.resize(4 << 20);
    ASSERT_EQ(0, iitInitToolkit(load.data(), (U32)load.size(), 0, nullptr, nullptr, nullptr));
    SetBool("CSD1", true);
  }
  void TearDown() override
  {
    iitShutdown();
    chart_test::RemoveBoardTree("/mnt/mmc1");
    NavInfoVendor::TearDown();
  }
  // Writes the photo file beside the chart under the same base name and loads the cards again. The
  // tree is not cleared first, so the chart and photos already written stay. The new directory
  // must match the old one's length.
  void LoadWithPhotoDirectory(const std::string& dir)
  {
    vendorchart::Bytes pp = vendorchart::HarbourPhotoFile();
    const std::string was = vendorchart::HarbourPhotoDirectory;
    ASSERT_EQ(was.size(), dir.size());
    const auto at = std::search(pp.begin(), pp.end(), was.begin(), was.end());
    ASSERT_NE(pp.end(), at);
    std::copy(dir.begin(), dir.end(), at);
    ASSERT_TRUE(chart_test::WriteBoardFile("/mnt/mmc0/VAVUDIZIZ/CHARTS/HARBOUR.PP", std::vector<unsigned char>(pp.begin(), pp.end())));
    T_CHART_vLoadCharts(0);
  }
  static void Photo(const std::string& boardPath, QRgb colour)
  {
    chart_test::MakeBoardDir(boardPath.substr(0, boardPath.rfind('/')));
    // One flat colour per file lets a single pixel tell which photo was opened. JPEG is lossy, so
    // the tests compare ranges, not exact values.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(HP_Path(boardPath.c_str())), "JPG"));
  }
  // The photo bitmap's middle pixel, RGB565.
  static U16 Middle()
  {
    // Elements 2 and 3 hold the picture's width and height, and its rows follow each other without
    // padding. At 64 by 48 the middle is pixel 24 * 64 + 32 = 1568.
    const S32 w = g_NAV_INFO_aPhoto[2], h = g_NAV_INFO_aPhoto[3];
    return ((const U16*)g_NAV_INFO_aSharedBitmapBuffer)[(size_t)(h / 2) * (size_t)w + (size_t)(w / 2)];
  }
  void Open(POINT at, BOOLEAN bPort)
  {
    T_NAV_INFO_vSetup(1, TRUE);
    POSITION pos{};
    nv_MeterToDegr(&at, &pos);
    T_NAV_INFO_vOpenPanoramicPhoto(&at, &pos, bPort);
    EXPECT_FALSE(g_NAV_Info.bRetrievingData);
  }
  std::vector<U8> load;
};

TEST_F(NavInfoPhoto, ThePortsPhotoIsTheFirstMatchingFileOfCardZero)
{
  LoadWithPhotoDirectory(vendorchart::HarbourPhotoDirectory);
  // This file does not begin with the expected prefix and is blue, so picking it by mistake shows
  // in both the name and the colour.
  Photo("/mnt/mmc0/photos/harbour/5_Other.jpg", qRgb(0, 0, 255));
  Photo("/mnt/mmc0/photos/harbour/12_Harbor.jpg", qRgb(255, 0, 0));
  Photo("/mnt/mmc1/photos/harbour/12A.JPG", qRgb(0, 255, 0));
  const POINT port = Metres(vendorchart::HarbourPortUnits);
  EXPECT_TRUE(T_NAV_INFO_bSearchForPhoto(&port, TRUE)) << "the port's extended data names the photo object";
  EXPECT_TRUE(T_NAV_INFO_bSearchForPhoto(&port, FALSE)) << "the photo object near the point";
  const POINT far = {port.x + 20000, port.y};
  EXPECT_FALSE(T_NAV_INFO_bSearchForPhoto(&far, FALSE));
  for (const BOOLEAN atPort : {TRUE, FALSE}) {
    SCOPED_TRACE(atPort);
    Open(port, atPort);
    ASSERT_TRUE(g_NAV_Info.bPhotoPresent);
    EXPECT_STREQ("/mnt/mmc0/photos/harbour/12_Harbor.jpg", g_NAV_Info.pPhotoName);
    // Red is the top five bits, at most 31, and blue the lowest five. Over 28 and under 4 is a
    // nearly pure red.
    EXPECT_GT(Middle() >> 11, 28) << "red";
    EXPECT_LT(Middle() & 0x1F, 4);
    T_NAV_INFO_vReset(0);
  }
  // without card 0's photo, card 1's
  chart_test::RemoveBoardTree("/mnt/mmc0/photos");
  // Only the photos go. The chart and its photo file stay on card 0, so the port still names its
  // photo and the search moves on to card 1.
  Open(port, TRUE);
  ASSERT_TRUE(g_NAV_Info.bPhotoPresent);
  EXPECT_STREQ("/mnt/mmc1/photos/harbour/12A.JPG", g_NAV_Info.pPhotoName);
  EXPECT_GT((Middle() >> 5) & 0x3F, 56) << "green";
  // with card 1 out, none
  T_NAV_INFO_vReset(0);
  // The file on card 1 is still there. Only the setting that reports the card as present changes.
  SetBool("CSD1", false);
  Open(port, TRUE);
  EXPECT_FALSE(g_NAV_Info.bPhotoPresent);
}

TEST_F(NavInfoPhoto, ADirectoryWithALeadingSlashOrADotDotIsRefused)
{
  // joined to the card's root, "/hotos/harbour" would name a directory of the card; the host's
  // path map alone already keeps "..\..\\harbour" on the unit's files, the unit refuses both
  Photo("/mnt/mmc0/hotos/harbour/12_Harbor.jpg", qRgb(255, 0, 0));
  Photo("/harbour/12_Harbor.jpg", qRgb(255, 0, 0));
  // Both are 14 characters long, as the replacement demands. The doubled backslash in the second
  // fills the length.
  for (const std::string dir : {"\\hotos\\harbour", "..\\..\\\\harbour"}) {
    SCOPED_TRACE(dir);
    LoadWithPhotoDirectory(dir);
    const POINT port = Metres(vendorchart::HarbourPortUnits);
    Open(port, TRUE);
    EXPECT_FALSE(g_NAV_Info.bPhotoPresent);
    EXPECT_EQ(nullptr, g_NAV_Info.pPhotoName);
    T_NAV_INFO_vReset(0);
  }
  // This directory lies outside both cards' trees, which are all that TearDown removes.
  chart_test::RemoveBoardTree("/harbour");
}

}  // namespace nav_info_vendor_test
