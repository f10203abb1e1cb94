// Chart source, lake list and chart information menus (see the header).
#include "t_nav_chart_info.h"

#include <initializer_list>

#include "l_utils.h"
#include "gp_navig.h"
#include "t_chart_geometry.h"
#include "t_menu.h"
#include "t_nav_alarm.h"
#include "t_nav_chart_menus.h"
#include "t_nav_chart_source.h"
#include "t_nav_cursor.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_gps_detect.h"
#include "t_nav_group.h"
#include "t_chart_info_texts.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_items.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"
#include "u_chart_generic.h"
#include "u_keyboard.h"
#include "u_menu_priority.h"
#include "u_view.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Registers and removes the menus that depend on the chart source and the cards present, and
// carries out the actions behind them. The setup functions offer or withdraw whole groups of
// items, and the lake-chart setup also weighs the number of chart layers and the card slots. The
// lake pickers hand the chosen index to a function that moves the cursor or opens the lake's menu.
// Loading a hot-spot lake list raises s_bQuarrowAvailable, which then decides what "Chart Info"
// lists until a card change finds no hot-spot card left. An action that cannot go ahead gives the
// refused click, in some cases with an error text.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
const ARRAY_OF_STRING_PTRS T_NAV_txtBaseOverlayReset = U_WSTRING_TEXT27("Base/Overlay Reset");
static const ARRAY_OF_STRING_PTRS& s_txtSpotSoundings = T_NAV_TEXT_SpotSoundings;
T27(s_txt3DViewOutline, "3D View Outline");
T27(s_txtMapDatum, "Map Datum");
T27(s_txtEasyViewText, "Easy View Text");
T27(s_txtMapBorders, "Map Borders");
T27(s_txtSonarCharts, "Sonar Charts");
T27(s_txtShadedDepth, "Shaded Depth");
T27(s_txtNavaidsOnBirdsEye, "Navaids on Bird's Eye View");
T27(s_txtLatLonGrid, "Lat/Lon Grid");
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
T27(s_txtMMCOnly, "MMC/SD Only");
T27(s_txtAllVisible, "All Visible");
T27(s_txtMapOverlay, "Map Overlay");
static const ARRAY_OF_STRING_PTRS& s_txtOverlayTransparency = T_NAV_TEXT_OverlayTransparency;
T27(s_txtLakeList, "Lake List");
static const ARRAY_OF_STRING_PTRS& s_txtContourLines = T_NAV_TEXT_ContourLines;
static const ARRAY_OF_STRING_PTRS& s_txtDepthColors = T_NAV_TEXT_DepthColors;
T27(s_txtShallowWater, "Shallow Water Highlight");
// The same words as the check mark's text but a table of its own, since items are registered and
// removed by table: the slider can go while the check mark stays.
T27(s_txtShallowWaterDepth, "Shallow Water Highlight");
T27(s_txtHighlight1, "Highlight 1");
T27(s_txtHighlight1Min, "Highlight 1 Min");
T27(s_txtHighlight1Max, "Highlight 1 Max");
T27(s_txtLakeListEmpty, "Lake List Empty");
T27(s_txtNoFix, "GPS Fix required for this operation");
// The chart information task's menus: the menu task knows them by these tables.
static const DB_TEXT_TABLE s_txtChartInfo = T_CHART_INFO_txtChartInfo;
static const DB_TEXT_TABLE s_txtQuarrow = T_CHART_INFO_txtQuarrow;
static const DB_TEXT_TABLE s_txtNearestTarget = T_CHART_INFO_txtNearestTarget;
static const DB_TEXT_TABLE s_txtNearestPort = T_CHART_INFO_txtNearestPort;
static const DB_TEXT_TABLE s_txtNearestTide = T_CHART_INFO_txtNearestTide;
static const DB_TEXT_TABLE s_txtNearestCurrent = T_CHART_INFO_txtNearestCurrent;

#define DATUM(name, s) T27(name, s)
// The number in each name is the value stored in 'SDTM' for that datum, so the alphabetical order
// of the menu can change without touching stored settings.
DATUM(s_d0, "WGS 84 (Default)");
DATUM(s_d1, "Chatham 1971");
DATUM(s_d2, "European 1950 Mean");
DATUM(s_d3, "European 1979 Mean");
DATUM(s_d4, "Ireland 1965");
DATUM(s_d5, "Ord. Surv. Gr. Brit. 36");
DATUM(s_d6, "Rome 1940");
DATUM(s_d7, "Australian Geod. 1966");
DATUM(s_d8, "Australian Geod. 1984");
DATUM(s_d9, "Swiss CH 1903");
DATUM(s_d10, "Bermuda 1957");
DATUM(s_d11, "Cape Canaveral Mean");
DATUM(s_d12, "Geodetic Datum 1949");
DATUM(s_d13, "L.C. 5 Astro 1961");
DATUM(s_d14, "N American 1927 Alaska");
DATUM(s_d15, "N American 1927 Bahamas");
DATUM(s_d16, "N American 1927 Canada");
DATUM(s_d17, "N American 1927 Canal");
DATUM(s_d18, "N American 1927 Carrib.");
DATUM(s_d19, "N American 1927 Central");
DATUM(s_d20, "N American 1927 Cuba");
DATUM(s_d21, "N American 1927 Grnland");
DATUM(s_d22, "N American 1927 Mean");
DATUM(s_d23, "N American 1927 Mexico");
DATUM(s_d24, "N American 1927 San Salv.");
DATUM(s_d25, "N American 1983");
DATUM(s_d26, "Old Hawaiian Mean");
DATUM(s_d27, "Puerto Rico");
DATUM(s_d28, "S American 1969 Mean");
DATUM(s_d29, "Tokyo Mean");
#undef DATUM

// In the menu's order (alphabetical), with the datum numbers.
static const DB_TEXT_TABLE s_apDatums[30] = {s_d7,  s_d8,  s_d10, s_d11, s_d1,  s_d2,  s_d3,  s_d12, s_d4,  s_d13,
                                             s_d14, s_d15, s_d16, s_d17, s_d18, s_d19, s_d20, s_d21, s_d22, s_d23,
                                             s_d24, s_d25, s_d26, s_d5,  s_d27, s_d6,  s_d28, s_d9,  s_d29, s_d0};
// Runs parallel to s_apDatums and must be reordered with it: entry 2 is s_d10, "Bermuda 1957", and
// its value here is 10.
static const U32 s_au32Datums[30] = {7,  8,  10, 11, 1,  2,  3,  12, 4,  13, 14, 15, 16, 17, 18,
                                     19, 20, 21, 22, 23, 24, 25, 26, 5,  27, 6,  28, 9,  29, 0};
static const DB_TEXT_TABLE s_apHiddenVisible[2] = {s_txtHidden, s_txtVisible};
static const DB_TEXT_TABLE s_apBorders[3] = {s_txtHidden, s_txtMMCOnly, s_txtAllVisible};
static const U32 s_au32ZeroToTwo[3] = {0, 1, 2};

// Each row gives a unit, the lowest and highest value and the step, so that the slider has round
// steps in whichever depth unit is shown.
static const MENU_LIMITS s_aShadedDepthLimits[] = {
    {U_METRES, 0, 60, 1}, {U_FEET, 0, 180, 1}, {U_FATHOMS, 0, 30, 1}, {U_NONE, 0, 10, 1}};
static const MENU_LIMITS s_aTransparencyLimits[] = {{U_NONE, 0, 100, 10}};
// Starts at -1, not 0, because this slider has an "Off" end besides its values 0 to 10.
static const MENU_LIMITS s_aDepthColorLimits[] = {{U_NONE, -1, 10, 1}};
// The right pane's shallow water range ends at 10 m or 30 ft, half of what the main pane's slider
// allows in T_NAV_aSafetyDepthLimits.
static const MENU_LIMITS s_aRightShallowLimits[] = {
    {U_METRES, 0, 10, 0.25f}, {U_FEET, 0, 30, 1}, {U_FATHOMS, 0, 5, 0.25f}, {U_NONE, 0, 10, 0.25f}};
static const MENU_LIMITS s_aHighlightLimits[] = {
    {U_METRES, 0, 5400, 0.25f}, {U_FEET, 0, 18000, 1}, {U_FATHOMS, 0, 2945, 0.25f}, {U_NONE, 0, 5400, 0.25f}};

// Despite its name, NO_SLOT_CARD is the 'CSD0'/'CSD1' value with which a slot is examined for a
// hot-spot card. FISH_SEARCH_KEYS is a mask with bits 1 to 16 set.
enum : U32 { NO_SLOT_CARD = 1, SLOTS = 2, FISH_SEARCH_KEYS = 0x1FFFE };

// Raised when a hot-spot card's lake list is loaded and lowered when a card change finds none. A
// failed attempt to load does not lower it by itself.
static BOOLEAN s_bQuarrowAvailable;

BOOLEAN T_NAV_bQuarrowAvailable(void) { return s_bQuarrowAvailable; }
void T_NAV_CHART_INFO_vResetForTest(void) { s_bQuarrowAvailable = FALSE; }

// Needs both a successful fetch and the valid flag: an item that exists but is marked invalid
// counts as not valid.
static bool s_valid(const char* k)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetch(T_NAV_ITEM_id(k), nullptr, &bValid, nullptr) && bValid;
}

// ---- the outside vendor's and the shared "Chart" items ----

void T_NAV_vSetupVavudizizChartMenu(BOOLEAN bEnable)
{
  // "Sonar Charts" is in the list although it is registered only with its card. Removal does not
  // ask for the card, so the item also goes after the card was pulled out.
  if (!bEnable) {
    for (DB_TEXT_TABLE t : {s_txtSpotSoundings, s_txt3DViewOutline, s_txtMapDatum, s_txtEasyViewText, s_txtMapBorders,
                            s_txtSonarCharts})
      U_MENU_bUnregisterMainMenuItem(t, Chart);
    return;
  }
  U_MENU_bRegisterMainSelectorMenu(s_txtSpotSoundings, Chart, MENU_SPOT_SOUNDINGS, FCC("SCSS"), 2, s_apHiddenVisible,
                                   T_NAV_au32ZeroOne, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(s_txt3DViewOutline, Chart, MENU_3D_VIEW_OUTLINE, FCC("SPVO"), 2, s_apHiddenVisible,
                                   T_NAV_au32ZeroOne, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(s_txtMapDatum, Chart, MENU_MAP_DATUM, FCC("SDTM"), 30, s_apDatums, s_au32Datums,
                                   M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(s_txtEasyViewText, Chart, MENU_EASY_VIEW_TEXT, FCC("SCOE"), 2, T_NAV_apOffOn,
                                   T_NAV_au32ZeroOne, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(s_txtMapBorders, Chart, MENU_MAP_BORDERS, FCC("SCMB"), 3, s_apBorders,
                                   s_au32ZeroToTwo, M_BASIC);
  if (T_CHART_bVavudizizFishNChipCardAvailable())
    U_MENU_bRegisterMainSelectorMenu(s_txtSonarCharts, Chart, MENU_SONAR_CHARTS, FCC("SNSC"), 2, T_NAV_apOffOn,
                                     T_NAV_au32ZeroOne, M_BASIC);
}

void T_NAV_vSetupTarnvaleVavudiziZhareMenu(BOOLEAN bEnable, BOOLEAN bTarnvale)
{
  // "Shaded Depth" belongs to the outside vendor's chart only. With bTarnvale it is removed even
  // while enabling, or it would stay behind after a change from that chart to a lake-chart card.
  if (!bEnable || bTarnvale) U_MENU_bUnregisterMainMenuItem(s_txtShadedDepth, Chart);
  if (!bEnable) {
    U_MENU_bUnregisterMainMenuItem(s_txtNavaidsOnBirdsEye, Chart);
    U_MENU_bUnregisterMainMenuItem(s_txtLatLonGrid, Chart);
    return;
  }
  if (!bTarnvale)
    U_MENU_bRegisterMainSliderMenu(s_txtShadedDepth, Chart, MENU_SHADED_DEPTH, FCC("SCSD"), s_aShadedDepthLimits,
                                   T_NAV_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(s_txtNavaidsOnBirdsEye, Chart, MENU_NAVAIDS_ON_BIRDS_EYE_VIEW, FCC("SCSN"), 2,
                                   s_apHiddenVisible, T_NAV_au32ZeroOne, M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(s_txtLatLonGrid, Chart, MENU_LAT_LON_GRID, FCC("SCLG"), 2, s_apHiddenVisible,
                                   T_NAV_au32ZeroOne, M_BASIC);
}

// ---- the lake-chart card's menus ----

BOOLEAN T_NAV_bLakeListOffered(void)
{
  // A missing 'SCSL' reads as 0, the automatic source, so the cards present then decide.
  const U32 selection = T_NAV_ITEM_u32("SCSL", 0);
  if (selection == NAV_MAP_SOURCE_LAKE) return TRUE;
  return selection == NAV_MAP_SOURCE_AUTO && T_CHART_bQZLegacyCardAvailable() && !T_CHART_bQZVectorCardAvailable();
}

// A card type below 1 is an empty slot.
static bool s_slotsEmpty(void) { return T_NAV_ITEM_s32("CSL0", -1) < 1 && T_NAV_ITEM_s32("CSL1", -1) < 1; }

// An overlay index outside the chart records (or below -1) becomes -1.
static void s_checkOverlayIndex(FOURCHARID id)
{
  S32 index = -1;
  if (!H_DATABASE_bFetchS32(id, &index, nullptr, nullptr)) return;
  // With 3 records the indices 0 to 2 stay and 3 becomes -1. The sign is tested before the cast
  // because -1 as an unsigned number would exceed any record count. A missing item is left
  // missing.
  if (index < -1 || (index >= 0 && (U32)index >= U_CHART_GENERIC_u32LayerRecords()))
    H_DATABASE_bUpdateValueS32(id, -1, P_NORMAL);
}

static void s_overlayQuickItem(bool bRegister)
{
  // Removing covers both views, so an item registered before a change of ice mode goes too.
  // Registering touches only the view that belongs to the present mode.
  for (LAYER_ID v : {CHART_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_CHART_ICE_VIEW_PRIORITY}) {
    if (!bRegister) {
      U_MENU_bUnregisterHotMenuItem(Overlay_Options, v, SPLIT_RIGHT_WINDOW);
      continue;
    }
    const bool ice = g_NAV_bInIceMode.load();
    if (v == (ice ? CHART_PLUS_CHART_ICE_VIEW_PRIORITY : CHART_PLUS_CHART_VIEW_PRIORITY))
      U_MENU_bRegisterHotActionMenu(Overlay_Options, nullptr, MENU_DEPTHORA_OVERLAY_LAYER_MENU,
                                    T_NAV_vRegisterTKFloatingMenus, FALSE, M_BASIC, v, SPLIT_RIGHT_WINDOW);
  }
}

void T_NAV_vRegisterBaseOverlayReset(void)
{
  U_MENU_bRegisterMainActionMenu(T_NAV_txtBaseOverlayReset, QZ_Chart, MENU_BASE_OVERLAY_RESET_MENU,
                                 T_NAV_vResetBaseOverlaySelections, FALSE, M_BASIC);
}

static void s_lakeListItem(bool bRegister)
{
  if (bRegister)
    U_MENU_bRegisterMainActionMenu(s_txtLakeList, QZ_Chart, MENU_CHART_LOCATIONS, T_NAV_vSelectLakeListToCursorTo, FALSE,
                                   M_BASIC);
  else
    U_MENU_bUnregisterMainMenuItem(s_txtLakeList, QZ_Chart);
}

void T_NAV_vSetupTarnvaleMenus(BOOLEAN bEnable)
{
  if (!bEnable) {
    // The items are removed without asking which were registered, because the cards and layers
    // that decided it may have changed since.
    for (DB_TEXT_TABLE t : {T_CHART_txtBaseLayer, Overlay_Options, s_txtContourLines, T_NAV_txtBaseOverlayReset, s_txtLakeList})
      U_MENU_bUnregisterMainMenuItem(t, QZ_Chart);
    s_overlayQuickItem(false);
    return;
  }
  const bool offered = T_NAV_bLakeListOffered() != FALSE;
  // With fewer than two layers and no card there is nothing to lay over the base chart, so only
  // the quick item is dealt with. One layer and a card in either slot still lead to the overlay
  // menus. The lake list and contour lines below are decided separately.
  if (U_CHART_GENERIC_u32LayerRecords() < 2 && s_slotsEmpty()) {
    s_overlayQuickItem(false);
  } else {
    // The base layer and the "Overlay Options" entry in the main menu depend on the lake-chart
    // source. The items inside the submenu are registered either way.
    if (offered) {
      U_MENU_bRegisterMainActionMenu(T_CHART_txtBaseLayer, QZ_Chart, MENU_DEPTHORA_BASE_LAYER_MENU, T_PLOTVAULT_vSetupMenuBase,
                                     FALSE, M_BASIC);
      // Static because the menu is given the address of the list, which must not end with this
      // call.
      static const DB_TEXT_TABLE names[1] = {Overlay_Options};
      U_MENU_bRegisterMainSubMenu(Overlay_Options, QZ_Chart, MENU_DEPTHORA_OVERLAY_LAYER_MENU, names, names, nullptr, 1,
                                  M_BASIC);
      // 'SCB1' missing reads as -1, so the reset is offered only when a value of 0 or more is
      // stored.
      if (T_NAV_ITEM_s32("SCB1", -1) >= 0) T_NAV_vRegisterBaseOverlayReset();
    }
    U_MENU_bRegisterSubMenuActionMenu(s_txtMapOverlay, Overlay_Options, nullptr, MENU_OVERLAY_LAYER_MENU,
                                      T_PLOTVAULT_vSetupMenuOverlayMain, FALSE, M_BASIC);
    // Corrects the main pane's overlay index, which may date from a card that had more layers. The
    // right pane's 'CLRO' is checked when its floating menu is built.
    s_checkOverlayIndex(FCC("CLMO"));
    U_MENU_bRegisterSubMenuSliderMenu(s_txtOverlayTransparency, Overlay_Options, nullptr,
                                      MENU_DEPTHORA_MAIN_TRANSPARENCY, FCC("CALT"), s_aTransparencyLimits, nullptr,
                                      nullptr, nullptr, M_BASIC);
    // FALSE as second argument goes with the main pane's 'CALT'; the floating menu passes TRUE
    // with the right pane's 'CART'.
    T_CHART_bSetTransparencyRegister(TRUE, FALSE);
    s_overlayQuickItem(true);
  }
  if (!offered) return;
  // This only adds the item. When the records disappear later, T_NAV_vRegisterLakeList takes it
  // away.
  if (U_CHART_GENERIC_nLakeListGetNumberOfRecords(0) >= 1) s_lakeListItem(true);
  U_MENU_bRegisterMainMenuCheckMarkMenu(s_txtContourLines, QZ_Chart, MENU_CONTOUR_LINES, FCC("SCCL"), M_BASIC);
}

static void s_floatingSlider(DB_TEXT_TABLE label, MENU_PRIORITY priority, FOURCHARID id, const MENU_LIMITS* limits,
                             DB_TEXT_TABLE left = nullptr)
{
  U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, label, nullptr, priority, id, limits, left, nullptr, nullptr,
                                         M_BASIC);
}

void T_NAV_vFollowOverlayOption(FOURCHARID id, BOOLEAN bOn)
{
  // Each check mark controls its own sliders: 'SCRZ' the shallow water depth in 'SCOZ', and 'SCHD'
  // the two ends of the highlight in 'SCRD' and 'SCRQ'. Other ids are ignored, so a caller may
  // pass on any changed item.
  if (id == FCC("SCRZ")) {
    if (bOn)
      s_floatingSlider(s_txtShallowWaterDepth, MENU_SAFETY_DEPTH_RANGE, FCC("SCOZ"), s_aRightShallowLimits);
    else
      U_MENU_bUnregisterFloatingMenuItem(Overlay_Options, s_txtShallowWaterDepth);
    return;
  }
  if (id != FCC("SCHD")) return;
  if (bOn) {
    s_floatingSlider(s_txtHighlight1Min, MENU_HIGHLIGHT_DEPTH_M, FCC("SCRD"), s_aHighlightLimits);
    s_floatingSlider(s_txtHighlight1Max, MENU_HIGHLIGHT_DEPTH_X, FCC("SCRQ"), s_aHighlightLimits);
  } else {
    U_MENU_bUnregisterFloatingMenuItem(Overlay_Options, s_txtHighlight1Min);
    U_MENU_bUnregisterFloatingMenuItem(Overlay_Options, s_txtHighlight1Max);
  }
}

void T_NAV_vRegisterTKFloatingMenus(void)
{
  // Order counts here: open menus are cleared, the floating menu is registered before the items
  // that name it as parent, and it is activated last, when its content is complete.
  U_MENU_vClearMenus();
  U_MENU_bRegisterFloatingMenu(Overlay_Options, nullptr, nullptr, FALSE, nullptr);
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtContourLines, Overlay_Options, nullptr, MENU_CONTOUR_LINES, FCC("SCRL"),
                                        M_BASIC);
  U_MENU_bRegisterFloatingActionMenu(Overlay_Options, s_txtMapOverlay, nullptr, MENU_OVERLAY_LAYER_MENU,
                                     T_PLOTVAULT_vSetupMenuOverlaySwiftel, FALSE, M_BASIC);
  // Logged before the check below, so the trace shows the overlay index as it was stored and not
  // the corrected one.
  log_me("[%d]%s: u32BaseLayerIndex %d, s32OverlayLayerIndexR %d", __LINE__, __func__, (int)T_NAV_ITEM_s32("CLMB", 0),
         (int)T_NAV_ITEM_s32("CLRO", -1));
  s_checkOverlayIndex(FCC("CLRO"));
  s_floatingSlider(s_txtOverlayTransparency, MENU_DEPTHORA_MAIN_TRANSPARENCY, FCC("CART"), s_aTransparencyLimits);
  T_CHART_bSetTransparencyRegister(TRUE, TRUE);
  s_floatingSlider(s_txtDepthColors, MENU_DEPTH_COLORS, FCC("SCRC"), s_aDepthColorLimits, T_NAV_txtOff);
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtShallowWater, Overlay_Options, nullptr, MENU_SAFETY_DEPTH, FCC("SCRZ"),
                                        M_BASIC);
  // The menu is built anew each time, so the slider must be put back when its check mark is
  // already on. The same function serves later changes, which keeps both cases alike.
  T_NAV_vFollowOverlayOption(FCC("SCRZ"), T_NAV_ITEM_bTrue("SCRZ"));
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtHighlight1, Overlay_Options, nullptr, MENU_HIGHLIGHT_DEPTH, FCC("SCHD"),
                                        M_BASIC);
  T_NAV_vFollowOverlayOption(FCC("SCHD"), T_NAV_ITEM_bTrue("SCHD"));
  U_MENU_ActivateFloatingMenu(Overlay_Options);
}

// ---- lake lists ----

void T_NAV_vRegisterLakeList(void)
{
  if (!T_NAV_bLakeListOffered()) return;
  // Also removes the item when the list has become empty. When the lake list is not offered at
  // all, the item is left as it is.
  s_lakeListItem(U_CHART_GENERIC_nLakeListGetNumberOfRecords(0) >= 1);
}

static void s_lakeListEmpty(void)
{
  T_NAV_vSetNavUIError(s_txtLakeListEmpty);
  T_NAV_ITEM_vClick(false);
}

void T_NAV_vSelectLakeListToCursorTo(void)
{
  // The setup's result tells whether there is a list to pick from. The choice comes back later as
  // an index to T_NAV_vCursorToLakeList.
  if (T_NAV_EDIT_bSelectLakeListSetup(T_NAV_vCursorToLakeList, nullptr, Select_Lake_to_Move_Cursor_To))
    T_NAV_ITEM_vClick(true);
  else
    s_lakeListEmpty();
}

// The views whose left pane has a chart scale of its own ('SNCL').
static bool s_leftChartScale(LAYER_ID v)
{
  return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY ||
         v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY ||
         v == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY || v == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY;
}

void T_NAV_vCursorToLakeList(U32 nIndex)
{
  U_MENU_vClearMenus();
  log_me("[%d]%s: nIndex = %d\n", __LINE__, __func__, (int)nIndex);
  // A lake can be shown only once position and heading have been received. The valid flag is not
  // asked for, so a last known value is enough, unlike in s_valid.
  for (const char* k : {"ILAT", "ILON", "IHDG"}) {
    if (!H_DATABASE_bFetch(T_NAV_ITEM_id(k), nullptr, nullptr, nullptr)) {
      T_NAV_ITEM_vClick(false);
      return;
    }
  }
  POINT lake = {};
  S32 scale = 0;
  T_NAV_vCopyLakeListPoint(nIndex, &lake, &scale);
  S32 offsetX = 0, offsetY = 0;
  BOOLEAN bValid = FALSE;
  // The validity of 'SCON' decides for both axes. The offset is taken off the lake's point: x 1000
  // with an offset of 40 gives 960. If 'SCOT' cannot be read, y stays unchanged.
  if (H_DATABASE_bFetchS32(FCC("SCON"), &offsetX, &bValid, nullptr) && bValid) {
    H_DATABASE_bFetchS32(FCC("SCOT"), &offsetY, nullptr, nullptr);
    lake.x -= offsetX;
    lake.y -= offsetY;
  }
  // A scale of 0 or less means that the list has none for this lake, and the chart keeps its
  // present scale.
  if (scale > 0) {
    const LAYER_ID view = (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW);
    // Both conditions are needed: the view must have a left chart scale and its left pane must be
    // the active one. In a full window the scale goes to 'SNCS'.
    const bool left = s_leftChartScale(view) && T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW) == SPLIT_LEFT_WINDOW;
    T_NAV_ITEM_vS32(left ? "SNCL" : "SNCS", scale);
  }
  // Makes the cursor active (its keys once), publishes the cursor items and clicks.
  T_NAV_vMoveCursorToWaypoint(&lake);
}

// Adapts the picker's unsigned index to the signed parameter of T_NAV_vCursorToQWLakeList, where a
// negative value means no lake.
static void s_qwLakePicked(U32 u32Index) { T_NAV_vCursorToQWLakeList((S32)u32Index); }

static void s_qwLakePicker(void)
{
  if (T_NAV_EDIT_bSelectQWLakeListSetup(s_qwLakePicked, nullptr, Select_Lake))
    T_NAV_ITEM_vClick(true);
  else
    s_lakeListEmpty();
}

void T_NAV_vSelectQWLake(void)
{
  // Skips the picker when a lake is loaded and its name is still in the list. A loaded lake that
  // is not found there gives -1 and falls through to the picker.
  if (T_CHART_FISH_bIsLakeLoaded()) {
    char name[128];
    T_CHART_FISH_vLoadedLakeName(name);
    const S32 index = T_CHART_FISH_s32ExistingLakeIndex(name, -1);
    if (index >= 0) {
      log_me("[%d]%s: lake %s previously loaded at index %d\n", __LINE__, __func__, name, (int)index);
      T_NAV_vCursorToQWLakeList(index);
      return;
    }
  }
  s_qwLakePicker();
}

void T_NAV_vSelectQWLakeListToCursorTo(void) { s_qwLakePicker(); }

void T_NAV_vCursorToQWLakeList(S32 s32Index)
{
  log_me("[%d]%s: s32Index = %d\n", __LINE__, __func__, (int)s32Index);
  U_MENU_vClearMenus();
  // A negative index closes the menus and does nothing more.
  if (s32Index >= 0) T_CHART_FISH_vSetupQuarrowMenu((U32)s32Index);
}

void T_NAV_vLoadVuskLakelist(const U32 u32VuskCardIn[2])
{
  const bool slot0 = u32VuskCardIn[0] == 1, slot1 = u32VuskCardIn[1] == 1;
  // {1, 0} gives VUSK_MMC0, {0, 1} VUSK_MMC1 and {1, 1} VUSK_BOTH. {0, 0} would also give
  // VUSK_MMC1, so the caller must first make sure that one slot has such a card.
  T_CHART_FISH_bLoadLakeList(!slot0 ? VUSK_MMC1 : slot1 ? VUSK_BOTH : VUSK_MMC0);
}

// ---- chart information ----

BOOLEAN T_NAV_bLoadHotSpotLakeList(void)
{
  const U32 present[SLOTS] = {T_NAV_ITEM_u32("CSD0", 0), T_NAV_ITEM_u32("CSD1", 0)};
  U32 hotSpot[SLOTS] = {0, 0};
  for (U32 s = 0; s < SLOTS; s++) hotSpot[s] = present[s] == NO_SLOT_CARD && T_CHART_FISH_bIsQuarrowCard(s) ? 1u : 0u;
  // Returns before the flag is touched, so a caller that needs it lowered has to do that itself.
  if ((!hotSpot[0] && !hotSpot[1]) || U_WSTRING_bIsUnicodeLanguage()) return FALSE;
  s_bQuarrowAvailable = TRUE;
  T_NAV_vLoadVuskLakelist(hotSpot);
  return TRUE;
}

void T_NAV_vClearFishSearch(void)
{
  U_KEYBOARD_bUnregisterKeys(M_QUARROW, FISH_SEARCH_KEYS);
  U_VIEW_bUnRegisterLayer(NAV_QUARROW_LAYER);
  T_CHART_FISH_vResetQuarrowMenuStatus(FALSE);
}

void T_NAV_vCardsPresentChanged(void)
{
  if (T_NAV_bDPLMenusRegistered()) T_NAV_vAddDPLSaveLocationsMenu(T_NAV_ITEM_u32("CSD0", 0), T_NAV_ITEM_u32("CSD1", 0));
  // Without the second test, fish search would be cleared on each card change, even when no
  // hot-spot card had been there.
  if (T_NAV_bLoadHotSpotLakeList() || !s_bQuarrowAvailable) return;
  s_bQuarrowAvailable = FALSE;  // the hot-spot card went: its list, menu and layer go too
  T_NAV_vClearFishSearch();
}

// Opens "Chart Info"; FALSE (after the refused click) when there is nothing to offer or no fix.
static bool s_chartInfo(void)
{
  const U32 selection = T_NAV_ITEM_u32("IPCS", 0);
  if (!s_bQuarrowAvailable) T_NAV_bLoadHotSpotLakeList();
  // An info menu that is still open is removed first, since its list is about to be replaced.
  if (T_NAV_pSettings()->eCurrentMenu == INFO_MENU) T_MENU_vRemoveMenus();
  // The menu task reads the list after this returns: constant lists, the target vessel last.
  static const DB_TEXT_TABLE quarrow[2] = {s_txtQuarrow, s_txtNearestTarget};
  static const DB_TEXT_TABLE ports[4] = {s_txtNearestPort, s_txtNearestTide, s_txtNearestCurrent, s_txtNearestTarget};
  static const DB_TEXT_TABLE target[1] = {s_txtNearestTarget};
  // In each list the target vessel is the last entry, and n leaves it out until the AIS menus are
  // found registered. The ports list thus shows 3 or 4 entries, the hot-spot list 1 or 2, and the
  // target list, which is used only with AIS, 0 + 1.
  const bool ais = g_NAV_bAISMenusRegistered.load();
  const DB_TEXT_TABLE* entries = ports;
  U8 n = 3;
  if (s_bQuarrowAvailable && selection == 1) {
    entries = quarrow;
    n = 1;
  } else if (!s_bQuarrowAvailable && (selection == 1 || selection == 4)) {
    if (!ais) {
      T_NAV_ITEM_vClick(false);
      return false;
    }
    entries = target;
    n = 0;
  }
  if (ais) n++;
  // The fix is checked after the list was chosen: with nothing to offer there is only the click,
  // while a missing fix also gives its error text.
  if (!s_valid("ILAT")) {
    T_NAV_vSetNavUIError(s_txtNoFix);
    T_NAV_ITEM_vClick(false);
    return false;
  }
  U_MENU_ActivateInfoMenu(s_txtChartInfo, entries, n, FALSE, nullptr);
  return true;
}

void T_NAV_vSetupChartInfo(void) { s_chartInfo(); }

void T_NAV_vHandleInfo(void)
{
  if (T_NAV_ITEM_bTrue("ICAC")) {
    // The cursor's place is needed both as chart point and in degrees, so all four items must be
    // valid before anything is looked up.
    if (!s_valid("ICLT") || !s_valid("ICLN") || !s_valid("ICTD") || !s_valid("ICND")) {
      T_NAV_ITEM_vClick(false);
      return;
    }
    const U16 trailix = T_NAV_nNearByCursorTrailix();
    T_NAV_ITEM_vClick(true);
    // 0xFFFF means that nothing stored lies near the cursor, and the chart itself is asked about
    // that point. Any other value selects the stored entry's own information.
    if (trailix == 0xFFFF) {
      const POINT cursor = {(PIXEL)T_NAV_ITEM_s32("ICLN", 0), (PIXEL)T_NAV_ITEM_s32("ICLT", 0)};
      F32 lat = 0, lon = 0;
      T_NAV_ITEM_bValidFloat("ICTD", &lat);
      T_NAV_ITEM_bValidFloat("ICND", &lon);
      const POSITION pos = {lat, lon};
      T_CHART_INFO_vHandlePortInfoMenu(&cursor, &pos);
    } else
      T_NAV_GROUP_vSelectedTrailixInfo(trailix, FALSE);
    return;
  }
  // The list is opened for the other charts, or when AIS targets can be listed. Only s_chartInfo
  // knows whether it opened, so the accepting click waits for its result; the refused one was
  // given inside.
  if (!U_CHART_GENERIC_bIsChartBrenmar() || g_NAV_bAISMenusRegistered.load()) {
    if (s_chartInfo()) T_NAV_ITEM_vClick(true);
    return;
  }
  // Without a list to choose from, the chart is asked directly about the boat's place, given both
  // in metres and in degrees. If no last position is known, the key does nothing.
  POINT boat = {};
  if (!T_NAV_ITEM_bLastPosition(&boat)) return;
  POSITION pos{};
  nv_MeterToDegr(&boat, &pos);
  T_NAV_INFO_vSetup(0, TRUE);
  T_CHART_INFO_vRequest(&boat, &pos);
}
