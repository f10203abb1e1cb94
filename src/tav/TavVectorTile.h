// The vector tile of a tile id and layer decoded from its block. Vector decoding is not part of
// the engine yet: Create raises TavNotImplementedException.
#pragma once

#include <QWeakPointer>

#include "TavBlock.h"
#include "TavFrameTileInterface.h"
#include "TavRenderAssets.h"
#include "TavTileId.h"

namespace TavLib {

class TavFile;

enum TavTileOptions : UInt32 { TavTileOptions_None = 0, TavTileOptions_RenderItems = 1, TavTileOptions_FilterObjects = 2 };

class TavVectorTile {
 public:
  static TavTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file, bool isLeaf,
                           TavTileOptions options);
  static TavTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file,
                           TavRenderAssetsPtr renderAssets, Int64 loadTime, bool isLeaf, TavTileOptions options);
};

}  // namespace TavLib
