// A ring of vertices, closed by repeating the first at the end, with an odd-even point test.
#pragma once

#include "TavVertex.h"

#include <vector>

namespace TavLib {

enum FillRule { OddEvenFill = 0, WindingFill = 1 };

class TavPolygon {
 public:
  TavPolygon() = default;

  void clear() { m_points.clear(); }
  void push_back(const TavVertex& vertex) { m_points.push_back(vertex); }
  int count() const { return static_cast<int>(m_points.size()); }
  bool isClosed() const;
  const TavVertex& operator[](int index) const { return m_points[index]; }
  TavVertex& operator[](int index) { return m_points[index]; }

  // Points on an edge are inside. Three vertices or fewer contain nothing; WindingFill throws
  // TavNotImplementedException.
  bool containsPoint(TavVertex point, FillRule rule) const;

 private:
  std::vector<TavVertex> m_points;
};

}  // namespace TavLib
