// The route and track pickers of the nav edit dialogs (the route picker may also ask for the
// direction of travel) and the route information: a route's waypoints with the distance and
// bearing of every leg, computed when it opens.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_icon.h"
#include "g_line.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_edit.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Runs three dialogs on one pattern: a setup fills a static record under RES_NAV_EDIT, installs a
// pair of render and key functions and opens the dialog. The key functions then change the
// positions and choices in that record, and the render functions draw from it, reading routes,
// tracks and waypoints under RES_NAV_DATA. A choice in a picker, made directly or after a
// question, closes the dialog and hands the storage slot to the caller's callback. Where both
// locks are needed, RES_NAV_EDIT is taken first.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtDirection, "Direction");
T27(s_txtForward, "Forward");
T27(s_txtReverse, "Reverse");
T27(s_txtCreated, "Created");
T27(s_txtWaypoints, "Waypoints");
T27(s_txtTrackpoints, "Trackpoints");
T27(s_txtCurrentPosition, "Current Position");

// The order must match the 0 and 1 that the route render passes for bReverse: entry 0 is forward,
// entry 1 is reverse.
static const DB_TEXT_TABLE aDirectionChoices[2] = {s_txtForward, s_txtReverse};
static const U32 aDirectionValues[2] = {0, 1};

// y grows upwards, so rows start at ROW_TOP and y falls by ROW_H. Eight rows end at 340 - 7 * 32 =
// 116, just above the lower edge of the route information panel at 109.
enum { ROUTE_ROWS = 8, TRACK_ROWS = 6, INFO_ROWS = 8, ROW_H = 32, ROW_TOP = 340 };

// Receives the storage slot of the route, not its row in the sorted list.
typedef void (*NAV_EDIT_ROUTE_SELECT_FN)(U32 u32Slot, BOOLEAN bReverse);

// State of the route picker, reset by each setup. Rows are mapped to storage through
// au16SortedIndexes: if entry 2 holds 17, choosing row 2 hands over slot 17. A null pConfirmation
// means that the choice takes effect without a question.
typedef struct {
  S32 nPosition;  // -1: the "Direction" row
  S32 nTop;
  U16 au16SortedIndexes[NAV_MAX_ROUTES];
  U32 nCount;
  U32 nLang;
  BOOLEAN bAskDirection;
  BOOLEAN bReverse;
  NAV_EDIT_ROUTE_SELECT_FN pSelect;
  DB_TEXT_TABLE pConfirmation;
} RTE_SEL;

typedef struct {
  S32 nPosition;
  S32 nTop;
  U16 au16SortedIndexes[NAV_MAX_TRACKS];
  U32 nCount;
  U32 nLang;
  NAV_EDIT_SELECT_FN pSelect;
  DB_TEXT_TABLE pConfirmation;
} TRK_SEL;

// State of the route information. Route is a copy taken at opening, so its point list stays
// matched to the legs computed from it; the waypoints themselves are still looked up while
// drawing.
typedef struct {
  S32 nRteTop;  // -1: the "Current Position" row first
  U32 nIndex;
  ROUTE Route;
  U32 nLang;
  UNIT_TYPE unitsBRG;
  UNIT_TYPE unitsDTG;
  double fBRG[NAV_ROUTE_POINTS];
  double fDTG[NAV_ROUTE_POINTS];
  BOOLEAN abLeg[NAV_ROUTE_POINTS];  // the leg from waypoint i has values
} RTE_INFO;

static RTE_SEL s_RteSel;
static TRK_SEL s_TrkSel;
static RTE_INFO s_RteInfo;

// A language outside the table falls back to entry 0 instead of reading past its end.
static const char* s_in(DB_TEXT_TABLE t, U32 nLang) { return t[nLang < NUMBER_OF_LANGUAGES ? nLang : 0]; }
static void s_good(void) { T_NAV_EDIT_vClick(TRUE); }
static void s_bad(void) { T_NAV_EDIT_vClick(FALSE); }
// Limits the stored count to the size of the point arrays, so loops over anWaypoint, fBRG, fDTG
// and abLeg stay in range even if nCount is too large.
static U32 s_routePoints(const ROUTE& r) { return r.nCount <= (U32)NAV_ROUTE_POINTS ? (U32)r.nCount : (U32)NAV_ROUTE_POINTS; }

// One row up or down; the first shown row follows within `rows` shown. FALSE at the ends.
static BOOLEAN s_step(S32* pPos, S32* pTop, S32 first, S32 last, S32 rows, S32 d)
{
  // Nothing is changed when the step would leave first..last, so a refused key keeps both position
  // and window. An empty range, last below first, is refused as well.
  const S32 p = *pPos + d;
  if (p < first || p > last) return FALSE;
  *pPos = p;
  if (p < *pTop) *pTop = p;
  // Going down moves the window just far enough to make the new row its last. With 6 rows, top 0
  // and position 5, a step down gives p = 6, which is above 0 + 6 - 1, so the top becomes 6 - 6 +
  // 1 = 1.
  if (p > *pTop + rows - 1) *pTop = p - rows + 1;
  return TRUE;
}

// ---- Answers (message-box task) ----
static void s_answer(NAV_EDIT_STATE e, void (*pfn)(void))
{
  // The answer arrives on another task after the key handler has returned, so the dialog may have
  // changed meanwhile. The check and the action share one lock, which keeps the state from
  // changing between them; an answer that no longer holds only clicks. The caller's callback
  // therefore runs with RES_NAV_EDIT held on this path.
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(e, e)) pfn();
  else s_good();
  L_MUTEX_Unlock(RES_NAV_EDIT);
}
static void s_closeIf(NAV_EDIT_STATE e)
{
  // Closes only the dialog the answer belongs to, so another one that is open by now stays open.
  if (T_NAV_EDIT_eGetState() == e) T_NAV_EDIT_vClose();
}

static void s_routeChosen(void)
{
  const RTE_SEL& r = s_RteSel;
  // The slot is read before closing, and the bounds test keeps the read within the filled part of
  // the array; a position outside it, such as the Direction row, yields slot 0.
  const U32 slot = r.nPosition >= 0 && (U32)r.nPosition < r.nCount ? r.au16SortedIndexes[r.nPosition] : 0;
  // Closing comes before the callback: a callback that opened this kind of dialog again would
  // otherwise have it closed straight away.
  s_closeIf(NAV_EDIT_SELECT_ROUTE);
  if (r.pSelect) r.pSelect(slot, r.bReverse);
  else s_good();
}
static void s_routeCancelled(void)
{
  s_closeIf(NAV_EDIT_SELECT_ROUTE);
  s_good();
}
// Works as s_routeChosen does, without a direction: slot first, then close, then callback, or just
// a click when there is no callback.
static void s_trackChosen(void)
{
  const TRK_SEL& t = s_TrkSel;
  const U32 slot = t.nPosition >= 0 && (U32)t.nPosition < t.nCount ? t.au16SortedIndexes[t.nPosition] : 0;
  s_closeIf(NAV_EDIT_SELECT_TRACK);
  if (t.pSelect) t.pSelect(slot);
  else s_good();
}
static void s_trackCancelled(void)
{
  s_closeIf(NAV_EDIT_SELECT_TRACK);
  s_good();
}

// These four are handed to T_NAV_EDIT_vAsk as its two answers. They go through s_answer for the
// lock and state check, which the direct calls from the key functions do not.
void T_NAV_vSRSelect(void) { s_answer(NAV_EDIT_SELECT_ROUTE, s_routeChosen); }
void T_NAV_vSRCancel(void) { s_answer(NAV_EDIT_SELECT_ROUTE, s_routeCancelled); }
void T_NAV_vSTSelect(void) { s_answer(NAV_EDIT_SELECT_TRACK, s_trackChosen); }
void T_NAV_vSTCancel(void) { s_answer(NAV_EDIT_SELECT_TRACK, s_trackCancelled); }

// ---- Route picker keys ----
static void s_routeRight(void)
{
  RTE_SEL& r = s_RteSel;
  // On the Direction row, right and left work as a switch with two positions: right sets reverse,
  // left in s_routeKeys sets forward again, and a key towards the side already set gives the error
  // click. No route is chosen from this row.
  if (r.nPosition < 0) {
    if (r.bReverse) return s_bad();
    r.bReverse = TRUE;
    return s_good();
  }
  // With a question, the dialog stays open and the choice waits for T_NAV_vSRSelect; without one
  // it takes effect at once.
  if (r.pConfirmation) {
    T_NAV_EDIT_vAsk(r.pConfirmation, r.nLang, T_NAV_vSRSelect, T_NAV_vSRCancel);
    return s_good();
  }
  s_routeChosen();
}

static BOOLEAN s_routeKeys(const MSG_KEY_CHANGE* pMsg)
{
  RTE_SEL& r = s_RteSel;
  if (pMsg->key == KEY_BIT_EXIT) {
    s_routeCancelled();
    return TRUE;
  }
  // Row -1 can be reached only when the direction is asked for; otherwise bReverse keeps the FALSE
  // given by the setup.
  const S32 first = r.bAskDirection ? -1 : 0;
  switch (T_NAV_EDIT_eDirection(pMsg)) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH: {
      const S32 d = pMsg->cursor == CURSOR_NORTH ? -1 : 1;
      const S32 rows = r.nTop < 0 ? ROUTE_ROWS + 1 : ROUTE_ROWS;
      if (s_step(&r.nPosition, &r.nTop, first, (S32)r.nCount - 1, rows, d)) T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      else s_bad();
      return TRUE;
    }
    case CURSOR_EAST: s_routeRight(); return TRUE;
    case CURSOR_WEST:
      if (r.nPosition < 0 && r.bReverse) {
        r.bReverse = FALSE;
        s_good();
      } else {
        s_bad();
      }
      return TRUE;
    // Other messages of the cursor key still count as handled, while any other key is reported as
    // not handled.
    default: return pMsg->key == KEY_BIT_CURSOR;
  }
}

// ---- Track picker keys ----
static BOOLEAN s_trackKeys(const MSG_KEY_CHANGE* pMsg)
{
  TRK_SEL& t = s_TrkSel;
  if (pMsg->key == KEY_BIT_EXIT) {
    s_trackCancelled();
    return TRUE;
  }
  switch (T_NAV_EDIT_eDirection(pMsg)) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH:
      if (s_step(&t.nPosition, &t.nTop, 0, (S32)t.nCount - 1, TRACK_ROWS, pMsg->cursor == CURSOR_NORTH ? -1 : 1))
        T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      else
        s_bad();
      return TRUE;
    case CURSOR_EAST:
      // Same two ways as in s_routeRight: ask first and leave the dialog open, or choose
      // immediately.
      if (t.pConfirmation) {
        T_NAV_EDIT_vAsk(t.pConfirmation, t.nLang, T_NAV_vSTSelect, T_NAV_vSTCancel);
        s_good();
      } else {
        s_trackChosen();
      }
      return TRUE;
    case CURSOR_WEST: s_bad(); return TRUE;
    default: return pMsg->key == KEY_BIT_CURSOR;
  }
}

// ---- Route information keys ----
static BOOLEAN s_infoKeys(const MSG_KEY_CHANGE* pMsg)
{
  RTE_INFO& i = s_RteInfo;
  if (pMsg->key == KEY_BIT_EXIT) {
    T_NAV_EDIT_vClose();
    s_good();
    return TRUE;
  }
  switch (T_NAV_EDIT_eDirection(pMsg)) {
    case CURSOR_NORTH:
      // This dialog has no selected row, so the keys move the window itself. Its top stops at -1,
      // the row for the boat.
      if (i.nRteTop > -1) i.nRteTop--, T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      else s_bad();
      return TRUE;
    case CURSOR_SOUTH:
      // Scrolling ends when the last waypoint is in the last row. With 10 waypoints the top can
      // reach 2, showing 2 to 9, because 2 + 8 < 10 is false; with 7 or fewer it stays at -1.
      if (i.nRteTop + INFO_ROWS < (S32)s_routePoints(i.Route)) i.nRteTop++, T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      else s_bad();
      return TRUE;
    case CURSOR_EAST:
    case CURSOR_WEST: s_bad(); return TRUE;
    default: return pMsg->key == KEY_BIT_CURSOR;
  }
}

// ---- Legs ----
static BOOLEAN s_waypointAt(U16 w, POINT* pPt)
{
  // The returned pointer refers to shared data, so the caller must hold RES_NAV_DATA. A missing
  // entry, a free one or one with a status above NAV_STATUS_MOB gives FALSE and leaves pPt
  // untouched.
  const WAYPOINT* p = T_NAV_pGetWaypoint(w);
  if (!p || p->u8Status == NAV_STATUS_FREE || p->u8Status > NAV_STATUS_MOB) return FALSE;
  *pPt = p->pt;
  return TRUE;
}

// Rhumb-line bearing (true, or magnetic by 'IMGV' in magnetic units) and distance in the
// internal unit between two chart-metre points. The caller holds RES_NAV_DATA.
static BOOLEAN s_leg(POINT a, POINT b, UNIT_TYPE unitsBRG, double* pBrg, double* pDtg)
{
  double brg = 0, nm = 0;
  POSITION pa{}, pb{};
  // A rejected angle does not end the leg: it goes on with bearing 0. A rejected conversion or
  // distance does, and then the outputs are not written.
  if (!gp_Accepted(nv_RouteAngle(&a, &b, &brg))) brg = 0;
  if (!gp_Accepted(nv_MeterToDegr(&a, &pa)) || !gp_Accepted(nv_MeterToDegr(&b, &pb))) return FALSE;
  // The distance is calculated from the true bearing, so the magnetic correction must come after
  // this call.
  if (!gp_Accepted(nv_CalcDistance(&pa, &pb, brg, &nm))) return FALSE;
  F32 var = 0;
  // Adding 360 before subtracting keeps the result from going negative for ordinary variations:
  // bearing 5 with variation 10 gives 355, and bearing 350 with variation -15 gives 725, reduced
  // to 5. Without a finite variation the bearing stays true.
  if (unitsBRG == U_DEG_MAGNETIC && H_DATABASE_bFetchFloat(FCC("IMGV"), &var, nullptr, nullptr) && isfinite(var))
    brg = fmod(brg + 360.0 - var, 360.0);
  *pBrg = brg;
  *pDtg = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
  return TRUE;
}

static void s_computeLegs(void)
{
  RTE_INFO& i = s_RteInfo;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 n = s_routePoints(i.Route);
  // Writing k + 1 < n instead of k < n - 1 matters because n is unsigned: with n = 0 the latter
  // would wrap and run far past the arrays. Four waypoints give legs 0 to 2; the entry of the last
  // waypoint keeps the FALSE from the reset.
  for (U32 k = 0; k + 1 < n; k++) {
    POINT a{}, b{};
    // The chain stops at the first failure, so one unusable waypoint leaves both the leg to it and
    // the leg from it without values, while the other legs are unaffected.
    i.abLeg[k] = s_waypointAt(i.Route.anWaypoint[k], &a) && s_waypointAt(i.Route.anWaypoint[k + 1], &b) &&
                 s_leg(a, b, i.unitsBRG, &i.fBRG[k], &i.fDTG[k]);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Drawing ----
static const FONT_DEF* s_font(void) { return T_NAV_EDIT_pRegular(17); }
static void s_text(BITMAP* b, S32 x, S32 y, const char* t) { T_NAV_EDIT_vText(b, s_font(), 35, x, y, t); }
// Right alignment measures the text in the same font that s_text draws with; the two must stay in
// step.
static void s_textRight(BITMAP* b, S32 right, S32 y, const char* t) { s_text(b, right - T_NAV_EDIT_s32Width(s_font(), t), y, t); }
static void s_panel(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  const POINT a{x, y};
  G_BOX_vDrawRoundedFilled(b, T_NAV_EDIT_color(238), &a, (U32)w, (U32)h, 6);
  G_BOX_vDrawRounded(b, T_NAV_EDIT_color(32), &a, (U32)w, (U32)h, 6);
}
static void s_arrow(BITMAP* b, S32 x, S32 y) { U_MENU_vDrawArrowRight(b, x, y, 14, T_NAV_EDIT_color(35)); }

extern const ICON QZ_Ornax_Footer_Both, QZ_Ornax_Footer_Up, QZ_Ornax_Footer_Down;
// The scroll footer over the 40-pixel span from x: its icons are wider than the span, which the
// frame's footer (halving the difference unsigned) would put far off the screen, so the icon is
// centred on the span here, the line as the frame draws it.
static void s_footer(BITMAP* b, S32 x, S32 y, BOOLEAN bUp, BOOLEAN bDown)
{
  enum { SPAN = 40 };
  if (!bUp && !bDown) return;
  const ICON* icon = bUp && bDown ? &QZ_Ornax_Footer_Both : bUp ? &QZ_Ornax_Footer_Up : &QZ_Ornax_Footer_Down;
  // The width is made signed for the centring below. An icon 60 wide gives (40 - 60) / 2 = -10 and
  // starts 10 pixels left of x; unsigned, the difference would wrap to a huge value.
  const S32 w = (S32)G_ICON_u32GetWidth(icon);
  if (w <= SPAN) {
    T_NAV_vDrawScrollTab(b, POINT{x, y}, SPAN, bUp, bDown);
    return;
  }
  T_NAV_EDIT_vLine(b, 236, x, y, x + SPAN, y);
  const POINT at = {x + (SPAN - w) / 2, y - (S32)G_ICON_u32GetHeight(icon)};
  G_ICON_vPut(b, icon, &at);
}
static void s_title(BITMAP* b, U32 nLang)
{
  const DB_TEXT_TABLE t = T_NAV_EDIT_pGetTitle();
  if (t) T_NAV_vDrawTitleBoxString(b, s_in(t, nLang));
}
// "%d " and a word, in the language's text form.
static void s_count(char* pOut, U32 u32Size, U32 n, const char* pWord)
{
  char num[16];
  snprintf(num, sizeof num, "%u ", (unsigned)n);
  U_WSTRING_vAscii2Unicode(pOut, num, u32Size, FALSE);
  U_WSTRING_vw_strncat(pOut, pWord, u32Size - 2, FALSE);
}
// "Created", a colon and a blank, then the time (without seconds when it would reach maxWidth
// together with the date).
static void s_created(BITMAP* b, U32 nLang, U32 u32DateTime, S32 dateRight, BOOLEAN bCentreDate)
{
  char line[128] = {}, time[48] = {}, date[48] = {};
  T_INFO_vFormatTime((time_t)u32DateTime, TRUE, TRUE, time, date, nullptr);
  // The label is kept apart in line so that the second attempt can rebuild withTime from it
  // instead of appending to the first time.
  U_WSTRING_vw_strncpy(line, s_in(s_txtCreated, nLang), sizeof line - 2, FALSE);
  U_WSTRING_vAscii2UnicodeCat(line, ": ", sizeof line - 2);
  char withTime[176] = {};
  U_WSTRING_vw_strncpy(withTime, line, sizeof withTime - 2, FALSE);
  U_WSTRING_vw_strncat(withTime, time, sizeof withTime - 2, FALSE);
  // The limit applies to the sum of both widths: 200 + 148 keeps the seconds, 200 + 149 drops
  // them. No gap between time and date is counted.
  if (T_NAV_EDIT_s32Width(s_font(), withTime) + T_NAV_EDIT_s32Width(s_font(), date) >= 349) {
    T_INFO_vFormatTime((time_t)u32DateTime, FALSE, TRUE, time, date, nullptr);
    U_WSTRING_vw_strncpy(withTime, line, sizeof withTime - 2, FALSE);
    U_WSTRING_vw_strncat(withTime, time, sizeof withTime - 2, FALSE);
  }
  s_text(b, 310, 22, withTime);
  if (bCentreDate) {
    // Centres the date in the space left after the time. A time text 200 wide ends at 510; with
    // dateRight 665 and a date 80 wide, the date starts at 510 + (155 - 80) / 2 = 547.
    const S32 from = 310 + T_NAV_EDIT_s32Width(s_font(), withTime);
    s_text(b, from + (dateRight - from - T_NAV_EDIT_s32Width(s_font(), date)) / 2, 22, date);
  } else {
    s_textRight(b, dateRight, 22, date);
  }
}

static void s_name(BITMAP* b, S32 x, S32 y, const char* pStored, U32 u32Size)
{
  char name[48] = {};
  // At most 46 bytes are copied into the zeroed 48, so the copy ends in two zero bytes even if the
  // stored name fills its field. That terminates text of one or two bytes per character.
  memcpy(name, pStored, u32Size < sizeof name - 2 ? u32Size : sizeof name - 2);
  POINT a{x, y};
  T_NAV_EDIT_vRenderWyptRteTrkName(b, T_NAV_EDIT_color(35), &a, s_font(), name);
}

static void T_NAV_vSelectRouteRender(BITMAP* pBitmap)
{
  const RTE_SEL& r = s_RteSel;
  s_title(pBitmap, r.nLang);
  s_panel(pBitmap, 370, 110, 300, 259);
  // Held until the end because the route pointers below refer to shared data, which is read for
  // the names as well as for the date and the count.
  L_MUTEX_LockWait(RES_NAV_DATA);
  S32 y = ROW_TOP;
  const S32 rows = r.nTop < 0 ? ROUTE_ROWS + 1 : ROUTE_ROWS;
  for (S32 p = r.nTop; p < r.nTop + rows && p < (S32)r.nCount; p++, y -= ROW_H) {
    if (p < 0) {
      s_text(pBitmap, 380, y, s_in(s_txtDirection, r.nLang));
      // The selection box appears only while the Direction row is selected; otherwise the chosen
      // direction is shown as plain text.
      if (r.nPosition < 0) {
        M_SELECTION_BOX_PARAMETERS sel{};
        sel.pSelectionList = aDirectionChoices;
        sel.pSelectionValueArray = aDirectionValues;
        sel.numberSelections = 2;
        U_MENU_vDrawControlSelectionBox(pBitmap, 490, y - 8, r.bReverse ? 1 : 0, &sel, 110, 28, T_NAV_EDIT_color(238));
      } else {
        s_textRight(pBitmap, 600, y, s_in(r.bReverse ? s_txtReverse : s_txtForward, r.nLang));
      }
    } else {
      const ROUTE* route = T_NAV_pGetRoute(r.au16SortedIndexes[p]);
      // A route that can't be fetched leaves its row blank, but the row keeps its place and its
      // arrow, so rows and positions still agree.
      if (route) s_name(pBitmap, 380, y - 3, route->sName, sizeof route->sName);
    }
    if (p == r.nPosition) s_arrow(pBitmap, 607, y + 2);
  }
  const BOOLEAN up = r.nTop > (r.bAskDirection ? -1 : 0), down = r.nTop + rows < (S32)r.nCount;
  s_footer(pBitmap, 630, 110, up, down);
  // The panel with date and count belongs to the selected route, so it is left out while the
  // Direction row is selected.
  if (r.nPosition >= 0 && (U32)r.nPosition < r.nCount) {
    const ROUTE* route = T_NAV_pGetRoute(r.au16SortedIndexes[r.nPosition]);
    s_panel(pBitmap, 289, 7, 382, 78);
    if (route) {
      s_created(pBitmap, r.nLang, route->u32DateTime, 654, FALSE);
      char line[96] = {};
      s_count(line, sizeof line, s_routePoints(*route), s_in(s_txtWaypoints, r.nLang));
      s_text(pBitmap, 310, 52, line);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void T_NAV_vSelectTrackRender(BITMAP* pBitmap)
{
  const TRK_SEL& t = s_TrkSel;
  s_title(pBitmap, t.nLang);
  s_panel(pBitmap, 343, 109, 274, 296);
  L_MUTEX_LockWait(RES_NAV_DATA);
  // Tracks use a wider pitch of 44 than routes do. Six rows run from 370 down to 370 - 5 * 44 =
  // 150, inside the panel that spans 109 to 405; a change to TRACK_ROWS or the pitch has to
  // respect that.
  S32 y = ROW_TOP + 30;
  for (S32 p = t.nTop; p < t.nTop + TRACK_ROWS && p < (S32)t.nCount; p++, y -= 44) {
    const TRACK_HEADER* h = T_NAV_pGetTrackHeader(t.au16SortedIndexes[p]);
    if (h) s_name(pBitmap, 360, y - 3, h->sName, sizeof h->sName);
    if (p == t.nPosition) s_arrow(pBitmap, 595, y + 2);
  }
  T_NAV_vDrawScrollTab(pBitmap, POINT{343, 110}, 274, t.nTop > 0, t.nTop + TRACK_ROWS < (S32)t.nCount);
  if (t.nPosition >= 0 && (U32)t.nPosition < t.nCount) {
    const TRACK_HEADER* h = T_NAV_pGetTrackHeader(t.au16SortedIndexes[t.nPosition]);
    s_panel(pBitmap, 289, 7, 382, 78);
    if (h) {
      s_created(pBitmap, t.nLang, h->u32DateTime, 654, FALSE);
      char line[96] = {};
      s_count(line, sizeof line, h->u16Count, s_in(s_txtTrackpoints, t.nLang));
      s_text(pBitmap, 310, 52, line);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// A leg's distance and bearing, right-aligned to 595 and 665.
static void s_legValues(BITMAP* b, S32 y, double dtg, double brg, UNIT_TYPE unitsDTG, UNIT_TYPE unitsBRG, U32 nLang)
{
  char d[48] = {}, a[48] = {}, line[96] = {};
  // The formatter gets the address of a copy, and the label is looked up from that copy
  // afterwards, so number and label agree even if the call switches the unit.
  UNIT_TYPE u = unitsDTG;
  T_INFO_vFormatDistance(dtg, &u, d);
  U_WSTRING_vw_strncpy(line, d, sizeof line - 2, FALSE);
  U_WSTRING_vAscii2UnicodeCat(line, " ", sizeof line - 2);
  U_WSTRING_vw_strncat(line, H_DATABASE_pcUnitsString(u, nLang), sizeof line - 2, FALSE);
  s_textRight(b, 595, y, line);
  // Whole degrees, padded to three digits: 7.4 is shown as 007.
  snprintf(a, sizeof a, "%03.0f", brg);
  U_WSTRING_vAscii2Unicode(line, a, sizeof line - 2, FALSE);
  U_WSTRING_vw_strncat(line, H_DATABASE_pcUnitsString(unitsBRG, nLang), sizeof line - 2, FALSE);
  s_textRight(b, 665, y, line);
}

// The boat's position when both its forms are valid.
static BOOLEAN s_boat(POINT* pPt)
{
  S32 lat = 0, lon = 0;
  F32 dLat = 0, dLon = 0;
  BOOLEAN v1 = FALSE, v2 = FALSE, v3 = FALSE, v4 = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &v1, nullptr) || !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &v2, nullptr) ||
      !H_DATABASE_bFetchFloat(FCC("ILTD"), &dLat, &v3, nullptr) || !H_DATABASE_bFetchFloat(FCC("ILND"), &dLon, &v4, nullptr))
    return FALSE;
  *pPt = POINT{lon, lat};
  return v1 && v2 && v3 && v4;
}

static void s_infoRow(BITMAP* b, S32 p, S32 y, BOOLEAN bLastRow)
{
  const RTE_INFO& i = s_RteInfo;
  const U32 n = s_routePoints(i.Route);
  if (p < 0) {
    s_text(b, 296, y, s_in(s_txtCurrentPosition, i.nLang));
    POINT boat{}, first{};
    double brg = 0, dtg = 0;
    // Unlike the stored legs, this one is computed on every draw, so it follows the boat. It
    // relies on the lock that T_NAV_vRouteInfoRender holds, and a route without points or a boat
    // without a valid position leaves just the label.
    if (n && s_boat(&boat) && s_waypointAt(i.Route.anWaypoint[0], &first) && s_leg(boat, first, i.unitsBRG, &brg, &dtg))
      s_legValues(b, y - 16, dtg, brg, i.unitsDTG, i.unitsBRG, i.nLang);
    return;
  }
  const WAYPOINT* w = T_NAV_pGetWaypoint(i.Route.anWaypoint[p]);
  if (w && w->u8Status != NAV_STATUS_FREE) s_name(b, 296, y - 3, w->sName, sizeof w->sName);
  // Leg values sit 16 below their waypoint, halfway to the next row. In the last row, at y = 116,
  // they would land at 100, below the panel's edge at 109, so that row shows none. The final
  // waypoint has no leg either.
  if ((U32)p + 1 < n && !bLastRow && i.abLeg[p]) s_legValues(b, y - 16, i.fDTG[p], i.fBRG[p], i.unitsDTG, i.unitsBRG, i.nLang);
}

static void T_NAV_vRouteInfoRender(BITMAP* pBitmap)
{
  const RTE_INFO& i = s_RteInfo;
  char title[128] = {}, name[48] = {};
  const DB_TEXT_TABLE t = T_NAV_EDIT_pGetTitle();
  if (t) U_WSTRING_vw_strncpy(title, s_in(t, i.nLang), sizeof title - 2, FALSE);
  U_WSTRING_vAscii2UnicodeCat(title, ": ", sizeof title - 2);
  memcpy(name, i.Route.sName, sizeof i.Route.sName);
  U_WSTRING_vw_strncat(title, name, sizeof title - 2, FALSE);
  T_NAV_vDrawTitleBoxString(pBitmap, title);
  s_panel(pBitmap, 289, 109, 382, 263);
  const U32 n = s_routePoints(i.Route);
  // The lock is needed only for the rows, which look up waypoints; the title, date and count come
  // from the copied route.
  L_MUTEX_LockWait(RES_NAV_DATA);
  S32 y = ROW_TOP;
  // The comparison is signed because the top can be -1. Even a route with no points passes once,
  // as -1 < 0, and shows the row for the boat.
  for (S32 row = 0; row < INFO_ROWS && i.nRteTop + row < (S32)n; row++, y -= ROW_H)
    s_infoRow(pBitmap, i.nRteTop + row, y, row == INFO_ROWS - 1);
  L_MUTEX_Unlock(RES_NAV_DATA);
  s_footer(pBitmap, 669, 110, i.nRteTop != -1, i.nRteTop + 9 < (S32)n);
  s_panel(pBitmap, 289, 7, 382, 78);
  s_created(pBitmap, i.nLang, i.Route.u32DateTime, 665, TRUE);
  char line[96] = {};
  s_count(line, sizeof line, n, s_in(s_txtWaypoints, i.nLang));
  s_text(pBitmap, 310, 52, line);
}

void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown)
{
  const S32 x = pAnchor->x, y = pAnchor->y;
  const POINT a{x, y};
  G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(239), &a, 61, 17, 4);
  const COLOR c = T_NAV_EDIT_color(35);
  // For an anchor at (100, 50), the up arrow narrows from x 112 to 120 at y = 54 to the single
  // point 116 at y = 58, and the down arrow widens from the point 144 at y = 54 to x 140 to 148 at
  // y = 58.
  for (S32 k = 0; k < 5; k++) {  // stacked lines, widest at the arrow's base
    if (bUp) {
      const POINT l{x + 16 - k, y + 4 + (4 - k)}, r{x + 16 + k, y + 4 + (4 - k)};
      G_LINE_vDraw(pBitmap, c, &l, &r);
    }
    if (bDown) {
      const POINT l{x + 44 - k, y + 4 + k}, r{x + 44 + k, y + 4 + k};
      G_LINE_vDraw(pBitmap, c, &l, &r);
    }
  }
}

// ---- Setups ----
static const NAV_EDIT_DIALOG s_routeDialog = {T_NAV_vSelectRouteRender, s_routeKeys};
static const NAV_EDIT_DIALOG s_trackDialog = {T_NAV_vSelectTrackRender, s_trackKeys};
static const NAV_EDIT_DIALOG s_infoDialog = {T_NAV_vRouteInfoRender, s_infoKeys};

BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, void (*pSelect)(U32, BOOLEAN), DB_TEXT_TABLE pConfirmation,
                                     DB_TEXT_TABLE pTitle)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  RTE_SEL& r = s_RteSel;
  // Clears the position, direction and callback of the previous use before the list is fetched.
  r = RTE_SEL{};
  T_NAV_vGetRoutes(&r.nCount, r.au16SortedIndexes);
  if (r.nCount > NAV_MAX_ROUTES) r.nCount = NAV_MAX_ROUTES;
  // With no routes, nothing is opened and the callback will not be called; the caller learns this
  // only from the FALSE. The lock has to be released on this way out too.
  if (r.nCount == 0) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  r.bAskDirection = bAskDirection;
  // When the direction is asked for, the picker starts on that row, with the window showing it
  // first.
  r.nPosition = r.nTop = bAskDirection ? -1 : 0;
  r.nLang = (U32)nCurrentLanguage();
  r.pSelect = pSelect;
  r.pConfirmation = pConfirmation;
  // The record is complete and the functions are installed before the dialog opens, so a draw or
  // key that follows finds valid state.
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_SELECT_ROUTE, &s_routeDialog);
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_ROUTE, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  TRK_SEL& t = s_TrkSel;
  t = TRK_SEL{};
  T_NAV_vGetTracks(&t.nCount, t.au16SortedIndexes);
  if (t.nCount > NAV_MAX_TRACKS) t.nCount = NAV_MAX_TRACKS;
  if (t.nCount == 0) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  // The language is fixed at opening, and all texts of this dialog use it until the next setup.
  t.nLang = (U32)nCurrentLanguage();
  t.pSelect = pSelect;
  t.pConfirmation = pConfirmation;
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_SELECT_TRACK, &s_trackDialog);
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TRACK, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return TRUE;
}

void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, DB_TEXT_TABLE pTitle)
{
  // An index out of range is ignored without a sign to the caller, and a route information already
  // open keeps its data.
  if (nIndex >= NAV_MAX_ROUTES) return;
  L_MUTEX_LockWait(RES_NAV_EDIT);
  RTE_INFO& i = s_RteInfo;
  i = RTE_INFO{};
  i.nRteTop = -1;
  i.nIndex = nIndex;
  i.nLang = (U32)nCurrentLanguage();
  T_NAV_vCopyRoute(nIndex, &i.Route);
  i.unitsBRG = H_DATABASE_CurrentUnits(D_HEADING);
  i.unitsDTG = H_DATABASE_CurrentUnits(D_DISTANCE);
  // Needs the copied route and the bearing unit, so it must follow both. It takes RES_NAV_DATA
  // while RES_NAV_EDIT is held; code that takes the two in the opposite order could deadlock with
  // this.
  s_computeLegs();
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_ROUTE_INFO, &s_infoDialog);
  T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE_INFO, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// Tests only: the bearing and distance of leg k of the open route information, FALSE without one.
BOOLEAN T_NAV_EDIT_bRouteInfoLegForTest(U32 k, double* pBrg, double* pDtg)
{
  // Leg k runs from waypoint k to k + 1. The distance is in the internal unit, while the bearing
  // already has any magnetic correction applied. On FALSE the outputs are left untouched.
  if (k >= NAV_ROUTE_POINTS || !s_RteInfo.abLeg[k]) return FALSE;
  *pBrg = s_RteInfo.fBRG[k];
  *pDtg = s_RteInfo.fDTG[k];
  return TRUE;
}
