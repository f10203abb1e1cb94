// Loading stored soundings around a centre into the loaded arrays: shared tiles, the own dated
// logs, then shoreline points, in time-budgeted reading calls.
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "gp_navig.h"
#include "h_database.h"
#include "h_tick.h"
#include "l_utils.h"
#include "u_datafilemng_int.h"
#include "u_dfmio.h"
#include "u_socialdatamng.h"

// Collects points inside a box round a centre into four parallel arrays (latitude, longitude,
// depth, bottom type) counted by s32AddIndex. The staged load runs Setup once, GetFiles until it
// returns TRUE, then Finalize; bLoadAddData reads the own logs in one call instead. GetFiles takes
// shared tiles first, then own logs, then shoreline points, and keeps its place between calls in
// the store's structure. Each log is opened on the store's single load descriptor, checked,
// compared with the box and read in blocks. s32AddDataPointsFromFileBeforeSD normally marks where
// the shoreline points begin.
static const double s_dHalfHeightDeg = 537.0 / 111177.4733520388;
// Half a metre on the sphere the thinning has always used (pi taken as 3.1416).
static const double s_dThinLatDeg = 4.497303416871244e-6;
static const double s_dThinRadPerDeg = 3.1416 / 180.0;
// Kept apart from the thinning's factor above: merging the two would slightly change either the
// box width or which points are thinned out.
static const double s_dRadPerDeg = M_PI / 180.0;
// The gap of 100 is one block of 20-byte records (2000 / 20): from index 431899 a full block
// reaches 431999, which is still taken.
constexpr S32 STAGE_FULL = 431899;   // a stage ends its reading past this
constexpr S32 BLOCK_LIMIT = 431999;  // a block that would pass this is not taken
constexpr S32 SIM_SURVEYED = 500;    // track points loaded as surveyed before in simulation
constexpr int BLOCK_BYTES = 2000;
// The tests ask for more than this, so five points are enough and four are not.
constexpr S32 ENOUGH_SL = 4;

static DataFileMng_Struct& D = DataFileMng;

// The signed difference keeps working when the timer wraps: with an exit time of 0xFFFFFFF0 and a
// timer at 5 it is 21, so the time has passed. It holds for spans under 2^31 ms; reaching the exit
// time exactly does not count as passed.
static BOOLEAN s_timePassed(U32 u32Exit) { return (S32)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - u32Exit) > 0; }

// A value a crafted log stores as not a number counts as missing.
static float s_value(float f) { return isfinite(f) ? f : -1.0f; }

// The one place here that adds single points, keeping the four arrays in step. Once they are full,
// further points are dropped silently.
static void s_append(double dLat, double dLong, float fDpt, float fBT)
{
  if (D.s32AddIndex >= DATAFILEMNG_ADD_MAX) return;
  D.dAddLat[D.s32AddIndex] = dLat;
  D.dAddLong[D.s32AddIndex] = dLong;
  D.fAddDpt[D.s32AddIndex] = fDpt;
  D.fAddBT[D.s32AddIndex] = fBT;
  D.s32AddIndex++;
}

// The edges count as inside, unlike in the overlap tests. With a box from 179.99 to 180.01, a
// point stored at -179.995 is compared as 180.005.
static BOOLEAN s_inLoadBox(double dLat, double dLong)
{
  // the longitude on the box's side of the date line
  const double mid = (D.dLoadLongMin + D.dLoadLongMax) / 2, lon = mid + nv_Coangle(dLong - mid);
  return dLat >= D.dLoadLatMin && dLat <= D.dLoadLatMax && lon >= D.dLoadLongMin && lon <= D.dLoadLongMax;
}

// The half height is about 0.00483 degrees. The longitude side is widened by the cosine to cover
// the same distance: at latitude 60 it is about 0.00966 degrees. The longitudes are not wrapped,
// so they may pass 180; the tests that use them allow for this.
static void s_setLoadBox(double dLat, double dLong)
{
  const double halfWidth = s_dHalfHeightDeg / cos(dLat * s_dRadPerDeg);
  D.dLoadLatMax = dLat + s_dHalfHeightDeg, D.dLoadLatMin = dLat - s_dHalfHeightDeg;
  D.dLoadLongMax = dLong + halfWidth, D.dLoadLongMin = dLong - halfWidth;
}

static BOOLEAN s_coastrim(void) { return U_DATAFILEMNG_pSources()->pfnCoastrimSLAviable(); }
static BOOLEAN s_hasSocial(void) { return U_DATAFILEMNG_pSources()->pfnHasDQSocialData(); }

// ---- One dated log ----

BOOLEAN U_DATAFILEMNG_bOpenLog(const char* cName, DATAFILEMNG_OPEN_LOG* pLog)
{
  if (!U_DFMIO_bJoin(D.cLoadLogPath, D.cBasePath, cName, FALSE)) return FALSE;  // a name too long is skipped
  // The descriptor is shared, so a log still open must be closed before its number is overwritten.
  U_DFMIO_vClose(&D.fpLoadLogFile);
  D.fpLoadLogFile = U_DFMIO_iOpenRead(D.cLoadLogPath);
  if (D.fpLoadLogFile < 0) return FALSE;
  if (U_DFMIO_nRead(D.fpLoadLogFile, D.u8HeaderBuffer8, DQLOG_HEADER_SIZE) == DQLOG_HEADER_SIZE) {
    U_DQFORMAT_vGetHeader(D.u8HeaderBuffer8, &pLog->header);
    // On TRUE the descriptor stays open just behind the header, where U_DATAFILEMNG_bCheckOpenLog
    // expects it; the caller must close it.
    if (pLog->header.u32vers == DQLOG_VERSION_10 || pLog->header.u32vers == DQLOG_VERSION_11) return TRUE;
  }
  U_DFMIO_vClose(&D.fpLoadLogFile);
  return FALSE;
}

// Call it straight after U_DATAFILEMNG_bOpenLog, since the sub-header is read from the current
// position. The descriptor stays open on either result.
BOOLEAN U_DATAFILEMNG_bCheckOpenLog(DATAFILEMNG_OPEN_LOG* pLog)
{
  DQLOG_HEADER& h = pLog->header;
  if (!U_DQFORMAT_bHeaderValid(&h)) return FALSE;
  DQLOG_SUBHEADER sub;
  const BOOLEAN v11 = h.u32vers == DQLOG_VERSION_11;
  if (v11) {
    if (U_DFMIO_nRead(D.fpLoadLogFile, D.u8SubHeaderBuffer8_V1, DQLOG_SUBHEADER_SIZE) != DQLOG_SUBHEADER_SIZE)
      return FALSE;
    U_DQFORMAT_vGetSubHeader(D.u8SubHeaderBuffer8_V1, &sub);
  }
  U_DQFORMAT_vLayout(&h, v11 ? &sub : nullptr, &pLog->layout);
  // the count is bounded by the records the file holds: it sizes nothing beyond them
  const long size = U_DFMIO_lSize(D.fpLoadLogFile);
  // Whole records only: with the first record at 100, 20-byte records and a file of 1090 bytes,
  // 990 / 20 gives 49, so a header count of 60 becomes 49. A failed size query gives -1 and so 0
  // records.
  const long held =
      size > pLog->layout.s32FirstRecord ? (size - pLog->layout.s32FirstRecord) / pLog->layout.s32RecordSize : 0;
  pLog->s32Records = h.s32Data < 0 ? 0 : (S32)(h.s32Data < held ? h.s32Data : held);
  return TRUE;
}

// Local mode takes depths of any age. The other modes take them only from logs started at or after
// the cut-off, which Setup derives from the mode.
BOOLEAN U_DATAFILEMNG_bDepthsInUse(U32 u32Ts)
{
  return D.s32InUseDataMode == DEPTHORA_DATA_USE_MODE_LOCAL || u32Ts >= D.u32ConditionalLoadTs;
}

BOOLEAN U_DATAFILEMNG_bBoxOverlapsLoadBox(const DQLOG_HEADER* pHeader)
{
  return pHeader->dBBLatMax > D.dLoadLatMin && pHeader->dBBLatMin < D.dLoadLatMax &&
         U_DATAFILEMNG_bLongsOverlapLoadBox(pHeader->dBBLongMin, pHeader->dBBLongMax);
}

BOOLEAN U_DATAFILEMNG_bLongsOverlapLoadBox(double dMin, double dMax)
{
  // With a load box from 179.99 to 180.01, a log stored as -180 to -179.995 misses as it stands,
  // but a turn of 360 makes it 180 to 180.005, which overlaps.
  static const double turns[] = {0.0, 360.0, -360.0};
  for (double turn : turns)
    if (dMax + turn > D.dLoadLongMin && dMin + turn < D.dLoadLongMax) return TRUE;
  return FALSE;
}

static void s_logDepthBlock(U32 u32Ts, BOOLEAN bDepths)
{
  char date[10];
  U_DQFORMAT_vDateText(u32Ts, date);
  log_me("[%d]%s: File Ts date: %s\n ", __LINE__, __func__, date);
  // Depths are refused only when u32Ts is below the limit, so this unsigned difference cannot
  // wrap; the other branch needs signed 64-bit arithmetic.
  if (!bDepths)
    log_me("[%d]%s: File is too old for dpt, days vs limit: %d:\n ", __LINE__, __func__,
           (int)((D.u32ConditionalLoadTs - u32Ts) / 86400u));
  else
    log_me("[%d]%s: File is ok for dpt, days vs limit: %d\n ", __LINE__, __func__,
           (int)((S64)((S64)u32Ts - (S64)D.u32ConditionalLoadTs) / 86400));
}

// The bottom-type field the store uses, at its offset in the log's records; -1 for none.
static S32 s_btOffset(const DQLOG_LAYOUT* pLayout)
{
  // With any other selector there is no bottom type, so a record is kept for its depth alone.
  if (D.s32BTDataSelector == 1) return pLayout->s32HardnessOffset;
  if (D.s32BTDataSelector == 2) return pLayout->s32WeedOffset;
  return -1;
}

// Takes the records of one block; the last accepted position carries over between blocks.
static void s_takeRecords(const U8* p, S32 n, const DQLOG_LAYOUT* pLayout, BOOLEAN bDepths, double* pdLastLat,
                          double* pdLastLong)
{
  const S32 bt = s_btOffset(pLayout);
  // One longitude step serves the whole box, taken at its northern edge; dividing by the cosine
  // makes it about as long on the ground as the latitude step.
  const double thinLong = s_dThinLatDeg / cos(D.dLoadLatMax * s_dThinRadPerDeg);
  for (S32 i = 0; i < n; i++, p += pLayout->s32RecordSize) {
    const double lat = U_DQFORMAT_dGet(p), lon = U_DQFORMAT_dGet(p + 8);
    // A latitude that is not a number fails the comparisons and so drops the record.
    if (!s_inLoadBox(lat, lon)) continue;
    // A record is dropped when it is within the step of the last accepted one on both axes. That
    // position moves only on acceptance, so slow drift adds up: of points 0.000003 and 0.000006
    // degrees north of it, the first is dropped and the second kept.
    if (!(fabs(lat - *pdLastLat) > s_dThinLatDeg || fabs(lon - *pdLastLong) > thinLong)) continue;
    // A log too old for depths can still give its bottom type.
    float dpt = bDepths ? s_value(U_DQFORMAT_fGet(p + 16)) : -1.0f;
    // Depths below 0.1 pass only when the own logs are to supply shoreline points; otherwise they
    // count as missing.
    if (bDepths && dpt < 0.1f && !D.bGetSLFromLocal) dpt = -1.0f;
    const float value = bt >= 0 ? s_value(U_DQFORMAT_fGet(p + bt)) : -1.0f;
    // A point with neither a depth nor a bottom type is of no use and takes no slot.
    if (!(dpt > -1.0f || value > -1.0f)) continue;
    if (dpt < 0.1f) D.nSLcnt++;
    s_append(lat, lon, dpt, value);
    *pdLastLat = lat, *pdLastLong = lon;
  }
}

static void s_readBlocks(const DATAFILEMNG_OPEN_LOG* pLog, BOOLEAN bDepths)
{
  const S32 size = pLog->layout.s32RecordSize, perBlock = BLOCK_BYTES / size;
  double lastLat = 0.0, lastLong = 0.0;
  if (!U_DFMIO_bSeek(D.fpLoadLogFile, pLog->layout.s32FirstRecord)) return;
  for (S32 left = pLog->s32Records; left > 0; left -= perBlock) {
    const S32 want = left < perBlock ? left : perBlock;
    // The division drops a record cut off at the end: 1990 bytes of 20-byte records count as 99.
    const S32 got = (S32)(U_DFMIO_nRead(D.fpLoadLogFile, D.u8MultiSampleBuffer8, (size_t)(want * size)) / (size_t)size);
    // Also ends the loop for a record size above 2000, where perBlock is 0 and left would not
    // shrink.
    if (got < 1) return;
    // Counts the block as read, before box and thinning, and refuses it whole, so a block is not
    // taken in part.
    if (D.s32AddIndex + got > BLOCK_LIMIT) {
      log_me("[%d]%s: loading add data, buffer ran out of space, addindex = %d\n", __LINE__, __func__,
             (int)D.s32AddIndex);
      return;
    }
    s_takeRecords(D.u8MultiSampleBuffer8, got, &pLog->layout, bDepths, &lastLat, &lastLong);
  }
}

// TRUE means a valid log whose box overlaps the load box, even if none of its records was taken.
BOOLEAN U_DATAFILEMNG_bLoadAddDataFromFile(const char* cPath)
{
  DATAFILEMNG_OPEN_LOG log;
  if (!U_DATAFILEMNG_bOpenLog(cPath, &log)) return FALSE;
  log_me("[%d]%s: cLoadLogPath %s", __LINE__, __func__, D.cLoadLogPath);
  const BOOLEAN bDepths = U_DATAFILEMNG_bDepthsInUse(log.header.u32Ts);
  s_logDepthBlock(log.header.u32Ts, bDepths);
  BOOLEAN ok = U_DATAFILEMNG_bCheckOpenLog(&log);
  if (ok) {
    // Grows by 20 per record for each valid log, overlapping or not. The 64-bit sum is capped:
    // 2147483000 plus 100 records would be 2147485000 and becomes 2147483647.
    const S64 grown = (S64)D.s32AddDataSize + 20 * (S64)log.s32Records;
    D.s32AddDataSize = (S32)(grown < 0x7FFFFFFF ? grown : 0x7FFFFFFF);
    ok = U_DATAFILEMNG_bBoxOverlapsLoadBox(&log.header);
  }
  if (ok) {
    log_me("[%d]%s: s32Data = %d\n", __LINE__, __func__, (int)log.header.s32Data);
    s_readBlocks(&log, bDepths);
  }
  U_DFMIO_vClose(&D.fpLoadLogFile);
  return ok;
}

// ---- Staged load ----

static S32 s_requestedMode(void)
{
  // Starting from 0 makes local the mode when the fetch leaves the value alone.
  U32 v = 0;
  H_DATABASE_bFetchU32(FCC("SACC"), &v, nullptr, nullptr);
  log_me("[%d]%s: social req mode, from SACT: %d\n", __LINE__, __func__, (int)v);
  if (v == 1) return DEPTHORA_DATA_USE_MODE_SOCIAL;
  if (v == 2) return DEPTHORA_DATA_USE_MODE_SOCIAL_LOCAL;
  return DEPTHORA_DATA_USE_MODE_LOCAL;
}

// Gives the oldest start time whose depths are used: 2592000 seconds are 30 days and 5184000 are
// 60. SOCIAL cuts at the present moment, so earlier logs give no depths; 0 admits every log.
static U32 s_cutOff(S32 s32Mode)
{
  const U32 now = (U32)time(nullptr);
  switch (s32Mode) {
    case DEPTHORA_DATA_USE_MODE_SOCIAL_1W_LOCAL: return now - 2592000u;
    case DEPTHORA_DATA_USE_MODE_SOCIAL_2W_LOCAL: return now - 5184000u;
    case DEPTHORA_DATA_USE_MODE_SOCIAL: return now;
    default: return 0u;
  }
}

// The entry pointer comes from the directory stream and must not outlive it, so both are cleared.
// Calling it with nothing open is harmless.
static void s_closeDir(void)
{
  if (D.dp) FS_CloseDir(D.dp);
  D.dp = nullptr;
  D.dirp = nullptr;
}

// Prepares a staged load without reading points. The box must be set before tiles are enumerated,
// and the mode settled before a log is read, as both decide what is taken.
BOOLEAN U_DATAFILEMNG_bLoadAddData_Setup(double dSetLat, double dSetLong)
{
  const DATAFILEMNG_SOURCES* src = U_DATAFILEMNG_pSources();
  D.dLatLastAddLoad = dSetLat, D.dLongLastAddLoad = dSetLong;
  D.bLoaderCancelFlag = FALSE;
  D.u32LoadStartTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  U_DATAFILEMNG_vClearAddData();
  const BOOLEAN bSim = U_DATAFILEMNG_bGetSimulationMode();
  const BOOLEAN bCoastrim = s_coastrim();
  // Otherwise the index is emptied, which makes s_wanted accept every dated log.
  if (bCoastrim && !bSim)
    U_DATAFILEMNG_vManageIndex();
  else
    DataFileMng_Index.s32IndexSize = 0;
  s_setLoadBox(dSetLat, dSetLong);
  D.bGetSLFromLocal = D.s32UseShoreLine == 1 || (D.s32UseShoreLine == 2 && D.s32UseDqPc == 1);
  D.s32ReqestedDataMode = s_requestedMode();
  D.s32InUseDataMode = D.s32ReqestedDataMode;
  SocialDataMng.bUseSocialData = FALSE;
  // The comparison relies on the local mode having the lowest value of those requested.
  if (bCoastrim && !bSim && D.s32ReqestedDataMode > DEPTHORA_DATA_USE_MODE_LOCAL && src->pfnHasDQSocialData()) {
    SocialDataMng.bUseSocialData = TRUE;
    src->pfnEnumerateTiles(D.dLoadLatMin, D.dLoadLatMax, D.dLoadLongMin, D.dLoadLongMax);
  }
  if (SocialDataMng.bUseSocialData) {
    D.u32ConditionalLoadTs = s_cutOff(D.s32InUseDataMode);
  } else {
    // Without shared data the requested mode gives way to local, so the own logs' depths are used
    // whatever their age.
    D.s32InUseDataMode = DEPTHORA_DATA_USE_MODE_LOCAL;
    D.u32ConditionalLoadTs = 0;
  }
  D.s32AddDataPointsFromSocial = 0;
  SocialDataMng.bDisplaySocialFrames = TRUE;
  log_me(SocialDataMng.bUseSocialData ? "[%d]%s: after social check: TRUE, %d, Ts: %d\n"
                                      : "[%d]%s: after social check: FALSE, %d, Ts: %d\n",
         __LINE__, __func__, (int)D.s32InUseDataMode, (int)D.u32ConditionalLoadTs);
  D.s32FilesRead = 0;
  // An earlier load that was not finalized may have left its directory open.
  s_closeDir();
  D.dp = FS_OpenDir(D.cBasePath);
  // With shared tiles in use the load goes on without a data directory, so D.dp may be null after
  // a TRUE result.
  if (!D.dp && !SocialDataMng.bUseSocialData) {
    log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
    return FALSE;
  }
  D.nSLcnt = 0;
  return TRUE;
}

// The first surveyed points of the simulation track inside the load box; their number.
static S32 s_loadSimulationTrack(void)
{
  S32 n = 0;
  // A track of 500 points or fewer would leave nothing to sail after the surveyed part, so none of
  // it is loaded.
  if (D.s32SimLogMax <= SIM_SURVEYED) return 0;
  for (S32 i = 0; i < SIM_SURVEYED; i++) {
    if (!s_inLoadBox(D.dSimLogLat[i], D.dSimLogLong[i])) continue;
    s_append(D.dSimLogLat[i], D.dSimLogLong[i], D.fSimLogDpt[i], -1.0f);
    n++;
  }
  D.s32AddDataSize = 20 * n;
  return n;
}

// Shared tiles; FALSE when the budget ran out (the next call goes on with the next tile).
static BOOLEAN s_loadSharedTiles(U32 u32Exit)
{
  const DATAFILEMNG_SOURCES* src = U_DATAFILEMNG_pSources();
  while (SocialDataMng.bUseSocialData && src->pfnLoadNextTileFile(D.dAddLat, D.dAddLong, D.fAddDpt, D.fAddBT,
                                                                  &D.s32AddIndex, DATAFILEMNG_ADD_MAX, FALSE)) {
    if (D.s32AddIndex > STAGE_FULL) {
      log_me("[%d]%s: loading social data, buffer ran out of space, add index = %d\n", __LINE__, __func__,
             (int)D.s32AddIndex);
      break;
    }
    // Tested after a tile, so each call makes progress even with a tiny budget.
    if (s_timePassed(u32Exit)) return FALSE;
  }
  // The flag also records that this stage is done: when the budget runs out later among the own
  // logs, the next call skips the tiles.
  SocialDataMng.bUseSocialData = FALSE;
  D.s32AddDataPointsFromSocial = D.s32AddIndex;
  return TRUE;
}

// Whether a dated log is read: every one without a usable index, else those it lists over the box.
static BOOLEAN s_wanted(const char* pcName)
{
  // An index that is full or empty cannot tell which logs matter; with a usable one, a log it does
  // not list is not read.
  if (DataFileMng_Index.bIndexOverrun || DataFileMng_Index.s32IndexSize == 0) return TRUE;
  const S32 i = U_DATAFILEMNG_s32GetHash2TableIndex(U_DQFORMAT_u64NameHash(pcName));
  return i >= 0 && U_DATAFILEMNG_bVerifyIndexBBox(i);
}

// The own dated logs, one directory entry at a time; FALSE when the budget ran out.
static BOOLEAN s_loadOwnLogs(U32 u32Exit)
{
  char name[FS_NAME_MAX];
  // The open directory keeps its position, so a later call goes on with the next entry. Cancelling
  // ends the stage with TRUE, not as a timeout.
  while (!D.bLoaderCancelFlag && (D.dirp = FS_ReadDir(D.dp)) != nullptr) {
    FS_DirEnt2Name(D.dirp, name);
    if (U_DQFORMAT_bIsDatedLogName(name)) {
      if (s_wanted(name) && U_DATAFILEMNG_bLoadAddDataFromFile(name))
        log_me("[%d]%s: loaded file %s\n", __LINE__, __func__, name);
      // Counts the dated logs met, including those the index rules out.
      D.s32FilesRead++;
      if (D.s32AddIndex > STAGE_FULL) {
        log_me("[%d]%s: loading add data, buffer ran out of space, add index = %d\n", __LINE__, __func__,
               (int)D.s32AddIndex);
        break;
      }
    }
    if (s_timePassed(u32Exit)) return FALSE;
  }
  return TRUE;
}

static void s_loadSharedShoreline(void)
{
  const DATAFILEMNG_SOURCES* src = U_DATAFILEMNG_pSources();
  // The tiles are listed afresh for this pass, which has no time budget and runs to its end within
  // one call.
  src->pfnEnumerateTiles(D.dLoadLatMin, D.dLoadLatMax, D.dLoadLongMin, D.dLoadLongMax);
  while (
      src->pfnLoadNextTileFile(D.dAddLat, D.dAddLong, D.fAddDpt, D.fAddBT, &D.s32AddIndex, DATAFILEMNG_ADD_MAX, TRUE)) {
    if (D.s32AddIndex > STAGE_FULL) {
      log_me("[%d]%s: loading social SL data, buffer ran out of space, add index = %d\n", __LINE__, __func__,
             (int)D.s32AddIndex);
      break;
    }
  }
}

static void s_loadCoastrimShoreline(void)
{
  const DATAFILEMNG_SOURCES* src = U_DATAFILEMNG_pSources();
  const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (!src->pfnPrepareSLTiling(D.dLoadLatMin, D.dLoadLatMax, D.dLoadLongMin, D.dLoadLongMax)) return;
  const S32 n = src->pfnGetSL(D.dAddLat, D.dAddLong, D.fAddDpt, D.fAddBT, D.s32AddIndex, DATAFILEMNG_ADD_MAX);
  // The source gets the arrays and the current index, but the count is advanced here and clipped:
  // with 10 slots left and n = 25 it grows by 10. Zero or a negative result adds nothing.
  if (n > 0) D.s32AddIndex += n < DATAFILEMNG_ADD_MAX - D.s32AddIndex ? n : DATAFILEMNG_ADD_MAX - D.s32AddIndex;
  log_me("[%d]%s: SL ext time %d \n", __LINE__, __func__,
         (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start));
}

// Setting 1 goes by need: nothing when the own logs brought enough, else shared tiles, then the
// Coastrim source if both counts are still low. Setting 2 goes by the two source switches and may
// add both.
static void s_loadShoreline(void)
{
  SocialDataMng.nSLcnt = 0;
  if (!s_coastrim() || U_DATAFILEMNG_bGetSimulationMode()) return;
  if (D.s32UseShoreLine == 1) {
    if (D.nSLcnt > ENOUGH_SL) return;
    if (s_hasSocial()) s_loadSharedShoreline();
    if (D.nSLcnt <= ENOUGH_SL && SocialDataMng.nSLcnt <= ENOUGH_SL) s_loadCoastrimShoreline();
  } else if (D.s32UseShoreLine == 2) {
    if (D.s32UseCrowdeep == 1 && s_hasSocial()) s_loadSharedShoreline();
    if (D.s32UseCoastrim == 1) s_loadCoastrimShoreline();
  }
}

// A marker file on the card lets the raw display draw the shoreline points too.
static void s_markerFile(void)
{
  char path[DQLOG_PATH_SIZE];
  if (!s_coastrim() || !s_hasSocial() || !U_DFMIO_bJoin(path, SocialDataMng.cBasePath, "ojojoj.txt", TRUE)) return;
  if (!U_DFMIO_bExists(path)) return;
  // Must run after GetFiles sets this mark, which would otherwise undo it.
  D.s32AddDataPointsFromFileBeforeSD = D.s32AddIndex;
  log_me("[%d]%s: has ojojoj\n", __LINE__, __func__);
}

// FALSE means the time is up and the call must be repeated; TRUE means done, cancelled or nothing
// more to read.
BOOLEAN U_DATAFILEMNG_bLoadAddData_GetFiles(U32 u32TimeOut)
{
  const U32 exitTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + u32TimeOut;
  log_me("[%d]%s: %d", __LINE__, __func__, (int)exitTime);
  if (U_DATAFILEMNG_bGetSimulationMode()) {
    s_loadSimulationTrack();
    // A negative index marks a freshly loaded track. The simulated boat then starts at point 500,
    // just past the stretch of points 0 to 499 used as surveyed.
    if (D.s32SimLogIndex < 0) D.s32SimLogIndex = SIM_SURVEYED;
  } else {
    if (!s_loadSharedTiles(exitTime)) return FALSE;
    // Setup allows a missing directory only when shared tiles are used, so the tiles just loaded
    // are the whole result.
    if (!D.dp) {
      log_me("[%d]%s: error reading data dir\n", __LINE__, __func__);
      return TRUE;
    }
    if (!s_loadOwnLogs(exitTime)) return FALSE;
  }
  // Set before any shoreline point is appended, so indexes below it are soundings.
  D.s32AddDataPointsFromFileBeforeSD = D.s32AddIndex;
  if (!D.bLoaderCancelFlag && D.s32UseShoreLine > 0) s_loadShoreline();
  s_markerFile();
  D.u32LoadEndTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  return TRUE;
}

BOOLEAN U_DATAFILEMNG_bLoadAddData_Finalize(void)
{
  S32 bad = 0;
  // Checks only points below the mark and only reports them; none is removed.
  for (S32 i = 0; i < D.s32AddDataPointsFromFileBeforeSD && i < DATAFILEMNG_ADD_MAX; i++)
    if (D.fAddDpt[i] < 0.0f && D.fAddBT[i] < 0.0f) bad++;
  if (bad)
    log_me("[%d]%s: has bad data, dpt and bt both -1: %d\n", __LINE__, __func__, (int)bad);
  else
    log_me("[%d]%s: ok data, no samples w. dpt and bt both -1\n", __LINE__, __func__);
  if (!D.dp) {
    log_me("[%d]%s: error closing data dir\n", __LINE__, __func__);
    return FALSE;
  }
  s_closeDir();
  log_me("[%d]%s: Load duration: %d, N: %d, N2: %d, N3: %d", __LINE__, __func__,
         (int)(D.u32LoadEndTime - D.u32LoadStartTime), (int)D.s32AddDataPointsFromSocial,
         (int)D.s32AddDataPointsFromFileBeforeSD, (int)D.s32AddIndex);
  return D.s32AddIndex > 0;
}

// ---- One-shot load ----

static BOOLEAN s_loadAllOwnLogs(void)
{
  // Uses a directory handle of its own, leaving the staged load's position alone. The index is not
  // consulted: each dated log is opened and judged by its header.
  KORVEL_DIR* dir = FS_OpenDir(D.cBasePath);
  if (!dir) {
    log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
    return FALSE;
  }
  char name[FS_NAME_MAX];
  while (!D.bLoaderCancelFlag) {
    KORVEL_DIRENT* e = FS_ReadDir(dir);
    if (!e) break;
    FS_DirEnt2Name(e, name);
    log_me("[%d]%s: try loading... %s\n", __LINE__, __func__, name);
    if (!U_DQFORMAT_bIsDatedLogName(name)) continue;
    if (U_DATAFILEMNG_bLoadAddDataFromFile(name)) log_me("[%d]%s: loaded file %s\n", __LINE__, __func__, name);
    if (D.s32AddIndex > STAGE_FULL) {
      log_me("[%d]%s: loading add data, buffer ran out of space, add index = %d\n", __LINE__, __func__,
             (int)D.s32AddIndex);
      break;
    }
  }
  FS_CloseDir(dir);
  return TRUE;
}

// Sets the centre and box but not the data mode, the cut-off or bGetSLFromLocal, which apply as
// they stand.
BOOLEAN U_DATAFILEMNG_bLoadAddData(double dSetLat, double dSetLong)
{
  D.dLatLastAddLoad = dSetLat, D.dLongLastAddLoad = dSetLong;
  D.s32AddDataPointsFromSocial = 0;
  D.bLoaderCancelFlag = FALSE;
  D.s32AddIndex = D.s32AddDataSize = D.s32AddDataPointsFromFileBeforeSD = 0;
  s_setLoadBox(dSetLat, dSetLong);
  if (!U_DATAFILEMNG_bGetSimulationMode()) {
    if (!s_loadAllOwnLogs()) return FALSE;
  } else if (D.s32SimLogMax > SIM_SURVEYED) {
    D.s32SimLogIndex += s_loadSimulationTrack();
  }
  // all of them are own soundings: drawn and deleted as the staged load's are
  D.s32AddDataPointsFromFileBeforeSD = D.s32AddIndex;
  // A cancelled load reports FALSE, but the points read so far stay in the arrays.
  if (D.bLoaderCancelFlag) {
    log_me("[%d]%s: Loader externally terminated \n", __LINE__, __func__);
    D.bLoaderCancelFlag = FALSE;
    return FALSE;
  }
  return D.s32AddIndex > 0;
}
