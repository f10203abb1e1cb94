// The processor of a layered pass: hands the tile callback the first frame tile over a frame
// tile id; the callback's drawing finds the id's other frame tiles in the frame.
#pragma once

#include "TavRenderCompositeTileProcessorInterface.h"
#include "TavTileCallbackInterface.h"
#include "TavTileProcessorInterface.h"

namespace TavLib {

class TavFrame;
class TavFileWithBackground;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;

class CompositeTileRenderProcessor : public TavTileProcessorInterface, public TavRenderCompositeTileProcessorInterface {
 public:
  // The frame is the callback's to read (it finds the other frame tiles there), not the processor's.
  CompositeTileRenderProcessor(TavFrame* /*frame*/, TavFileWithBackgroundPtr tavFile, TavTileCallbackPtr callback)
      : m_tavFile(std::move(tavFile)), m_callback(std::move(callback))
  {
  }
  // An empty list is true at once, without a call.
  bool ProcessRenderTiles(std::vector<TavFrameTilePtr> frameTiles) override;
  // Block offset and quadrant are not used.
  bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) override;

 private:
  const TavFileWithBackgroundPtr m_tavFile;
  TavTileCallbackPtr m_callback;
};

}  // namespace TavLib
