// A receiver of tiles met on a walk: the tile id with its block's offset and the quadrant it
// lies in under its parent.
#pragma once

#include <QSharedPointer>

#include "TavTileId.h"
#include "TavTypes.h"

namespace TavLib {

using ChildQuadrant = Quadrant;

class TavTileProcessorInterface {
 public:
  virtual bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) = 0;
  virtual ~TavTileProcessorInterface() = default;
};

using TavTileProcessorPtr = QSharedPointer<TavTileProcessorInterface>;

}  // namespace TavLib
