// A wall-clock stopwatch of the chart engine's render measurements: Start, Stop, then Elapsed.
#pragma once

#include <sys/time.h>

namespace TavLib {

class PerformanceTimer {
 public:
  void Start();
  void Stop();
  // The times given instead of the time of day.
  void Start(const timeval& at) { m_beginTime = at; }
  void Stop(const timeval& at) { m_endTime = at; }
  // Microseconds from the last Start to the last Stop, in 64 bits: intervals of any length.
  double Elapsed();

 private:
  timeval m_beginTime{0, 0};
  timeval m_endTime{0, 0};
};

}  // namespace TavLib
