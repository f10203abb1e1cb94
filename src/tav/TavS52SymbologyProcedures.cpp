// The pre-render and render of the procedure classes, each serving one feature.
#include <QPainter>

#include "TavFeature.h"
#include "TavGeometryInterface.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologyObstrn06.h"
#include "TavS52SymbologyQualin01.h"
#include "TavS52SymbologyResarea03.h"
#include "TavS52SymbologySlcons03.h"
#include "TavS52SymbologyTopmar01.h"
#include "TavS52SymbologyWrecks04.h"

namespace TavLib {

namespace {

// The drying pattern at the painter's scale, as the areas' overlay: the drying areas a thread
// draws at one scale share it (nothing changes an overlay once made).
QBrushPtr DryingOverlay(const QBrushPtr& drying, const QTransform& brushTransform)
{
  thread_local TavTransformedBrush kept;
  return kept.get(drying, brushTransform, [&] { return QBrushPtr::create(drying->textureImage()); });
}

// The ENC form at the view's symbol scale × 256 × scale with pen, brush and pictures, else the
// chart file's own drawing.
void PenOrPlain(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context, const QPenPtr& pen,
                const QBrushPtr& brush, const TavQImagePtr& lineImage, const TavQImagePtr& image, bool own)
{
  if (!geometry) return;
  if (!own) {
    geometry->Render(painter, scaleFactor, renderAssets, feature, tileRenderAssets, context, 0);
    return;
  }
  const TavEncRenderAssets assets(renderAssets, pen, brush, lineImage, image);
  geometry->Render(painter, double(S52SymbolScale(renderAssets)) * 256.0 * scaleFactor, assets, feature,
                   tileRenderAssets, context);
}

}  // namespace

void TavS52SymbologyDepare02::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double encScaleFactor)
{
  processDepare02(featureId, renderAssets, feature, geometry, vectorTile, float(encScaleFactor));
  m_processed = true;
}

void TavS52SymbologyDepare02::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (!geometry) return;
  if (m_pen.isNull() && m_brush.isNull() && !m_dryingArea) {
    geometry->Render(painter, scaleFactor, renderAssets, feature, tileRenderAssets, context, 0);
    return;
  }
  const qreal m11 = painter.transform().m11();
  const QTransform brushTransform = m11 != 0.0 ? QTransform::fromScale(1.0 / m11, 1.0 / m11) : QTransform();
  const QBrushPtr fill = m_dryingArea || m_brush.isNull() ? m_brush : ScaledBrush(m_brush, m11);
  TavEncRenderAssets assets(renderAssets, m_pen, fill, TavQImagePtr(), m_image);
  if (m_dryingArea) {
    const QBrushPtr drying = TavS52SymbologyAssets::instance()->DryingAreaBrush(renderAssets);
    if (!drying.isNull()) {
      const QImage texture = drying->textureImage();
      assets.setOverlayViewBox(QRect(QPoint(0, 0), QPoint(texture.width() - 1, texture.height() - 1)));
      assets.setOverlayBrush(DryingOverlay(drying, brushTransform));
    }
  } else if (!fill.isNull()) {
    const QImage texture = fill->textureImage();
    if (!texture.isNull()) assets.setViewBox(QRect(QPoint(0, 0), QPoint(texture.width() - 1, texture.height() - 1)));
  }
  geometry->Render(painter, double(S52SymbolScale(renderAssets)) * 256.0 * scaleFactor, assets, feature,
                   tileRenderAssets, context);
}

void TavS52SymbologyObstrn06::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  processObstrn06(featureId, renderAssets, feature, geometry, vectorTile, feature->EncObjl() == TavEncObjl_OBSTRN);
  m_processed = true;
}

void TavS52SymbologyObstrn06::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (m_pen.isNull() || !geometry) return;
  RenderFill(painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context, m_pen, m_brush,
             TavQImagePtr(), TavQImagePtr());
}

void TavS52SymbologyWrecks04::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  processWrecks04(featureId, renderAssets, feature, geometry, vectorTile);
  m_processed = true;
}

void TavS52SymbologyWrecks04::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (m_pen.isNull() || !geometry) return;
  RenderFill(painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context, m_pen, m_brush,
             TavQImagePtr(), TavQImagePtr());
}

void TavS52SymbologyResarea03::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                         const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                         const TavBaseVectorTilePtr& vectorTile, double)
{
  if (!geometry || !geometry->isArea()) return;
  processResare04(featureId, renderAssets, feature, geometry, vectorTile);
  m_processed = true;
}

void TavS52SymbologyResarea03::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                      const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                      const TavTileRenderAssetsPtr& tileRenderAssets,
                                      const TavContextPtr& context) const
{
  const bool own = !m_image.isNull() || !m_lineImage.isNull();
  const QPenPtr pen = own && feature->lineDefinitionIndex() >= 0
                          ? renderAssets->GetPen(feature->lineDefinitionIndex(), qreal(scaleFactor))
                          : QPenPtr();
  PenOrPlain(painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context, pen, QBrushPtr(),
             m_lineImage, m_image, own);
}

void TavS52SymbologySlcons03::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  processSlcons03(featureId, renderAssets, feature, geometry, vectorTile);
  m_processed = true;
}

void TavS52SymbologySlcons03::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  PenOrPlain(painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context, m_pen, m_brush,
             TavQImagePtr(), m_image, !m_pen.isNull() || !m_brush.isNull());
}

void TavS52SymbologyQualin01::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  processQualin01(featureId, renderAssets, feature, geometry, vectorTile);
  m_processed = true;
}

void TavS52SymbologyQualin01::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                                     const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                     const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  PenOrPlain(painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context, m_pen, m_brush,
             TavQImagePtr(), TavQImagePtr(), !m_pen.isNull() || !m_brush.isNull());
}

void TavS52SymbologyTopmar01::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets,
                                        const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                                        const TavBaseVectorTilePtr& vectorTile, double)
{
  processTopmar01(featureId, renderAssets, feature, geometry, vectorTile);
  addImage(featureId, feature, geometry, vectorTile, TavPointFlags_ORIENTATION_SCREEN_UP);
}

void TavS52SymbologyTopmar01::Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&,
                                     const TavGeometryPtr&, const TavTileRenderAssetsPtr&, const TavContextPtr&) const
{
}

}  // namespace TavLib
