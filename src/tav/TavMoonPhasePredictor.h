// The principal moon phases of a chart file (its moon phase table block): a first phase, then
// one step per phase, each the one after the phase before.
#pragma once

#include <QSharedPointer>
#include <QWeakPointer>

#include "TavBlockProcessorInterface.h"
#include "TavMoonSunEventSeries.h"

namespace TavLib {

class TavMoonPhasePredictor;
using TavMoonPhasePredictorPtr = QSharedPointer<TavMoonPhasePredictor>;

class TavMoonPhasePredictor : public TavMoonSunEventSeries, public TavBlockProcessorInterface {
 public:
  static TavMoonPhasePredictorPtr Create();

  bool CheckBlockId(TavBlockId id) override;
  // Reads the table. Throws TavTideCurrentException "Error reading sun/moon header struct."
  // for a header under 32 bytes or a DeltaFactor of 0, TavException "can't understand
  // encoding" for a block that is not a moon phase table. GetFirst throws TavException "no
  // first phase for moon?" when the header names no first phase.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

 protected:
  TavMoonSunEventFlags firstKind() const override;
  TavMoonSunEventFlags nextKind(const TavMoonSunPrediction& previous, UInt16 v) const override;

 private:
  TavMoonPhasePredictor() = default;
  QWeakPointer<TavMoonPhasePredictor> m_self;
};

}  // namespace TavLib
