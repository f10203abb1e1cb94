// The beam accumulators: pings merged into a column, the column the history takes (store
// column, display, zoom and fish), no new data and forced rebuilds, the smoothed depth, the
// real-time copy, the 360 store, and beams out of range.
#include "t_n_process_accum.h"

#include <gtest/gtest.h>

#include <vector>

#include "h_database.h"
#include "s_bottom.h"
#include "s_fishid.h"
#include "s_transducer.h"
#include "sonar_fixture.h"
#include "t_n_process_copies.h"

namespace {

// One ping with its own sample buffer. The descriptor points into the vector's storage, so a
// copied AccumPing would still refer to the samples of the original; build each one in place. The
// stamp also serves as the ping index, which lets one number identify the ping in a column.
struct AccumPing {
  std::vector<U8> samples = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES + 1, 0);
  PING_DESCRIPTOR d = {};
  AccumPing(BEAM beam, U32 n, U8 level, U32 stamp = 0)
  {
    d.Beam = beam;
    d.pu8TvgdData = samples.data();
    d.u32NumberOfSamples = n;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u32TimeStampMilliSeconds = stamp;
    d.u32PingIndex = stamp;
    for (U32 i = 0; i < n; i++) samples[i] = level;
  }
  // Each sample holds the low byte of its own index, so a value read back shows where it came
  // from: sample 1000 holds 232.
  void Ramp()
  {
    for (U32 i = 0; i < d.u32NumberOfSamples; i++) samples[i] = (U8)i;
  }
};

// A store slot as the history would lend it. The 0xEE fill makes bytes that were never written
// stand out from zeros written on purpose.
struct Column {
  std::vector<U8> data = std::vector<U8>(TSU_DATA_LENGTH, 0xEE);
  TSU_STORE_COLUMN c = {};
  Column()
  {
    c.au8Data = data.data();
    c.u32TSUDataLength = TSU_DATA_LENGTH;
  }
  // Only the samples the accumulator says it stored; the rest of the slot still holds the fill or
  // an earlier column.
  std::vector<U8> Samples() const { return std::vector<U8>(data.begin(), data.begin() + c.u32SamplesInStore); }
};

// Depth at which an echo falls on sample s: 26 microseconds a sample, halved for the way down and
// back. At 1500 m/s, 100 samples are 2600 microseconds and 1.95 m. The period must match the one
// in AccumPing, or depths set here would not come back as the same sample numbers.
float MetresOfSamples(U32 s) { return (float)(s * 26) * (float)g_u32SpeedOfSoundInWater * 0.0000005f; }

// Beams 2..4 accumulate their gained samples; beams 0 and 1 the display pass.
void Place(BEAM b, AccumPing& p, FISH_TARGET_LIST* fish = nullptr)
{
  // For these two beams the samples are read from the shared temporary buffer and not through the
  // descriptor. Without the copy, the column would be built from whatever was left there before.
  if (b <= BEAM_HIGH_FREQUENCY) memcpy(T_N_PROCESS_pu8GetTmpTvgData(), p.samples.data(), p.d.u32NumberOfSamples);
  FISH_TARGET_LIST none = {};
  vPlaceInAccumulator(b, &p.d, fish ? fish : &none);
}

// Takes the column with every display and zoom range left empty, so only the store column, the
// fish, the noise flag and the status are in play.
ACCUMULATOR_STATUS Take(BEAM b, Column* col, BOOLEAN force = FALSE, FISH_TARGET_LIST* fish = nullptr,
                        BOOLEAN* noise = nullptr)
{
  return T_N_PROCESS_eGetDataForDisplay(b, col ? &col->c : nullptr, nullptr, 0, 0, nullptr, 0, 0, nullptr, 0, 0, fish,
                                        0, 0, 0, force, noise, nullptr, 0, nullptr, 0);
}

class Accumulators : public ::testing::Test {
 protected:
  // The accumulators and their settings belong to the process and outlive a test. Tests that
  // switch on bottom reference, a filter or an imaging transducer don't switch them off again;
  // they rely on this reset before the next one.
  void SetUp() override
  {
    sonar_test::InitOnce();
    T_N_PROCESS_vHandleNewData(FCC("SITM"), 0);
    T_N_PROCESS_vHandleNewData(FCC("SSSL"), NO_FILTER);
    T_N_PROCESS_vHandleNewData(FCC("MSSS"), 0);
    S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_SI, 0);
    S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_DI, 0);
    T_N_PROCESS_vClearAllAccumulators();
    for (U32 b = 0; b < ACCUMULATOR_BEAMS; b++) vClearAccumulator((BEAM)b, TRUE);
  }
};

}  // namespace

TEST_F(Accumulators, PingsOfDifferentLengthsMergeIntoTheLongerColumn)
{
  AccumPing a(BEAM_SIDE_LEFT, 100, 50, 1000), b(BEAM_SIDE_LEFT, 60, 80, 1100);
  // Sample 10 is the one place where the earlier ping is the stronger. It tells a merge by maximum
  // from one where the latest ping simply wins.
  a.samples[10] = 200;
  b.samples[10] = 20;
  a.d.Location = {TRUE, 11, 22};
  b.d.Location = {TRUE, 33, 44};
  b.d.fDepthMetres = 5.0f;
  Place(BEAM_SIDE_LEFT, a);
  Place(BEAM_SIDE_LEFT, b);
  Column col;
  BOOLEAN noise = TRUE;
  ASSERT_EQ(Take(BEAM_SIDE_LEFT, &col, FALSE, nullptr, &noise), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_FALSE(noise);
  // Samples 0 to 59 are max(50, 80) = 80; samples 60 to 99 exist only in the first ping and stay
  // 50.
  std::vector<U8> expected(100, 50);
  for (U32 i = 0; i < 60; i++) expected[i] = 80;
  expected[10] = 200;  // the larger of the two pings
  EXPECT_EQ(col.c.u8SampleFactor, 1);
  EXPECT_EQ(col.Samples(), expected);
  EXPECT_EQ(col.c.u32TimeStamp, 1000u) << "the first ping of the column";
  EXPECT_EQ(col.c.u32PingIndex, 1000u);
  EXPECT_EQ(col.c.Location.s32LongitudeMM, 33) << "the latest ping's position and depth";
  EXPECT_EQ(col.c.fDepthMetres, 5.0f);
  // The real-time copy is the latest ping alone.
  std::vector<U8> rts(100, 0xEE);
  // All 100 samples are asked for although the latest ping has 60. The rest must come back as
  // zeros, not as the 50s of the ping before it.
  T_N_PROCESS_vGetRtsDataForDisplay(BEAM_SIDE_LEFT, rts.data(), 0, 100, 100);
  std::vector<U8> latest(100, 0);
  for (U32 i = 0; i < 60; i++) latest[i] = 80;
  latest[10] = 20;
  EXPECT_EQ(rts, latest);
}

TEST_F(Accumulators, AColumnWithoutNewPingsIsRebuiltOnlyWhenForced)
{
  Column col;
  // A beam that has had no ping answers differently from one whose pings were already taken, which
  // gives ACCUMULATOR_HAD_NO_NEW_DATA below.
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &col), ACCUMULATOR_HAD_NO_DATA);
  AccumPing p(BEAM_SIDE_RIGHT, 300, 90, 500);
  Place(BEAM_SIDE_RIGHT, p);
  ASSERT_EQ(Take(BEAM_SIDE_RIGHT, &col), ACCUMULATOR_HAD_NEW_DATA);
  std::vector<U8> first = col.Samples();
  Column again;
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &again), ACCUMULATOR_HAD_NO_NEW_DATA);
  EXPECT_EQ(again.c.u32SamplesInStore, 0u) << "nothing resampled";
  // Taking a column leaves its samples in the accumulator, so a forced call can build the same
  // column again.
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &again, TRUE), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(again.Samples(), first);
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &again), ACCUMULATOR_HAD_NO_NEW_DATA) << "a forced rebuild is no new ping";
  // The next ping starts an emptied buffer.
  AccumPing q(BEAM_SIDE_RIGHT, 100, 10, 600);
  // Shorter and weaker than the ping before, so leftovers would show: had the buffer not been
  // emptied, the maximum would keep 300 samples of 90.
  Place(BEAM_SIDE_RIGHT, q);
  ASSERT_EQ(Take(BEAM_SIDE_RIGHT, &col), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col.Samples(), std::vector<U8>(100, 10));
  EXPECT_EQ(col.c.u32TimeStamp, 600u);
  T_N_PROCESS_vClearAllAccumulators();
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &col, TRUE), ACCUMULATOR_HAD_NEW_DATA) << "forced: an empty column";
  // Cleared again so that the unforced answer can't depend on the forced build just before it.
  T_N_PROCESS_vClearAllAccumulators();
  EXPECT_EQ(Take(BEAM_SIDE_RIGHT, &col), ACCUMULATOR_HAD_NO_DATA);
}

TEST_F(Accumulators, TheColumnIsDecimatedIntoTheStoreAndCutForDisplayAndZoom)
{
  // The factor is the smallest whole one that fits: 5000 / 2 = 2500 is still above 2048, 5000 / 3
  // = 1666 fits. The last two samples don't fill a group of three and are dropped.
  AccumPing p(BEAM_LOW_FREQUENCY, 5000, 0);
  p.Ramp();
  Place(BEAM_LOW_FREQUENCY, p);
  Column col;
  std::vector<U8> display(100, 0xEE), zoom(50, 0xEE), beyond(20, 0xEE);
  // Each view is given as a buffer, a first sample and a sample count; the three pixel counts
  // follow together after the fish list. Ranges are in raw samples, even where the picture is cut
  // from the decimated store.
  ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(BEAM_LOW_FREQUENCY, &col.c, display.data(), 300, 300, zoom.data(), 1000,
                                           50, beyond.data(), 5000, 100, nullptr, 100, 50, 20, FALSE, nullptr, nullptr,
                                           0, nullptr, 0),
            ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col.c.u8SampleFactor, 3) << "5000 samples into 2048";
  EXPECT_EQ(col.c.u32SamplesInStore, 1666u);
  // Display: from sample 300 / 3 of the store, 300 / 3 stored samples into 100 pixels.
  for (U32 i = 0; i < 100; i++) EXPECT_EQ(display[i], col.data[100 + i]) << i;
  // Zoom: the raw column from 1000, 50 samples into 50.
  for (U32 i = 0; i < 50; i++) EXPECT_EQ(zoom[i], (U8)(1000 + i)) << i;
  EXPECT_EQ(beyond, std::vector<U8>(20, 0)) << "a range past the samples is empty";
}

TEST_F(Accumulators, BottomReferencedImagingColumnsStartAtTheBottomAndAreSharpened)
{
  S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_SI, 5);  // side-imaging: beam 2 overwrites
  T_N_PROCESS_vHandleNewData(FCC("SITM"), 1);
  AccumPing p(BEAM_SIDE_LEFT, 1000, 0, 700);
  p.Ramp();
  // Puts the bottom exactly on sample 100, so the expected first display sample is a whole number.
  p.d.fDepthMetres = MetresOfSamples(100);
  vOverwriteAccumulator(BEAM_SIDE_LEFT, &p.d);
  Column col;
  std::vector<U8> display(100, 0xEE);
  ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(BEAM_SIDE_LEFT, &col.c, display.data(), 0, 200, nullptr, 0, 0, nullptr, 0, 0,
                                           nullptr, 100, 0, 0, FALSE, nullptr, nullptr, 0, nullptr, 0),
            ACCUMULATOR_HAD_NEW_DATA);
  // Terrain mode: from the bottom (sample 100) over 200 - 100 samples.
  for (U32 i = 0; i < 100; i++) EXPECT_EQ(display[i], (U8)(100 + i)) << i;
  EXPECT_EQ(col.c.u32SmoothedDepthInSamples, 100u);
  // With the side-scan filter each display column comes out sharpened one column late: the
  // first is built from the zeroed filter rows.
  T_N_PROCESS_vHandleNewData(FCC("SSSL"), SHARP_FILTER_1H);
  // The first column has been taken, so a new ping is needed before another one is due.
  vOverwriteAccumulator(BEAM_SIDE_LEFT, &p.d);
  ASSERT_EQ(T_N_PROCESS_eGetDataForDisplay(BEAM_SIDE_LEFT, &col.c, display.data(), 0, 200, nullptr, 0, 0, nullptr, 0, 0,
                                           nullptr, 100, 0, 0, FALSE, nullptr, nullptr, 0, nullptr, 0),
            ACCUMULATOR_HAD_NEW_DATA);
  // Unfiltered, pixel 50 would again be sample 100 + 50 = 150; any other value shows that the
  // filter ran.
  EXPECT_NE(display[50], 150);
}

TEST_F(Accumulators, SmoothedDepthFollowsEighthsAndASimulatedPingResetsIt)
{
  AccumPing p(BEAM_HIGH_FREQUENCY, 100, 10);
  // The steps build on each other, so their order matters. The first depth is taken as it is; 1600
  // then moves 800 by (1600 - 800) / 8 to 900; a depth of 0 is no bottom and is ignored; the
  // simulated 100 replaces the average; and 900 moves it by 800 / 8 to 200.
  struct Step {
    U32 depth;
    BOOLEAN simulated;
    U32 smoothed;
  } steps[] = {{800, FALSE, 800}, {1600, FALSE, 900}, {0, FALSE, 900}, {100, TRUE, 100}, {900, FALSE, 200}};
  for (const Step& s : steps) {
    p.d.fDepthMetres = MetresOfSamples(s.depth);
    p.d.bSimulated = s.simulated;
    Place(BEAM_HIGH_FREQUENCY, p);
    EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_HIGH_FREQUENCY), s.smoothed) << s.depth;
  }
  p.d.fDepthMetres = MetresOfSamples(400);
  // Smoothing would give 200 + (400 - 200) / 8 = 225, so 400 can only come from setting the depth
  // directly.
  vOverwriteAccumulator(BEAM_HIGH_FREQUENCY, &p.d);
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM_HIGH_FREQUENCY), 400u) << "an overwrite ping sets it";
}

TEST_F(Accumulators, TheFishOfAColumnsPingsAreMergedAndHandedOverOnce)
{
  auto fish = [](U32 depth, U8 size) {
    FISH_TARGET_LIST l = {};
    l.u8NumberOfTargets = 1;
    l.target[0].u32DepthInSamples = depth;
    l.target[0].u8Size = size;
    return l;
  };
  AccumPing p(BEAM_LOW_FREQUENCY, 100, 10, 10);
  // The first two are three samples apart and count as one fish, which keeps the larger size. The
  // one at 900 is far enough away to remain a second target.
  FISH_TARGET_LIST a = fish(500, FISH_SIZE_SMALL), b = fish(503, FISH_SIZE_LARGE), c = fish(900, FISH_SIZE_SMALL);
  Place(BEAM_LOW_FREQUENCY, p, &a);
  Place(BEAM_LOW_FREQUENCY, p, &b);
  Place(BEAM_LOW_FREQUENCY, p, &c);
  FISH_TARGET_LIST out = {};
  Column col;
  ASSERT_EQ(Take(BEAM_LOW_FREQUENCY, &col, FALSE, &out), ACCUMULATOR_HAD_NEW_DATA);
  ASSERT_EQ(out.u8NumberOfTargets, 2);
  EXPECT_EQ(out.target[0].u8Size, FISH_SIZE_LARGE);
  EXPECT_EQ(out.target[1].u32DepthInSamples, 900u);
  Place(BEAM_LOW_FREQUENCY, p);
  // The list still holds the two earlier targets, so a count of 0 shows that it is overwritten
  // even when there are no fish.
  ASSERT_EQ(Take(BEAM_LOW_FREQUENCY, &col, FALSE, &out), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(out.u8NumberOfTargets, 0) << "the next column starts without fish";
}

TEST_F(Accumulators, ColumnsCarryTheHeadingAndTheNoiseFlag)
{
  // Heading items left in the database by other tests would hide the no-data case.
  for (FOURCHARID k : {FCC("ICHT"), FCC("IHDC"), FCC("IHDG")}) H_DATABASE_vDeleteEntry(k);
  AccumPing p(BEAM_LOW_FREQUENCY, 100, 10, 10);
  Column col;
  Place(BEAM_LOW_FREQUENCY, p);
  Take(BEAM_LOW_FREQUENCY, &col);
  EXPECT_EQ(col.c.HeadingSource, HEADING_SOURCE_NO_DATA);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 90.0f, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
  Place(BEAM_LOW_FREQUENCY, p);
  Take(BEAM_LOW_FREQUENCY, &col);
  EXPECT_EQ(col.c.HeadingSource, HEADING_SOURCE_GPS);
  EXPECT_EQ(col.c.fHeadingTrueDegrees, 90.0f);
  // Both headings are present from here on, and the compass must win over GPS.
  H_DATABASE_bUpdateEverythingFloat(FCC("ICHT"), 45.0f, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
  Place(BEAM_LOW_FREQUENCY, p);
  Take(BEAM_LOW_FREQUENCY, &col);
  EXPECT_EQ(col.c.HeadingSource, HEADING_SOURCE_COMPASS);
  EXPECT_EQ(col.c.fHeadingTrueDegrees, 45.0f);
  // These entries never go stale, so they would otherwise give a heading to columns in later
  // tests.
  for (FOURCHARID k : {FCC("ICHT"), FCC("IHDG")}) H_DATABASE_vDeleteEntry(k);

  // Beam 0's threshold is 145: a measure of 170 sets the flag, its decay to 145 clears it.
  T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM_LOW_FREQUENCY, 170);
  Place(BEAM_LOW_FREQUENCY, p);
  BOOLEAN noise = FALSE;
  Take(BEAM_LOW_FREQUENCY, &col, FALSE, nullptr, &noise);
  EXPECT_TRUE(noise);
  EXPECT_TRUE(col.c.bNoiseTooHighForBlend);
  // Each round needs a ping of its own, because the flag is read from a newly taken column. The
  // limit turns a flag that never clears into a failed check instead of an endless loop.
  for (U32 i = 0; i < 100000 && noise; i++) {
    T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM_LOW_FREQUENCY, 0);
    Place(BEAM_LOW_FREQUENCY, p);
    Take(BEAM_LOW_FREQUENCY, &col, FALSE, nullptr, &noise);
  }
  EXPECT_FALSE(noise);
}

TEST_F(Accumulators, The360StoreKeepsAtMostTenThousandSamplesAndRefusesSectorsOutOfRange)
{
  AccumPing p(BEAM_SIDE_LEFT, 12000, 0);
  p.Ramp();
  Place(BEAM_SIDE_LEFT, p);
  std::vector<U8> out(100, 0xEE), stored(100, 0xEE);
  // Refreshing does two things: it draws the latest ping into the output and stores that ping
  // under the given sector. The range 9950 to 10049 straddles the storage limit, so the drawn and
  // the stored copy must differ in their second half.
  T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM_SIDE_LEFT, out.data(), 9950, 100, 100, 3199);
  for (U32 i = 0; i < 100; i++) EXPECT_EQ(out[i], (U8)(9950 + i)) << "from the whole ping";
  T_N_PROCESS_vFetchMssRtsDataForDisplay(stored.data(), 9950, 100, 100, 3199);
  for (U32 i = 0; i < 50; i++) EXPECT_EQ(stored[i], (U8)(9950 + i));
  for (U32 i = 50; i < 100; i++) EXPECT_EQ(stored[i], 0) << "only 10,000 samples were kept";
  // Sectors run from 0 to 3199, so this is the first one past the end.
  T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM_SIDE_LEFT, out.data(), 0, 100, 100, 3200);
  T_N_PROCESS_vFetchMssRtsDataForDisplay(stored.data(), 0, 100, 100, 3200);
  EXPECT_EQ(stored, std::vector<U8>(100, 0)) << "no sector 3200";
  T_N_PROCESS_vClearMssBuffer();
  T_N_PROCESS_vFetchMssRtsDataForDisplay(stored.data(), 9950, 100, 100, 3199);
  EXPECT_EQ(stored, std::vector<U8>(100, 0));
  // A clear empties what was written since the last one, and only the columns written.
  T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM_SIDE_LEFT, out.data(), 0, 100, 100, 7);
  T_N_PROCESS_vFetchMssRtsDataForDisplay(stored.data(), 0, 100, 100, 7);
  EXPECT_EQ(stored[99], (U8)99);
  T_N_PROCESS_vClearMssBuffer();
  T_N_PROCESS_vFetchMssRtsDataForDisplay(stored.data(), 0, 100, 100, 7);
  EXPECT_EQ(stored, std::vector<U8>(100, 0)) << "written again after a clear";
}

// Short pings fill every column, then longer ones some of them: each column reads back its own
// ping, the short ones moved apart intact, and a column shortened again reads no further.
TEST_F(Accumulators, The360StoreKeepsEachColumnAsItsPingsLengthsChange)
{
  T_N_PROCESS_vClearMssBuffer();
  // The beam's column is never taken, so its pings go on merging. The store must therefore take
  // the latest ping alone, or a short ping would read back with the length and peaks of earlier
  // ones.
  auto write = [](U32 column, U32 samples, U8 level) {
    AccumPing p(BEAM_SIDE_LEFT, samples, level);
    for (U32 i = 0; i < samples; i++) p.samples[i] = (U8)(level + i);
    Place(BEAM_SIDE_LEFT, p);
    std::vector<U8> out(samples);
    T_N_PROCESS_vRefreshMssRtsDataForDisplay(BEAM_SIDE_LEFT, out.data(), 0, samples, samples, column);
  };
  auto read = [](U32 column, U32 offset, U32 samples) {
    std::vector<U8> v(samples, 0xEE);
    T_N_PROCESS_vFetchMssRtsDataForDisplay(v.data(), offset, samples, samples, column);
    return v;
  };
  // What write leaves at the same place: ramp(3, 4900, 100) starts with the low byte of 4903,
  // which is 39.
  auto ramp = [](U8 level, U32 offset, U32 samples) {
    std::vector<U8> v(samples);
    for (U32 i = 0; i < samples; i++) v[i] = (U8)(level + offset + i);
    return v;
  };
  // Neighbouring columns get different levels, so a column read from its neighbour's place is
  // noticed.
  for (U32 c = 0; c < MSS_COLUMNS; c++) write(c, 70, (U8)c);
  // One column near the start grows, the last one grows to the full 10,000 samples, and one
  // shrinks from 70 to 40. The untouched columns checked next include the direct neighbours of
  // these.
  write(1, 5000, 3);
  write(MSS_COLUMNS - 1, 10000, 9);
  write(2, 40, 200);
  for (U32 c : {0u, 3u, 1000u, MSS_COLUMNS - 2}) EXPECT_EQ(read(c, 0, 70), ramp((U8)c, 0, 70)) << "column " << c;
  EXPECT_EQ(read(1, 4900, 100), ramp(3, 4900, 100));
  EXPECT_EQ(read(MSS_COLUMNS - 1, 9900, 100), ramp(9, 9900, 100));
  EXPECT_EQ(read(2, 0, 40), ramp(200, 0, 40));
  EXPECT_EQ(read(2, 40, 30), std::vector<U8>(30, 0)) << "past the shorter ping";
  EXPECT_EQ(read(0, 70, 100), std::vector<U8>(100, 0));
  T_N_PROCESS_vClearMssBuffer();
  EXPECT_EQ(read(1, 0, 100), std::vector<U8>(100, 0));
}

TEST_F(Accumulators, BeamsOutOfRangeAreRefused)
{
  AccumPing p(7, 100, 10, 10);
  vPlaceInAccumulator(7, &p.d, nullptr);
  // Beams 0 to 4 have accumulators, so 5 is the first without one.
  vOverwriteAccumulator(5, &p.d);
  vClearAccumulator(200, TRUE);
  Column col;
  // Force makes no difference here, whereas an empty beam within range gives a new, empty column
  // when forced.
  EXPECT_EQ(Take(5, &col, TRUE), ACCUMULATOR_HAD_NO_DATA);
  EXPECT_EQ(col.c.u32SamplesInStore, 0u);
  EXPECT_EQ(T_N_PROCESS_u32GetSmoothedDepthInSamples(9), 0u);
  std::vector<U8> out(10, 0xEE);
  T_N_PROCESS_vGetRtsDataForDisplay(9, out.data(), 0, 10, 10);
  T_N_PROCESS_vRefreshMssRtsDataForDisplay(9, out.data(), 0, 10, 10, 0);
  // A refused beam leaves the caller's buffer as it was; it does not fill it with zeros as a range
  // past the samples does.
  EXPECT_EQ(out, std::vector<U8>(10, 0xEE));
  // A store slot that states no length takes no samples.
  AccumPing q(BEAM_SIDE_LEFT, 100, 10, 10);
  Place(BEAM_SIDE_LEFT, q);
  col.c.u32TSUDataLength = 0;
  // The ping still counts as taken even though the slot has no room for its samples.
  EXPECT_EQ(Take(BEAM_SIDE_LEFT, &col), ACCUMULATOR_HAD_NEW_DATA);
  EXPECT_EQ(col.c.u32SamplesInStore, 0u);
}
