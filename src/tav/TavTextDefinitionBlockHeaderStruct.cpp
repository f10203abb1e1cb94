// Reading text definitions and their block header.
#include "TavTextDefinitionBlockHeaderStruct.h"

#include <QBuffer>
#include <QFile>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;
const char* const MESSAGE = "Error reading Text Definition Block Header.";

}  // namespace

TavTextDefinitionBlockHeaderStruct::TavTextDefinitionBlockHeaderStruct(const TavQFilePtr& file, Int64 size)
{
  // ReadStruct reports failure by its result, which becomes the exception here, so a constructed
  // header is one whose read succeeded.
  if (!ReadStruct(*this, size, file.data())) throw TavException(MESSAGE);
}

TavTextDefinitionBlockHeaderStruct::TavTextDefinitionBlockHeaderStruct(const DecryptorPtr& stream, Int64 size)
{
  // Stays false when ReadStruct throws, so a false result and both exception types below end in
  // the same decrypting error. Exceptions of other types pass through to the caller.
  bool ok = false;
  try {
    ok = ReadStruct(*this, size, stream.data());
  } catch (const TavCryptoException&) {  // the stream ends inside the header
  } catch (const TavException&) {
  }
  if (!ok) throw TavException("Error decrypting Text Definition Block Header.");
}

TavTextDefinitionBlockHeaderStruct::TavTextDefinitionBlockHeaderStruct(const TavQBufferPtr& buffer)
{
  if (!ReadPeekedSize<TavTextDefinitionBlockHeaderStruct, Int32>(*this, buffer.data())) throw TavException(MESSAGE);
}

TavTextDefinitionBlockHeaderStruct::TavTextDefinitionBlockHeaderStruct(const QByteArray& bytes, Int64 size)
{
  // The two tests guard different things: the first that the caller's size is really there, the
  // second that Decode has its 12 bytes. Decode takes no length, so a size of 8 over 16 bytes
  // passes and still fills all three fields.
  if (bytes.size() < size || bytes.size() < StoredSize) throw TavException(MESSAGE);
  Decode(LE::Bytes(bytes.constData()));
}

bool TavTextDefinitionBlockHeaderStruct::Read(const QSharedPointer<QIODevice>& device, Int64 size)
{
  return ReadStruct(*this, size, device);
}

void TavTextDefinitionBlockHeaderStruct::Encode(byte* b) const
{
  // The caller must supply StoredSize (12) writable bytes, as no length is checked here. Casting
  // the signed sizes to UInt32 keeps their bits, so -1 is stored as FF FF FF FF and I32 in Decode
  // brings it back. Offsets here and in Decode must change together.
  LE::Put(b, UInt32(HeaderSize), 4);
  LE::Put(b + 4, ThemeNameIndex, 4);
  LE::Put(b + 8, UInt32(TextDefinitionSize), 4);
}

void TavTextDefinitionBlockHeaderStruct::Decode(const byte* b)
{
  // Values are taken as stored, with no range check; TavTextDefinitionTable's constructor rejects
  // sizes it cannot use.
  HeaderSize = LE::I32(b);
  ThemeNameIndex = LE::U32(b + 4);
  TextDefinitionSize = LE::I32(b + 8);
}

TavTextDefinitionStruct::TavTextDefinitionStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!Read(device, size)) throw TavException("Error reading Text Definition.");
}

bool TavTextDefinitionStruct::Read(const QSharedPointer<QIODevice>& device, Int32 size)
{
  return ReadStruct(*this, size, device);
}

void TavTextDefinitionStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(SarnovaFont), 4);
  LE::Put(b + 4, UInt16(ColorIndex), 2);
  LE::Put(b + 6, UInt16(BackgroundColorIndex), 2);
  LE::Put(b + 8, UInt16(BackgroundOutlineColorIndex), 2);
  LE::Put(b + 10, UInt16(OutlineColorIndex), 2);
  // The twelve one-byte fields in stored order, landing at offsets 12 to 23, so reordering this
  // list changes the format and must be matched in Decode. The signed ones need the cast, since
  // braces do not allow narrowing.
  const byte bytes[] = {OutlineThickness,  Background,         BackgroundPadding, BackgroundOutlineThickness,
                        BackgroundTransparency, TextType,      TextJustification, UpperCase,
                        byte(HorizontalOffset), byte(VerticalOffset), byte(MinLevel), byte(MaxLevel)};
  for (int i = 0; i < 12; ++i) b[12 + i] = bytes[i];
  LE::Put(b + 24, UInt16(DovraFontSize), 2);
  b[26] = byte(FontSpacing);
  b[27] = FontStyle;
}

void TavTextDefinitionStruct::Decode(const byte* b)
{
  SarnovaFont = LE::I32(b);
  // Read unsigned, then narrowed to restore the sign: the bytes FF FF give 65535, which becomes
  // -1.
  ColorIndex = Int16(LE::U16(b + 4));
  BackgroundColorIndex = Int16(LE::U16(b + 6));
  BackgroundOutlineColorIndex = Int16(LE::U16(b + 8));
  OutlineColorIndex = Int16(LE::U16(b + 10));
  OutlineThickness = b[12];
  Background = b[13];
  BackgroundPadding = b[14];
  BackgroundOutlineThickness = b[15];
  BackgroundTransparency = b[16];
  TextType = b[17];
  TextJustification = b[18];
  UpperCase = b[19];
  // Signed bytes, so a stored 0xFE is an offset of -2.
  HorizontalOffset = sbyte(b[20]);
  VerticalOffset = sbyte(b[21]);
  MinLevel = sbyte(b[22]);
  MaxLevel = sbyte(b[23]);
  DovraFontSize = Int16(LE::U16(b + 24));
  FontSpacing = sbyte(b[26]);
  FontStyle = b[27];
}

}  // namespace TavLib
