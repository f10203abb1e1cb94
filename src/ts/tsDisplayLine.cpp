// Line strips: near-plane and border clipping, then an integer Bresenham walk.
#include "tsDisplay.h"
#include "ts_fixed_int.h"

// Every pass of the clipper at most doubles a closed list of two, so a few entries suffice.
constexpr int kMaxList = 8;

// Whole pixel of a 16.16 coordinate, kept within 0 .. limit - 1.
static S32 s_Pixel(S32 v, S32 limit) {
  S32 p = v >> 16;
  if (p > limit - 1) p = limit - 1;
  return p < 0 ? 0 : p;
}

void tsDisplay_DrawLine(tsDisplay* m, const tsVertex* a, const tsVertex* b, U32 color) {
  if (m->Width <= 0 || m->Height <= 0) return;
  const S32 x1 = s_Pixel(a->x, m->Width), y1 = s_Pixel(a->y, m->Height);
  const S32 x2 = s_Pixel(b->x, m->Width), y2 = s_Pixel(b->y, m->Height);
  const S32 dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const S32 dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const S32 stepX = x2 >= x1 ? 1 : -1;
  const S32 stepY = y2 >= y1 ? m->Width : -m->Width;
  const U16 pixel = static_cast<U16>(color);
  S32 p = y1 * m->Width + x1;
  const bool xMajor = dx >= dy;
  const S32 major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const S32 majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
  S32 balance = 2 * minor - major;
  for (S32 i = 0; i < major; ++i) {
    ts_Put16(m->BackBuffer, p, pixel);
    if (balance >= 0) {
      p += majorStep + minorStep;
      balance += 2 * minor - 2 * major;
    } else {
      p += majorStep;
      balance += 2 * minor;
    }
  }
}

namespace {

struct List {
  int n = 0;
  int at[kMaxList];
};

}  // namespace

// (in x (65536 - t) + out x t) >> 16 in 64 bits.
static S32 s_Lerp(S32 in, S32 out, S64 t) {
  return ts_Low32(ts_Add64(ts_Mul64(in, 65536 - t), ts_Mul64(out, t)) >> 16);
}

// The near plane in clip space over the closed list src; new vertices go into ClipTVerts from
// *next on.
static void s_ClipNear(tsDisplay* m, const List& src, List* dst, int* next) {
  tsTVertex* v = m->ClipTVerts;
  for (int i = 0; i < src.n; ++i) {
    const tsTVertex& s = v[src.at[i]];
    const tsTVertex& e = v[src.at[(i + 1) % src.n]];
    const bool sIn = s.z >= 0, eIn = e.z >= 0;
    if (sIn && dst->n < kMaxList) dst->at[dst->n++] = src.at[i];
    if (sIn == eIn || dst->n >= kMaxList || *next >= TS_CLIP_VERTS) continue;
    const tsTVertex& in = sIn ? s : e;
    const tsTVertex& out = sIn ? e : s;
    const S64 t = ts_Shl64(in.z, 16) / (S64{in.z} - out.z);
    tsTVertex& c = v[*next];
    c = in;
    c.x = s_Lerp(in.x, out.x, t);
    c.y = s_Lerp(in.y, out.y, t);
    c.w = s_Lerp(in.w, out.w, t);
    c.u = s_Lerp(in.u, out.u, t);
    c.v = s_Lerp(in.v, out.v, t);
    c.z = 0;
    dst->at[dst->n++] = (*next)++;
  }
}

// Division by w into normalised device coordinates in ClipVerts; false when a w is 0.
static bool s_Project(tsDisplay* m, const List& list) {
  for (int i = 0; i < list.n; ++i) {
    const tsTVertex& t = m->ClipTVerts[list.at[i]];
    if (t.w == 0) return false;
    const S64 rhw = (S64{1} << 32) / t.w;
    tsVertex& s = m->ClipVerts[list.at[i]];
    s.x = ts_Low32(ts_Mul64(rhw, t.x) >> 16);
    s.y = ts_Low32(ts_Mul64(rhw, t.y) >> 16);
    s.w = t.w;
    s.iw = ts_Low32(rhw);
    s.u = t.u;
    s.v = t.v;
  }
  return true;
}

// One border of the view in normalised coordinates: the inside is sign x coordinate <= 65536.
static S32 s_Coord(const tsVertex& v, bool onX) { return onX ? v.x : v.y; }

static void s_ClipBorder(tsDisplay* m, bool onX, S32 sign, const List& src, List* dst, int* next) {
  tsVertex* v = m->ClipVerts;
  const S32 border = sign * 65536;
  for (int i = 0; i < src.n; ++i) {
    const tsVertex& s = v[src.at[i]];
    const tsVertex& e = v[src.at[(i + 1) % src.n]];
    const bool sIn = S64{sign} * s_Coord(s, onX) <= 65536;
    const bool eIn = S64{sign} * s_Coord(e, onX) <= 65536;
    if (sIn && dst->n < kMaxList) dst->at[dst->n++] = src.at[i];
    if (sIn == eIn || dst->n >= kMaxList || *next >= TS_CLIP_VERTS) continue;
    const tsVertex& in = sIn ? s : e;
    const tsVertex& out = sIn ? e : s;
    const S64 cin = s_Coord(in, onX), cout = s_Coord(out, onX);
    const S64 t = ts_Shl64(cin - border, 16) / (cin - cout);
    tsVertex& c = v[*next];
    c = in;
    c.x = onX ? border : s_Lerp(in.x, out.x, t);
    c.y = onX ? s_Lerp(in.y, out.y, t) : border;
    c.w = s_Lerp(in.w, out.w, t);
    c.iw = s_Lerp(in.iw, out.iw, t);
    c.u = s_Lerp(in.u, out.u, t);
    c.v = s_Lerp(in.v, out.v, t);
    dst->at[dst->n++] = (*next)++;
  }
}

// A segment that crosses a plane: clip, project, clip to the borders, draw the visible piece.
static void s_ClippedSegment(tsDisplay* m, const tsTVertex& a, const tsTVertex& b) {
  m->ClipTVerts[0] = a;
  m->ClipTVerts[1] = b;
  int next = 2;
  List list{2, {0, 1}};
  List near;
  s_ClipNear(m, list, &near, &next);
  if (near.n == 0 || !s_Project(m, near)) return;
  list = near;
  const struct {
    bool onX;
    S32 sign;
  } passes[] = {{true, -1}, {true, 1}, {false, -1}, {false, 1}};
  for (const auto& pass : passes) {
    List out;
    s_ClipBorder(m, pass.onX, pass.sign, list, &out, &next);
    if (out.n == 0) return;
    list = out;
  }
  if (list.n < 2) return;
  for (int i = 0; i < 2; ++i) {
    tsVertex& v = m->ClipVerts[list.at[i]];
    v.x = ts_Add32(ts_Mul32(v.x, m->ViewScaleX), m->ViewTransX);
    v.y = ts_Add32(ts_Mul32(v.y, m->ViewScaleY), m->ViewTransY);
  }
  tsDisplay_DrawLine(m, &m->ClipVerts[list.at[0]], &m->ClipVerts[list.at[1]], m->CurColor);
}

void tsDisplay_DrawLineStrip(tsDisplay* m, S32 count, const S32* indices) {
  for (S32 k = 0; k < count; ++k) {
    const S32 ia = indices[k], ib = indices[k + 1];
    const tsTVertex& a = m->TVerts[ia];
    const tsTVertex& b = m->TVerts[ib];
    if ((a.clip & b.clip) != 0) continue;
    if (((a.clip | b.clip) & 0x7F) == 0) {
      tsDisplay_DrawLine(m, &m->SVerts[ia], &m->SVerts[ib], m->CurColor);
      continue;
    }
    if (((a.clip | b.clip) & TS_CLIP_W_ZERO) != 0) continue;
    s_ClippedSegment(m, a, b);
  }
}
