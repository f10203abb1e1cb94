// Follow-the-contour over the lake cut into four tiles: snapping, walking both ways round the
// 10 m circle across tile edges, reversed and joined chains, and the ends of a walk.
#include <cmath>
#include <set>

#include "ContourLineFilter.h"
#include "TavContourFollower.h"
#include "TavException.h"
#include "tav_query_fixture.h"

using namespace TavLib;

namespace {

constexpr int Level = GenTavChart::LakeTileLevel;

struct Variant {
  bool enc, reversed, split;
};

class ContourFollowerTest : public TavTest::QueryFixture, public ::testing::WithParamInterface<Variant> {
 protected:
  void SetUp() override
  {
    const Variant v = GetParam();
    m_set = OpenSet({{"lake.tav", GenTavChart::LakeTiledChart(v.enc, v.reversed, v.split)}});
    if (v.enc) m_options->setDepthSources(m_options->getDepthSources() | TavDepthSource_ENC);
  }
  // The lake's centre, the shared corner of its four tiles, and a point at r tile units and
  // angle a (degrees, y southward) from it.
  static QPointF Centre() { return TavTileId(GenTavChart::LakeTileX + 1, GenTavChart::LakeTileY + 1, Level).ToRoot({0, 0}); }
  static QPointF At(double r, double degrees)
  {
    const double a = degrees * M_PI / 180.0;
    return QPointF(Centre().x() + Units(r * std::cos(a), Level), Centre().y() + Units(r * std::sin(a), Level));
  }
  // Metres of a point from the 10 m circle.
  static double OffCircle(TavMMPointF p)
  {
    const TavMMPointF c = MMOf(Centre());
    const double r = Units(GenTavChart::LakeContourRadius(10.0), Level) * WebMercator::ec;
    return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r);
  }
  static double Apart(TavMMPointF a, TavMMPointF b) { return std::hypot(a.x - b.x, a.y - b.y); }
  TavContourFollowerPtr Follow(QPointF start, double radiusUnits = 4)
  {
    return TavContourFollower::Create(m_set, m_assets, Level, LocationOf(start), GenTavChart::VectorLayer,
                                      Units(radiusUnits, Level), TavDepthRange());
  }
  // Steps until the walk is back at its start (true) or ends or runs long (false); each point
  // must lie on the circle.
  bool WalkRound(const TavContourFollowerPtr& f, bool forward, std::set<TavTileId>& tiles, int& steps)
  {
    const TavMMPointF start = f->GetStartingPoint();
    for (steps = 1; steps < 4 * GenTavChart::LakeSamples; ++steps) {
      const TavMMPointF p = forward ? f->GetNextPoint() : f->GetPreviousPoint();
      if (!f->Found()) return false;
      EXPECT_LT(OffCircle(p), 1.0) << "step " << steps;
      EXPECT_EQ(f->GetDepth().value(), 10 * TavDepth::UnitsPerMeter);
      tiles.insert(f->currentTile());
      if (steps > 8 && Apart(p, start) < 1e-3) return true;
    }
    return false;
  }

  TavFileWithBackgroundPtr m_set;
};

TEST_P(ContourFollowerTest, SnapsToTheNearest10MetreContourAndWalksItRoundBothWays)
{
  const double r10 = GenTavChart::LakeContourRadius(10.0);
  // the older contour type lies nearer, just inside the circle: it is never snapped to
  const TavContourFollowerPtr f = Follow(At(r10 - 1.05, 45));
  ASSERT_TRUE(f->Found());
  EXPECT_EQ(f->GetDepth().value(), 10 * TavDepth::UnitsPerMeter);
  EXPECT_LT(OffCircle(f->GetStartingPoint()), 1.0);
  EXPECT_LT(Apart(f->GetCurrentPoint(), f->GetStartingPoint()), 1e-6);
  for (bool forward : {true, false}) {
    f->ResetToStart();
    EXPECT_TRUE(f->Found());
    std::set<TavTileId> tiles;
    int steps = 0;
    EXPECT_TRUE(WalkRound(f, forward, tiles, steps)) << (forward ? "forward" : "backward") << " ended after " << steps;
    EXPECT_GE(tiles.size(), 4u);
    EXPECT_GE(steps, GenTavChart::LakeSamples);
  }
}

TEST_P(ContourFollowerTest, ResetToMovesAlongTheSameContourWithinTheRadius)
{
  const double r10 = GenTavChart::LakeContourRadius(10.0);
  const TavContourFollowerPtr f = Follow(At(r10, 45));
  ASSERT_TRUE(f->Found());
  for (int i = 0; i < 5; ++i) f->GetNextPoint();
  const TavMMPointF here = f->GetCurrentPoint();
  f->ResetTo(LocationOf(At(r10 + 20, 200)));
  EXPECT_FALSE(f->Found()) << "beyond the radius";
  EXPECT_LT(Apart(f->GetCurrentPoint(), here), 1e-9);
  f->ResetTo(LocationOf(At(r10 + 1, 200)));
  ASSERT_TRUE(f->Found());
  EXPECT_LT(Apart(f->GetCurrentPoint(), MMOf(At(r10, 200))), 5.0);
  EXPECT_LT(Apart(f->GetStartingPoint(), MMOf(At(r10, 45))), 5.0) << "the start stays";
}

INSTANTIATE_TEST_SUITE_P(Lake, ContourFollowerTest,
                         ::testing::Values(Variant{false, false, false}, Variant{true, false, false},
                                           Variant{false, true, false}, Variant{false, false, true},
                                           Variant{false, true, true}),
                         [](const ::testing::TestParamInfo<Variant>& p) {
                           const Variant v = p.param;
                           return std::string(v.enc ? "Enc" : "Lake") + (v.reversed ? "Reversed" : "") +
                                  (v.split ? "Joined" : "");
                         });

class ContourFollowerEnds : public TavTest::QueryFixture {
 protected:
  void SetUp() override { m_set = OpenSet({{"lake.tav", GenTavChart::LakeTiledChart(false)}}); }
  TavFileWithBackgroundPtr m_set;
};

TEST_F(ContourFollowerEnds, FarFromAnyContourNothingIsFound)
{
  const TavContourFollowerPtr f = TavContourFollower::Create(m_set, m_assets, Level, TavLocation{0, 0},
                                                             GenTavChart::VectorLayer, Units(4, Level), TavDepthRange());
  EXPECT_FALSE(f->Found());
  for (const TavMMPointF p : {f->GetCurrentPoint(), f->GetNextPoint(), f->GetPreviousPoint()}) {
    EXPECT_DOUBLE_EQ(p.x, -20037508.342789244);
    EXPECT_DOUBLE_EQ(p.y, 20037508.342789244);
  }
  f->ResetToStart();
  EXPECT_FALSE(f->Found());
}

TEST_F(ContourFollowerEnds, AContourWithoutDepthIsNeverSnappedTo)
{
  // the depthless contour runs (10, 10) - (20, 10) in the north-west tile, nothing else near
  const QPointF near = TavTileId(GenTavChart::LakeTileX, GenTavChart::LakeTileY, Level).ToRoot({15, 11});
  const TavContourFollowerPtr f = TavContourFollower::Create(m_set, m_assets, Level, LocationOf(near),
                                                             GenTavChart::VectorLayer, Units(4, Level), TavDepthRange());
  EXPECT_FALSE(f->Found());
}

TEST_F(ContourFollowerEnds, TheDepthWindowChoosesTheContour)
{
  const double r10 = GenTavChart::LakeContourRadius(10.0);
  const QPointF centre = TavTileId(GenTavChart::LakeTileX + 1, GenTavChart::LakeTileY + 1, Level).ToRoot({0, 0});
  const QPointF on10 = QPointF(centre.x() + Units(r10 + 2, Level), centre.y());
  for (const auto& [shallow, deep, expected] : {std::tuple{11.0, 13.0, 12}, {7.0, 9.0, 8}, {10.0, 10.0, 10}}) {
    const TavContourFollowerPtr f = TavContourFollower::Create(
        m_set, m_assets, Level, LocationOf(on10), GenTavChart::VectorLayer, Units(30, Level),
        TavDepthRange(TavDepth::FromMeters(shallow), TavDepth::FromMeters(deep)));
    ASSERT_TRUE(f->Found()) << shallow;
    EXPECT_EQ(f->GetDepth().value(), expected * TavDepth::UnitsPerMeter);
  }
}

}  // namespace
