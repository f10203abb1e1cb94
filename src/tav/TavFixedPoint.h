// Rounding and 32-bit wrapping shared by the depth and height values (1/10000 metre counts).
#pragma once

#include "TavTypes.h"

#include <cmath>
#include <limits>

namespace TavLib {
namespace TavFixedPoint {

constexpr Int32 invalidValue = std::numeric_limits<Int32>::min();
constexpr Int32 maxValue = std::numeric_limits<Int32>::max();

// Nearest integer, halves away from zero, saturating at the 32-bit limits as the board's
// conversion does; NaN gives the invalid value.
inline Int32 Round(double value)
{
  if (std::isnan(value)) return invalidValue;
  double r = std::round(value);
  if (r <= static_cast<double>(invalidValue)) return invalidValue;
  if (r >= static_cast<double>(maxValue)) return maxValue;
  return static_cast<Int32>(r);
}

// A 64-bit result kept in 32 bits as two's complement, as the board's 32-bit arithmetic does.
inline Int32 Wrap(Int64 value) { return static_cast<Int32>(static_cast<UInt32>(static_cast<std::uint64_t>(value))); }

inline double Scaled(Int32 value, double factor)
{
  return value == invalidValue ? std::numeric_limits<double>::quiet_NaN() : value * factor;
}

}  // namespace TavFixedPoint
}  // namespace TavLib
