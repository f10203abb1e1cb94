// The waypoint picker and the two lake-list pickers: one record and one drawing for the stored
// waypoints (sorted by name, time or distance), the lake-map card's lake list and the
// fishing-spot lake records (both filtered by initial letter and sorted by name).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "g_icon.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_menu_draw.h"
#include "t_nav_edit_int.h"
#include "t_nav_twr.h"
#include "u_chart_generic_lakelist.h"
#include "u_datum.h"
#include "u_menu_draw.h"
#include "u_nav.h"
#include "u_wstring.h"

extern const ICON QZ_Ornax_Action_Arrow;

#define T27(name, s) const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
// s_shownTitle recognises the three waypoint titles by the first text of their table, so a change
// of wording here needs the same change in its map, or the long title is shown instead of the
// short one.
T27(Select_Waypoint_To_Move_Cursor_To, "Select Waypoint To Move Cursor To");
T27(Select_Waypoint_to_Go_To, "Select Waypoint to Go To");
T27(Select_Waypoint_to_Target, "Select Waypoint to Target");
T27(Select_Lake_to_Move_Cursor_To, "Select Lake to Move Cursor To");
T27(Select_Lake, "Select Lake");
#undef T27
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtCursorTo, "Cursor To");
T27(s_txtGoTo, "Go To");
T27(s_txtTarget, "Target");
T27(s_txtSortBy, "Sort By");
T27(s_txtCreated, "Created");
T27(s_txtHD, "HD");
T27(s_txtName, "Name");
T27(s_txtTime, "Time");
T27(s_txtDistance, "Distance");
T27(s_txtWaypoints, "Waypoints");
T27(s_txtAnchorixs, "Anchorixs");
T27(s_txtRoutes, "Routes");
T27(s_txtTrailixs, "Trailixs");
T27(s_txtAF, "A - F");
T27(s_txtGL, "G - L");
T27(s_txtMR, "M - R");
T27(s_txtSZ, "S - Z");
T27(s_txtHiDef, "Hi-Def");
#undef T27

const DB_TEXT_TABLE aSortByChoices[7] = {s_txtName,      s_txtTime,   s_txtDistance, s_txtWaypoints,
                                          s_txtAnchorixs, s_txtRoutes, s_txtTrailixs};
// Paired by position with aSortByChoices: T_NAV_EDIT_vDrawSortRow looks a value up here and uses
// the position found as the label's index, so both arrays must keep the same order and length.
const U32 aSortByValues[7] = {NAV_WPT_SORT_BY_NAME,      NAV_WPT_SORT_BY_TIME,   NAV_WPT_SORT_BY_DISTANCE,
                              NAV_WPT_SORT_BY_WAYPOINTS, NAV_WPT_SORT_BY_ANCHORIXS, NAV_WPT_SORT_BY_ROUTES,
                              NAV_WPT_SORT_BY_TRAILIXS};
static const DB_TEXT_TABLE aSortByChoicesLakeList[5] = {s_txtAF, s_txtGL, s_txtMR, s_txtSZ, s_txtHiDef};
static const U32 aSortByValuesLakeList[5] = {0, 1, 2, 3, 4};
// Has no Hi-Def entry because s_passes turns down every type 1 record for that filter; s_sortRight
// stops at S - Z in this list for the same reason.
static const DB_TEXT_TABLE aSortByChoicesQWLakeList[4] = {s_txtAF, s_txtGL, s_txtMR, s_txtSZ};
static const U32 aSortByValuesQWLakeList[4] = {0, 1, 2, 3};

// ---- the record (RES_NAV_EDIT) ----

static U16 s_au16SortedIndexes[NAV_EDIT_SORTED_INDEXES];
// Entries 0 to nCount - 1 of the index buffer are valid. They are record indexes taken when the
// list was built, so a record may have gone by the time its row is drawn or chosen.
static NAV_WPT_SEL s_WptSel = {-1, -1, s_au16SortedIndexes, 0, NAV_WPT_SORT_BY_NAME, NAV_LAKELIST_SORT_BY_A_F,
                               F_DD_MM_MMM, 0, nullptr, nullptr};
// At most one is TRUE, and both are FALSE for waypoints. They are set when a picker is set up and
// not when one closes, so each way of opening has to set or clear both.
static BOOLEAN s_bLakeListMode = FALSE, s_bQWLakeListMode = FALSE;
// One less than the width of the popup on the screen. T_NAV_EDIT_vPickerGeometry centres the popup
// by this value and not by its W argument, so it must be up to date before that call.
U32 u32GotoMenuWidth = 268;

U16* T_NAV_EDIT_pu16SortedIndexes(void) { return s_au16SortedIndexes; }
NAV_WPT_SEL* T_NAV_EDIT_pWptSel(void) { return &s_WptSel; }
void T_NAV_EDIT_vClearLakeModes(void) { s_bLakeListMode = s_bQWLakeListMode = FALSE; }

static BOOLEAN s_lakeMode(void) { return s_bLakeListMode || s_bQWLakeListMode; }
static U32 s_lakeType(void) { return s_bQWLakeListMode ? 1u : 0u; }

NAV_FORMAT_ENUM T_NAV_EDIT_ePositionFormat(void)
{
  U32 u = F_DD_MM_MMM;
  // The default is assigned again on failure, so the result does not depend on what a failed fetch
  // left in u.
  if (!H_DATABASE_bFetchU32(FCC("SIPF"), &u, nullptr, nullptr)) u = F_DD_MM_MMM;
  return (NAV_FORMAT_ENUM)u;
}

// ---- case-folding comparison ----

static U8 s_fold(U8 c) { return c >= 'A' && c <= 'Z' ? (U8)(c - 'A' + 'a') : c; }

// Folds only A to Z. Other bytes are compared unsigned, so those above 0x7F sort after the
// letters. "Bass" and "bat" are equal for a length of 2; for 3, 's' against 't' gives -1.
S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length)
{
  // A length of 0 counts as 1, so the first characters still decide.
  if (u32Length == 0) u32Length = 1;
  for (U32 i = 0; i < u32Length; i++) {
    const U8 a = s_fold((U8)s1[i]), b = s_fold((U8)s2[i]);
    if (a != b) return a > b ? 1 : -1;
    // The two bytes are equal here, so a zero in one ends both strings; going on would read past
    // their ends.
    if (a == 0) return 0;
  }
  return 0;
}

S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2)
{
  for (U32 i = 0;; i++) {
    const U8 a = s_fold((U8)s1[i]), b = s_fold((U8)s2[i]);
    if (a != b) return a > b ? 1 : -1;
    if (a == 0) return 0;
  }
}

// Turns a missing name into an empty one, so the comparisons can read it without a test; it sorts
// before all other names.
static const char* s_lakeName(U32 u32Index, U32 u32Type)
{
  const char* n = U_CHART_GENERIC_pcLakeListGetName(u32Index, u32Type);
  return n ? n : "";
}

// qsort hands its comparison nothing but the two elements, so the record type is fixed in the
// function and type 1 has a twin of its own. The elements are U16 record indexes, not names.
int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2)
{
  return T_NAV_EDIT_s32StrcmpIgnoreCase(s_lakeName(*(const U16*)pW1, 0), s_lakeName(*(const U16*)pW2, 0));
}

int T_NAV_EDIT_nCompareQWLakeListItemsByName(const void* pW1, const void* pW2)
{
  return T_NAV_EDIT_s32StrcmpIgnoreCase(s_lakeName(*(const U16*)pW1, 1), s_lakeName(*(const U16*)pW2, 1));
}

// ---- the lake lists ----

static BOOLEAN s_passes(U32 i, U32 u32Type, NAV_LAKELIST_SORT_ORDER eSortBy)
{
  // A record without a name is in no group. The letter groups look at the first byte only, with
  // case folded: "Mud Lake" gives 'm' and passes M - R, while a name that begins with a digit
  // passes none of the four.
  const char* name = U_CHART_GENERIC_pcLakeListGetName(i, u32Type);
  if (!name || !name[0]) return FALSE;
  const U8 c = s_fold((U8)name[0]);
  switch (eSortBy) {
    case NAV_LAKELIST_SORT_BY_A_F: return c >= 'a' && c <= 'f';
    case NAV_LAKELIST_SORT_BY_G_L: return c >= 'g' && c <= 'l';
    case NAV_LAKELIST_SORT_BY_M_R: return c >= 'm' && c <= 'r';
    case NAV_LAKELIST_SORT_BY_S_Z: return c >= 's' && c <= 'z';
    case NAV_LAKELIST_SORT_BY_HI_DEF: return u32Type == 0 && U_CHART_GENERIC_bLakeListIsHiDef(i);
    default: return FALSE;
  }
}

// Fills pu16Indexes, which needs room for NAV_EDIT_SORTED_INDEXES entries, and leaves the count in
// s_WptSel.nCount instead of returning it, so the caller must hold RES_NAV_EDIT. Indexes above
// 0xFFFF are left out because an entry has 16 bits. RES_NAV_DATA stays held through the sort,
// since the comparisons fetch the names again.
void T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U16* pu16Indexes, U32 u32Type)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U32 records = U_CHART_GENERIC_nLakeListGetNumberOfRecords(u32Type);
  U32 n = 0;
  // The index buffer bounds the list: lakes past its end are not listed.
  for (U32 i = 0; i < records && i <= 0xFFFF && n < NAV_EDIT_SORTED_INDEXES; i++)
    if (s_passes(i, u32Type, eSortBy)) pu16Indexes[n++] = (U16)i;
  qsort(pu16Indexes, n, sizeof(U16),
        u32Type == 1 ? T_NAV_EDIT_nCompareQWLakeListItemsByName : T_NAV_EDIT_nCompareLakeListItemsByName);
  s_WptSel.nCount = n;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Reads the type 0 list only. For an invalid record neither output is written, so the caller has
// to give both a value beforehand or check the record itself.
void T_NAV_vCopyLakeListPoint(U32 nIndex, POINT* ppt, S32* pnChartScale)
{
  if (!U_CHART_GENERIC_bLakeListIsRecordValid(nIndex, 0)) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const POSITION pos = {U_CHART_GENERIC_dLakeListGetLatitude(nIndex), U_CHART_GENERIC_dLakeListGetLongitude(nIndex)};
  nv_DegrToMeter(&pos, ppt);
  *pnChartScale = U_CHART_GENERIC_s32LakeListGetChartScale(nIndex);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- opening ----

static void s_open(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle)
{
  // Opens with the "Sort By" row highlighted and at the top. Position format and language are
  // taken once here, so an open picker keeps them even if the settings change.
  s_WptSel.nPosition = s_WptSel.nTop = -1;
  s_WptSel.ePosFormat = T_NAV_EDIT_ePositionFormat();
  s_WptSel.nLang = (U32)nCurrentLanguage();
  s_WptSel.pSelect = pSelect;
  s_WptSel.pConfirmation = pConfirmation;
  // The lake lists open under the waypoint state too; only the two mode flags tell the three
  // pickers apart.
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_WAYPOINT, pTitle, nullptr);
}

static void s_buildWaypoints(BOOLEAN bNetworked)
{
  U32 n = 0;
  T_NAV_vGetSortedWaypoints(s_WptSel.eSortBy, &n, s_au16SortedIndexes, TRUE, bNetworked);
  // Capped at the buffer's length, so every later check against nCount also keeps the access
  // inside the buffer.
  s_WptSel.nCount = std::min<U32>(n, NAV_EDIT_SORTED_INDEXES);
}

// Returns FALSE and opens nothing when there is no waypoint to list. The lake modes, the sort
// order and the shared index buffer have been overwritten by then, so a caller can't count on
// their earlier contents.
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle,
                                        BOOLEAN bDisplayNetworkedWaypoints)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_bLakeListMode = s_bQWLakeListMode = FALSE;
  U32 order = NAV_WPT_SORT_BY_NAME;
  if (!H_DATABASE_bFetchU32(FCC("SNWS"), &order, nullptr, nullptr)) order = NAV_WPT_SORT_BY_NAME;
  // A stored order above NAV_WPT_SORT_BY_WAYPOINTS is brought down to it. That order is not among
  // the three offered here, but the sort row can still name it, and the first step left or right
  // leads to Time.
  s_WptSel.eSortBy = (NAV_WPT_SORT_ORDER)std::min<U32>(order, NAV_WPT_SORT_BY_WAYPOINTS);
  s_buildWaypoints(bDisplayNetworkedWaypoints);
  if (s_WptSel.nCount == 0) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  s_open(pSelect, pConfirmation, pTitle);
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return TRUE;
}

static BOOLEAN s_lakeSetup(BOOLEAN bQW, NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  s_bLakeListMode = !bQW;
  s_bQWLakeListMode = bQW;
  s_WptSel.nCount = 0;
  // Opens on the first letter group that holds a lake: with none in A - F and some in G - L, the
  // picker starts at G - L. Hi-Def is not tried, so a list whose names all begin outside A to Z
  // does not open.
  for (U32 f = NAV_LAKELIST_SORT_BY_A_F; f <= NAV_LAKELIST_SORT_BY_S_Z; f++) {
    s_WptSel.eSortByLakeList = (NAV_LAKELIST_SORT_ORDER)f;
    T_NAV_EDIT_vGetSortedLakeLists(s_WptSel.eSortByLakeList, s_au16SortedIndexes, s_lakeType());
    if (s_WptSel.nCount) break;
  }
  if (s_WptSel.nCount == 0) {
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return FALSE;
  }
  s_open(pSelect, pConfirmation, pTitle);
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation, DB_TEXT_TABLE pTitle)
{
  return s_lakeSetup(FALSE, pSelect, pConfirmation, pTitle);
}

BOOLEAN T_NAV_EDIT_bSelectQWLakeListSetup(NAV_EDIT_SELECT_FN pSelect, DB_TEXT_TABLE pConfirmation,
                                          DB_TEXT_TABLE pTitle)
{
  return s_lakeSetup(TRUE, pSelect, pConfirmation, pTitle);
}

// ---- choosing ----

// A row whose waypoint or lake has gone since the list was built is empty and cannot be chosen.
static BOOLEAN s_entryExists(U32 u32Index)
{
  // A waypoint counts only while its status is neither free nor from NAV_STATUS_GROUP_HEADER up.
  // The record pointer is used only under RES_NAV_DATA, and only the verdict leaves the lock.
  if (s_lakeMode()) return U_CHART_GENERIC_bLakeListIsRecordValid(u32Index, s_lakeType());
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* w = T_NAV_pGetWaypoint(u32Index);
  const BOOLEAN ok = w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER;
  L_MUTEX_Unlock(RES_NAV_DATA);
  return ok;
}

// The Yes answer of the confirmation box. It runs in another task after the picker's lock was
// released, so the dialog may have closed in the meantime; state and position are tested again
// before the index is read.
void T_NAV_vSWSelect(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  const BOOLEAN open = T_NAV_EDIT_eGetState() == NAV_EDIT_SELECT_WAYPOINT;
  const S32 p = s_WptSel.nPosition;
  const BOOLEAN chosen = open && p >= 0 && (U32)p < s_WptSel.nCount;
  const U32 index = chosen ? s_WptSel.au16SortedIndexes[p] : 0;
  // Closed before the callback runs, so a dialog that the callback opens is not closed again by
  // this step. The index was read beforehand for the same reason: the callback may lead to a new
  // list in the shared buffer.
  if (open) T_NAV_EDIT_vClose();
  if (chosen && s_WptSel.pSelect)
    s_WptSel.pSelect(index);
  else
    T_NAV_EDIT_vClick(chosen);
  L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_vSWCancel(void)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  const NAV_EDIT_STATE e = T_NAV_EDIT_eGetState();
  // Also the way out of the two point picker states. Any other state is left alone, because a late
  // answer may find a different dialog open.
  if (e == NAV_EDIT_SELECT_WAYPOINT || e == NAV_EDIT_SELECT_TWR_POINT || e == NAV_EDIT_SELECT_TWR_POINT_ACTION)
    T_NAV_EDIT_vClose();
  L_MUTEX_Unlock(RES_NAV_EDIT);
  T_NAV_EDIT_vClick(TRUE);
}

// ---- keys ----

static BOOLEAN s_sortRight(void)
{
  if (s_lakeMode()) {
    // The lake groups stop at both ends instead of wrapping; FALSE tells the key handler to give
    // the rejecting click and not to rebuild.
    const U32 last = s_bQWLakeListMode ? NAV_LAKELIST_SORT_BY_S_Z : NAV_LAKELIST_SORT_BY_HI_DEF;
    if ((U32)s_WptSel.eSortByLakeList >= last) return FALSE;
    s_WptSel.eSortByLakeList = (NAV_LAKELIST_SORT_ORDER)(s_WptSel.eSortByLakeList + 1);
  } else {
    switch (s_WptSel.eSortBy) {
      case NAV_WPT_SORT_BY_NAME: s_WptSel.eSortBy = NAV_WPT_SORT_BY_TIME; break;
      case NAV_WPT_SORT_BY_TIME: s_WptSel.eSortBy = NAV_WPT_SORT_BY_DISTANCE; break;
      case NAV_WPT_SORT_BY_DISTANCE: return FALSE;
      // An order that is not offered, such as one restored from the database, has no neighbours
      // here, so both directions lead to Time.
      default: s_WptSel.eSortBy = NAV_WPT_SORT_BY_TIME; break;
    }
  }
  return TRUE;
}

static BOOLEAN s_sortLeft(void)
{
  if (s_lakeMode()) {
    if (s_WptSel.eSortByLakeList <= NAV_LAKELIST_SORT_BY_A_F) return FALSE;
    s_WptSel.eSortByLakeList = (NAV_LAKELIST_SORT_ORDER)(s_WptSel.eSortByLakeList - 1);
  } else {
    switch (s_WptSel.eSortBy) {
      case NAV_WPT_SORT_BY_DISTANCE: s_WptSel.eSortBy = NAV_WPT_SORT_BY_TIME; break;
      case NAV_WPT_SORT_BY_TIME: s_WptSel.eSortBy = NAV_WPT_SORT_BY_NAME; break;
      case NAV_WPT_SORT_BY_NAME: return FALSE;
      default: s_WptSel.eSortBy = NAV_WPT_SORT_BY_TIME; break;
    }
  }
  return TRUE;
}

static void s_rebuild(void)
{
  if (s_lakeMode()) {
    T_NAV_EDIT_vGetSortedLakeLists(s_WptSel.eSortByLakeList, s_au16SortedIndexes, s_lakeType());
  } else {
    // Stored at each change so that the next T_NAV_EDIT_bSelectWaypointSetup starts with it. The
    // lake group is not stored.
    H_DATABASE_bUpdateEverythingU32(FCC("SNWS"), (U32)s_WptSel.eSortBy, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    s_buildWaypoints(TRUE);
  }
  // The new list may be shorter or empty, so the old position could lie past its end. Back on the
  // sort row, the user can also go straight on to the next order.
  s_WptSel.nPosition = s_WptSel.nTop = -1;
}

// Needs an entry row highlighted, not the sort row. With a confirmation text the picker stays open
// behind the box, and T_NAV_vSWSelect later takes the index from the position again; without one
// the picker closes first and the callback follows at once.
static void s_choose(void)
{
  const U32 index = s_WptSel.au16SortedIndexes[s_WptSel.nPosition];
  if (!s_entryExists(index)) {
    T_NAV_EDIT_vClick(FALSE);
    return;
  }
  if (s_WptSel.pConfirmation) {
    T_NAV_EDIT_vConfirm(s_WptSel.pConfirmation[s_WptSel.nLang % NUMBER_OF_LANGUAGES], T_NAV_vSWCancel,
                        T_NAV_vSWSelect);
    T_NAV_EDIT_vClick(TRUE);
    return;
  }
  T_NAV_EDIT_vClose();
  if (s_WptSel.pSelect)
    s_WptSel.pSelect(index);
  else
    T_NAV_EDIT_vClick(TRUE);
}

static BOOLEAN s_handleKeys(const MSG_KEY_CHANGE* pMsg)
{
  NAV_WPT_SEL& s = s_WptSel;
  if (pMsg->key == KEY_BIT_EXIT) {
    T_NAV_EDIT_vClose();
    T_NAV_EDIT_vClick(TRUE);
    return TRUE;
  }
  const CURSOR_POSITION d = T_NAV_EDIT_eDirection(pMsg);
  // A cursor event without a direction is still consumed, so it does not reach another handler;
  // other keys are passed on.
  if (!d) return pMsg->key == KEY_BIT_CURSOR;
  // -1 for an empty list, which a change of lake group can produce. South then finds no row to
  // move to, and the wrap to the last row lands on the sort row.
  const S32 last = (S32)s.nCount - 1;
  switch (d) {
    case CURSOR_NORTH:
      if (s.nPosition >= 0) {
        s.nPosition--;
        // The sort row counts as row -1, so moving up from entry 0 at the top takes both values to
        // -1 and brings that row back into view.
        if (s.nPosition < s.nTop) s.nTop--;
      } else if (s_lakeMode()) {
        s.nPosition = last;
        // Shows the last six entries: with 20 lakes the highlight goes to 19 and the top to 14.
        // With five or fewer the top stays at -1, as they all fit below the sort row.
        s.nTop = std::max<S32>((S32)s.nCount - 6, -1);
      } else {
        T_NAV_EDIT_vClickFirst(pMsg, FALSE);
        return TRUE;
      }
      T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      return TRUE;
    case CURSOR_SOUTH:
      if (s.nPosition < last) {
        s.nPosition++;
        // nTop + 5 is the last visible entry in both layouts: a top of 3 shows entries 3 to 8, and
        // a top of -1 shows the sort row with entries 0 to 4.
        if (s.nPosition > s.nTop + 5) s.nTop++;
      } else if (s_lakeMode()) {
        s.nPosition = s.nTop = -1;
      } else {
        T_NAV_EDIT_vClickFirst(pMsg, FALSE);
        return TRUE;
      }
      T_NAV_EDIT_vClickFirst(pMsg, TRUE);
      return TRUE;
    case CURSOR_EAST:
      if (s.nPosition < 0) {
        const BOOLEAN moved = s_sortRight();
        if (moved) s_rebuild();
        T_NAV_EDIT_vClick(moved);
      } else {
        s_choose();
      }
      return TRUE;
    default:  // CURSOR_WEST
      if (s.nPosition < 0) {
        const BOOLEAN moved = s_sortLeft();
        if (moved) s_rebuild();
        T_NAV_EDIT_vClick(moved);
      } else {
        T_NAV_EDIT_vClick(FALSE);
      }
      return TRUE;
  }
}

// ---- drawing ----

// The row text of an entry in narrow characters (empty for an entry that has gone); the waypoint
// record is never changed. RES_NAV_DATA held.
static void s_rowText(U32 u32Index, char* pNarrow, U32 u32Size)
{
  // Zeroed in full, so an early return leaves an empty text and the name copied below, at most
  // u32Size - 1 bytes, is always terminated.
  memset(pNarrow, 0, u32Size);
  if (s_lakeMode()) {
    const U32 type = s_lakeType();
    if (!U_CHART_GENERIC_bLakeListIsRecordValid(u32Index, type)) return;
    const char* name = s_lakeName(u32Index, type);
    snprintf(pNarrow, u32Size, "%.40s", name);
    // The mark is left out under the Hi-Def filter, where every row would carry it. A name of 36
    // bytes with " (HD)" makes 41, which fits the 48 of NAV_EDIT_ROW_TEXT.
    if (s_bLakeListMode && s_WptSel.eSortByLakeList != NAV_LAKELIST_SORT_BY_HI_DEF &&
        U_CHART_GENERIC_bLakeListIsHiDef(u32Index) && strlen(name) <= 36) {
      const size_t n = strlen(pNarrow);
      snprintf(pNarrow + n, u32Size - n, " (%s)", s_txtHD[0]);
    }
    return;
  }
  const WAYPOINT* w = T_NAV_pGetWaypoint(u32Index);
  if (!w || w->u8Status == NAV_STATUS_FREE || w->u8Status >= NAV_STATUS_GROUP_HEADER) return;
  memcpy(pNarrow, w->sName, std::min<size_t>(NAV_NAME_SIZE, u32Size - 1));  // no terminator when full
}

// The row text of an entry in the string form of the current language.
void T_NAV_EDIT_vWptSelRowText(U32 u32Index, char* pOut, U32 u32Size)
{
  memset(pOut, 0, u32Size);
  char narrow[std::max<int>(NAV_EDIT_ROW_TEXT, 2 * NAV_NAME_SIZE + 2)];
  s_rowText(u32Index, narrow, sizeof narrow);
  // Two bytes are held back for the end of a 16-bit text, so u32Size must be at least 2.
  U_WSTRING_vAscii2Unicode(pOut, narrow, u32Size - 2, FALSE);
}

// The entries the picker shows: from `first`, `rows` of them (below the sort row while it shows).
static void s_window(const NAV_WPT_SEL& s, S32* pFirst, S32* pRows)
{
  *pFirst = std::max<S32>(s.nTop, 0);
  *pRows = s.nTop < 0 ? 5 : 6;
}

// Calls pfnRow for the visible rows from top to bottom, the sort row first while it shows, and
// returns FALSE without a call when the picker is not open. The callback runs with both mutexes
// held, and the text of an entry row lives in a local buffer, so it must be copied if it is to be
// kept.
BOOLEAN T_NAV_EDIT_bVisitPickerRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx)
{
  L_MUTEX_LockWait(RES_NAV_EDIT);
  const BOOLEAN open = T_NAV_EDIT_eGetState() == NAV_EDIT_SELECT_WAYPOINT;
  if (open) {
    const NAV_WPT_SEL& s = s_WptSel;
    if (s.nTop < 0) pfnRow(pCtx, s_txtSortBy[0], s.nPosition < 0);
    S32 first = 0, rows = 0;
    s_window(s, &first, &rows);
    // Taken inside RES_NAV_EDIT, as in the setup functions; taking the two in the opposite order
    // elsewhere could deadlock.
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 i = first; i < first + rows && i < (S32)s.nCount; i++) {
      char narrow[std::max<int>(NAV_EDIT_ROW_TEXT, 2 * NAV_NAME_SIZE + 2)];
      s_rowText(s.au16SortedIndexes[i], narrow, sizeof narrow);
      pfnRow(pCtx, narrow, i == s.nPosition);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  L_MUTEX_Unlock(RES_NAV_EDIT);
  return open;
}

static const char* s_shownTitle(DB_TEXT_TABLE pTitle, U32 lang)
{
  if (!pTitle) return "";
  // Long titles and the short ones drawn in their place. The match is on the text of the table's
  // first entry, not on the pointer, so any table with the same wording is found; a title not
  // listed, such as "Select Lake", is drawn as it is.
  struct {
    const char* from;
    DB_TEXT_TABLE to;
  } static const map[] = {{"Select Waypoint To Move Cursor To", s_txtCursorTo},
                          {"Select Point To Cursor To", s_txtCursorTo},
                          {"Select Waypoint to Go To", s_txtGoTo},
                          {"Select Point to Go To", s_txtGoTo},
                          {"Select Waypoint to Target", s_txtTarget}};
  for (const auto& m : map)
    if (pTitle[0] && strcmp(pTitle[0], m.from) == 0) return m.to[lang];
  return pTitle[lang];
}

void T_NAV_EDIT_vDrawPickerFrame(BITMAP* b, const NAV_PICKER_FRAME* f, U32 lang)
{
  const S32 x = f->x, W = f->W;
  T_NAV_EDIT_vFill(b, 238, x, f->bottom, W, f->height);
  T_NAV_EDIT_vFill(b, 239, x, 441, W, 38);
  T_NAV_EDIT_vBox(b, 32, x, f->bottom, W, f->height + 41);
  T_NAV_EDIT_vLine(b, 32, x, 440, x + W - 1, 440);
  T_NAV_EDIT_vText(b, T_NAV_EDIT_pBold(17), 35, x + 11, 452, s_shownTitle(f->pTitle, lang));
}

void T_NAV_EDIT_vPickerGeometry(S32 nTop, U32 nCount, S32 W, NAV_PICKER_FRAME* f)
{
  // With the sort row on top five entries fit, so a list of 5 needs no footer and one of 6 does.
  // Once scrolled, the footer stays, since there is always something above.
  const BOOLEAN scrolls = nTop != -1 || nTop + 6 < (S32)nCount;
  const BOOLEAN sortRow = nTop < 0;
  f->bScrolls = scrolls;
  // y grows upwards, and bottom + height is 439 in all four cases, so the title bar never moves.
  // The height is 54 for the sort row plus 5 rows of 40, or 6 rows of 40, plus 24 for the footer:
  // 54 + 200 + 24 = 278. A change to one number needs its partner changed too.
  f->bottom = scrolls ? (sortRow ? 161 : 175) : (sortRow ? 185 : 199);
  f->height = scrolls ? (sortRow ? 278 : 264) : (sortRow ? 254 : 240);
  f->W = W;
  // Centres the popup in the part of the 800 wide screen right of the origin: with origin 0 and a
  // width of 268, x is 532 / 2 - 1 = 265.
  f->x = (S32)T_INFO_u32XOrigin() + (800 - (S32)u32GotoMenuWidth - (S32)T_INFO_u32XOrigin()) / 2 - 1;
}

void T_NAV_EDIT_vDrawSortRow(BITMAP* b, const NAV_PICKER_FRAME* f, BOOLEAN bHighlighted, U32 lang,
                             const DB_TEXT_TABLE* pChoices, const U32* pValues, U32 u32Choices, U32 u32Known,
                             U32 u32Current, U32 u32WidthChoices)
{
  const S32 x = f->x, W = f->W, top = 439, rowBottom = top - 54;
  const FONT_DEF* bold = T_NAV_EDIT_pBold(17);
  T_NAV_EDIT_vText(b, bold, 35, x + 11, rowBottom + 20, s_txtSortBy[lang]);
  // The current value may lie past the offered choices (a stored order of another list).
  U32 current = 0;
  // A value found nowhere falls back to the first choice.
  for (U32 i = 0; i < u32Known; i++)
    if (pValues[i] == u32Current) current = i;
  if (!bHighlighted) {
    const char* t = pChoices[current][lang];
    T_NAV_EDIT_vText(b, bold, 35, x + W - 11 - T_NAV_EDIT_s32Width(bold, t), rowBottom + 20, t);
  } else {
    S32 widest = 120;
    for (U32 i = 0; i < u32WidthChoices && i < u32Choices; i++)
      widest = std::max(widest, T_NAV_EDIT_s32Width(T_NAV_EDIT_pBold(14), pChoices[i][lang]));
    const S32 sw = widest + 64;
    M_SELECTION_BOX_PARAMETERS p = {};
    p.pSelectionList = pChoices;
    p.pSelectionValueArray = pValues;
    p.CurSelection = (U8)current;
    // Stretched to take in a current value beyond the offered ones: with three offered and
    // "Waypoints" at index 3, the count becomes 4, so the index stays below it.
    p.numberSelections = std::max(u32Choices, current + 1);
    // Centred in the row; in a popup too narrow for that beside the "Sort By" text, the choice
    // ends where the right arrow still fits.
    const S32 labelEnd = x + 11 + T_NAV_EDIT_s32Width(bold, s_txtSortBy[lang]) + 8;
    const S32 choice = T_NAV_EDIT_s32Width(bold, pChoices[current][lang]);
    const S32 centred = x + (W - sw) / 2;
    // Example with x 265, W 269, sw 184 and a choice 60 wide: centred is 307 and the text would
    // start at 369. A label ending at 344 leaves it there; one ending at 374 would overlap, so the
    // box moves to 382 and the text ends at 504, 30 short of the right edge.
    const S32 sx = centred + (sw - choice) / 2 >= labelEnd ? centred : x + W - 30 - choice - (sw - choice) / 2;
    U_MENU_vDrawControlSelectionBox(b, sx, rowBottom + 16, (U8)current, &p, (U32)sw, 38, T_NAV_EDIT_color(238));
    T_NAV_EDIT_vHighlight(b, x + 1, rowBottom, (U32)(W - 2), 54);
  }
  T_NAV_EDIT_vLine(b, 236, x + 11, rowBottom, x + W - 12, rowBottom);
}

void T_NAV_EDIT_vDrawEntryRow(BITMAP* b, const NAV_PICKER_FRAME* f, S32 rowBottom, const char* pText,
                              BOOLEAN bHighlighted, BOOLEAN bLine)
{
  const S32 x = f->x, W = f->W;
  T_NAV_EDIT_vText(b, T_NAV_EDIT_pRegular(17), 35, x + 11, rowBottom + 13, pText);
  if (bLine) T_NAV_EDIT_vLine(b, 236, x + 11, rowBottom, x + W - 12, rowBottom);
  if (!bHighlighted) return;
  T_NAV_EDIT_vHighlight(b, x + 1, rowBottom, (U32)(W - 2), 40);
  const POINT at{x + W - 4 - (S32)G_ICON_u32GetWidth(&QZ_Ornax_Action_Arrow),
                 rowBottom + (40 - (S32)G_ICON_u32GetHeight(&QZ_Ornax_Action_Arrow)) / 2};
  G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &at);
}

// Hangs directly below the list box: a list bottom of 161 puts the panel from 160 down to 24, with
// its four text lines at 132, 101, 70 and 39.
void T_NAV_EDIT_vDrawPositionPanel(BITMAP* b, const NAV_PICKER_FRAME* f, POINT ptMM, U32 u32DateTime,
                                   NAV_FORMAT_ENUM eFormat, U32 lang)
{
  const S32 x = f->x, W = f->W, top = f->bottom - 1, bottom = top - 136;
  T_NAV_EDIT_vFill(b, 239, x, bottom, W, 136);
  T_NAV_EDIT_vBox(b, 32, x, bottom, W, 136);
  POSITION pos = {};
  nv_MeterToDegr(&ptMM, &pos);
  U32 datum = 0;
  // Without a stored datum the position is shown as converted, with no datum shift.
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(pos.lat, pos.lon, &pos.lat, &pos.lon, (DATUM_PLANE)datum);
  char lat[64] = {}, lon[64] = {};
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, lat, eFormat, lang, IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, lon, eFormat, lang, IPS_SPACE);
  const FONT_DEF* font = T_NAV_EDIT_pRegular(17);
  const BOOLEAN wide = lang >= FIRST_UNICODE_LANGUAGE;
  char time[64] = {}, date[64] = {}, line[256] = {}, sep[8] = {};
  U_WSTRING_vAscii2Unicode(sep, ": ", sizeof sep - 2, wide);
  // The first pass formats the time with seconds. If the line, a blank and the date together are
  // wider than W - 32, the second pass builds it again without them, and that result stands
  // whether it fits or not.
  for (BOOLEAN seconds : {TRUE, FALSE}) {
    T_INFO_vFormatTime((time_t)u32DateTime, seconds, TRUE, time, date, nullptr);
    U_WSTRING_vw_strncpy(line, s_txtCreated[lang], sizeof line - 2, wide);
    // The length is doubled for 16-bit text so that the room left is counted in bytes: after ten
    // wide characters, 254 - 20 = 234 remain.
    U_WSTRING_vw_strncat(line, sep, sizeof line - 2 - U_WSTRING_u32w_strlen(line, wide) * (wide ? 2 : 1), wide);
    U_WSTRING_vw_strncat(line, time, sizeof line - 2 - U_WSTRING_u32w_strlen(line, wide) * (wide ? 2 : 1), wide);
    char blank[4] = {};
    U_WSTRING_vAscii2Unicode(blank, " ", sizeof blank - 2, wide);
    char probe[320] = {};
    U_WSTRING_vw_strncpy(probe, line, sizeof probe - 2, wide);
    U_WSTRING_vw_strncat(probe, blank, 4, wide);
    if (T_NAV_EDIT_s32Width(font, probe) + T_NAV_EDIT_s32Width(font, date) <= W - 32) break;
  }
  const char* lines[4] = {lat, lon, line, date};
  for (int i = 0; i < 4; i++) T_NAV_EDIT_vText(b, font, 35, x + 11, top - 28 - 31 * i, lines[i]);
}

void T_NAV_EDIT_vDrawScrollFooter(BITMAP* b, const NAV_PICKER_FRAME* f, S32 rowsBottom, BOOLEAN bUp, BOOLEAN bDown)
{
  if (!f->bScrolls) return;
  T_NAV_vDrawScrollTab(b, POINT{f->x + 11, rowsBottom}, (U32)(f->W - 23), bUp, bDown);
}

static void T_NAV_vSelectWaypointRender(BITMAP* b)
{
  NAV_WPT_SEL& s = s_WptSel;
  const U32 lang = s.nLang % NUMBER_OF_LANGUAGES;
  const FONT_DEF* font = T_NAV_EDIT_pRegular(17);
  // Held from measuring to the last panel, so the rows are drawn from the same records that set
  // the width, and the waypoint pointer below stays usable.
  L_MUTEX_LockWait(RES_NAV_DATA);
  // Starts afresh at each drawing, so the popup narrows again once a long name has scrolled out of
  // view.
  u32GotoMenuWidth = std::max<U32>(T_MENU_u32GetMinMenuWidth(), 268);
  S32 widest = 0;
  char text[NAV_EDIT_ROW_TEXT * 2 + 2];
  S32 first = 0, rows = 0;
  s_window(s, &first, &rows);
  for (S32 i = first; i < first + rows && i < (S32)s.nCount; i++) {
    T_NAV_EDIT_vWptSelRowText(s.au16SortedIndexes[i], text, sizeof text);
    widest = std::max(widest, T_NAV_EDIT_s32Width(font, text) + 40);
  }
  const S32 W = std::max<S32>((S32)u32GotoMenuWidth + 1, widest);
  // Keeps W equal to u32GotoMenuWidth + 1, which the centring relies on: a widest row of 300 gives
  // W 300 and stores 299, one of 200 gives 269 and leaves 268.
  if (widest > (S32)u32GotoMenuWidth + 1) u32GotoMenuWidth = (U32)(widest - 1);
  NAV_PICKER_FRAME f = {};
  f.pTitle = T_NAV_EDIT_pGetTitle();
  T_NAV_EDIT_vPickerGeometry(s.nTop, s.nCount, W, &f);
  T_NAV_EDIT_vDrawPickerFrame(b, &f, lang);
  S32 y = 439;
  if (s.nTop < 0) {
    const BOOLEAN qw = s_bQWLakeListMode;
    if (s_lakeMode())
      T_NAV_EDIT_vDrawSortRow(b, &f, s.nPosition < 0, lang, qw ? aSortByChoicesQWLakeList : aSortByChoicesLakeList,
                              qw ? aSortByValuesQWLakeList : aSortByValuesLakeList, qw ? 4 : 5, qw ? 4 : 5,
                              (U32)s.eSortByLakeList, 3);
    else
      T_NAV_EDIT_vDrawSortRow(b, &f, s.nPosition < 0, lang, aSortByChoices, aSortByValues, 3, 7, (U32)s.eSortBy, 3);
    y -= 54;
  }
  for (S32 i = first; i < first + rows && i < (S32)s.nCount; i++) {
    T_NAV_EDIT_vWptSelRowText(s.au16SortedIndexes[i], text, sizeof text);
    y -= 40;
    T_NAV_EDIT_vDrawEntryRow(b, &f, y, text, i == s.nPosition, i + 1 < first + rows && i + 1 < (S32)s.nCount);
  }
  // The footer starts where the rows end, at 185 or 199. Down is offered while entries remain
  // below: with 20 entries and the top at 14, 14 + 6 is not below 20, so it is off.
  T_NAV_EDIT_vDrawScrollFooter(b, &f, 439 - (s.nTop < 0 ? 254 : 240), s.nTop != -1, s.nTop + 6 < (S32)s.nCount);
  if (s.nPosition >= 0 && (U32)s.nPosition < s.nCount) {
    const U32 index = s.au16SortedIndexes[s.nPosition];
    if (s_lakeMode()) {
      const S32 bottom = f.bottom - 1 - 72;
      T_NAV_EDIT_vFill(b, 239, f.x, bottom, W, 72);
      T_NAV_EDIT_vBox(b, 32, f.x, bottom, W, 72);
      // Only the type 0 list has the two info lines; for the other list the panel stays blank.
      if (s_bLakeListMode && U_CHART_GENERIC_bLakeListIsRecordValid(index, 0)) {
        char info[2 * 80 + 2] = {};
        U_WSTRING_vAscii2Unicode(info, U_CHART_GENERIC_pcLakeListGetInfo1(index), sizeof info - 2, FALSE);
        T_NAV_EDIT_vText(b, font, 35, f.x + 11, bottom + 44, info);
        U_WSTRING_vAscii2Unicode(info, U_CHART_GENERIC_pcLakeListGetInfo2(index), sizeof info - 2, FALSE);
        T_NAV_EDIT_vText(b, font, 35, f.x + 11, bottom + 12, info);
      }
    } else {
      const WAYPOINT* w = T_NAV_pGetWaypoint(index);
      // The waypoint may have been deleted since the list was built; its row is then empty and no
      // panel is drawn.
      if (w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER)
        T_NAV_EDIT_vDrawPositionPanel(b, &f, w->pt, w->u32DateTime, s.ePosFormat, lang);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static const NAV_EDIT_DIALOG s_dialog = {T_NAV_vSelectWaypointRender, s_handleKeys};
// The initialiser runs the installation at start-up, before any picker can open; the comma
// expression only supplies a value for the constant, which nothing reads.
[[maybe_unused]] static const bool s_bInstalled = (T_NAV_EDIT_vInstallDialog(NAV_EDIT_SELECT_WAYPOINT, &s_dialog), true);
