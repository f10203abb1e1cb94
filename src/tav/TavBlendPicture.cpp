// Pictures as the frame blends them where the painter merely moves them: cut into the
// rectangles that hold paint, premultiplied where asked, kept per picture.
#include "TavBlendPicture.h"

#include <QHash>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "TavPaintedImage.h"
#include "TavPainterStateSaver.h"
#include "TavS52SymbologyAssets.h"

namespace TavLib {

namespace {

constexpr int Cell = 8;                 // the parts are made of cells this side
constexpr int Margin = 2;               // transparent pixels kept around paint
constexpr qsizetype Large = 64 * 64;    // smaller pictures are one part
constexpr qsizetype KeptBytes = 16 << 20;
constexpr int RunGap = 16;              // fewer pixels of 0 than this between two stretches: one run

// What a cache of pictures keeps is let go with the symbology assets, or all of it past KeptBytes.
template <class Kept>
void forgetStale(Kept& kept, qsizetype& bytes, int& clears)
{
  const int now = TavS52SymbologyAssets::instance()->clearCount();
  if (now != clears || bytes > KeptBytes) {
    kept.clear();
    bytes = 0;
    clears = now;
  }
}

// Whether the eight pixels from `p` on are all 0: most of a large picture (a light sector's) is
// clear, and is passed over so eight pixels at a time.
inline bool clear8(const quint32* p)
{
  quint64 w[4];
  std::memcpy(w, p, sizeof w);
  return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// Which cells of the picture hold paint or lie within Margin of it, a row of cells at a time.
std::vector<std::vector<bool>> paintedCells(const QImage& picture)
{
  const int w = picture.width(), h = picture.height();
  const int columns = (w + Cell - 1) / Cell, rows = (h + Cell - 1) / Cell;
  std::vector<std::vector<bool>> cells(size_t(rows), std::vector<bool>(size_t(columns), false));
  // the rows found from the pixels' start: QImage answers a row through a call each
  const uchar* const bits = picture.constBits();
  const qsizetype bytesPerLine = picture.bytesPerLine();
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(bits + y * bytesPerLine);
    for (int x = 0; x < w; ++x) {
      if (x + 8 <= w && clear8(line + x)) {
        x += 7;
        continue;
      }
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
std::vector<QRect> partsOf(const QImage& picture)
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
  blend->cut = picture.hasAlphaChannel() && qsizetype(picture.width()) * picture.height() >= Large;
  if (blend->image.format() == QImage::Format_ARGB32_Premultiplied) {
    blend->own = blend->image;
  } else if (blend->image.format() == QImage::Format_ARGB32) {
    blend->own = blend->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blend->general = true;
  }
  if (!blend->own.isNull()) {
    const QImage& image = blend->own;
    blend->ownBits = image.constBits();
    blend->ownLine = image.bytesPerLine();
    // gathered in the thread's buffer, which keeps its room, and copied at its size: a
    // picture's list then takes a block instead of one at every growth
    thread_local std::vector<TavBlendPicture::Run> runs;
    runs.clear();
    // the sides read once: QImage answers them through a call each
    const int width = image.width(), height = image.height();
    blend->rowRuns.reserve(size_t(height) + 1);
    for (int y = 0; y < height; ++y) {
      const size_t first = runs.size();
      blend->rowRuns.push_back(int(first));
      const quint32* line = reinterpret_cast<const quint32*>(blend->ownBits + y * blend->ownLine);
      for (int x = 0; x < width;) {
        if (x + 8 <= width && clear8(line + x)) {
          x += 8;
          continue;
        }
        if (line[x] == 0) {
          ++x;
          continue;
        }
        const int from = x;
        while (x < width && line[x] != 0) ++x;
        if (runs.size() > first && from - runs.back().to < RunGap)
          runs.back().to = x;
        else
          runs.push_back({y, from, x});
      }
    }
    blend->rowRuns.push_back(int(runs.size()));
    blend->runs.assign(runs.begin(), runs.end());
  }
  return blend;
}

}  // namespace

const std::vector<QRect>& TavBlendPicture::parts() const
{
  std::call_once(m_partsFound, [this] {
    if (!cut) return;
    m_parts = partsOf(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32));
    if (m_parts.size() == 1 && m_parts.front() == image.rect()) m_parts.clear();
  });
  return m_parts;
}

namespace {

// d, an RGB16 pixel widened to 32 bits, or eight in a vector's lanes, becomes the premultiplied
// pixel s over it in Qt's arithmetic for a page of that format (its SourceOver blend of
// ARGB32_Premultiplied onto RGB16 at full opacity). A pixel of 0 leaves d as it is; an opaque
// one gives its own RGB16 value. (Vectors by reference: a vector of AVX2's size passed by value
// would take another calling convention.)
template <class P>
__attribute__((always_inline)) inline void over(const P& s, P& d)
{
  const P ia = 255 - (s >> 24);
  const P r = (d & 0xf800u) * ia, g = (d & 0x07e0u) * ia, b = (d & 0x001fu) * ia;
  const P rr = ((s >> 8) & 0xf800u) + ((r + (r >> 8) + (0x80u << 8)) >> 8);
  const P rg = ((s >> 5) & 0x07e0u) + ((g + (g >> 8) + (0x80u << 3)) >> 8);
  const P rb = ((s >> 3) & 0x001fu) + ((b + (b >> 8) + (0x80u >> 3)) >> 8);
  d = (rr & 0xf800u) | (rg & 0x07e0u) | rb;
}

// The same where the painter samples smoothly and the picture lands on whole pixels: Qt then
// blends in eight bits a channel, the page's pixel widened (a channel's top bits repeated below
// it) and the sum cut back to RGB16. Red and blue widen by one product, whose four copies of
// them fall on bits apart: red's at 14 and 19, blue's at 3 and 8; green by another, its copies
// at 5 and 11. Green alone in its lane, its rounding carries into nothing.
template <class P>
__attribute__((always_inline)) inline void overWidened(const P& s, P& d)
{
  const P copies = (d & 0xf81fu) * 264u;
  const P redBlue = (copies & 0xff00f8u) | ((copies >> 5) & 7u);
  const P green = ((d & 0x07e0u) * 65u) >> 9;
  const P ia = 255 - (s >> 24);
  P rb = redBlue * ia;
  rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  P g = green * ia;
  g = (g + (g >> 8) + 0x80u) & 0xff00u;
  const P sum = s + (g | rb);
  d = ((sum >> 8) & 0xf800u) | ((sum >> 5) & 0x07e0u) | ((sum >> 3) & 0x001fu);
}

// The AVX2 steps are GCC's: its processor targets of a function are what they are written for
// (clang checks an assembler operand against the file's own target and refuses AVX2's registers).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TAV_BLEND_AVX2 1
#else
#define TAV_BLEND_AVX2 0
#endif

using Lanes32 = quint32 __attribute__((vector_size(32)));
using Lanes16 = quint16 __attribute__((vector_size(16)));
constexpr int Lanes = 8;

// The eight page pixels from d on, each widened to 32 bits. With AVX2, as eight pixels
// interleaved with zeros, which GCC makes one load-and-widen (its conversion of the vector takes
// two halves and joins them); elsewhere by conversion, which the interleave would make lane by lane.
template <bool Avx2>
__attribute__((always_inline)) inline void widen(const quint16* d, Lanes32& wide)
{
  Lanes16 page;
  std::memcpy(&page, d, sizeof page);
  if constexpr (Avx2) {
    static_assert(std::endian::native == std::endian::little, "a pixel's zeros are its lane's high half");
    using Interleaved = quint16 __attribute__((vector_size(32)));
    const Interleaved both =
        __builtin_shufflevector(page, Lanes16{}, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    std::memcpy(&wide, &both, sizeof wide);
  } else {
    wide = __builtin_convertvector(page, Lanes32);
  }
}

// Eight blended pixels, each in its lane's low half (the high half 0), as RGB16 pixels. With
// AVX2, by its pack, which saturates: no lane is past 16 bits, so none changes, and the mask a
// conversion puts first is spared (GCC knows nothing of the lanes' range); its halves' packs
// joined by a shuffle. Written as the instruction itself: its intrinsic would not inline into
// these templates, which take the processor target of the function they are inlined into.
template <bool Avx2>
__attribute__((always_inline)) inline Lanes16 narrow(const Lanes32& wide)
{
  if constexpr (Avx2) {
#if TAV_BLEND_AVX2
    using Quads = quint64 __attribute__((vector_size(32)));
    using Pairs = quint64 __attribute__((vector_size(16)));
    Quads packed;
    asm("vpackusdw %1, %1, %0" : "=x"(packed) : "x"(wide));
    const Pairs both = __builtin_shufflevector(packed, packed, 0, 2);
    Lanes16 pixels;
    std::memcpy(&pixels, &both, sizeof pixels);
    return pixels;
#else
    static_assert(!Avx2, "the AVX2 steps are built by GCC only");
#endif
  } else {
    return __builtin_convertvector(wide, Lanes16);
  }
}

// The eight page pixels from d on with the eight picture pixels from s over them.
template <bool Widened, bool Avx2>
__attribute__((always_inline)) inline Lanes16 over8(const quint32* s, const quint16* d)
{
  Lanes32 source;
  std::memcpy(&source, s, sizeof source);
  Lanes32 wide;
  widen<Avx2>(d, wide);
  if (Widened)
    overWidened(source, wide);
  else
    over(source, wide);
  return narrow<Avx2>(wide);
}

// The runs from `run` up to `end` blended onto the page from the picture's pixels: own pixel
// (column, row) goes to the page's pixel at address pageAt + row * pageLine + column * 2 (pageAt
// that of the picture's pixel (0, 0), off the page where the picture is cut: an address only, in
// unsigned arithmetic, which wraps); only the picture's columns lo up to hi (cut: the runs may
// reach past them), at least a step of them. Eight pixels a step; a run's last step ends at its
// end, blended before the steps it overlaps change the page. A shorter run is that one step,
// reaching into the pixels of 0 beside it (runs lie RunGap apart at least), which it leaves as
// they are. The rows are the runs' own: rows without paint cost nothing.
template <bool Widened, bool Avx2, bool Cut>
__attribute__((always_inline)) inline void blendRuns(quintptr pageAt, quintptr pageLine, const uchar* own,
                                                     quintptr ownLine, int lo, int hi,
                                                     const TavBlendPicture::Run* run,
                                                     const TavBlendPicture::Run* end)
{
  for (; run != end; ++run) {
    int from = run->from, to = run->to;
    if constexpr (Cut) {
      from = std::max(from, lo);
      to = std::min(to, hi);
      if (from >= to) continue;
    }
    const int n = to - from;
    // a row and a column are never negative: unsigned, they widen to an address's size for free
    const quintptr row = quint32(run->row), column = quint32(from);
    quint16* const d = reinterpret_cast<quint16*>(pageAt + row * pageLine + column * sizeof(quint16));
    const quint32* const s = reinterpret_cast<const quint32*>(own + row * ownLine + column * sizeof(quint32));
    // one path for both: the steps' constants are then made once, not on each path anew
    const int at = n >= Lanes ? n - Lanes : std::min(0, hi - Lanes - from);
    const Lanes16 last = over8<Widened, Avx2>(s + at, d + at);
    for (int i = 0; i < n - Lanes; i += Lanes) {
      const Lanes16 step = over8<Widened, Avx2>(s + i, d + i);
      std::memcpy(d + i, &step, sizeof step);
    }
    std::memcpy(d + at, &last, sizeof last);
  }
}

// The same where fewer columns than a step are drawn: pixel by pixel.
template <bool Widened>
void blendNarrowRuns(quintptr pageAt, quintptr pageLine, const uchar* own, quintptr ownLine, int lo, int hi,
                     const TavBlendPicture::Run* run, const TavBlendPicture::Run* end)
{
  for (; run != end; ++run) {
    const int from = std::max(run->from, lo), to = std::min(run->to, hi);
    const quintptr row = quint32(run->row);
    const quint32* const s = reinterpret_cast<const quint32*>(own + row * ownLine);
    for (int i = from; i < to; ++i) {
      quint16* const d = reinterpret_cast<quint16*>(pageAt + row * pageLine + quintptr(i) * sizeof(quint16));
      quint32 pixel = *d;
      if (Widened)
        overWidened(s[i], pixel);
      else
        over(s[i], pixel);
      *d = quint16(pixel);
    }
  }
}

// The page's pixels, line length and rectangle, taken once for all the parts a picture is drawn in.
struct PageBits {
  explicit PageBits(QImage& page) : bits(page.bits()), line(page.bytesPerLine()), rect(page.rect()) {}
  uchar* bits;
  qsizetype line;
  QRect rect;
};

// source of the blend picture's own pixels (premultiplied) with its top left at page pixel (x, y), cut
// to the page, over the image's runs of the rows drawn; widened: in the smooth painter's
// arithmetic. The arithmetic, and whether the runs need cutting to the columns drawn, chosen once.
template <bool Avx2>
__attribute__((always_inline)) inline void blendOntoWith(const PageBits& page, int x, int y,
                                                         const TavBlendPicture& blend, QRect source, bool widened)
{
  const QRect onPage = QRect(QPoint(x, y), source.size()) & page.rect;
  if (onPage.isEmpty()) return;
  const int sx = source.x() + onPage.x() - x, sy = source.y() + onPage.y() - y;
  // the page's address of the picture's pixel (0, 0)
  const quintptr pageAt = quintptr(page.bits) + quintptr(qsizetype(onPage.y() - sy) * page.line +
                                                         qsizetype(onPage.x() - sx) * qsizetype(sizeof(quint16)));
  const quintptr pageLine = quintptr(page.line), ownLine = quintptr(blend.ownLine);
  const int lo = sx, hi = sx + onPage.width();
  const TavBlendPicture::Run* const runs = blend.runs.data();
  const TavBlendPicture::Run* const first = runs + blend.rowRuns[size_t(sy)];
  const TavBlendPicture::Run* const last = runs + blend.rowRuns[size_t(sy) + size_t(onPage.height())];
  if (hi - lo < Lanes) {
    if (widened)
      blendNarrowRuns<true>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
    else
      blendNarrowRuns<false>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
    return;
  }
  const bool cut = lo > 0 || hi < blend.own.width();
  // (four calls written out: a lambda would not take its caller's processor target)
  if (widened && cut)
    blendRuns<true, Avx2, true>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
  else if (widened)
    blendRuns<true, Avx2, false>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
  else if (cut)
    blendRuns<false, Avx2, true>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
  else
    blendRuns<false, Avx2, false>(pageAt, pageLine, blend.ownBits, ownLine, lo, hi, first, last);
}

// Where the processor has AVX2, a step in one of its registers (chosen once at start-up), else in
// two of SSE2's: the same arithmetic.
#if TAV_BLEND_AVX2
__attribute__((target("avx2"))) void blendOnto(const PageBits& page, int x, int y, const TavBlendPicture& blend,
                                               QRect source, bool widened)
{
  blendOntoWith<true>(page, x, y, blend, source, widened);
}
__attribute__((target("default")))
#endif
void blendOnto(const PageBits& page, int x, int y, const TavBlendPicture& blend, QRect source, bool widened)
{
  blendOntoWith<false>(page, x, y, blend, source, widened);
}

}  // namespace

QImage* PlainPage(QPainter& painter)
{
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  QImage* page = static_cast<QImage*>(device);
  if (page->format() != QImage::Format_RGB16 || page->devicePixelRatio() != 1.0) return nullptr;
  if (painter.hasClipping() || painter.opacity() != 1.0 || painter.viewTransformEnabled() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return nullptr;
  return page;
}

TavBlendPicturePtr BlendPictureOf(const QImage& picture, bool premultiplied)
{
  static QMutex mutex;
  static QHash<qint64, TavBlendPicturePtr> kept;
  static qsizetype bytes = 0;
  static int clears = -1;
  const QMutexLocker lock(&mutex);
  forgetStale(kept, bytes, clears);
  const qint64 key = picture.cacheKey() * 2 + (premultiplied ? 1 : 0);
  if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
  TavBlendPicturePtr blend = make(picture, premultiplied);
  // the picture itself too, which the entry keeps alive after its owner has let it go
  bytes += blend->image.sizeInBytes();
  if (blend->general) bytes += blend->own.sizeInBytes();
  bytes += qsizetype(blend->runs.size() * sizeof(TavBlendPicture::Run));
  kept.insert(key, blend);
  return blend;
}

namespace {

// A picture as Qt draws it under a painter's transform, by the transform's linear part, the
// fraction of a pixel its translation lands at, the rectangle drawn and the hints
struct TurnKey {
  qint64 picture;
  double m[6];  // m11, m12, m21, m22, and the translation's fractions
  double at[2];
  int source[4];
  int hints;
  bool operator==(const TurnKey& o) const { return std::memcmp(this, &o, sizeof(TurnKey)) == 0; }
};
struct TurnKeyHash {
  size_t operator()(const TurnKey& k) const
  {
    const auto* words = reinterpret_cast<const quint64*>(&k);
    quint64 h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(TurnKey) / 8; ++i) h = (h ^ words[i]) * 1099511628211ull;
    return size_t(h ^ (h >> 29));
  }
};
struct Turned {
  TavBlendPicturePtr blend;  // Qt's drawing onto a transparent premultiplied picture
  QPoint offset;             // the page pixel of its top left, less the translation's whole pixels
};

// Qt's drawing of source of picture at `at` under the painter's transform and hints, onto a
// transparent premultiplied picture placed on whole pixels of the page, kept by what makes it.
std::shared_ptr<const Turned> turnedOf(const QPainter& painter, QPointF at, const QImage& picture, QRect source,
                                       double wholeX, double wholeY)
{
  static QMutex mutex;
  static std::unordered_map<TurnKey, std::shared_ptr<const Turned>, TurnKeyHash> kept;
  static qsizetype bytes = 0;
  static int clears = -1;
  const QTransform& t = painter.transform();
  TurnKey key;
  std::memset(&key, 0, sizeof(key));  // the padding too: the key is compared and hashed as bytes
  key.picture = picture.cacheKey();
  key.m[0] = t.m11();
  key.m[1] = t.m12();
  key.m[2] = t.m21();
  key.m[3] = t.m22();
  key.m[4] = t.dx() - wholeX;
  key.m[5] = t.dy() - wholeY;
  key.at[0] = at.x();
  key.at[1] = at.y();
  key.source[0] = source.x();
  key.source[1] = source.y();
  key.source[2] = source.width();
  key.source[3] = source.height();
  key.hints = int(painter.renderHints().toInt());
  {
    const QMutexLocker lock(&mutex);
    forgetStale(kept, bytes, clears);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
  }
  // the transform less the translation's whole pixels, which the picture's place takes back
  const QTransform local(key.m[0], key.m[1], key.m[2], key.m[3], key.m[4], key.m[5]);
  const QRectF target(at, QSizeF(source.size()));
  const QRectF reach = local.mapRect(target);
  const int x0 = int(std::floor(reach.left())) - 2, y0 = int(std::floor(reach.top())) - 2;
  const int x1 = int(std::ceil(reach.right())) + 2, y1 = int(std::ceil(reach.bottom())) + 2;
  // kept as its pixels alone once painted
  TavPaintedImage canvas(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
  canvas.canvas().fill(0);
  {
    QPainter drawn(&canvas.canvas());
    drawn.setRenderHints(painter.renderHints());
    drawn.setTransform(local * QTransform::fromTranslate(-x0, -y0));
    drawn.drawImage(target, picture, QRectF(source));
  }
  const QImage scratch = canvas.Keep();
  auto turned = std::make_shared<Turned>();
  turned->blend = make(scratch, true);
  turned->offset = QPoint(x0, y0);
  const QMutexLocker lock(&mutex);
  // another thread may have drawn the same meanwhile: the one kept stands
  const auto [place, added] = kept.emplace(key, turned);
  if (added)
    bytes += scratch.sizeInBytes() + qsizetype(turned->blend->runs.size() * sizeof(TavBlendPicture::Run));
  return place->second;
}

// Where the painter turns, Qt's drawing of the picture onto a plain RGB16 page is its drawing
// onto a transparent premultiplied picture under the same transform less whole pixels, blended
// in its general path's eight-bit arithmetic (found by comparing the two over thousands of
// random pictures, parts, angles and places): but for an antialiased painter, and for a
// premultiplied picture on a painter that does not sample smoothly, which Qt's own transformed
// blit draws otherwise.
bool drawTurned(QPainter& painter, QPointF at, const QImage& picture, QRect source)
{
  const QTransform& t = painter.transform();
  // turned only, not scaled: Qt's smooth drawing of an enlarged picture differed by a step at a
  // few pixels in one of the comparison's thousands of cases
  if (t.m11() != t.m22() || t.m12() != -t.m21() ||
      std::abs(t.m11() * t.m11() + t.m12() * t.m12() - 1.0) > 1e-9)
    return false;
  const QImage::Format format = picture.format();
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  if (format != QImage::Format_ARGB32 && (format != QImage::Format_ARGB32_Premultiplied || !smooth)) return false;
  // antialiased edges at places of exact quarter pixels differed by a step at a few pixels
  if (painter.testRenderHint(QPainter::Antialiasing)) return false;
  // a smooth painter between whole pixels, unturned, drew a part otherwise at a half pixel
  if (t.type() != QTransform::TxRotate) return false;
  QImage* page = PlainPage(painter);
  if (page == nullptr) return false;
  if (source.isNull()) source = picture.rect();
  if (!picture.rect().contains(source) || source.isEmpty()) return false;
  if (!std::isfinite(t.dx()) || !std::isfinite(t.dy()) || std::abs(t.dx()) > 1e6 || std::abs(t.dy()) > 1e6)
    return false;
  const double wholeX = std::floor(t.dx()), wholeY = std::floor(t.dy());
  const std::shared_ptr<const Turned> turned = turnedOf(painter, at, picture, source, wholeX, wholeY);
  const TavBlendPicture& blend = *turned->blend;
  const QPoint onPage(int(wholeX) + turned->offset.x(), int(wholeY) + turned->offset.y());
  // cut by the page's edge, Qt's sampling of a row starts at the edge, not where the picture's
  // row starts, and steps otherwise: there it draws itself
  if (!page->rect().contains(QRect(onPage, blend.own.size()))) return false;
  blendOnto(PageBits(*page), onPage.x(), onPage.y(), blend, blend.own.rect(), true);
  return true;
}

}  // namespace

namespace {

// DrawBlendPicture where the painter merely moves, by (dx, dy); drawImage(target, image, source)
// draws a rectangle of a picture as the painter's drawImage does under that move.
template <class DrawImage>
void drawMoved(QPainter& painter, double dx, double dy, QPointF at, const QImage& picture, bool premultiplied,
               QRect source, DrawImage&& drawImage)
{
  const TavBlendPicturePtr blend = BlendPictureOf(picture, premultiplied);
  // Qt rounds a picture's place half away from zero: each part goes where the whole would put
  // it, not where its own place rounds to
  const int px = qRound(at.x() + dx), py = qRound(at.y() + dy);
  // a small part costs Qt's engine more in its own work than in blending: where its blend is a
  // plain loop, the same loop here
  // a smooth painter samples a picture between whole pixels: that is Qt's to draw
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  const bool whole = at.x() + dx == double(px) && at.y() + dy == double(py);
  QImage* page = !blend->own.isNull() && (whole || !smooth) ? PlainPage(painter) : nullptr;
  // Qt's general path (a smooth painter's, an ARGB32 picture's) blends in eight bits a channel
  const bool widened = smooth || blend->general;
  // the frame's own blend passes over the pixels of 0 by the runs: the whole picture in one pass,
  // each row's runs walked once, not once for every part across that row
  if (!source.isNull() || page != nullptr || blend->parts().empty()) {
    if (source.isNull()) source = picture.rect();
    if (page != nullptr && blend->image.rect().contains(source))
      blendOnto(PageBits(*page), px, py, *blend, source, widened);
    else
      drawImage(QRectF(at, QSizeF(source.size())), blend->image, QRectF(source));
    return;
  }
  const double x = double(px) - dx, y = double(py) - dy;
  for (const QRect& part : blend->parts())
    drawImage(QRectF(x + part.x(), y + part.y(), part.width(), part.height()), blend->image, QRectF(part));
}

}  // namespace

bool DrawBlendPicture(QPainter& painter, QPointF at, const QImage& picture, bool premultiplied, QRect source)
{
  const QTransform& t = painter.transform();
  if (t.type() > QTransform::TxTranslate) return drawTurned(painter, at, picture, source);
  drawMoved(painter, t.dx(), t.dy(), at, picture, premultiplied, source,
            [&painter](const QRectF& target, const QImage& image, const QRectF& from) {
              painter.drawImage(target, image, from);
            });
  return true;
}

bool DrawBlendPictureAt(QPainter& painter, QPointF place, QPointF at, const QImage& picture, bool premultiplied)
{
  if (painter.transform().type() != QTransform::TxNone) {
    TavPainterTransformSaver saved(painter);
    painter.translate(place);
    return DrawBlendPicture(painter, at, picture, premultiplied);
  }
  // moved from no transform by `place`, the painter's move is `place` itself: Qt is asked to
  // draw under that move only where it draws
  drawMoved(painter, place.x(), place.y(), at, picture, premultiplied, QRect(),
            [&painter, place](const QRectF& target, const QImage& image, const QRectF& from) {
              TavPainterTransformSaver saved(painter);
              painter.translate(place);
              painter.drawImage(target, image, from);
            });
  return true;
}

}  // namespace TavLib
