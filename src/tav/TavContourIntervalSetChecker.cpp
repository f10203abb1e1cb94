// Building the per-level contour checkers from a chart's interval sets.
#include "TavContourIntervalSetChecker.h"

#include <algorithm>

namespace TavLib {

namespace {

// Turns a chart's interval sets into a list of checkers whose position is the zoom level, then
// answers draw queries by looking up that list. The constructor fills it through addContours,
// which has getContours thin the contours of a set and appends the result for each level of that
// set. Each checker carries a maximum depth, and shouldDrawContour accepts every depth from there
// on.
Int32 Clamped(Int32 level) { return std::clamp(level, Int32(0), TavContourIntervalSetChecker::MaxLevel); }

}  // namespace

TavContourIntervalSetChecker::TavContourIntervalSetChecker(
    const TavContourIntervalSetCollectionPtr& intervalSetCollection, TavDepth userContourInterval,
    TavDepth maxContourDepth)
{
  addContours(intervalSetCollection, userContourInterval, maxContourDepth);
}

// Steps through the bands in order, carrying depth over from one band to the next. With a chart
// spacing of 1 m and a user interval of 2.5 m, 0 is added up front, then 3 m, 6 m and 9 m, each
// the first step at least 2.5 m past the last one kept.
TavContourIntervalCheckerPtr TavContourIntervalSetChecker::getContours(TavContourIntervalSet intervalSet,
                                                                       const TavDepth& userContourInterval,
                                                                       const TavDepth& maxDepth) const
{
  const TavContourIntervalCheckerPtr checker = TavContourIntervalCheckerPtr::create(TavDepth(0));
  checker->addInterval(TavDepth(0));
  TavDepth depth(0);
  TavDepth lastUsedDepth(0);
  for (auto band = intervalSet.intervalBegin(); band != intervalSet.intervalEnd(); ++band) {
    if (band->interval() > userContourInterval) {
      // From this band on nothing is thinned: its start becomes the checker's maximum depth.
      depth = band->minDepth();
      break;
    }
    if (!(band->interval() > 0)) continue;  // a band without spacing would never advance
    while (depth < band->maxDepth() && depth < maxDepth) {
      if (depth >= lastUsedDepth + userContourInterval) {
        checker->addInterval(depth);
        lastUsedDepth = depth;
      }
      // This sum saturates, so near the greatest depth the loop ends instead of wrapping to
      // negative depths.
      depth = depth + band->interval();
    }
  }
  checker->setMaxDepth(depth);
  return checker;
}

void TavContourIntervalSetChecker::addContours(const TavContourIntervalSetCollectionPtr& intervalSetCollection,
                                               const TavDepth& userContourInterval, const TavDepth& maxDepth)
{
  if (intervalSetCollection.isNull() || intervalSetCollection->count() == 0) return;
  TavContourIntervalCheckerPtr current = TavContourIntervalCheckerPtr::create(TavDepth(0));
  const Int32 first = Clamped(intervalSetCollection->intervalSetBegin()->minLevel());
  // Levels above the first set's range get a checker too, because the list position has to equal
  // the level. For the same reason each set must start one level after the previous one ends.
  for (Int32 level = 0; level < first; ++level) m_intervalCheckers.append(current);
  for (auto set = intervalSetCollection->intervalSetBegin(); set != intervalSetCollection->intervalSetEnd(); ++set) {
    if (userContourInterval.value() < set->initialInterval().value())
      current = TavContourIntervalCheckerPtr::create(TavDepth(0));
    else
      current = getContours(*set, userContourInterval, maxDepth);
    for (Int32 level = Clamped(set->minLevel()); level <= Clamped(set->maxLevel()); ++level)
      m_intervalCheckers.append(current);
  }
}

bool TavContourIntervalSetChecker::shouldDrawContour(TavDepth depth, Int32 level) const
{
  if (level < 0 || level >= m_intervalCheckers.size()) return false;
  const TavContourIntervalCheckerPtr& checker = m_intervalCheckers[level];
  if (depth >= checker->maxDepth()) return true;
  return checker->shouldDrawContour(depth);
}

}  // namespace TavLib
