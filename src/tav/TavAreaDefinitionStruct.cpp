// Reading area definitions.
#include "TavAreaDefinitionStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavAreaDefinitionStruct::TavAreaDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!Read(device, size)) throw TavException("Error reading Area Definition.");
}

bool TavAreaDefinitionStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavAreaDefinitionStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(TextIndex), 4);
  LE::Put(b + 4, UInt32(ColorIndex), 4);
  LE::Put(b + 8, UInt32(DisplayNameIndex), 4);
}

void TavAreaDefinitionStruct::Decode(const byte* b)
{
  TextIndex = LE::I32(b);
  ColorIndex = LE::I32(b + 4);
  DisplayNameIndex = LE::I32(b + 8);
}

}  // namespace TavLib
