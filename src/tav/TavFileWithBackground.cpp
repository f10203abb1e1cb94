// Filling a chart set, merging its files' frame tiles and forwarding its queries and themes.
#include "TavFileWithBackground.h"

#include <QDebug>

#include "TavChartStore.h"
#include "TavException.h"
#include "TavFileSourceFile.h"
#include "TavFeatureTypes.h"
#include "TavLogging.h"
#include "TavS52SymbologyStore.h"
#include "TavView.h"

namespace TavLib {

TavFileWithBackgroundPtr TavFileWithBackground::Create()
{
  TavFileWithBackgroundPtr set(new TavFileWithBackground());
  set->SetSelf(set);
  set->init();
  TavS52SymbologyStore::instance()->Clear();
  return set;
}

void TavFileWithBackground::init()
{
  m_tavFiles.clear();
  m_tavSettings.reset(new TavSettings());
}

TavFilePtr TavFileWithBackground::principal() const
{
  if (m_tavFiles.empty()) throw TavException("No files have been associated");
  return m_tavFiles.size() >= 2 ? m_tavFiles[1] : m_tavFiles[0];
}

int TavFileWithBackground::TileSize()
{
  if (m_tavFiles.empty()) throw TavException("Must specify a basemap first");
  return principal()->TileSize();
}

void TavFileWithBackground::AddFile(TavFilePtr file)
{
  const TavSettingsPtr settings = file->GetTavSettings();
  if (!m_tavSettings->m_tavIniFound)
    m_tavSettings = settings;
  else if (!TavFile::isProductFamilyInternalBaseMap(file->ProductFamily()) && settings->m_tavIniFound)
    m_tavSettings = settings;
  m_tavFiles.push_back(file);
  const std::vector<int> disabled = m_tavSettings->disabledLayers();
  file->setLayersEnabled();
  for (const TavFilePtr& each : m_tavFiles)
    for (int layerIndex : disabled) each->setLayerDisabled(layerIndex);
}

void TavFileWithBackground::AddFile(TavFilePtr file, TavTileMapPtr) { AddFile(file); }

TavFilePtr TavFileWithBackground::open(const QString& pathName) const
{
  return TavFile::Create(TavFileSourceFile::Create(pathName));
}

void TavFileWithBackground::mapIconTables(const TavFilePtr& file)
{
  for (const QUuid& uuid : file->GetAllIconTableUuids()) m_uuidToFilePtr.insert(uuid, file);
}

void TavFileWithBackground::SetBasemap(const QString& pathName)
{
  if (!m_tavFiles.empty() && m_tavFiles[0]->GetFilename() == pathName) return;
  const TavFilePtr file = open(pathName);
  if (m_tavFiles.empty())
    m_tavFiles.push_back(file);
  else
    m_tavFiles[0] = file;
  mapIconTables(file);
}

void TavFileWithBackground::SetMap(const QString& pathName)
{
  if (m_tavFiles.empty()) throw TavException("Must specify a basemap first");
  try {
    const TavFilePtr file = open(pathName);
    m_tavFiles.push_back(file);
    mapIconTables(file);
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog) << "tav: chart" << pathName << "is not added:" << e.what();
  }
}

void TavFileWithBackground::RemoveMountPoint(const QString& mountPoint)
{
  const std::vector<QString> names = TavChartStore::instance()->fileNamesByMountPoint(mountPoint);
  if (names.empty() || m_tavFiles.size() < 2) return;
  for (auto it = m_tavFiles.begin() + 1; it != m_tavFiles.end();) {
    if (std::find(names.begin(), names.end(), (*it)->GetFilename()) == names.end()) {
      ++it;
      continue;
    }
    for (const QUuid& uuid : (*it)->GetAllIconTableUuids()) m_uuidToFilePtr.remove(uuid);
    it = m_tavFiles.erase(it);
  }
}

TavFilePtr TavFileWithBackground::GetFileFromIconTableUuid(QUuid uuid)
{
  if (const TavFilePtr known = m_uuidToFilePtr.value(uuid)) return known;
  TavFilePtr found;
  for (const TavFilePtr& file : m_tavFiles)
    for (const QUuid& each : file->GetAllIconTableUuids()) {
      m_uuidToFilePtr.insert(each, file);
      if (each == uuid) found = file;
    }
  return found;
}

std::map<TavTileId, std::vector<TavFrameTilePtr>> TavFileWithBackground::GetFrameTiles(
    TavTileFilterPtr tileFilter, QMultiMap<float, TavTileId>& tileDistanceMap)
{
  std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> layered;
  for (auto it = m_tavFiles.rbegin(); it != m_tavFiles.rend(); ++it) {
    const auto maps = (*it)->GetLayeredFrameTiles(tileFilter, tileDistanceMap);
    layered.insert(layered.end(), maps.begin(), maps.end());
  }
  return TavView::MapLayeredFrameTiles(layered);
}

TavRenderAssetsPtr TavFileWithBackground::assetsOr(const TavRenderAssetsPtr& renderAssets)
{
  return renderAssets.isNull() ? TavQuery::GetDefaultRenderAssets(m_self.toStrongRef()) : renderAssets;
}

QSet<int> TavFileWithBackground::TideTypes()
{
  return {TavFeatureTypes_TideStation, TavFeatureTypes_CurrentStation, TavFeatureTypes_TideCurrentStation};
}

TavQueryItemsPtr TavFileWithBackground::Query(int tileRadius, int level, TavLocation& location, int layer,
                                              int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                              QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return TavQuery::Query(tileRadius, level, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                         categoryMask, validFeatureTypes, assetsOr(renderAssets));
}

TavQueryItemsPtr TavFileWithBackground::Query(double radius, int level, TavLocation& location, int layer,
                                              int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                              QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return TavQuery::Query(radius, level, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                         categoryMask, validFeatureTypes, assetsOr(renderAssets));
}

TavQueryItemsPtr TavFileWithBackground::Query(double radius, int level, TavMMPointF& centerMM, int layer,
                                              int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                              QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return TavQuery::Query(radius, level, centerMM, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                         categoryMask, validFeatureTypes, assetsOr(renderAssets));
}

TavQueryItemsPtr TavFileWithBackground::QueryTideStations(double radius, TavLocation& location, int layer,
                                                          int resultItemsLimit, TavQueryFlags queryFlags,
                                                          UInt32 categoryMask, TavRenderAssetsPtr renderAssets)
{
  return TavQuery::Query(radius, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags, categoryMask,
                         TideTypes(), assetsOr(renderAssets));
}

TavQueryItemsPtr TavFileWithBackground::QueryTideStations(double radius, int level, TavLocation& location, int layer,
                                                          int resultItemsLimit, TavQueryFlags queryFlags,
                                                          UInt32 categoryMask, TavRenderAssetsPtr renderAssets)
{
  return TavQuery::Query(radius, level, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                         categoryMask, TideTypes(), assetsOr(renderAssets));
}

bool TavFileWithBackground::SelectTheme(const QString& themeName)
{
  bool result = true;
  try {
    for (const TavFilePtr& file : m_tavFiles) result = file->SelectTheme(themeName) && result;
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: theme" << themeName << "is not selected:" << e.what();
    return false;
  }
  return result;
}

}  // namespace TavLib
