// Follow-the-contour: the depth contour a follower stands on, walked up to 800 m both ways from
// the picked point for the two highlight contours and up to 450 m in the chosen direction for
// the follow path; the walked path shifted sideways by the user's offset, freed of the loops
// that shifting makes at tight bends, and resampled to evenly spaced points for the autopilot;
// with the heading, distance and segment-crossing helpers these use. The geometry operations
// read and write only their arguments. Offsets are metres on the ground.
#pragma once

#include <vector>

#include "TavContourFollower.h"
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

  // Most points and metres of a walk from the picked point for the highlight contours, and of
  // a follow walk.
  static constexpr int MaxWalkPoints = 300;
  static constexpr double HighlightWalkMeters = 800.0;
  static constexpr double FollowWalkMeters = 450.0;

  TavChartFtc() = default;
  // Walks the follower's contour backwards and forwards from its starting point, and puts the
  // follower back there.
  explicit TavChartFtc(TavLib::TavContourFollowerPtr follower);
  virtual ~TavChartFtc() = default;

  // Both highlight contours shifted by dOffset to the same side of the contour.
  void vUpdateHighlightContour(double dOffset);
  TavChartContour& rGetHighlightContourLeft() { return m_HighlightContourLeft; }
  TavChartContour& rGetHighlightContourRight() { return m_HighlightContourRight; }
  // The follow path after option s32FtcOption: 1 forwards, 2 backwards, 3 and 6 extend beyond
  // the path's point nearest (dLat, dLon), 4 reverse from the contour point nearest it, 5 the
  // last walk shifted anew; any other a new walk in the current direction.
  TavChartContour& rGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset);
  // The followed contour's depth in feet; 0 without a follower.
  double dGetContourDepth() const;
  static void vAddOriginalPoint(TavChartContour& contour, TavMMPointF point);
  // Great-circle metres between two positions in degrees.
  static double dCalCulatedOffsetInMetertance(double dLat1, double dLon1, double dLat2, double dLon2);
  // The number of points of the last walked path beyond its point nearest (dLat, dLon).
  void vFindExtendPoint(double dLat, double dLon, int& OutPicksToRetain);

  // What the walks found (read by tests).
  bool bIsRing() const { return m_bIsRing; }
  bool bIsLoop() const { return m_bIsLoop; }
  double dRingLength() const { return m_dRingdOffsetInMetertance; }
  int s32TravelledPoints() const { return m_s32TraveldContourPoints; }
  int s32Direction() const { return m_s32FtcDirection; }
  const TavChartContour& rPickedContour() const { return m_PickedFTCContour; }
  const TavChartContour& rOriginalContourLeft() const { return m_OriginalContourLeft; }
  const TavChartContour& rOriginalContourRight() const { return m_OriginalContourRight; }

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

 private:
  struct Walk;
  void vWalkFromStart(bool forward);
  void vWalkAlong(Walk& walk);
  void vCheckRing(TavMMPointF point, double forwardTotal, double backwardTotal);

  TavLib::TavContourFollowerPtr m_tavContourFollower;
  TavChartContour m_HighlightContourLeft;
  TavChartContour m_HighlightContourRight;
  TavChartContour m_PickedFTCContour;
  int m_s32TraveldContourPoints = 0;
  TavChartContour m_FTCContour;
  TavChartContour m_OriginalContourLeft;
  TavChartContour m_OriginalContourRight;
  TavChartContourdOffsetInMetertance m_OriginalContourdOffsetInMetertanceLeft;
  TavChartContourdOffsetInMetertance m_OriginalContourdOffsetInMetertanceRight;
  int m_s32FtcDirection = 1;
  int m_s32LastFtcDirection = 1;
  bool m_bIsRing = false;
  bool m_bIsLoop = false;
  double m_dRingdOffsetInMetertance = 0.0;
};

}  // namespace Brenmar
