// Pictures as the frame blends them where the painter merely moves them: cut into the
// rectangles that hold paint, premultiplied where asked, kept per picture.
#include "TavBlendPicture.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

#include "TavS52SymbologyAssets.h"

namespace TavLib {

namespace {

constexpr int Cell = 8;                 // the parts are made of cells this side
constexpr int Margin = 2;               // transparent pixels kept around paint
constexpr qsizetype Large = 64 * 64;    // smaller pictures are one part
constexpr qsizetype KeptBytes = 16 << 20;

// Which cells of the picture hold paint or lie within Margin of it, a row of cells at a time.
std::vector<std::vector<bool>> paintedCells(const QImage& picture)
{
  const int w = picture.width(), h = picture.height();
  const int columns = (w + Cell - 1) / Cell, rows = (h + Cell - 1) / Cell;
  std::vector<std::vector<bool>> cells(size_t(rows), std::vector<bool>(size_t(columns), false));
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qAlpha(line[x]) == 0) continue;
      const int r0 = std::max(0, y - Margin) / Cell, r1 = std::min(h - 1, y + Margin) / Cell;
      const int c0 = std::max(0, x - Margin) / Cell, c1 = std::min(w - 1, x + Margin) / Cell;
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells[size_t(r)][size_t(c)] = true;
    }
  }
  return cells;
}

// Each row's runs of painted cells, a run that continues one of the row above with the same
// columns making that one taller.
std::vector<QRect> parts(const QImage& picture)
{
  const std::vector<std::vector<bool>> cells = paintedCells(picture);
  std::vector<QRect> result;
  std::vector<size_t> above;  // the rectangles that end on the row above
  for (size_t r = 0; r < cells.size(); ++r) {
    std::vector<size_t> here;
    const int top = int(r) * Cell, bottom = std::min(picture.height(), top + Cell) - 1;
    const std::vector<bool>& row = cells[r];
    for (size_t c = 0; c < row.size();) {
      if (!row[c]) {
        ++c;
        continue;
      }
      size_t end = c;
      while (end < row.size() && row[end]) ++end;
      const int left = int(c) * Cell, right = std::min(picture.width(), int(end) * Cell) - 1;
      const auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
        return result[i].left() == left && result[i].right() == right;
      });
      if (same != above.end()) {
        result[*same].setBottom(bottom);
        here.push_back(*same);
      } else {
        result.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
        here.push_back(result.size() - 1);
      }
      c = end;
    }
    above = std::move(here);
  }
  return result;
}

TavBlendPicturePtr make(const QImage& picture, bool premultiplied)
{
  auto blend = std::make_shared<TavBlendPicture>();
  blend->image = !premultiplied || picture.format() == QImage::Format_ARGB32_Premultiplied
                     ? picture
                     : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (picture.hasAlphaChannel() && qsizetype(picture.width()) * picture.height() >= Large) {
    blend->parts = parts(blend->image.format() == QImage::Format_ARGB32 ||
                                 blend->image.format() == QImage::Format_ARGB32_Premultiplied
                             ? blend->image
                             : blend->image.convertToFormat(QImage::Format_ARGB32));
    if (blend->parts.size() == 1 && blend->parts.front() == picture.rect()) blend->parts.clear();
  }
  return blend;
}

}  // namespace

TavBlendPicturePtr BlendPictureOf(const QImage& picture, bool premultiplied)
{
  static QMutex mutex;
  static QHash<qint64, TavBlendPicturePtr> kept;
  static qsizetype bytes = 0;
  static int clears = -1;
  const QMutexLocker lock(&mutex);
  const int now = TavS52SymbologyAssets::instance()->clearCount();
  if (now != clears || bytes > KeptBytes) {
    kept.clear();
    bytes = 0;
    clears = now;
  }
  const qint64 key = picture.cacheKey() * 2 + (premultiplied ? 1 : 0);
  if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
  TavBlendPicturePtr blend = make(picture, premultiplied);
  if (blend->image.cacheKey() != picture.cacheKey()) bytes += blend->image.sizeInBytes();
  kept.insert(key, blend);
  return blend;
}

bool DrawBlendPicture(QPainter& painter, QPointF at, const QImage& picture, bool premultiplied, QRect source)
{
  if (painter.transform().type() > QTransform::TxTranslate) return false;
  const TavBlendPicturePtr blend = BlendPictureOf(picture, premultiplied);
  if (!source.isNull() || blend->parts.empty()) {
    if (source.isNull()) source = picture.rect();
    painter.drawImage(QRectF(at, QSizeF(source.size())), blend->image, QRectF(source));
    return true;
  }
  // Qt rounds a picture's place half away from zero: each part goes where the whole would put
  // it, not where its own place rounds to
  const QTransform& t = painter.transform();
  const double x = double(qRound(at.x() + t.dx())) - t.dx(), y = double(qRound(at.y() + t.dy())) - t.dy();
  for (const QRect& part : blend->parts)
    painter.drawImage(QRectF(x + part.x(), y + part.y(), part.width(), part.height()), blend->image, QRectF(part));
  return true;
}

}  // namespace TavLib
