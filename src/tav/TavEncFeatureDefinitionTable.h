// The feature table over a chart file's ENC feature definitions: the plain table whose block
// filter takes the ENC definition blocks instead.
#pragma once

#include "TavFeatureDefinitionTable.h"

namespace TavLib {

class TavEncFeatureDefinitionTable : public TavFeatureDefinitionTable {
 public:
  using TavFeatureDefinitionTable::TavFeatureDefinitionTable;

  bool CheckBlockId(TavBlockId id) override { return id == TavBlockId_EncFeatureDefinitions; }
};

}  // namespace TavLib
