// The tile quad tree of generated charts: frame tiles of views, sub-tiles, the walks under a
// point and towards a tile id, keys, encrypted trees and damaged trees.
#include <set>

#include "TavException.h"
#include "TavQuadTree.h"
#include "TavQuadTreeFrameTile.h"
#include "TavQuadTreeNode.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using GenTavChart::QuadNode;
using TavTest::Around;
using TavTest::ExpectThrow;
using TavTest::TestFilter;

namespace {

// Without a function the filter lets each tile through, so only maxLevel limits the view.
TavTileFilterPtr Filter(int maxLevel, std::function<bool(const TavTileId&)> includes = {})
{
  return TavTileFilterPtr(new TestFilter(maxLevel, std::move(includes)));
}

// A root with a child only in quadrant 0, which is a leaf; every node has layer 0.
std::vector<QuadNode> RootWithOneChild()
{
  std::vector<QuadNode> nodes(2);
  // Children are given as indexes into nodes. A key is a pair of layer and offset, so layer 0 lies
  // at offset 100 for the root and at 200 for the child.
  nodes[0].children[0] = 1;
  nodes[0].keys = {{0, 100}};
  nodes[1].keys = {{0, 200}};
  return nodes;
}

class QuadTreeTest : public TavTest::TiledFixture {};

}  // namespace

// The tree ends at level 3 and the view asks for level 5. Two levels further down, the leaf splits
// into 4 x 4 = 16 frame tiles, each drawn from the leaf's data.
TEST_F(QuadTreeTest, ViewBeyondALeafIsFilledWithItsSubTilesSharingOneAncestor)
{
  GenTavChart::TiledOptions options;
  options.depth = 3;
  const TavFilePtr file = OpenTiled(options);
  const TavTileId leaf(5, 2, 3);
  const auto tiles = file->GetQuadTree()->GetFrameTiles(Filter(5, Around(leaf)), 0);
  ASSERT_EQ(tiles.size(), 16u);
  std::set<TavTileId> frames;
  for (const TavFrameTilePtr& t : tiles) {
    EXPECT_EQ(t->getFrameTileId().GetLevel(), 5);
    EXPECT_EQ(t->getSourceTileId(), leaf);
    EXPECT_TRUE(t->isSubtile());
    // A sub-tile has no data of its own to load. It relies on the ancestor, and since the sixteen
    // share one ancestor object, the leaf has to be loaded only once.
    EXPECT_FALSE(t->loadTile());
    EXPECT_EQ(t->getAncestor(), tiles[0]->getAncestor());
    // The offset is that of the leaf's layer 0, not one computed for the frame tile.
    EXPECT_EQ(t->getOffset(), GenTavChart::GridTileOffset(5, 2, 3, 0));
    frames.insert(t->getFrameTileId());
  }
  // A set drops duplicates, so sixteen entries mean that no sub-tile is missing or given twice.
  EXPECT_EQ(frames.size(), 16u);
  EXPECT_FALSE(tiles[0]->getAncestor().isNull());
}

TEST_F(QuadTreeTest, FrameTilesComeNearestToTheCentreFirst)
{
  GenTavChart::TiledOptions options;
  options.depth = 2;
  const TavFilePtr file = OpenTiled(options);
  QSharedPointer<TestFilter> filter(new TestFilter(2));
  // Level 2 has four columns and rows. The centre falls at 0.9 * 4 = 3.6 and 0.1 * 4 = 0.4, hence
  // in tile (3, 0), which must come first.
  filter->center = QPointF(0.9, 0.1);
  const auto tiles = file->GetQuadTree()->GetFrameTiles(filter, 0);
  ASSERT_EQ(tiles.size(), 16u);
  EXPECT_EQ(tiles[0]->getFrameTileId(), TavTileId(3, 0, 2));
  // Tiles at equal distance may come in either order, so the comparison allows equality.
  for (size_t i = 1; i < tiles.size(); ++i) EXPECT_LE(tiles[i - 1]->getDistanceSqr(), tiles[i]->getDistanceSqr());
  for (const TavFrameTilePtr& t : tiles) {
    EXPECT_TRUE(t->loadTile());
    EXPECT_FALSE(t->isSubtile());
  }
  EXPECT_EQ(file->GetQuadTree()->GetFrameTiles(Filter(0), 0).size(), 1u) << "MaxLevel 0: the root alone";
  EXPECT_TRUE(file->GetQuadTree()->GetFrameTiles(Filter(2), 7).empty()) << "a layer the root lacks";
}

TEST_F(QuadTreeTest, MissingChildUnderAnInnerNodeIsFilledOnlyInTheInternalBasemap)
{
  // Both files hold the same tree and differ only in the flag that marks the internal basemap, so
  // any difference in the tiles comes from that flag.
  const TavFilePtr chart = OpenTree(RootWithOneChild(), false, "chart.tav");
  const TavFilePtr basemap = OpenTree(RootWithOneChild(), true, "basemap.tav");
  const auto own = chart->GetQuadTree()->GetFrameTiles(Filter(1), 0);
  // In an ordinary chart the three empty quadrants stay holes and only the existing child is
  // returned.
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]->getFrameTileId(), TavTileId(0, 0, 1));
  const auto filled = basemap->GetQuadTree()->GetFrameTiles(Filter(1), 0);
  ASSERT_EQ(filled.size(), 4u);
  int fromRoot = 0;
  for (const TavFrameTilePtr& t : filled) {
    // Skips the tile that comes from the real child. The other three have the root as their source
    // and cover the empty quadrants.
    if (t->getSourceTileId() != TavTileId::Root()) continue;
    ++fromRoot;
    EXPECT_FALSE(t->loadTile()) << "no child at all in that quadrant";
  }
  EXPECT_EQ(fromRoot, 3);
}

TEST_F(QuadTreeTest, WalkUnderAPointIncludesTheFarEdgesAndGoesTopLeftOnCentreLines)
{
  GenTavChart::TiledOptions options;
  options.depth = 2;
  const TavFilePtr file = OpenTiled(options);
  const TavQuadTreePtr tree = file->GetQuadTree();
  // The far edge belongs to the last tile: 1.0 * 4 would be column 4, but the walk ends in column
  // 3. Anything beyond 1.0 lies outside the tree and gives null or an empty path.
  EXPECT_EQ(tree->getLeafNode({1.0, 1.0}, 0)->getTileId(), TavTileId(3, 3, 2));
  EXPECT_TRUE(tree->getLeafNode({1.0001, 0.5}, 0).isNull());
  EXPECT_TRUE(tree->getNodesToLeaf({1.0001, 0.5}, 0).isEmpty());
  EXPECT_TRUE(tree->getNodesToLeaf({0.5, -0.1}, 0).isEmpty());
  // The point lies on the root's centre lines, so the walk goes to the top left child. Within that
  // child it is the far corner, which leads to (1, 1) at level 2. Rounding 0.5 * 4 down would give
  // (2, 2) instead.
  const QVector<TavQuadTreeNodePtr> path = tree->getNodesToLeaf({0.5, 0.5}, 0);
  ASSERT_EQ(path.size(), 3);
  EXPECT_EQ(path[0]->getTileId(), TavTileId::Root());
  EXPECT_EQ(path[1]->getTileId(), TavTileId(0, 0, 1));
  EXPECT_EQ(path[2]->getTileId(), TavTileId(1, 1, 2));
  EXPECT_EQ(tree->getLeafNode({0.5, 0.5}, 9)->getTileId(), TavTileId::Root()) << "the root is not tested";
  // Unlike the walk under a point, the walk towards an id does test the root for the layer and
  // gives null when it is absent.
  EXPECT_TRUE(tree->getNode(TavTileId(1, 1, 2), 9).isNull());
}

TEST_F(QuadTreeTest, WalkTowardsATileIdStopsAtTheDeepestNodeAndKeepsTheWorldCopy)
{
  const TavFilePtr file = OpenTree(RootWithOneChild());
  const TavQuadTreePtr tree = file->GetQuadTree();
  // Five levels above level 6, column and row 1 become 1 >> 5 = 0. The walk enters the child in
  // quadrant 0 and ends there, because that child is a leaf.
  TavTileId deep(1, 1, 6);
  EXPECT_EQ(tree->getNode(deep)->getTileId(), TavTileId(0, 0, 1));
  EXPECT_EQ(tree->getNode(deep)->getLayerOffset(0), 200);
  // One level up, column 3 becomes 1, a quadrant where the root has no child, so the root is the
  // deepest node.
  TavTileId east(3, 0, 2);
  EXPECT_EQ(tree->getNode(east)->getTileId(), TavTileId::Root());
  // Column -1 at level 0 is the copy of the world to the west. The node found keeps that column,
  // and its child 0 gets -1 * 2 + 0 = -2 at level 1.
  TavTileId west(-1, 0, 0);
  EXPECT_EQ(tree->getNode(west)->getTileId().GetX(false), -1);
  EXPECT_EQ(tree->getNode(TavTileId(-2, 0, 1), 0)->getTileId().GetX(false), -2) << "child 0 of the west copy";
  ExpectThrow<TavException>([&] { tree->getNode(deep)->getLayerOffset(3); }, "Layer does not exist!");
}

TEST_F(QuadTreeTest, LayerNamedTwiceKeepsTheLaterKey)
{
  std::vector<QuadNode> nodes(1);
  // Layer 2 is listed twice with another layer in between, so the later key must win even when the
  // two are not neighbours.
  nodes[0].keys = {{2, 111}, {0, 5}, {2, 222}};
  const TavQuadTreeNodePtr root = OpenTree(nodes)->GetQuadTree()->getLeafNode({0.2, 0.2}, 0);
  EXPECT_EQ(root->getLayerOffset(2), 222);
  EXPECT_TRUE(root->isLeaf());
}

TEST_F(QuadTreeTest, SetTileCreatesAnAncestorForThatFrameTileAlone)
{
  const TavFilePtr file = OpenTree(RootWithOneChild());
  auto tiles = file->GetQuadTree()->GetFrameTiles(Filter(1), 0);
  ASSERT_EQ(tiles.size(), 1u);
  TavQuadTreeFrameTile other(file, TavQuadTreeNodePtr(), {}, TavTileId(1, 0, 1), 0.0f, true, 0);
  // Has the same tile id as tiles[0] but is a separate frame tile without a node or an ancestor.
  // Setting a tile on it must not show in tiles[0], which means that ancestors are not looked up
  // by tile id.
  TavQuadTreeFrameTile bare(file, TavQuadTreeNodePtr(), {}, TavTileId(0, 0, 1), 0.0f, true, 0);
  EXPECT_FALSE(bare.sourceTileLoaded());
  // The custom deleter casts the pointer back, so the int is freed as an int. Only the presence of
  // a tile is asked for afterwards, never its content.
  bare.setTile(TavTilePtr(reinterpret_cast<TavTileInterface*>(new int(1)), [](TavTileInterface* p) {
    delete reinterpret_cast<int*>(p);
  }));
  EXPECT_TRUE(bare.sourceTileLoaded());
  EXPECT_FALSE(other.sourceTileLoaded());
  EXPECT_FALSE(tiles[0]->sourceTileLoaded());
  // A frame tile reaches its tile through the ancestor, so after the removal getTile gives null.
  tiles[0]->removeAncestor();
  EXPECT_TRUE(tiles[0]->getTile().isNull());
}

TEST_F(QuadTreeTest, EncryptedTreeAnswersAsThePlainOne)
{
  GenTavChart::TiledOptions options;
  options.encryptedTree = true;
  options.depth = 2;
  GenTavChart::Chart chart = GenTavChart::TiledChart(options);
  // Must come before InstallKey, since the same chart opens once the key is in place.
  ExpectThrow<TavException>([&] { Open(chart, "locked.tav"); }, "Decryption key is missing!");
  InstallKey(chart);
  const TavFilePtr file = Open(chart, "encrypted.tav");
  const auto tiles = file->GetQuadTree()->GetFrameTiles(Filter(2), 0);
  ASSERT_EQ(tiles.size(), 16u);
  // A frame tile hands out its file as a weak pointer, so the caller has to turn it into a strong
  // one before use.
  EXPECT_EQ(tiles[0]->getFile(), file.toWeakRef());
  EXPECT_EQ(file->GetQuadTree()->getLeafNode({0.9, 0.9}, 0)->getTileId(), TavTileId(3, 3, 2));
}

TEST_F(QuadTreeTest, DamagedTreesEndTheirWalksInsteadOfHangingOrCrashing)
{
  // child 0 of the root points back at the root's own child, a loop; child 1 past the payload
  std::vector<QuadNode> nodes(2);
  nodes[0].children[0] = 1;
  // storedChildren sets the position written to the tree directly, where children takes a node
  // index. That makes positions possible that no real node has.
  nodes[0].storedChildren[1] = 1 << 30;
  nodes[0].keys = {{0, 1}};
  nodes[1].storedChildren[0] = 28;  // its own position
  nodes[1].keys = {{0, 2}};
  const TavQuadTreePtr tree = OpenTree(nodes)->GetQuadTree();
  // Child 0 leads to itself at each level, so only the level limit ends this walk; level 40 is
  // deep enough to reach it.
  TavTileId deep(0, 0, 40);
  EXPECT_EQ(tree->getNode(deep)->getTileId().GetLevel(), TavQuadTree::MaxWalkLevel);
  EXPECT_EQ(tree->getNode(deep, 0)->getTileId().GetLevel(), TavQuadTree::MaxWalkLevel);
  // The path starts with the root at level 0, hence one node more than MaxWalkLevel.
  EXPECT_EQ(tree->getNodesToLeaf({0.0, 0.0}, 0).size(), TavQuadTree::MaxWalkLevel + 1);
  // Keeps the view to the top left tile of each level. The loop then gives one tile per level to
  // follow, not four times as many with each step down.
  const auto column = [](const TavTileId& t) { return t.GetX(false) == 0 && t.GetY() == 0; };
  EXPECT_EQ(tree->GetFrameTiles(Filter(64, column), 0).size(), 1u);
  const auto east = tree->GetFrameTiles(Filter(1), 0);
  EXPECT_EQ(east.size(), 1u) << "the child past the payload is missing";
}

TEST_F(QuadTreeTest, NodesOfAViewStopWhereAChildIsMissing)
{
  const TavFilePtr file = OpenTree(RootWithOneChild());
  TavTileId root = TavTileId::Root();
  // The child has no children and the root lacks three quadrants, yet the root is listed once and
  // not once per gap.
  const auto nodes = file->GetQuadTree()->GetNodes(Filter(3), 0, root);
  ASSERT_EQ(nodes.size(), 2u) << "the child, then the root at its first missing quadrant";
  const std::set<TavTileId> ids = {nodes[0]->getTileId(), nodes[1]->getTileId()};
  EXPECT_EQ(ids, (std::set<TavTileId>{TavTileId::Root(), TavTileId(0, 0, 1)}));
}
