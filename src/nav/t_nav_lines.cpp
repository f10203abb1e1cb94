// Routes, tracks and Trailixs in plan view (see the header).
#include "t_nav_lines.h"

#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_icon.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_edit.h"
#include "t_nav_icons.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_task.h"
#include "t_startup.h"

// Turns routes, tracks and Trailixs held in Mercator metres into lines, icons and names on a
// pane's bitmap. A drawing function first makes its points relative to the pane and drops items
// whose box misses it. It then sets colour and pen and passes the points to
// T_NAV_vRenderPolyLineMM, which clips in metres and converts only what is left to pixels. Tracks
// are the exception: they are scanned point by point and drawn straight from that loop. Colour,
// pen and pattern are state in the pane's GrContext, so a function that widens the pen or turns on
// the pattern has to undo it for the next drawing.
NAV_TRAILIX_FOLLOW g_NAV_tNavTrlxData = {nullptr, FALSE, NAV_NO_WAYPOINT, 0, 0, FALSE, {0, 0}};
TRAILIX g_NAV_tMoveCopyTrlx = {};

// The COLOR_ entries pass through NAV_DRAW_grColor or NAV_DRAW_color before use, while the VENDOR_
// entries go to gr_SetColor as they are, so the two groups cannot be exchanged. NAME_ROOM is the
// size of the local name buffers.
enum {
  COLOR_DARK = 32,
  COLOR_HIGHLIGHT = 36,
  COLOR_WHITE = 35,
  COLOR_NAME = 101,
  COLOR_NAME_BOX = 100,
  COLOR_COMING = 238,
  COLOR_POPUP = 236,
  VENDOR_GUIDE = 20,
  VENDOR_SKIPPED = 7,
  NAME_ROOM = 24,
};
// A colour value, not a palette index: it is used only together with GR_DIRECT_COLOUR.
static const COLOR SAVED_ROUTE_RGB = 0xBDD7;

// Scratch points in metres relative to the pane. ptRoutePoint is shared by the skipped legs, the
// stored routes and the popup, so its contents hold only until the next of these runs.
static POINT ptRoutePoint[NAV_ROUTE_POINTS];
static POINT ptTrailixPoint[NAV_TRAILIX_POINTS];
static POINT aTrailixPoints[NAV_TRAILIX_POINTS];
static POINT s_aNavigated[NAV_ROUTE_POINTS];

// ---- Shared steps ----
static BOOLEAN s_missing(POINT p) { return p.x == 0 || p.y == 0; }
// Stored positions relative to the pane; a missing one is kept as it is.
static POINT s_relativeKept(const NAV_VIEW_INFO* v, POINT p) { return s_missing(p) ? p : NAV_ptRelative(v, p); }

// Quick rejection: both ends lie beyond the same side. FALSE does not prove that the segment meets
// the box. With L = 100, the line from (-250, 0) to (0, 250) passes outside the upper left corner
// and still gives FALSE, so the polyline checks the clipped ends again.
static BOOLEAN s_sameSideOut(POINT a, POINT b, S32 L)
{
  return (a.x < -L && b.x < -L) || (a.x > L && b.x > L) || (a.y < -L && b.y < -L) || (a.y > L && b.y > L);
}
// The edges count as inside, because a clipped end lies exactly on one.
static BOOLEAN s_inBox(POINT p, S32 L) { return p.x >= -L && p.x <= L && p.y >= -L && p.y <= L; }

// The limit of stored items: the metres the larger side of the bitmap covers.
static S32 s_itemLimit(const NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  // 64 bits are needed for the shift below: from 2048 pixels on, side << 20 no longer fits a
  // signed 32-bit value.
  const S64 side = v->pBitmap->pixels_wide > v->pBitmap->pixels_high ? v->pBitmap->pixels_wide : v->pBitmap->pixels_high;
  if (bRadar) return v->fPixelsPerMM > 0 ? (S32)(side / v->fPixelsPerMM) : 0;
  // The chart scale is in pixels per 2^20 metres. A side of 800 pixels at nPixelsPerMMM = 1048576,
  // one pixel per metre, gives a limit of 800 m. Callers apply it to both sides of zero, so the
  // accepted box is twice as wide as the side. A scale of zero or less gives 0 instead of a
  // division.
  const S64 h = v->nPixelsPerMMM > 0 ? (side << 20) / v->nPixelsPerMMM : 0;
  // Capped because at small scales the quotient can exceed 32 bits, and a wrapped negative limit
  // would reject everything.
  return h > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)h;
}

// Returns the context to the thin pen without pattern, so that a style set for one item does not
// carry over to the next.
static void s_resetPen(GR_CONTEXT* gc)
{
  NAV_DRAW_vPenStyle(gc, 0, 1);
  gr_SetPatternStatus(gc, FALSE);
}

// The points are copied to a local pair, so callers may pass elements of the static buffers.
static void s_twoPoints(NAV_VIEW_INFO* v, POINT a, POINT b, BOOLEAN bRadar)
{
  POINT p[2] = {a, b};
  T_NAV_vRenderPolyLineMM(p, 2, v, bRadar);
}

// A relative segment clipped to the limit and converted; FALSE when nothing of it is left.
static BOOLEAN s_clipToPixels(const NAV_VIEW_INFO* v, POINT* a, POINT* b, BOOLEAN bRadar)
{
  const S32 L = T_NAV_s32ClipLimitMM(v, bRadar);
  // On FALSE the ends are still in metres; on TRUE both are pixels, ready for NAV_DRAW_vLine.
  if (s_sameSideOut(*a, *b, L)) return FALSE;
  U_NAV_vClipLineToBox(a, b, -L, L);
  T_NAV_vToPixel(v, a, bRadar);
  T_NAV_vToPixel(v, b, bRadar);
  return TRUE;
}

// penOn means that the context's pen already stands at the previous point, inside the box. While
// that holds and the next point is inside too, the line is simply extended, which keeps it
// connected. Otherwise the segment is clipped and the pen set anew at its start. The caller's
// buffer is only read; conversion works on copies.
void T_NAV_vRenderPolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  if (nPointCount <= 0) return;
  GR_CONTEXT* gc = &pNVI->GrContext;
  const S32 L = T_NAV_s32ClipLimitMM(pNVI, bRadar);
  // A first point outside places no pen; the first segment that reaches the box does it instead.
  BOOLEAN penOn = NAV_bInside(pptBuffer[0], L);
  if (penOn) {
    POINT p = pptBuffer[0];
    T_NAV_vToPixel(pNVI, &p, bRadar);
    gr_SetAbsPenPos(gc, p.x, p.y);
  }
  for (S32 i = 1; i < nPointCount; i++) {
    const POINT Q = pptBuffer[i - 1], P = pptBuffer[i];
    if (penOn && NAV_bInside(P, L)) {
      POINT p = P;
      T_NAV_vToPixel(pNVI, &p, bRadar);
      if (p.x != 0 && p.y != 0) gr_DrawAbsLine(gc, p.x, p.y);
      continue;
    }
    // With penOn the previous point is inside, so the segment cannot lie wholly beyond one side
    // and the test is not needed.
    if (!penOn && s_sameSideOut(Q, P, L)) continue;
    POINT a = Q, b = P;
    U_NAV_vClipLineToBox(&a, &b, -L, L);
    // If clipping left P where it was, the line ends at P and the next segment can extend it. With
    // L = 100, (-200, 0) to (50, 0) is drawn from (-100, 0) and leaves penOn TRUE; (50, 0) to
    // (200, 0) ends at (100, 0) and leaves it FALSE.
    penOn = b.x == P.x && b.y == P.y;
    // An end still outside after clipping means that the segment passed a corner without touching
    // the box.
    if (!s_inBox(a, L) || !s_inBox(b, L)) continue;
    T_NAV_vToPixel(pNVI, &a, bRadar);
    T_NAV_vToPixel(pNVI, &b, bRadar);
    gr_SetAbsPenPos(gc, a.x, a.y);
    // s_relativeKept leaves a missing point with a zero coordinate, so a leg that starts at one is
    // not drawn here.
    if (Q.x != 0 && Q.y != 0) gr_DrawAbsLine(gc, b.x, b.y);
  }
}

// ---- Current route ----
static BOOLEAN s_lastWaypoint(POINT* pPt)
{
  const ROUTE& r = g_NAV_CurrentRoute;
  // The count is capped at the array size before it is used as an index. An empty route or an
  // unknown waypoint returns FALSE and leaves *pPt unset.
  const U32 n = r.nCount < (U32)NAV_ROUTE_POINTS ? (U32)r.nCount : (U32)NAV_ROUTE_POINTS;
  const WAYPOINT* w = n ? T_NAV_pGetWaypoint(r.anWaypoint[n - 1]) : nullptr;
  if (w) *pPt = w->pt;
  return w != nullptr;
}

static BOOLEAN s_inCurrentRoute(U16 index)
{
  const ROUTE& r = g_NAV_CurrentRoute;
  const U32 n = r.nCount < (U32)NAV_ROUTE_POINTS ? (U32)r.nCount : (U32)NAV_ROUTE_POINTS;
  for (U32 i = 0; i < n; i++)
    if (r.anWaypoint[i] == index) return TRUE;
  return FALSE;
}

// An unknown index gives (0, 0), which s_missing recognises; s_relativeKept then passes it on
// unchanged.
static POINT s_waypointPt(U16 index)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  return w ? w->pt : POINT{};
}

// Draws the legs of the stored route that have at least one end no longer in the current route.
// With 4, 7, 9, 12 stored and 9, 12 current, the legs 4-7 and 7-9 are drawn and 9-12 is left out.
// As waypoint 4 is skipped, a line also joins 9, the current first, to 4.
static void s_skippedLegs(NAV_VIEW_INFO* v, const ROUTE* stored, BOOLEAN bRadar)
{
  const S32 n = stored->nCount < NAV_ROUTE_POINTS ? (S32)stored->nCount : (S32)NAV_ROUTE_POINTS;
  BOOLEAN skip[NAV_ROUTE_POINTS];
  for (S32 i = 0; i < n; i++) {
    skip[i] = !s_inCurrentRoute(stored->anWaypoint[i]);
    ptRoutePoint[i] = s_relativeKept(v, s_waypointPt(stored->anWaypoint[i]));
  }
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetColor(gc, VENDOR_SKIPPED);
  if (n > 0 && skip[0]) {
    // Reading entry 0 of the current route relies on T_NAV_vRenderRoute having returned already
    // for an empty one.
    const POINT first = s_waypointPt(g_NAV_CurrentRoute.anWaypoint[0]), storedFirst = s_waypointPt(stored->anWaypoint[0]);
    if (!s_missing(first) && !s_missing(storedFirst))
      s_twoPoints(v, NAV_ptRelative(v, first), NAV_ptRelative(v, storedFirst), bRadar);
  }
  // The legs are passed one at a time because those between two kept waypoints must be left out. A
  // route of one point or none has no leg.
  for (S32 i = 0; i + 1 < n; i++)
    if ((skip[i] || skip[i + 1]) && ptRoutePoint[i].x != 0 && ptRoutePoint[i].y != 0)
      T_NAV_vRenderPolyLineMM(&ptRoutePoint[i], 2, v, bRadar);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

// The navigated polyline; returns the colour of its active leg.
static U32 s_navigated(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  NAV_ROUTE_DRAWING d = {};
  T_NAV_vGetRouteDrawing(&d);
  // A null pointer or negative count becomes 0 and a large count is cut to the buffer, so every
  // later index can rely on used.
  const S32 used = d.pPoints ? (d.nUsed < 0 ? 0 : d.nUsed > (S32)NAV_ROUTE_POINTS ? (S32)NAV_ROUTE_POINTS : d.nUsed) : 0;
  // Chosen before the early return below, because the caller needs this colour for the cursor
  // guide even when no leg is drawn.
  const U32 active = NAV_DRAW_grColor(NAV_DRAW_u32("SPAL", 0) == 1 ? COLOR_DARK : COLOR_WHITE);
  // Drawn first, so that the navigated legs lie on top where both run together.
  if (d.pStoredRoute) s_skippedLegs(v, d.pStoredRoute, bRadar);
  for (S32 i = 0; i < used; i++) s_aNavigated[i] = NAV_ptRelative(v, d.pPoints[i]);
  // The target is clamped to the last point; with no points it becomes -1, which the next line
  // catches. The active leg runs from T - 1 to T, so T has to be at least 1.
  const S32 T = d.nTarget < 0 ? 0 : d.nTarget >= used ? used - 1 : d.nTarget;
  if (used < 2 || T < 1) return active;
  GR_CONTEXT* gc = &v->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_DARK));
  // With used = 6 and T = 3, this draws points 1 to 3 in the dark colour, the active colour then
  // covers 2-3, and the coming legs are points 3 to 5. The order matters because the active leg is
  // painted over the last dark one.
  T_NAV_vRenderPolyLineMM(&s_aNavigated[1], T, v, bRadar);
  gr_SetColor(gc, active);
  const S32 inip = (S32)NAV_DRAW_u32("INIP", 0);
  // A route started in the middle has its active leg drawn from point 0 straight to the point
  // numbered by 'INIP'. That number comes from the database, so it is checked against used before
  // it serves as an index.
  if (d.bStartedInMiddle && inip > 0 && inip < used) s_twoPoints(v, s_aNavigated[0], s_aNavigated[inip], bRadar);
  else s_twoPoints(v, s_aNavigated[T - 1], s_aNavigated[T], bRadar);
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_COMING));
  T_NAV_vRenderPolyLineMM(&s_aNavigated[T], used - T, v, bRadar);
  NAV_DRAW_vPenStyle(gc, 0, 1);
  return active;
}

// Draws a patterned line from the pane's centre to the last waypoint of the current route, and
// only while the cursor is active.
static void s_cursorGuide(NAV_VIEW_INFO* v, U32 color, BOOLEAN bRadar)
{
  POINT last;
  if (!v->bCursorActive || !s_lastWaypoint(&last)) return;
  // Relative (0, 0) is the pane's centre. a serves the clipping only; the line itself ends at
  // CenterOffset, the centre in pixels.
  POINT a{0, 0}, b = NAV_ptRelative(v, last);
  if (!s_clipToPixels(v, &a, &b, bRadar)) return;
  GR_CONTEXT* gc = &v->GrContext;
  gr_SetColor(gc, color);
  gr_SetPixelSize(gc, 3);
  gr_SetPatternType(gc, NAV_DRAW_PATTERN_TABLE);
  gr_ResetPattern(gc);
  gr_SetPatternStatus(gc, TRUE);
  NAV_DRAW_vLine(gc, b, v->CenterOffset);
  // Pattern and size are put back here because T_NAV_vRenderRoute makes no reset after the guide.
  gr_SetPatternStatus(gc, FALSE);
  gr_SetPixelSize(gc, 1);
}

// Continuous navigation past its final point: only the line from the vessel to it.
static BOOLEAN s_finalLine(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  BOOLEAN done = FALSE;
  // FALSE hands the route back to s_navigated. That happens while a MOB waypoint is set, when
  // 'CCNC' cannot be read, and when it reads false.
  if (g_NAV_u16MOBWaypoint.load() != NAV_NO_MOB || !H_DATABASE_bFetchBoolean(NAV_DRAW_id("CCNC"), &done, nullptr, nullptr) ||
      !done)
    return FALSE;
  POINT last;
  // TRUE although nothing was drawn: past the final point the ordinary legs must stay hidden even
  // if that point is unknown or outside the pane.
  if (!s_lastWaypoint(&last)) return TRUE;
  POINT a = NAV_ptRelative(v, v->ptBoatMM), b = NAV_ptRelative(v, last);
  if (s_clipToPixels(v, &a, &b, bRadar)) {
    GR_CONTEXT* gc = &v->GrContext;
    gr_SetColor(gc, VENDOR_GUIDE);
    NAV_DRAW_vPenStyle(gc, 1, 1);
    NAV_DRAW_vLine(gc, a, b);
    NAV_DRAW_vPenStyle(gc, 0, 1);
  }
  return TRUE;
}

// Either the single final line or the full set of legs is drawn, never both. The cursor guide
// comes last in both cases, in direct colour 0 after the final line and otherwise in the active
// leg's colour.
void T_NAV_vRenderRoute(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  if (g_NAV_CurrentRoute.nCount == 0) return;
  if (s_finalLine(pNVI, bRadar)) return s_cursorGuide(pNVI, GR_DIRECT_COLOUR | 0, bRadar);
  const U32 active = s_navigated(pNVI, bRadar);
  s_resetPen(&pNVI->GrContext);
  s_cursorGuide(pNVI, active, bRadar);
}

// ---- Stored routes ----
static S32 s_routePoints(const NAV_VIEW_INFO* v, const ROUTE* r)
{
  const S32 n = r->nCount < NAV_ROUTE_POINTS ? (S32)r->nCount : (S32)NAV_ROUTE_POINTS;
  for (S32 i = 0; i < n; i++) ptRoutePoint[i] = s_relativeKept(v, s_waypointPt(r->anWaypoint[i]));
  return n;
}

// Compares the box around the route's waypoints with the item limit. It can accept a route whose
// legs all pass beside the pane; the polyline then clips them away.
static BOOLEAN s_routeMeetsPane(const NAV_VIEW_INFO* v, const ROUTE* r)
{
  const S32 H = s_itemLimit(v, FALSE), n = r->nCount < NAV_ROUTE_POINTS ? (S32)r->nCount : (S32)NAV_ROUTE_POINTS;
  // The limits start reversed, so the first point sets all four.
  S32 minX = 0x7FFFFFFF, minY = 0x7FFFFFFF, maxX = -0x7FFFFFFF, maxY = -0x7FFFFFFF;
  for (S32 i = 0; i < n; i++) {
    const POINT p = NAV_ptRelative(v, s_waypointPt(r->anWaypoint[i]));
    minX = p.x < minX ? p.x : minX, minY = p.y < minY ? p.y : minY;
    maxX = p.x > maxX ? p.x : maxX, maxY = p.y > maxY ? p.y : maxY;
  }
  return minX <= H && minY <= H && maxX >= -H && maxY >= -H;
}

// Writes the name beside the route's first waypoint, on a filled box when the cursor is on that
// waypoint.
static void s_routeName(NAV_VIEW_INFO* v, const ROUTE* r, BOOLEAN bHighlighted)
{
  const U16 first = r->anWaypoint[0];
  const POINT mm = s_waypointPt(first);
  POINT px = NAV_ptRelative(v, mm);
  // Tested while px is still in metres, since the limit is in metres; the conversion follows only
  // for a waypoint that passes.
  if (!NAV_bInside(px, T_NAV_s32ClipLimitMM(v, FALSE))) return;
  U_NAV_vConvertMMToPixel(&px, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  char name[NAME_ROOM] = {};
  // The lookup takes the waypoint and not the route, so routes that start at the same waypoint are
  // labelled with the same name.
  if (!T_NAV_TWR_bGetNameOfLastRouteStartingAt(first, name)) return;
  const POINT at{px.x + 16, px.y - 39};
  const BOOLEAN underCursor = first == NAV_DRAW_u32("ICWP", NAV_NO_WAYPOINT);
  const FONT_DEF* font = underCursor ? NAV_DRAW_pFont17() : NAV_DRAW_pFont14();
  U32 text = bHighlighted ? COLOR_WHITE : COLOR_NAME;
  if (underCursor) {
    const U32 w = T_NAV_EDIT_u32GetWidthWaypointName(font, name);
    // The highlighted box starts 4 pixels left of the text and is 9 wider than it, which leaves 4
    // pixels on the left and 5 on the right.
    const POINT box = bHighlighted ? POINT{at.x - 4, at.y - 1} : at;
    G_BOX_vDrawFilled(v->pBitmap, NAV_DRAW_color(bHighlighted ? COLOR_COMING : COLOR_NAME_BOX), &box,
                      bHighlighted ? w + 9 : w + 1, bHighlighted ? 23 : 25);
    text = bHighlighted ? COLOR_WHITE : COLOR_NAME;
  }
  T_NAV_vRenderOutlinedName(v->pBitmap, at, font, name, NAV_DRAW_color(text),
                            NAV_DRAW_color(text == COLOR_WHITE ? COLOR_DARK : COLOR_WHITE));
}

void T_NAV_vRenderSavedRoute(ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bHighlightedRoute)
{
  // The box test comes first, so a route away from the pane costs no buffer fill and no drawing.
  if (!pRoute || pRoute->nCount == 0 || !s_routeMeetsPane(pNVI, pRoute)) return;
  const S32 n = s_routePoints(pNVI, pRoute);
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  GR_CONTEXT* gc = &pNVI->GrContext;
  s_resetPen(gc);
  // The highlight takes precedence over the palette; only other routes depend on 'SPAL'.
  gr_SetColor(gc, bHighlightedRoute ? NAV_DRAW_grColor(COLOR_HIGHLIGHT)
                  : NAV_DRAW_u32("SPAL", 0) == 1 ? NAV_DRAW_grColor(COLOR_DARK) : (GR_DIRECT_COLOUR | SAVED_ROUTE_RGB));
  NAV_DRAW_vPenStyle(gc, 1, 2);
  T_NAV_vRenderPolyLineMM(ptRoutePoint, n, pNVI, FALSE);
  NAV_DRAW_vPenStyle(gc, 0, 1);
  // Last, so that the name lies over the line.
  s_routeName(pNVI, pRoute, bHighlightedRoute);
}

// Works like the stored route but without the pane test, the highlight and the name. An empty
// route fills nothing, and the polyline returns at once for a count of 0.
void T_NAV_vRenderRouteForPopupWindow(ROUTE* pRoute, NAV_VIEW_INFO* pNVI)
{
  if (!pRoute) return;
  const S32 n = pRoute->nCount < NAV_ROUTE_POINTS ? (S32)pRoute->nCount : (S32)NAV_ROUTE_POINTS;
  for (S32 i = 0; i < n; i++) ptRoutePoint[i] = NAV_ptRelative(pNVI, s_waypointPt(pRoute->anWaypoint[i]));
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, NAV_DRAW_grColor(NAV_DRAW_u32("SPAL", 0) == 1 ? COLOR_DARK : COLOR_POPUP));
  NAV_DRAW_vPenStyle(gc, 1, 2);
  T_NAV_vRenderPolyLineMM(ptRoutePoint, n, pNVI, FALSE);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

// ---- Tracks ----
static U32 s_trackColor(U32 c)
{
  // Three combinations are replaced: colour 15 under palette 1 becomes 0, and colour 12 under
  // palette 2 and colour 0 under palette 3 become 15. Other colours pass through unchanged.
  const U32 pal = NAV_DRAW_u32("SPAL", 0);
  if (c == 15 && pal == 1) return 0;
  if (c == 12 && pal == 2) return 15;
  if (c == 0 && pal == 3) return 15;
  return c;
}

// Breadcrumbs are bitmaps and need no pen, so the context is left alone. For the dashed style the
// pattern stays on until s_resetPen at the end of T_NAV_vRenderTrack.
static void s_trackStyle(GR_CONTEXT* gc, U32 style, U32 color)
{
  if (style == TRACK_STYLE_BREADCRUMBS) return;
  NAV_DRAW_vPenStyle(gc, 0, 1);
  gr_SetColor(gc, color);
  if (style == TRACK_STYLE_SHORT_DASHED_LINE) {
    gr_SetPatternType(gc, NAV_DRAW_PATTERN_TABLE);
    gr_ResetPattern(gc);
    gr_SetPatternStatus(gc, TRUE);
  }
  if (style == TRACK_STYLE_WIDE_LINE) NAV_DRAW_vPenStyle(gc, 1, 2);
}

// px holds relative metres at first and pixels once drawable is set. normal is FALSE for a point
// that breaks the line.
typedef struct {
  BOOLEAN drawable, normal;
  POINT px;
} TRACK_STEP;

// 'SCTV' can hide the current track only, and only if it was read successfully; a failed read
// leaves the track shown.
static BOOLEAN s_trackHidden(BOOLEAN bCurrent)
{
  const U32 state = g_NAV_eCurrentState.load();
  if (g_NAV_bInIceMode.load() && (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE)) return TRUE;
  BOOLEAN shown = TRUE;
  if (bCurrent && H_DATABASE_bFetchBoolean(NAV_DRAW_id("SCTV"), &shown, nullptr, nullptr) && !shown) return TRUE;
  // The point-of-sale demonstration shows its current track, no stored ones.
  return !bCurrent && U_CHART_GENERIC_bIsPOSMode();
}

// Takes the points from U_NAV_eScanTrack one at a time and keeps only the previous step. A segment
// with an end beyond the limit is left out, not clipped, which is why the wide item limit is used
// here.
void T_NAV_vRenderTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color,
                        BOOLEAN bRadar)
{
  if (!pTrack || s_trackHidden(bCurrentTrack)) return;
  const S32 H = s_itemLimit(pNVI, bRadar);
  GR_CONTEXT* gc = &pNVI->GrContext;
  const U32 color = s_trackColor(u32Color);
  const BOOLEAN crumbs = u32Style == TRACK_STYLE_BREADCRUMBS;
  s_trackStyle(gc, u32Style, color);
  if (crumbs) gr_SetColor(gc, color);
  U16 it = 0;
  // The start value lies far from any pixel of the pane, so the first crumb is not taken for a
  // repeat.
  POINT mm, mark{-1000, -1000};
  TRACK_STEP prev = {FALSE, FALSE, {}};
  TRACKPOINT_TYPE kind;
  while ((kind = U_NAV_eScanTrack(pTrack, &it, &mm, nullptr)) != TRACKPOINT_INVALID) {
    TRACK_STEP s = {FALSE, kind == TRACKPOINT_NORMAL, NAV_ptRelative(pNVI, mm)};
    s.drawable = NAV_bInside(s.px, H);
    if (s.drawable) T_NAV_vToPixel(pNVI, &s.px, bRadar);
    if (s.drawable && crumbs) {
      // Thins out the crumbs: with the last mark at (100, 100), a point at (103, 98) is passed
      // over and one at (104, 100) is drawn.
      if (abs(s.px.x - mark.x) <= 3 && abs(s.px.y - mark.y) <= 3) continue;
      gr_SetAbsPenPos(gc, s.px.x - 1, s.px.y - 1);
      if (s.normal) gr_PrintBitmapWithType(gc, bCurrentTrack ? GR_BITMAP_CRUMB_CURRENT : GR_BITMAP_CRUMB_STORED, 0);
      mark = s.px;
    } else if (s.drawable) {
      // A line needs the previous point drawable and both points normal. In all other cases the
      // pen only moves, which leaves a gap in the track and a start for the next segment.
      prev.drawable && prev.normal && s.normal ? gr_DrawAbsLine(gc, s.px.x, s.px.y) : gr_SetAbsPenPos(gc, s.px.x, s.px.y);
    }
    prev = s;
  }
  // Crumbs turned on neither pattern nor wide pen, so they need no reset, and no line joins them
  // to the vessel.
  if (crumbs) return;
  // Joins the track to the vessel. prev must be drawable and normal because the line starts where
  // the pen was left, at the last point.
  if (bCurrentTrack && prev.drawable && prev.normal &&
      (g_NAV_CurrentFTCType == 5 || g_NAV_CurrentFTCType == 1 || !g_NAV_bFTCNavOn)) {
    POINT boat = NAV_ptRelative(pNVI, pNVI->ptBoatMM);
    if (NAV_bInside(boat, H)) {
      T_NAV_vToPixel(pNVI, &boat, bRadar);
      gr_DrawAbsLine(gc, boat.x, boat.y);
    }
  }
  s_resetPen(gc);
}

// ---- Trailixs ----
static S32 s_trailixCount(const TRAILIX* t)
{
  return t->tHeader.nCount < NAV_TRAILIX_POINTS ? (S32)t->tHeader.nCount : (S32)NAV_TRAILIX_POINTS;
}

static void s_trailixName(NAV_VIEW_INFO* v, const TRAILIX* t, POINT px, BOOLEAN bRadar)
{
  char name[NAME_ROOM] = {};
  // Worked on as a copy, since the widening below changes the text in place and the stored header
  // must keep its own.
  memcpy(name, t->tHeader.sName, sizeof t->tHeader.sName);
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(name);
  const POINT at{px.x + trailixStart_icon.nWidth + 1, px.y + trailixStart_icon.nHeight / 2 - 9};
  // On the radar the name is plain text without an outline, in a colour that depends on the view
  // and on 'SMSC'.
  if (bRadar) {
    const BOOLEAN sweep = NAV_DRAW_bSweepView(U_VIEW_eCurrentView());
    POINT p = at;
    G_STRING_vPut(v->pBitmap, NAV_DRAW_color(sweep && NAV_DRAW_u32("SMSC", 0) == 2 ? COLOR_NAME : COLOR_WHITE), &p,
                  NAV_DRAW_pFont14(), name);
    return;
  }
  T_NAV_vRenderOutlinedName(v->pBitmap, at, NAV_DRAW_pFont14(), name, NAV_DRAW_color(COLOR_NAME),
                            NAV_DRAW_color(COLOR_WHITE));
}

// Tests the stored corner points against the limit, then draws the line and, on request, the start
// mark with its name and the end mark.
void T_NAV_vRenderTrailix(TRAILIX* pTrailix, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar, BOOLEAN bShowStart, BOOLEAN bShowEnd)
{
  const S32 n = pTrailix ? s_trailixCount(pTrailix) : 0;
  if (n == 0) return;
  TRAILIX_HEADER& h = pTrailix->tHeader;
  const S32 H = s_itemLimit(pNVI, bRadar);
  const POINT ll = NAV_ptRelative(pNVI, h.ptLowerLeft), ur = NAV_ptRelative(pNVI, h.ptUpperRight);
  // The result is kept in the Trailix itself and renewed on each call that has points, including
  // calls that then draw nothing.
  h.u32DisplayedOnChart = !(ll.x > H || ll.y > H || ur.x < -H || ur.y < -H);
  if (!h.u32DisplayedOnChart) return;
  for (S32 i = 0; i < n; i++) ptTrailixPoint[i] = NAV_ptRelative(pNVI, pTrailix->aTrackPoints[i]);
  if (U_CHART_GENERIC_bIsPOSMode()) return;
  GR_CONTEXT* gc = &pNVI->GrContext;
  s_resetPen(gc);
  gr_SetColor(gc, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(h.u32Color));
  if (h.u32Style == TRAILIX_STYLE_WIDE_LINE) NAV_DRAW_vPenStyle(gc, 1, 2);
  T_NAV_vRenderPolyLineMM(ptTrailixPoint, n, pNVI, bRadar);
  s_resetPen(gc);
  if (bShowStart) {
    POINT at = pTrailix->aTrackPoints[0];
    // The icon comes first because it rewrites at, from which the name is then placed. at is a
    // copy, so the stored point stays in Mercator metres.
    T_NAV_vRenderTrailixIcon(pNVI, &trailixStart_icon, &at, bRadar);
    s_trailixName(pNVI, pTrailix, at, bRadar);
  }
  if (bShowEnd) {
    POINT at = pTrailix->aTrackPoints[n - 1];
    T_NAV_vRenderTrailixIcon(pNVI, &trailixEnd_icon, &at, bRadar);
  }
}

void T_NAV_vRenderTrailixIcon(NAV_VIEW_INFO* pNVI, const ICON* pIcon, POINT* ptAt, BOOLEAN bRadar)
{
  *ptAt = NAV_ptRelative(pNVI, *ptAt);
  if (!NAV_bInside(*ptAt, T_NAV_s32ClipLimitMM(pNVI, bRadar))) return;
  T_NAV_vToPixel(pNVI, ptAt, bRadar);
  gr_SetAbsPenPos(&pNVI->GrContext, ptAt->x, ptAt->y);
  // Centres the icon on the point: a 20 by 20 icon at pixel (100, 50) is put at (91, 40).
  const POINT at{ptAt->x - pIcon->nWidth / 2 + 1, ptAt->y - pIcon->nHeight / 2};
  G_ICON_vPut(pNVI->pBitmap, pIcon, &at);
}

// Marks the Trailix whose index is in 'ICIT' with its start icon and its name on a filled box. No
// index, no such Trailix or one without points draws nothing.
void T_NAV_vRenderCurosrTrailix(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const U32 index = NAV_DRAW_u32("ICIT", NAV_NO_WAYPOINT);
  TRAILIX* t = index == NAV_NO_WAYPOINT ? nullptr : T_NAV_pGetTrailix(index);
  if (!t || s_trailixCount(t) == 0) return;
  POINT px = t->aTrackPoints[0];
  T_NAV_vRenderTrailixIcon(pNVI, &trailixStart_icon, &px, bRadar);
  char name[NAME_ROOM] = {};
  memcpy(name, t->tHeader.sName, sizeof t->tHeader.sName);
  const FONT_DEF* font = NAV_DRAW_pFont17();
  // The text starts 4 pixels right of the box's left edge, and the box is 8 wider than the text,
  // so both sides keep the same margin.
  const POINT box{px.x + 44 + 1 - 4, px.y + 22 - 12};
  G_BOX_vDrawFilled(pNVI->pBitmap, NAV_DRAW_color(COLOR_COMING), &box, G_STRING_u32GetWidth(font, name) + 8, 23);
  POINT at{px.x + 45, px.y + 22 - 11};
  G_STRING_vPut(pNVI->pBitmap, NAV_DRAW_color(COLOR_WHITE), &at, font, name);
}

void T_NAV_vRenderRouteToTrailix(NAV_VIEW_INFO* pNVI)
{
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  const S32 n = f.pTrailix ? s_trailixCount(f.pTrailix) : 0;
  if (n == 0 || U_CHART_GENERIC_bIsPOSMode()) return;
  // The whole Trailix is drawn first in its own colour; the part still to be travelled is then
  // painted over it.
  T_NAV_vRenderTrailix(f.pTrailix, pNVI, FALSE, TRUE, TRUE);
  // A join point beyond the last one is taken as the last, so both slices below stay inside the
  // buffer.
  const S32 closest = f.u32ClosestTP < (U32)n ? (S32)f.u32ClosestTP : n - 1;
  for (S32 i = 0; i < n; i++) aTrailixPoints[i] = NAV_ptRelative(pNVI, f.pTrailix->aTrackPoints[i]);
  GR_CONTEXT* gc = &pNVI->GrContext;
  NAV_DRAW_vPenStyle(gc, 1, 2);
  gr_SetColor(gc, VENDOR_GUIDE);
  const WAYPOINT* w = T_NAV_pGetWaypoint(f.u16wpt);
  if (w) s_twoPoints(pNVI, NAV_ptRelative(pNVI, w->pt), aTrailixPoints[closest], FALSE);
  // With 10 points joined at 3, travelling to the start draws points 0 to 3, and the other
  // direction draws 3 to 9.
  if (f.bToStart) T_NAV_vRenderPolyLineMM(aTrailixPoints, closest + 1, pNVI, FALSE);
  else T_NAV_vRenderPolyLineMM(&aTrailixPoints[closest], n - closest, pNVI, FALSE);
  NAV_DRAW_vPenStyle(gc, 0, 1);
  POINT first = f.pTrailix->aTrackPoints[0], last = f.pTrailix->aTrackPoints[n - 1];
  // The marks are drawn a second time because the guide line has passed over them.
  T_NAV_vRenderTrailixIcon(pNVI, &trailixStart_icon, &first, FALSE);
  T_NAV_vRenderTrailixIcon(pNVI, &trailixEnd_icon, &last, FALSE);
}

S32 T_NAV_nTrailixOffsetArrowEntry(float fDirection)
{
  // Written as a negated comparison so that a NaN also ends up at -180 and never reaches the cast.
  const S32 d = !(fDirection > -180.0f) ? -180 : fDirection > 180.0f ? 180 : (S32)fDirection;
  // One entry per 5 degrees, with -180 at 0, 0 at 36 and 180 at 72. The division truncates towards
  // zero: 93 gives 54 and -7 gives 35.
  return 36 + d / 5;
}

void T_NAV_vRenderMoveCopyTrailixOffsetArrow(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const S32 entry = T_NAV_nTrailixOffsetArrowEntry(NAV_DRAW_f("IPID", 0));
  const ICON* arrow = T_NAV_pGetTrailixOffsetArrow(entry);
  // Relative (0, 0), so the arrow sits at the pane's centre.
  POINT p{0, 0};
  T_NAV_vToPixel(pNVI, &p, bRadar);
  // The picture points north; it is turned to the entry's direction.
  const POINT centre{p.x + 1, p.y}, pivot{arrow->nWidth / 2, arrow->nHeight / 2};
  // The angle is taken from the entry and not from 'IPID' itself, so the arrow turns in the steps
  // of the table.
  G_ICON_vPutRotatedAngle(pNVI->pBitmap, arrow, &centre, &pivot, -T_NAV_nTrailixOffsetArrowDegrees(entry) * M_PI / 180.0);
}

void vFromPointDistanceAndBearing(double dLatitude_in, double dLongitude_in, double dDistance_in, double dBearing_in,
                                  double* pLatitudeOut, double* pLongitudeOut)
{
  // The factor turns metres into radians of arc; its reciprocal is a radius of about 6,378,388 m.
  // A distance of 111,324 m is close to one degree, so going that far at bearing 0 from (0, 0)
  // ends near latitude 1.
  const double d = dDistance_in * 1.5677942451917318e-7, r = M_PI / 180.0;
  const double p1 = dLatitude_in * r, l1 = dLongitude_in * r, t = dBearing_in * r;
  const double p2 = asin(sin(p1) * cos(d) + cos(p1) * sin(d) * cos(t));
  // atan2 keeps the correct quadrant for every bearing. The sum is not wrapped, so a path across
  // the date line gives a longitude beyond 180 degrees.
  const double l2 = l1 + atan2(sin(t) * sin(d) * cos(p1), cos(d) - sin(p1) * sin(p2));
  *pLatitudeOut = p2 / r;
  *pLongitudeOut = l2 / r;
}
