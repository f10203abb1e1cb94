// Textured quads: clipping in clip space, edge recording into the span table, span filling.
#include <initializer_list>

#include "tsDisplay.h"
#include "ts_fixed_int.h"

// Draws textured quads by recording polygon edges row by row in Scans and then filling between
// them. tsDisplay_DrawTextureQuad skips quads wholly beyond one plane, passes unclipped ones
// straight to tsDisplay_CalcScans and sends the rest through s_ClippedQuad. For either path
// MinScan and MaxScan are reset first, the polygon's edges are all recorded next, and
// tsDisplay_DrawScans then fills the rows and empties them for the next polygon. ClipTVerts and
// ClipVerts are scratch space shared through the record, so two draws on one record must not
// overlap.
constexpr int kMaxCorners = 24;  // a quad cut by five planes has at most nine

namespace {

struct Polygon {
  int n = 0;
  int at[kMaxCorners];
};

// The values index the table in s_PlaneBit, so both must keep the same order.
enum Plane { kNear, kLeft, kRight, kBottom, kTop };

}  // namespace

static U16 s_Texel(const U16* texture, S32 col, S32 row) {
  return texture[ts_TexelIndex(col, row)];
}

// u / w changes linearly along a screen edge while u itself does not, so edges interpolate this.
// With iw = 2^32 / w the result is u x 2^24 / w.
static S32 s_UoverW(S32 u, S32 iw) { return ts_Low32(ts_Mul64(u, iw) >> 8); }

S32 tsDisplay_CalcScans(tsDisplay* m, const tsVertex* vtx0, const tsVertex* vtx1) {
  if (vtx0->y == vtx1->y) return 1;
  const tsVertex& a = vtx0->y < vtx1->y ? *vtx0 : *vtx1;
  const tsVertex& b = vtx0->y < vtx1->y ? *vtx1 : *vtx0;
  // Both ends round up and the end row is excluded, so edges that meet share no row: an edge from
  // y 1.5 to 4.0 covers rows 2 and 3.
  S32 startY = ts_Add32(a.y, 0xFFFF) >> 16;
  S32 endY = ts_Add32(b.y, 0xFFFF) >> 16;
  if (startY < 0) startY = 0;
  if (endY > m->Height) endY = m->Height;
  if (startY < m->MinScan) m->MinScan = startY;
  if (endY > m->MaxScan) m->MaxScan = endY;
  if (startY >= endY) return 1;
  const S64 dy = S64{b.y} - a.y;
  const S32 auw = s_UoverW(a.u, a.iw), avw = s_UoverW(a.v, a.iw);
  const S64 slopeX = ts_Shl64(S64{b.x} - a.x, 16) / dy;
  const S64 slopeU = ts_Shl64(S64{s_UoverW(b.u, b.iw)} - auw, 16) / dy;
  const S64 slopeV = ts_Shl64(S64{s_UoverW(b.v, b.iw)} - avw, 16) / dy;
  const S64 slopeZ = ts_Shl64(S64{b.iw} - a.iw, 40) / dy;
  // Distance from the upper end to the top of the first row, which brings x, u, v and z to that
  // row. For y 1.5 and row 2 it is 32768, half a row.
  const S64 pre = S64{startY} * 65536 - a.y;
  S64 x = S64{a.x} + (ts_Mul64(pre, slopeX) >> 16);
  S32 u = ts_Add32(auw, ts_Low32(ts_Mul64(pre, slopeU) >> 16));
  S32 v = ts_Add32(avw, ts_Low32(ts_Mul64(pre, slopeV) >> 16));
  S64 z = ts_Add64(ts_Shl64(a.iw, 24), ts_Low32(ts_Mul64(pre, slopeZ) >> 16));
  const S64 maxX = S64{m->Width} * 65536;
  for (S32 row = startY; row < endY; ++row) {
    // the clamped x carries on to the next row
    x = x < 0 ? 0 : (x > maxX ? maxX : x);
    tsScanInfo& s = m->Scans[row];
    s.z1 = z;
    const S32 px = static_cast<S32>(x);
    if (++s.points == 1) {
      s.x1 = s.x2 = px;
      s.u1 = s.u2 = u;
      s.v1 = s.v2 = v;
    } else if (px < s.x1) {
      s.x1 = px;
      s.u1 = u;
      s.v1 = v;
    } else {
      s.x2 = px;
      s.u2 = u;
      s.v2 = v;
    }
    x = ts_Add64(x, slopeX);
    u = ts_Add32(u, ts_Low32(slopeU));
    v = ts_Add32(v, ts_Low32(slopeV));
    z = ts_Add64(z, slopeZ);
  }
  return 1;
}

// One row's span: affine in texture space between its two perspective-correct ends.
static void s_FillRow(tsDisplay* m, S32 row, const tsScanInfo& s) {
  // Pixels round up as rows do: a span from 10.25 to 13.5 fills pixels 11, 12 and 13. A positive
  // count also means x2 > x1, so the division for inv has a nonzero divisor.
  const S32 xStart = ts_Add32(s.x1, 0xFFFF) >> 16;
  const S32 count = (ts_Add32(s.x2, 0xFFFF) >> 16) - xStart;
  if (count <= 0 || s.z1 == 0) return;
  // z1 is 2^56 / w, so this recovers w, and multiplying by it turns u / w back into u, now scaled
  // by 256.
  const S64 o = (S64{1} << 56) / s.z1;
  const S32 u1 = ts_Low32(ts_Mul64(o, s.u1) >> 16), v1 = ts_Low32(ts_Mul64(o, s.v1) >> 16);
  const S32 u2 = ts_Low32(ts_Mul64(o, s.u2) >> 16), v2 = ts_Low32(ts_Mul64(o, s.v2) >> 16);
  const S64 inv = (S64{1} << 32) / (S64{s.x2} - s.x1);
  const S32 dU = ts_Low32(ts_Mul64(S64{u2} - u1, inv) >> 16);
  const S32 dV = ts_Low32(ts_Mul64(S64{v2} - v1, inv) >> 16);
  const S64 pre = S64{xStart} * 65536 - s.x1;
  S32 u = ts_Add32(u1, ts_Low32(ts_Mul64(dU, pre) >> 16));
  S32 v = ts_Add32(v1, ts_Low32(ts_Mul64(dV, pre) >> 16));
  const S32 base = row * m->Width + xStart;
  for (S32 i = 0; i < count; ++i) {
    // A coordinate of 65536 spans the 512 texels: 32768 has become 8388608 here, and >> 15 gives
    // texel 256. The mask wraps coordinates outside the texture.
    ts_Put16(m->BackBuffer, base + i, s_Texel(m->CurTexturePtr, (u >> 15) & 511, (v >> 15) & 511));
    u = ts_Add32(u, dU);
    v = ts_Add32(v, dV);
  }
}

S32 tsDisplay_DrawScans(tsDisplay* m) {
  if (m->MinScan < 0) m->MinScan = 0;
  if (m->MaxScan > m->Height) m->MaxScan = m->Height;
  for (S32 row = m->MinScan; row < m->MaxScan; ++row) {
    tsScanInfo& s = m->Scans[row];
    // A span needs two edges. The count is reset even for rows not filled, or the next polygon
    // would join its edges to these.
    if (s.points >= 2) s_FillRow(m, row, s);
    s.points = 0;
  }
  return 0;
}

// Clip bits 0 to 3 of a clip-space vertex.
static S32 s_SideCode(const tsTVertex& v) {
  const S64 w = v.w, nw = -S64{v.w};
  S32 code = 0;
  if (v.y < nw) code |= TS_CLIP_TOP;
  if (v.y > w) code |= TS_CLIP_BOTTOM;
  if (v.x < nw) code |= TS_CLIP_LEFT;
  if (v.x > w) code |= TS_CLIP_RIGHT;
  return code;
}

static S32 s_PlaneBit(Plane p) {
  // y >= -w is the screen's top edge (bit 0), y <= w its bottom edge (bit 1)
  static const S32 bits[] = {TS_CLIP_NEAR, TS_CLIP_LEFT, TS_CLIP_RIGHT, TS_CLIP_TOP,
                             TS_CLIP_BOTTOM};
  return bits[p];
}

// Distance to a side plane, positive inside.
static S64 s_Distance(const tsTVertex& v, Plane p) {
  switch (p) {
    case kLeft: return S64{v.x} + v.w;
    case kRight: return S64{v.w} - v.x;
    case kBottom: return S64{v.y} + v.w;
    default: return S64{v.w} - v.y;
  }
}

static S32 s_Lerp(S32 p, S32 q, S64 t) {
  return ts_Low32(ts_Add64(ts_Mul64(p, 65536 - t), ts_Mul64(q, t)) >> 16);
}

// The crossing of edge in-out with plane p.
static tsTVertex s_Crossing(const tsTVertex& in, const tsTVertex& out, Plane p) {
  const bool near = p == kNear;
  // near: from the inside corner; sides: from the outside corner
  const tsTVertex& from = near ? in : out;
  const tsTVertex& to = near ? out : in;
  S64 t;
  if (near) {
    t = ts_Shl64(in.z, 16) / (S64{in.z} - out.z);
  } else {
    const S64 dOut = s_Distance(out, p), dIn = s_Distance(in, p);
    // The two distances have opposite signs or dIn is 0, so the divisor is not 0. With dOut = -1
    // and dIn = 3, t is 16384, a quarter of the way in from the outside corner.
    t = ts_Shl64(dOut, 16) / (dOut - dIn);
  }
  // For the side planes z stays that of the starting corner; only the near pass, which has already
  // run, reads it.
  tsTVertex c = from;
  c.x = s_Lerp(from.x, to.x, t);
  c.y = s_Lerp(from.y, to.y, t);
  c.w = s_Lerp(from.w, to.w, t);
  c.u = s_Lerp(from.u, to.u, t);
  c.v = s_Lerp(from.v, to.v, t);
  // The coordinate is put exactly on the plane, free of rounding in the interpolation. clip then
  // holds just the bits that later passes test: four sides after near, top and bottom after left
  // or right, none after those.
  switch (p) {
    case kNear: c.z = 0; c.clip = s_SideCode(c); break;
    case kLeft: c.x = ts_Neg32(c.w); c.clip = s_SideCode(c) & 3; break;
    case kRight: c.x = c.w; c.clip = s_SideCode(c) & 3; break;
    case kBottom: c.y = ts_Neg32(c.w); c.clip = 0; break;
    case kTop: c.y = c.w; c.clip = 0; break;
  }
  return c;
}

// One Sutherland-Hodgman pass; crossings are appended to ClipTVerts from *next on.
static void s_ClipPass(tsDisplay* m, Plane p, const Polygon& src, Polygon* dst, int* next) {
  const S32 bit = s_PlaneBit(p);
  tsTVertex* v = m->ClipTVerts;
  dst->n = 0;
  for (int i = 0; i < src.n; ++i) {
    const tsTVertex& s = v[src.at[i]];
    const tsTVertex& e = v[src.at[(i + 1) % src.n]];
    const bool sIn = (s.clip & bit) == 0, eIn = (e.clip & bit) == 0;
    // Kept corners go by index without copying. A quad with one corner outside keeps three and
    // gains two crossings, making five.
    if (sIn && dst->n < kMaxCorners) dst->at[dst->n++] = src.at[i];
    if (sIn == eIn || dst->n >= kMaxCorners || *next >= TS_CLIP_VERTS) continue;
    v[*next] = s_Crossing(sIn ? s : e, sIn ? e : s, p);
    dst->at[dst->n++] = (*next)++;
  }
}

// The clipped polygon to the screen in ClipVerts 0 .. n - 1; false when a corner has w 0.
static bool s_ProjectPolygon(tsDisplay* m, const Polygon& poly) {
  for (int i = 0; i < poly.n; ++i) {
    const tsTVertex& t = m->ClipTVerts[poly.at[i]];
    if (t.w == 0) return false;
    const S64 rhw = (S64{1} << 32) / t.w;
    tsVertex& s = m->ClipVerts[i];
    // With w = 131072 and x = 65536, rhw is 32768 and x / w is 32768, or 0.5; a ViewScaleX of 320
    // then puts it at pixel 480.
    s.x = ts_Add32(ts_Mul32(ts_Low32(ts_Mul64(rhw, t.x) >> 16), m->ViewScaleX), m->ViewTransX);
    s.y = ts_Add32(ts_Mul32(ts_Low32(ts_Mul64(rhw, t.y) >> 16), m->ViewScaleY), m->ViewTransY);
    s.w = t.w;
    s.iw = ts_Low32(rhw);
    s.u = t.u;
    s.v = t.v;
  }
  return true;
}

static void s_ClippedQuad(tsDisplay* m, const S32* q) {
  for (int i = 0; i < 4; ++i) m->ClipTVerts[i] = m->TVerts[q[i]];
  int next = 4;
  Polygon poly{4, {0, 1, 2, 3}};
  // The order matters: a crossing made on the top or bottom plane gets clip 0, so a left or right
  // pass run after it would take it as inside.
  for (Plane p : {kNear, kLeft, kRight, kBottom, kTop}) {
    Polygon out;
    s_ClipPass(m, p, poly, &out, &next);
    if (out.n == 0) return;
    poly = out;
  }
  if (poly.n < 3 || !s_ProjectPolygon(m, poly)) return;
  m->MinScan = TS_MAX_HEIGHT;
  m->MaxScan = 0;
  for (int i = 0; i < poly.n; ++i) {
    tsDisplay_CalcScans(m, &m->ClipVerts[i], &m->ClipVerts[(i + 1) % poly.n]);
  }
  tsDisplay_DrawScans(m);
}

void tsDisplay_DrawTextureQuad(tsDisplay* m, S32 count, const S32* indices) {
  for (; count > 0; count -= 4, indices += 4) {
    const S32 c0 = m->TVerts[indices[0]].clip, c1 = m->TVerts[indices[1]].clip;
    const S32 c2 = m->TVerts[indices[2]].clip, c3 = m->TVerts[indices[3]].clip;
    if ((c0 & c1 & c2 & c3) != 0) continue;
    const S32 any = c0 | c1 | c2 | c3;
    // A quad that only crosses the far plane also takes the clipped path, though no pass cuts it
    // there.
    if ((any & 0x7F) == 0) {
      m->MinScan = TS_MAX_HEIGHT;
      m->MaxScan = 0;
      for (int i = 0; i < 4; ++i) {
        tsDisplay_CalcScans(m, &m->SVerts[indices[i]], &m->SVerts[indices[(i + 1) % 4]]);
      }
      tsDisplay_DrawScans(m);
      continue;
    }
    if ((any & TS_CLIP_W_ZERO) != 0) continue;
    s_ClippedQuad(m, indices);
  }
}
