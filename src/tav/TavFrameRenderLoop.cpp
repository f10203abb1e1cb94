// The frame's render loop: the layered selection of the frame tiles of every chart file and
// layer, the pass over them nearest first with the cached tiles at the head, and the
// single-layer pass over chart file 0. A pass the callback stops is resumed by the next call
// over the same selection while the view's native tiles stay in the frame.
#include <QDebug>

#include <algorithm>
#include <exception>
#include <functional>

#include "CompositeTileRenderProcessor.h"
#include "TavFile.h"
#include "TavFileWithBackground.h"
#include "TavException.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavViewOptions.h"
#include "TileRenderTileProcessor.h"

namespace TavLib {

namespace {

// Clears the rendering flag on every way out of a pass.
class RenderingScope {
 public:
  explicit RenderingScope(const std::function<void()>& end) : m_end(end) {}
  ~RenderingScope() { m_end(); }

 private:
  std::function<void()> m_end;
};

}  // namespace

bool TavFrame::RenderTiles(TavViewOptionsPtr viewOptions, TavTileCallbackPtr callback,
                           TavRenderProgressCallbackPtr progressCallback, int tileSize, int forceNewRender,
                           int overrideLevel)
{
  m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
  try {
    if (!m_previousOptions.isNull() && !viewOptions.isNull() && m_previousOptions->NeedsChartUpdate(*viewOptions))
      Clear();
    if (!viewOptions.isNull()) {
      m_previousOptions.reset(new TavViewOptions(*viewOptions));
      setContourIntervals(viewOptions);
    }
    m_tileSize = tileSize;
    if (!beginRendering()) return false;
    const RenderingScope scope([this] { endRendering(); });
    generateLayeredTilesToProcess(m_cachedLayerFrameTiles, forceNewRender != 0, overrideLevel);
    addViewOptionsToRenderAssets(viewOptions);
    return ResumeRender(viewOptions, callback, progressCallback, tileSize);
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "RenderTiles" << "stopped:" << e.what();
    return false;
  }
}

bool TavFrame::RenderTiles(TavViewOptionsPtr viewOptions, int layer, TavTileCallbackPtr callback, int tileSize,
                           int forceNewRender)
{
  m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
  try {
    if (!m_previousOptions.isNull() && !viewOptions.isNull() && m_previousOptions->NeedsChartUpdate(*viewOptions))
      Clear();
    if (!viewOptions.isNull()) m_previousOptions.reset(new TavViewOptions(*viewOptions));
    m_tileSize = tileSize;
    if (!beginRendering()) return false;
    const RenderingScope scope([this] { endRendering(); });
    if (m_view.isNull()) throw TavException("The frame has no view");
    if (m_file.isNull() || m_file->GetFileCount() == 0) return true;
    generateFrameTiles(layer, 0, forceNewRender != 0);
    addViewOptionsToRenderAssets(viewOptions);
    return ResumeRender(viewOptions, layer, callback, tileSize);
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "RenderTiles" << "stopped:" << e.what();
    return false;
  }
}

void TavFrame::generateLayeredTilesToProcess(std::map<TavTileId, std::vector<TavFrameTilePtr>>& frameTilesToProcess,
                                             bool forceNewRender, int overrideLevel)
{
  if (m_view.isNull()) throw TavException("The frame has no view");
  const int level = overrideLevel >= 0 ? overrideLevel : m_view->MaxLevel();
  const TavTileIdVectorPtr nativeTiles = m_view->GetNativeTiles(TavTileId::Root(), level);
  TavViewPtr viewPtr = m_view;
  if (overrideLevel >= 0) {
    viewPtr.reset(new TavView(*m_view));
    const float scale = float(std::ldexp(1.0, m_view->MaxLevel() - overrideLevel));
    viewPtr->SetFrameSize(int(float(m_view->GetFrameWidth()) / scale), int(float(m_view->GetFrameHeight()) / scale));
    viewPtr->SetLevel(overrideLevel);
  }
  if (!forceNewRender && !hasViewChanged(nativeTiles)) return;

  frameTilesToProcess.clear();
  m_framePlottedStrings.clear();
  m_cachedTilesByDistance.clear();
  QList<TavTileId> previousIds = m_cachedCompositeTiles.keys();
  m_tilesInFrame.clear();
  std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> layered;
  for (int i = (m_file.isNull() ? 0 : m_file->GetFileCount()) - 1; i >= 0; --i) {
    const auto maps = m_file->GetFile(i)->GetLayeredFrameTiles(viewPtr, m_cachedTilesByDistance);
    layered.insert(layered.end(), maps.begin(), maps.end());
  }
  for (auto& [id, frameTiles] : TavView::MapLayeredFrameTiles(layered)) {
    if (frameTiles.empty()) continue;
    AddTile(frameTiles.front(), m_tilesInFrame);
    frameTilesToProcess.emplace(id, frameTiles);
    previousIds.removeOne(id);
  }
  for (const TavTileId& id : previousIds) m_cachedCompositeTiles.remove(id);
  // The texts the drawing kept of tiles that left the frame go too (the filter's own entries
  // keep their limit): else a pan over a large chart holds those of every tile it drew.
  const QSet<TavTileId> queued(m_cachedTileIds.cbegin(), m_cachedTileIds.cend());
  m_renderItems.removeIf([&](const RenderItemsByTile::iterator& entry) {
    return !m_tilesInFrame.contains(entry.key()) && !queued.contains(entry.key());
  });
}

bool TavFrame::ResumeRender(TavViewOptionsPtr, TavTileCallbackPtr callback,
                            TavRenderProgressCallbackPtr progressCallback, int)
{
  const int tileCount = int(m_cachedTilesByDistance.size());
  progressCallback->SetTileIndex(0);
  progressCallback->SetTileCount(tileCount);
  progressCallback->SetPercentageComplete(0.0f);
  const float increment = 100.0f / float(std::max(tileCount, 1));
  CompositeTileRenderProcessor processor(this, m_file, callback);

  // Nearest first; the map yields equal distances newest first (each insertion goes before
  // the entries of its key).
  std::vector<TavTileId> tiles(m_cachedTilesByDistance.cbegin(), m_cachedTilesByDistance.cend());
  const auto cachedEnd = std::stable_partition(tiles.begin(), tiles.end(),
                                               [this](const TavTileId& id) { return m_cachedTileImages.contains(id); });
  progressCallback->SetCachedTileCount(int(cachedEnd - tiles.begin()));

  for (const TavTileId& id : tiles) {
    progressCallback->RenderProgressCallback();
    const auto frameTiles = m_cachedLayerFrameTiles.find(id);
    if (frameTiles != m_cachedLayerFrameTiles.end() && !frameTiles->second.empty() &&
        !processor.ProcessRenderTiles(frameTiles->second))
      return false;
    progressCallback->SetPercentageComplete(progressCallback->PercentageComplete() + increment);
    progressCallback->SetTileIndex(progressCallback->GetTileIndex() + 1);
  }
  progressCallback->RenderProgressCallback();
  return true;
}

bool TavFrame::ResumeRender(TavViewOptionsPtr, int layer, TavTileCallbackPtr callback, int)
{
  TileRenderTileProcessor processor(this, m_file, callback, layer);
  for (const TavFrameTilePtr& frameTile : m_cachedFrameTiles)
    if (!frameTile.isNull() && !processor.ProcessRenderTile(frameTile)) return false;
  return true;
}

}  // namespace TavLib
