// The live depth map as a chart overlay: placement of a 1600 x 1600 raster over the shared grid,
// a copy of the grid's current depth half, bilinear (or, for raw soundings, nearest-cell)
// resampling into the raster's pixels, and their colour indexes: depth shading, contour lines,
// the highlighted band and shallow water; then the depth labels of the grid.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DPL_AVX2_ROWS 1
#endif

#include "l_mutex.h"
#include "u_convert.h"
#include "u_mapgenerator.h"
#include "u_mapgenerator_int.h"

S16 s16LatestDplDepthBufferV2[DQSHM_SIZE * DQSHM_SIZE];

namespace {

constexpr int N = DPL_RASTER_SIZE;
constexpr double DEG_PER_M = 8.99462786704589e-6;  // 1 / MAPGEN_M_PER_DEG
constexpr double HALF_PIXELS = 799.0;
constexpr double CENTRE_ON_GRID = 0.64;  // metres per pixel above which the raster stays on the grid
constexpr double MAX_LAT = 85.0;         // cos(latitude) divides the half width
constexpr U32 REPLACE_AFTER = 8;         // grid results after which the raster is placed anew
constexpr double RANGE_GAP_M = 10.0;
constexpr S32 LABEL_START = 15;
constexpr S32 DEPTHS = 65536, DEPTH0 = 32768;  // the colour tables' entries: depth + DEPTH0

struct Box {
  double left, bottom, right, top;
};

struct Region {
  S32 x0, x1, y0, y1;  // grid cells, ends excluded
};

S32 s_trunc(double v) { return !std::isnan(v) ? (S32)std::clamp(trunc(v), -2147483647.0, 2147483647.0) : 0; }

// A depth in metres in grid units, rounded half up, held inside the 32-bit range.
S32 s_r80(double d)
{
  return s_trunc(d * 80.0 + 0.5);
}

S16 (*s_depthHalf(void))[DQSHM_SIZE] { return U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray); }

// ---- Placement ----

void s_place(DPL_OVERLAY& o, double s, const Box& b)
{
  const double lat = std::clamp(o.dChartCenterLat, -MAX_LAT, MAX_LAT);
  const double halfLat = s * HALF_PIXELS * DEG_PER_M;
  const double halfLon = s * HALF_PIXELS / (cos(lat * M_PI / 180.0) * MAPGEN_M_PER_DEG);
  double cLat, cLon;
  if (s > CENTRE_ON_GRID) {
    cLat = (b.bottom + b.top) / 2, cLon = (b.left + b.right) / 2;
  } else {
    cLat = std::min(std::max(o.dChartCenterLat, b.bottom + halfLat), b.top - halfLat);
    cLon = std::min(std::max(o.dChartCenterLong, b.left + halfLon), b.right - halfLon);
  }
  o.dOverlayCenterLat = cLat, o.dOverlayCenterLong = cLon;
  o.dLatMax = cLat + halfLat, o.dLatMin = cLat - halfLat;
  o.dLongMin = cLon - halfLon, o.dLongMax = cLon + halfLon;
  o.dIGrid2BaseX = (o.dLongMin - b.left) * 1023 / (b.right - b.left);
  o.dIGrid2BaseY = (b.top - o.dLatMax) * 1023 / (b.top - b.bottom);
  o.s32FrameMinX = o.s32FrameMinY = N, o.s32FrameMaxX = o.s32FrameMaxY = 0;
}

S32 s_q(double v) { return s_trunc(v + 0.5); }

// The rotated view reaches past an edge of the raster beyond which the grid goes on.
bool s_viewLeaves(const DPL_OVERLAY& o, const Box& b)
{
  const S32 hw = o.s32ScreenW / 2, hh = o.s32ScreenH / 2;
  const double cr = cos(o.dChartRot), sr = sin(o.dChartRot);
  const S32 wEff = std::max({hw, s_q(cr * hw - sr * hh), s_q(-cr * hw - sr * hh), s_q(cr * hw + sr * hh),
                             s_q(-cr * hw + sr * hh)});
  const S32 hEff = std::max({hh, s_q(sr * hw + cr * hh), s_q(-sr * hw + cr * hh), s_q(sr * hw - cr * hh),
                             s_q(-sr * hw - cr * hh)});
  const S32 xMid = s_trunc((o.dChartCenterLong - o.dLongMin) * N / (o.dLongMax - o.dLongMin) + 1600.5) - N;
  const S32 yMid = s_trunc((o.dLatMax - o.dChartCenterLat) * N / (o.dLatMax - o.dLatMin) + 1600.5) - N;
  return (xMid - wEff < 0 && o.dLongMin - b.left > 1e-6) || (xMid + wEff > N && b.right - o.dLongMax > 1e-6) ||
         (yMid - hEff < 0 && b.top - o.dLatMax > 1e-6) || (yMid + hEff > N && o.dLatMin - b.bottom > 1e-6);
}

// TRUE when the raster moved.
bool s_placement(DPL_OVERLAY& o, const Box& b)
{
  bool moved = false;
  if (fabs(o.dLastScale2 - o.dScale2) > 0.001 || o.u32SequencyNoLast + REPLACE_AFTER < DQShmGrid.u32SequencyNo) {
    o.dLastScale2 = o.dScale2;
    s_place(o, o.dScale2, b);
    moved = true;
  } else if (o.dLastScale2 < CENTRE_ON_GRID && s_viewLeaves(o, b)) {
    s_place(o, o.dLastScale2, b);
    moved = true;
  }
  o.dScrCenterPixX = (o.dChartCenterLong - o.dLongMin) * 1599 / (o.dLongMax - o.dLongMin);
  o.dScrCenterPixY = (o.dChartCenterLat - o.dLatMin) * 1599 / (o.dLatMax - o.dLatMin);
  return moved;
}

// ---- Settings ----

bool s_settingsChanged(DPL_OVERLAY& o)
{
  auto far = [](double a, double b) { return fabs(a - b) >= 0.001; };
  const bool changed =
      o.m_bHighlightDepth != o.m_bHighlightDepthInUse || o.m_bShallowWaterHighlight != o.m_bShallowWaterHighlightInUse ||
      o.m_bContours != o.m_bContoursInUse || o.m_s32ContourLineColor != o.m_s32ContourLineColorInUse ||
      o.m_s32HighlightColor != o.m_s32HighlightColorInUse || o.m_s32ShallowWaterColor != o.m_s32ShallowWaterColorInUse ||
      o.m_s32DPLDepthShadingOn != o.m_s32DPLDepthShadingOnInUse || o.m_s32DPLColorPalette != o.m_s32DPLColorPaletteInUse ||
      o.m_bWaterLevelOffsetOn != o.m_bWaterLevelOffsetOnInUse || far(o.m_dHighlightDepthMin, o.m_dHighlightDepthMinInUse) ||
      far(o.m_dHighlightDepthMax, o.m_dHighlightDepthMaxInUse) ||
      far(o.m_dShallowWaterHighlightMax, o.m_dShallowWaterHighlightMaxInUse) || far(o.m_dRangeMin, o.m_dRangeMinInUse) ||
      far(o.m_dRangeMax, o.m_dRangeMaxInUse) || far(o.m_dContourSpacing, o.m_dContourSpacingInUse) ||
      far(o.m_dWaterLevelOffset, o.m_dWaterLevelOffsetInUse) || !(fabs(o.m_dTransparency - o.m_dTransparencyInUse) <= 0.01);
  if (!changed) return false;
  o.m_bHighlightDepthInUse = o.m_bHighlightDepth, o.m_bShallowWaterHighlightInUse = o.m_bShallowWaterHighlight;
  o.m_bContoursInUse = o.m_bContours, o.m_s32ContourLineColorInUse = o.m_s32ContourLineColor;
  o.m_s32HighlightColorInUse = o.m_s32HighlightColor, o.m_s32ShallowWaterColorInUse = o.m_s32ShallowWaterColor;
  o.m_s32DPLDepthShadingOnInUse = o.m_s32DPLDepthShadingOn, o.m_s32DPLColorPaletteInUse = o.m_s32DPLColorPalette;
  o.m_bWaterLevelOffsetOnInUse = o.m_bWaterLevelOffsetOn;
  o.m_dHighlightDepthMinInUse = o.m_dHighlightDepthMin, o.m_dHighlightDepthMaxInUse = o.m_dHighlightDepthMax;
  o.m_dShallowWaterHighlightMaxInUse = o.m_dShallowWaterHighlightMax;
  o.m_dRangeMinInUse = o.m_dRangeMin, o.m_dRangeMaxInUse = o.m_dRangeMax;
  o.m_dContourSpacingInUse = o.m_dContourSpacing, o.m_dWaterLevelOffsetInUse = o.m_dWaterLevelOffset;
  o.m_dTransparencyInUse = o.m_dTransparency;
  return true;
}

double s_offset(const DPL_OVERLAY& o) { return o.m_bWaterLevelOffsetOn ? o.m_dWaterLevelOffset : 0.0; }

// A start below 0 or beyond the end becomes 0, an empty range gets an end 10 m on; both are
// written back for the settings to show.
void U_MAPGENERATOR_vUpdateDPLRangeMetric(DPL_OVERLAY& o)
{
  if (o.m_dRangeMin < 0 || o.m_dRangeMin > o.m_dRangeMax || std::isnan(o.m_dRangeMin)) o.m_dRangeMin = 0;
  if (!(o.m_dRangeMin < o.m_dRangeMax)) o.m_dRangeMax = o.m_dRangeMin + RANGE_GAP_M;
  o.m_s32RangeMin = s_r80(o.m_dRangeMin - s_offset(o));
  o.m_s32RangeMax = s_r80(o.m_dRangeMax - s_offset(o));
}

// ---- Copy, resampling, classification ----

Region s_clampRegion(S32 x0, S32 x1, S32 y0, S32 y1)
{
  return Region{std::max(1, x0), std::min<S32>(DQSHM_SIZE - 1, x1), std::max(1, y0), std::min<S32>(DQSHM_SIZE - 1, y1)};
}

// The cells of the copy written since it was last cleared; all others hold zero (no depth).
Region s_copyWritten{0, 0, 0, 0};

void s_grow(Region* w, const Region& r)
{
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  if (w->x0 >= w->x1 || w->y0 >= w->y1) {
    *w = r;
    return;
  }
  *w = Region{std::min(w->x0, r.x0), std::max(w->x1, r.x1), std::min(w->y0, r.y0), std::max(w->y1, r.y1)};
}

// Zero (no depth) over the rectangle of a buffer 'width' elements a row.
void s_zero(S16* buffer, S32 width, const Region& r)
{
  for (S32 y = r.y0; y < r.y1; y++) {
    S16* const row = buffer + (size_t)y * width;
    U_MAPGENERATOR_vZeroHeld(row + r.x0, row + r.x1);
  }
}

// Zero over the rectangle `old` of a buffer outside the rectangle `kept`, which the caller writes
// whole.
void s_zeroOutside(S16* buffer, S32 width, const Region& old, const Region& kept)
{
  if (kept.x0 >= kept.x1 || kept.y0 >= kept.y1) {
    s_zero(buffer, width, old);
    return;
  }
  for (S32 y = old.y0; y < old.y1; y++) {
    S16* const row = buffer + (size_t)y * width;
    if (y < kept.y0 || y >= kept.y1) {
      U_MAPGENERATOR_vZeroHeld(row + old.x0, row + old.x1);
      continue;
    }
    U_MAPGENERATOR_vZeroHeld(row + old.x0, row + std::max(old.x0, std::min(old.x1, kept.x0)));
    U_MAPGENERATOR_vZeroHeld(row + std::min(old.x1, std::max(old.x0, kept.x1)), row + old.x1);
  }
}

void s_clearCopy(void)
{
  s_zero(s16LatestDplDepthBufferV2, DQSHM_SIZE, s_copyWritten);
  s_copyWritten = Region{0, 0, 0, 0};
}

// The grid is column-major, the copy row-major: moved in blocks of 8 x 8 turned in a local
// block, each row of 8 written only where it changes (the pages of rows no depth reaches stay
// untouched). Both hold each depth alike (U_MAPGENERATOR_s16Held).
void s_copy(const Region& r)
{
  constexpr S32 B = 8;
  S16 (*half)[DQSHM_SIZE] = s_depthHalf();
  for (S32 tx = r.x0; tx < r.x1; tx += B)
    for (S32 ty = r.y0; ty < r.y1; ty += B) {
      const S32 xe = std::min(tx + B, r.x1), ye = std::min(ty + B, r.y1);
      if (xe - tx < B || ye - ty < B) {
        for (S32 x = tx; x < xe; x++)
          for (S32 y = ty; y < ye; y++) {
            S16& to = s16LatestDplDepthBufferV2[y * DQSHM_SIZE + x];
            if (to != half[x][y]) to = half[x][y];
          }
        continue;
      }
      S16 block[B][B];
      for (S32 i = 0; i < B; i++)
        for (S32 k = 0; k < B; k++) block[k][i] = half[tx + i][ty + k];
      for (S32 k = 0; k < B; k++) {
        S16* to = s16LatestDplDepthBufferV2 + (size_t)(ty + k) * DQSHM_SIZE + tx;
        if (memcmp(to, block[k], sizeof block[k]) != 0) memcpy(to, block[k], sizeof block[k]);
      }
    }
  s_grow(&s_copyWritten, r);
}

// Row yi of the copy, or none outside it (a neighbour outside counts as no data).
const S16* s_copyRow(S32 yi) { return yi >= 0 && yi < DQSHM_SIZE ? s16LatestDplDepthBufferV2 + yi * DQSHM_SIZE : nullptr; }

inline S32 s_at(const S16* row, S32 xi) { return row && xi >= 0 && xi < DQSHM_SIZE ? U_MAPGENERATOR_s16Depth(row[xi]) : -1; }

// The range [lo, hi) of table indices (depth + DEPTH0) over the depths a pass wrote, -1 left out.
struct Range {
  S32 lo, hi;
  void add(S32 d)
  {
    const bool some = d != -1;
    lo = std::min(lo, some ? d : INT32_MAX);
    hi = std::max(hi, some ? d + 1 : INT32_MIN);
  }
};

// One row's pixels [x0, x1) of cells whose four corners lie inside the copy rows r0 and r1: the
// planar depth over the cell's two triangles, none (held 0) where a corner has no data.
void s_innerRow(S16* out, const S16* r0, const S16* r1, const S32* cell, const double* across, double fy, S32 x0,
                S32 x1, Range* range)
{
  const double gy = 1 - fy;
  S32 lo = range->lo, hi = range->hi;
  for (S32 x = x0; x < x1; x++) {
    const S32 xi = cell[x];
    const S32 d00 = U_MAPGENERATOR_s16Depth(r0[xi]), d10 = U_MAPGENERATOR_s16Depth(r0[xi + 1]);
    const S32 d01 = U_MAPGENERATOR_s16Depth(r1[xi]), d11 = U_MAPGENERATOR_s16Depth(r1[xi + 1]);
    const double fx = across[x];
    const double upper = (d11 - d10) * fy + (d10 - d00) * fx + d00;
    const double lower = d01 + (d00 - d01) * gy + (d11 - d01) * fx;
    const S32 d = (d00 | d10 | d01 | d11) < 0 ? -1 : (S32)(S16)(S32)(fx > fy ? upper : lower);
    // a planar depth is never below 0: none (-1) reads as 65,535 here and as 0 there
    lo = std::min(lo, (S32)(U16)d);
    hi = std::max(hi, d + 1);
    out[x] = U_MAPGENERATOR_s16Held(d);
  }
  range->lo = lo, range->hi = hi;
}

#ifdef DPL_AVX2_ROWS
// Four held depths (U16 in 32-bit lanes) as depths: one less, as a signed 16-bit value.
__attribute__((target("avx2"))) inline __m128i s_depth4(__m128i held)
{
  return _mm_srai_epi32(_mm_slli_epi32(_mm_sub_epi32(held, _mm_set1_epi32(1)), 16), 16);
}

// The pairs r[xi], r[xi + 1] of four cells in 32-bit lanes (r[xi] low): loaded one by one, which
// is faster than a gather on processors whose gathers are microcoded.
__attribute__((target("avx2"))) inline __m128i s_pairs4(const S16* r, const S32* xi)
{
  S32 v[4];
  for (S32 k = 0; k < 4; k++) memcpy(&v[k], r + xi[k], sizeof v[k]);
  return _mm_set_epi32(v[3], v[2], v[1], v[0]);
}

// Four pixels' depths from the corners' pairs of a row (r[xi] low, r[xi + 1] high in each lane of
// p0 and p1) and their fractions: the arithmetic of s_innerRow in the same order on four lanes
// (no fused multiply-add), truncated alike, -1 where a corner has none.
__attribute__((target("avx2"))) inline __m128i s_plane4(__m128i p0, __m128i p1, const double* fxAt, double fy)
{
  const __m128i low16 = _mm_set1_epi32(0xFFFF);
  const __m128i d00 = s_depth4(_mm_and_si128(p0, low16)), d10 = s_depth4(_mm_srli_epi32(p0, 16));
  const __m128i d01 = s_depth4(_mm_and_si128(p1, low16)), d11 = s_depth4(_mm_srli_epi32(p1, 16));
  const __m256d fx = _mm256_loadu_pd(fxAt), vfy = _mm256_set1_pd(fy), vgy = _mm256_set1_pd(1 - fy);
  // upper: (d11 - d10) * fy + (d10 - d00) * fx + d00; lower: d01 + (d00 - d01) * gy + (d11 - d01) * fx
  const __m256d upperY = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(d11, d10)), vfy);
  const __m256d upperX = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(d10, d00)), fx);
  const __m256d upper = _mm256_add_pd(_mm256_add_pd(upperY, upperX), _mm256_cvtepi32_pd(d00));
  const __m256d lowerY = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(d00, d01)), vgy);
  const __m256d lowerX = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(d11, d01)), fx);
  const __m256d lower = _mm256_add_pd(_mm256_add_pd(_mm256_cvtepi32_pd(d01), lowerY), lowerX);
  const __m128i d = _mm256_cvttpd_epi32(_mm256_blendv_pd(lower, upper, _mm256_cmp_pd(fx, vfy, _CMP_GT_OQ)));
  const __m128i none = _mm_srai_epi32(_mm_or_si128(_mm_or_si128(d00, d10), _mm_or_si128(d01, d11)), 31);
  return _mm_or_si128(_mm_srai_epi32(_mm_slli_epi32(d, 16), 16), none);
}

// s_innerRow where the processor has AVX2 (chosen once at the first rebuild): the same depths,
// eight pixels a step, a pixel's two corners of a row read as one 32-bit word; the last pixels
// of the row go to s_innerRow.
__attribute__((target("avx2"))) void s_innerRowAvx2(S16* out, const S16* r0, const S16* r1, const S32* cell,
                                                     const double* across, double fy, S32 x0, S32 x1, Range* range)
{
  const __m128i m16 = _mm_set1_epi32(0xFFFF), one = _mm_set1_epi32(1);
  __m128i lo = _mm_set1_epi32(INT32_MAX), hi = _mm_set1_epi32(INT32_MIN);
  S32 x = x0;
  for (; x + 8 <= x1; x += 8) {
    const __m128i a = s_plane4(s_pairs4(r0, cell + x), s_pairs4(r1, cell + x), across + x, fy);
    const __m128i b = s_plane4(s_pairs4(r0, cell + x + 4), s_pairs4(r1, cell + x + 4), across + x + 4, fy);
    // a planar depth is never below 0: none (-1) reads as 65,535 here and as 0 there
    lo = _mm_min_epi32(lo, _mm_min_epi32(_mm_and_si128(a, m16), _mm_and_si128(b, m16)));
    const __m128i a1 = _mm_add_epi32(a, one), b1 = _mm_add_epi32(b, one);
    hi = _mm_max_epi32(hi, _mm_max_epi32(a1, b1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi32(_mm_and_si128(a1, m16), _mm_and_si128(b1, m16)));
  }
  alignas(16) S32 l[4], h[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(l), lo);
  _mm_store_si128(reinterpret_cast<__m128i*>(h), hi);
  for (S32 k = 0; k < 4; k++) range->lo = std::min(range->lo, l[k]), range->hi = std::max(range->hi, h[k]);
  // the upper halves of the wide registers cleared before the code of the older instructions
  // runs again: left dirty, each of its vector instructions waits on them
  _mm256_zeroupper();
  s_innerRow(out, r0, r1, cell, across, fy, x, x1, range);
}
#endif

// Each pixel's depth from the copy: planar over the two triangles of its cell, or the nearest
// cell for raw soundings; -1 where a corner has no data. A column's cell and fraction are the
// same on every row: worked out once for the update. The range of the depths written returned.
Range s_resample(DPL_OVERLAY& o, const Region& px, bool raw)
{
  constexpr S16 NONE = 0;  // -1 as held
  Range range{INT32_MAX, INT32_MIN};
  Region written{o.s32ResampledMinX, o.s32ResampledMaxX, o.s32ResampledMinY, o.s32ResampledMaxY};
  s_grow(&written, px);
  o.s32ResampledMinX = written.x0, o.s32ResampledMaxX = written.x1;
  o.s32ResampledMinY = written.y0, o.s32ResampledMaxY = written.y1;
  static S32 s_xi[N];     // the column's cell, -2 outside the copy
  static double s_fx[N];  // and the fraction across it
  S32 innerX0 = px.x1, innerX1 = px.x1;  // the columns whose cell and its right neighbour are inside
  for (S32 x = px.x0; x < px.x1; x++) {
    const double X = o.dIGrid2BaseX + x * o.dScale;
    const bool inside = X > -1.0 && X < (double)DQSHM_SIZE;
    s_xi[x] = inside ? (S32)trunc(X) : -2;
    s_fx[x] = inside ? X - s_xi[x] : 0.0;
    if (s_xi[x] >= 0 && s_xi[x] < DQSHM_SIZE - 1) {
      if (innerX0 == px.x1) innerX0 = x;
      innerX1 = x + 1;
    }
  }
  for (S32 y = px.y0; y < px.y1; y++) {
    S16* out = o.s16DepthAfterResampleV2 + y * N;
    const double Y = o.dIGrid2BaseY + y * o.dScale;
    const S32 yi = Y > -1.0 && Y < (double)DQSHM_SIZE ? (S32)trunc(Y) : -2;
    const double fy = Y - yi;
    const S16 *r0 = yi == -2 ? nullptr : s_copyRow(yi), *r1 = yi == -2 ? nullptr : s_copyRow(yi + 1);
    // both rows inside the copy: the cells whose right neighbour is inside too read their corners
    // without the edge tests
    const bool inner = r0 && r1 && !raw;
    const S32 skipFrom = inner ? innerX0 : px.x1, skipTo = inner ? innerX1 : px.x1;
#ifdef DPL_AVX2_ROWS
    static const bool s_avx2 = __builtin_cpu_supports("avx2");
    if (inner && s_avx2)
      s_innerRowAvx2(out, r0, r1, s_xi, s_fx, fy, skipFrom, skipTo, &range);
    else
#endif
    if (inner) s_innerRow(out, r0, r1, s_xi, s_fx, fy, skipFrom, skipTo, &range);
    for (S32 x = px.x0; x < px.x1; x++) {
      if (x == skipFrom) x = skipTo;
      if (x >= px.x1) break;
      const S32 xi = s_xi[x];
      if (yi == -2 || xi == -2) {
        out[x] = NONE;
        continue;
      }
      const double fx = s_fx[x];
      const S32 d00 = s_at(r0, xi);
      if (raw) {
        range.add(d00);
        out[x] = U_MAPGENERATOR_s16Held(d00);
        continue;
      }
      const S32 d10 = s_at(r0, xi + 1), d01 = s_at(r1, xi), d11 = s_at(r1, xi + 1);
      if (d00 < 0 || d10 < 0 || d01 < 0 || d11 < 0) {
        out[x] = NONE;
        continue;
      }
      const double v = fx > fy ? (d11 - d10) * fy + (d10 - d00) * fx + d00 : d01 + (d00 - d01) * (1 - fy) + (d11 - d01) * fx;
      range.add((S16)trunc(v));
      out[x] = U_MAPGENERATOR_s16Held((S16)trunc(v));
    }
  }
  if (range.lo < range.hi) range.lo += DEPTH0, range.hi += DEPTH0;
  return range;
}

// Colour index of a depth; a table without colours has no shade: transparent.
struct Shade {
  S32 lo, hi, n, transparent;
  U8 operator()(S32 v) const
  {
    if (n <= 0) return (U8)transparent;
    if (v < lo) return 0;
    if (v >= hi) return (U8)(n - 1);
    return (U8)((S64)(v - lo) * n / ((S64)hi - lo));
  }
  bool operator==(const Shade&) const = default;
};

struct Classes {
  Shade shade;
  S32 nLevCorr, nLevCorr2;
  bool contours, shading, colourOfDepth;
  double S;  // contour spacing in grid units; no contours unless above 0
  bool shallowOn, highlightOn;
  S32 shallowMax, hlMin, hlMax;
  U8 contour, hazard, highlight, hazardAll, highlightAll, transparentAll;
  bool operator==(const Classes&) const = default;
};

Classes s_classes(const DPL_OVERLAY& o)
{
  Classes c{};
  c.shade = Shade{o.m_s32RangeMin, o.m_s32RangeMax, o.s32DepthoraTransparentColorIndex, s32DepthoraTransparentColorIndex};
  c.nLevCorr = o.m_bWaterLevelOffsetOn ? s_r80(o.m_dWaterLevelOffset) : 0;
  c.nLevCorr2 = o.u32CurrentDepthUnit == U_METRES ? c.nLevCorr + 1 : c.nLevCorr;
  c.contours = o.m_bContours != 0;
  c.shading = o.m_s32DPLDepthShadingOn != 0;
  c.colourOfDepth = o.m_s32ContourLineColor == 4;
  c.S = o.m_dContourSpacing * 80.0;
  if (!(c.S > 0) || !std::isfinite(c.S)) c.S = 0;
  c.shallowOn = o.m_bShallowWaterHighlight != 0, c.highlightOn = o.m_bHighlightDepth != 0;
  c.shallowMax = o.m_s32ShallowWaterHighlightMax, c.hlMin = o.m_s32HighlightDepthMin, c.hlMax = o.m_s32HighlightDepthMax;
  c.contour = (U8)o.s32DepthoraContourColorIndex, c.hazard = (U8)o.s32DepthoraHazardColorIndex;
  c.highlight = (U8)o.s32DepthoraHighlightColorIndex;
  c.hazardAll = (U8)s32DepthoraHazardColorIndex, c.highlightAll = (U8)s32DepthoraHighlightColorIndex;
  c.transparentAll = (U8)s32DepthoraTransparentColorIndex;
  return c;
}

inline U8* s_byte(const DPL_OVERLAY& o, S32 x, S32 y) { return o.ps32DepthoraBuffer + (size_t)(N - 1 - y) * N + x; }

// Per resampled depth d (index d + 32768): the colour index of a pixel off any contour line and
// on one, and the contour level above it, in one entry so that the pixel loop looks up once.
// Filled for the classes of the update over the depths its pixels hold, [s_lo, s_hi), and grown
// as pixels need: the pages of depths no pixel holds stay untouched.
struct DepthClass {
  S32 level;
  U8 colour, line;
};
DepthClass s_of[DEPTHS];
S32 s_lo = 0, s_hi = 0;

void s_fill(const Classes& c, bool raw, S32 lo, S32 hi)
{
  for (S32 i = lo; i < hi; i++) {
    const S32 d = i - DEPTH0;
    if (raw) {
      s_of[i].colour = c.shade(d);
      continue;
    }
    const S32 cd = c.nLevCorr + d;
    const bool shallow = c.shallowOn && cd < c.shallowMax;
    const bool band = c.highlightOn && c.hlMin < cd && cd < c.hlMax;
    if (!c.contours) {
      s_of[i].colour = shallow ? c.hazardAll : band ? c.highlightAll : c.shade(cd);
      continue;
    }
    const U8 hazard = c.colourOfDepth ? c.hazardAll : c.hazard, highlight = c.colourOfDepth ? c.highlightAll : c.highlight;
    s_of[i].colour = shallow ? hazard : band ? highlight : c.shading ? c.shade(cd) : c.transparentAll;
    s_of[i].line = c.colourOfDepth ? c.shade(cd) : c.contour;
    // No spacing, no lines: a level no depth exceeds.
    s_of[i].level = c.S > 0 ? s_trunc(c.S + trunc(cd * (1 / c.S)) * c.S - c.nLevCorr2) : INT32_MAX;
  }
}

// The entries [lo, hi) filled for these classes; those filled before are kept while the classes
// stay as they were (an incremental update of the same pane).
void s_tables(const Classes& c, bool raw, S32 lo, S32 hi)
{
  static Classes s_last;
  static bool s_lastRaw, s_filled;
  if (!s_filled || raw != s_lastRaw || !(c == s_last)) {
    s_last = c, s_lastRaw = raw, s_filled = true;
    s_lo = s_hi = lo;
  }
  if (lo >= hi) return;
  if (s_lo >= s_hi) s_lo = s_hi = lo;
  if (lo < s_lo) s_fill(c, raw, lo, s_lo), s_lo = lo;
  if (hi > s_hi) s_fill(c, raw, s_hi, hi), s_hi = hi;
}

// deepest[x] for x in [x0, x1): the deepest of the four neighbours of row r's pixel x. In blocks of
// a fixed size, which the compiler turns into vector instructions.
void s_deepestNeighbour(S16* __restrict deepest, const S16* __restrict r, S32 x0, S32 x1)
{
  constexpr S32 BLOCK = 16;
  S32 x = x0;
  for (; x + BLOCK <= x1; x += BLOCK) {
    S16* __restrict to = deepest + x;
    const S16* __restrict from = r + x;
    for (S32 k = 0; k < BLOCK; k++) {
      const S16 a = (S16)(from[k - 1] - 1), b = (S16)(from[k + 1] - 1);
      const S16 c = (S16)(from[k - N] - 1), d = (S16)(from[k + N] - 1);
      to[k] = std::max(std::max(a, b), std::max(c, d));
    }
  }
  for (; x < x1; x++) {
    const S16 a = (S16)(r[x - 1] - 1), b = (S16)(r[x + 1] - 1), c = (S16)(r[x - N] - 1), d = (S16)(r[x + N] - 1);
    deepest[x] = std::max(std::max(a, b), std::max(c, d));
  }
}

#ifdef DPL_AVX2_ROWS
// The table entries of four pixels' depths (held in 16-bit lanes from `at`), two a register.
__attribute__((target("avx2"))) inline void s_entries4(const S16* held, __m128i* levels, __m128i* colours)
{
  U64 e[4];
  for (S32 k = 0; k < 4; k++) memcpy(&e[k], &s_of[(S32)U_MAPGENERATOR_s16Depth(held[k]) + DEPTH0], sizeof e[k]);
  const __m128 a = _mm_castsi128_ps(_mm_set_epi64x((long long)e[1], (long long)e[0]));
  const __m128 b = _mm_castsi128_ps(_mm_set_epi64x((long long)e[3], (long long)e[2]));
  static_assert(offsetof(DepthClass, level) == 0 && offsetof(DepthClass, colour) == 4 &&
                offsetof(DepthClass, line) == 5);
  *levels = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));   // level
  *colours = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));  // colour | line << 8
}

// Four pixels' colour indexes of s_classify's contour loop, -1 in `keep` where the pixel has a
// depth below the water level's offset (written), else 0 (left as it was).
__attribute__((target("avx2"))) inline __m128i s_contour4(const S16* held, const S16* deepest, S32 nLevCorr,
                                                         __m128i* keep)
{
  __m128i levels, colours;
  s_entries4(held, &levels, &colours);
  const __m128i heldAt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(held));
  const __m128i d = _mm_cvtepi16_epi32(_mm_sub_epi16(heldAt, _mm_set1_epi16(1)));
  const __m128i above = _mm_cmpgt_epi32(_mm_add_epi32(d, _mm_set1_epi32(nLevCorr)), _mm_setzero_si128());
  *keep = _mm_andnot_si128(_mm_cmpeq_epi32(d, _mm_set1_epi32(-1)), above);
  const __m128i deepestAt = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(deepest)));
  const __m128i on = _mm_cmplt_epi32(levels, deepestAt);
  const __m128i byte = _mm_set1_epi32(0xFF);
  return _mm_blendv_epi8(_mm_and_si128(colours, byte), _mm_and_si128(_mm_srli_epi32(colours, 8), byte), on);
}

// s_classify's contour loop over the pixels [x0, x1) of a row where the processor has AVX2: eight
// pixels a step, each table entry loaded one by one; the last pixels of the row left to the
// caller, whose first pixel is returned.
__attribute__((target("avx2"))) S32 s_contourRowAvx2(U8* out, const S16* r, const S16* deepest, S32 x0, S32 x1,
                                                      S32 nLevCorr)
{
  S32 x = x0;
  for (; x + 8 <= x1; x += 8) {
    __m128i keepA, keepB;
    const __m128i a = s_contour4(r + x, deepest + x, nLevCorr, &keepA);
    const __m128i b = s_contour4(r + x + 4, deepest + x + 4, nLevCorr, &keepB);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(a, b), zero);
    const __m128i keep = _mm_packs_epi16(_mm_packs_epi32(keepA, keepB), zero);
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + x));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_blendv_epi8(old, bytes, keep));
  }
  return x;
}
#endif

// The colour index of each pixel with a depth from the tables over the depths of the range the
// resampling wrote.
void s_classify(const DPL_OVERLAY& o, Region px, bool raw, const Range& depths)
{
  const Classes c = s_classes(o);
  if (!raw && c.contours)
    px = Region{std::max(px.x0, 1), std::min(px.x1, N - 1), std::max(px.y0, 1), std::min(px.y1, N - 1)};
  auto at = [](const S16* r, S32 k) -> S32 { return U_MAPGENERATOR_s16Depth(r[k]); };
  // the depths at or above the water level's offset are never looked up
  const S32 lo = raw ? depths.lo : std::max(depths.lo, DEPTH0 + 1 - c.nLevCorr);
  s_tables(c, raw, lo, depths.hi);
  static S16 s_deepest[N];  // per pixel of a row, the deepest of its four neighbours
  for (S32 y = px.y0; y < px.y1; y++) {
    const S16* r = o.s16DepthAfterResampleV2 + y * N;
    U8* out = s_byte(o, 0, y);
    if (raw || !c.contours) {
      for (S32 x = px.x0; x < px.x1; x++) {
        const S32 d = at(r, x);
        if (d == -1 || (!raw && c.nLevCorr + d <= 0)) continue;
        out[x] = s_of[d + DEPTH0].colour;
      }
      continue;
    }
    s_deepestNeighbour(s_deepest, r, px.x0, px.x1);
    S32 from = px.x0;
#ifdef DPL_AVX2_ROWS
    static const bool s_avx2 = __builtin_cpu_supports("avx2");
    if (s_avx2) from = s_contourRowAvx2(out, r, s_deepest, px.x0, px.x1, c.nLevCorr);
#endif
    for (S32 x = from; x < px.x1; x++) {
      const S32 d = at(r, x);
      if (d == -1 || c.nLevCorr + d <= 0) continue;
      const S32 i = d + DEPTH0;
      // On a line when the level above the pixel lies below a neighbour's depth, as stored;
      // selected without a branch, which the lines' pixels would mispredict
      const DepthClass& e = s_of[i];
      const U8 on = (U8)-(U8)(e.level < s_deepest[x]);
      out[x] = (U8)((e.line & on) | (e.colour & (U8)~on));
    }
  }
}

Region s_pixels(DPL_OVERLAY& o, const Region& r)
{
  auto at = [&](S32 v, double base) { return s_trunc((v - base) / o.dScale + 0.5); };
  const Region px{std::max(0, at(r.x0, o.dIGrid2BaseX)), std::min<S32>(N, at(r.x1, o.dIGrid2BaseX)),
                  std::max(0, at(r.y0, o.dIGrid2BaseY)), std::min<S32>(N, at(r.y1, o.dIGrid2BaseY))};
  o.s32FrameMinX = std::min(o.s32FrameMinX, px.x0), o.s32FrameMaxX = std::max(o.s32FrameMaxX, px.x1);
  o.s32FrameMinY = std::min(o.s32FrameMinY, px.y0), o.s32FrameMaxY = std::max(o.s32FrameMaxY, px.y1);
  return px;
}

// ---- Labels ----

void s_labels(DPL_OVERLAY& o, const Box& b)
{
  const Classes c = s_classes(o);
  DPL_LABELS& m = o.MapLabels;
  if (!c.contours || c.S <= 0) {
    m.bValid = FALSE;
    return;
  }
  m.bValid = TRUE;
  m.u32SequencyNoLast = DQShmGrid.u32SequencyNo;
  s32LastStartSearchX = s32LastStartSearchY = LABEL_START;
  double spacing = c.S;
  if (o.u32CurrentDepthUnit == U_METRES && o.m_dContourSpacing < 0.75) spacing = 80.0;
  if (o.u32CurrentDepthUnit == U_FATHOMS && o.m_dContourSpacing < 1.524) spacing = 146.304;
  const S16* t = DQShmGrid.s16UpdateRangeTotalInTile;
  for (auto& column : m.eDepthLabels)
    for (DPL_DEPTH_LABEL& l : column) {
      if (l.bIsValid || !l.bNeedUpdate) continue;
      if (!(l.s32StartX < t[1] && t[0] < l.s32EndX && l.s32StartY < t[3] && t[2] < l.s32EndY)) continue;
      l.bIsValid = U_MAPGENERATOR_bUpdateLabelInArea(&l, c.nLevCorr, c.nLevCorr2, spacing, t[0], t[2], t[1], t[3]);
      l.bNeedUpdate = FALSE;
      if (!l.bIsValid) continue;
      l.dLabelLat = b.top - l.s32LabelY10 * 0.1 * fabs(b.top - b.bottom) / 1023;
      l.dLabelLong = b.left + l.s32LabelX10 * 0.1 * fabs(b.right - b.left) / 1023;
    }
}

// ---- The raster's kept rectangle ----

// The raster reads as transparent everywhere.
void s_emptyRaster(DPL_OVERLAY& o) { o.s32ReadyMinX = o.s32ReadyMaxX = o.s32ReadyMinY = o.s32ReadyMaxY = 0; }

// Grows the kept rectangle over the pixels px and a border of one, filling what it gains
// transparent (the rest already holds its drawing).
void s_keepRaster(DPL_OVERLAY& o, const Region& px, U8 transparent)
{
  if (px.x0 >= px.x1 || px.y0 >= px.y1) return;
  const Region old{o.s32ReadyMinX, o.s32ReadyMaxX, o.s32ReadyMinY, o.s32ReadyMaxY};
  const bool had = old.x0 < old.x1 && old.y0 < old.y1;
  Region now = old;
  s_grow(&now, Region{std::max(0, px.x0 - 1), std::min(N, px.x1 + 1), std::max(0, px.y0 - 1), std::min(N, px.y1 + 1)});
  for (S32 y = now.y0; y < now.y1; y++) {
    U8* row = s_byte(o, 0, y);
    if (!had || y < old.y0 || y >= old.y1) {
      memset(row + now.x0, transparent, (size_t)(now.x1 - now.x0));
    } else {
      memset(row + now.x0, transparent, (size_t)(old.x0 - now.x0));
      memset(row + old.x1, transparent, (size_t)(now.x1 - old.x1));
    }
  }
  o.s32ReadyMinX = now.x0, o.s32ReadyMaxX = now.x1, o.s32ReadyMinY = now.y0, o.s32ReadyMaxY = now.y1;
}

// ---- The update's steps ----

void s_clear(DPL_OVERLAY& o)
{
  o.MapLabels.bValid = FALSE;
  s_emptyRaster(o);
}

Region s_fullRebuild(DPL_OVERLAY& o)
{
  U_MAPGENERATOR_vUpdateDPLRangeMetric(o);
  U_MAPGENERATOR_vUpdateDPLColorPallette(&o);
  o.u32SequencyNoLast = DQShmGrid.u32SequencyNo;
  const S16* t = DQShmGrid.s16UpdateRangeTotalInTile;
  const Region r = s_clampRegion(t[0], t[1], t[2], t[3]);
  // the copy cleared but where it is written again
  s_zeroOutside(s16LatestDplDepthBufferV2, DQSHM_SIZE, s_copyWritten, r);
  s_copyWritten = Region{0, 0, 0, 0};
  s_copy(r);
  s_emptyRaster(o);
  U_MAPGENERATOR_bInvalidAllLabels(&o);
  return r;
}

// The resampled depths of a full rebuild cleared but over its pixels px, which the resampling
// writes.
void s_clearResampled(DPL_OVERLAY& o, const Region& px)
{
  s_zeroOutside(o.s16DepthAfterResampleV2, N,
                Region{o.s32ResampledMinX, o.s32ResampledMaxX, o.s32ResampledMinY, o.s32ResampledMaxY}, px);
  o.s32ResampledMinX = o.s32ResampledMaxX = o.s32ResampledMinY = o.s32ResampledMaxY = 0;
}

Region s_incremental(DPL_OVERLAY& o)
{
  o.u32SequencyNoLast = DQShmGrid.u32SequencyNo;
  const S32 m = std::max(1, s_trunc(o.dScale + 0.5));
  const S16* l = DQShmGrid.s16UpdateRangeLast;
  const Region r = s_clampRegion(l[0] - m, l[1] + m, l[2] - m, l[3] + m);
  s_copy(r);
  U_MAPGENERATOR_bInvalidLabelsInArea(&o, r.x0, r.y0, r.x1, r.y1);
  return r;
}

bool s_gridBox(Box* b)
{
  if (!U_MAPGENERATOR_bGetDepthoraBoundary(&b->left, &b->bottom, &b->right, &b->top)) return false;
  // A box without width or height would divide by zero in the placement.
  return b->right - b->left > 0 && b->top - b->bottom > 0 && std::isfinite(b->right - b->left) &&
         std::isfinite(b->top - b->bottom);
}

bool s_scaleUsable(const DPL_OVERLAY& o)
{
  return o.dScale > 0 && std::isfinite(o.dScale) && o.dScale2 > 0 && std::isfinite(o.dScale2);
}

}  // namespace

void U_MAPGENERATOR_vClearDepthCopy(void) { s_clearCopy(); }

BOOLEAN U_MAPGENERATOR_bGetDepthoraBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon, double* dTopLat)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  const BOOLEAN valid = DQShmGrid.bValid;
  if (valid && dLeftLon && dBottomLat && dRightLon && dTopLat) {
    const double* lo = DQShmGrid.dLong;
    const double* la = DQShmGrid.dLat;
    *dLeftLon = std::min({lo[0], lo[1], lo[2]}), *dRightLon = std::max({lo[0], lo[1], lo[2]});
    *dBottomLat = std::min({la[0], la[1], la[2]}), *dTopLat = std::max({la[0], la[1], la[2]});
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return valid;
}

BOOLEAN U_MAPGENERATOR_bUpdateDPLBufferResample_V2(DPL_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate)
{
  if (!pOverlay || !pOverlay->ps32DepthoraBuffer) return FALSE;
  DPL_OVERLAY& o = *pOverlay;
  Box b{};
  if (!DQShmGrid.bValid || !s_gridBox(&b)) {
    s_clear(o);
    return FALSE;
  }
  if (!s_scaleUsable(o)) return FALSE;
  const bool moved = s_placement(o, b);
  if (bFrequentUpdate) {
    // The next full update must rebuild what this move left undrawn.
    if (moved) o.dLastScale2 = -1.0;
    return moved ? FALSE : TRUE;
  }
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  const bool rebuild = s_settingsChanged(o) || moved;
  o.m_s32HighlightDepthMin = s_r80(o.m_dHighlightDepthMin);
  o.m_s32HighlightDepthMax = s_r80(o.m_dHighlightDepthMax);
  o.m_s32ShallowWaterHighlightMax = s_r80(o.m_dShallowWaterHighlightMax);
  const U32 seq = DQShmGrid.u32SequencyNo;
  if (!rebuild && o.u32SequencyNoLast == seq) {
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    return TRUE;
  }
  const bool full = rebuild || seq > o.u32SequencyNoLast + 1;
  const Region r = full ? s_fullRebuild(o) : s_incremental(o);
  const Region px = s_pixels(o, r);
  if (full) s_clearResampled(o, px);
  s_keepRaster(o, px, (U8)o.s32DepthoraTransparentColorIndex);
  const bool raw = DQShmGrid.bSurfaceIsRawData != FALSE;
  const Range depths = s_resample(o, px, raw);
  s_classify(o, px, raw, depths);
  if (!raw) s_labels(o, b);
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return TRUE;
}
