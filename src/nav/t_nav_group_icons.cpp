// Icon categories: the nine themed lists that narrow the 83 waypoint icons for an icon row, and
// the row hooks that keep an edit window's dependent rows in step (the icon list after a
// category change, a track's colour row after a style change).
#include "t_nav_group_int.h"
#include "u_wstring.h"

// Serves constant icon tables by category number and applies them to the rows of an open edit
// window. The tables and the category names share one index, and callers get pointers into static
// storage that stay good for the whole run. When the category row changes, its hook reads the new
// number, looks up the list and points the icon row at it. The style hooks work on rows at fixed
// places instead, so they depend on the row order of the windows that use them.
static const U16 s_au16Environment[] = {DUCK1_ICON,      TIMBER_ICON,  WEED1_ICON,   WRECK1_ICON, STUMP_ICON,  DROP_OFF_ICON,
                                        REEF_ICON_ICON,  GOOD_CATCH_ICON, SAND_BAR_ICON, ROCKS1_ICON, GRAVEL_ICON, SAND_ICON,
                                        TURKEY_ICON,     GROUSE_ICON,  MUD_ICON,     GRASS_ICON};
static const U16 s_au16Fish[] = {FISH1_ICON,   BASS_ICON,    PANFISH_ICON,  TROUT_ICON,  STRIPER_ICON,
                                 REDFISH_ICON, SAILFISH_ICON, MACKERAL_ICON, LOBSTER_ICON};
static const U16 s_au16Recreation[] = {CAMP1_ICON,     RESTAURANT1_ICON, PLAYGROUND_ICON, BEACH_ICON,
                                       WATER_SKI_ICON, SWIM_AREA_ICON,   PICNIC_ICON};
static const U16 s_au16Navigation[] = {ANCHOR1_ICON,     AIRPORT1_ICON,         BOATRAMP1_ICON,          BRIDGE_ICON_ICON,
                                       BUOY1_ICON,       HOME1_ICON,            MOOR1_ICON,              PIER1_ICON,
                                       SLIP1_ICON,       COAST_GUARD_ICON,      CAR_ICON,                DAM_ICON,
                                       INFORMATION_ICON, BEACON_ICON,           WAYPOINT_SNAPSHOT_ICON,  WAYPOINT_RECORDING_ICON,
                                       CORVIO_ANCHORIX_ICON};
static const U16 s_au16Supplies[] = {BEVERAGE1_ICON, GAS1_ICON, PHONE1_ICON, SHOWER_ICON, WATER_ICON};
// Lists may overlap: ROCKS1_ICON is also under Environment, and MOB_ICON also forms the separate
// MOB list.
static const U16 s_au16Alerts[] = {DANGER1_ICON, ROCKS1_ICON, NO_ANCHOR_ICON, NO_HORN_ICON, MOB_ICON, RESTRICTED_AREA_ICON};
static const U16 s_au16Geometry[] = {WAYPOINT1_ICON, CIRCLE_ICON, CROSS1_ICON, FINE_CROSS_ICON,
                                     DIAMOND_ICON,   FLAG_ICON,   PATTERN_ICON};
static const U16 s_au16Ice[] = {WAYPOINT_ICE_ICON, BAD_ICE_HOLE_ICON, CRACK_IN_ICE_ICON, ICE_ICON,          THIN_ICE_ICON,
                                ATV_ICON,          SNOWMOBILE_ICON,   SNOWFLAKE_ICON,    ICE_SHACK_ICON,    GOOD_ICE_HOLE_ICON,
                                ICE_TROUT_ICON,    ICE_CRAPPIE_ICON,  ICE_PERCH_ICON,    ICE_PIKE_ICON,     ICE_WALLEYE_ICON,
                                ICE_FISHING_ICON};
// Kept outside the category numbering and reached only through T_NAV_GROUP_pMobIconList.
static const U16 s_au16Mob[] = {MOB_ICON};

// Every icon in enumeration order.
static const struct ALL_ICONS {
  // Sized by the highest icon number included, so an icon numbered above WAYPOINT_ICE_ICON would
  // be absent from the full list.
  U16 a[WAYPOINT_ICE_ICON + 1];
  // Being constexpr, it lets the table be filled at compile time, before any start-up code could
  // read it. The a{} is there because a constexpr constructor had to initialise every member
  // before C++20.
  constexpr ALL_ICONS() : a{}
  {
    for (U16 i = 0; i <= WAYPOINT_ICE_ICON; i++) a[i] = i;
  }
} s_all;

// Takes the count from the array itself, so adding an icon needs no second edit; s_au16Supplies,
// for one, gives 5. It works on true arrays only, as a pointer would give a wrong count.
#define LIST(x) {x, (U16)(sizeof x / sizeof x[0])}
// The order must match s_StringListIconCategory, since one number picks both: 5 is Supplies here
// and there.
static const ICONCATEGORY_LIST s_aLists[ICONCATEGORY_COUNT] = {
    {s_all.a, WAYPOINT_ICE_ICON + 1}, LIST(s_au16Environment), LIST(s_au16Fish),     LIST(s_au16Recreation),
    LIST(s_au16Navigation),           LIST(s_au16Supplies),    LIST(s_au16Alerts),   LIST(s_au16Geometry),
    LIST(s_au16Ice)};
static const ICONCATEGORY_LIST s_mob = LIST(s_au16Mob);
#undef LIST

static const ARRAY_OF_STRING_PTRS s_txtAll = U_WSTRING_TEXT27("All"), s_txtEnvironment = U_WSTRING_TEXT27("Environment"),
                                  s_txtFish = U_WSTRING_TEXT27("Fish"), s_txtRecreation = U_WSTRING_TEXT27("Recreation"),
                                  s_txtNavigation = U_WSTRING_TEXT27("Navigation"), s_txtSupplies = U_WSTRING_TEXT27("Supplies"),
                                  s_txtAlerts = U_WSTRING_TEXT27("Alerts"), s_txtGeometry = U_WSTRING_TEXT27("Geometry"),
                                  s_txtIce = U_WSTRING_TEXT27("Ice Fishing");
static const char* const* const s_StringListIconCategory[ICONCATEGORY_COUNT] = {
    s_txtAll, s_txtEnvironment, s_txtFish, s_txtRecreation, s_txtNavigation, s_txtSupplies, s_txtAlerts, s_txtGeometry, s_txtIce};

// Gives nullptr for a number outside the table. The parameter is unsigned, so a negative value
// turns into a large one and is refused too.
const ICONCATEGORY_LIST* T_NAV_GROUP_pIconCategoryList(U32 u32Category)
{
  return u32Category < ICONCATEGORY_COUNT ? &s_aLists[u32Category] : nullptr;
}
const ICONCATEGORY_LIST* T_NAV_GROUP_pMobIconList(void) { return &s_mob; }
const char* const* const* T_NAV_GROUP_ppIconCategoryNames(void) { return s_StringListIconCategory; }

// Works on the first string-list row that is directly followed by an icon-array row. Choosing
// category 5 gives the icon row the Supplies list with 5 icons and position 0.
void T_NAV_GROUP_vEditIconCategoryChange(POPUP_EDIT_WINDOW* pWindow)
{
  EDIT_FIELD* rows = pWindow ? pWindow->pEditFields : nullptr;
  // Both names are tested, so the row after i is never the empty end row. A null window gives null
  // rows and the loop does not start.
  for (int i = 0; rows && rows[i].name && rows[i + 1].name; i++) {
    if (rows[i].type != EDIT_TYPE_STRING_LIST || rows[i + 1].type != EDIT_TYPE_ICON_ARRAY) continue;
    const ICONCATEGORY_LIST* l = T_NAV_GROUP_pIconCategoryList((U8)rows[i].value_string[0]);
    if (!l) return;  // no such category: the icon row stays
    rows[i + 1].pu16IconList = l->pu16Icons;
    rows[i + 1].nDisplayList = l->u16Count;
    // The old position may lie beyond the new list: position 40 of the full list has no
    // counterpart among 5 Supplies icons.
    rows[i + 1].value_string[0] = 0;
    return;
  }
}

// Checks the name of each row from 0 to i, so a window with fewer rows yields nullptr instead of a
// row past its end.
static EDIT_FIELD* s_row(POPUP_EDIT_WINDOW* w, int i)
{
  for (int k = 0; w && w->pEditFields && k <= i; k++)
    if (!w->pEditFields[k].name) return nullptr;
  return w ? &w->pEditFields[i] : nullptr;
}

// Expects the style in row 2 and the colour in row 3; if either is missing, nothing changes.
void T_NAV_GROUP_vEditTrackStyleChange(POPUP_EDIT_WINDOW* pWindow)
{
  EDIT_FIELD *style = s_row(pWindow, 2), *colour = s_row(pWindow, 3);
  if (!style || !colour) return;
  const U8 v = (U8)style->value_string[0];
  // Style values 1, 2 and 3 keep the colour row active, while 0 or 4, for example, make it
  // inactive.
  colour->bInactive = v != 1 && v != 2 && v != 3;
}

// The style value plays no part here: the colour row is made active whatever was chosen.
void T_NAV_GROUP_vEditTrailixStyleChange(POPUP_EDIT_WINDOW* pWindow)
{
  EDIT_FIELD* colour = s_row(pWindow, 3);
  if (colour) colour->bInactive = FALSE;
}
