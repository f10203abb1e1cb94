// Background chart rendering against the scripted vendor library: when a pane gets a new
// picture, when a stored one is kept, the aborted pass, the view task's pause, the overlay passes
// and their blend, and the quick coastline pass.
// Compiled alone: its helper Count has the name of another file's of the folder.
#include <thread>

#include "chart_fakes.h"
#include "chart_fixture.h"
#include "g_color.h"
#include "l_sema.h"
#include "t_chart_popup.h"
#include "t_chart_render.h"
#include "t_chart_seam.h"
#include "test_wait.h"
#include "u_chart_cache.h"
#include "u_chart_generic_int.h"
#include "vendor_fake.h"

using namespace chart_test;

namespace {

const T_CHART_NAV_CALLS& kChartNav = kChartPaneNav;

class ChartRender : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    ResetVendorFake();
    T_CHART_vSetVendorForTest(&g_fakeVendor);
    T_CHART_SEAM_vSetNav(&kChartNav);
    T_CHART_RENDER_vResetForTest();
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    g_CHART.bChartsAvailable = true;
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    SetU32("SCOR", 0);
    SetS32("ILAT", 0);
    SetS32("ILON", 0);
    SetFloat("IHDG", 0);
    L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    L_SEMA_SetPending(SEMA_CHART_AWAKE);
  }
  void TearDown() override
  {
    T_CHART_vSetVendorForTest(nullptr);
    T_CHART_SEAM_vSetNav(nullptr);
    ChartTest::TearDown();
  }
  static std::vector<CHART_IMAGE*> Pictures(S32 nScale)
  {
    std::vector<CHART_IMAGE*> out;
    for (U32 i = 0; i < CHART_IMAGE_COUNT; i++)
      if (T_CHART_pImage(i)->nChartScale == nScale) out.push_back(T_CHART_pImage(i));
    return out;
  }
  static bool Signalled(SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; }
};

TEST_F(ChartRender, APaneGetsADetailedPictureOnceAndKeepsIt)
{
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(4, g_stepsDrawn.load());
  const auto pics = Pictures(12);
  ASSERT_EQ(1u, pics.size());
  const CHART_IMAGE* p = pics[0];
  EXPECT_TRUE(p->bRenderComplete);
  EXPECT_EQ(100, p->s32RenderingPercentage);
  EXPECT_EQ(1 << 20, p->nPixelsPerMMM);  // 4 pixels a metre at scale 10, two scales out
  EXPECT_EQ(-25 + 10 - 12, p->nSuitability);
  EXPECT_EQ((POINT{512, 384}).x, p->ptCenterRel.x);
  EXPECT_EQ(384, p->ptCenterRel.y);
  EXPECT_TRUE(Signalled(SEMA_VIEW_UPDATE));
  EXPECT_TRUE(T_CHART_pBitmapState(FALSE)->bBitmapUpdateAvailable);
  // the background and the drawn rows
  const BITMAP* b = p->pBitmap;
  EXPECT_EQ(gCOLOR_pcolColorTable[CHART_BACKGROUND_COLOR], *G_BMP_pLogical(b, 500, 500));
  EXPECT_EQ(0x07E0, *G_BMP_pLogical(b, 500, 2));
  // the next tick keeps it
  EXPECT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(4, g_stepsDrawn.load());
  EXPECT_EQ(1u, Pictures(12).size());
}

TEST_F(ChartRender, NothingIsRenderedWithoutWhatThePaneNeeds)
{
  struct Case {
    const char* what;
    void (*spoil)();
    S32 scale;
  };
  for (const Case c : {Case{"scale 7", [] {}, 7}, {"no position", [] { H_DATABASE_vDeleteEntry(Id("ILAT")); }, 12},
                       {"no orientation", [] { H_DATABASE_vDeleteEntry(Id("SCOR")); }, 12},
                       {"heading not finite", [] { SetFloat("IHDG", NAN); }, 12},
                       {"no chart view", [] { SetS32("CVEW", SONAR_PPI_PLUS_CHART_VIEW_PRIORITY); }, 12},
                       {"charts not available", [] { g_CHART.bChartsAvailable = false; }, 12}}) {
    SetUp();
    c.spoil();
    EXPECT_FALSE(T_CHART_bBackgroundRender(c.scale, CHART_TYPE_MAIN)) << c.what;
    EXPECT_EQ(0, g_stepsDrawn.load()) << c.what;
    EXPECT_FALSE(Signalled(SEMA_CHART_SLEEP)) << c.what;
  }
}

// The nav data manager's small chart shows the items it lists, which may lie far from the boat:
// its pictures are rendered around the centre the window was last drawn with, and the map offset
// moves them as it moves the chart view's.
TEST_F(ChartRender, APopUpPictureLiesAroundThePopUpCentreNotTheBoat)
{
  std::vector<U32> buf(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp{};
  G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
  WINDOW_SPECIFICATION ws{};
  ws.currentLayer = NAV_GROUP_MAIN_LAYER;
  ws.drawWindow = WINDOW_LOCATION{.s32ClipLeft = 421, .s32ClipTop = 420, .s32ClipRight = 779, .s32ClipBottom = 280};
  const U16 items[] = {0xFFFF};
  const POINT centre = {30000, -20000};  // the boat is at (0, 0)
  T_CHART_POPUP_vResetForTest();
  T_CHART_vEnableChartInPopupWindow(TRUE);
  T_CHART_vDrawChartInPopupWindow(&bmp, &ws, &centre, items);
  ASSERT_EQ(centre.x, T_CHART_ptPopupCenterMM().x);
  SetS32("SCOT", 500);
  SetS32("SCON", -300);
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_POPUP));
  const auto pics = Pictures(12);
  ASSERT_EQ(1u, pics.size());
  EXPECT_EQ(centre.x - 300, pics[0]->ptCenterMM.x);
  EXPECT_EQ(centre.y + 500, pics[0]->ptCenterMM.y);
  T_CHART_vEnableChartInPopupWindow(FALSE);
}

TEST_F(ChartRender, NoChartOrAnEmptyMapGivesThePictureBack)
{
  g_vendorHasChart = false;
  EXPECT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0, g_stepsDrawn.load());
  EXPECT_EQ(0u, Pictures(12).size());
  // a map of no extent or no resolution is an empty view: no division by zero
  g_vendorHasChart = true;
  g_vendorDirectory.sMapHeader[0].slTopInMercatorMeters = g_vendorDirectory.sMapHeader[0].slBottomInMercatorMeters = 0;
  g_vendorDirectory.sMapHeader[0].slResolutionX = 0;
  EXPECT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0, g_stepsDrawn.load());
}

TEST_F(ChartRender, AStoredPictureFiveDegreesOffIsKeptSixIsRenderedAnew)
{
  SetU32("SCOR", 1);  // heading up
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  SetFloat("IHDG", 5);
  T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN);
  EXPECT_EQ(4, g_stepsDrawn.load());
  SetFloat("IHDG", 6);
  T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN);
  EXPECT_EQ(8, g_stepsDrawn.load());
  EXPECT_EQ(2u, Pictures(12).size());
}

TEST_F(ChartRender, AnAbortedPassIsCompleteBelowFullAndRenderedAgainThenRetired)
{
  g_stopAtStep = 3;  // after the first line layer: the picture is shown already
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  auto pics = Pictures(12);
  ASSERT_EQ(1u, pics.size());
  CHART_IMAGE* first = pics[0];
  EXPECT_TRUE(first->bRenderComplete);
  EXPECT_LT(first->s32RenderingPercentage, 100);
  g_stopAtStep = -1;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(3 + 4, g_stepsDrawn.load());
  EXPECT_EQ(-1, first->nChartScale);
  EXPECT_FALSE(first->bRenderComplete);
  pics = Pictures(12);
  ASSERT_EQ(1u, pics.size());
  EXPECT_EQ(100, pics[0]->s32RenderingPercentage);
}

TEST_F(ChartRender, TheViewTasksPauseHoldsTheCheckpointUntilResumed)
{
  EXPECT_FALSE(T_CHART_bCheckpointDetailed());
  L_SEMA_Signal(SEMA_CHART_SLEEP);
  std::atomic<int> result{-1};
  std::thread chart([&] { result = T_CHART_bCheckpointDetailed(); });
  ASSERT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_CHART_AWAKE) >= 0; }));
  EXPECT_EQ(-1, result.load());
  L_SEMA_Signal(SEMA_CHART_AWAKE);
  chart.join();
  EXPECT_EQ(FALSE, result.load());
  EXPECT_FALSE(Signalled(SEMA_CHART_SLEEP));
}

TEST_F(ChartRender, APauseWithoutResumeEndsThePassAfterFiveSeconds)
{
  g_drawSteps = 3;
  g_stepCodes[0] = 65;  // a line layer first: the picture is shown from the first step
  L_SEMA_Signal(SEMA_CHART_SLEEP);
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(1, g_stepsDrawn.load());
  EXPECT_EQ(1, g_checkpointStops);
  ASSERT_EQ(1u, Pictures(12).size());
  EXPECT_LT(Pictures(12)[0]->s32RenderingPercentage, 100);
}

TEST_F(ChartRender, BlendIsExactAndKeepsTheBaseUnderTheTransparentKey)
{
  static U32 base[2], over[2], out[2];
  BITMAP bb, bo, bout;
  G_BUFFERS_pCreateBitmap(2, 2, &bb, base);
  G_BUFFERS_pCreateBitmap(2, 2, &bo, over);
  G_BUFFERS_pCreateBitmap(2, 2, &bout, out);
  U16* b = (U16*)base;
  U16* o = (U16*)over;
  const U16 cases[4][3] = {{0xFFFF, 0x0000, 0x7BEF}, {0x1234, 0xF81F, 0x1234}, {0x0000, 0xFFFF, 0x7BEF}, {0xF800, 0x001F, 0x7800 | 0x000F}};
  for (int i = 0; i < 4; i++) b[i] = cases[i][0], o[i] = cases[i][1];
  T_CHART_vBlend(&bb, &bo, &bout, 128);
  for (int i = 0; i < 4; i++) EXPECT_EQ(cases[i][2], ((U16*)out)[i]) << i;
}

class ChartOverlayRender : public ChartRender {
 protected:
  void SetUp() override
  {
    ChartRender::SetUp();
    InstallFakes();
    for (const char* d : {"/mnt/mmc0/base", "/mnt/mmc0/sat"}) HP_MakeDirsUnder(g_root, HP_Path((std::string(d) + "/tvalemap").c_str()));
    g_layers.push_back({"/mnt/mmc0/base", "BAS", LK_TARNVALE});
    g_layers.push_back({"/mnt/mmc0/sat", "SAT", LK_TARNVALE});
    g_pictureWidth = 1;
    g_picture = {3};
    U_CHART_GENERIC_vChartCardOpen(0, 1024, 768);
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
    g_CHART.u32BaseLayerIndex = 0;
    g_CHART.s32OverlayLayerIndex = 1;
    g_CHART.pBaseCacheID = "BAS";
    g_CHART.pOverlayCacheID = "SAT";
    g_CHART.u8DepthoraUserDataAlpha = 128;
    g_calls.clear();
  }
};

// The overlay part is drawn as an overlay of the pane's layer type, the base as a plain picture.
TEST_F(ChartOverlayRender, OneCallRendersTheOverlayThenTheBaseThenBlends)
{
  g_CHART.u32SatelliteMapOption = 2;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  g_CHART.u32SatelliteMapOption = 0;
  std::vector<std::string> order;
  for (const auto& c : g_calls)
    if (c.rfind("ClCreatePath", 0) == 0 || c.rfind("ClRenderChart", 0) == 0 || c.rfind("SetOverlayInProgressTK", 0) == 0 ||
        c.rfind("ClSetLayerType", 0) == 0)
      order.push_back(c);
  EXPECT_EQ((std::vector<std::string>{"SetOverlayInProgressTK(0)", "ClSetLayerType(2)", "SetOverlayInProgressTK(1)",
                                      "ClSetLayerType(2)", "ClCreatePath(/mnt/mmc0/sat)", "ClRenderChart(1024x768)",
                                      "SetOverlayInProgressTK(0)", "ClCreatePath(/mnt/mmc0/base)", "ClRenderChart(1024x768)"}),
            order);
  std::vector<std::string> paths;
  for (CHART_IMAGE* p : Pictures(12)) paths.push_back(std::string(p->PathID, strnlen(p->PathID, 8)));
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ((std::vector<std::string>{"BAS", "BASSATO", "SAT"}), paths);
  // the next tick finds the blended picture
  g_calls.clear();
  EXPECT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0u, Count("ClRenderChart"));
}

// With no vendor chart around the centre, a lake map is drawn into the world view at the density of
// the closest lake-map scale (the fake's closest scale is half the asked metres per pixel).
TEST_F(ChartOverlayRender, WithoutAVendorChartTheLakeMapIsDrawnAtItsClosestScale)
{
  g_vendorHasChart = false;
  g_CHART.s32OverlayLayerIndex = -1;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(1u, Count("ClRenderChart"));
  const std::vector<CHART_IMAGE*> pictures = Pictures(12);
  ASSERT_EQ(1u, pictures.size());
  EXPECT_EQ((S32)1 << 21, pictures[0]->nPixelsPerMMM);
  NAV_VIEW_INFO nvi = {};
  nvi.nPixelsPerMMM = (S32)1 << 20;
  EXPECT_NEAR(U_CHART_GENERIC_dMetresPerPixel(&nvi) / 2, g_lastParams.dblScale, 1e-9);
}

TEST_F(ChartOverlayRender, APartWhoseCardDoesNotOpenEndsTheCallWithFalse)
{
  g_CHART.s32OverlayLayerIndex = 5;  // no such layer
  EXPECT_FALSE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0u, Count("ClRenderChart"));
}

TEST_F(ChartRender, TheQuickPassDrawsLandAndCoastInColourZero)
{
  static U32 buf[400 * 300 / 2];
  BITMAP b;
  G_BUFFERS_pCreateBitmap(400, 300, &b, buf);
  G_BMP_vSet(&b, 0xFFFF);
  NAV_VIEW_INFO v = {};
  v.pBitmap = &b;
  gr_InitGC(&v.GrContext, PIXELDIM{400, 300}, (VSCREENPTR)buf);
  gr_ResetRotationContext(&v.RotContext);
  v.CenterOffset = POINT{200, 150};
  v.ptCenterRel = POINT{512, 384};
  MAPCONTEXT2 ctx = {};
  EXPECT_EQ(CHART_RENDERED, T_CHART_eRenderFastMap(&ctx, &v, FALSE));
  const COLOR black = VENDOR_PALETTE_color(0);
  EXPECT_EQ(black, *G_BMP_pLogical(&b, 10, 150 - 84));   // the first coast line
  EXPECT_EQ(black, *G_BMP_pLogical(&b, 390, 150 - 74));  // the second
  EXPECT_EQ(black, *G_BMP_pLogical(&b, 300, 150));       // the point
  EXPECT_EQ(0xFFFF, *G_BMP_pLogical(&b, 200, 150));
}

TEST_F(ChartRender, ThePictureIsShownFromTheFirstPointOrLineLayerOn)
{
  T_CHART_pBitmapState(FALSE)->bBitmapUpdateAvailable = FALSE;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  // the chain ran over the two area layers, then ended at the line layer; nothing after it
  EXPECT_EQ((std::vector<UCHAR>{38, 62, 65}), g_callbackCodes);
  ASSERT_EQ(1u, Pictures(12).size());
  EXPECT_TRUE(T_CHART_pBitmapState(FALSE)->bBitmapUpdateAvailable);
  // a pass stopped among the area layers leaves a picture no pane finds
  SetUp();
  g_stopAtStep = 2;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0u, Pictures(12).size());
}

TEST_F(ChartRender, TheDetailLevelChoosesTheLayerLists)
{
  struct Case {
    const char* what;
    S32 scdl;  // -1: no item
    bool declutter;
    S32 mode;
    std::vector<UCHAR> groups;
    U32 detail;
  };
  const Case cases[] = {
      {"no level", -1, false, PLT_STANDARD_LAYERS, {}, 2},
      {"standard", 3, false, PLT_STANDARD_LAYERS, {}, 2},
      {"navigation", 1, false, PLT_LAYER_LISTS, {13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 3},
      {"underwater", 2, false, PLT_LAYER_LISTS, {29, 26, 28, 4, 2, 13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 3},
      {"basic", 0, false, PLT_LAYER_LISTS, {5, 1, 15, 20}, 3},
      {"declutter", 3, true, PLT_LAYER_LISTS, {5}, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.scdl >= 0) SetU32("SCDL", (U32)c.scdl);
    g_CHART.bChartDeclutterEnable = c.declutter;
    ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN)) << c.what;
    EXPECT_EQ(c.mode, g_layerMode) << c.what;
    if (c.mode == PLT_LAYER_LISTS) {
      EXPECT_EQ(c.groups, g_layerGroups) << c.what;
    }
    EXPECT_EQ(c.detail, g_passWindow->DrawData.u32Detail) << c.what;
  }
  g_CHART.bChartDeclutterEnable = false;
}

TEST_F(ChartRender, TheCustomLevelFollowsEveryChangeOfTheMask)
{
  SetU32("SCDL", 4);
  SetU32("SLAY", 1u << 4);  // coastline only
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ((std::vector<UCHAR>{5}), g_layerGroups);
  // the mask written by anyone (a profile, the defaults) is taken at the next pass
  SetU32("SLAY", (1u << 4) | (1u << 27));
  T_CHART_vInvalidateChartImages();
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ((std::vector<UCHAR>{5, 19}), g_layerGroups);
}

TEST_F(ChartRender, TheDrawFlagsFollowTheSettings)
{
  SetU32("YUDP", U_METRES);
  SetBool("SCSS", true);
  SetBool("SCOE", true);
  SetFloat("SCSD", 300.0f);  // capped at 255
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(1, g_spotSoundings);
  EXPECT_EQ(2u, g_passWindow->DrawData.u32TextSize);
  EXPECT_EQ(255u, g_passWindow->DrawData.u32SafetyContour);
  EXPECT_EQ(1u, g_depthUnit);  // metres
  EXPECT_FALSE(g_inverseMask);
  SetUp();
  SetU32("YUDP", U_FEET);
  SetBool("SCSS", false);
  SetFloat("SCSD", 3.0f);  // 9.8 feet
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(0, g_spotSoundings);
  EXPECT_EQ(1u, g_passWindow->DrawData.u32TextSize);
  EXPECT_EQ(9u, g_passWindow->DrawData.u32SafetyContour);
  EXPECT_EQ(2u, g_depthUnit);
}

TEST_F(ChartRender, UnderPhotosTheAreasNoChartCoveredTakeColourFifteen)
{
  g_CHART.eOverlayStyle = 1;
  SetBool("IPEN", true);
  SetS32("SPOT", 50);
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  g_CHART.eOverlayStyle = 0;
  EXPECT_TRUE(g_inverseMask);
  ASSERT_EQ(1u, Pictures(12).size());
  const BITMAP* b = Pictures(12)[0]->pBitmap;
  EXPECT_EQ(VENDOR_PALETTE_color(15), *G_BMP_pLogical(b, 500, 500));  // no area there: the unfilled colour, not the background
  EXPECT_EQ(0x07E0, *G_BMP_pLogical(b, 500, 3));             // drawn after the first line layer
  EXPECT_EQ(VENDOR_PALETTE_color(15), *G_BMP_pLogical(b, 500, 0));     // drawn in an area layer, outside any area: filled over
}

TEST_F(ChartRender, ACardReadErrorInThePassEndsItAsStopped)
{
  static const T_CHART_VENDOR s_failing = [] {
    T_CHART_VENDOR v = g_fakeVendor;
    v.pltr_DrawLayer = [](T_CHART_WINDOWINFO* w, BOOLEAN* pbDrawn) -> S32 {
      if (g_stepInPass == 1) {
        CHARTCONTEXT2 c = {CHART_CACHE_FILES - 1, 0, 0};  // a chart id no file has
        ch2_ReadByte(&c);
      }
      return g_fakeVendor.pltr_DrawLayer(w, pbDrawn);
    };
    return v;
  }();
  T_CHART_vSetVendorForTest(&s_failing);
  g_stepCodes[0] = 65;
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(1, g_stepsDrawn.load());
  ASSERT_EQ(1u, Pictures(12).size());
  EXPECT_LT(Pictures(12)[0]->s32RenderingPercentage, 100);
  // the chart task reads on
  T_CHART_vSetVendorForTest(&g_fakeVendor);
  T_CHART_vInvalidateChartImages();
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(100, Pictures(12)[0]->s32RenderingPercentage);
}

TEST_F(ChartRender, ANewTimeForTheInHouseEngineEmptiesThePool)
{
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  ASSERT_EQ(4, g_stepsDrawn.load());
  InstallFakes();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  SetU32("IDTM", 1000000);
  T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN);
  EXPECT_GE(Count("bSetBrenmarGPSTimeInSec(1000000)"), 1u);  // tide and current symbols follow the time
  // the vendor picture went with the pool: back on the vendor charts it is rendered again
  U_CHART_GENERIC_vSetEnginesForTest(nullptr, nullptr, nullptr);
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  EXPECT_EQ(8, g_stepsDrawn.load());
}

// ---- the live depth map over the shown picture

struct LiveMapCall {
  S32 x, y, l, b, w, h;
  BOOLEAN bMain;
};
std::vector<LiveMapCall> g_liveMapCalls;
const COLOR kLiveMap = 0xF00F;

const T_CHART_NAV_CALLS kLiveMapNav = [] {
  T_CHART_NAV_CALLS c = kChartNav;
  c.pfnRenderLiveMap = [](NAV_VIEW_INFO*, BITMAP* pBitmap, S32 x, S32 y, S32 l, S32 b, S32 w, S32 h, BOOLEAN bMain) {
    g_liveMapCalls.push_back({x, y, l, b, w, h, bMain});
    *G_BMP_pLogical(pBitmap, pBitmap->pixels_wide / 2, pBitmap->pixels_high / 2) = kLiveMap;  // the map at the picture's centre
  };
  c.pfnLiveMapMark = [](BOOLEAN) -> S32 { return 15; };
  return c;
}();

class ChartLiveMap : public ChartRender {
 protected:
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP page;
  NAV_VIEW_INFO v = {};
  void SetUp() override
  {
    ChartRender::SetUp();
    T_CHART_SEAM_vSetNav(&kLiveMapNav);
    T_CHART_vSetBorderPixels(SCREEN_WIDTH / 2, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, SCREEN_HEIGHT / 2);
    g_liveMapCalls.clear();
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &page, buf.data());
    v = NAV_VIEW_INFO{};
    v.pBitmap = &page;
    v.CenterOffset = POINT{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
    v.nChartScale = 12;
    gr_ResetRotationContext(&v.RotContext);
  }
  bool Show(U32 nLeftPane = 0)
  {
    BOOLEAN bOverzoom = FALSE, bCovered = FALSE, bComplete = FALSE;
    return T_CHART_bRenderingAvailable(&v, 0, 0, &bOverzoom, &bCovered, &bComplete, TRUE, FALSE, nLeftPane);
  }
  COLOR Centre() const { return *G_BMP_pLogical(&page, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2); }
};

TEST_F(ChartLiveMap, APaneShowsTheLiveMapDrawnIntoACopyOfItsPicture)
{
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  ASSERT_TRUE(Show());
  EXPECT_EQ(kLiveMap, Centre());
  ASSERT_EQ(1u, g_liveMapCalls.size());
  const LiveMapCall& c = g_liveMapCalls[0];
  // the picture's centre in chart metres; the pane's part of the picture
  EXPECT_EQ(0, c.x);
  EXPECT_EQ(0, c.y);
  EXPECT_EQ(512 - SCREEN_WIDTH / 2, c.l);
  EXPECT_EQ(384 - SCREEN_HEIGHT / 2, c.b);
  EXPECT_EQ(SCREEN_WIDTH, c.w);
  EXPECT_EQ(SCREEN_HEIGHT, c.h);
  EXPECT_TRUE(c.bMain);
  EXPECT_EQ(15, T_CHART_s32LiveMapOnPicture(FALSE));
  // the stored picture itself stays the plain chart
  EXPECT_EQ(gCOLOR_pcolColorTable[CHART_BACKGROUND_COLOR], *G_BMP_pLogical(Pictures(12)[0]->pBitmap, 512, 384));
}

TEST_F(ChartLiveMap, TheRightPaneOfAChartPairHasALiveMapOfItsOwn)
{
  SetS32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  ASSERT_TRUE(Show(0));
  ASSERT_EQ(1u, g_liveMapCalls.size());
  EXPECT_FALSE(g_liveMapCalls[0].bMain);
  EXPECT_EQ(15, T_CHART_s32LiveMapOnPicture(TRUE));
}

TEST_F(ChartLiveMap, WhileTheCursorMovesTheMapIsNotRedrawn)
{
  ASSERT_TRUE(T_CHART_bBackgroundRender(12, CHART_TYPE_MAIN));
  v.bCursorActive = TRUE;
  SetS32("ICLT", 10);
  SetS32("ICLN", 10);
  ASSERT_TRUE(Show());
  EXPECT_TRUE(g_liveMapCalls.empty());
  EXPECT_NE(kLiveMap, Centre());  // no live-map copy of this view yet: the plain picture
  // a copy of the same view made before the cursor moved is shown
  v.bCursorActive = FALSE;
  ASSERT_TRUE(Show());
  ASSERT_EQ(1u, g_liveMapCalls.size());
  v.bCursorActive = TRUE;
  SetS32("ICLT", 20);
  G_BMP_vSet(&page, 0);
  ASSERT_TRUE(Show());
  EXPECT_EQ(1u, g_liveMapCalls.size());
  EXPECT_EQ(kLiveMap, Centre());
}

}  // namespace
