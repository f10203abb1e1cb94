// Chart queries: the point objects of a chart set nearest a position, within a radius, as query
// items nearest first, for chart information at the cursor. The search runs through the
// object search with the point-query filter (or a caller's filter).
#pragma once

#include <QMutex>
#include <QSet>
#include <QSharedPointer>

#include <vector>

#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavLocation.h"
#include "TavObjectFilterInterface.h"
#include "TavPoints.h"
#include "TavQueryItem.h"
#include "TavRenderAssets.h"
#include "TavVertex.h"

namespace TavLib {

class TavFileWithBackground;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;

class TavQuery {
 public:
  // Offers only point objects, measures them by their nearest point and drops them by feature
  // type, find-nearest category, query flags and, unless the query is a pure find-nearest one,
  // visibility in the render context.
  class PointQueryFilter : public TavObjectFilterInterface {
   public:
    PointQueryFilter(TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes)
        : m_queryFlags(queryFlags), m_categoryMask(categoryMask), m_validFeatureTypes(std::move(validFeatureTypes))
    {
    }
    std::vector<TavVectorObject> SelectObjects(QSharedPointer<TavVectorTile> tile, int level) override;
    bool FindObjectDistance(TileIdPtr tileId, const QPointF& origin, const TavVectorObject& object, QPointF& closest,
                            double& distanceSqr, Int32& vertexIndexOut, Int32& chainIndexOut,
                            Int32& ringIndexOut) override;
    void FilterObjects(QSharedPointer<TavFile> tavFile, std::vector<TavVectorObject>& objects, int level,
                       QSharedPointer<TavContext> context, QSharedPointer<TavRenderAssets> renderAssets) override;

   private:
    bool keeps(const QSharedPointer<TavFile>& tavFile, const TavVectorObject& object,
               const QSharedPointer<TavContext>& context, const QSharedPointer<TavRenderAssets>& renderAssets) const;

    TavQueryFlags m_queryFlags;
    UInt32 m_categoryMask;
    QSet<int> m_validFeatureTypes;
  };

  TavQuery(double radius, int level, const TavMMPointF& centerMM, int layer, TavFileWithBackgroundPtr tavFiles,
           int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes);
  TavQuery(double radius, int level, const TavMMPoint& centerMM, int layer, TavFileWithBackgroundPtr tavFiles,
           int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes);
  TavQuery(double radius, int level, const TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
           int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes);
  TavQuery(double radius, int level, double latitude, double longitude, int layer, TavFileWithBackgroundPtr tavFiles,
           int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes);
  // A null filter: the point-query filter of chart information, no category mask, every type.
  TavQuery(double radius, int level, const TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
           int resultItemsLimit, TavObjectFilterPtr filter);
  // Also clears the shared default render assets.
  ~TavQuery();
  TavQuery(const TavQuery&) = delete;
  TavQuery& operator=(const TavQuery&) = delete;

  // Each builds a query, runs Result and drops the query.
  static TavQueryItemsPtr Query(double radius, int level, TavLocation& location, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavObjectFilterPtr filter,
                                TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, int level, TavMMPoint& centerMM, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, int level, TavMMPointF& centerMM, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, int level, double latitude, double longitude, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  static TavQueryItemsPtr Query(double radius, int level, TavLocation& location, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  // The level follows from the radius (LevelForRadius).
  static TavQueryItemsPtr Query(double radius, TavLocation& location, int layer, TavFileWithBackgroundPtr tavFiles,
                                int resultItemsLimit, TavQueryFlags queryFlags, UInt32 categoryMask,
                                QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);
  // A radius of tileRadius tiles of the level.
  static TavQueryItemsPtr Query(int tileRadius, int level, TavLocation& location, int layer,
                                TavFileWithBackgroundPtr tavFiles, int resultItemsLimit, TavQueryFlags queryFlags,
                                UInt32 categoryMask, QSet<int> validFeatureTypes, TavRenderAssetsPtr renderAssets);

  // 2.5 - log2 (radius), truncated, within 0 .. 30; 30 for a radius of 0 or less.
  static int LevelForRadius(double radius);
  static double distanceSqr(QPointF fromPoint, QPointF toPoint);
  // Made from the last file's presentation on first use and shared until a query is dropped;
  // null for a chart set without files.
  static TavRenderAssetsPtr GetDefaultRenderAssets(TavFileWithBackgroundPtr files);

  void setCenterPoint(const TavMMPoint& centerMM);
  void setCenterPoint(const TavMMPointF& centerMM);
  void setCenterPoint(double latitude, double longitude);
  void setCenterPoint(const TavLocation& location);
  void setCenterRoot();
  // Empties and refills the same list each call. Exceptions of the search and of the items
  // pass on; the items made before stay in the list.
  TavQueryItemsPtr Result(TavQueryFlags queryFlags, TavRenderAssetsPtr renderAssets);

  double radius() const { return m_radius; }
  int level() const { return m_level; }
  int maxLevel() const { return m_maxLevel; }
  QPointF centerRoot() const { return m_centerRoot; }
  TavObjectFilterPtr filter() const { return m_filter; }

 private:
  double m_radius;
  double m_radiusSqr;
  int m_level;
  TavMMPointF m_centerMM{0, 0};
  QPointF m_centerRoot;
  TavVertex m_centerRootVertex;
  int m_layer;
  TavFileWithBackgroundPtr m_tavFiles;
  TavObjectFilterPtr m_filter;
  double m_minDistanceSqr;
  int m_maxLevel;
  int m_resultItemsLimit;
  TavQueryItemsPtr m_result;

  // Queries and drawing run on different tasks: the shared assets are guarded.
  static QMutex s_renderAssetsMutex;
  static TavRenderAssetsPtr m_renderAssets;
};

}  // namespace TavLib
