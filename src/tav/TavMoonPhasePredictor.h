// Stand-in of the tide subsystem's moon-phase predictor: keeps the bytes of a chart file's
// moon-phase tables for the predictor that replaces it; it predicts nothing.
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "TavBlockProcessorInterface.h"

namespace TavLib {

class TavMoonPhasePredictor : public TavBlockProcessorInterface {
 public:
  static QSharedPointer<TavMoonPhasePredictor> Create();

  bool CheckBlockId(TavBlockId id) override;
  // Takes the block's table and goes on along the chain.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;

  const QByteArray& Table() const { return m_table; }

 private:
  QByteArray m_table;
};

}  // namespace TavLib
