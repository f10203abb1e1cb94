// Reading layer z-order entries field by field.
#include "TavLayerZOrderEntry.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

// Fills a z-order entry from a buffer or a byte array by way of a zeroed 16-byte image, which
// Decode then splits into fields. Bytes that were not supplied therefore decode as zero.
TavLayerZOrderEntry::TavLayerZOrderEntry(TavQBufferPtr buffer, int size)
{
  byte image[StoredSize] = {};
  // A stated size of 12 reads 12 bytes and leaves the identifier 0; a negative size reads none.
  const int wanted = std::clamp(size, 0, int(StoredSize));
  if (buffer.isNull() || buffer->read(reinterpret_cast<char*>(image), wanted) != wanted)
    throw TavException("Size mismatch in TavLayerZOrderEntry");
  if (size > StoredSize) {
    // With a size of 20, the 4 extra bytes must exist before they are skipped, leaving the buffer
    // at the next entry.
    const qint64 rest = size - StoredSize;
    if (buffer->size() - buffer->pos() < rest || !buffer->seek(buffer->pos() + rest))
      throw TavException("Size mismatch in TavLayerZOrderEntry");
  }
  Decode(image);
}

TavLayerZOrderEntry::TavLayerZOrderEntry(const QByteArray& buffer, int* offset)
{
  byte image[StoredSize] = {};
  // An offset past the end is pulled back to it, so no bytes are copied.
  const int at = std::clamp<int>(*offset, 0, int(buffer.size()));
  const int n = std::min<int>(StoredSize, int(buffer.size()) - at);
  std::memcpy(image, buffer.constData() + at, size_t(n));
  Decode(image);
  *offset += n;
}

void TavLayerZOrderEntry::Decode(const byte* b)
{
  m_nameIndex = TavLittleEndian::U32(b);
  m_descriptionIndex = TavLittleEndian::U32(b + 4);
  m_zOrder = TavLittleEndian::F32(b + 8);
  m_zOrderId = TavLittleEndian::I32(b + 12);
}

}  // namespace TavLib
