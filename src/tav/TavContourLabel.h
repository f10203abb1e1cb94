// Where the depth labels of a tile's contour lines go: candidates every `distanceBetween`
// drawing units along each chain, each accepted on the coarsest grid level that still has room
// for it. Level 0 holds the labels of the tile's own zoom level, each further level those of
// one more overzoom level. One placer serves all contour lines of one tile build.
#pragma once

#include <QPointF>

#include "TavGridNest.h"
#include "TavLineGeometry.h"
#include "TavRenderPosition.h"

namespace TavLib {

class TavContourLabel {
 public:
  TavContourLabel() = default;
  TavContourLabel(int gridSize, double deadspace, int chainsPerFeature, int labelsPerChain, int distanceBetween,
                  int overzoomLevels);

  // Fresh, empty position lists, one per level; the grid is kept.
  void InitRenderPositions();
  // Labels the first chainsPerFeature unmasked chains of the line.
  void Add(TavLineGeometry& line);
  void add(TavChain& chain);
  void add(TavTilePointF& point, double angle);
  static QPointF betweenPoint(QPointF& start, QPointF& end, double fraction);
  int GetLevelCount() const { return m_levelCount; }
  // The level's own list, shared; 0 <= level < GetLevelCount().
  TavRenderPositionVectorPtr GetRenderPositions(int level) const { return (*m_positions)[size_t(level)]; }

 private:
  TavGridNest m_gridNest;
  int m_chainsPerFeature = 0;
  int m_labelsPerChain = 0;
  int m_levelCount = 0;
  int m_distanceBetween = 0;
  TavRenderPositionVectorsPtr m_positions = std::make_shared<TavRenderPositionVectors>();
};

}  // namespace TavLib
