// The 360 sweep control: the sweeping-setting machine, quick sweep and isolated area, deploy
// and retract, rotation and find home, the heading-offset adjustment and the 360 view
// predicates. The cursor pan and the status messages are in t_n_history_mss_cursor.cpp.
#include "t_n_history_mss.h"

#include <initializer_list>

#include "s_transducer_menus.h"

#include "h_database.h"
#include "h_ppi_motor.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_keys.h"
#include "t_n_history_mss_nbr.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_n_history_view.h"
#include "t_n_ping.h"
#include "t_startup.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// ---- the status record and flags ----
MSS_STATUS_DESCRIPTOR s_MSSObject = {FULL_SWEEP, FALSE, 1, 1, FALSE, SWEEP_SETTING_OFF, 1, PPI_SECTOR_UNSET, 0, 0,
                                     PPI_SECTOR_UNSET, 0, PPI_SECTOR_UNSET, 0, FALSE, FALSE, 1, 800, 1, 1, FALSE};
U32 s_u32PPISectorStepFactor = 1;
BOOLEAN s_bMSSConnected = FALSE;
BOOLEAN s_bClearMSSBuffer = FALSE;
// While TRUE, T_N_HISTORY_vSetSweepingSetting packs the left edge into the 'YASS' value it sends
// for a quick sweep inside an isolated area.
BOOLEAN s_bQuickSweepLeftEdgeSet = FALSE;
// Nonzero while the heading offset is being adjusted: INFO then stores the offset instead of
// stepping the sweep machine, and an isolated area cannot be started.
U32 s_u32360HeadingOffsetEnabled = 0;
// The offset under adjustment, in whole degrees. In this code it reaches 'YMHL' and 'SMHL' when
// INFO confirms it; until then the sweep calculations go on using the value stored in 'YMHL'.
S32 s_s32HeadingOffsetDegrees = 0;
BOOLEAN s_bNavInMSS = FALSE;
// s_b360Traveling is the ping task's: both tasks follow it from 'Y36T'.
BOOLEAN s_bMSSRetracting = FALSE, s_bZ360InTheWater = FALSE, s_bZ360PingEnabled = FALSE;
BOOLEAN s_bRemoteZ360StandyMode = FALSE;
BOOLEAN s_bAutoDeployUserCancelled = FALSE, s_bMSSDeployDialog2Up = FALSE;
BOOLEAN s_bMSSAutoDeploy = FALSE, s_bMSSAutoRetract = FALSE, s_bRetractButtonPressed = FALSE;
float s_fAutoDeploySpeed = 0;
U32 s_u32NumberOf360Clients = 0;
// s_bResumeFullRegistered mirrors whether the menu item is in the menus, so it must change only
// together with the register and unregister loops below.
BOOLEAN s_bResumeFullRegistered = FALSE, s_bCursorKeysRegistered = FALSE;
BOOLEAN s_bMSSConnectMenuRegistered = FALSE, s_bMSSDeployMenuRegistered = FALSE;
// The first flag remembers that a 360 view was used since the last side or down view;
// T_N_HISTORY_vHandleSweepingStatus uses it to clear the side picture once per change.
BOOLEAN s_bLastSonarIsSweepingView = FALSE, s_bNon360SIOrQuadViewLastVisited = TRUE;
U32 s_u32MSSIconYoffset = 0;  // y offset of the 360 mark in the panes it serves as side source
// The cursor freeze: the picture's heading and position taken when the cursor froze it.
BOOLEAN s_bMSSDataLocked = FALSE, s_bLockedPosValid = FALSE;
float s_fLockedHeading = 0, s_fLockedLat = 0, s_fLockedLon = 0;
POINT s_ptLockedPosition = {0, 0};

enum {
  MSS_1600 = 16,
  MSS_3200 = 38,
  // Offset of the packed 'YASS' value: the edge is added in tens, so the last digit stays 5 for an
  // edge that is not negative and the edge sits in the digits above it.
  YASS_QUICK_IN_ISOLATE_BASE = 100005,
  MENU_PASS_THROUGH = 3,  // the 'CMNU' value that lets deploy and retract through
  RETRACT_PAUSE_MS = 100,
  PING_PAUSE_TICKS = 10000,
  AREA_CLEAR_PAUSE_MS = 2,
  FORGET_BOX_SECONDS = 30,
};

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }
static void s_good(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
static void s_bad(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
// Simulation and point of sale both count as demo. In these states the sweep steps call the
// H_PPI_MOTOR functions directly, and deploy and retract write the 'MSSS' status themselves.
static bool s_demo(void) { return s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE; }
static U32 s_head(void) { return s_db_TransducerSelectArray[SONAR_SLOT_360]; }
static void s_putS32(FOURCHARID k, S32 v) { H_DATABASE_bUpdateValueS32(k, v, P_NORMAL); }
static void s_putU32(FOURCHARID k, U32 v) { H_DATABASE_bUpdateValueU32(k, v, P_NORMAL); }
static void s_putBool(FOURCHARID k, BOOLEAN v) { H_DATABASE_bUpdateValueBoolean(k, v, P_NORMAL); }



// Any id other than MSS_1600 counts as a 3200 sector head, an empty slot included, so callers can
// divide by the result without a zero check.
U32 T_N_HISTORY_u32MssSectors(void) { return s_head() == MSS_1600 ? 1600u : 3200u; }
// Rounded sectors per degree: 1600 / 360 is 4.44 and 3200 / 360 is 8.89. It has to follow the same
// head test as T_N_HISTORY_u32MssSectors, or offsets and sectors would be on different scales.
float T_N_HISTORY_fMssDegreeToSector(void) { return s_head() == MSS_1600 ? 4.45f : 8.89f; }

// The heading offset in sectors, as the motor counts from the boat's bow.
static S32 s_offsetSectors(void)
{
  // The cast drops the fraction towards zero: 10 degrees on a 3200 sector head give 88.9 and so 88
  // sectors, -10 degrees give -88. The result can be negative, so whoever adds it to a sector must
  // wrap the sum.
  return (S32)((float)T_N_HISTORY_s32Fetch(FCC("YMHL"), 0) * T_N_HISTORY_fMssDegreeToSector());
}

// (a + o + N) mod N for any a and o, the result always inside the turn.
static S32 s_wrap(S32 a)
{
  const S32 n = (S32)T_N_HISTORY_u32MssSectors();
  // In C++ the remainder takes the sign of a, hence the added n and the second remainder. With n =
  // 3200, -100 becomes 3100, 3250 becomes 50 and 3200 becomes 0.
  return ((a % n) + n) % n;
}

void T_N_HISTORY_vResetMssStatus(void)
{
  // Switches the record back to not enabled, with transducer 1 as both current and local. The
  // sweep setting and its edges are left alone, so this does not end a running quick or isolated
  // sweep.
  s_MSSObject.bMSSEnabled = FALSE;
  s_MSSObject.u8CurrentTransducer = 1;
  s_MSSObject.u8LocalTransducer = 1;
  s_MSSObject.bSweep_Navigation = FALSE;
}

// ---- the 360 views ----

static bool s_in(LAYER_ID v, std::initializer_list<LAYER_ID> set)
{
  for (LAYER_ID s : set)
    if (s == v) return true;
  return false;
}

// The panes that carry "Resume Full Sweep". Registering and unregistering both walk this table, so
// a pane added here is covered by both.
static const VIEW_AND_SPLIT s_aPPIPanes[] = {
    {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW},        {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}, {SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY, SPLIT_FULL_WINDOW}};

BOOLEAN T_N_HISTORY_bGetNon360SIOrQuadViewLastVisited(void) { return s_bNon360SIOrQuadViewLastVisited; }
U8 T_N_HISTORY_u8CurrentSITransducer(void) { return (U8)s_db_TransducerSelectArray[SONAR_SLOT_SI]; }
BOOLEAN T_N_HISTORY_bIsMSSConnected(void) { return s_bMSSConnected; }
U32 T_N_HISTORY_u32GetSweepStatus(void) { return (U32)s_MSSObject.SweepStatus; }
BOOLEAN T_N_HISTORY_b360InTheWaterAndPinging(void) { return s_bZ360InTheWater && s_bZ360PingEnabled; }
// The 360 picture sets its sweep area up again when this goes FALSE.
void T_N_HISTORY_vSetIsolateSweepSetUp(BOOLEAN bSetUp) { s_u8IsolateSweepSetuped = bSetUp ? 1 : 0; }

// ---- keys of the marking phases ----

static void s_registerKey(U32 key)
{
  // Used when a marking phase starts, so that EXIT (and INFO where asked for) reaches the history
  // code. Whoever ends the phase has to unregister EXIT again.
  U_KEYBOARD_bRegisterKeys(M_HISTORY, key, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

// ---- "Resume Full Sweep" ----

static const char* const s_txtResumeFull[27] = U_WSTRING_TEXT27("Resume Full Sweep");

static void s_registerResumeFull(void)
{
  for (const VIEW_AND_SPLIT& p : s_aPPIPanes)
    U_MENU_bRegisterHotActionMenu(s_txtResumeFull, &ResumeFull_icon, MENU_RESUME_FULL_SWEEP,
                                  T_N_HISTORY_vResumeFullSweep, FALSE, M_BASIC, p.eView, p.eSplit);
  // Set after the loop over all panes, so TRUE stands for the whole set of items and not for a
  // single pane.
  s_bResumeFullRegistered = TRUE;
}

// Only what was registered is taken off: no removal mail for items the menus never had.
void T_N_HISTORY_vUnRegisterResumeFullSweep(void)
{
  if (!s_bResumeFullRegistered) return;
  for (const VIEW_AND_SPLIT& p : s_aPPIPanes) U_MENU_bUnregisterHotMenuItem(s_txtResumeFull, p.eView, p.eSplit);
  s_bResumeFullRegistered = FALSE;
}

// The history task's reaction to 'YASS' registers the item too: keep it registered once.
void T_N_HISTORY_vRegisterResumeFullOnce(void)
{
  if (!s_bResumeFullRegistered) s_registerResumeFull();
}

// ---- the sweeping-setting machine ----

static bool s_headReady(void)
{
  // Heads other than MSS_3200 are taken as ready without further checks. An MSS_3200 head must be
  // pinging, be in the water, and either be a selected 360 source or have the 360 mode at 1.
  if (s_head() != MSS_3200) return true;
  return s_bZ360PingEnabled && s_bZ360InTheWater && (s_u8Source360 != 0 || T().u32Zorb360Mode == 1);
}

static void s_storeHeadingOffset(void)
{
  // The same degrees go to both items; 'YMHL' is the one s_offsetSectors reads back, so sweep
  // areas sent from now on use the new offset.
  s_putS32(FCC("YMHL"), s_s32HeadingOffsetDegrees);
  s_putS32(FCC("SMHL"), s_s32HeadingOffsetDegrees);
  // Lets go of the cursor freeze, whose locked heading was taken before the new offset applied.
  s_bMSSDataLocked = FALSE;
  log_me("ECT ECT - [%d]: Check Angle pressed\n", __LINE__);
  s_good();
}

// First INFO press: the sector the picture is at becomes the left edge and the range starts at 0.
// The range has to grow before a second press is accepted by s_confirmQuickSweep.
static void s_startQuickSweep(S32 n, S32 o)
{
  s_registerKey(KEY_BIT_EXIT);
  s_MSSObject.SweepingSetting = QUICK_SWEEP_SETTING;
  s_MSSObject.s32SweepRange = 0;
  // Wrapped because the sum can leave the turn: with n = 3200, an offset of 88 and sector 3150 the
  // sum 3238 becomes 38. A negative offset near sector 0 comes round to the top end in the same
  // way.
  s_MSSObject.s32SweepStart = ((o + s_s32PPISector) % n + n) % n;
  s_putS32(FCC("YASS"), 1);
  s_putS32(FCC("YQSS"), s_MSSObject.s32SweepStart);
  if (s_demo()) H_PPI_MOTOR_vSweepAreaStart();
  s_good();
}

static void s_confirmQuickSweep(S32 n, S32 o)
{
  // Refuses an area of about 10 degrees or less. With 3200 sectors the limit is 16000 / 180 = 88,
  // so 89 is the first range accepted; with 1600 it is 44. The setting stays QUICK_SWEEP_SETTING,
  // so the user can widen the area and press INFO again.
  if (s_MSSObject.s32SweepRange <= (5 * n) / 180) return s_bad();
  s_MSSObject.SweepingSetting = QUICK_SWEEP_ON;
  s_MSSObject.SweepStatus = SWEEP_IN_AREA;
  s_putS32(FCC("YASS"), 2);
  const S32 start = ((o + s_MSSObject.s32SweepStart) % n + n) % n;
  // In a normal run the area travels as database items, the edges first and 'YQSO' last, so the
  // switch goes on after both edges are written. In any other state the motor module is called
  // directly.
  if (s_u32SystemState == STATE_NORMAL_RUN) {
    s_putS32(FCC("YQSS"), start);
    s_putS32(FCC("YQSR"), s_MSSObject.s32SweepRange);
    s_putU32(FCC("YQSO"), 1);
  } else {
    H_PPI_MOTOR_vSetSweepArea(start, s_MSSObject.s32SweepRange);
  }
  // The marking phase is over, so the EXIT key taken in s_startQuickSweep is given back.
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
  s_good();
}

// Third INFO press: back to a full sweep. Both the record and the items are reset, as a later
// quick sweep starts from SWEEP_SETTING_OFF.
static void s_endQuickSweep(void)
{
  s_MSSObject.SweepStatus = FULL_SWEEP;
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
  s_putS32(FCC("YASS"), 0);
  // For the quick sweep -1 marks an edge and range that are not set, since 0 is a valid sector.
  // The isolated area differs: its items are cleared to 0.
  s_putS32(FCC("YQSS"), -1);
  s_putS32(FCC("YQSR"), -1);
  s_putU32(FCC("YQSO"), FALSE);
  s_MSSObject.s32SweepRange = 0;
  s_MSSObject.s32SweepStart = PPI_SECTOR_UNSET;
  s_MSSObject.s32SweepDisplayStart = PPI_SECTOR_UNSET;
  s_MSSObject.s32SweepDisplayRange = 0;
  T().u32PPIViewOffset = T().u32PPIViewOffsetSaved;
  if (s_demo()) H_PPI_MOTOR_vReturnFullSweep();
  s_good();
}

// One key drives the whole machine: INFO goes from off to marking, from marking to quick sweep on,
// and from there back to off. While an isolated area is being marked, INFO confirms that area
// instead.
void T_N_HISTORY_vHandleKeyPPIInfo(void)
{
  // An MSS_3200 head is also refused while it travels or stands in SIDE_SWEEP. Other heads need no
  // more than to be deployed.
  if (!T().bMSSDeployed || !s_headReady() ||
      (s_head() == MSS_3200 && (s_b360Traveling || s_MSSObject.SweepStatus == SIDE_SWEEP)))
    return s_bad();
  // Must come before the switch, otherwise confirming an offset would also start a quick sweep. It
  // returns without writing 'YSPL', as the sweep status has not changed.
  if (s_u32360HeadingOffsetEnabled) return s_storeHeadingOffset();
  const S32 n = (S32)T_N_HISTORY_u32MssSectors(), o = s_offsetSectors();
  switch (s_MSSObject.SweepingSetting) {
    case SWEEP_SETTING_OFF: s_startQuickSweep(n, o); break;
    case QUICK_SWEEP_SETTING: s_confirmQuickSweep(n, o); break;
    case QUICK_SWEEP_ON: s_endQuickSweep(); break;
    case ISOLATE_SWEEP_SETTING:
      // The status is set before the area is created, because the 'YSPL' write after the switch
      // sends whatever SweepStatus holds by then.
      s_MSSObject.SweepStatus = SWEEP_IN_AREA;
      T_N_HISTORY_vCreateIsolateSweepArea();
      U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
      s_good();
      break;
    // Reached for instance with ISOLATE_SWEEP_ON: a running isolated area is not ended by INFO but
    // by T_N_HISTORY_vResumeFullSweep.
    default: s_bad(); break;
  }
  // Runs after every case, the refused ones too; those just send the unchanged status again.
  s_putU32(FCC("YSPL"), (U32)s_MSSObject.SweepStatus);
  log_me("[%d]%s: set YSPL to %d", __LINE__, "T_N_HISTORY_vHandleKeyPPIInfo", (int)s_MSSObject.SweepStatus);
}

// ---- isolated area ----

// The remembered area comes from the settings files or a peer: an edge outside the turn or
// a width of more than a turn is brought inside instead of driving the motor with it.
static void s_clampArea(S32* pStart, S32* pRange)
{
  const S32 n = (S32)T_N_HISTORY_u32MssSectors();
  // A start must lie below n, but a range may equal n, which is a full turn. For an area outside
  // these limits, start -40 with range 4000 on a 3200 sector head becomes start 3160 with range
  // 3200.
  if (*pStart >= 0 && *pStart < n && *pRange >= 0 && *pRange <= n) return;
  log_me("[%d]%s: isolate area %d, %d outside the turn, clamped", __LINE__, "T_N_HISTORY_vSetIsolateSweepArea",
         (int)*pStart, (int)*pRange);
  *pStart = s_wrap(*pStart);
  *pRange = *pRange < 0 ? 0 : (*pRange > n ? n : *pRange);
}

void T_N_HISTORY_vSetIsolateSweepArea(void)
{
  const SWEEPING_SETTING_STATUS st = s_MSSObject.SweepingSetting;
  // A quick sweep that is still being marked is not refused here: its setting is simply replaced
  // by ISOLATE_SWEEP_SETTING. A running quick sweep has to be ended first.
  if (!T().bMSSDeployed || st == ISOLATE_SWEEP_SETTING || st == QUICK_SWEEP_ON || s_u32360HeadingOffsetEnabled)
    return s_bad();
  s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
  T().u32PPIViewOffset = 1;
  s_good();
  U_MENU_vClearMenus();
  // INFO is needed as well as EXIT, since INFO is what confirms the area through
  // T_N_HISTORY_vHandleKeyPPIInfo.
  s_registerKey(KEY_BIT_EXIT | KEY_BIT_INFO);
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_SETTING;
  // Starts from the remembered area. If nothing is remembered both values default to 0, which
  // passes the clamp as an area without width.
  S32 start = T_N_HISTORY_s32Fetch(FCC("Y36A"), 0), range = T_N_HISTORY_s32Fetch(FCC("Y36B"), 0);
  s_clampArea(&start, &range);
  // Kept without the heading offset. The offset is added at the moment the area goes out, here for
  // the demo and in T_N_HISTORY_vCreateIsolateSweepArea, so adding it to the stored value too
  // would count it twice.
  s_MSSObject.s32SweepStart = start;
  s_MSSObject.s32SweepRange = range;
  log_me("[%d]%s: start %d, range %d", __LINE__, "T_N_HISTORY_vSetIsolateSweepArea", (int)start, (int)range);
  s_MSSObject.s32SweepStartSaved = start;
  s_MSSObject.s32SweepRangeSaved = range;
  // A demo shows the area while it is still being marked. Outside a demo nothing is sent from
  // here; the head gets the area on confirmation.
  if (s_demo()) H_PPI_MOTOR_vSetSweepArea(s_wrap(start + s_offsetSectors()), range);
}

// Confirms the area being marked: it is saved, the machine moves to ISOLATE_SWEEP_ON and the items
// go out. SweepStatus is not touched here, so the caller has to set SWEEP_IN_AREA itself.
void T_N_HISTORY_vCreateIsolateSweepArea(void)
{
  s_MSSObject.s32SweepStartSaved = s_MSSObject.s32SweepStart;
  s_MSSObject.s32SweepRangeSaved = s_MSSObject.s32SweepRange;
  s_MSSObject.bIsLastSweepFull = 0;
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  s_putS32(FCC("YASS"), 4);
  // Start and range are written before 'YISO' switches the area on. For a start of 3150 and an
  // offset of 88 sectors on a 3200 sector head, 38 is sent.
  s_putS32(FCC("YISS"), s_wrap(s_MSSObject.s32SweepStart + s_offsetSectors()));
  s_putS32(FCC("YISR"), s_MSSObject.s32SweepRange);
  s_putS32(FCC("YISO"), 1);
  if (!s_bResumeFullRegistered) s_registerResumeFull();
}

// Ends an isolated area, and also serves T_N_HISTORY_vRetractAction for any sweep limited to an
// area. The picture goes back to its centre and to the view offset saved earlier.
void T_N_HISTORY_vClearIsolateSweepArea(void)
{
  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
  s_MSSObject.bIsLastSweepFull = 1;
  s_putS32(FCC("YASS"), 0);
  s_putU32(FCC("PPIZ"), 0);
  s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
  T().u32PPIViewOffset = T().u32PPIViewOffsetSaved;
  // The record uses -1 for no area while the items below are cleared to 0, so the two must not be
  // compared directly.
  s_MSSObject.s32SweepStart = -1;
  s_MSSObject.s32SweepRange = -1;
  s_MSSObject.s32SweepDisplayStart = PPI_SECTOR_UNSET;
  s_MSSObject.s32SweepDisplayRange = 0;
  s_MSSObject.SweepStatus = FULL_SWEEP;
  if (s_demo()) {
    H_PPI_MOTOR_vReturnFullSweep();
  } else {
    log_me("resume full sweep\n");
    // The reverse of the creation order: the area is switched off first, then after a short pause
    // its edges are cleared, so that a zero area is not written while 'YISO' is still on. The
    // pause blocks the calling thread.
    s_putS32(FCC("YISO"), 0);
    L_CLOCK_Sleep(AREA_CLEAR_PAUSE_MS);
    s_putS32(FCC("YISR"), 0);
    s_putS32(FCC("YISS"), 0);
    s_putU32(FCC("YSPL"), FULL_SWEEP);
  }
  // The menu item is registered when an area is confirmed, so for an area still being marked this
  // block is skipped unless the item was left from an earlier one.
  if (s_bResumeFullRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
    T_N_HISTORY_vUnRegisterResumeFullSweep();
  }
}

void T_N_HISTORY_vResumeFullSweep(void)
{
  T_N_HISTORY_vClearIsolateSweepArea();
  U_MENU_vClearMenus();
}

// With bViewOnly the local record changes and nothing is published. Otherwise 'YASS' tells the
// others, with the left edge packed in when a quick sweep is being set inside an isolated area.
void T_N_HISTORY_vSetSweepingSetting(U32 u32Setting, BOOLEAN bViewOnly)
{
  if (u32Setting >= SWEEP_NUM_ITEMS) {
    log_me("[%d]%s: sweeping setting %u unknown, full sweep", __LINE__, "T_N_HISTORY_vSetSweepingSetting",
           (unsigned)u32Setting);
    // An unknown number is replaced before the cast, so SweepingSetting never takes a value
    // outside its enumeration from this function.
    u32Setting = SWEEP_SETTING_OFF;
  }
  s_MSSObject.SweepingSetting = (SWEEPING_SETTING_STATUS)u32Setting;
  if (bViewOnly) return;
  S32 v = (S32)u32Setting;
  // Example: a left edge of 120 is sent as 100005 + 1200 = 101205. Without a marked edge the plain
  // setting number is sent.
  if (u32Setting == QUICK_SWEEP_IN_ISOLATE_SETTING && s_bQuickSweepLeftEdgeSet)
    v = YASS_QUICK_IN_ISOLATE_BASE + 10 * s_s32QuickSweepLeftEdge;
  s_putS32(FCC("YASS"), v);
}

U32 T_N_HISTORY_u32GetSweepingSetting(void) { return (U32)s_MSSObject.SweepingSetting; }

// ---- heading offset ----

static const char* const s_txtChangeView[27] =
    U_WSTRING_TEXT27("Change to a 360 sonar view before adjusting the installation settings");

void T_N_HISTORY_vSetHeadingOffsetStartArea(void)
{
  // Checked before the other conditions because it has its own message: the user is told to change
  // the view, while the refusals below just give the bad key click.
  if (!T_N_HISTORY_bIsSweepingViewActive(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    s_bad();
    T_MESSAGEBOX_vSetupBasicMessage(s_txtChangeView[nCurrentLanguage()], 5);
    return;
  }
  if (!T().bMSSDeployed || s_u32360HeadingOffsetEnabled || s_MSSObject.SweepingSetting != SWEEP_SETTING_OFF)
    return s_bad();
  s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
  T().u32PPIViewOffset = 1;
  s_good();
  U_MENU_vClearMenus();
  s_registerKey(KEY_BIT_EXIT | KEY_BIT_INFO);
  // Asks for the adjustment through the database; s_u32360HeadingOffsetEnabled is not set here.
  // The item is written as never stale, so the request does not lapse with time.
  H_DATABASE_bUpdateEverythingU32(FCC("MHLE"), 1, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
}

// ---- rotation and home ----

void T_N_HISTORY_vFindHome(void)
{
  if (!T().bMSSDeployed) return s_bad();
  s_good();
  // The motor mutex is held from the home request until the menus are cleared, so both happen as
  // one step for any code that takes the same mutex.
  L_MUTEX_LockWait(RES_PPI_MOTOR);
  s_putBool(FCC("YHM1"), TRUE);
  U_MENU_vClearMenus();
  L_MUTEX_Unlock(RES_PPI_MOTOR);
}

// Shared by both rotation actions. While the head travels the request is dropped with a log line
// and no key click, and the message on screen stays.
static void s_rotation(U32 on, const char* fn)
{
  if (s_b360Traveling) {
    log_me("[%d]%s: do nothing, traveling", __LINE__, fn);
    return;
  }
  s_putU32(FCC("Y36R"), on);
  // Stopping the rotation also announces SIDE_SWEEP, the status in which INFO is refused for an
  // MSS_3200 head. Starting it leaves 'YSPL' as it is.
  if (!on) s_putU32(FCC("YSPL"), SIDE_SWEEP);
  T_N_HISTORY_vClearMessage();
  s_bMSSWaitConfirm = FALSE;
}

void T_N_HISTORY_vTurn360RotationOn(void) { s_rotation(1, "T_N_HISTORY_vTurn360RotationOn"); }
void T_N_HISTORY_vTurn360RotationOff(void) { s_rotation(0, "T_N_HISTORY_vTurn360RotationOff"); }

// ---- deploy and retract ----

static U32 s_activeMenu(void)
{
  return T_N_HISTORY_u32Fetch(FCC("CMNU"));
}

static bool s_sideIs360(void)
{
  // Tells whether the side-looking source is a 360 head. A missing item reads as 0, which matches
  // neither id and so counts as no.
  const U32 si = T_N_HISTORY_u32Fetch(FCC("YST3"), 0);
  return si == MSS_1600 || si == MSS_3200;
}

// Pinging pauses only when the timer that ends the pause runs: a timer belongs to the history
// task, and a deploy from another thread (the menu task) cannot start it.
static void s_pausePingForDeploy(void)
{
  // The timer is started first and the ping paused only if that worked; the other way round, a
  // failed start would leave the ping paused with nothing here to end it.
  if (T().pPingPauseTimer && L_TIMER_Start(T().pPingPauseTimer, PING_PAUSE_TICKS, 0, SEMA_TIMER_UNPAUSE_PING)) {
    T_N_PING_vPausePing(TRUE);
    T().bPausePingFor360 = TRUE;
  } else {
    log_me("[%d]%s: no ping pause, its timer cannot be started here", __LINE__, "T_N_HISTORY_vDeployAction");
  }
  // Done with or without a pause. With the flag set, the call below requests a clear of the side
  // picture at once if the current view is a side or down view.
  s_bLastSonarIsSweepingView = TRUE;
  T_N_HISTORY_vHandleSweepingStatus(U_VIEW_eCurrentView());
}

void T_N_HISTORY_vDeployAction(void)
{
  // A pod that retracted by itself is not deployed by this action; it returns without a key click
  // or message.
  if (T().bPodAutoRetracted) return;
  T_N_HISTORY_vClearMessage();
  T_N_HISTORY_vRegisterCursorKeys();
  // A deployed head is refused unless 'CMNU' has the pass-through value, which lets the command be
  // sent again.
  if (T().bMSSDeployed && s_activeMenu() != MENU_PASS_THROUGH) return s_bad();
  s_good();
  s_bMSSWaitConfirm = FALSE;
  // A deploy by hand leaves the same two flags as a cancelled auto-deploy question, so both paths
  // end in the same state.
  s_bAutoDeployUserCancelled = TRUE;
  s_bMSSDeployDialog2Up = FALSE;
  if (s_demo()) {
    s_putU32(FCC("MSSS"), 2);
    return;
  }
  if (!T().bMSSDeployed && s_bMSSConnected) s_pausePingForDeploy();
  // The deploy and retract requests are a pair: raising one here goes with lowering the other, and
  // s_retractItems does the opposite. Changing one alone would leave both requests standing.
  s_putBool(FCC("YMDR"), TRUE);
  s_putBool(FCC("YMRR"), FALSE);
  if (s_sideIs360()) {
    F32 r = 0;
    // Copies the range in 'SASR' to 'SSSR' when the side source is a 360 head. If the fetch fails
    // nothing is written, so the initial 0 never becomes a range.
    if (H_DATABASE_bFetchFloat(FCC("SASR"), &r, nullptr, nullptr)) H_DATABASE_bUpdateValueFloat(FCC("SSSR"), r, P_NORMAL);
  }
  if (T().u32PodIsBowMounted == 1) s_putU32(FCC("MBMS"), 1);
}

void T_N_HISTORY_vAutoDeployUserCancelled(void)
{
  s_bAutoDeployUserCancelled = TRUE;
  s_bMSSDeployDialog2Up = FALSE;
}

static const char* const s_txtPaused[27] = U_WSTRING_TEXT27("360 Paused");
static const char* const s_txtStopping[27] = U_WSTRING_TEXT27("Stopping 360");
static const char* const s_txtRetracting[27] = U_WSTRING_TEXT27("360 sonar unit is retracting");

static void s_retractMessage(void)
{
  const int lang = nCurrentLanguage();
  if (T().bPodAutoRetracted) {
    const LAYER_ID v = U_VIEW_eCurrentView();
    // For a pod that retracted by itself the notice appears in the current pane, and only if that
    // view shows 360 data, directly or as side source. In other views there is no message at all.
    if (T_N_HISTORY_bIsSweepingView(v) || v == SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY ||
        (T().bSweepingUsedAsSide && T_N_HISTORY_bIsMssSideView(v))) {
      U32 fcid = 0;
      SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW;
      T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
      T_MESSAGEBOX_vSetupLocalBasicMessage(s_txtPaused[lang], 0, fcid, split, 0);
    }
    return;
  }
  // A bow mounted pod is told as stopping, any other as retracting.
  T_MESSAGEBOX_vSetupBasicMessage(T().u32PodIsBowMounted == 1 ? s_txtStopping[lang] : s_txtRetracting[lang], 15);
}

static void s_retractItems(void)
{
  // Both kinds of limited sweep and the sweep status are reset before the retract request goes out
  // further down, so no old area is left in these items for the next deploy.
  s_putS32(FCC("YISR"), 0);
  s_putS32(FCC("YISS"), 0);
  s_putS32(FCC("YASS"), 0);
  s_putU32(FCC("YQSO"), 0);
  s_putS32(FCC("YQSS"), -1);
  s_putS32(FCC("YQSR"), -1);
  s_putU32(FCC("YSPL"), FULL_SWEEP);
  log_me("[%d]%s: set YSPL to %d", __LINE__, "T_N_HISTORY_vRetractAction", (int)FULL_SWEEP);
  // Here the old deploy request is lowered before the retract request is raised, so the two are
  // not TRUE together because of this function.
  s_putBool(FCC("YMDR"), FALSE);
  log_me("[%d]: t_n_history - <CCW> set YMRR to TRUE\n", __LINE__);
  s_putBool(FCC("YMRR"), TRUE);
  if (T_N_HISTORY_bIsSideOrDownView(U_VIEW_eCurrentView())) {
    L_MUTEX_LockWait(RES_S_INFO);
    vTriggerAllTotalScreenUpdate();
    L_MUTEX_Unlock(RES_S_INFO);
  }
  if (T().u32PodIsBowMounted == 1) s_putU32(FCC("MBMS"), 0);
}

void T_N_HISTORY_vRetractAction(void)
{
  const U32 menu = s_activeMenu();
  // Read once at the start and used again at the end, because the status can change during the
  // messages and the pause in between.
  const BOOLEAN wasDeployed = T().bMSSDeployed;
  if (!wasDeployed && menu != MENU_PASS_THROUGH) return s_bad();
  s_good();
  T_N_HISTORY_vClearMessage();
  // Has to run while SweepStatus still says SWEEP_IN_AREA. It also puts the view offset and the
  // resume menu item back, which s_retractItems does not do.
  if (s_MSSObject.SweepStatus == SWEEP_IN_AREA) T_N_HISTORY_vClearIsolateSweepArea();
  if (menu == 2) T_MENU_vRemoveMenus();
  s_bMSSRetracting = TRUE;
  s_retractMessage();
  L_CLOCK_Sleep(RETRACT_PAUSE_MS);
  if (s_demo()) s_putU32(FCC("MSSS"), 1);
  else s_retractItems();
  if (!wasDeployed) s_putBool(FCC("MSSS"), TRUE);
}

// ---- view change bookkeeping ----

void T_N_HISTORY_vHandleSweepingStatus(LAYER_ID eView)
{
  // Called with the view being shown, on view changes and from deploy. It settles two things:
  // whether the 360 head serves as side source, and whether the side picture holds data that must
  // be cleared.
  const bool sideOrDown = T_N_HISTORY_bIsSideOrDownView(eView);
  if (s_sideIs360()) {
    T().bSweepingUsedAsSide = s_bMssAsSide = TRUE;
    if (sideOrDown) {
      s_bNon360SIOrQuadViewLastVisited = FALSE;
      F32 r = 0;
      // Gives the side range the sweeping range, so a 360 head used as side source keeps its
      // scale. When 'YASR' cannot be read the side range stays as it was and the log shows 0.
      if (H_DATABASE_bFetchFloat(FCC("YASR"), &r, nullptr, nullptr)) H_DATABASE_bUpdateValueFloat(FCC("YSSR"), r, P_NORMAL);
      log_me("[%d]: t_n_history - match side scan range to sweeping range (%f)\n", __LINE__, (double)r);
    }
  } else {
    T().bSweepingUsedAsSide = s_bMssAsSide = FALSE;
    if (sideOrDown) s_bNon360SIOrQuadViewLastVisited = TRUE;
  }
  if (sideOrDown) {
    // Going from a 360 view to a side or down view requests one clear. The flag then drops, so
    // moving on to another side or down view does not clear the picture again.
    if (s_bLastSonarIsSweepingView) {
      log_me("[%d]%s: sets_bClearSIBuffer", __LINE__, "T_N_HISTORY_vHandleSweepingStatus");
      s_bClearSIBuffer = TRUE;
    }
    s_bLastSonarIsSweepingView = FALSE;
  }
  // Only these three views raise the flag. A view that is neither in this list nor a side or down
  // view leaves it as it was, so the clear is still due later.
  if (s_in(eView, {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY}))
    s_bLastSonarIsSweepingView = TRUE;
  s_MSSObject.bLastSonarIsSweepingView = s_bLastSonarIsSweepingView;
}

// ---- forgetting the local head ----

static const char* const s_txtForget[27] = U_WSTRING_TEXT27("Forget ZORB 360");
static const char* const s_txtForgetForNew[27] = U_WSTRING_TEXT27(
    "Forget local ZORB 360 that cannot be detected and subscribe to the remote ZORB 360 source?");

void T_N_HISTORY_vForgetZorb360(void)
{
  // Zeroes the three items that stand for the local head. It runs as the confirm action of the box
  // set up in T_N_HISTORY_vActionForgetZorb360.
  for (FOURCHARID k : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")}) s_putU32(k, 0);
}

void T_N_HISTORY_vForgetZorb360ChooseNew(void)
{
  // The local head is forgotten before a new source is chosen, so the choice does not start with
  // the old items still set.
  T_N_HISTORY_vForgetZorb360();
  T_ETHERNET_vChooseNewZorb360();
}

// Deliberately does nothing: the confirmation box is given an action for the refusal too, and
// declining must leave the items unchanged.
void T_N_HISTORY_vForgetZorb360Cancel(void) {}

void T_N_HISTORY_vActionForgetZorb360(void)
{
  T_N_HISTORY_vClearMessage();
  // Nothing is forgotten yet at this point; the items change when the user confirms. The call sets
  // up the box and the pause after it holds the caller for 100 ms.
  T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(s_txtForget[nCurrentLanguage()], T_N_HISTORY_vForgetZorb360,
                                            T_N_HISTORY_vForgetZorb360Cancel, FORGET_BOX_SECONDS);
  L_CLOCK_Sleep(RETRACT_PAUSE_MS);
}

void T_N_HISTORY_vForgetLocalZorb360ForNewNetworkSource(void)
{
  T_N_HISTORY_vClearMessage();
  // Same box and refusal as above, but confirming also goes on to choose a network source.
  T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(s_txtForgetForNew[nCurrentLanguage()], T_N_HISTORY_vForgetZorb360ChooseNew,
                                            T_N_HISTORY_vForgetZorb360Cancel, FORGET_BOX_SECONDS);
  L_CLOCK_Sleep(RETRACT_PAUSE_MS);
}

// No dialog is opened; the bad key click tells the user that the action is refused.
void T_N_HISTORY_vCreateSiSweepDialog(void) { s_bad(); }
// Acknowledges with a key click and changes no sweep state.
void T_N_HISTORY_vSetSweepSpeed(void) { s_good(); }
