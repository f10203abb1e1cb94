// A receiver of the frame tiles of every chart file and layer over one frame tile id.
#pragma once

#include <QSharedPointer>

#include <vector>

#include "TavFrameTileInterface.h"

namespace TavLib {

class TavRenderCompositeTileProcessorInterface {
 public:
  virtual bool ProcessRenderTiles(std::vector<TavFrameTilePtr> frameTiles) = 0;
  virtual ~TavRenderCompositeTileProcessorInterface() = default;
};

using TavRenderCompositeTileProcessorPtr = QSharedPointer<TavRenderCompositeTileProcessorInterface>;

}  // namespace TavLib
