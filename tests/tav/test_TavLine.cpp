// Segment crossing, nearest point and distance, and odd-even containment: the hand cases.
#include "TavLine.h"
#include "TavPolygon.h"

#include "TavException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TavLib;

static TavPolygon ring(std::initializer_list<TavVertex> vertices)
{
  TavPolygon p;
  for (const TavVertex& v : vertices) p.push_back(v);
  return p;
}

TEST(TavLine, SegmentsCrossingMeetingAndMissing)
{
  TavVertex at;
  EXPECT_EQ(TavLine(0, 0, 2, 2).intersect(TavLine(0, 2, 2, 0), at), BoundedIntersection);
  EXPECT_DOUBLE_EQ(at.m_x, 1);
  EXPECT_DOUBLE_EQ(at.m_y, 1);
  // meeting exactly at an end point counts
  EXPECT_EQ(TavLine(0, 0, 1, 0).intersect(TavLine(1, 0, 1, 5), at), BoundedIntersection);
  EXPECT_DOUBLE_EQ(at.m_x, 1);
  EXPECT_DOUBLE_EQ(at.m_y, 0);
  // the lines cross, the segments miss
  EXPECT_EQ(TavLine(0, 0, 1, 0).intersect(TavLine(3, -1, 3, 1), at), UnboundedIntersection);
  EXPECT_TRUE(std::isnan(at.m_x) && std::isnan(at.m_y));
}

TEST(TavLine, ParallelCollinearAndZeroLengthSegmentsDoNotIntersect)
{
  TavVertex at(5, 5);
  struct Case {
    TavLine a, b;
  } cases[] = {
      {TavLine(0, 0, 1, 1), TavLine(0, 1, 1, 2)},  // parallel
      {TavLine(0, 0, 2, 0), TavLine(1, 0, 3, 0)},  // collinear, overlapping
      {TavLine(1, 1, 1, 1), TavLine(0, 0, 2, 2)},  // zero length, on the other
      {TavLine(1, 1, 1, 1), TavLine(1, 1, 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.intersect(c.b, at), NoIntersection);
    EXPECT_TRUE(std::isnan(at.m_x));
  }
}

TEST(TavLine, ClosestAndDistance)
{
  TavLine l(0, 0, 10, 0);
  EXPECT_DOUBLE_EQ(l.Distance(5, 3), 3);
  EXPECT_DOUBLE_EQ(l.Distance(TavVertex(-4, 3)), 5);  // to the start
  EXPECT_DOUBLE_EQ(l.DistanceSquared(13, 4), 25);     // to the end
  TavVertex c = l.Closest(TavVertex(7, -2));
  EXPECT_DOUBLE_EQ(c.m_x, 7);
  EXPECT_DOUBLE_EQ(c.m_y, 0);
  TavLine point(2, 3, 2, 3);
  c = point.Closest(TavVertex(100, -100));
  EXPECT_DOUBLE_EQ(c.m_x, 2);
  EXPECT_DOUBLE_EQ(c.m_y, 3);
  EXPECT_DOUBLE_EQ(point.Distance(5, 7), 5);
}

TEST(TavLine, DistanceToAnInvalidEndIsInfinite)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TavLine l(TavVertex(0, 0), TavVertex(nan, nan));
  EXPECT_EQ(l.Distance(1, 1), std::numeric_limits<double>::infinity());
  TavLine invalidStart(TavVertex(nan, 0), TavVertex(1, 1));
  EXPECT_EQ(invalidStart.DistanceSquared(TavVertex(0, 0)), std::numeric_limits<double>::infinity());
}

TEST(TavLine, DirectionsAreMeasuredFromNorthTowardsEast)
{
  TavLine l(0, 0, 1, 1);
  EXPECT_TRUE(std::isnan(l.DirectionTo()));
  l.calculateDirections();
  EXPECT_DOUBLE_EQ(l.DirectionTo(), M_PI / 4);
  EXPECT_DOUBLE_EQ(l.DirectionFrom(), -M_PI / 4);
  EXPECT_TRUE(l.LeftOf(TavVertex(0, 1)));
  EXPECT_TRUE(l.RightOf(TavVertex(1, 0)));
}

TEST(TavPolygon, UnitSquareAndItsEdges)
{
  TavPolygon square = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  EXPECT_TRUE(square.isClosed());
  EXPECT_TRUE(square.containsPoint(TavVertex(0.5, 0.5), OddEvenFill));
  EXPECT_FALSE(square.containsPoint(TavVertex(1.5, 0.5), OddEvenFill));
  EXPECT_FALSE(square.containsPoint(TavVertex(-0.5, 0.5), OddEvenFill));
  EXPECT_TRUE(square.containsPoint(TavVertex(1, 0.5), OddEvenFill));  // on the east edge
  EXPECT_TRUE(square.containsPoint(TavVertex(0, 0.25), OddEvenFill));  // on the west edge
}

TEST(TavPolygon, FewVerticesContainNothingAndWindingIsRefused)
{
  TavPolygon triangle = ring({{0, 0}, {4, 0}, {0, 4}});  // not closed
  EXPECT_FALSE(triangle.containsPoint(TavVertex(1, 1), OddEvenFill));
  TavPolygon closed = ring({{0, 0}, {4, 0}, {0, 4}, {0, 0}});
  EXPECT_TRUE(closed.containsPoint(TavVertex(1, 1), OddEvenFill));
  try {
    closed.containsPoint(TavVertex(1, 1), WindingFill);
    FAIL() << "winding fill accepted";
  } catch (const TavNotImplementedException& e) {
    EXPECT_STREQ(e.what(), "Not supported!");
  }
}

TEST(TavPolygon, ARayThroughAVertexCountsItOnce)
{
  // diamond: the point's ray passes through the west vertex (0, 2)
  TavPolygon diamond = ring({{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}});
  EXPECT_TRUE(diamond.containsPoint(TavVertex(2, 2), OddEvenFill));
  EXPECT_FALSE(diamond.containsPoint(TavVertex(5, 2), OddEvenFill));
  // a concave notch whose tip lies level with the point: the tip is a local minimum in y
  TavPolygon notch = ring({{0, 0}, {6, 0}, {6, 4}, {3, 2}, {0, 4}, {0, 0}});
  EXPECT_TRUE(notch.containsPoint(TavVertex(4, 1), OddEvenFill));
  EXPECT_TRUE(notch.containsPoint(TavVertex(5, 2), OddEvenFill));
  EXPECT_FALSE(notch.containsPoint(TavVertex(3, 3), OddEvenFill));
}

TEST(TavPolygon, TheRayStartFollowsTheLeftmostVertex)
{
  // first vertex is the rightmost: points on the far left side are still found
  TavPolygon p = ring({{10, 5}, {0, 10}, {-10, 5}, {0, 0}, {10, 5}});
  EXPECT_TRUE(p.containsPoint(TavVertex(-8, 5.2), OddEvenFill));
  EXPECT_FALSE(p.containsPoint(TavVertex(-11, 5), OddEvenFill));
}
