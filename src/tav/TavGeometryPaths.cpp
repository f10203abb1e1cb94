// Safe points, per-chain pens and chain strokes of the line and area drawing.
#include "TavGeometryPaths.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace TavLib {

namespace TavGeometryPaths {

namespace {

bool s_isPaintable(const QPointF& p)
{
  // false for NaN as well as for points past the limits
  return p.x() >= PaintLimitLow && p.x() <= PaintLimitHigh && p.y() >= PaintLimitLow && p.y() <= PaintLimitHigh;
}

template <typename List>
List s_paintable(const List& points)
{
  // the common case: nothing to drop or limit, so the list is shared instead of copied
  if (std::all_of(points.begin(), points.end(), s_isPaintable)) return points;
  List safe;
  safe.reserve(points.size());
  for (const QPointF& p : points) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
    safe.append(QPointF(std::clamp(p.x(), PaintLimitLow, PaintLimitHigh), std::clamp(p.y(), PaintLimitLow, PaintLimitHigh)));
  }
  return safe;
}

}  // namespace

QVector<QPointF> paintable(const QVector<QPointF>& points) { return s_paintable(points); }
QPolygonF paintable(const QPolygonF& polygon) { return s_paintable(polygon); }

QPen chainPen(const QPen& pen, const TavChain& chain)
{
  QPen copy = pen;
  if (pen.style() == Qt::SolidLine) return copy;
  copy.setDashOffset(chain.m_startOffset);
  if (copy.dashOffset() < 0.0) {
    const QList<qreal> pattern = copy.dashPattern();
    qreal period = 0.0;
    for (qreal entry : pattern) period += entry;
    copy.setDashOffset(copy.dashOffset() + period);
  }
  return copy;
}

// Each chain as an open polyline in its own pen; the painter's pen is put back afterwards.
void strokeChains(QPainter& painter, const TavChainList& chains, const QPen& pen)
{
  const QPen previous = painter.pen();
  for (const TavChain& chain : chains) {
    if (chain.masked()) continue;
    const QPolygonF points(paintable(chain.m_points));
    if (points.isEmpty()) continue;
    painter.setPen(chainPen(pen, chain));
    painter.drawPolyline(points);
  }
  painter.setPen(previous);
}

}  // namespace TavGeometryPaths

QPenPtr EncPen(const TavEncRenderAssets& enc, Int32 lineDefinition, double scaleFactor)
{
  if (!enc.hasPen()) {
    const TavRenderAssetsPtr assets = enc.GetRenderAssets();
    return assets.isNull() || lineDefinition < 0 ? QPenPtr() : assets->GetPen(lineDefinition, qreal(scaleFactor));
  }
  // A scaled copy: the instruction's shared pen keeps its width.
  const QPenPtr pen = QPenPtr::create(*enc.GetPen());
  pen->setWidthF(enc.GetPen()->widthF() * scaleFactor);
  return pen;
}

QPenPtr EncLineImagePen(const TavEncRenderAssets& enc, double scaleFactor)
{
  if (enc.hasPen()) return enc.GetPen();
  return QPenPtr::create(QBrush(QColor(189, 62, 175)), scaleFactor, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace TavLib
