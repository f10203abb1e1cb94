// Where a symbol or text of a tile is drawn: a position from 0 to 1 across the tile and the
// angle of the text in radians.
#pragma once

#include <QSharedPointer>

#include <vector>

#include "TavPoints.h"

namespace TavLib {

struct TavRenderPosition {
  TavRenderPosition(TavTilePointF location, float angleRad) : m_location(location), m_angleRad(angleRad) {}
  TavTilePointF m_location;
  float m_angleRad;
};

using TavRenderPositionVector = std::vector<TavRenderPosition>;
using TavRenderPositionVectorPtr = QSharedPointer<TavRenderPositionVector>;
using TavRenderPositionVectors = std::vector<TavRenderPositionVectorPtr>;
using TavRenderPositionVectorsPtr = QSharedPointer<TavRenderPositionVectors>;

}  // namespace TavLib
