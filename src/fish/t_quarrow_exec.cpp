// The fish-search menu's searches, presets and "Clear Results" (see t_quarrow_int.h). A search
// runs in the task's thread inside the engine's entry point, which returns at its end; the task
// then takes the outcome from the match count: matches close the menu, none leave it open with a
// note. The view task meanwhile only draws the progress.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "l_utils.h"
#include "t_nav_edit.h"
#include "t_quarrow_int.h"
#include "Vusk.h"

namespace {

// The position in each table is the stored choice, and entry 0 stands for no choice. The words are
// matched against the adjustment names in the lake data, so a reworded entry would find nothing
// and shift no depth.
const char* const kWeather[] = {"", "Clear Skies", "Hazy Skies"};
const char* const kWind[] = {"", "Calm", "Windy"};
const char* const kWater[] = {"", "Clear", "Murky/Stained"};
const S32 kDistances[] = {25, 50, 100, 250, 500};

// v starts at 0, so a key the fetch writes nothing for reads as 0, which the callers take as the
// first entry or as not chosen.
U32 s_u32(const char* key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(T_QUARROW_Key(key), &v, nullptr, nullptr);
  return v;
}

S32 s_s32(const char* key)
{
  S32 v = 0;
  H_DATABASE_bFetchS32(T_QUARROW_Key(key), &v, nullptr, nullptr);
  return v;
}

int s_bool(const char* key)
{
  BOOLEAN v = FALSE;
  H_DATABASE_bFetchBoolean(T_QUARROW_Key(key), &v, nullptr, nullptr);
  return v ? 1 : 0;
}

// Menu depths are kept in the menu's unit, while the search criteria take feet. Metres are rounded
// to the nearest foot: 5 m is 16.4 ft and gives 16.
S32 s_feet(S32 depth)
{
  return g_QUARROW.eCurrentDepthUnit == U_METRES ? (S32)lround(dGenericConvert(depth, U_METRES, U_FEET)) : depth;
}

// The condition record that 'CS01' to 'CS03' name in the loaded lake; null past its tables.
FISH_INFO_SPECIES_CONDITION* s_condition(void)
{
  // Each index is checked against the count in the lake data, and that count is first held to the
  // size of its array. A count too large therefore can't lead past the array, and a negative one
  // becomes 0 and refuses every index. The result points into the loaded lake's own tables, so it
  // is good only as long as they are.
  VUSK_FISH_SEARCH_INFO* f = g_QUARROW.pFishSearch;
  const U32 sp = s_u32("CS01"), se = s_u32("CS02"), td = s_u32("CS03");
  if (!f || sp >= (U32)std::clamp(f->s32MaxFishInfo, 0, (int)FISH_MAX_SPECIES)) return nullptr;
  SINGLE_FISH_INFO& species = f->sFishInfo[sp];
  if (se >= (U32)std::clamp(species.s32FishSeason, 0, (int)FISH_MAX_SEASONS)) return nullptr;
  FISH_INFO_SEASON& season = species.sFishSeason[se];
  if (td >= (U32)std::clamp(season.s32FishTimeofDay, 0, (int)FISH_MAX_TIMES_OF_DAY)) return nullptr;
  return &season.sFishTimeofDay[td].sSpeciesCondition;
}

// The depth change of the chosen condition: the first adjustment of that name (any case).
S32 s_adjustment(const FISH_INFO_SPECIES_CONDITION& c, const char* const* names, U32 choice)
{
  // Choice 0 means nothing was chosen, and anything above 2 would index past the three-entry name
  // tables.
  if (choice == 0 || choice > 2) return 0;
  for (const FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& o : c.sOtherInfo) {
    // The copy has one byte more than the field, so the compare finds a terminator even when the
    // name fills the whole field.
    char name[FISH_OTHER_NAME_SIZE + 1];
    memcpy(name, o.cSearchInfoName, FISH_OTHER_NAME_SIZE);
    name[FISH_OTHER_NAME_SIZE] = 0;
    // The cast keeps the low 16 bits as a signed number, so a stored 65531 counts as -5 and moves
    // the range shallower.
    if (T_NAV_EDIT_s32StrcmpIgnoreCase(name, names[choice]) == 0) return (S16)o.s32ChangeInDepth;
  }
  return 0;
}

// After the engine returned: matches close the menu with its tab on its tab row.
void s_outcome(bool bAdvanced)
{
  // Both searches end here once the engine call is over. bNoResults is up only while the note is
  // being issued, and the redraw is asked for after it has dropped, so the view is drawn again
  // without it.
  g_QUARROW.bSearching = false;
  const S32 found = Vusk_GetTotalSearchResultPoints();
  if (found <= 0) {
    g_QUARROW.bNoResults = true;
    T_QUARROW_vNote(T_QUARROW_txtNoResults, 4);
    if (bAdvanced) log_me("[%d]%s: here\n", __LINE__, __func__);
    g_QUARROW.bNoResults = false;
    T_QUARROW_vSignal(SEMA_VIEW_UPDATE);
    return;
  }
  log_me("[%d]%s: found %d points\n", __LINE__, __func__, (int)found);
  {
    // The inner block lets the menu lock go before the menu is closed.
    auto lock = T_QUARROW_Lock();
    g_QUARROW.tabs[g_QUARROW.s16CurrentTab].s16CurrentMenuIndex = 0;
  }
  T_QUARROW_vCloseMenu(true);
  g_QUARROW.bNoResults = false;
}

void s_set(std::initializer_list<DB_TEXT_TABLE> rows, DB_TEXT_TABLE owner, S16 value)
{
  for (DB_TEXT_TABLE r : rows) T_QUARROW_vResetValue(r, owner, VUSK_ADVANCED, value);
}

void s_activate(std::initializer_list<DB_TEXT_TABLE> rows, DB_TEXT_TABLE owner)
{
  for (DB_TEXT_TABLE r : rows) T_QUARROW_vActivateSubMenuItem(r, owner, TRUE, VUSK_ADVANCED);
}

// Finds a row of the "Structure" list by its position from 0, or null when the list is shorter.
// The presets depend on the order of that list: a row inserted or moved there changes which boxes
// they set.
DB_TEXT_TABLE s_structureRow(int i)
{
  const VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_ADVANCED, T_QUARROW_txtStructure, nullptr);
  for (p = p ? p->pSubMenu : nullptr; p && i > 0; p = p->pNextMenu) i--;
  return p ? p->pMenuTitle : nullptr;
}

// "Points/Humps", "Inside Bends/Holes", "Ledge/Drop-offs" and, with bBase, "Base of Drop-offs".
void s_structure(bool bBase, bool bSpots)
{
  for (int i = 0; i < (bBase ? 4 : 3); i++) s_set({s_structureRow(i)}, T_QUARROW_txtStructure, 1);
  if (bSpots) s_set({T_QUARROW_txtLimitSpots}, T_QUARROW_txtStructure, 1);
  // The row is made active even when its value isn't set here, so the user can reach it after any
  // structure preset.
  s_activate({T_QUARROW_txtLimitSpots}, T_QUARROW_txtStructure);
}

// Counts from 0 through the whole "Depth/Slope" list, inactive rows included, so activating or
// hiding a row doesn't move the positions.
DB_TEXT_TABLE s_slopeRow(int i)
{
  const VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_ADVANCED, T_QUARROW_txtDepthSlope, nullptr);
  for (p = p ? p->pSubMenu : nullptr; p && i > 0; p = p->pNextMenu) i--;
  return p ? p->pMenuTitle : nullptr;
}

void s_shelves(void)
{
  for (int i = 4; i <= 6; i++) s_set({s_slopeRow(i)}, T_QUARROW_txtDepthSlope, 1);  // Flat, Gradual, Moderate
  // The same text names both the tab item and a row inside its list, hence the row and owner are
  // equal here.
  s_set({T_QUARROW_txtProximity}, T_QUARROW_txtProximity, 1);
  s_set({T_QUARROW_txtDistance}, T_QUARROW_txtProximity, 1);
  s_set({T_QUARROW_txtDistanceFrom}, T_QUARROW_txtProximity, 8);
  s_activate({T_QUARROW_txtDistance, T_QUARROW_txtDistanceFrom}, T_QUARROW_txtProximity);
}

// Depth and boxes are written first; then the lists are closed and the cursor is moved, and the
// redraw comes last so that it shows the finished state. The items are plain function pointers, so
// a lambda passed here can't capture anything.
void s_preset(S32 upper, S32 lower, void (*items)(void))
{
  T_QUARROW_vSetDepth(upper, lower);
  items();
  T_QUARROW_vResetMenus();
  T_QUARROW_vSignal(SEMA_VIEW_UPDATE);
}

}  // namespace

// Without a weather, wind or water choice the stored record itself is returned and pCopy stays
// untouched. Otherwise the result is pCopy, which the caller must keep alive through the search.
// The stored record is never altered, so shifts can't add up from one search to the next.
const FISH_INFO_SPECIES_SEARCH_INFO* T_QUARROW_pGatherSpecies(FISH_INFO_SPECIES_SEARCH_INFO* pCopy)
{
  const FISH_INFO_SPECIES_CONDITION* c = s_condition();
  if (!c) return nullptr;
  const U32 weather = s_u32("CS04"), wind = s_u32("CS05"), water = s_u32("CS06");
  if (!weather && !wind && !water) return &c->sFishSpeciesSearchInfo;
  *pCopy = c->sFishSpeciesSearchInfo;
  // The three changes are summed and move both ends of each row alike. With -5 for the weather, +3
  // for the wind and no water choice, the sum is -2 and a row of 10 to 20 becomes 8 to 18.
  const S32 change = s_adjustment(*c, kWeather, weather) + s_adjustment(*c, kWind, wind) + s_adjustment(*c, kWater, water);
  const int rows = std::clamp(pCopy->s32SearchInfo, 0, (int)FISH_MAX_SEARCH_ROWS);
  for (int i = 0; i < rows; i++) pCopy->sSearchInfo[i].m_minDepth += change, pCopy->sSearchInfo[i].m_maxDepth += change;
  return pCopy;
}

void T_QUARROW_vGatherAdvanced(CAdvancedSearchData* a)
{
  // This has to come first: fields skipped by the conditions below keep the values it gives them.
  Vusk_InitAdvanceSearch(a);
  a->bCovesBaysSideChannel = s_bool("CS12");
  a->bEntireLake = s_bool("CS08");
  if (!a->bEntireLake) a->bInlets = s_bool("CS09"), a->bMainLakeChannel = s_bool("CS10"), a->bCovesBaysWithInlets = s_bool("CS11");
  a->s32DepthEnum = s_s32("CS39");
  // "Less" and "greater" need one bound, which comes from the single depth setting and goes into
  // s32DepthLower. "Between" takes its two bounds from their own settings.
  if (a->s32DepthEnum == CS_DEPTH_LGB_LESS || a->s32DepthEnum == CS_DEPTH_LGB_GREATER) a->s32DepthLower = s_feet(s_s32("CS40"));
  if (a->s32DepthEnum == CS_DEPTH_LGB_BETWEEN) a->s32DepthLower = s_feet(s_s32("CS13")), a->s32DepthHigher = s_feet(s_s32("CS14"));
  a->bFlat = s_bool("CS15"), a->bGradual = s_bool("CS16"), a->bModerate = s_bool("CS17");
  a->bSharp = s_bool("CS18"), a->bVerySharp = s_bool("CS19");
  a->bNorth = s_bool("CS20"), a->bNortheast = s_bool("CS21"), a->bEast = s_bool("CS22"), a->bSoutheast = s_bool("CS23");
  a->bSouth = s_bool("CS24"), a->bSouthwest = s_bool("CS25"), a->bWest = s_bool("CS26"), a->bNorthwest = s_bool("CS27");
  a->s32SunExposure = s_s32("CS28");
  if (a->s32SunExposure > 0) a->s32Season = s_s32("CS29"), a->s32TimeOfDay = s_s32("CS30");
  a->s32ProximityEnum = s_s32("CS31");
  if (a->s32ProximityEnum <= 0) {
    a->s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
  } else {
    const U32 d = s_u32("CS38");
    // The setting holds a position, not a distance: 2 gives 100. A position past the table leaves
    // the initial distance in place.
    if (d < sizeof kDistances / sizeof kDistances[0]) a->s32ProximityDistance = kDistances[d];
    a->s32ProximitySearchType = s_s32("CS32");
  }
  a->bPointsHumps = s_bool("CS33"), a->bInsideBends = s_bool("CS34"), a->bLedgesLips = s_bool("CS35");
  a->bBasesOfDropoffs = s_bool("CS36");
  // The spots limit is read only when at least one structure kind is chosen, since it narrows
  // those.
  if (a->bPointsHumps || a->bInsideBends || a->bLedgesLips || a->bBasesOfDropoffs) a->bSpotsOnSpots = s_bool("CS37");
}

void T_QUARROW_vExecSpeciesSearch(void)
{
  // The gathered pointer may refer to this local, so it must stay in scope until the engine call
  // has returned.
  FISH_INFO_SPECIES_SEARCH_INFO copy;
  const FISH_INFO_SPECIES_SEARCH_INFO* info = T_QUARROW_pGatherSpecies(&copy);
  g_QUARROW.bSearching = true;
  if (info) Vusk_SearchLakeBySpieces(info);
  else log_me("[%d]%s: no condition record for the chosen species, season and time of day\n", __LINE__, __func__);
  s_outcome(false);
}

void T_QUARROW_vExecAdvancedSearch(void)
{
  CAdvancedSearchData local;
  // The local record stands in when the module has none allocated; it lives long enough because
  // the search runs to its end inside the call.
  CAdvancedSearchData* a = g_QUARROW.pAdvancedSearch ? g_QUARROW.pAdvancedSearch : &local;
  T_QUARROW_vGatherAdvanced(a);
  g_QUARROW.bSearching = true;
  Vusk_SearchLakeAdvanceSearch(a);
  s_outcome(true);
}

void T_QUARROW_vClearResults(void)
{
  Vusk_ClearSearchResult();
  T_QUARROW_vNote(T_QUARROW_txtResultsCleared, 2);
}

// Both depths are in feet, and s32Upper is the larger number, that is the deeper bound. They are
// capped at the lake's greatest depth before conversion, so 30 and 16 in a lake of 20 ft become 20
// and 16. In metres the values are rounded: 15 ft is 4.57 m and is stored as 5, which a search
// later reads back as 16 ft.
void T_QUARROW_vSetDepth(S32 s32Upper, S32 s32Lower)
{
  const S32 max = Vusk_GetMaxDepth(U_FEET);
  S32 upper = std::min(s32Upper, max), lower = std::min(s32Lower, max);
  if (g_QUARROW.eCurrentDepthUnit == U_METRES)
    upper = (S32)lround(dGenericConvert(upper, U_FEET, U_METRES)), lower = (S32)lround(dGenericConvert(lower, U_FEET, U_METRES));
  T_QUARROW_vResetValue(T_QUARROW_txtDepthStart, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, (S16)lower);
  T_QUARROW_vResetValue(T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, (S16)upper);
  T_QUARROW_vResetValue(T_QUARROW_txtDepthRange, T_QUARROW_txtDepthSlope, VUSK_ADVANCED, 3);
  // A range has two ends, so the single depth row is switched off and the start and end rows are
  // switched on.
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDepth, T_QUARROW_txtDepthSlope, FALSE, VUSK_ADVANCED);
  s_activate({T_QUARROW_txtDepthStart, T_QUARROW_txtDepthEnd}, T_QUARROW_txtDepthSlope);
}

void T_QUARROW_vResetMenus(void)
{
  auto lock = T_QUARROW_Lock();
  // Levels are closed from the inside out, because the selected row can only be found while its
  // list still has a row index.
  if (VUSK_menu_item* row = T_QUARROW_pSelectedRow()) row->s16CurrentFlyoutSubMenuIndex = 0;
  g_QUARROW.pFirstFlyoutSubmenu = g_QUARROW.pSelectedFlyoutSubmenuItem = nullptr;
  g_QUARROW.pFirstSubmenu = g_QUARROW.pSelectedSubmenuItem = nullptr;
  g_QUARROW.bPopupMenuUp = false;
  VUSK_TAB& tab = g_QUARROW.tabs[g_QUARROW.s16CurrentTab];
  S16 index = 0;
  VUSK_menu_item* found = nullptr;
  // The step runs once more after a match, so index counts from 1 as the tab's index does: a match
  // on the third item leaves 3.
  for (VUSK_menu_item* p = tab.pFirstItem; p && !found; p = p->pNextMenu, index++)
    if (p->eMenuType == VUSK_PNG_ACTION) found = p;
  // The old item's list must be closed before the tab's index moves on, as the lookup goes by that
  // index.
  if (VUSK_menu_item* item = T_QUARROW_pSelectedItem()) item->s16CurrentSubMenuIndex = 0;
  if (!found) return;
  found->s16CurrentSubMenuIndex = 0;
  g_QUARROW.pSelectedMenuItem = found;
  tab.s16CurrentMenuIndex = index;
}

// The presets give the deeper bound first, in feet. The structure ones differ only in depth, and
// the "Spots" ones add the fourth structure row and the spots limit.
void T_QUARROW_vLoadShallowStructure(void) { s_preset(15, 0, [] { s_structure(false, false); }); }
void T_QUARROW_vLoadShallowSpots(void) { s_preset(15, 0, [] { s_structure(true, true); }); }
void T_QUARROW_vLoadShallowShelves(void) { s_preset(15, 4, s_shelves); }
void T_QUARROW_vLoadMidDepthStructure(void) { s_preset(30, 16, [] { s_structure(false, false); }); }
void T_QUARROW_vLoadMidDepthSpots(void) { s_preset(30, 16, [] { s_structure(true, true); }); }
void T_QUARROW_vLoadDeepStructure(void) { s_preset(45, 31, [] { s_structure(false, false); }); }
void T_QUARROW_vLoadDeepSpots(void) { s_preset(45, 31, [] { s_structure(true, true); }); }
void T_QUARROW_vLoadDeepShelves(void) { s_preset(25, 16, s_shelves); }
void T_QUARROW_vLoadOtherDrops(void)
{
  // These are the two slope rows right after the three that the shelves presets set.
  s_preset(40, 5, [] { s_set({s_slopeRow(7), s_slopeRow(8)}, T_QUARROW_txtDepthSlope, 1); });
}
void T_QUARROW_vLoadOtherWeedline(void) { s_preset(15, 9, [] { s_structure(true, false); }); }
void T_QUARROW_vLoadOtherThermocline(void) { s_preset(28, 22, [] { s_structure(true, false); }); }
