// The readout selection menus of the NMEA 2000 pages.
#include "nmea2k_readout.h"

#include "g_art.h"
#include "l_timer.h"
#include "l_sema.h"
#include "nmea2k_data.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_view.h"

#include <mutex>

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

namespace {

T27(Grp_Off, "Off");
T27(Grp_System, "System");
T27(Grp_Speed, "Speed");
T27(Grp_Depth, "Depth");
T27(Grp_Vessel, "Vessel");
T27(Grp_Environment, "Environment");
T27(Grp_Engine1, "Engine 1");
T27(Grp_Engine2, "Engine 2");
T27(Grp_Wind, "Wind");

T27(It_Time, "Time");
T27(It_Date, "Date");
T27(It_Utc, "UTC Time");
T27(It_Cog, "Course Over Ground");
T27(It_Heading, "Heading");
T27(It_PortTrim, "Port Trim Tab");
T27(It_StbdTrim, "Starboard Trim Tab");
T27(It_Position, "Position");
T27(It_Rot, "Rate of Turn");
T27(It_Pitch, "Pitch");
T27(It_Roll, "Roll");
T27(It_Altitude, "Altitude");
T27(It_Tank1, "Tank Level 1");
T27(It_Tank2, "Tank Level 2");
T27(It_FuelDist, "Fuel (Dist)");
T27(It_FuelTime, "Fuel (Time)");
T27(It_TotalFuel, "Total Fuel");
T27(It_FuelEcon, "Fuel Econ");
T27(It_TripFuel, "Trip Fuel");
T27(It_Depth, "NMEA2K Depth");
T27(It_Stw, "Speed Through Water");
T27(It_Sog, "Speed Over Ground");
T27(It_WaterTemp, "Temperature(Water)");
T27(It_AirTemp, "Temperature (Air)");
T27(It_Baro, "Barometric Pressure");
T27(It_Humidity, "Relative Humidity");
T27(It_Rpm, "Engine RPM");
T27(It_Hours, "Engine Hours");
T27(It_FuelRate, "Fuel Rate");
T27(It_OilP, "Oil Pressure");
T27(It_OilT, "Oil Temp");
T27(It_CoolantP, "Coolant Pressure");
T27(It_BoostP, "Boost Pressure");
T27(It_EngineT, "Engine Temp");
T27(It_Trim, "Engine Trim Angle");
T27(It_Aws, "Apparent Wind Speed");
T27(It_Awa, "Apparent Wind Angle");
T27(It_Tws, "True Wind Speed");
T27(It_Twa, "True Wind Angle");
T27(It_Gwd, "Ground Wind Direction");

const ARRAY_OF_STRING_PTRS aSubMenuItems[10] = {
    U_WSTRING_TEXT27("Readout 1"), U_WSTRING_TEXT27("Readout 2"), U_WSTRING_TEXT27("Readout 3"),
    U_WSTRING_TEXT27("Readout 4"), U_WSTRING_TEXT27("Readout 5"), U_WSTRING_TEXT27("Readout 6"),
    U_WSTRING_TEXT27("Readout 7"), U_WSTRING_TEXT27("Readout 8"), U_WSTRING_TEXT27("Readout 9"),
    U_WSTRING_TEXT27("Readout 10"),
};

// The group sub-menus in the order of the group values 0 to 7 on the pages.
const ARRAY_OF_STRING_PTRS* const s_pageGroups[8] = {&Grp_System, &Grp_Speed,   &Grp_Depth,   &Grp_Vessel,
                                                     &Grp_Environment, &Grp_Engine1, &Grp_Engine2, &Grp_Wind};
// Outside the pages the same values mean other groups: 0 is "Off" and depth has none, so value 2
// reads "Speed" here but "Depth" on a page. The group column of ReadItemInfoArray indexes
// s_pageGroups, not this table.
const ARRAY_OF_STRING_PTRS* const s_otherGroups[8] = {&Grp_Off,     &Grp_System,  &Grp_Speed,   &Grp_Vessel,
                                                      &Grp_Environment, &Grp_Engine1, &Grp_Engine2, &Grp_Wind};
enum { G_SYSTEM = 0, G_SPEED = 1, G_DEPTH = 2, G_VESSEL = 3, G_ENVIRONMENT = 4, G_ENGINE1 = 5, G_ENGINE2 = 6, G_WIND = 7 };

typedef struct tag_ItemInfo {
  DATA_ID Dataid;
  U32 group;
  const ARRAY_OF_STRING_PTRS* pSubMenuItemName;
} READITEMINFO;

// The row number is the key in m_SubItemMap and also gives the menu priority. A new row needs the
// bound 49 raised in vRegisterReadoutItems too. Both engines share texts such as "Engine RPM", so
// only group and text together identify a row.
const READITEMINFO ReadItemInfoArray[49] = {
    {DI_CURRENT_LOCAL_TIME, G_SYSTEM, &It_Time},
    {DI_CURRENT_LOCAL_DATE, G_SYSTEM, &It_Date},
    {DI_UTC_TIME, G_SYSTEM, &It_Utc},
    {DI_COURSE_OVER_GROUND_TRUE, G_VESSEL, &It_Cog},
    {DI_HEADING_TRUE, G_VESSEL, &It_Heading},
    {DI_TRIM_TABS_POSITION, G_VESSEL, &It_PortTrim},
    {DI_TRIM_STARBOARD_TABS_POSITION, G_VESSEL, &It_StbdTrim},
    {DI_POSITION_1, G_VESSEL, &It_Position},
    {DI_RATE_OF_TURN, G_VESSEL, &It_Rot},
    {DI_PITCH, G_VESSEL, &It_Pitch},
    {DI_ROLL, G_VESSEL, &It_Roll},
    {DI_ALTITUDE, G_VESSEL, &It_Altitude},
    {DI_TANK_FUEL0_LEVEL, G_VESSEL, &It_Tank1},
    {DI_TANK_FUEL1_LEVEL, G_VESSEL, &It_Tank2},
    {DI_DISTANCE_TO_EMPTY, G_VESSEL, &It_FuelDist},
    {DI_TIME_TO_EMPTY, G_VESSEL, &It_FuelTime},
    {DI_TOTAL_FUEL_LEVEL, G_VESSEL, &It_TotalFuel},
    {DI_FUEL_ECONOMY_MPG, G_VESSEL, &It_FuelEcon},
    {DI_TRIP_FUEL_USED, G_VESSEL, &It_TripFuel},
    {DI_DEPTH, G_DEPTH, &It_Depth},
    {DI_SPEED_THROUGH_WATER, G_SPEED, &It_Stw},
    {DI_SPEED_OVER_GROUND_GPS_SPEED, G_SPEED, &It_Sog},
    {DI_SEA_TEMPERATURE, G_ENVIRONMENT, &It_WaterTemp},
    {DI_AIR_TEMPERATURE_OUTSIDE, G_ENVIRONMENT, &It_AirTemp},
    {DI_BAROMETRIC_PRESSURE, G_ENVIRONMENT, &It_Baro},
    {DI_HUMIDITY_OUTSIDE, G_ENVIRONMENT, &It_Humidity},
    {DI_ENGINE0_RPM, G_ENGINE1, &It_Rpm},
    {DI_ENGINE_HOURS, G_ENGINE1, &It_Hours},
    {DI_FUEL_RATE_GAL_PER_HR, G_ENGINE1, &It_FuelRate},
    {DI_ENGINE0_OIL_PRESSURE, G_ENGINE1, &It_OilP},
    {DI_ENGINE0_OIL_TEMPERATURE, G_ENGINE1, &It_OilT},
    {DI_COOLANT_PRESSURE, G_ENGINE1, &It_CoolantP},
    {DI_BOOST_PRESSURE, G_ENGINE1, &It_BoostP},
    {DI_ENGINE0_TEMPERATURE, G_ENGINE1, &It_EngineT},
    {DI_ENGINE_TRIM_ANGLE, G_ENGINE1, &It_Trim},
    {DI_ENGINE1_RPM, G_ENGINE2, &It_Rpm},
    {DI_ENGINE_HOURS1, G_ENGINE2, &It_Hours},
    {DI_FUEL_RATE_GAL_PER_HR1, G_ENGINE2, &It_FuelRate},
    {DI_ENGINE1_OIL_PRESSURE, G_ENGINE2, &It_OilP},
    {DI_ENGINE1_OIL_TEMPERATURE, G_ENGINE2, &It_OilT},
    {DI_COOLANT_PRESSURE1, G_ENGINE2, &It_CoolantP},
    {DI_BOOST_PRESSURE1, G_ENGINE2, &It_BoostP},
    {DI_ENGINE1_TEMPERATURE, G_ENGINE2, &It_EngineT},
    {DI_ENGINE_TRIM_ANGLE1, G_ENGINE2, &It_Trim},
    {DI_APPARENT_WIND_SPEED, G_WIND, &It_Aws},
    {DI_APPARENT_WIND_ANGLE, G_WIND, &It_Awa},
    {DI_TRUE_WIND_SPEED, G_WIND, &It_Tws},
    {DI_TRUE_WIND_ANGLE, G_WIND, &It_Twa},
    {DI_GROUND_WIND_DIRECTION, G_WIND, &It_Gwd},
};

// Each slot has a pair of settings items: IndexFCID holds the group chosen in its selector,
// DataFCID the data id it shows. The tables are zero until the CReadout constructor fills them.
READOUTFCID CGAGUVIEWEFICD[10], CONEENGINEVIEWEFICD[7], CENGINEVIEWEFICD[8], CDATAVIEWFICD[9];

// Slot k of a table whose keys start at 'SR' first: 'SR' first + 2k and 'SR' first + 2k + 1.
void s_fillKeys(READOUTFCID* t, U32 n, U32 first)
{
  // For the data page first is 51: slot 0 gets 'SR51' and 'SR52', slot 8 gets 'SR67' and 'SR68'.
  // The even ones are the items N2K_vLoadSlots reads. With two digits written, first + 2n - 1 must
  // stay below 100.
  for (U32 k = 0; k < n; k++) {
    const U32 a = first + 2 * k, b = a + 1;
    t[k].IndexFCID = FOURCC('S', 'R', (char)('0' + a / 10), (char)('0' + a % 10));
    t[k].DataFCID = FOURCC('S', 'R', (char)('0' + b / 10), (char)('0' + b % 10));
  }
}

// The view the menus were last built for; UpdateMenuItems builds again only when the view differs
// from it.
U32 u32PreviousView = 0;

// Each page's slot pictures, slot by slot.
const ICON* const aNMEA2KReadoutsGaugeIcons[10] = {
    &ZZ_Q500_gauge_readout1, &ZZ_Q500_gauge_readout2, &ZZ_Q500_gauge_readout3, &ZZ_Q500_gauge_readout4,
    &ZZ_Q500_gauge_readout5, &ZZ_Q500_gauge_readout6, &ZZ_Q500_gauge_readout7, &ZZ_Q500_gauge_readout8,
    &ZZ_Q500_gauge_readout9, &ZZ_Q500_gauge_readout10,
};
const ICON* const aNMEA2KReadoutsEngineIcons[6] = {
    &ZZ_Q5_6_engine_1, &ZZ_Q5_6_engine_2, &ZZ_Q5_6_engine_3, &ZZ_Q5_6_engine_4, &ZZ_Q5_6_engine_5, &ZZ_Q5_6_engine_6,
};
const ICON* const aNMEA2KReadoutsDataIcons[9] = {
    &ZZ_Q500_datareadout1, &ZZ_Q500_datareadout2, &ZZ_Q500_datareadout3, &ZZ_Q500_datareadout4, &ZZ_Q500_datareadout5,
    &ZZ_Q500_datareadout6, &ZZ_Q500_datareadout7, &ZZ_Q500_datareadout8, &ZZ_Q500_datareadout9,
};

// Each table needs at least as many pictures as s_slotsOf counts for the view, because
// UpdateMenuItems indexes it by slot up to that count.
const ICON* const* s_iconsOf(U32 view)
{
  switch (view) {
    case NMEA2K_GAGUE_VIEW: return aNMEA2KReadoutsGaugeIcons;
    case NMEA2K_ONEENGINE_VIEW:
    case NMEA2K_ENGINE_VIEW: return aNMEA2KReadoutsEngineIcons;
    case NMEA2K_DATA_VIEW: return aNMEA2KReadoutsDataIcons;
    default: return nullptr;
  }
}

// Counts only the slots the user may choose. The engine pages have 8 and 7 slots, but their speed
// dials from slot 6 on are fixed, so both give 6. 0 means the view has no readout menu.
U32 s_slotsOf(U32 view)
{
  switch (view) {
    case NMEA2K_GAGUE_VIEW: return 10;
    case NMEA2K_ONEENGINE_VIEW:
    case NMEA2K_ENGINE_VIEW: return 6;
    case NMEA2K_DATA_VIEW: return 9;
    default: return 0;
  }
}

U32 s_currentView(void)
{
  S32 v = 0;
  H_DATABASE_bFetchS32(FCC("CVEW"), &v, nullptr, nullptr);
  return (U32)v;
}

}  // namespace

CReadout* CReadout::pInstance = nullptr;

// The view task and the view key task both report view changes (each sets views), and the menu
// task asks for the slots' items: the item maps are changed by one of them at a time.
static std::recursive_mutex& s_lock(void)
{
  // Recursive because the locked calls nest: vViewChanged calls UpdateMenuItems, which calls
  // vRegisterReadoutItems, and each takes the lock again. A plain mutex would block the task on
  // itself.
  static std::recursive_mutex lock;
  return lock;
}

CReadout* CReadout::pGetInstance(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  if (pInstance == nullptr) pInstance = new CReadout();
  return pInstance;
}

void CReadout::vViewChanged(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  // The old entries go first because they are found through m_ItemMap, which UpdateMenuItems
  // clears and refills for the new view.
  unRegisterALLReadoutSubMenuItems(0);
  UpdateMenuItems();
}

void CReadout::vResetForTest(void) { u32PreviousView = 0; }

// The menu task's own mailbox item ('TMNU') is only read here: the menu task publishes it and
// takes a second writer for a fault.
// The eight group sub-menus. Registering one again does nothing, and the object may be made
// before the menu task takes registrations, so the page menus register them again when built.
static void s_registerGroups(void)
{
  // Entry g belongs to s_pageGroups[g], so both lists must keep the same order.
  static const MENU_PRIORITY groupPriority[8] = {MENU_SYSTEM_GROUP,      MENU_SPEED_GROUP,  MENU_DEPTH_GROUP,
                                                 MENU_VESSEL_GROUP,      MENU_ENVIRONMENT_GROUP, MENU_ENGINE_GROUP,
                                                 MENU_ENGINE_GROUP,      MENU_WIND_GROUP};
  for (U32 g = 0; g < 8; g++) U_MENU_bRegisterSubMenu(*s_pageGroups[g], groupPriority[g], nullptr, M_BASIC);
}

// Fills the key tables and ties each to its view number. The starts 1, 21, 37 and 51 keep the
// ranges apart: 'SR01' to 'SR20', 'SR21' to 'SR36', 'SR37' to 'SR50' and 'SR51' to 'SR68'.
CReadout::CReadout()
{
  s_fillKeys(CGAGUVIEWEFICD, 10, 1);
  s_fillKeys(CENGINEVIEWEFICD, 8, 21);
  s_fillKeys(CONEENGINEVIEWEFICD, 7, 37);
  s_fillKeys(CDATAVIEWFICD, 9, 51);
  s_registerGroups();
  InitMenuItems();
  m_MapFcid[NMEA2K_GAGUE_VIEW] = CGAGUVIEWEFICD;
  m_MapFcid[NMEA2K_DATA_VIEW] = CDATAVIEWFICD;
  m_MapFcid[NMEA2K_ENGINE_VIEW] = CENGINEVIEWEFICD;
  m_MapFcid[NMEA2K_ONEENGINE_VIEW] = CONEENGINEVIEWEFICD;
  m_bSubMenuItemActivated = FALSE;
}

READOUTFCID* CReadout::GetReadoutFcid(U32 view)
{
  if (m_MapFcid.find(view) == nullptr && view >= 333) return nullptr;
  return m_MapFcid[view];
}

void CReadout::InitReadout(U32 view) { m_Fcid = GetReadoutFcid(view); }

// The context is the data id given at registration. The slot is not part of the call, so
// m_CurrentSlotIndex must already name the slot whose list is open. Without a key table only
// context 0 counts as selected.
BOOLEAN CReadout::IsSelected(U32 context)
{
  if (m_Fcid == nullptr) return context == 0;
  U32 v = 0;
  return H_DATABASE_bFetchU32(m_Fcid[m_CurrentSlotIndex].DataFCID, &v, nullptr, nullptr) && v == context;
}

// Stores the data id in the item N2K_vLoadSlots reads for the slot; TRUE even when there is no key
// table and nothing is stored.
BOOLEAN CReadout::SetSelected(U32 context)
{
  if (m_Fcid) H_DATABASE_bUpdateValueU32(m_Fcid[m_CurrentSlotIndex].DataFCID, context, P_NORMAL);
  return TRUE;
}

BOOLEAN bIsReadoutDataSourceSelected(U32 context) { return CReadout::pGetInstance()->IsSelected(context); }
BOOLEAN bSelectReadoutDataSource(U32 context) { return CReadout::pGetInstance()->SetSelected(context); }

void CReadout::InitMenuItems(void)
{
  const U32 view = s_currentView();
  // Relies on the four page views being consecutive, from 156 for the gauge view to 159 for the
  // data view.
  const BOOLEAN bPage = view >= NMEA2K_GAGUE_VIEW && view <= NMEA2K_DATA_VIEW;
  for (U32 g = 0; g < 8; g++) {
    m_BoxBChoices[g] = bPage ? s_pageGroups[g] : s_otherGroups[g];
    m_u32BoxBValues[g] = g;
  }
  m_u32ChoicesB = 8;
}

void CReadout::UpdateMenuItems(void)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  // While this flag is set, the vRegisterReadoutItems(0) call below would return without
  // registering anything.
  m_bSubMenuItemActivated = FALSE;
  InitMenuItems();
  m_pIcon = nullptr;
  m_u32CurrentView = s_currentView();
  if (m_u32CurrentView == u32PreviousView) return;
  u32PreviousView = m_u32CurrentView;
  m_Fcid = m_u32CurrentView < 333 ? GetReadoutFcid(m_u32CurrentView) : nullptr;
  m_u32SlotCount = s_slotsOf(m_u32CurrentView);
  m_ItemMap.clear();
  // For a view without slots, the count of 0 makes vRegisterReadoutItems and pGetCurrentItemName
  // return early. The six names go into m_ItemMap so that the next
  // unRegisterALLReadoutSubMenuItems unregisters them.
  if (m_u32SlotCount == 0 || m_Fcid == nullptr) {
    m_u32SlotCount = 0;
    for (U32 k = 0; k < 6; k++) m_ItemMap[k] = &aSubMenuItems[k];
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    return;
  }
  for (U32 k = 0; k < m_u32SlotCount; k++) m_ItemMap[k] = &aSubMenuItems[k];
  s_registerGroups();
  m_pIcon = s_iconsOf(m_u32CurrentView);
  // The menu task keeps the tables it is handed: they must outlive this call. The item opens the
  // one sub-menu "Select Readouts" that holds the slot selectors.
  static const DB_TEXT_TABLE names[1] = {Select_Readouts};
  U_MENU_bRegisterMainSubMenu(Select_Readouts, Setup, MENU_DIGITAL_READOUTS, names, names, m_pIcon, 1, M_ADVANCED);
  static DB_TEXT_TABLE choices[8];
  for (U32 g = 0; g < 8; g++) choices[g] = *m_BoxBChoices[g];
  for (U32 k = 0; k < m_u32SlotCount; k++)
    U_MENU_bRegisterSubMenuSelectorMenu(aSubMenuItems[k], Select_Readouts, m_pIcon[k], (MENU_PRIORITY)(MENU_NMEA2K_DATA_BOX1 + k),
                                        m_Fcid[k].IndexFCID, 8, choices, m_u32BoxBValues, M_BASIC);
  vRegisterReadoutItems(0);
  vCorrectSelectorMenuItem(m_u32CurrentView);
}

// Replaces the check-list items in the group sub-menus with those the given slot may show. Nothing
// changes while m_bSubMenuItemActivated is set, as pGetCurrentItemName leaves it. If the view has
// no mask or shift, the old items are already gone and no new ones follow.
void CReadout::vRegisterReadoutItems(U32 slot)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  if (m_bSubMenuItemActivated || m_u32SlotCount == 0) return;
  for (auto* n = m_SubItemMap.begin(); n != nullptr; n = n->pNext)
    if (n->first < 49) U_MENU_bUnregisterSubMenuItem(*s_pageGroups[ReadItemInfoArray[n->first].group], *n->second);
  m_SubItemMap.clear();
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  U32 mask = 0, shift = 0;
  if (!d->bGetViewMask(m_u32CurrentView, &mask) || !d->bGetViewShift(m_u32CurrentView, &shift)) return;
  m_CurrentSlotIndex = slot;
  for (U32 i = 0; i < 49; i++) {
    const READITEMINFO& it = ReadItemInfoArray[i];
    U64 v = 0;
    if (!d->bGetViewMaskValue(it.Dataid, &v)) continue;
    // The shift finds the view's field in the item's bits, and the slot picks one bit in it. With
    // a mask of 0x1FF and a shift of 10, slot 2 tests bit 12, while slot 9 would test bit 19,
    // outside the field of bits 10 to 18, and get nothing. The casts to U64 keep fields above bit
    // 31; shift + slot must stay below 64.
    if ((v & ((U64)mask << shift) & ((U64)1 << (shift + slot))) == 0) continue;
    m_SubItemMap[i] = it.pSubMenuItemName;
    U_MENU_bRegisterSubMenuCheckListMenu(*it.pSubMenuItemName, *s_pageGroups[it.group], nullptr,
                                         i == 0 ? MENU_SELECT_ACTIVE_SIDE : (MENU_PRIORITY)i, (U32)it.Dataid,
                                         bIsReadoutDataSourceSelected, bSelectReadoutDataSource, M_BASIC);
  }
}

// Takes out the slot selectors and then the "Select Readouts" item itself. The check-list items in
// m_SubItemMap stay for vRegisterReadoutItems, which removes them before adding new ones. The lock
// is held through the sleep, so other callers wait for it as well.
void CReadout::unRegisterALLReadoutSubMenuItems(U32)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  if (m_ItemMap.size() != 0) {
    for (auto* n = m_ItemMap.begin(); n != nullptr; n = n->pNext) U_MENU_bUnregisterSubMenuItem(Select_Readouts, *n->second);
    m_ItemMap.clear();
  }
  U_MENU_bUnregisterMainMenuItem(Select_Readouts, Setup);
  L_CLOCK_Sleep(5);
}

// Finds the group text of a slot and makes that slot the current one for IsSelected and
// SetSelected. A group item that is missing or not valid counts as group 0. With a slot beyond the
// count or a group of 8 or more, *ppName is left untouched and the flag is not set.
void CReadout::pGetCurrentItemName(U32 slot, const ARRAY_OF_STRING_PTRS** ppName)
{
  std::lock_guard<std::recursive_mutex> hold(s_lock());
  InitMenuItems();
  if (m_Fcid == nullptr || slot >= m_u32SlotCount) return;
  U32 group = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(m_Fcid[slot].IndexFCID, &group, &bValid, nullptr) || !bValid) group = 0;
  m_CurrentSlotIndex = slot;
  if (group >= m_u32ChoicesB) return;
  if (ppName) *ppName = m_BoxBChoices[group];
  m_bSubMenuItemActivated = TRUE;
}

// Searches the item table for the slot's data id and gives its group: DI_DEPTH gives 2. An id that
// is not in the table gives 0, the system group.
void CReadout::vGetCurrentSelectorMenuIndex(U32& group, const READOUTFCID* pFcid)
{
  group = 0;
  U32 id = 0;
  if (pFcid == nullptr || !H_DATABASE_bFetchU32(pFcid->DataFCID, &id, nullptr, nullptr)) return;
  for (const READITEMINFO& it : ReadItemInfoArray)
    if ((U32)it.Dataid == id) {
      group = it.group;
      return;
    }
}

// Derives each slot's group from its stored data id, so the selector agrees with what the slot
// shows even when the id was set elsewhere. With the factory default DI_DEPTH in 'SR52', 'SR51'
// becomes 2. A view without slots writes nothing.
void CReadout::vCorrectSelectorMenuItem(U32 view)
{
  const U32 n = s_slotsOf(view);
  READOUTFCID* t = n ? GetReadoutFcid(view) : nullptr;
  for (U32 k = 0; t && k < n; k++) {
    U32 group = 0;
    vGetCurrentSelectorMenuIndex(group, &t[k]);
    H_DATABASE_bUpdateEverythingU32(t[k].IndexFCID, group, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
}

void GUI_vResetReadoutSubMenuStatus(void) { CReadout::pGetInstance()->vResetActivateSubMenStatus(); }
BOOLEAN GUI_bGetReadoutSubMenuStatus(void) { return CReadout::pGetInstance()->bGetSubMenuStatus(); }
void GUI_vRegisterReadoutSubMenuItems(U32 u32Slot) { CReadout::pGetInstance()->vRegisterReadoutItems(u32Slot); }
void GUI_vUpdateReadoutMenuItems(void) { CReadout::pGetInstance()->UpdateMenuItems(); }
// More than a query: it also makes the slot current and, when a name is found, sets the flag that
// stops GUI_vRegisterReadoutSubMenuItems. While the flag stays set, the check-list cannot be
// changed to another slot. Gives none when the slot has no name.
DB_TEXT_TABLE GUI_pGetCurrentReadoutItemName(U32 u32Slot)
{
  const ARRAY_OF_STRING_PTRS* pName = nullptr;
  CReadout::pGetInstance()->pGetCurrentItemName(u32Slot, &pName);
  return pName ? *pName : nullptr;
}
