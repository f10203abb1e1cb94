// The S-52 conditional procedure SLCONS03 of one shoreline construction: its line style.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologySlcons03 : public TavS52SymbologyCS {
 public:
  TavS52SymbologySlcons03() = default;

  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
};

}  // namespace TavLib
