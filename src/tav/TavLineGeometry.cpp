// Line geometry drawing in its least form: pass 0 draws every unmasked chain with a thin dark
// pen and asks for the foreground pass; pass 1 draws nothing and completes the line.
#include "TavLineGeometry.h"

#include <QPainter>

namespace TavLib {

bool TavLineGeometry::Render(QPainter& painter, double, TavRenderAssetsPtr, TavFeaturePtr, TavTileRenderAssetsPtr,
                             TavContextPtr, int pass)
{
  if (pass >= 1) return true;
  painter.save();
  QPen pen(QColor(0x30, 0x30, 0x30));
  pen.setCosmetic(true);
  pen.setWidth(1);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const TavChain& chain : m_chains)
    if (!chain.masked() && chain.count() > 1) painter.drawPolyline(chain.points().data(), int(chain.count()));
  painter.restore();
  return false;
}

}  // namespace TavLib
