// Fuel totals and trip fuel as task 57 keeps them from the gateway's datagrams: the level of
// the known tanks weighted by their capacities, the summed fuel rate of two engines, and the
// trip fuel that goes on from its stored value once the settings are read.
#include <math.h>

#include "nmea2k_fixture.h"

namespace nmea2k_test {
namespace {

const std::string kFuelTankA = Block("TAN2000", 0, "1011020066");
const std::string kFuelTankB = Block("TAN3000", 0, "1011020065");
const std::string kFuelEngineA = Block("ENG2000", 0, "1011020067");
const std::string kFuelEngineB = Block("ENG2000", 1, "1011020067");

U32 U32Item(const char* key)
{
  U32 u = 0xDEADBEEF;
  H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), &u, nullptr, nullptr);
  return u;
}

TEST_F(Nmea2k, TheTankLevelIsWeightedByCapacity)
{
  // A tank's capacity counts once the tank has a slot (its first level).
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, 0.5f, kFuelTankA));
  EXPECT_FALSE(Exists("FCTF")) << "no capacity known: no level";
  EXPECT_FLOAT_EQ(0, Float("FCTC"));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_CAPACITY, 100, kFuelTankA));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, 1.0f, kFuelTankB));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_CAPACITY, 50, kFuelTankB));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, 0.5f, kFuelTankA));
  EXPECT_NEAR(0.6667f, Float("FCTF"), 1e-4);
  EXPECT_FLOAT_EQ(150, Float("FCTC"));
  // Figures that are no amount of fuel change nothing.
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, NAN, kFuelTankA));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_CAPACITY, -50, kFuelTankB));
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, 0.5f, kFuelTankA));
  EXPECT_NEAR(0.6667f, Float("FCTF"), 1e-4);
  EXPECT_FLOAT_EQ(150, Float("FCTC"));
  // A tank silent for 5 s leaves the totals.
  g_now += 5001;
  ASSERT_TRUE(Send(DI_TOTAL_FUEL_LEVEL, 0.25f, kFuelTankA));
  EXPECT_FLOAT_EQ(0.25f, Float("FCTF"));
  EXPECT_FLOAT_EQ(100, Float("FCTC"));
}

TEST_F(Nmea2k, TheRatesOfTwoEnginesAreSummed)
{
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 10, kFuelEngineA));
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 5, kFuelEngineB));
  EXPECT_FLOAT_EQ(15, Float("FCFR"));
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 7, Block("ENG3000", 0, "3"))) << "a third engine has no slot";
  EXPECT_FLOAT_EQ(15, Float("FCFR"));
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 12, kFuelEngineA));
  EXPECT_FLOAT_EQ(17, Float("FCFR"));
}

TEST_F(Nmea2k, TheStoredTripFuelIsAddedOnceMoreThanThirtySecondsAfterTheStart)
{
  const U32 start = g_now;
  H_DATABASE_bUpdateEverythingU32(FCC("SFUT"), 123, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // 3600 an hour: one unit of fuel a second.
  g_now = start + 1000;
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 3600, kFuelEngineA));
  g_now = start + 30000;
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 3600, kFuelEngineA));
  EXPECT_EQ(123u, U32Item("SFUT")) << "not loaded at 30 s: not written";
  g_now = start + 30001;
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 3600, kFuelEngineA));
  EXPECT_NEAR(123 + 290, (double)U32Item("SFUT"), 1) << "12.3 + the 29 s burnt so far";
  g_now += 1000;
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 3600, kFuelEngineA));
  EXPECT_NEAR(123 + 300, (double)U32Item("SFUT"), 1) << "the stored 12.3 added a second time";

  T_ETHBCAST_vResetTripFuel();
  EXPECT_EQ(0u, U32Item("SFUT"));
  EXPECT_EQ(0u, U32Item("SFDT"));
  g_now += 1000;
  ASSERT_TRUE(Send(DI_FUEL_RATE_GAL_PER_HR, 3600, kFuelEngineA));
  EXPECT_NEAR(10, (double)U32Item("SFUT"), 1);
}

}  // namespace
}  // namespace nmea2k_test
