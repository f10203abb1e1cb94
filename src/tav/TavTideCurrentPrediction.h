// A tidal current sample: flood, ebb or slack, its stored speed magnitude and its knots.
#pragma once

#include "TavTidePrediction.h"
#include "TavTypes.h"

namespace TavLib {

enum TavTideCurrentFlags : byte {
  TavTideCurrentFlags_None = 0,
  TavTideCurrentFlags_Flood = 1,
  TavTideCurrentFlags_Slack = 2,
  TavTideCurrentFlags_Ebb = 4
};

// The stored speed that marks slack water, like 0.
constexpr sbyte TavTideCurrentSlackSpeedSentinel = 63;

class TavTideCurrentPrediction : public TavTidePrediction {
 public:
  TavTideCurrentPrediction() = default;
  // Speed 0 or 63 is slack; otherwise a flood (positive) or ebb (negative) of |speed| units of
  // speedFactor per knot.
  TavTideCurrentPrediction(TavDateTime dateTime, sbyte speed, Int32 speedFactor);

  byte GetSpeed() const { return m_speed; }
  float GetKnots() const { return m_knots; }
  TavTideCurrentFlags GetFlags() const { return m_flags; }
  bool IsSlack() const { return (m_flags & TavTideCurrentFlags_Slack) != 0; }
  bool IsFlood() const { return (m_flags & TavTideCurrentFlags_Flood) != 0; }
  bool IsEbb() const { return (m_flags & TavTideCurrentFlags_Ebb) != 0; }

 private:
  byte m_speed = 0;
  float m_knots = 0.0f;
  TavTideCurrentFlags m_flags = TavTideCurrentFlags_None;
};

}  // namespace TavLib
