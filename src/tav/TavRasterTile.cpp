// Raster tiles: taking over a PNG or JPEG tile block, decoding it once on demand, and drawing
// the square of the picture that covers a target tile.
#include "TavRasterTile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QtDebug>

#include "TavException.h"
#include "TavFile.h"
#include "TavLogging.h"
#include "TavPainterStateSaver.h"

namespace TavLib {

namespace {

TavFilePtr rasterLiveFile(const QWeakPointer<TavFile>& file)
{
  TavFilePtr strong = file.toStrongRef();
  if (strong.isNull()) throw TavException("file lost");
  return strong;
}

}  // namespace

TavRasterTile::TavRasterTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file, bool)
{
  construct(tileId, layer, block, file);
}

TavRasterTile::TavRasterTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file,
                             TavRenderAssetsPtr renderAssets, Int64, bool)
    : m_renderAssets(renderAssets)
{
  construct(tileId, layer, block, file);
}

TavRasterTilePtr TavRasterTile::Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                       TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf)
{
  TavRasterTilePtr tile(new TavRasterTile(tileId, layer, block, tavFile, renderAssets, loadTimeNSec, isLeaf));
  tile->SetSelf(tile);
  return tile;
}

void TavRasterTile::construct(TavTileId tileId, int layer, const TavBlockPtr& block, const QWeakPointer<TavFile>& file)
{
  m_tileId = tileId;
  m_zorder = rasterLiveFile(file)->GetLayerZOrder(layer);
  m_opaque = !block.isNull() && block->Opaque();
  load(tileId, layer, block, file);
}

void TavRasterTile::load(TavTileId, int, TavBlockPtr block, QWeakPointer<TavFile> file)
{
  if (block.isNull() || !(UInt32(block->blockId()) & UInt32(TavBlockId_RasterBlock)))
    throw TavException("Invalid raster block");
  QElapsedTimer timer;
  timer.start();
  m_imageType = block->blockId() == TavBlockId_RasterTileJpeg ? ImageType_Jpeg : ImageType_Png;
  m_imageData = block->data();
  m_file = file;
  m_tileSize = rasterLiveFile(file)->TileSize();
  m_loaded = true;
  m_decodeSeconds = timer.elapsed();
}

void TavRasterTile::PreRender(const TavTileId&, double)
{
  if (m_loaded && m_image.isNull()) decode();
}

// The header's size is checked before anything is allocated for the picture: a damaged or
// hostile file must not decide the allocation.
bool TavRasterTile::decode()
{
  QBuffer buffer(&m_imageData);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  QString failure;
  if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
    failure = QString("declares %1 x %2 pixels").arg(size.width()).arg(size.height());
  else if (!reader.read(&m_image))
    failure = reader.errorString();
  if (failure.isEmpty()) return true;
  m_image = QImage();
  if (!m_decodeFailureLogged)
    qCWarning(TavLib::tavLog).noquote() << "tav: raster tile" << m_tileId.ToString() << imageTypeToString() << "does not decode:" << failure;
  m_decodeFailureLogged = true;
  return false;
}

void TavRasterTile::Render(QPainter& painter, int, double, bool, bool, bool, QTransform)
{
  if (m_image.isNull()) return;
  TavPainterStateSaver saver(painter);
  const QTransform t = painter.transform();
  const int w = int(t.m11());
  const QPointF at(int(t.dx()), int(t.dy()));
  // The transform places and sizes the picture; it is drawn in device pixels.
  painter.resetTransform();
  if (w == -1) painter.drawImage(at, m_image);
  else painter.drawImage(QRectF(at, QSizeF(-1, -1)), m_image, QRectF(0, 0, w, w));
}

void TavRasterTile::Render(QPainter& painter, double, const TavTileId& targetTileId, bool, bool, bool directRender,
                           QTransform)
{
  TavPainterStateSaver saver(painter);
  if (!m_tileId.isChild(targetTileId)) throw TavException("Target tile is not a child of this tile!");
  if (!m_loaded) return;
  const TavSettingsPtr settings = rasterLiveFile(m_file)->GetTavSettings();
  if (!settings.isNull() && settings->rasterTransparency()) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.5);
  }
  renderTarget(painter, targetTileId, directRender);
}

void TavRasterTile::renderTarget(QPainter& painter, const TavTileId& targetTileId, bool directRender)
{
  const QTransform p = painter.transform();
  const int d = targetTileId.GetLevel() - m_tileId.GetLevel();
  if (!directRender) {
    painter.setTransform(m_tileId.GetTransform(targetTileId, m_tileSize));
    painter.drawImage(QPointF(int(p.dx()), int(p.dy())), m_image);
    return;
  }
  const int size = d >= 31 ? 0 : m_tileSize >> d;
  if (size == 0) return;
  const Int64 column = Int64(targetTileId.GetX(true)) - (Int64(m_tileId.GetX(true)) << d);
  const Int64 row = Int64(targetTileId.GetY()) - (Int64(m_tileId.GetY()) << d);
  painter.drawImage(QRectF(0, 0, 1, 1), m_image, QRectF(double(size * column), double(size * row), size, size));
}

void TavRasterTile::RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder, bool,
                                 QTransform)
{
  if (double(m_zorder) == zOrder) Render(painter, targetTileLevel, scaleFactor, false, false, false, QTransform());
}

void TavRasterTile::RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                                 bool directRender, QTransform transform)
{
  if (double(m_zorder) == zOrder) Render(painter, scaleFactor, targetTileId, false, true, directRender, transform);
}

}  // namespace TavLib
