// Reading a tile map's header from a buffer or a byte array.
#include "TavTileMapHeader.h"

#include <QBuffer>
#include <QDebug>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"

namespace TavLib {

TavTileMapHeader::TavTileMapHeader(TavQBufferPtr buffer, int* offset)
{
  if (buffer.isNull() || *offset < 0 || buffer->size() < qint64(*offset) + StoredSize ||
      (!buffer->isReadable() && !buffer->open(QIODevice::ReadOnly))) {
    qCDebug(TavLib::tavLog) << "tav: no tile map header at" << *offset;
    throw TavException("bad buffer");
  }
  char bytes[StoredSize];
  if (!buffer->seek(*offset) || buffer->read(bytes, StoredSize) != StoredSize) throw TavException("bad buffer");
  decode(bytes);
  *offset += StoredSize;
}

// A shorter array is refused as the buffer form refuses it.
TavTileMapHeader::TavTileMapHeader(const QByteArray& buffer, int* offset)
{
  if (*offset < 0 || buffer.size() < qsizetype(*offset) + StoredSize) {
    qCDebug(TavLib::tavLog) << "tav: no tile map header at" << *offset;
    throw TavException("bad buffer");
  }
  decode(buffer.constData() + *offset);
  *offset += StoredSize;
}

void TavTileMapHeader::decode(const char* bytes)
{
  const byte* b = reinterpret_cast<const byte*>(bytes);
  m_width = TavLittleEndian::I32(b);
  m_height = TavLittleEndian::I32(b + 4);
  m_depth = TavLittleEndian::I32(b + 8);
}

}  // namespace TavLib
