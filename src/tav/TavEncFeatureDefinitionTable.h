// The feature table over a chart file's ENC (S-57) features: it takes the ENC definition
// blocks instead of the plain ones and names their attributes through the ENC dictionary.
#pragma once

#include "TavFeatureDefinitionTable.h"

namespace TavLib {

class TavEncFeatureDefinitionTable : public TavFeatureDefinitionTable {
 public:
  using TavFeatureDefinitionTable::TavFeatureDefinitionTable;
  ~TavEncFeatureDefinitionTable() override = default;

  bool CheckBlockId(TavBlockId id) override { return id == TavBlockId_EncFeatureDefinitions; }
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;
};

}  // namespace TavLib
