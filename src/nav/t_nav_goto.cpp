// The GoTo key and the GoTo actions (see the header).
#include "t_nav_goto.h"

#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "l_mutex.h"
#include "l_sema.h"
#include "gp_navig.h"
#include "t_chart_geometry.h"
#include "t_info.h"
#include "t_info_seam.h"
#include "t_nav_calls.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_cursor.h"
#include "t_nav_lakemap.h"
#include "t_nav_radar_seam.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_ftc_engine.h"
#include "t_nav_gps_detect.h"
#include "t_nav_items.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_mob.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_settings.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_targets.h"
#include "t_nav_task.h"
#include "t_nav_twr_near.h"
#include "t_nav_views.h"
#include "u_corvio_menus.h"
#include "u_chart_generic.h"
#include "u_chart_generic_lakelist.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "u_menu.h"

static const U32 NONE = 0xFFFF;
enum { TEMPLATE_SIZE = 20, MAP_SOURCE_BASE_MAP = 4 };

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtGoTo = GoTo_;
static const ARRAY_OF_STRING_PTRS& s_txtGoToMenu = T_NAV_TEXT_GoToMenu;
static const ARRAY_OF_STRING_PTRS& s_txtGoToPosition = T_NAV_TEXT_GoToPosition;
T27(s_txtForward, "Forward from Point");
T27(s_txtReverse, "Reverse from Point");
T27(s_txtTravelForward, "Travel Forward");
T27(s_txtTravelReverse, "Travel Reverse");
static const ARRAY_OF_STRING_PTRS& s_txtNavData = T_NAV_TEXT_NavData;
T27(s_txtNone, "None");
T27(s_txtRoute0, "Route");
T27(s_txtRoute1, "Route");
T27(s_txtRoute2, "Route");
T27(s_txtRoute3, "Route");
T27(s_txtRoute4, "Route");
static const ARRAY_OF_STRING_PTRS& s_txtCancelNavigation = T_NAV_TEXT_CancelNavigation;
T27(s_txtResetXTE, "Reset XTE");
static const ARRAY_OF_STRING_PTRS& s_txtSkipNext = T_NAV_TEXT_SkipNextWaypoint;
static const ARRAY_OF_STRING_PTRS& s_txtFollowContour = T_NAV_TEXT_FollowTheContour;
static const ARRAY_OF_STRING_PTRS& s_txtFollowHardness = T_NAV_TEXT_FollowHardness;
static const ARRAY_OF_STRING_PTRS& s_txtFollowVegetation = T_NAV_TEXT_FollowVegetation;
static const ARRAY_OF_STRING_PTRS& s_txtNavigateTrailix = T_NAV_TEXT_NavigateTrailix;
static const ARRAY_OF_STRING_PTRS& s_txtNavToStart = T_NAV_TEXT_NavigateToStart;
static const ARRAY_OF_STRING_PTRS& s_txtNavToEnd = T_NAV_TEXT_NavigateToEnd;
T27(s_txtMOBInProgress, "MOB navigation is in progress");
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtTrailixOff, "Corvio Navigation is off. Trailixs cannot be followed.");
T27(s_txtTooFar, "Selected location is too far for Corvio navigation");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");
T27(s_txtNoWaypoints, "No Saved Waypoints Available");

// The travelled route's entry offers only the point choices: a list of its own text per slot.
T27(s_txtTravelledRoute0, "Route");
T27(s_txtTravelledRoute1, "Route");
T27(s_txtTravelledRoute2, "Route");
T27(s_txtTravelledRoute3, "Route");
T27(s_txtTravelledRoute4, "Route");

static const DB_TEXT_TABLE s_aRouteTexts[5] = {s_txtRoute0, s_txtRoute1, s_txtRoute2, s_txtRoute3, s_txtRoute4};
static const DB_TEXT_TABLE s_aTravelledRouteTexts[5] = {s_txtTravelledRoute0, s_txtTravelledRoute1, s_txtTravelledRoute2,
                                                        s_txtTravelledRoute3, s_txtTravelledRoute4};

static BOOLEAN s_bGoToMenu;
static BOOLEAN s_bSonarCursorView;
static BOOLEAN s_bOnMarkedWaypoint;
static S32 s_aRoutesUnderCursor[5] = {-1, -1, -1, -1, -1};
// The route menu of the last press; the menu task reads it while the menu is open.
static DB_TEXT_TABLE s_aMenuEntries[TEMPLATE_SIZE];
static char s_acRouteName[21];

BOOLEAN T_NAV_GOTO_bMenuOpen(void) { return s_bGoToMenu; }
void T_NAV_GOTO_vSetOnMarkedWaypoint(BOOLEAN bOn) { s_bOnMarkedWaypoint = bOn; }
DB_TEXT_TABLE T_NAV_GOTO_pRouteText(U32 u32Slot) { return s_aRouteTexts[u32Slot < 5 ? u32Slot : 0]; }
DB_TEXT_TABLE T_NAV_GOTO_pTravelledRouteText(U32 u32Slot) { return s_aTravelledRouteTexts[u32Slot < 5 ? u32Slot : 0]; }
void T_NAV_vClearGoToMenu(void) { s_bGoToMenu = FALSE; }

static bool s_fetchS32(const char* key, S32* p) { return H_DATABASE_bFetchS32(T_NAV_ITEM_id(key), p, nullptr, nullptr) == TRUE; }
static bool s_cursorPosition(POINT* p) { return s_fetchS32("ICLT", &p->y) && s_fetchS32("ICLN", &p->x); }
static bool s_navigating(void)
{
  U32 nip = 0;
  return T_NAV_ITEM_bValidU32("INIP", &nip) && nip != 0;
}
static U32 s_routePoints(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 n = g_NAV_CurrentRoute.nCount;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return n;
}

// ---- the common menu ----

typedef void (*ADD_ENTRY_FN)(DB_TEXT_TABLE pText, MENU_PRIORITY priority, MENU_FUNCTION pfn, BOOLEAN bConfirm);

// "Cancel Navigation", "Reset XTE" and "Skip Next Waypoint" as navigation in progress allows.
static void s_navigationEntries(ADD_ENTRY_FN add)
{
  if (!s_navigating()) return;
  if (!T_NAV_ITEM_bTrue("IPNE")) add(s_txtCancelNavigation, MENU_GOTO_CANCEL_NAV, T_NAV_vCancelNavigation, TRUE);
  const U32 points = s_routePoints();
  if (points == 0) return;
  add(s_txtResetXTE, MENU_GOTO_RESET_XTE, T_NAV_vResetXTE, FALSE);
  if (points > 2 && !T_CORVIO_bIsAnchorixActive())
    add(s_txtSkipNext, MENU_GOTO_SKIP_NEXT_WPT, T_NAV_vSkipNextWaypoint, TRUE);
}

static DB_TEXT_TABLE s_pFloating;
static void s_addFloating(DB_TEXT_TABLE pText, MENU_PRIORITY priority, MENU_FUNCTION pfn, BOOLEAN bConfirm)
{
  U_MENU_bRegisterFloatingActionMenu(s_pFloating, pText, nullptr, priority, pfn, bConfirm, M_BASIC);
}

void T_NAV_vHandleGoTo_Common(BOOLEAN bFTC, BOOLEAN bActiveCursor)
{
  const bool following = T_NAV_ITEM_u32("IPMD", 0) == 9;
  U_MENU_bRegisterFloatingMenu(s_txtGoTo, bActiveCursor ? T_NAV_vHandleGoTo_GoToCursorPosition : nullptr,
                               following ? nullptr : T_NAV_vClearContour, FALSE, nullptr);
  s_pFloating = s_txtGoTo;
  if (bFTC) {
    const S32 line = g_NAV_CurrentContourLineType;
    s_addFloating(line == 3 ? s_txtFollowHardness : line == 4 ? s_txtFollowVegetation : s_txtFollowContour,
                  MENU_GOTO_FOLLOW_CONTOUR, T_NAV_vHandleGoTo_ShowFollowContour, FALSE);
    g_NAV_bInGoToContourMenu = TRUE;
  }
  U_CORVIO_MENUS_vGoToMenu(s_txtGoTo, FALSE);
  s_addFloating(s_txtNavData, MENU_GOTO_NAV, T_NAV_vHandleGoTo_NavData, FALSE);
  if (bActiveCursor) s_addFloating(s_txtGoToPosition, MENU_GOTO_POS, T_NAV_vHandleGoTo_GoToCursorPosition, FALSE);
  s_navigationEntries(s_addFloating);
  U_MENU_ActivateFloatingMenu(s_txtGoTo);
  s_bGoToMenu = TRUE;
}

static bool s_trailixExists(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  bool any = false;
  for (U32 i = 0; i < NAV_MAX_TRAILIX && !any; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    any = t && t->tHeader.nCount != 0;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return any;
}


void T_NAV_vHandleGoTo_NavData(void)
{
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINote(s_txtMOBInProgress, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (!T_NAV_bWaypointsExist() && !(U_NAV_CORVIO_bIsCorvioConnectedBefore() && s_trailixExists())) {
    T_NAV_vSetNavUIError(s_txtNoWaypoints);
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_EDIT_bSelectTWRPointSetup(T_NAV_vGoToPoint, nullptr, Select_Point_to_GoTo, TRUE, TRUE, TRUE);
  T_NAV_ITEM_vClick(true);
}

// ---- the Trailix menu ----


static void s_trailixMenu(U16 trailix, bool bCursor)
{
  T_NAV_ITEM_vClick(true);
  T_NAV_vUpdateCursorTrailix(trailix);
  const TRAILIX* t = T_NAV_pGetTrailix(trailix);
  char name[NAV_NAME_SIZE + 1] = {};
  if (t) memcpy(name, t->tHeader.sName, NAV_NAME_SIZE);
  U_MENU_bRegisterFloatingMenu(s_txtNavigateTrailix, T_NAV_vHandleGoTo_GoToCursorPosition, nullptr, TRUE, name);
  s_pFloating = s_txtNavigateTrailix;
  if (bCursor) s_addFloating(s_txtGoToPosition, MENU_GOTO_POS, T_NAV_vHandleGoTo_GoToCursorPosition, FALSE);
  s_addFloating(s_txtNavToStart, MENU_TRAVEL_FORWARD, T_NAV_vGoToCursorTrailix_NavToStart, FALSE);
  s_addFloating(s_txtNavToEnd, MENU_TRAVEL_REVERSE, T_NAV_vGoToCursorTrailix_NavToEnd, FALSE);
  s_navigationEntries(s_addFloating);
  U_CORVIO_MENUS_vGoToMenu(s_txtNavigateTrailix, FALSE);
  s_addFloating(s_txtNavData, MENU_GOTO_NAV, T_NAV_vHandleGoTo_NavData, FALSE);
  U_MENU_ActivateFloatingMenu(s_txtNavigateTrailix);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- the route menus ----

static U8 s_nEntries;
static void s_addEntry(DB_TEXT_TABLE pText, MENU_PRIORITY, MENU_FUNCTION, BOOLEAN)
{
  if (s_nEntries < TEMPLATE_SIZE) s_aMenuEntries[s_nEntries++] = pText;
}

static void s_startEntries(std::initializer_list<DB_TEXT_TABLE> texts)
{
  for (DB_TEXT_TABLE& e : s_aMenuEntries) e = s_txtNone;
  s_nEntries = 0;
  for (DB_TEXT_TABLE t : texts) s_addEntry(t, MENU_GOTO_NAV, nullptr, FALSE);
}

static void s_autopilotEntries(void)
{
  U8 n = s_nEntries;
  U_CORVIO_MENUS_vActivateGoToRouteMenu(s_aMenuEntries, &n);
  s_nEntries = n < TEMPLATE_SIZE ? n : (U8)TEMPLATE_SIZE;
}

static void s_routeMenu(U32 nRoutes)
{
  const S32 travelled = T_NAV_ITEM_s32("CCRT", -1);
  if (T_NAV_ITEM_bTrue("IP30")) T_NAV_vRegisterGoTo_CircleInfo(s_txtGoToMenu);
  U_CORVIO_MENUS_vGoToRouteAnchorix();
  const char* name = nullptr;
  if (nRoutes == 1) {
    if (s_aRoutesUnderCursor[0] == travelled)
      s_startEntries({s_txtGoToPosition, s_txtForward, s_txtReverse, s_txtNavData});
    else
      s_startEntries({s_txtGoToPosition, s_txtForward, s_txtReverse, s_txtTravelForward, s_txtTravelReverse, s_txtNavData});
    s_autopilotEntries();
    const ROUTE* r = T_NAV_pGetRoute((U32)s_aRoutesUnderCursor[0]);
    memset(s_acRouteName, 0, sizeof s_acRouteName);
    if (r) memcpy(s_acRouteName, r->sName, sizeof r->sName);
    name = s_acRouteName;
    s_navigationEntries(s_addEntry);
  } else {
    s_startEntries({s_txtGoToPosition});
    for (U32 i = 0; i < nRoutes; i++)
      s_addEntry(s_aRoutesUnderCursor[i] == travelled ? s_aTravelledRouteTexts[i] : s_aRouteTexts[i], MENU_GOTO_NAV, nullptr,
                 FALSE);
    s_addEntry(s_txtNavData, MENU_GOTO_NAV, nullptr, FALSE);
    s_navigationEntries(s_addEntry);
    s_autopilotEntries();
  }
  U_MENU_ActivateInfoMenu(s_txtGoToMenu, s_aMenuEntries, s_nEntries, name ? TRUE : FALSE, name);
  T_NAV_ITEM_vClick(true);
}

// ---- the contour search ----

enum { MAP_SOURCE_LAKE_MAP = 1, LAKE_TRACK_POINTS = 60, CARD_SATELLITE = 1, BOTTOM_HARDNESS = 1, BOTTOM_VEGETATION = 2 };
static const double LAKE_TRACK_SPACING = 8.0, ENGINE_SEARCH_PIXELS = 5.0;

// Contour lines are on where a slot holds a chart card (neither empty, the outside vendor's nor a
// satellite picture card): those of the base chart, or of an overlay layer in either pane.
static bool s_contourLinesOn(void)
{
  if (T_NAV_ITEM_s32("CSL0", -1) <= CARD_SATELLITE && T_NAV_ITEM_s32("CSL1", -1) <= CARD_SATELLITE) return false;
  return T_NAV_ITEM_bTrue("SCCL") || (T_NAV_ITEM_s32("CLMO", -1) >= 0 && T_NAV_ITEM_bTrue("SCOL")) ||
         (T_NAV_ITEM_s32("CLRO", -1) >= 0 && T_NAV_ITEM_bTrue("SCRL"));
}

// The live map traces a contour where its data or its bottom layer is shown: 1 depth, 2 the bottom
// boundary alone, 3 or 4 the boundary over depth data with or without shading; 0 nothing shown.
static S32 s_liveTraceMode(U32* pu32BottomType)
{
  const NAV_SETTINGS* st = T_NAV_pSettings();
  *pu32BottomType = T_NAV_ITEM_u32("SABT", BOTTOM_HARDNESS) == BOTTOM_VEGETATION ? BOTTOM_VEGETATION : BOTTOM_HARDNESS;
  const bool data = T_NAV_bShowDPLData() && st->u32DPLTransparency != 0;
  const U32 opacity = *pu32BottomType == BOTTOM_VEGETATION ? st->u32BTVegTransparency : st->u32BTBHTransparency;
  const bool bottom = st->bBottomLayer && opacity != 0;
  if (!bottom) return data ? 1 : 0;
  return data ? (st->bDPLDepthShading ? 3 : 4) : 2;
}

static void s_liveContour(double lat, double lon, S32 mode, U32 bottomType)
{
  const NAV_SETTINGS* st = T_NAV_pSettings();
  const double minimum = bottomType == BOTTOM_VEGETATION ? st->u32BTVegMinRange : st->u32BTBHMinRange;
  const S32 found = U_LIVEMAPPER_s32GetFTCContour(lat, lon, T_NAV_fDPLContourIntervalValue(st->u32DPLContourIntervalIndex),
                                                  mode, (S32)minimum);
  if (found == 1) g_NAV_CurrentContourLineType = 2;
  if (found == 2) g_NAV_CurrentContourLineType = bottomType == BOTTOM_VEGETATION ? 4 : 3;
  if (found != 0) g_NAV_tFTCData.s32FtcType = FTC_TYPE_LIVE_MAP;
}

// The lake map's contour along one of its two follow paths; the object kept for the follow menu.
static void s_lakeContour(double lat, double lon)
{
  char paths[2 * sizeof g_NAV_sDepthoraCorvioPath] = {};
  const int n = T_CHART_nGetFTCPaths(paths);
  for (int i = 0; i < n && i < 2 && !g_NAV_pContourAddr; i++) {
    char* path = paths + i * sizeof g_NAV_sDepthoraCorvioPath;
    T_CHART_vSetCorvioPath(path);
    T_NAV_CORVIO_vForgetSelections();
    FTC_CONTOUR* found = U_CHART_GENERIC_vTVMPilotInit(lat, lon, LAKE_TRACK_POINTS, LAKE_TRACK_SPACING,
                                                       g_NAV_achPickText, &g_NAV_nPickDepthActual,
                                                       g_NAV_anAzimuthFromStart, g_NAV_anDeeperFlag, g_NAV_anUserPicked);
    if (!found) continue;
    g_NAV_pContourAddr = found;
    g_NAV_tFTCData.s32FtcType = FTC_TYPE_LAKE_MAP;
    g_NAV_CurrentContourLineType = 1;
    memcpy(g_NAV_sDepthoraCorvioPath, path, sizeof g_NAV_sDepthoraCorvioPath);
  }
}

static void s_engineContour(double lat, double lon)
{
  if (T_NAV_pFtcEngine()->bInitFtc(lat, lon, ENGINE_SEARCH_PIXELS) != TRUE) return;
  // The in-house chart's contour: the first direction deeper, the second shallower.
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_ENGINE;
  g_NAV_CurrentFTCType = FTC_TYPE_ENGINE;
  g_NAV_anDeeperFlag[0] = 1;
  g_NAV_anDeeperFlag[1] = -1;
}

static bool s_contourOffered(void)
{
  const S32 state = g_NAV_tFTCData.s32FtcType;
  return (g_NAV_pContourAddr || state == FTC_TYPE_LIVE_MAP || state == FTC_TYPE_ENGINE) && !g_NAV_bFTCNavOn;
}

// Searches the sources shown at the cursor (moved by the map offset); the caller holds
// RES_TVM_QZIMAGE. FALSE: no contour to offer.
static bool s_contourAtCursor(POINT cursor)
{
  // the chart source drawn (lake-map chart 1, in-house base map 4), not the map source setting
  const U32 source = (U32)U_CHART_GENERIC_eGetChartSourceMode();
  if (s_bSonarCursorView || !T_NAV_ITEM_bTrue("IPNE") || !(s_contourLinesOn() || source == MAP_SOURCE_BASE_MAP)) return false;
  const S32 state = g_NAV_tFTCData.s32FtcType;
  if (g_NAV_bFTCNavOn && (g_NAV_pContourAddr || state == FTC_TYPE_LIVE_MAP || state == FTC_TYPE_ENGINE)) return false;
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_NONE;
  if (g_NAV_pContourAddr) T_NAV_LAKEMAP_vClear(g_NAV_pContourAddr);
  g_NAV_pContourAddr = nullptr;
  T_NAV_ITEM_vClick(true);
  S32 north = 0, east = 0;
  if (!s_fetchS32("SCON", &east) || !s_fetchS32("SCOT", &north)) north = east = 0;
  const POINT at{cursor.x + east, cursor.y + north};
  POSITION pos{};
  nv_MeterToDegr(&at, &pos);
  const double lat = pos.lat, lon = pos.lon;
  U32 bottomType = BOTTOM_HARDNESS;
  const S32 mode = s_liveTraceMode(&bottomType);
  if (mode != 0)
    s_liveContour(lat, lon, mode, bottomType);
  else if (source == MAP_SOURCE_LAKE_MAP)
    s_lakeContour(lat, lon);
  else if (source == MAP_SOURCE_BASE_MAP)
    s_engineContour(lat, lon);
  return s_contourOffered();
}

static void s_contourMenu(POINT cursor)
{
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  const bool found = s_contourAtCursor(cursor);
  T_NAV_vHandleGoTo_Common(found ? TRUE : FALSE, TRUE);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- the key ----

static bool s_refused(void)
{
  if (T_NAV_bIsMOBInProgress()) {
    T_NAV_vSetNavUINote(s_txtMOBInProgress, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return true;
  }
  POINT boat = {};
  if (T_NAV_ITEM_bBoatPosition(&boat)) return false;
  T_NAV_vSetNavUIError(s_txtNoFix);
  T_NAV_ITEM_vClick(false);
  return true;
}

static void s_underCursor(POINT cursor)
{
  const bool trailixFollowing = T_NAV_ITEM_bTrue("IPUF");
  const U16 trailix = trailixFollowing ? T_NAV_nNearByCursorTrailix() : (U16)NONE;
  const U32 waypoint = T_NAV_ITEM_u32("ICWP", NONE);
  if (!T_NAV_ITEM_bTrue("IPNE") && trailixFollowing && trailix != NONE) {
    T_NAV_vSetNavUINote(s_txtTrailixOff, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (waypoint == NONE) {
    if (trailix != NONE)
      s_trailixMenu(trailix, true);
    else
      s_contourMenu(cursor);
    return;
  }
  T_NAV_vGetRoutesUsingWaypoint(waypoint, s_aRoutesUnderCursor);
  U32 n = 0;
  while (n < 5 && s_aRoutesUnderCursor[n] >= 0) n++;
  if (n == 0)
    T_NAV_vHandleGoTo_Common(FALSE, TRUE);
  else
    s_routeMenu(n);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_NAV_vHandleGoTo(void)
{
  if (s_refused()) return;
  const LAYER_ID view = (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW);
  SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW);
  const LAYER_ID eView = split == 5 ? CORVIO_REMOTE_VIEW_PRIORITY : view;
  s_bSonarCursorView = T_NAV_tSonarCalls().pfnIsMyCursorView(eView, split);
  if (!T_NAV_bIsMyChartCursorView(eView, split) && !s_bSonarCursorView && !T_NAV_tRadarCalls().pfnIsMyRadarView(eView, split)) {
    T_NAV_vHandleGoTo_Common(FALSE, FALSE);
    return;
  }
  if (!T_NAV_ITEM_bTrue("ICAC")) {
    T_NAV_vHandleGoTo_Common(FALSE, FALSE);
    return;
  }
  POINT cursor = {};
  if (!s_cursorPosition(&cursor)) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (T_INFO_bIsMssView()) {
    T_NAV_vHandleGoTo_Common(FALSE, TRUE);
    return;
  }
  // A side-imaging cursor resting on the waypoint just marked offers that waypoint as on a chart;
  // under any other sonar cursor there is no waypoint, Trailix or contour to offer.
  if (s_bSonarCursorView && s_bOnMarkedWaypoint && T_INFO_SEAM_bInSideImageView()) s_bSonarCursorView = FALSE;
  if (s_bSonarCursorView) {
    T_NAV_vHandleGoTo_Common(FALSE, TRUE);
    return;
  }
  s_underCursor(cursor);
}

// ---- the GoTo actions ----

void T_NAV_vHandleGoTo_GoToCursorPosition(void)
{
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  T_NAV_CORVIO_vLeaveContourMenu();
  U_MENU_vClearMenus();
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  T_NAV_vHandleGoTo_Waypoint(T_NAV_ITEM_u32("ICWP", NONE));
}

// A temporary waypoint at the cursor; NONE (after the error and the bad click) when it cannot be.
static U32 s_temporaryAtCursor(void)
{
  POINT cursor = {};
  if (!s_cursorPosition(&cursor)) {
    T_NAV_ITEM_vClick(false);
    return NONE;
  }
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_TEMPORARY;
  w.pt = cursor;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (index == NONE) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    T_NAV_ITEM_vClick(false);
    return NONE;
  }
  if (!s_bSonarCursorView) T_NAV_vUpdateCursorWaypoint(index);
  return index;
}

void T_NAV_vHandleGoTo_Waypoint(U32 u32Waypoint)
{
  if (u32Waypoint == NONE) u32Waypoint = s_temporaryAtCursor();
  if (u32Waypoint == NONE) return;
  if (!T_NAV_ITEM_bTrue("IPNE")) {
    T_NAV_ITEM_vClick(T_NAV_bWaypointToCurrentRoute(u32Waypoint) == TRUE);
    return;
  }
  if (!U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(u32Waypoint)) {
    T_NAV_vSetNavUINote(s_txtTooFar, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  U_CORVIO_vGotoWaypoint(u32Waypoint, T_NAV_u8GetWaypointIcon(u32Waypoint) == CORVIO_ANCHORIX_ICON ? TRUE : FALSE);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vGoToWaypointInMenu(void)
{
  const U32 waypoint = T_NAV_ITEM_u32("ICWP", NONE);
  if (waypoint == NONE) return;
  U_MENU_vClearMenus();
  T_NAV_vHandleGoTo_Waypoint(waypoint);
}

// ---- a point picked from the navigation data ----

static bool s_autopilotReaches(bool bClose)
{
  if (bClose) return true;
  T_NAV_vSetNavUINote(s_txtTooFar, nullptr, FALSE);
  T_NAV_ITEM_vClick(false);
  return false;
}

static void s_autopilotToWaypoint(U32 u32Waypoint)
{
  U_CORVIO_vGotoWaypoint(u32Waypoint, T_NAV_u8GetWaypointIcon(u32Waypoint) == CORVIO_ANCHORIX_ICON ? TRUE : FALSE);
  T_NAV_ITEM_vClick(true);
}

static void s_autopilotToPoint(const ST_POINT_TYPE_INDEX* p)
{
  switch (p->nType) {
    case TWR_POINT_TYPE_WPT:
      if (s_autopilotReaches(U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(p->nIndex) == TRUE)) s_autopilotToWaypoint(p->nIndex);
      break;
    case TWR_POINT_TYPE_TRAILIX:
      T_NAV_vSetTrailixClosest(p->nIndex);
      if (!s_autopilotReaches(U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(p->nIndex) == TRUE)) break;
      U_CORVIO_vFollowTrailix(p->nIndex, p->nTrailixStartEnd == 1 ? TRUE : FALSE);
      T_NAV_ITEM_vClick(true);
      break;
    case TWR_POINT_TYPE_ROUTE:
      U_CORVIO_vFollowRoute(p->nIndex, p->nRouteStartEnd == 2 ? FALSE : TRUE);
      T_NAV_ITEM_vClick(true);
      break;
    default: T_NAV_ITEM_vClick(false); break;
  }
}

void T_NAV_vGoToPoint(const ST_POINT_TYPE_INDEX* pPoint)
{
  if (!pPoint) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  if (T_NAV_ITEM_bTrue("IPNE"))
    s_autopilotToPoint(pPoint);
  else if (pPoint->nType == TWR_POINT_TYPE_WPT)
    T_NAV_ITEM_vClick(T_NAV_bWaypointToCurrentRoute(pPoint->nIndex) == TRUE);
  else if (pPoint->nType == TWR_POINT_TYPE_ROUTE)
    T_NAV_vTravelSavedRoute(pPoint->nIndex, 0, pPoint->nRouteStartEnd == 2 ? FALSE : TRUE);
  else
    T_NAV_ITEM_vClick(false);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_NAV_vGoToSelectedAction(U32 u32Action, const ST_POINT_TYPE_INDEX* pPoint)
{
  if (!pPoint) return;
  if (u32Action == 0) {
    T_NAV_vGoToPoint(pPoint);
  } else if (u32Action == 1) {
    s_autopilotToWaypoint(pPoint->nIndex);
  } else if (u32Action == 2) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* w = T_NAV_pGetWaypoint(pPoint->nIndex);
    const POINT centre = w ? w->pt : POINT{};
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (w) T_NAV_vHandleGoTo_ShowCircle(&centre);
  }
}

void T_NAV_GOTO_vResetForTest(void)
{
  s_bGoToMenu = FALSE;
  s_bSonarCursorView = FALSE;
  s_bOnMarkedWaypoint = FALSE;
  for (S32& r : s_aRoutesUnderCursor) r = -1;
}
