// The alarm thresholds of NMEA 2000 data in the "Alarms" tab: three groups of sliders and
// selectors, offered while NMEA 2000 data is present or the unit simulates or demonstrates.
// The alarms these settings drive are raised by the NMEA 2000 code.
#include "h_database.h"
#include "t_alarm_int.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

static const char* const s_txtEngine[27] = TEXT27("NMEA2K Engine");
static const char* const s_txtEnvironment[27] = TEXT27("NMEA2K Environment");
static const char* const s_txtDepth[27] = TEXT27("NMEA2K Depth");
static const char* const s_txtOff[27] = TEXT27("Off");
static const char* const s_txtOn[27] = TEXT27("On");
static const char* const s_txtPercent[27] = TEXT27("%");
static const char* const s_txtShallow[27] = TEXT27("NMEA2K Shallow Water Alarm");
static const char* const s_txtDeep[27] = TEXT27("NMEA2K Deep Water Alarm");
static const char* const s_txtAir[27] = TEXT27("NMEA2K Temperature Alarm (Air)");
static const char* const s_txtWater[27] = TEXT27("NMEA2K Temperature Alarm (Water)");
static const char* const s_txtFuel[27] = TEXT27("Total Fuel Alarm");
static const char* const s_txtCheck[27] = TEXT27("Check Engine Alarm");
static const char* const s_txtOverTemp[27] = TEXT27("Engine Over Temperature Alarm");
static const char* const s_txtOilPressure[27] = TEXT27("Engine Low Oil Pressure Alarm");
static const char* const s_txtOilLevel[27] = TEXT27("Engine Low Oil Level Alarm");
static const char* const s_txtFuelPressure[27] = TEXT27("Engine Low Fuel Pressure Alarm");
static const char* const s_txtVoltage[27] = TEXT27("Engine Low System Voltage Alarm");
static const char* const s_txtCoolant[27] = TEXT27("Engine Low Coolant Level Alarm");
static const char* const s_txtWaterFlow[27] = TEXT27("Engine Water Flow Alarm");
static const char* const s_txtCharge[27] = TEXT27("Engine Charge Indicator Alarm");

static const MENU_LIMITS DepthAlarmLimits[] = {
    {U_FEET, 0, 100, 1}, {U_METRES, 0, 30, 0.5f}, {U_FATHOMS, 0, 50, 0.1f}, {U_NONE, 0, 100, 1}};
static const MENU_LIMITS EnvironmentSTAlarmLimits[] = {{U_FAHRENHEIT, -41, 140, 1}, {U_CELSIUS, -41, 60, 1}, {U_NONE, -41, 60, 1}};
static const MENU_LIMITS EnvironmentWaterSTAlarmLimits[] = {{U_FAHRENHEIT, 32, 120, 1}, {U_CELSIUS, 0, 50, 1}, {U_NONE, 0, 50, 1}};
static const MENU_LIMITS EngineTotalFuelAlarmLimits[] = {{U_NONE, 0, 100, 1}};

// A group's one sub-menu page is named like the group; the menu keeps the page list, so it
// lives as long as the program.
struct GROUP {
  DB_TEXT_TABLE pName;
  MENU_PRIORITY priority;
  DB_TEXT_TABLE apPage[1];
};
static const GROUP s_aGroups[3] = {{s_txtEngine, MENU_ENGINE_GROUP, {s_txtEngine}},
                                   {s_txtEnvironment, MENU_ENVIRONMENT_GROUP, {s_txtEnvironment}},
                                   {s_txtDepth, MENU_SONAR_GROUP, {s_txtDepth}}};

struct SLIDER {
  DB_TEXT_TABLE pGroup;
  DB_TEXT_TABLE pName;
  MENU_PRIORITY priority;
  FOURCHARID fcid;
  DATA_TYPE type;
  const MENU_LIMITS* pLimits;
  DB_TEXT_TABLE pSuffix;
  F32 fReset;
};
static const SLIDER s_aSliders[] = {
    {s_txtDepth, s_txtShallow, MENU_SONAR_GROUP_SHALLOW_WATER2, FCC("SDA1"), D_DEPTH, DepthAlarmLimits, nullptr, 0},
    {s_txtDepth, s_txtDeep, MENU_SONAR_GROUP_DEEP_WATER2, FCC("SDA2"), D_DEPTH, DepthAlarmLimits, nullptr, 0},
    {s_txtEnvironment, s_txtAir, MENU_ENVIRONMENT_GROUP_ST_HIGH1, FCC("SATP"), D_TEMPERATURE, EnvironmentSTAlarmLimits,
     nullptr, -41.0f},
    {s_txtEnvironment, s_txtWater, MENU_ENVIRONMENT_GROUP_ST_HIGH2, FCC("SWTP"), D_TEMPERATURE,
     EnvironmentWaterSTAlarmLimits, nullptr, 0},
    {s_txtEngine, s_txtFuel, MENU_ENGINE_GROUP_TOTAL_FUEL, FCC("SAI1"), D_PERCENT, EngineTotalFuelAlarmLimits, s_txtPercent, 0},
};

struct SELECTOR {
  DB_TEXT_TABLE pName;
  MENU_PRIORITY priority;
  FOURCHARID fcid;
};
static const SELECTOR s_aSelectors[] = {
    {s_txtCheck, MENU_ENGINE_GROUP_CHECK_ENGINE, FCC("SAI2")},
    {s_txtOverTemp, MENU_ENGINE_GROUP_OVER_TEMPERATURE, FCC("SAI4")},
    {s_txtOilPressure, MENU_ENGINE_GROUP_LOW_OIL_PRESSURE, FCC("SAI5")},
    {s_txtOilLevel, MENU_ENGINE_GROUP_LOW_OIL_LEVEL, FCC("SAI6")},
    {s_txtFuelPressure, MENU_ENGINE_GROUP_LOW_FUEL_PRESSURE, FCC("SAI7")},
    {s_txtVoltage, MENU_ENGINE_GROUP_LOW_SYSTEM_VOLTAGE, FCC("SAI8")},
    {s_txtCoolant, MENU_ENGINE_GROUP_LOW_COOLANT_LEVEL, FCC("SAI9")},
    {s_txtWaterFlow, MENU_ENGINE_GROUP_WATER_FLOW, FCC("SAIA")},
    {s_txtCharge, MENU_ENGINE_GROUP_CHARGE_INDICATOR, FCC("SAIC")},
};
static const DB_TEXT_TABLE s_apOffOn[2] = {s_txtOff, s_txtOn};
static const U32 s_au32OffOn[2] = {0, 1};

// Touched by the alarm task only.
static BOOLEAN s_bMenusRegistered = FALSE;

static BOOLEAN s_bWanted(void)
{
  U32 u32Snid = 0, u32State = 0;
  BOOLEAN bSnid = H_DATABASE_bFetchU32(FCC("SNID"), &u32Snid, nullptr, nullptr) && u32Snid != 0;
  BOOLEAN bState = H_DATABASE_bFetchU32(FCC("CCST"), &u32State, nullptr, nullptr) &&
                   (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE);
  return bSnid || bState;
}

static void s_vRegister(void)
{
  for (const GROUP& g : s_aGroups)
    U_MENU_bRegisterMainSubMenuWithIcon(g.pName, T_ALARM_TEXT_Alarms, nullptr, g.priority, g.apPage, g.apPage, nullptr,
                                        1, M_BASIC);
  for (const SLIDER& s : s_aSliders) {
    F32 f = s.fReset;
    H_DATABASE_bFetchFloat(s.fcid, &f, nullptr, nullptr);
    H_DATABASE_bUpdateEverythingFloat(s.fcid, f, P_NORMAL, s.type, nullptr, DB_NEVER_STALE);
    U_MENU_bRegisterSubMenuSliderMenu(s.pName, s.pGroup, nullptr, s.priority, s.fcid, s.pLimits, s_txtOff, nullptr,
                                      s.pSuffix, M_BASIC);
  }
  for (const SELECTOR& s : s_aSelectors)
    U_MENU_bRegisterSubMenuSelectorMenu(s.pName, s_txtEngine, nullptr, s.priority, s.fcid, 2, s_apOffOn, s_au32OffOn,
                                        M_BASIC);
}

static void s_vRemove(void)
{
  for (const GROUP& g : s_aGroups) U_MENU_bUnregisterMainMenuItem(g.pName, T_ALARM_TEXT_Alarms);
  for (const SLIDER& s : s_aSliders) U_MENU_bUnregisterSubMenuItem(s.pGroup, s.pName);
  for (const SELECTOR& s : s_aSelectors) U_MENU_bUnregisterSubMenuItem(s_txtEngine, s.pName);
}

void T_ALARM_vRegisterMenu(void)
{
  BOOLEAN bWanted = s_bWanted();
  if (bWanted == s_bMenusRegistered) return;
  if (bWanted)
    s_vRegister();
  else
    s_vRemove();
  s_bMenusRegistered = bWanted;
}

void T_ALARM_vResetN2kSettings(void)
{
  for (const SLIDER& s : s_aSliders)
    H_DATABASE_bUpdateEverythingFloat(s.fcid, s.fReset, P_NORMAL, s.type, nullptr, DB_NEVER_STALE);
  for (const SELECTOR& s : s_aSelectors)
    H_DATABASE_bUpdateEverythingU32(s.fcid, 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
}
