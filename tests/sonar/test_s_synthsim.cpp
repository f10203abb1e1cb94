// Playback of the simulation files, with small crafted files: records in turn, the wrap at
// the end of the index, the live position, missing and damaged files, the fatal errors.
#include <gtest/gtest.h>

#include "ping_fixture.h"
#include "s_synthsim.h"
#include "source_path.h"

#include <stdlib.h>

#include <string>

using ping_test::SimRecord;

namespace {

// Playback tests share one descriptor and one private file root. The descriptor is kept from one
// Play() to the next, so a test can check both what a record wrote and what a failed call left
// alone.
class SynthSim : public ::testing::Test {
 protected:
  ping_test::Root root;
  std::vector<U8> buffer = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR d{};
  // The playback position lives outside the fixture, so it is reset before and after a test.
  // Otherwise a test would start at the record where the one before it stopped.
  void SetUp() override
  {
    S_SYNTHSIM_vResetForTest();
    d.pu8RawSonarData = buffer.data();
  }
  void TearDown() override { S_SYNTHSIM_vResetForTest(); }
  // The synthesizer's own return value is a depth and says nothing about success, so it is dropped
  // and the outcome is asked for separately, right after the call.
  BOOLEAN Play()
  {
    S_SYNTHSIM_fSynthesizeReturn(&d);
    return S_SYNTHSIM_bLastReturnFilled();
  }
};

}  // namespace

TEST_F(SynthSim, PlaysRecordsInTurnAndWrapsAtTheEndOfTheIndex)
{
  // The fields are beam, hertz, samples, sample period and fill byte. File beam 6 is no beam of
  // the descriptor: it must come out as the right side beam with sweep position 1, while 0 and 1
  // pass through and count as no sweep. The fourth expectation repeats the first, which is the
  // wrap.
  ping_test::WriteSim(root, {{1, 200000, 300, 26, 0x11}, {0, 83000, 500, 26, 0x22}, {6, 455000, 40, 13, 0x33}});
  struct Expect {
    BEAM beam;
    U32 hertz, samples, period, ppi;
    U8 fill;
  } expect[] = {{1, 200000, 300, 26, PPI_NOT_A_SWEEP_PING, 0x11},
                {0, 83000, 500, 26, PPI_NOT_A_SWEEP_PING, 0x22},
                {BEAM_SIDE_RIGHT, 455000, 40, 13, 1, 0x33},
                {1, 200000, 300, 26, PPI_NOT_A_SWEEP_PING, 0x11}};
  for (const Expect& e : expect) {
    ASSERT_TRUE(Play());
    EXPECT_EQ(d.Beam, e.beam);
    EXPECT_EQ(d.u32TransmitFrequencyHertz, e.hertz);
    EXPECT_EQ(d.u32NumberOfSamples, e.samples);
    EXPECT_EQ(d.u32SamplePeriodMicroSeconds, e.period);
    EXPECT_EQ(d.u32PPIPositionInfo, e.ppi);
    EXPECT_EQ(d.u8TransmitCycles, 5);
    EXPECT_EQ(d.u8TransmitPower, 2);
    // Checking the first and the last sample shows that the payload was read from its right start
    // and for its full length, for instance samples 0 and 299 of the first record.
    EXPECT_EQ(d.pu8RawSonarData[0], e.fill);
    EXPECT_EQ(d.pu8RawSonarData[e.samples - 1], e.fill);
    EXPECT_FALSE(d.bSimulated);
  }
}

TEST_F(SynthSim, TheLivePositionReplacesTheRecordedOne)
{
  // The recorded position differs from the live one in both values, so a mix of the two would
  // show.
  SimRecord r{1, 200000, 10, 26, 1};
  r.lat = 111, r.lon = 222;
  ping_test::WriteSim(root, {r});
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -7000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(Play());
  EXPECT_TRUE(d.Location.bPositionValid);
  EXPECT_EQ(d.Location.s32LatitudeMM, 5000);
  EXPECT_EQ(d.Location.s32LongitudeMM, -7000);
  // A position needs both coordinates: with only the latitude left in the database it must be
  // marked invalid, not paired with an old or recorded longitude.
  H_DATABASE_vDeleteEntry(FCC("ILON"));
  ASSERT_TRUE(Play());
  EXPECT_FALSE(d.Location.bPositionValid);
}

TEST_F(SynthSim, MissingFilesLeaveTheDescriptorAndAreTriedAgain)
{
  // 77 is a marker value. Missing files must leave it standing, unlike files that open but hold
  // nothing usable, which set BEAM_NONE.
  d.Beam = 77;
  EXPECT_FALSE(Play());
  EXPECT_EQ(d.Beam, 77) << "untouched";
  // There is no reset between the failed call and this one, so success shows that a failure to
  // open is not remembered.
  ping_test::WriteSim(root, {{0, 50000, 8, 26, 9}});
  EXPECT_TRUE(Play()) << "the next call opens the new files";
  EXPECT_EQ(d.Beam, 0);
}

TEST_F(SynthSim, ATruncatedRecordIsSkipped)
{
  // Only the second record is cut. The second Play() has to step over it and reach record one
  // again within the same call.
  ping_test::WriteSim(root, {{1, 200000, 100, 26, 1}, {0, 83000, 100, 26, 2}}, "HDSI", 30);
  ASSERT_TRUE(Play());
  EXPECT_EQ(d.Beam, 1);
  ASSERT_TRUE(Play()) << "the cut record is passed over and playback wraps";
  EXPECT_EQ(d.Beam, 1);
}

TEST_F(SynthSim, FilesOfOnlyBadRecordsGiveUpWithinTheCallAndReportOnce)
{
  std::string index;
  // Each of the 40 index entries points to offset 1000000, while the data file holds a single
  // record of 10 samples. As the index wraps, a search without a limit would never return.
  for (int i = 0; i < 40; ++i) ping_test::PutBE32(index, 1000000);  // past the end of the data
  root.Write("/usr/korvel/SONARSIM/HDSI.SON", ping_test::RecordBytes({1, 200000, 10, 26, 1}));
  root.Write("/usr/korvel/SONARSIM/HDSI.IDX", index);
  EXPECT_FALSE(Play());
  EXPECT_EQ(d.Beam, BEAM_NONE) << "nothing usable: the cycle drops it";
  EXPECT_FALSE(Play());
  EXPECT_GT(root.Size("/usr/korvel/FATAL.LOG"), 0);
}

TEST(SynthSimDeathTest, BeamsAboveSixAndOversizedRecordsResetTheUnit)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    SimRecord record;
    const char* fault;
  } cases[] = {{{7, 200000, 10, 26, 0}, "Invalid simulation Beam number"},
               {{1, 200000, 89001, 26, 0}, "Invalid Simulation sample size"}};
  for (const Case& c : cases) {
    // The statement runs in a child process, so the exit with code 10 ends only the child and the
    // loop goes on. The root, files and buffer are therefore built inside it.
    EXPECT_EXIT(
        {
          ping_test::Root root;
          ping_test::WriteSim(root, {c.record});
          std::vector<U8> buffer(PING_SAMPLE_BUFFER_BYTES + 10);
          PING_DESCRIPTOR d{};
          d.pu8RawSonarData = buffer.data();
          S_SYNTHSIM_fSynthesizeReturn(&d);
        },
        ::testing::ExitedWithCode(10), "") << c.fault;
  }
}

TEST_F(SynthSim, TheGeneratedFilesPlayThroughAndWrap)
{
  // The generator is a separate program and cannot see the fixture, so it gets the root and
  // working directory through its environment.
  const std::string cmd = "KORVEL_HOST_ROOT='" + root.root + "' KORVEL_CWD='" + root.root + "/usr/korvel' " +
                          source_path::Built("ornax-gen-sonarsim");
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_GT(root.Size("/usr/korvel/SONARSIM/2D_ICE.SON"), 0);
  const off_t index = root.Size("/usr/korvel/SONARSIM/HDSI.IDX");
  ASSERT_GT(index, 0);
  // 2-D records alternating 200 and 83 kHz, every fourth followed by the imaging records: down,
  // the side beams, and a sweep's side beams (beams 5 and 6 of the file)
  struct Want {
    BEAM beam;
    U32 hz, ppi;
  };
  // Expected order of the whole index: 240 two-dimensional records, and 5 imaging records after
  // every fourth of them, 60 x 5 = 300, which makes 540 in all.
  std::vector<Want> want;
  for (int p = 0; p < 240; ++p) {
    want.push_back({p % 2 == 0 ? BEAM_HIGH_FREQUENCY : BEAM_LOW_FREQUENCY, p % 2 == 0 ? 200000u : 83000u, 0xFFFFFFFFu});
    if (p % 4 != 3) continue;
    for (BEAM b : {BEAM_DOWN_IMAGING, BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT}) want.push_back({b, 455000u, 0xFFFFFFFFu});
    for (BEAM b : {BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT}) want.push_back({b, 455000u, 1u});
  }
  // An index entry is one 4-byte offset, so 540 records make 2160 bytes.
  const int records = (int)(index / 4);
  ASSERT_EQ(records, (int)want.size());
  BEAM first = 0;
  // One play more than there are records: at i = records the remainder is 0 and the first record
  // is expected again.
  for (int i = 0; i <= records; ++i) {
    ASSERT_TRUE(Play()) << "record " << i;
    if (i == 0) first = d.Beam;
    const Want& w = want[i % records];
    EXPECT_EQ(d.Beam, w.beam) << "record " << i;
    EXPECT_EQ(d.u32TransmitFrequencyHertz, w.hz) << "record " << i;
    EXPECT_EQ(d.u32PPIPositionInfo, w.ppi) << "record " << i;
    EXPECT_EQ(d.u32SamplePeriodMicroSeconds, 26u);
    EXPECT_GT(d.u32NumberOfSamples, 500u);
  }
  EXPECT_EQ(d.Beam, first) << "after the last record the first comes again";
}

// Between two table points the depth follows f = (1 - cos) / 2. From 4.8 m at 0 to 8.5 m at 1100,
// count 550 gives 4.8 + 3.7 / 2 = 6.65 m. At count 1100 the left beam reads 1 m deeper and the
// right beam 1 m shallower than the beam straight down.
TEST(SynthScene, BottomProfileFollowsTheTableAlongACosineRamp)
{
  struct Case {
    U32 count;
    U8 beam;
    float depth, hardness;
  } cases[] = {
      {0, BEAM_HIGH_FREQUENCY, 4.8f, 64},    {1100, BEAM_HIGH_FREQUENCY, 8.5f, 64},
      {550, BEAM_HIGH_FREQUENCY, 6.65f, 64},  // half-way: f = 1/2
      {3150, BEAM_HIGH_FREQUENCY, 3.5f, 255}, {3275, BEAM_HIGH_FREQUENCY, 3.5f, 255},
      {1100, BEAM_SIDE_LEFT, 9.5f, 64},       {1100, BEAM_SIDE_RIGHT, 7.5f, 64},
      {5100, BEAM_HIGH_FREQUENCY, 8.4f, 32},  {7200, BEAM_HIGH_FREQUENCY, 4.8f, 64},
  };
  for (const Case& c : cases) {
    float hardness = 0, slope = 0;
    EXPECT_NEAR(fGetCurrentDepthAndHardness(c.count, c.beam, &hardness, &slope), c.depth, 1e-3) << c.count;
    EXPECT_NEAR(hardness, c.hardness, 1e-3) << c.count;
  }
  float slope = 0;  // steepest in the middle of a falling segment: sin(pi/2) x (8.5 - 5.5)
  // The hardness pointer may be null when only the slope is wanted.
  fGetCurrentDepthAndHardness(1850, BEAM_HIGH_FREQUENCY, nullptr, &slope);
  EXPECT_NEAR(slope, 3.0f, 1e-3);
}

TEST(SynthScene, ANullDescriptorGivesTheSceneDepthWithinTheTable)
{
  for (int i = 0; i < 3; i++) {
    // The scene count is not set here, so the depth is checked against bounds and not against one
    // value.
    const float d = S_SYNTHSIM_fSynthesizeReturn(nullptr);
    EXPECT_GE(d, 3.0f);
    EXPECT_LE(d, 8.9f);
  }
}
