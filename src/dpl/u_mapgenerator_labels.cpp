// Depth labels of the live map: a fixed pattern of 26 x 26 search cells over the grid, each
// searched outward from a start point for a cell on a contour crossing, the label placed there
// to a tenth of a cell and turned across the slope.
#include <math.h>

#include <algorithm>

#include "u_mapgenerator.h"

S32 s32LastStartSearchX, s32LastStartSearchY;

constexpr int LABEL_FIRST = 9, LABEL_PITCH = 39, LABEL_SPAN = 30;
constexpr int EDGE_KEEP = 4;  // the search keeps this many cells inside the data rectangle
constexpr int PROBE_FIRST = 2, PROBE_LAST = 5;
constexpr double DEG_PER_RAD = 57.29577951308232;

static S32 D(S32 x, S32 y) { return U_MAPGENERATOR_s32CopyDepth(x, y); }

static bool s_inGrid(S32 x, S32 y) { return x >= 0 && x < DQSHM_SIZE && y >= 0 && y < DQSHM_SIZE; }

// A neighbour outside the copy counts as no data.
static S32 s_near(S32 x, S32 y) { return s_inGrid(x, y) ? D(x, y) : -1; }

static void s_invalidate(DPL_DEPTH_LABEL& l)
{
  l.bIsValid = FALSE, l.bNeedUpdate = TRUE, l.bConvertedIntoMM = FALSE;
}

// The nearest cell 2 to 5 steps along (sx, sy) holding a depth that stays positive after the
// correction: its distance and corrected depth; false when none.
static bool s_probe(S32 i, S32 j, S32 sx, S32 sy, S32 nLevCorr, S32* ps32Steps, S32* ps32Depth)
{
  for (S32 k = PROBE_FIRST; k <= PROBE_LAST; k++) {
    const S32 x = i + sx * k, y = j + sy * k;
    if (!s_inGrid(x, y)) return false;
    const S32 v = D(x, y);
    if (v != -1 && v + nLevCorr > 0) {
      *ps32Steps = k, *ps32Depth = v + nLevCorr;
      return true;
    }
  }
  return false;
}

// The first neighbour deeper than the level moves the label along its axis.
static void s_refine(S32 i, S32 j, S32 d0, S32 L, DPL_DEPTH_LABEL& l)
{
  S32 dn = s_near(i, j - 1);
  if (dn > L) {
    l.s32LabelY10 = 10 * j + 10 * (L - d0) / (d0 - dn);
    return;
  }
  if ((dn = s_near(i, j + 1)) > L) {
    l.s32LabelY10 = 10 * j + 10 * (L - d0) / (dn - d0);
    return;
  }
  if ((dn = s_near(i - 1, j)) > L) {
    l.s32LabelX10 = 10 * i + 10 * (L - d0) / (d0 - dn);
    return;
  }
  if ((dn = s_near(i + 1, j)) > L) l.s32LabelX10 = 10 * i + 10 * (L - d0) / (dn - d0);
}

static double s_rotation(S32 dx, S32 depthX, S32 dy, S32 depthY, S32 dc0)
{
  // In integers: a level slope gives +0, not -0, and atan2 then turns the label to -90, not 90.
  const S64 gx = -(S64)dy * (depthX - dc0), gy = -(S64)dx * (depthY - dc0);
  double rot = 90.0 - atan2((double)gy, (double)gx) * DEG_PER_RAD;
  if (rot > 90.0) rot -= 180.0;
  if (rot < -90.0) rot += 180.0;
  return rot;
}

// ---- Public ----

void U_MAPGENERATOR_bInitLabelCellGrid(DPL_OVERLAY* pDplOverlay)
{
  if (!pDplOverlay) return;
  for (int i = 0; i < DPL_LABEL_GRID; i++)
    for (int j = 0; j < DPL_LABEL_GRID; j++) {
      DPL_DEPTH_LABEL& l = pDplOverlay->MapLabels.eDepthLabels[i][j];
      l.bIsValid = FALSE;
      l.bNeedUpdate = TRUE;
      l.s32StartX = LABEL_FIRST + LABEL_PITCH * i, l.s32EndX = l.s32StartX + LABEL_SPAN;
      l.s32StartY = LABEL_FIRST + LABEL_PITCH * j, l.s32EndY = l.s32StartY + LABEL_SPAN;
    }
}

void U_MAPGENERATOR_bInvalidLabelsInArea(DPL_OVERLAY* pDplOverlay, S32 s32StartX, S32 s32StartY, S32 s32EndX,
                                         S32 s32EndY)
{
  if (!pDplOverlay) return;
  pDplOverlay->MapLabels.bValid = FALSE;
  for (auto& column : pDplOverlay->MapLabels.eDepthLabels)
    for (DPL_DEPTH_LABEL& l : column)
      if (l.s32StartX < s32EndX && s32StartX < l.s32EndX && l.s32StartY < s32EndY && s32StartY < l.s32EndY)
        s_invalidate(l);
}

void U_MAPGENERATOR_bInvalidAllLabels(DPL_OVERLAY* pDplOverlay)
{
  if (!pDplOverlay) return;
  pDplOverlay->MapLabels.bValid = FALSE;
  pDplOverlay->MapLabels.u32SequencyNoLast = 0xFFFFFFFFu;
  for (auto& column : pDplOverlay->MapLabels.eDepthLabels)
    for (DPL_DEPTH_LABEL& l : column) s_invalidate(l);
}

BOOLEAN U_MAPGENERATOR_bCheckDepth(S32 i, S32 j, DPL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                   double dContourSpacingcm)
{
  if (!pLabel || !s_inGrid(i, j)) return FALSE;
  const S32 d0 = D(i, j), dc0 = d0 + nLevCorr;
  if (d0 == -1 || dc0 <= 0) return FALSE;
  const double S = dContourSpacingcm;
  const S32 L = (S32)(S - nLevCorr2 + trunc(dc0 / S) * S);
  if (!(s_near(i - 1, j) > L || s_near(i + 1, j) > L || s_near(i, j - 1) > L || s_near(i, j + 1) > L)) return FALSE;
  S32 dx = 0, depthX = 0, dy = 0, depthY = 0;
  if (!s_probe(i, j, 1, 0, nLevCorr, &dx, &depthX) || !s_probe(i, j, 0, -1, nLevCorr, &dy, &depthY)) return FALSE;
  DPL_DEPTH_LABEL& l = *pLabel;
  l.s32LabelX = i, l.s32LabelY = j;
  l.s32LabelX10 = 10 * i, l.s32LabelY10 = 10 * j;
  s_refine(i, j, d0, L, l);
  l.dDepth = dc0 * 0.0125;
  l.dRotation = s_rotation(dx, depthX, dy, depthY, dc0);
  s32LastStartSearchX = std::min(i - l.s32StartX, LABEL_SPAN);
  s32LastStartSearchY = std::min(j - l.s32StartY, LABEL_SPAN);
  return TRUE;
}

BOOLEAN U_MAPGENERATOR_bUpdateLabelInArea(DPL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                          double dContourSpacingcm, S32 s32StartX, S32 s32StartY, S32 s32EndX,
                                          S32 s32EndY)
{
  if (!pLabel) return FALSE;
  DPL_DEPTH_LABEL& l = *pLabel;
  const S32 lastX = s32LastStartSearchX, lastY = s32LastStartSearchY;
  const S32 cx = l.s32StartX + std::min(lastX, 15), cy = l.s32StartY + std::min(lastY, 15);
  const S32 n = std::min(30, std::max({lastX, lastY, 30 - lastX, 30 - lastY})) - 1;
  if (n <= 0) return FALSE;
  const S32 xlo = std::max(l.s32StartX, s32StartX + EDGE_KEEP), xhi = std::min(l.s32EndX, s32EndX - EDGE_KEEP);
  const S32 ylo = std::max(l.s32StartY, s32StartY + EDGE_KEEP), yhi = std::min(l.s32EndY, s32EndY - EDGE_KEEP);
  auto test = [&](S32 x, S32 y) {
    return U_MAPGENERATOR_bCheckDepth(x, y, pLabel, nLevCorr, nLevCorr2, dContourSpacingcm) != FALSE;
  };
  for (S32 r = 0; r < n; r++) {
    const S32 xmin = std::max(xlo, cx - r), xmax = std::min(xhi, cx + r);
    const S32 ymin = std::max(ylo, cy - r), ymax = std::min(yhi, cy + r);
    if (xmin <= xmax)
      for (S32 x = xmin; x <= xmax; x++)
        if (test(x, ymin) || test(x, ymax)) return TRUE;
    if (ymin <= ymax)
      for (S32 y = ymin; y <= ymax; y++)
        if (test(xmin, y) || test(xmax, y)) return TRUE;
  }
  return FALSE;
}
