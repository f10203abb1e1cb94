// The ENC table's block filter.
#include "TavEncFeatureDefinitionTable.h"

#include "TavBlock.h"

namespace TavLib {

bool TavEncFeatureDefinitionTable::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64,
                                                QSharedPointer<TavLib::TavFileSource>)
{
  return decodeEncFeatureDefinitions(block);
}

}  // namespace TavLib
