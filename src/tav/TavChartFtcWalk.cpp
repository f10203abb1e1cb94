// Follow-the-contour walks: the highlight contours either side of the picked point and the
// follow path in the chosen direction, read point by point from the contour follower.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>

#include "TavChartFtc.h"
#include "WebMercator.h"

namespace Brenmar {

using TavLib::WebMercator;

namespace {

constexpr double Degree = 0.017453292519943295;
constexpr double RadiusOfEarth = 6371000.0;
constexpr double HeadingFilter = 0.0872664626;  // turns below 5 degrees are dropped ...
constexpr int MaxDropped = 5;                   // ... at most this many in a row

bool samePoint(TavMMPointF a, TavMMPointF b) { return a.x == b.x && a.y == b.y; }

double pathMeters(const TavChartContour& path)
{
  double total = 0.0;
  for (size_t i = 1; i < path.size(); ++i) {
    const TavMMPointF a = path[i - 1].originalPoint, b = path[i].originalPoint;
    total += TavChartFtc::dCalCulatedOffsetInMetertance(WebMercator::YToLat(a.y), WebMercator::XToLon(a.x),
                                                        WebMercator::YToLat(b.y), WebMercator::XToLon(b.x));
  }
  return total;
}

// The points of a walked half up to the one that passes half the ring's length.
TavChartContour halfOfRing(const TavChartContour& walked, const TavChartContourdOffsetInMetertance& distances,
                           double split)
{
  TavChartContour half;
  double sum = 0.0;
  for (size_t i = 0; i < walked.size() && i < distances.size(); ++i) {
    TavChartFtc::vAddOriginalPoint(half, walked[i].originalPoint);
    sum += distances[i];
    if (sum > split) break;
  }
  return half;
}

}  // namespace

// One walk along the contour from the list's last point: the points kept, their distances from
// the previous kept one, and the running totals.
struct TavChartFtc::Walk {
  Walk(TavChartContour& walked, TavChartContourdOffsetInMetertance* kept, double metres, bool ahead, double lat,
       double lon)
      : list(walked), distances(kept), limit(metres), forward(ahead), lastLat(lat), lastLon(lon)
  {
  }
  TavChartContour& list;
  TavChartContourdOffsetInMetertance* distances;  // null: not kept
  double limit;                                   // metres
  bool forward;
  double lastLat, lastLon;
  double lastHeading = 0.0;
  double total = 0.0;
  int* reads = nullptr;                           // counts every point read
  bool* loop = nullptr;                           // set when the walk comes back to its start
  std::function<void(TavMMPointF, double)> onKept;  // after each kept point, with its distance
};

TavChartFtc::TavChartFtc(TavLib::TavContourFollowerPtr follower) : m_tavContourFollower(std::move(follower))
{
  if (m_tavContourFollower.isNull()) return;
  vWalkFromStart(false);
  vWalkFromStart(true);
}

void TavChartFtc::vAddOriginalPoint(TavChartContour& contour, TavMMPointF point)
{
  contour.push_back({point, point, TAVFTCORIGINALPOINT});
}

double TavChartFtc::dCalCulatedOffsetInMetertance(double dLat1, double dLon1, double dLat2, double dLon2)
{
  if (std::fabs(dLat1 - dLat2) < 1e-8 && std::fabs(dLon1 - dLon2) < 1e-8) return 0.0;
  const double a1 = dLat1 * Degree, a2 = dLat2 * Degree;
  const double c = std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos((dLon2 - dLon1) * Degree);
  // rounding may carry two near points just past 1, where the arc cosine has no value
  return std::acos(std::clamp(c, -1.0, 1.0)) * RadiusOfEarth;
}

void TavChartFtc::vWalkAlong(Walk& w)
{
  TavLib::TavContourFollower& follower = *m_tavContourFollower;
  int dropped = 0;
  while (int(w.list.size()) < MaxWalkPoints) {
    const TavMMPointF p = w.forward ? follower.GetNextPoint() : follower.GetPreviousPoint();
    if (w.reads) ++*w.reads;
    if (!follower.Found()) {
      std::printf("can't find points\n");
      return;
    }
    // where two chains meet, the follower hands out the shared vertex twice: a repeat adds no
    // length and has no heading, and kept it would turn the shifted path by a bogus corner
    if (samePoint(p, w.list.back().originalPoint)) continue;
    const double lat = WebMercator::YToLat(p.y), lon = WebMercator::XToLon(p.x);
    const double d = dCalCulatedOffsetInMetertance(w.lastLat, w.lastLon, lat, lon);
    if (w.total + d > w.limit) return;
    if (samePoint(p, w.list.front().originalPoint)) {
      if (w.list.size() > 2) {
        if (w.loop) *w.loop = true;
        return;
      }
      if (w.list.size() == 1) continue;
    }
    const double h = dGetHeading(w.list.back().originalPoint, p);
    if (w.list.size() > 1 && std::fabs(dDeltaHeading(h, w.lastHeading)) < HeadingFilter && dropped < MaxDropped) {
      std::printf("filter point %f %f\n", h, w.lastHeading);
      ++dropped;
      continue;
    }
    vAddOriginalPoint(w.list, p);
    if (w.distances) w.distances->push_back(d);
    w.total += d;
    w.lastHeading = h;
    w.lastLat = lat;
    w.lastLon = lon;
    dropped = 0;
    if (w.onKept) w.onKept(p, d);
  }
}

void TavChartFtc::vWalkFromStart(bool forward)
{
  TavChartContour& list = forward ? m_OriginalContourRight : m_OriginalContourLeft;
  TavChartContourdOffsetInMetertance& distances =
      forward ? m_OriginalContourdOffsetInMetertanceRight : m_OriginalContourdOffsetInMetertanceLeft;
  const TavMMPointF start = m_tavContourFollower->GetStartingPoint();
  vAddOriginalPoint(list, start);
  distances.push_back(0.0);
  Walk w(list, &distances, HighlightWalkMeters, forward, WebMercator::YToLat(start.y), WebMercator::XToLon(start.x));
  w.loop = &m_bIsLoop;
  const double backwardTotal = std::accumulate(m_OriginalContourdOffsetInMetertanceLeft.begin(),
                                               m_OriginalContourdOffsetInMetertanceLeft.end(), 0.0);
  w.onKept = [&](TavMMPointF p, double d) {
    if (forward) {
      vCheckRing(p, w.total, backwardTotal);
      return;
    }
    std::printf("contour points %d, %f, %f, dOffsetInMetertance to previous point %f, all dOffsetInMetertance %f\n",
                int(list.size()), p.x, p.y, d, w.total);
  };
  vWalkAlong(w);
  m_tavContourFollower->ResetToStart();
}

void TavChartFtc::vCheckRing(TavMMPointF point, double forwardTotal, double backwardTotal)
{
  if (m_bIsRing) return;
  for (const TavChartFtcPoint& left : m_OriginalContourLeft) {
    if (!samePoint(point, left.originalPoint)) continue;
    m_bIsRing = true;
    m_dRingdOffsetInMetertance = forwardTotal + backwardTotal;
    std::printf("****************************************************\n");
    std::printf("Its a ring! need split, total dOffsetInMetertance %f %f, %f\n", m_dRingdOffsetInMetertance,
                backwardTotal, forwardTotal);
    return;
  }
}

void TavChartFtc::vUpdateHighlightContour(double dOffset)
{
  m_HighlightContourLeft.clear();
  m_HighlightContourRight.clear();
  TavChartContour left = m_OriginalContourLeft, right = m_OriginalContourRight;
  if (m_bIsRing) {
    const double split = m_dRingdOffsetInMetertance * 0.5;
    left = halfOfRing(m_OriginalContourLeft, m_OriginalContourdOffsetInMetertanceLeft, split);
    right = halfOfRing(m_OriginalContourRight, m_OriginalContourdOffsetInMetertanceRight, split);
  }
  // The left half runs backwards along the contour: its negated offset is the same side.
  vOffsetContour(left, m_HighlightContourLeft, -dMercatorOffset(left, dOffset));
  vOffsetContour(right, m_HighlightContourRight, dMercatorOffset(right, dOffset));
}

void TavChartFtc::vFindExtendPoint(double dLat, double dLon, int& OutPicksToRetain)
{
  OutPicksToRetain = 0;
  if (m_PickedFTCContour.empty()) return;
  const TavMMPointF target{WebMercator::LonToX(dLon, true), WebMercator::LatToY(dLat)};
  double best = 999999999.0;
  size_t index = 0;
  for (size_t i = 0; i < m_PickedFTCContour.size(); ++i) {
    const double d = dGetDistanceBetweenPoints(m_PickedFTCContour[i].offsetPoint, target);
    if (d < best) {
      best = d;
      index = i;
    }
  }
  std::printf("find closest point on contour line distance %f, index %d, type %d\n", best, int(index),
              int(m_PickedFTCContour[index].ePointType));
  OutPicksToRetain = int(m_PickedFTCContour.size() - index - 1);
}

TavChartContour& TavChartFtc::rGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset)
{
  int keep = 0;
  switch (s32FtcOption) {
    case 1: m_s32FtcDirection = 1; break;
    case 2: m_s32FtcDirection = -1; break;
    case 3:
    case 6: vFindExtendPoint(dLat, dLon, keep); break;
    case 4:
      m_s32FtcDirection = -m_s32FtcDirection;
      if (m_tavContourFollower) m_tavContourFollower->ResetTo(TavLib::TavLocation{dLat, dLon});
      break;
    default: break;
  }
  if (s32FtcOption == 5) {
    m_FTCContour.clear();
  } else {
    m_s32TraveldContourPoints = 0;
    m_FTCContour.clear();
    Walk w(m_PickedFTCContour, nullptr, FollowWalkMeters, m_s32FtcDirection > 0, 0.0, 0.0);
    w.reads = &m_s32TraveldContourPoints;
    if (keep > 0) {  // extend: the tail beyond the nearest point, then on from the follower
      std::rotate(m_PickedFTCContour.begin(), m_PickedFTCContour.end() - keep, m_PickedFTCContour.end());
      m_PickedFTCContour.resize(size_t(keep));
      w.total = pathMeters(m_PickedFTCContour);
    } else {
      m_PickedFTCContour.clear();
      if (m_tavContourFollower) {
        vAddOriginalPoint(m_PickedFTCContour, m_tavContourFollower->GetCurrentPoint());
        ++m_s32TraveldContourPoints;
      }
    }
    m_s32LastFtcDirection = m_s32FtcDirection;
    if (m_tavContourFollower && !m_PickedFTCContour.empty()) {
      const TavMMPointF last = m_PickedFTCContour.back().originalPoint;
      w.lastLat = WebMercator::YToLat(last.y);
      w.lastLon = WebMercator::XToLon(last.x);
      vWalkAlong(w);
    }
  }
  vBuildFollowPath(m_PickedFTCContour, dOffset, m_FTCContour);
  return m_FTCContour;
}

double TavChartFtc::dGetContourDepth() const
{
  return m_tavContourFollower ? m_tavContourFollower->GetDepth().Feet() : 0.0;
}

}  // namespace Brenmar
