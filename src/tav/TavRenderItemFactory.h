// Render items made from other things than an object's own geometry: a spot sounding.
#pragma once

#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavSounding.h"
#include "TavTileId.h"
#include "TavVectorObject.h"

namespace TavLib {

class TavRenderItemFactory {
 public:
  // One item at the sounding's position (a fraction of the tile), angle 0, with its depth: as
  // stored for a depth-sounding feature, else plus the view's water-level offset; the text style
  // is the presentation's sounding text. The digit texture comes with the sounding textures.
  static TavRenderItem CreateFromSounding(const TavVectorObject& object, const TavSounding& sounding,
                                          const TavFilePtr& file, const TavTileId& tileId,
                                          const TavPresentationPtr& presentation,
                                          const TavRenderAssetsPtr& renderAssets);
  // At or above the safety depth (a valid depth only): a hazard type, or else a hazard category.
  static bool IsHazard(const TavVectorObject& object, const TavDepth& depth, const TavViewOptions& options);
};

}  // namespace TavLib
