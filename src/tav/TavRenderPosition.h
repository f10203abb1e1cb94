// Where a render item is drawn: a point in its tile's unit square and an angle in radians.
#pragma once

#include "TavPoints.h"

namespace TavLib {

struct TavRenderPosition {
  TavTilePointF location{0.0, 0.0};
  float angle = 0.0f;
};

}  // namespace TavLib
