// Rotated raster blits of the live depth map (see the header).
#include "t_nav_livemap_blit.h"

#include <math.h>

#include <algorithm>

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

inline COLOR s_opaque(U32 r, U32 g, U32 b) { return (COLOR)(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)); }

inline COLOR* s_row(const BITMAP* d, S32 y)
{
  return (COLOR*)d->pBuffer + (size_t)(d->pixels_high_full_screen - 1 - y) * d->__u32PixelWidthOfBuffer;
}

// Runs pixel(dst, U, V) over the box; bRowSteps: V also moves along a row.
template <typename F>
void s_run(const BITMAP* d, const Walk& w, bool bRowSteps, F pixel)
{
  S64 ur = w.u0, vr = w.v0;
  for (S32 y = w.y0; y < w.y1; y++, ur += w.sn, vr += w.cs) {
    COLOR* row = s_row(d, y);
    S64 u = ur, v = vr;
    for (S32 x = w.x0; x < w.x1; x++, u += w.cs) {
      pixel(row + x, u, v);
      if (bRowSteps) v -= w.sn;
    }
  }
}

// ---- depth raster ----

// Formula B's destination shares for one NotAlpha, by channel value: the same sums s_blend
// forms, looked up.
struct BlendShares {
  U8 red[32], green[64], blue[32];
  explicit BlendShares(U32 na)
  {
    for (U32 i = 0; i < 32; i++) red[i] = blue[i] = (U8)(((i << 3) * na) >> 8);
    for (U32 i = 0; i < 64; i++) green[i] = (U8)(((i << 2) * na) >> 8);
  }
  COLOR blend(U32 r, U32 g, U32 b, U32 d) const
  {
    return (COLOR)((((r + red[d >> 11]) & 0xF8) << 8) + (((g + green[(d >> 5) & 0x3F]) & 0xFC) << 3) +
                   (((b + blue[d & 0x1F]) & 0xFF) >> 3));
  }
};

struct DepthInk {
  const DPL_NEON_TABLES* t;
  S32 transparent;
  bool opaque;
  U32 na;
  BlendShares shares;
  bool present(U32 k) const { return (S32)k != transparent && k < DPL_PALETTE_SIZE; }
  void put(COLOR* p, U32 k) const
  {
    if (!present(k)) return;
    *p = opaque ? t->aLookup[k] : shares.blend(t->aRed[k], t->aGreen[k], t->aBlue[k], *p);
  }
};

// One row's share of a channel and of the opacity: the cells present weighted across, times w.
inline U32 s_rowShare(const U8* ch, U32 k0, U32 k1, bool h0, bool h1, U32 g, U32 f, U32 w)
{
  if (h0 && h1) return w * ((f * ch[k1] + g * ch[k0]) >> 16);
  if (h0) return w * ((g * ch[k0]) >> 16);
  if (h1) return w * ((f * ch[k1]) >> 16);
  return 0;
}
inline U32 s_rowAlpha(U32 t, bool h0, bool h1, U32 g, U32 f, U32 w)
{
  if (h0 && h1) return t * w;
  if (h0) return w * ((t * g) >> 16);
  if (h1) return w * ((t * f) >> 16);
  return 0;
}

// North up exactly: a row reads one raster row, checked once.
void s_depthNearestRows(const BITMAP* d, const Walk& w, const IMAGE32* img, const DepthInk& ink)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, H = img->s32Height;
  S64 vr = w.v0;
  for (S32 y = w.y0; y < w.y1; y++, vr += w.cs) {
    const S64 v = vr >> 16;
    if (v < 0 || v >= H) continue;
    const U8* src = data + v * W;
    COLOR* row = s_row(d, y);
    S64 u = w.u0;
    for (S32 x = w.x0; x < w.x1; x++, u += w.cs) {
      const S64 c = u >> 16;
      if (c >= 0 && c < W) ink.put(row + x, src[c]);
    }
  }
}

void s_depthNearest(const BITMAP* d, const Walk& w, const IMAGE32* img, const DepthInk& ink)
{
  if (w.sn == 0) return s_depthNearestRows(d, w, img, ink);
  const U8* data = img->data;
  const S64 W = img->s32Width, H = img->s32Height;
  s_run(d, w, true, [&](COLOR* p, S64 U, S64 V) {
    const S64 u = U >> 16, v = V >> 16;
    if (u < 0 || u >= W || v < 0 || v >= H) return;
    ink.put(p, data[v * W + u]);
  });
}

void s_depthBilinear(const BITMAP* d, const Walk& w, const IMAGE32* img, const DepthInk& ink, U32 t)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, H = img->s32Height;
  s_run(d, w, true, [&](COLOR* p, S64 U, S64 V) {
    const S64 u = U >> 16, v = V >> 16;
    if (u < 0 || v < 0 || u >= W - 1 || v >= H - 1) return;
    const U8* c = data + v * W + u;
    const U32 k00 = c[0], k01 = c[1], k10 = c[W], k11 = c[W + 1];
    if (k00 == k01 && k00 == k10 && k00 == k11) return ink.put(p, k00);  // one cell's colour, or nothing
    const bool h00 = ink.present(k00), h01 = ink.present(k01), h10 = ink.present(k10), h11 = ink.present(k11);
    if (!(h00 || h01 || h10 || h11)) return;
    const U32 fx = (U32)(U - (u << 16)), fy = (U32)(V - (v << 16)), gx = 65536 - fx, gy = 65536 - fy;
    const DPL_NEON_TABLES* tb = ink.t;
    const U32 r = (s_rowShare(tb->aRed, k00, k01, h00, h01, gx, fx, gy) + s_rowShare(tb->aRed, k10, k11, h10, h11, gx, fx, fy)) >> 16;
    const U32 g = (s_rowShare(tb->aGreen, k00, k01, h00, h01, gx, fx, gy) + s_rowShare(tb->aGreen, k10, k11, h10, h11, gx, fx, fy)) >> 16;
    const U32 b = (s_rowShare(tb->aBlue, k00, k01, h00, h01, gx, fx, gy) + s_rowShare(tb->aBlue, k10, k11, h10, h11, gx, fx, fy)) >> 16;
    const U32 a = (s_rowAlpha(t, h00, h01, gx, fx, gy) + s_rowAlpha(t, h10, h11, gx, fx, fy)) >> 16;
    *p = a == t ? ink.shares.blend(r, g, b, *p) : s_blend(r, g, b, *p, (U16)(256 - a));
  });
}

// The inverse map's start and steps about the raster cell (cx, cy) on the screen point (xc, yc),
// then the nearest or bilinear loop.
void s_depthDraw(const BITMAP* d, Walk w, const IMAGE32* img, double theta, double cx, double cy, S32 xc, S32 yc,
                 S32 transparent, bool bClampSteps)
{
  const DPL_NEON_TABLES* t = T_NAV_pDPLNeonTables();
  const U32 tr = t->u16Transparency;
  if (tr == 0) return;
  const double c = cos(theta), s = sin(theta);
  const double dx = w.x0 - xc, dy = w.y0 - yc;
  w.u0 = s_trunc((cx + c * dx + s * dy) * ONE);
  w.v0 = s_trunc((cy - s * dx + c * dy) * ONE);
  w.cs = s_trunc(c * ONE), w.sn = s_trunc(s * ONE);
  if (bClampSteps) w.cs = std::clamp<S64>(w.cs, -65536, 65536), w.sn = std::clamp<S64>(w.sn, -65536, 65536);
  const DepthInk ink = {t, transparent, tr == 256, 256 - tr, BlendShares(256 - tr)};
  if (fabs(theta) <= NO_ROTATION) {
    w.u0 += 0x7FFF, w.v0 += 0x7FFF;
    s_depthNearest(d, w, img, ink);
  } else {
    s_depthBilinear(d, w, img, ink, tr);
  }
}

bool s_usable(const BITMAP* d, const IMAGE32* img)
{
  return d && d->pBuffer && img && img->data && img->s32Width > 0 && img->s32Height > 0;
}

// ---- bottom-hardness raster ----

struct BottomInk {
  const Union_CLR* colors;
  bool opaque;
  U32 na;
  void put(COLOR* p, U32 value) const
  {
    if (value <= 15) return;
    const auto& e = colors[(value >> 3) - 2].rgba;
    *p = opaque ? s_opaque(e.r, e.g, e.b) : s_blend(e.r, e.g, e.b, *p, na);
  }
};

void s_bottomNearest(const BITMAP* d, const Walk& w, bool bRot, const IMAGE32* img, S64 transparent, const BottomInk& ink)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, H = img->s32Height;
  s_run(d, w, bRot, [&](COLOR* p, S64 U, S64 V) {
    const S64 u = U >> 16, v = V >> 16;
    if (u < 0 || u >= W || v < 0 || v >= H) return;
    const U32 value = data[v * W + u];
    if (value != transparent) ink.put(p, value);
  });
}

void s_bottomSmooth(const BITMAP* d, const Walk& w, bool bRot, const IMAGE32* img, S64 transparent, const BottomInk& ink)
{
  const U8* data = img->data;
  const S64 W = img->s32Width, H = img->s32Height;
  s_run(d, w, bRot, [&](COLOR* p, S64 U, S64 V) {
    const S64 u = U >> 16, v = V >> 16;
    if (u < 0 || v < 0 || u >= W - 1 || v >= H - 1) return;
    const U8* c = data + v * W + u;
    const U32 p00 = c[0], p01 = c[1], p10 = c[W], p11 = c[W + 1];
    if (p00 == transparent || p01 == transparent || p10 == transparent || p11 == transparent) return;
    if ((p00 >> 3) == (p10 >> 3) && (p01 >> 3) == (p11 >> 3) && (p00 >> 3) == (p01 >> 3)) return ink.put(p, p00);
    const U32 fx = (U32)(U - (u << 16)), fy = (U32)(V - (v << 16)), gx = 65536 - fx, gy = 65536 - fy;
    const U32 top = (gx * p00 + fx * p01 + 511) >> 10, bottom = (gx * p10 + fx * p11 + 511) >> 10;
    ink.put(p, (gy * top + fy * bottom + 2097151) >> 22);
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
  s_depthDraw(pDest, w, pImage32, dRotateAngle, cx, cy, clip.xc, clip.yc, o.s32DepthoraTransparentColorIndex, false);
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
  s_depthDraw(pDest, w, pImage32, dRotateAngle, rc.x, rc.y, an.x, an.y,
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
  const U32 t = o.u16BTTransparency;
  const BottomInk ink = {o.BTColor, t == 256, (U16)(256 - t)};
  const S64 transparent = ((S64)o.s32BTTransparentColorIndex + 2) * 8;
  const bool bRot = fabs(dRotateAngle) > NO_ROTATION;
  if (k < 1.0) {
    s_bottomSmooth(pDest, w, bRot, pImage32, transparent, ink);
  } else {
    w.u0 += 0x7FFF, w.v0 += 0x7FFF;
    s_bottomNearest(pDest, w, bRot, pImage32, transparent, ink);
  }
}
