// A tile of the quad tree: column, row and level. Columns outside 0 .. 2^level − 1 name
// tiles of the world copies west and east of the date line. Levels are 0 .. 30; (0, 0, -1) is
// the invalid id. Every operation is arithmetic on the three ints and allocates nothing, but
// RelativeTileId, which hands out a new shared id.
#pragma once

#include <QHashFunctions>
#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QTransform>

#include <cmath>
#include <memory>
#include <vector>

#include "TavPoints.h"

namespace TavLib {

class TavTileFilterInterface;
class TavTileId;
using TileIdPtr = QSharedPointer<TavTileId>;

// Quadrant bit 0 is the east half, bit 1 the south half.
using Quadrant = int;
enum TavQuandrant { TavQuandrant_TopLeft = 0, TavQuandrant_TopRight = 1, TavQuandrant_BottomLeft = 2, TavQuandrant_BottomRight = 3 };
constexpr Quadrant TavQuandrants[4] = {TavQuandrant_TopLeft, TavQuandrant_TopRight, TavQuandrant_BottomLeft,
                                       TavQuandrant_BottomRight};

class TavTileId {
 public:
  // Root coordinates span 40075016.68557849 Web Mercator metres.
  static constexpr double WorldMetres = 40075016.68557849;
  static constexpr double HalfWorldMetres = 20037508.342789244;
  static constexpr int MaxLevel = 30;

  TavTileId() = default;
  TavTileId(int x, int y, int level) : m_x(x), m_y(y), m_level(level) {}

  static TavTileId Root() { return TavTileId(0, 0, 0); }
  // The root of world copy x: -1 west of the date line, 1 east of it.
  static TavTileId Root(int x) { return TavTileId(x, 0, 0); }
  // coord wrapped into 0 .. 2^level − 1.
  static int normalizedCoord(int coord, int level);

  int GetX(bool normalize) const { return normalize ? normalizedCoord(m_x, m_level) : m_x; }
  int GetY() const { return m_y; }
  int GetLevel() const { return m_level; }
  void SetX(int x) { m_x = x; }
  void SetY(int y) { m_y = y; }
  void SetLevel(int level) { m_level = level; }

  TavTileId Child(Quadrant quadrant) const;
  // The invalid id for the root or an invalid id.
  TavTileId Parent() const;
  // The root of the world copy holding this tile.
  TavTileId GetRoot() const;
  // The quadrant of the level-1 tile holding this tile; TavException "Cannot find quadrant of
  // root tile" at level 0 or less.
  int GetRootQuadrant() const;
  // This tile's place under its ancestor `adjustment` levels down from the root: the low
  // (level - adjustment) bits of x and y. TavException "Invalid level adjustment" when the
  // adjustment exceeds the level.
  TileIdPtr RelativeTileId(int adjustment) const;
  // The quadrant of this tile's child on the way down to a deeper tile.
  Quadrant GetQuadrant(const TavTileId& descendant) const;
  // The quadrant holding a root point; a point on a centre line counts to the west or north.
  Quadrant GetQuadrant(TavTilePointF point) const;
  // Whether other is this tile or lies inside it.
  bool isChild(const TavTileId& other) const;

  // Edges in root coordinates from the stored (unwrapped) column.
  double Left() const { return m_x / levelSize(); }
  double Right() const { return (m_x + 1.0) / levelSize(); }
  double Top() const { return m_y / levelSize(); }
  double Bottom() const { return (m_y + 1.0) / levelSize(); }
  QPointF TopLeft() const;
  QPointF BottomRight() const;
  // Edges included.
  bool Contains(QPointF point) const { return Contains(point.x(), point.y()); }
  bool Contains(const TavTilePointF& point) const { return Contains(point.x, point.y); }
  bool Contains(double x, double y) const { return Left() <= x && x <= Right() && Top() <= y && y <= Bottom(); }
  // For a fraction of this tile: strictly inside it.
  static bool isPointOnSubTile(TavTilePointF point) { return isPointOnSubTile(point.x, point.y); }
  static bool isPointOnSubTile(qreal x, qreal y) { return 0 < x && x < 1 && 0 < y && y < 1; }
  // Tile units (0 .. 256 across this tile) to root coordinates, and back from the wrapped world.
  QPointF ToRoot(QPointF tilePoint) const;
  QPointF ToTile(QPointF rootPoint) const;
  // A fraction of this tile to Web Mercator metres.
  TavMMPointF LocationToMM(const TavTilePointF& point) const;

  // Squared distance from a root point to this tile's square; 0 inside or on the edge.
  double DistanceSqr(QPointF point) const;
  double DistanceSqrCenter(const QSharedPointer<TavTileFilterInterface>& filter) const;
  static double RootDistanceSqr(QPointF a, QPointF b);
  // Maps this tile's square (units of tileSize a tile) onto the square of a tile inside it;
  // the identity for this tile itself, a coarser tile or one outside.
  QTransform GetTransform(const TavTileId& target) const;
  QTransform GetTransform(const TavTileId& target, int tileSize) const;

  // Ids of world copies that wrap to the same tile are equal.
  bool operator==(const TavTileId& other) const;
  bool operator!=(const TavTileId& other) const { return !(*this == other); }
  bool Equals(int x, int y, int level, bool normalize) const;
  // Level, then wrapped column, then row.
  bool operator<(const TavTileId& other) const;

  QString ToString() const;
  QString ToStringNormalized() const;
  // TavNotImplementedException "Not implemented yet!".
  TavCoverage GeographicalCoverage() const;

 private:
  double levelSize() const { return m_level < 0 ? 1.0 : std::ldexp(1.0, m_level); }

  int m_x = 0;
  int m_y = 0;
  int m_level = -1;
};

// (y << 16) xor (wrapped x << 8) xor level: ids equal under == hash alike.
size_t qHash(const TavTileId& id, size_t seed = 0);

using TavTileIdVectorPtr = QSharedPointer<std::vector<TavTileId>>;

}  // namespace TavLib
