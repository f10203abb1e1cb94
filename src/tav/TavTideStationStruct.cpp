// Reading tide stations, their series headers and samples.
#include "TavTideStationStruct.h"

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavRecord.h"

namespace TavLib {

namespace {

using LE = TavLittleEndian;

// The header copy: the first min(n unsigned, S) bytes of the entry over the header's image.
template <class H>
void CopyHeader(H& header, const QByteArray& bytes, Int32 size, const char* message)
{
  header.Encoding = 0;
  if (bytes.isNull()) throw TavTideCurrentException(message);
  const UInt32 m = std::min<UInt32>(UInt32(size), H::StoredSize);
  if (UInt32(bytes.size()) < m) throw TavTideCurrentException(message);
  byte image[H::StoredSize];
  header.Encode(image);
  std::copy_n(LE::Bytes(bytes.constData()), m, image);
  header.Decode(image);
}

// Sample i of `size` bytes, or nothing when its bytes are not all there.
const byte* Sample(const QByteArray& bytes, Int32 i, int size)
{
  if (i < 0 || (Int64(i) + 1) * size > bytes.size()) return nullptr;
  return LE::Bytes(bytes.constData()) + Int64(i) * size;
}

}  // namespace

TavTideStationStruct::TavTideStationStruct(const TavQBufferPtr& buffer, Int32 size)
{
  if (!ReadStruct(*this, size, buffer.data())) throw TavTideCurrentException("Error reading tide station struct.");
}

bool TavTideStationStruct::Read(const TavQBufferPtr& buffer, Int64 size)
{
  return ReadStruct(*this, size, buffer.data());
}

void TavTideStationStruct::Encode(byte* b) const
{
  LE::Put(b, UInt32(StructSize), 4);
  LE::Put(b + 4, IdStrIndex, 4);
  LE::Put(b + 8, NameStrIndex, 4);
  LE::Put(b + 12, ReferenceIdStrIndex, 4);
  LE::PutF64(b + 16, Latitude);
  LE::PutF64(b + 24, Longitude);
  LE::Put(b + 32, Flags, 2);
  LE::Put(b + 34, reserved, 2);
  LE::Put(b + 36, DatumIndex, 4);
  LE::Put(b + 40, IntervalPredictionsIndex, 4);
  LE::Put(b + 44, ExtremePredictionsIndex, 4);
  LE::Put(b + 48, CurrentPredictionsIndex, 4);
  LE::Put(b + 52, MoonEventsIndex, 4);
  LE::Put(b + 56, SunEventsIndex, 4);
  LE::Put(b + 60, 0, 4);
}

void TavTideStationStruct::Decode(const byte* b)
{
  StructSize = LE::I32(b);
  IdStrIndex = LE::U32(b + 4);
  NameStrIndex = LE::U32(b + 8);
  ReferenceIdStrIndex = LE::U32(b + 12);
  Latitude = LE::F64(b + 16);
  Longitude = LE::F64(b + 24);
  Flags = LE::U16(b + 32);
  reserved = LE::U16(b + 34);
  DatumIndex = LE::U32(b + 36);
  IntervalPredictionsIndex = LE::U32(b + 40);
  ExtremePredictionsIndex = LE::U32(b + 44);
  CurrentPredictionsIndex = LE::U32(b + 48);
  MoonEventsIndex = LE::U32(b + 52);
  SunEventsIndex = LE::U32(b + 56);
}

void TavPredictionHeaderBase::EncodeBase(byte* b) const
{
  LE::Put(b, HeaderSize, 2);
  LE::Put(b + 2, Encoding, 2);
  LE::Put(b + 4, Flags, 4);
}

void TavPredictionHeaderBase::DecodeBase(const byte* b)
{
  HeaderSize = LE::U16(b);
  Encoding = LE::U16(b + 2);
  Flags = LE::U32(b + 4);
}

static const char* const TIDE_HEADER = "Error reading tide prediction header struct.";

TavTidePredictionHeaderStruct::TavTidePredictionHeaderStruct(const QByteArray& bytes, Int32 size)
{
  CopyHeader(*this, bytes, size, TIDE_HEADER);
}

TavTidePredictionHeaderStruct::TavTidePredictionHeaderStruct(const TavQBufferPtr& buffer, Int32 size)
{
  if (!ReadStruct(*this, size, buffer.data())) throw TavTideCurrentException(TIDE_HEADER);
}

void TavTidePredictionHeaderStruct::Encode(byte* b) const
{
  EncodeBase(b);
  LE::Put(b + 8, UInt64(StartDateTime.MSecsSinceEpoch), 8);
  LE::Put(b + 16, UInt32(StartHeight.Value), 4);
  LE::Put(b + 20, UInt32(HeightFactor), 4);
  LE::Put(b + 24, UInt32(HeightDelta.Value), 4);
  LE::Put(b + 28, 0, 4);
  LE::Put(b + 32, UInt64(Interval.Milliseconds), 8);
  LE::Put(b + 40, UInt32(IntervalFactor), 4);
  LE::Put(b + 44, UInt32(MllwDatumOffset.Value), 4);
}

void TavTidePredictionHeaderStruct::Decode(const byte* b)
{
  DecodeBase(b);
  StartDateTime.MSecsSinceEpoch = LE::I64(b + 8);
  StartHeight.Value = LE::I32(b + 16);
  HeightFactor = LE::I32(b + 20);
  HeightDelta.Value = LE::I32(b + 24);
  Interval.Milliseconds = LE::I64(b + 32);
  IntervalFactor = LE::I32(b + 40);
  MllwDatumOffset.Value = LE::I32(b + 44);
}

TavCurrentPredictionHeaderStruct::TavCurrentPredictionHeaderStruct(const QByteArray& bytes, Int32 size)
{
  CopyHeader(*this, bytes, size, "Error reading current prediction header struct.");
}

void TavCurrentPredictionHeaderStruct::Encode(byte* b) const
{
  EncodeBase(b);
  LE::Put(b + 8, UInt64(StartDateTime.MSecsSinceEpoch), 8);
  LE::Put(b + 16, UInt32(Depth.Value), 4);
  LE::Put(b + 20, UInt32(SpeedFactor), 4);
  LE::Put(b + 24, UInt32(IntervalFactor), 4);
  LE::Put(b + 28, FloodDirection, 2);
  LE::Put(b + 30, EbbDirection, 2);
  LE::Put(b + 32, UInt64(Interval.Milliseconds), 8);
  LE::Put(b + 40, UInt16(StartSpeed), 2);
  LE::Put(b + 42, 0, 6);
}

void TavCurrentPredictionHeaderStruct::Decode(const byte* b)
{
  DecodeBase(b);
  StartDateTime.MSecsSinceEpoch = LE::I64(b + 8);
  Depth.Value = LE::I32(b + 16);
  SpeedFactor = LE::I32(b + 20);
  IntervalFactor = LE::I32(b + 24);
  FloodDirection = LE::U16(b + 28);
  EbbDirection = LE::U16(b + 30);
  Interval.Milliseconds = LE::I64(b + 32);
  StartSpeed = Int16(LE::U16(b + 40));
}

static const char* const SUN_MOON_HEADER = "Error reading sun/moon header struct.";

TavMoonSunEventsHeaderStruct::TavMoonSunEventsHeaderStruct(const QByteArray& bytes, Int32 size)
{
  CopyHeader(*this, bytes, size, SUN_MOON_HEADER);
}

TavMoonSunEventsHeaderStruct::TavMoonSunEventsHeaderStruct(const QSharedPointer<QIODevice>& device, Int32 size)
{
  if (!ReadStruct(*this, size, device)) throw TavTideCurrentException(SUN_MOON_HEADER);
}

void TavMoonSunEventsHeaderStruct::Encode(byte* b) const
{
  EncodeBase(b);
  LE::Put(b + 8, UInt64(StartDateTime.MSecsSinceEpoch), 8);
  LE::Put(b + 16, UInt64(PositiveDeltaFactor.Milliseconds), 8);
  LE::Put(b + 24, UInt32(DeltaFactor), 4);
  LE::Put(b + 28, 0, 4);
}

void TavMoonSunEventsHeaderStruct::Decode(const byte* b)
{
  DecodeBase(b);
  StartDateTime.MSecsSinceEpoch = LE::I64(b + 8);
  PositiveDeltaFactor.Milliseconds = LE::I64(b + 16);
  DeltaFactor = LE::I32(b + 24);
}

void TavTideExtremes001Prediction::Read(const QByteArray& bytes, Int32 i)
{
  if (const byte* b = Sample(bytes, i, 4)) {
    Interval = Int16(LE::U16(b));
    HeightDelta = Int16(LE::U16(b + 2));
  }
}

void TavTideCurrent001Prediction::Read(const QByteArray& bytes, Int32 i)
{
  if (const byte* b = Sample(bytes, i, 4)) {
    Interval = Int16(LE::U16(b));
    Speed = sbyte(b[2]);
  }
}

void TavMoonSun001Prediction::Read(const QByteArray& bytes, Int32 i)
{
  if (const byte* b = Sample(bytes, i, 2)) Interval = LE::U16(b);
}

void TavMoonPhase001Prediction::Read(const QByteArray& bytes, Int32 i)
{
  if (const byte* b = Sample(bytes, i, 2)) Interval = LE::U16(b);
}

}  // namespace TavLib
