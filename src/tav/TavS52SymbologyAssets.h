// The process-wide assets of the ENC symbology: the pen of ENC depth contours and the three
// area-fill brushes (drying areas, water-level-offset areas, obstruction and wreck areas) drawn
// from small SVG tiles built into the engine, each built on first use for the theme then in
// force (day for no theme) and kept until clear(); and the object classes drawn chart-up.
#pragma once

#include <QSharedPointer>

#include "TavQtPointers.h"
#include "TavRenderAssets.h"

namespace TavLib {

class TavFeature;
using TavFeaturePtr = QSharedPointer<TavFeature>;

class TavS52SymbologyAssets {
 public:
  // Made on first use; the same object for the life of the process.
  static QSharedPointer<TavS52SymbologyAssets> instance();

  // Drops every cached pen and brush.
  void clear();
  // How often clear has run.
  int clearCount() const { return m_clears; }

  // BRIDGE, CTNARE, LIGHTS and PIPOHD are drawn upright whatever the chart's rotation.
  static bool forceChartUp(const TavFeaturePtr& feature);

  // Day or no theme: (0, 45, 100); night: (225, 225, 225); hairlines. Other themes: null, and
  // nothing is kept.
  QPenPtr DefaultContourPen(const TavRenderAssetsPtr& renderAssets);
  // Texture brushes of the tiles at the view's symbol scale; null for a text theme.
  QBrushPtr DryingAreaBrush(const TavRenderAssetsPtr& renderAssets);
  QBrushPtr WaterLevelOffsetAreaBrush(const TavRenderAssetsPtr& renderAssets);
  QBrushPtr ObstructionBrush(const TavRenderAssetsPtr& renderAssets);

 private:
  TavS52SymbologyAssets() = default;
  QBrushPtr brush(QBrushPtr& cache, const TavRenderAssetsPtr& renderAssets, const QByteArray& day,
                  const QByteArray& night);

  int m_clears = 0;
  QBrushPtr m_dryingAreaBrush;
  QBrushPtr m_obstructionBrush;
  QPenPtr m_defaultContourPen;
  QBrushPtr m_waterLevelOffsetAreaBrush;
};

using TavS52SymbologyAssetsPtr = QSharedPointer<TavS52SymbologyAssets>;

}  // namespace TavLib
