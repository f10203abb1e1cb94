// The engine's stopwatch.
#include "PerformanceTimer.h"

#include <cstdint>

namespace TavLib {

namespace {

constexpr int64_t MicrosPerSecond = 1000000;

// A microseconds part of a second or more carried into the seconds.
void normalise(timeval& t)
{
  if (t.tv_usec <= 999999) return;
  t.tv_sec += t.tv_usec / MicrosPerSecond;
  t.tv_usec %= MicrosPerSecond;
}

}  // namespace

void PerformanceTimer::Start() { gettimeofday(&m_beginTime, nullptr); }
void PerformanceTimer::Stop() { gettimeofday(&m_endTime, nullptr); }

double PerformanceTimer::Elapsed()
{
  normalise(m_beginTime);
  normalise(m_endTime);
  int64_t seconds = int64_t(m_endTime.tv_sec) - int64_t(m_beginTime.tv_sec);
  int64_t micros = int64_t(m_endTime.tv_usec) - int64_t(m_beginTime.tv_usec);
  if (micros < 0) {
    micros += MicrosPerSecond;
    --seconds;
  }
  return double(seconds * MicrosPerSecond + micros);
}

}  // namespace TavLib
