// Tile-id arithmetic: wrapping across the date line, parent and child steps, order and hash.
#include "TavTileId.h"

#include "TavException.h"
#include "TavTileFilterInterface.h"
#include "TavTypes.h"

namespace TavLib {

int TavTileId::normalizedCoord(int coord, int level)
{
  if (level < 0) return coord;  // the invalid id keeps its column
  if (level >= 31) return coord;  // every int column already lies in such a level's range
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

int TavTileId::GetRootQuadrant() const
{
  if (m_level <= 0) throw TavException("Cannot find quadrant of root tile");
  return (m_x >> (m_level - 1)) + 2 * (m_y >> (m_level - 1));
}

TileIdPtr TavTileId::RelativeTileId(int adjustment) const
{
  if (adjustment > m_level) throw TavException("Invalid level adjustment");
  const int level = m_level - adjustment;
  const int mask = level >= 31 ? -1 : int((1u << level) - 1);
  return TileIdPtr(new TavTileId(m_x & mask, m_y & mask, level));
}

bool TavTileId::isChild(const TavTileId& other) const
{
  if (other.m_level < m_level || m_level < 0) return false;
  const int d = other.m_level - m_level;
  if (d > 30) return false;
  return (other.GetX(true) >> d) == GetX(true) && (other.m_y >> d) == m_y;
}

double TavTileId::DistanceSqr(const QPointF& p) const
{
  auto axis = [](double low, double high, double v) {
    if (v < low) return (low - v) * (low - v);
    if (v > high) return (high - v) * (high - v);
    return 0.0;
  };
  return axis(Left(), Right(), p.x()) + axis(Top(), Bottom(), p.y());
}

double TavTileId::DistanceSqrCenter(const QSharedPointer<TavTileFilterInterface>& filter) const
{
  return DistanceSqr(filter->CenterRoot());
}

QTransform TavTileId::GetTransform(const TavTileId& other) const { return GetTransform(other, 1); }

QTransform TavTileId::GetTransform(const TavTileId& target, int tileSize) const
{
  if (!isChild(target)) return QTransform();
  const int d = target.m_level - m_level;
  const double scale = double(Int64(1) << d);
  const double dx = double((Int64(m_x) << d) - target.GetX(true));
  const double dy = double((Int64(m_y) << d) - target.m_y);
  // scale first, then move: p' = p * 2^d + offset
  return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(dx * tileSize, dy * tileSize);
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
