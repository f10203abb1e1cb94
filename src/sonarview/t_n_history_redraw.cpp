// Full redraw of a sonar window from the raw columns of its beams, the copies of a history ring
// to the screen, and the scroll direction, end fill and emptying of recorded-sonar playback.
// The redraw holds RES_TSU from start to end, so the processing task adds no column meanwhile
// (it takes RES_TSU for each whole column step), and RES_HISTORY around each bitmap column.
#include "t_n_history_redraw.h"

#include <math.h>
#include <string.h>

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
#include "t_n_history_insert.h"
#include "t_n_history_task.h"
#include "t_n_process.h"
#include "t_view.h"
#include "u_shutdown.h"

enum { COLUMN = COLOR_COLUMN_LENGTH, SIDE_FILTER_ROW = 800, DOWN_FILTER_ROW = 480, VIEW_CHECK_COLUMNS = 16 };
// BLACK_REUSE_COLUMNS is how many columns without a depth may repeat the last black pixel;
// OLDEST_STRIP_ROWS is where the two partial history copies meet, so both must use the same value.
enum { BLACK_REUSE_COLUMNS = 5, COLOR_2D_MARK = 32, COLOR_SIDE_MARK = 35, OLDEST_STRIP_ROWS = 4 };

// Scratch columns shared by the redraw functions below. They are static, so two redraws must not
// run at once; vTotalScreenUpdate holds RES_TSU around their use.
static U8 u8TsuRedrawColumn[COLUMN], u8TsuRedrawColumnDISave[COLUMN], u8TsuRedrawColumn2DSave[COLUMN];
static COLOR ColorTsuRedrawColumn[COLUMN];
// Rows and line counters carry over from one column to the next, so columns must reach the filter
// in time order.
static U8 su8FilterLeft[3 * SIDE_FILTER_ROW], su8FilterRight[3 * SIDE_FILTER_ROW];
static S32 s32LineLeft = 0, s32LineRight = 0;
static BOOLEAN sbFilterNeedsInit = TRUE;
// The sharpening filter keeps its three rows SIDE_FILTER_ROW_PIXELS apart, whatever the column length.
static U8 su8Filter[3 * SIDE_FILTER_ROW_PIXELS];
static S32 s32Line = 0;
static BOOLEAN sbDiFilterNeedsInit = TRUE;

// The settings of one redraw, passed by const reference. h may belong to a different SONAR_WINDOW
// than w, because w can be a caller's copy while h is looked up in SonarViewInfo.
typedef struct {
  const SONAR_WINDOW* w;
  SONAR_HISTORY* h;
  U32 len;    // pixels of one column
  U32 count;  // columns to rebuild
  U32 x;      // first bitmap column
  POST_PROCESS_MODE bottomView;
  BOOLEAN floorhold;
} REDRAW;

// ---- helpers --------------------------------------------------------------------------------

static U32 s_u32Len(const SONAR_WINDOW* w)
{
  // Capped at COLUMN, the size of the scratch arrays, so that no column loop runs past them.
  return w->u32HistoryHeight > (U32)COLUMN ? (U32)COLUMN : w->u32HistoryHeight;
}

// A draw callback passes its copy of the window; the ring position lives in the window itself.
static SONAR_HISTORY* s_pLiveHistory(SONAR_WINDOW* w)
{
  // The bitmap pointer identifies the window, since a copy still points to the same bitmap as its
  // original. Without a match the history inside the passed window is used.
  for (SONAR_WINDOW& live : SonarViewInfo.Window)
    if (live.ScreenHistory.pBmp == w->ScreenHistory.pBmp) return &live.ScreenHistory;
  return &w->ScreenHistory;
}

static U32 s_u32StoreStart(const FULL_SCREEN_TSU* s, U32 count)
{
  // Slot of the column that lies count columns before the next free one. Reducing count first
  // keeps the unsigned subtraction from wrapping: in a ring of N slots, next 3 and count 10 give N
  // - 7. A count of exactly N starts at the next free slot, the oldest of a full ring.
  return (s->u32NextFreeColumn % TSU_COLUMNS + TSU_COLUMNS - count % TSU_COLUMNS) % TSU_COLUMNS;
}

// Column x of the bitmap: the colours from the top, background below them.
static void s_vWriteColumn(SONAR_HISTORY* h, U32 x, const COLOR* col, U32 len)
{
  L_MUTEX_LockWait((MUTEX)h->Resource);
  BITMAP* b = h->pBmp;
  if (x < (U32)b->pixels_wide) {
    // Element 0 sits on the highest logical row; adding the buffer width moves one row down. A len
    // of 0 therefore paints the whole column with the background, which s_vRedrawDisplayBeam uses
    // to clear it.
    COLOR* p = G_BMP_pLogical(b, (PIXEL)x, b->pixels_high_full_screen - 1);
    for (U32 i = 0; i < (U32)b->pixels_high_full_screen; i++, p += b->__u32PixelWidthOfBuffer)
      *p = i < len ? col[i] : BackGroundColor;
  }
  L_MUTEX_Unlock((MUTEX)h->Resource);
}

// The imaging palettes and tables as the settings left them: side, down, then 360 (without
// the 360 rebuild's redraw request, as this runs inside a redraw).
static void s_vRefreshImagingTables(void)
{
  T_N_HISTORY_vRecalculateSideGrayScale();
  T_N_HISTORY_bCalculateDownScanvueGrayScaleTable();
  T_N_HISTORY_vRebuildSweepGrayScaleTables();
}

// The stored column's samples for the window, into out (len values). False for an empty
// column: no sample factor, or (as a cleared slot has factor 1) no samples.
static bool s_bResampleStored(BEAM Beam, const REDRAW& r, const TSU_STORE_COLUMN* c, U32 D, U8* out)
{
  // One stored sample stands for f raw samples, so raw positions are divided by f before they
  // index au8Data.
  const U32 f = c->u8SampleFactor;
  if (f == 0 || c->u32SamplesInStore == 0) return false;
  const SONAR_WINDOW* w = r.w;
  const U32 U = w->u32UpperSample, L = w->u32LowerSample;
  // Plain zoom shows raw samples U to L: with U 200, L 1000 and f 4, it takes 200 stored samples
  // starting at 50.
  U32 offset = U / f, number = (L - U) / f, lead = 0;
  // Floorhold keeps the bottom at the same row by showing D - U to D + L. With U 100, L 300, D
  // 500, f 2 and 400 pixels, offset is 200 and number 200; the bottom is stored sample 250, a
  // quarter of the way down, at pixel 100.
  if (r.floorhold) {
    if (D >= U) {
      offset = (D - U) / f;
      number = (U + L) / f;
    } else {
      // The span would start above the surface, so blank pixels fill the gap. With U 100, L 300, D
      // 40, f 2 and 400 pixels, lead is 400 * 30 / 200 = 60; the other 340 pixels show 170
      // samples, and the bottom at sample 20 again lands on pixel 100.
      lead = (L + U) / f ? r.len * ((U - D) / f) / ((L + U) / f) : 0;
      if (lead > r.len) lead = r.len;
      offset = 0;
      number = (D + L) / f;
    }
  } else if (T_N_HISTORY_tTask.bTerrainMode && (Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT)) {
    const float R = w->fLowerDisplayedMetres, d = c->fDepthMetres;
    offset = u32MetresToSamples(d) / f;
    // The test d < R keeps the square root's argument positive. With R 50 and d 30 the reach is 40
    // metres, which leaves 10 metres of samples after the depth; a reach no greater than the
    // offset gives 0 instead of wrapping.
    const U32 reach = d < R ? u32MetresToSamples(sqrtf(R * R - d * d)) / f : 0;
    number = reach > offset ? reach - offset : 0;
  }
  memset(out, 0, lead);
  const U32 valid = c->u32SamplesInStore > offset ? c->u32SamplesInStore - offset : 0;
  // An offset beyond the stored data would form a pointer outside au8Data, so the start of the
  // data is passed with a valid count of 0 instead.
  const U8* in = offset < c->u32TSUDataLength ? c->au8Data + offset : c->au8Data;
  S_FRESAMPLE_vFastResample(in, number, offset < c->u32TSUDataLength ? valid : 0, out + lead, r.len - lead);
  return true;
}

static bool s_bSideFiltered(BEAM Beam)
{
  const U8 side = S_TRANSDUCER_u8CurrentTransducer(2), down = S_TRANSDUCER_u8CurrentTransducer(1);
  if (Beam == BEAM_SIDE_LEFT) return bSideImagingTransducer(side);
  // The right beam also qualifies through the down transducer, unlike the left one.
  if (Beam == BEAM_SIDE_RIGHT) return bSideImagingTransducer(side) || bSideImagingTransducer(down);
  return Beam == BEAM_DOWN_IMAGING && bDownImagingTransducer(down);
}

static void s_vSideFilter(BEAM Beam, U8* col)
{
  // With the filter setting at 0 or an unsuitable transducer the column stays as it is and the
  // filter rows are not advanced.
  if (T_N_HISTORY_tTask.u32SideScanFilter == 0 || !s_bSideFiltered(Beam)) return;
  if (sbFilterNeedsInit) {
    memset(su8FilterLeft, 0, sizeof su8FilterLeft);
    memset(su8FilterRight, 0, sizeof su8FilterRight);
    s32LineLeft = s32LineRight = 0;
    sbFilterNeedsInit = FALSE;
  }
  static U8 out[SIDE_FILTER_ROW];
  // Left has its own rows and line counter so that the two sides never mix. A down imaging column
  // uses the right-hand set.
  const bool left = Beam == BEAM_SIDE_LEFT;
  S_FILTER_v2D_Side_Imaging_Filter(SIDE_FILTER_ROW, col, out, (FILTER_TYPE)T_N_HISTORY_tTask.u32SideScanFilter,
                                   left ? &s32LineLeft : &s32LineRight, left ? su8FilterLeft : su8FilterRight,
                                   SIDE_FILTER_ROW);
  // A whole filter row is read and written back whatever the window's height, so col must have
  // room for SIDE_FILTER_ROW values.
  memcpy(col, out, SIDE_FILTER_ROW);
}

static void s_vDownFilter(U8* col, U32 len)
{
  // A column longer than the filter row passes through unfiltered, because the copy back of len
  // values would read past the end of out.
  if (T_N_HISTORY_tTask.u32DownScanvueFilter == 0 || len > DOWN_FILTER_ROW) return;
  if (sbDiFilterNeedsInit) {
    memset(su8Filter, 0, sizeof su8Filter);
    s32Line = 0;
    sbDiFilterNeedsInit = FALSE;
  }
  static U8 out[DOWN_FILTER_ROW];
  S_FILTER_v2D_Side_Imaging_Filter(DOWN_FILTER_ROW, col, out, (FILTER_TYPE)T_N_HISTORY_tTask.u32DownScanvueFilter,
                                   &s32Line, su8Filter, DOWN_FILTER_ROW);
  memcpy(col, out, len);
}

// Bottom black: the pixel of the column's depth, kept for up to five following columns
// without a depth.
typedef struct {
  // A pixel equal to the column length means no black at all; the redraw starts with that value
  // and a reuse of 0, so nothing is blackened before the first known depth.
  U32 pixel;
  U32 reuse;
} BLACK;

static U32 s_u32BlackPixel(const REDRAW& r, BEAM Beam, float depth, BLACK* k)
{
  if (r.bottomView != POST_PROCESS_BOTTOM_BLACK || Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT) return r.len;
  const SONAR_WINDOW* w = r.w;
  // Depth 0 means no depth. Each such column uses up one reuse, and when they are spent the answer
  // returns to r.len until a depth arrives.
  if (depth == 0) {
    if (k->reuse == 0) return r.len;
    k->reuse--;
    return k->pixel;
  }
  // A depth above the shown range blackens from the top, one below it not at all. Between them the
  // pixel is scaled and rounded: 400 pixels over 0 to 20 metres put a depth of 5 metres at pixel
  // 100.
  if (depth <= w->fUpperDisplayedMetres)
    k->pixel = 0;
  else if (depth >= w->fLowerDisplayedMetres)
    k->pixel = r.len;
  else
    k->pixel = (U32)floor((float)r.len * (depth - w->fUpperDisplayedMetres) /
                              (w->fLowerDisplayedMetres - w->fUpperDisplayedMetres) +
                          0.5f);
  k->reuse = BLACK_REUSE_COLUMNS;
  return k->pixel;
}

// Paints into ColorTsuRedrawColumn, so it must run after the column has been categorised and
// before it is written. last is the previous mark's pixel, or negative before the first one.
static void s_vDepthMark(const REDRAW& r, BEAM Beam, float depth, S32* last)
{
  if (!T_N_HISTORY_tTask.bDrawDepthLine || Beam > BEAM_SIDE_RIGHT) return;
  const SONAR_WINDOW* w = r.w;
  const U32 ds = u32MetresToSamples(depth);
  S32 pixel = *last;
  if (ds > w->u32UpperSample && w->u32LowerSample > w->u32UpperSample) {
    // The 64-bit product avoids overflow with deep samples. Depth sample 500 in a window of 0 to
    // 2000 with 400 pixels gives pixel 100. A depth not below the upper edge skips this and
    // repeats the last pixel.
    pixel = (S32)((U64)(ds - w->u32UpperSample) * r.len / (w->u32LowerSample - w->u32UpperSample));
    if (pixel >= (S32)r.len) pixel = (S32)r.len - 1;
  }
  if (pixel < 0) return;
  if (*last < 0) *last = pixel;
  const COLOR mark = gCOLOR_pcolColorTable[Beam <= BEAM_HIGH_FREQUENCY ? COLOR_2D_MARK : COLOR_SIDE_MARK];
  // The mark covers the rows between the previous pixel and this one, both included, so that a
  // sloping bottom gives an unbroken line: from 40 to 43 it paints four pixels.
  for (S32 i = *last < pixel ? *last : pixel; i <= (*last < pixel ? pixel : *last); i++) ColorTsuRedrawColumn[i] = mark;
  *last = pixel;
}

// Asks for a changed view after each 16th column (k of 15, 31 and so on), so an outdated redraw
// ends early without the cost of a check per column.
static bool s_bStop(U32 k) { return (k + 1) % VIEW_CHECK_COLUMNS == 0 && T_VIEW_bViewChangedWhileRendering(); }
static U32 s_u32NextX(const REDRAW& r, U32 x) { return x + 1 >= (U32)r.h->pBmp->pixels_wide ? 0 : x + 1; }

// ---- data beams --------------------------------------------------------------------------------

static void s_vRedrawDataBeam(const REDRAW& r, BEAM Beam)
{
  const BEAM_INFO* b = &s_sBeamInfo[Beam];
  const FULL_SCREEN_TSU* s = b->pTSUStore;
  if (s == nullptr) return;
  const GRAYSCALE_TABLE* table = pGrayScaleTableForBeam(Beam);
  // The store slot and the bitmap column both start count columns back and advance together, each
  // with its own wrap, so a completed loop ends on the newest column of both.
  U32 sc = s_u32StoreStart(s, r.count), x = r.x;
  BLACK black = {r.len, 0};
  S32 lastDepth = -1;
  for (U32 k = 0; k < r.count; k++) {
    const TSU_STORE_COLUMN* c = &s->aTsuStore[sc];
    // An empty stored column skips the drawing and leaves the bitmap column as it was, but sc and
    // x still advance. It also uses up no black reuse.
    if (s_bResampleStored(Beam, r, c, c->u32SmoothedDepthInSamples, u8TsuRedrawColumn)) {
      const U32 bottom = s_u32BlackPixel(r, Beam, c->fDepthMetres, &black);
      // The filter works on sample values, so it comes before the conversion to colours; the depth
      // mark works on colours, so it comes after.
      s_vSideFilter(Beam, u8TsuRedrawColumn);
      S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, ColorTsuRedrawColumn, nullptr, r.len, table, bottom, b->s8Gain);
      s_vDepthMark(r, Beam, c->fDepthMetres, &lastDepth);
      s_vWriteColumn(r.h, x, ColorTsuRedrawColumn, r.len);
    }
    sc = sc >= TSU_COLUMNS - 1 ? 0 : sc + 1;
    x = s_u32NextX(r, x);
    if (s_bStop(k)) break;
  }
}

// ---- display beams ------------------------------------------------------------------------------

static bool s_bMemberCounts(BEAM m, const TSU_STORE_COLUMN* c)
{
  // Low frequency drops out column by column when its noise flag is set. True down imaging and the
  // two side beams exclude each other through s_bIsTrueDI.
  if (m == BEAM_LOW_FREQUENCY && c->bNoiseTooHighForBlend) return false;
  if (m == BEAM_DOWN_IMAGING) return s_bIsTrueDI;
  if (m == BEAM_SIDE_LEFT || m == BEAM_SIDE_RIGHT) return !s_bIsTrueDI;
  return true;
}

// Lays a member's column over bitmap column x, where its blending function gives a colour.
static void s_vLayOver(const REDRAW& r, BEAM m, U32 x)
{
  const BEAM_INFO* b = &s_sBeamInfo[m];
  if (b->pfBlend == nullptr) return;
  const U32 U = r.w->u32UpperSample, L = r.w->u32LowerSample;
  // Samples per pixel in 1/256 steps, which keeps the fraction without floats. For 1000 samples
  // over 401 pixels step is 640, or 2.5 samples, so pixel 10 is sample 25 and pixel 400 is sample
  // 1000. The length test prevents a division by zero.
  const U32 step = r.len > 1 ? ((L - U) * 256) / (r.len - 1) : 0;
  L_MUTEX_LockWait((MUTEX)r.h->Resource);
  BITMAP* bmp = r.h->pBmp;
  for (U32 i = 0; i < r.len && i < (U32)bmp->pixels_high_full_screen; i++) {
    const COLOR c = b->pfBlend(ColorTsuRedrawColumn[i], U + (i * step) / 256, FALSE);
    // Background counts as transparent: the pixel keeps what an earlier member drew there. This is
    // why the column must have been cleared before the first member.
    if (c != BackGroundColor) *G_BMP_pLogical(bmp, (PIXEL)x, bmp->pixels_high_full_screen - 1 - (PIXEL)i) = c;
  }
  L_MUTEX_Unlock((MUTEX)r.h->Resource);
}

static void s_vBlend2DColumn(const REDRAW& r, const U32* sc, U32 x)
{
  // One depth, chosen from the high and low frequency columns, serves all members. Separate depths
  // would shift the members against each other under floorhold.
  U32 D = 0;
  if (r.floorhold) {
    const U32 d1 = TSUStore[BEAM_HIGH_FREQUENCY].aTsuStore[sc[BEAM_HIGH_FREQUENCY]].u32SmoothedDepthInSamples;
    const U32 d0 = TSUStore[BEAM_LOW_FREQUENCY].aTsuStore[sc[BEAM_LOW_FREQUENCY]].u32SmoothedDepthInSamples;
    D = T_N_PROCESS_u32SelectBestDepthInSamples(d1, d0);
  }
  for (BEAM m = 0; m < NUM_DATA_BEAMS; m++) {
    if (s_sBeamInfo[m].beamBlend != BEAM_2D_BLEND) continue;
    const TSU_STORE_COLUMN* c = &TSUStore[m].aTsuStore[sc[m]];
    if (!s_bMemberCounts(m, c) || !s_bResampleStored(m, r, c, D, u8TsuRedrawColumn)) continue;
    S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, ColorTsuRedrawColumn, nullptr, r.len, pGrayScaleTableForBeam(m), r.len,
                            s_sBeamInfo[m].s8Gain);
    s_vLayOver(r, m, x);
  }
}

static void s_vDownImageColumn(const REDRAW& r, const U32* sc, U32 x)
{
  const GRAYSCALE_TABLE* table = &DownScanvueGrayScaleTable[0];
  REDRAW plain = r;
  // Down images ignore floorhold, so the resampling below uses the plain range and the depth
  // argument of 0 has no effect.
  plain.floorhold = FALSE;
  if (s_bIsTrueDI) {
    const TSU_STORE_COLUMN* c = &TSUStore[BEAM_DOWN_IMAGING].aTsuStore[sc[BEAM_DOWN_IMAGING]];
    if (s_sBeamInfo[BEAM_DOWN_IMAGING].beamBlend != BEAM_DI_DISPLAY ||
        !s_bResampleStored(BEAM_DOWN_IMAGING, plain, c, 0, u8TsuRedrawColumn))
      return;
    S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, ColorTsuRedrawColumn, nullptr, r.len, table, r.len, 0);
    s_vWriteColumn(r.h, x, ColorTsuRedrawColumn, r.len);
    return;
  }
  const TSU_STORE_COLUMN* left = &TSUStore[BEAM_SIDE_LEFT].aTsuStore[sc[BEAM_SIDE_LEFT]];
  const TSU_STORE_COLUMN* right = &TSUStore[BEAM_SIDE_RIGHT].aTsuStore[sc[BEAM_SIDE_RIGHT]];
  // Both sides are resampled before the test, since each call also fills its buffer; joining them
  // in one condition could skip the second.
  const bool l = s_bResampleStored(BEAM_SIDE_LEFT, plain, left, 0, u8TsuRedrawColumnDISave);
  const bool rr = s_bResampleStored(BEAM_SIDE_RIGHT, plain, right, 0, u8TsuRedrawColumn);
  if (!l && !rr) return;
  // A missing side is replaced by zeros. Otherwise the buffer would still hold samples of an
  // earlier column and these would be combined into this one.
  if (!l) memset(u8TsuRedrawColumnDISave, 0, r.len);
  if (!rr) memset(u8TsuRedrawColumn, 0, r.len);
  memset(u8TsuRedrawColumn2DSave, 0, r.len);
  // High frequency joins in only while it is assigned to the down imaging display. If its column
  // is empty, the zeros set above remain.
  if (s_sBeamInfo[BEAM_HIGH_FREQUENCY].beamBlend == BEAM_DI_DISPLAY) {
    const TSU_STORE_COLUMN* c2 = &TSUStore[BEAM_HIGH_FREQUENCY].aTsuStore[sc[BEAM_HIGH_FREQUENCY]];
    s_bResampleStored(BEAM_HIGH_FREQUENCY, plain, c2, 0, u8TsuRedrawColumn2DSave);
  }
  static U8 composed[COLUMN];
  vCombineDownScanvueBeams(u8TsuRedrawColumnDISave, u8TsuRedrawColumn, u8TsuRedrawColumn2DSave, composed,
                           right->fDepthMetres, FALSE);
  s_vDownFilter(composed, r.len);
  S_GRAYSCALE_vCategorize(composed, ColorTsuRedrawColumn, nullptr, r.len, table, r.len, 0);
  s_vWriteColumn(r.h, x, ColorTsuRedrawColumn, r.len);
}

static void s_vRedrawDisplayBeam(const REDRAW& r, BEAM display)
{
  U32 sc[NUM_DATA_BEAMS];
  // Each beam's store has its own ring position, so each member gets its own slot index; all of
  // them step together with x.
  for (U32 m = 0; m < NUM_DATA_BEAMS; m++) sc[m] = s_u32StoreStart(&TSUStore[m], r.count);
  U32 x = r.x;
  for (U32 k = 0; k < r.count; k++) {
    // Clears the column first, because the blend writes only non-background pixels and the down
    // image may return without writing anything.
    s_vWriteColumn(r.h, x, ColorTsuRedrawColumn, 0);
    if (display == BEAM_2D_BLEND)
      s_vBlend2DColumn(r, sc, x);
    else
      s_vDownImageColumn(r, sc, x);
    for (U32& c : sc) c = c >= TSU_COLUMNS - 1 ? 0 : c + 1;
    x = s_u32NextX(r, x);
    if (s_bStop(k)) break;
  }
}

void vTotalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width, POST_PROCESS_MODE BottomView,
                        BOOLEAN bFloorholdZoom)
{
  if (pSonarWindow == nullptr || pSonarWindow->ScreenHistory.pBmp == nullptr || pSonarWindow->Beam >= NUM_BEAMS) return;
  s_vRefreshImagingTables();
  REDRAW r = {pSonarWindow,
              s_pLiveHistory(pSonarWindow),
              u32ScreenHeight > (U32)COLUMN ? (U32)COLUMN : u32ScreenHeight,
              0,
              0,
              BottomView,
              bFloorholdZoom};
  // The shorter of the requested height and the window's history height is used; a history height
  // of 0 is ignored.
  if (r.len > s_u32Len(pSonarWindow) && s_u32Len(pSonarWindow) > 0) r.len = s_u32Len(pSonarWindow);
  L_MUTEX_LockWait(RES_TSU);
  // Lock order is RES_TSU first, then the history's Resource. The Resource is released again
  // before drawing, because s_vWriteColumn and s_vLayOver take it per column.
  L_MUTEX_LockWait((MUTEX)r.h->Resource);
  const U32 wide = (U32)r.h->pBmp->pixels_wide;
  // Reverse scroll rebuilds the full bitmap whatever width was asked for; otherwise the width is
  // limited to the bitmap, so no column is drawn twice.
  r.count = s_bReverseScroll || u32Width > wide ? wide : u32Width;
  // First column to draw: with 300 columns, next free 10 and count 50, it is 260, and the run
  // wraps to end at column 9. A full count starts at the next free column itself.
  r.x = (u32HistoryColumnClamped(r.h) + wide - r.count % wide) % wide;
  L_MUTEX_Unlock((MUTEX)r.h->Resource);
  if (pSonarWindow->Beam < NUM_DATA_BEAMS)
    s_vRedrawDataBeam(r, pSonarWindow->Beam);
  else
    s_vRedrawDisplayBeam(r, pSonarWindow->Beam);
  L_MUTEX_Unlock(RES_TSU);
}

// ---- copies to the screen ------------------------------------------------------------------------

void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32Width, U32 u32XOffset)
{
  BITMAP* src = pHistory ? pHistory->pBmp : nullptr;
  // Nothing outside either picture may be touched: such a request is refused, not obeyed.
  if (pBmp == nullptr || src == nullptr || u32Width == 0 || u32XOffset + 1 < u32Width ||
      u32Width > (U32)src->pixels_wide || u32XOffset >= pBmp->__u32PixelWidthOfBuffer ||
      pBmp->pixels_high_full_screen < src->pixels_high_full_screen) {
    log_me("[%d]%s: Invalid Columns/Offset %u/%u\n", __LINE__, __func__, u32Width, u32XOffset);
    return;
  }
  L_MUTEX_LockWait((MUTEX)pHistory->Resource);
  const U32 wide = (U32)src->pixels_wide;
  U32 newest = u32HistoryColumnClamped(pHistory);
  // newest is one past the newest column. A next free column of 0 means the newest is the last one
  // of the bitmap, so the end becomes wide.
  if (newest == 0) newest = wide;
  const U32 n = newest < u32Width ? newest : u32Width;
  // The copy ends at screen column u32XOffset and may need two parts. With 300 columns, next free
  // 20, width 50 and offset 99, columns 0 to 19 go to 80 to 99, then 270 to 299 go to 50 to 79.
  G_BMP_vCopyRegion(src, pBmp, (PIXEL)(newest - n), (PIXEL)(u32XOffset + 1 - n), n);
  if (n < u32Width)
    G_BMP_vCopyRegion(src, pBmp, (PIXEL)(wide - (u32Width - n)), (PIXEL)(u32XOffset + 1 - u32Width), u32Width - n);
  L_MUTEX_Unlock((MUTEX)pHistory->Resource);
}

static COLOR s_colorHistory(const BITMAP* h, U32 column, U32 element)
{
  return *G_BMP_pLogical(h, (PIXEL)column, h->pixels_high_full_screen - 1 - (PIXEL)element);
}

// The remainder of a negative number is negative in C++, hence the second addition: -3 with 300
// columns becomes 297.
static U32 s_u32Wrap(S32 v, U32 wide) { return (U32)(((v % (S32)wide) + (S32)wide) % (S32)wide); }

// Time runs along the rows here: row young->y shows the newest column and each row above it one
// column older. Elements run across from young->x towards old->x, in either direction.
static void s_vCopyVertical(BITMAP* d, const BITMAP* h, U16 current, const POINT* old, const POINT* young, S32 y0,
                            S32 y1)
{
  const U32 wide = (U32)h->pixels_wide;
  const S32 dir = old->x >= young->x ? 1 : -1;
  const U32 n = (U32)((old->x - young->x) * dir) + 1;
  for (S32 y = y0; y <= y1; y++) {
    // With current 10 and young->y 100, row 97 shows column 10 - 1 - 3 = 6.
    const U32 col = s_u32Wrap((S32)current - 1 - (young->y - y), wide);
    for (U32 k = 0; k < n && k < (U32)h->pixels_high_full_screen; k++) {
      const PIXEL x = young->x + dir * (PIXEL)k;
      if (G_BMP_bInClip(d, x, y)) *G_BMP_pLogical(d, x, y) = s_colorHistory(h, col, k);
    }
  }
}

static void s_vCopySideways(BITMAP* d, const BITMAP* h, U16 current, const POINT* old, const POINT* young, S32 y0,
                            S32 y1)
{
  const U32 wide = (U32)h->pixels_wide;
  const U32 w = (U32)(young->x - old->x) + 1;
  // Time runs left to right and ends with the newest column at young->x. With current 10, a width
  // of 50 and 300 columns, the first column is 260. The caller makes sure young->x is not left of
  // old->x.
  const U32 first = s_u32Wrap((S32)current - (S32)w, wide);
  for (S32 y = y0; y <= y1; y++) {
    const U32 element = (U32)(young->y - y);
    // Rows further from young->y than the history is high keep their present content.
    if (element >= (U32)h->pixels_high_full_screen) continue;
    for (U32 c = 0; c < w; c++) {
      const PIXEL x = old->x + (PIXEL)c;
      if (G_BMP_bInClip(d, x, y)) *G_BMP_pLogical(d, x, y) = s_colorHistory(h, (first + c) % wide, element);
    }
  }
}

void vCopyHistoryToBitmapGeneric(BITMAP* pBmp, BITMAP* pHistoryBmp, U16 u16CurrentColumn, BOOLEAN bVertical,
                                 const POINT* old, const POINT* young, DRAW_HISTORY eDrawHistory)
{
  if (pBmp == nullptr || pHistoryBmp == nullptr || pHistoryBmp->pixels_wide <= 0) return;
  if (young->y < old->y) {
    if (bVertical)
      log_me("Fix ME!!!\n");
    else
      log_me("Horizontal: X = %d, Y = %d\n", young->x, young->y);
    return;
  }
  S32 y0 = old->y, y1 = young->y;
  // The strip is the first four rows from old->y, or fewer in a lower rectangle. The opposite mode
  // starts right after them, so the two together cover each row once; in a rectangle of four rows
  // or fewer the second draws nothing.
  if (eDrawHistory == DRAW_HISTORY_ONLY_OLDEST_STRIP)
    y1 = old->y + OLDEST_STRIP_ROWS - 1 < y1 ? old->y + OLDEST_STRIP_ROWS - 1 : y1;
  if (eDrawHistory == DRAW_HISTORY_EXCEPT_OLDEST_STRIP) y0 = old->y + OLDEST_STRIP_ROWS;
  L_MUTEX_LockWait(RES_HISTORY);
  if (bVertical) {
    // In this state the area is filled with one palette colour, and no history is read.
    if (T_N_HISTORY_tTask.bSweepingUsedAsSide && !s_bMssDeployed) {
      for (S32 y = y0; y <= y1; y++)
        for (PIXEL x = old->x < young->x ? old->x : young->x; x <= (old->x < young->x ? young->x : old->x); x++)
          if (G_BMP_bInClip(pBmp, x, y)) *G_BMP_pLogical(pBmp, x, y) = gCOLOR_pcolColorTable[COLOR_2D_MARK];
    } else {
      s_vCopyVertical(pBmp, pHistoryBmp, u16CurrentColumn, old, young, y0, y1);
    }
  } else if (young->x >= old->x) {
    s_vCopySideways(pBmp, pHistoryBmp, u16CurrentColumn, old, young, y0, y1);
  } else {
    log_me("Horizontal: X = %d, Y = %d\n", young->x, young->y);
  }
  L_MUTEX_Unlock(RES_HISTORY);
}

// ---- playback scrolling --------------------------------------------------------------------------

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll)
{
  // The listed modes force a direction; any other mode keeps the one passed in.
  switch (u32PlaybackMode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 12: return TRUE;
    case 7:
    case 8:
    case 9:
    case 10:
    case 13: return FALSE;
    default: return bReverseScroll;
  }
}

static void s_vEmptyEverything(void)
{
  // RES_TSU is released before the window locks are taken, so the two are not nested here. Beams
  // without a store are skipped, which allows a call before the stores exist.
  L_MUTEX_LockWait(RES_TSU);
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++) {
    FULL_SCREEN_TSU* s = s_sBeamInfo[b].pTSUStore;
    if (s == nullptr) continue;
    s->u32NextFreeColumn = s->u32ColumnsInUse = 0;
    for (TSU_STORE_COLUMN& c : s->aTsuStore) S_TSU_vResetColumn(&c);
  }
  L_MUTEX_Unlock(RES_TSU);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) {
    if (w.ScreenHistory.pBmp == nullptr) continue;
    L_MUTEX_LockWait((MUTEX)w.ScreenHistory.Resource);
    G_BMP_vSet(w.ScreenHistory.pBmp, BackGroundColor);
    // The picture and its ring position are reset under one lock, so a copy that takes the same
    // lock cannot see one without the other.
    w.ScreenHistory.u16NextFreeColumn = 0;
    L_MUTEX_Unlock((MUTEX)w.ScreenHistory.Resource);
  }
  for (BEAM_INFO& b : s_sBeamInfo) S_FISHID_vInitialiseHistory(&b.FishHistory);
  T_N_PROCESS_vClearAllAccumulators();
  vTriggerAllTotalScreenUpdate();
}

void T_N_HISTORY_vPrepareForPlayback(void)
{
  s_vEmptyEverything();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill)
{
  // Both flags are reduced to TRUE or FALSE, as the comparisons with the stored flags would take
  // another non-zero value for a change.
  bReverseScroll = bReverseScroll ? TRUE : FALSE;
  bEndFill = bEndFill ? TRUE : FALSE;
  // The direction is handled before the end fill test returns, so one call can change both.
  // Repeating the current values does nothing.
  if (bReverseScroll != s_bReverseScroll) {
    s_bReverseScroll = bReverseScroll;
    S_FISHID_vSetReverseScroll(bReverseScroll);
    T_N_PROCESS_vClearAllAccumulators();
    vTriggerAllTotalScreenUpdate();
  }
  if (bEndFill == s_bEndFill) return;
  if (bEndFill) {
    s_vEmptyEverything();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    H_DATABASE_bUpdateValueU32(FCC("CTCU"), 0, P_NORMAL);
    // Set only after the stores and windows have been emptied.
    s_bEndFill = TRUE;
  } else {
    vTriggerAllTotalScreenUpdate();
    s_bWaitEndFillDone = FALSE;
    s_bEndFill = FALSE;
  }
}

void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 pu32TimeStamps[5])
{
  // Before the history task has built the stores there is no stored column to seek to.
  bool built = false;
  // One existing store is enough to count as built. From then on, a beam without a store is an
  // error that resets the unit, whereas before it the stamps are just 0.
  for (U32 b = 0; b < NUM_DATA_BEAMS; b++) built = built || s_sBeamInfo[b].pTSUStore != nullptr;
  for (U32 b = 0; b < NUM_DATA_BEAMS && !built; b++) pu32TimeStamps[b] = 0;
  for (U32 b = 0; b < NUM_DATA_BEAMS && built; b++) {
    // The lock is taken per beam, so a new column may arrive between two beams. pu32TimeStamps
    // needs room for NUM_DATA_BEAMS values.
    L_MUTEX_LockWait(RES_TSU);
    const FULL_SCREEN_TSU* s = s_sBeamInfo[b].pTSUStore;
    if (s == nullptr) {
      // Released before the error report and reset, so neither runs with the stores locked.
      L_MUTEX_Unlock(RES_TSU);
      ERROR_error(__FILE__, __LINE__, "No TSUStore for Beam");
      U_RESET_vReset(FALSE, FALSE);
      return;
    }
    const U32 next = s->u32NextFreeColumn % TSU_COLUMNS;
    // Forward takes the newest column, just before the next free slot; reverse takes the slot
    // after the next free one. With N slots and next 0 these are N - 1 and 1.
    const U32 c = bReverseScroll ? (next + 1) % TSU_COLUMNS : (next == 0 ? TSU_COLUMNS - 1 : next - 1);
    pu32TimeStamps[b] = s->aTsuStore[c].u32TimeStamp;
    L_MUTEX_Unlock(RES_TSU);
  }
}
