// The live-mapping task (see the header): start-up, the wait loop over mail and the three
// timers, the update tick that samples once a second while recording, the settings it follows,
// the simulation track and the ice-fishing marks.
#include "t_depthora_live.h"

#include <math.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "gp_navig.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_depthora_live_int.h"
#include "t_mmc_nbr.h"
#include "t_startup.h"
#include "u_datafilemng.h"
#include "u_livemapper.h"
#include "u_mapgenerator.h"
#include "u_shutdown.h"

// s_bDepthoraOn follows the CDPL recording switch, s_bDepthoraOnIce says that a log was opened for
// ice marks, and s_bDepthoraOnIceSample asks the tick for one sample, which s_sample clears once
// it has handed one over.
std::atomic<BOOLEAN> s_bDepthoraOn{FALSE};
std::atomic<BOOLEAN> s_bDepthoraOnIce{FALSE};
std::atomic<BOOLEAN> s_bDepthoraOnIceSample{FALSE};
// Set to 55 by each usable depth and lowered by one a tick, so live data counts as lost after
// about 5.5 seconds without one.
std::atomic<S32> s_s32HasLiveDataCnt{0};
// The pending flags are work left for T_DEPTHORA_LIVE_vHandleTimer, which clears each one when it
// has done it.
std::atomic<BOOLEAN> s_bPendingDataPathTrigger{FALSE};
std::atomic<BOOLEAN> s_bPendingSimulationTrigger{FALSE};
std::atomic<BOOLEAN> s_bPendingMappingTrigger{FALSE};
std::atomic<S32> s_s32PendingMappingTriggerCntDown{0};

// Guards the two coordinates as a pair, so a reader never gets the latitude of one position with
// the longitude of another.
static std::mutex s_chartPosMutex;
static double s_dChartPosLat = 34.103941, s_dChartPosLong = -84.206975;

static BOOLEAN s_bHasFirstPos;
static std::atomic<U32> s_u32DeviceNum{2};  // 0 SD slot 1, 1 SD slot 2, 2 internal
static U32 s_eCurrentState = STATE_STARTUP;
static TIMER_INFO *s_pDepthoraUpdateTimer, *s_pDepthoraSimTimer;
// Counts the ticks that reach the sampling step; each tenth one calls s_sample.
static std::atomic<U32> s_u32PosSimCnt{0};
static float s_fMaxDpt = 409.0f, s_fMaxBT = 3276.0f;
// Position of the last sample handed to the mapper, which s_moved compares with.
static float s_fLatPrev, s_fLongPrev;
// Makes the next simulation tick load a starting point before it reads the one after it.
static std::atomic<BOOLEAN> s_bInitDPLSimFlag{FALSE};
static double s_dCurrentSimLat, s_dCurrentSimLong;
static float s_fCurrentDpt;
static BOOLEAN s_bInSimulationOrPOS;
static S32 s_s32DplUseShoreLine = 1;
static S32 s_s32UseCoastrim, s_s32UseCrowdeep, s_s32UseDqPc;
static U32 s_u32BTType;
static S32 s_s32BTGain;

static std::atomic<bool> s_bTaskRunning{false};
// Set before s_bTaskRunning goes true, so whoever sees the task running also sees its thread id.
static std::atomic<std::thread::id> s_taskThread{};

static std::atomic<const DEPTHORA_LIVE_NAV_CALLS*> s_pNav{nullptr};

// Only the pointer is kept, so the table must stay valid for as long as it is installed.
void T_DEPTHORA_LIVE_vSetNavCalls(const DEPTHORA_LIVE_NAV_CALLS* pCalls) { s_pNav.store(pCalls); }

BOOLEAN T_DEPTHORA_LIVE_bGPSDetected(void)
{
  // Loaded once, so a table installed meanwhile cannot change between the tests and the call.
  // Without a table or function the answer is FALSE, which holds back most of the tick.
  const DEPTHORA_LIVE_NAV_CALLS* n = s_pNav.load();
  return n && n->pfnGPSDetected && n->pfnGPSDetected() ? TRUE : FALSE;
}

static bool s_gps(void) { return T_DEPTHORA_LIVE_bGPSDetected(); }

void T_DEPTHORA_LIVE_vSetChartPos(double dLat, double dLong)
{
  std::lock_guard<std::mutex> lock(s_chartPosMutex);
  s_dChartPosLat = dLat, s_dChartPosLong = dLong;
}

void T_DEPTHORA_LIVE_vGetChartPos(double* pdLat, double* pdLong)
{
  std::lock_guard<std::mutex> lock(s_chartPosMutex);
  *pdLat = s_dChartPosLat, *pdLong = s_dChartPosLong;
}

U32 T_DEPTHORA_LIVE_u32SaveLocation(void) { return s_u32DeviceNum.load(); }

BOOLEAN T_DEPTHORA_LIVE_bTaskRunning(void) { return s_bTaskRunning.load() ? TRUE : FALSE; }

// TRUE on the task's own thread, or on any thread while no task runs. In both cases the caller may
// work on the task's state directly instead of leaving the work for the next tick.
BOOLEAN T_DEPTHORA_LIVE_bInTaskOrAlone(void)
{
  return !s_bTaskRunning.load() || s_taskThread.load() == std::this_thread::get_id() ? TRUE : FALSE;
}

// ---- Settings helpers ----

static void s_writeBool(FOURCHARID key, BOOLEAN b) { H_DATABASE_bUpdateValueBoolean(key, b, P_NORMAL); }

static void s_newBool(FOURCHARID key, BOOLEAN b, U32 priority)
{
  H_DATABASE_bUpdateEverythingBoolean(key, b, priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// Recording is written as off each time. bForce changes only the priority of the SACP write, from
// the default-setting level to the normal one.
void T_DEPTHORA_LIVE_vSetDefaultSettings(BOOLEAN bForce)
{
  s_newBool(FCC("CACD"), FALSE, P_NORMAL);
  s_newBool(FCC("CALL"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateEverythingU32(FCC("CDPL"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SACP"), 1, bForce ? P_NORMAL : P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
}

// A float item that exists and is valid.
static bool s_validFloat(FOURCHARID key, float* pf)
{
  F32 f = 0.0f;
  BOOLEAN valid = FALSE;
  // The output is left untouched on failure. NaN must be stopped here, because range tests such as
  // fabs(lat) > 90 are false for it and would let it through.
  if (!H_DATABASE_bFetchFloat(key, &f, &valid, nullptr) || !valid || !isfinite(f)) return false;
  *pf = f;
  return true;
}

// ---- Save location and recording ----

// The warning the save location's free space calls for, NO_MESSAGE when recording may go on.
static DPL_MESSAGES s_spaceCheck(void)
{
  // A device number of 0 or more is a card, judged by its free space with a floor of 10000 KB. A
  // negative one is the internal store, judged by the recorded time with a limit of 28800 seconds,
  // or 8 hours.
  const S32 dev = U_DATAFILEMNG_s32GetCurrentDeviceNum();
  if (dev >= 0) {
    VOL_INFO v = {};
    T_MMC_bGetVolumeInfoFromDeviceIndex((int)dev, &v);
    log_me("[%d]%s: device %d, free space %d KB\n", __LINE__, __func__, (int)dev, (int)v.u32FreeKB);
    return v.u32FreeKB < 10000 ? DPL_OVERWRITE_CONFIRM : NO_MESSAGE;
  }
  return U_DATAFILEMNG_s32GetSavedDataInSec() > 28800 ? DPL_INTERNAL_LIMIT_REACHED : NO_MESSAGE;
}

// Does not close the log itself: the CDPL write comes back as mail, and s_recordingSwitch(FALSE)
// then closes it.
static void s_stopRecording(void)
{
  s_bDepthoraOn = FALSE;
  s_bHasFirstPos = FALSE;
  s_writeBool(FCC("CDPL"), FALSE);
}

// Free space and a new log; false (the warning shown, recording stopped) when either fails.
static bool s_startLog(void)
{
  const DPL_MESSAGES m = s_spaceCheck();
  if (m != NO_MESSAGE) {
    T_DEPTHORA_LIVE_vAddMessage(m);
    s_stopRecording();
    return false;
  }
  if (!U_LIVEMAPPER_bCreateLog()) {
    T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
    s_stopRecording();
  }
  return true;
}

static void s_recordingSwitch(BOOLEAN bOn)
{
  // Set before s_startLog, whose failure path clears it again through s_stopRecording.
  s_bDepthoraOn = bOn;
  log_me("[%d]%s: depthora live recoding %s\n", __LINE__, __func__, bOn ? "ON" : "OFF");
  if (bOn) {
    if (!s_startLog()) return;
  } else {
    s_bHasFirstPos = FALSE;
    U_LIVEMAPPER_bCloseLog();
  }
  // Makes the next tick that has a position refresh the mapper, after a start and a stop alike.
  s_bPendingDataPathTrigger = TRUE;
}

// Leaves s_bDepthoraOn as it is, so that s_saveLocation knows to open a log at the new place. The
// ice flag is cleared, so the next ice mark opens a log of its own.
static void s_closeForMove(void)
{
  if (s_bDepthoraOn || s_bDepthoraOnIce) {
    s_bDepthoraOnIce = FALSE;
    U_LIVEMAPPER_bCloseLog();
  }
}

static void s_saveLocation(U32 d)
{
  const U32 old = s_u32DeviceNum;
  log_me("[%d]%s: SACS triggered (%d)\n", __LINE__, __func__, (int)d);
  // Simulation and point of sale keep the internal log path that s_enterSimulation set.
  if (s_eCurrentState == STATE_POINT_OF_SALE || s_eCurrentState == STATE_SIMULATION) return;
  char path[64];
  bool taken = true;
  if (d == 0 || d == 1) {
    VOL_INFO v = {};
    T_MMC_bGetVolumeInfoFromDeviceIndex((int)d, &v);
    log_me("[%d]%s: device %d, free space %d KB\n", __LINE__, __func__, (int)d, (int)v.u32FreeKB);
    // Tested before anything is closed or switched, so a full card leaves the current log and
    // location in use.
    if (v.u32FreeKB < 10000) {
      T_DEPTHORA_LIVE_vAddMessage(DPL_OVERWRITE_CONFIRM);
      return;
    }
    // The order matters: the old log is closed under the old path, the path is switched, and only
    // then is a new log created, so that it lands in the new location.
    s_closeForMove();
    U_DATAFILEMNG_vSetActiveLogPath((S32)d);
    if (s_bDepthoraOn) U_LIVEMAPPER_bCreateLog();
    U_DATAFILEMNG_vSetCurrentDeviceNum((S32)d);
    snprintf(path, sizeof path, "/mnt/mmc%d/dqdata", (int)d);
    log_me("[%d]%s: new path = %s\n", __LINE__, __func__, path);
    U_DATAFILEMNG_vFindNextSequence(path);
    U_DATAFILEMNG_vMoveFilesToMMC();
    s_bPendingDataPathTrigger = TRUE;
  } else if (d == 2) {
    s_closeForMove();
    // The data file manager knows the internal store as -1, while the SACS setting uses 2 for it.
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    if (s_bDepthoraOn) U_LIVEMAPPER_bCreateLog();
    U_DATAFILEMNG_vSetCurrentDeviceNum(-1);
    snprintf(path, sizeof path, "/usr/korvel/dqdata");
    log_me("[%d]%s: new path = %s\n", __LINE__, __func__, path);
    U_DATAFILEMNG_vFindNextSequence(path);
    s_bPendingDataPathTrigger = TRUE;
  } else {
    taken = false;
  }
  s_u32DeviceNum = d;
  // a refused or unknown slot is no new save location
  if (taken && old == 2 && d != 2) T_DEPTHORA_LIVE_vAddMessage(DPL_SAVE_LOCATION_CHANGE);
}

// Applies the current display mode again after a data source has changed. The live map comes
// before the shoreline display; with neither in use nothing happens.
static void s_displayRefresh(void)
{
  if (LiveMapper.s32DisplayMap == 1)
    U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE);
  else if (s_s32DplUseShoreLine == 2)
    U_LIVEMAPPER_vSwitchDisplayMode(FALSE, TRUE);
}

// Sends the log path to the internal store and starts the one-second simulation timer. Its two
// flags make the update tick clear and recentre the map and the first simulation tick load a
// starting point.
static void s_enterSimulation(void)
{
  s_bPendingSimulationTrigger = TRUE;
  s_bInitDPLSimFlag = TRUE;
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  s_bInSimulationOrPOS = TRUE;
  U_DATAFILEMNG_vSetActiveLogPath(-1);
  U_DATAFILEMNG_vFindNextSequence("/usr/korvel/dq_sim");
  s_pDepthoraSimTimer = L_TIMER_Start(s_pDepthoraSimTimer, 1000, 1000, SEMA_TIMER_DPL_SIM);
}

static void s_depthOffset(float f)
{
  // Zero or a non-finite value switches the offset off; fDptOffset then keeps its old number,
  // which bUseDptOffset marks as not in use.
  if (f == 0.0f || !isfinite(f)) {
    LiveMapper.bUseDptOffset = FALSE;
  } else {
    LiveMapper.bUseDptOffset = TRUE;
    LiveMapper.fDptOffset = f;
  }
}

// Takes changes from mail and the start values from s_follow. u32Value holds the raw 32 bits of
// the item whatever its type: a float of 1.5 arrives as 0x3FC00000 and is read back through
// v.fVal.
void T_DEPTHORA_LIVE_vHandleNewData(FOURCHARID id, U32 u32Value, BOOLEAN)
{
  DB_DATA_TYPE v = {};
  v.u32Val = u32Value;
  switch (id) {
    case FCC("CDPL"):
      s_recordingSwitch(u32Value ? TRUE : FALSE);
      break;
    case FCC("SACS"):
      s_saveLocation(u32Value);
      break;
    case FCC("SACM"):
      U_LIVEMAPPER_vSwitchDisplayMode(u32Value ? TRUE : FALSE, FALSE);
      break;
    case FCC("SACC"):
      U_LIVEMAPPER_vSwitchDQDisplayType();
      // Lets the next tick rebuild the map for the changed display type.
      s_bPendingDataPathTrigger = TRUE;
      break;
    case FCC("SACP"):
      LiveMapper.s32MappingLocation = u32Value == 1 ? DEPTHORA_MAPPING_LOCATION_AUTO : DEPTHORA_MAPPING_LOCATION_MANUAL;
      break;
    case FCC("SCLO"):
      s_depthOffset(v.fVal);
      break;
    case FCC("SACR"):
      s_s32DplUseShoreLine = v.s32Val;
      U_DATAFILEMNG_vSetUseShoreline(v.s32Val);
      s_displayRefresh();
      break;
    case FCC("SCQC"):
      s_s32UseCoastrim = v.s32Val;
      U_DATAFILEMNG_vSetUseCoastrimCard(v.s32Val);
      s_displayRefresh();
      break;
    case FCC("SCQL"):
      s_s32UseCrowdeep = v.s32Val;
      U_DATAFILEMNG_vSetUseCrowdeepData(v.s32Val);
      s_displayRefresh();
      break;
    case FCC("SCQP"):
      s_s32UseDqPc = v.s32Val;
      U_DATAFILEMNG_vSetUseDqPcData(v.s32Val);
      s_displayRefresh();
      break;
    case FCC("SABT"):
      s_u32BTType = u32Value;
      U_DATAFILEMNG_vSetBTDataType(u32Value);
      // The bottom type matters to the display only while the live map is shown, so other modes
      // are not switched.
      if (LiveMapper.s32DisplayMap == 1) U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE);
      break;
    case FCC("SACG"):
      s_s32BTGain = v.s32Val;
      U_DATAFILEMNG_vSetBTGain(v.s32Val);
      break;
    case FCC("CCST"):
      // Stored for s_saveLocation too, which ignores location changes in the two states tested
      // below.
      s_eCurrentState = u32Value;
      if (u32Value == STATE_SIMULATION || u32Value == STATE_POINT_OF_SALE) s_enterSimulation();
      break;
    default:
      break;  // an item this task does not follow
  }
}

// ---- Requests of other tasks ----

static void s_iceMark(void)
{
  // Only the first mark checks the space and opens a log; later marks go into the same one and
  // just ask for another sample.
  if (!s_bDepthoraOnIce) {
    const DPL_MESSAGES m = s_spaceCheck();
    if (m != NO_MESSAGE) {
      T_DEPTHORA_LIVE_vAddMessage(m);
      s_stopRecording();
      return;
    }
    if (!U_LIVEMAPPER_bCreateLog()) {
      T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
      s_stopRecording();
    }
    s_bPendingDataPathTrigger = TRUE;
    s_bDepthoraOnIce = TRUE;
  }
  // Brings the sample forward: the counter goes to 9 and then 10 on the next two ticks that reach
  // it, instead of needing up to ten.
  s_u32PosSimCnt = 8;
  s_bDepthoraOnIceSample = TRUE;
}

// Empties the internal store and starts recording afresh; the CDPL writes come back as mail.
static void s_deleteFull(void)
{
  s_writeBool(FCC("CDPL"), FALSE);
  // Switched off directly, because the mail of the write above is read only after this request
  // ends and the log must be closed before its files are removed.
  if (s_bDepthoraOn) s_recordingSwitch(FALSE);
  U_DATAFILEMNG_vRemoveAllInternalFiles();
  U_DATAFILEMNG_vInit();
  // Queued behind the FALSE written above, so the mail handler ends with recording on and a new
  // log started.
  s_writeBool(FCC("CDPL"), TRUE);
  log_me("[%d]%s: delete old map\n", __LINE__, __func__);
}

static void s_serveRequests(void)
{
  DPL_REQUEST r;
  // Empties the queue in one tick. Each request is answered through U_LIVEMAPPER_vRequestDone,
  // with TRUE except for a log transfer, which reports its own result.
  while (U_LIVEMAPPER_bTakeRequest(&r)) {
    BOOLEAN result = TRUE;
    switch (r.eKind) {
      case DPL_REQUEST_DELETE:
        U_LIVEMAPPER_vServeDelete(r.dLat, r.dLong, r.dDiameter);
        break;
      case DPL_REQUEST_CLOSE_LOG:
        result = U_DATAFILEMNG_bCheckTransferLog();
        break;
      case DPL_REQUEST_ICE_MARK:
        s_iceMark();
        break;
      case DPL_REQUEST_DELETE_FULL:
        s_deleteFull();
        break;
    }
    U_LIVEMAPPER_vRequestDone(result);
  }
}

// Used for requests that carry no place, so position and diameter are zero.
static void s_post(DPL_REQUEST_KIND e)
{
  const DPL_REQUEST r = {e, 0.0, 0.0, 0.0};
  U_LIVEMAPPER_bPostRequest(&r);
}

// Only posts the request; s_serveRequests carries out the mark on the task's thread.
void T_DEPTHORA_LIVE_vIceModeRecord(void) { s_post(DPL_REQUEST_ICE_MARK); }

BOOLEAN T_DEPTHORA_LIVE_bIsIceModeRecording(void) { return s_bDepthoraOnIce.load(); }

// A simulation start handed over by another task; the store takes it on the task's next tick.
static std::mutex s_simPosMutex;
static double s_dSimPosLat, s_dSimPosLong;
static std::atomic<BOOLEAN> s_bSimPosPending{FALSE};

static void s_takeSimulationPosition(void)
{
  // The flag is cleared before the position is copied. A position stored during the copy raises it
  // again and is taken on the next tick, so the latest one is not lost.
  if (!s_bSimPosPending.exchange(FALSE)) return;
  double lat, lon;
  {
    std::lock_guard<std::mutex> lock(s_simPosMutex);
    lat = s_dSimPosLat, lon = s_dSimPosLong;
  }
  U_DATAFILEMNG_vSetSimulationPosition(lat, lon);
}

void T_DEPTHORA_LIVE_vSetDPLSimulationPosition(double dLat, double dLon)
{
  if (!isfinite(dLat) || !isfinite(dLon)) return;
  {
    std::lock_guard<std::mutex> lock(s_simPosMutex);
    s_dSimPosLat = dLat, s_dSimPosLong = dLon;
  }
  // Raised only after both coordinates are stored, so the task never takes a position that has not
  // been written yet.
  s_bSimPosPending = TRUE;
  // On the task's thread, or with no task running, there is no need to wait for a tick.
  if (T_DEPTHORA_LIVE_bInTaskOrAlone()) s_takeSimulationPosition();
  s_bInitDPLSimFlag = TRUE;
  s_bPendingSimulationTrigger = TRUE;
}

void T_DEPTHORA_LIVE_vSetDPLSimulationMode(BOOLEAN bSimulation)
{
  // The update tick acts on this only while simulation mode is on; after a switch to FALSE the
  // flag waits for the next simulation.
  s_bPendingSimulationTrigger = TRUE;
  s_bInitDPLSimFlag = TRUE;
  U_DATAFILEMNG_vSetSimulationMode(bSimulation);
}

// ---- Ticks ----

// Hardness or vegetation: -1 when missing, invalid or outside 0 .. the limit.
static float s_bottomValue(FOURCHARID key)
{
  float f = -1.0f;
  if (!s_validFloat(key, &f) || f < 0.0f || f > s_fMaxBT) return -1.0f;
  return f;
}

static bool s_moved(float lat, float lon)
{
  const double step = 2.248651708435622e-06;
  if (fabs((double)lat - (double)s_fLatPrev) > step) return true;
  return fabs((double)lon - (double)s_fLongPrev) > step / cos((double)lat * 0.017453333333333335);
}

// One sample; false when the tick must end at once (recording stopped).
static bool s_sample(void)
{
  float depth = 0.0f;
  bool haveDepth;
  // Simulated depth comes from SBAO, where the simulation timer puts it, and needs no space check;
  // real depth comes from IDEP.
  if (U_DATAFILEMNG_bGetSimulationMode()) {
    haveDepth = s_validFloat(FCC("SBAO"), &depth);
  } else {
    const DPL_MESSAGES m = s_spaceCheck();
    if (m != NO_MESSAGE) {
      T_DEPTHORA_LIVE_vAddMessage(m);
      s_stopRecording();
      return false;
    }
    haveDepth = s_validFloat(FCC("IDEP"), &depth);
  }
  if (!haveDepth || !(depth > 0.0f) || !(depth < s_fMaxDpt)) return true;
  // Set before the position is looked at, so a good depth alone counts as live data.
  s_s32HasLiveDataCnt = 55;
  float lat = 0.0f, lon = 0.0f;
  if (!s_validFloat(FCC("ILTD"), &lat) || !s_validFloat(FCC("ILND"), &lon) || fabs(lat) > 90.0f || fabs(lon) > 180.0f) return true;
  // A boat at rest adds no samples. The tick still goes on, since only stopped recording returns
  // false.
  if (!s_moved(lat, lon)) return true;
  s_fLatPrev = lat, s_fLongPrev = lon;
  const float hardness = s_bottomValue(FCC("ITWE")), weed = s_bottomValue(FCC("ITVE"));
  s_bHasFirstPos = TRUE;
  U_LIVEMAPPER_bProcessNewData((double)lat, (double)lon, depth, hardness, weed);
  U_LIVEMAPPER_vAutomationManager();
  // Reached only when a sample has gone to the mapper, so an ice mark that met a missing depth or
  // position is tried again at a later tenth tick.
  s_bDepthoraOnIceSample = FALSE;
  return true;
}

// One tick of the task, ten a second. Requests and handed-over positions are served first, even
// without a position fix. After that a tick does at most one larger job: the data-path refresh,
// the simulation restart, the idle update or the recording update.
void T_DEPTHORA_LIVE_vHandleTimer(void)
{
  T_DEPTHORA_LIVE_vRestartMessageTimer();
  s_serveRequests();
  s_takeSimulationPosition();
  U_LIVEMAPPER_vTakeChartCentre();
  const BOOLEAN bSim = U_DATAFILEMNG_bGetSimulationMode();
  // Without a fix the pending flags stay set and are acted on once it is back.
  if (!s_gps()) return;
  if (s_s32HasLiveDataCnt > 0 && --s_s32HasLiveDataCnt == 0) log_me("[%d]%s: lost live data\n", __LINE__, __func__);
  if (s_bPendingDataPathTrigger) {
    U_LIVEMAPPER_vSetAutoTrigger();
    U_LIVEMAPPER_bUpdateManager();
    s_bPendingDataPathTrigger = FALSE;
    return;
  }
  // Drops the old map and recentres on the simulation start, in that order, before the mapper
  // updates.
  if (bSim && s_bPendingSimulationTrigger) {
    U_DATAFILEMNG_vClearAllData();
    double lat = 0.0, lon = 0.0;
    U_DATAFILEMNG_vGetSimulationPosition(&lat, &lon);
    U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
    U_LIVEMAPPER_bUpdateManager();
    s_bPendingSimulationTrigger = FALSE;
    return;
  }
  if (!s_bDepthoraOn && !s_bDepthoraOnIceSample) {
    if (s_bPendingMappingTrigger) {
      // Counts down once a tick: a start value of 20 gives about 2 seconds. If the mapper is still
      // busy at 0 the count runs on below it, and each tick tries again until the mapper is free.
      const S32 left = --s_s32PendingMappingTriggerCntDown;
      if (left <= 0 && !U_LIVEMAPPER_bIsMapping()) {
        s_bPendingMappingTrigger = FALSE;
        double lat = 0.0, lon = 0.0;
        T_DEPTHORA_LIVE_vGetChartPos(&lat, &lon);
        U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
      }
    }
    U_LIVEMAPPER_bUpdateManager();
    return;
  }
  // The counter moves on every tick that gets here, but s_sample runs only when it reaches a
  // multiple of ten. A false result means recording has just stopped, so the mapper is not
  // updated.
  if (++s_u32PosSimCnt % 10 == 0 && !s_sample()) return;
  U_LIVEMAPPER_bUpdateManager();
  U_MAPGENERATOR_bSetDplUpdated();
}

// Plays the track one point behind what it has read, because the heading needs the next point. For
// points A, B and C the first tick publishes A heading for B and the second B heading for C.
void T_DEPTHORA_LIVE_vHandleSimDataTimer(void)
{
  if (!s_gps() || !s_bDepthoraOn || !U_DATAFILEMNG_bGetSimulationMode()) return;
  bool ok = true;
  if (s_bInitDPLSimFlag) {
    // Only the first tick after a reset reads twice: the starting point here and its successor
    // below.
    ok = U_DATAFILEMNG_bGetNextSimulationData(&s_dCurrentSimLat, &s_dCurrentSimLong, &s_fCurrentDpt);
    s_bInitDPLSimFlag = FALSE;
  }
  double lat = 0.0, lon = 0.0;
  float dpt = 0.0f;
  if (!U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt) || !ok) return;
  const POSITION from = {s_dCurrentSimLat, s_dCurrentSimLong}, to = {lat, lon};
  POINT a = {}, b = {};
  DOUBLE bearing = 0.0;
  // The bearing is worked out between projected points, so both positions are converted from
  // degrees first.
  nv_DegrToMeter(&from, &a);
  nv_DegrToMeter(&to, &b);
  nv_RouteAngle(&a, &b, &bearing);
  // Written to the database and not passed on directly, so s_sample reads simulated depth and
  // position through the same path as any other item.
  H_DATABASE_bUpdateValueFloat(FCC("SBAO"), s_fCurrentDpt, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ILTD"), (F32)s_dCurrentSimLat, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ILND"), (F32)s_dCurrentSimLong, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (F32)bearing, P_NORMAL);
  s_dCurrentSimLat = lat, s_dCurrentSimLong = lon, s_fCurrentDpt = dpt;
}

// ---- Start-up and the loop ----

static void s_publish(void)
{
  // A true result means that TDPL already belongs to another mailbox; the task cannot receive its
  // mail then, and the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TDPL"), (U32)M_DEPTHORA_LIVE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Depthora Live Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

// Subscribes to an item and hands its current value, when there is one, to the handler.
static void s_follow(FOURCHARID key, bool bUpdated, bool bApply)
{
  // Registered before the value is fetched, so a change between the two steps still arrives as
  // mail.
  H_DATABASE_bRegisterForDataWithConditions(key, M_DEPTHORA_LIVE, TRUE, FALSE, bUpdated ? TRUE : FALSE);
  DB_DATA_TYPE v = {};
  BOOLEAN valid = FALSE;
  if (bApply && H_DATABASE_bFetch(key, &v, &valid, nullptr)) T_DEPTHORA_LIVE_vHandleNewData(key, v.u32Val, valid);
}

// Runs the update tick on the calling thread in place of the task, about once a millisecond, until
// pStop is set. It registers the thread as the task's, so requests from other threads are queued
// as they would be with the real loop.
void T_DEPTHORA_LIVE_vTickLoopForTest(const std::atomic<bool>* pStop)
{
  s_taskThread = std::this_thread::get_id();
  s_bTaskRunning = true;
  while (!pStop->load()) {
    T_DEPTHORA_LIVE_vHandleTimer();
    usleep(1000);
  }
  // Cleared before the thread id, so no caller finds a running task without an id.
  s_bTaskRunning = false;
  s_taskThread = std::thread::id();
}

// Puts back the start values without any timer, mailbox or database call of its own. Requests
// still queued are dropped before the mapper is set up again, so none carries over into the next
// run.
void T_DEPTHORA_LIVE_vResetForTest(void)
{
  s_bDepthoraOn = s_bDepthoraOnIce = s_bDepthoraOnIceSample = FALSE;
  s_s32HasLiveDataCnt = 0;
  s_bPendingDataPathTrigger = s_bPendingSimulationTrigger = s_bPendingMappingTrigger = FALSE;
  s_s32PendingMappingTriggerCntDown = 0;
  s_bHasFirstPos = FALSE;
  s_u32DeviceNum = 2;
  s_eCurrentState = STATE_STARTUP;
  s_u32PosSimCnt = 0;
  s_fLatPrev = s_fLongPrev = 0.0f;
  s_bInitDPLSimFlag = FALSE;
  s_bInSimulationOrPOS = FALSE;
  s_s32DplUseShoreLine = 1;
  T_DEPTHORA_LIVE_vSetChartPos(34.103941, -84.206975);
  U_DATAFILEMNG_vSetCurrentDeviceNum(-1);
  U_LIVEMAPPER_vDropRequests();
  U_LIVEMAPPER_vInit();
  U_LIVEMAPPER_vSetDefaults();
  LiveMapper.bBackToLocalUpdate = TRUE;
  U_LIVEMAPPER_vGetDataValsMax(&s_fMaxDpt, &s_fMaxBT);
}

static void s_init(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  s_u32PosSimCnt = 0;
  s_publish();
  s_pDepthoraUpdateTimer = L_TIMER_Allocate();
  s_pDepthoraSimTimer = L_TIMER_Allocate();
  if (!s_pDepthoraUpdateTimer || !s_pDepthoraSimTimer) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset(FALSE, FALSE);
  }
  // The first tick comes after a second and the rest every 100 ms, which makes ten ticks the
  // one-second sampling interval. The simulation timer is only allocated here; s_enterSimulation
  // starts it.
  L_TIMER_Start(s_pDepthoraUpdateTimer, 1000, 100, SEMA_TIMER_DPL_UPDATE);
  T_DEPTHORA_LIVE_vSetDefaultSettings(FALSE);
  s_bPendingSimulationTrigger = FALSE;
  s_s32PendingMappingTriggerCntDown = 0;
  s_bPendingMappingTrigger = FALSE;
  s_bPendingDataPathTrigger = FALSE;
  s_s32HasLiveDataCnt = 0;
  s_bHasFirstPos = FALSE;
  // The mapper must be set up before the s_follow calls below, whose handlers change LiveMapper
  // and switch its display mode.
  U_LIVEMAPPER_vInit();
  U_LIVEMAPPER_vSetDefaults();
  LiveMapper.bBackToLocalUpdate = TRUE;
  double lat = 0.0, lon = 0.0;
  T_DEPTHORA_LIVE_vGetChartPos(&lat, &lon);
  U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
  s_publish();
  // Comes after the pending flags were cleared, since applying CDPL can set the data-path trigger
  // again.
  s_follow(FCC("CDPL"), false, true);
  // Not applied at start: that would run s_saveLocation with its log switch and file move, which
  // only a later change should do.
  s_follow(FCC("SACS"), true, false);
  s_follow(FCC("SACM"), false, true);
  s_follow(FCC("SACC"), false, false);
  s_follow(FCC("SACP"), false, true);
  s_follow(FCC("SCLO"), false, false);
  // the offset read at start is not applied until the item next changes
  LiveMapper.fDptOffset = 0.0f;
  s_follow(FCC("SACR"), true, true);
  s_follow(FCC("SCQC"), true, true);
  s_follow(FCC("SCQL"), true, true);
  s_follow(FCC("SCQP"), true, true);
  s_follow(FCC("SABT"), true, false);
  s_follow(FCC("SACG"), true, false);
  U_LIVEMAPPER_vGetDataValsMax(&s_fMaxDpt, &s_fMaxBT);
  // The current value is not fetched, so s_eCurrentState stays STATE_STARTUP until a CCST change
  // arrives.
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_DEPTHORA_LIVE, TRUE, FALSE, FALSE);
}

static void s_mail(void)
{
  // Empties the mailbox at each wake-up. Each message is given back whatever its command, and only
  // after the handler has finished reading from it.
  while (RTXCMSG* mail = L_MBOX_Receive(M_DEPTHORA_LIVE)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
    if (g->Cmd == CMD_ID_NEW_DATA) {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)mail;
      T_DEPTHORA_LIVE_vHandleNewData(m->FourCharId, m->dbValue.u32Val, m->bValid);
    } else if (g->Cmd == CMD_ID_RESET_POS) {
      T_DEPTHORA_LIVE_vSetDefaultSettings(TRUE);
    }
    H_MEMORY_vDumpMail(mail);
  }
}

// Mail, ticks, simulation and message removal all run on this one thread, one after another, so
// the task's plain static fields need no lock.
void T_DEPTHORA_LIVE_vMain(void)
{
  s_taskThread = std::this_thread::get_id();
  s_bTaskRunning = true;
  s_init();
  // The zero ends the list for L_SEMA_WaitMultiple.
  static const SEMA waits[] = {SEMA_MBOX_DEPTHORALIVE, SEMA_TIMER_DPL_UPDATE, SEMA_TIMER_DPL_MSG, SEMA_TIMER_DPL_SIM, 0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_MBOX_DEPTHORALIVE) {
      s_mail();
    } else if (s == SEMA_TIMER_DPL_MSG) {
      T_DEPTHORA_LIVE_vRemoveMessage();
    } else if (s == SEMA_TIMER_DPL_UPDATE) {
      T_DEPTHORA_LIVE_vHandleTimer();
    } else if (s == SEMA_TIMER_DPL_SIM) {
      T_DEPTHORA_LIVE_vHandleSimDataTimer();
    }
  }
}
