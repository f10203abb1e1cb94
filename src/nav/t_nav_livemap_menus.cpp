// Live-mapping menus (see the header).
#include "t_nav_livemap_menus.h"

#include <string.h>

#include <initializer_list>

#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_menu.h"
#include "t_nav.h"
#include "t_nav_gps_detect.h"
#include "t_nav_livemap.h"
#include "t_nav_livemap_nbr.h"
#include "t_nav_settings.h"
#include "t_nav_views_nbr.h"
#include "u_convert.h"
#include "u_mapgenerator.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "u_socialdatamng.h"

// Builds the live-mapping menus by registering and unregistering items, and picks which items
// belong from settings in the database. Items with a value are registered with a four-character
// key, and the functions here read some of those keys back, such as the bottom type in SABT. The
// hardness and vegetation items share one code path fed by s_sets. Two static words remember which
// type's items were last registered for the main menu and for the right pane, so that the matching
// set can be taken out later. The raw-or-map switch and the save location also write their own
// keys.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
// Titles do double duty: an item is unregistered by the title it was registered with, so both
// calls must name the same text. The references reuse texts defined elsewhere, while the T27 ones
// belong to this file.
static const ARRAY_OF_STRING_PTRS& s_txtBottomType = T_NAV_TEXT_BottomType;
T27(s_txtBottomHardness, "Bottom Hardness");
T27(s_txtVegetation, "Vegetation");
T27(s_txtHardnessTransparency, "Hardness Transparency");
T27(s_txtVegetationTransparency, "Vegetation Transparency");
T27(s_txtMinHardness, "Min Hardness");
T27(s_txtMaxHardness, "Max Hardness");
T27(s_txtHardnessColor, "Hardness Color");
T27(s_txtMinVegetation, "Min Vegetation");
T27(s_txtMaxVegetation, "Max Vegetation");
T27(s_txtVegetationColor, "Vegetation Color");
T27(s_txtGainOffset, "Gain Offset");
static const ARRAY_OF_STRING_PTRS& s_txtContourIntervals = T_NAV_TEXT_ContourIntervals;
T27(s_txt1ft, "1ft");
T27(s_txt2ft, "2ft");
T27(s_txt3ft, "3ft");
T27(s_txt5ft, "5ft");
T27(s_txt10ft, "10ft");
T27(s_txt50ft, "50ft");
T27(s_txt100ft, "100ft");
T27(s_txt15fthm, ".15fthm");
T27(s_txt3fthm, ".3fthm");
T27(s_txt05fthm, "0.5fthm");
// One underscore separates this from s_txt8_fthm: this is eight tenths of a fathom, the other is
// eight whole ones. s_aContourFa uses both.
T27(s_txt8fthm, ".8fthm");
T27(s_txt1_5fthm, "1.5fthm");
T27(s_txt8_fthm, "8fthm");
T27(s_txt17fthm, "17fthm");
T27(s_txt025m, "0.25m");
T27(s_txt05m, "0.5m");
T27(s_txt1m, "1m");
T27(s_txt1_5m, "1.5m");
T27(s_txt3m, "3m");
T27(s_txt15m, "15m");
T27(s_txt30m, "30m");
static const ARRAY_OF_STRING_PTRS& s_txtShowRawData = T_NAV_TEXT_ShowRawData;
static const ARRAY_OF_STRING_PTRS& s_txtShowMapData = T_NAV_TEXT_ShowMapData;
T27(s_txtSaveLocation, "Save Location");
T27(s_txtSDCard1, "SD Card (1)");
T27(s_txtSDCard2, "SD Card (2)");
T27(s_txtInternal, "Internal");
static const ARRAY_OF_STRING_PTRS& s_txtDepthContours = T_NAV_TEXT_DepthContours;
T27(s_txtDepthSource, "Depth/Contour Source");
// The same text titles the Depthora menu, the check mark inside it and one choice of the colour
// bar, so only the argument position tells them apart.
static const ARRAY_OF_STRING_PTRS& s_txtDepthora = Depthora;
T27(s_txtFishingBathymetry, "Fishing Bathymetry");
T27(s_txtNauticalBathymetry, "Nautical Bathymetry");
T27(s_txtHDBoundaries, "HD Boundaries");
T27(s_txtShorelineSource, "Shoreline Source");
T27(s_txtDepthoraPC, "Depthora PC");
static const ARRAY_OF_STRING_PTRS& s_txtCrowdeep = T_NAV_TEXT_Crowdeep;
T27(s_txtCoastrimCard, "Coastrim SD Card");
static const ARRAY_OF_STRING_PTRS& s_txtDepthoraLayer = T_NAV_TEXT_DepthoraLayer;
T27(s_txtMyData, "My Data");
T27(s_txtBoth, "Both");
static const ARRAY_OF_STRING_PTRS& s_txtBorders = T_NAV_TEXT_CrowdeepDataBorders;
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
static const ARRAY_OF_STRING_PTRS& s_txtRecord = T_NAV_TEXT_Record;
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
static const ARRAY_OF_STRING_PTRS& s_txtTransparency = T_NAV_TEXT_DepthoraTransparency;
static const ARRAY_OF_STRING_PTRS& s_txtBottomLayer = T_NAV_TEXT_BottomLayer;
static const ARRAY_OF_STRING_PTRS& s_txtColorBar = T_NAV_TEXT_DepthoraColorBar;
static const ARRAY_OF_STRING_PTRS& s_txtBottomTypeBar = T_NAV_TEXT_BottomType;
static const ARRAY_OF_STRING_PTRS& s_txtContourLines = T_NAV_TEXT_ContourLines;
static const ARRAY_OF_STRING_PTRS& s_txtDepthColors = T_NAV_TEXT_DepthColors;
static const ARRAY_OF_STRING_PTRS& s_txtContourColors = T_NAV_TEXT_ContourColors;
T27(s_txtBlack, "Black");
T27(s_txtGray, "Gray");
T27(s_txtBlue, "Blue");
T27(s_txtColorByDepth, "Color By Depth");

// The two types are the values kept under SABT, and s_sets is indexed by type minus one.
// CONTOUR_CHOICES sizes the label and value tables of all three units, so a new interval needs an
// entry in each of the six.
enum { CONTOUR_CHOICES = 7, TYPE_HARDNESS = 1, TYPE_VEGETATION = 2 };

static const MENU_LIMITS s_aPercent[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};
// The minimum ends at 495 and the maximum begins at 5, so each slider, even at its extreme, leaves
// the other a position five away: 495 with 500, or 0 with 5.
static const MENU_LIMITS s_aRangeMin[] = {{U_NONE, 0.0f, 495.0f, 1.0f}};
static const MENU_LIMITS s_aRangeMax[] = {{U_NONE, 5.0f, 500.0f, 1.0f}};
static const MENU_LIMITS s_aGain[] = {{U_NONE, -20.0f, 20.0f, 1.0f}};
// The value stored for each position of a selector, here counted from 0. A list uses as many
// leading entries as it has choices.
static const U32 s_au32Values[] = {0, 1, 2, 3, 4, 5, 6, 7};
// For settings counted from 1: bottom types, palettes and contour colours. It must stay as long as
// the longest such list, the seven vegetation palettes.
static const U32 s_au32OneUp[] = {1, 2, 3, 4, 5, 6, 7};

// Position and palette number differ by one: the first picture is chosen with the value 1, taken
// from s_au32OneUp.
static const ICON* const s_apMenuHardness[6] = {&Depthora_Menu_Hardness_Palette_1, &Depthora_Menu_Hardness_Palette_2,
                                               &Depthora_Menu_Hardness_Palette_3, &Depthora_Menu_Hardness_Palette_4,
                                               &Depthora_Menu_Hardness_Palette_5, &Depthora_Menu_Hardness_Palette_6};
static const ICON* const s_apMenuVegetation[7] = {
    &Depthora_Menu_Vegetation_Palette_1, &Depthora_Menu_Vegetation_Palette_2, &Depthora_Menu_Vegetation_Palette_3,
    &Depthora_Menu_Vegetation_Palette_4, &Depthora_Menu_Vegetation_Palette_5, &Depthora_Menu_Vegetation_Palette_6,
    &Depthora_Menu_Vegetation_Palette_7};

// The items of one bottom type.
struct BottomSet {
  DB_TEXT_TABLE transparency, options, minimum, maximum, color;
  // Each key needs four characters, since s_id reads exactly that many. The opacity has one key
  // for the main pane and one for the right, while minimum, maximum and colour are shared by both
  // panes.
  const char *mainKey, *rightKey, *minKey, *maxKey, *colorKey;
  // Must equal the length of the pictures array, because it is the number of choices registered
  // for it.
  U32 colors;
  const ICON* const* pictures;
};
// Hardness has to come first: type 1 reads element 0 and type 2 reads element 1.
static const BottomSet s_sets[2] = {
    {s_txtHardnessTransparency, Hardness_Options, s_txtMinHardness, s_txtMaxHardness, s_txtHardnessColor, "SAHL", "SARH",
     "SABI", "SABA", "SABC", 6, s_apMenuHardness},
    {s_txtVegetationTransparency, Vegetation_Options, s_txtMinVegetation, s_txtMaxVegetation, s_txtVegetationColor,
     "SAVL", "SARV", "SAVI", "SAVA", "SAVC", 7, s_apMenuVegetation}};

// The label tables and the interval tables below run in step: choice 2 is 3 ft, 0.5 fathom or 1 m.
// The database holds the position and not the distance, so a change of depth unit keeps the choice
// and changes its length.
static const DB_TEXT_TABLE s_aContourFt[CONTOUR_CHOICES] = {s_txt1ft, s_txt2ft, s_txt3ft, s_txt5ft, s_txt10ft, s_txt50ft, s_txt100ft};
static const DB_TEXT_TABLE s_aContourFa[CONTOUR_CHOICES] = {s_txt15fthm, s_txt3fthm, s_txt05fthm, s_txt8fthm,
                                                           s_txt1_5fthm, s_txt8_fthm, s_txt17fthm};
static const DB_TEXT_TABLE s_aContourM[CONTOUR_CHOICES] = {s_txt025m, s_txt05m, s_txt1m, s_txt1_5m, s_txt3m, s_txt15m, s_txt30m};
// The values the choices' labels show.
static const double s_intervalsFt[CONTOUR_CHOICES] = {1, 2, 3, 5, 10, 50, 100};
static const double s_intervalsFa[CONTOUR_CHOICES] = {0.15, 0.3, 0.5, 0.8, 1.5, 8, 17};
static const double s_intervalsM[CONTOUR_CHOICES] = {0.25, 0.5, 1, 1.5, 3, 15, 30};

// Each holds 0 when no set is registered, otherwise the type whose items are. They must be updated
// together with the menu, or a later removal will take out the wrong set.
static U32 s_u32BottomOptionRegisterStatus, s_u32RighPaneBottomOptionRegisterStatus;
static U32 s_u32DPLMapMode;

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
// The fallback is returned whenever the fetch reports failure, whatever it may have left in v.
static U32 s_u32(const char* k, U32 otherwise)
{
  U32 v = otherwise;
  return H_DATABASE_bFetchU32(s_id(k), &v, nullptr, nullptr) ? v : otherwise;
}
static U32 s_bottomType(void)
{
  const U32 t = s_u32("SABT", TYPE_HARDNESS);
  // Any value but vegetation counts as hardness, a stored 0 included. Callers rely on this when
  // they index s_sets with the type minus one and no further check.
  return t == TYPE_VEGETATION ? TYPE_VEGETATION : TYPE_HARDNESS;
}
static bool s_vectorChart(void)
{
  const U32 sel = s_u32("SCSL", 0);
  // With selection 0 the answer depends on the card being available at that moment, so it can
  // change between calls.
  return sel == 4 || (sel == 0 && T_CHART_bQZVectorCardAvailable());
}
// Compares the first string of each table, so the result does not depend on the display language.
// A null table or a null first string matches nothing.
static bool s_sameTitle(DB_TEXT_TABLE a, DB_TEXT_TABLE b) { return a && b && a[0] && b[0] && strcmp(a[0], b[0]) == 0; }
// The preset becomes the last character of the key: S, D, t and preset 1 give SDt1. The remainder
// keeps it to one digit.
static FOURCHARID s_presetKey(char a, char b, char c, U32 preset) { return FOURCC(a, b, c, (char)('0' + preset % 10)); }

double T_NAV_fDPLContourIntervalValue(U32 u32Index)
{
  // An index past the end takes the last choice: 9 is read as 6, which is 100 ft in feet and 30 m
  // in metres.
  const U32 i = u32Index < CONTOUR_CHOICES ? u32Index : CONTOUR_CHOICES - 1;
  const U32 unit = T_NAV_pSettings()->u32CurrentDepthUnit;
  // Feet and fathoms are converted to the internal unit, while the metre table is returned as it
  // stands. Choice 3 in feet is 5 ft, about 1.524 m.
  if (unit == U_FEET) return dConvertToInternal(s_intervalsFt[i], D_DEPTH, U_FEET);
  if (unit == U_FATHOMS) return dConvertToInternal(s_intervalsFa[i], D_DEPTH, U_FATHOMS);
  return s_intervalsM[i];
}

static const DB_TEXT_TABLE* s_contourLabels(void)
{
  // The labels are fixed when the selector is registered, so it has to be registered again after a
  // change of depth unit.
  const U32 unit = T_NAV_pSettings()->u32CurrentDepthUnit;
  return unit == U_FEET ? s_aContourFt : unit == U_FATHOMS ? s_aContourFa : s_aContourM;
}

// ---- bottom-layer options of the main "Depthora" sub-menu ----

static void s_removeBottomSet(U32 status)
{
  // Status 0 means that nothing was registered. The test also keeps the index below from going
  // under zero.
  if (status != TYPE_HARDNESS && status != TYPE_VEGETATION) return;
  const BottomSet& s = s_sets[status - 1];
  U_MENU_bUnregisterSubMenuItem(Depthora, s.transparency);
  // The items inside the options menu go before the options menu itself. The cast is needed
  // because the list must have one element type, and s_txtGainOffset is an array where the others
  // are already pointers.
  for (DB_TEXT_TABLE t : {s.minimum, s.maximum, s.color, (DB_TEXT_TABLE)s_txtGainOffset}) U_MENU_bUnregisterSubMenuItem(s.options, t);
  U_MENU_bUnregisterSubMenuItem(Depthora, s.options);
}

// The minimum, maximum, colour and gain items of a type in its options menu, sub-menu or floating.
static void s_optionItems(const BottomSet& s, bool floating)
{
  // Both branches bind the same keys, limits and priorities, so the two forms of the menu edit the
  // same settings. A change to an item in one branch belongs in the other as well.
  if (floating) {
    U_MENU_bRegisterFloatingMenuSliderItem(s.options, s.minimum, nullptr, MENU_DEPTHORA_MIN_HARDNESS_VEGETATION, s_id(s.minKey), s_aRangeMin, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(s.options, s.maximum, nullptr, MENU_DEPTHORA_MAX_HARDNESS_VEGETATION, s_id(s.maxKey), s_aRangeMax, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingIconSelectorMenu(s.options, s.color, &Veltrane_Cartography_icon, MENU_DEPTHORA_HARDNESS_VEGETATION_COLOR, s_id(s.colorKey), s.colors, s.pictures, s_au32OneUp, M_BASIC);
    // SACG is not part of BottomSet: hardness and vegetation share one gain, and changing it under
    // one type changes it for both.
    U_MENU_bRegisterFloatingMenuSliderItem(s.options, s_txtGainOffset, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_GAIN_OFFSET, FCC("SACG"), s_aGain, nullptr, nullptr, nullptr, M_BASIC);
    return;
  }
  // The sub-menu calls take the item first and the menu second, the reverse of the floating slider
  // calls above. Both arguments have the same type, so the compiler will not catch a swap.
  U_MENU_bRegisterSubMenuSliderMenu(s.minimum, s.options, nullptr, MENU_DEPTHORA_MIN_HARDNESS_VEGETATION, s_id(s.minKey), s_aRangeMin, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s.maximum, s.options, nullptr, MENU_DEPTHORA_MAX_HARDNESS_VEGETATION, s_id(s.maxKey), s_aRangeMax, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s.color, s.options, &Veltrane_Cartography_icon, MENU_DEPTHORA_HARDNESS_VEGETATION_COLOR, s_id(s.colorKey), s.colors, s.pictures, s_au32OneUp, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtGainOffset, s.options, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_GAIN_OFFSET, FCC("SACG"), s_aGain, nullptr, nullptr, nullptr, M_BASIC);
}

void T_NAV_vDPLBottomOptionsMenu(void)
{
  BOOLEAN on = FALSE;
  // The flag starts as FALSE, so a fetch that leaves it untouched counts as the layer being
  // hidden.
  H_DATABASE_bFetchBoolean(FCC("SABL"), &on, nullptr, nullptr);
  if (!on) {
    // The removal has to read the status before it is cleared below.
    s_removeBottomSet(s_u32BottomOptionRegisterStatus);
    U_MENU_bUnregisterSubMenuItem(Depthora, s_txtBottomType);
    s_u32BottomOptionRegisterStatus = 0;
    return;
  }
  static const DB_TEXT_TABLE types[] = {s_txtBottomHardness, s_txtVegetation};
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtBottomType, Depthora, nullptr, MENU_DEPTHORA_BOTTOM_TYPE, FCC("SABT"), 2, types, s_au32OneUp, M_BASIC);
  const U32 type = s_bottomType();
  // Going from hardness to vegetation takes out the hardness slider and options before the new
  // ones are added. If the type is unchanged, nothing is removed and the same items are registered
  // again.
  if (s_u32BottomOptionRegisterStatus != 0 && s_u32BottomOptionRegisterStatus != type) s_removeBottomSet(s_u32BottomOptionRegisterStatus);
  const BottomSet& s = s_sets[type - 1];
  U_MENU_bRegisterSubMenuSliderMenu(s.transparency, Depthora, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_LAYER, s_id(s.mainKey), s_aPercent, nullptr, nullptr, nullptr, M_BASIC);
  // The menu task keeps the title list.
  static const DB_TEXT_TABLE titles[2][1] = {{Hardness_Options}, {Vegetation_Options}};
  U_MENU_bRegisterSubMenuSubMenu(s.options, Depthora, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_OPTIONS, titles[type - 1], titles[type - 1], nullptr, 1, M_BASIC);
  s_optionItems(s, false);
  s_u32BottomOptionRegisterStatus = type;
}

// ---- contour intervals ----

void T_NAV_vDPLContourIntervalsMenu(void)
{
  U_MENU_bUnregisterSubMenuItem(Depthora, s_txtContourIntervals);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtContourIntervals, Depthora_Options, nullptr, MENU_DEPTHORA_CONTOUR_INTERVALS, FCC("SACI"), CONTOUR_CHOICES, s_contourLabels(), s_au32Values, M_BASIC);
}

// ---- raw or map data ----

void T_NAV_vRawOrMapData(void)
{
  // 'SACM' holds the mode; a value restored from the settings files counts as well.
  const U32 mode = s_u32("SACM", s_u32DPLMapMode);
  // Swaps 0 and 1. Any other stored value becomes 0, since 1 - mode would wrap round to a huge
  // unsigned number.
  s_u32DPLMapMode = mode <= 1 ? 1 - mode : 0;
  H_DATABASE_bUpdateEverythingU32(FCC("SACM"), s_u32DPLMapMode, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const bool map = s_u32DPLMapMode == 1;
  // The item names the mode it leads to: in map mode the menu offers the raw data, and in raw mode
  // the map data.
  DB_TEXT_TABLE gone = map ? s_txtShowMapData : s_txtShowRawData, offered = map ? s_txtShowRawData : s_txtShowMapData;
  const MENU_PRIORITY prio = map ? MENU_DEPTHORA_SHOW_RAW_DATA : MENU_DEPTHORA_SHOW_MAP_DATA;
  U_MENU_bUnregisterSubMenuItem(Depthora, gone);
  U_MENU_bUnregisterFloatingMenuItem(Depthora, gone);
  // The item's action is this function itself, so each press flips the mode and replaces the item
  // in both menus.
  U_MENU_bRegisterSubMenuActionMenu(offered, Depthora, nullptr, prio, T_NAV_vRawOrMapData, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingActionMenu(Depthora, offered, nullptr, prio, T_NAV_vRawOrMapData, FALSE, M_BASIC);
  // These calls come last, when SACM and s_u32DPLMapMode already hold the new mode.
  T_NAV_SETTINGS_vSetDPLSettingUpdated(TRUE);
  T_NAV_vResetDPLSequences();
  U_MAPGENERATOR_bSetDplUpdated();
}

U32 T_NAV_u32DPLMapMode(void) { return s_u32DPLMapMode; }

// ---- save location ----

// The choices of each card situation: the menu task keeps the pointers.
enum { SAVE_BOTH, SAVE_SLOT1, SAVE_SLOT2, SAVE_INTERNAL };
static void s_saveChoices(U32 set)
{
  static const DB_TEXT_TABLE both[] = {s_txtSDCard1, s_txtSDCard2}, slot1[] = {s_txtSDCard1}, slot2[] = {s_txtSDCard2},
                             internal[] = {s_txtInternal};
  // SACS holds 0 for the first slot, 1 for the second and 2 for internal memory. The one-entry
  // lists need their own value arrays, because with s_au32Values the only choice would always
  // store 0.
  static const U32 bothValues[] = {0, 1}, slot1Values[] = {0}, slot2Values[] = {1}, internalValues[] = {2};
  // Indexed by the SAVE_ constants, so the rows must keep the order of that enum.
  static const struct {
    const DB_TEXT_TABLE* names;
    const U32* values;
    U32 n;
  } sets[] = {{both, bothValues, 2}, {slot1, slot1Values, 1}, {slot2, slot2Values, 1}, {internal, internalValues, 1}};
  // The old selector goes first because the new one can have a different number of choices under
  // the same title.
  U_MENU_bUnregisterSubMenuItem(Depthora, s_txtSaveLocation);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtSaveLocation, Depthora, nullptr, MENU_DEPTHORA_SAVE_LOCATION, FCC("SACS"),
                                      sets[set].n, sets[set].names, sets[set].values, M_BASIC);
}

static void s_setSave(U32 v) { H_DATABASE_bUpdateEverythingU32(FCC("SACS"), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

// One card in: its slot's choice when writeable, else "Internal" (unless already chosen).
static void s_oneCard(U32 slot, U32 current)
{
  if (T_MMC_bIsCardWriteable(slot)) {
    s_saveChoices(slot == 0 ? SAVE_SLOT1 : SAVE_SLOT2);
    s_setSave(slot);
    log_me("[%d]%s: %s cards in, new save location = %d\n", __LINE__, __func__, slot == 0 ? "left" : "right", (int)slot);
    return;
  }
  // The value is stored even if the list is left alone, because current is also 2 when SACS has
  // never been written. A locked card in the second slot with 1 stored gives the Internal list, 2
  // in SACS and the warning.
  if (current != 2) s_saveChoices(SAVE_INTERNAL);
  s_setSave(2);
  log_me("[%d]%s: SD card %d locked\n", __LINE__, __func__, (int)slot + 1);
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
}

void T_NAV_vAddDPLSaveLocationsMenu(U32 u32Slot0, U32 u32Slot1)
{
  // A unit that has never chosen a save location saves internally: without a card it has lost
  // none, so no "card removed" warning.
  const bool chosen = s_u32("SACS", 0xFFFFFFFFu) != 0xFFFFFFFFu;
  const U32 current = s_u32("SACS", 2);
  // A slot that reads empty while the card module has yet to look at it (at the start) or has
  // its card taken over (a transfer onto it) has lost no card: the save location stays, the only
  // choice, until the slot is seen again.
  if ((!u32Slot0 && T_MMC_bSlotPending(0)) || (!u32Slot1 && T_MMC_bSlotPending(1))) {
    // Only the list is rebuilt here; SACS is not written, so the stored choice is still there when
    // the slot can be read.
    s_saveChoices(current == 0 ? SAVE_SLOT1 : current == 1 ? SAVE_SLOT2 : SAVE_INTERNAL);
    log_me("[%d]%s: a card slot is not looked at yet, save location stays %d\n", __LINE__, __func__, (int)current);
    return;
  }
  if (u32Slot0 && u32Slot1) {
    const bool w0 = T_MMC_bIsCardWriteable(0), w1 = T_MMC_bIsCardWriteable(1);
    if (w0 && w1) {
      s_saveChoices(SAVE_BOTH);
      log_me("[%d]%s: both cards in, current save location = %d\n", __LINE__, __func__, (int)current);
    } else if (w0 || w1) {
      const U32 slot = w0 ? 0 : 1;
      // The message names the other card, counted from 1: if slot 0 is writeable the locked card
      // is 2, and if slot 1 is writeable it is 1.
      log_me("[%d]%s: SD card %d locked\n", __LINE__, __func__, (int)(2 - slot));
      s_saveChoices(slot == 0 ? SAVE_SLOT1 : SAVE_SLOT2);
      s_setSave(slot);
      log_me("[%d]%s: %s cards in, new save location = %d\n", __LINE__, __func__, w0 ? "left" : "right", (int)slot);
    } else {
      log_me("[%d]%s: both cards are locked\n", __LINE__, __func__);
      T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
    }
  } else if (u32Slot0 || u32Slot1) {
    s_oneCard(u32Slot0 ? 0 : 1, current);
  } else {
    s_saveChoices(SAVE_INTERNAL);
    // The second test stores 2 on a unit without a saved choice, where current is 2 only by
    // default.
    if (current != 2 || !chosen) s_setSave(2);
    // With 1 stored and both slots empty, the warning is raised once: SACS now holds 2, so the
    // next call finds nothing lost. Without a detected GPS there is no warning, but the location
    // changes all the same.
    if (current != 2 && T_NAV_bGPSDetected()) T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_REMOVED);
    log_me("[%d]%s: no cards in, current save location = %d\n", __LINE__, __func__, 2);
  }
}

// ---- depth and shoreline sources ----

void T_NAV_vSetupDepthDataSourceMenus(BOOLEAN bEnable)
{
  const U32 p = s_u32("SCCS", 0);
  if (!bEnable) {
    for (DB_TEXT_TABLE t : {s_txtFishingBathymetry, s_txtNauticalBathymetry, s_txtHDBoundaries, s_txtDepthora})
      U_MENU_bUnregisterSubMenuItem(s_txtDepthSource, t);
    U_MENU_bUnregisterMainMenuItem(s_txtDepthSource, QZ_Chart);
    return;
  }
  static const DB_TEXT_TABLE names[] = {s_txtDepthSource};
  U_MENU_bRegisterSubMenuSubMenu(s_txtDepthSource, s_txtDepthContours, nullptr, MENU_DEPTHORA_DEPTH_DATA_SOURCE, names, names, nullptr, 1, M_BASIC);
  // The check marks belong to one preset: with 1 in SCCS this one edits SDz1. After a change of
  // preset the menu has to be set up again to reach the other keys.
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtDepthora, s_txtDepthSource, MENU_DEPTHORA_LIVE, s_presetKey('S', 'D', 'z', p), M_BASIC);
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtFishingBathymetry, s_txtDepthSource, MENU_DEPTHORA_DATA_SOURCE_FISHING, s_presetKey('S', 'D', 't', p), M_BASIC);
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtNauticalBathymetry, s_txtDepthSource, MENU_DEPTHORA_DATA_SOURCE_NAVIGATION, s_presetKey('S', 'D', 'u', p), M_BASIC);
  BOOLEAN fishing = FALSE;
  H_DATABASE_bFetchBoolean(s_presetKey('S', 'D', 't', p), &fishing, nullptr, nullptr);
  // The boundaries item is registered only when this preset's fishing bathymetry is on, so the
  // fishing key is read first.
  if (fishing) U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtHDBoundaries, s_txtDepthSource, MENU_DEPTHORA_DATA_SOURCE_BOUNDRIES, s_presetKey('S', 'F', 'B', p), M_BASIC);
}

void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly)
{
  // Per preset 0, 1, 2.
  static const struct {
    // The three letters and the preset digit form the key, and v is indexed by the preset: row S,
    // D, t gives SDt1 the default 0. Case matters, as SDU and SDu are separate settings.
    char a, b, c;
    BOOLEAN v[3];
  } rows[] = {{'S', 'D', 'z', {1, 1, 1}}, {'S', 'D', 'U', {1, 1, 1}}, {'S', 'D', 't', {1, 0, 1}}, {'S', 'D', 'u', {1, 1, 1}}, {'S', 'F', 'B', {0, 0, 1}}};
  const U32 prio = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  // The remainder keeps the number within the three presets of the table, so that a call for the
  // current preset always finds one: 4 is treated as 1.
  const U32 current = s_u32("SCCS", 0) % 3;
  for (U32 p = 0; p < 3; p++) {
    if (bCurrentPresetOnly && p != current) continue;
    for (const auto& r : rows) {
      const FOURCHARID id = s_presetKey(r.a, r.b, r.c, p);
      H_DATABASE_bUpdateEverythingBoolean(id, r.v[p], prio, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      // Of these keys only the fishing one is registered for M_NAV. It is also the one that
      // T_NAV_vSetupDepthDataSourceMenus reads to decide on the boundaries item.
      if (r.c == 't') H_DATABASE_bRegisterForDataWithConditions(id, M_NAV, TRUE, FALSE, FALSE);
    }
  }
}

void T_NAV_vSetupCoastrimSourceMenus(BOOLEAN bEnable)
{
  if (bEnable) {
    static const DB_TEXT_TABLE names[] = {s_txtShorelineSource};
    U_MENU_bRegisterSubMenuSubMenu(s_txtShorelineSource, Depthora_Options, nullptr, MENU_DEPTHORA_SHORELINE_OPTIONS, names, names, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtDepthoraPC, s_txtShorelineSource, MENU_DEPTHORA_SHORELINE_PC, FCC("SZLP"), M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtCrowdeep, s_txtShorelineSource, MENU_DEPTHORA_SHORELINE_CROWDEEP, FCC("SZLL"), M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtCoastrimCard, s_txtShorelineSource, MENU_DEPTHORA_SHORELINE_CARD, FCC("SZLC"), M_BASIC);
    return;
  }
  // If this very sub-menu is open, the menus are closed before its items are taken away. CMNU
  // tells only the menu level, so the title has to be compared too.
  if (s_u32("CMNU", NO_MENU) == MAIN_SUB_MENU_2 && s_sameTitle(T_MENU_aGetActiveMenuTitle(), s_txtShorelineSource)) U_MENU_vClearMenus();
  for (DB_TEXT_TABLE t : {s_txtDepthoraPC, s_txtCrowdeep, s_txtCoastrimCard}) U_MENU_bUnregisterSubMenuItem(s_txtShorelineSource, t);
  U_MENU_bUnregisterSubMenuItem(Depthora_Options, s_txtShorelineSource);
}

// ---- layer selector and shared-data borders ----

static const DB_TEXT_TABLE s_aLayers[] = {s_txtMyData, s_txtCrowdeep, s_txtBoth};
// Hidden is 0 and visible is 1, so a key set through this selector can be fetched as a boolean, as
// is done with SABR.
static const DB_TEXT_TABLE s_aHiddenVisible[] = {s_txtHidden, s_txtVisible};

void T_NAV_vUpdateDepthora_Live_LayerMenu(void)
{
  // The layer choice and the borders exist only while there is shared data, so this has to run
  // again when such data arrives or goes.
  if (U_SOCIALDATAMNG_bHasSocialData()) {
    U_MENU_bRegisterSubMenuSelectorMenu(s_txtDepthoraLayer, Depthora, nullptr, MENU_DEPTHORA_LAYER, FCC("SACC"), 3, s_aLayers, s_au32Values, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(s_txtBorders, Depthora_Options, nullptr, MENU_DEPTHORA_COMMUNITY_CHART_BORDERS, FCC("SACE"), 2, s_aHiddenVisible, s_au32Values, M_BASIC);
  } else {
    U_MENU_bUnregisterSubMenuItem(Depthora, s_txtDepthoraLayer);
    U_MENU_bUnregisterSubMenuItem(Depthora_Options, s_txtBorders);
  }
}

void T_NAV_vUpdateDepthora_Live_FloatingLayerMenu(void)
{
  if (U_SOCIALDATAMNG_bHasSocialData()) {
    U_MENU_bRegisterFloatingSelectorMenu(Depthora, s_txtDepthoraLayer, nullptr, MENU_DEPTHORA_LAYER, FCC("SACC"), 3, s_aLayers, s_au32Values, M_BASIC);
    // The right pane keeps its borders under SARE and the main menu under SACE, while the layer
    // choice, SACC, is common to both.
    U_MENU_bRegisterFloatingSelectorMenu(Depthora_Options, s_txtBorders, nullptr, MENU_DEPTHORA_COMMUNITY_CHART_BORDERS, FCC("SARE"), 2, s_aHiddenVisible, s_au32Values, M_BASIC);
  } else {
    U_MENU_bUnregisterFloatingMenuItem(Depthora, s_txtDepthoraLayer);
    U_MENU_bUnregisterFloatingMenuItem(Depthora_Options, s_txtBorders);
  }
}

// ---- floating menus ----

void T_NAV_vRegisterDPLFloatingMenus(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_MENU_vSetJumpReady(TRUE);
  // The main pane jumps into the Depthora sub-menu; only the right pane gets a floating menu built
  // item by item.
  T_MENU_vJumpIntoSubMenu(Depthora, TRUE);
}

// Both are declared early because they are passed as menu actions above their definitions.
void T_NAV_vRegisterDPLOptionsFloatingMenus(void);
void T_NAV_vRegisterDPLBottomOptionsFloatingMenus(void);

// Leaves the bottom-type selector in place, which a change of type needs. s_removeRightBottom
// takes that out as well, for when the layer is hidden.
static void s_removeRightSet(U32 status)
{
  if (status != TYPE_HARDNESS && status != TYPE_VEGETATION) return;
  U_MENU_bUnregisterFloatingMenuItem(Depthora, s_sets[status - 1].transparency);
  U_MENU_bUnregisterFloatingMenuItem(Depthora, s_sets[status - 1].options);
}

static void s_removeRightBottom(U32 status)
{
  U_MENU_bUnregisterFloatingMenuItem(Depthora, s_txtBottomType);
  s_removeRightSet(status);
}

// The right pane's slider and options of a bottom type.
static void s_rightSet(U32 type)
{
  const BottomSet& s = s_sets[type - 1];
  U_MENU_bRegisterFloatingMenuSliderItem(Depthora, s.transparency, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_LAYER, s_id(s.rightKey), s_aPercent, nullptr, nullptr, nullptr, M_BASIC);
  // Here the options are an action that opens a floating menu of their own, where the main menu
  // nests them as a sub-menu.
  U_MENU_bRegisterFloatingActionMenu(Depthora, s.options, nullptr, MENU_DEPTHORA_HARDNESS_VEGETATION_OPTIONS, T_NAV_vRegisterDPLBottomOptionsFloatingMenus, FALSE, M_BASIC);
  s_u32RighPaneBottomOptionRegisterStatus = type;
}

// The right pane's bottom-type selector with the slider and options of the type, or none of them.
static void s_rightBottom(bool bOn, U32 type)
{
  if (!bOn) {
    // The status is passed on before it is cleared. If it is already 0, only the selector is
    // unregistered.
    s_removeRightBottom(s_u32RighPaneBottomOptionRegisterStatus);
    s_u32RighPaneBottomOptionRegisterStatus = 0;
    return;
  }
  static const DB_TEXT_TABLE types[] = {s_txtBottomHardness, s_txtVegetation};
  U_MENU_bRegisterFloatingSelectorMenu(Depthora, s_txtBottomType, nullptr, MENU_DEPTHORA_BOTTOM_TYPE, FCC("SABT"), 2, types, s_au32OneUp, M_BASIC);
  s_rightSet(type);
}

void T_NAV_vFollowRightPaneShow(BOOLEAN bShow)
{
  // Touches the slider alone, so an open menu is not rebuilt. The slider must match the one in
  // T_NAV_vRegisterDPLRighChartFloatingMenus, which registers it under the same title.
  if (bShow)
    U_MENU_bRegisterFloatingMenuSliderItem(Depthora, s_txtTransparency, nullptr, MENU_DEPTHORA_TRANSPARENCY, FCC("SART"), s_aPercent, nullptr, nullptr, nullptr, M_BASIC);
  else
    U_MENU_bUnregisterFloatingMenuItem(Depthora, s_txtTransparency);
}

// Visibility comes from the caller and is not read from SABR, while the type is still taken from
// SABT.
void T_NAV_vFollowRightPaneBottom(BOOLEAN bOn) { s_rightBottom(bOn != FALSE, s_bottomType()); }

void T_NAV_vFollowBottomType(void)
{
  const S32 view = (S32)s_u32("CVEW", (U32)UNKNOWN_VIEW);
  BOOLEAN bottom = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SABR"), &bottom, nullptr, nullptr);
  // The right pane's items are swapped only in the two chart-plus-chart views and with its bottom
  // layer visible. If hardness was registered and SABT now says vegetation, the hardness slider
  // and options go and s_rightSet records type 2.
  if ((view == CHART_PLUS_CHART_VIEW_PRIORITY || view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) && bottom) {
    s_removeRightSet(s_u32RighPaneBottomOptionRegisterStatus);
    s_rightSet(s_bottomType());
  }
  // Runs in every view, because SABT is shared by the main menu and the right pane.
  T_NAV_vDPLBottomOptionsMenu();
}

void T_NAV_vRegisterDPLRighChartFloatingMenus(void)
{
  BOOLEAN bottom = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SABR"), &bottom, nullptr, nullptr);
  const U32 type = s_bottomType();
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_MENU_vRemoveMenus();
  // The empty menu is registered first, the items are added to it, and it is activated at the very
  // end, once it is complete.
  U_MENU_bRegisterFloatingMenu(Depthora, nullptr, nullptr, FALSE, nullptr);
  static const DB_TEXT_TABLE offOn[] = {s_txtOff, s_txtOn};
  U_MENU_bRegisterFloatingSelectorMenu(Depthora, s_txtRecord, nullptr, MENU_DEPTHORA_RECORD, FCC("CACL"), 2, offOn, s_au32Values, M_BASIC);
  // On a vector chart the check mark edits a preset's key, such as SDU1 with 1 in SCCR; otherwise
  // it edits SARO. The same key then decides on the transparency slider, so the two cannot
  // disagree.
  const FOURCHARID show = s_vectorChart() ? s_presetKey('S', 'D', 'U', s_u32("SCCR", 0)) : FCC("SARO");
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtDepthora, Depthora, nullptr, MENU_DEPTHORA_LIVE, show, M_BASIC);
  BOOLEAN shown = FALSE;
  H_DATABASE_bFetchBoolean(show, &shown, nullptr, nullptr);
  if (shown) U_MENU_bRegisterFloatingMenuSliderItem(Depthora, s_txtTransparency, nullptr, MENU_DEPTHORA_TRANSPARENCY, FCC("SART"), s_aPercent, nullptr, nullptr, nullptr, M_BASIC);
  else U_MENU_bUnregisterFloatingMenuItem(Depthora, s_txtTransparency);
  U_MENU_bRegisterFloatingActionMenu(Depthora, Depthora_Options, nullptr, MENU_DEPTHORA_LIVE_OPTIONS, T_NAV_vRegisterDPLOptionsFloatingMenus, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingSelectorMenu(Depthora, s_txtBottomLayer, nullptr, MENU_DEPTHORA_BOTTOM_LAYER, FCC("SABR"), 2, s_aHiddenVisible, s_au32Values, M_BASIC);
  T_NAV_vUpdateDepthora_Live_FloatingLayerMenu();
  // Uses the visibility and type read on entry, and adds or removes the selector, slider and
  // options together.
  s_rightBottom(bottom != FALSE, type);
  static const DB_TEXT_TABLE bars[] = {s_txtOff, s_txtDepthora, s_txtBottomTypeBar};
  U_MENU_bRegisterFloatingSelectorMenu(Depthora, s_txtColorBar, nullptr, MENU_DEPTHORA_DPL_COLOR_BAR, FCC("SARA"), 3, bars, s_au32Values, M_BASIC);
  U_MENU_ActivateFloatingMenu(Depthora);
}

void T_NAV_vRegisterDPLOptionsFloatingMenus(void)
{
  T_MENU_vRemoveMenus();
  U_MENU_bRegisterFloatingMenu(Depthora_Options, nullptr, nullptr, FALSE, nullptr);
  // The floating check-mark call takes the item before the menu, unlike the floating selector and
  // slider calls.
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtContourLines, Depthora_Options, nullptr, MENU_DEPTHORA_CONTOUR_LINES, FCC("SARL"), M_BASIC);
  U_MENU_bRegisterFloatingCheckMarkMenu(s_txtDepthColors, Depthora_Options, nullptr, MENU_DEPTHORA_DEPTH_COLORS, FCC("SARD"), M_BASIC);
  // An interval selector from an earlier visit may carry the labels of another depth unit, so it
  // is dropped before the new one is registered.
  U_MENU_bUnregisterFloatingMenuItem(Depthora_Options, s_txtContourIntervals);
  U_MENU_bRegisterFloatingSelectorMenu(Depthora_Options, s_txtContourIntervals, nullptr, MENU_DEPTHORA_CONTOUR_INTERVALS, FCC("SARI"), CONTOUR_CHOICES, s_contourLabels(), s_au32Values, M_BASIC);
  static const DB_TEXT_TABLE colors[] = {s_txtBlack, s_txtGray, s_txtBlue, s_txtColorByDepth};
  // The stored colours run from 1 for black to 4 for colour by depth.
  U_MENU_bRegisterFloatingSelectorMenu(Depthora_Options, s_txtContourColors, nullptr, MENU_DEPTHORA_CONTOUR_COLORS, FCC("SARC"), 4, colors, s_au32OneUp, M_BASIC);
  U_MENU_ActivateFloatingMenu(Depthora_Options);
}

void T_NAV_vDPLBottomOptionsFloatingMenu(U32 u32BottomType)
{
  // The type comes from outside and is checked here, since it is not filtered by s_bottomType.
  // Only items are added: the caller registers the options menu before and activates it
  // afterwards.
  if (u32BottomType != TYPE_HARDNESS && u32BottomType != TYPE_VEGETATION) return;
  s_optionItems(s_sets[u32BottomType - 1], true);
}

void T_NAV_vRegisterDPLBottomOptionsFloatingMenus(void)
{
  T_MENU_vRemoveMenus();
  const U32 type = s_bottomType();
  // The type is read once and used for the title, the items and the status, so all three agree
  // even if SABT changes meanwhile.
  DB_TEXT_TABLE menu = s_sets[type - 1].options;
  U_MENU_bRegisterFloatingMenu(menu, nullptr, nullptr, FALSE, nullptr);
  T_NAV_vDPLBottomOptionsFloatingMenu(type);
  U_MENU_ActivateFloatingMenu(menu);
  s_u32RighPaneBottomOptionRegisterStatus = type;
}

void T_NAV_LIVEMAP_MENUS_vResetForTest(void)
{
  // Clears only this file's own state. Items already registered and the values in the database
  // stay as they are.
  s_u32BottomOptionRegisterStatus = s_u32RighPaneBottomOptionRegisterStatus = 0;
  s_u32DPLMapMode = 0;
}
