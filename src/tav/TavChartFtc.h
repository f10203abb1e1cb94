// Follow-the-contour geometry: a walked depth contour shifted sideways by the user's offset,
// freed of the loops that shifting makes at tight bends, and resampled to evenly spaced points
// for the autopilot; with the heading, distance and segment-crossing helpers these use. The
// geometry operations read and write only their arguments.
#pragma once

#include <vector>

#include "TavPoints.h"

namespace Brenmar {

using TavLib::TavMMPointF;

enum TavChartFtcPointType {
  TAVFTCORIGINALPOINT = 0,        // a contour point; its offset point is its original point
  TAVFTCOFFSETORIGINALPOINT = 1,  // the shifted image of a contour point (first, or a corner on a bisector)
  TAVFTCOFFSETPOINT = 2,          // the end or start of a shifted segment
  TAVFTCKNOTPOINT = 3,            // the crossing that closes a removed loop
  TAVFTCSMOOTHPOINT = 4           // a resampled point
};

struct TavChartFtcPoint {
  TavMMPointF originalPoint;  // the contour point it derives from
  TavMMPointF offsetPoint;    // the position used for output
  TavChartFtcPointType ePointType;
};

using TavChartContour = std::vector<TavChartFtcPoint>;
using TavChartContourHeading = std::vector<double>;
using TavChartContourdOffsetInMetertance = std::vector<double>;

class TavChartFtc {
 public:
  // Spacing of the follow path's points in Mercator metres, and its most points.
  static constexpr double FollowPathSpacing = 8.0;
  static constexpr int MaxFollowPathPoints = 60;

  TavChartFtc() = default;
  virtual ~TavChartFtc() = default;

  // Positions and offsets in Mercator metres; headings in radians counter-clockwise from east.
  // A positive offset shifts to the right of the direction of travel. Fewer than 3 points give
  // an empty contour; an offset below 0.01 a copy of the input.
  static void vOffsetContour(const TavChartContour& in, TavChartContour& out, double dOffsetInMeter);
  // Appends {oldPoint, newPoint, type} unless newPoint lies within 0.2 of the last offset point
  // in both x and y.
  static void vAddOffsetContourPoint(TavMMPointF oldPoint, TavMMPointF newPoint, TavChartContour& contour,
                                     TavChartFtcPointType eType);
  static TavMMPointF dGetOffsetPoint(TavMMPointF point, double dHeading, double dDistance);
  static double dGetHeading(TavMMPointF from, TavMMPointF to);
  // Heading2 - Heading1 wrapped to [-pi, pi].
  static double dDeltaHeading(double dHeading1, double dHeading2);
  // To [0, 2 pi).
  static double dRoundHeading(double dHeading);
  // -1 for a negative value, +1 otherwise (zero and null included).
  static int s32GetSign(const double* pdValue);
  static double dGetDistanceBetweenPoints(TavMMPointF a, TavMMPointF b);
  // Whether the segments fromPt-fromEP (heading fromAz) and toPt-toEP (heading toAz) cross;
  // out receives the crossing, and means nothing on false. Parallel lines, and two lines both
  // within 1e-7 of vertical, never cross.
  static bool bIsLineIntersect(TavMMPointF fromPt, TavMMPointF fromEP, double fromAz, TavMMPointF toPt,
                               TavMMPointF toEP, double toAz, TavMMPointF& out);
  // Cuts out the loops of a shifted contour, testing each segment against the next
  // knotRemovalRange segments; the crossing that closes a loop becomes a knot point.
  static void vRemoveContourKnots(const TavChartContour& in, TavChartContour& out, double dOffsetDist,
                                  int knotRemovalRange);
  // Points TrackPointSpacing apart along the offset points, at most 60; moves offset points of
  // in to the resampled positions.
  static void vReSampleToOriginalSpacing(TavChartContour& in, TavChartContour& out, double dTrackPointSpacing);

  // The Mercator metres that make dOffsetInMeter metres on the ground at the walk's start.
  static double dMercatorOffset(const TavChartContour& walked, double dOffsetInMeter);
  // The follow path of a walked contour: shifted by dOffsetInMeter metres on the ground, loops
  // removed, resampled to FollowPathSpacing.
  static void vBuildFollowPath(const TavChartContour& walked, double dOffsetInMeter, TavChartContour& followPath);
};

}  // namespace Brenmar
