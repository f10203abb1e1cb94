// The contour decision of one zoom level: every contour at least `maxDepth` deep is shown, and
// of the shallower ones those at the listed depths.
#pragma once

#include <QSharedPointer>

#include <set>

#include "TavDepth.h"

namespace TavLib {

class TavContourIntervalChecker {
 public:
  explicit TavContourIntervalChecker(TavDepth maxDepth) : m_maxDepth(maxDepth) {}

  // Whether the depth is one of the listed depths (exact raw value).
  bool shouldDrawContour(TavDepth depth) const { return m_shownIntervals.count(depth.value()) != 0; }
  void addInterval(TavDepth interval) { m_shownIntervals.insert(interval.value()); }
  void setMaxDepth(TavDepth depth) { m_maxDepth = depth; }
  TavDepth maxDepth() const { return m_maxDepth; }

 private:
  TavDepth m_maxDepth;
  std::set<Int32> m_shownIntervals;
};

using TavContourIntervalCheckerPtr = QSharedPointer<TavContourIntervalChecker>;

}  // namespace TavLib
