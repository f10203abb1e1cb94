// Taking the moon-phase table from its block.
#include "TavMoonPhasePredictor.h"

#include "TavBlock.h"

namespace TavLib {

QSharedPointer<TavMoonPhasePredictor> TavMoonPhasePredictor::Create()
{
  return QSharedPointer<TavMoonPhasePredictor>(new TavMoonPhasePredictor);
}

bool TavMoonPhasePredictor::CheckBlockId(TavBlockId id)
{
  return id == TavBlockId_MoonPhaseTable;
}

bool TavMoonPhasePredictor::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64, QSharedPointer<TavLib::TavFileSource>)
{
  if (!block.isNull()) m_table = block->data();
  return true;
}

}  // namespace TavLib
