#include "TavQuery.h"

#include <QImage>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

#include "TavContext.h"
#include "TavFeature.h"
#include "TavFileWithBackground.h"
#include "TavFindObjects.h"
#include "TavPointGeometry.h"
#include "TavVectorTile.h"
#include "TavViewOptions.h"
#include "WebMercator.h"

namespace TavLib {

QMutex TavQuery::s_renderAssetsMutex;
TavRenderAssetsPtr TavQuery::m_renderAssets;

// ---- point-query filter -------------------------------------------------------------------

std::vector<TavVectorObject> TavQuery::PointQueryFilter::SelectObjects(QSharedPointer<TavVectorTile> tile, int level)
{
  return tile->SelectObjects(level, TavGeometryType_Point, TavEncObjl(0xFFFF));
}

bool TavQuery::PointQueryFilter::FindObjectDistance(TileIdPtr tileId, const QPointF& origin,
                                                    const TavVectorObject& object, QPointF& closest,
                                                    double& distanceSqr, Int32& vertexIndexOut, Int32&, Int32&)
{
  const TavGeometryPtr geometry = object.geometry();
  if (!geometry || geometry->Type() != TavGeometryType_Point) return false;
  const auto* points = dynamic_cast<const TavPointGeometry*>(geometry.get());
  if (points == nullptr) return false;
  bool found = false;
  for (qsizetype i = 0; i < points->points().size(); ++i) {
    const QPointF root = tileId->ToRoot(points->points()[i]);
    const double d = TavQuery::distanceSqr(origin, root);
    if (!(distanceSqr > d)) continue;
    distanceSqr = d;
    closest = root;
    vertexIndexOut = Int32(i);
    found = true;
  }
  return found;
}

bool TavQuery::PointQueryFilter::keeps(const QSharedPointer<TavFile>& tavFile, const TavVectorObject& object,
                                       const QSharedPointer<TavContext>& context,
                                       const QSharedPointer<TavRenderAssets>& renderAssets) const
{
  const TavFeature& feature = *object.feature();
  if (!m_validFeatureTypes.isEmpty() && !m_validFeatureTypes.contains(feature.featureType())) return false;
  if (m_categoryMask != 0 && (feature.findNearestCategories() & m_categoryMask) == 0) return false;
  const TavPresentationPtr presentation = tavFile.isNull() ? TavPresentationPtr() : tavFile->GetPresentation();
  if (!presentation.isNull() && !object.checkQueryFlags(m_queryFlags, presentation.data())) return false;
  if ((m_queryFlags & ~TavQueryFlags_FindNearest & 0xFF) != 0)
    return object.isVisible(tavFile, context, renderAssets);
  return true;
}

void TavQuery::PointQueryFilter::FilterObjects(QSharedPointer<TavFile> tavFile, std::vector<TavVectorObject>& objects,
                                               int, QSharedPointer<TavContext> context,
                                               QSharedPointer<TavRenderAssets> renderAssets)
{
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const TavVectorObject& o) { return !keeps(tavFile, o, context, renderAssets); }),
                objects.end());
}

// ---- queries ------------------------------------------------------------------------------

TavQuery::TavQuery(double radius, int level, const TavMMPointF& centerMM, int layer, TavFileWithBackgroundPtr tavFiles,
                   int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes)
    : m_radius(radius), m_radiusSqr(radius * radius), m_level(level), m_layer(layer), m_tavFiles(std::move(tavFiles)),
      m_filter(new PointQueryFilter(queryFlags, categoryMask, std::move(validFeatureTypes))),
      m_minDistanceSqr(radius * radius), m_maxLevel(level), m_resultItemsLimit(resultItemsLimit)
{
  setCenterPoint(centerMM);
}

TavQuery::TavQuery(double radius, int level, const TavMMPoint& centerMM, int layer, TavFileWithBackgroundPtr tavFiles,
                   int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes)
    : TavQuery(radius, level, TavMMPointF{double(centerMM.x), double(centerMM.y)}, layer, std::move(tavFiles),
               resultItemsLimit, queryFlags, categoryMask, std::move(validFeatureTypes))
{
}

TavQuery::TavQuery(double radius, int level, const TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
                   int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes)
    : TavQuery(radius, level, location.lat, location.lon, layer, std::move(tavFiles), resultItemsLimit, queryFlags,
               categoryMask, std::move(validFeatureTypes))
{
}

TavQuery::TavQuery(double radius, int level, double latitude, double longitude, int layer,
                   TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                   UInt32 categoryMask, QSet<int> validFeatureTypes)
    : TavQuery(radius, level, TavMMPointF{0, 0}, layer, std::move(tavFiles), resultItemsLimit, queryFlags,
               categoryMask, std::move(validFeatureTypes))
{
  setCenterPoint(latitude, longitude);
}

TavQuery::TavQuery(double radius, int level, const TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
                   int resultItemsLimit, TavObjectFilterPtr filter)
    : TavQuery(radius, level, location, layer, std::move(tavFiles), resultItemsLimit, TavQueryFlags_ChartInfo, 0, {})
{
  if (!filter.isNull()) m_filter = std::move(filter);
}

TavQuery::~TavQuery()
{
  QMutexLocker lock(&s_renderAssetsMutex);
  m_renderAssets.reset();
}

void TavQuery::setCenterPoint(const TavMMPoint& centerMM) { setCenterPoint(TavMMPointF{double(centerMM.x), double(centerMM.y)}); }

void TavQuery::setCenterPoint(const TavMMPointF& centerMM)
{
  m_centerMM = centerMM;
  setCenterRoot();
}

void TavQuery::setCenterPoint(double latitude, double longitude)
{
  setCenterPoint(TavMMPointF{WebMercator::LonToX(longitude, true), WebMercator::LatToY(latitude)});
}

void TavQuery::setCenterPoint(const TavLocation& location) { setCenterPoint(location.lat, location.lon); }

void TavQuery::setCenterRoot()
{
  m_centerRoot = QPointF(float(0.5 + m_centerMM.x / WebMercator::ec), float(0.5 - m_centerMM.y / WebMercator::ec));
  m_centerRootVertex = TavVertex(m_centerRoot.x(), m_centerRoot.y());
}

double TavQuery::distanceSqr(QPointF fromPoint, QPointF toPoint) { return TavTileId::RootDistanceSqr(fromPoint, toPoint); }

int TavQuery::LevelForRadius(double radius)
{
  if (!(radius > 0)) return TavFindObjects::MaxSearchLevel;
  return std::clamp(int(2.5 - std::log2(radius)), 0, TavFindObjects::MaxSearchLevel);
}

TavQueryItemsPtr TavQuery::Result(TavQueryFlags queryFlags, TavRenderAssetsPtr renderAssets)
{
  if (m_result.isNull())
    m_result.reset(new TavQueryItems());
  else
    m_result->clear();
  TavFindObjects search(m_centerRoot, m_radius, m_maxLevel, m_layer, m_tavFiles, m_filter, m_resultItemsLimit,
                        renderAssets);
  search.Find(true);
  m_result->reserve(search.size());
  for (const FoundObjectPtr& found : search.results()) m_result->emplace_back(found, queryFlags);
  return m_result;
}

TavRenderAssetsPtr TavQuery::GetDefaultRenderAssets(TavFileWithBackgroundPtr files)
{
  QMutexLocker lock(&s_renderAssetsMutex);
  if (!m_renderAssets.isNull()) return m_renderAssets;
  if (files.isNull() || files->GetFileCount() == 0) return {};
  QImage image(1, 1, QImage::Format_RGB32);
  const TavSettingsPtr settings = files->GetTavSettings();
  if (!settings.isNull() && settings->displayPixelsPerMeter() != -1) {
    image.setDotsPerMeterX(settings->displayPixelsPerMeter());
    image.setDotsPerMeterY(settings->displayPixelsPerMeter());
  }
  m_renderAssets.reset(new TavRenderAssets(files->GetPresentation(files->GetFileCount() - 1), settings, image));
  m_renderAssets->m_viewOptions.reset(new TavViewOptions());
  return m_renderAssets;
}

// ---- the static forms ---------------------------------------------------------------------

TavQueryItemsPtr TavQuery::Query(double radius, int level, TavLocation& location, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavObjectFilterPtr filter,
                                 TavRenderAssetsPtr renderAssets)
{
  TavQuery query(radius, level, location, layer, std::move(tavFiles), resultItemsLimit, std::move(filter));
  return query.Result(TavQueryFlags_All, std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(double radius, int level, TavMMPoint& centerMM, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                 UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  TavQuery query(radius, level, centerMM, layer, std::move(tavFiles), resultItemsLimit, queryFlags, categoryMask,
                 std::move(validFeatureTypes));
  return query.Result(queryFlags, std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(double radius, int level, TavMMPointF& centerMM, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                 UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  TavQuery query(radius, level, centerMM, layer, std::move(tavFiles), resultItemsLimit, queryFlags, categoryMask,
                 std::move(validFeatureTypes));
  return query.Result(queryFlags, std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(double radius, int level, double latitude, double longitude, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                 UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  TavQuery query(radius, level, latitude, longitude, layer, std::move(tavFiles), resultItemsLimit, queryFlags,
                 categoryMask, std::move(validFeatureTypes));
  return query.Result(queryFlags, std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(double radius, int level, TavLocation& location, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                 UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return Query(radius, level, location.lat, location.lon, layer, std::move(tavFiles), resultItemsLimit, queryFlags,
               categoryMask, std::move(validFeatureTypes), std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(double radius, TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
                                 int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                 QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return Query(radius, LevelForRadius(radius), location.lat, location.lon, layer, std::move(tavFiles),
               resultItemsLimit, queryFlags, categoryMask, std::move(validFeatureTypes), std::move(renderAssets));
}

TavQueryItemsPtr TavQuery::Query(int tileRadius, int level, TavLocation& location, int layer,
                                 TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                 UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets)
{
  return Query(double(tileRadius) / std::ldexp(1.0, level), level, location.lat, location.lon, layer,
               std::move(tavFiles), resultItemsLimit, queryFlags, categoryMask, std::move(validFeatureTypes),
               std::move(renderAssets));
}

}  // namespace TavLib
