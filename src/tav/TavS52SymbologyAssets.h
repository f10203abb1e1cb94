// The process-wide assets of the ENC symbology: the pen of ENC depth contours and the three
// area-fill brushes (drying areas, water-level-offset areas, obstruction and wreck areas) drawn
// from small SVG tiles built into the engine, each built on first use for the theme then in
// force (day for no theme) and kept until clear(); the measured rectangles and the layouts of
// the ENC texts;
// and the object classes drawn chart-up.
#pragma once

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QSharedPointer>

#include <memory>

#include "TavQtPointers.h"
#include "TavRenderAssets.h"
#include "TavTextLine.h"

namespace TavLib {

class TavFeature;
using TavFeaturePtr = std::shared_ptr<TavFeature>;

class TavS52SymbologyAssets {
 public:
  // Made on first use; the same object for the life of the process.
  static const QSharedPointer<TavS52SymbologyAssets>& instance();

  // Drops every cached pen, brush, text rectangle and text layout.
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

  // What metrics.boundingRect(QRect(), flags, text) gives (flags BoundsOfBounds:
  // metrics.boundingRect(metrics.boundingRect(text), 0, text)), metrics being of font: each
  // text is laid out once per font, resolution and flags, however many features show it.
  static constexpr int BoundsOfBounds = -1;
  QRect TextRectangle(const QFontMetrics& metrics, const QFont& font, int flags, const QString& text);
  // The text laid out for the painter's font, device and direction (TavTextLine::Create, null where
  // drawText is to draw it), once per font, resolution, direction and text.
  std::shared_ptr<const TavTextLine> TextLine(const QPainter& painter, const QString& text);
  // What a label's placement takes from QFontMetrics(font): TextRectangle of the text
  // left and bottom aligned and of BoundsOfBounds, the font's ascent and height; measured once
  // per font, resolution and text.
  struct TextMeasures {
    QRect bottomLeft;
    QRect boundsOfBounds;
    int ascent = 0;
    int height = 0;
  };
  TextMeasures Measures(const QFont& font, const QString& text);

 private:
  struct TextKey {
    QFont font;
    qreal dpi;
    int flags;
    QString text;
    bool operator==(const TextKey& o) const
    {
      return flags == o.flags && dpi == o.dpi && text == o.text && font == o.font;
    }
  };
  // Over the text and the font's sizes and style only: equal fonts have equal sizes and style,
  // and hashing a whole font (its families' names) cost more than the lookup it keys.
  friend size_t qHash(const TextKey& key, size_t seed)
  {
    const QFont& f = key.font;
    return qHashMulti(seed, f.pointSizeF(), f.pixelSize(), int(f.weight()), f.italic(), key.dpi, key.flags, key.text);
  }

  TavS52SymbologyAssets() = default;
  // Measures without the thread's slots.
  TextMeasures measure(const QFont& font, const QString& text);
  QBrushPtr brush(QBrushPtr& cache, const TavRenderAssetsPtr& renderAssets, const QByteArray& day,
                  const QByteArray& night);

  int m_clears = 0;
  QBrushPtr m_dryingAreaBrush;
  QBrushPtr m_obstructionBrush;
  QPenPtr m_defaultContourPen;
  QBrushPtr m_waterLevelOffsetAreaBrush;
  QMutex m_textMutex;
  QHash<TextKey, QRect> m_textRectangles;
  QHash<TextKey, std::shared_ptr<const TavTextLine>> m_textLines;
  QHash<TextKey, TextMeasures> m_textMeasures;
};

using TavS52SymbologyAssetsPtr = QSharedPointer<TavS52SymbologyAssets>;

}  // namespace TavLib
