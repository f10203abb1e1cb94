// The S-52 AP instruction, AP(pattern): areas filled with the picture of an area pattern,
// rendered on the first pre-render and kept; a pattern that gives no picture fills #79E59F.
#pragma once

#include <QMutex>
#include <QRect>

#include "TavS52SymbologyArea.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyAP : public TavS52SymbologyArea {
 public:
  TavS52SymbologyAP() = default;
  // TavException "Invalid AP instruction" unless there is 1 parameter, "Invalid pattern." for
  // a name the presentation lacks.
  TavS52SymbologyAP(const QString& instruction, const TavRenderAssetsPtr& renderAssets);
  // The procedures' form; "Render assets missing" without render assets.
  TavS52SymbologyAP(const TavRenderAssetsPtr& renderAssets, const QString& pattern);

  TavS52SymbologyType Type() const override { return TavS52SymbologyCommand_AP; }
  void Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
              const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const override;
  void PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                 const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile,
                 double encScaleFactor) override;
  void ClearPrerenderedAssets() override { m_brush.reset(); }
  // The texture brush of the pattern at scaleFactor × the view's symbol scale; null when the
  // pattern gives no picture.
  QBrushPtr GetBrush(double scaleFactor, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                     bool useTransparency) override;
  void SetBrushStyle(QBrushPtr) override {}
  // The brush Render fills with: the pattern at its own pixel size under the painter's scale,
  // or #79E59F.
  QBrushPtr RenderBrush(const QPainter& painter) const;

  Int16 m_svgPatternIndex = -1;
  QBrushPtr m_brush;
  QString m_instruction;
  QRect m_viewBox;
  QString m_name;

 private:
  // The brush Render last made, with the painter's scale and the pattern brush it was made
  // for: the areas of a frame fill with one (nothing changes a render brush once made).
  mutable QMutex m_renderBrushMutex;  // an instruction of the store is shared by the threads
  mutable QBrushPtr m_renderBrush;
  mutable QBrushPtr m_renderBrushFrom;
  mutable qreal m_renderBrushScale = 0.0;
};

}  // namespace TavLib
