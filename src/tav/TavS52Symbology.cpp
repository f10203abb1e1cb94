// The instruction stand-in: calls are counted, nothing is drawn.
#include "TavS52Symbology.h"

namespace TavLib {

void TavS52Symbology::PreRender(Int32 featureId, TavRenderAssetsPtr, TavFeaturePtr, TavGeometryPtr, TavBaseVectorTilePtr,
                                double)
{
  m_lastFeatureId = featureId;
  ++m_preRenderCalls;
}

bool TavS52Symbology::Render(QPainter&, double, TavRenderAssetsPtr, TavFeaturePtr, TavGeometryPtr,
                             TavTileRenderAssetsPtr, TavContextPtr)
{
  ++m_renderCalls;
  return true;
}

}  // namespace TavLib
