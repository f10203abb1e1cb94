// The navigation actions of the nav data manager's item and options menus: go-to, target rings,
// search grid, circle pattern and cursor-to on a waypoint, the autopilot's go-to or position
// hold, route travel, following a Trailix, the Trailix recording and the back-track. The work
// is the navigation task's, the store's or the autopilot's; most actions then close the
// manager so that the chart shows it.
#include "h_database.h"
#include "l_utils.h"
#include "t_chart_popup.h"
#include "t_menu.h"
#include "t_nav_alarm.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_group_bulk.h"
#include "u_corvio.h"  // the autopilot's recording and preset-data commands
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_hotmenus.h"
#include "t_nav_mob.h"
#include "t_nav_route.h"
#include "t_nav_targets.h"
#include "t_nav_twr_trailix.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS s_txtMobInProgress = U_WSTRING_TEXT27("MOB navigation is in progress");

void T_NAV_GROUP_vExitMainWindow(void) { T_NAV_GROUP_vCloseWindow(TRUE); }

// The chart view, or the ice-fishing chart view in ice mode.
static U32 s_chartView(void)
{
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  return ice ? (U32)CHART_ICE_VIEW_PRIORITY : (U32)CHART_VIEW_PRIORITY;
}

// 'CVEW' to the chart view.
static void s_showChart(void)
{
  U32 view = 0;
  if (!H_DATABASE_bFetchU32(FCC("CVEW"), &view, nullptr, nullptr)) return;
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), s_chartView(), P_NORMAL);
}

// The highlighted local waypoint, 0xFFFF when the row is something else.
static U16 s_waypoint(void)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  return T_NAV_GROUP_bIsLocalWaypointLink(w) ? w : (U16)NAV_LINK_NONE;
}

static U16 s_trailixSlot(void)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != NG_TRAILIX) return NAV_LINK_NONE;
  return (w & 0x3F) <= 49 ? (U16)(w & 0x3F) : (U16)NAV_LINK_NONE;
}

void T_NAV_GROUP_vWaypointGoTo(U32)
{
  const U16 w = s_waypoint();
  if (w == NAV_LINK_NONE) return;
  T_NAV_vGoToWaypoint(w);
  T_NAV_GROUP_vExitMainWindow();
}
void T_NAV_GROUP_vWaypointTarget(U32)
{
  const U16 w = s_waypoint();
  if (w == NAV_LINK_NONE) return;
  T_NAV_vTargetWaypoint(w);
  T_NAV_GROUP_vExitMainWindow();
}
void T_NAV_GROUP_vWaypointGrid(U32)
{
  const U16 w = s_waypoint();
  if (w == NAV_LINK_NONE) return;
  T_NAV_vGridWaypoint(w);
  T_NAV_GROUP_vExitMainWindow();
}
void T_NAV_GROUP_vWaypointCircle(U32)
{
  const U16 w = s_waypoint();
  if (w == NAV_LINK_NONE) return;
  T_NAV_GROUP_vExitMainWindow();
  s_showChart();
  POINT p = {};
  T_NAV_vCopyWaypointPoint(w, &p);
  T_NAV_vHandleGoTo_ShowCircle(&p);
}
void T_NAV_GROUP_vWaypointCursorTo(U32)
{
  const U16 w = s_waypoint();
  if (w == NAV_LINK_NONE) return;
  U32 view = 0;
  const bool shown = H_DATABASE_bFetchU32(FCC("CVEW"), &view, nullptr, nullptr) && view == s_chartView();
  // from another view the cursor would be switched off by the change to the chart: it goes onto
  // the waypoint once the chart shows
  if (shown) T_NAV_vCursorToWaypoint(w);
  else T_NAV_vCursorToWaypointOnChart(w);
  T_NAV_GROUP_vExitMainWindow();
  s_showChart();
}
void T_NAV_GROUP_vWaypointAnchorix(U32)
{
  const U16 w = s_waypoint();
  const WAYPOINT* p = w == NAV_LINK_NONE ? nullptr : T_NAV_GROUP_pWaypoint(w);
  if (!p) return;
  const BOOLEAN hold = p->u8Icon == CORVIO_ANCHORIX_ICON ? TRUE : FALSE;
  T_NAV_GROUP_vExitMainWindow();
  U_CORVIO_vGotoWaypoint(w, hold);
}

static void s_travel(BOOLEAN bReverse)
{
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (T_NAV_GROUP_eKind(w) != NG_ROUTE) return;
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINoteWithTimeout(s_txtMobInProgress, nullptr, 2, FALSE);
    return T_NAV_GROUP_vBad();
  }
  T_NAV_vTravelSelectedRoute(w & 0x37FF, 0, bReverse);
  T_NAV_GROUP_vExitMainWindow();
}
void T_NAV_GROUP_vTravelRouteForward(U32) { s_travel(FALSE); }
void T_NAV_GROUP_vTravelRouteReverse(U32) { s_travel(TRUE); }

static void s_followTrailix(BOOLEAN bToStart)
{
  const U16 slot = s_trailixSlot();
  if (slot == NAV_LINK_NONE) return;
  U_CORVIO_vFollowTrailix(slot, bToStart);
  T_NAV_GROUP_vExitMainWindow();
  s_showChart();
}
void T_NAV_GROUP_vNavToTrailixStart(U32) { s_followTrailix(TRUE); }
void T_NAV_GROUP_vNavToTrailixEnd(U32) { s_followTrailix(FALSE); }

void T_NAV_GROUP_vNewTrailix(U32) { U_CORVIO_vRecord(TRUE); }
void T_NAV_GROUP_vStopTrailixRecording(U32) { U_CORVIO_vRecord(FALSE); }

void T_NAV_GROUP_vBackTrack(U32)
{
  log_me("BackTrack is called\n");
  T_NAV_TWR_vCreateBackTrackTrlx(10.0f);
}
