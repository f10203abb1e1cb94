// The alarm task: the alarm list (one slot per ALARM_PRIORITY, the raise mail itself is the
// entry), the shown alarm with its tones and reminder timer, acknowledgement by key, and the
// removals shared with peer units. Everything about the list happens under RES_ALARMLIST.
#include "t_alarm.h"

#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_alarm_int.h"
#include "t_display.h"
#include "t_info_seam.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Runs the alarm task: it takes raise, withdraw, key and peer mail, keeps at most one record per
// priority, and shows the one with the lowest index. s_bMail sends each mail to its handler;
// handlers change the list through s_vDrop and s_vRemove, and vGetHighestPriorityAlarm then
// decides what is shown and sounded. The reminder timer comes back as a semaphore to the same loop
// in T_ALARM_vMain. Records are mail blocks whose ownership passes to the list, so a handler's
// result decides who frees them. Drawing and the query functions read the same state under the
// lock.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// Added after an initial tone, used alone when an alarm is shown again, and substituted when a
// computed length is 0.
enum { REMINDER_GAP_TICKS = 1000 };

static const char* const s_txtLostSource[27] = TEXT27("Lost Source");
static const char* const s_txtConfirm[27] = TEXT27("Confirm:");

// ---- task state (RES_ALARMLIST) ----

static ALARM_SET_MESSAGE* pAlarmSetMessageList[NUMBER_OF_SUPPORTED_ALARMS];
// Counts the filled slots. The layer and keys are registered when it leaves 0, so it must change
// together with the slots.
static U32 s_u32ActiveAlarmsInList = 0;
// A slot index, or -1 when nothing is shown.
static S32 s_CurrentAlarmMessageBeingDisplayed = -1;
static TIMER_INFO* s_pReminderToneTimer = nullptr;
// Stays 0 until s_vStart has fetched the tone task's mailbox; s_vPlayTone does nothing before
// that.
static MBOX s_ToneMailbox = 0;
static void* networkDestinations;  // the peer units, each on the alarm port
// Set once, together with networkDestinations, when the network service is registered; until then
// no peer is told anything.
static BOOLEAN bRegistered = FALSE;

// ---- helpers ----

static void s_vLock(void) { L_MUTEX_LockWait(RES_ALARMLIST); }
static void s_vUnlock(void) { L_MUTEX_Unlock(RES_ALARMLIST); }

// The wide signed parameter lets signed and unsigned 32-bit priorities be tested without wrapping:
// 0xFFFFFFFF stays large and is refused, and so is -1.
static BOOLEAN s_bValidPriority(S64 s64Priority) { return s64Priority >= 0 && s64Priority < NUMBER_OF_SUPPORTED_ALARMS; }

static void s_vWriteHach(void) { H_DATABASE_bUpdateValueS32(FCC("HACH"), 0, P_NORMAL); }

// The timer may have expired just before it is stopped. Setting the semaphore pending as well
// keeps that old expiry from sounding as a reminder for the next alarm.
static void s_vStopReminder(void)
{
  if (s_pReminderToneTimer) L_TIMER_Stop(s_pReminderToneTimer);
  L_SEMA_SetPending(SEMA_TIMER_ALARM);
}

// A reminder that would last 0 ticks would wake the task without pause.
static void s_vStartReminder(U32 u32Ticks)
{
  if (s_pReminderToneTimer)
    L_TIMER_Start(s_pReminderToneTimer, u32Ticks ? u32Ticks : (U32)REMINDER_GAP_TICKS, 0, SEMA_TIMER_ALARM);
}

static void s_vPlayTone(TONE_SEQUENCE id, const TONE_BURST* pCustom)
{
  if (s_ToneMailbox <= 0) return;
  MSG_PLAY_TONE* pMsg = (MSG_PLAY_TONE*)H_MEMORY_pvCalloc(1, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_PLAY_TONE;
  pMsg->u32Priority = 0;
  pMsg->StandardToneID = id;
  // Only the pointer travels, so the custom tone must outlive the mail.
  pMsg->pCustomTone = pCustom;
  pMsg->bAlarmTone = TRUE;
  // A sent message belongs to the receiver; it is freed here only when sending fails.
  if (L_MBOX_Send(s_ToneMailbox, &pMsg->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

static BOOLEAN s_bHasInitialTone(const ALARM_SET_MESSAGE* p) { return p->InitialToneID != 0 || p->pInitialCustomTone; }
static BOOLEAN s_bHasReminder(const ALARM_SET_MESSAGE* p) { return p->ReminderToneID != 0 || p->pReminderCustomTone; }

static void s_vShowLayerAndKeys(void)
{
  U_VIEW_bRegisterLayer(vDrawCurrentAlarm, ALARM_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_KEYS_ALL_BUT_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
}

static void s_vHideLayerAndKeys(void)
{
  U_VIEW_bUnRegisterLayer(ALARM_LAYER);
  U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEYS_ALL_BUT_POWER);
}

// Starts showing entry i: its first tone once per raise, then its reminder.
static void s_vShow(S32 i)
{
  ALARM_SET_MESSAGE* p = pAlarmSetMessageList[i];
  s_CurrentAlarmMessageBeingDisplayed = i;
  // The previous alarm's reminder must end before this one's starts, as both use the same timer.
  s_vStopReminder();
  if (s_bHasInitialTone(p)) {
    s_vPlayTone(p->InitialToneID, p->pInitialCustomTone);
    if (s_bHasReminder(p)) {
      // The first reminder normally waits for the initial tone plus the gap: a tone of 500 ticks
      // gives 1500. The timer alarm waits for the length of its reminder tone instead.
      if (i == TIMER_ALARM)
        s_vStartReminder(T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone));
      else
        s_vStartReminder(T_TONE_u32CalculateToneLength(p->InitialToneID, p->pInitialCustomTone) + REMINDER_GAP_TICKS);
    }
    // The initial tone is used up in the record itself. If a more urgent alarm covers this one and
    // later goes, this one returns with only its reminder.
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = nullptr;
  } else if (s_bHasReminder(p)) {
    s_vStartReminder(REMINDER_GAP_TICKS);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Call with the lock held. The lowest filled index wins, and if it is already shown nothing
// restarts, so removing a waiting alarm does not disturb the shown one.
static void vGetHighestPriorityAlarm(void)
{
  S32 i = 0;
  while (i < NUMBER_OF_SUPPORTED_ALARMS && !pAlarmSetMessageList[i]) i++;
  if (i == NUMBER_OF_SUPPORTED_ALARMS) {
    s_CurrentAlarmMessageBeingDisplayed = -1;
    s_u32ActiveAlarmsInList = 0;
    s_vHideLayerAndKeys();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_vStopReminder();
    return;
  }
  if (i != s_CurrentAlarmMessageBeingDisplayed) s_vShow(i);
}

// Frees entry i (held); with bChoose the next alarm to show is chosen.
static void s_vDrop(S32 i)
{
  H_MEMORY_vFree(pAlarmSetMessageList[i]);
  pAlarmSetMessageList[i] = nullptr;
  // The shown index is left pointing at the emptied slot; the caller must choose again or set it
  // to -1 before unlocking.
  if (i == s_CurrentAlarmMessageBeingDisplayed) s_vStopReminder();
  if (s_u32ActiveAlarmsInList) s_u32ActiveAlarmsInList--;
}

// Call with the lock held, after the last entry has been dropped; s_vDrop has already stopped the
// reminder.
static void s_vEmptied(void)
{
  s_CurrentAlarmMessageBeingDisplayed = -1;
  s_vHideLayerAndKeys();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_vWriteHach();
}

// Call with the lock held. An index of -1 or an empty slot is ignored. With slots 2 and 5 filled
// and 2 shown, removing 5 changes nothing on screen, while removing 2 brings up 5.
static void s_vRemove(S32 i)
{
  if (!s_bValidPriority(i) || !pAlarmSetMessageList[i]) return;
  s_vDrop(i);
  if (s_u32ActiveAlarmsInList == 0)
    s_vEmptied();
  else
    vGetHighestPriorityAlarm();
}

// Only removals are sent: activate is 0, the one value that T_ALARM_bHandleDataRecieve acts on.
static void s_vTellPeers(S32 s32Priority)
{
  if (!bRegistered) return;
  NETWORK_ALARM_MESSAGE msg = {0, (U32)s32Priority};
  U32 u32Index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(networkDestinations, &u32Index, &user))
    T_INFO_GMSG_bSend(M_ALARM, p, GMSG_ID_ALARM_RECEIVE_DATA, &DT_NETWORK_ALARM_MESSAGE, &msg, FALSE, 0);
}

static void s_vClick(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// ---- raise and withdraw ----

static void s_vRaise(ALARM_SET_MESSAGE* pMsg)
{
  // The record is owned from here on: it ends in the list or is freed on the early returns, and
  // the caller must not touch it afterwards.
  U32 u32State = 0;
  if (!s_bValidPriority(pMsg->Priority) || !H_DATABASE_bFetchU32(FCC("CCST"), &u32State, nullptr, nullptr)) {
    H_MEMORY_vFree(pMsg);
    return;
  }
  // The alarm is refused in this state, but its cancel function still runs, so the sender learns
  // that it is over.
  if (u32State == STATE_INLINE_TEST) {
    if (pMsg->pFunctionAlarmCancel) pMsg->pFunctionAlarmCancel();
    H_MEMORY_vFree(pMsg);
    return;
  }
  pMsg->bExtended = pMsg->header.Cmd == CMD_ID_SET_EXT_ALARM;
  // A plain raise may leave these fields unset. Clearing them lets later code rely on null meaning
  // no choice.
  if (!pMsg->bExtended) {
    pMsg->pLeftChoice = pMsg->pRightChoice = nullptr;
    pMsg->pFunctionCbLeftKeyAction = pMsg->pFunctionCbRightKeyAction = nullptr;
  }
  S32 i = pMsg->Priority;
  s_vLock();
  ALARM_SET_MESSAGE* pOld = pAlarmSetMessageList[i];
  if (pOld) {
    // Replaced in place: the layer and keys stay registered (a release mailed now could reach
    // the keyboard task after the new registration), and the new entry is shown afresh.
    if (pOld->pFunctionAlarmCancel) pOld->pFunctionAlarmCancel();
    H_MEMORY_vFree(pOld);
    pAlarmSetMessageList[i] = pMsg;
    // Forgetting the shown index makes the choice below see a change, so the replacement's own
    // initial tone is played. A replaced alarm that was only waiting keeps waiting.
    if (i == s_CurrentAlarmMessageBeingDisplayed) {
      s_vStopReminder();
      s_CurrentAlarmMessageBeingDisplayed = -1;
    }
  } else {
    pAlarmSetMessageList[i] = pMsg;
    // Only the first entry registers the layer and keys; later ones share them until the list is
    // empty.
    if (s_u32ActiveAlarmsInList == 0) s_vShowLayerAndKeys();
    s_u32ActiveAlarmsInList++;
  }
  vGetHighestPriorityAlarm();
  s_vUnlock();
}

static void s_vWithdraw(const ALARM_CLEAR_MESSAGE* pMsg)
{
  S32 i = (S32)pMsg->Priority;
  if (!s_bValidPriority(i)) return;
  s_vLock();
  s_vRemove(i);
  s_vUnlock();
  // Peers are told even if no such alarm was listed here, since they may still hold one.
  // VAREK_SPEED_ALARM is not shared, and s_vAckSpeed keeps to the same rule.
  if (i != VAREK_SPEED_ALARM) s_vTellPeers(i);
}

// ---- acknowledgement ----

static BOOLEAN s_bCursor(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION dir)
{
  return pMsg->key == KEY_BIT_CURSOR && pMsg->cursor == dir;
}

// After a sender's function the shown entry is re-read: that is the one that goes.
static void s_vRemoveShown(void) { s_vRemove(s_CurrentAlarmMessageBeingDisplayed); }

// East runs the given handler and west the record's cancel function; both then remove the alarm.
// Other keys only give the bad click and leave it listed.
static void s_vAckSpeed(const MSG_KEY_CHANGE* pMsg, S32 s, BOOLEAN (*pfnYes)(const MSG_KEY_CHANGE*))
{
  if (s_bCursor(pMsg, CURSOR_EAST)) {
    // Runs before the lock is taken, and its result does not affect the removal.
    pfnYes(pMsg);
    s_vClick(TRUE);
    s_vLock();
    s_vRemove(s);
    s_vUnlock();
  } else if (s_bCursor(pMsg, CURSOR_WEST)) {
    s_vClick(TRUE);
    s_vLock();
    // The slot is tested again under the lock, because the alarm may have gone since s_vKey read
    // the index.
    if (pAlarmSetMessageList[s] && pAlarmSetMessageList[s]->pFunctionAlarmCancel)
      pAlarmSetMessageList[s]->pFunctionAlarmCancel();
    s_vRemove(s);
    s_vUnlock();
  } else {
    s_vClick(FALSE);
    return;
  }
  if (s == SPEED_ALARM) s_vTellPeers(s);
}

// TRUE when the key acknowledged the entry.
static BOOLEAN s_bAckEntry(const MSG_KEY_CHANGE* pMsg, S32 s)
{
  ALARM_SET_MESSAGE* p = pAlarmSetMessageList[s];
  if (p->bExtended) {
    BOOLEAN bRight = s_bCursor(pMsg, CURSOR_EAST), bLeft = s_bCursor(pMsg, CURSOR_WEST);
    if (!bRight && !bLeft) {
      s_vClick(FALSE);
      return FALSE;
    }
    s_vClick(TRUE);
    ALARM_FUNCTION pfn = bRight ? p->pFunctionCbRightKeyAction : p->pFunctionCbLeftKeyAction;
    // The choice is acknowledged even when no function is attached. p must not be used after this
    // call, since the function may change the list.
    if (pfn) pfn();
  } else {
    s_vClick(TRUE);
    if (p->pFunctionAlarmCancel) p->pFunctionAlarmCancel();
  }
  s_vRemoveShown();
  return TRUE;
}

// Picks the key's receiver from the alarm shown: the speed alarms have their own handlers, the
// timer dialogs come next, and the rest is ordinary acknowledgement.
static void s_vKey(const MSG_KEY_CHANGE* pMsg)
{
  s_vLock();
  S32 s = s_CurrentAlarmMessageBeingDisplayed;
  s_vUnlock();
  if (s == SPEED_ALARM) return s_vAckSpeed(pMsg, s, T_INFO_SEAM_bSpeedAlarmHandleKeys);
  if (s == VAREK_SPEED_ALARM) return s_vAckSpeed(pMsg, s, T_INFO_SEAM_bAnchorAlarmHandleKeys);
  BOOLEAN bTimerUp = T_ALARM_TIMER_bDialogUp() || T_ALARM_TIMER_bConfirmUp();
  // The timer's dialogs can be up with no alarm listed and still need the keys. A listed timer
  // alarm without a dialog swallows the key.
  if (s == TIMER_ALARM || (s < 0 && bTimerUp)) {
    if (bTimerUp) T_ALARM_TIMER_vHandleKey(pMsg);
    return;
  }
  // The alarm may have gone while the key was on its way, so the key only gets its click.
  if (s < 0) return s_vClick(TRUE);
  s_vLock();
  // The lock was released after s was read, so the slot may be empty by now; then nothing is
  // acknowledged or sent.
  BOOLEAN bAcknowledged = pAlarmSetMessageList[s] && s_bAckEntry(pMsg, s);
  s_vUnlock();
  if (bAcknowledged) s_vTellPeers(s);
}

// ---- peers ----

static void s_vPeer(ALARM_NETWORK_PEER_ADD_MSG* pMsg)
{
  pMsg->gmsgAddress.uAddr.Socket.u32Port = ALARM_SERVICE_PORT;
  s_vLock();
  // The list exists only after registration in T_ALARM_vMain; peers that arrive earlier are not
  // kept.
  if (networkDestinations)
    U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &pMsg->gmsgAddress, pMsg->bAdd,
                                              pMsg->bAdd ? 0 : NETWORKDEST_ANY_USER_DATA);
  s_vUnlock();
}

// Peers are listed on the alarm port, whatever port the disconnect names.
static void s_vDisconnect(const MSG_GMSG_DISCONNECT* pMsg)
{
  GMSG_ADDRESS addr = pMsg->Address;
  addr.uAddr.Socket.u32Port = ALARM_SERVICE_PORT;
  s_vLock();
  if (networkDestinations)
    U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &addr, FALSE, NETWORKDEST_ANY_USER_DATA);
  s_vUnlock();
}

// Removes the alarm that a peer has acknowledged. Nothing is sent on, so two units cannot pass a
// removal back and forth, and the local cancel function is not called.
BOOLEAN T_ALARM_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const NETWORK_ALARM_MESSAGE* pMsg = (const NETWORK_ALARM_MESSAGE*)pMsgInfo->pStructMsg;
  if (!pMsg || pMsg->activate != 0 || !s_bValidPriority(pMsg->priority)) return TRUE;
  s_vLock();
  if (pAlarmSetMessageList[pMsg->priority]) {
    s_vRemove((S32)pMsg->priority);
    // s_vRemove writes this value only when the list becomes empty; a peer's removal writes it in
    // either case.
    s_vWriteHach();
  }
  s_vUnlock();
  return TRUE;
}

static const GMSG_MAP_INFO s_ALARM_MsgMapInfo[] = {
    {GMSG_ID_ALARM_RECEIVE_DATA, T_ALARM_bHandleDataRecieve, &DT_NETWORK_ALARM_MESSAGE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// ---- clear all, shutdown ----

// Every entry goes at once: no alarm is shown (or sounded) on the way.
static void s_vClearAll(void)
{
  s_vLock();
  // Noted before the drops bring the count to 0. With an empty list the layer and keys were not
  // registered, so s_vEmptied is skipped.
  BOOLEAN bAny = s_u32ActiveAlarmsInList != 0;
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; i++)
    if (pAlarmSetMessageList[i]) s_vDrop(i);
  s_u32ActiveAlarmsInList = 0;
  s_vStopReminder();
  if (bAny) s_vEmptied();
  s_vUnlock();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Frees the entries without choosing another. Unlike s_vClearAll, it neither unregisters the layer
// and keys nor writes HACH.
static void s_vShutdown(void)
{
  s_vLock();
  for (S32 i = 0; i < NUMBER_OF_SUPPORTED_ALARMS; i++)
    if (pAlarmSetMessageList[i]) s_vDrop(i);
  s_u32ActiveAlarmsInList = 0;
  s_CurrentAlarmMessageBeingDisplayed = -1;
  s_vStopReminder();
  s_vUnlock();
}

// ---- reminder ----

static void s_vReminder(void)
{
  s_vLock();
  S32 s = s_CurrentAlarmMessageBeingDisplayed;
  // The alarm may have been removed between the timer's expiry and this point; then the timer is
  // not restarted.
  if (s >= 0 && pAlarmSetMessageList[s] && s_bHasReminder(pAlarmSetMessageList[s])) {
    ALARM_SET_MESSAGE* p = pAlarmSetMessageList[s];
    BOOLEAN bStandby = FALSE;
    // Standby is left before the tone plays, so that the alarm can be seen as well as heard.
    if (H_DATABASE_bFetchBoolean(FCC("CSBM"), &bStandby, nullptr, nullptr) && bStandby) T_DISPLAY_vStandbyMode(FALSE);
    s_vPlayTone(p->ReminderToneID, p->pReminderCustomTone);
    // The next reminder is due when this tone ends, so it repeats until the alarm goes. A length
    // of 0 becomes 1000 ticks.
    s_vStartReminder(T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone));
  }
  s_vUnlock();
}

// ---- mail ----

// The running flag: FALSE after CMD_ID_SHUTDOWN.
static BOOLEAN s_bRunning = TRUE;

// TRUE when the record became an alarm-list entry (not to be freed).
static BOOLEAN s_bMail(GENERIC_MESSAGE* pMsg)
{
  // These commands are handled even after shutdown; the second switch is reached only while the
  // task is running.
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_vShutdown();
      s_bRunning = FALSE;
      return FALSE;
    case CMD_ID_RESET_POS:
      T_ALARM_vResetN2kSettings();
      T_ALARM_TIMER_vFactoryReset();
      T_ALARM_vRegisterMenu();
      return FALSE;
    case CMD_ID_NEW_DATA:
    case CMD_ID_RUN_SYSTEM:
      T_ALARM_vRegisterMenu();
      return FALSE;
    default:
      break;
  }
  if (!s_bRunning) {
    // Network mail is discarded through its own function before the caller disposes of the record.
    if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) T_INFO_GMSG_vDrop((MSG_GMSG_RECEIVE*)pMsg);
    return FALSE;
  }
  switch (pMsg->Cmd) {
    case CMD_ID_KEY_CHANGE:
      s_vKey((const MSG_KEY_CHANGE*)pMsg);
      return FALSE;
    case CMD_ID_SET_ALARM:
    case CMD_ID_SET_EXT_ALARM:
      s_vRaise((ALARM_SET_MESSAGE*)pMsg);
      // True even when s_vRaise refused the alarm, because it has then freed the record itself; a
      // second free would damage the heap.
      return TRUE;
    case CMD_ID_CLEAR_ALARM:
      s_vWithdraw((const ALARM_CLEAR_MESSAGE*)pMsg);
      return FALSE;
    case CMD_ID_GMSG_RECEIVE:
      T_INFO_GMSG_vReceive((MSG_GMSG_RECEIVE*)pMsg);
      return FALSE;
    case CMD_ID_GMSG_DISCONNECT:
      s_vDisconnect((const MSG_GMSG_DISCONNECT*)pMsg);
      return FALSE;
    case CMD_ID_ALARM_ADD_PEER:
      s_vPeer((ALARM_NETWORK_PEER_ADD_MSG*)pMsg);
      return FALSE;
    default:
      return FALSE;
  }
}

static void s_vStart(void)
{
  // A true result means that another mailbox already holds this entry, and the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Alarm Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_vWriteHach();
  U32 u32Tone = 0;
  while (!H_DATABASE_bFetchU32(FCC("TTON"), &u32Tone, nullptr, nullptr)) L_CLOCK_Sleep(1);
  s_ToneMailbox = (MBOX)u32Tone;
  s_pReminderToneTimer = L_TIMER_Allocate();
  if (!s_pReminderToneTimer) {
    ERROR_error(__FILE__, __LINE__, "Unable to allocate an Alarm Timer");
    U_RESET_vReset(FALSE, FALSE);
  }
  H_DATABASE_bRegisterForDataWithConditions(FCC("SNID"), M_ALARM, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_ALARM, TRUE, FALSE, FALSE);
  L_SEMA_SetPending(SEMA_CLEAR_ALARMS);
  T_ALARM_TIMER_vStart();
}

void T_ALARM_vMain(void)
{
  // The list of awaited semaphores ends with 0.
  static const SEMA aWait[] = {SEMA_MBOX_ALARM, SEMA_TIMER_ALARM, SEMA_CLEAR_ALARMS, 0};
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_vStart();
  for (;;) {
    // Tried again on each pass until the network address is ready; alarms work locally in the
    // meantime.
    if (!bRegistered && T_INFO_GMSG_bAddressReady() &&
        T_INFO_GMSG_bRegister(M_ALARM, RES_ALARM, SEMA_GMSG_ALARM, s_ALARM_MsgMapInfo, ALARM_SERVICE_PORT)) {
      s_vLock();
      networkDestinations = U_NETWORKDEST_pvNew();
      bRegistered = TRUE;
      s_vUnlock();
    }
    SEMA sema = L_SEMA_WaitMultiple(aWait);
    if (sema == SEMA_MBOX_ALARM) {
      // The mailbox is emptied on each wake, so several mails behind one signal are all handled.
      for (RTXCMSG* pMail = L_MBOX_Receive(M_ALARM); pMail; pMail = L_MBOX_Receive(M_ALARM))
        if (!s_bMail((GENERIC_MESSAGE*)pMail)) H_MEMORY_vDumpMail(pMail);
    } else if (sema == SEMA_TIMER_ALARM) {
      if (s_bRunning) s_vReminder();
    } else if (sema == SEMA_CLEAR_ALARMS) {
      s_vClearAll();
    } else {
      ERROR_error(__FILE__, __LINE__, "Invalid event");
      U_RESET_vReset(FALSE, FALSE);
    }
  }
}

// ---- drawing ----

static const FONT_DEF* s_pFont17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}

void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  // Held for the whole drawing, because the message and choice texts belong to a record that the
  // task could otherwise free midway.
  s_vLock();
  S32 s = s_CurrentAlarmMessageBeingDisplayed;
  const ALARM_SET_MESSAGE* p = s >= 0 ? pAlarmSetMessageList[s] : nullptr;
  int nLang = nCurrentLanguage();
  if (s == SPEED_ALARM) {
    T_INFO_SEAM_vSpeedAlarmRender(pBitmap, psWindowSpec);
  } else if (s == VAREK_SPEED_ALARM) {
    T_INFO_SEAM_vAnchorAlarmRender(pBitmap, psWindowSpec);
  } else if (p && p->pMessageString) {
    // The data source priorities form one continuous range, so their order in ALARM_PRIORITY
    // matters here.
    if (s >= DATASOURCE_ALARM_ENGINE && s <= DATASOURCE_ALARM_TANK2)
      U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtLostSource[nLang], p->pMessageString, s_pFont17(), nullptr, nullptr,
                                      JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0);
    else if (p->bExtended)
      U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[nLang], p->pMessageString, s_pFont17(), p->pLeftChoice,
                                      p->pRightChoice, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER,
                                      p->pFunctionCbLeftKeyAction != nullptr, p->pFunctionCbRightKeyAction != nullptr,
                                      FALSE, 0);
    else
      U_DIALOG_vDrawDialogAlarm(pBitmap, p->pMessageString);
  }
  s_vUnlock();
}

// ---- test support ----

S32 T_ALARM_s32ShownAlarm(void)
{
  s_vLock();
  S32 s = s_CurrentAlarmMessageBeingDisplayed;
  s_vUnlock();
  return s;
}

BOOLEAN T_ALARM_bShownStatement(char* pcOut, U32 u32Size)
{
  if (!pcOut || u32Size == 0) return FALSE;
  // The output is an empty string whenever FALSE is returned for a usable buffer.
  pcOut[0] = '\0';
  s_vLock();
  const S32 s = s_CurrentAlarmMessageBeingDisplayed;
  const ALARM_SET_MESSAGE* p = s >= 0 ? pAlarmSetMessageList[s] : nullptr;
  const BOOLEAN bShown = p && p->pMessageString ? TRUE : FALSE;
  if (bShown) {
    // the notes' texts are held in the language's own string form
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vUnicode2Ascii(pcOut, p->pMessageString, u32Size - 1, FALSE);
    else snprintf(pcOut, u32Size, "%s", p->pMessageString);
    // Ends the text at the buffer's last byte, whichever branch filled it.
    pcOut[u32Size - 1] = '\0';
  }
  s_vUnlock();
  return bShown;
}

U32 T_ALARM_u32ActiveAlarms(void)
{
  s_vLock();
  U32 n = s_u32ActiveAlarmsInList;
  s_vUnlock();
  return n;
}

BOOLEAN T_ALARM_bListed(ALARM_PRIORITY ePriority)
{
  if (!s_bValidPriority(ePriority)) return FALSE;
  s_vLock();
  BOOLEAN b = pAlarmSetMessageList[ePriority] != nullptr;
  s_vUnlock();
  return b;
}
