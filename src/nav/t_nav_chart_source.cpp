// Chart-source-dependent chart menus (see the header).
#include "t_nav_chart_source.h"

#include <initializer_list>

#include "t_chart.h"
#include "t_chart_nbr.h"
#include "t_nav_chart_defaults.h"
#include "t_nav_chart_info.h"
#include "t_nav_chart_menus.h"
#include "t_nav_gps_detect.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_items.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_views.h"
#include "u_chart_generic.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Keeps the source-dependent items of the "Chart" and "QZ Chart" tabs in step with the chart
// source, the chart preset and a few controlling keys. T_NAV_vUpdateChartMenu works by source mode
// and ends in T_NAV_vSetupQZChartMenus, which works by map source; both take the old items down
// before they register new ones. The settings themselves live in the database, while two statics
// remember the last source mode and whether the non-vector items are up.
// T_NAV_CHART_SOURCE_bHandleChange turns a changed key into the smallest rebuild that covers it.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtTextSize, "Text Size");
T27(s_txtSymbolSize, "Symbol Size");
T27(s_txtLarge, "Large");
T27(s_txtSmall, "Small");
T27(s_txtChartDeclutter, "Chart Declutter");
static const ARRAY_OF_STRING_PTRS& s_txtSpotSoundings = T_NAV_TEXT_SpotSoundings;
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
static const ARRAY_OF_STRING_PTRS& s_txtDepthColors = T_NAV_TEXT_DepthColors;
T27(s_txtChartPreset, "Chart Preset");
T27(s_txtRightPanePreset, "Right Pane Chart Preset");
T27(s_txtFishing, "Fishing");
T27(s_txtNavigation, "Navigation");
T27(s_txtUser, "User");
T27(s_txtDynamicTides, "Dynamic Tides/Currents");
T27(s_txtSymbol, "Symbol");
T27(s_txtInternational, "International");
T27(s_txtUSA, "USA");
T27(s_txtRestoreFishing, "Restore Fishing Preset");
T27(s_txtRestoreNavigation, "Restore Navigation Preset");
T27(s_txtRestoreUser, "Restore User Preset");
T27(s_txtChartDetailLevel, "Chart Detail Level");
T27(s_txtBasic, "Basic");
T27(s_txtUnderwater, "Underwater");
T27(s_txtAll, "All");
T27(s_txtCustom, "Custom");

// These tables and s_apRestore share one order: entry 1 is "Navigation", stores 1 and has "Restore
// Navigation Preset" at index 1. Reorder them together.
static const DB_TEXT_TABLE s_apPresets[3] = {s_txtFishing, s_txtNavigation, s_txtUser};
static const U32 s_au32Presets[3] = {0, 1, 2};
static const DB_TEXT_TABLE s_apRestore[3] = {s_txtRestoreFishing, s_txtRestoreNavigation, s_txtRestoreUser};
static const MENU_LIMITS s_aDepthColorLimits[] = {{U_NONE, -1, 10, 1}};
// The rows are separate limits, not conversions of one depth: 5400 m is about 17717 ft and 2945
// fathoms are 17670 ft, both short of the 18000 ft row.
static const MENU_LIMITS s_aHighlight1Limits[] = {
    {U_FEET, 0, 18000, 1}, {U_METRES, 0, 5400, 0.25f}, {U_FATHOMS, 0, 2945, 0.25f}, {U_NONE, 0, 5400, 0.25f}};

// CSM_UNKNOWN stands for "no update has run yet", which lets the first T_NAV_vUpdateChartMenu skip
// the removal.
static U_CHART_GENERIC_CHART_SOURCE_MODE s_eCurrentMapSource = CSM_UNKNOWN;
// Lets the reaction to 'SHP0' and 'SH10' refresh the non-vector items only while they are up, so
// that it does not add them to the vector chart's menu.
static BOOLEAN s_bNonVectorOn;

// Forgets the state but unregisters nothing; the next T_NAV_vUpdateChartMenu then behaves like a
// first run.
void T_NAV_CHART_SOURCE_vResetForTest(void)
{
  s_eCurrentMapSource = CSM_UNKNOWN;
  s_bNonVectorOn = FALSE;
}

static U32 s_u32(const char* k, U32 otherwise) { return T_NAV_ITEM_u32(k, otherwise); }
// Puts the preset's digit behind a three-letter stem: "SDU" with preset 2 gives 'SDU2'. Only 0 to
// 9 yield a digit, so callers check the range first.
static FOURCHARID s_key(const char* stem, U32 p) { return FOURCC(stem[0], stem[1], stem[2], (char)('0' + p)); }
static bool s_vectorSelected(void) { return T_NAV_u32GetMapSource() == NAV_MAP_SOURCE_VECTOR; }

// ---- the "Chart" tab by source mode ----

// The panes of the declutter quick item: every navigation pane but the bird's-eye ones.
static bool s_declutterPane(const VIEW_AND_SPLIT& v)
{
  if (v.eView == BIRDS_EYE_VIEW_PRIORITY) return false;
  // Only the left window of the combined view is turned down; another window of that view keeps
  // the quick item.
  return !(v.eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY && v.eSplit == SPLIT_LEFT_WINDOW);
}

static void s_declutter(bool bRegister)
{
  // Adding and removing walk the same table through the same filter, so each pane that was given
  // the item also loses it.
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews) {
    if (!s_declutterPane(v)) continue;
    if (bRegister)
      U_MENU_bRegisterHotActionMenu(s_txtChartDeclutter, &ChartDeClutter_icon, MENU_CHART_DECLUTTER,
                                    T_CHART_vChartDeclutter, FALSE, M_ADVANCED, v.eView, v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(s_txtChartDeclutter, v.eView, v.eSplit);
  }
}

void T_NAV_vUpdateChartMenu(void)
{
  const U_CHART_GENERIC_CHART_SOURCE_MODE eNew = U_CHART_GENERIC_eGetChartSourceMode();
  // The old items are removed without asking which mode had registered them, so items added for a
  // new mode need their removal here as well. An unchanged mode takes the same path: its items go
  // and come back.
  if (s_eCurrentMapSource != CSM_UNKNOWN) {
    U_MENU_bUnregisterMainMenuItem(s_txtTextSize, Chart);
    U_MENU_bUnregisterMainMenuItem(s_txtSymbolSize, Chart);
    T_NAV_vSetupVavudizizChartMenu(FALSE);
    T_NAV_vSetupTarnvaleVavudiziZhareMenu(FALSE, FALSE);
    s_declutter(false);
  }
  // List order and stored value run in opposite directions: "Large" comes first and stores 1,
  // "Small" comes second and stores 0.
  static const DB_TEXT_TABLE sizes[2] = {s_txtLarge, s_txtSmall};
  static const U32 sizeValues[2] = {1, 0};
  switch (eNew) {
    case CSM_NORMAL:
      T_NAV_vSetupTarnvaleVavudiziZhareMenu(TRUE, FALSE);
      T_NAV_vSetupVavudizizChartMenu(TRUE);
      s_declutter(true);
      break;
    case CSM_TARNVALE: T_NAV_vSetupTarnvaleVavudiziZhareMenu(TRUE, TRUE); break;
    case CSM_BRENMARBASEMAP:
      U_MENU_bRegisterMainSelectorMenu(s_txtTextSize, Chart, MENU_CHART_TEXT_SIZE, FCC("SCTS"), 2, sizes, sizeValues,
                                       M_ADVANCED);
      U_MENU_bRegisterMainSelectorMenu(s_txtSymbolSize, Chart, MENU_CHART_SYMBOL_SIZE, FCC("SCYS"), 2, sizes, sizeValues,
                                       M_BASIC);
      break;
    // Any other mode registers nothing here, and what was removed above stays away.
    default: break;
  }
  s_eCurrentMapSource = eNew;
  T_NAV_vRegisterChartDetailMenuItem();
  T_NAV_vRefreshBirdEyesViews();
  T_NAV_vSetupQZChartMenus();
}

// ---- the "QZ Chart" tab by map source ----

void T_NAV_vSetupQZChartMenus(void)
{
  const U32 source = T_NAV_u32GetMapSource();
  // Everything is cleared before the switch, whatever the previous source was, so the function can
  // be called again at any time to refresh the tab.
  U_MENU_bUnregisterMainMenuItem(s_txtSpotSoundings, QZ_Chart);
  U_MENU_bUnregisterMainMenuItem(s_txtDepthColors, QZ_Chart);
  T_NAV_vSetupQZChartNonVectorMenus(FALSE);
  T_NAV_vSetupTarnvaleMenus(FALSE);
  T_NAV_vRegisterLakeList();
  // This also reaches T_NAV_vRegisterDepthoraSwitch by way of the style-dependent menus, so the
  // live-map switch is looked at again for non-vector sources too.
  T_NAV_vSetupQZVectorChartMenus(FALSE);
  static const DB_TEXT_TABLE hiddenVisible[2] = {s_txtHidden, s_txtVisible};
  switch (source) {
    case NAV_MAP_SOURCE_BUILT_IN:
    case NAV_MAP_SOURCE_VENDOR: T_NAV_vSetupQZChartNonVectorMenus(TRUE); break;
    case NAV_MAP_SOURCE_VECTOR:
      // Set before the menus are built, because this switch decides whether the items below the
      // "Depth Highlights" selector are offered.
      T_NAV_vSetDepthHighlightOn(T_NAV_ITEM_bTrue("SDH0"));
      T_NAV_vSetupQZVectorChartMenus(TRUE);
      break;
    case NAV_MAP_SOURCE_LAKE:
      // The lake source turns the switch on whatever 'SDH0' holds.
      T_NAV_vSetDepthHighlightOn(TRUE);
      U_MENU_bRegisterMainSliderMenu(s_txtDepthColors, QZ_Chart, MENU_DEPTH_COLORS, FCC("SCOC"), s_aDepthColorLimits,
                                     T_NAV_txtOff, nullptr, nullptr, M_BASIC);
      T_NAV_vSetupQZChartNonVectorMenus(TRUE);
      T_NAV_vSetupTarnvaleMenus(TRUE);
      T_NAV_vRegisterLakeList();
      break;
    // Takes the automatic and basemap sources and any value without a case of its own.
    default:
      T_NAV_vSetDepthHighlightOn(T_NAV_ITEM_bTrue("SDH0"));
      U_MENU_bRegisterMainSelectorMenu(s_txtSpotSoundings, QZ_Chart, MENU_DEPTHORA_SPOT_SOUNDINGS, FCC("SCSS"), 2,
                                       hiddenVisible, T_NAV_au32ZeroOne, M_BASIC);
      T_NAV_vSetupQZChartNonVectorMenus(TRUE);
      break;
  }
}

static void s_presetQuickItems(bool bRegister)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews) {
    // The right window of the chart pair has a preset of its own: its item edits 'SCCR' under its
    // own title, while the other panes edit 'SCCS'.
    const bool right = v.eView == CHART_PLUS_CHART_VIEW_PRIORITY && v.eSplit == SPLIT_RIGHT_WINDOW;
    if (bRegister) {
      U_MENU_bRegisterHotSelectorMenu(right ? s_txtRightPanePreset : s_txtChartPreset, nullptr,
                                      MENU_DEPTHORA_CHART_STYLE_SWIFTEL, right ? FCC("SCCR") : FCC("SCCS"), 3,
                                      s_apPresets, s_au32Presets, M_BASIC, v.eView, v.eSplit);
    } else if (right) {
      U_MENU_bUnregisterHotMenuItem(s_txtRightPanePreset, v.eView, v.eSplit);
    } else {
      U_MENU_bUnregisterHotMenuItem(s_txtChartPreset, v.eView, v.eSplit);
      // The palette quick item is not registered in this function, yet it has to leave these panes
      // together with the preset item.
      U_MENU_bUnregisterHotMenuItem(T_NAV_txtDepthColorPalette, v.eView, v.eSplit);
    }
  }
}

void T_NAV_vSetupQZVectorChartMenus(BOOLEAN bEnable)
{
  T_NAV_vSetupDepthHighlightMenus(bEnable);
  const U32 style = s_u32("SCCS", 0);
  if (bEnable) {
    static const DB_TEXT_TABLE symbols[2] = {s_txtInternational, s_txtUSA};
    U_MENU_bRegisterMainSelectorMenu(s_txtChartPreset, QZ_Chart, MENU_DEPTHORA_CHART_STYLE, FCC("SCCS"), 3, s_apPresets,
                                     s_au32Presets, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtDynamicTides, Chart, MENU_CHART_DYNAMIC_TIDES, FCC("SCDT"), 2, T_NAV_apOffOn,
                                     T_NAV_au32ZeroOne, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtSymbol, Chart, MENU_CHART_SYMBOL, FCC("SCSY"), 2, symbols, T_NAV_au32ZeroOne,
                                     M_BASIC);
  } else {
    U_MENU_bUnregisterMainMenuItem(s_txtChartPreset, QZ_Chart);
    U_MENU_bUnregisterMainMenuItem(s_txtDynamicTides, Chart);
  }
  s_presetQuickItems(bEnable != FALSE);
  T_NAV_vSetupChartStyleDependentMenus(style, bEnable);
}

void T_NAV_vSetupQZChartNonVectorMenus(BOOLEAN bEnable)
{
  // Stored before the early return, so that switching off is remembered too.
  s_bNonVectorOn = bEnable;
  if (!bEnable) {
    // The sliders are removed without a look at their check marks, as the keys may have changed
    // since they were registered.
    for (DB_TEXT_TABLE t : {T_NAV_txtShallowWaterDepth, T_NAV_txtHighlight1Min, T_NAV_txtHighlight1Max,
                            T_NAV_txtShallowWaterHighlight, T_NAV_txtHighlight1})
      U_MENU_bUnregisterMainMenuItem(t, QZ_Chart);
    return;
  }
  U_MENU_bRegisterMainMenuCheckMarkMenu(T_NAV_txtShallowWaterHighlight, QZ_Chart, MENU_DEPTHORA_DH_SHALLOW_HIGHLIGHT,
                                        FCC("SHP0"), M_BASIC);
  // Calling with TRUE again serves as a refresh: the slider comes or goes with its check mark.
  // With 'SH10' off, for example, "highlight 1" stays as a check mark and loses its minimum and
  // maximum.
  if (T_NAV_ITEM_bTrue("SHP0"))
    U_MENU_bRegisterMainSliderMenu(T_NAV_txtShallowWaterDepth, QZ_Chart, MENU_DEPTHORA_DH_SHALLOW_HIGHLIGHT2,
                                   FCC("SWH0"), T_NAV_aSafetyDepthLimits, nullptr, nullptr, nullptr, M_BASIC);
  else
    U_MENU_bUnregisterMainMenuItem(T_NAV_txtShallowWaterDepth, QZ_Chart);
  U_MENU_bRegisterMainMenuCheckMarkMenu(T_NAV_txtHighlight1, QZ_Chart, MENU_DEPTHORA_HIGHLIGHT_1, FCC("SH10"), M_BASIC);
  if (T_NAV_ITEM_bTrue("SH10")) {
    U_MENU_bRegisterMainSliderMenu(T_NAV_txtHighlight1Min, QZ_Chart, MENU_DEPTHORA_HIGHLIGHT_1_M, FCC("SM10"),
                                   s_aHighlight1Limits, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(T_NAV_txtHighlight1Max, QZ_Chart, MENU_DEPTHORA_HIGHLIGHT_1_X, FCC("SX10"),
                                   s_aHighlight1Limits, nullptr, nullptr, nullptr, M_BASIC);
  } else {
    U_MENU_bUnregisterMainMenuItem(T_NAV_txtHighlight1Min, QZ_Chart);
    U_MENU_bUnregisterMainMenuItem(T_NAV_txtHighlight1Max, QZ_Chart);
  }
}

// The preset's four highlights written back unchanged, so that their subscribers hear them.
static void s_republishHighlights(U32 p)
{
  // The third letter is the highlight and the fourth the preset: for preset 2 the first round
  // handles 'SH12', 'SJ12', 'SM12' and 'SX12'.
  for (char n = '1'; n <= '4'; n++) {
    const char digit = (char)('0' + p);
    BOOLEAN on = FALSE;
    U32 color = 0;
    F32 min = 0, max = 0;
    // Each write depends on its own fetch, so a key that cannot be read is left alone and the zero
    // start values are not stored in its place.
    if (H_DATABASE_bFetchBoolean(FOURCC('S', 'H', n, digit), &on, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingBoolean(FOURCC('S', 'H', n, digit), on, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    if (H_DATABASE_bFetchU32(FOURCC('S', 'J', n, digit), &color, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingU32(FOURCC('S', 'J', n, digit), color, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    if (H_DATABASE_bFetchFloat(FOURCC('S', 'M', n, digit), &min, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingFloat(FOURCC('S', 'M', n, digit), min, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
    if (H_DATABASE_bFetchFloat(FOURCC('S', 'X', n, digit), &max, nullptr, nullptr))
      H_DATABASE_bUpdateEverythingFloat(FOURCC('S', 'X', n, digit), max, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
  }
}

void T_NAV_vSetupChartStyleDependentMenus(U32 u32ChartStyle, BOOLEAN bEnable)
{
  // The range check protects the index into s_apRestore, so NAV_CHART_PRESETS must not exceed its
  // three entries. A style beyond it gets no restore item, but the menus below are still set up.
  if (bEnable && u32ChartStyle < NAV_CHART_PRESETS) {
    U_MENU_bRegisterMainActionMenu(s_apRestore[u32ChartStyle], QZ_Chart, MENU_RESTORE_PRESET, T_NAV_vRestorePreset, TRUE,
                                   M_BASIC);
  } else if (!bEnable) {
    // All three are removed because the style passed in may already be the new one: on a change
    // from 0 to 1 this runs with 1, while the item to remove is "Restore Fishing Preset".
    for (DB_TEXT_TABLE t : s_apRestore) U_MENU_bUnregisterMainMenuItem(t, QZ_Chart);
  }
  T_NAV_vSetupChartObjectsMenu(bEnable);
  T_NAV_vSetupSafeDepthMenus(bEnable);
  T_NAV_vSetupDepthContourLinesMenus(bEnable);
  T_NAV_vSetupDepthDataSourceMenus(bEnable);
  if (bEnable && u32ChartStyle < NAV_CHART_PRESETS) s_republishHighlights(u32ChartStyle);
  // The live-map switch follows the preset's key on the vector chart.
  T_NAV_vRegisterDepthoraSwitch();
}

void T_NAV_vRestorePreset(void)
{
  // The defaults are written before the rebuild, because the rebuild reads keys to decide which
  // dependent items to show.
  T_NAV_vSetChartObjectDefaults(TRUE, TRUE);
  T_NAV_vSetDepthContourLinesDefaults(TRUE, TRUE);
  T_NAV_vSetDepthDataSourceDefaults(TRUE, TRUE);
  T_NAV_vSetupQZChartMenus();
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vResetBaseOverlaySelections(void)
{
  // A negative 'SCB1' does not bring the reset item back, since T_NAV_CHART_SOURCE_bHandleChange
  // offers it only from 0 upwards.
  for (const char* k : {"SCB1", "SCB2", "SCO1", "SCO2", "SO1R", "SO2R"})
    H_DATABASE_bUpdateValueS32(T_NAV_ITEM_id(k), -1, P_NORMAL);
  for (const char* k : {"SCB3", "SCO3", "SO3R"}) H_DATABASE_bUpdateValueVoidPointer(T_NAV_ITEM_id(k), nullptr, P_NORMAL);
  // Reloaded only after all the selections are cleared, so that the charts are not loaded with
  // part of the old choice.
  T_CHART_vReloadCharts();
  U_MENU_bUnregisterMainMenuItem(T_NAV_txtBaseOverlayReset, QZ_Chart);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vRegisterChartDetailMenuItem(void)
{
  // Removed first because the item may have to disappear altogether, or return with a different
  // number of levels.
  U_MENU_bUnregisterMainMenuItem(s_txtChartDetailLevel, Chart);
  U32 selection = 0;
  BOOLEAN bValid = FALSE;
  // A valid 'IPCS' other than 0 leaves the tab without the detail level and the custom layer menu;
  // an unreadable, invalid or zero one goes on to the selector.
  if (H_DATABASE_bFetchU32(FCC("IPCS"), &selection, &bValid, nullptr) && bValid && selection != 0) {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
    return;
  }
  static const DB_TEXT_TABLE levels[5] = {s_txtBasic, s_txtNavigation, s_txtUnderwater, s_txtAll, s_txtCustom};
  static const U32 values[5] = {0, 1, 2, 3, 4};
  const bool custom = T_CHART_LAYER_bIsCustomNeeded() != FALSE;
  // The tables always hold five levels; the count alone hides "Custom", which therefore has to
  // stay last.
  U_MENU_bRegisterMainSelectorMenu(s_txtChartDetailLevel, Chart, MENU_CHART_DETAIL_LEVEL, FCC("SCDL"), custom ? 5 : 4,
                                   levels, values, M_BASIC);
  U32 level = 0;
  bValid = FALSE;
  // A stored level of 4 is not enough: the layer menu also needs "Custom" to be on offer at the
  // moment.
  const bool wanted = custom && H_DATABASE_bFetchU32(FCC("SCDL"), &level, &bValid, nullptr) && bValid && level == 4;
  T_CHART_LAYER_vSetupCustomChartLayerMenu(wanted ? TRUE : FALSE);
}

BOOLEAN T_NAV_CHART_SOURCE_bHandleChange(FOURCHARID id, U32 u32Value)
{
  switch (id) {
    case FCC("SCB1"):
      // The value arrives unsigned, so a stored -1 comes in as 0xFFFFFFFF and only the cast makes
      // it negative again.
      if ((S32)u32Value >= 0) T_NAV_vRegisterBaseOverlayReset();
      return TRUE;
    case FCC("SCCS"):
      if (s_vectorSelected()) {
        // The registered items edit the keys of the preset they were made for, so they are taken
        // down and made anew for the new one.
        T_NAV_vSetupChartStyleDependentMenus(u32Value, FALSE);
        T_NAV_vSetupChartStyleDependentMenus(u32Value, TRUE);
      }
      // Done for every map source: the new preset's 'SDU' key is copied to 'SARO', which keeps its
      // value if the fetch fails. The check also keeps s_key to a single digit.
      if (u32Value < NAV_CHART_PRESETS) {
        BOOLEAN show = FALSE;
        if (H_DATABASE_bFetchBoolean(s_key("SDU", u32Value), &show, nullptr, nullptr))
          H_DATABASE_bUpdateValueBoolean(FCC("SARO"), show, P_NORMAL);
      }
      return TRUE;
    case FCC("SHP0"):
    case FCC("SH10"):
      if (s_bNonVectorOn) T_NAV_vSetupQZChartNonVectorMenus(TRUE);
      return FALSE;  // the depth highlight menus follow them too
    case FCC("SCHD"):
    case FCC("SCRZ"): T_NAV_vFollowOverlayOption(id, u32Value != 0); return TRUE;
    default: return FALSE;
  }
}
