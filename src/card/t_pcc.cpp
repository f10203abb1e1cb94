// The PC-connect task and its line protocol (see the header).
#include "t_pcc.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "g_bmp.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_backlight.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_keyboard.h"
#include "t_mmc_update.h"
#include "t_nav_data.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "t_nav_twr_list.h"
#include "t_nvram.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_uart.h"
#include "u_update_verify.h"
#include "u_wstring.h"
#include "u_xmodem.h"
#include "version.h"

enum : U32 {
  PC_KEYS = 0x1FFFE,  // every key but the power key
  FAST_BAUD = 115200,
  NORMAL_BAUD = 38400,
  BAUD_ACK_MS = 2000,
  PERSONAL_ACK_MS = 5000,
  DRAIN_MS = 1000,
  SPEED_PAUSE_MS = 100,  // the PC's program reads the acknowledgement before the speed changes
  COLOR_BACKGROUND = 35,
  LIGHT_FIRST = 3,
  WARNING_LIGHT_LAST = 9,
  LOAD_LIGHT_LAST = 10,
  ITEM_TEXT_BYTES = 15,  // "SLNG0x00000003" and its terminator
  GROUP_CHARS = 14,
  MAX_PAD_CUT = XMODEM_BLOCK_BYTES - 1,
  RESET_EXIT_STATUS = 10,
  MAX_WAYPOINTS = 3000,
  MAX_ROUTES = 50,
  MAX_TRACKS = 50,
  ACCESSORY_ROWS = 30,
};

static const char s_cUpdateFile[] = "/tmp/korvel_update.bin";
static const char s_cWarning[] = "Must upgrade software-Veltrane PC";

static const ARRAY_OF_STRING_PTRS PC_Connect = U_WSTRING_TEXT27("PC Connect");
static const ARRAY_OF_STRING_PTRS Software_Downloading = U_WSTRING_TEXT27("Software Downloading");
static const ARRAY_OF_STRING_PTRS Software_Download_Failed = U_WSTRING_TEXT27("Software Download Failed");
static const ARRAY_OF_STRING_PTRS Nav_Data_Not_Stored =
    U_WSTRING_TEXT27("Nav data transfer failed: nothing was stored. The unit keeps the nav data it had.");

typedef BOOLEAN (*PCC_HANDLER)(char* pcArgument);
typedef struct {
  PCC_HANDLER pFunction;
  U8 u8FunctionCode;
  BOOLEAN bHasData;
} PCC_COMMAND;

// ---- state

static RX_STATE s_eRxState = RX_WAIT_PREFIX;
static int s_nPendingByte = -1;  // read by a transfer past its end: the first of the next command
// The command that ended a failed transfer was typed before the failure was known: it leaves
// the failure's note on the screen, which the command after it takes away.
static bool s_bNoteOutlivesPending = false;
static const PCC_COMMAND* s_pCommand;
static char* s_pcArgument;
static U32 s_u32ArgumentLength;
static BOOLEAN s_bLastResult = TRUE;

static bool s_bFirstOn = true;
static bool s_bActive = false;  // the wait list includes the receive queue
static U32 s_u32PreviousSystemState;
static U32 s_u32PreviousView;
static std::atomic<bool> s_bShowWarningWindow{false};
static std::atomic<bool> s_bNavNotStored{false};  // the last "E" stored nothing: the screen says so
static std::atomic<PCC_UPDATE> s_eUpdateState{PCC_UPDATE_NONE};
static int s_nLightIndex = LIGHT_FIRST, s_nBacklight = LIGHT_FIRST;
static std::atomic<U32> s_u32NewVersion{0};
static char s_cMessage[UPDATE_MESSAGE_BYTES];
static std::atomic<T_PCC_EXIT_FN> s_pfnExitForTest{nullptr};
static std::atomic<U32> s_u32TimeDivisor{1};
static U32 s_ms(U32 u32Ms) { return u32Ms / s_u32TimeDivisor.load(); }

// ---- replies

static void s_vSend(const char* pc, size_t n) { U_UART_bTransmitData(PCC_UART, pc, (S32)n); }
static void s_vSend(const char* pc) { s_vSend(pc, strlen(pc)); }
static void s_vAck(void) { s_vSend("#ACK\n\r"); }
static void s_vNak(void) { s_vSend("#NAK\n\r"); }
static void s_vData(const std::string& text) { s_vSend(("#" + text + "\r\n").c_str()); }

static bool s_bFetch(FOURCHARID id, U32* pu32Value)
{
  DB_DATA_TYPE v = {};
  if (!H_DATABASE_bFetch(id, &v, nullptr, nullptr)) return false;
  *pu32Value = v.RawData;
  return true;
}

static bool s_bValidMailbox(const char (&key)[5], MBOX* pMbox)
{
  U32 v = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC(key), &v, &bValid, nullptr) || !bValid) return false;
  if (pMbox) *pMbox = (MBOX)v;
  return true;
}

// "SLNG0x00000003": the key's four characters as they lie in memory, then the value.
static std::string s_item(FOURCHARID id, U32 u32Value)
{
  char out[ITEM_TEXT_BYTES];
  snprintf(out, sizeof out, "%c%c%c%c0x%08X", (char)(id & 0xFF), (char)(id >> 8 & 0xFF), (char)(id >> 16 & 0xFF),
           (char)(id >> 24), (unsigned)u32Value);
  return out;
}

static FOURCHARID s_key(const char* pc)
{
  return (FOURCHARID)((U8)pc[0] | (U32)(U8)pc[1] << 8 | (U32)(U8)pc[2] << 16 | (U32)(U8)pc[3] << 24);
}

// The current language's text as narrow characters (a wide text keeps its low bytes).
static std::string s_narrow(const char* pc, size_t nMax)
{
  std::string out;
  if (!U_WSTRING_bIsUnicodeLanguage()) return std::string(pc, strnlen(pc, nMax));
  for (size_t i = 0; i + 1 < nMax && (pc[i] || pc[i + 1]); i += 2) out += pc[i + 1];
  return out;
}

// ---- exits

static void s_vEnd(int nStatus, const FOURCHARID* pKeep)
{
  if (T_PCC_EXIT_FN pfn = s_pfnExitForTest.load()) {
    pfn(nStatus);
    return;
  }
  U_SHUTDOWN_vShutdown(pKeep);
  if (nStatus == RESET_EXIT_STATUS) U_RESET_vReset(FALSE, FALSE);
  lm_exit(__FILE__, __LINE__, nStatus);
}

// ---- simple commands

static BOOLEAN T_PCC_bSendTest(char*)
{
  s_vData("1234567890");
  return TRUE;
}

static BOOLEAN T_PCC_bFetchNavNVRAMVer(char*)
{
  s_vData("2");
  return TRUE;
}

static BOOLEAN T_PCC_bFetchNavVersions(char*)
{
  s_vData("3,3,3");
  return TRUE;
}

static BOOLEAN T_PCC_bGetGPSData(char*)
{
  s_bShowWarningWindow.store(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_vNak();
  return TRUE;
}

static BOOLEAN T_PCC_bSendModel(char*)
{
  U32 model = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, &bValid, nullptr) || !bValid) {
    s_vNak();
    return TRUE;
  }
  char text[9];
  snprintf(text, sizeof text, "%08X", (unsigned)model);
  s_vData(text);
  return TRUE;
}

static BOOLEAN T_PCC_bSendVersion(char*)
{
  const VERSION_INFO* v = VERSION_pversion_infoGetCurrentVersion();
  s_vData("Ver." + s_narrow(v->version, sizeof v->version) + ";Dat." + s_narrow(v->date, sizeof v->date) + ";Rev." +
          s_narrow(v->rev, sizeof v->rev) + ";Spd." + s_narrow(v->speed, sizeof v->speed));
  return TRUE;
}

static BOOLEAN T_PCC_bGetNavDataSpace(char*)
{
  U32 routes = 0, tracks = 0;
  U16 index[MAX_ROUTES];
  T_NAV_vGetRoutes(&routes, index);
  T_NAV_vGetTracks(&tracks, index);
  char text[96];
  snprintf(text, sizeof text, "W:%d/%d,G:%d/%d,R:%d/%d,T:%d/%d", (int)T_NAV_TWR_nGetWaypointCount(), MAX_WAYPOINTS,
           (int)T_NAV_TWR_nGetGroupVisibleCount(), (int)T_NAV_TWR_nGetGroupTotalCount(), (int)routes, MAX_ROUTES,
           (int)tracks, MAX_TRACKS);
  s_vData(text);
  return TRUE;
}

static BOOLEAN T_PCC_bSendAccessories(char*)
{
  bool bFound[ACCESSORY_ROWS + 1] = {};
  MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
  ctrl.cMatch = 'X';
  while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) {
    const char c2 = (char)(ctrl.id >> 8 & 0xFF), c3 = (char)(ctrl.id >> 16 & 0xFF), c4 = (char)(ctrl.id >> 24);
    if (c2 != 'X' || c3 < '0' || c3 > '9' || c4 < '0' || c4 > '9') continue;
    const int n = (c3 - '0') * 10 + (c4 - '0');
    if (n >= 1 && n <= (int)ACCESSORY_ROWS) bFound[n] = true;
  }
  std::string list;
  for (int n = 1; n <= (int)ACCESSORY_ROWS; n++) {
    if (!bFound[n]) continue;
    const char name[3] = {(char)('0' + n / 10), (char)('0' + n % 10), 0};
    list += (list.empty() ? "" : ",") + std::string(name);
  }
  if (list.empty()) s_vNak();
  else s_vData(list);
  return TRUE;
}

static BOOLEAN T_PCC_bSendSerialNum(char*)
{
  static const char* const keys[] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB", "SMDL", "SIMT"};
  std::string list;
  for (const char* k : keys) {
    U32 v = 0;
    if (s_bFetch(s_key(k), &v)) list += (list.empty() ? "" : ",") + s_item(s_key(k), v);
  }
  s_vSend("#");
  if (list.empty()) s_vNak();
  else s_vSend((list + "\r\n").c_str());
  return TRUE;
}

// ---- settings items

static BOOLEAN T_PCC_bSendSItems(char* pcArgument)
{
  const size_t n = strlen(pcArgument);
  if (n >= 4) {
    U32 v = 0;
    const FOURCHARID id = s_key(pcArgument);
    if (s_bFetch(id, &v)) s_vData(s_item(id, v));
    else s_vNak();
    return TRUE;
  }
  std::string list;
  if (n == 0) {
    MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
    ctrl.cMatch = 'S';
    while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) list += (list.empty() ? "" : ",") + s_item(ctrl.id, ctrl.data.RawData);
  }
  if (list.empty()) s_vNak();
  else s_vData(list);
  return TRUE;
}

static bool s_bHex8(const char* pc, U32* pu32)
{
  U32 v = 0;
  for (int i = 0; i < 8; i++) {
    const char c = pc[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | (U32)d;
  }
  *pu32 = v;
  return true;
}

// Groups "KEY0xVVVVVVVV", optionally separated by one ",". Only the user's settings ('S' keys)
// may be written: a task's mailbox or the system state written from outside would misroute
// mail or fake a state, and 'SSRD' (the request to restore the factory defaults at the next
// start) would wipe the owner's settings.
static bool s_bPcMayWrite(const char* pcKey) { return pcKey[0] == 'S' && s_key(pcKey) != FCC("SSRD"); }

static BOOLEAN T_PCC_bWriteSettings(char* pcArgument)
{
  const size_t n = strlen(pcArgument);
  if (n == 0 || n == 4) return T_PCC_bSendSItems(pcArgument);
  bool stored = false;
  for (size_t at = 0; at < n;) {
    if (n - at < GROUP_CHARS) {
      s_vNak();
      break;
    }
    const char* g = pcArgument + at;
    U32 v = 0;
    if (s_bPcMayWrite(g) && s_bHex8(g + 6, &v)) {
      H_DATABASE_bUpdateValueU32(s_key(g), v, P_NORMAL);
      stored = true;
      s_vAck();
    } else {
      s_vNak();
    }
    at += GROUP_CHARS;
    if (at < n && pcArgument[at] == ',') at++;
  }
  if (stored) L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  return TRUE;
}

// ---- personalisation

// Mails the settings-storage task and waits for its answer; FALSE without one.
static bool s_bPersonalMail(CMD_ID cmd, PERSONALIZATION_DATA_BLOCK* pBlock)
{
  MBOX mbox = 0;
  if (!s_bValidMailbox("TNVR", &mbox)) return false;
  MSG_WRITE_PERSONALIZED* m = (MSG_WRITE_PERSONALIZED*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->Header.Cmd = cmd;
  m->pPersonData = pBlock;
  L_SEMA_SetPending(SEMA_PC_CONNECT);
  if (L_MBOX_SendWaitTicks(mbox, &m->Header.msghdr, NORMAL_PRIORITY, SEMA_PC_CONNECT, PERSONAL_ACK_MS) != 0)
    return false;  // the mail is still the task's
  const bool ok = m->bSuccess != FALSE;
  H_MEMORY_vFree(m);
  return ok;
}

static BOOLEAN T_PCC_bPersonalize(char* pcArgument)
{
  PERSONALIZATION_DATA_BLOCK block = {};
  if (pcArgument[0] != '\0') {
    memcpy(block.au8Data, pcArgument, strnlen(pcArgument, sizeof block.au8Data));
    if (s_bPersonalMail(CMD_ID_WRITE_PERSONALIZED, &block)) s_vAck();
    else s_vNak();
    return TRUE;
  }
  if (!s_bPersonalMail(CMD_ID_READ_PERSONALIZED, &block)) {
    s_vNak();
    return TRUE;
  }
  s_vData(std::string((const char*)block.au8Data, strnlen((const char*)block.au8Data, sizeof block.au8Data)));
  return TRUE;
}

// ---- erasing

static BOOLEAN T_PCC_bWipeFlash(char* pcArgument)
{
  const bool all = strcmp(pcArgument, "ALL") == 0, nvr = strcmp(pcArgument, "NVR") == 0,
             nav = strcmp(pcArgument, "NAV") == 0;
  if (!all && !nvr && !nav) return TRUE;
  static const FOURCHARID keep[] = {FCC("TPCC"), FCC("TVUE"), FCC("TDSP"), 0};
  if (!s_pfnExitForTest.load()) U_SHUTDOWN_vShutdown(keep);
  if (all || nvr) H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  if (all || nav) {
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
  }
  s_vEnd(RESET_EXIT_STATUS, keep);
  return TRUE;
}

// ---- line speed

static void s_vBaud(U32 u32Baud)
{
  if (!s_bValidMailbox("TURT", nullptr)) return;
  U_UART_bChangeBaudRateWait(PCC_UART, u32Baud, SEMA_PC_CONNECT, BAUD_ACK_MS);
  L_CLOCK_Sleep(2);
}

// Waits (bounded) until what was sent has left the transmit queue: a speed change or a release
// of the port empties it.
static void s_vFlushTransmit(void)
{
  for (U32 waited = 0; waited < s_ms(DRAIN_MS) && L_QUEUE_Inquire(Q_TRANSMIT_UART2) > 0; waited += 2) L_CLOCK_Sleep(2);
}

static BOOLEAN T_PCC_bSetFastBaudRate(char*)
{
  s_vBaud(FAST_BAUD);
  s_vAck();
  return TRUE;
}

static BOOLEAN T_PCC_bSetNormalBaudRate(char*)
{
  s_vAck();
  s_vFlushTransmit();
  L_CLOCK_Sleep(s_ms(SPEED_PAUSE_MS));
  s_vBaud(NORMAL_BAUD);
  return TRUE;
}

// ---- navigation data

static U8 s_au8XmodemBuffer[XMODEM_BLOCK_BYTES];

// A transmission that broke off leaves the stream open: it is read to its end, which frees it.
static void s_vSendNav(XMODEM_FILL_FN pfnFill)
{
  s_vAck();
  T_NAV_DATA_vFillBufferInit();
  if (!U_XMODEM_bTransmit(PCC_UART, s_au8XmodemBuffer, sizeof s_au8XmodemBuffer, pfnFill, nullptr)) {
    log_me("[%d]%s: navigation data not sent", __LINE__, __func__);
    while (pfnFill(s_au8XmodemBuffer, nullptr) != 0) {
    }
  }
  s_nPendingByte = U_XMODEM_nTakeStrayByte();
}

static U32 s_u32FillAll(U8* p, void* pv) { return T_NAV_DATA_u32FillBufferSegment(p, pv); }
static U32 s_u32FillNoGroups(U8* p, void* pv) { return T_NAV_DATA_u32FillNoGroupBufferSegment(p, pv); }

static BOOLEAN T_PCC_bSendExGPSData(char*)
{
  s_vSendNav(s_u32FillAll);
  return TRUE;
}

static BOOLEAN T_PCC_bSendGPSData(char*)
{
  s_vSendNav(s_u32FillNoGroups);
  return TRUE;
}

static BOOLEAN s_bSaveNavBlock(U32 u32Count, U8* pu8Data, void* pParam)
{
  if (u32Count) T_NAV_DATA_vSaveBufferSegment(u32Count, pu8Data, pParam);
  return TRUE;
}

static bool s_bNavEnded;  // the stream's end was handled at the sender's end

// At the sender's end, before it is told of success: the store replaced by the stream.
static BOOLEAN s_bKeepNav(void*)
{
  s_bNavEnded = true;
  T_NAV_DATA_vSaveBufferFree();
  return T_NAV_DATA_bSaveBufferStored();
}

// The store is replaced only by a stream that arrived whole, and the PC is told the transfer
// succeeded only once the store holds it. Otherwise the store stays as it was, the PC gets the
// refusal (after XMODEM's own, a NAK to every end of transmission) and the screen says so.
static BOOLEAN T_PCC_bGetExGPSData(char*)
{
  s_vAck();
  T_NAV_DATA_vSaveBufferInit();
  s_bNavEnded = false;
  S32 size = sizeof s_au8XmodemBuffer;
  const bool stored = U_XMODEM_bReceiveAndKeep(PCC_UART, s_au8XmodemBuffer, &size, s_bSaveNavBlock, s_bKeepNav, nullptr) != FALSE;
  s_nPendingByte = U_XMODEM_nTakeStrayByte();
  if (!s_bNavEnded) T_NAV_DATA_vSaveBufferAbort();
  // The screen's note is set before the PC is told.
  s_bNavNotStored.store(!stored);
  s_bNoteOutlivesPending = !stored && s_nPendingByte >= 0;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (!stored) {
    log_me("[%d]%s: navigation data not stored; the store is kept", __LINE__, __func__);
    s_vNak();
  }
  return TRUE;
}

// ---- software load

// The file the image is received into: created anew for this load only (a planted file or link
// in its place is removed, never followed), readable by the unit alone.
static int s_nCreateUpdateFile(void)
{
  const std::string real = HP_Path(s_cUpdateFile);
  if (!HP_bMayWrite(real.c_str())) return -1;
  unlink(real.c_str());
  const int fd = open(real.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) log_me("[%d]%s: cannot create %s: %s", __LINE__, __func__, s_cUpdateFile, strerror(errno));
  return fd;
}

// A load being received: its file, and once the sender has ended, the verified version.
typedef struct {
  int fd;
  bool bEnded;     // the sender ended the file: it was checked
  U32 u32Version;  // 0 until it passed every check
} PCC_LOAD;

// Appends a received block; FALSE (the reception is cancelled) when it does not fit on the file
// system or cannot be written.
static BOOLEAN T_PCC_bSaveXmodemBlock(U32 u32Count, U8* pu8Data, void* pParam)
{
  const int fd = ((const PCC_LOAD*)pParam)->fd;
  if (u32Count == 0) return TRUE;
  struct statvfs vfs;
  if (fstatvfs(fd, &vfs) == 0 && (U64)vfs.f_bavail * vfs.f_frsize < u32Count) {
    log_me("[%d]%s: no room for the update file: reception cancelled", __LINE__, __func__);
    return FALSE;
  }
  for (U32 done = 0; done < u32Count;) {
    const ssize_t w = write(fd, pu8Data + done, u32Count - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      log_me("[%d]%s: update file write failed: %s", __LINE__, __func__, strerror(errno));
      return FALSE;
    }
    done += (U32)w;
  }
  return TRUE;
}

// How far the padding of the last block may reach back: the run of the last byte's value when
// it is a padding value (0x1A, or 0xFF of an erased-flash image), at most a block less one.
static U32 s_u32PaddingRun(int fd)
{
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size == 0) return 0;
  U8 tail[MAX_PAD_CUT + 1];
  const size_t n = (size_t)std::min<off_t>(st.st_size, (off_t)sizeof tail);
  if (pread(fd, tail, n, st.st_size - (off_t)n) != (ssize_t)n) return 0;
  const U8 last = tail[n - 1];
  if (last != XMODEM_PAD && last != 0xFF) return 0;
  U32 run = 0;
  while (run < n && run < MAX_PAD_CUT && tail[n - 1 - run] == last) run++;
  return run;
}

// The received file is checked on the unit's own copy: its signature at the longest length the
// padding allows, then its model and version. TRUE with the version when it may be installed;
// the file is then cut to that length.
static bool s_bVerifiedLoad(int fd, U32* pu32Version)
{
  U8 trailer[UPDATE_TRAILER_BYTES];
  U64 kept = 0;
  const UPDATE_CHECK e = U_UPDATE_eVerifyPadded(fd, s_u32PaddingRun(fd), &kept, trailer);
  if (e != UPDATE_VERIFIED) {
    log_me("[%d]%s: the loaded file fails its signature check (%d): refused", __LINE__, __func__, (int)e);
    return false;
  }
  if (!T_MMC_bVerifyNewCodeModel(trailer, UPDATE_TRAILER_BYTES)) {
    log_me("[%d]%s: the loaded file is for another model: refused", __LINE__, __func__);
    return false;
  }
  const U32 version = T_MMC_u32FetchNewCodeVersion(trailer, UPDATE_TRAILER_BYTES);
  if (version == 0 || version == T_MMC_u32CurrentVersionNumber()) {
    log_me("[%d]%s: the loaded file's version %u is none or the unit's own: refused", __LINE__, __func__,
           (unsigned)version);
    return false;
  }
  if (ftruncate(fd, (off_t)kept) != 0 || fsync(fd) != 0) {
    log_me("[%d]%s: the update file cannot be cut to its length: refused", __LINE__, __func__);
    return false;
  }
  *pu32Version = version;
  return true;
}

static void s_vHandOver(U32 u32Version)
{
  s_u32NewVersion.store(u32Version);
  T_MMC_vComposeUpdatingText(u32Version, s_cMessage, sizeof s_cMessage);
  H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, P_NORMAL);
  T_KEYBOARD_vRestoreFactoryDefaults();
  s_eUpdateState.store(PCC_UPDATE_REFLASH);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_MAX);
  static const FOURCHARID keep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
  if (!s_pfnExitForTest.load()) L_CLOCK_Sleep(1000);
  s_vEnd(PCC_UPDATE_EXIT_STATUS, keep);
}

// At the sender's end, before it is told of success: the whole file checked and handed over.
static BOOLEAN s_bKeepLoad(void* pParam)
{
  PCC_LOAD* load = (PCC_LOAD*)pParam;
  load->bEnded = true;
  U32 version = 0;
  if (!s_bVerifiedLoad(load->fd, &version)) return FALSE;
  if (!T_MMC_bWriteUpdateHandOver(s_cUpdateFile)) {
    log_me("[%d]%s: the hand-over file could not be written: load abandoned", __LINE__, __func__);
    return FALSE;
  }
  load->u32Version = version;
  return TRUE;
}

// Nothing changes on the unit before the received file has passed every check, and the PC is
// told the transfer succeeded only then. A load that fails its check is refused to the sender
// (XMODEM's NAK to every end of transmission, then "#NAK"); a refused or broken load leaves no
// file, and the screen says the load failed until the next command.
static BOOLEAN T_PCC_bStartReFlash(char*)
{
  PCC_LOAD load = {s_nCreateUpdateFile(), false, 0};
  if (load.fd < 0) return TRUE;
  s_vBaud(FAST_BAUD);
  s_vAck();
  s_eUpdateState.store(PCC_UPDATE_DOWNLOAD);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  S32 size = sizeof s_au8XmodemBuffer;
  const bool received = U_XMODEM_bReceiveAndKeep(PCC_UART, s_au8XmodemBuffer, &size, T_PCC_bSaveXmodemBlock, s_bKeepLoad, &load) != FALSE;
  s_nPendingByte = U_XMODEM_nTakeStrayByte();
  close(load.fd);
  if (received) {
    s_vHandOver(load.u32Version);
    return TRUE;
  }
  unlink(HP_Path(s_cUpdateFile).c_str());
  // The screen says so before the PC is told, so that what the PC sees next is the refusal shown.
  s_eUpdateState.store(PCC_UPDATE_REFUSED);
  s_bNoteOutlivesPending = s_nPendingByte >= 0;
  H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_LOW);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (load.bEnded) {
    s_vNak();
  } else {
    log_me("[%d]%s: software reception failed", __LINE__, __func__);
  }
  return TRUE;
}

// ---- mode

static BOOLEAN T_PCC_bQuit(char*)
{
  s_vAck();
  return FALSE;
}

static const PCC_COMMAND s_tLookupCommand[] = {
    {T_PCC_bSendAccessories, 'A', FALSE}, {T_PCC_bStartReFlash, 'B', FALSE},
    {T_PCC_bFetchNavNVRAMVer, 'C', FALSE}, {T_PCC_bGetGPSData, 'G', FALSE},
    {T_PCC_bGetNavDataSpace, 'I', FALSE}, {T_PCC_bSendModel, 'M', FALSE},
    {T_PCC_bPersonalize, 'P', TRUE},       {T_PCC_bQuit, 'Q', FALSE},
    {T_PCC_bSendSItems, 'R', TRUE},        {T_PCC_bSendSerialNum, 'S', FALSE},
    {T_PCC_bSendTest, 'T', FALSE},         {T_PCC_bSendVersion, 'V', FALSE},
    {T_PCC_bWipeFlash, 'W', TRUE},         {T_PCC_bSetFastBaudRate, 'b', FALSE},
    {T_PCC_bFetchNavVersions, 'c', FALSE}, {T_PCC_bStartReFlash, 'd', FALSE},
    {T_PCC_bSendGPSData, 'g', TRUE},       {T_PCC_bSetNormalBaudRate, 'n', FALSE},
    {T_PCC_bWriteSettings, 's', TRUE},     {T_PCC_bGetExGPSData, 'E', FALSE},
    {T_PCC_bSendExGPSData, 'e', TRUE},
};

static const PCC_COMMAND* s_pFind(U8 u8Code)
{
  for (const PCC_COMMAND& c : s_tLookupCommand)
    if (c.u8FunctionCode == u8Code) return &c;
  return nullptr;
}

static bool s_bLineEnd(U8 b) { return b == '\r' || b == '\n'; }

static void s_vRunWithArgument(void)
{
  s_pcArgument[s_u32ArgumentLength] = '\0';
  s_pCommand->pFunction(s_pcArgument);
  H_MEMORY_vFree(s_pcArgument);
  s_pcArgument = nullptr;
  s_eRxState = RX_WAIT_PREFIX;
}

// The next command takes the failed import's or load's message away.
static void s_vTakeNotesAway(void)
{
  s_bNavNotStored.store(false);
  if (s_eUpdateState.load() == PCC_UPDATE_REFUSED) {
    s_eUpdateState.store(PCC_UPDATE_NONE);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
}

static void s_vReceiveByte(U8 b)
{
  switch (s_eRxState) {
    case RX_WAIT_PREFIX:
      if (b == '#') s_eRxState = RX_WAIT_COMMAND;
      break;
    case RX_WAIT_COMMAND:
      s_pCommand = s_pFind(b);
      if (s_bNoteOutlivesPending) s_bNoteOutlivesPending = false;
      else s_vTakeNotesAway();
      if (s_pCommand == nullptr) {
        s_vNak();
        s_eRxState = RX_WAIT_PREFIX;
      } else if (s_pCommand->bHasData) {
        s_pcArgument = (char*)H_MEMORY_pvMalloc(PCC_ARGUMENT_BYTES);
        s_u32ArgumentLength = 0;
        s_eRxState = RX_WAIT_DATA;
      } else {
        s_eRxState = RX_WAIT_CR;
      }
      break;
    case RX_WAIT_DATA:
      // the 512th character ends the argument as a line end would (and is dropped)
      if (s_bLineEnd(b) || s_u32ArgumentLength >= PCC_ARGUMENT_BYTES - 1) s_vRunWithArgument();
      else s_pcArgument[s_u32ArgumentLength++] = (char)b;
      break;
    case RX_WAIT_CR:
      if (s_bLineEnd(b)) s_bLastResult = s_pCommand->pFunction(nullptr);
      s_eRxState = RX_WAIT_PREFIX;
      break;
  }
}

// The next byte for the receiver: one a transfer read past its end first.
static bool s_bNextByte(U8* pu8Byte)
{
  if (s_nPendingByte >= 0) {
    *pu8Byte = (U8)s_nPendingByte;
    s_nPendingByte = -1;
    return true;
  }
  return L_QUEUE_Get(Q_RECEIVE_UART2, pu8Byte) == 0;
}

BOOLEAN T_PCC_bReceiveBytes(void)
{
  U8 b;
  s_bLastResult = TRUE;
  while (s_bNextByte(&b)) {
    s_vReceiveByte(b);
    if (!s_bLastResult) return FALSE;
  }
  return TRUE;
}

static U32 s_u32Fetch(const char (&key)[5], U32 u32Default)
{
  U32 v = u32Default;
  return s_bFetch(FCC(key), &v) ? v : u32Default;
}

void T_PCC_vSetPCConnectMode(void)
{
  if (s_bFirstOn) {
    s_u32PreviousSystemState = s_u32Fetch("CCST", STATE_NORMAL_RUN);
    s_u32PreviousView = s_u32Fetch("CVEW", 0);
    s_bFirstOn = false;
  }
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PC_CONNECT, P_NORMAL);
  U_KEYBOARD_bRegisterKeys(M_PCCOM, PC_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_PC_CONNECT);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVPC"), TRUE, P_NORMAL, D_UNKNOWN, PC_Connect, DB_NEVER_STALE);
  H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_LOW);
  U_VIEW_bRegisterLayer(T_PCC_vDrawScreen, PC_CONNECT_VIEW, USED_BY_NONE, 0, FCC("SVPC"), TRUE, nullptr, nullptr,
                        nullptr);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), PC_CONNECT_VIEW, s_u32PreviousSystemState == STATE_PC_CONNECT ? 1 : P_NORMAL);
  if (!H_DATABASE_bFetch(FCC("CGRP"), nullptr, nullptr, nullptr)) H_DATABASE_bUpdateValueU32(FCC("CGRP"), 0, P_NORMAL);
  s_bShowWarningWindow.store(false);
  L_SEMA_Signal(SEMA_CLEAR_ALARMS);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_bActive = true;
}

// A unit started in PC-connect mode stays in it.
static void s_vLeavePCConnectMode(void)
{
  if (s_u32PreviousSystemState == STATE_PC_CONNECT) return;
  // The view first: the view task takes it as chosen before the screen moves off the PC Connect
  // view (its move would overwrite the choice) and before the state's change registers the sonar
  // views again (the chosen view then comes back once they are there).
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), s_u32PreviousView, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), s_u32PreviousSystemState, P_NORMAL);
  s_bFirstOn = true;
  H_DATABASE_bUpdateValueBoolean(FCC("SVPC"), FALSE, P_NORMAL);
  U_VIEW_bUnRegisterLayer(PC_CONNECT_VIEW);
  U_KEYBOARD_bUnregisterKeys(M_PCCOM, PC_KEYS);
  s_vFlushTransmit();  // the acknowledgement goes out before the port is released
  U_UART_bReleaseChannel(PCC_UART, FALSE);
  L_SEMA_Signal(SEMA_CLEAR_ALARMS);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  s_bActive = false;
}

void T_PCC_vRestoreFactoryDefaults(void)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  MULTI_FETCH_CONTROL_STRUCTURE ctrl = {};
  ctrl.cMatch = 'T';
  while (H_DATABASE_bFetchNextBeginningWith(&ctrl)) {
    const MBOX mbox = (MBOX)ctrl.data.u32Val;
    if (mbox == M_KEYB || mbox <= 0 || mbox > NUM_MBOXES) continue;
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *m);
    memset(m, 0, sizeof *m);
    m->Cmd = CMD_ID_RESET_POS;
    L_MBOX_Send(mbox, &m->msghdr, NORMAL_PRIORITY, 0);
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// ---- screen

static const FONT_DEF* s_pFont(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

static void s_vStepLight(int* pnLevel, int nLast)
{
  H_BACKLIGHT_vChangeIntensity((U32)*pnLevel);
  if (++*pnLevel > nLast) *pnLevel = LIGHT_FIRST;
}

void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  G_BMP_vSet(pBitmap, gCOLOR_pcolColorTable[COLOR_BACKGROUND]);
  U_DIALOG_vDrawDialogGenericNotification(pBitmap, PC_Connect[nCurrentLanguage()]);
  if (s_bShowWarningWindow.load()) {
    char text[2 * sizeof s_cWarning + 2];
    U_WSTRING_vAscii2Unicode(text, s_cWarning, sizeof text, FALSE);
    U_DIALOG_vDrawDialog(pBitmap, text, s_pFont(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
    s_vStepLight(&s_nLightIndex, WARNING_LIGHT_LAST);
  }
  if (s_bNavNotStored.load())
    U_DIALOG_vDrawDialog(pBitmap, Nav_Data_Not_Stored[nCurrentLanguage()], s_pFont(), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_SCREEN_CENTER);
  const PCC_UPDATE e = s_eUpdateState.load();
  if (e == PCC_UPDATE_REFUSED) {
    U_DIALOG_vDrawDialog(pBitmap, Software_Download_Failed[nCurrentLanguage()], s_pFont(), nullptr, nullptr,
                         JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
  } else if (e == PCC_UPDATE_DOWNLOAD || e == PCC_UPDATE_REFLASH) {
    const char* text = e == PCC_UPDATE_DOWNLOAD ? Software_Downloading[nCurrentLanguage()] : s_cMessage;
    U_DIALOG_vDrawDialog(pBitmap, text, s_pFont(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
    s_vStepLight(&s_nBacklight, LOAD_LIGHT_LAST);
  } else if (!s_bShowWarningWindow.load()) {
    static bool s_bLowSet = false;
    if (!s_bLowSet) H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_LOW);
    s_bLowSet = true;
  }
}

PCC_UPDATE T_PCC_eUpdateState(void) { return s_eUpdateState.load(); }

// ---- task

static void s_vHandleMail(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_PCCOM)) {
    const GENERIC_MESSAGE* m = (const GENERIC_MESSAGE*)mail;
    if (m->Cmd == CMD_ID_KEY_CHANGE) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    else if (m->Cmd == CMD_ID_RUN_SYSTEM && s_u32Fetch("CCST", 0) == STATE_PC_CONNECT) T_PCC_vSetPCConnectMode();
    H_MEMORY_vDumpMail(mail);
  }
}

void T_PCC_vMain(void)
{
  SEMA waitList[] = {SEMA_MBOX_PCC, SEMA_PC_CONNECT, 0, 0};
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_bShowWarningWindow.store(false);
  L_MBOX_DefineSema(M_PCCOM, SEMA_MBOX_PCC);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TPCC"), M_PCCOM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the PC Connect Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  U_UART_bRegisterForChannel(PCC_UART, '#', SEMA_PC_CONNECT);
  for (;;) {
    waitList[2] = s_bActive ? SEMA_QUEUE_RX2 : 0;
    const SEMA fired = L_SEMA_WaitMultiple(waitList);
    if (fired == SEMA_MBOX_PCC) s_vHandleMail();
    else if (fired == SEMA_PC_CONNECT) T_PCC_vSetPCConnectMode();
    else if (fired == SEMA_QUEUE_RX2 && !T_PCC_bReceiveBytes()) s_vLeavePCConnectMode();
  }
}

void T_PCC_vSetExitForTest(T_PCC_EXIT_FN pfnExit) { s_pfnExitForTest.store(pfnExit); }
void T_PCC_vSetTimeScaleForTest(U32 u32Divisor) { s_u32TimeDivisor.store(u32Divisor ? u32Divisor : 1); }

void T_PCC_vResetForTest(void)
{
  if (s_pcArgument) H_MEMORY_vFree(s_pcArgument);
  s_pcArgument = nullptr;
  s_eRxState = RX_WAIT_PREFIX;
  s_bNoteOutlivesPending = false;
  s_bFirstOn = true;
  s_bActive = false;
  s_bShowWarningWindow.store(false);
  s_eUpdateState.store(PCC_UPDATE_NONE);
}
