// The plan chart view against the scripted vendor library: the empty chart at a scale too small,
// the reuse of the saved window, the pane geometry with data boxes, the map offset across the
// date line, the live-map refresh, the split panes; and the scale bar and the upper-right notes.
#include <functional>

#include "chart_fixture.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "test_wait.h"
#include "l_sema.h"
#include "t_chart_render.h"
#include "t_chart_scale.h"
#include "t_chart_seam.h"
#include "t_chart_view.h"
#include "t_info.h"
#include "t_startup.h"
#include "t_view_split.h"
#include "u_wstring.h"
#include "vendor_fake.h"

using namespace chart_test;

namespace {

int g_overlays = 0;
bool g_liveMapColorBar = false;
std::vector<BOOLEAN> g_overlayFocus;
const char* const kUnits[27] = U_WSTRING_TEXT27("m");

const T_CHART_NAV_CALLS kViewNav = {
    .pfnRegisterChartDetailMenuItem = nullptr,
    .pfnIsChartPlusChartLeftView = nullptr,
    .pfnIsMyChartView = IsChart,
    .pfnIsMyChartMainView = [](LAYER_ID e, SPLIT_WINDOW_TYPE) -> BOOLEAN { return IsChart(e); },
    .pfnIsMyChartCursorView = [](LAYER_ID e, SPLIT_WINDOW_TYPE) -> BOOLEAN { return IsChart(e); },
    .pfnIsMyChartPlusChartView = [](LAYER_ID e) -> BOOLEAN { return e == CHART_PLUS_CHART_VIEW_PRIORITY ? TRUE : FALSE; },
    .pfnIsMyChartPlusChartLeftView = [](LAYER_ID, SPLIT_WINDOW_TYPE) -> BOOLEAN { return FALSE; },
    .pfnIsSonarCursorView = [](LAYER_ID, SPLIT_WINDOW_TYPE) -> BOOLEAN { return FALSE; },
    .pfnDrawChartOverlay =
        [](NAV_VIEW_INFO*, BOOLEAN bFocus, BOOLEAN) {
          g_overlays++;
          g_overlayFocus.push_back(bFocus);
        },
    .pfnSetNavUIError = nullptr,
    .pfnClearNavUIError = nullptr,
    .pfnScaleBarLengths = [](S32, T_CHART_SCALE_BAR* p) -> BOOLEAN {
      *p = T_CHART_SCALE_BAR{.sNumber = "463", .sUnits = kUnits, .nMeters = 463};
      return TRUE;
    },
    .pfnRenderLiveMap = nullptr,
    .pfnLiveMapMark = nullptr,
    .pfnWillRenderLiveMapColorBar = []() -> BOOLEAN { return g_liveMapColorBar ? TRUE : FALSE; },
    .pfnLiveMapChanged = nullptr,
};

struct Page {
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp;
  Page()
  {
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
    G_BMP_vSet(&bmp, 0x1234);
  }
  COLOR at(S32 x, S32 y) const { return *G_BMP_pLogical(&bmp, x, y); }
  // pixels of one colour inside a box (edges inclusive)
  int Count(COLOR c, S32 l, S32 b, S32 r, S32 t) const
  {
    int n = 0;
    for (S32 y = b; y <= t; y++)
      for (S32 x = l; x <= r; x++) n += at(x, y) == c;
    return n;
  }
};

COLOR Color(U32 n) { return gCOLOR_pcolColorTable[n]; }

class ChartView : public ChartTest {
 protected:
  Page page;
  WINDOW_SPECIFICATION ws = {};
  static void SetUpTestSuite()
  {
    ChartTest::SetUpTestSuite();
    G_TRUETYPE_bInit();
  }
  void SetUp() override
  {
    ChartTest::SetUp();
    ResetVendorFake();
    g_vendorHasChart = false;
    T_CHART_vSetVendorForTest(&g_fakeVendor);
    T_CHART_SEAM_vSetNav(&kViewNav);
    T_CHART_RENDER_vResetForTest();
    T_CHART_VIEW_vResetForTest();
    T_CHART_pBitmapState(FALSE)->eSavedBitmapState = SBS_NONE;
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
    g_CHART.bChartsAvailable = true;
    g_overlays = 0;
    g_overlayFocus.clear();
    g_liveMapColorBar = false;
    SetS32("CVEW", CHART_VIEW_PRIORITY);
    SetU32("SCOR", 0);
    SetS32("SNCS", 16);
    SetU32("IPFI", 1);
    SetS32("ILAT", 0);
    SetS32("ILON", 0);
    SetFloat("IHDG", 0);
    ws.currentLayer = CHART_VIEW_PRIORITY;
    ws.activeWindow = ws.drawWindowType = SPLIT_FULL_WINDOW;
    ws.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};
    L_SEMA_SetPending(SEMA_CHART_SLEEP);
    L_SEMA_SetPending(SEMA_CHART_AWAKE);
  }
  void TearDown() override
  {
    T_CHART_vSetVendorForTest(nullptr);
    T_CHART_SEAM_vSetNav(nullptr);
    g_CHART.eDataBoxOption = 0;
    ChartTest::TearDown();
  }
  void Draw() { T_CHART_vDrawChartView(&page.bmp, &ws); }
  // TRUE when the frame was composed anew (only a composition publishes the density)
  bool Composed()
  {
    H_DATABASE_vDeleteEntry(Id("ICPM"));
    Draw();
    return Exists("ICPM");
  }
  // Frames until one reuses the saved window: the re-rendering that a chart task still running
  // from an earlier case asks for on the settings written in SetUp has then arrived.
  bool Settled()
  {
    return test_support::Eventually([&] { return !Composed(); }, 5000);
  }
  bool NoteBoxAtTop(S32 nTop) const
  {
    const S32 h = (S32)G_FONTS_u32GetHeight(T_CHART_pFont14());
    return page.Count(Color(238), SCREEN_WIDTH - 40, nTop - h, SCREEN_WIDTH - 1, nTop - h) > 0;
  }
};

TEST_F(ChartView, WithoutPositionOrScaleOnlyTheBackground)
{
  H_DATABASE_vDeleteEntry(Id("SNCS"));
  Draw();
  EXPECT_EQ(SCREEN_WIDTH * SCREEN_HEIGHT, page.Count(Color(CHART_BACKGROUND_COLOR), 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1));
  EXPECT_EQ(0, g_overlays);
}

TEST_F(ChartView, ScaleSevenGivesTheEmptyChartWithNoChartAndNoPause)
{
  SetS32("SNCS", 7);
  Draw();
  EXPECT_EQ(SBS_COMPLETE, T_CHART_pBitmapState(FALSE)->eSavedBitmapState);
  EXPECT_EQ(-lsSEMA_PENDING, L_SEMA_GetWaitingTaskID(SEMA_CHART_SLEEP));
  EXPECT_EQ(Color(CHART_BACKGROUND_COLOR), page.at(400, 100));
  EXPECT_TRUE(NoteBoxAtTop(SCREEN_HEIGHT));  // "No Chart", the only note
  EXPECT_EQ(1, g_overlays);
  // the scale bar at the left edge
  EXPECT_GT(page.Count(Color(104), 2, 0, 2, SCREEN_HEIGHT - 1), 0);
}

TEST_F(ChartView, ANoChartQuickPassPausesAndResumesTheChartTask)
{
  Draw();
  EXPECT_EQ(SBS_COMPLETE, T_CHART_pBitmapState(FALSE)->eSavedBitmapState);
  EXPECT_EQ(-lsSEMA_DONE, L_SEMA_GetWaitingTaskID(SEMA_CHART_SLEEP));
  EXPECT_EQ(-lsSEMA_DONE, L_SEMA_GetWaitingTaskID(SEMA_CHART_AWAKE));
}

// (Items the chart task follows, such as 'SCOR' and 'SNCS', are changed only before a frame
// that is composed anyway: a chart task still running from an earlier case may re-render.)
TEST_F(ChartView, TheSavedWindowServesWhileTheFrameHasNotMoved)
{
  SetU32("SCOR", 1);
  ASSERT_TRUE(Composed());
  ASSERT_TRUE(Settled());
  const POINT first = T_CHART_pLastChartView()->ptCenterMM;
  SetS32("ILON", 7);  // under half a pixel of 16 m
  SetFloat("IHDG", 4);
  EXPECT_FALSE(Composed());
  EXPECT_EQ(first.x, T_CHART_pLastChartView()->ptCenterMM.x);
  SetFloat("IHDG", 5);  // the rotation moved by 5 degrees
  EXPECT_TRUE(Composed());
  SetS32("ILON", 7 + 8);  // half a pixel
  EXPECT_TRUE(Composed());
  EXPECT_FALSE(Composed());
  SetS32("SNCS", 15);
  EXPECT_TRUE(Composed());
  ws.currentLayer = CHART_ICE_VIEW_PRIORITY;  // a change of view
  EXPECT_TRUE(Composed());
}

// The pane takes the change flag it reads (the live map clears it only for a pair's right
// pane): the full pane shows its saved window again after the countdown.
TEST_F(ChartView, LiveMapChangesStopTheReuseForTenCalls)
{
  ASSERT_TRUE(Composed());
  ASSERT_TRUE(Settled());
  SetBool("CACD", true);
  EXPECT_TRUE(Composed());
  BOOLEAN bChanged = TRUE;
  EXPECT_TRUE(H_DATABASE_bFetchBoolean(Id("CACD"), &bChanged, nullptr, nullptr));
  EXPECT_FALSE(bChanged) << "taken";
  int n = 1;
  while (Composed() && n < 20) n++;
  EXPECT_EQ(10, n);
}

TEST_F(ChartView, DataBoxesMoveTheCentreRightOfTheirColumn)
{
  g_CHART.eDataBoxOption = DATA_BOXES_ON;
  Draw();
  EXPECT_EQ(160 + (800 - 160) / 2, T_CHART_pLastChartView()->CenterOffset.x);
  EXPECT_EQ(240, T_CHART_pLastChartView()->CenterOffset.y);
  g_CHART.eDataBoxOption = 0;
  T_CHART_vReRenderAll();  // as the chart task does on a data-box change
  Draw();
  EXPECT_EQ(400, T_CHART_pLastChartView()->CenterOffset.x);
}

TEST_F(ChartView, AMapOffsetPastTheDateLineWraps)
{
  SetS32("ILON", 20038000);
  SetS32("SCON", 301);
  SetS32("SCOT", 0);
  Draw();
  EXPECT_EQ(-20038299, T_CHART_pLastChartView()->ptOffsetCenterMM.x);
  EXPECT_TRUE(NoteBoxAtTop(SCREEN_HEIGHT));  // "Map Offset Active" first
}

TEST_F(ChartView, AVesselOffsetIsWorkedOutAgainForThePicturesDensity)
{
  SetU32("SVOS", 1);  // the offset on, the boat above its threshold: 160 pixels north
  SetFloat("SNOS", 1);
  SetFloat("ISOG", 5);
  g_vendorHasChart = true;
  g_vendorDirectory.sMapHeader[0].sEnvLim.iMaxOvz = 1;  // pictures at half the density of the scale
  Draw();
  EXPECT_FLOAT_EQ(160.0f * 16, FloatItem("OSYS"));  // 16 m a pixel at scale 16
  ASSERT_TRUE(T_CHART_bBackgroundRender(16, CHART_TYPE_MAIN));
  Draw();
  EXPECT_EQ(1 << 15, T_CHART_pLastChartView()->nPixelsPerMMM);
  EXPECT_FLOAT_EQ(160.0f * 32, FloatItem("OSYS"));
  EXPECT_EQ(160 * 32, T_CHART_pLastChartView()->ptCenterMM.y);
}

TEST_F(ChartView, OnlyTheFocusedPaneOfAChartPairFollowsTheCursor)
{
  SetS32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
  SetS32("SNCL", 16);
  SetBool("ICAC", true);
  SetS32("ICLT", 5000);
  SetS32("ICLN", 6000);
  SetFloat("ICHH", 0);
  ws.currentLayer = CHART_PLUS_CHART_VIEW_PRIORITY;
  ws.activeWindow = SPLIT_RIGHT_WINDOW;
  ws.drawWindowType = SPLIT_LEFT_WINDOW;
  ws.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, 399, 0};
  EXPECT_FALSE(Composed());  // composed, but the unfocused pane publishes no density
  EXPECT_EQ(0, T_CHART_pLastChartView()->ptCenterMM.x);
  ws.drawWindowType = SPLIT_RIGHT_WINDOW;
  ws.drawWindow = WINDOW_LOCATION{400, SCREEN_HEIGHT - 1, 799, 0};
  EXPECT_TRUE(Composed());
  EXPECT_EQ(6000, T_CHART_pLastChartView()->ptCenterMM.x);
  EXPECT_EQ(5000, T_CHART_pLastChartView()->ptCenterMM.y);
  EXPECT_EQ((std::vector<BOOLEAN>{FALSE, TRUE}), g_overlayFocus);
}

// ---- scale bar and notes

class ChartScale : public ChartView {
 protected:
  NAV_VIEW_INFO v = {};
  void SetUp() override
  {
    ChartView::SetUp();
    v.pBitmap = &page.bmp;
    v.nChartScale = 15;
    v.nPixelsPerMMM = 1 << 17;
  }
  // the column of the bar's dark line and its length
  std::pair<S32, int> Bar() const
  {
    for (S32 x = 0; x < SCREEN_WIDTH; x++) {
      const int n = page.Count(Color(104), x, 0, x, SCREEN_HEIGHT - 1);
      if (n > 8) return {x, n};
    }
    return {-1, 0};
  }
};

TEST_F(ChartScale, BarLengthOnTheEquator)
{
  EXPECT_EQ(58u, T_CHART_u32ScaleBarLength(463, 1 << 17, 0));
  T_CHART_vRenderChartScale(&v, 2, 240, T_CHART_pFont14());
  const auto bar = Bar();
  EXPECT_EQ(2, bar.first);
  EXPECT_EQ(58 - 2, bar.second);  // the dark line from yb + 1 to yb + L - 2
}

TEST_F(ChartScale, NothingInPointOfSaleMode)
{
  SetU32("CCST", STATE_POINT_OF_SALE);
  U_CHART_GENERIC_vSetPOSMode(TRUE);
  T_CHART_vRenderChartScale(&v, 2, 240, T_CHART_pFont14());
  T_CHART_vRenderChartScaleOnRight(&v, 797, 240, T_CHART_pFont14());
  U_CHART_GENERIC_vSetPOSMode(FALSE);
  EXPECT_EQ(-1, Bar().first);
}

TEST_F(ChartScale, ALeftBarStartsRightOfTheDataBoxColumn)
{
  g_CHART.eDataBoxOption = DATA_BOXES_ON;
  const S32 L = 58, yb = 240 - 29;
  const S32 shift = T_INFO_nBoxWidth_TrackChartView(yb - 1, yb + L + 1);
  T_CHART_vRenderChartScale(&v, 2, 240, T_CHART_pFont14());
  EXPECT_EQ(2 + shift, Bar().first);
  Page other;
  v.pBitmap = &other.bmp;
  T_CHART_vRenderChartScale(&v, 162, 240, T_CHART_pFont14());
  int n = other.Count(Color(104), 162, 0, 162, SCREEN_HEIGHT - 1);
  EXPECT_GT(n, 8);
}

TEST_F(ChartScale, ARightBarMirrorsTheLeft)
{
  T_CHART_vRenderChartScaleOnRight(&v, 797, 240, T_CHART_pFont14());
  EXPECT_EQ(797, Bar().first);
  EXPECT_EQ(58 - 2, Bar().second);
  EXPECT_EQ(2, page.Count(Color(104), 792, 0, 792, SCREEN_HEIGHT - 1));  // the end ticks reach five columns left
}

TEST_F(ChartScale, ARightBarMakesRoomForTheLiveMapColourBar)
{
  g_liveMapColorBar = true;
  T_CHART_vRenderChartScaleOnRight(&v, 797, 240, T_CHART_pFont14());
  EXPECT_EQ(797 - 26, Bar().first);
  // the left bar stays where it is
  Page other;
  v.pBitmap = &other.bmp;
  T_CHART_vRenderChartScale(&v, 2, 240, T_CHART_pFont14());
  EXPECT_GT(other.Count(Color(104), 2, 0, 2, SCREEN_HEIGHT - 1), 8);
}

TEST_F(ChartScale, OnlyTheThirdNoteLandsOnTheFirstRow)
{
  static const char* const third[27] = U_WSTRING_TEXT27("Overzoom");
  T_CHART_vDrawUpperRightStrings(&page.bmp, &ws, SCREEN_WIDTH, nullptr, nullptr, third);
  EXPECT_TRUE(NoteBoxAtTop(SCREEN_HEIGHT));
  const S32 h = (S32)G_FONTS_u32GetHeight(T_CHART_pFont14());
  EXPECT_EQ(0, page.Count(Color(238), 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - h - 1));
}

TEST_F(ChartScale, TheCursorReadoutPushesTheNotesDown)
{
  static const char* const note[27] = U_WSTRING_TEXT27("Loading Charts");
  SetBool("ICAC", true);
  T_CHART_vDrawUpperRightStrings(&page.bmp, &ws, SCREEN_WIDTH, note, nullptr, nullptr);
  EXPECT_TRUE(NoteBoxAtTop(SCREEN_HEIGHT - 51));
  EXPECT_FALSE(NoteBoxAtTop(SCREEN_HEIGHT));
}

}  // namespace

namespace {

// Reviewed pictures: the bars at both edges of a pane, and three stacked notes.
TEST_F(ChartScale, GoldenBarsAndNotes)
{
  G_BMP_vSet(&page.bmp, Color(CHART_BACKGROUND_COLOR));
  T_CHART_vRenderChartScale(&v, 2, 240, T_CHART_pFont14());
  T_CHART_vRenderChartScaleOnRight(&v, 797, 240, T_CHART_pFont14());
  static const char* const a[27] = U_WSTRING_TEXT27("Map Offset Active");
  static const char* const b[27] = U_WSTRING_TEXT27("Loading Charts");
  static const char* const c[27] = U_WSTRING_TEXT27("Overzoom");
  T_CHART_vDrawUpperRightStrings(&page.bmp, &ws, SCREEN_WIDTH, a, b, c);
  EXPECT_TRUE(GOLDEN_Matches(&page.bmp, "scale_bars_and_notes"));
}

}  // namespace
