// Power-key control panel: the rows rebuilt from what is connected, their drawing, the keys
// that act on them, the accessory mirrors and jig-charge mode. Panel state is shared by the
// display task (keys, notifications, timer) and the view task (drawing) under s_lock; the
// draw function writes no setting and advances no countdown.
#include "t_display_panel.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <initializer_list>
#include <mutex>

#include "g_box.h"
#include "g_truetype.h"
#include "h_backlight.h"
#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_display.h"
#include "t_display_varek_seam.h"
#include "t_menu.h"
#include "t_menu_bt_seam.h"
#include "t_menu_draw.h"
#include "t_messagebox_text.h"
#include "t_screen_seam.h"
#include "t_view_split.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_dialog.h"

// Rebuilds the power-key panel from settings and mirrored accessory data at each key and each
// draw: s_rebuild lists the rows, works out which of them fit, and fills the combo and trim
// controls, which the key handlers and the drawing then use. Mirrors are loaded by
// T_DISPLAY_PANEL_vRunSystem and kept current by T_DISPLAY_PANEL_bNewData. Keys write settings or
// send accessory commands. One timer, running only while needed, drives both the jig-charge
// countdown and the long press of a zoom key.
T_MESSAGEBOX_TEXT27(s_txtOff, "Off");
T_MESSAGEBOX_TEXT27(s_txtOn, "On");
T_MESSAGEBOX_TEXT27(s_txtZero, "0");
T_MESSAGEBOX_TEXT27(s_txtTen, "10");
T_MESSAGEBOX_TEXT27(s_txtOne, "1");
T_MESSAGEBOX_TEXT27(s_txtEleven, "11");
T_MESSAGEBOX_TEXT27(s_txtDim, "Dim");
T_MESSAGEBOX_TEXT27(s_txtProp, "Prop");
T_MESSAGEBOX_TEXT27(s_txtTarget, "Target");
T_MESSAGEBOX_TEXT27(s_txtHSB, "HSB");
T_MESSAGEBOX_TEXT27(s_txtJog, "Jog");
T_MESSAGEBOX_TEXT27(s_txtSteer, "Steer");
T_MESSAGEBOX_TEXT27(s_txtLeft, "Left");
T_MESSAGEBOX_TEXT27(s_txtRight, "Right");
T_MESSAGEBOX_TEXT27(s_txtForward, "Forward");
T_MESSAGEBOX_TEXT27(s_txtBack, "Back");
T_MESSAGEBOX_TEXT27(s_txtUp, "Up");
T_MESSAGEBOX_TEXT27(s_txtDown, "Down");
T_MESSAGEBOX_TEXT27(s_txtPressPower, "Press and hold POWER to turn unit Off");
T_MESSAGEBOX_TEXT27(s_txtBackground, "Background");
T_MESSAGEBOX_TEXT27(s_txtStandby, "Standby");

// JIG_STEP and JIG_MAX are seconds, ROW_H and the widths are pixels. NO_PRESS and PRESS_USED are
// markers kept in s_u64StartKeyPress in place of a time, so test for both before subtracting it
// from the clock.
enum : U32 {
  MAX_ROWS = 20, SLOTS = 6, ROW_H = 54, TAB_H = 24, MIN_W = 266, LONG_PRESS_MS = 500, JIG_STEP = 10, JIG_MAX = 60,
  NO_PRESS = 0, PRESS_USED = 0xFFFFFFFF, NO_ANCHORIX = 0xFFFF, TICK_TICKS = 10, ZORB_360_ID = 38,
  SOURCE_360 = 3, CORVIO_STOWED = 1, CORVIO_DEPLOYING = 2, CORVIO_DEPLOYED = 3, CORVIO_STOWING = 4,
  CORVIO_PAUSED = 5, CORVIO_ERROR = 7, MOTOR_VESPRIL = 3
};

// Reported for each side through 'CBTL' and 'CBTR'. Unknown, manual and NA add no anchor row of
// their own.
typedef enum { VAREK_UNKNOWN = -1, VAREK_HOME = 0, VAREK_DEPLOYING = 1, VAREK_PAUSED_DEPLOY = 2, VAREK_DEPLOYED = 3,
               VAREK_RETRACTING = 4, VAREK_PAUSED_RETRACT = 5, VAREK_STOP = 6, VAREK_MANUAL = 7, VAREK_NA = 8,
               VAREK_BRAKE = 9 } VAREK_STATE;
// Held in the database as unsigned; -1 survives the casts to U32 and back.
typedef enum { TARGET_UNKNOWN = -1, TARGET_LEFT = 0, TARGET_RIGHT = 1, TARGET_ALL = 2 } VAREK_TARGET;

// Recursive because functions that take it also run under it: the jig-charge row, for one, calls
// T_DISPLAY_vJigChargeMode from within T_DISPLAY_PANEL_vKey.
static std::recursive_mutex s_lock;
static std::atomic<U64 (*)(void)> s_pfnNow{nullptr};

// rows and window
static POWER_KEY_MENU_ITEMS s_aMenuItemList[MAX_ROWS];
static U32 s_u32MenuItemCount;
// Index into s_aMenuItemList. It may point past a list that has shrunk until s_buildRows puts it
// back to 0.
static U32 s_u32ActiveMenuIndex;
// Copy of the selected row, refreshed by s_buildRows. North and south move the index alone, so the
// two can differ until the next rebuild.
static POWER_KEY_MENU_ITEMS s_eActiveMenuItem = PwrMnu_Sonar_Control;
// The top index is kept between keys; the bottom one is derived from it by s_window and holds good
// only after a rebuild.
static U32 s_u32TopMenuIndex, s_u32BottomMenuIndex;
static U32 s_u32Slots;

// the combo row and key state
static COMBO_BOX_STATE s_eComboBoxState = COMBO_STATE_PROP;
static BOOLEAN s_bComboBoxDisabled;
static M_COMBO_BOX_PARAMETERS s_sComboBoxParams;
static M_LEFT_RIGHT_ACTION_PARAMETERS s_sTrimParams;
// Side of the last button pressed on the combo or trim row; it picks the release action and is
// passed to the drawing of both controls.
static U32 s_u32LastCursorKey = CURSOR_ILLEGAL;
// Either flag makes s_cursor ignore further presses until the cursor key is released. The first
// also marks that a release action is due.
static BOOLEAN s_bContinuousPressStarted, s_bSinglePressActionStarted;
static U64 s_u64StartKeyPress = NO_PRESS;  // PRESS_USED after the long press acted
// FALSE after a zoom press outside cruise, so a held key steps once; the release sets it again.
static BOOLEAN s_bRepeatKey = TRUE;
static BOOLEAN s_bBacklightChanged;
static TIMER_INFO* s_pTimer;

// jig charge
static BOOLEAN s_bJigChargeOn;
// Seconds left, 0 to 60.
static U8 s_jigChargeCounter;
static U64 s_jigChargeSysTime;
// Backlight level to write back when jig charge ends.
static S32 s_preJigChargeBacklightSetting = 10;

// accessory mirrors
static BOOLEAN s_bJogSupported, s_bPropMenuEnabled, s_bPropLockedOut, s_bPropMenuActive, s_bHSBState, s_bCruiseState;
// The saved value is what the thrust mirror returns to when 'IPHS' goes back to off.
static F32 s_fPropThrust, s_fSavedPropThrust;
static U32 s_eMotorState, s_eMotorType, s_u32CorvioVersion = 2, s_u32AnchorixIndex = NO_ANCHORIX;
static S32 s_eVarekStateLeft = VAREK_UNKNOWN, s_eVarekStateRight = VAREK_UNKNOWN;

static const MENU_LIMITS s_aThrustLimits[] = {{U_NONE, 0.0f, 10.0f, 0.5f}};
// s_bStepFloat takes its limits from the first entry; both carry the same range and step.
static const MENU_LIMITS s_aCruiseLimits[] = {{U_MPH, 0.0f, 9.9f, 0.1f}, {U_NONE, 0.0f, 9.9f, 0.1f}};
static const DB_TEXT_TABLE s_offOn[] = {s_txtOff, s_txtOn};
static const U32 s_aOnOffValues[] = {0, 1};
// Palettes behind the Night Mode row: Off writes 1, On writes 3.
static const U32 s_aBackgroundColorValues[] = {1, 3};

static U64 s_now(void)
{
  // Read once into a local, so the pointer tested is the one called even if a test changes it
  // meanwhile.
  U64 (*pfn)(void) = s_pfnNow.load();
  return pfn ? pfn() : L_CLOCK_qwGetTimeInMillis();
}

void T_DISPLAY_PANEL_vSetClockForTest(U64 (*pfnNow)(void)) { s_pfnNow.store(pfnNow); }

// ---- settings

static BOOLEAN s_bRead(FOURCHARID id, U32* pValue)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pValue, &bValid, nullptr) && bValid;
}

static U32 s_u32(FOURCHARID id, U32 fallback = 0)
{
  U32 v = fallback;
  // Returns the fallback and not v when the read fails, since the fetch may have written an
  // invalid value into v.
  return s_bRead(id, &v) ? v : fallback;
}

static BOOLEAN s_bTrue(FOURCHARID id) { return s_u32(id) != 0 ? TRUE : FALSE; }

static F32 s_float(FOURCHARID id)
{
  F32 v = 0;
  BOOLEAN bValid = FALSE;
  H_DATABASE_bFetchFloat(id, &v, &bValid, nullptr);
  return bValid ? v : 0.0f;
}

// The bit of a sonar source in a ping element mask, as a value (8 for the 360 source when set).
static U32 s_u32ElementBit(U32 u32Mask, U32 u32Source) { return u32Source < 32 ? u32Mask & (1U << u32Source) : 0; }

// ---- the row list

static void s_add(POWER_KEY_MENU_ITEMS row)
{
  // Rows beyond MAX_ROWS are dropped, so the count cannot pass the end of the array.
  if (s_u32MenuItemCount < MAX_ROWS) s_aMenuItemList[s_u32MenuItemCount++] = row;
}

// Needs 'SOFC', and then either no 'IPUF' or 'SVMS' set as well. While it holds, s_buildRows
// leaves out the propeller and motor rows and adds the Pellor rows instead.
static BOOLEAN s_bPellorsFirst(void) { return s_bTrue(FCC("SOFC")) && (!s_bTrue(FCC("IPUF")) || s_bTrue(FCC("SVMS"))); }

// TRUE when at least one of the two sides is in one of the listed states.
static BOOLEAN s_bAnyOf(S32 a, S32 b, std::initializer_list<S32> states)
{
  for (S32 s : states)
    if (a == s || b == s) return TRUE;
  return FALSE;
}

static void s_addAnchorRows(void)
{
  U32 u = 0;
  S32 target = s_bRead(FCC("STAT"), &u) ? (S32)u : TARGET_UNKNOWN;
  // With a single unit connected the stored target is overridden, and its state is taken from the
  // left mirror.
  if (T_DISPLAY_SEAM_bSingleVarekConnected()) target = TARGET_LEFT;
  log_me("[%d]%s: varek [%d] %s eTargetType=%d,   eResult = %d", __LINE__, __func__, __LINE__, "rows", target,
         (int)s_u32(FCC("STAS")));
  // One side chosen: its state alone decides the rows. Pause is offered while the unit moves or
  // brakes, and each direction only where it makes sense: a unit at home gets Down alone, a
  // deployed one Up and Down.
  if (target == TARGET_LEFT || target == TARGET_RIGHT) {
    const S32 s = target == TARGET_LEFT ? s_eVarekStateLeft : s_eVarekStateRight;
    switch (s) {
      case VAREK_HOME: s_add(PwrMnu_Varek_Down); break;
      case VAREK_DEPLOYING: case VAREK_BRAKE: s_add(PwrMnu_Varek_Up), s_add(PwrMnu_Varek_Pause); break;
      case VAREK_RETRACTING: s_add(PwrMnu_Varek_Pause), s_add(PwrMnu_Varek_Down); break;
      case VAREK_PAUSED_DEPLOY: case VAREK_DEPLOYED: case VAREK_PAUSED_RETRACT: case VAREK_STOP:
        s_add(PwrMnu_Varek_Up), s_add(PwrMnu_Varek_Down);
        break;
      default: break;
    }
    return;
  }
  if (target != TARGET_ALL) return;
  const S32 l = s_eVarekStateLeft, r = s_eVarekStateRight;
  // Both sides share one set of rows, so each test asks about either side. Left deployed and right
  // retracting gives Up from the second branch, Pause because one side is retracting, then Down
  // from the last test.
  if (s_bAnyOf(l, r, {VAREK_DEPLOYING})) {
    s_add(PwrMnu_Varek_Up), s_add(PwrMnu_Varek_Pause);
  } else if (s_bAnyOf(l, r, {VAREK_BRAKE, VAREK_PAUSED_DEPLOY, VAREK_PAUSED_RETRACT, VAREK_DEPLOYED, VAREK_STOP})) {
    s_add(PwrMnu_Varek_Up);
    if (s_bAnyOf(l, r, {VAREK_BRAKE, VAREK_RETRACTING})) s_add(PwrMnu_Varek_Pause);
  } else if (s_bAnyOf(l, r, {VAREK_RETRACTING})) {
    s_add(PwrMnu_Varek_Pause);
  }
  if (s_bAnyOf(l, r, {VAREK_HOME, VAREK_PAUSED_DEPLOY, VAREK_DEPLOYED, VAREK_RETRACTING, VAREK_PAUSED_RETRACT, VAREK_STOP}))
    s_add(PwrMnu_Varek_Down);
}

// The anchor rows are left out where no anchor search result names their text.
static BOOLEAN s_bAnchorTextKnown(void)
{
  const U32 r = s_u32(FCC("STAS"));
  return r == 1 || r == 2;
}

static void s_buildRows(void)
{
  // The order of the calls below is the order on the screen. The combo row has to come first,
  // since s_bComboFirst looks at entry 0 alone.
  s_u32MenuItemCount = 0;
  const BOOLEAN bPellors = s_bPellorsFirst(), bV3 = s_u32CorvioVersion == 3;
  const BOOLEAN bProp = s_bPropMenuEnabled && !s_bPropLockedOut && !bPellors;
  if (bProp && bV3) s_add(PwrMnu_Prop_Combo);
  if ((s_bTrue(FCC("IBTT")) || s_bTrue(FCC("YBTT"))) && s_bAnchorTextKnown()) s_addAnchorRows();
  if (bProp) {
    s_add(PwrMnu_Prop_Control);
    // Version 3 steps the thrust in the combo row, so it gets no separate speed row; the others
    // lose theirs while cruise control sets the speed.
    if (!bV3 && !s_bCruiseState) s_add(PwrMnu_Prop_Thrust);
  }
  if (s_eMotorState == CORVIO_DEPLOYED && bV3 && !bPellors && s_eMotorType == MOTOR_VESPRIL) s_add(PwrMnu_Prop_Trim);
  // Motor state 0 means no motor row. A paused motor can go either way and gets both Stow and
  // Deploy; the other states handled here get one row.
  if (s_eMotorState != 0 && s_eMotorType == MOTOR_VESPRIL && !bPellors) {
    switch (s_eMotorState) {
      case CORVIO_STOWED: s_add(PwrMnu_Motor_Deploy); break;
      case CORVIO_DEPLOYING: case CORVIO_STOWING: case CORVIO_ERROR: s_add(PwrMnu_Motor_Pause); break;
      case CORVIO_DEPLOYED: s_add(PwrMnu_Motor_Stow); break;
      case CORVIO_PAUSED: s_add(PwrMnu_Motor_Stow), s_add(PwrMnu_Motor_Deploy); break;
      default: break;
    }
  }
  // Cruise is offered without a motor state or with the motor fully deployed, not while it is
  // stowed, moving, paused or in error.
  if ((s_eMotorState == 0 || s_eMotorState == CORVIO_DEPLOYED) && bProp) s_add(PwrMnu_Cruise_Control);
  if (bPellors) s_add(PwrMnu_Pellor_Controls), s_add(PwrMnu_Auto_Up);
  // Added without a condition, like the backlight, night mode and standby rows, so the list has at
  // least four entries. Reading the selected row below and the n - 1 in s_north rely on its not
  // being empty.
  s_add(PwrMnu_Sonar_Control);
  if (s_bTrue(FCC("SICE"))) s_add(PwrMnu_Jig_Charge);
  s_add(PwrMnu_Backlight_Adj);
  s_add(PwrMnu_Contrast_Adj);
  // The two 360 rows exclude each other: source 38 in 'YST4' gets its own ping row, and the
  // bow-mounted row is considered only otherwise.
  if (s_u32(FCC("YST4")) == ZORB_360_ID) {
    if (s_bTrue(FCC("YMSS"))) s_add(PwrMnu_Zorb360_Ping);
  } else if (s_bTrue(FCC("YBMT")) && s_bTrue(FCC("YMSS")) && s_u32ElementBit(s_u32(FCC("ENPM")), SOURCE_360) == 8) {
    s_add(PwrMnu_BowMounted_Adj);
  }
  s_add(PwrMnu_Standby);
  // Accessories can vanish between two rebuilds. An index beyond the shortened list goes back to
  // the first row, before it is used to read the list.
  if (s_u32ActiveMenuIndex >= s_u32MenuItemCount) s_u32ActiveMenuIndex = 0, s_u32TopMenuIndex = 0;
  if (s_u32TopMenuIndex >= s_u32MenuItemCount) s_u32TopMenuIndex = 0;
  s_eActiveMenuItem = s_aMenuItemList[s_u32ActiveMenuIndex];
}

static BOOLEAN s_bComboFirst(void) { return s_u32MenuItemCount > 0 && s_aMenuItemList[0] == PwrMnu_Prop_Combo; }

// Shown slots and the last row shown below the first (or below the combo row).
static void s_window(void)
{
  // Signed copies, because the differences below may go below zero before they are clamped.
  const S32 n = (S32)s_u32MenuItemCount;
  S32 t = (S32)s_u32TopMenuIndex, s, bottom;
  if (!s_bComboFirst()) {
    // Nine rows with the top at 4 leave five slots and a bottom row of 8; with the top at 0 six
    // slots are used and the bottom is 5.
    s = n - t < (S32)SLOTS ? n - t : (S32)SLOTS;
    bottom = t + s - 1;
  } else if (t <= 1) {
    // with the top at row 1 the three slots under the combo row show rows 1 to 3, as at top 0
    s = n + 2 < (S32)SLOTS ? n + 2 : (S32)SLOTS;
    // The combo row is as high as three slots, hence the n + 2: nine rows fill six slots, and the
    // bottom is row 3.
    bottom = s - 3;
  } else {
    // The combo row stays in view while the rest scrolls. Nine rows with the top at 3 give six
    // slots and a bottom of 5, so rows 3, 4 and 5 stand under it.
    s = n - t + 3 < (S32)SLOTS ? n - t + 3 : (S32)SLOTS;
    bottom = t + s - 4;
  }
  if (bottom > n - 1) bottom = n - 1;
  s_u32Slots = (U32)(s < 1 ? 1 : s);
  s_u32BottomMenuIndex = (U32)(bottom < 0 ? 0 : bottom);
}

// ---- the combo row's control

static void s_stopSteer(void) { U_CORVIO_vSendSteerStop(); }

static COMBO_BOX_ACTION s_action(const ICON* icon, DB_TEXT_TABLE text, MENU_FUNCTION fn, MENU_FUNCTION rel, BOOLEAN bCont)
{
  // The same icon serves both icon fields of the action.
  return COMBO_BOX_ACTION{icon, icon, text, fn, rel, bCont};
}

static void s_buildCombo(void)
{
  M_COMBO_BOX_PARAMETERS& c = s_sComboBoxParams;
  // Built from zero each time, so nothing of an earlier mode is left. The thrust settings below
  // are the common base, and each mode overrides what differs.
  memset(&c, 0, sizeof c);
  c.center.pLimits = s_aThrustLimits;
  c.center.FourCharId = FCC("IPPT");
  c.center.maxValue.fVal = 10.0f;
  c.center.stepValue.fVal = 0.5f;
  c.eUnitType = U_NONE;
  c.left = s_action(&QZ_Ornax_Steer_Left, s_txtSteer, U_CORVIO_vSendSteerLeft, s_stopSteer, TRUE);
  c.right = s_action(&QZ_Ornax_Steer_Right, s_txtSteer, U_CORVIO_vSendSteerRight, s_stopSteer, TRUE);
  // The value buttons have no release action: each call is one complete step, unlike steering,
  // which runs until it is stopped.
  c.top = s_action(&QZ_Ornax_Prop_Plus, nullptr, T_DISPLAY_vIncrementValue, nullptr, TRUE);
  c.lower = s_action(&QZ_Ornax_Prop_Minus, nullptr, T_DISPLAY_vDecrementValue, nullptr, TRUE);
  switch (s_eComboBoxState) {
    case COMBO_STATE_PROP:
      c.pTitle = s_txtProp;
      c.bDisplayNumeric = TRUE;
      break;
    case COMBO_STATE_CRUISE:
      c.pTitle = s_txtTarget;
      c.bDisplayNumeric = TRUE;
      c.center.FourCharId = FCC("IPCT");
      c.center.pLimits = s_aCruiseLimits;
      c.center.maxValue.fVal = 9.9f;
      c.center.stepValue.fVal = 0.1f;
      // The target speed is shown and stepped in the user's speed unit; s_readSlider and
      // s_writeSlider convert it.
      c.eUnitType = H_DATABASE_CurrentUnits(D_SPEED);
      break;
    case COMBO_STATE_HSB:
      c.pTitle = s_txtHSB;
      c.pIcon = &Corvio_HSB_Active;
      // In this mode the buttons use the actions that also look after the saved thrust, and they
      // do not repeat.
      c.top = s_action(&QZ_Ornax_Prop_Plus, nullptr, T_DISPLAY_vCancelHSBAndIncrementValue, nullptr, FALSE);
      c.lower = s_action(&QZ_Ornax_Prop_Minus, nullptr, T_DISPLAY_vCancelHSBAndDecrementValue, nullptr, FALSE);
      break;
    case COMBO_STATE_JOG:
      c.pTitle = s_txtJog;
      c.left = s_action(&QZ_Ornax_Steer_Left, s_txtLeft, U_CORVIO_vSendJogLeft, nullptr, FALSE);
      c.right = s_action(&QZ_Ornax_Steer_Right, s_txtRight, U_CORVIO_vSendJogRight, nullptr, FALSE);
      c.top = s_action(&QZ_Ornax_Prop_Plus, s_txtForward, U_CORVIO_vSendJogForward, nullptr, FALSE);
      c.lower = s_action(&QZ_Ornax_Prop_Minus, s_txtBack, U_CORVIO_vSendJogBack, nullptr, FALSE);
      if (!s_bJogSupported) {
        // without jog support every button is shown disabled and does nothing
        for (COMBO_BOX_ACTION* a : {&c.left, &c.right, &c.top, &c.lower}) a->fnSelected = a->fnRelease = nullptr;
        // Cleared by s_rebuild before each build, so the row comes back to life once jog support
        // is reported or the mode changes.
        s_bComboBoxDisabled = TRUE;
      }
      break;
  }
}

static void s_buildTrim(void)
{
  // Left trims up and right trims down. Both run while the key is held and share one stop command,
  // sent by s_cursorUp.
  s_sTrimParams.left = {s_txtUp, TRUE, U_CORVIO_vSendTrimUp, U_CORVIO_vSendTrimStop};
  s_sTrimParams.right = {s_txtDown, TRUE, U_CORVIO_vSendTrimDown, U_CORVIO_vSendTrimStop};
}

// Rows, window and controls from the current settings and mirrors.
static void s_rebuild(void)
{
  // Must come before s_buildCombo, which may set it. Likewise the window needs the row count, so
  // the rows are built first.
  s_bComboBoxDisabled = FALSE;
  s_buildRows();
  s_window();
  s_buildCombo();
  s_buildTrim();
}

// ---- selectors

typedef struct {
  FOURCHARID id;
  // Two values: index 0 is shown as Off, index 1 as On.
  const U32* values;
  U32 fallback;  // the choice shown and stepped from when the value is in no choice
} PANEL_SELECTOR;

// Fills in the setting behind an Off/On row and returns FALSE for a row of any other kind. Sonar
// falls back to On, the others to Off.
static BOOLEAN s_bSelector(POWER_KEY_MENU_ITEMS row, PANEL_SELECTOR* p)
{
  switch (row) {
    case PwrMnu_Prop_Control: *p = {FCC("IPRP"), s_aOnOffValues, 0}; return TRUE;
    case PwrMnu_Cruise_Control: *p = {FCC("IPCA"), s_aOnOffValues, 0}; return TRUE;
    case PwrMnu_Sonar_Control: *p = {FCC("SSEN"), s_aOnOffValues, 1}; return TRUE;
    case PwrMnu_Contrast_Adj: *p = {FCC("SPAL"), s_aBackgroundColorValues, 0}; return TRUE;
    case PwrMnu_BowMounted_Adj: *p = {FCC("MBMS"), s_aOnOffValues, 0}; return TRUE;
    case PwrMnu_Zorb360_Ping: *p = {FCC("YMEN"), s_aOnOffValues, 0}; return TRUE;
    default: return FALSE;
  }
}

static U32 s_choice(const PANEL_SELECTOR* p)
{
  // A missing setting counts as the fallback value, and so does one that matches neither choice:
  // palette 2 is neither 1 nor 3, so Night Mode shows Off and a step east writes 3.
  const U32 v = s_u32(p->id, p->values[p->fallback]);
  for (U32 i = 0; i < 2; i++)
    if (p->values[i] == v) return i;
  return p->fallback;
}

static BOOLEAN s_bStepSelector(const PANEL_SELECTOR* p, BOOLEAN bNext)
{
  const U32 cur = s_choice(p);
  // There is no wrap-around: east on the second choice and west on the first are refused, and
  // nothing is written.
  if (bNext ? cur + 1 >= 2 : cur == 0) return FALSE;
  const U32 next = bNext ? cur + 1 : cur - 1;
  H_DATABASE_bUpdateValueU32(p->id, p->values[next], P_NORMAL);
  return TRUE;
}

// ---- float sliders

static F32 s_readSlider(const M_SLIDER_PARAMETERS* p)
{
  const F32 v = s_float(p->FourCharId);
  // The cruise target is stored in internal units but limited and stepped in the shown unit;
  // without this conversion a step of 0.1 would be taken in the wrong unit.
  if (p->FourCharId == FCC("IPCT")) return (F32)dConvertFromInternal(v, D_SPEED, H_DATABASE_CurrentUnits(D_SPEED));
  return v;
}

static void s_writeSlider(const M_SLIDER_PARAMETERS* p, F32 v)
{
  if (p->FourCharId == FCC("IPCT")) v = (F32)dConvertToInternal(v, D_SPEED, H_DATABASE_CurrentUnits(D_SPEED));
  H_DATABASE_bUpdateValueFloat(p->FourCharId, v, P_NORMAL);
}

static BOOLEAN s_bStepFloat(const M_SLIDER_PARAMETERS* p, BOOLEAN bUp)
{
  if (!p || !p->pLimits) return FALSE;
  const MENU_LIMITS* l = p->pLimits;
  // A limit entry without an increment steps by 1, which also keeps the divisions below from
  // dividing by zero.
  const F32 v = s_readSlider(p), inc = l->fIncrement > 0 ? l->fIncrement : 1.0f;
  BOOLEAN bMoved;
  F32 next;
  if (bUp) {
    bMoved = v < l->fMaximum;
    // Rounds to the nearest step before moving, so an off-grid value lands on the grid: 4.3 with a
    // step of 0.5 is 8.6 steps, rounded to 9, and goes up to 5.0 or down to 4.0.
    next = bMoved ? (F32)((nearbyint(v / inc) + 1) * inc) : l->fMaximum;
    // Near the end the rounded step can overshoot: 9.9 goes to 21 steps, or 10.5, and is cut back
    // to 10.
    if (next > l->fMaximum) next = l->fMaximum;
  } else {
    bMoved = v > l->fMinimum;
    next = bMoved ? (F32)((nearbyint(v / inc) - 1) * inc) : l->fMinimum;
    if (next < l->fMinimum) next = l->fMinimum;
  }
  // Written even when the value is already at its limit, which pulls a value outside the range
  // back in; the FALSE result still makes the key sound refused.
  s_writeSlider(p, next);
  // A step down during HSB also becomes the thrust that s_comboOnHSB brings back when HSB ends.
  if (!bUp && s_bHSBState) s_fSavedPropThrust = next;
  return bMoved;
}

BOOLEAN T_DISPLAY_bIncrementFloatSlider(const M_SLIDER_PARAMETERS* p) { return s_bStepFloat(p, TRUE); }
BOOLEAN T_DISPLAY_bDecrementFloatSlider(const M_SLIDER_PARAMETERS* p) { return s_bStepFloat(p, FALSE); }

static void s_valueAction(BOOLEAN bUp, BOOLEAN bSaveForHSB)
{
  const BOOLEAN bMoved = s_bStepFloat(&s_sComboBoxParams.center, bUp);
  // Reads back the value just written, so both the mirror and the saved thrust hold the stepped
  // value before the database's message arrives.
  if (bMoved && bSaveForHSB) s_fSavedPropThrust = s_fPropThrust = s_float(FCC("IPPT"));
  // Clicks here because the zoom keys that lead to this do not go through s_accept or s_reject.
  T_DISPLAY_vKeyClick(KEY_DOWN, bMoved);
}

void T_DISPLAY_vIncrementValue(void) { s_valueAction(TRUE, FALSE); }
void T_DISPLAY_vDecrementValue(void) { s_valueAction(FALSE, FALSE); }
// Passes FALSE for the save because s_bStepFloat already keeps the lowered thrust while HSB is on.
void T_DISPLAY_vCancelHSBAndDecrementValue(void) { s_valueAction(FALSE, FALSE); }
void T_DISPLAY_vCancelHSBAndIncrementValue(void) { s_valueAction(TRUE, TRUE); }

// ---- the panel's timer

static void s_startTimer(void)
{
  // Jig charge and the long press share this one timer, so a second request while it runs needs
  // nothing more.
  if (s_pTimer) return;
  s_pTimer = L_TIMER_Allocate();
  // A timer that cannot start is released and the pointer cleared; otherwise the test above would
  // take it for running and no later call would try again.
  if (s_pTimer && !L_TIMER_Start(s_pTimer, TICK_TICKS, TICK_TICKS, SEMA_TIMER_DISPLAY2)) {
    L_TIMER_Release(s_pTimer);
    s_pTimer = nullptr;
  }
}

static void s_stopTimer(void)
{
  if (!s_pTimer) return;
  L_TIMER_Stop(s_pTimer);
  L_TIMER_Release(s_pTimer);
  s_pTimer = nullptr;
}

// Leaves the timer running; the next tick finds nothing pending and stops it.
static void s_endJigCharge(void)
{
  s_bJigChargeOn = FALSE;
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), (U32)s_preJigChargeBacklightSetting, P_NORMAL);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_DISPLAY_vJigChargeMode(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (s_bJigChargeOn) {
    // Adds ten seconds up to the limit of 60: 45 becomes 55, while 51 or more goes straight to 60.
    s_jigChargeCounter = s_jigChargeCounter >= JIG_MAX - JIG_STEP + 1 ? (U8)JIG_MAX : (U8)(s_jigChargeCounter + JIG_STEP);
    return;
  }
  S32 level = 0;
  BOOLEAN bValid = FALSE;
  // Without a valid backlight level there would be nothing to return to, so jig charge does not
  // start.
  if (!H_DATABASE_bFetchS32(FCC("SBAK"), &level, &bValid, nullptr) || !bValid) return;
  // Kept before full backlight is written over the setting.
  s_preJigChargeBacklightSetting = level;
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), 10, P_NORMAL);
  s_jigChargeCounter = JIG_STEP;
  s_jigChargeSysTime = s_now();
  s_bJigChargeOn = TRUE;
  s_startTimer();
}

static BOOLEAN s_bLongPressMode(void) { return s_eComboBoxState == COMBO_STATE_PROP || s_eComboBoxState == COMBO_STATE_HSB; }

void T_DISPLAY_PANEL_vTick(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  const U64 now = s_now();
  // The ticks come faster than once a second, so the count goes down only when a full second has
  // passed since the last step.
  if (s_bJigChargeOn && s_jigChargeCounter > 0 && now - s_jigChargeSysTime >= 1000) {
    s_jigChargeCounter--;
    s_jigChargeSysTime = now;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
  // Tested after the countdown, so the tick that reaches 0 also restores the backlight.
  if (s_bJigChargeOn && s_jigChargeCounter == 0) s_endJigCharge();
  // The long press acts while the key is still down, once more than 500 ms have passed. PRESS_USED
  // then keeps later ticks and the release from sending the command again.
  if (s_eActiveMenuItem == PwrMnu_Prop_Combo && s_bLongPressMode() && s_u64StartKeyPress != NO_PRESS &&
      s_u64StartKeyPress != PRESS_USED && now - s_u64StartKeyPress > LONG_PRESS_MS) {
    U_CORVIO_vSendHighSpeedBypassSetting();
    s_u64StartKeyPress = PRESS_USED;
  }
  const BOOLEAN bPressPending = s_u64StartKeyPress != NO_PRESS && s_u64StartKeyPress != PRESS_USED;
  // Stops only when neither user needs the timer: a press that has not yet acted keeps it alive
  // without jig charge.
  if (!s_bJigChargeOn && !bPressPending) s_stopTimer();
}

// ---- keys

static void s_accept(KEY_STATE state)
{
  T_DISPLAY_vKeyClick(state, TRUE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_reject(KEY_STATE state)
{
  // Only a press gets the refusing click; releases stay silent.
  if (state == KEY_DOWN) T_DISPLAY_vKeyClick(KEY_DOWN, FALSE);
}

static void s_powerOrExit(const MSG_KEY_CHANGE* k)
{
  T_DISPLAY_vKeyClick(KEY_DOWN, TRUE);
  // During jig charge EXIT ends it and POWER merely clicks; neither closes the panel.
  if (s_bJigChargeOn) {
    if (k->key == KEY_BIT_EXIT) s_endJigCharge();
    return;
  }
  // The first press goes back to the top row and the next one closes the panel, so leaving from a
  // lower row takes two presses.
  if (s_u32ActiveMenuIndex != 0) {
    s_u32ActiveMenuIndex = s_u32TopMenuIndex = 0;  // shown at the next redraw
    return;
  }
  T_DISPLAY_vClosePanel();
  // Brings back the level that s_handleKey saved before opening, unless a backlight change has
  // been marked since then.
  if (!s_bBacklightChanged) H_BACKLIGHT_vRestore();
}

static void s_north(void)
{
  const U32 n = s_u32MenuItemCount;
  if (s_u32ActiveMenuIndex != 0) {
    const BOOLEAN bAtTop = s_u32ActiveMenuIndex == s_u32TopMenuIndex ||
                           (s_bComboFirst() && s_u32TopMenuIndex > 1 && s_u32ActiveMenuIndex == s_u32TopMenuIndex);
    // The window follows only when the selection leaves it at the top; otherwise just the index
    // moves.
    s_u32ActiveMenuIndex--;
    if (bAtTop && s_u32TopMenuIndex > 0) s_u32TopMenuIndex--;
    if (s_bComboFirst() && s_u32ActiveMenuIndex == 0) s_u32TopMenuIndex = 0;
    return;
  }
  // Wraps from the first row to the last, with the window placed so that the last row is at its
  // bottom: nine rows give a top of 3, or of 6 under the combo row, where three slots remain.
  s_u32ActiveMenuIndex = n - 1;
  if (!s_bComboFirst())
    s_u32TopMenuIndex = n <= SLOTS ? 0 : n - SLOTS;
  else
    s_u32TopMenuIndex = n + 2 <= SLOTS ? 0 : n - 3;
}

static void s_south(void)
{
  const U32 n = s_u32MenuItemCount;
  // Wraps from the last row to the first and moves the window back with it.
  if (s_u32ActiveMenuIndex + 1 >= n) {
    s_u32ActiveMenuIndex = s_u32TopMenuIndex = 0;
    return;
  }
  // The bottom index must be current, which holds because T_DISPLAY_PANEL_vKey rebuilds before it
  // passes the key on.
  const BOOLEAN bOnBottom = s_bComboFirst() ? (s_u32ActiveMenuIndex == s_u32BottomMenuIndex && s_u32ActiveMenuIndex > 0)
                                            : s_u32ActiveMenuIndex == s_u32BottomMenuIndex;
  s_u32ActiveMenuIndex++;
  // Under the combo row a top of 0 already shows rows 1 to 3, so moving on to row 4 needs rows 2
  // to 4, a top of 2. A top of 1 would show the same rows as before.
  if (bOnBottom) s_u32TopMenuIndex = s_bComboFirst() && s_u32TopMenuIndex == 0 ? 2 : s_u32TopMenuIndex + 1;
}

// A left/right button of the combo or trim row.
static BOOLEAN s_bButton(MENU_FUNCTION fn, BOOLEAN bContinuous, U32 cursor)
{
  // A button without an action counts as accepted but does nothing.
  if (!fn) return TRUE;
  s_u32LastCursorKey = cursor;
  // A held button sends its command once; the matching stop follows from s_cursorUp when the key
  // is released.
  if (!s_bContinuousPressStarted) {
    fn();
    if (bContinuous) s_bContinuousPressStarted = TRUE;
    if (s_eComboBoxState == COMBO_STATE_JOG && s_eActiveMenuItem == PwrMnu_Prop_Combo) s_bSinglePressActionStarted = TRUE;
  }
  return TRUE;
}

static void s_singleAction(void (*fn)(void))
{
  fn();
  // Keeps a repeating cursor key from sending the command again before it is released.
  s_bSinglePressActionStarted = TRUE;
}

static void s_openMenuRow(BOOLEAN bAutoUp)
{
  // The panel goes first, releasing its keys and layer before the menu opens.
  T_DISPLAY_vClosePanel();
  if (!bAutoUp) {
    T_MENU_vJumpIntoTabMenu(Pellor);
  } else if (T_MENU_SEAM_u32PellorConnectedNum() < 2) {
    T_MENU_SEAM_vPellorAutoUp();
  } else {
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(Auto_Up, TRUE);
  }
}

// Palette 1 takes full backlight, the night palettes a dim one.
static void s_followPalette(void)
{
  // Read after s_bStepSelector has written 'SPAL', so this is the palette just chosen.
  const U32 palette = s_u32(FCC("SPAL"), 1);
  // Going down by the whole range of 10 first makes the result independent of the level before: 10
  // for palette 1, 6 for the others. This counts on H_BACKLIGHT_bChange stopping at its lower end.
  H_BACKLIGHT_bChange(-10);
  H_BACKLIGHT_bChange(palette == 1 ? 10 : 6);
  s_bBacklightChanged = TRUE;
}

// East (TRUE) or west on the selected row; TRUE when accepted.
static BOOLEAN s_bEastWest(BOOLEAN bEast)
{
  const U32 cursor = bEast ? CURSOR_EAST : CURSOR_WEST;
  PANEL_SELECTOR sel;
  // The Off/On rows are all handled here through their setting, so the switch below has no case
  // for them.
  if (s_bSelector(s_eActiveMenuItem, &sel)) {
    if (!s_bStepSelector(&sel, bEast)) return FALSE;
    if (s_eActiveMenuItem == PwrMnu_Contrast_Adj) s_followPalette();
    return TRUE;
  }
  switch (s_eActiveMenuItem) {
    case PwrMnu_Prop_Combo: {
      if (s_bComboBoxDisabled) return FALSE;
      const COMBO_BOX_ACTION& a = bEast ? s_sComboBoxParams.right : s_sComboBoxParams.left;
      return s_bButton(a.fnSelected, a.bContinuousAction, cursor);
    }
    case PwrMnu_Prop_Thrust: {
      // This row has no lasting control of its own; a temporary one carries just the setting and
      // the limits that the step needs.
      M_SLIDER_PARAMETERS thrust = {};
      thrust.FourCharId = FCC("IPPT"), thrust.u8precision = 1, thrust.pLimits = s_aThrustLimits;
      return bEast ? T_DISPLAY_bIncrementFloatSlider(&thrust) : T_DISPLAY_bDecrementFloatSlider(&thrust);
    }
    case PwrMnu_Prop_Trim: {
      const CONTINUOUS_ACTION& a = bEast ? s_sTrimParams.right : s_sTrimParams.left;
      return s_bButton(a.fnSelected, a.bContinuousAction, cursor);
    }
    // Motor and anchor commands answer to east alone; west is refused.
    case PwrMnu_Motor_Stow: if (!bEast) return FALSE; s_singleAction(U_CORVIO_vStowMotor); return TRUE;
    case PwrMnu_Motor_Deploy: if (!bEast) return FALSE; s_singleAction(U_CORVIO_vDeployMotor); return TRUE;
    case PwrMnu_Motor_Pause: if (!bEast) return FALSE; s_singleAction(U_CORVIO_vPauseMotor); return TRUE;
    case PwrMnu_Varek_Down: if (!bEast) return FALSE; s_singleAction(T_DISPLAY_SEAM_vVarekDeploy); return TRUE;
    case PwrMnu_Varek_Pause: if (!bEast) return FALSE; s_singleAction(T_DISPLAY_SEAM_vVarekPause); return TRUE;
    case PwrMnu_Varek_Up: if (!bEast) return FALSE; s_singleAction(T_DISPLAY_SEAM_vVarekRetract); return TRUE;
    case PwrMnu_Pellor_Controls: case PwrMnu_Auto_Up:
      if (!bEast) return FALSE;
      s_openMenuRow(s_eActiveMenuItem == PwrMnu_Auto_Up);
      return TRUE;
    case PwrMnu_Jig_Charge:
      // East switches jig charge on or off. West adds ten seconds while it runs and is refused
      // while it is off.
      if (bEast) {
        if (s_bJigChargeOn) s_endJigCharge();
        else T_DISPLAY_vJigChargeMode();
        return TRUE;
      }
      if (!s_bJigChargeOn) return FALSE;
      T_DISPLAY_vJigChargeMode();
      return TRUE;
    case PwrMnu_Backlight_Adj:
      if (bEast) s_bBacklightChanged = TRUE;
      return H_BACKLIGHT_bChange(bEast ? 1 : -1);
    case PwrMnu_Standby:
      if (!bEast) return FALSE;
      // Closes the panel as well, inside T_DISPLAY_vStandbyMode, while this module's lock is still
      // held.
      T_DISPLAY_vStandbyMode(TRUE);
      return TRUE;
    default: return FALSE;
  }
}

static void s_cursorUp(void)
{
  s_bSinglePressActionStarted = FALSE;
  // Only a continuous action owes a release call; single actions ended with the press.
  if (s_bContinuousPressStarted) {
    // The side is taken from the remembered press, not from the release message.
    const BOOLEAN bRight = s_u32LastCursorKey == CURSOR_EAST;
    if (s_eActiveMenuItem == PwrMnu_Prop_Combo) {
      const COMBO_BOX_ACTION& a = bRight ? s_sComboBoxParams.right : s_sComboBoxParams.left;
      if (a.bContinuousAction && a.fnRelease) a.fnRelease();
    } else if (s_eActiveMenuItem == PwrMnu_Prop_Trim) {
      const CONTINUOUS_ACTION& a = bRight ? s_sTrimParams.right : s_sTrimParams.left;
      if (a.bContinuousAction && a.fnRelease) a.fnRelease();
    }
  }
  s_u32LastCursorKey = CURSOR_ILLEGAL;
  s_bContinuousPressStarted = FALSE;
}

static void s_cursor(const MSG_KEY_CHANGE* k)
{
  if (k->state == KEY_UP) {
    s_cursorUp();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  // While a button is held or a single command was just sent, repeated presses are ignored without
  // a click, so the selection cannot move away before the release is handled.
  if (s_bContinuousPressStarted || s_bSinglePressActionStarted) return;
  switch (k->cursor) {
    case CURSOR_NORTH: s_north(); s_accept(k->state); break;
    case CURSOR_SOUTH: s_south(); s_accept(k->state); break;
    case CURSOR_EAST: case CURSOR_WEST:
      // The click tells whether anything happened: a value at its limit or a side without a
      // function gives the refusing one.
      if (s_bEastWest(k->cursor == CURSOR_EAST)) s_accept(k->state);
      else s_reject(k->state);
      break;
    default: s_reject(k->state); break;
  }
}

static void s_zoomPress(const MSG_KEY_CHANGE* k)
{
  // The zoom keys serve the combo row alone, so without that row, or with its buttons disabled,
  // they are refused.
  if (s_bComboBoxDisabled || !s_bPropMenuActive || !s_bComboFirst()) {
    s_reject(k->state);
    return;
  }
  // The keys work from any row: the selection jumps to the combo row first. The copy is set by
  // hand because no rebuild follows before it is used.
  if (s_eActiveMenuItem != PwrMnu_Prop_Combo) {
    s_u32ActiveMenuIndex = s_u32TopMenuIndex = 0;
    s_eActiveMenuItem = PwrMnu_Prop_Combo;
  }
  const BOOLEAN bIn = k->key == KEY_BIT_ZOOM_IN;
  const COMBO_BOX_STATE m = s_eComboBoxState;
  // These keys have a second meaning when held, so the press only notes the time, and the step
  // waits for a short release. Zoom-out in the propeller mode has none and steps at once below.
  if ((bIn && (m == COMBO_STATE_PROP || m == COMBO_STATE_HSB)) || (!bIn && m == COMBO_STATE_HSB)) {
    // Repeats of a held key must not restart the measurement.
    if (s_u64StartKeyPress == NO_PRESS) {
      s_u64StartKeyPress = s_now();
      s_startTimer();
    }
  } else if (s_bRepeatKey) {
    const COMBO_BOX_ACTION& a = bIn ? s_sComboBoxParams.top : s_sComboBoxParams.lower;
    if (a.fnSelected) a.fnSelected();
  }
  // Cruise is the one mode in which a held key keeps stepping the value.
  if (m != COMBO_STATE_CRUISE) s_bRepeatKey = FALSE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_zoomRelease(const MSG_KEY_CHANGE* k)
{
  if (s_eActiveMenuItem == PwrMnu_Prop_Combo && s_bLongPressMode()) {
    const U64 start = s_u64StartKeyPress;
    // Held too long for a step. Usually the tick has already sent the command and left PRESS_USED;
    // if it has not, the next line sends it. A zoom-in of 300 ms steps the value instead, one of
    // 700 ms does not.
    if (start != NO_PRESS && (start == PRESS_USED || s_now() - start > LONG_PRESS_MS)) {
      if (start != PRESS_USED) U_CORVIO_vSendHighSpeedBypassSetting();
    } else if (k->key == KEY_BIT_ZOOM_IN) {
      if (s_sComboBoxParams.top.fnSelected) s_sComboBoxParams.top.fnSelected();
    } else if (s_eComboBoxState == COMBO_STATE_HSB && s_sComboBoxParams.lower.fnSelected) {
      s_sComboBoxParams.lower.fnSelected();
    }
  }
  // Reset on each release, whatever the mode, so the next press starts a new measurement and may
  // act again.
  s_u64StartKeyPress = NO_PRESS;
  s_bRepeatKey = TRUE;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_DISPLAY_PANEL_vKey(const MSG_KEY_CHANGE* k)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  // Accessories may have changed since the last draw; the key must act on the rows, window and
  // buttons as they are now.
  s_rebuild();
  switch (k->key) {
    case KEY_BIT_POWER: case KEY_BIT_EXIT:
      // Only the press counts, so one stroke of the key does one thing.
      if (k->state == KEY_DOWN) s_powerOrExit(k);
      break;
    case KEY_BIT_CURSOR: s_cursor(k); break;
    case KEY_BIT_ZOOM_IN: case KEY_BIT_ZOOM_OUT:
      if (k->state == KEY_UP) s_zoomRelease(k);
      else s_zoomPress(k);
      break;
    default: s_reject(k->state); break;
  }
}

void T_DISPLAY_PANEL_vOpened(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_bBacklightChanged = FALSE;
}

BOOLEAN T_DISPLAY_PANEL_bBacklightChanged(void) { return s_bBacklightChanged; }

// ---- accessory mirrors

static void s_comboOnCruise(void)
{
  // Of several active modes, the one that has just changed wins and the others follow as
  // fallbacks. Here cruise comes first, then HSB, then jog.
  if (s_bCruiseState) s_eComboBoxState = COMBO_STATE_CRUISE;
  else if (s_bHSBState) s_eComboBoxState = COMBO_STATE_HSB;
  else if (s_u32AnchorixIndex != NO_ANCHORIX) s_eComboBoxState = COMBO_STATE_JOG;
  else s_eComboBoxState = COMBO_STATE_PROP;
}

static void s_comboOnHSB(void)
{
  if (s_bHSBState) {
    s_eComboBoxState = COMBO_STATE_HSB;
    // Remembers the thrust from before HSB; the step functions may change it until HSB ends.
    s_fSavedPropThrust = s_fPropThrust;
    return;
  }
  // Puts the remembered thrust back into the mirror, which is what the combo row shows outside
  // cruise.
  s_fPropThrust = s_fSavedPropThrust;
  if (s_u32AnchorixIndex != NO_ANCHORIX) s_eComboBoxState = COMBO_STATE_JOG;
  else if (s_bCruiseState) s_eComboBoxState = COMBO_STATE_CRUISE;
  else s_eComboBoxState = COMBO_STATE_PROP;
}

static void s_comboOnAnchorix(void)
{
  // A valid index selects jog whatever else is on; when it goes away, HSB is preferred to cruise.
  if (s_u32AnchorixIndex != NO_ANCHORIX) s_eComboBoxState = COMBO_STATE_JOG;
  else if (s_bHSBState) s_eComboBoxState = COMBO_STATE_HSB;
  else if (s_bCruiseState) s_eComboBoxState = COMBO_STATE_CRUISE;
  else s_eComboBoxState = COMBO_STATE_PROP;
}

// Stores one mirrored item; FALSE for any other key.
static BOOLEAN s_bMirror(FOURCHARID id, DB_DATA_TYPE v, BOOLEAN bStart)
{
  switch (id) {
    case FCC("IPJG"): s_bJogSupported = v.u32Val ? TRUE : FALSE; break;
    case FCC("IPPT"): s_fPropThrust = v.fVal; break;
    // Depends on two items, so it is worked out again when either changes; the zoom keys test it.
    case FCC("IPNE"): s_bPropMenuEnabled = v.u32Val ? TRUE : FALSE; s_bPropMenuActive = s_bPropMenuEnabled && !s_bPropLockedOut; break;
    case FCC("IPPL"): s_bPropLockedOut = v.u32Val ? TRUE : FALSE; s_bPropMenuActive = s_bPropMenuEnabled && !s_bPropLockedOut; break;
    case FCC("IPMS"): s_eMotorState = v.u32Val; break;
    case FCC("IPMT"): s_eMotorType = v.u32Val; break;
    // During loading the mode is left alone, because the other mirrors may not be filled yet;
    // T_DISPLAY_PANEL_vRunSystem chooses it at the end.
    case FCC("IPSL"): s_u32AnchorixIndex = v.u32Val; if (!bStart) s_comboOnAnchorix(); break;
    case FCC("IPHS"): s_bHSBState = v.u32Val ? TRUE : FALSE; if (!bStart) s_comboOnHSB(); break;
    case FCC("IPCA"): s_bCruiseState = v.u32Val ? TRUE : FALSE; if (!bStart) s_comboOnCruise(); break;
    // Turns the flag into a version number: 1 gives 3, anything else 2.
    case FCC("IP30"): s_u32CorvioVersion = v.u32Val == 1 ? 3 : 2; break;
    case FCC("CBTL"): s_eVarekStateLeft = v.s32Val; break;
    case FCC("CBTR"): s_eVarekStateRight = v.s32Val; break;
    default: return FALSE;
  }
  return TRUE;
}

// An item the panel follows, with the default it makes when none is held: the propeller speed
// a float, the others unsigned, as their owners write them.
typedef struct {
  FOURCHARID id;
  // FALSE leaves a missing item missing and its mirror at the initial value: jog unsupported, both
  // anchor sides unknown.
  BOOLEAN bDefault;
  // Picks both the union member and the kind of database write.
  BOOLEAN bFloat;
  U32 u32Default;
} MIRROR_ITEM;

void T_DISPLAY_PANEL_vRunSystem(void)
{
  const MIRROR_ITEM items[] = {
      {FCC("IPJG"), FALSE, FALSE, 0},     {FCC("IPPT"), TRUE, TRUE, 0},
      {FCC("IPNE"), TRUE, FALSE, FALSE},  {FCC("IPPL"), TRUE, FALSE, FALSE},
      {FCC("IPMS"), TRUE, FALSE, 0},      {FCC("IPMT"), TRUE, FALSE, 0},
      {FCC("IPSL"), TRUE, FALSE, NO_ANCHORIX}, {FCC("IPHS"), TRUE, FALSE, FALSE},
      {FCC("IPCA"), TRUE, FALSE, FALSE},  {FCC("IP30"), TRUE, FALSE, 0},
      {FCC("CBTL"), FALSE, FALSE, 0},     {FCC("CBTR"), FALSE, FALSE, 0},
  };
  std::lock_guard<std::recursive_mutex> g(s_lock);
  for (const MIRROR_ITEM& m : items) {
    // Registered before the read: a change between the two still reaches the mirror as new data.
    H_DATABASE_bRegisterForDataWithConditions(m.id, M_DISPLAY, TRUE, FALSE, FALSE);
    DB_DATA_TYPE v = {};
    BOOLEAN bValid = FALSE;
    const BOOLEAN bThere = H_DATABASE_bFetch(m.id, &v, &bValid, nullptr);
    // An entry that exists without a valid value gets the default too, not just a missing one.
    if ((!bThere || !bValid) && m.bDefault) {
      // Cleared first, so nothing from the failed fetch is left in the union.
      v = {};
      if (m.bFloat) {
        v.fVal = (F32)m.u32Default;
        H_DATABASE_bUpdateEverythingFloat(m.id, v.fVal, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      } else {
        v.u32Val = m.u32Default;
        H_DATABASE_bUpdateEverythingU32(m.id, v.u32Val, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      }
      bValid = TRUE;
    }
    // Loaded silently: TRUE keeps the mirror from choosing a combo mode halfway through the list.
    if (bValid) s_bMirror(m.id, v, TRUE);
  }
  s_bPropMenuActive = s_bPropMenuEnabled && !s_bPropLockedOut;
  // With all mirrors loaded, the starting mode is chosen in the order cruise, HSB, jog, propeller.
  if (s_bCruiseState) s_eComboBoxState = COMBO_STATE_CRUISE;
  else if (s_bHSBState) s_eComboBoxState = COMBO_STATE_HSB;
  else if (s_u32AnchorixIndex != NO_ANCHORIX) s_eComboBoxState = COMBO_STATE_JOG;
  else s_eComboBoxState = COMBO_STATE_PROP;
}

BOOLEAN T_DISPLAY_PANEL_bNewData(const MESSAGE_NEW_DATA* m)
{
  // The view task may be drawing from these mirrors at the same moment, hence the lock.
  std::lock_guard<std::recursive_mutex> g(s_lock);
  return s_bMirror(m->FourCharId, m->dbValue, FALSE);
}

// ---- drawing

static const FONT_DEF* s_bold(U32 size) { return U_MENU_pBoldFont(size); }
static const FONT_DEF* s_reg(void) { return U_MENU_pRegularFont(17); }

static S32 s_maxi(S32 a, S32 b) { return a > b ? a : b; }

// The value column: the widest of "10", "Off" + 4 and "On" + 4.
static S32 s_valueWidth(void)
{
  return s_maxi((S32)T_MENU_u32Width(s_bold(17), U_MENU_pcText(s_txtTen)),
                s_maxi((S32)T_MENU_u32Width(s_bold(17), U_MENU_pcText(s_txtOff)) + 4,
                       (S32)T_MENU_u32Width(s_bold(17), U_MENU_pcText(s_txtOn)) + 4));
}

static S32 s_panelWidth(void)
{
  const S32 T = s_maxi((S32)T_MENU_u32Width(s_bold(17), "Light"),
                       (S32)T_MENU_u32Width(s_bold(17), U_MENU_pcText(s_txtBackground))) + 14;
  const S32 V = s_valueWidth();
  // At least 266 pixels. Wider texts win: a value column of 100 and a title column of 200 need
  // 300.
  return s_maxi(s_maxi((S32)MIN_W, T), s_maxi(V + 12, V + s_maxi((S32)T_MENU_u32Width(s_bold(17), U_MENU_pcText(s_txtStandby)), T)));
}

static std::atomic<U32 (*)(void)> s_pfnAnchorType{nullptr};

void T_DISPLAY_vSetAnchorTypeCall(U32 (*pfn)(void)) { s_pfnAnchorType.store(pfn); }

static U32 s_anchorType(void)
{
  U32 (*pfn)(void) = s_pfnAnchorType.load();
  // Until a call is installed the type is 1, which names the anchor Varek.
  return pfn != nullptr ? pfn() : 1;
}

static const char* s_anchorText(BOOLEAN bDown)
{
  const BOOLEAN bSkarvo = s_anchorType() == 2;
  const char* name = bSkarvo ? "Skarvo" : "Varek";
  // One buffer for all calls: the text holds until the next anchor title is made, so a caller has
  // to copy it or use it at once.
  static char text[48];
  const U32 result = s_u32(FCC("STAS"));
  const char* side = "";
  BOOLEAN bBoth = FALSE;
  // Only result 2 names a side. A target of one side gives that side; otherwise a side in manual
  // is left out, so a manual right unit gives "Left Varek Up". With neither in manual the name
  // becomes plural, as in "Vareks Up".
  if (result == 2) {
    const S32 target = (S32)s_u32(FCC("STAT"), (U32)TARGET_UNKNOWN);
    if (target == TARGET_LEFT) side = "Left ";
    else if (target == TARGET_RIGHT) side = "Right ";
    else if (s_eVarekStateRight == VAREK_MANUAL) side = "Left ";
    else if (s_eVarekStateLeft == VAREK_MANUAL) side = "Right ";
    else bBoth = TRUE;
  }
  snprintf(text, sizeof text, "%s%s%s %s", side, name, bBoth ? "s" : "", bDown ? "Down" : "Up");
  return text;
}

static const char* s_title(POWER_KEY_MENU_ITEMS row)
{
  switch (row) {
    case PwrMnu_Prop_Control: return "Prop";
    case PwrMnu_Prop_Thrust: return "Prop Speed";
    case PwrMnu_Cruise_Control: return "Cruise Control";
    case PwrMnu_Prop_Trim: return "Trim";
    case PwrMnu_Motor_Stow: return "Stow Vespril";
    case PwrMnu_Motor_Deploy: return "Deploy Vespril";
    case PwrMnu_Motor_Pause: return "Pause Vespril";
    case PwrMnu_Varek_Down: return s_anchorText(TRUE);
    case PwrMnu_Varek_Pause: return "Pause";
    case PwrMnu_Varek_Up: return s_anchorText(FALSE);
    case PwrMnu_Pellor_Controls: return "Bluetooth Pellor";
    case PwrMnu_Auto_Up: return "Auto Up";
    case PwrMnu_Sonar_Control: return "Sonar";
    case PwrMnu_Jig_Charge: return "Jig Charge";
    case PwrMnu_Backlight_Adj: return "Light";
    case PwrMnu_Contrast_Adj: return "Night Mode";
    case PwrMnu_BowMounted_Adj: return "360 Ping";
    case PwrMnu_Zorb360_Ping: return "360 Pinging";
    case PwrMnu_Standby: return "Standby";
    // The combo row ends up here too: it is drawn with its own control, and
    // T_DISPLAY_PANEL_vVisitRows names it by its mode.
    default: return "";
  }
}

// The value shown at the right of an unselected row (empty: none).
static void s_valueText(POWER_KEY_MENU_ITEMS row, char* out, U32 size)
{
  out[0] = 0;
  PANEL_SELECTOR sel;
  if (s_bSelector(row, &sel)) {
    // Uses the first-language text; s_row and s_control widen it before it is drawn.
    snprintf(out, size, "%s", s_offOn[s_choice(&sel)][0]);
  } else if (row == PwrMnu_Prop_Thrust) {
    const F32 v = s_float(FCC("IPPT"));
    if (v <= 0.0f) snprintf(out, size, "0");
    else if (v >= 10.0f) snprintf(out, size, "10");
    else snprintf(out, size, "%.1f", (double)v);
  } else if (row == PwrMnu_Backlight_Adj) {
    const U32 level = s_u32(FCC("SBAK"));
    if (level == 0) snprintf(out, size, "Dim");
    else snprintf(out, size, "%u", (unsigned)(U_WSTRING_bIsUnicodeLanguage() ? level + 1 : level));
  }
}

static void s_wide(char* dest, const char* narrow, U32 size) { U_WSTRING_vAscii2Unicode(dest, narrow, size, FALSE); }

static void s_control(BITMAP* b, POWER_KEY_MENU_ITEMS row, S32 x0, S32 y, S32 W)
{
  // Centres a control 132 pixels wide: with a row width of 266 it starts 67 pixels into the row.
  const S32 cx = x0 + 8 + (W - 132) / 2;
  PANEL_SELECTOR sel;
  if (s_bSelector(row, &sel)) {
    M_SELECTION_BOX_PARAMETERS p = {sel.id, s_offOn, nullptr, sel.values, (U8)s_choice(&sel), 2};
    U_MENU_vDrawControlSelectionBox(b, cx, y + 5, p.CurSelection, &p, (U32)(s_maxi(s_valueWidth(), 132) + 4), 20,
                                    U_MENU_colorOf(237));
    return;
  }
  char value[32], wide[64];
  switch (row) {
    case PwrMnu_Prop_Thrust: {
      M_SLIDER_PARAMETERS p = {};
      p.maxValue.fVal = 10.0f;
      p.pCtrlTextLeft = s_txtZero, p.pCtrlTextRight = s_txtTen;
      U_MENU_vDrawControlSlider(b, cx, y + 1, s_float(FCC("IPPT")), &p, DF_FLOAT, 132, ROW_H);
      s_valueText(row, value, sizeof value);
      s_wide(wide, value, sizeof wide);
      // Right-aligned: the start is set back by the text's own width, ending 10 pixels before the
      // row's edge.
      T_MENU_vText(b, 241, x0 + 8 + W - 10 - (S32)T_MENU_u32Width(s_bold(17), wide), y + 33, s_bold(17), wide);
      break;
    }
    case PwrMnu_Backlight_Adj: {
      M_PROGRESS_BAR_PARAMETERS p = {};
      const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
      // Both ends and the value shift by one together, so the bar fills to the same place in
      // either numbering.
      p.minValue.u32Val = bWide ? 1 : 0, p.maxValue.u32Val = bWide ? 11 : 10;
      p.pCtrlTextLeft = bWide ? s_txtOne : s_txtZero, p.pCtrlTextRight = bWide ? s_txtEleven : s_txtTen;
      const U32 level = s_u32(FCC("SBAK"));
      U_MENU_vDrawControlProgressBar(b, cx, y + 1, bWide ? level + 1 : level, &p, DF_UNSIGNED32, 132, ROW_H);
      s_valueText(row, value, sizeof value);
      s_wide(wide, value, sizeof wide);
      T_MENU_vText(b, 241, x0 + 8 + W - 10 - (S32)T_MENU_u32Width(s_bold(17), wide), y + 33, s_bold(17), wide);
      break;
    }
    case PwrMnu_Prop_Trim:
      U_MENU_vDrawLeftRightAction(b, x0 + 18, y + 4, &s_sTrimParams, (U32)W - 10, 20, s_bContinuousPressStarted,
                                  s_u32LastCursorKey);
      break;
    case PwrMnu_Motor_Stow: case PwrMnu_Motor_Deploy: case PwrMnu_Motor_Pause:
      T_MENU_vIcon(b, &QZ_Ornax_Action_Arrow, x0 + 8 + W - T_MENU_s32IconWidth(&QZ_Ornax_Action_Arrow) - 2, y + 17);
      break;
    default:
      U_MENU_vDrawControlAction(b, x0 + 8, y + 17, 0, (U32)W, ROW_H);
      break;
  }
}

static void s_frame3(BITMAP* b, S32 x, S32 y, S32 W, S32 H)
{
  // Three outlines, each one pixel further in, make a frame three pixels thick.
  T_MENU_vOutline(b, 241, x, y, W, H);
  T_MENU_vOutline(b, 241, x + 1, y + 1, W - 2, H - 2);
  T_MENU_vOutline(b, 241, x + 2, y + 2, W - 4, H - 4);
}

static void s_row(BITMAP* b, U32 index, S32 x0, S32 y, S32 W, BOOLEAN bLast)
{
  const POWER_KEY_MENU_ITEMS row = s_aMenuItemList[index];
  const BOOLEAN bSelected = index == s_u32ActiveMenuIndex;
  char wide[96];
  s_wide(wide, s_title(row), sizeof wide);
  const U32 tc = row == PwrMnu_Prop_Thrust || row == PwrMnu_Prop_Trim || row == PwrMnu_Motor_Stow ? 35 : 69;
  T_MENU_vText(b, tc, x0 + 18, y + 33, s_reg(), wide);
  // The selected row shows its control inside a frame, the others just their current value.
  if (bSelected) {
    s_frame3(b, x0 + 8, y, W, ROW_H);
    s_control(b, row, x0, y, W);
  } else {
    char value[32];
    s_valueText(row, value, sizeof value);
    s_wide(wide, value, sizeof wide);
    T_MENU_vText(b, 241, x0 + 8 + W - 10 - (S32)T_MENU_u32Width(s_bold(17), wide), y + 9, s_bold(17), wide);
    if (!bLast) T_MENU_vLine(b, 236, x0 + 18, y + 1, x0 + W - 3, y + 1);
  }
  if (bLast) T_MENU_vLine(b, 238, x0 + 8, y, x0 + 8 + W - 1, y);
}

static void s_comboRow(BITMAP* b, S32 x0, S32 y, S32 W, BOOLEAN bOnly)
{
  BOOLEAN bValid = FALSE;
  U32 dummy = 0;
  // The value itself is not used; the row stays blank until the propeller setting exists.
  if (!H_DATABASE_bFetchU32(FCC("IPRP"), &dummy, &bValid, nullptr)) return;
  // Thrust comes from the mirror, which HSB can set back to the saved value; the cruise target is
  // read from the database and converted to the shown unit.
  F32 value = s_fPropThrust;
  if (s_eComboBoxState == COMBO_STATE_CRUISE)
    value = (F32)dConvertFromInternal(s_float(FCC("IPCT")), D_SPEED, H_DATABASE_CurrentUnits(D_SPEED));
  const BOOLEAN bSelected = s_u32ActiveMenuIndex == 0;
  U_MENU_vDrawControlComboBox(b, x0 + 8, y, value, &s_sComboBoxParams, DF_FLOAT, (U32)W, 162, bSelected,
                              s_u32LastCursorKey, s_bComboBoxDisabled);
  // 162 pixels are three rows of 54, the three slots that s_window sets aside.
  if (bSelected) s_frame3(b, x0 + 8, y, W, 162);
  else if (bOnly) T_MENU_vLine(b, 238, x0 + 8, y, x0 + 8 + W - 1, y);
  else T_MENU_vLine(b, 236, x0 + 18, y + 1, x0 + W - 3, y + 1);
}

static void s_drawJigCharge(BITMAP* b)
{
  T_MENU_vFill(b, 0, 0, 0, b->pixels_wide, b->pixels_high);
  const FONT_DEF* big = s_bold(21);
  char wide[64], text[32];
  s_wide(wide, "Jig Charge", sizeof wide);
  // Centred on x = 399: a title 100 pixels wide starts at 349.
  POINT at = {(PIXEL)(399 - (S32)T_MENU_u32Width(big, wide) / 2), 447};
  G_STRING_vPut(b, 0xFFFF, &at, big, wide);
  snprintf(text, sizeof text, "Add %d sec", JIG_STEP);
  s_wide(wide, text, sizeof wide);
  at = {60, 18};
  G_STRING_vPut(b, 0xFFFF, &at, s_bold(17), wide);
  snprintf(text, sizeof text, "%d sec", s_jigChargeCounter);
  s_wide(wide, text, sizeof wide);
  at = {391, 18};
  G_STRING_vPut(b, 0xFDC4, &at, s_bold(17), wide);
  s_wide(wide, "Exit", sizeof wide);
  // Right-aligned, so that the word ends at x = 739 whatever its width.
  at = {(PIXEL)(739 - (S32)T_MENU_u32Width(s_bold(17), wide)), 18};
  G_STRING_vPut(b, 0xFFFF, &at, s_bold(17), wide);
}

void T_DISPLAY_PANEL_vDraw(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  // While the countdown runs, its screen takes the place of the whole panel.
  if (s_bJigChargeOn && s_jigChargeCounter > 0) {
    s_drawJigCharge(b);
    return;
  }
  T_MENU_vDrawMaskBackground(b);
  if (T_VIEW_bIsCorvioVirtualRemoteView()) {
    POINT at = {(PIXEL)(b->pixels_wide - 266), 0};
    G_BOX_vDrawFilledAlpha(b, U_MENU_colorOf(131), &at, 266, (U32)b->pixels_high, 0x33);
  }
  // Puts rows, window and buttons in step with the current data before any size is taken from
  // them.
  s_rebuild();
  const S32 n = (S32)s_u32MenuItemCount, t = (S32)s_u32TopMenuIndex, s = (S32)s_u32Slots;
  const S32 bottom = (S32)s_u32BottomMenuIndex;
  // The tab appears as soon as a row is hidden on either side of the window, and adds its 24
  // pixels to the panel's height.
  const BOOLEAN bTabs = bottom < n - 1 || t > 0;
  const S32 tab = bTabs ? (S32)TAB_H : 0, W = s_panelWidth(), H = (S32)ROW_H * s;
  // The panel hangs from the top edge: on a bitmap 480 high, six slots take 324 pixels and y0 is
  // 146.
  const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin() / 2 + (b->pixels_wide - W - 16) / 2, y0 = b->pixels_high - H - 10;
  T_MENU_vOutline(b, 32, x0 + 7, y0 + 8 - tab, W + 2, H + tab + 4);
  T_MENU_vFill(b, 237, x0 + 8, y0 + 9 - tab, W, H + tab + 2);
  T_MENU_vLine(b, 236, x0 + 8, 479, x0 + W + 7, 479);
  if (bTabs) T_MENU_vDrawMoreDownTab(b, x0 + 8, y0 + 8 - tab, (U32)W, t > 0, bottom < n - 1);
  S32 y;
  S32 first = t;
  if (s_bComboFirst()) {
    // Rows run from high y to low. With y0 at 146 and six slots the combo row starts at 317 and is
    // 162 high, so it ends at the top edge; the rows under it follow at 263, 209 and 155.
    const S32 comboY = y0 + (S32)ROW_H * (s - 2) - 45;
    s_comboRow(b, x0, comboY, W, n == 1);
    y = comboY - (S32)ROW_H;
    // Row 0 is the combo row already drawn, so the list starts at row 1 even with a top of 0.
    first = t > 1 ? t : 1;
  } else {
    y = y0 + (S32)ROW_H * s - 45;
  }
  // The bottom row is flagged so that it gets the closing line in place of the separator.
  for (S32 i = first; i <= bottom && i < n; i++, y -= ROW_H) s_row(b, (U32)i, x0, y, W, i == bottom);
  U_DIALOG_vDrawDialogGenericNotification(b, U_MENU_pcText(s_txtPressPower));
}

// ---- queries for tests

U32 T_DISPLAY_PANEL_u32Rows(POWER_KEY_MENU_ITEMS* pRows, U32 u32Max)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_rebuild();
  for (U32 i = 0; i < s_u32MenuItemCount && i < u32Max; i++) pRows[i] = s_aMenuItemList[i];
  // The full number of rows, even when the caller's array took fewer.
  return s_u32MenuItemCount;
}

void T_DISPLAY_PANEL_vVisitRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_rebuild();
  // The callback runs with s_lock held and must copy a title it wants to keep, since the anchor
  // titles share one buffer.
  for (U32 i = 0; i < s_u32MenuItemCount && i < MAX_ROWS; i++) {
    const POWER_KEY_MENU_ITEMS row = s_aMenuItemList[i];
    // the propeller's block is named by what it steps now
    const DB_TEXT_TABLE combo = s_eComboBoxState == COMBO_STATE_CRUISE ? s_txtTarget
                                : s_eComboBoxState == COMBO_STATE_HSB  ? s_txtHSB
                                : s_eComboBoxState == COMBO_STATE_JOG  ? s_txtJog
                                                                       : s_txtProp;
    pfnRow(pCtx, row == PwrMnu_Prop_Combo ? combo[0] : s_title(row), i == s_u32ActiveMenuIndex ? TRUE : FALSE);
  }
}

const char* T_DISPLAY_PANEL_pcNotice(void) { return s_txtPressPower[0]; }

U32 T_DISPLAY_PANEL_u32Selected(void) { return s_u32ActiveMenuIndex; }
U32 T_DISPLAY_PANEL_u32Top(void) { return s_u32TopMenuIndex; }
// Holds the result of the last rebuild; this query does not start one itself.
U32 T_DISPLAY_PANEL_u32Bottom(void) { return s_u32BottomMenuIndex; }
COMBO_BOX_STATE T_DISPLAY_PANEL_eComboState(void) { return s_eComboBoxState; }
BOOLEAN T_DISPLAY_PANEL_bJigChargeOn(void) { return s_bJigChargeOn; }
U32 T_DISPLAY_PANEL_u32JigCounter(void) { return s_jigChargeCounter; }
