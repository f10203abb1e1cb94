// Point, grid and tile conversions of the lake-map library over its view and grid state.
#include "TvmConvert.h"

#include <math.h>
#include <string.h>

// Maps points between tile, world and image positions, using one view and one grid kept in
// globals. TVMSetView must run first, as the image conversions and label filters read its scale;
// SetGridVals then selects the grid for the cell functions. World y grows north and image y grows
// south, so the image formulas reverse the y difference. A point conversion that returns 0 has
// written nothing to its output.
double MetersPerPixel;
S32 MetersPerPixel_100000;
S32 QZImageCenter[2];
S32 QZImageCenterWorld[2];
S32 QZImageCenterWorld_100[2];
S32 QZImageCenterShift[2];
MNMXCORL QZImageBounds;
S32 ImageWidth, ImageHeight;

S32 GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
GRIDDEF GridDefs[MAX_GRIDS];
S32 NumGrids;

S32 SameDepthFilter, DiffDepthFilter, SameDepthFilterBase = 300, DiffDepthFilterBase = 48;
S32 ShowContourLines, ShowDepthColors, HighlightDepth;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN gives 0 and large values stop at
// plus or minus 2147483647, since casting them directly would be undefined.
S32 ClRoundS32(double v)
{
  if (!(v == v)) return 0;
  const double r = v >= 0 ? trunc(v + 0.5) : trunc(v - 0.5);
  return r > 2147483647.0 ? 0x7FFFFFFF : r < -2147483647.0 ? -0x7FFFFFFF : (S32)r;
}

static S32 s_trunc(double v)
{
  if (!(v == v)) return 0;
  return v > 2147483647.0 ? 0x7FFFFFFF : v < -2147483647.0 ? -0x7FFFFFFF : (S32)v;
}

void TVMSetView(int width, int height, int easting, int northing, double scale)
{
  ImageWidth = width;
  ImageHeight = height;
  MetersPerPixel = scale;
  // This scaled copy lets TilePointToImagePoint work in whole numbers: 2.5 becomes 250000, while a
  // scale below 0.00001 becomes 0 and is refused there.
  MetersPerPixel_100000 = s_trunc(scale * 100000);
  QZImageCenter[0] = width / 2;
  QZImageCenter[1] = height / 2;
  QZImageCenterWorld[0] = easting;
  QZImageCenterWorld[1] = northing;
  QZImageCenterWorld_100[0] = ClClampS32((S64)easting * 100);
  QZImageCenterWorld_100[1] = ClClampS32((S64)northing * 100);
  QZImageCenterShift[0] = QZImageCenterShift[1] = 0;
}

// Tile coordinates run from 0 to 10000, with ty counted down from the north edge. The last digit
// is dropped, so tx 2505 counts as 250 thousandths: in a cell from 1000 to 3000 that gives 1500.
int TilePointToWorldPoint(S32 out[2], int tx, int ty, const MNMXCORL* c)
{
  out[0] = ClClampS32(c->xmn + ((S64)c->xmx - c->xmn) * (tx / 10) / 1000);
  out[1] = ClClampS32(c->ymn + (S64)((10000 - ty) / 10) * ((S64)c->ymx - c->ymn) / 1000);
  return 1;
}

int TilePointToImagePoint(S32 out[2], int tx, int ty, const MNMXCORL* c)
{
  if (MetersPerPixel_100000 <= 0) return 0;
  const S64 wx = (S64)c->xmn * 100 + ((S64)c->xmx - c->xmn) * tx / 100;
  const S64 wy = (S64)c->ymx * 100 - (S64)ty * ((S64)c->ymx - c->ymn) / 100;
  // Positions are in hundredths, so the factor 1000 matches the scale's 100000: 50 m is 5000, and
  // 5000 * 1000 / 250000 = 20 pixels at 2.5 m each.
  out[0] = ClClampS32((wx - QZImageCenterWorld_100[0]) * 1000 / MetersPerPixel_100000 + QZImageCenter[0]);
  out[1] = ClClampS32((QZImageCenterWorld_100[1] - wy) * 1000 / MetersPerPixel_100000 + QZImageCenter[1]);
  return 1;
}

static bool s_sized(const IMAGETILE* t) { return t && t->iTileWidth > 0 && t->iTileHeight > 0; }

// Here py counts up from the southern edge ymn, unlike ty in TilePointToWorldPoint.
int TilePointToWorldPoint2(double out[2], int px, int py, const IMAGETILE* t)
{
  if (!s_sized(t)) return 0;
  const MNMXCORL& r = t->rcCell;
  out[0] = px * ((double)r.xmx - r.xmn) / t->iTileWidth + r.xmn;
  out[1] = py * ((double)r.ymx - r.ymn) / t->iTileHeight + r.ymn;
  return 1;
}

int TilePointToImagePoint2(S32 out[2], int px, int py, const IMAGETILE* t)
{
  if (!s_sized(t) || !(MetersPerPixel > 0)) return 0;
  const MNMXCORL& r = t->rcCell;
  const double x = (((double)r.xmn - QZImageCenterWorld[0]) + px * ((double)r.xmx - r.xmn) / t->iTileWidth) /
                       MetersPerPixel + QZImageCenter[0];
  const double y = (((double)QZImageCenterWorld[1] - r.ymn) - py * ((double)r.ymx - r.ymn) / t->iTileHeight) /
                       MetersPerPixel + QZImageCenter[1];
  out[0] = ClRoundS32(x);
  out[1] = ClRoundS32(y);
  return 1;
}

int TilePointToWorldPoint64(S32 out[2], int px, int py, const IMAGETILE* t)
{
  if (!s_sized(t)) return 0;
  const MNMXCORL& r = t->rcCell64;
  out[0] = ClRoundS32(px * ((double)r.xmx - r.xmn) / t->iTileWidth + r.xmn);
  out[1] = ClRoundS32(py * ((double)r.ymx - r.ymn) / t->iTileHeight + r.ymn);
  return 1;
}

int WorldPoint64ToTilePoint(S32 out[2], S32 x64, S32 y64, const IMAGETILE* t)
{
  if (!s_sized(t)) return 0;
  const MNMXCORL& r = t->rcCell64;
  const S64 w = (S64)r.xmx - r.xmn, h = (S64)r.ymx - r.ymn;
  if (w == 0 || h == 0) return 0;
  out[0] = ClClampS32(((S64)x64 - r.xmn) * t->iTileWidth / w);
  out[1] = ClClampS32(((S64)y64 - r.ymn) * t->iTileHeight / h);
  return 1;
}

int WorldPointToTilePoint(S32 out[2], double x, double y, const IMAGETILE* t)
{
  if (!s_sized(t)) return 0;
  const MNMXCORL& r = t->rcCell;
  if (r.xmx == r.xmn || r.ymx == r.ymn) return 0;
  out[0] = s_trunc((x - r.xmn) * t->iTileWidth / ((double)r.xmx - r.xmn));
  out[1] = s_trunc((y - r.ymn) * t->iTileHeight / ((double)r.ymx - r.ymn));
  return 1;
}

int WorldPointToImagePoint(S32 out[2], S32 x, S32 y)
{
  if (!(MetersPerPixel > 0)) return 0;
  // The distance from the centre is cut toward zero, so both sides mirror: at 5 m per pixel, with
  // world x 1000 on pixel 400, 1012 gives 402 and 988 gives 398.
  out[0] = ClClampS32((S64)QZImageCenter[0] - s_trunc(((double)QZImageCenterWorld[0] - x) / MetersPerPixel));
  out[1] = ClClampS32((S64)QZImageCenter[1] + s_trunc(((double)QZImageCenterWorld[1] - y) / MetersPerPixel));
  return 1;
}

int WorldPointToScreenPoint(S32 out[2], S32 x, S32 y) { return WorldPointToImagePoint(out, x, y); }

void ScreenPointToWorldPoint(double out[2], int sx, int sy)
{
  out[0] = QZImageCenterWorld[0] - ((double)QZImageCenter[0] - sx) * MetersPerPixel;
  out[1] = QZImageCenterWorld[1] + ((double)QZImageCenter[1] - sy) * MetersPerPixel;
}

int PointInBound(S32 x, S32 y, const MNMXCORL* r)
{
  return r->xmn <= x && x <= r->xmx && r->ymn <= y && y <= r->ymx ? 1 : 0;
}

// Mode 0 asks whether a lies wholly in b, mode 1 whether they meet, where a shared edge counts;
// other modes accept everything.
int BoundsInBound(const MNMXCORL* a, const MNMXCORL* b, int mode)
{
  if (mode == 0) return a->xmn >= b->xmn && a->xmx <= b->xmx && a->ymn >= b->ymn && a->ymx <= b->ymx ? 1 : 0;
  if (mode == 1) return a->xmx >= b->xmn && b->xmx >= a->xmn && a->ymx >= b->ymn && b->ymx >= a->ymn ? 1 : 0;
  return 1;
}

void InflateMnMxL(MNMXCORL* r, S32 d)
{
  r->xmn = ClClampS32((S64)r->xmn - d);
  r->ymn = ClClampS32((S64)r->ymn - d);
  r->xmx = ClClampS32((S64)r->xmx + d);
  r->ymx = ClClampS32((S64)r->ymx + d);
}

// The filters follow the scale: base 300 at 2.5 m per pixel gives 750. They must be set again
// after the view or a base changes.
void SetLabelFilters(void)
{
  SameDepthFilter = s_trunc(SameDepthFilterBase * MetersPerPixel);
  DiffDepthFilter = s_trunc(DiffDepthFilterBase * MetersPerPixel);
}

// An index outside the loaded grids selects an all-zero grid, whose sizes make GridCellID return
// -1 and GetGridBounds return 0.
void SetGridVals(int index)
{
  GRIDDEF g;
  memset(&g, 0, sizeof g);
  if (index >= 0 && index < NumGrids && index < MAX_GRIDS) g = GridDefs[index];
  GridMinX = g.GridMinX;
  GridMinY = g.GridMinY;
  GridMaxX = g.GridMaxX;
  GridMaxY = g.GridMaxY;
  GridWidth = g.GridWidth;
  GridHeight = g.GridHeight;
  nGridCol = g.nGridCol;
  nGridRow = g.nGridRow;
  SetLabelFilters();
}

// Cells are numbered row by row: with the origin at 0, cells of 1000 by 1000 and 10 columns, point
// (2500, 3100) is column 2, row 3, so cell 32.
S32 GridCellID(const S32 p[2])
{
  if (GridWidth <= 0 || GridHeight <= 0 || nGridCol <= 0) return -1;
  const S64 column = ((S64)p[0] - GridMinX) / GridWidth;
  if (column >= nGridCol) return -1;
  const S64 row = ((S64)p[1] - GridMinY) / GridHeight;
  if (row >= nGridRow) return -1;
  const S64 id = column + (S64)nGridCol * row;
  return id > 0x7FFFFFFF ? -1 : id < -0x7FFFFFFF ? -1 : (S32)id;
}

// Subtracting 1 puts a point exactly on a row boundary into the lower row: with rows of 1000 from
// 0, y 1000 is row 0 here but row 1 in GridCellID.
S32 GridCellRow(const S32 p[2])
{
  if (GridHeight <= 0) return -1;
  return ClClampS32(((S64)p[1] - GridMinY - 1) / GridHeight);
}

// Reverses GridCellID: with 10 columns, cell 32 is column 32 % 10 = 2 and row 32 / 10 = 3.
int GetGridBounds(S32 cell, MNMXCORL* r)
{
  if (nGridCol <= 0) return 0;
  const S64 xmn = GridMinX + (S64)(cell % nGridCol) * GridWidth;
  const S64 ymn = GridMinY + (S64)(cell / nGridCol) * GridHeight;
  r->xmn = ClClampS32(xmn);
  r->xmx = ClClampS32(xmn + GridWidth);
  r->ymn = ClClampS32(ymn);
  r->ymx = ClClampS32(ymn + GridHeight);
  return 1;
}

void GetGridPoint(S32 out[2], S32 cell)
{
  MNMXCORL r;
  if (!GetGridBounds(cell, &r)) {
    out[0] = out[1] = 0;
    return;
  }
  out[0] = r.xmn;
  out[1] = r.ymn;
}

void SetShowContourLines(int value) { ShowContourLines = value; }
void SetShowDepthColors(int value) { ShowDepthColors = value; }
void SetHighlightDepth(int value) { HighlightDepth = value; }

int GetLeastUsedPaletteEntry(IMAGETILE* t)
{
  // four histograms, so that runs of one value do not wait on the same counter
  U32 count[256] = {}, c1[256] = {}, c2[256] = {}, c3[256] = {};
  const size_t n = s_sized(t) && t->pPixels ? (size_t)t->iTileWidth * (size_t)t->iTileHeight : 0;
  const U8* p = t->pPixels;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    count[p[i]]++;
    c1[p[i + 1]]++;
    c2[p[i + 2]]++;
    c3[p[i + 3]]++;
  }
  for (; i < n; ++i) count[p[i]]++;
  for (int v = 0; v < 256; ++v) count[v] += c1[v] + c2[v] + c3[v];
  // With 255 unused and the highest used index at most 253, the two entries above it are free: 200
  // gives spares 201 and 202 and a palette size of 203.
  if (count[255] == 0) {
    int h = 254;
    while (h >= 0 && count[h] == 0) --h;
    if (h >= 0 && h <= 253) {
      t->aiSpare[0] = h + 1;
      t->aiSpare[1] = h + 2;
      return h + 3;
    }
  }
  // Otherwise the two rarest entries are taken, which pixels may still use; ties go to the lowest
  // index. A tile without pixels also ends here, with spares 0 and 1.
  int first = 0;
  for (int v = 1; v < 256; ++v)
    if (count[v] < count[first]) first = v;
  int second = first == 0 ? 1 : 0;
  for (int v = 0; v < 256; ++v)
    if (v != first && count[v] < count[second]) second = v;
  t->aiSpare[0] = first;
  t->aiSpare[1] = second;
  return 256;
}
