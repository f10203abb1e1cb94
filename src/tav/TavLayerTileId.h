// Key of one layer's frame-tile map: a tile id and its chart layer. Holds what the view uses;
// the tile subsystem completes it.
#pragma once

#include "TavTileId.h"

namespace TavLib {

class TavLayerTileId {
 public:
  TavLayerTileId(TileIdPtr tileId, int layer) : m_tileId(tileId), m_layer(layer) {}

  TileIdPtr tileId() const { return m_tileId; }
  int layer() const { return m_layer; }
  bool operator<(const TavLayerTileId& other) const
  {
    if (m_layer != other.m_layer) return m_layer < other.m_layer;
    return *m_tileId < *other.m_tileId;
  }

 private:
  TileIdPtr m_tileId;
  int m_layer;
};

}  // namespace TavLib
