// Area geometry drawing in its least form: every ring's chains joined into one odd-even path.
#include "TavAreaGeometry.h"

#include <QPainter>
#include <QPainterPath>

namespace TavLib {

bool TavAreaGeometry::Render(QPainter& painter, double, TavRenderAssetsPtr, TavFeaturePtr, TavTileRenderAssetsPtr,
                             TavContextPtr, int)
{
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const TavRing& ring : m_rings) {
    QPolygonF outline;
    for (const TavChain& chain : ring.chains()) outline << QPolygonF(QList<QPointF>(chain.points()));
    if (outline.size() > 2) path.addPolygon(outline);
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xB0, 0xB0, 0xB0));
  painter.drawPath(path);
  painter.restore();
  return true;
}

}  // namespace TavLib
