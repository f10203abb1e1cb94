// The S-52 LC instruction, LC(line): lines drawn with the picture of a complex line symbol
// repeated along them; the picture is rendered on the first pre-render and kept.
#pragma once

#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyLC : public TavS52Symbology {
 public:
  TavS52SymbologyLC() = default;
  // TavException "Invalid LC instruction" followed by the text unless there is 1 parameter; an
  // unknown line name draws nothing.
  TavS52SymbologyLC(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  // The procedures' form: TavException "Invalid line pattern name" followed by an unknown name.
  TavS52SymbologyLC(const TavRenderAssetsPtr& renderAssets, const QString& lineName);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_LC; }
  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override { m_image.reset(); }

  UInt16 m_svgLineIndex = 0xFFFF;
  TavQImagePtr m_image;
  QString m_instruction;
};

}  // namespace TavLib
