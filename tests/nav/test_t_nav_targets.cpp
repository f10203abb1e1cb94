// Target rings and search grids on waypoints, and the GoTo, Anchorix and circle actions on one.
#include "corvio_fixture.h"
#include "t_nav_targets.h"

using namespace nav_test;

namespace {

// Runs the waypoint actions directly and reads their effects from the key clicks, the database
// items and the mail sent to the menu and the user interface. The cases share what CorvioTest sets
// up. Clicks are asked for right after the action they belong to, so a click left unread would be
// credited to the next action.
class Targets : public CorvioTest {};

TEST_F(Targets, GridOnAnotherWaypointTakesTheRingsAway)
{
  const U16 a = AddWaypoint(North(100)), b = AddWaypoint(North(200));
  T_NAV_vAddWaypointTarget(a);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));  // no grid existed
  EXPECT_EQ(Count(Menu(), CMD_ID_REGISTER_MENU_ITEM, "Remove Target"), (int)NAV_VIEWS_COUNT);
  T_NAV_vAddWaypointGrid(b);
  // The rings on a still stood when the grid was placed, so this call gives no click, unlike the
  // first one.
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(U32Item("ITWP"), 0xFFFFu);
  EXPECT_EQ(U32Item("IGWP"), (U32)b);
  const std::vector<MenuMail> m = Menu();
  EXPECT_EQ(Count(m, CMD_ID_UNREGISTER_MENU_ITEM, "Remove Target"), (int)NAV_VIEWS_COUNT);
  EXPECT_EQ(Count(m, CMD_ID_REGISTER_MENU_ITEM, "Remove Grid"), (int)NAV_VIEWS_COUNT);
  T_NAV_vRemoveGrid();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(U32Item("IGWP"), 0xFFFFu);
}

TEST_F(Targets, AnchorixWaypointIsHeldByTheAutopilot)
{
  SetBool("IPNE", true);
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT, w.u8Icon = 71, w.pt = North(50);
  const U16 anchorix = T_NAV_nAddWaypoint(&w, FALSE);
  T_NAV_vGoToWaypoint(anchorix);
  EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 1u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The waypoint lies 50 m north and the boat now 500 m south, which makes the 550 m.
  SetPosition(North(-500));  // the boat moved away: 550 m is beyond the autopilot's reach
  const std::string log = Logged([anchorix] { T_NAV_vGoToWaypoint(anchorix); });
  EXPECT_TRUE(Has(log, "Selected location is too far for Corvio navigation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // Still 1: the refused request never got as far as the autopilot call.
  EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 1u);
}

TEST_F(Targets, AnchorixOnTheLastWaypointWithoutTheAutopilotNavigatesSilently)
{
  SetBool("IPNE", false);
  const U16 w = AddNamed(North(300), "LAST");
  // The action takes no argument and finds its waypoint through this item.
  SetU32("CLWC", w);
  T_NAV_vAnchorixLastWaypoint();
  EXPECT_EQ(U32Item("IDWP"), (U32)w);
  EXPECT_NE(U32Item("INIP"), 0u);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(Targets, CircleAtTheCursorNeedsTheCursorPosition)
{
  // One missing coordinate is enough to refuse the circle.
  H_DATABASE_vDeleteEntry(FCC("ICLT"));
  T_NAV_vSelectCircleAtCursor();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(Find(Ui(), CMD_ID_REGISTER_FLOATING_MENU, "Circle"), nullptr);
  PlaceCursor(North(200));
  SetFloat("SPCR", 30.0f);
  T_NAV_vSelectCircleAtCursor();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const std::vector<UiMail> ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Circle"), nullptr);
  EXPECT_EQ(FloatingItems(ui, "Circle"), (std::vector<std::string>{"Clockwise", "Counterclockwise", "Radius"}));
  EXPECT_EQ(g_NAV_tFTCData.s32FtcType, FTC_TYPE_CIRCLE);
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.nTrackPoints, 180);
}

}  // namespace
