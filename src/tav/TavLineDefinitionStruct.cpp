// Reading line definitions.
#include "TavLineDefinitionStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavLineDefinitionStruct::TavLineDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!Read(device, size)) throw TavException("Error reading Line Definition.");
}

bool TavLineDefinitionStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavLineDefinitionStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(TextIndex), 4);
  LE::Put(b + 4, UInt32(ColorIndex), 4);
  LE::Put(b + 8, UInt32(Thickness), 4);
  LE::Put(b + 12, UInt32(BackgroundColorIndex), 4);
  LE::Put(b + 16, UInt32(BackgroundThickness), 4);
  LE::Put(b + 20, LinePatternIndex, 2);
  LE::Put(b + 22, Flags, 2);
  LE::Put(b + 24, BackgroundPatternIndex, 2);
  b[26] = NativeLevel;
  b[27] = Reserved;
  LE::Put(b + 28, UInt32(DisplayNameIndex), 4);
  LE::Put(b + 32, VectorPatternNameIndex, 4);
  LE::Put(b + 36, NameIndex, 4);
}

void TavLineDefinitionStruct::Decode(const byte* b)
{
  TextIndex = LE::I32(b);
  ColorIndex = LE::I32(b + 4);
  Thickness = LE::I32(b + 8);
  BackgroundColorIndex = LE::I32(b + 12);
  BackgroundThickness = LE::I32(b + 16);
  LinePatternIndex = LE::U16(b + 20);
  Flags = LE::U16(b + 22);
  BackgroundPatternIndex = LE::U16(b + 24);
  NativeLevel = b[26];
  Reserved = b[27];
  DisplayNameIndex = LE::I32(b + 28);
  VectorPatternNameIndex = LE::U32(b + 32);
  NameIndex = LE::U32(b + 36);
}

}  // namespace TavLib
