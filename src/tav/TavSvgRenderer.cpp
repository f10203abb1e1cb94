// SVG rendering through Qt's SVG renderer.
#include "TavSvgRenderer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "TavPaintedImage.h"

namespace TavLib {

namespace {

// The view box after trimming, set on the renderer. Around the centre: the view box shrunk
// equally on opposite sides to a one-unit margin round the drawing, when the drawing keeps
// more than 2 units from every side. To the drawing: its bounds with a one-unit margin. A null
// view box makes the renderer answer the drawing's bounds.
QRectF Trim(QSvgRenderer& renderer, bool offset)
{
  const QRectF o = renderer.viewBoxF();
  renderer.setViewBox(QRectF());
  const QRectF b = renderer.viewBoxF();
  QRectF v;
  if (offset) {
    v = o;
    const qreal mx = std::min(b.x() - o.x(), (o.x() + o.width()) - (b.x() + b.width()));
    if (mx > 2) {
      const qreal my = std::min(b.y() - o.y(), (o.y() + o.height()) - (b.y() + b.height()));
      if (my > 2) v = QRectF(o.x() + mx - 1, o.y() + my - 1, o.width() - 2 * (mx - 1), o.height() - 2 * (my - 1));
    }
  } else {
    v = QRectF(b.x() - 1, b.y() - 1, b.width() + 2, b.height() + 2);
  }
  renderer.setViewBox(v);
  return v;
}

bool Fits(double width, double height)
{
  return std::isfinite(width) && std::isfinite(height) && width <= TavSvgRenderer::MaxImageEdge &&
         height <= TavSvgRenderer::MaxImageEdge;
}

// A transparent picture to paint an SVG into, kept as its pixels alone once painted.
struct TransparentImage : TavPaintedImage {
  TransparentImage(int width, int height) : TavPaintedImage(width, height, QImage::Format_ARGB32)
  {
    canvas().fill(Qt::transparent);
  }
  TavQImagePtr Kept() { return TavQImagePtr::create(Keep()); }
};

QByteArray Png(const TavQImagePtr& image)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image->save(&buffer, "PNG")) return QByteArray();
  return bytes;
}

int CopyInto(unsigned char* buffer, int capacity, const QByteArray& png)
{
  if (buffer == nullptr || png.isEmpty() || png.size() > capacity) return -1;
  std::memcpy(buffer, png.constData(), size_t(png.size()));
  return int(png.size());
}

}  // namespace

namespace {
std::atomic<long> s_renders{0};
}  // namespace

long TavSvgRenderer::RenderCount() { return s_renders.load(); }

TavQImagePtr TavSvgRenderer::RenderSvg(const QByteArray& svg, float scaleFactor, bool trimmed, bool offset,
                                       const QRectF& renderSection, const QRectF& rednerShift)
{
  ++s_renders;
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return TavQImagePtr();
  QRectF v = trimmed ? Trim(renderer, offset) : renderer.viewBoxF();
  if (v.width() > 0 && v.width() < 1) v.setWidth(1);
  if (v.height() > 0 && v.height() < 1) v.setHeight(1);
  const QRectF& r = renderSection;
  const QRectF& s = rednerShift;
  const double width = std::max(double(v.width() * r.width()), 1.0) + s.x() + s.width();
  const double height = std::max(double(v.height() * r.height()), 1.0) + s.y() + s.height();
  const QRectF cut(v.x() + s.x() + v.width() * r.x(), v.y() + s.y() + v.height() * r.y(), width, height);
  renderer.setViewBox(cut);
  const double w = double(scaleFactor) * width, h = double(scaleFactor) * height;
  if (!Fits(w, h)) return TavQImagePtr();
  TransparentImage image{int(w), int(h)};
  if (!image.canvas().isNull()) {
    QPainter painter(&image.canvas());
    renderer.render(&painter, QRectF(0, 0, image.canvas().width(), image.canvas().height()));
  }
  return image.Kept();
}

TavQImagePtr TavSvgRenderer::RenderSvg(const QByteArray& svg, const QTransform& transform, bool trimmed, bool offset)
{
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return TavQImagePtr();
  const QRectF v = trimmed ? Trim(renderer, offset) : renderer.viewBoxF();
  if (!Fits(v.width(), v.height())) return TavQImagePtr();
  TransparentImage image{int(v.width()), int(v.height())};
  if (!image.canvas().isNull()) {
    QPainter painter(&image.canvas());
    painter.setTransform(transform, false);
    renderer.render(&painter, v);
  }
  return image.Kept();
}

TavQImagePtr TavSvgRenderer::RenderSvg(const QByteArray& svg, int width, int height, const QTransform& transform)
{
  if (!Fits(width, height)) return TavQImagePtr(new QImage());
  TransparentImage image(width, height);
  if (!image.canvas().isNull()) {
    QSvgRenderer renderer(svg);
    QPainter painter(&image.canvas());
    painter.setTransform(transform, false);
    if (renderer.isValid()) renderer.render(&painter, QRectF(0, 0, width, height));
  }
  return image.Kept();
}

TavQImagePtr TavSvgRenderer::RenderSvg(const QString& svg, int width, int height, const QTransform& transform)
{
  return RenderSvg(svg.toLocal8Bit(), width, height, transform);
}

QBrushPtr TavSvgRenderer::BrushFromSvg(const QString& svg, int width, int height)
{
  return QBrushPtr(new QBrush(*RenderSvg(svg, width, height, QTransform())));
}

QBrushPtr TavSvgRenderer::BrushFromSvg(const QByteArray& svg)
{
  const TavQImagePtr image = RenderSvg(svg, QTransform(), false, false);
  if (image.isNull()) return QBrushPtr();
  return QBrushPtr(new QBrush(*image));
}

void TavSvgRenderer::RenderSvgToArray(QByteArray& array, const QString& svg, int width, int height, qreal m11,
                                      qreal m12, qreal m13, qreal m21, qreal m22, qreal m23, qreal m31, qreal m32,
                                      qreal m33)
{
  const QTransform t(m11, m12, m13, m21, m22, m23, m31, m32, m33);
  array = Png(RenderSvg(svg, width, height, t));
}

QByteArray TavSvgRenderer::RenderSvgToArray(const QString& svg, int width, int height, qreal m11, qreal m12, qreal m13,
                                            qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33)
{
  QByteArray png;
  RenderSvgToArray(png, svg, width, height, m11, m12, m13, m21, m22, m23, m31, m32, m33);
  return png;
}

int TavSvgRenderer::RenderSvgToArray(unsigned char* buffer, int capacity, const QString& svg, int width, int height,
                                     qreal m11, qreal m12, qreal m13, qreal m21, qreal m22, qreal m23, qreal m31,
                                     qreal m32, qreal m33)
{
  return CopyInto(buffer, capacity,
                  RenderSvgToArray(svg, width, height, m11, m12, m13, m21, m22, m23, m31, m32, m33));
}

int TavSvgRenderer::RenderSvgToArray(unsigned char* buffer, int capacity, const QString& svg, qreal m11, qreal m12,
                                     qreal m13, qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33)
{
  const QTransform t(m11, m12, m13, m21, m22, m23, m31, m32, m33);
  return CopyInto(buffer, capacity, Png(RenderSvg(svg.toLocal8Bit(), t, false, false)));
}

}  // namespace TavLib
