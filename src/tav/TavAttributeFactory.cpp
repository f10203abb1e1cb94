// Choosing the attribute class by the definition's flag word.
#include "TavAttributeFactory.h"

#include "TavAttribute.h"
#include "TavEncAttribute.h"

namespace TavLib {

TavAttributePtr TavAttributeFactory::Create(TavAttributeStruct definition, QDataStream& stream,
                                            TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  if (definition.Flags & TavAttributeFlag_EncAttribute)
    return QSharedPointer<TavEncAttribute>::create(definition, stream, dictionary, encDictionary);  // one allocation
  return QSharedPointer<TavAttribute>::create(definition, stream, dictionary);
}

}  // namespace TavLib
