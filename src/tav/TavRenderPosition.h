// Where a render item is drawn: a point in its tile's unit square and an angle in radians.
#pragma once

#include <QSharedPointer>
#include <QString>

#include <vector>

#include "TavPoints.h"

namespace TavLib {

struct TavRenderPosition {
  TavTilePointF GetLocation() const { return location; }
  float GetAngleRad() const { return angle; }
  void SetLocation(TavTilePointF at) { location = at; }
  void SetAngleRad(float radians) { angle = radians; }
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

using TavRenderPositionVector = std::vector<TavRenderPosition>;
using TavRenderPositionVectorPtr = QSharedPointer<TavRenderPositionVector>;
using TavRenderPositionVectors = std::vector<TavRenderPositionVectorPtr>;
using TavRenderPositionVectorsPtr = QSharedPointer<TavRenderPositionVectors>;

}  // namespace TavLib
