// The history task's reactions to the 360 items: the 360 status with the menu items of a
// connected or deployed head, the mount and motor items, speed against auto deploy, auto
// retract and the speed alarm, and the sweep area and display items. Run with RES_S_INFO held.
#include <string.h>

#include <initializer_list>

#include "h_database.h"
#include "h_ppi_motor.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_speedalarm.h"
#include "s_transducer_menus.h"
#include "s_transducer_nbr.h"
#include "s_transducer_texts.h"
#include "t_messagebox.h"
#include "t_n_history_fetch.h"
#include "t_n_history_enhance.h"
#include "t_n_history_int.h"
#include "t_n_history_mss.h"
#include "t_n_history_mss_nbr.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_n_ping.h"
#include "t_n_ping_net.h"
#include "t_n_process_accum.h"
#include "t_startup.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_ping.h"
#include "u_wstring.h"

// Takes each changed 360 item by its four-character key and hands it to the first group of
// handlers that knows it: status, notices, mount, speed, then sweep. The status moves the head
// between not connected, retracted and deployed, and two flags remember which menu items are
// registered so that they are added and removed once. The other handlers keep their values in
// T_N_HISTORY_tTask, s_MSSObject and the shared 360 globals, which drawing, cursor and messages
// read. Several of them write items back to the database, so a handler must put up with a value
// that this code wrote itself.
enum { MSS_1600 = 16, MSS_3200 = 38, BOW = 1, DELAY_MS = 500, SPEED_ALARM_MS = 5000, RETRACT_WAIT_MS = 7000,
       AUTO_RETRACT_MS = 5000, ASK_SECONDS = 30 };

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }
static bool s_demo(void) { return s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE; }
static bool s_playback(void)
{
  return T_N_HISTORY_u32Fetch(FCC("CCST")) == STATE_PLAYBACK || s_u32SystemState == STATE_PLAYBACK;
}
static U32 s_head(void) { return s_db_TransducerSelectArray[SONAR_SLOT_360]; }
static bool s_bow(void) { return T().u32PodIsBowMounted == BOW; }
// Items arrive as 32 raw bits. Copying the bits keeps the float, 0x41800000 being 16.0, where a
// cast would convert the integer.
static float s_float(U32 v)
{
  float f;
  memcpy(&f, &v, sizeof f);
  return f;
}
static bool s_timerRunning(TIMER_INFO* t) { return t && L_TIMER_GetRemaining(t) > 0; }
// A timer that was not created is passed over, so the callers need no test of their own.
static void s_start(TIMER_INFO* t, U32 ms, U32 recur, SEMA sema)
{
  if (t) L_TIMER_Start(t, ms, recur, sema);
}

static const char* const s_txtStartPing[27] = U_WSTRING_TEXT27("Start 360 Ping");
static const char* const s_txtStopPing[27] = U_WSTRING_TEXT27("Stop 360 Ping");
static const ARRAY_OF_STRING_PTRS& s_txtDeploy = S_TRANSDUCER_TEXT_Deploy360Sonar;
static const ARRAY_OF_STRING_PTRS& s_txtRetractMain = S_TRANSDUCER_TEXT_Retract360Sonar;
static const char* const s_txtRetract[27] = U_WSTRING_TEXT27("Retract");
static const char* const s_txtHome[27] = U_WSTRING_TEXT27("Home");
const char* const Isolate_Sweep_Area[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Isolate Sweep Area");
static const char* const s_txtAskDeployBow[27] = U_WSTRING_TEXT27("360 Scanvue is not pinging. Start pinging 360 Scanvue?");
static const char* const s_txtAskDeploy[27] = U_WSTRING_TEXT27("360 sonar unit is retracted.  Deploy 360 sonar?");
static const char* const s_txtAutoBow[27] = U_WSTRING_TEXT27("Start pinging 360 Sonar?");
static const char* const s_txtAuto[27] = U_WSTRING_TEXT27("Deploy 360 Sonar?");

// The layouts with the pane that gets the 360 items. Adding and removing both walk this table, so
// a layout entered here is served by both.
static const VIEW_AND_SPLIT s_aPanes[] = {
    {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW},        {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}, {SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY, SPLIT_FULL_WINDOW}};

static void s_hot(DB_TEXT_TABLE t, const ICON* icon, MENU_PRIORITY pr, MENU_FUNCTION fn, LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  U_MENU_bRegisterHotActionMenu(t, icon, pr, fn, FALSE, M_BASIC, v, s);
}
static void s_unhot(DB_TEXT_TABLE t, LAYER_ID v, SPLIT_WINDOW_TYPE s) { U_MENU_bUnregisterHotMenuItem(t, v, s); }
static void s_startPingIn(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  s_hot(s_txtStartPing, &swiftel_start_ping_icon, (MENU_PRIORITY)1, T_N_HISTORY_vDeployAction, v, s);
}
static void s_stopPingIn(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  s_hot(s_txtStopPing, &swiftel_stop_ping_icon, (MENU_PRIORITY)1, T_N_HISTORY_vRetractAction, v, s);
}
// Deploy and Retract stand in the main menu together, whichever state the head is in; only the
// pane items follow the deployment.
static void s_mainItems(bool on)
{
  if (on) {
    U_MENU_bRegisterMainActionMenu(s_txtRetractMain, Accessories, MENU_PPI_MAIN_RETRACT, T_N_HISTORY_vRetractAction,
                                   FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(s_txtDeploy, Accessories, MENU_PPI_MAIN_DEPLOY, T_N_HISTORY_vDeployAction, FALSE,
                                   M_BASIC);
  } else {
    U_MENU_bUnregisterMainMenuItem(s_txtDeploy, Accessories);
    U_MENU_bUnregisterMainMenuItem(s_txtRetractMain, Accessories);
  }
}

static bool s_serviceMenus(void)
{
  return T_N_HISTORY_bFetch(FCC("SMSU"));
}

// Undoes s_addPaneItems. On a bow mount Stop gives way to Start in the same pane, while other
// mounts just lose Retract.
static void s_removePaneItems(void)
{
  for (const VIEW_AND_SPLIT& p : s_aPanes) {
    // In a split layout the left pane carries copies of Home and Retract, which need their own
    // removal.
    const bool left = p.eSplit == SPLIT_RIGHT_WINDOW;
    s_unhot(s_txtHome, p.eView, p.eSplit);
    if (left && s_serviceMenus()) s_unhot(s_txtHome, p.eView, SPLIT_LEFT_WINDOW);
    s_unhot(Isolate_Sweep_Area, p.eView, p.eSplit);
    if (s_bow()) {
      s_unhot(s_txtStopPing, p.eView, p.eSplit);
      s_startPingIn(p.eView, p.eSplit);
    } else {
      s_unhot(s_txtRetract, p.eView, p.eSplit);
      if (left) s_unhot(s_txtRetract, p.eView, SPLIT_LEFT_WINDOW);
    }
  }
  s_bMSSDeployMenuRegistered = FALSE;
}

// Isolate is offered for each head, Retract outside a bow mount only for MSS_1600, and Home only
// for MSS_1600 with the service menus on.
static void s_addPaneItems(void)
{
  for (const VIEW_AND_SPLIT& p : s_aPanes) {
    const bool left = p.eSplit == SPLIT_RIGHT_WINDOW;
    if (s_serviceMenus() && s_head() == MSS_1600) {
      s_hot(s_txtHome, nullptr, MENU_MSS_FINDHOME, T_N_HISTORY_vFindHome, p.eView, p.eSplit);
      if (left) s_hot(s_txtHome, nullptr, MENU_MSS_FINDHOME, T_N_HISTORY_vFindHome, p.eView, SPLIT_LEFT_WINDOW);
    }
    if (s_bow()) {
      // Start and Stop exclude each other, so the one must go before the other is registered.
      s_unhot(s_txtStartPing, p.eView, p.eSplit);
      s_stopPingIn(p.eView, p.eSplit);
    } else if (s_head() == MSS_1600) {
      s_hot(s_txtRetract, &Retract_icon, MENU_PPI_RETRACT, T_N_HISTORY_vRetractAction, p.eView, p.eSplit);
      if (left) s_hot(s_txtRetract, &Retract_icon, MENU_PPI_RETRACT, T_N_HISTORY_vRetractAction, p.eView, SPLIT_LEFT_WINDOW);
    }
    s_hot(Isolate_Sweep_Area, &Isolate_icon, MENU_ISOLATE_SWEEP_AREA, T_N_HISTORY_vSetIsolateSweepArea, p.eView, p.eSplit);
  }
  s_bMSSDeployMenuRegistered = TRUE;
  vSetSideBeamRange(TRUE);
}

// Empties the picture's buffer under its own lock, and lets go of the lock before the
// recalculation.
static void s_clearImage(void)
{
  L_MUTEX_LockWait(RES_MSS);
  T_N_PROCESS_vClearMssBuffer();
  L_MUTEX_Unlock(RES_MSS);
  T_N_HISTORY_vRecalculateMSSData();
}

static bool s_in360View(void) { return T_N_HISTORY_bIsSweepingView(U_VIEW_eCurrentView()); }

void T_N_HISTORY_vAskDeployInPane(void)
{
  // After an automatic retraction no question is asked, because s_speed deploys the pod again by
  // itself once the boat is slow enough.
  if (!s_bMSSConnected || T().bMSSDeployed || s_playback() || T().bPodAutoRetracted) return;
  U32 fcid = 0;
  SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW;
  T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
  s_u8IsolateSweepSetuped = FALSE;
  const int lang = nCurrentLanguage();
  T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(s_bow() ? s_txtAskDeployBow[lang] : s_txtAskDeploy[lang], nullptr,
                                             T_N_HISTORY_vDeployAction, TRUE, 0, fcid, split);
  s_bMSSWaitConfirm = TRUE;
}

void T_N_HISTORY_vAskAutoDeploy(void)
{
  // A refusal holds until status 0 or 1 clears the flag, and the dialog flag keeps repeated speed
  // values from putting up a second box.
  if (s_bAutoDeployUserCancelled || !s_bMSSConnected || T().bMSSDeployed || !s_bMSSAutoDeploy || s_playback() ||
      s_bMSSDeployDialog2Up)
    return;
  const int lang = nCurrentLanguage();
  // Unlike the question in the pane, this one has a cancel handler and a time of ASK_SECONDS.
  T_MESSAGEBOX_vSetupConfMessageNoTitle(s_bow() ? s_txtAutoBow[lang] : s_txtAuto[lang],
                                        T_N_HISTORY_vAutoDeployUserCancelled, T_N_HISTORY_vDeployAction, TRUE,
                                        ASK_SECONDS);
  s_bMSSDeployDialog2Up = TRUE;
}

// ---- 360 status ----

static void s_setDeployed(BOOLEAN b) { T().bMSSDeployed = s_bMssDeployed = s_MSSObject.bMSSDeployed = b; }

// Takes the head out of use: the picture, the sweep area and the menu items all go. A bow mount
// has Start and Stop to remove where others have the main menu pair.
static void s_statusNotConnected(void)
{
  T_N_HISTORY_vClearMessage();
  T_N_HISTORY_vDestroySweepEnhanceDialog();
  // The picture is cleared once per loss; a repeated status 0 finds the flag already down.
  if (s_MSSObject.bMSSEnabled && !s_demo()) {
    s_MSSObject.bMSSEnabled = FALSE;
    s_clearImage();
  }
  s_MSSObject.SweepStatus = SWEEP_NO_PINGING;
  s_bMSSConnected = FALSE;
  s_setDeployed(FALSE);
  s_bAutoDeployUserCancelled = FALSE;
  if (!s_demo()) {
    T_N_HISTORY_vClearIsolateSweepArea();
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    H_DATABASE_bUpdateValueS32(FCC("YASS"), 0, P_NORMAL);
    s_MSSObject.s32SweepRange = 0;
    s_MSSObject.s32SweepStart = s_MSSObject.s32SweepDisplayStart = PPI_SECTOR_UNSET;
    s_MSSObject.s32SweepDisplayRange = 0;
  }
  if (s_bMSSConnectMenuRegistered) {
    if (s_bow()) {
      s_unhot(s_txtStopPing, SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
      s_unhot(s_txtStartPing, SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    } else {
      s_mainItems(false);
    }
  }
  if (s_bMSSDeployMenuRegistered) s_removePaneItems();
  s_bMSSConnectMenuRegistered = s_bMSSDeployMenuRegistered = FALSE;
}

// The head is there but up. The deployed items and the picture go, while the items of a connected
// head are added if they are not there yet.
static void s_statusRetracted(void)
{
  T_N_HISTORY_vDestroySweepEnhanceDialog();
  s_MSSObject.SweepStatus = SWEEP_NO_PINGING;
  s_setDeployed(FALSE);
  s_bMSSConnected = s_MSSObject.bMSSEnabled = TRUE;
  s_bAutoDeployUserCancelled = FALSE;
  // The deployed flag is already down, so if this 0 comes back as an item, the bow-mount handler
  // finds nothing to retract.
  H_DATABASE_bUpdateValueU32(FCC("MBMS"), 0, P_NORMAL);
  if (!s_bMSSConnectMenuRegistered) {
    if (s_bow()) {
      s_unhot(s_txtStopPing, SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
      s_startPingIn(SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    } else if (s_head() == MSS_1600) {
      s_mainItems(true);
    }
  }
  if (s_bMSSDeployMenuRegistered) {
    s_removePaneItems();
    s_clearImage();
    // With the picture gone the cross-hair has nothing to point at.
    vMakeCursorInactive();
  }
  // Must follow the setting of the connected and deployed flags, as the question is dropped unless
  // they say connected and not deployed.
  if (s_in360View()) T_N_HISTORY_vAskDeployInPane();
  s_bMSSConnectMenuRegistered = TRUE;
  s_bMSSDeployMenuRegistered = FALSE;
}

// Ends a ping pause ahead of its timer. Pings are switched on again only if bPausePingFor360 shows
// that the pause was made for the 360.
static void s_endPingPause(void)
{
  if (s_timerRunning(T().pPingPauseTimer)) {
    const ERC res = L_TIMER_Stop(T().pPingPauseTimer);
    log_me("[%d]%s: bRes %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)res);
    L_SEMA_SetPending(SEMA_TIMER_UNPAUSE_PING);
  }
  if (T().bPausePingFor360) {
    T_N_PING_vPausePing(FALSE);
    T().bPausePingFor360 = FALSE;
  }
}

// Brings the head into use: the ping pause ends, the old picture is cleared, and the connected and
// deployed menu items are added as far as they are missing.
static void s_statusDeployed(void)
{
  log_me("MSS Deployed");
  s_endPingPause();
  s_clearImage();
  T_N_HISTORY_vClearMessage();
  T_N_HISTORY_vHandleSweepingStatus(U_VIEW_eCurrentView());
  s_setDeployed(TRUE);
  // Deployed may be the first status to arrive, so it also marks the head as connected.
  if (!s_MSSObject.bMSSEnabled) s_MSSObject.bMSSEnabled = s_bMSSConnected = TRUE;
  H_DATABASE_bUpdateValueU32(FCC("MBMS"), 1, P_NORMAL);
  if (s_in360View()) {
    H_DATABASE_bUpdateValueBoolean(FCC("SMVW"), TRUE, 0);
    if (!s_demo()) L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    // Runs after the deployed flag and sweep status are set, so that the message fits the new
    // state.
    if (s_head() == MSS_3200) T_N_HISTORY_vShow360Message();
  }
  if (!s_bMSSConnectMenuRegistered) {
    if (s_bow()) {
      s_unhot(s_txtStartPing, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
      s_stopPingIn(SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    } else if (s_head() == MSS_1600) {
      s_mainItems(true);
    }
    s_bMSSConnectMenuRegistered = TRUE;
  }
  if (!s_bMSSDeployMenuRegistered) s_addPaneItems();
  log_me("[%d]%s: s_bPodIsBowMounted %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)T().u32PodIsBowMounted);
  H_DATABASE_bUpdateValueU32(FCC("YBMT"), T().u32PodIsBowMounted, P_NORMAL);
  vMenuSweepingSonarSettings(FALSE);
  vMenuSweepingSonarSettings(TRUE);
}

static void s_status(U32 v)
{
  // Ice mode ignores the status altogether, and the demo states ignore 0, so their head cannot be
  // lost.
  if (s_bIceMode || (v == 0 && s_demo())) return;
  // Also lets the 360 cursor work again, which refuses keys while a retraction is under way.
  s_bMSSRetracting = FALSE;
  switch (v) {
    case 0:
      // During playback the statuses 0 and 1 are dropped, so they do not wipe the recorded
      // picture; 2 is still taken.
      if (!s_playback()) s_statusNotConnected();
      break;
    case 1:
      if (!s_playback()) s_statusRetracted();
      break;
    case 2: s_statusDeployed(); break;
    default:
      log_me("[%d]%s: 360 status %u unknown, ignored", __LINE__, "T_N_HISTORY_v360ItemChanged", (unsigned)v);
      break;
  }
}

// ---- mount and motor ----

static void s_bowMount(U32 v)
{
  // 255 leaves the mount as it was; of other values only the low byte counts.
  if (v == 255) return;
  T().u32PodIsBowMounted = v & 0xFF;
  if (!s_bow()) return;
  // A bow mount has no speed alarm: s_speed retracts the pod by itself at high speed instead.
  H_DATABASE_bUpdateEverythingFloat(FCC("SSAS"), 0.0f, P_NORMAL, D_SPEED, nullptr, DB_NEVER_STALE);
  s_unhot(s_txtRetract, SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  for (LAYER_ID view : {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY})
    for (SPLIT_WINDOW_TYPE s : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) s_unhot(s_txtRetract, view, s);
  // Retract and the main menu pair belong to the other mounts and are replaced by Start and Stop
  // below.
  s_mainItems(false);
  vMenuBowMounted360Offset(TRUE);
  const bool on = s_bMSSConnected && T().bMSSDeployed;
  const VIEW_AND_SPLIT panes[] = {{SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                                  {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
                                  {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};
  for (const VIEW_AND_SPLIT& p : panes) {
    // Takes away the item that does not fit the state first, so that a pane shows Stop while
    // deployed and Start otherwise.
    s_unhot(on ? s_txtStartPing : s_txtStopPing, p.eView, p.eSplit);
    if (on) s_stopPingIn(p.eView, p.eSplit);
    else s_startPingIn(p.eView, p.eSplit);
  }
}

// Starts the seven second wait for a retraction that no button press announced. A pressed button
// skips the wait once, and its flag is used up here.
static void s_retractRequest(U32 v)
{
  if (v == 0 || s_demo()) return;
  if (!s_bow() && s_bMSSConnected && !s_bRetractButtonPressed)
    s_start(T().pMSSRetractDoneTimer, RETRACT_WAIT_MS, 0, SEMA_TIMER_RETRACT_WAIT);
  if (s_bRetractButtonPressed) {
    H_DATABASE_bUpdateValueBoolean(FCC("YBT2"), FALSE, P_NORMAL);
    // A later retraction gets its check again.
    s_bRetractButtonPressed = FALSE;
  }
}

static void s_depthDelay(void)
{
  if (s_head() != MSS_1600) return;
  if (s_timerRunning(T().pMSSDepthDelayTimer)) L_TIMER_Start(T().pMSSDepthDelayTimer, DELAY_MS, DELAY_MS, (SEMA)-1);
  else s_start(T().pMSSDepthDelayTimer, DELAY_MS, DELAY_MS, SEMA_TIMER_MSS_DEPTH);
}

static bool s_mountItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("YBMT"): s_bowMount(v); return true;
    case FCC("MBMS"):
      // Acts only when the wanted state differs from the present one. The status handlers set the
      // deployed flag before they write MBMS, so their own value asks for nothing more.
      if (s_bow() && v == 1 && !T().bMSSDeployed) T_N_HISTORY_vDeployAction();
      else if (s_bow() && v == 0 && T().bMSSDeployed) T_N_HISTORY_vRetractAction();
      return true;
    case FCC("SARM"): s_bMSSAutoRetract = v != 0; return true;
    case FCC("MHLE"): s_u32360HeadingOffsetEnabled = v; return true;
    case FCC("SNIM"): s_bNavInMSS = v != 0; return true;
    case FCC("SMHL"):
    // The cast brings back the sign of an offset to the other side.
    case FCC("YMHL"): s_s32HeadingOffsetDegrees = (S32)v; return true;
    case FCC("YMSC"):
      s_u32NumberOf360Clients = v;
      log_me("[%d]: t_n_history - YMSC set to %d", __LINE__, (int)v);
      return true;
    case FCC("SMDD"): s_depthDelay(); return true;
    case FCC("YBT2"):
      // Only a press is noted. The 0 that s_retractRequest writes changes nothing, as that handler
      // clears the flag itself.
      if (v) s_bRetractButtonPressed = TRUE;
      return true;
    case FCC("YMRR"): s_retractRequest(v); return true;
    default: return false;
  }
}

// ---- speed ----

static void s_speed(float f)
{
  if (s_head() != MSS_1600) return;
  // Kept even when nothing else happens, since later set points for auto deploy and alarm are
  // compared with it.
  T().fCurrentSpeed = f;
  if (!T().bMSSDeployed) {
    if (f < s_fAutoDeploySpeed) {
      // A 360 view gets the question in its own pane, except the two layouts with DI, which get
      // the general box as other views do.
      if (s_in360View() && U_VIEW_eCurrentView() != SONAR_PPI_PLUS_DI_VIEW_PRIORITY &&
          U_VIEW_eCurrentView() != SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY)
        T_N_HISTORY_vAskDeployInPane();
      else
        T_N_HISTORY_vAskAutoDeploy();
    }
    // Below 15 mph an automatically retracted pod goes down again, but going up takes more than 20
    // mph, so a boat wavering around 17 mph does not move it to and fro.
    if (s_bow() && T().bPodAutoRetracted && f < (float)dConvertToInternal(15.0, D_SPEED, U_MPH)) {
      T().bPodAutoRetracted = FALSE;
      T_N_HISTORY_vDeployAction();
    }
  } else if (s_bow()) {
    if (f > (float)dConvertToInternal(20.0, D_SPEED, U_MPH)) {
      // A running timer is left alone, so the five seconds count from the first speed above 20
      // mph; a speed of 20 or less stops it.
      if (!s_timerRunning(T().pBowMountPodAutoTractTimer))
        s_start(T().pBowMountPodAutoTractTimer, AUTO_RETRACT_MS, 0, SEMA_TIMER_POD_AUTO_RETRACT);
    } else if (s_timerRunning(T().pBowMountPodAutoTractTimer)) {
      L_TIMER_Stop(T().pBowMountPodAutoTractTimer);
    }
  } else if (!T().bSweepSpeedAlarmWait && !s_demo()) {
    // Not reached while a freshly set alarm point waits out its delay, nor in the demo states.
    S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, f, T().dbfSpeedAlarm);
  }
}

static void s_autoDeploySpeed(float f)
{
  s_fAutoDeploySpeed = f;
  // A set point under 0.1 switches auto deploy off, and so does one below the present speed, such
  // as 5 while the boat makes 8.
  if (f < 0.1f || f < T().fCurrentSpeed) {
    s_bMSSAutoDeploy = FALSE;
    return;
  }
  s_bMSSAutoDeploy = TRUE;
  const LAYER_ID v = U_VIEW_eCurrentView();
  if (v == SONAR_PPI_DISPLAY_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY || v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY)
    T_N_HISTORY_vAskDeployInPane();
  else
    T_N_HISTORY_vAskAutoDeploy();
}

static void s_speedAlarmSetPoint(float f)
{
  // With a bow mount the stored point is 0 whatever is received, and the return below keeps the
  // alarm out of it.
  T().dbfSpeedAlarm = s_bow() ? 0.0f : f;
  if (s_head() != MSS_1600 || !T().bMSSDeployed || s_bow()) return;
  // A point that is off, or above the present speed, is compared at once. One at or below it would
  // be exceeded already, so the comparison waits SPEED_ALARM_MS and s_speed holds back meanwhile.
  if (f < 0.1f || f > T().fCurrentSpeed) {
    S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, T().fCurrentSpeed, f);
  } else {
    s_start(T().pSweepSpeedAlarmDelay, SPEED_ALARM_MS, SPEED_ALARM_MS, SEMA_TIMER_SWEEP_SPEED_ALARM);
    T().bSweepSpeedAlarmWait = TRUE;
  }
}

// The short-distance unit that goes with the distance unit.
static UNIT_TYPE s_eShortDistUnit = U_FEET;

// Miles and nautical miles with feet give feet; kilometres and nautical miles with metres give
// metres. Another unit changes neither the item nor the stored value.
static void s_distanceUnits(U32 v)
{
  UNIT_TYPE u;
  if (v == U_STAT_MILES || v == U_NAUT_MILES_FT) u = U_FEET;
  else if (v == U_KM || v == U_NAUT_MILES_M) u = U_METRES;
  else return;
  H_DATABASE_bUpdateValueU32(FCC("SUSD"), u, P_NORMAL);
  s_eShortDistUnit = u;
}

static bool s_speedItem(FOURCHARID key, U32 v)
{
  switch (key) {
    case FCC("ISPD"): s_speed(s_float(v)); return true;
    case FCC("SADS"):
    case FCC("YADS"): s_autoDeploySpeed(s_float(v)); return true;
    case FCC("SSAS"): s_speedAlarmSetPoint(s_float(v)); return true;
    case FCC("SUDS"): s_distanceUnits(v); return true;
    default: return false;
  }
}

// ---- sweep area and display ----

static S32 s_sectors(void) { return (S32)T_N_HISTORY_u32MssSectors(); }
static S32 s_offset(void)
{
  // The cast cuts toward zero, and the result is negative for a negative offset.
  return (S32)((float)T_N_HISTORY_s32Fetch(FCC("YMHL")) * T_N_HISTORY_fMssDegreeToSector());
}
// (value + M - H) modulo M, inside the turn for any stored or peer-sent value.
static S32 s_toDisplay(S32 v)
{
  // With 3200 sectors and an offset of 200, a received 100 becomes -100 and then 3100. The second
  // remainder is needed because the first keeps the minus sign.
  const S32 m = s_sectors();
  return (((v - s_offset()) % m) + m) % m;
}

// Drops the area and the pans made for it, and brings back the view offset saved earlier. In the
// demo states the isolate items and the motor are reset too.
static void s_backToFull(void)
{
  s_PPIDisplayDescriptor.s32CursorOffset = {0, 0};
  s_PPIDisplayDescriptor.s32IsolateCursorOffset = {0, 0};
  T().u32PPIViewOffset = T().u32PPIViewOffsetSaved;
  s_MSSObject.s32SweepStart = s_MSSObject.s32SweepRange = -1;
  s_MSSObject.s32SweepDisplayStart = PPI_SECTOR_UNSET;
  s_MSSObject.s32SweepDisplayRange = 0;
  if (s_demo()) {
    H_DATABASE_bUpdateValueS32(FCC("YISO"), 0, P_NORMAL);
    L_CLOCK_Sleep(2);
    H_DATABASE_bUpdateValueS32(FCC("YISS"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("YISR"), 0, P_NORMAL);
    H_PPI_MOTOR_vReturnFullSweep();
  }
  if (s_bResumeFullRegistered) {
    // EXIT is given up only if the heading offset does not need it as well.
    if (!s_u32360HeadingOffsetEnabled) U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
    T_N_HISTORY_vUnRegisterResumeFullSweep();
  }
}

static void s_sweepSetting(S32 v)
{
  // The last digit is the setting and the digits before it are the left edge, so values up to 10
  // carry no edge.
  if (v < 11) {
    s_bQuickSweepLeftEdgeSet = FALSE;
    s_s32QuickSweepLeftEdge = PPI_SECTOR_UNSET;
  } else {
    s_bQuickSweepLeftEdgeSet = TRUE;
    // 12345 means edge 1234 with setting 5. The remainder drops a sixth digit, which allows edge
    // 0: 100005 gives edge 0 with setting 5.
    s_s32QuickSweepLeftEdge = (v % 100000) / 10;
  }
  // The remainder of a negative value is zero or negative; -3 falls to the check below, while -10
  // gives setting 0.
  S32 setting = v % 10;
  if (setting < 0 || setting >= SWEEP_NUM_ITEMS) {
    // A stored or peer-sent value no state has: full circles.
    log_me("[%d]%s: YASS %d names no sweeping setting, full sweep", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v);
    setting = SWEEP_SETTING_OFF;
    s_bQuickSweepLeftEdgeSet = FALSE;
    s_s32QuickSweepLeftEdge = PPI_SECTOR_UNSET;
  }
  const SWEEPING_SETTING_STATUS was = s_MSSObject.SweepingSetting;
  // Only the change from on to off resets the area, so a repeated 0 leaves pans and view offset
  // alone. The old setting must therefore be read before the new one is stored.
  if (was != SWEEP_SETTING_OFF && setting == SWEEP_SETTING_OFF) s_backToFull();
  // Settings above 3 offer the way back to the full sweep; the flag keeps it from being registered
  // twice.
  if (setting > 3 && !s_bResumeFullRegistered) T_N_HISTORY_vRegisterResumeFullOnce();
  s_MSSObject.SweepingSetting = (SWEEPING_SETTING_STATUS)setting;
}

static S32 s_clampRange(S32 v)
{
  const S32 m = s_sectors();
  // The whole turn is a valid range, so the upper limit is the sector count itself and not one
  // less.
  if (v >= 0 && v <= m) return v;
  log_me("[%d]%s: sweep range %d outside the turn, clamped", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v);
  return v < 0 ? 0 : m;
}

static void s_isolateOn(S32 v)
{
  log_me("[%d]%s: YISO %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v);
  if (v != 1) return;
  if (s_MSSObject.s32SweepStart > 0) {
    H_DATABASE_bUpdateValueS32(FCC("Y36A"), s_MSSObject.s32SweepStart, P_NORMAL);
    log_me("[%d]%s: Y36A = %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)s_MSSObject.s32SweepStart);
  }
  if (s_MSSObject.s32SweepRange != 0) {
    H_DATABASE_bUpdateValueS32(FCC("Y36B"), s_MSSObject.s32SweepRange, P_NORMAL);
    log_me("[%d]%s: Y36B = %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)s_MSSObject.s32SweepRange);
  }
  // This saved pair is what EXIT puts back if a later change of the area is given up.
  s_MSSObject.s32SweepStartSaved = s_MSSObject.s32SweepStart;
  s_MSSObject.s32SweepRangeSaved = s_MSSObject.s32SweepRange;
}

static void s_isolateStart(S32 v)
{
  // The heading offset is taken off before storing, and the saved start follows, so EXIT returns
  // to the area received last.
  s_MSSObject.s32SweepStart = s_MSSObject.s32SweepStartSaved = s_toDisplay(v);
  s_u8IsolateSweepSetuped = FALSE;
  log_me("[%d]%s: received YISS %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v);
  if (s_head() == MSS_1600 && v >= 1) {
    H_DATABASE_bUpdateValueS32(FCC("Y36A"), v, P_NORMAL);
    log_me("[%d]%s: Y36A = %d, Y36B = %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v,
           (int)s_MSSObject.s32SweepRange);
  }
}

static void s_isolateRange(S32 v)
{
  v = s_clampRange(v);
  // The range is stored after clamping, so a value beyond the turn reaches neither the live nor
  // the saved area.
  s_MSSObject.s32SweepRange = s_MSSObject.s32SweepRangeSaved = v;
  s_u8IsolateSweepSetuped = FALSE;
  log_me("[%d]%s: received YISR %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)v);
  if (s_head() == MSS_1600 && v >= 1) H_DATABASE_bUpdateValueS32(FCC("Y36B"), v, P_NORMAL);
}

static void s_quickStart(S32 v)
{
  // -1 stands for no start; leaving the quick setting writes it.
  if (v == -1) return;
  const S32 st = s_MSSObject.SweepingSetting;
  if (v > 0 || st != SWEEP_SETTING_OFF) {
    // Above 4 a quick area is laid inside an isolated one and has a displayed start too. In
    // setting 4 itself neither start changes, so the isolated area in force stays.
    if (st > 4) s_MSSObject.s32SweepDisplayStart = s_toDisplay(v);
    if (st != 4) s_MSSObject.s32SweepStart = s_toDisplay(v);
  } else {
    s_MSSObject.s32SweepStart = s_toDisplay(v);
  }
}

static void s_quickRange(S32 v)
{
  // 0 and negative values are passed over and not clamped, so the present range stays.
  if (v < 1) return;
  v = s_clampRange(v);
  const S32 st = s_MSSObject.SweepingSetting;
  // Same split by setting as for the start: 4 changes nothing, above 4 sets both, below 4 only the
  // sweep range.
  if (st > 4) s_MSSObject.s32SweepDisplayRange = v;
  if (st != 4) s_MSSObject.s32SweepRange = v;
}

// The motor advances this many sectors a ping; the picture averages at most PPI_AVERAGE_ROWS.
static void s_stepFactor(U32 v)
{
  if (v < 1 || v > PPI_AVERAGE_ROWS) {
    log_me("[%d]%s: 360 step factor %u outside 1..%d, clamped", __LINE__, "T_N_HISTORY_v360ItemChanged",
           (unsigned)v, PPI_AVERAGE_ROWS);
    // 0 becomes 1 and too large a step becomes PPI_AVERAGE_ROWS, so the rest of the program sees
    // only steps in that span.
    v = v < 1 ? 1 : PPI_AVERAGE_ROWS;
  }
  s_MSSObject.u32PPISectorStepFactor = s_u32PPISectorStepFactor = v;
  T().bPPIDisplayReset = TRUE;
}

static void s_sweepStatus(FOURCHARID key, U32 v)
{
  if (key == FCC("YSPL")) {
    if (s_u32SystemState == STATE_POINT_OF_SALE) {
      log_me("[%d]%s: ignore YSPL", __LINE__, "T_N_HISTORY_v360ItemChanged");
      return;
    }
    // Checked before the cast, so that no number outside the enum gets into SweepStatus.
    if (v >= SWEEP_STATUS_NUM_ITEMS) {
      log_me("[%d]%s: YSPL %u names no sweep status, full sweep", __LINE__, "T_N_HISTORY_v360ItemChanged", (unsigned)v);
      v = FULL_SWEEP;
    }
    s_MSSObject.SweepStatus = (SWEEP_STATUS)v;
  } else if (s_head() != MSS_1600) {
    // Y36R is only a flag, nonzero for the full sweep and 0 for the side sweep, and MSS_1600
    // ignores it.
    s_MSSObject.SweepStatus = v ? FULL_SWEEP : SIDE_SWEEP;
  }
  log_me("[%d]%s: got YSPL %d", __LINE__, "T_N_HISTORY_v360ItemChanged", (int)s_MSSObject.SweepStatus);
  // Must follow the new status, since the message depends on whether that suits the view.
  T_N_HISTORY_vShow360Message();
  if (s_MSSObject.SweepStatus == SIDE_SWEEP) {
    s_bClearMSSBuffer = TRUE;
    s_s32PPISector = s_head() == MSS_1600 ? 1200 : 2400;
  }
}

static void s_headState(FOURCHARID key, U32 v)
{
  if (key == FCC("Y36T")) s_b360Traveling = v != 0;
  else if (key == FCC("YWET")) s_bZ360InTheWater = v != 0;
  else s_bZ360PingEnabled = v != 0;
  // Done for each of the three items even when the value is the same, so a repeated item also
  // restarts the picture.
  s_bClearMSSBuffer = TRUE;
  s_s32PPISector = 2400;
  // Only source 0 gets its position written back.
  if (s_u8Source360 == 0) H_DATABASE_bUpdateValueU32(FCC("M36P"), 2400, P_NORMAL);
  T_N_HISTORY_vShow360Message();
}

static void s_standby(U32 v)
{
  // The flag is kept for each source, but only source 1 loses its picture by it, so a later switch
  // to source 1 finds the right state.
  s_bRemoteZ360StandyMode = v != 0;
  if (v && s_u8Source360 == 1) {
    log_me("[%d]%s: remote 360 unit on standby", __LINE__, "T_N_HISTORY_v360ItemChanged");
    s_s32PPISector = 2400;
    s_bClearMSSBuffer = TRUE;
  }
  T_N_HISTORY_vShow360Message();
}

static void s_sweepRange(float f)
{
  // While the head serves as side sonar its range is passed on, so that both pictures keep the
  // same scale.
  if (T().bSweepingUsedAsSide) {
    log_me("[%d]: t_n_ping - <CCW> YASR updating YSSR", __LINE__);
    H_DATABASE_bUpdateValueFloat(FCC("YSSR"), f, P_NORMAL);
  }
  vSetSideBeamRange(TRUE);
  vMenuSideScanRangeOffset(f >= 16.0f);
  T().bPPIDisplayReset = TRUE;
}

// With the head used as side sonar, the new range reaches it by way of a delay timer. Otherwise
// the value goes to SSDR: for SSSR only if network client 2 is local, for YSSR only if no local
// sync is marked.
static void s_sideRange(FOURCHARID key, U32 v)
{
  const float f = s_float(v);
  if (T().bSweepingUsedAsSide) {
    if (T_N_PING_bSyncLocalSideScanRange()) {
      // The mark holds for one change: it is reset here, so the next range is passed on again.
      T_N_PING_vResetLocalSideScanRangeCondVar();
      log_me("[%d]: t_n_history - SSSR/YSSR received but do not sync MSS to it", __LINE__);
    } else if (T().pMSSDelayYASRUpdateTimer) {
      // Started without repeat, so one update follows DELAY_MS later.
      L_TIMER_Start(T().pMSSDelayYASRUpdateTimer, DELAY_MS, 0, SEMA_TIMER_MSS_YASR_DELAY);
    }
  } else if (key == FCC("SSSR")) {
    if (U_PING_eGetNetworkClientState(2) == NETWORK_CLIENT_STATE_LOCAL) {
      H_DATABASE_bUpdateValueFloat(FCC("SSDR"), f, P_NORMAL);
      vSetSideBeamRange(TRUE);
    }
    T_N_PING_vResetLocalSideScanRangeCondVar();
  } else {
    log_me("[%d]%s: received YSSR, ELPM = %d, ENPM = %d", __LINE__, "T_N_HISTORY_v360ItemChanged",
           (int)T().u32LocalPingMask, (int)T().u32NetworkPingMask);
    if (T_N_PING_bSyncLocalSideScanRange()) {
      T_N_PING_vResetLocalSideScanRangeCondVar();
      log_me("[%d]: t_n_ping - <CCW> YSSR received for local transducer", __LINE__);
    } else {
      H_DATABASE_bUpdateValueFloat(FCC("SSDR"), f, P_NORMAL);
      vSetSideBeamRange(TRUE);
    }
  }
  vMenuSideScanRangeOffset(f >= 16.0f);
}

static bool s_sweepItem(FOURCHARID key, U32 v)
{
  const S32 s = (S32)v;
  switch (key) {
    case FCC("YASS"): s_sweepSetting(s); return true;
    case FCC("YISO"): s_isolateOn(s); return true;
    case FCC("YISS"): s_isolateStart(s); return true;
    case FCC("YISR"): s_isolateRange(s); return true;
    case FCC("YQSS"): s_quickStart(s); return true;
    case FCC("YQSR"): s_quickRange(s); return true;
    case FCC("YQSO"):
      // Only 1 gives up the EXIT key; the 0 written on leaving the quick setting does nothing
      // here.
      if (v == 1) U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEY_BIT_EXIT);
      return true;
    case FCC("SSPS"):
    case FCC("YSPS"): s_stepFactor(v); return true;
    case FCC("SSPB"):
      // Whatever value arrives, 3 is stored in its place.
      H_DATABASE_bUpdateEverythingU32(FCC("SSPB"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      T().bPPIDisplayReset = TRUE;
      return true;
    case FCC("SSPO"):
      // Held apart from the view offset in use until the delay timer has run.
      T().u32TempPPIViewOffset = v;
      if (T().pMSSViewOffsetDelayTimer) L_TIMER_Start(T().pMSSViewOffsetDelayTimer, DELAY_MS, 0, SEMA_TIMER_MSS_VIEW_OFFSET);
      return true;
    case FCC("YSPL"):
    case FCC("Y36R"): s_sweepStatus(key, v); return true;
    case FCC("Y36T"):
    case FCC("YWET"):
    case FCC("YMEN"): s_headState(key, v); return true;
    case FCC("YSBM"): s_standby(v); return true;
    case FCC("YASR"): s_sweepRange(s_float(v)); return true;
    case FCC("SSSR"):
    case FCC("YSSR"): s_sideRange(key, v); return true;
    default: return false;
  }
}

// Entry point for a changed item. The groups return true for a key they know even if they ignore
// its value, which ends the search; a key that none knows has no effect.
void T_N_HISTORY_v360ItemChanged(FOURCHARID key, U32 u32Value)
{
  if (key == FCC("MSSS") || key == FCC("YMSS")) return s_status(u32Value);
  // The deployment result and count raise the notices and alarms of the sonar history.
  if (key == FCC("YMSE") || key == FCC("YMSM")) return T_N_HISTORY_vNoticeItemChanged(key, u32Value);
  if (s_mountItem(key, u32Value) || s_speedItem(key, u32Value)) return;
  s_sweepItem(key, u32Value);
}
