// Reading enumeration and contour-interval headers and intervals.
#include "TavEnumCollectionHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

#define TAV_PEEKED_DEFINITIONS(Name, message)                                                                 \
  Name::Name(const QSharedPointer<QIODevice>& device)                                                         \
  {                                                                                                           \
    if (!Read(device)) throw TavException(message);                                                           \
  }                                                                                                           \
  bool Name::Read(const QSharedPointer<QIODevice>& device) { return ReadPeekedSize<Name, Int32>(*this, device.data()); }

#define TAV_SIZED_DEFINITIONS(Name, message)                                                                  \
  Name::Name(const QSharedPointer<QIODevice>& device, Int32 size)                                             \
  {                                                                                                           \
    if (!Read(device, size)) throw TavException(message);                                                     \
  }                                                                                                           \
  bool Name::Read(const QSharedPointer<QIODevice>& device, Int32 size) { return ReadStruct(*this, size, device); }

TAV_PEEKED_DEFINITIONS(TavEnumCollectionHeaderStruct, "Error reading TavEnumCollectionHeader")
TAV_SIZED_DEFINITIONS(TavEnumHeaderStruct, "Error reading TavEnumHeaderStruct")
TAV_PEEKED_DEFINITIONS(TavContourIntervalSetCollectionHeaderStruct,
                       "Error reading TavContourIntervalSetCollectionHeaderStruct")
TAV_SIZED_DEFINITIONS(TavContourIntervalSetHeaderStruct, "Error reading TavContourIntervalSetHeaderStruct")
TAV_SIZED_DEFINITIONS(TavContourIntervalStruct, "Error reading TavContourIntervalStruct")

#undef TAV_PEEKED_DEFINITIONS
#undef TAV_SIZED_DEFINITIONS

void TavEnumCollectionHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(TavEnumCollectionHeaderSize), 4);
  LE::Put(b + 4, UInt32(TavEnumHeaderSize), 4);
  LE::Put(b + 8, UInt32(Count), 4);
}

void TavEnumCollectionHeaderStruct::Decode(const byte* b)
{
  TavEnumCollectionHeaderSize = LE::I32(b);
  TavEnumHeaderSize = LE::I32(b + 4);
  Count = LE::I32(b + 8);
}

void TavEnumHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, NameDictionaryIndex, 4);
  LE::Put(b + 4, DescriptionDictionaryIndex, 4);
  LE::Put(b + 8, UInt32(Count), 4);
  LE::Put(b + 12, UInt32(Offset), 4);
}

void TavEnumHeaderStruct::Decode(const byte* b)
{
  NameDictionaryIndex = LE::U32(b);
  DescriptionDictionaryIndex = LE::U32(b + 4);
  Count = LE::I32(b + 8);
  Offset = LE::I32(b + 12);
}

void TavContourIntervalSetCollectionHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(TavContourIntervalSetCollectionHeaderSize), 4);
  LE::Put(b + 4, UInt32(TavContourIntervalSetHeaderSize), 4);
  LE::Put(b + 8, UInt32(TavIntervalSize), 4);
  LE::Put(b + 12, UInt32(Count), 4);
}

void TavContourIntervalSetCollectionHeaderStruct::Decode(const byte* b)
{
  TavContourIntervalSetCollectionHeaderSize = LE::I32(b);
  TavContourIntervalSetHeaderSize = LE::I32(b + 4);
  TavIntervalSize = LE::I32(b + 8);
  Count = LE::I32(b + 12);
}

void TavContourIntervalSetHeaderStruct::Encode(byte* b) const
{
  b[0] = Units;
  b[1] = b[2] = b[3] = 0;
  LE::Put(b + 4, UInt32(MinLevel), 4);
  LE::Put(b + 8, UInt32(MaxLevel), 4);
  LE::Put(b + 12, UInt32(ShallowDepth.value()), 4);
  LE::Put(b + 16, UInt32(Count), 4);
}

void TavContourIntervalSetHeaderStruct::Decode(const byte* b)
{
  Units = b[0];
  MinLevel = LE::I32(b + 4);
  MaxLevel = LE::I32(b + 8);
  ShallowDepth = TavDepth(int(LE::I32(b + 12)));
  Count = LE::I32(b + 16);
}

void TavContourIntervalStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(MinDepth.value()), 4);
  LE::Put(b + 4, UInt32(MaxDepth.value()), 4);
  LE::Put(b + 8, UInt32(Interval.value()), 4);
}

void TavContourIntervalStruct::Decode(const byte* b)
{
  MinDepth = TavDepth(int(LE::I32(b)));
  MaxDepth = TavDepth(int(LE::I32(b + 4)));
  Interval = TavDepth(int(LE::I32(b + 8)));
}

}  // namespace TavLib
