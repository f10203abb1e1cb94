// Deleting the soundings inside a brush circle from the active log, the loaded own soundings and
// the dated logs. Every edited file is written anew beside the old one, synced and renamed over
// it, so that a power cut leaves the old log or the edited one.
#include <math.h>
#include <string.h>

#include "gp_navig.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "u_datafilemng_int.h"
#include "u_dfmio.h"

static const double s_dLat2m = 111177.4733520388;
static const double s_dLatPerMetre = 8.99462786704589e-06;
static const double s_dEarthHalfCircle = 20011945.203366984;
static const double s_dMaxRadius = 26.0;
constexpr S32 RECORD_BLOCK = 62;

static DataFileMng_Struct& D = DataFileMng;

void U_DATAFILEMNG_vSetCursor(double dLat, double dLong, double dDiameter)
{
  D.dLatCursor = dLat, D.dLongCursor = dLong;
  D.dRadius = dDiameter / 2.0 < s_dMaxRadius ? dDiameter / 2.0 : s_dMaxRadius;
  D.dSquareRadius = D.dRadius * D.dRadius;
  D.ddLat2m = s_dLat2m;
  D.ddLong2m = s_dLat2m * cos(dLat * M_PI / 180.0);
}

BOOLEAN U_DATAFILEMNG_bIsWithinCursor(double dLat, double dLong)
{
  const double dy = (dLat - D.dLatCursor) * D.ddLat2m, dx = nv_Coangle(dLong - D.dLongCursor) * D.ddLong2m;
  return dy * dy + dx * dx < D.dSquareRadius;
}

// ---- Rewriting a log without the records inside the circle ----

// Streams the records of the open source (from its first record, `records` of `size` bytes) to
// the new file, leaving out those inside the circle; the number kept, or -1 on a failed write or
// records that end before the count.
static S32 s_copyKept(int in, int out, S32 s32First, S32 s32Size, S32 s32Records)
{
  static U8 block[RECORD_BLOCK * DQLOG_RECORD_SIZE_MAX];
  if (!U_DFMIO_bSeek(in, s32First)) return -1;
  S32 kept = 0;
  for (S32 left = s32Records; left > 0;) {
    const S32 want = left < RECORD_BLOCK ? left : RECORD_BLOCK;
    if (U_DFMIO_nRead(in, block, (size_t)(want * s32Size)) != (size_t)(want * s32Size)) return -1;
    for (S32 i = 0; i < want; i++) {
      const U8* p = block + i * s32Size;
      if (U_DATAFILEMNG_bIsWithinCursor(U_DQFORMAT_dGet(p), U_DQFORMAT_dGet(p + 8))) continue;
      if (!U_DFMIO_bWrite(out, p, (size_t)s32Size)) return -1;
      kept++;
    }
    left -= want;
  }
  return kept;
}

// Writes the edited copy of a log beside it and renames it over the log: the head (header and
// sub-header) as it was but for the count of a dated log (bCounted), then the kept records.
// FALSE leaves the log as it was.
static BOOLEAN s_replaceLog(const char* pcPath, int in, const U8* pHead, S32 s32HeadSize, S32 s32Size, S32 s32Records,
                            BOOLEAN bCounted, S32* ps32Kept)
{
  char newPath[DQLOG_PATH_SIZE];
  if (!U_DFMIO_bNewName(newPath, pcPath)) return FALSE;
  int out = U_DFMIO_iCreate(newPath);
  if (out < 0) return FALSE;
  BOOLEAN ok = U_DFMIO_bWrite(out, pHead, (size_t)s32HeadSize);
  const S32 kept = ok ? s_copyKept(in, out, s32HeadSize, s32Size, s32Records) : -1;
  ok = kept >= 0;
  if (ok && !bCounted) ok = U_DFMIO_bSync(out);
  if (ok && bCounted) {  // the count, once known
    U8 count[4];
    L_BYTES_vPut32LE(count, (U32)kept);
    ok = U_DFMIO_bSeek(out, 52) && U_DFMIO_bWrite(out, count, 4) && U_DFMIO_bSync(out);
  }
  U_DFMIO_vClose(&out);
  ok = ok && U_DFMIO_bRenameOver(newPath, pcPath);
  if (!ok) {
    U_DFMIO_vRemove(newPath);
    return FALSE;
  }
  U_DFMIO_vSyncDirOf(pcPath);
  *ps32Kept = kept;
  return TRUE;
}

// ---- The active log ----

// The active log file without the soundings inside the circle, reopened for appending.
static void s_rewriteActiveLog(void)
{
  U_DFMIO_vClose(&D.fpActiveLogFile);
  int in = U_DFMIO_iOpenRead(D.cActiveLogPath);
  U8 head[DQLOG_FIRST_RECORD_V11];
  const long size = in >= 0 ? U_DFMIO_lSize(in) : -1;
  S32 kept = 0;
  if (size >= DQLOG_FIRST_RECORD_V11 && U_DFMIO_bReadAt(in, 0, head, sizeof head)) {
    const S32 records = (S32)((size - DQLOG_FIRST_RECORD_V11) / DQLOG_RECORD_SIZE);
    s_replaceLog(D.cActiveLogPath, in, head, DQLOG_FIRST_RECORD_V11, DQLOG_RECORD_SIZE, records, FALSE, &kept);
  }
  U_DFMIO_vClose(&in);
  D.fpActiveLogFile = U_DFMIO_iOpenAppend(D.cActiveLogPath);
}

S32 U_DATAFILEMNG_s32DeleteDataFromActiveLog(double dLat, double dLong, double dDiameter)
{
  if (D.s32ActiveLogIndex <= 0) return 0;
  U_DATAFILEMNG_vSetCursor(dLat, dLong, dDiameter);
  S32 kept = 0;
  const S32 n = D.s32ActiveLogIndex;
  for (S32 i = 0; i < n; i++) {
    if (U_DATAFILEMNG_bIsWithinCursor(D.dActiveLogLat[i], D.dActiveLogLong[i])) continue;
    if (kept != i) {
      D.dActiveLogLat[kept] = D.dActiveLogLat[i];
      D.dActiveLogLong[kept] = D.dActiveLogLong[i];
      D.fActiveLogDpt[kept] = D.fActiveLogDpt[i];
      D.fActiveLogHardness[kept] = D.fActiveLogHardness[i];
      D.fActiveLogWeed[kept] = D.fActiveLogWeed[i];
      D.u32ActiveLogTimeStampms[kept] = D.u32ActiveLogTimeStampms[i];
    }
    kept++;
  }
  D.s32ActiveLogIndex = kept;
  const S32 removed = n - kept;
  if (removed > 0 && !U_DATAFILEMNG_bGetSimulationMode() && D.fpActiveLogFile >= 0) {
    s_rewriteActiveLog();
    log_me("[%d]%s: delete from active log, nos: %d\n", __LINE__, __func__, (int)removed);
  }
  return removed;
}

// ---- The loaded soundings ----

S32 U_DATAFILEMNG_s32DeleteDataFromAddData(double dLat, double dLong, double dDiameter)
{
  if (D.s32AddIndex <= 0) return 0;
  U_DATAFILEMNG_vSetCursor(dLat, dLong, dDiameter);
  const S32 end = D.s32AddIndex;
  const S32 first = D.s32AddDataPointsFromSocial > 0 ? D.s32AddDataPointsFromSocial : 0;
  const S32 last = D.s32AddDataPointsFromFileBeforeSD < end ? D.s32AddDataPointsFromFileBeforeSD : end;
  S32 kept = first;
  for (S32 i = first; i < end; i++) {
    // only the own logs' soundings go; the shoreline points after them move down
    if (i < last && U_DATAFILEMNG_bIsWithinCursor(D.dAddLat[i], D.dAddLong[i])) continue;
    if (kept != i) {
      D.dAddLat[kept] = D.dAddLat[i];
      D.dAddLong[kept] = D.dAddLong[i];
      D.fAddDpt[kept] = D.fAddDpt[i];
      D.fAddBT[kept] = D.fAddBT[i];
    }
    kept++;
  }
  const S32 removed = end - kept;
  D.s32AddIndex -= removed;
  D.s32AddDataPointsFromFileBeforeSD -= removed;
  log_me("[%d]%s: deleted in add array: %d\n", __LINE__, __func__, (int)removed);
  return removed;
}

// ---- Dated logs ----

S32 U_DATAFILEMNG_s32DeleteDataFromFile(const char* cPath)
{
  DATAFILEMNG_OPEN_LOG log;
  if (!U_DATAFILEMNG_bOpenLog(cPath, &log)) return 0;
  log_me("[%d]%s: checking in file: %s\n", __LINE__, __func__, D.cLoadLogPath);
  S32 removed = 0;
  const DQLOG_LAYOUT& l = log.layout;
  if (U_DATAFILEMNG_bCheckOpenLog(&log) && U_DATAFILEMNG_bDepthsInUse(log.header.u32Ts) &&
      U_DATAFILEMNG_bBoxOverlapsLoadBox(&log.header)) {
    log_me("[%d]%s: points in file: %d\n", __LINE__, __func__, (int)log.header.s32Data);
    S32 inside = -1;  // the first record inside the circle
    U8* rec = D.u8SampleBuffer8;
    for (S32 i = 0; i < log.s32Records && inside < 0; i++)
      if (U_DFMIO_nRead(D.fpLoadLogFile, rec, (size_t)l.s32RecordSize) == (size_t)l.s32RecordSize &&
          U_DATAFILEMNG_bIsWithinCursor(U_DQFORMAT_dGet(rec), U_DQFORMAT_dGet(rec + 8)))
        inside = i;
    // a log whose records end before its count is left as it is
    if (inside >= 0 && log.s32Records == log.header.s32Data) {
      log_me("[%d]%s: deleting in file: %s\n", __LINE__, __func__, D.cLoadLogPath);
      U8 head[DQLOG_FIRST_RECORD_V11];
      S32 kept = log.s32Records;
      if (U_DFMIO_bReadAt(D.fpLoadLogFile, 0, head, (size_t)l.s32FirstRecord) &&
          s_replaceLog(D.cLoadLogPath, D.fpLoadLogFile, head, l.s32FirstRecord, l.s32RecordSize, log.s32Records, TRUE,
                       &kept))
        removed = log.s32Records - kept;
      log_me("[%d]%s: deleted points in file: %d\n", __LINE__, __func__, (int)removed);
    }
  }
  U_DFMIO_vClose(&D.fpLoadLogFile);
  return removed;
}

// The delete box around the circle, in the load box's fields.
static void s_setDeleteBox(void)
{
  const double dLat = D.dRadius * s_dLatPerMetre;
  const double dLong = D.dRadius * 180.0 / (s_dEarthHalfCircle * cos(D.dLatCursor * M_PI / 180.0));
  D.dLoadLatMax = D.dLatCursor + dLat, D.dLoadLatMin = D.dLatCursor - dLat;
  D.dLoadLongMax = D.dLongCursor + dLong, D.dLoadLongMin = D.dLongCursor - dLong;
}

static void s_deleteInDatedLogs(void)
{
  KORVEL_DIR* dir = FS_OpenDir(D.cBasePath);
  if (!dir) {
    log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
    return;
  }
  const BOOLEAN bIndex = !DataFileMng_Index.bIndexOverrun && DataFileMng_Index.s32IndexSize > 0;
  char name[FS_NAME_MAX];
  while (KORVEL_DIRENT* e = FS_ReadDir(dir)) {
    FS_DirEnt2Name(e, name);
    if (!U_DQFORMAT_bIsDatedLogName(name)) continue;
    if (bIndex) {
      const S32 i = U_DATAFILEMNG_s32GetHash2TableIndex(U_DQFORMAT_u64NameHash(name));
      if (i < 0 || !U_DATAFILEMNG_bVerifyIndexBBox(i)) continue;
    }
    U_DATAFILEMNG_s32DeleteDataFromFile(name);
  }
  FS_CloseDir(dir);
}

S32 U_DATAFILEMNG_s32DeleteData(double dLat, double dLong, double dDiameter)
{
  log_me("[%d]%s: delete active\n", __LINE__, __func__);
  const S32 active = U_DATAFILEMNG_s32DeleteDataFromActiveLog(dLat, dLong, dDiameter);
  log_me("[%d]%s: delete add\n", __LINE__, __func__);
  const S32 added = U_DATAFILEMNG_s32DeleteDataFromAddData(dLat, dLong, dDiameter);
  if (U_DATAFILEMNG_bGetSimulationMode() || added == 0) return active + added;
  U_DATAFILEMNG_vSetCursor(dLat, dLong, dDiameter);
  s_setDeleteBox();
  s_deleteInDatedLogs();
  log_me("[%d]%s: delete from active log, nos: %d\n", __LINE__, __func__, (int)added);
  return active + added;
}
