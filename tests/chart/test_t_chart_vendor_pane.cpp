// The chart task's detailed pass over a generated vendor card, through the linked vendor library:
// the chart stands where the pane's geometry (the boat's and the latitude/longitude grid's) puts
// its chart metres, moves with the boat, and on the black palette shows its black and white swapped.
#include <gtest/gtest.h>

#include <setjmp.h>

#include <vector>

#include "bp_portservices.h"
#include "chart_cards.h"
#include "chart_fixture.h"
#include "g_color.h"
#include "gen_vendorchart.h"
#include "l_sema.h"
#include "t_chart_int.h"
#include "t_chart_load.h"
#include "t_chart_render.h"
#include "t_chart_seam.h"
#include "t_chart_vendor.h"
#include "u_chart_cache.h"
#include "u_chart_generic_int.h"

using namespace chart_test;

namespace chart_vendor_pane_test {

enum { SCALE = 14 };

class VendorPane : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0");
    MakeBoardDir("/mnt/mmc0");
    SetBool("CSD0", true);
    const vendorchart::Bytes card = vendorchart::HarbourCard();
    ASSERT_TRUE(WriteBoardFile(kCharts + "HARBOUR.NV2", std::vector<unsigned char>(card.begin(), card.end())));
    T_CHART_vLoadCharts(0);
    ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
    header = T_CHART_pLoadedChart(0)->pDirectory->sMapHeader[0];
    T_CHART_SEAM_vSetNav(&kChartPaneNav);
    T_CHART_RENDER_vResetForTest();
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    g_CHART.bChartsAvailable = true;
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    SetU32("SCOR", 0);
    SetFloat("IHDG", 0);
    L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    L_SEMA_SetPending(SEMA_CHART_AWAKE);
  }
  void TearDown() override
  {
    T_CHART_SEAM_vSetNav(nullptr);
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0");
    MakeBoardDir("/mnt/mmc0");
    T_CHART_vLoadCharts(0);
    ChartTest::TearDown();
  }
  // Chart metres of a place in the harbour map's units (4096 a side).
  POINT Metres(int u, int v) const
  {
    MAPCONTEXT2 m = {};
    m.sMapHeader = header;
    POINT p = {0, 0};
    ch2_PixelToMeter(&m, POINT{u << 14, v << 14}, &p);
    return p;
  }
  // The detailed picture of the main pane with the boat at a place of the map, rendered afresh.
  const CHART_IMAGE* Render(POINT boat)
  {
    T_CHART_vInitPool();
    SetS32("ILAT", boat.y);
    SetS32("ILON", boat.x);
    if (!T_CHART_bBackgroundRender(SCALE, CHART_TYPE_MAIN)) return nullptr;
    for (U32 i = 0; i < CHART_IMAGE_COUNT; i++)
      if (T_CHART_pImage(i)->nChartScale == SCALE && T_CHART_pImage(i)->bRenderComplete) return T_CHART_pImage(i);
    return nullptr;
  }
  // The picture column where the pane's geometry puts an easting: the centre pixel plus the
  // distance from the boat at the picture's density (north up).
  static double Column(const CHART_IMAGE* p, POINT boat, S32 x)
  {
    return CHART_IMAGE_WIDTH / 2 + (double)(x - boat.x) * p->nPixelsPerMMM / (1 << 20);
  }
  // The columns of a row where the colour changes.
  static std::vector<S32> Edges(const CHART_IMAGE* p, S32 y)
  {
    std::vector<S32> out;
    for (S32 x = 1; x < CHART_IMAGE_WIDTH; x++)
      if (*G_BMP_pLogical(p->pBitmap, x, y) != *G_BMP_pLogical(p->pBitmap, x - 1, y)) out.push_back(x);
    return out;
  }
  static bool EdgeNear(const std::vector<S32>& edges, double x)
  {
    for (S32 e : edges)
      if (e >= x - 2 && e <= x + 2) return true;
    return false;
  }
  MAPHEADER2 header = {};
};

// The depth contours at 2 and 10 m are straight north-south lines at map units 2000 and 2800: the
// picture shows them in the columns the boat's place and the picture's density give, and a boat
// 600 m further east sees them 600 m further west.
TEST_F(VendorPane, TheChartStandsWhereThePaneGeometryPutsItsMetresAndMovesWithTheBoat)
{
  const POINT c2000 = Metres(2000, 0), c2800 = Metres(2800, 0);
  const S32 row = CHART_IMAGE_HEIGHT / 2 - 120;  // clear of the soundings and the anchorage
  for (const POINT boat : {Metres(2300, 600), POINT{Metres(2300, 600).x + 600, Metres(2300, 600).y}}) {
    SCOPED_TRACE(boat.x);
    const CHART_IMAGE* p = Render(boat);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(100, p->s32RenderingPercentage);
    ASSERT_GT(p->nPixelsPerMMM, 1 << 17);  // the contours 2.2 km apart both inside the picture
    ASSERT_LT(p->nPixelsPerMMM, 1 << 19);
    const std::vector<S32> edges = Edges(p, row);
    EXPECT_TRUE(EdgeNear(edges, Column(p, boat, c2000.x))) << Column(p, boat, c2000.x);
    EXPECT_TRUE(EdgeNear(edges, Column(p, boat, c2800.x))) << Column(p, boat, c2800.x);
  }
}

// The black-background palette swaps the chart's black and white, so the presentation stays in
// day mode under every palette: the harbour's night picture is its day picture with black and
// white changed places (deep water and the background black, the coastline, soundings and texts
// white, the grey contours grey). The library's night mode on top of the swap would draw the
// contours black and leave deep water white.
TEST_F(VendorPane, TheBlackPaletteShowsTheDayPictureWithBlackAndWhiteSwapped)
{
  static MAPCONTEXT2 m;
  m = MAPCONTEXT2{};
  m.sMapHeader = header;
  m.sVideoSize = VIDEOMEMORYSIZE2{64, 64};
  std::vector<U16> pixels(64 * 64);
  GR_CONTEXT gc = {};
  gr_InitGC(&gc, PIXELDIM{64, 64}, (VSCREENPTR)pixels.data());
  const T_CHART_VENDOR* v = T_CHART_pLinkedVendor();
  for (S32 palette : {-1, 1, 2, 3, 4}) {
    SCOPED_TRACE(palette);
    if (palette < 0) H_DATABASE_vDeleteEntry(Id("SPAL"));
    else SetU32("SPAL", (U32)palette);
    T_CHART_WINDOWINFO w = {};
    v->pltr_InitWL(&w, &gc, &m);
    BOOLEAN bDrawn = FALSE;
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) v->pltr_DrawLayer(&w, &bDrawn);
    EXPECT_EQ(PL_DISPMODE_DAY, w.sDb.DispMode);
  }
  const POINT boat = Metres(1800, 600);
  const auto picture = [&](U32 palette) {
    SetU32("SPAL", palette);
    T_CHART_vLoadPalette(palette);
    std::vector<COLOR> out;
    const CHART_IMAGE* p = Render(boat);
    if (!p) return out;
    for (S32 y = 0; y < CHART_IMAGE_HEIGHT; y++)
      for (S32 x = 0; x < CHART_IMAGE_WIDTH; x++) out.push_back(*G_BMP_pLogical(p->pBitmap, x, y));
    return out;
  };
  const std::vector<COLOR> day = picture(1), night = picture(3);
  T_CHART_vLoadPalette(1);
  ASSERT_EQ(day.size(), night.size());
  ASSERT_FALSE(day.empty());
  size_t differ = 0, black = 0, white = 0;
  for (size_t i = 0; i < day.size(); i++) {
    const COLOR want = day[i] == 0x0000 ? 0xFFFF : day[i] == 0xFFFF ? 0x0000 : day[i];
    black += day[i] == 0x0000, white += day[i] == 0xFFFF;
    if (night[i] != want && differ++ < 5) ADD_FAILURE() << "pixel " << i % CHART_IMAGE_WIDTH << "," << i / CHART_IMAGE_WIDTH;
  }
  EXPECT_EQ(0u, differ);
  EXPECT_GT(black, (size_t)CHART_IMAGE_HEIGHT);  // the coastline and the soundings
  EXPECT_GT(white, day.size() / 10);             // deep water
}

// The card's port-services table as the loader reads it: the closest site of each kind to a boat
// in the harbour is the generator's port, tide station and current station, at their metres.
TEST_F(VendorPane, ItsPortServicesTableHoldsThePortAndTheStations)
{
  BPTABLE* t = (BPTABLE*)T_CHART_pBluePagesTable(0, FALSE);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->SiteDataTab.nrecords, 3u);
  const POINT boat = Metres(2300, 1800);
  const struct {
    S32 qualifier;
    const int* units;
  } kinds[] = {{PORT, vendorchart::HarbourPortUnits}, {TIDE_STATION, vendorchart::HarbourTideUnits},
               {CURRENT_STATION, vendorchart::HarbourCurrentUnits}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.qualifier);
    ASSERT_EQ(bp_SetSiteFilters(t, k.qualifier, ALL_SITES, nullptr), BP_OK);
    U16 found[3] = {0, 0, 0};
    ASSERT_EQ(bp_GetClosestPortCodes(t, boat.x, boat.y, found, 2), BP_OK);
    ASSERT_EQ(found[0], 1) << "one site of the kind";
    BP_POINT at{};
    ASSERT_EQ(bp_GetPortCoord(t, found[1], &at), BP_OK);
    const POINT want = Metres(k.units[0], k.units[1]);
    EXPECT_NEAR(at.x, want.x, 2);
    EXPECT_NEAR(at.y, want.y, 2);
  }
}

}  // namespace chart_vendor_pane_test
