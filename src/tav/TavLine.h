// A straight segment between two vertices: crossing, nearest point and distance queries.
#pragma once

#include "TavVertex.h"

namespace TavLib {

enum IntersectType { NoIntersection = 0, BoundedIntersection = 1, UnboundedIntersection = 2 };

class TavLine {
 public:
  TavLine(TavVertex start, TavVertex end);
  TavLine(double startX, double startY, double endX, double endY);

  const TavVertex& Start() const { return m_start; }
  const TavVertex& End() const { return m_end; }
  double DeltaX() const { return m_deltaX; }
  double DeltaY() const { return m_deltaY; }
  double DirectionTo() const { return m_directionTo; }
  double DirectionFrom() const { return m_directionFrom; }
  void SetStartX(double x);
  void SetEndX(double x);

  // Directions in radians from +y towards +x; NaN until this is called.
  void calculateDirections();

  // Bounded: the segments meet (ends included) and `point` is where; otherwise `point` is
  // (NaN, NaN). Parallel, collinear and zero-length segments give NoIntersection.
  IntersectType intersect(const TavLine& other, TavVertex& point) const;
  TavVertex Closest(TavVertex vertex) const;
  double Distance(double x, double y) const;
  double Distance(TavVertex vertex) const { return Distance(vertex.m_x, vertex.m_y); }
  double DistanceSquared(double x, double y) const;
  double DistanceSquared(TavVertex vertex) const { return DistanceSquared(vertex.m_x, vertex.m_y); }

  // z of (end − start) × (p − start): positive when p lies left of the direction of travel.
  double crossProduct(TavVertex p) const { return m_deltaX * (p.m_y - m_start.m_y) - m_deltaY * (p.m_x - m_start.m_x); }
  bool LeftOf(TavVertex p) const { return crossProduct(p) > 0.0; }
  bool RightOf(TavVertex p) const { return crossProduct(p) < 0.0; }
  double magnitude() const;

 private:
  // Parameter of the foot of (x, y) along the segment; the segment's squared length goes to L.
  double projection(double x, double y, double& L) const;
  // The point of the segment nearest (x, y).
  TavVertex nearest(double x, double y) const;

  TavVertex m_start;
  TavVertex m_end;
  double m_deltaX;
  double m_deltaY;
  double m_directionTo;
  double m_directionFrom;
};

}  // namespace TavLib
