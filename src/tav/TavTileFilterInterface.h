// What a walk of the tile quad tree asks of whoever chooses the tiles: which tiles it wants,
// whether its area crosses the date line, the level to deliver and the point to measure from.
#pragma once

#include "TavTileId.h"

#include <QPointF>
#include <QSharedPointer>

namespace TavLib {

class TavTileFilterInterface {
 public:
  virtual bool Includes(TavTileId tile) = 0;
  virtual int MinRootX() = 0;
  virtual bool DateLineCrossEtoW() const = 0;
  virtual int MaxRootX() = 0;
  virtual bool DateLineCrossWtoE() const = 0;
  // A negative level means no level limit.
  virtual int MaxLevel() = 0;
  virtual QPointF CenterRoot() = 0;
  virtual ~TavTileFilterInterface() = default;
};

using TavTileFilterPtr = QSharedPointer<TavTileFilterInterface>;

}  // namespace TavLib
