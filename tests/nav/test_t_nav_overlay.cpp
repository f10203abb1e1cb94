// The chart overlay composition: where items land on the pane, their order, the point-of-sale
// mode, the 3-D view outline, far and corrupt input, and the reviewed pictures of whole panes.
#include <algorithm>

#include "overlay_fixture.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_vessel.h"
#include "t_nav_wpt_draw.h"

using namespace overlay_test;

namespace {

class NavChartOverlay : public Overlay {};

TEST_F(NavChartOverlay, AWaypointLandsOnItsPixelAndNothingBeyondTheLimit)
{
  // At level 12 one map unit covers one pixel, the pane's middle is pixel (400, 240) and rows
  // count upward, so At(100, 50) lies at 400 + 100, 240 + 50.
  Pane pane(12, kCentre);
  Waypoint(pane.At(100, 50));
  Waypoint(pane.At(801, 0));
  pane.v.ptBoatMM = pane.At(5000, 0);  // the vessel beyond the limit is not drawn
  pane.Draw();
  // The waypoint's icon (24 x 24, drawn to its edges) is centred on (500, 290).
  const Box b = BoxOf(pane.Changed());
  // An even-sized icon has no middle pixel: it reaches 11 pixels left and 12 right of its centre
  // (500 - 11 = 489, 500 + 12 = 512), but 12 down and 11 up.
  EXPECT_EQ(489, b.l);
  EXPECT_EQ(512, b.r);
  EXPECT_EQ(278, b.b);
  EXPECT_EQ(301, b.t);
}

TEST_F(NavChartOverlay, AcrossTheAntimeridian)
{
  // Centre and waypoint lie on opposite sides of the seam. Taken without wrapping they are about
  // 40 million metres apart; the short way round is 600 m, or 300 pixels, which puts the icon on
  // column 400 + 300 = 700.
  Pane pane(13, POINT{20038000, 0});
  Waypoint(POINT{-20038000, 0});
  // Half the world away, the vessel cannot widen the box that is measured below.
  pane.v.ptBoatMM = POINT{0, 0};
  pane.Draw();
  const Box b = BoxOf(pane.Changed());
  ASSERT_FALSE(b.empty());
  // 600 m east, two metres a pixel: the icon placed as at (500, 290) in the case above.
  EXPECT_EQ(700, b.l + 11);
  // Adding 12 to the bottom edge, like 11 to the left one, turns the box back into the icon's
  // centre.
  EXPECT_EQ(240, b.b + 12);
}

TEST_F(NavChartOverlay, TheCursorWaypointLiesOnTopAndTheAnchorixAfterTheAutopilotItems)
{
  Pane pane(12, kCentre);
  const U16 red = Waypoint(pane.At(0, 100), "", 0);   // a mark: a red badge
  Waypoint(pane.At(0, 100), "", 1);                    // home: a green badge, drawn after it in the pass
  // Both waypoints share one position and the green one comes later in the pass, so red can show
  // there only if the cursor waypoint is drawn again on top.
  SetU32("ICWP", red);
  const U16 anchorix = Waypoint(pane.At(100, 0), "", 0);
  SetU32("IPSL", anchorix);
  TRAILIX* t = T_NAV_pGetTrailix(0);
  // A single point on the anchorix's own position makes the Trailix compete for the same pixels;
  // its bounding box shrinks to that point.
  t->tHeader.nCount = 1, t->tHeader.u32Visible = 1, t->tHeader.u32DateTime = 1;
  t->aTrackPoints[0] = pane.At(100, 0);
  t->tHeader.ptLowerLeft = t->tHeader.ptUpperRight = t->aTrackPoints[0];
  SetBool("SIUF", true);
  pane.Draw();
  Canvas diamond(16, 16);
  Pane alone(12, kCentre);
  // Created after the first pane was drawn, so it cannot touch that picture. It gives an
  // undisturbed badge of the same symbol, centred on (400, 140), to compare with.
  Waypoint(alone.At(0, -100), "", 0);
  // The badges, 8 pixels right of the centres, show the mark's red, not home's green nor the
  // Trailix mark's colours.
  const COLOR cursor = pane.canvas.at(408, 340), anchor = pane.canvas.at(508, 240);
  EXPECT_EQ(cursor, anchor);
  EXPECT_EQ(cursor, C565(0xd2, 0x2f, 0x2f));
  alone.Draw();
  EXPECT_EQ(alone.canvas.at(408, 140), cursor);
}

TEST_F(NavChartOverlay, PointOfSaleModeShowsTheCurrentTrackButNoStoredOne)
{
  Pane pane(12, kCentre);
  static TRACK_V3 stored;
  // The track is static and keeps its points if the test is run again in one process, so it is
  // emptied before points are added.
  U_NAV_vClearTrack(&stored.tHeader);
  U_NAV_vAddTrackPoint(&stored, POINT{kCentre.x - 200, kCentre.y - 100}, 0, FALSE);
  U_NAV_vAddTrackPoint(&stored, POINT{kCentre.x + 200, kCentre.y - 100}, 0, FALSE);
  StoreTrack(&stored, 3, TRACK_STYLE_THIN_LINE, 1);
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x - 200, kCentre.y + 100}, 0, FALSE);
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x + 200, kCentre.y + 100}, 0, FALSE);
  SetU32("SNCP", TRACK_STYLE_THIN_LINE);
  SetU32("SNCC", 4);
  SetU32("CCST", STATE_POINT_OF_SALE);  // the demonstration of a shop unit
  SetBool("IPCG", true);
  // The vessel falls on row 240 + 300 = 540, above the pane, and cannot colour the pixels tested
  // below.
  pane.v.ptBoatMM = pane.At(0, 300);
  pane.Draw();
  EXPECT_NE(0, pane.canvas.at(400, 340));  // current track
  EXPECT_EQ(0, pane.canvas.at(400, 140));  // stored track
  // CCST keeps its point-of-sale value; clearing IPCG alone must bring the stored track back on
  // row 240 - 100 = 140.
  SetBool("IPCG", false);
  Pane normal(12, kCentre);
  normal.v.ptBoatMM = normal.At(0, 300);
  normal.Draw();
  EXPECT_NE(0, normal.canvas.at(400, 140));
}

TEST_F(NavChartOverlay, TheBirdsEyeOutlineHasTwoNPlusSixPoints)
{
  for (S32 eye : {200, 1000, 5000}) {
    Pane pane(14, kCentre);
    SetS32("IBCR", 300);
    SetS32("IBCX", 400);
    SetS32("IBCY", 240);
    SetS32("IBEO", eye);
    SetS32("IBPM", 1 << 18);
    // The count is 2n + 6, so it is even and at least 6; the upper bound of 20 allows n up to 7.
    const S32 n = T_NAV_nRender3DViewOutline(&pane.v);
    EXPECT_GE(n, 6) << eye;
    EXPECT_LE(n, 20) << eye;
    EXPECT_EQ(0, n % 2) << eye;
  }
  // The 3-D renderer without a frame: no outline.
  Pane pane(14, kCentre);
  SetBool("IBP3", true);
  EXPECT_EQ(0, T_NAV_nRender3DViewOutline(&pane.v));
  EXPECT_TRUE(pane.Changed().empty());
}

// Points far outside the pane, at the widest and the closest level, and corrupt counts: the
// sanitizers stop any overflow or write past a buffer.
TEST_F(NavChartOverlay, FarPointsAndCorruptCountsDrawNothingWrong)
{
  for (S32 level : {8, 25}) {
    Pane pane(level, POINT{0, 0});
    // A leg between these two spans 40000000 units on each axis. The square of that, 1.6e15, does
    // not fit in 32 bits.
    const U16 a = Waypoint(POINT{20000000, 20000000}), b = Waypoint(POINT{-20000000, -20000000});
    Waypoint(POINT{-20000000, 20000000});
    ROUTE* r = StoredRoute(0, {a, b}, "far");
    g_NAV_CurrentRoute = *r;
    Navigating(1);
    // The counts are spoilt only after the route has been built, copied and set navigating with
    // sound values, so that the drawing code is what meets them.
    g_NAV_CurrentRoute.nCount = 0x3FFFFFFF;
    g_NAV_Route.nRoutePointUsed = g_NAV_Route.nRoutePointTarget = 0x3FFFFFFF;
    r->nCount = 0x3FFFFFFF;
    SetU32("INIP", 1);
    TRAILIX* t = T_NAV_pGetTrailix(1);
    t->tHeader.nCount = 100000, t->tHeader.u32Visible = 1;
    t->aTrackPoints[0] = POINT{20000000, -20000000};
    // The box covers nearly the whole world, so a test of the box against the pane cannot reject
    // the Trailix before its false count of 100000 is used.
    t->tHeader.ptLowerLeft = POINT{-20000000, -20000000}, t->tHeader.ptUpperRight = POINT{20000000, 20000000};
    SetBool("SIUF", true);
    g_NAV_CurrentTrack.tHeader.u16Count = 0xFFFF;
    SetFloat("CNDA", 1e9f);
    SetS32("IDLT", 20000000);
    SetS32("IDLN", -20000000);
    // Nothing is compared afterwards: the case passes when the drawing returns without a sanitizer
    // stopping it.
    pane.Draw();
    // The current track is global, and its false count of 0xFFFF would otherwise outlive this
    // pass.
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
  }
}

// ---- Reviewed pictures ----
class NavOverlayPicture : public Overlay {
 protected:
  void SetUp() override
  {
    // The base set-up runs first, so the values below are the ones that stand when a picture is
    // drawn.
    Overlay::SetUp();
    SetU32("SUDS", U_NAUT_MILES_M);
    SetBool("SNUP", true);
    SetU32("SCOR", 0);
  }
  static void Moving(float course, float sog)
  {
    SetFloat("ISOG", sog);
    SetU32("GPSC", 5);
    SetFloat("IHDC", course);
    SetBool("SNHL", true);
  }
};

TEST_F(NavOverlayPicture, NorthUpVesselWithEachCourseProjection)
{
  const struct {
    U32 style;
    const char* name;
  } cases[] = {{1, "vessel_standard"}, {2, "vessel_single_vector"}, {3, "vessel_cog_sog"}};
  for (const auto& c : cases) {
    Pane pane(12, kCentre);
  pane.Water();
    pane.Water();
    pane.v.ptBoatMM = pane.At(-120, -60);
    // Heading 35 and course 40 differ on purpose of the picture: exchanging the two would change
    // it. Across the three cases only SCCP varies.
    pane.v.fBoatHeading = 35;
    Moving(40, 3.0f);
    SetU32("SCCP", c.style);
    pane.Draw();
    EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, c.name));
  }
}

TEST_F(NavOverlayPicture, WaypointsLabelsDeclutterCursorRingsGridAndFlags)
{
  Pane pane(12, kCentre);
  pane.Water();
  SetBool("SNWD", true);
  SetBool("SNWP", true);
  SetFloat("ISPD", 0);
  SetFloat("SNCR", 15);
  Waypoint(pane.At(-250, 150), "Dock", 0);
  Waypoint(pane.At(-180, 150), "Weedline N", 2);
  const U16 cut = Waypoint(pane.At(-110, 150), "Long point", 3);
  // The two symbols are 4 pixels apart across and 2 up, far less than the 24-pixel icon, so they
  // overlap.
  const U16 d1 = Waypoint(pane.At(150, 160), "Crowd A", 1), d2 = Waypoint(pane.At(154, 162), "Crowd B", 4);
  const U16 cursor = Waypoint(pane.At(60, -40), "Hump", 1);
  SetU32("ICWP", cursor);
  const U16 target = Waypoint(pane.At(-200, -120), "Target", 0);
  SetU32("ITWP", target);
  const U16 grid = Waypoint(pane.At(230, -110), "Grid", 2);
  SetU32("IGWP", grid);
  SetFloat("SNGA", 20);
  // the picture's own declutter values: full labels, one label cut to 60 m, two crowded symbols
  T_NAV_TWR_vInitialScan();  // no duplicate marks of an earlier case
  // Both tables get the same values, so the picture does not depend on which one the drawing
  // reads. They are indexed by waypoint number: 0 leaves a full label, 60 cuts it to 60 m, -1
  // marks a crowded symbol.
  for (BOOLEAN left : {FALSE, TRUE}) {
    S32* declutter = const_cast<S32*>(T_NAV_TWR_pGetDeclutterWaypointTable(left));
    std::fill(declutter, declutter + NAV_INDEX_SPACE, 0);
    declutter[cut] = 60;
    declutter[d1] = declutter[d2] = -1;
  }
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "waypoints"));
}

TEST_F(NavOverlayPicture, CurrentRouteWithPassedActiveComingAndSkippedLegs)
{
  Pane pane(12, kCentre);
  pane.Water();
  const U16 w0 = Waypoint(pane.At(-300, -150), "Start", 2), w1 = Waypoint(pane.At(-150, 50), "One", 2);
  const U16 w2 = Waypoint(pane.At(20, 120), "Skip", 2), w3 = Waypoint(pane.At(100, -50), "Three", 2);
  const U16 w4 = Waypoint(pane.At(280, 80), "Four", 2);
  ROUTE* stored = StoredRoute(0, {w0, w1, w2, w3, w4}, "Trip");
  g_NAV_CurrentRoute = ROUTE{};
  // The current route leaves out w2, while the stored one keeps it; that difference is the skipped
  // part. Index 2 is therefore w3: w0 to w1 is passed, w1 to w3 active and w3 to w4 still coming.
  for (U16 w : {w0, w1, w3, w4}) g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount++] = w;
  Navigating(2);
  g_NAV_Route.pCurrentRoute = stored;
  SetS32("CCRT", 0);
  SetU32("INIP", 2);
  pane.v.ptBoatMM = pane.At(-60, 0);
  pane.v.fBoatHeading = 110;
  Moving(110, 2.0f);
  SetU32("SCCP", 0);
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "current_route"));
}

TEST_F(NavOverlayPicture, SavedRoutesOneHighlighted)
{
  Pane pane(12, kCentre);
  pane.Water();
  const U16 a = Waypoint(pane.At(-300, 100), "A1", 0), b = Waypoint(pane.At(-100, 180), "A2", 0);
  const U16 c = Waypoint(pane.At(50, 60), "A3", 0);
  const U16 d = Waypoint(pane.At(-250, -150), "B1", 2), e = Waypoint(pane.At(150, -120), "B2", 2);
  const U16 f = Waypoint(pane.At(300, 40), "B3", 2);
  StoredRoute(0, {a, b, c}, "North run");
  StoredRoute(1, {d, e, f}, "South run");
  // The cursor is on B1, a point of the second route alone, which singles out that route.
  SetU32("ICWP", d);
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "saved_routes"));
}

TEST_F(NavOverlayPicture, TheFourTrackStyles)
{
  Pane pane(12, kCentre);
  pane.Water();
  static TRACK_V3 tracks[4];
  // The loop index serves as both slot and style. Base lines are 100 pixels apart and each wave
  // swings 30 either way, leaving at least 40 pixels between neighbours.
  for (int s = 0; s < 4; s++) {
    U_NAV_vClearTrack(&tracks[s].tHeader);
    for (int i = 0; i <= 60; i++)
      U_NAV_vAddTrackPoint(&tracks[s], POINT{kCentre.x - 330 + i * 11, kCentre.y + 170 - s * 100 + (S32)(30 * sin(i / 5.0))},
                           0, FALSE);
    const U32 color = s == 0 ? 11 : s == 1 ? 1 : s == 2 ? 14 : 10;
    StoreTrack(&tracks[s], s, (U32)s, color);
  }
  pane.v.ptBoatMM = pane.At(250, -200);
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "track_styles"));
}

TEST_F(NavOverlayPicture, ATrailixWithItsMarks)
{
  Pane pane(12, kCentre);
  pane.Water();
  TRAILIX* t = T_NAV_pGetTrailix(0);
  *t = TRAILIX{};
  strncpy(t->tHeader.sName, "Contour 12", sizeof t->tHeader.sName);
  t->tHeader.u32Visible = 1, t->tHeader.u32Style = TRAILIX_STYLE_WIDE_LINE, t->tHeader.u32Color = IPCOLOR_LIGHT_GREEN;
  // The points run from -280 to -280 + 39 * 14 = 266 across and stay within 120 up and down, so
  // the box set below encloses them all.
  for (int i = 0; i < 40; i++)
    t->aTrackPoints[t->tHeader.nCount++] = pane.At(-280 + i * 14, (S32)(120 * cos(i / 7.0)));
  t->tHeader.ptLowerLeft = pane.At(-280, -120), t->tHeader.ptUpperRight = pane.At(280, 120);
  SetBool("SIUF", true);
  pane.v.ptBoatMM = pane.At(0, -200);
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "trailix"));
  // Drawing also writes to the Trailix: its header is marked as displayed.
  EXPECT_EQ(1u, t->tHeader.u32DisplayedOnChart);
}

TEST_F(NavOverlayPicture, DriftAndArrivalCirclesAndTheCorridor)
{
  Pane pane(12, kCentre);
  pane.Water();
  SetFloat("CNDA", 40);
  // IDLT takes the y coordinate and IDLN the x, which puts this position at pixel (150, 90).
  SetS32("IDLT", kCentre.y - 150);
  SetS32("IDLN", kCentre.x - 250);
  const U16 a = Waypoint(pane.At(-150, 0), "From", 2), b = Waypoint(pane.At(200, 100), "To", 2);
  g_NAV_CurrentRoute = ROUTE{};
  g_NAV_CurrentRoute.anWaypoint[0] = a, g_NAV_CurrentRoute.anWaypoint[1] = b, g_NAV_CurrentRoute.nCount = 2;
  Navigating(1);
  SetU32("INIP", 1);
  SetFloat("SNAO", 30);
  SetFloat("SNAA", 25);
  // The bearing of the leg, clockwise from north: 350 east and 100 north give about 74 degrees. It
  // must follow the two waypoints if they are moved.
  SetFloat("TRLX", (float)(atan2(350.0, 100.0) * 180 / M_PI));
  pane.v.ptBoatMM = pane.At(0, 40);
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "alarm_limits"));
}

TEST_F(NavOverlayPicture, HeadingUpPaneTurnedThirtyDegrees)
{
  // The pane's turn, the vessel's heading and its course are all 30 and have to be changed
  // together; SCOR 1 replaces the 0 from the set-up.
  Pane pane(12, kCentre, 30);
  pane.Water();
  SetU32("SCOR", 1);
  Moving(30, 2.5f);
  SetU32("SCCP", 1);
  pane.v.fBoatHeading = 30;
  const U16 a = Waypoint(pane.At(0, 200), "Ahead", 0), b = Waypoint(pane.At(200, 0), "East", 2);
  StoredRoute(0, {a, b}, "Turned");
  pane.Draw();
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "heading_up_30"));
}

}  // namespace
