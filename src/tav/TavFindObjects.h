// The chart objects nearest a point: within a radius, over every chart file of a chart set, in
// one tile layer, up to a number of results, nearest first. The search is itself the tile
// filter of its walk: it names the tiles within the radius and the level to deliver them at,
// decodes each source tile once, and lets an object filter choose and measure the objects.
// Optionally each result then moves to the deepest stored tile that still holds it.
#pragma once

#include <QPointF>
#include <QVector>

#include "TavFoundObject.h"
#include "TavFrameTileInterface.h"
#include "TavObjectFilterInterface.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavTileFilterInterface.h"
#include "TavVertex.h"

namespace TavLib {

class TavFileWithBackground;
class TavVectorTile;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;
using TavVectorTilePtr = QSharedPointer<TavVectorTile>;

class TavFindObjects : public TavTileFilterInterface {
 public:
  // The deepest level a search descends to, and the most tiles a side its radius may span at
  // the level it searches: a wider radius searches a coarser level.
  static constexpr int MaxSearchLevel = 30;
  static constexpr int MaxTilesPerSide = 64;

  // A level above MaxSearchLevel is lowered to it, and lowered further while the radius spans
  // more than MaxTilesPerSide tiles; a negative level means no level limit.
  TavFindObjects(QPointF center, double radius, int level, int layer, TavFileWithBackgroundPtr file,
                 TavObjectFilterPtr filter, int resultsLimit, TavRenderAssetsPtr renderAssets);
  ~TavFindObjects() override = default;

  void setCenterPoint(QPointF center);
  // Exceptions of reading blocks and decoding tiles pass out after a log line.
  bool Find(bool findDeepest);

  size_t size() const { return size_t(m_foundObjects.size()); }
  FoundObjectPtr at(size_t index) const { return m_foundObjects.at(qsizetype(index)); }
  void clear() { m_foundObjects.clear(); }
  const QVector<FoundObjectPtr>& results() const { return m_foundObjects; }

  bool Includes(TavTileId tile) override;
  int MinRootX() override { return int(m_minRootX); }
  bool DateLineCrossEtoW() const override { return m_minRootX < 0; }
  int MaxRootX() override { return int(m_maxRootX); }
  bool DateLineCrossWtoE() const override { return m_maxRootX > 1; }
  int MaxLevel() override { return m_maxLevel; }
  QPointF CenterRoot() override { return m_center; }

  // The first icon of the feature's items, light sectors left out.
  static TavQImagePtr searchRenderItemsForFeatureId(TavRenderItemVectorPtr renderItems, Int32 featureId,
                                                    TavRenderAssetsPtr renderAssets);
  static TavQImagePtr getIcon(const TavVectorObject& obj, TavRenderAssetsPtr renderAssets, TavVectorTilePtr tile);

 private:
  using TileCache = std::map<TavTileId, TavVectorTilePtr>;

  bool findResult();
  void searchTile(const TavFrameTilePtr& frameTile, const TavFilePtr& file, Int64 offset);
  void refine(const FoundObjectPtr& result, TileCache& cache);
  void sortResult();
  TavRenderAssetsPtr assetsFor(const TavFilePtr& file) const;
  TavVectorTilePtr decode(TavTileId tileId, const TavFilePtr& file, Int64 offset) const;

  QVector<FoundObjectPtr> m_foundObjects;
  QPointF m_center;
  TavVertex m_centerVertex;
  double m_radius;
  double m_radiusSqr;
  double m_minDistanceSqr;
  TavFileWithBackgroundPtr m_file;
  int m_layer;
  TavObjectFilterPtr m_filter;
  int m_resultsLimit;
  double m_minRootX = 0;
  double m_maxRootX = 1;
  int m_maxLevel;
  TavRenderAssetsPtr m_renderAssets;
};

}  // namespace TavLib
