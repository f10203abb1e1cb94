// Chain extensions and drawing a chain as a repeated line image.
#include "TavChain.h"

#include <QPainter>

#include <cmath>

#include "TavException.h"
#include "TavGeometryPaths.h"
#include "TavPainterStateSaver.h"

namespace TavLib {

namespace {

// Moves `end` away from `next` by `extension` along their segment, in single precision.
void s_extend(QPointF& end, QPointF next, float extension)
{
  const float dx = float(end.x() - next.x()), dy = float(end.y() - next.y());
  if (dx != 0.0f && dy != 0.0f) {
    const float f = extension / std::sqrt(dx * dx + dy * dy);
    end = QPointF(float(end.x()) + dx * f, float(end.y()) + dy * f);
  } else if (dx != 0.0f) {
    end.setX(float(end.x()) + std::copysign(extension, dx));
  } else if (dy != 0.0f) {
    end.setY(float(end.y()) + std::copysign(extension, dy));
  }
}

// An extension longer than two images is cut back to its remainder of one image.
QPointF s_cutExtension(QPointF own, QPointF extended, float imageLength)
{
  const QLineF reach(own, extended);
  const double length = reach.length();
  if (!(length > 2.0 * imageLength)) return extended;
  return reach.pointAt(std::fmod(length, double(imageLength)) / length);
}

}  // namespace

QVector<QPointF> TavChain::linePoints() const
{
  if (!(m_startExtension > 0.0f) && !(m_endExtension > 0.0f)) return m_points;
  QVector<QPointF> points = m_points;
  const qsizetype n = points.size();
  if (n < 2) return points;
  if (m_startExtension > 0.0f) s_extend(points[0], points[1], m_startExtension);
  if (m_endExtension > 0.0f) s_extend(points[n - 1], points[n - 2], m_endExtension);
  return points;
}

void TavChainPointBlocks::startBlock(qsizetype count)
{
  m_block = QArrayDataPointer<QPointF>(QTypedArrayData<QPointF>::allocate(std::max(count, m_nextSize)));
  m_used = 0;
  m_nextSize = std::min(2 * m_nextSize, m_blockSize);
}

void TavChain::drawLines(QPainter& painter, const TavQImagePtr& image, const QPenPtr& pen, double scaleFactor) const
{
  if (masked()) return;
  const QVector<QPointF> points = TavGeometryPaths::paintable(linePoints());
  if (points.size() < 2) throw TavException("Insufficient points");
  if (image.isNull() || image->isNull()) return;
  const float imageLength = float(image->width()) * float(scaleFactor);
  TavPainterPenBrushSaver saver(painter);
  if (!pen.isNull()) painter.setPen(*pen);
  const qsizetype last = points.size() - 2;
  for (qsizetype i = 0; i <= last; ++i) {
    QLineF segment(points[i], points[i + 1]);
    if (i == 0 && m_startExtension > 0.0f) segment.setP1(s_cutExtension(first(), segment.p1(), imageLength));
    if (i == last && m_endExtension > 0.0f) segment.setP2(s_cutExtension(m_points.last(), segment.p2(), imageLength));
    if (segment.length() < imageLength) {
      painter.drawLines(&segment, 1);
    } else {
      float phase = 0.0f;
      drawLines(painter, image, segment, phase, scaleFactor);
    }
  }
}

void TavChain::drawLines(QPainter& painter, const TavQImagePtr& image, QLineF segment, float& phase,
                         double scaleFactor) const
{
  if (image.isNull() || image->width() <= 0) return;
  TavPainterTransformSaver saver(painter);
  painter.translate(segment.p1());
  painter.rotate(-segment.angle());
  const double width = image->width(), height = image->height();
  double n = segment.length() / (width * scaleFactor);
  double x = 0.0;
  while (n > 0.0) {
    const double f = std::min(1.0 - double(phase), n);
    const QRectF target(x, -0.5 * scaleFactor * height, f * width * scaleFactor, height * scaleFactor);
    painter.drawImage(target, *image, QRectF(width * phase, 0.0, f * width, height));
    phase = float(phase + f);
    if (phase >= 1.0f) phase = 0.0f;
    x += f * width * scaleFactor;
    n -= f;
  }
}

}  // namespace TavLib
