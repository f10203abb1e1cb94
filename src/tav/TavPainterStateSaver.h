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

}  // namespace TavLib
