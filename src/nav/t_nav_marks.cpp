// The Mark key and the marks it stores (see the header).
#include "t_nav_marks.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "t_nav_twr_space.h"

#include "l_mutex.h"
#include "l_sema.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_nav_cursor.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_group.h"
#include "t_nav_items.h"
#include "t_nav_livemap_actions.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_radar_seam.h"
#include "t_nav_route_nbr.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "t_startup.h"
#include "u_corvio_menus.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Stores a waypoint at the boat or at the active cursor, and runs the floating menu that offers
// what to mark. The key handler checks the fix and then opens the menu or marks at once; the plain
// mark goes through the pre-check, which leads to the icon picker or to the default icon. Marks
// made here end in s_store, which looks for a waypoint already at the place, adds the record,
// links it to the default group and reports the result. The menu flag is shared by the handlers
// and is passed on to the live map at each change.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtMark = T_NAV_TEXT_Mark;
static const ARRAY_OF_STRING_PTRS& s_txtWaypoint = T_NAV_TEXT_Waypoint;
T27(s_txtVesselPosition, "Vessel Position");
T27(s_txtDepthoraLive, "Depthora Live");
static const ARRAY_OF_STRING_PTRS& s_txtAtVessel = T_NAV_TEXT_AtVessel;
static const ARRAY_OF_STRING_PTRS& s_txtAnchorix = T_NAV_TEXT_Anchorix;
static const ARRAY_OF_STRING_PTRS& s_txtRecordTrailix = T_NAV_TEXT_RecordTrailix;
static const ARRAY_OF_STRING_PTRS& s_txtStopRecordingTrailix = T_NAV_TEXT_StopRecordingTrailix;
T27(s_txtNoFix, "GPS Fix required for this operation");
T27(s_txtExists, "Waypoint {XXX} already exists at this location");
T27(s_txtWaypointsFull, "No more waypoints can be saved. Out of waypoint memory.");
T27(s_txtWaypointCreated, "Waypoint {XXX} Created");
T27(s_txtAnchorixCreated, "Anchorix {XXX} Created");

// Change it through s_setMarkMenu, so that the live map hears of it. While the key handler builds
// the menu, the flag also records whether an entry beyond "Waypoint" was added.
static BOOLEAN s_bMarkMenu;

// The live map's ice mark closes the same menu: it is told whether the menu is up.
static void s_setMarkMenu(BOOLEAN bOpen)
{
  s_bMarkMenu = bOpen;
  T_NAV_vSetMarkMenuOpen(bOpen);
}

static bool s_fetchS32(const char* key, S32* p) { return H_DATABASE_bFetchS32(T_NAV_ITEM_id(key), p, nullptr, nullptr) == TRUE; }

// Metres to centimetres, at most 655.35 m.
static U16 s_depthCm(F32 metres)
{
  // The negated comparison also turns NaN into 0; a test for metres <= 0 would let it through.
  if (!(metres > 0)) return 0;
  // The limit is tested before the conversion because a U16 ends at 65535. A depth of 12.34 m
  // becomes 1234.
  return metres >= 655.35f ? 65535 : (U16)lrintf(metres * 100.0f);
}

// On failure the user has already been given the error text and the bad click, so callers just
// return.
static bool s_vessel(POINT* p)
{
  if (T_NAV_ITEM_bBoatPosition(p)) return true;
  T_NAV_vSetNavUIError(s_txtNoFix);
  T_NAV_ITEM_vClick(false);
  return false;
}

// Where a mark goes while the cursor is active: the chart, radar or 360 cursor (depth 0), or
// the sonar cursor with the depth under it. False (after the bad click) when there is none.
static bool s_cursorMark(POINT* p, U16* pDepth)
{
  const bool sonar = T_NAV_tSonarCalls().pfnIsMyCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT) == TRUE;
  // A chart, radar or 360 view takes precedence: if the sonar claims the cursor too, the mark
  // still gets depth 0 and the sonar items are not read.
  const bool chart = T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT) ||
                     T_NAV_tRadarCalls().pfnIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) || T_INFO_bIsMssView();
  F32 depth = 0;
  // The point can be half filled when the second fetch fails, so use it after a true result only.
  bool ok = s_fetchS32("ICLT", &p->y) && s_fetchS32("ICLN", &p->x);
  if (!chart && sonar)
    ok = ok && T_NAV_ITEM_bTrue("ICLV") &&
         H_DATABASE_bFetchFloat(FCC("ICDP"), &depth, nullptr, nullptr) == TRUE;
  // The position items alone are not enough: a view must also own the cursor, or a stored position
  // would be marked with no cursor to show for it.
  if (!ok || (!chart && !sonar)) {
    T_NAV_ITEM_vClick(false);
    return false;
  }
  *pDepth = chart ? 0 : s_depthCm(depth);
  return true;
}

static void s_note(const char* const* pText, U16 index)
{
  // One byte longer than the stored name, so the text stays terminated even when the record uses
  // its full length. An index without a record gives an empty name.
  char name[NAV_NAME_SIZE + 1] = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  if (w) memcpy(name, w->sName, NAV_NAME_SIZE);
  T_NAV_vSetNavUINote(pText, name, TRUE);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// A given name into the record: with bWide the wide-string copy of at most 11 bytes (a name of
// 16-bit characters keeps whole characters and its two-byte end), else at most 11 bytes as they are.
static void s_copyName(WAYPOINT* w, const char* pName, bool bWide)
{
  if (!pName) return;
  if (!bWide) {
    // The last byte is left alone and stays 0 from the cleared record, which ends a name of full
    // length.
    strncpy(w->sName, pName, NAV_NAME_SIZE - 1);
    return;
  }
  U_WSTRING_vw_strncpy(w->sName, pName, NAV_NAME_SIZE - 1, FALSE);
  w->sName[NAV_NAME_SIZE - 1] = 0;
  if (U_WSTRING_bIsUnicodeLanguage()) w->sName[NAV_NAME_SIZE - 2] = 0;
}

// Stores the mark; the position and depth are settled. bNamed: a name given by the caller
// (copied wide), else the picker's bytes.
static void s_store(const char* pName, U8 u8Icon, POINT pt, U16 u16Depth, bool bCursor, bool bNamed)
{
  // The Anchorix note depends on the route taken as well as on the icon: a mark that comes in
  // through T_NAV_vHandleNamedMarkWithoutUpdatingPos is reported as a plain waypoint whatever its
  // icon.
  const bool bAnchorixNote = bNamed;
  // An occupied place adds nothing. The note names the waypoint found there and the click is the
  // good one, so a duplicate does not count as a failure.
  const U16 existing = T_NAV_nFindWaypointAtPosition(pt, FALSE);
  if (existing != NAV_NO_WAYPOINT) {
    s_note(s_txtExists, existing);
    T_NAV_ITEM_vClick(true);
    return;
  }
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.bWpNotShared = T_NAV_bIsNotSharedLinkEX(DEFAULT_NAV_DATA_SPACE, (U16)T_NAV_GROUP_DATA_nGetDefaultGroup()) ? 1 : 0;
  w.u8Icon = u8Icon;
  w.u16Depth = u16Depth;
  w.pt = pt;
  s_copyName(&w, pName, bNamed);
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  // Leave before the group calls below, which would otherwise take the "none" value for a real
  // index.
  if (index == NAV_NO_WAYPOINT) {
    T_NAV_vSetNavUIError(s_txtWaypointsFull);
    T_NAV_ITEM_vClick(false);
    return;
  }
  const U16 link = index > 2999 ? (U16)0xFFFF : index;
  T_NAV_GROUP_vSetWaypointVisible(index);
  T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), link);
  T_NAV_GROUP_vSetCurrentHighlight(link);
  s_note(bAnchorixNote && u8Icon == CORVIO_ANCHORIX_ICON ? s_txtAnchorixCreated : s_txtWaypointCreated, index);
  if (bCursor) T_NAV_vUpdateCursorWaypoint(index);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vHandleNamedMarkWithIcon(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid)
{
  // Cleared first so that the early return below reports no position. It turns TRUE before s_store
  // runs, so it tells that a position was found, not that a waypoint was stored.
  if (bMarkValid) *bMarkValid = FALSE;
  const bool cursor = T_NAV_ITEM_bTrue("ICAC");
  POINT p = {};
  U16 depth = 0;
  if (cursor ? !s_cursorMark(&p, &depth) : !s_vessel(&p)) return;
  // The cursor's depth was settled together with its position; the boat's comes from 'IDEP', or is
  // 0 while that is invalid.
  if (!cursor) {
    F32 metres = 0;
    depth = T_NAV_ITEM_bValidFloat("IDEP", &metres) ? s_depthCm(metres) : 0;
  }
  if (bMarkValid) *bMarkValid = TRUE;
  if (ptMark) *ptMark = p;
  s_store(sWaypointName, u8Icon, p, depth, cursor, true);
}

void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid)
{
  // Without a position nothing happens, and *bMarkValid keeps whatever the caller put there.
  if (!ptMark) return;
  if (bMarkValid) *bMarkValid = TRUE;
  const bool cursor = T_NAV_ITEM_bTrue("ICAC");
  F32 metres = 0;
  const U16 depth = !cursor && T_NAV_ITEM_bValidFloat("IDEP", &metres) ? s_depthCm(metres) : 0;
  s_store(sWaypointName, u8Icon, *ptMark, depth, cursor, false);
}

BOOLEAN T_NAV_vGetPosBeforeMark(POINT* ptMark, BOOLEAN bVesselPosition)
{
  if (!ptMark) return FALSE;
  U16 depth = 0;
  // The cursor's depth is dropped here, since the caller receives the position alone. The sonar
  // cursor must still have a depth for the call to succeed.
  if (!bVesselPosition && T_NAV_ITEM_bTrue("ICAC")) return s_cursorMark(ptMark, &depth) ? TRUE : FALSE;
  return s_vessel(ptMark) ? TRUE : FALSE;
}

static U8 s_defaultIcon(void)
{
  U32 icon = 0;
  return T_NAV_ITEM_bValidU32("SWDI", &icon) ? (U8)icon : 0;
}

void T_NAV_vHandleMark(void)
{
  if (T_INFO_bIsMssView()) {
    U32 state = 0;
    F32 heading = 0;
    // The heading is demanded in the normal running state only; in other states, or when 'CCST' is
    // not valid, 'SNIM' alone decides.
    const bool needHeading = T_NAV_ITEM_bValidU32("CCST", &state) && state == STATE_NORMAL_RUN;
    if (!T_NAV_ITEM_bTrue("SNIM") || (needHeading && !T_NAV_ITEM_bValidFloat("IHDC", &heading))) {
      T_NAV_ITEM_vClick(false);
      return;
    }
  }
  // The switch encloses the whole mark. Keep any new early return out of this bracket, or the
  // update stays enabled.
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  T_NAV_vHandleNamedMarkWithIcon(nullptr, s_defaultIcon(), nullptr, nullptr);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
}

void T_NAV_vRemoveMarkMenu(void)
{
  // Menus are removed only while the flag is set, so a call without the Mark menu does not close
  // some other menu.
  if (s_bMarkMenu) {
    T_MENU_vRemoveMenus();
    U_MENU_bUnregisterFloatingMenu(s_txtMark);
  }
  s_setMarkMenu(FALSE);
}

void T_NAV_vHandleMarkPreCheck(void)
{
  T_NAV_vRemoveMarkMenu();
  POINT boat = {};
  // The position itself is not used; this is a test for a fix. A mark at the cursor therefore
  // needs a fix as well, and T_NAV_vHandleMark then looks up the place anew.
  if (!s_vessel(&boat)) return;
  if (T_NAV_ITEM_bTrue("STOS"))
    T_NAV_GROUP_vSelectWaypointIconForMark();
  else
    T_NAV_vHandleMark();
}

void T_NAV_vHandleMarkAtPosition(void)
{
  T_NAV_vRemoveMarkMenu();
  // With the picker on, no position is tested here. The fix check below belongs to the direct
  // mark.
  if (T_NAV_ITEM_bTrue("STOS")) {
    T_NAV_GROUP_vSelectWaypointIconForVesselMark();
    return;
  }
  POINT boat = {};
  if (!s_vessel(&boat)) return;
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  T_NAV_vHandleNamedMarkWithoutUpdatingPos(nullptr, s_defaultIcon(), &boat, nullptr);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
}

static BOOLEAN (*s_pfAutopilotEntries)(void) = nullptr;

void T_NAV_MARKS_vInstallAutopilotEntries(BOOLEAN (*pfRegister)(void)) { s_pfAutopilotEntries = pfRegister; }

static void s_registerMenu(void)
{
  U_MENU_bRegisterFloatingMenu(s_txtMark, T_NAV_vHandleMarkPreCheck, nullptr, FALSE, nullptr);
  U_MENU_bRegisterFloatingActionMenu(s_txtMark, s_txtWaypoint, nullptr, MENU_MARK_WAYPOINT, T_NAV_vHandleMarkPreCheck,
                                     FALSE, M_BASIC);
}

static void s_removeMenu(void)
{
  for (DB_TEXT_TABLE t : {s_txtWaypoint, s_txtAtVessel, s_txtAnchorix, s_txtRecordTrailix, s_txtStopRecordingTrailix})
    U_MENU_bUnregisterFloatingMenuItem(s_txtMark, t);
  U_MENU_bUnregisterFloatingMenu(s_txtMark);
  s_setMarkMenu(FALSE);
}

// Ice mode without a cursor opens a menu with the ice mark. If no Corvio was connected before, the
// mark is made directly. Otherwise the menu opens only when it has more to offer than "Waypoint".
void T_NAV_vHandleMarkKey(void)
{
  POINT boat = {};
  if (!s_vessel(&boat)) return;
  const bool cursor = T_NAV_ITEM_bTrue("ICAC");
  // Reset first, so that the test further down sees the entries of this press and not those of an
  // earlier one.
  s_setMarkMenu(FALSE);
  if (g_NAV_bInIceMode.load() && !cursor) {
    s_registerMenu();
    U_MENU_bRegisterFloatingActionMenu(s_txtMark, s_txtDepthoraLive, nullptr, MENU_MARK_DQLIVE_ICE,
                                       T_NAV_vHandleMarkDPLiveIce, FALSE, M_BASIC);
    s_setMarkMenu(TRUE);
    U_MENU_ActivateFloatingMenu(s_txtMark);
    return;
  }
  if (!U_NAV_CORVIO_bIsCorvioConnectedBefore()) {
    T_NAV_vHandleMarkPreCheck();
    s_removeMenu();
    return;
  }
  s_registerMenu();
  if (T_NAV_ITEM_bTrue("ICAC")) {
    U_MENU_bRegisterFloatingActionMenu(s_txtMark, s_txtVesselPosition, nullptr, MENU_MARK_VESSEL_POSITION,
                                       T_NAV_vHandleMarkAtPosition, FALSE, M_BASIC);
    s_setMarkMenu(TRUE);
  }
  // Called after s_registerMenu because the entries are added to the menu registered there. With
  // no function installed, the cursor alone decides whether a menu opens.
  if (s_pfAutopilotEntries && s_pfAutopilotEntries()) s_setMarkMenu(TRUE);
  if (s_bMarkMenu) {
    U_MENU_ActivateFloatingMenu(s_txtMark);
    return;
  }
  // "Waypoint" would be the single choice, so the menu is taken down unseen and the mark is made
  // at once.
  s_removeMenu();
  T_NAV_vHandleMarkPreCheck();
}

void T_NAV_MARKS_vResetForTest(void) { s_setMarkMenu(FALSE); }
