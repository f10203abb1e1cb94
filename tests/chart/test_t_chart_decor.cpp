// Chart decorations: grid line colours and spacing, the grid and the map outlines drawn into a
// pane, the port, tide and current symbols by scale, a port table that cannot be read, and the
// layer-code callback chain.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "bp_portservices.h"
#include "chart_cards.h"
#include "chart_fixture.h"
#include "nv_nbr.h"
#include "t_chart_decor.h"
#include "t_chart_load.h"
#include "vendor_fake.h"
#include "vendor_files_fake.h"

using namespace chart_test;

namespace {

const std::string kCharts = "/mnt/mmc0/VAVUDIZIZ/CHARTS/";
const int W = 320, H = 240;

class ChartDecor : public ChartTest {
 protected:
  std::vector<U16> pixels = std::vector<U16>(W * H, 0);
  NAV_VIEW_INFO nvi{};

  void SetUp() override
  {
    ChartTest::SetUp();
    QuietChartTask({"CSL0", "CSL1", "SCSL", "SCMB", "SCLG", "CSD0"});
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    T_CHART_vSetVendorFilesForTest(&g_fakeVendorFiles);
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    SetBool("CSD0", true);
  }
  void TearDown() override
  {
    T_CHART_vSetVendorFilesForTest(nullptr);
    T_CHART_vSetVendorForTest(nullptr);
    g_portDirectoryAddress = 0;
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    ChartTest::TearDown();
  }
  void Pane(S32 scale, POINT centre)
  {
    std::fill(pixels.begin(), pixels.end(), 0);
    nvi = NAV_VIEW_INFO{};
    gr_InitGC(&nvi.GrContext, W, H, pixels.data());
    gr_ResetRotationContext(&nvi.RotContext);
    nvi.nWindowWidth = W, nvi.nWindowHeight = H;
    nvi.CenterOffset = POINT{W / 2, H / 2};
    nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
    nvi.nChartScale = scale;
    nvi.nPixelsPerMMM = (S32)(1LL << (32 - scale));
  }
  int Count(U32 colour) const
  {
    const COLOR c = gr_ColorOf(colour);
    int n = 0;
    for (U16 p : pixels) n += p == c;
    return n;
  }
  // One chart whose port table (at 20,000) holds the sites given.
  void LoadPorts(const std::vector<std::array<int, 3>>& sites, U32 claimed = 0)
  {
    std::vector<unsigned char> b = ChartFileBytes({{1000, 0}});
    b.resize(20000);
    const std::vector<unsigned char> head = {'B', 'P', 'S', '1'};
    b.insert(b.end(), head.begin(), head.end());
    PutLE(b, claimed ? claimed : sites.size(), 2);
    PutLE(b, 12, 2);
    for (const auto& s : sites) {
      PutLE(b, (unsigned)s[0], 1);
      PutLE(b, 1, 1);
      PutLE(b, 0, 2);
      PutLE(b, (unsigned)s[1], 4);
      PutLE(b, (unsigned)s[2], 4);
    }
    ASSERT_TRUE(WriteBoardFile(kCharts + "P.NV2", b));
    g_portDirectoryAddress = 20000;
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vLoadCharts(0);
  }
};

TEST(ChartGridLines, ColourBySecondsMinutesAndDegrees)
{
  struct Case {
    double deg;
    U32 colour;
  } cases[] = {
      {45 + 0.2 / 3600, 16}, {45.5, 17}, {45.5 + 15.0 / 3600, 18}, {-45.5, 17}, {-(45 + 0.2 / 3600), 16},
      {44 + 59.0 / 60 + 59.8 / 3600, 16}, {10 + 1.0 / 60 + 0.3 / 3600, 17}, {10 + 1.0 / 60 + 0.7 / 3600, 18},
  };
  for (const Case& k : cases) EXPECT_EQ(k.colour, T_CHART_LatLonLineColor(k.deg)) << k.deg;
  EXPECT_DOUBLE_EQ(0.5 / 3600, T_CHART_dLatLonSpacing(8, FALSE));
  EXPECT_DOUBLE_EQ(10, T_CHART_dLatLonSpacing(25, FALSE));
  EXPECT_DOUBLE_EQ(30, T_CHART_dLatLonSpacing(25, TRUE));
  EXPECT_DOUBLE_EQ(1.0 / 60, T_CHART_dLatLonSpacing(14, TRUE));
}

TEST_F(ChartDecor, TheGridIsDrawnFromScaleEightOn)
{
  POINT c;
  ASSERT_EQ(0, nv_DegrToMeter(45.5, 9.0, &c));
  Pane(14, c);
  T_CHART_vRenderLatLonLines(&nvi, FALSE);
  EXPECT_GT(Count(17) + Count(18), W);  // lines every 15 seconds, some on whole minutes
  Pane(7, c);
  T_CHART_vRenderLatLonLines(&nvi, FALSE);
  EXPECT_EQ(0, Count(16) + Count(17) + Count(18));
}

TEST_F(ChartDecor, MapOutlinesFollowTheMapBordersItem)
{
  ResetVendorFake();
  T_CHART_vSetVendorForTest(&g_fakeVendor);
  struct Case {
    U32 scmb;
    bool removable, drawn;
  } cases[] = {{0, true, false}, {1, true, true}, {1, false, false}, {2, false, true}};
  for (const Case& k : cases) {
    g_vendorChart.bRemovable = k.removable;
    SetU32("SCMB", k.scmb);
    Pane(20, POINT{95000, 0});  // the map's right edge 5 km east of the centre
    T_CHART_vRenderMapBorders(&nvi);
    EXPECT_EQ(k.drawn, Count(24) > 0) << k.scmb << " " << k.removable;
  }
}

TEST_F(ChartDecor, PortsShowToScaleFifteenTideAndCurrentStationsToEighteen)
{
  LoadPorts({{PORT, 100, 100}, {TIDE_STATION, -200, 50}, {CURRENT_STATION, 0, -250}, {TOWN, 10, 10}, {PORT, 900000000, 0}});
  ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
  struct Case {
    S32 scale;
    U32 symbols;
  } cases[] = {{10, 3}, {15, 3}, {16, 2}, {18, 2}, {19, 0}};
  for (const Case& k : cases) {
    Pane(k.scale, POINT{0, 0});
    EXPECT_EQ(CHART_RENDERED, T_CHART_eRenderBluePageInfo(&nvi));
    EXPECT_EQ(k.symbols, T_CHART_u32BluePageSymbolsForTest()) << k.scale;
  }
}

// A table claiming 2,000 sites in a file that ends after one: the read past the end jumps back.
TEST_F(ChartDecor, APortTableThatCannotBeReadStopsTheSymbols)
{
  LoadPorts({{PORT, 0, 0}}, 2000);
  Pane(12, POINT{0, 0});
  EXPECT_EQ(0x8100u, T_CHART_eRenderBluePageInfo(&nvi));
  LoadPorts({{PORT, 0, 0}});
  EXPECT_EQ(CHART_RENDERED, T_CHART_eRenderBluePageInfo(&nvi));
  EXPECT_EQ(1u, T_CHART_u32BluePageSymbolsForTest());
}

std::vector<int> g_chain;

TEST_F(ChartDecor, TheCallbackChainPublishesThePictureAtTheFirstPointOrLineLayer)
{
  CHART_IMAGE image{};
  image.nChartScale = -1;
  Pane(12, POINT{0, 0});
  PLTK_WINDOWINFO w = {T_CHART_vLayerCodeCallbackDrawAerialPhotos, &nvi, &image};
  g_CHART.eOverlayStyle = 2;
  w.LayerCodeCallback(&w, 6);  // an area layer: the photo step waits
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackDrawAerialPhotos, (void*)w.LayerCodeCallback);
  EXPECT_EQ(-1, image.nChartScale);
  w.LayerCodeCallback(&w, 5);  // a line layer runs the chain to its end
  EXPECT_EQ(nullptr, w.LayerCodeCallback);
  EXPECT_EQ(12, image.nChartScale);

  g_CHART.eOverlayStyle = 1;
  image.nChartScale = -1;
  w.LayerCodeCallback = T_CHART_vLayerCodeCallbackDrawAerialPhotos;
  w.LayerCodeCallback(&w, 62);  // style 1 ignores layer 62
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackDrawAerialPhotos, (void*)w.LayerCodeCallback);
  w.LayerCodeCallback(&w, 6);  // an area: the unfilled areas are filled, the grid waits
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackLatLonLines, (void*)w.LayerCodeCallback);
  w.LayerCodeCallback(&w, 61);  // the hidden step skips layer 61
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackHidden, (void*)w.LayerCodeCallback);
  w.LayerCodeCallback(&w, 92);
  EXPECT_EQ(nullptr, w.LayerCodeCallback);
  EXPECT_EQ(12, image.nChartScale);
}

}  // namespace
