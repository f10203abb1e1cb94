// Current samples from their stored speeds.
#include "TavTideCurrentPrediction.h"

#include <cstdlib>

namespace TavLib {

// Splits a stored signed speed into magnitude, sense and knots: with a factor of 10, -25 becomes
// speed 25, ebb, 2.5 knots, while 0 and 63 leave both numbers at 0.
TavTideCurrentPrediction::TavTideCurrentPrediction(TavDateTime dateTime, sbyte speed, Int32 speedFactor)
    : TavTidePrediction(true, dateTime)
{
  if (speed == 0 || speed == TavTideCurrentSlackSpeedSentinel) {
    m_flags = TavTideCurrentFlags_Slack;
    return;
  }
  m_speed = byte(std::abs(int(speed)));
  m_knots = speedFactor != 0 ? float(m_speed) / float(speedFactor) : 0.0f;
  m_flags = speed > 0 ? TavTideCurrentFlags_Flood : TavTideCurrentFlags_Ebb;
}

}  // namespace TavLib
