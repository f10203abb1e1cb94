// Bottom hardness and vegetation: validity after eleven samples, the drops, gain and absorption.
#include "u_sonarbottomtype.h"

#include <gtest/gtest.h>

#include "process_fixture.h"

using process_test::Fill;
using process_test::SampleOfDepth;
using process_test::SyntheticPing;

namespace {

// The validity result is dropped because the callers read after a single update, when the value is
// computed but not yet reported valid.
double Hardness()
{
  double v = 0;
  bGetBtBHValue(&v);
  return v;
}

}  // namespace

TEST(BottomType, ValuesBecomeValidWithTheEleventhUpdateAndDropAsTheySay)
{
  U_SONARBOTTOMTYPE_vResetForTest();
  SyntheticPing p;
  Fill(p, 4000, SampleOfDepth(10), 20, 200);
  double v = 0;
  // The getter writes the value even while it returns FALSE, which is how ten updates can show a
  // positive hardness that is not yet valid.
  for (int i = 0; i < 10; i++) BTUpdate(&p.d, 10, WATER_FRESH);
  EXPECT_FALSE(bGetBtBHValue(&v));
  EXPECT_GT(v, 0);
  BTUpdate(&p.d, 10, WATER_FRESH);
  EXPECT_TRUE(bGetBtBHValue(&v));
  EXPECT_TRUE(bGetBtVegValue(&v));
  for (int i = 0; i < 21; i++) InvalidBtData();
  EXPECT_TRUE(bGetBtBHValue(&v)) << "twenty-one pings without an update keep it";
  InvalidBtData();
  EXPECT_FALSE(bGetBtBHValue(&v));
  EXPECT_EQ(v, -1.0);
  EXPECT_TRUE(bGetBtVegValue(&v)) << "vegetation keeps its value";
  BTUpdate(&p.d, 1.0f, WATER_FRESH);
  EXPECT_FALSE(bGetBtVegValue(&v)) << "a bottom at 1 m has no vegetation window";
  BTUpdate(&p.d, 70.0f, WATER_FRESH);
  EXPECT_FALSE(bGetBtBHValue(&v)) << "1.3 times the echo time lies beyond the samples";
  EXPECT_EQ(v, -1.0);
}

// Each measurement starts from a reset and uses the same ping, so a difference from the
// fresh-water value comes from the one setting changed.
TEST(BottomType, GainAndWaterScaleTheEnergy)
{
  SyntheticPing p;
  Fill(p, 4000, SampleOfDepth(10), 20, 200);
  U_SONARBOTTOMTYPE_vResetForTest();
  BTUpdate(&p.d, 10, WATER_FRESH);
  double fresh = Hardness();
  U_SONARBOTTOMTYPE_vResetForTest();
  BTUpdate(&p.d, 10, WATER_SALT_SHALLOW);
  EXPECT_GT(Hardness(), fresh) << "salt water adds twice the absorption";
  U_SONARBOTTOMTYPE_vResetForTest();
  SetBTGain(10);
  BTUpdate(&p.d, 10, WATER_FRESH);
  // A gain of 10 makes the hardness ten times as large, as 10 dB does to an energy.
  EXPECT_NEAR(Hardness() / fresh, 10.0, 1e-6);
  // Put back to 0 so that the setting does not outlive this test.
  SetBTGain(0);
}
