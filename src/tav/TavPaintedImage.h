// A picture painted once and then kept. A QImage that a QPainter has drawn on keeps Qt's raster
// paint engine, with its stroke, fill and clip buffers (a few hundred KB after a tile's drawing),
// for as long as its pixels live, though no painter will draw on it again. The picture is made
// here over pixels of its own; once its painters have ended, Keep() hands the same pixels to an
// image without the engine, and the engine goes with the painted image. No pixel is copied.
#pragma once

#include <QImage>

namespace TavLib {

class TavPaintedImage {
 public:
  // The picture's pixels are not set, as with QImage(width, height, format); a size or format
  // Qt cannot make gives a null image.
  TavPaintedImage(int width, int height, QImage::Format format);
  TavPaintedImage(const TavPaintedImage&) = delete;
  TavPaintedImage& operator=(const TavPaintedImage&) = delete;

  // The image to paint, until Keep.
  QImage& canvas() { return m_canvas; }

  // The picture as painted, holding its pixels alone; its painters must have ended. Called once:
  // canvas() is null after it. Copies of the canvas taken before stay valid (the pixels live
  // until the last image over them goes).
  QImage Keep();

 private:
  QImage m_canvas;
  void* m_block = nullptr;  // the canvas's pixels and the count of images over them

};

}  // namespace TavLib
