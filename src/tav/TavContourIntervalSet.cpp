// Reading a contour interval set, and stepping along its spacing.
#include "TavContourIntervalSet.h"

#include <stdexcept>

#include "TavException.h"

namespace TavLib {

namespace {

constexpr Int32 GREATEST_DEPTH = 0x7FFFFFFF;

// Whether the device still holds `count` records of `size` bytes (a record of 0 bytes or
// less counts as one byte, so a damaged count cannot make endless empty records).
bool Holds(const QSharedPointer<QIODevice>& device, Int64 count, int size)
{
  return count <= (device->size() - device->pos()) / std::max(size, 1);
}

}  // namespace

TavContourIntervalSet::TavContourIntervalSet(const QSharedPointer<QIODevice>& device, int intervalSetSize,
                                             int intervalSize)
{
  const TavContourIntervalSetHeaderStruct header(device, Int32(intervalSetSize));
  m_units = TavDepthUnits(header.Units);
  m_minLevel = header.MinLevel;
  m_maxLevel = header.MaxLevel;
  m_initialInterval = header.ShallowDepth;
  if (header.Count > 0 && !Holds(device, header.Count, intervalSize))
    throw TavException("Error reading TavContourIntervalStruct");
  for (Int32 i = 0; i < header.Count; ++i) m_intervals.append(TavContourInterval(device, intervalSize));
  if (m_intervals.isEmpty()) throw std::out_of_range("contour interval set without intervals");
  m_intervals.prepend(TavContourInterval(TavDepth(0), m_intervals.first().minDepth(), m_initialInterval));
}

TavDepth TavContourIntervalSet::nextDeeperContour(TavDepth depth) const
{
  if (depth < m_initialInterval) return m_initialInterval;
  for (const TavContourInterval& band : m_intervals) {
    if (!(depth < band.minDepth()) && !(depth >= band.minDepth() && depth <= band.maxDepth())) continue;
    const Int32 spacing = band.interval().value();
    if (spacing <= 0 || band.interval().IsInvalid()) return TavDepth(int(GREATEST_DEPTH));
    return TavDepth(int(Int64(spacing) * (depth.value() / spacing))) + band.interval();
  }
  return TavDepth(int(GREATEST_DEPTH));
}

}  // namespace TavLib
