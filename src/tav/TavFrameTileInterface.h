// One tile position of a frame together with the tile of one chart file that supplies it.
// Declares what the view and the render loop call; the tile subsystem implements it.
#pragma once

#include "TavTileId.h"
#include "TavTypes.h"

#include <QSharedPointer>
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
  virtual Int64 getOffset(int layer) = 0;
  // Two results are equal when both refer to the same chart file.
  virtual QWeakPointer<TavFile> getFile() = 0;
  // Squared root distance from the filter's centre to the tile's square, 0 inside it.
  virtual float getDistanceSqr() = 0;
  virtual TavTilePtr getTile() = 0;
  virtual void setTile(TavTilePtr tile) = 0;
  virtual bool sourceTileLoaded() = 0;
  virtual bool isLeaf() = 0;
  virtual void setAncestor(TavFrameTilePtr ancestor) = 0;
  virtual ~TavFrameTileInterface() = default;
};

}  // namespace TavLib
