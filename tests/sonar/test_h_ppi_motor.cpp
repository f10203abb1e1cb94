// The 360 sweep motor's position model: stepping, wrapping, sector sweeps and positioning.
#include <gtest/gtest.h>

#include "h_ppi_motor.h"
#include "sonar_fixture.h"

namespace {

class PpiMotor : public ::testing::Test {
 protected:
  sonar_test::HostRoot root;
  // Steps until the direction flips (at most `limit` steps); the position where it flipped.
  static S32 StepUntilReversed(S32 steps, int limit = 1000)
  {
    BOOLEAN before = H_PPI_MOTOR_bIsTurningClockwise(), now = before;
    S32 pos = -1;
    for (int i = 0; i < limit && now == before; ++i) pos = H_PPI_MOTOR_s32Step(steps, &now);
    return now == before ? -1 : pos;
  }
};

// Must stay the first test of the program: it sees the model before any initialisation.
TEST_F(PpiMotor, FirstStepInitialisesClockwiseFrom1200)
{
  BOOLEAN clockwise = FALSE;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(10, &clockwise), 1210);
  EXPECT_TRUE(clockwise);
}

TEST_F(PpiMotor, WrapsAtTheStepsPerTurnBothWays)
{
  H_PPI_MOTOR_vSetMaxPPISectors(1600);
  H_PPI_MOTOR_vInitialize();  // 2400: outside a 1600-step turn until the next step wraps it
  BOOLEAN cw = FALSE;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(10, &cw), 810);
  H_PPI_MOTOR_vTurningDirection(FALSE);
  EXPECT_EQ(H_PPI_MOTOR_s32Step(820, &cw), 1590);
  EXPECT_FALSE(cw);
  H_PPI_MOTOR_vSetMaxPPISectors(3200);
  H_PPI_MOTOR_vInitialize();
  EXPECT_EQ(H_PPI_MOTOR_s32Step(2000, &cw), 0);
}

TEST_F(PpiMotor, SectorSweepBouncesBetweenItsEdges)
{
  struct Case {
    S32 start, range, firstTurn, secondTurn;
  } cases[] = {
      {1000, 400, 590, 1010},  // anticlockwise from 1000 towards 600, then back past 1000
      {100, 400, 2890, 110},   // the sector passes 0: 101..2899 lie outside it
  };
  for (const Case& c : cases) {
    H_PPI_MOTOR_vSetMaxPPISectors(3200);
    H_PPI_MOTOR_vInitialize();  // else the first step initialises and leaves the area's start
    H_PPI_MOTOR_vSetSweepArea(c.start, c.range);
    EXPECT_FALSE(H_PPI_MOTOR_bIsTurningClockwise()) << c.start;
    EXPECT_EQ(StepUntilReversed(10), c.firstTurn) << c.start;
    EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());
    EXPECT_EQ(StepUntilReversed(10), c.secondTurn) << c.start;
    H_PPI_MOTOR_vSweepAreaStart();
    EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise()) << "reversed by hand";
  }
}

TEST_F(PpiMotor, ReturnFullSweepTurnsRoundFromTheStart)
{
  H_PPI_MOTOR_vSetMaxPPISectors(3200);
  H_PPI_MOTOR_vSetSweepArea(1000, 400);
  H_PPI_MOTOR_vReturnFullSweep();
  BOOLEAN cw = FALSE;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(0, &cw), 1200);
  EXPECT_TRUE(cw);
  EXPECT_EQ(StepUntilReversed(100, 64), -1) << "two full turns without a reversal";
}

TEST_F(PpiMotor, ZeroStepsPerTurnIsRefused)
{
  H_PPI_MOTOR_vSetMaxPPISectors(3200);
  H_PPI_MOTOR_vInitialize();
  H_PPI_MOTOR_vSetMaxPPISectors(0);
  BOOLEAN cw = FALSE;
  EXPECT_EQ(H_PPI_MOTOR_s32Step(2100, &cw), 100) << "still wraps at 3200";
}

TEST_F(PpiMotor, PositioningWalksToTheNearerEdge)
{
  struct Case {
    S32 from, rightEdge, range, stop;
    BOOLEAN clockwise;
  } cases[] = {
      {1200, 1210, 100, 1210, TRUE},   // inside, right edge nearer
      {1170, 1290, 100, 1190, TRUE},   // outside, left edge nearer: clockwise towards it
      {3190, 50, 100, 3150, FALSE},    // the sector passes 0; inside, left edge nearer
  };
  BOOLEAN cw = FALSE;
  for (const Case& c : cases) {
    H_PPI_MOTOR_vSetMaxPPISectors(3200);
    H_PPI_MOTOR_vInitialize();
    H_PPI_MOTOR_vTurningDirection(TRUE);
    H_PPI_MOTOR_s32Step(c.from - 1200, &cw);
    H_PPI_MOTOR_vSetPositionAndLimit(c.rightEdge, c.range);
    EXPECT_EQ(H_PPI_MOTOR_s32Step(0, &cw), c.stop) << c.from << " to sector ending " << c.rightEdge;
    EXPECT_EQ(cw, c.clockwise) << c.from;
  }
  H_PPI_MOTOR_vTurningDirection(FALSE);
  H_PPI_MOTOR_vSetPositionAndLimit(0, 3200);  // a whole turn: just clockwise
  EXPECT_TRUE(H_PPI_MOTOR_bIsTurningClockwise());
}

}  // namespace
