// Reading vector options and their block header.
#include "TavVectorOptionsStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

VectorOptionsBlockHeaderStruct::VectorOptionsBlockHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
{
  if (!Read(device, size)) throw TavException("Error reading Vector Options Block Header.");
}

bool VectorOptionsBlockHeaderStruct::Read(const QSharedPointer<QIODevice>& device, Int64 size)
{
  return ReadStruct(*this, size, device);
}

void VectorOptionsBlockHeaderStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(HeaderSize), 4);
  LE::Put(b + 4, UInt32(VectorOptionsSize), 4);
}

void VectorOptionsBlockHeaderStruct::Decode(const byte* b)
{
  HeaderSize = LE::I32(b);
  VectorOptionsSize = LE::I32(b + 4);
}

TavVectorOptionsStruct::TavVectorOptionsStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!Read(device, size)) throw TavException("Error reading Vector Options.");
}

bool TavVectorOptionsStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavVectorOptionsStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(BackgroundColorIndex), 4);
  LE::Put(b + 4, UInt32(SoundingRadius), 4);
  LE::Put(b + 8, QueryThemeName, 4);
  LE::Put(b + 12, UInt32(SoundingTextIndex), 4);
  LE::Put(b + 16, UInt32(DefaultTextIndex), 4);
}

void TavVectorOptionsStruct::Decode(const byte* b)
{
  BackgroundColorIndex = LE::I32(b);
  SoundingRadius = LE::I32(b + 4);
  QueryThemeName = LE::U32(b + 8);
  SoundingTextIndex = LE::I32(b + 12);
  DefaultTextIndex = LE::I32(b + 16);
}

}  // namespace TavLib
