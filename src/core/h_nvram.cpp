// Settings files. The entries and bitmap files are held as images in memory and written back
// whole: each save writes new files beside the old ones, syncs them, and only then renames
// them into place, so that a power cut never leaves a torn or mixed store.
#include "h_nvram.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dd_util.h"
#include "h_safefile.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"

enum {
  S_SLOTS = 46656,
  SLOT_NVER = 46656,
  SLOT_CREV = 46657,
  SLOT_FFST = 46658,
  NO_SLOT = 0xFFFFFFFFu,
  ENTRIES_BYTES = NVR_ENTRY_SLOTS * 4,
  STATBIT_WORDS = NVR_STATBIT_BYTES / 4,
  SPECIAL_WORD = 1458,
  EXTRA_MAX = 1024,
  EXTRA_RECORD_BYTES = 8,
  EMPTY_HEADER_ROW = 0xFFFFFFF0u,
  SPECIAL_BITS = 0x7,  // 'NVER', 'CREV', 'FFST': no slot lies past them
  // The unit keeps some 640 settings: a bitmap claiming more stored slots than this was not
  // written by it, and loading that many items would fill the settings database's memory.
  MAX_STORED_SLOTS = 3000,
};

static const mode_t FILE_MODE = 0644;
static const mode_t DIR_MODE = 0755;

static const char* const s_fileNames[NUM_NVRAM_FILES] = {"sonar.dat", "personal.dat",
                                                         "nvr_statbit.dat", "nvr_entries.dat"};
// Items that have no slot of their own in the entries file ('F' keys, 'S' keys with
// characters outside 0-9 and A-Z) are kept here as (key, value) records.
static const char s_extraName[] = "nvr_extra.dat";
// Exists only while a complete set of new files is being renamed into place.
static const char s_commitName[] = "nvr_commit";
static const char s_newSuffix[] = ".new";
static const char s_tempDir[] = "/tmp/korvel";

static const FOURCHARID s_unitHeader[NVR_HEADER_ROWS] = {
    FCC("NVER"), FCC("CREV"), FCC("SCFO"), FCC("SMDL"), FCC("SENB"), FCC("SENU"), FCC("SEDB"), FCC("SEDU"), FCC("SEIB"), FCC("SEIU"),
    FCC("SETB"), FCC("SCOM"), FCC("SSTD"), FCC("SMAC"), EMPTY_HEADER_ROW, EMPTY_HEADER_ROW, EMPTY_HEADER_ROW,
    EMPTY_HEADER_ROW, EMPTY_HEADER_ROW, EMPTY_HEADER_ROW};

typedef struct {
  FOURCHARID id;
  U32 value;
} s_ExtraItem;

static BOOLEAN s_bOpen;
static U8 s_entries[ENTRIES_BYTES];
static U32 s_entriesLen;  // the file's length: slots beyond it were never written
static U8 s_statbit[NVR_STATBIT_BYTES];
static s_ExtraItem s_extra[EXTRA_MAX];
static U32 s_extraCount;
static BOOLEAN s_dirtyEntries, s_dirtyStatbit, s_dirtyExtra;
static int s_saveErrno;  // the cause of the last failed save, kept past the clean-up after it
static U32 s_sCursor, s_fCursor, s_xCursor;

// ---- little-endian words ----------------------------------------------------------------

// ---- file operations --------------------------------------------------------------------

static std::string s_path(const char* name)
{
  return std::string(L_UTILS_cpGetPathnamePtr()) + "/" + name;
}

static std::string s_newPath(const char* name)
{
  return s_path(name) + s_newSuffix;
}

static BOOLEAN s_bSpend(long cost) { return H_SAFEFILE_bSpend(cost); }

static void s_fsyncDir(void) { H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr()); }

// Writes a complete file under name + ".new" and syncs it.
static BOOLEAN s_bWriteNew(const char* name, const U8* p, size_t len)
{
  return H_SAFEFILE_bWriteSynced(s_newPath(name).c_str(), p, len);
}

static BOOLEAN s_bRenameNew(const char* name)
{
  return H_SAFEFILE_bRename(s_newPath(name).c_str(), s_path(name).c_str());
}

static void s_unlink(const std::string& path) { H_SAFEFILE_vUnlink(path.c_str()); }

static BOOLEAN s_bExists(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Reads up to max bytes from the start of a file: the count, or -1 when it cannot be read.
static long s_readFile(const char* name, U8* p, size_t max)
{
  int fd = open(s_path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  size_t got = 0;
  while (got < max) {
    ssize_t n = read(fd, p + got, max - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    got += (size_t)n;
  }
  close(fd);
  return (long)got;
}

// Replaces one file by a complete new one (the blocks).
static BOOLEAN s_bReplaceFile(const char* name, const U8* p, size_t len)
{
  if (!s_bWriteNew(name, p, len) || !s_bRenameNew(name)) {
    if (!H_SAFEFILE_bPowerIsCut()) unlink(s_newPath(name).c_str());
    return FALSE;
  }
  s_fsyncDir();
  return TRUE;
}

static void s_mkdirs(const std::string& path)
{
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (HP_bMayWrite(part.c_str())) mkdir(part.c_str(), DIR_MODE);
  }
}

// ---- the commit of entries, extra items and bitmap -------------------------------------

static const char* const s_storeFiles[] = {"nvr_entries.dat", s_extraName, "nvr_statbit.dat"};

// After a crash: a commit marker means every new file was complete, so the renames are
// finished; without it the new files are incomplete and dropped.
static void s_recover(void)
{
  if (s_bExists(s_path(s_commitName))) {
    for (const char* name : s_storeFiles)
      if (s_bExists(s_newPath(name))) s_bRenameNew(name);
    s_fsyncDir();
    s_unlink(s_path(s_commitName));
  }
  for (const char* name : s_storeFiles) s_unlink(s_newPath(name));
  s_unlink(s_newPath(s_fileNames[nfSONAR_DATA]));
  s_unlink(s_newPath(s_fileNames[nfPERSONAL_DATA]));
}

static size_t s_extraImage(U8* out)
{
  for (U32 i = 0; i < s_extraCount; i++) {
    U8* r = out + i * EXTRA_RECORD_BYTES;
    for (int k = 0; k < 4; k++) r[k] = (U8)FCC_cChar(s_extra[i].id, k);
    L_BYTES_vPut32LE(r + 4, s_extra[i].value);
  }
  return s_extraCount * EXTRA_RECORD_BYTES;
}

static BOOLEAN s_bWriteDirtyNew(void)
{
  static U8 extraImage[EXTRA_MAX * EXTRA_RECORD_BYTES];
  if (s_dirtyEntries && !s_bWriteNew("nvr_entries.dat", s_entries, s_entriesLen)) return FALSE;
  if (s_dirtyExtra && !s_bWriteNew(s_extraName, extraImage, s_extraImage(extraImage)))
    return FALSE;
  if (s_dirtyStatbit && !s_bWriteNew("nvr_statbit.dat", s_statbit, sizeof s_statbit))
    return FALSE;
  return TRUE;
}

static BOOLEAN s_bMarkCommit(void)
{
  std::string path = s_path(s_commitName);
  if (!s_bSpend(1)) return FALSE;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FILE_MODE);
  if (fd < 0) return FALSE;
  close(fd);
  s_fsyncDir();
  return !H_SAFEFILE_bPowerIsCut();
}

static void s_dropNew(void)
{
  if (H_SAFEFILE_bPowerIsCut()) return;
  for (const char* name : s_storeFiles) unlink(s_newPath(name).c_str());
}

// A save that failed: the cause is kept before the new files are dropped.
static BOOLEAN s_bFailAndDrop(void)
{
  s_saveErrno = errno;
  s_dropNew();
  return FALSE;
}

static BOOLEAN s_bRenameDirty(void)
{
  return (!s_dirtyEntries || s_bRenameNew("nvr_entries.dat")) &&
         (!s_dirtyExtra || s_bRenameNew(s_extraName)) &&
         (!s_dirtyStatbit || s_bRenameNew("nvr_statbit.dat"));
}

static BOOLEAN s_bCommit(void)
{
  if (!(s_dirtyEntries || s_dirtyExtra || s_dirtyStatbit)) return TRUE;
  // a marker left by renames that failed would vouch for the files about to be rewritten
  s_recover();
  if (!s_bWriteDirtyNew()) return s_bFailAndDrop();
  s_fsyncDir();
  if (!s_bMarkCommit()) return s_bFailAndDrop();
  BOOLEAN ok = s_bRenameDirty();
  s_saveErrno = errno;
  s_fsyncDir();
  if (!ok) return FALSE;  // the marker stays: the next start finishes the renames
  s_unlink(s_path(s_commitName));
  s_dirtyEntries = s_dirtyExtra = s_dirtyStatbit = FALSE;
  return TRUE;
}

// ---- the store in memory ----------------------------------------------------------------

static BOOLEAN s_bCapNumeric(U8 c)
{
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The entries-file slot of a key, or NO_SLOT for keys kept among the extra items.
static U32 s_slotOf(FOURCHARID id)
{
  if (id == FCC("NVER")) return SLOT_NVER;
  if (id == FCC("CREV")) return SLOT_CREV;
  if (id == FCC("FFST")) return SLOT_FFST;
  U8 c2 = (U8)FCC_cChar(id, 1), c3 = (U8)FCC_cChar(id, 2), c4 = (U8)FCC_cChar(id, 3);
  if (FCC_cChar(id, 0) != 'S' || !s_bCapNumeric(c2) || !s_bCapNumeric(c3) || !s_bCapNumeric(c4))
    return NO_SLOT;
  return DD_UTIL_XlatCapNumeric(c2) * 1296 + DD_UTIL_XlatCapNumeric(c3) * 36 +
         DD_UTIL_XlatCapNumeric(c4);
}

static FOURCHARID s_keyOfSlot(U32 slot)
{
  if (slot == SLOT_NVER) return FCC("NVER");
  if (slot == SLOT_CREV) return FCC("CREV");
  if (slot == SLOT_FFST) return FCC("FFST");
  if (slot >= S_SLOTS) return 0xFFFFFFFFu;
  return FOURCC('S', DD_UTIL_FormCapNumeric(slot / 1296), DD_UTIL_FormCapNumeric(slot / 36 % 36),
                DD_UTIL_FormCapNumeric(slot % 36));
}

static BOOLEAN s_bHeaderKey(FOURCHARID id)
{
  for (FOURCHARID k : s_unitHeader)
    if (k == id && k != EMPTY_HEADER_ROW) return TRUE;
  return FALSE;
}

static BOOLEAN s_bStorable(FOURCHARID id)
{
  char c = FCC_cChar(id, 0);
  return c == 'F' || c == 'S' || s_bHeaderKey(id);
}

static BOOLEAN s_bBitSet(U32 slot)
{
  return (L_BYTES_u32GetLE(s_statbit + 4 * (slot / 32)) >> (slot % 32)) & 1;
}

static void s_setBit(U32 slot)
{
  if (s_bBitSet(slot)) return;
  U8* w = s_statbit + 4 * (slot / 32);
  L_BYTES_vPut32LE(w, L_BYTES_u32GetLE(w) | (1u << (slot % 32)));
  s_dirtyStatbit = TRUE;
}

static BOOLEAN s_bReadSlot(U32 slot, U32* pValue)
{
  if (slot >= NVR_ENTRY_SLOTS || !s_bBitSet(slot) || 4 * slot + 4 > s_entriesLen) return FALSE;
  *pValue = L_BYTES_u32GetLE(s_entries + 4 * slot);
  return TRUE;
}

static void s_clearBit(U32 slot)
{
  U8* w = s_statbit + 4 * (slot / 32);
  L_BYTES_vPut32LE(w, L_BYTES_u32GetLE(w) & ~(1u << (slot % 32)));
  s_dirtyStatbit = TRUE;
}

// Grows the file image to hold `slot`. Slots in the gap (and a last slot the file holds only
// part of) read as zeros, so bits that claim a value there are cleared rather than letting
// zeros pass as values.
static void s_growTo(U32 slot)
{
  U32 end = 4 * slot + 4;
  if (end <= s_entriesLen) return;
  U32 whole = s_entriesLen / 4;
  for (U32 gap = whole; gap < slot; gap++)
    if (s_bBitSet(gap)) s_clearBit(gap);
  memset(s_entries + 4 * whole, 0, end - 4 * whole);
  s_entriesLen = end;
}

static void s_writeSlot(U32 slot, U32 value)
{
  U32 stored;
  if (s_bReadSlot(slot, &stored) && stored == value) return;  // the file would not change
  s_growTo(slot);
  L_BYTES_vPut32LE(s_entries + 4 * slot, value);
  s_dirtyEntries = TRUE;
  s_setBit(slot);
}

static s_ExtraItem* s_findExtra(FOURCHARID id)
{
  for (U32 i = 0; i < s_extraCount; i++)
    if (s_extra[i].id == id) return &s_extra[i];
  return NULL;
}

// Records that do not belong here (keys with a slot of their own, other families) are
// ignored, and of a key written twice the later record counts.
static void s_loadExtra(void)
{
  static U8 image[EXTRA_MAX * EXTRA_RECORD_BYTES];
  long n = s_readFile(s_extraName, image, sizeof image);
  s_extraCount = 0;
  for (long off = 0; off + EXTRA_RECORD_BYTES <= n; off += EXTRA_RECORD_BYTES) {
    const U8* r = image + off;
    FOURCHARID id = FOURCC(r[0], r[1], r[2], r[3]);
    if (s_slotOf(id) != 0xFFFFFFFFu || !s_bStorable(id)) continue;
    s_ExtraItem* x = s_findExtra(id);
    if (!x) {
      x = &s_extra[s_extraCount++];
      x->id = id;
    }
    x->value = L_BYTES_u32GetLE(r + 4);
  }
}

// A file of the store that can be read, or that is missing and could be made (an empty
// store). A store on a medium that cannot be written is still read.
static BOOLEAN s_bUsable(const char* name)
{
  std::string path = s_path(name);
  if (access(path.c_str(), R_OK) == 0) return TRUE;
  if (errno != ENOENT || !HP_bMayWrite(path.c_str())) return FALSE;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FILE_MODE);
  if (fd >= 0) close(fd);
  return TRUE;
}

static U32 s_storedSlots(void)
{
  U32 n = 0;
  for (U32 w = 0; w < STATBIT_WORDS; w++) n += (U32)__builtin_popcount(L_BYTES_u32GetLE(s_statbit + 4 * w));
  return n;
}

// A bitmap the store could have written: no bit past the last slot, no more slots than a unit
// stores.
static BOOLEAN s_bBitmapPlausible(void)
{
  return (L_BYTES_u32GetLE(s_statbit + 4 * SPECIAL_WORD) & ~(U32)SPECIAL_BITS) == 0 && s_storedSlots() <= MAX_STORED_SLOTS;
}

// A bitmap damaged from outside is rebuilt from the entries file: a slot counts as stored where
// its word is not 0 (a hole or a slot never written reads 0, so a stored 0 goes back to its
// default). Entries that are no store's either leave nothing stored. Written back with the
// next save.
static void s_rebuildBitmap(void)
{
  const U32 claimed = s_storedSlots();
  memset(s_statbit, 0, sizeof s_statbit);
  for (U32 slot = 0; slot < NVR_ENTRY_SLOTS && 4 * slot + 4 <= s_entriesLen; slot++) {
    if (L_BYTES_u32GetLE(s_entries + 4 * slot) == 0) continue;
    U8* w = s_statbit + 4 * (slot / 32);
    L_BYTES_vPut32LE(w, L_BYTES_u32GetLE(w) | (1u << (slot % 32)));
  }
  if (!s_bBitmapPlausible()) memset(s_statbit, 0, sizeof s_statbit);
  s_dirtyStatbit = TRUE;
  log_me("[%d]%s: nvr_statbit.dat damaged (%u slots claimed), %u slots kept", __LINE__, __func__, (unsigned)claimed,
         (unsigned)s_storedSlots());
}

// Loads the store once; FALSE when its files cannot be opened.
static BOOLEAN s_bOpenStore(void)
{
  if (s_bOpen) return TRUE;
  if (H_SAFEFILE_bPowerIsCut()) return FALSE;
  s_recover();
  if (!s_bUsable("nvr_entries.dat") || !s_bUsable("nvr_statbit.dat")) return FALSE;
  memset(s_entries, 0, sizeof s_entries);
  memset(s_statbit, 0, sizeof s_statbit);
  long n = s_readFile("nvr_entries.dat", s_entries, sizeof s_entries);
  s_entriesLen = n > 0 ? (U32)n / 4 * 4 : 0;  // a word cut short holds no value
  if (s_readFile("nvr_statbit.dat", s_statbit, sizeof s_statbit) < 0 && errno != ENOENT) return FALSE;
  s_loadExtra();
  s_dirtyEntries = s_dirtyExtra = s_dirtyStatbit = FALSE;
  if (!s_bBitmapPlausible()) s_rebuildBitmap();
  s_bOpen = TRUE;
  return TRUE;
}

static BOOLEAN s_bWriteExtra(FOURCHARID id, U32 value)
{
  s_ExtraItem* x = s_findExtra(id);
  if (!x) {
    if (s_extraCount >= EXTRA_MAX) return FALSE;
    x = &s_extra[s_extraCount++];
    x->id = id;
  } else if (x->value == value) {
    return TRUE;
  }
  x->value = value;
  s_dirtyExtra = TRUE;
  return TRUE;
}

static void s_failEntry(NVR_ENTRY* pEntry)
{
  pEntry->id = 0xFFFFFFFFu;
  pEntry->data = DB_DATA_TYPE{};
  pEntry->data.RawData = 0xFFFFFFFFu;
}

static DB_DATA_TYPE s_word(U32 value)
{
  DB_DATA_TYPE d = {};
  d.RawData = value;
  return d;
}

// Next stored slot from *pCursor below `end`, as an entry.
static BOOLEAN s_nextSlotEntry(U32* pCursor, U32 end, NVR_ENTRY* pEntry)
{
  for (; *pCursor < end; (*pCursor)++) {
    U32 value;
    if (!s_bReadSlot(*pCursor, &value)) continue;
    pEntry->id = s_keyOfSlot(*pCursor);
    pEntry->data = s_word(value);
    (*pCursor)++;
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------------------

NVR_STATE H_NVRAM_eInit(void)
{
  std::string dir = L_UTILS_cpGetPathnamePtr();
  s_mkdirs(dir);
  s_mkdirs(HP_Path(s_tempDir));
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return STATE_HARDWARE_FAILURE;
  if (access(dir.c_str(), W_OK) != 0) {
    // a read-only medium: no setting could ever be kept
    log_me("[%d]%s: data directory %s not writable, error %d %s", __LINE__, __func__, dir.c_str(), errno,
           strerror(errno));
    return STATE_HARDWARE_FAILURE;
  }
  if (!s_bOpen) s_recover();
  if (stat(s_path("nvr_statbit.dat").c_str(), &st) != 0 || st.st_size == 0) return STATE_VIRGIN;
  return STATE_ACTIVE;
}

BOOLEAN H_NVRAM_bLockDataDir(void)
{
  std::string dir = L_UTILS_cpGetPathnamePtr();
  s_mkdirs(dir);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return TRUE;  // no directory: the store check reports it
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return TRUE;  // the descriptor stays open for the process's life
  BOOLEAN held = errno == EWOULDBLOCK;
  close(fd);
  return !held;
}

BOOLEAN H_NVRAM_bIsStorable(FOURCHARID id) { return s_bStorable(id); }

BOOLEAN H_NVRAM_bWriteFCID(NVR_ENTRY entry)
{
  if (!s_bStorable(entry.id) || !s_bOpenStore()) return FALSE;
  U32 slot = s_slotOf(entry.id);
  if (slot == NO_SLOT) return s_bWriteExtra(entry.id, entry.data.RawData);
  s_writeSlot(slot, entry.data.RawData);
  return TRUE;
}

BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry)
{
  if (!s_bStorable(pEntry->id)) return FALSE;
  U32 slot = s_slotOf(pEntry->id);
  U32 value;
  BOOLEAN found = FALSE;
  if (s_bOpenStore()) {
    if (slot != NO_SLOT) {
      found = s_bReadSlot(slot, &value);
    } else if (const s_ExtraItem* x = s_findExtra(pEntry->id)) {
      value = x->value;
      found = TRUE;
    }
  }
  if (!found) {
    s_failEntry(pEntry);
    return FALSE;
  }
  pEntry->data = s_word(value);
  return TRUE;
}

BOOLEAN H_NVRAM_bGetItemByNumber(U32 slot, NVR_ENTRY* pEntry)
{
  U32 value;
  if (!s_bOpenStore() || !s_bReadSlot(slot, &value)) return FALSE;
  pEntry->data = s_word(value);
  return TRUE;
}

FOURCHARID H_NVRAM_u32UnitHeaderKey(U32 row)
{
  return row < NVR_HEADER_ROWS ? s_unitHeader[row] : 0;
}

BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 row, NVR_ENTRY* pEntry)
{
  if (row >= NVR_HEADER_ROWS) return FALSE;
  if (s_unitHeader[row] == EMPTY_HEADER_ROW) {
    pEntry->id = 0xFFFFFFFFu;
    return FALSE;
  }
  pEntry->id = s_unitHeader[row];
  return H_NVRAM_bGetItemByID(pEntry);
}

BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY* pEntry)
{
  if (index == 0) s_sCursor = 0;
  return s_bOpenStore() && s_nextSlotEntry(&s_sCursor, S_SLOTS, pEntry);
}

BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY* pEntry)
{
  if (index == 0 || s_fCursor < S_SLOTS) s_fCursor = S_SLOTS;
  return s_bOpenStore() && s_nextSlotEntry(&s_fCursor, NVR_ENTRY_SLOTS, pEntry);
}

BOOLEAN H_NVRAM_bReadExtraEntry(U32 index, NVR_ENTRY* pEntry)
{
  if (index == 0) s_xCursor = 0;
  if (!s_bOpenStore() || s_xCursor >= s_extraCount) return FALSE;
  pEntry->id = s_extra[s_xCursor].id;
  pEntry->data = s_word(s_extra[s_xCursor].value);
  s_xCursor++;
  return TRUE;
}

BOOLEAN H_NVRAM_bReadBlock(NVRAM_FILENAMES_ED file, void* pBuffer, U32 size)
{
  if ((U32)file >= NUM_NVRAM_FILES) return FALSE;
  if (file == nfFCID_STATBIT || file == nfFCID_ENTRIES) {
    s_bOpen = FALSE;  // reloads the images from the files
    if (!s_bOpenStore()) return FALSE;
  }
  return s_readFile(s_fileNames[file], (U8*)pBuffer, size) == (long)size;
}

BOOLEAN H_NVRAM_bWriteBlock(NVRAM_FILENAMES_ED file, const void* pBuffer, U32 size)
{
  if ((U32)file >= NUM_NVRAM_FILES) return FALSE;
  if (file == nfSONAR_DATA || file == nfPERSONAL_DATA)
    return s_bReplaceFile(s_fileNames[file], (const U8*)pBuffer, size);
  U8* image = file == nfFCID_STATBIT ? s_statbit : s_entries;
  U32 max = file == nfFCID_STATBIT ? sizeof s_statbit : sizeof s_entries;
  if (size > max || !s_bOpenStore()) return FALSE;
  memset(image, 0, max);
  memcpy(image, pBuffer, size);
  if (file == nfFCID_STATBIT) {
    s_dirtyStatbit = TRUE;
  } else {
    s_entriesLen = size;
    s_dirtyEntries = TRUE;
  }
  return s_bCommit();
}

BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pBlock)
{
  return H_NVRAM_bReadBlock(nfSONAR_DATA, pBlock->au8Data, sizeof pBlock->au8Data);
}

BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock)
{
  return H_NVRAM_bWriteBlock(nfSONAR_DATA, pBlock->au8Data, sizeof pBlock->au8Data);
}

BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pBlock)
{
  return H_NVRAM_bReadBlock(nfPERSONAL_DATA, pBlock->au8Data, sizeof pBlock->au8Data);
}

BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pBlock)
{
  return H_NVRAM_bWriteBlock(nfPERSONAL_DATA, pBlock->au8Data, sizeof pBlock->au8Data);
}

void H_NVRAM_vFlashWriteBack(void)
{
  if (s_bOpen && !s_bCommit() && !H_SAFEFILE_bPowerIsCut())
    log_me("[%d]%s: settings not saved, error %d %s", __LINE__, __func__, s_saveErrno, strerror(s_saveErrno));
}

BOOLEAN H_NVRAM_bScratchNVR(U32 code1, U32 code2)
{
  if (code1 != NVR_SCRATCH_CODE1 || code2 != NVR_SCRATCH_CODE2) return FALSE;
  s_bOpen = FALSE;
  memset(s_statbit, 0, sizeof s_statbit);
  s_extraCount = 0;
  s_dirtyEntries = s_dirtyExtra = s_dirtyStatbit = FALSE;
  for (const char* name : s_fileNames) {
    s_unlink(s_path(name));
    s_unlink(s_newPath(name));
  }
  s_unlink(s_path(s_extraName));
  s_unlink(s_newPath(s_extraName));
  s_unlink(s_path(s_commitName));
  s_fsyncDir();
  s_mkdirs(L_UTILS_cpGetPathnamePtr());
  s_mkdirs(HP_Path(s_tempDir));
  return TRUE;
}

void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID id)
{
  NVR_ENTRY e;
  e.id = id;
  if (H_NVRAM_bGetItemByID(&e)) H_DATABASE_bUpdateValue(id, e.data, P_NORMAL);
}

void H_NVRAM_vResetForTest(void)
{
  s_bOpen = FALSE;
  H_SAFEFILE_lCutPowerAfterForTest(-1);
  s_sCursor = s_fCursor = s_xCursor = 0;
}

long H_NVRAM_lCutPowerAfterForTest(long budget) { return H_SAFEFILE_lCutPowerAfterForTest(budget); }
