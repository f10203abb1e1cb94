// Axis-aligned overlap check of one placing pass: a rectangle may not intersect one placed
// before (touching is allowed), and a text may be placed once only when one string per tile
// or per frame applies. The default checker allows each text once; the one built with a tile
// boundary allows repeats.
#pragma once

#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

#include "TavTextPlotInterface.h"

namespace TavLib {

class RectangleOverlapChecker : public TavTextPlotInterface {
 public:
  RectangleOverlapChecker() = default;
  explicit RectangleOverlapChecker(const QRectF& tileBoundary)
      : m_tileBoundary(tileBoundary), m_onePerTile(false), m_onePerFrame(false)
  {
  }

  // The text sets stay: a text placed before stays refused where it applies.
  void Clear() override { m_occupied.clear(); }
  bool Check(const QString& text, QRectF occupies) override;
  void Add(const QString& text, QRectF occupies) override;

  QVector<QRectF> m_occupied;
  // Stored only; the check does not consult the boundaries.
  QRectF m_tileBoundary{0, 0, 0, 0};
  QRectF m_frameBoundary{0, 0, 0, 0};
  QSet<QString> m_tileStrings;
  QSet<QString> m_frameStrings;
  bool m_onePerTile = false;
  bool m_onePerFrame = true;
};

}  // namespace TavLib
