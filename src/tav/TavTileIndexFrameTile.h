// A frame tile of a tile-index quad tree walk: the frame tile id it fills, the node whose tile
// supplies its content (the same tile, or a coarser one for a sub-tile), and the holder of that
// tile's decoded form, shared by every sub-tile cut from one source quadrant.
#pragma once

#include "TavFrameTileInterface.h"
#include "TavQuadTreeNodeInterface.h"

namespace TavLib {

class TavTileIndexFrameTile : public TavFrameTileInterface {
 public:
  TavTileIndexFrameTile(TavQuadTreeNodePtr node, const TavCommonAncestorPtr& ancestor, TavTileId frameTileId,
                        float distanceSqr, QWeakPointer<TavFile> file, bool loadTile, int layer)
      : m_file(file), m_node(node), m_ancestor(ancestor), m_frameTileId(new TavTileId(frameTileId)),
        m_distanceSqr(distanceSqr), m_loadTile(loadTile), m_layer(layer)
  {
  }

  TavTileId getFrameTileId() override { return *m_frameTileId; }
  TileIdPtr getFrameTileIdPtr() override { return m_frameTileId; }
  TavTileId getSourceTileId() override { return m_node->getTileId(); }
  TileIdPtr getSourceTileIdPtr() override { return m_node->getTileIdPtr(); }
  // std::out_of_range for a layer the source node does not hold.
  Int64 getOffset(int layer) override { return m_node->getLayerOffset(layer); }
  Int64 getOffset() override { return m_node->getLayerOffset(m_layer); }
  TavTilePtr getTile() override { return m_ancestor.isNull() ? TavTilePtr() : m_ancestor->getTile(); }
  QWeakPointer<TavFile> getFile() override { return m_file; }
  // Stores the tile in the shared holder, making one first when there is none.
  void setTile(TavTilePtr tile) override;
  bool sourceTileLoaded() override { return !m_ancestor.isNull() && m_ancestor->hasTile(); }
  bool loadTile() override { return m_loadTile; }
  bool isSubtile() override { return getFrameTileId() != getSourceTileId(); }
  bool isLeaf() override { return false; }
  TavCommonAncestorPtr getAncestor() override { return m_ancestor; }
  void setAncestor(TavCommonAncestorPtr ancestor) override { m_ancestor = ancestor; }
  void removeAncestor() override { m_ancestor.reset(); }
  int layer() override { return m_layer; }
  void setLayer(int layer) override { m_layer = layer; }
  float getDistanceSqr() override { return m_distanceSqr; }
  QString ToString() override { return m_frameTileId->ToString(); }

 private:
  QWeakPointer<TavFile> m_file;
  TavQuadTreeNodePtr m_node;
  TavCommonAncestorPtr m_ancestor;
  TileIdPtr m_frameTileId;
  float m_distanceSqr;
  bool m_loadTile;
  int m_layer;
};

}  // namespace TavLib
