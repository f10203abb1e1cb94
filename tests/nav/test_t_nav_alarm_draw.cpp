// Alarm limits: the drift circle, the arrival circle by who navigates, the corridor after a
// restart of the leg, what a man overboard hides, and the sweep split radar's floating arcs.
#include <math.h>

#include "overlay_fixture.h"
#include "t_nav_alarm_draw.h"

using namespace overlay_test;

namespace {

class NavAlarmLimits : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    Pane probe(12, kCentre);
    from = Waypoint(probe.At(-200, 0));
    mid = Waypoint(probe.At(0, 0));
    to = Waypoint(probe.At(200, 0));
    g_NAV_CurrentRoute = ROUTE{};
    for (U16 w : {from, mid, to}) g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount++] = w;
    Navigating(1);
    SetU32("INIP", 1);
    SetFloat("TRLX", 90);
    SetFloat("SNAO", 40);
    SetFloat("SNAA", 20);
    SetFloat("SIOC", 40);
    SetFloat("SIAA", 20);
    SetS32("IDLT", kCentre.y - 150);
    SetS32("IDLN", kCentre.x - 300);
  }
  static int Limits(Pane& pane)
  {
    T_NAV_vRenderAlarmLimits(&pane.v, FALSE);
    return pane.Count(VENDOR_PALETTE_color(20));
  }
  U16 from = 0, mid = 0, to = 0;
};

TEST_F(NavAlarmLimits, NoDriftCircleAtZero)
{
  SetFloat("CNDA", 0);
  Pane off(12, kCentre);
  Limits(off);
  EXPECT_EQ(0, off.canvas.at(100 + 28, 90));
  SetFloat("CNDA", 20);
  Pane on(12, kCentre);
  Limits(on);
  bool any = false;
  for (int dx = 24; dx <= 32; dx++)
    for (int dy = -2; dy <= 2; dy++) any = any || on.canvas.at(100 + dx, 90 + dy) != 0;
  EXPECT_TRUE(any);
}

TEST_F(NavAlarmLimits, AManOverboardHidesTheArrivalCircleAndCorridorNotTheDriftCircle)
{
  SetFloat("CNDA", 20);
  Pane all(12, kCentre);
  const int everything = Limits(all);
  g_NAV_u16MOBWaypoint.store(5);
  Pane mob(12, kCentre);
  const int drift = Limits(mob);
  EXPECT_GT(drift, 0);
  EXPECT_LT(drift, everything);
  // At 45 degrees north a metre is 1.4 pixels: nothing of the arrival circle (28 pixels about
  // the centre) nor of the corridor (56 either side of the leg) is left.
  for (int x = 200; x <= 440; x += 2) {
    EXPECT_EQ(0, mob.canvas.at(x, 240 + 28)) << x;
    EXPECT_EQ(0, mob.canvas.at(x, 240 + 56)) << x;
  }
}

TEST_F(NavAlarmLimits, TheAutopilotOnARouteShowsOnlyTheLastLegsArrivalInItsColour)
{
  SetBool("IPNO", true);
  SetU32("IPMD", 0);
  Pane middle(12, kCentre);
  EXPECT_EQ(0, Limits(middle));
  EXPECT_EQ(0, middle.Count(COLOR_vGetCorvioColorDef(16)));
  SetU32("INIP", 2);
  Pane last(12, kCentre);
  Limits(last);
  EXPECT_GT(last.Count(COLOR_vGetCorvioColorDef(16)), 0);
  EXPECT_EQ(0, last.Count(VENDOR_PALETTE_color(20)));  // no corridor while the autopilot navigates
}

TEST_F(NavAlarmLimits, AfterARestartTheCorridorStartsAtThePositionThen)
{
  SetFloat("SNAA", 0);
  Pane before(12, kCentre);
  Limits(before);
  // The cap behind the origin lies west of waypoint 'from' (200 m west of the centre).
  auto west = [](const Pane& p) {
    for (int x = 0; x < 200 - 20; x++)
      for (int y = 150; y < 330; y++)
        if (p.canvas.at(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(west(before));
  g_NAV_bRecalculate = TRUE;
  g_NAV_ptRecalculateOrigin = POINT{kCentre.x - 20, kCentre.y};
  Pane after(12, kCentre);
  Limits(after);
  EXPECT_FALSE(west(after));
  EXPECT_GT(after.Count(VENDOR_PALETTE_color(20)), 0);
}

// On the radar pane of a sweep-sonar split the arc points are placed in floating point: a drift
// circle of a few metres at 15 pixels a metre stays round, where whole metres would snap its
// corners to a 15-pixel grid.
TEST_F(NavAlarmLimits, SweepSplitRadarArcsArePlacedInFloatingPoint)
{
  SetU32("INIP", 0);
  SetFloat("CNDA", 7);
  SetS32("IDLT", kCentre.y);
  SetS32("IDLN", kCentre.x);
  const double radius = (S32)(7 * U_NAV_u16ScalingMMPerKm(kCentre.y) / 1024) * 15.0;
  struct Case {
    S32 view;
    double worst;  // the largest distance of a drawn pixel from the circle, pixels
  };
  for (const Case c : {Case{SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, 3.0}, Case{RADAR_PLUS_CHART_VIEW_PRIORITY, 100.0}}) {
    SetS32("CVEW", c.view);
    Pane pane(12, kCentre);
    pane.v.nPixelsPerMMM = 0;
    pane.v.fPixelsPerMM = 15.0f;
    T_NAV_vRenderAlarmLimits(&pane.v, TRUE);
    double worst = 0;
    for (auto [x, y] : pane.Changed()) worst = std::max(worst, fabs(hypot(x - 400.0, y - 240.0) - radius));
    ASSERT_FALSE(pane.Changed().empty()) << c.view;
    EXPECT_LT(worst, c.worst) << c.view;
    if (c.view == RADAR_PLUS_CHART_VIEW_PRIORITY) {
      EXPECT_GT(worst, 3.0) << "whole metres elsewhere";
    }
  }
  H_DATABASE_vDeleteEntry(FCC("CVEW"));
}

}  // namespace
