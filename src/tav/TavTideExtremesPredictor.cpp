// Walking a series of high and low waters.
#include "TavTideExtremesPredictor.h"

#include "TavException.h"

namespace TavLib {

// Decodes a series of alternating high and low waters and walks it by running sums, since a step
// holds the change from the sample before it. The cursor pairs the present sample with the index
// of the step that leads to the next one. GetFirst sets both and has to come before GetNext;
// GetFirstAfter calls it itself. Create refuses an interval factor of 0, with which the samples
// would share one instant.
TavTideExtremesPredictorPtr TavTideExtremesPredictor::Create(const QByteArray& bytes)
{
  if (bytes.isEmpty()) return {};
  TavTideExtremesPredictorPtr p(new TavTideExtremesPredictor);
  p->m_self = p;
  TavTidePredictionHeaderStruct& h = p->m_header;
  h = TavTidePredictionHeaderStruct(bytes, TavTidePredictionHeaderStruct::StoredSize);
  p->m_firstPredictionDateTime = h.StartDateTime.ToTavDateTime();
  p->m_firstPredictionHeight = h.StartHeight.ToTavHeight();
  p->m_heightFactor = h.HeightFactor;
  p->m_intervalFactor = h.IntervalFactor;
  p->m_mllwDatumOffset = h.MllwDatumOffset.ToTavHeight();
  if (h.Encoding != TavTideEncoding_Extremes001) throw TavException("can't understand encoding");
  if (p->m_intervalFactor == 0) throw TavTideCurrentException("Error reading tide prediction header struct.");
  p->m_extremeData = StepBytes(bytes, h.HeaderSize, h.qCompressed());
  p->m_predictionCount = Int32(p->m_extremeData.size() / 4);
  return p;
}

Int64 TavTideExtremesPredictor::timeStep(Int32 i) const
{
  TavTideExtremes001Prediction step;
  step.Read(m_extremeData, i);
  return Int64(m_intervalFactor) * step.Interval;
}

TavHeight TavTideExtremesPredictor::heightStep(Int32 i) const
{
  TavTideExtremes001Prediction step;
  step.Read(m_extremeData, i);
  return TavHeight(m_heightFactor) * int(step.HeightDelta);
}

TavDateTime TavTideExtremesPredictor::LastPredictionDateTime()
{
  if (!m_lastPredictionCalculated) {
    Int64 t = m_firstPredictionDateTime.msecSinceEpoch();
    for (Int32 i = 1; i < m_predictionCount; ++i) t = Add(t, timeStep(i));
    m_lastPredictionDateTime = TavDateTime(t);
    m_lastPredictionCalculated = true;
  }
  return m_lastPredictionDateTime;
}

TavTideExtremesPrediction TavTideExtremesPredictor::GetFirst()
{
  TavHeight height = m_firstPredictionHeight;
  // The datum offset goes into the first height alone; later heights are sums built on it and
  // carry it along.
  if (m_mllwDatumOffset.IsValid()) height = height + m_mllwDatumOffset;
  m_previousPrediction = TavTideExtremesPrediction(m_firstPredictionDateTime, height,
                                                   (m_header.Flags & TavTidePredictionsFlags_FirstHigh) != 0);
  m_previousPredictionIndex = 1;
  return m_previousPrediction;
}

TavTideExtremesPrediction TavTideExtremesPredictor::GetNext()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 0 || i >= m_predictionCount) return {};
  const TavTideExtremesPrediction& p = m_previousPrediction;
  // Step i leads from sample i - 1 to sample i: at index 3 the cursor is on sample 2, and step 3
  // gives sample 3 and index 4.
  m_previousPrediction = TavTideExtremesPrediction(TavDateTime(Add(p.GetDateTime().msecSinceEpoch(), timeStep(i))),
                                                   p.GetHeight() + heightStep(i), !p.IsHigh());
  m_previousPredictionIndex = i + 1;
  return m_previousPrediction;
}

TavTideExtremesPrediction TavTideExtremesPredictor::GetPrevious()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 1) return {};
  const TavTideExtremesPrediction& p = m_previousPrediction;
  // Undoes the step that led to the present sample: at index 4, on sample 3, step 3 is taken off
  // again, which gives sample 2 and index 3.
  m_previousPrediction = TavTideExtremesPrediction(TavDateTime(Sub(p.GetDateTime().msecSinceEpoch(), timeStep(i - 1))),
                                                   p.GetHeight() - heightStep(i - 1), !p.IsHigh());
  m_previousPredictionIndex = i - 1;
  return m_previousPrediction;
}

TavTideExtremesPrediction TavTideExtremesPredictor::GetFirstAfter(TavDateTime when)
{
  // Starts over from the first sample on each call, so the cost grows with the distance into the
  // series.
  TavTideExtremesPrediction p = GetFirst();
  if (p.GetDateTime() < when) {
    if (m_predictionCount < 2) return {};
    while (p.IsValid() && p.GetDateTime() < when) p = GetNext();
    if (!p.IsValid()) return {};
  }
  // Sample s sits at index s + 1; the last sample is never the answer.
  if (m_previousPredictionIndex >= m_predictionCount) return {};
  return p;
}

}  // namespace TavLib
