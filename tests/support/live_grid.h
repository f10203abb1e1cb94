// Test grids for the live depth map: writes planes, bowls, rings, holes and raw-sounding grids
// straight into the shared grid DQShmGrid, as the gridder would leave them (one-metre cells
// around a centre, the current depth half, the changed and total rectangles, a new sequence
// number), under RES_DPL_BUFFER; and the gridder's state the contour tracer reads.
#pragma once

#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>

#include "l_mutex.h"
#include "u_mapgenerator.h"

namespace live_grid {

constexpr double kMetresPerDegree = 111177.4733520388;

// Depth in metres (or < 0 for no data) of cell (x, y).
using DepthOf = std::function<double(int x, int y)>;

// An empty, valid grid centred on (lat, lon); cell (507, 507) at the centre.
inline void Reset(double lat, double lon)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  DQShmGrid_Struct& g = DQShmGrid;
  U_MAPGENERATOR_vEmptyDepthHalf(0), U_MAPGENERATOR_vEmptyDepthHalf(1);
  U_MAPGENERATOR_vClearBottomLayers();
  const double n = 507.0, s = 516.0, k = cos(lat * M_PI / 180.0) * kMetresPerDegree;
  g.dLat[0] = g.dLat[1] = lat + n / kMetresPerDegree;
  g.dLat[2] = g.dLat[3] = lat - s / kMetresPerDegree;
  g.dLong[0] = g.dLong[1] = lon + s / k;
  g.dLong[2] = g.dLong[3] = lon - n / k;
  g.bValid = TRUE, g.bValidBT = FALSE, g.bSurfaceIsRawData = FALSE;
  g.s32CurrentArray = 0;
  g.u32SequencyNo = 10;
  const S16 none[4] = {0, 0, 0, 0};
  memcpy(g.s16UpdateRangeLast, none, sizeof none), memcpy(g.s16UpdateRangeTotalInTile, none, sizeof none);
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

// The current half as the grid holds it (U_MAPGENERATOR_s16Held; the tracer's marks as they are).
inline S16 (*Raw())[DQSHM_SIZE] { return U_MAPGENERATOR_pDepthHalf(DQShmGrid.s32CurrentArray); }

// A cell of the current half read and written as a depth (1/80 m, -1 none); a write is noted.
struct DepthCell {
  int x, y;
  operator S16() const { return U_MAPGENERATOR_s16Depth(Raw()[x][y]); }
  DepthCell& operator=(S16 v)
  {
    Raw()[x][y] = U_MAPGENERATOR_s16Held(v);
    U_MAPGENERATOR_vDepthHalfWritten(DQShmGrid.s32CurrentArray, x, x + 1, y, y + 1);
    return *this;
  }
  DepthCell& operator=(const DepthCell& o) { return *this = (S16)o; }
};
struct DepthColumn {
  int x;
  DepthCell operator[](int y) const { return {x, y}; }
};
struct DepthGrid {
  DepthColumn operator[](int x) const { return {x}; }
};
// The current half's depths: Depth()[x][y].
inline DepthGrid Depth() { return {}; }
inline S16 (*Bottom())[DQSHM_SIZE] { return U_MAPGENERATOR_pBottomLayer(DQShmGrid.s32CurrentArray); }

// One gridder result: cells x0 <= x < x1, y0 <= y < y1 get f's depth (and bt's bottom value, in
// tenths, -1 for none, when given); the total rectangle grows to hold them; the sequence number steps by 'step'.
inline void Write(int x0, int x1, int y0, int y1, const DepthOf& f, const DepthOf& bt = nullptr, U32 step = 1)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  DQShmGrid_Struct& g = DQShmGrid;
  S16(*depth)[DQSHM_SIZE] = Raw();
  for (int x = x0; x < x1; x++)
    for (int y = y0; y < y1; y++) {
      const double d = f ? f(x, y) : -1;
      depth[x][y] = U_MAPGENERATOR_s16Held(d < 0 ? (S16)-1 : (S16)trunc(d * 80 + 0.5));
      if (bt) Bottom()[x][y] = (S16)bt(x, y);
    }
  U_MAPGENERATOR_vDepthHalfWritten(g.s32CurrentArray, x0, x1, y0, y1);
  if (bt) g.bValidBT = TRUE;
  const S16 last[4] = {(S16)x0, (S16)x1, (S16)y0, (S16)y1};
  memcpy(g.s16UpdateRangeLast, last, sizeof last);
  S16* t = g.s16UpdateRangeTotalInTile;
  if (t[0] == t[1]) memcpy(t, last, sizeof last);
  else t[0] = std::min(t[0], last[0]), t[1] = std::max(t[1], last[1]), t[2] = std::min(t[2], last[2]), t[3] = std::max(t[3], last[3]);
  g.u32SequencyNo += step;
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

// Shapes, in metres.
inline DepthOf Plane(double d0, double perCellEast, double perCellSouth = 0)
{
  return [=](int x, int y) { return d0 + x * perCellEast + y * perCellSouth; };
}
// Deepest (dMax) at (cx, cy), rising to dRim at radius r; beyond it no data.
inline DepthOf Bowl(int cx, int cy, double r, double dMax, double dRim)
{
  return [=](int x, int y) {
    const double q = hypot(x - cx, y - cy) / r;
    return q > 1 ? -1.0 : dRim + (dMax - dRim) * (1 - q * q);
  };
}
// A ring of data between radii r0 and r1 at depth d; no data inside and out.
inline DepthOf Ring(int cx, int cy, double r0, double r1, double d)
{
  return [=](int x, int y) {
    const double q = hypot(x - cx, y - cy);
    return q >= r0 && q <= r1 ? d : -1.0;
  };
}
// f with a round hole of no data.
inline DepthOf Holed(DepthOf f, int cx, int cy, double r)
{
  return [=](int x, int y) { return hypot(x - cx, y - cy) <= r ? -1.0 : f(x, y); };
}

// The grid holds raw soundings: depth only, sampled at the nearest cell.
inline void MarkRaw(bool raw)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  DQShmGrid.bSurfaceIsRawData = raw ? TRUE : FALSE;
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

inline void Invalidate()
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  DQShmGrid.bValid = FALSE, DQShmGrid.bValidBT = FALSE;
  L_MUTEX_Unlock(RES_DPL_BUFFER);
}

// An empty grid for the contour tracer: the gridder started (its search spiral), cell (507, 507)
// at the gridder's centre (lat, lon) and the whole grid inside its gridded box.
inline void ForTracing(double lat, double lon)
{
  U_MAPGENERATOR_vInit();
  Reset(lat, lon);
  MapGenerator.dMapCenterLat = lat, MapGenerator.dMapCenterLong = lon;
  const S16 all[4] = {0, DQSHM_SIZE, 0, DQSHM_SIZE};
  memcpy(MapGenerator.s16M2MRange, all, sizeof all);
}

// The contour searches a log shows, in order: "D" depth, "B" hardness.
inline std::string TracerSearches(const std::string& log)
{
  std::string asked;
  for (size_t at = 0; (at = log.find("U_MAPGENERATOR_bHas", at)) != std::string::npos; at++) {
    if (log.compare(at + 19, 25, "CloseContour: FTC cursor,") == 0) asked += "D";
    if (log.compare(at + 19, 22, "BTContour: FTC cursor,") == 0) asked += "B";
  }
  return asked;
}

}  // namespace live_grid
