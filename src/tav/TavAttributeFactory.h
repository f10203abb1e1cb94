// Makes the attribute object of one value of a feature's value stream.
#pragma once

#include "TavAttributeBase.h"

namespace TavLib {

class TavAttributeFactory {
 public:
  // An ENC attribute when bit 15 of the definition's flags is set (its name from encDictionary),
  // else one of the engine's own. Reads one value and leaves the stream right after it, so a
  // feature's attributes decode one after another in definition order. TavException
  // "Unrecognized attribute value type" for value types 0 and 6-15.
  static TavAttributePtr Create(TavAttributeStruct definition, QDataStream& stream, TavDictionaryPtr dictionary,
                                TavDictionaryPtr encDictionary);
  // The same from the value's stored bytes.
  static TavAttributePtr Create(const TavAttributeStruct& definition, const TavAttributeValue& value,
                                TavDictionaryPtr dictionary, TavDictionaryPtr encDictionary);
};

}  // namespace TavLib
