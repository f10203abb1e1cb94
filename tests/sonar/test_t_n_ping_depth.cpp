// Depth to ping and depth to listen: the widening search, the working depth, the maximum
// depth, the factor table and the automatic range test.
#include <gtest/gtest.h>

#include "ping_fixture.h"
#include "s_transducer.h"
#include "t_n_ping_depth.h"
#include "u_ping.h"

using ping_test::Set;
using ping_test::SetFloat;

namespace {

// The order matters: successive calls step through the table, and the expected value is picked by
// call number. The first factor gives a depth to listen of 10 * (1.294 + 1.55) = 28.44 m for a
// working depth of 10 m.
const float FACTORS[16] = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f, 1.322f, 1.279f,
                           1.326f, 1.307f, 1.221f, 1.245f, 1.398f, 1.251f, 1.273f, 1.306f};

// The search position, the table position and the known count live in the modules, not in the
// database, so a fresh Root is not enough and SetUp resets them by calls. Each test starts with no
// bottom, no last depth and an automatic maximum.
class DepthToPing : public ::testing::Test {
 protected:
  ping_test::Root root;
  void SetUp() override
  {
    T_N_PING_vResetDepthSearchForTest();
    U_PING_vSetDeepWaterMode(FALSE);
    U_PING_vSetDepthKnownCnt(0);
    Set(FCC("SUDP"), U_METRES);
    SetFloat(FCC("SSMD"), 0);
    Set(FCC("SCFE"), 0);
    U_PING_vSetBeamSelected(1);
    U_PING_vSetCurrentView((LAYER_ID)0);
    H_DATABASE_vDeleteEntry(FCC("CSLD"));
    Bottom(0, FALSE);
  }
  // An invalid depth is made by deleting the entry, not by writing a zero.
  void Bottom(float metres, BOOLEAN valid)
  {
    if (valid)
      H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), metres, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
    else
      H_DATABASE_vDeleteEntry(FCC("IDEP"));
  }
};

}  // namespace

TEST_F(DepthToPing, TheSearchWidensByFiveMetresWhileTheBottomIsLost)
{
  SetFloat(FCC("CSLD"), 20);
  float listen = 0;
  // The results are 1.25 times the searched depth: 60, 65 and 70 m give 75, 81.25 and 87.5 m.
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 75.0f);
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 81.25f);
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 87.5f);
  Bottom(30, TRUE);
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 37.5f) << "a found bottom ends the search";
  Bottom(0, FALSE);
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 75.0f) << "and the next search starts again";
}

TEST_F(DepthToPing, ShallowBottomUsesTheWorkingDepthAndTheFactorTable)
{
  Bottom(5, TRUE);
  U_PING_vSetCurrentView(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  // One call more than the table has entries, so the last one shows that the index returns to the
  // first factor.
  for (int i = 0; i < 17; ++i) {
    float listen = 0;
    // A bottom at 5 m is treated as a working depth of 10 m, and 10 * 1.25 = 12.5 m.
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 12.5f);
    EXPECT_NEAR(listen, 10 * (FACTORS[i % 16] + 1.55f), 1e-4) << "call " << i;
  }
}

TEST_F(DepthToPing, TheMaximumDepthCapsBoth)
{
  Bottom(40, TRUE);
  SetFloat(FCC("SSMD"), 30);
  float listen = 0;
  // 40 m would give 50 m, and the maximum of 30 m cuts it. Once the maximum counts as automatic,
  // the 50 m come back.
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 30.0f);
  EXPECT_FLOAT_EQ(listen, 30.0f);
  SetFloat(FCC("SSMD"), 0.5f);  // below 2 ft: automatic
  EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 50.0f);
}

TEST_F(DepthToPing, ThreeInvalidDepthsKeepTheKnownCountAndTheFourthResetsIt)
{
  Bottom(12, TRUE);
  float listen = 0;
  for (int i = 0; i < 6; ++i) fLocalFindDepthToPing(&listen);
  EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 6u);
  Bottom(0, FALSE);
  // The count survives three lost depths in a row; the next call is the fourth and clears it.
  for (int i = 0; i < 3; ++i) fLocalFindDepthToPing(&listen);
  EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 6u);
  fLocalFindDepthToPing(&listen);
  EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 0u);
}

TEST_F(DepthToPing, DeepWaterModeListensToTheFullRangeUntilFiveBottoms)
{
  Set(FCC("YSWA"), 1);
  Bottom(12, TRUE);
  S_TRANSDUCER_vSetMaximumDepthRangeMetres(600);
  float listen = 0, ping = 0;
  // The known count starts at zero, so these four bottoms are not yet enough and the full 600 m
  // are used. The fifth call returns to the bottom: 12 * 1.25 = 15 m.
  for (int i = 0; i < 4; ++i) ping = fLocalFindDepthToPing(&listen);
  EXPECT_FLOAT_EQ(ping, 600.0f);
  EXPECT_FLOAT_EQ(listen, 600.0f);
  ping = fLocalFindDepthToPing(&listen);
  EXPECT_FLOAT_EQ(ping, 15.0f);
}

TEST_F(DepthToPing, JiggingNearTheSurfaceCapsAtTwelveMetres)
{
  Bottom(5, TRUE);
  SetFloat(FCC("YSLD"), 6);  // the lower range shown
  Set(FCC("YJIG"), 1);
  float ping = 40, listen = 50;
  T_N_PING_vModifyPingDepth(&ping, &listen);
  EXPECT_FLOAT_EQ(ping, 12.0f);
  EXPECT_FLOAT_EQ(listen, 12.0f);
  Set(FCC("YJIG"), 0);
  // Only the ping depth is put back and checked; listen still holds the capped value from the call
  // before.
  ping = 40;
  T_N_PING_vModifyPingDepth(&ping, &listen);
  EXPECT_FLOAT_EQ(ping, 40.0f);
}

TEST(DepthRange, AutomaticBelowOneUnitOrTwoFeet)
{
  ping_test::Root root;  // the unit conversion the test reads the setting through
  // Both limits are compared in the unit of the setting. 0.5 m is 1.64 ft, below two feet, so
  // automatic; 1.0 m is 3.28 ft and is not. 1.5 m is 0.82 fathoms, below one unit, so automatic
  // again.
  struct Case {
    float metres;
    UNIT_TYPE unit;
    bool automatic;
  } cases[] = {{0.5f, U_METRES, true}, {0.5f, U_FEET, true}, {1.0f, U_FEET, false},
               {1.5f, U_FEET, false},  {1.0f, U_METRES, false}, {1.5f, U_FATHOMS, true}};
  for (const Case& c : cases)
    EXPECT_EQ(T_N_PING_bAutoDepthRange(c.metres, c.unit), c.automatic) << c.metres << " unit " << c.unit;
}
