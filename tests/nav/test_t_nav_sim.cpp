// The boat simulator: its start, its square, its steering and its one-second steps.
#include "nav_fixture.h"

#include <algorithm>

using namespace nav_test;

namespace {

std::atomic<U32> g_ms{0};
U32 Now() { return g_ms.load(); }

class NavSimulator : public NavTask {
 protected:
  void SetUp() override
  {
    NavTask::SetUp();
    SetU32("CCST", STATE_SIMULATION);
    g_NAV_eCurrentState.store(STATE_SIMULATION);
    g_ms = 100000;
    T_NAV_SIM_vSetClockForTest(Now);
  }
  void TearDown() override
  {
    T_NAV_SIM_vSetClockForTest(nullptr);
    NavTask::TearDown();
  }
  // One navigation tick a second later.
  void Tick(U32 ms = 1000)
  {
    g_ms += ms;
    T_NAV_vPeriodicUpdate();
  }
  POINT Position() { return POINT{S32Item("ILON"), S32Item("ILAT")}; }
};

TEST_F(NavSimulator, StartWritesTheFixAndTheDefaultPosition)
{
  T_NAV_vInitSimulation();
  EXPECT_EQ(U32Item("IPFI"), 2u);
  const U32 status[9] = {0xA67B4804, 0xA60DBF07, 0xA6472B1C, 0xA873A618, 0xA51B1814,
                         0x23911609, 0x9F9E8805, 0x002B0A02, 0xA89F3B08};
  for (int i = 0; i < 9; i++) {
    const char key[5] = {'I', 'S', 'A', (char)('1' + i), 0};
    EXPECT_EQ(U32Item(key), status[i]) << key;
  }
  EXPECT_FLOAT_EQ(Float("IALT"), 330.0f);
  EXPECT_EQ(U32Item("IDTM"), 1565800200u);
  double lat = 0, lon = 0;  // the default position of an international unit
  MMToDegrees(POINT{-117220, 6532084}, &lat, &lon);
  EXPECT_NEAR(Float("ILTD"), lat, 1e-4);
  EXPECT_NEAR(Float("ILND"), lon, 1e-4);
  const POINT start = Position();
  EXPECT_EQ(T_NAV_SIM_ptAim().x, start.x);
  EXPECT_EQ(T_NAV_SIM_ptAim().y, start.y + 1000);
  EXPECT_EQ(S32Item("ICLN"), start.x);  // the cursor starts on the boat
  EXPECT_EQ(S32Item("ICLT"), start.y);
  for (U32 i = 1; i <= 3; i++) {
    Tick(i == 2 ? 7000 : 1000);  // whatever the real time between ticks
    EXPECT_EQ(U32Item("IDTM"), 1565800200u + i);
  }
}

TEST_F(NavSimulator, StartsAtTheSeededPosition)
{
  SetS32("SNLT", 4100000);
  SetS32("SNLN", -9000000);
  T_NAV_vInitSimulation();
  EXPECT_EQ(S32Item("ILAT"), 4100000);
  EXPECT_EQ(S32Item("ILON"), -9000000);
  double lat = 0, lon = 0;
  MMToDegrees(POINT{-9000000, 4100000}, &lat, &lon);
  EXPECT_NEAR(Float("ILTD"), lat, 1e-4);
}

TEST_F(NavSimulator, FirstStepMeasuresFromTheStart)
{
  T_NAV_vInitSimulation();
  const POINT start = Position();
  g_ms += 3600 * 1000;  // the simulation was started long before the first tick's stamp
  T_NAV_vInitSimulation();
  Tick();
  EXPECT_NEAR(T_NAV_fDistanceBetweenPoints(start, Position()), 2.5, 0.1) << "one second's way, not an hour's";
}

TEST_F(NavSimulator, BoatSailsEastAtTwoAndAHalfAndTurnsNorth)
{
  T_NAV_vInitSimulation();
  POINT prev = Position();
  Tick();
  prev = Position();
  double firstHeading = Float("IHDG");
  double way = 0;
  for (int i = 0; i < 20; i++) {
    Tick();
    const POINT p = Position();
    const double step = T_NAV_fDistanceBetweenPoints(prev, p);
    EXPECT_NEAR(step, 2.5, 0.8) << i;  // written in whole metres
    way += step;
    prev = p;
  }
  EXPECT_NEAR(way, 50.0, 1.5);
  EXPECT_NEAR(firstHeading, 90.0, 15.0);
  const float h = Float("IHDG");
  EXPECT_LT(std::min(h, 360.0f - h), 10.0f) << "turned to the first aim, north: " << h;
}

TEST_F(NavSimulator, CornerThreeLeadsToCornerZero)
{
  T_NAV_vInitSimulation();
  const POINT start = Position();
  T_NAV_SIM_vSetAimForTest(3, start);
  Tick();
  EXPECT_EQ(g_NAV_u32IndexInAimpointList, 0u);
  EXPECT_EQ(T_NAV_SIM_ptAim().x, start.x);
  EXPECT_EQ(T_NAV_SIM_ptAim().y, start.y + 1000);
}

TEST_F(NavSimulator, SteeringErrorTakesTheShortWay)
{
  struct {
    double aim, heading, error;
  } cases[] = {{190, 0, -170}, {0, 190, 170}, {350, 10, -20}, {10, 350, 20}, {180, 0, 180}, {90, 90, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(T_NAV_SIM_dSteeringError(c.aim, c.heading), c.error) << c.aim << " " << c.heading;
}

TEST_F(NavSimulator, RudderDisturbanceOnlyInTheFirstFourSecondsOfTwenty)
{
  T_NAV_vInitSimulation();
  const U16 w = AddWaypoint(Offset(Position(), 0, 5000));  // due east, on the heading
  SetU32("INIP", 1);
  SetU32("IDWP", w);
  static const S32 table[8] = {0, -7, -15, -7, 0, 7, 15, 7};
  g_ms = 400000 - 1000;  // the next tick is at 0 s of a 20 s window
  U32 index = 0;
  for (int s = 0; s < 24; s++) {
    const POINT boat = Position();
    const POINT aim = T_NAV_SIM_ptAim();
    double bearing = 0;
    const POINT dest = T_NAV_pGetWaypoint(w)->pt;
    nv_RouteAngle(&boat, &dest, &bearing);
    const double base = std::clamp(T_NAV_SIM_dSteeringError(bearing, Float("IHDG")) / (2.5 * 0.2), -20.0, 20.0);
    Tick();
    const bool window = (g_ms.load() % 20000) < 4000;
    double expected = base;
    if (window) {
      index = index >= 7 ? 0 : index + 1;
      expected += table[index];
    }
    if (s > 0) {  // the start writes heading 0 for a boat that heads 90
      EXPECT_NEAR(T_NAV_SIM_fRudderAngle(), expected, 0.05) << "second " << s;
    }
    (void)aim;
  }
}

}  // namespace

namespace {

// With the simulated motor ('SINE') the boat goes at the propeller speed 'IPPT', a float of 0 to 10,
// tenths of 1.34112 m/s, while the propeller is on.
TEST_F(NavSimulator, WithTheSimulatedMotorTheBoatGoesAtThePropellerSpeed)
{
  const struct {
    BOOLEAN prop;
    float setting, speed;  // m/s
  } cases[] = {{TRUE, 7.0f, 0.938784f}, {TRUE, 10.0f, 1.34112f}, {TRUE, 0.5f, 0.067056f}, {FALSE, 7.0f, 0.0f}};
  for (const auto& c : cases) {
    T_NAV_vInitSimulation();
    SetU32("SINE", 1);
    SetU32("IPRP", c.prop);
    SetFloat("IPPT", c.setting);
    SetU32("IPMH", 900);  // the motor heads east
    const POINT start = Position();
    for (int i = 0; i < 20; i++) Tick();
    EXPECT_NEAR(Float("ISOG"), c.speed, 1e-4) << c.setting;
    EXPECT_NEAR(T_NAV_fDistanceBetweenPoints(start, Position()), 20 * c.speed, 1.5) << c.setting;
  }
  SetU32("SINE", 0);
}

}  // namespace
