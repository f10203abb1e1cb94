// Reading texture infos.
#include "TextureInfoStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

TextureInfoStruct::TextureInfoStruct(const QSharedPointer<QIODevice>& device)
{
  if (!Read(device)) throw TavException("Error reading Texture Info.");
}

bool TextureInfoStruct::Read(const QSharedPointer<QIODevice>& device) { return ReadFixed(*this, device.data()); }

void TextureInfoStruct::Decode(const byte* b)
{
  OriginX = TavLittleEndian::I32(b);
  OriginY = TavLittleEndian::I32(b + 4);
  Width = TavLittleEndian::I32(b + 8);
  Height = TavLittleEndian::I32(b + 12);
  DeltaX = TavLittleEndian::F32(b + 16);
  DeltaY = TavLittleEndian::F32(b + 20);
}

}  // namespace TavLib
