// The S-52 conditional procedure SLCONS03 of one shoreline construction: its line style.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologySlcons03 : public TavS52SymbologyCS {
 public:
  TavS52SymbologySlcons03() = default;

  void Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
              TavGeometryPtr geometry, TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context) const override;
  void PreRender(Int32 featureId, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature, TavGeometryPtr geometry,
                 TavBaseVectorTilePtr vectorTile, double encScaleFactor) override;
};

}  // namespace TavLib
