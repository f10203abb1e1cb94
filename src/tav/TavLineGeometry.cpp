// Line geometry drawing: nothing is drawn yet; the foreground pass completes the line.
#include "TavLineGeometry.h"

namespace TavLib {

bool TavLineGeometry::Render(QPainter&, double, TavRenderAssetsPtr, TavFeaturePtr, TavTileRenderAssetsPtr,
                             TavContextPtr, int pass)
{
  return pass >= 1;
}

}  // namespace TavLib
