// The polygon of a ring.
#include "TavRing.h"

namespace TavLib {

QPolygonF TavRing::toQPolygonF() const
{
  QPolygonF polygon;
  toQPolygonF(polygon);
  return polygon;
}

void TavRing::toQPolygonF(QPolygonF& polygon) const
{
  qsizetype size = 1;
  for (const TavChain& chain : m_chains) size += std::max<qsizetype>(0, chain.m_points.size() - 1);
  polygon.clear();
  polygon.reserve(size);
  bool first = true;
  for (const TavChain& chain : m_chains) {
    if (chain.m_points.isEmpty()) continue;
    if (first) polygon.append(chain.m_points.first());
    first = false;
    for (qsizetype i = 1; i < chain.m_points.size(); ++i) polygon.append(chain.m_points[i]);
  }
}

}  // namespace TavLib
