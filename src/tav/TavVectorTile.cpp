// Vector tiles: decoding is not provided yet.
#include "TavVectorTile.h"

#include "TavException.h"

namespace TavLib {

TavTilePtr TavVectorTile::Create(TavTileId, int, TavBlockPtr, QWeakPointer<TavFile>, bool, TavTileOptions)
{
  throw TavNotImplementedException("Not implemented yet!");
}

TavTilePtr TavVectorTile::Create(TavTileId, int, TavBlockPtr, QWeakPointer<TavFile>, TavRenderAssetsPtr, Int64, bool,
                                 TavTileOptions)
{
  throw TavNotImplementedException("Not implemented yet!");
}

}  // namespace TavLib
