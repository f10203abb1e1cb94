// Own test program: the simulated motor can stand in here (T_CORVIO_bSimulatedMotorReady answers TRUE).
// The simulator state with the simulated motor ready: it starts when no real motor is found.
#include <gtest/gtest.h>

#include "corvio_fixture.h"

BOOLEAN T_CORVIO_bSimulatedMotorReady(void) { return TRUE; }

namespace corvio_test {

class CorvioSimulator : public CorvioLink {};

TEST_F(CorvioSimulator, TheSimulatorStartsTheSimulatedMotorOnlyWhenNoRealOneIsFound)
{
  FindMotor();
  NewData("CCST", 4);
  EXPECT_FALSE(T_CORVIO_bIsSimulated());

  db_test::UnregisterMailboxes({M_CORVIO});
  db_test::EmptyDatabase();
  T_CORVIO_vInit();
  Reset();
  NewData("CCST", 4);
  EXPECT_TRUE(T_CORVIO_bIsSimulated());
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1u, U32Item("IPUF"));
  EXPECT_EQ(3u, U32Item("IPMT"));
  EXPECT_EQ(3u, U32Item("IPMS"));
  EXPECT_EQ(3u, T_CORVIO_u32ProtocolVersion());
  EXPECT_TRUE(g_sent.empty()) << "nothing goes to the network";
  EXPECT_TRUE(Called(T_CORVIO_CALLS_Take(), "T_CORVIO_vSimulateGmsg")) << "the thrust goes to the simulated motor";
  Ticks(30);
  EXPECT_TRUE(T_CORVIO_bIsUnitFound()) << "the simulated motor is never lost";
  EXPECT_EQ(0, g_disconnects);
}

}  // namespace corvio_test
