// Background chart rendering of the chart panes: the view chooser over the loaded vendor charts,
// the detailed pass with its checkpoint and the view task's pause, the blend of an overlay
// layer's picture over the base layer's, the view task's quick coastline pass and the showing
// of the best stored picture.
#include "t_chart_render.h"

#include <math.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <chrono>

#include "g_color.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_chart_decor.h"
#include "t_chart_fish_seam.h"
#include "t_chart_geometry.h"
#include "t_chart_layer.h"
#include "t_chart_int.h"
#include "t_chart_key.h"
#include "t_chart_nbr.h"
#include "t_chart_popup.h"
#include "t_chart_seam.h"
#include "t_chart_vendor.h"
#include "u_chart_cache.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_int.h"
#include "u_convert.h"
#include "u_nav.h"
#include "u_view.h"
#include "u_wstring.h"

enum { WORLD_WIDTH_MM = 40076600, MIN_SCALE = 8, MAX_PASSES = 4, FAST_CHECK_EVERY = 64 };
enum { SELECT_SONAR_CHARTS = 3 };
static const double RANGE_FACTOR = 0.00026993904776301513;
static const char INVALID_PATH[8] = {'I', 'N', 'V', 'A', 'L', 'I', 'D', 0};

static LAYER_ID s_ePrevView = NO_VIEW_PRIORITY;
static NAV_VIEW_INFO* s_pNVI = nullptr;
static CHART_IMAGE* s_pChartImage = nullptr;
static std::chrono::steady_clock::time_point s_FastRenderStartTime;
static const S32 s_aFastLayers[] = {61, 60, 58};
static U32 s_u32FastLayer = 0, s_u32FastFeature = 0;

// ---- helpers

static S64 s_shift(S64 v, S32 n) { return n >= 0 ? v >> n : v << -n; }
static S64 s_wrap(S64 d) { return d < 0 ? d + WORLD_WIDTH_MM : d; }
static bool s_vendorSource(void) { return U_CHART_GENERIC_eGetChartSourceMode() == CSM_NORMAL; }
static COLOR s_background(void) { return gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[CHART_BACKGROUND_COLOR] : 0; }

static BOOLEAN s_bool(const char* k)
{
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(T_CHART_Key(k), &b, nullptr, nullptr) && b ? TRUE : FALSE;
}

static void s_updateAvailable(void)
{
  T_CHART_pBitmapState(FALSE)->bBitmapUpdateAvailable = TRUE;
  T_CHART_pBitmapState(TRUE)->bBitmapUpdateAvailable = TRUE;
}

static void s_announce(void)
{
  s_updateAvailable();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- map contexts

void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY)
{
  *pMapContext = MAPCONTEXT2{};
  pMapContext->sVideoSize = VIDEOMEMORYSIZE2{nSizeX, nSizeY};
}

static PIXEL s_toRel(S64 d, S64 extent, S32 res, S32 iScaling)
{
  if (extent == 0) return 0;
  if (extent < 0) extent += WORLD_WIDTH_MM;
  const S64 v = d * res / extent;
  return (PIXEL)(iScaling > 0 ? (v + ((S64)1 << (iScaling - 1))) >> iScaling : s_shift(v, iScaling));
}

void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pContext, const POINT* pptMM, POINT* pptRel)
{
  const MAPHEADER2& h = pContext->sMapHeader;
  const MAPVIEW2& v = pContext->sMapView;
  const S32 z = pContext->sMapZoom.iScaling;
  pptRel->x = s_toRel(s_wrap((S64)pptMM->x - v.sLeftBottomInMM.x), (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters,
                      h.slResolutionX, z);
  const S64 hy = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
  pptRel->y = hy > 0 ? s_toRel((S64)pptMM->y - v.sLeftBottomInMM.y, hy, h.slResolutionY, z) : 0;
}

// The inverse of s_toRel: the offset in metres of a relative pixel.
static S64 s_fromRel(PIXEL rel, S64 extent, S32 res, S32 iScaling)
{
  if (res == 0) return 0;
  if (extent < 0) extent += WORLD_WIDTH_MM;
  const S64 v = iScaling >= 0 ? (S64)rel * ((S64)1 << iScaling) : (S64)rel >> -iScaling;
  return v * extent / res;
}

void T_CHART_vConvertRelPixelToMM(const MAPCONTEXT2* pContext, const POINT* pptRel, POINT* pptMM)
{
  const MAPHEADER2& h = pContext->sMapHeader;
  const MAPVIEW2& v = pContext->sMapView;
  const S32 z = pContext->sMapZoom.iScaling;
  S64 x = v.sLeftBottomInMM.x + s_fromRel(pptRel->x, (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters, h.slResolutionX, z);
  if (x > WORLD_WIDTH_MM / 2) x -= WORLD_WIDTH_MM;
  const S64 y = v.sLeftBottomInMM.y + s_fromRel(pptRel->y, (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters, h.slResolutionY, z);
  *pptMM = POINT{(PIXEL)x, (PIXEL)y};
}

// ---- the view chooser

typedef struct {
  const T_CHART_LOADED* pChart;
  const MAPHEADER2* pMap;
  S32 nScale;
} CANDIDATE;

static bool s_chartSelected(const T_CHART_LOADED* c)
{
  if (!s_vendorSource()) return true;
  if (g_CHART.Plotvault == 1) return c->s32SelectType == 1;
  if (g_CHART.Plotvault == 6) return s_bool("SNSC") ? c->s32SelectType == SELECT_SONAR_CHARTS : c->s32SelectType != SELECT_SONAR_CHARTS;
  return true;
}

static bool s_inside(const MAPHEADER2* m, const POINT* c)
{
  if (c->y < m->slBottomInMercatorMeters || c->y > m->slTopInMercatorMeters) return false;
  const S64 w = s_wrap((S64)m->slRightInMercatorMeters - m->slLeftInMercatorMeters);
  return s_wrap((S64)c->x - m->slLeftInMercatorMeters) <= w;
}

static bool s_covers(const MAPHEADER2* m, const POINT* c, S32 z)
{
  S32 l = 0, r = 0, b = 0, t = 0;
  T_CHART_vGetBorderPixels(&l, &r, &b, &t);
  const double kx = ldexp(1.0, z) * ((double)m->slRightInMercatorMeters - m->slLeftInMercatorMeters) / (m->slResolutionX ? m->slResolutionX : 1);
  const double ky = ldexp(1.0, z) * ((double)m->slTopInMercatorMeters - m->slBottomInMercatorMeters) / (m->slResolutionY ? m->slResolutionY : 1);
  const double dl = (double)s_wrap((S64)c->x - m->slLeftInMercatorMeters), dr = (double)s_wrap((S64)m->slRightInMercatorMeters - c->x);
  return dr >= r * kx && dl >= l * kx && (double)m->slTopInMercatorMeters - c->y >= t * ky &&
         (double)c->y - m->slBottomInMercatorMeters >= b * ky;
}

static S32 s_zoom(S32 nWanted, const MAPHEADER2* m, S32 nBest, BOOLEAN bOldEyes)
{
  return nWanted + m->sEnvLim.iMaxOvz - nBest + (bOldEyes && s_vendorSource() ? 1 : 0);
}

static void s_offer(CANDIDATE* pBest, const CANDIDATE& c, bool bLarger)
{
  if (pBest->pMap && pBest->pChart->bRemovable && !c.pChart->bRemovable) return;
  if (!pBest->pMap || (bLarger ? c.nScale > pBest->nScale : c.nScale < pBest->nScale)) *pBest = c;
}

static void s_collect(S32 nWanted, const POINT* c, S32 nOverzoom, BOOLEAN bOldEyes, CHART_FILETYPE eType, CANDIDATE out[3])
{
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  for (U32 i = 0; i < v->u32NumCharts(); i++) {
    const T_CHART_LOADED* ch = v->pChart(i);
    if (!ch || !ch->pDirectory || !ch->pBestScale || ch->eFileType != (S32)eType) continue;
    if (eType == CHART_FILETYPE_NV2 && !s_chartSelected(ch)) continue;
    for (SINT m = 0; m < ch->pDirectory->iNumOfMaps && m < 16; m++) {
      const MAPHEADER2* h = &ch->pDirectory->sMapHeader[m];
      const S32 s = ch->pBestScale[m];
      if (s - nOverzoom > nWanted || !s_inside(h, c)) continue;
      const CANDIDATE cand = {ch, h, s};
      if (!s_covers(h, c, s_zoom(nWanted, h, s, bOldEyes))) s_offer(&out[2], cand, true);
      else if (s <= nWanted) s_offer(&out[0], cand, true);
      else s_offer(&out[1], cand, false);
    }
  }
}

// One axis of the view's origin in absolute pixels: the centre less half the drawing, kept inside
// the map and rounded down to the grid of both the zoom and the map units, the only origins at
// which the vendor library's chart view decodes features where the relative pixels say.
static S64 s_placeAxis(S64 d, S64 extent, S32 res, S64 size, S32 grid)
{
  S64 origin = (extent > 0 ? d * res / extent : 0) - size / 2;
  if (origin > res - size) origin = res - size;
  if (origin < 0) origin = 0;
  return origin >> grid << grid;
}

static S32 s_clampS32(S64 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (S32)v; }

// The view of the context's video size about the centre at zoom z: its corners and middle in the
// map's absolute pixels (as the vendor library counts them), in chart metres, its range, and the
// chart view the vendor library decodes with.
static void s_fillView(MAPCONTEXT2* ctx, const POINT* c, S32 z)
{
  const MAPHEADER2& h = ctx->sMapHeader;
  const S64 ex = s_wrap((S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters);
  const S64 ey = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
  const S32 vx = ctx->sVideoSize.iWidth, vy = ctx->sVideoSize.iHeight;
  const S64 gx = s_shift(vx, -z), gy = s_shift(vy, -z);  // the drawing in absolute pixels
  const S32 ovz = h.sEnvLim.iMaxOvz < 0 ? 0 : h.sEnvLim.iMaxOvz;
  const S32 grid = (z > ovz ? z : ovz) > 30 ? 30 : (z > ovz ? z : ovz);
  const S64 ox = s_placeAxis(s_wrap((S64)c->x - h.slLeftInMercatorMeters), ex, h.slResolutionX, gx, grid);
  const S64 oy = s_placeAxis((S64)c->y - h.slBottomInMercatorMeters, ey, h.slResolutionY, gy, grid);
  const double kx = h.slResolutionX ? (double)ex / h.slResolutionX : 0;  // metres an absolute pixel
  const double ky = h.slResolutionY ? (double)ey / h.slResolutionY : 0;
  MAPVIEW2& v = ctx->sMapView;
  v.sPointScreenOrg = v.sPointLeftBottom = POINT{s_clampS32(ox), s_clampS32(oy)};
  v.sPointRightTop = POINT{s_clampS32(ox + gx), s_clampS32(oy + gy)};
  v.sPointMiddle = POINT{s_clampS32(ox + gx / 2), s_clampS32(oy + gy / 2)};
  v.sLeftBottomInMM = T_CHART_ptWrapMM(h.slLeftInMercatorMeters + (S64)((double)ox * kx), h.slBottomInMercatorMeters + (S64)((double)oy * ky));
  v.sRightTopInMM =
      T_CHART_ptWrapMM(h.slLeftInMercatorMeters + (S64)((double)(ox + gx) * kx), h.slBottomInMercatorMeters + (S64)((double)(oy + gy) * ky));
  v.fRange = vy * ldexp(ky, z) * RANGE_FACTOR;
  ctx->sMapZoom.iScaling = z;
  ctx->sMapZoom.slGCSizeX = (SLONG)s_clampS32(gx);
  ctx->sMapZoom.slGCSizeY = (SLONG)s_clampS32(gy);
  // the vendor library's chart view: scaling from map units (negative overzooms), the origin
  ch2_CalcChartView(ctx);
}

U32 T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM, MAPCONTEXT2* pMapContext,
                        POINT* pptCenterRel, S32 nAllowedOverzoomLevels, S32* pnSuitability, BOOLEAN* pbCovered,
                        BOOLEAN bOldEyes)
{
  CANDIDATE c[3] = {};
  s_collect(nChartScale, pptCenterMM, nAllowedOverzoomLevels, bOldEyes, eChartFileType, c);
  const CANDIDATE* pick = c[0].pMap ? &c[0] : c[1].pMap ? &c[1] : c[2].pMap ? &c[2] : nullptr;
  if (!pick) return VENDOR_NO_CHART;
  const S32 bonus = pick->pChart->bRemovable ? 25 : 0;
  if (pick == &c[0]) *pnSuitability = pick->nScale - nChartScale - 25 + bonus;
  else if (pick == &c[1]) *pnSuitability = nChartScale - pick->nScale - 75 + bonus;
  else *pnSuitability = pick->nScale - 125;
  *pbCovered = pick != &c[2] ? TRUE : FALSE;
  pMapContext->sMapHeader = *pick->pMap;
  if (U_CHART_GENERIC_eGetChartSourceMode() == CSM_BRENMARBASEMAP) pMapContext->sMapHeader.iMaxScale = nChartScale;
  s_fillView(pMapContext, pptCenterMM, s_zoom(nChartScale, pick->pMap, pick->nScale, bOldEyes));
  T_CHART_vConvertMMtoRelPixel(pMapContext, pptCenterMM, pptCenterRel);
  return CHART_RENDERED;
}

// The in-house engine draws any place at any scale from a pane's centre and density. Where no
// loaded vendor chart has a map around the centre (a unit without the vendor world chart), its
// pictures are placed in a map of the whole chart-metre world: a sixteenth of a metre a pixel at
// zoom 0 and best scale 8, so that the zoom is the scale index - 8 and the density 2^(32 - index).
// No chart file lies behind it: it serves the in-house engine's own pictures only.
static MAPHEADER2 s_inHouseWorld(S32 nChartScale)
{
  MAPHEADER2 h = {};
  h.iChartDeviceId = -1;
  h.iMapId = -1;
  h.iMaxScale = nChartScale;
  h.slLeftInMercatorMeters = -WORLD_WIDTH_MM / 2;
  h.slBottomInMercatorMeters = -15433198;
  h.slRightInMercatorMeters = WORLD_WIDTH_MM / 2;
  h.slTopInMercatorMeters = 15433198;
  h.slResolutionX = WORLD_WIDTH_MM * 16;
  h.slResolutionY = 15433198 * 2 * 16;
  h.sEnvLim.iMaxOvz = 0;
  return h;
}
enum { IN_HOUSE_WORLD_SCALE = 8 };

U32 T_CHART_eChoosePictureView(S32 nChartScale, const POINT* pptCenterMM, MAPCONTEXT2* pMapContext, POINT* pptCenterRel,
                               S32 nAllowedOverzoomLevels, S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN bOldEyes)
{
  const U32 e = T_CHART_eChooseView(CHART_FILETYPE_NV2, nChartScale, pptCenterMM, pMapContext, pptCenterRel,
                                    nAllowedOverzoomLevels, pnSuitability, pbCovered, bOldEyes);
  // the lake-map library, like the in-house engine, draws any place at any scale: without a vendor
  // map around the centre its pictures go into the same world view
  const U32 src = U_CHART_GENERIC_eGetChartSourceMode();
  if (e == CHART_RENDERED || (src != CSM_BRENMARBASEMAP && src != CSM_TARNVALE)) return e;
  *pnSuitability = IN_HOUSE_WORLD_SCALE - nChartScale - 25;  // as a covering map of a coarser best scale
  *pbCovered = TRUE;
  pMapContext->sMapHeader = s_inHouseWorld(nChartScale);
  s_fillView(pMapContext, pptCenterMM, nChartScale - IN_HOUSE_WORLD_SCALE);
  T_CHART_vConvertMMtoRelPixel(pMapContext, pptCenterMM, pptCenterRel);
  return CHART_RENDERED;
}

// ---- the pass's checkpoint: mail and the view task's pause

static bool s_signalled(SEMA sema) { return L_SEMA_GetWaitingTaskID(sema) == -lsSEMA_DONE; }

// TRUE when the pass must stop: mail aborted it, or the view task held it too long.
static bool s_mailOrPause(void)
{
  if (s_signalled(SEMA_MBOX_CHART)) {
    L_SEMA_SetPending(SEMA_MBOX_CHART);
    T_CHART_vHandleMail(TRUE);
    if (g_CHART.bAbortDetailedRender.exchange(false)) return true;
  }
  if (s_signalled(SEMA_CHART_SLEEP)) {
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    if (L_SEMA_WaitTicks(SEMA_CHART_AWAKE, CHART_PAUSE_TICKS) != 0) return true;
  }
  return false;
}

BOOLEAN T_CHART_bCheckpointDetailed(void) { return s_mailOrPause() ? TRUE : FALSE; }

// ---- the detailed pass

enum { SPOT_SOUNDINGS_LAYER = 140, CLOSING_LAYER_CODE = 92, SAFETY_CONTOUR_MAX = 255, SCDL_STANDARD = 3, SCDL_CUSTOM = 4 };

static GL_POLYFILL s_PolyFill_Chart;
alignas(8) static SINT s_VSMem_Chart[CHART_POLYFILL_MASK_WORDS];
alignas(8) static SINT s_VSMem_Inverse[CHART_POLYFILL_MASK_WORDS];
static T_CHART_WINDOWINFO s_Window;

// The context's whole drawing area in one colour.
static void s_fill(GR_CONTEXT* gc, COLOR c)
{
  const GL_COLOUR saved = gc->colour;
  gr_SetColor(gc, (SINT)(GR_DIRECT_COLOUR | c));
  gr_DrawRectangle(gc, 0, 0, gc->pixdim.pw, gc->pixdim.ph);
  gc->colour = saved;
}

static const RESOURCECONTEXT2* s_resource(S32 s32ChartId)
{
  const T_CHART_LOADED* c = T_CHART_pVendorChart(s32ChartId);
  return c ? c->pResource : nullptr;
}

// The vendor layer set of the detail level 'SCDL' (a declutter takes the declutter level).
static void s_chartLayers(MAPCONTEXT2* pMap, bool bHasLevel, U32 u32Level)
{
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  if (g_CHART.bChartDeclutterEnable.load()) {
    T_CHART_LAYERS_vSetupChartDeclutterLayer();
  } else if (!bHasLevel || u32Level == SCDL_STANDARD) {
    v->plt_SetLayerOnOff(pMap, PLT_STANDARD_LAYERS, nullptr, nullptr);
    return;
  } else {
    const LAYER_TOKENS e = u32Level == 2   ? GRP_UNDERWATER
                           : u32Level == 1 ? GRP_NAVIGATION
                           : u32Level == SCDL_CUSTOM && T_CHART_LAYER_bIsCustomNeeded() ? GRP_CUSTOM
                                                                                        : GRP_BASIC;
    T_CHART_LAYERS_vSetupLayers(e);
  }
  v->plt_SetLayerOnOff(pMap, PLT_LAYER_LISTS, T_CHART_LAYERS_pu8GetGroupListPointer(), T_CHART_LAYERS_pu8GetLayerListPointer());
}

// Object-text language codes of the UI languages 1 to 25.
static U32 s_textLanguage(void)
{
  static const U8 s_codes[25] = {5, 6, 8, 1, 3, 10, 0, 4, 7, 0, 0, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const int n = nCurrentLanguage();
  return n >= 1 && n <= 25 ? s_codes[n - 1] : 0;
}

static U32 s_depthUnitCode(UNIT_TYPE e) { return e == U_FEET ? 2 : e == U_FATHOMS ? 3 : 1; }

static U32 s_safetyContour(void)
{
  F32 f = 0;
  if (!T_CHART_bValidFloat("SCSD", &f)) return 0;
  const double d = dConvertFromInternal(f, D_DEPTH, H_DATABASE_CurrentUnits(D_DEPTH));
  return d <= 0 ? 0 : d >= (double)SAFETY_CONTOUR_MAX ? (U32)SAFETY_CONTOUR_MAX : (U32)d;
}

// The library's checkpoint: the detailed pass's.
static BOOL s_checkpoint(void) { return T_CHART_bCheckpointDetailed() ? TRUE : FALSE; }

// One presentation window's draw steps; mail and the view task's pause are served after each.
static ERRORCODE s_drawVendorLayers(T_CHART_WINDOWINFO* w)
{
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  for (;;) {
    BOOLEAN bDrawn = FALSE;
    const U32 e = (U32)v->pltr_DrawLayer(w, &bDrawn);
    if (e != (U32)VENDOR_OK) return e < 0x10000000u ? e : CHART_RENDERED;
    if (bDrawn && !w->sWindow.LayerCodeCallback) s_updateAvailable();
    if (s_mailOrPause()) return CHART_NOT_RENDERED;
  }
}

// A companion chart of the picture's chart (photos, the port-services guide) drawn over it in
// a view of its own, all layers on.
static void s_drawCompanion(const NAV_VIEW_INFO* pNVI, GR_CONTEXT* pGC, CHART_FILETYPE eType)
{
  static MAPCONTEXT2 s_map;  // chart task only
  static T_CHART_WINDOWINFO s_companion;
  T_CHART_vInitializeMapContext(&s_map, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  POINT rel = {0, 0};
  S32 nSuit = 0;
  BOOLEAN bCovered = FALSE;
  POINT centre = pNVI->ptOffsetCenterMM;
  if (T_CHART_eChooseView(eType, pNVI->nChartScale, &centre, &s_map, &rel, 6, &nSuit, &bCovered, pNVI->bOldEyes) != CHART_RENDERED)
    return;
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  v->ch2_SetAllLayersOn(&s_map);
  static NAV_VIEW_INFO s_pane;  // the pane with the centre in the companion's own view
  s_pane = *pNVI;
  s_pane.ptCenterRel = rel;
  s_companion = s_Window;
  s_companion.pNVI = &s_pane;
  s_companion.sWindow.LayerCodeCallback = nullptr;
  v->pltr_InitWL(&s_companion, pGC, &s_map);
  for (BOOL& b : s_companion.sWindow.pltGroupOn) b = TRUE;
  s_drawVendorLayers(&s_companion);
}

static BOOLEAN s_rightPaneFlag(CHART_TYPE eType)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  if (eType != CHART_TYPE_MAIN) return FALSE;
  return e == CHART_PLUS_CHART_VIEW_PRIORITY || (e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY && U_CHART_GENERIC_bIsChartTarnvale())
             ? TRUE
             : FALSE;
}

static ERRORCODE s_vendorPass(const MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage, bool bStandard)
{
  const ERRORCODE e = s_drawVendorLayers(&s_Window);
  if (e != CHART_RENDERED) return e;  // the percentage stays below 100: an aborted pass is renewed
  *pRenderingPercentage = 100;
  const S32 id = (S32)pMapContext->sMapHeader.iChartDeviceId;
  if (T_CHART_pVendorChart(U_CHART_CACHE_s32GetPPChartId(id))) s_drawCompanion(pNVI, &pNVI->GrContext, CHART_FILETYPE_PHOTO);
  if (bStandard && T_CHART_pVendorChart(U_CHART_CACHE_s32GetPSGChartId(id))) s_drawCompanion(pNVI, &pNVI->GrContext, CHART_FILETYPE_PSG);
  return CHART_RENDERED;
}

// The presentation window of the pass: layers, spot soundings, polygon fill, object texts, draw
// flags and the first layer callback. FALSE when the polygon fill cannot be set up.
static bool s_setupWindow(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, bool bUnderPhotos, bool bPhotos, bool* pbStandard)
{
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  s_Window = T_CHART_WINDOWINFO{};
  s_Window.sWindow.pCheckpointFunction = s_checkpoint;
  s_Window.pNVI = s_pNVI ? s_pNVI : pNVI;
  s_Window.pChartImage = s_pChartImage;
  v->pltr_InitWL(&s_Window, &pNVI->GrContext, pMapContext);
  U32 u32Level = SCDL_STANDARD;
  const bool bHasLevel = T_CHART_bValidU32("SCDL", &u32Level) != FALSE;
  *pbStandard = !bHasLevel || u32Level == SCDL_STANDARD;
  s_chartLayers(pMapContext, bHasLevel, u32Level);
  v->ch2_SetLayer(pMapContext, SPOT_SOUNDINGS_LAYER, T_CHART_bOn("SCSS"));
  s_Window.sWindow.pltGroupOn[0] = T_CHART_bOn("SCSS") ? TRUE : FALSE;  // the soundings' user group with their layer
  if (v->gr_PolyFillInit(&s_PolyFill_Chart, PIXELDIM{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT}, s_VSMem_Chart,
                         bUnderPhotos ? s_VSMem_Inverse : nullptr) != VENDOR_OK)
    return false;
  const S32 id = (S32)pMapContext->sMapHeader.iChartDeviceId;
  v->xp_Init(s_textLanguage(), s_resource(id), s_resource(U_CHART_CACHE_s32GetPSGChartId(id)),
             s_resource(U_CHART_CACHE_s32GetPPChartId(id)), s_depthUnitCode(H_DATABASE_CurrentUnits(D_DEPTH)));
  s_Window.DrawData = PLTK_DRAWDATA{pNVI->bOldEyes ? 2u : 1u, *pbStandard ? 2u : 3u, &s_PolyFill_Chart, s_safetyContour()};
  s_Window.sWindow.LayerCodeCallback = bPhotos ? T_CHART_vLayerCodeCallbackDrawAerialPhotos : T_CHART_vLayerCodeCallbackLatLonLines;
  return true;
}

static ERRORCODE s_detailedPass(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage, CHART_TYPE eChartType)
{
  S32 s32Transparency = 60;
  T_CHART_bValidS32("SPOT", &s32Transparency);
  if (!T_CHART_bOn("IPEN") || U_CHART_GENERIC_bIsChartTarnvale()) s32Transparency = 100;
  const bool bUnderPhotos = g_CHART.eOverlayStyle == 1 && s32Transparency < 100;
  if (!bUnderPhotos) s_fill(&pNVI->GrContext, s_background());
  bool bStandard = true;
  if (!s_setupWindow(pMapContext, pNVI, bUnderPhotos, g_CHART.eOverlayStyle != 0 && s32Transparency < 100, &bStandard))
    return CHART_NOT_RENDERED;
  ERRORCODE e = CHART_RENDERED;
  if (s_vendorSource() && !U_CHART_GENERIC_bIsPOSMode()) {
    e = s_vendorPass(pMapContext, pNVI, pRenderingPercentage, bStandard);
  } else {
    L_MUTEX_LockWait(RES_TVM_QZIMAGE);
    e = U_CHART_GENERIC_vRenderChart(pNVI, s_rightPaneFlag(eChartType), pRenderingPercentage);
    L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  }
  if (e != CHART_RENDERED) return e;
  while (s_Window.sWindow.LayerCodeCallback) s_Window.sWindow.LayerCodeCallback(&s_Window.sWindow, CLOSING_LAYER_CODE);
  return CHART_RENDERED;
}

// Jump-safe: a card read error lands here with no lock held (the cache has released its own).
ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage, BOOLEAN,
                                     CHART_TYPE eChartType)
{
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return CHART_NOT_RENDERED;
  return s_detailedPass(pMapContext, pNVI, pRenderingPercentage, eChartType);
}

// ---- the blend

// Channels of at most 6 bits times at most 256 stay within 16 bits: the compiler takes eight
// pixels a step.
static U16 s_mix(U16 b, U16 o, U16 a, U16 na) { return (U16)((U16)(b * na + o * a) >> 8); }

void T_CHART_vBlend(const BITMAP* pBase, const BITMAP* pOverlay, BITMAP* pOut, U32 u32Alpha)
{
  const U16* b = (const U16*)pBase->pBuffer;
  const U16* o = (const U16*)pOverlay->pBuffer;
  U16* out = (U16*)pOut->pBuffer;
  const size_t n = (size_t)pOut->pixels_wide * pOut->pixels_high;
  const U16 a = (U16)(u32Alpha > 256 ? 256 : u32Alpha), na = (U16)(256 - a);
  for (size_t i = 0; i < n; i++) {
    const U16 B = b[i], O = o[i];
    const U16 r = s_mix((U16)(B >> 11), (U16)(O >> 11), a, na);
    const U16 g = s_mix((U16)((B >> 5) & 63), (U16)((O >> 5) & 63), a, na);
    const U16 mixed = (U16)((r << 11) | (g << 5) | s_mix((U16)(B & 31), (U16)(O & 31), a, na));
    out[i] = O == CHART_TRANSPARENT_KEY ? B : mixed;
  }
}

// ---- preparing a pane

typedef struct {
  NAV_VIEW_INFO nvi;
  CHART_TYPE eType;
  BOOLEAN bHasOffset, bOldEyes;
  U32 u32Base;
  S32 s32Overlay;
  const char* pBaseId;
  const char* pOverlayId;
  U8 u8OverlayAlpha;
  U32 u32Satellite;  // the lake-map layer type of the overlay part
  char acPath[9];  // the picture's path string, 8 characters used
  U8 u8Alpha;
} PANE_JOB;

static bool s_paneShown(CHART_TYPE eType, float* pfOx, float* pfOy, BOOLEAN* pbCursorPane)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE s = U_VIEW_eCurrentSplit();
  *pfOx = *pfOy = 0;
  *pbCursorPane = FALSE;
  if (eType == CHART_TYPE_POPUP) return true;
  if (eType != CHART_TYPE_MAIN && eType != CHART_TYPE_LEFT) return false;
  const bool bMain = eType == CHART_TYPE_MAIN;
  T_CHART_bValidFloat(bMain ? "OSXS" : "OSXL", pfOx);
  T_CHART_bValidFloat(bMain ? "OSYS" : "OSYL", pfOy);
  *pbCursorPane = bMain ? T_CHART_SEAM_bIsMyChartMainView(e, s) : T_CHART_SEAM_bIsMyChartPlusChartLeftView(e, s);
  return bMain ? T_CHART_SEAM_bIsMyChartView(e) : T_CHART_SEAM_bIsMyChartPlusChartView(e);
}

static bool s_centre(PANE_JOB* j, BOOLEAN bCursorPane, float fOx, float fOy)
{
  NAV_VIEW_INFO& v = j->nvi;
  S32 lat = 0, lon = 0, clat = 0, clon = 0;
  float hdg = 0, chh = 0;
  if (!T_CHART_bValidS32("ILAT", &lat) || !T_CHART_bValidS32("ILON", &lon) || !T_CHART_bValidFloat("IHDG", &hdg))
    return false;
  T_CHART_bValidFloat("IHDC", &hdg);
  v.ptBoatMM = POINT{lon, lat};
  v.fBoatHeading = hdg;
  v.bCursorActive = bCursorPane && s_bool("ICAC") && T_CHART_bValidS32("ICLT", &clat) && T_CHART_bValidS32("ICLN", &clon) &&
                    T_CHART_bValidFloat("ICHH", &chh);
  // the pop-up's pictures lie around the items it shows, which need not be near the boat
  if (j->eType == CHART_TYPE_POPUP) v.ptCenterMM = T_CHART_ptPopupCenterMM();
  else v.ptCenterMM = v.bCursorActive ? POINT{clon, clat} : T_CHART_ptWrapMM((S64)lon + (S64)fOx, (S64)lat + (S64)fOy);
  v.fHeading = v.bCursorActive ? chh : hdg;
  S32 north = 0, east = 0;
  const bool bMapOffset = T_CHART_bValidS32("SCOT", &north) && T_CHART_bValidS32("SCON", &east) && (north || east);
  v.ptOffsetCenterMM = bMapOffset ? T_CHART_ptWrapMM((S64)v.ptCenterMM.x + east, (S64)v.ptCenterMM.y + north) : v.ptCenterMM;
  return true;
}

static void s_layers(PANE_JOB* j)
{
  const bool bRight = j->eType == CHART_TYPE_MAIN && U_VIEW_eCurrentView() == CHART_PLUS_CHART_VIEW_PRIORITY;
  j->u32Base = bRight ? g_CHART.u32BaseLayerIndexR : g_CHART.u32BaseLayerIndex;
  j->s32Overlay = bRight ? g_CHART.s32OverlayLayerIndexR : g_CHART.s32OverlayLayerIndex;
  j->pBaseId = bRight ? g_CHART.pBaseCacheIDR : g_CHART.pBaseCacheID;
  j->pOverlayId = bRight ? g_CHART.pOverlayCacheIDR : g_CHART.pOverlayCacheID;
  j->u8OverlayAlpha = bRight ? g_CHART.u8DepthoraUserDataAlphaR.load() : g_CHART.u8DepthoraUserDataAlpha.load();
  j->u32Satellite = bRight ? g_CHART.u32SatelliteMapOptionR : g_CHART.u32SatelliteMapOption;
  memset(j->acPath, 0, sizeof j->acPath);
  if (j->s32Overlay >= 0) {
    U_CHART_GENERIC_pTarnvale()->ClSetLayerType((int)j->u32Satellite);
    snprintf(j->acPath, sizeof j->acPath, "%.4s%.3sO", j->pBaseId ? j->pBaseId : "", j->pOverlayId ? j->pOverlayId : "");
    j->u8Alpha = j->u8OverlayAlpha;
  } else {
    U_CHART_GENERIC_vGetCurrentPathName(j->acPath);
    j->u8Alpha = 0;
  }
}

static void s_emptyPoolOnViewChange(void)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  const bool bChartView = e == CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_ICE_VIEW_PRIORITY ||
                          e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
  if (bChartView && e != s_ePrevView) T_CHART_vInvalidateChartImages();
  s_ePrevView = e;
}

static bool s_prepare(PANE_JOB* j, S32 nScale, CHART_TYPE eType)
{
  *j = PANE_JOB{};
  j->eType = eType;
  j->bOldEyes = s_bool("SCOE");
  U32 u32Time = 0;
  if (U_CHART_GENERIC_eGetChartSourceMode() == CSM_BRENMARBASEMAP && T_CHART_bValidU32("IDTM", &u32Time) &&
      U_CHART_GENERIC_bSetBrenmarGPSTimeInSec(u32Time))
    T_CHART_vInvalidateChartImages();  // tide and current symbols follow the time
  float fOx = 0, fOy = 0;
  BOOLEAN bCursorPane = FALSE;
  S32 s32Orientation = 0;
  if (!g_CHART.bChartsAvailable.load() || !s_paneShown(eType, &fOx, &fOy, &bCursorPane)) return false;
  if (!T_CHART_bValidS32("SCOR", &s32Orientation) || nScale < MIN_SCALE || !s_centre(j, bCursorPane, fOx, fOy)) return false;
  j->bHasOffset = fOx != 0 || fOy != 0;
  S32 rot = T_CHART_s32GetChartOrientationAngle(j->nvi.bCursorActive);
  j->nvi.nChartRotation = rot >= 360 ? rot - 360 : rot;
  j->nvi.nChartScale = nScale;
  j->nvi.bOldEyes = j->bOldEyes;
  j->nvi.nWindowWidth = CHART_IMAGE_WIDTH;
  j->nvi.nWindowHeight = CHART_IMAGE_HEIGHT;
  s_emptyPoolOnViewChange();
  U_CHART_GENERIC_pTarnvale()->SetOverlayInProgressTK(0);
  s_layers(j);
  return true;
}

// ---- one pass

static void s_startPicture(NAV_VIEW_INFO* v, CHART_IMAGE* p)
{
  BITMAP* b = p->pBitmap;
  v->pBitmap = b;
  gr_InitGC(&v->GrContext, PIXELDIM{b->pixels_wide, b->pixels_high}, (VSCREENPTR)b->pBuffer);
  gr_SetPatternStatus(&v->GrContext, FALSE);
  gr_SetBitmapZoom(&v->GrContext, 1, 1);
  gr_SetBitmapDirection(&v->GrContext, 0);
  gr_SetTranspAttr(&v->GrContext, 0, 15);
  v->CenterOffset = POINT{CHART_IMAGE_WIDTH / 2, CHART_IMAGE_HEIGHT / 2};
  gr_ResetRotationContext(&v->RotContext);
  if (v->nChartRotation != 0) gr_SetRotationAngle(&v->RotContext, v->nChartRotation);
  T_CHART_vInitializeMapContext(&p->MapContext, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
}

static S32 s_pixelsPerMMM(PANE_JOB* j, const CHART_IMAGE* p, double* pdAdjust)
{
  const MAPHEADER2& h = p->MapContext.sMapHeader;
  const S64 hy = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
  S64 n = hy > 0 ? s_shift((((S64)h.slResolutionY << 20) + hy / 2) / hy, p->MapContext.sMapZoom.iScaling) : 0;
  const U32 src = U_CHART_GENERIC_eGetChartSourceMode();
  *pdAdjust = 1.0;
  if (src == CSM_NORMAL && j->bOldEyes) n *= 2;
  if (src == CSM_TARNVALE) {
    // the factor compares this picture's own scale with the closest lake-map scale: the pane's
    // density is not known before the first picture
    if (h.iChartDeviceId == -1 && h.iMapId == -1) n = (S64)1 << (32 - j->nvi.nChartScale);  // the world view
    j->nvi.nPixelsPerMMM = (S32)n;
    n = (S64)(n * U_CHART_GENERIC_fScaleAdjustment(&j->nvi));
  }
  if (src == CSM_BRENMARBASEMAP) {
    const S64 want = (S64)1 << (32 - j->nvi.nChartScale);
    *pdAdjust = n > 0 ? (double)want / n : 1.0;
    n = want;
  }
  return (S32)n;
}

static void s_fillPicture(PANE_JOB* j, CHART_IMAGE* p, const CHART_IMAGE* pStored, S32 nSuitability)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  p->bRenderComplete = FALSE;
  p->nPixelsPerMMM = s_pixelsPerMMM(j, p, &p->dBrenmarScaleAdjustment);
  p->RotContext = j->nvi.RotContext;
  p->ptCenterMM = j->nvi.ptOffsetCenterMM;
  p->s32RenderingPercentage =
      pStored && pStored->s32RenderingPercentage < 100 && pStored->nPixelsPerMMM == p->nPixelsPerMMM ? pStored->s32RenderingPercentage : 0;
  p->nSuitability = nSuitability;
  p->nChartRotation = j->nvi.nChartRotation;
  p->bChartView = TRUE;
  memcpy(p->PathID, j->acPath, sizeof p->PathID);
  p->DepthoraTransparency = j->u8Alpha;
  p->Chart_Type = (U8)(j->eType == CHART_TYPE_POPUP ? CHART_TYPE_MAIN : j->eType);
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

static bool s_keepStored(const CHART_IMAGE* s, BOOLEAN bStoredCovers, BOOLEAN bViewCovers, S32 nRot, S32 nSuitability)
{
  return s && (bStoredCovers || !bViewCovers) && T_CHART_s32RotationDifference(s->nChartRotation, nRot) <= 5 &&
         s->nSuitability >= nSuitability && (!s->bRenderComplete || s->s32RenderingPercentage >= 100);
}

static void s_detailed(PANE_JOB* j, CHART_IMAGE* p)
{
  g_CHART.bDetailedRenderingInProgress.store(true);
  s_pNVI = &j->nvi;
  s_pChartImage = p;
  S32 pct = p->s32RenderingPercentage;
  j->nvi.ptCenterRel = p->ptCenterRel;
  j->nvi.nPixelsPerMMM = p->nPixelsPerMMM;
  if (T_CHART_eRenderDetailedMap(&p->MapContext, &j->nvi, &pct, TRUE, j->eType) == CHART_RENDERED) {
    T_CHART_vRenderMapBorders(&j->nvi);
    p->s32VuskSequenceNo = 0;
    s_announce();
    if (s_vendorSource()) {
      T_CHART_eRenderBluePageInfo(&j->nvi);
      s_announce();
    }
  }
  p->s32RenderingPercentage = pct;
  s_pNVI = nullptr;
  s_pChartImage = nullptr;
  g_CHART.bDetailedRenderingInProgress.store(false);
}

// Steps of one picture: look up, choose, keep or render. FALSE when the picture went back.
static bool s_renderPicture(PANE_JOB* j, CHART_IMAGE* p)
{
  POINT ptStored = {0, 0};
  BOOLEAN bStoredCovers = FALSE, bViewCovers = FALSE;
  CHART_IMAGE* s = T_CHART_pGetChartImage(&j->nvi.ptOffsetCenterMM, j->nvi.nChartRotation, j->nvi.nChartScale, &ptStored,
                                          &bStoredCovers, TRUE, j->bHasOffset, j->acPath, j->u8Alpha, (U8)j->eType, j->bOldEyes);
  S32 nSuit = 0;
  const U32 e = T_CHART_eChoosePictureView(j->nvi.nChartScale, &j->nvi.ptOffsetCenterMM, &p->MapContext, &p->ptCenterRel,
                                           s_vendorSource() ? 6 : 24, &nSuit, &bViewCovers, j->bOldEyes);
  const MAPVIEW2& v = p->MapContext.sMapView;
  if (e != CHART_RENDERED || v.sRightTopInMM.y == v.sLeftBottomInMM.y || v.sRightTopInMM.x == v.sLeftBottomInMM.x ||
      s_keepStored(s, bStoredCovers, bViewCovers, j->nvi.nChartRotation, nSuit)) {
    T_CHART_vReturnUnusedChartImage(p);
    return false;
  }
  s_fillPicture(j, p, s, nSuit);
  s_detailed(j, p);
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  p->bRenderComplete = TRUE;
  if (s && s != p && s->s32RenderingPercentage < 100) {
    s->bRenderComplete = FALSE;
    s->nChartScale = -1;
  }
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  return true;
}

// ---- the overlay passes

static CHART_IMAGE* s_lookup(PANE_JOB* j, const char* pcPath, U8 u8Alpha)
{
  POINT pt = {0, 0};
  BOOLEAN bCovered = FALSE;
  char acPath[sizeof(CHART_IMAGE::PathID) + 1] = {};  // the pictures' path ids: 8 characters, no terminator
  if (pcPath) snprintf(acPath, sizeof acPath, "%.8s", pcPath);
  return T_CHART_pGetChartImage(&j->nvi.ptOffsetCenterMM, j->nvi.nChartRotation, j->nvi.nChartScale, &pt, &bCovered, TRUE,
                                j->bHasOffset, acPath, u8Alpha, (U8)j->eType, j->bOldEyes);
}

static void s_invalidate(CHART_IMAGE* p)
{
  if (!p) return;
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  memcpy(p->PathID, INVALID_PATH, sizeof p->PathID);
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

static void s_blendParts(PANE_JOB* j, CHART_IMAGE* p, CHART_IMAGE* pOverlay, CHART_IMAGE* pBase)
{
  S32 nSuit = 0;
  T_CHART_bIsChartImageSuitable(&j->nvi, p, nullptr, 0, nSuit, FALSE, TRUE, FALSE);
  s_fillPicture(j, p, nullptr, pOverlay->nSuitability);
  T_CHART_vBlend(pBase->pBitmap, pOverlay->pBitmap, p->pBitmap, j->u8OverlayAlpha);
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  p->bRenderComplete = TRUE;
  p->s32VuskSequenceNo = 0;
  p->nChartScale = j->nvi.nChartScale;
  p->s32RenderingPercentage = 100;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

// The part to render next: the overlay first, then the base. FALSE when its card does not open.
static bool s_preparePart(PANE_JOB* j, bool bOverlay)
{
  // the card open takes RES_TVM_QZIMAGE (the lake-map picture buffer) itself
  g_CHART.bDetailedRenderingInProgress.store(true);
  const S32 idx = bOverlay ? j->s32Overlay : (S32)j->u32Base;
  const char* id = bOverlay ? j->pOverlayId : j->pBaseId;
  memset(j->acPath, 0, sizeof j->acPath);
  if (id) strncpy(j->acPath, id, 8);
  j->u8Alpha = bOverlay ? j->u8OverlayAlpha : 0;
  // the overlay part is drawn on the transparent key where the base is to show through
  U_CHART_GENERIC_pTarnvale()->SetOverlayInProgressTK(bOverlay ? 1 : 0);
  if (bOverlay) U_CHART_GENERIC_pTarnvale()->ClSetLayerType((int)j->u32Satellite);
  const BOOLEAN bOpen = U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath(idx, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  g_CHART.bDetailedRenderingInProgress.store(false);
  return bOpen;
}

typedef enum { PASS_NEXT, PASS_DONE, PASS_FAILED } PASS_RESULT;

static PASS_RESULT s_overlayPass(PANE_JOB* j, CHART_IMAGE* p, U32 nPass, const char* pcBlendPath)
{
  if (nPass == 1) {
    CHART_IMAGE* pBlend = s_lookup(j, pcBlendPath, j->u8OverlayAlpha);
    if (pBlend && T_CHART_bIsChartImageSuitable(&j->nvi, p, pBlend, 0, 0, FALSE, TRUE, TRUE)) {
      T_CHART_vReturnUnusedChartImage(p);
      s_announce();
      return PASS_DONE;
    }
    if (pBlend) {
      s_invalidate(s_lookup(j, j->pOverlayId, j->u8OverlayAlpha));
      s_invalidate(s_lookup(j, j->pBaseId, 0));
      T_CHART_vReturnUnusedChartImage(p);
      return PASS_NEXT;
    }
  }
  CHART_IMAGE* pOverlay = s_lookup(j, j->pOverlayId, j->u8OverlayAlpha);
  CHART_IMAGE* pBase = s_lookup(j, j->pBaseId, 0);
  if (pOverlay && pBase) {
    s_blendParts(j, p, pOverlay, pBase);
    if (s_lookup(j, pcBlendPath, j->u8OverlayAlpha)) s_announce();
    return PASS_DONE;
  }
  if (nPass == 1) s_invalidate(pOverlay ? pOverlay : pBase);
  if (!s_preparePart(j, nPass == 1 || !pOverlay)) {
    T_CHART_vReturnUnusedChartImage(p);
    return PASS_FAILED;
  }
  s_renderPicture(j, p);
  return PASS_NEXT;
}

BOOLEAN T_CHART_bBackgroundRender(S32 nChartScale, CHART_TYPE eChartType)
{
  static PANE_JOB s_job, s_start;  // chart task only; a pane record is too large for its stack
  if (!s_prepare(&s_start, nChartScale, eChartType)) return FALSE;
  const bool bOverlay = s_start.s32Overlay >= 0;
  char acBlend[9] = {};
  memcpy(acBlend, s_start.acPath, 8);
  for (U32 nPass = 1; nPass <= (bOverlay ? (U32)MAX_PASSES : 1u); nPass++) {
    s_job = s_start;
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    if (!p) return FALSE;
    s_startPicture(&s_job.nvi, p);
    if (!bOverlay) {
      s_renderPicture(&s_job, p);
      return TRUE;
    }
    const PASS_RESULT r = s_overlayPass(&s_job, p, nPass, acBlend);
    if (r == PASS_DONE) return TRUE;
    if (r == PASS_FAILED) return FALSE;
  }
  return FALSE;
}

// ---- the quick pass (view task)

static void s_fastPoint(const NAV_VIEW_INFO* v, POINT rel, POINT* out)
{
  POINT d = {rel.x - v->ptCenterRel.x, rel.y - v->ptCenterRel.y};
  if (v->bOldEyes && s_vendorSource()) d = POINT{d.x * 2, d.y * 2};
  U_NAV_vRotatePoint(&v->RotContext, &d, out);
  out->x += v->CenterOffset.x;
  out->y += v->CenterOffset.y;
}

static void s_fastFeature(NAV_VIEW_INFO* v, const T_CHART_FEATURE& f)
{
  GR_CONTEXT* gc = &v->GrContext;
  const S32 hi = (gc->pixdim.pw > gc->pixdim.ph ? gc->pixdim.pw : gc->pixdim.ph) + 16;
  gr_SetColor(gc, 0);
  POINT prev = {0, 0};
  for (U32 i = 0; i < f.u32Points && i < VENDOR_MAX_FEATURE_POINTS; i++) {
    POINT pt = {0, 0};
    s_fastPoint(v, f.aPoints[i], &pt);
    if (f.eType == VENDOR_FEATURE_POINT || i == 0) {
      POINT a = pt, b = pt;
      U_NAV_vClipLineToBox(&a, &b, -16, hi);
      gr_SetAbsPenPos(gc, a.x, a.y);
      if (f.eType == VENDOR_FEATURE_POINT) gr_DrawAbsLine(gc, a.x, a.y);
    } else {
      POINT a = prev, b = pt;
      U_NAV_vClipLineToBox(&a, &b, -16, hi);
      gr_SetAbsPenPos(gc, a.x, a.y);
      gr_DrawAbsLine(gc, b.x, b.y);
    }
    prev = pt;
  }
}

static bool s_fastOutOfTime(void)
{
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_FastRenderStartTime);
  if (ms.count() > CHART_FAST_BUDGET_MS) return true;
  return !T_CHART_SEAM_bIsMyChartView(U_VIEW_eCurrentView()) && U_VIEW_eCurrentView() != s_ePrevView && s_ePrevView != NO_VIEW_PRIORITY;
}

static ERRORCODE s_fastPass(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, BOOLEAN bContinue)
{
  if (!bContinue) s_u32FastLayer = s_u32FastFeature = 0;
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  U32 nBlocks = 0;
  for (; s_u32FastLayer < sizeof s_aFastLayers / sizeof *s_aFastLayers; s_u32FastLayer++, s_u32FastFeature = 0) {
    const S32 nLayer = s_aFastLayers[s_u32FastLayer];
    const U32 n = v->u32Features(pMapContext, nLayer);
    for (; s_u32FastFeature < n; s_u32FastFeature++) {
      if (++nBlocks % FAST_CHECK_EVERY == 0 && s_fastOutOfTime()) return CHART_NOT_RENDERED;
      static T_CHART_FEATURE s_feature;  // view task only
      if (v->bFeature(pMapContext, nLayer, s_u32FastFeature, &s_feature)) s_fastFeature(pNVI, s_feature);
    }
  }
  return CHART_RENDERED;
}

// Jump-safe: a card read error ends the pass with what it drew.
ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, BOOLEAN bContinue)
{
  s_FastRenderStartTime = std::chrono::steady_clock::now();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return CHART_RENDERED;
  return s_fastPass(pMapContext, pNVI, bContinue);
}

// ---- placing a picture into a pane (view task)

static void s_strip(BITMAP* b, COLOR c, S32 l, S32 r, S32 bo, S32 t)
{
  if (l <= r && bo <= t) G_LINE_vDrawRows(b, c, l, r, bo, t);
}

// Copies the picture into the pane from its window's lower-left corner; the strips where the
// pane needs pixels outside the picture get the background.
static void s_place(NAV_VIEW_INFO* pNVI, CHART_IMAGE* p, S32 nClipLeft, S32 nClipBottom)
{
  BITMAP* b = pNVI->pBitmap;
  const S32 l = nClipLeft, r = b->s32ClipRight, bo = nClipBottom, t = b->s32ClipTop;
  const S32 sx = pNVI->ptCenterRel.x - pNVI->CenterOffset.x + nClipLeft;
  const S32 sy = pNVI->ptCenterRel.y - pNVI->CenterOffset.y + nClipBottom;
  const S32 W = p->pBitmap->pixels_wide, H = p->pBitmap->pixels_high;
  // destination columns and rows whose source lies inside the picture
  const S32 x0 = sx < 0 ? l - sx : l, x1 = sx + (r - l) >= W ? l + (W - 1 - sx) : r;
  const S32 y0 = sy < 0 ? bo - sy : bo, y1 = sy + (t - bo) >= H ? bo + (H - 1 - sy) : t;
  const COLOR bg = s_background();
  if (x0 > x1 || y0 > y1) {
    s_strip(b, bg, l, r, bo, t);
    return;
  }
  s_strip(b, bg, l, x0 - 1, bo, t);
  s_strip(b, bg, x1 + 1, r, bo, t);
  s_strip(b, bg, x0, x1, bo, y0 - 1);
  s_strip(b, bg, x0, x1, y1 + 1, t);
  const POINT dst = {x0, y0}, src = {sx + (x0 - l), sy + (y0 - bo)};
  G_BMP_vPlaceLogicalOnLogical(b, &dst, p->pBitmap, &src, (U32)(x1 - x0 + 1), (U32)(y1 - y0 + 1));
}

// ---- the hot-spot overlay and the live depth map over the shown picture (view task)

enum { CURSOR_SETTLE_MS = 1000, LIVE_MAP_DATA = 15 };
static POINT s_ptCursor = {0, 0};
static TICKS s_cursorMovedAt = 0;
static S32 s_as32LiveMapOnPicture[2] = {0, 0};  // main, right
static BOOLEAN s_bPlacedWhileSettling = FALSE;

// TRUE when the pane's cursor moved this call; *pbSettling while it moved less than a second ago.
static bool s_cursorMoved(const NAV_VIEW_INFO* v, bool* pbSettling)
{
  *pbSettling = false;
  S32 lat = 0, lon = 0;
  if (!v->bCursorActive || !T_CHART_bValidS32("ICLT", &lat) || !T_CHART_bValidS32("ICLN", &lon)) return false;
  const bool bMoved = lon != s_ptCursor.x || lat != s_ptCursor.y;
  if (bMoved) {
    s_ptCursor = POINT{lon, lat};
    s_cursorMovedAt = 0;
    L_TIMER_GetElapsed(&s_cursorMovedAt);
  }
  TICKS since = s_cursorMovedAt;
  *pbSettling = L_TIMER_GetElapsed(&since) <= CURSOR_SETTLE_MS;
  return bMoved;
}

// The right pane of a chart pair has a live map of its own; every other pane the main one.
static BOOLEAN s_rightLiveMap(U32 nLeftPane)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  return (e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) && nLeftPane == 0 ? TRUE : FALSE;
}

static bool s_sameView(const CHART_IMAGE* a, const CHART_IMAGE* b)
{
  return a->nChartRotation == b->nChartRotation && a->nChartScale == b->nChartScale && a->nPixelsPerMMM == b->nPixelsPerMMM &&
         a->ptCenterMM.x == b->ptCenterMM.x && a->ptCenterMM.y == b->ptCenterMM.y;
}

// The live-map picture takes the chart picture's view and pixels and the live map is drawn into
// it; the clip rectangle is the pane's part of the picture.
static void s_drawLiveMap(NAV_VIEW_INFO* pNVI, const CHART_IMAGE* p, CHART_IMAGE* L, BOOLEAN bRight, S32 nClipLeft, S32 nClipBottom)
{
  BITMAP* b = pNVI->pBitmap;
  L->nChartRotation = p->nChartRotation;
  L->nChartScale = p->nChartScale;
  L->nPixelsPerMMM = p->nPixelsPerMMM;
  L->RotContext = p->RotContext;
  L->ptCenterMM = p->ptCenterMM;
  L->s32VuskSequenceNo = p->s32VuskSequenceNo;
  memcpy(L->pBitmap->pBuffer, p->pBitmap->pBuffer, CHART_IMAGE_BYTES);
  const S32 sx = pNVI->ptCenterRel.x - pNVI->CenterOffset.x + nClipLeft, sy = pNVI->ptCenterRel.y - pNVI->CenterOffset.y + nClipBottom;
  T_CHART_SEAM_vRenderLiveMap(pNVI, L->pBitmap, p->ptCenterMM.x, p->ptCenterMM.y, sx, sy, b->s32ClipRight - nClipLeft + 1,
                              b->s32ClipTop - nClipBottom + 1, !bRight);
  s_as32LiveMapOnPicture[bRight ? 1 : 0] = T_CHART_SEAM_s32LiveMapMark(!bRight) == LIVE_MAP_DATA ? LIVE_MAP_DATA : 0;
}

// The fish-search result over a chart picture: the picture's own scale, rotation and centre,
// its extent in chart metres (the bounding square of a turned picture).
static void s_fishOverlay(const NAV_VIEW_INFO* pNVI, CHART_IMAGE* p)
{
  NAV_VIEW_INFO view = *pNVI;
  view.nChartScale = p->nChartScale;
  view.nPixelsPerMMM = p->nPixelsPerMMM;
  view.nChartRotation = p->nChartRotation;
  view.RotContext = p->RotContext;
  const BITMAP* b = p->pBitmap;
  if (p->nPixelsPerMMM <= 0 || !b) return;
  const double perPixel = 1048576.0 / p->nPixelsPerMMM;
  double hw = b->pixels_wide / 2.0 * perPixel, hh = b->pixels_high / 2.0 * perPixel;
  if (p->nChartRotation % 360 != 0) hw = hh = hypot(hw, hh);
  const int cx = p->ptCenterMM.x, cy = p->ptCenterMM.y;
  T_CHART_FISH_s32RenderOverlay(&view, p->pBitmap, cx, cy, (int)(cx - hw), (int)(cy - hh), (int)(cx + hw),
                                (int)(cy + hh), &p->s32VuskSequenceNo);
}

// The picture the pane shows: the chart picture with the hot-spot overlay, or its live-map copy.
static CHART_IMAGE* s_overlays(NAV_VIEW_INFO* pNVI, CHART_IMAGE* p, S32 nClipLeft, S32 nClipBottom, U32 nLeftPane)
{
  bool bSettling = false;
  const bool bMoved = s_cursorMoved(pNVI, &bSettling);
  if (g_CHART.QuarrowOverlayOnOff && T_CHART_FISH_bRenderOverlayDue(p->s32VuskSequenceNo)) {
    s_fishOverlay(pNVI, p);
    if (bMoved) T_CHART_SEAM_vLiveMapChanged();
  }
  const BOOLEAN bRight = s_rightLiveMap(nLeftPane);
  CHART_IMAGE* L = T_CHART_pLiveMapImage(bRight);
  s_bPlacedWhileSettling = bSettling ? TRUE : FALSE;
  if (bSettling) return s_sameView(L, p) ? L : p;
  s_drawLiveMap(pNVI, p, L, bRight, nClipLeft, nClipBottom);
  return L;
}

S32 T_CHART_s32LiveMapOnPicture(BOOLEAN bRight) { return s_as32LiveMapOnPicture[bRight ? 1 : 0]; }
BOOLEAN T_CHART_bPlacedWhileSettling(void) { return s_bPlacedWhileSettling; }

// ---- showing the best picture (view task)

BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom, BOOLEAN* pbOverzoom, BOOLEAN* pbCovered,
                                    BOOLEAN* pbComplete, BOOLEAN, BOOLEAN bHasOffset, U32 nLeftPane)
{
  if (!g_CHART.bChartsAvailable.load()) return FALSE;
  static PANE_JOB s_view;  // view task only
  s_view = PANE_JOB{};
  s_view.eType = nLeftPane ? CHART_TYPE_LEFT : CHART_TYPE_MAIN;
  s_layers(&s_view);
  POINT rel = {0, 0};
  CHART_IMAGE* p = T_CHART_pGetChartImage(&pNVI->ptOffsetCenterMM, pNVI->nChartRotation, pNVI->nChartScale, &rel, pbCovered, TRUE,
                                          bHasOffset, s_view.acPath, s_view.u8Alpha, (U8)nLeftPane, pNVI->bOldEyes);
  if (!p) return FALSE;
  pNVI->nChartRotation = p->nChartRotation;
  pNVI->RotContext = p->RotContext;
  pNVI->nPixelsPerMMM = p->nPixelsPerMMM;
  pNVI->ptCenterRel = rel;
  s_place(pNVI, s_overlays(pNVI, p, nClipLeft, nClipBottom, nLeftPane), nClipLeft, nClipBottom);
  *pbOverzoom = p->MapContext.sChartView.iScaling < 0 ? TRUE : FALSE;
  *pbComplete = p->bRenderComplete;
  return TRUE;
}

void T_CHART_RENDER_vResetForTest(void)
{
  s_ePrevView = NO_VIEW_PRIORITY;
  s_pNVI = nullptr;
  s_pChartImage = nullptr;
  s_u32FastLayer = s_u32FastFeature = 0;
  s_ptCursor = POINT{0, 0};
  s_as32LiveMapOnPicture[0] = s_as32LiveMapOnPicture[1] = 0;
  s_bPlacedWhileSettling = FALSE;
}
