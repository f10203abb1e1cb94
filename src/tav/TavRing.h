// One closed ring of an area geometry: its chains, joined end to end in order.
#pragma once

#include <QPolygonF>

#include <iterator>
#include <vector>

#include "TavChain.h"

namespace TavLib {

class TavRing {
 public:
  TavRing() = default;
  explicit TavRing(TavChainList&& chains) : m_chains(std::move(chains)) {}
  template <class Allocator>
  explicit TavRing(std::vector<TavChain, Allocator> chains)
      : m_chains(std::make_move_iterator(chains.begin()), std::make_move_iterator(chains.end()))
  {
  }

  const TavChainList& chains() const { return m_chains; }
  int count() const { return int(m_chains.size()); }
  // The first point of the first chain, then every chain's points but its first (consecutive
  // chains share their end points); masked chains included.
  QPolygonF toQPolygonF() const;
  // The same points into `polygon`: a ring of one chain shares that chain's list; the others
  // are copied into `polygon`'s own storage, which a caller that keeps one list reuses.
  void toQPolygonF(QPolygonF& polygon) const;

  TavChainList m_chains;
};

// An area's rings: most have one, kept inside the geometry without a block of its own.
using TavRingList = QVarLengthArray<TavRing, 1>;

}  // namespace TavLib
