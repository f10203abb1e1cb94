// Task 57 in simulation and the shop demonstration: NMEA 2000 values made from a built-in table,
// each row a value that walks between its two ends by its step every `interval` 100-ms ticks, as
// if the devices named in the rows were on the bus. They go only to the source lists and store.
#include <string.h>

#include "h_database.h"
#include "nmea2ksource.h"
#include "t_ethbcast.h"
#include "t_ethbcast_int.h"
#include "u_dataid.h"

namespace {
// One constant row of the simulation. The same data id may stand in several rows with different
// names, as DI_ENGINE0_RPM does for ENG0 and ENG1, so a row is identified by its index and not by
// its data id.
struct data_id_setting {
  U32 dataid;
  float step;  // 0: the row is never sent
  // The walk begins at start, and either end may be the larger, because s_setUp sorts them into
  // min and max.
  float start, end;
  DATA_TYPE datatype;
  const char* name;
  U16 interval;  // 100-ms ticks between steps
};
// The moving state of one table row, kept at the same index as its row in DATAID_TABLE, so s_send
// can take the name from the table and the value from here.
struct DATAID_FCID_MAP {
  U32 dataid;
  DATA_TYPE datatype;
  U32 registered_fcid;
  float step;
  // Plus 1 or minus 1, multiplied with step on each move and turned round when the value passes an
  // end.
  float direction;
  float min, max, value;
  U16 interval;
};
}  // namespace

// Joins adjacent string literals into the block of text that identifies a device, so the arguments
// must be literals. SIM("SPD2000", "0", "1011020060") becomes three lines: SIMUDATA, then
// KVR,SPD2000,Instance 0, then the serial number.
#define SIM(model, instance, serial) "SIMUDATA\nKVR," model ",Instance " instance "\n" serial
static const char SIM_NONE[] = "SIMUDATA\nSimulation Data";
static const char SPD[] = SIM("SPD2000", "0", "1011020060");
static const char DEP[] = SIM("DEP2000", "0", "1011020061");
static const char ENG0[] = SIM("ENG2000", "0", "1011020067");
// Differs from ENG0 in the instance alone, which gives the two engines different names under one
// serial number.
static const char ENG1[] = SIM("ENG2000", "1", "1011020067");
static const char TAN0[] = SIM("TAN2000", "0", "1011020066");
static const char TAN3[] = SIM("TAN3000", "0", "1011020065");
static const char VES[] = SIM("VES2000", "0", "1011020064");
static const char GPS[] = SIM("GPS2000", "0", "1011020060");
static const char ENV[] = SIM("ENV2000", "0", "1011020063");
static const char WIN[] = SIM("WIN2000", "0", "1011020062");

static const DATA_TYPE F = D_FLOAT, U = D_UNSIGNED32;

// The row order ties this table to s_ID_MAP. Rows with a step of 1 and both ends 0 are still sent:
// the step makes them active and the clamp in T_ETHBCAST_vSimulationStep brings the value back to
// 0 before each send. The date row counts in a float, which is exact here because its ends and its
// step of 86400 are multiples of 128, the spacing of floats of that size.
static const data_id_setting DATAID_TABLE[] = {
    {DI_NULL, 0, 0, 0, F, SIM_NONE, 10},
    // speed
    {DI_SPEED_THROUGH_WATER, 1, 10, 30, F, SPD, 10},
    {DI_SPEED_THROUGH_WATER_AVERAGE, 0, 0, 0, F, SPD, 10},
    {DI_SPEED_THROUGH_WATER_MAX, 0, 0, 0, F, SPD, 10},
    {DI_SPEED_OVER_GROUND_AVERAGE, 0, 0, 0, F, GPS, 10},
    {DI_SPEED_OVER_GROUND_MAX, 0, 0, 0, F, GPS, 10},
    // depth
    {DI_DEPTH, 0.5f, 2, 40, F, DEP, 10},
    {DI_DEPTH_BELOW_TRANSDUCER, 0.5f, 1.5f, 39.5f, F, DEP, 10},
    {DI_DEPTH1_MIN, 0, 0, 0, F, DEP, 10},
    {DI_DEPTH1_MAX, 0, 0, 0, F, DEP, 10},
    // engines
    {DI_ENGINE0_RPM, 10, 0, 3000, F, ENG0, 10},
    {DI_ENGINE0_RPM, 5, 3001, 4000, F, ENG1, 10},
    {DI_ENGINE_HOURS, 1, 223, 999, U, ENG0, 600},
    {DI_ENGINE_HOURS, 1, 150, 999, U, ENG1, 600},
    {DI_ENGINE0_OIL_PRESSURE, 2, 200, 400, F, ENG0, 10},
    {DI_ENGINE0_OIL_PRESSURE, 2, 250, 450, F, ENG1, 10},
    {DI_ENGINE0_OIL_TEMPERATURE, 0.5f, 80, 110, F, ENG0, 10},
    {DI_ENGINE0_OIL_TEMPERATURE, 0.5f, 85, 115, F, ENG1, 10},
    {DI_COOLANT_TEMPERATURE, 0.5f, 70, 90, F, ENG0, 10},
    {DI_COOLANT_TEMPERATURE, 0.5f, 72, 92, F, ENG1, 10},
    {DI_COOLANT_PRESSURE, 1, 50, 150, F, ENG0, 10},
    {DI_COOLANT_PRESSURE, 1, 60, 160, F, ENG1, 10},
    {DI_BOOST_PRESSURE, 1, 20, 120, F, ENG0, 10},
    {DI_BOOST_PRESSURE, 1, 30, 130, F, ENG1, 10},
    {DI_ENGINE0_TEMPERATURE, 0.5f, 70, 100, F, ENG0, 10},
    {DI_ENGINE0_TEMPERATURE, 0.5f, 75, 105, F, ENG1, 10},
    {DI_ENGINE_TRIM_ANGLE, 0.01f, 0, 0.8f, F, ENG0, 10},
    {DI_ENGINE_TRIM_ANGLE, 0.01f, 0.1f, 0.9f, F, ENG1, 10},
    {DI_FUEL_RATE_GAL_PER_HR, 0.2f, 10, 15, F, ENG0, 20},
    {DI_FUEL_RATE_GAL_PER_HR, 0.2f, 8, 13, F, ENG1, 20},
    {DI_ENGINE_LOAD_PERCENT, 0.01f, 0.2f, 0.9f, F, ENG0, 10},
    {DI_ENGINE_LOAD_PERCENT, 0.01f, 0.3f, 0.8f, F, ENG1, 10},
    {DI_VOLTAGE_AT_THE_ENGINE, 0.1f, 12, 14.4f, F, ENG0, 10},
    {DI_VOLTAGE_AT_THE_ENGINE, 0.1f, 12.2f, 14.2f, F, ENG1, 10},
    {DI_FUEL_PRESSURE, 1, 250, 350, F, ENG0, 10},
    {DI_FUEL_PRESSURE, 1, 260, 340, F, ENG1, 10},
    {DI_TRANSMISSION_OIL_PRESSURE, 1, 1000, 1500, F, ENG0, 10},
    {DI_TRANSMISSION_OIL_TEMPERATURE, 0.5f, 60, 80, F, ENG0, 10},
    // tanks
    {DI_TANK_FUEL0_LEVEL, 0.05f, 0, 0.25f, F, TAN0, 10},
    {DI_TOTAL_FUEL_CAPACITY, 0, 200, 200, F, TAN0, 10},
    {DI_TANK_FUEL0_LEVEL, 0.02f, 0.5f, 0.9f, F, TAN3, 10},
    {DI_TOTAL_FUEL_CAPACITY, 0, 150, 150, F, TAN3, 10},
    {DI_OIL_TANK_LEVEL, 0.01f, 0.6f, 0.9f, F, TAN0, 10},
    {DI_TOTAL_FUEL_LEVEL, 0.01f, 0.3f, 0.7f, F, TAN0, 10},
    // vessel
    {DI_HEADING_TRUE, 1, 0, 359, F, VES, 10},
    {DI_HEADING_MAGNETIC, 1, 0, 359, F, VES, 10},
    {DI_TRIM_TABS_POSITION, 0.01f, 0, 1, F, VES, 10},
    {DI_TRIM_STARBOARD_TABS_POSITION, 0.01f, 0, 1, F, VES, 10},
    {DI_RATE_OF_TURN, 0.5f, -10, 10, F, VES, 10},
    {DI_PITCH, 0.5f, -10, 10, F, VES, 10},
    {DI_ROLL, 0.5f, -15, 15, F, VES, 10},
    // GPS
    {DI_COURSE_OVER_GROUND_TRUE, 1, 0, 359, F, GPS, 10},
    {DI_COURSE_OVER_GROUND_MAGNETIC, 1, 0, 359, F, GPS, 10},
    {DI_SPEED_OVER_GROUND_GPS_SPEED, 1, 10, 30, F, GPS, 10},
    {DI_CURRENT_LOCAL_TIME, 1, 0, 86399, U, GPS, 10},
    {DI_CURRENT_LOCAL_DATE, 86400, 1704067200.0f, 1735689600.0f, U, GPS, 600},
    {DI_UTC_TIME, 1, 0, 86399, U, GPS, 10},
    {DI_POSITION_1, 1, 26.30124f, 78.47445f, D_POSITION_LAT, GPS, 10},
    {DI_ALTITUDE, 0.5f, 10, 50, F, GPS, 10},
    {DI_HORIZONTAL_DILUTION_OF_PRECISION, 0.1f, 0.8f, 2.0f, F, GPS, 10},
    {DI_GPS_ODOMETER_LOG, 0, 0, 0, F, GPS, 10},
    // environment
    {DI_SEA_TEMPERATURE, 0.1f, 15, 25, F, ENV, 10},
    {DI_AIR_TEMPERATURE_OUTSIDE, 0.1f, 18, 30, F, ENV, 10},
    {DI_DEW_POINT, 0.1f, 10, 15, F, ENV, 10},
    {DI_BAROMETRIC_PRESSURE, 0.5f, 990, 1030, F, ENV, 10},
    {DI_HUMIDITY_OUTSIDE, 0.01f, 0.4f, 0.9f, F, ENV, 10},
    // wind
    {DI_APPARENT_WIND_SPEED, 0.5f, 5, 40, F, WIN, 10},
    {DI_APPARENT_WIND_ANGLE, 1, 0, 359, F, WIN, 10},
    {DI_TRUE_WIND_SPEED, 0.5f, 5, 35, F, WIN, 10},
    {DI_TRUE_WIND_ANGLE, 1, 0, 359, F, WIN, 10},
    {DI_GROUND_WIND_DIRECTION, 1, 0, 359, F, WIN, 10},
    {DI_GROUND_WIND_SPEED, 0.5f, 5, 35, F, WIN, 10},
    {DI_MINIMUM_APPARENT_WIND_ANGLE, 0, 0, 0, F, WIN, 10},
    {DI_MAXIMUM_APPARENT_WIND_ANGLE, 0, 0, 0, F, WIN, 10},
    {DI_MINIMUM_APPARENT_WIND_SPEED, 0, 0, 0, F, WIN, 10},
    {DI_MAXIMUM_APPARENT_WIND_SPEED, 0, 0, 0, F, WIN, 10},
    {DI_MINIMUM_TRUE_WIND_SPEED, 0, 0, 0, F, WIN, 10},
    {DI_MAXIMUM_TRUE_WIND_SPEED, 0, 0, 0, F, WIN, 10},
    {DI_MINIMUM_TRUE_WIND_ANGLE, 0, 0, 0, F, WIN, 10},
    {DI_MAXIMUM_TRUE_WIND_ANGLE, 0, 0, 0, F, WIN, 10},
    // engine status
    {DI_CHECK_ENGINE, 1, 0, 1, U, ENG0, 300},
    {DI_ENGINE_OVER_TEMPERATORE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_LOW_OIL_PRESSURE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_LOW_OIL_LEVEL, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_LOW_FUEL_PRESSURE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGIEN_LOW_SYSTEM_VOLTAGE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGIEN_LOW_COOLANT_LEVEL, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_WATER_FLOW, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_WATER_IN_FUEL, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_CHARGE_INDICATOR, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_PREHEAT_INDICATOR, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_HIGH_BOOST_PRESSURE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_REV_LIMIT_EXCEEDED, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_EGR_SYSTEM, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_THROTTLE_POSITION_SENSOR, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_EMERGENCY_STOP_MODE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_WARNING_LEVEL1, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_WARNING_LEVEL2, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_POWER_REDUCTION, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_MAINTENANCE_NEEDED, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_COMM_ERROR, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_SUB_THROTTLE, 1, 0, 0, U, ENG0, 10},
    {DI_ENGINE_NEUTRAL_START_PROTECT, 1, 0, 0, U, ENG0, 10},
    {DI_ENGIEN_SHUTTING_DOWN, 1, 0, 0, U, ENG0, 10},
    // never sent
    {DI_TIMER, 0, 0, 0, F, SIM_NONE, 10},
    {DI_CURSOR, 0, 0, 0, F, SIM_NONE, 10},
    {DI_DSC, 0, 0, 0, F, SIM_NONE, 10},
    {DI_MAX, 0, 0, 0, F, SIM_NONE, 1000},
};
enum { SIM_ROWS = sizeof DATAID_TABLE / sizeof DATAID_TABLE[0] };
// Stops the build when a row is added or removed without a look at the count. The first and last
// rows matter because set-up starts after row 0 and the stepping loop ends before the last one.
static_assert(SIM_ROWS == 108, "the simulation table has 108 rows, DI_NULL first and DI_MAX last");

// Indexed by table row and not by data id, so NUMBER_OF_DATA_IDS must not be smaller than
// SIM_ROWS.
static DATAID_FCID_MAP s_ID_MAP[NUMBER_OF_DATA_IDS];
// Doubles as the set-up flag: 1 means that the map is empty, SIM_ROWS that s_setUp has filled it.
static U16 s_u16registeredID_num = 1;
// One counter for all rows, so rows with the same interval move on the same tick.
static U32 s_u32Ticks;
static BOOLEAN s_bGPSChosen;

// Puts the flag back to 1, so the next simulation step fills the map again and each value restarts
// from its row's start.
void T_SIMULATION_vClearIDMAP(void)
{
  memset(s_ID_MAP, 0, sizeof s_ID_MAP);
  s_u16registeredID_num = 1;
  s_u32Ticks = 0;
  s_bGPSChosen = FALSE;
}

// TRUE from the first simulation step until T_SIMULATION_vClearIDMAP.
BOOLEAN T_SIMULATION_bGetSimulationMode(void) { return s_u16registeredID_num > 1; }

static void s_setUp(void)
{
  // Row 0 is left zeroed; its step of 0 makes the stepping loop pass over it.
  for (U32 i = 1; i < SIM_ROWS; i++) {
    const data_id_setting& r = DATAID_TABLE[i];
    DATAID_FCID_MAP& m = s_ID_MAP[i];
    m.dataid = r.dataid;
    m.datatype = r.datatype;
    m.registered_fcid = 0xFFFFFFFEu;
    m.step = r.step;
    m.direction = 1;
    m.min = r.start < r.end ? r.start : r.end;
    m.max = r.start < r.end ? r.end : r.start;
    m.value = r.start;
    m.interval = r.interval;
    // The position row's own walking value is not what gets sent: s_send reads
    // g_sEthbcastPosition, which therefore needs a starting point here until s_followTheBoat finds
    // a position of the unit.
    if ((r.dataid == DI_POSITION_1 || r.dataid == DI_POSITION_2) &&
        (r.datatype == D_POINTER || r.datatype == D_POSITION_LAT))
      g_sEthbcastPosition = {26.30124, -78.47445};
  }
  s_u16registeredID_num = SIM_ROWS;
}

// The simulated GPS is on the simulated boat: its clock is the unit's ('IDTM', which the time
// and date rows send in place of their counters) and its position the unit's ('ILTD', 'ILND'),
// so that the gauge pages' UTC, time, date and position agree with the rest of the screen. The
// rows' own values stand while the unit has neither.
static BOOLEAN s_unitClock(U32* pu32Now)
{
  BOOLEAN valid = FALSE;
  // A stored time of 0 counts as no clock, and the caller then sends the row's own counter.
  return H_DATABASE_bFetchU32(FCC("IDTM"), pu32Now, &valid, nullptr) && valid && *pu32Now != 0;
}

static void s_followTheBoat(void)
{
  F32 lat = 0, lon = 0;
  BOOLEAN vLat = FALSE, vLon = FALSE;
  // Both coordinates must be present and valid before either is taken, so a new latitude is not
  // paired with an old longitude. Otherwise the previous position stays.
  if (H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, &vLat, nullptr) && vLat &&
      H_DATABASE_bFetchFloat(FCC("ILND"), &lon, &vLon, nullptr) && vLon)
    g_sEthbcastPosition = {lat, lon};
}

// Works out the row's value, enters its device in the source list, and then stores the value under
// the position and selection that the list gave back. The list call has to come before the update,
// which needs both results.
static void s_send(U32 row)
{
  DATAID_FCID_MAP& m = s_ID_MAP[row];
  DB_DATA_TYPE v;
  U32 now = 0;
  const bool clock = m.dataid == DI_CURRENT_LOCAL_TIME || m.dataid == DI_UTC_TIME || m.dataid == DI_CURRENT_LOCAL_DATE;
  if (m.dataid == DI_POSITION_1) v.fVal = (float)g_sEthbcastPosition.lat;
  else if (clock && s_unitClock(&now)) v.u32Val = m.dataid == DI_CURRENT_LOCAL_DATE ? now : now % 86400;
  else if (m.datatype == D_UNSIGNED32) v.u32Val = (U32)m.value;
  else v.fVal = m.value;
  U32 position = 0;
  U8 selected = 0;
  NMEA2kSource_bSaveSource(m.dataid, DATAID_TABLE[row].name, &position, &selected);
  // Chooses the simulated GPS once per run, after its source was saved above. Repeating it on each
  // tick would undo a different choice made later.
  if (m.dataid == DI_SPEED_OVER_GROUND_GPS_SPEED && !s_bGPSChosen) {
    NMEA2kSource_vSelectNMEA2kGPS(DATAID_TABLE[row].name, FALSE);
    s_bGPSChosen = TRUE;
  }
  NMEA2kSource_bUpdateData(position, selected, m.dataid, m.datatype, v.RawData);
}

// Sets the map up on the first call, refreshes the boat's position, then moves and sends the rows.
// The interval governs the moving and not the sending: a row with interval 10 changes once a
// second but goes out on each 100-ms tick.
void T_ETHBCAST_vSimulationStep(void)
{
  if (s_u16registeredID_num == 1) s_setUp();
  s_followTheBoat();
  // Counted before the loop, so the first call is tick 1 and a row with interval 10 keeps its
  // start value until the tenth call.
  s_u32Ticks++;
  for (U32 row = 0; row < SIM_ROWS - 1; row++) {
    DATAID_FCID_MAP& m = s_ID_MAP[row];
    if (m.step == 0) continue;
    // The test for a zero interval guards the remainder against division by zero; such a row would
    // be sent with a constant value.
    if (m.interval && s_u32Ticks % m.interval == 0) m.value += m.step * m.direction;
    // Clamps before sending, so a value outside the range is not stored. The speed row at 30 steps
    // to 31, is set back to 30 and turned round, and reaches 29 one interval later, so an end
    // value lasts for two intervals.
    if (m.value > m.max) {
      m.value = m.max;
      m.direction = -1;
    } else if (m.value < m.min) {
      m.value = m.min;
      m.direction = 1;
    }
    s_send(row);
  }
}
