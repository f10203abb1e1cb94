// Theme selection: matching a requested name against the recorded themes, and switching the
// current tables to the matched theme's as one step.
#include "TavException.h"
#include "TavPresentation.h"

namespace TavLib {

// The tables of one theme, read before any of them replaces the current one.
struct TavPresentation::ThemeTables {
  TavColorTablePtr colorTable;
  TavIconTablePtr iconTable;
  TavQImagePtr iconTextureMap;
  TavTextDefinitionTablePtr textDefinitionTable;
  TavVectorSymbolTablesPtr vectorSymbolTables;
  QUuid iconTableUuid;
  bool iconTableByUuid = false;
};

// A block the file cannot give (unreadable or cut short) is as much a wrong block as one of
// another kind.
TavBlockPtr TavPresentation::readBlockAt(const TavFileSourcePtr& fileSource, Int64 offset, TavBlockId id,
                                         const QString& error) const
{
  TavBlockPtr block;
  if (fileSource.isNull()) throw TavException(error);
  try {
    block = fileSource->GetBlock(offset, TavBlockId_ANY);
  } catch (const std::exception&) {
    throw TavException(error);
  }
  if (block.isNull() || block->blockId() != id) throw TavException(error);
  return block;
}

TavPresentation::ThemeTables TavPresentation::readThemeTables(const QString& name, Int32 index,
                                                              const TavFileSourcePtr& fileSource)
{
  ThemeTables t{m_colorTable, m_iconTable, m_iconTextureMap, m_textDefinitionTable, m_vectorSymbolTables, {}, false};
  const auto colors = m_colorTableOffsets.find(name);
  if (colors != m_colorTableOffsets.end())
    t.colorTable.reset(new TavColorTable(readBlockAt(fileSource, colors->second, TavBlockId_ColorTable,
                                                     QString("Theme %1 color block not found.").arg(name))));
  const auto icons = m_iconTableOffsets.find(name);
  if (icons != m_iconTableOffsets.end()) {
    const auto uuid = m_themeToUuid.constFind(name);
    TavBlockPtr block;
    if (uuid != m_themeToUuid.constEnd()) {
      t.iconTableByUuid = true;
      t.iconTableUuid = *uuid;
      block = iconTableBlock(fileSource, *uuid);
    } else {
      block = readBlockAt(fileSource, icons->second, TavBlockId_TextureMap,
                          QString("Theme %1 texture block not found.").arg(name));
    }
    t.iconTable = block.isNull() ? TavIconTablePtr() : TavIconTablePtr(new TavIconTable(block));
    t.iconTextureMap = block.isNull() ? TavQImagePtr() : TavIconTable::GetIconTextureMap(block);
    if (t.iconTableByUuid && !t.iconTable.isNull()) t.iconTable->setUuid(t.iconTableUuid);
  }
  const auto texts = m_textDefinitionTableOffsets.find(name);
  if (texts != m_textDefinitionTableOffsets.end())
    t.textDefinitionTable.reset(new TavTextDefinitionTable(readBlockAt(
        fileSource, texts->second, TavBlockId_TextDefinitions, QString("Theme %1 text definition block not found.").arg(name))));
  const auto points = m_vectorSymbolSymbolTableOffsets.find(index);
  if (points != m_vectorSymbolSymbolTableOffsets.end()) {
    const QString error = QString("Theme %1 vector symbol block not found.").arg(name);
    t.vectorSymbolTables.reset(new TavVectorSymbolTables);
    for (const std::map<int, Int64>* offsets :
         {&m_vectorSymbolSymbolTableOffsets, &m_vectorSymbolLineTableOffsets, &m_vectorSymbolPatternTableOffsets}) {
      const auto offset = offsets->find(index);
      if (offset == offsets->end()) continue;
      t.vectorSymbolTables->Add(readBlockAt(fileSource, offset->second, TavBlockId_VectorSymbolTable, error), m_dictionary);
    }
  }
  return t;
}

bool TavPresentation::SelectTheme(const QString& themeName, TavFileSourcePtr fileSource)
{
  QString matched;
  for (const auto& [name, nameIndex] : m_themeNameToIndex) {
    if (!name.isEmpty() && (themeName.startsWith(name) || themeName.endsWith(name))) {
      matched = name;
      break;
    }
  }
  const Int32 index = m_themeNameToIndex.count(matched) != 0 ? m_themeNameToIndex.at(matched) : -1;
  int type = matched.contains("Night") ? TavThemeType_Night : TavThemeType_Day;
  if (!matched.isEmpty()) {
    if (matched.contains("-Text")) type |= TavThemeType_Text;
    if (matched.contains("Large-Text")) type |= TavThemeType_LargeText;
  }
  if (index != m_themeNameIndex) {
    ThemeTables t = readThemeTables(matched, index, fileSource);
    clearCache();
    m_themeNameIndex = index;
    m_themeChanged = true;
    m_colorTable = t.colorTable;
    m_iconTable = t.iconTable;
    m_iconTextureMap = t.iconTextureMap;
    m_textDefinitionTable = t.textDefinitionTable;
    m_vectorSymbolTables = t.vectorSymbolTables;
    if (t.iconTableByUuid && !t.iconTable.isNull()) {
      m_iconTables.insert(t.iconTableUuid, t.iconTable);
      m_textureMaps.insert(t.iconTableUuid, t.iconTextureMap);
    }
  }
  m_themeType = TavThemeType(type);
  updateBackgroundBrush();
  return true;
}

bool TavPresentation::SelectTheme(const QUuid& uuid, TavFileSourcePtr fileSource)
{
  const auto theme = m_uuidToTheme.constFind(uuid);
  if (theme == m_uuidToTheme.constEnd()) return false;
  return SelectTheme(*theme, std::move(fileSource));
}

}  // namespace TavLib
