// Rotated pictures in 16.16 fixed point with bilinear weights, the angle-limited drawing and the
// gauge-sector fill.
#include "g_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "u_convert.h"
#include "u_dataid.h"

static const double s_dDegToRad = 0.017453;

// Gauge sector state, rewritten by every gauge fill (the view task draws gauges one at a time).
static tag_ePARTSTATUS parts[4];
static S32 x_start_test, y_start_test, x_end_test, y_end_test;
static float s_ks, s_bs, s_ke, s_be;

// ---- angle-limited drawing ----

void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                         const POINT* pptCenter, U32 u32RotatedAngle) {
  if (pImage32 == nullptr || pImage32->data == nullptr || pImage32->s32Width <= 0 || pImage32->s32Height <= 0)
    return;
  const double t = std::tan(u32RotatedAngle * M_PI / 180.0);
  const double cx = pptCenter->x, cy = pptCenter->y;
  const bool bUpper = u32RotatedAngle >= 1 && u32RotatedAngle <= 180;
  G_IMAGE32_u32Walk(pImage32, pImage32->s32Height, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
    const PIXEL x = pptLowerLeft->x + c, y = pptLowerLeft->y + r;
    const bool bSide = bUpper ? (y < cy - (cx - x) / t && x < cx) : !(y < cy + (x - cx) / t && x > cx);
    if (!bSide || rec.a == 0 || !G_BMP_bInClip(pDest, x, y)) return;
    COLOR* p = G_BMP_pLogical(pDest, x, y);
    *p = rec.a == 255 ? G_IMAGE32_colorOf(&rec) : G_IMAGE32_colorBlend(&rec, *p, false);
  });
}

// ---- gauge fill ----

// Whole degrees of an angle; negative and not-a-number angles count as 0 (saturating conversion).
static U32 s_u32Degrees(float f) {
  if (!(f > 0.0f)) return 0;
  if (f >= 4294967295.0f) return 0xFFFFFFFFu;
  return (U32)f;
}

static void s_vQuadrants(float fStart, float fEnd) {
  const U32 ds = s_u32Degrees(fStart), de = s_u32Degrees(fEnd);
  const U32 qs = (ds / 90) % 4, qe = (de / 90) % 4;
  for (tag_ePARTSTATUS& p : parts) p = EMPTY;
  if (qs != qe) {
    parts[qs] = START;
    parts[qe] = END;
    for (U32 k = (qs + 1) % 4; k != qe; k = (k + 1) % 4) parts[k] = FULL;
  } else {
    parts[qs] = (ds % 360) < (de % 360) ? SAME_LOW : SAME_HIGH;
  }
}

static void s_vRay(const POINT* c, U32 R, float fDeg, S32 d, S32* px, S32* py, float* pk, float* pb, bool bStart) {
  const double th = fDeg * s_dDegToRad;
  *px = (S32)(c->x - R * std::cos(th));
  *py = (S32)(c->y - d * (double)R * std::sin(th));
  const bool bVertical = bStart ? std::abs(*px - c->x) <= 1 : *px == c->x;
  if (bVertical) {
    *pk = (float)d * 10000.0f;
    *pb = 0.0f;
  } else {
    *pk = (float)(*py - c->y) / (float)(*px - c->x);
    *pb = (float)*py - *pk * (float)*px;
  }
}

static int s_nQuadrantOf(PIXEL x, PIXEL y, const POINT* c, S32 d) {
  const bool bUpper = y > c->y, bRight = x > c->x;
  if (d <= 0) return bUpper ? (bRight ? 1 : 0) : (bRight ? 2 : 3);
  return bUpper ? (bRight ? 2 : 3) : (bRight ? 1 : 0);
}

static bool s_bInSector(PIXEL x, PIXEL y, const POINT* c, S32 d) {
  if (std::abs(x_end_test - c->x) <= 2 && x > c->x) return false;
  const int q = s_nQuadrantOf(x, y, c, d);
  switch (parts[q]) {
    case START:
    case FULL: return true;
    case EMPTY: return false;
    default: {
      const float v = (float)d * (s_be + s_ke * (float)x - (float)y);
      return (q == 0 || q == 3) ? v <= 0.0f : v >= 0.0f;
    }
  }
}

void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, const POINT* archor, S32 direction) {
  if (pImage32 == nullptr || pImage32->data == nullptr || pImage32->s32Width <= 0 || pImage32->s32Height <= 0)
    return;
  s_vQuadrants(fStartAngle, fEndAngle);
  s_vRay(archor, u32Radius, fStartAngle, direction, &x_start_test, &y_start_test, &s_ks, &s_bs, true);
  s_vRay(archor, u32Radius, fEndAngle, direction, &x_end_test, &y_end_test, &s_ke, &s_be, false);
  // the screen limits, and the bitmap's own when it is smaller
  const PIXEL xMax = std::min<PIXEL>(SCREEN_WIDTH, pDest->pixels_wide);
  const PIXEL yMax = std::min<PIXEL>(SCREEN_HEIGHT, pDest->pixels_high);
  G_IMAGE32_u32Walk(pImage32, pImage32->s32Height, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec) {
    const PIXEL x = pptLowerLeft->x + c, y = pptLowerLeft->y + r;
    if (rec.a == 0 || x < 0 || y < 0 || x >= xMax || y >= yMax) return;
    if (!s_bInSector(x, y, archor, direction)) return;
    COLOR* p = G_BMP_pLogical(pDest, x, y);
    *p = rec.a == 255 ? G_IMAGE32_colorOf(&rec) : G_IMAGE32_colorBlend(&rec, *p, true);
  });
}

// ---- rotation ----

typedef struct {
  S32 x0, x1, y0, y1;  // box, upper limits exclusive
} s_BOX;

static s_BOX s_Box(const IMAGE32* p, const POINT* a, const POINT* c, double sn, double cs, S32 wMax, S32 hMax) {
  const double cx[4] = {0.0 - c->x, (double)p->s32Width - c->x, 0.0 - c->x, (double)p->s32Width - c->x};
  const double cy[4] = {0.0 - c->y, 0.0 - c->y, (double)p->s32Height - c->y, (double)p->s32Height - c->y};
  double xmin = 1e18, xmax = -1e18, ymin = 1e18, ymax = -1e18;
  for (int i = 0; i < 4; i++) {
    const double x = a->x + cs * cx[i] - sn * cy[i], y = a->y + sn * cx[i] + cs * cy[i];
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  auto clamp = [](double v, S32 hi) { return (S32)std::max(0.0, std::min((double)hi, v)); };
  return {clamp((double)(S64)xmin - 1, wMax), clamp((double)(S64)xmax + 2, wMax), clamp((double)(S64)ymin - 1, hMax),
          clamp((double)(S64)ymax + 2, hMax)};
}

typedef struct {
  U64 A, r, g, b;
} s_SUMS;

static inline void s_vAdd(const U8* rec, U64 w, s_SUMS* s) {
  const U64 aw = (U64)rec[3] * w;
  s->A += aw, s->r += rec[0] * aw, s->g += rec[1] * aw, s->b += rec[2] * aw;
}

static inline void s_vAddNeighbour(const IMAGE32* p, S32 u, S32 v, U64 w, s_SUMS* s) {
  if (u < 0 || v < 0 || u >= p->s32Width || v >= p->s32Height) return;
  s_vAdd(p->data + 4 * ((U64)u + (U64)p->s32Width * v), w, s);
}

// The channels divided by the full weight: 2^24, or 255 * 2^16 for the older form (constants,
// so that the divisions become multiplications). R, G, B are the channel sums scaled to the
// pixel's bits, rest the weight the destination pixel keeps (0: the sums alone).
template <bool bOld>
static constexpr U64 s_u64Full = bOld ? 255ull * 65536 : 1ull << 24;

template <bool bOld>
static inline COLOR s_colorMix(U64 R, U64 G, U64 B, U64 rest, COLOR d) {
  constexpr U64 full = s_u64Full<bOld>;
  const U64 r = (R + (U64)(d >> 11) * rest) / full;
  const U64 g = (G + (U64)((d >> 5) & 63) * rest) / full;
  const U64 b = (B + (U64)(d & 31) * rest) / full;
  return (COLOR)(std::min<U64>(r, 31) << 11 | std::min<U64>(g, 63) << 5 | std::min<U64>(b, 31));
}

// The weight the destination keeps under sums of alpha weight A: none once A is nearly full.
template <bool bOld>
static inline U64 s_u64Rest(U64 A) {
  constexpr U64 full = s_u64Full<bOld>;
  return A > 0xFDFFFF || full <= A ? 0 : full - A;
}

template <bool bOld>
static inline COLOR s_colorResolve(const s_SUMS& s, COLOR d) {
  return s_colorMix<bOld>(s.r / 8, s.g / 4, s.b / 8, s_u64Rest<bOld>(s.A), d);
}

static S64 s_s64Fixed(double v) { return (S64)std::max(-65536.0, std::min(65536.0, v * 65536.0)); }

// The colour of the last pixel whose four neighbours were one opaque record (it does not
// depend on the destination then): single-colour pictures resolve each record once.
typedef struct {
  U32 u32Record;
  COLOR color;
  bool bValid;
} s_MEMO;

// One destination pixel: the four source neighbours of (u, v) weighted bilinearly, those
// inside the picture read without tests. Four equal records sum to the record times the whole
// weight, 2^16, whatever the position.
template <bool bOld>
static inline void s_vRotatedPixel(const IMAGE32* p, COLOR* pd, S64 u, S64 v, s_MEMO* m) {
  const S32 iu = (S32)(u >> 16), iv = (S32)(v >> 16);
  const U64 wl = (U64)((((S64)(iu + 1) << 16) - u) >> 8), wb = (U64)((((S64)(iv + 1) << 16) - v) >> 8);
  s_SUMS s = {0, 0, 0, 0};
  if (iu >= 0 && iv >= 0 && iu + 1 < p->s32Width && iv + 1 < p->s32Height) {
    const U8* rec = p->data + 4 * ((U64)iu + (U64)p->s32Width * iv);
    const U64 up = 4 * (U64)p->s32Width;
    if ((rec[3] | rec[7] | rec[up + 3] | rec[up + 7]) == 0) return;  // clear all round
    U32 q[4];
    memcpy(&q[0], rec, 8), memcpy(&q[2], rec + up, 8);
    if (q[0] == q[1] && q[0] == q[2] && q[0] == q[3]) {
      if (rec[3] == 255 && m->bValid && m->u32Record == q[0]) {
        *pd = m->color;
        return;
      }
      s_vAdd(rec, 65536, &s);
      if (s.A <= 65536) return;
      *pd = s_colorResolve<bOld>(s, *pd);
      if (rec[3] == 255) *m = {q[0], *pd, true};
      return;
    }
    s_vAdd(rec, wl * wb, &s);
    s_vAdd(rec + up, wl * (256 - wb), &s);
    s_vAdd(rec + 4, (256 - wl) * wb, &s);
    s_vAdd(rec + up + 4, (256 - wl) * (256 - wb), &s);
  } else {
    s_vAddNeighbour(p, iu, iv, wl * wb, &s);
    s_vAddNeighbour(p, iu, iv + 1, wl * (256 - wb), &s);
    s_vAddNeighbour(p, iu + 1, iv, (256 - wl) * wb, &s);
    s_vAddNeighbour(p, iu + 1, iv + 1, (256 - wl) * (256 - wb), &s);
  }
  if (s.A > 65536) *pd = s_colorResolve<bOld>(s, *pd);
}

static S64 s_s64FloorDiv(S64 a, S64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }  // b > 0

// Narrows k0..k1 to the k with base + slope * k > limit.
static void s_vAbove(S64 base, S64 slope, S64 limit, S64* pk0, S64* pk1) {
  if (slope == 0) {
    if (base <= limit) *pk1 = *pk0 - 1;
    return;
  }
  if (slope > 0)
    *pk0 = std::max(*pk0, s_s64FloorDiv(limit - base, slope) + 1);
  else
    *pk1 = std::min(*pk1, -s_s64FloorDiv(-(base - limit), -slope) - 1);  // k < (base - limit) / -slope
}

// The destination box of the turned picture, cut to the clip rectangle, walked row by row with
// the source position stepped along the row in 16.16 fixed point.
template <bool bOld>
static void s_vPutRotated(BITMAP* pDest, const IMAGE32* p, const POINT* a, const POINT* c, double angle) {
  if (p == nullptr || p->data == nullptr || p->s32Width <= 0 || p->s32Height <= 0 || !std::isfinite(angle)) return;
  if (p->u32DataSize != 0 && (U64)p->u32DataSize < 4ull * p->s32Width * p->s32Height) return;
  const double sn = std::sin(angle), cs = std::cos(angle);
  const s_BOX box = bOld ? s_Box(p, a, c, sn, cs, SCREEN_WIDTH, SCREEN_HEIGHT)
                         : s_Box(p, a, c, sn, cs, pDest->pixels_wide, pDest->pixels_high);
  const S32 x0 = std::max<S32>(box.x0, pDest->s32ClipLeft), x1 = std::min<S64>(box.x1, (S64)pDest->s32ClipRight + 1);
  const S32 y0 = std::max<S32>(box.y0, pDest->s32ClipBottom), y1 = std::min<S64>(box.y1, (S64)pDest->s32ClipTop + 1);
  const S64 S = s_s64Fixed(sn), C = s_s64Fixed(cs);
  const S64 W = (S64)p->s32Width << 16, H = (S64)p->s32Height << 16;
  s_MEMO memo = {0, 0, false};
  for (S32 y = y0; y < y1; y++) {
    const S64 u = ((S64)c->x << 16) + C * (x0 - a->x) + S * (y - a->y);
    const S64 v = ((S64)c->y << 16) - S * (x0 - a->x) + C * (y - a->y);
    // the row's pixels x0 + k whose source position lies over the picture
    S64 k0 = 0, k1 = (S64)x1 - x0 - 1;
    s_vAbove(u, C, -65536, &k0, &k1);
    s_vAbove(v, -S, -65536, &k0, &k1);
    s_vAbove(-u, -C, -W, &k0, &k1);
    s_vAbove(-v, S, -H, &k0, &k1);
    if (k0 > k1) continue;
    COLOR* pd = G_BMP_pLogical(pDest, (PIXEL)(x0 + k0), y);
    for (S64 k = k0; k <= k1; k++, pd++) s_vRotatedPixel<bOld>(p, pd, u + C * k, v - S * k, &memo);
  }
}

// ---- turned pictures kept for drawing again ----

// One row of destination offsets from the anchor whose source position lies over the picture.
typedef struct {
  S32 dx, n, first;  // first offset, count, index of its first code
} s_TURN_ROW;

// What a pixel of the resolved form takes: the channel sums and the weight its destination keeps.
typedef struct {
  U32 R, G, B, rest;
} s_TURN_MIX;

// Codes: SKIP leaves the destination, CONSTANT | colour writes a colour, anything else indexes
// the mixes.
enum : U32 { TURN_SKIP = 0xFFFFFFFFu, TURN_CONSTANT = 0x80000000u };

struct G_IMAGE32_TURN {
  double sn, cs;
  S32 s32Width, s32Height;
  POINT pivot;
  S32 dy0, rows;
  s_TURN_ROW* pRows;
  U32* pCodes;
  s_TURN_MIX* pMix;
};

// The code of the pixel whose source position is (u, v), as s_vRotatedPixel resolves it; a
// mix is written only where there is room (counting pass: pMix null).
static U32 s_u32TurnCode(const IMAGE32* p, S64 u, S64 v, s_TURN_MIX* pMix, U32* pnMix) {
  const S32 iu = (S32)(u >> 16), iv = (S32)(v >> 16);
  const U64 wl = (U64)((((S64)(iu + 1) << 16) - u) >> 8), wb = (U64)((((S64)(iv + 1) << 16) - v) >> 8);
  s_SUMS s = {0, 0, 0, 0};
  s_vAddNeighbour(p, iu, iv, wl * wb, &s);
  s_vAddNeighbour(p, iu, iv + 1, wl * (256 - wb), &s);
  s_vAddNeighbour(p, iu + 1, iv, (256 - wl) * wb, &s);
  s_vAddNeighbour(p, iu + 1, iv + 1, (256 - wl) * (256 - wb), &s);
  if (s.A <= 65536) return TURN_SKIP;
  const U64 rest = s_u64Rest<false>(s.A);
  if (rest == 0) return TURN_CONSTANT | s_colorResolve<false>(s, 0);
  if (pMix != nullptr) pMix[*pnMix] = {(U32)(s.r / 8), (U32)(s.g / 4), (U32)(s.b / 8), (U32)rest};
  return (*pnMix)++;
}

// Offsets (dx from dx0, dy from dy0) that can lie over the picture: the source rectangle
// widened by one pixel, mapped back, with a margin for the fixed-point rounding.
static void s_vTurnExtent(const IMAGE32* p, const POINT* c, double sn, double cs, S32* pdx0, S32* pdx1, S32* pdy0,
                          S32* pdy1) {
  double xmin = 1e18, xmax = -1e18, ymin = 1e18, ymax = -1e18;
  for (int i = 0; i < 4; i++) {
    const double su = (i & 1 ? p->s32Width + 1.0 : -1.0) - c->x, sv = (i & 2 ? p->s32Height + 1.0 : -1.0) - c->y;
    const double x = cs * su - sn * sv, y = sn * su + cs * sv;
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  *pdx0 = (S32)std::floor(xmin) - 3, *pdx1 = (S32)std::ceil(xmax) + 3;
  *pdy0 = (S32)std::floor(ymin) - 3, *pdy1 = (S32)std::ceil(ymax) + 3;
}

// Walks the offsets row by row, as s_vPutRotated walks a row's pixels: counts the codes and
// mixes, and fills them when t has its tables. FALSE when a row's span reaches the extent's
// edge (the extent was too small: no turn is made).
static bool s_bTurnWalk(const IMAGE32* p, const POINT* c, S64 S, S64 C, S32 dx0, S32 dx1, G_IMAGE32_TURN* t,
                        U32* pnCodes, U32* pnMix) {
  const S64 W = (S64)p->s32Width << 16, H = (S64)p->s32Height << 16;
  *pnCodes = *pnMix = 0;
  for (S32 r = 0; r < t->rows; r++) {
    const S64 dy = (S64)t->dy0 + r;
    const S64 u = ((S64)c->x << 16) + C * dx0 + S * dy, v = ((S64)c->y << 16) - S * dx0 + C * dy;
    S64 k0 = 0, k1 = (S64)dx1 - dx0;
    s_vAbove(u, C, -65536, &k0, &k1);
    s_vAbove(v, -S, -65536, &k0, &k1);
    s_vAbove(-u, -C, -W, &k0, &k1);
    s_vAbove(-v, S, -H, &k0, &k1);
    if (k0 <= k1 && (k0 == 0 || k1 == (S64)dx1 - dx0)) return false;
    const S32 n = k0 <= k1 ? (S32)(k1 - k0 + 1) : 0;
    if (t->pRows != nullptr) t->pRows[r] = {dx0 + (S32)k0, n, (S32)*pnCodes};
    for (S64 k = k0; k <= k1; k++) {
      const U32 code = s_u32TurnCode(p, u + C * k, v - S * k, t->pMix, pnMix);
      if (t->pCodes != nullptr) t->pCodes[*pnCodes] = code;
      (*pnCodes)++;
    }
  }
  return true;
}

G_IMAGE32_TURN* G_IMAGE32_pTurn(const IMAGE32* p, const POINT* pptRotateCenter, double dRotateAngle, void* pBuffer,
                                size_t capacity, size_t* pBytes) {
  *pBytes = 0;
  if (p == nullptr || p->data == nullptr || p->s32Width <= 0 || p->s32Height <= 0 || !std::isfinite(dRotateAngle))
    return nullptr;
  if (p->u32DataSize != 0 && (U64)p->u32DataSize < 4ull * p->s32Width * p->s32Height) return nullptr;
  G_IMAGE32_TURN t = {std::sin(dRotateAngle), std::cos(dRotateAngle), p->s32Width, p->s32Height, *pptRotateCenter,
                      0, 0, nullptr, nullptr, nullptr};
  const S64 S = s_s64Fixed(t.sn), C = s_s64Fixed(t.cs);
  S32 dx0, dx1, dy1;
  s_vTurnExtent(p, pptRotateCenter, t.sn, t.cs, &dx0, &dx1, &t.dy0, &dy1);
  t.rows = dy1 - t.dy0 + 1;
  U32 nCodes, nMix;
  if (!s_bTurnWalk(p, pptRotateCenter, S, C, dx0, dx1, &t, &nCodes, &nMix)) return nullptr;
  const size_t bytes = sizeof t + sizeof(s_TURN_ROW) * t.rows + 4 * (size_t)nCodes + sizeof(s_TURN_MIX) * nMix;
  *pBytes = (bytes + 7) & ~(size_t)7;
  if (pBuffer == nullptr || ((uintptr_t)pBuffer & 7) != 0 || capacity < bytes) return nullptr;
  G_IMAGE32_TURN* out = (G_IMAGE32_TURN*)pBuffer;
  *out = t;
  out->pRows = (s_TURN_ROW*)(out + 1);
  out->pCodes = (U32*)(out->pRows + t.rows);
  out->pMix = (s_TURN_MIX*)(out->pCodes + nCodes);
  s_bTurnWalk(p, pptRotateCenter, S, C, dx0, dx1, out, &nCodes, &nMix);
  return out;
}

// The same pixels as G_IMAGE32_vPutRotated: its box and clip, each offset's code.
void G_IMAGE32_vPutTurn(BITMAP* pDest, const G_IMAGE32_TURN* t, const POINT* a) {
  if (t == nullptr) return;
  const IMAGE32 dims = {nullptr, nullptr, t->s32Width, t->s32Height, 0, 0};
  const s_BOX box = s_Box(&dims, a, &t->pivot, t->sn, t->cs, pDest->pixels_wide, pDest->pixels_high);
  const S32 x0 = std::max<S32>(box.x0, pDest->s32ClipLeft), x1 = std::min<S64>(box.x1, (S64)pDest->s32ClipRight + 1);
  const S32 y0 = std::max<S32>(box.y0, pDest->s32ClipBottom), y1 = std::min<S64>(box.y1, (S64)pDest->s32ClipTop + 1);
  for (S32 y = y0; y < y1; y++) {
    const S64 r = (S64)y - a->y - t->dy0;
    if (r < 0 || r >= t->rows) continue;
    const s_TURN_ROW& row = t->pRows[r];
    const S64 from = std::max<S64>((S64)x0 - a->x, row.dx), to = std::min<S64>((S64)x1 - a->x, (S64)row.dx + row.n);
    if (from >= to) continue;
    COLOR* pd = G_BMP_pLogical(pDest, (PIXEL)(a->x + from), y);
    const U32* code = t->pCodes + row.first + (from - row.dx);
    for (S64 k = from; k < to; k++, pd++, code++) {
      const U32 v = *code;
      if (v == TURN_SKIP) continue;
      if (v & TURN_CONSTANT) {
        *pd = (COLOR)v;
        continue;
      }
      const s_TURN_MIX& m = t->pMix[v];
      *pd = s_colorMix<false>(m.R, m.G, m.B, m.rest, *pd);
    }
  }
}

void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle) {
  s_vPutRotated<false>(pDest, pImage32, pptAnchor, pptRotateCenter, dRotateAngle);
}

void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle) {
  s_vPutRotated<true>(pDest, pImage32, pptAnchor, pptRotateCenter, dRotateAngle);
}

// ---- gauge scale ranges

namespace {
struct T_GAUGE_RANGE {
  float minV, maxV;
  UNIT_TYPE unit;
  DATA_ID dataId;
};
}  // namespace

#define SPEEDS(id) {0, 200, U_KPH, id}, {0, 120, U_MPH, id}, {0, 100, U_KNOTS, id}
#define ENGINE_TEMPS(id) {0, 120, U_CELSIUS, id}, {50, 250, U_FAHRENHEIT, id}
#define PRESSURES(id) {0, 200, U_KPA, id}, {0, 40, U_PSI, id}

static const T_GAUGE_RANGE sGaugeRange[] = {
    SPEEDS(DI_SPEED_OVER_GROUND_AVERAGE), SPEEDS(DI_SPEED_OVER_GROUND_GPS_SPEED), SPEEDS(DI_SPEED_THROUGH_WATER),
    SPEEDS(DI_SPEED_THROUGH_WATER_AVERAGE), SPEEDS(DI_APPARENT_WIND_SPEED),
    {0, 100, U_KPH, DI_TRUE_WIND_SPEED}, {0, 60, U_MPH, DI_TRUE_WIND_SPEED}, {0, 60, U_KNOTS, DI_TRUE_WIND_SPEED},
    {0, 40, U_CELSIUS, DI_SEA_TEMPERATURE}, {30, 110, U_FAHRENHEIT, DI_SEA_TEMPERATURE},
    {-30, 50, U_CELSIUS, DI_AIR_TEMPERATURE_OUTSIDE}, {-20, 120, U_FAHRENHEIT, DI_AIR_TEMPERATURE_OUTSIDE},
    ENGINE_TEMPS(DI_ENGINE0_OIL_TEMPERATURE), ENGINE_TEMPS(DI_ENGINE1_OIL_TEMPERATURE),
    ENGINE_TEMPS(DI_ENGINE0_TEMPERATURE), ENGINE_TEMPS(DI_ENGINE1_TEMPERATURE),
    {950, 1050, U_KPA, DI_BAROMETRIC_PRESSURE}, {28, 32, U_PSI, DI_BAROMETRIC_PRESSURE},
    PRESSURES(DI_COOLANT_PRESSURE), PRESSURES(DI_COOLANT_PRESSURE1), PRESSURES(DI_BOOST_PRESSURE),
    PRESSURES(DI_BOOST_PRESSURE1),
    {0, 500, U_KPA, DI_ENGINE0_OIL_PRESSURE}, {0, 80, U_PSI, DI_ENGINE0_OIL_PRESSURE},
    {0, 500, U_KPA, DI_ENGINE1_OIL_PRESSURE}, {0, 80, U_PSI, DI_ENGINE1_OIL_PRESSURE},
    {0, 80, U_LITRES, DI_FUEL_RATE_GAL_PER_HR}, {0, 20, U_USGALLONS, DI_FUEL_RATE_GAL_PER_HR},
    {0, 80, U_LITRES, DI_FUEL_RATE_GAL_PER_HR1},
    {0, 20, U_USGALLONS, DI_FUEL_RATE_GAL_PER_HR2},
};
static_assert(sizeof sGaugeRange / sizeof sGaugeRange[0] == 48, "the gauge range table has 48 rows");

BOOLEAN bGetRange(U32 dataId, U32 unit, S32* pMin, S32* pMax)
{
  for (const T_GAUGE_RANGE& r : sGaugeRange) {
    if ((U32)r.dataId != dataId || (U32)r.unit != unit) continue;
    if (pMin) *pMin = (S32)r.minV;
    if (pMax) *pMax = (S32)r.maxV;
    return TRUE;
  }
  return FALSE;
}
