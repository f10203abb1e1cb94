// A time span in milliseconds. Sums and differences wrap in 64 bits rather than overflow.
#pragma once

#include "TavTypes.h"

#include <limits>

namespace TavLib {

class TavTimeSpan {
 public:
  static constexpr Int64 invalidValue = std::numeric_limits<Int64>::min();

  TavTimeSpan() = default;
  explicit TavTimeSpan(Int64 milliseconds) : m_milliseconds(milliseconds) {}

  Int64 milliseconds() const { return m_milliseconds; }

  TavTimeSpan operator+(const TavTimeSpan& other) const { return *this + other.m_milliseconds; }
  TavTimeSpan operator+(Int64 other) const { return TavTimeSpan(wrap(m_milliseconds, other, 1)); }
  TavTimeSpan operator-(const TavTimeSpan& other) const { return *this - other.m_milliseconds; }
  TavTimeSpan operator-(Int64 other) const { return TavTimeSpan(wrap(m_milliseconds, other, -1)); }
  bool operator==(const TavTimeSpan& other) const { return m_milliseconds == other.m_milliseconds; }
  bool operator<(const TavTimeSpan& other) const { return m_milliseconds < other.m_milliseconds; }
  bool operator<(Int64 other) const { return m_milliseconds < other; }

 private:
  static Int64 wrap(Int64 a, Int64 b, int sign)
  {
    std::uint64_t ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
    return static_cast<Int64>(sign > 0 ? ua + ub : ua - ub);
  }

  Int64 m_milliseconds = 0;
};

// The stored form in chart files.
struct TavTimeSpanStruct {
  Int64 Milliseconds;
  TavTimeSpan ToTavTimeSpan() const { return TavTimeSpan(Milliseconds); }
};

}  // namespace TavLib
