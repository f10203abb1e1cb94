// The tile factory: raster or vector tile by the block's id.
#include "TavTileFactory.h"

#include "TavRasterTile.h"

namespace TavLib {

bool TavTileFactory::isRaster(const TavBlockPtr& block)
{
  return !block.isNull() && (UInt32(block->blockId()) & UInt32(TavBlockId_RasterBlock)) != 0;
}

TavTilePtr TavTileFactory::Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                  TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                                  TavTileOptions loadOptions)
{
  if (isRaster(block)) return TavRasterTile::Create(tileId, layer, block, tavFile, renderAssets, loadTimeNSec, isLeaf);
  return TavVectorTile::Create(tileId, layer, block, tavFile, renderAssets, loadTimeNSec, isLeaf, loadOptions);
}

}  // namespace TavLib
