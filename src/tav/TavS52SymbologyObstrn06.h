// The S-52 conditional procedure OBSTRN06 of one obstruction or underwater rock: hazard
// pictures at pre-render time, outlines and fills of lines and areas at render time.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyObstrn06 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyObstrn06() = default;

  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
};

}  // namespace TavLib
