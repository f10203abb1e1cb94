// The highway view overlay and compass (see the header).
#include "t_nav_highway.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "g_art.h"
#include "g_image.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_ais_draw.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_draw_int.h"
#include "t_nav_edit.h"
#include "t_nav_lines.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_perspective.h"
#include "t_chart_3d.h"
#include "t_nav_task.h"
#include "t_nav_vessel.h"
#include "t_nmea_ais.h"

// Draws the bird's-eye overlay and the compass posts into the bitmap of a NAV_VIEW_INFO. Settings
// and live values come from the database by four-letter keys. Chart positions are made relative to
// the view with NAV_ptRelative, tested or clipped against it, and only then projected to pixels.
// The alarm limits and the route lines share one fetch of the route per pass. The two entry points
// are tied by s_u32BirdeyeEdge: the compass pass sets it, and s_boat reads it to leave out a boat
// that stands too high.
enum {
  COLOR_RINGS = 23,
  COLOR_LIMITS = 20,
  COLOR_PASSED = 7,
  COLOR_ACTIVE_DARK = 0,
  COLOR_ACTIVE = 24,
  COLOR_COMING = 238,
  COLOR_NAME_DARK = 32,
  COLOR_NAME = 35,
  COLOR_AIS_LABEL = 101,
  AP_ARRIVAL = 16,
  AP_GUIDE = 19,
  STALE_EDGE = 480,  // the compass edge before any post is placed
  NAME_CHARS = 10,
  ARROWS = 36,
};

// ---- Pictures: the boat ahead in 36 headings, the compass posts ----
static const ICON* const s_apArrows[ARROWS] = {
    &birdseyearrow_0,   &birdseyearrow_10,  &birdseyearrow_20,  &birdseyearrow_30,  &birdseyearrow_40,
    &birdseyearrow_50,  &birdseyearrow_60,  &birdseyearrow_70,  &birdseyearrow_80,  &birdseyearrow_90,
    &birdseyearrow_100, &birdseyearrow_110, &birdseyearrow_120, &birdseyearrow_130, &birdseyearrow_140,
    &birdseyearrow_150, &birdseyearrow_160, &birdseyearrow_170, &birdseyearrow_180, &birdseyearrow_190,
    &birdseyearrow_200, &birdseyearrow_210, &birdseyearrow_220, &birdseyearrow_230, &birdseyearrow_240,
    &birdseyearrow_250, &birdseyearrow_260, &birdseyearrow_270, &birdseyearrow_280, &birdseyearrow_290,
    &birdseyearrow_300, &birdseyearrow_310, &birdseyearrow_320, &birdseyearrow_330, &birdseyearrow_340,
    &birdseyearrow_350};

// Lowest row, counted up from the bottom, at which a post of the compass pass projected. It stays
// at 480 when no post lowers it.
static U32 s_u32BirdeyeEdge = STALE_EDGE;
static NAV_COMPASS_POST s_aPosts[NAV_COMPASS_POSTS];
static U32 s_u32Posts;
static S32 s_nBoatIndex = -1, s_nBoatRows;

// ---- Geometry ----
static S32 s_chartMetres(const NAV_VIEW_INFO* v, double metres)
{
  // A scaling of 1024 turns 500 metres into 500 chart units. The limit is applied while the value
  // is still a double, because converting one beyond the S32 range is undefined.
  const double m = metres * U_NAV_u16ScalingMMPerKm(v->ptCenterMM.y) / 1024.0;
  return m > 0x3FFFFFFF ? 0x3FFFFFFF : m < -0x3FFFFFFF ? -0x3FFFFFFF : (S32)m;
}

// Angles run as on a compass: sine goes to x and cosine to y, so 0 lies towards +y and 90 towards
// +x. Adding 0x8000 before the shift rounds to nearest: r = 1000 with a sine of 65536 gives an
// offset of 1000. The product is 64-bit because it can outgrow S32.
static POINT s_onCircle(POINT q, S32 r, S32 a)
{
  return POINT{(S32)(q.x + (((S64)r * U_NAV_nIntSin(a) + 0x8000) >> 16)),
               (S32)(q.y + (((S64)r * U_NAV_nIntCos(a) + 0x8000) >> 16))};
}

static void s_pen(GR_CONTEXT* gc, U32 color, S32 size)
{
  gr_SetColor(gc, color);
  NAV_DRAW_vPenStyle(gc, size == 1 ? 0 : 1, size);
}

typedef struct {
  NAV_VIEW_INFO* v;
  BOOLEAN prevVisible;
} OUTLINE;

static void s_sample(OUTLINE* o, POINT p)
{
  const BOOLEAN vis = T_NAV_bPerspectiveInView(o->v, p);
  if (vis) {
    const POINT px = T_NAV_ptPerspectiveProject(o->v, p);
    // A line is drawn only between two visible samples in a row. After a hidden one the pen just
    // moves, so no stroke bridges the part outside the view.
    o->prevVisible ? gr_DrawAbsLine(&o->v->GrContext, px.x, px.y) : gr_SetAbsPenPos(&o->v->GrContext, px.x, px.y);
  }
  o->prevVisible = vis;
}

// An arc about q every 5 degrees, refined to whole degrees where it leaves or enters the view.
static void s_arc(NAV_VIEW_INFO* v, POINT q, S32 r, S32 from, S32 to)
{
  OUTLINE o = {v, FALSE};
  for (S32 a = from; a <= to; a += 5) {
    // If 45 is in view and 50 is not, 46 to 49 are sampled before 50, so the stroke stops within a
    // degree of the edge instead of up to five. The samples must stay in rising order, since each
    // continues the line from the last.
    if (a > from && T_NAV_bPerspectiveInView(v, s_onCircle(q, r, a - 5)) != T_NAV_bPerspectiveInView(v, s_onCircle(q, r, a)))
      for (S32 k = a - 4; k < a; k++) s_sample(&o, s_onCircle(q, r, k));
    s_sample(&o, s_onCircle(q, r, a));
  }
}

static void s_segment(NAV_VIEW_INFO* v, POINT a, POINT b)
{
  if (v->bSummitRender ? !T_CHART_3D_bClipLineTo3DView(&a, &b, &v->RotContext, v)
                       : !U_NAV_bClipLineToHighwayView(&a, &b, &v->RotContext, v->nEyeOffsetMM))
    return;
  const POINT pa = T_NAV_ptPerspectiveProject(v, a), pb = T_NAV_ptPerspectiveProject(v, b);
  NAV_DRAW_vLine(&v->GrContext, pa, pb);
}

static const WAYPOINT* s_waypointFrom(const char* key)
{
  // A missing key reads as NAV_NO_WAYPOINT, and the range is tested before the index is narrowed
  // to U16. A record with status 0 counts as no waypoint.
  const U32 index = NAV_DRAW_u32(key, NAV_NO_WAYPOINT);
  const WAYPOINT* w = index >= NAV_NO_WAYPOINT ? nullptr : T_NAV_pGetWaypoint((U16)index);
  return w && w->u8Status != 0 ? w : nullptr;
}

// ---- Steps of the overlay ----
static void s_rings(NAV_VIEW_INFO* v)
{
  const WAYPOINT* w = s_waypointFrom("ITWP");
  if (!w) return;
  S32 r0 = s_chartMetres(v, T_NAV_pGetScaleBarLengths(v->nChartScale - 2)->nMeters);
  if (v->bSummitRender) r0 /= 2;
  s_pen(&v->GrContext, NAV_DRAW_grColor(COLOR_RINGS), 2);
  const POINT q = NAV_ptRelative(v, w->pt);
  for (S32 k = 1; k <= 3; k++) s_arc(v, q, k * r0, 0, 360);
}

static void s_grid(NAV_VIEW_INFO* v)
{
  const WAYPOINT* w = s_waypointFrom("IGWP");
  float angle = 0;
  if (!w || !NAV_DRAW_bFloat("SNGA", &angle)) return;
  const S32 s = s_chartMetres(v, T_NAV_pGetScaleBarLengths(v->nChartScale)->nMeters);
  GP_ROTCONTEXT rot;
  gr_SetRotationAngle(&rot, angle);
  const POINT q = NAV_ptRelative(v, w->pt);
  // Turns the point about the grid's own centre first and then moves it to the waypoint; the other
  // way round the grid would swing about the view's origin.
  auto place = [&](POINT p) {
    POINT r;
    U_NAV_vRotatePoint(&rot, &p, &r);
    return POINT{r.x + q.x, r.y + q.y};
  };
  s_pen(&v->GrContext, NAV_DRAW_grColor(COLOR_RINGS), 2);
  for (S32 n = 3; n >= -3; n--) {
    s_segment(v, place(POINT{-3 * s, n * s}), place(POINT{3 * s, n * s}));
    s_segment(v, place(POINT{n * s, -3 * s}), place(POINT{n * s, 3 * s}));
  }
}

static void s_drift(NAV_VIEW_INFO* v)
{
  float r = 0;
  S32 lat = 0, lon = 0;
  // Needs a radius and both coordinates; written as !(r > 0), the test also turns away a NaN.
  if (!NAV_DRAW_bFloat("CNDA", &r) || !(r > 0) || !H_DATABASE_bFetchS32(NAV_DRAW_id("IDLT"), &lat, nullptr, nullptr) ||
      !H_DATABASE_bFetchS32(NAV_DRAW_id("IDLN"), &lon, nullptr, nullptr))
    return;
  s_pen(&v->GrContext, NAV_DRAW_grColor(COLOR_LIMITS), 2);
  s_arc(v, NAV_ptRelative(v, POINT{lon, lat}), s_chartMetres(v, r), 0, 360);
}

typedef struct {
  float offCourse, arrival;
  BOOLEAN readable, active, arrivalShown, autopilotTrack;
  U32 arrivalColor;
} LIMITS;

static LIMITS s_limits(const NAV_ROUTE_DRAWING& d)
{
  LIMITS l = {0, 0, FALSE, FALSE, TRUE, FALSE, NAV_DRAW_grColor(COLOR_LIMITS)};
  const U32 inip = NAV_DRAW_u32("INIP", 0);
  if (NAV_DRAW_b("IPNO")) {
    l.readable = NAV_DRAW_bFloat("SIOC", &l.offCourse) && NAV_DRAW_bFloat("SIAA", &l.arrival);
    const U32 mode = NAV_DRAW_u32("IPMD", 0);
    l.autopilotTrack = mode == 1 || mode == 2;
    l.arrivalColor = GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(AP_ARRIVAL);
    // With five points used, INIP 4 shows the arrival circle and INIP 3 does not. INIP 0 leaves
    // arrivalShown TRUE, but then active is FALSE and nothing is drawn.
    if (!l.autopilotTrack && inip != 0) l.arrivalShown = (S32)inip + 1 == d.nUsed;
  } else {
    l.readable = NAV_DRAW_bFloat("SNAO", &l.offCourse) && NAV_DRAW_bFloat("SNAA", &l.arrival);
  }
  l.active = inip != 0 || l.autopilotTrack;
  return l;
}

static void s_corridor(NAV_VIEW_INFO* v, const NAV_ROUTE_DRAWING& d, S32 L)
{
  if (d.nTarget < 1 || d.nTarget >= d.nUsed) return;
  const POINT target = NAV_ptRelative(v, d.pPoints[d.nTarget]);
  const POINT origin = NAV_ptRelative(v, g_NAV_bRecalculate ? g_NAV_ptRecalculateOrigin : d.pPoints[d.nTarget - 1]);
  const S32 T = (S32)NAV_DRAW_f("TRLX", 0);
  // A half circle ahead of the target and one behind the origin, joined by two sides at distance
  // L. With T = 90 the target's arc runs from 0 to 180, the origin's from 180 to 360, and the
  // sides lie at 0 and 180.
  s_arc(v, target, L, T - 90, T + 90);
  s_arc(v, origin, L, T + 90, T + 270);
  s_segment(v, s_onCircle(target, L, T - 90), s_onCircle(origin, L, T - 90));
  s_segment(v, s_onCircle(target, L, T + 90), s_onCircle(origin, L, T + 90));
}

static void s_alarmLimits(NAV_VIEW_INFO* v, const NAV_ROUTE_DRAWING& d)
{
  const LIMITS l = s_limits(d);
  if (g_NAV_u16MOBWaypoint.load() != NAV_NO_MOB || !l.readable || !l.active || NAV_DRAW_b("CCNC")) return;
  GR_CONTEXT* gc = &v->GrContext;
  if (l.arrival > 0 && l.arrivalShown) {
    POINT end{};
    if (l.autopilotTrack) T_CORVIO_vGetTrailixEndPt(&end);
    else if (d.nTarget >= 0 && d.nTarget < d.nUsed) end = d.pPoints[d.nTarget];
    s_pen(gc, l.arrivalColor, 2);
    s_arc(v, NAV_ptRelative(v, end), s_chartMetres(v, l.arrival), 0, 360);
  }
  if (l.offCourse > 0) {
    s_pen(gc, NAV_DRAW_grColor(COLOR_LIMITS), 2);
    s_corridor(v, d, s_chartMetres(v, l.offCourse));
  }
}

static POINT s_routePoints[NAV_ROUTE_POINTS];

static void s_route(NAV_VIEW_INFO* v, const NAV_ROUTE_DRAWING& d)
{
  if (d.nUsed == 0) return;
  GR_CONTEXT* gc = &v->GrContext;
  if (g_NAV_u16MOBWaypoint.load() == NAV_NO_MOB && NAV_DRAW_b("CCNC")) {
    s_pen(gc, NAV_DRAW_grColor(COLOR_LIMITS), 1);
    s_segment(v, NAV_ptRelative(v, v->ptBoatMM), NAV_ptRelative(v, d.pPoints[d.nUsed - 1]));
    NAV_DRAW_vPenStyle(gc, 0, 1);
    return;
  }
  if (d.pStoredRoute) T_NAV_vRenderPerspectiveSkipedLeg(const_cast<ROUTE*>(d.pStoredRoute), v);
  const S32 n = d.nUsed < NAV_ROUTE_POINTS ? d.nUsed : (S32)NAV_ROUTE_POINTS;
  for (S32 i = 0; i < n; i++) s_routePoints[i] = NAV_ptRelative(v, d.pPoints[i]);
  const S32 t = d.nTarget < 0 ? 0 : d.nTarget > n ? n : d.nTarget;
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_PASSED));
  T_NAV_vRenderPerspectivePolyLineMM(s_routePoints, t, v);
  const U32 active = NAV_DRAW_b("IPNE") ? GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(AP_GUIDE)
                     : NAV_DRAW_u32("SPAL", 0) == 1 ? NAV_DRAW_grColor(COLOR_ACTIVE_DARK) : NAV_DRAW_grColor(COLOR_ACTIVE);
  gr_SetColor(gc, active);
  if (t >= 1 && t < n) T_NAV_vRenderPerspectivePolyLineMM(&s_routePoints[t - 1], 2, v);
  gr_SetColor(gc, NAV_DRAW_grColor(COLOR_COMING));
  if (t < n) T_NAV_vRenderPerspectivePolyLineMM(&s_routePoints[t], n - t, v);
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

static void s_tracks(NAV_VIEW_INFO* v)
{
  // Multiplied in 64 bits and cut to the S32 maximum below: an eye offset of 600,000,000 gives
  // 2,400,000,000, too much for S32.
  const S64 reach = v->bSummitRender ? v->nHorizonMM : 4 * (S64)v->nEyeOffsetMM;
  S32 n = -1;
  TRACK_HEADER_V3* header = nullptr;
  while (T_NAV_bScanVisibleTracks(&v->ptCenterMM, reach > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)reach, &n, &header)) {
    TRACK_V3* t = T_NAV_NVRAM_pLoadTrack(n);
    if (t) T_NAV_vRenderPerspectiveTrack(t, v, FALSE, T_NAV_nGetTrackStyle(n), T_NAV_nGetTrackColor(n));
    // Runs even when the load gave null, so each load in this loop has its release before the next
    // scan step.
    T_NAV_NVRAM_vReleaseTrack();
  }
  T_NAV_vRenderPerspectiveTrack(&g_NAV_CurrentTrack, v, TRUE, NAV_DRAW_u32("SNCP", TRACK_STYLE_THIN_LINE),
                                NAV_DRAW_u32("SNCC", 0));
}

static BOOLEAN s_waypointShown(U16 index, const WAYPOINT* w)
{
  // Status 2 is listed even when hidden. Other records must not be hidden, and a local one must
  // also be in a visible group. The return then drops any status outside 1 to 3.
  const BOOLEAN listed = w->u8Status == 2 || (!w->bHide && (!T_NAV_TWR_bIsLocalWaypoint(index) ||
                                                            T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(index)));
  return listed && w->u8Status >= 1 && w->u8Status <= 3;
}

// A picture standing on a projected point, and a text centred above it.
static void s_standing(NAV_VIEW_INFO* v, POINT px, const ICON* icon, const char* text, COLOR color, BOOLEAN editName)
{
  // Rows count up from the bottom, so the picture's lower edge rests on the projected point and
  // the text goes above its top.
  const POINT ll{px.x - (icon->nWidth - 1) / 2, px.y};
  G_ICON_vPut(v->pBitmap, icon, &ll);
  const FONT_DEF* font = NAV_DRAW_pFont14();
  const S32 width = (S32)(editName ? T_NAV_EDIT_u32GetWidthWaypointName(font, text) : G_STRING_u32GetWidth(font, text));
  POINT at{px.x - width / 2 + 1, px.y + icon->nHeight + 1};
  if (editName) T_NAV_EDIT_vRenderWyptRteTrkName(v->pBitmap, color, &at, font, text);
  else G_STRING_vPut(v->pBitmap, color, &at, font, text);
}

static void s_waypoints(NAV_VIEW_INFO* v)
{
  const BOOLEAN dark = NAV_DRAW_u32("SPAL", 0) == 1;
  const ROUTE& r = g_NAV_CurrentRoute;
  S32 scan = 0xFFFF;
  WAYPOINT* w = nullptr;
  while (T_NAV_bScanWaypoints(&scan, &w, FALSE)) {
    const U16 index = (U16)scan;
    const POINT rel = NAV_ptRelative(v, w->pt);
    if (!s_waypointShown(index, w) || !T_NAV_bPerspectiveInView(v, rel)) continue;
    const BOOLEAN start = r.nCount > 1 && r.anWaypoint[0] == index, end = r.nCount > 1 && r.anWaypoint[r.nCount - 1] == index;
    const ICON* icon = start ? (dark ? &Wpt_pin_start_icon : &Wpt_pin_start_wht_icon)
                       : end ? (dark ? &Wpt_pin_end_icon : &Wpt_pin_end_wht_icon)
                             : (dark ? &Wpt_pin_blk_icon : &Wpt_pin_icon);
    char name[NAME_CHARS * 2 + 2] = {};
    // sName may fill its whole field without a terminator, hence strnlen. At most ten bytes go
    // into the larger zeroed buffer, so the copy stays terminated.
    const size_t length = strnlen(w->sName, sizeof w->sName);
    memcpy(name, w->sName, length < (size_t)NAME_CHARS ? length : (size_t)NAME_CHARS);
    s_standing(v, T_NAV_ptPerspectiveProject(v, rel), icon, name, NAV_DRAW_color(dark ? COLOR_NAME_DARK : COLOR_NAME), TRUE);
  }
}

static void s_aisTargets(NAV_VIEW_INFO* v)
{
  if (!NAV_DRAW_b("SAIS")) return;
  // Held for the whole scan, because the icon and label calls still use row. A return inside the
  // loop would skip the unlock.
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_DeviceInfo* row = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &row); i++) {
    POINT mm{};
    if (!T_NAV_bAisChartPosition(row, &mm)) continue;
    const POINT rel = NAV_ptRelative(v, mm);
    if (!T_NAV_bPerspectiveInView(v, rel)) continue;
    s_standing(v, T_NAV_ptPerspectiveProject(v, rel), T_NAV_pAisTargetIcon(row, TRUE), T_NAV_pcAisLabel(row),
               NAV_DRAW_color(COLOR_AIS_LABEL), FALSE);
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
}

static void s_autopilotTrack(NAV_VIEW_INFO* v)
{
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  TRAILIX* t = f.pTrailix;
  if (!t || t->tHeader.nCount == 0) return;
  const S32 n = t->tHeader.nCount < NAV_TRAILIX_POINTS ? (S32)t->tHeader.nCount : (S32)NAV_TRAILIX_POINTS;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 color = t->tHeader.u32Color, style = t->tHeader.u32Style;
  if (f.eTrlxType == TRAILIX_TYPE_FTC || f.eTrlxType == TRAILIX_TYPE_RECORDING) {
    T_NAV_vRenderPerspectiveTrailix(v, t, 0, n - 1, color, style, f.eTrlxType == TRAILIX_TYPE_RECORDING, TRUE);
  } else if (f.eTrlxType == TRAILIX_TYPE_REGULAR && f.u16wpt != NAV_NO_WAYPOINT && f.u32ClosestTP != 0xFFFF &&
             !U_CHART_GENERIC_bIsPOSMode()) {
    T_NAV_vRenderPerspectiveTrailix(v, t, 0, n - 1, color, style, TRUE, TRUE);
    // An index past the points drawn falls back to the last one. With 100 points and closest 40,
    // the highlighted part is 0 to 40 towards the start and 40 to 99 otherwise.
    const S32 closest = f.u32ClosestTP < (U32)n ? (S32)f.u32ClosestTP : n - 1;
    const WAYPOINT* w = T_NAV_pGetWaypoint(f.u16wpt);
    GR_CONTEXT* gc = &v->GrContext;
    s_pen(gc, GR_DIRECT_COLOUR | COLOR_vGetCorvioColorDef(AP_GUIDE), 2);
    POINT leg[2] = {w ? NAV_ptRelative(v, w->pt) : POINT{}, NAV_ptRelative(v, t->aTrackPoints[closest])};
    if (w) T_NAV_vRenderPerspectivePolyLineMM(leg, 2, v);
    T_NAV_vRenderPerspectiveTrailix(v, t, f.bToStart ? 0 : closest, f.bToStart ? closest : n - 1, AP_GUIDE, TRAILIX_STYLE_WIDE_LINE,
                                    FALSE, FALSE);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- The boat ahead ----
static S32 s_boatIndex(const NAV_VIEW_INFO* v)
{
  const LAYER_ID view = NAV_DRAW_eCurrentView();
  const BOOLEAN birdsEye = view == BIRDS_EYE_VIEW_PRIORITY ||
                           ((view == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) &&
                            U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW);
  float camera = 0;
  if (!birdsEye || !NAV_DRAW_bFloat("ICHD", &camera) || camera == 0 || !std::isfinite(v->fBoatHeading)) return 0;
  // The added 5 rounds to the nearest ten degrees: heading 100 with camera 30 gives 70, then 75,
  // and index 7. A difference of 358 becomes 3 and wraps to index 0.
  const S32 k = (S32)(fmod(fmod(v->fBoatHeading - camera + 360, 360) + 365, 360) * 0.1);
  return k < 0 || k >= ARROWS ? 0 : k;
}

static void s_boat(NAV_VIEW_INFO* v)
{
  s_nBoatIndex = -1;
  const S32 k = s_boatIndex(v);
  const ICON* icon = s_apArrows[k];
  const POINT rel = NAV_ptRelative(v, v->ptBoatMM);
  if (!T_NAV_bPerspectiveInView(v, rel)) return;
  POINT p = T_NAV_ptPerspectiveProject(v, rel);
  p.x -= icon->nWidth / 2;
  p.y -= (S32)((icon->nHeight / 2) * 0.7071067657);
  // The edge is cast to signed because a negative row compared as unsigned would look huge and
  // hide the boat.
  if (p.y > (S32)s_u32BirdeyeEdge) return;
  const double f = p.y <= 240 ? 0.70710677 : 0.42261824;
  const S32 W = icon->nWidth, H = icon->nHeight;
  std::vector<U8> squashed((size_t)W * H * 4, 0);
  const U8* src = (const U8*)icon->pBitmap;
  S32 rows = 0;
  for (S32 r = 0; r < H; r++) {
    // Where two source rows land on one target row, the later one wins. With H = 40 and the factor
    // 0.7071, row 39 lands on 27, so 28 rows carry the picture and the others stay zero.
    const S32 to = (S32)(r * f);
    memcpy(&squashed[(size_t)to * W * 4], &src[(size_t)r * W * 4], (size_t)W * 4);
    rows = to + 1;
  }
  const IMAGE32 img = {squashed.data(), nullptr, W, H, (U32)ICON_PNG_IMAGE32, (U32)squashed.size()};
  G_IMAGE32_vPut(v->pBitmap, &img, &p);
  s_nBoatIndex = k, s_nBoatRows = rows;
}

void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI)
{
  if (!pNVI || !pNVI->pBitmap || pNVI->nPixelsPerMMM <= 0) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  NAV_ROUTE_DRAWING d = {};
  T_NAV_vGetRouteDrawing(&d);
  // The order of these calls is the stacking order: later steps paint over earlier ones. d carries
  // pointers to route data, so it is used only while the mutex is held.
  s_rings(pNVI);
  s_grid(pNVI);
  s_drift(pNVI);
  s_alarmLimits(pNVI, d);
  s_route(pNVI, d);
  s_tracks(pNVI);
  s_waypoints(pNVI);
  s_aisTargets(pNVI);
  s_autopilotTrack(pNVI);
  NAV_DRAW_vPenStyle(&pNVI->GrContext, 0, 1);
  L_MUTEX_Unlock(RES_NAV_DATA);
  s_boat(pNVI);
}

// ---- Compass ----
static const char* const* s_direction(S32 h)
{
  static const ARRAY_OF_STRING_PTRS s_N = U_WSTRING_TEXT27("N"), s_E = U_WSTRING_TEXT27("E");
  static const ARRAY_OF_STRING_PTRS s_S = U_WSTRING_TEXT27("S"), s_W = U_WSTRING_TEXT27("W");
  return h == 0 ? s_N : h == 90 ? s_E : h == 180 ? s_S : h == 270 ? s_W : nullptr;
}

static BOOLEAN s_postVisible(NAV_VIEW_INFO* v, POINT p)
{
  if (v->bSummitRender) return T_CHART_3D_bIn3DView(&p, 8, v) && T_CHART_3D_bIn3DView(&p, 4, v);
  POINT r;
  U_NAV_vRotatePoint(&v->RotContext, &p, &r);
  const S64 E = v->nEyeOffsetMM;
  // Keeps rotated points whose x lies within (E + y) / 2 on either side: with E = 1000, a post at
  // y = 3000 shows for x from -2000 to 2000. Doubled coordinates can overflow S32, hence S64.
  return 2 * (S64)r.x - r.y <= E && 2 * (S64)r.x + r.y >= -E;
}

static void s_post(NAV_VIEW_INFO* v, S32 h, S32 m)
{
  const S32 level = v->nChartScale < 4 ? 4 : v->nChartScale > 34 ? 34 : v->nChartScale;
  // The radius doubles with each level: level 14 gives 1024. At 34 the shift gives 0x40000000, one
  // above the limit, and is cut. The lower clamp at 4 keeps the shift count from going negative.
  const S32 R = (S32)((S64)1 << (level - 4) > 0x3FFFFFFF ? 0x3FFFFFFF : (S64)1 << (level - 4));
  const POINT p = s_onCircle(POINT{0, 0}, R, h + m);
  if (!s_postVisible(v, p)) return;
  POINT px = T_NAV_ptPerspectiveProject(v, p);
  // Recorded before the shift below. Compared as unsigned, a negative row reads as a large number
  // and does not pull the edge down.
  if ((U32)px.y < s_u32BirdeyeEdge) s_u32BirdeyeEdge = (U32)px.y;
  // A post 4E ahead projects near the top row, about 90 rows below the centre row (551); rows
  // count up from the bottom, so the move that puts it on the sky band is downward.
  px.y -= v->bSummitRender ? 90 : T_INFO_u32XOrigin() == 0 ? 79 : 0;
  const BOOLEAN large = h % 15 == 0;
  // Needs no bound test: the count restarts at 0 each pass, and the pass makes NAV_COMPASS_POSTS
  // calls that add at most one post each.
  s_aPosts[s_u32Posts++] = NAV_COMPASS_POST{h, large, px};
  const POINT ll{px.x - 1, px.y};
  G_ICON_vPut(v->pBitmap, large ? &PostLrg_icon : &PostSm_icon, &ll);
  if (!large) return;
  char text[16];
  const char* const* dir = s_direction(h);
  const int lang = nCurrentLanguage();
  if (dir) snprintf(text, sizeof text, "%s", dir[lang >= 0 && lang < 27 ? lang : 0]);
  else snprintf(text, sizeof text, "%03d", (int)h);
  const FONT_DEF* font = NAV_DRAW_pFont14();
  POINT at{px.x + 4 - (S32)G_STRING_u32GetWidth(font, text) / 2, px.y + 4 + PostLrg_icon.nHeight};
  G_STRING_vPut(v->pBitmap, NAV_DRAW_color(COLOR_NAME), &at, font, text);
}

void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI)
{
  // Reset ahead of the guards, so a pass that draws nothing also leaves no posts from the one
  // before.
  s_u32BirdeyeEdge = STALE_EDGE;
  s_u32Posts = 0;
  if (!pNVI || !pNVI->pBitmap || !std::isfinite(pNVI->fHeading)) return;
  float variation = 0;
  const S32 m = NAV_DRAW_u32("SUHD", 0) == U_DEG_MAGNETIC && NAV_DRAW_bFloat("IMGV", &variation) ? (S32)lroundf(variation) : 0;
  // Heading 47 without variation is cut to 45, and 320 is 40 back plus a full turn: the 17 posts
  // run from 5 to 85 with 45 in the middle. With m = 3 they run from 0 to 80, and post 40 is
  // placed at 43.
  S32 h = ((S32)lroundf(pNVI->fHeading) - m) / 5 * 5 + 320;
  for (S32 i = 0; i < NAV_COMPASS_POSTS; i++, h += 5) s_post(pNVI, ((h % 360) + 360) % 360, m);
}

U32 T_NAV_u32HighwayCompassPosts(NAV_COMPASS_POST* pPosts)
{
  for (U32 i = 0; i < s_u32Posts; i++) pPosts[i] = s_aPosts[i];
  return s_u32Posts;
}

S32 T_NAV_nHighwayBoatIndex(S32* pnRows)
{
  if (pnRows) *pnRows = s_nBoatRows;
  return s_nBoatIndex;
}
