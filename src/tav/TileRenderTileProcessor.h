// The processor of a single-layer pass: hands each frame tile to the tile callback with its
// block offset in the pass's layer.
#pragma once

#include "TavRenderTileProcessorInterface.h"
#include "TavTileCallbackInterface.h"
#include "TavTileProcessorInterface.h"

namespace TavLib {

class TavFrame;
class TavFileWithBackground;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;

class TileRenderTileProcessor : public TavTileProcessorInterface, public TavRenderTileProcessorInterface {
 public:
  TileRenderTileProcessor(TavFrame* frame, TavFileWithBackgroundPtr tavFile, TavTileCallbackPtr callback, int layer)
      : m_frame(frame), m_tavFile(std::move(tavFile)), m_callback(std::move(callback)), m_layer(layer)
  {
  }
  bool ProcessRenderTile(TavFrameTilePtr frameTile) override;
  // The quadrant is not used.
  bool ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant quadrant) override;

 private:
  TavFrame* m_frame;  // not owned
  const TavFileWithBackgroundPtr m_tavFile;
  TavTileCallbackPtr m_callback;
  int m_layer;
};

}  // namespace TavLib
