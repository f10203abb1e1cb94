// Makes the decoded tile of a tile block: a raster tile for the raster blocks (id bit 0x100),
// a vector tile for the rest.
#pragma once

#include "TavBlock.h"
#include "TavTileInterface.h"
#include "TavVectorTile.h"

namespace TavLib {

class TavTileFactory {
 public:
  static TavTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                           TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                           TavTileOptions loadOptions);
  static bool isRaster(const TavBlockPtr& block);
};

}  // namespace TavLib
