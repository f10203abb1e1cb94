// Odd-even containment by counting crossings of a horizontal ray that ends at the point.
#include "TavPolygon.h"

#include "TavException.h"
#include "TavLine.h"

namespace TavLib {

bool TavPolygon::isClosed() const
{
  if (m_points.size() < 2) return false;
  const TavVertex& a = m_points.front();
  const TavVertex& b = m_points.back();
  return a.m_x == b.m_x && a.m_y == b.m_y;
}

// The edge's end with the greater y: a ray through a shared vertex counts it once, on the
// edge where it is the lower end.
static bool s_isUpperEnd(const TavVertex& q, const TavVertex& from, const TavVertex& to)
{
  const TavVertex& upper = to.m_y >= from.m_y ? to : from;
  return q.m_x == upper.m_x && q.m_y == upper.m_y;
}

bool TavPolygon::containsPoint(TavVertex p, FillRule rule) const
{
  if (m_points.size() <= 3) return false;
  if (rule == WindingFill) throw TavNotImplementedException("Not supported!");
  double rayStartX = m_points[0].m_x - 1.0;
  int crossings = 0;
  for (size_t i = 1; i < m_points.size(); ++i) {
    const TavVertex& from = m_points[i - 1];
    const TavVertex& to = m_points[i];
    if (to.m_x < rayStartX) rayStartX = to.m_x - 1.0;
    TavVertex q;
    if (TavLine(rayStartX, p.m_y, p.m_x, p.m_y).intersect(TavLine(from, to), q) != BoundedIntersection) continue;
    if (q.m_x == p.m_x) {
      if (q.m_y == p.m_y) return true;
      continue;
    }
    if (q.m_x > p.m_x || s_isUpperEnd(q, from, to)) continue;
    ++crossings;
  }
  return (crossings & 1) != 0;
}

}  // namespace TavLib
