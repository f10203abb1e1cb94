// Reading vector symbol tables.
#include "TavVectorSymbolTableHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavVectorSymbolTableHeaderStruct::TavVectorSymbolTableHeaderStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading TavVectorSymbolTableHeaderStruct");
}

bool TavVectorSymbolTableHeaderStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadPeekedSize<TavVectorSymbolTableHeaderStruct, Int32>(*this, device.data());
}

void TavVectorSymbolTableHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(HeaderSize), 4);
  LE::Put(b + 4, ThemeNameIndex, 4);
  b[8] = RecordSize;
  b[9] = VectorSymbolType;
  LE::Put(b + 10, UInt16(Reserved), 2);
}

void TavVectorSymbolTableHeaderStruct::Decode(const byte* b)
{
  HeaderSize = LE::I32(b);
  ThemeNameIndex = LE::U32(b + 4);
  RecordSize = b[8];
  VectorSymbolType = b[9];
  Reserved = Int16(LE::U16(b + 10));
}

TavVectorSymbolRecordStruct::TavVectorSymbolRecordStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!Read(device, size)) throw TavException("Error reading vector symbol record");
}

bool TavVectorSymbolRecordStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavVectorSymbolRecordStruct::Encode(byte* b) const
{
  LE::Put(b, NameIndex, 4);
  LE::Put(b + 4, SvgIndex, 4);
}

void TavVectorSymbolRecordStruct::Decode(const byte* b)
{
  NameIndex = LE::U32(b);
  SvgIndex = LE::U32(b + 4);
}

}  // namespace TavLib
