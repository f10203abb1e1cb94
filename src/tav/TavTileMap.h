// Which tiles of a square tile pyramid are present, as a quad tree of TavTileNode: a layer's
// tile coverage as its layer record stores it. Stored form, little-endian: width, height and
// depth (Int32 each), then the nodes in pre-order, one byte each; an empty map is the header
// alone. Depths and levels are 0 .. 30: a depth outside that, or a stored width or height of
// 2^30 or more, raises TavException "invalid depth"; coordinates outside the map "coordinate
// error".
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "TavPointers.h"
#include "TavTileNode.h"

namespace TavLib {

class TavTileMap {
 public:
  static constexpr int MaxDepth = TavTileNode::MaxDepth;

  // An empty map, 2^depth tiles a side.
  explicit TavTileMap(int depth);
  // An empty map of the least depth that holds width by height tiles.
  TavTileMap(int width, int height);
  // A stored map at offset: TavException "bad buffer" when its header does not fit. A stream
  // nesting deeper than the depth is cut at the depth; missing bytes read as full nodes. The
  // buffer is left after the last byte read.
  TavTileMap(TavQBufferPtr buffer, int offset);
  // The same from an array; *offset is left after the last byte read.
  TavTileMap(const QByteArray& buffer, int* offset);

  TavTileNodePtr Root() const { return m_root; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Depth() const { return m_depth; }

  void Add(int x, int y);
  // A level above the depth raises the depth to it; a node full at the old depth then stands
  // for a full block of the new one.
  void Add(int x, int y, int level);
  void Remove(int x, int y);
  void Remove(int x, int y, int level);
  bool ContainsNode(int x, int y) const;
  bool ContainsNode(int x, int y, int level) const;
  TavTileNodePtr GetNode(int x, int y) const;
  TavTileNodePtr GetNode(int x, int y, int level) const;
  int CountNodes() const { return m_root.isNull() ? 0 : m_root->CountNodes(); }

  // Writes the stored form at offset into a buffer open for writing and large enough
  // (TavException "Buffer too small", nothing written); a null handle gets a new buffer written
  // from 0. The buffer is closed afterwards.
  void CopyToBuffer(TavQBufferPtr& buffer, int& offset) const;
  // TavNotImplementedException "Not implemented yet!".
  void CopyToBuffer(QByteArray& buffer, int* offset) const;

  // Raises the depth until 2^depth holds the width and height, sets both to 2^depth and drops
  // the tree.
  void init();

 private:
  void checkTile(int x, int y) const;
  static void checkTile(int x, int y, int level);

  int m_width = 1;
  int m_height = 1;
  int m_depth = 0;
  TavTileNodePtr m_root;
};

using TavTileMapPtr = QSharedPointer<TavTileMap>;

}  // namespace TavLib
