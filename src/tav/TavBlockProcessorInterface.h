// A consumer of the blocks of a chain: the file source hands it every block whose id it
// accepts, until it answers false or the chain ends. It may call back into the source.
#pragma once

#include <QSharedPointer>

#include "TavBlockId.h"
#include "TavTypes.h"

namespace TavLib {

class TavBlock;
class TavFileSource;

class TavBlockProcessorInterface {
 public:
  virtual bool CheckBlockId(TavBlockId id) = 0;
  // True to go on along the chain, false to stop.
  virtual bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                            QSharedPointer<TavLib::TavFileSource> source) = 0;
  virtual ~TavBlockProcessorInterface() = default;
};

using TavBlockProcessorPtr = QSharedPointer<TavLib::TavBlockProcessorInterface>;

}  // namespace TavLib
