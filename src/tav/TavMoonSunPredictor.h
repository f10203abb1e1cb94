// A tide station's sun or moon rise and set events. A step of 0xFFFF marks a day without the
// crossing: the body stays up (after a rise) or down, and the event sits at noon UTC of the
// next day.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QWeakPointer>

#include "TavMoonSunEventSeries.h"

namespace TavLib {

class TavMoonSunPredictor;
using TavMoonSunPredictorPtr = QSharedPointer<TavMoonSunPredictor>;

class TavMoonSunPredictor : public TavMoonSunEventSeries {
 public:
  static constexpr UInt16 DayWithout = 0xFFFF;

  // Null for no bytes. Throws TavTideCurrentException "Error reading sun/moon header struct."
  // for fewer than 32 bytes or a DeltaFactor of 0, TavException "can't understand encoding"
  // for a series that is not a rise/set series. GetFirst throws TavException "no first flag
  // for sun?" when the header names no first event.
  static TavMoonSunPredictorPtr Create(const QByteArray& bytes);

 protected:
  TavMoonSunEventFlags firstKind() const override;
  TavMoonSunEventFlags nextKind(const TavMoonSunPrediction& previous, UInt16 v) const override;
  bool isDayWithout(UInt16 v) const override { return v == DayWithout; }

 private:
  TavMoonSunPredictor() = default;
  QWeakPointer<TavMoonSunPredictor> m_self;
};

}  // namespace TavLib
