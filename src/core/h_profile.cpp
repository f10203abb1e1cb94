/*
 * Holds three chart and three sonar profiles in memory as key and value pairs and moves their
 * values to and from the settings database. The defaults are filled in once and can then take the
 * present settings; a load copies them into the profiles, lays the stored items over them and sets
 * the current-profile pointer. Switching, keeping a change and restoring need that pointer and
 * return FALSE before a load. A switch writes the entries in which the old and new profile differ.
 * A kept change alters the current profile in memory, and a save carries it to storage.
 */
#include "h_profile.h"

#include <atomic>

#include "h_profile_seam.h"

// ---- constants

static const FOURCHARID s_chartKeys[CHART_PROFILE_ENTRIES] = {
    FCC("SNWD"), FCC("SNCM"), FCC("SCLG"), FCC("SCSS"), FCC("SCTC"), FCC("SNUP"), FCC("SAZM"),
    FCC("SARS"), FCC("SLAY"), FCC("SCOR"), FCC("SUHD"), FCC("SDTM"), FCC("SCCP"), FCC("SCSN"),
    FCC("SCDL"), FCC("SCMB"), FCC("SVOS"), FCC("SNGA"), FCC("SCSD"), FCC("SNOS"),
};
// These index s_chartKeys directly, with no check of the key found there, so they must follow any
// reordering: 8 is 'SLAY', 4 is 'SCTC' and 19 is 'SNOS'.
static const U32 CHART_ENTRY_LAYER_MASK = 8;  // 'SLAY'
static const U32 CHART_ENTRY_LAYERS = 4;      // the entry the chart-layer defaults copy
static const U32 CHART_ENTRY_OFFSET_SPEED = 19;

// A key's position decides its storage number, so inserting or reordering keys would attach values
// already stored to other settings. 'SDSC' stands at positions 27 and 28, and each has its own
// storage item.
static const FOURCHARID s_sonarKeys[SONAR_PROFILE_ENTRIES] = {
    FCC("YTVG"), FCC("SSIN"), FCC("SSBL"), FCC("YSNF"), FCC("YSMD"), FCC("YSWA"), FCC("SRPS"), FCC("YSFI"),
    FCC("YSFS"), FCC("YUDP"), FCC("SSSP"), FCC("SSS2"), FCC("SSQL"), FCC("SSBV"), FCC("SSZW"), FCC("SSDL"),
    FCC("SSCL"), FCC("SSPL"), FCC("SSWV"), FCC("SSSS"), FCC("SSSN"), FCC("SSSL"), FCC("SITM"), FCC("SSSC"),
    FCC("SDSS"), FCC("SDSN"), FCC("SDSL"), FCC("SDSC"), FCC("SDSC"), FCC("SSS8"), FCC("SSS4"), FCC("SSRW"),
    FCC("YSSR"), FCC("YSLD"), FCC("YDPO"), FCC("SSUD"), FCC("SSBR"),
};

// Positions in s_chartKeys. This list, the next one and entry 4 together cover the 20 chart
// entries without overlap; the layer mask, entry 8, belongs to the second list.
static const U32 s_chartEntries[] = {2, 3, 9, 10, 11, 13, 14};
static const U32 s_navEntries[] = {0, 1, 5, 6, 7, 8, 12, 15, 16, 17, 18, 19};

struct MenuPair {
  FOURCHARID fcid;
  MENU_PRIORITY menu;
};
// 'SCTC' and 'SLAY' have no row, so a menu change never reaches them; 'SLAY' is kept through
// H_PROFILE_bSaveChartNonMenuSetting instead.
static const MenuPair s_chartMenus[] = {
    {FCC("SNWD"), MENU_WAYPOINT_DECLUTTERING}, {FCC("SNCM"), MENU_CONT_NAV_MODE},
    {FCC("SCLG"), MENU_LAT_LON_GRID},          {FCC("SCSS"), MENU_SPOT_SOUNDINGS},
    {FCC("SCOR"), MENU_CHART_ORIENTATION},     {FCC("SUHD"), MENU_NORTH_REFERENCE},
    {FCC("SDTM"), MENU_MAP_DATUM},             {FCC("SCCP"), MENU_COURSE_PROJECTION_LINE},
    {FCC("SCSN"), MENU_NAVAIDS_ON_BIRDS_EYE_VIEW}, {FCC("SCDL"), MENU_CHART_DETAIL_LEVEL},
    {FCC("SCMB"), MENU_MAP_BORDERS},           {FCC("SNGA"), MENU_GRID_ROTATION},
    {FCC("SCSD"), MENU_SHADED_DEPTH},          {FCC("SNUP"), MENU_NORTH_UP_INDICATOR},
    {FCC("SAZM"), MENU_AUTO_ZOOM},             {FCC("SARS"), MENU_AUTO_RANGE},
    {FCC("SVOS"), MENU_VESSEL_OFFSET},         {FCC("SNOS"), MENU_OFFSET_SPEED},
};
// The sonar menu items name their settings through their own identities, which the sonar
// menus have not published yet: no item is mapped until they do.
static const MenuPair s_sonarMenus[] = {{0, NO_PRIORITY}};

struct NonMenuPair {
  FOURCHARID fcid;   // the setting changed
  FOURCHARID entry;  // the profile entry that keeps it
};
// Two settings are kept under a different key: a change of 'SSWA' lands in entry 'YSWA' and one of
// 'SSMD' in 'YSMD'. The other rows map a key to itself.
static const NonMenuPair s_sonarNonMenu[] = {
    {FCC("SSWA"), FCC("YSWA")}, {FCC("SSMD"), FCC("YSMD")}, {FCC("SSSS"), FCC("SSSS")},
    {FCC("SSSN"), FCC("SSSN")}, {FCC("SSSL"), FCC("SSSL")}, {FCC("SITM"), FCC("SITM")},
    {FCC("SDSS"), FCC("SDSS")}, {FCC("SDSN"), FCC("SDSN")}, {FCC("SDSL"), FCC("SDSL")},
    {FCC("SDSC"), FCC("SDSC")},
};

// ---- state

static CHART_PROFILE_TYPE s_ChartProfileDefault;
static SONAR_PROFILE_TYPE s_SonarProfileDefault;
static CHART_PROFILE_TYPE s_ChartProfiles[NUM_PROFILES];
static SONAR_PROFILE_TYPE s_SonarProfiles[NUM_PROFILES];
// Points into s_ChartProfiles and stays null until a load. A reset overwrites the array in place,
// so the pointer remains valid and keeps naming the same profile number.
static CHART_PROFILE_TYPE* s_pCurrentChartProfile;
static SONAR_PROFILE_TYPE* s_pCurrentSonarProfile;
static CHART_PROFILE_TYPE* s_pNextChartProfile;
// Atomic, so that registering the callback in one thread and switching a profile in another does
// not race on the pointer.
static std::atomic<void (*)(BOOLEAN)> s_pfnChartLayerItems{nullptr};
static SONAR_PROFILE_TYPE* s_pNextSonarProfile;

// ---- helpers

static char s_digit(U32 n) { return (char)('0' + n % 10); }

// 'S', the profile digit (1..3), then the entry number + 1 as two digits.
static FOURCHARID s_chartStorageKey(U32 profile, U32 entry)
{
  // s_digit keeps the last decimal digit, so profile 2, entry 19 gives '3', '2', '0' and the key
  // 'S320'. Chart numbers end at 20 and sonar numbers start at 21, which keeps the two sets of
  // items apart.
  return FOURCC('S', s_digit(profile + 1), s_digit((entry + 1) / 10), s_digit(entry + 1));
}

// 'Sp21'..'Sp59' less 'Sp46' and 'Sp48'; entries 4 and 5 sit at the end.
static U32 s_sonarStorageNumber(U32 entry)
{
  // Entries 0..3 give 21..24, 4 and 5 give 58 and 59, 6..26 give 25..45, 27 gives 47, 28 gives 49
  // and 29..36 give 50..57. No number occurs twice; a changed formula would lose touch with items
  // already stored.
  if (entry <= 3) return 21 + entry;
  if (entry == 4 || entry == 5) return 54 + entry;
  if (entry <= 26) return 19 + entry;
  if (entry == 27) return 47;
  if (entry == 28) return 49;
  return 21 + entry;
}

static FOURCHARID s_sonarStorageKey(U32 profile, U32 entry)
{
  U32 n = s_sonarStorageNumber(entry);
  // Profile 1, entry 6 has number 25 and so the key 'S225'.
  return FOURCC('S', s_digit(profile + 1), s_digit(n / 10), s_digit(n));
}

static DB_DATA_TYPE s_u32Data(U32 v)
{
  // The value starts out empty because s_bSame compares RawData, not u32Val, and leftovers outside
  // the number could make equal settings look different.
  DB_DATA_TYPE d = {};
  d.u32Val = v;
  return d;
}

static void s_initChartDefaults(void)
{
  static BOOLEAN bDone = FALSE;
  // The defaults are filled in once per run. Later calls must not repeat it, or they would wipe
  // the present values that the vSet...DefaultValue functions have put there.
  if (bDone) return;
  bDone = TRUE;
  for (U32 i = 0; i < CHART_PROFILE_ENTRIES; i++) {
    s_ChartProfileDefault.Settings[i].fcid = s_chartKeys[i];
    s_ChartProfileDefault.Settings[i].value = s_u32Data(0);
  }
  // With no stored or present value to replace it, the layer mask starts with all 32 bits set,
  // whereas most entries start at 0.
  s_ChartProfileDefault.Settings[CHART_ENTRY_LAYER_MASK].value = s_u32Data(0xFFFFFFFFu);
  s_ChartProfileDefault.Settings[CHART_ENTRY_OFFSET_SPEED].value = s_u32Data(2);
}

static void s_initSonarDefaults(void)
{
  static BOOLEAN bDone = FALSE;
  if (bDone) return;
  bDone = TRUE;
  for (U32 i = 0; i < SONAR_PROFILE_ENTRIES; i++) {
    s_SonarProfileDefault.Settings[i].fcid = s_sonarKeys[i];
    s_SonarProfileDefault.Settings[i].value = s_u32Data(0);
  }
}

// The present value of the entry's setting, when the setting exists.
static void s_takePresent(FCID_DB_PAIR* p)
{
  // Fetching into a local copy leaves the entry's old value in place when the setting does not
  // exist.
  DB_DATA_TYPE v = {};
  if (H_DATABASE_bFetch(p->fcid, &v, nullptr, nullptr)) p->value = v;
}

static void s_write(const FCID_DB_PAIR* p) { H_DATABASE_bUpdateValue(p->fcid, p->value, P_NORMAL); }

static BOOLEAN s_bSame(DB_DATA_TYPE a, DB_DATA_TYPE b) { return a.RawData == b.RawData; }

static U32 s_current(FOURCHARID key)
{
  U32 n = 0;
  BOOLEAN bValid = FALSE;
  // A missing item or a number of 3 or more selects profile 0, so the result can index the profile
  // arrays directly.
  if (!H_DATABASE_bFetchU32(key, &n, &bValid, nullptr) || n >= NUM_PROFILES) n = 0;
  return n;
}

// Entries differing between `from` and `to` are written from `to`.
static void s_writeDifferences(const FCID_DB_PAIR* from, const FCID_DB_PAIR* to, U32 n)
{
  // Compares the two lists by position, so both must use the same key order; the live settings are
  // not read. With values 0, 5 in `from` and 0, 7 in `to`, just the second setting is written,
  // with 7.
  for (U32 i = 0; i < n; i++)
    if (!s_bSame(from[i].value, to[i].value)) s_write(&to[i]);
}

// Stores value in every entry of the profile whose key is fcid; FALSE when there is none.
static BOOLEAN s_bStore(FCID_DB_PAIR* entries, U32 n, FOURCHARID fcid, U32 value)
{
  BOOLEAN bFound = FALSE;
  // The loop runs on after a match because a key can occur twice: a new 'SDSC' value must reach
  // both sonar entries, or a later switch would write the old one from the second.
  for (U32 i = 0; i < n; i++) {
    if (entries[i].fcid != fcid) continue;
    entries[i].value = s_u32Data(value);
    bFound = TRUE;
  }
  return bFound;
}

static FOURCHARID s_menuKey(const MenuPair* table, U32 n, MENU_PRIORITY menu)
{
  // A row with key 0 is a placeholder and is passed over; 0 is also the result for a menu item
  // without a row.
  for (U32 i = 0; i < n; i++)
    if (table[i].fcid && table[i].menu == menu) return table[i].fcid;
  return 0;
}

// ---- defaults

void H_PROFILE_vSetChartDefaultValue(void)
{
  s_initChartDefaults();
  for (U32 i : s_chartEntries) s_takePresent(&s_ChartProfileDefault.Settings[i]);
}

void H_PROFILE_vSetNavDefaultValue(void)
{
  s_initChartDefaults();
  // This list includes 'SLAY', so the present layer mask replaces the all-ones default here.
  for (U32 i : s_navEntries) s_takePresent(&s_ChartProfileDefault.Settings[i]);
}

void H_PROFILE_vSetChartLayerDefaultValue(void)
{
  s_initChartDefaults();
  s_takePresent(&s_ChartProfileDefault.Settings[CHART_ENTRY_LAYERS]);
}

void H_PROFILE_vSetSonarDefaultValue(void)
{
  s_initSonarDefaults();
  for (FCID_DB_PAIR& p : s_SonarProfileDefault.Settings) s_takePresent(&p);
}

// ---- load and save

BOOLEAN H_PROFILE_bLoadChartProfile(void)
{
  s_initChartDefaults();
  for (U32 p = 0; p < NUM_PROFILES; p++) {
    // Starting from the defaults gives an entry a value even when its storage item is missing.
    // Defaults taken from present settings after this point do not reach the loaded profiles until
    // a reset or another load.
    s_ChartProfiles[p] = s_ChartProfileDefault;
    for (U32 i = 0; i < CHART_PROFILE_ENTRIES; i++) {
      DB_DATA_TYPE v = {};
      if (H_DATABASE_bFetch(s_chartStorageKey(p, i), &v, nullptr, nullptr)) s_ChartProfiles[p].Settings[i].value = v;
    }
  }
  // Repeating a load discards changes kept in memory but not saved, and the current profile is
  // chosen afresh from 'SUPC'.
  s_pCurrentChartProfile = &s_ChartProfiles[s_current(FCC("SUPC"))];
  return TRUE;
}

BOOLEAN H_PROFILE_bLoadSonarProfile(void)
{
  s_initSonarDefaults();
  for (U32 p = 0; p < NUM_PROFILES; p++) {
    s_SonarProfiles[p] = s_SonarProfileDefault;
    for (U32 i = 0; i < SONAR_PROFILE_ENTRIES; i++) {
      DB_DATA_TYPE v = {};
      if (H_DATABASE_bFetch(s_sonarStorageKey(p, i), &v, nullptr, nullptr)) s_SonarProfiles[p].Settings[i].value = v;
    }
  }
  s_pCurrentSonarProfile = &s_SonarProfiles[s_current(FCC("SUPS"))];
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveChartProfile(void)
{
  // Writes 3 x 20 = 60 items straight from memory. The arrays hold zeros until a load or reset has
  // filled them, so one of those has to come first.
  for (U32 p = 0; p < NUM_PROFILES; p++)
    for (U32 i = 0; i < CHART_PROFILE_ENTRIES; i++)
      H_DATABASE_bUpdateValue(s_chartStorageKey(p, i), s_ChartProfiles[p].Settings[i].value, P_NORMAL);
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarProfile(void)
{
  // The same for sonar, with 3 x 37 = 111 items; both 'SDSC' entries are written, under numbers 47
  // and 49.
  for (U32 p = 0; p < NUM_PROFILES; p++)
    for (U32 i = 0; i < SONAR_PROFILE_ENTRIES; i++)
      H_DATABASE_bUpdateValue(s_sonarStorageKey(p, i), s_SonarProfiles[p].Settings[i].value, P_NORMAL);
  return TRUE;
}

// ---- switching

void H_PROFILE_vSetChartLayerItems(void (*pfnSetupItems)(BOOLEAN)) { s_pfnChartLayerItems.store(pfnSetupItems); }

BOOLEAN H_PROFILE_bUpdateChartMenuSetting(S32 nSelectProfile)
{
  // The number is signed, so negative values are refused as well before it is used as an index.
  if (!s_pCurrentChartProfile || nSelectProfile < 0 || nSelectProfile >= NUM_PROFILES) return FALSE;
  s_pNextChartProfile = &s_ChartProfiles[nSelectProfile];
  // The live settings, 'SLAY' among them, must be written before the callback below, which
  // rebuilds the chart-layer items from 'SLAY'.
  s_writeDifferences(s_pCurrentChartProfile->Settings, s_pNextChartProfile->Settings, CHART_PROFILE_ENTRIES);
  // The pointer is loaded once, so the null test and the call see the same function. It is called
  // even when no setting differed; FALSE asks for the mask in 'SLAY' rather than the default one.
  if (void (*pfn)(BOOLEAN) = s_pfnChartLayerItems.load()) pfn(FALSE);
  s_pCurrentChartProfile = s_pNextChartProfile;
  return TRUE;
}

BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(S32 nSelectProfile)
{
  if (!s_pCurrentSonarProfile || nSelectProfile < 0 || nSelectProfile >= NUM_PROFILES) return FALSE;
  s_pNextSonarProfile = &s_SonarProfiles[nSelectProfile];
  // If the two 'SDSC' entries hold different values, both may be written to the one setting, and
  // entry 28, coming last, decides it.
  s_writeDifferences(s_pCurrentSonarProfile->Settings, s_pNextSonarProfile->Settings, SONAR_PROFILE_ENTRIES);
  s_pCurrentSonarProfile = s_pNextSonarProfile;
  return TRUE;
}

// ---- keeping changes

BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY menuPriority, U32 value)
{
  // Changes the profile in memory only; the live setting and the storage item are left alone.
  FOURCHARID key = s_menuKey(s_chartMenus, sizeof s_chartMenus / sizeof s_chartMenus[0], menuPriority);
  if (!key || !s_pCurrentChartProfile) return FALSE;
  return s_bStore(s_pCurrentChartProfile->Settings, CHART_PROFILE_ENTRIES, key, value);
}

BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY menuPriority, U32 value)
{
  // The table holds just its placeholder row, so the key is 0 and the result FALSE.
  FOURCHARID key = s_menuKey(s_sonarMenus, sizeof s_sonarMenus / sizeof s_sonarMenus[0], menuPriority);
  if (!key || !s_pCurrentSonarProfile) return FALSE;
  return s_bStore(s_pCurrentSonarProfile->Settings, SONAR_PROFILE_ENTRIES, key, value);
}

// The layer mask is kept in the profile's own 'SLAY' entry: kept anywhere else it would be
// written into that entry's setting on the next switch.
BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID key, U32 value)
{
  if (!s_pCurrentChartProfile) return FALSE;
  if (key == FCC("SLAY")) s_pCurrentChartProfile->Settings[CHART_ENTRY_LAYER_MASK].value = s_u32Data(value);
  return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID key, U32 value)
{
  if (!s_pCurrentSonarProfile) return FALSE;
  // A key without a row changes nothing, yet the result is still TRUE: FALSE is kept for the case
  // that nothing is loaded.
  for (const NonMenuPair& p : s_sonarNonMenu)
    if (p.fcid == key) s_bStore(s_pCurrentSonarProfile->Settings, SONAR_PROFILE_ENTRIES, p.entry, value);
  return TRUE;
}

// ---- restore and reset

BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void)
{
  if (!s_pCurrentChartProfile) return FALSE;
  s_initChartDefaults();
  // The default profile is only the yardstick here; the values written come from the current
  // profile.
  s_writeDifferences(s_ChartProfileDefault.Settings, s_pCurrentChartProfile->Settings, CHART_PROFILE_ENTRIES);
  return TRUE;
}

BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void)
{
  if (!s_pCurrentSonarProfile) return FALSE;
  s_initSonarDefaults();
  s_writeDifferences(s_SonarProfileDefault.Settings, s_pCurrentSonarProfile->Settings, SONAR_PROFILE_ENTRIES);
  return TRUE;
}

BOOLEAN H_PROFILE_bResetChartMenuSetting(void)
{
  s_initChartDefaults();
  // The current-profile pointer is not moved, so the profile in use holds the defaults at once,
  // while live settings and storage items keep their values.
  for (CHART_PROFILE_TYPE& p : s_ChartProfiles) p = s_ChartProfileDefault;
  return TRUE;
}

BOOLEAN H_PROFILE_bResetSonarMenuSetting(void)
{
  s_initSonarDefaults();
  for (SONAR_PROFILE_TYPE& p : s_SonarProfiles) p = s_SonarProfileDefault;
  return TRUE;
}
