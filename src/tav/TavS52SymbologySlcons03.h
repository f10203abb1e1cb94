// The S-52 conditional procedure SLCONS03. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologySlcons03 : public TavS52SymbologyCS {
 public:
  TavS52SymbologySlcons03() = default;
};

}  // namespace TavLib
