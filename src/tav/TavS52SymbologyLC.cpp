// LC: parsing, its line picture and its lines.
#include "TavS52SymbologyLC.h"

#include "TavException.h"
#include "TavFeature.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavS52SymbologyLS.h"
#include "TavSvgRenderer.h"

namespace TavLib {

namespace {

UInt16 LineIndex(const TavRenderAssetsPtr& renderAssets, const QString& name)
{
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  const int index = presentation.isNull() ? -1 : presentation->GetSvgVectorLine(name);
  return index <= 0 || index >= 0xFFFF ? UInt16(0xFFFF) : UInt16(index);
}

}  // namespace

TavS52SymbologyLC::TavS52SymbologyLC(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() != 1) throw TavException(QStringLiteral("Invalid LC instruction") + instruction);
  m_svgLineIndex = LineIndex(renderAssets, parameters[0]);
}

TavS52SymbologyLC::TavS52SymbologyLC(const TavRenderAssetsPtr& renderAssets, const QString& lineName)
{
  m_svgLineIndex = LineIndex(renderAssets, lineName);
  if (m_svgLineIndex == 0xFFFF) throw TavException(QStringLiteral("Invalid line pattern name") + lineName);
}

void TavS52SymbologyLC::PreRender(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr&,
                                  const TavGeometryPtr&, const TavBaseVectorTilePtr&, double encScaleFactor)
{
  if (m_svgLineIndex == 0xFFFF || !m_image.isNull() || renderAssets.isNull()) return;
  const TavPresentationPtr presentation = renderAssets->presentation();
  if (presentation.isNull()) return;
  m_image = TavSvgRenderer::RenderSvg(presentation->GetSvgBytes(m_svgLineIndex),
                                      float(encScaleFactor) * S52SymbolScale(renderAssets), false, false,
                                      QRectF(0.5, 0, 0.5, 1), QRectF(0, -0.5, 0, 1));
}

void TavS52SymbologyLC::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                               const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                               const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (m_image.isNull() || !geometry) return;
  const QPenPtr pen = feature->lineDefinitionIndex() >= 0
                          ? renderAssets->GetPen(feature->lineDefinitionIndex(), float(scaleFactor))
                          : QPenPtr();
  TavEncRenderAssets assets(renderAssets, pen, QBrushPtr(), m_image, TavQImagePtr());
  geometry->Render(painter, scaleFactor * 256.0, assets, feature, tileRenderAssets, context);
}

}  // namespace TavLib
