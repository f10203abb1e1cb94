// The 2-D zoom view: window 1 magnifies a depth band of window 0's beam on the left; window 0
// shows the full range in a narrow pane on the right with a frame around the band (or, when
// the band follows the bottom, markers beside it); real-time strips of both panes at the right
// edge. Beside the flasher (layer 73) only the zoom pane is drawn, its scales on the left.
#include "t_n_history_zoom.h"

#include <stdio.h>

#include <initializer_list>
#include <string.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_line.h"
#include "l_mutex.h"
#include "s_fishid.h"
#include "t_info.h"
#include "t_n_history_redraw.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_process_accum.h"
#include "u_wstring.h"

// Draws one frame of the zoom view from a snapshot of the shared sonar settings. s_bCopy takes the
// snapshot, then T_N_HISTORY_vDrawZoomSonar redraws stale histories, copies the panes, and lays
// fish, frame or markers, scales, labels, depth lines and strips over them, so the order of calls
// decides what covers what. Coordinates are fixed to 800 by 480, with greater depth at smaller y,
// so row 0 is the deep edge. The newest bottom depth is read from the beam stores while drawing,
// not from the snapshot.
enum : U32 { COLOR_BLACK = 32, COLOR_WHITE = 35, COLOR_DIVIDER = 131, ZOOM_LEVELS = 6 };
static const LAYER_ID FLASHER_ZOOM_LAYER = SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY;
static const char* const s_apcZoomLevel[ZOOM_LEVELS] = {"2x", "4x", "6x", "8x", "10x", "12x"};

typedef struct {
  // win[0] is the full range and win[1] the zoomed band. With bFloorhold set, win[1]'s
  // u32UpperSample and u32LowerSample are distances above and below the bottom, not depths from
  // the surface.
  SONAR_WINDOW win[2];
  // zoomTsu is the beam whose column store supplies the bottom for the zoom pane; the blend
  // borrows beam 1's.
  BEAM RTSBeam, zoomTsu;
  U32 u32ZoomLevel, u32RtsSetting, u32Rts, u32DepthLines;
  POST_PROCESS_MODE BottomView;
  UNIT_TYPE unitsDepth;
  BOOLEAN bFishID, bFloorhold, bExpedited;
} ZOOM_COPY;

// Returns false, with the lock released and nothing to draw, while either window has no history
// bitmap.
static bool s_bCopy(const WINDOW_SPECIFICATION* spec, ZOOM_COPY* c)
{
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(spec->currentLayer);
  for (U32 i = 0; i < 2; i++) c->win[i] = SonarViewInfo.Window[i];
  if (c->win[0].ScreenHistory.pBmp == nullptr || c->win[1].ScreenHistory.pBmp == nullptr) {
    L_MUTEX_Unlock(RES_S_INFO);
    return false;
  }
  c->zoomTsu = c->win[1].Beam == BEAM_2D_BLEND ? 1 : c->win[1].Beam;
  c->bExpedited = spec->bExpedited;
  // The copies taken above keep the redraw flags, so clearing the shared ones hands the redraw to
  // this call. An expedited draw does no redraw and therefore leaves them set for a later full
  // draw.
  if (!spec->bExpedited) SonarViewInfo.Window[0].bTriggerTotalScreenUpdate = SonarViewInfo.Window[1].bTriggerTotalScreenUpdate = FALSE;
  c->RTSBeam = SonarViewInfo.RTSBeam;
  c->u32ZoomLevel = SonarViewInfo.u32ZoomLevel;
  c->BottomView = SonarViewInfo.BottomView;
  c->unitsDepth = SonarViewInfo.unitsDepth;
  c->bFishID = SonarViewInfo.bFishID;
  c->bFloorhold = SonarViewInfo.bFloorholdZoom;
  const HISTORY_TASK_STATE& t = T_N_HISTORY_tTask;
  const bool flasher = spec->currentLayer == FLASHER_ZOOM_LAYER;
  c->u32RtsSetting = flasher ? t.u32SonarFlasherZoomRtsWidth : t.u32SonarZoomRtsWidth;
  // The setting serves twice: scaled here it is the strip width in pixels, and unscaled it selects
  // the drawing style in s_vStrip.
  c->u32Rts = (U32)((float)c->u32RtsSetting * (flasher ? t.fFlasherZoomViewRtsWidthMultiplier : t.fZoomViewRtsWidthMultiplier));
  L_MUTEX_Unlock(RES_S_INFO);
  c->u32DepthLines = SonarViewInfo.u32DepthLines;
  return true;
}

static void s_vVLine(BITMAP* b, U32 colour, S32 x)
{
  const POINT p = {x, 0}, q = {x, 479};
  G_LINE_vDraw(b, colorSonar(colour), &p, &q);
}

static void s_vBox(BITMAP* b, U32 colour, S32 x, S32 y, S32 w, S32 h)
{
  // Callers pass clipped sizes that can come out zero or negative; cast to U32, a negative one
  // would become a huge box.
  if (w <= 0 || h <= 0) return;
  const POINT p = {x, y};
  G_BOX_vDrawFilled(b, colorSonar(colour), &p, (U32)w, (U32)h);
}

// The zoom's labels and scale figures are narrow texts, widened in the 16-bit languages.
typedef struct {
  char acText[64];
} ZOOM_TEXT;

// The result is either text itself or the buffer in w, so w must outlive every use of the returned
// pointer.
static const char* s_pcShown(const char* text, ZOOM_TEXT* w)
{
  if (!U_WSTRING_bIsUnicodeLanguage() || text[0] == 0) return text;
  // Only half the buffer is filled because widening happens in place: at most 30 characters plus
  // the terminator, 62 bytes once each takes 16 bits. Longer text is cut.
  snprintf(w->acText, sizeof w->acText / 2 - 1, "%s", text);
  U_WSTRING_vReplaceNarrowWithWide(w->acText);
  return w->acText;
}

static U32 s_u32Width(const FONT_DEF* f, const char* text)
{
  ZOOM_TEXT w;
  return G_STRING_u32GetWidth(f, s_pcShown(text, &w));
}

static void s_vText(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* text)
{
  POINT a = {x, y};
  ZOOM_TEXT w;
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &a, f, s_pcShown(text, &w));
}

// Four nested outlines around the band on the full-range pane.
static void s_vFrame(BITMAP* b, const ZOOM_COPY& c, S32 unzoomed, S32 sonarWidth)
{
  const SONAR_WINDOW &w0 = c.win[0], &w1 = c.win[1];
  // Without a full-range pane, or with a band wholly deeper than it, there is nothing to outline.
  if (unzoomed == 0 || w1.u32UpperDigits >= w0.u32LowerDigits) return;
  const S32 R = (S32)(w0.u32LowerDigits - w0.u32UpperDigits);
  // With a full range of 0 to 100 and a band of 20 to 40, height is 20 * 480 / 100 = 96 and base
  // is (100 - 40) * 480 / 100 = 288, so the frame spans rows 288 to 384.
  S32 height = (S32)((w1.u32LowerDigits - w1.u32UpperDigits) * 480 / (U32)R);
  S32 base = ((S32)w0.u32LowerDigits - (S32)w1.u32LowerDigits) * 480 / R;
  // A band reaching deeper than the full range loses the part below row 0: for 90 to 110 of 100,
  // base is -48 and height 96, which leaves 48 rows from row 0.
  if (base < 0) {
    height = height + base > 0 ? height + base : 0;
    base = 0;
  }
  S32 width = c.u32Rts == 0 ? unzoomed + 1 : unzoomed - 4;
  const U32 colours[4] = {COLOR_WHITE, COLOR_BLACK, COLOR_BLACK, COLOR_WHITE};
  // Each outline starts one pixel further in and is two smaller both ways, so the four nest
  // without gaps; a small band stops the loop early.
  for (S32 i = 0; i < 4 && width > 0 && height > 0; i++, width -= 2, height -= 2) {
    const POINT p = {799 - sonarWidth + i, base + i};
    G_BOX_vDraw(b, colorSonar(colours[i]), &p, (U32)width, (U32)height);
  }
}

static U32 s_u32NewestBottom(BEAM beam)
{
  const FULL_SCREEN_TSU* store = beam < NUM_DATA_BEAMS ? s_sBeamInfo[beam].pTSUStore : nullptr;
  if (store == nullptr) return 0;
  const U32 next = store->u32NextFreeColumn % TSU_COLUMNS;
  // The newest column lies just behind the next free one, or just ahead of it in reverse scroll.
  // Adding TSU_COLUMNS first keeps the unsigned subtraction from wrapping when next is 0.
  const U32 col = s_bReverseScroll ? (next + 1) % TSU_COLUMNS : (next + TSU_COLUMNS - 1) % TSU_COLUMNS;
  return store->aTsuStore[col].u32SmoothedDepthInSamples;
}

// The markers of a bottom-following band: above and below it, the bar between, and "0" at the bottom.
static void s_vFloorholdMarkers(BITMAP* b, const ZOOM_COPY& c)
{
  const SONAR_WINDOW &w0 = c.win[0], &w1 = c.win[1];
  const S32 S = (S32)w0.u32LowerSample - (S32)w0.u32UpperSample, R = (S32)c.u32Rts;
  const S32 bottom = (S32)s_u32NewestBottom(c.zoomTsu);
  // S is not zero, as the caller returns early on an empty sample range. With samples 0 to 960, a
  // bottom at 480 and a band of 240 above and 120 below, yBottom is 240, yLow 180 and yHigh 360.
  const S32 yBottom = ((S32)w0.u32LowerSample - bottom) * 480 / S;
  const S32 yLow = ((S32)w0.u32LowerSample - bottom - (S32)w1.u32LowerSample) * 480 / S;
  const S32 yHigh = yBottom + (S32)w1.u32UpperSample * 480 / S;
  if (yLow > 2) {
    s_vBox(b, COLOR_WHITE, 786 - R, yLow - 3, 14, 4);
    s_vBox(b, COLOR_DIVIDER, 787 - R, yLow - 2, 12, 2);
  }
  if (yHigh < 479) {
    s_vBox(b, COLOR_WHITE, 786 - R, yHigh, 14, 4);
    s_vBox(b, COLOR_DIVIDER, 787 - R, yHigh + 1, 12, 2);
  }
  // The bar is clamped to the screen; if the band lies wholly off one side its height is not
  // positive and s_vBox drops it.
  const S32 y0 = yLow > 0 ? yLow : 0;
  s_vBox(b, COLOR_WHITE, 794 - R, y0, 5, (yHigh + 1 < 479 ? yHigh + 1 : 479) - y0);
  s_vBox(b, COLOR_DIVIDER, 795 - R, y0 + 1, 3, (yHigh < 479 ? yHigh : 479) - y0 - 1);
  if (yBottom >= 10 && yBottom < 479) {
    const FONT_DEF* f = pSonarFont(14);
    const S32 a = (S32)G_FONTS_u32GetAscenderHeight(f), w = (S32)s_u32Width(f, "0");
    const S32 x = 790 - R - w, y = yBottom - 1 - (19 - a) / 2;
    vDrawSonarTextBox(b, x - 3, y, w + 5, 23 - a);
    s_vText(b, x, y + 3, f, "0");
  }
}

// The scale of a bottom-following band: its height at the top, "0" at the bottom line.
static void s_vBottomZoomScale(BITMAP* b, S32 left, S32 right, U32 upperDigits, S32 y0, bool onLeft)
{
  s_vVLine(b, COLOR_WHITE, right);
  s_vVLine(b, COLOR_DIVIDER, right - 1);
  s_vVLine(b, COLOR_WHITE, right - 2);
  const FONT_DEF* f = pSonarFont(21);
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(f);
  char top[16];
  snprintf(top, sizeof top, "%u", (unsigned)upperDigits);
  const struct {
    const char* text;
    S32 y;
  } boxes[2] = {{top, 450 + a}, {"0", y0 - (30 - a) / 2}};
  for (const auto& bx : boxes) {
    const S32 w = (S32)s_u32Width(f, bx.text), x = onLeft ? left : right - 7 - w;
    vDrawSonarTextBox(b, x, bx.y, w + 5, 32 - a);
    s_vText(b, x + 3, bx.y + 3, f, bx.text);
  }
}

static void s_vLabel(BITMAP* b, const char* text, U32 size)
{
  const FONT_DEF* f = pSonarFont(size);
  const S32 d = (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetAscenderHeight(f), y = 478 - d;
  const S32 x = s_eDataBoxOption == 2 ? T_INFO_nBoxWidth_SonarView(478 - d, 479) : 3;
  vDrawSonarTextBox(b, x - 3, y, (S32)s_u32Width(f, text) + 5, d + 4);
  s_vText(b, x + 2, y + 3, f, text);
}

static void s_vStripData(const ZOOM_COPY& c, U8* full, U8* zoom)
{
  memset(full, 0, HISTORY_ROWS);
  memset(zoom, 0, HISTORY_ROWS);
  // The buffers are already zeroed, so during end fill both strips are drawn from empty data.
  if (s_bEndFill) return;
  const SONAR_WINDOW &w0 = c.win[0], &w1 = c.win[1];
  // A reversed range gives a span of 0 instead of a wrapped, enormous unsigned one.
  const U32 span0 = w0.u32LowerSample > w0.u32UpperSample ? w0.u32LowerSample - w0.u32UpperSample : 0;
  T_N_PROCESS_vGetRtsDataForDisplay(c.RTSBeam, full, w0.u32UpperSample, span0, HISTORY_ROWS);
  if (c.bFloorhold) {
    // The band starts u32UpperSample above the newest bottom of the strip's own beam. In shallow
    // water that can lie above the surface, so the signed result is clamped to 0 before the cast.
    const S32 first = (S32)s_u32NewestBottom(c.RTSBeam) - (S32)w1.u32UpperSample;
    T_N_PROCESS_vGetRtsDataForDisplay(c.RTSBeam, zoom, first > 0 ? (U32)first : 0, w1.u32UpperSample + w1.u32LowerSample,
                                      HISTORY_ROWS);
  } else {
    const U32 span1 = w1.u32LowerSample > w1.u32UpperSample ? w1.u32LowerSample - w1.u32UpperSample : 0;
    T_N_PROCESS_vGetRtsDataForDisplay(c.RTSBeam, zoom, w1.u32UpperSample, span1, HISTORY_ROWS);
  }
}

static void s_vStrip(BITMAP* b, const ZOOM_COPY& c, const U8* buf, S32 x)
{
  const S32 R = (S32)c.u32Rts;
  const S8 gain = c.RTSBeam < NUM_BEAMS ? s_sBeamInfo[c.RTSBeam].s8Gain : 0;
  switch (c.u32RtsSetting) {
    case RTS_MONO: vDrawMonoAScopeRTS(b, buf, (U32)x, (U32)R); break;
    case RTS_COLOR_ASCOPE: vDrawColorAScopeRTS(b, buf, (U16)x, (U16)R, gain); break;
    case RTS_COLOR_FULL: vDrawColorColumnRTS(b, buf, x, R, gain); break;
    default: break;
  }
}

void T_N_HISTORY_vDrawZoomSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  ZOOM_COPY c;
  if (!s_bCopy(pWindow, &c)) return;
  const bool flasher = pWindow->currentLayer == FLASHER_ZOOM_LAYER;
  const WINDOW_LOCATION& clip = pWindow->drawWindow;
  const S32 R = (S32)c.u32Rts;
  const S32 unzoomed = flasher ? 0 : (S32)T_N_HISTORY_tTask.u32UnZoomedWidth;
  // With unzoomed 200 and R 40, sonarWidth is 237 and Z 559. The zoom history then ends at x 519,
  // its strip starts at 521, the divider takes 560 to 562, the full-range history runs from 563 to
  // 759 and its strip from 760.
  const S32 sonarWidth = flasher || unzoomed == 0 ? 0 : (R == 0 ? unzoomed : unzoomed + R - 3);
  const S32 Z = 796 - sonarWidth;
  CursorWindow = clip;
  CursorWindow.s32ClipRight = 800 - R;
  SONAR_WINDOW &w0 = c.win[0], &w1 = c.win[1];
  // Empty ranges would divide by zero in the frame and marker arithmetic below.
  if (w0.u32LowerDigits == w0.u32UpperDigits || w0.u32LowerSample == w0.u32UpperSample ||
      (c.bFloorhold && w1.u32UpperSample == 0))
    return;
  if (!c.bExpedited) {
    // The redraw must precede the copying below, which takes its pixels from these histories.
    if (w0.bTriggerTotalScreenUpdate && unzoomed != 0) vTotalScreenUpdate(&w0, 480, (U32)unzoomed, c.BottomView, FALSE);
    if (w1.bTriggerTotalScreenUpdate) vTotalScreenUpdate(&w1, 480, (U32)(797 - sonarWidth), c.BottomView, c.bFloorhold);
  }
  S32 paneLeft = 0, paneRight = Z;
  if (flasher) {
    vCopyHistoryToBitmap(pBitmap, &w1.ScreenHistory, (U32)(clip.s32ClipRight - clip.s32ClipLeft + 1 - R), (U32)(clip.s32ClipRight - R));
    paneLeft = clip.s32ClipLeft;
    paneRight = clip.s32ClipRight - 3 - R;
  } else if (sonarWidth == 0) {
    vCopyHistoryToBitmap(pBitmap, &w1.ScreenHistory, (U32)(797 - R), (U32)(796 - R));
  } else {
    vDrawSonarWindow(pBitmap, &w0, (U32)(800 - sonarWidth), (U32)(799 - R), 480, c.unitsDepth, 0, c.bFishID, FALSE);
    vCopyHistoryToBitmap(pBitmap, &w1.ScreenHistory, (U32)(797 - sonarWidth - R), (U32)(796 - sonarWidth - R));
  }
  // A bottom-following band places fish against the stored bottom of zoomTsu, hence the range
  // check on it. Otherwise a blend shows the fish of beams 0 and 1, while a single beam gets 255
  // as its second entry, which the range check in the loop is there to skip.
  if (c.bFishID && c.zoomTsu < NUM_DATA_BEAMS) {
    BEAM_INFO& bi = s_sBeamInfo[w1.Beam < NUM_BEAMS ? w1.Beam : 0];
    if (c.bFloorhold)
      S_FISHID_vDrawFloorholdFishHistory(pBitmap, &bi.FishHistory, s_sBeamInfo[c.zoomTsu].pTSUStore, paneLeft, paneRight, 480,
                                         w1.u32UpperSample, w1.u32LowerSample, c.unitsDepth, COLOR_WHITE);
    else
      for (BEAM beam : {w1.Beam == BEAM_2D_BLEND ? (BEAM)0 : w1.Beam, w1.Beam == BEAM_2D_BLEND ? (BEAM)1 : (BEAM)255})
        if (beam < NUM_BEAMS)
          S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[beam].FishHistory, paneLeft, paneRight, 0, 479,
                                            w1.u32UpperSample, w1.u32LowerSample, c.unitsDepth, COLOR_WHITE, FALSE);
  }
  if (c.bFloorhold)
    s_vFloorholdMarkers(pBitmap, c);
  else
    s_vFrame(pBitmap, c, unzoomed, sonarWidth);
  if (!flasher)
    vDrawDepthScale(pBitmap, (U32)clip.s32ClipLeft, (U32)(799 - R), w0.u32UpperDigits, w0.u32LowerDigits, 480, 0,
                    w0.bManualDepthRange, FALSE, FALSE);
  // The zoom scale ends left of the divider and, when there is one, left of the zoom strip: 799 -
  // 237 - 41 = 521 in the example above.
  const S32 ZR = 799 - sonarWidth - (R > 0 ? R + 1 : 0);
  if (c.bFloorhold) {
    const U32 sum = w1.u32LowerSample + w1.u32UpperSample;
    // The bottom line sits at the band's lower share of the height: 120 below and 240 above give
    // 120 * 480 / 360 = row 160.
    s_vBottomZoomScale(pBitmap, clip.s32ClipLeft, ZR, w1.u32UpperDigits, (S32)(sum ? w1.u32LowerSample * 480 / sum : 0), flasher);
    if (!flasher) s_vLabel(pBitmap, "Floorhold", 17);
  } else {
    vDrawDepthScale(pBitmap, (U32)clip.s32ClipLeft, (U32)ZR, w1.u32UpperDigits, w1.u32LowerDigits, 480, 0, FALSE, FALSE, flasher);
    // An out-of-range level is labelled as the first entry instead of reading past the table.
    if (!flasher) s_vLabel(pBitmap, s_apcZoomLevel[c.u32ZoomLevel < ZOOM_LEVELS ? c.u32ZoomLevel : 0], 21);
  }
  if (flasher)
    vDrawDepthLines(pBitmap, c.u32DepthLines, (U32)clip.s32ClipLeft, (U32)(799 - R), 480, 0, w1.u32UpperDigits,
                    w1.u32LowerDigits, TRUE);
  else
    vDrawDepthLines(pBitmap, c.u32DepthLines, 0, (U32)(Z - (R > 0 ? R + 1 : 0)), 480, 0, w1.u32UpperDigits,
                    w1.u32LowerDigits, FALSE);
  if (c.RTSBeam <= BEAM_DOWN_IMAGING && R != 0) {
    // Static buffers are shared by all calls, so two draws must not run at once.
    static U8 full[HISTORY_ROWS], zoom[HISTORY_ROWS];
    s_vStripData(c, full, zoom);
    if (sonarWidth != 0) s_vStrip(pBitmap, c, full, 800 - R);
    s_vStrip(pBitmap, c, zoom, 798 - R - sonarWidth);
    // Drawn after the strips because the divider's first column overlaps the zoom strip's last
    // one.
    s_vVLine(pBitmap, COLOR_WHITE, 797 - sonarWidth);
    s_vVLine(pBitmap, COLOR_BLACK, 798 - sonarWidth);
    s_vVLine(pBitmap, COLOR_WHITE, 799 - sonarWidth);
  }
  if (!flasher)
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(), (U32)clip.s32ClipBottom, s_u32ScaleBoxLeft,
                                     s_ChirpInfo.u32ChirpType);
}
