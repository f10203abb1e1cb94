// Choosing the attribute class by the definition's flag word.
#include "TavAttributeFactory.h"

#include "TavAttribute.h"
#include "TavEncAttribute.h"

namespace TavLib {

TavAttributePtr TavAttributeFactory::Create(TavAttributeStruct definition, QDataStream& stream,
                                            TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary)
{
  if (definition.Flags & TavAttributeFlag_EncAttribute)
    return TavAttributePtr(new TavEncAttribute(definition, stream, dictionary, encDictionary));
  return TavAttributePtr(new TavAttribute(definition, stream, dictionary));
}

}  // namespace TavLib
