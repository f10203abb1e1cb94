// Point geometry: render positions of its points; drawing is the render items'.
#include "TavPointGeometry.h"

namespace TavLib {

TavRenderPositionVectorPtr TavPointGeometry::GetRenderPositions() const
{
  TavRenderPositionVectorPtr positions(new TavRenderPositionVector());
  positions->reserve(m_points.size());
  for (const QPointF& p : m_points)
    positions->push_back({TavTilePointF{float(p.x() / TileVertexRange), float(p.y() / TileVertexRange)}, 0.0f});
  return positions;
}

bool TavPointGeometry::Render(QPainter&, double, TavRenderAssetsPtr, TavFeaturePtr, TavTileRenderAssetsPtr,
                              TavContextPtr, int)
{
  return true;
}

}  // namespace TavLib
