// The decoded tile of one quad-tree node, shared by every frame tile that one walk made from
// that node, so that the node's tile is loaded and decoded once for all of them.
#pragma once

#include <QSharedPointer>

namespace TavLib {

class TavTileInterface;
using TavTilePtr = QSharedPointer<TavTileInterface>;

class TavCommonAncestor {
 public:
  TavCommonAncestor() = default;

  TavTilePtr getTile() const { return m_tile; }
  void setTile(const TavTilePtr& tile) { m_tile = tile; }
  bool hasTile() const { return !m_tile.isNull(); }

  TavTilePtr m_tile;
};

using TavCommonAncestorPtr = QSharedPointer<TavCommonAncestor>;

}  // namespace TavLib
