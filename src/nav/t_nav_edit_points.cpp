// The point picker (waypoints, route ends and autopilot-track ends in one sorted list) and the
// point action fly-out beside it ("GoTo Position", "Anchorix", "Circle") for an autopilot.
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "g_icon.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "t_nav_edit_int.h"
#include "t_nav_goto.h"
#include "t_nav_items.h"
#include "t_nav_twr.h"
#include "t_nav_twr_trailix.h"
#include "u_wstring.h"

// Builds one sorted list of points, moves a highlight through it with the cursor keys and hands
// the chosen entry to the caller's callback. T_NAV_EDIT_bSelectTWRPointSetup loads the sort order,
// fills the list and opens the dialog. After that a single dialog record serves both the list and
// the fly-out, and the edit state decides which of them gets the keys. A choice ends in s_select
// or s_action, which copy the entry, run the callback and close the picker if it is still open.
// The two selection records belong under RES_NAV_EDIT, while looking up a single point takes
// RES_NAV_DATA briefly.
extern const ICON QZ_Ornax_Action_Arrow, Pattern_Menu_Asset_Circle_White;

#define T27(name, s) const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(Select_Point_To_Move_Cursor_To, "Select Point To Cursor To");
T27(Select_Point_to_GoTo, "Select Point to Go To");
#undef T27
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtToStart, "to start");
T27(s_txtGoToPosition, "GoTo Position");
T27(s_txtAnchorix, "Anchorix");
T27(s_txtCircle, "Circle");
#undef T27

// The index is both the fly-out row and the action number given to pSelect. Circle stands last so
// that a row count of 2 drops it without renumbering the other two.
static const DB_TEXT_TABLE s_apActions[3] = {s_txtGoToPosition, s_txtAnchorix, s_txtCircle};

// ---- the records (RES_NAV_EDIT) ----

// Room for every entry the store's point list can hold.
static ST_POINT_TYPE_INDEX s_aRerservedBuffer2[NAV_POINT_LIST_ENTRIES];

// nPosition -1 is the sort row above the list, and 0 to nCount - 1 are entries. nTop -1 means the
// sort row is on view with five entries below it; from 0 up it is the first of six entries shown.
static struct {
  S32 nPosition, nTop;
  ST_POINT_TYPE_INDEX* atSortedList;
  U32 nCount;
  NAV_WPT_SORT_ORDER eSortBy;
  NAV_LAKELIST_SORT_ORDER eSortByLakeList;
  NAV_FORMAT_ENUM ePosFormat;
  U32 nLang;
  NAV_EDIT_POINT_FN pSelect;
  DB_TEXT_TABLE pConfirmation;
  BOOLEAN bCorvioConnected, bInclTrlxStartEnd, bAllowFlyoutPositionMenu;
} s_TwrPointSel = {-1, -1, s_aRerservedBuffer2, 0, NAV_WPT_SORT_BY_NAME, NAV_LAKELIST_SORT_BY_A_F, F_DD_MM_MMM, 0,
                   nullptr, nullptr, FALSE, FALSE, FALSE};

// Holds no copy of the point: the fly-out acts on whatever row is highlighted in s_TwrPointSel, so
// that position has to stay put while the fly-out is open.
static struct {
  S32 nPosition, nTop;
  U32 nCount;
  void (*pSelect)(U32 u32Action, const ST_POINT_TYPE_INDEX* pPoint);
  U32 nLang;
  DB_TEXT_TABLE pConfirmation;
} s_TwrPointSelAction = {0, 0, 3, nullptr, 0, nullptr};

static BOOLEAN s_corvioConnected(void) { return T_NAV_ITEM_bTrue("IPNE") ? TRUE : FALSE; }
static BOOLEAN s_version3(void) { return T_NAV_ITEM_bTrue("IP30") ? TRUE : FALSE; }

static const ST_POINT_TYPE_INDEX* s_highlighted(void)
{
  // Null on the sort row and for an empty list. The result points into the shared buffer, which
  // the next s_build overwrites, so copy the entry before calling out.
  const S32 p = s_TwrPointSel.nPosition;
  return p >= 0 && (U32)p < s_TwrPointSel.nCount ? &s_TwrPointSel.atSortedList[p] : nullptr;
}

// A point whose waypoint, route or autopilot track has gone since the list was built.
static BOOLEAN s_pointExists(const ST_POINT_TYPE_INDEX* p)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  BOOLEAN ok = FALSE;
  if (p->nType == TWR_POINT_TYPE_WPT) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(p->nIndex);
    // Free slots and status values from NAV_STATUS_GROUP_HEADER up both count as gone. Routes and
    // tracks count as gone when they hold no points, and an unknown type leaves ok at FALSE.
    ok = w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER;
  } else if (p->nType == TWR_POINT_TYPE_ROUTE) {
    const ROUTE* r = T_NAV_pGetRoute(p->nIndex);
    ok = r && r->nCount > 0;
  } else if (p->nType == TWR_POINT_TYPE_TRAILIX) {
    const TRAILIX* t = T_NAV_pGetTrailix(p->nIndex);
    ok = t && t->tHeader.nCount > 0;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

// ---- opening ----

static void s_build(BOOLEAN bNetworked)
{
  U32 n = 0;
  T_NAV_vGetSortedPointsList(s_TwrPointSel.eSortBy, &n, s_aRerservedBuffer2, TRUE, bNetworked,
                             s_TwrPointSel.bCorvioConnected, s_TwrPointSel.bInclTrlxStartEnd);
  s_TwrPointSel.nCount = std::min<U32>(n, NAV_POINT_LIST_ENTRIES);
}

// Returns whether the list has an entry; the dialog opens even when it has none. The record is
// filled before T_NAV_EDIT_vOpen, under one hold of RES_NAV_EDIT.
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_EDIT_POINT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle,
                                        BOOLEAN bDisplayNetworkedpoints, BOOLEAN bIncludeTrlxStartEnd,
                                        BOOLEAN bAllowFlyoutPositionMenu)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  T_NAV_EDIT_vClearLakeModes();
  s_TwrPointSel.bInclTrlxStartEnd = bIncludeTrlxStartEnd;
  s_TwrPointSel.bCorvioConnected = s_corvioConnected();
  U32 order = NAV_WPT_SORT_BY_NAME;
  // The stored number is cast to the enum below, so a failed read or a value past the last order
  // falls back to sorting by name.
  if (!H_DATABASE_bFetchU32(FCC("SNWS"), &order, nullptr, nullptr) || order > NAV_WPT_SORT_BY_TRAILIXS)
    order = NAV_WPT_SORT_BY_NAME;
  // Sorting by tracks needs the connection. Without it a stored track order is replaced for this
  // opening only, and it comes back later unless the user picks another order meanwhile.
  if (s_TwrPointSel.bCorvioConnected)
    T_NAV_vSetAllTrailixClosest();
  else if (order == NAV_WPT_SORT_BY_TRAILIXS)
    order = NAV_WPT_SORT_BY_ROUTES;  // the key keeps its value
  s_TwrPointSel.eSortBy = (NAV_WPT_SORT_ORDER)order;
  s_build(bDisplayNetworkedpoints);
  s_TwrPointSel.bAllowFlyoutPositionMenu = bAllowFlyoutPositionMenu;
  // Starts on the sort row, so a right key pressed straight after opening changes the order and
  // does not choose a point.
  s_TwrPointSel.nPosition = s_TwrPointSel.nTop = -1;
  s_TwrPointSel.ePosFormat = T_NAV_EDIT_ePositionFormat();
  s_TwrPointSel.nLang = (U32)nCurrentLanguage();
  s_TwrPointSel.pSelect = pSelect;
  s_TwrPointSel.pConfirmation = pConfirmation;
  T_NAV_EDIT_vSetSavedState(NAV_EDIT_NONE);
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TWR_POINT, pTitle, nullptr);
  // Read before the unlock, because a key may rebuild the list as soon as the mutex is free.
  const BOOLEAN any = s_TwrPointSel.nCount > 0;
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return any;
}

// The fly-out over the picker (keys, RES_NAV_EDIT held).
static void T_NAV_EDIT_bSelectTWRPointActionSetup(void)
{
  // The picker is stored as the saved state before the state changes to the fly-out; s_closeIfOpen
  // clears it again when the whole picker goes.
  T_NAV_EDIT_vSetSavedState(NAV_EDIT_SELECT_TWR_POINT);
  s_TwrPointSel.bCorvioConnected = s_corvioConnected();
  s_TwrPointSelAction.nPosition = s_TwrPointSelAction.nTop = 0;
  s_TwrPointSelAction.pConfirmation = nullptr;
  s_TwrPointSelAction.pSelect = T_NAV_vGoToSelectedAction;
  s_TwrPointSelAction.nLang = (U32)nCurrentLanguage();
  // Known before the first drawing, so that a key in between cannot reach "Circle" of an
  // autopilot that has none.
  s_TwrPointSelAction.nCount = s_version3() ? 3 : 2;
  T_NAV_EDIT_vSetState(NAV_EDIT_SELECT_TWR_POINT_ACTION);
}

// The fly-out lies over the picker, so either state counts as open and both are closed together.
static BOOLEAN s_pickerOpen(void)
{
  const NAV_EDIT_STATE e = T_NAV_EDIT_eGetState();
  return e == NAV_EDIT_SELECT_TWR_POINT || e == NAV_EDIT_SELECT_TWR_POINT_ACTION;
}

static void s_closeIfOpen(void)
{
  // The callback may already have closed the picker or opened another dialog. Closing without this
  // test would take down that other dialog.
  if (s_pickerOpen()) T_NAV_EDIT_vClose();
  T_NAV_EDIT_vSetSavedState(NAV_EDIT_NONE);
}

// The choice of a point: menus closed, the caller told, then the picker closed if still open.
static void s_select(const ST_POINT_TYPE_INDEX* p)
{
  T_MENU_vRemoveMenus();
  // The callback gets a copy on the stack, since p points into the list buffer and the callback
  // might cause that to be refilled.
  const ST_POINT_TYPE_INDEX chosen = *p;
  if (s_TwrPointSel.pSelect)
    s_TwrPointSel.pSelect(&chosen);
  else
    T_NAV_EDIT_vClick(TRUE);
  s_closeIfOpen();
}

static void s_action(void)
{
  T_MENU_vRemoveMenus();
  const ST_POINT_TYPE_INDEX* p = s_highlighted();
  // With nothing highlighted an empty record is made, but the callback is skipped and the click
  // reports a refusal.
  const ST_POINT_TYPE_INDEX chosen = p ? *p : ST_POINT_TYPE_INDEX{};
  if (p && s_TwrPointSelAction.pSelect)
    s_TwrPointSelAction.pSelect((U32)s_TwrPointSelAction.nPosition, &chosen);
  else
    T_NAV_EDIT_vClick(p != nullptr);
  s_closeIfOpen();
}

void T_NAV_vSelectTWRPoint(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  // Runs as the answer to the confirmation box, so the picker may have closed since the question
  // was put. The highlighted row is looked up afresh and a missing one only gives the refusing
  // click.
  const ST_POINT_TYPE_INDEX* p = s_pickerOpen() ? s_highlighted() : nullptr;
  if (p)
    s_select(p);
  else
    T_NAV_EDIT_vClick(FALSE);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_vSelectTWRPointAction(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  if (s_pickerOpen())
    s_action();
  else
    T_NAV_EDIT_vClick(FALSE);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

// ---- keys ----

static void s_rebuild(void)
{
  // Setup and the route editor read this same key, so the order chosen here is also the one they
  // start from.
  H_DATABASE_bUpdateEverythingU32(FCC("SNWS"), (U32)s_TwrPointSel.eSortBy, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_build(TRUE);
  // Old row numbers mean other points after a new sort, so the highlight goes back to the sort
  // row, where the change was made.
  s_TwrPointSel.nPosition = s_TwrPointSel.nTop = -1;
}

static BOOLEAN s_pickerKeys(const MSG_KEY_CHANGE* pMsg)
{
  auto& s = s_TwrPointSel;
  if (pMsg->key == KEY_BIT_EXIT) {
    s_closeIfOpen();
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  // A cursor key without a direction still counts as handled; other keys are left to the caller.
  if (!d) return pMsg->key == KEY_BIT_CURSOR;
  // Signed on purpose: an empty list gives -1, which makes the down key on the sort row a refusal.
  const S32 last = (S32)s.nCount - 1;
  if (d == CURSOR_NORTH || d == CURSOR_SOUTH) {
    BOOLEAN good = TRUE;
    if (d == CURSOR_NORTH && s.nPosition >= 0) {
      s.nPosition--;
      if (s.nPosition < s.nTop) s.nTop--;
    } else if (d == CURSOR_SOUTH && s.nPosition < last) {
      s.nPosition++;
      // With nTop -1 and entry 4 highlighted, down gives position 5, which is above 4, so nTop
      // becomes 0 and entries 0 to 5 are shown. The sort row scrolls away.
      if (s.nPosition > s.nTop + 5) s.nTop++;
    } else {
      good = FALSE;
    }
    T_NAV_EDIT_vClickFirst(pMsg, good);
    return TRUE;
  }
  if (s.nPosition < 0) {
    const U32 top = s.bCorvioConnected ? NAV_WPT_SORT_BY_TRAILIXS : NAV_WPT_SORT_BY_ROUTES;
    // Opening the fly-out reads the connection again, so the flag may drop while the track order
    // is still set. Capping first lets left and right step from an order that is offered.
    const U32 now = std::min<U32>((U32)s.eSortBy, top);
    const BOOLEAN moved = d == CURSOR_EAST ? now < top : now > NAV_WPT_SORT_BY_NAME;
    if (moved) {
      s.eSortBy = (NAV_WPT_SORT_ORDER)(d == CURSOR_EAST ? now + 1 : now - 1);
      s_rebuild();
    }
    T_NAV_EDIT_vClick(moved);
    return TRUE;
  }
  if (d == CURSOR_WEST) {
    T_NAV_EDIT_vClick(FALSE);
    return TRUE;
  }
  const ST_POINT_TYPE_INDEX* p = s_highlighted();
  // The list is not refreshed when points are deleted, so the row is checked against the store
  // before it is used.
  if (!p || !s_pointExists(p)) {
    T_NAV_EDIT_vClick(FALSE);
    return TRUE;
  }
  // Only waypoints get the fly-out, and only if the caller allowed it and the autopilot is
  // connected. Other points go on to the question or straight to s_select.
  if (s.bCorvioConnected && s.bAllowFlyoutPositionMenu && p->nType == TWR_POINT_TYPE_WPT) {
    T_NAV_EDIT_bSelectTWRPointActionSetup();
    return TRUE;
  }
  if (s.pConfirmation) {
    // The answer arrives later through T_NAV_vSelectTWRPoint, which finds the row again; p is not
    // carried over.
    T_NAV_EDIT_vConfirm(s.pConfirmation[s.nLang % NUMBER_OF_LANGUAGES], T_NAV_vSWCancel, T_NAV_vSelectTWRPoint);
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  s_select(p);
  return TRUE;
}

static BOOLEAN s_flyoutKeys(const MSG_KEY_CHANGE* pMsg)
{
  auto& a = s_TwrPointSelAction;
  if (pMsg->key == KEY_BIT_EXIT) {
    T_NAV_EDIT_vResetState_PointAction();
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  if (!d) return pMsg->key == KEY_BIT_CURSOR;
  switch (d) {
    case CURSOR_WEST:
      T_NAV_EDIT_vResetState_PointAction();
      return TRUE;
    case CURSOR_NORTH:
      if (a.nPosition <= 0) {
        T_NAV_EDIT_vClick(FALSE);
        return TRUE;
      }
      a.nPosition--;
      T_NAV_EDIT_vClick(TRUE);
      return TRUE;
    case CURSOR_SOUTH:
      // The rows do not wrap: with nCount 2 the last position is 1, with 3 it is 2.
      if (a.nPosition >= (S32)a.nCount - 1) {
        T_NAV_EDIT_vClick(FALSE);
        return TRUE;
      }
      a.nPosition++;
      T_NAV_EDIT_vClick(TRUE);
      return TRUE;
    default:  // CURSOR_EAST
      if (a.pConfirmation && s_TwrPointSel.pConfirmation) {
        T_NAV_EDIT_vConfirm(s_TwrPointSel.pConfirmation[s_TwrPointSel.nLang % NUMBER_OF_LANGUAGES], T_NAV_vSWCancel,
                            T_NAV_vSelectTWRPointAction);
        return TRUE;
      }
      s_action();
      return TRUE;
  }
}

static BOOLEAN s_handleKeys(const MSG_KEY_CHANGE* pMsg)
{
  return T_NAV_EDIT_eGetState() == NAV_EDIT_SELECT_TWR_POINT_ACTION ? s_flyoutKeys(pMsg) : s_pickerKeys(pMsg);
}

// ---- drawing ----

// The row text in the string form of the current language; empty for a point that has gone.
static void s_rowText(const ST_POINT_TYPE_INDEX* p, char* pOut, U32 u32Size)
{
  memset(pOut, 0, u32Size);
  if (!s_pointExists(p)) return;
  // Room for 40 characters of two bytes each and a two-byte end.
  char name[2 * 40 + 2] = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vGetTwrPointName(p, name, 40, s_TwrPointSel.bInclTrlxStartEnd);
  L_MUTEX_Unlock(RES_NAV_DATA);
  // Holding back two bytes keeps the zeros from memset as the end of the string, even for two-byte
  // characters.
  U_WSTRING_vAscii2Unicode(pOut, name, u32Size - 2, FALSE);
}

static void s_flyout(BITMAP* b, const NAV_PICKER_FRAME* f, S32 rowTop)
{
  auto& a = s_TwrPointSelAction;
  const U32 lang = a.nLang % NUMBER_OF_LANGUAGES;
  a.nCount = s_version3() ? 3 : 2;
  const FONT_DEF* bold = T_NAV_EDIT_pBold(17);
  u32GotoMenuWidth = 267;
  S32 widest = 0;
  for (const DB_TEXT_TABLE t : s_apActions) widest = std::max(widest, T_NAV_EDIT_s32Width(bold, t[lang]) + 40);
  // A text 250 wide needs 290 with its margin, so the width becomes 289; short texts keep 267.
  if (widest - 1 > (S32)u32GotoMenuWidth) u32GotoMenuWidth = (U32)(widest - 1);
  const S32 x = f->x + f->W - 1;
  S32 W = (S32)u32GotoMenuWidth;
  if (x + W > b->s32ClipRight) W = std::max<S32>(b->s32ClipRight - x, 0);  // ends before the clip edge
  u32GotoMenuWidth = (U32)W;
  const S32 height = a.nCount == 3 ? 122 : 82;
  // Beside the highlighted point, kept on the screen.
  S32 bottom = std::max<S32>(rowTop - height, 0);
  // Each row is 40 high with 2 more for the frame. With rowTop 385 and height 122 the box spans
  // 263 to 384; with rowTop 100 the bottom is held at 0 and the top is 121.
  const S32 top = bottom + height - 1;
  T_NAV_EDIT_vFill(b, 238, x, bottom, W, height);
  T_NAV_EDIT_vBox(b, 32, x, bottom, W, height);
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (S32 i = 0; i < (S32)a.nCount; i++) {
    // Rows count downwards while y grows upwards: for top 384 the rows begin at 343, 303 and 263.
    const S32 rb = top - 1 - 40 * (i + 1);
    T_NAV_EDIT_vText(b, bold, 35, x + 11, rb + 13, s_apActions[i][lang]);
    if (i + 1 < (S32)a.nCount) T_NAV_EDIT_vLine(b, 236, x + 11, rb, x + W - 12, rb);
    const S32 arrowW = (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow);
    const BOOLEAN here = i == a.nPosition;
    if (here) {
      // Clipping can bring W down to 0, and a negative value cast to U32 would become huge.
      T_NAV_EDIT_vHighlight(b, x + 1, rb, (U32)std::max(W - 2, 0), 40);
      const POINT at{x + W - 4 - arrowW, rb + (40 - (S32)G_ICON_u32GetHeight(&QZ_Ornax_Action_Arrow)) / 2};
      G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &at);
    }
    if (i == 2) {
      const S32 cw = (S32)G_ICON_u32GetWidth(&Pattern_Menu_Asset_Circle_White);
      // On the highlighted row the circle moves left by the arrow's width plus 2, so the two icons
      // do not overlap.
      const POINT at{x + W - 4 - (here ? arrowW + 2 : 0) - cw,
                     rb + (40 - (S32)G_ICON_u32GetHeight(&Pattern_Menu_Asset_Circle_White)) / 2};
      G_ICON_vPut(b, &Pattern_Menu_Asset_Circle_White, &at);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Measures the visible rows first because the frame needs their width, then draws the frame and
// rows, and the fly-out last so that it lies on top.
static void T_NAV_vSelectTWRPointRender(BITMAP* b)
{
  auto& s = s_TwrPointSel;
  const U32 lang = s.nLang % NUMBER_OF_LANGUAGES;
  T_MENU_vDrawMaskBackground(b);
  const FONT_DEF* font = T_NAV_EDIT_pRegular(17);
  char text[2 * 64 + 2];
  const S32 first = std::max<S32>(s.nTop, 0), rows = s.nTop < 0 ? 5 : 6;
  S32 widest = 0;
  char suffix[32] = {};
  snprintf(suffix, sizeof suffix, " %s", s_txtToStart[0]);
  for (S32 i = first; i < first + rows && i < (S32)s.nCount; i++) {
    s_rowText(&s.atSortedList[i], text, sizeof text);
    char measured[2 * 96 + 2] = {};
    U_WSTRING_vw_strncpy(measured, text, sizeof measured - 2, FALSE);
    char wideSuffix[2 * 32 + 2] = {};
    U_WSTRING_vAscii2Unicode(wideSuffix, suffix, sizeof wideSuffix - 2, FALSE);
    // The suffix is added to every measured row, whether or not its name ends that way, so the
    // width leaves room for it.
    U_WSTRING_vw_strncat(measured, wideSuffix, 64, FALSE);
    widest = std::max(widest, T_NAV_EDIT_s32Width(font, measured) + 40);
  }
  const S32 W = std::max<S32>(267, widest - 1);
  u32GotoMenuWidth = (U32)W;
  NAV_PICKER_FRAME f = {};
  f.pTitle = T_NAV_EDIT_pGetTitle();
  T_NAV_EDIT_vPickerGeometry(s.nTop, s.nCount, W, &f);
  T_NAV_EDIT_vDrawPickerFrame(b, &f, lang);
  // The extra choice is the track order. This has to agree with the limit in s_pickerKeys, or the
  // row would show an order the keys cannot reach.
  const U32 offered = s.bCorvioConnected ? 7 : 6;
  S32 y = 439;
  if (s.nTop < 0) {
    T_NAV_EDIT_vDrawSortRow(b, &f, s.nPosition < 0, lang, aSortByChoices, aSortByValues, offered, 7, (U32)s.eSortBy,
                            offered);
    y -= 54;
  }
  S32 highlightedTop = 439;
  for (S32 i = first; i < first + rows && i < (S32)s.nCount; i++) {
    s_rowText(&s.atSortedList[i], text, sizeof text);
    // Taken before y is lowered, while y is still the row's upper edge: 385 for entry 0 below the
    // sort row. The fly-out is placed from it.
    if (i == s.nPosition) highlightedTop = y;
    y -= 40;
    T_NAV_EDIT_vDrawEntryRow(b, &f, y, text, i == s.nPosition, i + 1 < first + rows && i + 1 < (S32)s.nCount);
  }
  // 254 is the sort row of 54 plus five rows of 40, and 240 is six rows. With nTop -1 the last
  // test becomes 5 < nCount, which is true once a sixth entry exists.
  T_NAV_EDIT_vDrawScrollFooter(b, &f, 439 - (s.nTop < 0 ? 254 : 240), s.nTop != -1, s.nTop + 6 < (S32)s.nCount);
  const ST_POINT_TYPE_INDEX* p = s_highlighted();
  if (p && s_pointExists(p)) {
    U32 date = 0;
    POINT at = {};
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Date and position are copied out under the mutex, so the panel is drawn without holding it.
    T_NAV_vGetTwrPointDateTime(p, &date, &at);
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_EDIT_vDrawPositionPanel(b, &f, at, date, s.ePosFormat, lang);
  }
  if (T_NAV_EDIT_eGetState() == NAV_EDIT_SELECT_TWR_POINT_ACTION) s_flyout(b, &f, highlightedTop);
}

static const NAV_EDIT_DIALOG s_dialog = {T_NAV_vSelectTWRPointRender, s_handleKeys};
// The comma expression turns a void call into an initialiser, so both states are registered during
// static initialisation. The order between source files is not fixed there, so the call must not
// depend on another file's dynamically initialised objects.
[[maybe_unused]] static const bool s_bInstalledPicker =
    (T_NAV_EDIT_vInstallDialog(NAV_EDIT_SELECT_TWR_POINT, &s_dialog), true);
[[maybe_unused]] static const bool s_bInstalledFlyout =
    (T_NAV_EDIT_vInstallDialog(NAV_EDIT_SELECT_TWR_POINT_ACTION, &s_dialog), true);
