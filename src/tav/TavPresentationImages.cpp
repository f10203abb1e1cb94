// The presentation's images: icon tables and their icons, icons drawn from the ENC SVG
// symbols, character atlases and sounding digit textures, and the caches that keep them.
#include <QDebug>

#include <bit>

#include "TavException.h"
#include "TavLogging.h"
#include "TavPresentation.h"
#include "TavS52SymbologyAssets.h"
#include "TavSvgRenderer.h"

namespace TavLib {

namespace {

bool isEmptyIcon(const TextureInfoStruct& icon) { return icon.Width == 0 && icon.Height == 0; }

const QRectF SVG_SECTION(0, 0, 1, 1);
const QRectF SVG_SHIFT(0, 0, 0, 0);

}  // namespace

TavQImagePtr getIconImage(TavQImagePtr textureMap, TextureInfoStruct icon)
{
  if (textureMap.isNull()) return {};
  return TavQImagePtr(new QImage(textureMap->copy(icon.OriginX, icon.OriginY, icon.Width, icon.Height)));
}

// The texture-map block recorded for uuid; null without a recorded offset.
TavBlockPtr TavPresentation::iconTableBlock(const TavFileSourcePtr& fileSource, const QUuid& uuid) const
{
  const auto offset = m_uuidToTableOffset.constFind(uuid);
  if (offset == m_uuidToTableOffset.constEnd() || fileSource.isNull()) return {};
  return readBlockAt(fileSource, *offset, TavBlockId_TextureMap,
                     QString("Uuid %1 texture block not found.").arg(uuid.toString()));
}

TavIconTablePtr TavPresentation::GetIconTable(TavFileSourcePtr fileSource, const QUuid& uuid)
{
  TavIconTablePtr& table = m_iconTables[uuid];
  if (!table.isNull()) return table;
  const TavBlockPtr block = iconTableBlock(fileSource, uuid);
  if (block.isNull()) return {};
  TavIconTablePtr read(new TavIconTable(block));
  if (read->uuidWasGenerated()) read->setUuid(uuid);
  m_iconTables[uuid] = read;  // the reference above may not survive the read
  return read;
}

TextureInfoStruct TavPresentation::GetIcon(TavFileSourcePtr fileSource, const QUuid& uuid, Int32 index)
{
  const TavIconTablePtr table = GetIconTable(std::move(fileSource), uuid);
  if (table.isNull() || index < 0 || index >= table->IconCount()) return TextureInfoStruct();
  return table->Icon(index);
}

Int32 TavPresentation::GetIconCount(TavFileSourcePtr fileSource, const QUuid& uuid)
{
  const TavIconTablePtr table = GetIconTable(std::move(fileSource), uuid);
  return table.isNull() ? -1 : table->IconCount();
}

TavQImagePtr TavPresentation::GetIconTextureMap(TavFileSourcePtr fileSource, const QUuid& uuid)
{
  const TavQImagePtr cached = m_textureMaps.value(uuid);
  if (!cached.isNull()) return cached;
  const TavBlockPtr block = iconTableBlock(fileSource, uuid);
  if (block.isNull()) return {};
  const TavQImagePtr image = TavIconTable::GetIconTextureMap(block);
  m_textureMaps.insert(uuid, image);
  return image;
}

// An empty icon needs no texture map: asking for it again reads nothing.
TavQImagePtr TavPresentation::GetIconImage(TavFileSourcePtr fileSource, const QUuid& uuid, Int32 index)
{
  QHash<Int32, TavQImagePtr>& icons = m_iconImages[uuid];
  const auto found = icons.constFind(index);
  if (found != icons.constEnd() && !found->isNull()) return *found;
  const TavIconTablePtr table = GetIconTable(fileSource, uuid);
  if (table.isNull()) return {};
  const TextureInfoStruct icon = GetIcon(fileSource, uuid, index);
  TavQImagePtr image;
  if (!isEmptyIcon(icon)) {
    const TavQImagePtr textureMap = GetIconTextureMap(fileSource, uuid);
    if (!textureMap.isNull() && !textureMap->isNull()) image = getIconImage(textureMap, icon);
  }
  QHash<Int32, TavQImagePtr>& entries = m_iconImages[uuid];
  entries.insert(index, image);
  if (entries.size() >= table->IconCount()) m_textureMaps.remove(uuid);
  return image;
}

TavQImagePtr TavPresentation::GetIconImage(Int32 index) const
{
  if (m_iconTable.isNull() || m_iconTextureMap.isNull() || m_iconTextureMap->isNull()) return {};
  if (index < 0 || index >= m_iconTable->IconCount()) return {};
  const TextureInfoStruct icon = m_iconTable->Icon(index);
  return isEmptyIcon(icon) ? TavQImagePtr() : getIconImage(m_iconTextureMap, icon);
}

QSet<QUuid> TavPresentation::GetAllIconTableUuids(TavFileSourcePtr) const
{
  QSet<QUuid> uuids;
  for (auto it = m_uuidToTheme.constBegin(); it != m_uuidToTheme.constEnd(); ++it) uuids.insert(it.key());
  return uuids;
}

QUuid TavPresentation::getIconTableUuidByThemeNameIndex(TavFileSourcePtr, Int32 themeNameIndex) const
{
  const auto name = m_indexToThemeName.find(themeNameIndex);
  if (name == m_indexToThemeName.end()) throw TavException(QString("Theme index %1 not found").arg(themeNameIndex));
  return m_themeToUuid.value(name->second);
}

TavQImagePtr TavPresentation::getIconTextureMapByThemeNameIndex(TavFileSourcePtr fileSource, Int32 themeNameIndex)
{
  const QUuid uuid = getIconTableUuidByThemeNameIndex(fileSource, themeNameIndex);
  const auto name = m_indexToThemeName.find(themeNameIndex);
  TavQImagePtr image;
  if (m_themeToUuid.contains(name->second)) image = GetIconTextureMap(fileSource, uuid);
  return image.isNull() ? TavQImagePtr(new QImage()) : image;
}

// Without vector options there is no query theme: the table becomes null.
void TavPresentation::createQueryIconTable(TavFileSourcePtr fileSource)
{
  if (m_vectorOptions.isNull()) {
    m_queryIconTable.reset();
    return;
  }
  const QString name = m_dictionary.isNull() ? QString() : m_dictionary->Lookup(Int32(m_vectorOptions->QueryThemeName));
  const auto uuid = m_themeToUuid.constFind(name);
  if (uuid != m_themeToUuid.constEnd()) m_queryIconTable = GetIconTable(std::move(fileSource), *uuid);
}

void TavPresentation::createQueryIconTable(TavFileSourcePtr fileSource, const QUuid& uuid)
{
  m_queryIconTable = GetIconTable(std::move(fileSource), uuid);
}

QUuid TavPresentation::GetQueryIconTableUuid(TavFileSourcePtr fileSource)
{
  if (m_queryIconTable.isNull()) createQueryIconTable(std::move(fileSource));
  return m_queryIconTable.isNull() ? QUuid() : m_queryIconTable->uuid();
}

// A null image without vector options.
TavQImagePtr TavPresentation::GetQueryIconTextureMap(TavFileSourcePtr fileSource)
{
  if (m_queryIconTable.isNull()) createQueryIconTable(fileSource);
  if (m_vectorOptions.isNull()) return TavQImagePtr(new QImage());
  return getIconTextureMapByThemeNameIndex(std::move(fileSource), Int32(m_vectorOptions->QueryThemeName));
}

TavQImagePtr TavPresentation::GetQueryIconTextureMap(TavFileSourcePtr fileSource, const QUuid& uuid)
{
  if (m_queryIconTable.isNull() || m_queryIconTable->uuid() != uuid) m_queryIconTable = GetIconTable(fileSource, uuid);
  return GetIconTextureMap(std::move(fileSource), uuid);
}

TavQImagePtr TavPresentation::svgImage(UInt32 dictionaryIndex, float scaleFactor, bool trimmed, bool offset) const
{
  if (m_dictionary.isNull() || dictionaryIndex > 0x7FFFFFFF || Int32(dictionaryIndex) >= m_dictionary->Count()) return {};
  const QByteArray svg = m_dictionary->Lookup(Int32(dictionaryIndex)).toLocal8Bit();
  return TavSvgRenderer::RenderSvg(svg, scaleFactor, trimmed, offset, SVG_SECTION, SVG_SHIFT);
}

// The SVG index the ENC symbol record of index names; 0xFFFFFFFF, with a debug line, when the
// symbols have no record of it.
UInt32 TavPresentation::encSvgIndex(UInt32 index) const
{
  EncSvgSymbolStruct symbol;
  if (!m_svgSymbolDefinitions.isNull()) {
    try {
      symbol = m_svgSymbolDefinitions->GetSymbolStruct(index);
    } catch (const TavException&) {
      symbol = EncSvgSymbolStruct();
    }
  }
  if (symbol.SvgIndex == 0xFFFFFFFF) qCDebug(TavLib::tavLog) << "GetIconImageFromSvg" << "::" << index << "not in enc svg symbols";
  return symbol.SvgIndex;
}

TavQImagePtr TavPresentation::GetIconImageFromSvg(UInt32 index, float scaleFactor, bool trimmed, bool offset)
{
  if (trimmed && !offset) {
    TavQImagePtr image = svgImage(index, scaleFactor, true, false);
    if (image.isNull()) {
      const UInt32 svgIndex = encSvgIndex(index);
      if (svgIndex != 0xFFFFFFFF) image = svgImage(svgIndex, scaleFactor, true, false);
    }
    return image;
  }
  const auto cached = m_svgIconImages.constFind(index);
  if (cached != m_svgIconImages.constEnd()) return *cached;
  const UInt32 svgIndex = encSvgIndex(index);
  const TavQImagePtr image = svgImage(svgIndex == 0xFFFFFFFF ? index : svgIndex, scaleFactor, trimmed, offset);
  m_svgIconImages.insert(index, image);
  return image;
}

TavDynamicTextureMapPtr TavPresentation::GetTextureMappedCharacters(const QString& characters, Int32 textStyle,
                                                                    double scaleFactor, QPenPtr foregroundPen,
                                                                    QPenPtr outlinePen)
{
  const QFontPtr font =
      m_textDefinitionTable.isNull() ? QFontPtr() : m_textDefinitionTable->GetFont(textStyle, m_displayPixelsPerMeter);
  if (font.isNull()) return TavDynamicTextureMapPtr(new TavDynamicTextureMap(characters));
  const int newPointSize = int(font->pointSize() * scaleFactor);
  if (newPointSize > 0 && newPointSize != font->pointSize()) font->setPointSize(newPointSize);
  QFontMetrics metrics(*font);
  const QPenPtr pen = m_textDefinitionTable->GetPen(textStyle, m_colorTable);
  const QPenPtr outline = m_textDefinitionTable->GetOutlinePen(textStyle, m_colorTable);
  if (!foregroundPen.isNull() && !pen.isNull()) pen->setColor(foregroundPen->color());
  if (!outlinePen.isNull() && !outline.isNull()) outline->setColor(outlinePen->color());
  return TavDynamicTextureMapPtr(new TavDynamicTextureMap(characters, font, metrics, pen, outline));
}

TavDynamicTextureMapPtr TavPresentation::GetTextureMappedDigits(Int32 textStyle, double scaleFactor)
{
  return GetTextureMappedCharacters("0123456789", textStyle, scaleFactor, QPenPtr(), QPenPtr());
}

QString TavPresentation::SoundingTextureKey(Int32 textStyle, float scaleFactor, const QColor& color)
{
  // every hazard of a tile asks with the same style, scale and colour: the last key is kept,
  // as formatting the scale is most of the work
  struct Last {
    Int32 textStyle = 0;
    quint32 scaleBits = 0;
    bool valid = false;
    QRgb rgb = 0;
    QString key;
  };
  thread_local Last last;
  const quint32 scaleBits = std::bit_cast<quint32>(scaleFactor);
  const QRgb rgb = color.isValid() ? color.rgb() : 0;
  if (!last.key.isNull() && last.textStyle == textStyle && last.scaleBits == scaleBits &&
      last.valid == color.isValid() && last.rgb == rgb)
    return last.key;
  QString key = QString::number(textStyle) + "_" + QString::number(double(scaleFactor), 'g', 6);
  if (color.isValid()) key += "_" + color.name();
  last = Last{textStyle, scaleBits, color.isValid(), rgb, key};
  return key;
}

TavSoundingTexturePtr TavPresentation::GetSoundingTexture(Int32 textStyle, float scaleFactor, const QColor& color)
{
  const Int32 textIndex = m_vectorOptions.isNull() ? textStyle : m_vectorOptions->SoundingTextIndex;
  const QPenPtr pen = m_textDefinitionTable.isNull() ? QPenPtr() : m_textDefinitionTable->GetPen(textStyle, m_colorTable);
  const QPenPtr outline =
      m_textDefinitionTable.isNull() ? QPenPtr() : m_textDefinitionTable->GetOutlinePen(textStyle, m_colorTable);
  const QColor own = pen.isNull() ? QColor() : pen->color();
  if (color.isValid() && !pen.isNull()) pen->setColor(color);
  TavSoundingTexturePtr texture(new TavSoundingTexture(*this, textIndex, scaleFactor, pen, outline));
  if (!pen.isNull()) pen->setColor(own);
  return texture;
}

QUuid TavPresentation::GetSoundingTextureUuid(Int32 textStyle, float scaleFactor, const QColor& color)
{
  const QString key = SoundingTextureKey(textStyle, scaleFactor, color);
  QUuid uuid = m_soundingTextureUuidMap.value(key);
  if (uuid.isNull()) {
    uuid = QUuid::createUuid();
    const TavSoundingTexturePtr texture = GetSoundingTexture(textStyle, scaleFactor, color);
    m_soundingTextureUuidMap.insert(key, uuid);
    m_soundingTextureMap.insert(uuid, texture);
  }
  return uuid;
}

QUuid TavPresentation::GetHazardSoundingTextureUuid(float scaleFactor)
{
  const Int32 textIndex = m_vectorOptions.isNull() ? 0 : m_vectorOptions->SoundingTextIndex;
  return GetSoundingTextureUuid(textIndex, scaleFactor, QColor(255, 64, 0));
}

void TavPresentation::clearCache()
{
  m_iconTables.clear();
  m_textureMaps.clear();
  m_iconImages.clear();
  m_svgIconImages.clear();
  m_soundingTextureMap.clear();
  m_soundingTextureUuidMap.clear();
  TavS52SymbologyAssets::instance()->clear();
}

}  // namespace TavLib
