// A receiver of the frame tiles of a single-layer render, one at a time.
#pragma once

#include <QSharedPointer>

#include "TavFrameTileInterface.h"

namespace TavLib {

class TavRenderTileProcessorInterface {
 public:
  virtual bool ProcessRenderTile(TavFrameTilePtr frameTile) = 0;
  virtual ~TavRenderTileProcessorInterface() = default;
};

using TavRenderTileProcessorPtr = QSharedPointer<TavRenderTileProcessorInterface>;

}  // namespace TavLib
