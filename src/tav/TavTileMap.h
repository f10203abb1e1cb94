// A layer's tile coverage map as a layer record carries it: a 12-byte map header, then its
// nodes. Only the header is read so far; the buffer is left right after it.
#pragma once

#include <QSharedPointer>

#include "TavPointers.h"
#include "TavTypes.h"

namespace TavLib {

class TavTileMap {
 public:
  static constexpr int HeaderSize = 12;

  // TavException "bad buffer" when fewer than 12 bytes follow offset.
  TavTileMap(TavQBufferPtr buffer, int offset);

  const byte* header() const { return m_header; }

 private:
  byte m_header[HeaderSize] = {};
};

using TavTileMapPtr = QSharedPointer<TavTileMap>;

}  // namespace TavLib
