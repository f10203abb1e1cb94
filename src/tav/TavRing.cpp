// The polygon of a ring.
#include "TavRing.h"

#include <algorithm>

namespace TavLib {

QPolygonF TavRing::toQPolygonF() const
{
  QPolygonF polygon;
  toQPolygonF(polygon);
  return polygon;
}

void TavRing::toQPolygonF(QPolygonF& polygon) const
{
  // a ring of one chain, most rings, is that chain's points: shared, not copied
  if (m_chains.size() == 1) {
    polygon = QPolygonF(m_chains.front().m_points);
    return;
  }
  qsizetype size = 0;
  for (const TavChain& chain : m_chains)
    if (!chain.m_points.isEmpty()) size += chain.m_points.size() - (size == 0 ? 0 : 1);
  // a list still sharing a chain's points is let go, not emptied: emptying it in place would
  // allocate as much as the chains' whole shared block
  if (!polygon.isDetached()) polygon = QPolygonF();
  polygon.resize(size);
  if (size == 0) return;
  QPointF* out = polygon.data();
  for (const TavChain& chain : m_chains) {
    if (chain.m_points.isEmpty()) continue;
    const bool first = out == polygon.data();
    out = std::copy(chain.m_points.cbegin() + (first ? 0 : 1), chain.m_points.cend(), out);
  }
}

}  // namespace TavLib
