// Rebuilding event instants from their second differences.
#include "TavMoonSunEventSeries.h"

#include "TavException.h"

namespace TavLib {

namespace {
constexpr Int64 MsPerDay = 86400000;
constexpr Int64 NextNoonMs = 129600000;  // from 00:00 of a day to 12:00 of the next
}  // namespace

void TavMoonSunEventSeries::setHeader(const TavMoonSunEventsHeaderStruct& header, UInt16 expected)
{
  m_header = header;
  m_firstPredictionDateTime = header.StartDateTime.ToTavDateTime();
  m_positiveDeltaFactor = header.PositiveDeltaFactor.ToTavTimeSpan();
  m_deltaFactor = header.DeltaFactor;
  if (header.Encoding != expected) throw TavException("can't understand encoding");
  if (m_deltaFactor == 0) throw TavTideCurrentException("Error reading sun/moon header struct.");
}

void TavMoonSunEventSeries::setSteps(const QByteArray& steps)
{
  m_data = steps;
  // Two bytes make a step; an odd last byte is not counted, so 7 bytes give 3 steps.
  m_predictionCount = Int32(steps.size() / 2);
}

UInt16 TavMoonSunEventSeries::stepAt(Int32 i) const
{
  TavMoonSun001Prediction step;
  step.Read(m_data, i);
  return step.Interval;
}

Int64 TavMoonSunEventSeries::advance(Int64 previous, UInt16 v, Int64& interval) const
{
  if (isDayWithout(v)) {
    // The day is rounded down before 1970 too, where plain division would round toward zero: -1 ms
    // gives day -1, whose next noon is 43200000.
    const Int64 day = previous >= 0 ? previous / MsPerDay : -((-(previous + 1)) / MsPerDay) - 1;
    const Int64 noon = Add(Mul(day, MsPerDay), NextNoonMs);
    // The running interval restarts as the gap to that noon, and the next ordinary step builds on
    // it: from 18:00 it is 18 hours.
    interval = Sub(noon, previous);
    return noon;
  }
  const Int32 scaled = Int32(Int64(m_deltaFactor) * v);  // a 32-bit product, as stored
  // Subtracting the offset lets an unsigned step shorten the interval: factor 1000, offset 3000
  // and step 2 change it by -1000 ms.
  interval = Add(interval, Sub(scaled, m_positiveDeltaFactor.milliseconds()));
  return Add(previous, interval);
}

TavMoonSunPrediction TavMoonSunEventSeries::GetFirst()
{
  const TavMoonSunEventFlags kind = firstKind();
  m_cumulativeInterval = TavTimeSpan(0);
  m_previousPredictionIndex = 0;
  return m_previousPrediction = TavMoonSunPrediction(m_firstPredictionDateTime, kind);
}

TavMoonSunPrediction TavMoonSunEventSeries::GetNext()
{
  const Int32 i = m_previousPredictionIndex;
  // True before GetFirst as well, when the index is -1. Past the end the index stays, so later
  // calls give invalid events until GetFirst restarts the walk.
  if (i < 0 || i >= m_predictionCount) return m_previousPrediction = TavMoonSunPrediction();
  const UInt16 v = stepAt(i);
  const TavMoonSunEventFlags kind = nextKind(m_previousPrediction, v);
  Int64 interval = m_cumulativeInterval.milliseconds();
  const Int64 at = advance(m_previousPrediction.GetDateTime().msecSinceEpoch(), v, interval);
  m_cumulativeInterval = TavTimeSpan(interval);
  m_previousPredictionIndex = i + 1;
  return m_previousPrediction = TavMoonSunPrediction(TavDateTime(at), kind);
}

TavMoonSunPrediction TavMoonSunEventSeries::GetFirstAfter(TavDateTime when)
{
  // Each search walks from the start and leaves its result as the position, so GetNext goes on
  // from there.
  TavMoonSunPrediction p = GetFirst();
  while (p.IsValid() && p.GetDateTime() < when) p = GetNext();
  return p;
}

TavDateTime TavMoonSunEventSeries::LastPredictionDateTime()
{
  if (!m_lastPredictionCalculated) {
    // A local time and interval leave the GetNext walk where it is; with no steps the start time
    // is the last.
    Int64 at = m_firstPredictionDateTime.msecSinceEpoch();
    Int64 interval = 0;
    for (Int32 i = 0; i < m_predictionCount; ++i) at = advance(at, stepAt(i), interval);
    m_lastPredictionDateTime = TavDateTime(at);
    m_lastPredictionCalculated = true;
  }
  return m_lastPredictionDateTime;
}

}  // namespace TavLib
