// What an object search asks of the objects it visits: which objects of a decoded tile are
// candidates, which of them the search must not find, and the distance from a location to an
// object's nearest point as the filter measures it. FindObjectDistance updates the closest
// point (root coordinates) and squared distance and answers true only for a point nearer than
// the closest so far; the index outputs name that point's vertex, chain and ring.
#pragma once

#include <QPointF>
#include <QSharedPointer>

#include <vector>

#include "TavTileId.h"
#include "TavVectorObject.h"

namespace TavLib {

class TavVectorTile;
class TavContext;
class TavRenderAssets;

class TavObjectFilterInterface {
 public:
  virtual ~TavObjectFilterInterface() = default;
  virtual std::vector<TavVectorObject> SelectObjects(QSharedPointer<TavVectorTile> tile, int level) = 0;
  virtual bool FindObjectDistance(TileIdPtr tileId, const QPointF& location, const TavVectorObject& object,
                                  QPointF& closestPoint, double& closestDistanceSqr, Int32& vertexIndex,
                                  Int32& chainIndex, Int32& ringIndex) = 0;
  // Removes, in place and keeping the order of the rest, the objects the search must not find.
  virtual void FilterObjects(QSharedPointer<TavFile> tavFile, std::vector<TavVectorObject>& objects, int level,
                             QSharedPointer<TavContext> context, QSharedPointer<TavRenderAssets> renderAssets) = 0;
};

using TavObjectFilterPtr = QSharedPointer<TavObjectFilterInterface>;

}  // namespace TavLib
