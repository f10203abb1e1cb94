// Overlap check of texts placed in a tile's own coordinates (angled labels): every accepted
// rectangle lies wholly inside the bounding box (its edge counts as inside) and intersects no
// rectangle placed before. The text takes no part in the check; placed texts are recorded.
#pragma once

#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>
#include <QVector>

#include "RectangleOverlapChecker.h"
#include "TavTextPlotInterface.h"

namespace TavLib {

class RotatedRectangleOverlapChecker : public TavTextPlotInterface {
 public:
  explicit RotatedRectangleOverlapChecker(const QRectF& boundingBox) : m_boundingBox(boundingBox) {}

  void Clear() override { m_occupied.clear(); }
  bool Check(const QString& text, QRectF occupies) override;
  void Add(const QString& text, QRectF occupies) override;

  TavOccupiedRectangles m_occupied;
  QRectF m_boundingBox;
  // Identity; not consulted by the check.
  QTransform m_undoChartRotation;
  QSet<QString> m_tileStrings;
  QSet<QString> m_frameStrings;
};

}  // namespace TavLib
