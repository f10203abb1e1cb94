// Data-box layers of the views: how much of the screen the box column takes, the five-box
// column with its frame lines, the big-digit panels and the layer functions the owners of the
// views register.
#include <stdlib.h>
#include <initializer_list>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "t_info.h"
#include "t_info_nbr.h"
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

static U32 s_u32(FOURCHARID key, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static bool s_in(LAYER_ID v, std::initializer_list<int> views)
{
  for (int x : views)
    if (v == x) return true;
  return false;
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
  if (!H_DATABASE_bFetchU32('CVEW', &v, &valid, nullptr) || !valid) return FALSE;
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
  return f == 'ISPD' || f == 'ISOG' || f == 'ISTW' || f == 'ITMP' || f == 'ITMS' || f == 'IVLT' || f == 'IVMG' ||
         f == 'IDEP' || f == 'IRTP' || f == 'IRTS' || f == 'ITMT';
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

static bool s_noBoxesForIceDeclutter(LAYER_ID view)
{
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean('SICE', &ice, nullptr, nullptr);
  return ice && s_u32('SICS', 0) == 1 && s_in(view, {72, 73, 75, 76, 77, 78, 81});
}

static void s_autopilotMark(BITMAP* b)
{
  if (!T_INFO_bFCIDNonZero('IPUF') || s_u32('IPMD', 0) == 4 || s_u32('IPAH', 0) == 0) return;
  const POINT at = {159, 0};
  G_ICON_vPut(b, s_u32('SATO', 1) == 0 ? &Corvio_autopilot_legacy_icon : &Corvio_Autopilot_icon, &at);
}

void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow,
                                                  const FOURCHARID* pSelection, S32 nBoxes)
{
  if (pBitmap == nullptr || pSelection == nullptr) return;
  const LAYER_ID view = pWindow ? pWindow->currentLayer : U_VIEW_eCurrentView();
  DATA_BOXES_OPTION opt = T_INFO_eDataBoxOption();
  if (view >= DIAGNOSTIC_SELF_TEST && view <= DIAGNOSTIC_ACCESSORY_CATALOG) opt = DATA_BOXES_ON;
  const U32 lang = (U32)nCurrentLanguage();
  if (opt == DATA_BOXES_ON && !s_noBoxesForIceDeclutter(view) &&
      !s_in(view, {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                   CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY})) {
    const bool solid = s_in(view, {24, 38, 41, 42, 58}) ||
                       (T_NAV_GROUP_bIsWPMWindowUp() && s_in(view, {43, 44, 47, 49, 50, 59, 60, 61, 62, 79, 82}));
    if (T_INFO_u32XOrigin() != 0 && solid) s_fill(pBitmap, 238, 0, 0, COLUMN_WIDTH, SCREEN_HEIGHT);
    s_drawColumn(pBitmap, pSelection, nBoxes, view, lang);
  }
  s_autopilotMark(pBitmap);
}

// ---- big-digit panels ----

static void s_panelValue(BITMAP* b, FOURCHARID item, S32 y, U32 lang)
{
  const FONT_DEF* f100 = T_INFO_pFont(100);
  const FONT_DEF* f62 = T_INFO_pFont(62);
  char value[INFO_VALUE_STRING_SIZE * 2] = {};
  BOOLEAN valid = FALSE;
  DIGITS_FORMAT fmt = item == 'IBAT' ? NO_TENTHS : (DIGITS_FORMAT)s_u32('SFMT', SMALL_TENTHS);
  T_INFO_nInfoStrings(value, nullptr, &valid, 1, item, f100, f100, f62, fmt, lang, INFO_VALUE_STRING_SIZE, nullptr,
                      nullptr);
  char narrow[INFO_VALUE_STRING_SIZE * 2];
  U_WSTRING_vUnicode2Ascii(narrow, value, sizeof narrow, FALSE);
  const long whole = labs(atol(narrow));
  if (item != 'IBAT' && whole > 999) fmt = NO_TENTHS;
  else if (item != 'IBAT' && whole > 99) fmt = SMALL_TENTHS;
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
    IBRF_vRenderTimeOnlyZorbInfoBox(b, &at, lang, PANEL_WIDTH, PANEL_HEIGHT);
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
  H_DATABASE_bFetchBoolean('SICE', &ice, nullptr, nullptr);
  const FOURCHARID items[3] = {ice ? (FOURCHARID)'IBAT' : (FOURCHARID)'ISPD', ice ? (FOURCHARID)'IBTM' : (FOURCHARID)'ITMP',
                               'IDEP'};
  for (int k = 0; k < 3; k++) s_panel(b, items[k], PANEL_HEIGHT * k, lang);
  for (int k = 1; k < 3; k++) {
    s_fill(b, 236, 0, PANEL_HEIGHT * k, PANEL_WIDTH, 1);
    s_fill(b, 239, 0, PANEL_HEIGHT * k - 1, PANEL_WIDTH, 1);
  }
  s_fill(b, 236, PANEL_WIDTH - 2, 0, 1, SCREEN_HEIGHT);
  s_fill(b, 239, PANEL_WIDTH - 1, 0, 1, SCREEN_HEIGHT);
}

// ---- layer functions ----

static bool s_navigatingOrPilot(bool withHold)
{
  return T_INFO_bFCIDNonZero('INIP') || T_INFO_bFCIDNonZero('IPNO') || (withHold && T_CORVIO_bIsAnchorixActive());
}

static bool s_sideImagingWithoutReadouts(LAYER_ID v)
{
  BOOLEAN siro = FALSE;
  H_DATABASE_bFetchBoolean('SIRO', &siro, nullptr, nullptr);
  return !siro && (v == SONAR_SIDEVIEW || v == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY ||
                   v == SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY || v == SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY);
}

void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (pBitmap == nullptr || pWindow == nullptr) return;
  T_INFO_vSetAlpha(pWindow->u32User);
  const LAYER_ID view = pWindow->currentLayer;
  if (s_isBigDigitView(view)) return s_bigDigitPanels(pBitmap, (U32)nCurrentLanguage());
  if (s_sideImagingWithoutReadouts(view)) return;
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

void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 nLang)
{
  static const FOURCHARID items[] = {'DDB1', 'DDB2', 'DDB3', 'DDB4', 'DDB5', 'DDB6'};
  const FONT_DEF* f = T_INFO_pFont(14);
  for (int k = 0; k < 6; k++)
    T_INFO_nDrawInfoBox(pBitmap, 20, 24, 0, -24 * (k + 1), items[k], f, f, IBS_WHITE_BAR, eJustification, nLang);
}

void T_INFO_vDrawInfoLayer_Instrumentation_NMEA2000_VIEW(BITMAP*) {}
