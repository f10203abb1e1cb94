// The sonar history task: builds the sonar windows, lets the processing task start, waits for
// the view, ping and processing tasks, then serves its mail, its timers and the real-time
// column signal. It never draws.
#include "t_n_history_task.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "h_ppi_motor.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "s_speedalarm.h"
#include "s_transducer.h"
#include "t_messagebox.h"
#include "t_n_history_fetch.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_task_nbr.h"
#include "t_n_ping.h"
#include "t_startup.h"
#include "t_view.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_ping.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Runs the sonar history task as one loop that picks a wait list from the current state, waits,
// and hands the result to the mail, redraw or timer code. Before the loop, start-up fills in the
// tables, database items, timers and window model that the handlers rely on. The handlers share
// their state through T_N_HISTORY_tTask, reached as T(), and several act just by writing a
// database item. A shutdown message ends the loop, and from then on the task does nothing but free
// incoming mail.
#define TEXT27(s) U_WSTRING_TEXT27(s)

static const char* const s_txtToOpenWater[27] =
    TEXT27("Fishing Mode has been changed.  The unit will restart.");
static const char* const s_txtToIceFishing[27] =
    TEXT27("Fishing Mode has been changed.  The unit will restart.  Note:  Ethernet will be disabled.");

enum { POLL_MS = 5, FISHING_MODE_BOX_SECONDS = 30, FISHING_MODE_PAUSE_MS = 100 };
// ENHANCE_KEYS has every bit from 0 to 16 except 0x10, which is the one in ENHANCE_CURSOR_KEYS.
// Giving up all the keys of an enhance dialog therefore takes two calls.
enum { TRANSDUCER_360 = 16, BOW_MOUNTED = 1, ENHANCE_KEYS = 0x1FFEF, ENHANCE_CURSOR_KEYS = 0x10 };

// The two wait lists, 0-ended: A also relays the real-time column signal, B the ping pause.
static const SEMA s_listA[] = {SEMA_MBOX_HISTORY,         SEMA_RTS,
                               SEMA_TIMER_TRANSELECTION,  SEMA_TIMER_FLASHER_CURSOR_ON,
                               SEMA_TIMER_MSS_VIEW_OFFSET, SEMA_TIMER_MSS_YASR_DELAY,
                               SEMA_TIMER_RETRACT_WAIT,   SEMA_TIMER_POD_AUTO_RETRACT,
                               SEMA_TIMER_DEPLOYMENT_MSG, SEMA_TIMER_MSS_DEPTH,
                               SEMA_TIMER_SWEEP_SPEED_ALARM, 0};
// Exactly as long as list A, whose length sets the size of the copy in T_N_HISTORY_vMain. An entry
// added here alone would run past the end of that copy.
static const SEMA s_listB[] = {SEMA_MBOX_HISTORY,          SEMA_TIMER_TRANSELECTION,
                               SEMA_TIMER_FLASHER_CURSOR_ON, SEMA_TIMER_SWEEP_SPEED_ALARM,
                               SEMA_TIMER_MSS_VIEW_OFFSET,  SEMA_TIMER_MSS_YASR_DELAY,
                               SEMA_TIMER_RETRACT_WAIT,     SEMA_TIMER_DEPLOYMENT_MSG,
                               SEMA_TIMER_MSS_DEPTH,        SEMA_TIMER_POD_AUTO_RETRACT,
                               SEMA_TIMER_UNPAUSE_PING,     0};
static const SEMA s_listMail[] = {SEMA_MBOX_HISTORY, 0};

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }

// Palette index of each grey level of the 2-D table (the imaging tables keep none).
static S32 StandardBeamGrayScaleIndexTable[256];

// ---- start-up ----

static void s_attachIndexTables(void)
{
  // A linear ramp until the first grey-scale calculation fills it.
  for (U32 i = 0; i < 256; i++) StandardBeamGrayScaleIndexTable[i] = (S32)(i / 8);
  // The ramp above maps the 256 levels to indexes 0 to 31: level 7 gives 0, level 8 gives 1 and
  // level 255 gives 31.
  StandardBeamGrayScaleTable.ps32IndexTable = StandardBeamGrayScaleIndexTable;
  for (U32 i = 0; i < NUM_IMAGING_TABLES; i++)
    DownScanvueGrayScaleTable[i].ps32IndexTable = SidescanGrayScaleTable[i].ps32IndexTable =
        SweepscanGrayScaleTable[i].ps32IndexTable = nullptr;
}

static TIMER_INFO* s_allocateTimer(void)
{
  // Running out of timers is treated as fatal: the error is logged and the unit reset, so
  // s_allocateTimers has no null check of its own.
  TIMER_INFO* t = L_TIMER_Allocate();
  if (!t) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset(FALSE, FALSE);
  }
  return t;
}

static void s_allocateTimers(void)
{
  // Holds the addresses of the timer pointers, so one loop can fill them all. They must be filled
  // before the main loop starts, because the expiry handlers pass several of them to L_TIMER_Stop.
  TIMER_INFO** timers[] = {&s_pTransducerSelectionDelay, &T().pMSSDepthDelayTimer, &T().pSweepSpeedAlarmDelay,
                           &T().pMSSViewOffsetDelayTimer,  &T().pMSSDelayYASRUpdateTimer, &T().pMSSRetractDoneTimer,
                           &T().pBowMountPodAutoTractTimer, &T().pPingPauseTimer,       &T().pCursorDataOnTimer,
                           &T().pDeploymentMessageTimer};
  for (TIMER_INFO** t : timers) *t = s_allocateTimer();
}

// The processing, view and ping tasks may be left out of the unit: say once what is awaited
// instead of waiting silently.
static void s_waitForMailbox(FOURCHARID key)
{
  BOOLEAN logged = FALSE;
  // The mailbox counts as present once its key can be fetched from the database, which is tried
  // every 5 ms. There is no time limit: while the key is missing, the task stays here and serves
  // neither mail nor timers.
  while (!H_DATABASE_bFetchU32(key, nullptr, nullptr, nullptr)) {
    if (!logged)
      log_me("[%d]%s: waiting for the %c%c%c%c mailbox", __LINE__, "T_N_HISTORY_vMain", FCC_cChar(key, 0),
             FCC_cChar(key, 1), FCC_cChar(key, 2), FCC_cChar(key, 3));
    logged = TRUE;
    L_CLOCK_Sleep(POLL_MS);
  }
}

static void s_start(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_HISTORY_vMain", (long)syscall(SYS_gettid));
  s_attachIndexTables();
  T_N_HISTORY_vRegisterDatabaseItems(FALSE);
  T_N_HISTORY_vCheckDataBoxes();
  T().bZorbImagingCapable = S_TRANSDUCER_bZorbImagingSupportedByModel();
  s_allocateTimers();
  T().u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  T_N_HISTORY_vInitSonarViewModel();
  T_N_HISTORY_vSetDIBeamBlend();
  H_DATABASE_bUpdateEverythingS32(FCC("YASS"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  S_SPEEDALARM_vInitSpeedAlarms();
  // Signalled before the waits below, because the processing task may not start until then.
  // Waiting for its mailbox first would leave the two tasks waiting for each other. What that task
  // needs from this one has to be set up above this line.
  L_SEMA_Signal(SEMA_TNHIST_WAIT);
  s_waitForMailbox(FCC("TVUE"));
  s_waitForMailbox(FCC("TPNG"));
  s_waitForMailbox(FCC("TSNR"));
  H_DATABASE_bUpdateEverythingBoolean(FCC("ICCV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_N_HISTORY_vCircularFlasherSetup(T_N_HISTORY_bFetch(FCC("SICE")));
  H_PPI_MOTOR_vInitialize();
}

// ---- timers ----

static void s_sweepSpeedAlarm(void)
{
  L_TIMER_Stop(T().pSweepSpeedAlarmDelay);
  // The slot is looked at when the delay ends, not when it began, so the speed is compared only if
  // the 360 transducer is still selected. The wait flag is cleared in either case.
  if (s_db_TransducerSelectArray[SONAR_SLOT_360] == TRANSDUCER_360)
    S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, T().fCurrentSpeed,
                                                      T().dbfSpeedAlarm);
  T().bSweepSpeedAlarmWait = FALSE;
}

static void s_360Depth(void)
{
  if (T().u32PodIsBowMounted != 0) return;
  L_TIMER_Stop(T().pMSSDepthDelayTimer);
  // The default of 0xFFFFFFFF stands for a depth that couldn't be fetched. It is neither 0 nor
  // within 1 to 100, so a missing depth doesn't cause a retract. A depth of 40 is written to YMSD,
  // 0 requests a retract through YMRR, and 101 does nothing.
  const U32 depth = T_N_HISTORY_u32Fetch(FCC("SMDD"), 0xFFFFFFFFu);
  if (depth >= 1 && depth <= 100) {
    H_DATABASE_bUpdateValueU32(FCC("YMSD"), depth, P_NORMAL);
  } else if (depth == 0) {
    log_me("[%d]%s: 360 depth 0, retract", __LINE__, "T_N_HISTORY_vMain");
    H_DATABASE_bUpdateValueU32(FCC("YMRR"), 1, P_NORMAL);
  }
}

static void s_sideRangeCopy(void)
{
  // In a side imaging view the display reset is requested in any case. The range is copied from
  // YSSR to YASR only while the sweep stands in for the side beams, the client state is connected
  // or local, and YSSR can be fetched.
  if (T_N_HISTORY_bIsSideImagingViewSet(CurrentView)) {
    const NETWORK_CLIENT_STATE s = U_PING_eGetNetworkClientState(3);
    if (T().bSweepingUsedAsSide && (s == NETWORK_CLIENT_STATE_CONNECTED || s == NETWORK_CLIENT_STATE_LOCAL)) {
      F32 range = 0;
      if (H_DATABASE_bFetchFloat(FCC("YSSR"), &range, nullptr, nullptr)) {
        H_DATABASE_bUpdateValueFloat(FCC("YASR"), range, P_NORMAL);
        log_me("[%d]: t_n_history, YSSR updating YASR", __LINE__);
      }
    }
    T().bPPIDisplayReset = TRUE;
  }
}

// The switch-over applies one transducer change as a whole (the view and menu tasks get each layer
// and item once, after it); after it CHIRP limit pairs are kept in order again.
static void s_transducerSwitchOver(void)
{
  {
    // The order of these two objects matters. C++ destroys them in reverse, so the held layers go
    // out first and the held menu items after them.
    const U_MENU_HOLD menus;  // sent after the layers
    const U_VIEW_HOLD views;
    T_N_HISTORY_vTransducerSwitchOver();
  }
  // Cleared after the inner block has closed, so the flag is still set while the held layers and
  // menu items are sent out.
  T_N_HISTORY_tTask.bTransducerChanged = FALSE;
}

static void s_timerExpired(SEMA sema)
{
  switch (sema) {
    case SEMA_TIMER_TRANSELECTION: s_transducerSwitchOver(); break;
    case SEMA_TIMER_SWEEP_SPEED_ALARM: s_sweepSpeedAlarm(); break;
    case SEMA_TIMER_MSS_DEPTH: s_360Depth(); break;
    case SEMA_TIMER_MSS_VIEW_OFFSET:
      // The offset waits in u32TempPPIViewOffset until the delay ends. It then goes into the
      // current and the saved value together, so both agree when the display is reset.
      T().u32PPIViewOffset = T().u32PPIViewOffsetSaved = T().u32TempPPIViewOffset;
      T().bPPIDisplayReset = TRUE;
      break;
    case SEMA_TIMER_MSS_YASR_DELAY: s_sideRangeCopy(); break;
    case SEMA_TIMER_RETRACT_WAIT:
      L_TIMER_Stop(T().pMSSRetractDoneTimer);
      log_me("[%d]: t_n_history - <CCW> check MSS, have not finished retracting in 7 seconds", __LINE__);
      T_N_HISTORY_vRaiseRetractionAlarm();
      break;
    case SEMA_TIMER_DEPLOYMENT_MSG:
      log_me("[%d]%s: deployment message done", __LINE__, "T_N_HISTORY_vMain");
      L_TIMER_Stop(T().pDeploymentMessageTimer);
      T_N_HISTORY_vClearDeploymentAlarm();
      break;
    case SEMA_TIMER_FLASHER_CURSOR_ON: log_me("[%d]%s: turn off flasher cursor data", __LINE__, "T_N_HISTORY_vMain"); break;
    case SEMA_TIMER_POD_AUTO_RETRACT:
      // Both conditions are checked at expiry, since the pod may have been retracted while the
      // timer ran. The flag is already set when the retract action runs.
      if (T().bMSSDeployed && T().u32PodIsBowMounted == BOW_MOUNTED) {
        T().bPodAutoRetracted = TRUE;
        T_N_HISTORY_vRetractAction();
      }
      break;
    case SEMA_TIMER_UNPAUSE_PING:
      // Lifts the pause only if it is still marked as made for the 360 unit. If the flag is down
      // by the time the timer expires, the ping state is left as it is.
      if (T().bPausePingFor360) {
        T_N_PING_vPausePing(FALSE);
        T().bPausePingFor360 = FALSE;
      }
      break;
    default: break;
  }
}

// ---- mail ----

static void s_changeToOpenWater(void) { H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL); }
static void s_changeToIceFishing(void) { H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL); }
// Declining needs no action, because SICE is written only by the two Yes callbacks and so keeps
// its value.
static void s_fishingModeChangeCancel(void) {}

static void s_askFishingMode(void)
{
  if (T_N_HISTORY_u32Fetch(FCC("CCST")) == STATE_POINT_OF_SALE) return;
  // The text tables have 27 entries, 0 to 26, so a language number of 27 or more falls back to
  // entry 0 instead of reading past the end.
  const U32 lang = T().u32Language < 27 ? T().u32Language : 0;
  // Asks only when the mode and the model disagree: ice mode on a model that isn't an ice model
  // offers open water, and open water on an ice model offers ice fishing. When they match, no box
  // appears.
  if (s_bIceMode && !MODEL_bIceModel()) {
    T_N_HISTORY_vClearMessage();
    T_MESSAGEBOX_vSetupConfMessageNoTitle(s_txtToOpenWater[lang], s_fishingModeChangeCancel, s_changeToOpenWater, TRUE,
                                          FISHING_MODE_BOX_SECONDS);
    L_CLOCK_Sleep(FISHING_MODE_PAUSE_MS);
  } else if (!s_bIceMode && MODEL_bIceModel()) {
    T_MESSAGEBOX_vSetupConfMessageNoTitle(s_txtToIceFishing[lang], s_fishingModeChangeCancel, s_changeToIceFishing,
                                          TRUE, FISHING_MODE_BOX_SECONDS);
    L_CLOCK_Sleep(FISHING_MODE_PAUSE_MS);
  }
}

static void s_resetPosition(void)
{
  T().u8FlasherZoomPos = 10;
  T().u16FlasherCursorPos = 0;
  T().bFlasherZoomOn = T().bFlasherCurorOn = T().bShowCursorData = FALSE;
  // TRUE here, on a position reset, where start-up passes FALSE.
  T_N_HISTORY_vRegisterDatabaseItems(TRUE);
  vMakeCursorInactive();
  T().bSiEnhanceDialogActive = FALSE;
  // Both enhance dialogs use the same key masks, so the same pair of calls is made for each dialog
  // before its layer is removed. The calls are made whether or not a dialog is open.
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_CURSOR_KEYS);
  U_VIEW_bUnRegisterLayer(SI_ENHANCE_LAYER);
  T().bDiEnhanceDialogActive = FALSE;
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_HISTORY, ENHANCE_CURSOR_KEYS);
  U_VIEW_bUnRegisterLayer(DI_ENHANCE_LAYER);
  H_DATABASE_bUpdateEverythingU32(FCC("YCFT"), 13, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_askFishingMode();
}

static void s_key(const MSG_KEY_CHANGE* msg)
{
  vHandleKeys(msg);
  // The automatic depth range follows a key press unless the user has set the range by hand or the
  // cursor is active. These are tested after vHandleKeys, so a key that changes either of them
  // already counts.
  if (SonarViewInfo.Window[0].bManualDepthRange || s_bCursorActive) return;
  // The range is selected and the displayed ranges are worked out in one locked section, so a task
  // holding RES_S_INFO doesn't see one without the other.
  L_MUTEX_LockWait(RES_S_INFO);
  vAutoSelectLowerDepthRange();
  vCalculateDisplayedDepthRanges(FALSE);
  L_MUTEX_Unlock(RES_S_INFO);
}

// One message; FALSE once a shutdown was seen (later new-data in the batch is not applied).
static BOOLEAN s_handleMail(GENERIC_MESSAGE* m, BOOLEAN bRunning)
{
  switch (m->Cmd) {
    case CMD_ID_SHUTDOWN: return FALSE;
    case CMD_ID_NEW_DATA:
      if (bRunning) {
        const MESSAGE_NEW_DATA* d = (const MESSAGE_NEW_DATA*)m;
        T_N_HISTORY_vHandleNewData(d->FourCharId, d->dbValue.u32Val);
      }
      break;
    case CMD_ID_RESET_POS:
      if (bRunning) s_resetPosition();
      break;
    case CMD_ID_KEY_CHANGE:
      if (bRunning) s_key((const MSG_KEY_CHANGE*)m);
      break;
    case CMD_ID_RUN_SYSTEM:
      if (bRunning) vSetupZoomLevelOrBottomRangeMenu();
      break;
    default: break;
  }
  // Hands back the state it was given, so once a shutdown has made it FALSE it stays FALSE for the
  // rest of the batch.
  return bRunning;
}

static BOOLEAN s_serveMail(void)
{
  BOOLEAN running = TRUE;
  RTXCMSG* mail;
  // Empties the mailbox before returning, even after a shutdown. Each message is freed once it has
  // been handled, so a handler must not keep a pointer into it.
  while ((mail = L_MBOX_Receive(M_HISTORY)) != nullptr) {
    running = s_handleMail((GENERIC_MESSAGE*)mail, running);
    H_MEMORY_vDumpMail(mail);
  }
  return running;
}

// After a shutdown every sender, also one waiting for its acknowledgement, is still released.
static void s_drain(void)
{
  // ReceiveWait blocks when the mailbox is empty, so this loop lasts until it returns null, and
  // messages that come in after the shutdown are freed as well.
  RTXCMSG* mail;
  while ((mail = L_MBOX_ReceiveWait(M_HISTORY)) != nullptr) H_MEMORY_vDumpMail(mail);
}

// ---- loop ----

static BOOLEAN s_realTimeColumnsWanted(void)
{
  // Columns are wanted when both real-time widths are non-zero and the window can be updated, in
  // the two chart views with 2-D sonar, or in the two ice flasher views while the cursor is
  // active.
  if (SonarViewInfo.u32RTSWidth && T().u32SonarZoomRtsWidth && bRtsWindowUpdateable) return TRUE;
  const LAYER_ID v = U_VIEW_eCurrentView();
  if (v == CHART_PLUS_2D_VIEW_PRIORITY || v == CHART_PLUS_2D_ICE_VIEW_PRIORITY) return TRUE;
  return s_bCursorActive && (v == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY || v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY);
}

static const SEMA* s_waitList(void)
{
  // With the sonar disabled and no network ping source, the task waits for mail alone, so no timer
  // expiry is handled in that state. Mail can change the state, which is why the list is chosen
  // again before each wait.
  if (db_SonarEnabled == 0 && T().u32NetworkPingMask == 0) return s_listMail;
  return s_realTimeColumnsWanted() ? s_listA : s_listB;
}

void T_N_HISTORY_vMain(void)
{
  s_start();
  for (;;) {
    SEMA list[sizeof s_listA / sizeof s_listA[0]];
    const SEMA* from = s_waitList();
    U32 n = 0;
    // The test comes after the copy, so the closing 0 is copied too and marks the end of the list
    // for the wait.
    do list[n] = from[n];
    while (from[n++] != 0);
    const SEMA got = L_SEMA_WaitMultiple(list);
    if (got == SEMA_MBOX_HISTORY) {
      if (!s_serveMail()) break;
    } else if (got == SEMA_RTS) {
      // The column signal leads only to a redraw request, as the drawing belongs to another task.
      T_VIEW_vRequestViewRedraw();
    } else if (got > 0) {
      // A result of 0 or below matches no branch, so the loop simply chooses a list and waits
      // again.
      s_timerExpired(got);
    }
  }
  s_drain();
}

BOOLEAN T_N_HISTORY_bSignalsProcessingStart(void)
{
  // In the unit every task after start-up (the processing task and this one among them) is
  // started once start-up is done; a program that runs the processing task without it gets
  // no signal.
  return !task_disabled[HISTORYTASK - 1] && bStartupTaskInitialized;
}
