// The NMEA 2000 value alarms as the alarm task receives them (its mail recorded): depth limits in
// the display unit, total fuel, the engine signals, and the limits that mean off.
#include <string>
#include <vector>

#include "nmea2k_alarm.h"
#include "nmea2k_gauge_fixture.h"

namespace nmea2k_alarms_test {
namespace {

using nmea2k_test::g_alarms;
using nmea2k_test::SetFloat;
using nmea2k_test::SetU32;

const std::string kDepth = nmea2k_test::Block("DST800", 0, "7");
const std::string kTank = nmea2k_test::Block("FLUID", 0, "8");
const std::string kEngine = nmea2k_test::Block("ENG2000", 0, "9");
const std::string kAir = nmea2k_test::Block("WS200", 0, "10");

class Nmea2kAlarms : public nmea2k_test::Nmea2kGauge {
 protected:
  static void Signal(U32 dataId, U32 value)
  {
    const std::vector<U8> d = n2k_datagram::Datagram(dataId, value, kEngine, D_UNSIGNED32);
    ASSERT_TRUE(T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size()));
  }
  // The alarm mail of one tick: "+N" raised, "-N" cleared.
  static std::string Tick()
  {
    g_alarms.clear();
    nmea2k_test::g_now += 1000;
    CAlarm::pGetInstance()->OnTick();
    std::string s;
    for (const auto& a : g_alarms) s += (s.empty() ? "" : " ") + std::string(a.raise ? "+" : "-") + std::to_string(a.priority);
    return s;
  }
};

TEST_F(Nmea2kAlarms, DepthLimitsAreComparedInTheDisplayUnit)
{
  SetFloat("SDA1", 0, D_DEPTH);  // shallow off
  SetFloat("SDA2", 30, D_DEPTH);
  SetU32("SUDP", U_METRES);
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 35, kDepth));
  EXPECT_EQ("+9", Tick()) << "DEEP_WATER_DEPTH2_ALARM";
  EXPECT_EQ("", Tick()) << "raised once";
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 30, kDepth));
  EXPECT_EQ("", Tick()) << "at the limit the state stays";
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 29, kDepth));
  EXPECT_EQ("-9", Tick());
  // A shallow limit of 3 m shown in feet: 2.9 m is 9.5 ft, under 9.8 ft.
  SetFloat("SDA2", 0, D_DEPTH);
  SetFloat("SDA1", 3, D_DEPTH);
  SetU32("SUDP", U_FEET);
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 2.9f, kDepth));
  EXPECT_EQ("+8", Tick()) << "SHALLOW_WATER_DEPTH2_ALARM";
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 3.1f, kDepth));
  EXPECT_EQ("-8", Tick());
  // A display unit no conversion knows skips the rule.
  SetU32("SUDP", 999);
  ASSERT_TRUE(nmea2k_test::Send(DI_DEPTH, 1, kDepth));
  EXPECT_EQ("", Tick());
}

TEST_F(Nmea2kAlarms, TotalFuelRaisesBelowItsLimitAndALimitOfZeroIsOff)
{
  // The gateway's tank levels are summed into the fraction of all fuel left ('FCTF').
  SetFloat("SAI1", 25, D_PERCENT);
  EXPECT_EQ("", Tick()) << "no level";
  SetFloat("FCTF", 0.20f);
  EXPECT_EQ("+56", Tick()) << "TOTAL_FUEL_ALARM";
  SetFloat("FCTF", 0.30f);
  EXPECT_EQ("-56", Tick());
  SetFloat("FCTF", 0.25f);
  EXPECT_EQ("", Tick()) << "at the limit";
  SetFloat("FCTF", 0.20f);
  EXPECT_EQ("+56", Tick());
  SetFloat("SAI1", 0, D_PERCENT);
  EXPECT_EQ("-56", Tick()) << "switched off";
  EXPECT_EQ("", Tick());
  // Through the gateway's tank datagrams: a level, the tank's capacity, the level again.
  SetFloat("SAI1", 25, D_PERCENT);
  ASSERT_TRUE(nmea2k_test::Send(DI_TOTAL_FUEL_LEVEL, 0.9f, kTank));
  const std::vector<U8> capacity = n2k_datagram::Datagram(DI_TOTAL_FUEL_CAPACITY, n2k_datagram::Raw(200), kTank);
  ASSERT_TRUE(T_ETHBCAST_bHandleDatagram(capacity.data(), (U32)capacity.size()));
  ASSERT_TRUE(nmea2k_test::Send(DI_TOTAL_FUEL_LEVEL, 0.9f, kTank));
  EXPECT_EQ("", Tick()) << "90 % left";
  ASSERT_TRUE(nmea2k_test::Send(DI_TOTAL_FUEL_LEVEL, 0.1f, kTank));
  EXPECT_EQ("+56", Tick()) << "10 % left";
}

TEST_F(Nmea2kAlarms, EngineSignalsRaiseOnTheirChoiceAndAChoiceOfZeroClears)
{
  SetU32("SAI2", 1);
  Signal(DI_CHECK_ENGINE, 1);
  EXPECT_EQ("+57", Tick()) << "CHECK_ENGINE_ALARM";
  Signal(DI_CHECK_ENGINE, 0);
  EXPECT_EQ("-57", Tick());
  Signal(DI_CHECK_ENGINE, 1);
  EXPECT_EQ("+57", Tick());
  SetU32("SAI2", 0);
  EXPECT_EQ("-57", Tick()) << "off";
  // The other signals clear on a choice of 0 the same way.
  SetU32("SAI5", 1);
  Signal(DI_ENGINE_LOW_OIL_PRESSURE, 1);
  EXPECT_EQ("+59", Tick());
  SetU32("SAI5", 0);
  EXPECT_EQ("-59", Tick());
  EXPECT_EQ("", Tick());
}

TEST_F(Nmea2kAlarms, AChoiceAboveOneIsRewrittenZero)
{
  SetU32("SAI4", 1);
  Signal(DI_ENGINE_OVER_TEMPERATORE, 1);
  EXPECT_EQ("+58", Tick());
  SetU32("SAI4", 7);
  EXPECT_EQ("-58", Tick()) << "this tick compares with 7";
  EXPECT_EQ(0, nmea2k_test::Item("SAI4"));
  Signal(DI_ENGINE_OVER_TEMPERATORE, 7);
  SetU32("SAI4", 7);
  EXPECT_EQ("+58", Tick()) << "a signal of 7 matches the choice read";
  EXPECT_EQ("-58", Tick()) << "from the next tick the choice reads 0";
}

TEST_F(Nmea2kAlarms, TemperatureLimitsAndTheirOffValues)
{
  SetU32("SUTE", U_CELSIUS);
  SetFloat("SATP", -41, D_TEMPERATURE);
  ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, -45, kAir));
  EXPECT_EQ("", Tick()) << "-41 is off";
  SetFloat("SATP", 20, D_TEMPERATURE);
  ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, 25, kAir));
  EXPECT_EQ("+51", Tick()) << "AIR_TEMPERATURE_HIGH_ALARM";
  ASSERT_TRUE(nmea2k_test::Send(DI_AIR_TEMPERATURE_OUTSIDE, 10, kAir));
  EXPECT_EQ("-51", Tick()) << "below the limit: the high alarm goes, no low alarm comes";
  SetFloat("SWTP", 20, D_TEMPERATURE);
  ASSERT_TRUE(nmea2k_test::Send(DI_SEA_TEMPERATURE, 10, kDepth));
  EXPECT_EQ("", Tick()) << "the low rules have no limit of their own";
  // No value, no change: a raised alarm stays.
  ASSERT_TRUE(nmea2k_test::Send(DI_SEA_TEMPERATURE, 25, kDepth));
  EXPECT_EQ("+49", Tick());
  nmea2k_test::g_now += 20000;  // the value goes stale
  EXPECT_EQ("", Tick());
  ASSERT_NE(nullptr, CAlarm::pGetInstance()->pRule(49));
  EXPECT_TRUE(CAlarm::pGetInstance()->pRule(49)->GetStatus());
}

}  // namespace
}  // namespace nmea2k_alarms_test
