// A conditional-symbology (CS) instruction: the procedure that chooses a feature's symbols
// from its attributes at drawing time. Stand-in: driven like every instruction, draws nothing.
#pragma once

#include "TavS52Symbology.h"

namespace TavLib {

class TavS52SymbologyCS : public TavS52Symbology {
 public:
  TavS52SymbologyCS() = default;
};

}  // namespace TavLib
