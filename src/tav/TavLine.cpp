// Segment crossing by the parametric form, nearest point by projection onto the segment.
#include "TavLine.h"

#include <cmath>
#include <limits>

namespace TavLib {

// Answers crossing, nearest-point and distance queries on a segment kept as two end points plus
// their difference. The queries work from the stored differences, so whatever moves an end point
// must refresh them. Distances build on one another: Distance takes the root of DistanceSquared,
// which measures to the point found by nearest.
static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TavLine::TavLine(TavVertex start, TavVertex end)
    : m_start(start), m_end(end), m_deltaX(end.m_x - start.m_x), m_deltaY(end.m_y - start.m_y),
      m_directionTo(kNaN), m_directionFrom(kNaN)
{
}

TavLine::TavLine(double startX, double startY, double endX, double endY)
    : TavLine(TavVertex(startX, startY), TavVertex(endX, endY))
{
}

// Only the x difference depends on this value. Directions calculated earlier keep their old values
// until calculateDirections runs again.
void TavLine::SetStartX(double x)
{
  m_start.m_x = x;
  m_deltaX = m_end.m_x - m_start.m_x;
}

void TavLine::SetEndX(double x)
{
  m_end.m_x = x;
  m_deltaX = m_end.m_x - m_start.m_x;
}

void TavLine::calculateDirections()
{
  m_directionTo = std::atan2(m_deltaX, m_deltaY);
  m_directionFrom = std::atan2(-m_deltaX, m_deltaY);
}

double TavLine::magnitude() const { return std::sqrt(m_deltaX * m_deltaX + m_deltaY * m_deltaY); }

IntersectType TavLine::intersect(const TavLine& other, TavVertex& point) const
{
  point = TavVertex(kNaN, kNaN);
  // This cross product of the two directions is 0 when they are parallel or either segment has no
  // length, and it divides both parameters below.
  double den = m_deltaX * other.m_deltaY - m_deltaY * other.m_deltaX;
  if (den == 0.0) return NoIntersection;
  double ox = other.m_start.m_x - m_start.m_x;
  double oy = other.m_start.m_y - m_start.m_y;
  // t runs along this segment and u along the other, 0 at the start and 1 at the end. For
  // (0,0)-(4,4) and (0,4)-(4,0), den is -32 and both come to -16 / -32 = 0.5, so the point is
  // (2,2).
  double t = (ox * other.m_deltaY - oy * other.m_deltaX) / den;
  double u = (ox * m_deltaY - oy * m_deltaX) / den;
  if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
    point = TavVertex(m_start.m_x + t * m_deltaX, m_start.m_y + t * m_deltaY);
    return BoundedIntersection;
  }
  return UnboundedIntersection;
}

double TavLine::projection(double x, double y, double& L) const
{
  L = m_deltaX * m_deltaX + m_deltaY * m_deltaY;
  if (L == 0.0) return 0.0;
  return ((x - m_start.m_x) * m_deltaX + (y - m_start.m_y) * m_deltaY) / L;
}

TavVertex TavLine::nearest(double x, double y) const
{
  double L;
  double t = projection(x, y, L);
  // Feet beyond either end snap to that end. On (0,0)-(10,0), the point (3,4) has t = 0.3 and
  // gives (3,0), while (13,4) has t = 1.3 and gives (10,0).
  if (L == 0.0 || t <= 0.0) return m_start;
  if (t >= 1.0) return m_end;
  return TavVertex(m_start.m_x + t * m_deltaX, m_start.m_y + t * m_deltaY);
}

TavVertex TavLine::Closest(TavVertex vertex) const { return nearest(vertex.m_x, vertex.m_y); }

double TavLine::DistanceSquared(double x, double y) const
{
  TavVertex p = nearest(x, y);
  // Infinity keeps an invalid result from winning a search for the smallest distance, which a NaN
  // could upset.
  if (!p.isValid()) return std::numeric_limits<double>::infinity();
  double dx = x - p.m_x;
  double dy = y - p.m_y;
  return dx * dx + dy * dy;
}

double TavLine::Distance(double x, double y) const { return std::sqrt(DistanceSquared(x, y)); }

}  // namespace TavLib
