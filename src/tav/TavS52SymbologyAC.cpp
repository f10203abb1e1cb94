// AC: parsing, its brush and its fills.
#include "TavS52SymbologyAC.h"

#include "TavException.h"
#include "TavFeature.h"
#include "TavGeometryInterface.h"
#include "TavS52SymbologyLS.h"

namespace TavLib {

namespace {

Int16 ColourIndex(const TavRenderAssetsPtr& renderAssets, const QString& token)
{
  const int index = S52ColourIndex(renderAssets, token);
  if (index < 0) throw TavException("Invalid colour index.");
  return Int16(index);
}

}  // namespace

TavS52SymbologyAC::TavS52SymbologyAC(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  m_colourIndex = ColourIndex(renderAssets, parameters[0]);
  if (parameters.size() == 2) m_transparency = Int16(parameters[1].trimmed().toInt());
}

TavS52SymbologyAC::TavS52SymbologyAC(const TavRenderAssetsPtr& renderAssets, const QString& colour, Int16)
{
  if (renderAssets.isNull()) throw TavException("Render assets missing");
  m_colourIndex = ColourIndex(renderAssets, colour);
}

QBrushPtr TavS52SymbologyAC::GetBrush(double, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                      bool useTransparency)
{
  if (m_brush.isNull() && !renderAssets.isNull() && !renderAssets->presentation().isNull()) {
    const bool translucent = useTransparency && !(feature && feature->isEncGroup1Feature());
    m_brush = renderAssets->GetEncBrush(UInt32(m_colourIndex), translucent ? 64 : 255);
    // the brush handed out is shared: a change is made to a copy
    if (!m_brush.isNull() && m_brush->style() != Qt::SolidPattern) {
      m_brush = QBrushPtr::create(*m_brush);
      SetBrushStyle(m_brush);
    }
  }
  return m_brush;
}

void TavS52SymbologyAC::SetBrushStyle(QBrushPtr brush)
{
  if (!brush.isNull()) brush->setStyle(Qt::SolidPattern);
}

void TavS52SymbologyAC::PreRender(Int32, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr&, const TavBaseVectorTilePtr&, double)
{
  if (m_brush.isNull()) GetBrush(S52SymbolScale(renderAssets), renderAssets, feature, false);
}

void TavS52SymbologyAC::Render(QPainter& painter, double, const TavRenderAssetsPtr& renderAssets,
                               const TavFeaturePtr& feature, const TavGeometryPtr& geometry,
                               const TavTileRenderAssetsPtr& tileRenderAssets, const TavContextPtr& context) const
{
  if (!geometry || !geometry->isArea()) return;
  const TavEncRenderAssets assets(renderAssets, m_brush);
  geometry->Render(painter, S52SymbolScale(renderAssets), assets, feature, tileRenderAssets, context);
}

}  // namespace TavLib
