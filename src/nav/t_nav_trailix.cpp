// The Trailix under the chart cursor (see the header).
#include "t_nav_trailix.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "l_mutex.h"
#include "l_sema.h"
#include "t_nav_alarm.h"
#include "t_nav_corvio.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_group.h"
#include "t_nav_group_bulk.h"
#include "t_nav_group_data.h"
#include "t_nav_items.h"
#include "t_nav_lines.h"
#include "t_nav_nbr.h"
#include "u_corvio_common.h"
#include "t_nav_trailix_nbr.h"
#include "t_nav_twr_track.h"
#include "u_nav.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Finds the Trailix near the chart cursor and carries out the choices of its hot list. 'ICIT'
// holds the selected number: T_NAV_vUpdateCursorTrailix writes it and builds the list, and the
// actions read it again when they run. Edit and delete refuse a Trailix that is being followed.
// Move and copy open a floating menu with sliders on 'IPID' and 'IPIO'; from these the working
// copy is shifted, then s_store saves it and ends the mode. The store and the working copy are
// changed under RES_NAV_DATA.
enum : U32 { NONE = 0xFFFF, TOO_FAR_SECONDS = 3, DIRECTION_PRIORITY = 1191, DISTANCE_PRIORITY = 1192, MOVE_PRIORITY = 1193,
             COPY_PRIORITY = 1194 };

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtTrailix, "Trailix");
T27(s_txtEdit, "Edit");
static const ARRAY_OF_STRING_PTRS& s_txtDelete = T_NAV_TEXT_Delete;
static const ARRAY_OF_STRING_PTRS& s_txtNavToStart = T_NAV_TEXT_NavigateToStart;
static const ARRAY_OF_STRING_PTRS& s_txtNavToEnd = T_NAV_TEXT_NavigateToEnd;
T27(s_txtMove, "Move");
T27(s_txtCopy, "Copy");
static const ARRAY_OF_STRING_PTRS& s_txtMoveTrailix = Move_Trailix;
static const ARRAY_OF_STRING_PTRS& s_txtCopyTrailix = Copy_Trailix;
T27(s_txtDirection, "Direction");
T27(s_txtDistance, "Distance");
T27(s_txtInUseEdit, "The selected data is in use and cannot be edited");
T27(s_txtInUseDelete, "This Trailix is in use and cannot be deleted");
T27(s_txtTooFar, "Selected location is too far for Corvio navigation");

// One range for each unit. 300 feet are 50 fathoms and a little over 91 metres, so these three
// rows describe the same reach and should be changed together.
static const MENU_LIMITS s_aDistanceLimits[] = {
    {U_FEET, 0.0f, 300.0f, 1.0f}, {U_METRES, 0.0f, 91.0f, 1.0f}, {U_FATHOMS, 0.0f, 50.0f, 1.0f}, {U_NONE, 0.0f, 10.0f, 1.0f}};
static const MENU_LIMITS s_aDirectionLimits[] = {{U_NONE, -180.0f, 180.0f, 5.0f}};

// The source of a running move or copy, NONE while the mode is off. It is kept apart from 'ICIT',
// so a changed selection does not change the source halfway.
static U32 s_u32MoveCopyTrlxId = NONE;

U32 T_NAV_nCursorTrailix(void) { return T_NAV_ITEM_u32("ICIT", NONE); }

U16 T_NAV_nNearByCursorTrailix(void)
{
  const LAYER_ID view = (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW);
  const S32 split = T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW);
  if (view == BIRDS_EYE_VIEW_PRIORITY) return NONE;
  // In the combined views only the left pane is ruled out; in the other panes the search goes on.
  if ((view == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY || view == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) &&
      split == SPLIT_LEFT_WINDOW)
    return NONE;
  S32 y = 0, x = 0;
  if (!H_DATABASE_bFetchS32(FCC("ICLT"), &y, nullptr, nullptr) || !H_DATABASE_bFetchS32(FCC("ICLN"), &x, nullptr, nullptr))
    return NONE;
  // A Trailix that is already selected wins without a search, so a closer neighbour does not
  // replace it while 'ICIT' names one.
  const U32 current = T_NAV_nCursorTrailix();
  if (current < NAV_MAX_TRAILIX) return (U16)current;
  const S32 scale = T_NAV_ITEM_s32("ICPM", 0);
  // The search reach shrinks as 'ICPM' grows and never falls below 5: 1024 gives 10240, 1048576
  // gives 10, and 4194304 gives 2, which is raised to 5. A missing or zero scale takes 5 directly
  // and avoids the division.
  S32 distance = scale > 0 ? 10485760 / scale : 5;
  if (distance < 5) distance = 5;
  return T_NAV_nFindNearbyTrailix(x, y, distance, distance);
}

// Compares contents and not numbers: count, name and points must all agree with the followed
// Trailix. A stored twin with the same name and points therefore counts as followed too.
BOOLEAN T_NAV_CORVIO_bIsTrailixUnderNavigation(U32 u32Index)
{
  const NAV_TRAILIX_FOLLOW& f = g_NAV_tNavTrlxData;
  const TRAILIX* t = u32Index < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(u32Index) : nullptr;
  if (!f.pTrailix || f.eTrlxType != TRAILIX_TYPE_REGULAR || !t) return FALSE;
  const U32 n = t->tHeader.nCount;
  // The counts are compared and bounded first, so the memcmp of the points stays inside both
  // arrays.
  if (n != f.pTrailix->tHeader.nCount || n > NAV_TRAILIX_POINTS) return FALSE;
  if (memcmp(t->tHeader.sName, f.pTrailix->tHeader.sName, NAV_NAME_SIZE) != 0) return FALSE;
  return memcmp(t->aTrackPoints, f.pTrailix->aTrackPoints, n * sizeof(POINT)) == 0 ? TRUE : FALSE;
}

// The two plain chart views count as a full window whatever 'CVAS' holds. Registering and
// unregistering the hot list both use this result, so they name the same pane.
static SPLIT_WINDOW_TYPE s_split(LAYER_ID view)
{
  if (view == CHART_VIEW_PRIORITY || view == CHART_ICE_VIEW_PRIORITY) return SPLIT_FULL_WINDOW;
  return (SPLIT_WINDOW_TYPE)T_NAV_ITEM_s32("CVAS", SPLIT_FULL_WINDOW);
}

void T_NAV_vUpdateCursorTrailix(U32 n)
{
  H_DATABASE_bUpdateEverythingU32(FCC("ICIT"), n, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const LAYER_ID view = (LAYER_ID)T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW);
  const SPLIT_WINDOW_TYPE split = s_split(view);
  if (n == NONE) {
    U_MENU_bUnregisterHotMenuItem(s_txtTrailix, view, split);
    return;
  }
  // The menu task reads the lists after this returns: they stay here.
  static DB_TEXT_TABLE texts[6];
  static MENU_FUNCTION actions[6];
  // Matched by position: only Delete asks for confirmation, and it stays at index 1 because the
  // optional choices are appended behind the two fixed ones.
  static const BOOLEAN confirm[6] = {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE};
  texts[0] = s_txtEdit, actions[0] = T_NAV_vEditCursorTrailix;
  texts[1] = s_txtDelete, actions[1] = T_NAV_vDeleteCursorTrailix;
  U32 count = 2;
  if (T_NAV_ITEM_bTrue("IPNE")) {
    texts[count] = s_txtNavToStart, actions[count++] = T_NAV_vNavigateToStartCursorTrailix;
    texts[count] = s_txtNavToEnd, actions[count++] = T_NAV_vNavigateToEndCursorTrailix;
  }
  // A followed Trailix is offered neither Move nor Copy, while Edit and Delete stay in the list
  // and refuse when chosen. The count ends at 2, 4 or 6.
  if (!T_NAV_CORVIO_bIsTrailixUnderNavigation(n)) {
    texts[count] = s_txtMove, actions[count++] = T_NAV_vShowMoveCursorTrailixMenu;
    texts[count] = s_txtCopy, actions[count++] = T_NAV_vShowCopyCursorTrailixMenu;
  }
  U_MENU_bRegisterHotActionListMenu(s_txtTrailix, nullptr, MENU_MARK, texts, actions, count, M_BASIC, view, split, FCC("ICIT"),
                                    confirm);
}

// ---- edit, delete, navigate ----

void T_NAV_vEditCursorTrailix(void)
{
  const U32 n = T_NAV_nCursorTrailix();
  if (n >= NAV_MAX_TRAILIX) return;
  // Tested when the key is pressed, since following may have begun after the list was built.
  if (T_NAV_CORVIO_bIsTrailixUnderNavigation(n)) {
    T_NAV_vSetNavUINote(s_txtInUseEdit, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_GROUP_vEditSelectedTrailix_Setup((U16)n, FALSE);
  T_NAV_ITEM_vClick(true);
}

void T_NAV_vDeleteCursorTrailix(void)
{
  const U32 n = T_NAV_nCursorTrailix();
  if (n >= NAV_MAX_TRAILIX) return;
  // The check and the deletion share one hold of the lock, so no other holder can change the
  // stored Trailix between them.
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (T_NAV_CORVIO_bIsTrailixUnderNavigation(n)) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vSetNavUINote(s_txtInUseDelete, nullptr, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  // The autopilot's delete comes first because it is given the stored record, which the next call
  // removes.
  U_CORVIO_vDeleteTrailix(T_NAV_pGetTrailix(n));
  T_NAV_bDeleteTrailix(n, FALSE);
  // Builds the Trailix's link word, so number 5 becomes 0x4C05, and takes it out of the groups
  // from the root down. Without this the tree would keep a link to a deleted record.
  T_NAV_GROUP_vDeleteAllInstancesFromGroup((U16)T_NAV_GROUP_DATA_nGetRootGroup(), (U16)((n & 0x31FF) | 0x4C00));
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vUpdateCursorTrailix(NONE);
  T_NAV_ITEM_vClick(true);
}

// Serves the hot list and the GoTo choices, which differ only in closing the menus first. A
// missing selection or a Trailix too far away ends in the refusing click, and nothing is followed.
static void s_navigate(bool bToStart)
{
  const U32 n = T_NAV_nCursorTrailix();
  if (n >= NAV_MAX_TRAILIX) {
    T_NAV_ITEM_vClick(false);
    return;
  }
  T_NAV_vSetTrailixClosest(n);
  if (!U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(n)) {
    T_NAV_vSetNavUINoteWithTimeout(s_txtTooFar, nullptr, TOO_FAR_SECONDS, FALSE);
    T_NAV_ITEM_vClick(false);
    return;
  }
  U_CORVIO_vFollowTrailix(n, bToStart ? TRUE : FALSE);
  T_NAV_ITEM_vClick(true);
}
void T_NAV_vNavigateToStartCursorTrailix(void) { s_navigate(true); }
void T_NAV_vNavigateToEndCursorTrailix(void) { s_navigate(false); }
void T_NAV_vGoToCursorTrailix_NavToStart(void)
{
  U_MENU_vClearMenus();
  s_navigate(true);
}
void T_NAV_vGoToCursorTrailix_NavToEnd(void)
{
  U_MENU_vClearMenus();
  s_navigate(false);
}

// ---- move and copy ----

static void s_moveCopyItems(float fDirection, float fDistance)
{
  T_NAV_ITEM_vFloat("IPID", fDirection, D_FLOAT);
  T_NAV_ITEM_vFloat("IPIO", fDistance, D_DISTANCE);
}

// Fixes the source, copies it, registers for the two items and only then writes their starting
// values, 0 degrees and 3 metres, so that M_NAV can be told of these as well.
void T_NAV_vInitMoveCopyTrailix(void)
{
  s_u32MoveCopyTrlxId = T_NAV_nCursorTrailix();
  L_MUTEX_LockWait(RES_NAV_DATA);
  const TRAILIX* t = s_u32MoveCopyTrlxId < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(s_u32MoveCopyTrlxId) : nullptr;
  // Without a source the copy is all zero, and its count of 0 keeps s_store from saving it.
  g_NAV_tMoveCopyTrlx = t ? *t : TRAILIX{};
  memset(g_NAV_tMoveCopyTrlx.tHeader.sName, 0, sizeof g_NAV_tMoveCopyTrlx.tHeader.sName);
  L_MUTEX_Unlock(RES_NAV_DATA);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPID"), M_NAV, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPIO"), M_NAV, TRUE, FALSE, FALSE);
  s_moveCopyItems(0.0f, 3.0f);
}

// Ends the mode in the reverse order: the mailboxes go first, so the values written back here
// start no further shift. It is the floating menu's handler and is also called by s_store; a
// second run leaves the same state.
void T_NAV_vResetMoveCopyTrailix(void)
{
  H_DATABASE_vUnregisterMailbox(FCC("IPID"), M_NAV);
  H_DATABASE_vUnregisterMailbox(FCC("IPIO"), M_NAV);
  s_moveCopyItems(0.0f, 3.0f);
  s_u32MoveCopyTrlxId = NONE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  g_NAV_tMoveCopyTrlx.tHeader.nCount = 0;
  g_NAV_tMoveCopyTrlx.tHeader.u32Visible = 0;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vShiftMoveCopyTrailix(void)
{
  if (s_u32MoveCopyTrlxId >= NAV_MAX_TRAILIX) return;
  F32 degrees = 0.0f, metres = 0.0f;
  if (!T_NAV_ITEM_bValidFloat("IPID", &degrees) || !T_NAV_ITEM_bValidFloat("IPIO", &metres)) return;
  const double direction = degrees * M_PI / 180.0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const TRAILIX* source = T_NAV_pGetTrailix(s_u32MoveCopyTrlxId);
  TRAILIX& c = g_NAV_tMoveCopyTrlx;
  // The equal counts show that the copy still belongs to the source. After a reset the copy's
  // count is 0, and a deleted or shortened source differs too; the copy is then left alone.
  if (source && source->tHeader.nCount != 0 && source->tHeader.nCount <= NAV_TRAILIX_POINTS &&
      c.tHeader.nCount == source->tHeader.nCount) {
    // One Mercator shift for the whole track (the scale at its first point), so its shape stays.
    const double k = U_NAV_u16ScalingMMPerKm(source->aTrackPoints[0].y) / 1024.0;
    // Directions run clockwise from north, so sine goes with x and cosine with y. With k = 2, 3
    // metres towards 90 degrees give dx = 6 and dy = 0.
    const S32 dx = (S32)lrint(metres * sin(direction) * k), dy = (S32)lrint(metres * cos(direction) * k);
    for (U32 i = 0; i < source->tHeader.nCount; i++)
      c.aTrackPoints[i] = POINT{source->aTrackPoints[i].x + dx, source->aTrackPoints[i].y + dy};
    // The corners were those of the unmoved points and have to follow the shift.
    T_NAV_CORVIO_vCalculateLLURPoints(&c);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_showMoveCopy(DB_TEXT_TABLE title, MENU_PRIORITY actionPriority, MENU_FUNCTION action)
{
  U_MENU_vClearMenus();
  // Runs before the sliders are registered, so the items they are bound to already hold their
  // starting values.
  T_NAV_vInitMoveCopyTrailix();
  U_MENU_bRegisterFloatingMenu(title, nullptr, T_NAV_vResetMoveCopyTrailix, FALSE, nullptr);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtDirection, nullptr, (MENU_PRIORITY)DIRECTION_PRIORITY, FCC("IPID"),
                                         s_aDirectionLimits, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterFloatingMenuSliderItem(title, s_txtDistance, nullptr, (MENU_PRIORITY)DISTANCE_PRIORITY, FCC("IPIO"),
                                         s_aDistanceLimits, nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterFloatingActionMenu(title, title, nullptr, actionPriority, action, FALSE, M_BASIC);
  U_MENU_ActivateFloatingMenu(title);
}
void T_NAV_vShowMoveCursorTrailixMenu(void) { s_showMoveCopy(s_txtMoveTrailix, (MENU_PRIORITY)MOVE_PRIORITY, T_NAV_vMoveCursorTrailix); }
void T_NAV_vShowCopyCursorTrailixMenu(void) { s_showMoveCopy(s_txtCopyTrailix, (MENU_PRIORITY)COPY_PRIORITY, T_NAV_vCopyCursorTrailix); }

// The caller holds RES_NAV_DATA during the scan. Slots with no points do not count, and the
// compare is bounded because a name that fills the field has no terminator.
static bool s_nameTaken(const char* pName)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t && t->tHeader.nCount != 0 && strncmp(t->tHeader.sName, pName, NAV_NAME_SIZE) == 0) return true;
  }
  return false;
}

// The working copy stored under a name, with its corners and a new id; the mode ends.
static void s_store(const char* pName)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  TRAILIX& c = g_NAV_tMoveCopyTrlx;
  memset(c.tHeader.sName, 0, sizeof c.tHeader.sName);
  memcpy(c.tHeader.sName, pName, strnlen(pName, NAV_NAME_SIZE));
  T_NAV_CORVIO_vCalculateLLURPoints(&c);
  U_CORVIO_COMMON_vGenerateTrailixUID(&c);
  // A copy without points is not stored, yet the mode still ends below.
  if (c.tHeader.nCount != 0) T_NAV_u16SaveTrailixFromCopyMove(&c);
  L_MUTEX_Unlock(RES_NAV_DATA);
  // Called after the unlock because the reset takes the same lock itself, and after the save
  // because it sets the copy's count to 0.
  T_NAV_vResetMoveCopyTrailix();
  T_NAV_vUpdateCursorTrailix(NONE);
}

void T_NAV_vCopyCursorTrailix(void)
{
  U_MENU_vClearMenus();
  U32 number = T_NAV_ITEM_u32("SIID", 1) + 1;
  char name[NAV_NAME_SIZE + 1] = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  // 9999 tries reach each number from 1 to 9999 once. With 'SIID' at 7 the first try is TX0008,
  // then TX0009 if that is taken; with 'SIID' at 9999 the search wraps to TX0001.
  for (U32 tries = 0; tries < 9999; tries++) {
    if (number > 9999 || number == 0) number = 1;
    snprintf(name, sizeof name, "TX%04u", number);
    if (!s_nameTaken(name)) break;
    number++;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_ITEM_vU32("SIID", number - 1);
  s_store(name);
}

void T_NAV_vMoveCursorTrailix(void)
{
  U_MENU_vClearMenus();
  char name[NAV_NAME_SIZE + 1] = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  TRAILIX* source = s_u32MoveCopyTrlxId < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(s_u32MoveCopyTrlxId) : nullptr;
  if (source && source->tHeader.nCount != 0) {
    // The name is taken before the deletion, as source points into the store. Deleting before
    // s_store runs also frees a slot, so a move works when the store is full.
    memcpy(name, source->tHeader.sName, NAV_NAME_SIZE);
    U_CORVIO_vDeleteTrailix(source);
    T_NAV_bDeleteTrailix(s_u32MoveCopyTrlxId, FALSE);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  s_store(name);
}
