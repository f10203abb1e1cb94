// An attribute of the engine's own data model: its name is an entry of the chart's dictionary.
// The dictionary is held until both the name and a text value have been looked up, so names
// resolve whatever the value type.
#pragma once

#include "TavAttributeBase.h"

namespace TavLib {

class TavAttribute : public TavAttributeBase {
 public:
  // Reads the value from the stream (a text value: its 4-byte dictionary index only).
  TavAttribute(const TavAttributeStruct& definition, QDataStream& stream, TavDictionaryPtr dictionary);
  // The same from the value's stored bytes.
  TavAttribute(const TavAttributeStruct& definition, const TavAttributeValue& value, TavDictionaryPtr dictionary);

  QString name() override;
  QString name(TavDictionaryPtr dictionary) override;  // the argument is not used
  QVariant value() override;
  using TavAttributeBase::toString;
  QString toString(TavEnumCollectionPtr enums) override;
  // TavNotImplementedException "Not implemented yet!".
  void toBytes(std::vector<byte>& bytes) override;
  bool includes(byte value) override;  // a list entry equal to value; a pending text is not read
  bool contains(byte value) override { return includes(value); }
  QSet<int> toIntQSet() override { return {}; }
  TavDepth toTavDepth() override;
  TavHeight toTavHeight() override;
  // TavNotImplementedException "Attribute acronym not valid".
  TavEncAttributeAcronym attributeAcronym() override;
  UInt32 NameIndex() override { return m_nameIndex; }

 private:
  void releaseDictionary();

  QString m_name;
  QVariant m_value;
  UInt32 m_nameIndex;
  Int32 m_index = -1;
  TavDictionaryPtr m_dictionary;
  int m_dictionaryIndex = -1;
  bool m_namePending = true;
  bool m_valuePending = false;  // a null string in a QVariant is not a null QVariant in Qt 6
};

}  // namespace TavLib
