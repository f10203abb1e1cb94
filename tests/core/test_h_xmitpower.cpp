/*
 * Checks the transmit power chosen by depth, with and without ice, and the exit status of a
 * shutdown.
 */
#include <gtest/gtest.h>

#include "dd_power.h"
#include "h_xmitpower.h"

TEST(TransmitPower, DepthBands) {
  struct Case {
    float depth;
    BOOLEAN ice;
    TXPOWER expected;
  };
  // Both edges belong to the middle band: 15.0 and 55.0 in open water, 3.048 and 18.288 with ice.
  const Case cases[] = {
      {0.0f, FALSE, TXPOWER_LOW},    {14.99f, FALSE, TXPOWER_LOW}, {15.0f, FALSE, TXPOWER_MED},
      {55.0f, FALSE, TXPOWER_MED},   {55.1f, FALSE, TXPOWER_HI},   {300.0f, FALSE, TXPOWER_HI},
      {3.0f, TRUE, TXPOWER_LOW},     {3.048f, TRUE, TXPOWER_MED},  {18.288f, TRUE, TXPOWER_MED},
      {18.3f, TRUE, TXPOWER_HI},     {15.0f, TRUE, TXPOWER_MED},
  };
  for (const auto& c : cases)
    EXPECT_EQ(H_XMITPOWER_eSelectTransmitPower(c.depth, c.ice), c.expected) << c.depth << " ice " << (int)c.ice;
}

TEST(PowerDriver, ShutdownEndsTheProcessWithStatusTen) {
  DD_POWER_vSetupPins();
  EXPECT_EXIT(DD_POWER_vShutdown(), ::testing::ExitedWithCode(10), "");
}
