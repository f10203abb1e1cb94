// Fixed-point conversions and polyline resampling of the terrain library (see the header).
#include "DamFixed.h"

#include <math.h>

#include "dam_int.h"

// Converts between floating point and numbers in eighths, saturating at the 32-bit limits, and
// resamples polylines to equal spacing. Both resamplers first sum up the length from the start to
// each point, then place the output points at equal steps of that length. The targets grow with k,
// so the segment index j only moves forward. Output arrays must hold n values, and inputs need at
// least one point.
S32 DamFixed_Clamp32(S64 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (S32)v; }

// 1.1 x 16 is 17.6, cut to 17, and (17 + 1) >> 1 gives 9, or 1.125. The result is not symmetric
// about zero: -1.1 gives (-17 + 1) >> 1 = -8, or -1.0.
damFixed DamFixed_FromFloat(F32 v)
{
  // Only NaN differs from itself; it has to leave before the integer cast, which is undefined for
  // it.
  if (v != v) return 0;
  const F32 t = v * 16.0f;
  if (t >= 8589934592.0f) return INT32_MAX;  // 2^33: beyond every 32-bit result
  if (t <= -8589934592.0f) return INT32_MIN;
  return DamFixed_Clamp32(((S64)truncf(t) + 1) >> 1);
}

damFixed DamFixed_FromDouble(F64 v)
{
  if (v != v) return 0;
  // Narrowing a double beyond the float range is undefined, so such values saturate first.
  if (v > 3.0e38) return INT32_MAX;
  if (v < -3.0e38) return INT32_MIN;
  return DamFixed_FromFloat((F32)v);
}

F32 DamFixed_ToFloat(damFixed v) { return (F32)v / 8.0f; }

static void s_ends(const F32* xs, const F32* ys, int m, F32* xo, F32* yo, int n)
{
  xo[0] = xs[0], yo[0] = ys[0];
  // With n = 1 this overwrites the first point, leaving the polyline's last.
  xo[n - 1] = xs[m - 1], yo[n - 1] = ys[m - 1];
}

int InterpPolyLine(const F32* xs, const F32* ys, int m, F32* xo, F32* yo, int n)
{
  if (m < 1 || n < 1) return -1;
  s_ends(xs, ys, m, xo, yo, n);
  if (n < 3) return 0;
  F32* len = (F32*)DAM_Alloc((size_t)m * sizeof(F32));
  if (len == nullptr) return -1;
  len[0] = 0;
  for (int i = 1; i < m; i++) {
    const F32 dx = xs[i] - xs[i - 1], dy = ys[i] - ys[i - 1];
    len[i] = len[i - 1] + sqrtf(dx * dx + dy * dy);
  }
  const F32 step = len[m - 1] / (F32)(n - 1);
  int j = 0;
  F32 r = 0;
  int rFor = -1;
  for (int k = 1; k <= n - 2; k++) {
    // For (0,0), (3,4), (3,9) and n = 5 the lengths are 0, 5, 10 and the step is 2.5. At k = 3, d
    // is 7.5, j moves to 1, and the point is (3, 6.5).
    const F32 d = (F32)k * step;
    while (j < m - 2 && (d > len[j + 1] || len[j + 1] <= len[j])) j++;
    const int b = m > 1 ? j + 1 : j;
    if (b == j || len[b] <= len[j]) {  // a single point, or nothing but zero-length segments
      xo[k] = xs[j], yo[k] = ys[j];
      continue;
    }
    // The reciprocal is computed once per segment and reused while targets stay in it.
    if (rFor != j) r = 1.0f / (len[b] - len[j]), rFor = j;
    xo[k] = xs[j] + (r * (xs[b] - xs[j])) * (d - len[j]);
    yo[k] = ys[j] + (r * (ys[b] - ys[j])) * (d - len[j]);
  }
  DAM_Free(len);
  return 0;
}

// Integer square root rounded down, two bits at a time.
static U64 s_isqrt(U64 v)
{
  // Starts at the highest power of four in 64 bits. For 10 the loop begins at bit 4, leaving v 6
  // and root 4; bit 1 then gives root 2 + 1 = 3.
  U64 root = 0, bit = (U64)1 << 62;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

int InterpPolyLine_Fix(const S32* xs, const S32* ys, int m, S32* xo, S32* yo, int n)
{
  if (m < 1 || n < 1) return -1;
  xo[0] = xs[0], yo[0] = ys[0];
  xo[n - 1] = xs[m - 1], yo[n - 1] = ys[m - 1];
  if (n < 3) return 0;
  S64* len = (S64*)DAM_Alloc((size_t)m * sizeof(S64));
  if (len == nullptr) return -1;
  len[0] = 0;
  for (int i = 1; i < m; i++) {
    const S64 dx = (S64)xs[i] - xs[i - 1], dy = (S64)ys[i] - ys[i - 1];
    len[i] = len[i - 1] + (S64)s_isqrt((U64)(dx * dx) + (U64)(dy * dy));
  }
  const S64 total = len[m - 1];
  int j = 0;
  for (int k = 1; k <= n - 2; k++) {
    // Multiplying before dividing keeps precision: total 10, n 5 and k 3 give 30 / 4 = 7, where a
    // step rounded first would give 6.
    const S64 d = (S64)k * total / (n - 1);
    while (j < m - 2 && (len[j + 1] < d || len[j + 1] <= len[j])) j++;
    const int b = m > 1 ? j + 1 : j;
    const S64 seg = len[b] - len[j];
    if (seg <= 0) {
      xo[k] = xs[j], yo[k] = ys[j];
      continue;
    }
    xo[k] = DamFixed_Clamp32(xs[j] + ((S64)xs[b] - xs[j]) * (d - len[j]) / seg);
    yo[k] = DamFixed_Clamp32(ys[j] + ((S64)ys[b] - ys[j]) * (d - len[j]) / seg);
  }
  DAM_Free(len);
  return 0;
}
