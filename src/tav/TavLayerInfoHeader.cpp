// Reading the layer info, layer z-order and embedded files headers.
#include "TavLayerInfoHeader.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;

// Loads three kinds of header from a file, a buffer or a decrypting stream and splits their bytes
// into fields. For each source a Read method hands the work to ReadLeadingSize and reports failure
// as false, and the matching constructor turns that false into a TavException. The Decode methods
// hold the layouts, with fixed offsets and little-endian numbers.
template <class R>
bool FromStream(R& r, const DecryptorPtr& stream)
{
  return ReadLeadingSize(r, stream.data(), true, false);
}

}  // namespace

// Defines the three constructors and three Read methods that TAV_LEADING_SIZE_READERS declares, so
// the two macros must be changed together. Decode is left out because each layout differs.
#define TAV_LEADING_SIZE_DEFINITIONS(Name, message)                                                          \
  Name::Name(const TavQFilePtr& file)                                                                        \
  {                                                                                                          \
    if (!Read(file)) throw TavException(message);                                                            \
  }                                                                                                          \
  Name::Name(const TavQBufferPtr& buffer)                                                                    \
  {                                                                                                          \
    if (!Read(buffer)) throw TavException(message);                                                          \
  }                                                                                                          \
  Name::Name(const DecryptorPtr& stream)                                                                     \
  {                                                                                                          \
    if (!Read(stream)) throw TavException(message);                                                          \
  }                                                                                                          \
  bool Name::Read(const TavQFilePtr& file) { return ReadLeadingSize(*this, file.data(), true); }             \
  bool Name::Read(const TavQBufferPtr& buffer) { return ReadLeadingSize(*this, buffer.data(), true); }       \
  bool Name::Read(const DecryptorPtr& stream) { return FromStream(*this, stream); }

TAV_LEADING_SIZE_DEFINITIONS(TavLayerInfoHeader, "Error reading layer info header")
TAV_LEADING_SIZE_DEFINITIONS(TavLayerZOrderHeaderStruct, "Error reading layer info header")
TAV_LEADING_SIZE_DEFINITIONS(TavEmbeddedFilesHeaderStruct, "Error reading embedded files header")

#undef TAV_LEADING_SIZE_DEFINITIONS

void TavLayerInfoHeader::Decode(const byte* b)
{
  // The offsets below cover 60 bytes, the last field taking 56 to 59, so the image must hold at
  // least StoredSize bytes.
  HeaderSize = LE::U16(b);
  LayerType = b[2];
  Revision = b[3];
  Flags = LE::U32(b + 4);
  // The 16 identifier bytes are copied in stored order, without the byte reordering the numbers
  // get; they end at 23, which puts the next field at 24.
  std::copy_n(b + 8, 16, UUID.begin());
  LayerIdIndex = LE::U32(b + 24);
  LayerVersionIndex = LE::U32(b + 28);
  NameIndex = LE::U32(b + 32);
  DescriptionIndex = LE::U32(b + 36);
  ZOrder = LE::F32(b + 40);
  // This size is signed, and TavLayerInfo reads a coverage map only when it is above zero.
  TileCoverageSize = LE::I32(b + 44);
  LayerZOrders = LE::U32(b + 48);
  ZoomRangeMin = b[52];
  ZoomRangeMax = b[53];
  reserved = LE::U16(b + 54);
  DefaultZOrderNameIndex = LE::U32(b + 56);
}

// Four 16-bit fields fill the 8 bytes: 08 00 10 00 03 00 00 00 decodes to a header of 8 bytes,
// entries of 16 and a count of 3.
void TavLayerZOrderHeaderStruct::Decode(const byte* b)
{
  TavLayerZOrderHeaderSize = LE::U16(b);
  TavLayerZOrderEntrySize = LE::U16(b + 2);
  Count = LE::U16(b + 4);
  Reserved = LE::U16(b + 6);
}

// Two 16-bit fields and five 32-bit ones make up the 24 bytes. The palette id and the count are
// signed, so a stored FF FF FF FF there becomes -1, whereas the three start positions are
// unsigned.
void TavEmbeddedFilesHeaderStruct::Decode(const byte* b)
{
  HeaderSize = LE::U16(b);
  Language = LE::U16(b + 2);
  ColorPaletteId = LE::I32(b + 4);
  Count = LE::I32(b + 8);
  IndexStart = LE::U32(b + 12);
  FileNameDictionaryStart = LE::U32(b + 16);
  ContentDictionaryStart = LE::U32(b + 20);
}

}  // namespace TavLib
