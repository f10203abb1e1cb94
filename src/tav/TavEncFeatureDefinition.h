// A feature class of a chart file's ENC (S-57) feature-definitions block: read and used as
// the plain definition, whose every operation it keeps.
#pragma once

#include "TavFeatureDefinition.h"

namespace TavLib {

class TavEncFeatureDefinition : public TavFeatureDefinition {
 public:
  TavEncFeatureDefinition(TavQBufferPtr buffer, TavDictionaryPtr dictionary);
  TavEncFeatureDefinition(const byte* bytes, qint64 size, qint64& at, TavDictionaryPtr dictionary);
  ~TavEncFeatureDefinition() override;
};

}  // namespace TavLib
