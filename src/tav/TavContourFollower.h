// Follow-the-contour: snaps to the nearest visible depth contour within a radius of a position,
// keeps its depth, and hands out its points one at a time, forwards or backwards, in Web
// Mercator metres: along a chain, from chain to chain where chains meet inside a tile, and
// across tile edges onto a contour of exactly the same depth. Made only through Create.
#pragma once

#include <QPointF>
#include <QWeakPointer>

#include "TavDepth.h"
#include "TavDepthRange.h"
#include "TavGeometryInterface.h"
#include "TavLocation.h"
#include "TavPoints.h"
#include "TavRenderAssets.h"
#include "TavTileId.h"

namespace TavLib {

class TavChain;
class TavContourFollower;
class TavFileWithBackground;
class TavFoundObject;
class TavLineGeometry;
class TavObjectFilterInterface;
using TavContourFollowerPtr = QSharedPointer<TavContourFollower>;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;
using TavGeometryPtr = std::shared_ptr<TavGeometryInterface>;

class TavContourFollower {
 public:
  // level: the tile level searched; radius in root units. TavException "no depth?" when the
  // nearest contour has neither a depth value nor a depth attribute; the search's exceptions
  // pass on after a log line.
  static TavContourFollowerPtr Create(TavFileWithBackgroundPtr file, TavRenderAssetsPtr renderAssets, int level,
                                      TavLocation location, int layer, double radius, TavDepthRange depthRange);

  // True while the follower stands on the contour: after the first search, ResetTo,
  // ResetToStart and every step that found its next point.
  bool Found() const { return m_found; }
  TavDepth GetDepth() const { return m_depth; }
  TavMMPointF GetStartingPoint() const { return m_startingPoint; }
  // Without a contour each answers the world's north-west corner, root point (0, 0).
  TavMMPointF GetCurrentPoint() const;
  TavMMPointF GetNextPoint();
  TavMMPointF GetPreviousPoint();
  void ResetToStart();
  // Onto the same contour's point nearest the location, within the radius; otherwise Found
  // becomes false and the point stays.
  void ResetTo(TavLocation location);
  void setCenter(TavLocation location) { m_centerRoot = location.ToRoot(); }

  TavTileId currentTile() const { return m_currentTile; }
  int chainIndex() const { return m_chainIndex; }
  int vertexIndex() const { return m_vertexIndex; }

 private:
  TavContourFollower(TavFileWithBackgroundPtr file, int layer, TavLocation location, double radius,
                     TavDepthRange depthRange, TavRenderAssetsPtr renderAssets);
  void SetSelf(const TavContourFollowerPtr& self) { m_self = self; }

  void findNearestContourPoint(TavFileWithBackgroundPtr tavFile, int startLevel, double searchRadius, int layer,
                               TavDepthRange depthRange);
  QPointF getCurrentPoint() const;
  QPointF getNextPoint() { return getAdjacentPoint(true); }
  QPointF getPreviousPoint() { return getAdjacentPoint(false); }
  QPointF getAdjacentPoint(bool forward);
  bool findContinuingChainOnThisTile(bool forward, const TavLineGeometry& lineGeometry, const TavChain& chain,
                                     int& chainIndex, int& vertexIndex) const;
  // Searches with limit 1 and the deepest refinement; false when nothing was found.
  QSharedPointer<TavFoundObject> search(QPointF center, double radius, int level,
                                        QSharedPointer<TavObjectFilterInterface> filter) const;
  void moveTo(const TavFoundObject& found);
  const TavLineGeometry* line() const;

  QWeakPointer<TavContourFollower> m_self;
  TavFileWithBackgroundPtr m_files;
  double m_radius;
  TavDepthRange m_depthRange;
  int m_layer;
  TavRenderAssetsPtr m_renderAssets;
  QPointF m_centerRoot;
  TavMMPointF m_startingPoint{0, 0};
  TavTileId m_currentTile{0, 0, -1};
  Int32 m_contourFeatureId = -1;
  TavDepth m_depth{TavDepth::invalidValue};
  TavGeometryPtr m_currentContourGeometry;
  int m_chainIndex = 0;
  int m_vertexIndex = 0;
  bool m_found = false;
  TavTileId m_originalTile{0, 0, -1};
  TavGeometryPtr m_originalGeometry;
  int m_originalChainIndex = 0;
  int m_originalVertexIndex = 0;
};

}  // namespace TavLib
