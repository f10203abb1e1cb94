// The autopilot's paths on a chart pane: the contour choices, the planned circle from its lists or
// as pixel arcs, the navigated circle with its ring, label and start arrow, the followed contour
// track with its approach line and the recording with its line to the vessel.
#include "overlay_fixture.h"
#include "route_fixture.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_draw.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "u_convert.h"

namespace overlay_test {
namespace {

const POINT kCorvio = {-9350309, 4030779};

class CorvioDraw : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    T_NAV_CORVIO_NBR_vReset();
    T_NAV_CORVIO_FTC_vResetForTest();
    T_NAV_CORVIO_CIRCLE_vResetForTest();
    SetPosition(kCorvio);
  }
  void TearDown() override
  {
    H_MEMORY_vFree(g_NAV_tNavTrlxData.pTrailix);
    g_NAV_tNavTrlxData.pTrailix = nullptr;
    T_NAV_CORVIO_FTC_vResetForTest();
  }
  static COLOR Corvio(U32 n) { return COLOR_vGetCorvioColorDef(n); }
  // A circle to plan north-east of the boat: its nearest point lies to the south-west.
  static void PlanCircle(double radius, S32 northEast = 60)
  {
    SetFloat("IHDG", 0.0f);
    const POINT centre = {kCorvio.x + northEast, kCorvio.y + northEast};
    ASSERT_TRUE(T_NAV_bInitializeCircleMode(&centre));
    ASSERT_TRUE(T_NAV_bUpdateCircleModeRaidus(radius, FALSE, &g_NAV_CircleModePlanning, TRUE));
  }
  // Mean position of the pixels of one colour.
  static std::pair<double, double> Centroid(const Pane& p, COLOR c)
  {
    double x = 0, y = 0;
    int n = 0;
    for (PIXEL j = 0; j < SCREEN_HEIGHT; j++)
      for (PIXEL i = 0; i < SCREEN_WIDTH; i++)
        if (p.canvas.at(i, j) == c) x += i, y += j, n++;
    return n ? std::pair{x / n, y / n} : std::pair{0.0, 0.0};
  }
  // Pixels of the start arrow's magenta (its rotated edges blended) left and right of a column.
  static std::pair<int, int> ArrowLeftRight(const Pane& p, int column)
  {
    int left = 0, right = 0;
    for (PIXEL j = 0; j < SCREEN_HEIGHT; j++)
      for (PIXEL i = 0; i < SCREEN_WIDTH; i++) {
        const COLOR c = p.canvas.at(i, j);
        if ((c >> 11) >= 22 && ((c >> 5) & 0x3F) <= 16 && (c & 0x1F) >= 14) (i < column ? left : right)++;
      }
    return {left, right};
  }
  static void Choice(FTC_CONTOUR_SELECT* s, S32 east)
  {
    POINT pts[2] = {{kCorvio.x + east, kCorvio.y - 100}, {kCorvio.x + east, kCorvio.y + 100}};
    T_NAV_CORVIO_vSetSelection(s, pts, 2);
  }
};

TEST_F(CorvioDraw, ContourChoicesInTheOptionColoursButNotAtThePointOfSale)
{
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_ENGINE;
  Choice(&g_NAV_tFtcDPLContourSelect1, -50);
  Choice(&g_NAV_tFtcDPLContourSelect2, 50);
  Pane p(13, kCorvio);
  p.Draw();
  EXPECT_GT(p.Count(Corvio(21)), 50);
  EXPECT_GT(p.Count(Corvio(22)), 50);
  SetU32("CCST", STATE_POINT_OF_SALE);
  SetBool("IPCG", true);
  Pane pos(13, kCorvio);
  pos.Draw();
  EXPECT_EQ(pos.Count(Corvio(21)), 0);
}

// From the list (above level 12) or as a pixel ring; the centre and the label stay without it.
TEST_F(CorvioDraw, NavigatedRingIsLeftOutUnderThreePixels)
{
  struct Case {
    S32 level;
    double radius;
    bool ring;
  };
  for (const Case c : {Case{13, 30.0, true}, Case{19, 30.0, false}, Case{12, 30.0, true}, Case{12, 2.0, false}}) {
    T_NAV_vUpdateNetworkPatternMode(0, 1, 0, 0, c.radius, kCorvio.x, kCorvio.y);
    Pane p(c.level, kCorvio);
    const S32 r = T_NAV_CORVIO_s32RadiusPixels(&p.v, c.radius);
    EXPECT_EQ(r >= 3, c.ring) << c.level << " radius " << r;
    p.Draw();
    EXPECT_EQ(p.Count(gCOLOR_pcolColorTable[37]) > 0, c.ring) << c.level << " " << c.radius;
    EXPECT_GT(p.Count(gCOLOR_pcolColorTable[238]), 100) << c.level << " " << c.radius;  // the label box
  }
}

// The two halves of the planned circle start at the point nearest the boat (south-west): the
// second direction runs up through west and north, the first down through south and east, from
// the lists at level 13 and as pixel arcs at level 12.
TEST_F(CorvioDraw, PlannedCircleHalvesFromTheListsOrAsPixelArcs)
{
  PlanCircle(30.0);
  for (S32 level : {13, 12}) {
    Pane p(level, kCorvio);
    p.Draw();
    POINT z = NAV_ptRelative(&p.v, POINT{kCorvio.x + 60, kCorvio.y + 60});
    T_NAV_vToPixel(&p.v, &z, FALSE);
    const auto second = Centroid(p, Corvio(22)), first = Centroid(p, Corvio(21));
    EXPECT_GT(p.Count(Corvio(22)), 20) << level;
    EXPECT_LT(second.first, z.x) << level;
    EXPECT_GT(second.second, z.y) << level;
    EXPECT_GT(first.first, z.x) << level;
    EXPECT_LT(first.second, z.y) << level;
  }
  // At the point of sale neither form is drawn.
  SetU32("CCST", STATE_POINT_OF_SALE);
  SetBool("IPCG", true);
  for (S32 level : {13, 12}) {
    Pane p(level, kCorvio);
    p.Draw();
    EXPECT_EQ(p.Count(Corvio(21)) + p.Count(Corvio(22)), 0) << level;
  }
}

TEST_F(CorvioDraw, CircleLabelReadsTheRadiusInTheDistanceUnit)
{
  struct Case {
    float radius;  // < 0: no 'SPCN'
    U32 units;
    const char* label;
  };
  const Case cases[] = {{9.144f, U_STAT_MILES, "30ft"}, {9.144f, U_NAUT_MILES_FT, "30ft"}, {9.144f, U_METRES, "9m"},
                        {9.144f, U_NAUT_MILES_M, "9m"}, {-1, U_STAT_MILES, "20ft"},      {-1, U_METRES, "6m"}};
  for (const Case& c : cases) {
    if (c.radius < 0) H_DATABASE_vDeleteEntry(FCC("SPCN"));
    else SetFloat("SPCN", c.radius);
    SetU32("SUDS", c.units);
    char text[16];
    T_NAV_CORVIO_vCircleLabel(text, sizeof text);
    EXPECT_STREQ(text, c.label) << c.units;
  }
}

// The start arrow at circle point 0 (north of the centre) points the way the motor turns there:
// west counter-clockwise, east clockwise; at either level.
TEST_F(CorvioDraw, NavigatedCircleStartArrowTurnsWithTheDirection)
{
  struct Case {
    S32 level, direction;
    bool west;
  };
  for (const Case c : {Case{13, -1, true}, Case{13, 1, false}, Case{12, -1, true}, Case{12, 1, false}}) {
    T_NAV_vUpdateNetworkPatternMode(0, c.direction, 0, 0, 30.0, kCorvio.x, kCorvio.y);
    Pane p(c.level, kCorvio);
    p.Draw();
    const auto [left, right] = ArrowLeftRight(p, 400);
    ASSERT_GT(left + right, 50) << c.level;
    EXPECT_EQ(left > right, c.west) << c.level << " " << c.direction << ": " << left << " left, " << right;
    EXPECT_GT(p.Count(gCOLOR_pcolColorTable[238]), 100) << c.level;  // the label box
  }
}

TEST_F(CorvioDraw, FollowedContourHasItsApproachLineAndTheRecordingItsLineToTheVessel)
{
  SetBool("SIUF", true);
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  t->tHeader.nCount = 2, t->tHeader.u32Color = 19, t->tHeader.u32Style = 1;
  t->aTrackPoints[0] = POINT{kCorvio.x + 80, kCorvio.y + 80};
  t->aTrackPoints[1] = POINT{kCorvio.x + 80, kCorvio.y + 150};
  T_NAV_CORVIO_vCalculateLLURPoints(t);
  g_NAV_tNavTrlxData = NAV_TRAILIX_FOLLOW{t, FALSE, NAV_NO_WAYPOINT, 0, TRAILIX_TYPE_FTC, TRUE, kCorvio};
  Pane p(13, kCorvio);
  p.Draw();
  EXPECT_GT(p.Count(Corvio(19)), 40);
  // Without a fix the recording is still drawn and the error raised.
  g_NAV_tNavTrlxData.eTrlxType = TRAILIX_TYPE_RECORDING;
  t->tHeader.u32Color = 17;
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  Pane q(13, kCorvio);
  const std::string log = Logged([&q] { q.Draw(); });
  EXPECT_TRUE(Has(log, "GPS Fix required for this operation"));
  EXPECT_GT(q.Count(Corvio(17)), 20);
}

// Reviewed pictures: the planned circle from its lists (level 13) and as pixel arcs (level 12),
// its start mark clear of the boat; the navigated circle in metres counter-clockwise from its list
// (level 13), 9.144 m in feet clockwise (level 10) and in metres counter-clockwise (level 11) as
// pixel rings; and the followed contour with its approach line over a recording with its line to
// the vessel.
TEST_F(CorvioDraw, Pictures)
{
  PlanCircle(45.0, 110);
  for (const auto& [level, name] : {std::pair{13, "circle_planned_13"}, std::pair{12, "circle_planned_12"}}) {
    Pane p(level, kCorvio);
    p.Water();
    p.Draw();
    EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, name));
  }
  struct Navigated {
    S32 level, direction, start;
    U32 units;
    double radius;
    const char* name;
  };
  T_NAV_CORVIO_CIRCLE_vResetForTest();  // no planned circle left under the navigated one
  for (const Navigated n : {Navigated{13, -1, 300, U_METRES, 91.44, "circle_navigated_13"},
                            Navigated{10, 1, 45, U_STAT_MILES, 9.144, "circle_navigated_10"},
                            Navigated{11, -1, 120, U_METRES, 9.144, "circle_navigated_11"}}) {
    const S32 east = n.level == 13 ? 130 : n.level == 11 ? 40 : 20;
    T_NAV_vUpdateNetworkPatternMode(0, n.direction, n.start, 0, n.radius, kCorvio.x + east, kCorvio.y + east / 2);
    SetU32("SUDS", n.units);
    Pane p(n.level, kCorvio);
    p.Water();
    p.Draw();
    EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, n.name));
  }
  T_NAV_CORVIO_FTC_vResetForTest();
  T_NAV_CORVIO_CIRCLE_vResetForTest();
  g_NAV_CurrentFTCType = FTC_TYPE_NONE;
  SetBool("SIUF", true);
  Pane p(12, kCorvio);
  p.Water();
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  t->tHeader.nCount = 6, t->tHeader.u32Color = 19, t->tHeader.u32Style = 1;
  for (S32 i = 0; i < 6; i++) t->aTrackPoints[i] = POINT{kCorvio.x + 60 + 15 * (i % 2), kCorvio.y - 80 + 35 * i};
  T_NAV_CORVIO_vCalculateLLURPoints(t);
  g_NAV_tNavTrlxData = NAV_TRAILIX_FOLLOW{t, FALSE, NAV_NO_WAYPOINT, 2, TRAILIX_TYPE_FTC, TRUE, POINT{kCorvio.x - 10, kCorvio.y - 30}};
  p.Draw();
  for (S32 i = 0; i < 6; i++) t->aTrackPoints[i] = POINT{kCorvio.x - 150 + 25 * i, kCorvio.y + 70 + 12 * (i % 3)};
  t->tHeader.u32Color = 17;
  T_NAV_CORVIO_vCalculateLLURPoints(t);
  g_NAV_tNavTrlxData.eTrlxType = TRAILIX_TYPE_RECORDING;
  p.Draw();
  EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, "autopilot_tracks"));
}

}  // namespace
}  // namespace overlay_test
