// The ping cycles: the transmit orders that settings give (a table over the order bytes), a
// new order only on a change, the sample-count limit, return blocks of the coprocessor
// emulator filling descriptors, the echoed sequence to beam rules, and simulated pings.
#include <gtest/gtest.h>
#include <math.h>

#include "h_coproc.h"
#include "h_xmitpower.h"
#include "ping_fixture.h"
#include "s_coproc.h"
#include "s_synthsim.h"
#include "s_txcycles.h"
#include "t_n_ping_cycles.h"
#include "t_n_ping_depth.h"
#include "t_n_ping_list.h"
#include "u_ping.h"

using ping_test::Set;
using ping_test::SetFloat;

namespace {

// Two-way travel time in whole 26 us samples at 1463 m/s, to the nearest.
U32 Samples(double metres) { return (U32)((floor(metres * 2000000.0 / 1463) + 13) / 26); }

// Root, pool and emulator are built once and shared by the tests of this suite, so one test's
// settings stay in the database for the next. SetUp puts back the common ones; a test that changes
// another, such as SSW2 or YSIO, sets it back itself at its end.
class PingCycles : public ::testing::Test {
 protected:
  static ping_test::Root* root;
  static ping_test::Pool* pool;
  static void SetUpTestSuite()
  {
    root = new ping_test::Root;
    pool = new ping_test::Pool(4);
    H_COPROC_vInitialize();
    // The loop below empties M_PING afterwards, so that mail left by the setup does not reach the
    // first cycle of a test.
    vRegisterDatabaseItems(FALSE);
    while (RTXCMSG* m = L_MBOX_Receive(M_PING)) H_MEMORY_vDumpMail(m);
  }
  void SetUp() override
  {
    S_SYNTHSIM_vResetForTest();
    Set(FCC("CCST"), STATE_NORMAL_RUN);
    Set(FCC("SSTS"), 1);
    Set(FCC("ELPM"), 1);
    Set(FCC("ECPM"), 0);
    Set(FCC("SCFE"), 0);
    Set(FCC("SSTP"), 0);
    Set(FCC("SSTC"), 0);
    Set(FCC("YSNF"), 30);
    // With the bottom at 10 m the depth to ping is 10 * 1.25 = 12.5 m, under this maximum. The
    // depth to listen is held at 15 m, which is why the tests expect Samples(15) whatever factor
    // the listening table supplies.
    SetFloat(FCC("SSMD"), 15);
    for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
    Bottom(10);
    Beams({BEAM_HIGH_FREQUENCY});
    T_N_PING_vResetDepthSearchForTest();
    // Pings left by an earlier test are dropped here, which also puts their descriptors back in
    // the pool of four.
    ping_test::TakeProcessed();
    got.clear();
  }
  void TearDown() override { ping_test::TakeProcessed(); }
  static void Bottom(float metres)
  {
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), metres, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
  }
  static void Beams(std::initializer_list<BEAM> beams)
  {
    // Clearing and adding both use the network form (TRUE), because a combined transducer does not
    // list beams that are added locally.
    T_N_PING_vClearPingList(TRUE);
    for (BEAM b : beams) T_N_PING_bAddBeamToPingList(b, TRUE);
  }
  // Simulation with one silent record whose period makes no pacing delay.
  void Simulate()
  {
    // The last value fills the samples and the third is their count: a test below expects 16
    // samples and reads 7 from the last one.
    ping_test::WriteSim(*root, {{1, 200000, 16, 0, 7}});
    Set(FCC("CCST"), STATE_SIMULATION);
  }
  // Cycles enough to reach a comparison whatever the current order's sequences.
  // The pings mailed to the processing task go into `got` and their descriptors back.
  static void Cycles(int n = 2)
  {
    for (int i = 0; i < n; ++i) {
      vPerformAltDownPing();
      // Taking the pings after each cycle hands the descriptors back before the next one, so n may
      // be larger than the pool.
      for (const PING_DESCRIPTOR& p : ping_test::TakeProcessed()) got.push_back(p);
    }
  }
  // Filled by Cycles and emptied by SetUp. A test that calls Cycles more than once finds the pings
  // of all its calls here.
  static std::vector<PING_DESCRIPTOR> got;
  static MULTI_TX LastOrder()
  {
    MULTI_TX m;
    // Decodes the order from the transfer buffer, where it stays after a cycle. This works in
    // simulation too, where nothing is sent.
    S_COPROC_vGetMultiTx(gpu8NonCachedDataBlock, &m);
    return m;
  }
};
ping_test::Root* PingCycles::root;
ping_test::Pool* PingCycles::pool;
std::vector<PING_DESCRIPTOR> PingCycles::got;

}  // namespace

TEST_F(PingCycles, SettingsGiveTheOrderBytes)
{
  Simulate();  // the order is built but not sent, and stays in the transfer buffer
  // A zero in power or cycles stands for automatic, and the expected value then comes from the
  // selecting function. Without CHIRP the start and end frequencies are equal (200 to 200); with
  // it they are the band limits set below, such as 40 to 60 for transducer 4 and 75 to 95 for
  // transducer 20.
  struct Case {
    U32 transducer, chirp, power, cycles;
    std::initializer_list<BEAM> beams;
    U8 sequences;
    U16 start0, end0;
    U32 samples0;
  } cases[] = {
      {1, 0, 0, 0, {BEAM_HIGH_FREQUENCY}, 1, 200, 200, Samples(15)},
      {1, 0, 3, 7, {BEAM_HIGH_FREQUENCY, BEAM_LOW_FREQUENCY}, 2, 200, 200, Samples(15)},
      {1, 1, 0, 0, {BEAM_HIGH_FREQUENCY}, 1, 175, 225, Samples(15)},
      {4, 1, 1, 0, {BEAM_LOW_FREQUENCY}, 1, 40, 60, Samples(15)},
      {20, 1, 0, 0, {BEAM_HIGH_FREQUENCY}, 1, 75, 95, Samples(15)},
  };
  // Written while transducer 1 from SetUp is in force. Limits are clamped when they are written,
  // and these values lie within that transducer's range, so they are stored unchanged.
  Set(FCC("SCHL"), 175);
  Set(FCC("SCHU"), 225);
  Set(FCC("SCLL"), 40);
  Set(FCC("SCLU"), 60);
  Set(FCC("SCML"), 75);
  Set(FCC("SCMU"), 95);
  for (const Case& c : cases) {
    Set(FCC("SSTS"), c.transducer);
    Set(FCC("SCFE"), c.chirp);
    Set(FCC("SSTP"), c.power);
    Set(FCC("SSTC"), c.cycles);
    Beams(c.beams);
    Cycles();
    const MULTI_TX m = LastOrder();
    const TX_SEQUENCE& s = m.MultiSonar[0];
    SCOPED_TRACE(testing::Message() << "transducer " << c.transducer << " chirp " << c.chirp);
    EXPECT_EQ(m.u8NumberOfSequences, c.sequences);
    EXPECT_EQ(s.TxPulse.u8ChannelId, 0);
    EXPECT_EQ(s.TxPulse.u16TxFreq, c.start0);
    EXPECT_EQ(s.TxPulse.u16EndFreq, c.end0);
    // 15 m takes 20,505 us there and back, and (20,505 + 13) / 26 gives 789 samples.
    EXPECT_EQ(s.u32Samples, c.samples0);
    // The automatic cycle count depends on the beam of the first sequence, which is 0 for the low
    // beam and 1 for the high one.
    const BEAM first = *c.beams.begin() == BEAM_LOW_FREQUENCY ? 0 : 1;
    const U8 cycles = c.cycles ? (U8)c.cycles : S_TXCYCLES_u8CalculateTxCycles(first, 12.5f, 0, c.transducer);
    EXPECT_EQ(s.TxPulse.u16TxCycles, cycles);
    EXPECT_EQ(s.eTxPower0, c.power ? (TXPOWER)c.power : H_XMITPOWER_eSelectTransmitPower(12.5f, FALSE));
    EXPECT_EQ(s.u16NoiseSamples, 50);
    EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("CSPD")), 12.5f);
  }
}

TEST_F(PingCycles, SampleCountsStopAtTheBufferSizeInsteadOfWrapping)
{
  Simulate();
  // 1,800 m * 1.25 would be 2,250 m, so this maximum sets the range. The low beam would need
  // 105,158 samples and stops at 89,000; the high beam is cut by its own 350 m limit to 18,403,
  // well below the buffer size.
  SetFloat(FCC("SSMD"), 2000);
  Bottom(1800);
  Beams({BEAM_HIGH_FREQUENCY, BEAM_LOW_FREQUENCY});
  Cycles();
  const MULTI_TX m = LastOrder();
  // An assertion that ends the test, since the lines below read the second sequence.
  ASSERT_EQ(m.u8NumberOfSequences, 2);
  EXPECT_EQ(m.MultiSonar[0].u32Samples, Samples(350)) << "the high beam never listens past 350 m";
  EXPECT_EQ(m.MultiSonar[1].u32Samples, 89000u) << "2,000 m is 105,158 samples";
}

TEST_F(PingCycles, ANewOrderOnlyWhenTheDepthToPingMovesMoreThanFiveCentimetres)
{
  Simulate();
  // Zero selects the automatic range, so the depth to ping is purely 1.25 times the bottom: 20 m
  // gives 25 m.
  SetFloat(FCC("SSMD"), 0);
  Bottom(20);
  Cycles();
  ASSERT_FLOAT_EQ(ping_test::FetchFloat(FCC("CSPD")), 25.0f);
  Bottom(20.032f);  // 25.04 m
  Cycles();
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("CSPD")), 25.0f);
  // The comparison is with the depth of the last order, not of the last cycle: 25.06 is 6 cm from
  // 25.00 but 2 cm from the 25.04 just tried.
  Bottom(20.048f);  // 25.06 m
  Cycles();
  EXPECT_NEAR(ping_test::FetchFloat(FCC("CSPD")), 25.06f, 1e-4);
  Set(FCC("SSW2"), 2);  // a bandwidth change alone orders again in the 2-D cycle
  Bottom(20.06f);       // 25.075: too small to count by itself
  Cycles();
  EXPECT_NEAR(ping_test::FetchFloat(FCC("CSPD")), 25.075f, 1e-4);
  // SetUp does not write SSW2, so the later tests rely on this line.
  Set(FCC("SSW2"), 0);
}

TEST_F(PingCycles, ReturnBlocksFillTheDescriptors)
{
  Beams({BEAM_HIGH_FREQUENCY, BEAM_LOW_FREQUENCY});
  for (auto& d : pool->d) d.bSimulated = TRUE;  // left over from simulated pings
  // An order with two sequences returns them in turn, so more cycles are run than for a single
  // beam, to see both.
  Cycles(4);
  auto& pings = got;
  ASSERT_GE(pings.size(), 2u);
  BOOLEAN seen[2] = {FALSE, FALSE};
  for (const PING_DESCRIPTOR& p : pings) {
    // Must come before the next line, because the beam is used as an index into an array of two.
    ASSERT_LE(p.Beam, BEAM_HIGH_FREQUENCY);
    seen[p.Beam] = TRUE;
    EXPECT_EQ(p.u32TransmitFrequencyHertz, p.Beam == 1 ? 200000u : 83000u);
    EXPECT_EQ(p.u32NumberOfSamples, Samples(15));
    EXPECT_EQ(p.u32SamplePeriodMicroSeconds, 26u);
    EXPECT_EQ(p.u8Transducer, 1);
    EXPECT_FALSE(p.bSimulated);
    EXPECT_TRUE(p.bIsLocal);
    EXPECT_GT(p.u8PeakNoiseLevel, 0);
    EXPECT_LE(p.u8NoiseLevel, p.u8PeakNoiseLevel);
    EXPECT_EQ(p.pu8RawSonarData[0], 200) << "the emulator's ring-down starts the samples";
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "the two sequences of the order come back in turn";
  // TakeProcessed has given back what was mailed, so a count below four would mean that a cycle
  // kept a descriptor.
  EXPECT_EQ(ping_test::FreeDescriptors(), 4);
}

TEST_F(PingCycles, NoReturnWithoutADataDevice)
{
  H_COPROC_vResetForTest();
  Cycles(1);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(ping_test::FreeDescriptors(), 4);
  // The emulator is shared by the suite; without this the later tests that expect return blocks
  // would get none.
  H_COPROC_vInitialize();
}

TEST_F(PingCycles, SimulatedPingsCarryNoStaleNoiseAndAreNotMarkedSimulated)
{
  Simulate();
  // Marks what an earlier use could leave in a descriptor. The simulated ping has to overwrite
  // these values, as descriptors are reused without being cleared by the test.
  for (auto& d : pool->d) d.u8NoiseLevel = d.u8PeakNoiseLevel = 99, d.bSimulated = TRUE;
  Cycles(2);
  auto& pings = got;
  ASSERT_EQ(pings.size(), 2u);
  for (const PING_DESCRIPTOR& p : pings) {
    EXPECT_EQ(p.u8NoiseLevel, 0);
    EXPECT_EQ(p.u8PeakNoiseLevel, 0);
    EXPECT_FALSE(p.bSimulated);
    // The count comes from the record, not from the order, which would give 789 for 15 m.
    EXPECT_EQ(p.u32NumberOfSamples, 16u);
    EXPECT_EQ(p.pu8RawSonarData[15], 7);
  }
}

TEST_F(PingCycles, TheEchoedSequenceNamesTheBeam)
{
  Simulate();
  // The beam depends on channel, frequency, transducer and orientation together. On channel 0,
  // transducer 1 gives beam 1 at 200 kHz and beam 0 at 83, while transducer 20 gives beam 0 at
  // 200. Channel 1 turns from beam 2 to beam 3 with the orientation. Channel 3 is beam 4 on
  // transducer 26 but no beam on transducer 1.
  struct Case {
    U32 transducer, orientation;
    U8 channel;
    U16 kHz;
    U32 samples;
    BEAM beam;
    U32 hertz;
  } cases[] = {
      {1, 0, 0, 200, 100, 1, 200000},       {1, 0, 0, 83, 100, 0, 83000},    {1, 0, 0, 50, 100, 0, 50000},
      {1, 0, 0, 240, 100, 1, 240000},       {20, 0, 0, 200, 100, 0, 200000}, {22, 0, 0, 130, 100, 1, 200000},
      {26, 0, 1, 455, 100000, 2, 455000},   {26, 1, 1, 455, 100, 3, 455000}, {26, 0, 3, 800, 100, 4, 800000},
      {1, 0, 3, 800, 100, BEAM_NONE, 0},    {1, 0, 255, 200, 100, BEAM_NONE, 0},
  };
  for (const Case& c : cases) {
    Set(FCC("SSTS"), c.transducer);
    Set(FCC("YSIO"), c.orientation);
    Cycles();  // the order remembers the transducer the echo belongs to
    TX_SEQUENCE s{};
    s.TxPulse.u8ChannelId = c.channel;
    s.TxPulse.u16TxFreq = c.kHz;
    // More than the 8-bit field of the descriptor holds: the expected result is the limit 255,
    // where plain truncation would give 44.
    s.TxPulse.u16TxCycles = 300;
    s.u32Samples = c.samples;
    PING_DESCRIPTOR d{};
    vConvertSideScanTxSequenceToPingDescriptor(&s, &d);
    SCOPED_TRACE(testing::Message() << "transducer " << c.transducer << " channel " << (int)c.channel);
    EXPECT_EQ(d.Beam, c.beam);
    // Without a beam the remaining fields of the descriptor are not checked.
    if (c.beam == BEAM_NONE) continue;
    EXPECT_EQ(d.u32TransmitFrequencyHertz, c.hertz);
    EXPECT_EQ(d.u32NumberOfSamples, c.samples > 89000 ? 89000u : c.samples);
    EXPECT_EQ(d.u8TransmitCycles, 255);
  }
  Set(FCC("YSIO"), 0);
}

TEST_F(PingCycles, TheSideScanCycleOrdersTheSideBeamsAndIgnoresTheBandwidth)
{
  Simulate();
  Set(FCC("SSTS"), 5);
  Set(FCC("ELPM"), 5);  // 2-D and side-looking
  Set(FCC("SCJE"), 0);
  H_DATABASE_bUpdateEverythingU32(FCC("SSF4"), 462, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // The setting holds the key of the entry that contains the frequency, so 462 is reached through
  // SSF4.
  Set(FCC("SSIF"), FCC("SSF4"));
  SetFloat(FCC("SSSR"), 20, D_DISTANCE_SHORT);
  Beams({BEAM_HIGH_FREQUENCY, BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT});
  for (int i = 0; i < 4; ++i) vPerformSideScanPing(), ping_test::TakeProcessed();
  const MULTI_TX m = LastOrder();
  ASSERT_EQ(m.u8NumberOfSequences, 3);
  EXPECT_EQ(m.MultiSonar[1].TxPulse.u8ChannelId, 1);
  EXPECT_EQ(m.MultiSonar[2].TxPulse.u8ChannelId, 2);
  EXPECT_EQ(m.MultiSonar[1].TxPulse.u16TxFreq, 462);
  EXPECT_EQ(m.MultiSonar[1].u32Samples, Samples(20));
  EXPECT_EQ(m.MultiSonar[1].eTxPower0, TXPOWER_HI) << "automatic power is high on the side beams";
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("CSSD")), 20.0f);
  // A marker that no depth can equal. A new order would write the depth to ping over it, so
  // finding -1 afterwards shows that none was made. The 2-D cycle does order again for the same
  // change.
  H_DATABASE_bUpdateValueFloat(FCC("CSPD"), -1, P_NORMAL);
  Set(FCC("SSW2"), 2);
  for (int i = 0; i < 4; ++i) vPerformSideScanPing(), ping_test::TakeProcessed();
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("CSPD")), -1.0f) << "no new order for a bandwidth change";
  Set(FCC("SSW2"), 0);
}

TEST_F(PingCycles, TheImagingCyclePlaysThreeChannelsInSimulation)
{
  ping_test::WriteSim(*root, {{1, 200000, 16, 0, 1}, {5, 455000, 16, 0, 2}, {2, 455000, 16, 0, 3}});
  Set(FCC("CCST"), STATE_SIMULATION);
  Set(FCC("SSTS"), 26);
  Set(FCC("ELPM"), 7);
  Beams({BEAM_HIGH_FREQUENCY, BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT, BEAM_DOWN_IMAGING});
  for (auto& d : pool->d) d.u8Transducer = 38;  // the descriptors' last use: a 360 ping
  // One call plays the three records, whereas the 2-D cycle below needs a call for each.
  vPerformZorbImagingPing();
  auto pings = ping_test::TakeProcessed();
  ASSERT_EQ(pings.size(), 3u);
  EXPECT_EQ(pings[0].Beam, BEAM_HIGH_FREQUENCY);
  EXPECT_EQ(pings[0].u8Transducer, 26) << "a 2-D ping names the transducer chosen";
  EXPECT_EQ(pings[1].u8Transducer, 38) << "a sweep record is a 360 ping";
  EXPECT_NE(pings[1].u32PPIPositionInfo, (U32)PPI_NOT_A_SWEEP_PING);
  EXPECT_EQ(pings[2].u8Transducer, 31) << "a plain side record is a side-looking ping";
  EXPECT_EQ(ping_test::FreeDescriptors(), 4);
}

// Simulation shows the 360 views with the standard transducer too: the 2-D cycle plays the
// files' sweep records as 360 pings, their other records as they are.
TEST_F(PingCycles, TheTwoDCyclePlaysTheSweepRecordsAs360PingsInSimulation)
{
  ping_test::WriteSim(*root, {{1, 200000, 16, 0, 1}, {5, 455000, 16, 0, 2}, {2, 455000, 16, 0, 3}});
  Set(FCC("CCST"), STATE_SIMULATION);
  // One record is played per cycle, in file order: the 2-D ping, the sweep record and the side
  // record.
  Cycles(3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Beam, BEAM_HIGH_FREQUENCY);
  EXPECT_NE(got[0].u8Transducer, 38);
  EXPECT_EQ(got[1].u8Transducer, 38) << "a sweep record is a 360 ping";
  EXPECT_NE(got[1].u32PPIPositionInfo, (U32)PPI_NOT_A_SWEEP_PING);
  EXPECT_NE(got[2].u8Transducer, 38) << "a plain side record is not";
  got.clear();
  Set(FCC("CCST"), STATE_NORMAL_RUN);
}
