/*
 * Compares current NMEA 2000 values with limits held in the database and raises or clears one
 * numbered alarm per rule. The constructor turns the rule table into a map from alarm number to
 * property; OnTick then reads each watched value, vCheckNMEA2KAlarms picks the rules for that data
 * id, and vHandle decides. The raised flag kept in each property makes vHandle act only on a
 * change, not on every tick. A value or limit that cannot be read leaves that flag as it is.
 * Nothing here is locked, so the calls must stay in one task.
 */
#include "nmea2k_alarm.h"

#include <cmath>

#include "l_mbox.h"
#include "nmea2k_framework.h"
#include "nmea2k_seam.h"

// Each message is an array with an entry per language, picked in vAddAlarm by nCurrentLanguage().
// The properties keep only its address, so it must be static.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(NMEA2K_ShallowWater, "NMEA2K Shallow Water Alarm");
T27(NMEA2K_DeepWater, "NMEA2K Deep Water Alarm");
T27(NMEA2K_TempWater, "NMEA2K Temperature Alarm (Water)");
T27(NMEA2K_TempAir, "NMEA2K Temperature Alarm (Air)");
T27(Total_Fuel, "Total Fuel Alarm");
T27(Check_Engine, "Check Engine Alarm");
T27(Engine_Over_Temperature, "Engine Over Temperature Alarm");
T27(Engine_Low_Oil_Pressure, "Engine Low Oil Pressure Alarm");
T27(Engine_Low_Oil_Level, "Engine Low Oil Level Alarm");
T27(Engine_Low_Fuel_Pressure, "Engine Low Fuel Pressure Alarm");
T27(Engine_Low_System_Voltage, "Engine Low System Voltage Alarm");
T27(Engine_Low_Coolant_Level, "Engine Low Coolant Level Alarm");
T27(Engine_Water_Flow, "Engine Water Flow Alarm");
T27(Engine_Charge_Indicator, "Engine Charge Indicator Alarm");

namespace {
// The key is both the map key and the alarm's priority number, so it must be unique. limit and
// unit name database items by four characters; a rule without a unit compares raw numbers. A limit
// below off switches the rule off: with 0.1 for total fuel, a stored 0 is off.
struct T_RULE {
  U32 key;
  DATA_ID id;
  COMPARER comparer;
  const char* limit;  // none: the rule has no limit of its own and never raises
  const char* unit;
  float off;
  const ARRAY_OF_STRING_PTRS* message;
};

// The low-temperature rules have no limit item: the alarm menus offer only the high limits.
const T_RULE s_rules[] = {
    {N2K_ALARM_SHALLOW_WATER, DI_DEPTH, LOWER, "SDA1", "SUDP", 0.0f, &NMEA2K_ShallowWater},
    {N2K_ALARM_DEEP_WATER, DI_DEPTH, GREATER, "SDA2", "SUDP", 0.0f, &NMEA2K_DeepWater},
    {N2K_ALARM_SEA_TEMPERATURE_HIGH, DI_SEA_TEMPERATURE, GREATER, "SWTP", "SUTE", 0.0f, &NMEA2K_TempWater},
    {N2K_ALARM_AIR_TEMPERATURE_HIGH, DI_AIR_TEMPERATURE_OUTSIDE, GREATER, "SATP", "SUTE", -41.0f, &NMEA2K_TempAir},
    {N2K_ALARM_SEA_TEMPERATURE_LOW, DI_SEA_TEMPERATURE, LOWER, nullptr, "SUTE", 0.0f, &NMEA2K_TempWater},
    {N2K_ALARM_AIR_TEMPERATURE_LOW, DI_AIR_TEMPERATURE_OUTSIDE, LOWER, nullptr, "SUTE", -41.0f, &NMEA2K_TempAir},
    {N2K_ALARM_TOTAL_FUEL, DI_TOTAL_FUEL_LEVEL, LOWER, "SAI1", nullptr, 0.1f, &Total_Fuel},
    {N2K_ALARM_CHECK_ENGINE, DI_CHECK_ENGINE, EQUALER, "SAI2", nullptr, 0.1f, &Check_Engine},
    {N2K_ALARM_ENGINE_OVER_TEMP, DI_ENGINE_OVER_TEMPERATORE, EQUALER, "SAI4", nullptr, 0.0f, &Engine_Over_Temperature},
    {N2K_ALARM_ENGINE_LOW_OIL_PRESSURE, DI_ENGINE_LOW_OIL_PRESSURE, EQUALER, "SAI5", nullptr, 0.0f,
     &Engine_Low_Oil_Pressure},
    {N2K_ALARM_ENGINE_LOW_OIL_LEVEL, DI_ENGINE_LOW_OIL_LEVEL, EQUALER, "SAI6", nullptr, 0.0f, &Engine_Low_Oil_Level},
    {N2K_ALARM_ENGINE_LOW_FUEL_PRESSURE, DI_ENGINE_LOW_FUEL_PRESSURE, EQUALER, "SAI7", nullptr, 0.0f,
     &Engine_Low_Fuel_Pressure},
    {N2K_ALARM_ENGINE_LOW_SYSTEM_VOLTAGE, DI_ENGIEN_LOW_SYSTEM_VOLTAGE, EQUALER, "SAI8", nullptr, 0.0f,
     &Engine_Low_System_Voltage},
    {N2K_ALARM_ENGINE_LOW_COOLANT_LEVEL, DI_ENGIEN_LOW_COOLANT_LEVEL, EQUALER, "SAI9", nullptr, 0.0f,
     &Engine_Low_Coolant_Level},
    {N2K_ALARM_ENGINE_WATER_FLOW, DI_ENGINE_WATER_FLOW, EQUALER, "SAIA", nullptr, 0.0f, &Engine_Water_Flow},
    {N2K_ALARM_ENGINE_CHARGE_INDICATOR, DI_ENGINE_CHARGE_INDICATOR, EQUALER, "SAIC", nullptr, 0.0f,
     &Engine_Charge_Indicator},
};

// A data id used in s_rules must also stand here, or OnTick never checks its rules. Each stands
// once, even when two rules share it, because vCheckNMEA2KAlarms visits every rule of the id.
const DATA_ID u32AlarmDataIdArray[] = {
    DI_DEPTH,
    DI_SEA_TEMPERATURE,
    DI_AIR_TEMPERATURE_OUTSIDE,
    DI_TOTAL_FUEL_LEVEL,
    DI_CHECK_ENGINE,
    DI_ENGINE_OVER_TEMPERATORE,
    DI_ENGINE_LOW_OIL_PRESSURE,
    DI_ENGINE_LOW_OIL_LEVEL,
    DI_ENGINE_LOW_FUEL_PRESSURE,
    DI_ENGIEN_LOW_SYSTEM_VOLTAGE,
    DI_ENGIEN_LOW_COOLANT_LEVEL,
    DI_ENGINE_WATER_FLOW,
    DI_ENGINE_CHARGE_INDICATOR,
};

// Reads exactly four characters. 0 stands for no item, which vHandle tests for.
FOURCHARID s_key(const char* k) { return k ? FOURCC(k[0], k[1], k[2], k[3]) : 0; }
}  // namespace

CAlarm* CAlarm::pInstance = nullptr;

CAlarm::CAlarm()
{
  for (const T_RULE& r : s_rules)
    m_Alarms[r.key] = new CAlarmProperty(r.id, r.comparer, r.message, s_key(r.limit), s_key(r.unit), r.off);
}

CAlarm::~CAlarm()
{
  // The map holds plain pointers that this object owns, so they are deleted before the map is
  // cleared.
  for (auto* n = m_Alarms.begin(); n != m_Alarms.end(); n = m_Alarms.next()) delete n->second;
  m_Alarms.clear();
}

CAlarm* CAlarm::pGetInstance(void)
{
  if (pInstance == nullptr) pInstance = new CAlarm();
  return pInstance;
}

void CAlarm::vReleaseAlarmInstance(void)
{
  // Pointers from earlier pGetInstance calls are dead after this. The next call builds new rules,
  // all with their status FALSE.
  delete pInstance;
  pInstance = nullptr;
}

const CAlarmProperty* CAlarm::pRule(U32 priority) const
{
  const auto* n = m_Alarms.find(priority);
  return n ? n->second : nullptr;
}

void CAlarm::vAddAlarm(U32 priority, const ARRAY_OF_STRING_PTRS* pMessage)
{
  NMEA2K_SEAM_bRaiseAlarm(M_ALARM, NORMAL_PRIORITY, priority, pMessage ? (*pMessage)[nCurrentLanguage()] : nullptr,
                          N2K_TONE_GENERAL_ALERT, N2K_TONE_USE_CUSTOM);
}

void CAlarm::vClearAlarm(U32 priority) { NMEA2K_SEAM_bClearAlarm(M_ALARM, NORMAL_PRIORITY, priority); }

// The gateway's total fuel level is not kept in the store: it is summed into 'FCTF' (the
// fraction of all fuel left), which gives the percentage the rule compares when the store has none.
static DB_DATA_TYPE s_totalFuelPercent(void)
{
  DB_DATA_TYPE v = CDataSource::GetData1(DI_TOTAL_FUEL_LEVEL);
  // A stored value wins. Otherwise a fraction of 0.25 becomes 25.0, and if that cannot be read
  // either, v stays invalid and OnTick skips the rule.
  if (v.u32Val != CDataSource::INVALID_VALUE) return v;
  F32 fraction = 0.0f;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchFloat(FCC("FCTF"), &fraction, &bValid, nullptr) && bValid && std::isfinite(fraction))
    v.fVal = fraction * 100.0f;
  return v;
}

void CAlarm::OnTick(void)
{
  for (DATA_ID id : u32AlarmDataIdArray) {
    const DB_DATA_TYPE v = id == DI_TOTAL_FUEL_LEVEL ? s_totalFuelPercent() : CDataSource::GetData1(id);
    // A missing value is not compared, so an alarm already raised stays raised until a value
    // returns.
    if (v.u32Val != CDataSource::INVALID_VALUE) vCheckNMEA2KAlarms(id, &v);
  }
}

void CAlarm::vCheckNMEA2KAlarms(DATA_ID id, const DB_DATA_TYPE* pData)
{
  if (pData == nullptr) return;
  // One depth value goes to both the shallow and the deep water rule. next() takes no argument, so
  // the walk's position is not held here: vHandle must not start another walk of this map.
  for (auto* n = m_Alarms.begin(); n != m_Alarms.end(); n = m_Alarms.next())
    if (n->second && n->second->GetDataID() == id) vHandle(n->first, n->second, pData);
}

void CAlarm::vHandle(U32 priority, CAlarmProperty* p, const DB_DATA_TYPE* pData)
{
  if (p->GetFcid() == 0) return;  // no limit of its own
  // Both helpers set the status along with the mail, so the comparisons below can use it to act
  // once per crossing.
  const auto raise = [&] {
    p->SetStatus(TRUE);
    vAddAlarm(priority, p->GetMessage());
  };
  const auto clear = [&] {
    p->SetStatus(FALSE);
    vClearAlarm(priority);
  };
  // 1. the limit, in the display unit where the rule has one
  double limit = 0.0;
  DATA_TYPE limitType = D_UNKNOWN;
  UNIT_TYPE displayUnit = U_NONE;
  if (p->GetUnitFcid() != 0) {
    F32 f = 0.0f;
    BOOLEAN bValid = FALSE;
    DB_ATTRIBUTES a = {};
    if (!H_DATABASE_bFetchFloat(p->GetFcid(), &f, &bValid, &a) || !bValid || !std::isfinite(f)) return;
    // Compared before the conversion, while f is still in the internal unit.
    if (std::fabs(f - p->GetMinValue()) < 0.00001f) return;
    U32 unit = U_NONE;
    H_DATABASE_bFetchU32(p->GetUnitFcid(), &unit, nullptr, nullptr);
    // a unit or kind no conversion knows: nothing to compare with
    if (unit >= NUMBER_OF_UNIT_TYPES || (U32)a.DataType >= NUMBER_OF_DATA_TYPES) return;
    limitType = a.DataType;
    displayUnit = (UNIT_TYPE)unit;
    // The limit's own data type and display unit are kept to convert the input too, so that both
    // sides are in the same unit.
    limit = dConvertFromInternal((double)f, limitType, displayUnit);
    // From Fahrenheit, -41 gives (-41 - 32) * 5 / 9 = -40.555556, which lies inside this window.
    if (p->GetDataID() == DI_AIR_TEMPERATURE_OUTSIDE && displayUnit == U_CELSIUS && limit > -40.55557 &&
        limit < -40.555546)
      return;  // the off value, -41 in the internal unit
  } else {
    DB_DATA_TYPE v = {};
    BOOLEAN bValid = FALSE;
    const BOOLEAN bRead = H_DATABASE_bFetch(p->GetFcid(), &v, &bValid, nullptr);
    // An EQUALER limit is a choice of 0 or 1. A larger stored number is written back as FALSE,
    // though this pass goes on with the number it read.
    if (bRead && p->GetComparer() == EQUALER && v.u32Val > 1) H_DATABASE_bUpdateValueBoolean(p->GetFcid(), FALSE, P_NORMAL);
    if (!bRead || !bValid) return;
    if (p->GetComparer() == EQUALER) limit = (double)v.u32Val;
    else if (std::isfinite(v.fVal)) limit = v.fVal;
    else return;
  }
  // 2. switched off
  if ((double)p->GetMinValue() > limit) {
    if (p->GetStatus()) clear();
    return;
  }
  // 3. the input
  double input;
  // These ids have a unit item in each of their rules, so limitType and displayUnit were set
  // above.
  if (p->GetDataID() == DI_DEPTH || p->GetDataID() == DI_SEA_TEMPERATURE || p->GetDataID() == DI_AIR_TEMPERATURE_OUTSIDE)
    input = dConvertFromInternal((double)pData->fVal, limitType, displayUnit);
  else if (p->GetComparer() == EQUALER)
    input = (double)pData->u32Val;
  else
    input = (double)pData->fVal;
  if (std::isnan(input)) return;
  // 4. the comparison; a value equal to the limit keeps a rule's state
  switch (p->GetComparer()) {
    // With a limit of 3.0, an input of 2.9 raises, 3.0 changes nothing and 3.1 clears.
    case LOWER:
      if (!p->GetStatus() && input < limit) raise();
      else if (p->GetStatus() && input > limit) clear();
      break;
    case GREATER:
      if (!p->GetStatus() && input > limit) raise();
      else if (p->GetStatus() && input < limit) clear();
      break;
    case EQUALER:
      // a choice of 0 is off: it clears the rule's raised alarm
      if (limit == 0.0) {
        if (p->GetStatus()) clear();
      } else if (!p->GetStatus() && (U32)input == (U32)limit) {
        raise();
      } else if (p->GetStatus() && (U32)input != (U32)limit) {
        // With a choice of 1, a signal that falls back to 0 ends the alarm.
        clear();
      }
      break;
  }
}
