// Saves a painter's state for a scope and restores it on every way out, an exception included.
#pragma once

#include <QPainter>

namespace TavLib {

class TavPainterStateSaver {
 public:
  explicit TavPainterStateSaver(QPainter& painter) : m_painter(painter) { m_painter.save(); }
  ~TavPainterStateSaver() { m_painter.restore(); }
  TavPainterStateSaver(const TavPainterStateSaver&) = delete;
  TavPainterStateSaver& operator=(const TavPainterStateSaver&) = delete;

 private:
  QPainter& m_painter;
};

// The same for a scope that changes only the pen and the brush: cheaper than a whole state's
// save and restore, which a tile's many area fills would pay each.
class TavPainterPenBrushSaver {
 public:
  explicit TavPainterPenBrushSaver(QPainter& painter)
      : m_painter(painter), m_pen(painter.pen()), m_brush(painter.brush())
  {
  }
  ~TavPainterPenBrushSaver()
  {
    m_painter.setPen(m_pen);
    m_painter.setBrush(m_brush);
  }
  TavPainterPenBrushSaver(const TavPainterPenBrushSaver&) = delete;
  TavPainterPenBrushSaver& operator=(const TavPainterPenBrushSaver&) = delete;

 private:
  QPainter& m_painter;
  const QPen m_pen;
  const QBrush m_brush;
};

}  // namespace TavLib
