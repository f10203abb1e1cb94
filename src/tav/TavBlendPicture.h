// Pictures as the frame blends them onto its page where the painter merely moves them: cut into
// the rectangles that hold paint (a light sector's picture is mostly transparent), and, where the
// caller asks, premultiplied, which Qt blends onto an RGB16 page directly (a picture of another
// format goes through a conversion of every pixel at every drawing).
#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <mutex>
#include <vector>

class QPainter;

namespace TavLib {

struct TavBlendPicture {
  QImage image;  // the picture, or its premultiplied copy
  // its rectangles that hold paint, apart; together the whole when empty. Found on the first
  // call, kept: only Qt's drawing of a whole picture asks, and most pictures the frame blends itself.
  const std::vector<QRect>& parts() const;
  bool cut = false;  // a large picture with transparency: parts to find
  // The premultiplied pixels the frame blends itself: the image where that is premultiplied;
  // for an ARGB32 picture asked for as it is, its premultiplied copy (Qt blends such a picture
  // through its general path, which premultiplies each pixel as the copy does); else null.
  QImage own;
  bool general = false;  // own stands for an ARGB32 picture: blended in the general path's arithmetic
  // own's pixels and line length, taken once (own is never changed after it is made)
  const uchar* ownBits = nullptr;
  qsizetype ownLine = 0;
  // of own, each row's stretches that hold its pixels that are not 0 (the only ones a blend
  // changes the page at), stretches fewer than 16 pixels of 0 apart made one, row by row: row
  // y's are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]. Each names its row, so that a blend
  // walks the runs alone, not the rows without paint between them.
  struct Run {
    int row, from, to;  // columns, to past the last
  };
  std::vector<int> rowRuns;
  std::vector<Run> runs;

 private:
  mutable std::once_flag m_partsFound;
  mutable std::vector<QRect> m_parts;
};
using TavBlendPicturePtr = std::shared_ptr<const TavBlendPicture>;

// Kept per picture (by its cache key) and form up to a few megabytes, emptied with the symbology
// assets. The parts cover every pixel with paint and its neighbours two pixels around; pictures
// under 64 x 64, or without transparency, are one part. Thread-safe.
TavBlendPicturePtr BlendPictureOf(const QImage& picture, bool premultiplied);

// The page the painter draws on when it is a plain RGB16 picture that Qt draws a moved picture
// or glyph onto pixel by pixel (no clip, full opacity, source over, no view transform), which
// the frame may then blend onto itself; null otherwise.
QImage* PlainPage(QPainter& painter);

// Draws source (a rectangle of picture; the whole when null: Qt drawing it by its parts, the
// frame's own blend by its runs) with its top left at `at` as painter.drawImage(QRectF(at,
// source.size()), picture, source) does, through the blend picture: the same pixels, but for the
// premultiplied copy of a picture of another format, which may differ by a step or two a channel
// (Qt's direct blend rounds otherwise than its general one). An ARGB32 picture drawn as it is
// keeps Qt's pixels, through its general path's arithmetic. Under a turned painter, Qt's own
// drawing of the picture under the same transform onto a transparent picture, kept (16 MB at
// most), blended in Qt's arithmetic: the same pixels. False, and nothing drawn, where the painter
// does more than move or turn, or turns what the frame leaves to Qt (an antialiased painter, a
// premultiplied picture on a painter that does not sample smoothly, a picture the page's edge
// cuts): there the caller draws the picture itself.
bool DrawBlendPicture(QPainter& painter, QPointF at, const QImage& picture, bool premultiplied,
                      QRect source = QRect());
// What DrawBlendPicture(painter, at, picture, premultiplied) draws after painter.translate(place),
// the painter's transform left as it is: on a painter without a transform, one that Qt draws
// under is set only for Qt's drawing.
bool DrawBlendPictureAt(QPainter& painter, QPointF place, QPointF at, const QImage& picture, bool premultiplied);

}  // namespace TavLib
