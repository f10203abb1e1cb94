// Sonar alarms and notices (see the header).
#include "t_n_history_alarms.h"

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_transducer_acc.h"
#include "t_menu.h"
#include "t_n_history.h"
#include "t_n_history_enhance.h"
#include "t_n_history_keys.h"
#include "t_n_history_int.h"
#include "t_n_history_select.h"
#include "t_n_history_select_nbr.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "u_menu.h"
#include "u_wstring.h"

// Reacts to changed database items of the 360 unit, the language and the accessories by raising
// alarms, asking questions and adding menu items. T_N_HISTORY_vNoticeItemChanged is the way in and
// hands the value to one static handler for its key. Alarms leave as allocated messages through
// s_vMailAlarmTask, while notices go to the message-box functions. The statics below remember what
// was already warned, connected or registered and so steer what the next change does.
// s_bMSSWaitConfirm links two of the paths: s_vLanguage asks again only while it is set, and
// T_N_HISTORY_vClearMessage clears it.
enum {
  MAINTENANCE_DUE_COUNT = 5000,      // deployments before the first maintenance warning
  MAINTENANCE_OVERDUE_COUNT = 5750,  // and before the repeated one
  DEPLOYMENT_MSG_TICKS = 5000,
  YMSE_PARTIAL_DEPLOYMENT = 1, YMSE_RETRACTED = 2, YMSE_RETRACT_STALLED = 3,
};

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

T27(s_txtMaintenanceDue,
    "The RK 360 unit is due for maintenance.  Please refer to your owner's manual for details.");
T27(s_txtMaintenanceOverdue, "The RK 360 unit has passed its required maintenance schedule.  Further use may "
                             "cause damage to the unit.");
T27(s_txtNotRetracted, "The 360 unit has not fully retracted. Check for obstructions and retract again.");
T27(s_txtPartialDeploy, "360 sonar deployed partially.  Please retract and re-deploy to reach requested depth.");
T27(s_txtOK, "OK");

// The same two wordings stand in s_aNotices. T_N_HISTORY_vClearMessage passes those copies and
// s_vLanguage these, so a change of wording belongs in both places.
T27(s_txtStart360, "360 Scanvue is not pinging. Start pinging 360 Scanvue?");
T27(s_txtDeploy360, "360 sonar unit is retracted.  Deploy 360 sonar?");
// The notices every sonar notice withdrawal removes, in this order.
static const ARRAY_OF_STRING_PTRS s_aNotices[] = {
    U_WSTRING_TEXT27("360 Scanvue is not pinging. Start pinging 360 Scanvue?"),
    U_WSTRING_TEXT27("360 sonar unit is retracted.  Deploy 360 sonar?"),
    U_WSTRING_TEXT27("Start pinging 360 Sonar?"),
    U_WSTRING_TEXT27("Deploy 360 Sonar?"),
    U_WSTRING_TEXT27("Stopping 360"),
    U_WSTRING_TEXT27("360 sonar unit is retracting"),
    U_WSTRING_TEXT27("360 Paused"),
    U_WSTRING_TEXT27("ZORB 360 Not Detected"),
    U_WSTRING_TEXT27(" ZORB 360 \\n Pinging Off"),
    U_WSTRING_TEXT27(" ZORB 360 Disabled \\n Out of the Water"),
    U_WSTRING_TEXT27("Switch to \\n 360 Scanvue Mode?"),
    U_WSTRING_TEXT27("Switch to \\n Side Scanvue Mode?"),
    U_WSTRING_TEXT27("ZORB 360 \\n Preparing pod. . ."),
    U_WSTRING_TEXT27("ZORB 360 Standby"),
};
T27(s_txtChirp2DNotice, "Non-ORNAX networked units that are not CHIRP capable cannot receive 2D sonar and depth "
                        "data from CHIRP units when CHIRP Mode is on.");
T27(s_txtChirpImagingNotice, "Non-ORNAX networked units that are not CHIRP capable cannot receive Imaging sonar "
                             "from CHIRP units when CHIRP Mode is on.");

T27(s_txtVirtualRemote, "Virtual Remote");
T27(s_txtCorvioControls, "Corvio Controls");
T27(s_txtPellorControls, "Pellor Controls");
static const DB_TEXT_TABLE s_apRemoteChoices[] = {s_txtCorvioControls, s_txtPellorControls};
// Paired by position with s_apRemoteChoices; the count of 2 given at registration must follow both
// arrays.
static const U32 s_auRemoteChoices[] = {0, 1};

BOOLEAN s_bCorvioRemoteViewOn = FALSE;

static BOOLEAN s_bMaintWarningAck = FALSE;  // OK on the second maintenance alarm; lasts the run
static BOOLEAN bWarnedOnce = FALSE;         // the first maintenance alarm was raised
static U32 s_u32DeploymentCounter = 0;      // 'YMSM'
static U32 s_u32OldLang = 0;                // the language of a queued deploy question
static BOOLEAN s_bToneComplete = TRUE;
static BOOLEAN s_bVirtualRemoteSelectAdded = FALSE;
static U32 s_u32PellorConnected = 0;   // 'SOFC'
static U32 s_u32CorvioConnected = 0;   // 'IPUF'

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }

static U32 s_u32Lang(void) { return (U32)nCurrentLanguage(); }

// ---- alarm mail

static void s_vMailAlarmTask(GENERIC_MESSAGE* pMsg)
{
  // On a failed send the message still belongs to this side and is freed here; after a successful
  // one it must not be touched again.
  if (L_MBOX_Send(M_ALARM, &pMsg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

// The text is picked in the language current when the alarm is raised. A priority without a text
// here yields nullptr, which goes into the message as it is.
static const char* s_pcAlarmText(ALARM_PRIORITY ePriority)
{
  switch (ePriority) {
    case MAINTENANCE_ALARM1: return s_txtMaintenanceDue[s_u32Lang()];
    case MAINTENANCE_ALARM2: return s_txtMaintenanceOverdue[s_u32Lang()];
    case RETRACTION_ALARM: return s_txtNotRetracted[s_u32Lang()];
    case DEPLOYMENT_ALARM: return s_txtPartialDeploy[s_u32Lang()];
    default: return nullptr;
  }
}

void T_N_HISTORY_vAlarm(ALARM_PRIORITY ePriority)
{
  auto* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE));
  *p = ALARM_SET_MESSAGE{};
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = ePriority;
  p->InitialToneID = TONE_ALARM_ALERT;
  p->ReminderToneID = TONE_USE_CUSTOM;
  p->pMessageString = s_pcAlarmText(ePriority);
  // Only the second maintenance alarm carries a key: its OK calls
  // T_N_HISTORY_vMaintenanceWarningAcknowledged, which stops s_vDeploymentCount from raising it
  // again. The extended command replaces the one set above.
  if (ePriority == MAINTENANCE_ALARM2) {
    p->header.Cmd = CMD_ID_SET_EXT_ALARM;
    p->pRightChoice = s_txtOK[s_u32Lang()];
    p->pFunctionCbRightKeyAction = T_N_HISTORY_vMaintenanceWarningAcknowledged;
  }
  s_vMailAlarmTask(&p->header);
}

void T_N_HISTORY_vClearAlarm(ALARM_PRIORITY ePriority)
{
  auto* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE));
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = ePriority;
  s_vMailAlarmTask(&p->header);
}

void T_N_HISTORY_vRaiseRetractionAlarm(void) { T_N_HISTORY_vAlarm(RETRACTION_ALARM); }
void T_N_HISTORY_vClearDeploymentAlarm(void) { T_N_HISTORY_vClearAlarm(DEPLOYMENT_ALARM); }

void T_N_HISTORY_vMaintenanceWarningAcknowledged(void) { s_bMaintWarningAck = TRUE; }
void T_N_HISTORY_vUpdateToneState(BOOLEAN bComplete) { s_bToneComplete = bComplete; }

// ---- notices

void T_N_HISTORY_vClearMessage(void)
{
  // Boxes are looked up by their text in the current language, so one put up before a language
  // change may not match here; s_vLanguage removes the deploy questions in the old language for
  // that reason.
  const U32 lang = s_u32Lang();
  for (const ARRAY_OF_STRING_PTRS& t : s_aNotices) T_MESSAGEBOX_vRemoveAllMatching(t[lang]);
  // With the question gone, a later language change must not bring it back.
  s_bMSSWaitConfirm = FALSE;
  if (s_bChirpFreqWarningDisplayed) T_MESSAGEBOX_vRemoveAllMatching(s_txtChirp2DNotice[lang]);
  if (s_bImagingChirpFreqWarningDisplayed) T_MESSAGEBOX_vRemoveAllMatching(s_txtChirpImagingNotice[lang]);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vShowLocalNotice(const char* pText, SPLIT_WINDOW_TYPE eSplit)
{
  U32 fcid = 0;
  // T_N_HISTORY_vGetCurrentViewInfo may write its own pane into this copy, while the box goes to
  // the pane the caller named. In a view it does not handle, fcid stays 0.
  SPLIT_WINDOW_TYPE split = eSplit;
  T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
  T_MESSAGEBOX_vSetupLocalBasicMessage(pText, 0, fcid, eSplit, 0);
}

void T_N_HISTORY_vAskInPane(const char* pText, SPLIT_WINDOW_TYPE eSplit, MESSAGEBOX_FUNCTION pfnYes)
{
  U32 fcid = 0;
  SPLIT_WINDOW_TYPE split = eSplit;
  T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
  T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(pText, nullptr, pfnYes, FALSE, 0, fcid, eSplit);
}

// ---- item reactions

static void s_vDeploymentCount(U32 u32Count)
{
  s_u32DeploymentCounter = u32Count;
  log_me("[%d]: t_n_history - <CCW> current deployment count = %d", __LINE__, (int)u32Count);
  // A count of 5200 raises the first alarm once per run; 5750 and above raises the second at each
  // report until its OK. A first report of 5800 goes straight to the second, as the higher limit
  // is tested first.
  if (u32Count >= MAINTENANCE_OVERDUE_COUNT) {
    if (!s_bMaintWarningAck) T_N_HISTORY_vAlarm(MAINTENANCE_ALARM2);
  } else if (u32Count >= MAINTENANCE_DUE_COUNT && !bWarnedOnce) {
    bWarnedOnce = TRUE;
    T_N_HISTORY_vAlarm(MAINTENANCE_ALARM1);
  }
}

static void s_vStopRetractTimer(const char* pWhy)
{
  if (T().pMSSRetractDoneTimer) L_TIMER_Stop(T().pMSSRetractDoneTimer);
  log_me("[%d]: t_n_history - <CCW> stop retraction timer%s", __LINE__, pWhy);
}

// Each handled result is acknowledged by writing 'YMSE' back to 0, and 0 itself lands in the
// default case, so the write-back starts nothing new.
static void s_vDeploymentResult(U32 u32Result)
{
  switch (u32Result) {
    case YMSE_PARTIAL_DEPLOYMENT:
      log_me("CCW - %d, %s - YMSE to 1", __LINE__, "T_N_HISTORY_vMain");
      T_N_HISTORY_vAlarm(DEPLOYMENT_ALARM);
      // The timer limits how long the alarm stays: after 5000 ticks it signals
      // SEMA_TIMER_DEPLOYMENT_MSG, and T_N_HISTORY_vClearDeploymentAlarm is there to withdraw the
      // alarm.
      if (T().pDeploymentMessageTimer)
        L_TIMER_Start(T().pDeploymentMessageTimer, DEPLOYMENT_MSG_TICKS, 0, SEMA_TIMER_DEPLOYMENT_MSG);
      H_DATABASE_bUpdateValueU32(FCC("YMSE"), 0, P_NORMAL);
      break;
    case YMSE_RETRACTED:
      log_me("CCW - %d, %s - YMSE to 2", __LINE__, "T_N_HISTORY_vMain");
      // Stopped before the items are written, since the timer running out would raise the
      // retraction alarm for a unit that is already retracted. An alarm raised earlier is
      // withdrawn at the end of this case.
      s_vStopRetractTimer("");
      H_DATABASE_bUpdateValueU32(FCC("YMSS"), 1, P_NORMAL);
      log_me("[%d]: t_n_ping - update YMSS to 1", __LINE__);
      H_DATABASE_bUpdateValueU32(FCC("YMRR"), 0, P_NORMAL);
      log_me("[%d]: t_n_history - <CCW> set YMRR to 0", __LINE__);
      H_DATABASE_bUpdateValueU32(FCC("YMSE"), 0, P_NORMAL);
      T_N_HISTORY_vClearAlarm(RETRACTION_ALARM);
      break;
    case YMSE_RETRACT_STALLED:
      log_me("CCW - %d, %s - YMSE to 3", __LINE__, "T_N_HISTORY_vMain");
      // The stall is reported at once below, so the timer is not needed to raise the same alarm
      // later.
      s_vStopRetractTimer(" because of stall");
      H_DATABASE_bUpdateValueU32(FCC("YMSE"), 0, P_NORMAL);
      H_DATABASE_bUpdateValueU32(FCC("YMRR"), 0, P_NORMAL);
      // cleared first so that the alarm task shows it anew
      T_N_HISTORY_vClearAlarm(RETRACTION_ALARM);
      T_N_HISTORY_vAlarm(RETRACTION_ALARM);
      break;
    default: break;
  }
}

// A queued deploy question is asked again in the new language.
static void s_vLanguage(U32 u32Lang)
{
  T_N_HISTORY_vEnhanceLanguageChanged();
  if (s_bMSSWaitConfirm) {
    // The old language is used as an index below; a value outside the tables falls back to entry
    // 0.
    const U32 old = s_u32OldLang < NUMBER_OF_LANGUAGES ? s_u32OldLang : 0;
    T_MESSAGEBOX_vRemoveAllMatching(s_txtStart360[old]);
    T_MESSAGEBOX_vRemoveAllMatching(s_txtDeploy360[old]);
    U32 fcid = 0;
    SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW;
    T_N_HISTORY_vGetCurrentViewInfo(&fcid, &split);
    // A bow-mounted pod is asked about pinging, any other about deploying; Yes leads to
    // T_N_HISTORY_vDeployAction in both cases.
    const ARRAY_OF_STRING_PTRS& ask = T().u32PodIsBowMounted == 1 ? s_txtStart360 : s_txtDeploy360;
    T_N_HISTORY_vAskInPane(ask[s_u32Lang()], split, T_N_HISTORY_vDeployAction);
  }
  // Kept even when no question is waiting, so that the next change knows in which language to
  // remove one.
  s_u32OldLang = u32Lang;
}

static bool s_bBothAccessories(void) { return s_u32PellorConnected != 0 && s_u32CorvioConnected != 0; }

// The selector is offered only while the downriggers and the trolling motor are both there.
static void s_vFollowSelector(void)
{
  // Acts only when the connections and the flag disagree, so the item is not registered twice: the
  // first accessory alone changes nothing, the second adds the item, and losing either removes it.
  if (s_bBothAccessories() && !s_bVirtualRemoteSelectAdded) T_N_HISTORY_vMenuVirtualRemoteSelect(TRUE);
  else if (!s_bBothAccessories() && s_bVirtualRemoteSelectAdded) T_N_HISTORY_vMenuVirtualRemoteSelect(FALSE);
}

static void s_vPellorConnection(U32 u32State)
{
  // A repeated report must not run the menu calls again.
  if (u32State == s_u32PellorConnected) return;
  s_u32PellorConnected = u32State;
  vMenuPellorWeight(u32State != 0);
  vMenuPellorBatteryLow(u32State != 0);
  s_vFollowSelector();
}

static void s_vCorvioConnection(U32 u32State)
{
  if (u32State == s_u32CorvioConnected) return;
  s_u32CorvioConnected = u32State;
  s_vFollowSelector();
}

void T_N_HISTORY_vNoticeItemChanged(FOURCHARID key, U32 u32Value)
{
  if (key == FCC("YMSM")) s_vDeploymentCount(u32Value);
  else if (key == FCC("YMSE")) s_vDeploymentResult(u32Value);
  else if (key == FCC("SLNG")) s_vLanguage(u32Value);
  else if (key == FCC("SOFC")) s_vPellorConnection(u32Value);
  else if (key == FCC("IPUF")) s_vCorvioConnection(u32Value);
}

// ---- menus and panels

void T_N_HISTORY_vMenuVirtualRemoteSelect(BOOLEAN bEnable)
{
  if (bEnable)
    U_MENU_bRegisterMainSelectorMenu(s_txtVirtualRemote, Accessories, MENU_VIRTUAL_REMOTE_SELECT, FCC("SVMS"), 2,
                                     s_apRemoteChoices, s_auRemoteChoices, M_BASIC);
  else
    U_MENU_bUnregisterMainMenuItem(s_txtVirtualRemote, Accessories);
  // Kept here rather than in s_vFollowSelector, so that a direct call from outside updates the
  // flag too.
  s_bVirtualRemoteSelectAdded = bEnable;
}

void T_N_HISTORY_vSetCorvioRemoteView(BOOLEAN bViewOn)
{
  s_bCorvioRemoteViewOn = bViewOn;
  vSetupSonarWindows();
  L_MUTEX_LockWait(RES_S_INFO);
  T_N_HISTORY_vRedrawRequest();
  L_MUTEX_Unlock(RES_S_INFO);
}

void T_N_HISTORY_vShowCursor(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  s_bShowCursor = TRUE;
  T_N_HISTORY_vSetCursorActive();
  T_MENU_vRemoveMenus();
  // Signalled last, so that a task woken by it finds the cursor state already set.
  L_SEMA_Signal(SEMA_MBOX_HISTORY);
}

void T_N_HISTORY_vResetAlarmsForTest(void)
{
  s_bMaintWarningAck = bWarnedOnce = s_bVirtualRemoteSelectAdded = FALSE;
  s_u32DeploymentCounter = s_u32OldLang = s_u32PellorConnected = s_u32CorvioConnected = 0;
  s_bToneComplete = TRUE;
}
