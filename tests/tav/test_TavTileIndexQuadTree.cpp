// The tile-index quad tree of generated charts: frame tiles and sub-tiles of views, the walks
// towards a tile id and under a point, nodes down to a gap, world copies, and damaged trees.
#include <QMap>

#include <set>

#include "TavException.h"
#include "TavTileIndexFrameTile.h"
#include "TavTileIndexQuadTree.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using GenTavChart::GridTileOffset;
using GenTavChart::IndexNode;
using GenTavChart::TilePointer;
using TavTest::Around;
using TavTest::ExpectThrow;
using TavTest::TestFilter;

namespace {

// Writes small charts from lists of index nodes, opens them, and compares what the quad tree's
// walks return with positions worked out by hand. Most cases share one uneven tree, Mixed, in
// which some quadrants and some layers are absent, so a walk has to fall back to an ancestor. A
// filter sets how deep a walk goes and which tiles it may enter; the layer then picks the source
// node for the tiles it returns. The last case rewires child links to make loops, shared blocks
// and wild offsets, and expects the walks to end.
TavTileFilterPtr Filter(int maxLevel, std::function<bool(const TavTileId&)> includes = {})
{
  return TavTileFilterPtr(new TestFilter(maxLevel, std::move(includes)));
}

// The offset is computed from position, level and layer, so a test can repeat the GridTileOffset
// call to find out which node and layer a returned offset came from.
TilePointer At(int x, int y, int level, int32_t layer) { return {layer, 0, GridTileOffset(x, y, level, uint16_t(layer))}; }

// A root and its four children; (0, 0, 1) has grandchildren in quadrants 0 and 2 and stores 0
// and -1 for quadrants 1 and 3; (1, 0, 1) and the grandchild (0, 1, 2) lack layer 1, (1, 1, 1)
// lacks layer 0.
std::vector<IndexNode> Mixed()
{
  std::vector<IndexNode> n(7);
  // The numbers are indexes into n, in the order north-west, north-east, south-west, south-east,
  // with -1 for no child. For n[1] below, {5, -1, 6, -1} puts node 5 at (0, 0, 2) and node 6 at
  // (0, 1, 2).
  n[0].children = {1, 2, 3, 4};
  n[0].pointers = {At(0, 0, 0, 0), At(0, 0, 0, 1)};
  n[1].children = {5, -1, 6, -1};
  // These values go into the file in place of a child's offset. Having both 0 and -1 makes the
  // walks meet both ways of storing a missing child.
  n[1].storedChildren[1] = 0;
  n[1].storedChildren[3] = -1;
  n[1].pointers = {At(0, 0, 1, 0), At(0, 0, 1, 1)};
  n[2].pointers = {At(1, 0, 1, 0)};
  n[3].pointers = {At(0, 1, 1, 0), At(0, 1, 1, 1)};
  n[4].pointers = {At(1, 1, 1, 1)};
  n[5].pointers = {At(0, 0, 2, 0), At(0, 0, 2, 1)};
  n[6].pointers = {At(0, 1, 2, 0)};
  return n;
}

// The tree refers to its file through a weak pointer, so the fixture keeps the file open in
// m_file. Another call of Tree replaces m_file, so a test has to finish with one tree before it
// asks for the next.
class TileIndexTreeTest : public TavTest::TiledFixture {
 protected:
  QSharedPointer<TavTileIndexQuadTree> Tree(const std::vector<IndexNode>& nodes, const char* name = "index.tav")
  {
    GenTavChart::Chart chart = GenTavChart::TileIndexChart(nodes);
    m_file = Open(chart, name);
    // The cast gives null if the chart was opened with another kind of quad tree.
    return m_file->GetQuadTree().dynamicCast<TavTileIndexQuadTree>();
  }
  TavFilePtr m_file;
};

// Frame tile id -> source tile id, both as text.
QMap<QString, QString> Sources(const std::vector<TavFrameTilePtr>& tiles)
{
  QMap<QString, QString> m;
  // A frame tile returned twice would overwrite its own entry, so a map of 16 entries means 16
  // different frame tiles.
  for (const TavFrameTilePtr& t : tiles) m.insert(t->getFrameTileId().ToString(), t->getSourceTileId().ToString());
  return m;
}

}  // namespace

TEST_F(TileIndexTreeTest, ChartWithATileIndexRootGetsThisTree)
{
  const auto tree = Tree(Mixed());
  ASSERT_FALSE(tree.isNull());
  EXPECT_EQ(tree->file(), m_file.toWeakRef());
  TavTileId root = TavTileId::Root();
  EXPECT_EQ(tree->getNode(root)->getLayerOffset(1), GridTileOffset(0, 0, 0, 1));
}

TEST_F(TileIndexTreeTest, LevelThreeOverARootAndFourChildrenGivesSixtyFourSubTiles)
{
  // The stored nodes end at level 1, two levels above the filter's. The 8 by 8 tiles of level 3
  // are therefore cut from four sources, 16 from each. One ancestor serves the four tiles of a
  // level-2 quadrant, which makes 64 / 4 = 16 ancestors.
  const auto tree = Tree(GenTavChart::TileIndexGrid(1, {0}));
  const auto tiles = tree->GetFrameTiles(Filter(3), 0);
  ASSERT_EQ(tiles.size(), 64u);
  QMap<TavCommonAncestor*, std::set<TavTileId>> byAncestor;
  std::set<TavTileId> frames;
  for (const TavFrameTilePtr& t : tiles) {
    EXPECT_TRUE(t->isSubtile());
    EXPECT_EQ(t->getFrameTileId().GetLevel(), 3);
    EXPECT_EQ(t->getSourceTileId().GetLevel(), 1);
    EXPECT_TRUE(t->getSourceTileId().isChild(t->getFrameTileId()));
    // A sub-tile reports the offset of its source tile, since that is the block its picture is cut
    // from.
    EXPECT_EQ(t->getOffset(), GridTileOffset(t->getSourceTileId().GetX(false), t->getSourceTileId().GetY(), 1, 0));
    EXPECT_TRUE(t->loadTile());
    EXPECT_FALSE(t->isLeaf());
    byAncestor[t->getAncestor().data()].insert(t->getFrameTileId());
    frames.insert(t->getFrameTileId());
  }
  EXPECT_EQ(frames.size(), 64u);
  ASSERT_EQ(byAncestor.size(), 16);
  for (const std::set<TavTileId>& shared : byAncestor) {
    ASSERT_EQ(shared.size(), 4u);
    // The set is ordered by tile id, so the first and the last of the four stand for the group.
    EXPECT_EQ(shared.begin()->Parent(), shared.rbegin()->Parent()) << "one ancestor per level-2 quadrant";
  }
  for (size_t i = 1; i < tiles.size(); ++i) {
    EXPECT_LE(tiles[i - 1]->getDistanceSqr(), tiles[i]->getDistanceSqr());
  }
  // a tile set on one sub-tile shows through the three that share its ancestor
  const TavFrameTilePtr first = tiles[0];
  first->setTile(TavTilePtr());
  EXPECT_FALSE(first->sourceTileLoaded());
  first->removeAncestor();
  EXPECT_TRUE(first->getTile().isNull());
  // The five reads are the root and its four children. Making 64 tiles must not read a node again
  // for each of them.
  EXPECT_EQ(tree->blockReads(), 5) << "one read per node the walk visits";
}

TEST_F(TileIndexTreeTest, FrameTilesOfEachLayerComeFromTheDeepestNodeHoldingIt)
{
  const auto tree = Tree(Mixed());
  // Level 2 has 4 by 4 tiles, and each takes its source from the deepest node above it that holds
  // the layer. (1, 0) and (1, 1) have no node of their own and use (0, 0, 1). The four tiles from
  // (2, 2) to (3, 3) pass over (1, 1, 1), which lacks layer 0, and use the root.
  const QMap<QString, QString> layer0 = Sources(tree->GetFrameTiles(Filter(2), 0));
  const QMap<QString, QString> want0 = {
      {"(0, 0) [2]", "(0, 0) [2]"}, {"(1, 0) [2]", "(0, 0) [1]"}, {"(0, 1) [2]", "(0, 1) [2]"},
      {"(1, 1) [2]", "(0, 0) [1]"}, {"(2, 0) [2]", "(1, 0) [1]"}, {"(3, 0) [2]", "(1, 0) [1]"},
      {"(2, 1) [2]", "(1, 0) [1]"}, {"(3, 1) [2]", "(1, 0) [1]"}, {"(0, 2) [2]", "(0, 1) [1]"},
      {"(1, 2) [2]", "(0, 1) [1]"}, {"(0, 3) [2]", "(0, 1) [1]"}, {"(1, 3) [2]", "(0, 1) [1]"},
      {"(2, 2) [2]", "(0, 0) [0]"}, {"(3, 2) [2]", "(0, 0) [0]"}, {"(2, 3) [2]", "(0, 0) [0]"},
      {"(3, 3) [2]", "(0, 0) [0]"}};
  EXPECT_EQ(layer0, want0);
  const QMap<QString, QString> layer1 = Sources(tree->GetFrameTiles(Filter(2), 1));
  // The layers differ in their sources, not in the area covered, so layer 1 gives 16 tiles too.
  EXPECT_EQ(layer1.size(), 16);
  EXPECT_EQ(layer1.value("(0, 1) [2]"), "(0, 0) [1]") << "the grandchild lacks layer 1";
  EXPECT_EQ(layer1.value("(3, 1) [2]"), "(0, 0) [0]") << "the child lacks layer 1";
  EXPECT_EQ(layer1.value("(3, 3) [2]"), "(1, 1) [1]");
  // the root's missing south-east quadrant of layer 0 is one ancestor for its four sub-tiles
  std::set<TavCommonAncestor*> ancestors;
  // The returned vector lives until the loop ends and keeps its tiles alive meanwhile, so equal
  // addresses mean the same ancestor.
  for (const TavFrameTilePtr& t : tree->GetFrameTiles(Filter(2), 0))
    if (t->getSourceTileId() == TavTileId::Root()) ancestors.insert(t->getAncestor().data());
  EXPECT_EQ(ancestors.size(), 1u);
}

TEST_F(TileIndexTreeTest, FiltersOfLevelZeroAndRejectedRootsAndMissingLayers)
{
  const auto tree = Tree(Mixed());
  // At level 0 the root itself is the frame tile. It is its own source, so it is not a sub-tile.
  const auto one = tree->GetFrameTiles(Filter(0), 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FALSE(one[0]->isSubtile());
  EXPECT_EQ(one[0]->getDistanceSqr(), 0.0f);
  EXPECT_EQ(one[0]->ToString(), "(0, 0) [0]");
  // The filter would accept the deeper tiles, but it refuses the root, and the walk does not look
  // below a refused tile.
  EXPECT_TRUE(tree->GetFrameTiles(Filter(3, [](const TavTileId& t) { return t.GetLevel() > 0; }), 0).empty());
  TavTileId root = TavTileId::Root();
  EXPECT_TRUE(tree->GetNodes(Filter(3, [](const TavTileId& t) { return t.GetLevel() > 0; }), 0, root).empty());
  // No node holds layer 7. The walks answer with empty lists or null nodes, whereas asking a frame
  // tile for that layer's offset, at the end of this test, throws.
  EXPECT_TRUE(tree->GetFrameTiles(Filter(2), 7).empty());
  EXPECT_TRUE(tree->getNode(TavTileId(0, 0, 2), 7).isNull());
  EXPECT_TRUE(tree->getLeafNode(TavTilePointF{0.1, 0.1}, 7).isNull());
  EXPECT_TRUE(tree->getNodesToLeaf(TavTilePointF{0.1, 0.1}, 7).isEmpty());
  TavTileId deep(0, 0, 2);
  EXPECT_EQ(tree->getNode(deep)->getTileId(), deep);
  EXPECT_THROW(one[0]->getOffset(7), std::out_of_range);
}

TEST_F(TileIndexTreeTest, WalksTowardsATileStopAtTheDeepestStoredAncestor)
{
  const auto tree = Tree(Mixed());
  // A target's ancestor at a higher level comes from halving its column and row. (3, 1, 3) goes
  // through (0, 0, 1) and then needs (1, 0, 2), which is stored as 0, so the walk stops at (0, 0,
  // 1). With a layer given, the last node holding it wins: (7, 7, 3) ends at (1, 1, 1), but for
  // layer 0 at the root. Negative columns round down, so -7 at level 3 becomes -4 at level 2.
  struct Case {
    TavTileId target;
    int layer;  // -1: any layer
    TavTileId found;
  } cases[] = {{TavTileId(1, 1, 5), -1, TavTileId(0, 0, 2)},  {TavTileId(3, 1, 3), -1, TavTileId(0, 0, 1)},
               {TavTileId(7, 7, 3), -1, TavTileId(1, 1, 1)},  {TavTileId(7, 7, 3), 0, TavTileId::Root()},
               {TavTileId(1, 2, 3), 1, TavTileId(0, 0, 1)},   {TavTileId(1, 2, 3), 0, TavTileId(0, 1, 2)},
               {TavTileId(-7, 1, 3), -1, TavTileId(-4, 0, 2)}, {TavTileId(0, 0, 0), 0, TavTileId::Root()}};
  for (Case& c : cases) {
    const TavQuadTreeNodePtr node = c.layer < 0 ? tree->getNode(c.target) : tree->getNode(c.target, c.layer);
    ASSERT_FALSE(node.isNull()) << c.target.ToString().toStdString();
    EXPECT_EQ(node->getTileId().ToString(), c.found.ToString()) << c.target.ToString().toStdString() << " layer " << c.layer;
  }
  // Level 30 is still accepted, as the loop test below shows; 31 is refused before any walk.
  ExpectThrow<TavException>([&] { tree->getNode(TavTileId(0, 0, 31), 0); }, "Invalid tile level");
}

TEST_F(TileIndexTreeTest, WalksUnderAPointIncludeTheEdges)
{
  const auto tree = Tree(Mixed());
  // The path runs from the root down to the leaf. On level 2 the point scales to (0.4, 1.2), which
  // falls in column 0 and row 1.
  const QVector<TavQuadTreeNodePtr> path = tree->getNodesToLeaf(TavTilePointF{0.1, 0.3}, 0);
  ASSERT_EQ(path.size(), 3);
  for (int i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i]->getTileId().GetLevel(), i);
  }
  EXPECT_EQ(path[2]->getTileId(), TavTileId(0, 1, 2));
  // Coordinate 1.0 belongs to the last column and row, not to a tile beyond them. The south-east
  // child holds layer 1 but not layer 0, so the second query falls back to the root.
  EXPECT_EQ(tree->getLeafNode(TavTilePointF{1.0, 1.0}, 1)->getTileId(), TavTileId(1, 1, 1));
  EXPECT_EQ(tree->getLeafNode(TavTilePointF{1.0, 1.0}, 0)->getTileId(), TavTileId::Root());
  EXPECT_TRUE(tree->getLeafNode(TavTilePointF{1.0000001, 0.5}, 0).isNull());
  EXPECT_TRUE(tree->getLeafNode(TavTilePointF{0.5, -0.0000001}, 0).isNull());
  // on both centre lines: north-west, then on (0, 0, 1)'s south-east corner: its own quadrant 3, stored -1
  EXPECT_EQ(tree->getLeafNode(TavTilePointF{0.5, 0.5}, 0)->getTileId(), TavTileId(0, 0, 1));
  // (0.25, 0.25) is the centre of (0, 0, 1). A point on a centre line goes west or north, so
  // quadrant 0 is taken.
  EXPECT_EQ(tree->getLeafNode(TavTilePointF{0.25, 0.25}, 0)->getTileId(), TavTileId(0, 0, 2));
}

TEST_F(TileIndexTreeTest, NodesStopAtAGapAndComeNearestFirst)
{
  const auto tree = Tree(Mixed());
  TavTileId root = TavTileId::Root();
  std::vector<QString> ids;
  // This admits the root, the tiles above (0, 0, 2) and the tiles below (0, 0, 1), which confines
  // the walk to the north-west branch with its two gaps.
  const auto filter = Filter(2, [](const TavTileId& t) { return t.GetLevel() == 0 || t.isChild(TavTileId(0, 0, 2)) || TavTileId(0, 0, 1).isChild(t); });
  for (const TavQuadTreeNodePtr& n : tree->GetNodes(filter, 0, root)) ids.push_back(n->getTileId().ToString());
  // (0, 0, 1): quadrant 0 is read, quadrant 1 stores 0: the node itself ends the loop
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<QString>{"(0, 0) [1]", "(0, 0) [2]"}));
  const auto all = tree->GetNodes(Filter(1), 0, root);
  ASSERT_EQ(all.size(), 4u) << "(1, 1, 1) lacks the layer: the root stands in and the loop ends";
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i - 1]->getDistanceSqr(), all[i]->getDistanceSqr());
  }
}

TEST_F(TileIndexTreeTest, TheWestCopyWalksTheSameBlocksWithNegativeColumns)
{
  const auto tree = Tree(Mixed());
  // The argument picks the copy of the world to the west. The blocks are the same; at level 2 its
  // columns run from -4 to -1 instead of 0 to 3.
  TavTileId west = TavTileId::Root(-1);
  const auto tiles = tree->GetFrameTiles(Filter(2), 0, west);
  const auto home = tree->GetFrameTiles(Filter(2), 0);
  ASSERT_EQ(tiles.size(), home.size());
  QMap<QString, Int64> offsets;
  // The normalized text drops the copy of the world, so column -4 at level 2 meets column 0 under
  // one key.
  for (const TavFrameTilePtr& t : home) offsets.insert(t->getFrameTileId().ToStringNormalized(), t->getOffset());
  for (const TavFrameTilePtr& t : tiles) {
    EXPECT_LT(t->getFrameTileId().GetX(false), 0) << t->ToString().toStdString();
    EXPECT_LT(t->getSourceTileId().GetX(false), 0) << t->ToString().toStdString();
    EXPECT_EQ(t->getOffset(), offsets.value(t->getFrameTileId().ToStringNormalized())) << t->ToString().toStdString();
  }
}

TEST_F(TileIndexTreeTest, DamagedTreesEndWithAnExceptionNeverAHang)
{
  std::vector<IndexNode> loop = GenTavChart::TileIndexGrid(1, {0});
  loop[1].children[0] = 0;  // (0, 0, 1) names the root as its child
  const auto looped = Tree(loop, "loop.tav");
  ExpectThrow<TavException>([&] { looped->GetFrameTiles(Filter(4), 0); }, "Tile index revisits a block");
  // For this target the walk goes from the root to (0, 0, 1) and back to the root's block, so the
  // third step already reveals the loop, long before level 30.
  TavTileId deep(0, 0, 30);
  ExpectThrow<TavException>([&] { looped->getNode(deep); }, "Tile index revisits a block");
  // A leaf walk is given no target level, so inside a loop the check for visited blocks is what
  // ends it.
  ExpectThrow<TavException>([&] { looped->getLeafNode(TavTilePointF{0.1, 0.1}, 0); }, "Tile index revisits a block");
  TavTileId root = TavTileId::Root();
  ExpectThrow<TavException>([&] { looped->GetNodes(Filter(4), 0, root); }, "Tile index revisits a block");
  ExpectThrow<TavException>([&] { looped->GetFrameTiles(Filter(31), 0); }, "Invalid tile level");

  std::vector<IndexNode> shared = GenTavChart::TileIndexGrid(1, {0});
  shared[0].children = {1, 1, 1, 1};  // four quadrants, one block
  const auto diamond = Tree(shared, "shared.tav");
  // There is no loop here, but the second quadrant reaches a block that the first has used. The
  // check therefore covers the whole walk and not just the path from the root.
  ExpectThrow<TavException>([&] { diamond->GetFrameTiles(Filter(3), 0); }, "Tile index revisits a block");

  std::vector<IndexNode> wild = GenTavChart::TileIndexGrid(1, {0});
  wild[0].storedChildren = {int64_t(1) << 40, 13, 300, 7};  // past the file, and into other blocks' bytes
  const auto damaged = Tree(wild, "wild.tav");
  // Wild offsets may decode as something or fail, and either is accepted. A result may not exceed
  // the 4 * 4 * 4 = 64 tiles of level 3, and an exception of another type escapes and fails the
  // test.
  try {
    const auto tiles = damaged->GetFrameTiles(Filter(3), 0);
    EXPECT_LE(tiles.size(), 64u);
  } catch (const TavException&) {
  } catch (const TavCryptoException&) {
  }
}
