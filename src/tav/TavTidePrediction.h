// One sample of a precomputed series: whether it exists and its instant. A default prediction
// is not valid and lies at time 0; walks return one past either end of their series.
#pragma once

#include "TavDateTime.h"

namespace TavLib {

class TavTidePrediction {
 public:
  TavTidePrediction() = default;
  TavTidePrediction(bool isValid, TavDateTime dateTime) : m_isValid(isValid), m_dateTime(dateTime) {}
  virtual ~TavTidePrediction() = default;
  TavTidePrediction(const TavTidePrediction&) = default;
  TavTidePrediction& operator=(const TavTidePrediction&) = default;

  virtual TavDateTime GetDateTime() const { return m_dateTime; }
  bool IsValid() const { return m_isValid; }

 protected:
  bool m_isValid = false;
  TavDateTime m_dateTime;
};

}  // namespace TavLib
