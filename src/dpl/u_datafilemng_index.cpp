// Index of the dated logs: their name hashes and boxes, read from the index file or built from
// the data directory, kept in step with it and saved power-safe.
#include <string.h>

#include "l_bytes.h"
#include "l_utils.h"
#include "u_datafilemng.h"
#include "u_datafilemng_int.h"
#include "u_dfmio.h"

// Keeps one entry per dated log in parallel tables: four box doubles, a name hash and a sync mark,
// counted by s32IndexSize. U_DATAFILEMNG_vManageIndex drives it: the first call loads the index
// file and syncs it with the directory, or builds the index from the log headers when the load
// fails; later calls sync on request. Whatever changed is written to a new file that then replaces
// the old one. Loading and saving share one static buffer and the store's path and descriptor, so
// their calls must not overlap.
static const char s_acIndexName[] = "index.dqi";
// The file holds a 4-byte count, then the boxes of all entries, then all their hashes, so an
// entry's box and hash lie apart.
constexpr int INDEX_FILE_MAX = 4 + DQINDEX_ENTRIES_MAX * (DQINDEX_BOX_SIZE + DQINDEX_HASH_SIZE);

// The index file's bytes as read or written; never sized by a file.
static U8 s_au8File[INDEX_FILE_MAX];

static DataFileMng_IndexStruct& I = DataFileMng_Index;

U64 U_DATAFILEMNG_u64GetStrHash(const char* strPath) { return U_DQFORMAT_u64NameHash(strPath); }

// Starts at the last hit and wraps round, which makes lookups in table order short. With n = 5 and
// a last hit at 3 it tries 3, 4, 0, 1, 2. An empty index skips the loop, so there is no division
// by zero, and gives -1.
S32 U_DATAFILEMNG_s32GetHash2TableIndex(U64 hash)
{
  const S32 n = I.s32IndexSize;
  const S32 start = I.s32LastLookupIndex >= 0 && I.s32LastLookupIndex < n ? I.s32LastLookupIndex : 0;
  for (S32 k = 0; k < n; k++) {
    const S32 i = (start + k) % n;
    if (I.u64HashIndexTable[i] == hash) {
      I.s32LastLookupIndex = i;
      return i;
    }
  }
  return -1;
}

// Needs the load box to be set. The comparisons are strict: a log that only touches the box's edge
// is left out.
BOOLEAN U_DATAFILEMNG_bVerifyIndexBBox(S32 s32Index)
{
  if (s32Index < 0 || s32Index >= I.s32IndexSize) return FALSE;
  const double* b = &I.dBBIndexTable[4 * s32Index];  // latitude min, max, longitude min, max
  return b[1] > DataFileMng.dLoadLatMin && b[0] < DataFileMng.dLoadLatMax && U_DATAFILEMNG_bLongsOverlapLoadBox(b[2], b[3]);
}

// Fills only the box of the given slot, and only on success; the caller sets the hash and the
// size.
BOOLEAN U_DATAFILEMNG_bLoadBBoxFromFile(const char* strPath, S32 s32SetIndex)
{
  if (s32SetIndex < 0 || s32SetIndex >= DQINDEX_ENTRIES_MAX) return FALSE;
  if (!U_DFMIO_bJoin(DataFileMng.cLoadLogPath, DataFileMng.cBasePath, strPath, FALSE)) return FALSE;
  log_me("[%d]%s: cLoadLogPath %s", __LINE__, __func__, DataFileMng.cLoadLogPath);
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
  DataFileMng.fpLoadLogFile = U_DFMIO_iOpenRead(DataFileMng.cLoadLogPath);
  if (DataFileMng.fpLoadLogFile < 0) return FALSE;
  DQLOG_HEADER h;
  BOOLEAN ok =
      U_DFMIO_nRead(DataFileMng.fpLoadLogFile, DataFileMng.u8HeaderBuffer8, DQLOG_HEADER_SIZE) == DQLOG_HEADER_SIZE;
  if (ok) U_DQFORMAT_vGetHeader(DataFileMng.u8HeaderBuffer8, &h);
  ok = ok && U_DQFORMAT_bHeaderValid(&h);
  // A version 11 log cut off inside its sub-header is refused here as the loader refuses it,
  // though the sub-header's content is not used.
  if (ok && h.u32vers == DQLOG_VERSION_11)
    ok = U_DFMIO_nRead(DataFileMng.fpLoadLogFile, DataFileMng.u8SubHeaderBuffer8_V1, DQLOG_SUBHEADER_SIZE) ==
         DQLOG_SUBHEADER_SIZE;
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
  if (!ok) return FALSE;
  double* b = &I.dBBIndexTable[4 * s32SetIndex];
  b[0] = h.dBBLatMin, b[1] = h.dBBLatMax, b[2] = h.dBBLongMin, b[3] = h.dBBLongMax;
  return TRUE;
}

BOOLEAN U_DATAFILEMNG_bLoadIndex(void)
{
  U_DFMIO_bJoin(DataFileMng.cLoadLogPath, DataFileMng.cBasePath, s_acIndexName, FALSE);
  log_me("[%d]%s:index/cLoadLogPath %s", __LINE__, __func__, DataFileMng.cLoadLogPath);
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
  int& fd = DataFileMng.fpLoadLogFile;
  fd = U_DFMIO_iOpenRead(DataFileMng.cLoadLogPath);
  if (fd < 0) {
    log_me("[%d]%s: Error loading index, does not exist", __LINE__, __func__);
    return FALSE;
  }
  const char* fault = nullptr;
  S32 n = -1;
  if (U_DFMIO_nRead(fd, s_au8File, 4) == 4) n = (S32)L_BYTES_u32GetLE(s_au8File);
  U8* boxes = s_au8File + 4;
  // The count must be tested before it sizes a read into the fixed buffer. It is still -1 after a
  // short read, and a stored value above 0x7FFFFFFF turns negative, so both end here.
  if (n < 0 || n > DQINDEX_ENTRIES_MAX)
    fault = "Error loading index size";
  else if (U_DFMIO_nRead(fd, boxes, (size_t)n * DQINDEX_BOX_SIZE) != (size_t)n * DQINDEX_BOX_SIZE)
    fault = "Error loading index - BB";
  else if (U_DFMIO_nRead(fd, boxes + n * DQINDEX_BOX_SIZE, (size_t)n * DQINDEX_HASH_SIZE) !=
           (size_t)n * DQINDEX_HASH_SIZE)
    fault = "Error loading index - H";
  U_DFMIO_vClose(&fd);
  if (fault) {
    log_me("[%d]%s: %s", __LINE__, __func__, fault);
    I.s32IndexSize = 0;
    return FALSE;
  }
  // The tables are filled only once all three parts have been read, so a file cut short leaves no
  // half-replaced entries.
  for (S32 i = 0; i < 4 * n; i++) I.dBBIndexTable[i] = U_DQFORMAT_dGet(boxes + 8 * i);
  for (S32 i = 0; i < n; i++) I.u64HashIndexTable[i] = L_BYTES_u64GetLE(boxes + n * DQINDEX_BOX_SIZE + 8 * i);
  I.s32IndexSize = n;
  I.bIndexOverrun = FALSE;
  I.bHasIndex = TRUE;
  I.s32LastLookupIndex = 0;
  log_me("[%d]%s: Index loaded OK, size: %d", __LINE__, __func__, (int)n);
  return TRUE;
}

BOOLEAN U_DATAFILEMNG_bSaveIndex(void)
{
  U_DFMIO_bJoin(DataFileMng.cLoadLogPath, DataFileMng.cBasePath, s_acIndexName, FALSE);
  log_me("[%d]%s: save index %s", __LINE__, __func__, DataFileMng.cLoadLogPath);
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
  char newPath[DQLOG_PATH_SIZE];
  int& fd = DataFileMng.fpLoadLogFile;
  // The new bytes go to a second name, so the old index stays whole until the rename.
  fd = U_DFMIO_bNewName(newPath, DataFileMng.cLoadLogPath) ? U_DFMIO_iCreate(newPath) : -1;
  if (fd < 0) {
    log_me("[%d]%s: Could not create writable index file (SD lock on?)", __LINE__, __func__);
    return FALSE;
  }
  const S32 n = I.s32IndexSize;
  L_BYTES_vPut32LE(s_au8File, (U32)n);
  U8* boxes = s_au8File + 4;
  // The hashes follow the last box used, not the largest possible one: with n = 3 the twelve
  // doubles take 96 bytes and the hashes come next.
  U8* hashes = boxes + n * DQINDEX_BOX_SIZE;
  for (S32 i = 0; i < 4 * n; i++) U_DQFORMAT_vPutD(boxes + 8 * i, I.dBBIndexTable[i]);
  for (S32 i = 0; i < n; i++) L_BYTES_vPut64LE(hashes + 8 * i, I.u64HashIndexTable[i]);
  const char* fault = nullptr;
  if (!U_DFMIO_bWrite(fd, s_au8File, 4))
    fault = "[%d]%s: Error saving index size";
  else if (!U_DFMIO_bWrite(fd, boxes, (size_t)n * DQINDEX_BOX_SIZE))
    fault = "[%d]%s:Error saving index - BB";
  else if (!U_DFMIO_bWrite(fd, hashes, (size_t)n * DQINDEX_HASH_SIZE))
    fault = "[%d]%s:Error saving index - H";
  // The data must reach the card before the rename, or a power cut could leave the index name on a
  // file without its contents.
  const BOOLEAN synced = !fault && U_DFMIO_bSync(fd);
  U_DFMIO_vClose(&fd);
  if (fault || !synced || !U_DFMIO_bRenameOver(newPath, DataFileMng.cLoadLogPath)) {
    if (fault) log_me(fault, __LINE__, __func__);
    U_DFMIO_vRemove(newPath);
    return FALSE;
  }
  // Syncing the directory makes the rename itself last through a power cut.
  U_DFMIO_vSyncDirOf(DataFileMng.cLoadLogPath);
  log_me("[%d]%s:Index saved  OK, size: %d", __LINE__, __func__, (int)n);
  return TRUE;
}

// Enters a dated log not yet listed; FALSE when its header is not valid. Sets the overrun and
// returns TRUE in *pbFull once the index holds as many entries as it can.
static BOOLEAN s_enter(const char* pcName, U64 hash, BOOLEAN* pbFull)
{
  *pbFull = FALSE;
  // Tries the slot just past the end. The size grows only after the box was read, so a refused log
  // leaves the slot for the next one.
  if (!U_DATAFILEMNG_bLoadBBoxFromFile(pcName, I.s32IndexSize)) return FALSE;
  I.u64HashIndexTable[I.s32IndexSize] = hash;
  I.u8SyncIndexTable[I.s32IndexSize] = 1;
  I.s32IndexSize++;
  if (I.s32IndexSize > DQINDEX_ENTRIES_MAX - 1) {
    I.bHasIndex = TRUE;
    // With the overrun set the staged load stops consulting the index and reads every dated log,
    // as some may not be listed.
    I.bIndexOverrun = TRUE;
    log_me("[%d]%s: Index overrun", __LINE__, __func__);
    *pbFull = TRUE;
  }
  return TRUE;
}

// Starts from nothing and reads the header of each dated log. Returns FALSE only when the
// directory cannot be opened; a full index ends the walk early, unsaved.
BOOLEAN U_DATAFILEMNG_bCreateIndex(void)
{
  I.s32IndexSize = 0;
  KORVEL_DIR* dir = FS_OpenDir(DataFileMng.cBasePath);
  if (!dir) {
    log_me("[%d]%s: Error opening data dir", __LINE__, __func__);
    return FALSE;
  }
  I.bIndexOverrun = FALSE;
  char name[FS_NAME_MAX];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name)) continue;
    const U64 hash = U_DQFORMAT_u64NameHash(name);
    if (I.s32IndexSize % 100 == 0) log_me("[%d]%s: File %s, hash: %d", __LINE__, __func__, name, (int)hash);
    BOOLEAN bFull;
    if (s_enter(name, hash, &bFull) && bFull) {
      FS_CloseDir(dir);
      return TRUE;
    }
  }
  I.bHasIndex = TRUE;
  FS_CloseDir(dir);
  log_me("[%d]%s: Index created", __LINE__, __func__);
  // A failed save is not reported, as the index in memory serves this session anyway.
  if (I.s32IndexSize > 0) U_DATAFILEMNG_bSaveIndex();
  return TRUE;
}

// Closes the gaps left by unmarked entries, in place and in order. Marks 1, 0, 1, 1 move entry 2
// to slot 1 and entry 3 to slot 2, for a size of 3. As kept is at most i, no entry is overwritten
// before it is read.
BOOLEAN U_DATAFILEMNG_bRealignIndex(void)
{
  S32 kept = 0;
  for (S32 i = 0; i < I.s32IndexSize; i++) {
    if (!I.u8SyncIndexTable[i]) continue;
    if (kept != i) {
      I.u64HashIndexTable[kept] = I.u64HashIndexTable[i];
      memmove(&I.dBBIndexTable[4 * kept], &I.dBBIndexTable[4 * i], 4 * sizeof(double));
      I.u8SyncIndexTable[kept] = 1;
    }
    kept++;
  }
  I.s32IndexSize = kept;
  if (I.s32LastLookupIndex >= kept) I.s32LastLookupIndex = 0;
  return TRUE;
}

// Marks the entries whose logs are still present, enters new logs and drops the rest. If the
// directory cannot be opened the index stays as it was.
void U_DATAFILEMNG_vSyncIndex(void)
{
  const S32 before = I.s32IndexSize;
  KORVEL_DIR* dir = FS_OpenDir(DataFileMng.cBasePath);
  if (!dir) {
    log_me("[%d]%s: Error opening data dir", __LINE__, __func__);
    return;
  }
  memset(I.u8SyncIndexTable, 0, sizeof I.u8SyncIndexTable);
  I.bIndexOverrun = FALSE;
  S32 added = 0;
  char name[FS_NAME_MAX];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name)) continue;
    const U64 hash = U_DQFORMAT_u64NameHash(name);
    // A known name costs no file access: its stored box is kept.
    const S32 found = U_DATAFILEMNG_s32GetHash2TableIndex(hash);
    if (found >= 0) {
      I.u8SyncIndexTable[found] = 1;
      continue;
    }
    log_me("[%d]%s: new file! %s, hash: %d", __LINE__, __func__, name, (int)hash);
    BOOLEAN bFull;
    if (!s_enter(name, hash, &bFull)) continue;
    added++;
    if (bFull) {
      FS_CloseDir(dir);
      return;
    }
  }
  I.bHasIndex = TRUE;
  U_DATAFILEMNG_bRealignIndex();
  FS_CloseDir(dir);
  log_me("[%d]%s: Index synced", __LINE__, __func__);
  // Both tests are needed: one log removed and one added leave a size of 10 at 10, and only the
  // added count shows the change.
  if (added == 0 && I.s32IndexSize == before) return;
  log_me("[%d]%s: Index modified", __LINE__, __func__);
  U_DATAFILEMNG_bSaveIndex();
}

// A failed build leaves bHasIndex unset, so the next call tries again.
void U_DATAFILEMNG_vManageIndex(void)
{
  if (!I.bHasIndex) {
    if (U_DATAFILEMNG_bLoadIndex())
      U_DATAFILEMNG_vSyncIndex();
    else
      U_DATAFILEMNG_bCreateIndex();
  } else if (I.bIndexSyncRequired) {
    U_DATAFILEMNG_vSyncIndex();
  }
}
