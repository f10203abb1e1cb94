// File-system shim over the POSIX file and directory calls, and the deferred sync thread.
#include "h_fs.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "h_memory.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_utils.h"

static std::atomic<bool> s_bSyncRequested{false};
static std::atomic<bool> s_bSyncStarted{false};
static std::atomic<U32> s_pollMs{1000};
static std::atomic<U32> s_pauseMs{5000};
static std::atomic<U32> s_flushCount{0};

// Flushes the file systems to storage (HP_Sync), counted.
static void s_flushAll(void)
{
  HP_Sync();
  s_flushCount.fetch_add(1);
}

static void s_sleepMs(U32 ms)
{
  usleep((useconds_t)ms * 1000);
}

// Requests made during a flush or the pause after it are served by the next round, so
// storage is flushed at most once per pause however many files are closed.
static void* s_syncThread(void*)
{
  pthread_detach(pthread_self());
  for (;;) {
    while (!s_bSyncRequested.exchange(false)) s_sleepMs(s_pollMs.load());
    s_flushAll();
    s_sleepMs(s_pauseMs.load());
  }
  return NULL;
}

static void s_copyName(S8* dst, const char* src)
{
  strncpy((char*)dst, src, FS_NAME_MAX - 1);
  dst[FS_NAME_MAX - 1] = 0;
}

// Fills size and attribute of the entry; FALSE when the file cannot be examined.
static BOOLEAN s_bExamine(KORVEL_DIRENT* e)
{
  struct stat st;
  std::string real = HP_Path((const char*)e->full_name);
  if (stat(real.c_str(), &st) != 0) {
    if (errno != EOVERFLOW) return FALSE;
    e->attr = 0;
    e->size = 0xFFFFFFFFu;
    return TRUE;
  }
  e->attr = S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
  e->size = (U64)st.st_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (U32)st.st_size;
  return TRUE;
}

// ---------------------------------------------------------------------------------------

KORVEL_DIR* FS_OpenDir(const char* path)
{
  if (!path) return NULL;
  DIR* d = opendir(HP_Path(path).c_str());
  if (!d) return NULL;
  KORVEL_DIR* dir = (KORVEL_DIR*)H_MEMORY_pvMalloc(sizeof *dir);
  memset(dir, 0, sizeof *dir);
  s_copyName(dir->name, path);
  dir->pDir = d;
  return dir;
}

KORVEL_DIRENT* FS_ReadDir(KORVEL_DIR* dir)
{
  if (!dir) return NULL;
  struct dirent* d;
  do {
    d = readdir(dir->pDir);
    if (!d) return NULL;
  } while (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0);
  KORVEL_DIRENT* e = &dir->mdirent;
  s_copyName(e->full_name, (std::string((const char*)dir->name) + "/" + d->d_name).c_str());
  e->pDirent = d;
  return s_bExamine(e) ? e : NULL;
}

void FS_RewindDir(KORVEL_DIR* dir)
{
  if (dir) rewinddir(dir->pDir);
}

void FS_CloseDir(KORVEL_DIR* dir)
{
  if (!dir) return;
  closedir(dir->pDir);
  H_MEMORY_vFree(dir);
}

void FS_DirEnt2Name(const KORVEL_DIRENT* entry, char* buffer)
{
  const char* name = entry->pDirent ? entry->pDirent->d_name : "";
  strncpy(buffer, name, FS_NAME_MAX - 1);
  buffer[FS_NAME_MAX - 1] = 0;
}

void FS_DirEnt2Attr(const KORVEL_DIRENT* entry, U8* attr)
{
  *attr = entry->attr;
}

U32 FS_DirEnt2Size(const KORVEL_DIRENT* entry)
{
  return entry->size;
}

U8 FS_GetFileAttributes(const char* path)
{
  struct stat st;
  if (!path || stat(HP_Path(path).c_str(), &st) != 0) return FS_ATTR_MISSING;
  return S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
}

U32 FS_GetFileSize(FILE* file)
{
  long here = ftell(file);
  if (here < 0 || fseek(file, 0, SEEK_END) != 0) return 0xFFFFFFFFu;
  long end = ftell(file);
  if (end != here) fseek(file, here, SEEK_SET);
  return end < 0 ? 0xFFFFFFFFu : (U32)end;
}

int FS_Remove(const char* path)
{
  std::string real = HP_Path(path);
  int rc = HP_bMayWrite(real.c_str()) ? remove(real.c_str()) : -1;
  s_flushAll();
  return rc;
}

int LS_fclose(FILE* file)
{
  int rc = fclose(file);
  LS_sync();
  return rc;
}

void LS_sync(void)
{
  s_bSyncRequested.store(true);
}

int LS_feof(FILE* file)
{
  if (fgetc(file) == EOF) return 1;
  fseek(file, -1, SEEK_CUR);
  return 0;
}

void LS_sync_vInit(void)
{
  if (s_bSyncStarted.exchange(true)) return;
  if (!L_UTILS_threadCreateSimpleThread("sync", s_syncThread, NULL)) s_bSyncStarted.store(false);
}

int FS_X_OS_Lock(void)
{
  return L_MUTEX_LockWait(RES_FS_FOP);
}

int FS_X_OS_Unlock(void)
{
  return L_MUTEX_Unlock(RES_FS_FOP);
}

int FS_X_OS_GetDate(void) { return 0; }
int FS_X_OS_GetTime(void) { return 0; }
int FS_X_OS_Init(void) { return 0; }
int FS_X_OS_Exit(void) { return 0; }
int FS__MMC_Init(void) { return -1; }
int FS__MMC_CheckStatus(void) { return -1; }

void LS_sync_vSetIntervalsForTest(U32 pollMs, U32 pauseMs)
{
  s_pollMs.store(pollMs);
  s_pauseMs.store(pauseMs);
}

U32 LS_sync_u32FlushCountForTest(void)
{
  return s_flushCount.load();
}
