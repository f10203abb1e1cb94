// The quad tree of chart files that index their tiles with tile-index blocks. It keeps no
// nodes: every walk reads the blocks it visits through the file source again. Walks go no
// deeper than level 30 and raise TavException "Tile index revisits a block" when a child offset
// leads back to a block the walk has read, so a looped or shared tree cannot hang them; ids
// and filter levels above 30 are refused with TavException "Invalid tile level".
#pragma once

#include <QSet>
#include <QWeakPointer>

#include <atomic>

#include "TavFileSource.h"
#include "TavQuadTreeInterface.h"

namespace TavLib {

class TavFile;

class TavTileIndexQuadTree : public TavQuadTreeInterface {
 public:
  static constexpr int MaxWalkLevel = 30;

  TavTileIndexQuadTree(TavFileSourcePtr fileSource, Int64 rootOffset, QWeakPointer<TavFile> file)
      : m_tavFileSource(fileSource), m_rootOffset(rootOffset), m_file(file)
  {
  }

  // The node of a tile, or of its deepest stored ancestor; never null.
  TavQuadTreeNodePtr getNode(TavTileId& target) override;
  // The same walk, stopping above the first node without the layer; null when the root lacks it.
  TavQuadTreeNodePtr getNode(TavTileId target, int layer) override;
  // The deepest node holding the layer under a root point (edges included), or null.
  TavQuadTreeNodePtr getLeafNode(TavTilePointF point, int layer) override;
  // Every node of that walk, the root first; index i is at level i.
  QVector<TavQuadTreeNodePtr> getNodesToLeaf(TavTilePointF point, int layer) override;
  // The frame tiles of a filter at its level, nearest the filter's centre first; missing
  // quadrants give sub-tiles of the coarser node sharing one common ancestor per quadrant.
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr filter, int layer, TavTileId& root) override;
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr filter, int layer) override;
  // The nodes of a filter down to its level or to the first gap, nearest first.
  std::vector<TavQuadTreeNodePtr> GetNodes(TavTileFilterPtr filter, int layer, TavTileId& root) override;

  // Reads one node: the block at offset with the tile id and distance given.
  TavQuadTreeNodePtr getNode(Int64 offset, TavTileId& id, float distanceSqr);

  static bool CompareFrameTileDistance(TavFrameTilePtr a, TavFrameTilePtr b);
  static bool CompareNodeDistance(TavQuadTreeNodePtr a, TavQuadTreeNodePtr b);

  TavFileSourcePtr fileSource() const { return m_tavFileSource; }
  Int64 rootOffset() const { return m_rootOffset; }
  QWeakPointer<TavFile> file() const { return m_file; }
  // Blocks read by the tree's walks so far.
  Int64 blockReads() const { return m_blockReads.load(); }

 private:
  class Walk;

  TavQuadTreeNodePtr descend(const TavTileId& target, const int* layer);
  QVector<TavQuadTreeNodePtr> walkToLeaf(TavTilePointF point, int layer);
  void getFrameTiles(Walk& walk, int layer, const TavQuadTreeNodePtr& node, std::vector<TavFrameTilePtr>& list);
  void getSubTiles(Walk& walk, int layer, const TavQuadTreeNodePtr& ancestorNode,
                   const TavCommonAncestorPtr& ancestor, const TavTileId& id, std::vector<TavFrameTilePtr>& list);
  void getNodes(Walk& walk, int layer, const TavQuadTreeNodePtr& node, std::vector<TavQuadTreeNodePtr>& list);

  TavFileSourcePtr m_tavFileSource;
  Int64 m_rootOffset;
  QWeakPointer<TavFile> m_file;
  std::atomic<Int64> m_blockReads{0};
};

}  // namespace TavLib
