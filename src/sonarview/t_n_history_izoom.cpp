// Imaging zoom windows. The side window's picture is built a row (one ping) at a time and the
// down window's a column at a time, from the stored raw columns of the beams: each output line
// lies between two stored pings and is interpolated between them, and the two line buffers
// shift as the walk passes a ping, so that each stored column is resampled once per refill.
#include "t_n_history_izoom.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "g_box.h"
#include "h_database.h"
#include "l_mutex.h"
#include "s_filter.h"
#include "s_fresamp.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_insert.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

// ROW_MAX and COLUMN_MAX size the static line buffers below. The update functions compare the
// picture's width (side) or height (down) with them before filling, and a picture that is too
// large stays blank.
enum : S32 { ZOOM_BUFFER_WORDS = 48000, START_WIDTH = 320, START_HEIGHT = 240, ROW_MAX = 400, COLUMN_MAX = 480 };
enum : U32 { COLOR_BLACK = 32, COLOR_WHITE = 35, COLOR_GAP = 131 };
// Maps the zoom index 1, 2 or 3 to a magnification of 2, 4 or 6. Entry 0 isn't reached, as index 0
// closes the window. The factor is used as a divisor, so it must not be 0.
static const U8 s_au8ZoomTable[4] = {0, 2, 4, 6};

// The update functions work out the geometry and the picture, and the draw functions only read
// them. bActive is the link between the two: nothing is drawn while it is FALSE.
SI_ZOOM_WINDOW_TYPE SiZoomWin, DiZoomWin;
static U32 s_u32SiZoomBuffer[ZOOM_BUFFER_WORDS], s_u32DiZoomBuffer[ZOOM_BUFFER_WORDS];
static BITMAP s_SiHeader, s_DiHeader;

// Sharpening across consecutive rows (side) or columns (down), each with its own history: three
// rows spaced as the filter spaces them, which holds the longest zoom row (391 pixels in the
// full-screen side view) and column. Cleared on first use after the windows are set up.
typedef struct {
  U8 au8Rows[3 * SIDE_FILTER_ROW_PIXELS];
  S32 s32Line;
  bool bNeedsClear;
} ZOOM_FILTER;
// Left and right need separate histories because their rows are filtered in turn for the same
// picture line; sharing one would mix the two beams.
static ZOOM_FILTER s_FilterLeft, s_FilterRight, s_FilterDown;

void T_N_HISTORY_vInitZoomWindows(void)
{
  const struct {
    SI_ZOOM_WINDOW_TYPE* w;
    BITMAP* header;
    U32* buffer;
  } all[2] = {{&SiZoomWin, &s_SiHeader, s_u32SiZoomBuffer}, {&DiZoomWin, &s_DiHeader, s_u32DiZoomBuffer}};
  for (const auto& a : all) {
    memset(a.w, 0, sizeof *a.w);
    a.w->pBitmap = G_BUFFERS_pCreateBitmap(START_WIDTH, START_HEIGHT, a.header, a.buffer);
    G_BMP_vSet(a.w->pBitmap, colorSonar(0));
    // Makes the first update build a picture even if the cursor and factor happen to match the
    // zeroed state.
    a.w->bForceUpdate = TRUE;
  }
  s_FilterLeft.bNeedsClear = s_FilterRight.bNeedsClear = s_FilterDown.bNeedsClear = true;
}

// Open conditions, shared by both windows: the pane, the cursor and its point, the zoom index.
// FALSE closes the window.
static bool s_bOpenConditions(bool bPaneFits, const char (&indexKey)[5], S32* pFactor, POINT* pCursor)
{
  // The index must be a valid item and lie from 1 to 3, the pane must suit the window and ICAC
  // must be non-zero. The cursor is fetched only after that.
  bool valid = false;
  const S32 index = T_N_HISTORY_s32FetchValid(FCC(indexKey), 0, &valid);
  if (!bPaneFits || !T_INFO_bFCIDNonZero(FCC("ICAC")) || !valid || index <= 0 || index > 3) return false;
  bool vx = false, vy = false;
  pCursor->x = T_N_HISTORY_s32FetchValid(FCC("ICPX"), 0, &vx);
  pCursor->y = T_N_HISTORY_s32FetchValid(FCC("ICPY"), 0, &vy);
  *pFactor = s_au8ZoomTable[index];
  // Both coordinates must be valid. The factor and cursor may already have been written when this
  // returns false, so callers use them only on true.
  return vx && vy;
}

// Half the area's width and height, centred on the cursor where the area allows; the picture 4
// pixels inside.
static void s_vPlace(SI_ZOOM_WINDOW_TYPE* w, S32 hh)
{
  // For an area from 0 to 400 the window is 200 wide and q is 100. A cursor at 50 pins it to the
  // left edge, one at 350 gives x = 200, and one at 200 centres it at x = 100. The picture is then
  // 192 wide and starts 4 further in.
  const S32 half = w->s32Width / 2, q = half / 2, qh = hh / 2, cx = w->ptCursor.x, cy = w->ptCursor.y;
  w->s32ZoomWidth = half - 8;
  w->s32ZoomHeight = hh - 8;
  S32 x, y;
  if (cx - w->s32LeftEdge < q)
    x = w->s32LeftEdge;
  else if (w->s32RightEdge - cx < q)
    x = w->s32RightEdge - half;
  else
    x = cx - q;
  // Y grows upwards here, so the bottom edge is tested first. A cursor too near the top edge, or
  // above it, puts the window against the top.
  if (cy - w->s32BottomEdge < qh)
    y = w->s32BottomEdge;
  else if (cy < w->s32TopEdge && w->s32TopEdge - cy >= qh)
    y = cy - qh;
  else
    y = w->s32TopEdge - hh;
  w->ptWindow = {x + 4, y + 4};
}

static void s_vNewPicture(SI_ZOOM_WINDOW_TYPE* w, BITMAP* header, U32* buffer)
{
  // A size of zero or less becomes 1, so a bitmap always has at least one pixel. The bitmap is
  // made again only when its size changes, but it is blanked each time, so a fill that gives up
  // early leaves an empty picture.
  const S32 zw = w->s32ZoomWidth > 0 ? w->s32ZoomWidth : 1, zh = w->s32ZoomHeight > 0 ? w->s32ZoomHeight : 1;
  if (w->pBitmap == nullptr || w->pBitmap->pixels_wide != zw || w->pBitmap->pixels_high != zh)
    w->pBitmap = G_BUFFERS_pCreateBitmap((U32)zw, (U32)zh, header, buffer);
  G_BMP_vSet(w->pBitmap, colorSonar(0));
}

// The first stored sample of a column in terrain mode: its bottom, so that the water column is
// left out.
// A depth in metres as raw samples of 26 microseconds.
static U32 s_u32DepthSamples(float fMetres)
{
  if (fMetres <= 0 || g_u32SpeedOfSoundInWater == 0) return 0;
  // Two-way travel time in microseconds, divided by 26 with rounding. At 1500 m/s a depth of 15 m
  // takes 20000 microseconds, and (20000 + 13) / 26 gives sample 769.
  return ((U32)floor(fMetres * 2000000.0 / g_u32SpeedOfSoundInWater) + 13) / 26;
}

static U32 s_u32BottomSample(const TSU_STORE_COLUMN& col)
{
  // Divides by the column's factor, so the caller has to know that it is not 0.
  return s_u32DepthSamples(col.fDepthMetres) / col.u8SampleFactor;
}

// Samples [min, max) of stored column u32Index (raw sample offsets) resampled into n outputs,
// limited to what the column holds: the rest stays 0. The span is counted in the column's own
// sample factor unless u32Factor names another. FALSE when the beam takes no part (no store, an
// empty span, or a column with no sample factor).
static bool s_bResampleColumn(const FULL_SCREEN_TSU* store, U32 u32Index, float fMin, float fMax, bool bTerrain, U8* out,
                              S32 n, U32 u32Factor = 0)
{
  // Cleared before any test, so a beam that takes no part leaves zeros and callers may ignore the
  // result.
  memset(out, 0, (size_t)(n > 0 ? n : 0));
  if (store == nullptr || n <= 0 || fMax <= fMin || fMax <= 0) return false;
  // The lock is held until the samples have been resampled, because the stored column is read in
  // place through a reference.
  L_MUTEX_LockWait(RES_TSU);
  const TSU_STORE_COLUMN& col = store->aTsuStore[u32Index % TSU_COLUMNS];
  // A column whose own factor is 0 gives 0 even if another factor is named. The test of f below
  // therefore also protects the division in s_u32BottomSample.
  const U32 f = u32Factor != 0 && col.u8SampleFactor != 0 ? u32Factor : col.u8SampleFactor;
  if (f != 0 && col.au8Data != nullptr) {
    U32 first = (U32)(fMin / (float)f);
    const U32 count = (U32)((fMax - fMin) / (float)f);
    if (bTerrain && first < s_u32BottomSample(col)) first = s_u32BottomSample(col);
    // The stored count is capped at the length of the data array, so a larger figure can't lead to
    // a read past its end.
    const U32 held = col.u32SamplesInStore < TSU_DATA_LENGTH ? col.u32SamplesInStore : (U32)TSU_DATA_LENGTH;
    if (first < held && count > 0) {
      const U32 extent = held - first, length = count < extent ? count : extent;
      // The output shrinks with the data so that the scale stays the same. If 1000 samples are
      // asked for, 500 are held and n is 200, then only 200 * 500 / 1000 = 100 outputs are filled
      // and the rest stay 0. At least one output is requested.
      S_FRESAMPLE_vFastResample(col.au8Data + first, length, extent, out, (U32)n * length / count > 0 ? (U32)n * length / count : 1);
    }
  }
  L_MUTEX_Unlock(RES_TSU);
  // True means that the column has a sample factor, even if the span lay beyond the held samples
  // and the output is all zeros.
  return f != 0;
}

static void s_vSharpen(ZOOM_FILTER* f, U32 u32Type, U8* samples, S32 n)
{
  if (u32Type == NO_FILTER || n <= 0) return;
  if (f->bNeedsClear) {
    memset(f->au8Rows, 0, sizeof f->au8Rows);
    f->s32Line = 0;
    f->bNeedsClear = false;
  }
  // Filters in place and moves the line position on in the history. Lines must therefore arrive in
  // picture order, one call for each line.
  S_FILTER_v2D_Side_Imaging_Filter((U32)n, samples, samples, (FILTER_TYPE)u32Type, &f->s32Line, f->au8Rows,
                                   SIDE_FILTER_ROW_PIXELS);
}

static U32 s_u32NextFree(const FULL_SCREEN_TSU* a, const FULL_SCREEN_TSU* b)
{
  // Takes the position from the first store present, and it then serves for both beams, so their
  // columns are taken to run in step.
  const FULL_SCREEN_TSU* s = a ? a : b;
  if (s == nullptr) return 0;
  L_MUTEX_LockWait(RES_TSU);
  const U32 n = s->u32NextFreeColumn % TSU_COLUMNS;
  L_MUTEX_Unlock(RES_TSU);
  return n;
}

// The stored column prev a line lies after, and the fraction towards the next one.
static U32 s_u32PrevColumn(U32 nextFree, double fPing)
{
  // Ping 0 is the newest column, just before the next free one. With the next free column at 10
  // and fPing 2.3, prev is 10 - 1 - 3 = 6 and next is 7. The callers' fraction is floor(3.3) - 2.3
  // = 0.7, which gives position 6.7, or 9 - 2.3. Negative results wrap round the ring.
  S32 prev = (S32)nextFree - 1 - (S32)trunc(fPing + 1);
  while (prev < 0) prev += TSU_COLUMNS;
  return (U32)prev % TSU_COLUMNS;
}

static void s_vInterpolate(const U8* prev, const U8* next, U8* out, S32 n, double d)
{
  // The subtraction is done in double so that a falling step comes out negative. Between 100 and
  // 200 a fraction of 0.5 gives 150. At 0 the result is prev and at 1 it is next.
  for (S32 i = 0; i < n; i++) out[i] = (U8)(prev[i] + d * ((double)next[i] - prev[i]));
}

// ---- side window ----

void T_N_HISTORY_vBuildSiZoomRow(U32 u32Index, U8* u8ZoomRow, S32 s32LCPixel, S32 s32RCPixel, S32 s32WindowWidth,
                                 S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR,
                                 BOOLEAN bLeftBeamActive, BOOLEAN bRightBeamActive)
{
  const S32 width = s32WindowWidth < ROW_MAX ? s32WindowWidth : ROW_MAX;
  if (width <= 0) return;
  memset(u8ZoomRow, 0, (size_t)width);
  const bool terrain = T_N_HISTORY_tTask.bTerrainMode;
  const U32 filter = T_N_HISTORY_tTask.u32SideScanFilter;
  // One scratch row serves both beams in turn. Being static, it allows only one caller at a time.
  static U8 tmp[ROW_MAX];
  // With the left centre pixel at 101, nL is 100: the shallowest sample goes to column 100 and the
  // deepest to column 1. Column 0 stays empty.
  const S32 nL = s32LCPixel - 1 < width ? s32LCPixel - 1 : width;
  if (bLeftBeamActive && nL > 0 && s32MaxDepthL > 0 && s32MaxDepthL > s32MinDepthL &&
      s_bResampleColumn(s_sBeamInfo[2].pTSUStore, u32Index, (float)s32MinDepthL, (float)s32MaxDepthL, terrain, tmp, nL)) {
    s_vSharpen(&s_FilterLeft, filter, tmp, nL);
    for (S32 j = 0; j < nL; j++)  // depth grows to the left, the shallowest sample next to the centre gap
      if (nL - j < width) u8ZoomRow[nL - j] = tmp[j];
    u8ZoomRow[0] = 0;
  }
  // The right beam starts at its centre pixel, or at 0 if that lies left of the picture, and
  // leaves the last column empty.
  const S32 from = s32RCPixel > 0 ? s32RCPixel : 0, nR = width - 1 - from;
  if (bRightBeamActive && nR > 0 && s32MaxDepthR > 0 && s32MaxDepthR > s32MinDepthR &&
      s_bResampleColumn(s_sBeamInfo[3].pTSUStore, u32Index, (float)s32MinDepthR, (float)s32MaxDepthR, terrain, tmp, nR)) {
    s_vSharpen(&s_FilterRight, filter, tmp, nR);
    memcpy(u8ZoomRow + from, tmp, (size_t)nR);
  }
}

// Pixel positions and sample limits that hold for the whole picture. They are worked out once in
// s_vFillSide and reused for each stored ping.
typedef struct {
  BOOLEAN bLeft, bRight;
  S32 lcPixel, rcPixel;
  S32 minL, maxL, minR, maxR;
} SIDE_ROW;

static void s_vBuildSideRow(const SIDE_ROW& r, U32 u32Index, U8* row, S32 width)
{
  T_N_HISTORY_vBuildSiZoomRow(u32Index, row, r.lcPixel, r.rcPixel, width, r.minL, r.maxL, r.minR, r.maxR, r.bLeft,
                              r.bRight);
}

// Screen column x of the pane as a column of the picture, magnified around the cursor.
static S32 s_s32ZoomX(const SI_ZOOM_WINDOW_TYPE* w, S32 x)
{
  // The cursor's column keeps its place on screen and distances from it are multiplied. With
  // factor 4, cursor 200 and window start 104, pane column 200 falls on picture column 96 and 201
  // on 100. Results may lie outside the picture, so callers clip them.
  return w->s32ZoomFactor * (x - w->ptCursor.x) + (w->ptCursor.x - w->ptWindow.x);
}

// The pane's range lines at eighths of its width, as wide in the picture as one screen column
// magnified; the middle one only when one beam is shown (otherwise the centre gap is there).
static void s_vSideRangeLines(const SI_ZOOM_WINDOW_TYPE* w, bool bBothBeams, COLOR* row)
{
  const COLOR c = colorSonar(T_N_HISTORY_tTask.u32SIColor == 2 ? COLOR_BLACK : COLOR_WHITE);
  for (S32 k = 1; k <= 7; k++) {
    if (k == 4 && bBothBeams) continue;
    const S32 xk = w->s32LeftEdge + k * (w->s32Width / 8);
    // From this column to the mapped position of the next one, which makes the line as many pixels
    // wide as the zoom factor. Both ends are clipped to the picture.
    const S32 from = s_s32ZoomX(w, xk) > 0 ? s_s32ZoomX(w, xk) : 0;
    const S32 to = s_s32ZoomX(w, xk + 1) < w->s32ZoomWidth ? s_s32ZoomX(w, xk + 1) : w->s32ZoomWidth;
    for (S32 x = from; x < to; x++) row[x] = c;
  }
}

static void s_vFillSide(SI_ZOOM_WINDOW_TYPE* w, const WINDOW_SPECIFICATION* spec)
{
  const bool view38 = spec->currentLayer == (LAYER_ID)38;
  const U32 choice = T_N_HISTORY_u32FetchValid(view38 ? (spec->activeWindow == 2 ? FCC("SSWU") : FCC("SSWL")) : FCC("SSWV"), 0);
  SONAR_WINDOW* winL = view38 ? (spec->activeWindow == 2 ? s_sBeamInfo[2].pUpperMain : s_sBeamInfo[2].pLowerMain) : s_sBeamInfo[2].pMain;
  SONAR_WINDOW* winR = view38 ? (spec->activeWindow == 2 ? s_sBeamInfo[3].pUpperMain : s_sBeamInfo[3].pLowerMain) : s_sBeamInfo[3].pMain;
  const FULL_SCREEN_TSU *storeL = s_sBeamInfo[2].pTSUStore, *storeR = s_sBeamInfo[3].pTSUStore;
  // Returning here leaves the blank picture that s_vNewPicture made. A beam choice outside 1 to 3
  // counts as nothing to show.
  if ((winL == nullptr && winR == nullptr) || (storeL == nullptr && storeR == nullptr) || choice < 1 || choice > 3) return;
  const bool useL = (choice & SIDE_BEAM_LEFT) && winL && storeL, useR = (choice & SIDE_BEAM_RIGHT) && winR && storeR;
  const bool both = (choice == SIDE_BEAM_BOTH);
  const S32 f = w->s32ZoomFactor, cx = w->ptCursor.x, cy = w->ptCursor.y, W = w->s32ZoomWidth;
  // With both beams a gap of five columns separates the two centres: a pane 400 wide from 0 has
  // them at 197 and 202. A single beam uses the whole pane, so its centre is the edge at which its
  // depth starts.
  const S32 centreL = both ? w->s32LeftEdge + (w->s32Width - 5) / 2 : w->s32RightEdge;
  const S32 centreR = both ? w->s32LeftEdge + (w->s32Width + 5) / 2 : w->s32LeftEdge;
  auto zx = [w](S32 x) { return s_s32ZoomX(w, x); };
  const bool lines = T_N_HISTORY_bFetch(FCC("SSVL"));
  SIDE_ROW r = {useL, useR, 0, 0, 0, 0, 0, 0};
  r.lcPixel = choice == SIDE_BEAM_RIGHT ? 0 : choice == SIDE_BEAM_LEFT ? W : zx(centreL);
  r.rcPixel = choice == SIDE_BEAM_RIGHT ? 0 : zx(centreR);
  const float ff = (float)f;
  // Samples per pane pixel, before magnification. It is 0 if the beam has no window or no width,
  // which leaves an empty span that the row builder skips.
  const float sppL = winL && centreL > w->s32LeftEdge ? (float)(winL->u32LowerSample - winL->u32UpperSample) / (float)(centreL - w->s32LeftEdge) : 0;
  const float sppR = winR && w->s32RightEdge > centreR ? (float)(winR->u32LowerSample - winR->u32UpperSample) / (float)(w->s32RightEdge - centreR) : 0;
  // The pane distance from the centre to the picture's right edge, in samples. With 10 samples a
  // pixel, centre 197, cursor 100, factor 4 and a picture from 4 to 196, it is 10 * (97 - 24) =
  // 730, and maxL is 10 * (97 + 24) = 1210. A picture reaching past the centre starts at 0.
  const float minL = sppL * ((float)(centreL - cx) - (float)(w->ptWindow.x + W - cx) / ff);
  r.minL = minL > 0 ? (S32)minL : 0;
  r.maxL = (S32)(sppL * ((float)(centreL - cx) + (float)(cx - w->ptWindow.x) / ff));
  const float minR = sppR * ((float)(cx - centreR) - (float)(cx - w->ptWindow.x) / ff);
  r.minR = minR > 0 ? (S32)minR : 0;
  r.maxR = (S32)(sppR * ((float)(cx - centreR) + (float)(w->ptWindow.x + W - cx) / ff));
  const U32 nextFree = s_u32NextFree(storeL, storeR);
  static U8 prevRow[ROW_MAX], nextRow[ROW_MAX], row[ROW_MAX];
  static COLOR colours[ROW_MAX];
  // Both halves are coloured with one gain, the left beam's when it is in use and otherwise the
  // right's.
  const S8 gain = s_sBeamInfo[useL ? 2 : 3].s8Gain;
  U32 lastPrev = TSU_COLUMNS;
  for (S32 y = 0; y < w->s32ZoomHeight; y++) {
    // Pings count down from the top of the pane, so y runs from older to newer. A line moves on by
    // 1 / f of a ping, and f is at least 2, so prev advances by one column at most between lines.
    const double fPing = (double)(spec->drawWindow.s32ClipBottom + w->s32Height - cy) - (double)(w->ptWindow.y - cy + y) / f;
    const U32 prev = s_u32PrevColumn(nextFree, fPing), next = prev == TSU_COLUMNS - 1 ? 0 : prev + 1;
    if (y == 0) {
      s_vBuildSideRow(r, prev, prevRow, W);
      s_vBuildSideRow(r, next, nextRow, W);
    } else if (prev != lastPrev) {
      // The old next column has become prev, so its row is copied and only one new row is
      // resampled. A step larger than one column would make this copy wrong.
      memcpy(prevRow, nextRow, (size_t)W);
      s_vBuildSideRow(r, next, nextRow, W);
    }
    lastPrev = prev;
    s_vInterpolate(prevRow, nextRow, row, W, floor(fPing + 1) - fPing);
    S_GRAYSCALE_vCategorize(row, colours, nullptr, (U32)W, w->pGrayScaleTable, (U32)W, gain);
    if (both && !T_N_HISTORY_tTask.bTerrainMode) {
      // The centre gap is magnified like the rest: an outer band in the empty colour and a middle
      // in the gap colour. It is painted on the finished colours, over whatever the beams left
      // there. Terrain mode and single beams have no gap.
      const S32 g0 = zx(centreL) > 0 ? zx(centreL) : 0, g1 = zx(centreR) - 1 < W ? zx(centreR) - 1 : W;
      const S32 m0 = zx(w->s32LeftEdge + (w->s32Width - 3) / 2), m1 = zx(w->s32LeftEdge + (w->s32Width + 3) / 2) - 1;
      for (S32 x = g0; x < g1; x++) colours[x] = x >= m0 && x < m1 ? colorSonar(COLOR_GAP) : T_N_HISTORY_colorEmptyHistory();
    }
    if (lines) s_vSideRangeLines(w, both, colours);
    for (S32 x = 0; x < W; x++) G_PIXEL_vPutDirect(w->pBitmap, (PIXEL)x, (PIXEL)y, colours[x]);
  }
}

// Chooses between the two grey scale tables for the side window. Transducers not in this list, and
// a missing YST3, get the standard beam table.
static bool s_bSideTable(void)
{
  const U32 t = T_N_HISTORY_u32FetchValid(FCC("YST3"), 0);
  for (U32 id : {5u, 9u, 10u, 16u, 25u, 26u, 31u, 34u, 36u, 37u, 38u})
    if (t == id) return true;
  return false;
}

BOOLEAN T_N_HISTORY_bUpdateSiZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  SI_ZOOM_WINDOW_TYPE* w = &SiZoomWin;
  const WINDOW_SPECIFICATION* spec = psWindowSpec;
  S32 factor = 0;
  POINT cursor;
  if (!s_bOpenConditions(T_N_HISTORY_bIsSideImageView(spec->currentLayer, spec->activeWindow), "ISIZ", &factor, &cursor)) {
    w->bActive = FALSE;
    return FALSE;
  }
  // An open window keeps its picture while the cursor and factor stay the same; new pings alone
  // don't rebuild it. Set bForceUpdate to have it refreshed.
  if (!w->bForceUpdate && w->bActive && cursor.x == w->ptCursor.x && cursor.y == w->ptCursor.y && factor == w->s32ZoomFactor)
    return TRUE;
  w->s32ZoomFactor = factor;
  w->ptCursor = cursor;
  w->eView = spec->currentLayer;
  w->bForceUpdate = FALSE;
  w->pGrayScaleTable = s_bSideTable() ? &SidescanGrayScaleTable[0] : &StandardBeamGrayScaleTable;
  const WINDOW_LOCATION& c = spec->drawWindow;
  const S32 layer = (S32)spec->currentLayer;
  // Layers 62 and 64 use fixed edges, 0 to 240, in place of the clip rectangle's top and bottom.
  const bool half = layer == 62 || layer == 64;
  w->s32TopOffset = 0;
  w->s32LeftEdge = c.s32ClipLeft;
  // With data box option 2 shown, columns left of 160 are kept out of the area, so both placement
  // and scale start from 160.
  if (s_eDataBoxOption == 2 && s_bAtLeastOneDataboxOn && T_INFO_bFCIDNonZero(FCC("SIRO")) && w->s32LeftEdge < 160)
    w->s32LeftEdge = 160;
  w->s32RightEdge = c.s32ClipRight;
  w->s32TopEdge = layer == 38 && spec->activeWindow != 2 ? c.s32ClipTop : half ? 240 : c.s32ClipTop - 56;
  w->s32BottomEdge = half ? 0 : c.s32ClipBottom;
  w->s32Width = w->s32RightEdge - w->s32LeftEdge;
  // Outside layers 62 and 64 the height is measured from the clip top itself, not from the lowered
  // top edge used for placing. The ping calculation in s_vFillSide relies on this height.
  w->s32Height = (half ? w->s32TopEdge : c.s32ClipTop - w->s32TopOffset) - w->s32BottomEdge;
  s_vPlace(w, (w->s32TopEdge - 14 - w->s32BottomEdge) / 2);
  s_vNewPicture(w, &s_SiHeader, s_u32SiZoomBuffer);
  if (w->s32ZoomWidth > 0 && w->s32ZoomWidth <= ROW_MAX && w->s32ZoomHeight > 0) s_vFillSide(w, spec);
  w->bActive = TRUE;
  return TRUE;
}

// ---- down window ----

// The pane's depth lines at quarters of its height, marked on the column entries they fall on.
static void s_vDownDepthMarks(const SI_ZOOM_WINDOW_TYPE* w, COLOR* column)
{
  // A setting of 0 hides the lines. Any other number shows the same three, at the quarters.
  if (SonarViewInfo.u32DepthLines == 0) return;
  const COLOR c = colorSonar(T_N_HISTORY_tTask.u32DIColor == 2 ? COLOR_BLACK : COLOR_WHITE);
  const S32 H = w->s32ZoomHeight, cy = w->ptCursor.y;
  for (S32 k = 1; k <= 3; k++) {
    const S32 lineY = w->s32BottomEdge + 1 + k * (w->s32Height / 4);
    // Entries count from the top of the picture down. With height 100, window bottom 50, cursor
    // 100, factor 2 and a line at 110, the entry is (100 + 50 - 100) - 2 * 10 = 30.
    const S32 e = (H + w->ptWindow.y - cy) - w->s32ZoomFactor * (lineY - cy);
    if (e >= 0 && e < H) column[e] = c;
  }
}

// The down picture's sources and its span of raw samples.
typedef struct {
  const FULL_SCREEN_TSU *left, *right;
  const FULL_SCREEN_TSU* down;  // the third source of transducer 34, or none
  float fMin, fMax;
  S32 height;
} DOWN_SPAN;

enum { DOWN_LEFT = 0, DOWN_RIGHT = 1, DOWN_THIRD = 2, DOWN_SOURCES = 3 };
typedef U8 DOWN_COLUMNS[DOWN_SOURCES][COLUMN_MAX];

// A true down-looking element serves as both sides; otherwise the side beams, and transducer 34
// adds its down beam. FALSE when a source the picture needs is missing.
static bool s_bDownSources(DOWN_SPAN* s)
{
  // With a true down element both pointers name beam 4, so the same column is used for left and
  // right.
  s->left = s_sBeamInfo[s_bIsTrueDI ? 4 : 2].pTSUStore;
  s->right = s_sBeamInfo[s_bIsTrueDI ? 4 : 3].pTSUStore;
  s->down = nullptr;
  if (!s_bIsTrueDI && T_N_HISTORY_u32FetchValid(FCC("YST2"), 0) == 34) {
    s->down = s_sBeamInfo[1].pTSUStore;
    // Transducer 34 needs its down beam: without that store the picture stays blank even when the
    // side beams are there.
    if (s->down == nullptr) return false;
  }
  return s->left != nullptr || s->right != nullptr;
}

static U32 s_u32SampleFactor(const FULL_SCREEN_TSU* store, U32 u32Index)
{
  if (store == nullptr) return 0;
  L_MUTEX_LockWait(RES_TSU);
  const U32 f = store->aTsuStore[u32Index % TSU_COLUMNS].u8SampleFactor;
  L_MUTEX_Unlock(RES_TSU);
  return f;
}

// Stored column u32Index of each source over the span; the third source is counted with the left
// column's sample factor.
static void s_vBuildDownColumn(const DOWN_SPAN& s, U32 u32Index, DOWN_COLUMNS& out)
{
  // The results are ignored on purpose: a missing beam leaves its row zeroed, and the combination
  // then gets zeros for it.
  s_bResampleColumn(s.left, u32Index, s.fMin, s.fMax, false, out[DOWN_LEFT], s.height);
  s_bResampleColumn(s.right, u32Index, s.fMin, s.fMax, false, out[DOWN_RIGHT], s.height);
  s_bResampleColumn(s.down, u32Index, s.fMin, s.fMax, false, out[DOWN_THIRD], s.height,
                    s_u32SampleFactor(s.left ? s.left : s.right, u32Index));
}

// Transducer 34's down beam counts only below the current bottom, less the amplitude adjustment.
static void s_vDownBelowBottom(const DOWN_SPAN& s, U8* column)
{
  const float b = (float)s_u32DepthSamples(s_fCurrentDepth);
  S32 k = 0;
  // With a span from 100 to 300, the bottom at 150 and 200 entries, k is 50 and the first 50
  // entries are cleared at the end. If the bottom isn't inside the span, the whole column is
  // cleared.
  if (s.fMin < b && b < s.fMax)
    k = (S32)((b - s.fMin) / (s.fMax - s.fMin) * (float)s.height);
  else
    memset(column, 0, (size_t)s.height);
  const U32 adjust = T_N_HISTORY_tTask.u32AmplitudeAdjust;
  // Subtraction stops at 0, since the samples are unsigned and would wrap: with an adjustment of
  // 30, a sample of 50 becomes 20 and one of 25 becomes 0.
  for (S32 i = 0; i < s.height; i++) column[i] = column[i] > adjust ? (U8)(column[i] - adjust) : 0;
  memset(column, 0, (size_t)(k < s.height ? k : s.height));
}

static void s_vFillDown(SI_ZOOM_WINDOW_TYPE* w)
{
  DOWN_SPAN src;
  const SONAR_WINDOW* win = s_sBeamInfo[BEAM_DI_DISPLAY].pMain;
  // The edge test also keeps the division for spp from having a zero or negative divisor.
  if (win == nullptr || !s_bDownSources(&src) || w->s32TopEdge <= w->s32BottomEdge) return;
  const S32 f = w->s32ZoomFactor, cx = w->ptCursor.x, cy = w->ptCursor.y, H = w->s32ZoomHeight;
  const float spp = (float)(win->u32LowerSample - win->u32UpperSample) / (float)(w->s32TopEdge - w->s32BottomEdge);
  // The picture's upper edge in samples. With the pane from 0 to 240, 5 samples a pixel, cursor
  // 120, factor 4, window bottom 64 and height 112, it is 5 * (120 - 14) = 530, and fMax is 5 *
  // (14 + 120) = 670. It is limited to 0 at the surface.
  const float lo = spp * ((float)(w->s32TopEdge - cy) - (float)(H + w->ptWindow.y - cy) / (float)f);
  src.fMin = lo > 0 ? lo : 0;
  src.fMax = spp * ((float)(cy - w->ptWindow.y) / (float)f + (float)(w->s32TopEdge - cy));
  src.height = H;
  const S32 view = (S32)w->eView;
  const U32 p = T_N_HISTORY_u32FetchValid(view == 42 ? FCC("SZD3") : view == 61 ? FCC("SZC1") : FCC("SZD2"), 0);
  // Scales the pane width by the share left beside the split: 50 percent gives 2 and 30 gives
  // about 1.43. Other views use 1, and so does a percentage of 100 or more, which avoids dividing
  // by zero.
  const double share = (view == 42 || view == 61 || view == 26) && p < 100 ? 100.0 / (100.0 - p) : 1.0;
  const U32 nextFree = s_u32NextFree(src.left, src.right);
  static DOWN_COLUMNS prevCols, nextCols, cols;
  static U8 combined[COLUMN_MAX];
  static COLOR colours[COLUMN_MAX];
  U32 lastPrev = TSU_COLUMNS;
  for (S32 x = 0; x < w->s32ZoomWidth; x++) {
    // Pings grow newer towards the right. As in the side window, one column moves less than a
    // whole ping, so the shift of the buffers below holds.
    double fPing = ((8 - cx) + share * w->s32Width) - (double)(w->ptWindow.x - cx + x) / f;
    if (s_eDataBoxOption == 2) fPing += 158;
    const U32 prev = s_u32PrevColumn(nextFree, fPing), next = prev == TSU_COLUMNS - 1 ? 0 : prev + 1;
    if (x == 0) s_vBuildDownColumn(src, prev, prevCols);
    if (x == 0 || prev != lastPrev) {
      // Column 0 builds both neighbours. After that the old next columns of the three sources
      // become prev, and only next is read from the stores.
      if (x != 0) memcpy(prevCols, nextCols, sizeof prevCols);
      s_vBuildDownColumn(src, next, nextCols);
    }
    lastPrev = prev;
    memset(cols, 0, sizeof cols);  // the combination reads the down window's whole height
    memset(combined, 0, sizeof combined);
    const double d = floor(fPing + 1) - fPing;
    for (S32 i = 0; i < DOWN_SOURCES; i++) s_vInterpolate(prevCols[i], nextCols[i], cols[i], H, d);
    // Must come before the combination, so that the third beam adds only what is left of it after
    // trimming.
    if (src.down) s_vDownBelowBottom(src, cols[DOWN_THIRD]);
    vCombineDownScanvueBeams(cols[DOWN_LEFT], cols[DOWN_RIGHT], cols[DOWN_THIRD], combined, s_fCurrentDepth, TRUE);
    // Sharpened after combining, so a single history is enough for the three sources.
    s_vSharpen(&s_FilterDown, T_N_HISTORY_tTask.u32DownScanvueFilter, combined, H);
    S_GRAYSCALE_vCategorize(combined, colours, nullptr, (U32)H, w->pGrayScaleTable, (U32)H, s_sBeamInfo[BEAM_DI_DISPLAY].s8Gain);
    s_vDownDepthMarks(w, colours);
    // Entry 0 is the shallowest sample, while row 0 is the bottom of the picture, hence the
    // reversed index.
    for (S32 r = 0; r < H; r++) G_PIXEL_vPutDirect(w->pBitmap, (PIXEL)x, (PIXEL)r, colours[H - 1 - r]);
  }
}

BOOLEAN T_N_HISTORY_bUpdateDiZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  SI_ZOOM_WINDOW_TYPE* w = &DiZoomWin;
  const WINDOW_SPECIFICATION* spec = psWindowSpec;
  S32 factor = 0;
  POINT cursor;
  if (!s_bOpenConditions(T_N_HISTORY_bIsDownImageView(spec->currentLayer, spec->activeWindow), "IDIZ", &factor, &cursor)) {
    w->bActive = FALSE;
    return FALSE;
  }
  const S32 layer = (S32)spec->currentLayer;
  if (layer == 61) cursor.y -= 240;  // the cursor moves over the upper half; the image is below
  // The early return is skipped in layer 61, whose picture is rebuilt on each call. In the other
  // layers it holds until the cursor, the factor or bForceUpdate changes.
  if (!w->bForceUpdate && w->bActive && cursor.x == w->ptCursor.x && cursor.y == w->ptCursor.y && factor == w->s32ZoomFactor &&
      layer != 61)
    return TRUE;
  w->s32ZoomFactor = factor;
  w->ptCursor = cursor;
  w->eView = spec->currentLayer;
  w->bForceUpdate = FALSE;
  w->pGrayScaleTable = &DownScanvueGrayScaleTable[0];
  const WINDOW_LOCATION& c = spec->drawWindow;
  const S32 origin = (S32)T_INFO_u32XOrigin();
  w->s32TopOffset = 0;
  // The larger of the two, so that the area starts no further left than the image itself.
  w->s32LeftEdge = c.s32ClipLeft > origin ? c.s32ClipLeft : origin;
  w->s32RightEdge = c.s32ClipRight;
  w->s32BottomEdge = c.s32ClipBottom;
  w->s32TopEdge = c.s32ClipTop;
  if (layer == 61) {
    w->s32BottomEdge = 0;
    w->s32TopEdge = 240;
  } else if (layer == 33 || layer == 39) {
    // Here the image takes the upper half of the pane, so the bottom edge moves to 3 above the
    // middle.
    w->s32BottomEdge = c.s32ClipBottom + 3 + (c.s32ClipTop - c.s32ClipBottom) / 2;
  } else if (layer == 42) {
    w->s32LeftEdge = (S32)(((U32)origin + (U32)(c.s32ClipRight - c.s32ClipLeft)) >> 1) + 3;
  }
  w->s32Width = w->s32RightEdge - w->s32LeftEdge;
  w->s32Height = (layer == 61 ? w->s32TopEdge : c.s32ClipTop - w->s32TopOffset) - w->s32BottomEdge;
  s_vPlace(w, (w->s32TopEdge - w->s32BottomEdge) / 2);
  s_vNewPicture(w, &s_DiHeader, s_u32DiZoomBuffer);
  // Set before the fill, which turns samples into colours through the down grey scale table.
  T_N_HISTORY_vSetSonarColorTable(T_N_HISTORY_u32FetchValid(FCC("SDSC"), 0), T_N_HISTORY_u32FetchValid(FCC("SDGC"), 0));
  if (w->s32ZoomHeight > 0 && w->s32ZoomHeight <= COLUMN_MAX && w->s32ZoomWidth > 0) s_vFillDown(w);
  w->bActive = TRUE;
  return TRUE;
}

// ---- drawing ----

static void s_vBox(BITMAP* b, U32 colour, S32 x, S32 y, S32 wd, S32 ht)
{
  const POINT p = {x, y};
  G_BOX_vDrawFilled(b, colorSonar(colour), &p, (U32)wd, (U32)ht);
}

static void s_vTick(BITMAP* b, S32 x, S32 y, bool vertical)
{
  s_vBox(b, COLOR_WHITE, x, y, vertical ? 4 : 38, vertical ? 38 : 4);
  // The black core sits one pixel inside the white box all round, leaving a thin white border.
  s_vBox(b, COLOR_BLACK, x + 1, y + 1, vertical ? 2 : 36, vertical ? 36 : 2);
}

static BOOLEAN s_bDraw(BITMAP* pBitmap, SI_ZOOM_WINDOW_TYPE* w, bool bPaneFits, bool bDown, U32* pu32ZoomFactor)
{
  // The factor pointer may be null. When nothing is drawn it receives 0, so the caller can tell
  // that the window is closed.
  if (!w->bActive || !bPaneFits || w->pBitmap == nullptr) {
    if (pu32ZoomFactor) *pu32ZoomFactor = 0;
    return FALSE;
  }
  const POINT& p = w->ptWindow;
  const S32 zw = w->s32ZoomWidth, zh = w->s32ZoomHeight;
  // The boxes are filled and each covers the middle of the one before, so their order matters.
  // What remains is a frame 4 pixels wide, 1 white, 2 black and 1 white, in the margin that
  // s_vPlace kept free. The picture goes on last.
  s_vBox(pBitmap, COLOR_WHITE, p.x - 4, p.y - 4, zw + 8, zh + 8);
  s_vBox(pBitmap, COLOR_BLACK, p.x - 3, p.y - 3, zw + 6, zh + 6);
  s_vBox(pBitmap, COLOR_WHITE, p.x - 1, p.y - 1, zw + 2, zh + 2);
  for (S32 y = 0; y < zh; y++)
    for (S32 x = 0; x < zw; x++)
      G_PIXEL_vPut(pBitmap, (PIXEL)(p.x + x), (PIXEL)(p.y + y), G_PIXEL_colorGetPhysicalPixel(w->pBitmap, (PIXEL)x, (PIXEL)y));
  const S32 cx = w->ptCursor.x, cy = w->ptCursor.y;
  // The tick is 4 wide and centred on the cursor, but it is held inside the pane at either edge.
  const S32 tx = cx >= w->s32RightEdge - 3 ? w->s32RightEdge - 4 : cx <= w->s32LeftEdge + 1 ? w->s32LeftEdge : cx - 2;
  S32 ty = cy >= w->s32TopEdge - 3 ? w->s32TopEdge - 4 : cy < 2 ? 0 : cy - 2;
  // Only the down window's bottom edge can lie partway up the screen, and this keeps the side
  // ticks from dropping below it.
  if (bDown && ty < w->s32BottomEdge + 1) ty = w->s32BottomEdge + 1;
  // Each tick is 38 long and straddles the picture's edge, 25 pixels outside and 13 inside, so it
  // goes on after the frame and the picture. The pairs share one x or one y, so that together they
  // point at the cursor's place in the pane.
  s_vTick(pBitmap, tx, p.y - 25, true);
  s_vTick(pBitmap, tx, p.y + zh - 13, true);
  s_vTick(pBitmap, p.x - 25, ty, false);
  s_vTick(pBitmap, p.x + zw - 13, ty, false);
  if (pu32ZoomFactor) *pu32ZoomFactor = (U32)w->s32ZoomFactor;
  return TRUE;
}

BOOLEAN T_N_HISTORY_bDrawSiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor)
{
  return s_bDraw(pBitmap, &SiZoomWin, T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT), false, pu32ZoomFactor);
}

BOOLEAN T_N_HISTORY_bDrawDiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor)
{
  return s_bDraw(pBitmap, &DiZoomWin, T_N_HISTORY_bIsDownImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT), true, pu32ZoomFactor);
}
