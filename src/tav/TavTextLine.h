// One line of text laid out once as QPainter::drawText(rect, flags, text) lays it out, then
// drawn at many rectangles (the nine passes of an outlined label, every label of the text)
// with the pixels drawText gives there.
#pragma once

#include <QPen>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace TavLib {

class TavTextLine {
 public:
  // The text laid out for the font on the device in a painter's layout direction; null where
  // drawText lays it out otherwise than as one plain line (line breaks, tabs, mnemonics, length
  // variants, decorated fonts, right-to-left painters), the caller then drawing by drawText.
  static std::shared_ptr<TavTextLine> Create(const QString& text, const QFont& font, const QPaintDevice* device,
                                             Qt::LayoutDirection direction);
  // Whether Draw stands for drawText(rect, flags, text) on this painter: flags of alignment
  // only, the painter's layout direction the line's, a pen that draws.
  bool Drawable(const QPainter& painter, int flags) const;
  // What painter.drawText(rect, flags, text) draws, the painter's font being the layout's.
  void Draw(QPainter& painter, const QRectF& rect, int flags) const;
  // What Draw draws at rect moved by each of the eight one-pixel steps around it (columns left
  // to right, each top to bottom), in one drawing call; false, and nothing drawn, where that
  // would not give the same pixels (a line of several runs, one the rectangle clips, a painter
  // that does more than move, a device other than a picture).
  bool DrawAround(QPainter& painter, const QRectF& rect, int flags) const;
  // What DrawAround with the outline colour (where there is one) and then Draw with the text's
  // colour draw, blended by the line itself straight onto the painter's RGB16 page in Qt's own
  // arithmetic for a glyph's coverage there, pass by pass, from the glyphs' coverage taken once
  // per fraction of a pixel the line lands at; false, and nothing drawn, where that would not
  // give Qt's pixels (a clipped or turned painter, another device, a pen of a brush or not
  // opaque, a line of several runs or reaching above or left of the page, glyphs Qt does not
  // draw from its glyph cache, or that reach out of their bands where their coverage is taken).
  // The painter's pen is left as it is.
  bool DrawOnPage(QPainter& painter, const QRectF& rect, int flags, const QPen* outline, const QPen& text) const;

  TavTextLine(const QString& text, const QFont& font, const QPaintDevice* device, Qt::LayoutDirection direction);

 private:
  struct Coverage;
  struct Bands;
  // a coverage kept for a fraction: one taken there, or at another fraction where Qt's glyphs
  // are the same moved by whole rows
  struct Kept {
    std::shared_ptr<const Coverage> cover;
    int dy = 0;  // the rows the glyphs lie below where the coverage was taken
  };
  QPointF origin(const QRectF& rect, int flags, bool* clip) const;
  Bands bands(int fx, int fy) const;
  std::shared_ptr<const Coverage> coverage(const Bands& drawn, bool outlined, quint16 outline, quint16 text) const;
  Kept kept(int fx, int fy, bool outlined, quint16 outline, quint16 text) const;
  static void blendOnto(QImage& page, int ox, int oy, const Coverage& cover);
  bool blendAgrees(int fx, int fy, const QPen* outline, const QPen& text, const Kept& cover) const;

  mutable QMutex m_mutex;  // drawing the layout fills caches of its own
  QTextLayout m_layout;
  QList<QGlyphRun> m_runs;  // the line's glyphs with their places from its origin, drawn so onto
                            // a picture the painter merely moves (a turned painter, or another
                            // device, draws them otherwise than the layout does)
  QGlyphRun m_around;       // a line of one run: its glyphs at the eight steps around, in turn
  // the passes' coverage by the fraction of a pixel, in 64ths, the line's origin lands at,
  // whether outlined and the pens' RGB16 colours (key: fx * 64 + fy, outlined, outline colour,
  // text colour, from the high bits; null where it cannot be blended so)
  mutable QHash<quint64, Kept> m_coverage;
  mutable int m_generation = 0;  // of the coverages kept (all lines let theirs go together)
  mutable QRect m_reach;  // the glyphs' pixels at the fraction of the first coverage taken (null
                          // before): where they reach, to within a pixel, at any fraction
  bool m_blendable = false;  // one run of small glyphs none of which is placed left of or above the origin
  Qt::LayoutDirection m_direction;
  qreal m_height = 0;   // the line's ascent and descent
  qreal m_width = 0;    // its natural width, by which drawText decides to clip
  qreal m_advance = 0;  // its advance, by which it is aligned
};

}  // namespace TavLib
