// One node of a tile map: the tile it stands for, with up to four children (top left, top
// right, bottom left, bottom right) for the tiles of the next level inside it. A node without
// children is full: every tile below it is present. Depths count the levels still below the
// node; those outside 0 .. 30 raise TavException "invalid depth".
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

class TavTileNode;
using TavTileNodePtr = QSharedPointer<TavTileNode>;

class TavTileNode {
 public:
  static constexpr int MaxDepth = 30;

  // The chain of nodes down to tile (x, y), `depth` levels below.
  TavTileNode(int x, int y, int depth);
  // Read a node and its subtree at offset, one byte a node in pre-order (bit i: child i
  // follows), offset moving past it. A byte missing at the end reads as a full node; a node
  // `depth` levels above the map's tiles reads no children below that.
  TavTileNode(TavQBufferPtr buffer, int& offset, int depth = MaxDepth);
  TavTileNode(const QByteArray& buffer, int* offset, int depth = MaxDepth);

  TavTileNodePtr TL() const { return m_children[0]; }
  TavTileNodePtr TR() const { return m_children[1]; }
  TavTileNodePtr BL() const { return m_children[2]; }
  TavTileNodePtr BR() const { return m_children[3]; }
  bool IsFull() const;

  void Add(int x, int y, int depth);
  // Whether the caller must drop this node: it has no tile left.
  bool Remove(int x, int y, int depth);
  bool ContainsNode(int x, int y, int depth) const;
  // The node of tile (x, y) below this one, null at depth 0, when absent or inside a full node.
  TavTileNodePtr GetNode(int x, int y, int depth) const;
  int CountNodes() const;

  // The buffer is open for writing; its write results are not checked.
  void CopyToBuffer(TavQBufferPtr buffer, int& offset) const;
  // Grows the array at its end; TavException "Unable to write to buffer" past it.
  void CopyToBuffer(QByteArray& buffer, int* offset) const;

  bool operator==(const TavTileNode& other) const;
  bool operator!=(const TavTileNode& other) const { return !(*this == other); }

  // The child holding tile (x, y) `depth` levels down, and the tile's place inside it.
  static int getChildIndex(int x, int y, int depth, int& childX, int& childY);

 private:
  static void checkDepth(int depth);
  byte childBits() const;

  TavTileNodePtr m_children[4];
};

}  // namespace TavLib
