#include "t_keyboard.h"
#include "t_keyboard_pos.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "dd_keyboard.h"
#include "h_database.h"
#include "h_keyboard.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

typedef struct tag_KEY_USER {
  U32 key_ID;  // the key bit
  KEY_USAGE usage;
  KEY_STATE state;  // the transitions the owner wants
  CURSOR_MODE cursor_mode;
  BOOLEAN repeat;
  BOOLEAN accelerate;
  MBOX mailbox;
  U32 flag;
  struct tag_KEY_USER* next;
} KEY_USER;

typedef struct {
  HKEY_ID hKey;
  U32 KeyName;  // the key bit
} KEY_CROSS_REFERENCE;

typedef enum { FIRST_SHUTDOWN_MESSAGE = 1, SECOND_SHUTDOWN_MESSAGE = 2, LAST_SHUTDOWN_MESSAGE = 3 } SHUTDOWN_MESSAGE;
typedef enum { POWER_DOWN = 1, RESET = 2 } SHUTDOWN_TYPE;

enum { OWN_MAILBOX = M_KEYB };
static const TICKS POLL_FIRST_MS = 10;
static const TICKS POLL_PERIOD_MS = 25;
static const U32 LONG_PRESS_MS = 1499;  // strictly more than this
static const U32 LONG_INFO_MS = 1498;
static const U32 POWER_FIRST_MS = 1000;
static const U32 POWER_SECOND_MS = 2000;
static const U32 POWER_OFF_MS = 2999;  // strictly more than this
static const TICKS TASK_ACK_MS = 500;
static const TICKS SLEEPER_ACK_MS = 2000;
static const TICKS SLEEPER_EXTRA_MS = 2000;
static const TICKS POWER_RELEASE_LOOK_MS = 250;
static const int POWER_RELEASE_LOOKS = 20;
static const U32 SHUTDOWN_TEXT_MAX = 98;

// Row index = hKey.
static const KEY_CROSS_REFERENCE s_crossKey[HKEY_NUM_KEYS] = {
    {HKEY_POWER, KEY_BIT_POWER},     {HKEY_MENU, KEY_BIT_MENU},         {HKEY_EXIT, KEY_BIT_EXIT},
    {HKEY_VIEW, KEY_BIT_VIEW},       {HKEY_CURSOR, KEY_BIT_CURSOR},     {HKEY_ZOOM_IN, KEY_BIT_ZOOM_IN},
    {HKEY_ZOOM_OUT, KEY_BIT_ZOOM_OUT}, {HKEY_MARK, KEY_BIT_MARK},       {HKEY_GOTO, KEY_BIT_GOTO},
    {HKEY_INFO, KEY_BIT_INFO},
};
// Orders in which a mask's bits are stored and taken off.
static const HKEY_ID s_registerOrder[] = {HKEY_MENU, HKEY_VIEW, HKEY_EXIT, HKEY_CURSOR, HKEY_ZOOM_IN,
                                          HKEY_ZOOM_OUT, HKEY_MARK, HKEY_GOTO, HKEY_INFO};
static const HKEY_ID s_unregisterOrder[] = {HKEY_POWER, HKEY_VIEW, HKEY_MENU, HKEY_EXIT, HKEY_CURSOR,
                                            HKEY_ZOOM_IN, HKEY_ZOOM_OUT, HKEY_MARK, HKEY_GOTO, HKEY_INFO};

static const FOURCHARID s_noKillList[] = {FCC("TDSP"), FCC("TKBD"), FCC("TSND"), FCC("TMSG"), FCC("TSLP"), FCC("TETH"), 0};
static const FOURCHARID s_lateShutdown[] = {FCC("TMSG"), FCC("TSLP"), FCC("TETH"), FCC("TDSP")};

static const ARRAY_OF_STRING_PTRS Shutdown_in_seconds = U_WSTRING_TEXT27("Shutdown in {#} seconds");
static const ARRAY_OF_STRING_PTRS Shutting_Down = U_WSTRING_TEXT27("Shutting Down...");
static const ARRAY_OF_STRING_PTRS Restore_Defaults = U_WSTRING_TEXT27("Restore Defaults");

// Registration lists (highest usage first, newest first among equals) and the head each key
// was last configured for. Only this task touches them.
static KEY_USER* s_pKeyHead[HKEY_NUM_KEYS];
static KEY_USER* s_pKeyOld[HKEY_NUM_KEYS];

// Long presses: the press start of each key, and for go-to, mark and information the start
// last seen with its triggered flag.
static TICKS s_pressStart[HKEY_NUM_KEYS];
static BOOLEAN s_bDown[HKEY_NUM_KEYS];  // the key's last event was a press (repeats follow)
// The mailbox that held a key when it went down (0: nobody). Its repeats and its release go to
// that mailbox only: a press that acknowledged an alarm box, or closed a dialog, does not go on
// into the menu or view underneath once the box has let the key go.
static MBOX s_pressOwner[HKEY_NUM_KEYS];
static TICKS s_startSeen[HKEY_NUM_KEYS];
static BOOLEAN s_bTriggered[HKEY_NUM_KEYS];

// Power-off countdown; the message is read by the view task's draw of the shutdown layer.
static U32 s_u32PowerStage;
static std::atomic<U32> s_shutdown_message{FIRST_SHUTDOWN_MESSAGE};
static std::atomic<BOOLEAN> s_bShutdownLayerShown{FALSE};
static std::atomic<U32> s_u32Polls{0};

static TIMER_INFO* s_pPollTimer;

// ---- registrations

static BOOLEAN s_bWantsDown(const KEY_USER* p) { return p->state == KEY_DOWN || p->state == KEY_CHANGE; }
static BOOLEAN s_bWantsUp(const KEY_USER* p) { return p->state == KEY_UP || p->state == KEY_CHANGE; }

static U32 s_u32CrossReferenceIndex(HKEY_ID hKey) { return (U32)hKey; }

static KEY_USER* s_pNewKeyUser(const MSG_REGISTER_FOR_KEYS* msg, U32 keyBit)
{
  KEY_USER* p = (KEY_USER*)H_MEMORY_pvMalloc(sizeof *p);
  memset(p, 0, sizeof *p);
  p->key_ID = keyBit;
  p->usage = msg->usage;
  p->state = msg->state;
  p->cursor_mode = msg->cursor_mode;
  p->repeat = msg->repeat;
  p->accelerate = msg->accelerate;
  p->mailbox = msg->mailbox;
  p->flag = msg->flag;
  return p;
}

// Before the first registration of equal or lower usage: among equals the newest is first.
static void s_vInsertKey(KEY_USER** ppHead, KEY_USER* pNew)
{
  KEY_USER** pp = ppHead;
  while (*pp && (U32)(*pp)->usage > (U32)pNew->usage) pp = &(*pp)->next;
  pNew->next = *pp;
  *pp = pNew;
}

static void s_store(const MSG_REGISTER_FOR_KEYS* msg, HKEY_ID hKey)
{
  U32 row = s_u32CrossReferenceIndex(hKey);
  s_vInsertKey(&s_pKeyHead[row], s_pNewKeyUser(msg, s_crossKey[row].KeyName));
}

static void s_vConfigure(HKEY_ID hKey, const KEY_USER* pHead)
{
  if (pHead)
    H_KEYBOARD_vSetupKey(hKey, pHead->repeat, pHead->accelerate, pHead->cursor_mode);
  else
    H_KEYBOARD_vSetupKey(hKey, FALSE, FALSE, CURSOR_4);
}

// The power key never repeats, so it is never configured.
static void s_vReConfigure(void)
{
  for (HKEY_ID hKey : s_registerOrder) {
    if (s_pKeyHead[hKey] == s_pKeyOld[hKey]) continue;
    s_pKeyOld[hKey] = s_pKeyHead[hKey];
    s_vConfigure(hKey, s_pKeyHead[hKey]);
  }
}

// A mask that is exactly the power bit registers the power key; in any other mask the power
// bit is ignored, as are bits that name no key.
static void s_vRegisterKey(MSG_REGISTER_FOR_KEYS* msg)
{
  if (msg->keys == KEY_BIT_POWER) {
    s_store(msg, HKEY_POWER);
  } else {
    for (HKEY_ID hKey : s_registerOrder)
      if (msg->keys & s_crossKey[hKey].KeyName) s_store(msg, hKey);
  }
  msg->pass = TRUE;
  s_vReConfigure();
}

// Takes off the first registration of mbox only; a list without one is left as it is.
static void s_vDeleteKey(KEY_USER** ppHead, MBOX mbox)
{
  for (KEY_USER** pp = ppHead; *pp; pp = &(*pp)->next) {
    if ((*pp)->mailbox != mbox) continue;
    KEY_USER* gone = *pp;
    *pp = gone->next;
    H_MEMORY_vFree(gone);
    return;
  }
}

static void s_vUnRegisterKey(const MSG_UNREGISTER_FOR_KEYS* msg)
{
  for (HKEY_ID hKey : s_unregisterOrder)
    if (msg->keys & s_crossKey[hKey].KeyName) s_vDeleteKey(&s_pKeyHead[hKey], msg->mailbox);
  s_vReConfigure();
}

// ---- key events

static void s_vSendKeyMail(const KEY_USER* pHead, const MSG_KEY_CHANGE* pTemplate)
{
  MSG_KEY_CHANGE* msg = (MSG_KEY_CHANGE*)H_MEMORY_pvMalloc(sizeof *msg);
  *msg = *pTemplate;
  if (L_MBOX_Send(pHead->mailbox, &msg->header.msghdr, EXTREMELY_HIGH_PRIORITY, 0) != 0) H_MEMORY_vFree(msg);
}

static BOOLEAN s_bFlag(FOURCHARID id)
{
  BOOLEAN bValue = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &bValue, &bValid, nullptr) && bValid && bValue ? TRUE : FALSE;
}

static BOOLEAN s_bAnchorConnected(void) { return s_bFlag(FCC("IBTT")) || s_bFlag(FCC("YBTT")); }

// The shutdown layer itself stays registered (by the display task); it draws only while the
// countdown is shown, so showing and hiding it asks for a redraw.
static void s_showShutdownLayer(void)
{
  s_bShutdownLayerShown.store(TRUE);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_hideShutdownLayer(void)
{
  if (s_bShutdownLayerShown.exchange(FALSE)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Press starts of the long-press keys. Only a real press starts the timing: a repeat of a held
// key, whatever its count, does not restart it.
static void s_notePress(HKEY_ID hKey, KEY_STATE state)
{
  BOOLEAN bNewPress = state == KEY_DOWN && !s_bDown[hKey];
  s_bDown[hKey] = state == KEY_DOWN;
  if (hKey == HKEY_POWER && state == KEY_UP) s_hideShutdownLayer();
  if (!bNewPress) return;
  if (hKey == HKEY_GOTO || hKey == HKEY_MARK || hKey == HKEY_INFO || hKey == HKEY_POWER)
    s_pressStart[hKey] = DD_KEYBOARD_u32Now();
}

// The information key while an anchor is connected: its press is held back, and a short press
// is delivered on release; a long press is the anchor's.
static void s_vHandleKey(HKEY_ID hKey, KEY_STATE state, U32 count, CURSOR_POSITION cursor, BOOLEAN bAnchor)
{
  const BOOLEAN bNewPress = state == KEY_DOWN && !s_bDown[hKey];
  s_notePress(hKey, state);
  BOOLEAN bHeldBack = hKey == HKEY_INFO && bAnchor;
  const KEY_USER* pHead = s_pKeyHead[s_u32CrossReferenceIndex(hKey)];
  if (bNewPress) s_pressOwner[hKey] = pHead ? pHead->mailbox : 0;
  if (!bNewPress && pHead && pHead->mailbox != s_pressOwner[hKey]) return;  // the press was another's
  if (!pHead) {
    if ((state == KEY_DOWN && !bHeldBack) || (state == KEY_UP && bHeldBack && !s_bTriggered[HKEY_INFO]))
      L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  MSG_KEY_CHANGE msg;
  memset(&msg, 0, sizeof msg);
  msg.header.Cmd = CMD_ID_KEY_CHANGE;
  msg.key = pHead->key_ID;
  msg.state = state;
  msg.count = count;
  msg.cursor = cursor;
  msg.flag = pHead->flag;
  if (state == KEY_DOWN) {
    if (s_bWantsDown(pHead) && !bHeldBack) s_vSendKeyMail(pHead, &msg);
    return;
  }
  if (bHeldBack && s_bWantsDown(pHead) && !s_bTriggered[HKEY_INFO]) s_vSendKeyMail(pHead, &msg);
  if (s_bWantsUp(pHead) && !(bHeldBack && s_bTriggered[HKEY_INFO])) s_vSendKeyMail(pHead, &msg);
}

// Go-to, mark and information: one signal per press once it is held long enough.
static void s_processLongPress(HKEY_ID hKey, U32 u32LimitMs, SEMA sema)
{
  if (s_pressStart[hKey] != s_startSeen[hKey]) {
    s_startSeen[hKey] = s_pressStart[hKey];
    s_bTriggered[hKey] = FALSE;
  }
  if (s_bTriggered[hKey] || DD_KEYBOARD_u32Now() - s_pressStart[hKey] <= u32LimitMs) return;
  L_SEMA_Signal(sema);
  s_bTriggered[hKey] = TRUE;
}

static void s_vProcessGoTo(void) { s_processLongPress(HKEY_GOTO, LONG_PRESS_MS, SEMA_KEYBOARD_LONG_GOTO); }
static void s_vProcessMark(void) { s_processLongPress(HKEY_MARK, LONG_PRESS_MS, SEMA_KEYBOARD_LONG_MARK); }
static void s_vProcessInfo(void) { s_processLongPress(HKEY_INFO, LONG_INFO_MS, SEMA_KEYBOARD_LONG_INFO); }

static void s_vShutdown(SHUTDOWN_TYPE type);

static void s_vProcessPowerDown(void)
{
  U32 t = DD_KEYBOARD_u32Now() - s_pressStart[HKEY_POWER];
  if (t < POWER_FIRST_MS) {
    s_u32PowerStage = 0;
  } else if (s_u32PowerStage == 0) {
    s_u32PowerStage = 1;
    s_shutdown_message.store(FIRST_SHUTDOWN_MESSAGE);
    s_showShutdownLayer();
  } else if (s_u32PowerStage == 1 && t >= POWER_SECOND_MS) {
    s_u32PowerStage = 2;
    s_shutdown_message.store(SECOND_SHUTDOWN_MESSAGE);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else if (s_u32PowerStage == 2 && t > POWER_OFF_MS) {
    s_shutdown_message.store(LAST_SHUTDOWN_MESSAGE);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_vShutdown(POWER_DOWN);
  }
}

// Only the first long press that applies is looked at.
static void s_checkLongPresses(BOOLEAN bAnchor)
{
  if (H_KEYBOARD_bIsDown(HKEY_GOTO))
    s_vProcessGoTo();
  else if (H_KEYBOARD_bIsDown(HKEY_POWER))
    s_vProcessPowerDown();
  else if (H_KEYBOARD_bIsDown(HKEY_MARK))
    s_vProcessMark();
  else if (bAnchor && H_KEYBOARD_bIsDown(HKEY_INFO))
    s_vProcessInfo();
}

static void s_vPollKeys(void)
{
  BOOLEAN bAnchor = s_bAnchorConnected();
  if (H_KEYBOARD_bProcessKeys()) {
    T_KEYBOARD_vPOSKeysChanged();
    HKEY_ID hKey;
    KEY_STATE state;
    U32 count;
    CURSOR_POSITION cursor;
    while (H_KEYBOARD_bFetchKeyEvent(&hKey, &state, &count, &cursor))
      s_vHandleKey(hKey, state, count, cursor, bAnchor);
  }
  s_checkLongPresses(bAnchor);
  s_u32Polls++;
}

U32 T_KEYBOARD_u32Polls(void) { return s_u32Polls; }

// ---- shutdown, reset messages and factory defaults

static BOOLEAN s_bMailbox(FOURCHARID id, MBOX* pMbox)
{
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(id, &u32Mbox, &bValid, nullptr) || !bValid) return FALSE;
  *pMbox = (MBOX)u32Mbox;
  return TRUE;
}

// A record whose acknowledgement was missed may still sit in the task's mailbox: it stays there.
static void s_shutdownTask(MBOX mbox, TICKS ticks)
{
  GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *msg);
  memset(msg, 0, sizeof *msg);
  msg->Cmd = CMD_ID_SHUTDOWN;
  ERC rc = L_MBOX_SendWaitTicks(mbox, &msg->msghdr, SHUTDOWN_PRIORITY, SEMA_SHUTDOWN_KEYB, ticks);
  if (rc == 0 || rc == -lsMBOX_INVALID) H_MEMORY_vFree(msg);
}

static void s_vShutdown(SHUTDOWN_TYPE type)
{
  U_SHUTDOWN_vShutdown(s_noKillList);
  for (FOURCHARID id : s_lateShutdown) {
    MBOX mbox;
    if (!s_bMailbox(id, &mbox)) continue;
    if (id == FCC("TSLP")) {
      s_shutdownTask(mbox, SLEEPER_ACK_MS);
      L_CLOCK_Sleep(SLEEPER_EXTRA_MS);
    } else {
      s_shutdownTask(mbox, TASK_ACK_MS);
    }
  }
  if (type == RESET) U_RESET_vReset(FALSE, FALSE);
  for (int look = 0; look < POWER_RELEASE_LOOKS && H_KEYBOARD_bIsPowerPressed(); look++)
    L_CLOCK_Sleep(POWER_RELEASE_LOOK_MS);
  H_SHUTDOWN_vShutdown();
}

void T_KEYBOARD_vSendResetMessages(void)
{
  MULTI_FETCH_CONTROL_STRUCTURE walk;
  memset(&walk, 0, sizeof walk);
  walk.cMatch = 'T';
  while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
    if (walk.data.u32Val == OWN_MAILBOX) continue;
    GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *msg);
    memset(msg, 0, sizeof *msg);
    msg->Cmd = CMD_ID_RESET_POS;
    if (L_MBOX_Send((MBOX)walk.data.u32Val, &msg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(msg);
  }
}

// The point-of-sale script's key presses go to the first registration that is not this
// task's own tutorial registration.
void T_KEYBOARD_vSendSimulatedKey(U32 keyBit, CURSOR_POSITION cursor)
{
  for (const KEY_CROSS_REFERENCE& row : s_crossKey) {
    if (row.KeyName != keyBit) continue;
    const KEY_USER* p = s_pKeyHead[s_u32CrossReferenceIndex(row.hKey)];
    while (p && p->mailbox == OWN_MAILBOX) p = p->next;
    if (!p) return;
    MSG_KEY_CHANGE msg;
    memset(&msg, 0, sizeof msg);
    msg.header.Cmd = CMD_ID_KEY_CHANGE;
    msg.key = p->key_ID;
    msg.state = KEY_DOWN;
    msg.count = 1;
    msg.cursor = cursor;
    msg.flag = p->flag;
    s_vSendKeyMail(p, &msg);
    msg.state = KEY_UP;
    s_vSendKeyMail(p, &msg);
    return;
  }
}

void T_KEYBOARD_vRestoreFactoryDefaults(void)
{
  H_DATABASE_bUpdateValueBoolean(FCC("SDBV"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), s_bFlag(FCC("SICE")) ? 7 : 10, P_NORMAL);
  T_KEYBOARD_vSendResetMessages();
  H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SCDW"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SCIW"), FALSE, P_NORMAL);
  if (L_TASK_GetID(0) != STARTTASK) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// ---- countdown text

// Narrow: the text up to the opening brace, the digit, the text after the closing brace.
static void s_putDigitNarrow(const char* pTemplate, const char* pDigit, char* pOut)
{
  const char* open = strchr(pTemplate, '{');
  const char* close = open ? strchr(open, '}') : nullptr;
  if (!open || !close) {
    strncpy(pOut, pTemplate, SHUTDOWN_TEXT_MAX);
    return;
  }
  size_t n = (size_t)(open - pTemplate);
  if (n > SHUTDOWN_TEXT_MAX) n = SHUTDOWN_TEXT_MAX;
  memcpy(pOut, pTemplate, n);
  if (n < SHUTDOWN_TEXT_MAX) pOut[n++] = pDigit[0];
  strncpy(pOut + n, close + 1, SHUTDOWN_TEXT_MAX - n);
}

BOOLEAN T_KEYBOARD_bGetShutdownMessage(char* pBuffer)
{
  if (!s_bShutdownLayerShown.load()) return FALSE;
  U32 message = s_shutdown_message.load();
  BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  int language = nCurrentLanguage();
  // The last two bytes stay zero: a wide text of exactly 98 bytes is terminated too.
  memset(pBuffer, 0, SHUTDOWN_MESSAGE_BUFFER_SIZE);
  if (message == LAST_SHUTDOWN_MESSAGE) {
    U_WSTRING_vw_strncpy(pBuffer, Shutting_Down[language], SHUTDOWN_TEXT_MAX, FALSE);
    return TRUE;
  }
  const char* pDigit = message == FIRST_SHUTDOWN_MESSAGE ? "2" : "1";
  if (!bWide) {
    s_putDigitNarrow(Shutdown_in_seconds[language], pDigit, pBuffer);
    return TRUE;
  }
  char wide[4 * SHUTDOWN_MESSAGE_BUFFER_SIZE] = {};
  U_WSTRING_vReplaceCrossHatchWithNString(Shutdown_in_seconds[language], wide, &pDigit, 1, FALSE, TRUE);
  U_WSTRING_vw_strncpy(pBuffer, wide, SHUTDOWN_TEXT_MAX, FALSE);
  return TRUE;
}

// ---- the task

static void s_vHandleSystemStart(void)
{
  U_MENU_bRegisterMainActionMenu(Restore_Defaults, Setup, MENU_RESTORE_FACTORY_DEFAULTS,
                                 T_KEYBOARD_vRestoreFactoryDefaults, TRUE, M_BASIC);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), OWN_MAILBOX, TRUE, FALSE, FALSE);
  T_KEYBOARD_vPOSSystemStart();
}

static void s_vHandleNewData(const MESSAGE_NEW_DATA* msg)
{
  if (msg->FourCharId == FCC("SMDL")) T_KEYBOARD_vSendResetMessages();
  else T_KEYBOARD_vPOSNewData(msg);
}

static void s_handleInitiateShutdown(const MSG_INITIATE_SHUTDOWN* msg)
{
  if (msg->bReset && !msg->bPowerOff) s_vShutdown(RESET);
  if (msg->bPowerOff && !msg->bReset) s_vShutdown(POWER_DOWN);
}

static void s_handleMail(GENERIC_MESSAGE* mail)
{
  switch (mail->Cmd) {
    case CMD_ID_REGISTER_FOR_KEYS: s_vRegisterKey((MSG_REGISTER_FOR_KEYS*)mail); break;
    case CMD_ID_UNREGISTER_FOR_KEYS: s_vUnRegisterKey((MSG_UNREGISTER_FOR_KEYS*)mail); break;
    case CMD_ID_INITIATE_SHUTDOWN: s_handleInitiateShutdown((MSG_INITIATE_SHUTDOWN*)mail); break;
    case CMD_ID_SHUTDOWN: s_vShutdown(POWER_DOWN); break;
    case CMD_ID_RUN_SYSTEM: s_vHandleSystemStart(); break;
    case CMD_ID_NEW_DATA: s_vHandleNewData((MESSAGE_NEW_DATA*)mail); break;
    case CMD_ID_KEY_CHANGE: T_KEYBOARD_vPOSKeyChange((MSG_KEY_CHANGE*)mail); break;
    default: break;
  }
}

static void s_drainMailbox(void)
{
  for (RTXCMSG* mail = L_MBOX_Receive(OWN_MAILBOX); mail; mail = L_MBOX_Receive(OWN_MAILBOX)) {
    s_handleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

static void s_vInit(void)
{
  H_DATABASE_bRegisterForDataWithConditions(FCC("SMDL"), OWN_MAILBOX, TRUE, FALSE, FALSE);
  H_KEYBOARD_vInit();
  H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
  s_pPollTimer = L_TIMER_Allocate();
  if (!L_TIMER_Start(s_pPollTimer, POLL_FIRST_MS, POLL_PERIOD_MS, SEMA_TIMER_KEYB))
    log_me("[%d]%s: no poll timer; keys are not read", __LINE__, __func__);
  H_DATABASE_bUpdateValueBoolean(FCC("CDSM"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), FALSE, P_NORMAL);
  T_KEYBOARD_vInitPOS();
}

void T_KEYBOARD_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), OWN_MAILBOX, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Keyboard Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_vInit();
  static const SEMA waitList[] = {SEMA_MBOX_KEYB, SEMA_TIMER_KEYB, SEMA_TIMER_POS, SEMA_SERIAL_KEYBOARD_DISABLE, 0};
  for (;;) {
    SEMA woken = L_SEMA_WaitMultiple(waitList);
    if (woken == SEMA_MBOX_KEYB) s_drainMailbox();
    else if (woken == SEMA_TIMER_KEYB) s_vPollKeys();
    else if (woken == SEMA_TIMER_POS) T_KEYBOARD_vHandlePOSTimer();
    else if (woken < 0) L_CLOCK_Sleep(POLL_PERIOD_MS);
  }
}
