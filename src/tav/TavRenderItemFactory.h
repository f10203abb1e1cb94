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
  // stored for a depth-sounding feature, else plus the view's water-level offset. The sounding
  // text style and texture come with the presentation's text definitions.
  static TavRenderItem CreateFromSounding(const TavVectorObject& object, const TavSounding& sounding,
                                          const TavFilePtr& file, const TavTileId& tileId,
                                          const TavPresentationPtr& presentation,
                                          const TavRenderAssetsPtr& renderAssets);
};

}  // namespace TavLib
