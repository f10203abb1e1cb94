// The S-52 conditional procedure QUALIN01. Stand-in: driven through PreRender and Render like
// every instruction, it draws nothing yet.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyQualin01 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyQualin01() = default;
};

}  // namespace TavLib
