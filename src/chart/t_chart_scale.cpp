// The chart scale bar and the upper-right notes of the chart panes.
#include "t_chart_scale.h"

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "g_truetype.h"
#include "t_chart_int.h"
#include "t_chart_seam.h"
#include "t_info.h"
#include "t_view_split.h"
#include "u_chart_generic.h"
#include "u_nav.h"
#include "u_wstring.h"

enum { COLOR_BACKING = 128, COLOR_DARK = 104, COLOR_LIGHT = 105, COLOR_TEXT_BOX = 238, COLOR_TEXT = 35 };
enum { DATA_BOX_COLUMN = 160, CURSOR_READOUT = 51, CURSOR_READOUT_WIDE = 57, LABEL_BYTES = 128, LIVE_MAP_COLOR_BAR_ROOM = 26 };

static COLOR s_color(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }

const FONT_DEF* T_CHART_pFont14(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}

U32 T_CHART_u32ScaleBarLength(U32 nMeters, S32 nPixelsPerMMM, S32 s32LatitudeMM)
{
  const U32 s = U_NAV_u16ScalingMMPerKm(s32LatitudeMM);
  return (((nMeters * (U32)nPixelsPerMMM + 512) >> 10) * s + (1u << 19)) >> 20;
}

typedef struct {
  S32 yb;   // bottom row
  S32 L;    // length
  char acLabel[LABEL_BYTES];
} BAR;

static bool s_bar(const NAV_VIEW_INFO* pNVI, S32 y, BAR* pBar)
{
  T_CHART_SCALE_BAR row = {};
  if (U_CHART_GENERIC_bIsPOSMode() || !T_CHART_SEAM_bScaleBarLengths(pNVI->nChartScale, &row)) return false;
  const U32 s = U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y);
  const U32 A = ((row.nMeters * (U32)pNVI->nPixelsPerMMM + 512) >> 10) * s + (1u << 19);
  pBar->L = (S32)(A >> 20);
  pBar->yb = y - (S32)(A >> 21);
  U_WSTRING_vAscii2Unicode(pBar->acLabel, row.sNumber ? row.sNumber : "", LABEL_BYTES / 2, FALSE);
  // the unit's name may be stored narrow in a 16-bit language: widen it before appending
  char acUnits[LABEL_BYTES] = {};
  if (row.sUnits && row.sUnits[nCurrentLanguage()]) U_WSTRING_vAscii2Unicode(acUnits, row.sUnits[nCurrentLanguage()], LABEL_BYTES / 2 - 2, FALSE);
  U_WSTRING_vw_strncat(pBar->acLabel, acUnits, LABEL_BYTES / 2 - 2, FALSE);
  return true;
}

static void s_box(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h, U8 alpha)
{
  if (w <= 0 || h <= 0) return;
  const POINT p = {x, y};
  if (alpha) G_BOX_vDrawFilledAlpha(b, s_color(color), &p, (U32)w, (U32)h, alpha);
  else G_BOX_vDrawFilled(b, s_color(color), &p, (U32)w, (U32)h);
}

static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a = {x0, y0}, c = {x1, y1};
  G_LINE_vDraw(b, s_color(color), &a, &c);
}

// The bar's lines and ticks; dir +1 ticks to the right of column x, -1 to the left.
static void s_drawBar(BITMAP* b, S32 x, const BAR& r, S32 dir)
{
  const U8 alpha = T_INFO_u8ConvertAlphaVector(0x333333);
  const S32 yb = r.yb, L = r.L;
  s_box(b, COLOR_BACKING, dir > 0 ? x - 1 : x - 2, yb - 1, 4, L + 2, alpha);
  s_box(b, COLOR_BACKING, dir > 0 ? x + 3 : x - 6, yb - 1, 4, 4, alpha);
  s_box(b, COLOR_BACKING, dir > 0 ? x + 3 : x - 6, yb + L - 3, 4, 4, alpha);
  s_line(b, COLOR_DARK, x, yb + 1, x, yb + L - 2);
  s_line(b, COLOR_LIGHT, x + dir, yb + 1, x + dir, yb + L - 2);
  const S32 rows[4] = {yb, yb + 1, yb + L - 2, yb + L - 1};
  const U32 colors[4] = {COLOR_DARK, COLOR_LIGHT, COLOR_LIGHT, COLOR_DARK};
  for (int i = 0; i < 4; i++) s_line(b, colors[i], x + dir, rows[i], x + 5 * dir, rows[i]);
}

// The label box and text beside the bar: right of column x, or left of it (bLeft).
static void s_label(BITMAP* b, const FONT_DEF* f, const char* pcText, S32 x, S32 y, bool bLeft)
{
  const S32 hc = (S32)G_FONTS_u32GetCoreHeight(f), tw = (S32)G_STRING_u32GetWidth(f, pcText);
  const S32 xBox = bLeft ? x - tw - 11 : x + 4;
  s_box(b, COLOR_TEXT_BOX, xBox, y - hc / 2 - 1, tw + 8, hc, 0);
  POINT p = {xBox + 4, y - hc / 2 + 3};
  G_STRING_vPut(b, s_color(COLOR_TEXT), &p, f, pcText);
}

void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 x, S32 y, const FONT_DEF* pFont)
{
  static BAR s_r;  // view task only
  if (!s_bar(pNVI, y, &s_r)) return;
  if (g_CHART.eDataBoxOption == DATA_BOXES_ON && x < DATA_BOX_COLUMN) x += T_INFO_nBoxWidth_TrackChartView(s_r.yb - 1, s_r.yb + s_r.L + 1);
  s_drawBar(pNVI->pBitmap, x, s_r, +1);
  s_label(pNVI->pBitmap, pFont, s_r.acLabel, x, y, false);
}

void T_CHART_vRenderChartScaleOnRight(NAV_VIEW_INFO* pNVI, S32 x, S32 y, const FONT_DEF* pFont)
{
  static BAR s_r;  // view task only
  if (!s_bar(pNVI, y, &s_r)) return;
  if (T_CHART_SEAM_bWillRenderLiveMapColorBar()) x -= LIVE_MAP_COLOR_BAR_ROOM;  // the bar stays clear of it
  s_drawBar(pNVI->pBitmap, x, s_r, -1);
  s_label(pNVI->pBitmap, pFont, s_r.acLabel, x, y, true);
}

void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const char* const* pString1, const char* const* pString2, const char* const* pString3)
{
  if (g_CHART.bHasChartInPopupWindow.load()) return;
  const FONT_DEF* f = T_CHART_pFont14();
  const S32 h = (S32)G_FONTS_u32GetHeight(f);
  S32 T = pBitmap->pixels_high;
  const LAYER_ID e = psWindowSpec->currentLayer;
  const SPLIT_WINDOW_TYPE s = psWindowSpec->activeWindow;
  if (T_INFO_bFCIDNonZero(FCC("ICAC")) && (T_CHART_SEAM_bIsMyChartCursorView(e, s) || T_CHART_SEAM_bIsSonarCursorView(e, s)))
    T -= U_WSTRING_bIsUnicodeLanguage() ? CURSOR_READOUT_WIDE : CURSOR_READOUT;
  const char* const* texts[3] = {pString1, pString2, pString3};
  S32 k = 0;
  for (const char* const* t : texts) {
    if (!t) continue;
    k++;
    const char* pc = t[nCurrentLanguage()];
    const S32 tw = (S32)G_STRING_u32GetWidth(f, pc);
    const S32 x = psWindowSpec->drawWindow.s32ClipLeft + nWindowWidth - 4 - tw;
    s_box(pBitmap, COLOR_TEXT_BOX, x - 4, T - k * h, tw + 8, h, 0);
    POINT p = {x, T - k * h + 4};
    G_STRING_vPut(pBitmap, s_color(COLOR_TEXT), &p, f, pc);
  }
}
