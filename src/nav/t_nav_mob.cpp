// Man overboard: the key sequence, the MOB waypoint, its navigation, cancel and stop.
#include "t_nav_mob.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "l_mutex.h"
#include "gp_navig.h"
#include "t_info_seam.h"
#include "t_menu.h"
#include "t_nav_goto.h"
#include "t_nav_items.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_route_nbr.h"
#include "t_nav_task.h"
#include "t_startup.h"
#include "t_nav_views.h"
#include "t_nav_targets.h"
#include "t_view.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Runs man-overboard navigation from the key press or from a given waypoint until it is cancelled
// or stopped. The key ends any current navigation, stores a waypoint at the boat and starts a
// route to it; T_NAV_vInitiateMOB does the same with a waypoint that already exists. The MOB
// waypoint index is the whole state: NAV_NO_MOB means that none runs. Both starts and the shared
// end change the route and this index under RES_NAV_DATA, which T_NAV_vCreateMOBWaypoint and
// T_NAV_vStartMOBNavigation leave to their caller.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtMOB, "MOB");
T27(s_txtMOBStarted, "MOB navigation started");
T27(s_txtCancelMOB, "Cancel MOB Navigation");
static const ARRAY_OF_STRING_PTRS& s_txtRemoveTarget = T_NAV_TEXT_RemoveTarget;
static const ARRAY_OF_STRING_PTRS& s_txtClearTrack = T_NAV_TEXT_ClearCurrentTrack;
static const ARRAY_OF_STRING_PTRS& s_txtSaveTrack = T_NAV_TEXT_SaveCurrentTrack;
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");

// The info layer below asks through its seam whether a MOB runs.
[[maybe_unused]] static const bool s_bSeamRegistered = (T_INFO_SEAM_vSetMOBInProgress(T_NAV_bIsMOBInProgress), true);

BOOLEAN T_NAV_bIsMOBInProgress(void) { return g_NAV_u16MOBWaypoint.load() != NAV_NO_MOB ? TRUE : FALSE; }
U16 T_NAV_u16GetMOBWaypoint(void) { return (U16)g_NAV_u16MOBWaypoint.load(); }

// Builds the name from the translated stem and a local time stamp of month, day, hour and minute.
// With the stem "MOB", 7 March 14:05 gives "MOB03071405", which fills the 11 characters before the
// end. A longer stem cuts the stamp short, and time 0 leaves the stem alone.
void T_NAV_MOB_vName(U32 u32DateTime, char acName[12])
{
  memset(acName, 0, 12);
  const char* stem = s_txtMOB[nCurrentLanguage()];
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // A wide name is held to 10 bytes, five 16-bit characters, which leaves room for its two-byte
  // end.
  U_WSTRING_vw_strncpy(acName, stem, bWide ? 10 : 11, FALSE);
  if (u32DateTime == 0) return;
  // The unit's own zone: broken down as UTC, never with the host's zone.
  S32 zone = 0;
  BOOLEAN bDst = FALSE;
  time_t local = (time_t)u32DateTime;
  // Both settings must be there, else the stamp stays in UTC. The zone counts minutes: 60 with
  // summer time adds 3600 + 3600 = 7200 seconds.
  if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone, nullptr, nullptr) &&
      H_DATABASE_bFetchBoolean(FCC("SDST"), &bDst, nullptr, nullptr))
    local += (time_t)zone * 60 + (bDst ? 3600 : 0);
  struct tm t = {};
  gmtime_r(&local, &t);
  char acStamp[16];
  if (bWide) {
    // A wide name has room for the minutes only, as two digits take 4 bytes. A stem of three
    // characters uses 6, and 6 + 4 just fits the 10; one of four characters uses 8 and gets no
    // stamp.
    snprintf(acStamp, sizeof acStamp, "%02u", (unsigned)t.tm_min % 100u);
    char acWide[6] = {};
    U_WSTRING_vAscii2Unicode(acWide, acStamp, sizeof acWide, TRUE);
    const U32 used = U_WSTRING_u32w_strlen(acName, TRUE);
    if (used + 4 <= 10) memcpy(acName + used, acWide, 4);
  } else {
    snprintf(acStamp, sizeof acStamp, "%02u%02u%02u%02u", (unsigned)(t.tm_mon + 1) % 100u, (unsigned)t.tm_mday % 100u,
             (unsigned)t.tm_hour % 100u, (unsigned)t.tm_min % 100u);
    const size_t used = strnlen(acName, 11);
    strncat(acName, acStamp, 11 - used);
  }
}

static void s_writeMOBPosition(POINT pt)
{
  POSITION pos{};
  nv_MeterToDegr(&pt, &pos);
  // MOBX takes the latitude and MOBY the longitude, the reverse of the point, where x is the
  // longitude.
  T_NAV_ITEM_vFloat("MOBX", (F32)pos.lat, D_POSITION_LAT);
  T_NAV_ITEM_vFloat("MOBY", (F32)pos.lon, D_POSITION_LON);
}

void T_NAV_vCreateMOBWaypoint(void)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_MOB;
  // The position is not checked here. The caller must know that one exists, as the key handler
  // does through T_NAV_ITEM_bLastPosition.
  w.pt = POINT{T_NAV_ITEM_s32("ILON", 0), T_NAV_ITEM_s32("ILAT", 0)};
  w.u16Depth = T_NAV_ITEM_u16DepthCm();
  w.u8Icon = MOB_ICON;
  T_NAV_MOB_vName(T_NAV_ITEM_u32DateTime(), w.sName);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  const U16 index = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  g_NAV_u16MOBWaypoint.store(index);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
  T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetRootGroup(), index > 2999 ? (U16)0xFFFF : index);
  T_NAV_vAddWaypointTarget(index);
  s_writeMOBPosition(w.pt);
  g_NAV_bUpdateHideStatus.store(true);
}

void T_NAV_vStartMOBNavigation(void)
{
  U32 state = 0;
  if (H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) && state == STATE_PLAYBACK) return;
  ROUTE& route = g_NAV_CurrentRoute;
  route.u32DateTime = T_NAV_ITEM_u32DateTime();
  const U16 mob = T_NAV_u16GetMOBWaypoint();
  const WAYPOINT* w = T_NAV_pGetWaypoint(mob);
  // The route is a single leg with the MOB waypoint at both ends, and the target is its second
  // entry.
  g_NAV_Route.nRoutePointTarget = 1;
  route.anWaypoint[0] = mob;
  route.anWaypoint[1] = mob;
  route.nCount = 2;
  // Emptied before the two points are appended, so that none of an earlier route remain in front
  // of them.
  g_NAV_Route.nRoutePointUsed = 0;
  if (w) {
    T_NAV_ROUTE_vAppendPoint(w->pt);
    T_NAV_ROUTE_vAppendPoint(w->pt);
  }
  T_NAV_ITEM_vU32("INIP", 1);
  const U32 taskState = g_NAV_eCurrentState.load();
  if (taskState == STATE_SIMULATION || taskState == STATE_POINT_OF_SALE) T_NAV_ITEM_vBoolean("CDPL", FALSE);
  T_NAV_ITEM_vU32("IOWP", mob, D_WAYPOINT);
  if (w) g_NAV_ptOWT = w->pt;
  g_NAV_u32TimeOWT.store(route.u32DateTime);
  g_NAV_u32NavStartTime.store(route.u32DateTime);
  g_NAV_fDistTraveled = -1.0f;
  T_NAV_ITEM_vU32("IDWP", mob, D_WAYPOINT);
  T_NAV_ITEM_vFloat("TRLX", 0.0f, D_HEADING);
  if (!g_NAV_bTrackEnable.load()) {
    T_NAV_VIEWS_vUnregisterHot(s_txtClearTrack);
    T_NAV_VIEWS_vUnregisterHot(s_txtSaveTrack);
  }
  U_MENU_bRegisterHotActionMenu(s_txtCancelMOB, nullptr, MENU_CANCEL_NAV, T_NAV_vCancelMOB, TRUE, M_BASIC, USED_BY_ALL,
                                SPLIT_FULL_WINDOW);
}

static void s_endForMOB(void)
{
  // Cleared before the navigation ends, so that a completion left over from the earlier navigation
  // does not run when the MOB takes over.
  g_NAV_pEndNavigationComplete = nullptr;
  T_NAV_vEndNavigationNow();
  T_NAV_ROUTE_vRestartAutoZoom();
}

static void s_showChart(void)
{
  T_VIEW_vSetBackgroundLayer(g_NAV_bInIceMode.load() ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY);
}

void T_NAV_vManOverboardKey(void)
{
  // A further press during a MOB changes nothing, so the first position is kept.
  if (T_NAV_bIsMOBInProgress()) return;
  POINT last = {};
  if (!T_NAV_ITEM_bLastPosition(&last)) {
    // No position at all: a MOB waypoint would stand nowhere.
    T_NAV_vSetNavUIError(s_txtNoFix);
    T_NAV_ITEM_vClick(false);
    return;
  }
  // Read before the navigation is ended, so that the decision to stop the autopilot's GoTo rests
  // on the state at the key press.
  const BOOLEAN bAutopilot = T_NAV_ITEM_bTrue("IPNE");
  T_NAV_EDIT_vResetState();  // takes RES_NAV_EDIT, which goes before RES_NAV_DATA
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_endForMOB();
  if (bAutopilot) U_CORVIO_vStopGoto();
  T_NAV_vCreateMOBWaypoint();
  if (!T_NAV_bIsMOBInProgress()) {
    // The store is full: no MOB state and no navigation toward a waypoint that does not exist.
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_vStartMOBNavigation();
  L_MUTEX_Unlock(RES_NAV_DATA);
  // The press that became this MOB opened the GoTo menu: it goes, as no GoTo is offered during a
  // MOB (its GoTo Position would add a point to the way back to the MOB waypoint).
  if (T_NAV_GOTO_bMenuOpen()) T_MENU_vRemoveMenus();
  if (T_NAV_GROUP_vWindowExist() == 1)
    T_NAV_GROUP_vRefreshDirectory();
  else
    s_showChart();
  T_NAV_vSetNavUINote(s_txtMOBStarted, nullptr, TRUE);
}

void T_NAV_vInitiateMOB(U16 u16MOBIndex)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_endForMOB();
  // Must be set before T_NAV_vStartMOBNavigation, which takes its target from this state.
  g_NAV_u16MOBWaypoint.store(u16MOBIndex);
  T_NAV_vAddWaypointTarget(u16MOBIndex);
  const WAYPOINT* w = T_NAV_pGetWaypoint(u16MOBIndex);
  if (w) {
    s_writeMOBPosition(w->pt);
    T_NAV_vStartMOBNavigation();
    // The start has just set the times to now; an older waypoint moves them back to its own time.
    // With a waypoint from 1000 and a start at 1600, both times become 1000.
    if (w->u32DateTime < g_NAV_u32TimeOWT.load()) {
      g_NAV_u32TimeOWT.store(w->u32DateTime);
      g_NAV_u32NavStartTime.store(w->u32DateTime);
      g_NAV_fDistTraveled = -1.0f;
    }
  } else {
    T_NAV_vStartMOBNavigation();
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  s_showChart();
  T_NAV_vSetNavUINote(s_txtMOBStarted, nullptr, TRUE);
}

// The end shared by cancel and stop: navigation, target rings and the MOB state.
static void s_endMOB(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_endForMOB();
  H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_WAYPOINT, P_NORMAL);
  T_NAV_VIEWS_vUnregisterHot(s_txtRemoveTarget);
  // Cleared after the navigation has ended, so T_NAV_bIsMOBInProgress answers TRUE until then.
  g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vCancelMOB(void)
{
  // This and 'INIP' are read before 'INIP' is set to 0, because the removal of the cancel entry
  // below depends on their earlier values.
  const BOOLEAN bAutopilot = T_NAV_ITEM_bTrue("IPNE");
  const U32 nip = T_NAV_ITEM_u32("INIP", 0);
  T_NAV_ITEM_vU32("INIP", 0);
  if (T_NAV_ITEM_bSimulating()) T_NAV_PROGRESS_vLiveMapStartHere();
  if (nip || bAutopilot) U_MENU_bUnregisterHotMenuItem(s_txtCancelMOB, USED_BY_ALL, SPLIT_FULL_WINDOW);
  s_endMOB();
  T_NAV_ITEM_vClick(true);
}

// Ends the MOB without the click, and does not itself reset 'INIP' or remove the cancel entry as
// T_NAV_vCancelMOB does.
void T_NAV_vStopMOB(void) { s_endMOB(); }
