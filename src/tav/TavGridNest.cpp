// Contour label occupancy.
#include "TavGridNest.h"

#include <algorithm>

namespace TavLib {

namespace {

bool InTile(double x, double y) { return x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0; }

}  // namespace

TavGridNest::TavGridNest(int gridSize, double deadspace, int overzoomLevels, TavContourLabelCallbackPtr callback)
    : m_gridSize(gridSize),
      m_levels(overzoomLevels + 1),
      m_deadspace(deadspace),
      m_callback(std::move(callback))
{
  for (int level = 0; level < m_levels; ++level) m_grids.emplace_back(size_t(size(level)) * size_t(size(level)), false);
}

TavGridNest::Cell TavGridNest::cellOf(int level, double x, double y) const
{
  const int n = size(level);
  // Clamped before the conversion, so a point Add is given outside the tile (or NaN) stays defined.
  const auto scaled = [n](double v) { return v >= 0.0 ? std::min(v * n, double(n)) : 0.0; };
  const double fx = scaled(x), fy = scaled(y);
  const int column = std::clamp(int(fx), 0, n - 1), row = std::clamp(int(fy), 0, n - 1);
  const bool dead = fx - column < m_deadspace || fy - row < m_deadspace;
  return {row, column, dead};
}

std::vector<bool>::reference TavGridNest::at(int level, const Cell& cell)
{
  return m_grids[size_t(level)][size_t(cell.row) * size_t(size(level)) + size_t(cell.column)];
}

bool TavGridNest::occupied(int level, const Cell& cell) const
{
  return m_grids[size_t(level)][size_t(cell.row) * size_t(size(level)) + size_t(cell.column)];
}

int TavGridNest::LowestFit(double x, double y) const
{
  if (!InTile(x, y)) return -1;
  for (int level = 0; level < m_levels; ++level) {
    const Cell cell = cellOf(level, x, y);
    if (!cell.dead && !occupied(level, cell)) return level;
  }
  return -1;
}

bool TavGridNest::Fits(int level, double x, double y) const
{
  if (!InTile(x, y)) return false;
  for (int l = std::max(level, 0); l < m_levels; ++l) {
    const Cell cell = cellOf(l, x, y);
    if (cell.dead || occupied(l, cell)) return false;
  }
  return true;
}

void TavGridNest::Add(int level, double x, double y, double angle)
{
  if (!m_callback.isNull()) m_callback->ContourLabelCallback(level, x, y, angle);
  for (int l = std::max(level, 0); l < m_levels; ++l) at(l, cellOf(l, x, y)) = true;
}

}  // namespace TavLib
