// The S-52 conditional procedure OBSTRN06. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyObstrn06 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyObstrn06() = default;
};

}  // namespace TavLib
