// The geometry of a vector object: its type byte, where its symbols go, and its drawing with
// the chart file's point, line and area definitions named by the feature's indexes.
#pragma once

#include <QSharedPointer>

#include "TavRenderAssets.h"
#include "TavRenderPosition.h"
#include "VectorTileHeaderStruct.h"

class QPainter;

namespace TavLib {

class TavFeature;
class TavContext;
using TavFeaturePtr = QSharedPointer<TavFeature>;
using TavContextPtr = QSharedPointer<TavContext>;

class TavGeometryInterface {
 public:
  virtual ~TavGeometryInterface() = default;
  virtual TavGeometryType Type() const = 0;
  virtual bool isPoint() const { return Type() == TavGeometryType_Point; }
  // Null or empty when there are none.
  virtual TavRenderPositionVectorPtr GetRenderPositions() const { return {}; }
  // Draws one pass; true when the geometry is complete after it.
  virtual bool Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
                      TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context, int pass) = 0;
};

using TavGeometryPtr = QSharedPointer<TavGeometryInterface>;

}  // namespace TavLib
