// A point geometry: its points in tile units (256 across the tile from its north-west corner).
// Its symbols are placed by render items; only an ENC area image is drawn by the geometry.
#pragma once

#include <QPointF>
#include <QVarLengthArray>

#include "TavGeometryInterface.h"

namespace TavLib {

// A geometry's points: nearly always one, kept inside the geometry without a block of its own.
using TavPointList = QVarLengthArray<QPointF, 1>;

class TavPointGeometry : public TavGeometryInterface {
 public:
  TavPointGeometry(TavGeometryType type, TavPointList points) : m_type(type), m_points(std::move(points)) {}
  // The `count` points from `first` copied straight into the geometry's list, in one piece; the
  // one point of nearly every geometry by assignment (the general append called the library's
  // memcpy for it).
  TavPointGeometry(TavGeometryType type, const QPointF* first, qsizetype count) : m_type(type)
  {
    if (count == 1)
      m_points.push_back(*first);
    else
      m_points.append(first, count);
  }

  TavGeometryType Type() const override { return TavGeometryType(m_type & TavGeometryType_Type); }
  bool isPoint() const override { return true; }
  bool isLine() const override { return false; }
  bool isArea() const override { return false; }
  // One position per point, as a fraction of the tile, angle 0.
  TavRenderPositionVectorPtr GetRenderPositions() const override;
  int GetRenderPositionCount(bool force) const override;
  // Throws TavNotImplementedException: points are drawn by their render items.
  using TavGeometryInterface::Render;
  bool Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context, int pass) override;

  // The instruction's area picture with its top-left corner at the first point.
  bool Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& encRenderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context) override;

  const TavPointList& points() const { return m_points; }

  TavGeometryType m_type;
  TavPointList m_points;

 private:
  void createRenderPositions() const;
};

}  // namespace TavLib
