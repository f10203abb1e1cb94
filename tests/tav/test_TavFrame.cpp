// The frame's binding and bookkeeping: the background fill of each image format and the packed
// settings colour, the view's log line, whether the view left the frame, the render assets of
// the chart files, rebinding to the same or another chart set, and the contour intervals.
#include "TavContourIntervalSetCollection.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

class FrameTest : public TavTest::FrameSceneFixture {};

class FrameSettingsTest : public TavTest::FrameSceneFixture {
 protected:
  const char* Ini() const override { return "background_color=000080\nmax_contour_depth=100\n"; }
};

TavContourIntervalSetCollectionPtr Intervals()
{
  GenTavChart::ContourIntervalSet set;
  set.minLevel = 0;
  set.maxLevel = 30;
  set.shallowDepth = 2 * 10000;
  set.bands = {{2 * 10000, 60 * 10000, 2 * 10000}};
  return TavContourIntervalSetCollectionPtr::create(TavTest::Blk(781, GenTavChart::ContourIntervalsPayload({set})));
}

// Whether two checkers agree on every half metre down to 60 m at level 12.
bool SameContours(const TavContourIntervalSetChecker& a, const TavContourIntervalSetChecker& b)
{
  for (int half = 0; half <= 120; ++half)
    if (a.shouldDrawContour(TavDepth::FromMeters(half * 0.5), 12) != b.shouldDrawContour(TavDepth::FromMeters(half * 0.5), 12))
      return false;
  return true;
}

}  // namespace

TEST_F(FrameTest, ImagesAreFilledWithTheBackgroundOfTheirFormat)
{
  TavFrame frame;
  const struct {
    QImage::Format format;
    uint value;
  } cases[] = {{QImage::Format_RGB16, 0xFFFF}, {QImage::Format_RGB555, 0x7FFF}, {QImage::Format_ARGB32, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    const TavQImagePtr image(new QImage(7, 5, c.format));
    image->fill(0);
    frame.SetImage(image);
    EXPECT_EQ(frame.GetImage(), image);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const uchar* line = image->constScanLine(y);
        const uint v = c.format == QImage::Format_ARGB32 ? reinterpret_cast<const uint*>(line)[x]
                                                         : reinterpret_cast<const quint16*>(line)[x];
        ASSERT_EQ(v, c.value) << c.format << " at " << x << ", " << y;
      }
  }
  frame.SetImage({});
  EXPECT_FALSE(frame.GetImage().isNull()) << "a null image keeps the old one";
}

TEST_F(FrameSettingsTest, TheSettingsColourIsPackedForEveryFormat)
{
  TavFrame frame;
  frame.SetFile(set);
  EXPECT_EQ(frame.backgroundColor(), QColor(0, 0, 128));
  EXPECT_EQ(frame.backgroundValue32(), 0xFF000080u);
  EXPECT_EQ(frame.backgroundValue565(), 0x0010u);
  EXPECT_EQ(frame.backgroundValue555(), 0x0010u);
}

TEST_F(FrameSettingsTest, TheDeepestContourComesFromTheSettingsInFeet)
{
  TavFrame frame;
  frame.SetFile(set);
  const TavPresentationPtr chart = set->GetFile(1)->GetPresentation();
  chart->m_contourIntervals = Intervals();
  frame.GetRenderAssetsMap();
  options->SetContourIntervalInMeters(2.0);
  frame.setContourIntervals(options);
  ASSERT_FALSE(frame.contourIntervalChecker().isNull());
  EXPECT_EQ(frame.contourIntervalChecker(), chart->tavContourIntervalSetChecker());
  EXPECT_TRUE(SameContours(*frame.contourIntervalChecker(),
                           TavContourIntervalSetChecker(Intervals(), TavDepth::FromMeters(2.0), TavDepth(304800))));
  EXPECT_FALSE(SameContours(*frame.contourIntervalChecker(),
                            TavContourIntervalSetChecker(Intervals(), TavDepth::FromMeters(2.0), TavDepth(10000))));
}

TEST_F(FrameTest, OnlyAChartFileWithIntervalSetsGetsAChecker)
{
  TavFrame frame;
  frame.SetFile(set);
  frame.setContourIntervals(options);
  EXPECT_TRUE(frame.contourIntervalChecker().isNull()) << "no render assets yet: nothing to install";
  const TavPresentationPtr basemap = set->GetFile(0)->GetPresentation(), chart = set->GetFile(1)->GetPresentation();
  chart->m_contourIntervals = Intervals();
  frame.GetRenderAssetsMap();
  frame.setContourIntervals({});  // the files' own options: none, the default interval
  EXPECT_TRUE(basemap->tavContourIntervalSetChecker().isNull());
  EXPECT_FALSE(chart->tavContourIntervalSetChecker().isNull());
  EXPECT_EQ(frame.contourIntervalChecker(), chart->tavContourIntervalSetChecker());
}

TEST_F(FrameTest, SetViewWritesItsLineAndTheSameViewChangesNothing)
{
  TavFrame frame;
  const TavViewPtr view = View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5);
  TavTest::DebugLines lines;
  frame.SetView(view);
  frame.SetView(view);
  EXPECT_EQ(frame.view(), view);
  ASSERT_EQ(lines.count("TavFrame SetView View Addr:"), 2);
  EXPECT_TRUE(lines.lines().front().contains(QString::number(quintptr(view.data()), 16)));
}

TEST_F(FrameTest, TheViewHasChangedUntilTheFrameHoldsEveryNativeTile)
{
  TavFrame frame;
  frame.SetFile(set);
  const TavViewPtr view = View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5);
  frame.SetView(view);
  EXPECT_TRUE(frame.HasViewChanged());
  const TavTileIdVectorPtr native = view->GetNativeTiles(TavTileId::Root(), view->MaxLevel());
  ASSERT_FALSE(native->empty());
  for (const TavTileId& id : *native) TavFrameInspector::inFrame(frame).insert(id, false);
  TavFrameInspector::inFrame(frame).insert(TavTileId(0, 0, 3), true);  // more than the view needs
  EXPECT_FALSE(frame.HasViewChanged());
  TavFrameInspector::inFrame(frame).remove(native->back());
  EXPECT_TRUE(frame.HasViewChanged());
}

TEST_F(FrameTest, FrameTilesOfOneLayerAreFetchedOnlyWhenTheViewLeavesThem)
{
  TavFrame frame;
  frame.SetFile(set);
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  TavFrameInspector::generateFrameTiles(frame, 1, 0, false);
  const size_t tiles = frame.GetFrameTiles().size();
  ASSERT_GT(tiles, 0u);
  EXPECT_EQ(frame.GetTiles()->size(), tiles);
  EXPECT_FALSE(frame.HasViewChanged());
  const TavFrameTilePtr first = frame.GetFrameTiles().front();
  TavFrameInspector::generateFrameTiles(frame, 1, 0, false);
  EXPECT_EQ(frame.GetFrameTiles().front(), first) << "an unchanged view fetches nothing";
  TavFrameInspector::generateFrameTiles(frame, 1, 0, true);
  EXPECT_NE(frame.GetFrameTiles().front(), first) << "a forced render fetches again";
}

TEST_F(FrameTest, TheRenderAssetsMapHasOneEntryPerFileSharingTheSettings)
{
  TavFrame frame;
  frame.SetFile(set);
  const TavRenderAssetsMapPtr map = frame.GetRenderAssetsMap();
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(frame.GetRenderAssetsMap(), map);
  for (int i = 0; i < 2; ++i) {
    const TavRenderAssetsPtr assets = frame.GetRenderAssets(set->GetFile(i));
    ASSERT_FALSE(assets.isNull());
    EXPECT_EQ(assets->presentation(), set->GetFile(i)->GetPresentation());
    EXPECT_EQ(assets->settings(), set->GetTavSettings());
    EXPECT_EQ(assets->getDpiImage()->dotsPerMeterX(), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX())
        << "no display density set";
  }
  // A render pass hands every file the same options object.
  const QSharedPointer<TavTest::FrameCallback> callback(
      new TavTest::FrameCallback(frame, View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5)));
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  frame.SetImage(TavQImagePtr(new QImage(800, 480, QImage::Format_RGB16)));
  callback->stopAfter = 1;
  frame.RenderTiles(options, callback, QSharedPointer<TavTest::RecordingProgress>::create(), 256, 0, -1);
  options->setTextScaleFactor(1.75f);
  for (const auto& [file, assets] : *map) {
    EXPECT_EQ(assets->viewOptions(), options);
    EXPECT_EQ(assets->viewOptions()->textScaleFactor(), 1.75f);
  }
}

TEST_F(FrameTest, AnotherChartSetEmptiesTheFrameAndMakesItsOwnRenderAssets)
{
  TavFrame frame;
  const TavViewPtr view = View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5);
  Render(frame, view);
  ASSERT_FALSE(frame.GetRenderedTiles().isEmpty());
  const TavRenderAssetsMapPtr before = frame.GetRenderAssetsMap();
  const TavTileId drawn = frame.GetTileList()->front();
  ASSERT_TRUE(frame.hasCachedTileImage(drawn));

  frame.SetFile(set);  // the same set keeps everything
  EXPECT_EQ(frame.GetRenderAssetsMap(), before);
  EXPECT_TRUE(frame.hasCachedTileImage(drawn));

  const TavFileWithBackgroundPtr other = TavFileWithBackground::Create();
  other->AddFile(set->GetFile(1));
  frame.SetFile(other);
  EXPECT_FALSE(frame.hasCachedTileImage(drawn)) << "no tile of the old set may show under the new one";
  EXPECT_TRUE(frame.GetRenderedTiles().isEmpty());
  EXPECT_TRUE(frame.GetTileList()->empty());
  EXPECT_TRUE(frame.GetLayeredFrameTiles().empty());
  const TavRenderAssetsMapPtr after = frame.GetRenderAssetsMap();
  EXPECT_NE(after, before);
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ(after->begin()->first, set->GetFile(1));
}
