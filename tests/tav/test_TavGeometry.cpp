// Geometries: their kinds, render positions of lines and areas, line extensions, contour-label
// places, the contour depth filter, and what points and soundings draw.
#include <QPainter>

#include <cmath>

#include "TavException.h"
#include "TavPointGeometry.h"
#include "TavSoundingGeometry.h"
#include "tav_geometry_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

std::vector<TavChain> Chains(std::initializer_list<int> sizes)
{
  std::vector<TavChain> chains;
  for (int n : sizes) {
    QVector<QPointF> points;
    for (int i = 0; i < n; ++i) points.append(QPointF(10.0 * i + chains.size(), 3.0 * i));
    chains.emplace_back(byte(0), points);
  }
  return chains;
}

// The x of each possibility as the index of its segment's first point (x = 10 i + chain + 5).
std::vector<std::pair<int, int>> Places(const TavLineGeometry& line)
{
  std::vector<std::pair<int, int>> places;
  const TavRenderPositionVectorPtr possibilities = line.CreateContourLinePossibilities();
  for (const TavRenderPosition& p : *possibilities) {
    const double x = p.location.x * 256.0 - 5.0;
    const int chain = int(std::lround(std::fmod(x, 10.0)));
    places.emplace_back(chain, int(std::lround((x - chain) / 10.0)));
  }
  return places;
}

}  // namespace

TEST(TavGeometry, KindsMaskTheTypeByte)
{
  const struct {
    TavGeometryType stored;
    TavGeometryType kind;
  } cases[] = {{TavGeometryType_VirtualLine63, TavGeometryType_Line},
               {TavGeometryType_Line, TavGeometryType_Line},
               {TavGeometryType_Area63, TavGeometryType_Area},
               {TavGeometryType_VirtualPoint, TavGeometryType_Point},
               {TavGeometryType_VirtualSounding63, TavGeometryType_Sounding}};
  for (const auto& c : cases) {
    const TavGeometryPtr g =
        c.kind == TavGeometryType_Line   ? TavGeometryPtr(new TavLineGeometry(c.stored, {}))
        : c.kind == TavGeometryType_Area ? TavGeometryPtr(new TavAreaGeometry(c.stored, {}))
        : c.kind == TavGeometryType_Point ? TavGeometryPtr(new TavPointGeometry(c.stored, {}))
                                          : TavGeometryPtr(new TavSoundingGeometry(c.stored, {}));
    EXPECT_EQ(g->Type(), c.kind) << int(c.stored);
    EXPECT_EQ(g->isLine(), c.kind == TavGeometryType_Line);
    EXPECT_EQ(g->isArea(), c.kind == TavGeometryType_Area);
    EXPECT_EQ(g->isPoint(), c.kind == TavGeometryType_Point);
  }
  EXPECT_EQ(int(TavGeometryType_VirtualLine63), 146);
}

TEST(TavGeometry, LinePositionIsTheMiddleSegmentOfTheFirstUsableChain)
{
  const TavLineGeometry four(TavGeometryType_Line, {Chain({{0, 0}, {20, 40}, {60, 40}, {80, 0}})});
  ASSERT_EQ(four.GetRenderPositionCount(false), 1);
  EXPECT_DOUBLE_EQ(four.GetRenderPosition(0).location.x, 40.0 / 256.0) << "segment 1-2";
  EXPECT_DOUBLE_EQ(four.GetRenderPosition(0).location.y, 40.0 / 256.0);
  EXPECT_EQ(four.GetRenderPosition(0).angle, 0.0f);

  const TavLineGeometry leftward(TavGeometryType_Line, {Chain({{100, 50}, {10, 50}})});
  EXPECT_EQ(leftward.GetRenderPosition(0).angle, 0.0f) << "folded upright, not pi";
  const TavLineGeometry down(TavGeometryType_Line, {Chain({{10, 10}, {0, 20}})});
  EXPECT_EQ(down.GetRenderPosition(0).angle, float(float(std::atan2(-10.0f, -10.0f)) + 3.1415927f));

  const TavLineGeometry skipped(TavGeometryType_Line, {Chain({{0, 0}, {50, 50}}, TavChainFlags_Masked),
                                                       Chain({{5, 5}}), Chain({{0, 128}, {128, 128}})});
  ASSERT_EQ(skipped.GetRenderPositionCount(true), 1);
  EXPECT_DOUBLE_EQ(skipped.GetRenderPosition(0).location.x, 0.25) << "masked and one-point chains pass";
  const TavLineGeometry maskedOnly(TavGeometryType_Line, {Chain({{0, 0}, {50, 50}}, TavChainFlags_Masked)});
  EXPECT_EQ(maskedOnly.GetRenderPositionCount(false), 0);
}

// A geometry's list lives inside it and is handed out sharing the geometry's own count, so a
// holder keeps the geometry (and the arena it came from) alive; one no shared pointer holds
// hands out copies.
TEST(TavGeometry, RenderPositionListIsSharedWithItsHolders)
{
  TavRenderPositionVectorPtr held;
  std::weak_ptr<TavLineGeometry> gone;
  {
    const auto line = std::make_shared<TavLineGeometry>(TavGeometryType_Line, TavChainList{Chain({{0, 0}, {64, 0}})});
    gone = line;
    held = line->GetRenderPositions();
    held->front().location.x = 0.75;
    EXPECT_EQ(line->GetRenderPositions(), held);
    EXPECT_EQ(line->GetRenderPosition(0).location.x, 0.75);
    EXPECT_EQ(line->GetRenderPosition(0).ToString(), "TavRenderPosition:: location: (0.75,0), angle(rad): 0");
  }
  EXPECT_FALSE(gone.expired()) << "the holder keeps the geometry";
  EXPECT_EQ(held->front().location.x, 0.75);
  held.reset();
  EXPECT_TRUE(gone.expired());

  const TavLineGeometry unowned(TavGeometryType_Line, {Chain({{0, 0}, {64, 0}})});
  const TavRenderPositionVectorPtr copy = unowned.GetRenderPositions();
  copy->front().location.x = 0.75;
  EXPECT_EQ(unowned.GetRenderPosition(0).location.x, 0.125) << "an unowned geometry's list is copied";

  const auto small = std::make_shared<TavAreaGeometry>(TavGeometryType_Area, TavRingList{Square(0, 0, 10, 10)});
  const TavRenderPositionVectorPtr before = small->GetRenderPositions();
  EXPECT_EQ(small->GetRenderPositionCount(true), 1) << "a forced count of an empty list computes again";
  EXPECT_TRUE(before->empty()) << "the earlier holder keeps its list";
  EXPECT_NE(small->GetRenderPositions(), before);
}

// A position moved into a tile two levels below its own (scaled by 4, moved back by column 2,
// row 1), in single precision; on that tile when it lands in the unit square, borders included.
TEST(TavGeometry, RenderPositionsMoveIntoAnotherTileAndKnowWhetherTheyLieOnIt)
{
  const QTransform intoSubTile(4, 0, 0, 4, -2, -1);
  const struct {
    TavTilePointF from;
    TavTilePointF to;
    bool onTile;
  } cases[] = {
      {{0.6, 0.3}, {0.4, 0.2}, true},   {{0.5, 0.25}, {0, 0}, true},       {{0.75, 0.5}, {1, 1}, true},
      {{0.1, 0.1}, {-1.6, -0.6}, false}, {{0.76, 0.4}, {1.04, 0.6}, false}, {{0.7, 0.2}, {0.8, -0.2}, false},
  };
  for (const auto& c : cases) {
    TavRenderPosition p{c.from, 0.5f};
    p.AdjustLocation(intoSubTile);
    SCOPED_TRACE(p.ToString().toStdString());
    EXPECT_EQ(p.location.x, double(float(p.location.x))) << "single precision";
    EXPECT_NEAR(p.location.x, c.to.x, 1e-6);
    EXPECT_NEAR(p.location.y, c.to.y, 1e-6);
    EXPECT_EQ(p.isOnTile(), c.onTile);
    EXPECT_EQ(p.GetAngleRad(), 0.5f) << "the angle stays";
  }
  TavRenderPosition p{{0.1, 0.2}, 0};
  p.AdjustLocation(QTransform());
  EXPECT_EQ(p.location.x, double(0.1f)) << "single precision, as the painter holds it";
  for (TavTilePointF at : {TavTilePointF{0, 0}, TavTilePointF{1, 1}, TavTilePointF{0, 1}})
    EXPECT_TRUE((TavRenderPosition{at, 0}.isOnTile()));
  for (TavTilePointF at : {TavTilePointF{-1e-9, 0.5}, TavTilePointF{0.5, 1 + 1e-9}, TavTilePointF{NAN, 0.5}})
    EXPECT_FALSE((TavRenderPosition{at, 0}.isOnTile()));
}

TEST(TavGeometry, AreaPositionIsTheOuterCentroidOfLargeAreas)
{
  // 128 × 256 is exactly 32768 square units.
  const TavAreaGeometry exact(TavGeometryType_Area, {Square(0, 0, 128, 256)});
  EXPECT_EQ(exact.GetRenderPositionCount(true), 0) << "first count computes unforced";
  EXPECT_EQ(exact.GetRenderPositionCount(true), 1) << "a later forced count places it";
  EXPECT_DOUBLE_EQ(exact.GetRenderPosition(0).location.x, 0.25);
  EXPECT_DOUBLE_EQ(exact.GetRenderPosition(0).location.y, 0.5);

  const TavAreaGeometry larger(TavGeometryType_Area, {Square(0, 0, 129, 256), Square(10, 10, 20, 20)});
  ASSERT_EQ(larger.GetRenderPositionCount(false), 1);
  EXPECT_DOUBLE_EQ(larger.GetRenderPosition(0).location.x, 64.5 / 256.0) << "inner rings are not counted";

  const TavAreaGeometry reversed(TavGeometryType_Area, {Square(0, 0, 200, 200, false)});
  EXPECT_EQ(reversed.GetRenderPositionCount(false), 0) << "a negative signed area";

  // Two chains of one ring: no pair across chains, so the closing edge is its own chain.
  const TavAreaGeometry split(TavGeometryType_Area,
                              {TavRing({Chain({{0, 0}, {200, 0}, {200, 200}}), Chain({{200, 200}, {0, 200}, {0, 0}})})});
  ASSERT_EQ(split.GetRenderPositionCount(false), 1);
  EXPECT_DOUBLE_EQ(split.GetRenderPosition(0).location.x, 100.0 / 256.0);

  const TavAreaGeometry none(TavGeometryType_Area, {});
  EXPECT_EQ(none.GetRenderPositionCount(false), 0);
  EXPECT_EQ(none.GetRenderPositionCount(true), 0) << "no area, no centroid, no division by zero";
}

TEST(TavGeometry, LinePointsProlongTheEndSegments)
{
  const struct {
    QVector<QPointF> points;
    float start, end;
    QPointF first, last;
  } cases[] = {
      {{{10, 10}, {13, 14}}, 5.0f, 0.0f, {7, 6}, {13, 14}},          // both components: along d
      {{{10, 10}, {20, 10}, {20, 30}}, 2.0f, 3.0f, {8, 10}, {20, 33}},  // one component: along the axis
      {{{10, 10}, {10, 10}}, 4.0f, 4.0f, {10, 10}, {10, 10}},        // equal points: nothing moves
      {{{10, 10}, {20, 10}}, 0.0f, -1.0f, {10, 10}, {20, 10}},       // none
  };
  for (const auto& c : cases) {
    const QVector<QPointF> line = TavChain(0, c.points, c.start, c.end, 0.0f).linePoints();
    ASSERT_EQ(line.size(), c.points.size());
    EXPECT_NEAR(line.first().x(), c.first.x(), 1e-5);
    EXPECT_NEAR(line.first().y(), c.first.y(), 1e-5);
    EXPECT_NEAR(line.last().x(), c.last.x(), 1e-5);
    EXPECT_NEAR(line.last().y(), c.last.y(), 1e-5);
  }
}

TEST(TavGeometry, ContourLabelPlaces)
{
  const struct {
    std::initializer_list<int> sizes;
    std::vector<std::pair<int, int>> places;  // (chain, point index)
  } cases[] = {
      {{4}, {{0, 2}}},
      {{5}, {{0, 2}, {0, 1}, {0, 3}}},
      {{9}, {{0, 4}, {0, 3}, {0, 5}}},
      {{2}, {}},
      {{10, 5, 8}, {{0, 5}, {0, 3}, {0, 6}}},
      {{5, 10, 8}, {{1, 5}, {1, 3}, {1, 6}, {0, 2}, {0, 1}, {0, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Places(TavLineGeometry(TavGeometryType_Line, Chains(c.sizes))), c.places);

  std::vector<TavChain> masked = Chains({3, 12});
  masked[1].m_flags = TavChainFlags_Masked;
  EXPECT_EQ(Places(TavLineGeometry(TavGeometryType_Line, masked)), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(TavGeometry, ContourDepthFilter)
{
  TavViewOptionsPtr view = TavViewOptionsPtr::create();
  const auto contour = [](double meters) {
    return MakeFeature({.type = TavFeatureTypes_TarnvaleContour, .depth = Meters(meters)});
  };
  EXPECT_FALSE(shouldDrawContour(contour(-0.5), view)) << "above the datum, no filters";
  EXPECT_TRUE(shouldDrawContour(contour(20), view)) << "no filter entry";
  view->addDepthFilter(TavFeatureTypes_TarnvaleContour, {Meters(5), Meters(10)});
  EXPECT_TRUE(shouldDrawContour(contour(10), view)) << "both ends included";
  EXPECT_FALSE(shouldDrawContour(contour(10.5), view));
  view->setOffsetMeters(1.0);
  EXPECT_TRUE(shouldDrawContour(contour(4.0), view)) << "the offset is added";
  view->setOffsetMeters(-1.0);
  EXPECT_FALSE(shouldDrawContour(contour(0.5), view)) << "below zero after the offset";
  EXPECT_FALSE(shouldDrawContour(TavFeaturePtr(), view));
}

TEST(TavGeometry, PointsAndSoundingsDrawNothingThemselves)
{
  QImage image(8, 8, QImage::Format_RGB32);
  QPainter painter(&image);
  const auto shared = std::make_shared<TavPointGeometry>(TavGeometryType_Point, TavPointList{QPointF(64, 128), QPointF(0, 256)});
  TavPointGeometry& point = *shared;
  ExpectThrow<TavNotImplementedException>([&] { point.Render(painter, 1.0, {}, {}, {}, {}, 0); },
                                          "Not implemented for TavPointGeometry::Render()");
  ASSERT_EQ(point.GetRenderPositionCount(false), 2);
  EXPECT_EQ(point.GetRenderPosition(1).location.y, 1.0);
  EXPECT_EQ(point.GetRenderPositions(), point.GetRenderPositions());

  TavSoundingGeometry soundings(TavGeometryType_Sounding, {TavSounding(QPointF(128, 64), Meters(3))});
  EXPECT_FALSE(soundings.Render(painter, 1.0, {}, {}, {}, {}, 0));
  EXPECT_EQ(soundings.GetRenderPosition(0).location.x, 0.5);
  EXPECT_EQ(soundings.GetRenderPosition(0).location.y, 0.25);
}
