// Frame tiles of a tile-index quad tree walk.
#include "TavTileIndexFrameTile.h"

namespace TavLib {

void TavTileIndexFrameTile::setTile(TavTilePtr tile)
{
  if (m_ancestor.isNull()) m_ancestor.reset(new TavCommonAncestor());
  m_ancestor->setTile(tile);
}

}  // namespace TavLib
