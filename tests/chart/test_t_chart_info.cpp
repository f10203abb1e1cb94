// The chart information task over a port-services chart card: the map-offset arithmetic, the
// nearest port, tide and current station, the "Port Info" menu choices, the AIS target, the
// missing position fix and the fatal mailbox clash. The navigation side is a recording table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "bp_portservices.h"
#include "chart_cards.h"
#include "chart_fixture.h"
#include "chart_metres.h"
#include "t_chart_info.h"
#include "t_chart_info_seam.h"
#include "t_chart_info_texts.h"
#include "u_menu.h"
#include "vendor_fake.h"
#include "vendor_files_fake.h"

using namespace chart_test;

namespace {

// What the navigation side was asked, in order.
std::vector<std::string> g_calls;
// Both keep the pointer to the text table that was passed, and null means that the call was not
// made. The tests compare the table's first string.
const char* const* g_note = nullptr;
const char* const* g_error = nullptr;
// Answers the recording table gives back; a test sets them before it runs an action.
bool g_portAtCursor = false, g_pilotBook = false, g_photoAsked = false, g_aisTarget = false;
POINT g_portPoint = {0, 0};

// The members are plain function pointers, so the lambdas cannot capture anything and have to
// record into the globals above. The order of the entries in g_calls is part of what the tests
// check.
const T_CHART_INFO_CALLS kCalls = {
    .pfnSetNavUINote = [](const char* const* t) { g_note = t; },
    .pfnSetNavUIError = [](const char* const* t) { g_error = t; },
    .pfnMakeCursorActive = [] { g_calls.push_back("cursor"); },
    .pfnUpdateCursorDistAndBearing = [](POINT, POINT) { g_calls.push_back("bearing"); },
    .pfnCursorToNearbyAisTarget = [](const POINT*) -> BOOLEAN {
      g_calls.push_back("ais");
      return g_aisTarget;
    },
    .pfnInfoSetup = [](U32 photo, BOOLEAN) { g_calls.push_back("setup " + std::to_string(photo)); },
    .pfnInfoReset = [](U32 what) { g_calls.push_back("reset " + std::to_string(what)); },
    .pfnInfoFill = [](const POINT*, const POSITION*) { g_calls.push_back("fill"); },
    .pfnInfoRedrawGraph = [] { g_calls.push_back("graph"); },
    .pfnOpenPilotBook = [](const POINT*) { g_calls.push_back("pilot book"); },
    .pfnOpenPanoramicPhoto = [](const POINT*, const POSITION*, BOOLEAN bPort) {
      g_calls.push_back(std::string("photo ") + (bPort ? "port" : "point"));
    },
    .pfnGetPortAtCursor = [](const POINT*, const POSITION*, POINT* p, U32* code) -> BOOLEAN {
      *p = g_portPoint;
      *code = 7;
      // The point and the code are written whatever the answer is, so a test that wants a port
      // sets both g_portAtCursor and g_portPoint.
      return g_portAtCursor;
    },
    .pfnPortHasPilotBookEntry = [](U32) -> BOOLEAN { return g_pilotBook; },
    .pfnSearchForPhoto = [](const POINT*, BOOLEAN bPort) -> BOOLEAN { return bPort ? g_photoAsked : FALSE; },
    .pfnSelectQWLake = nullptr,
};

// Fixture that runs the task's code without the task: an action posts mail, Run hands it to the
// handler, and the recording table and the semaphores show the result.
class ChartInfo : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    T_CHART_vSetVendorFilesForTest(&g_fakeVendorFiles);
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    SetBool("CSD0", true);
    // 'TMNU' tells where menu requests go; with M_MENU in it they land in the mailbox that
    // InfoMenu reads.
    SetU32("TMNU", M_MENU);
    g_calls.clear();
    g_note = g_error = nullptr;
    g_portAtCursor = g_pilotBook = g_photoAsked = g_aisTarget = false;
    T_CHART_INFO_vSetNavCalls(&kCalls);
    // Mail left over from an earlier test would otherwise be handled or counted as this test's
    // own.
    Drain(M_CHART_INFO);
    Drain(M_MENU);
    // Put to pending so that Signalled reports a click made by this test and not one from before.
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    Drain(M_CHART_INFO);
    Drain(M_MENU);
    T_CHART_INFO_vSetNavCalls(nullptr);
    T_CHART_vSetVendorFilesForTest(nullptr);
    g_portDirectoryAddress = 0;
    // The cache is reset and the files are removed before the last load, so that load finds no
    // chart.
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    T_CHART_vLoadCharts(0);  // no chart stays loaded for the suites after these
    ChartTest::TearDown();
  }
  // One chart whose port table (at 20,000) holds the sites given: qualifier, x, y.
  void LoadPorts(const std::vector<std::array<int, 3>>& sites)
  {
    // The padding puts the table exactly at byte 20,000, the address given to the loader below.
    // Header and records take 8 + 12 bytes a site, so three sites make 44 bytes.
    std::vector<unsigned char> b = ChartFileBytes({{1000, 0}});
    b.resize(20000);
    const std::vector<unsigned char> head = {'B', 'P', 'S', '1'};
    b.insert(b.end(), head.begin(), head.end());
    PutLE(b, sites.size(), 2);
    // The record size must agree with the fields written below: 1 + 1 + 2 + 4 + 4 = 12.
    PutLE(b, 12, 2);
    for (const auto& s : sites) {
      PutLE(b, (unsigned)s[0], 1);
      PutLE(b, 1, 1);
      PutLE(b, 0, 2);
      // Converting to unsigned keeps the two's complement bits, so a western x such as -20037500
      // is stored as 4274929796 and reads back negative as a signed 32-bit value.
      PutLE(b, (unsigned)s[1], 4);
      PutLE(b, (unsigned)s[2], 4);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WriteBoardFile(kCharts + "P.NV2", b));
    // Set before the load, because the port tables are read while the charts are being loaded.
    g_portDirectoryAddress = 20000;
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vLoadCharts(0);
  }
  // The position is in map metres, with x in 'ILON' and y in 'ILAT'. Until this is called neither
  // item is set, which the test without a fix relies on.
  static void Boat(S32 x, S32 y)
  {
    SetS32("ILON", x);
    SetS32("ILAT", y);
  }
  // Posts with the menu action and handles the task's mail as the task would.
  static void Run(void (*action)(void))
  {
    action();
    // Handling one mail may post another to the same box, so the box is read until it is empty;
    // the bound of ten keeps such a chain from running for ever.
    for (int i = 0; i < 10; i++) {
      RTXCMSG* m = L_MBOX_Receive(M_CHART_INFO);
      if (!m) break;
      T_CHART_INFO_vHandleMail(m);
    }
  }
  // The info menu the menu task was asked to open: its entries' English names.
  static std::vector<std::string> InfoMenu()
  {
    std::vector<std::string> names;
    while (RTXCMSG* r = L_MBOX_Receive(M_MENU)) {
      const MSG_ACTIVATE_INFO_MENU* m = (const MSG_ACTIVATE_INFO_MENU*)r;
      // The menu is recognised by the address of its name table, not by its text.
      if (m->header.Cmd == CMD_ID_ACTIVATE_INFO_MENU && m->pInfoMenuName == T_CHART_INFO_txtPortInfo) {
        // The names are copied into strings here because the mail is released a few lines below.
        for (U8 i = 0; i < m->u8numActiveMenus; i++) names.push_back(m->pActiveMenus[i][0]);
      }
      H_MEMORY_vDumpMail(r);
    }
    return names;
  }
};

TEST(ChartInfoOffset, WrapsXAndClampsYOnlyWhenApplied)
{
  // The x range spans 40076600 metres: 20038000 + 1000 = 20039000 passes the east end and comes
  // out as 20039000 - 40076600 = -20037600. Latitude does not wrap: 15433000 + 500 is held at
  // 15433198. Removing takes the offset off again, so -20038000 with an east offset of -1000 gives
  // -20037000.
  struct Case {
    POINT in;
    S32 north, east;
    POINT applied, removed;
  } cases[] = {
      {{20038000, 0}, 0, 1000, {-20037600, 0}, {20037000, 0}},
      {{-20038000, 15433000}, 500, -1000, {20037600, 15433198}, {-20037000, 15432500}},
      {{100, -15433000}, -1000, 0, {100, -15433198}, {100, -15432000}},
  };
  for (const Case& c : cases) {
    const POINT a = T_CHART_INFO_ptApplyOffset(c.in, c.north, c.east);
    const POINT r = T_CHART_INFO_ptRemoveOffset(c.in, c.north, c.east);
    EXPECT_EQ(a.x, c.applied.x);
    EXPECT_EQ(a.y, c.applied.y);
    EXPECT_EQ(r.x, c.removed.x);
    EXPECT_EQ(r.y, c.removed.y);
  }
}

TEST_F(ChartInfo, NearestPortPutsTheCursorOnItAndExaminesThePort)
{
  // The far port comes first in the table and the tide station is nearest of all, about 141 metres
  // off against 2236 for the expected port. Taking the first record or ignoring the qualifier
  // would both give a wrong cursor.
  LoadPorts({{PORT, 900000, 500000}, {PORT, 101000, 102000}, {TIDE_STATION, 100100, 100100}});
  Boat(100000, 100000);
  SetFloat("IHDG", 42.0f);
  Run(T_CHART_INFO_vChartInfoNearestPort);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(S32Item("ICLN"), 101000);
  EXPECT_EQ(S32Item("ICLT"), 102000);
  double lat = 0, lon = 0;
  MMToDegrees(POINT{101000, 102000}, &lat, &lon);
  // The cursor is kept twice, in metres and in degrees, and the two must describe the same point.
  EXPECT_NEAR(FloatItem("ICTD"), lat, 1e-5);
  EXPECT_NEAR(FloatItem("ICND"), lon, 1e-5);
  EXPECT_FLOAT_EQ(FloatItem("ICHD"), 42.0f);
  // No port symbol at the point: the information view and an info request.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cursor", "bearing", "setup 0", "fill"}));
  EXPECT_EQ(g_note, nullptr);
}

TEST_F(ChartInfo, TheSearchRunsAtTheOffsetBoatAndTheCursorLeavesTheOffset)
{
  // With the offset the boat is at 20039000, which wraps to -20037600, just 100 metres from the
  // first port. Without offset and wrap the second port, 1038000 metres away, would look nearer.
  LoadPorts({{PORT, -20037500, 0}, {PORT, 19000000, 0}});
  Boat(20038000, 0);
  SetS32("SCON", 1000);
  SetS32("SCOT", 0);
  Run(T_CHART_INFO_vChartInfoNearestPort);
  // -20037500 - 1000 = -20038500 lies past the west end, and adding 40076600 gives 20038100.
  EXPECT_EQ(S32Item("ICLN"), 20038100) << "the port less the offset, wrapped";
}

TEST_F(ChartInfo, NothingFoundShowsTheNoteOfTheSelection)
{
  // A port alone is on the card, so the searches for tide and current stations find charts but no
  // matching site.
  LoadPorts({{PORT, 101000, 102000}});
  Boat(100000, 100000);
  struct Case {
    void (*action)(void);
    const char* note;
    std::vector<std::string> calls;
  } cases[] = {
      {T_CHART_INFO_vChartInfoNearestTide, "No Tide Station information is available in this chart", {"setup 0", "reset 15"}},
      {T_CHART_INFO_vChartInfoNearestCurrent, "No Current Station information is available in this chart",
       {"setup 0", "reset 15"}},
      {T_CHART_INFO_vChartInfoNearestTargetVessel, "No target vessel information is available in this chart", {}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    g_note = nullptr;
    // Each case needs its own bad click; without this the signal of the case before could count
    // again.
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    SetBool("SAIS", false);
    Run(c.action);
    ASSERT_NE(g_note, nullptr) << c.note;
    EXPECT_STREQ(g_note[0], c.note);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << c.note;
    EXPECT_EQ(g_calls, c.calls) << c.note;
  }
}

TEST_F(ChartInfo, WithoutChartsThePortNoteIsShown)
{
  Boat(100000, 100000);
  Run(T_CHART_INFO_vChartInfoNearestPort);
  ASSERT_NE(g_note, nullptr);
  EXPECT_STREQ(g_note[0], "No Port information is available in this chart");
}

TEST_F(ChartInfo, NearestTideStationOpensTheViewAndRequestsItsInformation)
{
  // The port is one metre away and must be passed over by its qualifier; of the stations, 500
  // metres wins over 30000.
  LoadPorts({{TIDE_STATION, 130000, 100000}, {TIDE_STATION, 100500, 100000}, {PORT, 100001, 100000}});
  Boat(100000, 100000);
  Run(T_CHART_INFO_vChartInfoNearestTide);
  EXPECT_EQ(S32Item("ICLN"), 100500);
  // For a tide station the view is set up before the cursor moves, while for a port it comes
  // after. That is why a failed tide search still shows "setup 0", followed by a reset.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"setup 0", "cursor", "bearing", "fill"}));
}

TEST_F(ChartInfo, TheTargetVesselIsSoughtOnlyWhileAisIsShown)
{
  Boat(100000, 100000);
  SetBool("SAIS", true);
  g_aisTarget = true;
  Run(T_CHART_INFO_vChartInfoNearestTargetVessel);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ais"}));
  EXPECT_EQ(g_note, nullptr);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
}

TEST_F(ChartInfo, WithoutAPositionFixTheErrorAndTheBadClick)
{
  // A port is loaded so that the missing position, and not a missing chart, is what stops the
  // search.
  LoadPorts({{PORT, 101000, 102000}});
  Run(T_CHART_INFO_vChartInfoNearestPort);
  ASSERT_NE(g_error, nullptr);
  EXPECT_STREQ(g_error[0], "GPS Fix required for this operation");
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_GOOD));
  // The refusal must come before the cursor is touched.
  EXPECT_FALSE(Exists("ICLT"));
}

TEST_F(ChartInfo, APortsMenuListsOnlyWhatThePortHas)
{
  g_portAtCursor = true;
  struct Case {
    bool book, photo;
    std::vector<std::string> menu;
  } cases[] = {
      {false, true, {"Port Information", "Panoramic Photo"}},
      {true, false, {"Port Information", "Pilot Book"}},
      {true, true, {"Port Information", "Pilot Book", "Panoramic Photo"}},
  };
  const POINT at = {100000, 100000};
  const POSITION pos = {1, 1};
  for (const Case& c : cases) {
    g_pilotBook = c.book, g_photoAsked = c.photo;
    // Emptied before each call, so that the check below sees nothing but what this call posted.
    Drain(M_CHART_INFO);
    T_CHART_INFO_vHandlePortInfoMenu(&at, &pos);
    EXPECT_EQ(InfoMenu(), c.menu);
    EXPECT_TRUE(Drain(M_CHART_INFO).empty()) << "no request before a choice";
  }
  // With a single possible choice no menu is opened; the request is posted straight away.
  g_pilotBook = g_photoAsked = false;
  T_CHART_INFO_vHandlePortInfoMenu(&at, &pos);
  EXPECT_TRUE(InfoMenu().empty()) << "neither: the information at once";
  EXPECT_EQ(Drain(M_CHART_INFO), std::vector<CMD_ID>{CMD_ID_CHART_INFO_REQUEST});
}

TEST_F(ChartInfo, PortMenuChoicesWorkFromTheCursor)
{
  g_portAtCursor = true;
  g_portPoint = POINT{5000, 6000};
  // The cursor has metres but no degrees yet. The information choice needs the degrees and does
  // nothing, while the pilot book and the photo manage without them.
  SetS32("ICLT", 6000);
  SetS32("ICLN", 5000);
  Run(T_CHART_INFO_vPortInfoInfo);
  EXPECT_TRUE(g_calls.empty()) << "no cursor position in degrees";
  Run(T_CHART_INFO_vPortInfoPilotBook);
  Run(T_CHART_INFO_vPortInfoPanoramicPhoto);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pilot book", "setup 1", "photo port"}));
  g_calls.clear();
  // With the degrees present the same choice now goes through.
  SetFloat("ICTD", 1.0f);
  SetFloat("ICND", 2.0f);
  Run(T_CHART_INFO_vPortInfoInfo);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"setup 0", "fill"}));
}

TEST_F(ChartInfo, ASecondOwnerOfTCINIsFatal)
{
  // In this style the child process runs the test binary anew instead of going on from a fork, so
  // threads of the parent cannot disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // EXPECT_EXIT matches its text against standard error, so the child first sends its standard
  // output there. The mailbox item is then registered with another value, 99, before the task's
  // own set-up runs and finds it taken.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TCIN"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_CHART_INFO_vInit();
      },
      ::testing::ExitedWithCode(10), "error: Somebody else registered the Chart Info Task Mailbox in ");
}

}  // namespace
