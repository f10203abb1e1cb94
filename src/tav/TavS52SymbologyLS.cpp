// LS: parsing, its pen and its lines.
#include "TavS52SymbologyLS.h"

#include <QPainter>

#include "TavException.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavS52LineStyle.h"
#include "TavS52SymbologyAttributes.h"
#include "TavViewOptions.h"

namespace TavLib {

int S52ColourIndex(const TavRenderAssetsPtr& renderAssets, const QString& token)
{
  if (renderAssets.isNull()) return 0;
  const TavPresentationPtr& presentation = renderAssets->presentation();
  return presentation.isNull() ? 0 : presentation->m_encColourNameIndex.value(token, 0);
}

float S52SymbolScale(const TavRenderAssetsPtr& renderAssets)
{
  const TavViewOptionsPtr& view = S52View(renderAssets);
  return view.isNull() ? 1.0f : view->symbolScaleFactor();
}

TavS52SymbologyLS::TavS52SymbologyLS(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  if (parameters.size() != 3) throw TavException(QStringLiteral("Invalid LS instruction") + instruction);
  m_style = TavS52LineStyle::Get(parameters[0]);
  m_width = sbyte(parameters[1].trimmed().toInt());
  m_colourIndex = UInt32(S52ColourIndex(renderAssets, parameters[2]));
}

TavS52SymbologyLS::TavS52SymbologyLS(const TavRenderAssetsPtr& renderAssets, LineStyle style, sbyte width,
                                     const QString& colour)
    : m_style(style), m_width(width)
{
  if (renderAssets.isNull()) throw TavException("Invalid render assets");
  m_colourIndex = UInt32(S52ColourIndex(renderAssets, colour));
}

QPenPtr TavS52SymbologyLS::GetPen(double, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr&)
{
  if (m_pen.isNull() && !renderAssets.isNull() && !renderAssets->presentation().isNull()) {
    m_pen = renderAssets->GetEncPen(m_colourIndex);
    SetPenStyle(m_pen);
  }
  return m_pen;
}

void TavS52SymbologyLS::SetPenStyle(const QPenPtr& pen) const
{
  if (pen.isNull()) return;
  pen->setCapStyle(Qt::RoundCap);
  pen->setJoinStyle(Qt::RoundJoin);
  switch (m_style) {
    case LineStyle_Solid: pen->setStyle(Qt::SolidLine); break;
    case LineStyle_Dotted: pen->setStyle(Qt::DotLine); break;
    case LineStyle_Dashed: pen->setDashPattern({3.6, 1.8}); break;
    default: break;
  }
  pen->setWidth(m_width);
}

void TavS52SymbologyLS::PreRender(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr&, const TavBaseVectorTilePtr&, double encScaleFactor)
{
  // every feature of the instruction passes here: the kept pen is not copied out and dropped
  if (m_pen.isNull()) GetPen(encScaleFactor, renderAssets, feature);
}

void TavS52SymbologyLS::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                               const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                               const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (!geometry) return;
  const TavEncRenderAssets assets(renderAssets, m_pen);
  geometry->Render(painter, double(S52SymbolScale(renderAssets)) * 256.0 * scaleFactor, assets, feature,
                   tileRenderAssets, context);
}

}  // namespace TavLib
