// The frame tiles of one frame tile id to the tile callback.
#include "CompositeTileRenderProcessor.h"

#include "TileRenderInfo.h"

namespace TavLib {

bool CompositeTileRenderProcessor::ProcessRenderTiles(std::vector<TavFrameTilePtr> frameTiles)
{
  if (frameTiles.empty()) return true;
  const TavFrameTilePtr& first = frameTiles.front();
  return m_callback->TileCallback(first->getFrameTileIdPtr(), TavTileRenderInfoPtr(new TileRenderInfo(0, 0, first)));
}

bool CompositeTileRenderProcessor::ProcessTile(TileIdPtr tileId, Int64, ChildQuadrant)
{
  return m_callback->TileCallback(tileId, TavTileRenderInfoPtr(new TileRenderInfo()));
}

}  // namespace TavLib
