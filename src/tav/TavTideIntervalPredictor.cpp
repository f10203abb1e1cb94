// Walking a fixed-interval tide series.
#include "TavTideIntervalPredictor.h"

#include "TavException.h"

namespace TavLib {

namespace {
// Decodes a tide series of one signed byte per sample and walks it by adding or taking off height
// changes at a constant spacing. Sample s sits at cursor index s + 1, and byte i is the change
// from sample i - 1 to sample i. readHeader has to run before setSteps, which derives the end from
// the start time and the spacing. The windowed Create cuts the tail of the series, then its head,
// and leaves the cursor unplaced.
const char* const TIDE_HEADER_ERROR = "Error reading tide prediction header struct.";
}

void TavTideIntervalPredictor::readHeader(const QByteArray& bytes)
{
  m_header = TavTidePredictionHeaderStruct(bytes, TavTidePredictionHeaderStruct::StoredSize);
  m_firstPredictionDateTime = m_header.StartDateTime.ToTavDateTime();
  m_firstPredictionHeight = m_header.StartHeight.ToTavHeight();
  m_interval = m_header.Interval.ToTavTimeSpan();
  m_heightFactor = m_header.HeightFactor;
  m_mllwDatumOffset = m_header.MllwDatumOffset.ToTavHeight();
  if (m_header.Encoding != TavTideEncoding_Interval001) throw TavException("can't understand encoding");
  // GetFirstAfter and the windowed Create divide by the interval.
  if (m_interval.milliseconds() == 0) throw TavTideCurrentException(TIDE_HEADER_ERROR);  // no sample spacing
}

void TavTideIntervalPredictor::setSteps(const QByteArray& steps)
{
  m_deltaData = steps;
  m_predictionCount = Int32(steps.size());
  m_lastPredictionDateTime =
      TavDateTime(Add(m_firstPredictionDateTime.msecSinceEpoch(), Mul(m_predictionCount, m_interval.milliseconds())));
}

TavTideIntervalPredictorPtr TavTideIntervalPredictor::Create(const QByteArray& bytes)
{
  if (bytes.isEmpty()) return {};
  TavTideIntervalPredictorPtr p(new TavTideIntervalPredictor);
  p->m_self = p;
  p->readHeader(bytes);
  p->setSteps(StepBytes(bytes, p->m_header.HeaderSize, p->m_header.qCompressed()));
  return p;
}

TavTideIntervalPredictorPtr TavTideIntervalPredictor::Create(const QByteArray& bytes, TavDateTime dateTime,
                                                             TavTimeSpan before, TavTimeSpan after)
{
  if (bytes.isEmpty()) return {};
  TavTideIntervalPredictorPtr p(new TavTideIntervalPredictor);
  p->m_self = p;
  p->readHeader(bytes);
  const Int64 start = Sub(dateTime.msecSinceEpoch(), before.milliseconds());
  QByteArray steps = StepBytes(bytes, p->m_header.HeaderSize, p->m_header.qCompressed());
  if (start >= 0 && start >= p->m_firstPredictionDateTime.msecSinceEpoch()) {
    const Int64 end = Add(dateTime.msecSinceEpoch(), after.milliseconds());
    const Int64 n = Sub(end, p->m_firstPredictionDateTime.msecSinceEpoch()) / p->m_interval.milliseconds();
    // Sample n is the last one at or before the window's end, and n + 2 bytes keep it reachable,
    // because GetNext stops one short of the count. With 6-minute steps and an end 60 minutes in,
    // n is 10 and 12 bytes stay.
    if (n >= -1 && n + 2 < steps.size()) steps.truncate(qsizetype(n + 2));
  }
  p->setSteps(steps);
  // Keep from the sample just before the window's first one; a window that starts at or before
  // the series' first sample, or past its last reachable one, keeps the series as it is.
  const TavTideIntervalPrediction first = p->GetFirstAfter(TavDateTime(start));
  // Has to be taken before GetPrevious moves the cursor: sample 5, found at index 6, gives s = 4.
  const Int32 s = p->m_previousPredictionIndex - 2;  // the sample before the one found
  if (first.IsValid() && s > 0) {
    const TavTideIntervalPrediction previous = p->GetPrevious();
    p->m_firstPredictionDateTime = previous.GetDateTime();
    p->m_firstPredictionHeight = previous.GetHeight();
    // The height taken over already includes the offset, which GetFirst would otherwise add again.
    p->m_mllwDatumOffset = TavHeight();
    // Byte s becomes byte 0, which GetFirst does not apply: its change is already in the new start
    // height.
    p->setSteps(p->m_deltaData.mid(s));
  }
  p->m_previousPrediction = TavTideIntervalPrediction();
  // The search left the cursor in the old numbering; at -1 GetNext returns nothing until GetFirst
  // or GetFirstAfter places it anew.
  p->m_previousPredictionIndex = -1;
  return p;
}

TavHeight TavTideIntervalPredictor::deltaAt(Int32 i) const
{
  if (i < 0 || i >= m_deltaData.size()) return TavHeight(0);
  // The cast makes the byte signed whatever char is on the platform: 0xFE is -2, and a factor of
  // 10 makes the change -20.
  return TavHeight(m_heightFactor) * int(sbyte(m_deltaData.at(i)));
}

TavTideIntervalPrediction TavTideIntervalPredictor::GetFirst()
{
  TavHeight height = m_firstPredictionHeight;
  if (m_mllwDatumOffset.IsValid()) height = height + m_mllwDatumOffset;
  m_previousPrediction = TavTideIntervalPrediction(m_firstPredictionDateTime, height);
  m_previousPredictionIndex = 1;
  return m_previousPrediction;
}

TavTideIntervalPrediction TavTideIntervalPredictor::GetNext()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 0 || i >= m_predictionCount - 1) return invalid();
  m_previousPrediction = TavTideIntervalPrediction(
      TavDateTime(Add(m_previousPrediction.GetDateTime().msecSinceEpoch(), m_interval.milliseconds())),
      m_previousPrediction.GetHeight() + deltaAt(i));
  m_previousPredictionIndex = i + 1;
  return m_previousPrediction;
}

TavTideIntervalPrediction TavTideIntervalPredictor::GetPrevious()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 1) return invalid();
  m_previousPrediction = TavTideIntervalPrediction(
      TavDateTime(Sub(m_previousPrediction.GetDateTime().msecSinceEpoch(), m_interval.milliseconds())),
      m_previousPrediction.GetHeight() - deltaAt(i - 1));
  m_previousPredictionIndex = i - 1;
  return m_previousPrediction;
}

TavTideIntervalPrediction TavTideIntervalPredictor::GetFirstAfter(TavDateTime when)
{
  // The number of the first sample at or after when, in 128 bits so that no forged time
  // overflows it.
  const __int128 interval = m_interval.milliseconds();
  const __int128 offset = __int128(when.msecSinceEpoch()) - m_firstPredictionDateTime.msecSinceEpoch();
  // Rounds up: with an interval of 360, an offset of 1000 gives 1359 / 360 = 3, the sample at
  // 1080, while 720 gives exactly 2.
  __int128 f = (offset + interval - 1) / interval;
  if (f + 1 >= m_predictionCount) {
    m_previousPredictionIndex = m_predictionCount;
    return invalid();
  }
  if (f < 0) f = 0;
  GetFirst();
  // Heights exist as running sums, so knowing the sample's number is not enough; the changes
  // before it have to be added up.
  for (Int32 k = 1; k <= Int32(f); ++k) GetNext();
  return m_previousPrediction;
}

}  // namespace TavLib
