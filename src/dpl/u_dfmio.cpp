// File calls of the sounding store (see the header).
#include "u_dfmio.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dd_sd.h"
#include "h_fs.h"
#include "h_safefile.h"
#include "hp_path.h"
#include "u_dqformat.h"

// Carries the store's file work on plain descriptors, with -1 for none. Callers pass store paths:
// the card's write lock is judged from the path as given, and HP_Path turns it into the one the
// system calls use. Several calls that change files must also get a grant from H_SAFEFILE_bSpend
// first. New content is meant to be written under a ".new" name, synced and renamed over the old
// file.
static const char s_acCardPrefix[] = "/mnt/mmc";

BOOLEAN U_DFMIO_bJoin(char* pcOut, const char* pcDir, const char* pcName, BOOLEAN bSlash)
{
  // Built aside, so pcOut may be one of the inputs and stays unchanged when the result is too
  // long. The closing zero must fit too.
  char tmp[DQLOG_PATH_SIZE];
  const int n = snprintf(tmp, sizeof tmp, bSlash ? "%s/%s" : "%s%s", pcDir, pcName);
  if (n < 0 || n >= (int)sizeof tmp) return FALSE;
  memcpy(pcOut, tmp, (size_t)n + 1);
  return TRUE;
}

// "/mnt/mmc1/x" asks for the lock of slot 1; a path without the prefix and a digit is not subject
// to a card lock.
BOOLEAN U_DFMIO_bMayWrite(const char* pcPath)
{
  const size_t k = sizeof s_acCardPrefix - 1;
  if (strncmp(pcPath, s_acCardPrefix, k) != 0 || pcPath[k] < '0' || pcPath[k] > '9') return TRUE;
  return DD_SD_bIsHardwareWriteEnabled((U8)(pcPath[k] - '0'));
}

int U_DFMIO_iOpenRead(const char* pcPath) { return open(HP_Path(pcPath).c_str(), O_RDONLY | O_CLOEXEC); }

int U_DFMIO_iCreate(const char* pcPath)
{
  const std::string real = HP_Path(pcPath);
  // The spend comes last, so a path refused by the other tests uses none of it.
  if (!U_DFMIO_bMayWrite(pcPath) || !HP_bMayWrite(real.c_str()) || !H_SAFEFILE_bSpend(1)) return -1;
  return open(real.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, H_SAFEFILE_FILE_MODE);
}

int U_DFMIO_iOpenAppend(const char* pcPath)
{
  const std::string real = HP_Path(pcPath);
  if (!U_DFMIO_bMayWrite(pcPath) || !HP_bMayWrite(real.c_str())) return -1;
  // Without O_CREAT a missing file gives -1 instead of a new one.
  return open(real.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

void U_DFMIO_vClose(int* pFd)
{
  if (*pFd >= 0) close(*pFd);
  *pFd = -1;
}

// Repeats short and interrupted reads. Fewer bytes than asked mean end of file or an error, so
// callers compare the count.
size_t U_DFMIO_nRead(int fd, U8* p, size_t n)
{
  size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, p + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += (size_t)r;
  }
  return got;
}

BOOLEAN U_DFMIO_bSeek(int fd, long lOffset) { return lseek(fd, lOffset, SEEK_SET) == lOffset; }

BOOLEAN U_DFMIO_bReadAt(int fd, long lOffset, U8* p, size_t n)
{
  return U_DFMIO_bSeek(fd, lOffset) && U_DFMIO_nRead(fd, p, n) == n;
}

long U_DFMIO_lSize(int fd)
{
  struct stat st;
  return fstat(fd, &st) == 0 ? (long)st.st_size : -1;
}

BOOLEAN U_DFMIO_bWrite(int fd, const U8* p, size_t n) { return H_SAFEFILE_bWriteAll(fd, p, n); }

BOOLEAN U_DFMIO_bSync(int fd) { return H_SAFEFILE_bSpend(1) && fdatasync(fd) == 0; }

BOOLEAN U_DFMIO_bTruncate(int fd, long lLength) { return H_SAFEFILE_bSpend(1) && ftruncate(fd, lLength) == 0; }

BOOLEAN U_DFMIO_bExists(const char* pcPath)
{
  struct stat st;
  // Looks at the name itself, so a symbolic link counts even when its target is gone.
  return lstat(HP_Path(pcPath).c_str(), &st) == 0;
}

BOOLEAN U_DFMIO_bRenameNew(const char* pcFrom, const char* pcTo)
{
  if (!U_DFMIO_bMayWrite(pcTo)) return FALSE;
  return H_SAFEFILE_bRenameNoReplace(HP_Path(pcFrom).c_str(), HP_Path(pcTo).c_str());
}

BOOLEAN U_DFMIO_bRenameOver(const char* pcFrom, const char* pcTo)
{
  if (!U_DFMIO_bMayWrite(pcTo)) return FALSE;
  return H_SAFEFILE_bRename(HP_Path(pcFrom).c_str(), HP_Path(pcTo).c_str());
}

void U_DFMIO_vRemove(const char* pcPath)
{
  if (U_DFMIO_bMayWrite(pcPath)) H_SAFEFILE_vUnlink(HP_Path(pcPath).c_str());
}

void U_DFMIO_vSyncDir(const char* pcDir) { H_SAFEFILE_vSyncDir(HP_Path(pcDir).c_str()); }

void U_DFMIO_vSyncDirOf(const char* pcPath)
{
  std::string dir = pcPath;
  const size_t slash = dir.rfind('/');
  // "a/b" gives "a", "/x" gives "/" and a bare "x" gives ".".
  dir = slash == std::string::npos ? "." : dir.substr(0, slash ? slash : 1);
  H_SAFEFILE_vSyncDir(HP_Path(dir.c_str()).c_str());
}

BOOLEAN U_DFMIO_bMakeDir(const char* pcPath)
{
  const std::string real = HP_Path(pcPath);
  if (!U_DFMIO_bMayWrite(pcPath) || !HP_bMayWrite(real.c_str()) || !H_SAFEFILE_bSpend(1)) return FALSE;
  // A name that already exists counts as success, so the call can be repeated.
  return mkdir(real.c_str(), H_SAFEFILE_DIR_MODE) == 0 || errno == EEXIST;
}

// The new name stays in the same directory, so the later rename does not cross file systems.
BOOLEAN U_DFMIO_bNewName(char* pcOut, const char* pcPath) { return U_DFMIO_bJoin(pcOut, pcPath, ".new", FALSE); }

// Clears what a power cut between create and rename leaves behind; a name too long to join is
// skipped.
void U_DFMIO_vRemoveNewFiles(const char* pcDir)
{
  KORVEL_DIR* dir = FS_OpenDir(pcDir);
  if (!dir) return;
  char name[FS_NAME_MAX], path[DQLOG_PATH_SIZE];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (H_SAFEFILE_bIsNewFileName(name) && U_DFMIO_bJoin(path, pcDir, name, TRUE)) U_DFMIO_vRemove(path);
  }
  FS_CloseDir(dir);
}
