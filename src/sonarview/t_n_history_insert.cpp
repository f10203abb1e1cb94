// Column insertion: the processing task hands over each processed ping of a data beam; it is
// cut and resampled for every window of the beam, coloured, drawn or blended into the history
// bitmaps, kept in the beam's column store, and the fish history follows. Locks: RES_TSU is
// held over a whole column step (so that a full redraw, which takes it too, never sees a
// store and a bitmap one column apart), each bitmap operation takes RES_HISTORY inside it, and
// RES_S_INFO is taken only for the range updates after the columns.
#include "t_n_history_insert.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "g_color.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_filter.h"
#include "s_fishid.h"
#include "s_fresamp.h"
#include "s_grayscale.h"
#include "s_transducer.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_nbr.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_view.h"
#include "t_view_review.h"
#include "t_n_process.h"
#include "t_startup.h"
#include "u_ping.h"
#include "u_shutdown.h"


// Turns the pings of a data beam into picture columns. T_N_HISTORY_vAddColumns runs the requested
// columns one by one, then updates the temperature chart and the ranges and may ask for a redraw.
// For each column a provider fills the store column and the sample buffers, the grayscale step
// makes colours of them, and these are drawn into the beam's own windows or blended into those of
// a display beam. Buffers and colour columns are shared by the beams and outlive a call, so a
// group's completing beam has to come last: it repaints the column from its members' latest
// colours and steps the ring.
enum { COLUMN = COLOR_COLUMN_LENGTH, DOWN_COLUMN_MAX = 480, DOWN_FILTER_ROW = 480 };
enum { SOURCE_DOWN = 1, SOURCE_SIDE = 2, MSS_TRANSDUCER = 16, COLOR_BELOW_BOTTOM = 32, COLOR_DEPTH_MARK = 35 };
enum { TSU_LAST = TSU_COLUMNS - 1 };

float fTemperatureReading[TEMPERATURE_READINGS];
float fMinTemperatureReading = 0, fMaxTemperatureReading = 0;
U32 u32TemperatureRange = 10;
BOOLEAN bInitialTemperatureCycle = TRUE;
// Until the first reading the chart finds no reading anywhere.
static const bool s_bTemperatureEmpty = [] {
  for (float& r : fTemperatureReading) r = NO_TEMPERATURE_READING;
  return true;
}();

// Scratch buffers shared by all beams. Their content belongs to the beam being processed and holds
// only from the fetch to the colouring of the same column, both under RES_TSU.
static U8 au8MainColumn[COLUMN + 1], au8ZoomColumn[COLUMN + 1], au8DownScanvueColumn[COLUMN + 1];
// Unlike the scratch buffers, these carry data from one beam's call to the next: the 2-D and left
// side columns wait here until the right side beam's call combines them.
static U8 au8DownScanvueColumnSave[COLUMN], au8DownScanvueColumn2DSave[COLUMN], au8DownScanvueSideSave[COLUMN];
static U8 au8LowerColumn[COLUMN + 1], au8UpperColumn[COLUMN + 1], u8TsuRedrawColumn[COLUMN + 1];
// Holds a pixel row of the down window, not a sample number: the row where the beam's last depth
// mark ended.
static S32 lastDepthSample[NUM_DATA_BEAMS];
// The sharpening filter keeps its three rows SIDE_FILTER_ROW_PIXELS apart, whatever the column length.
static U8 su8Filter[3 * SIDE_FILTER_ROW_PIXELS];
static S32 s32Line = 0;
static BOOLEAN sbDiFilterNeedsInit = TRUE;
// A window with no history: beams without a window of their own still give valid lengths.
static SONAR_WINDOW default_sonar_window = {
    SONAR_WINDOW_FREE, {nullptr, 0, RES_HISTORY}, FALSE, FALSE, 0, 0, 0, 0, 0, 0, HISTORY_ROWS, 0, FALSE};
// While this is null, s_eFetch uses T_N_PROCESS_eGetDataForDisplay.
static COLUMN_PROVIDER* s_pfnProvider = nullptr;

// ---- small helpers ----------------------------------------------------------------------

static bool s_bIn(U8 v, std::initializer_list<U8> ids)
{
  for (U8 id : ids)
    if (v == id) return true;
  return false;
}

BOOLEAN bSideImagingTransducer(U8 id) { return s_bIn(id, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}); }
BOOLEAN bDownImagingTransducer(U8 id) { return s_bIn(id, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37}); }

const GRAYSCALE_TABLE* pGrayScaleTableForBeam(BEAM Beam)
{
  const U8 side = S_TRANSDUCER_u8CurrentTransducer(SOURCE_SIDE);
  const U8 down = S_TRANSDUCER_u8CurrentTransducer(SOURCE_DOWN);
  switch (Beam) {
    case BEAM_SIDE_LEFT: return bSideImagingTransducer(side) ? &SidescanGrayScaleTable[0] : &StandardBeamGrayScaleTable;
    case BEAM_SIDE_RIGHT:
      return bSideImagingTransducer(side) || bSideImagingTransducer(down) ? &SidescanGrayScaleTable[0]
                                                                          : &StandardBeamGrayScaleTable;
    case BEAM_DOWN_IMAGING:
      return bDownImagingTransducer(down) ? &SidescanGrayScaleTable[0] : &StandardBeamGrayScaleTable;
    case BEAM_DI_DISPLAY: return &DownScanvueGrayScaleTable[0];
    default: return &StandardBeamGrayScaleTable;
  }
}

// The first step gives the two-way travel time in microseconds for a speed in metres per second;
// one sample is 26 of them, and adding 13 rounds to the nearest. At 1500 m/s, 10 m gives 13333,
// then 13346 / 26 = 513 samples.
U32 u32MetresToSamples(float fMetres)
{
  const U32 speed = g_u32SpeedOfSoundInWater ? g_u32SpeedOfSoundInWater : 1;
  // Written as a negated test so that NaN also ends as 0 rather than being converted to an
  // integer.
  if (!(fMetres > 0)) return 0;
  return ((U32)floor(2000000.0 * fMetres / speed) + 13) / 26;
}

// Finds the column written just before the given one. Forward scrolling fills the ring upwards, so
// that is the next lower index; reverse scrolling fills it downwards, so it is the next higher
// one. Forward from column 0 it is TSU_LAST, and an index past the end also comes back into the
// ring.
U32 u32TsuNeighbour(U32 u32Column, BOOLEAN bReverse)
{
  if (bReverse) return u32Column >= (U32)TSU_LAST ? 0 : u32Column + 1;
  return u32Column == 0 || u32Column > (U32)TSU_LAST ? (U32)TSU_LAST : u32Column - 1;
}

// The cap keeps each length within the column buffers, which hold COLUMN entries.
static U32 s_u32Len(const SONAR_WINDOW* w)
{
  return w->u32HistoryHeight > (U32)COLUMN ? (U32)COLUMN : w->u32HistoryHeight;
}
static BOOLEAN s_bPlayback(void) { return U_PING_eGetSystemState() == STATE_PLAYBACK; }
static BOOLEAN s_bHasHistory(const SONAR_WINDOW* w) { return w != nullptr && w->ScreenHistory.pBmp != nullptr; }
// Rows count upwards from the bottom of the bitmap, and a window's picture fills the topmost rows.
// A bitmap 600 high with a length of 480 has top row 599 and bottom row 120. Both helpers read
// pBmp, so s_bHasHistory has to be checked first.
static U32 s_u32Top(const SONAR_WINDOW* w) { return (U32)w->ScreenHistory.pBmp->pixels_high_full_screen - 1; }
static U32 s_u32Bottom(const SONAR_WINDOW* w) { return s_u32Top(w) + 1 - s_u32Len(w); }

// ---- per-column operations on one history -------------------------------------------------

U32 u32HistoryColumnClamped(SONAR_HISTORY* h)
{
  // A reshape to fewer columns can leave the ring position past the new width; writing there
  // would land in the next window's picture.
  if (h->u16NextFreeColumn >= (U32)h->pBmp->pixels_wide) h->u16NextFreeColumn = 0;
  return h->u16NextFreeColumn;
}

static void s_vLock(SONAR_HISTORY* h) { L_MUTEX_LockWait((MUTEX)h->Resource); }
static void s_vUnlock(SONAR_HISTORY* h) { L_MUTEX_Unlock((MUTEX)h->Resource); }

// Rows [lower, upper] of the column, clipped to the bitmap; false when nothing is left.
static bool s_bRows(const BITMAP* b, U32 upper, U32 lower, S32* top, S32* bottom)
{
  *top = (S32)upper < b->pixels_high_full_screen ? (S32)upper : b->pixels_high_full_screen - 1;
  *bottom = (S32)lower;
  return *top >= *bottom;
}

// Moves the ring position one column in the scroll direction; the caller holds the bitmap's lock.
// In a bitmap 300 wide, forward goes from 299 to 0 and reverse from 0 to 299.
static void s_vStep(SONAR_HISTORY* h)
{
  const U32 x = h->u16NextFreeColumn, wide = (U32)h->pBmp->pixels_wide;
  if (s_bReverseScroll)
    h->u16NextFreeColumn = (U16)(x == 0 || x >= wide ? wide - 1 : x - 1);
  else
    h->u16NextFreeColumn = (U16)(x + 1 >= wide ? 0 : x + 1);
}

// Writes the full height of the bitmap, with background outside the given rows, so nothing of the
// ring's previous lap shows through. Entry 0 of the column belongs to upperPixel. This routine
// steps the ring itself, whereas blending and clearing do not.
void vDrawColumnInHistory(const COLOR* pColumn, SONAR_HISTORY* h, U32 upperPixel, U32 lowerPixel)
{
  if (h->pBmp == nullptr) return;
  s_vLock(h);
  BITMAP* b = h->pBmp;
  const S32 x = (S32)u32HistoryColumnClamped(h);
  const S32 stride = (S32)b->__u32PixelWidthOfBuffer;
  // The pointer starts at the top row and moves on by one buffer row for each step down in y,
  // which saves an address calculation for each pixel.
  COLOR* p = G_BMP_pLogical(b, x, b->pixels_high_full_screen - 1);
  for (S32 y = b->pixels_high_full_screen - 1; y >= 0; y--, p += stride)
    *p = (y <= (S32)upperPixel && y >= (S32)lowerPixel) ? pColumn[upperPixel - (U32)y] : BackGroundColor;
  s_vStep(h);
  s_vUnlock(h);
}

// Lets several beams paint the same column, so it leaves the ring position alone; the step follows
// once the group is complete.
void vBlendColumnInHistory(BOOLEAN bNoiseTooHigh, BLENDING_FUNCTION* pfBlend, U32 lowerSample, U32 upperSample,
                           U32 lowerPixel, U32 upperPixel, SONAR_HISTORY* h, const COLOR* pColumn)
{
  S32 top, bottom;
  if (h->pBmp == nullptr || pfBlend == nullptr || !s_bRows(h->pBmp, upperPixel, lowerPixel, &top, &bottom)) return;
  s_vLock(h);
  BITMAP* b = h->pBmp;
  const S32 x = (S32)u32HistoryColumnClamped(h);
  const U32 n = upperPixel - lowerPixel;
  // Samples per pixel in 256ths, which keeps the loop in integers. Samples 0 to 1000 over 479
  // steps give 534, so row 240 stands for sample 240 * 534 / 256 = 500. A column of a single row
  // has n = 0 and must not divide.
  const U32 step = n ? ((lowerSample - upperSample) * 256) / n : 0;
  for (S32 y = top; y >= bottom; y--) {
    // Counted from the unclipped upper row, so that a window taller than the bitmap loses its
    // first entries instead of shifting the picture.
    const U32 i = upperPixel - (U32)y;
    const COLOR c = pfBlend(pColumn[i], upperSample + (i * step) / 256, bNoiseTooHigh);
    // A background result is not written, so what an earlier member painted in this pixel stays.
    if (c != BackGroundColor) *G_BMP_pLogical(b, x, y) = c;
  }
  s_vUnlock(h);
}

void vClearColumnInHistory(U32 upperPixel, SONAR_HISTORY* h, U32 lowerPixel)
{
  S32 top, bottom;
  if (h->pBmp == nullptr || !s_bRows(h->pBmp, upperPixel, lowerPixel, &top, &bottom)) return;
  s_vLock(h);
  const S32 x = (S32)u32HistoryColumnClamped(h);
  for (S32 y = top; y >= bottom; y--) *G_BMP_pLogical(h->pBmp, x, y) = BackGroundColor;
  s_vUnlock(h);
}

void vAdvanceHistory(SONAR_HISTORY* h)
{
  if (h->pBmp == nullptr) return;
  s_vLock(h);
  u32HistoryColumnClamped(h);
  s_vStep(h);
  s_vUnlock(h);
}

// Repeats the column drawn last, which lies to the left when scrolling forward and to the right in
// reverse, and then steps. The choice has to match s_vStep, or the copy would come from the oldest
// column.
void vDuplicateColumnInHistory(SONAR_HISTORY* h)
{
  if (h->pBmp == nullptr) return;
  s_vLock(h);
  const U32 x = u32HistoryColumnClamped(h), wide = (U32)h->pBmp->pixels_wide;
  U32 prev;
  if (s_bReverseScroll)
    prev = x + 1 >= wide ? 0 : x + 1;
  else
    prev = x == 0 ? wide - 1 : x - 1;
  G_BMP_vCopyRegion(h->pBmp, h->pBmp, (PIXEL)prev, (PIXEL)x, 1);
  s_vStep(h);
  s_vUnlock(h);
}

// Whole-window forms over a window's length.
static void s_vDrawWindow(SONAR_WINDOW* w, const COLOR* col)
{
  vDrawColumnInHistory(col, &w->ScreenHistory, s_u32Top(w), s_u32Bottom(w));
}
static void s_vClearWindow(SONAR_WINDOW* w) { vClearColumnInHistory(s_u32Top(w), &w->ScreenHistory, s_u32Bottom(w)); }
// The routine called here takes the lower limit before the upper one, for samples as well as
// pixels, while this wrapper takes the upper first.
static void s_vBlendWindow(SONAR_WINDOW* w, BLENDING_FUNCTION* f, BOOLEAN noise, U32 upper, U32 lower, const COLOR* col)
{
  vBlendColumnInHistory(noise, f, lower, upper, s_u32Bottom(w), s_u32Top(w), &w->ScreenHistory, col);
}

// ---- one column of one beam ----------------------------------------------------------------

typedef struct {
  BEAM display;     // the display beam of the group, or BEAM_NONE
  BEAM members[2];  // data beams whose newest columns go into it
  U32 count;
  bool completes;  // this beam's call finishes the display column
} BLEND_GROUP;

// Says where a beam's column is blended and whether its call ends the display column. Of a pair,
// the second beam does: high frequency for the 2-D blend, the right side for the down image. A
// beam without a group has a count of 0, so nothing is blended for it. Where count is 1 the second
// member is only filler.
static BLEND_GROUP s_group(BEAM Beam)
{
  switch (Beam) {
    case BEAM_LOW_FREQUENCY:
    case BEAM_HIGH_FREQUENCY: return {BEAM_2D_BLEND, {0, 1}, 2, Beam == BEAM_HIGH_FREQUENCY};
    case BEAM_SIDE_LEFT:
    case BEAM_SIDE_RIGHT:
      if (s_bIsTrueDI) return {s_sBeamInfo[0].beamBlend, {0, 0}, 1, false};
      return {BEAM_DI_DISPLAY, {2, 3}, 2, Beam == BEAM_SIDE_RIGHT};
    case BEAM_DOWN_IMAGING: return {BEAM_DI_DISPLAY, {4, 4}, 1, true};
    default: return {BEAM_NONE, {0, 0}, 0, false};
  }
}

// During an end fill a window stops taking columns once its ring position is 1, so the fill cannot
// run round the ring over itself.
static bool s_bEndFillBlocks(const SONAR_WINDOW* w) { return s_bEndFill && w->ScreenHistory.u16NextFreeColumn == 1; }

// The comparisons rely on the order of the beam numbers: the two 2-D beams first, then the two
// side beams. Each pair shares one bit of the network ping mask.
static U32 s_u32NetworkBit(BEAM Beam)
{
  if (Beam <= BEAM_HIGH_FREQUENCY) return 1u << 1;
  if (Beam <= BEAM_SIDE_RIGHT) return 1u << 4;
  return 1u << 2;
}

// The sample bytes and the sample factor stay as they are. A count of 0 samples is enough, because
// s_bStoredColumn then finds no valid data in the column.
static void s_vEmptyStoreColumn(TSU_STORE_COLUMN* c)
{
  c->u32SamplesInStore = 0;
  c->Location.bPositionValid = FALSE;
  c->bNoiseTooHighForBlend = FALSE;
  c->fDepthMetres = 0;
  c->u32TimeStamp = 0;
  c->HeadingSource = HEADING_SOURCE_NO_DATA;
  c->fHeadingTrueDegrees = 0;
  c->u32PingIndex = 0;
}

// Gives 0 above the window and the full length below it, in between the nearest row. With 0 to 20
// m over 480 rows, 5 m is row 120. When both limits are equal, one of the first two tests returns,
// so the division never sees a span of 0.
static U32 s_u32DepthToPixel(float depth, const SONAR_WINDOW* w)
{
  const U32 len = s_u32Len(w);
  if (depth < w->fUpperDisplayedMetres) return 0;
  if (depth >= w->fLowerDisplayedMetres) return len;
  const float span = w->fLowerDisplayedMetres - w->fUpperDisplayedMetres;
  return (U32)floor((depth - w->fUpperDisplayedMetres) * (float)len / span + 0.5f);
}

// The newest of the four store columns before j with a depth, else the fifth.
static float s_fBottomFromStore(const FULL_SCREEN_TSU* s, U32 j)
{
  U32 c = j;
  for (U32 k = 0; k < 4; k++) {
    c = u32TsuNeighbour(c, s_bReverseScroll);
    if (s->aTsuStore[c].fDepthMetres != 0) return s->aTsuStore[c].fDepthMetres;
  }
  // This one is returned without a test and may be 0, which s_u32BottomBlackPixel takes as no
  // known bottom.
  return s->aTsuStore[u32TsuNeighbour(c, s_bReverseScroll)].fDepthMetres;
}

// The window length stands for no bottom inside the window. It is the answer when the option is
// off, for the excluded beams, and when the recent store columns hold no depth.
static U32 s_u32BottomBlackPixel(BEAM Beam, const SONAR_WINDOW* w, const FULL_SCREEN_TSU* s, U32 j)
{
  const bool excluded = Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT || (Beam == BEAM_DOWN_IMAGING && s_bIsTrueDI);
  if (SonarViewInfo.BottomView != POST_PROCESS_BOTTOM_BLACK || excluded) return s_u32Len(w);
  const float depth = s_fBottomFromStore(s, j);
  return depth > 0 ? s_u32DepthToPixel(depth, w) : s_u32Len(w);
}

// Samples of the horizontal distance to the window's lower depth in terrain mode.
static U32 s_u32TerrainSamples(const SONAR_WINDOW* w)
{
  // The lower limit is a slant range and the depth one leg of a right triangle, so the other leg
  // is the distance along the bottom. A range of 50 m over a depth of 30 m leaves 40 m, which is
  // 2051 samples at 1500 m/s.
  const float r = w->fLowerDisplayedMetres, d = s_fCurrentDepth;
  // With the bottom at or beyond the range there is no horizontal distance, and the root would be
  // of a negative number.
  if (d >= r) return 0;
  return u32MetresToSamples(sqrtf(r * r - d * d));
}

static bool s_bTerrainBeam(BEAM Beam)
{
  if (!T_N_HISTORY_tTask.bTerrainMode || Beam < BEAM_SIDE_LEFT || Beam > BEAM_DOWN_IMAGING) return false;
  return bSideImagingTransducer(S_TRANSDUCER_u8CurrentTransducer(SOURCE_SIDE));
}

// After s_destinations, main is never null but may be the default window, which has no bitmap. The
// other four may be null.
typedef struct {
  SONAR_WINDOW* main;
  SONAR_WINDOW* zoom;
  SONAR_WINDOW* down;
  SONAR_WINDOW* lower;
  SONAR_WINDOW* upper;
} DESTINATIONS;

// A beam's own main and zoom windows come first, and its display beam's stand in where it has
// none.
static DESTINATIONS s_destinations(BEAM Beam)
{
  const BEAM_INFO* b = &s_sBeamInfo[Beam];
  const BEAM_INFO* d = b->beamBlend < NUM_BEAMS ? &s_sBeamInfo[b->beamBlend] : nullptr;
  DESTINATIONS r = {b->pMain, b->pZoom, nullptr, b->pLowerMain, b->pUpperMain};
  if (r.main == nullptr) r.main = d ? d->pMain : nullptr;
  if (r.main == nullptr) {
    // The default window supplies lengths for the fetch, so the store goes on filling for a beam
    // that no window shows. Nothing is drawn, since s_bHasHistory refuses a window without a
    // bitmap.
    r.main = &default_sonar_window;
    r.lower = r.upper = nullptr;
  }
  if (r.zoom == nullptr && d) r.zoom = d->pZoom;
  if (b->beamBlend == BEAM_DI_DISPLAY) r.down = s_sBeamInfo[BEAM_DI_DISPLAY].pMain;
  return r;
}

// The first two fields select the part of the ping, length and dest the part of the zoom buffer it
// is stretched over.
typedef struct {
  U32 offset, samples, length;
  U8* dest;
} CUT;

// The zoom band; with the bottom-following zoom it sits around the beam's bottom, and when the
// bottom is shallower than the band's top the missing part leads with zeros.
static CUT s_zoomCut(BEAM Beam, const SONAR_WINDOW* z)
{
  const U32 len = s_u32Len(z);
  if (!SonarViewInfo.bFloorholdZoom)
    return {z->u32UpperSample, z->u32LowerSample - z->u32UpperSample, len, au8ZoomColumn};
  // In this mode the window's two sample numbers are distances above and below the bottom, not
  // depths. A bottom at 300 with 100 above and 50 below gives offset 200 and 150 samples.
  const U32 D = T_N_PROCESS_u32GetSmoothedDepthInSamples(Beam), U = z->u32UpperSample, L = z->u32LowerSample;
  if (D >= U) return {D - U, U + L, len, au8ZoomColumn};
  // Rows that would lie above the surface. With the bottom at 40, 100 above, 60 below and 480
  // rows, k = 480 * 60 / 160 = 180, and samples 0 to 100 fill the other 300 rows.
  const U32 k = U + L ? len * (U - D) / (U + L) : 0;
  memset(au8ZoomColumn, 0, k);
  return {0, D + L, len - k, au8ZoomColumn + k};
}

static void s_vFilterDown(U8* col)
{
  if (T_N_HISTORY_tTask.u32DownScanvueFilter == 0) return;
  if (sbDiFilterNeedsInit) {
    memset(su8Filter, 0, sizeof su8Filter);
    s32Line = 0;
    sbDiFilterNeedsInit = FALSE;
  }
  static U8 out[DOWN_FILTER_ROW];
  // Works on a full row of DOWN_FILTER_ROW bytes even for a shorter window, so col must be at
  // least that long. The line counter and the filter rows persist between columns, which is why
  // both are reset together.
  S_FILTER_v2D_Side_Imaging_Filter(DOWN_FILTER_ROW, col, out, (FILTER_TYPE)T_N_HISTORY_tTask.u32DownScanvueFilter,
                                   &s32Line, su8Filter, DOWN_FILTER_ROW);
  memcpy(col, out, DOWN_FILTER_ROW);
}

// Step 7 and 8 of a new column: the down-looking colour column and its depth mark.
static void s_vDownColumn(BEAM Beam, const SONAR_WINDOW* down, U32 bottomPixel, const TSU_STORE_COLUMN* stored)
{
  const U32 len = s_u32Len(down);
  bool composed = false;
  // The column is only set aside here; the right side beam's call uses it later. If no newer one
  // has come by then, the saved column is used again.
  if (Beam == BEAM_HIGH_FREQUENCY) memcpy(au8DownScanvueColumn2DSave, au8DownScanvueColumn, len);
  if (!s_bIsTrueDI && Beam == BEAM_SIDE_LEFT) memcpy(au8DownScanvueSideSave, au8DownScanvueColumn, len);
  if (!s_bIsTrueDI && Beam == BEAM_SIDE_RIGHT) {
    vCombineDownScanvueBeams(au8DownScanvueSideSave, au8DownScanvueColumn, au8DownScanvueColumn2DSave,
                             au8DownScanvueColumnSave, s_fCurrentDepth, FALSE);
    composed = true;
  }
  if (s_bIsTrueDI && Beam == BEAM_DOWN_IMAGING) {
    memcpy(au8DownScanvueColumnSave, au8DownScanvueColumn, len);
    composed = true;
  }
  if (!composed) return;
  // The filter works on amplitudes, so it has to run before the column is turned into colours.
  s_vFilterDown(au8DownScanvueColumnSave);
  S_GRAYSCALE_vCategorize(au8DownScanvueColumnSave, s_aColorColumnDownScanvue, nullptr, len,
                          &DownScanvueGrayScaleTable[0], bottomPixel, 0);
  if (!T_N_HISTORY_tTask.bDrawDepthLine) return;
  S32 pixel = (S32)s_u32DepthToPixel(stored->fDepthMetres, down);
  // Without a depth the mark stays on its last row instead of jumping to the top.
  if (stored->fDepthMetres == 0) pixel = lastDepthSample[Beam];
  // The mark covers all rows between the last and the new one, so the depth line has no gaps on a
  // slope: from row 100 to 104 it paints 100 to 104. The loop's second test cuts it off at the
  // window's end.
  const S32 from = lastDepthSample[Beam] < pixel ? lastDepthSample[Beam] : pixel;
  const S32 to = lastDepthSample[Beam] < pixel ? pixel : lastDepthSample[Beam];
  for (S32 i = from; i <= to && i < (S32)len; i++)
    s_aColorColumnDownScanvue[i] = gCOLOR_pcolColorTable[COLOR_DEPTH_MARK];
  lastDepthSample[Beam] = pixel;
}

static void s_vFishOfNewColumn(BEAM Beam)
{
  BEAM_INFO* b = &s_sBeamInfo[Beam];
  S_FISHID_vAddFishTargetListToHistory(&b->FishHistory, &b->FishList);
  if (SonarViewInfo.bFishID) S_FISHID_vCheckAlarm(&b->FishHistory, (FISH_SIZE_ALARM)T_N_HISTORY_tTask.FishAlarmSize);
  if (b->beamBlend >= NUM_BEAMS) return;
  BEAM_INFO* d = &s_sBeamInfo[b->beamBlend];
  if (!d->bFishListDirty) {
    S_FISHID_vCopyFishTargetList(&d->FishList, &b->FishList);
    d->bFishListDirty = TRUE;
  } else {
    S_FISHID_vMergeFishTargetLists(&d->FishList, &b->FishList);
  }
  // The display beam keeps a fish history of its own, so links to earlier instances taken over
  // from the data beam's list are dropped.
  for (U32 i = 0; i < FISH_TARGETS_PER_PING; i++) d->FishList.target[i].pPreviousInstance = nullptr;
}

// Steps 5 to 9 of a new column.
static void s_vColourNewColumn(BEAM Beam, const DESTINATIONS& dst, const FULL_SCREEN_TSU* s, U32 j)
{
  const BEAM_INFO* b = &s_sBeamInfo[Beam];
  const GRAYSCALE_TABLE* table = pGrayScaleTableForBeam(Beam);
  const U32 bottom = s_u32BottomBlackPixel(Beam, dst.main, s, j);
  S_GRAYSCALE_vCategorize(au8MainColumn, s_aColorColumnMain[Beam], nullptr, s_u32Len(dst.main), table, bottom,
                          b->s8Gain);
  // The two extra panes pass their own length as the bottom row, so the black-bottom option does
  // not apply to them.
  if (CurrentView == 38) {
    if (dst.lower)
      S_GRAYSCALE_vCategorize(au8LowerColumn, s_aColorColumnMainLower[Beam], nullptr, s_u32Len(dst.lower), table,
                              s_u32Len(dst.lower), b->s8Gain);
    if (dst.upper)
      S_GRAYSCALE_vCategorize(au8UpperColumn, s_aColorColumnMainUpper[Beam], nullptr, s_u32Len(dst.upper), table,
                              s_u32Len(dst.upper), b->s8Gain);
  }
  // The filter and the composition handle at most 480 rows, so a taller down window gets no new
  // down column.
  if (dst.down && s_u32Len(dst.down) <= DOWN_COLUMN_MAX)
    s_vDownColumn(Beam, dst.down, s_u32BottomBlackPixel(Beam, dst.down, s, j), &s->aTsuStore[j]);
  if (dst.zoom) {
    const U32 zb = s_u32BottomBlackPixel(Beam, dst.zoom, s, j);
    S_GRAYSCALE_vCategorize(au8ZoomColumn, s_aColorColumnZoom[Beam], nullptr, s_u32Len(dst.zoom), table, zb, b->s8Gain);
  }
  s_vFishOfNewColumn(Beam);
}

// Step 10: the store ring, and in reverse playback the items the stored column carries.
static void s_vAdvanceStore(BEAM Beam, FULL_SCREEN_TSU* s, U32 j, bool newColumn, bool pinging)
{
  if (!s_bReverseScroll) {
    s->u32NextFreeColumn = j >= (U32)TSU_LAST ? 0 : j + 1;
    if (s->u32ColumnsInUse < TSU_COLUMNS) s->u32ColumnsInUse++;
  } else {
    s->u32NextFreeColumn = j == 0 ? (U32)TSU_LAST : j - 1;
    // Looks one column further in the direction of travel: from j = 10 the ring moves to 9, and
    // position, heading and depth come from column 8.
    const TSU_STORE_COLUMN* c = &s->aTsuStore[u32TsuNeighbour(s->u32NextFreeColumn, FALSE)];
    if (c->Location.bPositionValid) {
      H_DATABASE_bUpdateValueS32(FCC("ILAT"), c->Location.s32LatitudeMM, P_NORMAL);
      H_DATABASE_bUpdateValueS32(FCC("ILON"), c->Location.s32LongitudeMM, P_NORMAL);
      H_DATABASE_bUpdateValueFloat(FCC("IHDG"), c->fHeadingTrueDegrees, P_NORMAL);
      if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) T_VIEW_vRequestViewRedraw();
    }
    // Indexed by beam. The side beams have no key and therefore publish no depth.
    static const char* const depthKey[NUM_DATA_BEAMS] = {"IDE8", "IDE2", nullptr, nullptr, "IDE4"};
    if (depthKey[Beam]) {
      T_N_PROCESS_vUpdateDepthInDatabase(c->fDepthMetres);
      const char* k = depthKey[Beam];
      H_DATABASE_bUpdateValueFloat(FOURCC(k[0], k[1], k[2], k[3]), c->fDepthMetres, P_NORMAL);
    }
  }
  // The reverse branch above leaves the count alone, so the new columns of a reverse end fill are
  // counted here.
  if (s_bEndFill && newColumn && s->u32ColumnsInUse < TSU_COLUMNS) s->u32ColumnsInUse++;
  // Outside an end fill, playback without new data uses up the stored columns. When the count
  // reaches 0 in reverse, s_vPlaybackBookkeeping reports the beginning.
  if (s_bPlayback() && !s_bEndFill && !pinging && !newColumn && s->u32ColumnsInUse > 0)
    s->u32ColumnsInUse--;
}

// Step 11: in reverse playback the column entering at the far edge comes from the store.
static bool s_bStoredColumn(BEAM Beam, const SONAR_WINDOW* w, const FULL_SCREEN_TSU* s, COLOR* out)
{
  if (!s_bHasHistory(w)) return false;
  // The column one window width behind the ring position. Next column 100 and a width of 300 give
  // the ring size less 200; adding the ring size first keeps the unsigned subtraction from going
  // below 0.
  const U32 k =
      (s->u32NextFreeColumn + TSU_COLUMNS - (U32)w->ScreenHistory.pBmp->pixels_wide % TSU_COLUMNS) % TSU_COLUMNS;
  const TSU_STORE_COLUMN* c = &s->aTsuStore[k];
  const U32 f = c->u8SampleFactor;
  // A factor of 0 marks a column without usable data, and the divisions below need a factor.
  if (f == 0) return false;
  // The store keeps one value for every f samples, so window samples are divided by f: upper
  // sample 400 with a factor of 4 starts at stored value 100.
  const U32 offset = w->u32UpperSample / f;
  const U32 valid = c->u32SamplesInStore > offset ? c->u32SamplesInStore - offset : 0;
  const U32 len = s_u32Len(w);
  S_FRESAMPLE_vFastResample(c->au8Data + (offset < c->u32TSUDataLength ? offset : 0),
                            (w->u32LowerSample - w->u32UpperSample) / f, valid, u8TsuRedrawColumn, len);
  S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, out, nullptr, len, pGrayScaleTableForBeam(Beam), len, 0);
  return true;
}

static ACCUMULATOR_STATUS s_eFetch(BEAM Beam, const DESTINATIONS& dst, TSU_STORE_COLUMN* col, BOOLEAN* pbNoise)
{
  const SONAR_WINDOW* m = dst.main;
  U32 mainSamples = m->u32LowerSample - m->u32UpperSample;
  if (s_bTerrainBeam(Beam)) mainSamples = s_u32TerrainSamples(m);
  const CUT zoom = dst.zoom ? s_zoomCut(Beam, dst.zoom) : CUT{0, 0, 0, nullptr};
  const SONAR_WINDOW* d = dst.down;
  // The provider fills the store column and all the sample buffers in one call. A window that does
  // not exist is passed as a null buffer with length 0.
  COLUMN_PROVIDER* provider = s_pfnProvider ? s_pfnProvider : T_N_PROCESS_eGetDataForDisplay;
  return provider(Beam, col, au8MainColumn, m->u32UpperSample, mainSamples, zoom.dest, zoom.offset, zoom.samples,
                  d ? au8DownScanvueColumn : nullptr, d ? d->u32UpperSample : 0,
                  d ? d->u32LowerSample - d->u32UpperSample : 0, &s_sBeamInfo[Beam].FishList, s_u32Len(m), zoom.length,
                  d ? s_u32Len(d) : 0, bForceResample, pbNoise, dst.lower ? au8LowerColumn : nullptr,
                  dst.lower ? s_u32Len(dst.lower) : 0, dst.upper ? au8UpperColumn : nullptr,
                  dst.upper ? s_u32Len(dst.upper) : 0);
}

// Fetches this beam's column and keeps the store and fish history in step. RES_TSU is held.
// pinging: the beam counts as pinging for this column (see vProcessAccumulators); *pbPing:
// the column came from a new ping.
static bool s_bGetAccumulatorAndResample(BEAM Beam, bool pinging, BOOLEAN* pbNoise, bool* pbPing)
{
  BEAM_INFO* b = &s_sBeamInfo[Beam];
  FULL_SCREEN_TSU* s = b->pTSUStore;
  const DESTINATIONS dst = s_destinations(Beam);
  const U32 j = s->u32NextFreeColumn % TSU_COLUMNS;
  const ACCUMULATOR_STATUS st = s_eFetch(Beam, dst, &s->aTsuStore[j], pbNoise);
  bool newColumn = st == ACCUMULATOR_HAD_NEW_DATA;
  *pbPing = newColumn;
  // Nothing arrived, or the beam is idle both here and in the network ping mask. The slot may
  // still hold a column from the ring's previous lap, so it is emptied, and the fish history gets
  // an empty entry to stay in step.
  if (st == ACCUMULATOR_HAD_NO_DATA ||
      (st == ACCUMULATOR_HAD_NO_NEW_DATA && !pinging && !(T_N_HISTORY_tTask.u32NetworkPingMask & s_u32NetworkBit(Beam)))) {
    s_vEmptyStoreColumn(&s->aTsuStore[j]);
    S_FISHID_vAddEmptyFishTargetListToHistory(&b->FishHistory);
  } else if (st == ACCUMULATOR_HAD_NO_NEW_DATA) {
    // The window repeats its last column in this case, so the store repeats it too; otherwise a
    // full redraw would show something else than the scrolled picture.
    S_TSU_vCopyTsuColumn(&s->aTsuStore[j], &s->aTsuStore[u32TsuNeighbour(j, s_bReverseScroll)]);
    S_FISHID_vDuplicateFishTargetListInHistory(&b->FishHistory);
  } else {
    s_vColourNewColumn(Beam, dst, s, j);
  }
  s_vAdvanceStore(Beam, s, j, newColumn, pinging);
  // In reverse playback the picture shows stored columns, so the result now tells whether one was
  // found. *pbPing keeps the answer about the ping.
  if (s_bPlayback() && s_bReverseScroll && !s_bEndFill) {
    const SONAR_WINDOW* z =
        b->pZoom ? b->pZoom : (b->beamBlend < NUM_BEAMS ? s_sBeamInfo[b->beamBlend].pZoom : nullptr);
    // Both calls are made before their results are joined, because joining them directly with ||
    // would skip the zoom column whenever the main one was found.
    const bool m = s_bStoredColumn(Beam, dst.main, s, s_aColorColumnMain[Beam]);
    const bool zz = z && s_bStoredColumn(Beam, z, s, s_aColorColumnZoom[Beam]);
    newColumn = m || zz;
  }
  return newColumn;
}

// Draws, copies or blanks one window's current column.
static void s_vPut(SONAR_WINDOW* w, const COLOR* col, bool newColumn, bool blank)
{
  // Each of the three ways below moves the ring by exactly one column, which keeps the window in
  // step with the store.
  if (!s_bHasHistory(w) || s_bEndFillBlocks(w)) return;
  if (newColumn) {
    s_vDrawWindow(w, col);
  } else if (blank) {
    s_vClearWindow(w);
    vAdvanceHistory(&w->ScreenHistory);
  } else {
    vDuplicateColumnInHistory(&w->ScreenHistory);
  }
}

static bool s_bSideShown(U32 choice, BEAM Beam)
{
  if (choice == SIDE_BEAM_BOTH) return true;
  return Beam == BEAM_SIDE_LEFT ? choice == SIDE_BEAM_LEFT : choice == SIDE_BEAM_RIGHT;
}

static void s_vDrawOwnWindows(BEAM Beam, bool newColumn, bool blank)
{
  BEAM_INFO* b = &s_sBeamInfo[Beam];
  s_vPut(b->pMain, s_aColorColumnMain[Beam], newColumn, blank);
  if (CurrentView != 38 || (Beam != BEAM_SIDE_LEFT && Beam != BEAM_SIDE_RIGHT)) return;
  if (s_bSideShown(db_u32SideBeamViewLower, Beam))
    s_vPut(b->pLowerMain, s_aColorColumnMainLower[Beam], newColumn, blank);
  // A side beam that is not chosen for a pane leaves that pane's ring position where it is.
  if (s_bSideShown(db_u32SideBeamViewUpper, Beam))
    s_vPut(b->pUpperMain, s_aColorColumnMainUpper[Beam], newColumn, blank);
}

static void s_vBlendMembers(const BLEND_GROUP& g, BOOLEAN noise, bool zoom)
{
  for (U32 i = 0; i < g.count; i++) {
    const BEAM m = g.members[i];
    const BEAM_INFO* mb = &s_sBeamInfo[m];
    if (mb->beamBlend != BEAM_2D_BLEND && mb->beamBlend != BEAM_DI_DISPLAY) continue;
    SONAR_WINDOW* w = zoom ? s_sBeamInfo[mb->beamBlend].pZoom : s_sBeamInfo[mb->beamBlend].pMain;
    // In playback a beam that is not pinging adds nothing, since its colour column is left over
    // from earlier.
    if (!s_bHasHistory(w) || s_bEndFillBlocks(w) || (s_bPlayback() && !mb->bPinging)) continue;
    U32 upper = w->u32UpperSample, lower = w->u32LowerSample;
    if (zoom && SonarViewInfo.bFloorholdZoom) {
      // Each member has its own bottom, so the band is worked out per member: bottom 500 with 80
      // above and 40 below gives samples 420 to 540. A band that would start above the surface
      // starts at 0.
      const U32 d = T_N_PROCESS_u32GetSmoothedDepthInSamples(m);
      upper = d > w->u32UpperSample ? d - w->u32UpperSample : 0;
      lower = d + w->u32LowerSample;
    }
    const COLOR* col = zoom ? s_aColorColumnZoom[m]
                            : (mb->beamBlend == BEAM_2D_BLEND ? s_aColorColumnMain[m] : s_aColorColumnDownScanvue);
    s_vBlendWindow(w, mb->pfBlend, noise, upper, lower, col);
  }
}

static void s_vPlaybackBookkeeping(void)
{
  // The store behind the first window stands for the whole playback: the low frequency beam's if
  // the window shows that beam, otherwise the high frequency one's.
  const SONAR_WINDOW* w0 = &SonarViewInfo.Window[0];
  const FULL_SCREEN_TSU* s = s_sBeamInfo[w0->Beam == BEAM_LOW_FREQUENCY ? 0 : 1].pTSUStore;
  if (s == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No TSUStore for Window 0");
    U_RESET_vReset(FALSE, FALSE);
    return;
  }
  if (!s_bEndFill) {
    if (s->u32ColumnsInUse == 0) H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_BEGIN, P_NORMAL);
    return;
  }
  H_DATABASE_bUpdateValueU32(FCC("CTCU"), TSU_LAST - s->u32NextFreeColumn, P_NORMAL);
  // The downward fill has come to the end of the ring. The flag set here makes
  // vProcessAccumulators refuse further columns during playback until it is cleared.
  if (s->u32NextFreeColumn < 2) {
    H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END, P_NORMAL);
    T_MMC_vSetEndFillDone();
    s_bWaitEndFillDone = TRUE;
  }
}

static void s_vCompleteGroup(BEAM_INFO* d)
{
  // During an end fill the display windows and their fish history do not move. Otherwise each
  // finished column adds one fish entry, repeating the last when no new list came, so that fish
  // and picture stay aligned.
  if (!s_bEndFill) {
    if (d->pMain) vAdvanceHistory(&d->pMain->ScreenHistory);
    if (d->pZoom) vAdvanceHistory(&d->pZoom->ScreenHistory);
    if (d->bFishListDirty)
      S_FISHID_vAddFishTargetListToHistory(&d->FishHistory, &d->FishList);
    else
      S_FISHID_vDuplicateFishTargetListInHistory(&d->FishHistory);
  }
}

// One column of the beam; true when it took a new ping's column from the accumulator. bRepeat: a
// further column of a ping whose column an earlier column of the same call took. It repeats
// that column in the store as on the screen, also while the ping mode does not count the beam
// as pinging (its pings still come: the simulation files hold both 2-D beams). Emptied, such
// columns left every other column blank at the next full redraw.
static bool vProcessAccumulators(BEAM Beam, bool bRepeat)
{
  const BOOLEAN playback = s_bPlayback();
  if (playback && s_bWaitEndFillDone) return false;
  const BLEND_GROUP g = s_group(Beam);
  BEAM_INFO* d = g.display < NUM_BEAMS ? &s_sBeamInfo[g.display] : nullptr;
  BEAM_INFO* b = &s_sBeamInfo[Beam];
  if (b->pTSUStore == nullptr) return false;
  const bool pinging = b->bPinging || bRepeat;
  L_MUTEX_LockWait(RES_TSU);
  // Blending skips background pixels, so the column has to be blank before the group is painted.
  // What an earlier member blended here is lost by this, but s_vBlendMembers paints every member
  // again from its saved colours.
  if (g.completes && d) {
    if (s_bHasHistory(d->pMain)) s_vClearWindow(d->pMain);
    if (s_bHasHistory(d->pZoom)) s_vClearWindow(d->pZoom);
    d->bFishListDirty = FALSE;
  }
  BOOLEAN noise = FALSE;
  bool ping = false;
  const bool newColumn = s_bGetAccumulatorAndResample(Beam, pinging, &noise, &ping);
  const bool blank = playback && !pinging;
  s_vDrawOwnWindows(Beam, newColumn, blank);
  s_vBlendMembers(g, noise, false);
  if (b->pZoom)
    s_vPut(b->pZoom, s_aColorColumnZoom[Beam], newColumn, blank);
  else
    s_vBlendMembers(g, noise, true);
  // Comes after both the main and the zoom blend, since they paint at the current ring position
  // and the step moves it on.
  if (g.completes && d) s_vCompleteGroup(d);
  L_MUTEX_Unlock(RES_TSU);
  // Runs after the unlock, so the playback mode updates and a possible reset do not happen with
  // the store locked.
  if (playback && s_bReverseScroll) s_vPlaybackBookkeeping();
  // Returns the ping and not newColumn, which in reverse playback also becomes true for a column
  // read from the store.
  return ping;
}

// ---- after the columns ---------------------------------------------------------------------

static void vProcessTemperature(void)
{
  bool valid = false;
  const F32 t = T_N_HISTORY_fFetchValid(FCC("ITMP"), 0, &valid);
  if (!valid) return;
  const bool fahrenheit = H_DATABASE_CurrentUnits(D_TEMPERATURE) == U_FAHRENHEIT;
  // Half the height of the first chart, centred on the first reading: 18 degrees Celsius gives
  // limits of 13 and 23.
  const float half = fahrenheit ? 10.0f : 5.0f;
  u32TemperatureRange = fahrenheit ? 20 : 10;
  if (bInitialTemperatureCycle) {
    for (float& r : fTemperatureReading) r = NO_TEMPERATURE_READING;
    fMinTemperatureReading = t - half;
    fMaxTemperatureReading = t + half;
    bInitialTemperatureCycle = FALSE;
  } else {
    // The newest reading is entry 0. The ranges overlap, which memmove allows and memcpy does not;
    // the oldest reading drops out.
    memmove(&fTemperatureReading[1], &fTemperatureReading[0], sizeof(float) * (TEMPERATURE_READINGS - 1));
  }
  fTemperatureReading[0] = t;
  for (float r : fTemperatureReading) {
    // The marker for an empty entry is no temperature and would pull the limits towards itself.
    // The limits only widen here; setting bInitialTemperatureCycle starts them afresh.
    if (r == NO_TEMPERATURE_READING) continue;
    if (r < fMinTemperatureReading) fMinTemperatureReading = r;
    if (r > fMaxTemperatureReading) fMaxTemperatureReading = r;
  }
}

static bool s_bViewIn(S32 v, std::initializer_list<S32> views)
{
  for (S32 x : views)
    if (v == x) return true;
  return false;
}

// Metres, digits and samples describe the same range, so they are copied together; a partial copy
// would leave labels and picture disagreeing.
static void s_vCopyRange(SONAR_WINDOW* to, const SONAR_WINDOW* from)
{
  to->fUpperDisplayedMetres = from->fUpperDisplayedMetres;
  to->fLowerDisplayedMetres = from->fLowerDisplayedMetres;
  to->u32UpperDigits = from->u32UpperDigits;
  to->u32LowerDigits = from->u32LowerDigits;
  to->u32UpperSample = from->u32UpperSample;
  to->u32LowerSample = from->u32LowerSample;
  to->bManualDepthRange = from->bManualDepthRange;
}

static void s_vUpdateRanges(void)
{
  const S32 v = (S32)CurrentView;
  // A range set by hand stays as it is; only an automatic one follows the depth.
  if (!SonarViewInfo.Window[0].bManualDepthRange) {
    L_MUTEX_LockWait(RES_S_INFO);
    vAutoSelectLowerDepthRange();
    vCalculateDisplayedDepthRanges(FALSE);
    if (v == 35 || v == 78) s_vCopyRange(&SonarViewInfo.Window[1], &SonarViewInfo.Window[0]);
    L_MUTEX_Unlock(RES_S_INFO);
  }
  if (s_bViewIn(v, {24, 25, 28, 29, 30, 31, 32, 33, 36, 38, 39, 41, 42, 57, 58, 59, 62, 64}) || T_INFO_bIsMssView()) {
    L_MUTEX_LockWait(RES_S_INFO);
    vSetSideBeamRange(FALSE);
    L_MUTEX_Unlock(RES_S_INFO);
  }
  if (v == 34 || v == 73 || v == 76) {
    L_MUTEX_LockWait(RES_S_INFO);
    vSetupZoomRange(FALSE, 0);
    L_MUTEX_Unlock(RES_S_INFO);
  }
}

static bool s_bRedrawnView(S32 v)
{
  return s_bViewIn(v, {21, 22, 23, 24, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 41, 42,
                       55, 56, 57, 58, 59, 61, 62, 64, 66, 72, 73, 74, 75, 76, 77, 78, 80});
}

void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8)
{
  // While the cursor is in use the picture has to stand still, so the waiting data is thrown away
  // instead of being drawn in a burst afterwards.
  if (s_bCursorActive) {
    T_N_PROCESS_vClearAllAccumulators();
    return;
  }
  if (Beam > BEAM_DOWN_IMAGING) return;
  bool repeat = false;  // once the ping's column is in, the further columns repeat it
  for (U32 i = 0; i < u32NumColumns; i++) {
    if (vProcessAccumulators(Beam, repeat)) repeat = true;
    // The forced resample applies to the first column only; the next ones go back to normal
    // fetching.
    bForceResample = FALSE;
  }
  vProcessTemperature();
  s_vUpdateRanges();
  if (s_bRedrawnView((S32)CurrentView)) T_VIEW_vRequestViewRedraw();
}

void T_N_HISTORY_vSetCompositeDIMode(void)
{
  const U32 id = T_N_HISTORY_u32Fetch(FCC("YST2"));
  // The cast keeps only the low byte, so 261 would pass as 5; the test against 256 rules such
  // values out.
  s_bCompositeDIMode = s_bIn((U8)id, {5, 9, 10, 25, 34}) && id < 256 ? TRUE : FALSE;
}

void T_N_HISTORY_vSetColumnProviderForTest(COLUMN_PROVIDER* pfnProvider) { s_pfnProvider = pfnProvider; }

// ---- down image composition ------------------------------------------------------------------

static U32 s_u32FusionWeight(void)
{
  bool valid = false;
  const U32 v = T_N_HISTORY_u32FetchValid(FCC("SDBW"), 0, &valid);
  if (!valid) return 0;
  // The weight, in percent, of the darker of the combined values. A setting that cannot be read
  // gives 0, the same as any value above 1.
  return v == 0 ? 100 : v == 1 ? 65 : 0;
}

void vCombineDownScanvueBeams(const U8* l, const U8* r, const U8* down, U8* out, float fDepthMetres, BOOLEAN bZoomed)
{
  const SONAR_WINDOW* w = s_sBeamInfo[BEAM_DI_DISPLAY].pMain;
  if (w == nullptr || w->u32HistoryHeight > DOWN_COLUMN_MAX) return;
  const U32 n = w->u32HistoryHeight;
  const U32 id = T_N_HISTORY_u32Fetch(FCC("YST2"));
  // The weights are in 256ths and add up to 256, so a mix of bytes fits a byte again. 65 percent
  // gives 166 and 90; 100 percent leaves only the minimum, 0 percent only the maximum.
  const U32 a = s_u32FusionWeight() * 256 / 100, bw = 256 - a;
  const F32 upper = T_N_HISTORY_fFetch(FCC("SSUD"));
  const U32 u = u32MetresToSamples(upper), depth = u32MetresToSamples(fDepthMetres);
  const U32 lower = u32MetresToSamples(T_N_HISTORY_fGetLowerRangeForDisplay());
  // The row of the bottom. At 1500 m/s a window from 0 to 20 m is 1026 samples and a depth of 5 m
  // is 256, so with 480 rows P is 119. It stays 0 if the bottom is not below the window's top, and
  // the second test also prevents a division by 0.
  U32 P = 0;
  if (depth > u && lower > u) P = (U32)((float)(depth - u) / (float)(lower - u) * (float)n);
  for (U32 i = 0; i < n; i++) {
    const U32 m = l[i] < r[i] ? l[i] : r[i], M = l[i] < r[i] ? r[i] : l[i];
    U32 dv = down[i];
    // Outside the zoom the 2-D value is lowered by the adjustment and stops at 0, because an
    // unsigned subtraction would otherwise wrap to a huge value.
    if (!bZoomed) dv = dv > T_N_HISTORY_tTask.u32AmplitudeAdjust ? dv - T_N_HISTORY_tTask.u32AmplitudeAdjust : 0;
    U32 v;
    // Below the bottom row the 2-D value takes part in the minimum and maximum; above it only the
    // side beams count. With weights 166 and 90, sides 100 and 200 and a 2-D value of 50, the
    // result is 26300 / 256 = 102 below the bottom and 34600 / 256 = 135 above.
    if (id == 34 && (i > P || bZoomed))
      v = (a * (m < dv ? m : dv) + bw * (M > dv ? M : dv)) / 256;
    else if (id == MSS_TRANSDUCER && !s_bMssDeployed)
      v = gCOLOR_pcolColorTable[COLOR_BELOW_BOTTOM] & 0xFF;
    else
      v = (bw * M + a * m) / 256;
    out[i] = (U8)v;
  }
}
