// One node of a chart file's tile quad tree: its tile id, its children and, per layer, the
// file offset of the block holding that layer's tile.
#pragma once

#include "TavCommonAncestor.h"
#include "TavTileId.h"
#include "TavTypes.h"

#include <QSharedPointer>

namespace TavLib {

class TavQuadTreeNodeInterface {
 public:
  virtual bool hasChild(int quadrant) = 0;
  virtual bool isLeaf() = 0;
  virtual Int64 getChildOffset(int quadrant) = 0;
  virtual bool containsLayer(Int32 layerId) = 0;
  virtual TavTileId getTileId() = 0;
  virtual TileIdPtr getTileIdPtr() = 0;
  // TavException "Layer does not exist!" for a layer the node lacks.
  virtual Int64 getLayerOffset(Int32 layerId) = 0;
  virtual TavTilePtr getTile() = 0;
  virtual void setTile(TavTilePtr tile) = 0;
  virtual float getDistanceSqr() = 0;
  virtual ~TavQuadTreeNodeInterface() = default;
};

using TavQuadTreeNodePtr = QSharedPointer<TavQuadTreeNodeInterface>;

}  // namespace TavLib
