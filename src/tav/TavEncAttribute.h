// An attribute of the S-57 data model: its name index is the S-57 attribute code, and its name
// the entry of that code in the ENC dictionary. Its value's codes (list entries, or the codes
// of a comma-separated text) form the decoded set that contains() and toIntQSet() answer from;
// CATREA and RESTRN texts are sets of codes (isQSet).
#pragma once

#include <QVarLengthArray>

#include "TavAttributeBase.h"

namespace TavLib {

class TavEncAttribute : public TavAttributeBase {
 public:
  TavEncAttribute(const TavAttributeStruct& definition, QDataStream& stream, const TavDictionaryPtr& dictionary,
                  const TavDictionaryPtr& encDictionary);
  // The same from the value's stored bytes. A feature's procedures build one on the stack for
  // each value they ask: the text dictionary is held only by a text value, which looks it up
  // when first asked.
  TavEncAttribute(const TavAttributeStruct& definition, const TavAttributeValue& value,
                  const TavDictionaryPtr& dictionary, const TavDictionaryPtr& encDictionary);

  QString name() override;
  // The name in the given dictionary; the stored name when it is null or its lookup throws.
  QString name(TavDictionaryPtr dictionary) override;
  QVariant value() override;
  using TavAttributeBase::toString;
  QString toString(TavEnumCollectionPtr enums) override;
  // COLOUR only: the low 8 bits of each code appended; other attributes leave bytes alone.
  void toBytes(std::vector<byte>& bytes) override;
  bool includes(byte value) override;
  bool contains(byte value) override;
  // The codes below 64 that contains() finds or an integer value holds, bit n for code n: a
  // procedure asking many codes of one attribute reads it once.
  UInt64 codesBelow64();
  QSet<int> toIntQSet() override;
  TavDepth toTavDepth() override;    // the value in metres
  TavHeight toTavHeight() override;  // the value in metres
  TavEncAttributeAcronym attributeAcronym() override { return TavEncAttributeAcronym(m_nameIndex & 0xFFFF); }
  UInt32 NameIndex() override { return m_nameIndex; }

 private:
  QList<int> codes();  // the codes of the value, for the enumeration texts
  // The integers of the value's comma-separated parts, each once, decoded at the first call
  // that asks them: most attributes are asked their value only. A value holds a few codes: kept
  // inside the attribute and searched in turn, not in a hash table of blocks of its own.
  using Codes = QVarLengthArray<int, 4>;
  const Codes& decodedCodes();

  QString m_name;
  QVariant m_value;
  UInt32 m_nameIndex;
  Codes m_decodedValues;
  Int32 m_index = -1;
  TavDictionaryPtr m_dictionary;
  TavDictionaryPtr m_encDictionary;
  int m_dictionaryIndex = -1;
  bool m_valuePending = false;
  bool m_codesPending = false;
};

}  // namespace TavLib
