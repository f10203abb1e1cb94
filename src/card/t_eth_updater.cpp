// The accessory update server's task (see the header): its mail, keys and timer, the files of
// each row found on a card or in the download area, the accessories looked for, and the choice
// of what is delivered, asked or noticed.
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_eth_updater_int.h"
#include "t_startup.h"
#include "u_anchor_profiles.h"
#include "u_corvio.h"
#include "u_keyboard.h"
#include "u_shutdown.h"

enum : U32 { FIRST_TICK_MS = 5000 };

static std::atomic<VAREK_UPDATE_STATE> s_eVarekUpdateState{VAREK_STATE_NONE};
static std::atomic<QUANDEL_UPDATE_STATE> s_eQuandelUpdateState{QUANDEL_UPDATE_STATE_NONE};
static TIMER_INFO* s_pEUTimer;
static U32 s_u32CorvioVersion = 2;
static std::atomic<bool> s_bShutdown{false};
static std::atomic<const T_ETH_UPDATER_BT_CALLS*> s_pBt{nullptr};

void T_ETH_UPDATER_vSetBluetoothCalls(const T_ETH_UPDATER_BT_CALLS* pCalls) { s_pBt.store(pCalls); }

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

void T_ETH_UPDATER_vRestartTimer(U32 ms) { s_pEUTimer = L_TIMER_Start(s_pEUTimer, ms, 0, SEMA_TIMER_ETHUPDATE); }
void T_ETH_UPDATER_vStartPilotTicks(void)
{
  s_pEUTimer = L_TIMER_Start(s_pEUTimer, ETH_UPDATE_PILOT_TICK_MS, ETH_UPDATE_PILOT_TICK_MS, SEMA_TIMER_ETHUPDATE);
}

// ---- finding files

static bool s_bAnchorRowSkipped(U32 row) { return (row == VAREK || row == SKARVO) && (S32)row != T_ETH_UPDATER_s32AnchorRow(); }

static void s_vCheckClientFileReady(S32 row);

// An anchor file: a notice when the anchor cannot take it here, else decided; TRUE when counted.
static bool s_bAnchorFile(U32 row)
{
  const bool remote = s_bItem("YBTT"), here = s_bItem("IBTT");
  const bool older = !U_ANCHOR_PROFILES_bNewerFitted();
  if (remote && !here) {
    s_eVarekUpdateState.store(VAREK_STATE_NOT_CONNECTED);
    T_ETH_UPDATER_vShowNotice((S32)row, older ? ETH_NOTICE_VAREK_DETECTED : ETH_NOTICE_SKARVO_DETECTED);
  } else if (older && here && BT_ASK(pfnIsVarekDeployed, (BOOLEAN)FALSE)) {
    s_eVarekUpdateState.store(VAREK_STATE_DEPLOYED);
    T_ETH_UPDATER_vShowNotice((S32)row, ETH_NOTICE_ANCHOR_DEPLOYED);
  } else if (older && here && !BT_ASK(pfnVarekSoftwareUpdatable, (BOOLEAN)FALSE)) {
    log_me("varek swupd [%d] %s not sw updatable", __LINE__, __func__);
  } else if (here || remote) {
    s_vCheckClientFileReady((S32)row);
    return true;
  } else {
    T_ETH_UPDATER_vCloseRow(T_ETH_UPDATER_rRow(row));
  }
  return false;
}

// A downrigger controller's file: decided when the controller is here and idle, else a notice
// or nothing; TRUE when counted.
static bool s_bQuandelFile(void)
{
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(QUANDEL);
  const bool paired = BT_ASK(pfnQuandelPaired, (BOOLEAN)FALSE), local = BT_ASK(pfnQuandelConnectedLocally, (BOOLEAN)FALSE);
  if (paired && local) {
    if (BT_ASK(pfnGetQuandelControllerVersion, 0u) == r.updateVersion) {
      log_me("quandel swupd [%d] %s same version", __LINE__, __func__);
      T_ETH_UPDATER_vCloseRow(r);
      r.updateVersion = 0;
    } else if (BT_ASK(pfnQuandelReadyForUpdate, (BOOLEAN)FALSE)) {
      s_vCheckClientFileReady(QUANDEL);
      return true;
    } else {
      s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_ACTIVE);
      T_ETH_UPDATER_vShowNotice(QUANDEL, ETH_NOTICE_QUANDEL_ACTIVE);
    }
  } else if (paired) {
    s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_NOT_CONNECTED);
    T_ETH_UPDATER_vShowNotice(QUANDEL, ETH_NOTICE_QUANDEL_DETECTED);
  } else if (BT_ASK(pfnQuandelConnectedRemotely, (BOOLEAN)FALSE)) {
    s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_REMOTE_CONNECTED);
    T_ETH_UPDATER_vShowNotice(QUANDEL, ETH_NOTICE_QUANDEL_REMOTE);
  } else {
    T_ETH_UPDATER_vCloseRow(r);
    r.updateVersion = 0;
  }
  return false;
}

S32 T_ETH_UPDATER_s32CheckForUpdateFiles(U32 u32Device)
{
  if (s_u32Item("CBMI", 0) == 1) return -1;
  std::string dir = ETH_UPDATE_DOWNLOAD_DIR;
  if (u32Device < 2) dir = "/mnt/mmc" + std::to_string(u32Device) + "/";
  S32 count = 0;
  for (S32 row = 1; row < (S32)ETH_UPDATE_ROWS; row++) {
    ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
    {
      std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
      if (r.pFile == nullptr) T_ETH_UPDATER_bFindFile(row, dir);
    }
    log_me("[%d]%s: ctr=%d, pFile=%x", __LINE__, __func__, (int)row, (unsigned)(uintptr_t)r.pFile);
    if (s_bAnchorRowSkipped((U32)row) || r.pFile == nullptr) continue;
    bool counted = true;
    if (row == VAREK || row == SKARVO) counted = s_bAnchorFile((U32)row);
    else if (row == QUANDEL) counted = s_bQuandelFile();
    else s_vCheckClientFileReady(row);
    count += counted ? 1 : 0;
  }
  log_me("[%d]%s: number of updates in device %d is %d", __LINE__, __func__, (int)u32Device, (int)count);
  return count;
}

// ---- deciding

static void s_vDeliver(S32 row, bool bConfirmed)
{
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  if (T_ETH_UPDATER_bCorvioRow(row)) {
    T_ETH_UPDATER_vDeliverToCorvio(row);
  } else if (row == VAREK || row == SKARVO) {
    const T_ETH_UPDATER_BT_CALLS* pBt = s_pBt.load();
    if (pBt && pBt->pfnStartVarekSoftwareUpdate) pBt->pfnStartVarekSoftwareUpdate(r.fileSize);
  } else if (row == QUANDEL) {
    log_me("quandel swupd [%d] %s filesize=%d, version=%u", __LINE__, __func__, (int)r.fileSize, (unsigned)r.updateVersion);
    const T_ETH_UPDATER_BT_CALLS* pBt = s_pBt.load();
    if (pBt && pBt->pfnStartQuandelSoftwareUpdate)
      pBt->pfnStartQuandelSoftwareUpdate(r.fileSize, r.updateVersion, T_ETH_UPDATER_bQuandelUpdateCallback);
  } else {
    T_ETH_UPDATER_vServeRegistered(bConfirmed);
  }
}

static void s_vCheckClientFileReady(S32 row)
{
  std::unique_lock<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  if (row <= 0 || row >= (S32)ETH_UPDATE_ROWS || s_u32Item("CCST", 0) == STATE_UPDATING_CODE) return;
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  if (r.pFile == nullptr || r.updateVersion == 0 || T_ETH_UPDATER_s32Registered() != 0 || !r.bClientReady || r.bQueried)
    return;
  T_ETH_UPDATER_vStoreRegistered(row);
  log_me("=========== checking %d from V%d to V%d\n", (int)row, (int)r.clientVersion, (int)r.updateVersion);
  if (r.clientVersion < r.updateVersion) {
    T_ETH_UPDATER_vSetState(UPDATING);
    T_ETH_UPDATER_vShowStatus();
    g.unlock();  // the Bluetooth layer's callbacks may come while the delivery starts
    s_vDeliver(row, false);
  } else if (r.clientVersion > r.updateVersion) {
    T_ETH_UPDATER_vShowQuery(row);
  } else {
    T_ETH_UPDATER_vRelease();
  }
}

// ---- finding clients

SLPBoolean T_ETH_UPDATER_bLookForClientsCallback(SLPHandle, const char* pcSrvURL, unsigned short, SLPError errCode,
                                                 void*)
{
  if (errCode == SLP_OK && pcSrvURL != nullptr && T_ETH_UPDATER_eState() == SEARCHING) {
    for (S32 row : {NMEA2K, MSS}) {
      ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
      U32 version = 0;
      if (!T_ETH_UPDATER_bClientUrlVersion(pcSrvURL, T_ETH_UPDATER_rKind(row).clientName, &version)) continue;
      {
        std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
        r.clientVersion = version;
        r.bClientReady = true;
      }
      s_vCheckClientFileReady(row);
    }
  }
  if (T_ETH_UPDATER_s32Registered() == 0) T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_DELIVERY_MS);
  return SLP_TRUE;
}

void T_ETH_UPDATER_vReady(S32 row, bool bReady, U32 u32Version)
{
  {
    std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
    T_ETH_UPDATER_rRow(row).bClientReady = bReady;
    if (bReady) T_ETH_UPDATER_rRow(row).clientVersion = u32Version;
  }
  if (bReady) s_vCheckClientFileReady(row);
}

static void s_vLookForBluetooth(S32 row)
{
  if (row == VAREK || row == SKARVO) {
    if (!s_bItem("IBTT") || !BT_ASK(pfnVarekSoftwareUpdatable, (BOOLEAN)FALSE)) {
      T_ETH_UPDATER_vReady(row, false, 0);
      return;
    }
    const ANCHOR_PROFILE_CALLS& profile = U_ANCHOR_PROFILES_rFitted();
    const U32 version = profile.u16GetControllerVersion();
    const int socket = profile.nGetSocket();
    log_me("=======varek swupd [%d] %s clientVersion=%d", __LINE__, __func__, (int)version);
    T_ETH_UPDATER_vReady(row, version != 0 && socket >= 0, version);
  } else if (row == QUANDEL) {
    const bool here = BT_ASK(pfnQuandelConnectedLocally, (BOOLEAN)FALSE) && BT_ASK(pfnQuandelReadyForUpdate, (BOOLEAN)FALSE);
    const U32 version = here ? BT_ASK(pfnGetQuandelControllerVersion, 0u) : 0;
    T_ETH_UPDATER_vReady(row, version != 0, version);
  }
}

void T_ETH_UPDATER_vLookForClients(void)
{
  // An autopilot counts only while a motor is linked on the network and authenticated: only such
  // a motor can be asked to fetch its software (the simulated motor fetches nothing).
  const bool pilot = T_CORVIO_u32GetLinkedMotorAddress() != 0;
  bool searched = true;
  for (S32 row = 1; row < (S32)ETH_UPDATE_ROWS; row++) {
    if (s_bAnchorRowSkipped((U32)row)) continue;
    ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
    switch (row) {
      case NMEA2K:
      case MSS:
        if (searched && !r.bQueried)
          searched = T_ETH_UPDATER_bSlpFind(T_ETH_UPDATER_rKind(row).clientName, T_ETH_UPDATER_bLookForClientsCallback);
        break;
      case KX2R:
        if (s_u32CorvioVersion == 2) {
          const U32 v = T_CORVIO_u16GetRemoteSwVersion();
          T_ETH_UPDATER_vReady(row, pilot && v != 0, v == 1 ? 0 : v);
        }
        break;
      case KX2C:
      case KX3C:
        if ((row == KX2C) == (s_u32CorvioVersion == 2)) {
          const U32 v = T_CORVIO_u16GetVersion();
          T_ETH_UPDATER_vReady(row, pilot, v);
        }
        break;
      case KX3R:
        if (s_u32CorvioVersion == 3) {
          const U32 v = T_CORVIO_u16GetRemoteSwVersion();
          T_ETH_UPDATER_vReady(row, pilot, v);
        }
        break;
      default: s_vLookForBluetooth(row); break;
    }
  }
}

// ---- keys, mail and timer

static void s_vClosePrompt(void)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  T_ETH_UPDATER_vReleaseKeys();
  const VAREK_UPDATE_STATE v = s_eVarekUpdateState.load();
  if (v == VAREK_STATE_NOT_CONNECTED || v == VAREK_STATE_DEPLOYED) {
    T_ETH_UPDATER_rRow(VAREK).bQueried = true;
    T_ETH_UPDATER_vHideBox();
  }
  const QUANDEL_UPDATE_STATE q = s_eQuandelUpdateState.load();
  if (q == QUANDEL_UPDATE_STATE_NOT_CONNECTED || q == QUANDEL_UPDATE_STATE_ACTIVE) {
    T_ETH_UPDATER_rRow(QUANDEL).bQueried = true;
    T_ETH_UPDATER_vHideBox();
  }
  if (T_ETH_UPDATER_eState() != UPDATING) {
    if (const S32 row = T_ETH_UPDATER_s32Registered(); row > 0) T_ETH_UPDATER_rRow(row).bQueried = true;
    T_ETH_UPDATER_vStoreRegistered(0);
    T_ETH_UPDATER_vHideBox();
  }
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  T_ETH_UPDATER_vRedraw();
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
  T_ETH_UPDATER_vStoreState(SEARCHING);
  T_ETH_UPDATER_vStoreRegistered(0);
  T_ETH_UPDATER_vLookForClients();
  return true;
}

static void s_vYes(void)
{
  const S32 row = T_ETH_UPDATER_s32Registered();
  T_ETH_UPDATER_vStoreState(UPDATING);
  s_vClosePrompt();
  if (row <= 0 || s_bNoticeOnly(row)) return;
  T_ETH_UPDATER_vSetState(UPDATING);
  T_ETH_UPDATER_vShowStatus();
  s_vDeliver(row, true);
}

static void s_vNo(void)
{
  T_ETH_UPDATER_vStoreState(SEARCHING);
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
    T_ETH_UPDATER_vStoreState(SEARCHING);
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
  if (T_ETH_UPDATER_bAbandonIfServing()) return;  // a new scan waits until the serving has ended
  T_ETH_UPDATER_vSleepMs(T_ETH_UPDATER_u32SettleMs());
  T_ETH_UPDATER_vResetRows();
  T_ETH_UPDATER_s32CheckForUpdateFiles(slot);
}

void T_ETH_UPDATER_vHandleMail(void* pMail)
{
  GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_ETH_UPDATER_bAbandonIfServing();
      s_bShutdown.store(true);
      break;
    case CMD_ID_RESET_POS: T_ETH_UPDATER_vResetRows(); break;
    case CMD_ID_KEY_CHANGE:
      if (!T_ETH_UPDATER_bServing()) s_vKey((const MSG_KEY_CHANGE*)g);
      break;
    case CMD_ID_NEW_DATA: {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)g;
      if (m->FourCharId == FCC("CSD0") || m->FourCharId == FCC("CSD1")) {
        s_vCardChange(m->FourCharId == FCC("CSD0") ? 0 : 1, m->bValid && m->dbValue.u32Val != 0);
      } else if (m->FourCharId == FCC("DLUA") && !T_ETH_UPDATER_bServing()) {
        if (m->bValid && m->dbValue.u32Val != 0) {
          T_ETH_UPDATER_vSleepMs(2 * T_ETH_UPDATER_u32SettleMs());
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
  DIR* d = opendir(HP_Path(ETH_UPDATE_DOWNLOAD_DIR).c_str());
  if (d == nullptr) return false;
  int n = 0;
  while (readdir(d) != nullptr) n++;
  closedir(d);
  return n > 2;
}

void T_ETH_UPDATER_vTimerTick(void)
{
  if (T_ETH_UPDATER_s32Registered() == 0) {
    T_ETH_UPDATER_vHideBox();
    T_ETH_UPDATER_vStoreState(SEARCHING);
    T_ETH_UPDATER_vLookForClients();
  } else if (T_ETH_UPDATER_eState() == SEARCHING) {
    T_ETH_UPDATER_vLookForClients();
  }
  T_ETH_UPDATER_vCorvioService();
  // the search's callback starts the next tick; without service location it would not come
  if (T_ETH_UPDATER_s32Registered() == 0) T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_DELIVERY_MS);
  if (s_bItem("DLUA")) {
    T_ETH_UPDATER_vSleepMs(2 * T_ETH_UPDATER_u32SettleMs());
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
  T_ETH_UPDATER_vRestartTimer(FIRST_TICK_MS);
  for (FOURCHARID k : {FCC("ISLP"), FCC("CSD0"), FCC("CSD1"), FCC("KX30"), FCC("DLUA")})
    H_DATABASE_bRegisterForDataWithConditions(k, M_ETHUPDATE, TRUE, FALSE, FALSE);
  T_ETH_UPDATER_vResetRows();
  T_ETH_UPDATER_vStoreRegistered(0);
  T_ETH_UPDATER_vStoreState(SEARCHING);
  for (;;) {
    const SEMA fired = L_SEMA_WaitMultiple(waits);
    if (fired == SEMA_RESTART_ETH_TIMER) {
      T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_DELIVERY_MS);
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

// ---- what tests replace

void T_ETH_UPDATER_vResetForTest(void)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  T_ETH_UPDATER_vServingResetForTest();
  s_bShutdown.store(false);
  T_ETH_UPDATER_vResetRows();
  for (S32 row = 0; row < (S32)ETH_UPDATE_ROWS; row++) {
    ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
    r.clientVersion = 0, r.bClientReady = false;
  }
  T_ETH_UPDATER_vStoreRegistered(0);
  T_ETH_UPDATER_vStoreState(SEARCHING);
  s_eVarekUpdateState.store(VAREK_STATE_NONE);
  s_eQuandelUpdateState.store(QUANDEL_UPDATE_STATE_NONE);
  T_ETH_UPDATER_vClearText();
  s_u32CorvioVersion = 2;
  T_ETH_UPDATER_vCorvioResetForTest();
  if (s_pEUTimer) L_TIMER_Stop(s_pEUTimer);
}
