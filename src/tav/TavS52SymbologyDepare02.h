// The S-52 conditional procedure DEPARE02 of one depth or dredged area: drying, shallow and
// dredged areas drawn with their own fills and outlines, the others the engine's own way.
#pragma once

#include "TavS52SymbologyCS.h"

namespace TavLib {

class TavS52SymbologyDepare02 : public TavS52SymbologyCS {
 public:
  TavS52SymbologyDepare02() = default;

  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
};

}  // namespace TavLib
