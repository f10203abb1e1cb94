// The contour spacing of one band of zoom levels: its levels, the spacing from depth 0 to its
// first stored band, and its bands in ascending order of depth (a read set always begins with
// the band from 0 to the first stored band at the initial spacing).
#pragma once

#include <QIODevice>
#include <QList>
#include <QSharedPointer>

#include "TavContourInterval.h"

namespace TavLib {

class TavContourIntervalSet {
 public:
  TavContourIntervalSet() = default;
  // Reads the set header and its bands. TavException "Error reading
  // TavContourIntervalSetHeaderStruct" / "Error reading TavContourIntervalStruct" for a record
  // that cannot be read (also a count of bands the device cannot hold); std::out_of_range for a
  // set without bands.
  TavContourIntervalSet(const QSharedPointer<QIODevice>& device, int intervalSetSize, int intervalSize);

  TavDepthUnits units() const { return m_units; }
  Int32 minLevel() const { return m_minLevel; }
  Int32 maxLevel() const { return m_maxLevel; }
  TavDepth initialInterval() const { return m_initialInterval; }
  int count() const { return int(m_intervals.size()); }
  QList<TavContourInterval> intervals() const { return m_intervals; }
  QList<TavContourInterval>::const_iterator intervalBegin() const { return m_intervals.cbegin(); }
  QList<TavContourInterval>::const_iterator intervalEnd() const { return m_intervals.cend(); }
  // The next contour of this set's spacing beyond `depth`; the greatest depth when no band
  // holds it (also for an invalid depth or a band without spacing).
  TavDepth nextDeeperContour(TavDepth depth) const;

 private:
  TavDepthUnits m_units = TavDepthUnits_Meters;
  Int32 m_minLevel = -1;
  Int32 m_maxLevel = -1;
  TavDepth m_initialInterval;
  QList<TavContourInterval> m_intervals;
};

}  // namespace TavLib
