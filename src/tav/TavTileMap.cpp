// Reading a tile coverage map's header from a layer block's buffer.
#include "TavTileMap.h"

#include <QBuffer>

#include "TavException.h"

namespace TavLib {

TavTileMap::TavTileMap(TavQBufferPtr buffer, int offset)
{
  if (buffer.isNull() || offset < 0 || buffer->size() - offset < HeaderSize) throw TavException("bad buffer");
  buffer->seek(offset);
  if (buffer->read(reinterpret_cast<char*>(m_header), HeaderSize) != HeaderSize) throw TavException("bad buffer");
}

}  // namespace TavLib
