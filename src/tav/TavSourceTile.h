// One frame tile of a composite tile with the map of its source tile's unit square into the
// composite's target tile.
#pragma once

#include <QTransform>

#include "TavFrameTileInterface.h"

namespace TavLib {

class TavSourceTile {
 public:
  TavSourceTile(TavFrameTilePtr frameTile, QTransform transform) : m_frameTile(frameTile), m_transform(transform) {}
  TavFrameTilePtr sourceTile() const { return m_frameTile; }
  QTransform transform() const { return m_transform; }

 private:
  TavFrameTilePtr m_frameTile;
  QTransform m_transform;
};

}  // namespace TavLib
