// The ENC SVG definitions of one kind (symbols, lines or patterns) of a chart's presentation:
// per symbol name index, its SVG document's dictionary index, scale factor, pivot, bounding
// box and spacing limits, for one colour palette; and the symbols' names.
#pragma once

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <map>

#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavFileSource;
using EncColorPaletteId = byte;

// Declares one Int16 field's accessors: by name index, by name, and scaled by the record's
// ScaleFactor and a scale.
#define TAV_ENC_SVG_INT16_FIELD(Field)             \
  Int16 Field(UInt32 nameIndex) const;             \
  Int16 Field(const QString& name) const;          \
  Int16 Field(UInt32 nameIndex, float scale) const;

class TavEncSvgDefinition {
 public:
  static constexpr UInt32 NoIndex = 0xFFFFFFFF;

  TavEncSvgDefinition() = default;

  // Loads the records of one ENC SVG block drawn for colourPalette (a block of another
  // palette adds nothing; a new palette first drops the records, not the names). TavException
  // "This block is not the block you are looking for..." for a block of another id than
  // blockId, and the readers' messages for a short header or record (the records read before
  // stay).
  void Add(const TavBlockPtr& block, TavBlockId blockId, const QSharedPointer<TavFileSource>& fileSource,
           EncColorPaletteId colourPalette, const TavDictionaryPtr& dictionary);

  // NoIndex for an unknown name.
  UInt32 GetIndex(const QString& name) const;
  // TavException "Invalid index!" without a record.
  EncSvgSymbolStruct GetSymbolStruct(UInt32 nameIndex) const;
  // TavException "Invalid name" for an unknown name; a default record for a known name
  // without a record (one of an earlier palette).
  EncSvgSymbolStruct GetSymbolStruct(const QString& name) const;
  QList<UInt32> NameIndices() const;
  int Count() const { return int(m_symbolTable.size()); }
  bool isEmpty() const { return m_symbolTable.empty(); }
  QString toString() const;
  EncColorPaletteId currentColourPalette() const { return m_currentColourPalette; }

  static bool checkBlockId(const TavBlockPtr& block, TavBlockId blockId);
  static Int16 scale(Int16 value, float scaleFactor, float encScaleFactor);

  // By name index: TavException "Name index not found!" without a record. By name:
  // "Name not found!" for an unknown name, the default record's field for a known name
  // without a record.
  UInt32 SvgIndex(UInt32 nameIndex) const;
  UInt32 SvgIndex(const QString& name) const;
  EncSvgSymbolFlags Flags(UInt32 nameIndex) const;
  EncSvgSymbolFlags Flags(const QString& name) const;
  float ScaleFactor(UInt32 nameIndex) const;
  float ScaleFactor(const QString& name) const;
  TAV_ENC_SVG_INT16_FIELD(PivotX)
  TAV_ENC_SVG_INT16_FIELD(PivotY)
  TAV_ENC_SVG_INT16_FIELD(BoundingBoxX)
  TAV_ENC_SVG_INT16_FIELD(BoundingBoxY)
  TAV_ENC_SVG_INT16_FIELD(BoundingBoxWidth)
  TAV_ENC_SVG_INT16_FIELD(BoundingBoxHeight)
  TAV_ENC_SVG_INT16_FIELD(MinimumSpacingDistance)
  TAV_ENC_SVG_INT16_FIELD(MaximumSpacingDistance)

 private:
  const EncSvgSymbolStruct& byIndex(UInt32 nameIndex) const;
  EncSvgSymbolStruct byName(const QString& name) const;

  std::map<UInt32, EncSvgSymbolStruct> m_symbolTable;
  QHash<QString, UInt32> m_symbolNameToIndexTable;
  EncColorPaletteId m_currentColourPalette = 255;
};

#undef TAV_ENC_SVG_INT16_FIELD

using TavEncSvgDefinitionPtr = QSharedPointer<TavEncSvgDefinition>;

}  // namespace TavLib
