// Chart settings menus (see the header).
#include "t_nav_chart_menus.h"

#include <initializer_list>

#include <string_view>

#include "t_nav_corvio_circle.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "u_menu.h"

// Builds the menus for chart objects, depth highlights, contours with palettes, and safe depth,
// and keeps them in step with the settings that control them. A setup call registers the fixed
// entries and then those dependent entries whose controlling item is on;
// T_NAV_CHART_MENUS_bHandleChange later adds or removes just the dependents. Most keys end in the
// digit of the preset read from 'SCCS' at registration, so registered entries stay with that
// preset until they are set up again. T_NAV_CHART_MENUS_bKeepRangeApart handles the paired minimum
// and maximum depths.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
// Leaves out static so that other files can use the same table, as the chart information menus do
// with T_NAV_txtOff.
#define SHARED27(name, s) const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
SHARED27(T_NAV_txtShallowWaterHighlight, "Shallow Water Highlight");
// The same words as the check mark, but a separate table: the slider is registered and removed by
// this one while the check mark keeps its own.
SHARED27(T_NAV_txtShallowWaterDepth, "Shallow Water Highlight");
SHARED27(T_NAV_txtHighlight1, "Highlight 1");
SHARED27(T_NAV_txtHighlight1Min, "Highlight 1 Min");
SHARED27(T_NAV_txtHighlight1Max, "Highlight 1 Max");
SHARED27(T_NAV_txtDepthColorPalette, "Depth Color Palette");
SHARED27(T_NAV_txtOff, "Off");
SHARED27(T_NAV_txtOn, "On");
T27(s_txtChartObjects, "Chart Objects");
T27(s_txtNavigation, "Navigation");
T27(s_txtWater, "Water");
T27(s_txtLand, "Land");
static const ARRAY_OF_STRING_PTRS& s_txtDepthHighlights = Depth_Highlights;
T27(s_txtShallowWaterHighlightColor, "Shallow Water Highlight Color");
T27(s_txtHighlight2, "Highlight 2");
T27(s_txtHighlight3, "Highlight 3");
T27(s_txtHighlight4, "Highlight 4");
T27(s_txtHighlight1Color, "Highlight 1 Color");
T27(s_txtHighlight2Color, "Highlight 2 Color");
T27(s_txtHighlight3Color, "Highlight 3 Color");
T27(s_txtHighlight4Color, "Highlight 4 Color");
T27(s_txtHighlight2Min, "Highlight 2 Min");
T27(s_txtHighlight3Min, "Highlight 3 Min");
T27(s_txtHighlight4Min, "Highlight 4 Min");
T27(s_txtHighlight2Max, "Highlight 2 Max");
T27(s_txtHighlight3Max, "Highlight 3 Max");
T27(s_txtHighlight4Max, "Highlight 4 Max");
static const ARRAY_OF_STRING_PTRS& s_txtDepthContours = T_NAV_TEXT_DepthContours;
static const ARRAY_OF_STRING_PTRS& s_txtContourLines = T_NAV_TEXT_ContourLines;
static const ARRAY_OF_STRING_PTRS& s_txtContourIntervals = T_NAV_TEXT_ContourIntervals;
T27(s_txtContourMaxRange, "Contour Max Range");
T27(s_txtContourColor, "Contour Color");
T27(s_txtDepthPalettes, "Depth Palettes");
T27(s_txtPaletteMaxRange, "Palette Max Range");
T27(s_txtPaletteMinRange, "Palette Min Range");
static const ARRAY_OF_STRING_PTRS& s_txtColorPalette = T_NAV_TEXT_ColorPalette;
T27(s_txtBluePaletteColors, "Blue Palette Colors");
T27(s_txtHigh, "High");
T27(s_txtMedium, "Medium");
T27(s_txtLow, "Low");
T27(s_txtSafeDepth, "Safe Depth");
T27(s_txtSoundingHighlight, "Sounding Highlight");
T27(s_txtSymbolHighlight, "Symbol Highlight");
T27(s_txtAlwaysShowHazards, "Always Show Hazards");

const DB_TEXT_TABLE T_NAV_apOffOn[2] = {T_NAV_txtOff, T_NAV_txtOn};
// Goes with T_NAV_apOffOn entry by entry, so position 0 must stay the value for off. Other two-way
// selectors, such as hidden and visible, share these values.
const U32 T_NAV_au32ZeroOne[2] = {0, 1};

// ---- limits ----

static const MENU_LIMITS s_aFilterLimits[] = {
    {U_METRES, 0, 150, 0.25f}, {U_FEET, 0, 500, 1}, {U_FATHOMS, 0, 80, 0.25f}, {U_NONE, 0, 150, 0.25f}};
const MENU_LIMITS T_NAV_aSafetyDepthLimits[] = {
    {U_METRES, 0, 20, 0.25f}, {U_FEET, 0, 60, 1}, {U_FATHOMS, 0, 10, 0.25f}, {U_NONE, 0, 10, 1}};
// Differs from T_NAV_aSafetyDepthLimits only in the U_NONE row, which here goes up to 20 in
// quarter steps.
static const MENU_LIMITS s_aSafeDepthLimits[] = {
    {U_METRES, 0, 20, 0.25f}, {U_FEET, 0, 60, 1}, {U_FATHOMS, 0, 10, 0.25f}, {U_NONE, 0, 20, 0.25f}};
static const MENU_LIMITS s_VxLimitsMin[] = {
    {U_METRES, 0, 5400, 0.25f}, {U_FEET, 0, 18000, 1}, {U_FATHOMS, 0, 2945, 0.25f}, {U_NONE, 0, 5400, 0.25f}};
// Minimum and maximum sliders share one table, so each can travel the whole range. That the lower
// end stays below the upper is looked after by T_NAV_CHART_MENUS_bKeepRangeApart, not by these
// limits.
static const MENU_LIMITS* const s_VxLimitsMax = s_VxLimitsMin;
static const MENU_LIMITS s_aDepthBlueLimits[] = {{U_NONE, 4, 20, 1}};
// The three levels of a unit divide the slider's range into four bands, one for each factor in
// s_VxincMultiplier.
static const MENU_STEP_LEVELS s_VxStepLevels[] = {
    {U_METRES, 30, 300, 3000}, {U_FEET, 100, 1000, 10000}, {U_FATHOMS, 16, 165, 1665}, {U_NONE, 30, 300, 3000}};
// Factors on the basic step of the limits: in metres 1, 2, 120 and 1200 times 0.25 come to 0.25,
// 0.5, 30 and 300 m, so deep ranges can be crossed in few steps. Change the limits' step and these
// factors together.
static const MENU_STEP_MULTIPLIER s_VxincMultiplier[] = {
    {U_METRES, 1, 2, 120, 1200}, {U_FEET, 1, 5, 100, 1000}, {U_FATHOMS, 1, 2, 60, 640}, {U_NONE, 1, 2, 120, 1200}};

// ---- choices ----

static const ICON* const s_apHighlightColors[8] = {&Chart_Depth_Highlight_1, &Chart_Depth_Highlight_2,
                                                   &Chart_Depth_Highlight_3, &Chart_Depth_Highlight_4,
                                                   &Chart_Depth_Highlight_5, &Chart_Depth_Highlight_6,
                                                   &Chart_Depth_Highlight_7, &Chart_Depth_Highlight_8};
// The colour number itself is stored, not its position. The order may change together with the
// icons, but a changed number leaves settings saved with the old one without a matching choice.
static const U32 s_au32HighlightColors[8] = {0xEC0005, 0xF8B920, 0x08F300, 0x500097,
                                             0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FFFF};
static const ICON* const s_apContourColors[3] = {&Chart_Contour_Color_1, &Chart_Contour_Color_2, &Chart_Contour_Color_3};
static const U32 s_au32ContourColors[3] = {0x000000, 0x7F7F7F, 0x00007D};
static const ICON* const s_apPalettes[5] = {&Chart_Depth_Shading_1, &Chart_Depth_Shading_2, &Chart_Depth_Shading_3,
                                            &Chart_Depth_Shading_4, &Chart_Depth_Shading_5};
static const U32 s_au32Palettes[5] = {1, 2, 3, 4, 5};
static const DB_TEXT_TABLE s_apIntervals[3] = {s_txtHigh, s_txtMedium, s_txtLow};
// The stored interval counts down in density: 0 is "High" and 2 is "Low".
static const U32 s_au32Intervals[3] = {0, 1, 2};

// Palettes 4 and 5 are those with an adjustable number of blue colours.
enum : U32 { PRESETS = 3, BLUE_PALETTE_FROM = 4 };

// A copy of 'SDH0'. The setup function reads this flag and not the item, so it must be set before
// the highlight menus are enabled.
static BOOLEAN s_bDepthHighLightOn;

void T_NAV_vSetDepthHighlightOn(BOOLEAN bOn) { s_bDepthHighLightOn = bOn; }
BOOLEAN T_NAV_bDepthHighlightOn(void) { return s_bDepthHighLightOn; }
void T_NAV_CHART_MENUS_vResetForTest(void) { s_bDepthHighLightOn = FALSE; }

// ---- reading the preset's items ----

static U32 s_preset(void)
{
  // An unreadable or too large preset counts as 0, so the keys built from it always name an
  // existing preset. The chart defaults differ here: for a number out of range they write nothing.
  U32 p = 0;
  H_DATABASE_bFetchU32(FCC("SCCS"), &p, nullptr, nullptr);
  return p < PRESETS ? p : 0;
}
static FOURCHARID s_key(const char* stem, U32 p) { return FOURCC(stem[0], stem[1], stem[2], (char)('0' + p)); }
// An item that is missing counts as off, so its dependent entries are not offered.
static bool s_on(FOURCHARID id)
{
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(id, &b, nullptr, nullptr) && b == TRUE;
}
static U32 s_u32(FOURCHARID id, U32 otherwise)
{
  U32 v = otherwise;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

// ---- chart objects ----

namespace {
// The values index s_apObjectTabs, so the two must keep the same order.
enum ObjectTab { TAB_NAVIGATION, TAB_WATER, TAB_LAND };
// Names the check item that must be on for an entry to be offered; s_objectOffered maps each
// condition to its key.
enum ObjectCondition { ALWAYS, IF_NAVAIDS, IF_SOUNDINGS, IF_ROCKS, IF_POIS };
struct ObjectItem {
  ARRAY_OF_STRING_PTRS label;
  ObjectTab tab;
  bool slider;
  char stem[4];
  MENU_PRIORITY priority;
  ObjectCondition condition;
};
}  // namespace

// One row is enough for an object to be registered, removed and switched with its controlling
// item. The controlling items themselves are rows marked ALWAYS, so a dependent entry can always
// be brought back.
static const ObjectItem s_aObjectItems[] = {
    {U_WSTRING_TEXT27("Navaids"), TAB_NAVIGATION, false, "SYA", MENU_DEPTHORA_CO_NAVAID, ALWAYS},
    {U_WSTRING_TEXT27("Navaid Labels"), TAB_NAVIGATION, false, "SYB", MENU_DEPTHORA_CO_NAVAID_LABELS, IF_NAVAIDS},
    {U_WSTRING_TEXT27("Light Sectors"), TAB_NAVIGATION, false, "SYI", MENU_DEPTHORA_CO_LIGHT_SECTORS, IF_NAVAIDS},
    {U_WSTRING_TEXT27("Light Descriptions"), TAB_NAVIGATION, false, "SYJ", MENU_DEPTHORA_CO_LIGHT_DESCRIPTIONS,
     IF_NAVAIDS},
    {U_WSTRING_TEXT27("Anchorage"), TAB_NAVIGATION, false, "SYC", MENU_DEPTHORA_CO_ANCHORAGE, ALWAYS},
    {U_WSTRING_TEXT27("Caution and Routing Data"), TAB_NAVIGATION, false, "SYD", MENU_DEPTHORA_CO_CAUTION, ALWAYS},
    {U_WSTRING_TEXT27("Nautical Objects"), TAB_NAVIGATION, false, "SYE", MENU_DEPTHORA_CO_NAUTICAL_OBJECTS, ALWAYS},
    {U_WSTRING_TEXT27("Tides and Currents"), TAB_NAVIGATION, false, "SYF", MENU_DEPTHORA_CO_TIDES_CURRENTS, ALWAYS},
    {U_WSTRING_TEXT27("Spot Soundings"), TAB_NAVIGATION, false, "SYG", MENU_DEPTHORA_CO_SPOT_SOUNDINGS, ALWAYS},
    {U_WSTRING_TEXT27("Soundings Filter"), TAB_NAVIGATION, true, "SYH", MENU_DEPTHORA_CO_SOUNDINGS_FILTER,
     IF_SOUNDINGS},
    {U_WSTRING_TEXT27("Oil/Gas Production Areas"), TAB_NAVIGATION, false, "SZA", MENU_DEPTHORA_CO_OIL_PRODUCTION_AREAS,
     ALWAYS},
    {U_WSTRING_TEXT27("Wrecks"), TAB_WATER, false, "SYL", MENU_DEPTHORA_CO_WRECKS, ALWAYS},
    {U_WSTRING_TEXT27("Rocks"), TAB_WATER, false, "SYM", MENU_DEPTHORA_CO_ROCKS, ALWAYS},
    {U_WSTRING_TEXT27("Rock Filter"), TAB_WATER, true, "SYN", MENU_DEPTHORA_CO_ROCK_FILTER, IF_ROCKS},
    {U_WSTRING_TEXT27("Obstructions"), TAB_WATER, false, "SYO", MENU_DEPTHORA_CO_OBSTRUCTIONS, ALWAYS},
    {U_WSTRING_TEXT27("Natural Water Features"), TAB_WATER, false, "SYQ", MENU_DEPTHORA_CO_NATURAL_FEATURES, ALWAYS},
    {U_WSTRING_TEXT27("Fishing Objects"), TAB_WATER, false, "SYR", MENU_DEPTHORA_CO_FISHING_OBJECTS, ALWAYS},
    {U_WSTRING_TEXT27("Nature of Seabed"), TAB_WATER, false, "SYS", MENU_DEPTHORA_CO_SEABED, ALWAYS},
    {U_WSTRING_TEXT27("Ports"), TAB_LAND, false, "SYT", MENU_DEPTHORA_CO_PORTS, ALWAYS},
    {U_WSTRING_TEXT27("Shoreline Objects"), TAB_LAND, false, "SYU", MENU_DEPTHORA_CO_SHORE_OBJECTS, ALWAYS},
    {U_WSTRING_TEXT27("Roads"), TAB_LAND, false, "SYV", MENU_DEPTHORA_CO_ROADS, ALWAYS},
    {U_WSTRING_TEXT27("POIs"), TAB_LAND, false, "SYW", MENU_DEPTHORA_CO_POI, ALWAYS},
    {U_WSTRING_TEXT27("POI Labels"), TAB_LAND, false, "SYX", MENU_DEPTHORA_CO_POI_LABELS, IF_POIS},
    {U_WSTRING_TEXT27("Natural Land Features"), TAB_LAND, false, "SYZ", MENU_DEPTHORA_CO_LAND_FEATURES, ALWAYS},
};

static const DB_TEXT_TABLE s_apObjectTabs[3] = {s_txtNavigation, s_txtWater, s_txtLand};

static bool s_objectOffered(ObjectCondition c, U32 p)
{
  // The condition is looked up in the same preset as the entry itself: 'SYB1' is offered when
  // 'SYA1' is on, whatever 'SYA0' says.
  switch (c) {
    case IF_NAVAIDS: return s_on(s_key("SYA", p));
    case IF_SOUNDINGS: return s_on(s_key("SYG", p));
    case IF_ROCKS: return s_on(s_key("SYM", p));
    case IF_POIS: return s_on(s_key("SYW", p));
    default: return true;
  }
}

static void s_objectItem(const ObjectItem& o, U32 p, bool bRegister)
{
  const DB_TEXT_TABLE tab = s_apObjectTabs[o.tab];
  // Removal goes by label and tab and needs no key, so the preset does not matter and callers may
  // pass 0.
  if (!bRegister) {
    U_MENU_bUnregisterTabMenuItem(o.label, s_txtChartObjects, tab);
  } else if (o.slider) {
    U_MENU_bRegisterTabMenuSliderMenu(o.label, s_txtChartObjects, tab, nullptr, o.priority, s_key(o.stem, p),
                                      s_aFilterLimits, T_NAV_txtOff, nullptr, nullptr, M_BASIC);
  } else {
    U_MENU_bRegisterTabMenuCheckMarkMenu(o.label, s_txtChartObjects, tab, o.priority, s_key(o.stem, p), M_BASIC);
  }
}

void T_NAV_vSetupChartObjectsMenu(BOOLEAN bEnable)
{
  if (!bEnable) {
    // All rows are removed, whether or not their condition holds now, because it may have changed
    // since they were registered. The entries go before the menu that contains them.
    for (const ObjectItem& o : s_aObjectItems) s_objectItem(o, 0, false);
    U_MENU_bUnregisterMainMenuItem(s_txtChartObjects, QZ_Chart);
    return;
  }
  const U32 p = s_preset();
  // The tab menu has to exist before entries are put on its tabs.
  U_MENU_bRegisterMainTabMenu(s_txtChartObjects, QZ_Chart, MENU_DEPTHORA_CHART_OBJECTS, s_apObjectTabs, 3, nullptr,
                              nullptr, nullptr, nullptr, M_BASIC);
  for (const ObjectItem& o : s_aObjectItems)
    if (s_objectOffered(o.condition, p)) s_objectItem(o, p, true);
}

// The dependent items of one controlling check item, registered or removed.
static void s_objectDependents(ObjectCondition c, U32 p, bool bOn)
{
  // IF_NAVAIDS reaches three entries, the labels, light sectors and light descriptions; the other
  // conditions have one entry each.
  for (const ObjectItem& o : s_aObjectItems)
    if (o.condition == c) s_objectItem(o, p, bOn);
}

// ---- depth highlights ----

namespace {
struct HighlightItems {
  DB_TEXT_TABLE check, color, min, max;
  MENU_PRIORITY checkPriority, colorPriority, minPriority, maxPriority;
};
}  // namespace

// Highlight n is found at index n - 1.
static const HighlightItems s_aHighlights[4] = {
    {T_NAV_txtHighlight1, s_txtHighlight1Color, T_NAV_txtHighlight1Min, T_NAV_txtHighlight1Max, MENU_DEPTHORA_HIGHLIGHT_1,
     MENU_DEPTHORA_HIGHLIGHT_1_C, MENU_DEPTHORA_HIGHLIGHT_1_M, MENU_DEPTHORA_HIGHLIGHT_1_X},
    {s_txtHighlight2, s_txtHighlight2Color, s_txtHighlight2Min, s_txtHighlight2Max, MENU_DEPTHORA_HIGHLIGHT_2,
     MENU_DEPTHORA_HIGHLIGHT_2_C, MENU_DEPTHORA_HIGHLIGHT_2_M, MENU_DEPTHORA_HIGHLIGHT_2_X},
    {s_txtHighlight3, s_txtHighlight3Color, s_txtHighlight3Min, s_txtHighlight3Max, MENU_DEPTHORA_HIGHLIGHT_3,
     MENU_DEPTHORA_HIGHLIGHT_3_C, MENU_DEPTHORA_HIGHLIGHT_3_M, MENU_DEPTHORA_HIGHLIGHT_3_X},
    {s_txtHighlight4, s_txtHighlight4Color, s_txtHighlight4Min, s_txtHighlight4Max, MENU_DEPTHORA_HIGHLIGHT_4,
     MENU_DEPTHORA_HIGHLIGHT_4_C, MENU_DEPTHORA_HIGHLIGHT_4_M, MENU_DEPTHORA_HIGHLIGHT_4_X}};

// The last digit is fixed at 0, so the menus edit one set of highlights for all presets: 'M' with
// n 2 gives 'SM20'.
static FOURCHARID s_highlightKey(char stem, U32 n) { return FOURCC('S', stem, (char)('0' + n), '0'); }

static void s_varStep(DB_TEXT_TABLE label, DB_TEXT_TABLE sub, MENU_PRIORITY priority, FOURCHARID id,
                      const MENU_LIMITS* pLimits)
{
  U_MENU_bRegisterSubMenuVarStepSliderMenu(label, sub, priority, id, pLimits, s_VxStepLevels, s_VxincMultiplier, nullptr,
                                           nullptr, nullptr, M_BASIC);
}

void T_NAV_vShowDepthHighlightMenus(U32 u32Highlight)
{
  // Numbers outside 1 to 4 would miss the table, so they are ignored.
  if (u32Highlight < 1 || u32Highlight > 4) return;
  const HighlightItems& h = s_aHighlights[u32Highlight - 1];
  U_MENU_bRegisterSubMenuIconSelectorMenu(h.color, Depth_Highlights, &Veltrane_Cartography_icon, h.colorPriority,
                                          s_highlightKey('J', u32Highlight), 8, s_apHighlightColors,
                                          s_au32HighlightColors, M_BASIC);
  s_varStep(h.min, Depth_Highlights, h.minPriority, s_highlightKey('M', u32Highlight), s_VxLimitsMin);
  s_varStep(h.max, Depth_Highlights, h.maxPriority, s_highlightKey('X', u32Highlight), s_VxLimitsMax);
}

static void s_hideHighlight(U32 u32Highlight)
{
  // There is no range check here: the callers pass 1 to 4, either from a loop or from a digit
  // already tested. The highlight's check mark stays, or it could not be switched on again.
  const HighlightItems& h = s_aHighlights[u32Highlight - 1];
  for (DB_TEXT_TABLE t : {h.color, h.min, h.max}) U_MENU_bUnregisterSubMenuItem(Depth_Highlights, t);
}

static void s_shallowItems(bool bOn)
{
  if (!bOn) {
    // The check mark that controls these two entries is not touched, since this also runs when the
    // user has just cleared it.
    U_MENU_bUnregisterSubMenuItem(Depth_Highlights, T_NAV_txtShallowWaterDepth);
    U_MENU_bUnregisterSubMenuItem(Depth_Highlights, s_txtShallowWaterHighlightColor);
    return;
  }
  U_MENU_bRegisterSubMenuSliderMenu(T_NAV_txtShallowWaterDepth, Depth_Highlights, nullptr,
                                    MENU_DEPTHORA_DH_SHALLOW_HIGHLIGHT2, FCC("SWH0"), T_NAV_aSafetyDepthLimits, nullptr,
                                    nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtShallowWaterHighlightColor, Depth_Highlights, &Veltrane_Cartography_icon,
                                          MENU_DEPTHORA_DH_SH_COLOR, FCC("SHC0"), 8, s_apHighlightColors,
                                          s_au32HighlightColors, M_BASIC);
}

void T_NAV_vSetupDepthHighlightMenus(BOOLEAN bEnable)
{
  if (!bEnable) {
    // The on/off selector carries the same table as the submenu that holds it, so this call
    // removes the selector, and the submenu itself goes last with the main menu call.
    U_MENU_bUnregisterSubMenuItem(Depth_Highlights, s_txtDepthHighlights);
    U_MENU_bUnregisterSubMenuItem(Depth_Highlights, T_NAV_txtShallowWaterHighlight);  // the check mark
    s_shallowItems(false);
    for (U32 n = 1; n <= 4; n++) {
      U_MENU_bUnregisterSubMenuItem(Depth_Highlights, s_aHighlights[n - 1].check);
      s_hideHighlight(n);
    }
    U_MENU_bUnregisterMainMenuItem(Depth_Highlights, QZ_Chart);
    return;
  }
  // Static, since the menu is given the address of this list.
  static const DB_TEXT_TABLE names[1] = {Depth_Highlights};
  U_MENU_bRegisterMainSubMenu(Depth_Highlights, QZ_Chart, MENU_DEPTHORA_DEPTH_HIGHLIGHT, names, names, nullptr, 1,
                              M_BASIC);
  // Registered before the flag is tested, so that highlights can be switched on from here when
  // they are off.
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtDepthHighlights, Depth_Highlights, nullptr, MENU_DEPTHORA_DEPTH_HIGHLIGHT,
                                      FCC("SDH0"), 2, T_NAV_apOffOn, T_NAV_au32ZeroOne, M_BASIC);
  // While highlights are off, the selector is the only entry.
  if (!s_bDepthHighLightOn) return;
  U_MENU_bRegisterSubMenuCheckMarkMenu(T_NAV_txtShallowWaterHighlight, Depth_Highlights,
                                       MENU_DEPTHORA_DH_SHALLOW_HIGHLIGHT, FCC("SHP0"), M_BASIC);
  if (s_on(FCC("SHP0"))) s_shallowItems(true);
  for (U32 n = 1; n <= 4; n++)
    U_MENU_bRegisterSubMenuCheckMarkMenu(s_aHighlights[n - 1].check, Depth_Highlights, s_aHighlights[n - 1].checkPriority,
                                         s_highlightKey('H', n), M_BASIC);
  // Colour, minimum and maximum are added only for highlights whose check mark is on. Later
  // changes go through s_highlightChange to the same function.
  for (U32 n = 1; n <= 4; n++)
    if (s_on(s_highlightKey('H', n))) T_NAV_vShowDepthHighlightMenus(n);
}

// ---- depth contours and palettes ----

void T_NAV_vShowContourLinesMenus(void)
{
  const U32 p = s_preset();
  // The interval choice is offered only while 'SDt' is on. Maximum range and colour do not depend
  // on it.
  if (s_on(s_key("SDt", p)))
    U_MENU_bRegisterSubMenuSelectorMenu(s_txtContourIntervals, s_txtDepthContours, nullptr,
                                        MENU_DEPTHORA_CONTOUR_INTERVAL, s_key("SDv", p), 3, s_apIntervals,
                                        s_au32Intervals, M_BASIC);
  s_varStep(s_txtContourMaxRange, s_txtDepthContours, MENU_DEPTHORA_CONTOUR_MAX, s_key("SDw", p), s_VxLimitsMax);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtContourColor, s_txtDepthContours, &Veltrane_Cartography_icon,
                                          MENU_DEPTHORA_CONTOUR_COLOR, s_key("SDy", p), 3, s_apContourColors,
                                          s_au32ContourColors, M_BASIC);
}

static void s_hideContourLines(void)
{
  // Takes the intervals away without looking at 'SDt', which may have been switched off after they
  // were registered.
  for (DB_TEXT_TABLE t : {s_txtContourIntervals, s_txtContourMaxRange, s_txtContourColor})
    U_MENU_bUnregisterSubMenuItem(s_txtDepthContours, t);
}

// Every pane of the navigation views but the right one of the chart-and-chart view.
static bool s_paletteQuickPane(const VIEW_AND_SPLIT& v)
{
  // The right pane of that view is left out because it has a depth colour slider of its own,
  // 'SCRC', in its floating "Overlay Options".
  return !(v.eView == CHART_PLUS_CHART_VIEW_PRIORITY && v.eSplit == SPLIT_RIGHT_WINDOW);
}

static void s_blueColors(U32 p, bool bOn)
{
  if (bOn)
    U_MENU_bRegisterSubMenuSliderMenu(s_txtBluePaletteColors, s_txtDepthContours, nullptr,
                                      MENU_DEPTHORA_DEPTH_SHADING_BLUE, s_key("SDZ", p), s_aDepthBlueLimits, nullptr,
                                      nullptr, nullptr, M_BASIC);
  else
    U_MENU_bUnregisterSubMenuItem(s_txtDepthContours, s_txtBluePaletteColors);
}

void T_NAV_vShowDepthPaletteMenus(void)
{
  const U32 p = s_preset();
  s_varStep(s_txtPaletteMaxRange, s_txtDepthContours, MENU_DEPTHORA_DEPTH_SHADING_MAX, s_key("SDW", p), s_VxLimitsMax);
  s_varStep(s_txtPaletteMinRange, s_txtDepthContours, MENU_DEPTHORA_DEPTH_SHADING_MIN, s_key("SDX", p), s_VxLimitsMin);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtColorPalette, s_txtDepthContours, &Veltrane_Cartography_icon,
                                          MENU_DEPTHORA_DEPTH_SHADING_COLOR, s_key("SDY", p), 5, s_apPalettes,
                                          s_au32Palettes, M_BASIC);
  // With the default of 0, a missing palette number does not bring up the blue slider.
  if (s_u32(s_key("SDY", p), 0) >= BLUE_PALETTE_FROM) s_blueColors(p, true);
  // The quick entry edits the same 'SDY' key as the submenu's palette choice, so a change in
  // either place is a change of one setting.
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews)
    if (s_paletteQuickPane(v))
      U_MENU_bRegisterHotIconSelectorMenu(T_NAV_txtDepthColorPalette, &Depthora_Palette_icon, MENU_DEPTH_COLOR_PALETTE,
                                          s_key("SDY", p), 5, s_apPalettes, s_au32Palettes, M_BASIC, v.eView,
                                          v.eSplit);
}

static void s_hidePalettes(void)
{
  for (DB_TEXT_TABLE t : {s_txtPaletteMaxRange, s_txtPaletteMinRange, s_txtColorPalette, s_txtBluePaletteColors})
    U_MENU_bUnregisterSubMenuItem(s_txtDepthContours, t);
  // Must pass over the same pane as the registration, hence the shared test. The blue slider above
  // is removed even if the palette did not call for it.
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews)
    if (s_paletteQuickPane(v)) U_MENU_bUnregisterHotMenuItem(T_NAV_txtDepthColorPalette, v.eView, v.eSplit);
}

void T_NAV_vSetupDepthContourLinesMenus(BOOLEAN bEnable)
{
  if (!bEnable) {
    // Both check marks and all their dependents are removed before the submenu, whatever their
    // present state.
    U_MENU_bUnregisterSubMenuItem(s_txtDepthContours, s_txtContourLines);
    U_MENU_bUnregisterSubMenuItem(s_txtDepthContours, s_txtDepthPalettes);
    s_hideContourLines();
    s_hidePalettes();
    U_MENU_bUnregisterMainMenuItem(s_txtDepthContours, QZ_Chart);
    return;
  }
  const U32 p = s_preset();
  static const DB_TEXT_TABLE names[1] = {s_txtDepthContours};
  U_MENU_bRegisterMainSubMenu(s_txtDepthContours, QZ_Chart, MENU_DEPTHORA_CONTOUR_LINE, names, names, nullptr, 1,
                              M_BASIC);
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtContourLines, s_txtDepthContours, MENU_DEPTHORA_CONTOUR_LINE,
                                       s_key("SCL", p), M_BASIC);
  // The dependents are registered only after the submenu and their check mark. The function reads
  // the preset again itself, so it can also be called alone when the check mark changes.
  if (s_on(s_key("SCL", p))) T_NAV_vShowContourLinesMenus();
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtDepthPalettes, s_txtDepthContours, MENU_DEPTHORA_DEPTH_SHADING,
                                       s_key("SDS", p), M_BASIC);
  if (s_on(s_key("SDS", p))) T_NAV_vShowDepthPaletteMenus();
}

// ---- safe depth ----

void T_NAV_vSetupSafeDepthMenus(BOOLEAN bEnable)
{
  // The one table of selectors serves both registering and removing, so the two cannot drift
  // apart. These keys have no preset digit: safe depth holds for all presets.
  struct Selector {
    DB_TEXT_TABLE label;
    MENU_PRIORITY priority;
    FOURCHARID id;
  };
  static const Selector selectors[3] = {{s_txtSoundingHighlight, MENU_SOUNDINGS_RED, FCC("SHSR")},
                                        {s_txtSymbolHighlight, MENU_OUTLINE_RED, FCC("SOSR")},
                                        {s_txtAlwaysShowHazards, MENU_SHOW_HAZARDS, FCC("SSDJ")}};
  if (!bEnable) {
    // The slider has the same table as its submenu; this removes the slider, and the main menu
    // call below removes the submenu.
    U_MENU_bUnregisterSubMenuItem(s_txtSafeDepth, s_txtSafeDepth);
    for (const Selector& s : selectors) U_MENU_bUnregisterSubMenuItem(s_txtSafeDepth, s.label);
    U_MENU_bUnregisterMainMenuItem(s_txtSafeDepth, QZ_Chart);
    return;
  }
  static const DB_TEXT_TABLE names[1] = {s_txtSafeDepth};
  U_MENU_bRegisterMainSubMenu(s_txtSafeDepth, QZ_Chart, MENU_SAFE_DEPTH, names, names, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtSafeDepth, s_txtSafeDepth, nullptr, MENU_SAFE_DEPTH, FCC("SRDS"),
                                    s_aSafeDepthLimits, nullptr, nullptr, nullptr, M_BASIC);
  for (const Selector& s : selectors)
    U_MENU_bRegisterSubMenuSelectorMenu(s.label, s_txtSafeDepth, nullptr, s.priority, s.id, 2, T_NAV_apOffOn,
                                        T_NAV_au32ZeroOne, M_BASIC);
}

// ---- following the controlling items ----

// The key's stem; FALSE unless its digit is that of the main pane's preset (the highlight
// and shallow-water switches the menus offer are those of digit 0).
static bool s_currentPresetKey(FOURCHARID id, char* stem)
{
  // The stem is filled in even when the result is FALSE. The caller's array needs room for three
  // letters and the closing zero.
  for (int i = 0; i < 3; i++) stem[i] = (char)FCC_cChar(id, i);
  stem[3] = 0;
  const char n = (char)FCC_cChar(id, 3);
  // The highlight switches 'SH1' to 'SH4' and the shallow water switch 'SHP' are tied to digit 0
  // instead of the preset. With preset 1, 'SYA1' and 'SH20' are accepted, while 'SYA2' and 'SH21'
  // are refused.
  const bool fixed = stem[0] == 'S' && stem[1] == 'H' && ((stem[2] >= '1' && stem[2] <= '4') || stem[2] == 'P');
  if (fixed) return n == '0';
  return n >= '0' && n <= '2' && (U32)(n - '0') == s_preset();
}

static bool s_highlightChange(const char* stem, bool bOn)
{
  if (stem[0] != 'S' || stem[1] != 'H' || stem[2] < '1' || stem[2] > '4') return false;
  // The key is recognised but has no entries to change while highlights are off. TRUE tells the
  // caller that it was dealt with.
  if (!s_bDepthHighLightOn) return true;
  const U32 n = (U32)(stem[2] - '0');
  if (bOn)
    T_NAV_vShowDepthHighlightMenus(n);
  else
    s_hideHighlight(n);
  // Returned for a recognised highlight key in both directions, on and off.
  return true;
}

// The depth-range pairs of the chart presets, lower key first: contour ('SDx'n, 'SDw'n), palette
// ('SDX'n, 'SDW'n) and highlight m ('SM'mn, 'SX'mn).
BOOLEAN T_NAV_CHART_MENUS_bKeepRangeApart(FOURCHARID id, F32 fValue)
{
  // Letter case matters in the third character: 'SDx' and 'SDw' are the contour pair, 'SDX' and
  // 'SDW' the palette pair. Any preset digit from 0 to 2 is accepted, not just the current one.
  const char c1 = (char)FCC_cChar(id, 1), c2 = (char)FCC_cChar(id, 2), n = (char)FCC_cChar(id, 3);
  if (FCC_cChar(id, 0) != 'S' || n < '0' || n > '2') return FALSE;
  FOURCHARID partner = 0;
  bool lower = false;
  if (c1 == 'D' && (c2 == 'x' || c2 == 'w' || c2 == 'X' || c2 == 'W')) {
    const bool contour = c2 == 'x' || c2 == 'w';
    lower = c2 == 'x' || c2 == 'X';
    // The partner keeps the preset digit: 'SDx1' gives 'SDw1', and 'SDW0' gives 'SDX0'.
    partner = FOURCC('S', 'D', contour ? (lower ? 'w' : 'x') : (lower ? 'W' : 'X'), n);
  } else if ((c1 == 'M' || c1 == 'X') && c2 >= '1' && c2 <= '4') {
    lower = c1 == 'M';
    // Highlight number and preset both carry over: 'SM21' gives 'SX21'.
    partner = FOURCC('S', lower ? 'X' : 'M', c2, n);
  } else {
    return FALSE;
  }
  // The value just changed is kept and its partner is the one adjusted: a new minimum acts on the
  // maximum, a new maximum on the minimum. Limits and step tables are passed along so that the
  // partner keeps to values its slider can show.
  if (lower)
    T_NAV_vAdjustMaxRange(partner, fValue, s_VxLimitsMax, s_VxStepLevels, s_VxincMultiplier);
  else
    T_NAV_vAdjustMinRange(partner, fValue, s_VxLimitsMin, s_VxStepLevels, s_VxincMultiplier);
  // Says that the id belongs to a range pair, not that the partner had to move.
  return TRUE;
}

BOOLEAN T_NAV_CHART_MENUS_bHandleChange(FOURCHARID id, U32 u32Value)
{
  if (id == FCC("SDH0")) {
    // Set before the menus are rebuilt, since the setup decides by this flag which entries to add.
    s_bDepthHighLightOn = u32Value ? TRUE : FALSE;
    T_NAV_vSetupDepthHighlightMenus(FALSE);
    // The old entries always go, but they come back only for the vector map source; with another
    // source the flag is just remembered.
    if (T_NAV_u32GetMapSource() == NAV_MAP_SOURCE_VECTOR) T_NAV_vSetupDepthHighlightMenus(TRUE);
    return TRUE;
  }
  char stem[4];
  // A change in a preset that is not shown has no menu entries to follow it and is reported as not
  // handled.
  if (!s_currentPresetKey(id, stem)) return FALSE;
  const std::string_view k(stem, 3);
  const U32 p = s_preset();
  const bool on = u32Value != 0;
  // The value passed in decides for the changed item itself, while other items are read from the
  // database. For 'SDY' both count: going from palette 3 to 4 adds the blue slider only if 'SDS'
  // is on, and going back to 3 removes it.
  if (k == "SYA") s_objectDependents(IF_NAVAIDS, p, on);
  else if (k == "SYG") s_objectDependents(IF_SOUNDINGS, p, on);
  else if (k == "SYM") s_objectDependents(IF_ROCKS, p, on);
  else if (k == "SYW") s_objectDependents(IF_POIS, p, on);
  else if (k == "SCL" && on) T_NAV_vShowContourLinesMenus();
  else if (k == "SCL") s_hideContourLines();
  else if (k == "SDt") {
    // The group is removed and built again so that the interval choice appears or disappears with
    // 'SDt'. If contour lines are off, it stays removed.
    s_hideContourLines();
    if (s_on(s_key("SCL", p))) T_NAV_vShowContourLinesMenus();
    return FALSE;  // the live map follows it too
  } else if (k == "SDS" && on) T_NAV_vShowDepthPaletteMenus();
  else if (k == "SDS") s_hidePalettes();
  else if (k == "SDY") s_blueColors(p, u32Value >= BLUE_PALETTE_FROM && s_on(s_key("SDS", p)));
  else if (k == "SHP") {
    // While highlights are off the shallow water entries are not in the menu, so the change is
    // taken as handled without adding them.
    if (s_bDepthHighLightOn) s_shallowItems(on);
  } else
    return s_highlightChange(stem, on) ? TRUE : FALSE;
  return TRUE;
}
