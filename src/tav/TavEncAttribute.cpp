// Attributes of the S-57 data model and their enumeration texts.
#include "TavEncAttribute.h"

#include <algorithm>

#include "TavEnumCollection.h"
#include "TavException.h"

namespace TavLib {

TavEncAttribute::TavEncAttribute(const TavAttributeStruct& definition, QDataStream& stream,
                                 const TavDictionaryPtr& dictionary, const TavDictionaryPtr& encDictionary)
    : TavEncAttribute(definition, TavAttributeValue::Read(definition.Flags, stream), dictionary, encDictionary)
{
}

TavEncAttribute::TavEncAttribute(const TavAttributeStruct& definition, const TavAttributeValue& value,
                                 const TavDictionaryPtr& dictionary, const TavDictionaryPtr& encDictionary)
    : TavAttributeBase(definition), m_nameIndex(definition.NameIndex), m_encDictionary(encDictionary)
{
  m_hasQSet = m_nameIndex == TavEncAttributeAcronym_CATREA || m_nameIndex == TavEncAttributeAcronym_RESTRN;
  if (valueType() == TavAttributeFlag_String) {
    m_dictionary = dictionary;
    m_value = QString();
    m_dictionaryIndex = ReadIndex(value);
    m_valuePending = true;
    return;
  }
  m_value = decodeAttributeValue(value, dictionary);
  (void)m_index;
}

QString TavEncAttribute::name()
{
  if (m_name.isNull() && !m_encDictionary.isNull()) {
    m_name = m_encDictionary->Lookup(Int32(m_nameIndex));
    m_encDictionary.reset();
  }
  return m_name;
}

QString TavEncAttribute::name(TavDictionaryPtr dictionary)
{
  if (dictionary.isNull()) return m_name;
  try {
    return dictionary->Lookup(Int32(m_nameIndex));
  } catch (const TavException&) {
    return m_name;
  }
}

QVariant TavEncAttribute::value()
{
  if (isList()) return listValue();
  if (!m_valuePending) return m_value;
  if (m_dictionaryIndex >= 0 && !m_dictionary.isNull()) m_value = m_dictionary->Lookup(m_dictionaryIndex);
  m_dictionaryIndex = -1;
  m_valuePending = false;
  m_dictionary.reset();
  m_codesPending = true;
  return m_value;
}

const TavEncAttribute::Codes& TavEncAttribute::decodedCodes()
{
  if (m_valuePending) value();
  if (!m_codesPending) return m_decodedValues;
  m_codesPending = false;
  // the parts read in place: no list of texts made for them
  const QString text = m_value.toString();
  for (const QStringView part : QStringView(text).tokenize(u',')) {
    bool ok = false;
    const int code = part.toInt(&ok, 10);
    if (ok && !m_decodedValues.contains(code)) m_decodedValues.append(code);
  }
  return m_decodedValues;
}

// A list's entries are asked directly: its value is a variant list built anew at each call.
QList<int> TavEncAttribute::codes()
{
  if (isList()) return listEntries();
  const QVariant v = value();
  if (valueType() != TavAttributeFlag_String) return {v.toInt()};
  QList<int> list;
  for (const QString& part : v.toString().split(',')) list.append(part.toInt(nullptr, 10));
  return list;
}

QString TavEncAttribute::toString(TavEnumCollectionPtr enums)
{
  if (enums.isNull() || !enums->EnumExists(int(m_nameIndex))) return value().toString();
  const TavEnum e = enums->GetEnum(int(m_nameIndex));
  QStringList texts;
  for (int code : codes()) {
    const QString text = code >= 0 && code < e.Count() ? e.GetText(code) : QString();
    if (!text.isEmpty()) texts.append(text);
  }
  return texts.isEmpty() ? value().toString() : texts.join(',');
}

void TavEncAttribute::toBytes(std::vector<byte>& bytes)
{
  if (m_nameIndex != TavEncAttributeAcronym_COLOUR) return;
  if (!isList()) {
    bytes.push_back(byte(value().toInt()));
    return;
  }
  bytes.insert(bytes.end(), m_listEntries, m_listEntries + m_listCount);
}

bool TavEncAttribute::includes(byte b)
{
  if (isList()) return listIncludes(b);
  const QVariant v = value();
  const Codes& codes = decodedCodes();
  if (m_nameIndex != TavEncAttributeAcronym_COLOUR && !codes.isEmpty()) return codes.contains(int(b));
  return m_nameIndex == TavEncAttributeAcronym_COLOUR && byte(v.toInt()) == b;
}

bool TavEncAttribute::contains(byte b)
{
  if (isList()) return listIncludes(b);
  // the codes are decoded once: no copy of the value asked per code
  return decodedCodes().contains(int(b));
}

UInt64 TavEncAttribute::codesBelow64()
{
  UInt64 mask = 0;
  const auto add = [&mask](int code) {
    if (code >= 0 && code < 64) mask |= UInt64(1) << code;
  };
  if (isList()) {
    std::for_each(m_listEntries, m_listEntries + m_listCount, add);
    return mask;
  }
  for (int code : decodedCodes()) add(code);
  if (valueType() == TavAttributeFlag_Integer) add(toInt());
  return mask;
}

QSet<int> TavEncAttribute::toIntQSet()
{
  if (isList()) return QSet<int>(m_listEntries, m_listEntries + m_listCount);
  const Codes& codes = decodedCodes();
  return QSet<int>(codes.cbegin(), codes.cend());
}

TavDepth TavEncAttribute::toTavDepth()
{
  TavDepth depth;
  depth.setMeters(value().toDouble());
  return depth;
}

TavHeight TavEncAttribute::toTavHeight()
{
  TavHeight height;
  height.setMeters(value().toDouble());
  return height;
}

}  // namespace TavLib
