// The polyline's clipping, track gaps and breadcrumbs, and the Trailix offset arrow's entry.
#include "overlay_fixture.h"
#include "t_nav_lines.h"

using namespace overlay_test;

namespace {

class NavLines : public Overlay {};

TEST_F(NavLines, LegsOutsideThePaneAreClippedOrSkipped)
{
  Pane pane(12, kCentre);  // one metre a pixel: the limit is 800 m
  gr_SetColor(&pane.v.GrContext, 15);
  POINT across[] = {{-2000, 10}, {2000, 10}};
  T_NAV_vRenderPolyLineMM(across, 2, &pane.v, FALSE);
  const Box b = BoxOf(pane.Changed());
  EXPECT_EQ(0, b.l);
  EXPECT_EQ(799, b.r);
  EXPECT_EQ(250, b.b);
  EXPECT_EQ(250, b.t);
  Pane beyond(12, kCentre);
  gr_SetColor(&beyond.v.GrContext, 15);
  POINT above[] = {{-2000, 900}, {2000, 1500}, {-100, 20}};
  T_NAV_vRenderPolyLineMM(above, 2, &beyond.v, FALSE);
  EXPECT_TRUE(beyond.Changed().empty());
  // From beyond the top down into the pane: drawn from the edge of the box.
  T_NAV_vRenderPolyLineMM(&above[1], 2, &beyond.v, FALSE);
  EXPECT_FALSE(beyond.Changed().empty());
}

TEST_F(NavLines, AGapPointBreaksTheSegmentIntoItAndTheOneAfter)
{
  static TRACK_V3 t;
  U_NAV_vClearTrack(&t.tHeader);
  const S32 x[] = {-300, -150, 0, 150, 300};
  for (int i = 0; i < 5; i++) U_NAV_vAddTrackPoint(&t, POINT{kCentre.x + x[i], kCentre.y}, 0, i == 2);
  Pane pane(12, kCentre);
  T_NAV_vRenderTrack(&t, &pane.v, FALSE, TRACK_STYLE_THIN_LINE, 15, FALSE);
  EXPECT_NE(0, pane.canvas.at(400 - 225, 240));
  EXPECT_EQ(0, pane.canvas.at(400 - 75, 240));
  EXPECT_EQ(0, pane.canvas.at(400 + 75, 240));
  EXPECT_NE(0, pane.canvas.at(400 + 225, 240));
}

TEST_F(NavLines, BreadcrumbsCloserThanFourPixelsGetNoDot)
{
  static TRACK_V3 t;
  U_NAV_vClearTrack(&t.tHeader);
  U_NAV_vAddTrackPoint(&t, POINT{kCentre.x, kCentre.y}, 0, FALSE);
  U_NAV_vAddTrackPoint(&t, POINT{kCentre.x + 3, kCentre.y - 3}, 0, FALSE);  // 3 right, 3 down: no dot
  U_NAV_vAddTrackPoint(&t, POINT{kCentre.x + 4, kCentre.y}, 0, FALSE);      // 4 right of the first: a dot
  Pane pane(12, kCentre);
  T_NAV_vRenderTrack(&t, &pane.v, TRUE, TRACK_STYLE_BREADCRUMBS, 15, FALSE);
  // Dots of 3 x 3 with their corner one pixel left of and below their point.
  EXPECT_EQ(18u, pane.Changed().size());
  EXPECT_NE(0, pane.canvas.at(403, 239));
  EXPECT_EQ(0, pane.canvas.at(402, 236));
}

TEST_F(NavLines, TrailixOffsetArrowEntries)
{
  const struct {
    float degrees;
    S32 entry;
  } cases[] = {{200, 72}, {180, 72}, {-7, 35}, {0, 36}, {4.9f, 36}, {-180, 0}, {-400, 0}, {90, 54}};
  for (const auto& c : cases) EXPECT_EQ(c.entry, T_NAV_nTrailixOffsetArrowEntry(c.degrees)) << c.degrees;
}

TEST_F(NavLines, AStoredPointWithAZeroCoordinateIsMissing)
{
  Pane pane(12, kCentre);
  const U16 a = Waypoint(pane.At(-200, 50)), b = Waypoint(POINT{0, kCentre.y + 50}), c = Waypoint(pane.At(200, 50));
  ROUTE* r = StoredRoute(0, {a, b, c}, "gap");
  T_NAV_vRenderSavedRoute(r, &pane.v, FALSE);
  // The missing middle point draws no legs to it.
  EXPECT_EQ(0, pane.canvas.at(300, 290));
  EXPECT_EQ(0, pane.canvas.at(500, 290));
}

}  // namespace
