// Contour label placement: the grid nest's fits, candidate spacing along chains, angles, chain
// limits and levels, and the lake chart's contours.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "TavContourLabel.h"
#include "TavSettings.h"
#include "gen_tavchart.h"

using namespace TavLib;

namespace {

TavChain Chain(std::vector<QPointF> points, byte flags = 0) { return TavChain(flags, QVector<QPointF>(points.begin(), points.end())); }

// A placer with a grid too fine to refuse anything, so every candidate shows.
TavContourLabel Open(int distance = 60, int labelsPerChain = 6, int chainsPerFeature = 100)
{
  return TavContourLabel(1024, 0.0, chainsPerFeature, labelsPerChain, distance, 0);
}

std::vector<QPointF> Placed(const TavContourLabel& placer, int level = 0)
{
  std::vector<QPointF> list;
  for (const TavRenderPosition& p : *placer.GetRenderPositions(level))
    list.emplace_back(p.location.x * 256, p.location.y * 256);
  return list;
}

TEST(ContourLabel, SettingsDefaults)
{
  const TavSettings s;
  EXPECT_EQ(s.contourGridSize(), 4);
  EXPECT_DOUBLE_EQ(s.contourGridDeadspace(), 0.3);
  EXPECT_EQ(s.contourChainsPerFeature(), 100);
  EXPECT_EQ(s.contourLabelsPerChain(), 6);
  EXPECT_EQ(s.contourDistanceBetween(), 60);
  EXPECT_EQ(s.contourOverzoomLevels(), 3);
}

TEST(ContourLabel, GridNestFits)
{
  TavGridNest nest(4, 0.3, 3, {});
  EXPECT_EQ(nest.LowestFit(0.26, 0.65), 3);
  EXPECT_EQ(nest.LowestFit(0.6, 0.6), 0);
  EXPECT_EQ(nest.LowestFit(0.26, 0.5), -1);
  EXPECT_EQ(nest.LowestFit(1, 1), 0);
  EXPECT_EQ(nest.LowestFit(0, 0.6), -1);
  EXPECT_EQ(nest.LowestFit(NAN, 0.6), -1);
  EXPECT_EQ(nest.LowestFit(1.01, 0.6), -1);
  nest.Add(0, 0.6, 0.6, 0);
  EXPECT_EQ(nest.LowestFit(0.6, 0.6), -1) << "every suitable level is taken";
  EXPECT_FALSE(nest.Fits(2, 0.6, 0.6));
  EXPECT_TRUE(nest.Fits(4, 0.6, 0.6));
  TavGridNest open(4, 0.0, 0, {});
  EXPECT_EQ(open.LowestFit(0, 0), 0);
}

TEST(ContourLabel, CandidatesAlongOneSegment)
{
  TavContourLabel placer = Open();
  TavChain chain = Chain({{0, 100}, {100, 100}});
  placer.add(chain);
  const std::vector<QPointF> placed = Placed(placer);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[0].x(), 99, 1e-3) << "1 unit from the end";
  EXPECT_NEAR(placed[1].x(), 39, 1e-3) << "61 units from the end";
}

TEST(ContourLabel, ShortSegmentsGiveOneLabelEvery60Units)
{
  TavContourLabel placer = Open();
  std::vector<QPointF> points;
  for (int i = 0; i <= 10; ++i) points.emplace_back(i * 30.0, 10.0);
  TavChain chain = Chain(points);
  placer.add(chain);
  const std::vector<QPointF> placed = Placed(placer);
  ASSERT_EQ(placed.size(), 4u);  // 29, 89, 149, 209 (269 is past the tile)
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_NEAR(placed[i].x(), 29 + 60.0 * double(i), 1e-3);
}

TEST(ContourLabel, AnglesAreNeverUpsideDown)
{
  struct Case {
    QPointF end;
    double angle;
  };
  const Case cases[] = {{{100, 200}, -M_PI / 2}, {{100, 0}, M_PI / 2}, {{0, 100}, 0}, {{200, 200}, -M_PI / 4}};
  for (const Case& c : cases) {
    TavContourLabel placer = Open();
    TavChain chain = Chain({{100, 100}, c.end});
    placer.add(chain);
    ASSERT_FALSE(placer.GetRenderPositions(0)->empty());
    EXPECT_NEAR(placer.GetRenderPositions(0)->front().angle, c.angle, 1e-6) << c.end.x() << "," << c.end.y();
  }
}

TEST(ContourLabel, ChainLimits)
{
  TavContourLabel none = Open(60, 0);
  TavChain chain = Chain({{0, 100}, {200, 100}});
  none.add(chain);
  EXPECT_TRUE(none.GetRenderPositions(0)->empty());
  TavContourLabel one = Open(60, 1);
  one.add(chain);
  EXPECT_GT(one.GetRenderPositions(0)->size(), 1u) << "the per-chain value is no cap";
  TavContourLabel two = Open(60, 6, 2);
  std::vector<TavChain> chains;
  for (int i = 0; i < 5; ++i) chains.push_back(Chain({{0, 20.0 + 40 * i}, {100, 20.0 + 40 * i}}, i == 0 || i == 2));
  TavLineGeometry line(TavGeometryType_Line, chains);
  two.Add(line);
  std::set<int> rows;
  for (const QPointF& p : Placed(two)) rows.insert(int(std::lround(p.y())));
  EXPECT_EQ(rows, (std::set<int>{60, 140})) << "the second and fourth chains";
}

TEST(ContourLabel, LevelsAndSharedGrid)
{
  TavContourLabel flat(4, 0.3, 100, 6, 60, 0);
  EXPECT_EQ(flat.GetLevelCount(), 1);
  TavContourLabel placer(4, 0.3, 100, 6, 60, 3);
  ASSERT_EQ(placer.GetLevelCount(), 4);
  const TavRenderPositionVectorPtr before = placer.GetRenderPositions(0);
  TavTilePointF p{0.6, 0.6};
  placer.add(p, 0.5);
  EXPECT_EQ(before->size(), 1u);
  placer.InitRenderPositions();
  EXPECT_TRUE(placer.GetRenderPositions(0)->empty());
  EXPECT_EQ(before->size(), 1u) << "an earlier list keeps its labels";
  placer.add(p, 0.5);
  for (int l = 0; l < 4; ++l) EXPECT_TRUE(placer.GetRenderPositions(l)->empty()) << "the grid is kept";
}

TEST(ContourLabel, LakeContoursKeepClearOfEachOther)
{
  TavContourLabel placer(4, 0.3, 100, 6, 60, 3);
  size_t total = 0;
  for (int i = 1; i <= GenTavChart::LakeContourCount; ++i) {
    placer.InitRenderPositions();
    std::vector<QPointF> points;
    for (const auto& [x, y] : GenTavChart::LakeContourPoints(2.0 * i, 72)) points.emplace_back(x, y);
    TavLineGeometry line(TavGeometryType_Line, {Chain(points)});
    placer.Add(line);
    for (int l = 0; l < placer.GetLevelCount(); ++l) total += placer.GetRenderPositions(l)->size();
  }
  EXPECT_GT(total, 0u);
  EXPECT_LE(total, 16u + 64u + 256u + 1024u) << "one label a cell at most";
  EXPECT_NEAR(GenTavChart::LakeDepth(GenTavChart::LakeContourRadius(8.0)), 8.0, 1e-9);
}

}  // namespace
