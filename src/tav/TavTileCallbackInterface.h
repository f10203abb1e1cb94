// The tile callback of the frame's render loop: draws one tile and answers whether the pass
// goes on.
#pragma once

#include <QSharedPointer>

#include "TavTileId.h"
#include "TavTileRenderInfoInterface.h"

namespace TavLib {

class TavTileCallbackInterface {
 public:
  // True: go on with the next tile; false: stop this pass.
  virtual bool TileCallback(TileIdPtr tileId, TavTileRenderInfoPtr renderInfo) = 0;
  virtual ~TavTileCallbackInterface() = default;
};

using TavTileCallbackPtr = QSharedPointer<TavTileCallbackInterface>;

}  // namespace TavLib
