// Taking the ENC mariner settings record from its block.
#include "TavEncMarinerSettings.h"

#include "TavException.h"

namespace TavLib {

TavEncMarinerSettings::TavEncMarinerSettings(const TavBlockPtr& block)
{
  if (block.isNull() || block->blockId() != TavBlockId_EncMarinerSettings)
    throw TavException("Block is not ENC mariner settings");
  m_record = block->data().left(RecordSize);
}

}  // namespace TavLib
