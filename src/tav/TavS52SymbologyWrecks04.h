// The S-52 conditional procedure WRECKS04 of one wreck point or area: hazard pictures at
// pre-render time, outline and fill of an area at render time.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyWrecks04 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyWrecks04() = default;

  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
};

}  // namespace TavLib
