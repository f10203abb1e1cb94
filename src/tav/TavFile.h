// One opened chart file: its source, header and main dictionary, and, built on first use, its
// presentation, feature tables and categories and layer sets; its quad tree and tide readers
// are found when it opens. Answers which frame tiles a view needs, per layer and for every
// enabled layer, and the file's features, tide stations and layers. Only reads the file. Made
// by Create and held through TavFilePtr; trees and tiles it makes hold only its weak pointer.
// Takes no lock: calls on one file must not overlap.
#pragma once

#include <QMultiMap>
#include <QSet>
#include <QSharedPointer>
#include <QUuid>
#include <QWeakPointer>

#include <vector>

#include "TavFeatureCategories.h"
#include "TavFeatureTableInterface.h"
#include "TavFileHeaderStruct.h"
#include "TavFileSource.h"
#include "TavLayerTileId.h"
#include "TavPresentation.h"
#include "TavQuadTreeInterface.h"
#include "TavSettings.h"
#include "TavTileLayers.h"

namespace TavLib {

class TavFile;
class TavChartInfo;
using TavFilePtr = QSharedPointer<TavLib::TavFile>;
using TavFileWeakPtr = QWeakPointer<TavLib::TavFile>;
using TavFileHeaderPtr = QSharedPointer<TavFileHeaderStruct>;
using TavChartInfoPtr = QSharedPointer<TavChartInfo>;

enum TavChartError { TavChartError_None = 0, TavChartError_ChartError = 3 };

class TavFile {
 public:
  // Opens the file from the source; an exception while opening passes on and no file is made.
  static TavFilePtr Create(TavFileSourcePtr fileSource);
  static TavFilePtr Create();

  static TavFileHeaderPtr getFileHeader(const QString& fileName);
  // Reads the header, hands the source the file's content key when one is supplied, and gives
  // the dictionary of any language on the dictionary chain.
  static TavDictionaryPtr getHeaderAndDictionary(TavFileSourcePtr fileSource, TavFileHeaderStruct& fileHeader);
  // Null when the file has no dictionary.
  static TavChartInfoPtr getChartInfo(const QString& fileName);
  static QString TavChartErrorToString(TavChartError error);
  static QString DictionaryLookup(TavDictionaryPtr dictionary, Int32 index);
  QString DictionaryLookup(Int32 index);
  static bool isProductFamilyInternalBaseMap(TavProductFamily family) { return (UInt32(family) & 0xFFFF) == 0; }
  bool isProductFamilyInternalBaseMap();

  TavBlockPtr GetBlock(Int64 offset, TavBlockId blockId) { return m_pfileSource->GetBlock(offset, blockId); }
  TavSettingsPtr GetTavSettings() { return m_pfileSource->GetTavSettings(); }
  TavProductFamily ProductFamily() { return m_pfileSource->ProductFamily(); }
  QString GetFilename() { return m_pfileSource->GetFilename(); }
  QString FileName() { return GetFilename(); }
  TavFileSourcePtr GetFileSource() const { return m_pfileSource; }
  TavFileHeaderStruct GetFileHeader() const { return m_fileHeader; }
  TavDictionaryPtr GetDictionary() const { return m_dictionary; }
  bool SelectTheme(const QString& themeName);
  QSet<QUuid> GetAllIconTableUuids();
  QUuid GetQueryIconTableUuid();
  // Icon index of the icon table uuid, from the presentation with this file's source.
  TextureInfoStruct GetIcon(const QUuid& uuid, Int32 index);
  // Null when the presentation has none.
  TavQImagePtr GetIconImage(const QUuid& uuid, int index);

  TavPresentationPtr GetPresentation();
  // Null until the presentation has been built.
  TavPresentationPtr presentationIfBuilt() const { return m_presentation; }
  TavFeatureTablePtr GetFeatureTable();
  TavFeatureTablePtr GetEncFeatureTable();
  QSharedPointer<TavLib::TavFeatureCategories> GetFeatureCategories();
  QSharedPointer<TavLib::TavFeatureCategories> GetFindNearestCategories();
  int GetFeatureCategoryCount() { return GetFeatureCategories()->Count(); }
  int GetFindNearestCategoryCount() { return GetFindNearestCategories()->Count(); }
  QString GetFeatureCategoryAt(int index) { return GetFeatureCategories()->at(index); }
  QString GetFindNearestCategoryAt(int index) { return GetFindNearestCategories()->at(index); }
  UInt32 GetFeatureCategoryMaskAt(int index);
  UInt32 GetFindNearestCategoryMaskAt(int index);
  UInt32 GetFeatureCategoryMaskByName(const QString& name) { return GetFeatureCategories()->mask(name); }
  UInt32 GetFindNearestCategoryMaskByName(const QString& name) { return GetFindNearestCategories()->mask(name); }
  UInt32 GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories categories);

  TavFeaturePtr GetFeature(int index, bool onlyCached);
  TavFeaturePtr GetEncFeature(int index, bool onlyCached);
  TavFeaturePtr GetFeature(int index, bool useEnc, bool cachedOnly);
  // The feature of a vector object's FeatureId.
  TavFeaturePtr GetFeature(const VectorObjectStruct& object, bool useEnc, bool cachedOnly);
  void LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions,
                        std::vector<TavFeaturePtr>* features = nullptr);
  void LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                        std::vector<VectorObjectStruct>& filteredObjects, const TavFeatureStruct* featureTable,
                        const QByteArray& attributeBuffer, const TavViewOptions* viewOptions,
                        std::vector<TavFeaturePtr>* features = nullptr);

  // The objects the plain table would give features for, none of them read (ENC tiles).
  void SelectObjects(const VectorObjectStruct* objects, int objectCount,
                     std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions);

  int TileSize() const { return int(m_fileHeader.TileSize); }
  // Null when the file has none.
  TavQuadTreePtr GetQuadTree();
  // Null when the file has no quad tree or no node of the tile in the layer.
  TavTilePtr GetVectorTile(TavTileId tileId, int layer);
  // The root's frame tiles, then those of the world copies west and east that the filter asks
  // for; none without a quad tree.
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layer);
  std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> GetLayeredFrameTiles(TavTileFilterPtr tileFilter,
                                                                          QMultiMap<float, TavTileId>& tilesDistanceMap);

  // 0 without a tide-station reader.
  int GetTideStationCount();
  QSharedPointer<TavLib::TavTideStation> GetTideStation(int index);
  QSharedPointer<TavLib::TavTideStation> GetTideStation(int index, TavDateTime dateTime, TavTimeSpan before,
                                                        TavTimeSpan after);
  QSharedPointer<TavLib::TavMoonPhasePredictor> GetMoonPhasePredictor() const { return m_moonPhasePredictor; }

  void loadLayerInfo();
  void resetTileLayers();
  bool layerEnabled(const QString& layerName);
  bool layerEnabled(int layerIndex);
  void setLayerEnabled(int layerIndex);
  void setLayerDisabled(int layerIndex);
  void setLayerEnabled(const QString& layerName);
  void setLayerDisabled(const QString& layerName);
  void setLayersEnabled();
  void setZOrder(int layerIndex, float zOrder);
  void setZOrder(const QString& layerName, float zOrder);
  float GetLayerZOrder(int layerIndex);
  float GetLayerZOrder(const QString& layerName);
  int GetLayerIndex(const QString& layerName);
  int GetTileLayerCount();
  std::vector<QString> GetTileLayerNames();
  TavFileLayers GetTileLayers();

 private:
  TavFile() = default;
  void SetSelf(const TavFilePtr& self) { m_self = self; }
  void init(TavFileSourcePtr fileSource);
  void init();
  TavTileLayers& layers();
  TavQuadTreePtr findTileIndexTree();

  TavFileSourcePtr m_pfileSource;
  TavFileHeaderStruct m_fileHeader;
  TavDictionaryPtr m_dictionary;
  TavDictionaryPtr m_encDictionary;
  TavPresentationPtr m_presentation;
  TavFeatureTablePtr m_featureTable;
  TavSettings m_settings;
  TavQuadTreePtr m_quadTree;
  QSharedPointer<TavLib::TavTideStationReader> m_tideStationReader;
  QSharedPointer<TavLib::TavMoonPhasePredictor> m_moonPhasePredictor;
  QSharedPointer<TavLib::TavFeatureCategories> m_featureCategories;
  QSharedPointer<TavLib::TavFeatureCategories> m_findNearestCategories;
  TavFileWeakPtr m_self;
  TavContentKeyPtr m_key;
  TavFileLayers m_fileLayers;
  TavTileLayers m_layers;
  TavFeatureTablePtr m_encFeatureTable;
};

}  // namespace TavLib
