// The down-looking panes (full screen and split) and the panes that stack two images in one
// window: down with 2-D, a down or 2-D image above the side image (chart combinations), and
// 2-D beside down under the side image. Each copies its windows under RES_S_INFO, rebuilds a
// window that asks for it after the lock, and draws without the lock.
#include <string.h>

#include <initializer_list>

#include "g_box.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_imaging.h"
#include "t_n_history_izoom.h"
#include "t_n_history_redraw.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

namespace {

// Rows count from the bottom of the screen, so SCREEN_TOP is the last of the PANE_HEIGHT rows.
enum { COLOR_WHITE = 35, COLOR_DIVIDER = 131, PANE_HEIGHT = 480, SCREEN_TOP = 479, REMOTE_WIDTH = 534 };
enum { W_2D = 0, W_DOWN_26 = 1, W_DOWN_STACKED = 3, MSS_TRANSDUCER = 16 };

// A snapshot of one window and the view settings, so that drawing needs no RES_S_INFO. The history
// bitmap is only pointed to, not copied, which is why s_vCopyFull still takes the mutex of the
// history.
typedef struct {
  SONAR_WINDOW win;
  POST_PROCESS_MODE bottomView;
  UNIT_TYPE units;
  U32 u32DepthLines, u32RtsWidth;
  BOOLEAN bFishID;
} DOWN_COPY;

// The caller must hold RES_S_INFO, or the fields could come from different states of the view.
void s_vTake(DOWN_COPY* c, U32 i)
{
  c->win = SonarViewInfo.Window[i];
  c->bottomView = SonarViewInfo.BottomView;
  c->units = SonarViewInfo.unitsDepth;
  c->u32DepthLines = SonarViewInfo.u32DepthLines;
  c->bFishID = SonarViewInfo.bFishID;
  c->u32RtsWidth = (U32)((float)SonarViewInfo.u32RTSWidth * T_N_HISTORY_tTask.fRtsWidthMultiplier);
}

// Lays out the view and copies window i; FALSE when it has no history bitmap yet.
bool s_bCopy(LAYER_ID layer, const WINDOW_SPECIFICATION* spec, U32 i, DOWN_COPY* c)
{
  L_MUTEX_LockWait(RES_S_INFO);
  // The layout is brought up to date before the copy, so the snapshot has the settings of this
  // layer.
  vVerifyAndUpdateWindowSettings(layer);
  s_vTake(c, i);
  const bool ok = c->win.ScreenHistory.pBmp != nullptr;
  // Cleared after s_vTake, so the copy still carries the request and s_vRebuild acts on it. An
  // expedited draw does not rebuild and therefore leaves the request for a later one; so does a
  // window without a bitmap.
  if (ok && !spec->bExpedited) SonarViewInfo.Window[i].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  return ok;
}

void s_vRebuild(const WINDOW_SPECIFICATION* spec, DOWN_COPY* c, U32 height, S32 width)
{
  // A width of 0 or less is refused because it is cast to unsigned below, where a negative one
  // would become huge.
  if (spec->bExpedited || !c->win.bTriggerTotalScreenUpdate || width <= 0) return;
  vTotalScreenUpdate(&c->win, height, (U32)width, c->bottomView, FALSE);
}

U32 s_u32DownTransducer(void)
{
  return T_N_HISTORY_u32Fetch(FCC("YST2"));
}

void s_vVLine(BITMAP* b, COLOR c, S32 x, S32 y0, S32 y1)
{
  const POINT p = {x, y0}, q = {x, y1};
  G_LINE_vDraw(b, c, &p, &q);
}

void s_vHLine(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y)
{
  const POINT p = {x0, y}, q = {x1, y};
  G_LINE_vDraw(b, c, &p, &q);
}

// The upper bound matters as much as the enable flag: callers use u32Number - 1 as an index into
// s_u32PellorRtsWidth.
bool s_bPellorsShown(const PELLOR_DISPLAY& pd) { return pd.u32Number > 0 && pd.u32Number <= PELLORS && pd.bCwEnable; }

// Divider line at x, x + 1, x + 2, the strip's background box and the weights.
void s_vPellorStrip(BITMAP* b, PELLOR_DISPLAY* pd, S32 x, S32 boxX, S32 rts, S32 right, const SONAR_WINDOW& w)
{
  s_vVLine(b, colorSonar(COLOR_WHITE), x, 0, SCREEN_TOP);
  s_vVLine(b, colorSonar(COLOR_DIVIDER), x + 1, 0, SCREEN_TOP);
  s_vVLine(b, colorSonar(COLOR_WHITE), x + 2, 0, SCREEN_TOP);
  const POINT p = {boxX, 0};
  // The box is skipped for an empty strip, but the divider and the weights are still drawn.
  if (rts > 0) G_BOX_vDrawFilled(b, BackGroundColor2, &p, (U32)rts, PANE_HEIGHT);
  vDrawPellorWeight(b, pd, (U32)right, w.fUpperDisplayedMetres, w.fLowerDisplayedMetres);
}

// Four lines across the pane between the upper (240..479) and lower (0..237) images.
void s_vStackDivider(BITMAP* b, const WINDOW_LOCATION& r)
{
  // These rows overlap the edge of the upper image, which starts at row 240, so the divider has to
  // be drawn after the images are copied.
  s_vHLine(b, BackGroundColor, r.s32ClipLeft, r.s32ClipRight, 238);
  s_vHLine(b, colorSonar(COLOR_DIVIDER), r.s32ClipLeft, r.s32ClipRight, 239);
  s_vHLine(b, colorSonar(COLOR_DIVIDER), r.s32ClipLeft, r.s32ClipRight, 240);
  s_vHLine(b, BackGroundColor, r.s32ClipLeft, r.s32ClipRight, 241);
}

// The whole history of a sideways window into a rectangle, under its mutex (taken for the
// copy and by the copy itself: the nested history mutex).
void s_vCopyFull(BITMAP* b, const SONAR_WINDOW& w, S32 left, S32 bottom, S32 right, S32 top)
{
  // A window without a bitmap or an empty rectangle is skipped before the mutex is touched. Equal
  // edges are allowed, as both are inclusive.
  if (w.ScreenHistory.pBmp == nullptr || right < left || top < bottom) return;
  const POINT old = {left, bottom}, young = {right, top};
  L_MUTEX_LockWait((MUTEX)w.ScreenHistory.Resource);
  vCopyHistoryToBitmapGeneric(b, w.ScreenHistory.pBmp, w.ScreenHistory.u16NextFreeColumn, FALSE, &old, &young,
                              DRAW_HISTORY_FULL);
  L_MUTEX_Unlock((MUTEX)w.ScreenHistory.Resource);
}

// Fish symbols of a 2-D window over rows bottom..top between left and right.
void s_vFish2D(BITMAP* b, const DOWN_COPY& c, S32 left, S32 right, S32 bottom, S32 top)
{
  const bool blend = c.win.Beam == BEAM_2D_BLEND;
  // A blended window shows the fish of the low and the high beam. Otherwise NUM_BEAMS fills the
  // second place, and the range test in the loop skips it.
  const U32 beams[2] = {blend ? (U32)BEAM_LOW_FREQUENCY : (U32)c.win.Beam, blend ? (U32)BEAM_HIGH_FREQUENCY : (U32)NUM_BEAMS};
  for (U32 beam : beams)
    if (beam < NUM_BEAMS)
      S_FISHID_vDrawStandardFishHistory(b, &s_sBeamInfo[beam].FishHistory, left, right, bottom, top,
                                        c.win.u32UpperSample, c.win.u32LowerSample, c.units, colorSonar(COLOR_WHITE),
                                        FALSE);
}

void s_vSidiAt(BITMAP* b, S32 y)
{
  const POINT p = {2, (S32)s_u32MSSIconYoffset + y};
  G_ICON_vPut(b, &SIDI_icon, &p);
}

bool s_bServes(S32 view, std::initializer_list<S32> views, const char* name, int line)
{
  // The caller passes its own name and line, so the message points to the pane that was asked for
  // the wrong view.
  for (S32 v : views)
    if (v == view) return true;
  log_me("[%d]%s: invalid view %d, return", line, name, (int)view);
  return false;
}

// The upper image of a chart combination: the window's history over rows 240..479.
bool s_bChartComboUpper(BITMAP* b, const WINDOW_SPECIFICATION* spec, LAYER_ID layer, U32 i, DOWN_COPY* c)
{
  // On false the caller has to return without drawing, since there is no history bitmap to show.
  if (!s_bCopy(layer, spec, i, c)) return false;
  const WINDOW_LOCATION& r = spec->drawWindow;
  // The clip edges are inclusive, hence the + 1: 400 to 799 is 800 - 400 = 400 columns.
  s_vRebuild(spec, c, c->win.u32HistoryHeight, r.s32ClipRight + 1 - r.s32ClipLeft);
  s_vCopyFull(b, c->win, r.s32ClipLeft, 240, r.s32ClipRight, SCREEN_TOP);
  return true;
}

}  // namespace

void T_N_HISTORY_vDrawDownScanvue(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  DOWN_COPY c;
  if (!s_bCopy(DOWNSCANVUE_VIEW_PRIORITY, pWindow, W_2D, &c)) return;
  // Fish symbols are suppressed when s_bIsTrueDI is set, whatever the view setting says.
  const BOOLEAN fish = c.bFishID && !s_bIsTrueDI;
  const bool remote = s_bCorvioRemoteViewOn != FALSE;
  S32 width = remote ? REMOTE_WIDTH : 800, rts = (S32)c.u32RtsWidth;
  PELLOR_DISPLAY pd;
  T_N_HISTORY_vScanPellors(&pd, FCC("SCW1"), FCC("SCH1"));
  const bool pellors = s_bPellorsShown(pd);
  if (pellors) {
    rts = (S32)s_u32PellorRtsWidth[pd.u32Number - 1];
    // The strip takes its own width plus three columns for the divider: with rts 60 a width of 800
    // shrinks to 737, and the image ends at column 736.
    width -= rts + 3;
  }
  S32 right = width - 1;
  CursorWindow = pWindow->drawWindow;
  // The cursor is kept out of the strip. This uses the right edge before the remote view takes
  // five more columns off it.
  CursorWindow.s32ClipRight = right;
  s_vRebuild(pWindow, &c, PANE_HEIGHT, width);
  // The remote view moves the strip five columns to the left, so the image has to end earlier:
  // with rts 60, width is 534 - 63 = 471, the image ends at 465 and the divider starts at 466.
  if (remote && pellors) right = width - 6;
  if (right >= 0)
    vDrawSonarWindow(pBitmap, &c.win, 0, (U32)right, PANE_HEIGHT, c.units, c.u32DepthLines, fish, TRUE);
  // Drawn after the sonar window, which would otherwise cover the chart.
  if (T_N_HISTORY_tTask.bTemperatureOverlay) T_N_HISTORY_vDrawTemperatureChart(pBitmap, POINT{0, 387}, (U32)width);
  T_N_HISTORY_bUpdateDiZoomWindow(pWindow);
  if (s_u32DownTransducer() == MSS_TRANSDUCER) T_N_HISTORY_vDrawSIDIMssIcon(pBitmap, 0, 0);
  if (pellors) {
    const S32 inset = remote ? 5 : 0;
    // In the normal view with width 737 and rts 60, the divider is at 737 to 739, the box starts
    // at 740 and the right edge for the weights is 797.
    s_vPellorStrip(pBitmap, &pd, width - inset, remote ? width - 2 : width + 3, rts, width + rts - inset, c.win);
  }
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, T_INFO_u32XOrigin(), (U32)pWindow->drawWindow.s32ClipBottom,
                                   s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
}

void T_N_HISTORY_vDrawDownScanvueSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  DOWN_COPY c;
  const LAYER_ID layer = pWindow->currentLayer;
  // The history sits in a different window when the pane shares the screen with 2-D, so the index
  // follows the layer.
  if (!s_bCopy(layer, pWindow, layer == DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY ? W_DOWN_26 : W_2D, &c)) return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  PELLOR_DISPLAY pd;
  // Only views 32 and 56 scan for weights. In the others the zeroed structure makes
  // s_bPellorsShown false, so no strip appears.
  memset(&pd, 0, sizeof pd);
  const S32 view = (S32)U_VIEW_eCurrentView();
  if (view == 32) T_N_HISTORY_vScanPellors(&pd, FCC("SCW7"), FCC("SCH7"));
  if (view == 56) T_N_HISTORY_vScanPellors(&pd, FCC("SCW6"), FCC("SCH6"));
  const bool pellors = s_bPellorsShown(pd);
  const S32 rts = pellors ? (S32)s_u32PellorRtsWidth[pd.u32Number - 1] : 0;
  // Unlike the full screen pane, the image keeps its full width and the strip is drawn over it
  // later. With a right edge of 799 and rts 60, the divider starts at 736 and the box covers 739
  // to 798.
  const S32 stripX = r.s32ClipRight - 3 - rts;
  if (bCursorAppearsInThisWindow(pWindow)) CursorWindow = r;
  s_vRebuild(pWindow, &c, PANE_HEIGHT, r.s32ClipRight + 1 - r.s32ClipLeft);
  // Checked because the edges are passed on as unsigned numbers and an empty pane has nothing to
  // draw.
  if (r.s32ClipRight >= r.s32ClipLeft)
    vDrawSonarWindow(pBitmap, &c.win, (U32)r.s32ClipLeft, (U32)r.s32ClipRight, PANE_HEIGHT, c.units,
                     c.u32DepthLines, c.bFishID, TRUE);
  if (CurrentView == DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY)
    vDrawDepthScale(pBitmap, (U32)r.s32ClipLeft, 799, c.win.u32UpperDigits, c.win.u32LowerDigits, PANE_HEIGHT, 0,
                    c.win.bManualDepthRange, FALSE, FALSE);
  T_N_HISTORY_bUpdateDiZoomWindow(pWindow);
  if (s_u32DownTransducer() == MSS_TRANSDUCER)
    T_N_HISTORY_vDrawSIDIMssIcon(pBitmap, (U32)r.s32ClipLeft, (U32)r.s32ClipBottom);
  if (pellors) s_vPellorStrip(pBitmap, &pd, stripX, stripX + 3, rts, stripX + rts, c.win);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)r.s32ClipLeft, (U32)r.s32ClipBottom,
                                   (U32)r.s32ClipLeft + s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
}

void T_N_HISTORY_vDrawSidescanDownScanvueSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  DOWN_COPY c;
  if (!s_bChartComboUpper(pBitmap, pWindow, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, W_DOWN_STACKED, &c))
    return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  const U32 left = (U32)r.s32ClipLeft, right = (U32)r.s32ClipRight;
  // The order from here on is by layer: image, divider, then depth lines and scale on top.
  s_vStackDivider(pBitmap, r);
  // The depth lines and the scale are confined to the upper half; 240 is its height and 0 its
  // offset from the top of the screen.
  vDrawDepthLinesWhite(pBitmap, c.u32DepthLines, left, right, 240, 0, c.win.u32UpperDigits, c.win.u32LowerDigits);
  vDrawDepthScale(pBitmap, left, right, c.win.u32UpperDigits, c.win.u32LowerDigits, 238, 0, c.win.bManualDepthRange,
                  TRUE, FALSE);
  T_N_HISTORY_vDrawVerticalScrollView(pBitmap, pWindow);
  T_N_HISTORY_bUpdateSiZoomWindow(pWindow);
  if (T_N_HISTORY_tTask.bSweepingUsedAsSide) s_vSidiAt(pBitmap, 244);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, left, 242, s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
}

void T_N_HISTORY_vDrawSidescanSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  DOWN_COPY c;
  if (!s_bChartComboUpper(pBitmap, pWindow, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, W_2D, &c)) return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  const U32 left = (U32)r.s32ClipLeft, right = (U32)r.s32ClipRight;
  // Fish come before the divider, so a symbol that reaches down to rows 240 and 241 is covered
  // there and does not break the line.
  if (c.bFishID) s_vFish2D(pBitmap, c, r.s32ClipLeft, r.s32ClipRight, 240, SCREEN_TOP);
  s_vStackDivider(pBitmap, r);
  vDrawDepthLines(pBitmap, c.u32DepthLines, left, right, 240, 0, c.win.u32UpperDigits, c.win.u32LowerDigits, FALSE);
  vDrawDepthScale(pBitmap, left, right, c.win.u32UpperDigits, c.win.u32LowerDigits, 238, 0, c.win.bManualDepthRange,
                  TRUE, FALSE);
  T_N_HISTORY_vDrawVerticalScrollView(pBitmap, pWindow);
  T_N_HISTORY_bUpdateSiZoomWindow(pWindow);
  if (T_N_HISTORY_tTask.bSweepingUsedAsSide) s_vSidiAt(pBitmap, 244);
  // Row 242 is the first above the divider, which puts the label at the bottom of the upper image.
  T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, left, 242, s_u32ScaleBoxLeft, s_ChirpInfo.u32ChirpType);
}

void T_N_HISTORY_vDrawDownScanvueSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  const S32 view = (S32)U_VIEW_eCurrentView();
  if (!s_bServes(view, {61, 39, 33, 41}, __func__, __LINE__)) return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  DOWN_COPY twoD, down;
  // Both windows are copied under one lock, so the two images come from the same state. The common
  // range is set before the copies, or they would still carry the old one.
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings((LAYER_ID)view);
  vSetSplitSonarRange();
  s_vTake(&twoD, W_2D);
  s_vTake(&down, W_DOWN_STACKED);
  // Both histories are needed; if one is missing, nothing is drawn and neither rebuild request is
  // cleared.
  const bool ok = twoD.win.ScreenHistory.pBmp != nullptr && down.win.ScreenHistory.pBmp != nullptr;
  if (ok && !pWindow->bExpedited) SonarViewInfo.Window[W_2D].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  if (!ok) return;
  L_MUTEX_LockWait(RES_S_INFO);
  if (!pWindow->bExpedited) SonarViewInfo.Window[W_DOWN_STACKED].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  const S32 width = r.s32ClipRight + 1 - r.s32ClipLeft;
  s_vRebuild(pWindow, &twoD, twoD.win.u32HistoryHeight, width);
  s_vRebuild(pWindow, &down, down.win.u32HistoryHeight, width);
  if (pWindow->drawWindowType == SPLIT_FULL_WINDOW || bCursorAppearsInThisWindow(pWindow)) {
    CursorWindow = r;
    // Raising the bottom edge to 240 limits the cursor to the upper half.
    CursorWindow.s32ClipBottom = 240;
  }
  // Views 39 and 33 put the down image on top; in 61 and 41 the 2-D image is there.
  const bool downOnTop = view == 39 || view == 33;
  // The copies count rows from the bottom of the screen, so the upper image starts at 240 and ends
  // at 240 + 239 = 479.
  const S32 downBottom = downOnTop ? 240 : 0, twoDBottom = downOnTop ? 0 : 240;
  s_vCopyFull(pBitmap, down.win, r.s32ClipLeft, downBottom, r.s32ClipRight, downBottom + 239);
  s_vCopyFull(pBitmap, twoD.win, r.s32ClipLeft, twoDBottom, r.s32ClipRight, twoDBottom + 239);
  s_vStackDivider(pBitmap, r);
  if (twoD.bFishID) s_vFish2D(pBitmap, twoD, r.s32ClipLeft, r.s32ClipRight, twoDBottom, twoDBottom + 239);
  const U32 left = (U32)r.s32ClipLeft, right = (U32)r.s32ClipRight;
  // The depth lines count from the top instead, so the numbers are reversed: the image that starts
  // at row 240 has offset 0 here.
  const U32 downTop = downOnTop ? 0 : 240, twoDTop = downOnTop ? 240 : 0;  // top offsets
  vDrawDepthLinesWhite(pBitmap, down.u32DepthLines, left, right, 240, downTop, down.win.u32UpperDigits,
                       down.win.u32LowerDigits);
  vDrawDepthLines(pBitmap, twoD.u32DepthLines, left, right, 240, twoDTop, twoD.win.u32UpperDigits,
                  twoD.win.u32LowerDigits, FALSE);
  // The scales go by position, not by kind of image. Each is 238 high, at offsets 0 and 242, which
  // leaves the four divider rows free: 238 + 4 + 238 = 480.
  const DOWN_COPY& upper = downOnTop ? down : twoD;
  const DOWN_COPY& lower = downOnTop ? twoD : down;
  vDrawDepthScale(pBitmap, left, right, upper.win.u32UpperDigits, upper.win.u32LowerDigits, 238, 0,
                  upper.win.bManualDepthRange, TRUE, FALSE);
  vDrawDepthScale(pBitmap, left, right, lower.win.u32UpperDigits, lower.win.u32LowerDigits, 238, 242,
                  lower.win.bManualDepthRange, TRUE, FALSE);
  T_N_HISTORY_bUpdateDiZoomWindow(pWindow);
  if (s_u32DownTransducer() == MSS_TRANSDUCER && T_N_HISTORY_tTask.bSweepingUsedAsSide) s_vSidiAt(pBitmap, 244);
  // The label of the upper image sits just above the divider, that of the lower one at the bottom
  // of the pane, so the calls swap places with the images.
  if (downOnTop) {
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(), (U32)r.s32ClipBottom, s_u32ScaleBoxLeft,
                                     s_ChirpInfo.u32ChirpType);
    T_N_HISTORY_vDrawImagingFreqency(pBitmap, left, 242, left + s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
  } else {
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, left, 242, s_u32ScaleBoxLeft, s_ChirpInfo.u32ChirpType);
    T_N_HISTORY_vDrawImagingFreqency(pBitmap, left, (U32)r.s32ClipBottom, left + s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
  }
}

void T_N_HISTORY_vDrawDownScanvueHalfHorizontal(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  const S32 view = (S32)U_VIEW_eCurrentView();
  if (!s_bServes(view, {41}, __func__, __LINE__)) return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  // Keeps h between 2 and 480, so that h - 2 and 480 - h further down cannot wrap round as
  // unsigned numbers.
  if (r.s32ClipTop < 1 || r.s32ClipTop > SCREEN_TOP) return;
  const U32 h = (U32)r.s32ClipTop + 1;
  DOWN_COPY c;
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY);
  // Set after the layout call and before s_vTake, so the shared window and the copy agree on the
  // height of this pane.
  SonarViewInfo.Window[W_DOWN_STACKED].u32HistoryHeight = h;
  s_vTake(&c, W_DOWN_STACKED);
  const bool ok = c.win.ScreenHistory.pBmp != nullptr;
  if (ok && !pWindow->bExpedited) SonarViewInfo.Window[W_DOWN_STACKED].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  if (!ok) return;
  s_vRebuild(pWindow, &c, h, r.s32ClipRight + 1 - r.s32ClipLeft);
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  if (pWindow->currentLayer == SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY && pWindow->activeWindow == SPLIT_RIGHT_WINDOW) {
    CursorWindow = r;
    // The cursor area never starts left of the screen's origin, even if the pane does.
    CursorWindow.s32ClipLeft = r.s32ClipLeft > x0 ? r.s32ClipLeft : x0;
  }
  s_vCopyFull(pBitmap, c.win, r.s32ClipLeft, 0, r.s32ClipRight, r.s32ClipTop);
  // The offset is counted from the top: a clip top of 199 makes h 200 and the offset 280. The
  // scale is two rows shorter and starts two lower, at 282, so it also ends at 480.
  vDrawDepthLinesWhite(pBitmap, c.u32DepthLines, (U32)r.s32ClipLeft, (U32)r.s32ClipRight, h, 480 - h,
                       c.win.u32UpperDigits, c.win.u32LowerDigits);
  vDrawDepthScale(pBitmap, (U32)r.s32ClipLeft, (U32)r.s32ClipRight, c.win.u32UpperDigits, c.win.u32LowerDigits, h - 2,
                  482 - h, c.win.bManualDepthRange, TRUE, FALSE);
  T_N_HISTORY_bUpdateDiZoomWindow(pWindow);
  if (s_u32DownTransducer() == MSS_TRANSDUCER && T_N_HISTORY_tTask.bSweepingUsedAsSide)
    s_vSidiAt(pBitmap, r.s32ClipTop / 2 + 4);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)x0, (U32)r.s32ClipBottom, s_u32ScaleBoxLeft, SONAR_SOURCE_DI);
}

void T_N_HISTORY_vDrawSplit2DAndDownScanvue(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  const S32 view = (S32)U_VIEW_eCurrentView();
  if (!s_bServes(view, {42}, __func__, __LINE__)) return;
  const WINDOW_LOCATION& r = pWindow->drawWindow;
  // A top of at least 2 keeps h - 2 positive, and the pane must be at least two columns wide
  // because it is divided in the middle below.
  if (r.s32ClipTop < 2 || r.s32ClipTop > SCREEN_TOP || r.s32ClipRight <= r.s32ClipLeft) return;
  const S32 x0 = (S32)T_INFO_u32XOrigin();
  const S32 left2D = r.s32ClipLeft > x0 ? r.s32ClipLeft : x0, h = r.s32ClipTop + 1;
  // d is the middle of the divider. With an origin and left edge of 0 and a right edge of 799, d
  // is 399: the 2-D image ends at 397, the divider takes 397 to 400 and the down image starts at
  // 401.
  const S32 d = (r.s32ClipRight - r.s32ClipLeft) / 2 + x0 / 2, right2D = d - 2, leftDI = d + 2;
  DOWN_COPY twoD, down;
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY);
  vSetSplitSonarRange();
  // Both shared windows get the pane's height before they are copied, so both images are rebuilt
  // and shown at the same height.
  SonarViewInfo.Window[W_2D].u32HistoryHeight = (U32)h;
  SonarViewInfo.Window[W_DOWN_STACKED].u32HistoryHeight = (U32)h;
  s_vTake(&twoD, W_2D);
  s_vTake(&down, W_DOWN_STACKED);
  const bool ok = twoD.win.ScreenHistory.pBmp != nullptr && down.win.ScreenHistory.pBmp != nullptr;
  if (ok && !pWindow->bExpedited) SonarViewInfo.Window[W_2D].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  if (!ok) return;
  s_vRebuild(pWindow, &twoD, (U32)h, r.s32ClipRight + 1 - r.s32ClipLeft);
  L_MUTEX_LockWait(RES_S_INFO);
  if (!pWindow->bExpedited) SonarViewInfo.Window[W_DOWN_STACKED].bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  s_vRebuild(pWindow, &down, (U32)h, r.s32ClipRight - 1 - r.s32ClipLeft);
  if (pWindow->activeWindow == SPLIT_RIGHT_WINDOW) {
    CursorWindow = r;
    // The cursor starts near the middle of the pane, at 399 for edges 0 and 799 with origin 0.
    CursorWindow.s32ClipLeft = (x0 + r.s32ClipRight - r.s32ClipLeft) / 2;
  }
  s_vCopyFull(pBitmap, down.win, leftDI, 0, r.s32ClipRight, h - 1);
  s_vCopyFull(pBitmap, twoD.win, left2D, 0, right2D, h - 1);
  // Covers the last column of the 2-D image, so the divider must follow the copies. For the same
  // reason the 2-D depth lines and scale stop at right2D - 1.
  s_vVLine(pBitmap, BackGroundColor, d - 2, 0, h - 1);
  s_vVLine(pBitmap, colorSonar(COLOR_DIVIDER), d - 1, 0, h - 1);
  s_vVLine(pBitmap, colorSonar(COLOR_DIVIDER), d, 0, h - 1);
  s_vVLine(pBitmap, BackGroundColor, d + 1, 0, h - 1);
  if (twoD.bFishID) s_vFish2D(pBitmap, twoD, left2D, right2D, 0, h - 1);
  vDrawDepthLinesWhite(pBitmap, down.u32DepthLines, (U32)leftDI, (U32)r.s32ClipRight, (U32)h, (U32)(480 - h),
                       down.win.u32UpperDigits, down.win.u32LowerDigits);
  vDrawDepthLines(pBitmap, twoD.u32DepthLines, (U32)left2D, (U32)(right2D - 1), (U32)h, (U32)(480 - h),
                  twoD.win.u32UpperDigits, twoD.win.u32LowerDigits, FALSE);
  vDrawDepthScale(pBitmap, (U32)leftDI, (U32)r.s32ClipRight, down.win.u32UpperDigits, down.win.u32LowerDigits,
                  (U32)(h - 2), (U32)(480 - h), down.win.bManualDepthRange, TRUE, FALSE);
  vDrawDepthScale(pBitmap, (U32)left2D, (U32)(right2D - 1), twoD.win.u32UpperDigits, twoD.win.u32LowerDigits,
                  (U32)(h - 2), (U32)(482 - h), twoD.win.bManualDepthRange, TRUE, FALSE);
  T_N_HISTORY_bUpdateDiZoomWindow(pWindow);
  if (s_u32DownTransducer() == MSS_TRANSDUCER && T_N_HISTORY_tTask.bSweepingUsedAsSide)
    s_vSidiAt(pBitmap, r.s32ClipTop / 2 + 4);
  T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, (U32)x0, (U32)r.s32ClipBottom, s_u32ScaleBoxLeft, s_ChirpInfo.u32ChirpType);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)leftDI, (U32)r.s32ClipBottom, (U32)leftDI + s_u32ScaleBoxLeft,
                                   SONAR_SOURCE_DI);
}
