// A frame tile chosen by a walk of a quad tree: the frame tile id it fills, the node whose tile
// fills it, and the holder of that node's decoded tile that the walk's sub-tiles share.
#pragma once

#include "TavFrameTileInterface.h"
#include "TavQuadTreeNodeInterface.h"

namespace TavLib {

class TavQuadTreeFrameTile : public TavFrameTileInterface {
 public:
  TavQuadTreeFrameTile(QWeakPointer<TavFile> tavFile, const TavQuadTreeNodePtr& node,
                       const TavCommonAncestorPtr& ancestor, TavTileId frameTileId, float distanceSqr, bool loadTile,
                       int layer);

  TavTileId getFrameTileId() override { return *m_frameTileIdPtr; }
  TileIdPtr getFrameTileIdPtr() override { return m_frameTileIdPtr; }
  TavTileId getSourceTileId() override { return m_node->getTileId(); }
  TileIdPtr getSourceTileIdPtr() override { return m_node->getTileIdPtr(); }
  Int64 getOffset(int layer) override { return m_node->getLayerOffset(layer); }
  Int64 getOffset() override { return m_node->getLayerOffset(m_layer); }
  TavTilePtr getTile() override { return m_ancestor.isNull() ? TavTilePtr() : m_ancestor->getTile(); }
  QWeakPointer<TavFile> getFile() override { return m_file; }
  void setTile(TavTilePtr tile) override;
  bool sourceTileLoaded() override { return !m_ancestor.isNull() && m_ancestor->hasTile(); }
  bool loadTile() override { return m_loadTile; }
  bool isSubtile() override { return getFrameTileId() != getSourceTileId(); }
  bool isLeaf() override { return m_node->isLeaf(); }
  TavCommonAncestorPtr getAncestor() override { return m_ancestor; }
  void setAncestor(TavCommonAncestorPtr ancestor) override { m_ancestor = ancestor; }
  void removeAncestor() override { m_ancestor.reset(); }
  int layer() override { return m_layer; }
  void setLayer(int layer) override { m_layer = layer; }
  float getDistanceSqr() override { return m_distanceSqr; }
  QString ToString() override;

 private:
  QWeakPointer<TavFile> m_file;
  TavQuadTreeNodePtr m_node;
  TavCommonAncestorPtr m_ancestor;
  TileIdPtr m_frameTileIdPtr;
  float m_distanceSqr;
  bool m_loadTile;
  int m_layer;
};

}  // namespace TavLib
