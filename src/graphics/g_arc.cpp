// Arcs: the half-step circle walk plots eight candidates per step; each octant's coverage and a
// test coordinate against the start and end points decide which are drawn.
#include "g_arc.h"

#include <cmath>

// Draws a circular arc in the direction of growing angle, with 0 along +x and 90 along +y. Both
// angles are reduced below 360, s_vOctants marks how much of each 45-degree sector belongs to the
// arc, and one walk over an eighth of the circle is mirrored into all eight sectors, where
// s_bAdmit decides on each point.
static const double s_dDegToRad = 0.017453;  // the constant the unit has always used

// Reduces by 360 until below 360; false for angles that draw nothing.
static bool s_bNormalise(float* pf) {
  if (!(*pf >= 0.0f) || std::isinf(*pf)) return false;
  if (*pf >= 36000.0f) *pf = std::fmod(*pf, 360.0f);  // a subtraction loop would never end
  while (*pf >= 360.0f) *pf -= 360.0f;
  return true;
}

static void s_vOctants(ARC_CONDITIONS cond[8], float fStart, float fEnd) {
  const int s = (int)fStart / 45, e = (int)fEnd / 45;
  for (int k = 0; k < 8; k++) cond[k] = NO_PART;
  if (s != e) {
    cond[s] = STARTS_HERE;
    cond[e] = ENDS_HERE;
    // From 300 to 100 degrees, octant 6 starts, 7, 0 and 1 are full and 2 ends; the remainder
    // carries the walk past 360.
    for (int k = (s + 1) % 8; k != e; k = (k + 1) % 8) cond[k] = ENTIRELY_FILLED;
  } else if (fEnd < fStart) {
    // From 80 to 50 degrees everything is drawn except the gap inside octant 1.
    for (int k = 0; k < 8; k++) cond[k] = ENTIRELY_FILLED;
    cond[s] = STARTS_ENDS_HERE;
  } else {
    cond[s] = ALL_HERE;
  }
}

static bool s_bAdmit(ARC_CONDITIONS c, int t, int tStart, int tEnd) {
  switch (c) {
    case ENTIRELY_FILLED: return true;
    case STARTS_HERE: return t >= tStart;
    case ENDS_HERE: return t <= tEnd;
    case ALL_HERE: return tStart <= t && t <= tEnd;
    case STARTS_ENDS_HERE: return t <= tEnd || t >= tStart;
    default: return false;
  }
}

void G_ARC_vDraw(BITMAP* pDest, COLOR color, const POINT* pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle) {
  if (!s_bNormalise(&fStartAngle) || !s_bNormalise(&fEndAngle) || u32Radius == 0) return;
  const PIXEL cx = pCenter->x, cy = pCenter->y;
  const S32 R = (S32)u32Radius;
  const double ds = fStartAngle * s_dDegToRad, de = fEndAngle * s_dDegToRad;
  const int xs = (int)(cx + std::cos(ds) * R), ys = (int)(cy + std::sin(ds) * R);
  const int xe = (int)(cx + std::cos(de) * R), ye = (int)(cy + std::sin(de) * R);
  ARC_CONDITIONS cond[8];
  s_vOctants(cond, fStartAngle, fEndAngle);
  // px and py count half pixels, and sum equals px * px + py * py - 4 * R * R - 2 * R, so py steps
  // in once the point is about a quarter pixel outside the circle.
  S64 px = 0, py = 2 * (S64)R, sum = -2 * (S64)R;
  do {
    const PIXEL a = (PIXEL)(px >> 1), b = (PIXEL)(py >> 1);
    // t is the octant's faster-changing coordinate, negated where it falls as the angle grows, so
    // s_bAdmit can compare in one direction.
    struct {
      int octant;
      PIXEL x, y;
      int t, tStart, tEnd;
    } c[8] = {
        {1, cx + a, cy + b, -(cx + a), -xs, -xe}, {6, cx + a, cy - b, cx + a, xs, xe},
        {2, cx - a, cy + b, -(cx - a), -xs, -xe}, {5, cx - a, cy - b, cx - a, xs, xe},
        {0, cx + b, cy + a, cy + a, ys, ye},      {7, cx + b, cy - a, cy - a, ys, ye},
        {3, cx - b, cy + a, -(cy + a), -ys, -ye}, {4, cx - b, cy - a, -(cy - a), -ys, -ye},
    };
    for (const auto& k : c)
      if (s_bAdmit(cond[k.octant], k.t, k.tStart, k.tEnd)) G_PIXEL_vPut(pDest, k.x, k.y, color);
    sum += 2 * px + 1;
    px++;
    if (sum > 0) {
      sum -= 2 * py - 1;
      py--;
    }
  } while (px <= py);
}
