// The cursor readout bar at the top of a sonar, chart or radar window, and the cursor icon.
#include <stdio.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_readout_nbr.h"
#include "t_info_seam.h"
#include "t_info_text.h"
#include "t_view_nav_seam.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS s_txtBRG = T27("BRG");
static const ARRAY_OF_STRING_PTRS s_txtDepth = T27("Depth");
static const ARRAY_OF_STRING_PTRS s_txtCursor = T27("Cursor");
static const ARRAY_OF_STRING_PTRS s_txtZoom = T27("Zoom");

static const S32 BAR_HEIGHT = 56, INSTRUMENT_DROP = 86, DATA_BOX_SHIFT = 161;
static const U32 SEPARATOR = 236, EDGE = 239, ZOOM_COLOR = 128;
static const U32 NO_ITEM = 0xFFFF;

// ---- helpers ----

static COLOR s_color(U32 index) { return gCOLOR_pcolColorTable[index & 0xFF]; }

static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, s_color(color), &at, (U32)w, (U32)h);
}

static U32 s_u32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(id, &v, &valid, nullptr) || !valid) return fallback;
  return v;
}

static void s_icon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, icon, &at);
}

static S32 s_iconW(const ICON* i) { return (S32)G_ICON_u32GetWidth(i); }
static S32 s_iconH(const ICON* i) { return (S32)G_ICON_u32GetHeight(i); }

static void s_title(BITMAP* b, S32 x, S32 y, DB_TEXT_TABLE title, U32 lang)
{
  const FONT_DEF* f14 = T_INFO_pFont(14);
  T_INFO_vDrawText(b, x + 5, y + 58 - (S32)G_FONTS_u32GetCoreHeight(f14), title, f14, lang);
}

// A titled cell; its value only while the item is valid (and, for the sonar depth, non-zero).
static void s_cell(BITMAP* b, S32 x, S32 y, S32 w, DB_TEXT_TABLE title, FOURCHARID item, BOOLEAN bNonZero, U32 lang)
{
  BOOLEAN show = TRUE;
  if (bNonZero) {
    F32 v = 0;
    BOOLEAN valid = FALSE;
    show = H_DATABASE_bFetchFloat(item, &v, &valid, nullptr) && valid && v != 0.0f;
  }
  if (show) T_INFO_nDrawInfoBox(b, w, BAR_HEIGHT, x, y, item, T_INFO_pFont(32), T_INFO_pFont(14), IBS_NONE, JUSTIFY_RIGHT, lang);
  s_title(b, x, y, title, lang);
}

static void s_separator(BITMAP* b, S32 x, S32 y) { s_fill(b, SEPARATOR, x, y + 2, 2, 52); }

static void s_bar(BITMAP* b, S32 x, S32 y, S32 w, S32 edgeH)
{
  T_INFO_vDrawInfoBar(b, w, BAR_HEIGHT, x, y, IBS_ORNAX_DARK_GRAY_BAR);
  s_fill(b, EDGE, x, y, 1, edgeH);
  s_fill(b, EDGE, x + w - 1, y, 1, edgeH);
  s_fill(b, EDGE, x, y, w, 1);
}

// ---- sonar cursor views ----

// The bearing cell with a zoom window: "BRG" over the bearing, "Zoom" over the factor.
static void s_bearingZoomCell(BITMAP* b, S32 x, S32 y, S32 w, U32 zoom, U32 lang)
{
  const FONT_DEF* f14 = T_INFO_pFont(14);
  const S32 rule = y + 27;
  const S32 reserve = (S32)G_STRING_u32GetWidth(f14, " 000ot");
  S32 boxW = w - reserve - 6;
  if (boxW < 0) boxW = 0;
  T_INFO_nDrawInfoBox(b, boxW, 28, x + w - reserve, rule + 1, FCC("ICBH"), f14, f14, IBS_NONE, JUSTIFY_LEFT, lang);
  T_INFO_vDrawText(b, x + 5, rule + 8, s_txtBRG, f14, lang);
  s_fill(b, SEPARATOR, x + 2, rule, w - 4, 2);
  char text[16];
  snprintf(text, sizeof text, " %ux", (unsigned)zoom);
  const char* zt = s_txtZoom[lang];
  const S32 tw = (S32)G_STRING_u32GetWidth(f14, zt) + (S32)G_STRING_u32GetWidth(f14, text);
  POINT at = {(PIXEL)(x + (w - tw) / 2), (PIXEL)(y + 8)};
  G_STRING_vPut(b, s_color(35), &at, f14, zt);
  G_STRING_vPut(b, s_color(35), &at, f14, text);
}

static void s_zoomCell(BITMAP* b, S32 x, S32 y, S32 w, U32 zoom, U32 lang)
{
  char text[12];
  snprintf(text, sizeof text, "%u", (unsigned)zoom);
  const FONT_DEF *f32 = T_INFO_pFont(32), *f14 = T_INFO_pFont(14);
  const S32 tw = (S32)G_STRING_u32GetWidth(f32, text) + (S32)G_STRING_u32GetWidth(f14, "x");
  POINT at = {(PIXEL)(x + w - tw - 6), (PIXEL)(y + 6)};
  G_STRING_vPut(b, s_color(ZOOM_COLOR), &at, f32, text);
  G_STRING_vPut(b, s_color(35), &at, f14, "x");
  s_title(b, x, y, s_txtZoom, lang);
}

static void s_sonarBar(BITMAP* b, S32 x, S32 y, LAYER_ID view, U32 lang)
{
  U32 zoom = 0, zoomDi = 0;
  const BOOLEAN si = T_INFO_SEAM_bDrawSiZoomWindow(b, &zoom);
  const BOOLEAN di = T_INFO_SEAM_bDrawDiZoomWindow(b, &zoomDi);
  if (!si && di) zoom = zoomDi;
  const BOOLEAN zoomed = si || di;
  if (!zoomed) T_INFO_vDrawCursor(b, lang, FALSE);
  if ((view == SONAR_ZOOM_VIEW_PRIORITY || view == SONAR_ZOOM_ICE_VIEW_PRIORITY) && !T_INFO_bFCIDNonZero(FCC("ICCV"))) return;
  const S32 iw = s_iconW(&WhiteCursor_icon), ih = s_iconH(&WhiteCursor_icon);
  const BOOLEAN position = T_INFO_bFCIDNonZero(FCC("ICLV"));
  const S32 cells = position ? 4 : zoomed ? 3 : 2;
  const S32 avail = 781 - x - iw, cw = avail / cells, rest = avail % cells;
  const S32 width = cells * cw + iw + (position ? 19 : 11) + rest;
  s_bar(b, x, y, width, 57);
  // cells from the right end leftwards; the icon closes the bar at its left end
  S32 cx = x + width - 4 - cw;
  if (position) {
    if (zoomed) s_bearingZoomCell(b, cx, y, cw, zoom, lang);
    else s_cell(b, cx, y, cw, T_INFO_TEXT_Bearing, FCC("ICBH"), FALSE, lang);
    cx -= cw;
    s_cell(b, cx, y, cw, T_INFO_TEXT_Distance, FCC("ICBD"), FALSE, lang);
    s_separator(b, cx + cw - 2, y);
    cx -= cw;
  } else if (zoomed) {
    s_zoomCell(b, cx, y, cw, zoom, lang);
    cx -= cw;
  }
  s_cell(b, cx, y, cw, s_txtDepth, FCC("ICDP"), TRUE, lang);
  if (position || zoomed) s_separator(b, cx + cw - 2, y);
  cx -= cw;
  s_cell(b, cx, y, cw, s_txtCursor, FCC("ICCD"), FALSE, lang);
  s_separator(b, cx + cw - 2, y);
  s_icon(b, &WhiteCursor_icon, cx - iw - 4, y + 28 - ih / 2);
}

// ---- chart, radar and 360 views ----

static void s_positionCell(BITMAP* b, S32 x, S32 y, S32 w, U32 lang)
{
  const FONT_DEF* f17 = T_INFO_pFont(17);
  const U32 format = s_u32(FCC("SIPF"), 0);
  const struct {
    FOURCHARID id;
    DATA_TYPE type;
    S32 dy;
  } rows[] = {{FCC("ICTD"), D_POSITION_LAT, 28}, {FCC("ICND"), D_POSITION_LON, 0}};
  for (const auto& r : rows) {
    F32 deg = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(r.id, &deg, &valid, nullptr) || !valid) continue;
    char text[32] = "";
    U_NAV_vFormatPosition(r.type, deg, text, (NAV_FORMAT_ENUM)format, lang, IPS_SPACE);
    const S32 tw = (S32)G_STRING_u32GetWidth(f17, text);
    POINT at = {(PIXEL)(x + (w - tw) / 2), (PIXEL)(y + r.dy + 6)};
    G_STRING_vPut(b, s_color(35), &at, f17, text);
  }
}

static void s_chartBar(BITMAP* b, S32 x, S32 y, U32 lang)
{
  const S32 iw = s_iconW(&WhiteCursor_icon), ih = s_iconH(&WhiteCursor_icon);
  const S32 avail = 783 - x - iw, cw = avail / 3, rest = avail % 3;
  const S32 width = 3 * cw + iw + 17 + rest;
  s_bar(b, x, y, width, 58);
  S32 cx = x + width - 4 - cw;
  s_cell(b, cx, y, cw, T_INFO_TEXT_Bearing, FCC("ICBH"), FALSE, lang);
  cx -= cw;
  s_cell(b, cx, y, cw, T_INFO_TEXT_Distance, FCC("ICBD"), FALSE, lang);
  s_separator(b, cx + cw - 2, y);
  cx -= cw;
  s_positionCell(b, cx, y, cw, lang);
  s_separator(b, cx + cw - 2, y);
  s_icon(b, &WhiteCursor_icon, cx - iw - 5, y + 28 - ih / 2);
}

static BOOLEAN s_bSideViewWithoutReadouts(LAYER_ID view)
{
  if (view != SONAR_SIDEVIEW && view != SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) return FALSE;
  return !T_INFO_bFCIDNonZero(FCC("SIRO"));
}

static const ICON* s_radarCursor(void)
{
  return s_u32(FCC("ICWP"), NO_ITEM) != NO_ITEM || s_u32(FCC("ICIT"), NO_ITEM) != NO_ITEM ? &Waypointcursor_icon
                                                                                         : &WhiteCursor_icon;
}

void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow, POINT ptAnchor)
{
  if (!pBitmap || !T_INFO_bFCIDNonZero(FCC("ICAC"))) return;
  const LAYER_ID view = pWindow ? pWindow->currentLayer : U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE side = pWindow ? pWindow->activeWindow : UNKNOWN_SPLIT;
  if (T_VIEW_SEAM_bIsMyBirdsEyeCursorView(view, side)) return;
  const U32 lang = (U32)nCurrentLanguage();
  S32 hach = 0;
  H_DATABASE_bFetchS32(FCC("HACH"), &hach, nullptr, nullptr);
  S32 y = 423 - hach;
  if (T_VIEW_SEAM_bIsMyInstrumentView(view)) y -= INSTRUMENT_DROP;
  const BOOLEAN boxes = T_INFO_eDataBoxOption() == DATA_BOXES_ON && !s_bSideViewWithoutReadouts(view);
  const S32 x = ptAnchor.x + (boxes ? DATA_BOX_SHIFT : 2);
  if (T_INFO_SEAM_bIsMyCursorView(view, side)) return s_sonarBar(pBitmap, x, y, view, lang);
  const BOOLEAN radar = T_INFO_SEAM_bIsMyRadarInfoView(view);
  if (!T_VIEW_SEAM_bIsMyChartCursorView(view, side) && !radar && !T_INFO_bIsMssView()) return;
  s_chartBar(pBitmap, x, y, lang);
  if (!radar) return T_INFO_vDrawCursor(pBitmap, lang, TRUE);
  const ICON* icon = s_radarCursor();
  s_icon(pBitmap, icon, (S32)s_u32(FCC("ICPX"), 0) - s_iconW(icon) / 2 + 1, (S32)s_u32(FCC("ICPY"), 0) - s_iconH(icon) / 2);
}

// ---- the cursor icon ----

static void s_secondCopy(BITMAP* b, const ICON* icon, S32 x, S32 y, LAYER_ID view, SPLIT_WINDOW_TYPE side)
{
  if ((view == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY && side == SPLIT_RIGHT_WINDOW) ||
      ((view == DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY || view == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY) &&
       side == SPLIT_LEFT_WINDOW))
    s_icon(b, icon, x, y - 240);
  else if (view == SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY && side == SPLIT_RIGHT_WINDOW)
    s_icon(b, icon, x + (S32)T_INFO_u32XOrigin() / 2 - 400, y);
}

void T_INFO_vDrawCursor(BITMAP* pBitmap, U32, BOOLEAN bWaypointCursorEnabled)
{
  U32 px = 0, py = 0;
  if (!pBitmap || !H_DATABASE_bFetchU32(FCC("ICPX"), &px, nullptr, nullptr) ||
      !H_DATABASE_bFetchU32(FCC("ICPY"), &py, nullptr, nullptr))
    return;
  const LAYER_ID view = U_VIEW_eCurrentView();
  U32 sideValue = (U32)SPLIT_FULL_WINDOW;
  H_DATABASE_bFetchU32(FCC("CVAS"), &sideValue, nullptr, nullptr);
  const SPLIT_WINDOW_TYPE side = (SPLIT_WINDOW_TYPE)sideValue;
  const BOOLEAN underCursor = s_u32(FCC("ICWP"), NO_ITEM) != NO_ITEM || s_u32(FCC("ICIT"), NO_ITEM) != NO_ITEM;
  const ICON* icon = &Cursor_icon;
  if (T_INFO_SEAM_bInSideImageView() || T_INFO_SEAM_bInDownImageView() ||
      (T_VIEW_SEAM_bIsMyChartCursorView(view, side) && s_u32(FCC("SPAL"), 0) == 3))
    icon = &WhiteCursor_icon;
  S32 dx = 0, dy = 0;
  if (T_INFO_bIsMssView()) {
    if (s_u32(FCC("ICWP"), NO_ITEM) != NO_ITEM) return;
    T_INFO_SEAM_bMSSCursorOffset(&dx, &dy);
    icon = &WhiteCursor_icon;
  }
  if (bWaypointCursorEnabled && underCursor) icon = &Waypointcursor_icon;
  const S32 x = (S32)px - s_iconW(icon) / 2 + 1 + dx, y = (S32)py - s_iconH(icon) / 2 + dy;
  s_icon(pBitmap, icon, x, y);
  s_secondCopy(pBitmap, icon, x, y, view, side);
}
