// A high or low water.
#pragma once

#include "TavHeight.h"
#include "TavTidePrediction.h"

namespace TavLib {

// Pairs a height with its instant and kind; IsHigh and IsLow are both false on an invalid
// prediction, so !IsHigh() alone does not prove a low water.
class TavTideExtremesPrediction : public TavTidePrediction {
 public:
  TavTideExtremesPrediction() = default;
  TavTideExtremesPrediction(TavDateTime dateTime, TavHeight height, bool isHigh)
      : TavTidePrediction(true, dateTime), m_height(height), m_isHigh(isHigh)
  {
  }

  TavHeight GetHeight() const { return m_height; }
  bool IsHigh() const { return m_isValid && m_isHigh; }
  bool IsLow() const { return m_isValid && !m_isHigh; }

 private:
  TavHeight m_height;
  bool m_isHigh = false;
};

}  // namespace TavLib
