// Pictures painted over pixels of their own, kept without the paint engine that drew them.
#include "TavPaintedImage.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace TavLib {

namespace {

// A block starts with the count of images over it; the pixels follow at an offset that keeps
// the alignment malloc gives, which Qt's own pixels have.
struct PixelsHeader {
  std::atomic<int> images;
};
constexpr size_t PixelsOffset = alignof(std::max_align_t);
static_assert(sizeof(PixelsHeader) <= PixelsOffset);

uchar* pixelsOf(void* block) { return static_cast<uchar*>(block) + PixelsOffset; }

// Qt's cleanup of an image over a block: the last image over it frees it.
void releasePixels(void* block)
{
  auto* header = static_cast<PixelsHeader*>(block);
  if (header->images.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  header->~PixelsHeader();
  std::free(block);
}

QImage imageOver(void* block, int width, int height, qsizetype line, QImage::Format format)
{
  static_cast<PixelsHeader*>(block)->images.fetch_add(1, std::memory_order_relaxed);
  return QImage(pixelsOf(block), width, height, line, format, releasePixels, block);
}

// QImage's own line length: whole 32-bit words.
qsizetype lineBytes(int width, QImage::Format format)
{
  return (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

}  // namespace

TavPaintedImage::TavPaintedImage(int width, int height, QImage::Format format)
{
  if (width <= 0 || height <= 0 || format == QImage::Format_Invalid) return;
  const qsizetype line = lineBytes(width, format);
  if (line > std::numeric_limits<int>::max() / height) return;  // QImage's own limit
  void* block = std::malloc(PixelsOffset + size_t(line) * size_t(height));
  if (block == nullptr) return;
  // One count held here while Qt makes the image, so that the block outlives a refusal whether
  // or not Qt then calls the cleanup.
  auto* header = new (block) PixelsHeader{{1}};
  m_canvas = imageOver(block, width, height, line, format);
  if (m_canvas.isNull() && header->images.load() == 2) releasePixels(block);
  else if (!m_canvas.isNull()) m_block = block;
  releasePixels(block);
}

QImage TavPaintedImage::Keep()
{
  QImage kept;
  // A canvas replaced, written to while shared (Qt then copied it), or still shared with a copy
  // that the kept image's owner could write through: a plain copy, which has no engine either.
  if (m_block == nullptr || m_canvas.constBits() != pixelsOf(m_block) || !m_canvas.isDetached()) {
    kept = m_canvas.copy();
  } else {
    kept = imageOver(m_block, m_canvas.width(), m_canvas.height(), m_canvas.bytesPerLine(), m_canvas.format());
    if (m_canvas.colorCount() > 0) kept.setColorTable(m_canvas.colorTable());
    kept.setDevicePixelRatio(m_canvas.devicePixelRatio());
    kept.setDotsPerMeterX(m_canvas.dotsPerMeterX());
    kept.setDotsPerMeterY(m_canvas.dotsPerMeterY());
    kept.setOffset(m_canvas.offset());
    for (const QString& key : m_canvas.textKeys()) kept.setText(key, m_canvas.text(key));
  }
  m_canvas = QImage();  // the painted image and its engine go
  m_block = nullptr;
  return kept;
}

}  // namespace TavLib
