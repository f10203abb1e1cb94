// A whole chart frame in one call, straight into the bound image: every frame tile of one
// chart file and layer loaded, decoded and drawn in turn (vector tiles nearest first with the
// render items over them at the end, raster tiles in tile-id order), progress after each tile
// and a cancel flag tested between tiles; and the layered form, which draws nothing.
#include <QDebug>
#include <QPainter>

#include <cmath>

#include "TavFile.h"
#include "TavFileWithBackground.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavRasterTile.h"
#include "TavS52SymbologyStore.h"
#include "TavVectorTile.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// The tile's place in the frame: the view's tile transform with the view's rotation undone
// twice over, as the frame's painters take it.
QTransform tileTransform(const TavView& view, const TavTileId& tile)
{
  QTransform transform = view.TileToFrame(tile);
  transform.rotateRadians(-2.0 * view.GetRotation());
  return transform;
}

void stepProgress(TavRenderProgressCallbackInterface& progress, int tileNumber, int tileCount)
{
  progress.SetTileIndex(tileNumber);
  progress.SetPercentageComplete(float(100.0 / (tileCount + 1) * tileNumber));
  progress.RenderProgressCallback();
}

}  // namespace

// The decoded tile of a frame tile's block, null when the block does not decode (the tile is
// then skipped). A raster tile's picture is decoded here.
TavTilePtr TavFrame::decodedTile(const TavFilePtr& file, const TavFrameTilePtr& frameTile, const TavTileId& id,
                                 int layer, bool raster)
{
  try {
    const TavBlockPtr block = file->GetBlock(frameTile->getOffset(layer), TavBlockId_ANY);
    if (!raster) return TavVectorTile::Create(id, layer, block, file, GetRenderAssets(file), 0, true, TavTileOptions_RenderItems);
    const QSharedPointer<TavRasterTile> tile(new TavRasterTile(id, layer, block, file, true));
    tile->PreRender(id, 1.0);
    return tile->image().isNull() ? TavTilePtr() : tile;
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "whole frame" << id.ToString() << "tile left out:" << e.what();
    return {};
  }
}

// The first frame tile of each source tile, forced fresh from the chart file; with byDistance the
// frame's distance list is made again from them.
void TavFrame::wholeFrameTiles(int layer, int fileIndex, QMap<TavTileId, TavFrameTilePtr>& tilesToProcess,
                               bool byDistance)
{
  generateFrameTiles(layer, fileIndex, true);
  if (byDistance) m_cachedTilesByDistance.clear();
  for (const TavFrameTilePtr& frameTile : m_cachedFrameTiles) {
    if (frameTile.isNull()) continue;
    const TavTileId id = frameTile->getSourceTileId();
    if (tilesToProcess.contains(id)) continue;
    tilesToProcess.insert(id, frameTile);
    if (byDistance) m_cachedTilesByDistance.insert(frameTile->getDistanceSqr(), id);
  }
}

void TavFrame::RenderChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback,
                                  bool useLayers)
{
  if (!viewOptions.isNull() && viewOptions->scaleFactorChanged())
    TavS52SymbologyStore::instance()->ClearPrerenderedAssets();
  if (useLayers) RenderLayeredChartToFrame(viewOptions, progressCallback);
  else RenderChartToFrame(viewOptions, progressCallback, 0, 0);
  if (!viewOptions.isNull()) viewOptions->resetScaleFactorChanged();
}

void TavFrame::RenderChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback,
                                  int layer, int fileIndex)
{
  if (m_image.isNull() || m_view.isNull() || m_file.isNull()) return;
  QPainter painter(m_image.data());
  m_cancelFrameRendering = false;
  progressCallback->SetFrame(this);
  try {
    // The tiles build their render items and draw with the options of this call.
    if (!viewOptions.isNull()) addViewOptionsToRenderAssets(viewOptions);
    QMap<TavTileId, TavFrameTilePtr> tilesToProcess;
    wholeFrameTiles(layer, fileIndex, tilesToProcess, true);
    const int tileCount = int(tilesToProcess.size());
    progressCallback->SetTileIndex(0);
    progressCallback->SetTileCount(tileCount);
    QVector<TavTilePtr> tiles;
    int tileNumber = 0;
    const TavRenderAssetsMapPtr assets = GetRenderAssetsMap();
    for (const TavTileId& id : m_cachedTilesByDistance) {
      const auto found = tilesToProcess.constFind(id);
      if (found == tilesToProcess.constEnd()) continue;
      const TavFrameTilePtr& frameTile = found.value();
      const TavFilePtr tileFile = frameTile->getFile().toStrongRef();
      if (tileFile.isNull()) continue;
      const TavTilePtr tile = decodedTile(tileFile, frameTile, id, layer, false);
      if (tile.isNull()) continue;
      tiles.push_back(tile);
      const QTransform transform = tileTransform(*m_view, tile->TileId());
      const QPointF tl = transform.map(QPointF(0, 0)), br = transform.map(QPointF(1, 1));
      const double diagonal = std::sqrt(double((tl.x() - br.x()) * (tl.x() - br.x()) + (tl.y() - br.y()) * (tl.y() - br.y())));
      painter.save();
      painter.setTransform(transform);
      tile->Render(painter, m_view->MaxLevel(), std::sqrt(2.0) / diagonal, true, false, true, QTransform());
      painter.restore();
      stepProgress(*progressCallback, ++tileNumber, tileCount);
      if (m_cancelFrameRendering) return;
    }
    RenderRenderItems(painter, viewOptions, tiles, QUuid());
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "RenderChartToFrame" << "stopped:" << e.what();
  }
}

void TavFrame::RenderRasterChartToFrame(TavViewOptionsPtr, TavRenderProgressCallbackPtr progressCallback, int layer,
                                        int fileIndex)
{
  if (m_image.isNull() || m_view.isNull() || m_file.isNull()) return;
  QPainter painter(m_image.data());
  m_cancelFrameRendering = false;
  progressCallback->SetFrame(this);
  try {
    QMap<TavTileId, TavFrameTilePtr> tilesToProcess;
    wholeFrameTiles(layer, fileIndex, tilesToProcess, false);
    const int tileCount = int(tilesToProcess.size());
    progressCallback->SetTileIndex(0);
    progressCallback->SetTileCount(tileCount);
    int tileNumber = 0;
    for (auto it = tilesToProcess.constBegin(); it != tilesToProcess.constEnd(); ++it) {
      const TavFilePtr tileFile = it.value()->getFile().toStrongRef();
      if (tileFile.isNull()) continue;
      const TavTilePtr tile = decodedTile(tileFile, it.value(), it.key(), layer, true);
      if (tile.isNull()) continue;
      const QTransform transform = tileTransform(*m_view, tile->TileId());
      painter.save();
      painter.setTransform(transform);
      tile->Render(painter, m_view->MaxLevel(), m_view->TileToFrameScaleFactor(transform), true, false, true,
                   QTransform());
      painter.restore();
      stepProgress(*progressCallback, ++tileNumber, tileCount);
      if (m_cancelFrameRendering) return;
    }
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "RenderRasterChartToFrame" << "stopped:" << e.what();
  }
}

void TavFrame::RenderLayeredChartToFrame(TavViewOptionsPtr, TavRenderProgressCallbackPtr)
{
  if (m_image.isNull()) return;
  QPainter painter(m_image.data());
  painter.end();
}

}  // namespace TavLib
