// A tile of the quad tree: column, row and level. Columns outside 0 .. 2^level − 1 name
// tiles of the world copies west and east of the date line.
#pragma once

#include <QHashFunctions>
#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QTransform>

#include <cmath>
#include <memory>
#include <vector>

namespace TavLib {

class TavTileFilterInterface;
class TavTileId;
using TileIdPtr = QSharedPointer<TavTileId>;

class TavTileId {
 public:
  TavTileId() = default;
  TavTileId(int x, int y, int level) : m_x(x), m_y(y), m_level(level) {}

  static TavTileId Root() { return TavTileId(0, 0, 0); }
  static TavTileId Root(int x) { return TavTileId(x, 0, 0); }
  // coord wrapped into 0 .. 2^level − 1.
  static int normalizedCoord(int coord, int level);

  int GetX(bool normalize) const { return normalize ? normalizedCoord(m_x, m_level) : m_x; }
  int GetY() const { return m_y; }
  int GetLevel() const { return m_level; }

  // Quadrant bit 0 is the east half, bit 1 the south half.
  TavTileId Child(int quadrant) const;
  TavTileId Parent() const;
  // The quadrant of the root tile holding this tile; TavException "Cannot find quadrant of
  // root tile" at level 0 or less.
  int GetRootQuadrant() const;
  // This tile's id under its ancestor `adjustment` levels down from the root: the low
  // (level - adjustment) bits of x and y. TavException "Invalid level adjustment" when the
  // adjustment exceeds the level.
  TileIdPtr RelativeTileId(int adjustment) const;
  // Whether other is this tile or lies inside it.
  bool isChild(const TavTileId& other) const;

  // Squared distance from a root point to this tile's square; 0 inside.
  double DistanceSqr(const QPointF& point) const;
  double DistanceSqrCenter(const QSharedPointer<TavTileFilterInterface>& filter) const;
  // Maps this tile's unit square (or its picture of tileSize pixels) onto the square of a tile
  // inside it; the identity for this tile itself, a coarser tile or one outside.
  QTransform GetTransform(const TavTileId& other) const;
  QTransform GetTransform(const TavTileId& target, int tileSize) const;

  // Edges in root coordinates from the stored (unwrapped) column.
  double Left() const { return m_x / levelSize(); }
  double Right() const { return (m_x + 1.0) / levelSize(); }
  double Top() const { return m_y / levelSize(); }
  double Bottom() const { return (m_y + 1.0) / levelSize(); }

  // Ids of world copies that wrap to the same tile are equal.
  bool operator==(const TavTileId& other) const;
  bool operator!=(const TavTileId& other) const { return !(*this == other); }
  // Level, then wrapped column, then row.
  bool operator<(const TavTileId& other) const;

  QString ToString() const;

 private:
  double levelSize() const { return m_level < 0 ? 1.0 : std::ldexp(1.0, m_level); }

  int m_x = 0;
  int m_y = 0;
  int m_level = -1;
};

size_t qHash(const TavTileId& id, size_t seed = 0);

using TavTileIdVectorPtr = QSharedPointer<std::vector<TavTileId>>;

}  // namespace TavLib
