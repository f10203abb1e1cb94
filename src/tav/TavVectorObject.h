// One object of a decoded vector tile. Tiles without objects keep an empty list of them.
#pragma once

#include <vector>

namespace TavLib {

struct TavVectorObject {
  double zOrder = 0.0;
};

using TavVectorObjects = std::vector<TavVectorObject>;

}  // namespace TavLib
