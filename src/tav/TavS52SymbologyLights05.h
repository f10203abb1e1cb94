// The S-52 conditional procedure LIGHTS05. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyLights05 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyLights05() = default;
};

}  // namespace TavLib
