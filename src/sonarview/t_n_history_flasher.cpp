// The circular flasher of ice fishing: a ring of 1024 sectors around the dial, each in the
// colour of the newest ping's echo at its depth, with depth labels, an optional zoomed half,
// a radial cursor and the range and depth readouts; and the switch between ice-fishing and
// open-water mode, which ends in a restart.
#include "t_n_history_flasher.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_art.h"
#include "g_box.h"
#include "g_fonts.h"
#include "g_line.h"
#include "h_database.h"
#include "l_timer.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_n_history_view.h"
#include "t_n_history_zoom.h"
#include "t_n_process_accum.h"

// Draws the round ice-fishing display and handles the prompts that switch the fishing mode. Setup
// fills a shared descriptor with the dial's centre and label anchors, which the draw callback then
// relies on. Each draw copies the window settings under a lock, fetches the echo samples, spreads
// them over the ring (stretching one half when zoomed) and turns them into colours; then ring,
// cursor, dial picture, labels and readouts go on in that order. The zoom split is worked out
// separately for ring, labels, cursor depth and range readout, and these must agree.
static const LAYER_ID FULL_VIEW = SONAR_FLASHER_ICE_PRIORITY;
enum : S32 {
  RING_INNER = 182,
  RING_OUTER = 235,
  RING_BAND = RING_OUTER - RING_INNER,
  ZOOM_FACTOR = 2,
  OCTANT_SECTORS = FLASHER_SECTORS / 8,
};
enum : U32 { COLOR_BLACK = 32, COLOR_WHITE = 35, COLOR_PANEL = 241, MODE_BOX_SECONDS = 30, MODE_PAUSE_MS = 100 };
// Also a marker in A-scope mode: a sector of exactly this colour is drawn over the full band.
static const COLOR CURSOR_COLOR = 0xA8EF;

CIRCULAR_FLASHER_DESCRIPTOR FlasherDescriptor;
// 1 moves the cursor towards sector 0 and 5 towards the last sector; other values leave it still.
U8 s_u8FlasherCursorPressed = 0;
// Counts cursor steps to speed up a held key. T_N_HISTORY_vStepFlasherCursor raises it or takes 3
// off but never clears it.
U8 s_u8cursor_counter = 0;

static bool s_bBadTickLogged = false;  // one log line per descriptor, not one per frame

// Label anchors of the full-screen dial, clockwise from the top at 36-degree steps.
static const POINT s_aFullTicks[FLASHER_TICKS] = {{400, 358}, {470, 335}, {518, 275}, {517, 189}, {473, 130},
                                                   {400, 107}, {328, 130}, {281, 189}, {282, 275}, {327, 335}};

// Must run again when the view changes, because centre and anchors differ between the full and the
// half dial and the draw callback takes them as they stand.
void T_N_HISTORY_vCircularFlasherSetup(BOOLEAN bIceMode)
{
  const bool full = U_VIEW_eCurrentView() == FULL_VIEW;
  CIRCULAR_FLASHER_DESCRIPTOR& d = FlasherDescriptor;
  d.CenterX = full ? 400 : bIceMode ? 247 : 236;
  d.CenterY = 240;
  const U32 radii[3] = {115, 178, 235};
  for (U32 i = 0; i < 3; i++) {
    d.au32CircleRadii[i] = radii[i];
    d.au8LineThickness[i] = 4;
  }
  for (U32 k = 0; k < FLASHER_TICKS; k++) {
    TICKMARK& t = d.TickMark[k];
    // The half dial reuses the full-screen anchors moved 152 pixels left, so the top one goes from
    // x 400 to 248.
    t.Start = {(PIXEL)(s_aFullTicks[k].x - (full ? 0 : 152)), s_aFullTicks[k].y};
    t.Finish = t.Start;
    t.Style = MAJOR_TICK_WITH_LABEL;
    t.Justification = JUST_BOTTOM_CENTER;
  }
  s_bBadTickLogged = false;
}

// ---- depth labels and cursor ----

void T_N_HISTORY_vFlasherLabelValues(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32ZoomPos, float afOut[FLASHER_TICKS])
{
  // Converted before subtracting, so a lower limit above the upper one gives a negative range and
  // not a huge unsigned one.
  const float U = (float)u32Upper, R = (float)u32Lower - (float)u32Upper;
  if (!bZoom) {
    // Tick 0 is the upper limit; the lower limit gets no label because it falls on the same spot
    // at the top. A range of 0 to 100 gives 0, 10, up to 90.
    for (U32 k = 0; k < FLASHER_TICKS; k++) afOut[k] = U + (float)k * R / 10.0f;
    return;
  }
  // 20 half-steps of 18 degrees; those from the zoom position on (ten of them) are zoomed.
  const float z = ZOOM_FACTOR, zoomed = R / 10.0f / (2 * z), unzoomed = R / 10.0f * (2 * z - 1) / (2 * z);
  const U32 p = u32ZoomPos > FLASHER_ZOOM_POSITIONS ? (U32)FLASHER_ZOOM_POSITIONS : u32ZoomPos;
  float v = U;
  for (U32 j = 0; j < 2 * FLASHER_TICKS; j++) {
    // Ticks are two half-steps apart, so only even ones give a label, taken before the step is
    // added.
    if (j % 2 == 0) afOut[j / 2] = v;
    v += (j >= p && j < p + 10) ? zoomed : unzoomed;
  }
}

// Moves the cursor one step per call while a key code is set. The first ten counted steps are
// single; the eleventh jumps 10 and sets the counter back to 8, so from then on every third call
// jumps.
void T_N_HISTORY_vStepFlasherCursor(void)
{
  const U8 key = s_u8FlasherCursorPressed;
  if (key != 1 && key != 5) return;
  U16& pos = T_N_HISTORY_tTask.u16FlasherCursorPos;
  s_u8cursor_counter++;
  const bool big = s_u8cursor_counter > 10;
  if (big) s_u8cursor_counter = (U8)(s_u8cursor_counter - 3);
  if (key == 1) {
    if (pos == 0) return;
    // A jump from below 11 lands on 1, which avoids unsigned wrap-around; sector 0 is reached by a
    // single step.
    pos = big ? (pos < 11 ? 1 : (U16)(pos - 10)) : (U16)(pos - 1);
  } else {
    if (pos > 1021) return;
    // Jumps from 1013 up are held at 1023, the last sector; single steps end at 1022, because the
    // test above stops anything past 1021.
    pos = big ? (pos >= 1013 ? 1023 : (U16)(pos + 10)) : (U16)(pos + 1);
  }
}

// Expects a zoom position already limited by the caller, as the draw callback does; unlike the
// label and ring functions it does not clamp.
float T_N_HISTORY_fFlasherCursorDepth(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32ZoomPos, U32 u32Position)
{
  const float U = (float)u32Upper, R = (float)u32Lower - (float)u32Upper, P = (float)u32Position;
  // The + 1 makes the last sector, 1023, read exactly the lower limit.
  if (!bZoom) return U + R * (P + 1) / 1024.0f;
  // One zoom position is 18 degrees, or 51.2 sectors. Position 4 starts the zoomed half at 204.8,
  // so sector 205 is its first.
  const float F = (float)u32ZoomPos * 51.2f, Ffloor = floorf(F), Fceil = ceilf(F);
  // D is the depth covered before the zoomed half and band the depth inside it. With 0 to 100 and
  // position 4 they are 30 and 25, matching the labels 30 and 55.
  const float D = 0.075f * R * (float)u32ZoomPos, band = 0.25f * R;
  // At zoom position 0 nothing lies before the zoomed half, and the test keeps Fceil = 0 out of
  // the division.
  if (P <= Ffloor) return Fceil > 0 ? U + D * P / Fceil : U;
  if (P <= Ffloor + 511) return U + D + band * (P - Fceil) / 512.0f;
  const float rest = 1024.0f - (Fceil + 512.0f);
  // rest is 0 when the zoomed half ends exactly at the top of the dial, hence the guard.
  return rest > 0 ? U + D + band + (P - (Fceil + 512.0f)) / rest * (R - D - band) : U + D + band;
}

// Turns an anchor and a text size into the text's lower left point. Returns FALSE, leaving pOut
// unset, for a tiny tick, which carries no label.
BOOLEAN T_N_HISTORY_bPlaceFlasherLabel(const TICKMARK* pTick, S32 w, S32 h, POINT* pOut)
{
  // Held as unsigned, so a negative enum value also fails the range test below.
  U32 style = pTick->Style, just = pTick->Justification;
  if (style > TINY_TICK || just > JUST_CENTER_CENTER) {
    if (!s_bBadTickLogged)
      log_me("[%d]%s: %s %u, taken as the nearest valid one", __LINE__, __func__,
             style > TINY_TICK ? "Invalid tick style" : "Invalid justification",
             (unsigned)(style > TINY_TICK ? style : just));
    s_bBadTickLogged = true;
    if (style > TINY_TICK) style = TINY_TICK;
    if (just > JUST_CENTER_CENTER) just = JUST_CENTER_CENTER;
  }
  if (style == TINY_TICK) return FALSE;
  const S32 sx = pTick->Start.x, sy = pTick->Start.y, cx = sx - (w - 1) / 2;
  switch (just) {
    // Y grows upwards: the TOP cases put the anchor at the top of the text, which hangs below it,
    // and the BOTTOM cases set the text above the anchor.
    case JUST_TOP_LEFT: *pOut = {sx + 1, sy - h - 1}; break;
    case JUST_TOP_CENTER: *pOut = {cx, sy - h - 1}; break;
    case JUST_TOP_RIGHT: *pOut = {sx - w, sy - h - 1}; break;
    case JUST_RIGHT_CENTER: *pOut = {sx - w, sy - h / 2}; break;
    case JUST_BOTTOM_RIGHT: *pOut = {sx - w, sy + 1}; break;
    case JUST_BOTTOM_CENTER: *pOut = {cx, sy + 2}; break;
    case JUST_BOTTOM_LEFT: *pOut = {sx + 2, sy + 1}; break;
    case JUST_LEFT_CENTER: *pOut = {sx + 2, sy - h / 2}; break;
    default: *pOut = {cx, sy - h / 2}; break;
  }
  return TRUE;
}

// ---- ring ----

void T_N_HISTORY_vFillFlasherRing(const U8* pu8Range, U32 u32ZoomPos, U8 au8Ring[FLASHER_SECTORS])
{
  const U32 z = (U32)ZOOM_FACTOR, total = FLASHER_SECTORS * z, skip = 2 * z - 1;
  const U32 p = u32ZoomPos > FLASHER_ZOOM_POSITIONS ? (U32)FLASHER_ZOOM_POSITIONS : u32ZoomPos;
  // First sample of the zoomed part. Position 4 gives 2 * (3072 / 10) = 614, so the loops offer
  // 205, 512 and 308 values.
  const U32 s0 = z * ((p * FLASHER_SECTORS * (2 * z - 1) / (2 * z)) / 10);
  U32 n = 0;
  for (U32 i = 0; i < s0 && n < FLASHER_SECTORS; i += skip) au8Ring[n++] = pu8Range[i];
  for (U32 i = s0; i < s0 + 512 && i < total && n < FLASHER_SECTORS; i++) au8Ring[n++] = pu8Range[i];
  // Those counts add up to 1025, so the test on n is what keeps the last write inside au8Ring.
  for (U32 i = s0 + 512; i < total && n < FLASHER_SECTORS; i += skip) au8Ring[n++] = pu8Range[i];
  while (n < FLASHER_SECTORS) au8Ring[n++] = 0;
}

// Q16 tangents of the 129 sector boundaries of the first octant (0 to 45 degrees from up).
static const U32* s_pu32TangentTable(void)
{
  static U32 table[OCTANT_SECTORS + 1];
  static bool made = false;
  if (!made) {
    // A sector is pi/512 radians wide, so entry 128 is tan 45 degrees, 65536. Integer entries
    // spare the pixel loop any trigonometry.
    for (U32 j = 0; j <= OCTANT_SECTORS; j++) table[j] = (U32)(tan((double)j * M_PI / 512.0) * 65536.0 + 0.5);
    made = true;
  }
  return table;
}

// inside and outside are set together or not at all, since only inside is tested for null.
typedef struct {
  const COLOR* colors;
  const U16* inside;  // A-scope band per sector, or null for the full band
  const U16* outside;
} RING_STYLE;

static void s_vRingPixel(BITMAP* b, const RING_STYLE& st, S32 cx, S32 cy, S32 dx, S32 dy, U32 sector, U32 r2)
{
  // Squared radii are compared, which needs no square root; both limits are part of the band.
  if (st.inside != nullptr && (r2 < (U32)st.inside[sector] * st.inside[sector] ||
                               r2 > (U32)st.outside[sector] * st.outside[sector]))
    return;
  G_PIXEL_vPut(b, (PIXEL)(cx + dx), (PIXEL)(cy + dy), st.colors[sector]);
}

// One octant classified (dx <= dy, angle from up below 45 degrees), its eight images written.
static void s_vDrawRing(BITMAP* b, S32 cx, S32 cy, const RING_STYLE& st)
{
  const U32* tanq = s_pu32TangentTable();
  const U32 in2 = RING_INNER * RING_INNER, out2 = RING_OUTER * RING_OUTER;
  for (S32 dy = 1; dy <= RING_OUTER; dy++) {
    // j starts again on each row and only climbs, because the angle from up grows with dx.
    U32 j = 0;
    for (S32 dx = 0; dx <= dy; dx++) {
      const U32 r2 = (U32)(dx * dx + dy * dy);
      // The distance grows with dx too: too near means a later pixel may still fit, too far ends
      // the row.
      if (r2 < in2) continue;
      if (r2 > out2) break;
      const U32 ratio = (U32)(((U64)dx << 16) / (U64)dy);
      while (j + 1 < OCTANT_SECTORS && tanq[j + 1] <= ratio) j++;
      // Sectors run clockwise from up, and each entry belongs to the same entry of px and py
      // below. Sector 10 is mirrored to 245, 266, 501, 522, 757, 778 and 1013.
      const U32 k[8] = {j, 255 - j, 256 + j, 511 - j, 512 + j, 767 - j, 768 + j, 1023 - j};
      const S32 px[8] = {dx, dy, dy, dx, -dx, -dy, -dy, -dx}, py[8] = {dy, dx, -dx, -dy, -dy, -dx, dx, dy};
      for (U32 m = 0; m < 8; m++) s_vRingPixel(b, st, cx, cy, px[m], py[m], k[m], r2);
    }
  }
}

static void s_vDrawCursorLine(BITMAP* b, S32 cx, S32 cy, U32 pos)
{
  // Turns clockwise-from-up sectors into the anticlockwise-from-right angle of cos and sin:
  // position 0 gives 90 degrees and 256 gives 0. The half width is 1.5 sectors, so the line is
  // three sectors wide.
  const double centre = (90.0 - pos * 0.3515625) * M_PI / 180.0, half = 0.52734 * M_PI / 180.0;
  // Runs slightly past the ring on both sides; the quarter-pixel steps along each arc leave no
  // gaps.
  for (S32 r = 181; r <= 239; r++)
    for (double a = centre - half; a <= centre + half; a += 0.25 / r)
      G_PIXEL_vPut(b, (PIXEL)lround(cx + r * cos(a)), (PIXEL)lround(cy + r * sin(a)), CURSOR_COLOR);
}

// Length in 256ths of the ring band: index 1 gives 16, 15 gives 128, and 31 or more the full 256.
static S32 s_s32AScopeLength(S32 index) { return index <= 0 ? 0 : 8 * ((index > 31 ? 31 : index) + 1); }

// ---- texts ----

static void s_vText(BITMAP* b, S32 x, S32 y, U32 size, COLOR c, const char* text)
{
  POINT a = {x, y};
  G_STRING_vPut(b, c, &a, pSonarFont(size), text);
}

static S32 s_s32Width(U32 size, const char* text) { return (S32)G_STRING_u32GetWidth(pSonarFont(size), text); }

static void s_vFormatLabel(char* out, U32 size, float v, bool zoom)
{
  // Past the limit the decimal is dropped, as it would take an extra character. Below it only a
  // non-zero tenth is shown: 7.5 stays "7.5", while 30.04 becomes "30".
  const float limit = zoom ? 99.95f : 999.95f;
  const long tenths = lroundf(v * 10.0f);
  if (v < limit && tenths % 10 != 0)
    snprintf(out, size, "%1.1f", v);
  else
    snprintf(out, size, "%1.0f", v);
}

static const char* s_pcUnit(UNIT_TYPE u) { return u == U_METRES ? "m" : u == U_FEET ? "ft" : "fthm"; }

static void s_vDrawLabels(BITMAP* b, U32 upper, U32 lower, bool zoom, U32 zoomPos)
{
  float values[FLASHER_TICKS];
  T_N_HISTORY_vFlasherLabelValues(upper, lower, zoom, zoomPos, values);
  const FONT_DEF* f = pSonarFont(14);
  const S32 h = (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetDescenderHeight(f) - (S32)G_FONTS_u32GetAscenderHeight(f);
  for (U32 k = 0; k < FLASHER_TICKS; k++) {
    char text[16];
    s_vFormatLabel(text, sizeof text, values[k], zoom);
    POINT at;
    if (T_N_HISTORY_bPlaceFlasherLabel(&FlasherDescriptor.TickMark[k], s_s32Width(14, text), h, &at))
      s_vText(b, at.x, at.y, 14, colorSonar(COLOR_WHITE), text);
  }
}

// Title, number and unit at the right side of the full view, ending at x 775.
static void s_vRightReadout(BITMAP* b, const char* title, const char* number, const char* unit, COLOR c)
{
  s_vText(b, 775 - s_s32Width(14, title), 443, 14, colorSonar(COLOR_WHITE), title);
  const S32 w = s_s32Width(21, number) + s_s32Width(17, unit);
  s_vText(b, 775 - w, 417, 21, c, number);
  s_vText(b, 775 - s_s32Width(17, unit), 417, 17, c, unit);
}

typedef struct {
  U32 upper, lower;
  UNIT_TYPE units;
  bool full, zoom;
  U32 zoomPos;
} PANEL;

static void s_vDrawPanel(BITMAP* b, const PANEL& p)
{
  const S32 width = p.full ? 800 : 496, cx = p.full ? 400 : 248;
  const char* unit = s_pcUnit(p.units);
  const HISTORY_TASK_STATE& t = T_N_HISTORY_tTask;
  char text[32];
  // Only the full view has room for this readout, and the cursor depth takes precedence over the
  // zoom range.
  if (p.full && t.bShowCursorData) {
    snprintf(text, sizeof text, "%.1f", (double)T_N_HISTORY_fFlasherCursorDepth(p.upper, p.lower, p.zoom, p.zoomPos, t.u16FlasherCursorPos));
    s_vRightReadout(b, "CURSOR", text, unit, colorSonar(COLOR_PANEL));
  } else if (p.full && p.zoom) {
    // The same split as in the labels: 0 to 100 at zoom position 4 reads "30.0-55.0".
    const float R = (float)p.lower - (float)p.upper, from = (float)p.upper + 0.075f * R * (float)p.zoomPos;
    snprintf(text, sizeof text, "%.1f-%.1f", (double)from, (double)(from + 0.25f * R));
    s_vRightReadout(b, "ZOOM RANGE", text, unit, 0xFFE0);
  }
  s_vText(b, (width - s_s32Width(14, "RANGE")) / 2, 315, 14, colorSonar(COLOR_WHITE), "RANGE");
  snprintf(text, sizeof text, "%u-%u", (unsigned)p.upper, (unsigned)p.lower);
  const S32 rw = s_s32Width(19, text) + s_s32Width(16, unit);
  s_vText(b, (width - rw) / 2, 287, 19, colorSonar(COLOR_PANEL), text);
  s_vText(b, (width - rw) / 2 + s_s32Width(19, text), 287, 16, colorSonar(COLOR_PANEL), unit);
  // With no depth above 0 the number is drawn only in one blink phase, so it flashes, formatted
  // from 0.
  if (s_fCurrentDepth > 0 || T_INFO_bBlinkState()) {
    T_INFO_vFormatDepth(s_fCurrentDepth > 0 ? s_fCurrentDepth : 0, p.units, text, FALSE);
    char* dot = strchr(text, '.');
    char tenths[16] = "";
    if (dot) {
      // The fraction must be copied before the dot is overwritten: "12.3" becomes a large "12" and
      // a smaller ".3". Without a dot tenths stays empty.
      snprintf(tenths, sizeof tenths, "%s", dot);
      *dot = 0;
    }
    // Only the number is centred; the unit hangs to its right.
    const S32 w = s_s32Width(62, text) + s_s32Width(38, tenths), x = cx - w / 2;
    s_vText(b, x, 217, 62, colorSonar(COLOR_WHITE), text);
    s_vText(b, x + s_s32Width(62, text), 217, 38, colorSonar(COLOR_WHITE), tenths);
    s_vText(b, x + w, 217, 17, colorSonar(COLOR_WHITE), unit);
  }
}

// ---- draw callbacks ----

void T_N_HISTORY_vDrawCircularFlasher(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!s_bIceMode) return;  // 'SICE', kept by the history task
  // The settings are refreshed and copied under the lock, so they belong together and the long
  // drawing below runs without holding it.
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(pWindow->currentLayer);
  const BEAM beam = SonarViewInfo.RTSBeam;
  const SONAR_WINDOW w = SonarViewInfo.Window[0];
  const UNIT_TYPE units = SonarViewInfo.unitsDepth;
  L_MUTEX_Unlock(RES_S_INFO);
  HISTORY_TASK_STATE& t = T_N_HISTORY_tTask;
  const bool zoom = t.bFlasherZoomOn, full = pWindow->currentLayer == FULL_VIEW;
  const U32 zoomPos = t.u8FlasherZoomPos > FLASHER_ZOOM_POSITIONS ? (U32)FLASHER_ZOOM_POSITIONS : t.u8FlasherZoomPos;
  // Static buffers keep several kilobytes off the stack, but two draws must not overlap.
  static U8 range[(S32)FLASHER_SECTORS * ZOOM_FACTOR], ring[FLASHER_SECTORS];
  static COLOR colors[FLASHER_SECTORS];
  static S32 indices[FLASHER_SECTORS];
  // Cleared first, so a draw that fetches nothing shows an empty ring and not the last echoes.
  memset(range, 0, sizeof range);
  const U32 span = w.u32LowerSample > w.u32UpperSample ? w.u32LowerSample - w.u32UpperSample : 0;
  // Zooming asks for 2048 samples over the same span instead of 1024, giving the stretched half a
  // sample of its own for each sector.
  if (!s_bEndFill && beam <= BEAM_DOWN_IMAGING && span > 0)
    T_N_PROCESS_vGetRtsDataForDisplay(beam, range, w.u32UpperSample, span, zoom ? (U32)sizeof range : (U32)FLASHER_SECTORS);
  if (zoom)
    T_N_HISTORY_vFillFlasherRing(range, zoomPos, ring);
  else
    memcpy(ring, range, sizeof ring);
  // The beam is checked before it indexes the table; gain 0 stands in otherwise.
  const S8 gain = beam < NUM_BEAMS ? s_sBeamInfo[beam].s8Gain : 0;
  S_GRAYSCALE_vCategorize(ring, colors, indices, FLASHER_SECTORS, &StandardBeamGrayScaleTable, 0, gain);

  const WINDOW_LOCATION& clip = pWindow->drawWindow;
  RING_STYLE st = {colors, nullptr, nullptr};
  static U16 inside[FLASHER_SECTORS], outside[FLASHER_SECTORS];
  const POINT o = {full ? 0 : clip.s32ClipLeft, 0};
  const S32 right = full ? 799 : clip.s32ClipRight;
  if (t.u32FlasherRTS != RTS_COLOR_ASCOPE) {
    // The dial's picture (drawn over the ring) covers all but the ring band, and only when the
    // pane holds it whole: black first, so that nothing of the previous page shows through.
    G_BOX_vDrawFilled(pBitmap, colorSonar(COLOR_BLACK), &o, (U32)(right - o.x + 1), 480);
  } else {
    G_BOX_vDrawFilled(pBitmap, T_N_HISTORY_colorEmptyHistory(), &o, (U32)(right - o.x + 1), 480);
    for (U32 k = 0; k < FLASHER_SECTORS; k++) {
      // The band shrinks evenly towards its middle: index 15 gives L = 53 * 128 / 256 = 26 and
      // radii 195 to 221, index 31 the whole 182 to 235.
      const S32 L = colors[k] == CURSOR_COLOR ? (S32)RING_BAND : RING_BAND * s_s32AScopeLength(indices[k]) / 256;
      inside[k] = (U16)(colors[k] == CURSOR_COLOR ? (S32)RING_INNER : RING_INNER + (RING_BAND - L) / 2);
      outside[k] = (U16)(inside[k] + L);
    }
    st.inside = inside;
    st.outside = outside;
  }
  const S32 cx = FlasherDescriptor.CenterX, cy = FlasherDescriptor.CenterY;
  if (cx - RING_OUTER >= clip.s32ClipLeft && cx + RING_OUTER <= clip.s32ClipRight && cy - RING_OUTER >= clip.s32ClipBottom &&
      cy + RING_OUTER <= clip.s32ClipTop)
    s_vDrawRing(pBitmap, cx, cy, st);
  if (t.bFlasherCurorOn) {
    // Stepping happens here, so a held key moves the cursor at the rate of drawing, and the line
    // and the readout below both use the new position.
    T_N_HISTORY_vStepFlasherCursor();
    s_vDrawCursorLine(pBitmap, cx, cy, t.u16FlasherCursorPos);
  }
  const POINT corner = {0, 0};
  G_ICON_vPut(pBitmap, full ? &Ice_Flasher_Full_Background : &Ice_Flasher_Half_Background, &corner);
  // Labels follow the picture, which would otherwise cover them, and are skipped when the range is
  // empty or reversed.
  if (w.u32LowerDigits > w.u32UpperDigits) s_vDrawLabels(pBitmap, w.u32UpperDigits, w.u32LowerDigits, zoom, zoomPos);
  s_vDrawPanel(pBitmap, PANEL{w.u32UpperDigits, w.u32LowerDigits, units, full, zoom, zoomPos});
}

static void s_vDividerAtLeft(BITMAP* b)
{
  const POINT p = {0, 0}, q = {0, 480};
  G_LINE_vDraw(b, colorSonar(COLOR_BLACK), &p, &q);
}

void T_N_HISTORY_vDrawSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  T_N_HISTORY_vDrawFullScreenSonar(pBitmap, pWindow);
  s_vDividerAtLeft(pBitmap);
}

void T_N_HISTORY_vDrawZoomSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  T_N_HISTORY_vDrawZoomSonar(pBitmap, pWindow);
  s_vDividerAtLeft(pBitmap);
}

// ---- mode switch ----

void T_N_HISTORY_vChangeToIceFishing(void) { H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL); }
// Only stores the setting; drawing follows s_bIceMode, not this call.
void T_N_HISTORY_vChangeToOpenWater(void) { H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL); }
// Handed to the message box for the refusing answer, so 'SICE' stays as it is.
static void s_vKeepMode(void) {}

// Nothing is stored here: the mode changes only if the box calls yes. The caller is held for 100
// ms afterwards.
static void s_vAskModeChange(const char* text, MESSAGEBOX_FUNCTION yes)
{
  T_N_HISTORY_vClearMessage();
  T_MESSAGEBOX_vSetupConfMessageNoTitle(text, s_vKeepMode, yes, TRUE, MODE_BOX_SECONDS);
  L_CLOCK_Sleep(MODE_PAUSE_MS);
}

void T_N_HISTORY_vActionIceFishing(void)
{
  s_vAskModeChange("Fishing Mode has been changed.  The unit will restart.  Note:  Ethernet will be disabled.",
                   T_N_HISTORY_vChangeToIceFishing);
}

void T_N_HISTORY_vActionOpenWater(void)
{
  s_vAskModeChange("Fishing Mode has been changed.  The unit will restart.", T_N_HISTORY_vChangeToOpenWater);
}
