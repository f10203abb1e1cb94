// A tide height of a fixed-interval series.
#pragma once

#include "TavHeight.h"
#include "TavTidePrediction.h"

namespace TavLib {

class TavTideIntervalPrediction : public TavTidePrediction {
 public:
  TavTideIntervalPrediction() = default;
  TavTideIntervalPrediction(TavDateTime dateTime, TavHeight height) : TavTidePrediction(true, dateTime), m_height(height) {}

  TavHeight GetHeight() const { return m_height; }

 private:
  TavHeight m_height;
};

}  // namespace TavLib
