// The frame's construction, binding to chart set, view and image, the background fill, the
// bookkeeping of the tiles in the frame, clearing, the render assets of its chart files and
// the contour intervals installed in them.
#include "TavFrame.h"

#include <QDebug>
#include <QMutexLocker>

#include <sys/time.h>

#include "RenderAssetsMapFactory.h"
#include "TavFile.h"
#include "TavFileWithBackground.h"
#include "TavLogging.h"
#include "TavPresentation.h"
#include "TavS52SymbologyStore.h"
#include "TavSettings.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {
const int TILE_CACHE_COST = 100;
const int TEXT_IMAGE_CACHE_COST = 0x100000;
}  // namespace

const QColor TavFrame::m_defaultBackgroundColor = QColor::fromRgba(0xFFFFFFFF);

Int64 GetCurrentTimeMSec()
{
  timeval now{};
  gettimeofday(&now, nullptr);
  return Int64(now.tv_sec) * 1000 + Int64(now.tv_usec) / 1000;
}

TavFrame::TavFrame() : m_renderTileIds(new std::vector<TavTileId>())
{
  setBackground(m_defaultBackgroundColor);
  m_cachedTiles.setMaxCost(TILE_CACHE_COST);
  m_cachedTileImages.setMaxCost(TILE_CACHE_COST);
  m_textImageCache.setMaxCost(TEXT_IMAGE_CACHE_COST);
}

TavFrame::TavFrame(TavFileWithBackgroundPtr file, TavViewPtr view) : TavFrame()
{
  m_view = std::move(view);
  SetFile(std::move(file));
}

TavFrame::~TavFrame() = default;

void TavFrame::setBackground(const QColor& colour)
{
  m_backgroundColor = colour;
  const QRgb rgba = colour.rgba();
  const uint r = uint(qRed(rgba)), g = uint(qGreen(rgba)), b = uint(qBlue(rgba));
  m_backgroundColorValue32 = rgba;
  m_backgroundColorValue565 = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
  m_backgroundColorValue555 = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

void TavFrame::fillImage(QImage& image) const
{
  switch (image.format()) {
    case QImage::Format_RGB16:
      image.fill(m_backgroundColorValue565);
      break;
    case QImage::Format_RGB555:
      image.fill(m_backgroundColorValue555);
      break;
    default:
      image.fill(m_backgroundColorValue32);
  }
}

void TavFrame::SetFile(TavFileWithBackgroundPtr file)
{
  if (file.isNull()) return;
  if (file == m_file) {
    if (m_renderAssets.isNull()) return;
    for (auto& [chartFile, assets] : *m_renderAssets) {
      const TavPresentationPtr presentation = assets->presentation();
      if (presentation.isNull() || !presentation->themeChanged()) continue;
      assets->reset();
      presentation->resetThemeChanged();
    }
    return;
  }
  // Another chart set: nothing drawn for the old one may show under the new one.
  if (!m_file.isNull()) forgetFrame();
  m_file = file;
  const TavSettingsPtr settings = m_file->GetTavSettings();
  if (!settings.isNull() && settings->getBackgroundColor().isValid()) setBackground(settings->getBackgroundColor());
}

// Clear, then what Clear keeps but belongs to the old chart set: the layered selection and the
// render assets of its files.
void TavFrame::forgetFrame()
{
  Clear();
  m_cachedLayerFrameTiles.clear();
  m_cachedTilesByDistance.clear();
  m_renderAssets.reset();
  m_contourIntervalChecker.reset();
}

void TavFrame::SetView(TavViewPtr view)
{
  qCDebug(tavLog) << "TavFrame" << "SetView" << "View Addr:" << static_cast<const void*>(view.data());
  if (view == m_view) return;
  QMutexLocker lock(&m_fillMutex);
  m_view = std::move(view);
}

void TavFrame::SetImage(TavQImagePtr image)
{
  if (image.isNull()) return;
  m_image = std::move(image);
  fillImage(*m_image);
}

void TavFrame::ClearImage() { fillImage(*m_image); }

void TavFrame::initBlankImage()
{
  if (!m_image.isNull()) fillImage(*m_image);
}

void TavFrame::AddTile(TavFrameTilePtr tileToRender, QHash<TavTileId, bool>& tilesInFrame)
{
  const TavTileId id = tileToRender->getFrameTileId();
  if (!tilesInFrame.contains(id)) tilesInFrame.insert(id, false);
}

void TavFrame::AddTile(TavFrameTilePtr tileToRender) { AddTile(std::move(tileToRender), m_tilesInFrame); }

void TavFrame::AddTiles(const std::vector<TavFrameTilePtr>& tilesToRender)
{
  for (const TavFrameTilePtr& tile : tilesToRender) AddTile(tile);
}

TavTileIdVectorPtr TavFrame::GetTiles()
{
  TavTileIdVectorPtr ids(new std::vector<TavTileId>());
  for (const TavFrameTilePtr& tile : m_cachedFrameTiles)
    if (!tile.isNull()) ids->push_back(tile->getFrameTileId());
  return ids;
}

QVector<TavTilePtr> TavFrame::GetRenderedTiles() const
{
  QVector<TavTilePtr> tiles;
  tiles.reserve(m_cachedCompositeTiles.size());
  for (const TavTilePtr& tile : m_cachedCompositeTiles) tiles.push_back(tile);
  return tiles;
}

bool TavFrame::HasViewChanged() const
{
  if (m_view.isNull()) return true;
  return hasViewChanged(m_view->GetNativeTiles(TavTileId::Root(), m_view->MaxLevel()));
}

bool TavFrame::hasViewChanged(TavTileIdVectorPtr viewTiles) const
{
  if (viewTiles.isNull()) return true;
  for (const TavTileId& id : *viewTiles)
    if (!m_tilesInFrame.contains(id)) return true;
  return false;
}

void TavFrame::generateFrameTiles(int layer, int fileIndex, bool forceNewRender)
{
  if (!forceNewRender && !hasViewChanged(m_view->GetNativeTiles(TavTileId::Root(), m_view->MaxLevel()))) return;
  Clear();
  m_cachedFrameTiles = m_file->GetFile(fileIndex)->GetFrameTiles(m_view, layer);
  AddTiles(m_cachedFrameTiles);
}

void TavFrame::Clear()
{
  m_renderTileIds->clear();
  m_renderItems.clear();
  m_cachedTileIds.clear();
  m_plottedItems.clear();
  m_tilesInFrame.clear();
  m_cachedFrameTiles.clear();
  m_cachedCompositeTiles.clear();
  m_framePlottedStrings.clear();
  m_cachedTileImages.clear();
  m_cachedTiles.clear();
  TavS52SymbologyStore::instance()->Clear();
  if (m_renderAssets.isNull()) return;
  for (auto& [file, assets] : *m_renderAssets) {
    const TavPresentationPtr presentation = assets->presentation();
    if (presentation.isNull()) continue;
    presentation->clearCache();
    if (presentation->themeChanged()) {
      assets->reset();
      presentation->resetThemeChanged();
    }
    const TavViewOptionsPtr options = assets->viewOptions();
    if (options.isNull() || !options->contourIntervalChanged()) continue;
    if (!presentation->GetContourIntervals().isNull()) {
      TavDepth deepest;
      deepest.setFeet(double(assets->settings().isNull() ? TavSettings().maxContourDepthFeet()
                                                         : assets->settings()->maxContourDepthFeet()));
      m_contourIntervalChecker.reset(new TavContourIntervalSetChecker(presentation->GetContourIntervals(),
                                                                      options->ContourInterval(), deepest));
      options->resetPreviousContourInterval();
    }
  }
}

TavRenderAssetsMapPtr TavFrame::GetRenderAssetsMap()
{
  if (m_renderAssets.isNull()) m_renderAssets = RenderAssetsMapFactory::Create(m_file);
  return m_renderAssets;
}

TavRenderAssetsPtr TavFrame::GetRenderAssets(const TavFilePtr& file)
{
  const TavRenderAssetsMapPtr map = GetRenderAssetsMap();
  if (map.isNull() || file.isNull()) return {};
  const auto it = map->find(file);
  return it == map->end() ? TavRenderAssetsPtr() : it->second;
}

void TavFrame::addViewOptionsToRenderAssets(TavViewOptionsPtr viewOptions)
{
  const TavRenderAssetsMapPtr map = GetRenderAssetsMap();
  if (map.isNull()) return;
  for (auto& [file, assets] : *map) assets->SetViewOptions(viewOptions);
}

void TavFrame::setContourIntervals(TavViewOptionsPtr viewOptions)
{
  if (m_renderAssets.isNull()) return;
  for (auto& [file, assets] : *m_renderAssets) {
    const TavPresentationPtr presentation = assets->presentation();
    if (presentation.isNull() || presentation->GetContourIntervals().isNull()) continue;
    const TavViewOptionsPtr options = viewOptions.isNull() ? assets->viewOptions() : viewOptions;
    const TavDepth interval = options.isNull() ? TavViewOptions().ContourInterval() : options->ContourInterval();
    TavDepth deepest;
    deepest.setFeet(double(assets->settings().isNull() ? TavSettings().maxContourDepthFeet()
                                                       : assets->settings()->maxContourDepthFeet()));
    m_contourIntervalChecker.reset(
        new TavContourIntervalSetChecker(presentation->GetContourIntervals(), interval, deepest));
    presentation->SetTavContourIntervalSetChecker(m_contourIntervalChecker);
  }
}

bool TavFrame::isRendering()
{
  QMutexLocker lock(&m_renderMutex);
  return m_rendering;
}

bool TavFrame::beginRendering()
{
  QMutexLocker lock(&m_renderMutex);
  if (m_rendering) return false;
  m_rendering = true;
  return true;
}

void TavFrame::endRendering()
{
  QMutexLocker lock(&m_renderMutex);
  m_rendering = false;
}

void TavFrame::ClearCollisionMap()
{
  m_plottedItems.clear();
  m_framePlottedStrings.clear();
}

}  // namespace TavLib
