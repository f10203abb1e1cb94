// High and low waters: a start height and time, then per sample the time and height change
// from the previous one; highs and lows alternate from the kind of the first.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QWeakPointer>

#include "TavHeight.h"
#include "TavTideExtremesPrediction.h"
#include "TavTidePredictor.h"
#include "TavTideStationStruct.h"

namespace TavLib {

class TavTideExtremesPredictor;
using TavTideExtremesPredictorPtr = QSharedPointer<TavTideExtremesPredictor>;

class TavTideExtremesPredictor : public TavTidePredictor {
 public:
  // Null for no bytes. Throws TavTideCurrentException "Error reading tide prediction header
  // struct." for a short header or an interval factor of 0, TavException "can't understand
  // encoding" for a series of another encoding.
  static TavTideExtremesPredictorPtr Create(const QByteArray& bytes);

  TavTideExtremesPredictor() = default;

  TavDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
  TavDateTime LastPredictionDateTime() override;
  int PredictionCount() override { return m_predictionCount; }

  TavTideExtremesPrediction GetFirst();
  // The first sample at or after when; never the series' last sample.
  TavTideExtremesPrediction GetFirstAfter(TavDateTime when);
  TavTideExtremesPrediction GetNext();
  TavTideExtremesPrediction GetPrevious();

 private:
  Int64 timeStep(Int32 i) const;
  TavHeight heightStep(Int32 i) const;

  QWeakPointer<TavTideExtremesPredictor> m_self;
  TavTidePredictionHeaderStruct m_header;
  QByteArray m_extremeData;
  Int32 m_predictionCount = 0;
  TavDateTime m_firstPredictionDateTime;
  TavTideExtremesPrediction m_previousPrediction;
  Int32 m_previousPredictionIndex = -1;
  Int32 m_heightFactor = 0;
  Int32 m_intervalFactor = 0;
  TavHeight m_mllwDatumOffset;
  TavHeight m_firstPredictionHeight;
  TavDateTime m_lastPredictionDateTime;
  bool m_lastPredictionCalculated = false;
};

}  // namespace TavLib
