// Drawing one tile of a frame: the tile image from the caches or a cached ancestor, or drawn
// anew over the chart background, either as the composite tile of every chart file and layer
// of the tile id or as the vector tile of one chart file; the tile's angled texts plotted into
// it and its other render items kept by tile id.
#include <QDebug>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TavCompositeTile.h"
#include "TavException.h"
#include "TavFile.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavPaintedImage.h"
#include "TavPaintThread.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavVectorTile.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

const QColor NO_ASSETS_FILL(255, 85, 255, 255);

bool timersOn(const TavFilePtr& file)
{
  const TavSettingsPtr settings = file->GetTavSettings();
  return !settings.isNull() && settings->displayTileId() && settings->displayRenderTime();
}

TavFilePtr liveFile(const TavFrameTilePtr& frameTile)
{
  if (frameTile.isNull()) throw TavException("No frame tile to render");
  const TavFilePtr file = frameTile->getFile().toStrongRef();
  if (file.isNull()) throw TavException("The frame tile's chart file is closed");
  return file;
}

quint16 rgb565(const QColor& colour)
{
  const QRgb rgb = colour.rgb();
  return quint16((uint(qRed(rgb)) >> 3) << 11 | (uint(qGreen(rgb)) >> 2) << 5 | (uint(qBlue(rgb)) >> 3));
}

}  // namespace

TavQImagePtr TavFrame::RenderTile(TavViewOptionsPtr viewOptions, TileIdPtr tileId, TavTileRenderInfoPtr renderInfo,
                                  TavTilePtr& renderedTile, bool useLayers, bool useCache, int tileSize,
                                  int oversampleLimit)
{
  if (m_tileSize == 0) throw TavException("Frame tile size is 0");
  TavQImagePtr image;
  if (useCache) {
    if (m_cachedTileImages.contains(*tileId) && m_cachedTiles.contains(*tileId)) {
      image = *m_cachedTileImages.object(*tileId);
      renderedTile = *m_cachedTiles.object(*tileId);
      m_cachedCompositeTiles.insert(*tileId, renderedTile);
    } else if (oversampleLimit > 0 && tileId->GetLevel() > 0) {
      TavTileId ancestor = *tileId;
      for (int step = 0; step < oversampleLimit && ancestor.GetLevel() > 0; ++step) {
        ancestor = ancestor.Parent();
        if (!m_cachedTileImages.contains(ancestor) || !m_cachedTiles.contains(ancestor)) continue;
        image = *m_cachedTileImages.object(ancestor);
        renderedTile = *m_cachedTiles.object(ancestor);
        break;
      }
    }
  }
  m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
  m_lastTileRendered = *tileId;
  if (!image.isNull()) return image;

  // Kept in the cache once drawn: painted over pixels of its own, which the cache keeps without
  // the paint engine.
  TavPaintedImage canvas(tileSize, tileSize, QImage::Format_RGB16);
  QImage& page = canvas.canvas();
  // A chart file closed under the tile (its card taken out) leaves the tile to the background,
  // uncached, so that it is drawn again once the file is back.
  const TavFrameTilePtr frameTile = renderInfo.isNull() ? TavFrameTilePtr() : renderInfo->frameTilePtr();
  bool fileLost = !frameTile.isNull() && frameTile->getFile().toStrongRef().isNull();
  if (useLayers && !fileLost) {
    const auto layered = m_cachedLayerFrameTiles.find(*tileId);
    if (layered != m_cachedLayerFrameTiles.end())
      for (const TavFrameTilePtr& each : layered->second) fileLost = fileLost || each->getFile().toStrongRef().isNull();
  }
  if (fileLost) {
    qCDebug(tavLog) << "TavFrame" << "RenderTile" << tileId->ToString() << "chart file closed; tile skipped";
    page.fill(rgb565(m_backgroundColor));
    renderedTile.reset();
    return TavQImagePtr::create(canvas.Keep());
  }

  QColor fill = NO_ASSETS_FILL;
  if (!GetRenderAssetsMap().isNull() && !frameTile.isNull()) {
    const TavRenderAssetsPtr assets = GetRenderAssets(frameTile->getFile().toStrongRef());
    if (!assets.isNull() && !assets->presentation().isNull()) {
      const TavPresentationPtr presentation = assets->presentation();
      // A chart that names no background colour shows the frame's.
      const QColor chart = presentation->GetChartBackgroundColor();
      fill = chart.alpha() == 0 ? m_backgroundColor : chart;
      if (!viewOptions.isNull())
        viewOptions->setLandaBrush(assets->GetEncBrush(presentation->EncColourIndex("LANDA"), 255));
    }
  }
  page.fill(rgb565(fill));
  const float scale = float(tileSize) / float(m_tileSize);
  // Drawn on a pool thread, where Qt fills the tile's large strokes in line.
  TavTilePtr drawn;
  PaintOnPoolThread([&] {
    drawn = RenderTileToDevice(&page, viewOptions, tileId, renderInfo, useLayers, QTransform::fromScale(scale, scale));
  });
  image = TavQImagePtr::create(canvas.Keep());
  if (useCache) {
    m_cachedTileImages.insert(*tileId, new TavQImagePtr(image), 1);
    m_cachedTiles.insert(*tileId, new TavTilePtr(drawn), 1);
  }
  renderedTile = drawn;
  return image;
}

TavTilePtr TavFrame::RenderTileToDevice(QPaintDevice* device, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                                        TavTileRenderInfoPtr renderInfo, bool useLayers, QTransform transform)
{
  QPainter painter(device);
  // Clipped to the device itself, which takes no pixel away: Qt's cosmetic stroker then hands
  // its spans straight to the fill, instead of each batch being clipped to the device again.
  painter.setClipRect(QRect(0, 0, device->width(), device->height()));
  painter.setTransform(transform);
  const TavTilePtr tile = useLayers ? RenderCompositeTile(painter, viewOptions, tileId, renderInfo, true)
                                    : RenderTile(painter, viewOptions, tileId, renderInfo);
  painter.end();
  return tile;
}

TavTilePtr TavFrame::RenderTile(QPainter& painter, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                                TavTileRenderInfoPtr renderInfo)
{
  const TavFrameTilePtr frameTile = renderInfo.isNull() ? TavFrameTilePtr() : renderInfo->frameTilePtr();
  const TavFilePtr file = liveFile(frameTile);
  const bool timers = timersOn(file);
  TavTilePtr tile;
  if (frameTile->sourceTileLoaded()) {
    tile = frameTile->getTile();
    if (!tile.isNull()) tile->SetRenderAssets(GetRenderAssets(file));
  } else {
    QElapsedTimer timer;
    if (timers) timer.start();
    const TavBlockPtr block = file->GetBlock(frameTile->getOffset(renderInfo->layer()), TavBlockId_ANY);
    const Int64 loadTime = timers ? timer.elapsed() : 0;
    tile = TavVectorTile::Create(frameTile->getSourceTileId(), renderInfo->layer(), block, file,
                                 GetRenderAssets(file), loadTime, frameTile->isLeaf(), TavTileOptions_RenderItems);
    frameTile->setTile(tile);
  }
  if (tile.isNull()) throw TavException("The frame tile gave no tile");

  const QTransform caller = painter.transform();
  painter.save();
  QElapsedTimer timer;
  if (timers) timer.start();
  painter.setTransform(QTransform::fromScale(m_tileSize, m_tileSize));
  tile->PreRender(*tileId, 1.0);
  const double scaleFactor = 1.0 / (m_tileSize * std::ldexp(1.0, m_view->MaxLevel() - tileId->GetLevel()));
  tile->Render(painter, scaleFactor, *tileId, false, false, false, QTransform());
  if (timers) {
    m_lastRenderTimeMSec = timer.elapsed();
    painter.setTransform(caller);
    drawTimingOverlay(painter, *tileId, false);
  }
  painter.restore();
  recordTileDrawn(tileId, frameTile, plotTextItems(painter, tileId, viewOptions, tile, file));
  return tile;
}

TavTilePtr TavFrame::RenderCompositeTile(QPainter& painter, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                                         TavTileRenderInfoPtr renderInfo, bool directRender)
{
  const TavFrameTilePtr frameTile = renderInfo.isNull() ? TavFrameTilePtr() : renderInfo->frameTilePtr();
  const TavFilePtr file = liveFile(frameTile);
  const bool timers = timersOn(file);
  const auto layered = m_cachedLayerFrameTiles.find(*tileId);
  if (layered == m_cachedLayerFrameTiles.end()) throw TavException("No layered frame tiles for the tile");
  const TavCompositeTilePtr tile =
      TavCompositeTile::Create(std::vector<TavFrameTilePtr>(layered->second), GetRenderAssetsMap(), 0, frameTile->isLeaf());

  painter.save();
  QElapsedTimer timer;
  if (timers) timer.start();
  tile->PreRender(*tileId, 1.0);
  const int m = int(m_tileSize * painter.transform().m11());
  tile->SetTavTileRenderAssets(
      TavTileRenderAssetsPtr(new TavTileRenderAssets(m * tileId->GetX(true), m * tileId->GetY(), 1.0)));
  const double scaleFactor = 1.0 / (m_tileSize * std::ldexp(1.0, m_view->MaxLevel() - tileId->GetLevel()));
  // The composite tile draws into the painter's unit square.
  painter.save();
  painter.scale(m_tileSize, m_tileSize);
  tile->Render(painter, scaleFactor, *tileId, false, false, directRender, QTransform());
  painter.restore();
  if (timers) m_lastRenderTimeMSec = timer.elapsed();
  qCDebug(tavLog) << "TileId" << tileId->ToString() << "RenderTime:" << m_lastRenderTimeMSec;
  if (timers) drawTimingOverlay(painter, *tileId, true);
  painter.restore();
  recordTileDrawn(tileId, frameTile, plotTextItems(painter, tileId, viewOptions, tile, file));
  // The frame's tiles for its render items, until the tile leaves the frame.
  m_cachedCompositeTiles.insert(*tileId, tile);
  return tile;
}

// "Render: n ms" three lines down, then the tile's column and row or the composite draw count.
void TavFrame::drawTimingOverlay(QPainter& painter, const TavTileId& tile, bool compositeCount)
{
  const QFont font("Arial", 9, QFont::Bold, false);  // weight 75 of the old scale
  const double h = QFontMetricsF(font).height();
  painter.setFont(font);
  painter.drawText(QPointF(0.25 * h, 3 * h), QString("Render: %1 ms").arg(m_lastRenderTimeMSec, 0, 10));
  if (compositeCount) {
    painter.drawText(QPointF(0.25 * h, 4 * h), "Tile render count: " + QString::number(m_tileRenderCount));
    ++m_tileRenderCount;
  } else {
    painter.drawText(QPointF(0.25 * h, 4 * h),
                     QString("x: %1 y: %2").arg(tile.GetX(true)).arg(tile.GetY()));
  }
}

void TavFrame::recordTileDrawn(const TileIdPtr& tileId, const TavFrameTilePtr& frameTile, TavRenderItemVectorPtr items)
{
  m_renderTileIds->push_back(*tileId);
  m_renderItems.insert(*tileId, items);
  m_tilesInFrame.insert(*tileId, true);
  const TavTileId drawn = frameTile->getFrameTileId();
  for (const TavFrameTilePtr& each : m_cachedFrameTiles)
    if (!each.isNull() && each->getFrameTileId() == drawn) {
      each->setAncestor({});
      break;
    }
}

}  // namespace TavLib
