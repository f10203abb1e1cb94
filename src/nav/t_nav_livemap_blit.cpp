// Rotated raster blits of the live depth map (see the header).
#include "t_nav_livemap_blit.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "t_nav_livemap_colors.h"

namespace {

constexpr double ONE = 65536.0;
constexpr double NO_ROTATION = 0.001;
// Far beyond any pane or raster, near enough that 16.16 values stay well inside 64 bits.
constexpr double FAR_LIMIT = 1e9;

// Where the loops run and how the raster position moves.
struct Walk {
  S32 x0, x1, y0, y1;  // xStart <= x < xEnd, yStart <= y < yEnd
  S64 u0, v0;          // 16.16 raster position at (xStart, yStart)
  S64 cs, sn;          // 16.16 steps
};

// The raster cells a loop may start its reads at: u0 <= column < u1, v0 <= row < v1.
struct Cells {
  S64 u0, u1, v0, v1;
};

// Clip rectangle and the centre its integer halves give.
struct Clip {
  S32 xl, yb, w, h, xc, yc;
};

S64 s_trunc(double d) { return (S64)std::clamp(d, -FAR_LIMIT * ONE, FAR_LIMIT * ONE); }

bool s_finite(std::initializer_list<double> l)
{
  for (double d : l)
    if (!std::isfinite(d) || fabs(d) > FAR_LIMIT) return false;
  return true;
}

Clip s_clip(S32 xl, S32 yb, S32 w, S32 h) { return Clip{xl, yb, w, h, xl + w / 2, yb + h / 2}; }

// The corner pixels' extremes clamped to the clip rectangle and the bitmap.
bool s_box(const BITMAP* d, const Clip& c, S64 xmin, S64 xmax, S64 ymin, S64 ymax, Walk* w)
{
  const S64 pw = std::min<S64>(d->pixels_wide, d->__u32PixelWidthOfBuffer);
  const S64 ph = std::min<S64>(d->pixels_high, d->pixels_high_full_screen);
  const S64 xr = (S64)c.xl + c.w, yt = (S64)c.yb + c.h;
  const S64 xs = std::min<S64>(pw, std::max<S64>(std::max<S64>(c.xl, 0), std::min(xr, xmin)));
  const S64 xe = std::min<S64>(pw, std::max<S64>(0, std::min(xr, std::max<S64>(c.xl, xmax))));
  const S64 ys = std::min<S64>(ph, std::max<S64>(std::max<S64>(c.yb, 0), std::min(yt, ymin)));
  const S64 ye = std::min<S64>(ph, std::max<S64>(0, std::min(yt, std::max<S64>(c.yb, ymax))));
  *w = Walk{(S32)xs, (S32)xe, (S32)ys, (S32)ye, 0, 0, 0, 0};
  return xs < xe && ys < ye;
}

// Forward map of raster offsets (du, dv) about the screen point (xc, yc): the box they span.
void s_corners(double c, double s, S32 xc, S32 yc, const double du[2], const double dv[2], S64 ext[4])
{
  ext[0] = ext[2] = INT64_MAX, ext[1] = ext[3] = INT64_MIN;
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) {
      const S64 x = xc + s_trunc(c * du[i] - s * dv[j] + 0.5), y = yc + s_trunc(s * du[i] + c * dv[j] + 0.5);
      ext[0] = std::min(ext[0], x), ext[1] = std::max(ext[1], x);
      ext[2] = std::min(ext[2], y), ext[3] = std::max(ext[3], y);
    }
}

// Formula B: the components added to the destination's, weighted by NotAlpha (0..256).
inline COLOR s_blend(U32 r, U32 g, U32 b, U32 d, U32 na)
{
  const U32 red = ((r + ((((d >> 8) & 0xF8) * na) >> 8)) & 0xF8) << 8;
  const U32 green = ((g + ((((d >> 3) & 0xFC) * na) >> 8)) & 0xFC) << 3;
  const U32 blue = ((b + ((((d & 0x1F) << 3) * na) >> 8)) & 0xFF) >> 3;
  return (COLOR)(red + green + blue);
}

inline COLOR* s_row(const BITMAP* d, S32 y)
{
  return (COLOR*)d->pBuffer + (size_t)(d->pixels_high_full_screen - 1 - y) * d->__u32PixelWidthOfBuffer;
}

// Narrows [*a, *b) to the steps i at which 0 <= (p + i * step) >> 16 < end.
inline S64 s_floorDiv(S64 n, S64 d) { return n / d - (n % d != 0 && n < 0); }  // d > 0
void s_keepInside(S64 p, S64 step, S64 end, S64* a, S64* b)
{
  const S64 last = end * 65536 - 1;
  if (step == 0) {
    if (p < 0 || p > last) *b = *a;
  } else if (step > 0) {
    *a = std::max(*a, -s_floorDiv(p, step)), *b = std::min(*b, s_floorDiv(last - p, step) + 1);
  } else {
    *a = std::max(*a, -s_floorDiv(last - p, -step)), *b = std::min(*b, s_floorDiv(p, -step) + 1);
  }
}

// Calls row(dst, n, U, V) for each row's run of pixels whose cell lies inside c, U and V at its
// first pixel; along a row U moves by the cosine step and V by dv.
template <typename F>
void s_rows(const BITMAP* d, const Walk& w, S64 dv, const Cells& c, F row)
{
  if (c.u0 >= c.u1 || c.v0 >= c.v1) return;
  S64 ur = w.u0, vr = w.v0;
  for (S32 y = w.y0; y < w.y1; y++, ur += w.sn, vr += w.cs) {
    S64 a = 0, b = w.x1 - w.x0;
    s_keepInside(ur - c.u0 * 65536, w.cs, c.u1 - c.u0, &a, &b);
    s_keepInside(vr - c.v0 * 65536, dv, c.v1 - c.v0, &a, &b);
    if (a < b) row(s_row(d, y) + w.x0 + a, b - a, ur + a * w.cs, vr + a * dv);
  }
}

// One colour's write for every destination word: formula B (or the opaque write) splits into
// three channels, each a function of the same channel of the destination, so three tables
// indexed by the destination's red, green and blue bits give it. A "leave" ink gives the word back.
struct ChannelInk {
  U16 red[32], green[64], blue[32];
  COLOR put(U32 d) const { return (COLOR)(red[d >> 11] | green[(d >> 5) & 0x3F] | blue[d & 0x1F]); }
};

void s_blendInk(ChannelInk* k, U32 r, U32 g, U32 b, U32 na)
{
  for (U32 i = 0; i < 32; i++) {
    k->red[i] = (U16)(((r + (((i << 3) * na) >> 8)) & 0xF8) << 8);
    k->blue[i] = (U16)(((b + (((i << 3) * na) >> 8)) & 0xFF) >> 3);
  }
  for (U32 i = 0; i < 64; i++) k->green[i] = (U16)(((g + (((i << 2) * na) >> 8)) & 0xFC) << 3);
}

void s_fixedInk(ChannelInk* k, COLOR c)
{
  std::fill_n(k->red, 32, (U16)(c & 0xF800)), std::fill_n(k->green, 64, (U16)(c & 0x07E0));
  std::fill_n(k->blue, 32, (U16)(c & 0x001F));
}

void s_leaveInk(ChannelInk* k)
{
  for (U32 i = 0; i < 32; i++) k->red[i] = (U16)(i << 11), k->blue[i] = (U16)i;
  for (U32 i = 0; i < 64; i++) k->green[i] = (U16)(i << 5);
}

// ---- depth raster ----

// The call's inks of the depth palette, the last one leaving the pixel, and per cell value its
// ink and its bilinear terms: red | blue << 32 and green | opacity << 32 (zero for a cell not
// drawn), so that one 64-bit multiply weights two channels at once. Filled by each call, in
// thread storage: 15 KB would crowd a drawing task's stack.
struct DepthPalette {
  ChannelInk ink[DPL_PALETTE_SIZE + 1];
  const ChannelInk* of[256];
  U64 rb[256], ga[256];
  void fill(const DPL_NEON_TABLES* t, S32 transparent)
  {
    const U32 tr = t->u16Transparency;
    for (U32 k = 0; k < DPL_PALETTE_SIZE; k++) {
      if (tr == 256) s_fixedInk(&ink[k], t->aLookup[k]);
      else s_blendInk(&ink[k], t->aRed[k], t->aGreen[k], t->aBlue[k], 256 - tr);
    }
    s_leaveInk(&ink[DPL_PALETTE_SIZE]);
    for (U32 k = 0; k < 256; k++) {
      const bool present = (S32)k != transparent && k < DPL_PALETTE_SIZE;
      of[k] = &ink[present ? k : (U32)DPL_PALETTE_SIZE];
      rb[k] = present ? t->aRed[k] | (U64)t->aBlue[k] << 32 : 0;
      ga[k] = present ? t->aGreen[k] | (U64)tr << 32 : 0;
    }
  }
  COLOR put(U32 k, COLOR d) const { return of[k]->put(d); }
};

// Out of line, so that the loops hold the address rather than derive it from the thread's
// storage pixel after pixel. Made on a drawing thread's first ask: a thread_local palette would
// lie in the static block every thread of the unit clears, and so makes resident, when it starts.
[[gnu::noinline]] DepthPalette& s_depthPalette()
{
  thread_local std::unique_ptr<DepthPalette> p;
  if (!p) p = std::make_unique<DepthPalette>();
  return *p;
}

// Nearest cell; without rotation a row reads one raster row, cell after cell when north is
// exactly up.
template <bool kRot>
void s_depthNearest(const BITMAP* d, const Walk& w, const IMAGE32* img, const Cells& held, const DepthPalette& pal)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, cs = w.cs, sn = w.sn;
  s_rows(d, w, -sn, held, [&](COLOR* p, S64 n, S64 U, S64 V) {
    const U8* src = data + (V >> 16) * W;
    if (!kRot && cs == 65536) {
      src += U >> 16;
      for (S64 i = 0; i < n; i++) p[i] = pal.put(src[i], p[i]);
      return;
    }
    for (S64 i = 0; i < n; i++, U += cs) {
      if (kRot) src = data + (V >> 16) * W, V -= sn;
      p[i] = pal.put(src[U >> 16], p[i]);
    }
  });
}

// Two cells' terms weighted, (f * c1 + (65536 - f) * c0) >> 16, on two channels at once: no
// lane exceeds 2^24, so none carries into the next.
inline U64 s_weigh(U64 c0, U64 c1, U64 f)
{
  constexpr U64 LANES = 0x0000FFFF0000FFFFull;
  return ((f * c1 + (65536 - f) * c0) >> 16) & LANES;
}

// Four cells of more than one value: each row weighted across, then the rows; a cell not drawn
// adds neither colour nor opacity. Where both columns or both rows hold one value each, the
// weighting that would give back its own input is left out.
inline COLOR s_depthMix(const DepthPalette& pal, const U8* c, S64 W, U64 fx, U64 fy, COLOR d)
{
  const U32 k00 = c[0], k01 = c[1], k10 = c[W], k11 = c[W + 1];
  U64 rb, ga;
  if (k00 == k10 && k01 == k11) {
    rb = s_weigh(pal.rb[k00], pal.rb[k01], fx), ga = s_weigh(pal.ga[k00], pal.ga[k01], fx);
  } else if (k00 == k01 && k10 == k11) {
    rb = s_weigh(pal.rb[k00], pal.rb[k10], fy), ga = s_weigh(pal.ga[k00], pal.ga[k10], fy);
  } else {
    rb = s_weigh(s_weigh(pal.rb[k00], pal.rb[k01], fx), s_weigh(pal.rb[k10], pal.rb[k11], fx), fy);
    ga = s_weigh(s_weigh(pal.ga[k00], pal.ga[k01], fx), s_weigh(pal.ga[k10], pal.ga[k11], fx), fy);
  }
  const U32 r = (U32)rb & 0xFFFF, g = (U32)ga & 0xFFFF, b = (U32)(rb >> 32), a = (U32)(ga >> 32);
  return s_blend(r, g, b, d, (256 - a) & 0xFFFF);
}

void s_depthBilinear(const BITMAP* d, const Walk& w, const IMAGE32* img, const Cells& held, const DepthPalette& pal)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, cs = w.cs, sn = w.sn;
  // Four equal cells give that cell's colour, or nothing. Runs of such pixels and runs of
  // mixed ones each take their own loop.
  auto equal = [W](const U8* c) {
    U16 top, bottom;
    memcpy(&top, c, 2), memcpy(&bottom, c + W, 2);
    const U32 four = top | (U32)bottom << 16;
    return four == (four & 0xFF) * 0x01010101u;
  };
  // The four cells read lie inside what the raster holds.
  s_rows(d, w, -sn, Cells{held.u0, held.u1 - 1, held.v0, held.v1 - 1}, [&](COLOR* p, S64 n, S64 U, S64 V) {
    for (S64 i = 0; i < n;) {
      for (; i < n; i++, U += cs, V -= sn) {
        const U8* c = data + (V >> 16) * W + (U >> 16);
        if (!equal(c)) break;
        p[i] = pal.put(c[0], p[i]);
      }
      for (; i < n; i++, U += cs, V -= sn) {
        const U8* c = data + (V >> 16) * W + (U >> 16);
        if (equal(c)) break;
        p[i] = s_depthMix(pal, c, W, (U64)(U & 0xFFFF), (U64)(V & 0xFFFF), p[i]);
      }
    }
  });
}

// The inverse map's start and steps about the raster cell (cx, cy) on the screen point (xc, yc),
// then the nearest or bilinear loop.
// held: the cells that hold their drawing, every other one read as transparent.
void s_depthDraw(const BITMAP* d, Walk w, const IMAGE32* img, const Cells& held, double theta, double cx, double cy,
                 S32 xc, S32 yc, S32 transparent, bool bClampSteps)
{
  const DPL_NEON_TABLES* t = T_NAV_pDPLNeonTables();
  if (t->u16Transparency == 0) return;
  const double c = cos(theta), s = sin(theta);
  const double dx = w.x0 - xc, dy = w.y0 - yc;
  w.u0 = s_trunc((cx + c * dx + s * dy) * ONE);
  w.v0 = s_trunc((cy - s * dx + c * dy) * ONE);
  w.cs = s_trunc(c * ONE), w.sn = s_trunc(s * ONE);
  if (bClampSteps) w.cs = std::clamp<S64>(w.cs, -65536, 65536), w.sn = std::clamp<S64>(w.sn, -65536, 65536);
  DepthPalette& pal = s_depthPalette();
  pal.fill(t, transparent);
  if (fabs(theta) > NO_ROTATION) return s_depthBilinear(d, w, img, held, pal);
  w.u0 += 0x7FFF, w.v0 += 0x7FFF;
  if (w.sn == 0) s_depthNearest<false>(d, w, img, held, pal);
  else s_depthNearest<true>(d, w, img, held, pal);
}

bool s_usable(const BITMAP* d, const IMAGE32* img)
{
  return d && d->pBuffer && img && img->data && img->s32Width > 0 && img->s32Height > 0;
}

Cells s_allOf(const IMAGE32* img) { return Cells{0, img->s32Width, 0, img->s32Height}; }

// ---- bottom-hardness raster ----

// The inks of the value classes 2..31 ((value >> 3) - 2 indexes BTColor), the last leaving the
// pixel, and per value its ink: 'smooth' for a weighted value, 'nearest' also leaving the
// transparent one. Filled by each call, in thread storage as the depth palette.
struct BottomPalette {
  static constexpr U32 LEAVE = 30;
  ChannelInk ink[LEAVE + 1];
  U8 smooth[256], nearest[256];
  void fill(const Union_CLR* colors, U32 t, S64 transparent)
  {
    for (U32 i = 0; i < LEAVE; i++) {
      const auto& e = colors[i].cColor;
      if (t == 256) s_fixedInk(&ink[i], (COLOR)(((e.r & 0xF8) << 8) | ((e.g & 0xFC) << 3) | (e.b >> 3)));
      else s_blendInk(&ink[i], e.r, e.g, e.b, (U16)(256 - t));
    }
    s_leaveInk(&ink[LEAVE]);
    for (U32 v = 0; v < 256; v++) {
      smooth[v] = (U8)(v <= 15 ? LEAVE : (v >> 3) - 2);
      nearest[v] = v == transparent ? (U8)LEAVE : smooth[v];
    }
  }
};

[[gnu::noinline]] BottomPalette& s_bottomPalette()
{
  thread_local std::unique_ptr<BottomPalette> p;
  if (!p) p = std::make_unique<BottomPalette>();
  return *p;
}

void s_bottomNearest(const BITMAP* d, const Walk& w, S64 dv, const IMAGE32* img, const BottomPalette& pal)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, cs = w.cs;
  s_rows(d, w, dv, s_allOf(img), [&](COLOR* p, S64 n, S64 U, S64 V) {
    for (S64 i = 0; i < n; i++, U += cs, V += dv) p[i] = pal.ink[pal.nearest[data[(V >> 16) * W + (U >> 16)]]].put(p[i]);
  });
}

void s_bottomSmooth(const BITMAP* d, const Walk& w, S64 dv, const IMAGE32* img, S64 transparent, const BottomPalette& pal)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, cs = w.cs;
  s_rows(d, w, dv, Cells{0, W - 1, 0, img->s32Height - 1}, [&](COLOR* p, S64 n, S64 U, S64 V) {
    for (S64 i = 0; i < n; i++, U += cs, V += dv) {
      const U8* c = data + (V >> 16) * W + (U >> 16);
      const U32 p00 = c[0], p01 = c[1], p10 = c[W], p11 = c[W + 1];
      if (p00 == transparent || p01 == transparent || p10 == transparent || p11 == transparent) continue;
      U32 value = p00;
      if ((p00 >> 3) != (p10 >> 3) || (p01 >> 3) != (p11 >> 3) || (p00 >> 3) != (p01 >> 3)) {
        const U32 fx = (U32)(U & 0xFFFF), fy = (U32)(V & 0xFFFF), gx = 65536 - fx, gy = 65536 - fy;
        const U32 top = (gx * p00 + fx * p01 + 511) >> 10, bottom = (gx * p10 + fx * p11 + 511) >> 10;
        value = (gy * top + fy * bottom + 2097151) >> 22;
      }
      p[i] = pal.ink[pal.smooth[value]].put(p[i]);
    }
  });
}

}  // namespace

void vPutRotatedDPL_V2(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, S32 s32ScreenClipXLeft,
                       S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth, S32 s32ScreenClipHeight,
                       const DPL_OVERLAY* pDplOverlay)
{
  if (!s_usable(pDest, pImage32) || !pDplOverlay) return;
  const DPL_OVERLAY& o = *pDplOverlay;
  const double cx = o.dScrCenterPixX, cy = o.dScrCenterPixY;
  if (!s_finite({cx, cy, dRotateAngle})) return;
  const Clip clip = s_clip(s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth, s32ScreenClipHeight);
  // The frame's y bounds count from the other edge of the raster.
  const double du[2] = {o.s32FrameMinX - cx, o.s32FrameMaxX - cx};
  const double side = DPL_RASTER_SIZE;
  const double dv[2] = {side - o.s32FrameMinY - cy, side - o.s32FrameMaxY - cy};
  S64 e[4];
  s_corners(cos(dRotateAngle), sin(dRotateAngle), clip.xc, clip.yc, du, dv, e);
  Walk w;
  if (!s_box(pDest, clip, e[0], e[1], e[2], e[3], &w)) return;
  // Only the rectangle the renderer keeps is read, the rest taken as transparent; its y counts
  // from the other edge, as the frame's.
  const S64 W = pImage32->s32Width, H = pImage32->s32Height, N = DPL_RASTER_SIZE;
  const Cells held{std::max<S64>(0, o.s32ReadyMinX), std::min<S64>(W, o.s32ReadyMaxX),
                   std::max<S64>(0, N - o.s32ReadyMaxY), std::min<S64>(H, N - o.s32ReadyMinY)};
  s_depthDraw(pDest, w, pImage32, held, dRotateAngle, cx, cy, clip.xc, clip.yc, o.s32DepthoraTransparentColorIndex, false);
}

void vPutRotatedDPL(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor, const POINT* pptRotateCenter,
                    double dRotateAngle, S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth,
                    S32 s32ScreenClipHeight)
{
  if (!s_usable(pDest, pImage32) || !pptAnchor || !pptRotateCenter || !s_finite({dRotateAngle})) return;
  const Clip clip = s_clip(s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth, s32ScreenClipHeight);
  const POINT rc = *pptRotateCenter, an = *pptAnchor;
  const double du[2] = {-(double)rc.x, (double)pImage32->s32Width - rc.x};
  const double dv[2] = {-(double)rc.y, (double)pImage32->s32Height - rc.y};
  S64 e[4];
  s_corners(cos(dRotateAngle), sin(dRotateAngle), an.x, an.y, du, dv, e);
  Walk w;
  if (!s_box(pDest, clip, e[0] - 1, e[1] + 2, e[2] - 1, e[3] + 2, &w)) return;
  s_depthDraw(pDest, w, pImage32, s_allOf(pImage32), dRotateAngle, rc.x, rc.y, an.x, an.y,
              U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(), true);
}

void vPutRotatedBT(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, S32 s32ScreenClipXLeft,
                   S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth, S32 s32ScreenClipHeight,
                   const BT_OVERLAY* pBtOverlay)
{
  if (!s_usable(pDest, pImage32) || !pBtOverlay || !pBtOverlay->bValidBT) return;
  const BT_OVERLAY& o = *pBtOverlay;
  const double cx = o.dScrCenterPixX, cy = o.dScrCenterPixY, k = o.dScale;
  // A scale of zero or less has no screen size: nothing to draw.
  if (!s_finite({cx, cy, k, dRotateAngle}) || !(k > 0)) return;
  const Clip clip = s_clip(s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth, s32ScreenClipHeight);
  const double last = (double)(BT_RASTER_SIZE - 1);
  const double du[2] = {-cx / k, (last - cx) / k}, dv[2] = {-cy / k, (last - cy) / k};
  const double c = cos(dRotateAngle), s = sin(dRotateAngle);
  S64 e[4];
  s_corners(c, s, clip.xc, clip.yc, du, dv, e);
  Walk w;
  if (!s_box(pDest, clip, e[0], e[1], e[2], e[3], &w)) return;
  const double dx = w.x0 - clip.xc, dy = w.y0 - clip.yc;
  w.u0 = s_trunc((cx + (c * dx + s * dy) * k) * ONE);
  w.v0 = s_trunc((cy + (c * dy - s * dx) * k) * ONE);
  w.cs = s_trunc(c * k * ONE), w.sn = s_trunc(s * k * ONE);
  const S64 transparent = ((S64)o.s32BTTransparentColorIndex + 2) * 8;
  BottomPalette& pal = s_bottomPalette();
  pal.fill(o.BTColor, o.u16BTTransparency, transparent);
  // Without rotation a row keeps its raster row.
  const S64 along = fabs(dRotateAngle) > NO_ROTATION ? -w.sn : 0;
  if (k < 1.0) {
    s_bottomSmooth(pDest, w, along, pImage32, transparent, pal);
  } else {
    w.u0 += 0x7FFF, w.v0 += 0x7FFF;
    s_bottomNearest(pDest, w, along, pImage32, pal);
  }
}
