// Reading one quad-tree node and answering for its children and layers.
#include "TavQuadTreeNode.h"

#include "TavException.h"

namespace TavLib {

TavQuadTreeNode::TavQuadTreeNode(const QSharedPointer<QIODevice>& device, TavTileId tileId, float distance)
    : m_tileId(new TavTileId(tileId)), m_distanceSqr(distance)
{
  if (!Read(device)) throw TavException("Error reading quad tree node");
}

TavQuadTreeNode::TavQuadTreeNode(const TavQuadTreeNodeHeader& header, const QSharedPointer<QIODevice>& device,
                                 const TavTileId& tileId)
    : m_header(header), m_tileId(new TavTileId(tileId))
{
  readKeys(device);
}

bool TavQuadTreeNode::Read(const QSharedPointer<QIODevice>& device)
{
  if (!m_header.Read(device, TavQuadTreeNodeHeader::StoredSize)) return false;
  readKeys(device);
  return true;
}

void TavQuadTreeNode::readKeys(const QSharedPointer<QIODevice>& device)
{
  for (int i = 0; i < m_header.layerCount; ++i) {
    const TavQuadTreeTileKey key(device);
    m_keys[key.getLayerId()] = key;
  }
}

bool TavQuadTreeNode::isLeaf()
{
  for (Int32 child : m_header.children)
    if (child > 0) return false;
  return true;
}

TavQuadTreeTileKey TavQuadTreeNode::getLayer(Int32 layerId) const
{
  const auto found = m_keys.find(layerId);
  return found == m_keys.end() ? TavQuadTreeTileKey() : found->second;
}

Int64 TavQuadTreeNode::getLayerOffset(Int32 layerId)
{
  const auto found = m_keys.find(layerId);
  if (found == m_keys.end()) throw TavException("Layer does not exist!");
  return found->second.getOffset();
}

}  // namespace TavLib
