// The S-52 conditional procedure TOPMAR01. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyTopmar01 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyTopmar01() = default;
};

}  // namespace TavLib
