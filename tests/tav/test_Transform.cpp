// Tie-point and three-pair transforms, both directions, and their texts.
#include "Transform.h"

#include "WebMercator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TavLib;

static void expectPoint(KPoint p, double x, double y, double tolerance = 1e-9)
{
  EXPECT_NEAR(p.X, x, tolerance);
  EXPECT_NEAR(p.Y, y, tolerance);
}

TEST(Transform, TiePointWithScaleMapsBothWays)
{
  // The tie pairs source (400, 240) with destination (1000, 2000), then come rotation and scale.
  // With no rotation and scale 2, x = 401 gives 1000 + (401 - 400) * 2 = 1002.
  Transform t(TiePoint(400, 240, 1000, 2000), 0, 2);
  struct Case {
    double px, py, dx, dy;
  } cases[] = {{400, 240, 1000, 2000}, {401, 240, 1002, 2000}, {400, 241, 1000, 2002}};
  for (const Case& c : cases) {
    expectPoint(t.ToDest(c.px, c.py), c.dx, c.dy);
    expectPoint(t.ToSource(KPoint(c.dx, c.dy)), c.px, c.py);
  }
}

TEST(Transform, QuarterTurnTurnsXIntoY)
{
  // The double nearest to pi / 2 has a cosine of about 6e-17, not zero, so the results are
  // compared within 1e-15.
  Transform t(TiePoint(0, 0, 0, 0), M_PI / 2, 1);
  expectPoint(t.ToDest(1, 0), 0, 1, 1e-15);
  expectPoint(t.ToDest(0, 1), -1, 0, 1e-15);
}

TEST(Transform, InverseUndoesForwardForAnyTie)
{
  Transform t(TiePoint(123.5, -7, 9e6, -3e6), 2.1, 153.7);
  for (KPoint p : {KPoint(0, 0), KPoint(800, 480), KPoint(-3.25, 1e4)}) {
    KPoint back = t.ToSource(t.ToDest(p));
    EXPECT_NEAR(back.X, p.X, 1e-6);
    EXPECT_NEAR(back.Y, p.Y, 1e-6);
  }
}

TEST(Transform, ThreePairsGiveTheAffineCoefficients)
{
  // Three source points come first, then their destinations. The origin gives C = 10 on both axes,
  // one step in x adds 2 to X and one in y adds 3 to Y, so (12, 13) goes back to (1, 1).
  Transform t(KPoint(0, 0), KPoint(1, 0), KPoint(0, 1), KPoint(10, 10), KPoint(12, 10), KPoint(10, 13));
  const TransformParameters& f = t.forwardParams;
  EXPECT_DOUBLE_EQ(f.X.A, 2);
  EXPECT_DOUBLE_EQ(f.X.B, 0);
  EXPECT_DOUBLE_EQ(f.X.C, 10);
  EXPECT_DOUBLE_EQ(f.Y.A, 0);
  EXPECT_DOUBLE_EQ(f.Y.B, 3);
  EXPECT_DOUBLE_EQ(f.Y.C, 10);
  expectPoint(t.ToSource(KPoint(12, 13)), 1, 1);
  // a general triangle: no two source points share an x or a y
  Transform g(KPoint(1, 2), KPoint(5, 3), KPoint(2, 7), KPoint(0, 0), KPoint(4, 1), KPoint(-1, 6));
  expectPoint(g.ToDest(5, 3), 4, 1);
  expectPoint(g.ToDest(2, 7), -1, 6);
  expectPoint(g.ToSource(KPoint(0, 0)), 1, 2);
}

TEST(Transform, RootTransformPlacesTheFrameCentre)
{
  // At ec / 800 metres per pixel, 800 pixels span one root tile. The top edge is 240 pixels above
  // the centre, so its y is 0.5 - 240 / 800 = 0.2.
  Transform t = Transform::RootTransform(800, 480, 0, 0, 0, WebMercator::ec / 800);
  expectPoint(t.ToDest(400, 240), 0.5, 0.5);
  expectPoint(t.ToDest(800, 240), 1.0, 0.5);
  expectPoint(t.ToDest(400, 0), 0.5, 0.2);  // pixel y down is root y down
}

TEST(Transform, TextsUseQtNumberForms)
{
  EXPECT_EQ(TiePoint(1, 2, 3.5, 4).ToString(), "[(1, 2), (3.5, 4)]");
  EXPECT_EQ(TiePoint(400, 240, 1000.5, -20).ToString(), "[(400, 240), (1000.5, -20)]");
  EXPECT_EQ(KPoint(1.5, 2.0).ToString(), "(1.5, 2)");
  EXPECT_EQ(KPoint::New(1, 2).ToQPointF(), QPointF(1, 2));
}
