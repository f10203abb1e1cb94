// Navigation over the radar and the 360 view: the radar's scale in pixels per metre, no stored
// tracks in the point-of-sale demo, nothing of the autopilot (nor the anchor waypoint) on a unit
// that never saw one, the 360 view's waypoints only, and the radar's rhumb distance.
#include "chart_metres.h"
#include "overlay_fixture.h"
#include "t_nav_radar_overlay.h"

using namespace overlay_test;

namespace {

// A radar pane: half a pixel per metre, the boat at the centre.
struct Radar : Pane {
  Radar() : Pane(12, kCentre)
  {
    v.nPixelsPerMMM = 0;
    v.fPixelsPerMM = 0.5f;
  }
  void DrawRadar(BOOLEAN cursor = FALSE) { T_NAV_vDrawRadarOverlay(&v, cursor, TRUE); }
  void DrawSweep() { T_NAV_vDrawSweepOverlay(&v, TRUE, TRUE); }
};

class RadarOverlay : public Overlay {
 protected:
  TRACK_V3 stored{};
  // A stored track 200 m south and the current one 200 m north, each 800 m long.
  void Tracks()
  {
    U_NAV_vClearTrack(&stored.tHeader);
    U_NAV_vAddTrackPoint(&stored, POINT{kCentre.x - 400, kCentre.y - 200}, 0, FALSE);
    U_NAV_vAddTrackPoint(&stored, POINT{kCentre.x + 400, kCentre.y - 200}, 0, FALSE);
    StoreTrack(&stored, 3, TRACK_STYLE_THIN_LINE, 1);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x - 400, kCentre.y + 200}, 0, FALSE);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x + 400, kCentre.y + 200}, 0, FALSE);
    SetU32("SNCP", TRACK_STYLE_THIN_LINE);
    SetU32("SNCC", 4);
  }
};

TEST_F(RadarOverlay, ItemsStandAtTheRadarScale)
{
  Radar pane;
  Waypoint(pane.At(400, 0), "", 2);
  pane.DrawRadar();
  const Box b = BoxOf(pane.Changed());
  ASSERT_FALSE(b.empty());
  // 400 m east at half a pixel a metre: 200 pixels right of the centre.
  EXPECT_NEAR((b.l + b.r) / 2.0, 600, 2);
  EXPECT_NEAR((b.b + b.t) / 2.0, 240, 2);
}

TEST_F(RadarOverlay, PointOfSaleDemoShowsTheCurrentTrackButNoStoredOne)
{
  Tracks();
  SetU32("CCST", STATE_POINT_OF_SALE);
  for (bool demo : {true, false}) {
    SetBool("IPCG", demo);
    Radar pane;
    pane.DrawRadar();
    EXPECT_NE(0, pane.canvas.at(400, 340)) << demo;             // current track, 100 pixels north
    EXPECT_EQ(demo, pane.canvas.at(400, 140) == 0) << demo;     // stored track, 100 pixels south
  }
}

TEST_F(RadarOverlay, NeverAnAutopilotNoAutopilotTracksAndNoAnchorWaypoint)
{
  Radar probe;
  const U16 anchorix = Waypoint(probe.At(-400, 0), "", 2);
  SetU32("IPSL", anchorix);
  TRAILIX* t = T_NAV_pGetTrailix(0);
  t->tHeader.nCount = 2, t->tHeader.u32Visible = 1, t->tHeader.u32DateTime = 1, t->tHeader.u32Color = 3;
  t->aTrackPoints[0] = probe.At(200, -300), t->aTrackPoints[1] = probe.At(200, 300);
  t->tHeader.ptLowerLeft = t->aTrackPoints[0], t->tHeader.ptUpperRight = t->aTrackPoints[1];
  for (bool seen : {false, true}) {
    SetBool("SIUF", seen);
    Radar pane;
    pane.DrawRadar();
    EXPECT_EQ(seen, pane.canvas.at(200, 240) != 0) << seen;  // the anchor waypoint
    bool line = false;
    for (int x = 497; x <= 503; x++) line = line || pane.canvas.at(x, 240) != 0;
    EXPECT_EQ(seen, line) << seen;  // the Trailix
  }
}

TEST_F(RadarOverlay, TheSweepViewDrawsWaypointsOnly)
{
  Tracks();
  Radar probe;
  const U16 a = Waypoint(probe.At(-300, 0), "", 2), b = Waypoint(probe.At(300, 0), "", 2);
  g_NAV_CurrentRoute = ROUTE{};
  g_NAV_CurrentRoute.anWaypoint[0] = a, g_NAV_CurrentRoute.anWaypoint[1] = b, g_NAV_CurrentRoute.nCount = 2;
  Navigating(1);
  SetU32("INIP", 1);
  SetU32("ITWP", a);
  SetFloat("SNAA", 50);
  Radar sweep;
  sweep.DrawSweep();
  Radar radar;
  radar.DrawRadar();
  EXPECT_GT(radar.Changed().size(), sweep.Changed().size());
  // Only the two waypoints' pictures: nothing between them, nothing along the tracks.
  for (auto [x, y] : sweep.Changed()) EXPECT_TRUE(abs(x - 250) < 20 || abs(x - 550) < 20) << x << "," << y;
  EXPECT_FALSE(sweep.Changed().empty());
}

TEST_F(RadarOverlay, DistanceIsTheRhumbLineInMetres)
{
  const struct {
    double lat0, lon0, lat1, lon1, metres;
  } cases[] = {{0, 0, 1, 0, 60 * 1852.0},        // a degree of latitude: 60 nautical miles
               {60, 10, 60, 11, 30 * 1852.0},    // a degree of longitude on the 60th parallel
               {10, 20, 10, 20, 0}};
  for (const auto& c : cases) {
    POINT a{}, b{};
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(c.lat0, c.lon0, &a));
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(c.lat1, c.lon1, &b));
    EXPECT_NEAR(c.metres, T_NAV_fRadarDistanceBetweenPoints(&a, &b), 0.002 * c.metres + 2) << c.lat0 << " " << c.lon0;
  }
}

}  // namespace
