// One attribute value of a chart feature, decoded from the feature's value stream: the
// engine's own attributes (TavAttribute) and those of the S-57 data model (TavEncAttribute).
// Names and text values stay in their dictionaries until first asked for. An attribute is
// used by one thread at a time: name() and value() fill its fields on first use.
#pragma once

#include <QDataStream>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <vector>

#include "TavAttributeFlag.h"
#include "TavDepth.h"
#include "TavDictionaryInterface.h"
#include "TavEncAttributeAcronym.h"
#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavHeight.h"

namespace TavLib {

class TavEnumCollection;
using TavEnumCollectionPtr = QSharedPointer<TavEnumCollection>;

// One value's stored bytes, little-endian: 4 or 8 by the value type. A value cut short by the
// end of its values holds zeros and is not complete (a single reads NaN then).
struct TavAttributeValue {
  byte bytes[8] = {};
  bool complete = true;

  // The bytes a value of the flag word takes: 4 or 8; 0 for value types 0 and 6-15.
  static int Size(UInt16 flags);
  // Reads one value from the stream, nothing past its end. TavException "Unrecognized
  // attribute value type" for value types 0 and 6-15, nothing read then.
  static TavAttributeValue Read(UInt16 flags, QDataStream& stream);
};

class TavAttributeBase {
 public:
  virtual QString name() = 0;
  virtual QString name(TavDictionaryPtr dictionary) = 0;
  virtual QVariant value() = 0;
  virtual QString toString();
  // The enumeration texts of the value's codes where the collection has them.
  virtual QString toString(TavEnumCollectionPtr enums) = 0;
  virtual TavAttributeFlag flags() { return m_flags; }
  virtual int toInt();
  virtual Int64 toInt64();
  virtual float toFloat();
  virtual double toDouble();
  virtual void toBytes(std::vector<byte>& bytes) = 0;
  virtual bool includes(byte value) = 0;
  virtual bool contains(byte value) = 0;
  virtual QSet<int> toIntQSet() = 0;
  virtual TavDepth toTavDepth() = 0;
  virtual TavHeight toTavHeight() = 0;
  virtual TavEncAttributeAcronym attributeAcronym() = 0;
  virtual bool isEnc() { return (flags() & TavAttributeFlag_EncAttribute) != 0; }
  virtual ~TavAttributeBase() = default;
  virtual UInt32 NameIndex() = 0;

  int valueType() { return flags() & TavAttributeFlag_ValueType; }
  int usage() { return flags() & TavAttributeFlag_UsageMask; }
  bool isString() { return valueType() == TavAttributeFlag_String; }
  bool isSingle() { return valueType() == TavAttributeFlag_Single; }
  bool isDouble() { return valueType() == TavAttributeFlag_Double; }
  // Whole flag words: an ENC attribute (bit 15 set) matches none of these.
  bool isPoint() { return flags() == TavAttributeFlag_Point; }
  bool isDepth() { return flags() == TavAttributeFlag_Depth; }
  bool isName() { return flags() == TavAttributeFlag_Name; }
  bool isDescription() { return flags() == TavAttributeFlag_Description; }
  bool isTextLabel() { return flags() == TavAttributeFlag_TextLabel; }
  bool isObjectIndex() { return flags() == TavAttributeFlag_ObjectIndex; }
  bool isTavHeight() { return flags() == TavAttributeFlag_TavHeight; }
  bool hasHazardDepth() { return flags() == TavAttributeFlag_HazardDepth; }
  bool hasHazardTavDepth() { return flags() == TavAttributeFlag_HazardTavDepth; }
  bool isTavDepth();
  bool isList() { return IsListFlag(flags()); }
  // The four list encodings, ENC or not.
  static bool IsListFlag(UInt16 flags);
  bool isQSet() const { return m_hasQSet; }
  bool isNaN();
  bool popup() const { return (m_processingFlags & TavAttributeProcessingFlag_Popup) != 0; }
  bool excludeFromQueries() const { return (m_processingFlags & TavAttributeProcessingFlag_ExcludeFromQueries) != 0; }

  // The codes of a comma-separated list; empty unless the attribute holds a set.
  QSet<int> toQSet(const QString& text) const;

 protected:
  explicit TavAttributeBase(const TavAttributeStruct& definition);

  // One value as its kind stores it. A list value fills the list entries and gives a null
  // variant. A text is looked up in dictionary. TavException "Unrecognized attribute value
  // type" for types 0 and 6-15.
  QVariant decodeAttributeValue(const TavAttributeValue& value, const TavDictionaryPtr& dictionary);
  // The 4-byte dictionary index of a text value, 0 when cut short.
  static Int32 ReadIndex(const TavAttributeValue& value);
  // A list value's entries (at most 16, each a byte) are held in place rather than as a list
  // of variants; value() hands them out as a QVariantList of ints.
  QVariant listValue() const;
  // Keeps the entries of a list word, `bits` wide each from the least significant bit; a null
  // variant.
  QVariant takeEntries(UInt64 word, int bits, int count);
  QList<int> listEntries() const;
  bool listIncludes(int entry) const;

  TavAttributeFlag m_flags;
  TavAttributeProcessingFlag m_processingFlags;
  bool m_hasQSet = false;
  byte m_listCount = 0;
  byte m_listEntries[16] = {};
};

using TavAttributePtr = QSharedPointer<TavAttributeBase>;

}  // namespace TavLib
