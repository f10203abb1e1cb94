// Follow-the-contour geometry: offsetting, loop removal and resampling.
#include "TavChartFtc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "WebMercator.h"

namespace Brenmar {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr double HalfPi = 1.570796326794896;
constexpr double SameOffsetPoint = 0.2;  // both coordinates this near the last point: a repeat
constexpr double IntersectTolerance = 1e-7;
constexpr int ResampledBeforeLast = 59;  // the last point reached follows these

int sign(double value) { return TavChartFtc::s32GetSign(&value); }

// The corner points of interior point i; h1 is the heading into it, and becomes the heading out.
void offsetCorner(const TavChartContour& in, size_t i, double d, double& h1, TavChartContour& t)
{
  const TavMMPointF p = in[i].originalPoint;
  const double h2 = TavChartFtc::dGetHeading(p, in[i + 1].originalPoint);
  const double delta = TavChartFtc::dDeltaHeading(h1, h2);
  const double bisector = TavChartFtc::dRoundHeading(h1 + (delta + Pi) * 0.5);
  if (sign(delta) == sign(d)) {  // outer side of the bend: the shifted segments' ends and the bisector
    TavChartFtc::vAddOffsetContourPoint(p, TavChartFtc::dGetOffsetPoint(p, h1 - HalfPi, d), t, TAVFTCOFFSETPOINT);
    TavChartFtc::vAddOffsetContourPoint(p, TavChartFtc::dGetOffsetPoint(p, bisector, -d), t,
                                        TAVFTCOFFSETORIGINALPOINT);
    TavChartFtc::vAddOffsetContourPoint(p, TavChartFtc::dGetOffsetPoint(p, h2 - HalfPi, d), t, TAVFTCOFFSETPOINT);
  } else {  // inner side: the offset itself along the bisector, not the mitre distance
    TavChartFtc::vAddOffsetContourPoint(p, TavChartFtc::dGetOffsetPoint(p, bisector, -d), t,
                                        TAVFTCOFFSETORIGINALPOINT);
  }
  h1 = h2;
}

// The crossing of the two lines relative to the first segment's start; false when there is none
// to compute.
bool lineCrossing(double dx, double dy, double a1, double a2, double& x, double& y)
{
  const double c1 = std::fabs(std::cos(a1)), c2 = std::fabs(std::cos(a2));
  const bool vertical1 = c1 < IntersectTolerance, vertical2 = c2 < IntersectTolerance;
  if (!vertical1 && !vertical2) {
    x = (dy - std::tan(a2) * dx) / (std::tan(a1) - std::tan(a2));
    y = x * std::tan(a1);
  } else if (vertical1 && !vertical2) {
    x = 0.0;
    y = dy - dx * std::tan(a2);
  } else if (vertical2 && !vertical1) {
    x = dx;
    y = std::tan(a1) * dx;
  } else {
    // Both within the tolerance of vertical though their headings differ: no sound crossing.
    if (std::fabs(dx) > IntersectTolerance) std::printf("intersect calculation wrong\n");
    return false;
  }
  return true;
}

bool onSegment(TavMMPointF x, TavMMPointF from, TavMMPointF to)
{
  const double length = TavChartFtc::dGetDistanceBetweenPoints(from, to);
  return TavChartFtc::dGetDistanceBetweenPoints(x, from) <= length &&
         TavChartFtc::dGetDistanceBetweenPoints(x, to) <= length;
}

// A crossing lies within each segment's length of both its ends, so segments whose starts lie
// further apart than the two lengths cannot cross: most of the knot range is passed over without
// the trigonometry, on squared distances (no square root a pair). The margin keeps rounding from
// ever passing over a crossing.
bool tooFarToCross(TavMMPointF start1, double length1, TavMMPointF start2, double length2)
{
  const double reach = (length1 + length2) * (1.0 + 1e-9) + 1e-9;
  const double dx = start2.x - start1.x, dy = start2.y - start1.y;
  return dx * dx + dy * dy > reach * reach;
}

// One pass of the loop removal over the segments after the current one (out's last point and
// heading a); returns the next segment end, negative for a loop closed against the direction.
int findKnot(const TavChartContour& in, const TavChartContourHeading& h, const std::vector<double>& lengths,
             TavChartContour& out, TavMMPointF end, double a, double d, int on, int range, int next)
{
  const int last = std::min(on + range, int(h.size()));
  const TavMMPointF start = out[out.size() - 2].offsetPoint;
  const double length = TavChartFtc::dGetDistanceBetweenPoints(start, end);
  for (int j = on + 2; j <= last - 1; ++j) {
    if (tooFarToCross(start, length, in[j - 1].offsetPoint, lengths[size_t(j - 1)])) continue;
    TavMMPointF x;
    if (!TavChartFtc::bIsLineIntersect(start, end, a, in[j - 1].offsetPoint, in[j].offsetPoint, h[j - 1], x))
      continue;
    out.back().offsetPoint = x;
    out.back().ePointType = TAVFTCKNOTPOINT;
    next = sign(TavChartFtc::dDeltaHeading(a, h[j - 1])) == sign(d) ? -j : j;
  }
  return next;
}

}  // namespace

void TavChartFtc::vAddOffsetContourPoint(TavMMPointF oldPoint, TavMMPointF newPoint, TavChartContour& contour,
                                         TavChartFtcPointType eType)
{
  if (!contour.empty()) {
    const TavMMPointF last = contour.back().offsetPoint;
    if (std::fabs(newPoint.x - last.x) <= SameOffsetPoint && std::fabs(newPoint.y - last.y) <= SameOffsetPoint)
      return;
  }
  contour.push_back({oldPoint, newPoint, eType});
}

TavMMPointF TavChartFtc::dGetOffsetPoint(TavMMPointF point, double dHeading, double dDistance)
{
  return {point.x + std::cos(dHeading) * dDistance, point.y + std::sin(dHeading) * dDistance};
}

double TavChartFtc::dGetHeading(TavMMPointF from, TavMMPointF to)
{
  return dRoundHeading(std::atan2(to.y - from.y, to.x - from.x));
}

double TavChartFtc::dDeltaHeading(double dHeading1, double dHeading2)
{
  double d = dHeading2 - dHeading1;
  if (d < -Pi)
    d += TwoPi;
  else if (d > Pi)
    d -= TwoPi;
  return d;
}

double TavChartFtc::dRoundHeading(double dHeading)
{
  if (dHeading < 0) return std::fmod(dHeading, TwoPi) + TwoPi;
  if (dHeading > 0) return std::fmod(dHeading, TwoPi);
  return 0.0;
}

int TavChartFtc::s32GetSign(const double* pdValue) { return pdValue && *pdValue < 0 ? -1 : 1; }

double TavChartFtc::dGetDistanceBetweenPoints(TavMMPointF a, TavMMPointF b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool TavChartFtc::bIsLineIntersect(TavMMPointF fromPt, TavMMPointF fromEP, double fromAz, TavMMPointF toPt,
                                   TavMMPointF toEP, double toAz, TavMMPointF& out)
{
  const double d = std::fabs(fromAz - toAz);
  const bool bothSloped = std::fabs(std::cos(fromAz)) >= IntersectTolerance &&
                          std::fabs(std::cos(toAz)) >= IntersectTolerance;
  if (d < IntersectTolerance || std::fabs(Pi - d) < IntersectTolerance ||
      (bothSloped && std::fabs(std::tan(fromAz) - std::tan(toAz)) < IntersectTolerance))
    return false;  // parallel
  double x = 0, y = 0;
  if (!lineCrossing(toPt.x - fromPt.x, toPt.y - fromPt.y, fromAz, toAz, x, y)) return false;
  out = {fromPt.x + x, fromPt.y + y};
  return onSegment(out, fromPt, fromEP) && onSegment(out, toPt, toEP);
}

void TavChartFtc::vOffsetContour(const TavChartContour& in, TavChartContour& out, double dOffsetInMeter)
{
  if (in.empty()) return;
  const double d = dOffsetInMeter;
  if (std::fabs(d) < 0.01) {
    out = in;
    return;
  }
  TavChartContour t;
  if (in.size() >= 3) {
    double h1 = dGetHeading(in[0].originalPoint, in[1].originalPoint);
    vAddOffsetContourPoint(in[0].originalPoint, dGetOffsetPoint(in[0].originalPoint, h1 - HalfPi, d), t,
                           TAVFTCOFFSETORIGINALPOINT);
    for (size_t i = 1; i + 1 < in.size(); ++i) offsetCorner(in, i, d, h1, t);
    const TavMMPointF last = in.back().originalPoint;
    vAddOffsetContourPoint(last, dGetOffsetPoint(last, h1 - HalfPi, d), t, TAVFTCOFFSETPOINT);
  }
  out.clear();
  vRemoveContourKnots(t, out, d, int(15 + 4 * std::fabs(d)));
  std::printf("before remove knots %d, after %d\n", int(t.size()), int(out.size()));
}

void TavChartFtc::vRemoveContourKnots(const TavChartContour& in, TavChartContour& out, double dOffsetDist,
                                      int knotRemovalRange)
{
  if (in.size() < 3) return;
  const int segments = int(in.size()) - 1;
  TavChartContourHeading h(size_t(segments), 0.0);
  std::vector<double> lengths(size_t(segments), 0.0);
  for (int i = 0; i < segments; ++i) {
    h[i] = dGetHeading(in[i].offsetPoint, in[i + 1].offsetPoint);
    lengths[size_t(i)] = dGetDistanceBetweenPoints(in[i].offsetPoint, in[i + 1].offsetPoint);
  }
  out = {in[0], in[1]};
  TavMMPointF end = in[1].offsetPoint;
  double a = h[0];
  int on = 1, next = 2;
  while (true) {
    on = std::abs(on);
    on = findKnot(in, h, lengths, out, end, a, dOffsetDist, on, knotRemovalRange, next);
    if (on >= 0) {
      out.push_back(in[on]);
      end = in[on].offsetPoint;
      a = h[on - 1];
      next = on + 1;
    } else {  // the loop closes against the direction of travel: go on backwards from its far end
      const int m = -on;
      out.push_back(in[m - 1]);
      end = in[m - 1].offsetPoint;
      a = dRoundHeading(h[m - 1] + Pi);
      next = m + 1;
    }
    if (std::abs(on) >= segments) break;
  }
}

void TavChartFtc::vReSampleToOriginalSpacing(TavChartContour& in, TavChartContour& out, double dTrackPointSpacing)
{
  if (in.empty()) return;
  const double s = dTrackPointSpacing;
  out.push_back(in[0]);
  if (in.size() == 1) return;
  size_t i = 1;
  double r = 0.0;  // distance from the last output point to in[i - 1]
  while (out.size() < ResampledBeforeLast) {
    const TavMMPointF p = in[i].offsetPoint;
    const double g = dGetDistanceBetweenPoints(p, out.back().offsetPoint);
    if (g < s) {
      r = g;
      if (++i == in.size()) return;  // a tail shorter than the spacing is left out
      continue;
    }
    const TavMMPointF q = in[i - 1].offsetPoint;
    const TavMMPointF m = dGetOffsetPoint(q, dGetHeading(q, p), dGetDistanceBetweenPoints(p, q) * (s - r) / (g - r));
    vAddOffsetContourPoint(in[i - 1].originalPoint, m, out, TAVFTCSMOOTHPOINT);
    in[i - 1].offsetPoint = m;
    r = 0.0;
  }
  out.push_back(in[i - 1]);
}

double TavChartFtc::dMercatorOffset(const TavChartContour& walked, double dOffsetInMeter)
{
  if (walked.empty()) return dOffsetInMeter;
  const double lat = TavLib::WebMercator::YToLat(walked.front().originalPoint.y);
  return dOffsetInMeter / TavLib::WebMercator::MetersPerMercatorMeter(lat);
}

void TavChartFtc::vBuildFollowPath(const TavChartContour& walked, double dOffsetInMeter, TavChartContour& followPath)
{
  TavChartContour shifted;
  vOffsetContour(walked, shifted, dMercatorOffset(walked, dOffsetInMeter));
  std::printf("original contour size %d\n", int(walked.size()));
  std::printf("offset contour size %d\n", int(shifted.size()));
  followPath.clear();
  vReSampleToOriginalSpacing(shifted, followPath, FollowPathSpacing);
  std::printf("ftc contour size %d\n", int(followPath.size()));
}

}  // namespace Brenmar
