// Ping settings: the defaults and subscriptions of the registration, and what a change does.
#include <gtest/gtest.h>
#include <math.h>

#include <functional>
#include <string>

#include "l_queue.h"
#include "l_timer.h"
#include "ping_fixture.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "t_n_ping_net.h"
#include "s_transducer.h"
#include "t_n_ping_xdcr_nbr.h"
#include "u_ping.h"

using ping_test::Set;
using ping_test::SetFloat;
using sonar_test::FetchU32;

namespace {

class PingSettings : public ::testing::Test {
 protected:
  ping_test::Root root;
  // The keys of the notifications waiting in the ping mailbox, which is emptied.
  static std::vector<FOURCHARID> Notified()
  {
    // Receiving stops at null, when the mailbox is empty. A received mail belongs to the receiver,
    // so its key is copied out before the mail is released. The cast relies on the mailbox holding
    // new-data messages alone. Tests also call this just to discard what is waiting.
    std::vector<FOURCHARID> keys;
    while (RTXCMSG* m = L_MBOX_Receive(M_PING)) {
      keys.push_back(((MESSAGE_NEW_DATA*)m)->FourCharId);
      H_MEMORY_vDumpMail(m);
    }
    return keys;
  }
  static bool Has(const std::vector<FOURCHARID>& keys, FOURCHARID k)
  {
    for (FOURCHARID x : keys)
      if (x == k) return true;
    return false;
  }
};

}  // namespace

TEST_F(PingSettings, RegistrationWritesDefaultsBelowStoredValuesAndPublishesTheMailbox)
{
  // 25 is stored with P_NVR before the registration, whose defaults rank below it. The transducer
  // is set beforehand too, as frequency bands are chosen by it.
  H_DATABASE_bUpdateEverythingFloat(FCC("SSSR"), 25.0f, P_NVR, D_DISTANCE_SHORT, nullptr, DB_NEVER_STALE);
  Set(FCC("SSTS"), 15);
  Notified();
  vRegisterDatabaseItems(FALSE);
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("SSSR")), 25.0f) << "a stored user value stays";
  struct Case {
    FOURCHARID key;
    U32 value;
  } cases[] = {{FCC("CSFL"), 83},   {FCC("SSTP"), 0},    {FCC("SUDP"), U_FEET}, {FCC("SSF1"), 1210},
               {FCC("SSIF"), FCC("SSF4")}, {FCC("SRPS"), 11}, {FCC("SCHL"), 185}, {FCC("SCHU"), 225},
               {FCC("SCTL"), 440},  {FCC("SCF3"), 140},  {FCC("SC2U"), 300},   {FCC("YC2L"), 210},
               {FCC("SSPA"), 360},  {FCC("TPNG"), M_PING}, {FCC("CSF2"), 200},  {FCC("SC4L"), 420}};
  for (const Case& c : cases) EXPECT_EQ(FetchU32(c.key), c.value) << std::string((const char*)&c.key, 4);
  EXPECT_NEAR(ping_test::FetchFloat(FCC("SC1L")), 1.15f, 1e-6);
  EXPECT_NEAR(ping_test::FetchFloat(FCC("SM1U")), 1.175f, 1e-6);
  // Kept in a variable because the call empties the mailbox, and both the followed and the not
  // followed keys are looked up in it.
  const auto keys = Notified();
  // 'YDIF' and 'YSIF' are followed so that a frequency chosen for a source shown from a server
  // reaches that server.
  for (FOURCHARID k : {FCC("SSEN"), FCC("SSMD"), FCC("SCHU"), FCC("SCIE"), FCC("YM1L"), FCC("SSTS"), FCC("YDIF"),
                       FCC("YSIF")})
    EXPECT_TRUE(Has(keys, k)) << "a notification of " << std::string((const char*)&k, 4);
  EXPECT_FALSE(Has(keys, FCC("CSFL"))) << "not followed";
}

// At start the Ethernet task may make this unit's 2-D source local before the ping task has
// registered 'SCFE' and 'SCFT' and the history task 'SSSV': a copy of the saved settings into the
// keys in use then would put 0 at priority 2 over their defaults (2-D CHIRP off, beam 0) for good.
TEST_F(PingSettings, TheKeysInUseTakeTheSavedTwoDSettingsWhetherTheSourceIsLocalBeforeOrAfterTheRegistration)
{
  // Only the 2-D source takes part: the others stay away from the copy.
  for (U16 s : {SONAR_SOURCE_DI, SONAR_SOURCE_SI, SONAR_SOURCE_360})
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, s);
  // Both rounds must end with the same values, so what the first leaves behind is undone at the
  // top of the second: the remembered settings, the six keys and the client state.
  for (bool localFirst : {true, false}) {
    SCOPED_TRACE(localFirst ? "made local before the registration" : "made local after it");
    T_N_PING_vForgetSavedSettingsForTest();
    for (const char* k : {"SCFE", "SCFT", "SSSV", "YCFE", "YCFT", "YSSV"})
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_INIT, SONAR_SOURCE_2D);
    H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), 0x00ABCDEF, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 1, P_NORMAL);
    s_bSonarEnabled = TRUE;
    if (localFirst) {
      EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D));
    }
    // the history task's beam selection, registered before the ping task copies anything
    for (FOURCHARID k : {FCC("SSSV"), FCC("YSSV")})
      H_DATABASE_bUpdateEverythingU32(k, 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    vRegisterDatabaseItems(FALSE);
    if (!localFirst) {
      EXPECT_TRUE(T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D));
    }
    EXPECT_EQ(U_PING_eGetNetworkClientState(SONAR_SOURCE_2D), NETWORK_CLIENT_STATE_LOCAL);
    EXPECT_EQ(FetchU32(FCC("YCFE")), 1u);
    EXPECT_EQ(FetchU32(FCC("YCFT")), 13u);
    EXPECT_EQ(FetchU32(FCC("YSSV")), 1u);
    EXPECT_EQ(FetchU32(FCC("SCFE")), 1u);
    EXPECT_EQ(FetchU32(FCC("SSSV")), 1u);
    Notified();
  }
  H_DATABASE_vDeleteEntry(FCC("SMAC"));
  // The client states are global, and three sources were put to DISCONNECTED above; later tests
  // get them back as INIT.
  for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_INIT, s);
}

TEST_F(PingSettings, ImagingBandsByTransducer)
{
  // Set before the registration, so that the bands are picked for transducer 37.
  Set(FCC("SSTS"), 37);
  vRegisterDatabaseItems(FALSE);
  Notified();
  EXPECT_EQ(FetchU32(FCC("SCEL")), 400u);
  EXPECT_EQ(FetchU32(FCC("YCEU")), 500u);
  EXPECT_NEAR(ping_test::FetchFloat(FCC("SCAL")), 1.025f, 1e-6);
  EXPECT_EQ(FetchU32(FCC("SC8L")), 790u);
}

TEST_F(PingSettings, NoiseFilterValueOfTheMenu)
{
  // Menu value 0 does not mean result 0: 0, 25 and 75 give 2, 50 and 100 give 1, and values off
  // those steps, such as 30 and 60, give 0.
  for (auto [menu, value] : {std::pair{0u, 2u}, {25u, 2u}, {75u, 2u}, {50u, 1u}, {100u, 1u}, {30u, 0u}, {60u, 0u}})
    EXPECT_EQ(T_N_PING_u32NoiseFilterValue(menu), value) << menu;
}

TEST_F(PingSettings, ConeAngleSetsTheHighFrequency)
{
  // The cone angle decides while CHIRP is off. Cone 1 gives 170 kHz on transducer 33 but 200 on
  // 32; on 33 the cones 0 and 2 give 210 and 3 gives 200.
  Set(FCC("SCFE"), 0);
  struct Case {
    U32 transducer, cone, kHz;
  } cases[] = {{33, 1, 170}, {32, 1, 200}, {33, 2, 210}, {33, 0, 210}, {33, 3, 200}};
  for (const Case& c : cases) {
    Set(FCC("SSTS"), c.transducer);
    Set(FCC("YICA"), c.cone);
    EXPECT_EQ(FetchU32(FCC("CSF2")), c.kHz) << "transducer " << c.transducer << " cone " << c.cone;
  }
  Set(FCC("SCFE"), 1);
  EXPECT_EQ(FetchU32(FCC("CSF2")), 200u) << "CHIRP on";
}

TEST_F(PingSettings, MasksSwitchTheSweepRotation)
{
  Set(FCC("ECPM"), 0);
  Set(FCC("ELPM"), 1);
  EXPECT_EQ(FetchU32(FCC("S36R")), (U32)FALSE);
  Set(FCC("ELPM"), 9);
  EXPECT_EQ(FetchU32(FCC("S36R")), (U32)TRUE);
  // Back to 1, which did not turn the sweep by itself, so that the TRUE below can come from ECPM =
  // 4 alone.
  Set(FCC("ELPM"), 1);
  Set(FCC("ECPM"), 4);
  EXPECT_EQ(FetchU32(FCC("S36R")), (U32)TRUE) << "a network client keeps it turning";
  Set(FCC("ECPM"), 0);
  EXPECT_EQ(FetchU32(FCC("S36R")), (U32)FALSE);
}

TEST_F(PingSettings, SonarOffAndOnRestoresTheLocalMaskOutsideSimulation)
{
  Set(FCC("CCST"), STATE_NORMAL_RUN);
  Set(FCC("ELPM"), 5);
  Set(FCC("SSEN"), 0);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0u);
  // The mask already reads 0. Setting that 0 as a change must not replace the remembered 5, or
  // switching on would restore nothing.
  Set(FCC("ELPM"), 0);
  Set(FCC("SSEN"), 1);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 5u);
  Set(FCC("ELPM"), 5);
  Set(FCC("SSEN"), 0);
  Set(FCC("ELPM"), 0);
  // The state changes between off and on, so it is the state at switching on that decides.
  Set(FCC("CCST"), STATE_SIMULATION);
  Set(FCC("SSEN"), 1);
  EXPECT_EQ(FetchU32(FCC("ELPM")), 0u) << "not restored in simulation";
}

TEST_F(PingSettings, RequestFlagsAreWrittenBackAndViewsReevaluated)
{
  // The flag is a request: it is answered by writing FALSE back, so setting it to 1 once more is a
  // change again.
  Set(FCC("CLDC"), 1);
  EXPECT_EQ(FetchU32(FCC("CLDC")), (U32)FALSE);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, SONAR_SOURCE_2D);
  H_DATABASE_bUpdateEverythingS32(FCC("ITXD"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  Set(FCC("SSEN"), 1);
  EXPECT_EQ(FetchU32(FCC("ISEN")), (U32)TRUE);
  H_DATABASE_bUpdateEverythingS32(FCC("ITXD"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // ITXD is written straight to the database here, so the views are re-evaluated by an explicit
  // call.
  T_N_PING_vSetSonarViewEnable();
  EXPECT_EQ(FetchU32(FCC("ISEN")), (U32)FALSE) << "no transducer";
}

TEST_F(PingSettings, SideRangeResetsToThirtyMetresOrAHundredFeet)
{
  T_N_PING_vResetSIRange();
  const float r = ping_test::FetchFloat(FCC("SSSR"));
  // A hundred feet are 30.48 metres. The test does not choose the unit of distance, so either
  // value passes, and the two keys have to agree.
  EXPECT_TRUE(fabsf(r - 30.0f) < 1e-3 || fabsf(r - 30.48f) < 1e-3) << r;
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("YSSR")), r);
}

TEST_F(PingSettings, RecordingStartRestartsTheLastPingStamp)
{
  // 60000 ticks back, so an untouched stamp stands out: its distance from old is 0, while the
  // check after the start asks for 60000 or more. The stamps are compared as distances from a
  // common base, not directly, so that a wrap of the tick count between them does not upset the
  // order.
  const TICKS old = (TICKS)L_CLOCK_qwGetTimeInTicks() - 60000;
  s_TimeStampOfLastPing = old;
  Set(FCC("CSRE"), 0);
  EXPECT_FALSE(s_bRecordingActive);
  EXPECT_EQ(s_TimeStampOfLastPing, old) << "stopping a recording keeps the stamp";
  const TICKS before = (TICKS)L_CLOCK_qwGetTimeInTicks();
  Set(FCC("CSRE"), 1);
  EXPECT_TRUE(s_bRecordingActive);
  EXPECT_GE(s_TimeStampOfLastPing - old, before - old) << "the rate limit counts from the recording's start";
  EXPECT_LE(s_TimeStampOfLastPing - before, (TICKS)L_CLOCK_qwGetTimeInTicks() - before);
  Set(FCC("CSRE"), 0);
}

namespace {

// The factory-defaults pause, taken without sleeping; `during` runs inside it as the other
// tasks' own resets would.
struct Pause {
  // Static because Sleep is installed as a function without an object. There is thus one set of
  // this state, shared by all Pause objects, and the constructor clears what an earlier one left.
  static std::vector<TICKS> taken;
  static std::function<void()> during;
  static void Sleep(TICKS t)
  {
    taken.push_back(t);
    if (during) during();
  }
  Pause()
  {
    taken.clear();
    during = nullptr;
    T_N_PING_vSetSettingsSleepForTest(Sleep);
  }
  ~Pause() { T_N_PING_vSetSettingsSleepForTest(nullptr); }
};
std::vector<TICKS> Pause::taken;
std::function<void()> Pause::during;

}  // namespace

TEST_F(PingSettings, FactoryDefaultsPauseThenOverwriteTheUsersValuesWithPriorityTwo)
{
  Pause pause;
  H_DATABASE_bUpdateValueU32(FCC("SSTS"), 15, P_NORMAL);
  for (FOURCHARID k : {FCC("SICR"), FCC("SICA")}) H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
  // The entries exist after this, so the second call has values to overwrite. The two calls differ
  // in their argument: FALSE neither pauses nor displaces a stored value, TRUE does both.
  vRegisterDatabaseItems(FALSE);
  EXPECT_TRUE(pause.taken.empty()) << "no pause at task start";
  ping_test::SetFloat(FCC("SSMD"), 5.0f);
  Set(FCC("SSTC"), 7);
  H_DATABASE_bUpdateEverythingFloat(FCC("SSSR"), 25.0f, P_NVR, D_DISTANCE_SHORT, nullptr, DB_NEVER_STALE);
  // Cleared, so that a TRUE seen inside the pause was set by the second registration before it
  // went to sleep.
  s_bTransducerChanged = FALSE;

  struct Seen {
    float ssmd;
    BOOLEAN transducerChanged;
  } seen{};
  // The snapshot parts what happens before the pause from what happens after it. The values
  // written here then show that the reset reads transducer and cone angle late: with 15 and 0 it
  // would not arrive at the band 140 to 200 and at 170.
  pause.during = [&seen] {
    seen = {ping_test::FetchFloat(FCC("SSMD")), s_bTransducerChanged};
    // meanwhile the sonar views' reset chooses the default transducer and the cone angle
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 36, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SICA"), 1, P_NORMAL);
  };
  vRegisterDatabaseItems(TRUE);

  EXPECT_EQ(pause.taken, (std::vector<TICKS>{2000}));
  EXPECT_FLOAT_EQ(seen.ssmd, 5.0f) << "nothing is rewritten before the pause";
  EXPECT_TRUE(seen.transducerChanged) << "the next transducer report counts as new";
  EXPECT_TRUE(s_bTransducerChanged);
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("SSMD")), 0.0f);
  EXPECT_FLOAT_EQ(s_db_MaximumDepthToPing, 0.0f);
  EXPECT_EQ(FetchU32(FCC("SSTC")), 0u);
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("SSSR")), 10.0f) << "a stored value gives way too";
  // the high band of transducer 36 at cone angle 1, chosen after the pause
  EXPECT_EQ(FetchU32(FCC("SCHL")), 140u);
  EXPECT_EQ(FetchU32(FCC("SCHU")), 200u);
  EXPECT_EQ(s_ChirpSettings.u32HighFreqLowLimit, 140u);
  EXPECT_EQ(FetchU32(FCC("CSF2")), 170u);
  // The accepted P_NVR writes show that the defaults written by the reset do not lock out later
  // user values.
  EXPECT_TRUE(H_DATABASE_bUpdateValueFloat(FCC("SSMD"), 9.0f, P_NVR)) << "held with priority 2";
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(FCC("SCHL"), 1, P_NVR));
  EXPECT_EQ(FetchU32(FCC("TPNG")), (U32)M_PING);
  Notified();
  Set(FCC("SSTS"), 15);
}

TEST_F(PingSettings, FactoryDefaultsAtPointOfSaleKeepTheSweepAndTransducerItems)
{
  Pause pause;
  struct Case {
    SYSTEM_STATE state;
    bool kept;
  } cases[] = {{STATE_POINT_OF_SALE, true}, {STATE_NORMAL_RUN, false}};
  for (const Case& c : cases) {
    U_PING_vSetSystemState(c.state);
    // The values written are the opposite of the defaults: FALSE where the reset gives TRUE, TRUE
    // where it gives FALSE, and 3 where it gives 0. A kept item can so be told from a reset one.
    for (FOURCHARID k : {FCC("SMEN"), FCC("YMEN"), FCC("MWET"), FCC("YWET")})
      H_DATABASE_bUpdateValueBoolean(k, k == FCC("MWET") || k == FCC("YWET") ? TRUE : FALSE, P_NORMAL);
    for (FOURCHARID k : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")}) H_DATABASE_bUpdateValueU32(k, 3, P_NORMAL);
    vRegisterDatabaseItems(TRUE);
    const char* where = c.kept ? "point of sale" : "normal run";
    EXPECT_EQ(FetchU32(FCC("SMEN")), c.kept ? (U32)FALSE : (U32)TRUE) << where;
    EXPECT_EQ(FetchU32(FCC("YMEN")), c.kept ? (U32)FALSE : (U32)TRUE) << where;
    EXPECT_EQ(FetchU32(FCC("YWET")), c.kept ? (U32)TRUE : (U32)FALSE) << where;
    for (FOURCHARID k : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")})
      EXPECT_EQ(FetchU32(k), c.kept ? 3u : 0u) << where << " " << std::string((const char*)&k, 4);
    EXPECT_EQ(FetchU32(FCC("M36T")), (U32)FALSE) << "the other items are reset in any state";
  }
  EXPECT_EQ(pause.taken.size(), 2u);
  Notified();
}

TEST_F(PingSettings, ATextGoesCharacterByCharacterToTheSecondSerialPort)
{
  char c = 0;
  // L_QUEUE_Get returns 0 while it delivers a character. Leftovers have to go first, or they would
  // stand before the nine expected ones.
  while (L_QUEUE_Get(Q_TRANSMIT_UART1, &c) == 0) {
  }
  T_N_PING_vSendString("$PING,1\r\n");
  std::string sent;
  while (L_QUEUE_Get(Q_TRANSMIT_UART1, &c) == 0) sent += c;
  EXPECT_EQ(sent, "$PING,1\r\n") << "up to, not with, the ending zero";
  // An empty text queues nothing, so the ending zero is not sent by itself either.
  T_N_PING_vSendString("");
  EXPECT_NE(L_QUEUE_Get(Q_TRANSMIT_UART1, &c), 0);
}

TEST_F(PingSettings, ALocalChirpChangeRecomputesThisUnitsOwnGroupOfThatSource)
{
  struct Case {
    FOURCHARID key;
    U32* group;
    U32 sourceOn, sourceOff;
  } cases[] = {
      {FCC("SCFE"), &s_u32Sonar2DMulticastIpAddress, SONAR_SOURCE_CHIRP, SONAR_SOURCE_2D},
      {FCC("SCIE"), &s_u32SonarDIMulticastIpAddress, SONAR_SOURCE_CHIRP_DI, SONAR_SOURCE_DI},
      {FCC("SCJE"), &s_u32SonarSIMulticastIpAddress, SONAR_SOURCE_CHIRP_SI, SONAR_SOURCE_SI},
  };
  for (const Case& c : cases)
    for (U32 on : {1u, 0u}) {
      // The expected group comes from T_ETHERNET_vGetMulticastIpAddress. The module's variable is
      // overwritten with 0xDEADBEEF before the change, so a change that recomputes nothing cannot
      // pass on the result of an earlier round.
      U32 want = 0;
      T_ETHERNET_vGetMulticastIpAddress(on ? c.sourceOn : c.sourceOff, &want);
      *c.group = 0xDEADBEEF;
      Set(c.key, on);
      EXPECT_EQ(*c.group, want) << FCC_cChar(c.key, 0) << FCC_cChar(c.key, 1) << FCC_cChar(c.key, 2) << " " << on;
    }
}
