// One feature class of a chart file, read from a feature-definitions block: its header, the
// layout of the attribute values every feature of the class stores, and its S-52 instructions.
// Everything but the two names (looked up on first use) and the recorded position of the depth
// attribute is fixed once read; definitions are shared by every feature of their class.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "TavAttributeBase.h"
#include "TavDictionaryInterface.h"
#include "TavEncObjl.h"
#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavFeatureDefinitionInterface.h"
#include "TavPointers.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavFeatureDefinition : public TavFeatureDefinitionInterface {
 public:
  // Reads one definition record at the buffer's position and leaves the buffer after it.
  // TavException "Invalid feature definition" for attribute records not a multiple of 8 bytes
  // long, and the record readers' errors for a header, attribute or S-52 record cut short.
  TavFeatureDefinition(TavQBufferPtr buffer, TavDictionaryPtr dictionary);
  // The same from `size` bytes in memory (a definitions block's payload): reads the record at
  // `at` and moves `at` past it, or, on an error, where the buffer form leaves its buffer.
  TavFeatureDefinition(const byte* bytes, qint64 size, qint64& at, TavDictionaryPtr dictionary);
  ~TavFeatureDefinition() override;
  // Where the record at `at` ends (its header, attribute and S-52 records), read from its header
  // alone; -1 when the header is unreadable or the records reach past `size`.
  static qint64 RecordEnd(const byte* bytes, qint64 size, qint64 at);
  TavFeatureDefinition(const TavFeatureDefinition&) = delete;
  TavFeatureDefinition& operator=(const TavFeatureDefinition&) = delete;

  // The interface's answers are final here (all but the depth attribute's position): every
  // feature's making and drawing asks them through the class, a load each then, not a call.
  // The size of one feature's attribute values: the value sizes summed modulo 65536.
  UInt16 attributesSize() const final { return m_attributesSize; }
  bool hasAttributes() const final { return !m_attributes.empty(); }
  UInt32 nameIndex() const final { return m_definition.NameIndex; }
  UInt32 attributionIndex() const final { return m_definition.AttributionIndex; }
  float priority() const final { return m_definition.Priority; }
  TavFeatureTypes featureType() const final { return TavFeatureTypes(m_definition.FeatureType); }
  Int32 pointDefinitionIndex() const final { return m_definition.PointDefinitionIndex; }
  Int32 lineDefinitionIndex() const final { return m_definition.LineDefinitionIndex; }
  Int32 areaDefinitionIndex() const final { return m_definition.AreaDefinitionIndex; }
  // The position of the last attribute flagged TavAttributeFlag_Depth, found by the first
  // decode; -1 before it and when there is none.
  Int32 depthAttributeIndex() const override { return m_depthAttributeIndex.load(std::memory_order_acquire); }
  sbyte minLevel() const final { return m_definition.MinLevel; }
  sbyte maxLevel() const final { return m_definition.MaxLevel; }
  UInt32 categories() const final { return m_definition.Categories; }
  UInt32 findNearestCategories() const final { return m_definition.FindNearestCategories; }
  Int32 featureNameIndex() const final { return m_definition.FeatureNameIndex; }
  float zorder() const final { return m_definition.ZOrder; }
  // Looked up on first use; the dictionary is let go once both names are known. An empty
  // look-up is tried again on the next call while the dictionary is held. Safe from any thread.
  QString name() final;
  QString featureName() final;
  TavFeatureDefinitionHeaderStruct definition() const final { return m_definition; }

  Int32 hazardPointDefinitionIndex() const { return m_definition.HazardPointDefinitionIndex; }
  Int32 hazardLineDefinitionIndex() const { return m_definition.HazardLineDefinitionIndex; }
  Int32 hazardAreaDefinitionIndex() const { return m_definition.HazardAreaDefinitionIndex; }
  TavFeatureDefinitionFlags featureDefinitionFlags() const
  {
    return TavFeatureDefinitionFlags(m_definition.FeatureDefinitionFlags);
  }
  TavRenderFlags renderFlags() const { return TavRenderFlags(m_definition.RenderFlags); }
  byte queryFlags() const { return m_definition.QueryFlags; }
  UInt16 sourceId() const { return m_definition.SourceId; }
  UInt32 dataCreditIndex() const { return m_definition.DataCreditIndex; }
  // Whether the class is of the ENC feature types, and then its S-57 object class (its SourceId).
  bool isEncType() const
  {
    const TavFeatureTypes type = featureType();
    return (type >= TavFeatureTypes_ENC_Point && type <= TavFeatureTypes_ENC) ||
           (type >= TavFeatureTypes_ENC_DEPARE && type <= TavFeatureTypes_ENC_SOUNDG);
  }
  TavEncObjl encObjl() const { return isEncType() ? TavEncObjl(sourceId()) : TavEncObjl_UNKNOWN; }
  int attributesCount() const { return int(m_attributes.size()); }
  // The attributes every feature of the class answers from, found once for the class (each
  // feature's making asked its records for them): the last of each engine usage, the last
  // depth-sources attribute (the engine's or the ENC data's), the first S-57 VALDCO, DRVAL1 and
  // DRVAL2; -1 without one.
  struct FeatureAttributes {
    Int32 textLabel = -1, tavDepth = -1, tavShallowDepth = -1, tavDeepDepth = -1;
    Int32 compilationScale = -1, depthSources = -1;
    Int32 valdco = -1, drval1 = -1, drval2 = -1;
  };
  const FeatureAttributes& featureAttributes() const { return m_featureAttributes; }
  // The attributes that may give a feature its point, line or area definition, in record order:
  // a point, line or area attribute by its stored integer unless that is -1, an ENC depth
  // area's ENC attribute always (the feature takes the last that gives one). An area attribute
  // that a later one always overrides is left out.
  struct DefinitionAttribute {
    Int32 index;
    UInt16 flags;  // TavAttributeFlag_Point, _Line or _Area
    bool always;
  };
  std::span<const DefinitionAttribute> definitionAttributes() const { return m_definitionAttributes; }
  int s52SymbologyCount() const { return int(m_s52Instructions.size()); }
  std::span<const TavAttributeStruct> attributes() const { return m_attributes; }
  // Where the first ENC attribute of the acronym may be: the first ENC attribute whose acronym
  // has the acronym's low six bits (none before it has the acronym); -1 when none has them.
  int encFrom(UInt16 acronym) const { return m_encFrom[acronym & 63u]; }
  // The S-52 records as every feature of the class hands them out.
  std::span<const TavS52SymbologyStruct> s52Instructions() const { return m_s52Instructions; }
  // The i-th S-52 record; TavException "Index is out of bounds." past the last.
  TavS52SymbologyStruct S52SymbologyStruct(unsigned i) const;
  TavS52SymbologyCommand S52Command(unsigned i) const { return TavS52SymbologyCommand(S52SymbologyStruct(i).Command); }
  UInt32 S52InstructionIndex(unsigned i) const { return S52SymbologyStruct(i).InstructionIndex; }

  // One feature's attributes, one per attribute record in order, read from the stream's
  // position (or from an array that holds exactly the values). Nothing is read when the class
  // has no attributes. Values that end before the layout does: TavException "Attribute values
  // are cut short"; the attribute factory's errors pass through.
  std::vector<TavAttributePtr> decodeAttributes(QDataStream& attributeStream, TavDictionaryPtr dictionary,
                                                TavDictionaryPtr encDictionary);
  std::vector<TavAttributePtr> decodeAttributes(const QByteArray& attributeData, TavDictionaryPtr dictionary,
                                                TavDictionaryPtr encDictionary);

  // The layout of one feature's stored values: each value at its offset, in the bytes its value
  // type takes (4 or 8; the records' ValueSize does not place them).
  UInt32 valueOffset(int attribute) const { return m_valueOffsets[size_t(attribute)]; }
  // The bytes of one feature's values in the layout.
  UInt32 valueBytes() const { return m_valueBytes; }
  // One feature's values as stored, for the layout, into `values` (valueBytes() of them): read
  // from the stream's position, or taken from an array that holds them; false when the class
  // has no attributes (nothing read). As decodeAttributes, TavException "Attribute values are
  // cut short" when they end first, and "Unrecognized attribute value type" for an attribute of
  // value type 0 or 6-15 (the values before it read).
  bool readValues(QDataStream& attributeStream, byte* values);
  bool readValues(const byte* attributeData, qint64 size, byte* values);

 private:
  void read(const byte* bytes, qint64 size, qint64& at);
  void readRecords(const byte* bytes, qint64 size, qint64& at);
  void allocateRecords(size_t attributes, size_t instructions);
  void takeLayout();
  void takeFeatureAttributes();
  // The errors of values that hold `available` bytes of the layout; records the depth attribute.
  void checkValues(qint64 available);
  QString lookUp(QString& cached, Int32 index);

  TavFeatureDefinitionHeaderStruct m_definition;
  QString m_name;
  QString m_featureName;
  std::atomic<Int32> m_depthAttributeIndex{-1};
  // The attribute records, their value offsets and the S-52 records share one block: a chart
  // holds a definition per feature class, thousands of them, and a cold frame reads them all.
  // A block of up to InlineRecordBytes (most classes: six attributes and three instructions)
  // is kept in the definition itself, one allocation less each.
  static constexpr size_t InlineRecordBytes = 96;
  alignas(4) std::byte m_inlineRecords[InlineRecordBytes];
  std::unique_ptr<std::byte[]> m_records;
  std::span<TavAttributeStruct> m_attributes;
  TavDictionaryPtr m_dictionary;
  std::span<TavS52SymbologyStruct> m_s52Instructions;
  std::span<UInt32> m_valueOffsets;
  UInt32 m_valueBytes = 0;             // up to the first unrecognised value type, or all
  int m_unrecognizedAttribute = -1;    // the first of value type 0 or 6-15
  Int32 m_layoutDepthAttribute = -1;   // the last flagged TavAttributeFlag_Depth
  // by the acronym's low six bits (the records' count fits in 16 bits)
  std::array<Int16, 64> m_encFrom = [] {
    std::array<Int16, 64> none;
    none.fill(-1);
    return none;
  }();
  FeatureAttributes m_featureAttributes;
  std::vector<DefinitionAttribute> m_definitionAttributes;
  UInt16 m_attributesSize = 0;
  QMutex m_nameMutex;
};

using TavFeatureDefinitionPtr = QSharedPointer<TavFeatureDefinition>;

}  // namespace TavLib
