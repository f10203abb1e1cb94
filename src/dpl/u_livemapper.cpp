// The live-map manager (see the header): the centre and its frame, the request-and-action
// machine run one bounded step a call, re-centring on the boat or the chart, deletion, the
// cursor test over the shared grid and the entry of follow-the-contour requests.
#include "u_livemapper.h"

#include <math.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "gp_navig.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_depthora_live_int.h"
#include "u_datafilemng.h"
#include "u_mapgenerator.h"

// Keeps the live map centred and current by turning requests into actions that run in short
// slices. Other tasks queue requests or leave a chart centre under a mutex, and the live-mapping
// task takes them up. A trigger stores a position and an action request in LiveMapper;
// U_LIVEMAPPER_bUpdateManager turns it into a centre, a frame and a load, followed by gridding
// tile by tile or by drawing raw soundings. When no mapping runs, the same call works new
// soundings into the display. The cursor test and the contour search hold RES_DPL_BUFFER while
// they use the shared grid.
LiveMapper_Struct LiveMapper;

// Tiles tried since the display was last refreshed for a pass carried over from an earlier call;
// s_mapping only asks whether it is above zero.
static S32 s_s32IsMappingBefore;
// A chart centre is waiting for the live-mapping task.
static std::atomic<BOOLEAN> s_bChartCancel{FALSE};

static constexpr double kLatPerMetre = 8.99462786704589e-06;
// Metres along 180 degrees of a great circle; kLatPerMetre is 180 divided by this.
static constexpr double kMetresPerHalfCircle = 20011945.203366984;
// Time in milliseconds given to one loading or gridding step. A call that finishes a load and goes
// on to grid can use it twice.
static constexpr U32 kSliceMs = 80;

static double s_longPerMetre(double dLat) { return 180.0 / (cos(dLat * M_PI / 180.0) * kMetresPerHalfCircle); }

void U_LIVEMAPPER_vInit(void)
{
  LiveMapper_Struct& m = LiveMapper;
  // No real latitude, so the position cannot pass for a true one before the first sounding or
  // centre sets it.
  m.dCurrentLat = 1000.0;
  m.s32MappingLocation = DEPTHORA_MAPPING_LOCATION_AUTO;
  m.s32DisplayMap = 1;
  m.s32DataUsage = 1;
  m.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_NULL;
  m.s16MapperCurrentAction = DEPTHORA_MAPPING_CURRENTACTION_NULL;
  m.bHasBeenRendered = FALSE;
  m.bLocalUpdate = TRUE;
  m.bBackToLocalUpdate = m.bMapDisplayed = m.bIsMapping = m.bAutoTurnOnMapDisplay = FALSE;
  m.bCPosSet = m.bInitRawDataDisplay = m.bUseDptOffset = FALSE;
  m.fDptOffset = 0.0f;
  s_s32IsMappingBefore = 0;
  s_bChartCancel = FALSE;
  U_MAPGENERATOR_vInit();
  U_DATAFILEMNG_vInit();
}

// Resets the three user settings only; the centre, a running action and the display flags stay as
// they are.
void U_LIVEMAPPER_vSetDefaults(void)
{
  LiveMapper.s32MappingLocation = DEPTHORA_MAPPING_LOCATION_AUTO;
  LiveMapper.s32DisplayMap = 1;
  LiveMapper.s32DataUsage = 1;
}

void U_LIVEMAPPER_vGetDataValsMax(float* pfDpt, float* pfBT)
{
  if (pfDpt) *pfDpt = 409.0f;
  if (pfBT) *pfBT = 3276.0f;
}

BOOLEAN U_LIVEMAPPER_bCreateLog(void) { return U_DATAFILEMNG_bStartNewLog(); }

// ---- Requests of other tasks ----

static std::mutex s_reqMutex;
static std::condition_variable s_reqDone;
// This queue, the counters, the close result and s_eTaken are all guarded by s_reqMutex.
static std::deque<DPL_REQUEST> s_requests;
static U64 s_u64Posted, s_u64Served;  // tickets: requests queued and requests done
static U64 s_u64CloseTicket;          // the close log served last, and its result
static BOOLEAN s_bCloseResult;
// Kind of the request being served, kept from U_LIVEMAPPER_bTakeRequest to
// U_LIVEMAPPER_vRequestDone, so one request must be finished before the next is taken.
static DPL_REQUEST_KIND s_eTaken;

// Returns the ticket of the queued request, counted from 1, or 0 when it was refused. In a full
// queue only a deletion gives way; if none is waiting, the new request is turned down.
static U64 s_post(const DPL_REQUEST& r)
{
  std::lock_guard<std::mutex> lock(s_reqMutex);
  if ((S32)s_requests.size() >= DPL_REQUESTS_MAX) {
    for (auto it = s_requests.begin(); it != s_requests.end(); ++it)
      if (it->eKind == DPL_REQUEST_DELETE) {
        s_requests.erase(it);
        // The dropped deletion has used up a ticket, so it counts as served; otherwise the served
        // count would never reach the tickets given out last.
        s_u64Served++;
        log_me("[%d]%s: request queue full, oldest deletion dropped\n", __LINE__, __func__);
        break;
      }
    if ((S32)s_requests.size() >= DPL_REQUESTS_MAX) return 0;
  }
  s_requests.push_back(r);
  return ++s_u64Posted;
}

BOOLEAN U_LIVEMAPPER_bPostRequest(const DPL_REQUEST* pRequest)
{
  if (!pRequest) return FALSE;
  return s_post(*pRequest) != 0 ? TRUE : FALSE;
}

// Returns the number waiting, which can exceed s32Max; only the first s32Max are copied, and a
// null pOut just counts. The request being served has already left the queue and is not included.
S32 U_LIVEMAPPER_s32PendingRequests(DPL_REQUEST* pOut, S32 s32Max)
{
  std::lock_guard<std::mutex> lock(s_reqMutex);
  S32 n = 0;
  for (const DPL_REQUEST& r : s_requests) {
    if (pOut && n < s32Max) pOut[n] = r;
    n++;
  }
  return n;
}

// Each TRUE must be followed by U_LIVEMAPPER_vRequestDone, or the served count falls behind and
// U_LIVEMAPPER_bCloseLog waits out its time.
BOOLEAN U_LIVEMAPPER_bTakeRequest(DPL_REQUEST* pOut)
{
  std::lock_guard<std::mutex> lock(s_reqMutex);
  if (s_requests.empty()) return FALSE;
  *pOut = s_requests.front();
  s_requests.pop_front();
  s_eTaken = pOut->eKind;
  return TRUE;
}

void U_LIVEMAPPER_vRequestDone(BOOLEAN bResult)
{
  {
    std::lock_guard<std::mutex> lock(s_reqMutex);
    s_u64Served++;
    // The close is filed under the served count just reached, which U_LIVEMAPPER_bCloseLog
    // compares with its own ticket.
    if (s_eTaken == DPL_REQUEST_CLOSE_LOG) s_u64CloseTicket = s_u64Served, s_bCloseResult = bResult;
  }
  // Notified after the lock is released, so a woken waiter does not run straight into it.
  s_reqDone.notify_all();
}

void U_LIVEMAPPER_vDropRequests(void)
{
  std::lock_guard<std::mutex> lock(s_reqMutex);
  // Dropped requests count as served to keep the two counters in step: with three waiting, the
  // served count rises by three.
  s_u64Served += s_requests.size();
  s_requests.clear();
}

BOOLEAN U_LIVEMAPPER_bCloseLog(void)
{
  // Waiting here from within the live-mapping task would block the task that serves the queue, so
  // the close is done directly.
  if (T_DEPTHORA_LIVE_bInTaskOrAlone()) return U_DATAFILEMNG_bCheckTransferLog();
  DPL_REQUEST r = {DPL_REQUEST_CLOSE_LOG, 0.0, 0.0, 0.0};
  const U64 ticket = s_post(r);
  if (ticket == 0) return FALSE;
  std::unique_lock<std::mutex> lock(s_reqMutex);
  // requests are served in order: the close is done once the served count reaches its ticket
  if (!s_reqDone.wait_for(lock, std::chrono::seconds(5), [&] { return s_u64Served >= ticket; })) {
    log_me("[%d]%s: close of the log not taken up in time\n", __LINE__, __func__);
    return FALSE;
  }
  return s_u64CloseTicket == ticket ? s_bCloseResult : FALSE;
}

// ---- Soundings and triggers ----

BOOLEAN U_LIVEMAPPER_bProcessNewData(double dLat, double dLong, float fDpt, float fHardness, float fWeed)
{
  // The position is taken even if the sounding is not stored, since re-centring depends on it.
  LiveMapper.dCurrentLat = dLat;
  LiveMapper.dCurrentLong = dLong;
  // The log receives the corrected depth: a reading of 5.0 with offset 0.5 is stored as 4.5.
  if (LiveMapper.bUseDptOffset) fDpt -= LiveMapper.fDptOffset;
  return U_DATAFILEMNG_bAddPointToActiveLog(dLat, dLong, fDpt, fHardness, fWeed);
}

// Asks for a load around the current position; s_takeRequest makes it the centre on the next
// update. A request not yet taken up is replaced.
void U_LIVEMAPPER_vSetAutoTrigger(void)
{
  LiveMapper_Struct& m = LiveMapper;
  // Local updates pause until the new map has been worked on. The note is made only when they were
  // running, so a second trigger neither loses it nor switches on updates that were off.
  if (m.bLocalUpdate) {
    m.bLocalUpdate = FALSE;
    m.bBackToLocalUpdate = TRUE;
  }
  m.s16MapperActionRequest = m.s32DisplayMap == 1 ? DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP
                                                  : DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA;
  log_me("[%d]%s: setting new MC, action: %d\n", __LINE__, __func__, (int)m.s16MapperActionRequest);
  m.dClickLat = m.dCurrentLat;
  m.dClickLong = m.dCurrentLong;
}

void U_LIVEMAPPER_vUpdateCenterPosition(double dLat, double dLong)
{
  LiveMapper.dCurrentLat = dLat;
  LiveMapper.dCurrentLong = dLong;
  U_LIVEMAPPER_vSetAutoTrigger();
}

// Far from the centre in force: more than 1.25 sub-tile pitches off in either direction.
static bool s_farFromCentre(double dLat, double dLong)
{
  return fabs(dLat - LiveMapper.dSetLat) > 1.25 * MapGenerator.dMapGridLatStep ||
         fabs(nv_Coangle(dLong - LiveMapper.dSetLong)) > 1.25 * MapGenerator.dMapGridLongStep;
}

void U_LIVEMAPPER_vAutomationManager(void)
{
  const LiveMapper_Struct& m = LiveMapper;
  // A load in progress is left to finish; a trigger on each call would set it up again from its
  // start.
  if (m.s16MapperCurrentAction != DEPTHORA_MAPPING_CURRENTACTION_NULL) return;
  if (m.s32MappingLocation == DEPTHORA_MAPPING_LOCATION_AUTO) {
    // With the automatic location the map follows the boat, but a running mapping is completed at
    // its old centre however far the boat has moved.
    if (m.bCPosSet && (m.bIsMapping || !s_farFromCentre(m.dCurrentLat, m.dCurrentLong))) return;
  } else if (m.bCPosSet) {
    return;
  }
  U_LIVEMAPPER_vSetAutoTrigger();
}

// The chart centre as the live-mapping task weighs it: not while recording with live data nor
// with the manual location, nor near the centre in force.
static BOOLEAN s_chartCentre(double dLat, double dLong)
{
  if ((s_bDepthoraOn && s_s32HasLiveDataCnt != 0) || LiveMapper.s32MappingLocation == DEPTHORA_MAPPING_LOCATION_MANUAL)
    return FALSE;
  log_me("[%d]%s: chart calling... \n", __LINE__, __func__);
  // Without a centre in force there is nothing to be near to, so the first chart centre skips the
  // distance test.
  if (LiveMapper.bCPosSet && !s_farFromCentre(dLat, dLong)) return FALSE;
  log_me("[%d]%s: chart calling 2. \n", __LINE__, __func__);
  T_DEPTHORA_LIVE_vSetChartPos(dLat, dLong);
  // The cancel only stops the present work. The new centre has been handed to the task above and
  // waits for the pending trigger, whose countdown each accepted centre sets back to 20.
  LiveMapper.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_CANCEL;
  // s_currentAction looks at this flag after a load and then prepares no mapping.
  DataFileMng.bLoaderCancelFlag = TRUE;
  s_s32PendingMappingTriggerCntDown = 20;
  s_bPendingMappingTrigger = TRUE;
  return TRUE;
}

// A chart centre handed over by the chart view, weighed on the task's next update.
static std::mutex s_chartMutex;
// Only the latest centre is kept; a newer one overwrites one not yet weighed.
static double s_dChartLat, s_dChartLong;

// From another task TRUE means only that the centre was handed over; the live-mapping task may
// still refuse it. Within the task the result is that of the weighing itself.
BOOLEAN U_LIVEMAPPER_vUpdateChartCenterPosition(double dLat, double dLong)
{
  if (!isfinite(dLat) || !isfinite(dLong)) return FALSE;
  if (T_DEPTHORA_LIVE_bInTaskOrAlone()) return s_chartCentre(dLat, dLong);
  std::lock_guard<std::mutex> lock(s_chartMutex);
  s_dChartLat = dLat, s_dChartLong = dLong;
  s_bChartCancel = TRUE;
  return TRUE;
}

void U_LIVEMAPPER_vTakeChartCentre(void)
{
  // The flag is cleared before the pair is read. A centre arriving in between sets it again and is
  // weighed once more on the next call, not lost.
  if (!s_bChartCancel.exchange(FALSE)) return;
  double lat, lon;
  {
    std::lock_guard<std::mutex> lock(s_chartMutex);
    lat = s_dChartLat, lon = s_dChartLong;
  }
  s_chartCentre(lat, lon);
}

BOOLEAN U_LIVEMAPPER_bIsMapping(void) { return LiveMapper.bIsMapping; }
BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void) { return s_bDepthoraOn.load(); }

// Needs dSetLat and dSetLong in place. The half width is in metres: a map size of 201 gives 100 +
// 0.5, about 0.000904 degrees of latitude to each side. The longitude scale of the centre is used
// for the whole frame.
void U_LIVEMAPPER_vSetMapFrame(void)
{
  LiveMapper_Struct& m = LiveMapper;
  const double h = (double)((MapGenerator.s16MapSize - 1) / 2) + 0.5;
  m.dSetLatMax = m.dSetLat + h * kLatPerMetre;
  m.dSetLatMin = m.dSetLat - h * kLatPerMetre;
  m.dSetLongMin = m.dSetLong - h * s_longPerMetre(m.dSetLat);
  m.dSetLongMax = m.dSetLong + h * s_longPerMetre(m.dSetLat);
}

// ---- The update cycle ----

static BOOLEAN s_addMapData(void)
{
  const DataFileMng_Struct& d = DataFileMng;
  // FALSE makes the callers pass over the tile. The data-mode flag is off in social mode, the same
  // case in which s_idle gives the raw drawing no points of the active log.
  return U_MAPGENERATOR_bAddMapData(d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt, d.pfActiveLogBT,
                                    d.s32ActiveLogIndex, d.dAddLat, d.dAddLong, d.fAddDpt, d.fAddBT, d.s32AddIndex,
                                    d.s32ReqestedDataMode != DEPTHORA_DATA_USE_MODE_SOCIAL,
                                    (U32)d.s32BTDataSelector);
}

// Undoes the pause made by U_LIVEMAPPER_vSetAutoTrigger, and does nothing when local updates were
// off before it.
static void s_resumeLocalUpdate(void)
{
  if (LiveMapper.bBackToLocalUpdate) {
    LiveMapper.bBackToLocalUpdate = FALSE;
    LiveMapper.bLocalUpdate = TRUE;
  }
}

// Runs the gridding pass for one slice and finalises it when done; TRUE when done.
static bool s_runSlice(void)
{
  // An unfinished pass must not be finalised; a later call that finds bThreadOn set runs its next
  // slice.
  if (!U_MAPGENERATOR_bTileMapper_V2_RunGridder((S32)kSliceMs)) return false;
  U_MAPGENERATOR_vTileMapper_V2_Finalize();
  return true;
}

static void s_takeRequest(void)
{
  LiveMapper_Struct& m = LiveMapper;
  switch (m.s16MapperActionRequest) {
    case DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP:
    case DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA:
      // The centre must be set before the frame and the load, which are both derived from it.
      m.dSetLat = m.dClickLat;
      m.dSetLong = m.dClickLong;
      m.bCPosSet = TRUE;
      U_LIVEMAPPER_vSetMapFrame();
      U_DATAFILEMNG_bLoadAddData_Setup(m.dSetLat, m.dSetLong);
      // The map of the old centre no longer counts; s_mapping turns the display on only once this
      // is set again.
      MapGenerator.bMapAvailable = FALSE;
      m.s16MapperCurrentAction = m.s16MapperActionRequest == DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP
                                     ? DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING
                                     : DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA;
      break;
    case DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_DATA:
      m.bMapDisplayed = FALSE;
      m.s16MapperCurrentAction = DEPTHORA_MAPPING_CURRENTACTION_NULL;
      // No files are read: s_idle draws the points already in memory when it next runs.
      m.bInitRawDataDisplay = TRUE;
      break;
    case DEPTHORA_MAPPING_ACTION_REQUEST_CANCEL:
      m.s16MapperCurrentAction = DEPTHORA_MAPPING_CURRENTACTION_NULL;
      U_MAPGENERATOR_vCancelMapping();
      m.bIsMapping = FALSE;
      break;
    default:
      break;
  }
  // Each request is acted on once, an unknown one included.
  m.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_NULL;
}

// The current action; false when the call must end here.
static bool s_currentAction(void)
{
  LiveMapper_Struct& m = LiveMapper;
  // Copied because the field is cleared when the load ends, while the choice between mapping and
  // raw display is still to come.
  const S16 action = m.s16MapperCurrentAction;
  if (action != DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING &&
      action != DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA &&
      action != DEPTHORA_MAPPING_CURRENTACTION_RELOAD_DATA)
    return true;
  log_me("[%d]%s: call U_DATAFILEMNG_bAddLoadData_GetFiles\n", __LINE__, __func__);
  // An unfinished load keeps its action and goes on next call. During a load for a new centre the
  // rest of the update still runs; during a reload it does not, so that call grids and draws
  // nothing from half-reloaded points.
  if (!U_DATAFILEMNG_bLoadAddData_GetFiles(kSliceMs)) return action != DEPTHORA_MAPPING_CURRENTACTION_RELOAD_DATA;
  U_DATAFILEMNG_bLoadAddData_Finalize();
  m.s16MapperCurrentAction = DEPTHORA_MAPPING_CURRENTACTION_NULL;
  // A reload renews only the points and keeps the centre and the tiles; a cancelled load starts no
  // mapping.
  if (action == DEPTHORA_MAPPING_CURRENTACTION_RELOAD_DATA || DataFileMng.bLoaderCancelFlag) return true;
  // Comes before the flags below, because the same call goes straight on to s_mapping or s_idle.
  U_MAPGENERATOR_vMappingPrepare(m.dSetLat, m.dSetLong);
  if (action == DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING) {
    m.bIsMapping = TRUE;
  } else {
    m.bMapDisplayed = FALSE;
    m.bInitRawDataDisplay = TRUE;
  }
  return true;
}

// Does one of three things a call: continues an open pass, ends the mapping when no tile is left,
// or starts the next tile that has data.
static void s_mapping(void)
{
  LiveMapper_Struct& m = LiveMapper;
  MapGenerator_Struct& g = MapGenerator;
  if (g.bThreadOn) {
    g.bThreadCancelFlag = FALSE;
    s_runSlice();
    s_resumeLocalUpdate();
    if (s_s32IsMappingBefore > 0) {
      s_s32IsMappingBefore = 0;
      U_MAPGENERATOR_bSetDplUpdated();
    }
    return;
  }
  if (g.s16TileNext >= g.s16TotalTiles) {
    m.bIsMapping = FALSE;
    log_me("[%d]%s: all tiles done!\n", __LINE__, __func__);
    U_MAPGENERATOR_bSetDplUpdated();
    s_resumeLocalUpdate();
    return;
  }
  // Tiles without data cost no gridding, so up to five are tried in one call. With tiles 3 and 4
  // empty, a call starting at 3 grids tile 5 and leaves 6 as the next.
  for (int tries = 0; tries < 5 && g.s16TileNext < g.s16TotalTiles; tries++) {
    s_s32IsMappingBefore++;
    g.s16TileProcessing = g.s16TileNext;
    // Advanced before the data is looked for, so an empty tile is not tried again.
    g.s16TileNext++;
    g.bLocalUpdate = FALSE;
    if (!s_addMapData()) continue;
    g.bThreadCancelFlag = FALSE;
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    if (s_runSlice()) U_MAPGENERATOR_bSetDplUpdated();
    break;
  }
  // The first tile alone does not switch the display on; a later one does, provided a map is
  // available.
  if (g.bMapAvailable && g.s16TileProcessing > 0) m.bMapDisplayed = TRUE;
}

static void s_idle(void)
{
  LiveMapper_Struct& m = LiveMapper;
  MapGenerator_Struct& g = MapGenerator;
  DataFileMng_Struct& d = DataFileMng;
  const bool bSharedOnly = d.s32ReqestedDataMode == DEPTHORA_DATA_USE_MODE_SOCIAL;
  // A one-time full drawing of the raw points, after which local updates take over whether or not
  // they ran before.
  if (m.bInitRawDataDisplay) {
    U_MAPGENERATOR_vDrawAllRawData(d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt, bSharedOnly ? 0 : d.s32ActiveLogIndex,
                                   d.dAddLat, d.dAddLong, d.fAddDpt, d.s32AddDataPointsFromFileBeforeSD,
                                   m.s32DataUsage == 1 ? TRUE : FALSE);
    m.bInitRawDataDisplay = FALSE;
    m.bBackToLocalUpdate = FALSE;
    m.bLocalUpdate = TRUE;
    U_MAPGENERATOR_bSetDplUpdated();
    return;
  }
  if (!m.bLocalUpdate) return;
  if (m.s32DisplayMap == 1) {
    // An open pass is finished first. bHasNewData stays set meanwhile, so soundings that arrive
    // during it are taken together in the next pass.
    if (g.bThreadOn) {
      if (s_runSlice()) U_MAPGENERATOR_bSetDplUpdated();
    } else if (d.bHasNewData && m.bCPosSet) {
      // Cleared before gridding, so a sounding added afterwards sets it again.
      d.bHasNewData = FALSE;
      g.bLocalUpdate = TRUE;
      if (U_MAPGENERATOR_bSetLUPos(m.dCurrentLat, m.dCurrentLong) && s_addMapData()) {
        g.bThreadCancelFlag = FALSE;
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        s_runSlice();
        U_MAPGENERATOR_bSetDplUpdated();
      }
      // The automatic switch-on happens once, and waits for an available map so that no empty one
      // is shown.
      if (m.bAutoTurnOnMapDisplay && g.bMapAvailable) {
        m.bAutoTurnOnMapDisplay = FALSE;
        m.bMapDisplayed = TRUE;
      }
    }
    return;
  }
  if (d.bHasNewData && m.bCPosSet) {
    U_MAPGENERATOR_vDrawLatestRawData(d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt, d.s32ActiveLogIndex);
    U_MAPGENERATOR_bSetDplUpdated();
  }
  // Cleared even without a centre, so such soundings are not drawn later by this step; the map
  // branch above keeps the flag until a centre is set.
  d.bHasNewData = FALSE;
}

// The order matters: a request sets the action, a restarted active log puts a reload in its place,
// and the action decides whether mapping or idle work follows. The result is TRUE on every path.
BOOLEAN U_LIVEMAPPER_bUpdateManager(void)
{
  LiveMapper_Struct& m = LiveMapper;
  if (m.s16MapperActionRequest > 0) s_takeRequest();
  if (DataFileMng.bActiveLogRestarted) {
    DataFileMng.bActiveLogRestarted = FALSE;
    // The points in memory belong to the former active log, so they are loaded again around the
    // same centre.
    U_DATAFILEMNG_bLoadAddData_Setup(m.dSetLat, m.dSetLong);
    m.s16MapperCurrentAction = DEPTHORA_MAPPING_CURRENTACTION_RELOAD_DATA;
  }
  if (!s_currentAction()) return TRUE;
  if (m.bIsMapping)
    s_mapping();
  else
    s_idle();
  return TRUE;
}

// ---- Display switches ----

void U_LIVEMAPPER_vSwitchDisplayMode(BOOLEAN bMap, BOOLEAN bRawReload)
{
  LiveMapper_Struct& m = LiveMapper;
  U_MAPGENERATOR_vCancelMapping();
  if (bMap) {
    U_MAPGENERATOR_vInvalidateBTLayer();
    log_me("[%d]%s: map display on\n", __LINE__, __func__);
    m.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP;
    m.s32DisplayMap = 1;
    // With the automatic location the map is made around the boat; otherwise the last requested
    // position is used again.
    if (m.s32MappingLocation == DEPTHORA_MAPPING_LOCATION_AUTO) m.dClickLat = m.dCurrentLat, m.dClickLong = m.dCurrentLong;
    return;
  }
  log_me("[%d]%s: raw display on\n", __LINE__, __func__);
  m.s32DisplayMap = 0;
  m.bIsMapping = FALSE;
  U_MAPGENERATOR_vCancelMapping();
  // With a reload the points come from the files again; without one those in memory are drawn.
  m.s16MapperActionRequest =
      bRawReload ? DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA : DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_DATA;
}

// Discards both layers but makes no request itself.
void U_LIVEMAPPER_vSwitchDQDisplayType(void)
{
  U_MAPGENERATOR_vCancelMapping();
  U_MAPGENERATOR_vInvalidateDQLayer();
  U_MAPGENERATOR_vInvalidateBTLayer();
}

// ---- Deletion and the cursor test ----

void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLong, double dDiameter)
{
  if (!isfinite(dLat) || !isfinite(dLong) || !isfinite(dDiameter)) return;
  const DPL_REQUEST r = {DPL_REQUEST_DELETE, dLat, dLong, dDiameter};
  U_LIVEMAPPER_bPostRequest(&r);
}

// The deletion itself, in the live-mapping task.
void U_LIVEMAPPER_vServeDelete(double dLat, double dLong, double dDiameter)
{
  // The area is widened by half, so a diameter of 10 deletes within 15. The points are redrawn
  // only when something was deleted.
  if (U_DATAFILEMNG_s32DeleteData(dLat, dLong, dDiameter * 1.5) > 0)
    LiveMapper.s16MapperActionRequest = DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_DATA;
}

BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLong, double dDiameter)
{
  if (!isfinite(dLat) || !isfinite(dLong) || !isfinite(dDiameter) || dDiameter < 0.0) return FALSE;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  const DQShmGrid_Struct& s = DQShmGrid;
  BOOLEAN found = FALSE;
  const double west = s.dLong[2], east = s.dLong[0], north = s.dLat[0], south = s.dLat[2];
  // Equal edges mean a grid without extent and would divide by zero below.
  if (s.bSurfaceIsRawData && east != west && north != south) {
    // The 1024.5 added here, less 1024 after the conversion, rounds to the nearest cell also a
    // little outside the grid: -3.2 becomes 1021.3, then 1021, then -3. Plain truncation would
    // round negative values towards zero.
    const double fx = nv_Coangle(dLong - west) * (double)DQSHM_SIZE / (east - west) + 1024.5;
    const double fy = (north - dLat) * (double)DQSHM_SIZE / (north - south) + 1024.5;
    const double half = floor(0.5 + dDiameter * 0.5);
    // Keeps the conversions to S32 in range; a NaN fails the test too.
    if (fabs(fx) < 1e7 && fabs(fy) < 1e7 && half < 1e7) {
      const S32 x = (S32)fx - 1024, y = (S32)fy - 1024, h = (S32)half;
      // The square is clipped to the grid, with x1 and y1 exclusive. A diameter of 3 gives h = 2
      // and five cells a side; a cursor well outside leaves an empty range and the answer FALSE.
      const S32 x0 = x - h > 0 ? x - h : 0, x1 = x + h + 1 < DQSHM_SIZE ? x + h + 1 : DQSHM_SIZE;
      const S32 y0 = y - h > 0 ? y - h : 0, y1 = y + h + 1 < DQSHM_SIZE ? y + h + 1 : DQSHM_SIZE;
      const S16(*buf)[DQSHM_SIZE] = U_MAPGENERATOR_pDepthHalf(s.s32CurrentArray);
      for (S32 i = x0; i < x1 && !found; i++)
        for (S32 j = y0; j < y1; j++)
          if (U_MAPGENERATOR_s16Depth(buf[i][j]) >= 0) {
            log_me("[%d]%s: found data at (%d,%d)\n", __LINE__, __func__, (int)i, (int)j);
            found = TRUE;
            break;
          }
    }
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return found;
}

// ---- Follow-the-contour ----

static float s_offset(void) { return LiveMapper.bUseDptOffset ? LiveMapper.fDptOffset : 0.0f; }

// Mode 1 searches depth contours only, 3 the BT contour and then depth, 4 depth and then BT, and
// other values BT only. The trace follows the search that found something; 0 means nothing was
// found or traced.
static S32 s_searchAndTrace(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode,
                            S32 s32BTDisplayMinRange)
{
  BOOLEAN found = FALSE;
  if (s32TraceMode == 4) found = U_MAPGENERATOR_bHasCloseContour(dLat, dLong, dContourIntervals, s_offset());
  if (!found && s32TraceMode != 1) found = U_MAPGENERATOR_bHasBTContour(dLat, dLong, s32BTDisplayMinRange);
  if (!found && (s32TraceMode == 1 || s32TraceMode == 3))
    found = U_MAPGENERATOR_bHasCloseContour(dLat, dLong, dContourIntervals, s_offset());
  if (found && U_MAPGENERATOR_bTraceFTCContour(dContourIntervals, s_offset())) return U_MAPGENERATOR_s32GetActiveTraceMode();
  return 0;
}

// The searches of the trace mode up to the first that finds, and its trace, under one hold of
// the grid so that the gridder cannot switch halves between them. The grid then goes to a task
// that waited for it: a caller tracing again at once would otherwise take it back before the
// woken gridder runs, and hold off its switches for seconds.
static S32 s_findAndTrace(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode, S32 s32BTDisplayMinRange)
{
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  const S32 mode = s_searchAndTrace(dLat, dLong, dContourIntervals, s32TraceMode, s32BTDisplayMinRange);
  L_MUTEX_UnlockToWaiter(RES_DPL_BUFFER);
  return mode;
}

S32 U_LIVEMAPPER_s32GetFTCContour(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode,
                                  S32 s32BTDisplayMinRange)
{
  // Runs before the position is checked, so even a call with an unusable position cancels the
  // mapping.
  U_MAPGENERATOR_vCancelMapping();
  log_me("[%d]%s: lat %f lon %f interval %f, s32TraceMode: %d, s32BTDisplayMinRange: %d\n", __LINE__, __func__, dLat,
         dLong, dContourIntervals, (int)s32TraceMode, (int)s32BTDisplayMinRange);
  if (!isfinite(dLat) || !isfinite(dLong)) return 0;
  return s_findAndTrace(dLat, dLong, dContourIntervals, s32TraceMode, s32BTDisplayMinRange);
}

BOOLEAN U_LIVEMAPPER_bExtendFTCContourSeg(double dLat, double dLong, S32 s32Section, double dOffsetm,
                                          double dContourIntervals)
{
  double lat = 0.0, lon = 0.0;
  if (!U_MAPGENERATOR_bGetOriginalPoint(dLat, dLong, &lat, &lon)) return FALSE;
  log_me("[%d]%s: original lat %f original long %f\n", __LINE__, __func__, lat, lon);
  // Read before the new search, whose trace may change the active mode. The search is repeated
  // with this mode at the original point, and the offset is then applied to the fresh contour.
  const S32 mode = U_MAPGENERATOR_s32GetActiveTraceMode();
  if (U_LIVEMAPPER_s32GetFTCContour(lat, lon, dContourIntervals, mode, 0) == 0 || mode <= 0) return FALSE;
  log_me("[%d]%s: find new contour\n", __LINE__, __func__);
  return U_MAPGENERATOR_bUpdateFTCContourSeg(s32Section, 1, dOffsetm);
}

// This and the two calls below pass straight on: unlike U_LIVEMAPPER_s32GetFTCContour they neither
// cancel a mapping nor take the grid here.
BOOLEAN U_LIVEMAPPER_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange)
{
  return U_MAPGENERATOR_bUpdateFTCContour(s32Section, dOffsetm, bOffsetChange);
}

BOOLEAN U_LIVEMAPPER_bExtendFTCContour(double dLat, double dLong, S32 s32Direction)
{
  return U_MAPGENERATOR_bExtendFTCContour(dLat, dLong, s32Direction);
}

BOOLEAN U_LIVEMAPPER_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm)
{
  return U_MAPGENERATOR_bUpdateFTCContourSeg(s32Section, s32Direction, dOffsetm);
}
