// The S-52 SY instruction, SY(symbol) or SY(symbol,ORIENT): a point symbol placed as a symbol
// render item of the tile, turned by the feature's ORIENT when asked.
#pragma once

#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologySY : public TavS52Symbology {
 public:
  TavS52SymbologySY() = default;
  // TavException "Invalid symbol/unable to find symbol. <name>" for a name the presentation lacks.
  TavS52SymbologySY(const QString& instruction, const TavRenderAssetsPtr& renderAssets);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_SY; }
  void Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavGeometryPtr&,
              const TavTileRenderAssetsPtr&, const TavContextPtr&) const override
  {
  }
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override {}

  Int16 m_symbolIndex = -1;
  QString m_instruction;
  bool m_useOrientation = false;
};

// Render order of a feature's pictures: 2 for lights, 1 for topmarks and daymarks, else 0.
byte S52RenderOrder(const TavFeaturePtr& feature);

}  // namespace TavLib
