// The highway view: the compass's 17 posts and their labels, shifted by the variation when the
// heading is magnetic, on a circle of 2^(level - 4) metres; the boat's edge taken afresh every
// pass; the boat's picture by camera heading and its squash by row; the route during man
// overboard and with continuous navigation; reviewed pictures of the overlay and compass.
#include "g_color.h"
#include "overlay_fixture.h"
#include "t_chart_3d_int.h"  // the 3-D view's renderer and camera
#include "t_info.h"
#include "t_nav_highway.h"
#include "t_nav_perspective.h"

using namespace overlay_test;

namespace {

constexpr S32 kLargePostRows = 24;

struct Highway : Pane {
  Highway(S32 level, S32 eye, double pixelsPerMetre, S32 horizonRow = 400) : Pane(level, kCentre)
  {
    v.nEyeOffsetMM = eye;
    v.nHorizonMM = 4 * eye;
    v.CenterOffset = POINT{400, horizonRow};
    v.nPixelsPerMMM = (S32)(pixelsPerMetre * 1048576);
  }
};

COLOR Entry(U32 n) { return gCOLOR_pcolColorTable[n]; }

class HighwayView : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    SetS32("CVEW", BIRDS_EYE_VIEW_PRIORITY);
    T_NAV_vDrawHighwayCompass(nullptr);  // no post yet: the boat's edge at the top row
  }
  static std::vector<NAV_COMPASS_POST> Posts()
  {
    NAV_COMPASS_POST p[NAV_COMPASS_POSTS];
    const U32 n = T_NAV_u32HighwayCompassPosts(p);
    return std::vector<NAV_COMPASS_POST>(p, p + n);
  }
};

TEST_F(HighwayView, SeventeenPostsFortyDegreesEachSideLargeEvery15)
{
  const struct {
    bool magnetic;
    float heading;
    S32 first;
  } cases[] = {{false, 0, 320}, {false, 93, 50}, {true, 0, 315}};
  for (const auto& c : cases) {
    SetU32("SUHD", c.magnetic ? U_DEG_MAGNETIC : 0);
    SetFloat("IMGV", 7.4f);
    Highway pane(12, 1000, 0.125);
    pane.v.fHeading = c.heading;
    T_NAV_vDrawHighwayCompass(&pane.v);
    const std::vector<NAV_COMPASS_POST> posts = Posts();
    ASSERT_EQ(17u, posts.size()) << c.heading;
    for (U32 i = 0; i < posts.size(); i++) {
      const S32 h = (c.first + 5 * (S32)i) % 360;
      EXPECT_EQ(h, posts[i].nHeading) << c.heading << " " << i;
      EXPECT_EQ(h % 15 == 0, posts[i].bLarge) << h;
    }
  }
}

// The projected post moves toward the bottom: 79 rows in the highway, 90 in the 3-D view.
TEST_F(HighwayView, AtLevel22TheCompassRadiusIs2To18Metres)
{
  ASSERT_EQ(0u, T_INFO_u32XOrigin());
  for (BOOLEAN summit : {FALSE, TRUE}) {
    Highway pane(22, 400000, 0.001);
    pane.v.fHeading = 0;
    pane.v.bSummitRender = summit;
    if (summit) {  // the 3-D task's renderer with its camera over the pane's centre
      T_CHART_3D_vInitState();
      pane.v.nWindowWidth = 800, pane.v.nWindowHeight = 480;
      pane.v.ptDataOrigin = pane.v.ptOffsetCenterMM;
      T_CHART_3D_vUpdate3DView(&pane.v);
    }
    T_NAV_vDrawHighwayCompass(&pane.v);
    const std::vector<NAV_COMPASS_POST> posts = Posts();
    ASSERT_EQ(17u, posts.size()) << summit;
    const POINT projected = T_NAV_ptPerspectiveProject(&pane.v, POINT{0, 1 << 18});
    EXPECT_EQ(0, posts[8].nHeading);
    EXPECT_EQ(projected.x, posts[8].ptAt.x) << summit;
    EXPECT_EQ(projected.y - (summit ? 90 : 79), posts[8].ptAt.y) << summit;
  }
}

// The full 800-pixel bird's-eye pane (centre row 551, eye 2^(s - 6) m back, 14 << (32 - s)
// pixels per 2^20 m): the posts, moved toward the bottom onto the sky band, are on the screen.
TEST_F(HighwayView, PostsShowOnAFullBirdsEyePaneAtEveryScale)
{
  ASSERT_EQ(0u, T_INFO_u32XOrigin());
  for (S32 s : {10, 14, 18, 22}) {
    Highway pane(s, 1 << (s - 6), 14.0 * pow(2.0, 12 - s), 551);
    pane.v.fHeading = 40;
    T_NAV_vDrawHighwayCompass(&pane.v);
    const std::vector<NAV_COMPASS_POST> posts = Posts();
    ASSERT_FALSE(posts.empty()) << s;
    for (const NAV_COMPASS_POST& p : posts) {
      EXPECT_GE(p.ptAt.y, 0) << s << " " << p.nHeading;
      EXPECT_LE(p.ptAt.y + kLargePostRows, SCREEN_HEIGHT) << s << " " << p.nHeading;
    }
    EXPECT_FALSE(pane.Changed().empty()) << s << ": the posts are drawn";
  }
}

TEST_F(HighwayView, EveryCompassPassStartsTheBoatEdgeAfresh)
{
  // The boat two eye offsets ahead; level 8 puts the posts 16 m out, below the boat's rows.
  const auto frame = [](S32 level) {
    Highway pane(level, 1000, 0.125);
    pane.v.ptBoatMM = pane.At(0, 2000);
    T_NAV_vDrawHighwayCompass(&pane.v);
    T_NAV_vDrawHighwayOverlay(&pane.v);
    return T_NAV_nHighwayBoatIndex(nullptr);
  };
  EXPECT_EQ(-1, frame(8));
  EXPECT_EQ(0, frame(16));  // posts far out again: the boat shows
}

TEST_F(HighwayView, BoatPictureByCameraHeadingSquashedByRow)
{
  const struct {
    float camera;
    S32 index;
  } cases[] = {{123, 0}, {33, 9}, {0, 0}};
  for (const auto& c : cases) {
    SetFloat("ICHD", c.camera);
    Highway pane(12, 1000, 0.125);
    pane.v.fBoatHeading = 123;
    T_NAV_vDrawHighwayOverlay(&pane.v);
    EXPECT_EQ(c.index, T_NAV_nHighwayBoatIndex(nullptr)) << c.camera;
  }
  // 40 rows: to 0.7071 of them at rows up to 240, to 0.4226 above.
  const struct {
    S32 horizon, rows;
  } rows[] = {{300, 28}, {400, 17}};
  for (const auto& r : rows) {
    Highway pane(12, 1000, 0.125, r.horizon);
    T_NAV_vDrawHighwayOverlay(&pane.v);
    S32 drawn = 0;
    ASSERT_EQ(0, T_NAV_nHighwayBoatIndex(&drawn));
    EXPECT_EQ(r.rows, drawn) << r.horizon;
    const Box b = BoxOf(pane.Changed());
    EXPECT_LE(b.t - b.b + 1, r.rows) << r.horizon;
  }
}

class HighwayRoute : public HighwayView {
 protected:
  void Route(Pane& pane)
  {
    const U16 a = Waypoint(pane.At(-300, -200), "Start"), b = Waypoint(pane.At(-100, 700), "Bend");
    const U16 c = Waypoint(pane.At(300, 1500), "Reef"), d = Waypoint(pane.At(100, 3000), "Harbour");
    g_NAV_CurrentRoute = ROUTE{};
    for (U16 w : {a, b, c, d}) g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount++] = w;
    Navigating(2);
    SetU32("INIP", 2);
    SetFloat("SNAO", 60);
    SetFloat("SNAA", 80);
  }
};

TEST_F(HighwayRoute, ManOverboardKeepsTheThreeColoursAndNoLimits)
{
  SetBool("CCNC", true);
  for (bool mob : {true, false}) {
    g_NAV_u16MOBWaypoint.store(mob ? 5 : NAV_NO_MOB);
    Highway pane(12, 1000, 0.125);
    Route(pane);
    T_NAV_vDrawHighwayOverlay(&pane.v);
    EXPECT_EQ(mob, pane.Count(Entry(7)) > 0) << mob;    // passed leg
    EXPECT_EQ(mob, pane.Count(Entry(24)) > 0) << mob;   // active leg
    EXPECT_EQ(mob, pane.Count(Entry(238)) > 0) << mob;  // coming leg
    // Continuous navigation: one line from the boat to the last waypoint, in the limits' colour.
    EXPECT_EQ(!mob, pane.Count(Entry(20)) > 0) << mob;
  }
  g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
}

TEST_F(HighwayRoute, PictureOfTheOverlayAndCompass)
{
  Highway pane(12, 600, 0.6, 470);
  pane.Water();
  Route(pane);
  SetU32("ITWP", Waypoint(pane.At(-200, 800)));
  SetFloat("CNDA", 40);
  SetS32("IDLT", pane.At(0, 0).y);
  SetS32("IDLN", pane.At(0, 0).x);
  SetFloat("TRLX", 20);
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x + 100, kCentre.y - 300}, 0, FALSE);
  for (int i = 0; i < 20; i++) U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x + 100 - 15 * i, kCentre.y - 300 + 60 * i}, 0, FALSE);
  SetU32("SNCP", TRACK_STYLE_WIDE_LINE);
  SetU32("SNCC", 4);
  pane.v.fHeading = 10;
  T_NAV_vDrawHighwayOverlay(&pane.v);
  T_NAV_vDrawHighwayCompass(&pane.v);
  EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "highway"));
}

}  // namespace
