// The presentation of one chart file, read from its presentation chain: colour tables, icon
// tables and text definitions per theme (only the current theme's held), point, line and area
// definitions with the dash patterns, vector options, vector symbol tables, contour interval
// sets, the ENC SVG symbols, lines and patterns with their dictionary, the ENC object and
// attribute dictionaries, mariner settings and attribute enumerations. The first named block
// decides the current theme; SelectTheme switches to another recorded theme, reading its tables
// from the file. Beside that, the images the renderers paint, built on demand and cached until
// clearCache or a theme switch: icons cut from the icon tables' texture maps, icons drawn from
// the ENC SVG symbols, character atlases and sounding digit textures.
#pragma once

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QSharedPointer>
#include <QUuid>

#include <map>

#include "TavAreaDefinition.h"
#include "TavBlockProcessorInterface.h"
#include "TavColorTable.h"
#include "TavContourIntervalSetChecker.h"
#include "TavContourIntervalSetCollection.h"
#include "TavDictionaryInterface.h"
#include "TavDynamicTextureMap.h"
#include "TavEncMarinerSettings.h"
#include "TavEncSvgDefinition.h"
#include "TavEnumCollection.h"
#include "TavFileSource.h"
#include "TavIconTable.h"
#include "TavLineDefinition.h"
#include "TavPointDefinition.h"
#include "TavSoundingTexture.h"
#include "TavQtPointers.h"
#include "TavTextDefinitionTable.h"
#include "TavVectorOptionsStruct.h"
#include "TavVectorSymbolTables.h"

namespace TavLib {

enum TavThemeType {
  TavThemeType_Unknown = 0,
  TavThemeType_Day = 1,
  TavThemeType_Night = 2,
  TavThemeType_Text = 4,
  TavThemeType_SmallText = 12,
  TavThemeType_LargeText = 20
};

class TavPresentation : public TavBlockProcessorInterface {
 public:
  static constexpr float DepthSoundingSubscriptRatio = 0.7f;
  static constexpr EncColorPaletteId DefaultColourPalette = 1;

  // Records the default theme: the empty name, name index -1 and the null uuid.
  explicit TavPresentation(TavDictionaryPtr dictionary);

  // The ids 0x300, 0x301, 0x303 to 0x306, 0x308 to 0x30D, 0x310 to 0x318 and 0x320.
  bool CheckBlockId(TavBlockId id) override;
  // Always true. A block its reader refuses throws that reader's TavException; what was read
  // before stays.
  bool ProcessBlock(QSharedPointer<TavLib::TavBlock> block, Int64 offset,
                    QSharedPointer<TavLib::TavFileSource> source) override;
  // The theme name index of a block: offset 0 of a colour table or texture map, offset 4 of
  // text definitions, -1 for any other block.
  static Int32 GetNameIndex(const TavBlockPtr& block);

  // Themes. The first recorded name (in name order) that begins or ends the request is
  // selected, the default theme (the first blocks) when none does. A theme other than the
  // current one has its tables read from fileSource and empties the image caches; its tables
  // take over only once all are read: TavException "Theme %1 color block not found." (and the
  // texture, text definition and vector symbol forms) for a recorded offset that leads to
  // another kind of block leaves the previous theme whole. The background brush is set again
  // on every call.
  bool SelectTheme(const QString& themeName, TavFileSourcePtr fileSource);
  // False for a uuid no theme recorded.
  bool SelectTheme(const QUuid& uuid, TavFileSourcePtr fileSource);
  void resetThemeChanged() { m_themeChanged = false; }

  // Icon tables by uuid, read on first use; null for a uuid with no recorded offset.
  // TavException "Uuid %1 texture block not found." when the offset leads to another kind of
  // block (the next call tries again).
  TavIconTablePtr GetIconTable(TavFileSourcePtr fileSource, const QUuid& uuid);
  // All zero outside the table or without one.
  TextureInfoStruct GetIcon(TavFileSourcePtr fileSource, const QUuid& uuid, Int32 index);
  // -1 without a table.
  Int32 GetIconCount(TavFileSourcePtr fileSource, const QUuid& uuid);
  // The whole texture map, decoded on first use (a null image when it does not decode).
  TavQImagePtr GetIconTextureMap(TavFileSourcePtr fileSource, const QUuid& uuid);
  // One icon of a table, cut once and kept; null for an empty icon. Once every icon of a table
  // has been asked for, its texture map leaves the cache.
  TavQImagePtr GetIconImage(TavFileSourcePtr fileSource, const QUuid& uuid, Int32 index);
  // An icon of the current theme's table, cut anew on every call; null without one.
  TavQImagePtr GetIconImage(Int32 index) const;
  // Every uuid a theme recorded for its icon table, the default theme's null uuid among them.
  QSet<QUuid> GetAllIconTableUuids(TavFileSourcePtr fileSource) const;
  // TavException "Theme index %1 not found" for a name index no block carried; the null uuid
  // (and a null image, never a null pointer) for a theme without an icon table.
  QUuid getIconTableUuidByThemeNameIndex(TavFileSourcePtr fileSource, Int32 themeNameIndex) const;
  TavQImagePtr getIconTextureMapByThemeNameIndex(TavFileSourcePtr fileSource, Int32 themeNameIndex);

  // The icon table of query results: the vector options' query theme's.
  void createQueryIconTable(TavFileSourcePtr fileSource);
  void createQueryIconTable(TavFileSourcePtr fileSource, const QUuid& uuid);
  QUuid GetQueryIconTableUuid(TavFileSourcePtr fileSource);
  TavQImagePtr GetQueryIconTextureMap(TavFileSourcePtr fileSource);
  TavQImagePtr GetQueryIconTextureMap(TavFileSourcePtr fileSource, const QUuid& uuid);

  // An ENC SVG symbol drawn at scaleFactor. Trimmed without offset: drawn on every call.
  // Otherwise kept by index alone: later scales and flags get the first call's image.
  TavQImagePtr GetIconImageFromSvg(UInt32 index, float scaleFactor, bool trimmed, bool offset);

  // A new atlas of the characters in the font of text definition textStyle scaled by
  // scaleFactor, its pens recoloured to the given pens' colours; blank without a font.
  TavDynamicTextureMapPtr GetTextureMappedCharacters(const QString& characters, Int32 textStyle, double scaleFactor,
                                                     QPenPtr foregroundPen, QPenPtr outlinePen);
  TavDynamicTextureMapPtr GetTextureMappedDigits(Int32 textStyle, double scaleFactor);

  // A new sounding texture of the vector options' sounding text definition (textStyle without
  // vector options) with the pens of textStyle, the text pen in color when it is valid.
  TavSoundingTexturePtr GetSoundingTexture(Int32 textStyle, float scaleFactor, const QColor& color);
  // The uuid of the texture for (textStyle, scaleFactor, color), made on first use.
  QUuid GetSoundingTextureUuid(Int32 textStyle, float scaleFactor, const QColor& color);
  // In the hazard colour (255, 64, 0).
  QUuid GetHazardSoundingTextureUuid(float scaleFactor);
  // Null for a uuid handed out before the caches were last emptied.
  TavSoundingTexturePtr GetSoundingTextureFromUuid(const QUuid& uuid) const { return m_soundingTextureMap.value(uuid); }
  // "<text definition>_<scale, 6 significant digits>" and "_#rrggbb" for a valid colour.
  static QString SoundingTextureKey(Int32 textStyle, float scaleFactor, const QColor& color);

  // Empties every image cache and the ENC symbology assets; the current theme's icon table,
  // texture map and the query icon table stay.
  void clearCache();


  // Definition lookups; each throws TavException "Index is out of bounds." (areas: "Index is
  // out of range.") outside its table or when the file carried no such table.
  TavPointDefinitionStruct GetPointDefinition(Int32 index) const;
  TavLineDefinitionStruct GetLineDefinition(Int32 index) const;
  TavAreaDefinitionStruct GetAreaDefinition(Int32 index) const;
  TavTextDefinitionStruct GetTextDefinition(Int32 index) const;
  QPenPtr GetPen(Int32 index, float scaleFactor) const;

  // The colour index of an ENC colour name; 0 for a name the colour names do not hold.
  UInt32 EncColourIndex(const QString& name) const;
  // A new pen, or solid brush with the alpha replaced, of a colour of the current table;
  // transparent for an index outside it.
  QPenPtr GetEncPen(UInt32 colourIndex) const;
  QBrushPtr GetEncBrush(UInt32 colourIndex, byte alpha) const;

  // Transparent unless there are a colour table and vector options whose background colour
  // index is above 0 (and inside the table).
  QColor GetChartBackgroundColor() const;
  // Null without a colour table or without a background colour.
  QBrushPtr GetChartBackgroundBrush() const;

  // The SVG index of a symbol name index from the first vector symbol table; 0 without one.
  int GetSvgVectorSymbol(int symbolNameIndex) const;
  // The vector symbol tables' SVG index of the name when above 0, else the ENC SVG
  // definitions' index of it (0 without definitions, 0xFFFFFFFF for a name they lack).
  int GetSvgVectorSymbol(const QString& symbolName) const;
  int GetSvgVectorLine(const QString& lineName) const;
  int GetSvgVectorPattern(const QString& areaName) const;
  QString GetSvgText(UInt32 index) const;
  QByteArray GetSvgBytes(UInt32 index) const;

  TavDictionaryPtr dictionary() const { return m_dictionary; }
  TavDictionaryPtr Dictionary() const { return m_dictionary; }
  TavDictionaryPtr SvgDictionary() const { return m_svgDictionary; }
  TavDictionaryPtr EncObjectDescriptionDictionary() const { return m_encObjectDescriptionDictionary; }
  TavDictionaryPtr EncObjectAcronymDictionary() const { return m_encObjectAcronymDictionary; }
  TavDictionaryPtr EncAttributeDescriptionDictionary() const { return m_encAttributeDescriptionDictionary; }
  TavDictionaryPtr EncAttributeAcronymDictionary() const { return m_encAttributeAcronymDictionary; }
  TavDictionaryPtr EncAssetLookupDictionary() const { return m_encAssetLookupDictionary; }
  TavEnumCollectionPtr EncAttributeEnums() const { return m_encAttributeEnums; }
  TavThemeType themeType() const { return m_themeType; }
  bool themeChanged() const { return m_themeChanged; }

  // The chart's contour interval sets (empty without a contour-intervals block), and the
  // checker the frame installs for the view's contour interval.
  TavContourIntervalSetCollectionPtr GetContourIntervals() const { return m_contourIntervals; }
  bool hasContourIntervals() const { return !m_contourIntervals.isNull() && m_contourIntervals->count() > 0; }
  void SetTavContourIntervalSetChecker(TavContourIntervalSetCheckerPtr checker)
  {
    m_contourIntervalChecker = std::move(checker);
  }
  TavContourIntervalSetCheckerPtr tavContourIntervalSetChecker() const { return m_contourIntervalChecker; }

  TavDictionaryPtr m_dictionary;
  TavDictionaryPtr m_svgDictionary;
  TavDictionaryPtr m_encObjectDescriptionDictionary;
  TavDictionaryPtr m_encObjectAcronymDictionary;
  TavDictionaryPtr m_encAttributeDescriptionDictionary;
  TavDictionaryPtr m_encAttributeAcronymDictionary;
  TavDictionaryPtr m_encAssetLookupDictionary;
  TavEnumCollectionPtr m_encAttributeEnums;
  TavEncSvgDefinitionPtr m_svgSymbolDefinitions;
  TavEncSvgDefinitionPtr m_svgLinesDefinitions;
  TavEncSvgDefinitionPtr m_svgPatternDefinitions;
  Int32 m_themeNameIndex = -1;
  EncColorPaletteId m_colourPalette = DefaultColourPalette;
  std::map<QString, int> m_themeNameToIndex;
  std::map<int, QString> m_indexToThemeName;
  QHash<QString, int> m_encColourNameIndex;
  std::map<int, Int64> m_vectorSymbolSymbolTableOffsets;
  std::map<int, Int64> m_vectorSymbolPatternTableOffsets;
  std::map<int, Int64> m_vectorSymbolLineTableOffsets;
  std::map<QString, Int64> m_colorTableOffsets;
  TavColorTablePtr m_colorTable;
  TavPointDefinitionPtr m_pointDefinitions;
  TavLineDefinitionPtr m_lineDefinitions;
  QSharedPointer<TavAreaDefinition> m_areaDefinitionTable;
  TavQImagePtr m_iconTextureMap;
  std::map<QString, Int64> m_iconTableOffsets;
  QHash<QUuid, Int64> m_uuidToTableOffset;
  QHash<QUuid, QString> m_uuidToTheme;
  QHash<QString, QUuid> m_themeToUuid;
  QHash<QUuid, TavIconTablePtr> m_iconTables;
  QHash<QUuid, TavQImagePtr> m_textureMaps;
  QHash<QUuid, QHash<Int32, TavQImagePtr>> m_iconImages;
  QHash<UInt32, TavQImagePtr> m_svgIconImages;
  QHash<QString, QUuid> m_soundingTextureUuidMap;
  QHash<QUuid, TavSoundingTexturePtr> m_soundingTextureMap;
  int m_displayPixelsPerMeter = -1;
  TavIconTablePtr m_iconTable;
  TavIconTablePtr m_queryIconTable;
  QSharedPointer<TavVectorOptionsStruct> m_vectorOptions;
  std::map<QString, Int64> m_textDefinitionTableOffsets;
  TavTextDefinitionTablePtr m_textDefinitionTable;
  TavEncMarinerSettingsPtr m_encMarinerSettings;
  TavVectorSymbolTablesPtr m_vectorSymbolTables;
  TavContourIntervalSetCollectionPtr m_contourIntervals;
  TavContourIntervalSetCheckerPtr m_contourIntervalChecker;
  TavThemeType m_themeType = TavThemeType_Unknown;
  bool m_themeChanged = false;
  QBrushPtr m_chartBackgroundBrush;

 private:
  QString recordTheme(Int32 nameIndex);
  void readColorTable(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex);
  void readTextureMap(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex);
  void readTextDefinitions(const TavBlockPtr& block, Int64 offset, const QString& name, Int32 nameIndex);
  void readVectorOptions(const TavBlockPtr& block, const TavFileSourcePtr& source);
  void readLinePatterns(const TavBlockPtr& block);
  void readColourNames(const TavBlockPtr& block);
  void readVectorSymbolTable(const TavBlockPtr& block, Int64 offset);
  void readEncSvg(const TavBlockPtr& block, const TavFileSourcePtr& source);
  void readContourIntervals(const TavBlockPtr& block, Int64 offset);
  void readAttributeAcronyms(const TavBlockPtr& block, Int64 offset);
  void updateBackgroundBrush();
  struct ThemeTables;
  ThemeTables readThemeTables(const QString& name, Int32 index, const TavFileSourcePtr& fileSource);
  TavBlockPtr readBlockAt(const TavFileSourcePtr& fileSource, Int64 offset, TavBlockId id, const QString& error) const;
  TavBlockPtr iconTableBlock(const TavFileSourcePtr& fileSource, const QUuid& uuid) const;
  TavQImagePtr svgImage(UInt32 dictionaryIndex, float scaleFactor, bool trimmed, bool offset) const;
  UInt32 encSvgIndex(UInt32 index) const;
  int svgIndex(TavVectorSymbolType type, const QString& name, const TavEncSvgDefinitionPtr& definitions) const;
};

using TavPresentationPtr = QSharedPointer<TavPresentation>;

// A copy of the icon's rectangle of the texture map.
TavQImagePtr getIconImage(TavQImagePtr textureMap, TextureInfoStruct icon);

}  // namespace TavLib
