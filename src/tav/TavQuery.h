// Object search over a chart set. The search itself is not part of the engine yet: every query
// gives an empty list of items; the default render assets are made once per process.
#pragma once

#include <QSet>
#include <QSharedPointer>

#include <vector>

#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavLocation.h"
#include "TavPoints.h"
#include "TavRenderAssets.h"

namespace TavLib {

class TavFileWithBackground;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;

struct TavQueryItem {
  int featureIndex = -1;
};
using TavQueryItemsPtr = QSharedPointer<std::vector<TavQueryItem>>;

class TavQuery {
 public:
  static TavQueryItemsPtr Query(double radius, int level, TavLocation& location, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
                                int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, int level, TavMMPointF& centerMM, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(int tileRadius, int level, TavLocation& location, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  // Made on the first call and kept for the rest of the process.
  static TavRenderAssetsPtr GetDefaultRenderAssets(TavFileWithBackgroundPtr files);
};

}  // namespace TavLib
