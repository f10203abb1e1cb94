// Tile-id arithmetic: wrapping across the date line, parent and child steps, order and hash.
#include "TavTileId.h"

namespace TavLib {

int TavTileId::normalizedCoord(int coord, int level)
{
  if (level < 0) return coord;  // the invalid id keeps its column
  int size = 1 << level;
  if (coord < 0) return (size + coord % size) % size;
  return coord % size;
}

TavTileId TavTileId::Child(int quadrant) const
{
  return TavTileId(2 * m_x + (quadrant & 1), 2 * m_y + ((quadrant >> 1) & 1), m_level + 1);
}

TavTileId TavTileId::Parent() const
{
  if (m_level <= 0) return TavTileId();
  return TavTileId(GetX(true) / 2, m_y >> 1, m_level - 1);
}

bool TavTileId::operator==(const TavTileId& other) const
{
  return m_level == other.m_level && m_y == other.m_y && GetX(true) == other.GetX(true);
}

bool TavTileId::operator<(const TavTileId& other) const
{
  if (m_level != other.m_level) return m_level < other.m_level;
  int x = GetX(true);
  int otherX = other.GetX(true);
  if (x != otherX) return x < otherX;
  return m_y < other.m_y;
}

QString TavTileId::ToString() const { return QString("(%1, %2) [%3]").arg(m_x).arg(m_y).arg(m_level); }

size_t qHash(const TavTileId& id, size_t seed)
{
  return ::qHash((id.GetY() << 16) ^ (id.GetX(true) << 8) ^ id.GetLevel(), seed);
}

}  // namespace TavLib
