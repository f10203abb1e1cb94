// Depth, height, speed, sounding and time values: rounding, saturation, invalid values, texts
// and the sounding records as stored.
#include "TavDateTime.h"
#include "TavDepth.h"
#include "TavDepthRange.h"
#include "TavHeight.h"
#include "TavLocation.h"
#include "TavSounding.h"
#include "TavSpeed.h"
#include "TavTimeSpan.h"

#include "TavException.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TavLib;

namespace {

// The tables below take this as the lowest 32-bit value, with no valid depth beneath it. The
// smallest valid depth is therefore kInvalid + 1, one step above the invalid mark, and kMax is the
// top of the range.
constexpr Int32 kInvalid = TavDepth::invalidValue;
constexpr Int32 kMax = TavDepth::maxDepthValue;

// Wraps the setter so that a depth in feet can stand as an expression inside a table row.
TavDepth feet(double v)
{
  TavDepth d;
  d.setFeet(v);
  return d;
}

// The bytes go in before the open, because QBuffer ignores setData once it is open. The returned
// buffer stands at position 0, and each record read moves it forward.
QSharedPointer<QBuffer> bufferOf(const QByteArray& bytes)
{
  QSharedPointer<QBuffer> b(new QBuffer);
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}

// Sets the vertex encoding and nothing else, since that is the one header field the sounding tests
// vary.
VectorTileHeaderStruct encoding(int e)
{
  VectorTileHeaderStruct h;
  h.m_vertexEncoding = static_cast<byte>(e);
  return h;
}

}  // namespace

// Raw values count tenths of a millimetre, so one foot is 0.3048 m = 3048. The conversions round
// after scaling: 0.00005 m × 10000 = 0.5 becomes 1, and -0.5 becomes -1. A value too large for 32
// bits sticks at the maximum, while NaN becomes the invalid depth.
TEST(TavDepth, ConstructionAndUnitsRoundHalvesAwayFromZero)
{
  struct Case {
    const char* what;
    TavDepth depth;
    Int32 raw;
  } cases[] = {
      {"default", TavDepth(), kInvalid},
      {"int", TavDepth(12345), 12345},
      {"double 2.5", TavDepth(2.5), 3},
      {"double -2.5", TavDepth(-2.5), -3},
      {"double NaN", TavDepth(std::nan("")), kInvalid},
      {"1 foot", feet(1.0), 3048},
      {"NaN feet", feet(std::nan("")), kInvalid},
      {"+0.00005 m", TavDepth::FromMeters(0.00005), 1},
      {"-0.00005 m", TavDepth::FromMeters(-0.00005), -1},
      {"1e12 m saturates", TavDepth::FromMeters(1e12), kMax},
  };
  for (const Case& c : cases) EXPECT_EQ(c.depth.value(), c.raw) << c.what;
  EXPECT_DOUBLE_EQ(TavDepth(3048).Feet(), 1.0);
  EXPECT_DOUBLE_EQ(TavDepth(18288).Fathoms(), 1.0);
  EXPECT_DOUBLE_EQ(TavDepth(254).Inches(), 1.0);
  EXPECT_DOUBLE_EQ(TavDepth(12000).Meters(), 1.2);
  // The invalid depth must come out as NaN; scaled like an ordinary number it would pass for a
  // real depth of about -214748 m.
  EXPECT_TRUE(std::isnan(TavDepth().Feet()));
  EXPECT_TRUE(std::isnan(TavDepth().Meters()));
  // A whole number of feet counts whatever its sign: -6096 is -2 feet exactly, while 6097 is one
  // unit past 2 feet.
  EXPECT_TRUE(TavDepth(-6096).IsFeet());
  EXPECT_FALSE(TavDepth(6097).IsFeet());
  EXPECT_TRUE(TavDepth(kMax).IsMaxDepth());
}

// Integer sums stop at the ends of the valid range: kMax - 100 + 1000 stays kMax, and a sum that
// would fall to or below kInvalid stops at kInvalid + 1, so two valid depths cannot add up to the
// invalid one. Double addends round first-class fractions, 7 + 0.6 giving 8, and stick at kMax
// too, but far below the range they give the invalid value instead of the smallest valid one.
TEST(TavDepth, SumsSaturateAndCarryTheInvalidValue)
{
  struct Case {
    const char* what;
    TavDepth result;
    Int32 raw;
  } cases[] = {
      {"overflow sticks at max", TavDepth(kMax - 100) + TavDepth(1000), kMax},
      {"underflow sticks at smallest valid", TavDepth(kInvalid + 1 + 100) + TavDepth(-1000), kInvalid + 1},
      {"reaching the invalid value", TavDepth(kInvalid + 1) + (-1), kInvalid + 1},
      {"invalid left", TavDepth() + TavDepth(5), kInvalid},
      {"invalid right", TavDepth(5) + TavDepth(), kInvalid},
      {"zero addend", TavDepth(7) + 0, 7},
      {"plain", TavDepth(7) + 5, 12},
      {"double", TavDepth(7) + 0.6, 8},
      {"double NaN", TavDepth(7) + std::nan(""), kInvalid},
      {"double overflow", TavDepth(kMax - 1) + 10.0, kMax},
      {"double far below", TavDepth(0) + -1e12, kInvalid},
      {"double on invalid", TavDepth() + 1.0, kInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.value(), c.raw) << c.what;
  TavDepth d(10);
  d += TavDepth(kMax);
  EXPECT_EQ(d, kMax);
  // An overflowed sum must still be told apart from a missing depth, since callers test for the
  // latter by comparing with a default depth.
  EXPECT_TRUE(TavDepth(kMax - 100) + TavDepth(1000) != TavDepth());
}

// Unlike sums, these operators neither saturate nor carry the invalid value: kInvalid - 1 wraps to
// kMax, and 0x10000 × 0x10000 = 2^32 leaves 0 in the low 32 bits. Division by zero gives the
// invalid depth. The smallest value divided by -1 has no 32-bit result and would be undefined as a
// plain C++ division, so it is expected to stay as it was. Double results round halves away from
// zero: 10 × 0.25 = 2.5 becomes 3.
TEST(TavDepth, RawOperatorsKeep32BitsAndRefuseZeroDivisors)
{
  struct Case {
    const char* what;
    TavDepth result;
    Int32 raw;
  } cases[] = {
      {"difference", TavDepth(10) - TavDepth(25), -15},
      {"difference wraps", TavDepth(kInvalid) - 1, kMax},
      {"product", TavDepth(300) * 7, 2100},
      {"product wraps", TavDepth(0x10000) * TavDepth(0x10000), 0},
      {"quotient truncates", TavDepth(-7) / 2, -3},
      {"quotient of the smallest by -1", TavDepth(kInvalid) / -1, kInvalid},
      {"quotient by 0", TavDepth(7) / 0, kInvalid},
      {"remainder keeps the left sign", TavDepth(-7) % TavDepth(3), -1},
      {"remainder by 0", TavDepth(7) % 0, kInvalid},
      {"double difference", TavDepth(10) - 2.5, 8},
      {"double product", TavDepth(10) * 0.25, 3},
      {"double quotient", TavDepth(10) / 4.0, 3},
      {"double quotient by 0", TavDepth(10) / 0.0, kInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.value(), c.raw) << c.what;
}

// Ordering against the invalid depth is false in both directions, even for invalid <= invalid,
// while equality compares raw values. So !(a < b) does not imply a >= b, and code that sorts or
// clamps depths has to handle the invalid one first.
TEST(TavDepth, ComparisonsWithTheInvalidDepth)
{
  TavDepth invalid, five(5);
  EXPECT_FALSE(invalid < five);
  EXPECT_FALSE(invalid > five);
  EXPECT_FALSE(five < invalid);
  EXPECT_FALSE(five > invalid);
  EXPECT_FALSE(invalid <= invalid);
  EXPECT_FALSE(five >= invalid);
  EXPECT_FALSE(invalid < 5);
  EXPECT_TRUE(invalid == TavDepth());
  EXPECT_TRUE(five <= 5 && five >= 5 && five < 6 && five > 4);
  EXPECT_TRUE(invalid == kInvalid);
}

// The whole part truncates towards zero and keeps the sign, while the fraction drops it: -1.5 m
// gives "-1" and "5". The fraction is a plain number without leading zeros, so 1.05 m at two
// places is "5". 7620 units are 2.5 feet, whose whole part is "2".
TEST(TavDepth, Texts)
{
  struct Case {
    QString text;
    QString expected;
  } cases[] = {
      {TavDepth(12000).ToString(TavDepthUnits_Meters, 2), "1.20 m"},
      {TavDepth().ToString(TavDepthUnits_Feet, 1), "nan ft"},
      {TavDepth(18288 * 3).ToString(TavDepthUnits_Fathoms, 0), "3 fa"},
      {TavDepth(-15000).ToStringWhole(TavDepthUnits_Meters), "-1"},
      {TavDepth(-15000).ToStringFractional(TavDepthUnits_Meters, 1), "5"},
      {TavDepth(10500).ToStringFractional(TavDepthUnits_Meters, 2), "5"},
      {TavDepth(7000).ToStringWhole(static_cast<TavDepthUnits>(7)), "0"},
      {TavDepth(6096 + 1524).ToStringWhole(TavDepthUnits_Feet), "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
  // A null string marks that there is nothing to show: an unknown unit in ToString, a fraction of
  // zero, or a part of the invalid depth. The whole part in an unknown unit is "0" instead.
  EXPECT_TRUE(TavDepth(12000).ToString(static_cast<TavDepthUnits>(7), 2).isNull());
  EXPECT_TRUE(TavDepth(10000).ToStringFractional(TavDepthUnits_Meters, 1).isNull());
  EXPECT_TRUE(TavDepth().ToStringWhole(TavDepthUnits_Meters).isNull());
  EXPECT_TRUE(TavDepth().ToStringFractional(TavDepthUnits_Meters, 1).isNull());
  EXPECT_EQ(TavDepth(-15000).fractional(TavDepthUnits_Meters, 1), 5);
  // kMax is 214748.3647 m, and .3647 × 10^9 = 364700000.
  EXPECT_EQ(TavDepth(kMax).fractional(TavDepthUnits_Meters, 12), 364700000);  // 10^precision held to 9 digits
}

// The two shadings hold separate brush objects of the same colour and still compare equal, so the
// comparison looks at the brushes and not at their pointers. A different fill style alone makes
// them unequal.
TEST(TavDepthRange, ContainsBothEndsAndShadingsCompareByBrush)
{
  TavDepthRange r(10, 20);
  EXPECT_TRUE(r.contains(10));
  EXPECT_TRUE(r.contains(20));
  EXPECT_FALSE(r.contains(21));
  EXPECT_FALSE(r.contains(TavDepth()));
  TavDepthRangeShadings a, b;
  a.m_shadings.push_back({r, QBrushPtr(new QBrush(Qt::blue))});
  b.m_shadings.push_back({r, QBrushPtr(new QBrush(Qt::blue))});
  EXPECT_TRUE(a == b);
  b.m_shadings[0].m_brush.reset(new QBrush(Qt::blue, Qt::Dense4Pattern));
  EXPECT_FALSE(a == b);
  b.m_shadings.push_back(a.m_shadings[0]);
  EXPECT_FALSE(a == b);
}

// A height is the depth with its sign turned, and the invalid depth needs its own path because
// negating the lowest 32-bit value overflows. Sums wrap here where depth sums saturate: the
// maximum plus 1 becomes the invalid value.
TEST(TavHeight, RawArithmeticAndConversions)
{
  EXPECT_EQ(TavHeight(TavDepth(25000)).value(), -25000);
  EXPECT_TRUE(TavHeight(TavDepth()).IsInvalid());
  EXPECT_TRUE(TavHeight().IsInvalid());
  EXPECT_DOUBLE_EQ(TavHeight(12345).Millimeters(), 1234.5);
  EXPECT_TRUE(std::isnan(TavHeight().Millimeters()));
  struct Case {
    const char* what;
    TavHeight result;
    Int32 raw;
  } cases[] = {
      {"sum", TavHeight(5) + TavHeight(7), 12},
      {"sum wraps", TavHeight(TavHeight::maxHeightValue) + 1, kInvalid},
      {"difference wraps", TavHeight(kInvalid) - TavHeight(1), kMax},
      {"product", TavHeight(-4) * 3, -12},
      {"quotient", TavHeight(9) / TavHeight(2), 4},
      {"quotient by 0", TavHeight(9) / 0, kInvalid},
      {"remainder by 0", TavHeight(9) % TavHeight(0), kInvalid},
      {"double sum", TavHeight(5) + 0.5, 6},
      {"double NaN", TavHeight(5) * std::nan(""), kInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.value(), c.raw) << c.what;
  EXPECT_TRUE(TavHeight() < TavHeight(-5));  // plain comparison: invalid is the smallest
  // The comparison is made in floating point: 2.5 rounded to a raw value would be 3, and 3 > 3
  // would fail.
  EXPECT_TRUE(TavHeight(3) > 2.5);
  EXPECT_TRUE(TavHeight(3) == 3.0);
  EXPECT_TRUE(TavHeight(TavHeight::maxHeightValue).IsMaxHeight());
}

// One knot divided by 0.539957 is about 1.852 km/h. A unit code that is not known, on either side,
// hands the speed back unchanged.
TEST(TavSpeed, ConvertsByTheFixedDivisors)
{
  EXPECT_FLOAT_EQ(TavSpeed::Convert(TavSpeedUnits_Knots, TavSpeedUnits_KilometersPerHour, 1.0f), 1.0f / 0.539957f);
  EXPECT_FLOAT_EQ(TavSpeed::Convert(TavSpeedUnits_MilesPerHour, TavSpeedUnits_Knots, 10.0f), 10.0f / 1.15078f);
  EXPECT_FLOAT_EQ(TavSpeed::Convert(TavSpeedUnits_KilometersPerHour, TavSpeedUnits_MilesPerHour, 1.0f),
                  1.0f / 1.60934f);
  EXPECT_FLOAT_EQ(TavSpeed::Convert(TavSpeedUnits_Knots, TavSpeedUnits_Knots, 3.5f), 3.5f);
  EXPECT_FLOAT_EQ(TavSpeed::Convert(5, TavSpeedUnits_Knots, 3.5f), 3.5f);
  EXPECT_FLOAT_EQ(TavSpeed::Convert(TavSpeedUnits_Knots, 9, 3.5f), 3.5f);
}

// Encodings 0 and 4 use 6-byte records, 1 and 5 use 8, 2 and 6 use 12. Coordinates are unsigned
// fractions of the full range, scaled by the last argument: 0x80000000 / 2^32 × 256 = 128. The
// depth is a signed 32-bit value stored without scaling, so the invalid value passes through too.
// The explicit lengths keep the NUL bytes in the literals.
TEST(TavSounding, RecordsOfEachSize)
{
  struct Case {
    int encoding;
    QByteArray bytes;
    double x, y;
    Int32 depth;
  } cases[] = {
      // x, y, then the depth, little-endian and packed
      {0, QByteArray("\xFF\x00\x10\x27\x00\x00", 6), 256.0, 0.0, 10000},
      {4, QByteArray("\x80\x40\xF0\xD8\xFF\xFF", 6), 128 * 0.003921569f * 256, 64 * 0.003921569f * 256, -10000},
      {1, QByteArray("\xFF\xFF\x00\x00\x39\x30\x00\x00", 8), 256.0, 0.0, 12345},
      {5, QByteArray("\x00\x80\xFF\x7F\x01\x00\x00\x00", 8), 32768 / 65535.0f * 256, 32767 / 65535.0f * 256, 1},
      {2, QByteArray("\x00\x00\x00\x80\x00\x00\x00\x40\xFF\xFF\xFF\x7F", 12), 128.0, 64.0, kMax},
      {6, QByteArray("\x00\x00\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x80", 12), 0.0, 192.0, kInvalid},
  };
  for (const Case& c : cases) {
    TavSounding s(bufferOf(c.bytes), encoding(c.encoding), 256.0f);
    EXPECT_NEAR(s.m_position.x(), c.x, 1e-3) << c.encoding;
    EXPECT_NEAR(s.m_position.y(), c.y, 1e-3) << c.encoding;
    EXPECT_EQ(s.m_depth.value(), c.depth) << c.encoding;
  }
  // two records in a row: each read takes exactly its size
  QSharedPointer<QBuffer> two = bufferOf(QByteArray("\x01\x02\x03\x00\x00\x00\x04\x05\x06\x00\x00\x00", 12));
  // Declarators run left to right, so first takes bytes 0 to 5 and second bytes 6 to 11. A scale
  // of 255 makes each byte coordinate come out as its own value.
  TavSounding first(two, encoding(0), 255.0f), second(two, encoding(0), 255.0f);
  EXPECT_EQ(first.m_depth, 3);
  EXPECT_EQ(second.m_depth, 6);
  EXPECT_NEAR(second.m_position.x(), 4.0, 1e-5);
}

TEST(TavSounding, BadRecordsGiveTheirNamedErrors)
{
  // Turns the outcome into text, with a prefix that tells the exception type apart as well as its
  // message.
  auto message = [](QSharedPointer<QBuffer> buffer, int e) -> std::string {
    try {
      TavSounding s(buffer, encoding(e), 256.0f);
    } catch (const TavNotImplementedException& x) {
      return std::string("not implemented: ") + x.what();
    } catch (const TavException& x) {
      return x.what();
    }
    return "no error";
  };
  // Twelve bytes suffice for the largest record, so encodings 3 and 7 fail for the encoding and
  // not for the length. The next three buffers are each one byte short of their record.
  QByteArray twelve(12, '\0');
  EXPECT_EQ(message(bufferOf(twelve), 3), "not implemented: Unsupported vertex encoding");
  EXPECT_EQ(message(bufferOf(twelve), 7), "not implemented: Unsupported vertex encoding");
  EXPECT_EQ(message(bufferOf(QByteArray(7, '\0')), 1), "Unable to decode Sounding16");
  EXPECT_EQ(message(bufferOf(QByteArray(5, '\0')), 4), "Unable to decode Sounding8");
  EXPECT_EQ(message(bufferOf(QByteArray(11, '\0')), 6), "Unable to decode Sounding32");
  QSharedPointer<QBuffer> closed(new QBuffer);
  EXPECT_EQ(message(closed, 0), "Error reading Sounding");
  EXPECT_EQ(message(QSharedPointer<QBuffer>(), 0), "Error reading Sounding");
}

// 3723004 ms is 1 h 2 min 3 s and 4 ms; the text drops the milliseconds. It is formed in UTC, so
// it does not depend on the machine's time zone, and times before 1970 count backwards from the
// epoch.
TEST(TavTime, DateTimesAndSpans)
{
  TavDateTime t(946684800000LL + 3723004);  // 2000-01-01 01:02:03.004 UTC
  EXPECT_EQ(t.toString(), "2000-01-01 01:02:03");
  EXPECT_EQ(t.toQDateTime().timeSpec(), Qt::UTC);
  EXPECT_EQ(t.toQDateTime().toMSecsSinceEpoch(), t.msecSinceEpoch());
  EXPECT_EQ(TavDateTime(-1000).toString(), "1969-12-31 23:59:59");
  EXPECT_TRUE(TavDateTime(1) < TavDateTime(2));
  EXPECT_EQ((TavDateTimeStruct{42}).ToTavDateTime(), TavDateTime(42));
  TavTimeSpan a(1500), b(-2500);
  EXPECT_EQ((a + b).milliseconds(), -1000);
  EXPECT_EQ((a - b).milliseconds(), 4000);
  EXPECT_EQ((a + 500).milliseconds(), 2000);
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a < 1501);
  EXPECT_EQ((TavTimeSpan(TavTimeSpan::invalidValue) - 1).milliseconds(), INT64_MAX);  // wraps, no overflow
  EXPECT_EQ((TavTimeSpanStruct{7}).ToTavTimeSpan(), TavTimeSpan(7));
  EXPECT_EQ((TavDepthStruct{-3}).ToTavDepth(), -3);
}

// Longitude is the second member. 190° folds to -170°, and (-170 + 180) / 360 = 10 / 360 of the
// world's width.
TEST(TavLocation, RootOfTheOriginIsTheCentre)
{
  EXPECT_EQ((TavLocation{0, 0}).ToRoot(), QPointF(0.5, 0.5));
  QPointF east = TavLocation{0, 190}.ToRoot();
  EXPECT_NEAR(east.x(), 10.0 / 360.0, 1e-7);  // folded to −170°
}

TEST(TavDepth, EdgesOfTheRange)
{
  EXPECT_EQ((TavDepth(0x7FFFFFFE) + TavDepth(5)).value(), 0x7FFFFFFF);
  EXPECT_EQ((TavDepth(Int32(0x80000001)) + TavDepth(-5)).value(), Int32(0x80000001));
  TavDepth foot;
  foot.setFeet(1);
  EXPECT_EQ(foot.value(), 3048);
  // Checks all four orderings from both sides with the invalid depth, at zero, below it and at the
  // top of the range.
  for (const TavDepth& valid : {TavDepth(0), TavDepth(-5), TavDepth(0x7FFFFFFF)}) {
    EXPECT_FALSE(valid < TavDepth() || valid > TavDepth() || valid <= TavDepth() || valid >= TavDepth());
    EXPECT_FALSE(TavDepth() < valid || TavDepth() > valid || TavDepth() <= valid || TavDepth() >= valid);
  }
  // As raw numbers the invalid value is below 0, so the comparison with a plain integer needs the
  // same guard.
  EXPECT_FALSE(TavDepth() < 0);
}
