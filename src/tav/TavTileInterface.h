// A decoded tile of any kind (raster, vector, composite) as the frame draws it: for its own tile
// or for a deeper target tile inside it, whole or one z-order at a time, with the render items
// it gathered. Painter coordinates: the target tile is the unit square.
#pragma once

#include <QSharedPointer>
#include <QTransform>
#include <QWeakPointer>

#include <memory>
#include <vector>

#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavTileId.h"
#include "TavTypes.h"
#include "TavVectorObject.h"

class QPainter;

namespace TavLib {

class TavFile;
class TavFeature;
using TavFeaturePtr = std::shared_ptr<TavFeature>;

// Load options of a tile: build render items (and decode the spot soundings a view shows), and
// let the feature table filter objects by the view while it loads their features.
enum TavTileOptions : UInt32 { TavTileOptions_None = 0, TavTileOptions_RenderItems = 1, TavTileOptions_FilterObjects = 2 };

class TavTileInterface {
 public:
  static bool renderItems(UInt32 options) { return (options & TavTileOptions_RenderItems) != 0; }
  virtual float GetZOrder() = 0;
  // Draws at the painter's transform for a target tile level.
  virtual void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                      bool directRender, QTransform transform) = 0;
  // Draws the part of the tile that covers the target tile; TavException "Target tile is not a
  // child of this tile!" when the target does not lie inside the tile.
  virtual void Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug,
                      bool hideTileId, bool directRender, QTransform transform) = 0;
  virtual void PreRender(const TavTileId& targetTileId, double scaleFactor) = 0;
  virtual TavTileId TileId() = 0;
  virtual TavRenderItemVectorPtr GetRenderItems() = 0;
  virtual TavRenderItemVectorPtr GetRenderItems(TileIdPtr tileId) = 0;
  virtual TavRenderItemVectorPtr GetEncRenderItems() = 0;
  virtual TavVectorObjects GetObjects() = 0;
  virtual ~TavTileInterface() = default;
  virtual Int64 getDecodeMSecs() = 0;
  virtual void SetRenderAssets(TavRenderAssetsPtr renderAssets) = 0;
  virtual void SetTavTileRenderAssets(TavTileRenderAssetsPtr tileRenderAssets) = 0;
  virtual bool isRaster() = 0;
  virtual bool opaque() = 0;
  // The next z-order above the argument at which the tile has something to draw, or the
  // argument itself when there is none.
  virtual double GetNextObjectZOrder(double currentObjectZOrder) = 0;
  virtual void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                            bool directRender, QTransform transform) = 0;
  virtual void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                            bool directRender, QTransform transform) = 0;
  virtual void AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr& feature) = 0;
  virtual QWeakPointer<TavFile> file() = 0;
};

using TavTilePtr = QSharedPointer<TavTileInterface>;

}  // namespace TavLib
