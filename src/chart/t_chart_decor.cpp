// Chart layer callbacks and chart decorations (see the header).
#include "t_chart_decor.h"

#include <math.h>
#include <setjmp.h>

#include "bp_portservices.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "gp_navig.h"
#include "t_chart_int.h"
#include "t_chart_load.h"
#include "t_chart_photos.h"
#include "t_chart_vendor.h"
#include "u_chart_generic.h"
#include "u_datum.h"
#include "u_nav.h"

// Adds to a chart picture what the chart's own layers do not draw: aerial photos, the fill of
// uncovered pixels, the latitude and longitude grid, map borders and port-service symbols. The
// first three run as a chain of layer callbacks, each waiting for a suitable layer code, doing its
// work once and installing its successor, until the last stage releases the picture and removes
// the callback. Grid, borders and symbols share one scheme: positions become chart metres relative
// to the view centre, are tested against a box of plus or minus a limit, and only then become
// pixels.
enum {
  AREA_LAYER = 2,
  COLOR_UNFILLED = 15,
  COLOR_DEGREE = 16,
  COLOR_MINUTE = 17,
  COLOR_SECOND = 18,
  COLOR_MAP_BORDER = 24,
  BORDER_PATTERN = 49,
  GRID_MAX_PAIRS = 4096,
  WORLD_WIDTH_MM = 40076600,
  BLUE_PAGES_STOPPED = 0x8100,
};

static const double SEC = 1.0 / 3600.0, MIN = 1.0 / 60.0;
// Degrees between grid lines, indexed by chart scale minus 8, so scale 8 gives half a second and
// scale 25 ten degrees. The cartography table below is wider at each scale.
static const double s_dLatLonLineSpacing[18] = {0.5 * SEC, SEC,      SEC,       2 * SEC,  5 * SEC,  10 * SEC,
                                                15 * SEC,  30 * SEC, MIN,       2 * MIN,  5 * MIN,  10 * MIN,
                                                15 * MIN,  30 * MIN, 1,         2,        5,        10};
static const double s_dLatLonLineSpacingCartography[18] = {SEC,      2 * SEC,  3 * SEC,  6 * SEC,  15 * SEC, 30 * SEC,
                                                           MIN,      2 * MIN,  3 * MIN,  6 * MIN,  15 * MIN, 30 * MIN,
                                                           1,        2,        3,        6,        15,       30};
static volatile U32 s_u32Symbols = 0;

// ---- the callback chain

static T_CHART_WINDOWINFO* s_window(PLTK_WINDOWINFO_PTR p) { return T_CHART_pWindowOf(p); }
// The low two bits of a layer code tell its kind: 62 & 3 is 2, an area, while 61 & 3 is 1 and is
// not.
static bool s_isArea(UCHAR ucCode) { return (ucCode & 3) == AREA_LAYER; }

static void s_next(PLTK_WINDOWINFO_PTR p, UCHAR ucCode, PL_LAYERCODE_CALLBACK pfn)
{
  // The new stage is installed before it is called, because it may replace the pointer itself;
  // storing it afterwards would undo that. Since it runs at once with the same code, one layer
  // code can carry the chain through several stages, and a stage that returns early stays
  // installed for the next code.
  p->LayerCodeCallback = pfn;
  pfn(p, ucCode);
}

static void s_drawAerialPhotos(const T_CHART_WINDOWINFO* w) { T_CHART_bDrawAerialPhotos(w->pNVI, w->pChartImage); }

void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO_PTR p, UCHAR ucCode)
{
  const U32 style = g_CHART.eOverlayStyle;
  // Style 1 acts on the first code other than 62, style 2 on the first that is not an area. With
  // style 1 and code 38 the photos are drawn now, but the fill stage that follows declines 38 and
  // waits for a later code.
  const bool bAct = (style == 1 && ucCode != 62) || (style == 2 && !s_isArea(ucCode));
  if (!bAct) return;
  s_drawAerialPhotos(s_window(p));
  // Style 2 leaves out the fill of uncovered pixels and goes straight to the grid.
  s_next(p, ucCode, style == 1 ? T_CHART_vLayerCodeCallbackFillUnfilledAreas : T_CHART_vLayerCodeCallbackLatLonLines);
}

// Every pixel no chart area covered (the polygon fill's inverse mask) takes colour 15, and the
// fill keeps no mask from here on.
void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO_PTR p, UCHAR ucCode)
{
  if (ucCode == 38 || ucCode == 62) return;
  T_CHART_WINDOWINFO* w = s_window(p);
  GL_POLYFILL* pFill = w->DrawData.pPolyFill;
  if (pFill && w->pNVI) {
    T_CHART_pVendor()->gr_PolyFillDrawInverseMask(pFill, &w->pNVI->GrContext, COLOR_UNFILLED);
    pFill->inversefillmask = nullptr;
  }
  s_next(p, ucCode, T_CHART_vLayerCodeCallbackLatLonLines);
}

void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO_PTR p, UCHAR ucCode)
{
  // The grid waits for the first code that is not an area, so it is drawn over the area layers
  // that came before.
  if (s_isArea(ucCode)) return;
  BOOLEAN bGrid = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SCLG"), &bGrid, nullptr, nullptr) && bGrid && s_window(p)->pNVI)
    T_CHART_vRenderLatLonLines(s_window(p)->pNVI, TRUE);
  s_next(p, ucCode, T_CHART_vLayerCodeCallbackHidden);
}

// From here on the picture is found by the pool lookup and the view task shows it.
void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO_PTR p, UCHAR ucCode)
{
  if (s_isArea(ucCode) || ucCode == 61) return;
  T_CHART_WINDOWINFO* w = s_window(p);
  // The picture's scale is set under the lock that guards the chart images, as other tasks may be
  // searching them.
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  if (w->pChartImage && w->pNVI) w->pChartImage->nChartScale = w->pNVI->nChartScale;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  if (w->pChartImage && w->pChartImage->bChartView) {
    T_CHART_pBitmapState(FALSE)->bBitmapUpdateAvailable = TRUE;
    T_CHART_pBitmapState(TRUE)->bBitmapUpdateAvailable = TRUE;
  }
  // The signal comes after the update flags, so the view task finds them set when it wakes.
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  p->LayerCodeCallback = nullptr;
}

// ---- the grid

U32 T_CHART_LatLonLineColor(double dDeg)
{
  // Line positions are multiples of fractions such as 1/3600, so a whole degree may come out just
  // below or above the integer. Half a second of tolerance on both sides catches this: 10.9999999
  // counts as a degree and 10.5 as a minute. The constant in the minute test is 59.5 seconds.
  const double a = fabs(dDeg), f = fmod(a, 1.0), m = fmod(a, MIN);
  if (f < SEC / 2 || f > 1 - SEC / 2) return COLOR_DEGREE;
  if (m < SEC / 2 || m > 0.016527777777777777) return COLOR_MINUTE;
  return COLOR_SECOND;
}

double T_CHART_dLatLonSpacing(S32 nChartScale, BOOLEAN bHasCartography)
{
  // Scales beyond the tables take the nearest end. Scale 14 gives index 6: 15 seconds, or one
  // minute with cartography.
  const S32 i = nChartScale < 8 ? 0 : nChartScale > 25 ? 17 : nChartScale - 8;
  return bHasCartography ? s_dLatLonLineSpacingCartography[i] : s_dLatLonLineSpacing[i];
}

// Half the box the decorations are drawn in, chart metres.
static S32 s_limit(const NAV_VIEW_INFO* v, S64 s64Numerator)
{
  // Callers must have checked that nPixelsPerMMM is above 0. With 800 pixels and a value of 80000
  // the limit is 10485 metres. The cap keeps twice the limit within 32 bits.
  const S64 l = s64Numerator / v->nPixelsPerMMM;
  return l > 0x3FFFFFFF ? 0x3FFFFFFF : (S32)l;
}

// Takes the shorter way round the world, so that things across the date line land near the centre:
// 30000000 becomes -10076600.
static S32 s_wrapX(S64 x)
{
  while (x > WORLD_WIDTH_MM / 2) x -= WORLD_WIDTH_MM;
  while (x < -WORLD_WIDTH_MM / 2) x += WORLD_WIDTH_MM;
  return (S32)x;
}

static void s_line(NAV_VIEW_INFO* v, POINT a, POINT b)
{
  U_NAV_vConvertMMToPixel(&a, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  U_NAV_vConvertMMToPixel(&b, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  gr_SetAbsPenPos(&v->GrContext, a.x, a.y);
  gr_DrawAbsLine(&v->GrContext, b.x, b.y);
}

BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, double dLatitude, double dLongitude, S32 nLimitsMM, DATUM_PLANE Datum)
{
  double lat = 0, lon = 0;
  Datum_2_WGS84(Datum, dLatitude, dLongitude, &lat, &lon);
  POINT mm{};
  const POSITION pos{lat, lon};
  // A position that cannot be converted counts as not drawn, which also ends the caller's walk in
  // that direction.
  if (!gp_Accepted(nv_DegrToMeter(&pos, &mm))) return FALSE;
  const S32 y = (S32)((S64)mm.y - pNVI->ptOffsetCenterMM.y);
  const S32 x = s_wrapX((S64)mm.x - pNVI->ptOffsetCenterMM.x);
  BOOLEAN bDrawn = FALSE;
  // Each line is tested separately: the latitude line may lie in the box when the longitude line
  // does not, and one of them is enough for TRUE.
  if (y >= -nLimitsMM && y <= nLimitsMM) {
    gr_SetColor(&pNVI->GrContext, T_CHART_LatLonLineColor(dLatitude));
    s_line(pNVI, POINT{nLimitsMM, y}, POINT{-nLimitsMM, y});
    bDrawn = TRUE;
  }
  if (x >= -nLimitsMM && x <= nLimitsMM) {
    gr_SetColor(&pNVI->GrContext, T_CHART_LatLonLineColor(dLongitude));
    s_line(pNVI, POINT{x, nLimitsMM}, POINT{x, -nLimitsMM});
    bDrawn = TRUE;
  }
  return bDrawn;
}

// Corrects by one turn at most: 185 becomes -175.
static double s_wrapLon(double lon) { return lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon; }

void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography)
{
  // A scale outside the spacing tables (below 8: the empty chart) gets no grid.
  if (!pNVI || pNVI->nPixelsPerMMM <= 0 || pNVI->nChartScale < 8 || pNVI->nChartScale > 25 || U_CHART_GENERIC_bIsPOSMode() ||
      U_CHART_GENERIC_bIsChartBrenmar())
    return;
  // The box reaches the longer window side from the centre in each direction. Half the diagonal of
  // a square window is only 0.71 of its side, so a rotated view centred in the window is still
  // covered.
  const S32 w = pNVI->nWindowWidth > pNVI->nWindowHeight ? pNVI->nWindowWidth : pNVI->nWindowHeight;
  const S32 limit = s_limit(pNVI, (S64)w << 20);
  POSITION centre{};
  if (!gp_Accepted(nv_MeterToDegr(&pNVI->ptOffsetCenterMM, &centre))) return;
  double lat = centre.lat, lon = centre.lon;
  const double s = T_CHART_dLatLonSpacing(pNVI->nChartScale, bHasCartography);
  U32 u32Datum = 0;
  DATUM_PLANE dp = (DATUM_PLANE)0;
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &u32Datum, nullptr, nullptr)) {
    dp = (DATUM_PLANE)u32Datum;
    WGS84_2_Datum(lat, lon, &lat, &lon, dp);
  }
  // Lines start at a multiple of the spacing at or below the centre, so they keep their places as
  // the view moves. With spacing 2, latitude 47.3 gives 46 and longitude -122.3 gives -124.
  const double lat0 = floor(lat / s) * s, lon0 = s_wrapLon(floor(lon / s) * s);
  // Walks up from the centre pair (0, 1, 2...), then down (-1, -2...), moving both lines together.
  // A direction ends at the first pair with neither line in the box, or at GRID_MAX_PAIRS.
  for (int dir = 1; dir >= -1; dir -= 2)
    for (int k = dir > 0 ? 0 : -1; k > -GRID_MAX_PAIRS && k < GRID_MAX_PAIRS; k += dir)
      if (!T_CHART_bRenderLatLonPair(pNVI, lat0 + k * s, s_wrapLon(lon0 + k * s), limit, dp)) break;
}

// ---- map outlines

static void s_edge(NAV_VIEW_INFO* v, POINT a, POINT b, S32 limit)
{
  // Outline edges run parallel to the axes, so one that passes this test does meet the box.
  // Clipping then keeps far-off map corners out of the pixel conversion.
  const bool bOut = (a.x < -limit && b.x < -limit) || (a.x > limit && b.x > limit) || (a.y < -limit && b.y < -limit) ||
                    (a.y > limit && b.y > limit);
  if (bOut) return;
  U_NAV_vClipLineToBox(&a, &b, -limit, limit);
  s_line(v, a, b);
}

static void s_mapOutline(NAV_VIEW_INFO* v, const MAPHEADER2& h, S32 limit)
{
  const S32 l = s_wrapX((S64)h.slLeftInMercatorMeters - v->ptOffsetCenterMM.x);
  // The right side is the wrapped left side plus the width and is not wrapped by itself. With left
  // at 19900000 and a width of 300000 it is 20200000; wrapped alone it would be -19876600, and the
  // outline would span the world.
  const S32 r = (S32)(l + ((S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters));
  const S32 b = (S32)((S64)h.slBottomInMercatorMeters - v->ptOffsetCenterMM.y);
  const S32 t = (S32)((S64)h.slTopInMercatorMeters - v->ptOffsetCenterMM.y);
  gr_ResetPattern(&v->GrContext);
  s_edge(v, POINT{l, b}, POINT{l, t}, limit);
  s_edge(v, POINT{r, b}, POINT{r, t}, limit);
  s_edge(v, POINT{l, t}, POINT{r, t}, limit);
  s_edge(v, POINT{l, b}, POINT{r, b}, limit);
}

void T_CHART_vRenderMapBorders(NAV_VIEW_INFO* pNVI)
{
  U32 u32Borders = 0;
  if (!pNVI || pNVI->nPixelsPerMMM <= 0 || !U_CHART_GENERIC_bIsChartVavudiziz() ||
      !H_DATABASE_bFetchU32(FCC("SCMB"), &u32Borders, nullptr, nullptr) || u32Borders == 0)
    return;
  const S32 w = pNVI->nWindowWidth > pNVI->nWindowHeight ? pNVI->nWindowWidth : pNVI->nWindowHeight;
  const S32 limit = s_limit(pNVI, (S64)w << 20);
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, COLOR_MAP_BORDER);
  gr_SetPatternType(gc, BORDER_PATTERN);
  gr_SetPatternStatus(gc, TRUE);
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  for (U32 i = 0; i < v->u32NumCharts(); i++) {
    const T_CHART_LOADED* c = v->pChart(i);
    // A setting of 1 outlines removable charts only; other non-zero values take in built-in ones
    // too.
    if (!c || !c->pDirectory || c->eFileType != CHART_FILETYPE_NV2 || (u32Borders == 1 && !c->bRemovable)) continue;
    for (SINT m = 0; m < c->pDirectory->iNumOfMaps && m < 16; m++) s_mapOutline(pNVI, c->pDirectory->sMapHeader[m], limit);
  }
  // Later drawing uses the same graphics context and would otherwise inherit the pattern. The
  // early return above happens before it is switched on.
  gr_SetPatternStatus(gc, FALSE);
}

// ---- port-service symbols

typedef struct {
  S32 nBitmap, nPivot, nBelowScale;
} SITE_SYMBOL;

static bool s_symbolOf(S32 eQualifier, SITE_SYMBOL* p)
{
  // The scale limit is exclusive: tide and current stations show up to scale 18, ports up to 15.
  if (eQualifier == TIDE_STATION) *p = SITE_SYMBOL{GR_BITMAP_TIDE, 10, 19};
  else if (eQualifier == CURRENT_STATION) *p = SITE_SYMBOL{GR_BITMAP_CURRENT, 10, 19};
  else if (eQualifier == PORT) *p = SITE_SYMBOL{GR_BITMAP_PORT, 13, 16};
  else return false;
  return true;
}

static void s_site(NAV_VIEW_INFO* v, BPTABLE* t, U32 u32Site, S32 limit)
{
  S32 q = 0;
  SITE_SYMBOL sym;
  BP_POINT pos;
  if (bp_GetSiteQualifier(t, u32Site, &q) != BP_OK || !s_symbolOf(q, &sym) || v->nChartScale >= sym.nBelowScale) return;
  if (bp_GetPortCoord(t, u32Site, &pos) != BP_OK) return;
  POINT rel = {s_wrapX((S64)pos.x - v->ptOffsetCenterMM.x), (S32)((S64)pos.y - v->ptOffsetCenterMM.y)};
  if (rel.x < -limit || rel.x > limit || rel.y < -limit || rel.y > limit) return;
  U_NAV_vConvertMMToPixel(&rel, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM);
  // The pivot is subtracted so that this pixel of the bitmap, not its corner, lies on the site.
  gr_SetAbsPenPos(&v->GrContext, rel.x - sym.nPivot, rel.y - sym.nPivot);
  gr_PrintBitmapWithType(&v->GrContext, sym.nBitmap, 0);
  s_u32Symbols = s_u32Symbols + 1;
}

// Jump-safe: nothing with a destructor lives between the setjmp and the reads.
U32 T_CHART_eRenderBluePageInfo(NAV_VIEW_INFO* pNVI)
{
  s_u32Symbols = 0;
  // The jump point must be set before the first table read, as a read may jump back here. Symbols
  // drawn up to then stay in the picture.
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return BLUE_PAGES_STOPPED;
  // Above scale 18 no symbol kind passes its own limit, so the tables need not be read.
  if (!pNVI || pNVI->nPixelsPerMMM <= 0 || pNVI->nChartScale > 18) return CHART_RENDERED;
  // The box here does not follow the window: 2^30 is 1024 pixels times 2^20.
  const S32 limit = s_limit(pNVI, (S64)1 << 30);
  for (S32 i = 0; i < T_CHART_s32NumCharts(); i++) {
    BPTABLE* t = (BPTABLE*)T_CHART_pBluePagesTable((U32)i, FALSE);
    // A chart without a table, or whose filters are refused, is passed over and the others are
    // still drawn.
    if (!t || bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr) != BP_OK) continue;
    for (U32 s = 0; s < t->SiteDataTab.nrecords; s++) s_site(pNVI, t, s, limit);
  }
  return CHART_RENDERED;
}

U32 T_CHART_u32BluePageSymbolsForTest(void) { return s_u32Symbols; }
