// A text line laid out once and drawn as drawText(rect, flags, text) draws it.
#include "TavTextLine.h"

#include <QPainter>

namespace TavLib {

namespace {

constexpr int AlignmentFlags =
    Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter;

// drawText turns these characters into something else before laying the text out.
// Whether the painter draws glyph runs as it draws the layout's line.
bool runsDrawn(const QPainter& painter)
{
  const QPaintDevice* device = painter.device();
  return device != nullptr && device->devType() == QInternal::Image &&
         painter.combinedTransform().type() <= QTransform::TxTranslate;
}

bool plainLine(const QString& text)
{
  for (const QChar c : text)
    if (c == u'\r' || c == u'\n' || c == u'&' || c == u'\t' || c == QChar(ushort(0x9c))) return false;
  return !text.isEmpty();
}

}  // namespace

std::shared_ptr<TavTextLine> TavTextLine::Create(const QString& text, const QFont& font, const QPaintDevice* device,
                                                 Qt::LayoutDirection direction)
{
  // right to left, drawText swaps the horizontal alignment
  if (!plainLine(text) || font.underline() || font.overline() || font.strikeOut() || direction == Qt::RightToLeft)
    return {};
  return std::make_shared<TavTextLine>(text, font, device, direction);
}

// As drawText: left-aligned within an unbounded width, the line at the top, the alignment
// applied when drawn.
TavTextLine::TavTextLine(const QString& text, const QFont& font, const QPaintDevice* device,
                         Qt::LayoutDirection direction)
    : m_layout(text, font, device), m_direction(direction)
{
  QTextOption option;
  option.setAlignment(Qt::AlignLeft);
  option.setTextDirection(direction);
  m_layout.setTextOption(option);
  m_layout.setCacheEnabled(true);
  m_layout.beginLayout();
  QTextLine line = m_layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  m_layout.endLayout();
  m_height = line.ascent() + line.descent();
  m_width = line.naturalTextWidth();
  m_advance = line.horizontalAdvance();
  m_runs = line.glyphRuns();
  if (m_runs.size() == 1) {
    const QList<quint32> glyphs = m_runs.front().glyphIndexes();
    const QList<QPointF> places = m_runs.front().positions();
    QList<quint32> aroundGlyphs;
    QList<QPointF> aroundPlaces;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) {
          aroundGlyphs += glyphs;
          for (const QPointF& p : places) aroundPlaces.append(p + QPointF(dx, dy));
        }
    m_around = m_runs.front();
    m_around.setGlyphIndexes(aroundGlyphs);
    m_around.setPositions(aroundPlaces);
  }
}

bool TavTextLine::Drawable(const QPainter& painter, int flags) const
{
  return (flags & ~AlignmentFlags) == 0 && painter.layoutDirection() == m_direction &&
         painter.pen().style() != Qt::NoPen;
}

// The line's origin within rect for the flags, and whether drawText would clip it to rect.
QPointF TavTextLine::origin(const QRectF& rect, int flags, bool* clip) const
{
  qreal dy = 0, boundsDx = 0, dx = 0;
  if (flags & Qt::AlignBottom)
    dy = rect.height() - m_height;
  else if (flags & Qt::AlignVCenter)
    dy = (rect.height() - m_height) / 2;
  if (flags & Qt::AlignRight) {
    boundsDx = rect.width() - m_width;
    dx = rect.width() - m_advance;
  } else if (flags & Qt::AlignHCenter) {
    boundsDx = (rect.width() - m_width) / 2;
    dx = (rect.width() - m_advance) / 2;
  }
  // drawText clips to the rectangle only when the text reaches out of it
  *clip = !rect.contains(QRectF(rect.x() + boundsDx, rect.y() + dy, m_width, m_height));
  return QPointF(rect.x() + dx, rect.y() + dy);
}

void TavTextLine::Draw(QPainter& painter, const QRectF& rect, int flags) const
{
  bool clip = false;
  const QPointF at = origin(rect, flags, &clip);
  if (clip) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
  }
  if (runsDrawn(painter)) {
    for (const QGlyphRun& run : m_runs) painter.drawGlyphRun(at, run);
  } else {
    QMutexLocker lock(&m_mutex);
    m_layout.lineAt(0).draw(&painter, at);
  }
  if (clip) painter.restore();
}

bool TavTextLine::DrawAround(QPainter& painter, const QRectF& rect, int flags) const
{
  bool clip = false;
  const QPointF at = origin(rect, flags, &clip);
  if (clip || m_runs.size() != 1 || !runsDrawn(painter)) return false;
  painter.drawGlyphRun(at, m_around);
  return true;
}

}  // namespace TavLib
