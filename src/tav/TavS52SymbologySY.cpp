// SY: parsing and its symbol render item.
#include "TavS52SymbologySY.h"

#include <cmath>

#include "TavBaseVectorTile.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "TavGeometryInterface.h"
#include "TavPresentation.h"
#include "TavRenderItem.h"
#include "TavS52SymbologyAssets.h"

namespace TavLib {

byte S52RenderOrder(const TavFeaturePtr& feature)
{
  const TavEncObjl objl = feature->EncObjl();
  if (objl == TavEncObjl_LIGHTS) return 2;
  return objl == TavEncObjl_TOPMAR || objl == TavEncObjl_DAYMAR ? 1 : 0;
}

TavS52SymbologySY::TavS52SymbologySY(const QString& instruction, const TavRenderAssetsPtr& renderAssets)
    : m_instruction(instruction)
{
  const QStringList parameters = parse(instruction);
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  const int index = presentation.isNull() ? -1 : presentation->GetSvgVectorSymbol(parameters[0]);
  if (index <= 0) throw TavException(QString("Invalid symbol/unable to find symbol. %1").arg(parameters[0]));
  m_symbolIndex = Int16(index);
  m_useOrientation = parameters.size() == 2 && parameters[1] == QLatin1String("ORIENT");
}

void TavS52SymbologySY::PreRender(Int32 featureId, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                                  const TavGeometryPtr& geometry, const TavBaseVectorTilePtr& vectorTile, double)
{
  if (renderAssets.isNull()) return;
  const TavPresentationPtr& presentation = renderAssets->presentation();
  if (presentation.isNull() || presentation->m_svgDictionary.isNull() || m_symbolIndex < 0) return;
  if (!geometry || vectorTile.isNull()) return;
  TavRenderPositionVectorPtr own = geometry->GetRenderPositions();
  if (!own || own->empty()) return;
  if (geometry->isArea()) {
    const TavTileId id = vectorTile->TileId();
    if ((id.GetX(true) + id.GetY()) % 2 == 0) return;
  }
  TavRenderItem item(featureId, feature->zOrder(), feature->featureType());
  item.SetFile(vectorTile->file());
  item.SetRenderOrder(S52RenderOrder(feature));
  item.SetSvgSymbolIndex(m_symbolIndex);
  bool applies = false;
  float orientation = 0.0f;
  if (m_useOrientation) {
    const std::optional<float> orient = feature->encFloat(TavEncAttributeAcronym_ORIENT);
    if (orient && !std::isnan(*orient)) {
      orientation = *orient;
      applies = true;
    }
  }
  if (TavS52SymbologyAssets::forceChartUp(feature)) {
    orientation = 0.0f;
    applies = true;
  }
  if (applies) {
    item.ShareRenderPositions(geometry->TurnedPositions(own, float(-(orientation * 0.0055555557f) * M_PI)));
  } else {
    item.ShareRenderPositions(std::move(own));  // the geometry's places as they are
  }
  vectorTile->AddEncRenderItem(std::move(item), feature);
}

}  // namespace TavLib
