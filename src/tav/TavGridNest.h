// The occupancy grids of a tile's contour labels: level L has gridSize * 2^L cells a side, one
// bit each. A label takes its cell at its level and the cells holding it at every finer level;
// a point fits at a level when its cell is free and it lies outside the cell's dead space, a
// margin along the cell's low x and low y edges.
#pragma once

#include <vector>

#include "TavContourLabelCallbackInterface.h"

namespace TavLib {

class TavGridNest {
 public:
  TavGridNest() = default;
  TavGridNest(int gridSize, double deadspace, int overzoomLevels, TavContourLabelCallbackPtr callback);

  // The coarsest level at which the point fits, or -1 (also outside 0..1 and for NaN).
  int LowestFit(double x, double y) const;
  // Whether the point fits at the level and at every finer one.
  bool Fits(int level, double x, double y) const;
  // Tells the callback, then marks the point's cells from the level on.
  void Add(int level, double x, double y, double angle);
  int levels() const { return m_levels; }

 private:
  struct Cell {
    int row;
    int column;
    bool dead;
  };
  Cell cellOf(int level, double x, double y) const;
  int size(int level) const { return m_gridSize << level; }
  std::vector<bool>::reference at(int level, const Cell& cell);
  bool occupied(int level, const Cell& cell) const;

  int m_gridSize = 0;
  int m_levels = 0;
  double m_deadspace = 0.0;
  std::vector<std::vector<bool>> m_grids;  // [level][row * size + column]
  TavContourLabelCallbackPtr m_callback;
};

}  // namespace TavLib
