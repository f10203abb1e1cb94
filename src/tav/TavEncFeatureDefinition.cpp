// The ENC feature class: the plain definition under its own type.
#include "TavEncFeatureDefinition.h"

namespace TavLib {

TavEncFeatureDefinition::TavEncFeatureDefinition(TavQBufferPtr buffer, TavDictionaryPtr dictionary)
    : TavFeatureDefinition(std::move(buffer), std::move(dictionary))
{
}

TavEncFeatureDefinition::~TavEncFeatureDefinition() = default;

}  // namespace TavLib
