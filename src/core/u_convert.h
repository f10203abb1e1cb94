// Kinds of physical values, display units, and conversion between a kind's internal unit
// and the units the user chooses. Values are kept in the internal unit everywhere and
// converted only where they are shown or typed in.
#pragma once

#include "l_types.h"

typedef enum {
  D_UNKNOWN = 0,
  D_UNITS,
  D_POINTER,
  D_TEMPERATURE,
  D_SPEED,
  D_DISTANCE,
  D_HEADING,
  D_DEPTH,
  D_DATETIME,
  D_TIME,
  D_LONG_TIME,
  D_PRESSURE,
  D_VOLUME,
  D_PH,
  D_CONCENTRATION,
  D_VOLTAGE,
  D_CURRENT,
  D_MAILBOX,
  D_POSITION,
  D_POSITION_LAT,
  D_POSITION_LON,
  D_POSITION_LAT_MM,
  D_POSITION_LON_MM,
  D_FCID,
  D_PERCENT,
  D_SAT_DATA,
  D_WAYPOINT,
  D_ALTITUDE,
  D_FLOAT,
  D_SIGNED32,
  D_UNSIGNED32,
  D_FIXED_POINT,
  D_ELEVATION_ANGLE,
  D_TEMPERATURE_OFFSET,
  D_FREQUENCY,
  D_FREQUENCY_MHZ,
  D_FUEL_RATE,
  D_FUEL_ECON,
  D_DISTANCE_SHORT,
  D_RPM,
  D_ENGINE_PRESSURE,
  D_WIND_SPEED,
  NUMBER_OF_DATA_TYPES
} DATA_TYPE;

typedef enum {
  U_NONE = 0,
  U_MPS,
  U_STAT_MILES,
  U_NAUT_MILES,
  U_KM,
  U_KNOTS,
  U_MPH,
  U_KPH,
  U_LATLON,
  U_INCH,
  U_METRES,
  U_FEET,
  U_FATHOMS,
  U_SECONDS,
  U_MINUTES,
  U_INCHESHG,
  U_MMHG,
  U_MILLIBAR,
  U_HECTOPASCALS,
  U_USGALLONS,
  U_UKGALLONS,
  U_LITRES,
  U_M3,
  U_PPMO2,
  U_MOLPERM3,
  U_VOLTS,
  U_AMPERES,
  U_MILLIAMPERES,
  U_CELSIUS,
  U_FAHRENHEIT,
  U_DEG_TRUE,
  U_DEG_MAGNETIC,
  U_NAUT_MILES_FT,  // nautical miles shown with feet for short distances
  U_NAUT_MILES_M,   // nautical miles shown with metres for short distances
  U_DEG_GEOMETRIC,
  U_PSI,
  U_KPA,
  U_USGAL_PER_HR,
  U_UKGAL_PER_HR,
  U_LITERS_PER_HR,
  U_US_MPG,
  U_UK_MPG,
  U_KM_PER_LITER,
  NUMBER_OF_UNIT_TYPES
} UNIT_TYPE;

static_assert(D_DISTANCE_SHORT == 38 && D_WIND_SPEED == 41, "DATA_TYPE numbering is stored");
static_assert(U_FAHRENHEIT == 29 && U_KM_PER_LITER == 42, "UNIT_TYPE numbering is stored");

// One unit relative to the internal unit of its kind: internal = value * fMultiplier + fOffset.
typedef struct tag_CONVERT_FACTOR {
  float fMultiplier;
  float fOffset;
} CONVERT_FACTOR;

// Fills the internal-unit and factor tables; Main calls it once before any task converts.
void U_CONVERT_vInitialiseConversionUtility(void);

// dValue (internal unit of DataType) in ToUnits; unchanged when ToUnits is the internal unit.
double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits);
// dValue (in FromUnits) in the internal unit of DataType; unchanged when FromUnits is it.
double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits);
// From one unit to another through the internal unit, always computed (no shortcut).
double dGenericConvert(double dValue, UNIT_TYPE From, UNIT_TYPE To);

// The settings key that holds the user's unit for a kind and the unit used when that key
// is absent. FALSE (key 0) for kinds without a unit setting; *pDefault is still filled
// (U_VOLTS for D_VOLTAGE, else U_NONE). Either output may be null.
BOOLEAN U_CONVERT_bUnitSettingKey(DATA_TYPE DataType, FOURCHARID* pKey, UNIT_TYPE* pDefault);
