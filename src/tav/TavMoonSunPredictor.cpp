// Rise and set events of a tide station.
#include "TavMoonSunPredictor.h"

#include "TavException.h"

namespace TavLib {

TavMoonSunPredictorPtr TavMoonSunPredictor::Create(const QByteArray& bytes)
{
  if (bytes.isEmpty()) return {};
  TavMoonSunPredictorPtr p(new TavMoonSunPredictor);
  // A weak reference, so the object does not keep itself alive.
  p->m_self = p;
  const TavMoonSunEventsHeaderStruct header(bytes, TavMoonSunEventsHeaderStruct::StoredSize);
  p->setHeader(header, TavTideEncoding_RiseSet001);
  // Steps are taken only once setHeader has accepted the header; a throw before this frees the new
  // object with p.
  p->setSteps(StepBytes(bytes, header.HeaderSize, header.qCompressed()));
  return p;
}

TavMoonSunEventFlags TavMoonSunPredictor::firstKind() const
{
  const UInt32 f = m_header.Flags;
  // With several flags set the first match wins: rise, set, up, then down.
  if (f & TavTidePredictionsFlags_FirstRise) return TavMoonSunEventFlags_Rise;
  if (f & TavTidePredictionsFlags_FirstSet) return TavMoonSunEventFlags_Set;
  if (f & TavTidePredictionsFlags_FirstUp) return TavMoonSunEventFlags_AlwaysUp;
  if (f & TavTidePredictionsFlags_FirstDown) return TavMoonSunEventFlags_AlwaysDown;
  throw TavException("no first flag for sun?");
}

TavMoonSunEventFlags TavMoonSunPredictor::nextKind(const TavMoonSunPrediction& previous, UInt16 v) const
{
  // A day without a crossing keeps the state, so a rise followed by steps 0xFFFF, 0xFFFF, 100
  // gives always up, always up, set.
  const bool up = previous.IsRise() || previous.IsAlwaysUp();
  if (v == DayWithout) return up ? TavMoonSunEventFlags_AlwaysUp : TavMoonSunEventFlags_AlwaysDown;
  return up ? TavMoonSunEventFlags_Set : TavMoonSunEventFlags_Rise;
}

}  // namespace TavLib
