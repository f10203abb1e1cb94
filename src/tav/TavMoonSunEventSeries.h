// The walk shared by the moon phase table and the sun and moon rise/set series: a first event
// at the start time, then one unsigned step per event rebuilt by second differences (a running
// interval grows by DeltaFactor x step - PositiveDeltaFactor, and each event lies that interval
// after the one before). The kinds of the events are the deriving class's.
#pragma once

#include <QByteArray>

#include "TavMoonSunPrediction.h"
#include "TavTidePredictor.h"
#include "TavTideStationStruct.h"
#include "TavTimeSpan.h"

namespace TavLib {

class TavMoonSunEventSeries : public TavTidePredictor {
 public:
  TavDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
  TavDateTime LastPredictionDateTime() override;
  int PredictionCount() override { return m_predictionCount; }

  TavMoonSunPrediction GetFirst();
  // Past the last step: an invalid event, which becomes the position.
  TavMoonSunPrediction GetNext();
  // The first event at or after when, or an invalid one when the series ends before it.
  TavMoonSunPrediction GetFirstAfter(TavDateTime when);

 protected:
  // Takes the header's start and factors; throws TavTideCurrentException "Error reading
  // sun/moon header struct." for a DeltaFactor of 0, TavException "can't understand encoding"
  // for another encoding than expected.
  void setHeader(const TavMoonSunEventsHeaderStruct& header, UInt16 expected);
  void setSteps(const QByteArray& steps);

  // The first event's kind from the header's flags (throws when they name none), and the kind
  // after the previous event for step v.
  virtual TavMoonSunEventFlags firstKind() const = 0;
  virtual TavMoonSunEventFlags nextKind(const TavMoonSunPrediction& previous, UInt16 v) const = 0;
  // A rise/set series' step 0xFFFF: a day without that crossing, placed at the next noon.
  virtual bool isDayWithout(UInt16) const { return false; }

  TavMoonSunEventsHeaderStruct m_header;
  QByteArray m_data;
  Int32 m_predictionCount = 0;
  TavDateTime m_firstPredictionDateTime;
  TavTimeSpan m_positiveDeltaFactor{TavTimeSpan::invalidValue};
  Int32 m_deltaFactor = 0;
  TavTimeSpan m_cumulativeInterval{TavTimeSpan::invalidValue};
  TavMoonSunPrediction m_previousPrediction;
  Int32 m_previousPredictionIndex = -1;
  TavDateTime m_lastPredictionDateTime;
  bool m_lastPredictionCalculated = false;

 private:
  // The instant of the event after `previous` for step v, and the running interval it leaves.
  Int64 advance(Int64 previous, UInt16 v, Int64& interval) const;
  UInt16 stepAt(Int32 i) const;
};

}  // namespace TavLib
