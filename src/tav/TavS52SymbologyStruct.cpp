// Reading S-52 instructions, SVG symbol tables and symbols, and mariner settings.
#include "TavS52SymbologyStruct.h"

#include <QBuffer>
#include <QFile>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;

// Runs a read over a decrypting stream; the stream's refusal of a position past its end fails it.
template <class F>
bool FromStream(F read)
{
  // Only TavCryptoException is turned into false, so that a stream's refusal ends like a short
  // read and the reading constructors can raise their own message. An exception of another type
  // passes through.
  try {
    return read();
  } catch (const TavCryptoException&) {
    return false;
  }
}

// The table-header read: the Int32 size N peeked; up to 8 bytes replace the image; a longer
// header has the rest skipped, N taken as signed, the outcome of that move being the outcome.
bool ReadTable(EncSvgSymbolTableStruct& r, QIODevice* d, bool askOpen)
{
  // Only the file and the buffer are asked whether they are open; the stream callers pass askOpen
  // as false.
  if (d == nullptr || (askOpen && !d->isOpen())) return false;
  const qint64 at = d->pos();
  byte size[4];
  if (d->read(reinterpret_cast<char*>(size), 4) != 4) return false;
  // The size is part of the record, so the position goes back to the start before the image is
  // read; without this the image would begin at byte 4.
  if (!d->seek(at)) return false;
  const Int32 n = LE::I32(size);
  byte image[8];
  // The image starts as the record's present values, so a header shorter than 8 bytes leaves the
  // fields it does not reach unchanged. With N = 6 the first six bytes are replaced and reserved2
  // keeps its value.
  r.Encode(image);
  // The unsigned comparison sends a negative N down the long path: -1 becomes 4294967295, so 8
  // bytes are read. N = 0 reads nothing and succeeds, with the position back at the start of the
  // header.
  const qint64 wanted = UInt32(n) <= 8 ? n : 8;
  const qint64 got = wanted > 0 ? d->read(reinterpret_cast<char*>(image), wanted) : 0;
  // Whatever was read is decoded before the count is checked, so a Read that returns false may
  // already have changed the record.
  if (got > 0) r.Decode(image);
  if (got != wanted) return false;
  if (UInt32(n) <= 8) return true;
  // The move is counted from the start of the header, not from the end of the 8 bytes read: N = 20
  // at position 100 ends at 120.
  return d->seek(at + n);
}

bool ReadSize(QIODevice* d, bool askOpen)
{
  char size[2];
  return d != nullptr && (!askOpen || d->isOpen()) && d->read(size, 2) == 2;
}

}  // namespace

// Defines the reading constructors and Read functions that the header's macro declares. A
// constructor first has the header's member defaults, then calls Read and throws if it fails, so
// no half-read object reaches a caller. The read argument is the name of one of the macros below,
// called with the device and whether that device must be open.
#define TAV_THREE_FLAVOUR_DEFINITIONS(Name, message, streamMessage, read)                     \
  Name::Name(const TavQFilePtr& file)                                                         \
  {                                                                                           \
    if (!Read(file)) throw TavException(message);                                             \
  }                                                                                           \
  Name::Name(const TavQBufferPtr& buffer)                                                     \
  {                                                                                           \
    if (!Read(buffer)) throw TavException(message);                                           \
  }                                                                                           \
  Name::Name(const DecryptorPtr& stream)                                                      \
  {                                                                                           \
    if (!Read(stream)) throw TavException(streamMessage);                                     \
  }                                                                                           \
  bool Name::Read(const TavQFilePtr& file) { return read(file.data(), true); }                \
  bool Name::Read(const TavQBufferPtr& buffer) { return read(buffer.data(), true); }          \
  bool Name::Read(const DecryptorPtr& stream)                                                 \
  {                                                                                           \
    return FromStream([&] { return read(stream.data(), false); });                            \
  }

// These adapters give the read functions one call form. They name *this, so they expand only
// inside a member function, and must stay defined until the last definition that uses them.
#define TAV_FIXED(d, askOpen) ReadFixed(*this, d)
#define TAV_TABLE(d, askOpen) ReadTable(*this, d, askOpen)
#define TAV_LEADING(d, askOpen) ReadLeadingSize(*this, d, false, askOpen)

// The instruction has the same message for all three sources; the two SVG records name decryption
// when a stream fails.
TAV_THREE_FLAVOUR_DEFINITIONS(TavS52SymbologyStruct, "Error reading S-52 symbology instruction",
                              "Error reading S-52 symbology instruction", TAV_FIXED)
TAV_THREE_FLAVOUR_DEFINITIONS(EncSvgSymbolTableStruct, "Error reading ENC SVG symbol table",
                              "Error decrypting ENC SVG symbol table", TAV_TABLE)
TAV_THREE_FLAVOUR_DEFINITIONS(EncSvgSymbolStruct, "Error reading ENC SVG symbol information",
                              "Error decrypting ENC SVG symbol information", TAV_FIXED)

#undef TAV_FIXED
#undef TAV_TABLE
#undef TAV_THREE_FLAVOUR_DEFINITIONS

static const char* const MARINER = "Error reading ENC Mariner setting";

// Starting from Zero() means that a field a short record does not reach is 0 and not the header's
// default: SAFETY_CONTOUR would be 0 instead of 30. The other reading constructors of this record
// do the same.
EncMarinerSettingsStruct::EncMarinerSettingsStruct(const TavQFilePtr& file) : EncMarinerSettingsStruct(Zero())
{
  if (!Read(file)) throw TavException(MARINER);
}

EncMarinerSettingsStruct::EncMarinerSettingsStruct(const TavQBufferPtr& buffer) : EncMarinerSettingsStruct(Zero())
{
  if (!Read(buffer)) throw TavException(MARINER);
}

EncMarinerSettingsStruct::EncMarinerSettingsStruct(const DecryptorPtr& stream) : EncMarinerSettingsStruct(Zero())
{
  if (!Read(stream)) throw TavException(MARINER);
}

bool EncMarinerSettingsStruct::Read(const TavQFilePtr& file) { return TAV_LEADING(file.data(), true); }
bool EncMarinerSettingsStruct::Read(const TavQBufferPtr& buffer) { return TAV_LEADING(buffer.data(), true); }
bool EncMarinerSettingsStruct::Read(const DecryptorPtr& stream)
{
  // The lambda captures this through [&], which the *this inside TAV_LEADING needs.
  return FromStream([&] { return TAV_LEADING(stream.data(), false); });
}

#undef TAV_LEADING

bool EncMarinerSettingsStruct::ReadDataSize(const TavQFilePtr& file) { return ReadSize(file.data(), true); }
bool EncMarinerSettingsStruct::ReadDataSize(const TavQBufferPtr& buffer) { return ReadSize(buffer.data(), true); }
bool EncMarinerSettingsStruct::ReadDataSize(const DecryptorPtr& stream)
{
  return FromStream([&] { return ReadSize(stream.data(), false); });
}

EncMarinerSettingsStruct EncMarinerSettingsStruct::Zero()
{
  // The members not set below, reserved, DISTANCE_TAGS and TIME_TAGS, are already 0 by their
  // defaults. If one of those defaults changes, it has to be set here too.
  EncMarinerSettingsStruct z;
  z.DataSize = 0;
  z.Flags = 0;
  z.SAFETY_DEPTH = z.SHALLOW_CONTOUR = z.SAFETY_CONTOUR = z.DEEP_CONTOUR = z.LightsNominalRange = 0.0f;
  return z;
}

// Writes StoredSize bytes without a check, so the caller provides at least 8. Command 5 with index
// 258 gives 05 00 00 00 02 01 00 00, and Decode turns the same bytes back.
void TavS52SymbologyStruct::Encode(byte* b) const
{
  b[0] = Command;
  b[1] = Reserved1;
  LE::Put(b + 2, Reserved2, 2);
  LE::Put(b + 4, InstructionIndex, 4);
}

void TavS52SymbologyStruct::Decode(const byte* b)
{
  Command = b[0];
  Reserved1 = b[1];
  Reserved2 = LE::U16(b + 2);
  InstructionIndex = LE::U32(b + 4);
}

// ReadTable relies on Encode and Decode being exact inverses, since it decodes an image of which
// only a part may come from the device.
void EncSvgSymbolTableStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(HeaderSize), 4);
  b[4] = EncColorPalette;
  b[5] = reserved1;
  LE::Put(b + 6, reserved2, 2);
}

void EncSvgSymbolTableStruct::Decode(const byte* b)
{
  HeaderSize = LE::I32(b);
  EncColorPalette = b[4];
  reserved1 = b[5];
  reserved2 = LE::U16(b + 6);
}

void EncSvgSymbolStruct::Encode(byte* b) const
{
  LE::Put(b, NameIndex, 4);
  LE::Put(b + 4, SvgIndex, 4);
  LE::Put(b + 8, Flags, 4);
  LE::PutF32(b + 12, ScaleFactor);
  // The order of this list is the record's layout from byte 16 on and must match the list in
  // Decode. The last entry, i = 7, lies at byte 30 and ends the 32 bytes.
  const Int16 shorts[8] = {PivotX, PivotY, BoundingBoxX, BoundingBoxY, BoundingBoxWidth, BoundingBoxHeight,
                           MinimumSpacingDistance, MaximumSpacingDistance};
  for (int i = 0; i < 8; ++i) LE::Put(b + 16 + 2 * i, UInt16(shorts[i]), 2);
}

void EncSvgSymbolStruct::Decode(const byte* b)
{
  NameIndex = LE::U32(b);
  SvgIndex = LE::U32(b + 4);
  Flags = LE::U32(b + 8);
  ScaleFactor = LE::F32(b + 12);
  Int16* shorts[8] = {&PivotX, &PivotY, &BoundingBoxX, &BoundingBoxY, &BoundingBoxWidth, &BoundingBoxHeight,
                      &MinimumSpacingDistance, &MaximumSpacingDistance};
  // The cast restores the sign that Encode passed through UInt16: -5 is stored as 65531 and read
  // back as -5.
  for (int i = 0; i < 8; ++i) *shorts[i] = Int16(LE::U16(b + 16 + 2 * i));
}

void EncMarinerSettingsStruct::Encode(byte* b) const
{
  LE::Put(b, DataSize, 2);
  LE::Put(b + 2, reserved, 2);
  LE::Put(b + 4, Flags, 4);
  // Seven floats follow the 8 leading bytes, the last at byte 32, which makes the 36 of
  // StoredSize. Decode lists the members in the same order; a change to one list needs the other.
  const float floats[7] = {SAFETY_DEPTH, SHALLOW_CONTOUR, SAFETY_CONTOUR, DEEP_CONTOUR, DISTANCE_TAGS, TIME_TAGS,
                           LightsNominalRange};
  for (int i = 0; i < 7; ++i) LE::PutF32(b + 8 + 4 * i, floats[i]);
}

void EncMarinerSettingsStruct::Decode(const byte* b)
{
  DataSize = LE::U16(b);
  reserved = LE::U16(b + 2);
  Flags = LE::U32(b + 4);
  float* floats[7] = {&SAFETY_DEPTH, &SHALLOW_CONTOUR, &SAFETY_CONTOUR, &DEEP_CONTOUR, &DISTANCE_TAGS, &TIME_TAGS,
                      &LightsNominalRange};
  for (int i = 0; i < 7; ++i) *floats[i] = LE::F32(b + 8 + 4 * i);
}

}  // namespace TavLib
