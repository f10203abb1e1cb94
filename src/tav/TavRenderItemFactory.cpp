// Render items of spot soundings.
#include "TavRenderItemFactory.h"

#include "TavFeature.h"
#include "TavPresentation.h"
#include "TavViewOptions.h"

namespace TavLib {

// Turns one spot sounding into a render item holding its depth, a single position and, where the
// presentation has vector options, a text style and a digit texture. The depth is settled first,
// because the hazard test compares that adjusted value, not the stored one, with the safety depth.
// A hazard changes only the colour passed in the texture request.
bool TavRenderItemFactory::IsHazard(const TavVectorObject& object, const TavDepth& depth,
                                    const TavViewOptions& options)
{
  if (!depth.IsValid() || !(depth <= options.safetyDepth())) return false;
  const TavFeature& feature = *object.feature();
  if (options.getHazardTypes().contains(feature.featureType())) return true;
  // One shared bit between the two masks is enough to make a hazard.
  return (feature.categories() & options.getHazardCategories()) != 0;
}

TavRenderItem TavRenderItemFactory::CreateFromSounding(const TavVectorObject& object, const TavSounding& sounding,
                                                       const TavFilePtr& file, const TavTileId& tileId,
                                                       const TavPresentationPtr& presentation,
                                                       const TavRenderAssetsPtr& renderAssets)
{
  TavRenderItem item(object, file, tileId);
  const TavViewOptionsPtr options = renderAssets.isNull() ? TavViewOptionsPtr() : renderAssets->viewOptions();
  TavDepth depth = sounding.m_depth;
  // With an offset of 2, a stored depth of 5 becomes 7, but stays 5 on a depth-sounding feature.
  if (object.feature()->featureType() != TavFeatureTypes_DepthSounding && !options.isNull())
    depth = depth + options->offset();
  item.SetDepth(depth);
  TavRenderPositionVectorPtr positions(new TavRenderPositionVector());
  positions->push_back({TavTilePointF{sounding.m_position.x() / TileVertexRange,
                                      sounding.m_position.y() / TileVertexRange},
                        0.0f});
  item.SetRenderPositions(positions);
  if (presentation.isNull() || presentation->m_vectorOptions.isNull()) return item;
  const Int32 textStyle = presentation->m_vectorOptions->SoundingTextIndex;
  item.SetTextStyleIndex(textStyle);
  // Hazardous soundings get a digit texture of their own colour.
  const bool hazard = !options.isNull() && IsHazard(object, depth, *options);
  const bool textTheme = (presentation->themeType() & TavThemeType_Text) != 0;
  // Follows the text rule of TavRenderItem::DrawScale, so that the texture is requested at the
  // scale Render works out for text.
  const float scale = textTheme || options.isNull() ? 1.0f : options->textScaleFactor();
  item.SetTextureMapUuid(presentation->GetSoundingTextureUuid(textStyle, scale, hazard ? QColor(255, 64, 0) : QColor()));
  return item;
}

}  // namespace TavLib
