// The chart overlay composition (see the header), the drawing limit and conversions every
// overlay item shares, the orientation label and the 3-D view outline.
#include "t_nav_overlay.h"

#include <string.h>

#include "l_mutex.h"
#include "t_nav_ais_draw.h"
#include "t_nav_alarm_draw.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_corvio_draw.h"
#include "t_nav_draw_int.h"
#include "t_nav_icons.h"
#include "t_nav_lines.h"
#include "t_nav_livemap_colors.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_perspective.h"
#include "t_nav_snapshot.h"
#include "t_nav_task.h"
#include "t_nav_vessel.h"
#include "t_nav_wpt_draw.h"

// Composes the navigation picture of a chart pane by calling the item renderers in a fixed order,
// so a later item covers an earlier one. T_NAV_vDrawChartOverlay checks the view, runs s_underLock
// while holding RES_NAV_DATA, then draws the boat, the north-up items and the colour bar after
// release. The 3-D outline searches the ground for the corners of the bird's-eye view, using the
// file-wide NVI_3D and Display_3D. s_eye has to fill those two before s_project, and so either
// search, may run.
enum { COLOR_WHITE = 35, VENDOR_OUTLINE = 32, OUTLINE_POINTS = 20, FTC_CIRCLE_MODE = 5 };

// On the summit path s_eye copies a whole view record into this. On the other path it sets the
// centre offset, eye offset, scale, rotation and horizon only, so other fields keep what they last
// held.
static NAV_VIEW_INFO NVI_3D;
static tsDisplay Display_3D;

// ---- Shared by the overlay items ----
S32 T_NAV_s32ClipLimitMM(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  // A scale that is zero or negative gives a limit of 0 instead of a division by it.
  if (bRadar) return pNVI->fPixelsPerMM > 0 ? (S32)((float)NAV_VIEW_LIMIT_PIXELS / pNVI->fPixelsPerMM) : 0;
  if (pNVI->nPixelsPerMMM <= 0) return 0;
  // nPixelsPerMMM is pixels per millimetre times 2^20: a scale of 1024 means 1024 mm per pixel, so
  // a limit of 1000 pixels becomes 1024000 mm. The shift needs 64 bits because 2048 << 20 is
  // already 2^31.
  const S64 l = ((S64)NAV_VIEW_LIMIT_PIXELS << 20) / pNVI->nPixelsPerMMM;
  return l > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)l;
}

void T_NAV_vToPixel(const NAV_VIEW_INFO* pNVI, POINT* pPoint, BOOLEAN bRadar)
{
  // The radar scale is a float and the chart scale fixed-point, so bRadar must match the flag
  // given to T_NAV_s32ClipLimitMM for the same item.
  if (bRadar) U_NAV_vConvertMMToRadarPixel(pPoint, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->fPixelsPerMM);
  else U_NAV_vConvertMMToPixel(pPoint, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
}

// ---- Steps of the composition ----
static BOOLEAN s_chartPlusChart(LAYER_ID v)
{
  return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
}
static BOOLEAN s_birdsEyeSplit(LAYER_ID v)
{
  return v == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY || v == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY;
}

void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  // s_underLock calls this with RES_NAV_DATA already held, so the mutex has to allow nested
  // locking by one thread.
  L_MUTEX_LockWait(RES_NAV_DATA);
  S32 n = -1;
  TRACK_HEADER_V3* header = nullptr;
  while (T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, T_NAV_s32ClipLimitMM(pNVI, bRadar), &n, &header)) {
    TRACK_V3* t = T_NAV_NVRAM_pLoadTrack(n);
    if (t) T_NAV_vRenderTrack(t, pNVI, FALSE, T_NAV_nGetTrackStyle(n), T_NAV_nGetTrackColor(n), bRadar);
    // Reached for a null track as well, so each load is paired with one release. The track must
    // not be used after this.
    T_NAV_NVRAM_vReleaseTrack();
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_currentTrack(NAV_VIEW_INFO* v)
{
  T_NAV_vRenderTrack(&g_NAV_CurrentTrack, v, TRUE, NAV_DRAW_u32("SNCP", TRACK_STYLE_THIN_LINE), NAV_DRAW_u32("SNCC", 0),
                     FALSE);
}

static BOOLEAN s_routeShown(const ROUTE* r) { return r && r->nCount != 0 && !r->bHide; }

static void s_savedRoutes(NAV_VIEW_INFO* v, S32 navigated)
{
  // The navigated route is left out here because T_NAV_vRenderRoute draws it. An index of -1
  // matches no route, so then none is left out.
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    ROUTE* r = T_NAV_pGetRoute(i);
    if (s_routeShown(r) && (S32)i != navigated) T_NAV_vRenderSavedRoute(r, v, FALSE);
  }
  // The last route starting at the cursor waypoint is drawn once more, with TRUE, above the other
  // saved routes. No cursor waypoint or no such route gives a null pointer, which s_routeShown
  // rejects.
  const U16 cursor = (U16)NAV_DRAW_u32("ICWP", NAV_NO_WAYPOINT);
  const S32 n = cursor == NAV_NO_WAYPOINT ? -1 : T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(cursor);
  ROUTE* r = n >= 0 ? T_NAV_pGetRoute((U32)n) : nullptr;
  if (s_routeShown(r)) T_NAV_vRenderSavedRoute(r, v, TRUE);
}

// A duplicate whose first copy lies in no visible group is drawn.
static BOOLEAN s_checkDuplicates(U16 index)
{
  if (!T_NAV_TWR_bIsDuplicateWaypoint(index)) return TRUE;
  const U16 dup = T_NAV_TWR_nGetDuplicateWaypointIndex(index);
  const WAYPOINT* d = dup == NAV_NO_WAYPOINT ? nullptr : T_NAV_pGetWaypoint(dup);
  // FALSE comes out in one case only: the other copy exists, its status is not 2 and it lies in no
  // visible group. s_waypoints passes the result on as the renderer's last argument.
  return !(d && d->u8Status != 2 && !T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(dup));
}

static void s_waypoints(NAV_VIEW_INFO* v, const S32* declutter, U16 anchorix)
{
  const NAV_WPT_SETTINGS st = T_NAV_tWaypointSettings();
  S32 scan = 0xFFFF;
  WAYPOINT* w = nullptr;
  while (T_NAV_bScanWaypoints(&scan, &w, FALSE)) {
    const U16 index = (U16)scan;
    // The Anchorix waypoint is held back because s_underLock draws it after the autopilot items,
    // on top of them.
    if (w->u8Status == 0 || w->bHide || index == anchorix) continue;
    // The group filter touches only local waypoints whose status is not 2; others are drawn
    // whatever groups are visible.
    if (w->u8Status != 2 && T_NAV_TWR_bIsLocalWaypoint(index) && !T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(index)) continue;
    // The declutter table is indexed by the low 14 bits: index 0x4005 reads entry 5. Without a
    // table the value is 0.
    T_NAV_vRenderWaypointWith(&st, index, w, v, declutter ? declutter[index & 0x3FFF] : 0, FALSE, s_checkDuplicates(index));
  }
}

static void s_trailixs(NAV_VIEW_INFO* v)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t && t->tHeader.nCount != 0 && T_NAV_bGetTrailixVisibility(i)) T_NAV_vRenderTrailix(t, v, FALSE, TRUE, TRUE);
  }
  // The Trailix being moved or copied is a global of its own, outside the loop over stored ones,
  // and its offset arrow appears only together with it.
  if (g_NAV_tMoveCopyTrlx.tHeader.nCount && g_NAV_tMoveCopyTrlx.tHeader.u32Visible) {
    T_NAV_vRenderTrailix(&g_NAV_tMoveCopyTrlx, v, FALSE, TRUE, TRUE);
    T_NAV_vRenderMoveCopyTrailixOffsetArrow(v, FALSE);
  }
}

// The Trailix the autopilot follows and the contour track, unless circle mode runs.
static void s_followedTrailix(NAV_VIEW_INFO* v)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_CORVIO_vRenderNavTrailix(v);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static bool s_ftcType(S32 type) { return g_NAV_tFTCData.s32FtcType == type || g_NAV_CurrentFTCType == type; }

static void s_autopilotItems(NAV_VIEW_INFO* v)
{
  // This gate covers the stored Trailixs too: without an earlier Corvio connection they appear
  // only in circle mode or with FTC_TYPE_ENGINE.
  if (!U_NAV_CORVIO_bIsCorvioConnectedBefore() && !s_ftcType(FTC_CIRCLE_MODE) && !s_ftcType(FTC_TYPE_ENGINE)) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (s_ftcType(FTC_CIRCLE_MODE)) {
    T_NAV_vDrawCircleModeOverlay(v, FALSE);
  } else {
    T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect1, v, FALSE, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(21));
    T_NAV_CORVIO_vRenderContourSelectDPL(&g_NAV_tFtcDPLContourSelect2, v, FALSE, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(22));
  }
  s_trailixs(v);
  s_followedTrailix(v);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_underLock(NAV_VIEW_INFO* v, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane, BOOLEAN cursor)
{
  // Cleared before any item is drawn, while the flags are drawn near the end, so entries of an
  // earlier frame cannot show up as flags.
  T_NAV_vClearProximityTable();
  const LAYER_ID view = U_VIEW_eCurrentView();
  // The flag selects which boundary setting applies. Only the chart-plus-chart views have one per
  // pane; other views use the main one.
  T_NAV_vRenderSocialFrames(v, s_chartPlusChart(view) ? bLeftPane : TRUE);
  T_NAV_vRenderAisTargets(v, FALSE);
  T_NAV_vRenderWaypointTarget(v, FALSE);
  T_NAV_vRenderWaypointGrid(v, FALSE);
  if (s_birdsEyeSplit(view) && NAV_DRAW_b("SPVO")) T_NAV_nRender3DViewOutline(v);
  T_NAV_vRenderAlarmLimits(v, FALSE);
  T_NAV_vRenderRoute(v, FALSE);
  T_NAV_vRenderSavedTracks(v, FALSE);
  s_currentTrack(v);
  const S32* declutter = T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane);
  const U16 anchorix = (U16)NAV_DRAW_u32("IPSL", NAV_NO_WAYPOINT);
  s_savedRoutes(v, NAV_DRAW_s32("CCRT", -1));
  // The second pass puts the current route back above the tracks and saved routes drawn since the
  // first.
  T_NAV_vRenderRoute(v, FALSE);
  s_waypoints(v, declutter, anchorix);
  s_autopilotItems(v);
  if (anchorix != NAV_NO_WAYPOINT)
    T_NAV_vRenderWaypoint(anchorix, T_NAV_pGetWaypoint(anchorix), v, declutter ? declutter[anchorix & 0x3FFF] : 0, FALSE, FALSE);
  T_NAV_vRenderProximityFlags(v, cursor);
  if (bRenderCursorWaypoint) {
    T_NAV_vRenderCurosrTrailix(v, FALSE);
    T_NAV_vRenderCursorWaypoint(v, FALSE);
  }
}

void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane)
{
  // A missing view, a pane without pixel memory or a scale that is not positive draws nothing, and
  // the lock is not taken.
  if (!pNVI || !pNVI->pBitmap || !pNVI->pBitmap->pBuffer || pNVI->nPixelsPerMMM <= 0) return;
  const BOOLEAN cursor = NAV_DRAW_b("ICAC");
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_underLock(pNVI, bRenderCursorWaypoint, bLeftPane, cursor);
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vRenderBoat(pNVI);
  const LAYER_ID view = U_VIEW_eCurrentView();
  // With two charts side by side, the arrow and its label go on the right pane only.
  if (NAV_DRAW_b("SNUP") && !(s_chartPlusChart(view) && bLeftPane)) {
    T_NAV_vRenderNupArrow(pNVI);
    T_NAV_vRenderOrientationText(pNVI);
  }
  T_NAV_vRenderDPLColorBar(pNVI, s_chartPlusChart(view) && !bLeftPane ? 1 : 0);
  if (bRenderCursorWaypoint) T_NAV_vKeepSnapshotThumbnailView(pNVI);
}

// ---- Orientation label ----
const char* T_NAV_pcOrientationText(void)
{
  BOOLEAN valid = FALSE;
  F32 hdg = 0;
  switch (NAV_DRAW_u32("SCOR", 0)) {
    case 0: return "N-up";
    // Only the validity of the heading counts, not its value: a failed fetch or an invalid heading
    // gives "COG".
    case 1: return H_DATABASE_bFetchFloat(NAV_DRAW_id("IHDC"), &hdg, &valid, nullptr) && valid ? "H-up" : "COG";
    case 2: return "C-up";
    default: return nullptr;
  }
}

void T_NAV_vRenderOrientationText(NAV_VIEW_INFO* pNVI)
{
  // With a box 40 wide and 20 high and an arrow 12 wide, the offsets are -10 - 40 - 6 + 6 = -50
  // and 19 + 10 = 29.
  POINT at = NAV_DRAW_ptBoxRow(pNVI, -10 - NupBox.nWidth - NupArrow.nWidth / 2 + 6, 19 + NupBox.nHeight / 2);
  const char* text = T_NAV_pcOrientationText();
  if (!text) return;
  char buffer[16];
  // The label is copied because the conversion works in place and a string literal must not be
  // written to. The longest label takes 5 of the 16 bytes.
  strcpy(buffer, text);
  U_WSTRING_vReplaceNarrowWithWide(buffer);
  G_STRING_vPut(pNVI->pBitmap, NAV_DRAW_color(COLOR_WHITE), &at, NAV_DRAW_pFont14(), buffer);
}

// ---- 3-D view outline ----
typedef struct {
  // Selects the projection of the 3-D chart renderer instead of the highway view.
  BOOLEAN summit;
  GP_ROTCONTEXT heading;
} PROJECTION;

static POINT s_project(PROJECTION* pr, POINT p)
{
  POINT r;
  // The searches work in a heading-up frame around the eye. The summit projection needs the point
  // turned by the heading first; otherwise this context is reset and turns nothing.
  U_NAV_vRotatePoint(&pr->heading, &p, &r);
  if (pr->summit) T_CHART_3D_vProjectPoint(&r, 0, &NVI_3D.ptOffsetCenterMM, &NVI_3D.ptDataOrigin, &Display_3D);
  else U_NAV_vConvertMMToHighwayViewPixel(&r, 0, &NVI_3D.RotContext, &NVI_3D.CenterOffset, NVI_3D.nPixelsPerMMM, NVI_3D.nEyeOffsetMM);
  return r;
}

// The near edge: the ground point that projects onto the target column of the bottom row.
static void s_nearCorner(PROJECTION* pr, S32 target, POINT* pLL, POINT* pLR)
{
  // Halving search on both axes at once. With an eye offset of 1000 it starts at (500, -500) and
  // moves by 250, 125, 62 and so on down to 1, so x stays between 6 and 994. It relies on the
  // pixel column growing with x and the row with y. The left corner is the mirror image of the
  // right.
  S32 step = NVI_3D.nEyeOffsetMM / 2, x = step, y = -step;
  while (step != 0) {
    const POINT p = s_project(pr, POINT{x, y});
    step /= 2;
    if (p.x == target && p.y == 0) break;
    x += p.x < target ? step : p.x > target ? -step : 0;
    y += p.y < 0 ? step : p.y > 0 ? -step : 0;
  }
  *pLL = POINT{-x, y}, *pLR = POINT{x, y};
}

static POINT s_onHorizon(S32 R, S32 a, S32 side)
{
  // Sine and cosine are scaled by 65536 and adding 0x8000 rounds: R = 1000 with a sine of 32768
  // gives 500. The side is applied after rounding, so left and right points mirror exactly.
  return POINT{side * (S32)(((S64)R * U_NAV_nIntSin(a) + 0x8000) >> 16), (S32)(((S64)R * U_NAV_nIntCos(a) + 0x8000) >> 16)};
}

static S32 s_horizonAngle(PROJECTION* pr, S32 target, S32 R)
{
  // The moves are 16, 8, 4, 2 and 1, so the angle ends between 1 and 63. The size of the outline
  // buffer depends on that bound.
  S32 a = 32, step = 32;
  while (step != 0) {
    const POINT p = s_project(pr, s_onHorizon(R, a, 1));
    if (p.x == target) break;
    step /= 2;
    a += p.x < target ? step : p.x > target ? -step : 0;
  }
  return a;
}

// The eye and heading of the bird's-eye pane; FALSE when the 3-D renderer has no frame.
static BOOLEAN s_eye(const NAV_VIEW_INFO* v, PROJECTION* pr, POINT* pEye, float* pHeading)
{
  pr->summit = NAV_DRAW_b("IBP3");
  if (pr->summit) {
    if (!T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&NVI_3D, &Display_3D)) return FALSE;
    *pEye = NVI_3D.ptCenterMM, *pHeading = NVI_3D.fHeading;
    return TRUE;
  }
  NVI_3D.CenterOffset = POINT{NAV_DRAW_s32("IBCX", 0), NAV_DRAW_s32("IBCY", 0)};
  NVI_3D.nEyeOffsetMM = NAV_DRAW_s32("IBEO", 0);
  NVI_3D.nPixelsPerMMM = NAV_DRAW_s32("IBPM", 0);
  gr_ResetRotationContext(&NVI_3D.RotContext);
  // The same factor of 4 bounds the horizon in T_NAV_u32PerspectiveTests, so the two must change
  // together.
  NVI_3D.nHorizonMM = 4 * NVI_3D.nEyeOffsetMM;
  // With ICAC set, the left pane of the split takes eye and heading from the database; in other
  // cases the boat supplies both.
  if (s_birdsEyeSplit(U_VIEW_eCurrentView()) && U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW && NAV_DRAW_b("ICAC")) {
    *pEye = POINT{NAV_DRAW_s32("ICLN", 0), NAV_DRAW_s32("ICLT", 0)};
    *pHeading = NAV_DRAW_f("ICHD", 0);
  } else {
    *pEye = v->ptBoatMM, *pHeading = v->fBoatHeading;
  }
  return TRUE;
}

S32 T_NAV_nRender3DViewOutline(NAV_VIEW_INFO* pNVI)
{
  NVI_3D.bOldEyes = FALSE;
  const S32 target = NAV_DRAW_s32("IBCR", 0);
  PROJECTION pr = {};
  POINT eye;
  float heading = 0;
  if (!s_eye(pNVI, &pr, &eye, &heading)) return 0;
  const POINT eyeRel = NAV_ptRelative(pNVI, eye);
  gr_ResetRotationContext(&pr.heading);
  if (pr.summit) gr_SetRotationAngle(&pr.heading, -heading);
  POINT ll, lr, pts[OUTLINE_POINTS];
  s_nearCorner(&pr, target, &ll, &lr);
  // The outline has 2n + 6 points: an angle of 20 gives n = 2 and 10 points, and the largest, 63,
  // gives n = 7 and exactly OUTLINE_POINTS. A finer spacing than 8 needs a larger buffer.
  const S32 R = NVI_3D.nHorizonMM, a = s_horizonAngle(&pr, target, R), n = a / 8;
  S32 c = 0;
  pts[c++] = ll, pts[c++] = lr, pts[c++] = s_onHorizon(R, a, 1);
  for (S32 k = n; k >= 1; k--) pts[c++] = s_onHorizon(R, 8 * k, 1);
  pts[c++] = POINT{0, R};
  for (S32 k = 1; k <= n; k++) pts[c++] = s_onHorizon(R, 8 * k, -1);
  pts[c++] = s_onHorizon(R, a, -1), pts[c++] = ll;
  // Turns the heading-up outline to the map's directions; adding eyeRel then places it relative to
  // the pane's centre.
  GP_ROTCONTEXT rot;
  gr_SetRotationAngle(&rot, -heading);
  for (S32 i = 0; i < c; i++) {
    POINT r;
    U_NAV_vRotatePoint(&rot, &pts[i], &r);
    pts[i] = POINT{r.x + eyeRel.x, r.y + eyeRel.y};
  }
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, VENDOR_OUTLINE);
  NAV_DRAW_vPenStyle(gc, 1, 2);
  T_NAV_vRenderPolyLineMM(pts, c, pNVI, FALSE);
  // Puts the thin pen back for the items drawn after this one.
  NAV_DRAW_vPenStyle(gc, 0, 1);
  return c;
}
