// The scan-line polygon filler: edges into a global table, scan-converted row by row into a
// one-bit mask (spans toggled: even-odd), the mask painted into a context; and the inverse mask
// of what no area covered.
#include "gl_int.h"

using namespace gl;

// Turns rings into a painted area in stages that share the state in GL_POLYFILL: after one init,
// each area is started, given its rings, processed and then drawn. Start compares the area's box
// with the mask and sets status and clipbox, which decide whether edges are taken and how far
// spans may reach. Processing uses up the edge table; the clipbox it leaves bounds the painting,
// the subtraction from the inverse mask and the clearing at the next start.
static const GL_BOUNDINGBOX NO_BOX = {-1, -1, -1, -1};

static bool s_noBox(const GL_BOUNDINGBOX& b) { return b.xmin == -1 && b.ymin == -1 && b.xmax == -1 && b.ymax == -1; }
static bool s_empty(const GL_BOUNDINGBOX& b) { return b.xmin > b.xmax || b.ymin > b.ymax; }

static void s_resetCounters(GL_POLYFILL* f) { f->gtblnoedges = f->gtblfirstentry = f->atblnoedges = 0; }

static UINT32* s_maskRow(const GL_POLYFILLCTX& c, VSCREENPTR mask, SINT row) { return (UINT32*)mask + (size_t)row * (size_t)c.scrdim.rowsize; }

// Sets (value ~0), clears (0) or masks out (and-not) the words over a box's rows and words,
// cut to the mask.
enum WordOp { SET_WORDS, CLEAR_WORDS, AND_NOT_MASK };
// Works on whole words, so columns beside the box change too: columns 40 to 70 cover words 1 and
// 2, which are columns 32 to 95.
static void s_words(const GL_POLYFILLCTX& c, VSCREENPTR target, const GL_BOUNDINGBOX& b, WordOp op)
{
  if (!target || s_empty(b)) return;
  const SINT r0 = std::max(b.ymin, 0), r1 = std::min(b.ymax, c.pixdim.ph - 1);
  const SINT w0 = std::max(b.xmin, 0) / 32, w1 = std::min(b.xmax, c.pixdim.pw - 1) / 32;
  // Division truncates toward zero, so xmax = -5 gives w1 = 0 as well; without this test a box
  // left of the mask would touch word 0.
  if (b.xmax < 0 || b.xmin >= c.pixdim.pw) return;
  for (SINT r = r0; r <= r1; r++) {
    UINT32* w = s_maskRow(c, target, r);
    const UINT32* m = s_maskRow(c, c.vsptr, r);
    for (SINT i = w0; i <= w1; i++) w[i] = op == SET_WORDS ? ~0u : op == CLEAR_WORDS ? 0u : w[i] & ~m[i];
  }
}

ERRORCODE gr_PolyFillInit(GL_POLYFILL_PTR fill, PIXELDIM size, VSCREENPTR mask)
{
  GL_POLYFILLCTX& c = fill->polyctx;
  SINT w = size.pw > 0 ? size.pw : 0, h = size.ph > 0 ? size.ph : 0;
  if (!mask) w = h = 0;
  c.vsptr = mask;
  c.npix = 32;
  c.pixdim = PIXELDIM{w, h};
  c.scrbox = GL_BOUNDINGBOX{0, 0, w - 1, h - 1};
  c.scrdim = SCREENDIM{(SINT)(((S64)w + 31) / 32), h};
  c.nbytes = (UINT32)((U64)c.scrdim.rowsize * (U64)h * 4u);
  if (w > 0 && h > 0) memset(mask, 0, (size_t)c.scrdim.rowsize * (size_t)h * 4u);
  c.clipbox = NO_BOX;
  s_resetCounters(fill);
  fill->status = GL_POLYFILL_SKIP;
  return w == 0 || h == 0 ? GR_NOTHING_TO_DO : GP_SUCCESS;
}

ERRORCODE gr_PolyFillStart(GL_POLYFILL_PTR fill, const GL_BOUNDINGBOX* box, SINT clear)
{
  GL_POLYFILLCTX& c = fill->polyctx;
  // Has to come before clipbox is replaced below, since that box is the only record of where
  // earlier spans left bits.
  if (clear == 1 && !s_noBox(c.clipbox)) {
    s_words(c, c.vsptr, c.clipbox, CLEAR_WORDS);
    c.clipbox = NO_BOX;
  }
  s_resetCounters(fill);
  const GL_BOUNDINGBOX& s = c.scrbox;
  if (!box) {
    fill->status = GL_POLYFILL_USECLIP;
    c.clipbox = GL_BOUNDINGBOX{s.xmax, s.ymax, s.xmin, s.ymin};  // empty, to be grown
    return GP_SUCCESS;
  }
  auto code = [&](SINT x, SINT y) {
    return (y > s.ymax ? 1 : 0) | (y < s.ymin ? 2 : 0) | (x > s.xmax ? 4 : 0) | (x < s.xmin ? 8 : 0);
  };
  // With a mask 100 wide, columns 120 to 150 give 4 at both corners: a shared side, so the area is
  // wholly outside. Columns -10 to 150 give 8 and 4, which share no bit, so it is clipped.
  const int c0 = code(box->xmin, box->ymin), c1 = code(box->xmax, box->ymax);
  if (c0 == 0 && c1 == 0) {
    fill->status = GL_POLYFILL_NOCLIP;
    c.clipbox = *box;
  } else if (c0 & c1) {
    fill->status = GL_POLYFILL_SKIP;
    c.clipbox = NO_BOX;
  } else {
    fill->status = GL_POLYFILL_CLIPPED;
    c.clipbox = GL_BOUNDINGBOX{std::max(box->xmin, s.xmin), std::max(box->ymin, s.ymin), std::min(box->xmax, s.xmax),
                               std::min(box->ymax, s.ymax)};
  }
  return GP_SUCCESS;
}

ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL_PTR fill, const POINT* points, SINT n)
{
  // The whole ring is refused before any edge is stored. Counting n points is enough, as they make
  // at most n - 1 edges.
  if ((S64)fill->gtblnoedges + n > GL_MAX_EDGES - 1) return GR_EDGES_FULL;
  if (n < 2 || !points || fill->status == GL_POLYFILL_SKIP) return GP_SUCCESS;
  GL_EDGESTABLE& t = fill->edgestable;
  const S64 h = fill->polyctx.pixdim.ph;
  for (SINT i = 0; i + 1 < n; i++) {
    S64 ux = points[i].x, ur = h - 1 - points[i].y, lx = points[i + 1].x, lr = h - 1 - points[i + 1].y;
    if (ur == lr) continue;  // horizontal: no edge
    if (ur > lr) std::swap(ux, lx), std::swap(ur, lr);
    // Rows outside the mask are never scanned: the edge is kept from row 0 to row h at most,
    // its x at row 0 exactly what the scan would have reached there.
    if (lr <= 0 || ur >= h) continue;
    // Change of x per row with 10 fraction bits, truncated: 10 columns over 3 rows give 10240 / 3
    // = 3413. The divisor is at least 1 after the test and swap above.
    const S64 slope = (lx - ux) * 1024 / (lr - ur);
    S64 x = ux * 1024;
    if (ur < 0) x += slope * -ur, ur = 0;
    const SINT k = fill->gtblnoedges++;
    t.ymin[k] = (SINT)ur;
    // The end row is exclusive, so at a vertex where one edge ends and the next begins below it,
    // only the lower edge counts and the crossings of a closed ring stay paired.
    t.ymax[k] = (SINT)std::min(lr, h);
    t.xval[k] = x;
    t.invslope[k] = slope;
  }
  return GP_SUCCESS;
}

// ---- scan conversion

static void s_swap(GL_EDGESTABLE& t, SINT a, SINT b)
{
  std::swap(t.ymin[a], t.ymin[b]);
  std::swap(t.ymax[a], t.ymax[b]);
  std::swap(t.xval[a], t.xval[b]);
  std::swap(t.invslope[a], t.invslope[b]);
}

// Heap sort by first row, the four arrays together; the query is asked every 64 extraction steps.
static bool s_sortByRow(GL_EDGESTABLE& t, SINT n, GL_CANCELQUERY cancel)
{
  for (SINT i = 1; i < n; i++)
    for (SINT j = i; j > 0;) {
      const SINT p = (j - 1) / 2;
      if (t.ymin[p] >= t.ymin[j]) break;
      s_swap(t, p, j);
      j = p;
    }
  SINT steps = 0;
  for (SINT end = n - 1; end > 0; end--) {
    s_swap(t, 0, end);
    for (SINT j = 0;;) {
      const SINT l = 2 * j + 1;
      if (l >= end) break;
      const SINT c = l + 1 < end && t.ymin[l + 1] > t.ymin[l] ? l + 1 : l;
      if (t.ymin[j] >= t.ymin[c]) break;
      s_swap(t, j, c);
      j = c;
    }
    if (cancel && ++steps % 64 == 0 && cancel()) return false;
  }
  return true;
}

// Toggles columns a to b - 1 (a < b) of one mask row.
static void s_toggle(UINT32* w, SINT a, SINT b)
{
  // b is exclusive, so wb comes from b - 1 and a span ending on a word boundary leaves the next
  // word alone. For a = 5, b = 40: ma keeps bits 5 to 31 of word 0 and mb bits 0 to 7 of word 1.
  const SINT wa = a >> 5, wb = (b - 1) >> 5;
  const UINT32 ma = ~0u << (a & 31), mb = ~0u >> (31 - ((b - 1) & 31));
  if (wa == wb) {
    w[wa] ^= ma & mb;
    return;
  }
  w[wa] ^= ma;
  for (SINT i = wa + 1; i < wb; i++) w[i] = ~w[i];
  w[wb] ^= mb;
}

// The spans of one row between the sorted x values, cut to the box; the growing writer also
// widens the box.
static void s_writeRow(GL_POLYFILL* f, SINT y, bool grow)
{
  GL_POLYFILLCTX& c = f->polyctx;
  const GL_BOUNDINGBOX& s = c.scrbox;
  // Spans are kept to the area's box (the whole mask while it grows), so that the box always
  // holds every set bit.
  const GL_BOUNDINGBOX cut = grow ? s : c.clipbox;
  if (y < cut.ymin || y > cut.ymax || y < 0 || y >= c.pixdim.ph) return;
  const GL_EDGESTABLE& t = f->edgestable;
  UINT32* row = s_maskRow(c, c.vsptr, y);
  for (SINT i = 0; i + 1 < f->atblnoedges; i += 2) {
    // Rounded to the nearest column: 10.5 is stored as 10752, and (10752 + 512) / 1024 = 11. The
    // span fills xa to xb - 1, so spans that meet do not share a column.
    S64 xa = (t.xval[i] + 512) / 1024, xb = (t.xval[i + 1] + 512) / 1024;
    if (xa > cut.xmax || xb < cut.xmin) continue;
    xa = std::max<S64>(xa, cut.xmin);
    xb = std::min<S64>(xb, (S64)cut.xmax + 1);  // the last column of the box can be filled too
    if (grow) {
      c.clipbox.xmin = std::min(c.clipbox.xmin, (SINT)xa);
      // A span that rounds to no width still counts its column xa here, so the box may be larger
      // than what was filled but not smaller.
      c.clipbox.xmax = std::max(c.clipbox.xmax, (SINT)std::max(xa, xb - 1));
    }
    if (xa < xb) s_toggle(row, (SINT)xa, (SINT)xb);
  }
  if (grow) {
    c.clipbox.ymin = std::min(c.clipbox.ymin, y);
    c.clipbox.ymax = std::max(c.clipbox.ymax, y);
  }
}

ERRORCODE gr_PolyFillProcess(GL_POLYFILL_PTR f, GL_CANCELQUERY cancel)
{
  if (f->gtblnoedges == 0) {
    f->gtblfirstentry = f->atblnoedges = 0;
    return GR_NOTHING_TO_DO;
  }
  GL_EDGESTABLE& t = f->edgestable;
  const SINT n = f->gtblnoedges;
  if (!s_sortByRow(t, n, cancel)) return GR_CANCELLED;
  const bool grow = f->status == GL_POLYFILL_USECLIP;
  const SINT lastRow = f->polyctx.scrbox.ymax;
  SINT y = t.ymin[0];
  f->gtblfirstentry = 0;
  f->atblnoedges = 0;
  for (;;) {
    SINT& first = f->gtblfirstentry;
    SINT& active = f->atblnoedges;
    // Active edges are packed into the front slots; active never exceeds first, so no waiting edge
    // is overwritten. ymin is not copied: it stays in sorted order for the edges still waiting.
    for (; first < n && t.ymin[first] == y; first++, active++) {
      t.ymax[active] = t.ymax[first];
      t.xval[active] = t.xval[first];
      t.invslope[active] = t.invslope[first];
    }
    SINT kept = 0;
    for (SINT i = 0; i < active; i++)
      if (t.ymax[i] != y) {
        t.ymax[kept] = t.ymax[i], t.xval[kept] = t.xval[i], t.invslope[kept] = t.invslope[i];
        kept++;
      }
    active = kept;
    // Insertion sort by x: the order changes little from one row to the next.
    for (SINT i = 1; i < active; i++) {
      const SINT m = t.ymax[i];
      const S64 x = t.xval[i], d = t.invslope[i];
      SINT j = i;
      for (; j > 0 && t.xval[j - 1] > x; j--) t.ymax[j] = t.ymax[j - 1], t.xval[j] = t.xval[j - 1], t.invslope[j] = t.invslope[j - 1];
      t.ymax[j] = m, t.xval[j] = x, t.invslope[j] = d;
    }
    s_writeRow(f, y, grow);
    for (SINT i = 0; i < active; i++) t.xval[i] += t.invslope[i];
    if (cancel && cancel()) return GR_CANCELLED;
    if (active == 0) {
      // The next part of the area, below rows where no edge was active, is scanned too.
      if (first < n && t.ymin[first] <= lastRow) {
        y = t.ymin[first];
        continue;
      }
      break;
    }
    if (++y > lastRow) break;
  }
  s_resetCounters(f);
  return GP_SUCCESS;
}

// ---- painting

static ERRORCODE s_paint(GL_POLYFILL* f, VSCREENPTR mask, const GL_BOUNDINGBOX& box, GRCONTEXTPTR gc, SINT colour,
                         GL_CANCELQUERY cancel)
{
  const GL_POLYFILLCTX& c = f->polyctx;
  // The line calls below do not clip to the clip rectangle, so the area is cut here; mask and
  // context may also differ in size, and both limits apply.
  const SINT r0 = std::max({box.ymin, gc->cliporig.py, c.scrbox.ymin, 0});
  const SINT r1 = std::min({box.ymax, gc->cliplim.py, c.scrbox.ymax, gc->pixdim.ph - 1});
  const SINT c0 = std::max({box.xmin, gc->cliporig.px, c.scrbox.xmin, 0});
  const SINT c1 = std::min({box.xmax, gc->cliplim.px, c.scrbox.xmax, gc->pixdim.pw - 1});
  if (!mask || r0 > r1 || c0 > c1) return GP_SUCCESS;
  // Already a resolved pixel value, so it is written back directly on both ways out below and not
  // through gr_SetColor.
  const GL_COLOUR saved = gc->colour;
  gr_SetColor(gc, colour);
  const bool patterned = patternInForce(gc);
  auto run = [&](SINT row, SINT s, SINT e) {  // columns s to e - 1, cut to c0..c1
    s = std::max(s, c0), e = std::min(e, c1 + 1);
    if (s >= e) return;
    if (patterned)
      gf_HorLineWithPattern(gc, s, row, e - s);
    else
      gf_HorLine(gc, s, row, e - s);
  };
  const SINT w0 = c0 >> 5, w1 = c1 >> 5;
  const UINT32 firstMask = ~0u << (c0 & 31), lastMask = ~0u >> (31 - (c1 & 31));
  SINT words = 0;
  for (SINT row = r0; row <= r1; row++) {
    const UINT32* m = s_maskRow(c, mask, row);
    // First column of the open run, or -1. It is kept across words so that a run spanning several
    // of them is painted by one call.
    SINT start = -1;
    for (SINT wi = w0; wi <= w1; wi++) {
      UINT32 v = m[wi];
      if (wi == w0) v &= firstMask;
      if (wi == w1) v &= lastMask;
      const SINT base = wi * 32;
      if (v == ~0u) {
        if (start < 0) start = base;
      } else if (v == 0) {
        if (start >= 0) run(row, start, base), start = -1;
      } else {
        for (SINT pos = 0; pos < 32;) {
          if (start >= 0) {
            // v = 0x0000FF00 opens a run at 8; then ~v >> 8 has 8 low zeros, so it closes at 16.
            // The shift brings in zeros, so a result of 0 means the run goes on into the next
            // word, and it must not reach __builtin_ctz, which is undefined for 0.
            const UINT32 zeros = ~v >> pos;
            if (zeros == 0) break;
            const SINT z = __builtin_ctz(zeros);
            run(row, start, base + pos + z);
            start = -1;
            pos += z;
          } else {
            const UINT32 ones = v >> pos;
            if (ones == 0) break;
            const SINT o = __builtin_ctz(ones);
            start = base + pos + o;
            pos += o;
          }
        }
      }
      if (cancel && ++words % 64 == 0 && cancel()) {
        gc->colour = saved;
        return GR_CANCELLED;
      }
    }
    // lastMask lets a run reach bit 31 only when c1 is that column, so the end passed is exactly
    // c1 + 1.
    if (start >= 0) run(row, start, (w1 + 1) * 32);
  }
  gc->colour = saved;
  return GP_SUCCESS;
}

ERRORCODE gr_PolyFillDraw(GL_POLYFILL_PTR f, GRCONTEXTPTR gc, SINT colour, GL_CANCELQUERY cancel)
{
  if (f->status == GL_POLYFILL_SKIP) return GR_NOTHING_TO_DO;
  if (f->status == GL_POLYFILL_USECLIP && s_empty(f->polyctx.clipbox)) return GR_NOTHING_TO_DO;
  return s_paint(f, f->polyctx.vsptr, f->polyctx.clipbox, gc, colour, cancel);
}

ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL_PTR f)
{
  s_words(f->polyctx, f->inversefillmask, f->polyctx.scrbox, SET_WORDS);
  return GP_SUCCESS;
}

ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL_PTR f)
{
  // Needs the mask and clipbox as processing left them, so it belongs after gr_PolyFillProcess and
  // before the next start.
  if (!s_noBox(f->polyctx.clipbox)) s_words(f->polyctx, f->inversefillmask, f->polyctx.clipbox, AND_NOT_MASK);
  return GP_SUCCESS;
}

ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL_PTR f, GRCONTEXTPTR gc, SINT colour, GL_CANCELQUERY cancel)
{
  if (!f->inversefillmask) return GP_SUCCESS;
  if (s_empty(f->polyctx.scrbox)) return GR_NOTHING_TO_DO;
  return s_paint(f, f->inversefillmask, f->polyctx.scrbox, gc, colour, cancel);
}
