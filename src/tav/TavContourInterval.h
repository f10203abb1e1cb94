// One depth band of a chart's contour spacing: from its shallow to its deep end, contours lie
// every `interval`. Read from a contour-intervals block with the block's record size.
#pragma once

#include <QIODevice>
#include <QSharedPointer>

#include "TavDepth.h"
#include "TavEnumCollectionHeaderStruct.h"

namespace TavLib {

class TavContourInterval {
 public:
  TavContourInterval() = default;
  TavContourInterval(TavDepth minDepth, TavDepth maxDepth, TavDepth interval)
      : m_minDepth(minDepth), m_maxDepth(maxDepth), m_interval(interval)
  {
  }
  // TavException "Error reading TavContourIntervalStruct" when the record cannot be read.
  TavContourInterval(const QSharedPointer<QIODevice>& device, int recordSize);

  TavDepth minDepth() const { return m_minDepth; }
  TavDepth maxDepth() const { return m_maxDepth; }
  TavDepth interval() const { return m_interval; }

 private:
  TavDepth m_minDepth;
  TavDepth m_maxDepth;
  TavDepth m_interval;
};

}  // namespace TavLib
