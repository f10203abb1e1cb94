// Saves a painter's state for a scope and restores it on every way out, an exception included.
#pragma once

#include <QPainter>

#include <optional>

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

// The same for a scope that fills with its own brush, pen and brush origin and changes nothing
// else: a tile's area fills and the line images' segments pay this instead of a whole save.
class TavPainterFillSaver {
 public:
  explicit TavPainterFillSaver(QPainter& painter)
      : m_painter(painter), m_pen(painter.pen()), m_brush(painter.brush()), m_origin(painter.brushOrigin())
  {
  }
  ~TavPainterFillSaver()
  {
    m_painter.setBrushOrigin(m_origin);
    m_painter.setPen(m_pen);
    m_painter.setBrush(m_brush);
  }
  TavPainterFillSaver(const TavPainterFillSaver&) = delete;
  TavPainterFillSaver& operator=(const TavPainterFillSaver&) = delete;

 private:
  QPainter& m_painter;
  const QPen m_pen;
  const QBrush m_brush;
  const QPointF m_origin;
};

// The same for a scope that only moves or turns the painter.
class TavPainterTransformSaver {
 public:
  explicit TavPainterTransformSaver(QPainter& painter) : m_painter(painter), m_transform(painter.transform()) {}
  ~TavPainterTransformSaver() { m_painter.setTransform(m_transform); }
  TavPainterTransformSaver(const TavPainterTransformSaver&) = delete;
  TavPainterTransformSaver& operator=(const TavPainterTransformSaver&) = delete;

 private:
  QPainter& m_painter;
  const QTransform m_transform;
};

// The same for a scope that moves or turns the painter and may change its pen, brush, font and
// render hints, and nothing else (a clip or composition change takes a whole state's saver): a
// render item's position pays this for each place it draws at, a tenth of a whole save and restore.
class TavPainterPlaceSaver {
 public:
  explicit TavPainterPlaceSaver(QPainter& painter)
      : m_painter(painter), m_transform(painter.transform()), m_pen(painter.pen()), m_brush(painter.brush()),
        m_font(painter.font()), m_hints(painter.renderHints())
  {
  }
  ~TavPainterPlaceSaver()
  {
    m_painter.setTransform(m_transform);
    if (m_painter.pen() != m_pen) m_painter.setPen(m_pen);
    if (m_painter.brush() != m_brush) m_painter.setBrush(m_brush);
    if (m_painter.font() != m_font) m_painter.setFont(m_font);
    if (m_painter.renderHints() != m_hints) {
      m_painter.setRenderHints(~m_hints, false);
      m_painter.setRenderHints(m_hints, true);
    }
  }
  TavPainterPlaceSaver(const TavPainterPlaceSaver&) = delete;
  TavPainterPlaceSaver& operator=(const TavPainterPlaceSaver&) = delete;

 private:
  QPainter& m_painter;
  const QTransform m_transform;
  const QPen m_pen;
  const QBrush m_brush;
  const QFont m_font;
  const QPainter::RenderHints m_hints;
};

// Lets a run of strokes and fills leave their pen and brush on the painter and puts the
// painter's pen, brush and brush origin of before the run back once, at restore() or at its end:
// a pen or brush set anew costs the painter its set-up at the next drawing, so a run of drawings
// in one pen or brush pays it once instead of twice a drawing.
class TavPainterPenKeeper {
 public:
  explicit TavPainterPenKeeper(QPainter& painter) : m_painter(painter) {}
  ~TavPainterPenKeeper() { restore(); }
  TavPainterPenKeeper(const TavPainterPenKeeper&) = delete;
  TavPainterPenKeeper& operator=(const TavPainterPenKeeper&) = delete;
  void use(const QPen& pen)
  {
    if (!m_saved) m_saved = m_painter.pen();
    m_painter.setPen(pen);
  }
  // A fill in `brush` without a pen, its pattern from `origin`, or where none is given from the
  // painter's origin of before the run (as a TavPainterFillSaver's scope leaves it).
  void fill(const QBrush& brush, const QPointF* origin)
  {
    if (!m_saved) m_saved = m_painter.pen();
    if (!m_brush) m_brush = m_painter.brush();
    if (!m_origin) m_origin = m_painter.brushOrigin();
    m_painter.setBrush(brush);
    m_painter.setPen(Qt::NoPen);
    if (origin != nullptr) {
      m_painter.setBrushOrigin(*origin);
      m_originMoved = true;
    } else if (m_originMoved) {
      m_painter.setBrushOrigin(*m_origin);
      m_originMoved = false;
    }
  }
  void restore()
  {
    if (m_originMoved) m_painter.setBrushOrigin(*m_origin);
    m_originMoved = false;
    m_origin.reset();
    if (m_saved) m_painter.setPen(*m_saved);
    m_saved.reset();
    if (m_brush) m_painter.setBrush(*m_brush);
    m_brush.reset();
  }

 private:
  QPainter& m_painter;
  std::optional<QPen> m_saved;
  std::optional<QBrush> m_brush;
  std::optional<QPoint> m_origin;
  bool m_originMoved = false;
};

}  // namespace TavLib
