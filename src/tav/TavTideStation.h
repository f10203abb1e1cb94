// A tide or current station of a chart file: its texts, position and the decoders of its
// precomputed series, and the questions the chart asks of it: the height with the surrounding
// high and low, the current, and evenly spaced curves of either. Queries move the reading
// position of the series they use (and may add slack samples to the current series), so one
// thread at a time uses a station.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <vector>

#include "TavDictionaryInterface.h"
#include "TavLocation.h"
#include "TavMoonSunPredictor.h"
#include "TavTideCurrentPredictor.h"
#include "TavTideExtremesPredictor.h"
#include "TavTideIntervalPredictor.h"
#include "TavTideStationDatum.h"
#include "TavTideStationStruct.h"

namespace TavLib {

class TavTideStation {
 public:
  TavTideStation() = default;
  // Whole series. A series that cannot be decoded, or a missing dictionary, leaves its
  // predictor null; the station has the others.
  TavTideStation(const TavTideStationStruct& station, TavDictionaryPtr stringDictionary,
                 TavDictionaryPtr binaryDictionary);
  // The interval and current series cut to dateTime - before .. dateTime + after.
  TavTideStation(const TavTideStationStruct& station, TavDictionaryPtr stringDictionary,
                 TavDictionaryPtr binaryDictionary, TavDateTime dateTime, TavTimeSpan before, TavTimeSpan after);

  QString id() const { return m_id; }
  QString name() const { return m_name; }
  QString referenceID() const { return m_referenceID; }
  TavLocation location() const { return m_location; }
  TavTideStationDatumPtr datum() const { return m_datum; }
  TavTideIntervalPredictorPtr TideIntervalPredictor() const { return m_tideIntervalPredictor; }
  TavTideExtremesPredictorPtr TideExtremesPredictor() const { return m_tideExtremesPredictor; }
  TavTideCurrentPredictorPtr TideCurrentPredictor() const { return m_tideCurrentPredictor; }
  TavMoonSunPredictorPtr SunPredictor() const { return m_sunPredictor; }
  TavMoonSunPredictorPtr MoonPredictor() const { return m_moonPredictor; }

  // The height at dateTime on half a cosine between the samples around it (the interval series,
  // else the high and low waters); heightDelta and timeDelta: the change and time still to the
  // next sample; high and low (in-out, invalid for unset) widened to the samples within 12
  // hours. Invalid, with the deltas left alone, without samples on both sides.
  TavHeight GetTidePredictionValues(TavDateTime dateTime, TavHeight& heightDelta, TavDateTime& timeDelta,
                                    TavHeight& high, TavHeight& low);
  // direction 1 rising, -1 falling, 0 neither: faster than the day's range spread over a day.
  TavHeight GetTideHeightAndDirection(TavDateTime dateTime, int& direction);
  // Heights from startDate to endDate every interval; empty without a height series or for
  // startDate not before endDate or an interval of 0 or less.
  std::vector<TavHeight> GetTidePredictionRange(TavDateTime startDate, TavDateTime endDate, TavTimeSpan interval);

  // The current at dateTime between the samples around it, knotsHigh the strongest within 12
  // hours, direction in degrees true (0xFFFF slack); returns the next sample, invalid (outputs
  // left alone) without a current series.
  TavTideCurrentPrediction GetCurrentPredictionValues(TavDateTime dateTime, float& knots, float& knotsHigh,
                                                      UInt16& direction);
  // The speed of the next sample in knots, -1 without a current series.
  float GetCurrentSpeedAndDirection(TavDateTime dateTime, UInt16& direction);
  // Speeds in knots every interval with one direction each; empty as for heights.
  std::vector<float> GetCurrentPredictionRange(TavDateTime startDate, TavDateTime endDate, TavTimeSpan interval,
                                               std::vector<UInt16>& directions);

 private:
  void readTexts(const TavTideStationStruct& station, const TavDictionaryPtr& strings);
  template <class Make>
  void readSeries(const TavTideStationStruct& station, const TavDictionaryPtr& bytes, Make make);

  QString m_id;
  QString m_name;
  QString m_referenceID;
  TavLocation m_location{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  TavTideIntervalPredictorPtr m_tideIntervalPredictor;
  TavTideExtremesPredictorPtr m_tideExtremesPredictor;
  TavTideCurrentPredictorPtr m_tideCurrentPredictor;
  TavMoonSunPredictorPtr m_sunPredictor;
  TavMoonSunPredictorPtr m_moonPredictor;
  TavTideStationDatumPtr m_datum;
};

using TavTideStationPtr = QSharedPointer<TavTideStation>;

// The station's cache cost: an estimate of its memory in bytes.
int stationMemorySize(const TavTideStationPtr& station);

}  // namespace TavLib
