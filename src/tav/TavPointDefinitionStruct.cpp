// Reading point definitions.
#include "TavPointDefinitionStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavPointDefinitionStruct::TavPointDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  // A constructor has no result to return, so the false of Read becomes an exception here; callers
  // that want to test the result call Read themselves.
  if (!Read(device, size)) throw TavException("Error reading Point Definition.");
}

bool TavPointDefinitionStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavPointDefinitionStruct::Encode(byte* image) const
{
  // The order here is the stored layout and must match the offsets in Decode. The cast keeps the
  // bit pattern, so an index of -1 survives the round trip.
  const Int32 fields[] = {TextIndex, IconIndex, Flags, DisplayNameIndex, VectorSymbolNameIndex};
  for (int i = 0; i < 5; ++i) LE::Put(image + 4 * i, UInt32(fields[i]), 4);
}

void TavPointDefinitionStruct::Decode(const byte* image)
{
  TextIndex = LE::I32(image);
  IconIndex = LE::I32(image + 4);
  Flags = LE::I32(image + 8);
  DisplayNameIndex = LE::I32(image + 12);
  VectorSymbolNameIndex = LE::I32(image + 16);
}

}  // namespace TavLib
