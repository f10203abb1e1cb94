// Placing render items: the merge of the tiles' items in z-order (the later tile first at one
// z-order), lists out of order and z-orders that are not numbers, an item whose drawing throws,
// and a tile's angled texts plotted into the tile.
#include <cmath>
#include <limits>

#include "TavException.h"
#include "TavPresentation.h"
#include "TavRenderItemSources.h"
#include "TavTextDefinitionTable.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

class PlotTest : public TavTest::FrameSceneFixture {
 protected:
  void SetUp() override
  {
    FrameSceneFixture::SetUp();
    view = View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5);
    frame.SetFile(set);
    frame.SetView(view);
    frame.GetRenderAssetsMap();
    // Every icon lookup names its item (the icon index) in drawing order; 666 throws.
    TavRenderItemSources::instance().icon = [this](const TavFilePtr&, const QUuid&, Int32 index,
                                                   TextureInfoStruct& placement) -> TavQImagePtr {
      drawn.push_back(index);
      if (index == 666) throw TavException("no such icon");
      placement = TextureInfoStruct();
      return {};
    };
  }
  void TearDown() override { TavRenderItemSources::reset(); }

  TavRenderItem Icon(int name, float z)
  {
    TavRenderItem item(name, z, 0);
    item.SetFile(set->GetFile(1));
    item.SetIconIndex(name);
    item.AddRenderPosition({{0.5, 0.5}, 0.0f});
    return item;
  }
  TavTilePtr Tile(int column, std::vector<TavRenderItem> items)
  {
    return TavTilePtr(new TavTest::ItemsTile(TavTileId(FrameBaseX + column, FrameBaseY + 1, FrameBaseLevel),
                                    TavRenderItemVectorPtr(new TavRenderItemVector(std::move(items)))));
  }
  std::vector<int> Draw(const QVector<TavTilePtr>& tiles)
  {
    drawn.clear();
    QImage image(800, 480, QImage::Format_RGB16);
    QPainter painter(&image);
    frame.RenderRenderItems(painter, options, tiles, QUuid());
    return drawn;
  }

  TavFrame frame;
  TavViewPtr view;
  std::vector<int> drawn;
};

}  // namespace

TEST_F(PlotTest, ItemsOfAllTilesAreDrawnInAscendingZOrder)
{
  EXPECT_EQ(Draw({Tile(0, {Icon(1, 1), Icon(5, 5)}), Tile(1, {Icon(3, 3)})}), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(Draw({Tile(0, {Icon(11, 2), Icon(12, 2)}), Tile(1, {Icon(21, 2), Icon(22, 2)})}),
            (std::vector<int>{21, 22, 11, 12}))
      << "at one z-order the later tile's run first, each run in list order";
  EXPECT_TRUE(Draw({}).empty());
  EXPECT_TRUE(Draw({Tile(0, {}), TavTilePtr(new TavTest::ItemsTile(TavTileId(1, 1, 3), {}))}).empty());
}

TEST_F(PlotTest, AListOutOfOrderOrANanZOrderStillEnds)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<int> order = Draw({Tile(0, {Icon(1, 1), Icon(6, 6), Icon(2, 2)}), Tile(1, {Icon(3, 3), Icon(7, nan), Icon(4, 4)})});
  EXPECT_EQ(order, (std::vector<int>{1, 3, 7, 4, 6, 2})) << "an item below the current z-order or not a number is drawn at once";
}

TEST_F(PlotTest, AnItemThatThrowsIsLoggedOnceAndTheOthersDrawn)
{
  TavTest::DebugLines lines;
  const TavTilePtr tile = Tile(0, {Icon(1, 1), Icon(666, 2), Icon(3, 3)});
  EXPECT_EQ(Draw({tile}), (std::vector<int>{1, 666, 3}));
  EXPECT_EQ(Draw({tile}), (std::vector<int>{1, 666, 3})) << "the next frame draws them again";
  EXPECT_EQ(lines.count("TavFrame render item"), 1);
}

TEST_F(PlotTest, ItemsWithoutAFileOrPositionsAreLeftOut)
{
  TavRenderItem orphan = Icon(8, 1);
  orphan.SetFile({});
  TavRenderItem placeless(9, 1, 0);
  placeless.SetFile(set->GetFile(1));
  placeless.SetIconIndex(9);
  EXPECT_EQ(Draw({Tile(0, {orphan, placeless, Icon(10, 2)})}), (std::vector<int>{10}));
}

TEST_F(PlotTest, PlotTextItemsDrawsTheAngledTextsAndReturnsTheRestReversed)
{
  // Text definition 0 laid along a line.
  GenTavChart::Bytes payload =
      GenTavChart::TextDefinitionsPayload(6, {{.sarnovaFont = 1, .colorIndex = 1, .dovraFontSize = 10}}, 28);
  payload[12 + 17] = 1;
  const TavPresentationPtr presentation = set->GetFile(1)->GetPresentation();
  presentation->m_textDefinitionTable = TavTextDefinitionTablePtr::create(TavTest::Blk(776, payload));
  TavRenderItem angled = Icon(2, 1);
  angled.ClearIcon();
  angled.SetText("Channel");
  angled.SetTextStyleIndex(0);
  TavRenderItem nothing(4, 1, 0);
  nothing.SetFile(set->GetFile(1));
  nothing.AddRenderPosition({{0.5, 0.5}, 0.0f});
  TavRenderItem deep = Icon(5, 1);
  deep.SetMinLevel(FrameBaseLevel + 1);
  const TavTilePtr tile = Tile(0, {Icon(1, 1), angled, Icon(3, 1), nothing, deep});
  QImage image(256, 256, QImage::Format_RGB16);
  image.fill(0xFFFF);
  QPainter painter(&image);
  const TavRenderItemVectorPtr result =
      frame.plotTextItems(painter, TileIdPtr::create(tile->TileId()), options, tile, set->GetFile(1));
  painter.end();
  ASSERT_EQ(result->size(), 3u);
  EXPECT_EQ((*result)[0].GetFeatureId(), 3);
  EXPECT_EQ((*result)[1].GetFeatureId(), 2);
  EXPECT_EQ((*result)[2].GetFeatureId(), 1);
  EXPECT_TRUE((*result)[1].GetRender()) << "the copy keeps its render flag";
  const TavRenderItemVector& own = *tile->GetRenderItems();
  EXPECT_FALSE(own[1].GetRender()) << "the tile's own angled text is done";
  EXPECT_TRUE(own[0].GetRender());
  EXPECT_TRUE(own[2].GetRender());
  EXPECT_NE(image, [] {
    QImage blank(256, 256, QImage::Format_RGB16);
    blank.fill(0xFFFF);
    return blank;
  }()) << "the angled text was drawn into the tile";
  EXPECT_TRUE(drawn.empty()) << "icons are left for the frame's pass";
  const TavTilePtr none(new TavTest::ItemsTile(TavTileId(1, 1, 3), {}));
  QPainter again(&image);
  EXPECT_TRUE(frame.plotTextItems(again, TileIdPtr::create(none->TileId()), options, none, set->GetFile(1)).isNull());
}
