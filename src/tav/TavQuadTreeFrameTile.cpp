// Frame tiles of a quad-tree walk.
#include "TavQuadTreeFrameTile.h"

namespace TavLib {

TavQuadTreeFrameTile::TavQuadTreeFrameTile(QWeakPointer<TavFile> tavFile, const TavQuadTreeNodePtr& node,
                                           const TavCommonAncestorPtr& ancestor, TavTileId frameTileId,
                                           float distanceSqr, bool loadTile, int layer)
    : m_file(tavFile), m_node(node), m_ancestor(ancestor), m_frameTileIdPtr(new TavTileId(frameTileId)),
      m_distanceSqr(distanceSqr), m_loadTile(loadTile), m_layer(layer)
{
}

void TavQuadTreeFrameTile::setTile(TavTilePtr tile)
{
  if (m_ancestor.isNull()) m_ancestor.reset(new TavCommonAncestor());
  m_ancestor->setTile(tile);
}

QString TavQuadTreeFrameTile::ToString()
{
  return QString("[%1,%2]").arg(getSourceTileId().ToString(), getFrameTileId().ToString());
}

}  // namespace TavLib
