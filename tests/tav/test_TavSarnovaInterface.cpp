// The flat interface's start, chart sources, versions and the render of a chart window: result
// codes, the reuse of an unchanged picture, the time budget, the coarser level of a large move
// and the faults of a stale reuse and of a scale set twice.
#include <QFileInfo>

#include "TavFileSourceFile.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologyStore.h"
#include "tav_feature_fixture.h"
#include "tav_flat_fixture.h"

using namespace TavLib;
using TavSarnova::LastFrameReport;
using TavSarnova::State;
using TavTest::g_log;
using TavTest::g_now;
using TavTest::g_step;

namespace {

class FlatLifecycleTest : public TavTest::FlatFixture {};

TEST_F(FlatLifecycleTest, ResultCodesBeforeTheChartIsReady)
{
  const std::vector<U32> untouched = m_bitmap;
  EXPECT_EQ(Frame(), 0) << "before vInitQt";
  EXPECT_EQ(m_bitmap, untouched);

  vInitQt(0);
  vInitQt(0);
  vInitTavChart();
  EXPECT_EQ(Frame(), 1);
  EXPECT_TRUE(Logged("no file")) << qPrintable(g_log.join("|"));
  vUpdateTavChartSource();  // an empty store: an empty chart set
  vCloseTavChart();
  g_log.clear();
  EXPECT_EQ(Frame(), 1);
  EXPECT_TRUE(Logged("no view"));
  vInitTavChart();
  EXPECT_EQ(vRenderTavChart(0, Height, m_bitmap.data(), 0), 1);
  EXPECT_EQ(vRenderTavChart(Width, 0, m_bitmap.data(), 0), 1);
  EXPECT_EQ(m_bitmap, untouched);
  EXPECT_EQ(GetRenderingPercentage(7), 0) << "a window never rendered";
}

TEST_F(FlatLifecycleTest, OnlyTheFirstAndLastChartFilesAreOpened)
{
  vInitQt(0);
  vInitTavChart();
  for (const char* name : {"a.tav", "b.tav", "c.tav"}) {
    GenTavChart::RasterOptions options;
    options.basemap = std::string(name) == "a.tav";
    GenTavChart::Chart chart = GenTavChart::RasterChart(options);
    Write(chart, name);
  }
  vAddMapFilePath(qPrintable(Path("")), nullptr);
  const std::vector<QString> names = TavChartStore::instance()->chartFilenames();
  ASSERT_EQ(names.size(), 3u);
  testing::internal::CaptureStdout();
  vUpdateTavChartSource();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "create map file " + names[0].toStdString() + "\ncreate map file " + names[2].toStdString() + "\n");
  const TavFileWithBackgroundPtr set = State().m_pTavFileWithBackground;
  ASSERT_EQ(set->GetFileCount(), 2);
  EXPECT_EQ(set->GetDisplayPixelsPerMeter(), 4634);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(set->GetFile(i)->GetTavSettings()->displayPixelsPerMeter(), 4634);
}

TEST_F(FlatLifecycleTest, AChartFileThatFailsToOpenIsLeftOut)
{
  vInitQt(0);
  vInitTavChart();
  GenTavChart::RasterOptions options;
  options.basemap = true;
  GenTavChart::Chart chart = GenTavChart::RasterChart(options);
  Write(chart, "good.tav");
  QFile bad(Path("bad.tav"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray(4096, '\x7f'));
  bad.close();
  vAddMapFilePath(qPrintable(Path("")), nullptr);
  testing::internal::CaptureStdout();
  vUpdateTavChartSource();
  testing::internal::GetCapturedStdout();
  // The store itself may already skip the bad file; either way the good one is shown alone.
  ASSERT_EQ(State().m_pTavFileWithBackground->GetFileCount(), 1);
  EXPECT_EQ(s32CheckTavFile(qPrintable(Path("bad.tav"))), 0);
  EXPECT_EQ(s32CheckTavFile(qPrintable(Path("good.tav"))), 1);
  EXPECT_TRUE(bGetmapInfo(qPrintable(Path("good.tav"))));
  EXPECT_FALSE(bGetmapInfo(qPrintable(Path("none.tav"))));
}

TEST_F(FlatLifecycleTest, VersionsOfAChartFile)
{
  GenTavChart::RasterOptions options;
  GenTavChart::Chart chart = GenTavChart::RasterChart(options);
  chart.metadata.buildNumber = 2350;
  chart.metadata.partNumberMajor = 590843;
  chart.metadata.partNumberMinor = 7;
  chart.metadata.buildNumberIndex = 999999;  // no build text
  Write(chart, "v.tav");
  TavMapDataInfo info;
  memset(&info, 0x55, sizeof info);
  rGetVersions(&info, qPrintable(Path("v.tav")));
  EXPECT_EQ(info.s32BuildVersion1000, 2350);
  EXPECT_EQ(info.s32PartMajor, 590843);
  EXPECT_EQ(info.s32PartMinor, 7);
  EXPECT_STREQ(info.buildNumber, "2.350");

  memset(&info, 0x55, sizeof info);
  rGetVersions(&info, qPrintable(Path("missing.tav")));
  EXPECT_EQ(info.s32BuildVersion1000 | info.s32PartMajor | info.s32PartMinor, 0);
  EXPECT_STREQ(info.buildNumber, "");
}

class FlatRenderTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    FlatFixture::SetUp();
    vInitQt(0);
    vInitTavChart();
    testing::internal::CaptureStdout();
    OpenRasterSet();
    testing::internal::GetCapturedStdout();
    ViewOnRasterSet();
  }
  const TavSarnova::TavRenderState& StateOf(int viewId) { return State().m_renderStateMap.at(viewId); }
  // The chart task's first frames of a still view: the first may oversample (a new frame), the
  // second renders fast (forced until every tile came in), the third in detail.
  void Settle()
  {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(), 0);
    ASSERT_TRUE(StateOf(0).bPreviousRenderFull);
  }
};

TEST_F(FlatRenderTest, TheTilesOfTheViewReachTheBitmap)
{
  Settle();
  ASSERT_EQ(State().m_pTavView->MaxLevel(), 3);
  EXPECT_GT(LastFrameReport(0).tilesDrawn, 0);
  // bitmap (10, 10): world pixel (240, 310), the chart's tile (0, 1, 3), its cell (3, 0)
  QImage expected(1, 1, QImage::Format_RGB16);
  expected.setPixel(0, 0, GenTavChart::RasterCellColor(GenTavChart::RasterTileSeed(2, 0, 1, 3), 3, 0));
  EXPECT_EQ(Bitmap().pixel(10, 10), expected.pixel(0, 0));
  EXPECT_EQ(GetRenderingPercentage(0), 100);
}

TEST_F(FlatRenderTest, AnUnchangedViewReusesItsPicture)
{
  Settle();
  const QImage detailed = Bitmap();
  const TavSarnova::FrameReport before = LastFrameReport(0);
  std::fill(m_bitmap.begin(), m_bitmap.end(), 0u);
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(LastFrameReport(0).tilesDrawn, before.tilesDrawn) << "no tile drawn again";
  EXPECT_EQ(Bitmap(), detailed);

  // Another window keeps its own state; a new night mode drops both, the same value neither.
  ASSERT_EQ(Frame(1), 0);
  vSetNightMode(FALSE);
  EXPECT_EQ(State().m_renderStateMap.count(0), 1u);
  vSetNightMode(TRUE);
  EXPECT_TRUE(State().m_renderStateMap.empty());
  EXPECT_EQ(GetRenderingPercentage(0), 0);
}

// The reuse is for an unchanged view and unchanged settings only: another scale within the
// same level, or another depth highlight, draws the tiles again.
TEST_F(FlatRenderTest, AnotherScaleOrHighlightIsNotTheStoredPicture)
{
  Settle();
  const int level = State().m_pTavView->MaxLevel();
  int drawn = LastFrameReport(0).tilesDrawn;
  ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(LastFrameReport(0).tilesDrawn, drawn) << "the still view is reused";

  SetViewScale(TavLib::WebMercator::TileMMPerPixel(3, 256) * TavLib::WebMercator::MetersPerMercatorMeter(m_lat) * 0.9);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(State().m_pTavView->MaxLevel(), level);
  EXPECT_GT(LastFrameReport(0).tilesDrawn, drawn) << "the picture of the old scale is not reused";
  const QImage scaled = Bitmap();
  drawn = LastFrameReport(0).tilesDrawn;
  ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(LastFrameReport(0).tilesDrawn, drawn) << "the new scale's picture is reused";
  EXPECT_EQ(Bitmap(), scaled);

  vSetDepthHighlight2MinRange(3);
  ASSERT_EQ(Frame(), 0);
  EXPECT_GT(LastFrameReport(0).tilesDrawn, drawn) << "a new highlight draws again";
  drawn = LastFrameReport(0).tilesDrawn;
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(LastFrameReport(0).tilesDrawn, drawn);
}

TEST_F(FlatRenderTest, TheBudgetDecidesOnTextsAndTheStoredPicture)
{
  Settle();
  // A new setting calls for a new picture.
  vSetDepthUnit(Tav_Feet);
  g_step = 400;  // the limit itself is still in time
  const int passes = LastFrameReport(0).renderItemPasses;
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(GetRenderingPercentage(0), 100);
  EXPECT_EQ(LastFrameReport(0).renderItemPasses, passes + 1);

  // Its tiles all arrive, but after 420 ms.
  vSetDepthUnit(Tav_Fathom);
  g_step = 420;
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(GetRenderingPercentage(0), 90);
  EXPECT_EQ(LastFrameReport(0).renderItemPasses, passes + 1) << "no texts past the budget";
  EXPECT_TRUE(StateOf(0).bPreviousRenderAllTiles);
  EXPECT_FALSE(StateOf(0).bPreviousRenderFull) << "the stored picture is older than this frame";

  // The next unchanged frame must render, not copy the picture of the old setting.
  g_step = 0;
  const int drawn = LastFrameReport(0).tilesDrawn;
  ASSERT_EQ(Frame(), 0);
  EXPECT_GT(LastFrameReport(0).tilesDrawn, drawn);
  EXPECT_EQ(GetRenderingPercentage(0), 100);
}

TEST_F(FlatRenderTest, ALargePredictedMoveRendersCoarser)
{
  Settle();
  const int level = State().m_pTavView->MaxLevel();
  ASSERT_EQ(State().m_pTavView->GetMinTileSize(), 192);
  // 600 ms after the last frame the view has moved 600 pixels east: the prediction (600 ms
  // ahead) moves 600 pixels more, 600 / (192 x 1.25) = 2 levels.
  g_now += 600;
  ViewOnRasterSet(630 + 600, 540);
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(LastFrameReport(0).overrideZoomLevel, level - 2);
  EXPECT_EQ(GetRenderingPercentage(0), 90) << "a coarser picture is not a full one";
  EXPECT_FALSE(StateOf(0).bPreviousRenderAllTiles);
}

// 2 ms after the last frame the view has moved 100 pixels east: the prediction (600 ms ahead)
// lies 30,000 pixels on, farther than any coarser level reaches. Its picture is not the view's:
// the next frame draws the view itself and only that one is complete.
TEST_F(FlatRenderTest, APredictedMoveBeyondEveryLevelIsNeverAFullPicture)
{
  Settle();
  g_now += 2;
  ViewOnRasterSet(630 + 100, 540);
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(LastFrameReport(0).overrideZoomLevel, -1);
  EXPECT_EQ(GetRenderingPercentage(0), 90);
  EXPECT_FALSE(StateOf(0).bPreviousRenderFull);
  ASSERT_EQ(Frame(), 0);
  EXPECT_EQ(GetRenderingPercentage(0), 100);
  // bitmap (10, 10): world pixel (340, 310), the chart's tile (1, 1, 3), its cell (1, 0)
  QImage expected(1, 1, QImage::Format_RGB16);
  expected.setPixel(0, 0, GenTavChart::RasterCellColor(GenTavChart::RasterTileSeed(2, 1, 1, 3), 1, 0));
  EXPECT_EQ(Bitmap().pixel(10, 10), expected.pixel(0, 0));
}

// The first frame after zooming in: the cached level-2 pictures stand in for their children at
// level 3, each over its own place: the four children of chart tile (1, 1, 2), and beside them
// those of chart tile (0, 1, 2) and basemap tile (2, 0, 2).
TEST_F(FlatRenderTest, ZoomedInTilesShowTheirCachedAncestors)
{
  ViewOnRasterSet(350, 300);
  SetViewScale(TavLib::WebMercator::TileMMPerPixel(2, 256) * TavLib::WebMercator::MetersPerMercatorMeter(m_lat));
  Settle();
  ASSERT_EQ(State().m_pTavView->MaxLevel(), 2);
  const int drawnAnew = LastFrameReport(0).tilesRendered;
  ViewOnRasterSet(700, 600);  // world pixels 300 .. 1100 x 360 .. 840 at level 3
  ASSERT_EQ(Frame(), 0);
  ASSERT_EQ(State().m_pTavView->MaxLevel(), 3);
  EXPECT_EQ(LastFrameReport(0).tilesRendered, drawnAnew) << "every tile from an ancestor";
  const QImage bitmap = Bitmap();
  // bitmap (308, 248): world pixel (608, 608) of (2, 2, 3), level-2 pixel (304, 304).
  const struct {
    int x, y;
    uint32_t chart;
    int tileX, tileY, column, row;
  } cases[] = {{308, 248, 2, 1, 1, 0, 0}, {500, 248, 2, 1, 1, 2, 0}, {308, 440, 2, 1, 1, 0, 2},
               {500, 440, 2, 1, 1, 2, 2}, {100, 340, 2, 0, 1, 3, 1},  {740, 40, 1, 2, 0, 0, 3}};
  for (const auto& c : cases) {
    QImage expected(1, 1, QImage::Format_RGB16);
    expected.setPixel(0, 0, GenTavChart::RasterCellColor(GenTavChart::RasterTileSeed(c.chart, c.tileX, c.tileY, 2),
                                                         c.column, c.row));
    EXPECT_EQ(bitmap.pixel(c.x, c.y), expected.pixel(0, 0)) << c.x << ", " << c.y;
  }
}

TEST_F(FlatRenderTest, AScaleSetTwiceStillDropsThePicturesOfTheOldScale)
{
  Settle();
  vSetIconSize(TRUE);
  vSetIconSize(TRUE);  // no change: the change flag is cleared again
  EXPECT_FALSE(State().m_viewOptions->scaleFactorChanged());
  TavS52SymbologyStruct instruction;
  instruction.Command = 3;
  instruction.InstructionIndex = 0;
  const TavRenderAssetsPtr assets(new TavRenderAssets(
      TavPresentationPtr::create(QSharedPointer<TavTest::TextDictionary>::create(QStringList{"LS(SOLD,1,CHBLK)"})),
      TavSettingsPtr::create(), QImage()));
  const QSharedPointer<TavS52SymbologyLS> line =
      TavS52SymbologyStore::instance()->Get(instruction, assets).dynamicCast<TavS52SymbologyLS>();
  ASSERT_FALSE(line.isNull());
  line->PreRender(1, assets, {}, {}, {}, 1.0);
  ASSERT_FALSE(line->m_pen.isNull());
  ASSERT_EQ(Frame(), 0);
  EXPECT_TRUE(line->m_pen.isNull()) << "the pen of the old scale is dropped";
  // The same scale again: what is pre-rendered now stays.
  line->PreRender(1, assets, {}, {}, {}, 1.0);
  ASSERT_EQ(Frame(), 0);
  EXPECT_FALSE(line->m_pen.isNull());
  TavS52SymbologyStore::instance()->Clear();
}

}  // namespace
