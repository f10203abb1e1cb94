// Walks of a chart file's tile quad tree: under a point, towards a tile id, and the frame tiles
// and nodes of a view.
#include "TavQuadTree.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>

#include <algorithm>

#include "TavException.h"
#include "TavFile.h"
#include "TavLogging.h"
#include "TavQuadTreeFrameTile.h"
#include "TavQuadTreeNode.h"

namespace TavLib {

TavQuadTree::TavQuadTree(QWeakPointer<TavFile> tavFile, TavQFilePtr filePtr, Int64 payloadSize)
    : m_file(tavFile), m_filePtr(filePtr), m_rootPosition(filePtr->pos()), m_payloadSize(payloadSize)
{
}

TavQuadTree::TavQuadTree(QWeakPointer<TavFile> tavFile, DecryptorPtr decryptor, Int64 payloadSize)
    : m_file(tavFile), m_rootPosition(decryptor->pos()), m_payloadSize(payloadSize), m_decryptor(decryptor)
{
}

QSharedPointer<QIODevice> TavQuadTree::device() const
{
  if (!m_decryptor.isNull()) return m_decryptor;
  return m_filePtr;
}

TavQuadTreeNodePtr TavQuadTree::readNode(Int64 offset, const TavTileId& tileId, float distance)
{
  const QSharedPointer<QIODevice> d = device();
  d->seek(m_rootPosition + offset);
  return TavQuadTreeNodePtr(new TavQuadTreeNode(d, tileId, distance));
}

TavQuadTreeNodeHeader TavQuadTree::readHeader(Int64 offset)
{
  const QSharedPointer<QIODevice> d = device();
  d->seek(m_rootPosition + offset);
  TavQuadTreeNodeHeader header;
  if (!header.Read(d, TavQuadTreeNodeHeader::StoredSize)) throw TavException("Error reading quad tree node header");
  return header;
}

Int64 TavQuadTree::usableChild(Int32 stored, int parentLevel) const
{
  if (stored <= 0 || parentLevel >= MaxWalkLevel) return 0;
  if (m_payloadSize >= 0 && Int64(stored) + TavQuadTreeNodeHeader::StoredSize > m_payloadSize) {
    qCWarning(TavLib::tavLog) << "tav: quad tree child at" << stored << "lies outside the tree's" << m_payloadSize << "bytes";
    return 0;
  }
  return stored;
}

bool TavQuadTree::internalBaseMap() const
{
  const QSharedPointer<TavFile> file = m_file.toStrongRef();
  return !file.isNull() && file->isProductFamilyInternalBaseMap();
}

bool TavQuadTree::compareFrameTileDistance(const TavFrameTilePtr& left, const TavFrameTilePtr& right)
{
  return left->getDistanceSqr() < right->getDistanceSqr();
}

bool TavQuadTree::compareNodeDistance(const TavQuadTreeNodePtr& left, const TavQuadTreeNodePtr& right)
{
  return left->getDistanceSqr() < right->getDistanceSqr();
}

namespace {

int quadrantOf(const TavTileId& wanted, int level)
{
  const int s = std::min(wanted.GetLevel() - level - 1, 63);  // beyond the int's bits: 0 or -1
  return int(2 * ((Int64(wanted.GetY()) >> s) & 1) + ((Int64(wanted.GetX(true)) >> s) & 1));
}

TavTileId rootOf(const TavTileId& wanted)
{
  const int shift = std::clamp(wanted.GetLevel(), 0, 31);
  return TavTileId(wanted.GetX(false) >> shift, wanted.GetY() >> shift, 0);
}

}  // namespace

TavQuadTreeNodePtr TavQuadTree::getNode(TavTileId& tileId)
{
  QMutexLocker lock(&m_fileMutex);
  TavTileId tile = rootOf(tileId);
  TavQuadTreeNodeHeader header = readHeader(0);
  const int wantedLevel = std::min(tileId.GetLevel(), MaxWalkLevel);
  while (wantedLevel - tile.GetLevel() >= 1) {
    const int q = quadrantOf(tileId, tile.GetLevel());
    const Int64 child = usableChild(header.children[q], tile.GetLevel());
    if (child < 1) break;
    header = readHeader(child);
    tile = tile.Child(q);
  }
  return TavQuadTreeNodePtr(new TavQuadTreeNode(header, device(), tile));
}

TavQuadTreeNodePtr TavQuadTree::getNode(TavTileId tileId, int layer)
{
  QMutexLocker lock(&m_fileMutex);
  TavTileId tile = rootOf(tileId);
  TavQuadTreeNodePtr node = readNode(0, tile, 0.0f);
  if (!node->containsLayer(layer)) return {};
  const int wantedLevel = std::min(tileId.GetLevel(), MaxWalkLevel);
  while (wantedLevel - tile.GetLevel() > 0) {
    const int q = quadrantOf(tileId, tile.GetLevel());
    const Int64 offset = usableChild(Int32(node->getChildOffset(q)), tile.GetLevel());
    if (offset < 1) break;
    const TavQuadTreeNodePtr child = readNode(offset, tile.Child(q), 0.0f);
    if (!child->containsLayer(layer)) break;
    node = child;
    tile = tile.Child(q);
  }
  return node;
}

std::vector<TavQuadTreeNodePtr> TavQuadTree::walkToLeaf(TavTilePointF location, int layer)
{
  QMutexLocker lock(&m_fileMutex);
  std::vector<TavQuadTreeNodePtr> path;
  if (!(location.x >= 0.0 && location.x <= 1.0 && location.y >= 0.0 && location.y <= 1.0)) return path;
  TavTileId tile = TavTileId::Root();
  TavQuadTreeNodePtr node = readNode(0, tile, 0.0f);
  path.push_back(node);
  for (;;) {
    const double size = double(Int64(1) << tile.GetLevel());
    int q = 0;
    if (location.y > (2 * tile.GetY() + 1) / size * 0.5) q |= 2;
    if (location.x > (2 * tile.GetX(false) + 1) / size * 0.5) q |= 1;
    const Int64 offset = usableChild(Int32(node->getChildOffset(q)), tile.GetLevel());
    if (offset < 1) break;
    const TavQuadTreeNodePtr child = readNode(offset, tile.Child(q), 0.0f);
    if (!child->containsLayer(layer)) break;
    node = child;
    tile = tile.Child(q);
    path.push_back(node);
  }
  return path;
}

TavQuadTreeNodePtr TavQuadTree::getLeafNode(TavTilePointF location, int layer)
{
  const std::vector<TavQuadTreeNodePtr> path = walkToLeaf(location, layer);
  return path.empty() ? TavQuadTreeNodePtr() : path.back();
}

QVector<TavQuadTreeNodePtr> TavQuadTree::getNodesToLeaf(TavTilePointF location, int layer)
{
  const std::vector<TavQuadTreeNodePtr> path = walkToLeaf(location, layer);
  return QVector<TavQuadTreeNodePtr>(path.begin(), path.end());
}

void TavQuadTree::visitRoot(const TavTileFilterPtr& filter, int layerId, const TavTileId& root,
                            std::vector<TavFrameTilePtr>& frameTiles)
{
  getFrameTiles(filter, layerId, readNode(0, root, 0.0f), frameTiles);
}

std::vector<TavFrameTilePtr> TavQuadTree::GetFrameTiles(TavTileFilterPtr tileFilter, int layerId, TavTileId& root)
{
  QMutexLocker lock(&m_fileMutex);
  std::vector<TavFrameTilePtr> frameTiles;
  if (!tileFilter->Includes(root)) return frameTiles;
  visitRoot(tileFilter, layerId, root, frameTiles);
  std::sort(frameTiles.begin(), frameTiles.end(), compareFrameTileDistance);
  return frameTiles;
}

std::vector<TavFrameTilePtr> TavQuadTree::GetFrameTiles(TavTileFilterPtr tileFilter, int layerId)
{
  TavTileId root = TavTileId::Root();
  return GetFrameTiles(tileFilter, layerId, root);
}

std::vector<TavFrameTilePtr> TavQuadTree::GetFrameTiles(TavTileFilterPtr tileFilter, int layerId,
                                                        const std::vector<TavTileId>&)
{
  QMutexLocker lock(&m_fileMutex);
  std::vector<TavFrameTilePtr> frameTiles;
  visitRoot(tileFilter, layerId, TavTileId::Root(), frameTiles);
  if (tileFilter->DateLineCrossEtoW())
    visitRoot(tileFilter, layerId, TavTileId(-1, 0, 0), frameTiles);
  else if (tileFilter->DateLineCrossWtoE())
    visitRoot(tileFilter, layerId, TavTileId(1, 0, 0), frameTiles);
  std::sort(frameTiles.begin(), frameTiles.end(), compareFrameTileDistance);
  return frameTiles;
}

void TavQuadTree::getFrameTiles(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& node,
                                std::vector<TavFrameTilePtr>& frameTiles)
{
  const TavTileId tile = node->getTileId();
  if (!filter->Includes(tile) || !node->containsLayer(layerId)) return;
  if (tile.GetLevel() >= filter->MaxLevel() || tile.GetLevel() >= MaxWalkLevel) {
    frameTiles.push_back(TavFrameTilePtr(new TavQuadTreeFrameTile(m_file, node, TavCommonAncestorPtr(new TavCommonAncestor()),
                                                                  tile, float(tile.DistanceSqr(filter->CenterRoot())),
                                                                  true, layerId)));
    return;
  }
  const TavCommonAncestorPtr ancestor(new TavCommonAncestor());
  for (int q = 0; q < 4; ++q) {
    const TavTileId childTile = tile.Child(q);
    if (!filter->Includes(childTile)) continue;
    const Int64 offset = usableChild(Int32(node->getChildOffset(q)), tile.GetLevel());
    if (offset > 0) {
      const TavQuadTreeNodePtr child = readNode(offset, childTile, 0.0f);
      if (child->containsLayer(layerId)) {
        getFrameTiles(filter, layerId, child, frameTiles);
        continue;
      }
    }
    if (node->isLeaf() || internalBaseMap())
      getSubTiles(filter, layerId, node, ancestor, childTile, frameTiles, offset > 0);
  }
}

void TavQuadTree::getSubTiles(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& ancestorNode,
                              const TavCommonAncestorPtr& ancestor, const TavTileId& tileId,
                              std::vector<TavFrameTilePtr>& frameTiles, bool loadSubTileData)
{
  if (tileId.GetLevel() >= filter->MaxLevel() || tileId.GetLevel() >= MaxWalkLevel) {
    frameTiles.push_back(TavFrameTilePtr(new TavQuadTreeFrameTile(m_file, ancestorNode, ancestor, tileId,
                                                                  float(tileId.DistanceSqrCenter(filter)),
                                                                  loadSubTileData, layerId)));
    return;
  }
  for (int q = 0; q < 4; ++q) {
    const TavTileId child = tileId.Child(q);
    if (filter->Includes(child))
      getSubTiles(filter, layerId, ancestorNode, ancestor, child, frameTiles, loadSubTileData);
  }
}

std::vector<TavQuadTreeNodePtr> TavQuadTree::GetNodes(TavTileFilterPtr tileFilter, int layerId, TavTileId& root)
{
  QMutexLocker lock(&m_fileMutex);
  std::vector<TavQuadTreeNodePtr> nodes;
  if (!tileFilter->Includes(root)) return nodes;
  getNodes(tileFilter, layerId, readNode(0, root, float(root.DistanceSqrCenter(tileFilter))), nodes);
  std::sort(nodes.begin(), nodes.end(), compareNodeDistance);
  return nodes;
}

void TavQuadTree::getNodes(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& node,
                           std::vector<TavQuadTreeNodePtr>& nodes)
{
  const TavTileId tile = node->getTileId();
  if (!filter->Includes(tile) || !node->containsLayer(layerId)) return;
  for (int q = 0; q < 4; ++q) {
    const TavTileId childTile = tile.Child(q);
    if (!filter->Includes(childTile)) continue;
    const Int64 offset = usableChild(Int32(node->getChildOffset(q)), tile.GetLevel());
    if (offset < 1) {
      nodes.push_back(node);
      return;
    }
    const TavQuadTreeNodePtr child = readNode(offset, childTile, float(childTile.DistanceSqrCenter(filter)));
    if (!child->containsLayer(layerId)) {
      nodes.push_back(node);
      return;
    }
    getNodes(filter, layerId, child, nodes);
  }
}

}  // namespace TavLib
