#include "TavFindObjects.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <set>

#include "TavContext.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFileWithBackground.h"
#include "TavLogging.h"
#include "TavVectorTile.h"

namespace TavLib {

namespace {

// The level whose tiles the radius spans at most MaxTilesPerSide of, a side.
int searchLevel(int level, double radius)
{
  if (level < 0) return level;
  level = std::min(level, TavFindObjects::MaxSearchLevel);
  while (level > 0 && 2.0 * radius * std::ldexp(1.0, level) > TavFindObjects::MaxTilesPerSide) --level;
  return level;
}

// Root coordinates held in single precision, as the board's qreal holds them.
QPointF single(QPointF p) { return QPointF(float(p.x()), float(p.y())); }

}  // namespace

TavFindObjects::TavFindObjects(QPointF center, double radius, int level, int layer, TavFileWithBackgroundPtr file,
                               TavObjectFilterPtr filter, int resultsLimit, TavRenderAssetsPtr renderAssets)
    : m_radius(radius), m_radiusSqr(radius * radius), m_minDistanceSqr(radius * radius), m_file(std::move(file)),
      m_layer(layer), m_filter(std::move(filter)), m_resultsLimit(resultsLimit),
      m_maxLevel(searchLevel(level, radius)), m_renderAssets(std::move(renderAssets))
{
  setCenterPoint(center);
}

void TavFindObjects::setCenterPoint(QPointF center)
{
  m_center = single(center);
  m_centerVertex = TavVertex(m_center.x(), m_center.y());
  m_minRootX = std::floor(m_center.x() - m_radius);
  m_maxRootX = std::ceil(m_center.x() + m_radius);
}

bool TavFindObjects::Includes(TavTileId tile)
{
  if (m_maxLevel >= 0 && tile.GetLevel() > m_maxLevel) return false;
  return tile.DistanceSqr(m_center) <= m_radiusSqr;
}

bool TavFindObjects::Find(bool findDeepest)
{
  if (findResult() && findDeepest) {
    TileCache cache;
    for (const FoundObjectPtr& result : m_foundObjects) refine(result, cache);
  }
  sortResult();
  return !m_foundObjects.isEmpty();
}

bool TavFindObjects::findResult()
{
  if (m_file.isNull() || m_filter.isNull() || m_renderAssets.isNull()) return false;
  const TavTileFilterPtr walkFilter(new TavFindObjects(*this));
  QMultiMap<float, TavTileId> distances;
  const auto frameTiles = m_file->GetFrameTiles(walkFilter, distances);
  std::set<TavTileId> handled;
  for (auto entry = distances.constBegin(); entry != distances.constEnd(); ++entry) {
    const auto list = frameTiles.find(entry.value());
    if (list == frameTiles.end()) continue;
    for (const TavFrameTilePtr& frameTile : list->second) {
      const TavFilePtr file = frameTile->getFile().toStrongRef();
      if (file.isNull()) continue;
      Int64 offset = 0;
      try {
        offset = frameTile->getOffset(m_layer);
      } catch (const TavException&) {
        continue;  // a tile of another layer: its source holds none of the searched one
      }
      if (!handled.insert(frameTile->getSourceTileId()).second) continue;
      if (m_resultsLimit != 0 && m_foundObjects.size() >= m_resultsLimit &&
          frameTile->getDistanceSqr() > m_minDistanceSqr)
        return !m_foundObjects.isEmpty();
      searchTile(frameTile, file, offset);
    }
  }
  return !m_foundObjects.isEmpty();
}

TavRenderAssetsPtr TavFindObjects::assetsFor(const TavFilePtr& file) const
{
  const TavPresentationPtr presentation = file->GetPresentation();
  if (m_renderAssets->presentation() == presentation) return m_renderAssets;
  TavRenderAssetsPtr assets(new TavRenderAssets(presentation, m_renderAssets->settings(), m_renderAssets->m_dpiImage));
  assets->m_viewOptions = m_renderAssets->viewOptions();
  return assets;
}

TavVectorTilePtr TavFindObjects::decode(TavTileId tileId, const TavFilePtr& file, Int64 offset) const
{
  try {
    const TavBlockPtr block = file->GetBlock(offset, TavBlockId_ANY);
    return TavVectorTile::Create(tileId, m_layer, block, file, assetsFor(file), 0, true,
                                 TavTileOptions_RenderItems);
  } catch (const TavException& e) {
    qCDebug(TavLib::tavLog) << "TavFindObjects" << tileId.ToString() << "layer" << m_layer << e.what();
    throw;
  }
}

void TavFindObjects::searchTile(const TavFrameTilePtr& frameTile, const TavFilePtr& file, Int64 offset)
{
  const TileIdPtr sourceId = frameTile->getSourceTileIdPtr();
  const TavVectorTilePtr tile = decode(*sourceId, file, offset);
  const TavRenderAssetsPtr assets = assetsFor(file);
  std::vector<TavVectorObject> objects = m_filter->SelectObjects(tile, m_maxLevel);
  const TavContextPtr context(
      new TavContext(file->GetPresentation(), assets->viewOptions(), assets->settings(), sourceId->GetLevel()));
  m_filter->FilterObjects(file, objects, frameTile->getFrameTileId().GetLevel(), context, assets);
  for (const TavVectorObject& object : objects) {
    double distance = m_radiusSqr;
    QPointF closest;
    Int32 vertex = -1, chain = -1, ring = -1;
    if (!m_filter->FindObjectDistance(sourceId, m_center, object, closest, distance, vertex, chain, ring)) continue;
    if (m_resultsLimit == 1 && !(distance < m_minDistanceSqr)) continue;
    if (m_resultsLimit == 1) m_foundObjects.clear();
    m_foundObjects.push_back(FoundObjectPtr(new TavFoundObject(object, m_layer, closest, distance, *sourceId, file,
                                                               getIcon(object, assets, tile), vertex, chain, -1)));
    m_minDistanceSqr = std::min(m_minDistanceSqr, distance);
  }
}

void TavFindObjects::refine(const FoundObjectPtr& result, TileCache& cache)
{
  const TavFilePtr file = result->TavFile().toStrongRef();
  if (file.isNull()) return;
  const TavQuadTreePtr tree = file->GetQuadTree();
  const QPointF at = result->Location();
  if (tree.isNull() || at.x() < 0 || at.x() > 1 || at.y() < 0 || at.y() > 1) return;
  const QVector<TavQuadTreeNodePtr> nodes = tree->getNodesToLeaf(TavTilePointF{at.x(), at.y()}, m_layer);
  for (int i = int(nodes.size()) - 1; i > m_maxLevel && i > result->TileLevel(); --i) {
    const TavTileId tileId = nodes[i]->getTileId();
    TavVectorTilePtr& tile = cache[tileId];
    if (tile.isNull()) tile = decode(tileId, file, nodes[i]->getLayerOffset(m_layer));
    QPointF location = at;
    Int32 vertex = -1, chain = -1, ring = -1;
    if (tile->RefineObjectLocation(result->VectorObject(), location, m_filter, vertex, chain, ring)) {
      result->SetPosition(tileId, location);
      result->SetGeometryIndices(vertex, chain, ring);
      return;
    }
  }
}

void TavFindObjects::sortResult()
{
  std::stable_sort(m_foundObjects.begin(), m_foundObjects.end(), foundObjectsByDistance);
  if (m_resultsLimit > 0 && m_resultsLimit < m_foundObjects.size()) m_foundObjects.resize(m_resultsLimit);
}

TavQImagePtr TavFindObjects::searchRenderItemsForFeatureId(TavRenderItemVectorPtr renderItems, Int32 featureId,
                                                           TavRenderAssetsPtr renderAssets)
{
  if (renderItems.isNull()) return {};
  for (TavRenderItem& item : *renderItems) {
    if (item.GetFeatureId() != featureId || item.IsLightSector()) continue;
    if (TavQImagePtr icon = item.GetIcon(renderAssets, 0.0, 16)) return icon;
  }
  return {};
}

TavQImagePtr TavFindObjects::getIcon(const TavVectorObject& obj, TavRenderAssetsPtr renderAssets,
                                     TavVectorTilePtr tile)
{
  const Int32 featureId = obj.featureId();
  if (!obj.feature()->hasEnc()) return searchRenderItemsForFeatureId(tile->GetRenderItems(), featureId, renderAssets);
  TavQImagePtr icon = searchRenderItemsForFeatureId(tile->GetEncRenderItems(), featureId, renderAssets);
  if (!icon.isNull()) return icon;
  obj.feature()->PreRender(obj.feature(), featureId, renderAssets, obj.geometry(), tile, QTransform(), 1.0);
  return searchRenderItemsForFeatureId(tile->GetEncRenderItems(), featureId, renderAssets);
}

}  // namespace TavLib
