// The S-52 conditional procedure WRECKS04. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyWrecks04 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyWrecks04() = default;
};

}  // namespace TavLib
