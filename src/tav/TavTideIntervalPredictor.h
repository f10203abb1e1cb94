// Tide heights at a fixed interval: a start height, then one signed byte per sample, the change
// from the previous sample in units of the series' height factor.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QWeakPointer>

#include "TavHeight.h"
#include "TavTideIntervalPrediction.h"
#include "TavTidePredictor.h"
#include "TavTideStationStruct.h"
#include "TavTimeSpan.h"

namespace TavLib {

class TavTideIntervalPredictor;
using TavTideIntervalPredictorPtr = QSharedPointer<TavTideIntervalPredictor>;

class TavTideIntervalPredictor : public TavTidePredictor {
 public:
  // Null for no bytes. Throws TavTideCurrentException "Error reading tide prediction header
  // struct." for a short header or an interval of 0, TavException "can't understand encoding"
  // for a series of another encoding.
  static TavTideIntervalPredictorPtr Create(const QByteArray& bytes);
  // Only the part of the series from just before dateTime - before to dateTime + after.
  static TavTideIntervalPredictorPtr Create(const QByteArray& bytes, TavDateTime dateTime, TavTimeSpan before,
                                            TavTimeSpan after);

  TavTideIntervalPredictor() = default;

  TavDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
  TavDateTime LastPredictionDateTime() override { return m_lastPredictionDateTime; }
  int PredictionCount() override { return m_predictionCount; }

  TavTideIntervalPrediction GetFirst();
  // The first sample at or after when; never the series' last sample.
  TavTideIntervalPrediction GetFirstAfter(TavDateTime when);
  TavTideIntervalPrediction GetNext();
  TavTideIntervalPrediction GetPrevious();

  TavHeight deltaAt(Int32 i) const;

 private:
  void readHeader(const QByteArray& bytes);
  void setSteps(const QByteArray& steps);
  TavTideIntervalPrediction invalid() { return TavTideIntervalPrediction(); }

  QWeakPointer<TavTideIntervalPredictor> m_self;
  TavTidePredictionHeaderStruct m_header;
  QByteArray m_deltaData;
  Int32 m_predictionCount = 0;
  TavDateTime m_firstPredictionDateTime;
  TavTideIntervalPrediction m_previousPrediction;
  Int32 m_previousPredictionIndex = -1;
  TavHeight m_mllwDatumOffset;
  TavDateTime m_lastPredictionDateTime;
  TavHeight m_firstPredictionHeight;
  int m_heightFactor = 0;
  TavTimeSpan m_interval{TavTimeSpan::invalidValue};
};

}  // namespace TavLib
