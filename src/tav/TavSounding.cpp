// Sounding records: x and y of 8, 16 or 32 bits, then a 32-bit depth, little-endian, packed.
#include "TavSounding.h"

#include "TavException.h"
#include "l_bytes.h"

namespace TavLib {

// Reads exactly `size` bytes or throws the record's own message.
static QByteArray s_readRecord(QBuffer& buffer, int size, const char* failure)
{
  QByteArray bytes = buffer.read(size);
  if (bytes.size() != size) throw TavException(failure);
  return bytes;
}

static UInt32 s_readLE(const QByteArray& bytes, int offset, int width)
{
  return L_BYTES_u32GetLEn(reinterpret_cast<const byte*>(bytes.constData()) + offset, UInt32(width));
}

TavSounding::TavSounding(QSharedPointer<QBuffer> buffer, const VectorTileHeaderStruct& header, float range)
    : m_position(0, 0)
{
  if (!Read(buffer, header, range)) throw TavException("Error reading Sounding");
}

bool TavSounding::Read(QSharedPointer<QBuffer> buffer, const VectorTileHeaderStruct& header, float range)
{
  if (!buffer || !buffer->isOpen()) return false;
  switch (header.m_vertexEncoding) {
    case TavVertexEncoding_U32:
    case TavVertexEncoding_Delta32: Read32(buffer, range); return true;
    case TavVertexEncoding_U16:
    case TavVertexEncoding_Delta16: Read16(buffer, range); return true;
    case TavVertexEncoding_U8:
    case TavVertexEncoding_Delta8: Read8(buffer, range); return true;
  }
  throw TavNotImplementedException("Unsupported vertex encoding");
}

void TavSounding::Read8(QSharedPointer<QBuffer> buffer, float range)
{
  QByteArray r = s_readRecord(*buffer, 6, "Unable to decode Sounding8");
  const float scale = 0.003921569f;
  m_position = QPointF(static_cast<float>(s_readLE(r, 0, 1)) * scale * range,
                       static_cast<float>(s_readLE(r, 1, 1)) * scale * range);
  m_depth = TavDepth(static_cast<int>(s_readLE(r, 2, 4)));
}

void TavSounding::Read16(QSharedPointer<QBuffer> buffer, float range)
{
  QByteArray r = s_readRecord(*buffer, 8, "Unable to decode Sounding16");
  const float scale = 1.0f / 65535.0f;
  m_position = QPointF(static_cast<float>(s_readLE(r, 0, 2)) * scale * range,
                       static_cast<float>(s_readLE(r, 2, 2)) * scale * range);
  m_depth = TavDepth(static_cast<int>(s_readLE(r, 4, 4)));
}

void TavSounding::Read32(QSharedPointer<QBuffer> buffer, float range)
{
  QByteArray r = s_readRecord(*buffer, 12, "Unable to decode Sounding32");
  const float scale = 1.0f / 4294967296.0f;
  m_position = QPointF(static_cast<float>(s_readLE(r, 0, 4)) * scale * range,
                       static_cast<float>(s_readLE(r, 4, 4)) * scale * range);
  m_depth = TavDepth(static_cast<int>(s_readLE(r, 8, 4)));
}

}  // namespace TavLib
