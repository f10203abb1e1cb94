// A decoded source tile of a composite tile with the transform of its source tile.
#pragma once

#include <QTransform>

#include "TavTileInterface.h"

namespace TavLib {

class TavRenderTile {
 public:
  TavRenderTile(TavTilePtr tile, QTransform transform) : m_tile(tile), m_transform(transform) {}
  TavTilePtr tile() const { return m_tile; }
  QTransform transform() const { return m_transform; }

 private:
  TavTilePtr m_tile;
  QTransform m_transform;
};

}  // namespace TavLib
