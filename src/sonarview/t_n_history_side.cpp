// The side-looking pane: the left and right beams drawn outwards from a centre line, the newest
// line at the top under the boat, with beam labels, the range scale and range lines; and the
// routines every imaging pane shares. Windows and settings are copied under RES_S_INFO, a
// window that asks for it is rebuilt after the lock is released, and the drawing runs
// without the lock.
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "g_box.h"
#include "g_fonts.h"
#include "g_line.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_n_history_fetch.h"
#include "t_n_history_imaging.h"
#include "t_n_history_izoom.h"
#include "t_n_history_redraw.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_nav.h"
#include "u_wstring.h"

// Draws one side-looking pane per call. The rectangle is worked out first, then the left window
// and after it the right are copied into a SIDE_PANE on the stack, which the later steps draw
// from. The left copy has to come first because it picks the window slots, the beam choice and the
// units that the right copy uses. The histories are laid down before the centre line, labels,
// scale and boat, which go on top. The split kept here and CursorWindow outlive the draw, so a
// pane that doesn't set them finds the values of an earlier one.
SPLIT_WINDOW_TYPE s_eHorizontalWindowSplit = SPLIT_FULL_WINDOW;

namespace {

enum { COLOR_BLACK = 32, COLOR_WHITE = 35, COLOR_CENTRE = 131, PANE_HEIGHT = 480, CHART_SIDE_HEIGHT = 238 };
// Rows count upwards from the bottom of the screen. A full pane of 480 rows less the 56 cursor
// rows gives the cursor top of 424, so these three numbers have to change together. The label drop
// of 59 is the same 56 rows and 3 more.
enum { CURSOR_TOP = 424, CURSOR_ROWS = 56, CURSOR_LABEL_DROP = 59, STORE_COLUMNS = 820 };

const ARRAY_OF_STRING_PTRS s_txtLeft = U_WSTRING_TEXT27("Left");
const ARRAY_OF_STRING_PTRS s_txtRight = U_WSTRING_TEXT27("Right");

// True where a pane takes its bottom and top from the draw window instead of from row 0 and a
// fixed height. Some callers pass the layer being drawn and others the current view, so check
// which one a decision uses before changing it.
bool s_bStackedView(S32 v) { return v == 38 || v == 41 || v == 42; }
bool s_bChartView(S32 v) { return v == 62 || v == 64; }

// The stored setting wins when the unit has a setting key and the database can supply it. With a
// key of 0 or a failed fetch, the unit held before the fetch is returned, which starts out as
// feet.
UNIT_TYPE s_eShortDistanceUnit(void)
{
  FOURCHARID key = 0;
  UNIT_TYPE unit = U_FEET;
  U32 v = 0;
  if (U_CONVERT_bUnitSettingKey(D_DISTANCE_SHORT, &key, &unit) && key != 0 &&
      H_DATABASE_bFetchU32(key, &v, nullptr, nullptr))
    unit = (UNIT_TYPE)v;
  return unit;
}

// Everything the pane works out before it draws.
typedef struct {
  // The layer comes from the window being drawn and the view from U_VIEW_eCurrentView. They are
  // kept apart because the geometry tests both.
  S32 layer, view;
  U32 choice;
  bool bLeft, bRight, bTerrain, bLines, bCursor, bLower38;
  S32 originX, originY, rightmost, centre, scrY, yTop, topEdge;
  SONAR_WINDOW win[2];  // left, right
  U32 index[2];         // their slots in SonarViewInfo
  U32 range[2];
  // The two opposite corners of each beam's image: deep is the outer bottom corner and shallow the
  // inner top one, next to the boat. The left beam therefore runs from right to left and the right
  // beam from left to right.
  POINT deep[2], shallow[2];
  POST_PROCESS_MODE bottomView;
  UNIT_TYPE units;
  BOOLEAN bFishID;
  const ICON* boat;
} SIDE_PANE;

// The raw column stores of the two side beams, emptied on request (one RES_TSU section each).
void s_vServeClearRequest(void)
{
  if (!s_bClearSIBuffer) return;
  for (BEAM b : {BEAM_SIDE_LEFT, BEAM_SIDE_RIGHT}) {
    // The counters and the columns are reset in one locked section, so that a holder of RES_TSU
    // doesn't find a count of zero beside columns that still hold data.
    L_MUTEX_LockWait(RES_TSU);
    FULL_SCREEN_TSU* store = &TSUStore[b];
    store->u32NextFreeColumn = 0;
    store->u32ColumnsInUse = 0;
    for (U32 c = 0; c < STORE_COLUMNS; c++) S_TSU_vResetColumn(&store->aTsuStore[c]);
    L_MUTEX_Unlock(RES_TSU);
  }
  s_bClearSIBuffer = FALSE;
}

bool s_bPlainBoatTransducer(U32 id)
{
  for (U32 k : {5u, 9u, 10u, 16u, 25u, 26u, 31u, 34u, 36u, 37u, 38u})
    if (k == id) return true;
  return false;
}

const ICON* s_pBoat(void)
{
  const U32 target = T_N_HISTORY_u32Fetch(FCC("INIP"));
  const float heading = T_N_HISTORY_fFetchValid(FCC("IHDC"), T_N_HISTORY_fFetch(FCC("IHDG")));  // GPS when valid
  float brg = T_NAV_vGetTargetBearing(target);
  // Keeps the difference from going negative when the bearing lies past north. With heading 350
  // and bearing 15 the bearing becomes 375, the difference 25, and the step below 2, as there is
  // one picture for every 10 degrees.
  if (brg < heading) brg += 360.0f;
  if (target != 0 && T_N_HISTORY_bFetch(FCC("SSIN"))) {
    // A heading or bearing outside 0..360 would step past the last picture.
    const U8 step = (U8)((brg - heading) * 0.1f);
    return bBoatIcon[step % SIDE_BOAT_ICONS];
  }
  return s_bPlainBoatTransducer(T_N_HISTORY_u32Fetch(FCC("YST3"))) ? &c2_SI_boat_icon : &Ornax_12_360_boat_icon;
}

U32 s_u32RangeDigits(const SONAR_WINDOW& w, UNIT_TYPE units)
{
  // When depth and short distance share a unit, the window's own lower digits are already right.
  // Otherwise the SSSR range is converted and rounded to the nearest whole number, so 98.6 gives
  // 99, and both sides get the same figure.
  const UNIT_TYPE shortUnit = s_eShortDistanceUnit();
  if (units == shortUnit) return w.u32LowerDigits;
  const float metres = T_N_HISTORY_fFetch(FCC("SSSR"));
  return (U32)(dConvertFromInternal(metres, D_DEPTH, shortUnit) + 0.5);
}

void s_vGeometry(const WINDOW_SPECIFICATION* spec, SIDE_PANE* p)
{
  const WINDOW_LOCATION& r = spec->drawWindow;
  p->layer = (S32)spec->currentLayer;
  p->view = (S32)U_VIEW_eCurrentView();
  p->rightmost = r.s32ClipRight;
  p->originX = r.s32ClipLeft;
  // The data boxes can push the left edge to the right but not to the left. The next test may then
  // put it back to 0, and a chart layer ignores both and uses the clip edge, so the order of these
  // steps decides the result.
  if (s_eDataBoxOption == DATA_BOXES_ON) {
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    if (x0 > p->originX) p->originX = x0;
  }
  if (!T_N_HISTORY_bFetch(FCC("SIRO")) && (p->view == 24 || p->view == 38 || p->view == 41)) p->originX = 0;
  if (s_bChartView(p->layer)) {
    p->originX = r.s32ClipLeft;
    p->centre = (S32)(((U32)r.s32ClipLeft + (U32)r.s32ClipRight) >> 1);
    p->originY = 0;
    p->scrY = CHART_SIDE_HEIGHT;
  } else {
    // The centre is taken after the left edge is final, so the two beams share the width that the
    // data boxes leave.
    p->centre = (p->originX + r.s32ClipRight) / 2;
    if (s_bStackedView(p->layer)) {
      // Stored before bLower38 is worked out below and before s_vCopySide picks the window slots,
      // since both read it. Other layers leave the value of the last stacked pane in place.
      s_eHorizontalWindowSplit = spec->drawWindowType;
      p->originY = r.s32ClipBottom;
      p->scrY = r.s32ClipTop + 1 - r.s32ClipBottom;
    } else {
      p->originY = 0;
      p->scrY = PANE_HEIGHT;
    }
  }
  // For a fixed-height pane topEdge is one past the last row and yTop is the last row itself, for
  // instance 480 and 479. A stacked view uses the clip top for both.
  p->topEdge = s_bStackedView(p->view) ? r.s32ClipTop : p->scrY;
  p->yTop = s_bStackedView(p->view) ? r.s32ClipTop : p->scrY - 1;
  p->bLower38 = p->view == 38 && s_eHorizontalWindowSplit == SPLIT_RIGHT_WINDOW;
}

// Copies one window of the pair and serves its rebuild request (steps under and after the lock).
void s_vCopySide(const WINDOW_SPECIFICATION* spec, SIDE_PANE* p, U32 i)
{
  // Settings, slot choice and window copy are taken in one locked section, so the copy can't mix
  // values from before and after a change made under the same lock.
  L_MUTEX_LockWait(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(spec->currentLayer);
  if (i == 0) {
    // Layer 38 shows two side panes, each with its own pair of windows and its own beam choice:
    // slots 7 and 8 for the upper pane, 5 and 6 for the lower. Other layers use slots 1 and 2.
    // Only the left pass sets these, and the right pass reuses them.
    if (p->layer == 38 && s_eHorizontalWindowSplit == SPLIT_LEFT_WINDOW) {
      p->index[0] = 7, p->index[1] = 8, p->choice = db_u32SideBeamViewUpper;
    } else if (p->layer == 38) {
      p->index[0] = 5, p->index[1] = 6, p->choice = db_u32SideBeamViewLower;
    } else {
      p->index[0] = 1, p->index[1] = 2, p->choice = db_u32SideBeamView;
    }
    p->bottomView = SonarViewInfo.BottomView;
    p->units = SonarViewInfo.unitsDepth;
    p->bFishID = SonarViewInfo.bFishID;
    p->bLeft = p->choice == SIDE_BEAM_LEFT || p->choice == SIDE_BEAM_BOTH;
    p->bRight = p->choice == SIDE_BEAM_RIGHT || p->choice == SIDE_BEAM_BOTH;
  }
  const bool shown = i == 0 ? p->bLeft : p->bRight;
  SONAR_WINDOW* live = &SonarViewInfo.Window[p->index[i]];
  p->win[i] = *live;
  p->range[i] = s_u32RangeDigits(p->win[i], p->units);
  // The live flag is cleared after the copy was taken, so the copy still carries the request for
  // the rebuild below. A request raised after the unlock stays set for the next draw. An expedited
  // draw leaves the flag alone and so passes the rebuild on to a later ordinary draw.
  if (!spec->bExpedited && shown) live->bTriggerTotalScreenUpdate = FALSE;
  L_MUTEX_Unlock(RES_S_INFO);
  // The rebuild works on the copy with RES_S_INFO released. The height is tested first because a
  // negative value would turn into a huge one in the cast to U32.
  if (!spec->bExpedited && shown && p->win[i].bTriggerTotalScreenUpdate && p->scrY > 0)
    vTotalScreenUpdate(&p->win[i], p->win[i].u32HistoryHeight, (U32)p->scrY, p->bottomView, FALSE);
}

void s_vCursorWindow(const WINDOW_SPECIFICATION* spec, const SIDE_PANE* p)
{
  // Built in a local copy and stored at the very end. Each early return leaves CursorWindow as it
  // was, so the pane without the cursor doesn't overwrite the area of the pane that has it.
  WINDOW_LOCATION w = spec->drawWindow;
  w.s32ClipLeft = p->originX;
  if (p->layer == 41 || p->layer == 42) {
    if (spec->activeWindow != SPLIT_LEFT_WINDOW) return;
    w.s32ClipTop = CURSOR_TOP;
  } else if (s_bChartView(p->layer)) {
    if (spec->activeWindow != SPLIT_RIGHT_WINDOW) return;
    w.s32ClipTop = 240;
  } else {
    if (!bCursorAppearsInThisWindow(spec)) return;
    if (p->layer == 38) {
      if (spec->activeWindow != spec->drawWindowType) return;
      // Only the upper pane of layer 38 gives up the 56 cursor rows at its top. The lower pane
      // keeps its full height, which is why s_bScaleShown keeps its range scale visible.
      if (spec->drawWindowType == SPLIT_LEFT_WINDOW) w.s32ClipTop -= CURSOR_ROWS;
    } else {
      w.s32ClipTop = CURSOR_TOP;
    }
  }
  CursorWindow = w;
}

void s_vCorners(SIDE_PANE* p)
{
  // A single beam gets the whole width. With both, four columns are left free for the centre line:
  // for a pane from 0 to 799 the centre is 399, the left image ends at 396, the line takes 397 to
  // 400 and the right image starts at 401. Terrain mode has no line, so both images are moved in
  // to meet at column 399.
  const S32 lx = p->choice == SIDE_BEAM_LEFT ? p->rightmost : p->centre - 3;
  const S32 rx = p->choice == SIDE_BEAM_RIGHT ? p->originX : p->centre + 2;
  p->deep[0] = {p->originX, p->originY};
  p->shallow[0] = {p->bTerrain ? lx + 3 : lx, p->yTop};
  p->deep[1] = {p->rightmost, p->originY};
  p->shallow[1] = {p->bTerrain ? rx - 2 : rx, p->yTop};
}

// The strip the processing task may be writing under the history's mutex, the rest without.
void s_vCopyHistories(BITMAP* b, SIDE_PANE* p)
{
  const bool shown[2] = {p->bLeft, p->bRight};
  for (U32 i = 0; i < 2; i++) {
    if (!shown[i] || p->win[i].ScreenHistory.pBmp == nullptr) continue;
    const MUTEX m = (MUTEX)p->win[i].ScreenHistory.Resource;
    L_MUTEX_LockWait(m);
    // The free column in the copy may be out of date by now, so it is read again from the live
    // window under the history's mutex. The second pass uses the same value, so that the two
    // passes divide the picture at the same strip.
    p->win[i].ScreenHistory.u16NextFreeColumn = SonarViewInfo.Window[p->index[i]].ScreenHistory.u16NextFreeColumn;
    vCopyHistoryToBitmapGeneric(b, p->win[i].ScreenHistory.pBmp, p->win[i].ScreenHistory.u16NextFreeColumn, TRUE,
                                &p->deep[i], &p->shallow[i], DRAW_HISTORY_ONLY_OLDEST_STRIP);
    L_MUTEX_Unlock(m);
  }
  for (U32 i = 0; i < 2; i++) {
    if (!shown[i] || p->win[i].ScreenHistory.pBmp == nullptr) continue;
    vCopyHistoryToBitmapGeneric(b, p->win[i].ScreenHistory.pBmp, p->win[i].ScreenHistory.u16NextFreeColumn, TRUE,
                                &p->deep[i], &p->shallow[i], DRAW_HISTORY_EXCEPT_OLDEST_STRIP);
  }
  // The fish go on after both passes, as the image copies would cover them. The beam number is
  // checked because it indexes s_sBeamInfo.
  if (!p->bFishID) return;
  for (U32 i = 0; i < 2; i++)
    if (shown[i] && p->win[i].Beam < NUM_BEAMS)
      S_FISHID_vDrawVerticalFishHistory(&s_sBeamInfo[p->win[i].Beam].FishHistory, b, &p->deep[i], &p->shallow[i],
                                        p->win[i].u32LowerSample, p->units, TRUE);
}

void s_vVLine(BITMAP* b, U32 colour, S32 x, S32 y0, S32 y1)
{
  const POINT a = {x, y0}, c = {x, y1};
  G_LINE_vDraw(b, colorSonar(colour), &a, &c);
}

void s_vCentreLine(BITMAP* b, const SIDE_PANE* p, U32 boatHeight)
{
  if (!(p->bLeft && p->bRight) || p->bTerrain || p->scrY <= 0) return;
  const POINT box = {p->centre - 2, p->originY};
  G_BOX_vDrawFilled(b, colorSonar(COLOR_BLACK), &box, 4, (U32)p->scrY);
  // The coloured lines stop just under the boat. With a top edge of 480 and an icon 40 rows high
  // they end at row 439, and the icon starts at 440. The black box behind them covers the full
  // height.
  const S32 top = p->topEdge - 1 - (S32)boatHeight;
  s_vVLine(b, COLOR_WHITE, p->centre - 2, p->originY, top);
  s_vVLine(b, COLOR_WHITE, p->centre + 1, p->originY, top);
  s_vVLine(b, COLOR_CENTRE, p->centre - 1, p->originY, top);
  s_vVLine(b, COLOR_CENTRE, p->centre, p->originY, top);
}

// "%d" (with the given format) widened in a wide language, then a text table appended.
void s_vCompose(char* out, U32 size, const char* format, S32 value, const char* pTail)
{
  out[0] = 0;
  if (format != nullptr) {
    // Widening can double the text in place, so the number may use only half the buffer. With 32
    // bytes the limit is 15, which is 14 characters and the end mark. The tail's limit below
    // likewise counts two bytes for each character already there and two for the end.
    snprintf(out, size / 2 - 1, format, (int)value);
    U_WSTRING_vReplaceNarrowWithWide(out);
  }
  if (pTail != nullptr) U_WSTRING_vw_strncat(out, pTail, size - 2 - U_WSTRING_u32w_strlen(out, FALSE) * 2, FALSE);
}

U32 s_u32Width(const FONT_DEF* f, const char* t) { return G_STRING_u32GetWidth(f, t); }

void s_vPut(BITMAP* b, COLOR c, S32 x, S32 y, const FONT_DEF* f, const char* t)
{
  POINT a = {x, y};
  G_STRING_vPut(b, c, &a, f, t);
}

// The range scale gives way to the cursor strip, except in chart views and in the lower pane of
// view 38. It depends on bCursor and bLower38, so both must be set before the labels or the scale
// are drawn.
bool s_bScaleShown(const SIDE_PANE* p) { return !p->bCursor || s_bChartView(p->view) || p->bLower38; }

void s_vLabels(BITMAP* b, const SIDE_PANE* p, const FONT_DEF* f, COLOR c)
{
  const S32 fh = (S32)G_FONTS_u32GetHeight(f), asc = (S32)G_FONTS_u32GetAscenderHeight(f);
  S32 y = p->topEdge + 2 + asc - fh;
  // With the cursor strip in place the label moves below it; otherwise it moves one text line and
  // 3 rows down, to clear the range numbers. With a top edge of 480, a font height of 16 and an
  // ascender of 12, y starts at 478 and becomes 419 or 459.
  if (!s_bScaleShown(p)) y -= CURSOR_LABEL_DROP;
  if (s_bScaleShown(p)) y -= 3 + fh;
  // The range is written into the label when neither the scale nor the range lines are on. The
  // number sits on the outer side of the word: "30 Left" and "Right 30".
  const bool number = !s_bScaleShown(p) && !p->bLines;
  const int lang = nCurrentLanguage();
  char text[128];
  if (p->bLeft) {
    if (number) {
      s_vCompose(text, sizeof text, "%d ", (S32)p->range[0], s_txtLeft[lang]);
    } else {
      s_vCompose(text, sizeof text, nullptr, 0, s_txtLeft[lang]);
    }
    s_vPut(b, c, p->originX + 4, y, f, text);
  }
  if (p->bRight) {
    s_vCompose(text, sizeof text, nullptr, 0, s_txtRight[lang]);
    if (number) {
      char n[32];
      s_vCompose(n, sizeof n, " %d", (S32)p->range[1], nullptr);
      U_WSTRING_vw_strncat(text, n, sizeof text - 2 - U_WSTRING_u32w_strlen(text, FALSE) * 2, FALSE);
    }
    s_vPut(b, c, p->rightmost - 2 - (S32)s_u32Width(f, text), y, f, text);
  }
}

// One range line at x with, unless in terrain mode, its value centred on it.
void s_vRangeLine(BITMAP* b, const SIDE_PANE* p, const FONT_DEF* f, COLOR c, S32 x, S32 y0, S32 y1, S32 textY,
                  U32 value)
{
  const POINT a = {x, y0}, e = {x, y1};
  G_LINE_vDraw(b, c, &a, &e);
  if (p->bTerrain) return;
  char t[32];
  s_vCompose(t, sizeof t, "%d", (S32)value, nullptr);
  s_vPut(b, c, x - (S32)s_u32Width(f, t) / 2, textY, f, t);
}

void s_vRangeScale(BITMAP* b, const SIDE_PANE* p, const WINDOW_SPECIFICATION* spec, const FONT_DEF* f, COLOR c)
{
  if (!s_bScaleShown(p) || !(p->bLeft || p->bRight)) return;
  const S32 xs = p->originX + 1, xe = (U16)(p->rightmost + 1);
  const S32 textY = p->topEdge + 2 - (S32)G_FONTS_u32GetHeight(f);
  const S32 y0 = s_bStackedView(p->view) ? spec->drawWindow.s32ClipBottom : 0, y1 = textY - 4;
  // Whole-number division, so the lines fall a little short of the right edge. For a pane from 0
  // to 799, xs is 1, xe is 800 and the step is 99, which puts the seven positions at 100, 199 and
  // so on up to 694.
  const S32 step = (xe - xs) / 8;
  const U32 L = p->range[0], R = p->range[1];
  char t[32];
  if (p->bLeft) {
    s_vCompose(t, sizeof t, "%d", (S32)L, nullptr);
    s_vPut(b, c, xs + 2, textY, f, t);
  }
  if (p->bRight) {
    s_vCompose(t, sizeof t, "%d", (S32)R, nullptr);
    s_vPut(b, c, xe - 2 - (S32)s_u32Width(f, t), textY, f, t);
  }
  if (!p->bLines) return;
  for (U32 k = 1; k <= 7; k++) {
    const S32 x = xs + (S32)k * step;
    if (p->bLeft && p->bRight) {
      if (k == 4) continue;  // the centre line
      // The values fall towards the centre and rise again beyond it, in quarters and rounded down.
      // A range of 100 on both sides gives 75, 50, 25, then 25, 50, 75, and a range of 30 starts
      // with 22.
      s_vRangeLine(b, p, f, c, x, y0, y1, textY, k < 4 ? (L * (4 - k)) >> 2 : (R * (k - 4)) >> 2);
    } else if (p->bLeft) {
      // A single beam spans the full width, so its range is split into eighths. With 100, the left
      // beam reads 87 at the first line and 12 at the seventh, and the right beam runs the other
      // way.
      s_vRangeLine(b, p, f, c, x, y0, y1, textY, L * (8 - k) / 8);
    } else {
      s_vRangeLine(b, p, f, c, x, y0, y1, textY, R * k / 8);
    }
  }
}

void s_vBoat(BITMAP* b, const SIDE_PANE* p)
{
  const S32 w = (S32)G_ICON_u32GetWidth(p->boat);
  S32 x = p->centre - w / 2;
  // With one beam the boat is centred near the edge where that beam's image begins: the right edge
  // for the left beam and the left edge for the right beam.
  if (p->bLeft && !p->bRight) x = p->rightmost - 1 - w / 2;
  if (p->bRight && !p->bLeft) x = p->originX + 2 - w / 2;
  const POINT a = {x, p->topEdge - (S32)G_ICON_u32GetHeight(p->boat)};
  G_ICON_vPut(b, p->boat, &a);
}

}  // namespace

BOOLEAN bCursorAppearsInThisWindow(const WINDOW_SPECIFICATION* s)
{
  if (s->drawWindowType == SPLIT_FULL_WINDOW) return TRUE;
  // A pane that doesn't start at x 0 counts as the right one. In the side-plus-side layer a pane
  // at x 0 may also belong to the right split, so both active windows are accepted there and the
  // caller has to tell the panes apart.
  if (s->drawWindow.s32ClipLeft != 0) return s->activeWindow == SPLIT_RIGHT_WINDOW;
  return s->activeWindow == SPLIT_LEFT_WINDOW ||
         (s->activeWindow == SPLIT_RIGHT_WINDOW && s->currentLayer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
}

void T_N_HISTORY_vDrawSIDIMssIcon(BITMAP* pBitmap, U32 u32PosX, U32 u32PosY)
{
  if (!T_N_HISTORY_tTask.bSweepingUsedAsSide) return;
  const POINT a = {(S32)u32PosX + 2, (S32)(s_u32MSSIconYoffset + 2 + u32PosY)};
  G_ICON_vPut(pBitmap, &SIDI_icon, &a);
}

void T_N_HISTORY_vDrawVerticalScrollView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  SIDE_PANE p;
  memset(&p, 0, sizeof p);
  const FONT_DEF* font = pSonarFont(14);
  s_vGeometry(pWindow, &p);
  s_vServeClearRequest();
  p.bLines = T_N_HISTORY_bFetch(FCC("SSVL")) != FALSE;
  p.boat = s_pBoat();
  p.bTerrain = T_N_HISTORY_tTask.bTerrainMode != FALSE;
  const U32 boatHeight = G_ICON_u32GetHeight(p.boat);
  // The terrain flag and the boat are already set here, since s_vCorners and the centre line need
  // them. Both copies must be finished before s_vCorners runs, because it uses the beam choice
  // made by the first.
  s_vCopySide(pWindow, &p, 0);
  s_vCopySide(pWindow, &p, 1);
  s_vCursorWindow(pWindow, &p);
  s_vCorners(&p);
  s_vCopyHistories(pBitmap, &p);
  s_vCentreLine(pBitmap, &p, boatHeight);
  p.bCursor = T_N_HISTORY_bFetch(FCC("ICAC")) != FALSE;
  const COLOR colour = colorSonar(T_N_HISTORY_tTask.u32SIColor == 2 ? COLOR_BLACK : COLOR_WHITE);
  s_vLabels(pBitmap, &p, font, colour);
  s_vRangeScale(pBitmap, &p, pWindow, font, colour);
  s_vBoat(pBitmap, &p);
  // In a stacked layer, only the pane whose split is the active one updates the zoom window, so
  // drawing the other pane doesn't move it.
  if (!s_bStackedView(p.layer) || pWindow->activeWindow == pWindow->drawWindowType)
    T_N_HISTORY_bUpdateSiZoomWindow(pWindow);
  T_N_HISTORY_vDrawSIDIMssIcon(pBitmap, (U32)p.originX, (U32)p.originY);
  T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)p.originX, (U32)pWindow->drawWindow.s32ClipBottom,
                                   (U32)pWindow->drawWindow.s32ClipRight, SONAR_SOURCE_SI);
}
