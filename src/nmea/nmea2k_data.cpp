/*
 * Turns raw boat data into what a readout shows: a converted number, its unit text, its label, its
 * dial range and the slots it may be chosen for. A constant table describes the items; vInitiaze
 * copies its rows into records kept by id and registers, by kind of data, one function that
 * converts values and one that writes unit texts. bGetValue and bGetUnit find the record, then
 * hand over to the function of its kind, or fall back to a general path. The functions share the
 * records' units, the database settings and m_CurrentUnit, where some converters note the unit
 * they ended up in. For distances the value has to be fetched before the unit text, as the text
 * follows that note.
 */
#include "nmea2k_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "g_rotate.h"
#include "nmea2k_framework.h"

// The tables need static storage: the rows below and the records made from them keep only their
// addresses.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

// ---- labels
T27(Temp, "Temp");
T27(Mid_Fuel_0, "Fuel 1");
T27(Mid_Fuel_1, "Fuel 2");
T27(Mid_AWS, "AWS");
T27(Mid_AWA, "AWA");
T27(STW, "STW");
T27(SOG, "SOG");
T27(NMEA2K_DEPTH, "NMEA2K Depth");
T27(COG, "COG");
T27(Mid_Hdg, "Hdg");
T27(Mid_Trim_Tab_P_Abb, "TT (P)");
T27(Mid_Trim_Tab_Star_P_Abb, "TT (S)");
T27(ENGINE1_HOURS, "Eng. Hrs. (1)");
T27(ENGINE2_HOURS, "Eng. Hrs. (2)");
T27(NMEA2K_POS, "Pos");
T27(Mid_ROT, "ROT");
T27(Pitch, "Pitch");
T27(Roll, "Roll");
T27(Mid_Alt, "Alt");
T27(Mid_Temp_Air_Abb, "Air");
T27(Mid_Barometer_Abb, "Baro.");
T27(Mid_Humidity_Abb, "Hum.");
T27(Mid_TWS, "TWS");
T27(Mid_TWA, "TWA");
T27(Mid_Ground_Wind_Abb, "Wind(G)");
T27(Mid_Tach_0, "Tach 1");
T27(Mid_Tach_1, "Tach 2");
T27(Mid_Fuel_Rate_1, "Fuel Rate 1");
T27(Mid_Fuel_Rate_2, "Fuel Rate 2");
T27(Mid_Oil_P_0, "Oil P 1");
T27(Mid_Oil_P_1, "Oil P 2");
T27(Mid_Temp_Oil_0_Abb, "Oil 1");
T27(Mid_Temp_Oil_1_Abb, "Oil 2");
T27(Mid_Coolant_P_0_Abb, "CP 1");
T27(Mid_Coolant_P_1_Abb, "CP 2");
T27(Mid_Boost0, "Boost 1");
T27(Mid_Boost1, "Boost 2");
T27(Mid_Temp_Eng_0_Abb, "Temp E1");
T27(Mid_Temp_Eng_1_Abb, "Temp E2");
T27(Mid_Trim_Eng_0_Abb, "Trim E1");
T27(Mid_Trim_Eng_1_Abb, "Trim E2");
T27(Time, "Time");
T27(Date, "Date");
T27(Mid_UTC, "UTC");
T27(Fuel_Econ, "Fuel Econ");
T27(Total_Fuel_Title, "Total Fuel");
T27(Fuel_Dist, "Fuel (Dist)");
T27(Fuel_Time, "Fuel (Time)");
T27(Trip_Fuel, "Trip Fuel");

// ---- unit texts (0xB0: the degree sign of the unit's fonts)
T27(Degrees_C, "\xB0"
               "C");
// The literal is split because a hex escape takes in every hex digit after it, and F, like the C
// above, is one. R, T, M and the slash further down are not, so they end the escape by themselves.
T27(Degrees_F, "\xB0"
               "F");
T27(Mid_Degree_R, "\xB0"
                  "R");
T27(Mid_Degree_T, "\xB0"
                  "T");
T27(Mid_Degree_M, "\xB0"
                  "M");
T27(Mid_Degree_sec, "\xB0/s");
T27(Degrees, "\xB0");
T27(Percent, "%");
T27(kph_LC, "kph");
T27(mph_LC, "mph");
T27(kts_LC, "kts");
T27(m, "m");
T27(ft, "ft");
T27(km, "km");
T27(mi, "mi");
T27(nm, "nm");
T27(Fathoms, "Fathoms");
T27(Mid_mBar, "mBar");
T27(Pressure_hPa, "hPa");
T27(Mid_kpa, "kPa");
T27(InHg, "In.Hg");
T27(PSI, "PSI");
T27(RPM, "RPM ");
T27(Mid_L_hr, "L/hr");
T27(Mid_lhr, "L/hr");
T27(Mid_galhr, "Gal/hr");
T27(Mid_kml, "Km/L");
T27(Mid_mpg, "mpg");
T27(L, "L");
T27(Volume_Liters, "Liters");
T27(Volume_Gallons, "U.S. Gallons");
T27(Mid_AM_PM, "AM/PM");
T27(Mid_mm_dd_yy, "MM/DD/YY");
T27(Min_Sec, "min:sec");
T27(Hour_Min, "hr:min");
T27(Trip_Time, "d:hr:min");
T27(Mid_24_hr, "24 hr");
T27(mm_dd_yy, "mm/dd/yy");
T27(dd_mm_yy, "dd.mm.yy");
T27(yy_mm_dd, "yy.mm.dd");

// ---- the table

// Readout slots an item may be chosen for (bits by page: gauge 0-9, two-engine 10-15,
// one-engine 16-21, data 22-30).
static const U64 MASK1 = 0x7FFFFCFFull;  // gauge 0-7, both engine pages, every data slot
// Slots count from the page's first bit: bits 13 and 14 are slots 3 and 4 of the two-engine page
// (10 + 3, 10 + 4), bits 19 and 20 the same slots of the one-engine page (16 + 3, 16 + 4).
static const U64 MASK2 = 0x7FD8630Full;  // gauge 0-3, 8, 9, engine slots 3 and 4, every data slot
// Same as MASK2 without bits 8 and 9, so these items can't be put in the last two gauge slots.
static const U64 MASK3 = 0x7FD8600Full;  // gauge 0-3, engine slots 3 and 4, every data slot

// The maximum stands before the minimum. The two unit codes before the mask are the unit the item
// starts with and the one the general path of bGetValue compares it to; when they are equal that
// path converts nothing. An item with 0 for range and marks has no dial scale of its own here.
static const DATA_SOURCE_PROPERTY sNema2KDataProperty[] = {
    {DI_SEA_TEMPERATURE, D_TEMPERATURE, &Temp, &Degrees_C, 140, -40, 10, 3, U_CELSIUS, U_CELSIUS, MASK1},
    {DI_TANK_FUEL0_LEVEL, D_PERCENT, &Mid_Fuel_0, &Percent, 100, 0, 5, 1, U_NONE, U_NONE, MASK1},
    {DI_TANK_FUEL1_LEVEL, D_PERCENT, &Mid_Fuel_1, &Percent, 100, 0, 5, 1, U_NONE, U_NONE, MASK1},
    {DI_APPARENT_WIND_SPEED, D_SPEED, &Mid_AWS, &kph_LC, 160, 0, 9, 3, U_KPH, U_MPS, MASK1},
    {DI_APPARENT_WIND_ANGLE, D_ELEVATION_ANGLE, &Mid_AWA, &Mid_Degree_R, 360, 0, 7, 3, U_DEG_GEOMETRIC, U_DEG_GEOMETRIC,
     MASK2},
    {DI_SPEED_THROUGH_WATER, D_SPEED, &STW, &kph_LC, 200, 0, 11, 2, U_KPH, U_MPS, MASK1},
    {DI_SPEED_OVER_GROUND_GPS_SPEED, D_SPEED, &SOG, &kph_LC, 200, 0, 11, 2, U_KPH, U_MPS, MASK1},
    {DI_DEPTH, D_DEPTH, &NMEA2K_DEPTH, &m, 0, 0, 0, 0, U_METRES, U_METRES, MASK3},
    {DI_COURSE_OVER_GROUND_TRUE, D_HEADING, &COG, &Mid_Degree_T, 360, 0, 7, 5, U_DEG_TRUE, U_DEG_TRUE, MASK2},
    {DI_HEADING_TRUE, D_HEADING, &Mid_Hdg, &Mid_Degree_T, 360, 0, 7, 5, U_DEG_TRUE, U_DEG_TRUE, MASK2},
    {DI_HEADING_MAGNETIC, D_HEADING, &Mid_Hdg, &Mid_Degree_M, 360, 0, 7, 5, U_DEG_TRUE, U_DEG_TRUE, MASK2},
    {DI_TRIM_TABS_POSITION, D_PERCENT, &Mid_Trim_Tab_P_Abb, &Percent, 100, 0, 11, 2, U_NONE, U_NONE, MASK1},
    {DI_TRIM_STARBOARD_TABS_POSITION, D_PERCENT, &Mid_Trim_Tab_Star_P_Abb, &Percent, 100, 0, 11, 2, U_NONE, U_NONE,
     MASK1},
    {DI_ENGINE_HOURS, D_LONG_TIME, &ENGINE1_HOURS, nullptr, 0, 0, 0, 0, U_MINUTES, U_MINUTES, MASK3},
    {DI_ENGINE_HOURS1, D_LONG_TIME, &ENGINE2_HOURS, nullptr, 0, 0, 0, 0, U_MINUTES, U_MINUTES, MASK3},
    {DI_POSITION_1, D_POSITION_LAT, &NMEA2K_POS, nullptr, 0, 0, 0, 0, U_LATLON, U_LATLON, MASK3},
    {DI_RATE_OF_TURN, D_ELEVATION_ANGLE, &Mid_ROT, &Mid_Degree_sec, 0, 0, 0, 0, U_NONE, U_NONE, MASK3},
    {DI_PITCH, D_ELEVATION_ANGLE, &Pitch, &Degrees, 40, -40, 7, 5, U_DEG_GEOMETRIC, U_DEG_GEOMETRIC, MASK2},
    {DI_ROLL, D_ELEVATION_ANGLE, &Roll, &Degrees, 40, -40, 7, 5, U_DEG_GEOMETRIC, U_DEG_GEOMETRIC, MASK2},
    {DI_ALTITUDE, D_DEPTH, &Mid_Alt, &m, 360, 0, 7, 5, U_METRES, U_METRES, MASK3},
    {DI_AIR_TEMPERATURE_OUTSIDE, D_TEMPERATURE, &Mid_Temp_Air_Abb, &Degrees_C, 140, -40, 10, 3, U_CELSIUS, U_CELSIUS,
     MASK1},
    {DI_BAROMETRIC_PRESSURE, D_PRESSURE, &Mid_Barometer_Abb, &Mid_mBar, 1050, 950, 6, 8, U_HECTOPASCALS, U_INCHESHG,
     MASK1},
    {DI_HUMIDITY_OUTSIDE, D_PERCENT, &Mid_Humidity_Abb, &Percent, 100, 0, 11, 2, U_NONE, U_NONE, MASK3},
    {DI_TRUE_WIND_SPEED, D_SPEED, &Mid_TWS, &kph_LC, 160, 0, 9, 3, U_KPH, U_MPS, MASK1},
    {DI_TRUE_WIND_ANGLE, D_ELEVATION_ANGLE, &Mid_TWA, &Mid_Degree_R, 360, 0, 9, 3, U_DEG_GEOMETRIC, U_DEG_GEOMETRIC,
     MASK2},
    {DI_GROUND_WIND_DIRECTION, D_HEADING, &Mid_Ground_Wind_Abb, &Mid_Degree_T, 360, 0, 7, 5, U_DEG_GEOMETRIC,
     U_DEG_GEOMETRIC, MASK2},
    {DI_ENGINE0_RPM, D_UNKNOWN, &Mid_Tach_0, &RPM, 7000, 0, 7, 2, U_NONE, U_NONE, MASK1},
    {DI_ENGINE1_RPM, D_UNKNOWN, &Mid_Tach_1, &RPM, 7000, 0, 7, 2, U_NONE, U_NONE, MASK1},
    {DI_FUEL_RATE_GAL_PER_HR, D_VOLUME, &Mid_Fuel_Rate_1, &Mid_L_hr, 800, 0, 9, 4, U_USGALLONS, U_LITRES, MASK1},
    {DI_FUEL_RATE_GAL_PER_HR1, D_VOLUME, &Mid_Fuel_Rate_2, &Mid_L_hr, 800, 0, 9, 4, U_USGALLONS, U_LITRES, MASK1},
    {DI_ENGINE0_OIL_PRESSURE, D_PRESSURE, &Mid_Oil_P_0, &Mid_kpa, 400, 0, 9, 4, U_KPA, U_PSI, MASK1},
    {DI_ENGINE1_OIL_PRESSURE, D_PRESSURE, &Mid_Oil_P_1, &Mid_kpa, 400, 0, 9, 4, U_KPA, U_PSI, MASK1},
    {DI_ENGINE0_OIL_TEMPERATURE, D_TEMPERATURE, &Mid_Temp_Oil_0_Abb, &Degrees_C, 300, 100, 6, 3, U_CELSIUS, U_CELSIUS,
     MASK1},
    {DI_ENGINE1_OIL_TEMPERATURE, D_TEMPERATURE, &Mid_Temp_Oil_1_Abb, &Degrees_C, 300, 100, 6, 3, U_CELSIUS, U_CELSIUS,
     MASK1},
    {DI_COOLANT_PRESSURE, D_PRESSURE, &Mid_Coolant_P_0_Abb, &Mid_kpa, 200, 0, 11, 3, U_KPA, U_PSI, MASK1},
    {DI_COOLANT_PRESSURE1, D_PRESSURE, &Mid_Coolant_P_1_Abb, &Mid_kpa, 200, 0, 11, 3, U_KPA, U_PSI, MASK1},
    {DI_BOOST_PRESSURE, D_PRESSURE, &Mid_Boost0, &Mid_kpa, 200, 0, 11, 3, U_KPA, U_PSI, MASK1},
    {DI_BOOST_PRESSURE1, D_PRESSURE, &Mid_Boost1, &Mid_kpa, 200, 0, 11, 3, U_KPA, U_PSI, MASK1},
    {DI_ENGINE0_TEMPERATURE, D_TEMPERATURE, &Mid_Temp_Eng_0_Abb, &Degrees_C, 300, 100, 11, 3, U_CELSIUS, U_CELSIUS,
     MASK1},
    {DI_ENGINE1_TEMPERATURE, D_TEMPERATURE, &Mid_Temp_Eng_1_Abb, &Degrees_C, 300, 100, 11, 3, U_CELSIUS, U_CELSIUS,
     MASK1},
    {DI_ENGINE_TRIM_ANGLE, D_PERCENT, &Mid_Trim_Eng_0_Abb, &Percent, 100, 0, 11, 4, U_NONE, U_NONE, MASK1},
    {DI_ENGINE_TRIM_ANGLE1, D_PERCENT, &Mid_Trim_Eng_1_Abb, &Percent, 100, 0, 11, 4, U_NONE, U_NONE, MASK1},
    {DI_CURRENT_LOCAL_TIME, D_TIME, &Time, &Mid_AM_PM, 0, 0, 0, 0, U_NONE, NUMBER_OF_UNIT_TYPES, MASK3},
    {DI_CURRENT_LOCAL_DATE, D_DATETIME, &Date, &Mid_mm_dd_yy, 0, 0, 0, 0, U_NONE, NUMBER_OF_UNIT_TYPES, MASK3},
    {DI_UTC_TIME, D_TIME, &Mid_UTC, &Mid_AM_PM, 0, 0, 0, 0, U_NONE, NUMBER_OF_UNIT_TYPES, MASK3},
    {DI_FUEL_ECONOMY_MPG, D_VOLUME, &Fuel_Econ, &Mid_kml, 30, 0, 5, 1, U_KM_PER_LITER, U_KM_PER_LITER, MASK3},
    {DI_TOTAL_FUEL_LEVEL, D_PERCENT, &Total_Fuel_Title, &Percent, 100, 0, 11, 2, U_NONE, U_NONE, MASK3},
    {DI_DISTANCE_TO_EMPTY, D_DISTANCE, &Fuel_Dist, &m, 0, 0, 0, 0, U_METRES, U_METRES, MASK3},
    {DI_TIME_TO_EMPTY, D_LONG_TIME, &Fuel_Time, nullptr, 0, 0, 0, 0, U_SECONDS, U_SECONDS, MASK3},
    {DI_TRIP_FUEL_USED, D_VOLUME, &Trip_Fuel, &Volume_Liters, 1000, 0, 0, 0, U_LITRES, U_LITRES, MASK3},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(sizeof sNema2KDataProperty / sizeof sNema2KDataProperty[0] == 50, "the data table has 50 items");

// The record is a copy, so vHandleUnitChanged can alter its unit and range while the table keeps
// the starting values. The name and unit texts are still shared with the table and are not owned
// by the record.
CNMEA2kDataInfo::CNMEA2kDataInfo(const DATA_SOURCE_PROPERTY* p)
    : m_DataId(p->DataId),
      m_DataType(p->DataType),
      m_pName(p->pName),
      m_pUnit(p->pUnit),
      m_s32DefaultMax(p->s32DefaultMax),
      m_s32DefaultMin(p->s32DefaultMin),
      m_u32MajorMark(p->u32MajorMark),
      m_u32MinorMark(p->u32MinorMark),
      m_UnitType(p->UnitType),
      m_fRatio((float)p->fRatio),
      m_u64TemplateViewMask(p->u64Q500TemplateViewMask)
{
}

// ---- helpers

U32 CNMEA2kData::m_CurrentUnit[NUMBER_OF_DATA_IDS];
// Stays null until the first pGetInstance.
CNMEA2kData* CNMEA2kData::m_pInstance = nullptr;

// A text of the current language into at most N2K_TEXT_BYTES bytes, always ended (narrow and wide).
static void s_copyText(char* pText, const ARRAY_OF_STRING_PTRS* pTable)
{
  // nCurrentLanguage is asked at each call, so a text follows a language change the next time it
  // is fetched.
  const char* s = pTable ? (*pTable)[nCurrentLanguage()] : nullptr;
  // Two zero bytes end a narrow and a wide text alike; without a string the result is this empty
  // text.
  memset(pText, 0, 2);
  if (s == nullptr) return;
  U_WSTRING_vw_strncpy(pText, s, N2K_TEXT_BYTES - 2, FALSE);
  // Written whatever the length of the text, so the caller's buffer must really have
  // N2K_TEXT_BYTES bytes.
  pText[N2K_TEXT_BYTES - 2] = pText[N2K_TEXT_BYTES - 1] = 0;
}

// A narrow text made wide in a wide language.
static void s_copyNarrow(char* pText, const char* s)
{
  // A leading empty text, as in s_copyText, before the conversion fills the buffer.
  memset(pText, 0, 2);
  U_WSTRING_vAscii2Unicode(pText, s, N2K_TEXT_BYTES - 2, FALSE);
  pText[N2K_TEXT_BYTES - 2] = pText[N2K_TEXT_BYTES - 1] = 0;
}

// The key's type accepts only a literal of four characters plus its end, so a key of another
// length doesn't compile.
static U32 s_u32Item(const char (&key)[5], U32 fallback)
{
  U32 v = fallback;
  // The fallback is assigned again so that a failed fetch can't leave anything else in v.
  if (!H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr)) v = fallback;
  return v;
}

static F32 s_fItem(const char (&key)[5], F32 fallback)
{
  F32 v = fallback;
  if (!H_DATABASE_bFetchFloat(FCC(key), &v, nullptr, nullptr)) v = fallback;
  return v;
}

// This and the next test rely on the ids of one group standing in a row in the enumeration; an id
// put between them would join the group.
static bool s_bFuelEconomy(U32 id) { return id >= DI_FUEL_ECONOMY_MPG && id <= DI_FUEL_ECONOMY_MPG3; }
static bool s_bFuelRate(U32 id) { return id >= DI_FUEL_RATE_GAL_PER_HR && id <= DI_FUEL_RATE_GAL_PER_HR3; }
static bool s_bFuelAmount(U32 id) { return id == DI_TOTAL_FUEL_CAPACITY || id == DI_TRIP_FUEL_USED; }

// ---- converters and unit texts

struct N2K_DATA_FUNCS {
  // Uses the record without a null test. The functions below may therefore only be called for an
  // id that pFind knows, which bGetValue and bGetUnit check before they call.
  static U32 unit(CNMEA2kData* d, U32 id) { return d->pFind(id)->m_UnitType; }

  // Values arrive in Celsius and are changed in place: 25 becomes 25 * 1.8 + 32 = 77 in
  // Fahrenheit. A unit that is neither of the two gives 0.
  static void TempV(CNMEA2kData* d, U32 id, float* v)
  {
    const U32 u = unit(d, id);
    if (u == U_FAHRENHEIT) *v = *v * 1.8f + 32.0f;
    else if (u != U_CELSIUS) *v = 0.0f;
    CNMEA2kData::vSetCurrentUnit(id, u);
  }
  // Values arrive in metres: 10 becomes 32.8 feet or 5.47 fathoms.
  static void DepthV(CNMEA2kData* d, U32 id, float* v)
  {
    const U32 u = unit(d, id);
    if (u == U_FEET) *v *= 3.2808332f;
    else if (u == U_FATHOMS) *v *= 0.54680663f;
    else if (u != U_METRES) *v = 0.0f;
    CNMEA2kData::vSetCurrentUnit(id, u);
  }
  // Values arrive in km/h: 100 becomes 62.15 mph or 54.0 knots.
  static void SpeedV(CNMEA2kData* d, U32 id, float* v)
  {
    const U32 u = unit(d, id);
    if (u == U_MPH) *v *= 0.62150407f;
    else if (u == U_KNOTS) *v *= 0.5399568f;
    else if (u != U_KPH) *v = 0.0f;
  }
  // Values arrive in kilometres. Short distances change to a smaller unit, and the unit really
  // used is noted for DistanceU: with U_KM, 0.5 becomes 500 and the note says U_METRES. A unit
  // without a case gives 0.
  static void DistanceV(CNMEA2kData* d, U32 id, float* v)
  {
    const U32 u = unit(d, id);
    // Noted first as the normal case; the short branches below overwrite it.
    CNMEA2kData::vSetCurrentUnit(id, u);
    // Kilometres times 3.28 are thousands of feet, so this is true below 1000 feet. In miles, 0.2
    // km gives 0.656 and is shown as 656 feet, while 0.5 km gives 1.64 and is shown as 0.31 miles.
    const bool bShortInFeet = (double)*v * 3.2808333290409095 < 1.0;
    switch (u) {
      case U_KM:
        if (*v < 1.0f) *v *= 1000.0f, CNMEA2kData::vSetCurrentUnit(id, U_METRES);
        break;
      case U_STAT_MILES:
      case U_NAUT_MILES_FT:
        if (bShortInFeet) *v *= 3280.8333f, CNMEA2kData::vSetCurrentUnit(id, U_FEET);
        else *v *= u == U_STAT_MILES ? 0.621f : 0.539f;
        break;
      // Nautical miles with metres for the short range: the change comes below 1 km, not below
      // 1000 feet.
      case U_NAUT_MILES_M:
        if (*v < 1.0f) *v *= 1000.0f, CNMEA2kData::vSetCurrentUnit(id, U_METRES);
        else *v *= 0.539f;
        break;
      default: *v = 0.0f; break;
    }
  }
  static void PressureV(CNMEA2kData* d, U32 id, float* v)
  {
    // The stored setting goes before the record's unit, which counts only when the setting can't
    // be read.
    const U32 pressureUnit = s_u32Item("SUPN", unit(d, id));
    const bool bBaro = id == DI_BAROMETRIC_PRESSURE;
    // Nothing to compute here: the barometer arrives in hectopascals and the other pressures in
    // kilopascals, and both are shown that way. Otherwise 1013 hPa becomes 29.9 inches of mercury
    // and 400 kPa becomes 58 PSI.
    if (pressureUnit == U_KPA) {
      CNMEA2kData::vSetCurrentUnit(id, bBaro ? U_HECTOPASCALS : U_KPA);
      return;
    }
    *v = (float)((double)*v * (bBaro ? 0.02953 : 0.145));
    CNMEA2kData::vSetCurrentUnit(id, U_PSI);
  }
  static void VolumeV(CNMEA2kData* d, U32 id, float* v)
  {
    const U32 volumeUnit = s_u32Item("SUFR", unit(d, id));
    // For these two ids the caller's value is thrown away and the stored one taken. This has to
    // come before the switch, so that the stored litres are converted too. The used fuel is stored
    // in tenths: 125 means 12.5 litres.
    if (id == DI_TOTAL_FUEL_CAPACITY) *v = s_fItem("FCTC", 0.0f);
    if (id == DI_TRIP_FUEL_USED) *v = (float)s_u32Item("SFUT", 0) * 0.1f;
    switch (volumeUnit) {
      case U_USGALLONS:
      case U_UKGALLONS: {
        const bool us = volumeUnit == U_USGALLONS;
        // Amounts and rates are multiplied by gallons per litre, but economy goes from km per
        // litre to miles per gallon: 10 km/L is 23.5 mpg with US gallons and 28.25 with UK
        // gallons.
        if (s_bFuelAmount(id)) *v *= us ? 0.26420078f : 0.21997361f;
        else if (s_bFuelEconomy(id)) *v *= us ? 2.352f : 2.825f;
        else if (s_bFuelRate(id)) *v *= us ? 0.264f : 0.22f;
        CNMEA2kData::vSetCurrentUnit(id, volumeUnit);
        break;
      }
      // Values are already in litres, so only the unit is noted.
      case U_LITRES: CNMEA2kData::vSetCurrentUnit(id, U_LITRES); break;
      case U_M3: *v *= 0.001f; break;
      default: break;
    }
  }
  static void TimeV(CNMEA2kData* d, U32 id, float* v)
  {
    CNMEA2kDataInfo* p = d->pFind(id);
    if (id == DI_TIME_TO_GO_NEXT_WAYPOINT || id == DI_TIME_TO_GO_LAST_WAYPOINT) {
      U32 bits;
      // The float holds the bits of a whole number of seconds. They are copied out rather than
      // converted, and the value itself is left as it is; only the unit changes, from U_SECONDS to
      // U_MINUTES at 3600.
      memcpy(&bits, v, sizeof bits);
      p->m_UnitType = bits < 3600 ? U_SECONDS : U_MINUTES;
    } else if (id == DI_CURRENT_LOCAL_TIME || id == DI_UTC_TIME) {
      U32 now = 0;
      BOOLEAN bValid = FALSE;
      const BOOLEAN bRead = H_DATABASE_bFetchU32(FCC("IDTM"), &now, &bValid, nullptr);
      // NUMBER_OF_UNIT_TYPES, which is no real unit, marks a clock that has no valid time yet.
      p->m_UnitType = bRead && bValid && now != 0 ? U_NONE : NUMBER_OF_UNIT_TYPES;
    }
    CNMEA2kData::vSetCurrentUnit(id, p->m_UnitType);
  }
  // Registered for dates and long times so that bGetValue succeeds with the value unchanged and
  // doesn't go on to the general conversion.
  static void NothingV(CNMEA2kData*, U32, float*) {}
  // Values arrive as a fraction: 0.45 becomes 45, and anything above 1 is held at 100.
  static void PercentV(CNMEA2kData*, U32 id, float* v)
  {
    // The total level comes from the database, whatever value the caller passed in.
    if (id == DI_TOTAL_FUEL_LEVEL) *v = s_fItem("FCTF", 0.0f);
    *v = *v > 1.0f ? 100.0f : *v * 100.0f;
  }
  // Values arrive relative to true north and stay so unless the setting asks for magnetic. Then
  // the variation is taken off and the result brought back into the circle: 5 with a variation of
  // 10 gives -5, then 355.
  static void HeadingV(CNMEA2kData*, U32 id, float* v)
  {
    const U32 north = s_u32Item("SUHD", U_DEG_TRUE);
    if (north == U_DEG_MAGNETIC) {
      const F32 variation = s_fItem("IMGV", 0.0f);
      // A variation beyond a full turn is ignored, and so is a NaN, which fails both comparisons.
      if (variation >= -360.0f && variation <= 360.0f) *v -= variation;
      // An infinite value would never leave the loops below, since taking 360 off doesn't change
      // it.
      if (std::isfinite(*v)) {
        // a value far out of the circle is brought in at once, not by turns of 360
        if (std::fabs(*v) > 3600.0f) *v = std::fmod(*v, 360.0f);
        while (*v >= 360.0f) *v -= 360.0f;
        while (*v < 0.0f) *v += 360.0f;
        // Keeps 359.95 from being rounded up to 360.0 with one decimal; it becomes 0.
        if ((double)*v > 359.9) *v = 0.0f;
      }
    }
    CNMEA2kData::vSetCurrentUnit(id, north);
  }

  // With any other unit the buffer is not touched. The same goes for several of the text functions
  // below, so the caller should pass a buffer that already holds an ended text.
  static void TempU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 u = unit(d, id);
    if (u == U_FAHRENHEIT) s_copyText(t, &Degrees_F);
    else if (u == U_CELSIUS) s_copyText(t, &Degrees_C);
  }
  static void SpeedU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 u = unit(d, id);
    if (u == U_KNOTS) s_copyText(t, &kts_LC);
    else if (u == U_MPH) s_copyText(t, &mph_LC);
    else if (u == U_KPH) s_copyText(t, &kph_LC);
  }
  static void DepthU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 u = unit(d, id);
    if (u == U_METRES) s_copyText(t, &m);
    else if (u == U_FEET) s_copyText(t, &ft);
    else if (u == U_FATHOMS) s_copyText(t, &Fathoms);
  }
  static void DistanceU(CNMEA2kData* d, U32 id, char* t)
  {
    // The unit noted by the last DistanceV goes first, so that 500 made from 0.5 km is labelled m
    // and not km.
    U32 w = CNMEA2kData::eCurrentUnit(id);
    // If the note is no distance unit, for instance because no value was converted yet, the
    // record's own unit is used.
    if (w != U_KM && w != U_NAUT_MILES_M && w != U_STAT_MILES && w != U_FEET && w != U_METRES && w != U_NAUT_MILES_FT)
      w = unit(d, id);
    if (w == U_KM) s_copyText(t, &km);
    else if (w == U_NAUT_MILES_M || w == U_NAUT_MILES_FT) s_copyText(t, &nm);
    else if (w == U_STAT_MILES) s_copyText(t, &mi);
    else if (w == U_FEET) s_copyText(t, &ft);
    else s_copyText(t, &m);
  }
  static void PressureU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 pressureUnit = s_u32Item("SUPN", unit(d, id));
    const bool bBaro = id == DI_BAROMETRIC_PRESSURE;
    // One setting serves both sorts of pressure: either of these two units selects inches of
    // mercury for the barometer and PSI for the rest.
    if (pressureUnit == U_INCHESHG || pressureUnit == U_PSI) s_copyText(t, bBaro ? &InHg : &PSI);
    else s_copyText(t, bBaro ? &Pressure_hPa : &Mid_kpa);
  }
  static void VolumeU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 volumeUnit = s_u32Item("SUFR", unit(d, id));
    const bool bLitres = volumeUnit == U_LITRES || volumeUnit == U_M3;
    const bool bGallons = volumeUnit == U_USGALLONS || volumeUnit == U_UKGALLONS;
    // An unknown unit empties the text, so no unit from an earlier call stays on show.
    if (!bLitres && !bGallons) {
      memset(t, 0, 2);
      return;
    }
    if (s_bFuelAmount(id)) s_copyText(t, bLitres ? &L : &Volume_Gallons);
    else if (s_bFuelEconomy(id)) s_copyText(t, bLitres ? &Mid_kml : &Mid_mpg);
    else if (s_bFuelRate(id)) s_copyText(t, bLitres ? &Mid_lhr : &Mid_galhr);
    else printf(" Other units\n");
  }
  // Serves clocks and durations, as it is registered for D_TIME and D_LONG_TIME. Durations are
  // labelled by the record's unit alone; a clock's text depends on the time and on the format
  // setting.
  static void TimeU(CNMEA2kData* d, U32 id, char* t)
  {
    const U32 u = unit(d, id);
    const bool bClock = id == DI_CURRENT_LOCAL_TIME || id == DI_UTC_TIME;
    if (!bClock && u == U_SECONDS) return s_copyText(t, &Min_Sec);
    if (!bClock && u == U_MINUTES) return s_copyText(t, &Hour_Min);
    if (id == DI_TRIP_ELAPSED_TIME) return s_copyText(t, &Trip_Time);
    U32 now = 0;
    BOOLEAN bValid = FALSE;
    // Until there is a valid time, the neutral AM/PM text is shown.
    if (!H_DATABASE_bFetchU32(FCC("IDTM"), &now, &bValid, nullptr) || !bValid || now == 0)
      return s_copyText(t, &Mid_AM_PM);
    // Wider than the stored time and signed, so that adding the zone can neither overflow nor wrap
    // below zero.
    S64 local = now;
    S32 zone = 0;
    BOOLEAN bSummer = FALSE;
    // The zone is in minutes, and summer time adds an hour. Both settings must be readable or
    // neither is applied; UTC skips them by its id.
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone, nullptr, nullptr) && id != DI_UTC_TIME &&
        H_DATABASE_bFetchBoolean(FCC("SDST"), &bSummer, nullptr, nullptr))
      local += 60 * (S64)zone + (bSummer ? 3600 : 0);
    // The remainder of a negative number is negative in C++, hence the added day. A time of 3600
    // with a zone of -300 gives -14400, then 72000, which is 20:00 and so PM.
    const S64 second = ((local % 86400) + 86400) % 86400;
    S32 format = 0;
    if (!H_DATABASE_bFetchS32(FCC("SITF"), &format, nullptr, nullptr)) return;
    // 43199 is 11:59:59, the last second of the morning. Format 3 is the 12-hour clock and 4 the
    // 24-hour one; another format leaves the buffer alone.
    if (format == 3) s_copyNarrow(t, second <= 43199 ? "AM" : "PM");
    else if (format == 4) s_copyText(t, &Mid_24_hr);
  }
  static void DateU(CNMEA2kData*, U32, char* t)
  {
    U32 format = 0;
    if (!H_DATABASE_bFetchU32(FCC("SIDF"), &format, nullptr, nullptr)) return;
    if (format == 0) s_copyText(t, &mm_dd_yy);
    else if (format == 1) s_copyText(t, &dd_mm_yy);
    else if (format == 2) s_copyText(t, &yy_mm_dd);
  }
  // Reads the same setting with the same fallback as HeadingV, so the letter agrees with the
  // converted value.
  static void HeadingU(CNMEA2kData*, U32, char* t)
  {
    s_copyText(t, s_u32Item("SUHD", U_DEG_TRUE) == U_DEG_MAGNETIC ? &Mid_Degree_M : &Mid_Degree_T);
  }
};

// ---- the object

CNMEA2kData::CNMEA2kData() { memset(m_CurrentUnit, 0, sizeof m_CurrentUnit); }

// The object starts without records. Until vInitiaze has run, lookups find nothing and the
// accessors return FALSE.
CNMEA2kData* CNMEA2kData::pGetInstance(void)
{
  if (m_pInstance == nullptr) m_pInstance = new CNMEA2kData();
  return m_pInstance;
}

// An id beyond the array is dropped without a word.
void CNMEA2kData::vSetCurrentUnit(U32 id, U32 unit)
{
  if (id < NUMBER_OF_DATA_IDS) m_CurrentUnit[id] = unit;
}

// Also puts the table's units and ranges back, so changes made by vHandleUnitChanged are lost and
// have to be applied again after a second start.
void CNMEA2kData::vInitiaze(void)
{
  for (const DATA_SOURCE_PROPERTY& row : sNema2KDataProperty) {
    CNMEA2kDataInfo*& slot = m_DataMap[(unsigned)row.DataId];
    delete slot;  // a second start replaces the records
    slot = new CNMEA2kDataInfo(&row);
  }
  typedef N2K_DATA_FUNCS F;
  // Kinds that are not registered, such as D_ELEVATION_ANGLE and D_UNKNOWN, take the general path
  // in bGetValue and the table's text in bGetUnit. D_PERCENT has a converter but no text function,
  // as its unit is the same in every setting.
  m_pUnitFuncV[D_TEMPERATURE] = F::TempV;
  m_pUnitFuncV[D_DEPTH] = F::DepthV;
  m_pUnitFuncV[D_SPEED] = F::SpeedV;
  m_pUnitFuncV[D_DISTANCE] = F::DistanceV;
  m_pUnitFuncV[D_PRESSURE] = F::PressureV;
  m_pUnitFuncV[D_VOLUME] = F::VolumeV;
  m_pUnitFuncV[D_TIME] = F::TimeV;
  m_pUnitFuncV[D_DATETIME] = F::NothingV;
  m_pUnitFuncV[D_LONG_TIME] = F::NothingV;
  m_pUnitFuncV[D_PERCENT] = F::PercentV;
  m_pUnitFuncV[D_HEADING] = F::HeadingV;
  m_pUnitFuncU[D_TEMPERATURE] = F::TempU;
  m_pUnitFuncU[D_DEPTH] = F::DepthU;
  m_pUnitFuncU[D_SPEED] = F::SpeedU;
  m_pUnitFuncU[D_DISTANCE] = F::DistanceU;
  m_pUnitFuncU[D_PRESSURE] = F::PressureU;
  m_pUnitFuncU[D_VOLUME] = F::VolumeU;
  m_pUnitFuncU[D_TIME] = F::TimeU;
  m_pUnitFuncU[D_DATETIME] = F::DateU;
  m_pUnitFuncU[D_LONG_TIME] = F::TimeU;
  m_pUnitFuncU[D_HEADING] = F::HeadingU;
}

// The record still belongs to the map. Don't keep the pointer: bEraseData and another vInitiaze
// delete the record behind it.
CNMEA2kDataInfo* CNMEA2kData::pFind(U32 id) const
{
  const auto* n = m_DataMap.find(id);
  return n ? n->second : nullptr;
}

const CNMEA2kDataInfo* CNMEA2kData::pInfo(U32 id) const { return pFind(id); }

BOOLEAN CNMEA2kData::bGetName(U32 id, char* pText)
{
  const CNMEA2kDataInfo* p = pFind(id);
  if (p == nullptr || pText == nullptr) return FALSE;
  s_copyText(pText, p->m_pName);
  return TRUE;
}

BOOLEAN CNMEA2kData::bGetUnit(U32 id, char* pText)
{
  const CNMEA2kDataInfo* p = pFind(id);
  if (p == nullptr || pText == nullptr) return FALSE;
  // A text function goes before the table's unit text, and TRUE is returned even if it left the
  // buffer unchanged.
  if (const auto* f = m_pUnitFuncU.find(p->m_DataType)) {
    f->second(this, id, pText);
    return TRUE;
  }
  // An item without a unit text, such as the position, gets an empty text and FALSE.
  s_copyText(pText, p->m_pUnit);
  return p->m_pUnit != nullptr;
}

// Makes one getter per record field. They read the record and not the table, so bGetMax and
// bGetMin give the range set by the last unit change.
#define N2K_FIELD_ACCESSOR(name, type, field)              \
  BOOLEAN CNMEA2kData::name(U32 id, type* p)               \
  {                                                        \
    const CNMEA2kDataInfo* info = pFind(id);               \
    if (info == nullptr || p == nullptr) return FALSE;     \
    *p = (type)info->field;                                \
    return TRUE;                                           \
  }
N2K_FIELD_ACCESSOR(bGetMax, S32, m_s32DefaultMax)
N2K_FIELD_ACCESSOR(bGetMin, S32, m_s32DefaultMin)
N2K_FIELD_ACCESSOR(bGetMajorMarkNum, U32, m_u32MajorMark)
N2K_FIELD_ACCESSOR(bGetMinorMarkNum, U32, m_u32MinorMark)
N2K_FIELD_ACCESSOR(bGetDataType, U32, m_DataType)
N2K_FIELD_ACCESSOR(bGetViewMaskValue, U64, m_u64TemplateViewMask)
#undef N2K_FIELD_ACCESSOR

BOOLEAN CNMEA2kData::bGetValue(U32 id, float* pValue)
{
  // The value is converted in place, so passing the same variable in twice converts it twice.
  CNMEA2kDataInfo* p = pFind(id);
  if (p == nullptr || pValue == nullptr) return FALSE;
  if (const auto* f = m_pUnitFuncV.find(p->m_DataType)) {
    f->second(this, id, pValue);
    return TRUE;
  }
  // Reached only by kinds without a converter. With the table's units both codes are equal for
  // these items and the value stays as it is; a conversion is made only after vHandleUnitChanged
  // has set another unit. The last test keeps NUMBER_OF_UNIT_TYPES from being passed on as a unit.
  if (p->m_UnitType != 0 && p->m_UnitType != (U32)p->m_fRatio && p->m_UnitType < NUMBER_OF_UNIT_TYPES)
    *pValue = (float)dConvertFromInternal((double)*pValue, p->m_DataType, (UNIT_TYPE)p->m_UnitType);
  return TRUE;
}

BOOLEAN CNMEA2kData::bGetValue(U32 id, const DB_DATA_TYPE& data, float* pValue)
{
  // Invalid data is recognised by its whole-number bits, so the test must come before they are
  // read as a float.
  if (data.u32Val == CDataSource::INVALID_VALUE || pValue == nullptr) return FALSE;
  // Works on a copy, so the caller's data stays raw; the overload below converts inside the data
  // itself.
  memcpy(pValue, &data.RawData, sizeof *pValue);
  if (bGetValue(id, pValue)) return TRUE;
  printf("====Time out ==Error in BOOLEAN CNMEA2kData::bGetValue(U32 u32Value, DB_DATA_TYPE& DataType,float* "
         "pFloat)=========\n");
  return FALSE;
}

BOOLEAN CNMEA2kData::bGetValue(U32 id, DB_DATA_TYPE* pData)
{
  if (pData == nullptr || pData->u32Val == CDataSource::INVALID_VALUE) return FALSE;
  if (pFind(id) == nullptr) {
    printf("======Error in BOOLEAN CNMEA2kData::bGetValue(U32 u32Value, DB_DATA_TYPE* pData)=========\n");
    return FALSE;
  }
  // Overwrites the raw value, so the same data must not be passed in again without being
  // refreshed.
  return bGetValue(id, &pData->fVal);
}

namespace {
// Where a page's slots lie in an item's slot mask: the mask moved right by shift, then cut with
// mask, leaves that page's slots from bit 0.
struct T_PAGE_MASK {
  U32 view, shift, mask;
};
// The shifts and widths must match the bit layout of MASK1 to MASK3. For view 158, MASK2 moved
// right by 10 and cut with 0x3F gives 0x18, which is slots 3 and 4.
const T_PAGE_MASK s_pageMasks[] = {{156, 0, 0x3FF}, {157, 16, 0x3F}, {158, 10, 0x3F}, {159, 22, 0x1FF}};
}  // namespace

BOOLEAN CNMEA2kData::bGetViewMask(U32 view, U32* p)
{
  for (const T_PAGE_MASK& pm : s_pageMasks)
    if (pm.view == view) {
      // A null pointer is allowed, for a caller that only asks whether the view is one of these
      // pages.
      if (p) *p = pm.mask;
      return TRUE;
    }
  return FALSE;
}

BOOLEAN CNMEA2kData::bGetViewShift(U32 view, U32* p)
{
  for (const T_PAGE_MASK& pm : s_pageMasks)
    if (pm.view == view) {
      if (p) *p = pm.shift;
      return TRUE;
    }
  return FALSE;
}

// Applies to all records of one kind at once. Pressure and volume take their unit from the stored
// settings whenever those can be read, so for them the unit set here is only the fallback.
void CNMEA2kData::vHandleUnitChanged(U32 dataType, U32 unitType)
{
  // The map itself keeps the place of the walk, as next takes no argument, so the loop must not
  // start a second walk over it.
  for (auto* n = m_DataMap.begin(); n != m_DataMap.end(); n = m_DataMap.next()) {
    CNMEA2kDataInfo* p = n->second;
    if (p == nullptr || (U32)p->m_DataType != dataType) continue;
    p->m_UnitType = unitType;
    S32 lo = 0, hi = 0;
    // If there is no range for the new unit, the old limits stay.
    if (bGetRange((U32)p->m_DataId, unitType, &lo, &hi)) {
      p->m_s32DefaultMin = lo;
      p->m_s32DefaultMax = hi;
    }
  }
}

// The item is then unknown to every lookup until vInitiaze makes its record again.
BOOLEAN CNMEA2kData::bEraseData(U32 id)
{
  CNMEA2kDataInfo* p = pFind(id);
  if (p == nullptr) return FALSE;
  // Freed before the entry goes, because the map holds the only lasting pointer to the record.
  delete p;
  return m_DataMap.erase(id);
}
