// The card generator's harbour map drawn whole through the presentation engine: land, depth
// areas against a 5 m safety contour, the depth contours, and every layer ending well.
#include <gtest/gtest.h>

#include <memory>

#include "ch2_reader.h"
#include "gl_fixture.h"
#include "pl_window.h"

namespace ch2_harbour_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 14;

TEST(ChartHarbour, TheWholeMapDrawn)
{
  Use({{CHART, HarbourCard()}});
  g_files.blockChart = CHART;
  g_files.blockEnd = 1023;
  CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0, 1023}};
  MAPHEADER2 headers[2]{};
  MAPDIRECTORY2 dir{0, 2, headers};
  ch2_ClearMapDirectory(&dir);
  ASSERT_FALSE(Jumps([&] { EXPECT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr)); }));
  ASSERT_EQ(1, dir.iNumOfMaps);
  // the whole map across 1,024 pixels: a view pixel of 4 map units
  static MAPCONTEXT2 m;
  ch2_SetMapHeader(&m, &headers[0]);
  m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 16, 1024, 768));
  BOOL centred = FALSE;
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{headers[0].slResolutionX / 2, headers[0].slResolutionY / 2}, 0, &centred));
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcChartView(&m));
  ch2_SetAllLayersOn(&m);
  m.sMapView.fRange = 1;
  gl_test::Canvas canvas(1024, 768);
  auto fill = std::make_unique<GL_POLYFILL>();
  std::vector<UINT32> mask(32 * 768);
  gr_PolyFillInit(fill.get(), PIXELDIM{1024, 768}, (VSCREENPTR)mask.data());
  GP_ROTCONTEXT rot{};
  POINT centre{512, 384};
  PLTK_WINDOWINFO w;
  pltr_InitWL(&w, &canvas.gc, &rot, &centre, &centre);
  for (BOOL& g : w.pltGroupOn) g = TRUE;
  PLT_CONSTDBASE db{};
  db.DepthUnit = PL_METERS;
  db.ucDepthContour = 255;
  db.ucSafetyContour = 5;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = fill.get();
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = PL_USER;
  PL_DRAW_FLAGS flags{};
  std::vector<ERRORCODE> results;
  ASSERT_FALSE(Jumps([&] {
    ERRORCODE e = pltr_DrawLayer(&w, &m, nullptr, &db, TRUE, &flags);
    for (results.push_back(e); e == CH2_SUCCESS && results.size() < 20; results.push_back(e))
      e = pltr_DrawLayer(&w, &m, nullptr, &db, FALSE, &flags);
  }));
  EXPECT_EQ(13u, results.size());  // twelve layers and the end
  EXPECT_EQ(CH2_WARN_END_OF_LAYERS, results.back());
  // map unit u lands on pixel u / 4; v on (v - 512) / 4
  const auto at = [&](int u, int v) { return canvas.AtXY(u / 4, (v - 512) / 4); };
  EXPECT_EQ(0x0303, at(100, 2000));    // land
  EXPECT_EQ(0x0606, at(1700, 2000));   // 0 to 2 m: shallower than the safety contour
  EXPECT_EQ(0x0E0E, at(2100, 2000));   // 2 to 10 m: across it
  EXPECT_EQ(gl_test::BACKGROUND, at(3500, 2000));  // 33 ft and deeper: unfilled
  EXPECT_EQ(0x0808, at(2000, 2000));   // the 2 m contour over the areas
  EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace ch2_harbour_test
