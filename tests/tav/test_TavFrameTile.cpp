// Drawing one tile of a frame: cache hits, a cached ancestor's image, misses, the fill without
// render assets, a chart file closed under the tile, the composite draw's log line and the
// timing overlay.
#include "TileRenderInfo.h"
#include "tav_fake_frame_tile.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

// A frame tile already holding its decoded tile.
class LoadedFrameTile : public TavTest::FakeFrameTile {
 public:
  LoadedFrameTile(TavTileId id, QWeakPointer<TavFile> file, TavTilePtr tile) : FakeFrameTile(id, id, file), m_tile(tile) {}
  TavTilePtr getTile() override { return m_tile; }
  bool sourceTileLoaded() override { return true; }

 private:
  TavTilePtr m_tile;
};

class Skip : public TavTileCallbackInterface {
 public:
  bool TileCallback(TileIdPtr, TavTileRenderInfoPtr) override { return true; }
};

class FrameTileTest : public TavTest::FrameSceneFixture {
 protected:
  void SetUp() override
  {
    FrameSceneFixture::SetUp();
    view = View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5);
    frame.SetFile(set);
    frame.SetView(view);
    frame.SetImage(TavQImagePtr(new QImage(800, 480, QImage::Format_RGB16)));
    // The selection through a pass that draws nothing.
    const TavTileCallbackPtr none(new Skip());
    frame.RenderTiles(options, none, QSharedPointer<TavTest::RecordingProgress>::create(), 256, 0, -1);
    ASSERT_FALSE(frame.GetLayeredFrameTiles().empty());
  }
  // The chart's level-10 tile: a composite of the chart over the basemap.
  TavTileId ChartTile() const { return TavTileId(GenTavChart::FrameChartX, GenTavChart::FrameChartY, FrameBaseLevel); }
  TavTileRenderInfoPtr InfoOf(const TavTileId& id)
  {
    return TavTileRenderInfoPtr(new TileRenderInfo(0, 0, frame.GetLayeredFrameTiles().at(id).front()));
  }
  TavQImagePtr Draw(const TavTileId& id, TavTilePtr& rendered, bool cache = true, int oversample = 0)
  {
    return frame.RenderTile(options, TileIdPtr::create(id), InfoOf(id), rendered, true, cache, 256, oversample);
  }
  TavFrame frame;
  TavViewPtr view;
};

class TimedTileTest : public FrameTileTest {
 protected:
  const char* Ini() const override { return "display_tile_id=true\ndisplay_render_time=true\n"; }
};

class HalfTimedTileTest : public FrameTileTest {
 protected:
  const char* Ini() const override { return "display_tile_id=true\n"; }
};

}  // namespace

TEST_F(FrameTileTest, ACacheHitDrawsNothingButTakesTheTime)
{
  TavTilePtr first, second;
  const TavQImagePtr image = Draw(ChartTile(), first);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(image->size(), QSize(256, 256));
  EXPECT_EQ(first->TileId(), ChartTile());
  EXPECT_EQ(frame.GetTileList()->size(), 1u);
  EXPECT_TRUE(frame.tilesInFrame().value(ChartTile()));
  const Int64 drawnAt = frame.GetLastTileRenderStartTime();
  TavTest::DebugLines lines;
  const TavTileId other(FrameBaseX, FrameBaseY, FrameBaseLevel);
  frame.RenderTile(options, TileIdPtr::create(other), InfoOf(other), second, true, false, 256, 0);
  EXPECT_EQ(frame.GetLastTileRendered(), other);
  EXPECT_EQ(Draw(ChartTile(), second), image);
  EXPECT_EQ(second, first);
  EXPECT_EQ(frame.GetLastTileRendered(), ChartTile());
  EXPECT_GE(frame.GetLastTileRenderStartTime(), drawnAt);
  EXPECT_EQ(lines.count("TileId"), 1) << "only the uncached draw";
  EXPECT_EQ(frame.GetTileList()->size(), 2u);
  EXPECT_EQ(frame.GetRenderedTiles().size(), 2) << "each composite draw joins the rendered tiles";
  TavFrameInspector::composites(frame).clear();
  Draw(ChartTile(), second);
  ASSERT_EQ(frame.GetRenderedTiles().size(), 1);
  EXPECT_EQ(frame.GetRenderedTiles().front(), first) << "so does a cache hit's tile";
}

TEST_F(FrameTileTest, ACachedAncestorServesATileNotYetDrawn)
{
  TavTilePtr parent, rendered;
  const TavTileId up = ChartTile();
  const TavQImagePtr parentImage = Draw(up, parent);
  const TavTileId child = up.Child(3).Child(0);
  TavFrameInspector::layered(frame)[child] = frame.GetLayeredFrameTiles().at(up);
  EXPECT_EQ(frame.RenderTile(options, TileIdPtr::create(child), InfoOf(child), rendered, true, true, 256, 2), parentImage);
  EXPECT_EQ(rendered->TileId(), up) << "the caller draws it at the ancestor's place";
  EXPECT_NE(frame.RenderTile(options, TileIdPtr::create(child), InfoOf(child), rendered, true, true, 256, 1), parentImage)
      << "the ancestor lies beyond one level";
  const TavTileId other = up.Child(0).Child(1);
  TavFrameInspector::layered(frame)[other] = frame.GetLayeredFrameTiles().at(up);
  EXPECT_NE(frame.RenderTile(options, TileIdPtr::create(other), InfoOf(other), rendered, true, true, 256, 0), parentImage)
      << "a limit of 0 never oversamples";
}

TEST_F(FrameTileTest, AnImageWithoutItsTileIsAMiss)
{
  const TavQImagePtr planted(new QImage(256, 256, QImage::Format_RGB16));
  planted->fill(0x1234);
  TavFrameInspector::cacheImage(frame, ChartTile(), planted);
  TavTilePtr rendered;
  EXPECT_NE(Draw(ChartTile(), rendered), planted);
  // The reverse: a tile without its image.
  const TavTileId other(FrameBaseX, FrameBaseY, FrameBaseLevel);
  TavFrameInspector::cacheTile(frame, other, TavTilePtr(new TavTest::ItemsTile(other, {})));
  const TavQImagePtr drawn =
      frame.RenderTile(options, TileIdPtr::create(other), InfoOf(other), rendered, true, true, 256, 0);
  EXPECT_NE(rendered->TileId(), TavTileId()) << "drawn anew";
  EXPECT_FALSE(drawn.isNull());
}

TEST_F(FrameTileTest, WithoutRenderAssetsTheTileIsMagenta)
{
  // A file the frame has no render assets for.
  const TavFilePtr stranger = TavFile::Create(TavFileSourceFile::Create(Path("chart.tav")));
  const TavTileId id(3, 3, 4);
  const QSharedPointer<TavTest::ItemsTile> tile(new TavTest::ItemsTile(id, {}));
  const TavTileRenderInfoPtr info(new TileRenderInfo(0, 0, TavFrameTilePtr(new LoadedFrameTile(id, stranger, tile))));
  TavTilePtr rendered;
  const TavQImagePtr image = frame.RenderTile(options, TileIdPtr::create(id), info, rendered, false, false, 64, 0);
  EXPECT_EQ(tile->renders, 1);
  EXPECT_EQ(rendered, tile);
  EXPECT_EQ(image->size(), QSize(64, 64));
  EXPECT_EQ(reinterpret_cast<const quint16*>(image->constScanLine(10))[20], 0xFABF);
  EXPECT_FALSE(frame.hasCachedTileImage(id)) << "cache off";
}

TEST_F(FrameTileTest, AClosedChartFileLeavesTheTileToTheBackgroundUncached)
{
  TavFilePtr lost = TavFile::Create(TavFileSourceFile::Create(Path("chart.tav")));
  const TavTileId id(3, 3, 4);
  const TavTileRenderInfoPtr info(
      new TileRenderInfo(0, 0, TavFrameTilePtr(new LoadedFrameTile(id, lost.toWeakRef(), TavTilePtr(new TavTest::ItemsTile(id, {}))))));
  lost.reset();  // the card is out
  TavTilePtr rendered;
  const TavQImagePtr image = frame.RenderTile(options, TileIdPtr::create(id), info, rendered, true, true, 32, 0);
  EXPECT_TRUE(rendered.isNull());
  EXPECT_EQ(reinterpret_cast<const quint16*>(image->constScanLine(5))[5], quint16(frame.backgroundValue565()));
  EXPECT_FALSE(frame.hasCachedTileImage(id));
  EXPECT_FALSE(frame.hasCachedTile(id));
}

TEST_F(FrameTileTest, EveryCompositeDrawWritesItsTileIdLine)
{
  TavTest::DebugLines lines;
  TavTilePtr rendered;
  Draw(ChartTile(), rendered, false);
  Draw(ChartTile(), rendered, false);
  const QString expected = QString("TileId \"%1\" RenderTime: 0").arg(ChartTile().ToString());
  int found = 0;
  for (const QString& l : lines.lines()) found += l == expected ? 1 : 0;
  EXPECT_EQ(found, 2);
  EXPECT_EQ(frame.tileRenderCount(), 0) << "no overlay without the settings";
  EXPECT_EQ(lines.count("Render:"), 0);
}

TEST_F(TimedTileTest, TheOverlayAndTheCountNeedBothSettings)
{
  TavTilePtr rendered;
  const QImage timed = *Draw(ChartTile(), rendered, false);
  EXPECT_EQ(frame.tileRenderCount(), 1);
  Draw(ChartTile(), rendered, false);
  EXPECT_EQ(frame.tileRenderCount(), 2);
  // The overlay's text darkens the top-left corner of the tile.
  bool dark = false;
  for (int y = 30; y < 60; ++y)
    for (int x = 0; x < 120; ++x) dark = dark || qGray(timed.pixel(x, y)) < 60;
  EXPECT_TRUE(dark);
}

TEST_F(HalfTimedTileTest, OneSettingAloneDrawsNoOverlay)
{
  TavTilePtr rendered;
  Draw(ChartTile(), rendered, false);
  EXPECT_EQ(frame.tileRenderCount(), 0);
  EXPECT_EQ(frame.GetLastRenderTime(), 0);
}
