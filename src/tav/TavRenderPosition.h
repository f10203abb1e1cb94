// Where a render item is drawn: a point in its tile's unit square and an angle in radians.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QTransform>
#include <QVarLengthArray>

#include <memory>
#include <vector>

#include "TavPoints.h"

namespace TavLib {

struct TavRenderPosition {
  TavTilePointF GetLocation() const { return location; }
  float GetAngleRad() const { return angle; }
  void SetLocation(TavTilePointF at) { location = at; }
  void SetAngleRad(float radians) { angle = radians; }
  // Maps the location through the transform (a tile's into another's) in single precision, as
  // the painter's transforms hold it; the angle stays.
  void AdjustLocation(const QTransform& transform)
  {
    const QPointF mapped = transform.map(QPointF(float(location.x), float(location.y)));
    location = {double(float(mapped.x())), double(float(mapped.y()))};
  }
  // AdjustLocation under the identity, which maps a point as it is: the location in single
  // precision, without the transform's call.
  void AdjustLocationByIdentity() { location = {double(float(location.x)), double(float(location.y))}; }
  // The location lies in the tile's unit square, its borders included.
  bool isOnTile() const { return 0 <= location.x && location.x <= 1 && 0 <= location.y && location.y <= 1; }
  QString ToString() const
  {
    return QString("TavRenderPosition:: location: (%1,%2), angle(rad): %3")
        .arg(location.x, 0, 'g', 6)
        .arg(location.y, 0, 'g', 6)
        .arg(double(angle), 0, 'g', 6);
  }

  TavTilePointF location{0.0, 0.0};
  float angle = 0.0f;  // radians, 0 horizontal
};

// Most geometries are points drawn at one place: that place is kept inside the list, not in a
// block of its own (a cold chart frame makes thousands). A geometry's own list shares the
// geometry's count (std::shared_ptr's aliasing), so it needs no block of its own either.
using TavRenderPositionVector = QVarLengthArray<TavRenderPosition, 1>;
using TavRenderPositionVectorPtr = std::shared_ptr<TavRenderPositionVector>;
using TavRenderPositionVectors = std::vector<TavRenderPositionVectorPtr>;
using TavRenderPositionVectorsPtr = std::shared_ptr<TavRenderPositionVectors>;

}  // namespace TavLib
