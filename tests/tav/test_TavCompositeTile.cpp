// Composite tiles over fake decoded tiles and over generated raster charts: render items
// merged into the target tile, z-order interleaving, decoded tiles shared through frame tiles,
// failures and retries, and a whole view drawn target tile by target tile (golden picture).
#include <QDir>

#include <algorithm>
#include <stdexcept>

#include "TavChartStore.h"
#include "TavCompositeTile.h"
#include "TavException.h"
#include "TavFileWithBackground.h"
#include "TavRasterTile.h"
#include "tav_fake_frame_tile.h"
#include "tav_raster_fixture.h"
#include "source_path.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

// A decoded tile that draws nothing and says which z-orders it was asked to draw.
class FakeTile : public TavTileInterface {
 public:
  // The log belongs to the test and is shared by its fakes, so its order is the drawing order
  // across tiles.
  FakeTile(const char* name, std::vector<double> zOrders, std::vector<std::string>* log)
      : m_name(name), m_zOrders(std::move(zOrders)), m_log(log)
  {
  }
  float GetZOrder() override { return 0; }
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  // The target form logs the bare name, which tells it apart from a z-order pass such as "A10".
  void Render(QPainter&, double, const TavTileId&, bool, bool, bool, QTransform) override { m_log->push_back(m_name); }
  void PreRender(const TavTileId&, double) override { ++preRenders; }
  TavTileId TileId() override { return {}; }
  TavRenderItemVectorPtr GetRenderItems() override { return items; }
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr) override { return items; }
  TavRenderItemVectorPtr GetEncRenderItems() override { return encItems; }
  TavVectorObjects GetObjects() override { return {}; }
  Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr assets) override { tileAssets = assets; }
  bool isRaster() override { return false; }
  bool opaque() override { return false; }
  // Gives the first z-order above z, so the list must be ascending. When none is left it returns z
  // itself, which a caller reads as the end: with {10, 20}, 10 leads to 20 and 20 stays 20.
  double GetNextObjectZOrder(double z) override
  {
    // Compared in single precision, so two values that differ only beyond a float's digits count
    // as one z-order.
    for (double each : m_zOrders)
      if (float(each) > float(z)) return each;
    return z;
  }
  void RenderZOrder(QPainter&, int, double, double z, bool, QTransform) override
  {
    m_log->push_back(m_name + std::to_string(int(z)));
  }
  void RenderZOrder(QPainter&, double, double, const TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavRenderItem&&, const TavFeaturePtr&) override {}
  QWeakPointer<TavFile> file() override { return {}; }

  // Both lists are null until a test fills them, so a fake without items also checks that a null
  // list is accepted.
  TavRenderItemVectorPtr items;
  TavRenderItemVectorPtr encItems;
  TavTileRenderAssetsPtr tileAssets;
  int preRenders = 0;

 private:
  std::string m_name;
  std::vector<double> m_zOrders;
  std::vector<std::string>* m_log;
};

// A frame tile of fixed ids over a chart file that keeps the tile it is handed and counts the
// block offsets asked of it (each is a block read).
class HoldingFrameTile : public TavTest::FakeFrameTile {
 public:
  HoldingFrameTile(TavTileId source, TavTileId frame, QWeakPointer<TavFile> file, TavTilePtr tile = {},
                   Int64 offset = 0)
      : FakeFrameTile(source, frame, file), m_tile(tile), m_offset(offset)
  {
  }
  // The comma counts the call and then returns the offset. Both forms count, so a read cannot go
  // unnoticed by taking the other one.
  Int64 getOffset(int) override { return ++offsetsAsked, m_offset; }
  Int64 getOffset() override { return ++offsetsAsked, m_offset; }
  TavTilePtr getTile() override { return m_tile; }
  // Keeps the tile that a composite decoded, so that a later composite over the same frame tile
  // can find it.
  void setTile(TavTilePtr tile) override { m_tile = tile; }
  bool sourceTileLoaded() override { return !m_tile.isNull(); }
  int layer() override { return 1; }

  int offsetsAsked = 0;

 private:
  TavTilePtr m_tile;
  Int64 m_offset;
};

// Every position gets the angle 0.5, which lets a test see that mapping a position leaves its
// angle alone.
TavRenderItem Item(float z, std::vector<TavTilePointF> positions, byte renderOrder = 0)
{
  TavRenderItem item(0, z, 0);
  item.SetRenderOrder(renderOrder);
  for (const TavTilePointF& p : positions) item.AddRenderPosition({p, 0.5f});
  return item;
}

class CompositeTileTest : public TavTest::RasterFixture {
 protected:
  void SetUp() override
  {
    RasterFixture::SetUp();
    file = OpenRaster(options);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the file
    // without checking it.
    ASSERT_FALSE(file.isNull());
    // The map is keyed by chart file and holds only this one; a test that needs a file without
    // assets opens another.
    assets.reset(new TavRenderAssetsMap());
    (*assets)[file] = TavRenderAssetsPtr(new TavRenderAssets());
  }
  QSharedPointer<FakeTile> Fake(const char* name, std::vector<double> zOrders = {})
  {
    return QSharedPointer<FakeTile>(new FakeTile(name, std::move(zOrders), &log));
  }
  QSharedPointer<HoldingFrameTile> Holding(TavTileId source, TavTileId frame, TavTilePtr tile)
  {
    return QSharedPointer<HoldingFrameTile>(new HoldingFrameTile(source, frame, file, tile));
  }
  // A frame tile over the picture block of a tile of the generated chart.
  QSharedPointer<HoldingFrameTile> Undecoded(TavTileId source, TavTileId frame, const TavFilePtr& of)
  {
    const TavBlockPtr block = TileBlock(of, options, source.GetX(true), source.GetY(), source.GetLevel());
    // The chart is generated again only for its block offsets; they fit the opened file because it
    // was made from the same options.
    const GenTavChart::Chart chart = GenTavChart::RasterChart(options);
    for (const GenTavChart::RasterTile& t : GenTavChart::RasterTiles(options))
      if (t.x == source.GetX(true) && t.y == source.GetY() && t.level == source.GetLevel())
        return QSharedPointer<HoldingFrameTile>(new HoldingFrameTile(source, frame, of, {}, chart.blocks[t.block].offset));
    return {};
  }
  static std::vector<TavTilePointF> Positions(const TavRenderItem& item)
  {
    std::vector<TavTilePointF> out;
    for (const TavRenderPosition& p : *item.GetRenderPositions()) out.push_back(p.location);
    return out;
  }

  GenTavChart::RasterOptions options;
  TavFilePtr file;
  TavRenderAssetsMapPtr assets;
  std::vector<std::string> log;
};

void ExpectPositions(const std::vector<TavTilePointF>& got, const std::vector<TavTilePointF>& want)
{
  // The fatal size check leaves the helper before the loop could index past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(float(got[i].x), float(want[i].x)) << i;
    EXPECT_FLOAT_EQ(float(got[i].y), float(want[i].y)) << i;
  }
}

}  // namespace

TEST_F(CompositeTileTest, RenderPositionsOfACoarserSourceLandInTheTarget)
{
  // At level 2 the world is four tiles wide, so tile (2, 1) spans x 0.5 to 0.75 and y 0.25 to 0.5
  // of the root. The point (0.6, 0.3) lands at ((0.6 - 0.5) * 4, (0.3 - 0.25) * 4) = (0.4, 0.2).
  const QSharedPointer<FakeTile> source = Fake("S");
  source->items.reset(new TavRenderItemVector{
      Item(1, {{0.6, 0.3}, {0.1, 0.1}}),   // one position inside the target, one outside
      Item(2, {{0.5, 0.25}, {0.75, 0.5}}),  // exactly on the target's edges
      Item(3, {{0.9, 0.9}})});              // outside: the item goes
  const TavCompositeTilePtr tile = TavCompositeTile::Create({Holding(TavTileId::Root(), TavTileId(2, 1, 2), source)}, assets, 0, true);
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  ASSERT_EQ(items->size(), 2u);
  ExpectPositions(Positions((*items)[0]), {{0.4, 0.2}});
  // Positions exactly on an edge, at 0 or at 1, belong to the tile.
  ExpectPositions(Positions((*items)[1]), {{0.0, 0.0}, {1.0, 1.0}});
  EXPECT_EQ((*items)[0].GetRenderPositions()->front().angle, 0.5f);
  // The decoded tile may serve other targets too, so the mapping has to work on copies.
  EXPECT_EQ(source->items->front().GetRenderPositions()->size(), 2u) << "the source's items stay as they are";
  EXPECT_EQ(tile->GetRenderItems(), items) << "the same list, loaded once";
}

TEST_F(CompositeTileTest, ASourceThatIsTheTargetKeepsPositionsButDropsThoseOutside)
{
  const QSharedPointer<FakeTile> source = Fake("S");
  // With the source equal to the target nothing is mapped, but the filter still applies: x = 1.2
  // goes, and the corner (0, 1) stays.
  source->items.reset(new TavRenderItemVector{Item(1, {{0.6, 0.3}, {1.2, 0.5}, {0.0, 1.0}})});
  const TavCompositeTilePtr tile = TavCompositeTile::Create({Holding(TavTileId(2, 1, 2), TavTileId(2, 1, 2), source)}, assets, 0, true);
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  ASSERT_EQ(items->size(), 1u);
  ExpectPositions(Positions((*items)[0]), {{0.6, 0.3}, {0.0, 1.0}});
}

TEST_F(CompositeTileTest, EncItemsKeepAllTheirPositions)
{
  const QSharedPointer<FakeTile> source = Fake("S");
  source->encItems.reset(new TavRenderItemVector{Item(7, {{0.6, 0.3}, {0.1, 0.1}}), Item(2, {{0.1, 0.1}}),
                                                 Item(1, {{0.55, 0.3}})});
  const TavCompositeTilePtr tile = TavCompositeTile::Create({Holding(TavTileId::Root(), TavTileId(2, 1, 2), source)}, assets, 0, true);
  // The ENC items are taken over during the pre-render, so it has to come before the list is asked
  // for.
  tile->PreRender(TavTileId(2, 1, 2), 1.0);
  EXPECT_EQ(source->preRenders, 1);
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  ASSERT_EQ(items->size(), 2u) << "the item wholly outside goes";
  EXPECT_EQ((*items)[0].GetzOrder(), 1.0f) << "sorted by z-order";
  // An ENC item with one position on the tile keeps the others as well: (0.1, 0.1) maps to (-1.6,
  // -0.6), where an ordinary item would have lost it.
  ExpectPositions(Positions((*items)[1]), {{0.4, 0.2}, {-1.6, -0.6}});
  // The sources' ENC items end up in the ordinary list; the composite's own ENC list stays empty.
  EXPECT_TRUE(tile->GetEncRenderItems()->empty());
}

// A tile named by two frame tiles is pre-rendered twice, adding an item each time (z-order 9,
// then 8): each render tile takes the items its tile held right after its own pre-render.
TEST_F(CompositeTileTest, EachRenderTileTakesTheEncItemsOfItsOwnPreRender)
{
  class Growing : public FakeTile {
   public:
    using FakeTile::FakeTile;
    void PreRender(const TavTileId& target, double scale) override
    {
      // The base call raises the counter first, so the first pre-render adds 10 - 1 = 9 and the
      // second 10 - 2 = 8.
      FakeTile::PreRender(target, scale);
      encItems->push_back(Item(float(10 - preRenders), {{0.5, 0.5}}));
    }
  };
  const QSharedPointer<Growing> growing(new Growing("G", {}, &log));
  growing->encItems.reset(new TavRenderItemVector());
  const TavTileId target(2, 1, 2);
  const TavCompositeTilePtr tile =
      TavCompositeTile::Create({Holding(target, target, growing), Holding(target, target, growing)}, assets, 0, true);
  tile->PreRender(target, 1.0);
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  // After the first pre-render the tile holds {9}, after the second {9, 8}. Collecting only once
  // both had run would give four items instead of three.
  ASSERT_EQ(items->size(), 3u) << "one item from the first, both from the second";
  EXPECT_EQ((*items)[0].GetzOrder(), 8.0f);
  EXPECT_EQ((*items)[1].GetzOrder(), 9.0f);
  EXPECT_EQ((*items)[2].GetzOrder(), 9.0f);
}

// The merged list is the one std::stable_sort gives the held items with each tile's ENC items
// appended, tile after tile, also where the order is no strict weak order (equal y at other x
// between items of other render orders), and each item keeps its own places, in single
// precision also on the tile's own level (a place just outside may round onto the tile).
TEST_F(CompositeTileTest, EncItemsMergeAsAStableSortOfEachTileAppended)
{
  const TavTileId target(2, 1, 2), coarser = TavTileId::Root();
  const QSharedPointer<FakeTile> own = Fake("A"), parent = Fake("B");
  // The held items start out of z-order on purpose: the expected list gets its order only from the
  // sorts that follow an append.
  own->items.reset(new TavRenderItemVector{Item(3, {{0.5, 0.5}}), Item(1, {{0.25, 0.5}}, 3)});
  // The item at (1.5, 1.5) is wholly outside and goes. The last one stays, because 1.0 + 1e-12
  // becomes exactly 1 in single precision and so lies on the edge.
  own->encItems.reset(new TavRenderItemVector{Item(2, {{0.75, 0.5}}, 1), Item(2, {{0.25, 0.5}}, 0),
                                              Item(2, {{0.75, 0.5}}, 1), Item(2, {{0.75, 0.5}}, 0),
                                              Item(1, {{1.5, 1.5}}), Item(2, {{0.3, 0.7}}, 1),
                                              Item(1, {{1.0 + 1e-12, 0.5}, {0.1, 1.5}})});
  // mapped into the target: (0.5625, 0.375) to (0.25, 0.5)
  parent->encItems.reset(new TavRenderItemVector{Item(2, {{0.5625, 0.375}}, 1), Item(1, {{0.1, 0.1}}),
                                                 Item(1, {{0.5625, 0.375}, {0.9, 0.9}})});
  const TavCompositeTilePtr tile =
      TavCompositeTile::Create({Holding(target, target, own), Holding(coarser, target, parent)}, assets, 0, true);
  tile->PreRender(target, 1.0);

  // The reference result is built the slow way, starting from the held items of the first tile;
  // the second tile has none.
  TavRenderItemVector expected(*own->items);
  const auto append = [&expected](const TavRenderItemVector& items, const QTransform& mapping) {
    const size_t before = expected.size();
    for (const TavRenderItem& item : items) {
      TavRenderItem copy(item);
      // Items on the target's own level go through the same call with an identity mapping, so both
      // levels are treated alike.
      copy.AdjustRenderPositions(mapping);
      // One position on the tile is enough to keep the item with all its positions.
      bool onTile = false;
      for (const TavRenderPosition& p : copy.RenderPositions()) onTile = onTile || p.isOnTile();
      if (onTile) expected.push_back(copy);
    }
    // a sort again of a list sorted already may change it
    if (expected.size() > before) std::stable_sort(expected.begin(), expected.end(), TavRenderItem::SortByZOrder);
  };
  // The tiles are appended in the order of the frame tiles passed to Create; with equal items and
  // a stable sort, another order would give another list.
  append(*own->encItems, QTransform());
  append(*parent->encItems, coarser.GetTransform(target));
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  ASSERT_EQ(items->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Several items share z-order and place, so only the unique id, which a copy keeps, shows that
    // they stand in the right order.
    EXPECT_EQ((*items)[i].GetUniqueId(), expected[i].GetUniqueId()) << i;
    const std::vector<TavTilePointF> got = Positions((*items)[i]), want = Positions(expected[i]);
    ASSERT_EQ(got.size(), want.size()) << i;
    for (size_t k = 0; k < got.size(); ++k) {
      // Exact equality, not the tolerant comparison used elsewhere, since the rounding itself is
      // under test.
      EXPECT_EQ(got[k].x, want[k].x) << i << " " << k;
      EXPECT_EQ(got[k].y, want[k].y) << i << " " << k;
    }
  }
  // Two held items, six of the first tile's seven ENC items and two of the second tile's three
  // make ten.
  EXPECT_EQ(items->size(), 10u) << "all but those wholly outside";
  ExpectPositions(Positions(parent->encItems->back()), {{0.5625, 0.375}, {0.9, 0.9}});
}

TEST_F(CompositeTileTest, TheLevelFormInterleavesTilesByZOrder)
{
  // Both tiles have the same z-orders, so drawing one whole tile after the other would log A10,
  // A20, B10, B20 and fail.
  const QSharedPointer<FakeTile> a = Fake("A", {10, 20}), b = Fake("B", {10, 20}), none = Fake("C");
  const TavTileId target(2, 1, 2);
  const TavCompositeTilePtr tile = TavCompositeTile::Create(
      {Holding(target, target, a), Holding(TavTileId(1, 0, 1), target, b), Holding(target, target, none)}, assets, 0, true);
  tile->PreRender(target, 1.0);
  QImage canvas = TavTest::FilledCanvas(64, 64);
  QPainter painter(&canvas);
  // The composite draws in tile units, where the target is the unit square, so the painter's scale
  // sets its size in pixels.
  painter.scale(64, 64);
  tile->Render(painter, 2, 1.0, false, false, true, QTransform());
  // Every z-order is finished across all tiles before the next one starts, and within one z-order
  // the frame tile order holds.
  EXPECT_EQ(log, (std::vector<std::string>{"A10", "B10", "A20", "B20"})) << "C has no z-order and is not drawn";
  // B comes from a coarser source, but the painter gets its own transform back after drawing.
  EXPECT_EQ(painter.transform(), QTransform::fromScale(64, 64));
  log.clear();
  const TavTileRenderAssetsPtr tileAssets(new TavTileRenderAssets());
  tile->SetTavTileRenderAssets(tileAssets);
  tile->Render(painter, 1.0, target, false, false, true, QTransform());
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"})) << "the target form draws every render tile";
  // The assets set on the composite are passed down to the decoded tiles, also to one without any
  // z-order.
  EXPECT_EQ(none->tileAssets, tileAssets);
}

TEST_F(CompositeTileTest, AFrameTileHoldingItsTileCostsNoBlockRead)
{
  const QSharedPointer<FakeTile> held = Fake("A", {10});
  const auto frameTile = Holding(TavTileId::Root(), TavTileId(1, 1, 1), held);
  assets->clear();  // the map is not consulted for a tile already decoded
  const TavCompositeTilePtr tile = TavCompositeTile::Create({frameTile}, assets, 0, true);
  tile->PreRender(TavTileId(1, 1, 1), 1.0);
  // An offset is asked for only to read a block, so zero requests mean that the held tile was used
  // as it was.
  EXPECT_EQ(frameTile->offsetsAsked, 0);
  EXPECT_EQ(tile->getLoadMSecs(), 0);
  EXPECT_EQ(tile->getDecodeMSecs(), 0);
  ASSERT_EQ(tile->renderTiles().size(), 1u);
  EXPECT_EQ(tile->renderTiles()[0].tile(), held);
}

TEST_F(CompositeTileTest, DecodedTilesAreHandedToTheirFrameTilesAndReused)
{
  // The target is a child of the source (0, 0, 1), so the decoded picture belongs to the coarser
  // tile and can serve all its children.
  const TavTileId target(1, 1, 2);
  const auto frameTile = Undecoded(TavTileId(0, 0, 1), target, file);
  ASSERT_FALSE(frameTile.isNull());
  const TavCompositeTilePtr first = TavCompositeTile::Create({frameTile}, assets, 0, true);
  first->PreRender(target, 1.0);
  ASSERT_EQ(first->renderTiles().size(), 1u);
  const TavTilePtr decoded = first->renderTiles()[0].tile();
  ASSERT_TRUE(decoded->isRaster());
  EXPECT_FALSE(qSharedPointerCast<TavRasterTile>(decoded)->image().isNull());
  // The composite hands the tile it decoded back to the frame tile; without that the second
  // composite below would decode it again.
  EXPECT_EQ(frameTile->getTile(), decoded);
  EXPECT_EQ(frameTile->offsetsAsked, 1);
  const TavCompositeTilePtr second = TavCompositeTile::Create({frameTile}, assets, 0, true);
  second->PreRender(target, 1.0);
  // The same object comes back and the offset count stays at one, so nothing was read a second
  // time.
  EXPECT_EQ(second->renderTiles()[0].tile(), decoded);
  EXPECT_EQ(frameTile->offsetsAsked, 1);
}

TEST_F(CompositeTileTest, AChartFileWithoutRenderAssetsFailsTheLoadAndARetryAddsNothingTwice)
{
  // The tile already held is listed first, so its item has been gathered by the time the second
  // frame tile fails.
  const QSharedPointer<FakeTile> held = Fake("A", {10});
  held->items.reset(new TavRenderItemVector{Item(1, {{0.5, 0.5}})});
  const TavTileId target(0, 0, 1);
  // This file is opened outside SetUp and so has no entry in the asset map yet.
  const TavFilePtr other = OpenRaster(options, "other.tav");
  const TavCompositeTilePtr tile = TavCompositeTile::Create(
      {Holding(target, target, held), Undecoded(TavTileId::Root(), target, other)}, assets, 0, true);
  // The missing entry surfaces as the standard map's own exception, and the composite stays
  // unloaded so that it can be tried again.
  ExpectThrow<std::out_of_range>([&] { tile->PreRender(target, 1.0); }, "map::at");
  EXPECT_FALSE(tile->loaded());
  (*assets)[other] = TavRenderAssetsPtr(new TavRenderAssets());
  tile->PreRender(target, 1.0);
  EXPECT_TRUE(tile->loaded());
  // Two render tiles, not three: what the failed attempt had gathered was dropped before the
  // retry.
  EXPECT_EQ(tile->renderTiles().size(), 2u);
  EXPECT_EQ(tile->GetRenderItems()->size(), 1u) << "the first attempt's items are not kept";
  log.clear();
  QImage canvas = TavTest::FilledCanvas(8, 8);
  QPainter painter(&canvas);
  tile->Render(painter, 1, 1.0, false, false, true, QTransform());
  // A10 appears once, so the held tile is drawn a single time; the raster tile writes nothing to
  // the log.
  EXPECT_EQ(log, (std::vector<std::string>{"A10"}));
}

TEST_F(CompositeTileTest, UnloadedAndMisdirectedDrawingAndTheFixedAnswers)
{
  // The tile is created but not pre-rendered in this test, so every answer below comes from an
  // unloaded composite.
  const TavCompositeTilePtr tile =
      TavCompositeTile::Create({Holding(TavTileId(0, 0, 1), TavTileId(1, 1, 2), Fake("A", {10}))}, assets, 0, true);
  QImage canvas = TavTest::FilledCanvas(8, 8);
  QPainter painter(&canvas);
  painter.scale(8, 8);
  tile->Render(painter, 1.0, TavTileId(1, 1, 2), false, false, true, QTransform());
  tile->Render(painter, 2, 1.0, false, false, true, QTransform());
  // The painter is ended before the picture is compared, so that all drawing on it is complete.
  painter.end();
  EXPECT_EQ(canvas, TavTest::FilledCanvas(8, 8)) << "never loaded: nothing drawn";
  // The child test goes by the source (0, 0, 1), which covers x 0 to 1 and y 0 to 1 at level 2,
  // and not by the target (1, 1, 2).
  EXPECT_TRUE(tile->verifyChild(TavTileId(0, 1, 2))) << "inside the source tile, outside the target";
  painter.begin(&canvas);
  // This throws although nothing is loaded, while the valid target above returned quietly, so the
  // target is checked before the loaded state.
  ExpectThrow<TavException>([&] { tile->Render(painter, 1.0, TavTileId(1, 0, 1), false, false, true, QTransform()); },
                            "Target tile is not a child of this tile!");
  ExpectThrow<TavNotImplementedException>([&] { tile->RenderZOrder(painter, 2, 1.0, 10.0, true, QTransform()); },
                                          "TavCompositeTile::RenderZOrder not implemented yet");
  ExpectThrow<TavNotImplementedException>(
      [&] { tile->RenderZOrder(painter, 1.0, 10.0, TavTileId(1, 1, 2), true, QTransform()); },
      "TavCompositeTile::RenderZOrder not implemented yet");
  EXPECT_EQ(tile->GetZOrder(), 0.0f);
  EXPECT_FALSE(tile->isRaster());
  EXPECT_FALSE(tile->opaque());
  EXPECT_TRUE(tile->file().isNull());
  EXPECT_TRUE(tile->GetEncRenderItems()->empty());
  // Returning the z-order it was given is the sign that there is nothing further to draw.
  EXPECT_EQ(tile->GetNextObjectZOrder(3.0), 3.0);
}

TEST_F(CompositeTileTest, AddedEncItemsAreOrderedByTextGrouping)
{
  const TavCompositeTilePtr tile =
      TavCompositeTile::Create({Holding(TavTileId::Root(), TavTileId::Root(), Fake("A"))}, assets, 0, true);
  // All three items have z-order 0 and arrive with the groupings 5, 1 and 3, so the grouping alone
  // decides their order. They are listed without any pre-render.
  tile->AddEncRenderItem(TavRenderItem(1, 0, 0, {}, RenderTextInfoPtr(), 5), {});
  tile->AddEncRenderItem(TavRenderItem(2, 0, 0, {}, RenderTextInfoPtr(), 1), {});
  tile->AddEncRenderItem(TavRenderItem(3, 0, 0, {}, RenderTextInfoPtr(), 3), {});
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[0].GetTextGrouping(), 1);
  EXPECT_EQ((*items)[1].GetTextGrouping(), 3);
  EXPECT_EQ((*items)[2].GetTextGrouping(), 5);
}

namespace {

// The generated basemap and the chart in its north-west corner, drawn as the frame will draw
// them: the set's frame tiles of an 800 x 480 view at level 3, one composite tile per target.
class RasterViewTest : public TavTest::RasterFixture {
 protected:
  // Left and Top are world pixels at level 3, where the world is 256 * 8 = 2048 pixels wide. The
  // view starts inside a tile on both axes, so partly visible tiles are drawn too.
  static constexpr int Level = 3, Left = 230, Top = 300, Width = 800, Height = 480;

  void TearDown() override
  {
    TavChartStore::instance()->clear();
    RasterFixture::TearDown();
  }
  // Draws the whole view and reports through targets how many target tiles it took.
  QImage DrawView(int* targets)
  {
    const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
    const TavRenderAssetsMapPtr assets(new TavRenderAssetsMap());
    // Every file needs its entry in the asset map; a tile of a file without one would fail its
    // pre-render.
    for (auto& [name, chart] : GenTavChart::RasterChartSet()) {
      const TavFilePtr file = Open(chart, name.c_str());
      set->AddFile(file);
      (*assets)[file] = TavRenderAssetsPtr(new TavRenderAssets());
    }
    const double world = 256.0 * (1 << Level);
    // Tile edges are fractions of the world, so the view is scaled to match: x runs from 230 /
    // 2048 to 1030 / 2048.
    const QRectF view(Left / world, Top / world, Width / world, Height / world);
    // The comparisons are strict, so a tile that only touches the view's edge is not drawn.
    const TavTileFilterPtr filter(new TavTest::TestFilter(Level, [view](const TavTileId& t) {
      return t.Left() < view.right() && t.Right() > view.left() && t.Top() < view.bottom() && t.Bottom() > view.top();
    }));
    QMultiMap<float, TavTileId> distances;
    // The canvas starts opaque black, so a target left undrawn would show up in the golden
    // comparison.
    QImage image = TavTest::FilledCanvas(Width, Height, 0xFF000000);
    QPainter painter(&image);
    const auto tiles = set->GetFrameTiles(filter, distances);
    *targets = int(tiles.size());
    for (const auto& [id, frameTiles] : tiles) {
      // All frame tiles of one target go into one composite, and the leaf flag is taken from the
      // first of them, so the list must not be empty.
      const TavCompositeTilePtr tile = TavCompositeTile::Create(frameTiles, assets, 0, frameTiles.front()->isLeaf());
      tile->PreRender(id, 1.0);
      tile->SetTavTileRenderAssets(TavTileRenderAssetsPtr(new TavTileRenderAssets()));
      // The left factor applies first: the unit square grows to 256 pixels and is then moved. Tile
      // (0, 1) is placed at (-230, 256 - 300) = (-230, -44), partly off the canvas.
      painter.setTransform(QTransform::fromScale(256, 256) *
                           QTransform::fromTranslate(256.0 * id.GetX(true) - Left, 256.0 * id.GetY() - Top));
      tile->Render(painter, 1.0, id, false, false, true, QTransform());
    }
    return image;
  }
  // Works out the colour the generator gave a cell, so single pixels can be checked without the
  // golden picture. The tile's own position goes into the seed, so a pixel from a wrong tile is
  // expected to differ.
  static QRgb Cell(uint32_t chartSeed, int x, int y, int level, int column, int row)
  {
    return GenTavChart::RasterCellColor(GenTavChart::RasterTileSeed(chartSeed, x, y, level), column, row);
  }
};

}  // namespace

TEST_F(RasterViewTest, TheChartCoversTheBasemapWhereTheyOverlap)
{
  int targets = 0;
  const QImage view = DrawView(&targets);
  // World x 230 to 1030 touches columns 0 to 4 and y 300 to 780 rows 1 to 3, so 5 * 3 = 15
  // targets.
  EXPECT_EQ(targets, 15);
  // view (10, 10): world pixel (240, 310), the chart's tile (0, 1, 3), its cell (3, 0)
  EXPECT_EQ(view.pixel(10, 10), Cell(2, 0, 1, 3, 3, 0));
  // view (790, 470): world (1020, 770), beyond the chart: the basemap's (1, 1, 2) overzoomed,
  // at its pixel (254, 129), cell (3, 2)
  EXPECT_EQ(view.pixel(790, 470), Cell(1, 1, 1, 2, 3, 2));
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/raster_view.png";
  // With the variable set to 1 the current drawing becomes the new reference, and the comparison
  // below then reads back what was just written. The two pixel checks above do not depend on it.
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(view.save(golden, "PNG"));
  }
  const QImage reference(golden);
  // A missing or unreadable reference loads as a null image; the message names the path that was
  // tried.
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  // Images of different formats never compare equal, and a loaded PNG may have another format than
  // the canvas, so the reference is converted first.
  EXPECT_EQ(view, reference.convertToFormat(view.format()));
}
