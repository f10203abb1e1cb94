// The NMEA 2000 source menus ("NMEA2K Gateway") and the unit selectors of pressure and volume.
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "model.h"
#include "nmea2k_menus.h"
#include "t_ethernet_sources.h"
#include "nmea2ksource.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// Builds the menus in which the user picks a source for each kind of NMEA 2000 data, and the
// selectors of the pressure and volume units. GUI_vRegisterGatewayMenus registers the empty source
// sub-menus; their check lists come from the gateway menu's action, GUI_vSetupDataSourceMenus,
// which withdraws the old items and asks the source module for the current ones. The sub-menus
// share one run of item slots. The slot number is the context handed to the select and is-selected
// callbacks, which look up kind, instance and list index by it.
#define TEXT27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS NMEA2K_Gateway = TEXT27("NMEA2K Gateway");
static const ARRAY_OF_STRING_PTRS NMEA2K_Sources = TEXT27("NMEA2K Sources");
static const ARRAY_OF_STRING_PTRS Engine_1 = TEXT27("Engine 1");
static const ARRAY_OF_STRING_PTRS Engine_2 = TEXT27("Engine 2");
static const ARRAY_OF_STRING_PTRS Tank_1 = TEXT27("Tank 1");
static const ARRAY_OF_STRING_PTRS Tank_2 = TEXT27("Tank 2");
static const ARRAY_OF_STRING_PTRS Speed_Through_Water = TEXT27("Speed Through Water");
static const ARRAY_OF_STRING_PTRS Depth = TEXT27("Depth");
static const ARRAY_OF_STRING_PTRS Attitude = TEXT27("Attitude");
static const ARRAY_OF_STRING_PTRS Heading = TEXT27("Heading");
static const ARRAY_OF_STRING_PTRS Air_Temperature = TEXT27("Air Temperature");
static const ARRAY_OF_STRING_PTRS Water_Temperature = TEXT27("Water Temperature");
static const ARRAY_OF_STRING_PTRS Humidity = TEXT27("Humidity");
static const ARRAY_OF_STRING_PTRS Pressure = TEXT27("Pressure");
static const ARRAY_OF_STRING_PTRS Wind = TEXT27("Wind");
static const ARRAY_OF_STRING_PTRS Units_Pressure = TEXT27("Units - NMEA2K Pressure");
static const ARRAY_OF_STRING_PTRS hPa_kPa = TEXT27("hPa/kPa");
static const ARRAY_OF_STRING_PTRS inHg_PSI = TEXT27("inHg/PSI");
static const ARRAY_OF_STRING_PTRS Units_Volume = TEXT27("Units-Volume");
static const ARRAY_OF_STRING_PTRS Liters = TEXT27("Liters");
static const ARRAY_OF_STRING_PTRS US_Gallons = TEXT27("U.S. Gallons");

// The source sub-menus in the order they are filled: kind, instance, name, menu priority.
struct SourceMenu {
  E_SOURCE_TYPE eKind;
  U8 u8Instance;
  DB_TEXT_TABLE pName;
  MENU_PRIORITY priority;
};
// Registration and filling both walk this table and the name list is sized from it, so a new row
// is all a further sub-menu needs here. Instances count from 1.
static const SourceMenu s_aSourceMenus[] = {
    {e_NMEA2kSourceEngine, 1, Engine_1, MENU_DATA_SOURCES_ENGINESOURCES_1},
    {e_NMEA2kSourceEngine, 2, Engine_2, MENU_DATA_SOURCES_ENGINESOURCES_2},
    {e_NMEA2kSourceTank, 1, Tank_1, MENU_DATA_SOURCES_FUELTANKSOURCES_1},
    {e_NMEA2kSourceTank, 2, Tank_2, MENU_DATA_SOURCES_FUELTANKSOURCES_2},
    {e_NMEA2kSourceSpeed, 1, Speed_Through_Water, MENU_DATA_SOURCES_STW},
    {e_NMEA2kSourceDepth, 1, Depth, MENU_DATA_SOURCES_DEPTH},
    {e_NMEA2kSourceAttitude, 1, Attitude, MENU_DATA_SOURCES_ATTITUDE},
    {e_NMEA2kSourceHeading, 1, Heading, MENU_DATA_SOURCES_HEADING},
    {e_NMEA2kSourceTempAir, 1, Air_Temperature, MENU_DATA_SOURCES_TEMPAIR},
    {e_NMEA2kSourceTempWater, 1, Water_Temperature, MENU_DATA_SOURCES_TEMPWATER},
    {e_NMEA2kSourceHumidity, 1, Humidity, MENU_DATA_SOURCES_HUMIDITY},
    {e_NMEA2kSourcePressure, 1, Pressure, MENU_DATA_SOURCES_PRESSURE},
    {e_NMEA2kSourceWind, 1, Wind, MENU_DATA_SOURCES_WIND},
};

namespace {
// What an item slot stands for: entry u32Index of the list the source module gave for this kind
// and instance. It holds for that list only, so each rebuild writes it anew.
struct MenuItemContext {
  E_SOURCE_TYPE eSourceType;
  U8 u8Instance;
  U32 u32Index;
};
}  // namespace

// Item texts: 128 bytes hold the wide form of a text of 62 characters.
enum { ITEM_TEXT_BYTES = 128, ITEM_TEXT_CHARS = ITEM_TEXT_BYTES / 2 - 2 };

// The slot arrays run in parallel: slot n has its context, text, language pointers and parent menu
// at index n. Slots below s_u32ItemCount are the registered items.
static MenuItemContext s_aMenuItemContext[NMEA2K_MAX_SOURCE_ITEMS];
static char s_strSourceName[NMEA2K_MAX_SOURCE_ITEMS][ITEM_TEXT_BYTES];
static const char* s_MenuItemName[NMEA2K_MAX_SOURCE_ITEMS][NUMBER_OF_LANGUAGES];
static DB_TEXT_TABLE s_MenuName[NMEA2K_MAX_SOURCE_ITEMS];
static U32 s_u32ItemCount;
static BOOLEAN s_bNamesSet;
static char s_aBlocks[NMEA2K_MAX_SOURCES][NMEA2K_SOURCE_INFO_LEN];  // one rebuild at a time (RES_DATA_SOURCE)

// ---- the gateway menu -------------------------------------------------------------------------

void GUI_vRegisterGatewayMenus(void)
{
  static const DB_TEXT_TABLE sources[] = {NMEA2K_Sources};
  U_MENU_bRegisterMainSubMenuWithAction(NMEA2K_Gateway, Accessories, MENU_GATEWAY, sources, sources, nullptr, 1,
                                        M_BASIC, GUI_vSetupDataSourceMenus);
  // The menu task keeps the name lists: one static list per sub-menu, its own name.
  static DB_TEXT_TABLE names[sizeof s_aSourceMenus / sizeof s_aSourceMenus[0]];
  for (U32 i = 0; i < sizeof s_aSourceMenus / sizeof s_aSourceMenus[0]; i++) {
    const SourceMenu& m = s_aSourceMenus[i];
    names[i] = m.pName;
    U_MENU_bRegisterSubMenuSubMenu(m.pName, NMEA2K_Sources, nullptr, m.priority, &names[i], &names[i], nullptr, 1,
                                   M_BASIC);
  }
}

void GUI_vUnRegisterGatewayMenus(void)
{
  U_MENU_bUnregisterMainMenuItem(NMEA2K_Gateway, Accessories);
  T_ETHERNET_vHandleNMEA2kNetSourceStatus(FALSE, 255);
}

// Turns a source block of lines into one line of text: the first line is dropped and each later
// break becomes ", SN". For example "A\nB\n7" gives "B, SN7". A null block or one without a break
// gives an empty text.
void GUI_vSourceItemText(const char* pBlock, char* pText, U32 u32Size)
{
  if (!pText || u32Size == 0) return;
  pText[0] = 0;
  if (!pBlock) return;
  // The length is bounded, so a block that fills its whole buffer without a terminator is not read
  // past its end.
  const size_t n = strnlen(pBlock, NMEA2K_SOURCE_INFO_LEN);
  const char* firstBreak = (const char*)memchr(pBlock, '\n', n);
  if (!firstBreak) return;
  U32 o = 0;
  // One byte is kept back for the terminator throughout, so a long text is cut, even inside the ",
  // SN".
  for (size_t i = (size_t)(firstBreak - pBlock) + 1; i < n && o + 1 < u32Size; i++) {
    if (pBlock[i] != '\n') {
      pText[o++] = pBlock[i];
      continue;
    }
    for (const char* s = ", SN"; *s && o + 1 < u32Size; s++) pText[o++] = *s;
  }
  pText[o] = 0;
}

U32 GUI_u32SourceItemCount(void) { return s_u32ItemCount; }
// The pointer leads into the slot's buffer, which holds the text after its conversion to the wide
// form and is overwritten by the next rebuild.
const char* GUI_pcSourceItemText(U32 u32Item) { return u32Item < s_u32ItemCount ? s_strSourceName[u32Item] : nullptr; }

static void s_setUpNames(void)
{
  if (s_bNamesSet) return;
  // Every language points at the same buffer. The pointers stay right when a rebuild changes the
  // text, so they are set only once.
  for (U32 i = 0; i < NMEA2K_MAX_SOURCE_ITEMS; i++)
    for (U32 l = 0; l < NUMBER_OF_LANGUAGES; l++) s_MenuItemName[i][l] = s_strSourceName[i];
  s_bNamesSet = TRUE;
}

// One sub-menu's items: nothing for a list holding only "None"; a failed registration ends it.
static void s_fill(const SourceMenu& m)
{
  const U32 count = NMEA2kSource_u32GetSourceInfo(m.eKind, m.u8Instance, s_aBlocks);
  if (count <= 1) return;
  // Slots run on across sub-menus while i restarts. If Engine 1 lists 3 sources, Engine 2 one and
  // Tank 1 two, Engine 1 takes slots 0 to 2, Engine 2 none, and Tank 1 slots 3 and 4 with indexes
  // 0 and 1.
  for (U32 i = 0; i < count && s_u32ItemCount < NMEA2K_MAX_SOURCE_ITEMS; i++) {
    const U32 n = s_u32ItemCount;
    // The text is cut to 62 characters because the next call widens it in place within the same
    // 128 bytes.
    GUI_vSourceItemText(s_aBlocks[i], s_strSourceName[n], ITEM_TEXT_CHARS + 1);
    U_WSTRING_vReplaceNarrowWithWide(s_strSourceName[n]);
    // The context is complete before the item is registered, as the callbacks find their source
    // through it.
    s_aMenuItemContext[n] = {m.eKind, m.u8Instance, i};
    if (!U_MENU_bRegisterSubMenuCheckListMenu(s_MenuItemName[n], m.pName, nullptr,
                                              (MENU_PRIORITY)(MENU_DATA_SOURCES_LIST_START + n), n,
                                              GUI_bIsDataSourceSelected, GUI_bUserSelectDataSource, M_BASIC))
      return;
    // The slot counts only after a successful registration. A failed one stays free, so the next
    // sub-menu reuses it and no rebuild tries to withdraw it.
    s_MenuName[n] = m.pName;
    s_u32ItemCount++;
  }
}

void GUI_vSetupDataSourceMenus(void)
{
  // The lock covers the whole rebuild, since the block buffer, the slots and their count are
  // shared by all sub-menus.
  L_MUTEX_LockWait(RES_DATA_SOURCE);
  s_setUpNames();
  // The old items go first, while the slots still hold the menus and texts they were registered
  // with; filling overwrites both.
  for (U32 i = 0; i < s_u32ItemCount; i++) U_MENU_bUnregisterSubMenuItem(s_MenuName[i], s_MenuItemName[i]);
  s_u32ItemCount = 0;
  for (const SourceMenu& m : s_aSourceMenus) s_fill(m);
  L_MUTEX_Unlock(RES_DATA_SOURCE);
}

BOOLEAN GUI_bUserSelectDataSource(U32 u32Context)
{
  // A context at or past the current count, such as one from a longer earlier list, is refused
  // without a key sound.
  if (u32Context >= NMEA2K_MAX_SOURCE_ITEMS || u32Context >= s_u32ItemCount) return FALSE;
  const MenuItemContext& c = s_aMenuItemContext[u32Context];
  const BOOLEAN ok = NMEA2kSource_bSetSelectedSource(c.eSourceType, c.u8Instance, c.u32Index);
  L_SEMA_Signal(ok ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
  return ok;
}

BOOLEAN GUI_bIsDataSourceSelected(U32 u32Context)
{
  if (u32Context >= NMEA2K_MAX_SOURCE_ITEMS || u32Context >= s_u32ItemCount) return FALSE;
  const MenuItemContext& c = s_aMenuItemContext[u32Context];
  // The choice is not stored here: the check mark follows the source module's current index, so it
  // also shows a change made elsewhere.
  return NMEA2kSource_u32GetSourceIndex(c.eSourceType, c.u8Instance) == c.u32Index;
}

// ---- units ------------------------------------------------------------------------------------

static void s_validUnit(FOURCHARID key, UNIT_TYPE unit)
{
  BOOLEAN valid = FALSE;
  // The default is written only when the item is absent or invalid, so a unit already chosen is
  // kept.
  if (!H_DATABASE_bFetchU32(key, nullptr, &valid, nullptr) || !valid)
    H_DATABASE_bUpdateEverythingU32(key, unit, P_NORMAL, D_UNITS, nullptr, DB_NEVER_STALE);
}

void GUI_vRegisterNMEA2KUnits(void)
{
  // Domestic models get PSI and U.S. gallons as defaults and no selectors; the others start with
  // kPa and litres and may choose.
  if (MODEL_bDomesticModel()) {
    s_validUnit(FCC("SUPN"), U_PSI);
    s_validUnit(FCC("SUFR"), U_USGALLONS);
    return;
  }
  s_validUnit(FCC("SUPN"), U_KPA);
  s_validUnit(FCC("SUFR"), U_LITRES);
  // Texts and units pair up by position: choosing entry 1, "inHg/PSI", stands for U_PSI. Both
  // lists of a pair must keep the same order and length.
  static const DB_TEXT_TABLE pressures[] = {hPa_kPa, inHg_PSI};
  static const U32 pressureUnits[] = {U_KPA, U_PSI};
  static const DB_TEXT_TABLE volumes[] = {Liters, US_Gallons};
  static const U32 volumeUnits[] = {U_LITRES, U_USGALLONS};
  U_MENU_bRegisterMainSelectorMenu(Units_Pressure, Setup, MENU_UNITS_PRESSURE, FCC("SUPN"), 2, pressures, pressureUnits,
                                   M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(Units_Volume, Setup, MENU_UNITS_VOLUME, FCC("SUFR"), 2, volumes, volumeUnits, M_BASIC);
}

void GUI_vUnRegisterNMEA2KUnits(void)
{
  // Mirrors the registration, which adds no selectors on a domestic model.
  if (MODEL_bDomesticModel()) return;
  U_MENU_bUnregisterMainMenuItem(Units_Pressure, Setup);
  U_MENU_bUnregisterMainMenuItem(Units_Volume, Setup);
}
