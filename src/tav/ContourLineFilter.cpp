#include "ContourLineFilter.h"

#include <algorithm>

#include "TavEncObjl.h"
#include "TavFeature.h"
#include "TavFeatureTypes.h"
#include "TavLine.h"
#include "TavLineGeometry.h"
#include "TavVectorTile.h"

namespace TavLib {

ContourLineFilter::ContourLineFilter(TavDepthRange depthRange, int level, TavRenderAssetsPtr renderAssets,
                                     QVector<TavTileId> excludeTiles)
    : m_depthRange(depthRange), m_excludeTiles(std::move(excludeTiles)), m_renderAssets(std::move(renderAssets)),
      m_level(level)
{
}

std::vector<TavVectorObject> ContourLineFilter::SelectObjects(QSharedPointer<TavVectorTile> tile, int level)
{
  if (m_excludeTiles.contains(tile->TileId())) return {};
  return tile->SelectObjects(level, TavGeometryType_Line, TavEncObjl(0xFFFF));
}

bool ContourLineFilter::FindObjectDistance(TileIdPtr ptileId, const QPointF& origin, const TavVectorObject& obj,
                                           QPointF& closest, double& distanceSqr, Int32& vertexIndexOut,
                                           Int32& chainIndexOut, Int32&)
{
  const TavGeometryPtr geometry = obj.geometry();
  if (!geometry || geometry->Type() != TavGeometryType_Line) return false;
  const auto* line = dynamic_cast<const TavLineGeometry*>(geometry.get());
  if (line == nullptr) return false;
  const TavVertex from(origin.x(), origin.y());
  bool found = false;
  const TavChainList& chains = line->chainList();
  for (qsizetype k = 0; k < chains.size(); ++k) {
    const QVector<QPointF>& points = chains[k].points();
    for (qsizetype i = 1; i < points.size(); ++i) {
      const QPointF a = ptileId->ToRoot(points[i - 1]);
      const QPointF b = ptileId->ToRoot(points[i]);
      const TavVertex near = TavLine(a.x(), a.y(), b.x(), b.y()).Closest(from);
      const double d = (near.m_x - from.m_x) * (near.m_x - from.m_x) + (near.m_y - from.m_y) * (near.m_y - from.m_y);
      if (!(d < distanceSqr)) continue;
      distanceSqr = d;
      chainIndexOut = Int32(k);
      const bool earlier = TavTileId::RootDistanceSqr(origin, a) < TavTileId::RootDistanceSqr(origin, b);
      vertexIndexOut = Int32(earlier ? i - 1 : i);
      closest = earlier ? a : b;
      found = true;
    }
  }
  return found;
}

bool ContourLineFilter::isContour(const TavFeature& feature)
{
  return feature.featureType() == TavFeatureTypes_TarnvaleContour ||
         (feature.hasEnc() && feature.EncObjl() == TavEncObjl_DEPCNT);
}

bool ContourLineFilter::contourDepth(const TavFeature& feature, TavDepth& depth)
{
  if (feature.hasTavDepth()) {
    depth = feature.tavDepth();
    return true;
  }
  if (!feature.hasDepth()) return false;
  depth = TavDepth::FromMeters(feature.depth());
  return true;
}

bool ContourLineFilter::keeps(const TavVectorObject& object, const QSharedPointer<TavContext>& context) const
{
  const TavFeature& feature = *object.feature();
  TavDepth depth;
  if (!isContour(feature) || !contourDepth(feature, depth)) return false;
  if (depth.IsValid()) {
    if (m_depthRange.m_shallow.IsValid() && depth.value() < m_depthRange.m_shallow.value()) return false;
    if (m_depthRange.m_deep.IsValid() && depth.value() > m_depthRange.m_deep.value()) return false;
  }
  return feature.isVisible(context, object.geometry());
}

void ContourLineFilter::FilterObjects(QSharedPointer<TavFile>, std::vector<TavVectorObject>& objects, int,
                                      QSharedPointer<TavContext> context, QSharedPointer<TavRenderAssets>)
{
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const TavVectorObject& o) { return !keeps(o, context); }),
                objects.end());
}

}  // namespace TavLib
