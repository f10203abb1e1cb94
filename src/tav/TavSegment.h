// Where an offset of a chart's logical byte space lies: the chart is cut into at most 512
// segment files of FileSegmentSize bytes, named by a key (t00..tff, tx0..txf, tx10..txff)
// that replaces the chart path's extension; segment 0 is the chart file itself.
#pragma once

#include <QString>

#include "TavTypes.h"

namespace TavLib {

class TavSegment {
 public:
  static constexpr int MaxSegments = 512;

  // Throws TavException "Invalid offset" for an offset of 512 segments or more, or negative;
  // segmentSize must be above 0 (the file header check refuses other files).
  TavSegment(Int64 offset, Int64 segmentSize);

  int Index() const { return m_index; }
  Int64 Position() const { return m_position; }  // inside the segment file
  QString Key() const { return Key(m_index); }
  QString FileName(const QString& chartPath) const { return FileName(chartPath, m_index); }

  static QString Key(int index);
  static QString FileName(const QString& chartPath, int index);

 private:
  int m_index;
  Int64 m_position;
};

}  // namespace TavLib
