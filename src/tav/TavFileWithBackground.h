// A chart set: the basemap at position 0 and the charts added after it, drawn over it and
// queried as one chart. The frame tiles of a tile id come from the most recently added file
// that supplies it. Holds the engine settings in force for the set. Takes no lock.
#pragma once

#include <QMap>
#include <QMultiMap>
#include <QUuid>
#include <QWeakPointer>

#include <map>
#include <vector>

#include "TavFile.h"
#include "TavFileInterface.h"
#include "TavTileMap.h"

namespace TavLib {

class TavFileWithBackground : public TavFileInterface {
 public:
  // Also empties the process-wide S-52 symbology store.
  static TavFileWithBackgroundPtr Create();

  Int32 GetFileCount() const { return Int32(m_tavFiles.size()); }
  TavFilePtr GetFile(int index) const { return m_tavFiles.at(size_t(index)); }
  TavPresentationPtr GetPresentation(int index) { return GetFile(index)->GetPresentation(); }
  TavSettingsPtr GetTavSettings() const { return m_tavSettings; }
  int GetDisplayPixelsPerMeter() const { return m_tavSettings->displayPixelsPerMeter(); }
  void SetDisplayPixelsPerMeter(int value) { m_tavSettings->setDisplayPixelsPerMeter(value); }

  // Of the last file; the set must not be empty.
  int GetFeatureCategoryCount() { return last()->GetFeatureCategoryCount(); }
  int GetFindNearestCategoryCount() { return last()->GetFindNearestCategoryCount(); }
  QString GetFeatureCategoryAt(int index) { return last()->GetFeatureCategoryAt(index); }
  QString GetFindNearestCategoryAt(int index) { return last()->GetFindNearestCategoryAt(index); }
  UInt32 GetFeatureCategoryMaskAt(int index) { return last()->GetFeatureCategoryMaskAt(index); }
  UInt32 GetFindNearestCategoryMaskAt(int index) { return last()->GetFindNearestCategoryMaskAt(index); }
  UInt32 GetFeatureCategoryMaskByName(const QString& name) { return last()->GetFeatureCategoryMaskByName(name); }
  UInt32 GetFindNearestCategoryMaskByName(const QString& name) { return last()->GetFindNearestCategoryMaskByName(name); }

  // The first file added is the basemap. Takes the new file's settings unless the set's came
  // from a settings file and the new file is an internal basemap or has none; then disables
  // the settings' disabled layers on every file, the new one having all others enabled.
  void AddFile(TavFilePtr file) override;
  void AddFile(TavFilePtr file, TavTileMapPtr tileMap);
  // Opens the file and puts it at position 0; nothing happens for the basemap's own path. A file
  // that does not open raises and changes nothing.
  void SetBasemap(const QString& pathName);
  // Opens the file and appends it; TavException "Must specify a basemap first" on an empty set.
  // A file that does not open changes nothing and is logged.
  void SetMap(const QString& pathName);
  // Removes the charts (never the basemap) that the chart store lists under the directory.
  void RemoveMountPoint(const QString& mountPoint);

  // The principal file: position 1 with two files or more, else the basemap. TavException
  // "No files have been associated" on an empty set.
  TavFileLayers GetTileLayers(int index) { return GetFile(index)->GetTileLayers(); }
  TavFileLayers GetTileLayers() { return principal()->GetTileLayers(); }
  std::vector<QString> GetTileLayerNames(int index) { return GetFile(index)->GetTileLayerNames(); }
  std::vector<QString> GetTileLayerNames() { return principal()->GetTileLayerNames(); }
  int GetTileLayerCount(int index) { return GetFile(index)->GetTileLayerCount(); }
  int GetTileLayerCount() { return principal()->GetTileLayerCount(); }
  int GetLayerIndex(const QString& layerName, int index) { return GetFile(index)->GetLayerIndex(layerName); }
  int GetLayerIndex(const QString& layerName) { return principal()->GetLayerIndex(layerName); }
  float GetLayerZOrder(const QString& layerName, int index) { return GetFile(index)->GetLayerZOrder(layerName); }
  float GetLayerZOrder(const QString& layerName) { return principal()->GetLayerZOrder(layerName); }
  // TavException "Must specify a basemap first" on an empty set.
  int TileSize();

  std::map<TavTileId, std::vector<TavFrameTilePtr>> GetFrameTiles(TavTileFilterPtr tileFilter,
                                                                 QMultiMap<float, TavTileId>& tileDistanceMap);
  TavFilePtr GetFileFromIconTableUuid(QUuid uuid);

  TavQueryItemsPtr Query(int tileRadius, int level, TavLocation& location, int layer, int resultItemsLimit,
                         TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                         TavRenderAssetsPtr renderAssets);
  TavQueryItemsPtr Query(double radius, int level, TavLocation& location, int layer, int resultItemsLimit,
                         TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                         TavRenderAssetsPtr renderAssets) override;
  TavQueryItemsPtr Query(double radius, int level, TavMMPointF& centerMM, int layer, int resultItemsLimit,
                         TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                         TavRenderAssetsPtr renderAssets) override;
  TavQueryItemsPtr QueryTideStations(double radius, TavLocation& location, int layer, int resultItemsLimit,
                                     TavQueryFlags queryFlags, UInt32 categoryMask, TavRenderAssetsPtr renderAssets);
  TavQueryItemsPtr QueryTideStations(double radius, int level, TavLocation& location, int layer,
                                     int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                     TavRenderAssetsPtr renderAssets);
  // Every file is asked; a TavException from one stops the walk and answers false.
  bool SelectTheme(const QString& themeName) override;

  static QSet<int> TideTypes();

 private:
  TavFileWithBackground() = default;
  void SetSelf(const TavFileWithBackgroundPtr& self) { m_self = self; }
  void init();
  TavFilePtr last() const { return m_tavFiles.back(); }
  TavFilePtr principal() const;
  void mapIconTables(const TavFilePtr& file);
  TavFilePtr open(const QString& pathName) const;
  TavRenderAssetsPtr assetsOr(const TavRenderAssetsPtr& renderAssets);

  QMap<QUuid, TavFilePtr> m_uuidToFilePtr;
  std::vector<TavFilePtr> m_tavFiles;
  TavSettingsPtr m_tavSettings;
  QWeakPointer<TavFileWithBackground> m_self;
};

}  // namespace TavLib
