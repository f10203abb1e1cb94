// Transmit cycles by beam, depth and transducer.
#include <gtest/gtest.h>

#include "s_txcycles.h"
#include "sonar_fixture.h"

TEST(TxCycles, CountsAtTheBreakPointsOfEveryBeamClass)
{
  // The initialization comes before the first database write.
  sonar_test::InitOnce();
  struct Case {
    U32 lfKHz;
    BEAM beam;
    float depth;
    U32 transducer;
    U8 cycles;
  } cases[] = {
      {50, 0, 60, 1, 7},         {50, 0, 100, 1, 10},       {50, 0, 15, 1, 2},   {50, 0, 15.01f, 1, 3},
      {50, 0, 1e6f, 1, 50},      {83, 0, 60, 1, 8},         {83, 0, 100, 1, 11}, {83, 0, 1000, 1, 20},
      {83, 0, 200, 1, 20},       {50, 1, 1.52f, 1, 3},      {50, 1, 1.52f, 11, 8}, {50, 1, 10, 1, 4},
      {50, 1, 18, 1, 5},         {50, 1, 1e4f, 1, 50},      {50, 1, 1e4f, 11, 55}, {50, 1, 0.5f, 27, 4},
      {50, 1, 26, 27, 8},        {50, 1, 30, 27, 9},        {50, 2, 10, 1, 7},   {50, 3, 10, 1, 7},
  };
  // The low frequency comes from the database and not from an argument, so it is written before
  // the call. It matters for beam 0: at 60 m, 50 kHz gives 7 cycles and 83 kHz gives 8. The step
  // at 15 m belongs to the shallower side, 2 cycles at 15 and 3 at 15.01. Very large depths stop
  // at a ceiling, and transducer 11 adds 5 on beam 1, also beyond that ceiling: 50 becomes 55.
  for (const Case& c : cases) {
    H_DATABASE_bUpdateEverythingU32(FCC("CSFL"), c.lfKHz, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(c.beam, c.depth, 0, c.transducer), c.cycles)
        << "beam " << (int)c.beam << " at " << c.depth << " m, " << c.lfKHz << " kHz, transducer " << c.transducer;
  }
}

TEST(TxCycles, SideBeamsTakeTheLongPulseOnlyForTheHighSideFrequency)
{
  sonar_test::InitOnce();
  H_DATABASE_bUpdateEverythingU32(FCC("SSIF"), FCC("SSF5"), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(2, 10, 0, 26), 17);
  EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(3, 10, 0, 5), 7);
  // Beam, depth and transducer are those of the 17-cycle call, so the drop to 7 comes from the
  // frequency setting alone.
  H_DATABASE_bUpdateEverythingU32(FCC("SSIF"), FCC("SSF4"), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(2, 10, 0, 26), 7);
}

TEST(TxCyclesDeathTest, AnInvalidBeamResetsTheUnit)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Beam 4 is the first past the valid 0 to 3. The reset exits the process, so it runs in a child
  // with its own root.
  EXPECT_EXIT(
      {
        sonar_test::HostRoot root;
        S_TXCYCLES_u8CalculateTxCycles(4, 10, 0, 1);
      },
      ::testing::ExitedWithCode(10), "");
}
