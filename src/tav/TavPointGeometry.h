// A point geometry: its points in tile units (256 across the tile from its north-west corner).
// Its symbols are placed by render items, so drawing it draws nothing.
#pragma once

#include <QPointF>

#include <vector>

#include "TavGeometryInterface.h"

namespace TavLib {

class TavPointGeometry : public TavGeometryInterface {
 public:
  TavPointGeometry(TavGeometryType type, std::vector<QPointF> points) : m_type(type), m_points(std::move(points)) {}

  TavGeometryType Type() const override { return m_type; }
  bool isPoint() const override { return (m_type & TavGeometryType_Type) == TavGeometryType_Point; }
  // One position per point, as a fraction of the tile, angle 0.
  TavRenderPositionVectorPtr GetRenderPositions() const override;
  bool Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
              TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context, int pass) override;

  const std::vector<QPointF>& points() const { return m_points; }

  TavGeometryType m_type;
  std::vector<QPointF> m_points;
};

}  // namespace TavLib
