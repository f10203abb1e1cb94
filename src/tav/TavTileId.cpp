// Tile-id arithmetic: wrapping across the date line, parent and child steps, quadrants, extents,
// distances and transforms, order and hash. Shifts run in 64 bits with their counts held below
// 63, so levels outside 0 .. 30 give wrong tiles but never undefined arithmetic.
#include "TavTileId.h"

#include <QDebug>

#include <algorithm>

#include "TavException.h"
#include "TavLogging.h"
#include "TavTileFilterInterface.h"
#include "TavTypes.h"

namespace TavLib {

namespace {

Int64 shiftRight(Int64 value, int bits) { return value >> std::clamp(bits, 0, 62); }
Int64 shiftLeft(Int64 value, int bits) { return Int64(UInt64(value) << std::clamp(bits, 0, 62)); }

}  // namespace

int TavTileId::normalizedCoord(int coord, int level)
{
  if (level < 0) return coord;  // the invalid id keeps its column
  if (level >= 31) return coord;  // every int column already lies in such a level's range
  const int size = 1 << level;
  if (coord < 0) return (size + coord % size) % size;
  return coord % size;
}

TavTileId TavTileId::Child(Quadrant quadrant) const
{
  return TavTileId(2 * m_x + (quadrant & 1), 2 * m_y + ((quadrant >> 1) & 1), m_level + 1);
}

TavTileId TavTileId::Parent() const
{
  if (m_level <= 0) return TavTileId();
  return TavTileId(GetX(true) / 2, m_y >> 1, m_level - 1);
}

TavTileId TavTileId::GetRoot() const
{
  return TavTileId(int(shiftRight(m_x, m_level)), int(shiftRight(m_y, m_level)), 0);
}

int TavTileId::GetRootQuadrant() const
{
  if (m_level <= 0) throw TavException("Cannot find quadrant of root tile");
  return int(shiftRight(m_x, m_level - 1) + 2 * shiftRight(m_y, m_level - 1));
}

TileIdPtr TavTileId::RelativeTileId(int adjustment) const
{
  if (adjustment > m_level) throw TavException("Invalid level adjustment");
  const int level = m_level - adjustment;
  const int mask = level >= 31 ? -1 : int((1u << level) - 1);
  return TileIdPtr(new TavTileId(m_x & mask, m_y & mask, level));
}

Quadrant TavTileId::GetQuadrant(const TavTileId& descendant) const
{
  const int d = descendant.m_level - m_level - 1;
  return Quadrant((shiftRight(descendant.GetX(true), d) & 1) | ((shiftRight(descendant.m_y, d) & 1) << 1));
}

Quadrant TavTileId::GetQuadrant(TavTilePointF point) const
{
  const double centreX = (m_x + 0.5) / levelSize();
  const double centreY = (m_y + 0.5) / levelSize();
  return Quadrant((point.x > centreX ? 1 : 0) + (point.y > centreY ? 2 : 0));
}

bool TavTileId::isChild(const TavTileId& other) const
{
  if (other.m_level < m_level || m_level < 0) return false;
  const int d = other.m_level - m_level;
  return shiftRight(other.GetX(true), d) == GetX(true) && shiftRight(other.m_y, d) == m_y;
}

QPointF TavTileId::TopLeft() const
{
  const float size = float(levelSize());
  return QPointF(float(m_x) / size, float(m_y) / size);
}

QPointF TavTileId::BottomRight() const
{
  const float size = float(levelSize());
  return QPointF(float(m_x + 1.0) / size, float(m_y + 1.0) / size);
}

QPointF TavTileId::ToRoot(QPointF p) const
{
  return QPointF((m_x + p.x() / 256.0) / levelSize(), (m_y + p.y() / 256.0) / levelSize());
}

QPointF TavTileId::ToTile(QPointF p) const
{
  return QPointF((p.x() * levelSize() - GetX(true)) * 256.0, (p.y() * levelSize() - m_y) * 256.0);
}

TavMMPointF TavTileId::LocationToMM(const TavTilePointF& p) const
{
  const double s = WorldMetres / levelSize();
  return TavMMPointF{s * (m_x + p.x) - HalfWorldMetres, HalfWorldMetres - s * (m_y + p.y)};
}

double TavTileId::DistanceSqr(QPointF p) const
{
  auto axis = [](double low, double high, double v) {
    if (v < low) return low - v;
    if (v > high) return v - high;
    return 0.0;
  };
  const double dx = axis(Left(), Right(), p.x());
  const double dy = axis(Top(), Bottom(), p.y());
  return dx * dx + dy * dy;
}

double TavTileId::DistanceSqrCenter(const QSharedPointer<TavTileFilterInterface>& filter) const
{
  return DistanceSqr(filter->CenterRoot());
}

double TavTileId::RootDistanceSqr(QPointF a, QPointF b)
{
  const float dy = float(b.y()) - float(a.y());
  const float dx = float(b.x()) - float(a.x());
  return double(dy) * double(dy) + double(dx) * double(dx);
}

QTransform TavTileId::GetTransform(const TavTileId& target) const { return GetTransform(target, 1); }

QTransform TavTileId::GetTransform(const TavTileId& target, int tileSize) const
{
  if (!isChild(target) || target == *this) return QTransform();
  const int d = target.m_level - m_level;
  const double scale = std::ldexp(1.0, d);
  const double dx = double(shiftLeft(GetX(true), d) - target.GetX(true));
  const double dy = double(shiftLeft(m_y, d) - target.m_y);
  // scale first, then move: p' = p * 2^d + offset
  return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(dx * tileSize, dy * tileSize);
}

bool TavTileId::operator==(const TavTileId& other) const
{
  return m_level == other.m_level && m_y == other.m_y && GetX(true) == other.GetX(true);
}

bool TavTileId::Equals(int x, int y, int level, bool normalize) const
{
  const bool sameX = normalize ? normalizedCoord(x, level) == GetX(true) : x == m_x;
  return sameX && y == m_y && level == m_level;
}

bool TavTileId::operator<(const TavTileId& other) const
{
  if (m_level != other.m_level) return m_level < other.m_level;
  const int x = GetX(true);
  const int otherX = other.GetX(true);
  if (x != otherX) return x < otherX;
  return m_y < other.m_y;
}

QString TavTileId::ToString() const { return QString("(%1, %2) [%3]").arg(m_x).arg(m_y).arg(m_level); }

QString TavTileId::ToStringNormalized() const
{
  return QString("(%1, %2) [%3]").arg(GetX(true)).arg(m_y).arg(m_level);
}

TavCoverage TavTileId::GeographicalCoverage() const
{
  qCDebug(TavLib::tavLog) << "GeographicalCoverage" << "Not Implemented." << __FILE__ << __LINE__;
  throw TavNotImplementedException("Not implemented yet!");
}

size_t qHash(const TavTileId& id, size_t seed)
{
  const UInt32 h = (UInt32(id.GetY()) << 16) ^ (UInt32(id.GetX(true)) << 8) ^ UInt32(id.GetLevel());
  return size_t(h) ^ seed;
}

}  // namespace TavLib
