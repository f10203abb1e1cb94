// One dash pattern of a line-patterns block: the dash and gap lengths as stored, and the even
// list of lengths a pen is given (an odd list is repeated once).
#pragma once

#include <QBuffer>
#include <QList>
#include <QSharedPointer>

#include <vector>

#include "TavLinePatternDefinitionHeaderStruct.h"
#include "TavPointers.h"
#include "TavQtPointers.h"

namespace TavLib {

class TavLinePatternDash {
 public:
  // Reads PatternSize / 4 lengths at offset. TavException "Not a dash-line pattern." for a
  // header of another type, "Invalid dash pattern. Needs to be even!" for a PatternSize that is
  // not a multiple of 4 (or negative), "Error reading Line Pattern Definition." for a short read.
  TavLinePatternDash(const TavLinePatternDefinitionHeaderStruct& header, const TavQBufferPtr& buffer, Int64 offset);

  // Custom dash line of the pattern, flat caps.
  void SetPatternToPen(const QPenPtr& pen) const;

  const std::vector<TavLinePatternDefinitionStruct>& dashPattern() const { return m_dashPattern; }
  const QList<qreal>& dashPatternPen() const { return m_dashPatternPen; }

 private:
  std::vector<TavLinePatternDefinitionStruct> m_dashPattern;
  QList<qreal> m_dashPatternPen;
};

using TavLinePatternDashPtr = QSharedPointer<TavLinePatternDash>;

}  // namespace TavLib
