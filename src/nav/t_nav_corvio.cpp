// The autopilot's commands to the navigation task (see the header).
#include "t_nav_corvio.h"

#include <math.h>
#include <string.h>

#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_chart.h"
#include "t_chart_geometry.h"
#include "t_nav_alarm.h"
#include "t_nav_calls.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_cursor.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_items.h"
#include "t_nav_lakemap.h"
#include "t_nav_lines.h"
#include "t_nav_task.h"
#include "t_nav_twr_list.h"
#include "u_convert.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Carries out autopilot commands on the navigation task's shared state.
// T_NAV_CORVIO_vExecuteCorvioCmd takes the payload out of the message and passes it to one of
// three families: contour following, Trailixs, or the heading menu; each path ends by freeing the
// payload or keeping its track. The followed or recorded track lives in g_NAV_tNavTrlxData under
// RES_NAV_DATA, the contour data is worked on under RES_TVM_QZIMAGE, and where both are needed
// RES_TVM_QZIMAGE is taken first. Changed database items come back through
// T_NAV_CORVIO_bHandleNewData.
enum { RECORDING_COLOR = 17, FTC_COLOR = 19, NONE = 0xFFFF };

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtNavigateTrailix = T_NAV_TEXT_NavigateTrailix;
T27(s_txtAdjustDirection, "Adjust Direction");
T27(s_txtSetNewHeading, "Set New Heading");
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");

// Raised when the heading menu opens, lowered when the heading is set or the menu is left.
static BOOLEAN s_bDisplayAPNewHeadingLine;

BOOLEAN T_NAV_CORVIO_bDisplayNewHeadingLine(void) { return s_bDisplayAPNewHeadingLine; }
// Hands out the live pointer, not a copy; it is freed by the next T_NAV_CORVIO_vClearNavTrailix.
TRAILIX* T_NAV_CORVIO_vGetRecordedTrlx(void) { return g_NAV_tNavTrlxData.pTrailix; }

// ---- the followed Trailix ----

static void s_deleteStartWaypoint(void)
{
  NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  if (f.u16wpt != NONE) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(f.u16wpt);
    // Only a temporary waypoint is deleted. The start may also be a waypoint that
    // T_NAV_CORVIO_u16GetOrCreateWaypointIdAtPos found already there, and one with another status
    // must survive. The low six bits of the status hold this kind.
    if (w && (w->u8Status & 0x3F) == NAV_STATUS_TEMPORARY) T_NAV_bDeleteWaypoint(f.u16wpt, FALSE);
  }
  f.bValidBoatPos = FALSE;
  f.u16wpt = NONE;
}

void T_NAV_CORVIO_vClearNavTrailix(void)
{
  // Several callers here already hold RES_NAV_DATA, so this relies on the lock being nestable.
  L_MUTEX_LockWait(RES_NAV_DATA);
  H_MEMORY_vFree(g_NAV_tNavTrlxData.pTrailix);
  g_NAV_tNavTrlxData.pTrailix = nullptr;
  s_deleteStartWaypoint();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// A handed-over record holds at most 352 points; a larger count is cut.
static void s_boundCount(TRAILIX* t)
{
  // Must run before anything walks the points, as the count comes from the payload.
  if (t->tHeader.nCount > NAV_TRAILIX_POINTS) t->tHeader.nCount = NAV_TRAILIX_POINTS;
}

static void s_cornersIfMissing(TRAILIX* t)
{
  // A zero in either tested coordinate is taken as corners not filled in, and they are worked out
  // from the points.
  if (t->tHeader.ptLowerLeft.x == 0 || t->tHeader.ptUpperRight.y == 0) T_NAV_CORVIO_vCalculateLLURPoints(t);
}

U16 T_NAV_CORVIO_u16GetOrCreateWaypointIdAtPos(const POINT* ptPosMM)
{
  const U16 found = T_NAV_nFindWaypointAtPosition(*ptPosMM, FALSE);
  // Reusing a waypoint at the same spot avoids filling the list with duplicates on repeated
  // starts. NONE means not found here, and callers also take it as failure.
  if (found != NONE) return found;
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_TEMPORARY;
  w.u16Depth = T_NAV_ITEM_u16DepthCm();
  w.pt = *ptPosMM;
  return T_NAV_nAddWaypoint(&w, TRUE);
}

// ---- family 1: follow the contour ----

static float s_offsetMetres(void)
{
  F32 f = 0.0f;
  // Without a fetched offset the boat follows the contour itself, at 0 metres.
  if (!H_DATABASE_bFetchFloat(FCC("IPFO"), &f, nullptr, nullptr)) return 0.0f;
  return (float)dConvertFromInternal(f, D_DISTANCE, U_METRES);
}

static void s_followContour(int nOption)
{
  // nOption is 1 or 2 and picks entry 0 or 1, the sign of the offset: 5 metres with a sign of -1
  // is followed at -5.
  const int sign = g_NAV_anDeeperFlag[nOption - 1];
  const float offset = s_offsetMetres();
  memcpy(g_NAV_sDepthoraCorvioPathSelected, g_NAV_sDepthoraCorvioPath, sizeof g_NAV_sDepthoraCorvioPathSelected);
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  // On failure the bad click sounds and the picked contour, the menus and the registrations stay
  // as they were, so the user can choose again. The lock must be released on this path too.
  if (!T_NAV_CORVIO_bFollowContour(g_NAV_pContourAddr, nOption, (float)sign * offset)) {
    T_NAV_ITEM_vClick(false);
    L_MUTEX_Unlock(RES_TVM_QZIMAGE);
    return;
  }
  T_NAV_ITEM_vClick(true);
  U_MENU_vClearMenus();
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  d.nOffsetSign = sign;
  // The pick is used up; it is cleared only now because T_NAV_CORVIO_bFollowContour above needed
  // it.
  g_NAV_pContourAddr = nullptr;
  g_NAV_bChartRefreshReqd = FALSE;
  d.fCtrOffsetInMeters = offset;
  T_NAV_ITEM_vBoolean("ICAC", FALSE);
  U_KEYBOARD_bUnregisterKeys(M_NAV, 8);
  T_NAV_vUpdateCursorWaypoint(NONE);
  T_NAV_vUpdateCursorTrailix(NONE);
  memcpy(d.achPickText, g_NAV_achPickText, sizeof d.achPickText);
  d.nPickDepthActual = g_NAV_nPickDepthActual;
  // Tells s_onFTCNotify that the next start notice answers this command, so that it does not end
  // the following just begun.
  d.bInitiatedByMe = TRUE;
  U_CORVIO_vFollowContour(d.astCtrPoints, (U32)d.nCtrPoints, d.achPickText);
  // From here on, changes of the offset and its timer reach T_NAV_CORVIO_bHandleNewData.
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPFO"), M_NAV, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPOT"), M_NAV, TRUE, TRUE, FALSE);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

static bool s_lakeMapWithoutTrack(const char* pLog)
{
  // Only a lake-map contour needs the address; other types go on without it.
  if (g_NAV_tFTCData.s32FtcType != FTC_TYPE_LAKE_MAP || g_NAV_tFTCData.pCorvioStructAddr) return false;
  log_me("%s", pLog);
  return true;
}

static float s_signedOffset(void) { return (float)g_NAV_tFTCData.nOffsetSign * g_NAV_tFTCData.fCtrOffsetInMeters; }

static void s_extend(void)
{
  if (s_lakeMapWithoutTrack("FTC 3 - s_tFTCData.pCorvioStructAddr is NULL")) return;
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  // Option 3 continues from the stored contour with the offset chosen at the start. If it fails,
  // nothing is redrawn or sent.
  if (T_NAV_CORVIO_bFollowContour(d.pCorvioStructAddr, 3, s_signedOffset())) {
    T_CHART_vReRenderAll();
    U_CORVIO_vExtendFTContour(d.astCtrPoints, (U32)d.nCtrPoints);
  }
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

static void s_reverseContour(const char* pLog)
{
  if (s_lakeMapWithoutTrack(pLog)) return;
  // Turned round, the same side of the contour lies on the other hand, so the sign flips: +5
  // metres becomes -5, and a second reversal restores it.
  g_NAV_tFTCData.nOffsetSign = -g_NAV_tFTCData.nOffsetSign;
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  T_NAV_CORVIO_bFollowContour(g_NAV_tFTCData.pCorvioStructAddr, 4, s_signedOffset());
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

static void s_adopt(TRAILIX* p)
{
  // The count is cut first, because the corner calculation goes through the points.
  s_boundCount(p);
  T_NAV_CORVIO_vCalculateLLURPoints(p);
  // A record without a time gets the current value of 'IDTM'; one that has a time keeps it.
  if (p->tHeader.u32DateTime == 0) p->tHeader.u32DateTime = T_NAV_ITEM_u32("IDTM", 0);
  g_NAV_tNavTrlxData.pTrailix = p;
  g_NAV_tNavTrlxData.eTrlxType = TRAILIX_TYPE_FTC;
  p->tHeader.u32Style = 1;
  p->tHeader.u32Color = FTC_COLOR;
}

static void s_boatAtSegmentStart(void)
{
  POINT boat = {};
  if (T_NAV_ITEM_bBoatPosition(&boat)) {
    g_NAV_tNavTrlxData.ptBoatAtFTCSegStart = boat;
    g_NAV_tNavTrlxData.bValidBoatPos = TRUE;
  } else {
    // bValidBoatPos stays FALSE here, as the clearing before this call left it.
    log_me("%s  - Invalid GPS position.", __func__);
  }
}

// The motor's own path P (the payload); ownership of P passes here.
static void s_onFTCNotify(int eFtcCmd, TRAILIX* p)
{
  log_me("%s  - eFtcCmd: %d , pFtcTrailix: %p", __func__, eFtcCmd, (void*)p);
  if (eFtcCmd == NAV_IP_FTC_NOTIFY_END) {
    // The end notice needs no path, so its payload is freed at once; a null payload is accepted
    // for this command alone.
    H_MEMORY_vFree(p);
    T_NAV_CORVIO_vEndFTC();
    L_MUTEX_LockWait(RES_NAV_DATA);
    g_NAV_tContourTrailix.tHeader.u32Visible = 0;
    T_NAV_CORVIO_vClearNavTrailix();
    L_MUTEX_Unlock(RES_NAV_DATA);
    return;
  }
  if (!p) return;
  // Runs before RES_NAV_DATA is taken, since it locks RES_TVM_QZIMAGE itself.
  if (eFtcCmd == NAV_IP_FTC_NOTIFY_REVERSE) s_reverseContour("FTC 10 - s_tFTCData.pCorvioStructAddr is NULL");
  // Ending this unit's own following takes 104 then 9: it runs before 9 is taken here.
  if (eFtcCmd == NAV_IP_FTC_NOTIFY_START) {
    if (!g_NAV_tFTCData.bInitiatedByMe) T_NAV_CORVIO_vEndFTC();
    // The flag covers one start notice. A second one without a new s_followContour counts as begun
    // elsewhere and ends this unit's following first.
    g_NAV_tFTCData.bInitiatedByMe = FALSE;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_tContourTrailix.tHeader.u32Visible = 0;
  T_NAV_CORVIO_vClearNavTrailix();
  // A new or extended path is followed from its first point. A new offset or a reversal leaves the
  // stored closest point index alone.
  if (eFtcCmd == NAV_IP_FTC_NOTIFY_START || eFtcCmd == NAV_IP_FTC_NOTIFY_EXTEND) {
    s_boatAtSegmentStart();
    p->tHeader.u32ClosestTP = 0;
    g_NAV_tNavTrlxData.u32ClosestTP = 0;
  }
  s_adopt(p);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_ftcCommand(int eSubCmd, void* pData)
{
  switch (eSubCmd) {
    case NAV_IP_FTC_START_1: s_followContour(1); break;
    case NAV_IP_FTC_START_2: s_followContour(2); break;
    case NAV_IP_FTC_EXTEND: s_extend(); break;
    case NAV_IP_FTC_REVERSE: s_reverseContour("FTC 4 - s_tFTCData.pCorvioStructAddr is NULL"); break;
    case NAV_IP_FTC_END: T_NAV_CORVIO_vEndFTC(); break;
    case NAV_IP_FTC_NOTIFY_START:
    case NAV_IP_FTC_NOTIFY_EXTEND:
    case NAV_IP_FTC_NOTIFY_NEW_OFFSET:
    case NAV_IP_FTC_NOTIFY_REVERSE:
    // Returns past the free below, because s_onFTCNotify either frees the path or keeps it as the
    // current track.
    case NAV_IP_FTC_NOTIFY_END: s_onFTCNotify(eSubCmd, (TRAILIX*)pData); return;
    default: break;
  }
  H_MEMORY_vFree(pData);
}

// ---- family 2: autopilot Trailixs ----

static void s_dropTrack(void)
{
  H_MEMORY_vFree(g_NAV_tNavTrlxData.pTrailix);
  g_NAV_tNavTrlxData.pTrailix = nullptr;
  // Without a track no start waypoint may stay recorded, or a later clear would act on it.
  g_NAV_tNavTrlxData.u16wpt = NONE;
}

static U16 s_waypointAtBoat(void)
{
  POINT boat = {};
  if (!T_NAV_ITEM_bBoatPosition(&boat)) {
    T_NAV_vSetNavUIError(s_txtNoFix);
    return NONE;
  }
  return T_NAV_CORVIO_u16GetOrCreateWaypointIdAtPos(&boat);
}

static void s_regularStart(const TRLX_NAV_START_MSG* m, const TRAILIX* t)
{
  const POINT origin = t->tHeader.ptOriginPt;
  // Both coordinates must be nonzero for the origin to count: (0, 5) falls back to the boat's
  // position.
  const U16 index = origin.x != 0 && origin.y != 0 ? T_NAV_CORVIO_u16GetOrCreateWaypointIdAtPos(&origin) : s_waypointAtBoat();
  if (index == NONE) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    s_dropTrack();
    return;
  }
  g_NAV_tNavTrlxData.bToStart = m->bToStart;
  g_NAV_tNavTrlxData.u16wpt = index;
  g_NAV_tNavTrlxData.u32ClosestTP = m->nClosestTP;
}

static void s_navStarted(TRLX_NAV_START_MSG* m)
{
  if (!m || !m->pTrailix) return;
  T_NAV_CORVIO_vClearNavTrailix();
  TRAILIX* t = m->pTrailix;
  // Taken out of the message so that s_freeStartMsg does not free the track now kept in
  // g_NAV_tNavTrlxData.
  m->pTrailix = nullptr;
  s_boundCount(t);
  s_cornersIfMissing(t);
  g_NAV_tNavTrlxData.pTrailix = t;
  g_NAV_tNavTrlxData.eTrlxType = m->eTrlxType;
  // Only a regular Trailix gets a start waypoint; a contour path just gets its drawing style, and
  // other types are kept as they came.
  if (m->eTrlxType == TRAILIX_TYPE_REGULAR) {
    s_regularStart(m, t);
  } else if (m->eTrlxType == TRAILIX_TYPE_FTC) {
    t->tHeader.u32Style = 1;
    t->tHeader.u32Color = FTC_COLOR;
  }
}

static void s_navReversed(const TRLX_NAV_START_MSG* m)
{
  if (!m || !g_NAV_tNavTrlxData.pTrailix) return;
  // The old start goes first, so that the search for a waypoint at the boat cannot return one
  // about to be deleted. The track itself stays, and one sent with the message is freed by the
  // caller.
  s_deleteStartWaypoint();
  const U16 index = s_waypointAtBoat();
  if (index == NONE) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    s_dropTrack();
    return;
  }
  g_NAV_tNavTrlxData.u16wpt = index;
  g_NAV_tNavTrlxData.bToStart = m->bToStart;
  g_NAV_tNavTrlxData.u32ClosestTP = m->nClosestTP;
}

static void s_recordingStarted(const POINT* p)
{
  T_NAV_CORVIO_vClearNavTrailix();
  // The previous track is already gone at this point, so a null position or a failed allocation
  // leaves no track at all.
  if (!p) return;
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvMallocNoWait(sizeof(TRAILIX));
  if (!t) return;
  memset(t, 0, sizeof *t);
  g_NAV_tNavTrlxData.u32ClosestTP = NONE;
  g_NAV_tNavTrlxData.eTrlxType = TRAILIX_TYPE_RECORDING;
  t->tHeader.nCount = 1;
  t->aTrackPoints[0] = *p;
  // Both corners begin at the first point, since s_recordPoint only widens them; starting from
  // zero would stretch the area to the origin.
  t->tHeader.ptLowerLeft = t->tHeader.ptUpperRight = *p;
  t->tHeader.u32DateTime = T_NAV_ITEM_u32("IDTM", 0);
  t->tHeader.u32Style = 1;
  t->tHeader.u32Color = RECORDING_COLOR;
  g_NAV_tNavTrlxData.pTrailix = t;
}

static void s_recordPoint(const POINT* p)
{
  TRAILIX* t = g_NAV_tNavTrlxData.pTrailix;
  // Points are dropped unless a recording is running and has room: the 352nd goes into index 351,
  // the next is ignored.
  if (!p || !t || g_NAV_tNavTrlxData.eTrlxType != TRAILIX_TYPE_RECORDING || t->tHeader.nCount >= NAV_TRAILIX_POINTS) return;
  t->aTrackPoints[t->tHeader.nCount++] = *p;
  TRAILIX_HEADER& h = t->tHeader;
  // The corners grow with each point: with (10, 10) and (10, 10), the point (7, 12) gives (7, 10)
  // and (10, 12).
  h.ptLowerLeft = POINT{p->x < h.ptLowerLeft.x ? p->x : h.ptLowerLeft.x, p->y < h.ptLowerLeft.y ? p->y : h.ptLowerLeft.y};
  h.ptUpperRight = POINT{p->x > h.ptUpperRight.x ? p->x : h.ptUpperRight.x, p->y > h.ptUpperRight.y ? p->y : h.ptUpperRight.y};
}

static void s_recordingSync(TRLX_NAV_START_MSG* m)
{
  if (!m || !m->pTrailix) return;
  // Replaces whatever was recorded so far with the full track from the message; s_recordPoint then
  // appends to it if the type is a recording.
  T_NAV_CORVIO_vClearNavTrailix();
  TRAILIX* t = m->pTrailix;
  m->pTrailix = nullptr;
  s_boundCount(t);
  s_cornersIfMissing(t);
  t->tHeader.u32Style = 1;
  t->tHeader.u32Color = RECORDING_COLOR;
  g_NAV_tNavTrlxData.pTrailix = t;
  g_NAV_tNavTrlxData.eTrlxType = m->eTrlxType;
  g_NAV_tNavTrlxData.u32ClosestTP = NONE;
}

// A start payload's track not taken over is freed with the payload.
static void s_freeStartMsg(TRLX_NAV_START_MSG* m)
{
  if (m) H_MEMORY_vFree(m->pTrailix);
}

static void s_trlxCommand(int eSubCmd, void* pData)
{
  // Held over the whole command, so no other holder of the lock sees a freed track or half-set
  // fields.
  L_MUTEX_LockWait(RES_NAV_DATA);
  switch (eSubCmd) {
    case NAV_IP_TRLX_NAV_STARTED: s_navStarted((TRLX_NAV_START_MSG*)pData); s_freeStartMsg((TRLX_NAV_START_MSG*)pData); break;
    case NAV_IP_TRLX_NAV_REVERSED: s_navReversed((const TRLX_NAV_START_MSG*)pData); s_freeStartMsg((TRLX_NAV_START_MSG*)pData); break;
    case NAV_IP_TRLX_NAV_ENDED:
    case NAV_IP_TRLX_REC_ENDED: T_NAV_CORVIO_vClearNavTrailix(); break;
    case NAV_IP_TRLX_REC_STARTED: s_recordingStarted((const POINT*)pData); break;
    case NAV_IP_TRLX_REC_ADD_POINT: s_recordPoint((const POINT*)pData); break;
    case NAV_IP_TRLX_REC_SYNC: s_recordingSync((TRLX_NAV_START_MSG*)pData); s_freeStartMsg((TRLX_NAV_START_MSG*)pData); break;
    default: break;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  // Frees the payload itself; a track inside it must be dealt with before, as its pointer is lost
  // here.
  H_MEMORY_vFree(pData);
}

// ---- family 3: the new heading ----

static void s_headingMenu(void)
{
  U_MENU_vClearMenus();
  F32 bearing = 0.0f;
  // The fraction is cut off, so 274.8 starts the menu at 274; a missing, zero or negative bearing
  // starts it at 0.
  const U32 heading = H_DATABASE_bFetchFloat(FCC("IBRG"), &bearing, nullptr, nullptr) && bearing > 0.0f ? (U32)bearing : 0;
  T_NAV_ITEM_vU32("IPAO", heading);
  U_MENU_bRegisterFloatingMenu(s_txtNavigateTrailix, nullptr, T_NAV_CORVIO_vOnNewAPHeadingMenuExit, TRUE, "");
  U_MENU_bRegisterFloatingMenuAngleAdjustItem(s_txtNavigateTrailix, s_txtAdjustDirection, nullptr, nullptr,
                                              MENU_TRLX_NAV_TO_START, FCC("IPAO"), 0, 360, 1, TRUE, s_txtSetNewHeading,
                                              &Radar_Check_icon_B, M_BASIC);
  U_MENU_ActivateFloatingMenu(s_txtNavigateTrailix);
  s_bDisplayAPNewHeadingLine = TRUE;
  T_NAV_ITEM_vClick(true);
}

void T_NAV_CORVIO_vOnSetNewAPHeading(void)
{
  // Sends whatever heading the menu item left in 'IPAO', or 0 if there is none.
  U_CORVIO_vAdjustAutoPilot(T_NAV_ITEM_u32("IPAO", 0));
  s_bDisplayAPNewHeadingLine = FALSE;
}

void T_NAV_CORVIO_vOnNewAPHeadingMenuExit(void) { s_bDisplayAPNewHeadingLine = FALSE; }

void T_NAV_CORVIO_vExecuteCorvioCmd(NAV_CORVIO_DATA_MSG* m)
{
  if (!m) return;
  void* data = m->pData;
  // The payload now belongs to this call, so whoever frees the message later finds no second
  // pointer to it. The first two families free it themselves; the rest reach the free at the end.
  m->pData = nullptr;
  switch (m->eIpCmd) {
    case NAV_CORVIO_FTC: s_ftcCommand(m->eIpSubCmd, data); return;
    case NAV_CORVIO_TRLX: s_trlxCommand(m->eIpSubCmd, data); return;
    case NAV_CORVIO_MENU:
      if (m->eIpSubCmd == NAV_IP_MENU_SHOW_AP_OFFSET) s_headingMenu();
      break;
    default: break;
  }
  H_MEMORY_vFree(data);
}

// ---- the lake-map card ----

void T_NAV_CORVIO_vOnTarnvaleCardOpen(void)
{
  // 104 before 9, the order every other path takes them in.
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  L_MUTEX_LockWait(RES_NAV_DATA);
  FTCDATA_STRUCT& d = g_NAV_tFTCData;
  if (d.pCorvioStructAddr) {
    if (!g_NAV_bInGoToContourMenu && g_NAV_pContourAddr) U_MENU_vClearMenus();
    // The picked contour is dropped even if the following goes on, which it does when 'IPMD' is
    // not 9.
    g_NAV_pContourAddr = nullptr;
    if (d.pCorvioStructAddr && T_NAV_ITEM_u32("IPMD", 0) == 9) {
      T_CHART_vSetCorvioPath(g_NAV_sDepthoraCorvioPath);
      // Needs the address, so the pointer is set to null only after this and the stop command.
      T_NAV_LAKEMAP_vClear(d.pCorvioStructAddr);
      U_CORVIO_vStopGoto();
      d.pCorvioStructAddr = nullptr;
      g_NAV_tContourTrailix.tHeader.nCount = 0;
      g_NAV_tContourTrailix.tHeader.u32Visible = 0;
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
}

BOOLEAN T_NAV_CORVIO_bHandleNewData(const MESSAGE_NEW_DATA* m)
{
  // Read up front for the three float items; 'IPOT' uses just the valid flag.
  const F32 f = m->dbValue.fVal;
  switch (m->FourCharId) {
    case FCC("IPFO"): T_NAV_CORVIO_vHandleContourOffsetChange(f); return TRUE;
    case FCC("IPOT"): T_NAV_CORVIO_vHandleOffsetTimer(m->bValid); return TRUE;
    case FCC("SPCR"): T_NAV_CORVIO_vPlannedRadiusChanged(f); return TRUE;
    case FCC("SPCN"): T_NAV_CORVIO_vNavigatedRadiusChanged(f); return TRUE;
    default: return FALSE;
  }
}

void T_NAV_CORVIO_vResetForTest(void)
{
  // Must come before the assignment below, which would overwrite the pointer to a track not yet
  // freed.
  T_NAV_CORVIO_vClearNavTrailix();
  g_NAV_tNavTrlxData = NAV_TRAILIX_FOLLOW{nullptr, FALSE, NONE, 0, 0, FALSE, POINT{0, 0}};
  s_bDisplayAPNewHeadingLine = FALSE;
}
