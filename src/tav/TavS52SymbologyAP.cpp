// AP: parsing, its pattern brush and its fills.
#include "TavS52SymbologyAP.h"

#include <QPainter>

#include "TavException.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavS52SymbologyLS.h"
#include "TavSvgRenderer.h"

namespace TavLib {

namespace {

Int16 PatternIndex(const TavRenderAssetsPtr& renderAssets, const QString& name)
{
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  const int index = presentation.isNull() ? -1 : presentation->GetSvgVectorPattern(name);
  if (index <= 0 || index > 0x7FFF) throw TavException("Invalid pattern.");
  return Int16(index);
}

}  // namespace

TavS52SymbologyAP::TavS52SymbologyAP(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() != 1) throw TavException("Invalid AP instruction");
  m_svgPatternIndex = PatternIndex(renderAssets, parameters[0]);
  m_name = parameters[0];
}

TavS52SymbologyAP::TavS52SymbologyAP(const TavRenderAssetsPtr& renderAssets, const QString& pattern)
{
  if (renderAssets.isNull()) throw TavException("Render assets missing");
  m_svgPatternIndex = PatternIndex(renderAssets, pattern);
}

QBrushPtr TavS52SymbologyAP::GetBrush(double scaleFactor, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr&,
                                      bool)
{
  if (!m_brush.isNull() || renderAssets.isNull() || renderAssets->presentation().isNull()) return m_brush;
  const TavQImagePtr image =
      TavSvgRenderer::RenderSvg(renderAssets->presentation()->GetSvgBytes(UInt32(m_svgPatternIndex)),
                                float(scaleFactor) * S52SymbolScale(renderAssets), false, false, QRectF(0, 0, 1, 1),
                                QRectF(0, 0, 0, 0));
  if (!image.isNull() && !image->isNull()) {
    m_brush = QBrushPtr::create(*image);
    m_viewBox = QRect(0, 0, image->width(), image->height());
  }
  return m_brush;
}

void TavS52SymbologyAP::PreRender(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr&, const TavBaseVectorTilePtr&, double encScaleFactor)
{
  if (m_brush.isNull()) GetBrush(encScaleFactor, renderAssets, feature, true);
}

QBrushPtr TavS52SymbologyAP::RenderBrush(const QPainter& painter) const
{
  if (m_brush.isNull()) return QBrushPtr::create(QColor(121, 229, 159));
  const qreal m11 = painter.transform().m11();
  const QMutexLocker lock(&m_renderBrushMutex);
  if (m_renderBrush.isNull() || m_renderBrushFrom != m_brush || m_renderBrushScale != m11) {
    const QBrushPtr brush = QBrushPtr::create(m_brush->textureImage());
    if (m11 != 0.0) brush->setTransform(QTransform::fromScale(1.0 / m11, 1.0 / m11));
    m_renderBrush = brush;
    m_renderBrushFrom = m_brush;
    m_renderBrushScale = m11;
  }
  return m_renderBrush;
}

void TavS52SymbologyAP::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                               const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                               const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (!geometry || !geometry->isArea()) return;
  TavEncRenderAssets assets(renderAssets, RenderBrush(painter));
  assets.setViewBox(m_viewBox);
  geometry->Render(painter, scaleFactor, assets, feature, tileRenderAssets, context);
}

}  // namespace TavLib
