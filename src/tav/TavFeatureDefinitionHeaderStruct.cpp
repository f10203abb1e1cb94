// Reading vector source and feature definition headers and attribute records.
#include "TavFeatureDefinitionHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

// Moves three kinds of little-endian record between stored bytes and fields: Decode reads each
// field at a fixed offset, and the two header types can write the same layout back with Encode.
// The device constructors turn a failed read into a TavException, while the Read overloads report
// it as false. A feature definition header is read by the length in its own first two bytes, a
// vector source header by a size the caller passes.
TavVectorSourceHeaderStruct::TavVectorSourceHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
{
  if (!ReadStruct(*this, size, device)) throw TavException("Error reading Vector Source Header.");
}

// Fills bytes 0 to 15, so the image needs room for StoredSize bytes. HeaderSize is written as it
// stands, and its default here is 0, not 16.
void TavVectorSourceHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, HeaderSize, 2);
  LE::Put(b + 2, AttributesSize, 2);
  LE::Put(b + 4, NameIndex, 4);
  LE::Put(b + 8, AttributionIndex, 4);
  LE::PutF32(b + 12, Priority);
}

void TavVectorSourceHeaderStruct::Decode(const byte* b)
{
  HeaderSize = LE::U16(b);
  AttributesSize = LE::U16(b + 2);
  NameIndex = LE::U32(b + 4);
  AttributionIndex = LE::U32(b + 8);
  Priority = LE::F32(b + 12);
}

TavFeatureDefinitionHeaderStruct::TavFeatureDefinitionHeaderStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Feature Definition Header.");
}

bool TavFeatureDefinitionHeaderStruct::Read(const QSharedPointer<QIODevice>& device)
{
  // A stored size below 2 does not even cover itself: such a record would never move the
  // reader on through its block, so it is refused.
  if (device.isNull() || !device->isOpen()) return false;
  byte size[2];
  // Peeking leaves the position alone, so ReadStruct still starts at the size field, which Decode
  // expects at offset 0.
  if (device->peek(reinterpret_cast<char*>(size), 2) != 2 || LE::U16(size) < 2) return false;
  // the peeked size is the record's: the sized read runs with it at once
  return ReadStruct(*this, LE::U16(size), device.data());
}

bool TavFeatureDefinitionHeaderStruct::Read(const byte* bytes, qint64 size, qint64& at)
{
  // The remaining length is tested first, so the size field is read only when both its bytes are
  // there: with size 100 and at 99 this returns false and at stays 99.
  if (size - at < 2 || LE::U16(bytes + at) < 2) return false;
  return DecodeStruct(*this, LE::U16(bytes + at), bytes, size, at);
}

void TavFeatureDefinitionHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, HeaderSize, 2);
  LE::Put(b + 2, AttributesSize, 2);
  LE::Put(b + 4, NameIndex, 4);
  LE::Put(b + 8, AttributionIndex, 4);
  LE::PutF32(b + 12, Priority);
  // Signed fields pass through UInt32 with their bits kept: an index of -1 is stored as four 0xFF
  // bytes, and I32 in Decode gives -1 again.
  LE::Put(b + 16, UInt32(FeatureType), 4);
  LE::Put(b + 20, UInt32(PointDefinitionIndex), 4);
  LE::Put(b + 24, UInt32(LineDefinitionIndex), 4);
  LE::Put(b + 28, UInt32(AreaDefinitionIndex), 4);
  b[32] = byte(MinLevel);
  b[33] = byte(MaxLevel);
  b[34] = QueryFlags;
  b[35] = S52SymbologyCount;
  LE::Put(b + 36, Categories, 4);
  LE::Put(b + 40, UInt32(FeatureNameIndex), 4);
  LE::PutF32(b + 44, ZOrder);
  LE::Put(b + 48, UInt32(HazardPointDefinitionIndex), 4);
  LE::Put(b + 52, UInt32(HazardLineDefinitionIndex), 4);
  LE::Put(b + 56, UInt32(HazardAreaDefinitionIndex), 4);
  b[60] = RenderFlags;
  b[61] = FeatureDefinitionFlags;
  LE::Put(b + 62, SourceId, 2);
  LE::Put(b + 64, FindNearestCategories, 4);
  LE::Put(b + 68, DataCreditIndex, 4);
}

UInt16 TavFeatureDefinitionHeaderStruct::StoredAttributesSize(const byte* image) { return LE::U16(image + 2); }

// Reads up to byte 71 whatever HeaderSize says, so the image must hold StoredSize bytes even for a
// shorter stored header.
void TavFeatureDefinitionHeaderStruct::Decode(const byte* b)
{
  HeaderSize = LE::U16(b);
  AttributesSize = StoredAttributesSize(b);
  NameIndex = LE::U32(b + 4);
  AttributionIndex = LE::U32(b + 8);
  Priority = LE::F32(b + 12);
  FeatureType = LE::I32(b + 16);
  PointDefinitionIndex = LE::I32(b + 20);
  LineDefinitionIndex = LE::I32(b + 24);
  AreaDefinitionIndex = LE::I32(b + 28);
  // The cast restores the sign: a stored 255 becomes -1, the default level.
  MinLevel = sbyte(b[32]);
  MaxLevel = sbyte(b[33]);
  QueryFlags = b[34];
  S52SymbologyCount = StoredS52SymbologyCount(b);
  Categories = LE::U32(b + 36);
  FeatureNameIndex = LE::I32(b + 40);
  ZOrder = LE::F32(b + 44);
  HazardPointDefinitionIndex = LE::I32(b + 48);
  HazardLineDefinitionIndex = LE::I32(b + 52);
  HazardAreaDefinitionIndex = LE::I32(b + 56);
  RenderFlags = b[60];
  FeatureDefinitionFlags = b[61];
  SourceId = LE::U16(b + 62);
  FindNearestCategories = LE::U32(b + 64);
  DataCreditIndex = LE::U32(b + 68);
}

TavAttributeStruct::TavAttributeStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Attribute.");
}

bool TavAttributeStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

void TavAttributeStruct::Decode(const byte* b)
{
  NameIndex = LE::U32(b);
  Flags = LE::U16(b + 4);
  // A single byte, so a value's size is at most 255.
  ValueSize = b[6];
  ProcessingFlags = b[7];
}

}  // namespace TavLib
