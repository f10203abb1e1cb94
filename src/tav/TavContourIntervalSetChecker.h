// Which depth contours are drawn at which zoom level for the user's contour interval: one
// checker per level, built from a chart's contour interval sets. Contours are thinned so that
// two shown ones lie at least the user's interval apart; where the chart's own spacing is
// coarser than the user's, every contour is shown. Never changed once built.
#pragma once

#include <QList>
#include <QSharedPointer>

#include "TavContourIntervalChecker.h"
#include "TavContourIntervalSetCollection.h"

namespace TavLib {

class TavContourIntervalSetChecker {
 public:
  // Set levels are clamped to 0..MaxLevel, so that the list stays bounded.
  static constexpr Int32 MaxLevel = 30;

  TavContourIntervalSetChecker() = default;
  TavContourIntervalSetChecker(const TavContourIntervalSetCollectionPtr& intervalSetCollection,
                               TavDepth userContourInterval, TavDepth maxContourDepth);

  // False for a negative level or one beyond the list.
  bool shouldDrawContour(TavDepth depth, Int32 level) const;
  void addContours(const TavContourIntervalSetCollectionPtr& intervalSetCollection,
                   const TavDepth& userContourInterval, const TavDepth& maxDepth);
  // The checker of one set; a band whose spacing is 0 or less is skipped.
  TavContourIntervalCheckerPtr getContours(TavContourIntervalSet intervalSet, const TavDepth& userContourInterval,
                                           const TavDepth& maxDepth) const;
  int levelCount() const { return int(m_intervalCheckers.size()); }

 private:
  QList<TavContourIntervalCheckerPtr> m_intervalCheckers;
};

using TavContourIntervalSetCheckerPtr = QSharedPointer<TavContourIntervalSetChecker>;

}  // namespace TavLib
