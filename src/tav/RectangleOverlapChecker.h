// Axis-aligned overlap check of one placing pass: a rectangle may not intersect one placed
// before (touching is allowed), and a text may be placed once only when one string per tile
// or per frame applies. The default checker allows each text once; the one built with a tile
// boundary allows repeats.
#pragma once

#include <QRectF>
#include <QSet>
#include <QString>
#include <QVector>

#include <vector>

#include "TavTextPlotInterface.h"

namespace TavLib {

// The rectangles placed so far, kept by their edges so that a check against all of them is a
// tight loop: a rectangle meets one as QRectF::intersects has it (touching is no overlap, one
// without width or height meets none).
class TavOccupiedRectangles {
 public:
  void Add(const QRectF& r)
  {
    ++m_count;
    const Edges e = edgesOf(r);
    if (e.l != e.r && e.t != e.b) m_edges.push_back(e);
  }
  bool Meets(const QRectF& r) const
  {
    const Edges q = edgesOf(r);
    if (q.l == q.r || q.t == q.b) return false;
    // newest first: the labels of one pass come in order of their places, so that a label
    // refused is most often refused by one placed shortly before
    for (auto e = m_edges.rbegin(); e != m_edges.rend(); ++e)
      if (!(e->l >= q.r || q.l >= e->r) && !(e->t >= q.b || q.t >= e->b)) return true;
    return false;
  }
  void clear()
  {
    m_edges.clear();
    m_count = 0;
  }
  qsizetype size() const { return m_count; }

 private:
  struct Edges {
    double l, r, t, b;
  };
  // as QRectF::intersects takes them: a negative width or height reaches back from the corner
  static Edges edgesOf(const QRectF& q)
  {
    Edges e{q.x(), q.x(), q.y(), q.y()};
    (q.width() < 0 ? e.l : e.r) += q.width();
    (q.height() < 0 ? e.t : e.b) += q.height();
    return e;
  }
  std::vector<Edges> m_edges;  // of those with width and height
  qsizetype m_count = 0;
};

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

  TavOccupiedRectangles m_occupied;
  // Stored only; the check does not consult the boundaries.
  QRectF m_tileBoundary{0, 0, 0, 0};
  QRectF m_frameBoundary{0, 0, 0, 0};
  QSet<QString> m_tileStrings;
  QSet<QString> m_frameStrings;
  bool m_onePerTile = false;
  bool m_onePerFrame = true;
};

}  // namespace TavLib
