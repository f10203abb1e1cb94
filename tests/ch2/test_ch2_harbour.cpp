// The card generator's harbour map drawn whole through the presentation engine: land, depth
// areas against a 5 m safety contour, the depth contours, the point layers with their symbols,
// the navaid groups with flares and light sectors, and every layer ending well; reviewed
// pictures by day and, turned by 30 degrees in large symbols, at night; and the broken twin
// whose navaid group holds 31 lights.
#include <gtest/gtest.h>
#include <math.h>

#include <memory>

#include "ch2_reader.h"
#include "g_bmp.h"
#include "g_color.h"
#include "gl_fixture.h"
#include "golden.h"
#include "gp_plt.h"
#include "pl_window.h"

namespace ch2_harbour_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 14;
const size_t LAYERS = 25;  // twelve of areas, lines and soundings, thirteen of points

struct Drawn {
  std::vector<ERRORCODE> results;
  std::unique_ptr<gl_test::Canvas> canvas;
};

struct Look {
  BOOL oldEyes, night;
  double degrees;
  float range;
};

class ChartHarbour : public testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    ASSERT_EQ(GP_SUCCESS, plt_InstallPatternsAndBitmaps());
    static FONT fonts[6];
    SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                    fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
    for (int i = 0; i < 6; i++) init[i](&fonts[i]), gr_AddFont(&fonts[i], i);
  }

  // The whole map across 1,024 pixels (a view pixel of 4 map units), every layer in turn.
  static Drawn Draw(const Bytes& card, const Look& look, const UINT16* palette = gl_test::Palette())
  {
    Drawn d;
    Use({{CHART, card}});
    g_files.blockChart = CHART;
    g_files.blockEnd = 1023;
    CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0, 1023}};
    static MAPHEADER2 headers[2];
    MAPDIRECTORY2 dir{0, 2, headers};
    ch2_ClearMapDirectory(&dir);
    EXPECT_FALSE(Jumps([&] { EXPECT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr)); }));
    EXPECT_EQ(1, dir.iNumOfMaps);
    static MAPCONTEXT2 m;
    m = MAPCONTEXT2{};
    ch2_SetMapHeader(&m, &headers[0]);
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 16, 1024, 768));
    BOOL centred = FALSE;
    EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{headers[0].slResolutionX / 2, headers[0].slResolutionY / 2}, 0, &centred));
    EXPECT_EQ(CH2_SUCCESS, ch2_CalcChartView(&m));
    ch2_SetAllLayersOn(&m);
    m.sMapView.fRange = look.range;
    d.canvas = std::make_unique<gl_test::Canvas>(1024, 768);
    gr_SetColorPalette(palette);
    auto fill = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask(32 * 768);
    gr_PolyFillInit(fill.get(), PIXELDIM{1024, 768}, (VSCREENPTR)mask.data());
    static GP_ROTCONTEXT rot;
    gr_ResetRotationContext(&rot);
    gr_SetRotationAngle(&rot, look.degrees);
    POINT centre{512, 384};
    static PLTK_WINDOWINFO w;
    pltr_InitWL(&w, &d.canvas->gc, &rot, &centre, &centre);
    for (BOOL& g : w.pltGroupOn) g = TRUE;
    PLT_CONSTDBASE db{};
    db.DepthUnit = PL_METERS;
    db.ucDepthContour = 255;
    db.ucSafetyContour = 5;
    db.pRotateInfo = &rot;
    db.pPolyFillDescr = fill.get();
    db.LightSectorsOn = PL_TOGGLE_ON;
    db.OldEyesOn = look.oldEyes ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
    db.PresentationType = PL_TOGGLE_US;
    db.DispMode = look.night ? PL_DISPMODE_NIGHT : PL_DISPMODE_DAY;
    db.ChartDetail = PL_USER;
    static PL_DRAW_FLAGS flags;
    flags = PL_DRAW_FLAGS{};
    std::vector<ERRORCODE>* results = &d.results;
    EXPECT_FALSE(Jumps([&] {
      ERRORCODE e = pltr_DrawLayer(&w, &m, nullptr, &db, TRUE, &flags);
      for (results->push_back(e); e == CH2_SUCCESS && results->size() < 40; results->push_back(e))
        e = pltr_DrawLayer(&w, &m, nullptr, &db, FALSE, &flags);
    }));
    gr_SetColorPalette(gl_test::Palette());
    return d;
  }

  static ::testing::AssertionResult Golden(const Bytes& card, const Look& look, const char* name)
  {
    Drawn d = Draw(card, look, &gCOLOR_pcolColorTable[148]);
    BITMAP bmp{};
    if (!G_BUFFERS_pCreateBitmap(1024, 768, &bmp, d.canvas->Data())) return ::testing::AssertionFailure() << "no bitmap";
    return GOLDEN_Matches(&bmp, name);
  }
};

TEST_F(ChartHarbour, TheWholeMapDrawn)
{
  const Drawn d = Draw(HarbourCard(), Look{FALSE, FALSE, 0, 1});
  EXPECT_EQ(LAYERS + 1, d.results.size());  // the layers and the end
  EXPECT_EQ(CH2_WARN_END_OF_LAYERS, d.results.back());
  // map unit u lands on pixel u / 4; v on (v - 512) / 4
  const auto at = [&](int u, int v) { return d.canvas->AtXY(u / 4, (v - 512) / 4); };
  EXPECT_EQ(0x0303, at(100, 2000));    // land
  EXPECT_EQ(0x0606, at(1700, 2200));   // 0 to 2 m: shallower than the safety contour
  EXPECT_EQ(0x0E0E, at(2100, 2000));   // 2 to 10 m: across it
  EXPECT_EQ(gl_test::BACKGROUND, at(3600, 2200));  // 33 ft and deeper: unfilled
  EXPECT_EQ(0x0808, at(2000, 2000));   // the 2 m contour over the areas
  // the lighthouse's sectors round (3400, 1400): the narrow white inside the wide one drawn at
  // 90 pixels, the wide white at 60, both in colour 11
  const auto sector = [&](double bearing, int r) {
    const double a = (-90.0 - bearing) * M_PI / 180;
    const int x = 3400 / 4 + (int)lround(r * cos(a)), y = (1400 - 512) / 4 + (int)lround(r * sin(a));
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (d.canvas->AtXY(x + dx, y + dy) == 0x0B0B) return true;
    return false;
  };
  EXPECT_TRUE(sector(30, 90));
  EXPECT_TRUE(sector(350, 60));
  EXPECT_FALSE(sector(350, 90));
  EXPECT_TRUE(d.canvas->GuardsIntact());
}

TEST_F(ChartHarbour, ReviewedPictures)
{
  EXPECT_TRUE(Golden(HarbourCard(), Look{FALSE, FALSE, 0, 1}, "harbour_points_day"));
  EXPECT_TRUE(Golden(HarbourCard(), Look{FALSE, FALSE, 0, 0.25f}, "harbour_points_near"));
  EXPECT_TRUE(Golden(HarbourCard(), Look{TRUE, TRUE, 30, 1}, "harbour_points_large_night_turned"));
}

TEST_F(ChartHarbour, ThirtyOneLightsInAGroupEndTheirLayerAlone)
{
  const Drawn d = Draw(BrokenCard("lights31"), Look{FALSE, FALSE, 0, 1});
  // every layer before the navaids drawn; the navaid layer ends at the 31st light
  ASSERT_EQ(13u, d.results.size());
  for (size_t i = 0; i + 1 < d.results.size(); i++) EXPECT_EQ(CH2_SUCCESS, d.results[i]) << i;
  EXPECT_EQ(0x8122u, d.results.back());
  EXPECT_EQ(0x0303, d.canvas->AtXY(25, 300));  // the land
  EXPECT_TRUE(d.canvas->GuardsIntact());
}

}  // namespace ch2_harbour_test
