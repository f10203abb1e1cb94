// Walking a current series, splitting flood/ebb turns at their slack.
#include "TavTideCurrentPredictor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TavException.h"
#include "TavLittleEndian.h"

namespace TavLib {

namespace {

// Decodes a current series into 4-byte steps and walks it with a cursor, the present sample and
// its index. Step i holds the time since sample i - 1, so going forward adds the next step's
// interval and going back subtracts the present one's. Where two neighbours have opposite senses,
// the walk splits the interval at the zero crossing, writes a slack step into the buffer and stops
// on it. Reading therefore changes the series and shifts later indexes. The windowed Create uses
// the same walk to find where to cut.
constexpr int StepSize = 4;
constexpr Int32 MinimumGap = 64;  // steps opened at a time

bool Opposite(const TavTideCurrentPrediction& a, const TavTideCurrentPrediction& b)
{
  return (a.IsFlood() && b.IsEbb()) || (a.IsEbb() && b.IsFlood());
}

// Where a straight line from the earlier speed to the later one of opposite sense crosses
// zero, in units of the later step's interval delta: (from the earlier, to the later). Single
// precision, as the stored series were made.
std::pair<Int64, Int64> SlackSplit(const TavTideCurrentPrediction& earlier, const TavTideCurrentPrediction& later,
                                   Int16 delta)
{
  // Neither magnitude is 0 here, since slack is never of opposite sense. Flood 30, then ebb 10
  // over a delta of 10: u is 0.25, 7.5 rounds up to 8 and 2.5 down to 2, so the parts still add up
  // to 10.
  const float u = float(later.GetSpeed()) / (float(earlier.GetSpeed()) + float(later.GetSpeed()));
  const float toLater = u * float(delta);
  const float fromEarlier = (1.0f - u) * float(delta);
  return {Int64(std::ceil(fromEarlier)), Int64(std::floor(toLater))};
}

}  // namespace

void TavTideCurrentPredictor::construct(const QByteArray& bytes)
{
  const char* const message = "Error reading current prediction header struct.";
  m_header = TavCurrentPredictionHeaderStruct(bytes, TavCurrentPredictionHeaderStruct::StoredSize);
  m_firstPredictionDateTime = m_header.StartDateTime.ToTavDateTime();
  m_depth = m_header.Depth.ToTavDepth();
  if (m_header.Encoding != TavTideEncoding_Current001) throw TavException("can't understand encoding");
  // An interval factor of 0 would put the samples all at one instant, and knots are speeds divided
  // by the speed factor.
  if (m_header.SpeedFactor == 0 || m_header.IntervalFactor == 0) throw TavTideCurrentException(message);
  m_currentData.assign(StepBytes(bytes, m_header.HeaderSize, m_header.qCompressed()));
  m_predictionCount = m_currentData.count();
  // An empty series keeps the index at -1, where GetNext and GetPrevious return invalid
  // predictions.
  if (m_predictionCount > 0) {
    m_firstPredictionSpeed = step(0).Speed;
    GetFirst();
  }
}

TavTideCurrentPredictorPtr TavTideCurrentPredictor::Create(const QByteArray& bytes)
{
  if (bytes.isEmpty()) return {};
  TavTideCurrentPredictorPtr p(new TavTideCurrentPredictor);
  p->m_self = p;
  p->construct(bytes);
  return p;
}

TavTideCurrentPredictorPtr TavTideCurrentPredictor::Create(const QByteArray& bytes, TavDateTime dateTime,
                                                           TavTimeSpan before, TavTimeSpan after)
{
  TavTideCurrentPredictorPtr p = Create(bytes);
  if (p.isNull()) return p;
  p->GetFirstAfter(TavDateTime(Sub(dateTime.msecSinceEpoch(), before.milliseconds())));
  const TavTideCurrentPrediction first = p->GetPrevious();
  if (first.IsValid()) {
    const Int32 from = p->m_previousPredictionIndex;
    p->keep(from, p->m_predictionCount - from);
    // The cut renumbers the steps: the sample found is now step 0, so start time, start speed and
    // cursor have to move with it.
    p->m_firstPredictionDateTime = first.GetDateTime();
    p->m_firstPredictionSpeed = p->step(0).Speed;
    p->m_previousPrediction = first;
    p->m_previousPredictionIndex = 0;
  }
  const TavTideCurrentPrediction last = p->GetFirstAfter(TavDateTime(Add(dateTime.msecSinceEpoch(), after.milliseconds())));
  if (last.IsValid()) {
    p->m_lastPredictionDateTime = last.GetDateTime();
    p->m_lastPredictionCalculated = true;
    p->keep(0, p->m_previousPredictionIndex + 1);
  }
  return p;
}

void TavTideCurrentPredictor::Steps::assign(const QByteArray& bytes)
{
  // A trailing part of a step is dropped: 10 bytes give 2 steps.
  m_bytes = bytes.left(bytes.size() / StepSize * StepSize);
  m_gap = 0;
  m_gapSize = 0;
}

TavTideCurrent001Prediction TavTideCurrentPredictor::Steps::at(Int32 i) const
{
  TavTideCurrent001Prediction s;
  // Read needs the step's place in the buffer, which behind the gap is not i; offset() accounts
  // for that.
  if (i >= 0 && i < count()) s.Read(m_bytes, Int32(offset(i) / StepSize));
  return s;
}

void TavTideCurrentPredictor::Steps::setInterval(Int32 i, Int16 interval)
{
  if (i < 0 || i >= count()) return;
  char* b = m_bytes.data() + offset(i);
  TavLittleEndian::Put(reinterpret_cast<byte*>(b), UInt16(interval), 2);
}

// Slides the steps between the gap's old and new place across it and leaves the rest alone. With a
// gap of 64 at 5, moving it to 3 copies steps 3 and 4 to places 67 and 68. The ranges overlap when
// more steps move than the gap is wide, hence memmove.
void TavTideCurrentPredictor::Steps::moveGapTo(Int32 i)
{
  char* b = m_bytes.data();
  const qsizetype gapBytes = qsizetype(m_gapSize) * StepSize;
  if (i < m_gap)  // the steps from i to the gap go to its far side
    std::memmove(b + qsizetype(i) * StepSize + gapBytes, b + qsizetype(i) * StepSize, qsizetype(m_gap - i) * StepSize);
  else if (i > m_gap)
    std::memmove(b + qsizetype(m_gap) * StepSize, b + qsizetype(m_gap) * StepSize + gapBytes,
                 qsizetype(i - m_gap) * StepSize);
  m_gap = i;
}

void TavTideCurrentPredictor::Steps::insert(Int32 i, const byte* step)
{
  moveGapTo(i);
  if (m_gapSize == 0) {
    // Growing by an eighth keeps large series from reallocating often: 800 steps open 100 places,
    // 400 open the minimum of 64.
    m_gapSize = std::max(MinimumGap, count() / 8);
    m_bytes.insert(qsizetype(m_gap) * StepSize, QByteArray(qsizetype(m_gapSize) * StepSize, '\0'));
  }
  std::memcpy(m_bytes.data() + qsizetype(m_gap) * StepSize, step, StepSize);
  ++m_gap;
  --m_gapSize;
}

void TavTideCurrentPredictor::Steps::keep(Int32 from, Int32 n)
{
  moveGapTo(count());  // the gap to the end: the steps lie in order
  m_bytes = m_bytes.mid(qsizetype(from) * StepSize, qsizetype(n) * StepSize);
  m_gap = 0;
  m_gapSize = 0;
}

void TavTideCurrentPredictor::keep(Int32 from, Int32 count)
{
  m_currentData.keep(from, count);
  m_predictionCount = count;
}

TavTideCurrent001Prediction TavTideCurrentPredictor::step(Int32 i) const { return m_currentData.at(i); }

void TavTideCurrentPredictor::setInterval(Int32 i, Int64 interval) { m_currentData.setInterval(i, Int16(interval)); }

void TavTideCurrentPredictor::insertSlack(Int32 at, Int64 interval)
{
  byte b[StepSize] = {0, 0, byte(TavTideCurrentSlackSpeedSentinel), 0};
  TavLittleEndian::Put(b, UInt16(Int16(interval)), 2);
  m_currentData.insert(at, b);
  ++m_predictionCount;
}

TavTideCurrentPrediction TavTideCurrentPredictor::sample(Int64 time, sbyte speed) const
{
  return TavTideCurrentPrediction(TavDateTime(time), speed, m_header.SpeedFactor);
}

TavDateTime TavTideCurrentPredictor::LastPredictionDateTime()
{
  if (!m_lastPredictionCalculated) {
    Int64 t = m_firstPredictionDateTime.msecSinceEpoch();
    // Step 0 is left out: the first sample's time comes from the header, not from an interval.
    for (Int32 i = 1; i < m_predictionCount; ++i) t = Add(t, Int64(step(i).Interval) * m_header.IntervalFactor);
    m_lastPredictionDateTime = TavDateTime(t);
    m_lastPredictionCalculated = true;
  }
  return m_lastPredictionDateTime;
}

TavTideCurrentPrediction TavTideCurrentPredictor::GetFirst()
{
  m_previousPrediction = sample(m_firstPredictionDateTime.msecSinceEpoch(), m_firstPredictionSpeed);
  m_previousPredictionIndex = 0;
  return m_previousPrediction;
}

TavTideCurrentPrediction TavTideCurrentPredictor::GetNext()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 0 || i >= m_predictionCount - 1) return {};
  const TavTideCurrent001Prediction s = step(i + 1);
  const Int64 from = m_previousPrediction.GetDateTime().msecSinceEpoch();
  const TavTideCurrentPrediction next = sample(Add(from, Int64(s.Interval) * m_header.IntervalFactor), s.Speed);
  m_previousPredictionIndex = i + 1;
  if (!Opposite(m_previousPrediction, next)) return m_previousPrediction = next;
  const auto [toSlack, slackToLater] = SlackSplit(m_previousPrediction, next, s.Interval);
  // The interval has to change while the later sample is still step i + 1; insertSlack pushes it
  // to i + 2, where the next call finds it.
  setInterval(i + 1, slackToLater);
  insertSlack(i + 1, toSlack);
  return m_previousPrediction = sample(Add(from, toSlack * m_header.IntervalFactor), TavTideCurrentSlackSpeedSentinel);
}

TavTideCurrentPrediction TavTideCurrentPredictor::GetPrevious()
{
  const Int32 i = m_previousPredictionIndex;
  if (i < 1) return {};
  const TavTideCurrent001Prediction s = step(i);
  const Int64 from = m_previousPrediction.GetDateTime().msecSinceEpoch();
  const TavTideCurrentPrediction earlier =
      sample(Sub(from, Int64(s.Interval) * m_header.IntervalFactor), step(i - 1).Speed);
  if (!Opposite(earlier, m_previousPrediction)) {
    m_previousPredictionIndex = i - 1;
    return m_previousPrediction = earlier;
  }
  const auto [toSlack, slackToLater] = SlackSplit(earlier, m_previousPrediction, s.Interval);
  // Step i is still the present sample here. After the insertion the slack has index i and that
  // sample i + 1, so the cursor's index stays while its time goes back by slackToLater.
  setInterval(i, slackToLater);
  insertSlack(i, toSlack);
  m_previousPredictionIndex = i;
  return m_previousPrediction =
             sample(Sub(from, slackToLater * m_header.IntervalFactor), TavTideCurrentSlackSpeedSentinel);
}

// Walks from the present position, so queries near each other take few steps. The cursor ends on
// the sample returned; a time before the series leaves it where it was, and one past the end
// leaves it on the last sample.
TavTideCurrentPrediction TavTideCurrentPredictor::GetFirstAfter(TavDateTime when)
{
  if (when < m_firstPredictionDateTime) return {};
  if (m_previousPredictionIndex < 0 || !m_previousPrediction.IsValid()) GetFirst();
  TavTideCurrentPrediction p = m_previousPrediction;
  if (when >= p.GetDateTime()) {
    while (p.GetDateTime() <= when) {
      p = GetNext();
      if (!p.IsValid()) return {};
    }
    return p;
  }
  while (p.GetDateTime() >= when && m_previousPredictionIndex > 0) p = GetPrevious();
  return GetNext();
}

// Slack and invalid predictions have no sense of their own and give NoDirection.
UInt16 TavTideCurrentPredictor::GetDirection(const TavTideCurrentPrediction& p) const
{
  if (p.IsEbb()) return m_header.EbbDirection;
  if (p.IsFlood()) return m_header.FloodDirection;
  return NoDirection;
}

}  // namespace TavLib
