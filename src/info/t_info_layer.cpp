// Data-box layers of the views: how much of the screen the box column takes, the five-box
// column with its frame lines, the big-digit panels and the layer functions the owners of the
// views register.
#include <stdlib.h>
#include <algorithm>
#include <utility>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_seam.h"
#include "t_info_text.h"
#include "t_info_util.h"
#include "u_wstring.h"

enum {
  COLUMN_WIDTH = 160,
  BOX_WIDTH = 158,
  BOX_HEIGHT = 94,
  BOX_STEP = 96,
  TOP_BOX_Y = 385,
  BOX_COLUMN_FILLED = 162,
  PANEL_WIDTH = 300,
  PANEL_HEIGHT = 160,
};

static COLOR s_color(U32 index) { return gCOLOR_pcolColorTable[index & 0xFF]; }

static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {x, y};
  G_BOX_vDrawFilled(b, s_color(color), &at, (U32)w, (U32)h);
}

static bool s_isBigDigitView(LAYER_ID v) { return v == ZORB_DIGIT_VIEW_PRIORITY || v == ZORB_DIGIT_ICE_VIEW_PRIORITY; }

// ---- screen geometry ----

// A selection that names a renderer, or a live item that exists.
static bool s_boxFilled(FOURCHARID selection)
{
  DB_DATA_TYPE v = {};
  DB_ATTRIBUTES a = {};
  if (!H_DATABASE_bFetch(selection, &v, nullptr, &a) || a.DataType != D_FCID || v.u32Val == 0) return false;
  DB_DATA_TYPE item = {};
  DB_ATTRIBUTES ia = {};
  if (!H_DATABASE_bFetch(v.u32Val, &item, nullptr, &ia)) return false;
  if (ia.DataType == D_POINTER) return true;
  return ia.DataType == D_FCID && H_DATABASE_bFetch(item.u32Val, nullptr, nullptr, nullptr);
}

S32 T_INFO_nBoxWidth_Common(S32 nMinY, S32 nMaxY, const FOURCHARID* pSelection)
{
  static const S32 tops[INFO_BOXES] = {482, 386, 290, 194, 98};
  static const S32 bottoms[INFO_BOXES] = {381, 285, 189, 93, -3};
  if (pSelection == nullptr) return 0;
  for (int box = 0; box < INFO_BOXES; box++)
    if (nMinY <= tops[box] && nMaxY > bottoms[box] && s_boxFilled(pSelection[box])) return BOX_COLUMN_FILLED;
  return 0;
}

S32 T_INFO_nBoxWidth_SonarView(S32 nMinY, S32 nMaxY)
{
  return T_INFO_nBoxWidth_Common(nMinY, nMaxY, T_INFO_pSelectionSetInForce());
}

S32 T_INFO_nBoxWidth_TrackChartView(S32 nMinY, S32 nMaxY)
{
  return T_INFO_nBoxWidth_Common(nMinY, nMaxY, T_INFO_pSelectionSetInForce());
}

BOOLEAN T_INFO_bIsMssView(void)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("CVEW"), &v, &valid, nullptr) || !valid) return FALSE;
  if (v == SONAR_PPI_DISPLAY_VIEW_PRIORITY) return TRUE;
  const bool split = v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY || v == SONAR_PPI_PLUS_DI_VIEW_PRIORITY ||
                     v == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY || v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY;
  return split && U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW;
}

BOOLEAN T_INFO_bIsMssSplit(void)
{
  const LAYER_ID v = U_VIEW_eCurrentView();
  return v == SONAR_PPI_DISPLAY_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY;
}

// ---- the box column ----

static bool s_tenthsItem(FOURCHARID f)
{
  return f == FCC("ISPD") || f == FCC("ISOG") || f == FCC("ISTW") || f == FCC("ITMP") || f == FCC("ITMS") || f == FCC("IVLT") || f == FCC("IVMG") ||
         f == FCC("IDEP") || f == FCC("IRTP") || f == FCC("IRTS") || f == FCC("ITMT");
}

// Draws one box of the column; FALSE when its selection is empty.
static bool s_drawColumnBox(BITMAP* b, FOURCHARID selection, S32 y, LAYER_ID view, U32 lang)
{
  if (!T_INFO_bFCIDIsValidSelection(selection)) return false;
  U32 itemKey = 0;
  H_DATABASE_bFetchU32(selection, &itemKey, nullptr, nullptr);
  DB_DATA_TYPE item = {};
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(itemKey, &item, nullptr, &a);
  if (a.DataType == D_POINTER) {
    POINT at = {0, y};
    if (item.vpPointer) ((INFO_BOX_RENDERING_FUNCTION)item.vpPointer)(b, &at, VIBD_DOWN, lang);
    return true;
  }
  if (a.DataType != D_FCID) return false;
  const FOURCHARID live = item.u32Val;
  const FONT_DEF* vf = T_INFO_pFont(62);
  const INFO_BOX_STYLE style =
      view == SONAR_PPI_DISPLAY_VIEW_PRIORITY ? IBS_ORNAX_DARK_GRAY_BAR : IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR;
  T_INFO_nDrawDigitsInfoBox(b, BOX_WIDTH, BOX_HEIGHT, 0, y, live, vf, T_INFO_pFont(17),
                            s_tenthsItem(live) ? T_INFO_pFont(32) : vf, DONT_FORCE, style,
                            INSTRUMENTATION_JUSTIFY_RIGHT, lang);
  return true;
}

static void s_linePair(BITMAP* b, U32 color, S32 x0, S32 x1, S32 y)
{
  s_fill(b, color, x0, y, x1 - x0 + 1, 2);
}

static void s_drawColumn(BITMAP* b, const FOURCHARID* sel, S32 nBoxes, LAYER_ID view, U32 lang)
{
  bool drawn[INFO_BOXES] = {};
  if (nBoxes > INFO_BOXES) nBoxes = INFO_BOXES;
  for (S32 k = 0; k < nBoxes; k++) drawn[k] = s_drawColumnBox(b, sel[k], TOP_BOX_Y - BOX_STEP * k, view, lang);
  for (S32 k = 0; k < nBoxes; k++) {
    if (!drawn[k]) continue;
    const S32 y = TOP_BOX_Y - BOX_STEP * k;
    const bool above = k > 0 && drawn[k - 1], below = k + 1 < nBoxes && drawn[k + 1];
    if (!above) s_linePair(b, 239, 0, 157, y + BOX_HEIGHT);
    if (below) s_linePair(b, 236, 4, 155, y - 2);
    else s_linePair(b, 239, 0, 157, y - 2);
    s_fill(b, 239, 158, y, 2, BOX_HEIGHT);
  }
}

static bool s_iceMode(void)
{
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  return ice;
}

static bool s_noBoxesForIceDeclutter(LAYER_ID view)
{
  return s_iceMode() && T_INFO_u32Setting(FCC("SICS"), 0) == 1 && T_INFO_bIsOneOf(view, {72, 73, 75, 76, 77, 78, 81});
}

static void s_autopilotMark(BITMAP* b)
{
  if (!T_INFO_bFCIDNonZero(FCC("IPUF")) || T_INFO_u32Setting(FCC("IPMD"), 0) == 4 ||
      T_INFO_u32Setting(FCC("IPAH"), 0) == 0)
    return;
  const POINT at = {159, 0};
  G_ICON_vPut(b, T_INFO_u32Setting(FCC("SATO"), 1) == 0 ? &Corvio_autopilot_legacy_icon : &Corvio_Autopilot_icon, &at);
}

static bool s_navigatingOrPilot(bool withHold)
{
  return T_INFO_bFCIDNonZero(FCC("INIP")) || T_INFO_bFCIDNonZero(FCC("IPNO")) || (withHold && T_CORVIO_bIsAnchorixActive());
}

static S32 s_textWidth(const FONT_DEF* f, DB_TEXT_TABLE t, U32 lang) { return (S32)G_STRING_u32GetWidth(f, t[lang]); }

static S32 s_cursorCellWidth(DB_TEXT_TABLE title, FOURCHARID item, U32 lang)
{
  const FONT_DEF *f14 = T_INFO_pFont(14), *f32 = T_INFO_pFont(32);
  return std::max(T_INFO_nMeasureInfoBox(0, item, f32, f14, IBS_NONE, lang) + 12, s_textWidth(f14, title, lang) + 10);
}

// One titled readout cell of the 360 cursor bar; returns the x after its separator.
static S32 s_cursorCell(BITMAP* b, S32 x, S32 y, DB_TEXT_TABLE title, FOURCHARID item, U32 lang)
{
  const FONT_DEF *f14 = T_INFO_pFont(14), *f32 = T_INFO_pFont(32);
  const S32 w = s_cursorCellWidth(title, item, lang);
  T_INFO_nDrawInfoBox(b, w, 56, x, y, item, f32, f14, IBS_NONE, JUSTIFY_RIGHT, lang);
  T_INFO_vDrawText(b, x + 5, y + 58 - (S32)G_FONTS_u32GetCoreHeight(f14), title, f14, lang);
  s_fill(b, 236, x + w, y + 2, 2, 52);
  return x + w + 2;
}

// The cursor readout at the top of the 360 pane.
static void s_mssCursorBar(BITMAP* b, DATA_BOXES_OPTION opt, U32 lang)
{
  S32 hach = 0;
  H_DATABASE_bFetchS32(FCC("HACH"), &hach, nullptr, nullptr);
  const S32 x = opt == DATA_BOXES_ON ? 158 : 0, y = 423 - hach;
  const S32 cw = (S32)G_ICON_u32GetWidth(&WhiteCursor_icon), ch = (S32)G_ICON_u32GetHeight(&WhiteCursor_icon);
  S32 width = cw + 12;
  for (const auto& [title, item] : {std::pair{T_INFO_TEXT_Bearing, (FOURCHARID)FCC("ICMB")}, std::pair{T_INFO_TEXT_Distance, (FOURCHARID)FCC("ICBD")}})
    width += s_cursorCellWidth(title, item, lang) + 2;
  s_fill(b, 239, x, y, 1, 59);
  T_INFO_vDrawInfoBar(b, width, 56, x + 1, y, IBS_ORNAX_DARK_GRAY_BAR);
  const POINT icon = {x + 5, y + 28 - ch / 2};
  G_ICON_vPut(b, &WhiteCursor_icon, &icon);
  S32 cx = x + 1 + cw + 10;
  cx = s_cursorCell(b, cx, y, T_INFO_TEXT_Bearing, FCC("ICMB"), lang);
  s_cursorCell(b, cx, y, T_INFO_TEXT_Distance, FCC("ICBD"), lang);
  T_INFO_vDrawCursor(b, lang, TRUE);
}

static void s_cursorReadout(BITMAP* b, WINDOW_SPECIFICATION_POINTER w, DATA_BOXES_OPTION opt, U32 lang)
{
  if (T_INFO_bIsMssView()) {
    if (T_INFO_bFCIDNonZero(FCC("ICAC"))) s_mssCursorBar(b, opt, lang);
    return;
  }
  T_INFO_vDrawInfoLayer_ActiveCursor(b, w, POINT{-2, 421});
}

static S32 s_radarReadouts(BITMAP* b, LAYER_ID view)
{
  if (view == RADAR_VIEW_PRIORITY) return T_INFO_SEAM_s32DrawRadarReadoutInfoBox(b, 0, -1);
  if (!T_INFO_SEAM_bIsMyRadarSplitView(view)) return 0;
  const S32 split = (S32)T_INFO_u32Setting(FCC("SZRC"), 50);
  return T_INFO_SEAM_s32DrawRadarReadoutInfoBox(b, T_INFO_SEAM_s32RadarSplitPosition(b->pixels_wide, split), -1);
}

// The man-overboard bar: where the waypoint lies and how long ago it was marked.
static void s_mobBar(BITMAP* b, S32 x0, U32 lang)
{
  const S32 w = b->pixels_wide - x0;
  const FONT_DEF *f17 = T_INFO_pFont(17), *f21 = T_INFO_pFont(21), *f32 = T_INFO_pFont(32);
  s_fill(b, 238, x0, 0, w, 48);
  s_fill(b, 239, x0, 47, w, 1);
  s_fill(b, 239, x0, 0, 1, 48);
  s_fill(b, 239, x0 + w - 1, 0, 1, 48);
  s_fill(b, 36, x0 + 46, 2, 2, 43);
  s_fill(b, 36, x0 + 356, 2, 2, 43);
  const S32 mobText = s_textWidth(f17, T_INFO_TEXT_MobAt, lang);
  // the position boxes end 4 pixels before the second mark: the latitude ('MOBX') above the
  // longitude ('MOBY'), as every position of the unit reads
  T_INFO_vDrawText(b, x0 + 48, 16, T_INFO_TEXT_MobAt, f17, lang);
  T_INFO_nDrawInfoBox(b, 304 - mobText, 24, x0 + 48 + mobText, 24, FCC("MOBX"), f17, f17, IBS_NONE, JUSTIFY_RIGHT, lang);
  T_INFO_nDrawInfoBox(b, 304 - mobText, 24, x0 + 48 + mobText, 0, FCC("MOBY"), f17, f17, IBS_NONE, JUSTIFY_RIGHT, lang);
  const S32 timeText = s_textWidth(f17, T_INFO_TEXT_ElapsedTime, lang);
  T_INFO_vDrawText(b, x0 + 362, 16, T_INFO_TEXT_ElapsedTime, f17, lang);
  const S32 boxX = x0 + 362 + timeText;
  T_INFO_nDrawInfoBox(b, x0 + w - 6 - boxX, 48, boxX, 0, FCC("MOBT"), f32, f21, IBS_NONE, JUSTIFY_RIGHT, lang);
  const ICON* icon = T_INFO_SEAM_pWaypointIcon(T_NAV_u8GetWaypointIcon(T_INFO_u32Setting(FCC("IDWP"), 0)));
  if (icon) {
    const POINT at = {x0 + 4, (48 - (S32)G_ICON_u32GetHeight(icon)) / 2};
    G_ICON_vPut(b, icon, &at);
  }
}

static void s_navigationBar(BITMAP* b, LAYER_ID view, DATA_BOXES_OPTION opt, U32 lang)
{
  const S32 x0 = opt == DATA_BOXES_ON && T_INFO_bFCIDIsValidSelection(FCC("SC54")) ? COLUMN_WIDTH : 0;
  const S32 radar = s_radarReadouts(b, view);
  if (T_INFO_SEAM_bIsMOBInProgress()) return s_mobBar(b, x0, lang);
  POINT at = {x0, view == RADAR_VIEW_PRIORITY && radar > 0 ? radar + 4 : 0};
  T_INFO_vDrawInfoLayer_WaypointIndicatorBar(b, &at);
}

static bool s_chartOverlayView(LAYER_ID v)
{
  return T_INFO_bIsOneOf(v, {CHART_VIEW_PRIORITY, CHART_INSTRUMENT_VIEW_PRIORITY, BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY,
                             47, 48, 49, 50, 51, 53, 54, 60, 63, 79, 82, RADAR_VIEW_PRIORITY});
}

static bool s_sonarOverlayView(LAYER_ID v)
{
  if (T_INFO_u32Setting(FCC("SICS"), 0) == 1 && T_INFO_bIsOneOf(v, {72, 73, 75, 76, 77, 78, 81})) return false;
  return (v >= 21 && v <= 26) || (v >= 28 && v <= 36) || (v >= 55 && v <= 59) || (v >= 75 && v <= 78) ||
         T_INFO_bIsOneOf(v, {38, 39, 41, 42, 61, 62, 64, 65, 81});
}

// The big outlined readings written over the picture of a chart or sonar view.
static void s_viewOverlay(BITMAP* b, LAYER_ID view)
{
  const bool chart = s_chartOverlayView(view);
  if (!chart && !s_sonarOverlayView(view)) return;
  if (s_iceMode()) T_INFO_vDrawIceDataBoxOverlay(b, view);
  else if (chart) T_INFO_vDrawChartDataBoxOverlay(b, view);
  else T_INFO_vDrawSonarDataBoxOverlay(b, view);
}

static void s_probeOverlay(BITMAP* b, LAYER_ID view, DATA_BOXES_OPTION opt)
{
  if (T_INFO_SEAM_bIsProbrixDataEnabled(view)) T_INFO_vDrawProbrixOverlay(b, view, opt);
}

static bool s_boxesShown(LAYER_ID view)
{
  return !s_noBoxesForIceDeclutter(view) &&
         !T_INFO_bIsOneOf(view, {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                                 CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY});
}

static void s_boxColumn(BITMAP* b, const FOURCHARID* sel, S32 nBoxes, LAYER_ID view, U32 lang)
{
  const bool solid = T_INFO_bIsOneOf(view, {24, 38, 41, 42, 58}) ||
                     (T_INFO_SEAM_bIsWPMWindowUp() &&
                      T_INFO_bIsOneOf(view, {43, 44, 47, 49, 50, 59, 60, 61, 62, 79, 82}));
  if (T_INFO_u32XOrigin() != 0 && solid) s_fill(b, 238, 0, 0, COLUMN_WIDTH, SCREEN_HEIGHT);
  s_drawColumn(b, sel, nBoxes, view, lang);
}

void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow,
                                                  const FOURCHARID* pSelection, S32 nBoxes)
{
  if (pBitmap == nullptr || pSelection == nullptr) return;
  const LAYER_ID view = pWindow ? pWindow->currentLayer : U_VIEW_eCurrentView();
  DATA_BOXES_OPTION opt = T_INFO_eDataBoxOption();
  if (view >= DIAGNOSTIC_SELF_TEST && view <= DIAGNOSTIC_ACCESSORY_CATALOG) opt = DATA_BOXES_ON;
  const U32 lang = (U32)nCurrentLanguage();
  if (opt == DATA_BOXES_OVERLAY) s_viewOverlay(pBitmap, view);
  else if (opt == DATA_BOXES_ON && s_boxesShown(view)) s_boxColumn(pBitmap, pSelection, nBoxes, view, lang);
  s_probeOverlay(pBitmap, view, opt);
  s_cursorReadout(pBitmap, pWindow, opt, lang);
  if (s_navigatingOrPilot(true)) s_navigationBar(pBitmap, view, opt, lang);
  else s_autopilotMark(pBitmap);
}

// ---- big-digit panels ----

static void s_panelValue(BITMAP* b, FOURCHARID item, S32 y, U32 lang)
{
  const FONT_DEF* f100 = T_INFO_pFont(100);
  const FONT_DEF* f62 = T_INFO_pFont(62);
  char value[INFO_VALUE_STRING_SIZE * 2] = {};
  BOOLEAN valid = FALSE;
  DIGITS_FORMAT fmt = item == FCC("IBAT") ? NO_TENTHS : (DIGITS_FORMAT)T_INFO_u32Setting(FCC("SFMT"), SMALL_TENTHS);
  T_INFO_nInfoStrings(value, nullptr, &valid, 1, item, f100, f100, f62, fmt, lang, INFO_VALUE_STRING_SIZE, nullptr,
                      nullptr);
  char narrow[INFO_VALUE_STRING_SIZE * 2];
  U_WSTRING_vUnicode2Ascii(narrow, value, sizeof narrow, FALSE);
  const long whole = labs(atol(narrow));
  if (item != FCC("IBAT") && whole > 999) fmt = NO_TENTHS;
  else if (item != FCC("IBAT") && whole > 99) fmt = SMALL_TENTHS;
  T_INFO_nInfoStrings(value, nullptr, &valid, 1, item, f100, f100, f62, fmt, lang, INFO_VALUE_STRING_SIZE, nullptr,
                      nullptr);
  if (!valid) memcpy(value, U_WSTRING_bIsUnicodeLanguage() ? "\0-\0-\0-\0" : "---\0\0\0\0", 8);
  char integer[INFO_VALUE_STRING_SIZE * 2];
  const char* tenths = nullptr;
  if (valid && fmt == SMALL_TENTHS && T_INFO_pSplitTenths(value, integer, &tenths, FALSE)) {
    const char* pointFour = U_WSTRING_bIsUnicodeLanguage() ? "\0.\0" "4\0" : ".4";
    const S32 w = (S32)(G_STRING_u32GetWidth(f100, integer) + G_STRING_u32GetWidth(f62, pointFour));
    POINT at = {PANEL_WIDTH - 5 - w, y + 6};
    G_STRING_vPut(b, s_color(35), &at, f100, integer);
    G_STRING_vPut(b, s_color(35), &at, f62, tenths);
    return;
  }
  POINT at = {PANEL_WIDTH - 5 - (S32)G_STRING_u32GetWidth(f100, value), y + 6};
  G_STRING_vPut(b, s_color(35), &at, f100, value);
}

static void s_panel(BITMAP* b, FOURCHARID item, S32 y, U32 lang)
{
  if (!H_DATABASE_bFetch(item, nullptr, nullptr, nullptr)) {
    POINT at = {0, y};
    T_INFO_SEAM_vRenderTimeOnlyZorbInfoBox(b, &at, lang, PANEL_WIDTH, PANEL_HEIGHT);
    return;
  }
  const POINT corner = {0, y};
  G_BOX_vDrawFilledAlpha(b, s_color(238), &corner, PANEL_WIDTH, PANEL_HEIGHT, T_INFO_u8Alpha());
  POINT title = {5, y + 134};
  T_INFO_vDrawInfoBoxTitle(b, &title, item, T_INFO_pFont(17), lang);
  char value[INFO_VALUE_STRING_SIZE * 2];
  const char* units = nullptr;
  S32 uw = 0;
  T_INFO_nInfoStrings(value, &units, nullptr, 1, item, T_INFO_pFont(14), T_INFO_pFont(14), T_INFO_pFont(14),
                      DONT_FORCE, lang, INFO_VALUE_STRING_SIZE, nullptr, &uw);
  if (uw > 0) {
    const S32 ux = PANEL_WIDTH - 3 - uw;
    POINT at = {ux, y + 141};
    G_STRING_vPut(b, s_color(35), &at, T_INFO_pFont(14), units);
    s_fill(b, 236, ux - 6 - 3, y + 141, 1, 19);
    s_fill(b, 236, ux - 6, y + 141, 1, 19);
  }
  s_panelValue(b, item, y, lang);
}

static void s_bigDigitPanels(BITMAP* b, U32 lang)
{
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  const FOURCHARID items[3] = {ice ? (FOURCHARID)FCC("IBAT") : (FOURCHARID)FCC("ISPD"), ice ? (FOURCHARID)FCC("IBTM") : (FOURCHARID)FCC("ITMP"),
                               FCC("IDEP")};
  for (int k = 0; k < 3; k++) s_panel(b, items[k], PANEL_HEIGHT * k, lang);
  for (int k = 1; k < 3; k++) {
    s_fill(b, 236, 0, PANEL_HEIGHT * k, PANEL_WIDTH, 1);
    s_fill(b, 239, 0, PANEL_HEIGHT * k - 1, PANEL_WIDTH, 1);
  }
  s_fill(b, 236, PANEL_WIDTH - 2, 0, 1, SCREEN_HEIGHT);
  s_fill(b, 239, PANEL_WIDTH - 1, 0, 1, SCREEN_HEIGHT);
}

// ---- layer functions ----

static bool s_sideImagingWithoutReadouts(LAYER_ID v)
{
  BOOLEAN siro = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SIRO"), &siro, nullptr, nullptr);
  return !siro && (v == SONAR_SIDEVIEW || v == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY ||
                   v == SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY || v == SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY);
}

void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap == nullptr || pWindow == nullptr) return;
  T_INFO_vSetAlpha(pWindow->u32User);
  const LAYER_ID view = pWindow->currentLayer;
  if (s_isBigDigitView(view)) return s_bigDigitPanels(pBitmap, (U32)nCurrentLanguage());
  if (s_sideImagingWithoutReadouts(view)) {
    T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, pWindow, POINT{-2, 421});
    if (s_iceMode()) T_INFO_vDrawIceDataBoxOverlay(pBitmap, view);
    else T_INFO_vDrawSonarDataBoxOverlay(pBitmap, view);
    return;
  }
  const FOURCHARID* sel = s_navigatingOrPilot(false) ? fcidSelectionNavigation : fcidSelectionSonar;
  T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, pWindow, sel, INFO_BOXES);
}

void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap == nullptr || pWindow == nullptr) return;
  T_INFO_vSetAlpha(pWindow->u32User);
  const FOURCHARID* sel = s_navigatingOrPilot(true) ? fcidSelectionNavigation : fcidSelectionTrackChart;
  T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, pWindow, sel, INFO_BOXES);
}

void T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap == nullptr || pWindow == nullptr) return;
  T_INFO_vDrawCompassAndXte(pBitmap, pWindow);
  T_INFO_vSetAlpha(pWindow->u32User);
  const FOURCHARID* sel = s_navigatingOrPilot(true) ? fcidSelectionNavigation : fcidSelectionTrackChart;
  T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, pWindow, sel, INFO_BOXES);
}

void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap) T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, pWindow, POINT{-2, 421});
}

void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 nLang)
{
  static const FOURCHARID items[] = {FCC("DDB1"), FCC("DDB2"), FCC("DDB3"), FCC("DDB4"), FCC("DDB5"), FCC("DDB6")};
  const FONT_DEF* f = T_INFO_pFont(14);
  for (int k = 0; k < 6; k++)
    T_INFO_nDrawInfoBox(pBitmap, 20, 24, 0, -24 * (k + 1), items[k], f, f, IBS_WHITE_BAR, eJustification, nLang);
}

void T_INFO_vDrawInfoLayer_Instrumentation_NMEA2000_VIEW(BITMAP*) {}
