// Reading ENC SVG symbol, line and pattern blocks and answering for their records.
#include "TavEncSvgDefinition.h"

#include <QBuffer>

#include "TavException.h"

namespace TavLib {

void TavEncSvgDefinition::Add(const TavBlockPtr& block, TavBlockId blockId, const QSharedPointer<TavFileSource>&,
                              EncColorPaletteId colourPalette, const TavDictionaryPtr& dictionary)
{
  if (!checkBlockId(block, blockId)) throw TavException("This block is not the block you are looking for...");
  const TavQBufferPtr buffer = block->Buffer();
  const EncSvgSymbolTableStruct header(buffer);
  if (colourPalette != m_currentColourPalette) {
    m_symbolTable.clear();
    m_currentColourPalette = colourPalette;
  }
  if (header.EncColorPalette != m_currentColourPalette) return;
  while (!buffer->atEnd()) {
    const EncSvgSymbolStruct record(buffer);
    m_symbolTable[record.NameIndex] = record;
    if (!dictionary.isNull()) m_symbolNameToIndexTable[dictionary->Lookup(Int32(record.NameIndex))] = record.NameIndex;
  }
}

UInt32 TavEncSvgDefinition::GetIndex(const QString& name) const
{
  return m_symbolNameToIndexTable.value(name, NoIndex);
}

EncSvgSymbolStruct TavEncSvgDefinition::GetSymbolStruct(UInt32 nameIndex) const
{
  const auto found = m_symbolTable.find(nameIndex);
  if (found == m_symbolTable.end()) throw TavException("Invalid index!");
  return found->second;
}

EncSvgSymbolStruct TavEncSvgDefinition::GetSymbolStruct(const QString& name) const
{
  const auto found = m_symbolNameToIndexTable.constFind(name);
  if (found == m_symbolNameToIndexTable.constEnd()) throw TavException("Invalid name");
  const auto record = m_symbolTable.find(*found);
  return record == m_symbolTable.end() ? EncSvgSymbolStruct() : record->second;
}

QList<UInt32> TavEncSvgDefinition::NameIndices() const
{
  QList<UInt32> indices;
  for (const auto& entry : m_symbolTable) indices.append(entry.first);
  return indices;
}

QString TavEncSvgDefinition::toString() const
{
  return QString("TavEncSvgDefinition:=> size=%1").arg(m_symbolTable.size());
}

bool TavEncSvgDefinition::checkBlockId(const TavBlockPtr& block, TavBlockId blockId)
{
  return !block.isNull() && block->blockId() == blockId;
}

Int16 TavEncSvgDefinition::scale(Int16 value, float scaleFactor, float encScaleFactor)
{
  return Int16(int(scaleFactor * value * encScaleFactor));
}

const EncSvgSymbolStruct& TavEncSvgDefinition::byIndex(UInt32 nameIndex) const
{
  const auto found = m_symbolTable.find(nameIndex);
  if (found == m_symbolTable.end()) throw TavException("Name index not found!");
  return found->second;
}

EncSvgSymbolStruct TavEncSvgDefinition::byName(const QString& name) const
{
  const auto found = m_symbolNameToIndexTable.constFind(name);
  if (found == m_symbolNameToIndexTable.constEnd()) throw TavException("Name not found!");
  const auto record = m_symbolTable.find(*found);
  return record == m_symbolTable.end() ? EncSvgSymbolStruct() : record->second;
}

UInt32 TavEncSvgDefinition::SvgIndex(UInt32 nameIndex) const { return byIndex(nameIndex).SvgIndex; }
UInt32 TavEncSvgDefinition::SvgIndex(const QString& name) const { return byName(name).SvgIndex; }
EncSvgSymbolFlags TavEncSvgDefinition::Flags(UInt32 nameIndex) const
{
  return EncSvgSymbolFlags(byIndex(nameIndex).Flags);
}
EncSvgSymbolFlags TavEncSvgDefinition::Flags(const QString& name) const { return EncSvgSymbolFlags(byName(name).Flags); }
float TavEncSvgDefinition::ScaleFactor(UInt32 nameIndex) const { return byIndex(nameIndex).ScaleFactor; }
float TavEncSvgDefinition::ScaleFactor(const QString& name) const { return byName(name).ScaleFactor; }

#define TAV_ENC_SVG_INT16_FIELD(Field)                                                     \
  Int16 TavEncSvgDefinition::Field(UInt32 nameIndex) const { return byIndex(nameIndex).Field; } \
  Int16 TavEncSvgDefinition::Field(const QString& name) const { return byName(name).Field; }    \
  Int16 TavEncSvgDefinition::Field(UInt32 nameIndex, float scale) const                    \
  {                                                                                        \
    const EncSvgSymbolStruct& r = byIndex(nameIndex);                                      \
    return Int16(int(r.Field * r.ScaleFactor * scale));                                    \
  }

TAV_ENC_SVG_INT16_FIELD(PivotX)
TAV_ENC_SVG_INT16_FIELD(PivotY)
TAV_ENC_SVG_INT16_FIELD(BoundingBoxX)
TAV_ENC_SVG_INT16_FIELD(BoundingBoxY)
TAV_ENC_SVG_INT16_FIELD(BoundingBoxWidth)
TAV_ENC_SVG_INT16_FIELD(BoundingBoxHeight)
TAV_ENC_SVG_INT16_FIELD(MinimumSpacingDistance)
TAV_ENC_SVG_INT16_FIELD(MaximumSpacingDistance)

#undef TAV_ENC_SVG_INT16_FIELD

}  // namespace TavLib
