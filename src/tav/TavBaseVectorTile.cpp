// The shared part of vector and composite tiles: construction, object z-orders, the items of a
// deeper tile, the transform onto it, and the background, outline and information drawing.
#include "TavBaseVectorTile.h"

#include "TavPresentation.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace TavLib {

namespace {

const QPolygon UNIT_SQUARE({QPoint(0, 0), QPoint(0, 1), QPoint(1, 1), QPoint(1, 0)});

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
    const float z = object.zOrder();
    if (z > current && (!found || z < next)) {
      next = z;
      found = true;
    }
  }
  return found ? double(next) : currentObjectZOrder;
}

TavRenderItemVectorPtr TavBaseVectorTile::GetRenderItems(TileIdPtr targetTileId)
{
  if (m_renderItems.isNull() || targetTileId.isNull() || *targetTileId == m_tileId) return m_renderItems;
  TavRenderItemVectorPtr result(new TavRenderItemVector());
  result->reserve(m_renderItems->size());
  const QTransform transform = m_tileId.GetTransform(*targetTileId);
  for (const TavRenderItem& item : *m_renderItems) {
    TavRenderPositionVectorPtr inside(new TavRenderPositionVector());
    for (const TavRenderPosition& position : *item.GetRenderPositions()) {
      const QPointF p = transform.map(QPointF(float(position.location.x), float(position.location.y)));
      if (TavTileId::isPointOnSubTile(p.x(), p.y())) inside->push_back({TavTilePointF{p.x(), p.y()}, position.angle});
    }
    if (inside->empty()) continue;
    TavRenderItem copy(item);
    copy.SetRenderPositions(inside);
    result->push_back(std::move(copy));
  }
  return result;
}

QTransform TavBaseVectorTile::getSubTileTransform(QTransform transform, const TavTileId& sourceTileId,
                                                  const TavTileId& targetTileId) const
{
  const int d = targetTileId.GetLevel() - sourceTileId.GetLevel();
  const double scale = std::ldexp(1.0, d);
  const double dx = double(sourceTileId.GetX(true)) * scale - targetTileId.GetX(true);
  const double dy = double(sourceTileId.GetY()) * scale - targetTileId.GetY();
  transform.translate(m_tileSize * dx, m_tileSize * dy);
  transform.scale(scale, scale);
  return transform;
}

void TavBaseVectorTile::renderBackground(QPainter& painter, double) const
{
  // The chart's background brush, the fallback yellow for a chart without one.
  const QBrushPtr brush = m_presentation.isNull() ? QBrushPtr() : m_presentation->GetChartBackgroundBrush();
  painter.save();
  painter.setBrush(brush.isNull() ? QBrush(QColor(255, 255, 0, 255)) : *brush);
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(UNIT_SQUARE, Qt::OddEvenFill);
  painter.restore();
}

void TavBaseVectorTile::renderBackgroundTestPattern(QPainter& painter, double scaleFactor) const
{
  const bool evenSquare = ((m_tileId.GetX(true) + m_tileId.GetY()) & 1) == 0;
  QColor colour;
  if ((m_tileId.GetLevel() & 1) == 0) colour = evenSquare ? QColor(64, 64, 255) : QColor(128, 128, 255);
  else colour = evenSquare ? QColor(255, 64, 64) : QColor(255, 128, 128);
  painter.save();
  painter.setPen(QPen(QBrush(Qt::black), scaleFactor, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter.setBrush(colour);
  painter.drawPolygon(UNIT_SQUARE, Qt::OddEvenFill);
  painter.restore();
}

void TavBaseVectorTile::renderTileBoundary(QPainter& painter, double scaleFactor) const
{
  if (m_tavSettings.isNull()) return;
  painter.save();
  painter.setPen(m_tavSettings->getBoundaryPen(m_tileSize, scaleFactor));
  painter.setBrush(Qt::NoBrush);
  const QPointF outline[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  painter.drawPolyline(outline, 5);
  painter.restore();
}

void TavBaseVectorTile::displayTileInfo(QPainter& painter, double scaleFactor, const TavTileId& tileId,
                                        bool hideTileId) const
{
  if (hideTileId || m_tavSettings.isNull() || !m_tavSettings->displayTileId()) return;
  QString extra;
  if (m_tavSettings->displayRenderTime())
    extra = QString("Load: %1 ms + %2 ms").arg(double(m_loadMSecs), 0, 'f', 0).arg(double(m_decodeMSecs), 0, 'f', 0);
  RenderTileId(painter, scaleFactor, tileId, extra, tileId != m_tileId);
}

void TavBaseVectorTile::RenderTileId(QPainter& painter, double, const TavTileId& tileId, const QString& extraInfo,
                                     bool isSubTile) const
{
  painter.save();
  QFont font("Arial", 9, QFont::Bold, false);  // weight 75 of the old scale
  painter.setFont(font);
  QPen pen(QBrush(isSubTile ? Qt::blue : Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);
  QString text = tileId.ToString();
  if (m_productFamily != 0) text += "*";
  const double h = painter.fontMetrics().height();
  painter.drawText(QPointF(0.25 * h, h), text);
  if (!extraInfo.isNull()) painter.drawText(QPointF(0.25 * h, 2 * h), extraInfo);
  painter.restore();
}

}  // namespace TavLib
