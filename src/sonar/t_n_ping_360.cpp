// The 360 sweep settings of the ping task (see the header).
#include "t_n_ping_360.h"

#include <initializer_list>

#include "h_ppi_motor.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_int.h"
#include "t_n_ping_xdcr_nbr.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_ping.h"

// Turns changes of the 360 database items into the ping task's own sweep state and into follow-up
// actions. T_N_PING_bHandle360Key takes each change, first through s_storedOnly for values that
// are merely kept, then through the handlers that act. Several handlers write items that can come
// back as further changes, so they compare before writing to keep the exchange from going round.
// The state is held in plain globals without a lock here, which relies on the calls coming from
// the ping task.
static const U32 OVERSHOOT_STEPS = 55;  // s_u32Z360OvershootSectors
static const U32 STEPS_PER_TURN = 3200;
// A stored 255 leaves s_bPodIsBowMounted as it was, instead of counting as a bow mount for being
// non-zero.
static const U32 NO_MOUNTING = 255;     // 'YBMT' of a unit that holds no valid value
static const TICKS DELAY_TICKS = 500;
static const U32 SWEEP_SETTING_OFF = 0;
static const U32 SWEEP_ROUND = 1, SWEEP_STOPPED = 2;  // 'YSPL'
static const char* const FN = "vHandleNewData";

BOOLEAN s_bPodIsBowMounted;
U32 s_u32SweepMode;
BOOLEAN s_bInIsolateSweep, s_bInQuickSweep, s_bSettingQuickSweep;
// Both are in motor steps and already contain the overshoot: the start lies in 0 to 3199 and the
// range, once set, in 110 to 3310.
U32 s_u32IsoPartialSweepStart, s_u32IsoPartialSweepRange;
U16 s_u16MotorSpeed = 80, s_u16MotorDelay = 80;
U8 s_u8MicroStepFactor;

// Each timer is allocated on its first use and then kept for the life of the task.
static TIMER_INFO* s_pRangeDelayTimer;
static TIMER_INFO* s_pSpeedDelayTimer;

// Registering and unregistering both walk this table, so a view added here is covered by both.
static const struct {
  LAYER_ID view;
  SPLIT_WINDOW_TYPE split;
} AllPPIViews[] = {
    {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
};

static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_is360(U32 id) { return id == TRANSDUCER_MSS_1600 || id == TRANSDUCER_MSS_3200; }

// A timer that has not been allocated yet counts as not running.
static BOOLEAN s_timerRunning(TIMER_INFO* t) { return t && L_TIMER_GetRemaining(t) != 0; }

static void s_stopKeepAlive(void)
{
  if (s_timerRunning(s_pZ360NetworkKeepaliveTimer)) L_TIMER_Stop(s_pZ360NetworkKeepaliveTimer);
}

// A motor parameter too wide for the field it lands in keeps the field's largest value
// rather than the low bits of the stored number.
static U32 s_clamp(FOURCHARID key, U32 v, U32 max)
{
  if (v <= max) return v;
  log_me("[%d]%s: %c%c%c%c %u out of range, using %u", __LINE__, FN, FCC_cChar(key, 0), FCC_cChar(key, 1),
         FCC_cChar(key, 2), FCC_cChar(key, 3), (unsigned)v, (unsigned)max);
  return max;
}

// The history applies a new 360 range or speed once the value has rested for 500 ms: each
// change starts the wait again. One-shot, so the history acts once per change.
static void s_restartDelay(TIMER_INFO** pTimer, SEMA sema)
{
  if (!*pTimer) *pTimer = L_TIMER_Allocate();
  if (!*pTimer) {
    log_me("[%d]%s: no timer for the 360 delay", __LINE__, FN);
    return;
  }
  // A stopped timer is given the semaphore; one still running is started again with -1 in its
  // place.
  if (s_timerRunning(*pTimer))
    L_TIMER_Start(*pTimer, DELAY_TICKS, 0, (SEMA)-1);
  else
    L_TIMER_Start(*pTimer, DELAY_TICKS, 0, sema);
}

void T_N_PING_vResetMSSView(BOOLEAN bOn)
{
  // Switching on only registers the menu item and leaves the sweep settings alone; all the
  // clearing below belongs to switching off.
  if (bOn) {
    for (const auto& v : AllPPIViews)
      U_MENU_bRegisterHotActionMenu(Isolate_Sweep_Area, nullptr, MENU_ISOLATE_SWEEP_AREA,
                                    T_N_HISTORY_vSetIsolateSweepArea, FALSE, M_BASIC, v.view, v.split);
    return;
  }
  T_N_HISTORY_vSetSweepingSetting(SWEEP_SETTING_OFF, TRUE);
  T_N_HISTORY_vClearSIBuffer();
  // Delivered back as changes, these zeros end the isolate sweep and leave 55 as the adjusted
  // start and 110 as the adjusted range.
  for (FOURCHARID k : {FCC("YISR"), FCC("YISS"), FCC("YISO")}) H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("YASS"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YQSO"), 0, P_NORMAL);
  // -1 stands for no quick sweep here, because s_isolateAndQuick takes any 'YQSS' from 0 upwards
  // as a quick sweep being set.
  for (FOURCHARID k : {FCC("YQSS"), FCC("YQSR")}) H_DATABASE_bUpdateValueS32(k, -1, P_NORMAL);
  T_N_HISTORY_vUnRegisterResumeFullSweep();
  for (const auto& v : AllPPIViews) U_MENU_bUnregisterHotMenuItem(Isolate_Sweep_Area, v.view, v.split);
}

BOOLEAN T_N_PING_bMSSSI(void) { return s_is360(s_fetchU32(FCC("YST3"), 0)); }

void T_N_PING_vRetract(void)
{
  // The deploy state is cleared before pinging is decided again and the motor model is
  // initialised.
  U_PING_vSetMSSDeployState(FALSE);
  s_bSystemPinging = T_N_PING_bShouldSystemPing();
  H_PPI_MOTOR_vInitialize();
  // Only a bow mounted pod has its state items written. The 1 in 'YMSS' comes back through
  // s_storedOnly, where anything but 2 means not deployed.
  if (!s_bPodIsBowMounted) return;
  log_me("[%d]: t_n_ping - update YMSS to 1\n", __LINE__);
  H_DATABASE_bUpdateValueU32(FCC("YMSS"), 1, P_NORMAL);
  log_me("[%d]: t_n_ping - update YMRR to 0\n", __LINE__);
  H_DATABASE_bUpdateValueBoolean(FCC("YMRR"), FALSE, P_NORMAL);
}

// 'Y36R': the rotation of the 360 source as shown.
static void s_shownRotation(BOOLEAN on)
{
  const U32 mss = s_fetchU32(FCC("YST4"), 0);
  if (mss == 0) return;
  const U32 si = s_fetchU32(FCC("YST3"), 0);
  log_me("[%d]%s: (Y36R) 360 rotate %s, u32XducerMSS %d, u32XducerSI %d", __LINE__, FN, on ? "ON" : "OFF", (int)mss,
         (int)si);
  if (on) {
    if (mss != si) s_stopKeepAlive();
  } else if (mss != si) {
    T_N_PING_vCheckRemote360State();
  }
  // Only the 1600 transducer has its sweep mode follow the rotation. s_sweepMode then finds 'Y36R'
  // already matching and writes nothing, which ends the exchange.
  if (mss == TRANSDUCER_MSS_1600) H_DATABASE_bUpdateValueU32(FCC("YSPL"), on ? SWEEP_ROUND : SWEEP_STOPPED, P_NORMAL);
  T_N_PING_vResetMSSView(on);
}

// 'YSPL': the sweep mode, and the shown rotation that follows from it.
static void s_sweepMode(U32 mode)
{
  if (U_PING_eGetSystemState() == STATE_POINT_OF_SALE) {
    log_me("[%d]%s: ignore YSPL", __LINE__, FN);
    return;
  }
  s_u32SweepMode = mode;
  log_me("[%d]%s: YSPL %d, S36R %d", __LINE__, FN, (int)mode, (int)s_b360Rotate);
  const U32 mss = s_fetchU32(FCC("YST4"), 0);
  // Mode 0 is left to the 1600 transducer or to no 360 source. With any other one it becomes 1,
  // both here and in the database.
  if (mode == 0 && mss != 0 && mss != TRANSDUCER_MSS_1600) {
    s_u32SweepMode = SWEEP_ROUND;
    H_DATABASE_bUpdateValueU32(FCC("YSPL"), SWEEP_ROUND, P_NORMAL);
    log_me("[%d]%s: s_u32SweepMode reset to %d, u32MSSXducer %d", __LINE__, FN, (int)s_u32SweepMode, (int)mss);
  }
  const BOOLEAN rotate = s_u32SweepMode != SWEEP_STOPPED;
  // Preset to the opposite of the wanted value, so that an item which cannot be fetched counts as
  // different and gets written.
  BOOLEAN shown = !rotate;
  H_DATABASE_bFetchBoolean(FCC("Y36R"), &shown, nullptr, nullptr);
  log_me("[%d]%s: Y36R %d", __LINE__, FN, (int)shown);
  // Writes only on a difference. Without this test 'Y36R' and 'YSPL' could keep setting each other
  // off.
  if ((shown != 0) != rotate) {
    log_me("[%d]%s: set Y36R to %d", __LINE__, FN, (int)rotate);
    H_DATABASE_bUpdateValueBoolean(FCC("Y36R"), rotate, P_NORMAL);
  }
}

static void s_isolateAndQuick(FOURCHARID key, DB_DATA_TYPE v)
{
  const U32 u = v.u32Val;
  switch (key) {
    case FCC("YISO"):
      if ((u != 0) != (s_bInIsolateSweep != 0)) s_bInIsolateSweep = u != 0;
      break;
    case FCC("YISS"):
      log_me("[%d]%s: YISS %d, s_u32Z360OvershootSectors %d", __LINE__, FN, (int)u, (int)OVERSHOOT_STEPS);
      // The start is moved on by the overshoot and wrapped into one turn: 3180 + 55 = 3235 becomes
      // 35. The sum is made in 64 bits, so a very large stored value cannot overflow before the
      // remainder is taken.
      s_u32IsoPartialSweepStart = (U32)(((U64)u + OVERSHOOT_STEPS) % STEPS_PER_TURN);
      log_me("[%d]%s: adjusted YISS %d", __LINE__, FN, (int)s_u32IsoPartialSweepStart);
      break;
    case FCC("YISR"):
      log_me("[%d]%s: YISR %d, s_u32Z360OvershootSectors %d", __LINE__, FN, (int)u, (int)OVERSHOOT_STEPS);
      // A range beyond one turn would only wrap the sum; a full turn is the widest there is.
      s_u32IsoPartialSweepRange = s_clamp(key, u, STEPS_PER_TURN) + 2 * OVERSHOOT_STEPS;
      log_me("[%d]%s: adjusted YISR %d", __LINE__, FN, (int)s_u32IsoPartialSweepRange);
      break;
    case FCC("YQSO"):
      if ((u != 0) != (s_bInQuickSweep != 0)) {
        log_me("[%d]%s: YQSO %d", __LINE__, FN, (int)u);
        s_bInQuickSweep = u != 0;
      }
      // Cleared on every 'YQSO' change, even when the flag above already matched, since setting
      // the sweep ends when it is switched on or off.
      s_bSettingQuickSweep = FALSE;
      break;
    default:  // 'YQSS'
      log_me("[%d]%s: YQSS %d", __LINE__, FN, (int)v.s32Val);
      // Read as signed, because -1 means no start has been set.
      s_bSettingQuickSweep = v.s32Val >= 0;
      break;
  }
}

// 'YWET', 'YMEN': a pod in the water, or enabled, needs no keep-alive; otherwise a networked
// 360 is asked for its mode and watched.
static void s_podPresence(BOOLEAN on)
{
  T_N_PING_vResetMSSView(on);
  if (on)
    s_stopKeepAlive();
  else if (s_bUsingNetworkZorb360)
    T_N_PING_vCheckRemote360State();
}

static void s_heartbeat(void)
{
  U_SERVER_MONITOR_vReceivedMessage(U_PING_s32GetServerMonitorHandle(SONAR_SOURCE_360));
  // When the side source is a 360 transducer too, the same heartbeat also keeps the side source's
  // monitor from running out.
  if (T_N_PING_bMSSSI()) U_SERVER_MONITOR_vReceivedMessage(U_PING_s32GetServerMonitorHandle(SONAR_SOURCE_SI));
}

// Keys whose value the ping task only keeps.
static BOOLEAN s_storedOnly(FOURCHARID key, U32 u)
{
  switch (key) {
    case FCC("YBMT"):
      if (u == NO_MOUNTING) break;
      s_bPodIsBowMounted = u != 0;
      if (u) log_me("[%d]: t_n_ping - <QVX> pod is bow mounted\n", __LINE__);
      break;
    case FCC("SM92"):
      s_u16MotorSpeed = (U16)s_clamp(key, u, 0xFFFF);
      log_me("[%d]%s: SM92 (motor speed) %d", __LINE__, FN, (int)s_u16MotorSpeed);
      break;
    case FCC("SM93"):
      s_u8MicroStepFactor = (U8)s_clamp(key, u, 0xFF);
      log_me("[%d]%s: SM93 (micro step factor) %d", __LINE__, FN, (int)s_u8MicroStepFactor);
      break;
    case FCC("SM95"):
      s_u16MotorDelay = (U16)s_clamp(key, u, 0xFFFF);
      log_me("[%d]%s: SM95 (motor delay) %d", __LINE__, FN, (int)s_u16MotorDelay);
      break;
    case FCC("Y36T"):
      s_b360Traveling = u != 0;
      log_me("[%d]%s: 360 pod %s traveling", __LINE__, FN, u ? "IS" : "IS NOT");
      break;
    case FCC("MSSS"):
    case FCC("YMSS"):
      s_u32MSSState = u;
      // 2 is the one value that counts as deployed; the raw value is kept beside it.
      U_PING_vSetMSSDeployState(u == 2);
      break;
    default: return FALSE;
  }
  return TRUE;
}

// The stored keys are tried first, then those that act. FALSE means the key is in neither group.
BOOLEAN T_N_PING_bHandle360Key(FOURCHARID key, DB_DATA_TYPE v)
{
  const U32 u = v.u32Val;
  if (s_storedOnly(key, u)) return TRUE;
  switch (key) {
    case FCC("YMSD"):
      H_DATABASE_bUpdateValue(FCC("SMDD"), v, P_NORMAL);
      L_SEMA_Signal(SEMA_NVRAM_UPDATE);  // saved at once
      break;
    case FCC("SSPM"):
      s_u32Zorb360Mode = u;
      if (u == 1) T_N_PING_vResetMSSView(TRUE);
      // The view is reset only while a sweeping setting is active, so a repeated mode 2 does not
      // clear the side history again.
      if (u == 2 && T_N_HISTORY_u32GetSweepingSetting() != SWEEP_SETTING_OFF) T_N_PING_vResetMSSView(FALSE);
      break;
    case FCC("S36R"):
      // Keeps the flag only, whereas 'Y36R' below also drives the sweep mode, the menu item and
      // the remote watch.
      s_b360Rotate = u != 0;
      log_me("[%d]%s: (S36R) 360 rotate %s", __LINE__, FN, u ? "ON" : "OFF");
      break;
    case FCC("Y36R"): s_shownRotation(u != 0); break;
    case FCC("YSPL"): s_sweepMode(u); break;
    case FCC("YISO"):
    case FCC("YISS"):
    case FCC("YISR"):
    case FCC("YQSO"):
    case FCC("YQSS"): s_isolateAndQuick(key, v); break;
    case FCC("SASR"): s_restartDelay(&s_pRangeDelayTimer, SEMA_TIMER_360_RANGE_DELAY); break;
    case FCC("SSPS"): s_restartDelay(&s_pSpeedDelayTimer, SEMA_TIMER_360_SPEED_DELAY); break;
    case FCC("YSBM"):
      if (u == 1) T_N_PING_vCheckRemote360State();
      break;
    case FCC("YWET"):
    case FCC("YMEN"): s_podPresence(u != 0); break;
    case FCC("MHBT"):
    case FCC("YHBT"): s_heartbeat(); break;
    default: return FALSE;
  }
  return TRUE;
}
