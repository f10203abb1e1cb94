// Reading one dash pattern and dashing a pen with it.
#include "TavLinePatternDash.h"

#include <QPen>

#include "TavException.h"

namespace TavLib {

TavLinePatternDash::TavLinePatternDash(const TavLinePatternDefinitionHeaderStruct& header, const TavQBufferPtr& buffer,
                                       Int64 offset)
{
  if (!header.IsDashed()) throw TavException("Not a dash-line pattern.");
  if (header.PatternSize < 0 || header.PatternSize % 4 != 0)
    throw TavException("Invalid dash pattern. Needs to be even!");
  const QSharedPointer<QIODevice> device = buffer;
  // The lengths must lie in the block: a stored size must not reserve memory it does not hold.
  if (!buffer->seek(offset) || header.PatternSize > buffer->size() - offset)
    throw TavException("Error reading Line Pattern Definition.");
  const int n = header.PatternSize / 4;
  m_dashPattern.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const TavLinePatternDefinitionStruct length(device);
    m_dashPattern.push_back(length);
    m_dashPatternPen.append(length.PatternLength);
  }
  if (n % 2 != 0) {  // a pen wants dash, gap, dash, gap ...: an odd list is run twice
    for (int i = 0; i < n; ++i) {
      m_dashPattern.push_back(m_dashPattern[size_t(i)]);
      m_dashPatternPen.append(m_dashPatternPen[i]);
    }
  }
}

void TavLinePatternDash::SetPatternToPen(const QPenPtr& pen) const
{
  if (pen.isNull()) return;
  pen->setStyle(Qt::CustomDashLine);
  pen->setDashPattern(m_dashPatternPen);
  pen->setCapStyle(Qt::FlatCap);
}

}  // namespace TavLib
