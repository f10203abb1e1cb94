// A depth as a signed count of 1/10000 metre, positive below the surface, with one reserved
// invalid value. Sums saturate; the raw operators (-, *, /, %) compute in 64 bits and keep the
// low 32 bits, and a divisor of 0 gives the invalid depth.
#pragma once

#include "TavFixedPoint.h"
#include "TavTypes.h"

#include <QString>

namespace TavLib {

// Stores a depth as one integer and converts to and from length units only at the edges, so that
// comparing and adding work on exact counts. Numbers convert implicitly to depths and are then
// taken as raw counts, not as metres. The sums, the raw operators and the comparisons treat the
// reserved invalid value differently, so the choice of operator decides whether an invalid operand
// is noticed.
enum TavDepthUnits : unsigned char { TavDepthUnits_Feet = 0, TavDepthUnits_Meters = 1, TavDepthUnits_Fathoms = 2 };

enum TavDepthSource : Int32 { TavDepthSource_None = 0, TavDepthSource_ENC = 1, TavDepthSource_HD = 2 };

class TavDepth {
 public:
  // Each of these units is a whole number of counts, so whole inches, feet or fathoms are stored
  // without loss. A fathom is 6 feet: 6 * 3048 = 18288.
  static constexpr Int32 UnitsPerInch = 254;
  static constexpr Int32 UnitsPerFoot = 3048;
  static constexpr Int32 UnitsPerYard = 9144;
  static constexpr Int32 UnitsPerFathom = 18288;
  static constexpr Int32 UnitsPerMillimeter = 10;
  static constexpr Int32 UnitsPerCentimeter = 100;
  static constexpr Int32 UnitsPerMeter = 10000;
  // Ordinary arithmetic must not produce this value by accident, which is why the sums stop one
  // short of it.
  static constexpr Int32 invalidValue = TavFixedPoint::invalidValue;
  static constexpr Int32 maxDepthValue = TavFixedPoint::maxValue;

  // A default depth is invalid, not 0; the surface has to be written as TavDepth(0).
  TavDepth() = default;
  // Takes raw counts: TavDepth(2) is 0.2 mm, while FromMeters(2.0) holds 20000. Being implicit, it
  // also lets the integer results of Wrap be returned as depths.
  TavDepth(int value) : m_value(value) {}
  // Also raw counts, rounded to a whole one; a value in metres belongs in FromMeters.
  TavDepth(double value) : m_value(TavFixedPoint::Round(value)) {}
  static TavDepth FromMeters(double meters);

  // The raw count without a validity check, so comparing two of these skips the invalid handling
  // of the operators below.
  Int32 value() const { return m_value; }

  // The factors from here on are the reciprocals of the unit constants, such as 1 / 254 for
  // inches; a depth of 10000 gives about 3.28 feet.
  double Inches() const { return TavFixedPoint::Scaled(m_value, 0.003937007874015748); }
  double Feet() const { return TavFixedPoint::Scaled(m_value, 0.00032808398950131233); }
  double Yards() const { return TavFixedPoint::Scaled(m_value, 0.00010936132983377078); }
  double Fathoms() const { return TavFixedPoint::Scaled(m_value, 5.468066491688539e-05); }
  double Millimeters() const { return TavFixedPoint::Scaled(m_value, 0.1); }
  double Centimeters() const { return TavFixedPoint::Scaled(m_value, 0.01); }
  double Meters() const { return TavFixedPoint::Scaled(m_value, 0.0001); }

  // The setters replace the whole depth and round to the nearest storable count: 1.5 feet becomes
  // 4572.
  void setInches(double v) { m_value = TavFixedPoint::Round(v * UnitsPerInch); }
  void setFeet(double v) { m_value = TavFixedPoint::Round(v * UnitsPerFoot); }
  void setYards(double v) { m_value = TavFixedPoint::Round(v * UnitsPerYard); }
  void setFathoms(double v) { m_value = TavFixedPoint::Round(v * UnitsPerFathom); }
  void setMillimeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerMillimeter); }
  void setCentimeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerCentimeter); }
  void setMeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerMeter); }

  // These test for an exact multiple, so several can hold at once: 18288 is whole in feet, yards
  // and fathoms, and 0 in every unit. The invalid value is not singled out.
  bool IsInches() const { return m_value % UnitsPerInch == 0; }
  bool IsFeet() const { return m_value % UnitsPerFoot == 0; }
  bool IsYards() const { return m_value % UnitsPerYard == 0; }
  bool IsFathoms() const { return m_value % UnitsPerFathom == 0; }
  bool IsMillimeters() const { return m_value % UnitsPerMillimeter == 0; }
  bool IsCentimeters() const { return m_value % UnitsPerCentimeter == 0; }
  bool IsMeters() const { return m_value % UnitsPerMeter == 0; }

  bool IsValid() const { return m_value != invalidValue; }
  bool IsInvalid() const { return m_value == invalidValue; }
  // Also true for a sum that was cut off at the limit.
  bool IsMaxDepth() const { return m_value == maxDepthValue; }

  // Saturating sums: invalid when either side is invalid, never wrapping.
  TavDepth operator+(const TavDepth& other) const { return add(other.m_value); }
  TavDepth operator+(int other) const { return add(other); }
  TavDepth operator+(double other) const;
  TavDepth& operator+=(const TavDepth& other);

  // Unlike the sums, this neither saturates nor checks validity: an invalid operand is subtracted
  // as an ordinary number.
  TavDepth operator-(const TavDepth& other) const { return TavFixedPoint::Wrap(Int64(m_value) - other.m_value); }
  TavDepth operator-(int other) const { return TavFixedPoint::Wrap(Int64(m_value) - other); }
  // The double overloads go through the rounding constructor instead of Wrap.
  TavDepth operator-(double other) const { return TavDepth(m_value - other); }
  // Multiplies raw counts, not metres. Two depths of 10 m give 100000 * 100000 = 10000000000, of
  // which the low 32 bits, 1410065408, remain.
  TavDepth operator*(const TavDepth& other) const { return TavFixedPoint::Wrap(Int64(m_value) * other.m_value); }
  TavDepth operator*(int other) const { return TavFixedPoint::Wrap(Int64(m_value) * other); }
  TavDepth operator*(double other) const { return TavDepth(m_value * other); }
  // The quotient is a plain ratio held as a depth: 6 m / 2 m gives a count of 3, not 3 m.
  TavDepth operator/(const TavDepth& other) const { return divide(other.m_value); }
  TavDepth operator/(int other) const { return divide(other); }
  TavDepth operator/(double other) const { return other == 0.0 ? TavDepth() : TavDepth(m_value / other); }
  // The result takes the sign of the left side, as in C++: -7 % 3 is -1.
  TavDepth operator%(const TavDepth& other) const { return remainder(other.m_value); }
  TavDepth operator%(int other) const { return remainder(other); }

  // Compares raw counts, so two invalid depths are equal although <= and >= are both false for
  // them. For the same reason !(a < b) does not imply a >= b.
  bool operator==(const TavDepth& other) const { return m_value == other.m_value; }
  bool operator!=(const TavDepth& other) const { return m_value != other.m_value; }
  bool operator==(int other) const { return m_value == other; }
  bool operator!=(int other) const { return m_value != other; }
  // False when either side is invalid.
  bool operator<(const TavDepth& other) const { return bothValid(other.m_value) && m_value < other.m_value; }
  bool operator>(const TavDepth& other) const { return bothValid(other.m_value) && m_value > other.m_value; }
  bool operator<=(const TavDepth& other) const { return bothValid(other.m_value) && m_value <= other.m_value; }
  bool operator>=(const TavDepth& other) const { return bothValid(other.m_value) && m_value >= other.m_value; }
  bool operator<(int other) const { return bothValid(other) && m_value < other; }
  bool operator>(int other) const { return bothValid(other) && m_value > other; }
  bool operator<=(int other) const { return bothValid(other) && m_value <= other; }
  bool operator>=(int other) const { return bothValid(other) && m_value >= other; }

  // "1.20 m", "3.0 ft", "0.5 fa"; an invalid depth gives "nan" in the pattern, another unit a
  // null text.
  QString ToString(TavDepthUnits units, int precision) const;
  // Whole units, truncated towards zero; null text when invalid.
  QString ToStringWhole(TavDepthUnits units) const;
  // The first `precision` decimals as an integer text; null when invalid or 0.
  QString ToStringFractional(TavDepthUnits units, int precision) const;
  // Neither this nor fractional checks for an invalid depth; the text methods do so before calling
  // them. An unknown unit gives 0.
  int whole(TavDepthUnits units) const;
  int fractional(TavDepthUnits units, int precision) const;

 private:
  TavDepth add(Int32 addend) const;
  TavDepth divide(Int32 divisor) const;
  TavDepth remainder(Int32 divisor) const;
  bool bothValid(Int32 other) const { return m_value != invalidValue && other != invalidValue; }

  Int32 m_value = invalidValue;
};

// The stored form in chart files.
struct TavDepthStruct {
  // The raw count as stored, taken over unchanged, so the reserved value in a file reads as an
  // invalid depth.
  Int32 Value;
  TavDepth ToTavDepth() const { return TavDepth(static_cast<int>(Value)); }
};

}  // namespace TavLib
