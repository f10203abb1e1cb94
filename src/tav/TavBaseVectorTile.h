// The common part of the tiles that hold vector objects and render items (vector and composite
// tiles): the tile's id, chart file, presentation and settings, its objects and items, load and
// decode times, its items for a deeper target tile, and the drawing every such tile shares:
// background, test pattern, tile outline, the tile information overlay and the transform onto
// a deeper tile.
#pragma once

#include <QWeakPointer>

#include "TavFileHeaderStruct.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavTileInterface.h"

namespace TavLib {

class TavBaseVectorTile : public TavTileInterface {
 public:
  // The load time and z-order arguments are not kept: a tile starts at z-order 0 with load and
  // decode times 0.
  TavBaseVectorTile(TavTileId tileId, QWeakPointer<TavFile> tavFile, TavRenderAssetsPtr renderAssets,
                    Int64 loadTimeNSec, double zOrder, bool isLeaf);
  TavBaseVectorTile(TavTileId tileId, QWeakPointer<TavFile> tavFile, double zOrder, bool isLeaf);
  TavBaseVectorTile();
  ~TavBaseVectorTile() override;

  float GetZOrder() override { return m_zOrder; }
  void SetZOrder(double zOrder) { m_zOrder = float(zOrder); }
  TavVectorObjects GetObjects() override { return m_objects; }
  const TavVectorObjects& objects() const { return m_objects; }
  bool isRaster() override { return false; }
  bool opaque() override { return m_opaque; }
  QWeakPointer<TavFile> file() override { return m_tavFile; }
  double GetNextObjectZOrder(double currentObjectZOrder) override;
  void SetNextObjectZOrder(double zOrder) { m_currentObjectZOrder = float(zOrder); }
  Int64 getLoadMSecs() const { return m_loadMSecs; }
  TavRenderItemVectorPtr GetRenderItems() override { return m_renderItems; }
  // The tile's own list for its own id; for a deeper tile a new list of the items with a
  // position strictly inside it, those positions mapped onto it.
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr targetTileId) override;
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr tileRenderAssets) override { m_tileRenderAssets = tileRenderAssets; }
  TavTileRenderAssetsPtr tileRenderAssets() const { return m_tileRenderAssets; }
  TavRenderAssetsPtr renderAssets() const { return m_renderAssets; }
  TavProductFamily productFamily() const { return m_productFamily; }

  // The unit square in the presentation's chart background brush, or yellow when it has none.
  void renderBackground(QPainter& painter, double scaleFactor) const;
  // The unit square in a colour by level parity and column-plus-row parity.
  void renderBackgroundTestPattern(QPainter& painter, double scaleFactor) const;
  void renderTileBoundary(QPainter& painter, double scaleFactor) const;
  // The target's id (and with displayRenderTime "Load: %1 ms + %2 ms"); nothing when
  // hideTileId is set, displayTileId is off or the tile has no settings.
  void displayTileInfo(QPainter& painter, double scaleFactor, const TavTileId& tileId, bool hideTileId) const;
  // The id in black, or blue for a sub-tile, with "*" for a product family other than 0.
  void RenderTileId(QPainter& painter, double scaleFactor, const TavTileId& tileId, const QString& extraInfo,
                    bool isSubTile) const;
  // The transform moved and magnified from the source tile onto a deeper target tile, in
  // drawing units of m_tileSize a tile.
  QTransform getSubTileTransform(QTransform transform, const TavTileId& sourceTileId,
                                 const TavTileId& targetTileId) const;
  QTransform getSubTileTransform(QTransform transform, const TavTileId& targetTileId) const
  {
    return getSubTileTransform(transform, m_tileId, targetTileId);
  }

 protected:
  TavTileId m_tileId;
  bool m_loaded = false;
  Int64 m_loadMSecs = 0;
  Int64 m_decodeMSecs = 0;
  int m_tileSize = 0;
  bool m_isLeaf = false;
  float m_zOrder = 0.0f;
  bool m_opaque = false;
  TavVectorObjects m_objects;
  QWeakPointer<TavFile> m_tavFile;
  TavPresentationPtr m_presentation;
  TavRenderAssetsPtr m_renderAssets;
  TavSettingsPtr m_tavSettings;
  TavRenderItemVectorPtr m_renderItems;
  TavTileRenderAssetsPtr m_tileRenderAssets;
  float m_currentObjectZOrder = 0.0f;
  TavProductFamily m_productFamily = TavProductFamily_Test;
};

using TavBaseVectorTilePtr = QSharedPointer<TavBaseVectorTile>;

}  // namespace TavLib
