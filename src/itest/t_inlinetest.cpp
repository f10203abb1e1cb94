#include "t_inlinetest.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_inlinetest_int.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_shared.h"
#include "t_nmea.h"
#include "t_nvram.h"
#include "t_startup.h"
#include "t_view.h"
#include "h_coproc.h"
#include "u_chart_cache.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_uart.h"
#include "u_wstring.h"
#include "version.h"

// ---- task state

std::atomic<int> s_eCurrentTest{WAITING_FOR_TEST};
std::atomic<int> s_eTestResult{TEST_RESULT_NONE};
std::atomic<int> s_eTestControl{TEST_CONTROL_NONE};
std::atomic<bool> s_bInInlineTest{false};
char s_strStartingTest[STATUS_TEXT] = "Waiting for Test Command";
char s_strLastKeyAction[KEY_ACTION_TEXT];
char s_strPrevKeyAction[KEY_ACTION_TEXT];
U32 s_u32PassedTests;
std::atomic<S32> s_s32DisplaySplash{0};
std::atomic<S32> s_s32DisplayColor{-1};
S32 s_s32timeBetweenPingsMs = 500, s_s32TxPower = 3, s_s32TxCycles = 40;
TIMER_INFO* s_pUpdateTimer;

static const char s_acWaiting[] = "Waiting for Test Command";
static const char s_md5_file[] = "/usr/korvel/VAVUDIZIZ/CHARTS/isobrix.md5";

// The seven semaphores waited on; the sixth is the receive queue's once the station connected.
enum { WAIT_SLOT_RX = 5 };
static SEMA s_wait_list[7] = {SEMA_MBOX_INLINETEST, SEMA_TEST_CONNECT, SEMA_USER_TEST, SEMA_TIMER_SONAR_TEST,
                              SEMA_QUEUE_MSSBCAST_RX, 0, 0};

static void T_INLINETEST_vGrabRecieveQueue(void) { s_wait_list[WAIT_SLOT_RX] = SEMA_QUEUE_RX2; }
static void T_INLINETEST_vReleaseRecieveQueue(void) { s_wait_list[WAIT_SLOT_RX] = 0; }

// ---- sending

static void (*s_pfnSendForTest)(const char*);
// Lines of this task and of the view task's keypad prompts go out whole, one at a time.
static std::mutex s_lineLock;

void T_INLINETEST_vSetSendForTest(void (*pfnSend)(const char* pcLine)) { s_pfnSendForTest = pfnSend; }

void T_INLINETEST_vSendString(const char* pcText)
{
  std::lock_guard<std::mutex> hold(s_lineLock);
  if (s_pfnSendForTest) {
    s_pfnSendForTest(pcText);
    return;
  }
  const std::string line = std::string(pcText) + "\r\n";
  U_UART_bTransmitData(2, line.data(), (S32)line.size());
}

static void s_setState(U32 state)
{
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), state, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_lockScreen(void) { L_MUTEX_LockWait(RES_INLINETEST); }
static void s_unlockScreen(void) { L_MUTEX_Unlock(RES_INLINETEST); }

// ---- commands

static BOOLEAN T_INLINETEST_bWriteDatabaseItem(U8* pu8Buffer)
{
  char* text = (char*)pu8Buffer;
  if (strlen(text) < 5) {
    strcpy(text, "#NAK");
    return TRUE;
  }
  const FOURCHARID id = FOURCC(text[0], text[1], text[2], text[3]);
  // Only the settings ('S' keys): never the tasks' mailboxes, the system state or other items.
  if (text[0] != 'S') {
    strcpy(text, "#NAK");
    return TRUE;
  }
  const U32 value = (U32)strtol(text + 5, nullptr, 10);
  H_DATABASE_bUpdateValueU32(id, value, P_TESTMODE);
  U32 back = 0;
  if (H_DATABASE_bFetchU32(id, &back, nullptr, nullptr) && back == value) {
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    strcpy(text, "#ACK");
  } else {
    strcpy(text, "#NAK");
  }
  return TRUE;
}

static BOOLEAN T_INLINETEST_bReadDatabaseItem(U8* pu8Buffer)
{
  char* text = (char*)pu8Buffer;
  U32 value = 0;
  if (strlen(text) < 4 || !H_DATABASE_bFetchU32(FOURCC(text[0], text[1], text[2], text[3]), &value, nullptr, nullptr)) {
    strcpy(text, "#NAK");
    return TRUE;
  }
  snprintf(text, COMMAND_BUFFER, "%d", (S32)value);
  return TRUE;
}

static PERSONALIZATION_DATA_BLOCK s_personalization;

static BOOLEAN T_INLINETEST_bClearUserInfo(U8* pu8Buffer)
{
  U32 nvr = 0;
  BOOLEAN valid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("TNVR"), &nvr, &valid, nullptr) && valid) {
    memset(&s_personalization, 0, sizeof s_personalization);
    MSG_WRITE_PERSONALIZED* msg = (MSG_WRITE_PERSONALIZED*)H_MEMORY_pvMalloc(sizeof *msg);
    memset(msg, 0, sizeof *msg);
    msg->Header.Cmd = CMD_ID_WRITE_PERSONALIZED;
    msg->pPersonData = &s_personalization;
    if (L_MBOX_SendWait((MBOX)nvr, &msg->Header.msghdr, NORMAL_PRIORITY, SEMA_TEST_CONNECT) == 0) H_MEMORY_vFree(msg);
  }
  T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
  strcpy((char*)pu8Buffer, "#ACK");
  return TRUE;
}

// The boot loader's banner in the raw flash partition: the first "U-" string holding "U-Boot"
// and "(".
static void s_bootBanner(char* out)
{
  out[0] = 0;
  FILE* f = fopen(HP_Path("/dev/mtd1").c_str(), "rb");
  if (!f) return;
  int c, prev = 0;
  while ((c = fgetc(f)) != EOF) {
    if (prev == 'U' && c == '-') {
      char s[58] = "U-";
      size_t n = 2;
      while (n < 57 && (c = fgetc(f)) != EOF && c != 0) s[n++] = (char)c;
      s[n] = 0;
      if (strstr(s, "U-Boot") && strchr(s, '(')) {
        snprintf(out, COMMAND_BUFFER, "%s", s);
        break;
      }
      prev = 0;
      continue;
    }
    prev = c;
  }
  fclose(f);
}

// "uname -v" through a file of the task's own, started by its argument list.
static bool s_rootFsVersion(char* out)
{
  const char* const argv[] = {"/bin/uname", "-v", nullptr};
  int fd = -1;
  const int pid = HP_RunProgram(argv, false, &fd);
  if (pid < 0 || fd < 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  char line[256] = "";
  size_t n = 0;
  for (ssize_t r; n < sizeof line - 1 && (r = read(fd, line + n, sizeof line - 1 - n)) > 0;) n += (size_t)r;
  close(fd);
  waitpid(pid, nullptr, 0);
  line[n] = 0;
  if (char* nl = strchr(line, '\n')) nl[1] = 0;
  snprintf(out, COMMAND_BUFFER, "root_fs version %s", line);
  return true;
}

static BOOLEAN T_INLINETEST_bReturnSoftwareVersion(U8* pu8Buffer)
{
  char* text = (char*)pu8Buffer;
  const bool plain = text[0] == 0 || !isgraph((unsigned char)text[0]);
  const char* selector = plain ? "" : text + 1;
  if (plain || strcmp(selector, "app") == 0) {
    snprintf(text, COMMAND_BUFFER, "app version %s", VERSION_pversion_infoGetCurrentVersion()->version);
  } else if (strcmp(selector, "spi") == 0) {
    s_bootBanner(text);
  } else if (strcmp(selector, "fs") == 0) {
    char out[COMMAND_BUFFER];
    if (s_rootFsVersion(out)) snprintf(text, COMMAND_BUFFER, "%s", out);
  }
  return TRUE;
}

static BOOLEAN T_INLINETEST_bResetGps(U8* pu8Buffer)
{
  T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS);
  L_CLOCK_Sleep(500);
  T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS);
  strcpy((char*)pu8Buffer, "GPS Reset");
  return TRUE;
}

static BOOLEAN T_INLINETEST_bHandleScratchNVR(U8* pu8Buffer)
{
  pu8Buffer[0] = 0;
  if (!s_bInInlineTest) return TRUE;
  s_eCurrentTest = WAITING_FOR_TEST;
  s_lockScreen();
  snprintf(s_strStartingTest, sizeof s_strStartingTest, "Erasing NVR");
  s_unlockScreen();
  L_CLOCK_Sleep(10);
  static const FOURCHARID keep[] = {FCC("TTST"), FCC("TVUE"), FCC("TDSP"), 0};
  U_SHUTDOWN_vShutdown(keep);
  H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NVRAM_vInitHardware();
  H_NVRAM_vFlashWriteBack();
  s_lockScreen();
  snprintf(s_strStartingTest, sizeof s_strStartingTest, "NVR Erased");
  s_unlockScreen();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

static BOOLEAN T_INLINETEST_bStopPing(U8* pu8Buffer)
{
  if (s_pUpdateTimer) L_TIMER_Stop(s_pUpdateTimer);
  pu8Buffer[0] = 0;
  return TRUE;
}

static BOOLEAN T_INLINETEST_bExitTest(U8* pu8Buffer)
{
  T_INLINETEST_vSendString("#ACK");
  // the acknowledgement leaves the line before the unit switches off (a second at most)
  for (int i = 0; i < 100 && !s_pfnSendForTest && L_QUEUE_Inquire(Q_TRANSMIT_UART2) > 0; i++) L_CLOCK_Sleep(10);
  L_CLOCK_Sleep(20);
  pu8Buffer[0] = 0;
  H_SHUTDOWN_vShutdown();
  return FALSE;
}

static BOOLEAN T_INLINETEST_bDisplayMsg(U8* pu8Buffer)
{
  const char* text = (const char*)pu8Buffer;
  s_lockScreen();
  snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", text[0] ? text : s_acWaiting);
  s_unlockScreen();
  return TRUE;
}

static BOOLEAN T_INLINETEST_bChecksumMaps(U8* pu8Buffer)
{
  H_INLINETEST_bVerifyMapChecksums(s_md5_file);
  pu8Buffer[0] = 0;
  return TRUE;
}

// No text from the serial port is ever run as a command: named actions would stand in a fixed
// table started by their argument lists, and this build has none.
static BOOLEAN T_INLINETEST_bLinuxCommand(U8* pu8Buffer)
{
  log_me("Trying system command %s", (const char*)pu8Buffer);
  log_me("syscmd failed! no such action");
  strcpy((char*)pu8Buffer, "Error in system command!");
  return TRUE;
}

static BOOLEAN T_INLINETEST_bLinuxGPUCheck(U8* pu8Buffer)
{
  struct stat st;
  strcpy((char*)pu8Buffer, stat(HP_Path("/sys/devices/platform/sgx").c_str(), &st) == 0 ? "GPU present" : "No GPU");
  return TRUE;
}

static BOOLEAN T_INLINETEST_bCustomScreen(U8*) { return TRUE; }

static GENERIC_MESSAGE program_efuse_msg;

static BOOLEAN T_INLINETEST_bReadEfuse(U8* pu8Buffer)
{
  char* text = (char*)pu8Buffer;
  const long which = strtol(text, nullptr, 10);
  static const U8 poll1[] = {0xB5, 0x62, 0x06, 0x41, 0x00, 0x00, 0x47, 0xDB};
  static const U8 poll2[] = {0xB5, 0x62, 0x0A, 0x0D, 0x00, 0x00, 0x17, 0x4F};
  if (which == 1 || which == 2) {
    U_UART_bTransmitData(1, which == 1 ? poll1 : poll2, 8);
    L_CLOCK_Sleep(50);
    T_NMEA_vGetEfuseData(text, (int)which);
  } else if (which == 3) {
    memset(&program_efuse_msg, 0, sizeof program_efuse_msg);
    program_efuse_msg.Cmd = CMD_ID_PROGRAM_EFUSE;
    L_MBOX_SendWaitTicks(M_NMEA, &program_efuse_msg.msghdr, EXTREMELY_HIGH_PRIORITY, SEMA_USER_TEST, 5000);
    const char* reply;
    switch ((U32)program_efuse_msg.Cmd) {
      case 2: reply = "Programing E-fuse successful, Resetting uBlox"; break;
      case 1: reply = "Programing E-fuse Failure"; break;
      case 0: reply = "GPS not ready for E-fuse Programming"; break;
      default: reply = "Something went horribly wrong with E-fuse Programming"; break;
    }
    snprintf(text, COMMAND_BUFFER, "%s\r\n", reply);
  }
  return TRUE;
}

typedef BOOLEAN (*TEST_FUNCTION)(U8*);
struct LOOKUP_COMMAND {
  TEST_FUNCTION pFunction;
  U8 u8FunctionCode;
  BOOLEAN bHasData;
};
static const LOOKUP_COMMAND s_tLookupCommand[] = {
    {T_INLINETEST_bWriteDatabaseItem, 'w', TRUE},  {T_INLINETEST_bReadDatabaseItem, 'r', TRUE},
    {T_INLINETEST_bClearUserInfo, 'c', FALSE},     {T_INLINETEST_bReturnSoftwareVersion, 'v', TRUE},
    {T_INLINETEST_bResetGps, 'g', FALSE},          {T_INLINETEST_bHandleScratchNVR, 'e', FALSE},
    {T_INLINETEST_bStopPing, 'S', FALSE},          {T_INLINETEST_bExitTest, 'x', FALSE},
    {T_INLINETEST_bDisplayMsg, 'd', TRUE},         {T_INLINETEST_bRunTest, 't', TRUE},
    {T_INLINETEST_bChecksumMaps, 'm', FALSE},      {T_INLINETEST_bLinuxCommand, 'l', TRUE},
    {T_INLINETEST_bLinuxGPUCheck, 'p', FALSE},     {T_INLINETEST_bCustomScreen, 'i', TRUE},
    {T_INLINETEST_bReadEfuse, 'f', TRUE},
};
enum { NO_COMMAND = 15 };

static U8 T_INLINETEST_u8FetchCommand(U8 c)
{
  for (U8 i = 0; i < NO_COMMAND; i++)
    if (s_tLookupCommand[i].u8FunctionCode == c) return i;
  return NO_COMMAND;
}

// ---- receiver

typedef enum { RX_WAIT_PREFIX = 1, RX_WAIT_COMMAND = 2, RX_WAIT_DATA = 3, RX_WAIT_CR = 4 } RX_STATE;

static RX_STATE s_rxState = RX_WAIT_PREFIX;
static U8* s_pBuffer;
static size_t s_inBuffer;
static U8 s_command = NO_COMMAND;

static void s_release(void)
{
  if (s_pBuffer) H_MEMORY_vFree(s_pBuffer);
  s_pBuffer = nullptr;
  s_inBuffer = 0;
}

static BOOLEAN T_INLINETEST_bProcessCommand(void)
{
  log_me("[%d]%s: command %c", __LINE__, __func__, s_tLookupCommand[s_command].u8FunctionCode);
  T_INLINETEST_vSendString("Command received--processing");
  s_s32DisplaySplash = 0;
  s_s32DisplayColor = -1;
  const BOOLEAN result = s_tLookupCommand[s_command].pFunction(s_pBuffer);
  s_pBuffer[COMMAND_BUFFER - 1] = 0;
  T_INLINETEST_vSendString((const char*)s_pBuffer);
  s_release();
  return result;
}

// One character of the station's line; the result of a command that ran, else TRUE.
static BOOLEAN s_rxChar(U8 c)
{
  const bool end = c == '\r' || c == '\n';
  switch (s_rxState) {
    case RX_WAIT_PREFIX:
      if (c == '#') {
        s_release();
        s_pBuffer = (U8*)H_MEMORY_pvMalloc(COMMAND_BUFFER);
        memset(s_pBuffer, 0, COMMAND_BUFFER);
        s_rxState = RX_WAIT_COMMAND;
      }
      return TRUE;
    case RX_WAIT_COMMAND:
      s_command = T_INLINETEST_u8FetchCommand(c);
      if (s_command == NO_COMMAND) {
        s_release();
        s_rxState = RX_WAIT_PREFIX;
      } else {
        s_rxState = s_tLookupCommand[s_command].bHasData ? RX_WAIT_DATA : RX_WAIT_CR;
      }
      return TRUE;
    case RX_WAIT_DATA:
      if (end || s_inBuffer >= COMMAND_BUFFER - 1) {
        s_rxState = RX_WAIT_PREFIX;
        return T_INLINETEST_bProcessCommand();
      }
      s_pBuffer[s_inBuffer++] = c;
      s_pBuffer[s_inBuffer] = 0;
      return TRUE;
    case RX_WAIT_CR:
      s_rxState = RX_WAIT_PREFIX;
      if (end) return T_INLINETEST_bProcessCommand();
      s_release();
      return TRUE;
  }
  return TRUE;
}

static void s_afterReceive(BOOLEAN result)
{
  if (result) return;
  s_setState(STATE_POINT_OF_SALE);
  T_INLINETEST_vReleaseRecieveQueue();
}

static BOOLEAN T_INLINETEST_bHandleRX(void)
{
  BOOLEAN result = TRUE;
  U8 raw[4] = {};
  while (L_QUEUE_Get(Q_RECEIVE_UART2, raw) == 0)
    if (!s_rxChar(raw[0])) result = FALSE;
  s_afterReceive(result);
  return result;
}

void T_INLINETEST_vFeedForTest(const char* pcBytes, size_t n)
{
  BOOLEAN result = TRUE;
  for (size_t i = 0; i < n; i++)
    if (!s_rxChar((U8)pcBytes[i])) result = FALSE;
  s_afterReceive(result);
}

// ---- connecting

static GENERIC_MESSAGE s_shutdownMsgs[6];
static GENERIC_MESSAGE s_runSystemMsg;

static void s_waitForMailbox(const char (&key)[5], TICKS poll)
{
  U32 box = 0;
  while (!H_DATABASE_bFetchU32(FCC(key), &box, nullptr, nullptr)) L_CLOCK_Sleep(poll);
}

static void T_INLINETEST_vShutDownConflictingTasks(void)
{
  s_waitForMailbox("TSMG", 1);
  // ping, processing, sonar history, live depth map, autopilot, card: one record each, since a
  // record not acknowledged in time is still queued at its task
  static const MBOX boxes[] = {M_PING, M_PROCESS, M_HISTORY, M_DEPTHORA_LIVE, M_CORVIO, M_MMC};
  for (size_t i = 0; i < sizeof boxes / sizeof boxes[0]; i++) {
    memset(&s_shutdownMsgs[i], 0, sizeof s_shutdownMsgs[i]);
    s_shutdownMsgs[i].Cmd = CMD_ID_SHUTDOWN;
    L_MBOX_SendWaitTicks(boxes[i], &s_shutdownMsgs[i].msghdr, NORMAL_PRIORITY, SEMA_SONAR_SHUTDOWN, 1000);
  }
  U_CHART_CACHE_vLock();
  static const MUTEX locks[] = {RES_FS_FOP, RES_NAND_HDWR, RES_MMC_HDWR, RES_CHART_IMAGES, RES_DATABASE};
  for (MUTEX m : locks) L_MUTEX_LockWait(m);
  L_TASK_Terminate(CHARTTASK);
  for (int i = (int)(sizeof locks / sizeof locks[0]) - 1; i >= 0; i--) L_MUTEX_Unlock(locks[i]);
  U_CHART_CACHE_vUnlock();
  s_waitForMailbox("TNME", 5);
  memset(&s_runSystemMsg, 0, sizeof s_runSystemMsg);
  s_runSystemMsg.Cmd = CMD_ID_RUN_SYSTEM;
  L_MBOX_SendWaitTicks(M_NMEA, &s_runSystemMsg.msghdr, NORMAL_PRIORITY, SEMA_SONAR_SHUTDOWN, 1000);
  L_TASK_SetPriority(NMEATASK, 2);
  MESSAGE_NEW_DATA* view = (MESSAGE_NEW_DATA*)H_MEMORY_pvMalloc(sizeof *view);
  memset(view, 0, sizeof *view);
  view->Header.Cmd = CMD_ID_NEW_DATA;
  view->FourCharId = FCC("CVEW");
  view->dbValue.u32Val = IN_LINE_TEST_LAYER;
  view->bValid = TRUE;
  if (L_MBOX_Send(M_NMEA, &view->Header.msghdr, EXTREMELY_HIGH_PRIORITY, 0) != 0) H_MEMORY_vFree(view);
}

static void T_INLINETEST_vInitDisplay(void)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_TESTMODE);
    MULTI_FETCH_CONTROL_STRUCTURE walk;
    memset(&walk, 0, sizeof walk);
    walk.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&walk)) {
      if (walk.data.u32Val == M_KEYB) continue;
      GENERIC_MESSAGE* msg = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *msg);
      memset(msg, 0, sizeof *msg);
      msg->Cmd = CMD_ID_RESET_POS;
      if (L_MBOX_Send((MBOX)walk.data.u32Val, &msg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(msg);
    }
  }
  if (!U_VIEW_bRegisterLayer(T_INLINETEST_vDrawTestLayer, IN_LINE_TEST_LAYER, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr,
                             nullptr)) {
    ERROR_error("t_inlinetest", __LINE__, "Unable to register IN_LINE_TEST_LAYER");
    U_RESET_vReset(FALSE, FALSE);
  }
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), IN_LINE_TEST_LAYER, P_TESTMODE);
  L_SEMA_Signal(SEMA_CLEAR_ALARMS);
}

static void T_INLINETEST_vInitPCTest(void)
{
  TICKS start = 0;
  L_TIMER_GetElapsed(&start);
  s_bInInlineTest = true;
  T_INLINETEST_vSendString("#ACK");
  s_setState(STATE_INLINE_TEST);
  T_INLINETEST_vSendString("Waiting for Coprocessor");
  while (!H_COPROC_bCoprocessorReady()) L_CLOCK_Sleep(100);
  T_INLINETEST_vSendString("Coprocessor Ready");
  T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS);
  T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS);
  U_KEYBOARD_bRegisterKeys(M_INLINETEST, 0x1FFFE, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_DIAGNOSTIC);
  U_KEYBOARD_bRegisterKeys(M_INLINETEST, 0x1, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIAGNOSTIC);
  T_INLINETEST_vInitDisplay();
  T_INLINETEST_vSendString("Shutting down Tasks");
  T_INLINETEST_vShutDownConflictingTasks();
  T_INLINETEST_vSendString("All Conflicting tasks shut down");
  L_TASK_SetPriority(UARTTASK, 1);
  s_eTestControl = PC_DRIVEN_TEST;
  U_UART_bRegisterForChannel(2, 0, (SEMA)-1);
  T_VIEW_vSetBackgroundLayer(IN_LINE_TEST_LAYER);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  T_INLINETEST_vGrabRecieveQueue();
  const U32 elapsed = L_TIMER_GetElapsed(&start);
  char line[64];
  snprintf(line, sizeof line, "Unit Ready for Test--%f seconds", (double)((float)elapsed * 0.001f));
  T_INLINETEST_vSendString(line);
}

// ---- mail and the task

static void s_handleMail(GENERIC_MESSAGE* msg)
{
  switch (msg->Cmd) {
    case CMD_ID_KEY_CHANGE: T_INLINETEST_vHandleKeys((const MSG_KEY_CHANGE*)msg); break;
    case CMD_ID_RUN_SYSTEM: {
      U32 state = 0;
      if (H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) && state == STATE_BURN_IN)
        H_INLINETEST_bVerifyMapChecksums(s_md5_file);
      break;
    }
    default: break;
  }
}

static void T_INLINETEST_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_lockScreen();
  snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", s_acWaiting);
  s_unlockScreen();
  if (H_DATABASE_bUpdateEverythingU32(FCC("TTST"), M_INLINETEST, P_TESTMODE, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("t_inlinetest", __LINE__, "Somebody else registered the Inline Test Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_eCurrentTest = WAITING_FOR_TEST;
  s_bInInlineTest = false;
  s_lockScreen();
  s_strLastKeyAction[0] = s_strPrevKeyAction[0] = 0;
  s_unlockScreen();
  U_UART_bRegisterForChannel(2, '?', SEMA_TEST_CONNECT);
  s_pUpdateTimer = L_TIMER_Allocate();
  if (!s_pUpdateTimer) {
    ERROR_error("t_inlinetest", __LINE__, "NO TIMERS");
    U_RESET_vReset(FALSE, FALSE);
  }
  U32 passed = 0;
  H_DATABASE_bFetchU32(FCC("STTP"), &passed, nullptr, nullptr);
  s_u32PassedTests = passed;
  s_s32DisplaySplash = 0;
  s_s32DisplayColor = -1;
  s_s32timeBetweenPingsMs = 500;
  s_s32TxPower = 3;
  s_s32TxCycles = 40;
}

void T_INLINETEST_vMain(void)
{
  T_INLINETEST_vInit();
  for (;;) {
    switch (L_SEMA_WaitMultiple(s_wait_list)) {
      case SEMA_MBOX_INLINETEST:
        while (RTXCMSG* mail = L_MBOX_Receive(M_INLINETEST)) {
          s_handleMail((GENERIC_MESSAGE*)mail);
          H_MEMORY_vDumpMail(mail);
        }
        break;
      case SEMA_TEST_CONNECT:
        if (!s_bInInlineTest) T_INLINETEST_vInitPCTest();
        break;
      case SEMA_TIMER_SONAR_TEST: T_INLINETEST_vTimerRule(); break;
      case SEMA_QUEUE_RX2: T_INLINETEST_bHandleRX(); break;
      default: break;
    }
  }
}

// ---- test support

void T_INLINETEST_vResetForTest(BOOLEAN bConnected)
{
  s_release();
  s_rxState = RX_WAIT_PREFIX;
  s_command = NO_COMMAND;
  s_bInInlineTest = bConnected != FALSE;
  s_eTestControl = bConnected ? PC_DRIVEN_TEST : TEST_CONTROL_NONE;
  s_eCurrentTest = WAITING_FOR_TEST;
  s_eTestResult = TEST_RESULT_NONE;
  snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", s_acWaiting);
  s_strLastKeyAction[0] = s_strPrevKeyAction[0] = 0;
  s_s32DisplaySplash = 0;
  s_s32DisplayColor = -1;
  s_s32timeBetweenPingsMs = 500;
  s_s32TxPower = 3;
  s_s32TxCycles = 40;
  if (!s_pUpdateTimer) s_pUpdateTimer = L_TIMER_Allocate();
  if (s_pUpdateTimer) L_TIMER_Stop(s_pUpdateTimer);
  T_INLINETEST_vResetTestsForTest();
}

void T_INLINETEST_vTimerForTest(void) { T_INLINETEST_vTimerRule(); }

void T_INLINETEST_vKeyForTest(U32 u32Key, KEY_STATE eState, CURSOR_POSITION eCursor)
{
  MSG_KEY_CHANGE k = {};
  k.header.Cmd = CMD_ID_KEY_CHANGE;
  k.key = u32Key;
  k.state = eState;
  k.cursor = eCursor;
  T_INLINETEST_vHandleKeys(&k);
}
