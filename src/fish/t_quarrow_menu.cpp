// The fish-search menu: its three tabs and their items, finding and setting items, the
// "Species" tab built from the loaded lake's conditions, the visible window of an open list,
// "Clear Criteria" and the keys (see t_quarrow_int.h).
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "h_memory.h"
#include "l_utils.h"
#include "t_nav_chart_info.h"
#include "t_quarrow_int.h"
#include "Vusk.h"

namespace {

// The titles also serve as lookup keys. s_same compares their English text, so two entries of one
// list with equal English text could not be told apart, and a search would stop at the first.
const ARRAY_OF_STRING_PTRS txtShallow = U_WSTRING_TEXT27("Shallow"), txtMidDepth = U_WSTRING_TEXT27("Mid-Depth"),
                           txtDeep = U_WSTRING_TEXT27("Deep"), txtOther = U_WSTRING_TEXT27("Other"),
                           txtSpotOnSpots = U_WSTRING_TEXT27("Spot on Spots"),
                           txtFeedingShelves = U_WSTRING_TEXT27("Feeding Shelves"),
                           txtDropOffs = U_WSTRING_TEXT27("Drop Offs"),
                           txtWeedline = U_WSTRING_TEXT27("Structures at Weedline"),
                           txtThermocline = U_WSTRING_TEXT27("Structures at Thermocline");
const ARRAY_OF_STRING_PTRS txtClearSkies = U_WSTRING_TEXT27("Clear Skies"), txtHazy = U_WSTRING_TEXT27("Hazy Skies"),
                           txtCalm = U_WSTRING_TEXT27("Calm"), txtWindy = U_WSTRING_TEXT27("Windy"),
                           txtClear = U_WSTRING_TEXT27("Clear"), txtMurky = U_WSTRING_TEXT27("Murky/Stained");
// txtNone has a second use: s_fillTimes compares a lake's first time of day with it, so a change
// to its English text also changes that match.
const ARRAY_OF_STRING_PTRS txtNone = U_WSTRING_TEXT27("None"), txtLessThan = U_WSTRING_TEXT27("Less Than"),
                           txtGreaterThan = U_WSTRING_TEXT27("Greater Than"), txtBetween = U_WSTRING_TEXT27("Between");
const ARRAY_OF_STRING_PTRS txtFlat = U_WSTRING_TEXT27("Flat"), txtGradual = U_WSTRING_TEXT27("Gradual"),
                           txtModerate = U_WSTRING_TEXT27("Moderate"), txtSharp = U_WSTRING_TEXT27("Sharp Slope"),
                           txtVerySharp = U_WSTRING_TEXT27("Very Sharp Slope");
const ARRAY_OF_STRING_PTRS txtSunniest = U_WSTRING_TEXT27("Sunniest Areas Only"),
                           txtShadiest = U_WSTRING_TEXT27("Shadiest Areas Only");
const ARRAY_OF_STRING_PTRS txtSpring = U_WSTRING_TEXT27("Spring"), txtSummer = U_WSTRING_TEXT27("Summer"),
                           txtFall = U_WSTRING_TEXT27("Fall"), txtMorning = U_WSTRING_TEXT27("Morning"),
                           txtMidday = U_WSTRING_TEXT27("Midday"), txtAfternoon = U_WSTRING_TEXT27("Afternoon");
const ARRAY_OF_STRING_PTRS txtNorth = U_WSTRING_TEXT27("North"), txtNortheast = U_WSTRING_TEXT27("Northeast"),
                           txtEast = U_WSTRING_TEXT27("East"), txtSoutheast = U_WSTRING_TEXT27("Southeast"),
                           txtSouth = U_WSTRING_TEXT27("South"), txtSouthwest = U_WSTRING_TEXT27("Southwest"),
                           txtWest = U_WSTRING_TEXT27("West"), txtNorthwest = U_WSTRING_TEXT27("Northwest");
const ARRAY_OF_STRING_PTRS txtD25 = U_WSTRING_TEXT27("80ft, 27yds, 25m"), txtD50 = U_WSTRING_TEXT27("165ft, 55yds, 50m"),
                           txtD100 = U_WSTRING_TEXT27("320ft, 110yds, 100m"),
                           txtD250 = U_WSTRING_TEXT27("820ft, 275yds, 250m"),
                           txtD500 = U_WSTRING_TEXT27("1650ft, 550yds, 500m");
const ARRAY_OF_STRING_PTRS txtShoreline = U_WSTRING_TEXT27("Shoreline"), txtBoatRamp = U_WSTRING_TEXT27("Boat Ramp"),
                           txtVegetation = U_WSTRING_TEXT27("Vegetation"),
                           txtShallowAreas = U_WSTRING_TEXT27("Shallow Areas"),
                           txtDeepAreas = U_WSTRING_TEXT27("Deep Areas"),
                           txtBaseDropOffs = U_WSTRING_TEXT27("Base of Drop-offs"),
                           txtPoints = U_WSTRING_TEXT27("Points"), txtInsideBends = U_WSTRING_TEXT27("Inside Bends"),
                           txtLedges = U_WSTRING_TEXT27("Ledges"), txtBaysCoves = U_WSTRING_TEXT27("Bays/Coves"),
                           txtMainLake = U_WSTRING_TEXT27("Main Lake");
const ARRAY_OF_STRING_PTRS txtPointsHumps = U_WSTRING_TEXT27("Points/Humps"),
                           txtInsideBendsHoles = U_WSTRING_TEXT27("Inside Bends/Holes"),
                           txtLedgeDropOffs = U_WSTRING_TEXT27("Ledge/Drop-offs");

// Selectors start at 0 and are cleared to 0, so the first entry of each table is its default. An
// entry put in front of it would change what an untouched or cleared selector stands for.
const DB_TEXT_TABLE kWeather[] = {T_QUARROW_txtSelect, txtClearSkies, txtHazy};
const DB_TEXT_TABLE kWind[] = {T_QUARROW_txtSelect, txtCalm, txtWindy};
const DB_TEXT_TABLE kWater[] = {T_QUARROW_txtSelect, txtClear, txtMurky};
const DB_TEXT_TABLE kDepthRange[] = {txtNone, txtLessThan, txtGreaterThan, txtBetween};
const DB_TEXT_TABLE kExposure[] = {txtNone, txtSunniest, txtShadiest};
// Season and time of day have no neutral entry, so 0 is already Spring and Morning. Both rows
// start inactive, which keeps them out of the list until they are activated.
const DB_TEXT_TABLE kSunSeason[] = {txtSpring, txtSummer, txtFall};
const DB_TEXT_TABLE kSunTime[] = {txtMorning, txtMidday, txtAfternoon};
const DB_TEXT_TABLE kProximity[] = {txtNone, txtLessThan, txtGreaterThan};
const DB_TEXT_TABLE kDistance[] = {txtD25, txtD50, txtD100, txtD250, txtD500};
const DB_TEXT_TABLE kDistanceFrom[] = {txtShoreline, txtBoatRamp, txtVegetation, txtShallowAreas, txtDeepAreas,
                                       txtBaseDropOffs, txtPoints, txtInsideBends, txtLedges, T_QUARROW_txtInlets,
                                       txtBaysCoves, txtMainLake, txtDropOffs};

// Compares the English text, not the pointers, so a title made at run time can match a constant
// one. A null on either side never matches, not even another null.
bool s_same(DB_TEXT_TABLE a, DB_TEXT_TABLE b) { return a && b && strcmp(T_QUARROW_pEnglish(a), T_QUARROW_pEnglish(b)) == 0; }

// Makes an unlinked item with all other fields zero, so its links, counts and function start
// empty. With a key it also writes the start value to the database, so building a menu overwrites
// whatever the key held before. A key of 0 marks an item with no stored value.
VUSK_menu_item* s_new(VUSK_Menu_Type type, DB_TEXT_TABLE title, FOURCHARID fcid, S16 value, bool active = true)
{
  VUSK_menu_item* p = (VUSK_menu_item*)H_MEMORY_pvMalloc(sizeof(VUSK_menu_item));
  memset(p, 0, sizeof *p);
  p->eMenuType = type, p->pMenuTitle = title, p->fcid = fcid, p->s16CurrentSelection = value;
  p->bActive = active ? TRUE : FALSE;
  if (fcid) H_DATABASE_bUpdateEverythingU32(fcid, (U32)value, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  return p;
}

// The array size is taken from the table itself, so the count cannot drift from the entries, and a
// table longer than VUSK_MAX_CHOICES does not compile.
template <size_t N>
void s_choices(VUSK_menu_item* p, const DB_TEXT_TABLE (&choices)[N])
{
  static_assert(N <= VUSK_MAX_CHOICES);
  for (size_t i = 0; i < N; i++) p->pChoices[i] = choices[i];
  p->s16NumChoices = (S16)N;
}

// Takes over the item: it ends up either in the menu or freed when T_QUARROW_vAddMenu refuses it.
// Callers must therefore fill in function and choices first and not touch the pointer afterwards.
void s_add(S16 tab, VUSK_menu_item* p, DB_TEXT_TABLE owner = nullptr, DB_TEXT_TABLE row = nullptr)
{
  if (!T_QUARROW_vAddMenu(tab, p, owner, row)) H_MEMORY_vFree(p);
}

// Walks the links rather than the items, so an empty list needs no special case: pp then still
// points at the head, and the head itself is set.
void s_append(VUSK_menu_item** pp, VUSK_menu_item* p)
{
  while (*pp) pp = &(*pp)->pNextMenu;
  *pp = p;
}

// Searches one level only and does not go down into submenus. With equal titles the first one
// wins.
VUSK_menu_item* s_findIn(VUSK_menu_item* p, DB_TEXT_TABLE title)
{
  for (; p; p = p->pNextMenu)
    if (s_same(p->pMenuTitle, title)) return p;
  return nullptr;
}

// Frees the siblings in a loop and goes into submenus and flyouts by recursion, so the call depth
// follows the menu levels and not the length of a list. An empty list is fine.
void s_freeList(VUSK_menu_item* p)
{
  while (p) {
    // The link has to be read before the item is freed.
    VUSK_menu_item* next = p->pNextMenu;
    s_freeList(p->pSubMenu);
    s_freeList(p->pFlyoutSubMenu);
    H_MEMORY_vFree(p);
    p = next;
  }
}

// Lists whose inactive rows are hidden.
bool s_dependentList(const VUSK_menu_item* owner)
{
  // In these four lists the row numbers depend on which rows are active. In any other list
  // inactive rows stay visible and are counted. Every function that counts or picks rows must
  // apply this same test, or the highlight and the chosen row drift apart.
  return s_same(owner->pMenuTitle, T_QUARROW_txtProximity) || s_same(owner->pMenuTitle, T_QUARROW_txtSunAndDirection) ||
         s_same(owner->pMenuTitle, T_QUARROW_txtDepthSlope) || s_same(owner->pMenuTitle, T_QUARROW_txtStructure);
}

void s_buildOptions(void)
{
  const S16 t = VUSK_OPTIONS;
  // Starts switched on. T_QUARROW_vClearCriteria puts back the same 1, so the two places must be
  // changed together.
  s_add(t, s_new(VUSK_CHECKBOX, T_QUARROW_txtDisplayResults, FCC("CS07"), 1));
  VUSK_menu_item* p = s_new(VUSK_ACTION, T_QUARROW_txtClearResults, 0, 0);
  p->p2Function = T_QUARROW_vClearResults;
  s_add(t, p);
  p = s_new(VUSK_ACTION, T_QUARROW_txtSelectLake, 0, 0);
  p->p2Function = T_NAV_vSelectQWLakeListToCursorTo;
  s_add(t, p);
  p = s_new(VUSK_ACTION, T_QUARROW_txtClearCriteria, 0, 0);
  p->p2Function = T_QUARROW_vClearCriteria;
  s_add(t, p);
}

// Adds an action on the third level: Preset Searches, then flyoutRow, then title. The row must
// already exist, otherwise the new item is refused and freed without a message.
void s_action(DB_TEXT_TABLE flyoutRow, DB_TEXT_TABLE title, void (*fn)(void))
{
  VUSK_menu_item* p = s_new(VUSK_ACTION, title, 0, 0);
  p->p2Function = fn;
  s_add(VUSK_ADVANCED, p, T_QUARROW_txtPresetSearches, flyoutRow);
}

// Builds from the outside in, because each level is found by title under the one above it. The
// same title may appear under several rows, such as Structure under Shallow, Mid-Depth and Deep,
// since the row's own title tells them apart.
void s_buildPresets(void)
{
  const S16 t = VUSK_ADVANCED;
  s_add(t, s_new(VUSK_FLYOUT, T_QUARROW_txtPresetSearches, 0, 0));
  for (DB_TEXT_TABLE row : {(DB_TEXT_TABLE)txtShallow, (DB_TEXT_TABLE)txtMidDepth, (DB_TEXT_TABLE)txtDeep,
                            (DB_TEXT_TABLE)txtOther})
    s_add(t, s_new(VUSK_FLYOUT_SUBMENU, row, 0, 0), T_QUARROW_txtPresetSearches);
  s_action(txtShallow, T_QUARROW_txtStructure, T_QUARROW_vLoadShallowStructure);
  s_action(txtShallow, txtSpotOnSpots, T_QUARROW_vLoadShallowSpots);
  s_action(txtShallow, txtFeedingShelves, T_QUARROW_vLoadShallowShelves);
  s_action(txtMidDepth, T_QUARROW_txtStructure, T_QUARROW_vLoadMidDepthStructure);
  s_action(txtMidDepth, txtSpotOnSpots, T_QUARROW_vLoadMidDepthSpots);
  s_action(txtDeep, T_QUARROW_txtStructure, T_QUARROW_vLoadDeepStructure);
  s_action(txtDeep, txtSpotOnSpots, T_QUARROW_vLoadDeepSpots);
  s_action(txtDeep, txtFeedingShelves, T_QUARROW_vLoadDeepShelves);
  s_action(txtOther, txtDropOffs, T_QUARROW_vLoadOtherDrops);
  s_action(txtOther, txtWeedline, T_QUARROW_vLoadOtherWeedline);
  s_action(txtOther, txtThermocline, T_QUARROW_vLoadOtherThermocline);
}

// The field order matters: s_buildAdvanced fills rows by position as type, title, key, start value
// and active flag.
struct Row {
  VUSK_Menu_Type type;
  DB_TEXT_TABLE title;
  const char* key;
  S16 value;
  bool active;
};

// Rows are appended in the order given, which is also their order on screen. The owner must be on
// the Advanced tab already.
void s_rows(DB_TEXT_TABLE owner, std::initializer_list<Row> rows)
{
  for (const Row& r : rows) s_add(VUSK_ADVANCED, s_new(r.type, r.title, T_QUARROW_Key(r.key), r.value, r.active), owner);
}

// Looks the row up again by title, so it must run after s_rows has added that row. If the row is
// not found, nothing happens and the selector keeps zero choices.
template <size_t N>
void s_setChoices(DB_TEXT_TABLE owner, DB_TEXT_TABLE row, const DB_TEXT_TABLE (&choices)[N])
{
  if (VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_ADVANCED, row, owner)) s_choices(p, choices);
}

// For each popup the order is fixed: the popup, then its rows, then the choices of its selectors,
// because each step finds the previous one by title. The start values and active flags here are
// repeated in T_QUARROW_vClearCriteria, so a new default other than 0 or a new inactive row must
// be added there too.
void s_buildAdvanced(void)
{
  const S16 t = VUSK_ADVANCED;
  s_buildPresets();
  s_add(t, s_new(VUSK_POPUP, T_QUARROW_txtLakeRegion, 0, 0));
  s_rows(T_QUARROW_txtLakeRegion, {{VUSK_CHECKBOX, T_QUARROW_txtEntireLake, "CS08", 1, true},
                                                 {VUSK_CHECKBOX, T_QUARROW_txtInlets, "CS09", 0, true},
                                                 {VUSK_CHECKBOX, T_QUARROW_txtMainLakeChannel, "CS10", 0, true},
                                                 {VUSK_CHECKBOX, T_QUARROW_txtCovesBaysWithInlets, "CS11", 0, true},
                                                 {VUSK_CHECKBOX, T_QUARROW_txtCovesBaysSideChannel, "CS12", 0, true}});
  s_add(t, s_new(VUSK_POPUP, T_QUARROW_txtDepthSlope, 0, 0));
  // The three sliders start inactive and this list hides inactive rows, so at first row 2 is Flat.
  // Once Depth is activated, row 2 is Depth and Flat moves to row 3.
  s_rows(T_QUARROW_txtDepthSlope, {{VUSK_SELECTOR, T_QUARROW_txtDepthRange, "CS39", 0, true},
                                                 {VUSK_SLIDER, T_QUARROW_txtDepth, "CS40", 0, false},
                                                 {VUSK_SLIDER, T_QUARROW_txtDepthStart, "CS13", 0, false},
                                                 {VUSK_SLIDER, T_QUARROW_txtDepthEnd, "CS14", 0, false},
                                                 {VUSK_CHECKBOX, txtFlat, "CS15", 0, true},
                                                 {VUSK_CHECKBOX, txtGradual, "CS16", 0, true},
                                                 {VUSK_CHECKBOX, txtModerate, "CS17", 0, true},
                                                 {VUSK_CHECKBOX, txtSharp, "CS18", 0, true},
                                                 {VUSK_CHECKBOX, txtVerySharp, "CS19", 0, true}});
  s_setChoices(T_QUARROW_txtDepthSlope, T_QUARROW_txtDepthRange, kDepthRange);
  s_add(t, s_new(VUSK_POPUP, T_QUARROW_txtSunAndDirection, 0, 0));
  s_rows(T_QUARROW_txtSunAndDirection, {{VUSK_SELECTOR, T_QUARROW_txtExposure, "CS28", 0, true},
                                                      {VUSK_SELECTOR, T_QUARROW_txtSeason, "CS29", 0, false},
                                                      {VUSK_SELECTOR, T_QUARROW_txtTimeOfDay, "CS30", 0, false},
                                                      {VUSK_CHECKBOX, txtNorth, "CS20", 0, true},
                                                      {VUSK_CHECKBOX, txtNortheast, "CS21", 0, true},
                                                      {VUSK_CHECKBOX, txtEast, "CS22", 0, true},
                                                      {VUSK_CHECKBOX, txtSoutheast, "CS23", 0, true},
                                                      {VUSK_CHECKBOX, txtSouth, "CS24", 0, true},
                                                      {VUSK_CHECKBOX, txtSouthwest, "CS25", 0, true},
                                                      {VUSK_CHECKBOX, txtWest, "CS26", 0, true},
                                                      {VUSK_CHECKBOX, txtNorthwest, "CS27", 0, true}});
  s_setChoices(T_QUARROW_txtSunAndDirection, T_QUARROW_txtExposure, kExposure);
  s_setChoices(T_QUARROW_txtSunAndDirection, T_QUARROW_txtSeason, kSunSeason);
  s_setChoices(T_QUARROW_txtSunAndDirection, T_QUARROW_txtTimeOfDay, kSunTime);
  s_add(t, s_new(VUSK_POPUP, T_QUARROW_txtProximity, 0, 0));
  // The popup and its first row share the title Proximity. They stay distinct because a search
  // with a parent looks only in that parent's submenu, and one without a parent looks only at the
  // top level.
  s_rows(T_QUARROW_txtProximity, {{VUSK_SELECTOR, T_QUARROW_txtProximity, "CS31", 0, true},
                                                {VUSK_SELECTOR, T_QUARROW_txtDistance, "CS38", 0, false},
                                                {VUSK_SELECTOR, T_QUARROW_txtDistanceFrom, "CS32", 0, false}});
  s_setChoices(T_QUARROW_txtProximity, T_QUARROW_txtProximity, kProximity);
  s_setChoices(T_QUARROW_txtProximity, T_QUARROW_txtDistance, kDistance);
  s_setChoices(T_QUARROW_txtProximity, T_QUARROW_txtDistanceFrom, kDistanceFrom);
  s_add(t, s_new(VUSK_POPUP, T_QUARROW_txtStructure, 0, 0));
  // Limit Spots starts with the value 1 although it is inactive. Its stored value is thus already
  // set while the row is still hidden.
  s_rows(T_QUARROW_txtStructure, {{VUSK_CHECKBOX, txtPointsHumps, "CS33", 0, true},
                                                {VUSK_CHECKBOX, txtInsideBendsHoles, "CS34", 0, true},
                                                {VUSK_CHECKBOX, txtLedgeDropOffs, "CS35", 0, true},
                                                {VUSK_CHECKBOX, txtBaseDropOffs, "CS36", 0, true},
                                                {VUSK_CHECKBOX, T_QUARROW_txtLimitSpots, "CS37", 1, false}});
  VUSK_menu_item* p = s_new(VUSK_PNG_ACTION, T_QUARROW_txtExecuteSearch, 0, 0);
  p->p2Function = T_QUARROW_vExecAdvancedSearch;
  s_add(t, p);
}

// ---- the "Species" tab from the loaded lake's conditions

// A name of a fixed-size field, ended within it.
template <size_t N>
const char* s_name(const char (&field)[N], char (&out)[N + 1])
{
  memcpy(out, field, N);
  out[N] = 0;
  return out;
}

// Gives null for an index past the loaded species, or when no lake data is loaded. The count comes
// from the data, so it is clamped to the array size before it is trusted as a limit; a negative
// count becomes 0.
const SINGLE_FISH_INFO* s_speciesAt(U32 i)
{
  const VUSK_FISH_SEARCH_INFO* f = g_QUARROW.pFishSearch;
  const S32 n = f ? std::clamp(f->s32MaxFishInfo, 0, (int)FISH_MAX_SPECIES) : 0;
  return i < (U32)n ? &f->sFishInfo[i] : nullptr;
}

// Accepts a null species and then gives null, so the result of s_speciesAt can be passed straight
// in.
const FISH_INFO_SEASON* s_seasonAt(const SINGLE_FISH_INFO* sp, U32 i)
{
  const S32 n = sp ? std::clamp(sp->s32FishSeason, 0, (int)FISH_MAX_SEASONS) : 0;
  return i < (U32)n ? &sp->sFishSeason[i] : nullptr;
}

// Replaces the choices with the seasons of sp, in record order and without gaps. That order is a
// rule: the selected position is stored under CS02 and later used by s_seasonAt as the index of
// the season record. A null sp leaves the selector with no choices.
void s_fillSeasons(VUSK_menu_item* p, const SINGLE_FISH_INFO* sp)
{
  p->s16NumChoices = 0;
  const S32 n = sp ? std::min(std::clamp(sp->s32FishSeason, 0, (int)FISH_MAX_SEASONS), (int)VUSK_MAX_CHOICES) : 0;
  char name[FISH_SEASON_NAME_SIZE + 1];
  // The buffer name is overwritten on each pass and gone on return, so the stored choice must not
  // point into it.
  for (S32 i = 0; i < n; i++) p->pChoices[p->s16NumChoices++] = T_QUARROW_pSeasonText(s_name(sp->sFishSeason[i].cFishInfoSeasonName, name));
}

// Works like s_fillSeasons, one level deeper, for the times of day of one season. A null season
// gives an empty selector.
void s_fillTimes(VUSK_menu_item* p, const FISH_INFO_SEASON* se)
{
  p->s16NumChoices = 0;
  const S32 n = se ? std::min(std::clamp(se->s32FishTimeofDay, 0, (int)FISH_MAX_TIMES_OF_DAY), (int)VUSK_MAX_CHOICES) : 0;
  char name[FISH_SEASON_NAME_SIZE + 1];
  for (S32 i = 0; i < n; i++) p->pChoices[p->s16NumChoices++] = T_QUARROW_pTimeOfDayText(s_name(se->sFishTimeofDay[i].cFishInfoTimeofDay, name));
  // Only the first entry is exchanged, and only its text: a leading "None" is shown as the
  // "select" prompt, while the positions of the other entries stay the same.
  if (p->s16NumChoices > 0 && s_same(p->pChoices[0], txtNone)) p->pChoices[0] = T_QUARROW_txtSelect;
}

// Yields 0, the first choice, when the fetch does not set a value.
U32 s_u32(const char* key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(T_QUARROW_Key(key), &v, nullptr, nullptr);
  return v;
}

// The visible window of a list of count rows round the selected row.
void s_window(S16 count, S16 selected)
{
  S16& top = g_QUARROW.s16TopMenuIndex;
  S16& bottom = g_QUARROW.s16BottomMenuIndex;
  g_QUARROW.bScrollUp = g_QUARROW.bScrollDown = false;
  // Everything fits, so there is nothing to scroll. An empty list gives top 1 and bottom 0, which
  // T_QUARROW_vFindTopAndBottom uses to notice it.
  if (count <= VUSK_VISIBLE_ROWS) {
    top = 1, bottom = count;
    return;
  }
  // top is kept from the last call and may belong to a longer list, so a value that would leave
  // the window running past the end is dropped first. With 5 visible rows and a count of 9, the
  // highest valid top is 5.
  if (top < 1 || top > count - VUSK_VISIBLE_ROWS + 1) top = 1;
  if (selected <= 1) top = 1;
  else if (selected >= count) top = (S16)(count - VUSK_VISIBLE_ROWS + 1);
  else if (selected < top) top = selected;
  else if (selected > top + VUSK_VISIBLE_ROWS - 1) top = (S16)(selected - VUSK_VISIBLE_ROWS + 1);
  bottom = (S16)(top + VUSK_VISIBLE_ROWS - 1);
  g_QUARROW.bScrollUp = top > 1;
  g_QUARROW.bScrollDown = bottom < count;
}

// The owner of the open list: the selected tab item.
VUSK_menu_item* s_listOwner(void) { return g_QUARROW.pFirstSubmenu ? T_QUARROW_pSelectedItem() : nullptr; }

}  // namespace

// ---- finding and setting

void T_QUARROW_vWriteItem(VUSK_menu_item* p, S16 s16Value, bool bBoolean)
{
  p->s16CurrentSelection = s16Value;
  if (!p->fcid) return;
  if (bBoolean)
    H_DATABASE_bUpdateValueBoolean(p->fcid, s16Value ? TRUE : FALSE, P_NORMAL);
  else
    H_DATABASE_bUpdateValueU32(p->fcid, (U32)s16Value, P_NORMAL);
}

// Without a parent only the top level of the tab is searched, with one only that parent's direct
// rows. Flyout rows are never found here. The tab matters as well: Time of Day is a top-level item
// under Species and a row of Sun and Direction under Advanced.
VUSK_menu_item* T_QUARROW_pFindItem(S16 s16Tab, DB_TEXT_TABLE pString, DB_TEXT_TABLE pParent)
{
  if (s16Tab < 0 || s16Tab >= VUSK_NUM_TABS) return nullptr;
  VUSK_menu_item* first = g_QUARROW.tabs[s16Tab].pFirstItem;
  if (!pParent) return s_findIn(first, pString);
  VUSK_menu_item* owner = s_findIn(first, pParent);
  return owner ? s_findIn(owner->pSubMenu, pString) : nullptr;
}

// pString1 names the owner on the top level, and pString2 a row below it whose flyout gets the
// item. Without pString1 the item goes on the top level and pString2 is ignored. TRUE means the
// menu now owns the item; on FALSE it still belongs to the caller, as s_add relies on.
BOOLEAN T_QUARROW_vAddMenu(S16 s16Tab, VUSK_menu_item* pNewMenu, DB_TEXT_TABLE pString1, DB_TEXT_TABLE pString2)
{
  if (s16Tab < 0 || s16Tab >= VUSK_NUM_TABS || !pNewMenu) return FALSE;
  auto lock = T_QUARROW_Lock();
  VUSK_TAB& tab = g_QUARROW.tabs[s16Tab];
  // s_append hangs on whatever the item links to, so an old link would bring a foreign tail into
  // the list.
  pNewMenu->pNextMenu = nullptr;
  if (!pString1) {
    pNewMenu->pParentMenuTitle = nullptr;
    s_append(&tab.pFirstItem, pNewMenu);
    tab.s16NumMenuItems++;
    return TRUE;
  }
  VUSK_menu_item* owner = s_findIn(tab.pFirstItem, pString1);
  if (owner && pString2) owner = s_findIn(owner->pSubMenu, pString2);
  if (!owner) return FALSE;
  // The item remembers its nearest owner only: for a flyout row that is the row, not the popup
  // above it.
  pNewMenu->pParentMenuTitle = pString2 ? pString2 : pString1;
  s_append(pString2 ? &owner->pFlyoutSubMenu : &owner->pSubMenu, pNewMenu);
  (pString2 ? owner->s16NumFlyoutSubMenuItems : owner->s16NumSubMenuItems)++;
  return TRUE;
}

void T_QUARROW_vResetValue(DB_TEXT_TABLE pString, DB_TEXT_TABLE pParent, S16 s16Tab, S16 s16Value)
{
  auto lock = T_QUARROW_Lock();
  VUSK_menu_item* p = T_QUARROW_pFindItem(s16Tab, pString, pParent);
  if (!p) return;
  p->s16CurrentSelection = s16Value;
  if (p->fcid) H_DATABASE_bUpdateValueU32(p->fcid, (U32)s16Value, P_NORMAL);
}

// Changing the flag can add or remove a visible row, so the window is worked out again. That
// concerns the list open at the moment, which need not be the one changed; with no list open that
// step does nothing.
void T_QUARROW_vActivateSubMenuItem(DB_TEXT_TABLE pRow, DB_TEXT_TABLE pOwner, BOOLEAN bActive, S16 s16Tab)
{
  auto lock = T_QUARROW_Lock();
  if (VUSK_menu_item* p = T_QUARROW_pFindItem(s16Tab, pRow, pOwner)) p->bActive = bActive ? TRUE : FALSE;
  T_QUARROW_vFindTopAndBottom();
}

// ---- the visible rows of an open list

S16 T_QUARROW_s16CountRows(const VUSK_menu_item* pOwner)
{
  if (!pOwner) return 0;
  if (!s_dependentList(pOwner)) return pOwner->s16NumSubMenuItems;
  S16 n = 0;
  for (const VUSK_menu_item* p = pOwner->pSubMenu; p; p = p->pNextMenu)
    if (p->bActive) n++;
  return n;
}

// n counts visible rows from 1. In a dependent list an inactive row is passed without using up a
// number, because --n is evaluated only for rows that show. Any n below 1 or past the end gives
// null.
VUSK_menu_item* T_QUARROW_pNthRow(const VUSK_menu_item* pOwner, S16 n)
{
  if (!pOwner || n < 1) return nullptr;
  const bool dependent = s_dependentList(pOwner);
  for (VUSK_menu_item* p = pOwner->pSubMenu; p; p = p->pNextMenu)
    if ((!dependent || p->bActive) && --n == 0) return p;
  return nullptr;
}

void T_QUARROW_vSetActiveMenuItems(void)
{
  auto lock = T_QUARROW_Lock();
  VUSK_menu_item* owner = s_listOwner();
  if (!owner) {
    log_me("[%d]%s: s_pFirstSubmenu = NULL, parent menu %s\n", __LINE__, __func__, "");
    g_QUARROW.s16ActiveSubMenus = 0;
    return;
  }
  g_QUARROW.s16ActiveSubMenus = T_QUARROW_s16CountRows(owner);
}

// Order matters: first count the visible rows, then pull the selection back to the last one, then
// place the window. If Proximity drops from 3 visible rows to 1 while row 3 is selected, the
// selection becomes 1.
void T_QUARROW_vFindTopAndBottom(void)
{
  auto lock = T_QUARROW_Lock();
  VUSK_menu_item* owner = s_listOwner();
  if (!owner) return;
  T_QUARROW_vSetActiveMenuItems();
  const S16 count = g_QUARROW.s16ActiveSubMenus;
  // a row that went inactive may leave the selection past the end
  if (owner->s16CurrentSubMenuIndex > count) owner->s16CurrentSubMenuIndex = count;
  s_window(count, owner->s16CurrentSubMenuIndex);
  // bottom is 0 only when the open list has no visible row at all.
  if (g_QUARROW.s16BottomMenuIndex <= 0)
    log_me("[%d]%s: we missed something, active menus %d\n", __LINE__, __func__, (int)count);
}

// ---- building

void T_QUARROW_vInit(void)
{
  // T_QUARROW_vAddMenu takes the lock again while it is held here, so it must be one that its
  // holder can take repeatedly.
  auto lock = T_QUARROW_Lock();
  g_QUARROW.tabs[VUSK_OPTIONS].pTabTitle = T_QUARROW_txtOptions;
  g_QUARROW.tabs[VUSK_SPECIES].pTabTitle = T_QUARROW_txtSpecies;
  g_QUARROW.tabs[VUSK_ADVANCED].pTabTitle = T_QUARROW_txtAdvanced;
  s_buildOptions();
  s_buildAdvanced();
}

// Appends to the tab, so the old items must be freed with T_QUARROW_vFreeSpeciesTab before the tab
// is set up for another lake. Without lake data the selectors are still made, but the first three
// have no choices.
void T_QUARROW_vSetupSpeciesTab(void)
{
  auto lock = T_QUARROW_Lock();
  const S16 t = VUSK_SPECIES;
  VUSK_menu_item* p = s_new(VUSK_SELECTOR, T_QUARROW_txtTargetSpecies, FCC("CS01"), 0);
  const VUSK_FISH_SEARCH_INFO* f = g_QUARROW.pFishSearch;
  const S32 n = f ? std::clamp(f->s32MaxFishInfo, 0, (int)FISH_MAX_SPECIES) : 0;
  char name[FISH_SPECIES_NAME_SIZE + 1];
  // Species are listed in record order because the position stored under CS01 is used as the index
  // into sFishInfo.
  for (S32 i = 0; i < n && i < VUSK_MAX_CHOICES; i++)
    p->pChoices[p->s16NumChoices++] = T_QUARROW_pSpeciesText(s_name(f->sFishInfo[i].cFishSpeciesName, name));
  s_add(t, p);
  p = s_new(VUSK_SELECTOR, T_QUARROW_txtTimeOfYear, FCC("CS02"), 0);
  // CS01 has just been set to 0, so the seasons must be those of species 0, and below the times
  // those of its season 0.
  s_fillSeasons(p, s_speciesAt(0));
  s_add(t, p);
  p = s_new(VUSK_SELECTOR, T_QUARROW_txtTimeOfDay, FCC("CS03"), 0);
  s_fillTimes(p, s_seasonAt(s_speciesAt(0), 0));
  s_add(t, p);
  p = s_new(VUSK_SELECTOR, T_QUARROW_txtWeather, FCC("CS04"), 0);
  s_choices(p, kWeather);
  s_add(t, p);
  p = s_new(VUSK_SELECTOR, T_QUARROW_txtWind, FCC("CS05"), 0);
  s_choices(p, kWind);
  s_add(t, p);
  p = s_new(VUSK_SELECTOR, T_QUARROW_txtWater, FCC("CS06"), 0);
  s_choices(p, kWater);
  s_add(t, p);
  p = s_new(VUSK_PNG_ACTION, T_QUARROW_txtExecuteSearch, 0, 0);
  p->p2Function = T_QUARROW_vExecSpeciesSearch;
  s_add(t, p);
}

void T_QUARROW_vFreeSpeciesTab(void)
{
  auto lock = T_QUARROW_Lock();
  VUSK_TAB& tab = g_QUARROW.tabs[VUSK_SPECIES];
  // The open-list pointers belong to the current tab. They are dropped only if that is Species, so
  // a list open on another tab stays open.
  if (g_QUARROW.s16CurrentTab == VUSK_SPECIES) g_QUARROW.pFirstSubmenu = g_QUARROW.pFirstFlyoutSubmenu = nullptr;
  g_QUARROW.pSelectedMenuItem = nullptr;
  s_freeList(tab.pFirstItem);
  tab.pFirstItem = nullptr, tab.s16NumMenuItems = 0, tab.s16CurrentMenuIndex = 0;
}

// All pointers into the items are cleared before the items are freed, so none is left pointing at
// freed memory. The tab titles stay.
void T_QUARROW_vFreeMenus(void)
{
  auto lock = T_QUARROW_Lock();
  g_QUARROW.pSelectedMenuItem = g_QUARROW.pFirstSubmenu = g_QUARROW.pSelectedSubmenuItem = nullptr;
  g_QUARROW.pFirstFlyoutSubmenu = g_QUARROW.pSelectedFlyoutSubmenuItem = nullptr;
  for (VUSK_TAB& tab : g_QUARROW.tabs) {
    s_freeList(tab.pFirstItem);
    tab.pFirstItem = nullptr, tab.s16NumMenuItems = 0, tab.s16CurrentMenuIndex = 0;
  }
}

// Refills the selectors that depend on an earlier choice. Time of Year refills seasons and times;
// any other title refills the times only. Each refilled selector goes back to 0, since its old
// position may not exist in the new list.
void T_QUARROW_vModifyMenu(DB_TEXT_TABLE pWhich)
{
  auto lock = T_QUARROW_Lock();
  const SINGLE_FISH_INFO* sp = s_speciesAt(s_u32("CS01"));
  if (s_same(pWhich, T_QUARROW_txtTimeOfYear)) {
    if (VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_SPECIES, T_QUARROW_txtTimeOfYear, nullptr)) {
      s_fillSeasons(p, sp);
      T_QUARROW_vWriteItem(p, 0, false);
    }
  }
  if (VUSK_menu_item* p = T_QUARROW_pFindItem(VUSK_SPECIES, T_QUARROW_txtTimeOfDay, nullptr)) {
    // After a season refill the selection is 0, so season 0 is used directly; otherwise the season
    // chosen under CS02 decides which times are offered.
    s_fillTimes(p, s_seasonAt(sp, s_same(pWhich, T_QUARROW_txtTimeOfYear) ? 0 : s_u32("CS02")));
    T_QUARROW_vWriteItem(p, 0, false);
  }
}

// Puts values and active flags back to the defaults of the build functions, on all tabs. Flyout
// rows are left out, as they are preset actions without a stored value.
void T_QUARROW_vClearCriteria(void)
{
  auto lock = T_QUARROW_Lock();
  for (VUSK_TAB& tab : g_QUARROW.tabs)
    for (VUSK_menu_item* p = tab.pFirstItem; p; p = p->pNextMenu) {
      const S16 v = s_same(p->pMenuTitle, T_QUARROW_txtDisplayResults) ? 1 : 0;
      p->s16CurrentSelection = v;
      if (p->fcid) H_DATABASE_bUpdateEverythingU32(p->fcid, (U32)v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      for (VUSK_menu_item* r = p->pSubMenu; r; r = r->pNextMenu) {
        // These two rows have the default 1. Limit Spots is reset to 1 even though it is hidden
        // again below.
        const S16 rv = s_same(r->pMenuTitle, T_QUARROW_txtEntireLake) || s_same(r->pMenuTitle, T_QUARROW_txtLimitSpots) ? 1 : 0;
        r->s16CurrentSelection = rv;
        if (r->fcid) H_DATABASE_bUpdateEverythingU32(r->fcid, (U32)rv, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      }
    }
  const S16 a = VUSK_ADVANCED;
  // The rows hidden here are the ones s_buildAdvanced creates inactive. Each call also corrects
  // the selection and window if a list is open.
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtLimitSpots, T_QUARROW_txtStructure, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDistance, T_QUARROW_txtProximity, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDistanceFrom, T_QUARROW_txtProximity, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtSeason, T_QUARROW_txtSunAndDirection, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtTimeOfDay, T_QUARROW_txtSunAndDirection, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDepth, T_QUARROW_txtDepthSlope, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDepthStart, T_QUARROW_txtDepthSlope, FALSE, a);
  T_QUARROW_vActivateSubMenuItem(T_QUARROW_txtDepthEnd, T_QUARROW_txtDepthSlope, FALSE, a);
  // With bReloadSpecies set, neither the refill nor the message takes place.
  if (g_QUARROW.bReloadSpecies) return;
  // Runs after the loop because it reads CS01, which is 0 by now, so seasons and times become
  // those of the first species.
  T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfYear);
  T_QUARROW_vNote(T_QUARROW_txtCriteriaCleared, 2);
}

// ---- the selection

U32 T_QUARROW_u32ShownRows(DB_TEXT_TABLE* pTitles, U32 u32Max, U32* pu32Highlighted)
{
  auto lock = T_QUARROW_Lock();
  *pu32Highlighted = 0;
  const S16 t = g_QUARROW.s16CurrentTab;
  if (!g_QUARROW.bQuarrowMenuUp.load() || !g_QUARROW.bVUSKLoadingComplete.load() || t < 0 || t >= VUSK_NUM_TABS) return 0;
  U32 n = 0;
  const VUSK_menu_item* owner = s_listOwner();
  const VUSK_menu_item* row = g_QUARROW.pFirstFlyoutSubmenu ? T_QUARROW_pSelectedRow() : nullptr;
  if (row) {
    for (const VUSK_menu_item* p = row->pFlyoutSubMenu; p && n < u32Max; p = p->pNextMenu) pTitles[n++] = p->pMenuTitle;
    *pu32Highlighted = row->s16CurrentFlyoutSubMenuIndex > 0 ? (U32)row->s16CurrentFlyoutSubMenuIndex : 0;
  } else if (owner) {
    for (const VUSK_menu_item* p; n < u32Max && (p = T_QUARROW_pNthRow(owner, (S16)(n + 1))) != nullptr;)
      pTitles[n++] = p->pMenuTitle;
    *pu32Highlighted = owner->s16CurrentSubMenuIndex > 0 ? (U32)owner->s16CurrentSubMenuIndex : 0;
  } else {
    for (const VUSK_menu_item* p = g_QUARROW.tabs[t].pFirstItem; p && n < u32Max; p = p->pNextMenu) pTitles[n++] = p->pMenuTitle;
    *pu32Highlighted = g_QUARROW.tabs[t].s16CurrentMenuIndex > 0 ? (U32)g_QUARROW.tabs[t].s16CurrentMenuIndex : 0;
  }
  // A selection cut off by u32Max must not point past the titles returned: with room for 4 and row
  // 6 selected, the result is 4 titles and no highlight.
  if (*pu32Highlighted > n) *pu32Highlighted = 0;
  return n;
}

// The index counts from 1, so 0 means that nothing is selected on the tab. Inactive items count
// here, unlike in the dependent lists.
VUSK_menu_item* T_QUARROW_pSelectedItem(void)
{
  const S16 t = g_QUARROW.s16CurrentTab;
  if (t < 0 || t >= VUSK_NUM_TABS) return nullptr;
  S16 n = g_QUARROW.tabs[t].s16CurrentMenuIndex;
  if (n < 1) return nullptr;
  for (VUSK_menu_item* p = g_QUARROW.tabs[t].pFirstItem; p; p = p->pNextMenu)
    if (--n == 0) return p;
  return nullptr;
}

// Goes through T_QUARROW_pNthRow, so the index is read as a number among the visible rows. The
// same index can mean another row after one has been activated or hidden.
VUSK_menu_item* T_QUARROW_pSelectedRow(void)
{
  VUSK_menu_item* owner = s_listOwner();
  return owner ? T_QUARROW_pNthRow(owner, owner->s16CurrentSubMenuIndex) : nullptr;
}

// Needs an open flyout and a selected row. Flyout rows are all counted, active or not, which
// matches what T_QUARROW_u32ShownRows lists.
VUSK_menu_item* T_QUARROW_pSelectedFlyoutRow(void)
{
  VUSK_menu_item* row = g_QUARROW.pFirstFlyoutSubmenu ? T_QUARROW_pSelectedRow() : nullptr;
  if (!row) return nullptr;
  S16 n = row->s16CurrentFlyoutSubMenuIndex;
  for (VUSK_menu_item* p = row->pFlyoutSubMenu; p && n > 0; p = p->pNextMenu)
    if (--n == 0) return p;
  return nullptr;
}
