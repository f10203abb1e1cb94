// A height as a signed count of 1/10000 metre, positive upwards, with the depth's invalid
// value. Its arithmetic is raw: computed in 64 bits and kept in 32, a divisor of 0 giving the
// invalid height; comparisons are on the raw count.
#pragma once

#include "TavDepth.h"
#include "TavFixedPoint.h"

namespace TavLib {

// Converts between lengths in several units and one 32-bit count, and does arithmetic on that
// count. The setters scale and round into the count, the getters scale it back out, and the Is
// tests for units ask whether it is a whole multiple. Height and integer operands are combined in
// 64 bits and brought back by TavFixedPoint::Wrap, while double operands go through the rounding
// constructor. No operator looks for an invalid operand first, so a caller has to ask IsValid
// before calculating.
class TavHeight {
 public:
  // The imperial factors are exact because an inch is 25.4 mm, or 254 units; a foot is 12 * 254 =
  // 3048, a yard three feet and a fathom six.
  static constexpr Int32 UnitsPerInch = 254;
  static constexpr Int32 UnitsPerFoot = 3048;
  static constexpr Int32 UnitsPerYard = 9144;
  static constexpr Int32 UnitsPerFathom = 18288;
  static constexpr Int32 UnitsPerMillimeter = 10;
  static constexpr Int32 UnitsPerCentimeter = 100;
  static constexpr Int32 UnitsPerMeter = 10000;
  static constexpr Int32 invalidValue = TavFixedPoint::invalidValue;
  static constexpr Int32 maxHeightValue = TavFixedPoint::maxValue;

  TavHeight() = default;
  // Both number constructors take a count of units, not metres: TavHeight(5) is 0.0005 m. Being
  // implicit, they also let the operators return a bare number as a height.
  TavHeight(int value) : m_value(value) {}
  TavHeight(double value) : m_value(TavFixedPoint::Round(value)) {}
  // The negated depth; an invalid depth gives an invalid height.
  explicit TavHeight(const TavDepth& depth)
      : m_value(depth.IsValid() ? TavFixedPoint::Wrap(-Int64(depth.value())) : invalidValue) {}

  Int32 value() const { return m_value; }

  // The factors from here to Meters are the reciprocals of the UnitsPer constants and must change
  // with them: 1/254 makes 508 units 2 inches.
  double Inches() const { return TavFixedPoint::Scaled(m_value, 0.003937007874015748); }
  double Feet() const { return TavFixedPoint::Scaled(m_value, 0.00032808398950131233); }
  double Yards() const { return TavFixedPoint::Scaled(m_value, 0.00010936132983377078); }
  double Fathoms() const { return TavFixedPoint::Scaled(m_value, 5.468066491688539e-05); }
  double Millimeters() const { return TavFixedPoint::Scaled(m_value, 0.1); }
  double Centimeters() const { return TavFixedPoint::Scaled(m_value, 0.01); }
  double Meters() const { return TavFixedPoint::Scaled(m_value, 0.0001); }

  // Rounding comes after the scaling, so a fraction of an inch survives: 1.5 inches is stored as
  // 381 units.
  void setInches(double v) { m_value = TavFixedPoint::Round(v * UnitsPerInch); }
  void setFeet(double v) { m_value = TavFixedPoint::Round(v * UnitsPerFoot); }
  void setYards(double v) { m_value = TavFixedPoint::Round(v * UnitsPerYard); }
  void setFathoms(double v) { m_value = TavFixedPoint::Round(v * UnitsPerFathom); }
  void setMillimeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerMillimeter); }
  void setCentimeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerCentimeter); }
  void setMeters(double v) { m_value = TavFixedPoint::Round(v * UnitsPerMeter); }

  // Zero and negative multiples pass as well: -508 and 0 are whole inches, while 300 leaves 46 and
  // is not. Validity is a separate question for IsValid.
  bool IsInches() const { return m_value % UnitsPerInch == 0; }
  bool IsFeet() const { return m_value % UnitsPerFoot == 0; }
  bool IsYards() const { return m_value % UnitsPerYard == 0; }
  bool IsFathoms() const { return m_value % UnitsPerFathom == 0; }
  bool IsMillimeters() const { return m_value % UnitsPerMillimeter == 0; }
  bool IsCentimeters() const { return m_value % UnitsPerCentimeter == 0; }
  bool IsMeters() const { return m_value % UnitsPerMeter == 0; }

  bool IsValid() const { return m_value != invalidValue; }
  bool IsInvalid() const { return m_value == invalidValue; }
  bool IsMaxHeight() const { return m_value == maxHeightValue; }

  // Widening one operand first keeps the sum clear of signed 32-bit overflow, which is undefined
  // in C++: 2000000000 + 2000000000 reaches Wrap as 4000000000.
  TavHeight operator+(const TavHeight& other) const { return TavFixedPoint::Wrap(Int64(m_value) + other.m_value); }
  TavHeight operator+(int other) const { return TavFixedPoint::Wrap(Int64(m_value) + other); }
  TavHeight operator+(double other) const { return TavHeight(m_value + other); }
  TavHeight operator-(const TavHeight& other) const { return TavFixedPoint::Wrap(Int64(m_value) - other.m_value); }
  TavHeight operator-(int other) const { return TavFixedPoint::Wrap(Int64(m_value) - other); }
  TavHeight operator-(double other) const { return TavHeight(m_value - other); }
  // The counts multiply without rescaling: 1 m times 1 m is 10000 * 10000 = 100000000 units, which
  // reads as 10000 m.
  TavHeight operator*(const TavHeight& other) const { return TavFixedPoint::Wrap(Int64(m_value) * other.m_value); }
  TavHeight operator*(int other) const { return TavFixedPoint::Wrap(Int64(m_value) * other); }
  // The factor is not rounded beforehand, so its fraction counts: 100 * 1.25 gives 125 units.
  TavHeight operator*(double other) const { return TavHeight(m_value * other); }
  // The quotient of two heights is a plain ratio held as a count: 20000 / 10000 gives 2 units, not
  // 2 m.
  TavHeight operator/(const TavHeight& other) const { return divide(other.m_value); }
  TavHeight operator/(int other) const { return divide(other); }
  // Zero, including -0.0, is caught before dividing, since the infinity or NaN it would produce
  // has no count to round to.
  TavHeight operator/(double other) const { return other == 0.0 ? TavHeight() : TavHeight(m_value / other); }
  TavHeight operator%(const TavHeight& other) const { return remainder(other.m_value); }
  TavHeight operator%(int other) const { return remainder(other); }
  TavHeight operator%(double other) const { return other == 0.0 ? TavHeight() : TavHeight(std::fmod(m_value, other)); }

  bool operator==(const TavHeight& other) const { return m_value == other.m_value; }
  bool operator==(int other) const { return m_value == other; }
  bool operator==(double other) const { return m_value == other; }
  bool operator<(const TavHeight& other) const { return m_value < other.m_value; }
  bool operator<(int other) const { return m_value < other; }
  bool operator<(double other) const { return m_value < other; }
  bool operator>(const TavHeight& other) const { return m_value > other.m_value; }
  bool operator>(int other) const { return m_value > other; }
  bool operator>(double other) const { return m_value > other; }

 private:
  // Integer division drops the fraction towards zero, so -7 / 2 gives -3. The 64-bit dividend also
  // allows the lowest 32-bit value to be divided by -1, whose quotient does not fit in 32 bits.
  TavHeight divide(Int32 divisor) const
  {
    return divisor == 0 ? TavHeight() : TavHeight(TavFixedPoint::Wrap(Int64(m_value) / divisor));
  }
  // The result takes the sign of the dividend: -7 % 2 gives -1.
  TavHeight remainder(Int32 divisor) const
  {
    return divisor == 0 ? TavHeight() : TavHeight(TavFixedPoint::Wrap(Int64(m_value) % divisor));
  }

  // Starting out invalid is what lets divide and remainder return TavHeight() for a zero divisor.
  Int32 m_value = invalidValue;
};

// The stored form in chart files.
struct TavHeightStruct {
  Int32 Value;
  TavHeight ToTavHeight() const { return TavHeight(static_cast<int>(Value)); }
};

}  // namespace TavLib
