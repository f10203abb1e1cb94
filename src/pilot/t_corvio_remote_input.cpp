// The remote panel's key handler (task 67): EXIT back to the block, the +/- keys on the control
// blocks with the long press of the autopilot block, the cursor keys through the entries.
#include "h_database.h"
#include "l_timer.h"
#include "t_btnc_anchor.h"
#include "t_btnc_quandel.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_navops.h"
#include "t_corvio_record.h"
#include "t_corvio_remote_int.h"
#include "t_menu.h"
#include "t_nav_targets.h"
#include "u_corvio.h"
#include "u_menu.h"
#include "u_quandel_control_profile.h"

// Turns the key messages sent to the remote panel into actions on the shared panel state, answered
// by a good or bad click and usually a redraw. T_CORVIO_REMOTE_vHandleKey sorts by key: EXIT
// resets the highlight, +/- goes to the Pellor or the autopilot handler by bSelectPellor, and the
// cursor keys move the highlight or work the entry under it. Control block actions are the
// functions that T_CORVIO_REMOTE_vBindControls stored in the state, so they are tested for null
// before a call. Press and release form pairs: the press leaves flags or a start tick behind, and
// the release reads and clears them.
enum : U32 { LABEL_1 = 49, PELLOR_PAGE = 8, CORVIO_PAGE = 5 };

static CORVIO_REMOTE_STATE& S(void) { return *T_CORVIO_REMOTE_pState(); }
static void s_click(BOOLEAN ok)
{
  if (ok)
    T_CORVIO_REMOTE_vGoodClick();
  else
    T_CORVIO_REMOTE_vBadClick();
}
static BOOLEAN s_isBlock(U32 e) { return e == CorvioRemote_Prop_Combo || e == PellorRemote_Combo; }

// Index and item change together, because some handlers test u32ActiveMenuIndex and others
// eActiveMenuItem. Index 0 is the control block, which T_CORVIO_REMOTE_vBuildEntries adds first.
void T_CORVIO_REMOTE_vResetToBlock(void)
{
  S().u32ActiveMenuIndex = S().u32TopMenuIndex = 0;
  S().eActiveMenuItem = S().bSelectPellor ? PellorRemote_Combo : CorvioRemote_Prop_Combo;
}

static void s_exit(void)
{
  T_CORVIO_REMOTE_vGoodClick();
  T_CORVIO_REMOTE_vResetToBlock();
  U_KEYBOARD_bUnregisterKeys(M_CORVIO_REMOTE, KEY_BIT_EXIT);
  S().bExitKeyRegistered = FALSE;
  T_CORVIO_REMOTE_vRedraw();
}

// ---- +/- keys

static void s_pellorZoom(const MSG_KEY_CHANGE* k)
{
  const BOOLEAN in = k->key == KEY_BIT_ZOOM_IN;
  const COMBO_BOX_ACTION& a = in ? S().sPellorComboBoxParams.comboBox.top : S().sPellorComboBoxParams.comboBox.lower;
  BOOLEAN& held = in ? S().bPellorZoomInKeyPressed : S().bPellorZoomOutKeyPressed;
  const BOOLEAN onBlock = S().eActiveMenuItem == PellorRemote_Combo;
  if (k->state == KEY_DOWN) {
    if (!onBlock) return;
    // Repeats of a held key arrive here as further presses. The bound line functions absorb them,
    // sending their command on the first call only.
    if (a.fnSelected) a.fnSelected();
    held = TRUE;
  } else {
    if (onBlock && a.fnRelease) a.fnRelease();
    held = FALSE;
  }
  T_CORVIO_REMOTE_vRedraw();
}

// Tells which presses must wait for the release, when it is known whether they were short or long:
// plus in the PROP and HSB states, minus in HSB only. Minus in PROP therefore acts at once on the
// press.
static BOOLEAN s_timed(BOOLEAN in)
{
  const U32 st = S().eComboBoxState;
  return (in && (st == COMBO_STATE_PROP || st == COMBO_STATE_HSB)) || (!in && st == COMBO_STATE_HSB);
}

static void s_corvioZoomPress(BOOLEAN in)
{
  if (S().bComboBoxDisabled || !S().bPropMenuEnabled) {
    T_CORVIO_REMOTE_vBadClick();
    return;
  }
  // A +/- press from another entry first moves the highlight to the block and then still acts on
  // it. The release needs index 0 to finish a timed press.
  if (!s_isBlock(S().eActiveMenuItem)) T_CORVIO_REMOTE_vResetToBlock();
  if (s_timed(in)) {
    U32 none = 0;
    // The tick is stored only over 0. Repeats thus keep the time of the first press, and
    // PRESS_DONE stays in place until the release, so one hold cannot send the bypass twice.
    T_CORVIO_REMOTE_PressStart().compare_exchange_strong(none, (U32)L_CLOCK_qwGetTimeInMillis());
    return;
  }
  const COMBO_BOX_ACTION& a = in ? S().sComboBoxParams.top : S().sComboBoxParams.lower;
  if (S().bRepeatKey && a.fnSelected) a.fnSelected();
  // Outside the CRUISE state the first press clears the flag and repeats do nothing until the
  // release sets it again. In CRUISE it stays set, so a held key steps the target on each repeat.
  if (S().eComboBoxState != COMBO_STATE_CRUISE) S().bRepeatKey = FALSE;
  T_CORVIO_REMOTE_vRedraw();
}

static void s_corvioZoomRelease(BOOLEAN in)
{
  std::atomic<U32>& start = T_CORVIO_REMOTE_PressStart();
  const U32 st = S().eComboBoxState;
  if (!in && S().bComboBoxDisabled) T_CORVIO_REMOTE_vBadClick();
  if (S().u32ActiveMenuIndex == 0 && (st == COMBO_STATE_PROP || st == COMBO_STATE_HSB) && (in || st == COMBO_STATE_HSB)) {
    // Reading and clearing in one atomic step settles who owns the press. If
    // T_CORVIO_REMOTE_vCompleteLongPress claimed it first, t is PRESS_DONE and neither branch
    // below acts.
    U32 t = start.exchange(0);
    const COMBO_BOX_ACTION& a = in ? S().sComboBoxParams.top : S().sComboBoxParams.lower;
    // The unsigned difference stays right when the 32-bit tick wraps: from 0xFFFFFF00 to
    // 0x00000100 gives 512 ms, a long press. Exactly 500 ms still counts as short and runs the
    // bound step.
    if (t != 0 && t != PRESS_DONE && (U32)L_CLOCK_qwGetTimeInMillis() - t > LONG_PRESS_MS)
      U_CORVIO_vSendHighSpeedBypassSetting();
    else if (t != PRESS_DONE && a.fnSelected)
      a.fnSelected();
  }
  // Also clears a tick the branch above did not take, for instance when the block's state changed
  // during the hold. Otherwise the next press could not record its start.
  start = 0;
  S().bRepeatKey = TRUE;
  T_CORVIO_REMOTE_vRedraw();
}

// ---- Cursor keys

static void s_up(void)
{
  CORVIO_REMOTE_STATE& s = S();
  const U32 C = s.u32MenuItemCount;
  const BOOLEAN pellor = s.aMenuItemList[0] == PellorRemote_Combo;
  if (s.u32ActiveMenuIndex == 0) {
    // UP on the block wraps to the last entry. The count is at least 1 here, since the block
    // itself is in the list.
    s.u32ActiveMenuIndex = C - 1;
    s.u32TopMenuIndex = 0;
    // Scrolls so that the last entry is the bottom one. With 9 entries the top becomes 4 and
    // s_visibleRange then gives 8 as the bottom; with 6 entries all fit and the top stays 0.
    if (!pellor && C + 2 > PELLOR_PAGE) s.u32TopMenuIndex = C - CORVIO_PAGE;
    if (pellor && C > PELLOR_PAGE) s.u32TopMenuIndex = C - PELLOR_PAGE;
  } else if (s.u32ActiveMenuIndex == s.u32TopMenuIndex) {
    s.u32ActiveMenuIndex--;
    // Top index 1 is skipped on the autopilot list, mirroring the jump from 0 to 2 in s_down.
    // Going up from entry 2 at the top gives active 1 and top 0.
    s.u32TopMenuIndex = !pellor && s.u32ActiveMenuIndex == 1 ? 0 : s.u32ActiveMenuIndex;
  } else {
    s.u32ActiveMenuIndex--;
  }
}

// Relies on u32BottomMenuIndex from the last build of the list to decide when to scroll. DOWN on
// the last entry returns to the block with the list scrolled to the start.
static void s_down(void)
{
  CORVIO_REMOTE_STATE& s = S();
  if (s.u32ActiveMenuIndex + 1 >= s.u32MenuItemCount) {
    s.u32ActiveMenuIndex = s.u32TopMenuIndex = 0;
  } else if (s.u32ActiveMenuIndex == s.u32BottomMenuIndex) {
    s.u32ActiveMenuIndex++;
    const BOOLEAN corvio = s.aMenuItemList[0] == CorvioRemote_Prop_Combo;
    // Example for the autopilot list: with top 0 and bottom 5, DOWN on entry 5 makes 6 active and
    // the top 2, for which s_visibleRange gives bottom 6.
    s.u32TopMenuIndex = s.u32TopMenuIndex == 0 && corvio ? 2 : s.u32TopMenuIndex + 1;
  } else {
    s.u32ActiveMenuIndex++;
  }
}

// The flag makes s_cursor ignore repeats until the key is released, so holding RIGHT runs the
// action once.
static void s_single(void (*fn)(void))
{
  S().bSinglePressActionStarted = TRUE;
  fn();
  T_CORVIO_REMOTE_vGoodClick();
}
static void s_checked(BOOLEAN (*fn)(void))
{
  // Set before the outcome is known, so a refused action also gives one bad click per press and
  // not one per repeat.
  S().bSinglePressActionStarted = TRUE;
  if (!fn()) {
    T_CORVIO_REMOTE_vBadClick();
    return;
  }
  T_CORVIO_REMOTE_vGoodClick();
}

// A choice of a two-way selector stepped and written; FALSE beyond the first or last.
static BOOLEAN s_stepChoice(FOURCHARID key, int dir)
{
  U32 v = 0;
  T_CORVIO_REMOTE_bReadU32(key, &v);
  // Any stored value other than 0 counts as 1. From 1, RIGHT gives 2 and is refused, while LEFT
  // writes 0.
  const S32 n = (S32)(v ? 1 : 0) + dir;
  if (n < 0 || n > 1) return FALSE;
  H_DATABASE_bUpdateValueU32(key, (U32)n, P_NORMAL);
  return TRUE;
}

static BOOLEAN s_stepDownrigger(int dir)
{
  const M_SELECTION_BOX_PARAMETERS& p = S().sPellorActiveDownriggerParams;
  U32 label = LABEL_1;
  T_CORVIO_REMOTE_bReadU32(FCC("OTDR"), &label);
  S32 at = -1;
  for (U32 i = 0; i < p.numberSelections; i++)
    if (p.pSelectionValueArray[i] == label) at = (S32)i;
  const S32 n = at + dir;
  // The test of at is needed on its own: for a label not in the list, at is -1 and RIGHT would
  // give a valid looking 0. With choices 49 and 51 and label 49, RIGHT writes 51.
  if (at < 0 || n < 0 || n >= (S32)p.numberSelections) return FALSE;
  H_DATABASE_bUpdateValueU32(FCC("OTDR"), p.pSelectionValueArray[n], P_NORMAL);
  return TRUE;
}

static void s_jumpSub(DB_TEXT_TABLE t)
{
  T_MENU_vSetJumpReady(TRUE);
  T_MENU_vJumpIntoSubMenu(t, TRUE);
}

static jsonDeviceId s_device(void)
{
  U32 label = LABEL_1;
  T_CORVIO_REMOTE_bReadU32(FCC("OTDR"), &label);
  return U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)label);
}

static void s_block(U32 dir)
{
  const BOOLEAN right = dir == CURSOR_EAST;
  const COMBO_BOX_ACTION& a = right ? S().sComboBoxParams.right : S().sComboBoxParams.left;
  if (S().bComboBoxDisabled) {
    T_CORVIO_REMOTE_vBadClick();
    return;
  }
  if (a.fnSelected) {
    // Remembered so that s_cursorRelease picks the release function of the same side.
    S().u32LastCursorKey = dir;
    a.fnSelected();
    if (a.bContinuousAction) S().bContinuousPressStarted = TRUE;
    // Jog actions are not bound as continuous, so they need this flag to keep a held key from
    // jogging again.
    if (S().eComboBoxState == COMBO_STATE_JOG) S().bSinglePressActionStarted = TRUE;
  }
  T_CORVIO_REMOTE_vGoodClick();
}

extern const ARRAY_OF_STRING_PTRS Pellor;

// RIGHT on an entry; FALSE: a bad click was given.
static BOOLEAN s_right(U32 e)
{
  switch (e) {
    // s_single and s_checked give their own click, hence the direct return. The cases that break
    // share the good click at the end.
    case CorvioRemote_Varek_Down: s_single(T_BTNC_vVarekDeploy); return TRUE;
    case CorvioRemote_Varek_Pause: s_single(T_BTNC_vVarekPause); return TRUE;
    case CorvioRemote_Varek_Up: s_single(T_BTNC_vVarekRetract); return TRUE;
    case CorvioRemote_Motor_Stow: s_single(U_CORVIO_vStowMotor); return TRUE;
    case CorvioRemote_Motor_Deploy: s_single(U_CORVIO_vDeployMotor); return TRUE;
    case CorvioRemote_Motor_Pause: s_single(U_CORVIO_vPauseMotor); return TRUE;
    case CorvioRemote_Cancel_Navigation: s_checked(T_CORVIO_bCancelNavigation); return TRUE;
    case CorvioRemote_Anchorix: s_checked(T_CORVIO_bStartAnchorix); return TRUE;
    case CorvioRemote_Resume_Navigation: s_checked(T_CORVIO_bResumeNavigation); return TRUE;
    case CorvioRemote_Auto_Pilot: s_checked(T_CORVIO_bStartAutoPilot); return TRUE;
    case CorvioRemote_Backtrack: s_checked(T_CORVIO_bStartBackTrack); return TRUE;
    case CorvioRemote_Trailix_Record: s_single([] { U_CORVIO_vRecord(TRUE); }); return TRUE;
    case CorvioRemote_Trailix_Stop_Record: s_single([] { U_CORVIO_vRecord(FALSE); }); return TRUE;
    case CorvioRemote_Save_Anchorix: s_single(T_CORVIO_vSaveAnchorix); return TRUE;
    case CorvioRemote_Save_Waypoint_At_Circle: s_single(T_NAV_vSaveWaypointAtCircle); return TRUE;
    case PellorRemote_Depth_Presets: s_jumpSub(Goto_Depth_Presets); break;
    case PellorRemote_Auto_Up:
      // With fewer than two units connected there is nothing to choose, so the command runs
      // directly; otherwise the submenu opens.
      if (T_BTNC_u32PellorConnectedNum() < 2)
        T_BTNC_vMenuQuandelAutoUp();
      else
        s_jumpSub(Auto_Up);
      break;
    case PellorRemote_Water_Zero: T_BTNC_vPellorSetWaterZero(s_device()); break;
    case PellorRemote_Cycle_Mode: s_jumpSub(Cycle_Mode); break;
    case PellorRemote_Bottom_Track: s_jumpSub(Bottom_Tracking); break;
    case PellorRemote_Pellor_Controls: T_MENU_vJumpIntoTabMenu(Pellor); break;
    default: T_CORVIO_REMOTE_vBadClick(); return FALSE;
  }
  T_CORVIO_REMOTE_vGoodClick();
  return TRUE;
}

static void s_trim(U32 dir)
{
  const CONTINUOUS_ACTION& a = dir == CURSOR_EAST ? S().sTrimParams.right : S().sTrimParams.left;
  if (!a.fnSelected) return;
  S().u32LastCursorKey = dir;
  a.fnSelected();
  S().bContinuousPressStarted = TRUE;
  T_CORVIO_REMOTE_vGoodClick();
}

static void s_leftRight(U32 dir)
{
  const U32 e = S().eActiveMenuItem;
  const int step = dir == CURSOR_EAST ? 1 : -1;
  BOOLEAN ok = TRUE;
  if (e == CorvioRemote_Prop_Combo) {
    s_block(dir);
  } else if (e == CorvioRemote_Prop_Trim) {
    s_trim(dir);
  } else if (e == CorvioRemote_Prop_Control || e == CorvioRemote_Cruise_Control) {
    ok = s_stepChoice(e == CorvioRemote_Prop_Control ? FCC("IPRP") : FCC("IPCA"), step);
    s_click(ok);
  } else if (e == PellorRemote_Active_Downrigger) {
    ok = s_stepDownrigger(step);
    // Entries handled up to here have a use for both directions. All others are started with
    // RIGHT, and LEFT on them is refused.
    s_click(ok);
  } else if (dir == CURSOR_EAST) {
    ok = s_right(e);
  } else {
    T_CORVIO_REMOTE_vBadClick();
    ok = FALSE;
  }
  if (ok) T_CORVIO_REMOTE_vRedraw();
}

static void s_cursorRelease(void)
{
  CORVIO_REMOTE_STATE& s = S();
  s.bSinglePressActionStarted = FALSE;
  // Ends a held steer or trim. The entry is found through eActiveMenuItem, which is why cursor
  // presses are ignored during the hold and the list build keeps the highlight on a held trim
  // entry.
  if (s.bContinuousPressStarted) {
    if (s.eActiveMenuItem == CorvioRemote_Prop_Combo) {
      const COMBO_BOX_ACTION& a = s.u32LastCursorKey == CURSOR_EAST ? s.sComboBoxParams.right : s.sComboBoxParams.left;
      if (a.bContinuousAction && a.fnRelease) a.fnRelease();
    } else if (s.eActiveMenuItem == CorvioRemote_Prop_Trim) {
      const CONTINUOUS_ACTION& a = s.u32LastCursorKey == CURSOR_EAST ? s.sTrimParams.right : s.sTrimParams.left;
      if (a.fnRelease) a.fnRelease();
    }
  }
  s.u32LastCursorKey = CURSOR_ILLEGAL;
  s.bContinuousPressStarted = FALSE;
  T_CORVIO_REMOTE_vRedraw();
}

static void s_cursor(const MSG_KEY_CHANGE* k)
{
  CORVIO_REMOTE_STATE& s = S();
  if (k->state == KEY_UP) {
    s_cursorRelease();
    return;
  }
  if (s.bContinuousPressStarted || s.bSinglePressActionStarted) return;  // a repeat of a held key
  switch (k->cursor) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH:
      if (k->cursor == CURSOR_NORTH)
        s_up();
      else
        s_down();
      // The item must follow the index at once, since the next LEFT or RIGHT may come before the
      // list is rebuilt.
      s.eActiveMenuItem = s.aMenuItemList[s.u32ActiveMenuIndex];
      if (s.u32ActiveMenuIndex == 0 && s.aMenuItemList[0] == PellorRemote_Combo)
        s.bPellorZoomInKeyPressed = s.bPellorZoomOutKeyPressed = FALSE;
      T_CORVIO_REMOTE_vGoodClick();
      T_CORVIO_REMOTE_vRedraw();
      break;
    case CURSOR_EAST:
    case CURSOR_WEST: s_leftRight(k->cursor); break;
    default: T_CORVIO_REMOTE_vBadClick(); break;
  }
}

void T_CORVIO_REMOTE_vHandleKey(const MSG_KEY_CHANGE* k)
{
  // After this the list holds at least the block, which s_up and s_cursor need for their index
  // arithmetic and reads.
  if (S().u32MenuItemCount == 0) T_CORVIO_REMOTE_vBuildEntries();  // no draw yet: the list as it would be
  switch (k->key) {
    case KEY_BIT_EXIT:
      if (k->state == KEY_DOWN) s_exit();
      break;
    case KEY_BIT_ZOOM_IN:
    case KEY_BIT_ZOOM_OUT:
      if (S().bSelectPellor)
        s_pellorZoom(k);
      else if (k->state == KEY_DOWN)
        s_corvioZoomPress(k->key == KEY_BIT_ZOOM_IN);
      else
        s_corvioZoomRelease(k->key == KEY_BIT_ZOOM_IN);
      break;
    case KEY_BIT_CURSOR: s_cursor(k); break;
    default:
      // Releases of unknown keys stay silent, so each press gives a single answer.
      if (k->state == KEY_DOWN) T_CORVIO_REMOTE_vBadClick();
      break;
  }
}
