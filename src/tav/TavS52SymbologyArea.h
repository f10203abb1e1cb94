// The S-52 area fills AC and AP: a brush built on first use and kept.
#pragma once

#include "TavS52Symbology.h"

namespace TavLib {

class TavS52SymbologyArea : public TavS52Symbology {
 public:
  virtual QBrushPtr GetBrush(double scaleFactor, const TavRenderAssetsPtr& renderAssets, const TavFeaturePtr& feature,
                             bool useTransparency) = 0;
  virtual void SetBrushStyle(QBrushPtr brush) = 0;
};

using TavS52SymbologyAreaPtr = QSharedPointer<TavS52SymbologyArea>;

}  // namespace TavLib
