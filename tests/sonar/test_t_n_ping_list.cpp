// Ping list, low-beam use, CHIRP band edges, limit clamping and bandwidth, through the public
// calls and the settings handler.
#include <gtest/gtest.h>

#include "ping_fixture.h"
#include "t_n_ping_list.h"
#include "u_ping.h"

using ping_test::Set;
using sonar_test::FetchU32;

namespace {

// Limits and list entries are checked through the database and the public calls, so each test
// first selects a transducer with SSTS and then writes the dependent settings. SetUp leaves
// transducer 1, local sources and an empty list.
class PingList : public ::testing::Test {
 protected:
  ping_test::Root root;
  void SetUp() override
  {
    Set(FCC("ECPM"), 0);
    Set(FCC("SSTS"), 1);
    for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    T_N_PING_vClearPingList(TRUE);
  }
};

}  // namespace

TEST_F(PingList, KeepsEachBeamOnceAndRefusesAnEleventh)
{
  EXPECT_TRUE(T_N_PING_bAddBeamToPingList(1, FALSE));
  EXPECT_TRUE(T_N_PING_bAddBeamToPingList(1, FALSE));
  BEAM beams[PING_LIST_MAX];
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), 1);
  // Beams 2 to 10 together with beam 1 fill the ten places.
  for (BEAM b = 2; b <= 10; ++b) EXPECT_TRUE(T_N_PING_bAddBeamToPingList(b, TRUE));
  EXPECT_FALSE(T_N_PING_bAddBeamToPingList(11, TRUE));
  // The search for an existing entry has to come before the test for a full list, or this call
  // would fail as the one above does.
  EXPECT_TRUE(T_N_PING_bAddBeamToPingList(4, TRUE)) << "an entry already listed is fine when full";
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), PING_LIST_MAX);
  T_N_PING_vClearPingList(FALSE);
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), 0);
}

TEST_F(PingList, ACombinedTransducerTakesBeamsOnlyFromTheNetwork)
{
  Set(FCC("SSTS"), 2);  // 2-D, down-looking and side-looking
  EXPECT_FALSE(T_N_PING_bIsLocalSourceUsed());
  // The call reports success although nothing is listed: a local beam on a combined transducer is
  // passed over, not refused.
  EXPECT_TRUE(T_N_PING_bAddBeamToPingList(1, FALSE));
  BEAM beams[PING_LIST_MAX];
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), 0);
  EXPECT_TRUE(T_N_PING_bAddBeamToPingList(1, TRUE));
  T_N_PING_vClearPingList(FALSE);
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), 1) << "a local clear leaves the network's list";
  T_N_PING_vClearPingList(TRUE);
  EXPECT_EQ(T_N_PING_u8CopyPingList(beams), 0);
}

TEST_F(PingList, ChirpLimitsAreClampedToTheTransducerAndWrittenBack)
{
  // The same request gives different results by transducer: 300 becomes 220 on transducer 4 and
  // stays 300 on transducer 3. Lower limits are raised (150 to 175) and upper ones reduced (120 to
  // 95).
  struct Case {
    U32 transducer;
    FOURCHARID key;
    U32 value, stored;
  } cases[] = {
      {4, FCC("SCHU"), 300, 220}, {3, FCC("SCHU"), 300, 300}, {1, FCC("SCHL"), 150, 175},
      {1, FCC("SCML"), 60, 75},   {1, FCC("SCMU"), 120, 95},  {19, FCC("SCLU"), 90, 75},
      {30, FCC("SCML"), 10, 10},  {23, FCC("SCLL"), 10, 28},
  };
  for (const Case& c : cases) {
    // The transducer must be set first, because the limit is clamped against it at the moment the
    // limit is written.
    Set(FCC("SSTS"), c.transducer);
    Set(c.key, c.value);
    EXPECT_EQ(FetchU32(c.key), c.stored) << "transducer " << c.transducer << " value " << c.value;
  }
}

TEST_F(PingList, HighBandFollowsInterferenceRejectionAndConeAngle)
{
  Set(FCC("SSTS"), 27);
  // Level 6 gives a band of 130 to 170 kHz. It is set back to 0 before the cone angle is tried,
  // which then gives 170 to 250.
  Set(FCC("YICR"), 6);
  EXPECT_EQ(T_N_PING_u32GetChirpHighFreqLowerLimit(), 130u);
  EXPECT_EQ(T_N_PING_u32GetChirpHighFreqUpperLimit(), 170u);
  Set(FCC("YICR"), 0);
  Set(FCC("YICA"), 2);
  EXPECT_EQ(T_N_PING_u32GetChirpHighFreqLowerLimit(), 170u);
  EXPECT_EQ(T_N_PING_u32GetChirpHighFreqUpperLimit(), 250u);
  Set(FCC("SSTS"), 3);
  EXPECT_EQ(T_N_PING_u32GetChirpHighFreqUpperLimit(), 0u) << "no CHIRP high band";
}

TEST_F(PingList, SingleBandTransducersPingOneBandOnBothBeams)
{
  Set(FCC("SSTS"), 20);
  for (U32 chirp : {0u, 1u}) {
    Set(FCC("SCFE"), chirp);
    Set(FCC("SCML"), 80);
    Set(FCC("SCMU"), 150);
    // The four values are changed in place. They start as an ordinary 200 and 83 kHz pair, so
    // equal results for both beams must come from the call.
    U32 sh = 200, eh = 200, sl = 83, el = 83;
    T_N_PING_vSetChirpSettings(&sh, &eh, &sl, &el);
    EXPECT_EQ(sh, sl) << "chirp " << chirp;
    EXPECT_EQ(eh, el) << "chirp " << chirp;
    EXPECT_TRUE(T_N_PING_bSingleChannelPing());
  }
  // The limits 80 and 150 were written for transducer 20 and are used as they stand: choosing
  // another transducer does not clamp them again, although writing 120 to SCMU under transducer 1
  // would store 95.
  Set(FCC("SSTS"), 1);
  Set(FCC("SCFE"), 1);
  U32 sh = 200, eh = 200, sl = 83, el = 83;
  T_N_PING_vSetChirpSettings(&sh, &eh, &sl, &el);
  EXPECT_EQ(sl, 80u) << "transducer 1 pings the medium band low";
  EXPECT_EQ(el, 150u);
}

TEST_F(PingList, LowBeamIsUsedDeepInDualViewsOrForTheSelectedBeam)
{
  Set(FCC("SCFE"), 0);
  U_PING_vSetBeamSelected(1);
  // With the high beam selected and no dual view, depth decides: the low beam is unused at 100 and
  // used at 250. Either a dual view or selecting beam 0 makes it used at 10 as well.
  EXPECT_FALSE(T_N_PING_bIsBeamUsed(0, 100));
  EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 250));
  EXPECT_TRUE(T_N_PING_bIsBeamUsed(SONAR_DUAL_BEAM_VIEW_PRIORITY, 10));
  U_PING_vSetBeamSelected(0);
  EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 10));
  Set(FCC("SSTS"), 20);
  EXPECT_FALSE(T_N_PING_bIsBeamUsed(SONAR_DUAL_BEAM_VIEW_PRIORITY, 250)) << "single channel";
}

TEST_F(PingList, BandwidthBySettingTransducerAndView)
{
  // Zero leaves the choice to the code, which here follows STVG: 3 when it is 1, and 1 when it is
  // 0. A setting of 2 is returned as it is.
  Set(FCC("SSW2"), 0);
  Set(FCC("STVG"), 1);
  EXPECT_EQ(u8FetchBandwidth(1), 3);
  Set(FCC("STVG"), 0);
  EXPECT_EQ(u8FetchBandwidth(1), 1);
  Set(FCC("SSW2"), 2);
  EXPECT_EQ(u8FetchBandwidth(1), 2);
  Set(FCC("CSFL"), 83);
  Set(FCC("SSW1"), 0);
  EXPECT_EQ(u8FetchBandwidth(0), 1);
  Set(FCC("SSW3"), 0);
  Set(FCC("SSTS"), 26);
  // Beam 3 has its automatic width by transducer, 2 on transducer 26 and 3 on transducer 4.
  EXPECT_EQ(u8FetchBandwidth(3), 2);
  Set(FCC("SSTS"), 4);
  EXPECT_EQ(u8FetchBandwidth(3), 3);
  EXPECT_EQ(u8FetchBandwidth(5), 3);
}
