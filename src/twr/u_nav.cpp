// Integer navigation geometry (see the header). Products that can leave 32 bits are taken in
// 64 bits; the chart conversions keep the 32-bit wrap of the board's arithmetic.
#include "u_nav.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "u_wstring.h"

// Supplies integer geometry for drawing and measuring on the chart, turns positions into text and
// back, and keeps a track as a first point plus a ring of 16-bit steps. The sine table carries a
// factor of 65536 while rotation contexts carry 1024, so each user shifts by its own scale. In a
// track, ptFirst plus the deltas in ring order from u16FirstDelta leads to ptLast; adding,
// dropping, scanning and removing all build on this and must change count, first delta and both
// end points together. Nothing here takes a lock.
const ARRAY_OF_STRING_PTRS Direction_N = U_WSTRING_TEXT27("N");
const ARRAY_OF_STRING_PTRS Direction_S = U_WSTRING_TEXT27("S");
const ARRAY_OF_STRING_PTRS Direction_E = U_WSTRING_TEXT27("E");
const ARRAY_OF_STRING_PTRS Direction_W = U_WSTRING_TEXT27("W");

// Sines of 0 to 90 degrees times 65536: entry 30 is 32768, entry 90 is 65536. The other quadrants
// are folded onto this one in U_NAV_nIntSin.
static const S32 anSinTable[91] = {
    0, 1144, 2287, 3430, 4572, 5712, 6850, 7987, 9121, 10252, 11380, 12505, 13626, 14742,
    15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753,
    30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995,
    43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684,
    54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903, 59396, 59870, 60326, 60764, 61183,
    61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856, 64104, 64332, 64540, 64729, 64898, 65048,
    65177, 65287, 65376, 65446, 65496, 65526, 65536};

static const U16 au16ScalingMMPerKm[256] = {
    1019, 1019, 1019, 1019, 1020, 1020, 1021, 1022, 1023, 1023, 1025, 1026, 1027, 1028, 1030, 1031,
    1033, 1035, 1037, 1039, 1041, 1043, 1046, 1048, 1051, 1054, 1057, 1060, 1063, 1066, 1069, 1072,
    1076, 1080, 1083, 1087, 1091, 1095, 1100, 1104, 1109, 1113, 1118, 1123, 1128, 1133, 1138, 1143,
    1149, 1154, 1160, 1166, 1172, 1178, 1184, 1190, 1197, 1203, 1210, 1217, 1224, 1231, 1238, 1245,
    1253, 1261, 1268, 1276, 1284, 1292, 1301, 1309, 1318, 1327, 1335, 1344, 1354, 1363, 1372, 1382,
    1392, 1402, 1412, 1422, 1432, 1443, 1453, 1464, 1475, 1486, 1497, 1509, 1520, 1532, 1544, 1556,
    1568, 1581, 1593, 1606, 1619, 1632, 1645, 1659, 1672, 1686, 1700, 1714, 1728, 1743, 1758, 1773,
    1788, 1803, 1818, 1834, 1850, 1866, 1882, 1898, 1915, 1932, 1949, 1966, 1984, 2001, 2019, 2037,
    2055, 2074, 2093, 2112, 2131, 2150, 2170, 2190, 2210, 2230, 2251, 2272, 2293, 2314, 2335, 2357,
    2379, 2401, 2424, 2447, 2470, 2493, 2517, 2540, 2565, 2589, 2614, 2639, 2664, 2689, 2715, 2741,
    2767, 2794, 2821, 2848, 2876, 2903, 2932, 2960, 2989, 3018, 3047, 3077, 3107, 3137, 3168, 3199,
    3231, 3262, 3294, 3327, 3359, 3393, 3426, 3460, 3494, 3529, 3564, 3599, 3635, 3671, 3707, 3744,
    3781, 3819, 3857, 3895, 3934, 3974, 4013, 4053, 4094, 4135, 4176, 4218, 4261, 4303, 4347, 4390,
    4434, 4479, 4524, 4570, 4616, 4662, 4709, 4757, 4805, 4853, 4902, 4952, 5002, 5053, 5104, 5155,
    5208, 5260, 5314, 5368, 5422, 5477, 5533, 5589, 5646, 5703, 5761, 5820, 5879, 5939, 5999, 6060,
    6122, 6184, 6247, 6311, 6375, 6440, 6506, 6572, 6640, 6707, 6776, 6845, 6915, 6986, 7057, 7129};

static const S64 WHOLE_BOX = 1 << 30;   // box-clip parameter of the whole segment
static const S64 WHOLE_SEG = 65536;     // intersection and highway-clip parameter
static const S32 PARALLEL = 0x7FFFFFFF;
static const U8 DEGREE_MARK = 0xBA;     // the unit's character set

// 32-bit products and sums as the board computes them (wrapping, without undefined behaviour).
static S32 s_mul32(S32 a, S32 b) { return (S32)((U32)a * (U32)b); }
static S32 s_add32(S32 a, S32 b) { return (S32)((U32)a + (U32)b); }
static S32 s_clampS32(S64 v) { return (S32)std::clamp<S64>(v, INT32_MIN, INT32_MAX); }

// ---- integer maths ----

S32 U_NAV_nIntLog2_S64(S64 value)
{
  // Negating in unsigned arithmetic gives 2^63 for the lowest S64, where -value would overflow.
  U64 v = value < 0 ? (U64)0 - (U64)value : (U64)value;
  S32 bit = 0;
  // Halves the search width each round to find the top set bit: 100000 shifts by 16 to 1 and gives
  // 16. Zero gives 0, the same as 1.
  for (int step = 32; step > 0; step /= 2) {
    if (v >> step) {
      v >>= step;
      bit += step;
    }
  }
  return bit;
}

S32 U_NAV_nIntLog2(S32 value) { return U_NAV_nIntLog2_S64(value); }

S32 U_NAV_nIntSin(S32 s32Degrees)
{
  // Widened so that even the lowest S32 can be negated.
  S64 a = s32Degrees;
  const bool negative = a < 0;
  if (negative) a = -a;
  // Either way a ends below 360, which keeps every table index below within 0 to 90; the common
  // first turn is handled by a subtraction instead of a division.
  if (a >= 720) a %= 360;
  else if (a >= 360) a -= 360;
  S32 v;
  // 200 degrees falls in the third branch and gives -anSinTable[20] = -22415. Negative angles use
  // sin(-a) = -sin(a) at the end.
  if (a <= 90) v = anSinTable[a];
  else if (a <= 180) v = anSinTable[180 - a];
  else if (a <= 270) v = -anSinTable[a - 180];
  else v = -anSinTable[360 - a];
  return negative ? -v : v;
}

// The remainder keeps the sign, which the sine accepts: -100 becomes -10 and gives -11380. The sum
// is taken in 64 bits, so no input overflows.
S32 U_NAV_nIntCos(S32 s32Degrees) { return U_NAV_nIntSin((S32)(((S64)s32Degrees + 90) % 360)); }

void U_NAV_vRotatePoint(const GP_ROTCONTEXT* pRot, const POINT* pBefore, POINT* pAfter)
{
  // Both coordinates are read before anything is written, so pBefore and pAfter may be the same
  // point, as they are in the pixel functions. Adding 512 rounds the shift by 10.
  const S64 x = pBefore->x, y = pBefore->y, c = pRot->IntCosAngle, s = pRot->IntSinAngle;
  const S64 nx = (x * c - y * s + 512) >> 10, ny = (x * s + y * c + 512) >> 10;
  pAfter->x = (S32)nx;
  pAfter->y = (S32)ny;
}

// Shifts right by n bits, rounding (n > 0).
static __int128 s_roundShift(__int128 v, S32 n) { return (v + ((__int128)1 << (n - 1))) >> n; }

// Position of the highest set bit of the magnitude: 0 for 0 and 1, 47 for 2^47.
static S32 s_bitLength(__int128 v)
{
  unsigned __int128 u = v < 0 ? (unsigned __int128)0 - (unsigned __int128)v : (unsigned __int128)v;
  S32 bits = 0;
  for (; u > 1; u >>= 1) bits++;
  return bits;
}

// The products are taken in 128 bits: the board's 64-bit ones cannot overflow for coordinates
// on the earth, but any S32 point must give a defined answer.
S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4, S32* pCross)
{
  // The result is the place on the line from pt1 to pt2 where the line through pt3 and pt4 crosses
  // it, 0 at pt1 and 65536 at pt2. Neither line is limited to its segment, so values outside that
  // range are normal. From (0, 0) to (10, 0) against (5, -5) to (5, 5), den is 100 and num 50,
  // giving 32768.
  const __int128 dx12 = (S64)pt2.x - pt1.x, dy12 = (S64)pt2.y - pt1.y;
  const __int128 dx34 = (S64)pt4.x - pt3.x, dy34 = (S64)pt4.y - pt3.y;
  __int128 den = dx12 * dy34 - dy12 * dx34;
  // Set before the parallel exit, so it is valid on every path. Holding it to the S32 range keeps
  // its sign, which is what the highway clip uses.
  if (pCross) *pCross = den > INT32_MAX ? INT32_MAX : den < INT32_MIN ? INT32_MIN : (S32)den;
  if (den == 0) return PARALLEL;
  __int128 num = dx34 * ((S64)pt1.y - pt3.y) - dy34 * ((S64)pt1.x - pt3.x);
  if (num >= ((__int128)1 << 47) || num <= -((__int128)1 << 47)) {
    // The numerator is at least 2^47 here, so the shift is at least 1, as s_roundShift requires.
    // Both terms lose the same bits and the ratio stays: for num = 2^50 the shift is 4 and both
    // are divided by 16.
    const S32 shift = s_bitLength(num) - 46;
    const bool sameSign = (num < 0) == (den < 0);
    num = s_roundShift(num, shift);
    den = s_roundShift(den, shift);
    // The denominator vanished against the numerator, so the result is held at the end of the
    // range that matches its sign.
    if (den == 0) return sameSign ? PARALLEL : (S32)0x80000000;
  }
  const __int128 u = num * WHOLE_SEG / den;
  // A crossing too far along the line returns the same value as parallel lines, and callers treat
  // the two alike.
  if (u > INT32_MAX) return PARALLEL;
  if (u < INT32_MIN) return (S32)0x80000000;
  return (S32)u;
}

BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT vector, S32 s32Threshold)
{
  S64 dx = llabs((S64)vector.x), dy = llabs((S64)vector.y), t = s32Threshold;
  // A negative threshold fails here for every vector, so the logarithm below only sees 32768 or
  // more.
  if (dx > t || dy > t) return FALSE;
  // The straight distance is never longer than the sum of both legs, so no squares are needed.
  if (dx + dy <= t) return TRUE;
  if (t < 32768) return dx * dx + dy * dy <= t * t;
  // Brings the threshold down to 15 bits: 100000 has log 16, so the shift is 2 and 25000 is
  // compared. All three values lose their low bits, which makes the answer approximate close to
  // the circle.
  const S32 shift = U_NAV_nIntLog2(s32Threshold) - 14;
  t >>= shift, dx >>= shift, dy >>= shift;
  return dx * dx + dy * dy <= t * t;
}

// ---- clipping ----

// Crossing parameter num / den of a bound in units of 2^-30, both made positive together.
// yRule: the y pass takes a numerator below 1 as before the segment and one not below the
// denominator as past it; the x pass only a negative one and one above.
static S64 s_boxCrossing(S64 num, S64 den, bool yRule)
{
  if (den < 0) num = -num, den = -den;
  // -1 and WHOLE_BOX + 1 stand for crossings before and past the segment. The caller's limits of 0
  // and WHOLE_BOX absorb them where they put no bound on it.
  if (yRule ? num < 1 : num < 0) return -1;
  if (yRule ? num >= den : num > den) return WHOLE_BOX + 1;
  // num is not above den here, and den comes from a difference of two S32 values, so the product
  // stays within 64 bits.
  return num * WHOLE_BOX / den;
}

void U_NAV_vClipLineToBox(POINT* p0, POINT* p1, S32 s32Lower, S32 s32Upper)
{
  // tIn is the latest entry into the box and tOut the earliest exit from it, both as fractions of
  // the segment in units of 2^-30.
  S64 tIn = 0, tOut = WHOLE_BOX;
  const S64 dx = (S64)p1->x - p0->x, dy = (S64)p1->y - p0->y;
  if (dx != 0) {
    const S64 tLower = s_boxCrossing((S64)s32Lower - p0->x, dx, false);
    const S64 tUpper = s_boxCrossing((S64)s32Upper - p0->x, dx, false);
    // A segment running towards smaller x enters through the upper bound and leaves through the
    // lower one, so the two swap roles.
    tIn = std::max<S64>(0, dx < 0 ? tUpper : tLower);
    tOut = std::min<S64>(WHOLE_BOX, dx < 0 ? tLower : tUpper);
  }
  if (dy != 0) {
    const S64 tLower = s_boxCrossing((S64)s32Lower - p0->y, dy, true);
    const S64 tUpper = s_boxCrossing((S64)s32Upper - p0->y, dy, true);
    tIn = std::max(tIn, dy < 0 ? tUpper : tLower);
    tOut = std::min(tOut, dy < 0 ? tLower : tUpper);
  }
  // Both cuts start from the original p0, which may already have been moved when p1 is worked out.
  const POINT a = *p0;
  if (tIn != 0) {
    p0->x = (S32)(a.x + ((dx * (tIn + 1)) >> 30));
    p0->y = (S32)(a.y + ((dy * (tIn + 1)) >> 30));
  }
  if (tOut != WHOLE_BOX) {
    // The parameter is taken one step inside the segment. From (0, 0) to (100, 0) with bounds -50
    // and 50, tOut is 2^29 and the new x is 49.
    p1->x = (S32)(a.x + ((dx * (tOut - 1)) >> 30));
    p1->y = (S32)(a.y + ((dy * (tOut - 1)) >> 30));
  }
  // The function has no result to report a miss: a segment that does not meet the box is still
  // written back, with its ends held to the border.
  for (POINT* p : {p0, p1}) {
    p->x = std::clamp(p->x, s32Lower, s32Upper);
    p->y = std::clamp(p->y, s32Lower, s32Upper);
  }
}

// ---- pixels ----

static S32 s_chartPixel(S32 v, S32 k, S32 offset) { return s_add32(s_add32(s_mul32(k, v), 524288) >> 20, offset); }

static void s_toChartPixel(POINT* pPoint, const GP_ROTCONTEXT* pRot, const POINT* pOffset, S32 k)
{
  // Four bits move from the factor to the point. The product keeps its size, but the rotation then
  // rounds to a sixteenth of a chart unit instead of a whole one.
  if (k > 65536) {
    pPoint->x = s_mul32(pPoint->x, 16);
    pPoint->y = s_mul32(pPoint->y, 16);
    k >>= 4;
  }
  if (pRot) U_NAV_vRotatePoint(pRot, pPoint, pPoint);
  // The factor counts 2^-20 pixels per unit, and 524288 is half a pixel: k = 10486 turns 1000
  // units into 10 pixels.
  pPoint->x = s_chartPixel(pPoint->x, k, pOffset->x);
  pPoint->y = s_chartPixel(pPoint->y, k, pOffset->y);
}

void U_NAV_vConvertMMToPixel(POINT* pPoint, const GP_ROTCONTEXT* pRot, const POINT* pOffset, S32 nPixelsPerMMM)
{
  s_toChartPixel(pPoint, pRot, pOffset, nPixelsPerMMM);
}

void U_NAV_vConvertMMToPixelNoRotation(POINT* pPoint, const POINT* pOffset, S32 nPixelsPerMMM)
{
  s_toChartPixel(pPoint, nullptr, pOffset, nPixelsPerMMM);
}

// The float product truncated towards zero, held inside the S32 range.
static S32 s_radarPixel(S32 v, float f, S32 offset)
{
  const double p = trunc((double)v * (double)f);
  // The limits are applied before the cast because converting a double outside the integer's range
  // is undefined.
  return s_add32(s_clampS32((S64)std::clamp(p, (double)INT32_MIN, (double)INT32_MAX)), offset);
}

void U_NAV_vConvertMMToRadarPixel(POINT* pPoint, const GP_ROTCONTEXT* pRot, const POINT* pOffset, float fPixelsPerMMM)
{
  if (pRot) U_NAV_vRotatePoint(pRot, pPoint, pPoint);
  pPoint->x = s_radarPixel(pPoint->x, fPixelsPerMMM, pOffset->x);
  pPoint->y = s_radarPixel(pPoint->y, fPixelsPerMMM, pOffset->y);
}

void U_NAV_vConvertMMToRadarPixelNoRotation(POINT* pPoint, const POINT* pOffset, float fPixelsPerMMM)
{
  U_NAV_vConvertMMToRadarPixel(pPoint, nullptr, pOffset, fPixelsPerMMM);
}

// num / den rounded half away from zero (den > 0; den / 2 truncated).
static S64 s_divRound(S64 num, S64 den) { return (num >= 0 ? num + den / 2 : num - den / 2) / den; }

void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRot, const POINT* pOffset,
                                        S32 nPixelsPerMMM, S32 nEyeOffsetMM)
{
  S64 h = nAltitude, e = nEyeOffsetMM, k = nPixelsPerMMM;
  // Altitude and eye offset are scaled together with the point, since the projection below mixes
  // all of them.
  if (k > 262144) {
    h *= 16, e *= 16, k >>= 4;
    pPoint->x = s_mul32(pPoint->x, 16);
    pPoint->y = s_mul32(pPoint->y, 16);
  }
  if (pRot) U_NAV_vRotatePoint(pRot, pPoint, pPoint);
  // A point level with the eye or behind it has no projection, as d would be zero or negative. It
  // becomes (0, 0) without the offset being added.
  if (pPoint->y <= -e) {
    pPoint->x = pPoint->y = 0;
    return;
  }
  const S64 d = e + pPoint->y;
  // The eye lies e behind the origin, so a point at y is d = e + y away and x shrinks by e / d.
  // With e = 1000 the point (200, 1000) has d = 2000 and x = 100; at altitude 0 its y is -1000 *
  // 500 / 2000 = -250 before scaling.
  const S64 x = s_divRound(e * pPoint->x, d), y = s_divRound(-e * (e / 2 - h), d);
  pPoint->x = (S32)(((x * k + 524288) >> 20) + pOffset->x);
  pPoint->y = (S32)(((y * k + 524288) >> 20) + pOffset->y);
}

BOOLEAN U_NAV_bClipLineToHighwayView(POINT* p0, POINT* p1, const GP_ROTCONTEXT* pRot, S32 nEyeOffsetMM)
{
  // Crossings are found on rotated copies, yet the cuts are made on the unrotated points. That
  // works because a rotation does not change the fraction at which a segment is cut.
  POINT r0 = *p0, r1 = *p1;
  if (pRot) {
    U_NAV_vRotatePoint(pRot, p0, &r0);
    U_NAV_vRotatePoint(pRot, p1, &r1);
  }
  const S64 e = nEyeOffsetMM;
  // The wedge's corners are multiples of the eye offset: E is the eye, A and B lie half way to the
  // origin, and C, D and F form the far edge. For e = 1024, A is (256, -512) and F is (2220,
  // 3415).
  const POINT E = {0, (S32)-e}, A = {(S32)(e / 4), (S32)(-e / 2)}, B = {(S32)(-e / 4), (S32)(-e / 2)};
  const POINT C = {0, s_clampS32(4 * e)}, D = {(S32)(-2220 * e / 1024), (S32)(3415 * e / 1024)};
  const POINT F = {(S32)(2220 * e / 1024), (S32)(3415 * e / 1024)};
  // Each line of the wedge, and whether a crossing is an entry for a negative cross product.
  const struct {
    POINT from, to;
    bool entryBelowZero;
  } lines[] = {{E, A, true}, {E, B, false}, {B, A, true}, {D, C, false}, {C, F, false}};
  S64 uIn = 0, uOut = WHOLE_SEG;
  for (const auto& l : lines) {
    S32 cross = 0;
    const S32 u = U_NAV_s32LineSegmentIntersection(r0, r1, l.from, l.to, &cross);
    if (u != PARALLEL) {
      // The sign of the cross product tells from which side the segment passes a line. One way
      // raises the entry parameter, the other lowers the exit.
      const bool entry = l.entryBelowZero ? cross < 0 : cross > 0;
      if (entry) uIn = std::max<S64>(uIn, u);
      else uOut = std::min<S64>(uOut, u);
    }
    // Nothing of the segment is left inside. p0 and p1 are written only after the loop, so a FALSE
    // result leaves them unchanged.
    if (uIn >= uOut) return FALSE;
  }
  const POINT a = *p0;
  const S64 dx = (S64)p1->x - a.x, dy = (S64)p1->y - a.y;
  // An end that already lies inside is not recomputed and keeps its exact value.
  if (uIn != 0) {
    p0->x = (S32)(a.x + ((dx * (uIn + 1)) >> 16));
    p0->y = (S32)(a.y + ((dy * (uIn + 1)) >> 16));
  }
  if (uOut != WHOLE_SEG) {
    p1->x = (S32)(a.x + ((dx * (uOut - 1)) >> 16));
    p1->y = (S32)(a.y + ((dy * (uOut - 1)) >> 16));
  }
  return TRUE;
}

U16 U_NAV_u16ScalingMMPerKm(S32 s32LatitudeMM)
{
  // One table step is 65536 chart units from the equator, north or south alike, and adding 32768
  // picks the nearest. For 1000000 the index is 15 and the answer 1031; anything past the table
  // uses entry 255.
  const S64 index = (llabs((S64)s32LatitudeMM) + 32768) >> 16;
  return au16ScalingMMPerKm[std::min<S64>(index, 255)];
}

// ---- headings ----

S16 U_NAV_nHeadingDiff(U16 u16Heading1, U16 u16Heading2)
{
  // The result lies in -179 to 180. 10 against 350 starts as -340 and becomes 20, and opposite
  // headings give 180 in either order.
  S32 d = (S32)u16Heading1 - (S32)u16Heading2;
  while (d > 180) d -= 360;
  while (d < -179) d += 360;
  return (S16)d;
}

U16 U_NAV_nHeadingSum(U16 u16Heading, S16 s16Offset)
{
  // The sum is taken in 32 bits so that it can go below zero or above 360 before it is brought
  // back: 350 and 20 give 10.
  S32 s = (S32)u16Heading + s16Offset;
  while (s >= 360) s -= 360;
  while (s < 0) s += 360;
  return (U16)s;
}

// ---- position texts ----

static const size_t POSITION_CHARS = 30;

static U32 s_language(U32 u32Lang) { return u32Lang < NUMBER_OF_LANGUAGES ? u32Lang : 0; }

// The degrees of |v| in the format, narrow, with the unit's degree mark.
static void s_formatDegrees(bool lat, double a, NAV_FORMAT_ENUM eFormat, char* out, size_t size)
{
  // Latitude gets two whole digits and longitude three, padded with zeros: 5.5 prints as 05.50000
  // or 005.50000.
  if (eFormat == F_DD_DDDDD) {
    snprintf(out, size, lat ? "%08.5f\xba" : "%09.5f\xba", a);
    return;
  }
  double d = floor(a), m = (a - d) * 60.0;
  if (eFormat == F_DD_MM_SS) {
    double mi = floor(m), s = floor(0.5 + (m - mi) * 60.0);
    // Rounding up to 60 carries into the next unit, so 12.99999 prints as 13 degrees 00'00\" and
    // not as 12 degrees 59'60\".
    if (s >= 59.5) s = 0, mi += 1;
    if (mi >= 59.5) mi = 0, d += 1;
    snprintf(out, size, lat ? "%02.0f\xba%02.0f'%02.0f\"" : "%03.0f\xba%02.0f'%02.0f\"", d, mi, s);
    return;
  }
  // From here on three decimals would print 60.000 minutes, so the carry is made before printing.
  if (m >= 59.9995) m = 0, d += 1;
  snprintf(out, size, lat ? "%02.0f\xba%06.3f'" : "%03.0f\xba%06.3f'", d, m);
}

void U_NAV_vFormatPosition(DATA_TYPE eType, double dDegrees, char* pBuffer, NAV_FORMAT_ENUM eFormat, U32 u32Lang,
                           INFO_POSITION_SPACING eSpacing)
{
  if (pBuffer == nullptr) return;
  const bool lat = eType == D_POSITION_LAT;
  const U32 lang = s_language(u32Lang);
  const bool wide = lang >= FIRST_UNICODE_LANGUAGE;
  // The sign is expressed by the letter alone, because the digits are made from the absolute
  // value; zero counts as north or east.
  const ARRAY_OF_STRING_PTRS& letter = lat ? (dDegrees < 0 ? Direction_S : Direction_N) : (dDegrees < 0 ? Direction_W : Direction_E);
  char text[64];
  size_t n = 0;
  // U_NAV_bParsePosition expects a blank after the letter, so only text made with IPS_SPACE can be
  // read back by it.
  if (eSpacing == IPS_SPACE) text[n++] = ' ';
  s_formatDegrees(lat, fabs(dDegrees), eFormat, text + n, sizeof text - n);
  if (wide) {
    memcpy(pBuffer, letter[lang], 2);  // one wide letter
    U_WSTRING_vAscii2Unicode(pBuffer + 2, text, 2 * (POSITION_CHARS - 1), TRUE);
  } else {
    pBuffer[0] = letter[lang][0];
    // At most 29 characters follow the letter, so narrow text needs up to 31 bytes with its
    // terminator.
    const size_t len = std::min(strlen(text), POSITION_CHARS - 1);
    memcpy(pBuffer + 1, text, len);
    pBuffer[1 + len] = 0;
  }
}

// Degrees, minutes and seconds from narrow text: each part read up to its mark.
static double s_parseDegrees(const char* t)
{
  const char* mark = strchr(t, (char)DEGREE_MARK);
  if (mark == nullptr) return 0;
  double v = atof(t);
  const char* apostrophe = strchr(mark + 1, '\'');
  // Decimal degrees have no apostrophe and end with the first number. 12 degrees 30'36\" adds 30 /
  // 60 and 36 / 3600 and gives 12.51.
  if (apostrophe) {
    v += atof(mark + 1) / 60.0;
    const char* quote = strchr(apostrophe + 1, '"');
    if (quote) v += atof(apostrophe + 1) / 3600.0;
  }
  return v;
}

BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* pText, double* pDegrees, NAV_FORMAT_ENUM, U32)
{
  if (pText == nullptr || pDegrees == nullptr) return FALSE;
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const U32 lang = s_language((U32)nCurrentLanguage());
  char narrow[96] = "";
  U16 first;
  if (wide) {
    const U16 second = (U16)(((U8)pText[2] << 8) | (U8)pText[3]);
    first = (U16)(((U8)pText[0] << 8) | (U8)pText[1]);
    // The second character must be a blank, either the ordinary one or the ideographic 0x3000;
    // otherwise the text is refused and *pDegrees stays unset.
    if (first == 0 || (second != 0x0020 && second != 0x3000)) return FALSE;
    U_WSTRING_vUnicode2Ascii(narrow, pText + 4, 81, TRUE);  // at most 40 characters
  } else {
    if (pText[0] == 0 || pText[1] != ' ') return FALSE;
    first = (U8)pText[0];
    // Takes at most 20 characters after the letter and the blank.
    snprintf(narrow, 21, "%s", pText + 2);
  }
  double v = s_parseDegrees(narrow);
  const bool lat = eType == D_POSITION_LAT;
  const ARRAY_OF_STRING_PTRS& negative = lat ? Direction_S : Direction_W;
  const ARRAY_OF_STRING_PTRS& positive = lat ? Direction_N : Direction_E;
  // Compares the text's first character with the letter of the current language, two bytes high
  // byte first when wide, otherwise one byte.
  auto is = [&](const ARRAY_OF_STRING_PTRS& t) {
    const U16 c = wide ? (U16)(((U8)t[lang][0] << 8) | (U8)t[lang][1]) : (U8)t[lang][0];
    return c == first;
  };
  // With an unknown letter the number is still stored, without a sign, so the caller has to look
  // at the result before using it.
  BOOLEAN ok = is(positive);
  if (is(negative)) v = -v, ok = TRUE;
  *pDegrees = v;
  return ok;
}

// ---- Track delta ring ----
static const S32 X_LIMIT = 20038300, X_WORLD = 40076600, Y_LIMIT = 15433198;
// The two marks in a row announce a break, and the entry after them holds the jump. Ordinary steps
// stay within -32767 to 32767, so MARK_END cannot come from a movement.
static const S16 MARK_START = 32767, MARK_END = -32768;

// Corrects by one world width only, which is enough for a point on the chart plus one step;
// s_onChart handles x values farther off.
static S32 s_wrapX(S64 x) { return (S32)(x > X_LIMIT ? x - X_WORLD : x < -X_LIMIT ? x + X_WORLD : x); }
static S32 s_clampY(S64 y) { return (S32)(y > Y_LIMIT ? Y_LIMIT : y < -Y_LIMIT ? -Y_LIMIT : y); }
static U16 s_ring(U32 i) { return (U16)(i % NAV_TRACK_DELTAS); }
// A point on the chart: x brought into one world width however far off, y held at the limits.
static POINT s_onChart(POINT p)
{
  S64 x = p.x;
  // The second remainder is needed because the first keeps the sign of x. For x = -20038301 the
  // steps are -1, then 40076599, and the result is 20038299.
  if (x > X_LIMIT || x < -X_LIMIT) x = ((x + X_LIMIT) % X_WORLD + X_WORLD) % X_WORLD - X_LIMIT;
  return POINT{(S32)x, s_clampY(p.y)};
}
static POINT s_moved(POINT p, const TRACK_DELTA& d) { return POINT{s_wrapX((S64)p.x + d.s16Dx), s_clampY((S64)p.y + d.s16Dy)}; }
static POINT s_back(POINT p, const TRACK_DELTA& d) { return POINT{s_wrapX((S64)p.x - d.s16Dx), s_clampY((S64)p.y - d.s16Dy)}; }

void U_NAV_vClearTrack(TRACK_HEADER_V3* pHeader)
{
  // The deltas and corner points stay in memory, but a count of 0 makes them unreachable, and the
  // next point added sets the corners anew.
  pHeader->u16Count = 0;
  pHeader->u16FirstDelta = 0;
}

BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex)
{
  const TRACK_HEADER& h = pTrack->tHeader;
  // A count of n stands for n - 1 deltas, so the newest is at first + n - 2, not reduced to the
  // ring. 0xFFFF comes from first delta 0 and count 1, when there is no delta at all.
  const U16 last = (U16)(h.u16FirstDelta + h.u16Count - 2);
  if (last == 0xFFFF || nDeltaIndex >= NAV_TRACK_DELTAS) return FALSE;
  const TRACK_DELTA& d = pTrack->aDeltas[nDeltaIndex];
  const TRACK_DELTA& e = pTrack->aDeltas[s_ring(nDeltaIndex + 1u)];
  // The marks count only if an entry for the jump follows them, hence the comparison with the
  // newest index.
  return d.s16Dx == MARK_START && d.s16Dy == MARK_START && nDeltaIndex + 1u < last && e.s16Dx == MARK_END &&
         e.s16Dy == MARK_END;
}

static void s_dropOldest(TRACK* t)
{
  TRACK_HEADER& h = t->tHeader;
  // A break takes three entries and must go as a whole, or a lone mark would later be read as a
  // step. Its third entry is the one that moves ptFirst.
  const U16 n = U_NAV_bTrackDeltaIsGapPoint(t, h.u16FirstDelta) ? 3 : 1;
  h.ptFirst = s_moved(h.ptFirst, t->aDeltas[s_ring(h.u16FirstDelta + n - 1u)]);
  h.u16FirstDelta = s_ring(h.u16FirstDelta + n);
  h.u16Count = (U16)(h.u16Count - n);
}

static void s_widen(TRACK_HEADER& h, POINT p)
{
  // The box only grows here; points that s_dropOldest removes stay covered until s_recomputeBox
  // starts afresh.
  h.ptLowerLeft = POINT{std::min(h.ptLowerLeft.x, p.x), std::min(h.ptLowerLeft.y, p.y)};
  h.ptUpperRight = POINT{std::max(h.ptUpperRight.x, p.x), std::max(h.ptUpperRight.y, p.y)};
}

// x of ptNew moved by a world width towards ptLast when that makes the step the short way.
static S64 s_seamX(S64 x, S32 lastX)
{
  if (x - lastX > X_LIMIT) return x - X_WORLD;
  // From 20038000 to -20038000 the new x becomes 20038600, a step of 600 across the seam instead
  // of 40076000 back.
  if (lastX - x > X_LIMIT) return x + X_WORLD;
  return x;
}

static void s_put(TRACK* t, U32 at, S16 dx, S16 dy, U16 depth)
{
  // at counts from the oldest delta, not from the start of the array.
  t->aDeltas[s_ring((U32)t->tHeader.u16FirstDelta + at)] = TRACK_DELTA{dx, dy, depth};
}

void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint)
{
  TRACK_HEADER& h = pTrack->tHeader;
  // Both ends on the chart, so that the halving below meets: a fix beyond the limits (from a GPS,
  // a peer or the simulator) is taken at the limit, and so is a damaged stored end.
  ptNew = s_onChart(ptNew);
  if (h.u16Count == 0) {
    // The first point uses no delta, so its depth is not kept and the scan reports 0 for it.
    h.ptFirst = h.ptLast = h.ptLowerLeft = h.ptUpperRight = ptNew;
    h.u16Count = 1;
    return;
  }
  h.ptLast = s_onChart(h.ptLast);
  for (;;) {
    const S64 x = s_seamX(ptNew.x, h.ptLast.x);
    // A delta holds 16 bits, so a longer step is split. The recursive call adds the middle point
    // and moves ptLast, and the loop then tests what remains. A step of 100000 ends up as four
    // deltas of 25000; for a break each middle point is stored as a break too.
    if (llabs(x - h.ptLast.x) < 32768 && llabs((S64)ptNew.y - h.ptLast.y) < 32768) break;
    const POINT mid = {s_wrapX((h.ptLast.x + x) / 2), s_clampY(((S64)h.ptLast.y + ptNew.y) / 2)};
    U_NAV_vAddTrackPoint(pTrack, mid, u16Depth, bGapPoint);
  }
  // Worked out again because the loop may have moved ptLast.
  const S64 x = s_seamX(ptNew.x, h.ptLast.x);
  // A break needs three free deltas. A count of at most NAV_TRACK_DELTAS - 2 leaves exactly that
  // many, since count - 1 are in use.
  if (bGapPoint) {
    while (h.u16Count > NAV_TRACK_DELTAS - 2) s_dropOldest(pTrack);
    s_put(pTrack, h.u16Count - 1u, MARK_START, MARK_START, 0);
    s_put(pTrack, h.u16Count, MARK_END, MARK_END, 0);
    // With the increment at the end a break raises the count by 3: it is one more than the deltas
    // in use, not the number of points.
    h.u16Count = (U16)(h.u16Count + 2);
  } else if (h.u16Count == NAV_TRACK_DELTAS + 1) {
    // All deltas are in use, and dropping the oldest frees at least one.
    s_dropOldest(pTrack);
  }
  // Must run before ptLast is updated, since the step is measured from the old end.
  s_put(pTrack, h.u16Count - 1u, (S16)(x - h.ptLast.x), (S16)(ptNew.y - h.ptLast.y), u16Depth);
  h.ptLast = POINT{s_wrapX(ptNew.x), s_clampY(ptNew.y)};
  h.u16Count++;
  s_widen(h, h.ptLast);
}

TRACKPOINT_TYPE U_NAV_eScanTrack(TRACK* pTrack, U16* pu16Iterator, POINT* pPoint, U16* pu16Depth)
{
  const TRACK_HEADER& h = pTrack->tHeader;
  // The count limits the scan, so a cleared track ends it on the first call.
  if (*pu16Iterator >= h.u16Count) {
    ++*pu16Iterator;
    return TRACKPOINT_INVALID;
  }
  if (*pu16Iterator == 0) {
    *pPoint = h.ptFirst;
    if (pu16Depth) *pu16Depth = 0;
    *pu16Iterator = 1;
    return TRACKPOINT_NORMAL;
  }
  // Iterator value n reads delta n - 1 counted from the oldest. The step is added to *pPoint, so
  // the caller has to hand back the previous point unchanged.
  U16 i = s_ring((U32)h.u16FirstDelta + NAV_TRACK_DELTAS - 1u + *pu16Iterator);
  TRACKPOINT_TYPE kind = TRACKPOINT_NORMAL;
  if (U_NAV_bTrackDeltaIsGapPoint(pTrack, i)) {
    // Moves past both marks to the jump entry. Together with the increment below the iterator
    // advances by 3, in step with the count.
    i = s_ring(i + 2u);
    *pu16Iterator = (U16)(*pu16Iterator + 2);
    kind = TRACKPOINT_GAP;
  }
  *pPoint = s_moved(*pPoint, pTrack->aDeltas[i]);
  if (pu16Depth) *pu16Depth = pTrack->aDeltas[i].u16Depth;
  ++*pu16Iterator;
  return kind;
}

// The bounding box of the points left, in ring order.
static void s_recomputeBox(TRACK* t)
{
  TRACK_HEADER& h = t->tHeader;
  // Starts over from ptFirst, because a removed point may have been the one that set a corner.
  h.ptLowerLeft = h.ptUpperRight = h.ptFirst;
  U16 it = 0;
  POINT p = h.ptFirst;
  while (U_NAV_eScanTrack(t, &it, &p, nullptr) != TRACKPOINT_INVALID) s_widen(h, p);
}

// d runs from the segment's newer end to the point looked for, and step leads from the older end
// to the newer. With step 10, a point 5 back has d = -5 and d + step = 5: the signs differ, so it
// lies between. One 5 beyond has 5 and 15 and does not.
static BOOLEAN s_between(S16 d, S16 step) { return d == 0 || ((d < 0) != ((S16)(d + step) < 0)); }

BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove)
{
  TRACK_HEADER& h = pTrack->tHeader;
  if (h.u16Count == 0) return FALSE;
  if (h.u16Count == 1) {
    if (h.ptLast.x != ptRemove.x || h.ptLast.y != ptRemove.y) return FALSE;
    h.u16Count = 0;
    return TRUE;
  }
  // The walk goes from the newest delta to the oldest, with w as the newer end of the segment
  // under test.
  POINT w = h.ptLast;
  S32 pos = h.u16Count - 2;  // ring position of the entry that led to w
  while (pos >= 0) {
    const U16 at = s_ring((U32)h.u16FirstDelta + (U32)pos);
    // the jump of a break is its third entry; the walk steps over the group as one
    const BOOLEAN bJump = pos >= 2 && U_NAV_bTrackDeltaIsGapPoint(pTrack, s_ring((U32)h.u16FirstDelta + (U32)pos - 2));
    const TRACK_DELTA& d = pTrack->aDeltas[at];
    // The difference is taken the short way round the world, so a segment across the seam is
    // tested like any other.
    S64 dxWide = (S64)ptRemove.x - w.x;
    if (dxWide > X_LIMIT) dxWide -= X_WORLD;
    if (dxWide < -X_LIMIT) dxWide += X_WORLD;
    const S16 dx = (S16)dxWide, dy = (S16)(ptRemove.y - w.y);
    const POINT p = s_back(w, d);
    const S32 first = bJump ? pos - 2 : pos;  // ring position of the segment's first entry
    // Both axes are tested separately, so the point has to fall into the rectangle the segment
    // spans, not exactly on its line.
    if (s_between(dx, d.s16Dx) && s_between(dy, d.s16Dy)) {
      // Cuts the track back to the segment's older end, so this segment and everything newer go.
      // For a break, first is its opening mark, and no part of the group is left behind.
      h.u16Count = (U16)(first + 1);
      h.ptLast = p;
      s_recomputeBox(pTrack);
      return TRUE;
    }
    // No segment matched down to the oldest one. Only an exact hit on the first point still
    // counts, and it empties the track.
    if (first == 0) {
      if (h.ptFirst.x != ptRemove.x || h.ptFirst.y != ptRemove.y) return FALSE;
      h.u16Count = 0;
      return TRUE;
    }
    w = p;
    pos = first - 1;
  }
  return FALSE;
}
