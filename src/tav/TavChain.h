// One polyline of a line geometry, in tile units (256 across the tile). Flag bit 0 marks a
// masked chain (not drawn as a contour, not labelled); TavChainFlags_Reversed a chain that
// runs against its stored point order.
#pragma once

#include <QPointF>
#include <QVector>

#include "VectorTileHeaderStruct.h"

namespace TavLib {

class TavChain {
 public:
  TavChain(byte flags, QVector<QPointF> points) : m_flags(flags), m_points(std::move(points)) {}
  TavChain(byte flags, QVector<QPointF> points, float startExtension, float endExtension, float startOffset)
      : m_flags(flags),
        m_points(std::move(points)),
        m_startExtension(startExtension),
        m_endExtension(endExtension),
        m_startOffset(startOffset)
  {
  }

  bool masked() const { return (m_flags & TavChainFlags_Masked) != 0; }
  bool reversed() const { return (m_flags & TavChainFlags_Reversed) != 0; }
  const QVector<QPointF>& points() const { return m_points; }
  int count() const { return int(m_points.size()); }
  float startExtension() const { return m_startExtension; }
  float endExtension() const { return m_endExtension; }
  float startOffset() const { return m_startOffset; }

  byte m_flags;
  QVector<QPointF> m_points;
  // Tile units: how far the drawn line reaches past its first and last point, and where along
  // it a line pattern starts.
  float m_startExtension = 0.0f;
  float m_endExtension = 0.0f;
  float m_startOffset = 0.0f;
};

}  // namespace TavLib
