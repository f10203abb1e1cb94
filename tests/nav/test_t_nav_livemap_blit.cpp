// The live map's rotated raster blits against a reference written straight from their
// arithmetic (per pixel, the raster position multiplied out rather than stepped), over random
// rasters, palettes, clips and angles; and the colour tables the depth blit reads.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "canvas.h"
#include "t_nav_livemap_blit.h"
#include "t_nav_livemap_colors.h"

namespace {

// Pixel rectangle half open at its far edges: x runs from xl up to but not including xl + w, y
// likewise from yb. The tests also pass corners off the bitmap and sizes of zero.
struct ClipRect {
  S32 xl, yb, w, h;
};

// ---- reference ----

COLOR RefBlend(U32 r, U32 g, U32 b, COLOR dst, U32 na)
{
  // r, g and b are added as they come, so the caller must already have scaled them by the opacity;
  // na is the destination's weight out of 256. With r 100, na 128 and a white destination, red is
  // 100 + (248 * 128 >> 8) = 224. The masks come after the sum, so a total above 255 wraps inside
  // its own field instead of carrying into the neighbouring colour.
  const U32 d = dst;
  U32 out = ((r + ((((d >> 8) & 0xF8) * na) >> 8)) & 0xF8) << 8;
  out += ((g + ((((d >> 3) & 0xFC) * na) >> 8)) & 0xFC) << 3;
  out += ((b + ((((d & 0x1F) << 3) * na) >> 8)) & 0xFF) >> 3;
  return (COLOR)out;
}

// Rounds toward zero, so Tr(-0.5) is 0, whereas the >> 16 used on positions below rounds down. The
// two are not interchangeable: swapping them moves results by one for negative values.
S64 Tr(double d) { return (S64)std::trunc(d); }

// Pixels to visit, with x1 and y1 exclusive. A box that misses the clip comes out with x1 <= x0 or
// y1 <= y0, and the loops over it then run zero times.
struct RefBox {
  S64 x0, x1, y0, y1;
};

// Corners (du, dv) forward-mapped about (xc, yc), widened, clamped to the clip and the bitmap.
RefBox RefClamp(const BITMAP* b, ClipRect c, S64 xc, S64 yc, double th, const double du[2], const double dv[2], int widen)
{
  std::vector<S64> xs, ys;
  // All four corners are needed, because after a rotation a different one may be the extreme on
  // each side. The order within du and dv does not matter, since only the minimum and maximum are
  // kept.
  for (double u : {du[0], du[1]})
    for (double v : {dv[0], dv[1]}) {
      xs.push_back(xc + Tr(cos(th) * u - sin(th) * v + 0.5));
      ys.push_back(yc + Tr(sin(th) * u + cos(th) * v + 0.5));
    }
  S64 xmin = *std::min_element(xs.begin(), xs.end()), xmax = *std::max_element(xs.begin(), xs.end());
  S64 ymin = *std::min_element(ys.begin(), ys.end()), ymax = *std::max_element(ys.begin(), ys.end());
  // The upper ends are exclusive, so they grow by two to gain about the same margin as the lower
  // ends get from one.
  if (widen) xmin -= 1, xmax += 2, ymin -= 1, ymax += 2;
  const S64 pw = b->pixels_wide, ph = b->pixels_high, XR = (S64)c.xl + c.w, YT = (S64)c.yb + c.h;
  // Limits go to the clip first and to the bitmap last. With a clip from -30 to 870 on an 800
  // pixel bitmap, mapped corners of -100 and 1000 give x0 = 0 and x1 = 800.
  return RefBox{std::min(pw, std::max(std::max<S64>(c.xl, 0), std::min(XR, xmin))),
                std::min(pw, std::max<S64>(0, std::min(XR, std::max<S64>(c.xl, xmax)))),
                std::min(ph, std::max(std::max<S64>(c.yb, 0), std::min(YT, ymin))),
                std::min(ph, std::max<S64>(0, std::min(YT, std::max<S64>(c.yb, ymax))))};
}

// One byte per cell, row after row. image() lends out a pointer to cells, so the Raster must
// outlive the IMAGE32 and must not be resized meanwhile. at() checks no bounds; callers test u and
// v first.
struct Raster {
  std::vector<U8> cells;
  S32 w, h;
  IMAGE32 image() const { return IMAGE32{cells.data(), nullptr, w, h, 5, 0}; }
  U32 at(S64 u, S64 v) const { return cells[(size_t)(v * w + u)]; }
};

// The depth blit about cell (cx, cy) on screen point (xc, yc) over a box.
void RefDepthPixels(Canvas& cv, const Raster& r, const DPL_NEON_TABLES& t, double th, double cx, double cy, S64 xc,
                    S64 yc, RefBox box, S32 transparent)
{
  // Opacity out of 256, taken from the colour tables rather than from the overlay, so the tables
  // must be built before the blit is compared.
  const U32 T = t.u16Transparency;
  if (T == 0) return;
  const bool nearest = fabs(th) <= 0.001;
  // Steps per pixel in 16.16 fixed point, truncated. The truncation error grows along a row, so
  // the reference has to use these same integers and not the exact cosine to land on the same
  // cells.
  const S64 cs = Tr(cos(th) * 65536), sn = Tr(sin(th) * 65536);
  const double dx = (double)(box.x0 - xc), dy = (double)(box.y0 - yc);
  // Inverse rotation: takes the box's first pixel back to its raster position. The other pixels
  // are reached from here by whole multiples of cs and sn.
  S64 U0 = Tr((cx + cos(th) * dx + sin(th) * dy) * 65536), V0 = Tr((cy - sin(th) * dx + cos(th) * dy) * 65536);
  // Just under half a cell, so that the shift rounds to the nearest cell with an exact half going
  // down: 10.5 is 688128, plus 32767 is 720895, and that >> 16 is 10.
  if (nearest) U0 += 0x7FFF, V0 += 0x7FFF;
  // A cell counts as present when it is not the transparent index and lies within the 32 palette
  // entries. Rasters here hold larger values too, and without the second test those would read
  // past the tables.
  auto has = [&](U32 k) { return (S32)k != transparent && k < 32; };
  // At full opacity the colour comes from aLookup, which is not scaled by the entry's alpha; below
  // it the premultiplied components are blended over the pixel.
  auto single = [&](COLOR* p, U32 k) {
    if (!has(k)) return;
    *p = T == 256 ? t.aLookup[k] : RefBlend(t.aRed[k], t.aGreen[k], t.aBlue[k], *p, 256 - T);
  };
  for (S64 y = box.y0; y < box.y1; y++)
    for (S64 x = box.x0; x < box.x1; x++) {
      const S64 U = U0 + (x - box.x0) * cs + (y - box.y0) * sn, V = V0 - (x - box.x0) * sn + (y - box.y0) * cs;
      // The shift rounds down, so a position just left of the raster gives u = -1 and is rejected;
      // a division would give 0 and smear the first column outward.
      const S64 u = U >> 16, v = V >> 16;
      COLOR* p = G_BMP_pLogical(cv.bmp, (PIXEL)x, (PIXEL)y);
      if (nearest) {
        if (u >= 0 && u < r.w && v >= 0 && v < r.h) single(p, r.at(u, v));
        continue;
      }
      // Interpolation also reads u + 1 and v + 1, so the last column and row cannot be a base
      // cell.
      if (u < 0 || v < 0 || u >= r.w - 1 || v >= r.h - 1) continue;
      const U32 q[4] = {r.at(u, v), r.at(u + 1, v), r.at(u, v + 1), r.at(u + 1, v + 1)};
      if (!has(q[0]) && !has(q[1]) && !has(q[2]) && !has(q[3])) continue;
      // Equal cells are not merely a short cut. At opacity 256 single() writes the unscaled
      // aLookup colour, while the weighted sum below would use components scaled by the entry's
      // own alpha and could give a darker result.
      if (q[0] == q[1] && q[1] == q[2] && q[2] == q[3]) {
        single(p, q[0]);
        continue;
      }
      const U32 fx = (U32)(U - u * 65536), fy = (U32)(V - v * 65536);
      // Each pair of weights adds up to 65536, so the >> 16 after a weighted sum restores the
      // original range.
      const U32 wx[2] = {65536 - fx, fx}, wy[2] = {65536 - fy, fy};
      U32 ch[3] = {0, 0, 0}, alpha = 0;
      const U8* tabs[3] = {t.aRed, t.aGreen, t.aBlue};
      for (int row = 0; row < 2; row++) {
        // An absent cell adds neither colour nor opacity, so the map fades out at its edge instead
        // of mixing in a transparent entry's colour.
        const U32 a = q[row * 2], b = q[row * 2 + 1];
        const bool ha = has(a), hb = has(b);
        for (int c = 0; c < 3; c++) {
          U32 inner = 0;
          if (ha && hb) inner = (wx[1] * tabs[c][b] + wx[0] * tabs[c][a]) >> 16;
          else if (ha) inner = (wx[0] * tabs[c][a]) >> 16;
          else if (hb) inner = (wx[1] * tabs[c][b]) >> 16;
          ch[c] += wy[row] * inner;
        }
        // The opacity shrinks with the share of present cells. With T 200, the left cell present
        // in both rows and fx 16384, each row gives 200 * 49152 >> 16 = 150, so the pixel keeps
        // 256 - 150 = 106 parts of its old colour.
        if (ha && hb) alpha += T * wy[row];
        else if (ha) alpha += wy[row] * ((T * wx[0]) >> 16);
        else if (hb) alpha += wy[row] * ((T * wx[1]) >> 16);
      }
      *p = RefBlend(ch[0] >> 16, ch[1] >> 16, ch[2] >> 16, *p, (256 - (alpha >> 16)) & 0xFFFF);
    }
}

void RefDPL_V2(Canvas& cv, const Raster& r, const DPL_NEON_TABLES& t, double th, ClipRect c, const DPL_OVERLAY& o)
{
  // The overlay's centre cell lands on the middle of the clip, not of the bitmap, so shifting the
  // clip shifts the whole picture.
  const S64 xc = c.xl + c.w / 2, yc = c.yb + c.h / 2;
  const double cx = o.dScrCenterPixX, cy = o.dScrCenterPixY;
  const double du[2] = {o.s32FrameMinX - cx, o.s32FrameMaxX - cx};
  // The frame's Y runs opposite to the raster's rows: row = 1600 - Y. A frame of Y 1560 to 1600
  // therefore covers rows 40 down to 0.
  const double dv[2] = {1600.0 - o.s32FrameMinY - cy, 1600.0 - o.s32FrameMaxY - cy};
  const RefBox box = RefClamp(cv.bmp, c, xc, yc, th, du, dv, 0);
  RefDepthPixels(cv, r, t, th, cx, cy, xc, yc, box, o.s32DepthoraTransparentColorIndex);
}

void RefBT(Canvas& cv, const Raster& r, double th, ClipRect c, const BT_OVERLAY& o)
{
  if (!o.bValidBT) return;
  const S64 xc = c.xl + c.w / 2, yc = c.yb + c.h / 2;
  const double cx = o.dScrCenterPixX, cy = o.dScrCenterPixY, k = o.dScale;
  // dScale is cells per pixel, so cell offsets are divided by it to become pixel offsets: about
  // cell 512 at scale 2 the box runs from -256 to 255.5.
  const double du[2] = {-cx / k, (1023 - cx) / k}, dv[2] = {-cy / k, (1023 - cy) / k};
  const RefBox box = RefClamp(cv.bmp, c, xc, yc, th, du, dv, 0);
  // An opacity above 256 wraps to 16 bits: 300 gives 65492. The tests pass 300, so the blit's
  // arithmetic has to agree there as well.
  const U32 T = o.u16BTTransparency, na = (256 - T) & 0xFFFF;
  // Cells hold a class in their upper five bits, and colour entry n belongs to class n + 2.
  // Transparent index 12 thus stands for the cell value 112; just that exact value is transparent,
  // not 113 to 119 of the same class.
  const S64 transparent = (o.s32BTTransparentColorIndex + 2) * 8;
  // Two independent choices: the angle decides whether rows drift across the raster, and the scale
  // decides between interpolation (less than one cell per pixel) and the nearest cell. The depth
  // blit picks its path by angle instead.
  const bool rot = fabs(th) > 0.001, smooth = k < 1.0;
  const S64 cs = Tr(cos(th) * k * 65536), sn = Tr(sin(th) * k * 65536);
  const double dx = (double)(box.x0 - xc), dy = (double)(box.y0 - yc);
  S64 U0 = Tr((cx + (cos(th) * dx + sin(th) * dy) * k) * 65536), V0 = Tr((cy + (cos(th) * dy - sin(th) * dx) * k) * 65536);
  if (!smooth) U0 += 0x7FFF, V0 += 0x7FFF;
  for (S64 y = box.y0; y < box.y1; y++)
    for (S64 x = box.x0; x < box.x1; x++) {
      const S64 U = U0 + (x - box.x0) * cs + (y - box.y0) * sn;
      // Under the angle threshold the row's drift in V is left out, though U keeps its sn term. At
      // 0.0008 rad and scale 1.0 sn is 52, so by the end of an 800 pixel row this leaves out about
      // 0.63 of a cell.
      const S64 V = V0 + (y - box.y0) * cs - (rot ? (x - box.x0) * sn : 0);
      const S64 u = U >> 16, v = V >> 16;
      U32 value;
      if (smooth) {
        if (u < 0 || v < 0 || u >= r.w - 1 || v >= r.h - 1) continue;
        const U32 p00 = r.at(u, v), p01 = r.at(u + 1, v), p10 = r.at(u, v + 1), p11 = r.at(u + 1, v + 1);
        // Unlike the depth blit, one transparent neighbour is enough to drop the pixel, so no edge
        // fade occurs.
        if (p00 == transparent || p01 == transparent || p10 == transparent || p11 == transparent) continue;
        const U32 fx = (U32)(U - u * 65536), fy = (U32)(V - v * 65536), gx = 65536 - fx, gy = 65536 - fy;
        // Cell values are interpolated, not colours, and the class is taken from the result. The
        // first shift leaves 6 fraction bits and the second weight adds 16, hence >> 22 with just
        // under half added. Halfway between 16 and 24 gives 20, still class 2.
        if (p00 / 8 == p10 / 8 && p01 / 8 == p11 / 8 && p00 / 8 == p01 / 8) value = p00;
        else value = (gy * ((gx * p00 + fx * p01 + 511) >> 10) + fy * ((gx * p10 + fx * p11 + 511) >> 10) + 2097151) >> 22;
      } else {
        if (u < 0 || u >= r.w || v < 0 || v >= r.h) continue;
        value = r.at(u, v);
        if (value == transparent) continue;
      }
      // Classes 0 and 1 have no colour entry; value / 8 - 2 would index before the table. Values
      // 16 to 23 use entry 0.
      if (value <= 15) continue;
      const auto& e = o.BTColor[value / 8 - 2].cColor;
      COLOR* p = G_BMP_pLogical(cv.bmp, (PIXEL)x, (PIXEL)y);
      *p = T == 256 ? (COLOR)(((e.r & 0xF8) << 8) | ((e.g & 0xFC) << 3) | (e.b >> 3)) : RefBlend(e.r, e.g, e.b, *p, na);
    }
}

// ---- random material ----

// Patches of equal cells (so the equal-neighbour paths run) among scattered values.
Raster RandomRaster(std::mt19937& rng, S32 w, S32 h, U32 maxValue)
{
  Raster r{std::vector<U8>((size_t)w * h), w, h};
  std::uniform_int_distribution<U32> val(0, maxValue);
  for (S32 v = 0; v < h; v++)
    for (S32 u = 0; u < w; u++) {
      // Patches measure 7 by 5 cells and take a third of the blocks. With maxValue 36, the patch
      // at u 14, v 5 holds (2 * 31 + 17) % 37 = 5.
      const bool patch = ((u / 7) + (v / 5)) % 3 == 0;
      r.cells[(size_t)v * w + u] = (U8)(patch ? ((u / 7) * 31 + (v / 5) * 17) % (maxValue + 1) : val(rng));
    }
  return r;
}

std::vector<Union_CLR> RandomPalette(std::mt19937& rng, U8 alpha0)
{
  std::vector<Union_CLR> p(32);
  std::uniform_int_distribution<U32> byte(0, 255);
  // Braces evaluate their members from left to right, so the four draws have a fixed order and a
  // seed reproduces its palette.
  for (auto& e : p) e.cColor = {(U8)byte(rng), (U8)byte(rng), (U8)byte(rng), (U8)byte(rng)};
  // Set last, because the first entry's alpha gives the opacity of the whole map and the caller
  // wants to choose it.
  p[0].cColor.a = alpha0;
  return p;
}

// Gives the blend varied pixels to work on, so a wrong destination weight shows up instead of
// vanishing against a flat background.
void Noise(Canvas& cv, std::mt19937& rng)
{
  std::uniform_int_distribution<U32> word(0, 0xFFFF);
  for (PIXEL y = 0; y < cv.bmp->pixels_high; y++)
    for (PIXEL x = 0; x < cv.bmp->pixels_wide; x++) *G_BMP_pLogical(cv.bmp, x, y) = (COLOR)word(rng);
}

// Compares the whole bitmap, so a pixel written outside the clip counts as a difference too. Both
// canvases must have the same size.
bool SameAs(const Canvas& a, const Canvas& b, int* differing)
{
  *differing = 0;
  for (PIXEL y = 0; y < a.bmp->pixels_high; y++)
    for (PIXEL x = 0; x < a.bmp->pixels_wide; x++) *differing += a.at(x, y) != b.at(x, y);
  return *differing == 0;
}

// The values crowd around 0.001 rad, where the blits change path: -0.001 still takes the unrotated
// one, 0.0011 and -0.0011 the rotated one.
const double kAngles[] = {0.0, 0.0005, -0.001, 0.0011, -0.0011, 0.3, 1.2, -2.5, 3.14159, M_PI / 2};

// Also where the renderer keeps only part of the raster: the cells outside are never read.
TEST(LiveMapBlit, DepthMatchesReferenceOverRandomRastersClipsAndAngles)
{
  std::mt19937 rng(45);
  const U8 alphas[] = {0, 7, 100, 248, 249, 255};
  int cases = 0;
  for (double th : kAngles)
    for (U8 a0 : alphas) {
      const Raster r = RandomRaster(rng, 180, 150, 36);
      const auto pal = RandomPalette(rng, a0);
      // Counts below 1 and above 31 are included; those load all 32 entries.
      std::uniform_int_distribution<S32> count(-2, 40);
      T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), count(rng));
      // A copy, so the reference works from the tables as they were built for this case.
      const DPL_NEON_TABLES tables = *T_NAV_pDPLNeonTables();
      std::uniform_real_distribution<double> centre(-20, 190);
      std::uniform_int_distribution<S32> any(-40, 240), size(0, 220), tr(0, 33);
      const auto owner = std::make_unique<DPL_OVERLAY>();  // megabytes: not on the stack
      DPL_OVERLAY& o = *owner;
      o.dScrCenterPixX = centre(rng), o.dScrCenterPixY = centre(rng);
      o.s32FrameMinX = any(rng) / 2, o.s32FrameMaxX = o.s32FrameMinX + size(rng);
      o.s32FrameMaxY = 1600 - 160 + any(rng) / 4, o.s32FrameMinY = o.s32FrameMaxY - size(rng);
      // Goes up to 33, past the palette, so in some cases no palette entry is transparent.
      o.s32DepthoraTransparentColorIndex = tr(rng);
      // The rectangle the renderer keeps: every cell outside it, whatever it holds, is drawn as
      // a transparent one (in half the cases it covers the whole raster).
      std::uniform_int_distribution<S32> edge(-10, 190);
      if (rng() % 2) {
        o.s32ReadyMinX = edge(rng), o.s32ReadyMaxX = o.s32ReadyMinX + size(rng);
        o.s32ReadyMaxY = 1600 - edge(rng), o.s32ReadyMinY = o.s32ReadyMaxY - size(rng);
      } else {
        o.s32ReadyMinX = 0, o.s32ReadyMaxX = 1600, o.s32ReadyMinY = 0, o.s32ReadyMaxY = 1600;
      }
      Raster kept = r;
      // Y limits turn into rows with 1600 - Y, which swaps their roles: the maximum Y gives the
      // first row kept, the minimum Y the end.
      for (S32 v = 0; v < r.h; v++)
        for (S32 u = 0; u < r.w; u++)
          if (u < o.s32ReadyMinX || u >= o.s32ReadyMaxX || v < 1600 - o.s32ReadyMaxY || v >= 1600 - o.s32ReadyMinY)
            kept.cells[(size_t)v * r.w + u] = (U8)o.s32DepthoraTransparentColorIndex;
      const ClipRect c{any(rng) - 60, any(rng) - 60, size(rng), size(rng)};
      Canvas got(200, 160), want(200, 160);
      Noise(got, rng);
      for (PIXEL y = 0; y < 160; y++)
        for (PIXEL x = 0; x < 200; x++) *G_BMP_pLogical(want.bmp, x, y) = got.at(x, y);
      const IMAGE32 img = r.image();
      // The blit gets the full raster and must apply the kept rectangle itself; the reference gets
      // the copy already blanked outside it.
      vPutRotatedDPL_V2(got.bmp, &img, th, c.xl, c.yb, c.w, c.h, &o);
      RefDPL_V2(want, kept, tables, th, c, o);
      int differing = 0;
      EXPECT_TRUE(SameAs(got, want, &differing)) << "angle " << th << " alpha " << (int)a0 << ": " << differing;
      cases++;
    }
  // Ten angles times six alphas; a loop that ran short would otherwise pass unnoticed.
  EXPECT_EQ(cases, 60);
}

TEST(LiveMapBlit, BottomLayerMatchesReferenceOverRandomRastersScalesAndAngles)
{
  std::mt19937 rng(46);
  // Opacity 0 is no early exit in this layer: na becomes 256 and the colour is added to the
  // unweakened pixel, which both sides must reproduce.
  const U16 opacities[] = {0, 90, 256, 300};
  // 0.9999 and 1.0 sit on either side of the switch from interpolated to nearest cells.
  const double scales[] = {0.37, 0.9999, 1.0, 2.6};
  for (double th : kAngles)
    for (U16 t : opacities)
      for (double k : scales) {
        const Raster r = RandomRaster(rng, 1024, 1024, 255);
        BT_OVERLAY o{};
        o.bValidBT = TRUE;
        o.dScale = k;
        std::uniform_real_distribution<double> centre(-100, 1100);
        std::uniform_int_distribution<S32> any(-60, 260), size(0, 260), tr(-2, 30), byte(0, 255);
        o.dScrCenterPixX = centre(rng), o.dScrCenterPixY = centre(rng);
        o.u16BTTransparency = t;
        // Maps to cell values 0 to 256. Index 30 gives 256, which no byte cell can hold, so
        // nothing is transparent then.
        o.s32BTTransparentColorIndex = tr(rng);
        for (auto& e : o.BTColor) e.cColor = {(U8)byte(rng), (U8)byte(rng), (U8)byte(rng), 255};
        const ClipRect c{any(rng) - 60, any(rng) - 60, size(rng), size(rng)};
        Canvas got(200, 160), want(200, 160);
        Noise(got, rng);
        for (PIXEL y = 0; y < 160; y++)
          for (PIXEL x = 0; x < 200; x++) *G_BMP_pLogical(want.bmp, x, y) = got.at(x, y);
        const IMAGE32 img = r.image();
        vPutRotatedBT(got.bmp, &img, th, c.xl, c.yb, c.w, c.h, &o);
        RefBT(want, r, th, c, o);
        int differing = 0;
        EXPECT_TRUE(SameAs(got, want, &differing)) << "angle " << th << " opacity " << t << " scale " << k << ": " << differing;
      }
}

TEST(LiveMapBlit, OlderDepthBlitMatchesReferenceAboutItsAnchor)
{
  std::mt19937 rng(47);
  for (double th : kAngles) {
    const Raster r = RandomRaster(rng, 90, 70, 33);
    const auto pal = RandomPalette(rng, 120);
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 32);
    std::uniform_int_distribution<S32> any(-40, 220), size(0, 220);
    const POINT anchor{any(rng), any(rng)}, centre{any(rng) / 3, any(rng) / 3};
    const ClipRect c{any(rng) - 40, any(rng) - 40, size(rng), size(rng)};
    Canvas got(200, 160), want(200, 160);
    const IMAGE32 img = r.image();
    vPutRotatedDPL(got.bmp, &img, &anchor, &centre, th, c.xl, c.yb, c.w, c.h);
    // This blit has no frame: its box comes from the raster's own size about the centre cell, and
    // is widened, unlike that of the newer one.
    const double du[2] = {-(double)centre.x, (double)r.w - centre.x}, dv[2] = {-(double)centre.y, (double)r.h - centre.y};
    const RefBox box = RefClamp(want.bmp, c, anchor.x, anchor.y, th, du, dv, 1);
    // The older blit skips the live map's own transparent index, whatever table was built last.
    RefDepthPixels(want, r, *T_NAV_pDPLNeonTables(), th, centre.x, centre.y, anchor.x, anchor.y, box,
                   U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex());
    int differing = 0;
    EXPECT_TRUE(SameAs(got, want, &differing)) << "angle " << th << ": " << differing;
  }
}

// Whole panes over the full-size rasters, so that long rows, the rasters' edges and clips off
// the pane's corners all meet the reference: a fault in where a row's drawn run starts or ends
// shows here even when the small scenes above miss it.
TEST(LiveMapBlit, PaneSizedScenesMatchReference)
{
  std::mt19937 rng(48);
  const Raster depth = RandomRaster(rng, 1600, 1600, 34), bottom = RandomRaster(rng, 1024, 1024, 255);
  struct Case {
    double th;
    U8 alpha0;           // depth: the first entry's alpha gives the opacity
    double cx, cy;       // raster cell on the clip centre
    ClipRect clip;
    double scale;        // bottom layer's cells per pixel
  } cases[] = {
      {0.0, 249, 800, 800, {0, 0, 800, 480}, 1.5},       {0.0, 200, 30, 1590, {0, 0, 800, 480}, 0.5},
      {0.0008, 120, 1580, 20, {0, 0, 800, 480}, 1.0},    {-0.0009, 249, 5, 700, {-30, 10, 900, 430}, 0.37},
      {0.35, 200, 800, 800, {0, 0, 800, 480}, 0.5},      {0.35, 249, 1590, 1590, {0, 0, 800, 480}, 1.5},
      {-2.5, 160, 10, 10, {100, 50, 600, 400}, 0.8},     {M_PI / 2, 90, 1595, 800, {-100, -100, 1000, 700}, 2.6},
      {3.0, 249, 800, 3, {0, 0, 800, 480}, 0.6},         {-0.7, 30, 1200, 1500, {799, 0, 1, 480}, 1.2},
  };
  Canvas noise(800, 480);
  Noise(noise, rng);
  for (const Case& c : cases) {
    const auto pal = RandomPalette(rng, c.alpha0);
    // With 31 entries the last one, 31, keeps its colour from an earlier build but has zero
    // components, so that state is compared as well.
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 31);
    const auto owner = std::make_unique<DPL_OVERLAY>();  // megabytes: not on the stack
    DPL_OVERLAY& o = *owner;
    o.dScrCenterPixX = c.cx, o.dScrCenterPixY = c.cy;
    o.s32FrameMinX = 0, o.s32FrameMaxX = 1600, o.s32FrameMinY = 0, o.s32FrameMaxY = 1600;
    o.s32ReadyMinX = 0, o.s32ReadyMaxX = 1600, o.s32ReadyMinY = 0, o.s32ReadyMaxY = 1600;
    o.s32DepthoraTransparentColorIndex = 3;
    BT_OVERLAY bt{};
    // 0.64 scales 1600 cells to 1024. The axes are swapped, so the bottom layer meets a different
    // corner: a depth centre of 30, 1590 becomes 1017.6, 19.2.
    bt.bValidBT = TRUE, bt.dScale = c.scale, bt.dScrCenterPixX = c.cy * 0.64, bt.dScrCenterPixY = c.cx * 0.64;
    bt.u16BTTransparency = c.alpha0 > 200 ? 256 : c.alpha0, bt.s32BTTransparentColorIndex = 12;
    for (auto& e : bt.BTColor) e.cColor = {(U8)rng(), (U8)rng(), (U8)rng(), 255};
    Canvas got(800, 480), want(800, 480);
    std::copy(noise.storage.begin(), noise.storage.end(), got.storage.begin());
    std::copy(noise.storage.begin(), noise.storage.end(), want.storage.begin());
    const ClipRect& k = c.clip;
    const IMAGE32 di = depth.image(), bi = bottom.image();
    vPutRotatedDPL_V2(got.bmp, &di, c.th, k.xl, k.yb, k.w, k.h, &o);
    RefDPL_V2(want, depth, *T_NAV_pDPLNeonTables(), c.th, k, o);
    // Drawn over the depth result on the same canvas, so both sides must keep this order; the
    // blend reads what the first layer left.
    vPutRotatedBT(got.bmp, &bi, c.th, k.xl, k.yb, k.w, k.h, &bt);
    RefBT(want, bottom, c.th, k, bt);
    int differing = 0;
    EXPECT_TRUE(SameAs(got, want, &differing)) << "angle " << c.th << " centre " << c.cx << "," << c.cy << ": " << differing;
  }
}

// ---- the cases the reference must not hide ----

struct DepthScene {
  Raster r{std::vector<U8>(40 * 40, 0), 40, 40};
  std::unique_ptr<DPL_OVERLAY> owner = std::make_unique<DPL_OVERLAY>();  // megabytes: not on the stack
  // Bound to *owner, so it must stay declared after it: members are initialised in order of
  // declaration.
  DPL_OVERLAY& o = *owner;
  Canvas cv{60, 60, 0x1234};
  std::vector<Union_CLR> pal = std::vector<Union_CLR>(32);
  DepthScene(U8 alpha0)
  {
    for (int i = 0; i < 32; i++) pal[i].cColor = {(U8)(i * 8), (U8)(255 - i * 8), (U8)(i * 5), 255};
    pal[0].cColor.a = alpha0;
    // The tables are shared by all scenes. The one built last decides the colours and opacity, so
    // scenes with different alphas must be drawn before the next is constructed.
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 32);
    o.s32FrameMinX = 0, o.s32FrameMaxX = 40, o.s32FrameMinY = 1600 - 40, o.s32FrameMaxY = 1600;
    o.s32ReadyMinX = 0, o.s32ReadyMaxX = 1600, o.s32ReadyMinY = 0, o.s32ReadyMaxY = 1600;
    o.s32DepthoraTransparentColorIndex = 0;
  }
  // The raster cell (cx, cy) lands on the centre pixel (30, 30) of the 60 x 60 clip.
  void Draw(double th, double cx, double cy)
  {
    o.dScrCenterPixX = cx, o.dScrCenterPixY = cy;
    const IMAGE32 img = r.image();
    vPutRotatedDPL_V2(cv.bmp, &img, th, 0, 0, 60, 60, &o);
  }
  // u and v must be 0 to 39. Cells start at 0, the transparent index, so a scene draws just what
  // was set.
  void Set(int u, int v, U8 k) { r.cells[(size_t)v * 40 + u] = k; }
};

TEST(LiveMapBlit, UnrotatedTakesNearestCellAndAnExactHalfGoesToTheLowerOne)
{
  DepthScene s(255);
  s.Set(10, 10, 5), s.Set(11, 10, 6);
  s.Draw(0.0, 10.5, 10.0);
  EXPECT_EQ(s.cv.at(30, 30), T_NAV_pDPLNeonTables()->aLookup[5]);
  DepthScene t(255);
  t.Set(10, 10, 5), t.Set(11, 10, 6);
  // One fixed-point unit further: 688129 + 32767 = 720896, which is exactly cell 11.
  t.Draw(0.0, 10.5 + 1.0 / 65536, 10.0);
  EXPECT_EQ(t.cv.at(30, 30), T_NAV_pDPLNeonTables()->aLookup[6]);
  // Just past 0.001 rad the same half blends the two cells.
  DepthScene b(255);
  // Both rows hold the same pair, so the blend depends on the horizontal position alone.
  b.Set(10, 10, 5), b.Set(11, 10, 6), b.Set(10, 11, 5), b.Set(11, 11, 6);
  b.Draw(0.0011, 10.5, 10.0);
  EXPECT_NE(b.cv.at(30, 30), T_NAV_pDPLNeonTables()->aLookup[5]);
  EXPECT_NE(b.cv.at(30, 30), T_NAV_pDPLNeonTables()->aLookup[6]);
}

TEST(LiveMapBlit, LastColumnAndRowReachOnlyTheNearestPath)
{
  // The frame reaches past the raster, so that the cell bounds alone decide. The last column
  // and row hold 9, the rest 7; cell 20 lands on pixel 30, cell 39 on pixel 49.
  DepthScene n(255), b(255);
  for (DepthScene* s : {&n, &b}) {
    std::fill(s->r.cells.begin(), s->r.cells.end(), 7);
    for (int i = 0; i < 40; i++) s->Set(39, i, 9), s->Set(i, 39, 9);
    s->o.s32FrameMinX = -5, s->o.s32FrameMaxX = 45, s->o.s32FrameMinY = 1600 - 45, s->o.s32FrameMaxY = 1605;
  }
  n.Draw(0.0, 20, 20), b.Draw(0.0011, 20, 20);
  const COLOR last = T_NAV_pDPLNeonTables()->aLookup[9];
  EXPECT_EQ(n.cv.at(49, 30), last);
  EXPECT_EQ(n.cv.at(30, 49), last);
  EXPECT_EQ(n.cv.at(50, 30), 0x1234);
  // Bilinear: pixel 50 falls in cell 39 and is skipped; pixel 49 blends cells 38 and 39.
  EXPECT_EQ(b.cv.at(50, 30), 0x1234);
  EXPECT_EQ(b.cv.at(30, 50), 0x1234);
  // At 0.0011 rad cs truncates to 65535, so pixel 49 falls just short of cell 39 and its base cell
  // is 38, which still has a neighbour.
  EXPECT_NE(b.cv.at(49, 30), 0x1234);
  EXPECT_NE(b.cv.at(30, 49), 0x1234);
}

TEST(LiveMapBlit, OpacityZeroDrawsNothingAndFullOpacityWritesTheLookup)
{
  DepthScene z(7);
  std::fill(z.r.cells.begin(), z.r.cells.end(), 3);
  z.Draw(0.3, 20, 20);
  EXPECT_TRUE(z.cv.changed(0x1234).empty());
  // Built after z was drawn, since this constructor replaces the shared tables.
  DepthScene f(249);
  std::fill(f.r.cells.begin(), f.r.cells.end(), 3);
  f.Draw(0.0, 20, 20);
  EXPECT_EQ(T_NAV_pDPLNeonTables()->u16Transparency, 256);
  EXPECT_GT(f.cv.count(T_NAV_pDPLNeonTables()->aLookup[3]), 30 * 30);
}

TEST(LiveMapBlit, DepthCellsOutsideThePaletteAreSkipped)
{
  for (double th : {0.0, 0.4}) {
    DepthScene s(255);
    // 32 is the first value past the palette; the row of 200 covers one far beyond it. The two
    // angles take the nearest and the interpolated path.
    std::fill(s.r.cells.begin(), s.r.cells.end(), 32);
    for (int i = 0; i < 40; i++) s.Set(i, 20, 200);
    s.Draw(th, 20, 20);
    EXPECT_TRUE(s.cv.changed(0x1234).empty()) << th;
  }
}

TEST(LiveMapBlit, HardnessClassesBelowTwoLeaveThePixel)
{
  // 15 is the highest value of class 1 and 16 the lowest of class 2. Pixel 20 shows cell 512, so
  // pixel 5 reads a 15 and pixel 35 a 16.
  Raster r{std::vector<U8>(1024 * 1024, 15), 1024, 1024};
  for (int v = 0; v < 1024; v++)
    for (int u = 512; u < 1024; u++) r.cells[(size_t)v * 1024 + u] = 16;
  BT_OVERLAY o{};
  o.bValidBT = TRUE, o.dScale = 1.0, o.dScrCenterPixX = 512, o.dScrCenterPixY = 512;
  o.u16BTTransparency = 256, o.s32BTTransparentColorIndex = 29;
  o.BTColor[0].cColor = {255, 0, 0, 255};
  Canvas cv(40, 40, 0x1234);
  const IMAGE32 img = r.image();
  vPutRotatedBT(cv.bmp, &img, 0.0, 0, 0, 40, 40, &o);
  EXPECT_EQ(cv.at(5, 20), 0x1234);
  EXPECT_EQ(cv.at(35, 20), 0xF800);
  o.bValidBT = FALSE;
  Canvas none(40, 40, 0x1234);
  vPutRotatedBT(none.bmp, &img, 0.0, 0, 0, 40, 40, &o);
  EXPECT_TRUE(none.changed(0x1234).empty());
}

TEST(LiveMapBlit, UnusableGeometryDrawsNothing)
{
  // Cells of 100 would pick colour entry 10, which is zero here, so a pixel drawn by mistake turns
  // 0 and differs from 0x1234.
  Raster r{std::vector<U8>(1024 * 1024, 100), 1024, 1024};
  const IMAGE32 img = r.image();
  BT_OVERLAY o{};
  o.bValidBT = TRUE, o.u16BTTransparency = 256, o.dScrCenterPixX = 512, o.dScrCenterPixY = 512;
  for (double k : {0.0, -1.0, (double)NAN, (double)INFINITY}) {
    o.dScale = k;
    Canvas cv(40, 40, 0x1234);
    vPutRotatedBT(cv.bmp, &img, 0.2, 0, 0, 40, 40, &o);
    EXPECT_TRUE(cv.changed(0x1234).empty()) << k;
  }
  DepthScene s(255);
  std::fill(s.r.cells.begin(), s.r.cells.end(), 3);
  // The reference is not run on these inputs: converting a NaN or an out-of-range double to an
  // integer has no defined result in C++.
  s.Draw(0.2, NAN, 20);
  s.Draw(0.0, 1e300, 20);
  s.Draw(INFINITY, 20, 20);
  EXPECT_TRUE(s.cv.changed(0x1234).empty());
}

// ---- colour tables ----

TEST(LiveMapColors, FirstAlphaGivesTheMapsOpacity)
{
  struct Case {
    U8 a0;
    U16 opacity;
  } cases[] = {{0, 0}, {7, 0}, {8, 8}, {248, 248}, {249, 256}, {255, 256}};
  std::vector<Union_CLR> pal(32);
  for (const Case& c : cases) {
    pal[0].cColor = {200, 100, 50, c.a0};
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 5);
    EXPECT_EQ(T_NAV_pDPLNeonTables()->u16Transparency, c.opacity) << (int)c.a0;
  }
}

TEST(LiveMapColors, ComponentsArePremultipliedAndStopAtTheCount)
{
  std::vector<Union_CLR> pal(32);
  for (int i = 0; i < 32; i++) pal[i].cColor = {(U8)(255 - i), (U8)(128 + i), (U8)(i * 7), (U8)(i == 1 ? 5 : i == 2 ? 249 : 128)};
  T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 32);
  // A reference taken once and read again after later builds, so the test relies on the tables
  // staying at the same address.
  const DPL_NEON_TABLES& t = *T_NAV_pDPLNeonTables();
  EXPECT_EQ(t.aLookup[3], (COLOR)(((252 >> 3) << 11) | ((131 >> 2) << 5) | (21 >> 3)));
  EXPECT_EQ(t.aRed[3], (252 * 128) >> 8);
  EXPECT_EQ(t.aRed[1], 0);      // alpha below 8
  EXPECT_EQ(t.aBlue[2], 14);    // alpha above 248: as it stands
  EXPECT_EQ(t.aGreen[31], (159 * 128) >> 8);
  // Five entries: those past keep their RGB565 and lose their components.
  for (int i = 0; i < 32; i++) pal[i].cColor = {10, 20, 30, 200};
  // Builds on the tables left by the first call: entry 5 must still show the first palette's
  // colour, 250, 133, 35.
  T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 5);
  EXPECT_EQ(t.aRed[4], (10 * 200) >> 8);
  EXPECT_EQ(t.aRed[5], 0);
  EXPECT_EQ(t.aGreen[31], 0);
  EXPECT_EQ(t.aLookup[5], (COLOR)(((255 - 5) >> 3) << 11 | ((128 + 5) >> 2) << 5 | (35 >> 3)));
  EXPECT_EQ(t.aLookup[4], (COLOR)(1 << 11 | 5 << 5 | 3));
  // Counts outside 1..31 take all 32.
  for (S32 n : {0, -3, 32, 40}) {
    // The count of 1 first zeroes the components of the later entries, so a value in aRed[31] must
    // come from the second call.
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), 1);
    T_NAV_vUpdateDPLNeonColorPaletteVector(pal.data(), n);
    EXPECT_EQ(t.aRed[31], (10 * 200) >> 8) << n;
    EXPECT_EQ(t.aLookup[31], (COLOR)(1 << 11 | 5 << 5 | 3)) << n;
  }
}

}  // namespace
