// Least forms of the chart task and the 3-D chart view (see the header). Weak: the owners'
// real ones replace them (src/standins.txt).
#include "t_nav_chart_nbr.h"

#include <math.h>

#include "g_bmp.h"
#include "g_line.h"
#include "h_database.h"
#include "t_nav_answers.h"
#include "t_nav_overlay.h"

#define LEAST_FORM __attribute__((weak))

static const COLOR WATER = 0x6D7F;  // a light blue
static const S32 DEFAULT_LEVEL = 12, MIN_LEVEL = 8, MAX_LEVEL = 25;


static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
static BOOLEAN s_readable(const char* k) { return H_DATABASE_bFetch(s_id(k), nullptr, nullptr, nullptr); }

LEAST_FORM BOOLEAN T_CHART_bGPSNoFix(void)
{
  U32 fix = 0;
  if (!H_DATABASE_bFetchU32(s_id("IPFI"), &fix, nullptr, nullptr)) return FALSE;
  return fix == 0 || !s_readable("ILAT") || !s_readable("ILON") || !s_readable("IHDG");
}

LEAST_FORM BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay)
{
  const NAV_ANSWERS* a = T_NAV_pAnswers();
  if (!a->b3DValid) return FALSE;
  *pNVI = a->view3D, *pDisplay = a->display3D;
  return TRUE;
}

LEAST_FORM void T_CHART_3D_vProjectPoint(POINT* p, S32 nAltitude, POINT*, POINT*, tsDisplay* pDisplay)
{
  U_NAV_vConvertMMToHighwayViewPixel(p, nAltitude, nullptr, &pDisplay->CenterOffset, pDisplay->nPixelsPerMMM,
                                     pDisplay->nEyeOffsetMM);
}

static POINT s_position(const char* lat, const char* lon)
{
  S32 y = 0, x = 0;
  H_DATABASE_bFetchS32(s_id(lat), &y, nullptr, nullptr);
  H_DATABASE_bFetchS32(s_id(lon), &x, nullptr, nullptr);
  return POINT{x, y};
}

static void s_fillView(NAV_VIEW_INFO* v, BITMAP* pBitmap, const WINDOW_LOCATION& w)
{
  S32 level = DEFAULT_LEVEL;
  F32 course = 0;
  BOOLEAN cursor = FALSE;
  H_DATABASE_bFetchS32(s_id("SNCS"), &level, nullptr, nullptr);
  H_DATABASE_bFetchFloat(s_id("IHDG"), &course, nullptr, nullptr);
  H_DATABASE_bFetchBoolean(s_id("ICAC"), &cursor, nullptr, nullptr);
  level = level < MIN_LEVEL ? MIN_LEVEL : level > MAX_LEVEL ? MAX_LEVEL : level;
  *v = NAV_VIEW_INFO{};
  v->pBitmap = pBitmap;
  gr_InitGC(&v->GrContext, pBitmap->pixels_wide, pBitmap->pixels_high, (U16*)pBitmap->pBuffer);
  gr_SetClipArea(&v->GrContext, w.s32ClipLeft, w.s32ClipBottom, w.s32ClipRight, w.s32ClipTop);
  gr_ResetRotationContext(&v->RotContext);
  v->ptBoatMM = s_position("ILAT", "ILON");
  v->fBoatHeading = course;
  v->bCursorActive = cursor;
  v->ptCenterMM = cursor ? s_position("ICLT", "ICLN") : v->ptBoatMM;
  v->ptOffsetCenterMM = v->ptCenterMM;
  v->nWindowWidth = w.s32ClipRight - w.s32ClipLeft + 1;
  v->nWindowHeight = w.s32ClipTop - w.s32ClipBottom + 1;
  v->CenterOffset = POINT{w.s32ClipLeft + v->nWindowWidth / 2, w.s32ClipBottom + v->nWindowHeight / 2};
  v->ptCenterRel = v->CenterOffset;
  v->fHeading = course;
  v->nChartScale = level;
  v->nPixelsPerMMM = 1 << (32 - level);
  v->u32VerticalExaggeration = 1;
}

LEAST_FORM void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow)
{
  if (!pBitmap || !pBitmap->pBuffer || !pWindow) return;
  const WINDOW_LOCATION w = pWindow->drawWindow;
  const BITMAP saved = *pBitmap;
  pBitmap->s32ClipLeft = w.s32ClipLeft, pBitmap->s32ClipRight = w.s32ClipRight;
  pBitmap->s32ClipBottom = w.s32ClipBottom, pBitmap->s32ClipTop = w.s32ClipTop;
  G_LINE_vDrawRows(pBitmap, WATER, w.s32ClipLeft, w.s32ClipRight, w.s32ClipBottom, w.s32ClipTop);
  NAV_VIEW_INFO view;
  s_fillView(&view, pBitmap, w);
  const BOOLEAN split = pWindow->drawWindowType == SPLIT_LEFT_WINDOW || pWindow->drawWindowType == SPLIT_RIGHT_WINDOW;
  T_NAV_vDrawChartOverlay(&view, !split || pWindow->activeWindow == pWindow->drawWindowType,
                          pWindow->drawWindowType != SPLIT_RIGHT_WINDOW);
  pBitmap->s32ClipLeft = saved.s32ClipLeft, pBitmap->s32ClipRight = saved.s32ClipRight;
  pBitmap->s32ClipBottom = saved.s32ClipBottom, pBitmap->s32ClipTop = saved.s32ClipTop;
}
