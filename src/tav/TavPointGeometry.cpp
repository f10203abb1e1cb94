// Point geometry: render positions of its points, and the picture of an S-52 instruction.
#include "TavPointGeometry.h"

#include <QPainter>

#include "TavException.h"

namespace TavLib {

void TavPointGeometry::createRenderPositions() const
{
  // emptied only when it holds any: emptying an empty list still called its reallocation
  if (!m_ownPositions.empty()) m_ownPositions.clear();
  m_ownPositions.reserve(m_points.size());
  for (const QPointF& p : m_points) m_ownPositions.push_back({TavTilePointF{p.x() * 0.00390625, p.y() * 0.00390625}, 0.0f});
  m_ownPositionsMade = true;
}

TavRenderPositionVectorPtr TavPointGeometry::GetRenderPositions() const
{
  if (!m_ownPositionsMade) createRenderPositions();
  return SharedPositions();
}

int TavPointGeometry::GetRenderPositionCount(bool) const
{
  if (!m_ownPositionsMade) createRenderPositions();
  return int(m_ownPositions.size());
}

bool TavPointGeometry::Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&,
                              const TavTileRenderAssetsPtr&, const TavContextPtr&, int)
{
  throw TavNotImplementedException("Not implemented for TavPointGeometry::Render()");
}

bool TavPointGeometry::Render(QPainter& painter, double, const TavEncRenderAssets& enc, const TavFeaturePtr& feature,
                              const TavTileRenderAssetsPtr&, const TavContextPtr&)
{
  if (!feature || !enc.hasAreaImage() || m_points.empty()) return true;
  painter.drawImage(m_points.front(), *enc.GetAreaImage());
  return true;
}

}  // namespace TavLib
