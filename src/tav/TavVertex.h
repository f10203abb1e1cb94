// A point of the engine's plane geometry; NaN coordinates mark an invalid vertex.
// Only what the segment and polygon tests use; the feature subsystem completes it.
#pragma once

#include <cmath>
#include <limits>

namespace TavLib {

struct TavVertex {
  double m_x = std::numeric_limits<double>::quiet_NaN();
  double m_y = std::numeric_limits<double>::quiet_NaN();

  TavVertex() = default;
  TavVertex(double x, double y) : m_x(x), m_y(y) {}
  double x() const { return m_x; }
  double y() const { return m_y; }
  bool isValid() const { return !std::isnan(m_x) && !std::isnan(m_y); }
  static TavVertex Invalid() { return TavVertex(); }
};

}  // namespace TavLib
