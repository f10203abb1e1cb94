// The Bluetooth task (see the header): start-up, the wait list and its dispatch, mail, timers,
// the closing of the app link, the reset command and the defaults.
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_bt.h"
#include "hp_path.h"
#include "t_info_nbr.h"
#include "t_info_seam.h"
#include "t_menu_bt_seam.h"
#include "l_queue.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_anchor.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "u_anchor_profiles.h"
#include "u_btnc_json.h"
#include "u_btnc_upload.h"
#include "t_messagebox.h"
#include "t_mmc_storage.h"
#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"
#include "u_misc_bluetooth.h"
#include "u_quandel_control_profile.h"
#include "u_shutdown.h"
#include "u_varek_control_profile.h"
#include "u_wstring.h"

BTNC_STATE g_btnc;

static const char s_cDownloadDir[] = "/usr/korvel/download/";
static const char s_cCardMount[] = "/mnt/mmc_ext4/";
static const ARRAY_OF_STRING_PTRS s_txtLineOut = U_WSTRING_TEXT27("Line Out");
static const ARRAY_OF_STRING_PTRS s_txtSoftwareCut = U_WSTRING_TEXT27(
    "Software transfer from Anglora cannot complete because the unit cannot write to the card.  To continue the "
    "transfer insert the selected card in:");
static const ARRAY_OF_STRING_PTRS s_txtMapCut =
    U_WSTRING_TEXT27("Map transfer from Anglora cannot complete because the unit cannot write to the card:");

static const SEMA s_waitList[] = {39,  283, 280, 279, 285, 282, 336, 330, 332, 331, 334, 333, 337, 335, 338, 339,
                                  281, 284, 295, 296, 299, 300, 302, 303, 304, 308, 310, 311, 312, 313, 323, 0};

static TIMER_INFO* s_pPacketTimer;
static TIMER_INFO* s_pclkblk;
static TIMER_INFO* s_pSpeedAlarmTimer;
static TIMER_INFO* s_pBannerTimer;
static TIMER_INFO* s_pHeartbeatTimer;
static std::atomic<TIMER_INFO*> s_pFirstRxTimer{nullptr};

// ---- small helpers

static void s_u32(FOURCHARID id, U32 v, U32 prio) { H_DATABASE_bUpdateValueU32(id, v, prio); }
static void s_bool(FOURCHARID id, BOOLEAN b, U32 prio) { H_DATABASE_bUpdateValueBoolean(id, b, prio); }

static U32 s_fetch(FOURCHARID id, U32 dflt)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static bool s_validTrue(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid && v != 0;
}

static void s_register(const char* keys, BOOLEAN bUpdated)
{
  for (const char* k = keys; k[0] != 0; k += 4)
    H_DATABASE_bRegisterForDataWithConditions(FOURCC(k[0], k[1], k[2], k[3]), M_BTNC, TRUE, TRUE, bUpdated);
}

// "AA:BB:CC:DD:EE:FF" of the two-word form (high word: the two most significant bytes).
static std::string s_addr(U32 high, U32 low)
{
  char out[18];
  DD_BT_vAddrFromWords(low, high, out);
  return out;
}

// ---- timers

static TIMER_INFO* s_restart(TIMER_INFO* t, U32 nSec, SEMA nSema)
{
  if (t == nullptr) t = L_TIMER_Allocate();
  if (t == nullptr) return nullptr;
  L_TIMER_Stop(t);
  return L_TIMER_Start(t, nSec * 1000u, 0, nSema);
}

void T_BTNC_vStartPacketTimer(U32 u32Ms)
{
  if (s_pPacketTimer == nullptr) s_pPacketTimer = L_TIMER_Allocate();
  if (s_pPacketTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "Timer Problems");
    U_RESET_vReset(FALSE, FALSE);
    return;
  }
  L_TIMER_Stop(s_pPacketTimer);
  L_TIMER_Start(s_pPacketTimer, u32Ms, 0, SEMA_PACKET_TIMER);
}

void T_BTNC_vStopPacketTimer(void)
{
  if (s_pPacketTimer != nullptr && L_TIMER_GetRemaining(s_pPacketTimer) > 0) L_TIMER_Stop(s_pPacketTimer);
}

void T_BTNC_vStartTimer(SEMA nSema, U32 nSec)
{
  switch (nSema) {
    case SEMA_BT_RETRY_TIMER: s_pclkblk = s_restart(s_pclkblk, nSec, nSema); break;
    case SEMA_VAREK_SPEED_ALARM_TIMER:
      s_pSpeedAlarmTimer = s_restart(s_pSpeedAlarmTimer, nSec, nSema);
      if (s_pSpeedAlarmTimer == nullptr) {  // the retract protection cannot run without it
        log_me("varek [%d] %s no timer allocated for speed alarm", __LINE__, __func__);
        ERROR_error(__FILE__, __LINE__, "No timers available SEMA_TIMER_VAREK_SPEED_ALARM");
        U_RESET_vReset(FALSE, FALSE);
      }
      break;
    case SEMA_VAREK_BANNER_TIMER: s_pBannerTimer = s_restart(s_pBannerTimer, nSec, nSema); break;
    case SEMA_VAREK_CONNECTION_HB:
      log_me("[%d]%s: heartbeat timer %u s", __LINE__, __func__, (unsigned)nSec);
      s_pHeartbeatTimer = s_restart(s_pHeartbeatTimer, nSec, nSema);
      break;
    case SEMA_VAREK_FIRST_RX_TIMEOUT: {
      // a new timer each time; T_BTNC_vStopTimer stops and releases it
      TIMER_INFO* t = L_TIMER_Allocate();
      if (t == nullptr) log_me("[%d]%s: Timer Problem!", __LINE__, __func__);
      else if (TIMER_INFO* old = s_pFirstRxTimer.exchange(L_TIMER_Start(t, 20000u, 0, nSema))) {
        L_TIMER_Stop(old);
        L_TIMER_Release(old);
      }
      break;
    }
    default: break;
  }
}

void T_BTNC_vReleaseSpeedAlarmTimerForTest(void)
{
  if (s_pSpeedAlarmTimer == nullptr) return;
  L_TIMER_Stop(s_pSpeedAlarmTimer);
  L_TIMER_Release(s_pSpeedAlarmTimer);
  s_pSpeedAlarmTimer = nullptr;
}

void T_BTNC_vStopTimer(SEMA nSema)
{
  TIMER_INFO* t = nSema == SEMA_VAREK_SPEED_ALARM_TIMER ? s_pSpeedAlarmTimer
                  : nSema == SEMA_VAREK_CONNECTION_HB   ? s_pHeartbeatTimer
                  : nSema == SEMA_VAREK_BANNER_TIMER    ? s_pBannerTimer
                                                        : nullptr;
  if (t != nullptr) L_TIMER_Stop(t);
  if (nSema != SEMA_VAREK_FIRST_RX_TIMEOUT) return;
  if (TIMER_INFO* first = s_pFirstRxTimer.exchange(nullptr)) {
    L_TIMER_Stop(first);
    L_TIMER_Release(first);
  }
}

void T_BTNC_vDoNothing(void) {}

void T_BTNC_vResetRetryCount(void)
{
  U32 expected = g_btnc.u32RetryCount.load();
  while (expected != 0 && !g_btnc.u32RetryCount.compare_exchange_weak(expected, 1)) {
  }
}

// ---- defaults and start-up

void T_BTNC_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  const U32 prio = bSetFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  BOOLEAN b = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("STAR"), &b, nullptr, nullptr)) s_bool(FCC("STAR"), FALSE, prio);
  s_bool(FCC("STAR"), FALSE, prio);
  s_u32(FCC("STAT"), 2, prio);
  s_bool(FCC("STRS"), TRUE, prio);
  s_u32(FCC("OTDR"), 0, prio);
  s_u32(FCC("OBCL"), 0, prio);
  s_u32(FCC("OPCS"), 0, prio);
  s_bool(FCC("SRCD"), TRUE, prio);
  s_u32(FCC("SOFC"), 0, P_NORMAL);
  for (const char* f : {"YAL", "YAC", "YAM", "YAP", "YAV", "YAS"})
    for (char n = '1'; n <= '4'; n++) s_bool(FOURCC(f[0], f[1], f[2], n), FALSE, prio);
}

static void s_publishMailbox(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TBTM"), M_BTNC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  if (s_fetch(FCC("TBTM"), 0) != M_BTNC) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Bluetooth Notification Center Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_readPhoneSettings(void)
{
  g_btnc.bPhoneNotificationOn.store(s_fetch(FCC("SBMP"), TRUE) != 0);
  g_btnc.bSoundsOn.store(s_fetch(FCC("SBMS"), TRUE) != 0);
  g_btnc.u32MsgNotification.store(s_fetch(FCC("SBMM"), 1));
  g_btnc.u64ConnectedMac.store(((U64)s_fetch(FCC("SBM1"), 0) << 32) | s_fetch(FCC("SBM2"), 0));
}

static void s_registerItems(void)
{
  for (const char* f : {"OAL", "OAC", "OAM", "OAP", "OAV", "OAS", "YAL", "YAC", "YAM", "YAP", "YAV", "YAS"})
    for (char n = '1'; n <= '4'; n++)
      H_DATABASE_bRegisterForDataWithConditions(FOURCC(f[0], f[1], f[2], n), M_BTNC, TRUE, TRUE, TRUE);
  s_register("OTXSYST1CSD0CSD1STAM", FALSE);
  s_register("SBM1SBM2SBMMSBMOSBMPSBMSSTAFSTAS", TRUE);
  if (U_ANCHOR_PROFILES_bNewerFitted()) {
    s_register("SRIPSRAACLBAIRSPIJRDIJRSIJSDIJSSIRMSIRLSIRHS", TRUE);
    for (const char* k : {"IJRD", "IJRS", "IJSD", "IJSS"})
      H_DATABASE_bUpdateEverythingS32(FOURCC(k[0], k[1], k[2], k[3]), 0, P_DEFAULT_SETTING, D_SIGNED32, nullptr,
                                      DB_NEVER_STALE);
    s_register("STAP", TRUE);
  } else {
    s_register("STABSTACSTAP", TRUE);
  }
  s_register("STMRSTMLSTM1STM2", FALSE);
  s_register("IBTT", TRUE);
  s_register("YBTT", FALSE);
  s_register("STARSTAI", TRUE);
  s_register("STAXSTXLSTXR", FALSE);
  s_register("STULSTURSTRSSTAT", TRUE);
  s_register("OTDROBCRIDEPSSENSUDP", FALSE);
}

// The unit's own address, its text bytes reversed as the accessory profiles keep it.
static BD_ADDR_t s_ownAddressReversed(U8* pu8FirstTextByte)
{
  U8 b[6] = {};
  HP_BT_bOwnAddress(b);
  *pu8FirstTextByte = b[5];
  return BD_ADDR_t{b[0], b[1], b[2], b[3], b[4], b[5]};
}

static void s_startAccessories(const BD_ADDR_t& own)
{
  const char* model = U_MISC_BLUETOOTH_pcFetchModelName();
  const std::string serial = U_MISC_BLUETOOTH_pcFetchSerialNumber();
  const int version = (int)s_fetch(FCC("SFVR"), 0);
  U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback();
  U_ANCHOR_CONTROL_PROFILE_vSetDefaultAnchorName();
  U_VAREK_CONTROL_PROFILE_vSetupVarekCallback();
  U_VAREK_CONTROL_PROFILE_vSetDefaultVarekName();
  U_ANCHOR_CONTROL_PROFILE_vSetDeviceInfo(&own, varekPeerTypeOrnax, model, serial.c_str(), version);
  U_VAREK_CONTROL_PROFILE_vSetDeviceInfo(&own, varekPeerTypeOrnax, model, serial.c_str(), version);
  T_BTNC_vSetupVarekMenus(TRUE);
  if (s_validTrue(FCC("YBTT"))) log_me("[%d]%s: anchor reached through another unit", __LINE__, __func__);
  else if (s_fetch(FCC("STRS"), TRUE) != 0) T_BTNC_vReconnectVarek(FALSE);
  T_BTNC_vRemoveVarekDeviceMenus();
  U_QUANDEL_CONTROL_PROFILE_nInit(&own, model, serial.c_str(), version, T_BTNC_vQuandelEventCallback);
  T_BTNC_vSetupQuandelMenu();
}

void T_BTNC_vPruneKnownDevices(const char* pcPhone, const char* pcAnchor)
{
  U8 first = 0;
  s_ownAddressReversed(&first);
  char own[18];
  snprintf(own, sizeof own, "00:00:00:00:00:%02X", first);
  // a paired downrigger controller is one of the known devices the list cannot tell apart
  const bool keepAll = U_QUANDEL_CONTROL_PROFILE_bPaired() != FALSE;
  for (char** p = DD_Bluetooth_vGetDeviceList(); p && *p && (*p)[0] != 0; p++) {
    const char* a = *p;
    if (keepAll || strcmp(a, pcPhone) == 0 || strcmp(a, pcAnchor) == 0 || strcmp(a, own) == 0) {
      log_me("Not forgetting known address %s", a);
    } else {
      log_me("Forgetting unknown address %s", a);
      DD_Bluetooth_vForgetDevice(a);
    }
  }
}

static void s_makeDirectory(const char* board)
{
  const std::string path = HP_Path(board);
  if (access(path.c_str(), F_OK) != 0) mkdir(path.c_str(), 0755);
}

static void s_startPhone(const std::string& phone)
{
  if (g_btnc.u64ConnectedMac.load() != 0) {
    g_btnc.bPaired.store(true);
    U32 items[8];
    for (int i = 0; i < 8; i++) items[i] = s_fetch(FOURCC('S', 'B', 'N', (char)('0' + i)), 0);
    {
      std::lock_guard<std::mutex> hold(g_btnc.lock);
      T_BTNC_vItemsToName(items, g_btnc.acName);
    }
    log_me("[%d]%s: starting paired with %s", __LINE__, __func__, phone.c_str());
    DD_Bluetooth_vStartupPaired(g_btnc.u64ConnectedMac.load());
  } else {
    DD_Bluetooth_vStartupUnpaired();
  }
}

void T_BTNC_vInit(void)
{
  s_publishMailbox();
  T_BTNC_vSetDefaults(FALSE);
  s_readPhoneSettings();
  s_bool(FCC("SBMO"), FALSE, P_DEFAULT_SETTING);
  s_registerItems();
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    memset(g_btnc.acName, 0, sizeof g_btnc.acName);
    memset(g_btnc.acCaller, 0, sizeof g_btnc.acCaller);
  }
  DD_Bluetooth_vInit();
  const U64 mac = g_btnc.u64ConnectedMac.load();
  const std::string phone = s_addr((U32)(mac >> 32), (U32)mac);
  const std::string anchor = s_addr(s_fetch(FCC("SBT1"), 0), s_fetch(FCC("SBT2"), 0));
  s_startPhone(phone);
  T_BTNC_vSetupMenu(TRUE);
  if (s_validTrue(FCC("SMSU"))) T_BTNC_vSetupCETestMenu();
  L_QUEUE_DefineSema(Q_JSON_MSG, SEMA_JSON_MSG, QNE);
  s_makeDirectory(s_cDownloadDir);
  s_makeDirectory(s_cCardMount);
  s_u32(FCC("SATL"), 2, P_DEFAULT_SETTING);
  s_bool(FCC("SRIP"), FALSE, P_DEFAULT_SETTING);
  U8 first = 0;
  s_startAccessories(s_ownAddressReversed(&first));
  T_BTNC_vPruneKnownDevices(phone.c_str(), anchor.c_str());
  H_DATABASE_bUpdateValueFloat(FCC("DLPC"), 0.0f, P_NORMAL);
  s_u32(FCC("CBMI"), 0, P_NORMAL);
  s_bool(FCC("DLTF"), FALSE, P_NORMAL);
  s_bool(FCC("DLUA"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BCRB"), (void*)IBRF_vRenderPellorLineOutInfoBox, P_NORMAL, D_POINTER,
                                          s_txtLineOut, DB_NEVER_STALE);
}

// ---- the app link

// The phone app's chunks are the JSON channel's (u_btnc_json), which takes and frees them.
static void s_drainJsonQueue(void) { T_BTNC_vHandleRxJson(); }

static void s_reportCutDownload(void)
{
  if (g_btnc.bBTDownloadInProgress.exchange(false)) s_bool(FCC("DLTF"), TRUE, P_NORMAL);
}

void T_BTNC_vCloseEASession(U32 u32Param)
{
  if (s_pPacketTimer != nullptr && L_TIMER_GetRemaining(s_pPacketTimer) > 0) L_TIMER_Stop(s_pPacketTimer);
  if (u32Param == 0) DD_BLUETOOTH_vSendAP2linkStopSession();
  if (g_btnc.bFileXferStarted.load()) {
    s_drainJsonQueue();
    L_SEMA_SetPending(SEMA_JSON_MSG);
    g_btnc.bFileXferStarted.store(false);
  }
  s_reportCutDownload();
}

// ---- items

static void s_cardMessage(int slot, bool software)
{
  char text[2 * MESSAGEBOX_STATEMENT_MAX + 2] = {};
  const ARRAY_OF_STRING_PTRS& t = software ? s_txtSoftwareCut : s_txtMapCut;
  U_WSTRING_vUnicode2Ascii(text, t[nCurrentLanguage()], MESSAGEBOX_STATEMENT_MAX - 16, FALSE);
  strncat(text, slot == 0 ? "\\n SD Card 1" : "\\n SD Card 2", sizeof text - strlen(text) - 1);
  U_WSTRING_vReplaceNarrowWithWide(text);
  T_MESSAGEBOX_vSetupConfMessageNoTitle(text, T_BTNC_vDoNothing, T_BTNC_vRestartTransfer, TRUE, 0);
  T_BTNC_vHandleTransferFailed();
}

static void s_handleCard(int slot, U32 value)
{
  log_me("[%d]%s: got %s, val %d(%d)", __LINE__, __func__, slot == 0 ? "CSD0" : "CSD1", (int)value, slot);
  if (value == 1) {
    if (g_btnc.s32EjectedCardNum.load() == slot) {
      log_me("[%d]%s: card %d back in\n", __LINE__, __func__, slot);
      g_btnc.s32EjectedCardNum.store(-1);
    }
    return;
  }
  if (!g_btnc.bBTDownloadInProgress.load()) return;
  S32 chart = -1;
  T_MMC_vPlotvaultDevice(&chart);
  const bool software = T_BTNC_s32SoftwareUpdateStorageDevice() == slot;
  if (!software && chart != slot) return;
  s_bool(FCC("CLMR"), FALSE, P_NORMAL);
  if (s_pPacketTimer != nullptr && L_TIMER_GetRemaining(s_pPacketTimer) > 0) L_TIMER_Stop(s_pPacketTimer);
  g_btnc.s32EjectedCardNum.store(slot);
  g_btnc.bFileXferStarted.store(false);
  g_btnc.bBTDownloadInProgress.store(false);
  g_btnc.u32MapOrSoftware.store(software ? 1 : 2);
  s_cardMessage(slot, software);
}

void T_BTNC_vHandleNewData(FOURCHARID key, U32 value)
{
  if (key == FCC("SBMM")) g_btnc.u32MsgNotification.store(value);
  else if (key == FCC("SBMP")) g_btnc.bPhoneNotificationOn.store(value != 0);
  else if (key == FCC("SBMS")) g_btnc.bSoundsOn.store(value != 0);
  else if (key == FCC("SBMO") && value != 0) T_BTNC_vPublishPhoneBox();
  else if (key == FCC("CSD0")) s_handleCard(0, value);
  else if (key == FCC("CSD1")) s_handleCard(1, value);
  else if (key == FCC("CEB1")) g_btnc.u32PowerLevel.store(value);
  else if (key == FCC("CEB2")) g_btnc.eModulation.store(value);
  else if (key == FCC("CEB3")) g_btnc.eTestPattern.store(value);
  else if (key == FCC("CEB4")) g_btnc.eFrequency.store(value);
  T_BTNC_vHandleVarekNewData(key, value);
  T_BTNC_vHandleQuandelNewData(key, value);
}

// ---- mail

static void s_reset(void)
{
  s_u32(FCC("SBM1"), 0, P_NORMAL);
  s_u32(FCC("SBM2"), 0, P_NORMAL);
  s_u32(FCC("SBMM"), 1, P_NORMAL);
  s_bool(FCC("SBMO"), FALSE, P_NORMAL);
  s_bool(FCC("SBMP"), TRUE, P_NORMAL);
  s_bool(FCC("SBMS"), TRUE, P_NORMAL);
  T_BTNC_vSetDefaults(TRUE);
  T_BTNC_vProcessForgetVarek();
  if (U_QUANDEL_CONTROL_PROFILE_bConnected()) U_QUANDEL_CONTROL_PROFILE_vDisconnect();
  else U_QUANDEL_CONTROL_PROFILE_vForgetMaster();
  T_BTNC_vResetQuandel();
}

// Files wait in the download directory: more entries than "." and "..". A missing directory is made.
static void s_runSystem(void)
{
  DIR* d = opendir(HP_Path(s_cDownloadDir).c_str());
  if (d == nullptr) {
    s_makeDirectory(s_cDownloadDir);
    return;
  }
  int n = 0;
  while (readdir(d) != nullptr) n++;
  closedir(d);
  if (n > 2) s_bool(FCC("DLUA"), TRUE, P_NORMAL);
}

void T_BTNC_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      if (U_QUANDEL_CONTROL_PROFILE_bConnected()) U_QUANDEL_CONTROL_PROFILE_vDisconnect();
      DD_BLUETOOTH_vShutdown();
      break;
    case CMD_ID_NEW_DATA: {
      const MESSAGE_NEW_DATA* p = (const MESSAGE_NEW_DATA*)pMail;
      T_BTNC_vHandleNewData(p->FourCharId, p->dbValue.u32Val);
      break;
    }
    case CMD_ID_RESET_POS: s_reset(); break;
    case CMD_ID_KEY_CHANGE:  // to the open device list, the downriggers' first
      if (!T_BTNC_bHandlePellorDialogKey((const MSG_KEY_CHANGE*)pMail)) T_BTNC_bHandleVarekDialogKey((const MSG_KEY_CHANGE*)pMail);
      break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    default:
      if (pMail->Cmd >= CMD_ID_BTNC_QUANDEL_START_SCAN && pMail->Cmd <= CMD_ID_BTNC_QUANDEL_SET_DEVICE_INFO)
        T_BTNC_vHandleQuandelMail(pMail);
      break;
  }
}

// ---- the loop

static void s_logSema(SEMA s) { log_me("[%d]%s: %s", __LINE__, __func__, str_semaphores[s]); }

static bool s_phoneSema(SEMA nSema)
{
  switch (nSema) {
    case SEMA_BT_PHONE_CALL: T_BTNC_vHandlePhoneCall(); return true;
    case SEMA_BT_HFP_CHANGE: T_BTNC_vHandleHfpChange(); return true;
    case SEMA_BT_TEXT_MESSAGE: T_BTNC_vHandleTextMessage(); return true;
    case SEMA_BT_DONE_ADV: T_BTNC_vHandleDoneAdvertising(); return true;
    case SEMA_BT_PAIR_CODE: T_BTNC_vHandlePairCode(); return true;
    case SEMA_BT_PAIRED: T_BTNC_vHandlePaired(); return true;
    case SEMA_BT_DISCONNECTED_NR:
    case SEMA_BT_DISCONNECTED_REC: T_BTNC_vHandleUnpaired(nSema); return true;
    case SEMA_BT_CONF_UNPAIR:
    case SEMA_BT_CONF_UNPAIR_REC: T_BTNC_vHandleConfirmUnpair(nSema); return true;
    case SEMA_BT_HFP_DISC: log_me("Disconnected on HFP!"); DD_BLUETOOTH_vHandleHFPDisconnect(); return true;
    case SEMA_BT_MAP_DISC: log_me("Disconnected on MAP!"); DD_BLUETOOTH_vHandleMAPDisconnect(); return true;
    case SEMA_BT_IAP_DISC: log_me("Disconnected on IAP!"); DD_BLUETOOTH_vHandleIAP2Disconnect(); return true;
    case SEMA_BT_CONNECT:
    case SEMA_BT_DISCONNECT:
    case SEMA_BT_RETRY_TIMER: s_logSema(nSema); return true;
    default: return false;
  }
}

void T_BTNC_vDispatch(SEMA nSema)
{
  if (s_phoneSema(nSema)) return;
  switch (nSema) {
    case SEMA_MBOX_BTNC:
      while (RTXCMSG* mail = L_MBOX_Receive(M_BTNC)) {
        T_BTNC_vHandleMail((GENERIC_MESSAGE*)mail);
        H_MEMORY_vDumpMail(mail);
      }
      break;
    case SEMA_JSON_MSG: s_drainJsonQueue(); break;
    case SEMA_PACKET_TIMER:
      log_me("Timeout-closing EA Session");
      T_BTNC_vCloseEASession(0);
      break;
    case SEMA_ANGLORA_DISCON:
      log_me("Disconnect-closing EA Session");
      T_BTNC_vCloseEASession(0);
      break;
    case SEMA_CARD_TIMER:
      if (g_btnc.s32EjectedCardNum.load() >= 0) T_BTNC_vHandleTransferFailed();
      break;
    case SEMA_VAREK_BANNER_TIMER: T_BTNC_vDisplayVarekStatusBanner(FALSE); break;
    case SEMA_TIMER_QUANDEL: T_BTNC_vHandleQuandelTimer(); break;
    case SEMA_BT_SCAN_FOR_VAREK:
    case SEMA_KEYBOARD_LONG_INFO:
    case SEMA_VAREK_SPEED_ALARM_TIMER:
    case SEMA_VAREK_CONNECTION_HB:
    case SEMA_RESTART_VAREK_TIMER:
    case SEMA_VAREK_FIRST_RX:
    case SEMA_VAREK_FIRST_RX_TIMEOUT: T_BTNC_vHandleVarekSema(nSema); break;
    default: break;  // SEMA_BT_SCAN_FOR_DEVICE: consumed, nothing to do
  }
}

void T_BTNC_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  SEMA waits[sizeof s_waitList / sizeof s_waitList[0]];
  memcpy(waits, s_waitList, sizeof waits);
  L_CLOCK_Sleep(2000);
  s_pPacketTimer = L_TIMER_Allocate();
  if (s_pPacketTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_BTNC_vInit();
  for (;;) T_BTNC_vDispatch(L_SEMA_WaitMultiple(waits));
}

// ---- what the layers below reach through their seams

static const MENU_BT_PHONE_CALLS s_phoneCalls = {
    T_BTNC_vResetRetryCount, T_BTNC_pGetPhoneName,      T_BTNC_pGetSignalIcon,    T_BTNC_pGetBatteryIcon,
    T_BTNC_pMissedCallIcon,  T_BTNC_pNewMsgIcon,        T_BTNC_u32GetTextMessage, T_BTNC_u32GetNextMessage,
};

static bool s_install(void)
{
  T_MENU_SEAM_vSetBluetoothPhone(&s_phoneCalls);
  T_INFO_SEAM_vSetPhoneBox(IBRF_vRenderBluetoothMobileInfoBox);
  return true;
}
[[maybe_unused]] static const bool s_bInstalled = s_install();
