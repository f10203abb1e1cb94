// The live map's colour bar in the corner of a chart pane (which picture, where, its range
// labels) and the depth labels of the label grid (thinning, upright text, units, the clip edge),
// with reviewed pictures.
#include <math.h>
#include <string.h>

#include <vector>

#include "nav_mail.h"
#include "chart_metres.h"
#include "overlay_fixture.h"
#include "t_nav_gps_detect.h"
#include "t_nav_livemap.h"
#include "t_nav_livemap_colors.h"
#include "t_nav_settings.h"

using namespace overlay_test;

namespace {

class LiveMapBar : public Overlay {
 protected:
  void SetUp() override
  {
    Overlay::SetUp();
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_LIVEMAP_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    SetBool("SACH", true);
    New("SACH", 1), New("SACT", 0), New("SACB", 1), New("SAC1", 1);
    SetFloat("SACN", 2.0f), SetFloat("SACX", 10.0f);
  }
  // The live-map copies would show on the pictures of the other overlay tests.
  void TearDown() override
  {
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_vSetShowDPLData(FALSE);
    T_NAV_LIVEMAP_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    Overlay::TearDown();
  }
  static void New(const char* k, U32 v)
  {
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.u32Val = v;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
  void Bottom(U32 type)
  {
    SetU32("SABT", type);
    New("SACB", 2), New("SABL", 1), New("SAHL", 0), New("SAVL", 0), New("SABC", 3), New("SAVC", 5);
  }
  // The bar's picture box on a water pane: left, bottom, right, top.
  Box Drawn(bool right = false)
  {
    Pane p(12, POINT{0, 0});
    p.Water();
    T_NAV_vRenderDPLColorBar(&p.v, right ? 1 : 0);
    return BoxOf(p.canvas.changed(kWater));
  }
};

TEST_F(LiveMapBar, PictureOfThePaletteOrTheRangeBar)
{
  struct Case {
    U32 palette;
    const ICON* picture;
  } cases[] = {{1, &Depthora_Generic_Palette_1}, {6, &Depthora_Generic_Palette_4}, {11, &Depthora_Generic_Palette_8},
               {34, &Depthora_Generic_Palette_12}, {4, &Depthora_Range_ColorBar}, {5, &Depthora_Range_ColorBar},
               {12, &Depthora_Range_ColorBar}, {30, &Depthora_Range_ColorBar}};
  for (const Case& c : cases) {
    New("SAC1", c.palette);
    EXPECT_EQ(T_NAV_pDPLColorBarPicture(1), c.picture) << c.palette;
  }
  // Hardness 1..6 and vegetation 1..7; any other palette number shows the range bar.
  New("SABC", 6), New("SAVC", 7);
  EXPECT_EQ(T_NAV_pDPLColorBarPicture(2), &Depthora_Hardness_Palette_6);
  EXPECT_EQ(T_NAV_pDPLColorBarPicture(3), &Depthora_Vegetation_Palette_7);
  for (U32 bad : {0u, 8u, 0xFFFFFFFFu}) {
    New("SABC", bad), New("SAVC", bad);
    EXPECT_EQ(T_NAV_pDPLColorBarPicture(2), &Depthora_Range_ColorBar) << bad;
    EXPECT_EQ(T_NAV_pDPLColorBarPicture(3), &Depthora_Range_ColorBar) << bad;
  }
  EXPECT_EQ(T_NAV_pDPLColorBarPicture(4), &Depthora_Range_ColorBar);
  EXPECT_EQ(Depthora_Range_ColorBar.nWidth * 100 + Depthora_Range_ColorBar.nHeight, 115 * 100 + 11);
  EXPECT_EQ(Depthora_Generic_Palette_3.nWidth * 100 + Depthora_Generic_Palette_3.nHeight, 127 * 100 + 13);
  EXPECT_EQ(Depthora_Hardness_Palette_1.nHeight, 40);
  EXPECT_EQ(Depthora_Vegetation_Palette_1.nHeight, 45);
  EXPECT_EQ(Depthora_Menu_Vegetation_Palette_7.nWidth * 100 + Depthora_Menu_Vegetation_Palette_7.nHeight, 170 * 100 + 29);
}

TEST_F(LiveMapBar, PlacedByViewNorthUpAndPane)
{
  // The hardness bar (127 x 40, no labels) on the 800-wide pane: x = 799 - 127 - 10 = 662.
  struct Case {
    LAYER_ID view;
    bool northUp, right;
    int left, bottom;
  } cases[] = {
      {CHART_VIEW_PRIORITY, false, false, 662, 10},
      {CHART_VIEW_PRIORITY, true, false, 662, 73},
      {CHART_INSTRUMENT_VIEW_PRIORITY, false, false, 662, 96},
      {CHART_INSTRUMENT_VIEW_PRIORITY, true, false, 662 - 113, 96},
      {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, true, false, 662 - 113, 96},
      {CHART_PLUS_CHART_VIEW_PRIORITY, true, false, 662, 10},
      {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, true, false, 662, 10},
      {CHART_PLUS_CHART_VIEW_PRIORITY, true, true, 662, 73},
  };
  Bottom(1);
  New("SABR", 1), New("SARH", 0), New("SARA", 2);
  for (const Case& c : cases) {
    SetS32("CVEW", c.view);
    SetBool("SNUP", c.northUp);
    const Box b = Drawn(c.right);
    EXPECT_EQ(b.l, c.left) << c.view << c.northUp << c.right;
    EXPECT_EQ(b.b, c.bottom) << c.view << c.northUp << c.right;
    EXPECT_EQ(b.r - b.l + 1, 127);
    EXPECT_EQ(b.t - b.b + 1, 40);
  }
}

TEST_F(LiveMapBar, DrawnOnlyWhenItsLayerShows)
{
  EXPECT_FALSE(Drawn().empty());
  New("SACT", 100);  // transparency 100 %
  EXPECT_TRUE(Drawn().empty());
  New("SACT", 0), New("SACB", 0);
  EXPECT_TRUE(Drawn().empty());
  New("SACB", 3);
  EXPECT_TRUE(Drawn().empty());
  Bottom(2);
  New("SAVL", 100);
  EXPECT_TRUE(Drawn().empty());
  New("SAVL", 0);
  const Box b = Drawn();
  EXPECT_EQ(b.t - b.b + 1, 45) << "the vegetation picture, without range labels";
}

TEST_F(LiveMapBar, ReviewedPictures)
{
  struct Case {
    const char* name;
    LAYER_ID view;
    bool northUp;
    U32 bar;  // 1 depth, 2 bottom
    U32 type;
  } cases[] = {
      {"livemap_bar_depth_range", CHART_VIEW_PRIORITY, false, 1, 1},
      {"livemap_bar_depth_feet", CHART_VIEW_PRIORITY, false, 1, 1},  // 2 and 10 m read 7 and 33
      {"livemap_bar_hardness_north_up", CHART_VIEW_PRIORITY, true, 2, 1},
      {"livemap_bar_vegetation_instrument", CHART_INSTRUMENT_VIEW_PRIORITY, true, 2, 2},
      {"livemap_bar_hardness_split", CHART_PLUS_CHART_VIEW_PRIORITY, true, 2, 1},
  };
  New("SAC1", 4);  // no picture of its own: the range bar
  for (const Case& c : cases) {
    SetS32("CVEW", c.view);
    SetBool("SNUP", c.northUp);
    if (c.bar == 2) Bottom(c.type);
    else New("SACB", 1);
    const bool feet = strstr(c.name, "feet") != nullptr;
    SetU32("YUDP", feet ? U_FEET : U_METRES);
    New("YUDP", feet ? U_FEET : U_METRES);
    Pane p(12, POINT{0, 0});
    p.Water();
    T_NAV_vRenderDPLColorBar(&p.v, 0);
    EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, c.name));
  }
}

// ---- depth labels ----

class LiveMapLabels : public LiveMapBar {
 protected:
  DPL_OVERLAY o{};
  POINT centre{};
  void SetUp() override
  {
    LiveMapBar::SetUp();
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.0, -90.0, &centre));
    o.MapLabels.bValid = TRUE;
  }
  // Label (row, col) at pixel offset (dx, dy) from the centre of the level-12 pane.
  DPL_DEPTH_LABEL& At(int row, int col, int dx, int dy, double depth, double rotation = 0)
  {
    DPL_DEPTH_LABEL& l = o.MapLabels.eDepthLabels[row][col];
    l = DPL_DEPTH_LABEL{};
    l.bIsValid = TRUE;
    MMToDegrees(POINT{centre.x + dx, centre.y + dy}, &l.dLabelLat, &l.dLabelLong);
    l.dDepth = depth, l.dRotation = rotation;
    return l;
  }
  std::set<std::pair<int, int>> Draw(Pane& p, double scale, S32 clipL = 0, S32 clipB = 0, S32 w = 800, S32 h = 480)
  {
    p.Water();
    T_NAV_vRenderDPLLabel(&p.v, p.canvas.bmp, &o, centre.x, centre.y, clipL, clipB, w, h, scale);
    return p.canvas.changed(kWater);
  }
};

TEST_F(LiveMapLabels, ThinnedByTheMapsScale)
{
  // A full grid, one label every 25 pixels.
  for (int r = 0; r < DPL_LABEL_GRID; r++)
    for (int c = 0; c < DPL_LABEL_GRID; c++) At(r, c, -330 + c * 25, -200 + r * 15, 3);
  struct Case {
    double scale;
    int step;
  } cases[] = {{1.0, 1}, {0.9, 1}, {0.6, 2}, {0.5, 2}, {0.3, 3}, {0.25, 3}, {0.2, 5}};
  for (const Case& c : cases) {
    // Count the drawn labels by their columns: a label is drawn where its pixel column shows ink.
    int drawn = 0;
    for (int r = 0; r < DPL_LABEL_GRID; r++)
      for (int col = 0; col < DPL_LABEL_GRID; col++) o.MapLabels.eDepthLabels[r][col].bNeedUpdate = FALSE;
    Pane p(12, centre);
    const auto ink = Draw(p, c.scale);
    const int per = (DPL_LABEL_GRID + c.step - 1) / c.step;
    for (int r = 0; r < DPL_LABEL_GRID; r += c.step) {
      const int y = 240 - 200 + r * 15;
      for (int col = 0; col < DPL_LABEL_GRID; col++) {
        const int x = 400 - 330 + col * 25;
        drawn += ink.count({x, y + 1}) || ink.count({x, y}) || ink.count({x + 1, y}) || ink.count({x - 1, y});
      }
    }
    EXPECT_EQ(drawn, per * per) << c.scale;
  }
}

TEST_F(LiveMapLabels, FeetUprightAndTheClipEdge)
{
  // In feet 10 m reads "33"; a label turned 120 degrees is drawn at 60.
  SetU32("YUDP", U_FEET);
  New("YUDP", U_FEET);
  At(0, 0, 0, 0, 10.0, 120.0);
  At(1, 0, -200, 100, 2.0, 0.0);
  At(2, 0, 150, -120, 4.4, -100.0);
  Pane p(12, centre);
  Draw(p, 1.0);
  EXPECT_TRUE(GOLDEN_Matches(p.canvas.bmp, "livemap_labels"));
  // The same label at 60 degrees and at 120 degrees minus 180 leave the same ink.
  At(0, 0, 0, 0, 10.0, -60.0);
  At(1, 0, 0, 0, 0, 0).bIsValid = FALSE;
  At(2, 0, 0, 0, 0, 0).bIsValid = FALSE;
  Pane q(12, centre);
  const auto a = Draw(q, 1.0);
  At(0, 0, 0, 0, 10.0, 120.0);
  Pane r(12, centre);
  EXPECT_EQ(Draw(r, 1.0), a);
  // On the clip rectangle's edge: not drawn; one pixel inside: drawn.
  Pane edge(12, centre);
  EXPECT_TRUE(Draw(edge, 1.0, 400, 0, 200, 480).empty());
  Pane inside(12, centre);
  EXPECT_FALSE(Draw(inside, 1.0, 399, 0, 200, 480).empty());
}

TEST_F(LiveMapLabels, UntrustedLabelsAreSkipped)
{
  At(0, 0, 0, 0, NAN);
  At(0, 1, 10, 0, 3).dLabelLat = INFINITY;
  At(0, 2, 20, 0, 3).dRotation = NAN;
  At(0, 3, 30, 0, 3).bNeedUpdate = TRUE;
  At(0, 4, 40, 0, 1e300, 1e300);
  Pane p(12, centre);
  const auto ink = Draw(p, 1.0);
  for (auto [x, y] : ink) EXPECT_GE(x, 400 + 30) << "only the huge one may draw";
  o.MapLabels.bValid = FALSE;
  At(1, 0, 0, 0, 5);
  Pane q(12, centre);
  EXPECT_TRUE(Draw(q, 1.0).empty());
}

}  // namespace
