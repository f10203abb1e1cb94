// Render items handed out by the frame: level filtering, labels de-collided against every label
// handed out and de-duplicated per frame or tile, icons kept when their label is refused, the
// render-item store of 200 tiles, and positions in frame coordinates.
#include "tav_fake_frame_tile.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

class FilterTest : public TavTest::FrameSceneFixture {
 protected:
  void SetUp() override
  {
    FrameSceneFixture::SetUp();
    frame.SetFile(set);
    frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
    frame.GetRenderAssetsMap();
  }
  TavRenderItem Label(const char* text, double x, double y, int featureId = 1)
  {
    TavRenderItem item(featureId, 1, 7);
    item.SetFile(set->GetFile(1));
    item.SetText(text);
    item.SetTextStyleIndex(0);
    item.AddRenderPosition({{x, y}, 0.0f});
    return item;
  }
  static TavTileId Tile(int column) { return TavTileId(FrameBaseX + 1 + column, FrameBaseY + 1, FrameBaseLevel); }
  TavRenderItemVectorPtr Filter(std::vector<TavRenderItem> items) { return Filter(std::move(items), Tile(0)); }
  TavRenderItemVectorPtr Filter(std::vector<TavRenderItem> items, TavTileId id)
  {
    return frame.FilterRenderItems(id, set->GetFile(1), options, TavRenderItemVectorPtr(new TavRenderItemVector(std::move(items))));
  }
  static std::vector<QString> Texts(const TavRenderItemVectorPtr& items)
  {
    std::vector<QString> out;
    for (const TavRenderItem& item : *items) out.push_back(item.HasText() ? item.m_text : "-");
    return out;
  }
  bool Recorded() const { return frame.plottedItemCollides({TavTileId(), 0, QRect(-100000, -100000, 200000, 200000)}); }
  TavFrame frame;
};

class UniqueFilterTest : public FilterTest {
 protected:
  const char* Ini() const override { return "unique_string_per_frame=true\n"; }
};

class UniquePerTileFilterTest : public FilterTest {
 protected:
  const char* Ini() const override { return "unique_string_per_tile=true\n"; }
};

}  // namespace

TEST_F(FilterTest, NothingOrItemsWithoutTextRecordNothing)
{
  EXPECT_TRUE(frame.FilterRenderItems(Tile(0), set->GetFile(1), options, {})->empty());
  TavRenderItem icon(3, 1, 0);
  icon.SetFile(set->GetFile(1));
  icon.SetIconIndex(2);
  icon.AddRenderPosition({{0.5, 0.5}, 0.0f});
  TavRenderItem empty(4, 1, 0);
  const TavRenderItemVectorPtr out = Filter({icon, empty});
  ASSERT_EQ(out->size(), 1u) << "an item with nothing to draw goes";
  EXPECT_EQ((*out)[0].GetUniqueId(), icon.GetUniqueId());
  EXPECT_FALSE(Recorded());
}

TEST_F(FilterTest, LabelsPassWhileTheyDoNotMeetAndTheLevelsAllowThem)
{
  TavRenderItem low = Label("Low", 0.5, 0.9);
  low.SetMaxLevel(5);  // below the view's level 10
  TavRenderItem open = Label("Open", 0.1, 0.9);
  open.SetMaxLevel(0);  // no upper limit
  TavRenderItem deep = Label("Deep", 0.9, 0.1);
  deep.SetMinLevel(FrameBaseLevel + 1);
  const TavRenderItemVectorPtr out =
      Filter({Label("Buoy", 0.2, 0.2), Label("Buoy", 0.7, 0.7), Label("Rock", 0.2, 0.2), low, open, deep});
  EXPECT_EQ(Texts(out), (std::vector<QString>{"Buoy", "Buoy", "Open"}))
      << "equal texts pass apart; one over a placed label goes";
  EXPECT_TRUE(Recorded());
  // Later calls de-collide against what was handed out before, across tiles too.
  const QPointF p = frame.view()->TileToFrame(Tile(0)).map(QPointF(0.2, 0.2));
  const QPointF q = frame.view()->TileToFrame(Tile(1)).inverted().map(p);
  EXPECT_TRUE(Filter({Label("Other", q.x(), q.y())}, Tile(1))->empty());
  frame.ClearCollisionMap();
  EXPECT_EQ(Filter({Label("Other", q.x(), q.y())}, Tile(1))->size(), 1u);
}

TEST_F(FilterTest, ARefusedLabelKeepsItsIconUnlessTheyAreLinked)
{
  TavRenderItem free = Label("Buoy", 0.2, 0.2, 2);
  free.SetIconIndex(1);
  TavRenderItem linked = Label("Buoy", 0.2, 0.2, 3);
  linked.SetIconIndex(1);
  linked.SetLinkTextAndIcon(true);
  const TavRenderItemVectorPtr out = Filter({Label("Buoy", 0.2, 0.2), free, linked});
  ASSERT_EQ(out->size(), 2u);
  EXPECT_EQ((*out)[1].GetFeatureId(), 2);
  EXPECT_FALSE((*out)[1].HasText());
  EXPECT_TRUE((*out)[1].HasIcon());
  EXPECT_TRUE((*out)[1].m_text.isEmpty());
}

TEST_F(UniqueFilterTest, OneStringPerFrame)
{
  EXPECT_EQ(Texts(Filter({Label("Buoy", 0.2, 0.2), Label("Buoy", 0.7, 0.7)})), (std::vector<QString>{"Buoy"}));
  EXPECT_TRUE(Filter({Label("Buoy", 0.5, 0.5)}, Tile(1))->empty()) << "nor in another tile";
}

TEST_F(UniquePerTileFilterTest, OneStringPerTile)
{
  EXPECT_EQ(Texts(Filter({Label("Buoy", 0.2, 0.2), Label("Buoy", 0.7, 0.7)})), (std::vector<QString>{"Buoy"}));
  EXPECT_EQ(Filter({Label("Buoy", 0.5, 0.5)}, Tile(1))->size(), 1u) << "another tile may have it again";
}

TEST_F(FilterTest, TheStoreKeepsTheFirstListAndTwoHundredTiles)
{
  const TavRenderItemVectorPtr first(new TavRenderItemVector{Label("A", 0.5, 0.5)});
  frame.saveRenderItems(TavTileId(0, 0, 9), 0, first);
  frame.saveRenderItems(TavTileId(0, 0, 9), 0, TavRenderItemVectorPtr(new TavRenderItemVector()));
  EXPECT_EQ(frame.renderItems().value(TavTileId(0, 0, 9)), first);
  for (int i = 1; i < TavFrame::renderItemCacheLimit; ++i) frame.saveRenderItems(TavTileId(i, 0, 9), 0, first);
  EXPECT_TRUE(frame.renderItems().contains(TavTileId(0, 0, 9)));
  frame.saveRenderItems(TavTileId(500, 0, 9), 0, first);
  EXPECT_FALSE(frame.renderItems().contains(TavTileId(0, 0, 9))) << "the 201st id evicts the first";
  EXPECT_TRUE(frame.renderItems().contains(TavTileId(1, 0, 9)));
  // Without a composite tile of the id: a null list, stored, and an empty filter result.
  EXPECT_TRUE(frame.getRenderItems(TavTileId(7, 7, 9), 0).isNull());
  EXPECT_TRUE(frame.renderItems().contains(TavTileId(7, 7, 9)));
  EXPECT_TRUE(frame.GetFilteredRenderItems(TavTileId(7, 7, 9), set->GetFile(1), 0, options)->empty());
}

TEST_F(FilterTest, FramePixelsComeOutInUnitsOf256)
{
  const TavTileId id = Tile(0);
  const QPointF at = frame.view()->TileToFrame(id).inverted().map(QPointF(512, 256));
  TavRenderItem icon(3, 1, 0);
  icon.SetFile(set->GetFile(1));
  icon.SetIconIndex(2);
  icon.AddRenderPosition({{at.x(), at.y()}, 0.25f});
  const TavRenderItemVectorPtr own(new TavRenderItemVector{icon});
  TavFrameInspector::composites(frame)[id] = TavTilePtr(new TavTest::ItemsTile(id, own));
  const TavRenderItemVectorPtr out = frame.GetFilteredRenderItemsInFrameCoordinates(
      TavFrameTilePtr(new TavTest::FakeFrameTile(id, id, set->GetFile(1))), 0, options);
  ASSERT_EQ(out->size(), 1u);
  const TavRenderPosition p = (*out)[0].GetRenderPositions()->front();
  EXPECT_NEAR(p.location.x, 2.0, 1e-3);
  EXPECT_NEAR(p.location.y, 1.0, 1e-3);
  EXPECT_EQ(p.angle, 0.25f);
  EXPECT_NEAR((*own)[0].GetRenderPositions()->front().location.x, at.x(), 1e-6) << "the tile's own item stays";
}
