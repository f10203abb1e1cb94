// A quad-tree node read from a chart file: its header (child positions relative to the root
// node), its tile keys by layer id (a layer named twice keeps the later key) and its tile id,
// which follows from the path the walk took.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include <map>

#include "TavQuadTreeNodeHeader.h"
#include "TavQuadTreeNodeInterface.h"

namespace TavLib {

class TavQuadTreeNode : public TavQuadTreeNodeInterface {
 public:
  // Reads the node at the device's position; TavException "Error reading quad tree node" when
  // its header cannot be read, "Error reading tile key" when a key cannot.
  TavQuadTreeNode(const QSharedPointer<QIODevice>& device, TavTileId tileId, float distance);
  // Takes a header already read and reads its keys at the device's position.
  TavQuadTreeNode(const TavQuadTreeNodeHeader& header, const QSharedPointer<QIODevice>& device,
                  const TavTileId& tileId);

  bool Read(const QSharedPointer<QIODevice>& device);

  bool hasChild(int quadrant) override { return m_header.children[quadrant & 3] > 0; }
  bool isLeaf() override;
  Int64 getChildOffset(int quadrant) override { return Int64(m_header.children[quadrant & 3]); }
  bool containsLayer(Int32 layerId) override { return m_keys.count(layerId) != 0; }
  TavQuadTreeTileKey getLayer(Int32 layerId) const;
  TavTileId getTileId() override { return *m_tileId; }
  TileIdPtr getTileIdPtr() override { return m_tileId; }
  Int64 getLayerOffset(Int32 layerId) override;
  TavTilePtr getTile() override { return m_tile; }
  void setTile(TavTilePtr tile) override { m_tile = tile; }
  float getDistanceSqr() override { return m_distanceSqr; }

 private:
  void readKeys(const QSharedPointer<QIODevice>& device);

  TavQuadTreeNodeHeader m_header;
  std::map<int, TavQuadTreeTileKey> m_keys;
  TileIdPtr m_tileId;
  TavTilePtr m_tile;
  float m_distanceSqr = 0.0f;
};

}  // namespace TavLib
