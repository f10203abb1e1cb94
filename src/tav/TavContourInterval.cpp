// Reading one contour interval record.
#include "TavContourInterval.h"

namespace TavLib {

TavContourInterval::TavContourInterval(const QSharedPointer<QIODevice>& device, int recordSize)
{
  const TavContourIntervalStruct record(device, Int32(recordSize));
  m_minDepth = record.MinDepth;
  m_maxDepth = record.MaxDepth;
  m_interval = record.Interval;
}

}  // namespace TavLib
