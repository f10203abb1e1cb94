// Tide stations by their stored size, series headers copied from entry bytes, and samples.
#include "TavTideStationStruct.h"

#include <QBuffer>

#include <cmath>

#include "TavException.h"
#include "tav_buffer.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// A station image: size field, then bytes 4.. counting up from 1, latitude 59.5 at 16.
QByteArray Station(Int32 size, int length)
{
  QByteArray b(length, 0);
  for (int i = 4; i < length; ++i) b[i] = char(i);
  for (int i = 0; i < 4; ++i) b[i] = char(UInt32(size) >> (8 * i));
  const double lat = 59.5;
  UInt64 bits;
  std::memcpy(&bits, &lat, 8);
  for (int i = 0; i < 8 && 16 + i < length; ++i) b[16 + i] = char(bits >> (8 * i));
  return b;
}

}  // namespace

TEST(TavTideStation, StoredSizeDecidesWhatIsReadAndWhereTheNextStarts)
{
  const QByteArray full = Station(64, 64);
  TavTideStationStruct s(Buffer(full), 64);
  EXPECT_EQ(s.IdStrIndex, 0x07060504u);
  EXPECT_DOUBLE_EQ(s.Latitude, 59.5);
  EXPECT_EQ(s.Flags, 0x2120);
  EXPECT_EQ(s.SunEventsIndex, 0x3B3A3938u);

  // The sun events index ends at byte 60: a record of 56 bytes has none, one of 60 has it.
  const TavTideStationStruct cut(Buffer(Station(56, 56)), 56);
  EXPECT_EQ(cut.SunEventsIndex, 0xFFFFFFFFu);
  EXPECT_FALSE(cut.HasSunEvents());
  EXPECT_EQ(cut.MoonEventsIndex, 0x37363534u);
  EXPECT_EQ(TavTideStationStruct(Buffer(Station(60, 60)), 60).SunEventsIndex, 0x3B3A3938u);

  TavQBufferPtr two = Buffer(Station(72, 72) + Station(72, 72));
  TavTideStationStruct first(two, 72);
  EXPECT_EQ(two->pos(), 72);
  TavTideStationStruct second(two, 72);
  EXPECT_EQ(second.StructSize, 72);

  TavTideStationStruct noLatitude;
  EXPECT_TRUE(noLatitude.Read(Buffer(Station(16, 16)), 16));
  EXPECT_TRUE(std::isnan(noLatitude.Latitude));
  EXPECT_EQ(noLatitude.ReferenceIdStrIndex, 0x0F0E0D0Cu);
}

TEST(TavTideStation, CutOrNegativeSizesFail)
{
  ExpectThrow<TavTideCurrentException>([] { TavTideStationStruct(Buffer(Station(64, 63)), 64); },
                                       "Error reading tide station struct.");
  // -1 as Int32 is a very large size: 64 bytes read, the excess skip past the end not checked.
  EXPECT_NO_THROW(TavTideStationStruct(Buffer(Station(64, 64)), -1));
  TavTideStationStruct s;
  EXPECT_FALSE(s.Read(Buffer(Station(64, 64)), Int64(-1)));  // 64-bit sizes compare signed
  EXPECT_FALSE(s.Read(TavQBufferPtr(), 64));
}

TEST(TavTideStation, PredictionHeadersCopyTheFirstBytesOfTheEntry)
{
  QByteArray bytes(48, 0);
  for (int i = 0; i < 48; ++i) bytes[i] = char(i + 1);
  const TavTidePredictionHeaderStruct tide(bytes, 48);
  EXPECT_EQ(tide.HeaderSize, 0x0201);
  EXPECT_EQ(tide.Encoding, 0x0403);
  EXPECT_TRUE(tide.qCompressed());  // Flags low byte 5
  EXPECT_EQ(tide.StartDateTime.ToTavDateTime().msecSinceEpoch(), 0x100F0E0D0C0B0A09);
  EXPECT_EQ(tide.Interval.Milliseconds, 0x2827262524232221);
  EXPECT_EQ(tide.MllwDatumOffset.Value, 0x302F2E2D);

  const TavCurrentPredictionHeaderStruct current(bytes, 48);
  EXPECT_EQ(current.FloodDirection, 0x1E1D);
  EXPECT_EQ(current.StartSpeed, 0x2A29);

  const TavMoonSunEventsHeaderStruct events(bytes.left(32), 32);
  EXPECT_EQ(events.PositiveDeltaFactor.Milliseconds, 0x1817161514131211);
  EXPECT_EQ(events.DeltaFactor, 0x1C1B1A19);

  ExpectThrow<TavTideCurrentException>([&] { TavTidePredictionHeaderStruct(bytes.left(47), 48); },
                                       "Error reading tide prediction header struct.");
  ExpectThrow<TavTideCurrentException>([] { TavTidePredictionHeaderStruct(QByteArray(), 48); },
                                       "Error reading tide prediction header struct.");
  ExpectThrow<TavTideCurrentException>([&] { TavCurrentPredictionHeaderStruct(bytes.left(10), 48); },
                                       "Error reading current prediction header struct.");
  ExpectThrow<TavTideCurrentException>([&] { TavMoonSunEventsHeaderStruct(bytes.left(31), 32); },
                                       "Error reading sun/moon header struct.");
  ExpectThrow<TavTideCurrentException>([&] { TavMoonSunEventsHeaderStruct(Buffer(bytes.left(31)), 32); },
                                       "Error reading sun/moon header struct.");
  // A smaller size copies fewer bytes: only Encoding is preset.
  const TavTidePredictionHeaderStruct four(bytes.left(4), 4);
  EXPECT_EQ(four.Encoding, 0x0403);
  EXPECT_EQ(four.Flags, 0u);
}

TEST(TavTideStation, SamplesAreTakenAtTheirNumber)
{
  const QByteArray bytes = QByteArray::fromHex("0100feff" "0200ff00" "0300");
  TavTideExtremes001Prediction e;
  e.Read(bytes, 1);
  EXPECT_EQ(e.Interval, 2);
  EXPECT_EQ(e.HeightDelta, 255);
  e.Read(bytes, 0);
  EXPECT_EQ(e.HeightDelta, -2);
  TavTideCurrent001Prediction c;
  c.Read(bytes, 0);
  EXPECT_EQ(c.Speed, -2);
  TavMoonPhase001Prediction p;
  p.Read(bytes, 4);
  EXPECT_EQ(p.Interval, 3);
  // A number past the bytes reads nothing rather than beyond them.
  e.Read(bytes, 2);
  EXPECT_EQ(e.Interval, 1);
  p.Read(bytes, 5);
  EXPECT_EQ(p.Interval, 3);
  TavMoonSun001Prediction m;
  m.Read(bytes, -1);
  EXPECT_EQ(m.Interval, 0);
}
