// The S-52 LS instruction, LS(style,width,colour): lines and outlines in a solid, dashed or
// dotted pen of an ENC colour, built on the first pre-render and kept.
#pragma once

#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyLS : public TavS52Symbology {
 public:
  TavS52SymbologyLS() = default;
  // TavException "Invalid LS instruction" followed by the text unless there are 3 parameters.
  TavS52SymbologyLS(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  // The procedures' form; TavException "Invalid render assets" without render assets.
  TavS52SymbologyLS(const TavRenderAssetsPtr& renderAssets, LineStyle style, sbyte width, const QString& colour);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_LS; }
  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override { m_pen.reset(); }

  // The styled pen of the colour, made on first use.
  QPenPtr GetPen(double scaleFactor, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature);
  // Round caps and joins, the style's line (dashes 3.6 and gaps 1.8 pen widths) and the width.
  void SetPenStyle(const QPenPtr& pen) const;

  LineStyle m_style = LineStyle_None;
  sbyte m_width = -1;
  UInt32 m_colourIndex = 0xFFFFFFFF;
  QPenPtr m_pen;
  QString m_instruction;
};

// The colour index of an S-52 colour token in the presentation of the render assets; 0 for a
// token it lacks.
int S52ColourIndex(const TavRenderAssetsPtr& renderAssets, const QString& token);
// The view's symbol scale factor; 1 without view options.
float S52SymbolScale(const TavRenderAssetsPtr& renderAssets);

}  // namespace TavLib
