// The record that travels with one tile through the frame's render loop: its chart layer,
// its block's offset in the chart file and, when chosen through a frame tile, that tile.
#pragma once

#include "TavTileRenderInfoInterface.h"

namespace TavLib {

class TileRenderInfo : public TavTileRenderInfoInterface {
 public:
  TileRenderInfo() = default;
  TileRenderInfo(int layer, Int64 blockOffset, TavFrameTilePtr frameTile)
      : m_layer(layer), m_blockOffset(blockOffset), m_frameTile(frameTile) {}
  explicit TileRenderInfo(TavFrameTilePtr frameTile) : m_frameTile(frameTile) {}

  QString ToString() override;
  int layer() override { return m_layer; }
  Int64 blockOffset() override { return m_blockOffset; }
  TavFrameTilePtr frameTilePtr() override { return m_frameTile; }
  bool isFrameTileSet() const { return !m_frameTile.isNull(); }
  void DebugDisplay();

 private:
  int m_layer = 0;
  Int64 m_blockOffset = 0;
  TavFrameTilePtr m_frameTile;
};

}  // namespace TavLib
