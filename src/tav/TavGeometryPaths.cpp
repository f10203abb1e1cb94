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

namespace {

// The length of one repeat of a dashed pen's pattern.
qreal s_dashPeriod(const QPen& pen)
{
  qreal period = 0.0;
  for (qreal entry : pen.dashPattern()) period += entry;
  return period;
}

QPen s_chainPen(const QPen& pen, const TavChain& chain, qreal& period)
{
  QPen copy = pen;
  copy.setDashOffset(chain.m_startOffset);
  if (copy.dashOffset() < 0.0) {
    if (period < 0.0) period = s_dashPeriod(copy);
    copy.setDashOffset(copy.dashOffset() + period);
  }
  return copy;
}

}  // namespace

QPen chainPen(const QPen& pen, const TavChain& chain)
{
  if (pen.style() == Qt::SolidLine) return pen;
  qreal period = -1.0;
  return s_chainPen(pen, chain, period);
}

// Each chain as an open polyline in its own pen; the painter's pen is put back afterwards (by
// the keeper, when there is one). A solid pen is the same for every chain and is set once; a
// dashed one starts at each chain's offset, its pattern's period found once.
void strokeChains(QPainter& painter, const TavChainList& chains, const QPen& pen, TavPainterPenKeeper* keeper)
{
  std::optional<TavPainterPenKeeper> own;
  if (keeper == nullptr) keeper = &own.emplace(painter);
  const bool solid = pen.style() == Qt::SolidLine;
  if (solid) keeper->use(pen);
  qreal period = -1.0;
  for (const TavChain& chain : chains) {
    if (chain.masked()) continue;
    const QPolygonF points(paintable(chain.m_points));
    if (points.isEmpty()) continue;
    if (!solid) keeper->use(s_chainPen(pen, chain, period));
    painter.drawPolyline(points);
  }
}

}  // namespace TavGeometryPaths

std::optional<QPen> EncPen(const TavEncRenderAssets& enc, Int32 lineDefinition, double scaleFactor)
{
  if (!enc.hasPen()) {
    const TavRenderAssetsPtr& assets = enc.GetRenderAssets();
    const QPenPtr pen =
        assets.isNull() || lineDefinition < 0 ? QPenPtr() : assets->GetPen(lineDefinition, qreal(scaleFactor));
    if (pen.isNull()) return std::nullopt;
    return *pen;
  }
  // A scaled copy: the instruction's shared pen keeps its width.
  QPen pen = *enc.GetPen();
  pen.setWidthF(enc.GetPen()->widthF() * scaleFactor);
  return pen;
}

QPenPtr EncLineImagePen(const TavEncRenderAssets& enc, double scaleFactor)
{
  if (enc.hasPen()) return enc.GetPen();
  // Every chain of a scale takes the same pen, and nothing changes it: one per thread and scale.
  thread_local QPenPtr fallback;
  if (fallback.isNull() || fallback->widthF() != scaleFactor)
    fallback = QPenPtr::create(QBrush(QColor(189, 62, 175)), scaleFactor, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
  return fallback;
}

}  // namespace TavLib
