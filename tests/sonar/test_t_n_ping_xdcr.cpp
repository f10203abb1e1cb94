// Transducer change handling: the start settings of a new transducer, the source keys and the
// local ping mask it gives, and the reports that change nothing.
#include <gtest/gtest.h>

#include "l_mutex.h"
#include "ping_fixture.h"
#include "t_n_ping_int.h"
#include "t_n_ping_xdcr.h"
#include "t_n_ping_xdcr_nbr.h"
#include "u_ping.h"

using ping_test::Set;
using sonar_test::FetchU32;

namespace {

const U32 NONE = 0xDEADBEEF;  // FetchU32's answer for an item never written

class TransducerChange : public ::testing::Test {
 protected:
  ping_test::Root root;
  void SetUp() override
  {
    for (FOURCHARID k : {FCC("SMAC"), FCC("S360"), FCC("YST4"), FCC("SSMS")}) H_DATABASE_vDeleteEntry(k);
    Detected(1);
    State(STATE_NORMAL_RUN);
    for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, s);
    for (U32& mac : s_u32SonarSourceMAC) mac = 0xFFFFFFFFu;
    Set(FCC("ENPM"), 0);
    Set(FCC("SSMS"), 0);
  }
  static void Detected(S32 itxd)
  {
    H_DATABASE_bUpdateEverythingS32(FCC("ITXD"), itxd, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static void State(U32 state)
  {
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), state, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static void Forget(std::initializer_list<FOURCHARID> keys)
  {
    for (FOURCHARID k : keys) H_DATABASE_vDeleteEntry(k);
  }
};

TEST_F(TransducerChange, NewTransducerWritesItsStartSettings)
{
  struct Case {
    U32 transducer, sssv, scft, ssif, sdif;
    bool sideRangeReset;
  } cases[] = {
      {2, 1, 13, FCC("SSF4"), NONE, true},          {10, 1, 13, FCC("SSF4"), NONE, true},
      {34, 1, 13, FCC("SSF1"), NONE, true},         {15, 1, 13, NONE, FCC("SSF4"), false},
      {19, 0, 11, NONE, NONE, false},               {20, 0, 12, NONE, NONE, false},
      {26, 1, 13, FCC("SSF1"), FCC("SSF1"), true},  {30, 1, 13, NONE, FCC("SSF1"), false},
      {6, NONE, NONE, NONE, NONE, false},           {1, 1, 13, NONE, NONE, false},
      {200, 1, 13, NONE, NONE, false},  // not in the catalogue: no sources, the plain settings
  };
  for (const Case& c : cases) {
    Forget({FCC("SSSV"), FCC("SCFT"), FCC("SSIF"), FCC("SDIF"), FCC("SSSR"), FCC("SDIP"), FCC("SDDS")});
    Set(FCC("SSTS"), c.transducer);
    EXPECT_EQ(s_db_TransducerSelect, c.transducer);
    EXPECT_EQ(FetchU32(FCC("SDIP")), 0u) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("SDDS")), 1u) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("SSSV")), c.sssv) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("SCFT")), c.scft) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("SSIF")), c.ssif) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("SDIF")), c.sdif) << c.transducer;
    EXPECT_EQ(ping_test::FetchFloat(FCC("SSSR")) > 0, c.sideRangeReset) << c.transducer;
  }
  Forget({FCC("SDIP")});
  Set(FCC("SSTS"), 200);
  EXPECT_EQ(FetchU32(FCC("SDIP")), NONE) << "the same selection again is no change";
}

TEST_F(TransducerChange, NoStartSettingsInPlayback)
{
  Set(FCC("SSTS"), 1);
  State(STATE_PLAYBACK);
  Forget({FCC("SDIP"), FCC("SSSV")});
  Set(FCC("SSTS"), 26);
  EXPECT_EQ(s_db_TransducerSelect, 26u);
  EXPECT_EQ(FetchU32(FCC("SDIP")), NONE);
  EXPECT_EQ(FetchU32(FCC("SSSV")), NONE);
}

TEST_F(TransducerChange, WithoutADetectedTransducerNothingIsSelected)
{
  for (S32 itxd : {-1, 0}) {
    Set(FCC("SSTS"), 1);
    Detected(itxd);
    Set(FCC("SSTS"), 26);
    EXPECT_EQ(s_db_TransducerSelect, 0u) << itxd;
    EXPECT_EQ(FetchU32(FCC("ELPM")), 0u) << "no sources: nothing pinged";
    Detected(1);
  }
}

TEST_F(TransducerChange, RepeatedDetectionReportChangesNothing)
{
  Set(FCC("ITXD"), 5);  // a new detection: acted on
  Forget({FCC("SDIP")});
  Set(FCC("ITXD"), 5);
  EXPECT_EQ(FetchU32(FCC("SDIP")), NONE);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_SONAR_SHARE), 0) << "the share lock is free again";
  Set(FCC("ITXD"), 0);  // no transducer: not a change of detection either
  EXPECT_EQ(FetchU32(FCC("SDIP")), NONE);
}

TEST_F(TransducerChange, CombinedTransducerBecomesASelection)
{
  struct Case {
    U32 combined, ssts;
  } cases[] = {{2, 29}, {3, 30}, {1, 0}, {4, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 0, P_NORMAL);
    Set(FCC("SSCS"), c.combined);
    EXPECT_EQ(FetchU32(FCC("SSTS")), c.ssts) << c.combined;
  }
}

TEST_F(TransducerChange, SimulationNamesEverySourceOfTheSelection)
{
  State(STATE_SIMULATION);
  struct Case {
    U32 transducer, yst1, yst2, yst3;
  } cases[] = {
      {26, 26, 26, 26},  // 2-D, down- and side-looking
      {3, 3, 3, 3},      // side-looking without down-looking also makes the down-looking picture
      {16, 0, 16, 16},   // a 360 transducer that also looks sideways
      {1, 1, 0, 0},
  };
  H_DATABASE_bUpdateValueU32(FCC("ELPM"), 5, P_NORMAL);
  s_u32LocalPingMask = 5;
  for (const Case& c : cases) {
    Set(FCC("SSTS"), c.transducer);
    EXPECT_EQ(FetchU32(FCC("YST1")), c.yst1) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("YST2")), c.yst2) << c.transducer;
    EXPECT_EQ(FetchU32(FCC("YST3")), c.yst3) << c.transducer;
  }
  EXPECT_EQ(FetchU32(FCC("ELPM")), 5u) << "the ping masks stay in simulation";
}

// The start into simulation came before the simulated transducer was selected, so nothing was
// made local: the selection's sources become local when it arrives, and the unit pings.
TEST_F(TransducerChange, SimulationWithNothingLocalTakesTheSourcesOfTheSelection)
{
  State(STATE_SIMULATION);
  s_bSonarEnabled = TRUE;
  s_u32LocalPingMask = 0;
  Set(FCC("ELPM"), 0);
  Set(FCC("SSTS"), 1);
  EXPECT_EQ(s_u32LocalPingMask & (1u << SONAR_SOURCE_2D), 1u << SONAR_SOURCE_2D);
  EXPECT_EQ(FetchU32(FCC("ELPM")), s_u32LocalPingMask);
  EXPECT_EQ(FetchU32(FCC("YST1")), 1u);
}

TEST_F(TransducerChange, LocalPingMaskLeavesOutNetworkAndOtherUnitsSources)
{
  Set(FCC("SSTS"), 26);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0x7u);
  Set(FCC("SSMS"), 38);  // this unit's own 360, chosen by no unit in particular
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0xFu);
  EXPECT_EQ(FetchU32(FCC("YST4")), 38u);
  EXPECT_EQ(FetchU32(FCC("YST3")), 38u) << "the 360 transducer serves the side-looking source";
  EXPECT_EQ(FetchU32(FCC("MSSS")), 2u);
  EXPECT_EQ(FetchU32(FCC("MS09")), 1u);
  EXPECT_EQ(FetchU32(FCC("S36R")), (U32)TRUE);

  Set(FCC("ENPM"), 1u << SONAR_SOURCE_2D);  // 2-D shown from another unit
  Set(FCC("SSTS"), 31);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0xEu);

  Set(FCC("ENPM"), 0);
  H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), 0x123456, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_u32SonarSourceMAC[SONAR_SOURCE_2D] = s_u32SonarSourceMAC[SONAR_SOURCE_SI] = 0x123456;
  s_u32SonarSourceMAC[SONAR_SOURCE_DI] = 0x654321;  // down-looking chosen from another unit
  Set(FCC("SSTS"), 26);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0xDu);
}

TEST_F(TransducerChange, The360SourceOfAnotherUnitIsNotPingedHere)
{
  Set(FCC("SSTS"), 26);
  H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), 0x111111, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("S360"), 0x222222, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (U32& mac : s_u32SonarSourceMAC) mac = 0x111111;
  H_DATABASE_bUpdateValueU32(FCC("YST3"), 26, P_NORMAL);
  Set(FCC("SSMS"), 38);
  EXPECT_EQ(FetchU32(FCC("YST4")), 0u);
  EXPECT_EQ(FetchU32(FCC("YST3")), 0u) << "side-looking and 360 came from the same unit";
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0x3u);
}

TEST_F(TransducerChange, NewSelectionRecomputesTheMulticastGroups)
{
  // The groups follow the unit network's rule for this unit's address; outside a network of
  // its own the test process has none, so a recomputed group is 0 whichever beam serves 2-D.
  for (U32 chirp : {TRUE, FALSE}) {
    Set(FCC("SCFE"), chirp);
    Set(FCC("SSTS"), 1);
    s_u32Sonar2DMulticastIpAddress = 0xDEADBEEF;
    Set(FCC("SSTS"), 26);
    EXPECT_EQ(s_u32Sonar2DMulticastIpAddress, 0u) << chirp;
  }
}

}  // namespace
