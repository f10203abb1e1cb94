// Chart decorations: grid line colours and spacing, the grid and the map outlines drawn into a
// pane, the port, tide and current symbols by scale, a port table that cannot be read, and the
// layer-code callback chain.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "bp_portservices.h"
#include "chart_cards.h"
#include "chart_fixture.h"
#include "g_color.h"
#include "golden.h"
#include "chart_metres.h"
#include "t_chart_decor.h"
#include "t_chart_load.h"
#include "t_chart_photos.h"
#include "t_chart_render.h"
#include "vendor_fake.h"
#include "vendor_files_fake.h"

using namespace chart_test;

namespace {

const int W = 320, H = 240;

class ChartDecor : public ChartTest {
 protected:
  std::vector<U16> pixels = std::vector<U16>(W * H, 0);
  NAV_VIEW_INFO nvi{};

  void SetUp() override
  {
    ChartTest::SetUp();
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
    T_CHART_vLoadCharts(0);  // no chart stays loaded for the suites after these
    ChartTest::TearDown();
  }
  // The pane starts in a pixel no palette entry holds, so black drawing counts too.
  static constexpr U16 kBlank = 0x0841;
  void Pane(S32 scale, POINT centre)
  {
    std::fill(pixels.begin(), pixels.end(), kBlank);
    nvi = NAV_VIEW_INFO{};
    gr_InitGC(&nvi.GrContext, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
    gr_SetPatternStatus(&nvi.GrContext, FALSE);
    VENDOR_PALETTE_vInstall();
    gr_ResetRotationContext(&nvi.RotContext);
    nvi.nWindowWidth = W, nvi.nWindowHeight = H;
    nvi.CenterOffset = POINT{W / 2, H / 2};
    nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
    nvi.nChartScale = scale;
    nvi.nPixelsPerMMM = (S32)(1LL << (32 - scale));
  }
  int Count(U32 colour) const
  {
    const COLOR c = VENDOR_PALETTE_color(colour);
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
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.5, 9.0, &c));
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

// Reviewed pictures of a pane over the chart background: the grid with the map's outline, solid
// while no border pattern is registered ('SCMB' 2: every map; 'SCMB' 1 leaves out this map, which
// is not on a card), and the port, tide and current symbols of the fixture's port table (the
// chart tests' square pictures, centred on each site).
TEST_F(ChartDecor, GoldenGridOutlinesAndPortSymbols)
{
  ResetVendorFake();
  T_CHART_vSetVendorForTest(&g_fakeVendor);
  BITMAP bmp;
  const auto paint = [&](S32 scale, POINT centre) {
    Pane(scale, centre);
    std::fill(pixels.begin(), pixels.end(), gCOLOR_pcolColorTable[CHART_BACKGROUND_COLOR]);
    G_BUFFERS_pCreateBitmap(W, H, &bmp, (U32*)pixels.data());
  };
  POINT c;
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(0.02, 0.86, &c));  // the map's right edge 4.3 km east of the centre
  for (U32 scmb : {2u, 1u}) {
    SetU32("SCMB", scmb);
    paint(17, c);
    T_CHART_vRenderLatLonLines(&nvi, FALSE);
    T_CHART_vRenderMapBorders(&nvi);
    EXPECT_EQ(scmb == 2, Count(24) > 0);
    EXPECT_TRUE(GOLDEN_Matches(&bmp, scmb == 2 ? "decor_grid_all_outlines" : "decor_grid_card_outlines"));
  }
  T_CHART_vSetVendorForTest(nullptr);
  LoadPorts({{PORT, 400, 300}, {TIDE_STATION, -600, 150}, {CURRENT_STATION, 100, -500}, {PORT, -900, -400}});
  paint(15, POINT{0, 0});
  ASSERT_EQ(CHART_RENDERED, T_CHART_eRenderBluePageInfo(&nvi));
  EXPECT_EQ(4u, T_CHART_u32BluePageSymbolsForTest());
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "decor_port_symbols"));
}

TEST_F(ChartDecor, TheCallbackChainPublishesThePictureAtTheFirstPointOrLineLayer)
{
  CHART_IMAGE image{};
  image.nChartScale = -1;
  Pane(12, POINT{0, 0});
  T_CHART_WINDOWINFO w = {};
  w.sWindow.LayerCodeCallback = T_CHART_vLayerCodeCallbackDrawAerialPhotos;
  w.pNVI = &nvi;
  w.pChartImage = &image;
  g_CHART.eOverlayStyle = 2;
  w.sWindow.LayerCodeCallback(&w.sWindow, 6);  // an area layer: the photo step waits
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackDrawAerialPhotos, (void*)w.sWindow.LayerCodeCallback);
  EXPECT_EQ(-1, image.nChartScale);
  w.sWindow.LayerCodeCallback(&w.sWindow, 5);  // a line layer runs the chain to its end
  EXPECT_EQ(nullptr, w.sWindow.LayerCodeCallback);
  EXPECT_EQ(12, image.nChartScale);

  g_CHART.eOverlayStyle = 1;
  image.nChartScale = -1;
  w.sWindow.LayerCodeCallback = T_CHART_vLayerCodeCallbackDrawAerialPhotos;
  w.sWindow.LayerCodeCallback(&w.sWindow, 62);  // style 1 ignores layer 62
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackDrawAerialPhotos, (void*)w.sWindow.LayerCodeCallback);
  w.sWindow.LayerCodeCallback(&w.sWindow, 6);  // an area: the unfilled areas are filled, the grid waits
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackLatLonLines, (void*)w.sWindow.LayerCodeCallback);
  w.sWindow.LayerCodeCallback(&w.sWindow, 61);  // the hidden step skips layer 61
  EXPECT_EQ((void*)T_CHART_vLayerCodeCallbackHidden, (void*)w.sWindow.LayerCodeCallback);
  w.sWindow.LayerCodeCallback(&w.sWindow, 92);
  EXPECT_EQ(nullptr, w.sWindow.LayerCodeCallback);
  EXPECT_EQ(12, image.nChartScale);
}

// ---- aerial photos

struct PhotoScript {
  std::vector<double> ranges;               // the ranges the catalogue was asked at
  double answerAt = 0;                      // the range factor that finds the photo (0: the first)
  std::vector<std::string> read;            // the files read
  ItlRect src{}, dst{};
  int rotations = 0;
  float angle = 0;
} g_photo;

const T_CHART_IMAGERY kImagery = {
    .ap_GetBestTopdownPhotosInfoInViewInDevice = [](SINT, AP_CHARTCONFIG*, BOOL bFirst, double dRange, SINT x0, SINT y0, SINT x1,
                                                    SINT y1, AP_SECTIONCONTEXT*, AP_TOPDOWN_INFO_PHOTOS* p) -> SINT {
      if (!bFirst) return AP_OK;
      g_photo.ranges.push_back(dRange);
      p->iNoOfPhotos = 0;
      if (g_photo.answerAt != 0 && fabs(dRange / g_photo.ranges[0] - g_photo.answerAt) > 1e-9) return AP_NO_PHOTO;
      // one photo of 100 x 100 pixels over the view's left half
      AP_TOPDOWN_INFO& t = p->sAp_TopDown_Info[0];
      snprintf((char*)t.ucFilePath, sizeof t.ucFilePath, "left.jpg");
      t.sAreaCovered = AP_VIEW_CORNERS{{x0, y0}, {(x0 + x1) / 2, y1}};
      t.usXResolution = t.usYResolution = 100;
      p->iNoOfPhotos = 1;
      return AP_OK;
    },
    .iitReadImage = [](const char* pcName, ItlImage* img, const ItlRect* s, const ItlRect* d) -> int {
      g_photo.read.push_back(pcName);
      g_photo.src = *s, g_photo.dst = *d;
      for (int y = d->top; y < d->top + d->height && y < img->height; y++)
        for (int x = d->left; x < d->left + d->width && x < img->width; x++)
          if (x >= 0 && y >= 0) ((U16*)img->data)[y * img->width + x] = 0x001F;
      return 0;
    },
    .itlRotateImage = [](const ItlImage*, ItlImage*, int sx, int sy, int dx, int dy, float a, int) {
      if (sx == 640 && sy == 640 && dx == 512 && dy == 384) g_photo.rotations++;
      g_photo.angle = a;
    },
};

class ChartPhotos : public ChartDecor {
 protected:
  CHART_IMAGE* image = nullptr;
  void SetUp() override
  {
    ChartDecor::SetUp();
    g_photo = PhotoScript{};
    T_CHART_vSetImageryForTest(&kImagery);
    T_CHART_vInitPool();
    for (const char* n : {"P.NV2", "P.AP"}) ASSERT_TRUE(WriteBoardFile(kCharts + n, {0}));
    const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (kCharts + "P.NV2").c_str(), CHART_FILETYPE_NV2);
    U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (kCharts + "P.AP").c_str(), CHART_FILETYPE_AP);
    U_CHART_CACHE_bSetupSummitCharts();
    image = T_CHART_pGetUnusedChartImage();
    G_BMP_vSet(image->pBitmap, 0xFFFF);
    image->MapContext.sMapHeader.iChartDeviceId = id;
    image->ptCenterMM = POINT{0, 0};
    // 1 m a pixel: the view 1024 x 768 m around the centre
    image->MapContext.sMapView.sLeftBottomInMM = POINT{-512, -384};
    image->MapContext.sMapView.sRightTopInMM = POINT{512, 384};
    image->MapContext.sMapView.fRange = 0.2;
    nvi = NAV_VIEW_INFO{};
    nvi.nPixelsPerMMM = 1 << 20;
    nvi.CenterOffset = POINT{512, 384};
  }
  void TearDown() override
  {
    T_CHART_vSetImageryForTest(nullptr);
    ChartDecor::TearDown();
  }
  COLOR At(S32 x, S32 y) const { return *G_BMP_pLogical(image->pBitmap, x, y); }
};

TEST_F(ChartPhotos, APhotoIsBlendedIntoThePartOfThePictureItCovers)
{
  SetS32("SPOT", 0);  // no transparency: the photo replaces the chart
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  ASSERT_EQ(1u, g_photo.read.size());
  EXPECT_EQ("/mnt/mmc0/VAVUDIZIZ/CHARTS/TOPDOWN/left.jpg", g_photo.read[0]);
  EXPECT_EQ((std::vector<int>{0, 0, 100, 100}), (std::vector<int>{g_photo.src.left, g_photo.src.top, g_photo.src.width, g_photo.src.height}));
  EXPECT_EQ((std::vector<int>{0, 0, 512, 768}), (std::vector<int>{g_photo.dst.left, g_photo.dst.top, g_photo.dst.width, g_photo.dst.height}));
  EXPECT_EQ(0x001F, At(100, 100));
  EXPECT_EQ(0xFFFF, At(900, 100));  // right of the photo the chart stays
  EXPECT_EQ(0, g_photo.rotations);
  // half transparent: each channel half photo, half chart
  G_BMP_vSet(image->pBitmap, 0xFFFF);
  SetS32("SPOT", 50);
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  const U32 a = 50 * 255 / 100;
  const U32 r = (31 * a) / 256, g = (63 * a) / 256, b = (31 * (256 - a) + 31 * a) / 256;
  EXPECT_EQ((COLOR)(r << 11 | g << 5 | b), At(100, 100));
}

TEST_F(ChartPhotos, WithoutAnAnswerTheRangeIsWidenedAndNarrowedSixTimes)
{
  g_photo.answerAt = 4;
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_EQ((std::vector<double>{0.2, 0.1, 0.4, 0.05, 0.8}), g_photo.ranges);
  g_photo = PhotoScript{};
  g_photo.answerAt = 16;  // never
  EXPECT_FALSE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_EQ(7u, g_photo.ranges.size());
  EXPECT_TRUE(g_photo.read.empty());
}

TEST_F(ChartPhotos, ARotatedChartGathersASquareAndTurnsIt)
{
  SetU32("SCOR", 1);
  nvi.nChartRotation = 30;
  ASSERT_TRUE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_EQ(1, g_photo.rotations);
  EXPECT_FLOAT_EQ(30.0f, g_photo.angle);
  // the square of half the view's diagonal (640 m) around its middle, in the 1280-pixel buffer
  EXPECT_EQ(0, g_photo.dst.left);
  EXPECT_EQ(0, g_photo.dst.top);
  EXPECT_EQ(640, g_photo.dst.width);
  EXPECT_EQ(1280, g_photo.dst.height);
}

TEST_F(ChartPhotos, AChartWithoutAPhotoFileGetsNone)
{
  U_CHART_CACHE_vCloseAllChartFiles();
  EXPECT_FALSE(T_CHART_bDrawAerialPhotos(&nvi, image));
  EXPECT_TRUE(g_photo.ranges.empty());
}

}  // namespace
