// Placing contour labels along chains.
#include "TavContourLabel.h"

#include <cmath>

#include "DepthContourCallback.h"

namespace TavLib {

// Spreads label candidates along contour chains and offers them to a grid nest that decides on
// which level, if any, they fit. Add splits a line into chains, the chain overload of add turns a
// chain into points with an angle, and the point overload queries the nest. The position lists are
// created first, then passed to the callback that the nest is built with.
TavContourLabel::TavContourLabel(int gridSize, double deadspace, int chainsPerFeature, int labelsPerChain,
                                 int distanceBetween, int overzoomLevels)
    : m_chainsPerFeature(chainsPerFeature),
      m_labelsPerChain(labelsPerChain),
      m_levelCount(overzoomLevels + 1),
      m_distanceBetween(distanceBetween)
{
  InitRenderPositions();
  const TavContourLabelCallbackPtr callback(new DepthContourCallback(m_positions));
  m_gridNest = TavGridNest(gridSize, deadspace, overzoomLevels, callback);
}

void TavContourLabel::InitRenderPositions()
{
  // Clears the shared outer list in place rather than replacing it, so other holders of it see the
  // new lists. An inner list handed out earlier stays alive with its holder.
  m_positions->clear();
  for (int level = 0; level < m_levelCount; ++level) m_positions->push_back(std::make_shared<TavRenderPositionVector>());
}

void TavContourLabel::Add(TavLineGeometry& line)
{
  int handled = 0;
  for (TavChain chain : line.chainList()) {
    if (handled >= m_chainsPerFeature) break;
    // A masked chain does not use up the quota.
    if (chain.masked()) continue;
    add(chain);
    ++handled;
  }
}

void TavContourLabel::add(TavChain& chain)
{
  const QVector<QPointF>& p = chain.points();
  const double d = m_distanceBetween;
  if (p.size() < 2 || m_labelsPerChain == 0 || d <= 0) return;
  // Starting one unit short of d lets short chains get a label: with d = 100, a first segment
  // longer than 1 already yields a candidate.
  double distanceAlong = d - 1;
  for (qsizetype k = 0; k + 1 < p.size(); ++k) {
    QPointF start = p[k], end = p[k + 1];
    const double dx = end.x() - start.x(), dy = end.y() - start.y();
    const double length = std::sqrt(dx * dx + dy * dy), total = length + distanceAlong;
    if (total <= d) {
      distanceAlong = total;
      continue;
    }
    double angle = std::atan2(start.y() - end.y(), end.x() - start.x());
    // Folds the direction into -90 to 90 degrees so that text is not upside down: 135 becomes -45.
    if (angle < -M_PI / 2) angle += M_PI;
    else if (angle > M_PI / 2) angle -= M_PI;
    const int numberToPlot = int(length / d + 1);
    const double numerator = std::fmod(distanceAlong, d);
    for (int i = 0; i < numberToPlot; ++i) {
      const QPointF between = betweenPoint(start, end, ((i + 1) * d - numerator) / length);
      TavTilePointF tilePoint{between.x() / 256.0, between.y() / 256.0};
      add(tilePoint, angle);
    }
    distanceAlong = total - d;
  }
}

void TavContourLabel::add(TavTilePointF& point, double angle)
{
  const int level = m_gridNest.LowestFit(point.x, point.y);
  // -1 means that no level has room, and the candidate is dropped.
  if (level != -1) m_gridNest.Add(level, point.x, point.y, angle);
}

QPointF TavContourLabel::betweenPoint(QPointF& start, QPointF& end, double fraction)
{
  return {fraction * start.x() + (1 - fraction) * end.x(), fraction * start.y() + (1 - fraction) * end.y()};
}

}  // namespace TavLib
