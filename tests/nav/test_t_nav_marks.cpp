// Marks: the Mark key at the boat and at the cursors, the ice-mode menu, a second mark at one
// spot, the depth stored, the notes, the icon picker and a full store.
// Compiled alone: its double SonarCursorView has the name of another file's.
#include "cursor_fixture.h"

#include "t_nav_marks.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_texts.h"
#include "u_menu.h"
#include "u_menu_priority.h"

using namespace nav_test;

namespace {

BOOLEAN SonarCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return TRUE; }

class NavMarks : public CursorTest {
 protected:
  void TearDown() override
  {
    T_NAV_vRegisterSonarCalls(nullptr);
    CursorTest::TearDown();
  }
  static std::string Mark()
  {
    return Logged([] {
      Key(KEY_BIT_MARK, KEY_DOWN);
      Key(KEY_BIT_MARK, KEY_UP);
    });
  }
  static U16 AtBoat() { return T_NAV_nFindWaypointAtPosition(kBoat, FALSE); }
};

TEST_F(NavMarks, WithoutAnAutopilotTheKeyMarksAtOnceAtTheBoat)
{
  SetFloat("IDEP", 700.0f);
  SetU32("SWDI", 5);
  const std::string log = Mark();
  const U16 w = AtBoat();
  ASSERT_NE(w, NAV_NO_WAYPOINT);
  const WAYPOINT* p = T_NAV_pGetWaypoint(w);
  EXPECT_EQ(p->u16Depth, 65535u) << "700 m is held at 655.35 m";
  EXPECT_EQ(p->u8Icon, 5u);
  EXPECT_TRUE(Has(log, "Note: Waypoint " + Name(w) + " Created")) << log;
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(Find(Ui(), CMD_ID_ACTIVATE_FLOATING_MENU, "Mark"), nullptr);
  const std::string again = Mark();
  EXPECT_TRUE(Has(again, "Note: Waypoint " + Name(w) + " already exists at this location")) << again;
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1);
}

// Once an autopilot was seen the key opens the menu "Mark" when the autopilot adds an entry of
// its own (installed), and marks at once when it adds none or none is installed.
TEST_F(NavMarks, TheAutopilotsEntriesOpenTheMenu)
{
  static bool s_add = true;
  SetBool("SIUF", true);
  T_NAV_MARKS_vInstallAutopilotEntries([]() -> BOOLEAN {
    if (!s_add) return FALSE;
    U_MENU_bRegisterFloatingActionMenu(T_NAV_TEXT_Mark, T_NAV_TEXT_RecordTrailix, nullptr, MENU_MARK_RECORD_TRAILIX,
                                       T_NAV_vHandleMark, FALSE, M_BASIC);
    return TRUE;
  });
  Mark();
  auto ui = Ui();
  EXPECT_EQ(FloatingItems(ui, "Mark"), (std::vector<std::string>{"Waypoint", "Record Trailix"}));
  EXPECT_NE(Find(ui, CMD_ID_ACTIVATE_FLOATING_MENU, "Mark"), nullptr);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
  T_NAV_vRemoveMarkMenu();
  s_add = false;
  Mark();
  EXPECT_EQ(Find(Ui(), CMD_ID_ACTIVATE_FLOATING_MENU, "Mark"), nullptr);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1) << "marked at once";
  T_NAV_MARKS_vInstallAutopilotEntries(nullptr);
  s_add = true;
}

TEST_F(NavMarks, NoFixNoMark)
{
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  const std::string log = Mark();
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
}

TEST_F(NavMarks, IceModeWithTheCursorOffOffersTheMenu)
{
  g_NAV_bInIceMode.store(true);
  Mark();
  const auto ui = Ui();
  EXPECT_EQ(FloatingItems(ui, "Mark"), (std::vector<std::string>{"Waypoint", "Depthora Live"}));
  EXPECT_NE(Find(ui, CMD_ID_ACTIVATE_FLOATING_MENU, "Mark"), nullptr);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
}

TEST_F(NavMarks, TheChartCursorMarksWithoutDepthAndTheSonarCursorWithItsDepth)
{
  SetFloat("IDEP", 12.0f);
  const POINT at = North(300);
  PlaceCursor(at);
  Mark();
  const U16 chart = T_NAV_nFindWaypointAtPosition(at, FALSE);
  ASSERT_NE(chart, NAV_NO_WAYPOINT);
  EXPECT_EQ(T_NAV_pGetWaypoint(chart)->u16Depth, 0u);
  EXPECT_EQ(U32Item("ICWP"), (U32)chart) << "the new mark is the cursor waypoint";

  NAV_SONAR_CALLS sonar = {};
  sonar.pfnIsMyCursorView = SonarCursorView;
  T_NAV_vRegisterSonarCalls(&sonar);
  SetView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  struct Case {
    double north;
    F32 depth;
    U16 cm;
  } cases[] = {{400, 7.254f, 725}, {500, 700.0f, 65535}};
  for (const Case& c : cases) {
    PlaceCursor(North(c.north));
    SetBool("ICLV", true);
    SetFloat("ICDP", c.depth);
    Mark();
    const U16 w = T_NAV_nFindWaypointAtPosition(North(c.north), FALSE);
    ASSERT_NE(w, NAV_NO_WAYPOINT) << c.depth;
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u16Depth, c.cm);
  }
  PlaceCursor(North(600));
  SetBool("ICLV", false);
  Clicked(SEMA_KEYCLICK_GOOD);
  Mark();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no valid sonar cursor";
}

TEST_F(NavMarks, AnAnchorixMarkSaysSo)
{
  POINT used = {};
  BOOLEAN valid = FALSE;
  const std::string log = Logged([&] { T_NAV_vHandleNamedMarkWithIcon("Hold", CORVIO_ANCHORIX_ICON, &used, &valid); });
  EXPECT_TRUE(Has(log, "Note: Anchorix Hold Created")) << log;
  EXPECT_TRUE(valid);
  EXPECT_EQ(used.x, kBoat.x);
  const std::string other = Logged([] { T_NAV_vHandleNamedMarkWithIcon("Rock", 11, nullptr, nullptr); });
  EXPECT_TRUE(Has(other, "already exists")) << "same spot";
  SetPosition(North(50));
  const std::string rock = Logged([] { T_NAV_vHandleNamedMarkWithIcon("Rock", 11, nullptr, nullptr); });
  EXPECT_TRUE(Has(rock, "Note: Waypoint Rock Created")) << rock;
}

// A given name of 16-bit characters keeps whole characters: at most five of them and the
// two-byte end in the 12-byte field (a byte copy would stop at the first character's zero byte).
TEST_F(NavMarks, AGivenWideNameKeepsWholeCharacters)
{
  SetU32("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  static const char kWide[] = {0, 'S', 0, 'h', 0, 'o', 0, 'a', 0, 'l', 0, 's', 0, 'X', 0, 0};
  T_NAV_vHandleNamedMarkWithIcon(kWide, 11, nullptr, nullptr);
  SetU32("SLNG", LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
  const WAYPOINT* w = T_NAV_pGetWaypoint(AtBoat());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::string(w->sName, 12), std::string(kWide, 10) + std::string(2, '\0'));
}

TEST_F(NavMarks, ThePickerMarksWhereTheCursorWasWhenItOpened)
{
  SetBool("STOS", true);
  const POINT at = North(250);
  PlaceCursor(at);
  Mark();
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0) << "the picker is open";
  PlaceCursor(North(800));
  Cursor(CURSOR_SOUTH);  // the icon row
  for (int i = 0; i < 9; i++) Cursor(CURSOR_WEST);
  Key(KEY_BIT_MARK, KEY_DOWN);  // MARK saves the picker
  const U16 w = T_NAV_nFindWaypointAtPosition(at, FALSE);
  ASSERT_NE(w, NAV_NO_WAYPOINT);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Icon, 9u);
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 1);
}

TEST_F(NavMarks, AFullStoreGivesTheError)
{
  while (AddWaypoint(North(1000)) != NAV_NO_WAYPOINT) {
  }
  const std::string log = Mark();
  EXPECT_TRUE(Has(log, "Error: No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

}  // namespace
