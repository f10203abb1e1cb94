// A tile filter over an inclusive rectangle of tiles at one level, and its row-by-row walk.
// The date-line answers and the centre are left to a derived filter.
#pragma once

#include "TavTileFilterInterface.h"

namespace TavLib {

class TavTileRange : public TavTileFilterInterface {
 public:
  TavTileRange(int minX, int minY, int maxX, int maxY, int level)
      : m_minX(minX), m_minY(minY), m_maxX(maxX), m_maxY(maxY), m_level(level)
  {
  }

  int MinX() const { return m_minX; }
  int MinY() const { return m_minY; }
  int MaxX() const { return m_maxX; }
  int MaxY() const { return m_maxY; }
  int Level() const { return m_level; }

  // Tiles of the rectangle, and coarser tiles holding part of it.
  bool Includes(TavTileId tile) override;
  // The whole root-x bounds of the rectangle: floor(minX / 2^level) and ceil((maxX + 1) / 2^level).
  int MinRootX() override;
  int MaxRootX() override;
  int MaxLevel() override { return m_level; }

  TavTileId First() const { return TavTileId(m_minX, m_minY, m_level); }
  TavTileId Last() const { return TavTileId(m_maxX, m_maxY, m_level); }
  // The tile after last, west to east and then north to south; the invalid id after Last.
  TavTileId Next(TavTileId last) const;

 private:
  int m_minX;
  int m_minY;
  int m_maxX;
  int m_maxY;
  int m_level;
};

}  // namespace TavLib
