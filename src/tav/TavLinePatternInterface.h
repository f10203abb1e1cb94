// What a line-definition table asks of its dash patterns: turn a pen into the dashed pen of a
// pattern index.
#pragma once

#include <QSharedPointer>

#include "TavQtPointers.h"

namespace TavLib {

class TavLinePatternInterface {
 public:
  virtual ~TavLinePatternInterface() = default;
  // An index the table does not hold leaves the pen as it is.
  virtual void SetPatternToPen(int index, QPenPtr pen) = 0;
};

using TavLinePatternInterfacePtr = QSharedPointer<TavLinePatternInterface>;

}  // namespace TavLib
