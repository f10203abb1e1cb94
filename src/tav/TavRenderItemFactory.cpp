// Render items of spot soundings.
#include "TavRenderItemFactory.h"

#include "TavFeature.h"
#include "TavViewOptions.h"

namespace TavLib {

TavRenderItem TavRenderItemFactory::CreateFromSounding(const TavVectorObject& object, const TavSounding& sounding,
                                                       const TavFilePtr& file, const TavTileId& tileId,
                                                       const TavPresentationPtr&,
                                                       const TavRenderAssetsPtr& renderAssets)
{
  TavRenderItem item(object, file, tileId);
  TavRenderPositionVectorPtr positions(new TavRenderPositionVector());
  positions->push_back({TavTilePointF{sounding.m_position.x() / TileVertexRange,
                                      sounding.m_position.y() / TileVertexRange},
                        0.0f});
  item.SetRenderPositions(positions);
  TavDepth depth = sounding.m_depth;
  const TavViewOptionsPtr options = renderAssets.isNull() ? TavViewOptionsPtr() : renderAssets->viewOptions();
  if (object.feature()->featureType() != TavFeatureTypes_DepthSounding && !options.isNull())
    depth = depth + options->offset();
  item.SetDepth(depth);
  return item;
}

}  // namespace TavLib
