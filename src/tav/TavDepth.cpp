// Depth sums that saturate, raw arithmetic that keeps 32 bits, and the depth texts.
#include "TavDepth.h"

#include <cmath>

namespace TavLib {

// Implements the parts of the depth type that need range checks or text. The integer sums go
// through add, which settles invalid and zero operands before s_saturatedSum clamps the rest. The
// two partial text methods build on whole and fractional, which share s_unitsPer, whereas ToString
// formats the converted floating-point value.
TavDepth TavDepth::FromMeters(double meters)
{
  TavDepth d;
  d.setMeters(meters);
  return d;
}

// The saturated value of left + addend (addend not 0): never wraps, never becomes invalid.
static Int32 s_saturatedSum(Int32 left, Int64 addend)
{
  Int64 sum = Int64(left) + addend;
  if (addend > 0 && sum > TavDepth::maxDepthValue) return TavDepth::maxDepthValue;
  // Stops one above the reserved value, since landing on it would turn a very negative but valid
  // depth into an invalid one.
  if (addend < 0 && sum <= TavDepth::invalidValue) return TavDepth::invalidValue + 1;
  return static_cast<Int32>(sum);
}

TavDepth TavDepth::add(Int32 addend) const
{
  if (IsInvalid() || addend == invalidValue) return TavDepth();
  if (addend == 0) return *this;
  return s_saturatedSum(m_value, addend);
}

TavDepth TavDepth::operator+(double other) const
{
  Int32 n = TavFixedPoint::Round(other);
  if (IsInvalid() || n == invalidValue) return TavDepth();
  Int64 sum = Int64(m_value) + n;
  if ((n > 0 && sum > maxDepthValue) || (n < 0 && sum <= invalidValue)) return s_saturatedSum(m_value, n);
  // The rounded n serves only the range check. Here the unrounded addend is used, so rounding
  // happens once, on the sum.
  return TavDepth(m_value + other);
}

TavDepth& TavDepth::operator+=(const TavDepth& other)
{
  *this = *this + other;
  return *this;
}

TavDepth TavDepth::divide(Int32 divisor) const
{
  if (divisor == 0) return TavDepth();
  // Truncates towards zero. The 64-bit quotient matters for the smallest 32-bit value divided by
  // -1, which does not fit in 32 bits.
  return TavFixedPoint::Wrap(Int64(m_value) / divisor);
}

TavDepth TavDepth::remainder(Int32 divisor) const
{
  if (divisor == 0) return TavDepth();
  return TavFixedPoint::Wrap(Int64(m_value) % divisor);
}

// Units per whole unit of a text unit; 0 for a unit that has no text.
static Int32 s_unitsPer(TavDepthUnits units)
{
  switch (units) {
    case TavDepthUnits_Feet: return TavDepth::UnitsPerFoot;
    case TavDepthUnits_Meters: return TavDepth::UnitsPerMeter;
    case TavDepthUnits_Fathoms: return TavDepth::UnitsPerFathom;
  }
  // Reached when a unit byte, for instance one cast from a file, matches no enumerator.
  return 0;
}

QString TavDepth::ToString(TavDepthUnits units, int precision) const
{
  switch (units) {
    case TavDepthUnits_Feet: return QString("%1 ft").arg(QString::number(Feet(), 'f', precision));
    case TavDepthUnits_Meters: return QString("%1 m").arg(QString::number(Meters(), 'f', precision));
    case TavDepthUnits_Fathoms: return QString("%1 fa").arg(QString::number(Fathoms(), 'f', precision));
  }
  return QString();
}

int TavDepth::whole(TavDepthUnits units) const
{
  Int32 per = s_unitsPer(units);
  return per == 0 ? 0 : m_value / per;
}

int TavDepth::fractional(TavDepthUnits units, int precision) const
{
  Int32 per = s_unitsPer(units);
  if (per == 0 || precision < 0) return 0;
  Int64 scale = 1;
  for (int i = 0; i < precision && i < 9; ++i) scale *= 10;  // 10^precision as a 32-bit int
  // The remainder has the sign of the depth, so flipping the scale as well makes the fraction
  // non-negative.
  if (m_value < 0) scale = -scale;
  // Truncates: 12399 in metres with precision 2 gives 100 * 2399 / 10000 = 23, whereas ToString
  // rounds the same depth to "1.24 m". The cap of nine digits keeps the result within an int.
  return static_cast<int>(scale * (m_value % per) / per);
}

QString TavDepth::ToStringWhole(TavDepthUnits units) const
{
  if (IsInvalid()) return QString();
  // as "%1" takes the number, without the format's own text
  return QString::number(whole(units));
}

QString TavDepth::ToStringFractional(TavDepthUnits units, int precision) const
{
  if (IsInvalid()) return QString();
  int fraction = fractional(units, precision);
  if (fraction == 0) return QString();
  return QString::number(fraction);
}

}  // namespace TavLib
