// One polyline of a line or area geometry, in tile units (256 across the tile). A masked chain
// belongs to its area's outline but is never stroked or labelled; TavChainFlags_Reversed marks
// a chain that runs against its stored point order.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

#include "TavQtPointers.h"
#include "VectorTileHeaderStruct.h"

class QPainter;

namespace TavLib {

class TavChain {
 public:
  // Empty and unflagged (the chain lists need it to grow).
  TavChain() = default;
  TavChain(byte flags, QVector<QPointF> points) : m_flags(flags), m_points(std::move(points)) {}
  TavChain(byte flags, QVector<QPointF> points, float startExtension, float endExtension, float startOffset)
      : m_flags(flags),
        m_points(std::move(points)),
        m_startExtension(startExtension),
        m_endExtension(endExtension),
        m_startOffset(startOffset)
  {
  }

  byte flags() const { return m_flags; }
  bool masked() const { return (m_flags & TavChainFlags_Masked) != 0; }
  bool reversed() const { return (m_flags & TavChainFlags_Reversed) != 0; }
  const QVector<QPointF>& points() const { return m_points; }
  int count() const { return int(m_points.size()); }
  QPointF first() const { return m_points.first(); }
  QPointF at(int index) const { return m_points.at(index); }
  float startExtension() const { return m_startExtension; }
  float endExtension() const { return m_endExtension; }
  float startOffset() const { return m_startOffset; }

  // The points with the first and last segments prolonged outward by the extensions.
  QVector<QPointF> linePoints() const;

  // Draws the chain as a repeated line image, segments shorter than one image with the pen.
  // Nothing for a masked chain; throws TavException "Insufficient points" below two points.
  void drawLines(QPainter& painter, const TavQImagePtr& image, const QPenPtr& pen, double scaleFactor) const;
  // Repeats the image along one segment, centred across it, from `phase` (a fraction of the
  // image); `phase` ends as the fraction of the last image drawn.
  void drawLines(QPainter& painter, const TavQImagePtr& image, QLineF segment, float& phase, double scaleFactor) const;

  byte m_flags = 0;
  QVector<QPointF> m_points;
  // Tile units: how far the drawn line reaches past its first and last point (0 or less: not
  // at all), and the dash offset a dashed pen starts at on this chain.
  float m_startExtension = 0.0f;
  float m_endExtension = 0.0f;
  float m_startOffset = 0.0f;
};

// A geometry's or ring's chains: most hold one, kept inside its owner without a block of its own.
using TavChainList = QVarLengthArray<TavChain, 1>;

// Hands out the point lists of one tile's chains from a few shared blocks instead of a block
// each. Every list is a QVector sharing its block's reference count, so a block lives as long as
// any chain or copy of its points, and a copy that changes its points detaches as any QVector.
class TavChainPointBlocks {
 public:
  // blockSize: the most points a block holds (a longer list gets a block of its own length).
  // Blocks grow from FirstBlockSize to blockSize, doubling, so that a tile loaded with only some
  // of its objects keeps little more unused than it uses.
  explicit TavChainPointBlocks(qsizetype blockSize)
      : m_blockSize(std::max<qsizetype>(blockSize, 1)), m_nextSize(std::min(m_blockSize, FirstBlockSize))
  {
  }

  // A list of the `count` points from `first`, copied into the current block. Inline: a tile's
  // load takes a list for every chain, most of a few points.
  QVector<QPointF> take(const QPointF* first, qsizetype count)
  {
    if (count <= 0) return {};
    if (m_block.d == nullptr || m_used + count > m_block.constAllocatedCapacity()) startBlock(count);
    QArrayDataPointer<QPointF> list(m_block);  // one more reference to the block
    list.ptr = m_block.data() + m_used;
    list.size = count;
    std::copy_n(first, count, list.ptr);
    m_used += count;
    return QVector<QPointF>(std::move(list));
  }

 private:
  // A fresh block for at least `count` points, the next size up.
  void startBlock(qsizetype count);

  QArrayDataPointer<QPointF> m_block;  // its own size stays 0: the lists handed out hold the points
  qsizetype m_used = 0;
  qsizetype m_blockSize;
  qsizetype m_nextSize;
  static constexpr qsizetype FirstBlockSize = 512;
};

}  // namespace TavLib
