// The object filter of contour searches: the line objects of a tile, outside excluded tiles,
// that are visible depth contours (the engine's own or ENC DEPCNT, never the older depth
// contour type) within a depth window; measured by their nearest segment, reported at the
// nearer end of that segment.
#pragma once

#include <QVector>

#include "TavDepthRange.h"
#include "TavObjectFilterInterface.h"
#include "TavRenderAssets.h"

namespace TavLib {

class TavFeature;

class ContourLineFilter : public TavObjectFilterInterface {
 public:
  ContourLineFilter(TavDepthRange depthRange, int level, TavRenderAssetsPtr renderAssets,
                    QVector<TavTileId> excludeTiles);

  std::vector<TavVectorObject> SelectObjects(QSharedPointer<TavVectorTile> tile, int level) override;
  bool FindObjectDistance(TileIdPtr ptileId, const QPointF& origin, const TavVectorObject& obj, QPointF& closest,
                          double& distanceSqr, Int32& vertexIndexOut, Int32& chainIndexOut,
                          Int32& ringIndexOut) override;
  void FilterObjects(QSharedPointer<TavFile> tavFile, std::vector<TavVectorObject>& objects, int level,
                     QSharedPointer<TavContext> context, QSharedPointer<TavRenderAssets> renderAssets) override;

  // A contour of the engine's own type or an ENC depth contour.
  static bool isContour(const TavFeature& feature);
  // The feature's depth value, else its depth in metres; false without a depth attribute.
  static bool contourDepth(const TavFeature& feature, TavDepth& depth);

 private:
  bool keeps(const TavVectorObject& object, const QSharedPointer<TavContext>& context) const;

  TavDepthRange m_depthRange;
  QVector<TavTileId> m_excludeTiles;
  TavRenderAssetsPtr m_renderAssets;
  int m_level;
};

}  // namespace TavLib
