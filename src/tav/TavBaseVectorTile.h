// The common part of the tiles that hold vector objects and render items (vector and composite
// tiles): the tile's id, chart file, presentation and settings, its objects and items, load and
// decode times, and the drawing every such tile shares: background, test pattern, tile
// outline and the tile information overlay.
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
  TavVectorObjects GetObjects() override { return m_objects; }
  bool isRaster() override { return false; }
  bool opaque() override { return m_opaque; }
  QWeakPointer<TavFile> file() override { return m_tavFile; }
  double GetNextObjectZOrder(double currentObjectZOrder) override;
  Int64 getLoadMSecs() const { return m_loadMSecs; }

  // The tile's square (the unit square) in the presentation's chart background, or in a fixed
  // colour while the presentation defines none.
  void renderBackground(QPainter& painter, double scaleFactor);
  // The tile's square in a colour of its own, told apart from its neighbours'.
  void renderBackgroundTestPattern(QPainter& painter, double scaleFactor);
  void renderTileBoundary(QPainter& painter, double scaleFactor);
  // The tile id, and with displayRenderTime "Load: %1 ms + %2 ms", over the tile; nothing
  // when hideTileId is set, displayTileId is off or the tile has no settings.
  void displayTileInfo(QPainter& painter, double scaleFactor, const TavTileId& tileId, bool hideTileId);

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
