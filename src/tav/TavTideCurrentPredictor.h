// Tidal current samples: per sample the time since the previous one and a signed speed (flood
// positive, ebb negative, 0 or 63 slack). Where a walk crosses a turn from flood to ebb or back
// without slack between, a slack sample is inserted at the zero crossing and stays.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QWeakPointer>

#include "TavDepth.h"
#include "TavTideCurrentPrediction.h"
#include "TavTidePredictor.h"
#include "TavTideStationStruct.h"
#include "TavTimeSpan.h"

namespace TavLib {

class TavTideCurrentPredictor;
using TavTideCurrentPredictorPtr = QSharedPointer<TavTideCurrentPredictor>;

class TavTideCurrentPredictor : public TavTidePredictor {
 public:
  static constexpr UInt16 NoDirection = 0xFFFF;

  // Null for no bytes. Throws TavTideCurrentException "Error reading current prediction header
  // struct." for a short header or a speed or interval factor of 0, TavException "can't
  // understand encoding" for a series of another encoding.
  static TavTideCurrentPredictorPtr Create(const QByteArray& bytes);
  // Only the samples from just before dateTime - before to the first after dateTime + after.
  static TavTideCurrentPredictorPtr Create(const QByteArray& bytes, TavDateTime dateTime, TavTimeSpan before,
                                           TavTimeSpan after);

  TavTideCurrentPredictor() = default;

  TavDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
  TavDateTime LastPredictionDateTime() override;
  int PredictionCount() override { return m_predictionCount; }

  TavTideCurrentPrediction GetFirst();
  // The first sample after when, walked from the position; invalid before the series.
  TavTideCurrentPrediction GetFirstAfter(TavDateTime when);
  TavTideCurrentPrediction GetNext();
  TavTideCurrentPrediction GetPrevious();

  UInt16 GetDirection(const TavTideCurrentPrediction& p) const;
  TavDepth GetDepth() const { return m_depth; }
  Int32 GetSpeedFactor() const { return m_header.SpeedFactor; }

 private:
  void construct(const QByteArray& bytes);
  TavTideCurrent001Prediction step(Int32 i) const;
  void setInterval(Int32 i, Int64 interval);
  void insertSlack(Int32 at, Int64 interval);
  TavTideCurrentPrediction sample(Int64 time, sbyte speed) const;
  void keep(Int32 from, Int32 count);

  // The 4-byte steps with a gap where the last slack went in: walks insert a slack at every
  // turn they cross, and with the gap there each insertion moves only the steps between it and
  // the last one, not every later step of the series.
  class Steps {
   public:
    static constexpr int StepSize = 4;
    void assign(const QByteArray& bytes);  // whole steps only
    Int32 count() const { return Int32(m_bytes.size() / StepSize) - m_gapSize; }
    TavTideCurrent001Prediction at(Int32 i) const;
    void setInterval(Int32 i, Int16 interval);
    void insert(Int32 i, const byte* step);
    void keep(Int32 from, Int32 n);

   private:
    qsizetype offset(Int32 i) const { return qsizetype(i < m_gap ? i : i + m_gapSize) * StepSize; }
    void moveGapTo(Int32 i);

    QByteArray m_bytes;
    Int32 m_gap = 0;      // logical index of the first step after the gap
    Int32 m_gapSize = 0;  // in steps
  };

  QWeakPointer<TavTideCurrentPredictor> m_self;
  TavCurrentPredictionHeaderStruct m_header;
  Steps m_currentData;
  Int32 m_predictionCount = 0;
  TavDateTime m_firstPredictionDateTime;
  TavTideCurrentPrediction m_previousPrediction;
  Int32 m_previousPredictionIndex = -1;
  sbyte m_firstPredictionSpeed = 0;
  TavDepth m_depth;
  TavDateTime m_lastPredictionDateTime;
  bool m_lastPredictionCalculated = false;
};

}  // namespace TavLib
