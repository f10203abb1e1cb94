// A tile range's filter answers and its walk.
#include "TavTileRange.h"

#include <algorithm>
#include <cmath>

#include "TavTypes.h"

namespace TavLib {

bool TavTileRange::Includes(TavTileId tile)
{
  const int level = tile.GetLevel();
  if (level > m_level) return false;
  const int s = std::clamp(m_level - level, 0, 62);
  const Int64 x = tile.GetX(true);
  const Int64 y = tile.GetY();
  return (Int64(m_minX) >> s) <= x && x <= (Int64(m_maxX) >> s) && (Int64(m_minY) >> s) <= y &&
         y <= (Int64(m_maxY) >> s);
}

int TavTileRange::MinRootX() { return int(std::floor(std::ldexp(double(m_minX), -m_level))); }

int TavTileRange::MaxRootX() { return int(std::ceil(std::ldexp(double(m_maxX) + 1.0, -m_level))); }

TavTileId TavTileRange::Next(TavTileId last) const
{
  const int x = last.GetX(true);
  if (x == m_maxX && last.GetY() == m_maxY) return TavTileId();
  if (x < m_maxX) return TavTileId(x + 1, last.GetY(), last.GetLevel());
  return TavTileId(m_minX, last.GetY() + 1, last.GetLevel());
}

}  // namespace TavLib
