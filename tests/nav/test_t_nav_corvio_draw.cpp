// The autopilot's paths on a chart pane: the contour choices, the navigated circle's ring, the
// followed contour track with its approach line and the recording with its line to the vessel.
#include "overlay_fixture.h"
#include "route_fixture.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_draw.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"

namespace overlay_test {
namespace {

const POINT kCentre = {-9350309, 4030779};

class CorvioDraw : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    T_NAV_CORVIO_NBR_vReset();
    T_NAV_CORVIO_FTC_vResetForTest();
    T_NAV_CORVIO_CIRCLE_vResetForTest();
    SetPosition(kCentre);
  }
  void TearDown() override
  {
    H_MEMORY_vFree(g_NAV_tNavTrlxData.pTrailix);
    g_NAV_tNavTrlxData.pTrailix = nullptr;
    T_NAV_CORVIO_FTC_vResetForTest();
  }
  static COLOR Corvio(U32 n) { return COLOR_vGetCorvioColorDef(n); }
  static void Choice(FTC_CONTOUR_SELECT* s, S32 east)
  {
    POINT pts[2] = {{kCentre.x + east, kCentre.y - 100}, {kCentre.x + east, kCentre.y + 100}};
    T_NAV_CORVIO_vSetSelection(s, pts, 2);
  }
};

TEST_F(CorvioDraw, ContourChoicesInTheOptionColoursButNotAtThePointOfSale)
{
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_ENGINE;
  Choice(&g_NAV_tFtcDPLContourSelect1, -50);
  Choice(&g_NAV_tFtcDPLContourSelect2, 50);
  Pane p(13, kCentre);
  p.Draw();
  EXPECT_GT(p.Count(Corvio(21)), 50);
  EXPECT_GT(p.Count(Corvio(22)), 50);
  SetU32("CCST", STATE_POINT_OF_SALE);
  SetBool("IPCG", true);
  Pane pos(13, kCentre);
  pos.Draw();
  EXPECT_EQ(pos.Count(Corvio(21)), 0);
}

TEST_F(CorvioDraw, NavigatedRingIsLeftOutUnderThreePixels)
{
  T_NAV_vUpdateNetworkPatternMode(0, 1, 0, 0, 30.0, kCentre.x, kCentre.y);
  struct Case {
    S32 level;
    bool ring;
  };
  for (const Case c : {Case{13, true}, Case{19, false}}) {
    Pane p(c.level, kCentre);
    const S32 r = T_NAV_CORVIO_s32RadiusPixels(&p.v, 30.0);
    EXPECT_EQ(r >= 3, c.ring) << c.level << " radius " << r;
    p.Draw();
    EXPECT_EQ(p.Count(gCOLOR_pcolColorTable[37]) > 0, c.ring) << c.level;
  }
}

TEST_F(CorvioDraw, FollowedContourHasItsApproachLineAndTheRecordingItsLineToTheVessel)
{
  T_NAV_pAnswers()->bAutopilotSeen = TRUE;
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  t->tHeader.nCount = 2, t->tHeader.u32Color = 19, t->tHeader.u32Style = 1;
  t->aTrackPoints[0] = POINT{kCentre.x + 80, kCentre.y + 80};
  t->aTrackPoints[1] = POINT{kCentre.x + 80, kCentre.y + 150};
  T_NAV_CORVIO_vCalculateLLURPoints(t);
  g_NAV_tNavTrlxData = NAV_TRAILIX_FOLLOW{t, FALSE, NAV_NO_WAYPOINT, 0, TRAILIX_TYPE_FTC, TRUE, kCentre};
  Pane p(13, kCentre);
  p.Draw();
  EXPECT_GT(p.Count(Corvio(19)), 40);
  // Without a fix the recording is still drawn and the error raised.
  g_NAV_tNavTrlxData.eTrlxType = TRAILIX_TYPE_RECORDING;
  t->tHeader.u32Color = 17;
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  Pane q(13, kCentre);
  const std::string log = Logged([&q] { q.Draw(); });
  EXPECT_TRUE(Has(log, "GPS Fix required for this operation"));
  EXPECT_GT(q.Count(Corvio(17)), 20);
}

}  // namespace
}  // namespace overlay_test
