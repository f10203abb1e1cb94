// Perspective drawing and the shared-map tile frames (see the header).
#include "t_nav_perspective.h"

#include <stdlib.h>

#include "g_art.h"
#include "gp_navig.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_overlay_nbr.h"
#include "t_chart_3d.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "u_socialdatamng.h"

// Draws lines, tracks, Trailixs and skipped legs in the perspective view, and the shared-map tile
// frames in the plan view. Perspective lines run through a PATH: s_pathStart takes the first point
// and s_pathStep each further one, testing, clipping and projecting it. Points must be made
// relative to the view centre before they enter a path. bSummitRender switches testing, projection
// and clipping between the 3-D chart renderer and the highway view, and the three must agree for
// one frame. Pen settings live in the shared graphics context, so most drawing routines here end
// with s_resetPen.
enum {
  MASK_3D_RIGHT = 8,
  MASK_3D_LEFT = 4,
  MASK_3D_NEAR = 18,
  MASK_3D_HORIZON = 0,
  VENDOR_SKIPPED = 7,
  VENDOR_TILE = 9,
  CRUMB_ROOM = 3,  // a breadcrumb this close to the last one is left out
};

// ---- Pictures: breadcrumbs shade from the bottom row (near) to the horizon (far) ----
const ICON* const s_pCurrentTrackpointIcons[NAV_CRUMB_ROWS] = {&Wpt_Temp1, &Wpt_Temp2, &Wpt_Temp3, &Wpt_Temp4,
                                                               &Wpt_Temp5, &Wpt_Temp6, &Wpt_Temp7, &Wpt_Temp8,
                                                               &Wpt_Temp9, &Wpt_Temp10, &Wpt_Temp11};
// s_breadcrumbs indexes this table and the current-track one with the same row number, so both
// need NAV_CRUMB_ROWS entries in the same near-to-far order.
const ICON* const s_pSavedTrackpointIcons[NAV_CRUMB_ROWS] = {&Wpt_Save1, &Wpt_Save2, &Wpt_Save3, &Wpt_Save4,
                                                             &Wpt_Save5, &Wpt_Save6, &Wpt_Save7, &Wpt_Save8,
                                                             &Wpt_Save9, &Wpt_Save10, &Wpt_Save11};

// ---- Visible area and projection ----
static BOOLEAN s_in3D(const NAV_VIEW_INFO* v, POINT p, U32 mask)
{
  return T_CHART_3D_bIn3DView(&p, mask, const_cast<NAV_VIEW_INFO*>(v));
}

U32 T_NAV_u32PerspectiveTests(const NAV_VIEW_INFO* pNVI, POINT p)
{
  // A set bit means the point lies inside that edge. The renderer is asked once per edge so that
  // both view kinds give the same four bits.
  if (pNVI->bSummitRender) {
    return (s_in3D(pNVI, p, MASK_3D_RIGHT) ? NAV_PV_RIGHT : 0) | (s_in3D(pNVI, p, MASK_3D_LEFT) ? NAV_PV_LEFT : 0) |
           (s_in3D(pNVI, p, MASK_3D_NEAR) ? NAV_PV_NEAR : 0) | (s_in3D(pNVI, p, MASK_3D_HORIZON) ? NAV_PV_HORIZON : 0);
  }
  POINT r;
  U_NAV_vRotatePoint(&pNVI->RotContext, &p, &r);
  // 64 bits keep 2 * x and 4 * E from overflowing for distant points or a high eye.
  const S64 E = pNVI->nEyeOffsetMM, x = r.x, y = r.y;
  // Capped because the distance test takes a 32-bit limit.
  const S64 horizon = 4 * E > 0x7FFFFFFF ? 0x7FFFFFFF : 4 * E;
  // The view widens with distance. With E = 1000 the near edge is y = -500, where x may reach 250
  // either way; at y = 100 it may reach 550, so (600, 100) fails only the right test. The horizon
  // test can use the unrotated point, since turning does not change its distance.
  return (2 * x - y <= E ? NAV_PV_RIGHT : 0) | (2 * x + y >= -E ? NAV_PV_LEFT : 0) | (2 * y >= -E ? NAV_PV_NEAR : 0) |
         (U_NAV_bDistanceLessThanOrEqual(p, (S32)horizon) ? NAV_PV_HORIZON : 0);
}

BOOLEAN T_NAV_bPerspectiveInView(const NAV_VIEW_INFO* pNVI, POINT p)
{
  // The summit view answers with a single query of its own rather than by combining the four edge
  // bits.
  if (pNVI->bSummitRender) return s_in3D(pNVI, p, 127);
  return T_NAV_u32PerspectiveTests(pNVI, p) == NAV_PV_ALL;
}

POINT T_NAV_ptPerspectiveProject(const NAV_VIEW_INFO* pNVI, POINT p)
{
  NAV_VIEW_INFO* v = const_cast<NAV_VIEW_INFO*>(pNVI);
  if (pNVI->bSummitRender) {
    // The point is a by-value copy, so projecting in place leaves the caller's point alone.
    T_CHART_3D_vProjectPoint(&p, 0, &v->ptOffsetCenterMM, &v->ptDataOrigin, nullptr);
    return p;
  }
  U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM,
                                     pNVI->nEyeOffsetMM);
  return p;
}

// Moves both ends in place, so callers that still need the original points must pass copies.
static BOOLEAN s_clip(NAV_VIEW_INFO* v, POINT* p, POINT* q)
{
  if (v->bSummitRender) return T_CHART_3D_bClipLineTo3DView(p, q, &v->RotContext, v);
  return U_NAV_bClipLineToHighwayView(p, q, &v->RotContext, v->nEyeOffsetMM);
}

// ---- The path: the polyline rules shared by lines, tracks and Trailixs ----
typedef struct {
  NAV_VIEW_INFO* v;
  BOOLEAN on;  // the pen stands on the path's last point
  // Holds the point as given, not its clipped end, so the next segment starts from its true
  // position.
  POINT prev;
  // Kept so that each point's edge tests run once, although the point belongs to two segments.
  U32 prevTests;
} PATH;

static void s_moveTo(GR_CONTEXT* gc, POINT p) { gr_SetAbsPenPos(gc, p.x, p.y); }
static void s_lineTo(GR_CONTEXT* gc, POINT p) { gr_DrawAbsLine(gc, p.x, p.y); }

static void s_pathStart(PATH* path, POINT p)
{
  path->prevTests = T_NAV_u32PerspectiveTests(path->v, p);
  path->on = T_NAV_bPerspectiveInView(path->v, p);
  path->prev = p;
  // A first point out of view leaves the pen where it was; s_pathStep places it once a segment
  // enters the view.
  if (path->on) s_moveTo(&path->v->GrContext, T_NAV_ptPerspectiveProject(path->v, p));
}

// Whether a segment of which neither end is in view may still cross the visible area.
static BOOLEAN s_mayCross(U32 p, U32 q)
{
  // If neither end is inside one of these edges, the whole segment lies beyond it and is dropped.
  // The horizon is not tested this way, because a line between two points outside a circle can
  // still cross it.
  const BOOLEAN right = (p | q) & NAV_PV_RIGHT, left = (p | q) & NAV_PV_LEFT, nearer = (p | q) & NAV_PV_NEAR;
  // False only when both ends are between the side edges and both are beyond the horizon.
  const BOOLEAN spread = !(p & NAV_PV_LEFT) || !(p & NAV_PV_RIGHT) || !(q & NAV_PV_RIGHT) || (p & NAV_PV_HORIZON) ||
                         !(q & NAV_PV_LEFT) || (q & NAV_PV_HORIZON);
  return right && left && nearer && spread;
}

// The next point; bDraw FALSE only moves the pen (a gap of a track).
static void s_pathStep(PATH* path, POINT p, BOOLEAN bDraw)
{
  NAV_VIEW_INFO* v = path->v;
  GR_CONTEXT* gc = &v->GrContext;
  const U32 tests = T_NAV_u32PerspectiveTests(v, p);
  const BOOLEAN in = T_NAV_bPerspectiveInView(v, p);
  if (in && path->on) {
    const POINT px = T_NAV_ptPerspectiveProject(v, p);
    bDraw ? s_lineTo(gc, px) : s_moveTo(gc, px);
  } else if (path->on || s_mayCross(tests, path->prevTests)) {
    // Copies, because clipping moves them while path->prev must end up with the unclipped point.
    POINT a = p, b = path->prev;
    if (s_clip(v, &a, &b)) {
      // The pen may be standing elsewhere, so it first goes to the clipped end on the previous
      // point's side.
      s_moveTo(gc, T_NAV_ptPerspectiveProject(v, b));
      const POINT pa = T_NAV_ptPerspectiveProject(v, a);
      bDraw ? s_lineTo(gc, pa) : s_moveTo(gc, pa);
    } else if (in) {
      // Clipping found nothing to draw, but the point is in view. The pen must still move there,
      // because the next step draws from it when path->on is set.
      s_moveTo(gc, T_NAV_ptPerspectiveProject(v, p));
    }
  }
  path->on = in;
  path->prev = p;
  path->prevTests = tests;
}

static void s_path(NAV_VIEW_INFO* v, const POINT* pts, S32 n)
{
  if (n < 2) return;
  PATH path = {v, FALSE, {}, 0};
  s_pathStart(&path, pts[0]);
  for (S32 i = 1; i < n; i++) s_pathStep(&path, pts[i], TRUE);
}

static void s_resetPen(GR_CONTEXT* gc)
{
  // The plain state other items expect: a thin solid pen with the pattern off.
  NAV_DRAW_vPenStyle(gc, 0, 1);
  gr_SetPatternStatus(gc, FALSE);
}

void T_NAV_vRenderPerspectivePolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI)
{
  if (!pptBuffer || nPointCount < 2) return;
  // The wide pen stays set on return and the colour is the caller's, so the caller has to restore
  // the pen.
  NAV_DRAW_vPenStyle(&pNVI->GrContext, 1, 2);
  s_path(pNVI, pptBuffer, nPointCount);
}

// ---- Tracks ----
static U32 s_trackColor(U32 c)
{
  const U32 pal = NAV_DRAW_u32("SPAL", 0);
  // Three pairs of colour and palette are replaced; the rest pass through, so 12 turns into 15
  // under palette 2 but stays 12 under palette 1. Breadcrumbs take their look from the pictures
  // and ignore the result.
  if (c == 15 && pal == 1) return 0;
  if (c == 12 && pal == 2) return 15;
  if (c == 0 && pal == 3) return 15;
  return c;
}

static void s_trackLines(TRACK_V3* t, NAV_VIEW_INFO* v, U32 style, U32 color)
{
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 0, 1);
  gr_SetColor(gc, color);
  if (style == TRACK_STYLE_SHORT_DASHED_LINE) {
    gr_SetPatternType(gc, NAV_DRAW_PATTERN_TABLE);
    // Restarts the dash pattern, so a track's dashes do not depend on what was drawn before it.
    gr_ResetPattern(gc);
    gr_SetPatternStatus(gc, TRUE);
  }
  if (style == TRACK_STYLE_WIDE_LINE) NAV_DRAW_vPenStyle(gc, 1, 2);
  U16 it = 0;
  POINT mm;
  PATH path = {v, FALSE, {}, 0};
  BOOLEAN first = TRUE, prevNormal = FALSE;
  TRACKPOINT_TYPE kind;
  while ((kind = U_NAV_eScanTrack(t, &it, &mm, nullptr)) != TRACKPOINT_INVALID) {
    const POINT p = NAV_ptRelative(v, mm);
    const BOOLEAN normal = kind == TRACKPOINT_NORMAL;
    if (first) s_pathStart(&path, p);
    else s_pathStep(&path, p, normal && prevNormal);
    first = FALSE, prevNormal = normal;
  }
  s_resetPen(gc);
}

static void s_breadcrumbs(TRACK_V3* t, NAV_VIEW_INFO* v, BOOLEAN bCurrent)
{
  const ICON* const* icons = bCurrent ? s_pCurrentTrackpointIcons : s_pSavedTrackpointIcons;
  // Keeps the division below from dividing by zero or a negative height.
  const S32 rows = v->CenterOffset.y > 0 ? v->CenterOffset.y : 1;
  U16 it = 0;
  // The mark starts far off the picture so that the first visible point is not taken for a close
  // neighbour.
  POINT mm, mark{-1000, -1000};
  TRACKPOINT_TYPE kind;
  while ((kind = U_NAV_eScanTrack(t, &it, &mm, nullptr)) != TRACKPOINT_INVALID) {
    const POINT rel = NAV_ptRelative(v, mm);
    if (!T_NAV_bPerspectiveInView(v, rel)) continue;
    const POINT px = T_NAV_ptPerspectiveProject(v, rel);
    // Both distances must be small: after a mark at (100, 50), a point at (103, 53) is left out
    // and one at (104, 50) is kept.
    if (abs(px.x - mark.x) <= CRUMB_ROOM && abs(px.y - mark.y) <= CRUMB_ROOM) continue;
    if (kind == TRACKPOINT_NORMAL) {
      // With 11 pictures and 110 rows, pixel row 25 gives 275 / 110 = 2, the third picture. Row
      // 110 would give 11, so the index is held within the table.
      const S64 k = (S64)px.y * NAV_CRUMB_ROWS / rows;
      const POINT ll{px.x - 1, px.y - 1};
      G_ICON_vPut(v->pBitmap, icons[k < 0 ? 0 : k > NAV_CRUMB_ROWS - 1 ? NAV_CRUMB_ROWS - 1 : k], &ll);
    }
    // Set for points that are not normal too, so a normal point right beside one gets no crumb.
    mark = px;
  }
}

void T_NAV_vRenderPerspectiveTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color)
{
  if (!pTrack || !pNVI) return;
  BOOLEAN shown = TRUE;
  // The current track is hidden only when the setting is read and is off; a failed read leaves it
  // shown.
  if (bCurrentTrack && H_DATABASE_bFetchBoolean(NAV_DRAW_id("SCTV"), &shown, nullptr, nullptr) && !shown) return;
  const U32 color = s_trackColor(u32Color);
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    s_breadcrumbs(pTrack, pNVI, bCurrentTrack);
    return;
  }
  if (pTrack->tHeader.u16Count < (bCurrentTrack ? 1 : 2)) return;
  s_trackLines(pTrack, pNVI, u32Style, color);
}

// ---- Trailixs ----
void T_NAV_vRenderPerspectiveTrailixIcon(NAV_VIEW_INFO* pNVI, S32 x, S32 y, const ICON* pIcon)
{
  const POINT rel = NAV_ptRelative(pNVI, POINT{x, y});
  if (!pIcon || !T_NAV_bPerspectiveInView(pNVI, rel)) return;
  const POINT px = T_NAV_ptPerspectiveProject(pNVI, rel);
  // Centres the picture on the point and stands its lower edge there: a width of 9 starts 4 pixels
  // to the left.
  const POINT ll{px.x - (pIcon->nWidth - 1) / 2, px.y};
  G_ICON_vPut(pNVI->pBitmap, pIcon, &ll);
}

void T_NAV_vRenderPerspectiveTrailix(NAV_VIEW_INFO* pNVI, TRAILIX* pTrailix, S32 nStart, S32 nEnd, U32 u32Color,
                                     U32 u32Style, BOOLEAN bShowStart, BOOLEAN bShowEnd)
{
  if (!pTrailix || pTrailix->tHeader.nCount == 0 || pTrailix->tHeader.u32DateTime == 0) return;
  // The stored count is capped at the array size, so no index below can run past aTrackPoints.
  const S32 n = pTrailix->tHeader.nCount < NAV_TRAILIX_POINTS ? (S32)pTrailix->tHeader.nCount : (S32)NAV_TRAILIX_POINTS;
  // With 10 points, a range of -5 to 50 becomes 0 to 9. A range that ends up with fewer than two
  // points draws no line, but the end icons still follow.
  const S32 from = nStart < 0 ? 0 : nStart, to = nEnd > n - 1 ? n - 1 : nEnd;
  GR_CONTEXT* gc = &pNVI->GrContext;
  s_resetPen(gc);
  gr_SetColor(gc, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(u32Color));
  if (u32Style == TRAILIX_STYLE_WIDE_LINE) NAV_DRAW_vPenStyle(gc, 1, 2);
  if (to > from) {
    PATH path = {pNVI, FALSE, {}, 0};
    s_pathStart(&path, NAV_ptRelative(pNVI, pTrailix->aTrackPoints[from]));
    for (S32 i = from + 1; i <= to; i++) s_pathStep(&path, NAV_ptRelative(pNVI, pTrailix->aTrackPoints[i]), TRUE);
  }
  const BOOLEAN dark = NAV_DRAW_u32("SPAL", 0) == 1;
  // The icons mark the ends of the whole Trailix, not of the requested range.
  const POINT first = pTrailix->aTrackPoints[0], last = pTrailix->aTrackPoints[n - 1];
  if (bShowStart) T_NAV_vRenderPerspectiveTrailixIcon(pNVI, first.x, first.y, dark ? &Wpt_pin_start_icon : &Wpt_pin_start_wht_icon);
  if (bShowEnd) T_NAV_vRenderPerspectiveTrailixIcon(pNVI, last.x, last.y, dark ? &Wpt_pin_end_icon : &Wpt_pin_end_wht_icon);
  s_resetPen(gc);
}

// ---- Skipped legs ----
static BOOLEAN s_inCurrentRoute(U16 index)
{
  const ROUTE& r = g_NAV_CurrentRoute;
  const U32 n = r.nCount < NAV_ROUTE_POINTS ? r.nCount : (U32)NAV_ROUTE_POINTS;
  for (U32 i = 0; i < n; i++)
    if (r.anWaypoint[i] == index) return TRUE;
  return FALSE;
}

static BOOLEAN s_waypointRel(NAV_VIEW_INFO* v, U16 index, POINT* p)
{
  const WAYPOINT* w = index == NAV_NO_WAYPOINT ? nullptr : T_NAV_pGetWaypoint(index);
  // A missing waypoint leaves the output untouched, so callers use the point only after TRUE.
  if (!w) return FALSE;
  *p = NAV_ptRelative(v, w->pt);
  return TRUE;
}

void T_NAV_vRenderPerspectiveSkipedLeg(ROUTE* pRoute, NAV_VIEW_INFO* pNVI)
{
  if (!pRoute || !pNVI) return;
  const S32 n = pRoute->nCount < NAV_ROUTE_POINTS ? (S32)pRoute->nCount : (S32)NAV_ROUTE_POINTS;
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, VENDOR_SKIPPED);
  POINT leg[2];
  // Joins the start of the current route to the stored route's first waypoint when the current
  // route no longer holds it. Both lookups must succeed, as they fill the two ends.
  if (n > 0 && !s_inCurrentRoute(pRoute->anWaypoint[0]) && g_NAV_CurrentRoute.nCount > 0 &&
      s_waypointRel(pNVI, g_NAV_CurrentRoute.anWaypoint[0], &leg[0]) && s_waypointRel(pNVI, pRoute->anWaypoint[0], &leg[1]))
    T_NAV_vRenderPerspectivePolyLineMM(leg, 2, pNVI);
  for (S32 i = 0; i + 1 < n; i++) {
    const U16 a = pRoute->anWaypoint[i], b = pRoute->anWaypoint[i + 1];
    // A leg counts as skipped when either end is missing from the current route. With stored
    // waypoints 1, 2, 3, 4 and current 7, 3, 4, the legs 7-1, 1-2 and 2-3 are drawn and 3-4 is
    // not.
    if ((!s_inCurrentRoute(a) || !s_inCurrentRoute(b)) && s_waypointRel(pNVI, a, &leg[0]) && s_waypointRel(pNVI, b, &leg[1]))
      T_NAV_vRenderPerspectivePolyLineMM(leg, 2, pNVI);
  }
  s_resetPen(gc);
}

// ---- Shared-map tile frames ----
static POINT s_tilePixel(NAV_VIEW_INFO* v, double lat, double lon)
{
  POINT mm{};
  const POSITION pos{lat, lon};
  nv_DegrToMeter(&pos, &mm);
  POINT p = NAV_ptRelative(v, mm);
  // Frames use the plan-view conversion, not the perspective projection.
  U_NAV_vConvertMMToPixel(&p, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  return p;
}

static void s_tileFrame(NAV_VIEW_INFO* v, U32 bits, double latMin, double latMax, double lonMin, double lonMax)
{
  GR_CONTEXT* gc = &v->GrContext;
  const POINT ul = s_tilePixel(v, latMax, lonMin), ur = s_tilePixel(v, latMax, lonMax);
  const POINT lr = s_tilePixel(v, latMin, lonMax), ll = s_tilePixel(v, latMin, lonMin);
  // The top edge needs bit 8 and the left edge bit 4; the right and bottom edges are drawn for
  // each frame. Without the top edge the pen must still start at the upper right corner.
  if (bits & 8) {
    s_moveTo(gc, ul);
    s_lineTo(gc, ur);
  } else {
    s_moveTo(gc, ur);
  }
  s_lineTo(gc, lr);
  s_lineTo(gc, ll);
  if (bits & 4) s_lineTo(gc, ul);
}

void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane)
{
  const NAV_SETTINGS* s = T_NAV_pSettings();
  const BOOLEAN shown = bLeftPane ? s->bDepthoraShowBoundaryMain : s->bDepthoraShowBoundaryRight;
  if (!pNVI || !shown || pNVI->nPixelsPerMMM <= 0 || !U_SOCIALDATAMNG_bDisplayChartTiles(pNVI->nPixelsPerMMM)) return;
  const S64 side = pNVI->pBitmap->pixels_high > pNVI->pBitmap->pixels_wide ? pNVI->pBitmap->pixels_high : pNVI->pBitmap->pixels_wide;
  // Half the longer side in millimetres: 800 pixels at a scale of 1024 give 819200 mm across, so
  // 409600 each way. The positive-scale check above protects this division.
  const S64 S = (side << 20) / pNVI->nPixelsPerMMM / 2;
  // Only x wraps around the globe, so the left edge can have a larger longitude than the right
  // one.
  const POINT ul{NAV_s32WrapX(pNVI->ptCenterMM.x - S), (S32)(pNVI->ptCenterMM.y + S)};
  const POINT lr{NAV_s32WrapX(pNVI->ptCenterMM.x + S), (S32)(pNVI->ptCenterMM.y - S)};
  POSITION upperLeft{}, lowerRight{};
  nv_MeterToDegr(&ul, &upperLeft);
  nv_MeterToDegr(&lr, &lowerRight);
  // The enumeration has to come before the loop that fetches tiles one by one. With no tiles the
  // pen is left untouched.
  if (U_SOCIALDATAMNG_s32EnumerateChartTiles(lowerRight.lat, upperLeft.lat, upperLeft.lon, lowerRight.lon) <= 0) return;
  GR_CONTEXT* gc = &pNVI->GrContext;
  NAV_DRAW_vPenStyle(gc, 0, 1);
  gr_SetColor(gc, VENDOR_TILE);
  for (;;) {
    double a = 0, b = 0, c = 0, d = 0;
    const U32 bits = U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d);
    // Bit 1 ends the list and is tested first, so that entry is not drawn. An entry without bit 2
    // is passed over and the loop goes on.
    if (bits & 1) break;
    if (bits & 2) s_tileFrame(pNVI, bits, a, b, c, d);
  }
  s_resetPen(gc);
}
