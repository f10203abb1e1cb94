// The menu actions of the run-system set-up; those whose own parts come later do the least the
// loop needs until their parts fill them.
#include "l_utils.h"
#include "t_nav_chart_info.h"
#include "t_nav_goto.h"
#include "t_nav_hotmenus.h"
#include "t_nav_progress.h"
#include "t_nav_snapshot.h"
#include "t_nav_task.h"
#include "t_nav_wipe.h"
#include "u_corvio_menus.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "t_chart_info_texts.h"


// ---- Menu actions of the run-system set-up ----
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtWaypointInfo = T_NAV_TEXT_WaypointInfo;
static const ARRAY_OF_STRING_PTRS& s_txtChartInfo = T_CHART_INFO_txtChartInfo;
static const ARRAY_OF_STRING_PTRS& s_txtViewSnapshot = T_NAV_TEXT_ViewSnapshot;
static const ARRAY_OF_STRING_PTRS& s_txtGoToMenu = T_NAV_TEXT_GoToMenu;
static const ARRAY_OF_STRING_PTRS& s_txtGoToPosition = T_NAV_TEXT_GoToPosition;
T27(s_txtForward, "Forward from Point");
T27(s_txtReverse, "Reverse from Point");
T27(s_txtTravelForward, "Travel Forward");
T27(s_txtTravelReverse, "Travel Reverse");
static const ARRAY_OF_STRING_PTRS& s_txtNavData = T_NAV_TEXT_NavData;
static const ARRAY_OF_STRING_PTRS& s_txtCancelNavigation = T_NAV_TEXT_CancelNavigation;
static const ARRAY_OF_STRING_PTRS& s_txtSkipNext = T_NAV_TEXT_SkipNextWaypoint;
T27(s_txtResetXTE, "Reset XTE");
T27(s_txtFormatNav, "Format Nav Directories");


void T_NAV_vRegisterRunSystemMenus(void)
{
  U_MENU_bRegisterInfoMenu(s_txtWaypointInfo);
  U_MENU_bRegisterInfoActionMenu(s_txtChartInfo, s_txtWaypointInfo, MENU_CHART_INFO, T_NAV_vHandleInfo, FALSE, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(s_txtViewSnapshot, s_txtWaypointInfo, MENU_SNAPSHOT_INFO, T_NAV_vViewSnapshot, FALSE, M_BASIC);
  U_MENU_bRegisterInfoMenu(s_txtGoToMenu);
  struct Entry {
    const ARRAY_OF_STRING_PTRS* text;
    MENU_PRIORITY priority;
    MENU_FUNCTION action;
    BOOLEAN bConfirm;
  };
  // The entries of the one-route menu act on the first route under the cursor.
  static const Entry entries[] = {{&s_txtGoToPosition, MENU_GO_TO_WAYPOINT, T_NAV_vGoToWaypointInMenu, FALSE},
                                  {&s_txtForward, MENU_FORWARD_FROM_POINT, T_NAV_vForwardFromPoint0, FALSE},
                                  {&s_txtReverse, MENU_REVERSE_FROM_POINT, T_NAV_vReverseFromPoint0, FALSE},
                                  {&s_txtTravelForward, MENU_TRAVEL_FORWARD, T_NAV_vTravelForwardRoute0, FALSE},
                                  {&s_txtTravelReverse, MENU_TRAVEL_REVERSE, T_NAV_vTravelReverseRoute0, FALSE},
                                  {&s_txtNavData, MENU_GOTO_NAV, T_NAV_vHandleGoTo_NavData, FALSE},
                                  {&s_txtCancelNavigation, MENU_GOTO_CANCEL_NAV, T_NAV_vCancelNavigation, TRUE},
                                  {&s_txtSkipNext, MENU_GOTO_SKIP_NEXT_WPT, T_NAV_vSkipNextWaypoint, FALSE},
                                  {&s_txtResetXTE, MENU_GOTO_RESET_XTE, T_NAV_vResetXTE, FALSE}};
  for (const Entry& e : entries)
    U_MENU_bRegisterInfoActionMenu(*e.text, s_txtGoToMenu, e.priority, e.action, e.bConfirm, M_BASIC);
  static const DB_TEXT_TABLE four[4] = {s_txtForward, s_txtReverse, s_txtTravelForward, s_txtTravelReverse};
  static const BOOLEAN confirm[4] = {FALSE, FALSE, FALSE, FALSE};
  for (U32 n = 0; n < 5; n++) {
    const FOURCHARID key = FOURCC('I', 'R', 'T', (char)('0' + n));
    U_MENU_bRegisterInfoActionListMenu(T_NAV_GOTO_pRouteText(n), s_txtGoToMenu, (MENU_PRIORITY)(MENU_GOTO_ROUTE0 + n),
                                       four, T_NAV_HOTMENU_pGoToRouteActions(n), 4, M_BASIC, key, confirm);
    U_MENU_bRegisterInfoActionListMenu(T_NAV_GOTO_pTravelledRouteText(n), s_txtGoToMenu,
                                       (MENU_PRIORITY)(MENU_GOTO_ROUTE0 + n), four, T_NAV_HOTMENU_pGoToRouteActions(n), 2,
                                       M_BASIC, key, confirm);
  }
  U_CORVIO_MENUS_vGoToRouteMenu(FALSE);
}

void T_NAV_vRegisterWipeMenu(void)
{
  U_MENU_bRegisterMainActionMenu(s_txtFormatNav, Setup, MENU_WIPE_NAV_ALL, T_NAV_vWipeNav, FALSE, M_ADVANCED);
}
