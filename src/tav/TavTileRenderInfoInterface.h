// What the render loop's tile callback reads of the tile it is handed.
#pragma once

#include "TavFrameTileInterface.h"
#include "TavTypes.h"

#include <QSharedPointer>
#include <QString>

namespace TavLib {

class TavTileRenderInfoInterface {
 public:
  virtual QString ToString() = 0;
  virtual int layer() = 0;
  virtual Int64 blockOffset() = 0;
  virtual TavFrameTilePtr frameTilePtr() = 0;
  virtual ~TavTileRenderInfoInterface() = default;
};

using TavTileRenderInfoPtr = QSharedPointer<TavTileRenderInfoInterface>;

}  // namespace TavLib
