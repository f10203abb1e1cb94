// The common face of the decoders of a chart file's precomputed tide, current, sun and moon
// series: the span a series covers and its number of steps. Each decoder is also a cursor over
// its series (GetFirst, GetNext, ...), which one thread at a time may move.
#pragma once

#include <QByteArray>

#include "TavDateTime.h"
#include "TavTypes.h"

namespace TavLib {

class TavTidePredictor {
 public:
  virtual TavDateTime FirstPredictionDateTime() = 0;
  virtual TavDateTime LastPredictionDateTime() = 0;
  virtual int PredictionCount() = 0;
  virtual ~TavTidePredictor() = default;

  // The step bytes of a series: from `from` to the end, uncompressed when compressed says so
  // (Qt's length-prefixed zlib form, with the block reader's limits); a damaged or refused
  // stream gives no steps.
  static QByteArray StepBytes(const QByteArray& series, int from, bool compressed);

 protected:
  // Instants and spans of forged series may overflow: their sums and products wrap.
  static Int64 Add(Int64 a, Int64 b) { return Int64(UInt64(a) + UInt64(b)); }
  static Int64 Sub(Int64 a, Int64 b) { return Int64(UInt64(a) - UInt64(b)); }
  static Int64 Mul(Int64 a, Int64 b) { return Int64(UInt64(a) * UInt64(b)); }
};

}  // namespace TavLib
