// The projection services of the 3-D view: the clip factors and when they are computed again,
// visibility, projection from the live renderer and from a copy, the clipping of chart lines to
// the visible ground, 3-D lines, and the view stack's limits.
#include "chart3d_fixture.h"
#include "tsDisplay.h"
#include "u_nav.h"

using namespace c3d_test;

namespace {

// Gives each test the base record of the view stack as an 800 x 480 view heading north, with its
// clip factors already computed.
class Chart3DView : public Chart3DTest {
 protected:
  void SetUp() override
  {
    Chart3DTest::SetUp();
    v = T_CHART_3D_pTopView();
    // Window size and scale are set before the highway parameters are calculated, and the 3-D
    // update comes last, so the clip factors come from the finished record.
    v->nWindowWidth = 800, v->nWindowHeight = 480, v->nChartScale = 18;
    T_CHART_vCalculateHighwayParameters(v, 0, 799, BIRDS_EYE_VIEW_PRIORITY);
    v->ptDataOrigin = POINT{1200000, 6700000};
    // The centre lies 2000 east and 1000 north of the data origin.
    v->ptOffsetCenterMM = POINT{1202000, 6701000};
    v->fHeading = 0;
    gr_ResetRotationContext(&v->RotContext);
    T_CHART_3D_vUpdate3DView(v);
  }
  // Points into the view stack and is not owned here; pushes leave it on the base record.
  NAV_VIEW_INFO* v = nullptr;
};

TEST_F(Chart3DView, TheClipFactorsDescribeAGroundWiderAwayAndFollowOnlyWidthAndEye)
{
  EXPECT_EQ(v->nHorizonMM, 4 * v->nEyeOffsetMM);
  EXPECT_LT(v->nClipLeftBottom, 0);
  EXPECT_GT(v->nClipRightBottom, 0);
  EXPECT_LT(v->nClipLeftHorizon, v->nClipLeftBottom) << "wider toward the horizon";
  EXPECT_GT(v->nClipRightHorizon, v->nClipRightBottom);
  // Column 400 leaves 400 columns on its left and 399 on its right, so the two factors differ
  // slightly and need the tolerance.
  EXPECT_NEAR(v->nClipLeftBottom, -v->nClipRightBottom, 20) << "about symmetric: the centre column is 400 of 0..799";
  // A view left on the stack by each update would soon use up its three places.
  EXPECT_EQ(g_C3D.nStackPtr, 0) << "the factors' own push is popped";
  const NAV_VIEW_INFO before = *v;
  v->fHeading = 73;
  // A marker value: it survives only as long as the update does not compute the factors again.
  v->nClipBottom = 12345;
  T_CHART_3D_vUpdate3DView(v);
  EXPECT_EQ(v->nClipBottom, 12345) << "a heading change alone keeps the clip factors";
  v->nEyeOffsetMM *= 2;
  T_CHART_3D_vUpdate3DView(v);
  // The horizon is four times the eye distance, so doubling the one doubles the other.
  EXPECT_EQ(v->nHorizonMM, 2 * before.nHorizonMM) << "a new eye distance computes them again";
  EXPECT_NE(v->nClipBottom, 12345);
}

TEST_F(Chart3DView, APointAtTheHorizonDistanceIsInsideAndAPointAheadProjectsOnTheCentreColumn)
{
  const S32 H = v->nHorizonMM;
  // The diagonal uses the 3-4-5 triangle: for H = 1000 it is (600, 800), again 1000 away. The
  // limit is therefore a distance from the centre, not a limit on y, and H itself is still inside.
  // The integer divisions round down, so the point never lands beyond H.
  POINT on = {0, H}, beyond = {0, H + 1}, diagonal = {H * 3 / 5, H * 4 / 5};
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&on, 0, v));
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&diagonal, 0, v));
  EXPECT_FALSE(T_CHART_3D_bIn3DView(&beyond, 0, v));
  POINT ahead = {0, H / 2}, behind = {0, -H}, right = {H, H / 4};
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&ahead, TS_CLIP_LEFT, v));
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&ahead, TS_CLIP_RIGHT, v));
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&ahead, 127, v));
  EXPECT_FALSE(T_CHART_3D_bIn3DView(&behind, TS_CLIP_NEAR, v));
  // The same point fails the right edge and passes the left one below: only the edges named in the
  // second argument are tested.
  EXPECT_FALSE(T_CHART_3D_bIn3DView(&right, TS_CLIP_RIGHT, v));
  EXPECT_TRUE(T_CHART_3D_bIn3DView(&right, TS_CLIP_LEFT, v));
  // Projection overwrites the point with its screen position, so ahead is copied first.
  POINT p = ahead, q = {0, H / 4};
  T_CHART_3D_vProjectPoint(&p, 0, &v->ptOffsetCenterMM, &v->ptDataOrigin, nullptr);
  T_CHART_3D_vProjectPoint(&q, 0, &v->ptOffsetCenterMM, &v->ptDataOrigin, nullptr);
  EXPECT_NEAR(p.x, v->CenterOffset.x, 1);
  EXPECT_GT(p.y, q.y) << "rows count upward: the farther point is higher";
}

// The picture handed over is projected from any task with the copy, exactly as the live renderer
// drew it, also after the live one has moved on.
TEST_F(Chart3DView, ACopiedViewAndStateProjectAsThePictureWasDrawn)
{
  WriteCard(0, gen_terrain::Options{});
  T_CHART_3D_vSetup3dCharts();
  BoatAt(LakePoint(2048, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The copy taken below is of a frame that has been set up and rendered, so the order of these
  // calls matters.
  T_CHART_3D_vRenderFrame(T_CHART_3D_pTopView());
  NAV_VIEW_INFO copy;
  tsDisplay d;
  ASSERT_TRUE(T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&copy, &d));
  const POINT chart = {150, 900};
  POINT live = chart, copied = chart;
  // Without a display the live renderer projects. This has to run before the boat moves, while the
  // live state still matches the copy.
  T_CHART_3D_vProjectPoint(&live, 3, &copy.ptOffsetCenterMM, &copy.ptDataOrigin, nullptr);
  T_CHART_3D_vProjectPoint(&copied, 3, &copy.ptOffsetCenterMM, &copy.ptDataOrigin, &d);
  EXPECT_EQ(live.x, copied.x);
  EXPECT_EQ(live.y, copied.y);
  // The second frame setup changes the live renderer, while copy and d still hold the first
  // picture.
  BoatAt(LakePoint(2548, 1024), 90);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  POINT again = chart;
  T_CHART_3D_vProjectPoint(&again, 3, &copy.ptOffsetCenterMM, &copy.ptDataOrigin, &d);
  EXPECT_EQ(again.x, copied.x) << "the copy is not the live renderer";
  EXPECT_EQ(again.y, copied.y);
}

// Lines against a view record with plain clip factors, heading north.
class LineClip : public ::testing::Test {
 protected:
  // The visible ground is a trapezium: from x = -200 to 200 at y = 100, widening to -3000 to 3000
  // at y = 4000.
  void SetUp() override
  {
    v.nClipBottom = 100, v.nClipLeftBottom = -200, v.nClipRightBottom = 200;
    v.nHorizonMM = 4000, v.nClipLeftHorizon = -3000, v.nClipRightHorizon = 3000;
    gr_ResetRotationContext(&rot);
  }
  // The ends are passed by address and cut in place, so a test that needs the uncut line must keep
  // its own copy.
  BOOLEAN Clip(POINT& a, POINT& b) { return T_CHART_3D_bClipLineTo3DView(&a, &b, &rot, &v); }
  NAV_VIEW_INFO v{};
  GP_ROTCONTEXT rot{};
};

TEST_F(LineClip, LinesInsideStayOutsideGoAndCutEndsLieOneStepInside)
{
  POINT a = {-50, 500}, b = {60, 2000};
  EXPECT_TRUE(Clip(a, b));
  EXPECT_EQ(a.x, -50);
  EXPECT_EQ(a.y, 500);
  EXPECT_EQ(b.x, 60);
  EXPECT_EQ(b.y, 2000);

  // No part of these lines is visible, though some cross the extension of an edge. The last one
  // reaches y = 100 only at x = -6250, far outside the bottom edge. A refused line must keep both
  // ends unchanged.
  const struct {
    const char* what;
    POINT a, b;
  } outside[] = {
      {"behind the bottom edge, crossing its line beyond both ends", {0, 50}, {0, -900}},
      {"beyond the cap", {0, 4100}, {0, 6000}},
      {"right of the right edge", {2500, 300}, {3500, 900}},
      {"crossing the bottom edge's line far to the side, behind it", {-5000, 90}, {5000, 10}},
  };
  for (const auto& c : outside) {
    POINT p = c.a, q = c.b;
    EXPECT_FALSE(Clip(p, q)) << c.what;
    EXPECT_EQ(p.x, c.a.x) << c.what;
    EXPECT_EQ(p.y, c.a.y) << c.what;
    EXPECT_EQ(q.x, c.b.x) << c.what;
    EXPECT_EQ(q.y, c.b.y) << c.what;
  }

  // from behind the bottom edge to the middle: cut at the edge, one step of t inside
  POINT p = {0, 0}, q = {0, 1000};
  // The edge is crossed at t = 0.1. The cut end may lie up to one unit inside it, but not outside.
  ASSERT_TRUE(Clip(p, q));
  EXPECT_EQ(p.x, 0);
  EXPECT_GE(p.y, 100);
  EXPECT_LE(p.y, 101);
  EXPECT_EQ(q.y, 1000);
  // out through the cap
  p = POINT{0, 1000}, q = POINT{0, 8000};
  ASSERT_TRUE(Clip(p, q));
  EXPECT_EQ(p.y, 1000);
  EXPECT_LT(q.y, 4000);
  // The allowance is wider than at the bottom because this line is 7000 long, so one step of t
  // covers more ground.
  EXPECT_GE(q.y, 3998);
}

// A line parallel to the bottom edge and behind it is cut only by the side edges.
TEST_F(LineClip, AParallelEdgeNeverClips)
{
  // Both ends have the same y, so the line has no crossing point with the bottom edge. It is
  // accepted although it lies behind that edge, and the checks ask only that the side edges pull
  // both ends in.
  POINT p = {-5000, 50}, q = {5000, 50};
  ASSERT_TRUE(Clip(p, q));
  EXPECT_EQ(p.y, 50);
  EXPECT_EQ(q.y, 50);
  EXPECT_GT(p.x, -5000);
  EXPECT_LT(q.x, 5000);
}

TEST_F(Chart3DView, ALineInViewIsDrawnInTheCurrentColourAndOneBehindIsNot)
{
  // Cleared to zero first, so that each pixel of the line's colour found below was drawn by this
  // test.
  tsDisplay_ClearColorx(&g_C3D.Display, 0, 0);
  T_CHART_3D_vSetColor(0xF800);
  POINT a = {-100, 500}, b = {100, 2000};
  EXPECT_TRUE(T_CHART_3D_bDrawClippedLine(&a, 0, &b, 0, v));
  const U16* px = (const U16*)g_C3D.Display.BackBuffer;
  int red = 0;
  for (int i = 0; i < 800 * 480; i++) red += px[i] == 0xF800;
  // A loose count: it shows that a line was drawn without fixing its exact pixels.
  EXPECT_GT(red, 10);
  POINT c = {-100, -9000}, d = {100, -8000};
  EXPECT_FALSE(T_CHART_3D_bDrawClippedLine(&c, 0, &d, 0, v));
}

TEST_F(Chart3DView, TheStackHoldsThreeCopiesAndAPopBelowTheBaseIsFatal)
{
  NAV_VIEW_INFO* base = T_CHART_3D_pTopView();
  NAV_VIEW_INFO* one = T_CHART_3D_pPush3DView();
  EXPECT_NE(one, base);
  EXPECT_EQ(one->nEyeOffsetMM, base->nEyeOffsetMM) << "a copy of the record below";
  T_CHART_3D_pPush3DView();
  T_CHART_3D_pPush3DView();
  EXPECT_EQ(g_C3D.nStackPtr, 3);
  // In this style the child process runs the test again from its start, so it makes the three
  // pushes itself before the fatal one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death test matches only what the child writes to standard error, so standard output is
  // redirected there first. The child's exit leaves the stack of this process at three.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        T_CHART_3D_pPush3DView();
      },
      ::testing::ExitedWithCode(10), "3D View Stack Overflow");
  // A pop returns the record that is now on top, not the one removed.
  NAV_VIEW_INFO* top = T_CHART_3D_pPop3DView();
  EXPECT_EQ(top, T_CHART_3D_pTopView());
  T_CHART_3D_pPop3DView();
  // The third pop is back at the base record, so the next one has nothing left to remove.
  EXPECT_EQ(T_CHART_3D_pPop3DView(), base);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        T_CHART_3D_pPop3DView();
      },
      ::testing::ExitedWithCode(10), "3D View Stack Underflow");
}

}  // namespace
