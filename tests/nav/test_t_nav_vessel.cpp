// The own vessel: its picture by heading and speed, its lines, the limit, the "COG/SOG" mark
// texts, the orientation labels and the scale-bar steps of each unit.
#include <string>

#include "overlay_fixture.h"
#include "t_nav_vessel.h"

using namespace overlay_test;

namespace {

class NavVessel : public Overlay {
 protected:
  // The pixels of the vessel alone drawn at the pane centre.
  static std::set<std::pair<int, int>> Drawn(float heading, float sog, U32 gps, U32 projection)
  {
    SetFloat("ISOG", sog);
    SetU32("GPSC", gps);
    SetFloat("IHDC", heading);
    SetU32("SCCP", projection);
    Pane pane(12, kCentre);
    pane.v.fBoatHeading = heading;
    T_NAV_vRenderBoat(&pane.v);
    return pane.Changed();
  }
};

TEST_F(NavVessel, TheSymbolTurnsInTenDegreeSteps)
{
  EXPECT_EQ(Drawn(0.0f, 2, 0, 0), Drawn(4.9f, 2, 0, 0));
  EXPECT_EQ(Drawn(10.0f, 2, 0, 0), Drawn(5.0f, 2, 0, 0));
  EXPECT_NE(Drawn(4.9f, 2, 0, 0), Drawn(5.0f, 2, 0, 0));
}

TEST_F(NavVessel, BelowTheMinimumSpeed)
{
  const auto stationary = Drawn(90, 0, 0, 1);
  // With a compass receiver the symbol follows the heading, with no course projection.
  const auto compass = Drawn(90, 0.2f, 5, 1);
  EXPECT_NE(stationary, compass);
  EXPECT_EQ(compass, Drawn(90, 0.2f, 5, 0));
  // Without a heading sensor: the stationary picture.
  EXPECT_EQ(stationary, Drawn(90, 0.2f, 0, 1));
}

TEST_F(NavVessel, BeyondTheLimitOnlyTheCursorLine)
{
  Pane pane(12, kCentre);
  pane.v.ptBoatMM = pane.At(900, 0);
  T_NAV_vRenderBoat(&pane.v);
  EXPECT_TRUE(pane.Changed().empty());
  pane.v.bCursorActive = TRUE;
  T_NAV_vRenderBoat(&pane.v);
  // One line from the cursor at the centre to the box edge, 800 pixels east: off the pane at 800.
  const Box b = BoxOf(pane.Changed());
  EXPECT_EQ(400, b.l);
  EXPECT_EQ(799, b.r);
  EXPECT_EQ(240, b.b);
  EXPECT_EQ(240, b.t);
}

TEST_F(NavVessel, CogSogMarkTexts)
{
  SetU32("SUDS", U_NAUT_MILES_M);
  const char* nm[] = {"nm", "0.9", "1.7", "2.6", "3.5"};
  char t[24], d[24];
  for (S32 i = 0; i < 5; i++) {
    T_NAV_vCogSogMarkTexts(16, i, 5.0f, t, d, sizeof t);
    EXPECT_STREQ(nm[i], d) << i;
  }
  T_NAV_vCogSogMarkTexts(16, 0, 5.0f, t, d, sizeof t);
  EXPECT_STREQ("min", t);
  T_NAV_vCogSogMarkTexts(16, 1, 5.0f, t, d, sizeof t);
  EXPECT_STREQ("5.4", t);  // 1609 m at 5 m/s
  T_NAV_vCogSogMarkTexts(16, 1, 0.001f, t, d, sizeof t);
  EXPECT_STREQ(">1 Day", t);
  T_NAV_vCogSogMarkTexts(14, 0, 5.0f, t, d, sizeof t);
  EXPECT_STREQ("m", d);  // 1550 ft apart
  T_NAV_vCogSogMarkTexts(14, 2, 5.0f, t, d, sizeof t);
  EXPECT_STREQ("945", d);
}

TEST_F(NavVessel, OrientationLabels)
{
  const struct {
    U32 scor;
    bool heading;
    const char* text;
  } cases[] = {{0, false, "N-up"}, {1, true, "H-up"}, {1, false, "COG"}, {2, false, "C-up"}, {7, false, nullptr}};
  for (const auto& c : cases) {
    H_DATABASE_vDeleteEntry(Id("IHDC"));
    if (c.heading) SetFloat("IHDC", 12);
    SetU32("SCOR", c.scor);
    const char* t = T_NAV_pcOrientationText();
    EXPECT_EQ(std::string(c.text ? c.text : "-"), std::string(t ? t : "-")) << c.scor;
  }
}

TEST_F(NavVessel, ScaleBarStepsOfEachUnit)
{
  const struct {
    U32 unit;
    S32 level;
    const char *a, *b, *c, *units;
    U32 metres;
  } cases[] = {
      {U_NAUT_MILES_M, 15, "0.25", "0.5", "0.75", "nm", 463}, {U_STAT_MILES, 21, "20", "40", "60", "sm", 32187},
      {U_KM, 8, "5", "10", "15", "m", 5},                     {U_KM, 25, "500", "1000", "1500", "km", 500000},
      {U_NAUT_MILES_FT, 14, "1000", "2000", "3000", "ft", 305}, {U_NAUT_MILES_M, 14, "250", "500", "750", "m", 250},
      {U_STAT_MILES, 12, "200", "400", "600", "ft", 61},      {U_NAUT_MILES_FT, 25, "250", "500", "750", "nm", 463000},
  };
  for (const auto& c : cases) {
    SetU32("SUDS", c.unit);
    const SCALE_BAR_LENGTHS* r = T_NAV_pGetScaleBarLengths(c.level);
    EXPECT_STREQ(c.a, r->sNumber) << c.unit << " " << c.level;
    EXPECT_STREQ(c.b, r->sNumber2);
    EXPECT_STREQ(c.c, r->sNumber3);
    EXPECT_STREQ(c.units, r->sUnits[0]);
    EXPECT_EQ(c.metres, r->nMeters);
  }
}

}  // namespace
