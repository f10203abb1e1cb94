// The ENC feature class: the plain definition under its own type.
#include "TavEncFeatureDefinition.h"

namespace TavLib {

TavEncFeatureDefinition::TavEncFeatureDefinition(TavQBufferPtr buffer, TavDictionaryPtr dictionary)
    : TavFeatureDefinition(std::move(buffer), std::move(dictionary))
{
}

TavEncFeatureDefinition::TavEncFeatureDefinition(const byte* bytes, qint64 size, qint64& at,
                                                 TavDictionaryPtr dictionary)
    : TavFeatureDefinition(bytes, size, at, std::move(dictionary))
{
}

TavEncFeatureDefinition::~TavEncFeatureDefinition() = default;

}  // namespace TavLib
