// The line-style keywords of the S-52 LS instruction.
#pragma once

#include <QString>

#include "TavS52Symbology.h"

namespace TavLib {

class TavS52LineStyle {
 public:
  // "SOLD", "DASH" and "DOTT", matched exactly; any other text LineStyle_None.
  static LineStyle Get(const QString& style);
};

}  // namespace TavLib
