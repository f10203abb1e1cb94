// Rendering SVG documents into new transparent ARGB32 images: at a scale (optionally trimmed
// to the drawing or around the centre, cut to a section and shifted), through a transform,
// or at a fixed size; and texture brushes and PNG bytes of such images. No state, no cache.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "TavQtPointers.h"

namespace TavLib {

class TavSvgRenderer {
 public:
  // The largest image edge rendered from a scale or a view box; a larger one gives null.
  static constexpr int MaxImageEdge = 4096;

  // Null for a document that cannot be read or an image edge over MaxImageEdge.
  // renderSection is a fraction of the view box; rednerShift moves the top-left corner by its
  // top-left point and grows the size by its bottom-right point.
  static TavQImagePtr RenderSvg(const QByteArray& svg, float scaleFactor, bool trimmed, bool offset,
                                const QRectF& renderSection, const QRectF& rednerShift);
  // How many documents the scale form has read since the process started (the benchmarks
  // count the pictures a frame renders).
  static long RenderCount();
  // The (possibly trimmed) view box's size, drawn through transform; null as above.
  static TavQImagePtr RenderSvg(const QByteArray& svg, const QTransform& transform, bool trimmed, bool offset);
  // Never null: an unreadable document leaves the image transparent; a size over
  // MaxImageEdge gives a null image.
  static TavQImagePtr RenderSvg(const QByteArray& svg, int width, int height, const QTransform& transform);
  static TavQImagePtr RenderSvg(const QString& svg, int width, int height, const QTransform& transform);

  static QBrushPtr BrushFromSvg(const QString& svg, int width, int height);
  // Null for an unreadable document.
  static QBrushPtr BrushFromSvg(const QByteArray& svg);

  // PNG bytes of the fixed-size rendering through the transform m11 .. m33.
  static void RenderSvgToArray(QByteArray& array, const QString& svg, int width, int height, qreal m11, qreal m12,
                               qreal m13, qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33);
  static QByteArray RenderSvgToArray(const QString& svg, int width, int height, qreal m11, qreal m12, qreal m13,
                                     qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33);
  // Copies the PNG into buffer and returns its size; -1, writing nothing, when it does not fit
  // capacity bytes or cannot be made.
  static int RenderSvgToArray(unsigned char* buffer, int capacity, const QString& svg, int width, int height, qreal m11,
                              qreal m12, qreal m13, qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33);
  // The same with the image of the document's view box (untrimmed).
  static int RenderSvgToArray(unsigned char* buffer, int capacity, const QString& svg, qreal m11, qreal m12, qreal m13,
                              qreal m21, qreal m22, qreal m23, qreal m31, qreal m32, qreal m33);
};

}  // namespace TavLib
