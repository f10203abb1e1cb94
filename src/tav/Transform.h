// Two-way affine mapping between two planes, built from one tie point with a rotation and a
// scale, or from three point pairs. Both directions are computed once, so mapping either way
// is six multiplications and four additions.
#pragma once

#include "TavVertex.h"

#include <QPointF>
#include <QString>

namespace TavLib {

struct KPoint {
  double X = 0.0;
  double Y = 0.0;

  KPoint() = default;
  KPoint(int x, int y) : X(x), Y(y) {}
  KPoint(double x, double y) : X(x), Y(y) {}
  static KPoint New(double x, double y) { return KPoint(x, y); }
  QString ToString() const;
  QPointF ToQPointF() const { return QPointF(X, Y); }
  TavVertex ToTavVertex() const { return TavVertex(X, Y); }
};

struct TiePoint {
  KPoint Source;
  KPoint Dest;

  TiePoint() = default;
  TiePoint(KPoint source, KPoint dest) : Source(source), Dest(dest) {}
  TiePoint(double sourceX, double sourceY, double destX, double destY)
      : Source(sourceX, sourceY), Dest(destX, destY) {}
  static TiePoint New(KPoint source, KPoint dest) { return TiePoint(source, dest); }
  static TiePoint New(double sourceX, double sourceY, double destX, double destY)
  {
    return TiePoint(sourceX, sourceY, destX, destY);
  }
  QString ToString() const;
};

// One output coordinate: A × x + B × y + C.
struct TransformCoefficients {
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;

  TransformCoefficients() = default;
  TransformCoefficients(double a, double b, double c) : A(a), B(b), C(c) {}
  double Calculate(KPoint point) const { return Calculate(point.X, point.Y); }
  double Calculate(double x, double y) const { return C + x * A + y * B; }
};

// One direction of an affine mapping.
struct TransformParameters {
  TransformCoefficients X;
  TransformCoefficients Y;

  TransformParameters() = default;
  TransformParameters(TransformCoefficients x, TransformCoefficients y) : X(x), Y(y) {}
  KPoint Transform(KPoint point) const { return Transform(point.X, point.Y); }
  KPoint Transform(double x, double y) const { return KPoint(X.Calculate(x, y), Y.Calculate(x, y)); }
};

class Transform {
 public:
  TransformParameters forwardParams;
  TransformParameters inverseParams;

  Transform() = default;
  // dest = tie.Dest + scaleFactor × R(angle) × (source − tie.Source); a scale of 0 leaves the
  // inverse non-finite.
  Transform(TiePoint tie, double angle, double scaleFactor);
  // Takes s1, s2, s3 to d1, d2, d3; source points on one line give non-finite coefficients.
  Transform(KPoint s1, KPoint s2, KPoint s3, KPoint d1, KPoint d2, KPoint d3);

  KPoint ToDest(KPoint point) const { return forwardParams.Transform(point); }
  KPoint ToDest(double x, double y) const { return forwardParams.Transform(x, y); }
  KPoint ToSource(KPoint point) const { return inverseParams.Transform(point); }

  // Pixel → root mapping of a frame width × height pixels centred on Mercator metres.
  static Transform RootTransform(int width, int height, double centerEast, double centerNorth, double angle,
                                 double mpp);

 private:
  static TransformParameters calcParameters(KPoint s1, KPoint s2, KPoint s3, KPoint d1, KPoint d2, KPoint d3);
};

}  // namespace TavLib
