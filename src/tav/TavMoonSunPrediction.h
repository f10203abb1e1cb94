// A sun or moon event: a rise, a set, a day without either, or a principal moon phase.
#pragma once

#include "TavTidePrediction.h"
#include "TavTypes.h"

namespace TavLib {

// Each kind has its own bit, so the Is tests below are single masks. The eight bits fill the byte:
// a ninth kind needs a wider type.
enum TavMoonSunEventFlags : byte {
  TavMoonSunEventFlags_None = 0,
  TavMoonSunEventFlags_Set = 0x1,
  TavMoonSunEventFlags_Rise = 0x2,
  TavMoonSunEventFlags_AlwaysUp = 0x4,
  TavMoonSunEventFlags_AlwaysDown = 0x8,
  TavMoonSunEventFlags_New = 0x10,
  TavMoonSunEventFlags_FirstQuarter = 0x20,
  TavMoonSunEventFlags_Full = 0x40,
  TavMoonSunEventFlags_ThirdQuarter = 0x80
};

class TavMoonSunPrediction : public TavTidePrediction {
 public:
  // Has no kind, so every Is test is false for it; the series returns this past its last step.
  TavMoonSunPrediction() = default;
  // Passes true to the base, which sets an event with a time apart from the default one. The flags
  // are stored as given, without a check that just one bit is set.
  TavMoonSunPrediction(TavDateTime dateTime, TavMoonSunEventFlags flags) : TavTidePrediction(true, dateTime), m_flags(flags) {}

  TavMoonSunEventFlags GetFlags() const { return m_flags; }
  bool IsRise() const { return (m_flags & TavMoonSunEventFlags_Rise) != 0; }
  bool IsSet() const { return (m_flags & TavMoonSunEventFlags_Set) != 0; }
  bool IsAlwaysUp() const { return (m_flags & TavMoonSunEventFlags_AlwaysUp) != 0; }
  bool IsAlwaysDown() const { return (m_flags & TavMoonSunEventFlags_AlwaysDown) != 0; }
  bool IsNew() const { return (m_flags & TavMoonSunEventFlags_New) != 0; }
  bool IsFirstQuarter() const { return (m_flags & TavMoonSunEventFlags_FirstQuarter) != 0; }
  bool IsFull() const { return (m_flags & TavMoonSunEventFlags_Full) != 0; }
  bool IsThirdQuarter() const { return (m_flags & TavMoonSunEventFlags_ThirdQuarter) != 0; }

 private:
  TavMoonSunEventFlags m_flags = TavMoonSunEventFlags_None;
};

}  // namespace TavLib
