// The shared part of vector and composite tiles: construction, object z-orders and the
// background, outline and information drawing.
#include "TavBaseVectorTile.h"

#include <QPainter>


namespace TavLib {

namespace {

// Tile units: drawing of outlines and texts happens 256 units across the tile.
const double TILE_UNITS = 256.0;
// The chart background while the presentation has no colour tables to give one.
const QColor BACKGROUND(0xE0, 0xE8, 0xEC);

}  // namespace

TavBaseVectorTile::TavBaseVectorTile(TavTileId tileId, QWeakPointer<TavFile> tavFile, TavRenderAssetsPtr renderAssets,
                                     Int64, double, bool isLeaf)
    : m_tileId(tileId), m_isLeaf(isLeaf), m_tavFile(tavFile), m_renderAssets(renderAssets)
{
}

TavBaseVectorTile::TavBaseVectorTile(TavTileId tileId, QWeakPointer<TavFile> tavFile, double, bool isLeaf)
    : m_tileId(tileId), m_isLeaf(isLeaf), m_tavFile(tavFile)
{
}

TavBaseVectorTile::TavBaseVectorTile() = default;

TavBaseVectorTile::~TavBaseVectorTile()
{
  m_tileRenderAssets.reset();
  m_renderItems.reset();
  m_tavSettings.reset();
  m_renderAssets.reset();
  m_presentation.reset();
  m_tavFile.clear();
  m_objects.clear();
}

double TavBaseVectorTile::GetNextObjectZOrder(double currentObjectZOrder)
{
  const float current = float(currentObjectZOrder);
  bool found = false;
  float next = 0.0f;
  for (const TavVectorObject& object : m_objects) {
    const float z = float(object.zOrder);
    if (z > current && (!found || z < next)) {
      next = z;
      found = true;
    }
  }
  return found ? double(next) : currentObjectZOrder;
}

void TavBaseVectorTile::renderBackground(QPainter& painter, double)
{
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(BACKGROUND);
  painter.drawRect(QRectF(0, 0, 1, 1));
  painter.restore();
}

void TavBaseVectorTile::renderBackgroundTestPattern(QPainter& painter, double)
{
  const int hue = int((unsigned(m_tileId.GetX(true)) * 37u + unsigned(m_tileId.GetY()) * 91u +
                       unsigned(m_tileId.GetLevel()) * 53u) % 360u);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromHsv(hue, 90, 235));
  painter.drawRect(QRectF(0, 0, 1, 1));
  painter.restore();
}

void TavBaseVectorTile::renderTileBoundary(QPainter& painter, double scaleFactor)
{
  if (m_tavSettings.isNull()) return;
  painter.save();
  painter.scale(1.0 / TILE_UNITS, 1.0 / TILE_UNITS);
  painter.setPen(m_tavSettings->getBoundaryPen(m_tileSize, scaleFactor));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(0, 0, TILE_UNITS, TILE_UNITS));
  painter.restore();
}

void TavBaseVectorTile::displayTileInfo(QPainter& painter, double, const TavTileId& tileId, bool hideTileId)
{
  if (hideTileId || m_tavSettings.isNull() || !m_tavSettings->displayTileId()) return;
  QString text = tileId.ToString();
  if (m_tavSettings->displayRenderTime())
    text += QString(" Load: %1 ms + %2 ms").arg(m_loadMSecs).arg(m_decodeMSecs);
  painter.save();
  painter.scale(1.0 / TILE_UNITS, 1.0 / TILE_UNITS);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(4, 4, TILE_UNITS - 8, TILE_UNITS - 8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  painter.restore();
}

}  // namespace TavLib
