// An S-52 instruction object: what a feature's instruction record turns into, prepared for a
// feature before drawing (PreRender, which may add render items to the tile) and then drawn
// (Render). Stand-in of the symbology subsystem's instruction classes: it draws nothing and
// counts the calls it is given, so that the feature and tile code above it can be driven.
#pragma once

#include <QSharedPointer>

#include <atomic>

#include "TavRenderAssets.h"
#include "TavTypes.h"

class QPainter;

namespace TavLib {

class TavFeature;
class TavGeometryInterface;
class TavContext;
class TavBaseVectorTile;
using TavFeaturePtr = QSharedPointer<TavFeature>;
using TavGeometryPtr = QSharedPointer<TavGeometryInterface>;
using TavContextPtr = QSharedPointer<TavContext>;
using TavBaseVectorTilePtr = QSharedPointer<TavBaseVectorTile>;

class TavS52Symbology {
 public:
  TavS52Symbology() = default;
  virtual ~TavS52Symbology() = default;
  TavS52Symbology(const TavS52Symbology&) = delete;
  TavS52Symbology& operator=(const TavS52Symbology&) = delete;

  virtual void PreRender(Int32 featureId, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
                         TavGeometryPtr geometry, TavBaseVectorTilePtr tile, double encScaleFactor);
  virtual bool Render(QPainter& painter, double scaleFactor, TavRenderAssetsPtr renderAssets, TavFeaturePtr feature,
                      TavGeometryPtr geometry, TavTileRenderAssetsPtr tileRenderAssets, TavContextPtr context);

  int preRenderCalls() const { return m_preRenderCalls.load(); }
  int renderCalls() const { return m_renderCalls.load(); }
  Int32 lastFeatureId() const { return m_lastFeatureId.load(); }

 private:
  std::atomic<int> m_preRenderCalls{0};
  std::atomic<int> m_renderCalls{0};
  std::atomic<Int32> m_lastFeatureId{-1};
};

using TavS52SymbologyPtr = QSharedPointer<TavS52Symbology>;

}  // namespace TavLib
