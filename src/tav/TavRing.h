// One closed ring of an area geometry: its chains, joined end to end in order.
#pragma once

#include <QPolygonF>

#include <vector>

#include "TavChain.h"

namespace TavLib {

class TavRing {
 public:
  explicit TavRing(std::vector<TavChain> chains) : m_chains(std::move(chains)) {}

  const std::vector<TavChain>& chains() const { return m_chains; }
  int count() const { return int(m_chains.size()); }
  // The first point of the first chain, then every chain's points but its first (consecutive
  // chains share their end points); masked chains included.
  QPolygonF toQPolygonF() const;

  std::vector<TavChain> m_chains;
};

}  // namespace TavLib
