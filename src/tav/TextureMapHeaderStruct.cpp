// Reading texture map headers.
#include "TextureMapHeaderStruct.h"

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

namespace {
const char* const TEXTURE_MAP_MESSAGE = "Error reading Texture Map Header.";
}

TextureMapHeaderStruct::TextureMapHeaderStruct(const QSharedPointer<QIODevice>& device, Int64 size)
{
  if (!Read(device, size)) throw TavException(TEXTURE_MAP_MESSAGE);
}

TextureMapHeaderStruct::TextureMapHeaderStruct(const QByteArray& bytes, Int64 size)
{
  if (bytes.size() < size || bytes.size() < StoredSize) throw TavException(TEXTURE_MAP_MESSAGE);
  Decode(TavLittleEndian::Bytes(bytes.constData()));
}

bool TextureMapHeaderStruct::Read(const QSharedPointer<QIODevice>& device, Int64 size)
{
  return ReadStruct(*this, size, device);
}

void TextureMapHeaderStruct::Encode(byte* b) const
{
  TavLittleEndian::Put(b, ThemeNameIndex, 4);
  TavLittleEndian::Put(b + 4, UInt32(IconCount), 4);
}

void TextureMapHeaderStruct::Decode(const byte* b)
{
  ThemeNameIndex = TavLittleEndian::U32(b);
  IconCount = TavLittleEndian::I32(b + 4);
}

}  // namespace TavLib
