// Opening a chart file and answering for its presentation, features, tiles, tides and layers.
#include "TavFile.h"

#include <QDebug>
#include <QSet>

#include "TavChartInfo.h"
#include "TavChartStore.h"
#include "TavException.h"
#include "TavFileSourceFile.h"
#include "TavLogging.h"
#include "TavTileIndexQuadTree.h"
#include "TavVectorTile.h"
#include "VectorTileHeaderStruct.h"

namespace TavLib {

namespace {

// The content key that the store's key provider supplies for the file, or null.
TavContentKeyPtr suppliedKey(const TavFileSourcePtr& source, const TavFileHeaderStruct& header)
{
  return TavChartStore::instance()->contentKey(source->GetFilename(),
                                               QUuid::fromRfc4122(QByteArrayView(header.Uuid.data(), 16)));
}

}  // namespace

TavFilePtr TavFile::Create(TavFileSourcePtr fileSource)
{
  TavFilePtr file(new TavFile());
  file->SetSelf(file);
  file->init(fileSource);
  return file;
}

TavFilePtr TavFile::Create()
{
  TavFilePtr file(new TavFile());
  file->SetSelf(file);
  file->init();
  return file;
}

void TavFile::init(TavFileSourcePtr fileSource)
{
  m_pfileSource = fileSource;
  if (m_pfileSource.isNull()) return;
  m_pfileSource->GetFileHeader(&m_fileHeader, TavFileHeaderStruct::StoredSize);
  m_key = suppliedKey(m_pfileSource, m_fileHeader);
  m_pfileSource->SetKey(m_key);
  m_pfileSource->SetLanguage(m_fileHeader.DictionaryOffset, DictionaryLanguage_Any);
  m_dictionary = m_pfileSource->GetDictionary();
  const TavSettingsPtr settings = m_pfileSource->GetTavSettings();
  if (!settings.isNull() && !settings->defaultTheme().isNull()) SelectTheme(settings->defaultTheme());
  m_quadTree = GetQuadTree();
  m_tideStationReader = m_pfileSource->GetTideStationReader(m_fileHeader.TidesAndCurrentsOffset);
  m_moonPhasePredictor = m_pfileSource->GetMoonPhases(m_fileHeader.TidesAndCurrentsOffset);
}

void TavFile::init() { m_presentation.reset(new TavPresentation(m_dictionary)); }

TavFileHeaderPtr TavFile::getFileHeader(const QString& fileName)
{
  const TavFileSourcePtr source = TavFileSourceFile::Create(fileName);
  if (source.isNull()) return {};
  TavFileHeaderStruct header;
  source->GetFileHeader(&header, TavFileHeaderStruct::StoredSize);
  return TavFileHeaderPtr(new TavFileHeaderStruct(header));
}

TavDictionaryPtr TavFile::getHeaderAndDictionary(TavFileSourcePtr fileSource, TavFileHeaderStruct& fileHeader)
{
  fileSource->GetFileHeader(&fileHeader, TavFileHeaderStruct::StoredSize);
  if (const TavContentKeyPtr key = suppliedKey(fileSource, fileHeader)) fileSource->SetKey(key);
  fileSource->SetLanguage(fileHeader.DictionaryOffset, DictionaryLanguage_Any);
  return fileSource->GetDictionary();
}

TavChartInfoPtr TavFile::getChartInfo(const QString& fileName)
{
  const TavFileSourcePtr source = TavFileSourceFile::Create(fileName);
  if (source.isNull()) return {};
  TavFileHeaderStruct header;
  const TavDictionaryPtr dictionary = getHeaderAndDictionary(source, header);
  if (dictionary.isNull()) return {};
  TavChartInfo info;
  info.m_fileName = fileName;
  info.m_partNumber = source->PartNumber();
  info.m_engineeringRev = dictionary->Lookup(Int32(header.EngineeringRevIndex));
  info.m_toolchainVersionNumber =
      QString::asprintf("%d.%3.3d", int(header.SoftwareVersionMajor), int(header.SoftwareVersionMinor));
  info.m_productFamily = TavProductFamily(header.ProductFamily);
  info.m_creationTime = source->CreationTime().ToTavDateTime();
  info.m_modificationTime = source->ModificationTime().ToTavDateTime();
  info.m_cardType = source->CardType();
  info.m_chartName = source->ChartName();
  info.m_partName = source->PartName();
  info.m_chartVersionNumber = source->BuildNumber();
  info.m_chartDataSize = source->ChartDataSize();
  return TavChartInfoPtr(new TavChartInfo(info));
}

QString TavFile::TavChartErrorToString(TavChartError error)
{
  switch (error) {
    case TavChartError_None: return QStringLiteral("TavChartError_None");
    case TavChartError_ChartError: return QStringLiteral("TavChartError_ChartError");
  }
  return QStringLiteral("Unknown errorcode");
}

QString TavFile::DictionaryLookup(TavDictionaryPtr dictionary, Int32 index) { return dictionary->Lookup(index); }

QString TavFile::DictionaryLookup(Int32 index) { return DictionaryLookup(m_dictionary, index); }

bool TavFile::isProductFamilyInternalBaseMap() { return isProductFamilyInternalBaseMap(ProductFamily()); }

bool TavFile::SelectTheme(const QString& themeName) { return GetPresentation()->SelectTheme(themeName, m_pfileSource); }

QSet<QUuid> TavFile::GetAllIconTableUuids() { return GetPresentation()->GetAllIconTableUuids(m_pfileSource); }

QUuid TavFile::GetQueryIconTableUuid() { return GetPresentation()->GetQueryIconTableUuid(m_pfileSource); }

TextureInfoStruct TavFile::GetIcon(const QUuid& uuid, Int32 index)
{
  const TavPresentationPtr presentation = GetPresentation();
  return presentation.isNull() ? TextureInfoStruct() : presentation->GetIcon(m_pfileSource, uuid, index);
}

TavQImagePtr TavFile::GetIconImage(const QUuid& uuid, int index)
{
  const TavPresentationPtr presentation = GetPresentation();
  return presentation.isNull() ? TavQImagePtr() : presentation->GetIconImage(m_pfileSource, uuid, index);
}

// Stored before it is fed, so that a getter called from inside the chain gets what is there.
TavPresentationPtr TavFile::GetPresentation()
{
  if (!m_presentation.isNull()) return m_presentation;
  m_presentation.reset(new TavPresentation(m_dictionary));
  if (!m_pfileSource.isNull()) m_pfileSource->GetBlocks(m_fileHeader.PresentationOffset, m_presentation);
  return m_presentation;
}

TavFeatureTablePtr TavFile::GetFeatureTable()
{
  if (m_featureTable.isNull())
    m_featureTable =
        m_pfileSource->GetFeatureTable(m_fileHeader.FeatureOffset, GetPresentation()->m_encAttributeAcronymDictionary);
  return m_featureTable;
}

TavFeatureTablePtr TavFile::GetEncFeatureTable()
{
  if (m_encFeatureTable.isNull())
    m_encFeatureTable = m_pfileSource->GetEncFeatureTable(m_fileHeader.FeatureOffset, m_dictionary);
  return m_encFeatureTable;
}

QSharedPointer<TavLib::TavFeatureCategories> TavFile::GetFeatureCategories()
{
  if (!m_featureCategories.isNull()) return m_featureCategories;
  m_featureCategories.reset(new TavFeatureCategories(TavBlockId_FeatureCategories, m_dictionary));
  if (!m_pfileSource.isNull()) m_pfileSource->GetBlocks(m_fileHeader.FeatureOffset, m_featureCategories);
  return m_featureCategories;
}

QSharedPointer<TavLib::TavFeatureCategories> TavFile::GetFindNearestCategories()
{
  if (!m_findNearestCategories.isNull()) return m_findNearestCategories;
  m_findNearestCategories.reset(new TavFeatureCategories(TavBlockId_FindNearestCategories, m_dictionary));
  if (!m_pfileSource.isNull()) m_pfileSource->GetBlocks(m_fileHeader.FeatureOffset, m_findNearestCategories);
  return m_findNearestCategories;
}

UInt32 TavFile::GetFeatureCategoryMaskAt(int index)
{
  GetFeatureCategories();
  return UInt32(1) << (index & 31);
}

UInt32 TavFile::GetFindNearestCategoryMaskAt(int index)
{
  GetFindNearestCategories();
  return UInt32(1) << (index & 31);
}

UInt32 TavFile::GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories categories)
{
  return GetFeatureCategories()->maskByCategories(categories);
}

TavFeaturePtr TavFile::GetFeature(int index, bool onlyCached)
{
  const TavFeaturePtr feature = GetFeatureTable()->getFeature(index, onlyCached);
  return !feature ? GetEncFeature(index, onlyCached) : feature;
}

TavFeaturePtr TavFile::GetEncFeature(int index, bool onlyCached)
{
  const TavFeatureTablePtr table = GetEncFeatureTable();
  return table.isNull() ? TavFeaturePtr() : table->getFeature(index, onlyCached);
}

TavFeaturePtr TavFile::GetFeature(int index, bool useEnc, bool cachedOnly)
{
  return useEnc ? GetEncFeature(index, cachedOnly) : GetFeature(index, cachedOnly);
}

TavFeaturePtr TavFile::GetFeature(const VectorObjectStruct& object, bool useEnc, bool cachedOnly)
{
  return GetFeature(object.FeatureId, useEnc, cachedOnly);
}

void TavFile::LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                               std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions,
                               std::vector<TavFeaturePtr>* features)
{
  GetFeatureTable()->loadFeatureCache(objects, objectCount, filteredObjects, viewOptions, features);
}

void TavFile::SelectObjects(const VectorObjectStruct* objects, int objectCount,
                            std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions)
{
  GetFeatureTable()->selectObjects(objects, objectCount, filteredObjects, viewOptions);
}

void TavFile::LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                               std::vector<VectorObjectStruct>& filteredObjects, const TavFeatureStruct* featureTable,
                               const QByteArray& attributeBuffer, const TavViewOptions* viewOptions,
                               std::vector<TavFeaturePtr>* features)
{
  GetFeatureTable()->loadFeatureCache(objects, objectCount, filteredObjects, featureTable, attributeBuffer, viewOptions,
                                      features);
}

TavQuadTreePtr TavFile::GetQuadTree()
{
  if (!m_quadTree.isNull()) return m_quadTree;
  if (m_pfileSource.isNull()) return {};
  if (const TavQuadTreePtr tree = m_pfileSource->GetQuadTree(m_self, m_fileHeader.TileOffset)) return tree;
  return findTileIndexTree();
}

// A chain that comes back to an offset already visited ends there.
TavQuadTreePtr TavFile::findTileIndexTree()
{
  QSet<Int64> seen;
  for (Int64 offset = m_fileHeader.TileOffset; offset > 0;) {
    if (seen.contains(offset)) {
      qCWarning(TavLib::tavLog) << "tav: the tile chain of" << GetFilename() << "comes back to offset" << offset << "and ends there";
      break;
    }
    seen.insert(offset);
    const TavBlockHeaderStruct header = m_pfileSource->GetBlockHeader(offset, TavBlockId_ANY);
    if (header.BlockId() == TavBlockId_TileIndex)
      return TavQuadTreePtr(new TavTileIndexQuadTree(m_pfileSource, offset, m_self));
    offset = header.NextBlockOffset;
  }
  return {};
}

TavTilePtr TavFile::GetVectorTile(TavTileId tileId, int layer)
{
  const TavQuadTreePtr tree = GetQuadTree();
  if (tree.isNull()) return {};
  const TavQuadTreeNodePtr node = tree->getNode(tileId, layer);
  if (node.isNull()) return {};
  const TavBlockPtr block = m_pfileSource->GetBlock(node->getLayerOffset(layer), TavBlockId_ANY);
  return TavVectorTile::Create(node->getTileId(), layer, block, m_self, node->isLeaf(), TavTileOptions_RenderItems);
}

std::vector<TavFrameTilePtr> TavFile::GetFrameTiles(TavTileFilterPtr tileFilter, int layer)
{
  const TavQuadTreePtr tree = GetQuadTree();
  if (tree.isNull()) return {};
  TavTileId root = TavTileId::Root();
  std::vector<TavFrameTilePtr> result = tree->GetFrameTiles(tileFilter, layer, root);
  auto append = [&](int x) {
    TavTileId copy(x, 0, 0);
    const std::vector<TavFrameTilePtr> more = tree->GetFrameTiles(tileFilter, layer, copy);
    result.insert(result.end(), more.begin(), more.end());
  };
  if (tileFilter->DateLineCrossEtoW()) append(-1);
  if (tileFilter->DateLineCrossWtoE()) append(1);
  return result;
}

std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> TavFile::GetLayeredFrameTiles(
    TavTileFilterPtr tileFilter, QMultiMap<float, TavTileId>& tilesDistanceMap)
{
  std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> result;
  for (const QString& name : layers().names()) {
    const int index = m_layers.index(name);
    if (!m_layers.enabled(name)) continue;
    QMap<TavLayerTileId, TavFrameTilePtr> map;
    for (const TavFrameTilePtr& ft : GetFrameTiles(tileFilter, index)) {
      if (ft.isNull()) continue;
      map.insert(TavLayerTileId(ft->getFrameTileIdPtr(), index), ft);
      const float d = ft->getDistanceSqr();
      const TavTileId id = ft->getFrameTileId();
      if (!tilesDistanceMap.contains(d, id)) tilesDistanceMap.insert(d, id);
    }
    if (!map.isEmpty()) result.push_back(map);
  }
  return result;
}

int TavFile::GetTideStationCount() { return m_tideStationReader.isNull() ? 0 : m_tideStationReader->Count(); }

QSharedPointer<TavLib::TavTideStation> TavFile::GetTideStation(int index)
{
  if (m_tideStationReader.isNull()) throw TavTideCurrentException("Station index out of range.");
  return m_tideStationReader->ReadTideStation(index);
}

QSharedPointer<TavLib::TavTideStation> TavFile::GetTideStation(int index, TavDateTime dateTime, TavTimeSpan before,
                                                               TavTimeSpan after)
{
  if (m_tideStationReader.isNull()) throw TavTideCurrentException("Station index out of range.");
  return m_tideStationReader->ReadTideStation(index, dateTime, before, after);
}

void TavFile::loadLayerInfo()
{
  m_fileLayers = TavFileLayers(m_fileHeader.InfoOffset, m_pfileSource);
  m_layers = TavTileLayers(m_fileLayers);
}

void TavFile::resetTileLayers() { m_layers = TavTileLayers(m_fileLayers); }

TavTileLayers& TavFile::layers()
{
  if (m_layers.isEmpty()) loadLayerInfo();
  return m_layers;
}

bool TavFile::layerEnabled(const QString& layerName) { return layers().enabled(layerName); }
bool TavFile::layerEnabled(int layerIndex) { return layers().enabled(layerIndex); }
void TavFile::setLayerEnabled(int layerIndex) { layers().setEnabled(layerIndex, true); }
void TavFile::setLayerDisabled(int layerIndex) { layers().setEnabled(layerIndex, false); }
void TavFile::setLayerEnabled(const QString& layerName) { layers().setEnabled(layerName, true); }
void TavFile::setLayerDisabled(const QString& layerName) { layers().setEnabled(layerName, false); }
void TavFile::setLayersEnabled() { layers().setEnabledAll(); }
void TavFile::setZOrder(int layerIndex, float zOrder) { layers().setZOrder(layerIndex, zOrder); }
void TavFile::setZOrder(const QString& layerName, float zOrder) { layers().setZOrder(layerName, zOrder); }
float TavFile::GetLayerZOrder(int layerIndex) { return layers().zOrder(layerIndex); }
float TavFile::GetLayerZOrder(const QString& layerName) { return layers().zOrder(layerName); }
int TavFile::GetLayerIndex(const QString& layerName) { return layers().index(layerName); }
int TavFile::GetTileLayerCount() { return layers().layerCount(); }
std::vector<QString> TavFile::GetTileLayerNames() { return layers().names(); }
TavFileLayers TavFile::GetTileLayers() { return layers(); }

}  // namespace TavLib
