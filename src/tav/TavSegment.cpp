// Segment keys and file names of a chart split over several files.
#include "TavSegment.h"

#include "TavException.h"

namespace TavLib {

namespace {

QChar HexDigit(int v) { return QChar("0123456789abcdef"[v & 15]); }

}  // namespace

TavSegment::TavSegment(Int64 offset, Int64 segmentSize)
{
  if (segmentSize <= 0 || offset < 0 || offset / segmentSize >= MaxSegments) throw TavException("Invalid offset");
  m_index = int(offset / segmentSize);
  m_position = offset % segmentSize;
}

QString TavSegment::Key(int index)
{
  if (index < 256) return QString("t") + HexDigit(index / 16) + HexDigit(index);
  const int m = index - 256;
  if (m < 16) return QString("tx") + HexDigit(m);
  return QString("tx") + HexDigit(m / 16) + HexDigit(m);
}

QString TavSegment::FileName(const QString& chartPath, int index)
{
  if (index == 0) return chartPath;
  // only the file name's suffix: a dot in a folder name is not one
  const int dot = chartPath.lastIndexOf('.');
  if (dot < 0 || dot < chartPath.lastIndexOf('/')) return chartPath + '.' + Key(index);
  return chartPath.left(dot + 1) + Key(index);
}

}  // namespace TavLib
