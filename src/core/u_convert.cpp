// Unit conversion tables and the conversions between internal and display units.
#include "u_convert.h"

// Written once by the initialiser before other tasks run, read-only afterwards.
static UNIT_TYPE s_InternalUnits[NUMBER_OF_DATA_TYPES];
static CONVERT_FACTOR s_ConvertFactors[NUMBER_OF_UNIT_TYPES];

static void s_vSetInternalUnit(DATA_TYPE eType, UNIT_TYPE eUnit) { s_InternalUnits[eType] = eUnit; }

static void s_vSetFactor(UNIT_TYPE eUnit, float fMultiplier, float fOffset) {
  s_ConvertFactors[eUnit].fMultiplier = fMultiplier;
  s_ConvertFactors[eUnit].fOffset = fOffset;
}

static void s_vSetInternalUnits(void) {
  s_vSetInternalUnit(D_TEMPERATURE, U_CELSIUS);
  s_vSetInternalUnit(D_SPEED, U_MPS);
  s_vSetInternalUnit(D_DISTANCE, U_METRES);
  s_vSetInternalUnit(D_HEADING, U_DEG_TRUE);
  s_vSetInternalUnit(D_DEPTH, U_METRES);
  s_vSetInternalUnit(D_PRESSURE, U_HECTOPASCALS);
  s_vSetInternalUnit(D_VOLUME, U_M3);
  s_vSetInternalUnit(D_VOLTAGE, U_VOLTS);
  s_vSetInternalUnit(D_CURRENT, U_AMPERES);
  s_vSetInternalUnit(D_ALTITUDE, U_METRES);
  s_vSetInternalUnit(D_ELEVATION_ANGLE, U_DEG_GEOMETRIC);
  s_vSetInternalUnit(D_FUEL_RATE, U_LITERS_PER_HR);
  s_vSetInternalUnit(D_FUEL_ECON, U_KM_PER_LITER);
  s_vSetInternalUnit(D_DISTANCE_SHORT, U_METRES);
}

// Single-precision factors; the survey mile and fathom and the knot value are deliberate.
static void s_vSetFactors(void) {
  s_vSetFactor(U_NONE, 1.0f, 0.0f);
  s_vSetFactor(U_MPS, 1.0f, 0.0f);
  s_vSetFactor(U_STAT_MILES, 1609.3472f, 0.0f);
  s_vSetFactor(U_NAUT_MILES, 1852.0f, 0.0f);
  s_vSetFactor(U_KM, 1000.0f, 0.0f);
  s_vSetFactor(U_KNOTS, 0.5144456f, 0.0f);
  s_vSetFactor(U_MPH, 0.44704f, 0.0f);
  s_vSetFactor(U_KPH, 0.2777778f, 0.0f);
  s_vSetFactor(U_METRES, 1.0f, 0.0f);
  s_vSetFactor(U_FEET, 0.3048f, 0.0f);
  s_vSetFactor(U_FATHOMS, 1.8288037f, 0.0f);
  s_vSetFactor(U_INCHESHG, 33.8639f, 0.0f);
  s_vSetFactor(U_MMHG, 1.33322f, 0.0f);
  s_vSetFactor(U_MILLIBAR, 1.0f, 0.0f);
  s_vSetFactor(U_HECTOPASCALS, 1.0f, 0.0f);
  s_vSetFactor(U_USGALLONS, 0.0037854118f, 0.0f);
  s_vSetFactor(U_UKGALLONS, 0.004546092f, 0.0f);
  s_vSetFactor(U_LITRES, 0.001f, 0.0f);
  s_vSetFactor(U_M3, 1.0f, 0.0f);
  s_vSetFactor(U_VOLTS, 1.0f, 0.0f);
  s_vSetFactor(U_AMPERES, 1.0f, 0.0f);
  s_vSetFactor(U_MILLIAMPERES, 0.001f, 0.0f);
  s_vSetFactor(U_CELSIUS, 1.0f, 0.0f);
  s_vSetFactor(U_FAHRENHEIT, 0.5555556f, -17.777779f);
  s_vSetFactor(U_DEG_TRUE, 1.0f, 0.0f);
  s_vSetFactor(U_NAUT_MILES_FT, 1852.0f, 0.0f);
  s_vSetFactor(U_NAUT_MILES_M, 1852.0f, 0.0f);
  s_vSetFactor(U_DEG_GEOMETRIC, 1.0f, 0.0f);
  s_vSetFactor(U_PSI, 68.94757f, 0.0f);
  s_vSetFactor(U_KPA, 10.0f, 0.0f);
  s_vSetFactor(U_USGAL_PER_HR, 3.7854f, 0.0f);
  s_vSetFactor(U_UKGAL_PER_HR, 4.546099f, 0.0f);
  s_vSetFactor(U_LITERS_PER_HR, 1.0f, 0.0f);
  s_vSetFactor(U_US_MPG, 0.4251437f, 0.0f);
  s_vSetFactor(U_UK_MPG, 0.3540062f, 0.0f);
  s_vSetFactor(U_KM_PER_LITER, 1.0f, 0.0f);
}

void U_CONVERT_vInitialiseConversionUtility(void) {
  s_vSetInternalUnits();
  s_vSetFactors();
}

double dGenericConvert(double dValue, UNIT_TYPE From, UNIT_TYPE To) {
  double r = (double)s_ConvertFactors[From].fOffset - (double)s_ConvertFactors[To].fOffset;
  // The product is rounded on its own before the add: a fused multiply-add would change
  // the last bit, and the board and the PC must show the same digits.
  volatile double product = dValue * (double)s_ConvertFactors[From].fMultiplier;
  r = r + product;
  return r / (double)s_ConvertFactors[To].fMultiplier;
}

// A temperature difference scales but does not shift: +1 degree C is +1.8 degrees F, not 33.8.
static double s_dScaleOffset(double dValue, UNIT_TYPE From, UNIT_TYPE To) {
  return dValue * (double)s_ConvertFactors[From].fMultiplier / (double)s_ConvertFactors[To].fMultiplier;
}

double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits) {
  if (DataType == D_TEMPERATURE_OFFSET) return s_dScaleOffset(dValue, U_CELSIUS, ToUnits);
  UNIT_TYPE eInternal = s_InternalUnits[DataType];
  if (ToUnits == eInternal) return dValue;
  return dGenericConvert(dValue, eInternal, ToUnits);
}

double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits) {
  if (DataType == D_TEMPERATURE_OFFSET) return s_dScaleOffset(dValue, FromUnits, U_CELSIUS);
  UNIT_TYPE eInternal = s_InternalUnits[DataType];
  if (FromUnits == eInternal) return dValue;
  return dGenericConvert(dValue, FromUnits, eInternal);
}

BOOLEAN U_CONVERT_bUnitSettingKey(DATA_TYPE DataType, FOURCHARID* pKey, UNIT_TYPE* pDefault) {
  FOURCHARID key = 0;
  UNIT_TYPE eDefault = U_NONE;
  switch (DataType) {
    case D_TEMPERATURE: key = FCC("SUTE"); break;
    case D_SPEED: key = FCC("SUSP"); break;
    case D_DISTANCE: key = FCC("SUDS"); break;
    case D_HEADING: key = FCC("SUHD"); break;
    case D_DEPTH: key = FCC("YUDP"); break;
    case D_PRESSURE: key = FCC("SUPR"); break;
    case D_ALTITUDE: key = FCC("SUAT"); break;
    case D_TEMPERATURE_OFFSET: key = FCC("SUTE"); break;  // offsets follow the temperature unit
    case D_DISTANCE_SHORT: key = FCC("SUSD"); break;
    case D_VOLTAGE: eDefault = U_VOLTS; break;
    default: break;
  }
  if (pKey) *pKey = key;
  if (pDefault) *pDefault = eDefault;
  return key != 0 ? TRUE : FALSE;
}
