// Reading a vector tile's header, objects and features; chain entries by their layout.
#include "VectorTileHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

// The size byte is only peeked at: the seek returns to the start because ReadStruct takes the
// whole record, that byte included. So the device must be able to seek.
bool VectorTileHeaderStruct::Read(const QSharedPointer<QIODevice>& device)
{
  QIODevice* d = device.data();
  if (d == nullptr || !d->isOpen()) return false;
  const qint64 at = d->pos();
  char size = 0;
  if (d->read(&size, 1) != 1) return false;
  if (!d->seek(at)) return false;
  const bool ok = ReadStruct(*this, byte(size), d);
  // The order matters, since each fallback reads the one before. With soundings at 500 and the
  // three later offsets 0, all three become 500. This also runs when the read failed; only the
  // result tells.
  if (m_featureTableOffset == 0) m_featureTableOffset = m_soundingTablesOffset;
  if (m_attributeValueTableOffset == 0) m_attributeValueTableOffset = m_featureTableOffset;
  if (m_endOfTablesOffset == 0) m_endOfTablesOffset = m_attributeValueTableOffset;
  return ok;
}

// Fills StoredSize bytes: four single bytes, then nine little-endian offsets, the last at 4 + 4 ×
// 8 = 36 and ending at 40.
void VectorTileHeaderStruct::Encode(byte* b) const
{
  b[0] = m_headerSize;
  b[1] = m_vertexEncoding;
  b[2] = m_insignificantBits;
  b[3] = m_reserved;
  const Int32 offsets[9] = {m_objectTableOffset,   m_ringTableOffset,    m_chainTableOffset,
                            m_vertexTableOffset,   m_textHintTableOffset, m_soundingTablesOffset,
                            m_featureTableOffset,  m_attributeValueTableOffset, m_endOfTablesOffset};
  for (int i = 0; i < 9; ++i) LE::Put(b + 4 + 4 * i, UInt32(offsets[i]), 4);
}

// Its pointer list must keep the order of the one in Encode, or offsets change places without an
// error.
void VectorTileHeaderStruct::Decode(const byte* b)
{
  m_headerSize = b[0];
  m_vertexEncoding = b[1];
  m_insignificantBits = b[2];
  m_reserved = b[3];
  Int32* offsets[9] = {&m_objectTableOffset,  &m_ringTableOffset,     &m_chainTableOffset,
                       &m_vertexTableOffset,  &m_textHintTableOffset, &m_soundingTablesOffset,
                       &m_featureTableOffset, &m_attributeValueTableOffset, &m_endOfTablesOffset};
  for (int i = 0; i < 9; ++i) *offsets[i] = LE::I32(b + 4 + 4 * i);
}

// Turns a false from Read into an exception, as a constructor has no result to return.
VectorObjectStruct::VectorObjectStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Vector Object.");
}

bool VectorObjectStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

// Does not look at Type; the caller picks the view that matches it, or floats come out as
// integers.
ChainPointerStruct ChainStruct::Pointer() const
{
  return {LE::I32(bytes), bytes[4], bytes[5], LE::U16(bytes + 6), LE::I32(bytes + 8)};
}

ChainPaddingStruct ChainStruct::Padding() const
{
  return {LE::F32(bytes), bytes[4], bytes[5], LE::U16(bytes + 6), LE::F32(bytes + 8)};
}

ChainOffsetStruct ChainStruct::Offset() const
{
  return {LE::F32(bytes), bytes[4], bytes[5], LE::U16(bytes + 6), LE::U32(bytes + 8)};
}

TavFeatureStruct::TavFeatureStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Attribute.");
}

bool TavFeatureStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

}  // namespace TavLib
