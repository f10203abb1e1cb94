// The S-52 AC instruction, AC(colour) or AC(colour,transparency): areas filled with an ENC
// colour, opaque or translucent as the brush's first request fixed it.
#pragma once

#include "TavS52SymbologyArea.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyAC : public TavS52SymbologyArea {
 public:
  TavS52SymbologyAC() = default;
  // TavException "Invalid colour index." for a negative colour index.
  TavS52SymbologyAC(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  // The procedures' form; "Render assets missing" without render assets. The transparency is
  // not used.
  TavS52SymbologyAC(const TavRenderAssetsPtr& renderAssets, const QString& colour, Int16 transparency);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_AC; }
  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override { m_brush.reset(); }
  // Alpha 64 with transparency asked for a feature that is not of group 1, else 255; the first
  // brush made is returned whatever later calls ask.
  QBrushPtr GetBrush(double scaleFactor, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                     bool useTransparency) override;
  void SetBrushStyle(QBrushPtr brush) override;

  Int16 m_colourIndex = -1;
  Int16 m_transparency = 0;
  QBrushPtr m_brush;
  QString m_instruction;
};

}  // namespace TavLib
