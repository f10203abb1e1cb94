// Frame tiles of one layer to the tile callback.
#include "TileRenderTileProcessor.h"

#include "TileRenderInfo.h"

namespace TavLib {

bool TileRenderTileProcessor::ProcessRenderTile(TavFrameTilePtr frameTile)
{
  const TavTileRenderInfoPtr info(new TileRenderInfo(m_layer, frameTile->getOffset(m_layer), frameTile));
  return m_callback->TileCallback(frameTile->getFrameTileIdPtr(), info);
}

bool TileRenderTileProcessor::ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant)
{
  return m_callback->TileCallback(tileId, TavTileRenderInfoPtr(new TileRenderInfo(m_layer, blockOffset, {})));
}

}  // namespace TavLib
