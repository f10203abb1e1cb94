// Perspective drawing: the visible ground area's four tests at their edges, a segment from behind
// the eye clipped to the edge, breadcrumbs picked by screen row, and the shared-map tile frames
// only with shared data at 3 to 800 metres a pixel.
#include "overlay_fixture.h"
#include "t_nav_perspective.h"
#include "t_chart_3d.h"
#include "t_nav_settings.h"
#include "t_nav_views_nbr.h"
#include "u_socialdatamng.h"

using namespace overlay_test;

// Shared data for these cases: none, or the one zoom-15 tile under 45.0005 N, 80.0005 W.
static void s_sharedTile(bool present)
{
  SocialDataMng.bDisplaySocialFrames = TRUE;
  SocialDataMng.u32InventoryEntries = 0;
  if (!present) return;
  S32 x, y;
  U_SOCIALDATAMNG_LatLong2XY(45.0005, -80.0005, 15, &x, &y);
  SocialDataMng.u32InventoryQK[0] = U_SOCIALDATAMNG_u32XY2QK((U32)x << 16 | (U32)y);
  SocialDataMng.u32InventoryEntries = 1;
}

namespace {

// A bird's-eye pane: eye offset E, the horizon row y, k pixels per metre.
struct BirdsEye : Pane {
  BirdsEye(S32 eye, S32 horizonRow, double pixelsPerMetre) : Pane(12, kCentre)
  {
    v.nEyeOffsetMM = eye;
    v.nHorizonMM = 4 * eye;
    v.CenterOffset = POINT{400, horizonRow};
    v.nPixelsPerMMM = (S32)(pixelsPerMetre * 1048576);
  }
};

class Perspective : public Overlay {
 protected:
  void TearDown() override
  {
    s_sharedTile(false);
    T_NAV_SETTINGS_vResetForTest();
  }
};

TEST_F(Perspective, TheFourTestsAtTheirEdges)
{
  BirdsEye pane(1000, 400, 0.125);
  const struct {
    POINT p;
    U32 passed;
  } cases[] = {
      {{0, -500}, NAV_PV_ALL},                       // 2y' = -E: still in view
      {{0, -501}, NAV_PV_ALL & ~NAV_PV_NEAR},        // a metre farther behind
      {{0, 4000}, NAV_PV_ALL},                       // 4E ahead
      {{0, 4001}, NAV_PV_ALL & ~NAV_PV_HORIZON},     // 4E + 1: inside the side edges, past the horizon
      {{1000, 1000}, NAV_PV_ALL},                    // 2x - y = E
      {{1001, 1000}, NAV_PV_ALL & ~NAV_PV_RIGHT},
      {{-1000, 1000}, NAV_PV_ALL},                   // 2x + y = -E
      {{-1001, 1000}, NAV_PV_ALL & ~NAV_PV_LEFT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.passed, T_NAV_u32PerspectiveTests(&pane.v, c.p)) << c.p.x << "," << c.p.y;
    EXPECT_EQ(c.passed == NAV_PV_ALL, T_NAV_bPerspectiveInView(&pane.v, c.p)) << c.p.x << "," << c.p.y;
  }
  // The view's heading turns the area: 90 degrees right, east is ahead.
  gr_SetRotationAngle(&pane.v.RotContext, 90);
  EXPECT_TRUE(T_NAV_bPerspectiveInView(&pane.v, POINT{3000, 0}));
  EXPECT_FALSE(T_NAV_bPerspectiveInView(&pane.v, POINT{0, 3000}));
}

TEST_F(Perspective, ASegmentFromBehindTheEyeIsDrawnFromTheEdge)
{
  BirdsEye pane(1000, 400, 0.125);
  gr_SetColor(&pane.v.GrContext, GR_DIRECT_COLOUR | 0xFFFF);
  POINT line[] = {{0, -3000}, {0, 1000}};
  T_NAV_vRenderPerspectivePolyLineMM(line, 2, &pane.v);
  const Box b = BoxOf(pane.Changed());
  ASSERT_FALSE(b.empty());
  // The near edge (2y' = -E) lands on row 400 - 125; the far end on row 400 - 31.
  EXPECT_NEAR(b.b, 275, 2);
  EXPECT_NEAR(b.t, 369, 2);
  EXPECT_NEAR((b.l + b.r) / 2.0, 400, 2);
  // Wholly behind the eye: nothing.
  BirdsEye behind(1000, 400, 0.125);
  POINT back[] = {{-100, -3000}, {100, -600}};
  T_NAV_vRenderPerspectivePolyLineMM(back, 2, &behind.v);
  EXPECT_TRUE(behind.Changed().empty());
}

TEST_F(Perspective, BreadcrumbsByScreenRow)
{
  const COLOR nearest = C565(250, 40, 40), farthest = C565(125, 20, 20);
  const struct {
    double pixelsPerMetre;
    S32 ahead;
    COLOR expected;
  } cases[] = {{0.25, -418, nearest},   // the bottom rows: picture 0
               {0.05, 3000, farthest}};  // from 10/11 of the horizon row up: picture 10
  for (const auto& c : cases) {
    BirdsEye pane(1000, 220, c.pixelsPerMetre);
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kCentre.x, kCentre.y + c.ahead}, 0, FALSE);
    T_NAV_vRenderPerspectiveTrack(&g_NAV_CurrentTrack, &pane.v, TRUE, TRACK_STYLE_BREADCRUMBS, 0);
    EXPECT_GT(pane.Count(c.expected), 10) << c.ahead;
  }
}

TEST_F(Perspective, TileFramesOnlyWithSharedDataAtThreeTo800MetresAPixel)
{
  MESSAGE_NEW_DATA m = {};
  m.FourCharId = FCC("SACE");
  m.dbValue.u32Val = 1;
  m.bValid = TRUE;
  T_NAV_vHandleNewData(&m);
  double lat = 45.0005, lon = -80.0005;
  POINT tile{};
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(lat, lon, &tile));
  const struct {
    bool data;
    S32 level;
    bool drawn;
  } cases[] = {{false, 14, false}, {true, 14, true}, {true, 13, false}, {true, 22, false}};  // 4, 2 and 1,024 m a pixel
  for (const auto& c : cases) {
    s_sharedTile(c.data);
    Pane pane(c.level, tile);
    T_NAV_vRenderSocialFrames(&pane.v, TRUE);
    EXPECT_EQ(c.drawn, !pane.Changed().empty()) << c.data << " " << c.level;
  }
  s_sharedTile(true);
  EXPECT_TRUE(U_SOCIALDATAMNG_bDisplayChartTiles(349525));   // 3.0 m
  EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles(349526));  // just under 3 m
  EXPECT_TRUE(U_SOCIALDATAMNG_bDisplayChartTiles(1311));     // 799.8 m
  EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles(1310));    // 800.4 m
  s_sharedTile(false);
}

}  // namespace
