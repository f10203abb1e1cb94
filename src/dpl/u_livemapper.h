// The live-map manager: what the live depth map shows and when it is rebuilt. It keeps the
// boat's latest logged position, the centre asked for and the centre in force with its frame,
// and turns requests (load and grid around a new centre, show raw soundings, cancel) into
// actions worked in bounded steps, one per call of U_LIVEMAPPER_bUpdateManager from the
// live-mapping task. Finished maps take new soundings by local updates around the boat.
//
// Everything runs in the live-mapping task except the operations marked otherwise. Deletions
// and closing the log from other tasks become requests that task takes up, so the sounding
// store is only ever used from one thread.
#pragma once

#include "l_types.h"

typedef enum {
  DEPTHORA_MAPPING_ACTION_REQUEST_NULL = 0,
  DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA = 1,
  DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP = 2,
  DEPTHORA_MAPPING_ACTION_REQUEST_GEN_MAP = 3,
  DEPTHORA_MAPPING_ACTION_REQUEST_VOID = 4,
  DEPTHORA_MAPPING_ACTION_REQUEST_LU_ON = 5,
  DEPTHORA_MAPPING_ACTION_REQUEST_LU_OFF = 6,
  DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_MAP = 7,
  DEPTHORA_MAPPING_ACTION_REQUEST_SHOW_DATA = 8,
  DEPTHORA_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA = 9,
  DEPTHORA_MAPPING_ACTION_REQUEST_DELETE_POINT = 10,
  DEPTHORA_MAPPING_ACTION_REQUEST_CANCEL = 11,
} DEPTHORA_MAPPING_ACTION_REQUEST;

typedef enum {
  DEPTHORA_MAPPING_CURRENTACTION_NULL = 0,
  DEPTHORA_MAPPING_CURRENTACTION_VOID = 1,
  DEPTHORA_MAPPING_CURRENTACTION_START_MAPPING = 2,
  DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING = 3,
  DEPTHORA_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA = 4,
  DEPTHORA_MAPPING_CURRENTACTION_RELOAD_DATA = 5,
} DEPTHORA_MAPPING_CURRENTACTION;

typedef enum {
  DEPTHORA_MAPPING_LOCATION_MANUAL = 1,  // the first centre stays in force
  DEPTHORA_MAPPING_LOCATION_AUTO = 2,    // the centre follows the boat, or the chart when not recording
} DEPTHORA_MAPPING_LOCATION;

typedef struct {
  double dCurrentLat, dCurrentLong;  // latest logged sounding or given centre; 1000: none
  double dClickLat, dClickLong;      // centre asked for by the latest trigger
  double dSetLat, dSetLong;          // centre in force
  double dSetLatMin, dSetLongMin, dSetLatMax, dSetLongMax;  // its frame
  S32 s32MappingLocation;  // DEPTHORA_MAPPING_LOCATION
  S32 s32DisplayMap;       // 1 gridded map, 0 raw soundings
  S32 s32DataUsage;        // 1: the full raw redraw uses all data
  S16 s16MapperActionRequest;  // DEPTHORA_MAPPING_ACTION_REQUEST
  S16 s16MapperCurrentAction;  // DEPTHORA_MAPPING_CURRENTACTION
  BOOLEAN bHasBeenRendered;
  BOOLEAN bLocalUpdate;        // new soundings go to the finished map
  BOOLEAN bBackToLocalUpdate;  // local updating resumes when the rebuild ends
  BOOLEAN bMapDisplayed;
  BOOLEAN bIsMapping;
  BOOLEAN bAutoTurnOnMapDisplay;
  BOOLEAN bCPosSet;  // a centre is in force
  BOOLEAN bInitRawDataDisplay;
  BOOLEAN bUseDptOffset;
  float fDptOffset;  // metres, subtracted from each logged depth
} LiveMapper_Struct;

extern LiveMapper_Struct LiveMapper;

void U_LIVEMAPPER_vInit(void);
void U_LIVEMAPPER_vSetDefaults(void);
void U_LIVEMAPPER_vGetDataValsMax(float* pfDpt, float* pfBT);
BOOLEAN U_LIVEMAPPER_bCreateLog(void);
// Any task: from another one while the live-mapping task runs, the close is handed to that task
// and waited for (at most a few seconds; FALSE when it did not happen in time).
BOOLEAN U_LIVEMAPPER_bCloseLog(void);
BOOLEAN U_LIVEMAPPER_bProcessNewData(double dLat, double dLong, float fDpt, float fHardness, float fWeed);
void U_LIVEMAPPER_vAutomationManager(void);
void U_LIVEMAPPER_vSetAutoTrigger(void);
void U_LIVEMAPPER_vUpdateCenterPosition(double dLat, double dLong);
// Any task (the chart view): the chart centre moved; TRUE when the map will follow it.
BOOLEAN U_LIVEMAPPER_vUpdateChartCenterPosition(double dLat, double dLong);
BOOLEAN U_LIVEMAPPER_bUpdateManager(void);
BOOLEAN U_LIVEMAPPER_bIsMapping(void);
// Any task.
BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void);
void U_LIVEMAPPER_vSwitchDisplayMode(BOOLEAN bMap, BOOLEAN bRawReload);
void U_LIVEMAPPER_vSwitchDQDisplayType(void);
// Any task: deletes the soundings within the circle (diameter in metres) and redraws the raw
// soundings when any went; handed to the live-mapping task.
void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLong, double dDiameter);
// Any task: TRUE when the shared grid shows a raw sounding within the square of dDiameter cells
// around the position.
BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLong, double dDiameter);
void U_LIVEMAPPER_vSetMapFrame(void);
// Follow-the-contour, from the navigation task: the contour tracer on the current grid.
S32 U_LIVEMAPPER_s32GetFTCContour(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode,
                                  S32 s32BTDisplayMinRange);
BOOLEAN U_LIVEMAPPER_bExtendFTCContourSeg(double dLat, double dLong, S32 s32Section, double dOffsetm,
                                          double dContourIntervals);
BOOLEAN U_LIVEMAPPER_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange);
BOOLEAN U_LIVEMAPPER_bExtendFTCContour(double dLat, double dLong, S32 s32Direction);
BOOLEAN U_LIVEMAPPER_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm);

// ---- Requests of other tasks, taken up by the live-mapping task ----
typedef enum {
  DPL_REQUEST_DELETE = 1,       // delete around (dLat, dLong) with dDiameter
  DPL_REQUEST_CLOSE_LOG = 2,    // close the active log
  DPL_REQUEST_ICE_MARK = 3,     // an ice-fishing mark
  DPL_REQUEST_DELETE_FULL = 4,  // empty the internal store and record afresh
} DPL_REQUEST_KIND;

typedef struct {
  DPL_REQUEST_KIND eKind;
  double dLat, dLong, dDiameter;
} DPL_REQUEST;

enum { DPL_REQUESTS_MAX = 64 };

// Queues a request (the oldest deletion is dropped when the queue is full); FALSE when none
// could be queued.
BOOLEAN U_LIVEMAPPER_bPostRequest(const DPL_REQUEST* pRequest);
// The requests waiting, oldest first (up to s32Max copied); the count.
S32 U_LIVEMAPPER_s32PendingRequests(DPL_REQUEST* pOut, S32 s32Max);
// Live-mapping task: the oldest request, taken off the queue; FALSE when none waits.
BOOLEAN U_LIVEMAPPER_bTakeRequest(DPL_REQUEST* pOut);
// Live-mapping task: the request taken last was done (bResult: a close's result).
void U_LIVEMAPPER_vRequestDone(BOOLEAN bResult);
// Tests: forgets the queued requests.
void U_LIVEMAPPER_vDropRequests(void);
