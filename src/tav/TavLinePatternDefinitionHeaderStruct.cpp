// Reading line patterns and text hints.
#include "TavLinePatternDefinitionHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

using LE = TavLittleEndian;

TavLinePatternDefinitionHeaderStruct::TavLinePatternDefinitionHeaderStruct(const QSharedPointer<QIODevice>& device,
                                                                           Int64 size)
{
  if (!Read(device, size)) throw TavException("Error reading Line Pattern Header.");
}

bool TavLinePatternDefinitionHeaderStruct::Read(const QSharedPointer<QIODevice>& device, Int64 size)
{
  return ReadStruct(*this, size, device);
}

void TavLinePatternDefinitionHeaderStruct::Encode(byte* b) const
{
  b[0] = HeaderSize;
  b[1] = Type;
  b[2] = Flags;
  b[3] = reserved;
  LE::Put(b + 4, UInt32(PatternSize), 4);
}

void TavLinePatternDefinitionHeaderStruct::Decode(const byte* b)
{
  HeaderSize = b[0];
  Type = b[1];
  Flags = b[2];
  reserved = b[3];
  PatternSize = LE::I32(b + 4);
}

TavLinePatternDefinitionStruct::TavLinePatternDefinitionStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Line Pattern Definition.");
}

bool TavLinePatternDefinitionStruct::Read(const QSharedPointer<QIODevice>& device)
{
  return ReadFixed(*this, device.data());
}

void TavLinePatternDefinitionStruct::Decode(const byte* b) { PatternLength = LE::F32(b); }

TextHintStruct::TextHintStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Text Hint.");
}

bool TextHintStruct::Read(const QSharedPointer<QIODevice>& device) { return ReadFixed(*this, device.data()); }

void TextHintStruct::Decode(const byte* b)
{
  FeatureId = LE::I32(b);
  VertexOffset = LE::I32(b + 4);
}

}  // namespace TavLib
