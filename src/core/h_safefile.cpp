// Power-safe file writes (see the header).
#include "h_safefile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "hp_path.h"

static const char s_newSuffix[] = ".new";
// Units left before the simulated cut; a negative value means no limit and is never counted down.
static long s_cutBudget = -1;
// Once set, it stays set and makes later operations fail until H_SAFEFILE_lCutPowerAfterForTest
// clears it.
static BOOLEAN s_bPowerCut;

BOOLEAN H_SAFEFILE_bSpend(long cost)
{
  if (s_bPowerCut) return FALSE;
  if (s_cutBudget < 0) return TRUE;
  // With a budget of 1 the first operation passes and leaves 0; the next one trips the cut.
  if (s_cutBudget < cost) {
    s_bPowerCut = TRUE;
    return FALSE;
  }
  s_cutBudget -= cost;
  return TRUE;
}

BOOLEAN H_SAFEFILE_bPowerIsCut(void) { return s_bPowerCut; }

// Bytes the budget still allows of a write of len bytes.
static size_t s_allowedBytes(size_t len)
{
  if (s_bPowerCut) return 0;
  if (s_cutBudget < 0 || (long)len <= s_cutBudget) return len;
  return (size_t)s_cutBudget;
}

BOOLEAN H_SAFEFILE_bWriteAll(int fd, const U8* p, size_t len)
{
  size_t allowed = s_allowedBytes(len);
  while (allowed > 0) {
    ssize_t n = write(fd, p, allowed);
    // A signal before any byte was written is no failure, so the write is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    if (s_cutBudget >= 0) s_cutBudget -= n;
    p += n;
    len -= (size_t)n;
    allowed -= (size_t)n;
  }
  // Reached with bytes left only when the budget was short: 5 units for 8 bytes write 5, leave 3
  // and cut the power, giving the torn file a real cut would.
  if (len > 0) s_bPowerCut = TRUE;  // the rest never reached the disk
  return len == 0;
}

BOOLEAN H_SAFEFILE_bWriteSynced(const char* realPath, const U8* p, size_t len)
{
  if (!HP_bMayWrite(realPath) || !H_SAFEFILE_bSpend(1)) return FALSE;
  int fd = open(realPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, H_SAFEFILE_FILE_MODE);
  if (fd < 0) return FALSE;
  // the data and the size that reads it back; the name is the rename's, synced with its directory
  BOOLEAN ok = H_SAFEFILE_bWriteAll(fd, p, len) && H_SAFEFILE_bSpend(1) && fdatasync(fd) == 0;
  close(fd);
  return ok;
}

BOOLEAN H_SAFEFILE_bRename(const char* fromPath, const char* toPath)
{
  if (!HP_bMayWrite(toPath) || !H_SAFEFILE_bSpend(1)) return FALSE;
  return rename(fromPath, toPath) == 0;
}

BOOLEAN H_SAFEFILE_bRenameNoReplace(const char* fromPath, const char* toPath)
{
  if (!HP_bMayWrite(toPath) || !H_SAFEFILE_bSpend(1)) return FALSE;
  if (renameat2(AT_FDCWD, fromPath, AT_FDCWD, toPath, RENAME_NOREPLACE) == 0) return TRUE;
  // Only these two errors mean that the flag is not supported; others, such as a name already
  // taken, are final.
  if (errno != EINVAL && errno != ENOSYS) return FALSE;
  // a file system without the flag: a hard link fails on a taken name as well
  if (link(fromPath, toPath) != 0) return FALSE;
  // Until this removal both names lead to the same complete file, so an interruption here loses no
  // data.
  unlink(fromPath);
  return TRUE;
}

BOOLEAN H_SAFEFILE_bRenameAt(int dirFd, const char* fromName, const char* toName)
{
  return H_SAFEFILE_bSpend(1) && renameat(dirFd, fromName, dirFd, toName) == 0;
}

void H_SAFEFILE_vUnlink(const char* realPath)
{
  if (HP_bMayWrite(realPath) && H_SAFEFILE_bSpend(1)) unlink(realPath);
}

void H_SAFEFILE_vSyncDir(const char* realDir)
{
  if (!H_SAFEFILE_bSpend(1)) return;
  int fd = open(realDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

BOOLEAN H_SAFEFILE_bReplace(const char* realPath, const U8* p, size_t len, BOOLEAN bSyncDir)
{
  const std::string newPath = std::string(realPath) + s_newSuffix;
  if (!H_SAFEFILE_bWriteSynced(newPath.c_str(), p, len) || !H_SAFEFILE_bRename(newPath.c_str(), realPath)) {
    // After a simulated cut the new file stays behind, as it would on a real one;
    // H_SAFEFILE_bIsNewFileName recognises such leftovers.
    if (!s_bPowerCut) unlink(newPath.c_str());
    return FALSE;
  }
  if (bSyncDir) {
    std::string dir = realPath;
    const size_t slash = dir.rfind('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
    dir = slash == std::string::npos ? "." : dir.substr(0, slash ? slash : 1);
    H_SAFEFILE_vSyncDir(dir.c_str());
  }
  return TRUE;
}

BOOLEAN H_SAFEFILE_bIsNewFileName(const char* name)
{
  // sizeof counts the terminator, so k is 4. The length test keeps the comparison from starting
  // before the name.
  const size_t n = strlen(name), k = sizeof s_newSuffix - 1;
  return n >= k && strcmp(name + n - k, s_newSuffix) == 0;
}

long H_SAFEFILE_lCutPowerAfterForTest(long budget)
{
  long left = s_cutBudget;
  // Setting a budget also ends an earlier cut.
  s_cutBudget = budget;
  s_bPowerCut = FALSE;
  return left;
}
