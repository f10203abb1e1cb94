// The 2-D sonar views: the full-screen, split, dual-frequency, big-digit and chart-overlay
// panes, and the history-pane routines every sonar view uses (the pane copy with its fish
// symbols, the depth scale and the depth lines). The callbacks copy what they need of the
// view model under RES_S_INFO, rebuild a window that asks for it, and draw without the lock.
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "s_transducer.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_view_nbr.h"
#include "u_wstring.h"

// A draw callback takes a VIEW_COPY through s_bCopyView, splits its width between history pane and
// real-time strip, lets s_vFullUpdate refill the history if a rebuild was requested, then calls
// vDrawSonarWindow and draws the strip beside it. Screen rows count upward, so 479 is the top row
// and a pane of height H covers rows 480 - H to 479. The order matters: vDrawDepthScale leaves its
// left edge in s_u32ScaleBoxLeft, which the frequency labels read afterwards, and depth lines go
// over pixels already copied. CursorWindow and s_bSonarDoNotDisplayScale are further globals that
// outlive a single call.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// The COLOR_ values are indexes into the shared colour table and go through colorSonar; they are
// not colours themselves. SCREEN_RIGHT and SCREEN_TOP are the last valid column and row of the 800
// by 480 screen.
enum { COLOR_BLACK = 32, COLOR_WHITE = 35, COLOR_DIVIDER = 131, SCREEN_RIGHT = 799, SCREEN_TOP = 479 };
static const COLOR TEXT_BOX_COLOR = 0x3A08;
static const U32 SONAR_ALPHA = 0x333333;

U32 s_u32ScaleBoxLeft = 0;
U32 s_u32Flasher2DZoomIconX = 0;
// Set for a moment by the chart overlay so that vDrawSonarWindow leaves out its own depth lines
// and scale. It must be FALSE again before another view draws, or that view loses its scale too.
BOOLEAN s_bSonarDoNotDisplayScale = FALSE;
WINDOW_LOCATION CursorWindow = {0, SCREEN_TOP, SCREEN_RIGHT, 0};
// Indexed by the number of connected downriggers less one: one gives a strip of 36 columns, and
// each further one adds 33.
const U32 s_u32PellorRtsWidth[PELLORS] = {36, 69, 102, 135};

// Each view's own newest-ping samples for its strip.
static U8 s_au8RtsFull[HISTORY_ROWS], s_au8RtsSplit[HISTORY_ROWS], s_au8RtsZorb[HISTORY_ROWS],
    s_au8RtsCombo[HISTORY_ROWS];

// ---- helpers of the sonar drawing modules ----

COLOR colorSonar(U32 u32Index) { return gCOLOR_pcolColorTable[u32Index & 0xFF]; }

// Sizes other than 14 and 17 fall back to the size 21 face. Measure and draw a text with the same
// returned font, since the face changes with the language.
const FONT_DEF* pSonarFont(U32 u32Size)
{
  const bool u = U_WSTRING_bIsUnicodeLanguage();
  switch (u32Size) {
    case 14: return u ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
    case 17: return u ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
    default: return u ? arialuni_size21_font_def_ptr : myriad_pro_bold_size21_font_def_ptr;
  }
}

void vDrawSonarTextBox(BITMAP* pBitmap, S32 x, S32 y, S32 s32Width, S32 s32Height)
{
  // The sizes are cast to unsigned below, so a negative width or height would turn into a huge
  // box.
  if (s32Width <= 0 || s32Height <= 0) return;
  const POINT p = {x, y};
  G_BOX_vDrawFilledAlpha(pBitmap, TEXT_BOX_COLOR, &p, (U32)s32Width, (U32)s32Height,
                         T_INFO_u8ConvertAlphaVector(SONAR_ALPHA));
}


static bool s_bIceView2D(S32 view) { return view == 72 || view == 73 || (view >= 75 && view <= 78) || view == 81; }

// Both conditions must hold: 'SICS' equal to 1 and the current view in the list of s_bIceView2D.
// The depth scale and the coloured depth lines test this; the white lines do not.
BOOLEAN bSonarDecluttered(void)
{
  return T_N_HISTORY_u32Fetch(FCC("SICS"), 0) == 1 && s_bIceView2D((S32)T_N_HISTORY_u32Fetch(FCC("CVEW"), 0));
}

static void s_vHLine(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y)
{
  const POINT p = {x0, y}, q = {x1, y};
  G_LINE_vDraw(b, c, &p, &q);
}

static void s_vVLine(BITMAP* b, COLOR c, S32 x, S32 y0, S32 y1)
{
  const POINT p = {x, y0}, q = {x, y1};
  G_LINE_vDraw(b, c, &p, &q);
}

static void s_vText(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* text)
{
  POINT a = {x, y};
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &a, f, text);
}

// "%d" of a value, widened in a wide language (the buffer holds twice the text plus two).
static void s_vNumber(char* out, U32 size, S32 v)
{
  // Widening doubles the bytes in place, so the narrow text may use only half the buffer: with 32
  // bytes the limit is 15, terminator included.
  snprintf(out, size / 2 - 1, "%d", (int)v);
  U_WSTRING_vReplaceNarrowWithWide(out);
}

// ---- depth scale ----

void vDrawDepthScale(BITMAP* pBitmap, U32 u32LeftPixel, U32 u32RightPixel, U32 u32UpperDigits, U32 u32LowerDigits,
                     U32 u32Height, U32 u32TopOffset, BOOLEAN bManualFlag, BOOLEAN bSuppressDivider,
                     BOOLEAN bDrawOnLeft)
{
  const FONT_DEF* font = pSonarFont(21);
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(font);
  char upper[32], lower[32];
  s_vNumber(upper, sizeof upper, (S32)u32UpperDigits);
  s_vNumber(lower, sizeof lower, (S32)u32LowerDigits);
  const S32 wu = (S32)G_STRING_u32GetWidth(font, upper), wl = (S32)G_STRING_u32GetWidth(font, lower);
  const S32 right = (S32)u32RightPixel, top = (S32)u32TopOffset, h = (S32)u32Height;
  // The upper box starts at 450 + a and is 32 - a high, so its upper edge stays at the same row
  // whatever the ascender height is. The lower box stands on the bottom row of the pane, 480 - h,
  // and both move down by u32TopOffset.
  POINT pu = {0, 450 + a - top}, pl = {0, 480 - h - top};
  // At the right edge of the screen nothing follows the pane, so no divider is needed there.
  const bool divider = !bSuppressDivider && u32RightPixel != SCREEN_RIGHT;
  if (divider) {
    s_vVLine(pBitmap, colorSonar(COLOR_WHITE), right, 480 - h - top, SCREEN_TOP - top);
    s_vVLine(pBitmap, colorSonar(COLOR_DIVIDER), right - 1, 480 - h - top, SCREEN_TOP - top);
    s_vVLine(pBitmap, colorSonar(COLOR_WHITE), right - 2, 480 - h - top, SCREEN_TOP - top);
  }
  if (bDrawOnLeft) {
    pu.x = pl.x = (S32)u32LeftPixel;
    // The box edge is recorded even when the boxes themselves are suppressed below, because the
    // frequency labels use it as their right limit.
    s_u32ScaleBoxLeft = u32LeftPixel;
    s_u32Flasher2DZoomIconX = u32LeftPixel + (U32)wu + 5;
  } else {
    // The shift keeps the box clear of the three divider columns. With right = 500 and a text 20
    // wide, x is 500 - 1 - 20 - 6 = 473 and the 25-wide box ends at 497, just before the divider
    // at 498 to 500. Without a divider the box ends on the right pixel itself.
    const S32 shift = divider ? 6 : 3;
    pu.x = right - 1 - wu - shift;
    pl.x = right - 1 - wl - shift;
    // A wide number in a narrow pane can give a negative x, which would wrap in the unsigned
    // global.
    s_u32ScaleBoxLeft = pu.x < 0 ? 0 : (U32)pu.x;
  }
  const bool suppressed = bSonarDecluttered();
  if (!suppressed) {
    vDrawSonarTextBox(pBitmap, pu.x, pu.y, wu + 5, 32 - a);
    vDrawSonarTextBox(pBitmap, pl.x, pl.y, wl + 5, 32 - a);
    s_vText(pBitmap, pu.x + 3, pu.y + 3, font, upper);
    s_vText(pBitmap, pl.x + 3, pl.y + 3, font, lower);
  }
  // The icon goes to the left of the lower box. In the excepted view vDrawSonarWindow puts the
  // scale at the pane's left edge, so there is no room for it on that side.
  if (bManualFlag && U_VIEW_eCurrentView() != SONAR_2D_PLUS_FLASHER_ICE_PRIORITY) {
    const POINT icon = {pl.x - (S32)G_ICON_u32GetWidth(&manual_icon), pl.y};
    G_ICON_vPut(pBitmap, &manual_icon, &icon);
  }
}

// ---- depth lines ----

void vFormatDepthLineLabel(S32 s32Tenths, char* pText, U32 u32Size)
{
  if (s32Tenths % 10 == 0)
    snprintf(pText, u32Size, "%d", (int)(s32Tenths / 10));
  else if (s32Tenths < 10)
    snprintf(pText, u32Size, "0.%d", (int)s32Tenths);
  else
    snprintf(pText, u32Size, "%d.%d", (int)(s32Tenths / 10), (int)(s32Tenths % 10));
}

// One depth line as s_tDepthLine computes it; the row is derived from the rounded label value, so
// the line sits at the depth it names.
typedef struct {
  S32 y;      // row of the line
  S32 tenths; // label value
} DEPTH_LINE;

// Line k of N (deepest first) over the range: its value and its row.
static DEPTH_LINE s_tDepthLine(U32 k, U32 n, U32 upper, U32 lower, U32 height, U32 top)
{
  // The caller must ensure lower > upper, since the row below is divided by 10 * R. The 64-bit
  // signed types keep the products from overflowing and the differences from wrapping.
  const S64 R = (S64)lower - upper, N = n;
  // The N lines cut the range into N + 1 equal parts, rounded to the nearest tenth. For 0 to 60
  // with three lines, k = 0 gives (3 * 600 + 2) / 4 = 450, labelled 45, and k = 2 gives 150,
  // labelled 15.
  S64 L = 10 * (S64)upper + (((S64)(N - k) * 10 * R) + (N + 1) / 2) / (N + 1);
  // With fewer than two rows per display unit, tenths are dropped. For 0 to 300 over 480 rows with
  // seven lines, k = 0 gives 2625, which becomes 2630 and is labelled 263.
  if (R > (S64)(height / 2)) L = ((L + 5) / 10) * 10;
  // Scales the distance from the lower limit to rows above the pane's bottom row, with 5 * R added
  // for rounding. In the 0 to 60 example at height 480, the value 450 gives (300 + 480 * 150) /
  // 600 = 120, a quarter of the way up.
  const S64 y = (480 - (S64)height - top) + (5 * R + (S64)height * (10 * (S64)lower - L)) / (10 * R);
  return {(S32)y, (S32)L};
}

// Chooses which box-width routine s_s32LineStart asks. Views 103 and 104 count only for the
// coloured lines; for white lines they do not.
static bool s_bTrackChartView(S32 v, bool bWithDownrigger)
{
  return v == 55 || v == 81 || v == 56 || (bWithDownrigger && (v == 103 || v == 104));
}

// Where a line may start beside the data boxes on the left.
static S32 s_s32LineStart(S32 left, S32 y, bool bWhite)
{
  const S32 view = (S32)U_VIEW_eCurrentView();
  if (!bWhite && (view == 22 || view == 77)) return (S32)T_INFO_u32XOrigin();
  // A pane that starts right of column 159, or a screen without data boxes, needs no shift.
  if (s_eDataBoxOption != DATA_BOXES_ON || left > 159) return left;
  if (bWhite && view == 103) return left;
  // The width is asked for the line's own row, so lines at different heights can start at
  // different columns. The larger of box width and pane edge is used, so a line never starts left
  // of its pane.
  const S32 w = s_bTrackChartView(view, !bWhite) ? T_INFO_nBoxWidth_TrackChartView(y, y) : T_INFO_nBoxWidth_SonarView(y, y);
  return w > left ? w : left;
}

static void s_vLineLabel(BITMAP* b, const FONT_DEF* f, S32 a, S32 x, S32 y, S32 w, const char* text)
{
  vDrawSonarTextBox(b, x, y, w + 5, 23 - a);
  s_vText(b, x + 3, y + 3, f, text);
}

void vDrawDepthLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                     U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits, BOOLEAN bDrawOnLeft)
{
  if (bSonarDecluttered()) return;
  const FONT_DEF* font = pSonarFont(14);
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(font);
  // The centre row must stand out from the background, so it turns black on a white background and
  // is white otherwise. The rows above and below take the background colour, which keeps the line
  // visible across strong echoes.
  const COLOR centre = BackGroundColor == 0xFFFF ? colorSonar(COLOR_BLACK) : colorSonar(COLOR_WHITE);
  const COLOR outline = BackGroundColor;
  // This guard is what keeps s_tDepthLine from dividing by zero or working on an inverted range.
  if (u32DepthLines == 0 || u32UpperDigits >= u32LowerDigits) return;
  const bool labels = U_VIEW_eCurrentView() != DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY;
  const S32 right = (S32)u32RightPixel;
  for (U32 k = 0; k < u32DepthLines; k++) {
    const DEPTH_LINE line = s_tDepthLine(k, u32DepthLines, u32UpperDigits, u32LowerDigits, u32Height, u32TopOffset);
    char text[32];
    vFormatDepthLineLabel(line.tenths, text, sizeof text / 2 - 1);
    U_WSTRING_vReplaceNarrowWithWide(text);
    const S32 w = (S32)G_STRING_u32GetWidth(font, text);
    S32 x0 = s_s32LineStart((S32)u32LeftPixel, line.y, false), x1 = right, labelX;
    // On the left the label comes first and the line starts after its box, which replaces the
    // start found from the data boxes.
    if (bDrawOnLeft) {
      labelX = (S32)u32LeftPixel;
      x0 = labelX + w + 5;
    } else {
      labelX = right - w - 1;
      // The label box starts at labelX - 3 = right - w - 4 and ends at right, so the line stops
      // one pixel before it. With right = 799 and w = 20 the line ends at 774 and the box covers
      // 775 to 799.
      x1 = right - w - 5;
    }
    // Without labels the line can run on almost to the pane's right edge.
    if (!labels) x1 = right - 3;
    s_vHLine(pBitmap, outline, x0, x1, line.y - 1);
    s_vHLine(pBitmap, centre, x0, x1, line.y);
    s_vHLine(pBitmap, outline, x0, x1, line.y + 1);
    if (labels) s_vLineLabel(pBitmap, font, a, bDrawOnLeft ? labelX : labelX - 3, line.y - 9, w, text);
  }
}

// Variant for the down-looking display beam: a single row with no outline, label on the right
// only, and no Declutter test. The line turns black when the down-imaging palette setting is 2.
void vDrawDepthLinesWhite(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                          U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits)
{
  const FONT_DEF* font = pSonarFont(14);
  const S32 a = (S32)G_FONTS_u32GetAscenderHeight(font);
  const COLOR c = T_N_HISTORY_tTask.u32DIColor == 2 ? colorSonar(COLOR_BLACK) : colorSonar(COLOR_WHITE);
  if (u32DepthLines == 0 || u32UpperDigits >= u32LowerDigits) return;
  for (U32 k = 0; k < u32DepthLines; k++) {
    const DEPTH_LINE line = s_tDepthLine(k, u32DepthLines, u32UpperDigits, u32LowerDigits, u32Height, u32TopOffset);
    char text[32];
    vFormatDepthLineLabel(line.tenths, text, sizeof text / 2 - 1);
    U_WSTRING_vReplaceNarrowWithWide(text);
    const S32 w = (S32)G_STRING_u32GetWidth(font, text);
    const S32 labelX = (S32)u32RightPixel - 1 - w;
    s_vHLine(pBitmap, c, s_s32LineStart((S32)u32LeftPixel, line.y, true), labelX - 4, line.y);
    s_vLineLabel(pBitmap, font, a, labelX - 3, line.y - 9, w, text);
  }
}

// ---- one history pane ----

static void s_vDrawFish(BITMAP* b, BEAM beam, U32 left, U32 right, U32 height, const SONAR_WINDOW* w, UNIT_TYPE units)
{
  // Guards the array index: beam values from NUM_BEAMS up have no entry in s_sBeamInfo. A blended
  // window must therefore be split into its real beams by the caller.
  if (beam >= NUM_BEAMS) return;
  S_FISHID_vDrawStandardFishHistory(b, &s_sBeamInfo[beam].FishHistory, left, right, 480 - height, SCREEN_TOP,
                                    w->u32UpperSample, w->u32LowerSample, units, colorSonar(COLOR_WHITE), FALSE);
}

void vDrawSonarWindow(BITMAP* pBitmap, const SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bFishID, BOOLEAN bDrawScale)
{
  // The column count below is unsigned and would wrap to a huge width for an inverted pane.
  if (u32RightPixel < u32LeftPixel) return;
  // The copy routine gets a writable duplicate of the history record, so the caller's const window
  // is not handed out for change.
  SONAR_HISTORY history = pWindow->ScreenHistory;
  vCopyHistoryToBitmap(pBitmap, &history, u32RightPixel - u32LeftPixel + 1, u32RightPixel);
  if (bFishID) {
    // The blend has no fish history of its own, so the symbols of both beams it is made from are
    // drawn over the picture.
    if (pWindow->Beam == BEAM_2D_BLEND) {
      s_vDrawFish(pBitmap, BEAM_LOW_FREQUENCY, u32LeftPixel, u32RightPixel, u32Height, pWindow, unitsDepth);
      s_vDrawFish(pBitmap, BEAM_HIGH_FREQUENCY, u32LeftPixel, u32RightPixel, u32Height, pWindow, unitsDepth);
    } else {
      s_vDrawFish(pBitmap, pWindow->Beam, u32LeftPixel, u32RightPixel, u32Height, pWindow, unitsDepth);
    }
  }
  const BOOLEAN onLeft = U_VIEW_eCurrentView() == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
  if (pWindow->Beam == BEAM_DI_DISPLAY) {
    vDrawDepthLinesWhite(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, 0, pWindow->u32UpperDigits,
                         pWindow->u32LowerDigits);
  } else {
    // Leaves before both lines and scale; a caller that set the flag draws them itself afterwards.
    // The down-looking display beam does not take this exit and still gets its lines.
    if (s_bSonarDoNotDisplayScale) return;
    vDrawDepthLines(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, 0, pWindow->u32UpperDigits,
                    pWindow->u32LowerDigits, onLeft);
  }
  if (bDrawScale && !s_bSonarDoNotDisplayScale) {
    // The scale's right edge lies three columns past the pane so that its divider falls between
    // pane and strip. A pane ending at 730 gives 733, with the divider at 731 to 733. A pane
    // ending at 796 or beyond is held at 799, where no divider is drawn.
    const U32 right = u32RightPixel + 3 < SCREEN_RIGHT ? u32RightPixel + 3 : (U32)SCREEN_RIGHT;
    vDrawDepthScale(pBitmap, u32LeftPixel, right, pWindow->u32UpperDigits, pWindow->u32LowerDigits, u32Height, 0,
                    pWindow->bManualDepthRange, FALSE, onLeft);
  }
}

// ---- the copy every callback takes of the view model ----

typedef struct {
  SONAR_WINDOW win[2];
  BEAM RTSBeam;
  U32 u32RtsSetting;  // the style ('SSRW')
  U32 u32RtsWidth;    // the setting times the multiplier
  U32 u32DepthLines;
  POST_PROCESS_MODE BottomView;
  UNIT_TYPE unitsDepth;
  BOOLEAN bFishID, bColorIntensityBar, bExpedited;
} VIEW_COPY;

// Lays the view out, copies the windows and settings; FALSE (and nothing to draw) when a
// window has no history bitmap yet. Takes and releases RES_S_INFO.
static bool s_bCopyView(LAYER_ID eLayer, const WINDOW_SPECIFICATION* pSpec, U32 u32Windows, VIEW_COPY* c)
{
  // Callers must not hold this lock, and each return path here has to release it.
  L_MUTEX_LockWait(RES_S_INFO);
  // Runs before the copy so that the windows copied below already carry the settings for this
  // layer.
  vVerifyAndUpdateWindowSettings(eLayer);
  for (U32 i = 0; i < u32Windows; i++) {
    c->win[i] = SonarViewInfo.Window[i];
    // Leaving here keeps the rebuild flags of the model set, so the request is still there when
    // the bitmap exists.
    if (c->win[i].ScreenHistory.pBmp == nullptr) {
      L_MUTEX_Unlock(RES_S_INFO);
      return false;
    }
  }
  c->bExpedited = pSpec->bExpedited;
  // The flags are cleared only after the windows were copied, so the copy still holds the request
  // and s_vFullUpdate serves it once. An expedited draw leaves them set, and the next ordinary
  // draw does the rebuild.
  if (!pSpec->bExpedited)
    for (U32 i = 0; i < u32Windows; i++) SonarViewInfo.Window[i].bTriggerTotalScreenUpdate = FALSE;
  c->RTSBeam = SonarViewInfo.RTSBeam;
  c->u32RtsSetting = SonarViewInfo.u32RTSWidth;
  // The fraction is cut off: a setting of 66 with a multiplier of 1.5 gives 99 columns.
  c->u32RtsWidth = (U32)((float)SonarViewInfo.u32RTSWidth * T_N_HISTORY_tTask.fRtsWidthMultiplier);
  c->u32DepthLines = SonarViewInfo.u32DepthLines;
  c->BottomView = SonarViewInfo.BottomView;
  c->unitsDepth = SonarViewInfo.unitsDepth;
  c->bFishID = SonarViewInfo.bFishID;
  c->bColorIntensityBar = SonarViewInfo.bColorIntensityBar;
  L_MUTEX_Unlock(RES_S_INFO);
  return true;
}

static void s_vFullUpdate(VIEW_COPY* c, U32 i, S32 height, S32 width)
{
  // An expedited draw skips the rebuild, and sizes of zero or less are refused because they are
  // cast to unsigned below.
  if (c->bExpedited || !c->win[i].bTriggerTotalScreenUpdate || height <= 0 || width <= 0) return;
  vTotalScreenUpdate(&c->win[i], (U32)height, (U32)width, c->BottomView, FALSE);
}

// ---- real-time strip ----

static S8 s_s8Gain(BEAM beam) { return beam < NUM_BEAMS ? s_sBeamInfo[beam].s8Gain : 0; }

// The newest ping of the strip's beam over the pane's range into u32Rows samples.
static void s_vRtsLive(U8* buf, const VIEW_COPY* c, U32 u32Rows)
{
  // Cleared first, so that a strip without a usable beam is drawn from zero samples and not from
  // the previous ping.
  memset(buf, 0, HISTORY_ROWS);
  if (c->RTSBeam > BEAM_DOWN_IMAGING) return;
  const SONAR_WINDOW& w = c->win[0];
  // An empty or inverted range yields zero samples where the unsigned subtraction would wrap.
  const U32 n = w.u32LowerSample > w.u32UpperSample ? w.u32LowerSample - w.u32UpperSample : 0;
  T_N_PROCESS_vGetRtsDataForDisplay(c->RTSBeam, buf, w.u32UpperSample, n, u32Rows);
}

// In reverse playback the strip shows the stored column at the ring position instead.
static void s_vRtsStored(U8* buf, const VIEW_COPY* c)
{
  memset(buf, 0, HISTORY_ROWS);
  if (c->RTSBeam > BEAM_DOWN_IMAGING || s_sBeamInfo[c->RTSBeam].pTSUStore == nullptr) return;
  // RES_TSU is held until the resampling is done, because the column data is read in place and not
  // copied.
  L_MUTEX_LockWait(RES_TSU);
  const FULL_SCREEN_TSU* store = s_sBeamInfo[c->RTSBeam].pTSUStore;
  const TSU_STORE_COLUMN& col = store->aTsuStore[store->u32NextFreeColumn % TSU_COLUMNS];
  const U32 f = col.u8SampleFactor;
  // A zero factor would divide by zero, and a column without data leaves the strip at zero.
  if (f != 0 && col.au8Data != nullptr) {
    // The window limits are in ping samples and the stored column is reduced by its factor.
    // Samples 400 to 1200 at factor 4 become 100 to 300, so 200 stored samples are stretched over
    // the 480 rows, provided the column is that long.
    const U32 first = c->win[0].u32UpperSample / f, last = c->win[0].u32LowerSample / f;
    // Start and count are both held within the column length, so the read stays inside au8Data
    // even when the range reaches deeper than the store.
    const U32 cap = TSU_DATA_LENGTH, start = first < cap ? first : cap;
    const U32 count = last > start ? (last - start < cap - start ? last - start : cap - start) : 0;
    // Tells the resampler how many samples from the start were really recorded: 250 in store with
    // first = 100 leaves 150.
    const U32 valid = col.u32SamplesInStore > first ? col.u32SamplesInStore - first : 0;
    S_FRESAMPLE_vFastResample(col.au8Data + start, count, valid, buf, HISTORY_ROWS);
  }
  L_MUTEX_Unlock(RES_TSU);
}

void vDrawColorColumnRTS(BITMAP* pBitmap, const U8* pu8DirectData, S32 x, S32 s32Width, S8 s8Gain)
{
  // The colour buffer is static and shared by all calls, so this function must stay in one task.
  static COLOR ColorRTSColumn[HISTORY_ROWS];
  if (s32Width <= 0) return;
  S_GRAYSCALE_vCategorize(pu8DirectData, ColorRTSColumn, nullptr, HISTORY_ROWS, &StandardBeamGrayScaleTable, 0, s8Gain);
  // Sample 0 goes to the top row, 479, and sample 479 to row 0.
  for (S32 i = 0; i < HISTORY_ROWS; i++) s_vHLine(pBitmap, ColorRTSColumn[i], x, x + s32Width - 1, SCREEN_TOP - i);
}

// The strip by the RTS style: mono or colour A-scope, or the colour column.
static void s_vStripByStyle(BITMAP* b, const VIEW_COPY* c, const U8* buf, S32 x, S32 xColour, S32 width)
{
  // The switch needs the unscaled setting; a multiplied width would not match the style values.
  // RTS_OFF and other values draw nothing.
  switch (c->u32RtsSetting) {
    case RTS_MONO: vDrawMonoAScopeRTS(b, buf, (U32)x, (U32)width); break;
    case RTS_COLOR_ASCOPE: vDrawColorAScopeRTS(b, buf, (U16)xColour, (U16)width, s_s8Gain(c->RTSBeam)); break;
    case RTS_COLOR_FULL: vDrawColorColumnRTS(b, buf, xColour, width, s_s8Gain(c->RTSBeam)); break;
    default: break;
  }
}

// Decides between the two uses of the strip. One to four connected downriggers with weight marks
// enabled widen it to the table entry, for example 69 for two, even if the strip setting is off;
// otherwise the scaled setting applies. The range check also protects the table index.
static S32 s_s32RtsWidth(const VIEW_COPY* c, const PELLOR_DISPLAY* pd, bool* pbPellors)
{
  *pbPellors = pd->u32Number > 0 && pd->u32Number <= PELLORS && pd->bCwEnable;
  return *pbPellors ? (S32)s_u32PellorRtsWidth[pd->u32Number - 1] : (S32)c->u32RtsWidth;
}

// Call after the depth scale has been drawn, because s_u32ScaleBoxLeft limits how far right the
// label may reach.
static void s_vFrequencyLabel(BITMAP* b, const WINDOW_SPECIFICATION* spec)
{
  T_N_HISTORY_vDrawSonar2DFreqency(b, T_INFO_u32XOrigin(), (U32)spec->drawWindow.s32ClipBottom, s_u32ScaleBoxLeft,
                                   s_ChirpInfo.u32ChirpType);
}

// 32 palette boxes from colour 31 at the top to colour 0 at the bottom, with its dividers.
static void s_vColourBar(BITMAP* b, S32 W)
{
  for (S32 n = 0; n < 32; n++) {
    // 32 boxes of 15 rows fill the 480 rows: n = 0 starts at row 0, n = 1 at 15 and n = 31 at 465.
    // With the dividers the bar takes 34 columns, the amount the full-screen view subtracts from
    // its width.
    const POINT p = {W - 31, n == 0 ? 0 : 465 - (31 - n) * 15};
    G_BOX_vDrawFilled(b, colorSonar((U32)n), &p, 30, 15);
  }
  s_vVLine(b, colorSonar(COLOR_WHITE), W - 1, 0, SCREEN_TOP);
  s_vVLine(b, colorSonar(COLOR_WHITE), W - 32, 0, SCREEN_TOP);
  s_vVLine(b, colorSonar(COLOR_DIVIDER), W - 33, 0, SCREEN_TOP);
  s_vVLine(b, colorSonar(COLOR_WHITE), W - 34, 0, SCREEN_TOP);
}

// ---- the views ----

void T_N_HISTORY_vDrawFullScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  L_MUTEX_LockWait(RES_S_INFO);
  const bool noBeam = s_beamSelect == 255;
  // Released before s_bCopyView, which takes the same lock itself.
  L_MUTEX_Unlock(RES_S_INFO);
  VIEW_COPY c;
  if (noBeam || !s_bCopyView(pWindow->currentLayer, pWindow, 1, &c)) return;
  const S32 layer = (S32)pWindow->currentLayer, clipLeft = pWindow->drawWindow.s32ClipLeft;
  const bool remote = s_bCorvioRemoteViewOn;
  // 534 is what remains of the 800 columns when the remote panel takes its 266.
  const S32 W = remote ? 534 : 800;
  PELLOR_DISPLAY pd;
  T_N_HISTORY_vScanPellors(&pd, FCC("SCW0"), FCC("SCH0"));
  bool pellors;
  const S32 R = s_s32RtsWidth(&c, &pd, &pellors);
  const bool bar = c.bColorIntensityBar && (layer == 21 || layer == 75);
  if (bar) s_vColourBar(pBitmap, W);
  const S32 E = bar ? W - 34 : W;
  S32 S;
  if (layer == 72)
    S = R > 0 ? 794 - R - clipLeft : 797 - clipLeft;
  else
    S = R > 0 ? E - 3 - R : E;
  CursorWindow = pWindow->drawWindow;
  CursorWindow.s32ClipRight = layer == 72 ? clipLeft + S - 1 : S - 1;
  s_vFullUpdate(&c, 0, 480, S);
  S32 left = 0, right = S - 1;
  if (layer == 72) {
    left = clipLeft;
    // In this layer S was computed three columns short, and they are added back here. With R = 66
    // the pane ends at 730, the same column as in the other layers without bar or panel.
    right = clipLeft + S + 2;
  } else if (remote && pellors && !bar) {
    // The downrigger strip is moved five columns left beside the remote panel, so the pane gives
    // up five as well. With R = 36, S is 495, the pane ends at 489, the divider takes 490 to 492
    // and the strip starts at 493.
    right = S - 6;
  }
  if (right >= left)
    vDrawSonarWindow(pBitmap, &c.win[0], (U32)left, (U32)right, 480, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  if (T_N_HISTORY_tTask.bTemperatureOverlay && (layer == 21 || layer == 75))
    T_N_HISTORY_vDrawTemperatureChart(pBitmap, POINT{0, 387}, (U32)(S > 0 ? S : 0));
  // Downrigger marks need the strip as their ground, so it is drawn for them even when no strip
  // beam is usable; its samples are then zero.
  if ((R > 0 && c.RTSBeam <= BEAM_DOWN_IMAGING) || pellors) {
    // Sample source by playback state: blank during the end fill, the stored column in reverse
    // scroll, the newest ping otherwise.
    if (s_bEndFill)
      memset(s_au8RtsFull, 0, sizeof s_au8RtsFull);
    else if (s_bReverseScroll)
      s_vRtsStored(s_au8RtsFull, &c);
    else
      s_vRtsLive(s_au8RtsFull, &c, HISTORY_ROWS);
    const float upper = c.win[0].fUpperDisplayedMetres, lower = c.win[0].fLowerDisplayedMetres;
    if (!pellors) {
      s_vStripByStyle(pBitmap, &c, s_au8RtsFull, E - R, E - R, R);
      vDrawPellorWeight(pBitmap, &pd, (U32)(S + R), upper, lower);
    } else {
      const S32 inset = remote && !bar ? 5 : 0;
      vDrawColorColumnRTS(pBitmap, s_au8RtsFull, E - inset - R, R, s_s8Gain(c.RTSBeam));
      vDrawPellorWeight(pBitmap, &pd, (U32)(S + R - inset), upper, lower);
    }
  }
  if (layer != 72) s_vFrequencyLabel(pBitmap, pWindow);
}

// Each listed split view has its own pair of downrigger and probe settings. Other views get an
// all-zero record, which means no downriggers, so s_s32RtsWidth falls back to the normal strip
// width.
static void s_vSplitPellorKeys(S32 view, PELLOR_DISPLAY* pd)
{
  switch (view) {
    case 26: T_N_HISTORY_vScanPellors(pd, FCC("SCW2"), FCC("SCH2")); return;
    case 29: T_N_HISTORY_vScanPellors(pd, FCC("SCW3"), FCC("SCH3")); return;
    case 31: T_N_HISTORY_vScanPellors(pd, FCC("SCW4"), FCC("SCH4")); return;
    case 55: T_N_HISTORY_vScanPellors(pd, FCC("SCW5"), FCC("SCH5")); return;
    default: memset(pd, 0, sizeof *pd); return;
  }
}

// Two panes can be drawn in turn, and only the owner may write CursorWindow, or the pane drawn
// last would win. A clip rectangle starting right of column 0 marks the right pane. In the
// side-plus-side layer the left pane owns the cursor whichever half is active.
static bool s_bSplitOwnsCursor(const WINDOW_SPECIFICATION* s)
{
  const bool rightPane = s->drawWindow.s32ClipLeft > 0;
  if (s->drawWindowType == SPLIT_FULL_WINDOW) return true;
  if (rightPane) return s->activeWindow == SPLIT_RIGHT_WINDOW;
  return s->activeWindow == SPLIT_LEFT_WINDOW ||
         (s->activeWindow == SPLIT_RIGHT_WINDOW && s->currentLayer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
}

void T_N_HISTORY_vDrawSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  VIEW_COPY c;
  if (!s_bCopyView(pWindow->currentLayer, pWindow, 1, &c)) return;
  PELLOR_DISPLAY pd;
  s_vSplitPellorKeys((S32)pWindow->currentLayer, &pd);
  bool pellors;
  const S32 R = s_s32RtsWidth(&c, &pd, &pellors);
  if (s_bSplitOwnsCursor(pWindow)) CursorWindow = pWindow->drawWindow;
  const S32 clipLeft = pWindow->drawWindow.s32ClipLeft, clipRight = pWindow->drawWindow.s32ClipRight;
  // For a pane clipped to 400 to 799 with R = 66, P is 730, the divider takes 731 to 733 and the
  // strip starts at 799 - 66 + 1 = 734.
  const S32 P = R > 0 ? clipRight - 3 - R : clipRight;
  s_vFullUpdate(&c, 0, 480, P - clipLeft + 1);
  if (P >= clipLeft)
    vDrawSonarWindow(pBitmap, &c.win[0], (U32)clipLeft, (U32)P, 480, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  if ((R > 0 && c.RTSBeam <= BEAM_DOWN_IMAGING) || pellors) {
    s_vRtsLive(s_au8RtsSplit, &c, HISTORY_ROWS);
    const S32 x = clipRight - R + 1;
    if (pellors)
      vDrawColorColumnRTS(pBitmap, s_au8RtsSplit, x, R, s_s8Gain(c.RTSBeam));
    else
      s_vStripByStyle(pBitmap, &c, s_au8RtsSplit, x, x, R);
    vDrawPellorWeight(pBitmap, &pd, (U32)(P + R), c.win[0].fUpperDisplayedMetres, c.win[0].fLowerDisplayedMetres);
  }
  s_vFrequencyLabel(pBitmap, pWindow);
}

// ---- dual-frequency view ----

// CHIRP types of the low (left) and 200 kHz (right) pane by the 2-D transducer.
static void s_vDualChirpTypes(U32 id, U32* pLeft, U32* pRight)
{
  static const U8 left11[] = {4, 5, 8, 18, 19, 22, 23, 25}, left12[] = {1, 2, 9, 10, 11, 17, 24, 26};
  static const U8 right12[] = {20, 23}, rightNone[] = {3, 6, 7, 12, 13, 14, 16, 19, 32};
  auto in = [id](const U8* list, U32 n) {
    for (U32 i = 0; i < n; i++)
      if (list[i] == id) return true;
    return false;
  };
  *pLeft = *pRight = CHIRP_TYPE_NONE;
  if (id < 1 || id > 37) return;
  if (in(left11, sizeof left11)) *pLeft = CHIRP_TYPE_LOW;
  else if (in(left12, sizeof left12)) *pLeft = CHIRP_TYPE_MEDIUM;
  else if (id == 15) *pLeft = CHIRP_TYPE_HIGH_455;
  if (in(right12, sizeof right12)) *pRight = CHIRP_TYPE_MEDIUM;
  else if (!in(rightNone, sizeof rightNone)) *pRight = CHIRP_TYPE_HIGH;
}

static const ARRAY_OF_STRING_PTRS s_txt83kHz = TEXT27("83 kHz");
static const ARRAY_OF_STRING_PTRS s_txt50kHz = TEXT27("50 kHz");
static const ARRAY_OF_STRING_PTRS s_txt455kHz = TEXT27("455 kHz");
static const ARRAY_OF_STRING_PTRS s_txt200kHz = TEXT27("200 kHz");

// A fixed label in its box: box at (x, 0), text at (x + 2 + inset, 3).
static void s_vDualText(BITMAP* b, S32 x, S32 textX, const char* pText)
{
  const FONT_DEF* font = pSonarFont(14);
  char text[64];
  // Half the buffer is left free for the widening that follows.
  snprintf(text, sizeof text / 2 - 1, "%s", pText);
  U_WSTRING_vReplaceNarrowWithWide(text);
  const S32 w = (S32)G_STRING_u32GetWidth(font, text);
  vDrawSonarTextBox(b, x, 0, w + 5, (S32)G_FONTS_u32GetHeight(font) - (S32)G_FONTS_u32GetAscenderHeight(font) + 4);
  s_vText(b, textX, 3, font, text);
}

static void s_vDualLabels(BITMAP* b, S32 X0, S32 P)
{
  const U32 id = T_N_HISTORY_u32Fetch(FCC("YST1"), 0);
  // A beam counts only if both the transducer and the model support it.
  const U32 beams = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(id, 0) & S_TRANSDUCER_u32GetBeamsSupportedByModel();
  // With CHIRP on, the labels come from the transducer id and not from the beam mask. Both calls
  // use the scale box of the pane drawn last, the right one.
  if (s_ChirpInfo.bSourceChirpOn && s_ChirpInfo.u32ChirpType != 0) {
    U32 left, right;
    s_vDualChirpTypes(id, &left, &right);
    T_N_HISTORY_vDrawSonar2DFreqency(b, (U32)X0, 0, s_u32ScaleBoxLeft, left);
    T_N_HISTORY_vDrawSonar2DFreqency(b, (U32)(P + 1), 0, s_u32ScaleBoxLeft, right);
    return;
  }
  // The tests run in order: bit 2 wins over bit 4 when both are set, and 455 kHz is left for a
  // transducer with neither.
  const ARRAY_OF_STRING_PTRS& leftText = beams & 2 ? s_txt83kHz : beams & 4 ? s_txt50kHz : s_txt455kHz;
  s_vDualText(b, X0, X0 + 2, leftText[nCurrentLanguage()]);
  s_vDualText(b, P + 1, P + 3, s_txt200kHz[nCurrentLanguage()]);
}

void T_N_HISTORY_vDrawDualBeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  VIEW_COPY c;
  // The layer follows the ice mode and not pWindow, so settings are verified for the layout in
  // use.
  const LAYER_ID layer = s_bIceMode ? SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY : SONAR_DUAL_BEAM_VIEW_PRIORITY;
  if (!s_bCopyView(layer, pWindow, 2, &c)) return;
  const S32 X0 = (S32)T_INFO_u32XOrigin(), P = (X0 + 800) / 2;
  S32 L = 0, M = 400, width = 800;
  if (s_eDataBoxOption == DATA_BOXES_ON && s_bAtLeastOneDataboxOn) {
    // The panes move right only if a data box is really shown. With an origin of 160, M is 480:
    // the left pane covers 160 to 477 and the right one 481 to 799, 318 and 319 columns, matching
    // the widths given to s_vFullUpdate.
    L = X0;
    M = (L + 800) / 2;
    width = 800 - L;
  }
  CursorWindow = pWindow->drawWindow;
  CursorWindow.s32ClipRight = SCREEN_RIGHT;
  s_vFullUpdate(&c, 1, 480, width / 2 - 2);
  s_vFullUpdate(&c, 0, 480, width / 2 - 1);
  // Window 1 is the left pane and window 0 the right one. Both get zero depth lines, because one
  // common set is drawn across them next.
  vDrawSonarWindow(pBitmap, &c.win[1], (U32)L, (U32)(M - 3), 480, c.unitsDepth, 0, c.bFishID, TRUE);
  vDrawSonarWindow(pBitmap, &c.win[0], (U32)(M + 1), SCREEN_RIGHT, 480, c.unitsDepth, 0, c.bFishID, TRUE);
  // Must follow both panes, which would otherwise paint over it. The values come from window 0 and
  // the labels stand once, at the right edge.
  vDrawDepthLines(pBitmap, c.u32DepthLines, (U32)L, SCREEN_RIGHT, 480, 0, c.win[0].u32UpperDigits,
                  c.win[0].u32LowerDigits, FALSE);
  s_vDualLabels(pBitmap, X0, P);
  if (L > 0) {
    const POINT p = {0, 0};
    // Clears the columns left of the panes, which neither pane has painted.
    G_BOX_vDrawFilled(pBitmap, BackGroundColor, &p, (U32)L, HISTORY_ROWS);
  }
}

// ---- the 2-D view behind the big digits ----

void T_N_HISTORY_vDrawZorbDigitsScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  VIEW_COPY c;
  if (!s_bCopyView(ZORB_DIGIT_VIEW_PRIORITY, pWindow, 1, &c)) return;
  const S32 R = (S32)c.u32RtsWidth;
  // Leaves the divider columns free as in the other views: R = 66 ends the pane at 730 and the
  // strip starts at 734.
  const S32 right = R > 0 ? 796 - R : SCREEN_RIGHT;
  s_vFullUpdate(&c, 0, 480, right);
  if (right >= 0) vDrawSonarWindow(pBitmap, &c.win[0], 0, (U32)right, 480, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  if (R == 0 || c.RTSBeam > BEAM_DOWN_IMAGING) return;
  s_vRtsLive(s_au8RtsZorb, &c, HISTORY_ROWS);
  s_vStripByStyle(pBitmap, &c, s_au8RtsZorb, 800 - R, 800 - R, R);
  s_vFrequencyLabel(pBitmap, pWindow);
}

// ---- sonar panes over a chart ----

void T_N_HISTORY_vDrawComboViewSonarOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  VIEW_COPY c;
  const LAYER_ID layer = s_bIceMode ? CHART_PLUS_2D_ICE_VIEW_PRIORITY : CHART_PLUS_2D_VIEW_PRIORITY;
  if (!s_bCopyView(layer, pWindow, 1, &c)) return;
  const S32 W = (S32)T_N_HISTORY_tTask.db_u32ComboViewSonarWindowWidth;
  const S32 H = (S32)T_N_HISTORY_tTask.db_u32ComboViewSonarWindowHeight;
  const S32 R = (S32)c.u32RtsWidth;
  // The sizes come from settings, so they are checked before use: the strip buffer holds 480
  // samples and 800 - W must not go negative.
  if (W <= 0 || H <= 0 || H > HISTORY_ROWS || W > 800) return;
  if (R < W) {
    s_vFullUpdate(&c, 0, H, R > 0 ? W - 4 - R : W);
    // At this size only columns 667 to 730 are left for the pane, 64 in all. Its own lines and
    // scale are held back and drawn across pane and strip further down.
    s_bSonarDoNotDisplayScale = W == 133 && R == 66;
    if (796 - R >= 800 - W)
      vDrawSonarWindow(pBitmap, &c.win[0], (U32)(800 - W), (U32)(796 - R), (U32)H, c.unitsDepth, c.u32DepthLines,
                       c.bFishID, TRUE);
  }
  if (R > 0 && c.RTSBeam <= BEAM_DOWN_IMAGING) {
    s_vRtsLive(s_au8RtsCombo, &c, (U32)H);
    // The colour styles start one column further right than the mono style.
    s_vStripByStyle(pBitmap, &c, s_au8RtsCombo, 800 - R, 801 - R, R);
  }
  // Reached when the strip fills the whole overlay or the pane held back its scale. It comes after
  // the strip so that lines and numbers lie on top of it.
  if (R == W || s_bSonarDoNotDisplayScale) {
    vDrawDepthLines(pBitmap, c.u32DepthLines, (U32)(800 - W), SCREEN_RIGHT, (U32)H, 0, c.win[0].u32UpperDigits,
                    c.win[0].u32LowerDigits, FALSE);
    const S32 clipLeft = pWindow->drawWindow.s32ClipLeft < 0 ? 0 : pWindow->drawWindow.s32ClipLeft;
    vDrawDepthScale(pBitmap, (U32)clipLeft, SCREEN_RIGHT, c.win[0].u32UpperDigits, c.win[0].u32LowerDigits, (U32)H, 0,
                    c.win[0].bManualDepthRange, FALSE, FALSE);
    // vDrawDepthScale draws no divider at the right screen edge, so the one between pane and strip
    // is drawn here: column 732 for R = 66.
    if (s_bSonarDoNotDisplayScale) s_vVLine(pBitmap, colorSonar(COLOR_DIVIDER), 798 - R, 480 - H, 480);
    // The flag is global and vDrawSonarWindow reads it for the other views, so it must not stay
    // set after this draw.
    s_bSonarDoNotDisplayScale = FALSE;
  }
}

void T_N_HISTORY_vDrawComboViewDIOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  VIEW_COPY c;
  if (!s_bCopyView(CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, pWindow, 1, &c)) return;
  const S32 W = (S32)T_N_HISTORY_tTask.db_u32ComboViewSonarWindowWidth;
  const S32 H = (S32)T_N_HISTORY_tTask.db_u32ComboViewSonarWindowHeight;
  if (W <= 0 || H <= 0 || H > HISTORY_ROWS || W > 800) return;
  s_vFullUpdate(&c, 0, H, W);
  vDrawSonarWindow(pBitmap, &c.win[0], (U32)(800 - W), SCREEN_RIGHT, (U32)H, c.unitsDepth, c.u32DepthLines,
                   s_bIsTrueDI ? FALSE : c.bFishID, TRUE);
  // The icon marks a down-looking picture drawn while the sweep transducer serves as side source.
  // With a zero offset it stands two pixels in and two rows up from the overlay's lower left
  // corner, (800 - W, 480 - H).
  if (T_N_HISTORY_u32Fetch(FCC("YST2"), 0) == 16 && T_N_HISTORY_tTask.bSweepingUsedAsSide) {
    const POINT p = {802 - W, (S32)s_u32MSSIconYoffset - H + 482};
    G_ICON_vPut(pBitmap, &SIDI_icon, &p);
  }
}
