// The remote panel's content and keys: the entry list, its visible range and the control
// bindings (rebuilt by the draw in the view task), the key handler (task 67), the slider steps
// of the autopilot block and the downriggers' line buttons.
#include <math.h>

#include "h_database.h"
#include "l_timer.h"
#include "t_btnc_anchor.h"
#include "t_btnc_quandel.h"
#include "t_corvio_remote_int.h"
#include "t_corvio_state.h"
#include "t_menu.h"
#include "t_nav_targets.h"
#include "u_bluetooth_anchor.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_quandel_control_profile.h"
#include "u_wstring.h"

// Builds what the remote panel shows and what its keys do, from settings and device state.
// T_CORVIO_REMOTE_vBuildEntries fills the entry list, with the control block first, and works out
// the visible range; T_CORVIO_REMOTE_vBindControls then puts functions, icons and limits into the
// control records, choosing the block by the list's first entry, so it has to run second. The
// functions bound there follow below: slider steps that read, step and write a setting, and line
// buttons that send one command per press. Long presses are completed through an atomic start tick
// shared with the key handler.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtProp, "Prop");
T27(s_txtTarget, "Target");
T27(s_txtJog, "Jog");
T27(s_txtHSB, "HSB");
T27(s_txtSteer, "Steer");
T27(s_txtLeft, "Left");
T27(s_txtRight, "Right");
T27(s_txtForward, "Forward");
T27(s_txtBack, "Back");
T27(s_txtUp, "Up");
T27(s_txtDown, "Down");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtLineOut, "Line Out");
T27(s_txtPellorTab, "Bluetooth Pellor");
// Texts and values are parallel: choice n shows text n and writes value n, which fits the 0 or 1
// that the key handler stores.
static const DB_TEXT_TABLE s_offOn[] = {s_txtOff, s_txtOn};
static const U32 s_au32OffOn[] = {0, 1};

static const MENU_LIMITS s_aThrustLimits[] = {{U_NONE, 0.0f, 10.0f, 0.5f}};
// Each row gives a unit with minimum, maximum and step, expressed in that unit; 8.6 knots is about
// 9.9 mph. s_slider and s_sliderLimits read the first row.
static const MENU_LIMITS s_aCruiseLimits[] = {
    {U_MPH, 0.0f, 9.9f, 0.1f}, {U_KPH, 0.0f, 9.9f, 0.1f}, {U_KNOTS, 0.0f, 8.6f, 0.1f}, {U_NONE, 0.0f, 9.9f, 0.1f}};
static const ICON* const s_pPellorLinkIcons[4] = {&Pellor_Active_Icon_1, &Pellor_Active_Icon_2, &Pellor_Active_Icon_3,
                                                  &Pellor_Active_Icon_4};
static const ICON* const s_pPellorMenuIcons[4] = {&Pellor_Active_Menu_Icon_1, &Pellor_Active_Menu_Icon_2,
                                                  &Pellor_Active_Menu_Icon_3, &Pellor_Active_Menu_Icon_4};

// The NG values are compared with eMotorState and decide which motor entries appear. A state
// without an entry rule, such as 0, simply adds none.
enum : U32 {
  NG_UNKNOWN = 0, NG_STOWED = 1, NG_DEPLOYING = 2, NG_DEPLOYED = 3, NG_STOWING = 4, NG_PAUSED = 5, NG_ERROR = 7,
  KX_MT_VESPRIL = 3, LABEL_1 = 49, VISIBLE_ROWS = 8,
};

static CORVIO_REMOTE_STATE& S(void) { return *T_CORVIO_REMOTE_pState(); }
static U32 s_u32(FOURCHARID key, U32 none = 0)
{
  // Preset with the fallback, because the result of the read is not checked.
  U32 v = none;
  T_CORVIO_REMOTE_bReadU32(key, &v);
  return v;
}
// Appends in display order. An entry beyond the array's size is dropped without notice, which
// keeps the write inside aMenuItemList.
static void s_add(U32 e)
{
  if (S().u32MenuItemCount < CorvioRemote_Last_Item) S().aMenuItemList[S().u32MenuItemCount++] = e;
}

// ---- The entry list

static void s_anchorEntries(void)
{
  if (!s_u32(FCC("IBTT")) && !s_u32(FCC("YBTT"))) return;
  // Stays -1 if the selection cannot be read, and then no anchor entry is added unless a single
  // unit is connected.
  S32 t = -1;
  U32 v = 0;
  if (T_CORVIO_REMOTE_bReadU32(FCC("STAT"), &v)) t = (S32)v;
  // A single connected unit overrides the stored selection and is handled by the left state.
  if (T_BTNC_bSingleVarekConnected()) t = 0;
  const U32 D = CorvioRemote_Varek_Down, P = CorvioRemote_Varek_Pause, U = CorvioRemote_Varek_Up;
  auto in = [](S32 s, std::initializer_list<S32> l) {
    for (S32 x : l)
      if (x == s) return true;
    return false;
  };
  const S32 l = S().eVarekStateLeft, r = S().eVarekStateRight;
  // The order of the calls is the order on the panel, and it differs by side: state 1 gives Up,
  // Pause on the left but Pause, Up on the right. States not listed add nothing.
  if (t == 0) {
    if (l == 0) s_add(D);
    else if (in(l, {1, 9})) s_add(U), s_add(P);
    else if (in(l, {2, 3, 5, 6})) s_add(U), s_add(D);
    else if (l == 4) s_add(P), s_add(D);
  } else if (t == 1) {
    if (r == 0) s_add(D);
    else if (in(r, {1, 9})) s_add(P), s_add(U);
    else if (in(r, {2, 5})) s_add(D), s_add(U);
    else if (in(r, {3, 6})) s_add(U), s_add(D);
    else if (r == 4) s_add(D), s_add(P);
  } else if (t == 2) {
    // With both sides selected an action is offered if either side can use it, always in the order
    // Up, Pause, Down. Left 0 with right 4 gives Pause and Down; left 0 with right 1 gives all
    // three.
    if (in(l, {1, 9, 2, 5, 3, 6}) || in(r, {1, 9, 2, 5, 3, 6})) s_add(U);
    if (in(l, {1, 9, 4}) || in(r, {1, 9, 4})) s_add(P);
    if (in(l, {0, 2, 5, 4, 3, 6}) || in(r, {0, 2, 5, 4, 3, 6})) s_add(D);
  }
}

static void s_motorEntries(void)
{
  if (S().eMotorType != KX_MT_VESPRIL) return;
  const U32 m = S().eMotorState;
  if (m == NG_DEPLOYED) s_add(CorvioRemote_Prop_Trim);
  if (m == NG_STOWED) s_add(CorvioRemote_Motor_Deploy);
  // The error state offers Pause as its only motor entry, like a motor in motion.
  if (m == NG_DEPLOYING || m == NG_STOWING || m == NG_ERROR) s_add(CorvioRemote_Motor_Pause);
  if (m == NG_DEPLOYED || m == NG_PAUSED) s_add(CorvioRemote_Motor_Stow);
  if (m == NG_PAUSED) s_add(CorvioRemote_Motor_Deploy);
}

static void s_autopilotEntries(void)
{
  const CORVIO_REMOTE_STATE& s = S();
  const BOOLEAN free = !s.bPropLockedOut;
  if (s.bPropMenuEnabled && free) s_add(CorvioRemote_Prop_Control);
  s_motorEntries();
  if (T_CORVIO_bIsCorvioNavigating() || T_CORVIO_bIsAutoPilotNavigating()) s_add(CorvioRemote_Cancel_Navigation);
  if (!T_CORVIO_bIsAnchorixActive() && free) s_add(CorvioRemote_Anchorix);
  if (T_CORVIO_bIsNavigationPaused()) s_add(CorvioRemote_Resume_Navigation);
  if (s.bPropMenuEnabled && !T_CORVIO_bIsAutoPilotNavigating()) s_add(CorvioRemote_Auto_Pilot);
  if (T_CORVIO_bBackTrack()) s_add(CorvioRemote_Backtrack);
  // An unknown motor state counts like a deployed one here, so cruise control is not withheld just
  // because no state is known.
  if ((s.eMotorState == NG_UNKNOWN || s.eMotorState == NG_DEPLOYED) && s.bPropMenuEnabled && free)
    s_add(CorvioRemote_Cruise_Control);
  if (s.bRecordTrailix) s_add(s.bStartNotStop ? CorvioRemote_Trailix_Record : CorvioRemote_Trailix_Stop_Record);
  if (T_CORVIO_bGetSaveAnchorix()) s_add(CorvioRemote_Save_Anchorix);
  if (T_CORVIO_bGetSaveWptAtCircle()) s_add(CorvioRemote_Save_Waypoint_At_Circle);
}

static jsonDeviceId s_device(void)
{
  return U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)s_u32(FCC("OTDR"), LABEL_1));
}

// Packs the connected labels and their menu icons to the front of two parallel arrays and returns
// how many there are. If only 49 and 51 are connected, the choices start with 49, 51, the icons
// with the first and third, and the result is 2. Slots past the count keep old content.
static U32 s_connectedLabels(void)
{
  U32 n = 0;
  for (U32 i = 0; i < 4; i++) {
    if (!U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)(LABEL_1 + i))))
      continue;
    S().au32PellorChoices[n] = LABEL_1 + i;
    S().apPellorChoiceIcons[n++] = s_pPellorMenuIcons[i];
  }
  return n;
}

static void s_pellorEntries(void)
{
  const jsonDeviceId d = s_device();
  // The call also refreshes the choice arrays. The selector itself is listed only when there is
  // something to choose between.
  if (s_connectedLabels() > 1) s_add(PellorRemote_Active_Downrigger);
  s_add(PellorRemote_Depth_Presets);
  s_add(PellorRemote_Auto_Up);
  if (!T_BTNC_bPellorHideWaterZero(d)) s_add(PellorRemote_Water_Zero);
  // The two modes exclude each other in the list: while one is on, the entry for the other is
  // hidden. With both off, both are offered.
  if (!U_QUANDEL_CONTROL_PROFILE_bBottomTracking(d)) s_add(PellorRemote_Cycle_Mode);
  if (!U_QUANDEL_CONTROL_PROFILE_bCycleMode(d)) s_add(PellorRemote_Bottom_Track);
  s_add(PellorRemote_Pellor_Controls);
}

static void s_visibleRange(void)
{
  // Signed on purpose: with 1 entry and a stale top of 5, the row count below is -1, which would
  // wrap to a huge number if unsigned.
  const S32 C = (S32)S().u32MenuItemCount, T = (S32)S().u32TopMenuIndex;
  S32 B;
  if (T < 2) {
    // Rows needed: three for the block plus the entries. With 9 entries and top 0 that is 11, cut
    // to 8, so the bottom index is 5.
    S32 N = C + 2 - T;
    if (N > (S32)VISIBLE_ROWS) N = VISIBLE_ROWS;
    B = N + T - 3;
  } else {
    // From top 2 on, the rows are the block's three plus the entries from the top down. With 9
    // entries and top 4 that is 8, and the bottom index is 8, the last entry.
    S32 N = C + 3 - T;
    if (N > (S32)VISIBLE_ROWS) N = VISIBLE_ROWS;
    B = N + T - 4;
  }
  if (B < 0) B = 0;
  S().u32BottomMenuIndex = (U32)B;
  // Arrows are needed when entries lie below the bottom one or the list is scrolled at all.
  S().bScrollArrows = B < C - 1 || T != 0;
}

void T_CORVIO_REMOTE_vBuildEntries(void)
{
  CORVIO_REMOTE_STATE& s = S();
  // Must be taken before the list is rebuilt, because eActiveMenuItem is overwritten further down.
  const BOOLEAN trimHeld = s.eActiveMenuItem == CorvioRemote_Prop_Trim && s.bContinuousPressStarted;
  s.u32MenuItemCount = 0;
  s_add(s.bSelectPellor ? PellorRemote_Combo : CorvioRemote_Prop_Combo);
  s_anchorEntries();
  if (s.bSelectPellor)
    s_pellorEntries();
  else
    s_autopilotEntries();
  // Entries may appear or vanish above a held trim entry. Moving the index along keeps the
  // highlight on it, so that the key's release still finds the trim's stop function.
  if (trimHeld)
    for (U32 i = 0; i < s.u32MenuItemCount; i++)
      if (s.aMenuItemList[i] == CorvioRemote_Prop_Trim) s.u32ActiveMenuIndex = i;
  // A shorter list pulls the highlight to its last entry: index 8 with 6 entries left becomes 5.
  // The subtraction cannot wrap, since the block is always added.
  if (s.u32ActiveMenuIndex >= s.u32MenuItemCount) s.u32ActiveMenuIndex = s.u32MenuItemCount - 1;
  s.eActiveMenuItem = s.aMenuItemList[s.u32ActiveMenuIndex];
  s_visibleRange();
}

// ---- Control bindings

static UNIT_TYPE s_speedUnit(void) { return H_DATABASE_CurrentUnits(D_SPEED); }

// A null fn makes the button inert, as the key handler tests it before calling. The continuous
// flag tells the cursor keys to keep the action going until release.
static COMBO_BOX_ACTION s_action(const ICON* up, const ICON* down, DB_TEXT_TABLE text, MENU_FUNCTION fn,
                                 MENU_FUNCTION release, BOOLEAN continuous)
{
  return COMBO_BOX_ACTION{up, down, text, fn, release, continuous};
}

// Minimum and step come from the first limits row, but the maximum is passed in, because for
// cruise it depends on the speed unit and is converted first.
static void s_slider(M_SLIDER_PARAMETERS* c, FOURCHARID key, const MENU_LIMITS* limits, F32 maximum)
{
  c->FourCharId = key;
  c->pLimits = limits;
  c->minValue.fVal = limits[0].fMinimum;
  c->maxValue.fVal = maximum;
  c->stepValue.fVal = limits[0].fIncrement;
  c->u8precision = 1;
}

// Both directions share one stop function. Being continuous, a steer started by s_block is ended
// by s_cursorRelease when the key comes up.
static void s_steerActions(M_COMBO_BOX_PARAMETERS* p)
{
  p->left = s_action(&Corvio_Steer_Left_Arrow_Up, &Corvio_Steer_Left_Arrow_Down, s_txtSteer, U_CORVIO_vSendSteerLeft,
                     U_CORVIO_vSendSteerStop, TRUE);
  p->right = s_action(&Corvio_Steer_Right_Arrow_Up, &Corvio_Steer_Right_Arrow_Down, s_txtSteer,
                      U_CORVIO_vSendSteerRight, U_CORVIO_vSendSteerStop, TRUE);
}

// Leaves the block visible but without effect: the functions are null, each button has the same
// picture for up and down, and the flag makes the key handler answer with a bad click.
static void s_disabledActions(M_COMBO_BOX_PARAMETERS* p, DB_TEXT_TABLE l, DB_TEXT_TABLE r, DB_TEXT_TABLE t,
                              DB_TEXT_TABLE b)
{
  p->left = s_action(&Corvio_Steer_Left_Arrow_Disabled, &Corvio_Steer_Left_Arrow_Disabled, l, nullptr, nullptr, FALSE);
  p->right =
      s_action(&Corvio_Steer_Right_Arrow_Disabled, &Corvio_Steer_Right_Arrow_Disabled, r, nullptr, nullptr, FALSE);
  p->top = s_action(&Corvio_Prop_Plus_Disabled, &Corvio_Prop_Plus_Disabled, t, nullptr, nullptr, FALSE);
  p->lower = s_action(&Corvio_Prop_Minus_Disabled, &Corvio_Prop_Minus_Disabled, b, nullptr, nullptr, FALSE);
  S().bComboBoxDisabled = TRUE;
}

static void s_bindAutopilotBlock(void)
{
  CORVIO_REMOTE_STATE& s = S();
  M_COMBO_BOX_PARAMETERS* p = &s.sComboBoxParams;
  *p = M_COMBO_BOX_PARAMETERS{};
  // Cleared on each binding so that a lifted lock enables the block again; s_disabledActions sets
  // it anew where needed.
  s.bComboBoxDisabled = FALSE;
  p->bDisplayNumeric = TRUE;
  p->eUnitType = U_NONE;
  const MENU_FUNCTION up = s.eComboBoxState == COMBO_STATE_HSB ? T_CORVIO_REMOTE_vCancelHSBAndIncrementValue
                                                                : T_CORVIO_REMOTE_vIncrementValue;
  const MENU_FUNCTION down = s.eComboBoxState == COMBO_STATE_HSB ? T_CORVIO_REMOTE_vCancelHSBAndDecrementValue
                                                                  : T_CORVIO_REMOTE_vDecrementValue;
  // In HSB the +/- actions are bound as single steps; in the PROP and CRUISE states they are
  // continuous.
  const BOOLEAN continuous = s.eComboBoxState != COMBO_STATE_HSB;
  switch (s.eComboBoxState) {
    case COMBO_STATE_CRUISE: {
      p->pTitle = s_txtTarget;
      const UNIT_TYPE unit = s_speedUnit();
      const F32 maximum = unit == U_KNOTS ? 8.6f : 9.9f;
      // IPCT is kept in internal speed units, so the limit chosen in the user's unit is converted
      // before it goes into the record.
      s_slider(&p->center, FCC("IPCT"), s_aCruiseLimits, (F32)dConvertToInternal(maximum, D_SPEED, unit));
      p->eUnitType = unit;
      break;
    }
    case COMBO_STATE_JOG:
      p->pTitle = s_txtJog;
      p->bDisplayNumeric = FALSE;
      if (!s.bJogSupported) {
        s_disabledActions(p, s_txtLeft, s_txtRight, s_txtForward, s_txtBack);
        // Jog, like a locked prop, fills all four actions itself and returns, or the steer and +/-
        // bindings after the switch would overwrite them.
        return;
      }
      p->left = s_action(&Corvio_Steer_Left_Arrow_Up, &Corvio_Steer_Left_Arrow_Down, s_txtLeft, U_CORVIO_vSendJogLeft,
                         nullptr, FALSE);
      p->right = s_action(&Corvio_Steer_Right_Arrow_Up, &Corvio_Steer_Right_Arrow_Down, s_txtRight,
                          U_CORVIO_vSendJogRight, nullptr, FALSE);
      p->top = s_action(&Corvio_Prop_Plus_Up, &Corvio_Prop_Plus_Down, s_txtForward, U_CORVIO_vSendJogForward, nullptr,
                        FALSE);
      p->lower = s_action(&Corvio_Prop_Minus_Up, &Corvio_Prop_Minus_Down, s_txtBack, U_CORVIO_vSendJogBack, nullptr,
                          FALSE);
      return;
    case COMBO_STATE_HSB:
      p->pTitle = s_txtHSB;
      p->bDisplayNumeric = FALSE;
      p->pIcon = &Corvio_HSB_Active;
      s_slider(&p->center, FCC("IPPT"), s_aThrustLimits, s_aThrustLimits[0].fMaximum);
      break;
    default:
      p->pTitle = s_txtProp;
      s_slider(&p->center, FCC("IPPT"), s_aThrustLimits, s_aThrustLimits[0].fMaximum);
      if (s.bPropLockedOut) {
        s_disabledActions(p, s_txtSteer, s_txtSteer, nullptr, nullptr);
        return;
      }
      break;
  }
  s_steerActions(p);
  p->top = s_action(&Corvio_Prop_Plus_Up, &Corvio_Prop_Plus_Down, nullptr, up, nullptr, continuous);
  p->lower = s_action(&Corvio_Prop_Minus_Up, &Corvio_Prop_Minus_Down, nullptr, down, nullptr, continuous);
}

UNIT_TYPE T_CORVIO_REMOTE_eDepthUnit(void)
{
  U32 unit = U_NONE;
  // Falls back in two steps: a setting that is unreadable or U_NONE gives way to the current depth
  // unit, and if that is U_NONE too, feet are used.
  if (!T_CORVIO_REMOTE_bReadU32(FCC("YUDP"), &unit) || unit == U_NONE) unit = H_DATABASE_CurrentUnits(D_DEPTH);
  return unit == U_NONE ? U_FEET : (UNIT_TYPE)unit;  // a depth is always shown with a unit
}

static void s_bindPellorBlock(void)
{
  M_COMBO_BOX_PARAMETERS4C* p = &S().sPellorComboBoxParams;
  *p = M_COMBO_BOX_PARAMETERS4C{};
  const jsonDeviceId d = s_device();
  p->comboBox.pTitle = s_txtLineOut;
  p->comboBox.bDisplayNumeric = TRUE;
  p->comboBox.eUnitType = T_CORVIO_REMOTE_eDepthUnit();
  p->comboBox.center.u8precision = 0;
  p->comboBox.top = s_action(&Pellor_Remote_Line_Up_Icon_Active, &Pellor_Remote_Line_Up_Icon_Inactive, nullptr,
                             T_CORVIO_REMOTE_vPellorUp, T_CORVIO_REMOTE_vPellorUpRelease, TRUE);
  p->comboBox.lower = s_action(&Pellor_Remote_Line_Down_Icon_Active, &Pellor_Remote_Line_Down_Icon_Inactive, nullptr,
                               T_CORVIO_REMOTE_vPellorDown, T_CORVIO_REMOTE_vPellorDownRelease, TRUE);
  const U32 label = s_u32(FCC("OTDR"), LABEL_1);
  // Labels 49 to 52 select icons 0 to 3, so 51 shows the third. The range test keeps the index
  // inside the array; the label '0' shares the first icon, and others show none.
  const ICON* link = label >= LABEL_1 && label < LABEL_1 + 4 ? s_pPellorLinkIcons[label - LABEL_1]
                     : label == '0'                          ? s_pPellorLinkIcons[0]
                                                             : nullptr;
  p->topRight = COMBO_BOX_4C{link, link, TRUE};
  p->bottomLeft = COMBO_BOX_4C{&Pellor_Remote_Cycle_Mode_Icon_Off, &Pellor_Remote_Cycle_Mode_Icon_On,
                               U_QUANDEL_CONTROL_PROFILE_bCycleMode(d)};
  p->bottomRight = COMBO_BOX_4C{&Pellor_Remote_Bottom_Tracking_Icon_Off, &Pellor_Remote_Bottom_Tracking_Icon_On,
                                U_QUANDEL_CONTROL_PROFILE_bBottomTracking(d)};
}

void T_CORVIO_REMOTE_vBindControls(void)
{
  CORVIO_REMOTE_STATE& s = S();
  s.sPropOnOffParams = M_SELECTION_BOX_PARAMETERS{FCC("IPRP"), s_offOn, nullptr, s_au32OffOn, 0, 2};
  s.sCruiseControlOnOffParams = M_SELECTION_BOX_PARAMETERS{FCC("IPCA"), s_offOn, nullptr, s_au32OffOn, 0, 2};
  // Saved because the whole record is rewritten below, and the current selection has to outlive
  // that.
  const U8 keep = s.sPellorActiveDownriggerParams.CurSelection;
  const U32 n = s_connectedLabels();
  // The record refers to the choice arrays in the panel state, which s_connectedLabels has just
  // refilled, and n limits it to the filled slots.
  s.sPellorActiveDownriggerParams =
      M_SELECTION_BOX_PARAMETERS{FCC("OTDR"), nullptr, s.apPellorChoiceIcons, s.au32PellorChoices, keep, n};
  s.sTrimParams.left = CONTINUOUS_ACTION{s_txtUp, TRUE, U_CORVIO_vSendTrimUp, U_CORVIO_vSendTrimStop};
  s.sTrimParams.right = CONTINUOUS_ACTION{s_txtDown, TRUE, U_CORVIO_vSendTrimDown, U_CORVIO_vSendTrimStop};
  if (s.aMenuItemList[0] == PellorRemote_Combo) {
    s_bindPellorBlock();
  } else {
    U32 v = 0;
    // The value itself is not used: the read only probes whether the setting exists. Without it
    // the autopilot block keeps its former binding.
    if (T_CORVIO_REMOTE_bReadU32(FCC("IPRP"), &v)) s_bindAutopilotBlock();
  }
}

// ---- Long press (either thread completes it, exactly once)

static BOOLEAN s_longPressState(void)
{
  // The states in which the key handler records a start tick; in others +/- acts on the press
  // itself.
  return S().eComboBoxState == COMBO_STATE_PROP || S().eComboBoxState == COMBO_STATE_HSB;
}
static U32 s_nowMs(void) { return (U32)L_CLOCK_qwGetTimeInMillis(); }

// TRUE when this call took the recorded press over as a long one and sent the bypass.
static BOOLEAN s_takeLongPress(void)
{
  std::atomic<U32>& start = T_CORVIO_REMOTE_PressStart();
  U32 t = start.load();
  // Nothing to do without a recorded press, after one already handled, or up to and including 500
  // ms. The unsigned difference also holds across a wrap of the tick.
  if (t == 0 || t == PRESS_DONE || s_nowMs() - t <= LONG_PRESS_MS) return FALSE;
  // Fails if the key's release took the tick since the load; the release then decides between step
  // and bypass. PRESS_DONE tells a later release that the bypass has been sent.
  if (!start.compare_exchange_strong(t, PRESS_DONE)) return FALSE;
  U_CORVIO_vSendHighSpeedBypassSetting();
  return TRUE;
}

// Lets a long press take effect while the key is still down. It applies the release's condition
// that the highlight is on the block, so both ends judge a press alike.
void T_CORVIO_REMOTE_vCompleteLongPress(void)
{
  if (S().u32ActiveMenuIndex == 0 && s_longPressState()) s_takeLongPress();
}

// ---- Slider steps

static FOURCHARID s_sliderKey(void) { return S().eComboBoxState == COMBO_STATE_CRUISE ? FCC("IPCT") : FCC("IPPT"); }
static const MENU_LIMITS& s_sliderLimits(void)
{
  return S().eComboBoxState == COMBO_STATE_CRUISE ? s_aCruiseLimits[0] : s_aThrustLimits[0];
}
static F32 s_sliderValue(void)
{
  F32 v = 0;
  H_DATABASE_bFetchFloat(s_sliderKey(), &v, nullptr, nullptr);
  // Cruise speed is stepped in the user's unit, so that each step is a round 0.1 there;
  // s_writeSlider converts back. Thrust is used as stored.
  if (s_sliderKey() == FCC("IPCT")) v = (F32)dConvertFromInternal(v, D_SPEED, s_speedUnit());
  return v;
}
static void s_writeSlider(F32 v)
{
  if (s_sliderKey() == FCC("IPCT")) v = (F32)dConvertToInternal(v, D_SPEED, s_speedUnit());
  H_DATABASE_bUpdateValueFloat(s_sliderKey(), v, P_NORMAL);
}

static BOOLEAN s_step(int dir)
{
  const MENU_LIMITS& l = s_sliderLimits();
  const F32 v = s_sliderValue();
  // A hundredth of a step is allowed for rounding errors. For thrust, 9.996 counts as the maximum
  // already, so plus reports no room.
  const BOOLEAN room = dir > 0 ? v < l.fMaximum - l.fIncrement * 0.01f : v > l.fMinimum + l.fIncrement * 0.01f;
  // Without room the limit itself is written, which also pulls a stored value from outside the
  // range back in. The FALSE result becomes a bad click.
  F32 n = dir > 0 ? l.fMaximum : l.fMinimum;
  if (room) {
    // Snaps to the nearest multiple of the step before moving. Thrust 3.2 goes up to 3.5 and down
    // to 2.5; 9.8 rounds to 10, steps to 10.5 and is held at 10.
    n = (F32)((roundf(v / l.fIncrement) + (F32)dir) * l.fIncrement);
    if (n > l.fMaximum) n = l.fMaximum;
    if (n < l.fMinimum) n = l.fMinimum;
  }
  s_writeSlider(n);
  return room;
}

BOOLEAN T_CORVIO_REMOTE_bIncrementFloatSlider(void) { return s_step(+1); }
BOOLEAN T_CORVIO_REMOTE_bDecrementFloatSlider(void)
{
  const BOOLEAN ok = s_step(-1);
  // Read back after the write, so the saved thrust is the value the step ended on, even at the
  // minimum.
  if (S().bHSBState) S().fSavedPropThrust = s_sliderValue();
  return ok;
}
static void s_click(BOOLEAN ok)
{
  if (ok)
    T_CORVIO_REMOTE_vGoodClick();
  else
    T_CORVIO_REMOTE_vBadClick();
}
void T_CORVIO_REMOTE_vIncrementValue(void) { s_click(T_CORVIO_REMOTE_bIncrementFloatSlider()); }
void T_CORVIO_REMOTE_vDecrementValue(void) { s_click(T_CORVIO_REMOTE_bDecrementFloatSlider()); }
void T_CORVIO_REMOTE_vCancelHSBAndIncrementValue(void)
{
  const BOOLEAN ok = T_CORVIO_REMOTE_bIncrementFloatSlider();
  // Saves the panel's copy of the thrust, and only if the step had room; a refused step leaves the
  // saved value alone.
  if (ok) S().fSavedPropThrust = S().fPropThrust;
  s_click(ok);
}
// Needs no saving of its own, because T_CORVIO_REMOTE_bDecrementFloatSlider already stores the
// thrust while HSB is on.
void T_CORVIO_REMOTE_vCancelHSBAndDecrementValue(void) { T_CORVIO_REMOTE_vDecrementValue(); }

// ---- Line buttons: one press and one release however many repeats arrive

void T_CORVIO_REMOTE_vPellorDown(void)
{
  // s_pellorZoom calls this for each repeat of a held key; the flag lets only the first one
  // through until the release clears it.
  if (S().bLineDownSent) return;
  U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(s_device(), TRUE);
  S().bLineDownSent = TRUE;
}
void T_CORVIO_REMOTE_vPellorDownRelease(void)
{
  // Sent whether or not a press was recorded, so a release always ends with the command off and
  // the flag ready for the next press.
  U_QUANDEL_CONTROL_PROFILE_nManualDownCommand(s_device(), FALSE);
  S().bLineDownSent = FALSE;
}
void T_CORVIO_REMOTE_vPellorUp(void)
{
  // Up has a flag separate from down, so one direction's press does not block the other's.
  if (S().bLineUpSent) return;
  U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(s_device(), TRUE);
  S().bLineUpSent = TRUE;
}
void T_CORVIO_REMOTE_vPellorUpRelease(void)
{
  U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(s_device(), FALSE);
  S().bLineUpSent = FALSE;
}
