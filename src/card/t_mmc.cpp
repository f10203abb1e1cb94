// The card task (see the header).
#include "t_mmc.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "dd_sd.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_mount.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_profile.h"
#include "t_mmc_record.h"
#include "t_mmc_snapshot.h"
#include "t_mmc_thumbnail.h"
#include "t_mmc_update.h"
#include "t_nav_data.h"
#include "t_startup.h"
#include "u_movinand.h"
#include "t_view_review.h"
#include "u_chart_generic_brenmar.h"
#include "u_keyboard.h"
#include "u_livemapper.h"
#include "u_mmc.h"
#include "u_shutdown.h"
#include "u_wstring.h"

enum : U32 {
  FIRST_SCAN_TICKS = 2,
  RETRY_SCAN_TICKS = 2000,
  WARNING_TICKS = 6000,
  EXIT_KEY = 0x8,
  UNMOUNT_TRIES = 5,
  DOWNLOAD_DEVICE = 10,
  BT_PATH_BYTES = 128,
};

static const char s_cExtMount[] = "/mnt/mmc_ext4";

static TIMER_INFO* s_pTimer;
static TIMER_INFO* s_pVavudizizMsgTimer;
static std::atomic<bool> s_bShutdown{false};
// The cards in the slots when the task started: the first scan that finds them offers no
// navigation import. A card put in later offers it, also one put in while the start-up state
// still holds the scan off.
static bool s_bSDcardInitCheck[DD_SD_SLOTS] = {true, true};
static bool s_bWarningMsgDisplayed = false;
// A slot whose 'CSDn' FALSE says nothing yet of a card: not looked at since the start, taken
// over at the second mount point, or holding a card changed since the last scan. The scan that
// looks at it again says what it found, also when that is no card.
static std::atomic<bool> s_bPending[DD_SD_SLOTS];
static std::atomic<U32> s_u32PauseMs{1000};
static std::atomic<U32> s_eSystemState{0};  // the state the card timer saw last

static void s_pause(void) { usleep((useconds_t)s_u32PauseMs.load() * 1000); }

void T_MMC_vSetDelaysForTest(U32 u32PauseMs) { s_u32PauseMs.store(u32PauseMs); }
BOOLEAN T_MMC_bCardPending(int nDevice)
{
  return nDevice >= 0 && nDevice < DD_SD_SLOTS && s_bPending[nDevice].load() ? TRUE : FALSE;
}
U32 T_MMC_u32SystemState(void) { return s_eSystemState.load(); }

static FOURCHARID s_csd(int slot) { return slot == 0 ? FCC("CSD0") : FCC("CSD1"); }
static FOURCHARID s_cch(int slot) { return slot == 0 ? FCC("CCHA") : FCC("CCH1"); }

static void s_setBoolean(FOURCHARID id, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(id, b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_setU32(FOURCHARID id, U32 v)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// The slot looks empty to the rest of the unit: flags, 'CSDn', 'CCHA' / 'CCH1', the list.
static void s_slotGone(int slot)
{
  U_MMC_vCardFlagsRemoved(slot);
  s_setBoolean(s_csd(slot), FALSE);
  H_DATABASE_bUpdateEverythingVoidPointer(s_cch(slot), nullptr, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_MMC_vInvalidateThumbNailList();
}

// ---- task start

void T_MMC_vStart(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the MMC Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_VIEW_REVIEW_vInstall();  // the snapshot and recording review runs in the view task's loop
  for (int s = 0; s < DD_SD_SLOTS; s++) {
    s_bPending[s].store(true);
    s_setBoolean(s_csd(s), FALSE);
    H_DATABASE_bUpdateEverythingVoidPointer(s_cch(s), nullptr, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  s_bShutdown.store(false);
  for (int s = 0; s < DD_SD_SLOTS; s++) s_bSDcardInitCheck[s] = DD_SD_bIsCardPresent((U8)s) != FALSE;
  s_pTimer = L_TIMER_Start(s_pTimer, FIRST_SCAN_TICKS, 0, SEMA_TIMER_MMC);
  for (int s = 0; s < DD_SD_SLOTS; s++) {
    U_MMC_vCardFlagsEmpty(s);
    U_MMC_vSetCardUnmounted(s, FALSE);
  }
  s_setU32(FCC("CTCU"), 0);
  if (s_pVavudizizMsgTimer == nullptr) s_pVavudizizMsgTimer = L_TIMER_Allocate();
  T_MMC_vPrepareCompressor();
  s_setBoolean(FCC("CSNE"), FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("DLUA"), M_MMC, TRUE, FALSE, FALSE);
  T_MMC_vClearUpdateQueried();
  T_MMC_vClearUnfinishedUpdate();
}

void T_MMC_vMain(void)
{
  static const SEMA waits[] = {SEMA_MBOX_MMC, SEMA_TIMER_MMC, SEMA_TIMER_VAVUDIZIZ_MSG, 0};
  T_MMC_vStart();
  for (;;) {
    const SEMA fired = L_SEMA_WaitMultiple(waits);
    if (fired == SEMA_TIMER_MMC) T_MMC_vCardTimer();
    else if (fired == SEMA_TIMER_VAVUDIZIZ_MSG) T_MMC_vWarningTimer();
    else if (fired == SEMA_MBOX_MMC)
      while (RTXCMSG* mail = L_MBOX_Receive(M_MMC)) {
        T_MMC_vHandleMail((GENERIC_MESSAGE*)mail);
        H_MEMORY_vDumpMail(mail);
      }
  }
}

// ---- card scan

static bool s_bIsDirectory(const std::string& board)
{
  struct stat st;
  return stat(HP_Path(board.c_str()).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file of "KORVEL" ends in ".VT", ".VWR" or ".VIT" (any case).
static bool s_bHasNavData(int slot)
{
  DIR* d = opendir(HP_Path((std::string(U_MMC_pcDeviceRoot(slot)) + "KORVEL").c_str()).c_str());
  if (d == nullptr) return false;
  bool bFound = false;
  while (struct dirent* e = readdir(d)) {
    const char* dot = strrchr(e->d_name, '.');
    if (dot && (strcasecmp(dot, ".VT") == 0 || strcasecmp(dot, ".VWR") == 0 || strcasecmp(dot, ".VIT") == 0)) bFound = true;
  }
  closedir(d);
  s_pause();
  return bFound;
}

static void s_vendorWarning(void)
{
  if (s_bWarningMsgDisplayed) {
    L_SEMA_SetPending(SEMA_TIMER_VAVUDIZIZ_MSG);
    L_TIMER_Start(s_pVavudizizMsgTimer, WARNING_TICKS, 0, -1);
    return;
  }
  s_pVavudizizMsgTimer = L_TIMER_Start(s_pVavudizizMsgTimer, WARNING_TICKS, 0, SEMA_TIMER_VAVUDIZIZ_MSG);
  U_VIEW_bRegisterLayer(T_MMC_vDrawCardWarningMessage, MMC_WARNING_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                        nullptr, nullptr);
  s_bWarningMsgDisplayed = true;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_newCard(int slot)
{
  log_me("[%d]%s: card remounted as MSDOS", __LINE__, __func__);
  U8 f = (U8)(U_MMC_u8CardFlags(slot) | CARD_PRESENT_BIT);
  if (!DD_SD_bIsHardwareWriteEnabled((U8)slot)) {
    f |= CARD_HARDWARE_WP;
  } else {
    f &= (U8)~CARD_HARDWARE_WP;
    if (s_bIsDirectory(std::string(U_MMC_pcDeviceRoot(slot)) + "VAVUDIZIZ")) f |= CARD_QUESTION_ASKED | CARD_VAVUDIZIZ;
    else f &= (U8)~CARD_VAVUDIZIZ;
    f &= (U8)~CARD_VAVUDIZIZ_WP;
  }
  if (f & (CARD_HARDWARE_WP | CARD_VAVUDIZIZ_WP)) f &= (U8)~CARD_WRITE_ENABLED;
  else f |= CARD_WRITE_ENABLED;
  if (f & CARD_WRITE_ENABLED) T_MMC_vRepairCutRecordings(slot);  // before a recording can start on it
  U_MMC_vSetCardFlags(slot, f);
  const bool bVendor = (f & CARD_VAVUDIZIZ) != 0;
  if (!bVendor) T_MMC_vCheckProfile(slot, (f & CARD_WRITE_ENABLED) ? TRUE : FALSE);
  if (U_WSTRING_bIsUnicodeLanguage() && bVendor) s_vendorWarning();
  T_MMC_vUpdateFlash(slot);
  U_MOVINAND_bUpdateMoviNAND(slot);
  if (!s_bSDcardInitCheck[slot] && s_bHasNavData(slot)) {
    // 'INIP' is written only once the autopilot navigates: an item never written is no navigation
    U32 inip = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("INIP"), &inip, &bValid, nullptr) && bValid && inip != 0)
      T_MMC_MESSAGE_vShowImportRefused();
    else
      T_NAV_DATA_vImportFromMMC(slot);
  }
  s_setBoolean(s_csd(slot), TRUE);
  T_MMC_vInvalidateThumbNailList();
  s_setU32(FCC("CBMI"), 0);
  log_me("[%d]%s: CBMI to 0, CSD%d to TRUE", __LINE__, __func__, slot);
}

void T_MMC_vCardTimer(void)
{
  if (s_bShutdown.load()) return;
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid) {
    if (state != STATE_UPDATING_CODE) s_eSystemState.store(state);
    if (state == STATE_STARTUP || state == STATE_BURN_IN || state == STATE_DIAGNOSTIC || state == STATE_INLINE_TEST) {
      s_pTimer = L_TIMER_Start(s_pTimer, RETRY_SCAN_TICKS, 0, SEMA_TIMER_MMC);
      return;
    }
  }
  for (int slot = 0; slot < DD_SD_SLOTS; slot++) {
    if (U_MMC_bCardUnmounted(slot)) continue;
    const U8 f = U_MMC_u8CardFlags(slot);
    if (f & CARD_PRESENT_BIT) {
      const bool bPresent = DD_SD_bIsCardPresent((U8)slot) != FALSE;
      if (bPresent && !DD_SD_bCardChanged((U8)slot)) continue;
      if (bPresent) {
        // taken out and put in again (another card, or the same) before this scan: the card in
        // the slot is a new one, with the duties of one
        log_me("[%d]%s: the card in slot %d was changed", __LINE__, __func__, slot);
        s_bPending[slot].store(true);
      }
      s_slotGone(slot);
      s_pause();
      DD_SD_vUmount((U8)slot);
      if (!bPresent) continue;
    }
    U_MMC_vCardFlagsEmpty(slot);
    const bool bMounted = DD_SD_bInitCard((U8)slot) != FALSE;
    const bool bWasPending = s_bPending[slot].exchange(false);
    if (bMounted) s_newCard(slot);
    else if (bWasPending) s_setBoolean(s_csd(slot), FALSE);  // looked at: no card, said to whoever waited
  }
  for (int slot = 0; slot < DD_SD_SLOTS; slot++) s_bSDcardInitCheck[slot] = false;
}

void T_MMC_vWarningTimer(void)
{
  U_VIEW_bUnRegisterLayer(MMC_WARNING_MESSAGE_LAYER);
  s_bWarningMsgDisplayed = false;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- mail

static void s_shutdown(void)
{
  if (s_pTimer) {
    L_TIMER_Stop(s_pTimer);
    L_TIMER_Release(s_pTimer);
  }
  L_SEMA_SetPending(SEMA_TIMER_MMC);
  s_pTimer = nullptr;
  s_bShutdown.store(true);
  U_LIVEMAPPER_bCloseLog();
  DD_SD_vUmount(0);
  DD_SD_vUmount(1);
}

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  // only a file that has come: the card task's own reset of 'DLUA' is a change too
  if (m->FourCharId != FCC("DLUA") || T_MMC_bUpdateQueried() || !m->bValid || m->dbValue.u32Val == 0) return;
  log_me("\033[31;5m Calling T_MMC_vUpdateFlash(10) \033[0m");
  T_MMC_vUpdateFlash(DOWNLOAD_DEVICE);
  s_setBoolean(FCC("DLUA"), FALSE);
}

static void s_loadBitmap(MSG_LOAD_BITMAP* m)
{
  T_MMC_vReadBMP16(m->pFileName, m->pBitmap, m->u32RequestID, m->pu32LatestRequestID);
  m->pFileName = nullptr;
  if (SEMA ack = m->header.msghdr.sema) {
    m->header.msghdr.sema = 0;
    L_SEMA_Signal(ack);
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_MMC_vHandleMail(GENERIC_MESSAGE* g)
{
  switch (g->Cmd) {
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)g); break;
    case CMD_ID_KEY_CHANGE:
      if (((const MSG_KEY_CHANGE*)g)->key == EXIT_KEY) T_MMC_MESSAGE_vExitKey();
      break;
    case CMD_ID_EXPORT_NAV_DATA:
      s_setBoolean(FCC("CSNE"), TRUE);
      T_NAV_DATA_vExportAllTracksWaypointsRoutes();
      break;
    case CMD_ID_EXPORT_SELECTED_NAV_DATA: T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(); break;
    case CMD_ID_SCREEN_DUMP: T_MMC_vSaveScreenDump(((MSG_GET_SCREEN_DUMP*)g)->pBitmap); break;
    case CMD_ID_CORVIO_SCREENSHOT: {
      MSG_CORVIO_SCREENSHOT* m = (MSG_CORVIO_SCREENSHOT*)g;
      T_MMC_vSaveCorvioScreenshot(m->u32Length, m->pData);
      m->pData = nullptr;
      break;
    }
    case CMD_ID_LOAD_BMP: s_loadBitmap((MSG_LOAD_BITMAP*)g); break;
    case CMD_ID_LOAD_TARNVALE_IMAGE:
      L_MUTEX_LockWait(RES_CHART_IMAGES);
      T_MMC_vReadTarnvaleBMP(((MSG_LOAD_TARNVALE_IMAGE*)g)->pBitmap);
      L_MUTEX_Unlock(RES_CHART_IMAGES);
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    case CMD_ID_DELETE_IMAGE: T_MMC_vDelete(((MSG_DELETE_IMAGE*)g)->FileName); L_SEMA_Signal(SEMA_VIEW_UPDATE); break;
    case CMD_ID_LOAD_THUMBNAIL:
    case CMD_ID_LOAD_RECORDING: {
      MSG_LOAD_THUMBNAIL* m = (MSG_LOAD_THUMBNAIL*)g;
      if (g->Cmd == CMD_ID_LOAD_THUMBNAIL) T_MMC_vLoadThumbnail(m->pFilename, m->pThumbnailDestination);
      else T_MMC_vLoadRecording(m->pFilename, m->pThumbnailDestination);
      H_MEMORY_vFree(m->pFilename);
      m->pFilename = nullptr;
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    }
    default: break;
  }
}

// ---- takeover mounts

BOOLEAN T_MMC_bMountVFAT(int nDevice, BOOLEAN bSoftwareUpdate)
{
  if (nDevice < 0 || nDevice >= DD_SD_SLOTS) return FALSE;
  U_MMC_vSetCardUnmounted(nDevice, TRUE);
  s_bPending[nDevice].store(true);  // the card stays in its slot
  s_slotGone(nDevice);
  s_pause();
  DD_SD_vUmount((U8)nDevice);
  log_me("[%d]%s: mount vfat", __LINE__, __func__);
  char dev[32];
  snprintf(dev, sizeof dev, "/dev/mmcblk%1dp1", nDevice == 0 ? 0 : 2);
  const char* const argv[] = {"/bin/mount", dev, s_cExtMount, nullptr};
  const int status = HP_RunProgram(argv, true, nullptr);
  if (status != 0) {
    // nothing is mounted there: the card goes back to its slot untouched
    log_me("[%d]%s: mount of %s failed, status %d", __LINE__, __func__, dev, status);
    U_MMC_vSetCardUnmounted(nDevice, FALSE);
    L_SEMA_Signal(SEMA_TIMER_MMC);
    return FALSE;
  }
  log_me("[%d]%s: vfat mount done", __LINE__, __func__);
  s_setU32(FCC("CBMI"), bSoftwareUpdate ? 2 : 1);
  return TRUE;
}

void T_MMC_vUnmountVFAT(int nDevice)
{
  for (int retry = UNMOUNT_TRIES; retry > 0; retry--) {
    const int result = HP_Umount(s_cExtMount);
    const int error = result == 0 ? 0 : errno;
    log_me("[%d]%s: Unmounting /mnt/mmc_ext4, retry = %d, result = %d, error = %d, %s", __LINE__, __func__, retry, result,
           error, strerror(error));
    if (result == 0 || error != EBUSY) break;
    s_pause();
  }
  U_MMC_vSetCardUnmounted(nDevice, FALSE);
  L_SEMA_Signal(SEMA_TIMER_MMC);
}

static bool s_bMakeExtMount(void)
{
  const std::string real = HP_Path(s_cExtMount);
  struct stat st;
  if (lstat(real.c_str(), &st) == 0) return true;
  return HP_bMayWrite(real.c_str()) && mkdir(real.c_str(), 0777) == 0;
}

// Steps before a takeover: the recording stops, the review leaves, a running export ends.
static void s_quiet(void)
{
  log_me("[%d]%s: stop sonar recording", __LINE__, __func__);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  T_VIEW_vSetSRViewState((SR_VIEW_STATE)1);
  BOOLEAN bExport = FALSE;
  while (H_DATABASE_bFetchBoolean(FCC("CSNE"), &bExport, nullptr, nullptr) && bExport) usleep(2000);
}

BOOLEAN T_MMC_bRemountCardForMapUpdate(U32 u32Device)
{
  log_me("[%d]%s: T_MMC_bRemountForMapUpdate s32Device %d", __LINE__, __func__, (int)u32Device);
  s_bMakeExtMount();
  if ((S32)u32Device < 0 || u32Device >= DD_SD_SLOTS) return FALSE;
  s_quiet();
  if (!T_MMC_bMountVFAT((int)u32Device, FALSE)) return FALSE;
  // the chart data are replaced in this task: a child of a threaded unit could hang on a lock
  // another thread held at the fork
  U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData("/mnt/mmc_ext4/");
  HP_Sync();
  T_MMC_vUnmountVFAT((int)u32Device);
  return FALSE;
}

// A file name from a peer names one file of the download directory: no "/", no "..", no
// leading "-" (an option to the programs), not empty.
static bool s_bSafeFileName(const char* pcFile)
{
  return pcFile && pcFile[0] && pcFile[0] != '-' && !strchr(pcFile, '/') && strcmp(pcFile, ".") != 0 &&
         !strstr(pcFile, "..");
}

// TRUE only when the program ran and ended with status 0.
static bool s_bRun(const char* const argv[])
{
  const int status = HP_RunProgram(argv, true, nullptr);
  if (status != 0) log_me("[%d]%s: %s ended with status %d", __LINE__, __func__, argv[0], status);
  return status == 0;
}

// What a destination path holds: whether a regular file, and which (device, inode, size, time).
struct DestFile {
  bool regular = false;
  struct stat st = {};
};

static DestFile s_destFile(const std::string& boardPath)
{
  DestFile d;
  d.regular = lstat(HP_Path(boardPath.c_str()).c_str(), &d.st) == 0 && S_ISREG(d.st.st_mode);
  return d;
}

static bool s_sameFile(const DestFile& a, const DestFile& b)
{
  return a.regular && b.regular && a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino &&
         a.st.st_size == b.st.st_size && a.st.st_mtim.tv_sec == b.st.st_mtim.tv_sec &&
         a.st.st_mtim.tv_nsec == b.st.st_mtim.tv_nsec;
}

static BOOLEAN s_bRemountForBT(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate,
                               const char* pcCardName)
{
  log_me("[%d]%s: path %s%s, s32Device %d", __LINE__, __func__, pcDir ? pcDir : "", pcFile ? pcFile : "", nDevice);
  if (nDevice < 0 || nDevice >= DD_SD_SLOTS) return FALSE;
  char source[BT_PATH_BYTES];
  const int n = snprintf(source, sizeof source, "%s%s", pcDir ? pcDir : "", pcFile ? pcFile : "");
  const char* name = pcCardName ? pcCardName : pcFile;
  if (!s_bSafeFileName(pcFile) || !s_bSafeFileName(name) || pcDir == nullptr || pcDir[0] != '/' || n < 0 ||
      n >= (int)sizeof source || strlen(name) >= BT_PATH_BYTES) {
    log_me("[%d]%s: refused file name %s", __LINE__, __func__, name ? name : "(none)");
    return FALSE;
  }
  s_quiet();
  if (!T_MMC_bMountVFAT(nDevice, bSoftwareUpdate)) return FALSE;
  log_me("[%d]%s: cCmd %s", __LINE__, __func__, source);
  // The received file is removed only once its copy is on the card; whatever fails, the card
  // goes back to its slot, without the part of the file the program left there (a full card
  // keeps a cut copy under the file's name, which would pass for the file).
  const std::string dest = std::string(s_cExtMount) + "/" + name;
  const DestFile before = s_destFile(dest);
  bool bDone = false;
  if (bSoftwareUpdate) {
    // moved to its name on the card: what the card holds under that name must be a file (the
    // program would move the file into a folder of that name)
    struct stat st;
    if (lstat(HP_Path(dest.c_str()).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      log_me("[%d]%s: %s on the card is not a file: nothing moved", __LINE__, __func__, dest.c_str());
    } else {
      const char* const mv[] = {"/bin/mv", "--", source, dest.c_str(), nullptr};
      bDone = s_bRun(mv);
    }
  } else {
    const char* const cp[] = {"/bin/cp", "-R", "--", source, s_cExtMount, nullptr};
    bDone = s_bRun(cp);
  }
  if (!bDone) {
    const DestFile after = s_destFile(dest);
    if (after.regular && !s_sameFile(before, after)) {
      log_me("[%d]%s: %s to the card failed: its part on the card is removed", __LINE__, __func__, source);
      unlink(HP_Path(dest.c_str()).c_str());
    }
  }
  HP_Sync();
  if (!bSoftwareUpdate) {
    const char* const rm[] = {"/bin/rm", "-rf", "--", source, nullptr};
    if (bDone) s_bRun(rm);
    else log_me("[%d]%s: the copy of %s to the card failed: the file is kept", __LINE__, __func__, source);
  }
  T_MMC_vUnmountVFAT(nDevice);
  if (bDone && !bSoftwareUpdate) U_MMC_vSetPlotvaultDevice(nDevice);
  return bDone ? TRUE : FALSE;
}

void T_MMC_vRemountForBT(const char* pcDir, const char* pcFile, int nDevice, BOOLEAN bSoftwareUpdate, BOOLEAN* pbMoved,
                         const char* pcCardName)
{
  const BOOLEAN moved = s_bRemountForBT(pcDir, pcFile, nDevice, bSoftwareUpdate, pcCardName);
  if (pbMoved) *pbMoved = moved;
}
