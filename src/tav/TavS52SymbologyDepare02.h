// The S-52 conditional procedure DEPARE02. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyDepare02 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyDepare02() = default;
};

}  // namespace TavLib
