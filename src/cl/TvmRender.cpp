// The depth-image render of the lake-map library.
#include "TvmRender.h"

#include <math.h>
#include <string.h>

#include "FollowTheContour.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "PalBitmap.h"
#include "TvmFileIo.h"
#include "TvmTiles.h"

// Draws the depth image of a view from the card's tiles. s_render starts at the grid level that
// fits the scale and goes on to coarser ones until the picture is covered or the coarsest level to
// be drawn is done. For a level, TarnvaleToVeltrImage2 runs through the lettered sub-files, opens
// them with GetTVMImageInit and stretches their tiles into the bitmap. TVMRenderMoved reuses the
// last picture: a first s_render surveys cell places through the s_cellKept hook, then the bitmap
// is shifted and the stale rectangles are drawn again. View, grid and file state sit in shared
// variables, so one render runs at a time.
S32 DisplayContourText;
S32 PixelsPerScreen;
S32 lastLevel = -1;
static S32 s_nSubFiles;
// 32 rectangles of 16 bytes are the 512 bytes that ImageBoundsInFileBounds reads at most.
static MNMXCORL s_SubFileBounds[32];
static S32 s_lastCorvio;
static TVM_RENDER_STATS s_stats;

const TVM_RENDER_STATS* TVMRenderStats(void) { return &s_stats; }

static S32 s_half(int size, double s)
{
  const double v = size * 0.5 * s;
  return v > 2e9 ? 2000000000 : (S32)v;
}

void TVMSetImageBounds(int width, int height, double easting, double northing, double s)
{
  const S64 hw = s_half(width, s), hh = s_half(height, s);
  auto whole = [](double v) { return (S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v); };
  const S64 e0 = whole(floor(easting)), e1 = whole(ceil(easting)), n0 = whole(floor(northing)),
            n1 = whole(ceil(northing));
  // One unit of margin lies around the rounded centre: easting 100.5, width 200 and scale 2 give
  // -101 to 302.
  QZImageBounds = {ClClampS32(e0 - hw - 1), ClClampS32(n0 - hh - 1), ClClampS32(e1 + hw + 1), ClClampS32(n1 + hh + 1)};
}

int TVMContourLines(int wanted, double scale)
{
  // Above the limit the wanted value gives way to 5 up to twice the limit, and to 0 beyond that.
  if (wanted && scale > MAX_CONTOURLINE_SCALE) return MAX_CONTOURLINE_SCALE < scale * 0.5 ? 0 : 5;
  return wanted;
}

int TVMRenderLevel(double scale)
{
  if (NumGrids <= 1) return 0;
  // Grids run from coarse to fine, and the first one no coarser than the scale is taken: with
  // 1600, 800, 400 and 200, scale 500 gives index 2. Index 0 is not considered here, and a scale
  // below the finest gets the last grid.
  for (int i = 1; i < NumGrids; ++i)
    if (GridDefs[i].MetersPerPixel <= scale) return i;
  return NumGrids - 1;
}

int StretchQZBits(ClInstance* instance, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                  const U8* src, int srcRows, int srcColumns, int srcColorCount, const CL_RGBQUAD* srcColors)
{
  return TransparentStretchQZBits(&instance->bitmap, dx, dy, dw, dh, sx, sy, sw, sh, src, srcRows, srcColumns,
                                  srcColorCount, srcColors, 0, nullptr);
}

int ImageBoundsInFileBounds(int level, char* subFile, const MNMXCORL* bounds)
{
  // The rectangles are kept for one level and read again when it changes. A missing file is
  // remembered as well, as no sub-files, until another level is asked for or TVMToQZClose resets
  // CurSubFileLev.
  if (level != CurSubFileLev) {
    CurSubFileLev = level;
    s_nSubFiles = 0;
    char name[32], path[TVM_PATH_LEN];
    if (level == -2) snprintf(name, sizeof name, "%sctextX.bin", MapPrefix);
    else if (level >= 0 && level < NumGrids) snprintf(name, sizeof name, "%s%ldX.bin", MapPrefix, (long)GridDefs[level].GridID);
    else name[0] = 0;
    FILE* f = name[0] && TVMMakePath(path, TVMPath, name) ? db_fopen2(path, "rb") : nullptr;
    if (f) {
      U8 raw[512];
      const int n = db_fread(raw, 6, sizeof raw, f);
      db_fclose(f);
      s_nSubFiles = n > 0 ? n / 16 : 0;
      for (int i = 0; i < s_nSubFiles; ++i)
        s_SubFileBounds[i] = {ClGetS32(raw + 16 * i), ClGetS32(raw + 16 * i + 4), ClGetS32(raw + 16 * i + 8),
                              ClGetS32(raw + 16 * i + 12)};
    }
  }
  if (s_nSubFiles == 0) return 0;
  const int k = *subFile - 'A';
  // Moving the caller's letter to the last one ends its loop over the sub-files, since later
  // letters have no rectangle either.
  if (k < 0 || k >= s_nSubFiles) {
    *subFile = MaxSubFileID;
    return 0;
  }
  return BoundsInBound(&s_SubFileBounds[k], bounds, 1);
}

int GetTVMImageInit(int width, int height, int easting, int northing, double scale, int level, char subFile, int,
                    int depthColours, int contourLines, int highlightDepth, int highlightRange, S32 walk[2])
{
  TVMSetView(width, height, easting, northing, scale);
  ShowContourLines = contourLines;
  ShowDepthColors = depthColours;
  HighlightDepth = highlightDepth;
  HighlightDepthRange = highlightRange;
  int d;
  // A level given by the caller is used as it is, except that 0 becomes 1; a negative one is
  // chosen from the scale.
  if (level >= 0) {
    d = level < 1 ? 1 : level;
  } else if (NumGrids < 1 || scale >= GridDefs[0].MetersPerPixel) {
    d = 1;
  } else {
    d = NumGrids - 1;
    for (int i = 1; i < NumGrids; ++i)
      if (GridDefs[i].MetersPerPixel <= scale) {
        d = i;
        break;
      }
    if (d < 1) d = 1;
  }
  if (d != lastLevel) {
    lastLevel = d;
    TVMEmptyReadBuffer();
  }
  SetGridVals(d);  // a level the card does not have: no grid, the walk yields nothing
  walk[0] = ClClampS32((S64)QZImageBounds.xmn - GridWidth);
  walk[1] = QZImageBounds.ymn;
  FidIndex = nullptr;
  if (nGridCol <= 0) return 0;
  char name[32], path[TVM_PATH_LEN];
  snprintf(name, sizeof name, "%s%ld%c.bin", MapPrefix, (long)GridDefs[d].GridID, subFile);
  if (!TVMMakePath(path, TVMPath, name)) return 0;
  FidIndex = db_fopen2(path, "rb");
  LevUsed = GridDefs[d].GridID;
  if (!FidIndex) {
    nGridCol = 0;
    return 0;
  }
  U8 t[24];
  // A length that is not known becomes the largest one, so the header check below has no real file
  // size to hold it to.
  const long length = TVMFileLength(FidIndex) >= 0 ? TVMFileLength(FidIndex) : 0x7FFFFFFF;
  // The trailer has to be checked before tiles are read through it. Failures from here on close
  // the file, because the caller moves on to the next letter without calling GetTVMImageTerminate.
  if (db_fseek(FidIndex, -24, SEEK_END) != 0 || db_fread(t, 7, 24, FidIndex) != 24) {
    GetTVMImageTerminate();
    return 0;
  }
  FileHeader = {ClGetS32(t), ClGetS32(t + 4), ClGetS32(t + 8), ClGetS32(t + 12), ClGetS32(t + 16), ClGetS32(t + 20)};
  if (!TVMTileHeaderValid(&FileHeader, length - 24)) {
    GetTVMImageTerminate();
    return 0;
  }
  return 1;
}

void GetTVMImageTerminate(void)
{
  if (FidIndex) db_fclose(FidIndex);
  FidIndex = nullptr;
}

static S64 s_covered(S32 start, S32 size, S32 limit)
{
  // A place from -30 with size 100 counts 70 pixels; from 750 in a picture 800 wide it counts 50.
  // A place wholly outside counts 0.
  if (start < 0) return (S64)start + size > 0 ? (S64)start + size : 0;
  if ((S64)start + size > limit) return limit - (S64)start > 0 ? limit - (S64)start : 0;
  return size;
}

// A moved render: the previous view's centre and scale, the move in pixels (x east, y south), the
// rectangles of the picture drawn again (top-down): the strips the move uncovers and the places
// of cells that did not move by it, and while the cells are surveyed whether there are too many
// of those, else the rectangle being drawn.
enum { MOVE_RECTANGLES = 64 };
static struct {
  bool on, survey, overflow;
  S32 easting, northing, shiftEast, shiftNorth, dx, dy;
  double scale;
  MNMXCORL drawn[MOVE_RECTANGLES];
  int nDrawn;
  MNMXCORL window;
  S64* painted;
} s_move;

static bool s_meets(const S32 r[4], const MNMXCORL& w)
{
  // Edges that merely touch do not meet, because the right and lower edges are exclusive. The sums
  // are 64-bit so that they cannot overflow.
  return r[0] < w.xmx && (S64)r[0] + r[2] > w.xmn && r[1] < w.ymx && (S64)r[1] + r[3] > w.ymn;
}

// A place (x, y, width, height) cut to the picture and kept to be drawn again.
static void s_drawAgain(S64 x, S64 y, S64 w, S64 h)
{
  const S64 x0 = x > 0 ? x : 0, y0 = y > 0 ? y : 0;
  const S64 x1 = x + w < ImageWidth ? x + w : ImageWidth, y1 = y + h < ImageHeight ? y + h : ImageHeight;
  if (x1 <= x0 || y1 <= y0) return;
  // A full list cannot describe what has to be drawn, so the flag makes TVMRenderMoved give up the
  // move.
  if (s_move.nDrawn == MOVE_RECTANGLES) {
    s_move.overflow = true;
    return;
  }
  s_move.drawn[s_move.nDrawn++] = {(S32)x0, (S32)y0, (S32)x1, (S32)y1};
}

// The walk's question for a present cell in a moved render: never read it while surveying (its
// place checked and counted as painted), and while a rectangle is drawn read only the cells over
// it.
static bool s_cellKept(const MNMXCORL* cell)
{
  S32 now[4];
  TVMCellPlace(cell, QZImageCenterWorld[0], QZImageCenterWorld[1], QZImageCenterShift[0], QZImageCenterShift[1],
               MetersPerPixel, now);
  // True tells the walk to pass the cell by, so a cell away from the window is kept and one that
  // meets it is read.
  if (!s_move.survey) return !s_meets(now, s_move.window);
  S32 before[4];
  TVMCellPlace(cell, s_move.easting, s_move.northing, s_move.shiftEast, s_move.shiftNorth, s_move.scale, before);
  *s_move.painted += s_covered(now[0], now[2], ImageWidth) * s_covered(now[1], now[3], ImageHeight);
  // Rounding can move a cell differently from the picture. If it was at 100 and the picture moves
  // by -20, it has to be at 80 with the same size; at 81 the shifted pixels would not match a
  // fresh render.
  if (now[2] != before[2] || now[3] != before[3] || (S64)before[0] + s_move.dx != now[0] ||
      (S64)before[1] + s_move.dy != now[1]) {
    // its pixels here and where it was, moved, are drawn again over every level
    s_drawAgain(now[0], now[1], now[2], now[3]);
    s_drawAgain((S64)before[0] + s_move.dx, (S64)before[1] + s_move.dy, before[2], before[3]);
  } else {
    s_stats.keptTiles++;
  }
  return true;
}

// The pixels of a tile's place that a render writes: inside the picture, and the strip being
// drawn in a moved render.
static S64 s_drawnPixels(const IMAGETILE* t)
{
  S64 x0 = t->iDstX, x1 = x0 + t->iDstWidth, y0 = t->iDstY, y1 = y0 + t->iDstHeight;
  MNMXCORL w = s_move.on ? s_move.window : MNMXCORL{0, 0, ImageWidth, ImageHeight};
  x0 = x0 > w.xmn ? x0 : w.xmn;
  x1 = x1 < w.xmx ? x1 : w.xmx;
  y0 = y0 > w.ymn ? y0 : w.ymn;
  y1 = y1 < w.ymx ? y1 : w.ymx;
  return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

int TarnvaleToVeltrImage2(ClInstance* instance, int width, int height, int easting, int northing, double* scale,
                          int level, int rotation, int depthColours, int contourLines, int highlightDepth,
                          int highlightRange, S64* painted, FTC_CONTOUR* object, CL_ABORT_CALLBACK callback,
                          int argument, int* corrupt)
{
  const double s = *scale;
  // the picture's centre, whole pixels from the anchor (easting, northing)
  const S32 shiftEast = instance ? instance->aPictureShift[0] : 0;
  const S32 shiftNorth = instance ? instance->aPictureShift[1] : 0;
  const double centreEast = easting + shiftEast * s, centreNorth = northing + shiftNorth * s;
  TVMSetImageBounds(width, height, centreEast, centreNorth, s);
  // A change between renders with and without an object empties the tile buffer, so that tiles of
  // the one kind are not used for the other.
  if ((object != nullptr) != (s_lastCorvio != 0)) ClearImageTileBuffer();
  if (object) {
    s_lastCorvio = 1;
    if (ProcessCorvioCommand(object, s)) TVMSetImageBounds(width, height, centreEast, centreNorth, s);
  } else {
    s_lastCorvio = 0;
  }
  // The survey gets no tiles back, so s_cellKept adds the covered pixels to the caller's total
  // itself. The pointer is renewed at each level, as s_render starts a new total there.
  if (s_move.on) s_move.painted = painted;
  bool aborted = false;
  for (char letter = 'A'; letter <= MaxSubFileID && !aborted && !*corrupt; ++letter) {
    if (!ImageBoundsInFileBounds(level, &letter, &QZImageBounds)) continue;
    currentSubFileID = letter;
    const S32 readsBefore = TVMFileStats()->numreads;
    if (!GetTVMImageInit(width, height, easting, northing, s, level, letter, rotation, depthColours, contourLines,
                         highlightDepth, highlightRange, TilePoint))
      continue;
    QZImageCenterShift[0] = shiftEast;
    QZImageCenterShift[1] = shiftNorth;
    S64 before = *painted;
    while (IMAGETILE* t = GetTVMImageTile(TilePoint, level, object, corrupt)) {
      ConvertVeltrColors(t->nColors, t->palette);
      *painted += s_covered(t->iDstX, t->iDstWidth, ImageWidth) * s_covered(t->iDstY, t->iDstHeight, ImageHeight);
      if (instance) {
        s_stats.stretchCalls++;
        s_stats.drawnPixels = ClClampS32(s_stats.drawnPixels + s_drawnPixels(t));
        StretchQZBits(instance, t->iDstX, t->iDstY, t->iDstWidth, t->iDstHeight, t->iSrcX, t->iSrcY, t->iSrcWidth,
                      t->iSrcHeight, t->pPixels, t->iTileWidth, t->iTileHeight, t->nColors, t->palette);
      }
      TVMFreeTile(t);
      if (callback && callback(instance, argument)) {
        aborted = true;
        break;
      }
    }
    GetTVMImageTerminate();
    if (*painted == before) s_stats.NotNeededReads += TVMFileStats()->numreads - readsBefore;
  }
  if (aborted) {
    TVMEmptyReadBuffer();
    ClearImageTileBuffer();
    return 0;
  }
  return 1;
}

// The render of the levels from the scale's first: as many as it takes to cover the picture (or
// down to the coarsest drawn), or `levels` of them; *used: how many were walked.
static int s_render(ClInstance* instance, int width, int height, int easting, int northing, double* scale,
                    int iLakeLevelOffset, int rotation, int iWantDepthColors, int iWantContourLines,
                    int iHighlightDepth, int iHighlightDepthRange, int bShowSafetyDepths, int iSafetyDepth, int snap,
                    FTC_CONTOUR* object, CL_ABORT_CALLBACK callback, int argument, int* corrupt, int levels,
                    int* used)
{
  *corrupt = 0;
  DepthFactor = iWantDepthColors > 1 ? iWantDepthColors : 1;
  ShowHazardAreas = bShowSafetyDepths;
  HazardDepth = iSafetyDepth;
  if (AllowDbug && iLakeLevelOffset == TVM_DEBUG_TRIGGER_OFFSET) Dbug = 1;
  // The caller's scale is changed as well. This has to happen before the line, text and level
  // choices, which depend on it.
  if (snap) *scale = AdjustToClosestScale(*scale);
  const int lines = TVMContourLines(iWantContourLines, *scale);
  // TVMPostRotationProcessing reads this later to decide on contour labels.
  DisplayContourText = lines && *scale <= MAX_CONTOURTEXT_SCALE ? 1 : 0;
  const int n = TVMRenderLevel(*scale);
  SetGridVals(n);
  PixelsPerScreen = ClClampS32((S64)width * height);
  int result = 1, walked = 0;
  for (int level = n;; --level) {
    S64 painted = 0;
    s_stats.imageCalls++;
    ++walked;
    result = TarnvaleToVeltrImage2(instance, width, height, easting, northing, scale, level, rotation,
                                   iWantDepthColors, lines, iHighlightDepth, iHighlightDepthRange, &painted, object,
                                   callback, argument, corrupt);
    if (!result || *corrupt) break;
    // With a count given, that many levels are walked. Otherwise the walk ends when one level by
    // itself counts enough pixels for the picture or the next would be below 6: from 8 it goes
    // through 7 and 6 at most, and from 4 it draws level 4 alone.
    if (levels > 0 ? walked >= levels : level - 1 < 6 || painted >= PixelsPerScreen) break;
  }
  if (!result) s_stats.nImageAborts++;
  if (used) *used = walked;
  return result;
}

int TarnvaleToVeltrImage_internal(ClInstance* instance, int width, int height, int easting, int northing,
                                  double* scale, int iLakeLevelOffset, int, int, int rotation, int iWantDepthColors,
                                  int iWantContourLines, int iHighlightDepth, int iHighlightDepthRange,
                                  int bShowSafetyDepths, int iSafetyDepth, int snap, FTC_CONTOUR* object,
                                  CL_ABORT_CALLBACK callback, int argument, int* corrupt)
{
  memset(&s_stats, 0, sizeof s_stats);
  TVMResetFileStats();
  return s_render(instance, width, height, easting, northing, scale, iLakeLevelOffset, rotation, iWantDepthColors,
                  iWantContourLines, iHighlightDepth, iHighlightDepthRange, bShowSafetyDepths, iSafetyDepth, snap,
                  object, callback, argument, corrupt, 0, nullptr);
}

int TVMRenderMoved(ClInstance* instance, int easting, int northing, double* scale, int oldEasting, int oldNorthing,
                   const int oldShift[2], double oldScale, int* levels, int dx, int dy, int iLakeLevelOffset,
                   int rotation, int iWantDepthColors, int iWantContourLines, int iHighlightDepth,
                   int iHighlightDepthRange, int bShowSafetyDepths, int iSafetyDepth, CL_ABORT_CALLBACK callback,
                   int argument, int* corrupt)
{
  memset(&s_stats, 0, sizeof s_stats);
  TVMResetFileStats();
  *corrupt = 0;
  ClPalBitmap* b = &instance->bitmap;
  const S32 W = b->iWidth, H = b->iHeight;
  // A move by the full width or height leaves no old pixels to keep. Here and below, -1 comes back
  // before the bitmap is shifted.
  if (!BmIsValid(b) || dx <= -W || dx >= W || dy <= -H || dy >= H) return -1;
  DepthOffset = iLakeLevelOffset;
  s_move = {};
  s_move.on = s_move.survey = true;
  s_move.easting = oldEasting;
  s_move.northing = oldNorthing;
  s_move.shiftEast = oldShift ? oldShift[0] : 0;
  s_move.shiftNorth = oldShift ? oldShift[1] : 0;
  s_move.scale = oldScale;
  s_move.dx = dx;
  s_move.dy = dy;
  ImageWidth = W;
  ImageHeight = H;
  // The strip lies on the side the picture moves away from: 30 uncovers x 0 to 30, and -30 in a
  // width of 800 uncovers 770 to 800. ImageWidth and ImageHeight are set first because s_drawAgain
  // cuts to them.
  if (dx) s_drawAgain(dx > 0 ? 0 : W + dx, 0, dx > 0 ? dx : -dx, H);
  if (dy) s_drawAgain(0, dy > 0 ? 0 : H + dy, W, dy > 0 ? dy : -dy);
  TVMCellKept = s_cellKept;
  // the survey: every cell's place and the levels that cover the picture, nothing read
  int used = 0;
  int result = s_render(instance, W, H, easting, northing, scale, iLakeLevelOffset, rotation, iWantDepthColors,
                        iWantContourLines, iHighlightDepth, iHighlightDepthRange, bShowSafetyDepths, iSafetyDepth, 0,
                        nullptr, callback, argument, corrupt, 0, &used);
  S64 area = 0;
  for (int k = 0; k < s_move.nDrawn; ++k)
    area += (S64)(s_move.drawn[k].xmx - s_move.drawn[k].xmn) * (s_move.drawn[k].ymx - s_move.drawn[k].ymn);
  // drawing most of the picture again costs more than a render into a cleared one
  if (result && !*corrupt && (s_move.overflow || used != *levels || area > (S64)W * H / 2)) result = -1;
  s_move.survey = false;
  // The shift waits for the survey to succeed, so that giving up leaves the old picture in place.
  if (result == 1 && !*corrupt) BmShift(b, dx, dy, 0);
  // each rectangle cleared and drawn over every level, as a render into a cleared picture
  for (int k = 0; k < s_move.nDrawn && result == 1 && !*corrupt; ++k) {
    const MNMXCORL& r = s_move.drawn[k];
    // Rows are stored bottom-up, so the picture's top row, y 0, is stored row H - 1.
    for (S32 y = r.ymn; y < r.ymx; ++y) memset(b->pData + (S64)(H - 1 - y) * W + r.xmn, 0, (size_t)(r.xmx - r.xmn));
    // The same rectangle limits the cells that s_cellKept lets through and the pixels that are
    // written.
    s_move.window = r;
    BmSetCopyWindow(&s_move.window);
    result = s_render(instance, W, H, easting, northing, scale, iLakeLevelOffset, rotation, iWantDepthColors,
                      iWantContourLines, iHighlightDepth, iHighlightDepthRange, bShowSafetyDepths, iSafetyDepth, 0,
                      nullptr, callback, argument, corrupt, used, nullptr);
  }
  // These are reset on success, abort and refusal alike; a hook left in place would make the next
  // plain render skip cells.
  BmSetCopyWindow(nullptr);
  TVMCellKept = nullptr;
  s_move = {};
  *levels = used;
  return result;
}

int TarnvaleToVeltrImage(ClInstance* instance, int width, int height, int easting, int northing, double* scale,
                         int iLakeLevelOffset, int iHighLightTKLakes, int iSeamless, int rotation,
                         int iWantDepthColors, int iWantContourLines, int iHighlightDepth, int iHighlightDepthRange,
                         int bShowSafetyDepths, int iSafetyDepth, int snap, CL_ABORT_CALLBACK callback, int argument,
                         int* corrupt)
{
  DepthOffset = iLakeLevelOffset;
  return TarnvaleToVeltrImage_internal(instance, width, height, easting, northing, scale, iLakeLevelOffset,
                                       iHighLightTKLakes, iSeamless, rotation, iWantDepthColors, iWantContourLines,
                                       iHighlightDepth, iHighlightDepthRange, bShowSafetyDepths, iSafetyDepth, snap,
                                       TVMCorvioSelection(), callback, argument, corrupt);
}

double AdjustToClosestScale(double s)
{
  if (NumGrids <= 0) return s;
  if (s >= GridDefs[0].MetersPerPixel) return s;
  for (int i = 1; i < NumGrids; ++i) {
    const double m = GridDefs[i].MetersPerPixel, prev = GridDefs[i - 1].MetersPerPixel;
    // Between grids of 400 and 200 a scale of 310 goes to 400 and 290 to 200; a tie at 300 goes to
    // the finer 200.
    if (m <= s) return s - m > prev - s ? prev : m;
  }
  return GridDefs[NumGrids - 1].MetersPerPixel;
}

int GetClosestScaleIndex(double s)
{
  if (NumGrids <= 0) return -1;
  if (s >= GridDefs[0].MetersPerPixel) return 0;
  // This takes the first grid no coarser than the scale, not the nearest: 310 between 400 and 200
  // gives the index of 200, where AdjustToClosestScale picks 400.
  for (int i = 1; i < NumGrids; ++i)
    if (GridDefs[i].MetersPerPixel <= s) return i;
  return NumGrids - 1;
}

void TVMToQZClose(void)
{
  GetTVMImageTerminate();
  InitReadBuffer(1);
  FreeImageTileBuffer();
  ClearCorvioTileBuffer();
  // With both levels at -1, the next render reads the sub-file rectangles again and empties the
  // read buffer.
  CurSubFileLev = -1;
  lastLevel = -1;
}
