// A tide station's series and the heights and currents interpolated from them.
#include "TavTideStation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TavException.h"

namespace TavLib {

namespace {

// Loads a station's texts and up to five series; heights and currents between samples come from
// half a cosine laid through the samples on either side. Height queries use the interval series if
// there is one and the extremes otherwise. The value queries for one instant also scan half a day
// each way for the strongest values, while the range queries walk forward from the start date.
// Queries move the cursors of the station's series, so two must not run on one station at the same
// time.
constexpr Int64 HalfDayMs = 43200000;
constexpr Int64 StationDayMs = 86400000;
// Caps the memory set aside in advance, not the length of a range.
constexpr Int64 MaxReserved = 1 << 16;

// Instants and spans of forged series may lie anywhere: sums saturate.
Int64 Plus(Int64 a, Int64 b)
{
  Int64 sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Addends of opposite sign cannot overflow, so the sign of b tells which end was passed.
  return b > 0 ? std::numeric_limits<Int64>::max() : std::numeric_limits<Int64>::min();
}

// W of half a cosine between two samples, at t: -1 at the later sample, 1 at the earlier. Two
// samples at the same instant give the later one.
double CosineAt(Int64 previousTime, Int64 nextTime, Int64 t)
{
  if (nextTime == previousTime) return -1.0;
  // x runs from 1 at the earlier sample to 0 at the later, so halfway the result is the sine of 0.
  // The differences are taken in 128 bits, as two far instants can lie further apart than an Int64
  // holds.
  const double x = double(__int128(nextTime) - t) / double(__int128(nextTime) - previousTime);
  return std::sin(M_PI * x - M_PI / 2);
}

// The height on the cosine from previous to next at t.
template <class P>
TavHeight HeightBetween(const P& previous, const P& next, Int64 t, TavHeight* heightDelta = nullptr)
{
  const double w = CosineAt(previous.GetDateTime().msecSinceEpoch(), next.GetDateTime().msecSinceEpoch(), t);
  // From 1000 mm to 2000 mm half is 500; halfway w is 0, d is 500 and the result 1500. At the
  // earlier sample w is 1 and d the whole 1000, so heightDelta receives the change still to come
  // until next.
  const double half = (next.GetHeight() - previous.GetHeight()).Millimeters() * 0.5;
  TavHeight d;
  d.setMillimeters(half + w * half);
  if (heightDelta) *heightDelta = d;
  return next.GetHeight() - d;
}

// Works on magnitudes, so the result carries no sense; callers take that from GetDirection.
// Halfway from 2 knots to slack, half is 1, w is 0 and the result 1.
float KnotsBetween(float previousKnots, Int64 previousTime, const TavTideCurrentPrediction& next, Int64 t)
{
  const double w = CosineAt(previousTime, next.GetDateTime().msecSinceEpoch(), t);
  const float half = (previousKnots - next.GetKnots()) * 0.5f;
  return float(next.GetKnots() + half + w * half);
}

// Guards the range queries: Reserved divides by the interval and their loops advance by it, so 0
// or a negative one must not get through.
bool RangeAsked(TavDateTime startDate, TavDateTime endDate, TavTimeSpan interval)
{
  return startDate < endDate && interval.milliseconds() > 0;
}

qsizetype Reserved(TavDateTime startDate, TavDateTime endDate, TavTimeSpan interval)
{
  // A day at 6 minutes gives 86400000 / 360000 + 1 = 241 places, counting both ends.
  const __int128 span = __int128(endDate.msecSinceEpoch()) - startDate.msecSinceEpoch();
  return qsizetype(std::min<__int128>(span / interval.milliseconds() + 1, MaxReserved));
}

// Scans the samples from half a day before t to half a day after. previous ends as the last one at
// or before t and next as the first one after it; the scan goes on past next to complete high and
// low. These two have to come in invalid, or their old values join the comparison. Without a
// sample on each side the result is invalid and both deltas keep the caller's values.
template <class Predictor>
TavHeight ValuesFrom(Predictor& series, Int64 t, TavHeight& heightDelta, TavDateTime& timeDelta, TavHeight& high,
                     TavHeight& low)
{
  decltype(series.GetFirst()) previous, next;
  auto p = series.GetFirstAfter(TavDateTime(Plus(t, -HalfDayMs)));
  while (p.IsValid() && p.GetDateTime().msecSinceEpoch() < Plus(t, HalfDayMs)) {
    const TavHeight h = p.GetHeight();
    if (high.IsInvalid() || h > high) high = h;
    if (low.IsInvalid() || h < low) low = h;
    if (!next.IsValid()) {
      if (t < p.GetDateTime().msecSinceEpoch()) {
        next = p;
      } else {
        previous = p;
      }
    }
    p = series.GetNext();
  }
  if (!next.IsValid() || !previous.IsValid()) return TavHeight();
  Int64 toNext;
  if (__builtin_sub_overflow(next.GetDateTime().msecSinceEpoch(), t, &toNext)) toNext = std::numeric_limits<Int64>::max();
  // A length of time carried in a date type: the milliseconds from t to next.
  timeDelta = TavDateTime(toNext);
  return HeightBetween(previous, next, t, &heightDelta);
}

// The interval series passes over a run of equal heights as one span; the extremes take every
// sample.
template <class P>
bool PassOver(const P& sample, const P& previous, bool equalRuns)
{
  return equalRuns && sample.IsValid() && sample.GetHeight() == previous.GetHeight();
}

template <class Predictor>
std::vector<TavHeight> RangeFrom(Predictor& series, TavDateTime startDate, TavDateTime endDate, TavTimeSpan interval,
                                 bool equalRuns)
{
  std::vector<TavHeight> heights;
  heights.reserve(size_t(Reserved(startDate, endDate, interval)));
  auto next = series.GetFirstAfter(startDate);
  // Reads the sample before next but takes the cursor with it; the GetNext that follows puts the
  // cursor back on next, where the loop goes on.
  auto previous = series.GetPrevious();
  series.GetNext();
  for (Int64 t = startDate.msecSinceEpoch(); next.IsValid() && previous.IsValid() && t <= endDate.msecSinceEpoch();) {
    heights.push_back(HeightBetween(previous, next, t));
    // A t that wrapped past the top would lie below endDate again and keep the loop running.
    if (__builtin_add_overflow(t, interval.milliseconds(), &t)) break;
    if (t > next.GetDateTime().msecSinceEpoch()) {
      previous = next;
      // With heights 5, 5, 5, 7 and equalRuns, the span goes from the first 5 to the 7; without
      // it, to the second 5.
      do {
        next = series.GetNext();
      } while (PassOver(next, previous, equalRuns));
    }
  }
  return heights;
}

}  // namespace

void TavTideStation::readTexts(const TavTideStationStruct& station, const TavDictionaryPtr& strings)
{
  m_location = TavLocation{station.Latitude, station.Longitude};
  if (strings.isNull()) return;
  m_id = strings->GetText(station.IdStrIndex);
  m_name = strings->GetText(station.NameStrIndex);
  if (station.HasReferenceStation()) m_referenceID = strings->GetText(station.ReferenceIdStrIndex);
}

// make(index, bytes) builds the series of one index; an undecodable series stays null.
template <class Make>
void TavTideStation::readSeries(const TavTideStationStruct& station, const TavDictionaryPtr& bytes, Make make)
{
  if (bytes.isNull()) return;
  // The place in this array is the kind passed to make, and the switches of both constructors
  // depend on this order.
  const UInt32 indexes[] = {station.IntervalPredictionsIndex, station.ExtremePredictionsIndex,
                            station.CurrentPredictionsIndex, station.SunEventsIndex, station.MoonEventsIndex};
  for (int kind = 0; kind < 5; ++kind) {
    if (indexes[kind] == TavTideStationStruct::None) continue;
    try {
      make(kind, bytes->GetBytes(indexes[kind]));
    } catch (const TavTideCurrentException&) {
    } catch (const TavException&) {
    }
  }
}

TavTideStation::TavTideStation(const TavTideStationStruct& station, TavDictionaryPtr stringDictionary,
                               TavDictionaryPtr binaryDictionary)
{
  readTexts(station, stringDictionary);
  readSeries(station, binaryDictionary, [this](int kind, const QByteArray& b) {
    switch (kind) {
      case 0: m_tideIntervalPredictor = TavTideIntervalPredictor::Create(b); break;
      case 1: m_tideExtremesPredictor = TavTideExtremesPredictor::Create(b); break;
      case 2: m_tideCurrentPredictor = TavTideCurrentPredictor::Create(b); break;
      case 3: m_sunPredictor = TavMoonSunPredictor::Create(b); break;
      default: m_moonPredictor = TavMoonSunPredictor::Create(b); break;
    }
  });
}

// Cuts the interval and current series to the window; extremes, sun and moon are kept whole.
TavTideStation::TavTideStation(const TavTideStationStruct& station, TavDictionaryPtr stringDictionary,
                               TavDictionaryPtr binaryDictionary, TavDateTime dateTime, TavTimeSpan before,
                               TavTimeSpan after)
{
  readTexts(station, stringDictionary);
  readSeries(station, binaryDictionary, [&](int kind, const QByteArray& b) {
    switch (kind) {
      case 0: m_tideIntervalPredictor = TavTideIntervalPredictor::Create(b, dateTime, before, after); break;
      case 1: m_tideExtremesPredictor = TavTideExtremesPredictor::Create(b); break;
      case 2: m_tideCurrentPredictor = TavTideCurrentPredictor::Create(b, dateTime, before, after); break;
      case 3: m_sunPredictor = TavMoonSunPredictor::Create(b); break;
      default: m_moonPredictor = TavMoonSunPredictor::Create(b); break;
    }
  });
}

// The choice depends on which predictor exists: where an interval series has no answer for the
// instant, the extremes are not asked instead.
TavHeight TavTideStation::GetTidePredictionValues(TavDateTime dateTime, TavHeight& heightDelta, TavDateTime& timeDelta,
                                                  TavHeight& high, TavHeight& low)
{
  const Int64 t = dateTime.msecSinceEpoch();
  if (m_tideIntervalPredictor) return ValuesFrom(*m_tideIntervalPredictor, t, heightDelta, timeDelta, high, low);
  if (m_tideExtremesPredictor) return ValuesFrom(*m_tideExtremesPredictor, t, heightDelta, timeDelta, high, low);
  return TavHeight();
}

TavHeight TavTideStation::GetTideHeightAndDirection(TavDateTime dateTime, int& direction)
{
  TavHeight heightDelta(0), high, low;
  TavDateTime timeDelta(0);
  const TavHeight h = GetTidePredictionValues(dateTime, heightDelta, timeDelta, high, low);
  direction = 0;
  const double range = (high - low).Millimeters();
  if (h.IsInvalid() || timeDelta.msecSinceEpoch() <= 0 || !(range > 0)) return h;
  // Compares the mean rate up to the next sample with the range spread over a day. With a range of
  // 2000 mm, 100 mm to rise in 30 minutes is 4800 mm a day, so r is 2.4 and direction 1; rates
  // from -1 to 1, as near a turn, leave it 0.
  const double r = heightDelta.Millimeters() / double(timeDelta.msecSinceEpoch()) / (range / double(StationDayMs));
  if (r > 1) direction = 1;
  if (r < -1) direction = -1;
  return h;
}

std::vector<TavHeight> TavTideStation::GetTidePredictionRange(TavDateTime startDate, TavDateTime endDate,
                                                             TavTimeSpan interval)
{
  if (!RangeAsked(startDate, endDate, interval)) return {};
  if (m_tideIntervalPredictor) return RangeFrom(*m_tideIntervalPredictor, startDate, endDate, interval, true);
  if (m_tideExtremesPredictor) return RangeFrom(*m_tideExtremesPredictor, startDate, endDate, interval, false);
  return {};
}

TavTideCurrentPrediction TavTideStation::GetCurrentPredictionValues(TavDateTime dateTime, float& knots,
                                                                    float& knotsHigh, UInt16& direction)
{
  if (!m_tideCurrentPredictor) return {};
  TavTideCurrentPredictor& series = *m_tideCurrentPredictor;
  const Int64 t = dateTime.msecSinceEpoch();
  TavTideCurrentPrediction previous, next;
  float previousKnots = 0.0f, highest = 0.0f;
  for (TavTideCurrentPrediction p = series.GetFirstAfter(TavDateTime(Plus(t, -HalfDayMs)));
       p.IsValid() && p.GetDateTime().msecSinceEpoch() < Plus(t, HalfDayMs); p = series.GetNext()) {
    if (!next.IsValid()) {
      if (t < p.GetDateTime().msecSinceEpoch()) {
        next = p;
        knots = next.GetKnots();
        direction = series.GetDirection(next);
        previousKnots = previous.IsValid() ? previous.GetKnots() : 0.0f;
      } else {
        previous = p;
      }
    }
    highest = std::max(highest, p.GetKnots());
  }
  // Set even when no later sample was found, whereas knots and direction then keep the caller's
  // values.
  knotsHigh = highest;
  if (!next.IsValid()) return next;
  // Without an earlier sample the current is counted from slack long before.
  knots = previous.IsValid() ? KnotsBetween(previousKnots, previous.GetDateTime().msecSinceEpoch(), next, t)
                             : previousKnots;
  // A slack next has no direction, so the flow that led up to it gives one.
  if (direction == TavTideCurrentPredictor::NoDirection && previous.IsValid()) direction = series.GetDirection(previous);
  return next;
}

// Gives the speed of the sample found for dateTime as stored, without interpolating; -1 says that
// the station has no current series, and direction is then left alone.
float TavTideStation::GetCurrentSpeedAndDirection(TavDateTime dateTime, UInt16& direction)
{
  if (!m_tideCurrentPredictor) return -1.0f;
  TavTideCurrentPredictor& series = *m_tideCurrentPredictor;
  const TavTideCurrentPrediction p = series.GetFirstAfter(dateTime);
  const TavTideCurrentPrediction previous = series.GetPrevious();
  direction = series.GetDirection(p);
  if (direction == TavTideCurrentPredictor::NoDirection && previous.IsValid()) direction = series.GetDirection(previous);
  return p.GetKnots();
}

std::vector<float> TavTideStation::GetCurrentPredictionRange(TavDateTime startDate, TavDateTime endDate,
                                                             TavTimeSpan interval, std::vector<UInt16>& directions)
{
  directions.clear();
  if (!RangeAsked(startDate, endDate, interval) || !m_tideCurrentPredictor) return {};
  TavTideCurrentPredictor& series = *m_tideCurrentPredictor;
  std::vector<float> speeds;
  speeds.reserve(size_t(Reserved(startDate, endDate, interval)));
  directions.reserve(speeds.capacity());
  TavTideCurrentPrediction next = series.GetFirstAfter(startDate);
  TavTideCurrentPrediction previous = series.GetPrevious();
  series.GetNext();
  for (Int64 t = startDate.msecSinceEpoch(); next.IsValid() && previous.IsValid() && t <= endDate.msecSinceEpoch();) {
    speeds.push_back(KnotsBetween(previous.GetKnots(), previous.GetDateTime().msecSinceEpoch(), next, t));
    directions.push_back(series.GetDirection(next.IsFlood() || next.IsEbb() ? next : previous));
    if (__builtin_add_overflow(t, interval.milliseconds(), &t)) break;
    if (t > next.GetDateTime().msecSinceEpoch()) {
      const TavTideCurrentPrediction old = next;
      previous = next;
      do {
        // Speeds are magnitudes, so the flags are compared too: flood 12 and ebb 12 are not one
        // run.
        next = series.GetNext();
      } while (next.IsValid() && next.GetSpeed() == old.GetSpeed() && next.GetFlags() == old.GetFlags());
    }
  }
  return speeds;
}

// Adds fixed shares and the step bytes: 240 interval steps, with no datum and no other series,
// give 92 + 144 + 240 = 476. The result can grow between calls, since walks insert slack steps
// into the current series. The sum is kept in 64 bits and capped at the largest int.
int stationMemorySize(const TavTideStationPtr& station)
{
  if (station.isNull()) return 0;
  Int64 size = 92;
  if (station->datum()) size += 8;
  if (auto p = station->MoonPredictor()) size += 136 + 2 * Int64(p->PredictionCount());
  if (auto p = station->SunPredictor()) size += 136 + 2 * Int64(p->PredictionCount());
  if (auto p = station->TideCurrentPredictor()) size += 144 + 4 * Int64(p->PredictionCount());
  if (auto p = station->TideExtremesPredictor()) size += 152 + 4 * Int64(p->PredictionCount());
  if (auto p = station->TideIntervalPredictor()) size += 144 + Int64(p->PredictionCount());
  return int(std::min<Int64>(size, std::numeric_limits<int>::max()));
}

}  // namespace TavLib
