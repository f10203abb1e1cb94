// The route editor of the nav edit dialogs: a copy of one stored route whose name is stepped
// with the cursor key and whose waypoint list is built from the list of all waypoints (append,
// move up or down, delete), written back through the route store on save.
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_nav_alarm.h"
#include "t_nav_edit.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr.h"
#include "t_nav_twr_group.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_route.h"
#include "u_menu_draw.h"
#include "u_wstring.h"

// Edits a private copy of one route and changes the store only when s_save hands that copy back.
// Setup copies the route, fills the list of all waypoints and opens the dialog. From then on
// eState tells which row, list or menu entry has the cursor, and both the key code and the drawing
// branch on it. Leaving goes through s_exitRow or s_saveRow, which weigh bDirty against the number
// of points. Answers to a question come back later through T_NAV_vERSave and T_NAV_vERCancel,
// which take RES_NAV_EDIT and check that the answer still applies.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtName, "Name");
T27(s_txtWaypoints, "Waypoints");
T27(s_txtSave, "Save");
T27(s_txtAll, "All");
T27(s_txtInRoute, "In Route");
T27(s_txtUp, "Up");
T27(s_txtDown, "Down");
T27(s_txtDelete, "Delete");
T27(s_txtSaveChanges, "Save Changes?");
T27(s_txtDiscard, "Discard Incomplete Route?");
T27(s_txtIncomplete, "Can't Save Incomplete Route");

enum {
  RTE_NAME_BYTES = 20,
  // Twenty characters of two bytes and a two-byte end make 42 bytes. Offsets into the name
  // therefore go up in twos: 0, 2, 4, 6.
  RTE_NAME_UNITS = 2 * RTE_NAME_BYTES + 2,
  RTE_NAME_LAST = 6,  // byte offset of the fourth character
  RTE_ROWS = 8,
  RTE_MIN_POINTS = 2,
  RTE_SORTED_MAX = NAV_EDIT_SORTED_INDEXES,
};

// The order counts: key and drawing code test ranges such as RTE_EDIT_WPTS to RTE_EDIT_MENU_DEL,
// and the menu walks its three entries by number.
typedef enum {
  RTE_EDIT_NONE = 0,
  RTE_EDIT_NAME = 1,
  RTE_EDIT_NAME_VALUE = 2,
  RTE_EDIT_WPTS = 3,
  RTE_EDIT_WPTS_ALL = 4,
  RTE_EDIT_WPTS_RTE = 5,
  RTE_EDIT_MENU_UP = 6,
  RTE_EDIT_MENU_DOWN = 7,
  RTE_EDIT_MENU_DEL = 8,
  RTE_EDIT_SAVE = 9,
} RTE_EDIT_STATE;

typedef struct {
  // Has two uses: the row in the list of all waypoints, and a byte offset into sName while the
  // name is edited. Changing between the two has to reset it.
  S32 nPosition;
  S32 nTop;
  U16* au16SortedIndexes;
  RTE_EDIT_STATE eState;
  U32 nCount;
  NAV_WPT_SORT_ORDER eSortBy;
  // Kept apart from nPosition so that stepping between the two lists leaves both highlights where
  // they were.
  S32 nRtePosition;
  S32 nRteTop;
  U32 nIndex;
  ROUTE Route;
  U32 nLang;
  void (*pSave)(U32);
  void (*pCancel)(U32);
  // Decides whether leaving asks a question. It is set by each edit and not cleared when a change
  // is undone by hand.
  BOOLEAN bDirty;
  char sName[RTE_NAME_UNITS];  // the name being edited
} RTE_EDIT;

static RTE_EDIT s_RteEdit;

static const char* s_text(const ARRAY_OF_STRING_PTRS& t) { return t[s_RteEdit.nLang < NUMBER_OF_LANGUAGES ? s_RteEdit.nLang : 0]; }
// Capped at the array size, so a count that is too large cannot lead to an index beyond
// anWaypoint.
static U32 s_points(void) { return s_RteEdit.Route.nCount <= (U32)NAV_ROUTE_POINTS ? (U32)s_RteEdit.Route.nCount : (U32)NAV_ROUTE_POINTS; }
static void s_good(void) { T_NAV_EDIT_vClick(TRUE); }
static void s_bad(void) { T_NAV_EDIT_vClick(FALSE); }
static void s_to(RTE_EDIT_STATE e) { s_RteEdit.eState = e; }
// For moves where the positions start afresh; s_to changes the state alone and keeps both
// highlights.
static void s_toRow(RTE_EDIT_STATE e)
{
  s_RteEdit.eState = e;
  s_RteEdit.nPosition = s_RteEdit.nTop = s_RteEdit.nRtePosition = s_RteEdit.nRteTop = 0;
}

// ---- Saving and cancelling ----
static void s_closeIfOpen(void)
{
  if (T_NAV_EDIT_eGetState() == NAV_EDIT_ROUTE) T_NAV_EDIT_vClose();
}

static void s_save(void)
{
  RTE_EDIT& r = s_RteEdit;
  // The name is put into a second copy, so a refused save leaves the edited route as it was and
  // the editor open for another try.
  ROUTE copy = r.Route;
  T_NAV_EDIT_vNameFromUnits(copy.sName, sizeof copy.sName, TRUE, r.sName);
  if (!T_NAV_bSaveRoute(r.nIndex, &copy, FALSE)) {
    s_bad();
    return;
  }
  // Closed before the callback runs, so a dialog opened by the callback is not closed here by
  // mistake.
  s_closeIfOpen();
  if (r.pSave) r.pSave(r.nIndex);
  s_good();
}

static void s_cancel(void)
{
  s_closeIfOpen();
  if (s_RteEdit.pCancel) s_RteEdit.pCancel(s_RteEdit.nIndex);
  s_good();
}

// Also the answers of the confirmation boxes (message-box task): under RES_NAV_EDIT, and only
// while the editor is open or no dialog is.
void T_NAV_vERSave(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(NAV_EDIT_ROUTE, NAV_EDIT_ROUTE)) s_save();
  else s_good();
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_vERCancel(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (T_NAV_EDIT_bAnswerHolds(NAV_EDIT_ROUTE, NAV_EDIT_ROUTE)) s_cancel();
  else s_good();
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// An unchanged route leaves without a question. A changed one with two or more points can be saved
// or dropped; with none or one it can only be discarded, and the other answer has no handler.
static void s_exitRow(void)
{
  if (!s_RteEdit.bDirty) {
    s_cancel();
  } else if (s_points() >= RTE_MIN_POINTS) {
    T_NAV_EDIT_vAsk(s_txtSaveChanges, s_RteEdit.nLang, T_NAV_vERSave, T_NAV_vERCancel);
    s_good();
  } else {
    T_NAV_EDIT_vAsk(s_txtDiscard, s_RteEdit.nLang, T_NAV_vERCancel, nullptr);
    s_good();
  }
}

static void s_saveRow(void)
{
  if (!s_RteEdit.bDirty) {
    // Save on an unchanged route takes the cancel path: the store is not written and pCancel is
    // called, not pSave.
    s_cancel();
  } else if (s_points() >= RTE_MIN_POINTS) {
    s_save();
  } else {
    T_NAV_vSetNavUINote(s_txtIncomplete, nullptr, FALSE);
    s_bad();
  }
}

// ---- Lists ----
// One row up or down in a list of n entries with rows shown from *pTop; FALSE at its ends.
static BOOLEAN s_move(S32* pPos, S32* pTop, U32 n, S32 d)
{
  const S32 p = *pPos + d;
  // For an empty list n is 0, so a step either way is refused and the position stays as it was.
  if (p < 0 || p >= (S32)n) return FALSE;
  *pPos = p;
  if (p < *pTop) *pTop = p;
  // Scrolls just far enough: from position 7 with *pTop 0, one step down gives 8, *pTop becomes 1
  // and rows 1 to 8 are shown.
  if (p > *pTop + RTE_ROWS - 1) *pTop = p - (RTE_ROWS - 1);
  return TRUE;
}

static void s_firstClick(const MSG_KEY_CHANGE* pMsg, BOOLEAN bGood)
{
  if (bGood) T_NAV_EDIT_vClickFirst(pMsg, TRUE);
  else s_bad();
}

static void s_append(void)
{
  RTE_EDIT& r = s_RteEdit;
  const U32 n = s_points();
  // Also catches an empty list, where position 0 is not below a count of 0.
  if (r.nPosition < 0 || (U32)r.nPosition >= r.nCount) {
    s_bad();
    return;
  }
  const U16 w = r.au16SortedIndexes[r.nPosition];
  // Refuses a full route and a repeat of the last point. After A, B another B is refused, while A
  // is accepted.
  if (n >= NAV_ROUTE_POINTS || (n > 0 && r.Route.anWaypoint[n - 1] == w)) {
    s_bad();
    return;
  }
  r.Route.anWaypoint[n] = w;
  r.Route.nCount = n + 1;
  r.bDirty = TRUE;
  r.nRtePosition = (S32)n;
  // Brings the new point into view: the eighth leaves the top at 0, the ninth makes it 1, so
  // entries 1 to 8 are shown.
  r.nRteTop = n + 1 > 7 ? (S32)(n + 1) - RTE_ROWS : 0;
  // s_to keeps nPosition, so a left key goes back to the same waypoint in the full list for the
  // next append.
  s_to(RTE_EDIT_WPTS_RTE);
  s_good();
}

// ---- The small menu beside a route waypoint ----
static BOOLEAN s_menuOffers(RTE_EDIT_STATE e)
{
  // The first point cannot go up and the last cannot go down, so a route of one point offers
  // Delete alone.
  const S32 p = s_RteEdit.nRtePosition, last = (S32)s_points() - 1;
  if (e == RTE_EDIT_MENU_UP) return p > 0;
  if (e == RTE_EDIT_MENU_DOWN) return p < last;
  return e == RTE_EDIT_MENU_DEL;
}

static void s_openMenu(void)
{
  // Stops at the first entry on offer: Up for most points, Down for the first of several, Delete
  // for a single one.
  for (S32 e = RTE_EDIT_MENU_UP; e <= RTE_EDIT_MENU_DEL; e++)
    if (s_menuOffers((RTE_EDIT_STATE)e)) {
      s_to((RTE_EDIT_STATE)e);
      return;
    }
}

static void s_menuMove(S32 d)
{
  // Entries not on offer are stepped over. On the first point, up from Down finds nothing and
  // gives the refusing click.
  for (S32 e = (S32)s_RteEdit.eState + d; e >= RTE_EDIT_MENU_UP && e <= RTE_EDIT_MENU_DEL; e += d)
    if (s_menuOffers((RTE_EDIT_STATE)e)) {
      s_to((RTE_EDIT_STATE)e);
      s_good();
      return;
    }
  s_bad();
}

static void s_swap(S32 a, S32 b)
{
  U16* w = s_RteEdit.Route.anWaypoint;
  const U16 t = w[a];
  w[a] = w[b];
  w[b] = t;
  s_RteEdit.bDirty = TRUE;
}

static void s_menuRight(void)
{
  RTE_EDIT& r = s_RteEdit;
  const S32 p = r.nRtePosition;
  const U32 n = s_points();
  if (r.eState == RTE_EDIT_MENU_UP) {
    s_swap(p, p - 1);
    // The highlight follows the moved waypoint and the menu stays on Up, so repeated right keys
    // carry the same waypoint further.
    s_move(&r.nRtePosition, &r.nRteTop, n, -1);
    // Up is no longer offered at the top, so the menu changes to Down, which must exist because
    // two points were just swapped.
    if (r.nRtePosition == 0) s_to(RTE_EDIT_MENU_DOWN);
  } else if (r.eState == RTE_EDIT_MENU_DOWN) {
    s_swap(p, p + 1);
    s_move(&r.nRtePosition, &r.nRteTop, n, 1);
    if (r.nRtePosition == (S32)n - 1) s_to(RTE_EDIT_MENU_UP);
  } else {
    // Closes the gap: deleting entry 1 of 5 moves three entries down. The route list is entered
    // only with at least one point, so n - 1 does not wrap.
    memmove(&r.Route.anWaypoint[p], &r.Route.anWaypoint[p + 1], (n - 1 - (U32)p) * sizeof(U16));
    r.Route.anWaypoint[n - 1] = NAV_NO_WAYPOINT;
    r.Route.nCount = n - 1;
    r.bDirty = TRUE;
    if (n - 1 == 0) {
      // An empty route has no row to highlight, so the cursor goes to the full list, where a point
      // can be added.
      s_to(RTE_EDIT_WPTS_ALL);
    } else {
      // n is still the old count, so the last remaining row is n - 2: deleting row 4 of 5 puts the
      // highlight on row 3.
      if (r.nRtePosition > (S32)n - 2) r.nRtePosition = (S32)n - 2;
      if (r.nRteTop > r.nRtePosition) r.nRteTop = r.nRtePosition;
      s_to(RTE_EDIT_WPTS_RTE);
    }
  }
  s_good();
}

// ---- Keys ----
static void s_nameKey(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION d)
{
  RTE_EDIT& r = s_RteEdit;
  if (d == CURSOR_NORTH || d == CURSOR_SOUTH) {
    T_NAV_EDIT_vNameStep(r.sName, r.nPosition, r.nLang, d == CURSOR_NORTH);
    r.bDirty = TRUE;
  } else if (d == CURSOR_EAST) {
    if (r.nPosition >= RTE_NAME_LAST) {
      // Right from the fourth character goes straight to Save, past the waypoints row. nPosition
      // is cleared because it stops being a byte offset.
      r.eState = RTE_EDIT_SAVE;
      r.nPosition = 0;
    } else {
      T_NAV_EDIT_vNameRight(r.sName, &r.nPosition);
    }
  } else {
    T_NAV_EDIT_vNameLeft(r.sName, &r.nPosition);
    // A negative offset means left was pressed at the first character; s_toRow ends the name
    // editing and puts the offset back to 0.
    if (r.nPosition < 0) s_toRow(RTE_EDIT_NAME);
  }
  T_NAV_EDIT_vClickFirst(pMsg, TRUE);
}

static void s_cursor(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION d)
{
  RTE_EDIT& r = s_RteEdit;
  const BOOLEAN up = d == CURSOR_NORTH, down = d == CURSOR_SOUTH, right = d == CURSOR_EAST;
  switch (r.eState) {
    case RTE_EDIT_NAME:
      if (right) s_toRow(RTE_EDIT_NAME_VALUE), s_good();
      else if (down) s_toRow(RTE_EDIT_WPTS), s_good();
      else s_bad();
      return;
    case RTE_EDIT_NAME_VALUE: s_nameKey(pMsg, d); return;
    case RTE_EDIT_WPTS:
      // A route with points opens on its own list, an empty one on the list of all waypoints. This
      // keeps the route list from getting the cursor with no row.
      if (right) s_toRow(s_points() ? RTE_EDIT_WPTS_RTE : RTE_EDIT_WPTS_ALL);
      else s_toRow(down ? RTE_EDIT_SAVE : RTE_EDIT_NAME);
      s_good();
      return;
    case RTE_EDIT_WPTS_ALL:
      if (up || down) s_firstClick(pMsg, s_move(&r.nPosition, &r.nTop, r.nCount, up ? -1 : 1));
      else if (right) s_append();
      else s_toRow(RTE_EDIT_WPTS), s_good();
      return;
    case RTE_EDIT_WPTS_RTE:
      if (up || down) s_firstClick(pMsg, s_move(&r.nRtePosition, &r.nRteTop, s_points(), up ? -1 : 1));
      else if (right) s_openMenu(), s_good();
      else s_to(RTE_EDIT_WPTS_ALL), s_good();
      return;
    case RTE_EDIT_MENU_UP:
    case RTE_EDIT_MENU_DOWN:
    case RTE_EDIT_MENU_DEL:
      if (up || down) s_menuMove(up ? -1 : 1);
      else if (right) s_menuRight();
      else s_to(RTE_EDIT_WPTS_RTE), s_good();
      return;
    case RTE_EDIT_SAVE:
      if (right) s_saveRow();
      else if (up || d == CURSOR_WEST) s_toRow(RTE_EDIT_WPTS), s_good();
      else s_bad();
      return;
    default: return;
  }
}

static void s_exit(void)
{
  // Exit goes back one level at a time, and only from the outer rows does it leave the editor.
  // From the menu s_to is used, so the highlighted route point is kept.
  switch (s_RteEdit.eState) {
    case RTE_EDIT_NAME_VALUE: s_toRow(RTE_EDIT_NAME), s_good(); return;
    case RTE_EDIT_WPTS_ALL:
    case RTE_EDIT_WPTS_RTE: s_toRow(RTE_EDIT_WPTS), s_good(); return;
    case RTE_EDIT_MENU_UP:
    case RTE_EDIT_MENU_DOWN:
    case RTE_EDIT_MENU_DEL: s_to(RTE_EDIT_WPTS_RTE), s_good(); return;
    default: s_exitRow(); return;
  }
}

BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->key == KEY_BIT_EXIT) {
    s_exit();
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  if (d) s_cursor(pMsg, d);
  // A cursor key without a direction counts as handled although nothing moved; other keys are
  // passed back as not handled.
  return pMsg->key == KEY_BIT_CURSOR;
}

// ---- Drawing ----
enum { PANEL_X = 160, LIST_Y = 78, LIST_H = 288, COL_ALL = 174, COL_RTE = 464, ROW_H = 28 };

static void s_arrow(BITMAP* pBitmap, S32 x, S32 y) { U_MENU_vDrawArrowRight(pBitmap, x, y, 14, T_NAV_EDIT_color(35)); }

static void s_waypointName(BITMAP* pBitmap, S32 x, S32 y, U16 w)
{
  char name[2 * NAV_NAME_SIZE + 2] = {};
  // The pointer leads into the waypoint store, so the caller holds RES_NAV_DATA until the name has
  // been copied.
  const WAYPOINT* p = T_NAV_pGetWaypoint(w);
  // A deleted waypoint leaves its row blank, so the rows below still match their indexes.
  if (!p || p->u8Status == NAV_STATUS_FREE) return;
  memcpy(name, p->sName, NAV_NAME_SIZE);
  POINT a{x, y};
  T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_color(35), &a, T_NAV_EDIT_pRegular(17), name);
}

static void s_list(BITMAP* pBitmap, S32 x, const U16* pList, U32 n, S32 top, S32 highlight, BOOLEAN bFocus)
{
  for (S32 row = 0; row < RTE_ROWS && top + row < (S32)n; row++) {
    // The first row is at 78 + 288 - 52 = 314 and the eighth at 118, with y growing upwards.
    const S32 y = LIST_Y + LIST_H - 52 - row * ROW_H;
    if (top + row == highlight && bFocus) T_NAV_EDIT_vBox(pBitmap, 241, x - 6, y - 7, 270, ROW_H);
    s_waypointName(pBitmap, x, y, pList[top + row]);
  }
}

static void s_menu(BITMAP* pBitmap)
{
  const RTE_EDIT& r = s_RteEdit;
  // Level with the highlighted point's row, counted from the first one on view: position 5 with
  // top 3 is row 2, so y is 258.
  const S32 y = LIST_Y + LIST_H - 52 - (r.nRtePosition - r.nRteTop) * ROW_H;
  const S32 x = COL_RTE + 200;
  T_NAV_EDIT_vFill(pBitmap, 239, x, y - 62, 90, 86);
  T_NAV_EDIT_vBox(pBitmap, 32, x, y - 62, 90, 86);
  const ARRAY_OF_STRING_PTRS* items[] = {&s_txtUp, &s_txtDown, &s_txtDelete};
  for (S32 i = 0; i < 3; i++) {
    // The items array has to follow the order of the three menu states, since i is added to
    // RTE_EDIT_MENU_UP.
    const RTE_EDIT_STATE e = (RTE_EDIT_STATE)(RTE_EDIT_MENU_UP + i);
    const S32 iy = y + 2 - i * 28;
    if (r.eState == e) T_NAV_EDIT_vBox(pBitmap, 241, x + 2, iy - 6, 86, 26);
    // Entries not on offer are drawn in another colour and keep their place, so the menu does not
    // change its layout from point to point.
    T_NAV_EDIT_vText(pBitmap, T_NAV_EDIT_pRegular(17), s_menuOffers(e) ? 35 : 236, x + 8, iy, s_text(*items[i]));
  }
}

static void T_NAV_vEditRouteRender(BITMAP* pBitmap)
{
  const RTE_EDIT& r = s_RteEdit;
  const POINT panel{PANEL_X, 0};
  G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(238), &panel, 640, 480, 8);
  G_BOX_vDrawRounded(pBitmap, T_NAV_EDIT_color(32), &panel, 640, 480, 8);
  const POINT bar{PANEL_X, 430};
  G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_color(239), &bar, 640, 50, 8);
  const DB_TEXT_TABLE title = T_NAV_EDIT_pGetTitle();
  if (title) {
    const FONT_DEF* f = T_NAV_EDIT_pBold(17);
    const char* t = title[r.nLang];
    T_NAV_EDIT_vText(pBitmap, f, 35, PANEL_X + (640 - T_NAV_EDIT_s32Width(f, t)) / 2, 448, t);
  }
  const FONT_DEF* bold = T_NAV_EDIT_pBold(17);
  const S32 e = r.eState;
  // the name row
  T_NAV_EDIT_vText(pBitmap, bold, 35, COL_ALL + 20, 402, s_text(s_txtName));
  // While being edited the name is drawn from its units with the cursor offset; otherwise it is
  // first turned into plain text.
  if (e == RTE_EDIT_NAME_VALUE) {
    T_NAV_EDIT_vDrawNameUnits(pBitmap, COL_ALL + 130, 402, r.sName, r.nPosition);
  } else {
    char name[RTE_NAME_UNITS] = {};
    T_NAV_EDIT_vNameText(name, sizeof name, r.sName);
    POINT a{COL_ALL + 130, 399};
    T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_color(35), &a, T_NAV_EDIT_pRegular(17), name);
  }
  if (e == RTE_EDIT_NAME || e == RTE_EDIT_NAME_VALUE) s_arrow(pBitmap, COL_ALL, 404);
  // the waypoints row and the two lists
  T_NAV_EDIT_vText(pBitmap, bold, 35, COL_ALL + 20, 374, s_text(s_txtWaypoints));
  if (e >= RTE_EDIT_WPTS && e <= RTE_EDIT_MENU_DEL) s_arrow(pBitmap, COL_ALL, 376);
  T_NAV_EDIT_vFill(pBitmap, 239, PANEL_X + 1, LIST_Y, 638, LIST_H);
  T_NAV_EDIT_vBox(pBitmap, 32, PANEL_X + 1, LIST_Y, 638, LIST_H);
  T_NAV_EDIT_vText(pBitmap, bold, 35, COL_ALL, LIST_Y + LIST_H - 24, s_text(s_txtAll));
  T_NAV_EDIT_vText(pBitmap, bold, 35, COL_RTE, LIST_Y + LIST_H - 24, s_text(s_txtInRoute));
  T_NAV_EDIT_vLine(pBitmap, 236, PANEL_X + 1, LIST_Y + LIST_H - 32, PANEL_X + 638, LIST_Y + LIST_H - 32);
  // Held over both lists, because each row reads its name straight from the store.
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_list(pBitmap, COL_ALL, r.au16SortedIndexes, r.nCount, r.nTop, r.nPosition, e == RTE_EDIT_WPTS_ALL);
  // The highlight stays while the menu is open, so the user sees which point the menu will change.
  s_list(pBitmap, COL_RTE, r.Route.anWaypoint, s_points(), r.nRteTop, r.nRtePosition, e >= RTE_EDIT_WPTS_RTE && e <= RTE_EDIT_MENU_DEL);
  L_MUTEX_Unlock(RES_NAV_DATA);
  // Comes after the lists, as the menu box covers part of them.
  if (e >= RTE_EDIT_MENU_UP && e <= RTE_EDIT_MENU_DEL) s_menu(pBitmap);
  // the save row
  T_NAV_EDIT_vText(pBitmap, bold, 35, COL_ALL + 20, 40, s_text(s_txtSave));
  if (e == RTE_EDIT_SAVE) s_arrow(pBitmap, COL_ALL, 42);
}

static BOOLEAN s_keys(const MSG_KEY_CHANGE* pMsg) { return T_NAV_vEditRouteHandleKeys(pMsg); }
static const NAV_EDIT_DIALOG s_dialog = {T_NAV_vEditRouteRender, s_keys};

// ---- Setup ----

void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), DB_TEXT_TABLE pTitle)
{
  // Returns before the mutex is taken, so a bad index opens nothing and leaves the record
  // untouched.
  if (nIndex >= NAV_MAX_ROUTES) return;
  L_MUTEX_LockWait(RES_NAV_EDIT);
  RTE_EDIT& r = s_RteEdit;
  // Clears bDirty, both positions and the callbacks left from the last route edited.
  r = RTE_EDIT{};
  r.eState = RTE_EDIT_NAME;
  U32 sort = NAV_WPT_SORT_BY_NAME;
  if (!H_DATABASE_bFetchU32(FCC("SNWS"), &sort, nullptr, nullptr)) sort = NAV_WPT_SORT_BY_NAME;
  // The point picker writes the same key. A stored order above 3 is taken as 3 here, and the key
  // itself is left alone.
  r.eSortBy = (NAV_WPT_SORT_ORDER)(sort > 3 ? 3 : sort);
  r.au16SortedIndexes = T_NAV_EDIT_pu16SortedIndexes();  // the pickers' buffer: one dialog at a time
  T_NAV_vGetSortedWaypoints(r.eSortBy, &r.nCount, r.au16SortedIndexes, FALSE, TRUE);
  if (r.nCount > RTE_SORTED_MAX) r.nCount = RTE_SORTED_MAX;
  r.nIndex = nIndex;
  r.nLang = (U32)nCurrentLanguage();
  T_NAV_vCopyRoute(nIndex, &r.Route);
  if (r.Route.nCount > NAV_ROUTE_POINTS) r.Route.nCount = NAV_ROUTE_POINTS;
  // Must follow T_NAV_vCopyRoute, as the editable name is made from the copied route.
  T_NAV_EDIT_vNameToUnits(r.sName, sizeof r.sName, r.Route.sName, sizeof r.Route.sName, TRUE);
  r.pSave = pSave;
  r.pCancel = pCancel;
  // Registered before the dialog opens, so the new state already has its drawing and key
  // functions.
  T_NAV_EDIT_vInstallDialog(NAV_EDIT_ROUTE, &s_dialog);
  T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE, pTitle, nullptr);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}
