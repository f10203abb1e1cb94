// Makes the render assets of every chart file of a chart set: each over the file's own
// presentation, all sharing the set's settings and a 1 x 1 reference image carrying the
// display's pixel density when the settings give one.
#pragma once

#include "TavRenderAssets.h"

namespace TavLib {

class TavFileWithBackground;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;

class RenderAssetsMapFactory {
 public:
  // An empty map for a null chart set.
  static TavRenderAssetsMapPtr Create(const TavFileWithBackgroundPtr& file);
};

}  // namespace TavLib
