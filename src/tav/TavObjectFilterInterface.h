// What an object search asks of the objects it visits: the distance from a location to an
// object's nearest point as the filter measures it. FindObjectDistance updates the closest
// point (root coordinates) and squared distance and answers true only for a point nearer than
// the closest so far; the index outputs name that point's vertex, chain and ring.
#pragma once

#include <QPointF>
#include <QSharedPointer>

#include "TavTileId.h"
#include "TavVectorObject.h"

namespace TavLib {

class TavObjectFilterInterface {
 public:
  virtual ~TavObjectFilterInterface() = default;
  virtual bool FindObjectDistance(TileIdPtr tileId, const QPointF& location, const TavVectorObject& object,
                                  QPointF& closestPoint, double& closestDistanceSqr, Int32& vertexIndex,
                                  Int32& chainIndex, Int32& ringIndex) = 0;
};

using TavObjectFilterPtr = QSharedPointer<TavObjectFilterInterface>;

}  // namespace TavLib
