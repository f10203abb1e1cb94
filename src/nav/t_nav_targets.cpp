// Target rings, search grids and the actions on one waypoint (see the header).
#include "t_nav_targets.h"

#include "l_sema.h"
#include "l_utils.h"
#include "t_info_readout.h"
#include "t_menu.h"
#include "t_nav_alarm.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_items.h"
#include "t_nav_marks.h"
#include "t_nav_nbr.h"
#include "t_nav_route.h"
#include "t_nav_views.h"
#include "u_corvio_menus.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

enum : U32 { NONE = 0xFFFF, ANCHORIX_ICON = 71, TOO_FAR_SECONDS = 3, CIRCLE_PRIORITY = 1188, RADIUS_PRIORITY = 1189 };

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtRemoveTarget = T_NAV_TEXT_RemoveTarget;
static const ARRAY_OF_STRING_PTRS& s_txtRemoveGrid = T_NAV_TEXT_RemoveGrid;
T27(s_txtTooFar, "Selected location is too far for Corvio navigation");
static const ARRAY_OF_STRING_PTRS& s_txtCircle = T_NAV_TEXT_Circle;
T27(s_txtClockwise, "Clockwise");
T27(s_txtCounterclockwise, "Counterclockwise");
T27(s_txtRadius, "Radius");
T27(s_txtAtCursor, "At Cursor");
static const ARRAY_OF_STRING_PTRS& s_txtAtVessel = T_NAV_TEXT_AtVessel;
static U32 s_item(const char* pKey) { return T_NAV_ITEM_u32(pKey, NONE); }

// ---- rings and grid ----

// One of the pair on a waypoint, the other taken off; the good click only when there was none.
static void s_addOne(const char* pKey, U32 nIndex, DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                     MENU_FUNCTION pfnRemove, const char* pOtherKey, DB_TEXT_TABLE pOtherText)
{
  H_DATABASE_bUpdateEverythingU32(T_NAV_ITEM_id(pKey), nIndex, P_NORMAL, D_WAYPOINT, nullptr, DB_NEVER_STALE);
  T_NAV_VIEWS_vRegisterHotAction(pText, pIcon, priority, pfnRemove, FALSE);
  U32 other = NONE;
  if (H_DATABASE_bFetchU32(T_NAV_ITEM_id(pOtherKey), &other, nullptr, nullptr) && other != NONE) {
    H_DATABASE_bUpdateValueU32(T_NAV_ITEM_id(pOtherKey), NONE, P_NORMAL);
    T_NAV_VIEWS_vUnregisterHot(pOtherText);
  } else {
    T_NAV_ITEM_vClick(true);
  }
}

void T_NAV_vAddWaypointTarget(U16 u16Index)
{
  s_addOne("ITWP", u16Index, s_txtRemoveTarget, &RemoveTarg_icon, MENU_REMOVE_TARGET, T_NAV_vRemoveTarget, "IGWP",
           s_txtRemoveGrid);
}
void T_NAV_vAddWaypointGrid(U32 nIndex)
{
  s_addOne("IGWP", nIndex, s_txtRemoveGrid, &RemoveGrid_icon, MENU_REMOVE_GRID, T_NAV_vRemoveGrid, "ITWP",
           s_txtRemoveTarget);
}
void T_NAV_vTargetWaypoint(U32 nIndex) { T_NAV_vAddWaypointTarget((U16)nIndex); }
void T_NAV_vTargetCursorWaypoint(void) { T_NAV_vAddWaypointTarget((U16)s_item("ICWP")); }
void T_NAV_vTargetLastWaypoint(void) { T_NAV_vAddWaypointTarget((U16)s_item("CLWC")); }
void T_NAV_vGridWaypoint(U32 nIndex) { T_NAV_vAddWaypointGrid(nIndex); }
void T_NAV_vGridCursorWaypoint(void) { T_NAV_vAddWaypointGrid(s_item("ICWP")); }
void T_NAV_vGridLastWaypoint(void) { T_NAV_vAddWaypointGrid(s_item("CLWC")); }

void T_NAV_vRemoveTargetNow(void)
{
  H_DATABASE_bUpdateValueU32(FCC("ITWP"), NONE, P_NORMAL);
  T_NAV_VIEWS_vUnregisterHot(s_txtRemoveTarget);
}
void T_NAV_vRemoveGridNow(void)
{
  H_DATABASE_bUpdateValueU32(FCC("IGWP"), NONE, P_NORMAL);
  T_NAV_VIEWS_vUnregisterHot(s_txtRemoveGrid);
}
void T_NAV_vRemoveTarget(void)
{
  T_NAV_vRemoveTargetNow();
  T_NAV_ITEM_vClick(true);
}
void T_NAV_vRemoveGrid(void)
{
  T_NAV_vRemoveGridNow();
  T_NAV_ITEM_vClick(true);
}

// ---- GoTo and Anchorix ----

// The autopilot reaches the waypoint; else the note, the log line and (bClick) the bad click.
static bool s_reaches(U32 nIndex, bool bClick)
{
  if (U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(nIndex)) return true;
  T_NAV_vSetNavUINoteWithTimeout(s_txtTooFar, nullptr, TOO_FAR_SECONDS, FALSE);
  log_me("waypoint is more than 1/4 miles from boat. Corvio Navigation Not possible");
  if (bClick) T_NAV_ITEM_vClick(false);
  return false;
}

void T_NAV_vGoToWaypoint(U32 nIndex)
{
  if (T_NAV_ITEM_bTrue("IPNE")) {
    const BOOLEAN hold = T_NAV_u8GetWaypointIcon(nIndex) == ANCHORIX_ICON ? TRUE : FALSE;
    if (s_reaches(nIndex, true)) {
      U_CORVIO_vGotoWaypoint(nIndex, hold);
      T_NAV_ITEM_vClick(true);
    }
  } else {
    T_NAV_ITEM_vClick(T_NAV_bWaypointToCurrentRoute(nIndex) == TRUE);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
void T_NAV_vGoToCursorWaypoint(void)
{
  T_NAV_vGoToWaypoint(s_item("ICWP"));
  T_NAV_ITEM_vClick(true);
}
void T_NAV_vGoToLastWaypoint(void)
{
  T_NAV_vGoToWaypoint(s_item("CLWC"));
  T_NAV_ITEM_vClick(true);
}

static bool s_anchorix(U32 nIndex, bool bCursor)
{
  if (!s_reaches(nIndex, bCursor)) return false;
  U_MENU_vClearMenus();
  if (T_NAV_ITEM_bTrue("IPNE"))
    U_CORVIO_vGotoWaypoint(nIndex, TRUE);
  else
    T_NAV_bWaypointToCurrentRoute(nIndex);
  return true;
}
void T_NAV_vAnchorixCursorWaypoint(void)
{
  if (s_anchorix(s_item("ICWP"), true)) T_NAV_ITEM_vClick(true);
}
void T_NAV_vAnchorixLastWaypoint(void) { s_anchorix(s_item("CLWC"), false); }

// ---- circles ----

void T_NAV_vHandleGoTo_ShowCircle(const POINT* pptCircleMM)
{
  H_DATABASE_vUnregisterMailbox(FCC("SPCR"), M_NAV);
  F32 radius = 6.0f;
  H_DATABASE_bFetchFloat(FCC("SPCR"), &radius, nullptr, nullptr);
  T_NAV_bInitializeCircleMode(pptCircleMM);
  T_NAV_bUpdateCircleModeRaidus(radius, TRUE, &g_NAV_CircleModePlanning, TRUE);
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_CIRCLE) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  g_NAV_bInGoToContourMenu = FALSE;
  U_MENU_vClearMenus();
  T_NAV_ITEM_vClick(true);
  U_MENU_bRegisterFloatingMenu(s_txtCircle, nullptr, T_NAV_vClearContour, FALSE, nullptr);
  U_MENU_bRegisterFloatingMenuActionExtItem(s_txtCircle, s_txtClockwise, &Pattern_Menu_Asset_Circle_Clockwise, nullptr, FALSE,
                                            FALSE, (MENU_PRIORITY)CIRCLE_PRIORITY, U_NAV_CORVIO_vFollowContour_2, FALSE,
                                            M_BASIC);
  U_MENU_bRegisterFloatingMenuActionExtItem(s_txtCircle, s_txtCounterclockwise, &Pattern_Menu_Asset_Circle_Counterclockwise,
                                            nullptr, FALSE, FALSE, (MENU_PRIORITY)CIRCLE_PRIORITY,
                                            U_NAV_CORVIO_vFollowContour_1, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItemWithIcon(s_txtCircle, s_txtRadius, &ContourOffset_icon,
                                                 &Circle_Radius_Slider_Active_Asset, (MENU_PRIORITY)RADIUS_PRIORITY,
                                                 FCC("SPCR"), g_NAV_aCircleRadiusLimits, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_ActivateFloatingMenu(s_txtCircle);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SPCR"), M_NAV, TRUE, FALSE, FALSE);
}

static void s_circleAt(const char* pLat, const char* pLon)
{
  S32 y = 0, x = 0;
  if (!H_DATABASE_bFetchS32(T_NAV_ITEM_id(pLat), &y, nullptr, nullptr) ||
      !H_DATABASE_bFetchS32(T_NAV_ITEM_id(pLon), &x, nullptr, nullptr)) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  const POINT p = {x, y};
  T_NAV_vHandleGoTo_ShowCircle(&p);
}
void T_NAV_vSelectCircleAtCursor(void) { s_circleAt("ICLT", "ICLN"); }
void T_NAV_vSelectCircleAtVessel(void) { s_circleAt("ILAT", "ILON"); }

static bool s_circleAtWaypoint(U32 nIndex, bool bCursor)
{
  if (!s_reaches(nIndex, bCursor)) return false;
  if (bCursor)
    U_MENU_vClearMenus();
  else
    T_MENU_vRemoveMenus();
  POINT p = {};
  T_NAV_vCopyWaypointPoint(nIndex, &p);
  T_NAV_vHandleGoTo_ShowCircle(&p);
  return true;
}
void T_NAV_vCircleCursorWaypoint(void)
{
  if (s_circleAtWaypoint(s_item("ICWP"), true)) T_NAV_ITEM_vClick(true);
}
void T_NAV_vCircleLastWaypoint(void) { s_circleAtWaypoint(s_item("CLWC"), false); }

void T_NAV_vRegisterGoTo_Circle(DB_TEXT_TABLE pMenuTitle)
{
  if (T_NAV_ITEM_bTrue("ICAC")) {
    static const DB_TEXT_TABLE choices[2] = {s_txtAtCursor, s_txtAtVessel};
    static const MENU_FUNCTION actions[2] = {T_NAV_vSelectCircleAtCursor, T_NAV_vSelectCircleAtVessel};
    static const BOOLEAN confirm[2] = {FALSE, FALSE};
    U_MENU_bRegisterFloatingActionListMenu(pMenuTitle, s_txtCircle, &Pattern_Menu_Asset_Circle_White, MENU_GOTO_CIRCLE,
                                           choices, actions, 2, M_BASIC, 0, confirm);
  } else {
    U_MENU_bRegisterFloatingActionMenu(pMenuTitle, s_txtCircle, &Pattern_Menu_Asset_Circle_White, MENU_GOTO_CIRCLE,
                                       T_NAV_vSelectCircleAtVessel, FALSE, M_BASIC);
  }
}

void T_NAV_vRegisterGoTo_CircleInfo(DB_TEXT_TABLE pInfoMenu)
{
  if (T_NAV_ITEM_bTrue("ICAC")) {
    static const DB_TEXT_TABLE choices[2] = {s_txtAtCursor, s_txtAtVessel};
    static const MENU_FUNCTION actions[2] = {T_NAV_vSelectCircleAtCursor, T_NAV_vSelectCircleAtVessel};
    static const BOOLEAN confirm[2] = {FALSE, FALSE};
    U_MENU_bRegisterInfoActionListMenuWithIcon(s_txtCircle, pInfoMenu, &Pattern_Menu_Asset_Circle_White, MENU_GOTO_CIRCLE,
                                               choices, actions, 2, M_BASIC, 0, confirm);
  } else {
    U_MENU_bRegisterInfoActionMenuWithIcon(s_txtCircle, pInfoMenu, &Pattern_Menu_Asset_Circle_White, MENU_GOTO_CIRCLE,
                                           T_NAV_vSelectCircleAtVessel, FALSE, M_BASIC);
  }
  U_MENU_bRegisterInfoSliderMenu(s_txtRadius, pInfoMenu, MENU_GOTO_CIRCLE_RADIUS, FCC("SPCR"), g_NAV_aCircleRadiusLimits,
                                 nullptr, nullptr, nullptr, M_BASIC);
}

void T_NAV_vSaveWaypointAtCircle(void)
{
  POINT centre = {(S32)g_NAV_CircleModeNavigating.dCircleModelMMX, (S32)g_NAV_CircleModeNavigating.dCircleModelMMY};
  U32 icon = 0;
  if (!T_NAV_ITEM_bValidU32("SWDI", &icon)) icon = 0;
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  BOOLEAN valid = TRUE;
  T_NAV_vHandleNamedMarkWithoutUpdatingPos("", (U8)icon, &centre, &valid);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
  U_CORVIO_MENUS_vUpdateMenus(FALSE);
}
