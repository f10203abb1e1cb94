// The moon phase table of a chart file.
#include "TavMoonPhasePredictor.h"

#include <QBuffer>

#include "TavBlock.h"
#include "TavException.h"

namespace TavLib {

TavMoonPhasePredictorPtr TavMoonPhasePredictor::Create()
{
  TavMoonPhasePredictorPtr p(new TavMoonPhasePredictor);
  p->m_self = p;
  return p;
}

bool TavMoonPhasePredictor::CheckBlockId(TavBlockId id)
{
  return id == TavBlockId_MoonPhaseTable;
}

bool TavMoonPhasePredictor::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64, QSharedPointer<TavLib::TavFileSource>)
{
  if (block.isNull()) throw TavTideCurrentException("Error reading sun/moon header struct.");
  const TavQBufferPtr buffer = block->Buffer();
  const TavMoonSunEventsHeaderStruct header(buffer.staticCast<QIODevice>(), TavMoonSunEventsHeaderStruct::StoredSize);
  setHeader(header, TavTideEncoding_MoonPhase001);
  const QByteArray rest = buffer->readAll();
  setSteps(header.qCompressed() ? TavBlock::Inflate(rest, QStringLiteral("moon phase table"), TavMoonSunEventsHeaderStruct::StoredSize) : rest);
  return true;
}

TavMoonSunEventFlags TavMoonPhasePredictor::firstKind() const
{
  const UInt32 f = m_header.Flags;
  if (f & TavTidePredictionsFlags_FirstNew) return TavMoonSunEventFlags_New;
  if (f & TavTidePredictionsFlags_FirstFirstQuarter) return TavMoonSunEventFlags_FirstQuarter;
  if (f & TavTidePredictionsFlags_FirstFull) return TavMoonSunEventFlags_Full;
  if (f & TavTidePredictionsFlags_FirstThirdQuarter) return TavMoonSunEventFlags_ThirdQuarter;
  throw TavException("no first phase for moon?");
}

TavMoonSunEventFlags TavMoonPhasePredictor::nextKind(const TavMoonSunPrediction& previous, UInt16) const
{
  if (previous.IsNew()) return TavMoonSunEventFlags_FirstQuarter;
  if (previous.IsFirstQuarter()) return TavMoonSunEventFlags_Full;
  if (previous.IsFull()) return TavMoonSunEventFlags_ThirdQuarter;
  if (previous.IsThirdQuarter()) return TavMoonSunEventFlags_New;
  throw TavException("can't figure out next moon phase");
}

}  // namespace TavLib
