// Vertex transform: clip space, clip codes, projection to the screen and the inverse queries.
#include "h_memory.h"
#include "tsDisplay.h"
#include "ts_fixed_int.h"

namespace {

struct Clip4 {
  S64 x, y, z, w;
};

}  // namespace

static Clip4 s_Transform(const tsMatrix& c, S32 X, S32 Y, S32 Z) {
  S64 r[4];
  for (int k = 0; k < 4; ++k) {
    S64 sum = ts_Mul64(X, c.m[0][k]);
    sum = ts_Add64(sum, ts_Mul64(Y, c.m[1][k]));
    sum = ts_Add64(sum, ts_Mul64(Z, c.m[2][k]));
    r[k] = ts_Add64(sum >> 16, c.m[3][k]);
  }
  return {r[0], r[1], r[2], r[3]};
}

// Bits 0 to 5; points on a plane are inside.
static S32 s_ClipCode(const Clip4& r) {
  const S64 nw = ts_Sub64(0, r.w);
  S32 code = 0;
  if (r.y < nw) code |= TS_CLIP_TOP;
  if (r.y > r.w) code |= TS_CLIP_BOTTOM;
  if (r.x < nw) code |= TS_CLIP_LEFT;
  if (r.x > r.w) code |= TS_CLIP_RIGHT;
  if (r.z < 0) code |= TS_CLIP_NEAR;
  if (r.z > r.w) code |= TS_CLIP_FAR;
  return code;
}

// Normalised coordinate a / w in 16.16 through 1/w = 2^32 / w, kept to 32 bits.
static S32 s_Ndc(S64 a, S64 rhw) { return ts_Low32(ts_Mul64(a, rhw) >> 16); }

static size_t s_Count(S32 n) { return static_cast<size_t>(n); }

// Makes room for n entries, replacing (and freeing) an array the renderer grew itself; the
// user's own arrays are only replaced.
static void s_Reserve(tsDisplay* m, S32 n) {
  if (m->TVertCount < n) {
    if (m->OwnTVerts) H_MEMORY_vFree(m->TVerts);
    m->TVerts = static_cast<tsTVertex*>(H_MEMORY_pvMalloc(sizeof(tsTVertex) * s_Count(n)));
    m->TVertCount = n;
    m->OwnTVerts = 1;
  }
  if (m->SVertCount < n) {
    if (m->OwnSVerts) H_MEMORY_vFree(m->SVerts);
    m->SVerts = static_cast<tsVertex*>(H_MEMORY_pvMalloc(sizeof(tsVertex) * s_Count(n)));
    m->SVertCount = n;
    m->OwnSVerts = 1;
  }
}

// One vertex of a batch; returns its clip code.
static S32 s_ProcessOne(tsDisplay* m, const S32* vert, const S32* tex, tsTVertex* tv,
                        tsVertex* sv) {
  const S32 Y = m->RenderMode == tsRM_FULL ? ts_Mul32(-32, vert[2]) : 0;
  const Clip4 r = s_Transform(m->Combine, ts_Mul32(32, vert[0]), Y, ts_Mul32(32, vert[1]));
  tv->x = ts_Low32(r.x);
  tv->y = ts_Low32(r.y);
  tv->z = ts_Low32(r.z);
  tv->w = ts_Low32(r.w);
  const S32 clip = r.w == 0 ? TS_CLIP_W_ZERO : s_ClipCode(r);
  tv->clip = clip;
  if (clip != 0) {
    sv->x = 0;
    sv->y = 0;
  } else {
    const S64 rhw = (S64{1} << 32) / r.w;
    sv->w = ts_Low32(r.w);
    sv->iw = ts_Low32(rhw);
    sv->x = ts_Add32(ts_Mul32(s_Ndc(r.x, rhw), m->ViewScaleX), m->ViewTransX);
    sv->y = ts_Add32(ts_Mul32(s_Ndc(r.y, rhw), m->ViewScaleY), m->ViewTransY);
  }
  tv->u = sv->u = tex[0];
  tv->v = sv->v = ts_Add32(0xFFFF, ts_Neg32(tex[1]));
  return clip;
}

S32 tsDisplay_ProcessVertices(tsDisplay* m, S32 startVertex, S32 endVertex) {
  if (endVertex <= startVertex) return 0;
  const S32 n = endVertex - startVertex;
  s_Reserve(m, n);
  const S32* vert = m->VertexArray + static_cast<ptrdiff_t>(startVertex) * 3;
  const S32* tex = m->TexCoordArray + static_cast<ptrdiff_t>(startVertex) * 2;
  S32 clipAnd = 0x7F;
  for (S32 i = 0; i < n; ++i) {
    clipAnd &= s_ProcessOne(m, vert + 3 * i, tex + 2 * i, &m->TVerts[i], &m->SVerts[i]);
  }
  return clipAnd == 0 ? 1 : 0;
}

S32 tsDisplay_ClipCheck(const tsDisplay* m, S32 x, S32 y, S32 z, U32 clipCheck) {
  const Clip4 r = s_Transform(m->Combine, x, ts_Neg32(z), y);
  if (r.w == 0) return 0;
  return (static_cast<U32>(s_ClipCode(r)) & clipCheck) == 0 ? 1 : 0;
}

static S64 s_Clamp(S64 a, S64 w) {
  const S64 nw = ts_Sub64(0, w);
  if (a < nw) return nw;
  if (a > w) return w;
  return a;
}

// A 16.16 screen coordinate to the nearest whole pixel, halves upward.
static S32 s_Round(S32 v) { return ts_Add32(v, 0x8000) >> 16; }

S32 tsDisplay_ProjectPoint(const tsDisplay* m, S32 x, S32 y, S32 z, S32* sx, S32* sy) {
  const Clip4 r = s_Transform(m->Combine, x, ts_Neg32(z), y);
  if (r.w == 0) return 0;
  const S64 rx = s_Clamp(r.x, r.w), ry = s_Clamp(r.y, r.w);
  const S64 rhw = (S64{1} << 32) / r.w;
  *sx = s_Round(ts_Add32(ts_Mul32(s_Ndc(rx, rhw), m->ViewScaleX), m->ViewTransX));
  *sy = s_Round(ts_Add32(ts_Mul32(s_Ndc(ry, rhw), m->ViewScaleY), m->ViewTransY));
  return 1;
}

// a (x) b: (a x b) >> 16 on a 64-bit product, kept to 32 bits.
static S64 s_FixMul(S64 a, S64 b) { return ts_Low32(ts_Mul64(a, b) >> 16); }

// Normalised 16.16 coordinate of a screen row or column; false for a view without size.
static bool s_ScreenNdc(S32 pixel, S32 trans, S32 scale, S32* ndc) {
  if (scale <= 0) return false;
  *ndc = ts_Add32(ts_Add32(ts_Mul32(pixel, 65536), ts_Neg32(trans)), scale - 1) / scale;
  return true;
}

// (numerator << 16) / denominator, kept to 32 bits; false where there is no solution.
static bool s_Solve(S64 numerator, S64 denominator, S32* out) {
  if (denominator == 0) return false;
  const S64 n = ts_Shl64(numerator, 16);
  if (denominator == -1 && n == INT64_MIN) return false;
  *out = ts_Low32(n / denominator);
  return true;
}

void tsDisplay_CalcZ(const tsDisplay* display, S32 screenY, S32 x, S32 y, S32* z) {
  S32 ndc;
  if (!s_ScreenNdc(screenY, display->ViewTransY, display->ViewScaleY, &ndc)) return;
  const auto& c = display->Combine.m;
  const S64 X = x, Y = ts_Neg32(y);
  S64 num = c[3][1];
  num = ts_Add64(num, s_FixMul(Y, c[1][1]));
  num = ts_Add64(num, s_FixMul(X, c[0][1]));
  num = ts_Sub64(num, s_FixMul(ndc, c[3][3]));
  num = ts_Sub64(num, s_FixMul(s_FixMul(X, ndc), c[0][3]));
  num = ts_Sub64(num, s_FixMul(s_FixMul(Y, ndc), c[1][3]));
  const S64 den = ts_Sub64(s_FixMul(ndc, c[2][3]), c[2][1]);
  s_Solve(num, den, z);
}

void tsDisplay_CalcX(const tsDisplay* display, S32 screenX, S32* x, S32 y, S32 z) {
  S32 ndc;
  if (!s_ScreenNdc(screenX, display->ViewTransX, display->ViewScaleX, &ndc)) return;
  const auto& c = display->Combine.m;
  const S64 Y = ts_Neg32(y), Z = z;
  S64 num = c[3][0];
  num = ts_Add64(num, s_FixMul(Z, c[2][0]));
  num = ts_Add64(num, s_FixMul(Y, c[1][0]));
  num = ts_Sub64(num, s_FixMul(ndc, c[3][3]));
  num = ts_Sub64(num, s_FixMul(s_FixMul(Y, ndc), c[1][3]));
  num = ts_Sub64(num, s_FixMul(s_FixMul(Z, ndc), c[2][3]));
  const S64 den = ts_Sub64(s_FixMul(ndc, c[0][3]), c[0][0]);
  s_Solve(num, den, x);
}
