// The internal flash map install (see the header).
#include "u_movinand.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "g_bmp.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_fs.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_startup.h"
#include "u_dialog.h"
#include "u_file.h"
#include "u_shutdown.h"
#include "u_wstring.h"

enum : U32 {
  INF_BYTES = 512,
  INF_LINES = 10,
  MARKER_BYTES = 512,
  MESSAGE_BYTES = 100,
  BLOCK_BYTES = 1 << 20,
  PAGE_BYTES = 16384,
  SECTOR_BYTES = 512,
  SECTORS_PER_BLOCK = BLOCK_BYTES / SECTOR_BYTES,
  MAX_DEPTH = 32,
  PROGRESS_COLOR = 0x2080,
};

static const char s_cInf[] = "movinand.inf";
static const char s_cMarker[] = "movinand.sig";
static const char s_cStore[] = "/dev/movinand.img";

static const char s_cSigOmnivel[] = "MOVINAND_SIGNATURE_OMNIVEL";
static const char s_cSigPxr[] = "MOVINAND_SIGNATURE_PXRMAP";
static const char s_cSigIsobrix[] = "MOVINAND_SIGNATURE_ISXMAP";

// The view task draws s_cMvnMessage while the card task rewrites it.
static char s_cMvnMessage[MESSAGE_BYTES];
static char s_cMvnSubMsg[MESSAGE_BYTES];
static std::atomic<MOVINAND_STATE> s_eState{MOVINAND_STATE_BLANK};
static std::atomic<bool> s_bCheckedMoviNANDState{false};

// ---- messages

static void s_vShow(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
static void s_vShow(const char* pcFormat, ...)
{
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(s_cMvnMessage, sizeof s_cMvnMessage, pcFormat, ap);
  va_end(ap);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_vDetail(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
static void s_vDetail(const char* pcFormat, ...)
{
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(s_cMvnSubMsg, sizeof s_cMvnSubMsg, pcFormat, ap);
  va_end(ap);
}

// The detail of a failed step; always false.
static bool s_bFail(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
static bool s_bFail(const char* pcFormat, ...)
{
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(s_cMvnSubMsg, sizeof s_cMvnSubMsg, pcFormat, ap);
  va_end(ap);
  return false;
}

static int s_percent(U64 u64Done, U64 u64Size) { return u64Size == 0 ? 0 : (int)(u64Done * 100 / u64Size); }

const char* U_MOVINAND_pcMessage(void) { return s_cMvnMessage; }

// ---- the instruction

static void s_vTrim(const char** ppBegin, const char** ppEnd)
{
  while (*ppBegin < *ppEnd && (**ppBegin == ' ' || **ppBegin == '\t')) (*ppBegin)++;
  while (*ppEnd > *ppBegin && ((*ppEnd)[-1] == ' ' || (*ppEnd)[-1] == '\t')) (*ppEnd)--;
}

char* U_MOVINAND_psParseMovinandInfLine(const char* pcLine, const char* pcKey)
{
  if (pcLine == nullptr || pcKey == nullptr || !strstr(pcLine, pcKey)) return nullptr;
  const char* eq = strchr(pcLine, '=');
  if (eq == nullptr) return nullptr;
  const char *kb = pcLine, *ke = eq;
  s_vTrim(&kb, &ke);
  if (ke == kb || (size_t)(ke - kb) != strlen(pcKey) || strncmp(kb, pcKey, (size_t)(ke - kb)) != 0) return nullptr;
  const char *vb = eq + 1, *ve = eq + 1 + strlen(eq + 1);
  s_vTrim(&vb, &ve);
  if (ve == vb) return nullptr;
  return strndup(vb, (size_t)(ve - vb));
}

void U_MOVINAND_vFreeInf(MOVINAND_INF_DATA* pData)
{
  if (pData == nullptr) return;
  free(pData->pFileName);
  free(pData->pSignature);
  *pData = MOVINAND_INF_DATA{nullptr, nullptr, MOVINAND_METHOD_UNDEFINED};
}

static MOVINAND_METHOD s_eMethod(const char* pcValue)
{
  if (pcValue == nullptr) return MOVINAND_METHOD_UNDEFINED;
  if (strcasecmp(pcValue, "COPY") == 0) return MOVINAND_METHOD_COPY;
  if (strcasecmp(pcValue, "COMPARE") == 0) return MOVINAND_METHOD_COMPARE;
  if (strcasecmp(pcValue, "IMAGE") == 0) return MOVINAND_METHOD_IMAGE;
  return MOVINAND_METHOD_UNDEFINED;
}

// The first INF_LINES lines of a text; a run of CR and LF ends one line.
static std::vector<std::string> s_lines(const char* pcText)
{
  std::vector<std::string> lines;
  for (const char* p = pcText; *p && lines.size() < INF_LINES;) {
    const size_t n = strcspn(p, "\r\n");
    if (n > 0) lines.emplace_back(p, n);
    p += n;
    p += strspn(p, "\r\n");
  }
  return lines;
}

// The instruction's text: the file's first INF_BYTES bytes, up to a NUL.
static bool s_bReadText(const std::string& real, char* pcText, size_t nBytes)
{
  memset(pcText, 0, nBytes);
  const int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool bFile = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const ssize_t n = bFile ? read(fd, pcText, nBytes - 1) : -1;
  close(fd);
  return n >= 0;
}

BOOLEAN U_MOVINAND_bParseMovinandInf(const char* pcPath, MOVINAND_INF_DATA* pData)
{
  if (pcPath == nullptr || pData == nullptr) return FALSE;
  *pData = MOVINAND_INF_DATA{nullptr, nullptr, MOVINAND_METHOD_UNDEFINED};
  char text[INF_BYTES + 1];
  if (!s_bReadText(HP_Path(pcPath), text, sizeof text)) return FALSE;
  char* method = nullptr;
  for (const std::string& line : s_lines(text)) {
    if (!pData->pFileName) pData->pFileName = U_MOVINAND_psParseMovinandInfLine(line.c_str(), "FILE");
    if (!method) method = U_MOVINAND_psParseMovinandInfLine(line.c_str(), "METHOD");
    if (!pData->pSignature) pData->pSignature = U_MOVINAND_psParseMovinandInfLine(line.c_str(), "SIGNATURE");
  }
  pData->eMethod = s_eMethod(method);
  free(method);
  if (pData->pFileName && pData->pSignature && pData->eMethod != MOVINAND_METHOD_UNDEFINED) return TRUE;
  U_MOVINAND_vFreeInf(pData);
  return FALSE;
}

// ---- the marker and the installed state

static std::string s_storeDir(void)
{
  char* root = U_FILE_psCreateDeviceName("mvn", 0);
  std::string dir = root;
  H_MEMORY_vFree(root);
  return dir;
}

// The marker's text; FALSE when there is none or it cannot be read.
static bool s_bReadMarker(char* pcText)
{
  return s_bReadText(HP_Path((s_storeDir() + s_cMarker).c_str()), pcText, MARKER_BYTES + 1);
}

static bool s_bBegins(const char* pcText, const char* pcSig) { return strncmp(pcText, pcSig, strlen(pcSig)) == 0; }

MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32)
{
  if (s_bCheckedMoviNANDState.load()) return s_eState.load();
  char text[MARKER_BYTES + 1];
  MOVINAND_STATE e = MOVINAND_STATE_BLANK;
  if (s_bReadMarker(text)) {
    e = s_bBegins(text, s_cSigOmnivel) ? MOVINAND_STATE_OMNIVEL
        : s_bBegins(text, s_cSigPxr)   ? MOVINAND_STATE_PXR
        : s_bBegins(text, s_cSigIsobrix) ? MOVINAND_STATE_ISOBRIX
                                         : MOVINAND_STATE_INCOMPLETE;
  }
  s_eState.store(e);
  s_bCheckedMoviNANDState.store(true);
  return e;
}

const char* U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState)
{
  switch (eState) {
    case MOVINAND_STATE_INCOMPLETE: return "MoviNAND Incomplete";
    case MOVINAND_STATE_OMNIVEL: return "Omnivel Complete";
    case MOVINAND_STATE_PXR: return "PXR Complete";
    case MOVINAND_STATE_ISOBRIX: return "Isobrix Complete";
    default: return "MoviNAND Blank";
  }
}

void U_MOVINAND_vForgetStateForTest(void) { s_bCheckedMoviNANDState.store(false); }

[[maybe_unused]] static const bool s_bInstalled =
    (T_MOVINAND_SEAM_vSet(U_MOVINAND_eGetMovinandState, U_MOVINAND_pcGetMovinandStateText), true);

// ---- deciding

static std::string s_cardRoot(int nDevice)
{
  char* root = U_FILE_psCreateDeviceName("mmc", nDevice);
  std::string dir = root;
  H_MEMORY_vFree(root);
  return dir;
}

BOOLEAN U_MOVINAND_bInstructionApplies(int nDevice, MOVINAND_INF_DATA* pData)
{
  s_cMvnSubMsg[0] = '\0';
  if (nDevice < 0 || nDevice > 1) return FALSE;
  const std::string inf = s_cardRoot(nDevice) + s_cInf;
  if (FS_GetFileAttributes(inf.c_str()) == 255 || !U_MOVINAND_bParseMovinandInf(inf.c_str(), pData)) return FALSE;
  char marker[MARKER_BYTES + 1];
  const bool bEqual = s_bReadMarker(marker) && strcmp(marker, pData->pSignature) == 0;
  const bool bApplies = pData->eMethod == MOVINAND_METHOD_COPY ? !bEqual : bEqual;
  if (!bApplies) U_MOVINAND_vFreeInf(pData);
  return bApplies ? TRUE : FALSE;
}

// ---- the card object, kept inside the card

// FILE names a path below the card root: relative, without "..", and no link leading out.
// pReal: the object's resolved host path (its parent's, joined with its name, when bCreate).
static bool s_bInsideCard(int nDevice, const char* pcFile, bool bCreate, std::string* pReal)
{
  if (pcFile[0] == '/' || pcFile[0] == '\0') return false;
  for (const char* p = pcFile; *p;) {
    const size_t n = strcspn(p, "/");
    if (n == 2 && p[0] == '.' && p[1] == '.') return false;
    p += n;
    p += strspn(p, "/");
  }
  char root[PATH_MAX], object[PATH_MAX];
  if (!realpath(HP_Path(s_cardRoot(nDevice).c_str()).c_str(), root)) return false;
  const std::string joined = std::string(root) + "/" + pcFile;
  std::string look = joined, name;
  if (bCreate) {
    const size_t slash = joined.find_last_of('/');
    look = joined.substr(0, slash);
    name = joined.substr(slash + 1);
    if (name.empty() || name == ".") return false;
  }
  if (!realpath(look.c_str(), object)) return false;
  const std::string inside = object, prefix = std::string(root) + "/";
  if (inside != root && inside.compare(0, prefix.size(), prefix) != 0) return false;
  *pReal = bCreate ? inside + "/" + name : inside;
  return true;
}

static bool s_bIsDir(const std::string& real)
{
  struct stat st;
  return lstat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static int s_openFile(const std::string& real, int flags)
{
  const int fd = open(real.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

static ssize_t s_readFull(int fd, U8* p, size_t n, off_t at)
{
  size_t done = 0;
  while (done < n) {
    const ssize_t r = pread(fd, p + done, n - done, at + (off_t)done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return done > 0 ? (ssize_t)done : r;
    done += (size_t)r;
  }
  return (ssize_t)done;
}

static bool s_bWriteFull(int fd, const U8* p, size_t n, off_t at)
{
  return n == 0 || pwrite(fd, p, n, at) == (ssize_t)n;
}

// ---- the directory comparison

static bool s_bCompareFile(const std::string& a, const std::string& b, const char* pcName, U8* pBuf1, U8* pBuf2)
{
  const int fa = s_openFile(a, O_RDONLY), fb = fa < 0 ? -1 : s_openFile(b, O_RDONLY);
  struct stat sa, sb;
  bool ok = fa >= 0 && fb >= 0;
  if (!ok) s_bFail("Open file failed on compare %s", pcName);
  else if (fstat(fa, &sa) != 0 || fstat(fb, &sb) != 0 || sa.st_size != sb.st_size)
    ok = s_bFail("File size mismatch on compare %s", pcName);
  const U64 size = ok ? (U64)sa.st_size : 0;
  if (ok) s_vShow("Comparing %s to MoviNAND (%d%%)", pcName, 0);
  for (U64 done = 0; ok && done < size;) {
    s_vShow("Comparing %s to MoviNAND (%d%%)", pcName, s_percent(done, size));
    const ssize_t n = s_readFull(fa, pBuf1, BLOCK_BYTES, (off_t)done);
    if (n <= 0) ok = s_bFail("MMC Read failed on compare %s", pcName);
    else if (s_readFull(fb, pBuf2, (size_t)n, (off_t)done) != n) ok = s_bFail("MoviNAND Read failed on compare %s", pcName);
    else if (memcmp(pBuf1, pBuf2, (size_t)n) != 0) ok = s_bFail("File data mismatch on compare %s", pcName);
    else done += (U64)n;
  }
  if (ok && size > 0) s_vShow("Comparing %s to MoviNAND (%d%%)", pcName, 100);
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return ok;
}

static bool s_bCompareDir(const std::string& first, const std::string& second, U8* pBuf1, U8* pBuf2, int depth)
{
  const std::string a = first + "/", b = second + "/";
  DIR* da = depth < (int)MAX_DEPTH && s_bIsDir(first) ? opendir(a.c_str()) : nullptr;
  DIR* db = da && s_bIsDir(second) ? opendir(b.c_str()) : nullptr;
  if (da == nullptr || db == nullptr) {
    snprintf(s_cMvnSubMsg, sizeof s_cMvnSubMsg, "Couldn't find directories %s %s", HP_BoardPath(a.c_str()).c_str(),
             HP_BoardPath(b.c_str()).c_str());
    if (da) closedir(da);
    return false;
  }
  closedir(db);
  bool ok = true;
  while (ok) {
    struct dirent* e = readdir(da);
    if (e == nullptr) break;
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    const std::string ea = a + e->d_name, eb = b + e->d_name;
    ok = s_bIsDir(ea) ? s_bCompareDir(ea, eb, pBuf1, pBuf2, depth + 1) : s_bCompareFile(ea, eb, e->d_name, pBuf1, pBuf2);
  }
  closedir(da);
  return ok;
}

BOOLEAN U_MOVINAND_bCompareDirectory(const char* pcFirst, const char* pcSecond)
{
  if (pcFirst == nullptr || pcSecond == nullptr) return FALSE;
  std::vector<U8> buf1(BLOCK_BYTES), buf2(BLOCK_BYTES);
  return s_bCompareDir(HP_Path(pcFirst), HP_Path(pcSecond), buf1.data(), buf2.data(), 0) ? TRUE : FALSE;
}

// ---- the methods

static std::string s_storeImage(void) { return HP_Path(s_cStore); }

static bool s_bCompare(const std::string& real, const char* pcShown, const char* pcSignature)
{
  if (s_bIsDir(real)) {
    s_vDetail("Directory %s was compared successfully", pcShown);
    std::vector<U8> buf1(BLOCK_BYTES), buf2(BLOCK_BYTES);
    if (!s_bCompareDir(real, HP_Path(s_storeDir().c_str()), buf1.data(), buf2.data(), 0)) return false;
    char marker[MARKER_BYTES + 1];
    if (!s_bReadMarker(marker)) return s_bFail("Signature open failure");
    if (strcmp(marker, pcSignature) != 0) return s_bFail("Signature mismatch");
    return true;
  }
  s_vDetail("Image %s was compared successfully", pcShown);
  const int card = s_openFile(real, O_RDONLY);
  if (card < 0) return s_bFail("Couldn't open image %s", pcShown);
  const int store = open(s_storeImage().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  std::vector<U8> cardBuf(BLOCK_BYTES), work(BLOCK_BYTES);
  struct stat st;
  const U64 size = fstat(card, &st) == 0 ? (U64)st.st_size : 0;
  bool ok = true;
  for (U64 done = 0; ok && done < size;) {
    s_vShow("Comparing SD Image to MoviNAND (%d%%)", s_percent(done, size));
    const ssize_t n = s_readFull(card, cardBuf.data(), BLOCK_BYTES, (off_t)done);
    if (n <= 0) ok = s_bFail("MMC Read failed on compare image %s", pcShown);
    else if (store < 0 || s_readFull(store, work.data(), (size_t)n, (off_t)done) != n ||
             memcmp(cardBuf.data(), work.data(), (size_t)n) != 0)
      ok = s_bFail("File data mismatch on compare image %s", pcShown);
    else done += (U64)n;
  }
  if (ok) s_vShow("Comparing SD Image to MoviNAND (%d%%)", s_percent(size, size));
  close(card);
  if (store >= 0) close(store);
  return ok;
}

// ---- the directory copy

// One regular file of the card to the store: never through a link in the store, the bytes
// synced before the copy counts.
static bool s_bCopyFile(const std::string& from, const std::string& to, const char* pcName, U8* pBuf)
{
  const int src = s_openFile(from, O_RDONLY);
  if (src < 0) return s_bFail("Open file failed on copy %s", pcName);
  const int dst = HP_bMayWrite(to.c_str()) ? s_openFile(to, O_WRONLY | O_CREAT | O_TRUNC) : -1;
  struct stat st;
  const U64 size = fstat(src, &st) == 0 ? (U64)st.st_size : 0;
  bool ok = dst >= 0 || s_bFail("Couldn't create %s on copy", pcName);
  if (ok) s_vShow("Copying %s to MoviNAND (%d%%)", pcName, 0);
  for (U64 done = 0; ok && done < size;) {
    s_vShow("Copying %s to MoviNAND (%d%%)", pcName, s_percent(done, size));
    const ssize_t n = s_readFull(src, pBuf, BLOCK_BYTES, (off_t)done);
    if (n <= 0) ok = s_bFail("MMC Read failed on copy %s", pcName);
    else if (!s_bWriteFull(dst, pBuf, (size_t)n, (off_t)done)) ok = s_bFail("Write failed on copy %s", pcName);
    else done += (U64)n;
  }
  if (ok && size > 0) s_vShow("Copying %s to MoviNAND (%d%%)", pcName, 100);
  if (ok && fsync(dst) != 0) ok = s_bFail("Write failed on copy %s", pcName);
  close(src);
  if (dst >= 0) close(dst);
  return ok;
}

// A directory of the store for a card directory: made when absent, never a link.
static bool s_bStoreDir(const std::string& to, const char* pcName)
{
  if (s_bIsDir(to)) return true;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0 || !HP_bMayWrite(to.c_str()) || mkdir(to.c_str(), 0755) != 0)
    return s_bFail("Couldn't create directory %s on copy", pcName);
  return true;
}

// Every file and directory under the card directory into the store directory; a link or any
// other kind of entry on the card is refused rather than followed off the card.
static bool s_bCopyDir(const std::string& from, const std::string& to, U8* pBuf, int depth)
{
  DIR* d = depth < (int)MAX_DEPTH ? opendir((from + "/").c_str()) : nullptr;
  if (d == nullptr) return s_bFail("Couldn't find directory %s for copy", HP_BoardPath(from.c_str()).c_str());
  bool ok = true;
  while (ok) {
    struct dirent* e = readdir(d);
    if (e == nullptr) break;
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    const std::string a = from + "/" + e->d_name, b = to + "/" + e->d_name;
    struct stat st;
    if (lstat(a.c_str(), &st) != 0) ok = s_bFail("Open file failed on copy %s", e->d_name);
    else if (S_ISDIR(st.st_mode)) ok = s_bStoreDir(b, e->d_name) && s_bCopyDir(a, b, pBuf, depth + 1);
    else if (S_ISREG(st.st_mode)) ok = s_bCopyFile(a, b, e->d_name, pBuf);
    else ok = s_bFail("Couldn't copy %s: not a file or directory", e->d_name);
  }
  closedir(d);
  return ok;
}

static bool s_bCopy(const std::string& real, const char* pcShown)
{
  if (s_bIsDir(real)) {
    s_vDetail("Directory %s was copied successfully", pcShown);
    std::vector<U8> work(BLOCK_BYTES);
    std::string store = HP_Path(s_storeDir().c_str());
    while (store.size() > 1 && store.back() == '/') store.pop_back();
    return s_bCopyDir(real, store, work.data(), 0);
  }
  s_vDetail("Image %s was copied successfully", pcShown);
  const int card = s_openFile(real, O_RDONLY);
  if (card < 0) return s_bFail("Couldn't open image %s", pcShown);
  const std::string storePath = s_storeImage();
  const int store = HP_bMayWrite(storePath.c_str()) ? s_openFile(storePath, O_WRONLY | O_CREAT) : -1;
  std::vector<U8> work(BLOCK_BYTES);
  struct stat st;
  const U64 size = fstat(card, &st) == 0 ? (U64)st.st_size : 0;
  bool ok = store >= 0 || s_bFail("Couldn't open image %s", s_cStore);
  for (U64 done = 0; ok && done < size;) {
    s_vShow("Copying SD Image to MoviNAND (%d%%)", s_percent(done, size));
    const ssize_t n = s_readFull(card, work.data(), BLOCK_BYTES, (off_t)done);
    if (n <= 0) ok = s_bFail("Read failed on image copy from %s", pcShown);
    else if (!s_bWriteFull(store, work.data(), (size_t)n, (off_t)done)) ok = s_bFail("Write failed on image copy from %s", pcShown);
    else done += (U64)n;
  }
  if (ok) s_vShow("Copying SD Image to MoviNAND (%d%%)", s_percent(size, size));
  if (ok && fsync(store) != 0) ok = s_bFail("Write failed on image copy from %s", pcShown);
  close(card);
  if (store >= 0) close(store);
  return ok;
}

// The length of the block to write: up to and with the first 16 KB page that begins with the
// end mark, or the whole block (FALSE: no mark in it).
static bool s_bEndInBlock(const U8* pBlock, size_t nBytes, const char* pcMark, size_t* pnWrite)
{
  const size_t markLen = strlen(pcMark);
  for (size_t page = 0; page + markLen <= nBytes; page += PAGE_BYTES)
    if (memcmp(pBlock + page, pcMark, markLen) == 0) {
      *pnWrite = std::min<size_t>(page + PAGE_BYTES, nBytes);
      return true;
    }
  *pnWrite = nBytes;
  return false;
}

static bool s_bImage(const std::string& real, const char* pcShown)
{
  s_vDetail("Image %s was created successfully", pcShown);
  const MOVINAND_STATE e = U_MOVINAND_eGetMovinandState(0);
  if (e != MOVINAND_STATE_OMNIVEL && e != MOVINAND_STATE_PXR) return s_bFail("Nothing to image");
  const int card = HP_bMayWrite(real.c_str()) ? s_openFile(real, O_WRONLY | O_CREAT | O_TRUNC) : -1;
  if (card < 0) return s_bFail("Couldn't create image %s", pcShown);
  const int store = open(s_storeImage().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  const char* mark = e == MOVINAND_STATE_OMNIVEL ? s_cSigOmnivel : s_cSigPxr;
  std::vector<U8> work(BLOCK_BYTES);
  U64 sectors = 0;
  bool ok = true, bEnd = false;
  while (ok && !bEnd) {
    s_vShow("Copying MoviNAND to SD Image (%d MB)", (int)(sectors / SECTORS_PER_BLOCK));
    const ssize_t n = store < 0 ? -1 : s_readFull(store, work.data(), BLOCK_BYTES, (off_t)(sectors * SECTOR_BYTES));
    if (n <= 0) {
      ok = s_bFail("MoviNAND Read failed on imaging to %s", pcShown);
      break;
    }
    size_t length = 0;
    bEnd = s_bEndInBlock(work.data(), (size_t)n, mark, &length);
    if (!s_bWriteFull(card, work.data(), length, (off_t)(sectors * SECTOR_BYTES))) ok = s_bFail("Write failed on imaging to %s", pcShown);
    sectors += SECTORS_PER_BLOCK;
  }
  if (ok) s_vShow("Copying MoviNAND to SD Image (%d MB)", (int)(sectors / SECTORS_PER_BLOCK));
  if (ok && fsync(card) != 0) ok = s_bFail("Write failed on imaging to %s", pcShown);
  close(card);
  if (store >= 0) close(store);
  return ok;
}

BOOLEAN U_MOVINAND_bRunMethod(int nDevice, const MOVINAND_INF_DATA* pData)
{
  const std::string shown = s_cardRoot(nDevice) + pData->pFileName;
  std::string real;
  const bool bInside = s_bInsideCard(nDevice, pData->pFileName, pData->eMethod == MOVINAND_METHOD_IMAGE, &real);
  bool ok = false;
  switch (pData->eMethod) {
    case MOVINAND_METHOD_COPY:
      ok = bInside ? s_bCopy(real, shown.c_str()) : s_bFail("Couldn't find image/directory %s for copy", shown.c_str());
      break;
    case MOVINAND_METHOD_COMPARE:
      ok = bInside ? s_bCompare(real, shown.c_str(), pData->pSignature)
                   : s_bFail("Couldn't find image/directory %s for compare", shown.c_str());
      break;
    case MOVINAND_METHOD_IMAGE:
      ok = bInside ? s_bImage(real, shown.c_str()) : s_bFail("Couldn't create image %s", shown.c_str());
      break;
    default: break;
  }
  L_SEMA_Signal(ok ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
  s_vShow(ok ? "DONE: %s" : "ERROR: %s", s_cMvnSubMsg);
  return ok ? TRUE : FALSE;
}

// ---- taking the unit over

void U_MOVINAND_vDrawProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  G_BMP_vSet(pBitmap, PROGRESS_COLOR);
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
  char shown[2 * MESSAGE_BYTES + 2] = {};  // the English text in the current language's string form
  U_WSTRING_vAscii2Unicode(shown, s_cMvnMessage, sizeof shown - 2, FALSE);
  U_DIALOG_vDrawDialog(pBitmap, shown, font, nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

static void s_vTakeOver(void)
{
  snprintf(s_cMvnMessage, sizeof s_cMvnMessage, "Starting");
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVL9"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_VIEW_bRegisterLayer(U_MOVINAND_vDrawProgressScreen, COLOR_TEST9_PRIORITY, USED_BY_NONE, 0, FCC("SVL9"), TRUE, nullptr,
                        nullptr, nullptr);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), COLOR_TEST9_PRIORITY, P_HIGHEST);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_UPDATING_CODE, P_NORMAL);
  static const FOURCHARID keep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
  U_SHUTDOWN_vShutdown(keep);
  L_TASK_Terminate(CHARTTASK);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  sleep(1);
}

BOOLEAN U_MOVINAND_bUpdateMoviNAND(int nDevice)
{
  MOVINAND_INF_DATA inf;
  if (!U_MOVINAND_bInstructionApplies(nDevice, &inf)) return FALSE;
  log_me("[%d]%s: %s applies (method %d)", __LINE__, __func__, s_cInf, (int)inf.eMethod);
  s_vTakeOver();
  U_MOVINAND_bRunMethod(nDevice, &inf);
  sleep(10);
  const bool bReset = inf.eMethod == MOVINAND_METHOD_COPY;
  U_MOVINAND_vFreeInf(&inf);
  if (bReset) U_RESET_vReset(FALSE, FALSE);
  for (;;) sleep(60);  // the result stays on the screen until the unit is switched off
}
