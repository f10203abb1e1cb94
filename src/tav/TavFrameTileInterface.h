// One tile position of a frame (the frame tile id) together with the quad-tree node of one
// chart file whose tile fills it (the source tile id: the same tile, or a coarser ancestor
// when the frame tile is a sub-tile), in one layer.
#pragma once

#include "TavCommonAncestor.h"
#include "TavTileId.h"
#include "TavTypes.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace TavLib {

class TavFile;
class TavTileInterface;
class TavFrameTileInterface;

using TavTilePtr = QSharedPointer<TavTileInterface>;
using TavFrameTilePtr = QSharedPointer<TavFrameTileInterface>;

class TavFrameTileInterface {
 public:
  virtual TavTileId getFrameTileId() = 0;
  virtual TileIdPtr getFrameTileIdPtr() = 0;
  virtual TavTileId getSourceTileId() = 0;
  virtual TileIdPtr getSourceTileIdPtr() = 0;
  // The file offset of the source tile's block in a layer; TavException "Layer does not
  // exist!" when the source node lacks the layer.
  virtual Int64 getOffset(int layer) = 0;
  virtual Int64 getOffset() = 0;
  // The decoded source tile, null until loaded.
  virtual TavTilePtr getTile() = 0;
  // Two results are equal when both refer to the same chart file.
  virtual QWeakPointer<TavFile> getFile() = 0;
  virtual void setTile(TavTilePtr tile) = 0;
  virtual bool sourceTileLoaded() = 0;
  virtual bool loadTile() = 0;
  virtual bool isSubtile() = 0;
  virtual bool isLeaf() = 0;
  virtual TavCommonAncestorPtr getAncestor() = 0;
  virtual void setAncestor(TavCommonAncestorPtr ancestor) = 0;
  virtual void removeAncestor() = 0;
  virtual int layer() = 0;
  virtual void setLayer(int layer) = 0;
  // Squared root distance from the filter's centre to the tile's square, 0 inside it.
  virtual float getDistanceSqr() = 0;
  virtual QString ToString() = 0;
  virtual ~TavFrameTileInterface() = default;
};

}  // namespace TavLib
