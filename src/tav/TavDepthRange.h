// A range of depths, a range with its fill, and the ordered list of filled ranges.
#pragma once

#include "TavDepth.h"
#include "TavQtPointers.h"

#include <vector>

namespace TavLib {

struct TavDepthRange {
  TavDepth m_shallow;
  TavDepth m_deep;

  TavDepthRange() = default;
  TavDepthRange(TavDepth shallow, TavDepth deep) : m_shallow(shallow), m_deep(deep) {}
  // Both ends included, on the raw counts (no invalid test).
  bool contains(const TavDepth& depth) const
  {
    return m_shallow.value() <= depth.value() && depth.value() <= m_deep.value();
  }
  bool operator==(const TavDepthRange& other) const { return m_shallow == other.m_shallow && m_deep == other.m_deep; }
};

struct TavDepthRangeShading {
  TavDepthRange m_range;
  QBrushPtr m_brush;

  bool contains(const TavDepth& depth) const { return m_range.contains(depth); }
};

struct TavDepthRangeShadings {
  std::vector<TavDepthRangeShading> m_shadings;

  // Same length and, position by position, equal depths and equal brushes.
  bool operator==(const TavDepthRangeShadings& other) const;
  bool operator!=(const TavDepthRangeShadings& other) const { return !(*this == other); }
};

}  // namespace TavLib
