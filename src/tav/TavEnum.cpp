// Enumeration texts of one ENC attribute.
#include "TavEnum.h"

namespace TavLib {

TavEnum::TavEnum(UInt32 nameDictionaryIndex, UInt32 descriptionDictionaryIndex, TavDictionaryPtr dictionary)
    : m_nameDictionaryIndex(nameDictionaryIndex),
      m_descriptionDictionaryIndex(descriptionDictionaryIndex),
      m_dictionary(std::move(dictionary))
{
}

QString TavEnum::GetText(int code) const
{
  if (code < 0 || code >= Count() || m_dictionary.isNull()) return QString();
  const UInt32 index = m_dictionaryIndices[code];
  if (index == NoText) return QString();
  return m_dictionary->Lookup(Int32(index));
}

}  // namespace TavLib
