// Task 57 in simulation: the simulated GPS is on the simulated boat, so the gauge pages' clock
// and position agree with the unit's own, and its rows' counters stand while the unit has none.
#include <math.h>

#include "nmea2k_fixture.h"
#include "t_ethbcast.h"

namespace nmea2k_test {
namespace {

class Nmea2kSimulation : public Nmea2k {
 protected:
  void SetUp() override
  {
    Nmea2k::SetUp();
    T_SIMULATION_vClearIDMAP();
  }
  void TearDown() override
  {
    T_SIMULATION_vClearIDMAP();
    Nmea2k::TearDown();
  }
  static U32 Seconds(U32 dataId)
  {
    DB_DATA_TYPE v = {};
    return DataMgr_bGetData(dataId, &v, nullptr) ? v.u32Val : 0xDEADu;
  }
  static void Set(const char* key, F32 v)
  {
    H_DATABASE_bUpdateEverythingFloat(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
  }
};

TEST_F(Nmea2kSimulation, TheGpsRowsCarryTheUnitsClockAndPosition)
{
  const U32 now = 1565800312;  // 2019-08-14 16:31:52 UTC
  H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), now, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
  Set("ILTD", 34.32667f);
  Set("ILND", -83.95819f);
  for (int i = 0; i < 30; i++) T_ETHBCAST_vSimulationStep();
  EXPECT_EQ(Seconds(DI_UTC_TIME), now % 86400);
  EXPECT_EQ(Seconds(DI_CURRENT_LOCAL_TIME), now % 86400) << "UTC as a gateway sends it; the page adds the zone";
  EXPECT_EQ(Seconds(DI_CURRENT_LOCAL_DATE), now);
  float lat = 0, lon = 0;
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&lat, &lon));
  EXPECT_NEAR(lat, 34.32667, 1e-5);
  EXPECT_NEAR(lon, -83.95819, 1e-5);
}

TEST_F(Nmea2kSimulation, WithoutTheUnitsClockAndPositionTheRowsOwnValuesStand)
{
  for (int i = 0; i < 30; i++) T_ETHBCAST_vSimulationStep();  // three seconds of 100-ms ticks
  EXPECT_EQ(Seconds(DI_UTC_TIME), 3u) << "the row's counter, a second a step";
  float lat = 0, lon = 0;
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&lat, &lon));
  EXPECT_NEAR(lat, 26.30124, 1e-4);
  EXPECT_NEAR(lon, -78.47445, 1e-4);
}

}  // namespace
}  // namespace nmea2k_test
