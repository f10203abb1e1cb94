// A text line laid out once and drawn as drawText(rect, flags, text) draws it.
#include "TavTextLine.h"

#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "TavBlendPicture.h"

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

// Glyphs of more pixels than this Qt may fill as outlines rather than blend from its glyph cache.
constexpr qreal LargestBlendedGlyph = 48;
constexpr qsizetype MostCoverages = 64;                 // fractions of a pixel kept per line
constexpr qsizetype KeptCoverageBytes = 16 << 20;       // and of all lines, roughly
// the bytes the lines keep since their coverages were last let go, and how often they were
std::atomic<qsizetype> keptBytes{0};
std::atomic<int> keptGeneration{0};

// A glyph's coverage over an RGB16 pixel in Qt's arithmetic for a solid pen's glyph there:
// the colour and the pixel each scaled by their share, green in eight bits of the share, red
// and blue in six, and summed; none and full coverage exact.
inline quint16 scaled(quint16 x, quint32 a)
{
  a += 1;
  quint32 t = (((x & 0x07e0u) * a) >> 8) & 0x07e0u;
  t |= (((x & 0xf81fu) * (a >> 2)) >> 6) & 0xf81fu;
  return quint16(t);
}

// A blend step over an RGB16 pixel, one or eight in a vector's lanes, in Qt's arithmetic for a
// solid pen's glyph (as `scaled`, each channel apart in sixteen bits): the pixel becomes the
// pen's colour scaled by the coverage plus the pixel scaled by 255 less it, `share` being 256
// less the coverage. A coverage of 0 leaves the pixel as it is; one of 255 sets it to the colour.
template <class P>
__attribute__((always_inline)) inline P blendStep(P pixel, P colour, P share)
{
  const P quarter = share >> 2;
  const P red = (((pixel >> 11) * quarter) << 5) & 0xf800u;
  const P green = ((((pixel >> 5) & 63u) * share) >> 3) & 0x07e0u;
  const P blue = ((pixel & 31u) * quarter) >> 6;
  return P(colour + (red | green | blue));
}

using Lanes16 = quint16 __attribute__((vector_size(16)));
using Bytes16 = uchar __attribute__((vector_size(16)));
using Words2 = quint64 __attribute__((vector_size(16)));
constexpr int Lanes = 8;

// Whether the eight pixels from `p` on are all 0.
inline bool clearPixels8(const QRgb* p)
{
  Words2 w[2];
  std::memcpy(w, p, sizeof w);
  const Words2 any = w[0] | w[1];
  return (any[0] | any[1]) == 0;
}

// Whether the 32 pixels from `p` on are all 0.
inline bool clearPixels32(const QRgb* p)
{
  Words2 w[8];
  std::memcpy(w, p, sizeof w);
  const Words2 any = ((w[0] | w[1]) | (w[2] | w[3])) | ((w[4] | w[5]) | (w[6] | w[7]));
  return (any[0] | any[1]) == 0;
}

inline quint16 covered(quint32 coverage, quint16 page, quint16 colour)
{
  if (coverage == 255) return colour;
  return quint16(scaled(colour, coverage) + scaled(page, 255 - coverage));
}

// A pen the line blends itself: solid and opaque.
bool blendablePen(const QPen& pen)
{
  return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern && pen.color().isValid() &&
         pen.color().rgba64().isOpaque();
}

}  // namespace

// What the passes of a line at one fraction of a pixel in two colours do to each page pixel
// they cover, in the order Qt blends them (the eight steps around, then the text; within a
// pass the glyphs in turn, a later one over an earlier where they meet): the last full coverage
// sets the pixel to its pen's colour, and the partial coverages after it are blended in turn,
// over the page's own pixel where none covers it fully. Places from the page pixel the line's
// origin falls in.
struct TavTextLine::Coverage {
  QRect rect;  // the pixels the passes cover
  // row j's groups of up to eight pixels side by side are groups[rowGroups[j]] up to
  // groups[rowGroups[j + 1]]; a group may span pixels the passes do not cover, given steps of
  // no coverage
  struct Group {
    int column;           // its first pixel's within rect
    quint16 length = 0;   // its steps' bytes, 3 * m a step
    quint8 m = 0;         // its pixels
  };
  std::vector<int> rowGroups;
  std::vector<Group> groups;
  // the groups' steps in turn, 3 * m bytes a step: its m colours (16 bits each, the pen's
  // colour scaled by the coverage), then its m keeps (255 less the coverage, the page's share
  // less one). A pixel of fewer steps than its group is given steps of no coverage; one covered
  // fully, a step of its colour at full coverage. A step of a group of fewer pixels is read as
  // eight: its colours then reach up to 13 bytes past its own, and so many bytes end the steps.
  std::vector<uchar> bytes;
  static constexpr quint32 MostSteps = 31;  // a pixel's, where glyphs overlap there
};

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
    m_blendable = !glyphs.isEmpty() && m_runs.front().rawFont().pixelSize() <= LargestBlendedGlyph &&
                  std::all_of(places.begin(), places.end(), [](QPointF p) { return p.x() >= 0 && p.y() >= 0; });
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

// Qt's own glyphs: each glyph drawn alone in white onto a transparent premultiplied picture, in
// a band of its own, at the fraction the line lands at, its alpha there being the glyph's
// coverage.
struct TavTextLine::Bands {
  QImage image;
  int pad = 0;           // about the line's box and a glyph's band
  int w = 0, h = 0;      // the line's box with pad around, a band as high
  int bandW = 0;         // a band's width, pad around
  std::vector<int> shift;  // a glyph's band from the line's box, whole pixels
};

TavTextLine::Bands TavTextLine::bands(int fx, int fy) const
{
  const QGlyphRun& run = m_runs.front();
  const QList<quint32> glyphs = run.glyphIndexes();
  const QList<QPointF> places = run.positions();
  const QRawFont font = run.rawFont();
  Bands drawn;
  const int pad = drawn.pad = int(std::ceil(font.pixelSize())) + 2;
  drawn.w = int(std::ceil(std::max(m_width, m_advance))) + 2 * pad;
  const int h = drawn.h = int(std::ceil(m_height)) + 2 * pad;
  drawn.bandW = int(std::ceil(font.maxCharWidth())) + 2 * pad;
  const int n = int(glyphs.size());
  drawn.image = QImage(drawn.bandW, h * n, QImage::Format_ARGB32_Premultiplied);
  drawn.image.fill(0);
  drawn.shift.resize(static_cast<size_t>(n));
  QPainter painter(&drawn.image);
  painter.setPen(Qt::white);
  for (int i = 0; i < n; ++i) {
    drawn.shift[size_t(i)] = int(std::floor(places[i].x()));
    QGlyphRun one = run;
    one.setGlyphIndexes({glyphs[i]});
    one.setPositions({places[i]});
    painter.drawGlyphRun(QPointF(pad - drawn.shift[size_t(i)] + fx / 64.0, pad + i * h + fy / 64.0), one);
  }
  return drawn;
}

// The passes' coverage from the glyphs' bands; null where a glyph reaches its band's edge or
// is not a plain coverage (a coloured glyph, one drawn with its colours' own coverage).
std::shared_ptr<const TavTextLine::Coverage> TavTextLine::coverage(const Bands& drawn, bool outlined, quint16 outline,
                                                                  quint16 text) const
{
  const int pad = drawn.pad, w = drawn.w, h = drawn.h, bandW = drawn.bandW;
  const std::vector<int>& shift = drawn.shift;
  const int n = int(shift.size());
  const QImage& bands = drawn.image;
  // the glyphs' pixels, glyph by glyph, as places in the line's box with a pixel more around
  // it (w + 2 by h + 2), so that a pass's step from a pixel of the box never leaves it
  const int bw = w + 2;
  const auto boxAt = [bw](int lx, int ly) { return size_t(ly + 1) * size_t(bw) + size_t(lx + 1); };
  std::vector<std::pair<size_t, uchar>> pixels;
  pixels.reserve(size_t(n) * 96);  // a small glyph's pixels, roughly: the list grows seldom
  int x0 = w, x1 = -1, y0 = h, y1 = -1;  // the pixels they cover
  // the bands' rows one after another (a row of 32-bit pixels has no padding), most of them
  // clear: 32 clear pixels, then eight, are passed over at once, whatever rows they lie in
  const QRgb* const bandBits = reinterpret_cast<const QRgb*>(bands.constBits());
  if (bands.bytesPerLine() != qsizetype(sizeof(QRgb)) * bandW) return {};
  const qsizetype all = qsizetype(bandW) * h * n;
  for (qsizetype from = 0; from < all; from += 8) {
    if (from + 32 <= all && from % 32 == 0 && clearPixels32(bandBits + from)) {
      from += 24;
      continue;
    }
    const qsizetype to = std::min(from + 8, all);
    if (to - from == 8 && clearPixels8(bandBits + from)) continue;
    for (qsizetype at = from; at < to; ++at) {
      const QRgb p = bandBits[at];
      if (p == 0) continue;
      const qsizetype bandRow = at / bandW;
      const int x = int(at - bandRow * bandW), i = int(bandRow / h), y = int(bandRow - qsizetype(i) * h);
      const int a = qAlpha(p), lx = x + shift[size_t(i)];
      if (qRed(p) != a || qGreen(p) != a || qBlue(p) != a || x == 0 || y == 0 || x == bandW - 1 || y == h - 1 ||
          lx <= 0 || lx >= w - 1)
        return {};
      pixels.emplace_back(boxAt(lx, y), uchar(a));
      x0 = std::min(x0, lx), x1 = std::max(x1, lx), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  auto cover = std::make_shared<Coverage>();
  if (pixels.empty()) return cover;
  // for each covered pixel in turn: one covered fully, Fixed and its colour; one that shows the
  // page, the number of blends, then each blend's colour share (its pen's colour scaled by its
  // coverage) and in the high half the page's share (255 less the coverage)
  std::vector<quint32> steps;
  constexpr quint32 Fixed = 0x80000000u;
  // each place's coverage: the glyph's where one glyph covers it (most places), 0 where none
  // does, Shared where several do; their coverages in the glyphs' order, the order Qt blends them
  // in (a glyph covers a place once), are then alphas[starts[p]] up to alphas[starts[p + 1]]
  constexpr quint16 Shared = 0x100;
  std::vector<quint16> cell(size_t(bw) * size_t(h + 2), 0);
  bool anyShared = false;
  for (const auto& [at, a] : pixels) {
    if (cell[at] == 0) {
      cell[at] = a;
    } else {
      cell[at] = Shared;
      anyShared = true;
    }
  }
  std::vector<int> starts;
  std::vector<uchar> alphas;
  if (anyShared) {
    starts.assign(cell.size() + 1, 0);
    for (const auto& [at, a] : pixels) ++starts[at + 1];
    for (size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    alphas.resize(pixels.size());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (const auto& [at, a] : pixels) alphas[size_t(next[at]++)] = a;
  }
  // the passes' steps in Qt's order, the text's last: a pass offset by (dx, dy) covers a pixel
  // with the glyphs' coverage of the place (-dx, -dy) from it
  std::ptrdiff_t passes[9];
  size_t passCount = 0;
  if (outlined)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) passes[passCount++] = -std::ptrdiff_t(dy) * bw - dx;
  passes[passCount++] = 0;
  const quint16* const cells = cell.data();
  const int reach = outlined ? 1 : 0;
  cover->rect = QRect(QPoint(x0 - reach, y0 - reach), QPoint(x1 + reach, y1 + reach)).translated(-pad, -pad);
  // row j's runs of covered pixels: runs[rowRuns[j]] up to runs[rowRuns[j + 1]], as columns from,
  // to (past the last) within rect
  std::vector<int> rowRuns;
  std::vector<std::pair<int, int>> runs;
  rowRuns.reserve(size_t(cover->rect.height()) + 1);
  steps.reserve(size_t(cover->rect.width()) * size_t(cover->rect.height()));
  // a place's blends in the passes' order where several glyphs cover one of its places
  std::vector<std::pair<uchar, bool>> blends;
  const auto sharedSteps = [&](size_t here) {
    blends.clear();
    for (size_t k = 0; k < passCount; ++k) {
      const size_t at = size_t(std::ptrdiff_t(here) + passes[k]);
      const quint16 c = cells[at];
      if (c == 0) continue;
      const bool byText = k + 1 == passCount;
      if (c != Shared) {
        blends.emplace_back(uchar(c), byText);
        continue;
      }
      for (int i = starts[at]; i < starts[at + 1]; ++i) blends.emplace_back(alphas[size_t(i)], byText);
    }
    // the last full coverage, and what follows it
    size_t first = 0;
    bool fixed = false;
    quint16 value = 0;
    for (size_t k = 0; k < blends.size(); ++k)
      if (blends[k].first == 255) first = k + 1, fixed = true, value = blends[k].second ? text : outline;
    if (fixed) {
      for (size_t k = first; k < blends.size(); ++k)
        value = covered(blends[k].first, value, blends[k].second ? text : outline);
      steps.push_back(Fixed | value);
      return;
    }
    steps.push_back(quint32(blends.size()));
    for (const auto& [a, byText] : blends)
      steps.push_back(quint32(scaled(byText ? text : outline, a)) | quint32(255 - a) << 16);
  };
  // the passes as many as they are for the line, known to the loop (nine, or the text's alone)
  const auto scan = [&]<size_t PassCount>() {
    // the last pass draws the text, the others its outline
    const auto colourOf = [&](size_t k) { return k + 1 == PassCount ? text : outline; };
    for (int y = y0 - reach; y <= y1 + reach; ++y) {
      rowRuns.push_back(int(runs.size()));
      bool inRun = false;
      // the row's places and those above and below, from the place at x
      const quint16* const mid = cells + boxAt(0, y);
      const quint16* const above = mid - bw;
      const quint16* const below = mid + bw;
      for (int x = x0 - reach; x <= x1 + reach; ++x) {
        const size_t here = boxAt(x, y);
        // the passes' coverages of the place, one glyph's each but where one is Shared, in the
        // passes' order: a pass offset by (dx, dy) takes the place (-dx, -dy) from it
        quint16 c[9];
        if constexpr (PassCount == 9) {
          c[0] = below[x + 1], c[1] = mid[x + 1], c[2] = above[x + 1];
          c[3] = below[x], c[4] = above[x];
          c[5] = below[x - 1], c[6] = mid[x - 1], c[7] = above[x - 1];
          c[8] = mid[x];
        } else {
          c[0] = mid[x];
        }
        quint16 any = 0;
        for (size_t k = 0; k < PassCount; ++k) any |= c[k];
        if (any == 0) {
          inRun = false;
          continue;
        }
        const int column = x - (x0 - reach);
        if (!inRun) runs.emplace_back(column, column + 1);
        runs.back().second = column + 1;
        inRun = true;
        if ((any & Shared) != 0) {
          sharedSteps(here);
          continue;
        }
        // the last full coverage sets the pixel, the coverages after it blend over that
        size_t last = PassCount;
        for (size_t k = 0; k < PassCount; ++k)
          if (c[k] == 255) last = k;
        if (last < PassCount) {
          quint16 value = colourOf(last);
          for (size_t k = last + 1; k < PassCount; ++k)
            if (c[k] != 0) value = covered(c[k], value, colourOf(k));
          steps.push_back(Fixed | value);
          continue;
        }
        const size_t count = steps.size();
        steps.push_back(0);
        quint32 blended = 0;
        for (size_t k = 0; k < PassCount; ++k) {
          if (c[k] == 0) continue;
          steps.push_back(quint32(scaled(colourOf(k), c[k])) | quint32(255 - c[k]) << 16);
          ++blended;
        }
        steps[count] = blended;
      }
    }
  };
  if (passCount == 9)
    scan.operator()<9>();
  else
    scan.operator()<1>();
  rowRuns.push_back(int(runs.size()));
  // each row's pixels in groups of up to eight side by side, a group's steps as many as its
  // pixel of most steps has: the groups that blend the row in the fewest instructions, a group
  // costing about as much as a step, found by the least cost from each pixel to the row's end.
  // A group may take in pixels no pass covers between runs (no steps of their own).
  const auto countOf = [](const quint32* at) { return (*at & Fixed) != 0 ? 1u : *at; };
  const auto nextOf = [](const quint32* at) { return at + ((*at & Fixed) != 0 ? 1 : 1 + *at); };
  constexpr int GroupCost = 6, StepCost = 5;  // a group's instructions and a step's, roughly
  struct Group {
    int column, m;
    quint32 layers;
  };
  std::vector<Group> groups;
  // by column from the row's first covered pixel: its steps (0 where uncovered, and for Lanes
  // columns past the row's last, so that a group reaching past it costs no less than one ending
  // there), the least cost from there to the row's end, and the group from there of that cost
  std::vector<int> counts, best;
  std::vector<Group> choice;
  // each sized once: a row spans the rect's width at most, and a group takes a covered pixel at least
  counts.reserve(size_t(cover->rect.width()) + Lanes);
  best.reserve(size_t(cover->rect.width()) + Lanes);
  choice.reserve(size_t(cover->rect.width()));
  size_t coveredPixels = 0;
  for (const auto& [from, to] : runs) coveredPixels += size_t(to - from);
  groups.reserve(coveredPixels);
  cover->rowGroups.reserve(size_t(cover->rect.height()) + 1);
  const quint32* step = steps.data();
  for (size_t j = 0; j + 1 < rowRuns.size(); ++j) {
    cover->rowGroups.push_back(int(groups.size()));
    const auto* const first = runs.data() + rowRuns[j];
    const auto* const end = runs.data() + rowRuns[j + 1];
    if (first == end) continue;
    const int from = first->first, span = (end - 1)->second - from;
    counts.assign(size_t(span) + Lanes, 0);
    for (const auto* run = first; run != end; ++run)
      for (int x = run->first; x < run->second; ++x, step = nextOf(step)) counts[size_t(x - from)] = int(countOf(step));
    best.assign(size_t(span) + Lanes, 0);
    choice.resize(size_t(span));
    for (int i = span - 1; i >= 0; --i) {
      const size_t at = size_t(i);
      if (counts[at] == 0) {
        best[at] = best[at + 1];
        continue;
      }
      int layers = 0, least = std::numeric_limits<int>::max(), m = 0, mostSteps = 0;
      for (int k = 1; k <= Lanes; ++k) {
        layers = std::max(layers, counts[at + size_t(k) - 1]);
        if (const int cost = StepCost * layers + best[at + size_t(k)]; cost < least) least = cost, m = k, mostSteps = layers;
      }
      best[at] = GroupCost + least;
      choice[at] = Group{from + i, m, quint32(mostSteps)};
    }
    for (int i = 0; i < span;) {
      if (counts[size_t(i)] == 0) {
        ++i;
        continue;
      }
      const Group& group = choice[size_t(i)];
      if (group.layers > Coverage::MostSteps) return {};
      groups.push_back(group);
      i += group.m;
    }
  }
  cover->rowGroups.push_back(int(groups.size()));
  size_t lanes = 0;
  for (const Group& g : groups) lanes += size_t(g.m) * g.layers;
  cover->groups.reserve(groups.size());
  cover->bytes.assign(3 * lanes + 2 * (Lanes - 1), 0);
  // the steps again in the groups' order, row by row
  size_t g = 0;
  uchar* at = cover->bytes.data();  // the group's first step
  step = steps.data();
  for (size_t j = 0; j + 1 < rowRuns.size(); ++j) {
    const auto* run = runs.data() + rowRuns[j];
    const auto* const end = runs.data() + rowRuns[j + 1];
    for (; g < size_t(cover->rowGroups[j + 1]); ++g) {
      const Group& group = groups[g];
      const size_t m = size_t(group.m), stride = 3 * m;
      cover->groups.push_back(Coverage::Group{group.column, quint16(stride * group.layers), quint8(m)});
      for (size_t s = 0; s < group.layers; ++s) std::memset(at + s * stride + 2 * m, 255, m);  // no coverage
      for (size_t p = 0; p < m; ++p) {
        const int x = group.column + int(p);
        while (run != end && run->second <= x) ++run;
        if (run == end || x < run->first) continue;  // between runs: no steps
        if ((*step & Fixed) != 0) {
          const quint16 colour = quint16(*step);
          std::memcpy(at + 2 * p, &colour, 2);
          at[2 * m + p] = 0;
        } else {
          for (quint32 s = 0; s < *step; ++s) {
            const quint16 colour = quint16(step[1 + s]);
            std::memcpy(at + s * stride + 2 * p, &colour, 2);
            at[s * stride + 2 * m + p] = uchar(step[1 + s] >> 16);
          }
        }
        step = nextOf(step);
      }
      at += stride * group.layers;
    }
  }
  return cover;
}

namespace {

// A group's m pixels from `pixel` blended by its steps from `steps` up to `end` (3 * m bytes a
// step), eight a step; those past m left as they were.
__attribute__((always_inline)) inline void blendGroup(quint16* pixel, int m, const uchar* steps, const uchar* end)
{
  // a group of m pixels keeps the step's blend in its first m lanes (m below Lanes)
  constexpr quint16 On = 0xffff;
  static constexpr Lanes16 firstLanes[Lanes] = {{0, 0, 0, 0, 0, 0, 0, 0},         {On, 0, 0, 0, 0, 0, 0, 0},
                                                {On, On, 0, 0, 0, 0, 0, 0},       {On, On, On, 0, 0, 0, 0, 0},
                                                {On, On, On, On, 0, 0, 0, 0},     {On, On, On, On, On, 0, 0, 0},
                                                {On, On, On, On, On, On, 0, 0},   {On, On, On, On, On, On, On, 0}};
  const size_t stride = 3 * size_t(m);
  Lanes16 before, v;
  std::memcpy(&before, pixel, sizeof before);
  v = before;
  for (const uchar* s = steps; s != end; s += stride) {
    Lanes16 colour;
    quint64 eight;
    std::memcpy(&colour, s, sizeof colour);
    std::memcpy(&eight, s + 2 * m, sizeof eight);
    const Bytes16 keep = Bytes16(Words2{eight, 0});
    const Lanes16 wide =
        Lanes16(__builtin_shufflevector(keep, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    v = blendStep(v, colour, wide + 1);
  }
  if (m < Lanes) v = before ^ ((v ^ before) & firstLanes[m]);
  std::memcpy(pixel, &v, sizeof v);
}

}  // namespace

// The passes' coverage onto the page with the line's origin in pixel (ox, oy), cut to the page.
// A group's eight pixels a step where its eight from the first lie on the page (those past a
// group of fewer left as they were), pixel by pixel where not.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TavTextLine::blendOnto(QImage& page, int ox, int oy, const Coverage& cover)
{
  const QRect onPage = cover.rect.translated(ox, oy);
  if (onPage.isEmpty()) return;
  const bool inside = page.rect().contains(onPage);
  if (!inside && !page.rect().intersects(onPage)) return;
  uchar* const bits = page.bits();
  const qsizetype pageLine = page.bytesPerLine();
  const int pageWidth = page.width(), pageHeight = page.height();  // a call each to QImage
  const Coverage::Group* group = cover.groups.data();
  const uchar* steps = cover.bytes.data();  // the group's first
  if (inside && onPage.right() + Lanes <= pageWidth) {
    // every group's eight pixels on the page
    uchar* line = bits + onPage.y() * pageLine + 2 * qsizetype(onPage.x());
    for (int j = 0; j < onPage.height(); ++j, line += pageLine) {
      quint16* const row = reinterpret_cast<quint16*>(line);
      for (const Coverage::Group* const last = cover.groups.data() + cover.rowGroups[size_t(j) + 1]; group != last;
           ++group) {
        const uchar* const end = steps + group->length;
        blendGroup(row + group->column, group->m, steps, end);
        steps = end;
      }
    }
    return;
  }
  for (int j = 0; j < onPage.height(); ++j) {
    const int y = onPage.y() + j;
    const bool rowOn = y >= 0 && y < pageHeight;
    quint16* const row = rowOn ? reinterpret_cast<quint16*>(bits + y * pageLine) : nullptr;
    for (const Coverage::Group* const last = cover.groups.data() + cover.rowGroups[size_t(j) + 1]; group != last;
         ++group) {
      const int m = group->m;
      const uchar* const end = steps + group->length;
      const int x = onPage.x() + group->column;
      if ((inside || (rowOn && x >= 0)) && x + Lanes <= pageWidth) {
        blendGroup(row + x, m, steps, end);
      } else {
        const size_t stride = 3 * size_t(m);
        for (int p = 0; p < m; ++p) {
          if (!(rowOn && x + p >= 0 && x + p < pageWidth)) continue;
          quint32 v = row[x + p];
          for (const uchar* s = steps; s != end; s += stride) {
            quint16 colour;
            std::memcpy(&colour, s + 2 * p, sizeof colour);
            v = blendStep<quint32>(v, colour, s[2 * m + p] + 1u);
          }
          row[x + p] = quint16(v);
        }
      }
      steps = end;
    }
  }
}

// Whether the blend gives Qt's pixels where this process draws (its glyph formats and gamma
// are the platform's), asked once, on the first line blended: Qt's passes and the blend's of
// the line at its fraction over a page of noise, in the outline's and the text's colours.
bool TavTextLine::blendAgrees(int fx, int fy, const QPen* outline, const QPen& text, const Kept& kept) const
{
  const Coverage& cover = *kept.cover;
  static std::atomic<int> agrees{-1};
  if (const int known = agrees.load(); known >= 0) return known == 1;
  if (cover.bytes.empty()) return true;  // nothing to tell by
  const QRect rect = cover.rect.translated(0, kept.dy);
  const int margin = 2 - std::min(rect.left(), rect.top());
  QImage byQt(rect.right() + margin + 2, rect.bottom() + margin + 2, QImage::Format_RGB16);
  quint32 state = 2463534242u;
  for (int y = 0; y < byQt.height(); ++y) {
    quint16* row = reinterpret_cast<quint16*>(byQt.scanLine(y));
    for (int x = 0; x < byQt.width(); ++x) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      row[x] = quint16(state);
    }
  }
  QImage byLine = byQt.copy();
  {
    QPainter painter(&byQt);
    const QPointF at(margin + fx / 64.0, margin + fy / 64.0);
    if (outline != nullptr) {
      painter.setPen(*outline);
      painter.drawGlyphRun(at, m_around);
    }
    painter.setPen(text);
    painter.drawGlyphRun(at, m_runs.front());
  }
  blendOnto(byLine, margin, margin + kept.dy, cover);
  const bool same = byQt == byLine;
  agrees.store(same ? 1 : 0);
  return same;
}

namespace {

// Whether picture `a` shows picture `b` (of its size) moved down by `rows` (-1, 0 or 1), the
// row moved in clear and the row moved out clear.
bool movedByRows(const QImage& a, const QImage& b, int rows)
{
  const size_t line = size_t(a.bytesPerLine()), edge = line * size_t(std::abs(rows));
  const size_t moved = line * size_t(a.height()) - edge;
  const uchar* const pa = a.constBits();
  const uchar* const pb = b.constBits();
  const auto clear = [edge](const uchar* p) { return std::all_of(p, p + edge, [](uchar c) { return c == 0; }); };
  if (rows >= 0) return clear(pa) && clear(pb + moved) && std::memcmp(pa + edge, pb, moved) == 0;
  return clear(pb) && clear(pa + moved) && std::memcmp(pa, pb + edge, moved) == 0;
}

}  // namespace

// The passes' coverage at the fraction for the colours, kept by the line. Where Qt places glyphs
// at whole rows, fractions of a row draw the same glyphs a row apart: a coverage kept at another
// row fraction serves where Qt's glyphs here are its own moved by whole rows.
TavTextLine::Kept TavTextLine::kept(int fx, int fy, bool outlined, quint16 outlineColour, quint16 textColour) const
{
  QMutexLocker lock(&m_mutex);
  const quint64 kind = quint64(outlined) << 32 | quint64(outlineColour) << 16 | textColour;
  const quint64 key = quint64(fx * 64 + fy) << 33 | kind;
  // every line lets its coverages go once all together keep too many bytes
  if (const int generation = keptGeneration.load(); generation != m_generation) {
    m_coverage.clear();
    m_generation = generation;
  }
  if (const auto found = m_coverage.constFind(key); found != m_coverage.constEnd()) return *found;
  const Bands drawn = bands(fx, fy);
  Kept cover;
  const auto other = std::find_if(m_coverage.constKeyValueBegin(), m_coverage.constKeyValueEnd(), [&](const auto& e) {
    return (e.first & ((quint64(1) << 33) - 1)) == kind && int(e.first >> 33) / 64 == fx && e.second.cover;
  });
  if (other != m_coverage.constKeyValueEnd()) {
    const Bands there = bands(fx, int((*other).first >> 33) % 64);
    const Kept& at = (*other).second;
    // its glyphs' rows once moved, which must stay off the bands' edges as its own did
    const int reach = outlined ? 1 : 0;
    const QRect rows = at.cover->rect.adjusted(0, reach, 0, -reach).translated(0, drawn.pad + at.dy);
    for (const int k : {0, -1, 1})
      if ((rows.isEmpty() || (rows.top() + k >= 1 && rows.bottom() + k <= drawn.h - 2)) &&
          movedByRows(drawn.image, there.image, k)) {
        cover = Kept{at.cover, at.dy + k};
        break;
      }
  }
  if (!cover.cover) {
    cover.cover = coverage(drawn, outlined, outlineColour, textColour);
    if (m_reach.isNull() && cover.cover && !cover.cover->rect.isEmpty())
      m_reach = outlined ? cover.cover->rect.adjusted(1, 1, -1, -1) : cover.cover->rect;
    const Coverage* c = cover.cover.get();
    const qsizetype bytes = c != nullptr ? qsizetype(sizeof(Coverage) + c->bytes.size() +
                                                     c->groups.size() * sizeof(c->groups[0]) +
                                                     c->rowGroups.size() * sizeof(int))
                                         : 0;
    if (keptBytes.fetch_add(bytes) + bytes > KeptCoverageBytes) {
      keptBytes.store(0);
      keptGeneration.fetch_add(1);
    }
  }
  if (m_coverage.size() >= MostCoverages) m_coverage.clear();
  m_coverage.insert(key, cover);
  return cover;
}

bool TavTextLine::DrawOnPage(QPainter& painter, const QRectF& rect, int flags, const QPen* outline,
                             const QPen& text) const
{
  if (!m_blendable || (flags & ~AlignmentFlags) != 0 || painter.layoutDirection() != m_direction ||
      !painter.testRenderHint(QPainter::TextAntialiasing) || !blendablePen(text) ||
      (outline != nullptr && !blendablePen(*outline)))
    return false;
  const QTransform t = painter.combinedTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  QImage* page = PlainPage(painter);
  if (page == nullptr) return false;
  bool clip = false;
  const QPointF at = origin(rect, flags, &clip) + QPointF(t.dx(), t.dy());
  // Qt places a glyph by its position cut to 64ths of a pixel toward zero: left of or above the
  // page that is not the fraction's floor (a label wholly right of or below the page is drawn
  // as Qt draws it, not at all)
  if (clip || !(std::abs(at.x()) < 1 << 20 && std::abs(at.y()) < 1 << 20)) return false;
  const quint16 outlineColour = outline != nullptr ? outline->color().rgba64().toRgb16() : quint16(0);
  const quint16 textColour = text.color().rgba64().toRgb16();
  const double lowest = outline != nullptr ? 1 : 0;
  if (at.x() < lowest || at.y() < lowest) {
    // drawn by Qt unless wholly off the page: the glyphs' pixels at one fraction tell where they
    // reach, to within a pixel at any other (taken at no fraction where none was yet)
    QRect reach;
    {
      QMutexLocker lock(&m_mutex);
      reach = m_reach;
    }
    if (reach.isNull()) {
      const Kept whole = kept(0, 0, outline != nullptr, outlineColour, textColour);
      if (!whole.cover) return false;
      reach = whole.cover->rect.translated(0, whole.dy);
    } else if (outline != nullptr) {
      reach.adjust(-1, -1, 1, 1);
    }
    return !reach.adjusted(-2, -2, 2, 2)
                .translated(int(std::floor(at.x())), int(std::floor(at.y())))
                .intersects(page->rect());
  }
  const int ox = int(at.x()), oy = int(at.y());
  const int fx = int((at.x() - ox) * 64), fy = int((at.y() - oy) * 64);
  const Kept cover = kept(fx, fy, outline != nullptr, outlineColour, textColour);
  if (!cover.cover || !blendAgrees(fx, fy, outline, text, cover)) return false;
  blendOnto(*page, ox, oy + cover.dy, *cover.cover);
  return true;
}

}  // namespace TavLib
