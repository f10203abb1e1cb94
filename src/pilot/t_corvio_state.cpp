// The autopilot's mode state (see t_corvio_state.h): the status change, the motor's
// status-change and operation-status messages, the auto-deploy boxes, the end of a navigation
// pause, the defaults and the getters.
#include "t_corvio_state.h"

#include <math.h>
#include <string.h>

#include <mutex>

#include "gp_error.h"
#include "gp_navig.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"  // the Mark menu's entries
#include "t_corvio_sim.h"
#include "t_messagebox.h"
#include "t_nav_alarm.h"
#include "t_nav_data_seam.h"
#include "t_corvio_nav.h"  // T_CORVIO_vSendPatternModeData
#include "t_nav_hotmenus.h"
#include "t_nav_marks.h"
#include "t_nav_progress.h"
#include "t_nav_route.h"
#include "t_nav_texts.h"
#include "t_nav_twr.h"
#include "t_nav.h"
#include "u_corvio.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS& s_txtCancelNavigation = T_NAV_TEXT_CancelNavigation;  // one table for every menu
static const char* const s_txtNavigationCancelled[27] = U_WSTRING_TEXT27("Navigation Cancelled");
static const char* const s_txtAnchorixCreated[27] = U_WSTRING_TEXT27("Anchorix {XXX} Created");

// These texts serve two purposes: T_CORVIO_vDisplayMessage shows one as a box's statement, and on
// KX_NO_DSPMSG it removes open boxes by matching the same string. A box built from a separate copy
// of the wording could stay open after the motor withdraws it.
static const char kArrivalTitle[] = "Corvio Arrival";
static const char kSpeed[] = "Speed Too Fast: Varek cannot Auto-Deploy";
static const char kFail[] = "Varek Unavailable: Varek cannot Auto-Deploy";
static const char kSpeed2[] = "Speed Too Fast: Vareks cannot Auto-Deploy";
static const char kFail2[] = "Vareks Unavailable: Vareks cannot Auto-Deploy";

// NO_WAYPOINT marks an index in s_mode as empty. LAST_SAVED_WAYPOINT is not an index but a
// request: s_startGoto replaces it with u16LastSavedWaypt.
enum : U16 { NO_WAYPOINT = 0xFFFF, LAST_SAVED_WAYPOINT = 0xFFFD };
enum { CANCEL_NOTE_SECONDS = 5 };
// The motor's distances arrive in tenths of a foot. They are kept as whole feet and written to the
// database in metres: 1234 becomes 123 ft, then about 37.49 m.
static const F32 kFootMetres = 0.3048f;

static CORVIO_MODE_STATE s_mode;
static std::mutex s_legLock;  // the leg's points and the active name, each read whole
// Indexed directly by CORVIO_LEG_POINT with no range check, so callers must pass a value below
// LEG_COUNT.
static POINT s_legPoints[LEG_COUNT];
// Not necessarily terminated: a 12-character name fills the field. Read it through
// T_CORVIO_vCopyActiveStr, which adds the NUL.
static char s_acActiveNameStr[12];

// Zeroing alone is not enough: 0 would pass every test against NO_WAYPOINT and read as waypoint or
// route 0, so the three indexes are set to 0xFFFF afterwards.
static void s_resetMode(void)
{
  s_mode = CORVIO_MODE_STATE{};
  s_mode.u16LastSavedWaypt = s_mode.u16TempWaypt = s_mode.u16ActiveRouteNdx = NO_WAYPOINT;
  std::lock_guard<std::mutex> hold(s_legLock);
  memset(s_legPoints, 0, sizeof s_legPoints);
  memset(s_acActiveNameStr, 0, sizeof s_acActiveNameStr);
}

void T_CORVIO_vResetMode(void) { s_resetMode(); }
// Hands out the live state, not a copy. A write through this pointer skips what
// T_CORVIO_vStatusChange does around a change: the database mirrors, the menu entries and the
// common ending.
CORVIO_MODE_STATE* T_CORVIO_pMode(void) { return &s_mode; }

void T_CORVIO_vSetLegPoint(CORVIO_LEG_POINT e, POINT pt)
{
  std::lock_guard<std::mutex> hold(s_legLock);
  s_legPoints[e] = pt;
}

POINT T_CORVIO_tLegPoint(CORVIO_LEG_POINT e)
{
  std::lock_guard<std::mutex> hold(s_legLock);
  return s_legPoints[e];
}

// A null name clears the field; a longer one is cut to 12 characters.
void T_CORVIO_vSetActiveStr(const char* pacName)
{
  std::lock_guard<std::mutex> hold(s_legLock);
  memset(s_acActiveNameStr, 0, sizeof s_acActiveNameStr);
  // the whole field may be name, with no NUL: copied as far as the name goes, the rest zero
  if (pacName) memcpy(s_acActiveNameStr, pacName, strnlen(pacName, sizeof s_acActiveNameStr));
}

// Copies at most u32Size - 1 bytes and always terminates. A size of 8 gives 7 characters and the
// NUL; a size of 20 gives the 12 stored bytes and the NUL at index 12. The destination therefore
// needs 13 bytes to take the longest name whole.
void T_CORVIO_vCopyActiveStr(char* pacDestStr, U32 u32Size)
{
  if (!pacDestStr || u32Size == 0) return;
  std::lock_guard<std::mutex> hold(s_legLock);
  const U32 n = u32Size - 1 < sizeof s_acActiveNameStr ? u32Size - 1 : (U32)sizeof s_acActiveNameStr;
  memcpy(pacDestStr, s_acActiveNameStr, n);
  pacDestStr[n] = '\0';
}

BOOLEAN T_CORVIO_bIsCorvioNavigating(void) { return s_mode.bNavigationActive; }
U32 T_CORVIO_u32GetTrailixTotalDistFt(void) { return s_mode.u32TotalDist; }
U32 T_CORVIO_u32GetTrailixTravelDistFt(void) { return s_mode.u32DistTraveled; }
BOOLEAN T_CORVIO_bGetSaveAnchorix(void) { return s_mode.bSaveAnchorix; }
BOOLEAN T_CORVIO_bGetSaveWptAtCircle(void) { return s_mode.bSaveWptAtCircle; }
// Read from the link state rather than s_mode. s_ftContour switches it off and s_ftContourCancel
// switches it back on.
BOOLEAN T_CORVIO_bBackTrack(void) { return T_CORVIO_pLink()->bRegisterBackTrack; }

// The getters as other tasks reach them.
static BOOLEAN s_flag(U32 e)
{
  switch (e) {
    case U_CORVIO_AUTOPILOT: return s_mode.bAutoPilotActive;
    case U_CORVIO_PAUSED: return s_mode.bNavigationPaused;
    case U_CORVIO_ANCHORIX: return s_mode.bAnchorixActive;
    case U_CORVIO_RECORDING: return s_mode.bRecordActive;
    default: return FALSE;
  }
}
static U32 s_value(U32 e)
{
  // Distances leave here in whole feet and the bearing in whole degrees. The anchorix index can be
  // 0xFFFF, meaning that none is saved, while an unknown selector gives 0, which a caller cannot
  // tell from a real zero.
  switch (e) {
    case U_CORVIO_ANCHORIX_INDEX: return s_mode.u16LastSavedWaypt;
    case U_CORVIO_TARGET_INDEX: return s_mode.u16TrailixTargetIndex;
    case U_CORVIO_BEARING: return s_mode.u32Bearing;
    case U_CORVIO_REMAINING: return s_mode.u32DistRemaining;
    case U_CORVIO_VERSION: return T_CORVIO_pLink()->u16CorvioSwVersion;
    case U_CORVIO_REMOTE_VERSION: return T_CORVIO_pLink()->u16RemoteSwVersion;
    case U_CORVIO_LINKED_ADDRESS: return T_CORVIO_u32LinkedMotorAddress();
    default: return 0;
  }
}
static POINT s_point(U32 e)
{
  switch (e) {
    case U_CORVIO_CURRENT_PT: return T_CORVIO_tLegPoint(LEG_CURRENT);
    case U_CORVIO_END_PT: return T_CORVIO_tLegPoint(LEG_END);
    case U_CORVIO_ORIGIN_PT: return T_CORVIO_tLegPoint(LEG_ORIGIN);
    case U_CORVIO_TARGET_PT: return T_CORVIO_tLegPoint(LEG_TARGET);
    default: return POINT{0, 0};
  }
}

void T_CORVIO_vInstallCalls(void)
{
  // Static, so the table stays valid after the return even if a receiver keeps the pointer. It is
  // filled and passed through T_CORVIO_CMD_vKeys before U_CORVIO_vInstallCalls receives it.
  static U_CORVIO_CALLS calls = {};
  calls.pfFlag = s_flag;
  calls.pfValue = s_value;
  calls.pfPoint = s_point;
  calls.pfActiveStr = T_CORVIO_vCopyActiveStr;
  calls.pfSetActiveStr = T_CORVIO_vSetActiveStr;
  calls.pfSendPatternModeData = T_CORVIO_vSendPatternModeData;
  T_CORVIO_CMD_vKeys(&calls);
  T_CORVIO_MENUS_vInstallCalls();
  U_CORVIO_vInstallCalls(&calls);
  T_NAV_MARKS_vInstallAutopilotEntries(T_CORVIO_bRegisterCorvioMarkMenu);
  T_NAV_DATA_vInstallFollowBackTrack([](U16 u16Trailix) { U_CORVIO_vFollowBackTrack(u16Trailix); });
}

// ---------------------------------------------------------------------------------------------
// Pieces of the status change

static U32 s_fetchU32(FOURCHARID key, U32 fallback = 0)
{
  // The fetch's result is not examined: v starts as the fallback, so a fetch that writes nothing
  // yields that value.
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

// The mode and its database mirror 'IPMD' change together here. Setting eActiveMode on its own
// would leave readers of the database with the old mode.
static void s_setMode(U32 m)
{
  s_mode.eActiveMode = m;
  H_DATABASE_bUpdateValueU32(FCC("IPMD"), m, P_NORMAL);
}

static void s_clearAlarms(void) { T_NAV_vUpdateCorvioAlarms(FALSE, FALSE); }

static void s_stopLeg(void)
{
  s_clearAlarms();
  T_NAV_vStopNavigating(FALSE, nullptr);
}

static void s_setOrigin(POINT pt) { T_CORVIO_vSetLegPoint(LEG_ORIGIN, pt); }

// Registration and removal name the same text table, user and window, so the removal finds the
// entry that was added. Callers pass TRUE again while the entry is already registered, for example
// when one navigation replaces another.
void T_CORVIO_vRegister_Cancel_Nav(BOOLEAN bActive)
{
  if (bActive)
    U_MENU_bRegisterHotActionMenu(s_txtCancelNavigation, nullptr, MENU_CANCEL_NAV, T_CORVIO_vCancelNavigation, FALSE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  else
    U_MENU_bUnregisterHotMenuItem(s_txtCancelNavigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
}

// The pairs in use are TRUE, TRUE when idle, TRUE, FALSE while recording, and FALSE, FALSE while
// navigating without a recording or after a disconnection that cut a recording short.
static void s_recordEntry(BOOLEAN bShow, BOOLEAN bActive) { T_CORVIO_REMOTE_vTrailixRecordMenu(bShow, bActive); }

// The save index of the travelled route: kept for a temporary route or one the motor built.
static U16 s_routeSaveIndex(void)
{
  // The condition groups as (temporary or from the motor) ? index : NO_WAYPOINT. Both flags must
  // still hold their values when this is called.
  return s_mode.bRouteIsTemporary || s_mode.bRouteFromUnified ? s_mode.u16ActiveRouteNdx : (U16)NO_WAYPOINT;
}

// The save comes first because it reads the route index and both flags. Clearing them beforehand
// would hand over NO_WAYPOINT and lose the fact that the route was temporary.
static void s_saveRouteAndEnd(void)
{
  T_NAV_vSaveChangedRouteAndEndNav(TRUE, nullptr, s_routeSaveIndex(), s_mode.bRouteIsTemporary);
  s_mode.u16ActiveRouteNdx = NO_WAYPOINT;
  s_mode.bRouteIsTemporary = s_mode.bRouteFromUnified = FALSE;
}

// A running route ends: flags off, alarms cleared, 'INIP' 0, saved and ended, the cancel entry removed.
static void s_endRunningRoute(void)
{
  s_mode.bRouteActive = s_mode.bNavigationActive = FALSE;
  s_clearAlarms();
  H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
  s_saveRouteAndEnd();
  T_CORVIO_vRegister_Cancel_Nav(FALSE);
}

// The flag is the guard and is cleared before the notification, so the end is reported once
// however many ending paths call this.
static void s_endFollowedTrailix(void)
{
  if (!s_mode.bPlayBackActive) return;
  s_mode.bPlayBackActive = FALSE;
  U_NAV_CORVIO_vTrlxNavEnded();
}

static void s_autopilotOff(void)
{
  s_mode.bAutoPilotActive = FALSE;
  H_DATABASE_bUpdateValueU32(FCC("IPAH"), 0, P_NORMAL);
}

// A param of 0xFFFD with waypoint 12 saved last goes to 12, while a param of 7 goes to 7. The
// leg's origin must be stored in LEG_ORIGIN before the status arrives, since the route is started
// from it.
static void s_startGoto(U16 param, U32 mode, bool wasActive)
{
  if (wasActive) s_stopLeg();
  const U16 wpt = param == LAST_SAVED_WAYPOINT ? s_mode.u16LastSavedWaypt : param;
  const POINT origin = T_CORVIO_tLegPoint(LEG_ORIGIN);
  T_NAV_bStartRouteWithWayptOrigin(wpt, &origin);
  s_mode.bNavigationActive = TRUE;
  s_mode.bPlayBackActive = FALSE;
  T_CORVIO_vRegister_Cancel_Nav(TRUE);
  s_setMode(mode);
}

static void s_anchorix(bool wasActive)
{
  if (wasActive) {
    // A route merely loses its active flag here, while any other navigation is stopped through
    // T_NAV_vStopNavigating. The index and save flags of the route are left as they are.
    if (s_mode.bRouteActive) {
      s_mode.bRouteActive = FALSE;
    } else {
      T_NAV_vStopNavigating(FALSE, nullptr);
    }
    s_mode.bNavigationActive = FALSE;
    s_endFollowedTrailix();
    s_clearAlarms();
  }
  // bNavigationActive was just cleared for the old mode and is set again for the hold.
  // bAnchorixActive is what later lets T_CORVIO_vCancelNavigationPause undo the hold's marks;
  // without it that block is skipped.
  s_mode.bNavigationActive = s_mode.bAnchorixActive = TRUE;
  T_CORVIO_vRegister_Cancel_Nav(TRUE);
  s_setMode(CORVIO_ANCHORIX_MODE);
}

// Makes the temporary waypoint of a hold permanent. With no temporary waypoint, or one that cannot
// be looked up, nothing is stored and just the save flag is cleared.
static void s_anchorixSave(void)
{
  WAYPOINT* w = s_mode.u16TempWaypt != NO_WAYPOINT ? T_NAV_pGetWaypoint(s_mode.u16TempWaypt) : nullptr;
  if (w) {
    // One byte longer than the stored name, and zeroed, so that a name filling its whole field is
    // still terminated for the note.
    char name[NAV_NAME_SIZE + 1] = {};
    memcpy(name, w->sName, NAV_NAME_SIZE);
    T_NAV_vSetNavUINote(s_txtAnchorixCreated, name, TRUE);
    WAYPOINT saved = *w;
    saved.u8Status = 1;  // the hide and not-shared bits are kept
    saved.bHide = 0;
    T_NAV_vSaveWaypoint(s_mode.u16TempWaypt, &saved, TRUE, FALSE);
    // Once the index is dropped, T_CORVIO_vCancelNavigationPause no longer finds a temporary
    // waypoint, so ending the hold neither puts the old status back nor deletes what was just
    // saved.
    s_mode.u16TempWaypt = NO_WAYPOINT;
  }
  s_mode.bSaveAnchorix = FALSE;
}

static void s_startTrailix(bool toStart, bool wasActive)
{
  if (wasActive) s_stopLeg();
  s_mode.bNavigationActive = s_mode.bPlayBackActive = TRUE;
  s_mode.bRegisterReverseNavigation = TRUE;
  T_CORVIO_vRegister_Cancel_Nav(TRUE);
  // LEG_FIRST and LEG_LAST must already hold the ends of the Trailix. Heading for its start takes
  // the first point as the end of the leg and the reverse mode; heading for its end takes the last
  // point and the forward mode.
  T_CORVIO_vSetLegPoint(LEG_END, T_CORVIO_tLegPoint(toStart ? LEG_FIRST : LEG_LAST));
  s_setMode(toStart ? CORVIO_TRAILIX_REV_MODE : CORVIO_TRAILIX_FWD_MODE);
}

// The cancelled note is held back once when the cancel came from the menu, and that flag is used
// up here. Otherwise it appears if 'INIP' is still 1, which is why the test precedes the write of
// 0 below.
static void s_routeCancel(void)
{
  if (s_mode.bCancelRouteMenuPressed)
    s_mode.bCancelRouteMenuPressed = FALSE;
  else if (s_fetchU32(FCC("INIP")) == 1)
    T_NAV_vSetNavUINoteWithTimeout(s_txtNavigationCancelled, nullptr, CANCEL_NOTE_SECONDS, FALSE);
  H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
  s_mode.bNavigationActive = s_mode.bRouteActive = FALSE;
  T_CORVIO_vCancelNavigationPause();
  s_clearAlarms();
  s_saveRouteAndEnd();
  T_CORVIO_vRegister_Cancel_Nav(FALSE);
  s_mode.bRegisterReverseNavigation = FALSE;
  // Runs after the route has been saved and ended. A set bInitiateRoute spares the last saved
  // route for this one cancel, as the flag is cleared straight afterwards.
  if (!s_mode.bInitiateRoute) T_NAV_vDeleteLastSavedRoute();
  s_mode.bInitiateRoute = FALSE;
}

static void s_ftContour(bool wasActive)
{
  if (wasActive) s_stopLeg();
  s_mode.bNavigationActive = s_mode.bFTContourActive = TRUE;
  T_CORVIO_vRegister_FTContour_Swiftel(FALSE, TRUE);
  s_setMode(CORVIO_CONTOUR_MODE);
  T_CORVIO_pLink()->bRegisterBackTrack = FALSE;
  if (s_fetchU32(FCC("IPMD")) == CORVIO_CIRCLE_MODE || s_mode.eActiveMode == CORVIO_CIRCLE_MODE) {
    T_CORVIO_vSendPatternModeData();
    s_mode.bSaveWptAtCircle = TRUE;
  }
  s_mode.bRegisterReverseNavigation = TRUE;
}

// Undoes s_ftContour: the two Swiftel flags are swapped back, backtrack is offered again and the
// reverse entry is withdrawn. The contour's end is reported here without testing bFTContourActive.
static void s_ftContourCancel(void)
{
  s_clearAlarms();
  T_CORVIO_vCancelNavigationPause();
  T_NAV_vStopNavigating(FALSE, nullptr);
  U_NAV_CORVIO_vOnFTCEnded();
  T_CORVIO_vRegister_FTContour_Swiftel(TRUE, FALSE);
  s_mode.bNavigationActive = s_mode.bFTContourActive = s_mode.bFTCinitiator = FALSE;
  T_CORVIO_pLink()->bRegisterBackTrack = TRUE;
  s_mode.bRegisterReverseNavigation = FALSE;
  s_mode.bSaveWptAtCircle = FALSE;
}

// Starting a recording ends a running navigation, and clearing bNavigationActive makes
// s_commonEnding take its idle branch. Stopping also ends a pause and reports the recording as
// finished. Any param other than 0 counts as a start.
static void s_recording(U16 param, bool wasActive)
{
  s_mode.bRecordActive = param ? TRUE : FALSE;
  if (s_mode.bRecordActive) {
    if (wasActive) {
      T_NAV_vStopNavigating(FALSE, nullptr);
      s_clearAlarms();
      s_mode.bNavigationActive = FALSE;
    }
    s_recordEntry(TRUE, FALSE);
  } else {
    T_CORVIO_vCancelNavigationPause();
    U_NAV_CORVIO_vTrlxRecordingEnded();
    s_recordEntry(TRUE, TRUE);
  }
  H_DATABASE_bUpdateValueBoolean(FCC("IPRA"), s_mode.bRecordActive, P_NORMAL);
}

// The param is passed by pointer because a refused request is turned into 0, and s_commonEnding
// must store that corrected value rather than the one received.
static void s_autopilot(U16* pParam, bool wasActive)
{
  const BOOLEAN wasOn = s_mode.bAutoPilotActive;
  if (T_CORVIO_pLink()->bNavAllowed) {
    const BOOLEAN on = *pParam ? TRUE : FALSE;
    // True only on the step from off to on. A new heading while the autopilot already runs updates
    // the database values below without tearing anything down.
    const BOOLEAN turnsOn = on && !s_mode.bAutoPilotActive;
    s_mode.bAutoPilotActive = on;
    if (turnsOn && wasActive) {
      T_CORVIO_vSetActiveStr(nullptr);
      s_setMode(CORVIO_MANUAL_MODE);
      T_CORVIO_vCancelNavigationPause();
      // A route has to be saved and its 'INIP' cleared, which s_saveRouteAndEnd and the write
      // above it do; other legs just stop. The entry removed at the end of this block is
      // registered again below, now for the autopilot.
      if (s_mode.bRouteActive) {
        H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
        s_mode.bRouteActive = FALSE;
        s_saveRouteAndEnd();
      } else {
        T_NAV_vStopNavigating(FALSE, nullptr);
      }
      s_mode.bNavigationActive = FALSE;
      s_endFollowedTrailix();
      s_clearAlarms();
      T_CORVIO_vRegister_Cancel_Nav(FALSE);
    }
  } else {
    s_mode.bAutoPilotActive = FALSE;
    *pParam = 0;
  }
  H_DATABASE_bUpdateValueU32(FCC("IPAH"), *pParam, P_NORMAL);
  if (s_mode.bAutoPilotActive) {
    // The param is the heading plus one, so that 0 can mean off: 91 puts 91 in 'IPAH' and 90 in
    // 'IPAO', and 1 gives 0. The autopilot is on here, so the param is at least 1 and the
    // subtraction cannot wrap.
    H_DATABASE_bUpdateValueU32(FCC("IPAO"), (U32)*pParam - 1, P_NORMAL);
    T_CORVIO_vRegister_Cancel_Nav(TRUE);
  } else if (wasOn && !s_mode.bNavigationActive) {
    // The motor ended the heading autopilot itself: nothing is left to cancel.
    T_CORVIO_vRegister_Cancel_Nav(FALSE);
  }
}

// DISCONNECTED and NAVIGATION_CANCELLED: every mode ends.
static void s_everythingEnds(bool disconnected)
{
  T_CORVIO_vSetActiveStr(nullptr);
  s_setMode(CORVIO_MANUAL_MODE);
  T_CORVIO_vCancelNavigationPause();
  // A route ends through its own path because it must be saved. That path clears bNavigationActive
  // itself, so the other branch is for navigation without a route.
  if (s_mode.bRouteActive) {
    s_endRunningRoute();
  } else if (s_mode.bNavigationActive) {
    s_mode.bNavigationActive = FALSE;
    s_stopLeg();
  }
  s_mode.bNavigationActive = FALSE;
  s_endFollowedTrailix();
  if (s_mode.bFTContourActive) {
    U_NAV_CORVIO_vOnFTCEnded();
    s_mode.bFTContourActive = s_mode.bFTCinitiator = FALSE;
  }
  if (s_mode.bRecordActive) {
    s_mode.bRecordActive = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("IPRA"), FALSE, P_NORMAL);
    U_NAV_CORVIO_vTrlxRecordingEnded();
    // After a cancel the record entry is offered again; after a disconnection it is hidden, there
    // being no motor to record with.
    s_recordEntry(disconnected ? FALSE : TRUE, disconnected ? FALSE : TRUE);
  }
  s_autopilotOff();
  // Cruise control and the high-speed bypass are not navigation modes, so a cancelled navigation
  // leaves them running. A lost link ends them too.
  if (disconnected) {
    CORVIO_LINK* l = T_CORVIO_pLink();
    l->bCruiseControlActive = FALSE;
    s_mode.bHighSpeedBypassActive = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("IPCA"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("IPHS"), FALSE, P_NORMAL);
  }
}

static void s_anchorixResume(U16 param)
{
  // A param other than 0 begins the pause, and 0 ends it. With the autopilot on, the value of
  // 'IPAH' is put aside and 0 shown meanwhile: 91 is stored, 0 is published, and 91 returns at the
  // end. bAutoPilotActive stays set throughout, which is how the second half knows to restore it.
  if (param) {
    if (s_mode.bAutoPilotActive) {
      s_mode.u32ResumeHeading = s_fetchU32(FCC("IPAH"));
      H_DATABASE_bUpdateValueU32(FCC("IPAH"), 0, P_NORMAL);
    }
    s_mode.bNavigationPaused = s_mode.bAnchorixActive = TRUE;
  } else {
    T_CORVIO_vCancelNavigationPause();
    if (s_mode.bAutoPilotActive) H_DATABASE_bUpdateValueU32(FCC("IPAH"), s_mode.u32ResumeHeading, P_NORMAL);
  }
}

static void s_lockout(bool command, U16 param)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  const BOOLEAN b = param ? TRUE : FALSE;
  // A reference, so one body serves both lockouts. The param is reduced to TRUE or FALSE before
  // the comparison, so repeated reports of the same state return without applying the lockouts
  // again.
  BOOLEAN& stored = command ? l->bInCmdLockout : l->bInPropLockout;
  if (b == stored) return;
  stored = b;
  T_CORVIO_vApplyLockouts();
}

static void s_commonEnding(U16 param, bool wasActive)
{
  H_DATABASE_bUpdateValueBoolean(FCC("IPNO"), s_mode.bNavigationActive, P_NORMAL);
  // A status case merely has to leave bNavigationActive right; this ending derives the record
  // entry, the manual mode and 'IPNO' from it. A mode set by a case does not survive if the flag
  // is FALSE here.
  if (s_mode.bNavigationActive) {
    if (!s_mode.bRecordActive) s_recordEntry(FALSE, FALSE);
    // The start time and the elapsed counters are reset only on the step from idle to navigating.
    // One navigation replacing another keeps counting from the first start.
    if (!wasActive) {
      s_mode.u32ActiveStartTime = s_fetchU32(FCC("IDTM"));
      H_DATABASE_bUpdateValueU32(FCC("IETM"), 0, P_NORMAL);
      H_DATABASE_bUpdateValueFloat(FCC("IDST"), 0, P_NORMAL);
    }
  } else {
    s_recordEntry(TRUE, s_mode.bRecordActive ? FALSE : TRUE);
    s_setMode(CORVIO_MANUAL_MODE);
  }
  s_mode.u16StatusParam = param;
}

void T_CORVIO_vStatusChange(U32 eStatusEnum, U16 u16StatusParam)
{
  // Taken before the switch because the cases overwrite the flag. They need the old value to know
  // whether a leg must be stopped, and s_commonEnding needs it to recognise a fresh start.
  const bool wasActive = s_mode.bNavigationActive;
  U16 param = u16StatusParam;
  switch (eStatusEnum) {
    case CORVIO_STATUS_none:
      // The same param again changes nothing, so even the common ending is skipped. A different
      // one goes through the ending and is remembered there.
      if (param == s_mode.u16StatusParam) return;
      break;
    case CORVIO_STATUS_GOWAYPT: s_startGoto(param, CORVIO_GOTO_WAYPT_MODE, wasActive); break;
    case CORVIO_STATUS_GOANCHORIX: s_startGoto(param, CORVIO_GOTO_ANCHORIX_MODE, wasActive); break;
    case CORVIO_STATUS_GOWAYPT_CANCEL:
      s_mode.bNavigationActive = FALSE;
      s_setOrigin(POINT{0, 0});
      s_stopLeg();
      T_CORVIO_vRegister_Cancel_Nav(FALSE);
      s_mode.bRegisterReverseNavigation = FALSE;
      break;
    case CORVIO_STATUS_ANCHORIX: s_anchorix(wasActive); break;
    case CORVIO_STATUS_ANCHORIX_SAVE: s_anchorixSave(); break;
    case CORVIO_STATUS_ANCHORIX_CANCEL:
      T_CORVIO_vCancelNavigationPause();
      s_mode.bNavigationActive = FALSE;
      T_NAV_vStopNavigating(FALSE, nullptr);
      T_CORVIO_vRegister_Cancel_Nav(FALSE);
      break;
    case CORVIO_STATUS_TRAILIX_TO_START: s_startTrailix(true, wasActive); break;
    case CORVIO_STATUS_TRAILIX_TO_END: s_startTrailix(false, wasActive); break;
    case CORVIO_STATUS_TRAILIX_CANCEL:
      s_mode.bNavigationActive = FALSE;
      T_CORVIO_vCancelNavigationPause();
      s_stopLeg();
      T_CORVIO_vRegister_Cancel_Nav(FALSE);
      s_mode.bRegisterReverseNavigation = FALSE;
      s_mode.bPlayBackActive = TRUE;  // so that the followed Trailix ends once
      s_endFollowedTrailix();
      break;
    case CORVIO_STATUS_TRAILIX_REVERSE: {
      // Forward turns into reverse, and whatever else is active turns into forward. LEG_END then
      // moves to the opposite end of the Trailix, and param carries the index of the new target
      // point.
      const bool toStart = s_mode.eActiveMode == CORVIO_TRAILIX_FWD_MODE;
      s_setMode(toStart ? CORVIO_TRAILIX_REV_MODE : CORVIO_TRAILIX_FWD_MODE);
      T_CORVIO_vSetLegPoint(LEG_END, T_CORVIO_tLegPoint(toStart ? LEG_FIRST : LEG_LAST));
      U_NAV_CORVIO_vTrlxNavReversed(toStart ? TRUE : FALSE, param);
      break;
    }
    case CORVIO_STATUS_ROUTE_TO_START:
    case CORVIO_STATUS_ROUTE_TO_END:
      // A param other than 0 leaves the running leg in place.
      if (param == 0 && wasActive) s_stopLeg();
      s_mode.bNavigationActive = s_mode.bRouteActive = TRUE;
      T_CORVIO_vRegister_Cancel_Nav(TRUE);
      s_mode.bRegisterReverseNavigation = TRUE;
      s_setMode(eStatusEnum == CORVIO_STATUS_ROUTE_TO_START ? CORVIO_ROUTE_REV_MODE : CORVIO_ROUTE_FWD_MODE);
      break;
    case CORVIO_STATUS_ROUTE_REVERSE:
      s_setMode(s_mode.eActiveMode == CORVIO_ROUTE_FWD_MODE ? CORVIO_ROUTE_REV_MODE : CORVIO_ROUTE_FWD_MODE);
      T_NAV_bReverseCurrentRoute();
      break;
    case CORVIO_STATUS_ROUTEPT_ARRIVAL: T_NAV_vOnArrival(nullptr); break;
    case CORVIO_STATUS_SKIP_ROUTEPT: T_NAV_vSkipCurrentRouteWaypoint(); break;
    case CORVIO_STATUS_ROUTE_CANCEL: s_routeCancel(); break;
    case CORVIO_STATUS_FTCONTOUR: s_ftContour(wasActive); break;
    case CORVIO_STATUS_FTCONTOUR_EXTEND:
      // bExtendInProgress keeps a repeated status from asking for a second extension while the
      // first is under way. A unit that is not the contour's initiator ignores the request.
      if (s_mode.bFTCinitiator && !s_mode.bExtendInProgress) {
        U_NAV_CORVIO_vExtendFTC();
        s_mode.bExtendInProgress = TRUE;
      }
      break;
    case CORVIO_STATUS_FTCONTOUR_REVERSE: s_setMode(CORVIO_CONTOUR_MODE); break;
    case CORVIO_STATUS_FTCONTOUR_CANCEL: s_ftContourCancel(); break;
    case CORVIO_STATUS_RECORDING: s_recording(param, wasActive); break;
    case CORVIO_STATUS_AUTOPILOT: s_autopilot(&param, wasActive); break;
    case CORVIO_STATUS_AUTOPILOT_RECORD:
      s_mode.bAutoPilotActive = s_mode.bRecordActive = TRUE;
      s_stopLeg();
      s_setMode(CORVIO_RECORD_MODE);
      break;
    case CORVIO_STATUS_CRUISECONTROL:
      T_CORVIO_pLink()->bCruiseControlActive = param ? TRUE : FALSE;
      T_CORVIO_vWriteOwnU32(FCC("IPCA"), param ? TRUE : FALSE);
      break;
    case CORVIO_STATUS_DISCONNECTED: s_everythingEnds(true); break;
    case CORVIO_STATUS_NAVIGATION_CANCELLED: s_everythingEnds(false); break;
    case CORVIO_STATUS_TWR_ERASED:
      if (s_mode.bPreloadActive) T_CORVIO_vPresetData(M_CORVIO, nullptr, nullptr, nullptr);
      break;
    case CORVIO_STATUS_ANCHORIX_RESUME: s_anchorixResume(param); break;
    case CORVIO_STATUS_PROP_LOCKOUT: s_lockout(false, param); break;
    case CORVIO_STATUS_COMMAND_LOCKOUT: s_lockout(true, param); break;
    case CORVIO_STATUS_MOTOR_STATE:
      T_CORVIO_pLink()->eMotorState = param;
      T_CORVIO_vSetupMotorStateMenus();
      H_DATABASE_bUpdateValueU32(FCC("IPMS"), param, P_NORMAL);
      break;
    case CORVIO_STATUS_HISPEED_BYPASS:
      s_mode.bHighSpeedBypassActive = param ? TRUE : FALSE;
      H_DATABASE_bUpdateValueBoolean(FCC("IPHS"), s_mode.bHighSpeedBypassActive, P_NORMAL);
      break;
    case CORVIO_STATUS_MESSAGE_DISPLAY: T_CORVIO_vDisplayMessage(param); break;
    default: break;  // no effect beyond the common ending
  }
  // Must follow the switch, as it reads the flags the cases have just set. param may differ from
  // the argument, since s_autopilot can set it to 0.
  s_commonEnding(param, wasActive);
  if (!s_mode.bNavigationActive) T_CORVIO_vReleaseSimCopy();  // the simulated motor follows nothing now
  if (T_CORVIO_bIsSimulated()) T_CORVIO_vSimModeChanged();
}

// Returns TRUE when a mode was cancelled. The autopilot is tested first because turning it on sets
// the manual mode, which the switch below treats as nothing to cancel.
BOOLEAN T_CORVIO_bCancelActiveMode(BOOLEAN bKeepRecording)
{
  if (s_mode.bAutoPilotActive) {
    T_CORVIO_vStatusChange(CORVIO_STATUS_AUTOPILOT, 0);
    return TRUE;
  }
  U32 status = CORVIO_STATUS_none;
  // The cancel statuses chosen below do not read their param; 255 just ends up as the remembered
  // u16StatusParam. Recording does read it, so there it becomes 0 for stop.
  U16 param = 255;
  switch (s_mode.eActiveMode) {
    case CORVIO_TRAILIX_REV_MODE: case CORVIO_TRAILIX_FWD_MODE: status = CORVIO_STATUS_TRAILIX_CANCEL; break;
    case CORVIO_ANCHORIX_MODE: status = CORVIO_STATUS_ANCHORIX_CANCEL; break;
    case CORVIO_GOTO_WAYPT_MODE: case CORVIO_GOTO_ANCHORIX_MODE: status = CORVIO_STATUS_GOWAYPT_CANCEL; break;
    case CORVIO_ROUTE_FWD_MODE: case CORVIO_ROUTE_REV_MODE: status = CORVIO_STATUS_ROUTE_CANCEL; break;
    case CORVIO_CONTOUR_MODE: case CORVIO_CIRCLE_MODE: status = CORVIO_STATUS_FTCONTOUR_CANCEL; break;
    case CORVIO_RECORD_MODE:
      if (bKeepRecording) return FALSE;
      status = CORVIO_STATUS_RECORDING, param = 0;
      break;
    default: return FALSE;
  }
  T_CORVIO_vStatusChange(status, param);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The end of a navigation pause

void T_CORVIO_vCancelNavigationPause(void)
{
  // A repeated call finds nothing left to undo, since the flags and restore values are cleared on
  // the way through; that is why so many endings can call this without checking first. The icon's
  // save is put off until the waypoint's fate is settled below.
  bool iconBack = false;
  WAYPOINT* w = s_mode.u16LastSavedWaypt != NO_WAYPOINT ? T_NAV_pGetWaypoint(s_mode.u16LastSavedWaypt) : nullptr;
  if (s_mode.bAnchorixActive) {
    s_mode.bAnchorixActive = s_mode.bNavigationPaused = FALSE;
    s_setOrigin(POINT{0, 0});
    H_DATABASE_bUpdateValueU32(FCC("IPSL"), 0xFFFF, P_NORMAL);
    T_CORVIO_pLink()->bMarkAnchorixMenu = TRUE;
    s_mode.bSaveAnchorix = FALSE;
    // The icon is stored plus one so that 0 can mean nothing to restore: 6 brings back icon 5, and
    // 1 brings back icon 0.
    if (s_mode.u8AnchorixIconRestore && w) {
      w->u8Icon = (U8)(s_mode.u8AnchorixIconRestore - 1);
      iconBack = true;
    }
    s_mode.u8AnchorixIconRestore = 0;
  }
  if (s_mode.u16TempWaypt != NO_WAYPOINT && s_mode.u8AnchorixStatusRestore) {
    WAYPOINT* t = T_NAV_pGetWaypoint(s_mode.u16TempWaypt);
    // Just the low six bits go back into the status, so a stored 0x41 restores 1. The test for 2
    // below looks at the whole stored value, not the masked one.
    if (t) t->u8Status = s_mode.u8AnchorixStatusRestore & 0x3F;
    // A stored 2 means the waypoint goes away with the hold. The early return matters: the save at
    // the end would otherwise write the waypoint just deleted.
    if (s_mode.u8AnchorixStatusRestore == 2) {
      T_NAV_bDeleteWaypoint(s_mode.u16LastSavedWaypt, TRUE);
      s_mode.u16TempWaypt = NO_WAYPOINT;
      s_mode.u8AnchorixStatusRestore = 0;
      return;
    }
    s_mode.u16TempWaypt = NO_WAYPOINT;
    s_mode.u8AnchorixStatusRestore = 0;
  }
  if (iconBack && w) {
    const WAYPOINT copy = *w;
    T_NAV_vSaveWaypoint(s_mode.u16LastSavedWaypt, &copy, TRUE, FALSE);
  }
}

// ---------------------------------------------------------------------------------------------
// The motor's auto-deploy boxes

void T_CORVIO_vDisplayMessage(U32 eMessage)
{
  static const char* const noPicture[1] = {nullptr};
  (void)noPicture;
  // The speed boxes have two buttons, Confirm on the left to clear and Deploy on the right to go
  // ahead. The failure boxes set no left button, and pLeft staying null turns the right one into
  // Confirm. An unknown message shows nothing.
  const char* statement = nullptr;
  const char* left = nullptr;
  MESSAGEBOX_FUNCTION pLeft = nullptr, pRight = nullptr;
  switch (eMessage) {
    case KX_NO_DSPMSG:
      for (const char* s : {kSpeed, kFail, kSpeed2, kFail2}) T_MESSAGEBOX_vRemoveAllMatching(s);
      return;
    case KX_DSP_AUTODEPLOY_SPD:
      statement = kSpeed, left = "Confirm", pLeft = T_CORVIO_vSendMessageBoxResponseSpeedClear;
      pRight = T_CORVIO_vSendMessageBoxResponseSpeedDeploy;
      break;
    case KX_DSP_AUTODEPLOY_FAIL: statement = kFail, pRight = T_CORVIO_vSendMessageBoxResponseFailClear; break;
    case KX_DSP_AUTODEPLOY_SPD2:
      statement = kSpeed2, left = "Confirm", pLeft = T_CORVIO_vSendMessageBoxResponseSpeed2Clear;
      pRight = T_CORVIO_vSendMessageBoxResponseSpeed2Deploy;
      break;
    case KX_DSP_AUTODEPLOY_FAIL2: statement = kFail2, pRight = T_CORVIO_vSendMessageBoxResponseFail2Clear; break;
    default: return;
  }
  const char* const lines[1] = {statement};
  const char* right = pLeft ? "Deploy" : "Confirm";
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(kArrivalTitle, lines, 1, left, right, pLeft, pRight, nullptr, 0,
                                                       TRUE, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Messages from the motor

BOOLEAN T_CORVIO_bGmsgStatusChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const U32* body = (const U32*)pMsgInfo->pStructMsg;
  if (!body) return TRUE;
  // One word carries both values, the status in the high half and the param in the low half:
  // 0x0005005B is status 5 with param 91. A message without a body is dropped above with no reply.
  const U32 status = *body >> 16;
  T_CORVIO_vStatusChange(status, (U16)(*body & 0xFFFF));
  U32 one = 1;
  // Sent after the change has been applied. An upload start has its own acknowledgement, though it
  // also passes through the status change, where no case handles it.
  T_CORVIO_vReply(pMsgInfo, status == CORVIO_STATUS_START_UPLOAD ? GMSG_ID_CORVIO_START_UPLOAD_ACK : GMSG_ID_CORVIO_ACK,
                  &DT_UNSIGNED32, &one);
  return TRUE;
}

// A link position in chart metres; FALSE when it does not convert.
static bool s_toMetres(S32 lat, S32 lon, POINT* pPt)
{
  // The link counts in 1/6000000 of a degree: 270000000 is 45 degrees. A 32-bit value can reach
  // about 357 degrees, hence the range check before the conversion.
  const POSITION pos = {lat / 6000000.0, lon / 6000000.0};
  if (pos.lat < -90 || pos.lat > 90 || pos.lon < -180 || pos.lon > 180) return false;
  return nv_DegrToMeter(&pos, pPt) == GP_SUCCESS;
}

// With x passed first, the angle is measured from the y axis towards x: a target straight along +x
// gives 90, and one along -x gives -90, which becomes 270. Two equal points give 0. The
// differences are taken in double so that far-apart coordinates cannot overflow.
static F32 s_courseDegrees(POINT from, POINT to)
{
  const double d = atan2((double)to.x - from.x, (double)to.y - from.y) * 180.0 / M_PI;
  return (F32)(d < 0 ? d + 360.0 : d);
}

static F32 s_fetchFloat(FOURCHARID key)
{
  F32 v = 0;
  H_DATABASE_bFetchFloat(key, &v, nullptr, nullptr);
  return v;
}

static void s_navigationUpdate(const GMSG_CORVIO_OPSTATUS* o, POINT pos)
{
  s_mode.u32DistRemaining = o->u32Distance2 / 10;
  H_DATABASE_bUpdateValueFloat(FCC("IBRG"), (F32)s_mode.u32Bearing, P_NORMAL);
  F32 course = s_fetchFloat(FCC("TRLX"));
  // bNewTarget is an index as well as a flag. When it is 0, pos is the boat's present position;
  // otherwise pos is the new target and this is its index.
  if (o->bNewTarget) {
    s_mode.u16TrailixTargetIndex = (U16)o->bNewTarget;
    // The old target becomes the origin of the new leg, so it must be read before LEG_TARGET is
    // overwritten.
    const POINT origin = T_CORVIO_tLegPoint(LEG_TARGET);
    T_CORVIO_vSetLegPoint(LEG_ORIGIN, origin);
    T_CORVIO_vSetLegPoint(LEG_TARGET, pos);
    // While a route runs, the course in 'TRLX' and the leg's origin are left untouched here.
    if (!s_mode.bRouteActive) {
      course = s_courseDegrees(origin, pos);
      H_DATABASE_bUpdateValueFloat(FCC("TRLX"), course, P_NORMAL);
      T_NAV_vUpdateCorvioOWT(origin, FALSE);
    }
  } else {
    T_CORVIO_vSetLegPoint(LEG_CURRENT, pos);
  }
  if (s_mode.bFTContourActive) {
    const POINT cur = T_CORVIO_tLegPoint(LEG_CURRENT), tgt = T_CORVIO_tLegPoint(LEG_TARGET);
    const double dist = hypot((double)tgt.x - cur.x, (double)tgt.y - cur.y);
    // The cross-track distance is the distance to the target times the sine of course minus
    // bearing. With course 90, bearing 60 and 100 to go it is 50; with bearing 120 it is -50.
    // Adding 360 before fmod keeps the angle from going negative.
    const double angle = fmod(course - (double)s_mode.u32Bearing + 360.0, 360.0) * M_PI / 180.0;
    H_DATABASE_bUpdateEverythingFloat(FCC("IXTE"), (F32)(sin(angle) * dist), P_NORMAL, D_DISTANCE, nullptr,
                                      DB_NEVER_STALE);
  }
}

static void s_reversed(const GMSG_CORVIO_OPSTATUS* o, POINT pos)
{
  // After a reversal the leg runs from the boat to pos, so the last known position becomes both
  // origin and start. That position comes from an earlier update, as this message brings the
  // target instead.
  const POINT cur = T_CORVIO_tLegPoint(LEG_CURRENT);
  T_CORVIO_vSetLegPoint(LEG_TARGET, pos);
  T_CORVIO_vSetLegPoint(LEG_ORIGIN, cur);
  T_CORVIO_vSetLegPoint(LEG_START, cur);
  s_mode.u16TrailixTargetIndex = (U16)(o->bNewTarget & 0xFFFF);
  H_DATABASE_bUpdateValueFloat(FCC("IBRG"), (F32)s_mode.u32Bearing, P_NORMAL);
  s_mode.u32DistRemaining = o->u32Distance2 / 10;
  H_DATABASE_bUpdateEverythingFloat(FCC("IDTG"), s_mode.u32DistRemaining * kFootMetres, P_NORMAL, D_DISTANCE,
                                    nullptr, DB_NEVER_STALE);
  if (!s_mode.bRouteActive) {
    H_DATABASE_bUpdateValueFloat(FCC("TRLX"), s_courseDegrees(cur, pos), P_NORMAL);
    T_NAV_vUpdateCorvioOWT(cur, FALSE);
  }
  // The status change comes last so that it finds the leg already turned round. The contour is
  // tested before the route, and a Trailix is what remains; its case passes the target index on.
  const U32 status = s_mode.bFTContourActive ? CORVIO_STATUS_FTCONTOUR_REVERSE
                     : s_mode.bRouteActive   ? CORVIO_STATUS_ROUTE_REVERSE
                                             : CORVIO_STATUS_TRAILIX_REVERSE;
  T_CORVIO_vStatusChange(status, s_mode.u16TrailixTargetIndex);
}

BOOLEAN T_CORVIO_bGmsgOpStatus(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_OPSTATUS* o = (const GMSG_CORVIO_OPSTATUS*)pMsgInfo->pStructMsg;
  POINT pos = {};
  // A message that arrives while nothing is active, or whose position does not convert, changes no
  // state but is still acknowledged below.
  if (o && (s_mode.bNavigationActive || s_mode.bRecordActive || s_mode.bAutoPilotActive) &&
      s_toMetres(o->s32Lat, o->s32Lon, &pos)) {
    s_mode.u32DistTraveled = o->u32Distance1 / 10;
    H_DATABASE_bUpdateValueFloat(FCC("IDST"), s_mode.u32DistTraveled * kFootMetres, P_NORMAL);
    s_mode.u32Bearing = o->u32Bearing / 10;
    switch (o->u32Command) {
      case 3: s_navigationUpdate(o, pos); break;
      case 11: s_reversed(o, pos); break;
      case 14:
        // In this command u32Distance2 carries the share of storage used, not a distance, so it is
        // not divided by 10.
        s_mode.u32PercentStored = o->u32Distance2;
        U_NAV_CORVIO_vTrlxRecordPoint(pos);
        break;
      case 46: case 47: case 48: H_DATABASE_bUpdateValueFloat(FCC("IBRG"), (F32)s_mode.u32Bearing, P_NORMAL); break;
      default: break;
    }
  }
  U32 one = 1;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ACK, &DT_UNSIGNED32, &one);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Defaults

void T_CORVIO_vSetDefaults(BOOLEAN bForceFactoryDefaults)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // A forced reset writes the settings at normal priority, an ordinary start at the
  // default-setting priority.
  const U32 prio = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  // 50 ft is 15.24 m and 528 ft, a tenth of a mile, is about 160.93 m.
  const F32 fifty = 50 * kFootMetres, backtrack = 528 * kFootMetres;
  H_DATABASE_bUpdateEverythingFloat(FCC("SIAA"), fifty, prio, D_DISTANCE, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SIOC"), fifty, prio, D_DISTANCE, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SIAP"), FALSE, prio, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  l->bAutoPropOn = FALSE;
  H_DATABASE_bUpdateEverythingFloat(FCC("SIBT"), backtrack, prio, D_DISTANCE, nullptr, DB_NEVER_STALE);
  const U32 state = s_fetchU32(FCC("CCST"));
  // Both simulated states start with navigation off, whatever the link says. Elsewhere it follows
  // whether a unit has been found.
  const BOOLEAN navEnabled =
      state == STATE_SIMULATION_CORVIO || state == STATE_POINT_OF_SALE_CORVIO ? FALSE : l->bUnitFound;
  H_DATABASE_bUpdateEverythingBoolean(FCC("SINE"), navEnabled, prio, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  l->bNavEnabled = navEnabled;
  // The found flags are forgotten only on a forced reset with no unit present. bPreviouslyFound
  // then guards the menu's removal, so it happens once.
  if (bForceFactoryDefaults && !l->bUnitFound) {
    H_DATABASE_bUpdateValueBoolean(FCC("SIUF"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("STIF"), FALSE, P_NORMAL);
    if (l->bPreviouslyFound) {
      T_CORVIO_vUnregisterSettingsMenu();
      l->bPreviouslyFound = FALSE;
    }
  }
  // Stamped from 'IDTM' at normal priority on every call, unlike the settings above, whose
  // priority depends on the kind of reset.
  H_DATABASE_bUpdateEverythingU32(FCC("SICT"), s_fetchU32(FCC("IDTM")), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
