// Reading the presentation chain's blocks and answering for the presentation.
#include "TavPresentation.h"

#include <stdexcept>

#include <QBuffer>
#include <QDebug>

#include "TavBlock.h"
#include "TavDashLinePatternDefinition.h"
#include "TavDictionaryReader.h"
#include "TavException.h"
#include "TavLogging.h"
#include "TavSettings.h"

namespace TavLib {

namespace {

// The dictionary a block holds, read from the block itself.
TavDictionaryPtr BlockDictionary(const TavBlockPtr& block)
{
  const TavQBufferPtr buffer = block->Buffer();
  return TavDictionaryPtr(new TavDictionaryReader(buffer, 0, buffer->size()));
}

}  // namespace

TavPresentation::TavPresentation(TavDictionaryPtr dictionary) : m_dictionary(std::move(dictionary))
{
  // These entries make the default theme an ordinary lookup result. Index -1 is also the initial
  // m_themeNameIndex, so unnamed blocks count as the current theme until a named block arrives.
  m_themeToUuid.insert(QString(), QUuid());
  m_uuidToTheme.insert(QUuid(), QString());
  m_themeNameToIndex[QString()] = -1;
  m_indexToThemeName[-1] = QString();
}

bool TavPresentation::CheckBlockId(TavBlockId id)
{
  const int i = int(id);
  return (i >= 0x300 && i <= 0x30D && i != 0x302 && i != 0x307) || (i >= 0x310 && i <= 0x318) || i == 0x320;
}

// Vector symbol tables also belong to a theme, but they give -1 here: readVectorSymbolTable takes
// the index from the table itself, so such a block neither records a theme nor chooses the current
// one.
Int32 TavPresentation::GetNameIndex(const TavBlockPtr& block)
{
  if (block.isNull()) return -1;
  switch (block->blockId()) {
    case TavBlockId_ColorTable: return TavColorTable::GetNameIndex(block);
    case TavBlockId_TextureMap: return TavIconTable::GetNameIndex(block);
    case TavBlockId_TextDefinitions: return TavTextDefinitionTable::GetNameIndex(block);
    default: return -1;
  }
}

bool TavPresentation::ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                                   QSharedPointer<TavLib::TavFileSource> source)
{
  if (block.isNull()) return true;
  const Int32 nameIndex = GetNameIndex(block);
  // This has to come before the switch. The readers below compare nameIndex with m_themeNameIndex,
  // and the first named block would find -1 there and not be held if its theme were recorded
  // afterwards.
  const QString name = recordTheme(nameIndex);
  switch (block->blockId()) {
    case TavBlockId_ColorTable: readColorTable(block, offset, name, nameIndex); break;
    case TavBlockId_TextureMap: readTextureMap(block, offset, name, nameIndex); break;
    // The new table is built before reset replaces the old one, so a block that throws leaves the
    // earlier definitions in place. A later readable block of the same kind takes over.
    case TavBlockId_PointDefinitions: m_pointDefinitions.reset(new TavPointDefinition(block)); break;
    case TavBlockId_LineDefinitions: m_lineDefinitions.reset(new TavLineDefinition(block)); break;
    case TavBlockId_AreaDefinitions: m_areaDefinitionTable.reset(new TavAreaDefinition(block)); break;
    case TavBlockId_VectorOptions: readVectorOptions(block, source); break;
    case TavBlockId_TextDefinitions: readTextDefinitions(block, offset, name, nameIndex); break;
    case TavBlockId_LinePatterns: readLinePatterns(block); break;
    case TavBlockId_ColorTableNames: readColourNames(block); break;
    case TavBlockId_VectorSymbolTable: readVectorSymbolTable(block, offset); break;
    case TavBlockId_ContourIntervals: readContourIntervals(block, offset); break;
    case TavBlockId_EncSvgSymbols:
    case TavBlockId_EncSvgLines:
    case TavBlockId_EncSvgPatterns: readEncSvg(block, source); break;
    case TavBlockId_EncSvgDictionary: m_svgDictionary = BlockDictionary(block); break;
    case TavBlockId_EncObjectDescriptions: m_encObjectDescriptionDictionary = BlockDictionary(block); break;
    case TavBlockId_EncObjectAcronyms: m_encObjectAcronymDictionary = BlockDictionary(block); break;
    case TavBlockId_EncAttributeDescriptions: m_encAttributeDescriptionDictionary = BlockDictionary(block); break;
    case TavBlockId_EncAttributeAcronyms: readAttributeAcronyms(block, offset); break;
    case TavBlockId_EncAssetLookupTable: m_encAssetLookupDictionary = BlockDictionary(block); break;
    case TavBlockId_EncMarinerSettings:
      // With a source, the source supplies the settings object; without one the block is parsed
      // here. The attribute enumerations below follow the same pattern.
      m_encMarinerSettings = source.isNull() ? TavEncMarinerSettingsPtr(new TavEncMarinerSettings(block))
                                             : source->GetTavEncMarinerSettings(block);
      break;
    case TavBlockId_EncAttributeEnums:
      m_encAttributeEnums = source.isNull() ? TavEnumCollectionPtr(new TavEnumCollection(block, m_dictionary))
                                            : source->GetTavEnumCollection(block, m_dictionary);
      break;
    default: break;
  }
  return true;
}

// The theme name of a named block, recorded with its index; the first named block's theme
// becomes the current one.
QString TavPresentation::recordTheme(Int32 nameIndex)
{
  // Unnamed blocks leave the theme maps and the current theme alone.
  if (nameIndex < 0) return QString();
  const QString name = m_dictionary.isNull() ? QString() : m_dictionary->Lookup(nameIndex);
  // The first name recorded for an index stays. If two indexes carry the same name, the name leads
  // to the one recorded later.
  if (m_indexToThemeName.find(nameIndex) == m_indexToThemeName.end()) {
    m_indexToThemeName[nameIndex] = name;
    m_themeNameToIndex[name] = nameIndex;
  }
  // With blocks of name index 7, 7 and 9 in that order, 7 becomes current and stays so; 9 is
  // merely recorded for a later switch.
  if (m_themeNameIndex < 0) m_themeNameIndex = nameIndex;
  return name;
}

void TavPresentation::readColorTable(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex)
{
  // The table is parsed even when its theme is not current, so a damaged block throws before its
  // offset is recorded.
  TavColorTablePtr table(new TavColorTable(block));
  // The empty name stands for the default theme and gets the first table's offset. This must
  // precede the emplace below, which would make the map non-empty. Tables A at 100 and B at 200
  // give "" and A the offset 100, and B 200.
  if (m_colorTableOffsets.empty()) m_colorTableOffsets[QString()] = offset;
  // emplace keeps an existing entry, so a second table of the same name does not move the recorded
  // offset.
  m_colorTableOffsets.emplace(name, offset);
  if (nameIndex == m_themeNameIndex) {
    m_colorTable = table;
    // The background needs both the colour table and the vector options, which may arrive in
    // either order, so both readers refresh the brush.
    updateBackgroundBrush();
  }
}

void TavPresentation::readTextureMap(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex)
{
  TavIconTablePtr table(new TavIconTable(block));
  // The texture map is decoded just for the current theme, as the image is the costly part. It
  // happens before the maps below change, so a failure here records nothing.
  const TavQImagePtr image = nameIndex == m_themeNameIndex ? TavIconTable::GetIconTextureMap(block) : TavQImagePtr();
  if (m_iconTableOffsets.empty()) {
    m_iconTableOffsets[QString()] = offset;
    // The null uuid is the key of the default table, as the empty name is in the offsets by name.
    m_uuidToTableOffset.insert(QUuid(), offset);
  }
  // A first block without a name already has its entry from the lines above, so it is skipped here
  // and stays reachable by the null uuid, not by its own.
  if (m_iconTableOffsets.find(name) == m_iconTableOffsets.end()) {
    m_iconTableOffsets[name] = offset;
    m_uuidToTableOffset.insert(table->uuid(), offset);
    if (!name.isEmpty()) {
      m_themeToUuid.insert(name, table->uuid());
      m_uuidToTheme.insert(table->uuid(), name);
    }
  }
  // Table and image are replaced together because the icon rectangles of one refer to the pixels
  // of the other.
  if (nameIndex == m_themeNameIndex) {
    m_iconTable = table;
    m_iconTextureMap = image;
  }
}

void TavPresentation::readTextDefinitions(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex)
{
  TavTextDefinitionTablePtr table(new TavTextDefinitionTable(block));
  // As with colour tables, the first block also serves the default theme, and the first offset of
  // a name is kept.
  if (m_textDefinitionTableOffsets.empty()) m_textDefinitionTableOffsets[QString()] = offset;
  m_textDefinitionTableOffsets.emplace(name, offset);
  if (nameIndex == m_themeNameIndex) m_textDefinitionTable = table;
}

void TavPresentation::readVectorOptions(const TavBlockPtr& block, const TavFileSourcePtr& source)
{
  const TavQBufferPtr buffer = block->Buffer();
  const VectorOptionsBlockHeaderStruct header(buffer, VectorOptionsBlockHeaderStruct::StoredSize);
  // The record is read with the size the block's header states, not with a size fixed in the code.
  m_vectorOptions.reset(new TavVectorOptionsStruct(buffer, header.VectorOptionsSize));
  // The display resolution is fetched when the options name a sounding text and the source has
  // settings; otherwise m_displayPixelsPerMeter keeps its value, initially -1.
  if (m_vectorOptions->SoundingTextIndex >= 0 && !source.isNull() && !source->GetTavSettings().isNull())
    m_displayPixelsPerMeter = source->GetTavSettings()->displayPixelsPerMeter();
  updateBackgroundBrush();
}

// Patterns met before any line definitions have nothing to attach to and are dropped.
void TavPresentation::readLinePatterns(const TavBlockPtr& block)
{
  // The patterns are parsed before the check below, so a damaged block throws even where its
  // patterns would have been dropped.
  const TavLinePatternInterfacePtr patterns(new TavDashLinePatternDefinition(block));
  if (m_lineDefinitions.isNull()) {
    qCWarning(TavLib::tavLog) << "tav: line patterns before any line definitions are ignored";
    return;
  }
  m_lineDefinitions->AddLinePattern(patterns);
}

void TavPresentation::readColourNames(const TavBlockPtr& block)
{
  const TavDictionaryPtr names = BlockDictionary(block);
  const Int32 count = names->Count();
  // A name's position in the block is its colour index, so the third name gives 2. insert
  // replaces, so a repeated name ends up with its last position.
  for (Int32 i = 0; i < count; ++i) m_encColourNameIndex.insert(names->Lookup(i), i);
}

void TavPresentation::readVectorSymbolTable(const TavBlockPtr& block, Int64 offset)
{
  const TavVectorSymbolTablePtr table(new TavVectorSymbolTable(block, m_dictionary));
  if (m_vectorSymbolTables.isNull()) m_vectorSymbolTables.reset(new TavVectorSymbolTables);
  const int theme = int(table->ThemeNameIndex());
  // While no named block has set a theme, tables of any theme are added; afterwards just those of
  // the current one. The offsets below are recorded in both cases, so that other themes can be
  // found later.
  if (m_themeNameIndex == theme || m_themeNameIndex == -1) m_vectorSymbolTables->Add(table);
  switch (table->VectorSymbolType()) {
    // Offsets are kept apart by symbol type because one theme can have a table of each; emplace
    // keeps the first per theme and type.
    case TavVectorSymbolType_Point: m_vectorSymbolSymbolTableOffsets.emplace(theme, offset); break;
    case TavVectorSymbolType_Line: m_vectorSymbolLineTableOffsets.emplace(theme, offset); break;
    case TavVectorSymbolType_Area: m_vectorSymbolPatternTableOffsets.emplace(theme, offset); break;
    default: break;
  }
}

// Only the first block of each kind is read.
void TavPresentation::readEncSvg(const TavBlockPtr& block, const TavFileSourcePtr& source)
{
  // This is a reference to the member pointer, so the reset below fills the member itself and not
  // a local copy.
  TavEncSvgDefinitionPtr& definitions = block->blockId() == TavBlockId_EncSvgSymbols ? m_svgSymbolDefinitions
                                        : block->blockId() == TavBlockId_EncSvgLines ? m_svgLinesDefinitions
                                                                                      : m_svgPatternDefinitions;
  if (definitions.isNull()) definitions.reset(new TavEncSvgDefinition);
  // The test is for content, not for an earlier call: if a first block added nothing, the next
  // block of its kind is still read.
  if (!definitions->isEmpty()) return;
  definitions->Add(block, block->blockId(), source, m_colourPalette, m_dictionary);
}

// A damaged block leaves the chart without contour intervals (every contour drawn).
void TavPresentation::readContourIntervals(const TavBlockPtr& block, Int64 offset)
{
  try {
    // Construction comes before the reset, so when it throws, a collection from an earlier block
    // remains. Both exception types are caught so that reading the chain can go on.
    m_contourIntervals.reset(new TavContourIntervalSetCollection(block));
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: the contour intervals at" << offset << "are unreadable:" << e.what();
  } catch (const std::out_of_range& e) {
    qCWarning(TavLib::tavLog) << "tav: the contour intervals at" << offset << "are unreadable:" << e.what();
  }
}

// The features are still read without the acronyms of a damaged block.
void TavPresentation::readAttributeAcronyms(const TavBlockPtr& block, Int64 offset)
{
  try {
    // The member is assigned after the reader was built, so a TavException leaves the earlier
    // dictionary, or null, in place. Other exception types still pass to the caller.
    m_encAttributeAcronymDictionary = BlockDictionary(block);
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: the ENC attribute acronyms at" << offset << "are unreadable:" << e.what();
  }
}

void TavPresentation::updateBackgroundBrush()
{
  const QColor color = GetChartBackgroundColor();
  // A transparent result means there is no background, and it is stored as a null brush so that
  // holders can test the pointer. Whoever changes the colour table or the vector options has to
  // call this again, or the old brush stays.
  m_chartBackgroundBrush = color == QColor(Qt::transparent) ? QBrushPtr() : QBrushPtr(new QBrush(color));
}

TavPointDefinitionStruct TavPresentation::GetPointDefinition(Int32 index) const
{
  // A missing table is reported with the message of a bad index, so callers handle one kind of
  // failure. The line, area and text lookups below do the same.
  if (m_pointDefinitions.isNull()) throw TavException("Index is out of bounds.");
  return m_pointDefinitions->at(index);
}

TavLineDefinitionStruct TavPresentation::GetLineDefinition(Int32 index) const
{
  if (m_lineDefinitions.isNull()) throw TavException("Index is out of bounds.");
  return m_lineDefinitions->at(index);
}

TavAreaDefinitionStruct TavPresentation::GetAreaDefinition(Int32 index) const
{
  if (m_areaDefinitionTable.isNull()) throw TavException("Index is out of range.");
  return m_areaDefinitionTable->at(index);
}

TavTextDefinitionStruct TavPresentation::GetTextDefinition(Int32 index) const
{
  if (m_textDefinitionTable.isNull()) throw TavException("Index is out of bounds.");
  return m_textDefinitionTable->TextDefinition(index);
}

QPenPtr TavPresentation::GetPen(Int32 index, float scaleFactor) const
{
  if (m_lineDefinitions.isNull()) throw TavException("Index is out of bounds.");
  return m_lineDefinitions->GetPen(index, m_colorTable, scaleFactor);
}

UInt32 TavPresentation::EncColourIndex(const QString& name) const { return UInt32(m_encColourNameIndex.value(name, 0)); }

QPenPtr TavPresentation::GetEncPen(UInt32 colourIndex) const
{
  // An index above 0x7FFFFFFF does not fit an int, so it is passed as -1, which lies outside the
  // table and gives a transparent colour.
  return QPenPtr::create(TavTableColor(m_colorTable, colourIndex > 0x7FFFFFFF ? -1 : int(colourIndex)));
}

QBrushPtr TavPresentation::GetEncBrush(UInt32 colourIndex, byte alpha) const
{
  QColor color = TavTableColor(m_colorTable, colourIndex > 0x7FFFFFFF ? -1 : int(colourIndex));
  if (color.alpha() != 0) color.setAlpha(alpha);  // a colour the table lacks stays transparent
  // Invalid colours and those of another spec get a brush of their own: the key below is the RGB
  // value, under which an HSV colour would share the entry of its RGB twin.
  if (!color.isValid() || color.spec() != QColor::Rgb) return QBrushPtr::create(color, Qt::SolidPattern);
  // A frame asks for thousands of brushes of a few colours: each thread keeps one brush a
  // colour and hands out that one, so its holders copy it before they change it.
  constexpr qsizetype MostColours = 256;
  // Being per thread, the cache needs no lock. It is shared by all presentations on that thread
  // and keyed by colour, not by colour index, so a theme switch does not make its entries stale.
  thread_local QHash<quint64, QBrushPtr> kept;
  const quint64 key = quint64(color.rgba64());
  auto found = kept.constFind(key);
  if (found == kept.constEnd()) {
    // Clearing has to come before the insert, or the new entry would go too and leave found
    // dangling. Brushes already handed out live on through their shared pointers.
    if (kept.size() >= MostColours) kept.clear();
    found = kept.insert(key, QBrushPtr::create(color, Qt::SolidPattern));
  }
  return *found;
}

QColor TavPresentation::GetChartBackgroundColor() const
{
  if (m_colorTable.isNull() || m_vectorOptions.isNull() || m_vectorOptions->BackgroundColorIndex <= 0)
    return QColor(Qt::transparent);
  return TavTableColor(m_colorTable, m_vectorOptions->BackgroundColorIndex);
}

QBrushPtr TavPresentation::GetChartBackgroundBrush() const
{
  if (m_colorTable.isNull()) return QBrushPtr();
  // qCDebug evaluates its arguments just when the category is enabled, so the colour is not
  // normally worked out again here; the brush returned is the one updateBackgroundBrush stored.
  qCDebug(TavLib::tavLog) << "GetChartBackgroundBrush" << GetChartBackgroundColor();
  return m_chartBackgroundBrush;
}

int TavPresentation::GetSvgVectorSymbol(int symbolNameIndex) const
{
  // Tables whose every block was refused are as none: a lookup is no place for an exception.
  const TavVectorSymbolTablePtr first = m_vectorSymbolTables.isNull() ? nullptr : m_vectorSymbolTables->first();
  return first.isNull() ? 0 : int(first->GetSvgIndex(UInt32(symbolNameIndex)));
}

// The vector symbol table of the given type is asked first, and an index of 0 there counts as not
// found. The ENC definitions then answer; their 0xFFFFFFFF for an unknown name becomes -1 as an
// int, so callers should take only results above 0 as a symbol.
int TavPresentation::svgIndex(TavVectorSymbolType type, const QString& name,
                              const TavEncSvgDefinitionPtr& definitions) const
{
  if (!m_vectorSymbolTables.isNull()) {
    const TavVectorSymbolTablePtr table = m_vectorSymbolTables->table(type);
    const int index = table.isNull() ? 0 : int(table->GetSvgIndex(name));
    if (index > 0) return index;
  }
  return definitions.isNull() ? 0 : int(definitions->GetIndex(name));
}

int TavPresentation::GetSvgVectorSymbol(const QString& symbolName) const
{
  // The type and the definitions must be of the same kind, here points with symbols; the two
  // lookups below pair lines with lines and areas with patterns.
  return svgIndex(TavVectorSymbolType_Point, symbolName, m_svgSymbolDefinitions);
}

int TavPresentation::GetSvgVectorLine(const QString& lineName) const
{
  return svgIndex(TavVectorSymbolType_Line, lineName, m_svgLinesDefinitions);
}

int TavPresentation::GetSvgVectorPattern(const QString& areaName) const
{
  return svgIndex(TavVectorSymbolType_Area, areaName, m_svgPatternDefinitions);
}

QString TavPresentation::GetSvgText(UInt32 index) const
{
  // The index refers to m_dictionary, the one given to the constructor, and not to
  // m_svgDictionary; the same holds for GetSvgBytes.
  return m_dictionary.isNull() ? QString() : m_dictionary->GetText(index);
}

QByteArray TavPresentation::GetSvgBytes(UInt32 index) const
{
  return m_dictionary.isNull() ? QByteArray() : m_dictionary->GetBytes(index);
}

}  // namespace TavLib
