// Text rectangles, anchors and images.
#include "TavTextUtils.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "TavException.h"
#include "TavPaintedImage.h"

namespace TavLib {

namespace {

QRect Bounds(const QString& text, const QFontMetricsPtr& metrics)
{
  // The inner call measures relative to the baseline, so its top is normally negative; the outer
  // call lays the text out again from that corner with no alignment flags. Callers therefore get a
  // rectangle that is still relative to the baseline.
  return metrics->boundingRect(metrics->boundingRect(text), 0, text);
}

// A transparent picture to draw a text into, kept as its pixels alone once painted.
struct TextTransparentImage : TavPaintedImage {
  // A negative size becomes 0, which gives a null picture; both getTextImage overloads test for
  // that before painting.
  TextTransparentImage(int width, int height)
      : TavPaintedImage(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied)
  {
    canvas().fill(Qt::transparent);
  }
  TavQImagePtr Kept() { return TavQImagePtr::create(Keep()); }
};

void SetPen(QPainter& painter, const QPenPtr& pen)
{
  if (!pen.isNull()) painter.setPen(*pen);
}

}  // namespace

QRect TavTextUtils::GetTextRectangle(const QString& text, const QFontMetricsPtr& metrics, int padding)
{
  return Bounds(text, metrics).adjusted(-padding, -padding, padding, padding);
}

TavPixelPoint TavTextUtils::GetTextAnchor(const QString& text, const QFontMetricsPtr& metrics,
                                          const TavTextDefinitionStruct& definition)
{
  return GetTextAnchor(text, Bounds(text, metrics), metrics, definition);
}

// The text is not used here: a caller that already has the rectangle passes it and saves measuring
// again.
TavPixelPoint TavTextUtils::GetTextAnchor(const QString&, const QRect& textRect, const QFontMetricsPtr& metrics,
                                          const TavTextDefinitionStruct& definition)
{
  // QRect's right() is the last column inside, hence the + 1: left 2 and right 11 give w = 10, and
  // a centred x of 5.
  const int w = textRect.right() - textRect.left() + 1;
  int x = 0;
  switch (definition.TextJustification) {
    case TavTextJustificationType_Left: x = 0; break;
    case TavTextJustificationType_Centered: x = w / 2; break;
    case TavTextJustificationType_Right: x = w; break;
    default: throw TavException("invalid text justification");
  }
  // The horizontal offset is subtracted but the vertical one added. With x 20, offsets 3 and 4 and
  // an ascent of 13, the anchor is (17, -2), as 13 / 2 is cut to 6.
  return TavPixelPoint{x - definition.HorizontalOffset, definition.VerticalOffset - metrics->ascent() / 2};
}

int TavTextUtils::ToQtAlignment(byte horizontal, byte vertical)
{
  // A code that matches none of the cases adds no flag, and Qt then aligns left or top on that
  // axis.
  int flags = 0;
  if (horizontal == TavTextJustificationType_Left) flags = Qt::AlignLeft;
  if (horizontal == TavTextJustificationType_Centered) flags = Qt::AlignHCenter;
  if (horizontal == TavTextJustificationType_Right) flags = Qt::AlignRight;
  if (vertical == TavTextVerticalJustificationType_Bottom) flags |= Qt::AlignBottom;
  if (vertical == TavTextVerticalJustificationType_Centered) flags |= Qt::AlignVCenter;
  if (vertical == TavTextVerticalJustificationType_Top) flags |= Qt::AlignTop;
  return flags;
}

QString TavTextUtils::StringStrip(const QString& source, const QString& delimiter)
{
  const qsizetype first = source.indexOf(delimiter);
  // An empty delimiter would be found at 0, so it needs its own test.
  if (first < 0 || delimiter.isEmpty()) return source;
  const qsizetype start = first + delimiter.size();
  const qsizetype last = source.lastIndexOf(delimiter);
  // With a single delimiter, everything after it is returned. With more, inner ones stay: 'a'b'
  // stripped of ' gives a'b.
  if (last == first) return source.mid(start);
  return source.mid(start, last - start);
}

TavQImagePtr TavTextUtils::getTextImage(const QString& text, const QFontPtr& font, const QPenPtr& foregroundPen,
                                        const QPenPtr& outlinePen, const QRectF& rect, int flags)
{
  // Fractions are cut, so a width of 30.7 gives 30 columns.
  TextTransparentImage image(int(rect.width()), int(rect.height()));
  if (image.canvas().isNull()) return image.Kept();
  QPainter painter(&image.canvas());
  if (!font.isNull()) painter.setFont(*font);
  if (!outlinePen.isNull()) {
    painter.setPen(*outlinePen);
    // The centre step is skipped because the text itself is drawn there afterwards, on top of the
    // outline.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) painter.drawText(rect.translated(dx, dy), flags, text);
  }
  // With a null foreground pen the painter keeps its current one: the outline pen if set,
  // otherwise the default.
  SetPen(painter, foregroundPen);
  painter.drawText(rect, flags, text);
  // The painter must let go of the picture before its pixels are taken.
  painter.end();
  return image.Kept();
}

TavQImagePtr TavTextUtils::getTextImage(const QString& text, const QFontPtr& font, const QFontMetricsPtr& metrics,
                                        const QPenPtr& foregroundPen, const QPenPtr& outlinePen)
{
  const QRect r = Bounds(text, metrics);
  int width = r.right() - 2 * r.left() + 1, height = r.bottom() - r.top() + 1;
  // Drawing at a point places the baseline there, so this brings the bounds' top left corner to
  // (0, 0): left -1 and top -12 give (1, 12).
  QPoint origin(-r.left(), -r.top());
  if (!outlinePen.isNull()) {
    width += 2;
    height += 2;
    // Leaves a free pixel on each side, so that the outline passes at -1 do not fall outside the
    // picture.
    origin += QPoint(1, 1);
  }
  TextTransparentImage image(width, height);
  if (image.canvas().isNull()) return image.Kept();
  QPainter painter(&image.canvas());
  if (!font.isNull()) painter.setFont(*font);
  if (!outlinePen.isNull()) {
    painter.setPen(*outlinePen);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) painter.drawText(origin + QPoint(dx, dy), text);
  }
  SetPen(painter, foregroundPen);
  painter.drawText(origin, text);
  painter.end();
  return image.Kept();
}

}  // namespace TavLib
