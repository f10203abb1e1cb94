#include "dd_sd.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "hp_mount.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_utils.h"
#include "u_hex.h"
#include "u_shutdown.h"

enum {
  NAME_CHARS = 12,
  DIR_CHARS = 256,
  CID_TEXT_CHARS = 2 * DD_SD_CID_BYTES,
  TYPE_CHARS = 5,
  MOUNT_TRIES = 3,    // on the partition, then as many on the whole device
  UMOUNT_TRIES = 5,
  WATCHER_PRIORITY = 98,
};

typedef struct {
  char cDeviceName[NAME_CHARS];  // the slot's MMC host
  char cFullName[NAME_CHARS];    // the card's entry under the host, "mmc0:0001"
  char dir_name[DIR_CHARS];      // the card's directory in the device tree (a board path)
  U8 cCID[DD_SD_CID_BYTES];
  int nLogicalID;                // N of the card's block device "mmcblkN"
  CARD_PRESENT eCardPresent;
  BOOLEAN bReadOnly;
  U32 u32RemovalsAtMount;        // the slot's removals seen when its card was mounted
} SD_STATUS;

static const char s_hostDir[] = "/sys/class/mmc_host/";

static SD_STATUS s_sSDStatus[DD_SD_SLOTS] = {
    {"mmc0", "", "", {}, 0, NO_CARD_PRESENT, TRUE, 0},
    {"mmc2", "", "", {}, 0, NO_CARD_PRESENT, TRUE, 0},
};
static std::atomic<bool> s_bWatcherStarted{false};
static pthread_t s_hw_thread;
static std::atomic<U32> s_retryMs{1000};
static std::atomic<U32> s_settleMs{2000};
// The last event seen of the first slot's devices (mmcblk0 and mmcblk1) and of the second's.
static U32 s_lastMask[DD_SD_SLOTS];
// The removals the watcher has seen of each slot's card: a card taken out and another put in
// before anyone looked is still a removal, which the card in the slot then does not survive.
static std::atomic<U32> s_removals[DD_SD_SLOTS];

static SD_STATUS* s_slot(U8 u8Slot) { return u8Slot < DD_SD_SLOTS ? &s_sSDStatus[u8Slot] : NULL; }

static void s_sleepMs(U32 ms) { usleep((useconds_t)ms * 1000); }

// "mmcblkN" and nothing more: partitions ("mmcblk0p1") and boot areas are not cards.
static BOOLEAN s_bReadsAsBlock(const char* name, int* pN)
{
  int used = 0;
  return sscanf(name, "mmcblk%d%n", pN, &used) == 1 && used > 0 && name[used] == '\0';
}

// ---- finding the card ---------------------------------------------------------------------

// The first entry of a board directory whose name begins with prefix and fits out.
static BOOLEAN s_bFindEntry(const char* boardDir, const char* prefix, char* out, size_t outSize)
{
  DIR* d = opendir(HP_Path(boardDir).c_str());
  if (!d) return FALSE;
  BOOLEAN found = FALSE;
  while (struct dirent* e = readdir(d)) {
    if (strncmp(e->d_name, prefix, strlen(prefix)) != 0 || strlen(e->d_name) >= outSize) continue;
    snprintf(out, outSize, "%s", e->d_name);
    found = TRUE;
    break;
  }
  closedir(d);
  return found;
}

static BOOLEAN s_bFindDevice(SD_STATUS* s)
{
  char prefix[NAME_CHARS + 1];
  snprintf(prefix, sizeof prefix, "%s:", s->cDeviceName);
  snprintf(s->dir_name, sizeof s->dir_name, "%s%s", s_hostDir, s->cDeviceName);
  if (!s_bFindEntry(s->dir_name, prefix, s->cFullName, sizeof s->cFullName)) return FALSE;
  size_t used = strlen(s->dir_name);
  snprintf(s->dir_name + used, sizeof s->dir_name - used, "/%s", s->cFullName);
  char block[DIR_CHARS + 8];
  snprintf(block, sizeof block, "%s/block", s->dir_name);
  char entry[DIR_CHARS];
  int n;
  if (!s_bFindEntry(block, "mmcblk", entry, sizeof entry) || !s_bReadsAsBlock(entry, &n)) return FALSE;
  s->nLogicalID = n;
  return TRUE;
}

// ---- mounting -----------------------------------------------------------------------------

// Read-write, or read-only when the card is write-protected.
static BOOLEAN s_bMountOnce(SD_STATUS* s, const char* source, const char* target)
{
  if (HP_Mount(source, target, "msdos", 0, "check=r") == 0) {
    s->bReadOnly = FALSE;
    return TRUE;
  }
  if (errno != EROFS || HP_Mount(source, target, "msdos", MS_RDONLY, "check=r") != 0) return FALSE;
  s->bReadOnly = TRUE;
  return TRUE;
}

static BOOLEAN s_bMount(SD_STATUS* s, U8 u8Slot)
{
  HP_Sync();
  char source[32];
  char target[16];
  snprintf(target, sizeof target, "/mnt/mmc%1d", u8Slot);
  for (int attempt = 0; attempt < 2 * MOUNT_TRIES; attempt++) {
    // A card without a partition table carries its file system on the whole device.
    if (attempt < MOUNT_TRIES) snprintf(source, sizeof source, "/dev/mmcblk%1dp1", s->nLogicalID);
    else snprintf(source, sizeof source, "/dev/mmcblk%1d", s->nLogicalID);
    if (s_bMountOnce(s, source, target)) return TRUE;
    int error = errno;
    log_me("[%d]%s: mount %s on %s failed: %d %s", __LINE__, __func__, source, target, error, strerror(error));
    if (attempt + 1 < 2 * MOUNT_TRIES) s_sleepMs(s_retryMs.load());
  }
  return FALSE;
}

// ---- identity -----------------------------------------------------------------------------

// Up to max characters of a file in the card's directory; -1 when it cannot be read.
static int s_nReadCardFile(const SD_STATUS* s, const char* file, char* out, int max)
{
  std::string path = HP_Path(s->dir_name) + "/" + file;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int got = 0;
  while (got < max) {
    ssize_t n = read(fd, out + got, (size_t)(max - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (int)n;
  }
  close(fd);
  out[got] = '\0';
  return got;
}

static BOOLEAN s_bFetchCID(SD_STATUS* s)
{
  char text[CID_TEXT_CHARS + 1];
  if (s_nReadCardFile(s, "cid", text, CID_TEXT_CHARS) < CID_TEXT_CHARS) return FALSE;
  U_HEX_v2Hex(text, s->cCID, DD_SD_CID_BYTES);
  return TRUE;
}

static void s_fetchType(SD_STATUS* s)
{
  char text[TYPE_CHARS + 1];
  if (s_nReadCardFile(s, "type", text, TYPE_CHARS) < 0) {
    s->eCardPresent = NO_CARD_PRESENT;
    return;
  }
  text[strcspn(text, "\r\n")] = '\0';
  log_me("[%d]%s: card type %s", __LINE__, __func__, text);
  s->eCardPresent = strncmp(text, "SD", 2) == 0 ? SD_CARD_PRESENT : MMC_CARD_PRESENT;
}

// ---- watcher ------------------------------------------------------------------------------

static void s_fatal(int line, const char* text)
{
  ERROR_error(__FILE__, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_raisePriority(void)
{
#ifdef KORVEL_HOST
  log_me("[%d]%s: SCHED_FIFO %d not applied on the host", __LINE__, __func__, WATCHER_PRIORITY);
#else
  struct sched_param sp = {};
  sp.sched_priority = WATCHER_PRIORITY;
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
#endif
}

static void s_onEvent(const struct inotify_event* ev)
{
  int n;
  if (ev->len == 0 || !s_bReadsAsBlock(ev->name, &n) || n < 0 || n > 2) return;
  U32 mask = ev->mask & (IN_CREATE | IN_DELETE);
  U32* last = &s_lastMask[n == 2 ? 1 : 0];
  // A card brings or takes several device nodes; only a change of direction counts.
  if (mask == 0 || mask == *last) return;
  *last = mask;
  if (mask & IN_DELETE) s_removals[n == 2 ? 1 : 0]++;
  log_me("[%d]%s: SD card %d %s", __LINE__, __func__, n == 0 ? 1 : n, (mask & IN_CREATE) ? "inserted" : "removed");
  // The kernel needs a moment to finish the card's entries before anyone looks.
  s_sleepMs(s_settleMs.load());
  L_SEMA_Signal(SEMA_TIMER_MMC);
}

static void* s_watch(void* arg)
{
  int fd = (int)(intptr_t)arg;
  s_raisePriority();
  alignas(struct inotify_event) static char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const struct inotify_event* ev = (const struct inotify_event*)(buf + at);
      s_onEvent(ev);
      at += (ssize_t)(sizeof *ev + ev->len);
    }
  }
  close(fd);
  return NULL;
}

// The watch is in place before the first card operation, so no insertion after the
// set-up can be missed.
static void s_startWatcher(void)
{
  int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0) s_fatal(__LINE__, "DD_SD inotify_init_fail");
  if (inotify_add_watch(fd, HP_Path("/dev").c_str(), IN_CREATE | IN_DELETE) < 0) s_fatal(__LINE__, "DD_SD inotify_add_watch fail");
  s_hw_thread = L_UTILS_threadCreateSimpleThread("sd", s_watch, (void*)(intptr_t)fd);
}

// ---- public -------------------------------------------------------------------------------

void DD_SD_vInit(void)
{
  bool no = false;
  if (s_bWatcherStarted.compare_exchange_strong(no, true)) s_startWatcher();
  for (U8 slot = 0; slot < DD_SD_SLOTS; slot++) {
    SD_STATUS* s = &s_sSDStatus[slot];
    s->eCardPresent = NO_CARD_PRESENT;
    s->bReadOnly = TRUE;
    DD_SD_vUmount(slot);
  }
}

BOOLEAN DD_SD_bIsCardPresent(U8 u8Slot)
{
  SD_STATUS* s = s_slot(u8Slot);
  return s && s_bFindDevice(s);
}

BOOLEAN DD_SD_bInitCard(U8 u8Slot)
{
  SD_STATUS* s = s_slot(u8Slot);
  if (!s) return FALSE;
  // counted before the card is looked for: a removal from here on is one of this card
  const U32 removals = s_removals[u8Slot].load();
  if (!s_bFindDevice(s) || !s_bMount(s, u8Slot)) return FALSE;
  s->u32RemovalsAtMount = removals;
  // A card whose CID cannot be read must not keep the previous card's identity.
  memset(s->cCID, 0, sizeof s->cCID);
  if (!s_bFetchCID(s)) log_me("[%d]%s: no CID for %s", __LINE__, __func__, s->cFullName);
  s_fetchType(s);
  s->eCardPresent = SD_CARD_PRESENT;
  return TRUE;
}

BOOLEAN DD_SD_bCardChanged(U8 u8Slot)
{
  const SD_STATUS* s = s_slot(u8Slot);
  return s && s->eCardPresent != NO_CARD_PRESENT && s_removals[u8Slot].load() != s->u32RemovalsAtMount;
}

void DD_SD_vUmount(U8 u8Slot)
{
  SD_STATUS* s = s_slot(u8Slot);
  if (!s) return;
  char point[16];
  snprintf(point, sizeof point, "/mnt/mmc%d", u8Slot);
  for (int left = UMOUNT_TRIES - 1;; left--) {
    int rc = HP_Umount(point);
    int error = rc == 0 ? 0 : errno;
    log_me("[%d]%s: umount %s (%d attempts left): %d, errno %d %s", __LINE__, __func__, point, left, rc, error,
           strerror(error));
    if (rc == 0 || error != EBUSY || left == 0) break;
    s_sleepMs(s_retryMs.load());
  }
  s->eCardPresent = NO_CARD_PRESENT;
  s->bReadOnly = TRUE;
}

BOOLEAN DD_SD_bIsHardwareWriteEnabled(U8 u8Slot)
{
  SD_STATUS* s = s_slot(u8Slot);
  return s && !s->bReadOnly;
}

void DD_SD_vGetCID(U8 u8Slot, U8* pu8Destination)
{
  SD_STATUS* s = s_slot(u8Slot);
  if (s && pu8Destination) memcpy(pu8Destination, s->cCID, sizeof s->cCID);
}

CARD_PRESENT DD_SD_eReadCardType(U8 u8Slot)
{
  SD_STATUS* s = s_slot(u8Slot);
  return s ? s->eCardPresent : NO_CARD_PRESENT;
}

void DD_SD_vWriteProtect(U8, U32) {}
void DD_SD_vSetCallback(void (*)(void)) {}

void DD_SD_vSetDelaysForTest(U32 u32RetryMs, U32 u32SettleMs)
{
  s_retryMs.store(u32RetryMs);
  s_settleMs.store(u32SettleMs);
}
