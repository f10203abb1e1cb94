// The sounding store: data directories, the active log, dated logs, moving them to a card
// (see the header).
#include "u_datafilemng.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "h_database.h"
#include "h_tick.h"
#include "l_utils.h"
#include "u_dfmio.h"
#include "u_shorelineextractor.h"
#include "u_socialdatamng.h"

static const char s_acInternalDir[] = "/usr/korvel/dqdata";
static const char s_acSimulationDir[] = "/usr/korvel/dq_sim";
static const char s_acActiveLogName[] = "actvelog.dqu";
constexpr int COPY_CHUNK = 4096, TRANSFER_BLOCK_RECORDS = 128;

DataFileMng_Struct DataFileMng;
DataFileMng_IndexStruct DataFileMng_Index;

// No file is open before the first start (the arrays stay in the zero-filled section).
[[maybe_unused]] static const bool s_bHandlesNone =
    (DataFileMng.fpActiveLogFile = -1, DataFileMng.fpLoadLogFile = -1, true);

static S32 s_s32CurrentDeviceNum = -1;
static S32 s_s32NextSequence;
static DATAFILEMNG_NAV_CALLS s_navCalls;
static U8 s_au8Copy[COPY_CHUNK];

static const DATAFILEMNG_SOURCES s_realSources = {
    .pfnCoastrimSLAviable = U_SHORELINEEXTRACTOR_bCoastrimSLAviable,
    .pfnPrepareSLTiling = U_SHORELINEEXTRACTOR_bPrepareSLTiling,
    .pfnGetSL = U_SHORELINEEXTRACTOR_s32GetSL,
    .pfnHasDQSocialData = U_SOCIALDATAMNG_bHasDQSocialData,
    .pfnEnumerateTiles = U_SOCIALDATAMNG_s32EnumerateTiles,
    .pfnLoadNextTileFile = U_SOCIALDATAMNG_bLoadNextTileFile,
};
static const DATAFILEMNG_SOURCES* s_pSources = &s_realSources;

void U_DATAFILEMNG_vSetSourcesForTest(const DATAFILEMNG_SOURCES* pSources)
{
  s_pSources = pSources ? pSources : &s_realSources;
}

const DATAFILEMNG_SOURCES* U_DATAFILEMNG_pSources(void) { return s_pSources; }

void U_DATAFILEMNG_vSetNavCalls(const DATAFILEMNG_NAV_CALLS* pCalls)
{
  s_navCalls = pCalls ? *pCalls : DATAFILEMNG_NAV_CALLS{};
}

BOOLEAN U_DATAFILEMNG_bVerifyDqu(const char* pcName) { return U_DQFORMAT_bIsDatedLogName(pcName); }

// ---- Sequence numbers ----

static void s_today(char acDate[10]) { U_DQFORMAT_vDateText((U32)time(nullptr), acDate); }

// The largest sequence of the date in the directory + 1; 0 when none or unreadable.
static S32 s_nextSequenceIn(const char* cPath, const char* cDate)
{
  KORVEL_DIR* dir = FS_OpenDir(cPath);
  if (!dir) return 0;
  S32 next = 0;
  char name[FS_NAME_MAX];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name)) continue;
    const S32 seq = U_DQFORMAT_s32SequenceOf(name, cDate);
    if (seq >= next) next = seq + 1;
  }
  FS_CloseDir(dir);
  return next;
}

void U_DATAFILEMNG_vVerifyNextSequence(const char* cPath, const char* cSearchString)
{
  s_s32NextSequence = s_nextSequenceIn(cPath, cSearchString);
}

void U_DATAFILEMNG_vFindNextSequence(const char* cPath)
{
  const U8 attr = FS_GetFileAttributes(cPath);
  if (attr == FS_ATTR_MISSING) {
    U_DFMIO_bMakeDir(cPath);
    s_s32NextSequence = 0;
  } else if (!(attr & FS_ATTR_DIRECTORY)) {
    U_DFMIO_vRemove(cPath);
    U_DFMIO_bMakeDir(cPath);
    s_s32NextSequence = 0;
  } else {
    char today[10];
    s_today(today);
    U_DATAFILEMNG_vVerifyNextSequence(cPath, today);
  }
  log_me("[%d]%s: s_s32NextSequence = %d\n", __LINE__, __func__, (int)s_s32NextSequence);
}

S32 U_DATAFILEMNG_s32GetNextSequence(void) { return s_s32NextSequence; }

// ---- Data directory ----

S32 U_DATAFILEMNG_s32GetCurrentDeviceNum(void) { return s_s32CurrentDeviceNum; }
void U_DATAFILEMNG_vSetCurrentDeviceNum(S32 s32DeviceNum) { s_s32CurrentDeviceNum = s32DeviceNum; }

static void s_resetIndex(void)
{
  DataFileMng_Index.bHasIndex = FALSE;
  DataFileMng_Index.bIndexSyncRequired = FALSE;
  DataFileMng_Index.bIndexOverrun = FALSE;
  DataFileMng_Index.s32LastLookupIndex = 0;
}

// The card's shared-data paths, its shared tiles and its shoreline.
static void s_selectCard(S32 s32DeviceNum)
{
  snprintf(SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath, "/mnt/mmc%d/dqsocial/", (int)s32DeviceNum);
  snprintf(SocialDataMng.cRootPath, sizeof SocialDataMng.cRootPath, "/mnt/mmc%d/", (int)s32DeviceNum);
  snprintf(SocialDataMng.cDqPath, sizeof SocialDataMng.cDqPath, "/mnt/mmc%d/dqdata/", (int)s32DeviceNum);
  U_SOCIALDATAMNG_s32ScanSocialData();
  char root[32];
  snprintf(root, sizeof root, "/mnt/mmc%d/", (int)s32DeviceNum);
  U_SHORELINEEXTRACTOR_bLoadDQCoastrimCard(root, s32DeviceNum);
}

void U_DATAFILEMNG_vSetActiveLogPath(S32 s32DeviceNum)
{
  s_resetIndex();
  U_SHORELINEEXTRACTOR_bInvalidateDQZeroCard("", "");
  U_SOCIALDATAMNG_s32ClearSocialData();
  const BOOLEAN bSim = U_DATAFILEMNG_bGetSimulationMode();
  char dir[DQLOG_PATH_SIZE + 32];
  if (bSim) {
    snprintf(dir, sizeof dir, "%s/", s_acSimulationDir);
    // a load in simulation walks it (it holds nothing)
    if (FS_GetFileAttributes(s_acSimulationDir) == FS_ATTR_MISSING) U_DFMIO_bMakeDir(s_acSimulationDir);
  } else if (s32DeviceNum >= 0) {
    snprintf(dir, sizeof dir, "/mnt/mmc%d/dqdata/", (int)s32DeviceNum);
    s_selectCard(s32DeviceNum);
  } else {
    snprintf(dir, sizeof dir, "%s/", s_acInternalDir);
  }
  if (strlen(dir) < DQLOG_PATH_SIZE) memcpy(DataFileMng.cBasePath, dir, strlen(dir) + 1);
  U_DFMIO_bJoin(DataFileMng.cActiveLogPath, DataFileMng.cBasePath, s_acActiveLogName, FALSE);
  if (!bSim) {
    U_DFMIO_vRemoveNewFiles(DataFileMng.cBasePath);
    U_DATAFILEMNG_bCheckTransferLog();
  }
  if (s_navCalls.pfnUpdateFloatingLayerMenu) s_navCalls.pfnUpdateFloatingLayerMenu();
  if (s_navCalls.pfnUpdateLayerMenu) s_navCalls.pfnUpdateLayerMenu();
  log_me("[%d]%s: active log path is %s\n", __LINE__, __func__, DataFileMng.cBasePath);
}

// ---- Initialisation and exit ----

void U_DATAFILEMNG_vInit(void)
{
  // a restart after a power cut: descriptors of before are forgotten unwritten, and the new
  // files a cut left behind go before anything is read
  U_DFMIO_vClose(&DataFileMng.fpActiveLogFile);
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
  if (DataFileMng.dp) FS_CloseDir(DataFileMng.dp);
  DataFileMng.dp = nullptr;
  if (!U_DATAFILEMNG_bGetSimulationMode()) U_DFMIO_vRemoveNewFiles(s_acInternalDir);
  U_DATAFILEMNG_vSetActiveLogPath(-1);
  U_DATAFILEMNG_vFindNextSequence(s_acInternalDir);
  DataFileMng.bHasNewData = DataFileMng.bActiveLogRestarted = FALSE;
  DataFileMng.s32ActiveLogIndex = DataFileMng.s32SimLogIndex = DataFileMng.s32SimLogMax = 0;
  DataFileMng.s32AddIndex = DataFileMng.s32AddDataSize = 0;
  DataFileMng.s32AddDataPointsFromFileBeforeSD = DataFileMng.s32AddDataPointsFromSocial = 0;
  DataFileMng.dLatLastAddLoad = 0.0;
  DataFileMng.bLoaderCancelFlag = FALSE;
  s_resetIndex();
  DataFileMng.s32UseShoreLine = 1;
  DataFileMng.pfActiveLogBT = DataFileMng.fActiveLogHardness;
  DataFileMng.s32BTDataSelector = 1;
  DataFileMng.fBTGain = 1.0f;
  SocialDataMng.bHasInventory = FALSE;
  SocialDataMng.bDisplaySocialFrames = FALSE;
}

void U_DATAFILEMNG_vExit(void)
{
  if (DataFileMng.fpActiveLogFile >= 0) U_DATAFILEMNG_bCheckTransferLog();
  U_DFMIO_vClose(&DataFileMng.fpLoadLogFile);
}

// ---- The active log ----

static BOOLEAN s_writeNewActiveLog(void)
{
  int fd = U_DFMIO_iCreate(DataFileMng.cActiveLogPath);
  if (fd < 0) return FALSE;
  DQLOG_HEADER h = {};
  h.u32vers = DQLOG_VERSION_11;
  h.u32Ts = (U32)time(nullptr);
  h.u32Offset8 = DQLOG_OFFSET8_VALUE;
  U32 water = 0;
  H_DATABASE_bFetchU32(FCC("SSWA"), &water, nullptr, nullptr);
  DQLOG_SUBHEADER sub = {(U8)(water != 0), 0, 0, DQLOG_MASK_WRITTEN, DataFileMng.fBTGain};
  U8 bytes[DQLOG_FIRST_RECORD_V11];
  U_DQFORMAT_vPutHeader(bytes, &h);
  U_DQFORMAT_vPutSubHeader(bytes + DQLOG_HEADER_SIZE, &sub);
  if (!U_DFMIO_bWrite(fd, bytes, sizeof bytes) || !U_DFMIO_bSync(fd)) {
    U_DFMIO_vClose(&fd);
    return FALSE;
  }
  U_DFMIO_vSyncDirOf(DataFileMng.cActiveLogPath);
  DataFileMng.fpActiveLogFile = fd;
  return TRUE;
}

// An active log a failed transfer kept is carried on: opened for appending after its last whole
// record (a record a cut left torn goes). FALSE when there is none worth keeping.
static BOOLEAN s_reopenKeptActiveLog(void)
{
  int fd = U_DFMIO_iOpenRead(DataFileMng.cActiveLogPath);
  if (fd < 0) return FALSE;
  const long size = U_DFMIO_lSize(fd);
  U_DFMIO_vClose(&fd);
  if (size < DQLOG_FIRST_RECORD_V11 + DQLOG_RECORD_SIZE) return FALSE;
  fd = U_DFMIO_iOpenAppend(DataFileMng.cActiveLogPath);
  if (fd < 0) return FALSE;
  const long whole = DQLOG_FIRST_RECORD_V11 + (size - DQLOG_FIRST_RECORD_V11) / DQLOG_RECORD_SIZE * DQLOG_RECORD_SIZE;
  if (whole != size && !U_DFMIO_bTruncate(fd, whole)) {
    U_DFMIO_vClose(&fd);
    return FALSE;
  }
  log_me("[%d]%s: keeping %ld untransferred points\n", __LINE__, __func__,
         (whole - DQLOG_FIRST_RECORD_V11) / DQLOG_RECORD_SIZE);
  DataFileMng.fpActiveLogFile = fd;
  return TRUE;
}

BOOLEAN U_DATAFILEMNG_bStartNewLog(void)
{
  if (U_DATAFILEMNG_bGetSimulationMode()) return TRUE;
  U_DFMIO_vClose(&DataFileMng.fpActiveLogFile);
  U_DATAFILEMNG_bCheckTransferLog();
  DataFileMng.s32ActiveLogIndex = 0;
  if (U_DFMIO_bExists(DataFileMng.cActiveLogPath)) {
    if (s_reopenKeptActiveLog()) return TRUE;
    if (!U_DFMIO_bMayWrite(DataFileMng.cActiveLogPath)) return FALSE;
  }
  return s_writeNewActiveLog();
}

// Writes one record through to the active log and syncs it; a failed write is cut back to the
// last whole record so that later records stay in step.
static BOOLEAN s_writeRecord(const DQLOG_RECORD* pRecord)
{
  U8 bytes[DQLOG_RECORD_SIZE];
  U_DQFORMAT_vPutRecord(bytes, pRecord);
  const int fd = DataFileMng.fpActiveLogFile;
  const long before = U_DFMIO_lSize(fd);
  if (U_DFMIO_bWrite(fd, bytes, sizeof bytes) && U_DFMIO_bSync(fd)) return TRUE;
  if (before >= 0) U_DFMIO_bTruncate(fd, before);
  log_me("[%d]%s: write to active log failed\n", __LINE__, __func__);
  return FALSE;
}

static void s_store(S32 i, double dLat, double dLong, float fDpt, float fHardness, float fWeed, U32 u32Now)
{
  DataFileMng.dActiveLogLat[i] = dLat;
  DataFileMng.dActiveLogLong[i] = dLong;
  DataFileMng.fActiveLogDpt[i] = fDpt;
  DataFileMng.fActiveLogHardness[i] = fHardness;
  DataFileMng.fActiveLogWeed[i] = fWeed;
  DataFileMng.u32ActiveLogTimeStampms[i] = u32Now;
  DataFileMng.s32ActiveLogIndex = i + 1;
  DataFileMng.bHasNewData = TRUE;
}

BOOLEAN U_DATAFILEMNG_bAddPointToActiveLog(double dLat, double dLong, float fDpt, float fHardness, float fWeed)
{
  const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  const S32 i = DataFileMng.s32ActiveLogIndex;
  if (U_DATAFILEMNG_bGetSimulationMode()) {
    if (i < 2 * DataFileMng.s32SimLogMax && i < DATAFILEMNG_ACTIVE_MAX)
      s_store(i, dLat, dLong, fDpt, fHardness, fWeed, now);
    return TRUE;
  }
  if (i > DATAFILEMNG_ACTIVE_MAX - 1) {
    log_me("[%d]%s: End of act log buffer reached, starting new log\n", __LINE__, __func__);
    U_DATAFILEMNG_bStartNewLog();
    DataFileMng.bActiveLogRestarted = TRUE;
    return TRUE;
  }
  s_store(i, dLat, dLong, fDpt, fHardness, fWeed, now);
  if (DataFileMng.fpActiveLogFile < 0) return TRUE;
  const DQLOG_RECORD r = {dLat, dLong, fDpt, now, fHardness, fWeed};
  return s_writeRecord(&r);
}

// ---- Active log to dated log ----

// Reads the active log's header, sub-header and count of whole records; FALSE when short.
static BOOLEAN s_readActiveHeader(int fd, DQLOG_HEADER* pHeader, S32* ps32Records)
{
  U8* head = DataFileMng.u8HeaderBuffer8;
  U8* sub = DataFileMng.u8SubHeaderBuffer8_V1;
  if (!U_DFMIO_bReadAt(fd, 0, head, DQLOG_HEADER_SIZE) ||
      U_DFMIO_nRead(fd, sub, DQLOG_SUBHEADER_SIZE) != DQLOG_SUBHEADER_SIZE)
    return FALSE;
  U_DQFORMAT_vGetHeader(head, pHeader);
  const long size = U_DFMIO_lSize(fd);
  const long records = (size - DQLOG_FIRST_RECORD_V11) / DQLOG_RECORD_SIZE;
  *ps32Records = (S32)(records < 0x7FFFFFFFL ? records : 0x7FFFFFFFL);
  return TRUE;
}

// Reads records from the first on in blocks; each block's bytes go to pfnBlock. The records read.
template <typename F>
static S32 s_forEachRecordBlock(int fd, S32 s32Records, F&& fnBlock)
{
  static U8 block[TRANSFER_BLOCK_RECORDS * DQLOG_RECORD_SIZE];
  if (!U_DFMIO_bSeek(fd, DQLOG_FIRST_RECORD_V11)) return 0;
  S32 done = 0;
  while (done < s32Records) {
    const S32 want = s32Records - done < TRANSFER_BLOCK_RECORDS ? s32Records - done : TRANSFER_BLOCK_RECORDS;
    const S32 got = (S32)(U_DFMIO_nRead(fd, block, (size_t)want * DQLOG_RECORD_SIZE) / DQLOG_RECORD_SIZE);
    if (got > 0 && !fnBlock(block, got)) return -1;
    done += got;
    if (got < want) break;
  }
  return done;
}

// The completed header: box of the records, box flag, count, check value.
static S32 s_closeHeader(int fd, S32 s32Records, DQLOG_HEADER* pHeader)
{
  U_DQFORMAT_vEmptyBox(pHeader);
  const DQLOG_LAYOUT layout = {DQLOG_FIRST_RECORD_V11, DQLOG_RECORD_SIZE, 20, 24, 28};
  const S32 n = s_forEachRecordBlock(fd, s32Records, [&](const U8* p, S32 k) {
    for (S32 i = 0; i < k; i++) {
      DQLOG_RECORD r;
      U_DQFORMAT_vGetRecord(p + i * DQLOG_RECORD_SIZE, &layout, &r);
      U_DQFORMAT_vExtendBox(pHeader, r.dLat, r.dLong);
    }
    return true;
  });
  pHeader->u32HasBB = 1;
  pHeader->s32Data = n;
  pHeader->u32csum = U_DQFORMAT_u32CheckValue(pHeader->u32Ts, pHeader->dBBLatMax, pHeader->dBBLatMin,
                                              pHeader->dBBLongMax, pHeader->dBBLongMin);
  return n;
}

// Writes the dated log's bytes to a new file; FALSE (and the new file gone) on any failure.
static BOOLEAN s_writeDatedCopy(int fdActive, const DQLOG_HEADER* pHeader, const char* pcNewPath)
{
  int out = U_DFMIO_iCreate(pcNewPath);
  if (out < 0) return FALSE;
  U8 head[DQLOG_FIRST_RECORD_V11];
  U_DQFORMAT_vPutHeader(head, pHeader);
  memcpy(head + DQLOG_HEADER_SIZE, DataFileMng.u8SubHeaderBuffer8_V1, DQLOG_SUBHEADER_SIZE);
  BOOLEAN ok = U_DFMIO_bWrite(out, head, sizeof head);
  const S32 copied = ok ? s_forEachRecordBlock(fdActive, pHeader->s32Data, [&](const U8* p, S32 k) {
    return (bool)U_DFMIO_bWrite(out, p, (size_t)k * DQLOG_RECORD_SIZE);
  })
                        : -1;
  ok = ok && copied == pHeader->s32Data && U_DFMIO_bSync(out);
  U_DFMIO_vClose(&out);
  if (!ok) U_DFMIO_vRemove(pcNewPath);
  return ok;
}

// Renames the new file to the date's next free name in the data directory; the sequence used,
// or -1 when every name of the day is taken or the rename fails.
static S32 s_placeDatedLog(const char* pcNewPath, const char* pcDate, char* pcFinal)
{
  U_DATAFILEMNG_vVerifyNextSequence(DataFileMng.cBasePath, pcDate);
  for (S32 seq = s_s32NextSequence; seq <= DQLOG_SEQUENCE_MAX; seq++) {
    char name[32];
    snprintf(name, sizeof name, "%s%02X.dqu", pcDate, (unsigned)seq);
    if (!U_DFMIO_bJoin(pcFinal, DataFileMng.cBasePath, name, FALSE)) return -1;
    if (U_DFMIO_bExists(pcFinal)) continue;
    log_me("[%d]%s: new filename: %s\n", __LINE__, __func__, pcFinal);
    if (U_DFMIO_bRenameNew(pcNewPath, pcFinal)) return seq;
    if (!U_DFMIO_bExists(pcFinal)) return -1;  // not a taken name: the rename itself failed
  }
  log_me("[%d]%s: no free name on %s\n", __LINE__, __func__, pcDate);
  return -1;
}

BOOLEAN U_DATAFILEMNG_bCheckTransferLog(void)
{
  if (U_DATAFILEMNG_bGetSimulationMode()) return TRUE;
  log_me("[%d]%s: points on storage: %d\n", __LINE__, __func__, (int)DataFileMng.s32ActiveLogIndex);
  U_DFMIO_vClose(&DataFileMng.fpActiveLogFile);
  DataFileMng.s32ActiveLogIndex = 0;
  int fd = U_DFMIO_iOpenRead(DataFileMng.cActiveLogPath);
  if (fd < 0) return FALSE;
  DQLOG_HEADER h;
  S32 records = 0;
  if (!s_readActiveHeader(fd, &h, &records)) {
    U_DFMIO_vClose(&fd);
    return FALSE;
  }
  if (records < 1) {
    U_DFMIO_vClose(&fd);
    U_DFMIO_vRemove(DataFileMng.cActiveLogPath);
    U_DFMIO_vSyncDirOf(DataFileMng.cActiveLogPath);
    return FALSE;
  }
  s_closeHeader(fd, records, &h);
  char date[10], newPath[DQLOG_PATH_SIZE], finalPath[DQLOG_PATH_SIZE];
  U_DQFORMAT_vDateText(h.u32Ts, date);
  // the new file's name is that of the active log's new file: no dated-log name is taken
  BOOLEAN ok = h.s32Data > 0 && U_DFMIO_bNewName(newPath, DataFileMng.cActiveLogPath) &&
               s_writeDatedCopy(fd, &h, newPath);
  U_DFMIO_vClose(&fd);
  const S32 seq = ok ? s_placeDatedLog(newPath, date, finalPath) : -1;
  if (seq < 0) {
    if (ok) U_DFMIO_vRemove(newPath);
    log_me("[%d]%s: transfer failed, active log kept\n", __LINE__, __func__);
    return FALSE;
  }
  log_me("[%d]%s: s32DataVer: %d\n", __LINE__, __func__, (int)h.s32Data);
  U_DFMIO_vSyncDirOf(finalPath);
  U_DFMIO_vRemove(DataFileMng.cActiveLogPath);
  U_DFMIO_vSyncDirOf(DataFileMng.cActiveLogPath);
  DataFileMng_Index.bIndexSyncRequired = TRUE;
  s_s32NextSequence = seq + 1;
  return TRUE;
}

// ---- Moving internal logs to a card ----

// Copies a file to a new file beside the destination, syncs it and renames it to the
// destination, which it never replaces. FALSE leaves the source and no new file.
static BOOLEAN s_copyFile(const char* pcFrom, const char* pcTo)
{
  char newPath[DQLOG_PATH_SIZE];
  if (!U_DFMIO_bNewName(newPath, pcTo)) return FALSE;
  int in = U_DFMIO_iOpenRead(pcFrom);
  if (in < 0) return FALSE;
  int out = U_DFMIO_iCreate(newPath);
  BOOLEAN ok = out >= 0;
  while (ok) {
    const size_t n = U_DFMIO_nRead(in, s_au8Copy, sizeof s_au8Copy);
    if (n == 0) break;
    if (!U_DFMIO_bWrite(out, s_au8Copy, n)) {
      log_me("[%d]%s: write to new file failed\n", __LINE__, __func__);
      ok = FALSE;
      break;
    }
    log_me("[%d]%s: wrote %d bytes\n", __LINE__, __func__, (int)n);
  }
  ok = ok && U_DFMIO_bSync(out);
  U_DFMIO_vClose(&in);
  U_DFMIO_vClose(&out);
  ok = ok && U_DFMIO_bRenameNew(newPath, pcTo);
  if (!ok) U_DFMIO_vRemove(newPath);
  return ok;
}

// The first free name of the date on the card from *ps32Sequence on, which it leaves there.
static BOOLEAN s_freeCardName(const char* pcDate, S32* ps32Sequence, char* pcTo)
{
  for (; *ps32Sequence <= DQLOG_SEQUENCE_MAX; (*ps32Sequence)++) {
    char name[32];
    snprintf(name, sizeof name, "%s%02X.dqu", pcDate, (unsigned)*ps32Sequence);
    if (!U_DFMIO_bJoin(pcTo, DataFileMng.cBasePath, name, FALSE)) return FALSE;
    if (!U_DFMIO_bExists(pcTo)) return TRUE;
  }
  return FALSE;
}

// The date of a dated name "<date>SS.dqu"; FALSE for a name of another form.
static BOOLEAN s_dateOfName(const char* pcName, char acDate[10])
{
  const size_t n = strlen(pcName);
  if (n < 12 || n > 13 || strcasecmp(pcName + n - 4, ".dqu") != 0) return FALSE;
  memcpy(acDate, pcName, n - 6);
  acDate[n - 6] = 0;
  return TRUE;
}

// The destination on the card of an internal log that is not of today: its own name, or the
// date's next free name when the card holds that name already.
static BOOLEAN s_cardName(const char* pcName, char* pcTo)
{
  if (!U_DFMIO_bJoin(pcTo, DataFileMng.cBasePath, pcName, FALSE)) return FALSE;
  if (!U_DFMIO_bExists(pcTo)) return TRUE;
  char date[10];
  if (!s_dateOfName(pcName, date)) return FALSE;
  S32 seq = s_nextSequenceIn(DataFileMng.cBasePath, date);
  return s_freeCardName(date, &seq, pcTo);
}

void U_DATAFILEMNG_vMoveFilesToMMC(void)
{
  if (U_DATAFILEMNG_bGetSimulationMode()) return;
  KORVEL_DIR* dir = FS_OpenDir(s_acInternalDir);
  if (!dir) return;
  char today[10], name[FS_NAME_MAX], from[DQLOG_PATH_SIZE], to[DQLOG_PATH_SIZE];
  s_today(today);
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name) || !U_DFMIO_bJoin(from, s_acInternalDir, name, TRUE)) continue;
    // today's logs take today's next names on the card, apart from the card's own
    const BOOLEAN bToday = strncmp(name, today, strlen(today)) == 0;
    const BOOLEAN bNamed = bToday ? s_freeCardName(today, &s_s32NextSequence, to) : s_cardName(name, to);
    if (!bNamed) {
      log_me("[%d]%s: no free name for %s\n", __LINE__, __func__, from);
      continue;
    }
    if (bToday) s_s32NextSequence++;
    log_me("[%d]%s: copy %s to %s\n", __LINE__, __func__, from, to);
    if (!s_copyFile(from, to)) continue;
    U_DFMIO_vSyncDirOf(to);
    U_DFMIO_vRemove(from);
  }
  FS_CloseDir(dir);
  U_DFMIO_vSyncDir(s_acInternalDir);
  log_me("[%d]%s: s_s32NextSequence = %d\n", __LINE__, __func__, (int)s_s32NextSequence);
}

void U_DATAFILEMNG_vRemoveAllInternalFiles(void)
{
  if (U_DATAFILEMNG_bGetSimulationMode()) return;
  KORVEL_DIR* dir = FS_OpenDir(s_acInternalDir);
  if (!dir) return;
  char name[FS_NAME_MAX], path[DQLOG_PATH_SIZE];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name) || !U_DFMIO_bJoin(path, s_acInternalDir, name, TRUE)) continue;
    log_me("[%d]%s: deleting %s\n", __LINE__, __func__, path);
    U_DFMIO_vRemove(path);
  }
  FS_CloseDir(dir);
  U_DFMIO_vSyncDir(s_acInternalDir);
}

// ---- Counters and options ----

void U_DATAFILEMNG_vClearAddData(void)
{
  DataFileMng.s32AddIndex = DataFileMng.s32AddDataSize = 0;
  DataFileMng.s32AddDataPointsFromFileBeforeSD = DataFileMng.s32AddDataPointsFromSocial = 0;
}

void U_DATAFILEMNG_vClearAllData(void)
{
  DataFileMng.s32ActiveLogIndex = 0;
  U_DATAFILEMNG_vClearAddData();
}

S32 U_DATAFILEMNG_s32GetSavedDataInSec(void)
{
  log_me("[%d]%s: add data size %d, active log index %d\n", __LINE__, __func__, (int)DataFileMng.s32AddDataSize,
         (int)DataFileMng.s32ActiveLogIndex);
  return DataFileMng.s32ActiveLogIndex + DataFileMng.s32AddDataSize / 20 + 1;
}

void U_DATAFILEMNG_vSetBTDataType(U32 u32DBValue)
{
  if (u32DBValue > 2) return;
  DataFileMng.pfActiveLogBT = u32DBValue == 2 ? DataFileMng.fActiveLogWeed : DataFileMng.fActiveLogHardness;
  DataFileMng.s32BTDataSelector = (S32)u32DBValue;
}

void U_DATAFILEMNG_vSetBTGain(S32 s32DBValue)
{
  DataFileMng.fBTGain = (float)pow(10.0, s32DBValue * 0.1);
  log_me("[%d]%s: depthora live bt linear gain: %f\n", __LINE__, __func__, (double)DataFileMng.fBTGain);
}

void U_DATAFILEMNG_vSetUseShoreline(S32 s32DBValue) { DataFileMng.s32UseShoreLine = s32DBValue; }
void U_DATAFILEMNG_vSetUseCoastrimCard(S32 s32DBValue) { DataFileMng.s32UseCoastrim = s32DBValue; }
void U_DATAFILEMNG_vSetUseCrowdeepData(S32 s32DBValue) { DataFileMng.s32UseCrowdeep = s32DBValue; }
void U_DATAFILEMNG_vSetUseDqPcData(S32 s32DBValue) { DataFileMng.s32UseDqPc = s32DBValue; }
