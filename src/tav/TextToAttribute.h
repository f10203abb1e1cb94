// The S-57 attribute acronyms that S-52 text instructions name, to their attribute codes.
#pragma once

#include <QString>

#include "TavEncAttributeAcronym.h"

namespace TavLib {

class TextToAttribute {
 public:
  // OBJNAM, ORIENT, NATSUR, LITVIS, VERCLR, VERCSA, VERCOP, VERCCL, ELEVAT, COMCHA and VERLEN,
  // matched exactly; any other text TavEncAttributeAcronym_UNKNOWN (the text is literal).
  static TavEncAttributeAcronym toTavEncAttributeAcronym(const QString& text);
};

}  // namespace TavLib
