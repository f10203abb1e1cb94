// The overlap checks of the placing passes and of a tile's angled labels.
#include <gtest/gtest.h>

#include "RectangleOverlapChecker.h"
#include "RotatedRectangleOverlapChecker.h"

using namespace TavLib;

TEST(OverlapChecker, TileCheckerAllowsARepeatedTextApartButNotOverlapping)
{
  RectangleOverlapChecker tile(QRectF(0, 0, 256, 256));
  EXPECT_TRUE(tile.CheckAndAdd("5", QRectF(0, 0, 10, 10)));
  EXPECT_TRUE(tile.CheckAndAdd("5", QRectF(10, 0, 10, 10)));  // touching is no overlap
  EXPECT_FALSE(tile.CheckAndAdd("7", QRectF(19.5, 9.5, 10, 10)));
  EXPECT_EQ(tile.m_occupied.size(), 2);
}

TEST(OverlapChecker, FrameCheckerRefusesATextTwiceEvenAfterClear)
{
  RectangleOverlapChecker frame;
  EXPECT_TRUE(frame.CheckAndAdd("Buoy", QRectF(0, 0, 10, 10)));
  EXPECT_FALSE(frame.CheckAndAdd("Buoy", QRectF(100, 100, 10, 10)));
  EXPECT_FALSE(frame.Check("Rock", QRectF(5, 5, 10, 10)));
  frame.Clear();
  EXPECT_TRUE(frame.CheckAndAdd("Rock", QRectF(5, 5, 10, 10)));
  EXPECT_FALSE(frame.Check("Buoy", QRectF(200, 200, 1, 1)));
}

TEST(OverlapChecker, RotatedCheckerKeepsRectanglesInsideItsBox)
{
  RotatedRectangleOverlapChecker rotated(QRectF(0, 0, 100, 50));
  const struct {
    QRectF r;
    bool ok;
  } cases[] = {
      {{0, 0, 100, 50}, true},        // the box itself: edges are inside
      {{-0.01, 10, 20, 10}, false},   // out by any amount on each side
      {{81, 10, 19.01, 10}, false},
      {{10, -0.01, 20, 10}, false},
      {{10, 40.5, 20, 9.6}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rotated.Check("x", c.r), c.ok) << c.r.x() << "," << c.r.y();
  EXPECT_TRUE(rotated.CheckAndAdd("a", QRectF(10, 10, 20, 10)));
  EXPECT_TRUE(rotated.CheckAndAdd("a", QRectF(30, 10, 20, 10)));
  EXPECT_FALSE(rotated.CheckAndAdd("b", QRectF(25, 15, 5, 5)));
  EXPECT_TRUE(rotated.m_frameStrings.contains("a") && rotated.m_tileStrings.contains("a"));
}

// The kept edges decide as QRectF::intersects does, for every pair of a set of rectangles with
// widths and heights of either sign, none, touching and overlapping by a fraction.
TEST(OverlapChecker, PlacedRectanglesMeetAsQtIntersects)
{
  std::vector<QRectF> rects;
  const double places[] = {-10.0, 0.0, 0.5, 10.0};
  const double sizes[] = {-10.0, -0.5, 0.0, 10.0};
  for (double x : places)
    for (double w : sizes)
      for (double y : places)
        for (double h : sizes) rects.emplace_back(x, y, w, h);
  for (const QRectF& placed : rects) {
    TavOccupiedRectangles occupied;
    occupied.Add(placed);
    EXPECT_EQ(occupied.size(), 1);
    for (const QRectF& r : rects)
      ASSERT_EQ(occupied.Meets(r), placed.intersects(r))
          << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height() << " against " << r.x()
          << "," << r.y() << " " << r.width() << "x" << r.height();
  }
}
