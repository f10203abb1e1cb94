// Walks of a tile-index quad tree: towards a tile id, under a point, and the frame tiles and
// nodes of a filter.
#include "TavTileIndexQuadTree.h"

#include <QDebug>

#include <algorithm>

#include "TavException.h"
#include "TavLogging.h"
#include "TavTileIndexFrameTile.h"
#include "TavTileIndexNode.h"

namespace TavLib {

namespace {

void checkLevel(int level)
{
  if (level > TavTileIndexQuadTree::MaxWalkLevel) {
    qCDebug(TavLib::tavLog) << "tav: tile level" << level << "is beyond the tile-index tree's" << TavTileIndexQuadTree::MaxWalkLevel;
    throw TavException("Invalid tile level");
  }
}

}  // namespace

// One walk: the blocks it has read, so that a child offset leading back to one ends the walk.
class TavTileIndexQuadTree::Walk {
 public:
  Walk(TavTileIndexQuadTree& tree, TavTileFilterPtr filter = {}) : m_tree(tree), m_filter(std::move(filter)) {}

  TavQuadTreeNodePtr read(Int64 offset, TavTileId id, float distanceSqr)
  {
    if (offset > 0 && m_seen.contains(offset)) {
      qCDebug(TavLib::tavLog) << "tav: tile index of" << id.ToString() << "leads back to the block at" << offset;
      throw TavException("Tile index revisits a block");
    }
    m_seen.insert(offset);
    return m_tree.getNode(offset, id, distanceSqr);
  }
  TavQuadTreeNodePtr child(const TavQuadTreeNodePtr& node, Quadrant q, float distanceSqr)
  {
    return read(node->getChildOffset(q), node->getTileId().Child(q), distanceSqr);
  }
  // Whether a node at this level delivers itself rather than its children.
  bool deepEnough(int level) const
  {
    const int max = m_filter->MaxLevel();
    return level >= max || level >= MaxWalkLevel;
  }
  TavTileFilterInterface& filter() { return *m_filter; }
  const TavTileFilterPtr& filterPtr() const { return m_filter; }

 private:
  TavTileIndexQuadTree& m_tree;
  TavTileFilterPtr m_filter;
  QSet<Int64> m_seen;
};

TavQuadTreeNodePtr TavTileIndexQuadTree::getNode(Int64 offset, TavTileId& id, float distanceSqr)
{
  ++m_blockReads;
  const TavBlockPtr block = m_tavFileSource->GetBlock(offset, TavBlockId_ANY);
  return TavQuadTreeNodePtr(new TavTileIndexNode(block, id, distanceSqr));
}

bool TavTileIndexQuadTree::CompareFrameTileDistance(TavFrameTilePtr a, TavFrameTilePtr b)
{
  return a->getDistanceSqr() < b->getDistanceSqr();
}

bool TavTileIndexQuadTree::CompareNodeDistance(TavQuadTreeNodePtr a, TavQuadTreeNodePtr b)
{
  return a->getDistanceSqr() < b->getDistanceSqr();
}

TavQuadTreeNodePtr TavTileIndexQuadTree::descend(const TavTileId& target, const int* layer)
{
  checkLevel(target.GetLevel());
  Walk walk(*this);
  TavQuadTreeNodePtr node = walk.read(m_rootOffset, target.GetRoot(), 0.0f);
  if (layer != nullptr && !node->containsLayer(*layer)) return {};
  for (TavTileId current = node->getTileId(); target.GetLevel() > current.GetLevel();) {
    const Quadrant q = current.GetQuadrant(target);
    if (!node->hasChild(q)) break;
    const TavQuadTreeNodePtr child = walk.child(node, q, 0.0f);
    if (layer != nullptr && !child->containsLayer(*layer)) break;
    node = child;
    current = node->getTileId();
  }
  return node;
}

TavQuadTreeNodePtr TavTileIndexQuadTree::getNode(TavTileId& target) { return descend(target, nullptr); }

TavQuadTreeNodePtr TavTileIndexQuadTree::getNode(TavTileId target, int layer) { return descend(target, &layer); }

QVector<TavQuadTreeNodePtr> TavTileIndexQuadTree::walkToLeaf(TavTilePointF point, int layer)
{
  QVector<TavQuadTreeNodePtr> path;
  if (!TavTileId::Root().Contains(point)) return path;
  Walk walk(*this);
  TavQuadTreeNodePtr node = walk.read(m_rootOffset, TavTileId::Root(), 0.0f);
  if (!node->containsLayer(layer)) return path;
  path.push_back(node);
  while (node->getTileId().GetLevel() < MaxWalkLevel) {
    const Quadrant q = node->getTileId().GetQuadrant(point);
    if (!node->hasChild(q)) break;
    const TavQuadTreeNodePtr child = walk.child(node, q, 0.0f);
    if (!child->containsLayer(layer)) break;
    node = child;
    path.push_back(node);
  }
  return path;
}

TavQuadTreeNodePtr TavTileIndexQuadTree::getLeafNode(TavTilePointF point, int layer)
{
  const QVector<TavQuadTreeNodePtr> path = walkToLeaf(point, layer);
  return path.isEmpty() ? TavQuadTreeNodePtr() : path.back();
}

QVector<TavQuadTreeNodePtr> TavTileIndexQuadTree::getNodesToLeaf(TavTilePointF point, int layer)
{
  return walkToLeaf(point, layer);
}

std::vector<TavFrameTilePtr> TavTileIndexQuadTree::GetFrameTiles(TavTileFilterPtr filter, int layer, TavTileId& root)
{
  std::vector<TavFrameTilePtr> list;
  checkLevel(filter->MaxLevel());
  if (!filter->Includes(root)) return list;
  Walk walk(*this, filter);
  getFrameTiles(walk, layer, walk.read(m_rootOffset, root, 0.0f), list);
  std::sort(list.begin(), list.end(), CompareFrameTileDistance);
  return list;
}

std::vector<TavFrameTilePtr> TavTileIndexQuadTree::GetFrameTiles(TavTileFilterPtr filter, int layer)
{
  TavTileId root = TavTileId::Root();
  return GetFrameTiles(filter, layer, root);
}

void TavTileIndexQuadTree::getFrameTiles(Walk& walk, int layer, const TavQuadTreeNodePtr& node,
                                         std::vector<TavFrameTilePtr>& list)
{
  const TavTileId id = node->getTileId();
  if (!walk.filter().Includes(id) || !node->containsLayer(layer)) return;
  if (walk.deepEnough(id.GetLevel())) {
    list.push_back(TavFrameTilePtr(new TavTileIndexFrameTile(node, TavCommonAncestorPtr(new TavCommonAncestor()), id,
                                                             float(id.DistanceSqrCenter(walk.filterPtr())), m_file,
                                                             true, layer)));
    return;
  }
  for (Quadrant q : TavQuandrants) {
    const TavTileId childId = id.Child(q);
    if (!walk.filter().Includes(childId)) continue;
    if (node->getChildOffset(q) > 0) {
      const TavQuadTreeNodePtr child = walk.child(node, q, 0.0f);
      if (child->containsLayer(layer)) {
        getFrameTiles(walk, layer, child, list);
        continue;
      }
    }
    getSubTiles(walk, layer, node, TavCommonAncestorPtr(new TavCommonAncestor()), childId, list);
  }
}

void TavTileIndexQuadTree::getSubTiles(Walk& walk, int layer, const TavQuadTreeNodePtr& ancestorNode,
                                       const TavCommonAncestorPtr& ancestor, const TavTileId& id,
                                       std::vector<TavFrameTilePtr>& list)
{
  if (walk.deepEnough(id.GetLevel())) {
    list.push_back(TavFrameTilePtr(new TavTileIndexFrameTile(ancestorNode, ancestor, id,
                                                             float(id.DistanceSqrCenter(walk.filterPtr())), m_file,
                                                             true, layer)));
    return;
  }
  for (Quadrant q : TavQuandrants) {
    const TavTileId childId = id.Child(q);
    if (walk.filter().Includes(childId)) getSubTiles(walk, layer, ancestorNode, ancestor, childId, list);
  }
}

std::vector<TavQuadTreeNodePtr> TavTileIndexQuadTree::GetNodes(TavTileFilterPtr filter, int layer, TavTileId& root)
{
  std::vector<TavQuadTreeNodePtr> list;
  checkLevel(filter->MaxLevel());
  if (!filter->Includes(root)) return list;
  Walk walk(*this, filter);
  getNodes(walk, layer, walk.read(m_rootOffset, root, float(root.DistanceSqrCenter(filter))), list);
  std::sort(list.begin(), list.end(), CompareNodeDistance);
  return list;
}

void TavTileIndexQuadTree::getNodes(Walk& walk, int layer, const TavQuadTreeNodePtr& node,
                                    std::vector<TavQuadTreeNodePtr>& list)
{
  const TavTileId id = node->getTileId();
  if (!walk.filter().Includes(id) || !node->containsLayer(layer)) return;
  if (walk.deepEnough(id.GetLevel())) {
    list.push_back(node);
    return;
  }
  for (Quadrant q : TavQuandrants) {
    const TavTileId childId = id.Child(q);
    if (!walk.filter().Includes(childId)) continue;
    if (node->getChildOffset(q) <= 0) {
      list.push_back(node);
      return;
    }
    const TavQuadTreeNodePtr child = walk.child(node, q, float(childId.DistanceSqrCenter(walk.filterPtr())));
    if (!child->containsLayer(layer)) {
      list.push_back(node);
      return;
    }
    getNodes(walk, layer, child, list);
  }
}

}  // namespace TavLib
