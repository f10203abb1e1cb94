// The highway view (see the header).
#include "t_chart_highway.h"

#include <math.h>

#include "g_color.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_chart_geometry.h"
#include "t_chart_int.h"
#include "t_chart_perspective.h"
#include "t_chart_render.h"
#include "t_chart_view.h"
#include "t_info.h"

// Draws the perspective chart pane in two layers. T_CHART_vDrawHighwayView gathers position,
// heading and scale, derives the geometry, and then either copies the previous map picture back or
// composes a new one and saves it. Overlay, sky, compass and tile borders go on top afterwards and
// are not part of the saved picture. s_NVI, s_bSaved and s_nCenterOffsetX carry the last composed
// frame from one call to the next and decide whether it can be reused.
// T_CHART_vDrawSummitHighwayViewOverlay uses the same helpers over a picture that is already
// drawn.
enum {
  DATA_BOX_COLUMN = 160,
  MIN_SCALE = 8,
  HIGHWAY_MAP_WIDTH = 2048,
  HIGHWAY_MAP_HEIGHT = 1536,
};

// Half-widths in pixels of the gap left open in the sky strip, indexed by row upwards from
// HIGHWAY_SKY_ROW.
static const S32 s_sky[HIGHWAY_SKY_ROWS] = {328, 308, 288, 269, 245, 218, 188, 154, 172, 36};
static const COLOR s_customBlack[8] = {0xDEBA, 0xDEBA, 0xDEBA, 0xFFFF, 0xFFF5, 0xFFAB, 0x0000, 0xFFFF};
static const COLOR s_customWhite[8] = {0x0000, 0x0000, 0x0000, 0xE000, 0xC5F7, 0xFFAB, 0xFFFF, 0x0000};

// The pointer is kept, not the table's contents, so the installed table must stay alive as long as
// frames are drawn.
static const T_CHART_HIGHWAY_CALLS* s_pCalls = nullptr;
// Written only when a frame is composed; a frame served from the saved picture leaves it as it
// was.
static NAV_VIEW_INFO s_NVI;
static S32 s_nCenterOffsetX = -1;
static bool s_bSaved = false;

static T_CHART_HIGHWAY_TILES s_pfnTiles = nullptr;

void T_CHART_HIGHWAY_vSetNavCalls(const T_CHART_HIGHWAY_CALLS* p) { s_pCalls = p; }
void T_CHART_HIGHWAY_vSetTerrainTiles(T_CHART_HIGHWAY_TILES pfn) { s_pfnTiles = pfn; }
const NAV_VIEW_INFO* T_CHART_pLastHighwayView(void) { return &s_NVI; }

void T_CHART_HIGHWAY_vResetForTest(void)
{
  s_NVI = NAV_VIEW_INFO{};
  s_nCenterOffsetX = -1;
  s_bSaved = false;
}

// ---- geometry

S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale) { return (S32)(1LL << (nChartScale < 6 ? 0 : nChartScale - 6)); }

static S32 s_density(S32 nChartScale, U32 u32XOrigin)
{
  // The clamp keeps the shift between 7 and 24, so the result fits in an S32. The division drops
  // its fraction before the shift: x origin 0 gives 859 / 60 = 14, origin 160 gives 699 / 60 = 11,
  // and at scale 10 these become 14 << 22 and 11 << 22.
  const S32 s = nChartScale < MIN_SCALE ? MIN_SCALE : nChartScale > 25 ? 25 : nChartScale;
  return (S32)((859 - (S32)u32XOrigin) / 60) << (32 - s);
}

S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale) { return s_density(nChartScale, T_INFO_u32XOrigin()); }

static void s_publish(const char* k, S32 v)
{
  // Reads exactly four characters of k, so a key must have at least that many.
  H_DATABASE_bUpdateEverythingS32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

void T_CHART_vHighwayGeometry(NAV_VIEW_INFO* v, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView, U32 u32XOrigin)
{
  const bool boxes = u32XOrigin != 0;
  S32 cx;
  if (eView == BIRDS_EYE_VIEW_PRIORITY) {
    // The bird's-eye layer has a fixed centre and ignores the clip edges; other layers are centred
    // in their own pane.
    cx = boxes ? 496 : 400;
  } else {
    // A pane that starts under the data-box column is centred in what remains beside it. With clip
    // 0 to 799 and boxes shown, the left edge becomes 160 and the centre 160 + 639 / 2 = 479;
    // without boxes it is 399.
    const S32 l = boxes && s32ClipLeft < DATA_BOX_COLUMN ? DATA_BOX_COLUMN : s32ClipLeft;
    cx = l + (s32ClipRight - l) / 2;
  }
  v->CenterOffset = POINT{(PIXEL)cx, (PIXEL)(boxes ? 455 : 551)};
  v->nEyeOffsetMM = T_CHART_nCalculateHighwayEyeOffsetMM(v->nChartScale);
  v->nPixelsPerMMM = s_density(v->nChartScale, u32XOrigin);
  s_publish("IBCX", v->CenterOffset.x);
  s_publish("IBCY", v->CenterOffset.y);
  s_publish("IBEO", v->nEyeOffsetMM);
  s_publish("IBPM", v->nPixelsPerMMM);
  s_publish("IBCR", s32ClipRight);
}

void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* v, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView)
{
  T_CHART_vHighwayGeometry(v, s32ClipLeft, s32ClipRight, eView, T_INFO_u32XOrigin());
}

COLOR T_CHART_colSummitHighwayViewCustomColor(U32 u32Palette, U32 u32ColorIndex)
{
  // Any palette other than 2 uses the second table, and the mask wraps the index into the eight
  // entries, so 9 reads entry 1.
  const COLOR* t = u32Palette == 2 ? s_customBlack : s_customWhite;
  return t[u32ColorIndex & 7];
}

void T_CHART_vSetSummitHighwayViewCustomColor(U32 u32ColorIndex)
{
  S32 palette = 1;
  // Setting the default again covers a failed read that has already written to the variable.
  if (!T_CHART_bValidS32("SPAL", &palette)) palette = 1;
  gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY] = T_CHART_colSummitHighwayViewCustomColor((U32)palette, u32ColorIndex);
}

void T_CHART_vDrawHighwaySky(const NAV_VIEW_INFO* v, BITMAP* b)
{
  const S32 cx = v->CenterOffset.x, origin = (S32)T_INFO_u32XOrigin();
  for (S32 n = 0; n < HIGHWAY_SKY_ROWS; n++) {
    const PIXEL y = (PIXEL)(HIGHWAY_SKY_ROW + n);
    // The sky is two line pieces on either side of the gap. With the centre at 400 the first row
    // has a half-width of 328, so the left piece ends at 72 and the right one starts at 727. A
    // piece whose inner end lies beyond the x origin or the right clip edge is skipped.
    const S32 inner = cx - s_sky[n], outer = cx + s_sky[n] - 1;
    if (inner >= origin) {
      POINT a = {b->s32ClipLeft, y}, e = {(PIXEL)inner, y};
      G_LINE_vDraw(b, HIGHWAY_SKY_COLOUR, &a, &e);
    }
    if (outer <= b->s32ClipRight) {
      POINT a = {(PIXEL)outer, y}, e = {b->s32ClipRight, y};
      G_LINE_vDraw(b, HIGHWAY_SKY_COLOUR, &a, &e);
    }
  }
}

// ---- the view

static void s_initGC(NAV_VIEW_INFO* v, BITMAP* b)
{
  // The context is sized to the whole bitmap, while the pane's limits travel separately in the
  // clip fields of v->pBitmap.
  gr_InitGC(&v->GrContext, PIXELDIM{b->pixels_wide, b->pixels_high}, (VSCREENPTR)b->pBuffer);
  gr_SetPatternStatus(&v->GrContext, FALSE);
  gr_SetBitmapZoom(&v->GrContext, 1, 1);
  gr_SetBitmapDirection(&v->GrContext, 0);
  gr_SetTranspAttr(&v->GrContext, 0, 15);
}

static void s_navOverlay(NAV_VIEW_INFO* v)
{
  if (s_pCalls && s_pCalls->pfnDrawHighwayOverlay) s_pCalls->pfnDrawHighwayOverlay(v);
}

static void s_skyAndCompass(NAV_VIEW_INFO* v, BITMAP* b, bool bCompass)
{
  T_CHART_vDrawHighwaySky(v, b);
  if (bCompass && s_pCalls && s_pCalls->pfnDrawHighwayCompass) s_pCalls->pfnDrawHighwayCompass(v);
}

static void s_fill(BITMAP* b, const WINDOW_LOCATION& w, U32 u32Entry)
{
  G_LINE_vDrawRows(b, gCOLOR_pcolColorTable[u32Entry], (PIXEL)w.s32ClipLeft, (PIXEL)w.s32ClipRight,
                   (PIXEL)w.s32ClipBottom, (PIXEL)w.s32ClipTop);
}

static void s_copy(BITMAP* pDest, BITMAP* pSrc, const WINDOW_LOCATION& w)
{
  // Window edges are inclusive, hence the + 1 in the sizes below: 160 to 799 is 640 pixels wide.
  // Right and top are cut to the screen, and a rectangle that is empty or starts at a negative
  // coordinate copies nothing.
  const S32 r = w.s32ClipRight < SCREEN_WIDTH - 1 ? w.s32ClipRight : SCREEN_WIDTH - 1;
  const S32 t = w.s32ClipTop < SCREEN_HEIGHT - 1 ? w.s32ClipTop : SCREEN_HEIGHT - 1;
  if (r < w.s32ClipLeft || t < w.s32ClipBottom || w.s32ClipLeft < 0 || w.s32ClipBottom < 0) return;
  const POINT p = {(PIXEL)w.s32ClipLeft, (PIXEL)w.s32ClipBottom};
  G_BMP_vPlaceLogicalOnLogical(pDest, &p, pSrc, &p, (U32)(r - w.s32ClipLeft + 1), (U32)(t - w.s32ClipBottom + 1));
}

// The boat, or the cursor in a bird's-eye cursor view: centre and heading.
static void s_centre(NAV_VIEW_INFO* v, const WINDOW_SPECIFICATION* ws)
{
  S32 lat = 0, lon = 0;
  F32 h = 0;
  // The cursor counts only if its latitude, longitude and heading are all valid. Otherwise
  // everything falls back to the boat, so a cursor position is never paired with the boat's
  // heading. ptBoatMM and fBoatHeading must be set before this call.
  const bool cursor = s_pCalls && s_pCalls->pfnIsMyBirdsEyeCursorView &&
                      s_pCalls->pfnIsMyBirdsEyeCursorView(ws->currentLayer, ws->activeWindow) && T_CHART_bOn("ICAC") &&
                      T_CHART_bValidS32("ICLT", &lat) && T_CHART_bValidS32("ICLN", &lon) &&
                      T_CHART_bValidFloat("ICHD", &h);
  v->bCursorActive = cursor ? TRUE : FALSE;
  v->ptCenterMM = cursor ? POINT{(PIXEL)lon, (PIXEL)lat} : v->ptBoatMM;
  v->fHeading = cursor ? h : v->fBoatHeading;
  S32 north = 0, east = 0;
  const bool offset = T_CHART_bValidS32("SCOT", &north) && T_CHART_bValidS32("SCON", &east);
  // The offset applies only when both halves are valid, and it is added in 64 bits so the sum
  // cannot overflow before it is wrapped.
  v->ptOffsetCenterMM = offset ? T_CHART_ptWrapMM((S64)v->ptCenterMM.x + east, (S64)v->ptCenterMM.y + north) : v->ptCenterMM;
}

static bool s_sameFrame(const NAV_VIEW_INFO& v, bool bSameX)
{
  // Headings are compared by plain difference, so 359.99995 and 0 count as different; that only
  // costs a new composition.
  return bSameX && s_bSaved && s_NVI.nChartScale == v.nChartScale && s_NVI.ptCenterMM.x == v.ptCenterMM.x &&
         s_NVI.ptCenterMM.y == v.ptCenterMM.y && fabs((double)s_NVI.fHeading - v.fHeading) <= 0.0001;
}

// The map around the offset centre two scales finer, as the chart view picks it; FALSE when
// none serves.
static bool s_chooseMap(MAPCONTEXT2* m, NAV_VIEW_INFO* v, S32 scale)
{
  T_CHART_vInitializeMapContext(m, HIGHWAY_MAP_WIDTH, HIGHWAY_MAP_HEIGHT);
  S32 nSuitability = 0;
  BOOLEAN bCovered = FALSE;
  const U32 e = T_CHART_eChooseView(CHART_FILETYPE_NV2, scale - 2, &v->ptOffsetCenterMM, m, &v->ptCenterRel, 8, &nSuitability,
                                    &bCovered, FALSE);
  // A map with a zero resolution is refused even if the choice reported success.
  return e == CHART_RENDERED && m->sMapHeader.slResolutionX != 0 && m->sMapHeader.slResolutionY != 0;
}

// Land, grid, coast lines and navigation aids; the grid alone without charts, below the
// smallest chart scale, on an expedited redraw or without a map. The chart task's detailed pass
// is paused while the vendor library draws here.
static void s_compose(NAV_VIEW_INFO* v, S32 scale, BOOLEAN bExpedited)
{
  // This path leaves before the chart task is paused, so it has nothing to resume. Any exit added
  // further down must resume the task first.
  if (!g_CHART.bChartsAvailable.load() || scale < MIN_SCALE || bExpedited) return T_CHART_vRenderPerspectiveLatLonLines(v);
  T_CHART_vPauseChartTask();
  MAPCONTEXT2 map;
  if (s_chooseMap(&map, v, scale)) {
    // Drawing order is stacking order: the grid covers the land, and coast lines and navigation
    // aids cover the grid.
    T_CHART_eRenderPerspectiveLand(&map, v);
    T_CHART_vRenderPerspectiveLatLonLines(v);
    T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, v, TRUE, T_CHART_bOn("SCSN"));
  } else {
    T_CHART_vRenderPerspectiveLatLonLines(v);
  }
  T_CHART_vResumeChartTask();
}

// The outlines of the current terrain dataset's tiles while map borders are on.
static void s_tileBorders(NAV_VIEW_INFO* v)
{
  BOX_BOUNDS* pTiles = nullptr;
  int n = 0;
  if (!s_pfnTiles || !T_CHART_bOn("SCMB")) return;
  // the table is the 3-D task's, refilled under this lock when its data set changes
  L_MUTEX_LockWait(RES_DAMTILES);
  s_pfnTiles(&pTiles, &n);
  // The colour entry is touched only when there is at least one tile to outline.
  if (pTiles && n > 0) {
    T_CHART_vSetSummitHighwayViewCustomColor(4);
    gr_SetColor(&v->GrContext, HIGHWAY_TILE_BORDER_COLOUR);
  }
  for (int i = 0; pTiles && i < n; i++) {
    const BOX_BOUNDS& b = pTiles[i];
    // Corners run north-west, south-west, south-east, north-east. The fifth point is filled in
    // after projection with a copy of the first, which closes the outline without projecting that
    // corner twice.
    POINT c[5] = {{b.s32West, b.s32North}, {b.s32West, b.s32South}, {b.s32East, b.s32South}, {b.s32East, b.s32North}, {}};
    for (int k = 0; k < 4; k++) c[k] = T_CHART_ptPerspectiveRelative(v, c[k]);
    c[4] = c[0];
    T_CHART_vDrawPerspectivePolyline(v, c, 5);
  }
  // pTiles refers to the shared table itself, so the lock is held until the last tile is drawn,
  // not just while the pointer is fetched.
  L_MUTEX_Unlock(RES_DAMTILES);
}

void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* ws)
{
  if (!pBitmap || !pBitmap->pBuffer || !ws) return;
  NAV_VIEW_INFO v{};
  S32 scale = 0;
  if (g_CHART.bHasChartInPopupWindow.load() || !T_CHART_bValidS32("SNBS", &scale) ||
      !T_CHART_bCheckErrorConditions(&v.ptBoatMM.y, &v.ptBoatMM.x, &v.fBoatHeading)) {
    // Without a usable scale or position, or while a popup holds a chart, the pane gets a flat
    // fill and the saved frame's record is left alone.
    s_fill(pBitmap, ws->drawWindow, 100);
    return;
  }
  F32 hdc = 0;
  // Must come before s_centre, which copies fBoatHeading into the heading that the rotation uses.
  if (T_CHART_bValidFloat("IHDC", &hdc)) v.fBoatHeading = hdc;
  // The copy shares the pixel buffer but has its own clip edges, so the caller's bitmap keeps its
  // clipping.
  BITMAP pane = *pBitmap;
  pane.s32ClipLeft = ws->drawWindow.s32ClipLeft, pane.s32ClipRight = ws->drawWindow.s32ClipRight;
  pane.s32ClipBottom = ws->drawWindow.s32ClipBottom, pane.s32ClipTop = ws->drawWindow.s32ClipTop;
  v.pBitmap = &pane;
  s_centre(&v, ws);
  gr_ResetRotationContext(&v.RotContext);
  gr_SetRotationAngle(&v.RotContext, (double)v.fHeading);
  s_initGC(&v, pBitmap);
  // The scale has to be in place before the geometry call, which derives the eye offset and pixel
  // density from it.
  v.nChartScale = scale;
  v.nWindowWidth = ws->drawWindow.s32ClipRight - ws->drawWindow.s32ClipLeft + 1;
  v.nWindowHeight = ws->drawWindow.s32ClipTop - ws->drawWindow.s32ClipBottom + 1;
  T_CHART_vCalculateHighwayParameters(&v, ws->drawWindow.s32ClipLeft, ws->drawWindow.s32ClipRight, ws->currentLayer);
  CHART_BITMAP_STATE* st = T_CHART_pBitmapState(FALSE);
  // A change of layer makes the saved picture useless even if position, scale and heading are the
  // same.
  if (ws->currentLayer != T_CHART_eSavedView()) {
    st->bInvalidateSavedBitmap = TRUE;
    T_CHART_vSetSavedView(ws->currentLayer);
  }
  // Compared before the stored value is replaced on the next line; the other way round it would
  // always match.
  const bool sameX = v.CenterOffset.x == s_nCenterOffsetX;
  s_nCenterOffsetX = v.CenterOffset.x;
  if (!st->bInvalidateSavedBitmap && s_sameFrame(v, sameX)) {
    s_copy(pBitmap, T_CHART_pSavedWindow(), ws->drawWindow);
    // The map choice that sets ptCenterRel is skipped on this path, so its value is taken from the
    // frame that was composed.
    v.ptCenterRel = s_NVI.ptCenterRel;
  } else {
    if (st->bInvalidateSavedBitmap) {
      st->bInvalidateSavedBitmap = FALSE;
      st->eSavedBitmapState = SBS_NONE;
    }
    s_fill(pBitmap, ws->drawWindow, HIGHWAY_BACKGROUND);
    s_compose(&v, scale, ws->bExpedited);
    // Saved before the overlays are drawn, so that a later copy brings back the bare map and old
    // overlays do not show through.
    s_copy(T_CHART_pSavedWindow(), pBitmap, ws->drawWindow);
    s_NVI = v;
    s_bSaved = true;
  }
  const bool instrument = s_pCalls && s_pCalls->pfnIsMyInstrumentView && s_pCalls->pfnIsMyInstrumentView(ws->currentLayer);
  s_navOverlay(&v);
  // An instrument view still gets the sky, but no compass.
  s_skyAndCompass(&v, &pane, !instrument);
  s_tileBorders(&v);
}

// The navigation aids over the 3-D picture, from the map the highway view would choose.
static void s_summitNavaids(NAV_VIEW_INFO* v)
{
  if (!T_CHART_bOn("SCSN") || !g_CHART.bChartsAvailable.load() || v->nChartScale < MIN_SCALE) return;
  T_CHART_vPauseChartTask();
  MAPCONTEXT2 map;
  if (s_chooseMap(&map, v, v->nChartScale)) T_CHART_eRenderPerspectiveLandLineAndNavaids(&map, v, FALSE, TRUE);
  T_CHART_vResumeChartTask();
}

void T_CHART_vDrawSummitHighwayViewOverlay(NAV_VIEW_INFO* v)
{
  if (!v || !v->pBitmap) return;
  // Only the graphics context is set up here; scale, centre and rotation must already have been
  // filled in by the caller, since the calls below read them.
  s_initGC(v, v->pBitmap);
  T_CHART_vRenderPerspectiveLatLonLines(v);
  s_navOverlay(v);
  s_summitNavaids(v);
  s_skyAndCompass(v, v->pBitmap, true);
}
