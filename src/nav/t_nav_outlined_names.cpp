// Outlined names from one walk of their glyphs (see the header).
//
// The name is drawn once onto a scratch bitmap with this thread's text recorder set: the glyphs
// the walk hands over are written into a coverage plane of the scratch's size, the drawings'
// anchors and the glyphs' extents noted. The plane is then blended five times over each row of
// the glyphs' box grown by a pixel each way (at the four diagonal offsets in the outline colour,
// then in place in the text colour) in the passes' order, which gives every pixel the blends the
// five drawings would. That holds only where none of the drawings' tests (anchor in the clip
// rectangle, the name within its right edge, glyph rows within the bitmap) would come out
// otherwise than on the scratch bitmap, and where no two glyphs of the name cover one pixel (a
// drawing blends them one after the other): elsewhere the caller draws the passes.
#include "t_nav_outlined_names.h"

#include <string.h>

#include <algorithm>
#include <mutex>

#include "g_bmp.h"
#include "g_truetype.h"
#include "t_nav_edit.h"

namespace {

enum {
  SCRATCH_WIDTH = 512,
  SCRATCH_HEIGHT = 160,
  SCRATCH_X = 16,  // the scratch drawing's anchor
  SCRATCH_Y = 64,
  BORDER = 2,      // clear pixels the offset passes read around the glyphs
  MAX_WIDTH = SCRATCH_WIDTH / 2 - SCRATCH_X,  // of a name drawn so: its drawings end well inside
  PASSES = 5,
};
// The drawings in their order: the outline at the four diagonal neighbours, then the text.
const S32 s_aPass[PASSES][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {0, 0}};

// What the recording of one drawing found.
typedef struct {
  bool bFailed;  // a glyph outside the plane's inner part, or two glyphs over one pixel
  bool bText;
  S32 textMin, textMax;  // the drawings' anchors
  S32 left, right, bottom, top;  // the glyph bitmaps' box (right and top one past)
  S32 vBottom, vTop;  // rows of every glyph, those of no width too
} s_RECORD;

std::mutex s_lock;
U8 s_aPlane[SCRATCH_HEIGHT][SCRATCH_WIDTH];
s_RECORD s_rec;
U32 s_aScratchPixels[SCRATCH_WIDTH * SCRATCH_HEIGHT / 2];
BITMAP s_scratch;

void s_vRecordText(void*, S32 x)
{
  s_rec.textMin = s_rec.bText ? std::min(s_rec.textMin, x) : x;
  s_rec.textMax = s_rec.bText ? std::max(s_rec.textMax, x) : x;
  s_rec.bText = true;
}

// The high bit of each byte of x that is not 0.
inline U64 s_u64NonZero(U64 x)
{
  const U64 low7 = 0x7F7F7F7F7F7F7F7Full;
  return (((x & low7) + low7) | x) & ~low7;
}

// One glyph row's coverage written into the plane under it, eight bytes at a time where it has
// a byte each; FALSE when a pixel is covered by both (the plane is then not used, so what such a
// pixel holds does not matter).
bool s_bMergeRow(U8* __restrict row, const U8* __restrict cover, S32 w, BOOLEAN bMono)
{
  U64 both = 0;
  S32 c = 0;
  if (!bMono)
    for (; c + 8 <= w; c += 8) {
      U64 a, o;
      memcpy(&a, cover + c, 8), memcpy(&o, row + c, 8);
      both |= s_u64NonZero(a) & s_u64NonZero(o);
      o |= a;
      memcpy(row + c, &o, 8);
    }
  for (; c < w; c++) {
    const U8 a = G_TRUETYPE_u8RowCoverage(cover, c, bMono);
    both |= (U64)(a != 0 && row[c] != 0);
    row[c] |= a;
  }
  return both == 0;
}

void s_vRecordGlyph(void*, S32 x, S32 y0, const G_TRUETYPE_GLYPH* g, COLOR)
{
  s_RECORD& r = s_rec;
  const S32 w = std::max<S32>(g->s32Width, 0), rows = std::max<S32>(g->s32Rows, 0);
  r.vBottom = std::min(r.vBottom, y0), r.vTop = std::max(r.vTop, y0 + rows);
  if (w == 0 || rows == 0 || r.bFailed) return;
  if (x < BORDER || x + w > SCRATCH_WIDTH - BORDER || y0 < BORDER || y0 + rows > SCRATCH_HEIGHT - BORDER) {
    r.bFailed = true;
    return;
  }
  r.left = std::min(r.left, x), r.right = std::max(r.right, x + w);
  r.bottom = std::min(r.bottom, y0), r.top = std::max(r.top, y0 + rows);
  for (S32 i = 0; i < rows; i++) {
    const U8* cover = g->pBuffer + (S64)g->s32Pitch * (rows - 1 - i);
    if (!s_bMergeRow(&s_aPlane[y0 + i][x], cover, w, g->bMono)) r.bFailed = true;
  }
}

void s_vClearPlane(void)
{
  for (S32 y = s_rec.bottom; y < s_rec.top; y++) memset(&s_aPlane[y][s_rec.left], 0, (size_t)(s_rec.right - s_rec.left));
}

// Whether every one of the five drawings at `at` passes the tests it passed on the scratch
// bitmap (the offsets span -1..1 both ways, and each test bounds one side); the record's
// positions are the scratch's, whose anchor is (SCRATCH_X, SCRATCH_Y).
bool s_bInside(const BITMAP* b, POINT at, S32 width)
{
  const s_RECORD& p = s_rec;
  const S32 l = at.x - 1, r = at.x + 1, lo = at.y - 1, hi = at.y + 1, dx = -SCRATCH_X, dy = -SCRATCH_Y;
  return l >= b->s32ClipLeft && r <= b->s32ClipRight && lo + 3 >= b->s32ClipBottom && hi + 3 <= b->s32ClipTop &&
         r + width <= b->s32ClipRight && l + p.textMin + dx >= std::max<S32>(b->s32ClipLeft, 1) &&
         r + p.textMax + dx <= std::min<S32>(b->s32ClipRight, b->pixels_wide - 1) && l + p.left + dx >= 0 &&
         r + p.right + dx <= b->pixels_wide && lo + p.vBottom + dy >= 0 && hi + p.vTop + dy < b->pixels_high;
}

void s_vPut(BITMAP* b, POINT at, COLOR text, COLOR outline)
{
  const COLOR colors[PASSES] = {outline, outline, outline, outline, text};
  const S32 x0 = s_rec.left - 1, n = s_rec.right - s_rec.left + 2;
  for (S32 y = s_rec.bottom - 1; y <= s_rec.top; y++) {
    const U8* cover[PASSES];
    for (S32 k = 0; k < PASSES; k++) cover[k] = &s_aPlane[y - s_aPass[k][1]][x0 - s_aPass[k][0]];
    COLOR* dst = G_BMP_pLogical(b, at.x + x0 - SCRATCH_X, at.y + y - SCRATCH_Y);
    G_TRUETYPE_vBlendLayers(dst, n, cover, colors, PASSES);
  }
}

}  // namespace

BOOLEAN T_NAV_bPutOutlinedName(BITMAP* pBitmap, POINT at, const FONT_DEF* pFont, const char* pName, COLOR text,
                               COLOR outline)
{
  if (pBitmap == nullptr || pBitmap->pBuffer == nullptr || pFont == nullptr || pName == nullptr) return FALSE;
  // a name starting this far off the bitmap's pixels draws (some of) its passes there: left to them
  if (at.x - 1 < pBitmap->s32ClipLeft || at.x + 1 > pBitmap->s32ClipRight) return FALSE;
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_scratch.pBuffer == nullptr) G_BUFFERS_pCreateBitmap(SCRATCH_WIDTH, SCRATCH_HEIGHT, &s_scratch, s_aScratchPixels);
  s_rec = s_RECORD{};
  s_rec.left = s_rec.bottom = s_rec.vBottom = INT32_MAX;
  s_rec.right = s_rec.top = s_rec.vTop = INT32_MIN;
  const G_TRUETYPE_RECORDER recorder = {s_vRecordText, s_vRecordGlyph, nullptr};
  POINT scratchAt{SCRATCH_X, SCRATCH_Y};
  G_TRUETYPE_vSetRecorder(&recorder);
  T_NAV_EDIT_vRenderWyptRteTrkName(&s_scratch, 0, &scratchAt, pFont, pName);
  G_TRUETYPE_vSetRecorder(nullptr);
  const S32 width = (S32)T_NAV_EDIT_u32DrawnNameWidth(pFont, pName);
  // The scratch drawing must have met none of its own edges, or the recording is not whole.
  const bool whole = !s_rec.bFailed && s_rec.bText && s_rec.left < s_rec.right && width <= MAX_WIDTH &&
                     s_rec.textMin >= 1 && s_rec.textMax < SCRATCH_WIDTH && s_rec.vBottom >= 0 &&
                     s_rec.vTop < SCRATCH_HEIGHT;
  const bool put = whole && s_bInside(pBitmap, at, width);
  if (put) s_vPut(pBitmap, at, text, outline);
  if (s_rec.left < s_rec.right) s_vClearPlane();
  return put;
}
