// What the chart overlay's modules share inside the navigation task: settings reads with the
// value a missing key leaves, the colour table, the label fonts, the current view and the
// vendor-context line steps. Included only by the overlay modules of this folder.
#pragma once

#include <math.h>

#include "g_color.h"
#include "g_truetype.h"
#include "gp_gl.h"
#include "h_database.h"
#include "t_nav_view.h"
#include "u_view.h"
#include "u_wstring.h"

static inline FOURCHARID NAV_DRAW_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
static inline U32 NAV_DRAW_u32(const char* k, U32 otherwise)
{
  U32 v = otherwise;
  return H_DATABASE_bFetchU32(NAV_DRAW_id(k), &v, nullptr, nullptr) ? v : otherwise;
}
static inline S32 NAV_DRAW_s32(const char* k, S32 otherwise)
{
  S32 v = otherwise;
  return H_DATABASE_bFetchS32(NAV_DRAW_id(k), &v, nullptr, nullptr) ? v : otherwise;
}
// FALSE and the value untouched when the key is missing or not a number.
static inline BOOLEAN NAV_DRAW_bFloat(const char* k, float* pValue)
{
  F32 v = 0;
  if (!H_DATABASE_bFetchFloat(NAV_DRAW_id(k), &v, nullptr, nullptr) || !std::isfinite(v)) return FALSE;
  *pValue = v;
  return TRUE;
}
static inline float NAV_DRAW_f(const char* k, float otherwise)
{
  float v = otherwise;
  NAV_DRAW_bFloat(k, &v);
  return v;
}
static inline BOOLEAN NAV_DRAW_b(const char* k) { return NAV_DRAW_u32(k, 0) != 0; }
// The unit's own time zone in seconds: 'SLTZ' minutes, an hour more with 'SDST'.
static inline S32 NAV_DRAW_s32ZoneShift(void)
{
  return NAV_DRAW_s32("SLTZ", 0) * 60 + (NAV_DRAW_b("SDST") ? 3600 : 0);
}

// The pattern table the navigation task registers at its start (t_nav_init.cpp); its first
// pattern draws dashes.
enum { NAV_DRAW_PATTERN_TABLE = 49 };

static inline COLOR NAV_DRAW_color(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }
// An entry of the colour table as a vendor-context colour.
static inline U32 NAV_DRAW_grColor(U32 n) { return GR_DIRECT_COLOUR | NAV_DRAW_color(n); }

static inline const FONT_DEF* NAV_DRAW_pFont14(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}
static inline const FONT_DEF* NAV_DRAW_pFont17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

// 'CVEW', or the view task's current view when it names none.
static inline LAYER_ID NAV_DRAW_eCurrentView(void)
{
  const S32 v = NAV_DRAW_s32("CVEW", UNKNOWN_VIEW);
  return v == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : (LAYER_ID)v;
}

// The 360-degree sonar views.
static inline BOOLEAN NAV_DRAW_bSweepView(LAYER_ID v)
{
  return v == SONAR_PPI_DISPLAY_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY || v == SONAR_PPI_PLUS_DI_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY;
}
// Views whose chart pane places the north-up box without the pane's left clip.
static inline BOOLEAN NAV_DRAW_bUnclippedBoxView(LAYER_ID v)
{
  return v == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY || v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY ||
         v == RADAR_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY ||
         v == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY;
}
// Lower-left x of the north-up box's row, and the row 86 higher in the instrument views.
static inline POINT NAV_DRAW_ptBoxRow(const NAV_VIEW_INFO* v, S32 dx, S32 dy)
{
  const LAYER_ID view = NAV_DRAW_eCurrentView();
  const BOOLEAN unclipped = NAV_DRAW_bUnclippedBoxView(view);
  POINT p{(unclipped ? 0 : v->pBitmap->s32ClipLeft) + v->nWindowWidth + dx, v->pBitmap->s32ClipBottom + dy};
  if (!unclipped && (view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY || view == CHART_INSTRUMENT_VIEW_PRIORITY))
    p.y += 86;
  return p;
}

static inline void NAV_DRAW_vPenStyle(GR_CONTEXT* gc, S32 tool, S32 size)
{
  gr_SetDrawingTool(gc, tool ? BRUSH : STD_PEN);
  gr_SetPixelSize(gc, size);
}
static inline void NAV_DRAW_vLine(GR_CONTEXT* gc, POINT a, POINT b)
{
  gr_SetAbsPenPos(gc, a.x, a.y);
  gr_DrawAbsLine(gc, b.x, b.y);
}
// Text with a one-pixel outline at the four diagonal offsets, then the text itself.
void T_NAV_vRenderOutlinedName(BITMAP* pBitmap, POINT at, const FONT_DEF* pFont, const char* pName, COLOR text,
                               COLOR outline);
