// One ring of an area geometry: its chains in stored order, held unchanged. Whether a ring is
// an outline or a hole is the area's drawing's business.
#pragma once

#include <vector>

#include "TavChain.h"

namespace TavLib {

class TavRing {
 public:
  explicit TavRing(std::vector<TavChain> chains) : m_chains(std::move(chains)) {}

  const std::vector<TavChain>& chains() const { return m_chains; }
  int count() const { return int(m_chains.size()); }

  std::vector<TavChain> m_chains;
};

}  // namespace TavLib
