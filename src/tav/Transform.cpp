// Tie-point and three-pair affine transforms.
#include "Transform.h"

#include "WebMercator.h"

#include <cmath>

namespace TavLib {

QString KPoint::ToString() const { return QString("(%1, %2)").arg(X).arg(Y); }

QString TiePoint::ToString() const { return QString("[%1, %2]").arg(Source.ToString(), Dest.ToString()); }

Transform::Transform(TiePoint tie, double angle, double s)
{
  const KPoint& S = tie.Source;
  const KPoint& D = tie.Dest;
  double sn = std::sin(angle);
  double cs = std::cos(angle);
  forwardParams.X = TransformCoefficients(cs * s, -sn * s, D.X - (cs * s) * S.X + (sn * s) * S.Y);
  forwardParams.Y = TransformCoefficients(sn * s, cs * s, D.Y - (sn * s) * S.X - (cs * s) * S.Y);
  double k = 1.0 / s;
  inverseParams.X = TransformCoefficients(cs * k, sn * k, S.X - (cs * k) * D.X - (sn * k) * D.Y);
  inverseParams.Y = TransformCoefficients(std::sin(-angle) * k, cs * k, S.Y - (cs * k) * D.Y + (sn * k) * D.X);
}

Transform::Transform(KPoint s1, KPoint s2, KPoint s3, KPoint d1, KPoint d2, KPoint d3)
    : forwardParams(calcParameters(s1, s2, s3, d1, d2, d3)), inverseParams(calcParameters(d1, d2, d3, s1, s2, s3))
{
}

Transform Transform::RootTransform(int width, int height, double centerEast, double centerNorth, double angle,
                                   double mpp)
{
  const double inverseEc = 1.0 / WebMercator::ec;
  TiePoint tie(width * 0.5, height * 0.5, (centerEast + WebMercator::halfEC) * inverseEc,
               (WebMercator::halfEC - centerNorth) * inverseEc);
  return Transform(tie, angle, mpp * inverseEc);
}

// Solves d = A × s.x + B × s.y + C for one output coordinate; the equal-x and equal-y cases of
// s1 and s3 (an upright rectangle's corners) keep the solution exact.
static TransformCoefficients s_solve(KPoint s1, KPoint s2, KPoint s3, double d1, double d2, double d3)
{
  double b, a;
  if (s1.X == s3.X) {
    b = (d3 - d1) / (s3.Y - s1.Y);
  } else {
    double rx = (s2.X - s3.X) / (s1.X - s3.X);
    b = ((d2 - d3) - (d1 - d3) * rx) / ((s2.Y - s3.Y) - (s1.Y - s3.Y) * rx);
  }
  if (s1.Y == s3.Y) {
    a = (d3 - d1) / (s3.X - s1.X);
  } else {
    double ry = (s2.Y - s3.Y) / (s1.Y - s3.Y);
    a = ((d2 - d3) - (d1 - d3) * ry) / ((s2.X - s3.X) - (s1.X - s3.X) * ry);
  }
  return TransformCoefficients(a, b, d1 - s1.Y * b - s1.X * a);
}

TransformParameters Transform::calcParameters(KPoint s1, KPoint s2, KPoint s3, KPoint d1, KPoint d2, KPoint d3)
{
  return TransformParameters(s_solve(s1, s2, s3, d1.X, d2.X, d3.X), s_solve(s1, s2, s3, d1.Y, d2.Y, d3.Y));
}

}  // namespace TavLib
