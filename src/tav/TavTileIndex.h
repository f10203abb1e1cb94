// The tile index of one tile-index block: the file offsets of its four children's index blocks
// (quadrants 0 .. 3; 0 or negative: no child) and, per layer, the tile pointer of that layer's
// tile block. The payload is four little-endian Int64 child offsets, then 16-byte tile pointers
// to its end; a block of another type is tile pointers alone.
#pragma once

#include <QMap>

#include "TavBlock.h"
#include "TavQuadTreeNodeHeader.h"

namespace TavLib {

class TavTileIndex {
 public:
  static constexpr int ChildrenSize = 32;

  TavTileIndex() = default;
  // TavException "Error decoding tile pointer" when the pointers are not whole 16-byte records.
  explicit TavTileIndex(const TavBlockPtr& block);
  virtual ~TavTileIndex() = default;

  // Reads a block into this index. A tile-index payload shorter than the child offsets fills
  // what it holds, the rest staying 0, and has no tile pointers; a layer named twice keeps its
  // later pointer.
  void init(const TavBlockPtr& block);
  void add(const TilePointerStruct& pointer) { m_tiles.insert(pointer.LayerId, pointer); }

  Int64 TopLeft() const { return m_children[TavQuandrant_TopLeft]; }
  Int64 TopRight() const { return m_children[TavQuandrant_TopRight]; }
  Int64 BottomLeft() const { return m_children[TavQuandrant_BottomLeft]; }
  Int64 BottomRight() const { return m_children[TavQuandrant_BottomRight]; }
  Int64 Child(Quadrant quadrant) const { return m_children[quadrant & 3]; }
  bool IsLeaf() const { return !HasSomeChildren(); }
  bool HasSomeChildren() const;
  bool HasAllChildren() const;

  bool ContainsLayer(Int32 layerId) const { return m_tiles.contains(layerId); }
  // std::out_of_range for a layer the index does not hold.
  Int64 GetOffset(Int32 layerId) const;
  // An all-zero pointer for a layer the index does not hold.
  TilePointerStruct TilePointer(Int32 layerId) const { return m_tiles.value(layerId); }
  int LayerCount() const { return int(m_tiles.size()); }

 private:
  Int64 m_children[4] = {0, 0, 0, 0};
  QMap<Int32, TilePointerStruct> m_tiles;
};

using TavTileIndexPtr = QSharedPointer<TavTileIndex>;

}  // namespace TavLib
