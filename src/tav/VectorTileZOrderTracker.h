// One run of consecutive objects of a vector tile that draw at one z-order: the z-order of
// its first object and the run's place in the tile's object list, end exclusive. Indexes, not
// iterators: a copy of the list that detaches must not leave a run pointing into freed memory.
#pragma once

#include <cstddef>

namespace TavLib {

struct VectorTileZOrderTracker {
  double m_zOrder = 0.0;
  size_t m_begin = 0;
  size_t m_end = 0;

  float zOrder() const { return float(m_zOrder); }
};

}  // namespace TavLib
