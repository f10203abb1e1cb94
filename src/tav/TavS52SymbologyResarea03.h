// The S-52 conditional procedure RESAREA03. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyResarea03 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyResarea03() = default;
};

}  // namespace TavLib
