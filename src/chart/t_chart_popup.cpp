// The pop-up chart window (see the header): the plan view's composition reduced to one full
// pane without cursor, vessel offset, auto zoom or range, data boxes or live map.
#include "t_chart_popup.h"

#include <string.h>

#include "g_color.h"
#include "g_line.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "t_chart_decor.h"
#include "t_chart_geometry.h"
#include "t_chart_int.h"
#include "t_chart_pool.h"
#include "t_chart_render.h"
#include "t_chart_scale.h"
#include "t_chart_view.h"
#include "u_chart_generic.h"
#include "u_wstring.h"

enum { POPUP_BACKGROUND = 100, MIN_SCALE = 8 };

static const char* const s_txtMapOffset[27] = U_WSTRING_TEXT27("Map Offset Active");
static const char* const s_txtLoading[27] = U_WSTRING_TEXT27("Loading Charts");
static const char* const s_txtNoChart[27] = U_WSTRING_TEXT27("No Chart");
static const char* const s_txtOverzoom[27] = U_WSTRING_TEXT27("Overzoom");

static POINT s_ChartInPopupWindowCenterMM = {0, 0};
static NAV_VIEW_INFO s_NVI;
static S32 s_nWindowWidth = -1;
static BOOLEAN s_bOverzoom = FALSE, s_bNoChart = FALSE;
static MAPCONTEXT2 s_FastMapContext;
static T_CHART_POPUP_DRAW_SELECTED s_pfnDrawSelected = nullptr;

void T_CHART_POPUP_vSetDrawSelected(T_CHART_POPUP_DRAW_SELECTED pfn) { s_pfnDrawSelected = pfn; }
POINT T_CHART_ptPopupCenterMM(void) { return s_ChartInPopupWindowCenterMM; }
const NAV_VIEW_INFO* T_CHART_pLastPopupView(void) { return &s_NVI; }

void T_CHART_POPUP_vResetForTest(void)
{
  s_ChartInPopupWindowCenterMM = POINT{0, 0};
  s_NVI = NAV_VIEW_INFO{};
  s_nWindowWidth = -1;
  s_bOverzoom = s_bNoChart = FALSE;
}

void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable)
{
  g_CHART.bHasChartInPopupWindow.store(bEnable != FALSE);
  if (bEnable) return;
  T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap = TRUE;
  T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap = TRUE;
  g_CHART.bInvalidateChartImages.store(true);
}

// One pop-up frame: the window and the view record.
typedef struct {
  WINDOW_LOCATION w;
  S32 width, height, scale;
  bool bMapOffset;
  NAV_VIEW_INFO nvi;
  BITMAP pane;
} POPUP;

static void s_fill(BITMAP* b, const POPUP& f)
{
  G_LINE_vDrawRows(b, gCOLOR_pcolColorTable[POPUP_BACKGROUND], (PIXEL)f.w.s32ClipLeft, (PIXEL)f.w.s32ClipRight,
                   (PIXEL)f.w.s32ClipBottom, (PIXEL)f.w.s32ClipTop);
}

static void s_columns(BITMAP* pDest, BITMAP* pSrc, const POPUP& f)
{
  const S32 r = f.w.s32ClipRight < SCREEN_WIDTH - 1 ? f.w.s32ClipRight : SCREEN_WIDTH - 1;
  const S32 t = f.w.s32ClipTop < SCREEN_HEIGHT - 1 ? f.w.s32ClipTop : SCREEN_HEIGHT - 1;
  if (r < f.w.s32ClipLeft || t < f.w.s32ClipBottom || f.w.s32ClipLeft < 0 || f.w.s32ClipBottom < 0) return;
  const POINT p = {(PIXEL)f.w.s32ClipLeft, (PIXEL)f.w.s32ClipBottom};
  G_BMP_vPlaceLogicalOnLogical(pDest, &p, pSrc, &p, (U32)(r - f.w.s32ClipLeft + 1), (U32)(t - f.w.s32ClipBottom + 1));
}

static void s_restore(POPUP* f, BITMAP* b)
{
  s_columns(b, T_CHART_pSavedWindow(), *f);
  f->nvi.nPixelsPerMMM = s_NVI.nPixelsPerMMM;
  f->nvi.ptCenterRel = s_NVI.ptCenterRel;
}

static void s_gridOnly(POPUP* f, CHART_BITMAP_STATE* st)
{
  f->nvi.nPixelsPerMMM = (S32)((S64)1 << (32 - (f->scale < MIN_SCALE ? MIN_SCALE : f->scale > 25 ? 25 : f->scale)));
  T_CHART_vRenderLatLonLines(&f->nvi, FALSE);
  s_bNoChart = TRUE;
  s_bOverzoom = FALSE;
  st->eSavedBitmapState = SBS_COMPLETE;
}

// The quick pass's end: a finished pass completes the state, an unfinished one waits for the next redraw.
static void s_fastDone(CHART_BITMAP_STATE* st, ERRORCODE e, bool bStart)
{
  if (e != CHART_RENDERED) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  T_CHART_vResumeChartTask();
  if (bStart) T_CHART_vWakeChartTask();
  if (st->eSavedBitmapState == SBS_FAST_IN_PROGRESS) st->eSavedBitmapState = SBS_FAST_COMPLETE;
  else if (st->eSavedBitmapState == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS) st->eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_COMPLETE;
}

static void s_fastStart(POPUP* f, CHART_BITMAP_STATE* st)
{
  if (!g_CHART.bChartsAvailable.load() || f->scale < MIN_SCALE) return s_gridOnly(f, st);
  T_CHART_vPauseChartTask();
  T_CHART_vInitializeMapContext(&s_FastMapContext, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  S32 nSuit = 0;
  BOOLEAN bCovered = FALSE;
  const U32 e = T_CHART_eChooseView(CHART_FILETYPE_NV2, f->scale, &f->nvi.ptOffsetCenterMM, &s_FastMapContext, &f->nvi.ptCenterRel, 6,
                                    &nSuit, &bCovered, 0);
  const MAPHEADER2& h = s_FastMapContext.sMapHeader;
  const S64 hy = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
  if (e != CHART_RENDERED || hy <= 0) {
    s_gridOnly(f, st);
    T_CHART_vRenderMapBorders(&f->nvi);
    T_CHART_vResumeChartTask();
    return;
  }
  const S32 z = s_FastMapContext.sMapZoom.iScaling;
  const S64 n = ((((S64)h.slResolutionY << 20) + hy / 2) / hy);
  f->nvi.nPixelsPerMMM = (S32)(z >= 0 ? n >> z : n << -z);
  s_fastDone(st, T_CHART_eRenderFastMap(&s_FastMapContext, &f->nvi, FALSE), true);
  s_bNoChart = FALSE;
  s_bOverzoom = s_FastMapContext.sChartView.iScaling < 0 ? TRUE : FALSE;
}

static void s_fastContinue(POPUP* f, CHART_BITMAP_STATE* st)
{
  const RENDERING_STATE e = st->eSavedBitmapState;
  if (e == SBS_FAST_IN_PROGRESS || e == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS) {
    s_fastDone(st, T_CHART_eRenderFastMap(&s_FastMapContext, &f->nvi, TRUE), false);
    s_bNoChart = FALSE;
  }
}

static void s_scaleBar(POPUP* f)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  const S32 y = f->w.s32ClipBottom + f->height / 2;
  if (e == CHART_INSTRUMENT_VIEW_PRIORITY || e == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY)
    T_CHART_vRenderChartScaleOnRight(&f->nvi, f->w.s32ClipRight - 2, y, T_CHART_pFont14());
  else T_CHART_vRenderChartScale(&f->nvi, f->w.s32ClipLeft + 2, y, T_CHART_pFont14());
}

// Steps 8 to 10: the picture from the pool, the saved window or the quick pass.
static void s_compose(POPUP* f, BITMAP* b, CHART_BITMAP_STATE* st)
{
  st->bBitmapUpdateAvailable = FALSE;
  BOOLEAN bOverzoom = FALSE, bCovered = FALSE, bComplete = FALSE;
  const RENDERING_STATE e = st->eSavedBitmapState;
  const bool bImage = T_CHART_bRenderingAvailable(&f->nvi, f->w.s32ClipLeft, f->w.s32ClipBottom, &bOverzoom, &bCovered,
                                                  &bComplete, TRUE, FALSE, FALSE) != FALSE;
  const bool bPartialStart = bImage && !bCovered && (e == SBS_NONE || e == SBS_FAST_COMPLETE || e == SBS_PARTIAL_PLUS_FAST_COMPLETE);
  const bool bContinue = bImage ? (!bCovered && !bPartialStart) || ((e == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS || e == SBS_PARTIAL_PLUS_FAST_COMPLETE) && !bComplete)
                                : e != SBS_NONE;
  if (!bImage && e == SBS_NONE) {
    s_fill(b, *f);
    st->eSavedBitmapState = SBS_FAST_IN_PROGRESS;
    s_fastStart(f, st);
  } else if (bPartialStart) {
    st->eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_IN_PROGRESS;
    s_fastStart(f, st);
  } else if (bContinue) {
    s_restore(f, b);
    s_fastContinue(f, st);
  } else {
    s_bNoChart = FALSE;
    s_bOverzoom = bOverzoom;
    T_CHART_vResumeChartTask();
    st->eSavedBitmapState = SBS_COMPLETE;
  }
  s_scaleBar(f);
}

static void s_frame(POPUP* f, BITMAP* b, WINDOW_SPECIFICATION* ws, const POINT* pCentre)
{
  f->w = ws->drawWindow;
  f->width = f->w.s32ClipRight - f->w.s32ClipLeft + 1;
  f->height = f->w.s32ClipTop - f->w.s32ClipBottom + 1;
  f->pane = *b;
  f->pane.s32ClipLeft = f->pane.s32ClipLeft_full_screen = f->w.s32ClipLeft;
  f->pane.s32ClipRight = f->pane.s32ClipRight_full_screen = f->w.s32ClipRight;
  f->pane.s32ClipBottom = f->pane.s32ClipBottom_full_screen = f->w.s32ClipBottom;
  f->pane.s32ClipTop = f->pane.s32ClipTop_full_screen = f->w.s32ClipTop;
  NAV_VIEW_INFO& v = f->nvi;
  v.pBitmap = &f->pane;
  v.ptCenterMM = *pCentre;
  v.fHeading = v.fBoatHeading;
  v.bCursorActive = v.bOldEyes = FALSE;
  v.nChartScale = f->scale;
  v.nWindowWidth = f->width;
  v.nWindowHeight = f->height;
  v.CenterOffset = POINT{(PIXEL)(f->w.s32ClipLeft + f->width / 2), (PIXEL)(f->w.s32ClipBottom + f->height / 2)};
  v.nPixelsPerMMM = (S32)((S64)1 << (32 - (f->scale < MIN_SCALE ? MIN_SCALE : f->scale > 25 ? 25 : f->scale)));
  S32 north = 0, east = 0;
  f->bMapOffset = T_CHART_bValidS32("SCOT", &north) && T_CHART_bValidS32("SCON", &east) && (north || east);
  v.ptOffsetCenterMM = f->bMapOffset ? T_CHART_ptWrapMM((S64)v.ptCenterMM.x + east, (S64)v.ptCenterMM.y + north) : v.ptCenterMM;
  gr_ResetRotationContext(&v.RotContext);
  S32 a = T_CHART_s32GetChartOrientationAngle(FALSE);
  if (a >= 360) a -= 360;
  if (a != 0) gr_SetRotationAngle(&v.RotContext, (double)a);
  v.nChartRotation = a;
  gr_InitGC(&v.GrContext, PIXELDIM{b->pixels_wide, b->pixels_high}, (VSCREENPTR)b->pBuffer);
  gr_SetPatternStatus(&v.GrContext, FALSE);
  gr_SetBitmapZoom(&v.GrContext, 1, 1);
  gr_SetBitmapDirection(&v.GrContext, 0);
  gr_SetTranspAttr(&v.GrContext, 0, 15);
  gr_SetClipArea(&v.GrContext, f->w.s32ClipLeft, f->w.s32ClipBottom, f->w.s32ClipRight - f->w.s32ClipLeft + 1,
                 f->w.s32ClipTop - f->w.s32ClipBottom + 1);
  T_CHART_vSetBorderPixels(f->width / 2, f->width / 2, f->height / 2, f->height / 2);
}

// Step 6: the layer, the invalidation and the snap test against the last pop-up frame.
static void s_validity(POPUP* f, LAYER_ID eLayer, CHART_BITMAP_STATE* st)
{
  if (eLayer != T_CHART_eSavedView() || st->bInvalidateSavedBitmap) {
    T_CHART_vSetSavedView(eLayer);
    st->bInvalidateSavedBitmap = FALSE;
    st->eSavedBitmapState = SBS_NONE;
    return;
  }
  if (st->eSavedBitmapState == SBS_NONE) return;
  NAV_VIEW_INFO& v = f->nvi;
  const S64 half = s_NVI.nPixelsPerMMM > 0 ? ((S64)1 << 20) / s_NVI.nPixelsPerMMM / 2 : 0;
  const S64 dx = llabs((S64)s_NVI.ptCenterMM.x - v.ptCenterMM.x), dy = llabs((S64)s_NVI.ptCenterMM.y - v.ptCenterMM.y);
  if (T_CHART_s32RotationDifference(s_NVI.nChartRotation, v.nChartRotation) < 5 && s_NVI.nChartScale == v.nChartScale &&
      dx <= half && dy <= half) {
    v.ptCenterMM = s_NVI.ptCenterMM;
    v.nChartRotation = s_NVI.nChartRotation;
    v.RotContext = s_NVI.RotContext;
  } else {
    st->eSavedBitmapState = SBS_NONE;
  }
}

void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* ws, const POINT* pCentre, const U16* pItems)
{
  if (!g_CHART.bHasChartInPopupWindow.load() || !pBitmap || !pBitmap->pBuffer || !ws || !pCentre) return;
  s_ChartInPopupWindowCenterMM = *pCentre;
  POPUP f{};
  if (!T_CHART_bValidS32("INCN", &f.scale) ||
      !T_CHART_bCheckErrorConditions(&f.nvi.ptBoatMM.y, &f.nvi.ptBoatMM.x, &f.nvi.fBoatHeading)) {
    f.w = ws->drawWindow;
    s_fill(pBitmap, f);
    return;
  }
  s_frame(&f, pBitmap, ws, pCentre);
  CHART_BITMAP_STATE* st = T_CHART_pBitmapState(FALSE);
  if (f.width != s_nWindowWidth) {
    s_nWindowWidth = f.width;
    st->eSavedBitmapState = SBS_NONE;
  }
  s_validity(&f, ws->currentLayer, st);
  const RENDERING_STATE e = st->eSavedBitmapState;
  if (!st->bBitmapUpdateAvailable && (e == SBS_FAST_COMPLETE || e == SBS_PARTIAL_PLUS_FAST_COMPLETE || e == SBS_COMPLETE)) {
    s_restore(&f, pBitmap);
  } else {
    s_compose(&f, pBitmap, st);
    H_DATABASE_bUpdateEverythingS32(FCC("ICPM"), f.nvi.nPixelsPerMMM, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    s_columns(T_CHART_pSavedWindow(), pBitmap, f);
    s_NVI = f.nvi;
  }
  const char* const* second = !g_CHART.bChartsAvailable.load() ? s_txtLoading : s_bNoChart ? s_txtNoChart : nullptr;
  T_CHART_vDrawUpperRightStrings(&f.pane, ws, f.width, f.bMapOffset ? s_txtMapOffset : nullptr, second,
                                 s_bOverzoom ? s_txtOverzoom : nullptr);
  if (s_pfnDrawSelected) s_pfnDrawSelected(&f.nvi, pItems);
}
