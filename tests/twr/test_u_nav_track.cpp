// The track delta ring: steps, the seam, long steps, breaks, the full ring and the cut back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <vector>

#include "u_nav.h"

namespace {

TRACK g_t;

void Fresh(POINT first)
{
  U_NAV_vClearTrack(&g_t.tHeader);
  U_NAV_vAddTrackPoint(&g_t, first, 7, TRUE);  // gap flag and depth are not stored for the first point
}
const TRACK_DELTA& Newest() { return g_t.aDeltas[(g_t.tHeader.u16FirstDelta + g_t.tHeader.u16Count - 2) % NAV_TRACK_DELTAS]; }

struct Step {
  POINT p;
  U16 depth;
  TRACKPOINT_TYPE kind;
};
std::vector<Step> Walk()
{
  std::vector<Step> out;
  U16 it = 0, depth = 0;
  POINT p = {};
  TRACKPOINT_TYPE k;
  while ((k = U_NAV_eScanTrack(&g_t, &it, &p, &depth)) != TRACKPOINT_INVALID) out.push_back({p, depth, k});
  return out;
}

TEST(TrackRing, StepsSplitsAndTheSeam)
{
  const struct {
    POINT from, to;
    U16 count;      // after both points
    S16 dx, dy;     // the newest step
    S32 lastX;
  } cases[] = {
      {{0, 0}, {32767, 0}, 2, 32767, 0, 32767},                     // one entry
      {{0, 0}, {32768, 0}, 3, 16384, 0, 32768},                     // split at the midpoint
      {{0, 0}, {0, -32768}, 3, 0, -16384, 0},
      {{20038000, 0}, {-20038000, 0}, 2, 600, 0, -20038000},        // across the seam the short way
      {{5, 0}, {-5, 0}, 2, -10, 0, -5},
      {{-20038000, 0}, {20038000, 0}, 2, -600, 0, 20038000},
  };
  for (const auto& c : cases) {
    Fresh(c.from);
    EXPECT_EQ(1, g_t.tHeader.u16Count);
    EXPECT_EQ(c.from.x, g_t.tHeader.ptLowerLeft.x);
    U_NAV_vAddTrackPoint(&g_t, c.to, 9, FALSE);
    EXPECT_EQ(c.count, g_t.tHeader.u16Count) << c.to.x;
    EXPECT_EQ(c.dx, Newest().s16Dx) << c.to.x;
    EXPECT_EQ(c.dy, Newest().s16Dy) << c.to.x;
    EXPECT_EQ(9, Newest().u16Depth);
    EXPECT_EQ(c.lastX, g_t.tHeader.ptLast.x) << c.to.x;
    EXPECT_EQ(c.to.x, Walk().back().p.x) << c.to.x;
  }
}

// A fix however far off the chart (a GPS, a peer or the simulator can give one) is added in a
// bounded number of steps, held at the chart's limits; so is a fix after a damaged stored end.
TEST(TrackRing, AFixBeyondTheChartEndsOnItsLimits)
{
  const S32 big = 2147483647, low = -2147483647 - 1;
  const struct {
    POINT from, to;
    S32 lastX, lastY;  // where the track ends
  } cases[] = {
      {{0, 0}, {0, big}, 0, 15433198},
      {{0, 0}, {0, low}, 0, -15433198},
      {{0, 0}, {146000000, 5}, 146000000 - 4 * 40076600, 5},  // four worlds east
      {{100, 0}, {low, low}, 16652752, -15433198},  // 54 worlds west
      {{0, big}, {0, 0}, 0, 0},  // the first point off the chart too
  };
  for (const auto& c : cases) {
    auto added = std::async(std::launch::async, [&] {
      Fresh(c.from);
      U_NAV_vAddTrackPoint(&g_t, c.to, 3, FALSE);
    });
    if (added.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the track never ends for " << c.to.x << "," << c.to.y;
      fflush(stdout);
      _exit(1);  // the adding thread spins for ever
    }
    EXPECT_EQ(c.lastX, g_t.tHeader.ptLast.x) << c.to.x << "," << c.to.y;
    EXPECT_EQ(c.lastY, g_t.tHeader.ptLast.y) << c.to.x << "," << c.to.y;
    const std::vector<Step> w = Walk();
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(c.lastX, w.back().p.x);
    EXPECT_EQ(c.lastY, w.back().p.y);
  }
  // a stored track whose end lies off the chart takes the next fix from the limit
  Fresh({0, 0});
  g_t.tHeader.ptLast = POINT{0, big};
  auto added = std::async(std::launch::async, [] { U_NAV_vAddTrackPoint(&g_t, {0, 15000000}, 3, FALSE); });
  if (added.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the track never ends after a damaged end";
    fflush(stdout);
    _exit(1);
  }
  EXPECT_EQ(15000000, g_t.tHeader.ptLast.y);
}

TEST(TrackRing, ABreakIsThreeEntriesAndWalksAsAGap)
{
  Fresh({100, 100});
  U_NAV_vAddTrackPoint(&g_t, {110, 100}, 1, FALSE);
  U_NAV_vAddTrackPoint(&g_t, {500, 400}, 42, TRUE);
  EXPECT_EQ(5, g_t.tHeader.u16Count);
  EXPECT_TRUE(U_NAV_bTrackDeltaIsGapPoint(&g_t, 1));
  const std::vector<Step> w = Walk();
  ASSERT_EQ(3u, w.size());
  EXPECT_EQ(TRACKPOINT_GAP, w[2].kind);
  EXPECT_EQ(500, w[2].p.x);
  EXPECT_EQ(42, w[2].depth);
  // (32767, 32767) not followed by the end mark, or as the newest entry, is a plain step
  Fresh({0, 0});
  U_NAV_vAddTrackPoint(&g_t, {32767, 32767}, 1, FALSE);
  EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(&g_t, 0));
  U_NAV_vAddTrackPoint(&g_t, {32767, 32767 + 5}, 1, FALSE);
  EXPECT_FALSE(U_NAV_bTrackDeltaIsGapPoint(&g_t, 0));
  EXPECT_EQ(3u, Walk().size());
}

TEST(TrackRing, AFullRingDropsItsOldestEntries)
{
  Fresh({0, 0});
  for (S32 i = 1; i < NAV_TRACK_DELTAS + 1; i++) U_NAV_vAddTrackPoint(&g_t, {i, 0}, 0, FALSE);
  ASSERT_EQ(21836, g_t.tHeader.u16Count);
  U_NAV_vAddTrackPoint(&g_t, {NAV_TRACK_DELTAS + 1, 0}, 0, FALSE);
  EXPECT_EQ(21836, g_t.tHeader.u16Count);
  EXPECT_EQ(1, g_t.tHeader.ptFirst.x) << "the first point moved by the oldest step";

  // the oldest entries a break: the group goes whole
  Fresh({0, 0});
  U_NAV_vAddTrackPoint(&g_t, {50, 0}, 0, TRUE);
  for (S32 i = 1; g_t.tHeader.u16Count < 21836; i++) U_NAV_vAddTrackPoint(&g_t, {50 + i, 0}, 0, FALSE);
  const S32 x = g_t.tHeader.ptLast.x;
  U_NAV_vAddTrackPoint(&g_t, {x + 1, 0}, 0, FALSE);
  EXPECT_EQ(21834, g_t.tHeader.u16Count);
  EXPECT_EQ(50, g_t.tHeader.ptFirst.x);
  EXPECT_EQ(3, g_t.tHeader.u16FirstDelta);
  EXPECT_EQ(0, g_t.tHeader.ptLowerLeft.x) << "the box is not shrunk";
}

TEST(TrackRing, CuttingBackToAPosition)
{
  const POINT pts[] = {{0, 0}, {100, 0}, {100, 100}, {300, 100}};
  auto build = [&] {
    Fresh(pts[0]);
    for (int i = 1; i < 4; i++) U_NAV_vAddTrackPoint(&g_t, pts[i], 0, FALSE);
  };
  build();
  EXPECT_TRUE(U_NAV_bRemoveTrackPoint(&g_t, {200, 100}));  // on the newest segment
  EXPECT_EQ(3, g_t.tHeader.u16Count);
  EXPECT_EQ(100, g_t.tHeader.ptLast.y);
  EXPECT_EQ(100, g_t.tHeader.ptUpperRight.x) << "the box of the points left";
  build();
  EXPECT_TRUE(U_NAV_bRemoveTrackPoint(&g_t, {50, 0}));
  EXPECT_EQ(1, g_t.tHeader.u16Count);
  build();
  EXPECT_FALSE(U_NAV_bRemoveTrackPoint(&g_t, {5000, 5000}));
  EXPECT_EQ(4, g_t.tHeader.u16Count) << "unchanged";
  // a break is stepped over as one jump
  Fresh({0, 0});
  U_NAV_vAddTrackPoint(&g_t, {10, 0}, 0, FALSE);
  U_NAV_vAddTrackPoint(&g_t, {1000, 0}, 0, TRUE);
  U_NAV_vAddTrackPoint(&g_t, {1010, 0}, 0, FALSE);
  EXPECT_TRUE(U_NAV_bRemoveTrackPoint(&g_t, {500, 0}));
  EXPECT_EQ(2, g_t.tHeader.u16Count);
  EXPECT_EQ(10, g_t.tHeader.ptLast.x);
  Fresh({7, 7});
  EXPECT_TRUE(U_NAV_bRemoveTrackPoint(&g_t, {7, 7}));
  EXPECT_EQ(0, g_t.tHeader.u16Count);
  EXPECT_FALSE(U_NAV_bRemoveTrackPoint(&g_t, {7, 7}));
}

}  // namespace
