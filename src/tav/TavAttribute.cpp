// Attributes of the engine's own data model.
#include "TavAttribute.h"

#include "TavException.h"

namespace TavLib {

// The bytes are read before the base is built, so a value type with no known size throws here and
// no attribute comes into being.
TavAttribute::TavAttribute(const TavAttributeStruct& definition, QDataStream& stream, TavDictionaryPtr dictionary)
    : TavAttribute(definition, TavAttributeValue::Read(definition.Flags, stream), std::move(dictionary))
{
}

TavAttribute::TavAttribute(const TavAttributeStruct& definition, const TavAttributeValue& value,
                           TavDictionaryPtr dictionary)
    : TavAttributeBase(definition), m_nameIndex(definition.NameIndex), m_dictionary(std::move(dictionary))
{
  // A text keeps just its dictionary index; the lookup waits for the first value(). The empty
  // QString gives m_value its string type in the meantime.
  if (valueType() == TavAttributeFlag_String) {
    m_value = QString();
    m_dictionaryIndex = ReadIndex(value);
    m_valuePending = true;
  } else {
    // For a list the entries land in the base's array and m_value stays a null QVariant.
    m_value = decodeAttributeValue(value, m_dictionary);
  }
  (void)m_index;
}

void TavAttribute::releaseDictionary()
{
  // Name and text share one dictionary pointer, so whichever is resolved last lets it go. A number
  // has no pending text: its first name() lookup is enough.
  if (!m_namePending && !m_valuePending) m_dictionary.reset();
}

QString TavAttribute::name()
{
  // Without a dictionary the name stays pending and comes back empty.
  if (m_namePending && !m_dictionary.isNull()) {
    m_name = m_dictionary->Lookup(Int32(m_nameIndex));
    m_namePending = false;
    releaseDictionary();
  }
  return m_name;
}

QString TavAttribute::name(TavDictionaryPtr) { return name(); }

QVariant TavAttribute::value()
{
  // Lists must leave before m_value is used, since it holds nothing for them.
  if (isList()) return listValue();
  if (m_valuePending) {
    if (m_dictionaryIndex >= 0 && !m_dictionary.isNull()) m_value = m_dictionary->Lookup(m_dictionaryIndex);
    // Cleared even when no lookup was possible, so the text then stays empty and later calls
    // return m_value directly.
    m_dictionaryIndex = -1;
    m_valuePending = false;
    releaseDictionary();
  }
  return m_value;
}

QString TavAttribute::toString(TavEnumCollectionPtr) { return toString(); }

void TavAttribute::toBytes(std::vector<byte>&) { throw TavNotImplementedException("Not implemented yet!"); }

bool TavAttribute::includes(byte b) { return isList() && listIncludes(b); }

TavDepth TavAttribute::toTavDepth()
{
  // The TavDepth kinds hold an integer that is already in TavDepth's own form; the Depth kinds
  // hold metres and are converted. Other kinds give a default TavDepth.
  switch (flags()) {
    case TavAttributeFlag_TavDepth:
    case TavAttributeFlag_TavShallowDepth:
    case TavAttributeFlag_TavDeepDepth:
    case TavAttributeFlag_HazardTavDepth: return TavDepth(toInt());
    case TavAttributeFlag_Depth:
    case TavAttributeFlag_HazardDepth: {
      TavDepth depth;
      depth.setMeters(toFloat());
      return depth;
    }
    default: return TavDepth();
  }
}

TavHeight TavAttribute::toTavHeight()
{
  return flags() == TavAttributeFlag_TavHeight ? TavHeight(toInt()) : TavHeight();
}

TavEncAttributeAcronym TavAttribute::attributeAcronym()
{
  throw TavNotImplementedException("Attribute acronym not valid");
}

}  // namespace TavLib
