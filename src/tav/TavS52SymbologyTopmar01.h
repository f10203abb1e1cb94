// The S-52 conditional procedure TOPMAR01 of one topmark: its symbol by shape and by the
// structure it stands on, placed as an image render item.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyTopmar01 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyTopmar01() = default;

  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
};

}  // namespace TavLib
