// Phone app uploads: the "upload_file" request (room, earlier copies, resume point), the file
// bytes that follow it, the SHA-1 check, and the completion of software and chart-product files.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "h_database.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_btnc_int.h"
#include "t_chart_load.h"
#include "u_chart_generic_catalogue.h"
#include "t_messagebox.h"
#include "t_mmc_storage.h"
#include "t_startup_bt_seam.h"
#include "u_btnc_upload.h"
#include "u_wstring.h"

enum { CARD_WAIT_TRIES = 100, CARD_WAIT_US = 100000, CHART_RELOAD_TRIES = 5000, CHART_RELOAD_US = 2000 };

static const char s_cDownloadDir[] = "/usr/korvel/download/";
static const char s_cCardMount[] = "/mnt/mmc_ext4/";

// One upload request's fields; every text is a heap copy owned here (Bluetooth task thread).
typedef struct tag_UPLOAD_FILE_CTRL {
  char* pcStorageName;
  int iXferTimeout;
  char* pcFileType;
  char* pcFileName;
  char* pcDirPath;
  char* pcFileSha1;
  int iFileSize;
  char* pcCompression;
  char* pcXferSha1;
  int iXferSize;
  int iBytesXfered;
  char* pcModelName;
} UPLOAD_FILE_CTRL;

static UPLOAD_FILE_CTRL s_UploadFileCtrl;
static std::atomic<S32> s_s32SoftwareUpdateDevice{-1};
static char s_cLastCompletedMapFile[128];
// The latest request's id, whole (the product record's cRequestID holds only nine characters);
// every reply of its transfer carries it.
static std::string s_requestId;
static bool s_bHasRequestId = false;
static std::mutex s_modelLock;  // pcModelName, read by other tasks
// How long the finished product's box stands before the chart download's card is let go.
static std::atomic<U32> s_u32MapBoxMs{2000};

static const ARRAY_OF_STRING_PTRS s_txtSoftwareDone = U_WSTRING_TEXT27("Software Transfer Complete:");
static const ARRAY_OF_STRING_PTRS s_txtMapDone = U_WSTRING_TEXT27("Map Transfer Complete:");
static const ARRAY_OF_STRING_PTRS s_txtSdCard1 = U_WSTRING_TEXT27("SD Card 1");
static const ARRAY_OF_STRING_PTRS s_txtSdCard2 = U_WSTRING_TEXT27("SD Card 2");
static const ARRAY_OF_STRING_PTRS s_txtInternal = U_WSTRING_TEXT27("Internal");
static const ARRAY_OF_STRING_PTRS s_txtTip =
    U_WSTRING_TEXT27("TIP:  Insert SD card into remote unit to update its software.");

static void s_setText(char** field, const char* value)
{
  free(*field);
  *field = value ? strdup(value) : nullptr;
}

static bool s_startsWith(const char* text, const char* prefix)
{
  return text != nullptr && strncmp(text, prefix, strlen(prefix)) == 0;
}

static bool s_isSoftware(void) { return s_UploadFileCtrl.pcFileType && strcmp(s_UploadFileCtrl.pcFileType, "software_update") == 0; }

static void s_flag(FOURCHARID id, BOOLEAN value) { H_DATABASE_bUpdateValueBoolean(id, value, 2); }
static void s_percent(double value) { H_DATABASE_bUpdateValueFloat(FCC("DLPC"), (F32)value, 2); }
static bool s_itemTrue(FOURCHARID id)
{
  BOOLEAN v = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &v, &valid, nullptr) && valid && v;
}

// a / b x 100, 0 for a zero total.
static double s_share(double a, double b) { return b > 0 ? a / b * 100.0 : 0.0; }

void T_BTNC_vInitUploadControl(void)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  for (char** t : {&c.pcStorageName, &c.pcFileType, &c.pcFileName, &c.pcDirPath, &c.pcFileSha1, &c.pcCompression,
                   &c.pcXferSha1})
    s_setText(t, nullptr);
  c.iXferTimeout = c.iFileSize = c.iXferSize = c.iBytesXfered = 0;
}

void T_BTNC_vSetMapBoxPauseForTest(U32 u32Ms) { s_u32MapBoxMs.store(u32Ms); }

S32 T_BTNC_s32SoftwareUpdateStorageDevice(void) { return s_s32SoftwareUpdateDevice.load(); }

const char* T_BTNC_pcModelNameSoftwareXfer(void)
{
  static thread_local char s_copy[128];
  std::lock_guard<std::mutex> hold(s_modelLock);
  snprintf(s_copy, sizeof s_copy, "%s", s_UploadFileCtrl.pcModelName ? s_UploadFileCtrl.pcModelName : "");
  return s_copy;
}

BOOLEAN T_BTNC_bFileXferStarted(void) { return g_btnc.bFileXferStarted.load() ? TRUE : FALSE; }

// ---- replies of a transfer: "apiver", the request's id, "message"

static void s_replyMessage(const char* message)
{
  BtncReply reply(s_bHasRequestId ? s_requestId.c_str() : nullptr);
  reply.Str("message", message);
  reply.Send();
}

void T_BTNC_vHandleTransferFailed(void)
{
  s_flag(FCC("DLTF"), TRUE);
  s_replyMessage("card_ejected");
}

// The phone starts again with a new request.
void T_BTNC_vRestartTransfer(void) {}

// ---- the digest

BOOLEAN T_BTNC_bVerifyDownload(const char* pcPath, const char* pcSha1)
{
  log_me("[%d]%s: fileName %s", __LINE__, __func__, pcPath);
  FILE* f = fopen(HP_Path(pcPath).c_str(), "rbe");
  if (f == nullptr || pcSha1 == nullptr) {
    if (f) fclose(f);
    return FALSE;
  }
  // OpenSSL's digest, which the update's verification uses too: several times the unit's own
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1;
  static U8 buf[64 * 1024];
  size_t n;
  while (ok && (n = fread(buf, 1, sizeof buf, f)) > 0) ok = EVP_DigestUpdate(ctx, buf, n) == 1;
  ok = ok && ferror(f) == 0;
  fclose(f);
  U8 digest[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, digest, &len) == 1 && len == 20;
  EVP_MD_CTX_free(ctx);
  if (!ok) return FALSE;
  char hex[41];
  for (unsigned i = 0; i < len; ++i) snprintf(hex + 2 * i, 3, "%02x", (unsigned)digest[i]);
  return strcmp(hex, pcSha1) == 0 ? TRUE : FALSE;
}

// ---- the request

// Members of the request and of its two objects, by the expected name's length.
static bool s_readString(const char* key, const char* value, const char* parent)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  if (s_startsWith(key, "storage_name")) s_setText(&c.pcStorageName, value);
  else if (s_startsWith(key, "type")) s_setText(&c.pcFileType, value);
  else if (s_startsWith(key, "model")) {
    std::lock_guard<std::mutex> hold(s_modelLock);
    s_setText(&c.pcModelName, value);
  } else if (s_startsWith(key, "file")) {
    const char* slash = strrchr(value, '/');
    s_setText(&c.pcFileName, slash ? slash + 1 : value);
    s_setText(&c.pcDirPath, slash ? std::string(value, (size_t)(slash - value + 1)).c_str() : "");
  } else if (s_startsWith(key, "compression_format")) s_setText(&c.pcCompression, value);
  else if (s_startsWith(key, "sha1") && parent != nullptr) {
    s_setText(strcmp(parent, "transfer_info") == 0 ? &c.pcXferSha1 : &c.pcFileSha1, value);
  } else if (!s_startsWith(key, "request_type") && !s_startsWith(key, "apiver") && !s_startsWith(key, "id")) {
    return false;
  }
  return true;
}

// Sizes and time-outs must be positive numbers an int holds (a size may be 0).
static bool s_readInt(const char* key, S64 value, const char* parent)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  if (value < 0 || value > 0x7FFFFFFF) return false;
  if (s_startsWith(key, "timeout")) {
    c.iXferTimeout = (int)value;
    return value > 0;
  }
  if (!s_startsWith(key, "size") || parent == nullptr) return false;
  if (strcmp(parent, "transfer_info") == 0) c.iXferSize = (int)value;
  else c.iFileSize = (int)value;
  return true;
}

static bool s_readObject(JSON_decoder obj, const char* parent)
{
  for (int i = 0; i < JSON_util_get_child_count(obj); ++i) {
    JSON_decoder m = JSON_util_get_child(obj, i);
    const JSON_type_t type = JSON_util_get_type(m);
    const char* key = JSON_util_get_key(m);
    if (type == JSON_TYPE_STRING) {
      if (!s_readString(key, JSON_util_get_string(m), parent)) return false;
    } else if (type == JSON_TYPE_INT) {
      if (!s_readInt(key, JSON_util_get_int64(m), parent)) return false;
    } else {
      return false;
    }
  }
  return true;
}

static bool s_readRequest(JSON_decoder root)
{
  if (JSON_util_get_child_count(root) != 7) return false;
  for (int i = 0; i < JSON_util_get_child_count(root); ++i) {
    JSON_decoder m = JSON_util_get_child(root, i);
    const char* key = JSON_util_get_key(m);
    switch (JSON_util_get_type(m)) {
      case JSON_TYPE_INT:
        if (!s_startsWith(key, "timeout") || !s_readInt(key, JSON_util_get_int64(m), nullptr)) return false;
        break;
      case JSON_TYPE_STRING:
        if (!s_readString(key, JSON_util_get_string(m), nullptr)) return false;
        break;
      case JSON_TYPE_OBJECT:
        if (s_startsWith(key, "file_info")) {
          if (JSON_util_get_child_count(m) < 1 || !s_readObject(m, "file_info")) return false;
        } else if (s_startsWith(key, "transfer_info")) {
          if (JSON_util_get_child_count(m) != 3 || !s_readObject(m, "transfer_info")) return false;
        } else {
          return false;
        }
        break;
      default: return false;
    }
  }
  // a name never leads out of its directory; a transfer without a time-out would never end
  const char* name = s_UploadFileCtrl.pcFileName;
  return name != nullptr && name[0] != 0 && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
         s_UploadFileCtrl.iXferTimeout > 0;
}

// The first product record named by the file gets the bytes sent as its size.
static void s_updateFilesize(void)
{
  CSFileList* list = T_BTNC_pGetProductUpload();
  const UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  for (U32 k = 0; list->pRecord != nullptr && k < list->u32NumFiles; ++k) {
    CSFileListItem& r = list->pRecord[k];
    if (!s_startsWith(r.cFileName, c.pcFileName)) continue;
    list->u32TotalBytes = list->u32TotalBytes - r.u32FileSize + (U32)c.iXferSize;
    r.u32FileSize = (U32)c.iXferSize;
    return;
  }
}

static U32 s_freeKB(void)
{
  const char* storage = s_UploadFileCtrl.pcStorageName;
  const int card = strcmp(storage, "sdcard1") == 0 ? 0 : strcmp(storage, "sdcard2") == 0 ? 1 : -1;
  if (card >= 0) {
    T_BTNC_vWaitForCardTask();
    if (!s_itemTrue(card == 0 ? FCC("CSD0") : FCC("CSD1"))) return 0;
    VOL_INFO info;
    return T_MMC_bGetVolumeInfoFromDeviceIndex(card, &info) ? info.u32FreeKB : 0;
  }
  struct statvfs v;
  if (statvfs(HP_Path(s_cDownloadDir).c_str(), &v) != 0) return 0;
  return (U32)((U64)v.f_bavail * v.f_frsize / 1024);
}

static long s_fileSize(const std::string& boardPath)
{
  struct stat st;
  return stat(HP_Path(boardPath.c_str()).c_str(), &st) == 0 ? (long)st.st_size : -1;
}

static std::string s_baseName(void)
{
  const char* name = s_UploadFileCtrl.pcFileName;
  return std::string(name, strcspn(name, "."));
}

// The transfer file of the file being received (board path).
static std::string s_xferPath(void)
{
  if (s_isSoftware()) return std::string(s_cDownloadDir) + s_UploadFileCtrl.pcFileName + ".xfr";
  return std::string(T_BTNC_pGetProductUpload()->cCSDownloadPathOnSD) + s_baseName() + ".xfr";
}

static bool s_rename(const std::string& from, const std::string& to)
{
  if (rename(HP_Path(from.c_str()).c_str(), HP_Path(to.c_str()).c_str()) == 0) return true;
  log_me("[%d]%s: rename %s to %s failed", __LINE__, __func__, from.c_str(), to.c_str());
  return false;
}

// Gives the software transfer file its name: in the download directory for this unit, or on
// the chosen card, where it is moved under its transfer name. Until it is on the card the file
// keeps that name (a cut or a failed move leaves it so: the next request for it finds it whole
// and only moves it); under its own name in the download directory it would pass for an
// update of this unit's at every start.
// The storage is the unit itself ("internal", or none named).
static bool s_toInternal(void)
{
  const char* name = s_UploadFileCtrl.pcStorageName;
  return name == nullptr || strcmp(name, "internal") == 0;
}

static bool s_completeSoftware(void)
{
  const UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  const std::string final = std::string(s_cDownloadDir) + c.pcFileName;
  const bool internal = s_toInternal();
  log_me("[%d]%s: rename %s to %s, storage location %s", __LINE__, __func__, s_xferPath().c_str(),
         internal ? final.c_str() : c.pcFileName, c.pcStorageName ? c.pcStorageName : "");
  if (!internal && s_s32SoftwareUpdateDevice.load() < 0) {
    // a storage that names no card (the download area): no request could ever move the file, so
    // nothing of the refused upload stays
    log_me("[%d]%s: storage %s is no card: %s deleted", __LINE__, __func__, c.pcStorageName, s_xferPath().c_str());
    unlink(HP_Path(s_xferPath().c_str()).c_str());
    return false;
  }
  if (!internal) {
    const std::string xfer = std::string(c.pcFileName) + ".xfr";
    if (!T_MMC_bMoveBTFileToCard(s_cDownloadDir, xfer.c_str(), (int)s_s32SoftwareUpdateDevice.load(), TRUE,
                                 c.pcFileName)) {
      log_me("[%d]%s: %s is not on the card: kept for the next request", __LINE__, __func__, c.pcFileName);
      return false;
    }
  } else {
    if (!s_rename(s_xferPath(), final)) return false;
    HP_Sync();
    s_flag(FCC("DLUA"), TRUE);
  }
  T_BTNC_vInitUploadControl();
  return true;
}

// Unpacks a gzip transfer file, or takes the transfer file as it is, to the final path.
static bool s_completeProductFile(void)
{
  CSFileList* list = T_BTNC_pGetProductUpload();
  const UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  const std::string dir = list->cCSDownloadPathOnSD, final = dir + c.pcFileName;
  std::string from = s_xferPath();
  if (s_startsWith(c.pcCompression, "gzip")) {
    const std::string packed = dir + s_baseName() + ".gz";
    if (!s_rename(from, packed)) return false;
    const char* const argv[] = {"/bin/gunzip", "-f", packed.c_str(), nullptr};
    L_MUTEX_LockWait(RES_FS_GUNZIP);
    const int status = HP_RunProgram(argv, true, nullptr);
    L_MUTEX_Unlock(RES_FS_GUNZIP);
    if (status != 0) {
      log_me("[%d]%s: gunzip %s: status %d", __LINE__, __func__, packed.c_str(), status);
      unlink(HP_Path(packed.c_str()).c_str());
      return false;
    }
    from = dir + s_baseName();
  }
  if (from != final && !s_rename(from, final)) return false;
  HP_Sync();
  list->u32TotalBytesComplete += (U32)c.iXferSize;
  return true;
}

// The product's last file ("setup.bin") came: the chart code looks at the cards again.
static void s_finishProduct(bool waitForCharts)
{
  CSFileList* list = T_BTNC_pGetProductUpload();
  s_percent(100.0);
  const std::string partial = std::string(list->cCSDownloadPathOnSD) + "partial.txt";
  log_me("[%d]%s: delete %s", __LINE__, __func__, partial.c_str());
  unlink(HP_Path(partial.c_str()).c_str());
  T_CHART_vEstablishChartTypesInSlots(TRUE);
  if (waitForCharts) {
    int i = 0;
    while (i < CHART_RELOAD_TRIES && !s_itemTrue(FCC("CLMR"))) {
      usleep(CHART_RELOAD_US);
      ++i;
    }
    if (i == CHART_RELOAD_TRIES) log_me("[%d]%s: the charts did not finish reloading: going on", __LINE__, __func__);
  } else {
    T_MMC_vClearPlotvaultDevice();
  }
  if (g_btnc.bBTDownloadInProgress.load()) s_flag(FCC("DCIP"), FALSE);
  list->bCreatedPath = FALSE;
}

// The finished product's files on its card, taken over at the second mount point: each file of
// the announced list in the lake's "TvaleMap" directory is renamed away and back and the card
// synced, so that its directory entries are on the card before the card task mounts it again.
static void s_renewProductFiles(S32 card, const CSFileList& list)
{
  if (!T_MMC_bMountCardForBT((int)card)) {
    log_me("[%d]%s: card %d not taken over", __LINE__, __func__, (int)card);
    return;
  }
  const std::string dir = std::string(s_cCardMount) + list.cLake + "/TvaleMap/";
  struct stat st;
  if (list.cLake[0] != 0 && stat(HP_Path(dir.c_str()).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    for (U32 i = 0; i < list.u32NumFiles && list.pRecord != nullptr; i++) {
      const std::string name = list.pRecord[i].cFileName;
      if (name.empty()) continue;
      if (s_rename(dir + name, dir + name + ".tmp")) s_rename(dir + name + ".tmp", dir + name);
    }
    HP_Sync();
  }
  T_MMC_vUnmountCardForBT((int)card);
}

static void s_startReceiving(void)
{
  g_btnc.bFileXferStarted.store(true);
  T_BTNC_vStartPacketTimer((U32)s_UploadFileCtrl.iXferTimeout);
}

// A box of lines (the first a title), closed after 5 s.
static void s_box(std::initializer_list<const char*> lines)
{
  char text[MESSAGEBOX_STATEMENT_MAX + 1] = {};
  bool first = true;
  for (const char* l : lines) {
    if (!first) strncat(text, "\\n ", sizeof text - strlen(text) - 1);
    first = false;
    strncat(text, l, sizeof text - strlen(text) - 1);
  }
  U_WSTRING_vReplaceNarrowWithWide(text);
  T_MESSAGEBOX_vSetupBasicMessage(text, 5);
}

static const char* s_narrow(const ARRAY_OF_STRING_PTRS& t)
{
  static thread_local char s_buf[8][160];
  static thread_local int s_next = 0;
  char* b = s_buf[s_next++ % 8];
  U_WSTRING_vUnicode2Ascii(b, t[nCurrentLanguage()], sizeof s_buf[0] - 1, FALSE);
  return b;
}

// Whether the final path holds the file: a regular file, for software as long as announced (a
// cut copy or a folder of its name is not the file).
static bool s_isTheFile(const std::string& boardPath, bool software)
{
  struct stat st;
  if (stat(HP_Path(boardPath.c_str()).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return !software || st.st_size == (off_t)s_UploadFileCtrl.iXferSize;
}

// What the request finds on the storage: the reply's message, "" for a reply of only the head.
static const char* s_testFileExist(BOOLEAN* resume)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  CSFileList* list = T_BTNC_pGetProductUpload();
  const bool software = s_isSoftware();
  const std::string dir = software ? (c.pcDirPath ? c.pcDirPath : s_cDownloadDir) : list->cCSDownloadPathOnSD;
  const std::string final = dir + c.pcFileName;
  log_me("[%d]%s: look for %s", __LINE__, __func__, final.c_str());
  const bool internal = software && s_s32SoftwareUpdateDevice.load() < 0;
  if (s_isTheFile(final, software)) {
    log_me("[%d]%s: %s exists, last complete map file %s", __LINE__, __func__, final.c_str(), s_cLastCompletedMapFile);
    if (!software && final != s_cLastCompletedMapFile) {
      list->u32TotalBytesComplete += (U32)c.iXferSize;
      s_percent(s_share(list->u32TotalBytesComplete, list->u32TotalBytes));
      s_flag(FCC("DLTF"), FALSE);
    }
    if (!software && s_startsWith(c.pcFileName, "setup.bin")) s_finishProduct(false);
    if (internal && s_fileSize(s_xferPath()) >= 0) s_completeSoftware();
    return "file_exists";
  }
  if (software && !internal) {
    DIR* d = opendir(HP_Path(dir.c_str()).c_str());
    while (dirent* e = d ? readdir(d) : nullptr) {
      const std::string path = dir + e->d_name;
      struct stat st;
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0 || stat(HP_Path(path.c_str()).c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode) || st.st_size != c.iXferSize || !T_BTNC_bVerifyDownload(path.c_str(), c.pcXferSha1))
        continue;
      log_me("[%d]%s: %s exists, return", __LINE__, __func__, path.c_str());
      closedir(d);
      return "file_exists";
    }
    if (d) closedir(d);
  }
  const std::string xfer = s_xferPath();
  log_me("[%d]%s: check for %s", __LINE__, __func__, xfer.c_str());
  long size = s_fileSize(xfer);
  if (size > c.iXferSize) {
    log_me("[%d]%s: %s corrupted, delete", __LINE__, __func__, xfer.c_str());
    unlink(HP_Path(xfer.c_str()).c_str());
  }
  if (size < 0 || size > c.iXferSize) size = 0;
  if (size > 0 && size < c.iXferSize) {
    c.iBytesXfered = (int)size;
    s_startReceiving();
    *resume = TRUE;
    return "resume_upload";
  }
  if (size > 0) {  // as long as announced
    if (T_BTNC_bVerifyDownload(xfer.c_str(), c.pcXferSha1)) {
      if (software) return s_completeSoftware() ? "" : "upload_failed";
      if (!s_completeProductFile()) return "upload_failed";
      snprintf(s_cLastCompletedMapFile, sizeof s_cLastCompletedMapFile, "%s", final.c_str());
      return "file_exists";
    }
    unlink(HP_Path(xfer.c_str()).c_str());
  } else if (internal && s_toInternal() && strstr(c.pcFileName, "ORNAX") != nullptr) {
    FILE* f = fopen(HP_Path((dir + "update.txt").c_str()).c_str(), "we");
    if (f) {
      fprintf(f, "%s", final.c_str());
      fclose(f);
    }
    log_me("Starting Download of %s! \33[0m", c.pcFileName);
    s_flag(FCC("DLTF"), FALSE);
  } else {
    log_me("Starting Download of %s! \33[0m", c.pcFileName);
    s_flag(FCC("DLTF"), FALSE);
  }
  c.iBytesXfered = 0;
  s_startReceiving();
  return "ready_for_upload";
}

BOOLEAN T_BTNC_bHandleUploadFileRequest(JSON_decoder root, const DEVICE_REQUEST* req)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  CSFileList* list = T_BTNC_pGetProductUpload();
  s_bHasRequestId = req->id != nullptr;
  s_requestId = req->id ? req->id : "";
  snprintf(list->cRequestID, sizeof list->cRequestID, "%s", s_requestId.c_str());
  BtncReply reply(req->id);
  mkdir(HP_Path(s_cDownloadDir).c_str(), 0755);  // made at the task's start; a test may be first
  const char* message = nullptr;
  BOOLEAN resume = FALSE;
  if (!s_readRequest(root)) {
    message = "invalid_request";
  } else {
    if (s_isSoftware()) {
      const char* storage = c.pcStorageName ? c.pcStorageName : "";
      const S32 device = strcmp(storage, "sdcard1") == 0 ? 0 : strcmp(storage, "sdcard2") == 0 ? 1 : -1;
      s_setText(&c.pcDirPath, device == 0 ? "/mnt/mmc0/" : device == 1 ? "/mnt/mmc1/" : s_cDownloadDir);
      s_s32SoftwareUpdateDevice.store(device);
    }
    log_me("[%d]%s: storage %s, timeout %d, type %s, file %s%s, sha1 %s, size %d, compression %s, xfer sha1 %s, "
           "xfer size %d, model %s",
           __LINE__, __func__, c.pcStorageName ? c.pcStorageName : "", c.iXferTimeout, c.pcFileType ? c.pcFileType : "",
           c.pcDirPath ? c.pcDirPath : "", c.pcFileName, c.pcFileSha1 ? c.pcFileSha1 : "",
           c.iFileSize, c.pcCompression ? c.pcCompression : "", c.pcXferSha1 ? c.pcXferSha1 : "", c.iXferSize,
           T_BTNC_pcModelNameSoftwareXfer());
    if (!s_isSoftware() && !list->bCreatedPath) {
      log_me("[%d]%s: we never got an upload_product message", __LINE__, __func__);
      message = "internal_problem";
    } else {
      if (!s_isSoftware() && s_startsWith(c.pcCompression, "gzip")) s_updateFilesize();
      if (c.pcStorageName != nullptr && (U32)(c.iFileSize / 1024 + 1) >= s_freeKB()) message = "insufficient_free_space";
      else message = s_testFileExist(&resume);
    }
  }
  if (message[0] != 0) reply.Str("message", message);
  if (resume) reply.Int("resume_size", c.iBytesXfered);
  return reply.Send();
}

// ---- the bytes

static void s_afterSoftware(bool good)
{
  if (!good) {
    s_flag(FCC("DLTF"), TRUE);
    unlink(HP_Path(s_xferPath().c_str()).c_str());
    s_replyMessage("upload_failed");
    return;
  }
  const std::string model = T_BTNC_pcModelNameSoftwareXfer();
  const S32 device = s_s32SoftwareUpdateDevice.load();
  if (!s_completeSoftware()) {
    // the download is over: a card taken out now ends no transfer
    s_flag(FCC("DLTF"), TRUE);
    if (g_btnc.bBTDownloadInProgress.exchange(false)) s_flag(FCC("DLIP"), FALSE);
    s_s32SoftwareUpdateDevice.store(-1);
    s_replyMessage("upload_failed");
    return;
  }
  s_replyMessage("upload_complete");
  if (g_btnc.bBTDownloadInProgress.load()) s_flag(FCC("DLIP"), FALSE);
  const char* where = s_narrow(device == 0 ? s_txtSdCard1 : device == 1 ? s_txtSdCard2 : s_txtInternal);
  if (device < 0) s_box({s_narrow(s_txtSoftwareDone), model.c_str(), where});
  else s_box({s_narrow(s_txtSoftwareDone), model.c_str(), where, s_narrow(s_txtTip)});
  g_btnc.bBTDownloadInProgress.store(false);
  s_s32SoftwareUpdateDevice.store(-1);
}

static void s_afterProductFile(bool good)
{
  CSFileList* list = T_BTNC_pGetProductUpload();
  const UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  if (!good) {
    list->u32TotalBytes += (U32)(c.iFileSize - c.iXferSize);
    unlink(HP_Path(s_xferPath().c_str()).c_str());
    s_replyMessage("upload_failed");
    return;
  }
  if (!s_completeProductFile()) {
    s_flag(FCC("DLTF"), TRUE);
    s_replyMessage("upload_failed");
    return;
  }
  snprintf(s_cLastCompletedMapFile, sizeof s_cLastCompletedMapFile, "%s%s", list->cCSDownloadPathOnSD, c.pcFileName);
  s_replyMessage("upload_complete");
  if (!s_startsWith(c.pcFileName, "setup.bin")) {
    T_BTNC_vInitUploadControl();
    return;
  }
  S32 card = -1;
  T_MMC_vPlotvaultDevice(&card);
  s_finishProduct(true);
  T_BTNC_vInitUploadControl();
  // the lake as the chart-selection lists name the product's layer (a product they do not hold
  // has none), else its files' folder
  const S32 layer = U_CHART_GENERIC_s32GetIndexFromProductLayerID(list->cProductID);
  const char* lake = layer >= 0 && (U32)layer < U_CHART_GENERIC_u32NumOfRecords()
                         ? U_CHART_GENERIC_pGetPlotvaultLakeName(U_CHART_GENERIC_u32GetGroupingFromIndex((U32)layer))
                         : nullptr;
  if (lake != nullptr && card >= 0) s_renewProductFiles(card, *list);
  s_box({s_narrow(s_txtMapDone), lake ? lake : list->cLake, s_narrow(card == 0 ? s_txtSdCard1 : s_txtSdCard2)});
  g_btnc.bBTDownloadInProgress.store(false);
  L_CLOCK_Sleep(s_u32MapBoxMs.load());  // the box stands before the chart download's card is let go
  T_MMC_vClearPlotvaultDevice();
}

void T_BTNC_vUploadFile(const BT_DATA_MSG* msg)
{
  UPLOAD_FILE_CTRL& c = s_UploadFileCtrl;
  if (c.pcFileName == nullptr) return;
  T_BTNC_vStartPacketTimer((U32)c.iXferTimeout);
  const bool software = s_isSoftware();
  const std::string xfer = s_xferPath();
  if (!g_btnc.bBTDownloadInProgress.exchange(true)) {
    s_flag(FCC("DLTF"), FALSE);
    s_flag(software ? FCC("DLIP") : FCC("DCIP"), TRUE);
  }
  FILE* f = fopen(HP_Path(xfer.c_str()).c_str(), "a+be");
  if (f == nullptr) {
    log_me("[%d]%s: bad file pointer", __LINE__, __func__);
    s_replyMessage("upload_failed");
    return;
  }
  if (fwrite(msg->pU8Data, 1, (size_t)msg->iDataLen, f) != (size_t)msg->iDataLen)
    log_me("[%d]%s: write to %s failed", __LINE__, __func__, xfer.c_str());
  const long size = ftell(f);
  fclose(f);
  CSFileList* list = T_BTNC_pGetProductUpload();
  s_percent(software ? s_share(size, c.iXferSize) : s_share((double)size + list->u32TotalBytesComplete, list->u32TotalBytes));
  if (size < c.iXferSize) return;
  T_BTNC_vStopPacketTimer();
  g_btnc.bFileXferStarted.store(false);
  log_me("[%d]%s: verify %s", __LINE__, __func__, xfer.c_str());
  const bool good = T_BTNC_bVerifyDownload(xfer.c_str(), c.pcXferSha1);
  const std::string name = c.pcFileName;
  if (software) s_afterSoftware(good);
  else s_afterProductFile(good);
  log_me("\33[31;5m Download of %s--Complete! \33[0m", name.c_str());
}

// What the status page and the card code read of a software transfer.
static const BT_SOFTWARE_XFER_CALLS s_xferCalls = {T_BTNC_s32SoftwareUpdateStorageDevice, T_BTNC_pcModelNameSoftwareXfer};
[[maybe_unused]] static const bool s_bInstalled = (T_STARTUP_vInstallBtSoftwareXfer(&s_xferCalls), true);
