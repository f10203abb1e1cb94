// Choosing the attribute class by the definition's flag word.
#include "TavAttributeFactory.h"

#include "TavAttribute.h"
#include "TavEncAttribute.h"

namespace TavLib {

TavAttributePtr TavAttributeFactory::Create(TavAttributeStruct definition, QDataStream& stream,
                                            TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  return Create(definition, TavAttributeValue::Read(definition.Flags, stream), std::move(dictionary),
                std::move(encDictionary));
}

TavAttributePtr TavAttributeFactory::Create(const TavAttributeStruct& definition, const TavAttributeValue& value,
                                            TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  if (definition.Flags & TavAttributeFlag_EncAttribute)  // one allocation each
    return QSharedPointer<TavEncAttribute>::create(definition, value, std::move(dictionary), std::move(encDictionary));
  return QSharedPointer<TavAttribute>::create(definition, value, std::move(dictionary));
}

}  // namespace TavLib
