/*
 * Carries out the navigation orders that arrive from the motor: going to a waypoint, holding an
 * anchorix, extending or travelling a route, and following a Trailix, a contour or a circle. A
 * message handler near the end passes the body to its process method and, where the motor expects
 * an answer, replies with the success or failure that comes back. A process method converts the
 * body to a local record, finds or stores that record, and, when it starts a mode, sets the leg
 * points and announces the mode through T_CORVIO_vStatusChange. The methods share the state behind
 * T_CORVIO_pMode, where the saved waypoint, the temporary waypoint and the restore values link one
 * order to the next. Bodies flagged KX_COMM_SYNC describe something the motor already does, so
 * several methods leave matching local navigation as it is.
 */
#include "t_corvio_nav.h"

#include <string.h>

#include <algorithm>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_route.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_group.h"
#include "t_nav_lines.h"
#include "t_nav_alarm.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_task.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_corvio.h"
#include "u_nav_corvio.h"
#include "u_unicode.h"
#include "u_wstring.h"

static const F32 kFootMetres = 0.3048f;
// The value the Trailix searches and T_CORVIO_bProcessTrailixFollow agree on for "no match".
enum : U16 { NO_TRAILIX = 0xFFFF };
enum : U32 { TRAILIX_COLOR_AUTOPILOT = 23 };

static U32 s_now(void)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC("IDTM"), &v, nullptr, nullptr);
  return v;
}

// The mirrors the simulated motor's own test program replaces with its scripted ones.
#define SIM_TEST_REPLACES __attribute__((weak))

static CORVIO_MODE_STATE* s_mode(void) { return T_CORVIO_pMode(); }
static BOOLEAN s_navAllowed(void) { return T_CORVIO_pLink()->bNavAllowed; }

static void s_setOriginFromLink(S32 s32X, S32 s32Y)
{
  // A position that does not convert leaves the previous origin standing, so later legs still have
  // a start.
  POINT origin = {};
  if (T_CORVIO_bLinkToMeter(s32X, s32Y, &origin)) T_CORVIO_vSetLegPoint(LEG_ORIGIN, origin);
}

// The local waypoint equal to the record in every field, else the record stored as a temporary
// waypoint (*pbStored set). 0xFFFF when the store is full.
static U16 s_identicalOrTemporary(WAYPOINT* pWaypoint, BOOLEAN* pbStored)
{
  // The lock covers only the search; it is released before the save, which runs without it.
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 found = T_NAV_GROUP_u16FindWaypoint(pWaypoint);
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (found != NAV_NO_WAYPOINT) return found;
  // The caller's record is changed too, so after a miss its status reads temporary whatever the
  // motor sent.
  pWaypoint->u8Status = NAV_STATUS_TEMPORARY;
  *pbStored = TRUE;
  return T_NAV_u16SaveWaypointFromCorvio(pWaypoint);
}

// ---- Go-to waypoint and go-to anchorix ----
static BOOLEAN s_goTo(GMSG_CRVO_U_WAYPOINT* pBody, U32 eStatus, BOOLEAN bSyncResult)
{
  CORVIO_MODE_STATE* s = s_mode();
  // While something is already navigated, a sync body changes nothing. The caller picks the answer
  // for that case: FALSE for a waypoint, TRUE for an anchorix.
  if ((pBody->u32commFlags & KX_COMM_SYNC) && s->bNavigationActive) return bSyncResult;
  WAYPOINT w = {};
  if (!T_CORVIO_bGmsgToWaypoint(&w, pBody)) return FALSE;
  s_setOriginFromLink(pBody->s32OriginPtX, pBody->s32OriginPtY);
  BOOLEAN stored = FALSE;
  const U16 index = s_identicalOrTemporary(&w, &stored);
  if (index == NAV_NO_WAYPOINT) return FALSE;
  // Only a waypoint stored by this call is remembered as temporary. One that was found belongs to
  // the user's list and must not be treated as temporary later, while u16LastSavedWaypt takes the
  // index in both cases.
  s->u16TempWaypt = stored ? index : (U16)NAV_NO_WAYPOINT;
  s->u16LastSavedWaypt = index;
  T_CORVIO_vStatusChange(eStatus, index);
  return TRUE;
}

// The weak attribute lets a strong definition with the same name win at link time without a
// duplicate symbol error, so callers must reach this method by its name.
SIM_TEST_REPLACES BOOLEAN T_CORVIO_bProcessGoToWaypoint(GMSG_CRVO_U_WAYPOINT* pBody)
{
  if (!pBody) return FALSE;
  // An order that arrives while navigation is not allowed is dropped but still counts as handled.
  if (!s_navAllowed()) return TRUE;
  return s_goTo(pBody, CORVIO_STATUS_GOWAYPT, FALSE);
}

BOOLEAN T_CORVIO_bProcessGoToAnchorix(GMSG_CRVO_U_WAYPOINT* pBody)
{
  return pBody ? s_goTo(pBody, CORVIO_STATUS_GOANCHORIX, TRUE) : FALSE;
}

// ---- Anchorix start ----
static void s_restoreAnchorixIcon(void)
{
  CORVIO_MODE_STATE* s = s_mode();
  // Zero means no icon is waiting to be restored. The waypoint may also have been deleted since,
  // so it is looked up before it is copied.
  if (!s->u8AnchorixIconRestore || !T_NAV_pGetWaypoint(s->u16LastSavedWaypt)) return;
  WAYPOINT w = {};
  T_NAV_vCopyWaypoint(s->u16LastSavedWaypt, &w);
  // The icon is held one higher than its value to keep zero free as the "nothing held" mark: a
  // held 1 gives back icon 0, a held 5 gives back icon 4.
  w.u8Icon = (U8)(s->u8AnchorixIconRestore - 1);
  T_NAV_vSaveWaypoint(s->u16LastSavedWaypt, &w, FALSE, FALSE);
}

// A travelled route ends where the anchorix starts: saved when the motor built it or it is
// temporary, and forgotten.
static void s_endRouteForAnchorix(void)
{
  CORVIO_MODE_STATE* s = s_mode();
  H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
  // Read before the flags and the index are cleared below. A route that is neither unified nor
  // temporary passes NAV_NO_WAYPOINT, so no index is handed over for it.
  const U16 keep = s->bRouteFromUnified || s->bRouteIsTemporary ? s->u16ActiveRouteNdx : (U16)NAV_NO_WAYPOINT;
  T_NAV_vSaveChangedRouteAndEndNav(TRUE, nullptr, keep, s->bRouteIsTemporary);
  s->bRouteFromUnified = s->bRouteIsTemporary = FALSE;
  s->u16ActiveRouteNdx = NAV_NO_WAYPOINT;
}

// The stored waypoint at the anchorix position: the motor shows its name and icon, a temporary
// one becomes permanent, its icon becomes the anchorix icon (both restored later).
static void s_useStoredForAnchorix(U16 index)
{
  CORVIO_MODE_STATE* s = s_mode();
  WAYPOINT w = {};
  T_NAV_vCopyWaypoint(index, &w);
  GMSG_CRVO_U_WAYPOINT update = {};
  // Filled before the status and icon are changed below, so the motor receives the waypoint's own
  // icon and not the anchorix icon.
  T_CORVIO_bWaypointToGmsg(&update, &w);
  update.u32commFlags = KX_COMM_ANCHORIX_AT_TARGET;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, &DT_CRVO_U_WAYPOINT, &update);
  BOOLEAN changed = FALSE;
  // The low six bits hold the kind and the top two are kept. A status of 0x40 plus the temporary
  // kind becomes 0x40 plus the waypoint kind, and the full old byte is held for restoring.
  if ((w.u8Status & 0x3F) == NAV_STATUS_TEMPORARY) {
    s->u8AnchorixStatusRestore = w.u8Status;
    w.u8Status = (U8)((w.u8Status & ~0x3F) | NAV_STATUS_WAYPOINT);
    s->u16TempWaypt = index;
    changed = TRUE;
  }
  if (w.u8Icon != CORVIO_ANCHORIX_ICON) {
    // Stored one higher so that s_restoreAnchorixIcon can tell icon 0 (held as 1) from nothing
    // held (0).
    s->u8AnchorixIconRestore = (U8)(w.u8Icon + 1);
    w.u8Icon = CORVIO_ANCHORIX_ICON;
    changed = TRUE;
  }
  // One save covers both changes. A permanent waypoint that already has the anchorix icon is not
  // written at all, and its restore value stays zero.
  if (changed) T_NAV_vSaveWaypoint(index, &w, FALSE, FALSE);
}

SIM_TEST_REPLACES BOOLEAN T_CORVIO_bProcessStartAnchorix(GMSG_CRVO_U_WAYPOINT* pBody)
{
  if (!pBody) return FALSE;
  CORVIO_MODE_STATE* s = s_mode();
  const U32 flags = pBody->u32commFlags;
  if (flags & KX_COMM_SYNC) {
    // The motor only repeats what is already active here, so nothing is stored or restarted.
    if (s->bAnchorixActive) return TRUE;
  } else if (s->bAnchorixActive) {
    // The running anchorix is being replaced. Its waypoint must get its icon back now, because the
    // held icon and u16LastSavedWaypt are both cleared a few lines below.
    s_restoreAnchorixIcon();
  }
  WAYPOINT w = {};
  const BOOLEAN converted = T_CORVIO_bGmsgToWaypoint(&w, pBody);
  // Cleared before the conversion result is tested, so a body that cannot be converted also leaves
  // no values of the previous anchorix behind.
  s->u8AnchorixIconRestore = 0;
  s->u16LastSavedWaypt = s->u16TempWaypt = NAV_NO_WAYPOINT;
  if (!converted) return FALSE;
  // With KX_COMM_NAV_PAUSE the route is only interrupted and must stay active, so it is not ended
  // here.
  if (s->bRouteActive && !(flags & KX_COMM_NAV_PAUSE)) s_endRouteForAnchorix();

  // Unlike the go-to orders, this matches on position alone: a stored waypoint at the spot is
  // reused even when its name or icon differs.
  U16 index = T_NAV_nFindWaypointAtPosition(w.pt, FALSE);
  if (index == NAV_NO_WAYPOINT) {
    // a status of no kind would store a free slot: such a point is kept as a temporary one
    if (!(w.u8Status & 0x03)) w.u8Status = (U8)((w.u8Status & ~0x3F) | NAV_STATUS_TEMPORARY);
    index = T_NAV_u16SaveWaypointFromCorvio(&w);
    // A temporary point stored here is remembered as such; a point of another kind leaves
    // u16TempWaypt at NAV_NO_WAYPOINT, which is then what the status change receives.
    if (index != NAV_NO_WAYPOINT && (w.u8Status & 0x3F) == NAV_STATUS_TEMPORARY) {
      s->u16TempWaypt = index;
      s->u8AnchorixStatusRestore = NAV_STATUS_TEMPORARY;
    }
  } else {
    s_useStoredForAnchorix(index);
  }
  if (index == NAV_NO_WAYPOINT) return FALSE;
  // the waypoint whose icon the next anchorix gives back
  s->u16LastSavedWaypt = index;
  H_DATABASE_bUpdateValueU32(FCC("IPSL"), index, P_NORMAL);

  // A paused route goes on later, so this branch leaves g_NAV_ptOWT, g_NAV_u32TimeOWT and
  // bSaveAnchorix alone.
  if (flags & KX_COMM_NAV_PAUSE) {
    T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX_RESUME, s->u16TempWaypt);
    return TRUE;
  }
  g_NAV_ptOWT = w.pt;
  g_NAV_u32TimeOWT.store(w.u32DateTime);
  T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX, s->u16TempWaypt);
  // The status is read back from the store because s_useStoredForAnchorix may have made a
  // temporary waypoint permanent. Only one that is still temporary asks for the anchorix to be
  // saved.
  const WAYPOINT* used = T_NAV_pGetWaypoint(index);
  if (used && (used->u8Status & 0x3F) == NAV_STATUS_TEMPORARY) s->bSaveAnchorix = TRUE;
  return TRUE;
}

// ---- A point added to the route ----
SIM_TEST_REPLACES BOOLEAN T_CORVIO_bProcessRouteAddGmsg(GMSG_CRVO_U_WAYPOINT* pBody)
{
  if (!pBody) return FALSE;
  CORVIO_MODE_STATE* s = s_mode();
  WAYPOINT w = {};
  if (!T_CORVIO_bGmsgToWaypoint(&w, pBody)) return FALSE;
  BOOLEAN stored = FALSE;
  const U16 index = s_identicalOrTemporary(&w, &stored);
  if (index == NAV_NO_WAYPOINT) return FALSE;
  // Taken once, before any status change, so that both tests below judge the situation as it was
  // when the order came in.
  const BOOLEAN routeWasActive = s->bRouteActive;
  if (!routeWasActive && s->bAnchorixActive) {
    const U16 anchorix = s->u16LastSavedWaypt;
    // When no route is active, a held anchorix becomes the first route point. With the anchorix at
    // index 7 and the new point at 12, the current route receives 7 and then 12.
    T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX_RESUME, anchorix);
    if (anchorix != NAV_NO_WAYPOINT) T_NAV_bWaypointToCurrentRoute(anchorix);
  }
  T_NAV_bWaypointToCurrentRoute(index);
  // The point now belongs to the route, so it must no longer be tracked as a lone temporary
  // waypoint.
  s->u16TempWaypt = NAV_NO_WAYPOINT;
  // Navigation is started only by the first added point; later ones just lengthen the route
  // already being travelled.
  if (!routeWasActive) T_CORVIO_vStatusChange(CORVIO_STATUS_ROUTE_TO_END, index);
  return TRUE;
}

// ---- A route the motor travels ----
enum { ROUTE_NAME_SIZE = 20 };

// One route point's stored index (*pbStored when it was stored); 0xFFFF when the store is full.
static U16 s_routePoint(WAYPOINT* w, BOOLEAN bUnified, BOOLEAN* pbStored)
{
  CORVIO_MODE_STATE* s = s_mode();
  if (!bUnified || strncmp(w->sName, "Point", NAV_NAME_SIZE) != 0) {
    // As in s_identicalOrTemporary, the lock spans the search alone.
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U16 found = T_NAV_GROUP_u16FindWaypoint(w);
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (found != NAV_NO_WAYPOINT) return found;
    if (!bUnified || s->bRouteIsTemporary) {
      w->u8Status = NAV_STATUS_TEMPORARY;
      // One newly stored point marks a route that is not unified as temporary.
      // T_CORVIO_bProcessRouteFollow sets the flag again from the message once all points are
      // resolved.
      s->bRouteIsTemporary = TRUE;
    } else {
      w->u8Status = NAV_STATUS_WAYPOINT;
    }
  } else {
    // a point the motor only numbered: a named local waypoint there is the point
    const U16 at = T_NAV_nFindWaypointAtPosition(w->pt, FALSE);
    const WAYPOINT* there = at != NAV_NO_WAYPOINT ? T_NAV_pGetWaypoint(at) : nullptr;
    // A local name says more than the motor's numbering, so that waypoint is used as it is.
    // Otherwise the numbered name is blanked and the point is stored as new.
    if (there && strncmp(there->sName, "Point", NAV_NAME_SIZE) != 0) return at;
    memset(w->sName, 0, NAV_NAME_SIZE);
    w->u8Status = s->bRouteIsTemporary ? NAV_STATUS_TEMPORARY : NAV_STATUS_WAYPOINT;
  }
  *pbStored = TRUE;
  return T_NAV_u16SaveWaypointFromCorvio(w);
}

BOOLEAN T_CORVIO_bProcessRouteFollow(const void* pRouteBody)
{
  const GMSG_CRVO_U_ROUTE* pBody = (const GMSG_CRVO_U_ROUTE*)pRouteBody;
  if (!pBody) return FALSE;
  CORVIO_MODE_STATE* s = s_mode();
  const U32 flags = pBody->u32commFlags;
  // The route is already being travelled here, so it is neither stored again nor restarted.
  if ((flags & KX_COMM_SYNC) && s->bRouteActive) return TRUE;

  ROUTE route = {};
  // One element longer than the name and zeroed, so a name that fills all 20 places is still
  // terminated when it is converted.
  UCHAR16 wide[ROUTE_NAME_SIZE + 1] = {};
  memcpy(wide, pBody->uName, sizeof pBody->uName);
  char name[ROUTE_NAME_SIZE + 1] = {};
  U_UNICODE_vToQZ(name, wide, ROUTE_NAME_SIZE + 1, (U32)nCurrentLanguage());
  // Copies 20 bytes and leaves the last byte of the buffer, the room for the terminator, behind.
  memcpy(route.sName, name, ROUTE_NAME_SIZE);
  route.u32DateTime = pBody->u32DateTime;
  const BOOLEAN unified = (flags & KX_COMM_UNIFIED_ROUTE) ? TRUE : FALSE;
  s->bRouteFromUnified = unified;
  const GMSG_CRVO_U_WAYPOINT* points = (const GMSG_CRVO_U_WAYPOINT*)pBody->daWaypts.pData;
  if (!points) return FALSE;
  // The count is masked to its low 30 bits and never exceeds the points that actually arrived. A
  // count of 12 with 10 points gives 10, and a negative nCount gives 0.
  const U32 count = std::min<U32>(pBody->u32Count & 0x3FFFFFFF, (U32)std::max(0, pBody->daWaypts.nCount));
  // A route that is too long is refused as a whole, not cut short; this also keeps the index into
  // anWaypoint within its bounds.
  if (count > NAV_ROUTE_POINTS) return FALSE;
  route.nCount = count;
  BOOLEAN anyStored = FALSE;
  for (U32 i = 0; i < count; i++) {
    WAYPOINT w = {};
    if (!T_CORVIO_bGmsgToWaypoint(&w, &points[i])) return FALSE;
    const U16 index = s_routePoint(&w, unified, &anyStored);
    if (index == NAV_NO_WAYPOINT) return FALSE;
    route.anWaypoint[i] = index;
  }
  s_setOriginFromLink(pBody->s32OriginPtX, pBody->s32OriginPtY);
  s->u32TotalDist = pBody->u32TotalLengthFt;

  U16 stored = NAV_NO_WAYPOINT;
  // A point that was stored just now cannot be part of any saved route, so the search is worth
  // making only when every point was found.
  if (!anyStored) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    stored = T_NAV_u16FindRoute(&route);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  if (stored == NAV_NO_WAYPOINT) {
    stored = T_NAV_u16SaveRouteFromCorvio(&route);
    if (stored == NAV_NO_WAYPOINT) return FALSE;
  } else {
    s->bInitiateRoute = TRUE;  // a stored route stays when navigation ends
  }
  // The previous navigation is closed before the new route starts. The cancel must come before
  // u16ActiveRouteNdx is set below, so that the index still names the old route while it runs.
  if (s->bNavigationActive) {
    if (s->bRouteActive)
      T_CORVIO_vStatusChange(CORVIO_STATUS_ROUTE_CANCEL, 255);
    else
      T_NAV_vUpdateCorvioAlarms(FALSE, FALSE);
    s->bNavigationActive = FALSE;
  }
  const BOOLEAN toStart = (flags & KX_COMM_TO_START) ? TRUE : FALSE;
  // Read back from the leg points, so an origin that did not convert falls back to the one held
  // before.
  const POINT origin = T_CORVIO_tLegPoint(LEG_ORIGIN);
  T_NAV_vTravelRoute(&route, stored, (U16)pBody->u32TargetPt, toStart, &origin);
  s->u16ActiveRouteNdx = stored;
  // From here on the motor's flag decides, replacing whatever s_routePoint set while the points
  // were stored.
  s->bRouteIsTemporary = (flags & KX_COMM_TEMP_ROUTE) ? TRUE : FALSE;
  T_CORVIO_vStatusChange(toStart ? CORVIO_STATUS_ROUTE_TO_START : CORVIO_STATUS_ROUTE_TO_END, 0);
  if (unified && s->bRouteIsTemporary) T_NAV_vSetRouteHasChanged();
  return TRUE;
}

// ---- Trailix and contour following ----
static TRAILIX* s_newTrailix(void) { return (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX)); }

static void s_nameFrom(const TRAILIX* t)
{
  // Twelve zeroed bytes receive at most 11, so the text is terminated even when the header name
  // fills its field.
  char name[12] = {};
  memcpy(name, t->tHeader.sName, 11);
  T_CORVIO_vSetActiveStr(name);
}

static POINT s_pointAt(const TRAILIX* t, U32 i)
{
  // Checks both the count in the record and the size of the array. With five points, index 4 is
  // the last one read and index 5 gives the point 0, 0.
  return i < t->tHeader.nCount && i < NAV_TRAILIX_POINTS ? t->aTrackPoints[i] : POINT{0, 0};
}

// The leg toward the target point: from the point before it when the motor reports a following
// already running, else from the origin. Returns the leg's start.
static POINT s_legToTarget(const TRAILIX* t, U32 u32Flags)
{
  CORVIO_MODE_STATE* s = s_mode();
  const U32 target = t->tHeader.u32ClosestTP;
  s->u16TrailixTargetIndex = (U16)target;
  T_CORVIO_vSetLegPoint(LEG_TARGET, s_pointAt(t, target));
  // With target 4 in a sync body the leg runs from point 3 to point 4. For target 0, or for a
  // following that starts now, there is no earlier point to use and the leg starts at the origin.
  const POINT start = (u32Flags & KX_COMM_SYNC) && target > 0 ? s_pointAt(t, target - 1) : T_CORVIO_tLegPoint(LEG_ORIGIN);
  T_CORVIO_vSetLegPoint(LEG_START, start);
  T_CORVIO_vSetLegPoint(LEG_CURRENT, start);
  return start;
}

// Reads the header only; the contour code relies on that and passes a record without track points.
static void s_writeBearing(const TRAILIX* t)
{
  H_DATABASE_bUpdateValueFloat(FCC("IBRG"), (F32)t->tHeader.u32ClosestBRG, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("TRLX"), (F32)t->tHeader.u32ClosestBRG, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("IXTE"), 0.0f, P_NORMAL);
}

SIM_TEST_REPLACES BOOLEAN T_CORVIO_bProcessTrailixFollow(GMSG_CRVO_U_TRAILIX* pBody)
{
  if (!pBody || !s_navAllowed()) return FALSE;
  CORVIO_MODE_STATE* s = s_mode();
  const U32 flags = pBody->u32commFlags;
  // The record is zeroed and belongs to this method until it is handed to a U_NAV_CORVIO call.
  // Paths that return before that must free it, and after the call it is not touched here again.
  TRAILIX* t = s_newTrailix();
  if (!t) return FALSE;
  // During playback or recording, a sync body is refused before any conversion is tried. Both
  // causes share one exit so that the record is freed either way.
  if (((flags & KX_COMM_SYNC) && (s->bPlayBackActive || s->bRecordActive)) || !T_CORVIO_bGmsgToTrailix(pBody, t)) {
    H_MEMORY_vFree(t);
    return FALSE;
  }
  s_nameFrom(t);
  // The motor reports a recording in progress, not a path to follow, so the record goes to the
  // recording side and no leg, distance or bearing is set.
  if ((flags & KX_COMM_RECORDING) && (flags & KX_COMM_SYNC)) {
    U_NAV_CORVIO_vTrlxRecordingSync(t);
    T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 1);
    return TRUE;
  }
  // Stored only when neither the identifier nor the track points match a known Trailix, which
  // prevents a duplicate when the same path arrives under another identifier.
  if (T_NAV_u16FindTrailixByUid(t->tHeader.u64UID) == NO_TRAILIX && T_NAV_u16FindTrailixTrackPoints(t) == NO_TRAILIX) {
    t->tHeader.u32Style = TRAILIX_STYLE_WIDE_LINE;
    t->tHeader.u32Color = TRAILIX_COLOR_AUTOPILOT;
    T_NAV_u16SaveTrailixFromCorvio(t);
  }
  POINT origin = {};
  if (T_CORVIO_bLinkToMeter(pBody->s32OriginPtX, pBody->s32OriginPtY, &origin)) {
    T_CORVIO_vSetLegPoint(LEG_ORIGIN, origin);
    // The header gets the same origin as the leg, whether it came from this body or was held from
    // before.
    t->tHeader.ptOriginPt = origin;
  } else {
    t->tHeader.ptOriginPt = T_CORVIO_tLegPoint(LEG_ORIGIN);
  }
  // An empty Trailix leaves the first and last leg points as they were.
  if (t->tHeader.nCount > 0) {
    T_CORVIO_vSetLegPoint(LEG_FIRST, t->aTrackPoints[0]);
    T_CORVIO_vSetLegPoint(LEG_LAST, s_pointAt(t, t->tHeader.nCount - 1));
  }
  const POINT start = s_legToTarget(t, flags);
  s->u32DistRemaining = pBody->u32TotalLength;
  // The length arrives in feet and is published in metres: 1000 becomes 304.8. The copy in
  // u32DistRemaining stays in feet.
  H_DATABASE_bUpdateEverythingFloat(FCC("IDTG"), pBody->u32TotalLength * kFootMetres, P_NORMAL, D_DISTANCE, nullptr,
                                    DB_NEVER_STALE);
  s_writeBearing(t);
  g_NAV_ptOWT = start;
  g_NAV_u32TimeOWT.store(s_now());
  const BOOLEAN toStart = (flags & KX_COMM_TO_START) ? TRUE : FALSE;
  // The simulated motor takes its copy first, because the next call gives the record away.
  if (T_CORVIO_bIsSimulated()) T_CORVIO_vHoldSimCopy(t, s->u16TrailixTargetIndex, toStart);
  U_NAV_CORVIO_vTrlxNavStarted(t, toStart, s->u16TrailixTargetIndex, TRAILIX_TYPE_REGULAR);
  T_CORVIO_vStatusChange(toStart ? CORVIO_STATUS_TRAILIX_TO_START : CORVIO_STATUS_TRAILIX_TO_END, 0);
  return TRUE;
}

SIM_TEST_REPLACES BOOLEAN T_CORVIO_bProcessContourFollow(GMSG_CRVO_U_TRAILIX* pBody)
{
  if (!pBody || !s_navAllowed()) return FALSE;
  const U32 flags = pBody->u32commFlags;
  // The contour is already being followed, so a sync body needs no new record.
  if ((flags & KX_COMM_SYNC) && s_mode()->bFTContourActive) return TRUE;
  TRAILIX* t = s_newTrailix();
  if (!t) return TRUE;
  if (!T_CORVIO_bGmsgToTrailix(pBody, t)) {
    H_MEMORY_vFree(t);
    return FALSE;
  }
  s_nameFrom(t);
  s_setOriginFromLink(pBody->s32OriginPtX, pBody->s32OriginPtY);
  // the leg and bearing are read before the record goes to the navigation task
  const TRAILIX_HEADER header = t->tHeader;
  const U32 target = header.u32ClosestTP;
  // For target 0, "before" is simply point 0; the leg start below does not use it in that case.
  const POINT targetPt = s_pointAt(t, target), before = s_pointAt(t, target > 0 ? target - 1 : 0);
  // Must happen while the record still exists: the lines below either free it or hand it over.
  if (T_CORVIO_bIsSimulated()) T_CORVIO_vHoldSimCopy(t, (U16)target, FALSE);
  if (flags & KX_COMM_CIRCLE) {
    H_MEMORY_vFree(t);  // the circle pattern is the navigation task's own
  } else {
    U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_START, t);
  }
  // The record is gone on both paths, so everything after this works from the copies taken above.
  t = nullptr;
  CORVIO_MODE_STATE* s = s_mode();
  s->u16TrailixTargetIndex = (U16)target;
  T_CORVIO_vSetLegPoint(LEG_TARGET, targetPt);
  T_CORVIO_vStatusChange(CORVIO_STATUS_FTCONTOUR, 0);
  const POINT start = (flags & KX_COMM_SYNC) && target > 0 ? before : T_CORVIO_tLegPoint(LEG_ORIGIN);
  T_CORVIO_vSetLegPoint(LEG_START, start);
  T_CORVIO_vSetLegPoint(LEG_CURRENT, start);
  // A local record holding just the copied header stands in for the one already given away.
  TRAILIX bearing = {};
  bearing.tHeader = header;
  s_writeBearing(&bearing);
  return TRUE;
}

BOOLEAN T_CORVIO_bProcessContourUpdate(GMSG_CRVO_U_TRAILIX* pBody)
{
  if (!pBody || !s_navAllowed()) return FALSE;
  TRAILIX* t = s_newTrailix();
  if (!t) return FALSE;
  if (!T_CORVIO_bGmsgToTrailix(pBody, t)) {
    H_MEMORY_vFree(t);
    return FALSE;
  }
  s_nameFrom(t);
  const U32 flags = pBody->u32commFlags;
  // The flags are tested in a fixed order, so a body with both reverse and extend set is treated
  // as a reverse. Exactly one branch takes the record: a notification hands it over, and a body
  // with none of the three flags has it freed and still succeeds.
  if (flags & KX_COMM_FTC_REVERSE) {
    U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_REVERSE, t);
  } else if (flags & KX_COMM_FTC_EXTEND) {
    U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_EXTEND, t);
  } else if (flags & KX_COMM_FTC_OFFSET) {
    U_NAV_CORVIO_vFTCNotify(NAV_IP_FTC_NOTIFY_NEW_OFFSET, t);
  } else {
    H_MEMORY_vFree(t);
  }
  return TRUE;
}

// ---- The circle pattern ----
static const G_DATA_TYPE* const s_patternMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_SIGNED32, &DT_SIGNED32,
                                                      &DT_SIGNED32,   &DT_SIGNED32,   &DT_SIGNED32, nullptr};
// The member list has to follow the order of the fields in CRVO_PATTERN_MODE_DATA, and its nullptr
// marks the end.
const G_DATA_TYPE DT_CRVO_PATTERN_MODE = G_DATATYPE_STRUCT(DT_CRVO_PATTERN_MODE, CRVO_PATTERN_MODE_DATA, s_patternMembers);

void T_CORVIO_vSendPatternModeData(void)
{
  // u32PatternType is not filled below and so goes out as zero, the one type
  // T_CORVIO_bGmsgPatternMode accepts. Nothing is sent when the navigation side has no parameters
  // to give.
  CRVO_PATTERN_MODE_DATA d = {};
  if (!T_NAV_bPatternModeParams(&d.s32Direction, &d.s32StartIndex, &d.s32PassedIndex, &d.u32Radius, &d.ptCenter)) return;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_PATTERN_MODE, &DT_CRVO_PATTERN_MODE, &d);
}

// The motor's circle pattern (its direction, passes, radius or centre changed): the navigated
// circle rebuilt from it, only while navigation is allowed.
BOOLEAN T_CORVIO_bGmsgPatternMode(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const CRVO_PATTERN_MODE_DATA* d = (const CRVO_PATTERN_MODE_DATA*)pMsgInfo->pStructMsg;
  if (!d || !s_navAllowed()) return TRUE;
  S32 x = 0, y = 0;
  // Accepts only type 0, a direction of 1 or -1, a start index from 0 to CIRCLE_POINTS - 1, a
  // passed index that is not negative, and a radius above zero.
  const bool known = d->u32PatternType == 0 && (d->s32Direction == 1 || d->s32Direction == -1) &&
                     d->s32StartIndex >= 0 && d->s32StartIndex < CIRCLE_POINTS && d->s32PassedIndex >= 0 && d->u32Radius > 0;
  // The conversion serves only as a test that the centre can be expressed as a link position; x
  // and y are not used, and the centre is passed on below in its original units.
  if (!known || !T_CORVIO_bMeterToLink(d->ptCenter, &x, &y)) {
    log_me("[%d]%s: pattern %u (direction %d, start %d) not taken", __LINE__, "T_CORVIO_bGmsgPatternMode",
           (unsigned)d->u32PatternType, (int)d->s32Direction, (int)d->s32StartIndex);
    return TRUE;
  }
  // The radius is scaled by 0.01 on the way, so 2500 in the message arrives as 25.
  T_NAV_vUpdateNetworkPatternMode(d->u32PatternType, d->s32Direction, d->s32StartIndex, d->s32PassedIndex,
                                  d->u32Radius * 0.01, d->ptCenter.x, d->ptCenter.y);
  return TRUE;
}

// ---- The motor's mode messages ----
static U32 s_result(BOOLEAN b) { return b ? KX_STATUS_SUCCESS : KX_STATUS_FAIL; }

BOOLEAN T_CORVIO_bGmsgGoToWaypoint(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  // This order has no acknowledgement, so the result is dropped.
  if (pMsgInfo->pStructMsg) T_CORVIO_bProcessGoToWaypoint((GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg);
  return TRUE;
}

// The waypoint body back with the result.
static void s_waypointAck(GMSG_INFO* pMsgInfo, GMSG_ID_TYPE eAck, BOOLEAN (*pfProcess)(GMSG_CRVO_U_WAYPOINT*))
{
  GMSG_CRVO_U_WAYPOINT* pBody = (GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  if (!pBody) return;
  // Copied before the order is carried out, so the reply repeats the body as it was received, with
  // only the flags replaced by the result.
  GMSG_CRVO_U_WAYPOINT ack = *pBody;
  ack.u32commFlags = s_result(pfProcess(pBody));
  T_CORVIO_vReply(pMsgInfo, eAck, &DT_CRVO_U_WAYPOINT, &ack);
}

BOOLEAN T_CORVIO_bGmsgGoToAnchorix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_waypointAck(pMsgInfo, GMSG_ID_CORVIO_GOTO_AX_ACK, T_CORVIO_bProcessGoToAnchorix);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgStartAnchorix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_waypointAck(pMsgInfo, GMSG_ID_CORVIO_START_AX_ACK, T_CORVIO_bProcessStartAnchorix);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgRouteAdd(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  GMSG_CRVO_U_WAYPOINT* pBody = (GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  // The route orders answer with the bare result, not with the body they received.
  U32 result = s_result(T_CORVIO_bProcessRouteAddGmsg(pBody));
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ROUTE_ADD_ACK, &DT_UNSIGNED32, &result);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgFollowRoute(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_U_ROUTE* pBody = (const GMSG_CRVO_U_ROUTE*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  U32 result = s_result(T_CORVIO_bProcessRouteFollow(pBody));
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, &DT_UNSIGNED32, &result);
  return TRUE;
}

// The Trailix body back without its points, with the result.
static void s_trailixAck(GMSG_INFO* pMsgInfo, GMSG_ID_TYPE eAck, BOOLEAN (*pfProcess)(GMSG_CRVO_U_TRAILIX*))
{
  GMSG_CRVO_U_TRAILIX* pBody = (GMSG_CRVO_U_TRAILIX*)pMsgInfo->pStructMsg;
  if (!pBody) return;
  GMSG_CRVO_U_TRAILIX ack = *pBody;
  ack.u32commFlags = s_result(pfProcess(pBody));
  // The copy above is shallow, so its array still refers to the points of the incoming message;
  // clearing it keeps them out of the reply.
  ack.daPoints = {0, nullptr};
  T_CORVIO_vReply(pMsgInfo, eAck, &DT_CRVO_U_TRAILIX, &ack);
}

BOOLEAN T_CORVIO_bGmsgFollowTrailix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_trailixAck(pMsgInfo, GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK, T_CORVIO_bProcessTrailixFollow);
  return TRUE;
}

// Accepted without any action.
BOOLEAN T_CORVIO_bGmsgFollowTrailixAck(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

BOOLEAN T_CORVIO_bGmsgFollowContour(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_trailixAck(pMsgInfo, GMSG_ID_CORVIO_FOLLOW_CONTOUR_ACK, T_CORVIO_bProcessContourFollow);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgUpdateContour(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_trailixAck(pMsgInfo, GMSG_ID_CORVIO_UPDATE_CONTOUR_ACK, T_CORVIO_bProcessContourUpdate);
  return TRUE;
}
