// History column scheduling: columns per ping by chart speed, ice mode and playback speed, the
// restart on a speed change, the extra column, the repeat for beams missing from a ping
// sequence, and whether a beam's source is shown at all.
#include "t_n_process_columns.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "h_database.h"
#include "s_transducer.h"
#include "sonar_fixture.h"
#include "t_n_process.h"
#include "t_n_process_copies.h"
#include "t_startup.h"
#include "t_view_review.h"

namespace {

// Sink only appends, so whoever wants the columns of a single ping must clear this list before
// that ping.
std::vector<std::pair<U32, BEAM>> g_added;  // (columns, beam) per call

void Sink(U32 u32NumColumns, BEAM Beam, U8) { g_added.push_back({u32NumColumns, Beam}); }

// The key is read by index, so it must hold at least four characters.
void SetU32(const char* key, U32 v) { H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL); }
void SetBool(const char* key, BOOLEAN v)
{
  H_DATABASE_bUpdateValueBoolean(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL);
}

class ColumnScheduling : public ::testing::Test {
 protected:
  void SetUp() override
  {
    sonar_test::InitOnce();
    T_N_PROCESS_vSetColumnSinkForTest(Sink);
    // The scheduler keeps a count from ping to ping, so it is restarted here; otherwise pings left
    // by one test would shift the pattern the next one expects.
    T_N_PROCESS_vInitColumnScheduling();
    g_added.clear();
    SetU32("CCST", STATE_NORMAL_RUN);
    SetU32("ENPM", 1);  // a 2-D source from another unit: no extra column
    SetBool("SICE", FALSE);
    SetBool("YJIG", FALSE);
    S_TRANSDUCER_vSet2DTransducer(2);
    T_N_PROCESS_tCopies.u32BeamSelection = 0;
  }
  void TearDown() override { T_N_PROCESS_vSetColumnSinkForTest(nullptr); }
  // The columns each of n pings of the beam adds (0 for no call).
  static std::vector<U32> Pings(U32 n, BEAM beam = BEAM_HIGH_FREQUENCY)
  {
    std::vector<U32> out;
    for (U32 i = 0; i < n; i++) {
      g_added.clear();
      // One ping can reach the sink several times, for its own columns and for repeats of other
      // beams, so the calls are summed and only those of the pinged beam count.
      vAddNewColumns(beam, 1);
      U32 cols = 0;
      for (auto& a : g_added)
        if (a.second == beam) cols += a.first;
      out.push_back(cols);
    }
    return out;
  }
};

}  // namespace

TEST_F(ColumnScheduling, ChartSpeedIceModeAndPlaybackSpeedSetTheColumnsPerPing)
{
  // A speed of n gives n columns in five pings, spread evenly: after ping i the total is speed * i
  // / 5 rounded down. Speed 3 totals 0, 1, 1, 2, 3, hence 0, 1, 0, 1, 1. Playback multiplies the
  // speed first, in either direction: speed 1 at 4x totals 0, 1, 2, 3, 4. Ice mode halves speed 1
  // to one column in ten pings.
  struct Case {
    U32 speed;
    BOOLEAN ice;
    U32 playbackMode;  // 0: not playing back
    std::vector<U32> columns;
  } cases[] = {
      {5, FALSE, 0, {1, 1, 1, 1, 1}},
      {1, FALSE, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {1, TRUE, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {5, TRUE, 0, {1, 1, 1}},  // ice mode only slows speed 1
      {3, FALSE, 0, {0, 1, 0, 1, 1, 0, 1, 0, 1, 1}},
      {5, FALSE, PLAYBACK_MODE_4XFORWARD, {4, 4}},
      {5, FALSE, PLAYBACK_MODE_4XREVERSE, {4, 4}},
      {5, FALSE, PLAYBACK_MODE_2XFORWARD, {2, 2}},
      {5, FALSE, PLAYBACK_MODE_FORWARD, {1, 1}},
      {1, FALSE, PLAYBACK_MODE_4XFORWARD, {0, 1, 1, 1, 1}},
      {0, FALSE, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh count, so its pattern begins at its first ping whatever the row
    // before left over.
    T_N_PROCESS_vInitColumnScheduling();
    SetU32("SSSP", c.speed);
    SetBool("SICE", c.ice);
    SetU32("CCST", c.playbackMode ? STATE_PLAYBACK : STATE_NORMAL_RUN);
    T_N_PROCESS_tCopies.u32PlaybackMode = c.playbackMode;
    EXPECT_EQ(Pings((U32)c.columns.size()), c.columns) << "speed " << c.speed << " ice " << c.ice << " mode "
                                                       << c.playbackMode;
  }
}

TEST_F(ColumnScheduling, AChangedChartSpeedRestartsTheCount)
{
  SetU32("SSSP", 1);
  // Four pings at speed 1 stop one short of a column. Had the count survived the change to speed
  // 2, the next ping would be the fifth and add one; and going back to speed 1 again takes the
  // full five.
  EXPECT_EQ(Pings(4), (std::vector<U32>{0, 0, 0, 0}));
  SetU32("SSSP", 2);
  EXPECT_EQ(Pings(1), (std::vector<U32>{0})) << "the first ping at the new speed, not the fifth";
  SetU32("SSSP", 1);
  EXPECT_EQ(Pings(5), (std::vector<U32>{0, 0, 0, 0, 1}));
}

TEST_F(ColumnScheduling, TheExtraColumnDependsOnTheTransducerAndTheBeamSelection)
{
  // Speed 5 gives one column for every ping, so 2 in the last field means the extra column was
  // added and 1 that it was not. With transducer 1 the selection alone decides: 0 gets the extra
  // column, 1 does not.
  struct Case {
    U32 enpm;
    U8 transducer;
    U32 selection;
    U32 columns;
  } cases[] = {
      {0, 2, 0, 2},  {1, 2, 0, 1},  {4, 2, 0, 1}, {8, 2, 0, 2}, {0, 19, 0, 1}, {0, 35, 0, 1},
      {0, 1, 0, 2},  {0, 1, 1, 1},  {0, 24, 13, 1}, {0, 22, 2, 2},
  };
  SetU32("SSSP", 5);
  for (const Case& c : cases) {
    SetU32("ENPM", c.enpm);
    S_TRANSDUCER_vSet2DTransducer(c.transducer);
    T_N_PROCESS_tCopies.u32BeamSelection = c.selection;
    EXPECT_EQ(Pings(1)[0], c.columns) << "ENPM " << c.enpm << " transducer " << (int)c.transducer << " selection "
                                      << c.selection;
  }
}

// Beams 1 and 0 in every sequence, beam 4 in every second one.
TEST_F(ColumnScheduling, ABeamMissingFromEverySecondSequenceIsRepeatedOncePerPair)
{
  SetU32("SSSP", 5);
  // The sequences are 1 0 4, 1 0, 1 0 4 and 1 0; the last 1 opens a fifth, so the fourth is over
  // when the totals are taken. Beam 4 pings twice and is repeated once for each of the two short
  // sequences, which makes 4.
  const BEAM order[] = {1, 0, 4, 1, 0, 1, 0, 4, 1, 0, 1};
  auto run = [&] {
    std::vector<std::pair<U32, BEAM>> all;
    for (BEAM b : order) {
      g_added.clear();
      vAddNewColumns(b, 1);
      all.insert(all.end(), g_added.begin(), g_added.end());
    }
    return all;
  };
  auto of = [](const std::vector<std::pair<U32, BEAM>>& all, BEAM b) {
    U32 n = 0;
    for (auto& a : all)
      if (a.second == b) n += a.first;
    return n;
  };
  std::vector<std::pair<U32, BEAM>> all = run();
  EXPECT_EQ(of(all, 4), 4u) << "two pings and two repeats";
  EXPECT_EQ(of(all, 1), 5u);
  EXPECT_EQ(of(all, 0), 4u);
  // The first run ends inside a sequence, so the scheduler is restarted before the same order is
  // played in jigging mode.
  T_N_PROCESS_vInitColumnScheduling();
  SetBool("YJIG", TRUE);
  all = run();
  EXPECT_EQ(of(all, 4), 2u) << "jigging mode repeats nothing";
  // Beams above 4 are ignored.
  g_added.clear();
  vAddNewColumns(5, 1);
  vDuplicatePingSequence(7, 3, 1);
  EXPECT_TRUE(g_added.empty());
}

TEST_F(ColumnScheduling, ABeamsColumnsAreWantedWhenItsSourceIsShown)
{
  // A beam needs a non-zero transducer and either the sonar switched on or its own bit in ENPM. In
  // these rows bit 1 serves beam 1, bit 4 beam 3 and bit 2 beam 4, so beam 4 with ENPM 4 is not
  // wanted. Beam 5 is refused even with all four bits set.
  struct Case {
    BEAM beam;
    U32 transducer;  // in the beam's key 'YST1', 'YST3' or 'YST2'
    BOOLEAN sonarOn;
    U32 enpm;
    BOOLEAN wanted;
  } cases[] = {
      {0, 1, TRUE, 0, TRUE},  {1, 0, TRUE, 0, FALSE},  {1, 1, FALSE, 0, FALSE}, {1, 1, FALSE, 1, TRUE},
      {2, 5, FALSE, 0, FALSE}, {3, 5, FALSE, 4, TRUE}, {4, 3, FALSE, 2, TRUE},  {4, 3, FALSE, 4, FALSE},
      {5, 1, TRUE, 0xF, FALSE},
  };
  for (const Case& c : cases) {
    SetU32("YST1", c.beam <= 1 ? c.transducer : 1);
    SetU32("YST3", c.beam == 2 || c.beam == 3 ? c.transducer : 1);
    SetU32("YST2", c.beam == 4 ? c.transducer : 1);
    SetBool("ISEN", c.sonarOn);
    SetU32("ENPM", c.enpm);
    EXPECT_EQ(bCheckAddColumns(c.beam, 5, 1), c.wanted) << "beam " << (int)c.beam << " transducer " << c.transducer;
  }
  // SetUp does not set ISEN, so the value is put back for the tests that run later.
  SetBool("ISEN", TRUE);
}
