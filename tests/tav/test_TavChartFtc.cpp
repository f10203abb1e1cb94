// Follow-the-contour geometry: shifting a walked contour, cutting out its loops, resampling it,
// and the segment crossing these rest on.
#include <gtest/gtest.h>

#include <cmath>

#include "TavChartFtc.h"
#include "WebMercator.h"

using namespace Brenmar;
using TavLib::WebMercator;

namespace {

constexpr double Pi = 3.141592653589793;

TavChartContour Walk(std::initializer_list<TavMMPointF> points)
{
  TavChartContour c;
  for (const TavMMPointF& p : points) c.push_back({p, p, TAVFTCORIGINALPOINT});
  return c;
}

// A straight walk eastward from (x0, y0), a point every step metres.
TavChartContour StraightWalk(double x0, double y0, double length, double step)
{
  TavChartContour c;
  for (double x = 0; x <= length + 1e-9; x += step) c.push_back({{x0 + x, y0}, {x0 + x, y0}, TAVFTCORIGINALPOINT});
  return c;
}

// Whether two segments cross, by orientation, independent of the code under test.
bool SegmentsCross(TavMMPointF a, TavMMPointF b, TavMMPointF c, TavMMPointF d)
{
  auto orient = [](TavMMPointF p, TavMMPointF q, TavMMPointF r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  return orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0;
}

bool SelfCrossing(const TavChartContour& c)
{
  for (size_t i = 0; i + 1 < c.size(); ++i)
    for (size_t j = i + 2; j + 1 < c.size(); ++j)
      if (SegmentsCross(c[i].offsetPoint, c[i + 1].offsetPoint, c[j].offsetPoint, c[j + 1].offsetPoint)) return true;
  return false;
}

void ExpectPoint(const TavChartFtcPoint& p, double x, double y, TavChartFtcPointType type, const char* what)
{
  EXPECT_NEAR(p.offsetPoint.x, x, 1e-6) << what;
  EXPECT_NEAR(p.offsetPoint.y, y, 1e-6) << what;
  EXPECT_EQ(p.ePointType, type) << what;
}

}  // namespace

TEST(TavChartFtcHelpers, HeadingsWrapAndSignCountsZeroPositive)
{
  EXPECT_DOUBLE_EQ(TavChartFtc::dRoundHeading(-Pi / 2), 3 * Pi / 2);
  EXPECT_NEAR(TavChartFtc::dRoundHeading(2 * Pi + 1), 1.0, 1e-12);
  EXPECT_EQ(TavChartFtc::dRoundHeading(0.0), 0.0);
  EXPECT_NEAR(TavChartFtc::dDeltaHeading(0.1, 2 * Pi - 0.1), -0.2, 1e-12) << "across north, the short way";
  EXPECT_NEAR(TavChartFtc::dDeltaHeading(2 * Pi - 0.1, 0.1), 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(TavChartFtc::dGetHeading({0, 0}, {0, -1}), 3 * Pi / 2) << "south, normalised";
  const double zero = 0.0, negative = -1e-300;
  EXPECT_EQ(TavChartFtc::s32GetSign(&zero), 1);
  EXPECT_EQ(TavChartFtc::s32GetSign(&negative), -1);
  const TavMMPointF moved = TavChartFtc::dGetOffsetPoint({10, 10}, Pi / 2, 5);
  EXPECT_NEAR(moved.x, 10, 1e-12);
  EXPECT_NEAR(moved.y, 15, 1e-12);
}

TEST(TavChartFtcHelpers, SegmentCrossingCases)
{
  const double v = Pi / 2;
  struct Case {
    const char* what;
    TavMMPointF a, b;
    double az1;
    TavMMPointF c, d;
    double az2;
    bool crosses;
    TavMMPointF at;
  } cases[] = {
      {"an X", {0, 0}, {10, 10}, Pi / 4, {0, 10}, {10, 0}, 7 * Pi / 4, true, {5, 5}},
      {"lines crossing beyond the first segment", {0, 0}, {4, 4}, Pi / 4, {0, 10}, {10, 0}, 7 * Pi / 4, false, {}},
      {"lines crossing beyond the second segment", {0, 0}, {10, 10}, Pi / 4, {0, 10}, {4, 6}, 7 * Pi / 4, false, {}},
      {"same heading", {0, 0}, {10, 0}, 0.0, {0, 1}, {10, 1}, 0.0, false, {}},
      {"opposite headings", {0, 0}, {10, 0}, 0.0, {10, 1}, {0, 1}, Pi, false, {}},
      {"headings a full turn apart", {0, 0}, {10, 10}, Pi / 4, {0, 1}, {10, 11}, Pi / 4 + 2 * Pi, false, {}},
      {"first vertical", {5, -5}, {5, 5}, v, {0, 0}, {10, 0}, 0.0, true, {5, 0}},
      {"second vertical", {0, 2}, {10, 2}, 0.0, {3, -5}, {3, 5}, v, true, {3, 2}},
      {"touching at an end", {0, 0}, {10, 0}, 0.0, {10, 0}, {10, 5}, v, true, {10, 0}},
      {"both near vertical, apart", {0, 0}, {0, 10}, v - 0.9e-7, {5, 0}, {5, 10}, v + 0.9e-7, false, {}},
      {"both near vertical, one line", {0, 0}, {0, 10}, v - 0.9e-7, {0, 2}, {0, 8}, v + 0.9e-7, false, {}},
  };
  for (const Case& c : cases) {
    TavMMPointF out{-1, -1};
    EXPECT_EQ(TavChartFtc::bIsLineIntersect(c.a, c.b, c.az1, c.c, c.d, c.az2, out), c.crosses) << c.what;
    if (c.crosses) {
      EXPECT_NEAR(out.x, c.at.x, 1e-9) << c.what;
      EXPECT_NEAR(out.y, c.at.y, 1e-9) << c.what;
    }
  }
}

TEST(TavChartFtcOffset, SmallOffsetCopiesAndShortWalksGiveNothing)
{
  const TavChartContour bend = Walk({{0, 0}, {100, 0}, {100, 100}});
  TavChartContour out = Walk({{7, 7}});
  TavChartFtc::vOffsetContour({}, out, 10);
  EXPECT_EQ(out.size(), 1u) << "no input leaves the output alone";

  TavChartFtc::vOffsetContour(bend, out, 0.005);
  ASSERT_EQ(out.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].offsetPoint.x, bend[i].originalPoint.x);
    EXPECT_EQ(out[i].offsetPoint.y, bend[i].originalPoint.y);
    EXPECT_EQ(out[i].ePointType, TAVFTCORIGINALPOINT);
  }

  const TavChartContour two = Walk({{0, 0}, {50, 0}});
  TavChartFtc::vOffsetContour(two, out, 10);
  EXPECT_TRUE(out.empty()) << "two points shifted";
  TavChartFtc::vOffsetContour(two, out, 0);
  EXPECT_EQ(out.size(), 2u) << "two points unshifted";
}

TEST(TavChartFtcOffset, StraightWalkShiftsToTheRightOfTravel)
{
  TavChartContour out;
  TavChartFtc::vOffsetContour(StraightWalk(0, 0, 40, 10), out, 5);
  ASSERT_EQ(out.size(), 5u);
  for (const TavChartFtcPoint& p : out) EXPECT_NEAR(p.offsetPoint.y, -5, 1e-9);
  EXPECT_EQ(out.front().ePointType, TAVFTCOFFSETORIGINALPOINT);
  EXPECT_EQ(out.back().ePointType, TAVFTCOFFSETPOINT);
  TavChartFtc::vOffsetContour(StraightWalk(0, 0, 40, 10), out, -5);
  for (const TavChartFtcPoint& p : out) EXPECT_NEAR(p.offsetPoint.y, 5, 1e-9) << "negative: to the left";
}

TEST(TavChartFtcOffset, RightAngleBendOuterSideGetsThreeCornerPointsInnerOne)
{
  // East, then north: a left turn, so the right (positive offset) is the outer side.
  const TavChartContour bend = Walk({{0, 0}, {100, 0}, {100, 100}});
  const double d = 10, r = d / std::sqrt(2.0);
  TavChartContour out;
  TavChartFtc::vOffsetContour(bend, out, d);
  ASSERT_EQ(out.size(), 5u);
  ExpectPoint(out[0], 0, -d, TAVFTCOFFSETORIGINALPOINT, "start");
  ExpectPoint(out[1], 100, -d, TAVFTCOFFSETPOINT, "end of the first shifted segment");
  ExpectPoint(out[2], 100 + r, -r, TAVFTCOFFSETORIGINALPOINT, "on the bisector");
  ExpectPoint(out[3], 100 + d, 0, TAVFTCOFFSETPOINT, "start of the second shifted segment");
  ExpectPoint(out[4], 100 + d, 100, TAVFTCOFFSETPOINT, "end");

  TavChartFtc::vOffsetContour(bend, out, -d);
  ASSERT_EQ(out.size(), 3u);
  ExpectPoint(out[1], 100 - r, r, TAVFTCOFFSETORIGINALPOINT, "inner corner at the offset itself, not the mitre");
}

TEST(TavChartFtcOffset, LoopAtANarrowNotchIsCutAtAKnot)
{
  // A notch 10 m deep and 20 m wide, shifted 20 m away from it: the shifted sides cross.
  const TavChartContour notch = Walk({{0, 0}, {40, 0}, {50, -10}, {60, 0}, {100, 0}});
  TavChartContour out;
  TavChartFtc::vOffsetContour(notch, out, -20);
  ASSERT_EQ(out.size(), 7u);
  int knots = 0;
  for (const TavChartFtcPoint& p : out) {
    if (p.ePointType != TAVFTCKNOTPOINT) continue;
    ++knots;
    EXPECT_NEAR(p.offsetPoint.x, 50, 1e-6);
    EXPECT_GT(p.offsetPoint.y, 15);
    EXPECT_LT(p.offsetPoint.y, 17);
  }
  EXPECT_EQ(knots, 1);
  for (const TavChartFtcPoint& p : out) EXPECT_GT(p.offsetPoint.y, 14.5) << "the loop's far points are gone";
  EXPECT_FALSE(SelfCrossing(out));

  TavChartContour again;
  TavChartFtc::vRemoveContourKnots(out, again, -20, 95);
  EXPECT_EQ(again.size(), out.size()) << "a contour without loops comes back as it went in";
}

TEST(TavChartFtcResample, SpacingTailAndTheSixtyPointLimit)
{
  TavChartContour in = StraightWalk(0, 0, 20, 1), out;
  TavChartFtc::vReSampleToOriginalSpacing(in, out, 8.0);
  ASSERT_EQ(out.size(), 3u) << "0, 8 and 16: the 4 m tail is left out";
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].offsetPoint.x, 8.0 * double(i), 1e-9);
  EXPECT_EQ(out[1].ePointType, TAVFTCSMOOTHPOINT);

  in = StraightWalk(0, 0, 1000, 3);
  out.clear();
  TavChartFtc::vReSampleToOriginalSpacing(in, out, 8.0);
  ASSERT_EQ(out.size(), 60u);
  for (size_t i = 0; i < 59; ++i) EXPECT_NEAR(out[i].offsetPoint.x, 8.0 * double(i), 1e-9) << i;
  EXPECT_NEAR(out[59].offsetPoint.x, out[58].offsetPoint.x, 1e-9) << "the input point reached last";

  TavChartContour one = Walk({{3, 4}}), none;
  out.clear();
  TavChartFtc::vReSampleToOriginalSpacing(none, out, 8.0);
  EXPECT_TRUE(out.empty());
  TavChartFtc::vReSampleToOriginalSpacing(one, out, 8.0);
  EXPECT_EQ(out.size(), 1u);
}

// The navigation task's offset is in metres on the ground; Mercator metres grow by 1 / cos of
// the latitude, so the shift must grow with them.
TEST(TavChartFtcFollowPath, OffsetIsGroundMetresAtTheWalksLatitude)
{
  const double MetresPerDegree = WebMercator::er * WebMercator::degreesToRadians;
  for (double lat : {0.0, 45.0, 60.0}) {
    const double y0 = WebMercator::LatToY(lat);
    const double step = 1.5 / WebMercator::MetersPerMercatorMeter(lat);  // 1.5 m on the ground
    const TavChartContour walk = StraightWalk(1000.0, y0, 300 * step, step);
    TavChartContour path;
    TavChartFtc::vBuildFollowPath(walk, 10.0, path);
    ASSERT_FALSE(path.empty()) << lat;
    const double shiftedLat = WebMercator::YToLat(path[5].offsetPoint.y);
    EXPECT_NEAR((lat - shiftedLat) * MetresPerDegree, 10.0, 0.05) << "10 m south at latitude " << lat;
    if (lat >= 45.0) {
      EXPECT_EQ(path.size(), 60u) << "450 m at " << lat << " is more than 59 spacings of 8 Mercator metres";
    }
  }
  TavChartContour path;
  TavChartFtc::vBuildFollowPath(StraightWalk(0, WebMercator::LatToY(45.0), 40, 1), 0.005, path);
  for (const TavChartFtcPoint& p : path) EXPECT_NEAR(p.offsetPoint.y, WebMercator::LatToY(45.0), 1e-9) << "unshifted";
}
