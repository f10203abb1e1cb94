// A node of a tile-index quad tree: one tile-index block read with the id of the tile the walk
// reached it as (a node under a neighbouring world copy's root carries that copy's column).
#pragma once

#include "TavQuadTreeNodeInterface.h"
#include "TavTileIndex.h"

namespace TavLib {

class TavTileIndexNode : public TavQuadTreeNodeInterface, public TavTileIndex {
 public:
  // The index read as TavTileIndex reads it; its exceptions pass on.
  TavTileIndexNode(const TavBlockPtr& block, const TavTileId& tileId, float distanceSqr)
      : TavTileIndex(block), m_tileId(new TavTileId(tileId)), m_distanceSqr(distanceSqr)
  {
  }

  bool hasChild(int quadrant) override { return Child(quadrant) > 0; }
  bool isLeaf() override { return IsLeaf(); }
  Int64 getChildOffset(int quadrant) override { return Child(quadrant); }
  bool containsLayer(Int32 layerId) override { return ContainsLayer(layerId); }
  TavTileId getTileId() override { return *m_tileId; }
  TileIdPtr getTileIdPtr() override { return m_tileId; }
  // std::out_of_range for a layer the node does not hold.
  Int64 getLayerOffset(Int32 layerId) override { return GetOffset(layerId); }
  TavTilePtr getTile() override { return m_tile; }
  void setTile(TavTilePtr tile) override { m_tile = tile; }
  float getDistanceSqr() override { return m_distanceSqr; }

 private:
  TileIdPtr m_tileId;
  TavTilePtr m_tile;
  float m_distanceSqr;
};

}  // namespace TavLib
