// Navigation overlays of the radar and 360-degree sonar views (see the header). Every item is
// the plan-view routine with its radar flag set.
#include "t_nav_radar_overlay.h"

#include "l_mutex.h"
#include "gp_navig.h"
#include "t_nav_alarm_draw.h"
#include "t_nav_draw_int.h"
#include "t_nav_lines.h"
#include "t_nav_overlay.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_task.h"
#include "t_nav_wpt_draw.h"
#include "u_convert.h"

#include <atomic>

// Paints navigation items over a radar or sonar picture through the ordinary plan-view routines.
// The radar pass draws marks, route and tracks first, then waypoints, autopilot tracks and finally
// the cursor, each over what came before. The sweep pass draws waypoints alone and first calls an
// optional observer. Both hold RES_NAV_DATA while drawing and share the waypoint loop, which
// differs in the skipped waypoint and the duplicate rule.
static std::atomic<NAV_SWEEP_OVERLAY_OBSERVER> s_pfnSweepObserver{nullptr};

static BOOLEAN s_drawable(const NAV_VIEW_INFO* v) { return v && v->pBitmap && v->pBitmap->pBuffer; }

// The duplicate check is off for a waypoint whose duplicate lies in no visible group (the
// radar also asks that the duplicate's record exist and not be a temporary one).
static BOOLEAN s_checkDuplicates(U16 index, BOOLEAN bRecordRule)
{
  if (!T_NAV_TWR_bIsDuplicateWaypoint(index)) return TRUE;
  const U16 dup = T_NAV_TWR_nGetDuplicateWaypointIndex(index);
  if (dup == NAV_NO_WAYPOINT || T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(dup)) return TRUE;
  if (!bRecordRule) return FALSE;
  const WAYPOINT* d = T_NAV_pGetWaypoint(dup);
  // Here FALSE needs a duplicate that has a record with a status other than 2; a missing record or
  // status 2 leaves the check on.
  return !(d && d->u8Status != 2);
}

// The mask keeps the low 14 bits, so index 0x4005 reads entry 5. Without a table the value is 0.
static S32 s_declutter(const S32* table, U16 index) { return table ? table[index & 0x3FFF] : 0; }

static void s_waypoints(NAV_VIEW_INFO* v, const S32* declutter, U16 skipped, BOOLEAN bRecordRule)
{
  // The settings are read once for the whole pass rather than for each waypoint.
  const NAV_WPT_SETTINGS st = T_NAV_tWaypointSettings();
  S32 scan = 0xFFFF;
  WAYPOINT* w = nullptr;
  while (T_NAV_bScanWaypoints(&scan, &w, FALSE)) {
    const U16 index = (U16)scan;
    // The radar pass leaves out the anchor waypoint here because s_autopilot draws it later, above
    // the tracks. The sweep pass gives NAV_NO_WAYPOINT, having none to leave out.
    if (index == skipped) continue;
    T_NAV_vRenderWaypointWith(&st, index, w, v, s_declutter(declutter, index), TRUE, s_checkDuplicates(index, bRecordRule));
  }
}

static void s_currentTrack(NAV_VIEW_INFO* v)
{
  T_NAV_vRenderTrack(&g_NAV_CurrentTrack, v, TRUE, NAV_DRAW_u32("SNCP", TRACK_STYLE_THIN_LINE), NAV_DRAW_u32("SNCC", 0),
                     TRUE);
}

static void s_trailixs(NAV_VIEW_INFO* v)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t && t->tHeader.nCount != 0 && T_NAV_bGetTrailixVisibility(i)) T_NAV_vRenderTrailix(t, v, TRUE, TRUE, TRUE);
  }
  // The track being moved or copied is held outside the numbered ones, so it is drawn separately,
  // on top of them and with its offset arrow.
  if (g_NAV_tMoveCopyTrlx.tHeader.nCount && g_NAV_tMoveCopyTrlx.tHeader.u32Visible) {
    T_NAV_vRenderTrailix(&g_NAV_tMoveCopyTrlx, v, TRUE, TRUE, TRUE);
    T_NAV_vRenderMoveCopyTrailixOffsetArrow(v, TRUE);
  }
}

// Autopilot tracks, then the anchor waypoint on top: only on a unit that has seen an autopilot.
static void s_autopilot(NAV_VIEW_INFO* v, const S32* declutter, U16 anchorix)
{
  if (!U_NAV_CORVIO_bIsCorvioConnectedBefore()) return;
  // T_NAV_vDrawRadarOverlay already holds this lock when it calls here, so the mutex must let the
  // same task take it again, with one unlock for each lock.
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_trailixs(v);
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  if (g_NAV_CurrentFTCType != 5 && f.pTrailix && f.pTrailix->tHeader.nCount != 0 && f.eTrlxType == TRAILIX_TYPE_REGULAR &&
      f.u16wpt != NAV_NO_WAYPOINT)
    T_NAV_vRenderRouteToTrailix(v);
  L_MUTEX_Unlock(RES_NAV_DATA);
  WAYPOINT* a = anchorix == NAV_NO_WAYPOINT ? nullptr : T_NAV_pGetWaypoint(anchorix);
  if (a) T_NAV_vRenderWaypoint(anchorix, a, v, s_declutter(declutter, anchorix), TRUE, FALSE);
}

void T_NAV_vDrawRadarOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane)
{
  if (!s_drawable(pNVI)) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vRenderWaypointTarget(pNVI, TRUE);
  T_NAV_vRenderWaypointGrid(pNVI, TRUE);
  T_NAV_vRenderAlarmLimits(pNVI, TRUE);
  T_NAV_vRenderRoute(pNVI, TRUE);
  T_NAV_vRenderSavedTracks(pNVI, TRUE);
  s_currentTrack(pNVI);
  const U16 anchorix = (U16)NAV_DRAW_u32("IPSL", NAV_NO_WAYPOINT);
  const S32* declutter = T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane);
  s_waypoints(pNVI, declutter, anchorix, TRUE);
  s_autopilot(pNVI, declutter, anchorix);
  // Drawn last so that no other navigation item covers the cursor.
  if (bRenderCursorWaypoint) {
    T_NAV_vRenderCurosrTrailix(pNVI, TRUE);
    T_NAV_vRenderCursorWaypoint(pNVI, TRUE);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vObserveSweepOverlayForTest(NAV_SWEEP_OVERLAY_OBSERVER pfnObserver) { s_pfnSweepObserver.store(pfnObserver); }

void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane)
{
  // The observer is called before the test for a bitmap, so it also sees calls that draw nothing.
  // The pointer is loaded once, so a change from another task cannot fall between the test and the
  // call.
  if (const NAV_SWEEP_OVERLAY_OBSERVER observe = s_pfnSweepObserver.load()) observe(pNVI, bRenderCursorWaypoint, bLeftPane);
  if (!s_drawable(pNVI)) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_waypoints(pNVI, T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane), NAV_NO_WAYPOINT, FALSE);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

float T_NAV_fRadarDistanceBetweenPoints(const POINT* pptA, const POINT* pptB)
{
  double bearing = 0, nm = 0;
  POSITION a{}, b{};
  // The bearing is worked out first because nv_CalcDistance takes it along with both positions in
  // degrees. Its result is in nautical miles and is converted to the internal distance unit before
  // it is returned.
  nv_RouteAngle(pptA, pptB, &bearing);
  nv_MeterToDegr(pptA, &a);
  nv_MeterToDegr(pptB, &b);
  nv_CalcDistance(&a, &b, bearing, &nm);
  return (float)dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}
