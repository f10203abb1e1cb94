// The accessory update server (see the header).
#include "t_eth_updater.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "g_truetype.h"
#include "gsocket.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_startup.h"
#include "u_acc_seam.h"
#include "u_anchor_profiles.h"
#include "u_corvio.h"
#include "u_crc16.h"
#include "u_dialog.h"
#include "u_keyboard.h"
#include "u_shutdown.h"
#include "u_view.h"
#include "u_wstring.h"

enum : U32 {
  ROWS = END_UPDATES,
  FILE_BLOCK = 4096,
  MESSAGE_BYTES = 600,
  FIRST_TICK_MS = 5000,
  AFTER_DELIVERY_MS = 10000,
  AFTER_FAILURE_MS = 5000,
  PILOT_TICK_MS = 1000,
  CORVIO_WAIT_MS = 6000,
  CORVIO_EXCHANGE_LIMIT_MS = 300000,  // the longest conversation one autopilot connection may hold
  CORVIO_MAX_WAITS = 10,              // "wait" messages one conversation may send
  CORVIO_TRIES = 3,                   // deliveries of one file the motor may fail before it is given up
  REFUSED_LOG_EVERY = 100,
  DIALOG_KEYS = 0x1FFEF,
  CURSOR_KEY = 0x10,
  WTIM_VALUE = 0x4D113F80,
  URL_CONSTANT = 0x4D425CE7,
  URL_BYTES = 256,
  VERSION_MARKER_BYTES = 8,
  CORVIO_VERSION_OFFSET = 132,
  NAME_COMPARE_BYTES = 30,
  SERVE_TICK_MS = 200,  // a wait of the serving takes its mail after each idle tick this long
};

static const char s_cDownloadDir[] = "/usr/korvel/download/";
static const char s_cAuthority[] = "vornalith";
static const char s_acVersionMarker[VERSION_MARKER_BYTES] = {'@', 'V', '@', 'e', '@', 'r', '@', '\0'};

static const ARRAY_OF_STRING_PTRS s_txtGateway = U_WSTRING_TEXT27("NMEA2K Gateway");
static const ARRAY_OF_STRING_PTRS s_txtScanvue = U_WSTRING_TEXT27("360 Scanvue");
static const ARRAY_OF_STRING_PTRS s_txtRemote = U_WSTRING_TEXT27("Corvio Remote");
static const ARRAY_OF_STRING_PTRS s_txtController = U_WSTRING_TEXT27("Corvio Controller");
static const ARRAY_OF_STRING_PTRS s_txtVarek = U_WSTRING_TEXT27("Bluetooth Varek");
static const ARRAY_OF_STRING_PTRS s_txtSkarvo = U_WSTRING_TEXT27("Bluetooth Skarvo");
static const ARRAY_OF_STRING_PTRS s_txtPellorLink = U_WSTRING_TEXT27("PellorLink");
static const ARRAY_OF_STRING_PTRS s_txtQuery = U_WSTRING_TEXT27(
    "Are you sure you want to replace {XXXXXX} accessory software version #.### with version #.### from MMC/SD card?");
static const ARRAY_OF_STRING_PTRS s_txtUpdating = U_WSTRING_TEXT27("Updating Accessory:  {XXXXXX}");
static const ARRAY_OF_STRING_PTRS s_txtFinished = U_WSTRING_TEXT27("Update Successful!");
static const ARRAY_OF_STRING_PTRS s_txtFailed = U_WSTRING_TEXT27("Software Download Failed");
static const ARRAY_OF_STRING_PTRS s_txtVarekDetected =
    U_WSTRING_TEXT27("BT Varek Software Detected. Connect to Varek in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtSkarvoDetected =
    U_WSTRING_TEXT27("BT Skarvo Software Detected. Connect to Skarvo in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtVarekDeployed = U_WSTRING_TEXT27(
    "Varek must be fully retracted before BT Varek software can be updated. Retract Varek and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtVareksDeployed = U_WSTRING_TEXT27(
    "Both Vareks must be fully retracted before BT Varek software can be updated. Retract Vareks and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelActive = U_WSTRING_TEXT27(
    "All downriggers must be halted before Pellor software can be updated. Stop all downriggers and reinsert SD card.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelDetected =
    U_WSTRING_TEXT27("Pellor Downrigger Software Detected. Connect via PellorLink in order to update software.");
static const ARRAY_OF_STRING_PTRS s_txtQuandelRemote = U_WSTRING_TEXT27(
    "Pellor Downrigger Software Detected. Please insert SD card into control head directly connected via PellorLink.");
static const ARRAY_OF_STRING_PTRS s_txtConfirm = U_WSTRING_TEXT27("Confirm:");
static const ARRAY_OF_STRING_PTRS s_txtNo = U_WSTRING_TEXT27("No");
static const ARRAY_OF_STRING_PTRS s_txtYes = U_WSTRING_TEXT27("Yes");
static const ARRAY_OF_STRING_PTRS s_txtConfirm2 = U_WSTRING_TEXT27("Confirm");

typedef struct {
  ETH_UPDATE_TYPE accType;
  U32 magicNum;
  const char* updateName;
  const char* clientName;
  const ARRAY_OF_STRING_PTRS* pDispName;
  U32 updateVersion;
  U32 fileSize;
  FILE* pFile;
  std::string path;  // board path of the open file
  bool bQueried;
  bool bClientReady;
  U32 clientVersion;
  U16 crcVal;
  U32 failedTries;  // deliveries of the open file that did not arrive
} ETH_UPDATE_INFO;

// The rows, the registered row and the state: the task and the Bluetooth layer's chunk
// callbacks change them, each under the lock. The view task reads the state, the registered
// row and the message text whole (atomics; the text is not drawn while it is rewritten).
static std::recursive_mutex s_lock;
static ETH_UPDATE_INFO s_UpdateInfo[ROWS] = {
    {NO_UPDATE, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {NMEA2K, 110, "ethhost", "service:ethacc.vornalith", &s_txtGateway, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {MSS, 337, "msshost", "service:mssacc.vornalith", &s_txtScanvue, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {KX2R, 347, nullptr, nullptr, &s_txtRemote, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {KX2C, 346, nullptr, nullptr, &s_txtController, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {KX3C, 452, nullptr, nullptr, &s_txtController, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {KX3R, 453, nullptr, nullptr, &s_txtRemote, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {VAREK, 610, nullptr, nullptr, &s_txtVarek, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {SKARVO, 644, nullptr, nullptr, &s_txtSkarvo, 0, 0, nullptr, {}, false, false, 0, 0, 0},
    {QUANDEL, 645, nullptr, nullptr, &s_txtPellorLink, 0, 0, nullptr, {}, false, false, 0, 0, 0},
};
static std::atomic<ETH_UPDATE_STATE> s_eUpdateState{SEARCHING};
static std::atomic<S32> s_s8RegisteredIndex{0};
static std::atomic<VAREK_UPDATE_STATE> s_eVarekUpdateState{VAREK_STATE_NONE};
static std::atomic<QUANDEL_UPDATE_STATE> s_eQuandelUpdateState{QUANDEL_UPDATE_STATE_NONE};
static char s_cMessage[MESSAGE_BYTES];
static std::atomic<S32> s_numLines{-1};
static TIMER_INFO* s_pEUTimer;
static U32 s_u32CorvioVersion = 2;
static U32 s_u32RegisteredVersion;
static bool s_bServing;          // the file is being served on port 50001
static bool s_bServeAbandoned;   // mail during the serving asked to give it up
static std::atomic<bool> s_bShutdown{false};

// The autopilot road. The service takes a connection only while the unit has asked its linked
// motor to fetch its software (s_u32CorvioFetchPeer, the motor's address then) and only from that
// address: its port is open only then, and anyone else is refused at once.
static bool s_bCorvioSvcRegistered;
static int s_nCorvioListenSocket = -1;
static int s_nCorvioClientSocket = -1;
static S32 s_nCorvioClientTimeout;
static S32 s_eCorvioState;
static U32 s_u32CorvioFetchPeer;  // network order; 0: no fetch asked
static U32 s_u32CorvioRefused;
static U64 s_qwCorvioExchangeEnd;
static U32 s_u32CorvioWaits;
static std::atomic<U32> s_u32CorvioLimitMs{CORVIO_EXCHANGE_LIMIT_MS};
static std::atomic<int (*)(void)> s_pfnCorvioListen{nullptr};

static std::atomic<const T_ETH_UPDATER_BT_CALLS*> s_pBt{nullptr};
static std::atomic<const T_ETH_UPDATER_SLP_CALLS*> s_pSlp{nullptr};
static std::atomic<int (*)(void)> s_pfnListen{nullptr};
static std::atomic<U32> s_u32ServeWaitMs{ETH_UPDATE_WAIT_LIMIT_MS}, s_u32SettleMs{1000};

void T_ETH_UPDATER_vSetBluetoothCalls(const T_ETH_UPDATER_BT_CALLS* pCalls) { s_pBt.store(pCalls); }
void T_ETH_UPDATER_vSetSlpForTest(const T_ETH_UPDATER_SLP_CALLS* pCalls) { s_pSlp.store(pCalls); }
void T_ETH_UPDATER_vSetListenForTest(int (*pfnListen)(void)) { s_pfnListen.store(pfnListen); }
void T_ETH_UPDATER_vSetCorvioListenForTest(int (*pfnListen)(void)) { s_pfnCorvioListen.store(pfnListen); }
void T_ETH_UPDATER_vSetCorvioLimitForTest(U32 u32ExchangeMs)
{
  s_u32CorvioLimitMs.store(u32ExchangeMs ? u32ExchangeMs : (U32)CORVIO_EXCHANGE_LIMIT_MS);
}
void T_ETH_UPDATER_vSetWaitsForTest(U32 u32ServeWaitMs, U32 u32SettleMs)
{
  s_u32ServeWaitMs.store(u32ServeWaitMs ? u32ServeWaitMs : (U32)ETH_UPDATE_WAIT_LIMIT_MS);
  s_u32SettleMs.store(u32ServeWaitMs ? u32SettleMs : 1000);
}

#define BT_ASK(member, fallback, ...)                                              \
  ([&]() {                                                                         \
    const T_ETH_UPDATER_BT_CALLS* pBt_ = s_pBt.load();                             \
    return pBt_ != nullptr && pBt_->member != nullptr ? pBt_->member(__VA_ARGS__) : (fallback); \
  }())

// ---- settings

static bool s_bItem(const char (&k)[5])
{
  BOOLEAN v = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC(k), &v, &bValid, nullptr) && bValid && v;
}
static U32 s_u32Item(const char (&k)[5], U32 u32Default)
{
  U32 v = u32Default;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(FCC(k), &v, &bValid, nullptr) && bValid ? v : u32Default;
}

static void s_vSleepMs(U32 ms)
{
  if (ms) usleep(ms * 1000);
}

static void s_vRestartTimer(U32 ms) { s_pEUTimer = L_TIMER_Start(s_pEUTimer, ms, 0, SEMA_TIMER_ETHUPDATE); }
static void s_vRedraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// ---- files, URLs and messages

static bool s_bMagicAt(const U8* pu8Head, size_t n, U32 u32Magic)
{
  static const U8 tag[5] = {'X', 'Y', 'Z', 'Z', 'Y'};
  for (size_t i = 0; i + 9 <= n; i++)
    if (memcmp(pu8Head + i, tag, 5) == 0 && L_BYTES_u32GetLE(pu8Head + i + 5) == u32Magic) return true;
  return false;
}

static bool s_bCorvioPackage(const U8* pu8Head, size_t n) { return n >= 6 && memcmp(pu8Head, "Corvio", 6) == 0; }

static U32 s_u32Magic(ETH_UPDATE_TYPE eRow) { return eRow > NO_UPDATE && eRow < END_UPDATES ? s_UpdateInfo[eRow].magicNum : 0; }

BOOLEAN T_ETH_UPDATER_bFileOfRow(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes)
{
  if (pu8Head == nullptr || eRow <= NO_UPDATE || eRow >= END_UPDATES) return FALSE;
  const size_t n = nBytes < (size_t)ETH_UPDATE_HEAD_BYTES ? nBytes : (size_t)ETH_UPDATE_HEAD_BYTES;
  if (s_bMagicAt(pu8Head, n, s_u32Magic(eRow))) return TRUE;
  return eRow == KX3R && s_bCorvioPackage(pu8Head, n) && s_bMagicAt(pu8Head, n, s_u32Magic(KX3C)) ? TRUE : FALSE;
}

U32 T_ETH_UPDATER_u32FileVersion(ETH_UPDATE_TYPE eRow, const U8* pu8Head, size_t nBytes)
{
  const size_t n = nBytes < (size_t)ETH_UPDATE_HEAD_BYTES ? nBytes : (size_t)ETH_UPDATE_HEAD_BYTES;
  if (pu8Head == nullptr) return ETH_UPDATE_NO_VERSION;
  if (eRow == KX3R && s_bCorvioPackage(pu8Head, n))
    return n >= CORVIO_VERSION_OFFSET + 4 ? L_BYTES_u32GetLE(pu8Head + CORVIO_VERSION_OFFSET) : ETH_UPDATE_NO_VERSION;
  if (n < VERSION_MARKER_BYTES + 5) return ETH_UPDATE_NO_VERSION;
  for (size_t i = 0; i + VERSION_MARKER_BYTES + 4 <= n; i++)
    if (memcmp(pu8Head + i, s_acVersionMarker, VERSION_MARKER_BYTES) == 0) return L_BYTES_u32GetLE(pu8Head + i + VERSION_MARKER_BYTES);
  return ETH_UPDATE_NO_VERSION;
}

U16 T_ETH_UPDATER_u16Crc(const U8* pu8Data, size_t nBytes, U16 u16Crc)
{
  for (size_t i = 0; i < nBytes; i++) u16Crc = U_CRC16_u16CrcByte(pu8Data[i], u16Crc);
  return u16Crc;
}

BOOLEAN T_ETH_UPDATER_bClientUrlVersion(const char* pcUrl, const char* pcClientName, U32* pu32Version)
{
  if (pcUrl == nullptr || pcClientName == nullptr) return FALSE;
  const size_t n = strlen(pcClientName);
  if (strncmp(pcUrl, pcClientName, n) != 0) return FALSE;
  const char* p = pcUrl + n;
  if (p[0] != ':') return FALSE;
  for (int i = 1; i <= 4; i++)
    if (p[i] < '0' || p[i] > '9') return FALSE;
  if (p[5] != ':') return FALSE;
  if (pu32Version) *pu32Version = (U32)((p[1] - '0') * 1000 + (p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0'));
  return TRUE;
}

void T_ETH_UPDATER_vServiceUrl(const char* pcName, U32 u32Version, U32 u32Size, U16 u16Crc, const char* pcAddress,
                               char* pcOut, size_t nOut)
{
  snprintf(pcOut, nOut, "service:%s.%s:%04u:%08u:%08x:%08x://%s,%d", pcName ? pcName : "", s_cAuthority,
           (unsigned)u32Version, (unsigned)u32Size, (unsigned)u16Crc, (unsigned)URL_CONSTANT, pcAddress ? pcAddress : "",
           (int)ETH_UPDATE_SERVE_PORT);
}

void T_ETH_UPDATER_vPackMsg(const CORVIO_UPDMSG* pMsg, U8 au8Out[CORVIO_UPDMSG_BYTES])
{
  memcpy(au8Out, "KXsw", 4);
  au8Out[4] = pMsg->u8MsgId;
  au8Out[5] = pMsg->u8File;
  L_BYTES_vPut16LE(au8Out + 6, pMsg->u16Version);
  L_BYTES_vPut32LE(au8Out + 8, pMsg->u32Length);
}

void T_ETH_UPDATER_vUnpackMsg(const U8 au8In[CORVIO_UPDMSG_BYTES], CORVIO_UPDMSG* pMsg)
{
  pMsg->u32Flag = L_BYTES_u32GetLE(au8In);
  pMsg->u8MsgId = au8In[4];
  pMsg->u8File = au8In[5];
  pMsg->u16Version = L_BYTES_u16GetLE(au8In + 6);
  pMsg->u32Length = L_BYTES_u32GetLE(au8In + 8);
}

// ---- texts and drawing

static const char* s_pcName(const ETH_UPDATE_INFO& r) { return r.pDispName ? (*r.pDispName)[nCurrentLanguage()] : ""; }

static void s_vVersionText(U32 v, char* pOut, size_t n) { snprintf(pOut, n, "%1d.%03d", (int)(v / 1000), (int)(v % 1000)); }

// The text with "{...}" replaced by the row's name and each "#.###" by the next version.
static void s_vCompose(const ARRAY_OF_STRING_PTRS& text, const ETH_UPDATE_INFO* pRow, U32 u32First, U32 u32Second)
{
  char a[16], b[16];
  s_vVersionText(u32First, a, sizeof a);
  s_vVersionText(u32Second, b, sizeof b);
  s_numLines.store(-1);
  memset(s_cMessage, 0, sizeof s_cMessage);
  const char* name = pRow ? s_pcName(*pRow) : "";
  if (U_WSTRING_bIsUnicodeLanguage()) {
    // In two steps: the braces and what stands between them take the name in the language's own
    // 16-bit text, whole (the rest copied as it stands); then each "#.###" takes a version. One
    // step over all three would cut the name and end the text at the first version, since the
    // brace form looks for a closing brace after every argument.
    static const char s_acNoName[2] = {0, 0};
    char named[MESSAGE_BYTES] = {};
    const char* const pName[] = {pRow && pRow->pDispName ? name : s_acNoName};
    U_WSTRING_vReplaceCrossHatchWithWString(text[nCurrentLanguage()], named, pName, 1, FALSE, TRUE);
    const char* const versions[] = {a, b};
    U_WSTRING_vReplaceCrossHatchWithNString(named, s_cMessage, versions, 2, TRUE, FALSE);
  } else {
    const char* const versions[] = {a, b};
    int used = 0;
    size_t out = 0;
    for (const char* p = text[nCurrentLanguage()]; *p && out + 1 < sizeof s_cMessage;) {
      const char* arg = nullptr;
      if (*p == '{' && strchr(p, '}')) arg = name, p = strchr(p, '}') + 1;
      else if (used < 2 && strncmp(p, "#.###", 5) == 0) arg = versions[used++], p += 5;
      if (arg == nullptr) {
        s_cMessage[out++] = *p++;
        continue;
      }
      out += (size_t)snprintf(s_cMessage + out, sizeof s_cMessage - out, "%s", arg);
      if (out >= sizeof s_cMessage) out = sizeof s_cMessage - 1;
    }
    s_cMessage[out] = '\0';
  }
  s_numLines.store(0);
}

static const FONT_DEF* s_pFont17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}
static const FONT_DEF* s_pFont14(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
}

static const ETH_UPDATE_INFO* s_pRegistered(void)
{
  const S32 i = s_s8RegisteredIndex.load();
  return i > 0 && i < (S32)ROWS ? &s_UpdateInfo[i] : nullptr;
}

static void s_vDrawStatus(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const int lang = nCurrentLanguage();
  switch (s_eUpdateState.load()) {
    case QUERYING:
      if (s_numLines.load() == -1) return;
      U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[lang], s_cMessage, s_pFont17(), s_txtNo[lang], s_txtYes[lang],
                                      JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
      return;
    case UPDATING:
    case FINISHED_UPDATING:
    case ERROR_UPDATING:
      if (s_numLines.load() == -1) return;
      U_DIALOG_vDrawDialog(pBitmap, s_cMessage, s_pFont14(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
      return;
    default: return;
  }
}

static void s_vDrawNotice(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (s_numLines.load() == -1) return;
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, nullptr, s_cMessage, s_pFont17(), "", s_txtConfirm2[nCurrentLanguage()],
                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, TRUE, FALSE, 0);
}

// The status text of a state that shows one.
static void s_vSetState(ETH_UPDATE_STATE e)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_eUpdateState.store(e);
  const ETH_UPDATE_INFO* pRow = s_pRegistered();
  if (e == UPDATING) s_vCompose(s_txtUpdating, pRow, 0, 0);
  else if (e == FINISHED_UPDATING) s_vCompose(s_txtFinished, pRow, 0, 0);
  else if (e == ERROR_UPDATING) s_vCompose(s_txtFailed, pRow, 0, 0);
}

static void s_vShowLayer(DRAW_FUNCTION* pfnDraw)
{
  U_VIEW_bRegisterLayer(pfnDraw, ETH_CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  s_vRedraw();
}

static void s_vRegisterKeys(KEY_USAGE usage)
{
  U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, DIALOG_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, usage);
  U_KEYBOARD_bRegisterKeys(M_ETHUPDATE, CURSOR_KEY, KEY_DOWN, TRUE, TRUE, CURSOR_4, usage);
}

// ---- rows

static void s_vCloseRow(ETH_UPDATE_INFO& r)
{
  if (r.pFile) {
    log_me("[%d]%s: call FS_FCLOSE(0x%x)", __LINE__, __func__, (unsigned)(uintptr_t)r.pFile);
    fclose(r.pFile);
  }
  r.pFile = nullptr;
  r.path.clear();
}

void T_ETH_UPDATER_vResetRows(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (s_bServing) {  // the file being served stays open until the serving has ended
    s_bServeAbandoned = true;
    return;
  }
  for (ETH_UPDATE_INFO& r : s_UpdateInfo) {
    s_vCloseRow(r);
    r.updateVersion = r.fileSize = r.failedTries = 0;
    r.bQueried = false;
  }
}

// The row is no longer registered; a delivery that did not end goes back to searching.
static void s_vRelease(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_s8RegisteredIndex.store(0);
  const ETH_UPDATE_STATE e = s_eUpdateState.load();
  if (e != FINISHED_UPDATING && e != ERROR_UPDATING) s_eUpdateState.store(SEARCHING);
}

static S32 s_anchorRow(void);
// The anchor row of the generation not fitted.
static bool s_bAnchorRowSkipped(U32 row) { return (row == VAREK || row == SKARVO) && (S32)row != s_anchorRow(); }

static bool s_bCorvioRow(S32 row) { return row >= KX2R && row <= KX3R; }

// ---- finding files

static bool s_bCandidateName(const char* pcName)
{
  const size_t n = strlen(pcName);
  return n >= 4 && (strcasecmp(pcName + n - 4, ".BIN") == 0 || strcasecmp(pcName + n - 4, ".CBN") == 0);
}

// The first file of the row's kind in the directory, opened into the row with its size,
// version and CRC.
static bool s_bFindFile(ETH_UPDATE_INFO& r, const std::string& dir)
{
  DIR* d = opendir(HP_Path(dir.c_str()).c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (!found) {
    struct dirent* e = readdir(d);
    if (e == nullptr) break;
    if (!s_bCandidateName(e->d_name)) continue;
    const std::string board = dir + e->d_name;
    const int fd = open(HP_Path(board.c_str()).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
      close(fd);
      continue;
    }
    log_me("open file: %s", board.c_str());
    U8 head[ETH_UPDATE_HEAD_BYTES];
    if (fread(head, 1, sizeof head, f) != sizeof head || !T_ETH_UPDATER_bFileOfRow(r.accType, head, sizeof head)) {
      fclose(f);
      continue;
    }
    U16 crc = 0;
    std::vector<U8> block(FILE_BLOCK);
    rewind(f);
    for (size_t n; (n = fread(block.data(), 1, block.size(), f)) > 0;) crc = T_ETH_UPDATER_u16Crc(block.data(), n, crc);
    rewind(f);
    r.pFile = f;
    r.path = board;
    r.fileSize = (U32)st.st_size;
    r.updateVersion = T_ETH_UPDATER_u32FileVersion(r.accType, head, sizeof head);
    r.crcVal = crc;
    found = true;
  }
  closedir(d);
  return found;
}

static void s_vCheckClientFileReady(S32 row);

// A notice for the row (anchors, downriggers): the row registered, the keys taken.
static void s_vNotice(S32 row, const ARRAY_OF_STRING_PTRS& text)
{
  s_s8RegisteredIndex.store(row);
  s_vCompose(text, &s_UpdateInfo[row], 0, 0);
  s_vRegisterKeys(REGISTER_DIALOG_BOX);
  s_vShowLayer(s_vDrawNotice);
}

static const ARRAY_OF_STRING_PTRS& s_deployedText(void)
{
  static const ARRAY_OF_STRING_PTRS s_empty = U_WSTRING_TEXT27("");
  const U32 found = s_u32Item("STAS", 0);
  return found == 1 ? s_txtVarekDeployed : found == 2 ? s_txtVareksDeployed : s_empty;
}

// An anchor file: a notice when the anchor cannot take it here, else decided; TRUE when counted.
static bool s_bAnchorFile(U32 row)
{
  const bool remote = s_bItem("YBTT"), here = s_bItem("IBTT");
  const bool older = !U_ANCHOR_PROFILES_bNewerFitted();
  if (remote && !here) {
    s_eVarekUpdateState.store(VAREK_STATE_NOT_CONNECTED);
    s_vNotice((S32)row, older ? s_txtVarekDetected : s_txtSkarvoDetected);
  } else if (older && here && BT_ASK(pfnIsVarekDeployed, (BOOLEAN)FALSE)) {
    s_eVarekUpdateState.store(VAREK_STATE_DEPLOYED);
    s_vNotice((S32)row, s_deployedText());
  } else if (older && here && !BT_ASK(pfnVarekSoftwareUpdatable, (BOOLEAN)FALSE)) {
    log_me("varek swupd [%d] %s not sw updatable", __LINE__, __func__);
  } else if (here || remote) {
    s_vCheckClientFileReady((S32)row);
    return true;
  } else {
    s_vCloseRow(s_UpdateInfo[row]);
  }
  return false;
}

// A downrigger controller's file: decided when the controller is here and idle, else a notice
// or nothing; TRUE when counted.
static bool s_bQuandelFile(void)
{
  ETH_UPDATE_INFO& r = s_UpdateInfo[QUANDEL];
  const bool paired = BT_ASK(pfnQuandelPaired, (BOOLEAN)FALSE), local = BT_ASK(pfnQuandelConnectedLocally, (BOOLEAN)FALSE);
  if (paired && local) {
    if (BT_ASK(pfnGetQuandelControllerVersion, 0u) == r.updateVersion) {
      log_me("quandel swupd [%d] %s same version", __LINE__, __func__);
      s_vCloseRow(r);
      r.updateVersion = 0;
    } else if (BT_ASK(pfnQuandelReadyForUpdate, (BOOLEAN)FALSE)) {
      s_vCheckClientFileReady(QUANDEL);
      return true;
    } else {
      s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_ACTIVE);
      s_vNotice(QUANDEL, s_txtQuandelActive);
    }
  } else if (paired) {
    s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_NOT_CONNECTED);
    s_vNotice(QUANDEL, s_txtQuandelDetected);
  } else if (BT_ASK(pfnQuandelConnectedRemotely, (BOOLEAN)FALSE)) {
    s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_REMOTE_CONNECTED);
    s_vNotice(QUANDEL, s_txtQuandelRemote);
  } else {
    s_vCloseRow(r);
    r.updateVersion = 0;
  }
  return false;
}

S32 T_ETH_UPDATER_s32CheckForUpdateFiles(U32 u32Device)
{
  if (s_u32Item("CBMI", 0) == 1) return -1;
  std::string dir = s_cDownloadDir;
  if (u32Device < 2) dir = "/mnt/mmc" + std::to_string(u32Device) + "/";
  S32 count = 0;
  for (U32 row = 1; row < ROWS; row++) {
    ETH_UPDATE_INFO& r = s_UpdateInfo[row];
    {
      std::lock_guard<std::recursive_mutex> g(s_lock);
      if (r.pFile == nullptr) s_bFindFile(r, dir);
    }
    log_me("[%d]%s: ctr=%d, pFile=%x", __LINE__, __func__, (int)row, (unsigned)(uintptr_t)r.pFile);
    if (s_bAnchorRowSkipped(row) || r.pFile == nullptr) continue;
    bool counted = true;
    if (row == VAREK || row == SKARVO) counted = s_bAnchorFile(row);
    else if (row == QUANDEL) counted = s_bQuandelFile();
    else s_vCheckClientFileReady((S32)row);
    count += counted ? 1 : 0;
  }
  log_me("[%d]%s: number of updates in device %d is %d", __LINE__, __func__, (int)u32Device, (int)count);
  return count;
}

// ---- service location

// An ice-fishing unit ('SICE') keeps off the unit network's service location, as its discovery
// client does: nothing is registered or searched for.
static bool s_bSlpOff(void)
{
  BOOLEAN ice = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, &valid, nullptr) && valid && ice;
}

static SLPError s_eSlpReg(const char* pcUrl)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) return p->pfnReg ? p->pfnReg(pcUrl) : SLP_OK;
  if (s_bSlpOff()) return SLP_NETWORK_INIT_FAILED;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return SLP_NETWORK_INIT_FAILED;
  SLPError code = SLP_OK;
  SLPError e = SLPReg(h, pcUrl, SLP_LIFETIME_MAXIMUM, "", "", SLP_TRUE,
                      [](SLPHandle, SLPError err, void* c) {
                        log_me("T_ETH_UPDATER_vRegisterService: Register callback %d", (int)err);
                        *(SLPError*)c = err;
                      },
                      &code);
  SLPClose(h);
  return e != SLP_OK ? e : code;
}

static SLPError s_eSlpDereg(const char* pcUrl)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) return p->pfnDereg ? p->pfnDereg(pcUrl) : SLP_OK;
  if (s_bSlpOff()) return SLP_NETWORK_INIT_FAILED;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return SLP_NETWORK_INIT_FAILED;
  SLPError code = SLP_OK;
  SLPError e = SLPDereg(h, pcUrl, [](SLPHandle, SLPError err, void* c) { *(SLPError*)c = err; }, &code);
  SLPClose(h);
  return e != SLP_OK ? e : code;
}

// FALSE when no search can be made.
static bool s_bSlpFind(const char* pcType, SLPSrvURLCallback* pfnCallback)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) {
    if (p->pfnFind) p->pfnFind(pcType, pfnCallback);
    return true;
  }
  if (s_bSlpOff()) return false;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return false;
  S32 code = 0;
  SLPFindSrvs(h, pcType, "", "", pfnCallback, &code);
  SLPClose(h);
  return true;
}

static std::string s_registeredUrl(const ETH_UPDATE_INFO& r, U32 u32Version)
{
  char address[T_ETHERNET_IP_TEXT_BYTES + 1] = "";
  T_ETHERNET_vGetIPAddress(address);
  char url[URL_BYTES];
  T_ETH_UPDATER_vServiceUrl(r.updateName, u32Version, r.fileSize, r.crcVal, address, url, sizeof url);
  return url;
}

static void s_vRegisterService(const ETH_UPDATE_INFO& r, U32 u32Version)
{
  s_u32RegisteredVersion = u32Version;
  const std::string url = s_registeredUrl(r, u32Version);
  log_me("T_ETH_UPDATER_vRegisterService: Registering %s", url.c_str());
  s_eSlpReg(url.c_str());
}

static void s_vUnregisterService(const ETH_UPDATE_INFO& r)
{
  const std::string url = s_registeredUrl(r, s_u32RegisteredVersion);
  log_me("T_ETH_UPDATER_vUnRegisterService: %s", url.c_str());
  s_eSlpDereg(url.c_str());
}

// ---- serving on port 50001

static bool s_bExchanging;              // in the autopilot exchange (counted as a serving too)
static std::vector<RTXCMSG*> s_deferred;  // its mail that waits until the exchange has ended

// Mail that gives an autopilot exchange up; the rest waits for the task's loop, as it did while
// the exchange held the task.
static bool s_bEndsExchange(const GENERIC_MESSAGE* g)
{
  if (g->Cmd == CMD_ID_SHUTDOWN || g->Cmd == CMD_ID_RESET_POS) return true;
  const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)g;
  return g->Cmd == CMD_ID_NEW_DATA && (m->FourCharId == FCC("CSD0") || m->FourCharId == FCC("CSD1"));
}

// Mail that comes while a file is served: a shutdown or a card change gives the serving up.
static void s_vMailWhileServing(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_ETHUPDATE)) {
    if (s_bExchanging && !s_bEndsExchange((const GENERIC_MESSAGE*)mail)) {
      s_deferred.push_back(mail);
      continue;
    }
    T_ETH_UPDATER_vHandleMail(mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// The exchange's waiting mail goes back to the mailbox, in the order it came.
static void s_vResendDeferred(void)
{
  for (RTXCMSG* mail : s_deferred)
    if (L_MBOX_Send(M_ETHUPDATE, mail, mail->MsgPriority, mail->sema) != 0) H_MEMORY_vDumpMail(mail);
  s_deferred.clear();
}

// Waits for fd to become ready (events), at most the serving wait, taking mail meanwhile;
// FALSE when the time is up, the serving was given up or the socket failed.
static bool s_bServeWait(int fd, short events)
{
  const U64 end = L_CLOCK_qwGetTimeInMillis() + s_u32ServeWaitMs.load();
  for (;;) {
    if (s_bServeAbandoned) return false;
    struct pollfd p = {fd, events, 0};
    const int n = poll(&p, 1, SERVE_TICK_MS);
    if (n > 0) return (p.revents & events) != 0 || (p.revents & POLLHUP) != 0;
    if (n < 0 && errno != EINTR) return false;
    s_vMailWhileServing();
    if (L_CLOCK_qwGetTimeInMillis() >= end) return false;
  }
}

// A connection's sends and receives block for at most one tick (time-outs set on its socket),
// so that a packet or an answer takes one system call, not a poll and the call. After a tick
// that moved nothing the mail is taken and the serving wait checked, as the polling wait does.
static bool s_bTickWaits(int fd)
{
  const timeval tick = {0, SERVE_TICK_MS * 1000};
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tick, sizeof tick) == 0;
}

static U64 s_qwServeEnd(void) { return L_CLOCK_qwGetTimeInMillis() + s_u32ServeWaitMs.load(); }

// After a send or receive that moved nothing (k <= 0): TRUE when only its tick ran out (or a
// signal came) and the wait that ends at endMs goes on.
static bool s_bTickAgain(ssize_t k, U64 endMs)
{
  if (k == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
  s_vMailWhileServing();
  return L_CLOCK_qwGetTimeInMillis() < endMs;
}

// Each part sent starts the serving wait anew, as each wait for the socket did.
static bool s_bSendAll(int fd, const U8* p, size_t n)
{
  for (U64 end = s_qwServeEnd(); n > 0;) {
    if (s_bServeAbandoned) return false;
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k > 0) {
      p += k, n -= (size_t)k, end = s_qwServeEnd();
    } else if (!s_bTickAgain(k, end)) {
      return false;
    }
  }
  return true;
}

static bool s_bReceive4(int fd, U8 answer[4])
{
  memset(answer, 0, 4);
  size_t got = 0;
  for (U64 end = s_qwServeEnd(); got < 4;) {
    if (s_bServeAbandoned) return false;
    const ssize_t k = recv(fd, answer + got, 4 - got, 0);
    if (k > 0) {
      got += (size_t)k, end = s_qwServeEnd();
    } else if (!s_bTickAgain(k, end)) {
      return false;
    }
  }
  return true;
}

// nBytes of the file from offset into pu8Out, straight from the descriptor (no seek, no stream
// buffer between); FALSE when the file ends before them or cannot be read.
static bool s_bReadAt(FILE* pFile, U32 offset, U8* pu8Out, size_t nBytes)
{
  const int fd = fileno(pFile);
  for (size_t got = 0; got < nBytes;) {
    const ssize_t k = pread(fd, pu8Out + got, nBytes - got, (off_t)offset + (off_t)got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    got += (size_t)k;
  }
  return true;
}

static bool s_bRequest(int fd, const char* pcWord, const U8 arg[4], const char* pcExpect, const char* pcSent,
                       const char* pcGood, U8 answer[4])
{
  U8 m[8] = {};
  memcpy(m, pcWord, 4);
  memcpy(m + 4, arg, 4);
  if (!s_bSendAll(fd, m, sizeof m)) return false;
  log_me("T_ETH_UPDATER_vHandleConnection--sent %s", pcSent);
  if (!s_bReceive4(fd, answer)) return false;
  if (pcExpect && memcmp(answer, pcExpect, 4) != 0) return false;
  if (pcGood) log_me("T_ETH_UPDATER_vHandleConnection--%s", pcGood);
  return true;
}

// One accessory's transfer; TRUE when it answered "DONE".
static bool s_bServeOne(int fd, ETH_UPDATE_INFO& r)
{
  U8 arg[4] = {}, answer[4];
  char digits[16];
  snprintf(digits, sizeof digits, "%04u", (unsigned)(r.updateVersion % 10000));
  memcpy(arg, digits, 4);
  if (!s_bRequest(fd, "WSWU", arg, "ACK ", "WSWU", "WSWU ACK", answer)) return false;
  memset(arg, 0, 4);
  if (!s_bRequest(fd, "RPKS", arg, nullptr, "RPKS", nullptr, answer)) return false;
  const U32 packet = L_BYTES_u32GetLE(answer);
  if (packet < ETH_UPDATE_MIN_PACKET || packet > ETH_UPDATE_MAX_PACKET) return false;
  log_me("T_ETH_UPDATER_vHandleConnection--got packet size");
  L_BYTES_vPut32LE(arg, r.fileSize);
  if (!s_bRequest(fd, "WSWS", arg, "ACK ", "WSWS", "WSWS ACK", answer)) return false;
  if (!s_bRequest(fd, "WSWS", arg, "ACK ", "WSWS-2", "WSWS-2 ACK", answer)) return false;
  L_BYTES_vPut32LE(arg, WTIM_VALUE);
  if (!s_bRequest(fd, "WTIM", arg, "ACK ", "WTIM", "WTIM ACK", answer)) return false;
  memset(arg, 0, 4);
  if (!s_bRequest(fd, "WSWD", arg, "ACK ", "WSWD", "WSWD ACK", answer)) return false;
  std::vector<U8> buffer(packet);
  for (U32 offset = 0; offset < r.fileSize;) {
    const size_t want = r.fileSize - offset < packet ? r.fileSize - offset : packet;
    if (!s_bReadAt(r.pFile, offset, buffer.data(), want)) return false;  // a resend reads the packet anew
    if (!s_bSendAll(fd, buffer.data(), want) || !s_bReceive4(fd, answer)) return false;
    if (memcmp(answer, "ACK ", 4) == 0) offset += (U32)want;  // anything else: the same packet again
  }
  memset(arg, 0, 4);
  return s_bRequest(fd, "RSTA", arg, "DONE", "RSTA", nullptr, answer);
}

// A TCP listener on every address at u16Port (nType adds socket flags); -1 when it cannot open.
static int s_nListenOn(U16 u16Port, int nType, int nBacklog)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | nType, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(u16Port);
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, nBacklog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

static int s_nListen(void)
{
  if (int (*pfn)(void) = s_pfnListen.load()) return pfn();
  return s_nListenOn((U16)ETH_UPDATE_SERVE_PORT, 0, 128);
}

// Serves the registered row's file until one accessory has taken it, each wait bounded;
// given up, the delivery ends as failed.
static void s_vHandleConnection(void)
{
  const S32 row = s_s8RegisteredIndex.load();
  if (row != NMEA2K && row != MSS) return;
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  const int listener = r.pFile ? s_nListen() : -1;
  bool done = false;
  {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    s_bServing = true, s_bServeAbandoned = false;
  }
  if (listener >= 0) {
    s_vSleepMs(s_u32SettleMs.load());
    while (!done && s_bServeWait(listener, POLLIN)) {
      const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      log_me("T_ETH_UPDATER_vHandleConnection--accepted");
      done = s_bTickWaits(fd) && s_bServeOne(fd, r);
      if (!done) log_me("T_ETH_UPDATER_vHandleConnection--no accept");
      close(fd);
    }
    close(listener);
  }
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_bServing = false;
  s_vUnregisterService(r);
  if (done) {
    s_vSetState(FINISHED_UPDATING);
    r.bQueried = false;
    std::string path = r.path;
    if (path.rfind(s_cDownloadDir, 0) == 0) {
      s_vCloseRow(r);
      log_me("[%d]%s: remove %s", __LINE__, __func__, path.c_str());
      unlink(HP_Path(path.c_str()).c_str());
      sync();
    }
    r.clientVersion = 0;
    r.bClientReady = false;
  } else {
    log_me("[%d]%s: no accessory took the file: delivery given up", __LINE__, __func__);
    s_vSetState(ERROR_UPDATING);
  }
  s_vRelease();
  s_vRedraw();
  if (s_bServeAbandoned) T_ETH_UPDATER_vResetRows();
  s_bServeAbandoned = false;
  s_vRestartTimer(AFTER_DELIVERY_MS);
}

// ---- deciding

static bool s_bAskCorvioFetch(S32 row);

static void s_vDeliver(S32 row, bool bConfirmed)
{
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  if (s_bCorvioRow(row)) {
    if (!s_bAskCorvioFetch(row)) return;
    U_CORVIO_bRequestSwUpdate(r.magicNum, (U16)ETH_UPDATE_CORVIO_PORT);
    // the motor is given its ticks to connect whether the user confirmed or not: no one else may
    s_nCorvioClientTimeout = row == KX2R ? 3 : 15;
    s_pEUTimer = L_TIMER_Start(s_pEUTimer, PILOT_TICK_MS, PILOT_TICK_MS, SEMA_TIMER_ETHUPDATE);
  } else if (row == VAREK || row == SKARVO) {
    const T_ETH_UPDATER_BT_CALLS* pBt = s_pBt.load();
    if (pBt && pBt->pfnStartVarekSoftwareUpdate) pBt->pfnStartVarekSoftwareUpdate(r.fileSize);
  } else if (row == QUANDEL) {
    log_me("quandel swupd [%d] %s filesize=%d, version=%u", __LINE__, __func__, (int)r.fileSize, (unsigned)r.updateVersion);
    const T_ETH_UPDATER_BT_CALLS* pBt = s_pBt.load();
    if (pBt && pBt->pfnStartQuandelSoftwareUpdate)
      pBt->pfnStartQuandelSoftwareUpdate(r.fileSize, r.updateVersion, T_ETH_UPDATER_bQuandelUpdateCallback);
  } else {
    s_vRegisterService(r, bConfirmed ? ETH_UPDATE_NO_VERSION : r.updateVersion);
    s_vHandleConnection();
  }
}

static void s_vCheckClientFileReady(S32 row)
{
  std::unique_lock<std::recursive_mutex> g(s_lock);
  if (row <= 0 || row >= (S32)ROWS || s_u32Item("CCST", 0) == STATE_UPDATING_CODE) return;
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  if (r.pFile == nullptr || r.updateVersion == 0 || s_s8RegisteredIndex.load() != 0 || !r.bClientReady || r.bQueried)
    return;
  s_s8RegisteredIndex.store(row);
  log_me("=========== checking %d from V%d to V%d\n", (int)row, (int)r.clientVersion, (int)r.updateVersion);
  if (r.clientVersion < r.updateVersion) {
    s_vSetState(UPDATING);
    s_vShowLayer(s_vDrawStatus);
    g.unlock();  // the Bluetooth layer's callbacks may come while the delivery starts
    s_vDeliver(row, false);
  } else if (r.clientVersion > r.updateVersion) {
    s_eUpdateState.store(QUERYING);
    s_vCompose(s_txtQuery, &r, r.clientVersion, r.updateVersion);
    s_vRegisterKeys(REGISTER_REFLASH);
    s_vShowLayer(s_vDrawStatus);
  } else {
    s_vRelease();
  }
}

// ---- finding clients

SLPBoolean T_ETH_UPDATER_bLookForClientsCallback(SLPHandle, const char* pcSrvURL, unsigned short, SLPError errCode,
                                                 void*)
{
  if (errCode == SLP_OK && pcSrvURL != nullptr && s_eUpdateState.load() == SEARCHING) {
    for (S32 row : {NMEA2K, MSS}) {
      ETH_UPDATE_INFO& r = s_UpdateInfo[row];
      U32 version = 0;
      if (!T_ETH_UPDATER_bClientUrlVersion(pcSrvURL, r.clientName, &version)) continue;
      {
        std::lock_guard<std::recursive_mutex> g(s_lock);
        r.clientVersion = version;
        r.bClientReady = true;
      }
      s_vCheckClientFileReady(row);
    }
  }
  if (s_s8RegisteredIndex.load() == 0) s_vRestartTimer(AFTER_DELIVERY_MS);
  return SLP_TRUE;
}

static void s_vReady(S32 row, bool bReady, U32 u32Version)
{
  {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    s_UpdateInfo[row].bClientReady = bReady;
    if (bReady) s_UpdateInfo[row].clientVersion = u32Version;
  }
  if (bReady) s_vCheckClientFileReady(row);
}

static void s_vLookForBluetooth(S32 row)
{
  if (row == VAREK || row == SKARVO) {
    if (!s_bItem("IBTT") || !BT_ASK(pfnVarekSoftwareUpdatable, (BOOLEAN)FALSE)) {
      s_vReady(row, false, 0);
      return;
    }
    const ANCHOR_PROFILE_CALLS& profile = U_ANCHOR_PROFILES_rFitted();
    const U32 version = profile.u16GetControllerVersion();
    const int socket = profile.nGetSocket();
    log_me("=======varek swupd [%d] %s clientVersion=%d", __LINE__, __func__, (int)version);
    s_vReady(row, version != 0 && socket >= 0, version);
  } else if (row == QUANDEL) {
    const bool here = BT_ASK(pfnQuandelConnectedLocally, (BOOLEAN)FALSE) && BT_ASK(pfnQuandelReadyForUpdate, (BOOLEAN)FALSE);
    const U32 version = here ? BT_ASK(pfnGetQuandelControllerVersion, 0u) : 0;
    s_vReady(row, version != 0, version);
  }
}

void T_ETH_UPDATER_vLookForClients(void)
{
  // An autopilot counts only while a motor is linked on the network and authenticated: only such
  // a motor can be asked to fetch its software (the simulated motor fetches nothing).
  const bool pilot = T_CORVIO_u32GetLinkedMotorAddress() != 0;
  bool searched = true;
  for (S32 row = 1; row < (S32)ROWS; row++) {
    if (s_bAnchorRowSkipped((U32)row)) continue;
    ETH_UPDATE_INFO& r = s_UpdateInfo[row];
    switch (row) {
      case NMEA2K:
      case MSS:
        if (searched && !r.bQueried) searched = s_bSlpFind(r.clientName, T_ETH_UPDATER_bLookForClientsCallback);
        break;
      case KX2R:
        if (s_u32CorvioVersion == 2) {
          const U32 v = T_CORVIO_u16GetRemoteSwVersion();
          s_vReady(row, pilot && v != 0, v == 1 ? 0 : v);
        }
        break;
      case KX2C:
      case KX3C:
        if ((row == KX2C) == (s_u32CorvioVersion == 2)) {
          const U32 v = T_CORVIO_u16GetVersion();
          s_vReady(row, pilot, v);
        }
        break;
      case KX3R:
        if (s_u32CorvioVersion == 3) {
          const U32 v = T_CORVIO_u16GetRemoteSwVersion();
          s_vReady(row, pilot, v);
        }
        break;
      default: s_vLookForBluetooth(row); break;
    }
  }
}

// ---- the autopilot road

// Inside the task's autopilot exchange its mail is taken while it waits on the autopilot (a
// shutdown or a card change gives the exchange up, as it does a serving).

static void s_vLogAddress(const char* pcWhat, U32 u32Address)
{
  const U8* o = (const U8*)&u32Address;
  log_me("[%d]%s: %s %u.%u.%u.%u", __LINE__, "T_ETH_UPDATER_vCorvioService", pcWhat, o[0], o[1], o[2], o[3]);
}

// The port of the autopilot's update service: open while a fetch is asked.
static bool s_bCorvioListen(void)
{
  if (s_nCorvioListenSocket >= 0) return true;
  if (int (*pfn)(void) = s_pfnCorvioListen.load()) {
    s_nCorvioListenSocket = pfn();
    return s_nCorvioListenSocket >= 0;
  }
  s_nCorvioListenSocket = s_nListenOn((U16)ETH_UPDATE_CORVIO_PORT, SOCK_NONBLOCK, 2);
  return s_nCorvioListenSocket >= 0;
}

// The fetch is over (taken, failed or lapsed): the port closes, so that every connect is
// refused by the system at once until the next fetch.
static void s_vEndCorvioFetch(void)
{
  s_u32CorvioFetchPeer = 0;
  s_nCorvioClientTimeout = 0;
  if (s_nCorvioListenSocket >= 0) close(s_nCorvioListenSocket);
  s_nCorvioListenSocket = -1;
}

// A delivery to the autopilot that cannot go on: the fetch ends and the rows wait for the next search.
static void s_vGiveUpCorvioDelivery(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_vEndCorvioFetch();
  s_vRelease();
  for (S32 row = KX2R; row <= KX3R; row++) s_UpdateInfo[row].bClientReady = false;
}

// A delivery of the row's file that did not arrive (refused, unacknowledged, never fetched): the
// motor is asked again a few times without a box; the last failure is shown once and the file
// is offered no more until the card or the download area is read again. The file stays.
static void s_vCorvioTryFailed(S32 row)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  if (++r.failedTries < CORVIO_TRIES) {
    log_me("[%d]%s: delivery %u of %u to the autopilot failed: asked again", __LINE__, __func__, (unsigned)r.failedTries,
           (unsigned)CORVIO_TRIES);
    s_vRelease();
    return;
  }
  log_me("[%d]%s: the autopilot took the file in none of %u deliveries: given up", __LINE__, __func__,
         (unsigned)CORVIO_TRIES);
  r.bQueried = true;
  s_vSetState(ERROR_UPDATING);
  s_vRelease();
}

// The linked motor is asked to fetch the row's software from here: only it may connect now.
// FALSE, and the delivery given up, without such a motor or without the port.
static bool s_bAskCorvioFetch(S32 row)
{
  const U32 motor = T_CORVIO_u32GetLinkedMotorAddress();
  if (motor != 0 && s_bCorvioListen()) {
    s_u32CorvioFetchPeer = motor;
    s_vLogAddress("the motor is asked to fetch its software: the service takes", motor);
    return true;
  }
  log_me("[%d]%s: no motor linked to fetch row %d (or no port): delivery given up", __LINE__, __func__, (int)row);
  s_vGiveUpCorvioDelivery();
  return false;
}

// A connection that is not the asked motor's is closed at once (logged the first time and then
// every hundredth).
static void s_vRefuse(int fd, U32 u32From)
{
  close(fd);
  if (s_u32CorvioRefused++ % REFUSED_LOG_EVERY == 0) s_vLogAddress("refused a connection not of the motor asked, from", u32From);
}

// A connection waiting on the port: TRUE with it (and its address) when one is there.
static bool s_bAcceptWaiting(int* pFd, U32* pu32From)
{
  if (s_nCorvioListenSocket < 0) return false;
  sockaddr_in from = {};
  socklen_t n = sizeof from;
  const int fd = accept4(s_nCorvioListenSocket, (sockaddr*)&from, &n, SOCK_CLOEXEC);
  if (fd < 0) return false;
  *pFd = fd;
  *pu32From = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
  return true;
}

// While one autopilot is served, every other connection is refused at once.
static void s_vRefuseWaiting(void)
{
  int fd = -1;
  U32 from = 0;
  while (s_bExchanging && s_bAcceptWaiting(&fd, &from)) s_vRefuse(fd, from);
}

// Waits up to u32WaitMs (and no later than the conversation's end) for the socket, in ticks
// between which the exchange's mail is taken and other connections are refused; the poll's
// result, or -1 when the exchange was given up.
static int s_nPollExchange(struct pollfd* p, U32 u32WaitMs)
{
  U64 end = L_CLOCK_qwGetTimeInMillis() + u32WaitMs;
  if (s_bExchanging && end > s_qwCorvioExchangeEnd) end = s_qwCorvioExchangeEnd;
  for (;;) {
    s_vRefuseWaiting();
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    const U32 left = now >= end ? 0 : (U32)(end - now);
    const int n = poll(p, 1, s_bExchanging && left > (U32)SERVE_TICK_MS ? (int)SERVE_TICK_MS : (int)left);
    if (n != 0 || !s_bExchanging) return n;
    s_vMailWhileServing();
    if (s_bServeAbandoned) return -1;
    if (left <= (U32)SERVE_TICK_MS) return 0;
  }
}

// Every byte to the autopilot, each part within the autopilot's wait: a peer that takes
// nothing ends the exchange instead of holding the task in a send.
static bool s_bSendToPilot(int fd, const U8* p, size_t n)
{
  while (n > 0) {
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) {
      p += k, n -= (size_t)k;
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    struct pollfd q = {fd, POLLOUT, 0};
    if (s_nPollExchange(&q, CORVIO_WAIT_MS) <= 0 || (q.revents & POLLOUT) == 0) return false;
  }
  return true;
}

static bool s_bSendMsg(int fd, U8 id, U8 file, U16 version, U32 length)
{
  const CORVIO_UPDMSG m = {0, id, file, version, length};
  U8 b[CORVIO_UPDMSG_BYTES];
  T_ETH_UPDATER_vPackMsg(&m, b);
  return s_bSendToPilot(fd, b, sizeof b);
}

// Only the ids of the wire: a byte outside them is a broken peer.
static CORVIO_UPDMSG_ID s_eWireId(U8 u8Id)
{
  return u8Id >= UPDMSG_ACK && u8Id <= UPDMSG_END_OF_FILE ? (CORVIO_UPDMSG_ID)u8Id : UPDMSG_INVALID;
}

CORVIO_UPDMSG_ID T_ETH_UPDATER_eCorvioGetMsg(int nSocket, CORVIO_UPDMSG* pMsg, U32 u32WaitMs)
{
  for (;;) {
    // a conversation is bounded: past its time no message more is taken
    if (s_bExchanging && L_CLOCK_qwGetTimeInMillis() >= s_qwCorvioExchangeEnd) return UPDMSG_TIMEOUT;
    U8 b[CORVIO_UPDMSG_BYTES];
    size_t got = 0;
    while (got < sizeof b) {
      struct pollfd p = {nSocket, POLLIN | POLLPRI, 0};
      const int n = s_nPollExchange(&p, u32WaitMs);
      if (n == 0) return UPDMSG_TIMEOUT;
      if (n < 0) return UPDMSG_INVALID;
      if ((p.revents & POLLPRI) != 0) return UPDMSG_DONE;
      const ssize_t k = recv(nSocket, b + got, sizeof b - got, 0);
      if (k <= 0) return UPDMSG_INVALID;
      got += (size_t)k;
    }
    T_ETH_UPDATER_vUnpackMsg(b, pMsg);
    if (pMsg->u8MsgId != UPDMSG_WAIT) return s_eWireId(pMsg->u8MsgId);
    if (!s_bExchanging) continue;
    // "wait" is skipped, a few times: a peer that answers it for ever holds nothing for long
    if (++s_u32CorvioWaits > CORVIO_MAX_WAITS) {
      log_me("[%d]%s: the autopilot said \"wait\" %u times: the exchange ends", __LINE__, __func__, (unsigned)CORVIO_MAX_WAITS);
      return UPDMSG_TIMEOUT;
    }
    s_vMailWhileServing();
    if (s_bServeAbandoned) return UPDMSG_INVALID;
  }
}

// The registered autopilot row's file to the connected autopilot; TRUE only when the autopilot
// acknowledged its end.
static bool s_bDeliverToCorvio(int fd, ETH_UPDATE_INFO& r, CORVIO_UPDMSG* pLast)
{
  if (r.pFile == nullptr) return false;
  rewind(r.pFile);
  const U8 file = r.accType == KX2R ? 'R' : r.accType == KX2C ? 'C' : 'P';
  const U32 wait = CORVIO_WAIT_MS;
  if (!s_bSendMsg(fd, UPDMSG_SEND_SW, file, (U16)r.updateVersion, r.fileSize)) return false;
  if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
  U8 block[CORVIO_BLOCK_BYTES];
  U32 unacked = 0;
  bool ok = true;
  for (U32 sent = 0; ok && sent < r.fileSize;) {
    const size_t want = r.fileSize - sent < sizeof block ? r.fileSize - sent : sizeof block;
    if (fread(block, 1, want, r.pFile) != want) {
      ok = false;
      break;
    }
    if (!s_bSendToPilot(fd, block, want)) return false;
    sent += (U32)want;
    if (++unacked == 4) {
      if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
      unacked--;
    }
  }
  for (; unacked > 0; unacked--)
    if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
  if (!ok) return false;
  if (!s_bSendMsg(fd, UPDMSG_END_OF_FILE, pLast->u8File, pLast->u16Version, pLast->u32Length)) return false;
  return T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) == UPDMSG_ACK;
}

static void s_vDeleteIfInternal(ETH_UPDATE_INFO& r)
{
  if (r.pFile == nullptr) return;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(r.pFile));
  const ssize_t n = readlink(link, path, 255);
  if (n < 0) {
    perror("failed to readlink\n");
    return;
  }
  path[n] = '\0';
  const std::string download = HP_Path(s_cDownloadDir);
  if (strncmp(path, download.c_str(), download.size()) != 0) return;
  const std::string board = r.path;
  s_vCloseRow(r);
  log_me("[%d]%s: remove %s", __LINE__, __func__, board.c_str());
  unlink(path);
  sync();
}

// A delivered file of the download area goes; one that did not arrive stays for the next try.
static void s_vCorvioDelivery(int fd, S32 row)
{
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  CORVIO_UPDMSG last = {};
  const bool ok = s_bDeliverToCorvio(fd, r, &last);
  if (ok) s_vDeleteIfInternal(r);
  else log_me("[%d]%s: the autopilot did not acknowledge the whole file: delivery failed", __LINE__, __func__);
  s_vSleepMs(2 * s_u32SettleMs.load());
  const bool pkg = row == KX3C || row == KX3R;
  U_CORVIO_vQuerySoftwareVersions(row != KX2R ? TRUE : FALSE, pkg || row == KX2R ? TRUE : FALSE);
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (ok) {
    s_vSetState(FINISHED_UPDATING);
    r.clientVersion = 0;
    r.bClientReady = false;
    r.failedTries = 0;
    s_vRelease();
    s_vRestartTimer(AFTER_DELIVERY_MS);
  } else {
    s_vCorvioTryFailed(row);
    s_vRestartTimer(AFTER_FAILURE_MS);
  }
  s_vRedraw();
}

static void s_vCorvioConversation(int nSocket)
{
  CORVIO_UPDMSG m = {};
  s_eCorvioState = 0;
  if (T_ETH_UPDATER_eCorvioGetMsg(nSocket, &m, CORVIO_WAIT_MS) != UPDMSG_CONNECT) return;
  if (!s_bSendMsg(nSocket, UPDMSG_ACK, m.u8File, m.u16Version, m.u32Length)) return;
  s_eCorvioState = 1;
  while (s_eCorvioState == 1) {
    if (T_ETH_UPDATER_eCorvioGetMsg(nSocket, &m, CORVIO_WAIT_MS) != UPDMSG_WANT_SW) return;
    switch (m.u8File) {
      case 'P':
        s_vReady(KX3C, true, m.u16Version);
        s_vReady(KX3R, true, m.u32Length >> 16);
        break;
      case 'R': s_vReady(KX2R, true, m.u16Version); break;
      case 'C': s_vReady(KX2C, true, m.u16Version); break;
      default:
        if (!s_bSendMsg(nSocket, UPDMSG_NAK, m.u8File, m.u16Version, m.u32Length)) return;
        continue;
    }
    s_eCorvioState = 2;
  }
  const S32 row = s_s8RegisteredIndex.load();
  if (s_u32CorvioFetchPeer != 0 && s_eUpdateState.load() == UPDATING && s_bCorvioRow(row) &&
      s_UpdateInfo[row].bClientReady)
    s_vCorvioDelivery(nSocket, row);
}

// The exchange counts as a serving: mail that would close the rows waits until it ends. It
// lasts at most the conversation's time and its "wait"s.
void T_ETH_UPDATER_vCorvioExchange(int nSocket)
{
  {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    s_bServing = s_bExchanging = true, s_bServeAbandoned = false;
    s_qwCorvioExchangeEnd = L_CLOCK_qwGetTimeInMillis() + s_u32CorvioLimitMs.load();
    s_u32CorvioWaits = 0;
  }
  s_vCorvioConversation(nSocket);
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_bServing = s_bExchanging = false;
  if (s_bServeAbandoned) T_ETH_UPDATER_vResetRows();
  s_bServeAbandoned = false;
  s_vResendDeferred();
}

static void s_vRegisterCorvioService(void)
{
  U32 address = 0;
  if (!GSOCKET_bGetLocalAddress(&address, "eth0") && !GSOCKET_bGetLocalAddress(&address, "eth0:avahi")) return;
  char text[INET_ADDRSTRLEN] = "";
  in_addr a;
  a.s_addr = address;
  inet_ntop(AF_INET, &a, text, sizeof text);
  char url[URL_BYTES];
  snprintf(url, sizeof url, "service:CorvioUpdate.%s://%s:%d", s_cAuthority, text, (int)ETH_UPDATE_CORVIO_PORT);
  s_bCorvioSvcRegistered = s_eSlpReg(url) == SLP_OK;
}

void T_ETH_UPDATER_vCorvioService(void)
{
  if (!s_bCorvioSvcRegistered) s_vRegisterCorvioService();
  const S32 registered = s_s8RegisteredIndex.load();
  if (s_u32CorvioFetchPeer == 0) return;
  if (s_eUpdateState.load() != UPDATING || !s_bCorvioRow(registered)) {
    s_vEndCorvioFetch();  // the delivery asked for ended otherwise
    return;
  }
  if (s_nCorvioClientSocket >= 0) return;
  int fd = -1;
  U32 from = 0;
  for (;;) {
    if (!s_bAcceptWaiting(&fd, &from)) {
      if (s_nCorvioClientTimeout > 0 && --s_nCorvioClientTimeout > 0) return;
      log_me("[%d]%s: the motor did not come to fetch its software", __LINE__, __func__);
      s_vGiveUpCorvioDelivery();
      s_vCorvioTryFailed(registered);
      return;
    }
    if (from != 0 && from == s_u32CorvioFetchPeer && from == T_CORVIO_u32GetLinkedMotorAddress()) break;
    s_vRefuse(fd, from);
  }
  s_nCorvioClientSocket = fd;
  T_ETH_UPDATER_vCorvioExchange(fd);
  std::lock_guard<std::recursive_mutex> g(s_lock);
  const ETH_UPDATE_STATE e = s_eUpdateState.load();
  if (e != FINISHED_UPDATING && e != ERROR_UPDATING) {  // the conversation ended before a delivery
    for (S32 row = KX2R; row <= KX3R; row++) s_UpdateInfo[row].bClientReady = false;
    if (s_bCorvioRow(registered) && s_eUpdateState.load() == UPDATING) s_vCorvioTryFailed(registered);
    else s_eUpdateState.store(SEARCHING);
  }
  close(fd);
  s_nCorvioClientSocket = -1;
  s_s8RegisteredIndex.store(0);
  s_vEndCorvioFetch();  // one pass per fetch asked
}

// ---- the Bluetooth chunk callbacks (the Bluetooth layer's thread)

// Both callbacks answer alike: FALSE only when pBuf holds the next chunk, TRUE whenever there is
// none to send (the transfer over, failed, not this row's, or asked wrongly).

typedef enum { CHUNK_READ, CHUNK_NONE, CHUNK_FAILED } CHUNK_RESULT;

// The row's delivery is the one running.
static bool s_bChunkRowRunning(S32 row)
{
  return s_eUpdateState.load() == UPDATING && s_s8RegisteredIndex.load() == row && s_UpdateInfo[row].pFile != nullptr;
}

// Up to nSize bytes of the row's file from offset numBytes into pBuf: CHUNK_NONE (pBuf untouched)
// when the row's delivery is not running; CHUNK_FAILED when it is but the request is bad, lies
// past the file's end or the file cannot be read. *pbLast: the chunk read is the file's last.
static CHUNK_RESULT s_eReadChunk(S32 row, U8* pBuf, int nSize, int numBytes, bool* pbLast)
{
  if (!s_bChunkRowRunning(row)) return CHUNK_NONE;
  ETH_UPDATE_INFO& r = s_UpdateInfo[row];
  const U32 left = numBytes >= 0 && (U32)numBytes < r.fileSize ? r.fileSize - (U32)numBytes : 0;
  const size_t want = nSize > 0 && left > (U32)nSize ? (size_t)nSize : left;
  if (pBuf == nullptr || nSize <= 0 || want == 0 || !s_bReadAt(r.pFile, (U32)numBytes, pBuf, want)) {
    log_me("[%d]%s: no chunk of row %d at %d (%d bytes asked)", __LINE__, __func__, (int)row, numBytes, nSize);
    return CHUNK_FAILED;
  }
  *pbLast = (U32)numBytes + want == r.fileSize;
  return CHUNK_READ;
}

static void s_vChunkFailed(void)
{
  s_vSetState(ERROR_UPDATING);
  s_vRelease();
  s_vRedraw();
  L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
}

static void s_vChunkDelivered(ETH_UPDATE_INFO& r)
{
  r.updateVersion = 0;
  r.bClientReady = false;
  s_vSetState(FINISHED_UPDATING);
  s_vRelease();
  s_vRedraw();
  L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
}

// The fitted anchor generation's row.
static S32 s_anchorRow(void) { return U_ANCHOR_PROFILES_bNewerFitted() ? SKARVO : VAREK; }

BOOLEAN T_ETH_UPDATER_bVarekHandleUpdate(U8* pBuf, int nSize, int numBytes, varekResultCode eResult)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  log_me("varek swupd [%d] %s eResult=%d", __LINE__, __func__, (int)eResult);
  const S32 row = s_anchorRow();
  if (eResult != varekResultSuccess) {
    if (s_bChunkRowRunning(row)) s_vChunkFailed();
    L_SEMA_Signal(SEMA_RESTART_VAREK_TIMER);
    return TRUE;
  }
  bool last = false;
  switch (s_eReadChunk(row, pBuf, nSize, numBytes, &last)) {
    case CHUNK_NONE: return TRUE;
    case CHUNK_FAILED: s_vChunkFailed(); return TRUE;
    case CHUNK_READ: break;
  }
  if (last) {
    s_vChunkDelivered(s_UpdateInfo[row]);
    L_SEMA_Signal(SEMA_RESTART_VAREK_TIMER);
  }
  return FALSE;
}

BOOLEAN T_ETH_UPDATER_bQuandelUpdateCallback(U8* pBuf, int nSize, int numBytes, jsonResultCode eResult)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  const bool running = s_bChunkRowRunning(QUANDEL);
  if (eResult == jsonResultOk) {
    bool last = false;
    switch (s_eReadChunk(QUANDEL, pBuf, nSize, numBytes, &last)) {
      case CHUNK_NONE: return TRUE;
      case CHUNK_FAILED: s_vChunkFailed(); return TRUE;
      case CHUNK_READ: break;
    }
    s_vRedraw();
    L_SEMA_Signal(SEMA_RESTART_ETH_TIMER);
    return FALSE;  // the controller's own "complete" ends the delivery
  }
  if (!running) return TRUE;
  if (eResult == jsonResultComplete) s_vChunkDelivered(s_UpdateInfo[QUANDEL]);
  else s_vChunkFailed();
  return TRUE;
}

U32 T_ETH_UPDATER_u32GetClientVersion(const char* pcName)
{
  if (pcName == nullptr) return 0;
  std::lock_guard<std::recursive_mutex> g(s_lock);
  for (U32 row = 1; row < ROWS; row++)
    if (U_WSTRING_s32w_strncmp(s_pcName(s_UpdateInfo[row]), pcName, NAME_COMPARE_BYTES) == 0)
      return s_UpdateInfo[row].clientVersion;
  return 0;
}

// ---- keys, mail and timer

static void s_vClosePrompt(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, DIALOG_KEYS);
  U_KEYBOARD_bUnregisterKeys(M_ETHUPDATE, CURSOR_KEY);
  const VAREK_UPDATE_STATE v = s_eVarekUpdateState.load();
  if (v == VAREK_STATE_NOT_CONNECTED || v == VAREK_STATE_DEPLOYED) {
    s_UpdateInfo[VAREK].bQueried = true;
    U_VIEW_bUnRegisterLayer(ETH_CONFIRM_MENU_LAYER);
  }
  const QUANDEL_UPDATE_STATE q = s_eQuandelUpdateState.load();
  if (q == QUANDEL_UPDATE_STATE_NOT_CONNECTED || q == QUANDEL_UPDATE_STATE_ACTIVE) {
    s_UpdateInfo[QUANDEL].bQueried = true;
    U_VIEW_bUnRegisterLayer(ETH_CONFIRM_MENU_LAYER);
  }
  if (s_eUpdateState.load() != UPDATING) {
    if (const S32 row = s_s8RegisteredIndex.load(); row > 0) s_UpdateInfo[row].bQueried = true;
    s_s8RegisteredIndex.store(0);
    U_VIEW_bUnRegisterLayer(ETH_CONFIRM_MENU_LAYER);
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  s_vRedraw();
}

// A notice (anchor or downrigger) was answered: back to searching with nothing delivered.
static bool s_bNoticeOnly(S32 row)
{
  if (row == VAREK || row == SKARVO) {
    const VAREK_UPDATE_STATE v = s_eVarekUpdateState.load();
    if (v != VAREK_STATE_NOT_CONNECTED && v != VAREK_STATE_DEPLOYED) return false;
    s_eVarekUpdateState.store(VAREK_STATE_NONE);
  } else if (row == QUANDEL) {
    const QUANDEL_UPDATE_STATE q = s_eQuandelUpdateState.load();
    if (q != QUANDEL_UPDATE_STATE_NOT_CONNECTED && q != QUANDEL_UPDATE_STATE_ACTIVE) return false;
    s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_NONE);
  } else {
    return false;
  }
  s_eUpdateState.store(SEARCHING);
  s_s8RegisteredIndex.store(0);
  T_ETH_UPDATER_vLookForClients();
  return true;
}

static void s_vYes(void)
{
  const S32 row = s_s8RegisteredIndex.load();
  s_eUpdateState.store(UPDATING);
  s_vClosePrompt();
  if (row <= 0 || s_bNoticeOnly(row)) return;
  s_vSetState(UPDATING);
  s_vShowLayer(s_vDrawStatus);
  s_vDeliver(row, true);
}

static void s_vNo(void)
{
  s_eUpdateState.store(SEARCHING);
  s_vClosePrompt();
  T_ETH_UPDATER_vLookForClients();
}

void T_ETH_UPDATER_vAnswer(BOOLEAN bYes)
{
  if (bYes) s_vYes();
  else s_vNo();
}

static void s_vKey(const MSG_KEY_CHANGE* k)
{
  const VAREK_UPDATE_STATE v = s_eVarekUpdateState.load();
  const bool notice = v == VAREK_STATE_NOT_CONNECTED || v == VAREK_STATE_DEPLOYED;
  if (k->key == KEY_BIT_EXIT) {
    s_eUpdateState.store(SEARCHING);
    s_vClosePrompt();
    T_ETH_UPDATER_vLookForClients();
  } else if (k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_EAST) {
    s_vYes();
  } else if (k->key == KEY_BIT_CURSOR && k->cursor == CURSOR_WEST && !notice) {
    s_vNo();
  } else {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
}

static void s_vCardChange(U32 slot, bool bPresent)
{
  if (!bPresent) {
    T_ETH_UPDATER_vResetRows();
    return;
  }
  if (s_bServing) {  // a new scan waits until the serving has ended
    s_bServeAbandoned = true;
    return;
  }
  s_vSleepMs(s_u32SettleMs.load());
  T_ETH_UPDATER_vResetRows();
  T_ETH_UPDATER_s32CheckForUpdateFiles(slot);
}

void T_ETH_UPDATER_vHandleMail(void* pMail)
{
  GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_bServeAbandoned = s_bServing;
      s_bShutdown.store(true);
      break;
    case CMD_ID_RESET_POS: T_ETH_UPDATER_vResetRows(); break;
    case CMD_ID_KEY_CHANGE:
      if (!s_bServing) s_vKey((const MSG_KEY_CHANGE*)g);
      break;
    case CMD_ID_NEW_DATA: {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)g;
      if (m->FourCharId == FCC("CSD0") || m->FourCharId == FCC("CSD1")) {
        s_vCardChange(m->FourCharId == FCC("CSD0") ? 0 : 1, m->bValid && m->dbValue.u32Val != 0);
      } else if (m->FourCharId == FCC("DLUA") && !s_bServing) {
        if (m->bValid && m->dbValue.u32Val != 0) {
          s_vSleepMs(2 * s_u32SettleMs.load());
          T_ETH_UPDATER_vResetRows();
          T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
        }
      } else if (m->FourCharId == FCC("KX30")) {
        s_u32CorvioVersion = m->bValid && m->dbValue.u32Val == 1 ? 3 : 2;
      }
      break;
    }
    default: break;
  }
}

static bool s_bDownloadHoldsFiles(void)
{
  DIR* d = opendir(HP_Path(s_cDownloadDir).c_str());
  if (d == nullptr) return false;
  int n = 0;
  while (readdir(d) != nullptr) n++;
  closedir(d);
  return n > 2;
}

void T_ETH_UPDATER_vTimerTick(void)
{
  if (s_s8RegisteredIndex.load() == 0) {
    U_VIEW_bUnRegisterLayer(ETH_CONFIRM_MENU_LAYER);
    s_eUpdateState.store(SEARCHING);
    T_ETH_UPDATER_vLookForClients();
  } else if (s_eUpdateState.load() == SEARCHING) {
    T_ETH_UPDATER_vLookForClients();
  }
  T_ETH_UPDATER_vCorvioService();
  // the search's callback starts the next tick; without service location it would not come
  if (s_s8RegisteredIndex.load() == 0) s_vRestartTimer(AFTER_DELIVERY_MS);
  if (s_bItem("DLUA")) {
    s_vSleepMs(2 * s_u32SettleMs.load());
    T_ETH_UPDATER_vResetRows();
    T_ETH_UPDATER_s32CheckForUpdateFiles(ETH_UPDATE_DOWNLOAD_DEVICE);
    if (!s_bDownloadHoldsFiles())
      H_DATABASE_bUpdateEverythingBoolean(FCC("DLUA"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
}

void T_ETH_UPDATER_vMain(void)
{
  static const SEMA waits[] = {SEMA_MBOX_ETH_UPDATER, SEMA_TIMER_ETHUPDATE, SEMA_RESTART_ETH_TIMER, 0};
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TEUD"), M_ETHUPDATE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Ethernet Updater Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_bShutdown.store(false);
  s_pEUTimer = L_TIMER_Allocate();
  if (s_pEUTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "NO TIMER");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_vRestartTimer(FIRST_TICK_MS);
  for (FOURCHARID k : {FCC("ISLP"), FCC("CSD0"), FCC("CSD1"), FCC("KX30"), FCC("DLUA")})
    H_DATABASE_bRegisterForDataWithConditions(k, M_ETHUPDATE, TRUE, FALSE, FALSE);
  T_ETH_UPDATER_vResetRows();
  s_s8RegisteredIndex.store(0);
  s_eUpdateState.store(SEARCHING);
  s_nCorvioClientSocket = -1;
  for (;;) {
    const SEMA fired = L_SEMA_WaitMultiple(waits);
    if (fired == SEMA_RESTART_ETH_TIMER) {
      s_vRestartTimer(AFTER_DELIVERY_MS);
    } else if (fired == SEMA_MBOX_ETH_UPDATER) {
      while (RTXCMSG* mail = L_MBOX_Receive(M_ETHUPDATE)) {
        T_ETH_UPDATER_vHandleMail(mail);
        H_MEMORY_vDumpMail(mail);
        if (s_bShutdown.load()) break;
      }
    } else if (fired == SEMA_TIMER_ETHUPDATE) {
      T_ETH_UPDATER_vTimerTick();
    }
    if (s_bShutdown.load()) return;  // also a shutdown taken while a file was served
  }
}

// ---- what tests look at

ETH_UPDATE_STATE T_ETH_UPDATER_eState(void) { return s_eUpdateState.load(); }
ETH_UPDATE_TYPE T_ETH_UPDATER_eRegisteredRow(void) { return (ETH_UPDATE_TYPE)s_s8RegisteredIndex.load(); }
U32 T_ETH_UPDATER_u32FileVersionOfRow(ETH_UPDATE_TYPE eRow)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  return eRow > NO_UPDATE && eRow < END_UPDATES && s_UpdateInfo[eRow].pFile ? s_UpdateInfo[eRow].updateVersion : 0;
}
BOOLEAN T_ETH_UPDATER_bClientReady(ETH_UPDATE_TYPE eRow, U32* pu32Version)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  if (eRow <= NO_UPDATE || eRow >= END_UPDATES) return FALSE;
  if (pu32Version) *pu32Version = s_UpdateInfo[eRow].clientVersion;
  return s_UpdateInfo[eRow].bClientReady ? TRUE : FALSE;
}
BOOLEAN T_ETH_UPDATER_bDeclined(ETH_UPDATE_TYPE eRow)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  return eRow > NO_UPDATE && eRow < END_UPDATES && s_UpdateInfo[eRow].bQueried ? TRUE : FALSE;
}
void T_ETH_UPDATER_vShownText(char* pcOut, size_t nOut)
{
  if (pcOut == nullptr || nOut == 0) return;
  const ETH_UPDATE_STATE e = s_eUpdateState.load();
  const bool shown = s_numLines.load() != -1 && (e != SEARCHING || s_s8RegisteredIndex.load() != 0);
  if (shown && U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vUnicode2Ascii(pcOut, s_cMessage, (U32)nOut, TRUE);
  else snprintf(pcOut, nOut, "%s", shown ? s_cMessage : "");
}

void T_ETH_UPDATER_vResetForTest(void)
{
  std::lock_guard<std::recursive_mutex> g(s_lock);
  s_bServing = s_bServeAbandoned = s_bExchanging = false;
  s_bShutdown.store(false);
  T_ETH_UPDATER_vResetRows();
  for (ETH_UPDATE_INFO& r : s_UpdateInfo) r.clientVersion = 0, r.bClientReady = false;
  s_s8RegisteredIndex.store(0);
  s_eUpdateState.store(SEARCHING);
  s_eVarekUpdateState.store(VAREK_STATE_NONE);
  s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_NONE);
  s_numLines.store(-1);
  s_u32CorvioVersion = 2;
  s_vEndCorvioFetch();
  s_u32CorvioRefused = 0;
  if (s_pEUTimer) L_TIMER_Stop(s_pEUTimer);
}

[[maybe_unused]] static const bool s_bInstalled =
    (U_ACC_SEAM_vSetVarekUpdate(T_ETH_UPDATER_bVarekHandleUpdate), U_ACC_SEAM_vSetClientVersion(T_ETH_UPDATER_u32GetClientVersion),
     true);
