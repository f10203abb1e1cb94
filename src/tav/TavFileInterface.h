// What the engine's upper layers call on any group of chart files drawn as one chart.
#pragma once

#include <QSet>
#include <QSharedPointer>

#include "TavQuery.h"

namespace TavLib {

class TavFile;

class TavFileInterface {
 public:
  virtual bool SelectTheme(const QString& themeName) = 0;
  virtual TavQueryItemsPtr Query(double radius, int level, TavLocation& location, int layer, int resultItemsLimit,
                                 TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 TavRenderAssetsPtr renderAssets) = 0;
  virtual TavQueryItemsPtr Query(double radius, int level, TavMMPointF& centerMM, int layer, int resultItemsLimit,
                                 TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 TavRenderAssetsPtr renderAssets) = 0;
  virtual void AddFile(QSharedPointer<TavFile> file) = 0;
  virtual ~TavFileInterface() = default;
};

}  // namespace TavLib
