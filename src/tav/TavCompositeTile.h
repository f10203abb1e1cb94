// One target tile of a drawn frame assembled from the decoded tiles of several chart files and
// levels: each frame tile names a source tile (the target itself or a coarser tile holding
// it). Loading takes each source tile's decoded tile from its frame tile or decodes its block,
// merges the render items into target-tile coordinates and records the z-orders at which each
// tile draws; drawing goes source tile after source tile, or interleaved by z-order. Loading
// happens once, on the first PreRender or GetRenderItems, and keeps what it gathered only when
// it completes, so a failed load can be retried without duplicates.
#pragma once

#include <map>
#include <vector>

#include "TavBaseVectorTile.h"
#include "TavFrameTileInterface.h"
#include "TavRenderTile.h"
#include "TavSourceTile.h"
#include "TavVectorTile.h"

namespace TavLib {

class TavCompositeTile;
using TavCompositeTilePtr = QSharedPointer<TavCompositeTile>;

class TavCompositeTile : public TavBaseVectorTile {
 public:
  // frameTiles holds at least one frame tile; the target tile is the first one's frame tile id.
  TavCompositeTile(const std::vector<TavFrameTilePtr>& frameTiles, TavRenderAssetsMapPtr renderAssets,
                   Int64 loadTimeNSec, bool isLeaf);
  TavCompositeTile(const std::vector<TavFrameTilePtr>& frameTiles, TavRenderAssetsMapPtr renderAssets, bool isLeaf);
  TavCompositeTile() = default;
  ~TavCompositeTile() override;

  static TavCompositeTilePtr Create(const std::vector<TavFrameTilePtr>& frameTiles, TavRenderAssetsMapPtr renderAssets,
                                    Int64 loadTimeNSec, bool isLeaf);
  void SetSelf(const QWeakPointer<TavCompositeTile>& self) { m_self = self; }

  void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void PreRender(const TavTileId& targetTileId, double scaleFactor) override;
  TavTileId TileId() override { return m_tileId; }
  TavRenderItemVectorPtr GetRenderItems() override;
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr tileId) override;
  TavRenderItemVectorPtr GetEncRenderItems() override { return TavRenderItemVectorPtr(new TavRenderItemVector()); }
  Int64 getDecodeMSecs() override { return m_decodeMSecs; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr tileRenderAssets) override { m_tileRenderAssets = tileRenderAssets; }
  // TavNotImplementedException "TavCompositeTile::RenderZOrder not implemented yet".
  void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder, bool directRender,
                    QTransform transform) override;
  void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                    bool directRender, QTransform transform) override;
  void AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr& feature) override;

  // Raises what reading a block or making a tile raises, std::out_of_range "map::at" for a
  // chart file without render assets, and TavException "file lost" for a closed chart file.
  void Load(TavTileOptions loadOptions);
  bool loaded() const { return m_loaded; }
  bool verifyChild(const TavTileId& targetTileId);
  const std::vector<TavSourceTile>& sourceTiles() const { return m_sourceTiles; }
  const std::vector<TavRenderTile>& renderTiles() const { return m_renderTiles; }

 private:
  struct Gathered;
  void generateSourceTiles(const std::vector<TavFrameTilePtr>& frameTiles);
  void takeFileSettings(const QSharedPointer<TavFile>& file);
  bool timingOn() const;
  TavRenderAssetsPtr renderAssetsOf(const QSharedPointer<TavFile>& file) const;
  void loadSingle(Gathered& gathered, TavTileOptions loadOptions);
  void loadSeveral(Gathered& gathered, TavTileOptions loadOptions);
  void addRenderTile(Gathered& gathered, const TavTilePtr& tile, const TavSourceTile& source);
  void adjustRenderItemPositions(const TavTilePtr& tile, const TileIdPtr& sourceTileId, TavRenderItemVector& into);
  static void generateZOrderTileMap(const TavTilePtr& tile, std::map<float, std::vector<TavTilePtr>>& into);
  void keep(Gathered& gathered);

  QWeakPointer<TavCompositeTile> m_self;
  TavRenderAssetsMapPtr m_renderAssetsMap;
  std::vector<TavSourceTile> m_sourceTiles;
  std::vector<TavRenderTile> m_renderTiles;
  std::map<float, std::vector<TavTilePtr>> m_zOrdersToTileMap;
  float m_minimumZOrder = -100.0f;
};

}  // namespace TavLib
