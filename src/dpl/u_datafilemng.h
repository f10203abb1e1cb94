// The sounding store: every sounding the live depth map is drawn and gridded from, in memory,
// and the logs and index of the live-mapping data directory on internal storage or a card.
// The active log takes the soundings being recorded, one power-safe record at a time; a closed
// active log becomes a dated log listed in the index with its box; stored soundings around a
// centre are loaded back into the "add" arrays.
//
// The store has no lock: every call comes from the live-mapping task (other tasks hand their
// requests to that task). The manager and the gridder read the arrays of DataFileMng directly.
#pragma once

#include "h_fs.h"
#include "l_types.h"
#include "u_dqformat.h"

constexpr int DATAFILEMNG_ACTIVE_MAX = 36000;  // ten hours at one sounding a second
constexpr int DATAFILEMNG_ADD_MAX = 432000;    // twelve times as many loaded soundings

// Which data take part in a load.
typedef enum {
  DEPTHORA_DATA_USE_MODE_LOCAL = 1,
  DEPTHORA_DATA_USE_MODE_SOCIAL = 2,
  DEPTHORA_DATA_USE_MODE_SOCIAL_LOCAL = 3,
  DEPTHORA_DATA_USE_MODE_SOCIAL_1W_LOCAL = 4,
  DEPTHORA_DATA_USE_MODE_SOCIAL_2W_LOCAL = 5,
} DEPTHORA_DATA_USE_MODE;

typedef struct tag_DataFileMng_Struct {
  double dActiveLogLat[DATAFILEMNG_ACTIVE_MAX];
  double dActiveLogLong[DATAFILEMNG_ACTIVE_MAX];
  double dSimLogLat[DATAFILEMNG_ACTIVE_MAX];
  double dSimLogLong[DATAFILEMNG_ACTIVE_MAX];
  double dAddLat[DATAFILEMNG_ADD_MAX];
  double dAddLong[DATAFILEMNG_ADD_MAX];
  double dLoadLatMax, dLoadLatMin, dLoadLongMax, dLoadLongMin;  // load box, also the delete box
  double dLatCursor, dLongCursor;                                // centre of the delete circle
  double dSquareRadius;                                          // m2
  double dRadius;                                                // m
  double ddLat2m, ddLong2m;  // metres per degree at the delete centre
  double dLatLastAddLoad, dLongLastAddLoad;
  float fActiveLogDpt[DATAFILEMNG_ACTIVE_MAX];
  float fActiveLogHardness[DATAFILEMNG_ACTIVE_MAX];  // -1 none
  float fActiveLogWeed[DATAFILEMNG_ACTIVE_MAX];      // -1 none
  float* pfActiveLogBT;  // fActiveLogHardness or fActiveLogWeed
  U32 u32ActiveLogTimeStampms[DATAFILEMNG_ACTIVE_MAX];
  float fSimLogDpt[DATAFILEMNG_ACTIVE_MAX];
  float fAddDpt[DATAFILEMNG_ADD_MAX];  // -1 none
  float fAddBT[DATAFILEMNG_ADD_MAX];   // -1 none
  S32 s32ActiveLogIndex;
  S32 s32SimLogIndex, s32SimLogMax;
  S32 s32AddIndex;
  S32 s32AddDataSize;  // 20 x the records of the valid dated logs the current load examined
  S32 s32AddDataPointsFromFileBeforeSD;
  S32 s32AddDataPointsFromSocial;
  S32 s32FilesRead;
  S32 s32ReqestedDataMode, s32InUseDataMode;  // DEPTHORA_DATA_USE_MODE
  U32 u32ConditionalLoadTs;  // dated logs started before this give no depths
  U8 u8HeaderBuffer8[DQLOG_HEADER_SIZE];
  U8 u8SampleBuffer8[DQLOG_RECORD_SIZE_MAX];
  U8 u8MultiSampleBuffer8[2000];
  U8 u8SubHeaderBuffer8_V1[DQLOG_SUBHEADER_SIZE];
  BOOLEAN bHasNewData;          // cleared by the live-map manager
  BOOLEAN bActiveLogRestarted;  // cleared by the live-map manager
  S32 s32UseShoreLine;          // 0 none, 1 automatic, 2 by source
  S32 s32UseCoastrim, s32UseCrowdeep, s32UseDqPc;
  char cBasePath[DQLOG_PATH_SIZE];  // the data directory, with a trailing "/"
  char cActiveLogPath[DQLOG_PATH_SIZE];
  char cLoadLogPath[DQLOG_PATH_SIZE];
  int fpActiveLogFile;  // the open active log, or -1
  int fpLoadLogFile;    // the one descriptor of every other file read or written, or -1
  BOOLEAN bGetSLFromLocal;
  S32 nSLcnt;
  KORVEL_DIR* dp;  // the data directory as the staged load walks it
  KORVEL_DIRENT* dirp;
  volatile BOOLEAN bLoaderCancelFlag;  // set by another task to stop a load
  U32 u32LoadStartTime, u32LoadEndTime;
  S32 s32BTDataSelector;  // 0 none, 1 hardness, 2 vegetation
  float fBTGain;          // linear
} DataFileMng_Struct;

typedef struct tag_DataFileMng_IndexStruct {
  U8 u8SyncIndexTable[DQINDEX_ENTRIES_MAX];
  U64 u64HashIndexTable[DQINDEX_ENTRIES_MAX];
  double dBBIndexTable[4 * DQINDEX_ENTRIES_MAX];  // latitude min, max, longitude min, max
  S32 s32IndexSize;
  S32 s32LastLookupIndex;
  volatile BOOLEAN bHasIndex;
  BOOLEAN bIndexSyncRequired;
  BOOLEAN bIndexOverrun;
} DataFileMng_IndexStruct;

extern DataFileMng_Struct DataFileMng;
extern DataFileMng_IndexStruct DataFileMng_Index;

// The navigation task's live-mapping layer menus, updated after every choice of the data
// directory; installed at start-up (none: nothing is updated).
typedef struct tag_DATAFILEMNG_NAV_CALLS {
  void (*pfnUpdateFloatingLayerMenu)(void);
  void (*pfnUpdateLayerMenu)(void);
} DATAFILEMNG_NAV_CALLS;
void U_DATAFILEMNG_vSetNavCalls(const DATAFILEMNG_NAV_CALLS* pCalls);

// The shoreline and shared-data services a load and a data-directory choice use: the chart's
// shoreline facade and the shared-data manager, unless a test installs others.
typedef struct tag_DATAFILEMNG_SOURCES {
  BOOLEAN (*pfnCoastrimSLAviable)(void);
  BOOLEAN (*pfnPrepareSLTiling)(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
  S32 (*pfnGetSL)(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                  S32 s32AddBufferSize);
  BOOLEAN (*pfnHasDQSocialData)(void);
  S32 (*pfnEnumerateTiles)(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
  BOOLEAN (*pfnLoadNextTileFile)(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                                 S32* ps32AddIndex, S32 s32AddBufferSize, BOOLEAN bGetSL);
} DATAFILEMNG_SOURCES;
// Tests only: the services to use instead (null: the real ones).
void U_DATAFILEMNG_vSetSourcesForTest(const DATAFILEMNG_SOURCES* pSources);

// Store, active log and dated logs.
void U_DATAFILEMNG_vInit(void);
void U_DATAFILEMNG_vExit(void);
// -1 internal storage, 0 or 1 the card in that slot (the simulation directory in simulation).
void U_DATAFILEMNG_vSetActiveLogPath(S32 s32DeviceNum);
S32 U_DATAFILEMNG_s32GetCurrentDeviceNum(void);
void U_DATAFILEMNG_vSetCurrentDeviceNum(S32 s32DeviceNum);
// Makes the data directory when missing and sets today's next sequence number from it.
void U_DATAFILEMNG_vFindNextSequence(const char* cPath);
// The next sequence number of the date "%02d%02d%02d" in the directory.
void U_DATAFILEMNG_vVerifyNextSequence(const char* cPath, const char* cSearchString);
S32 U_DATAFILEMNG_s32GetNextSequence(void);
// Ends the active log as a dated log and starts a new one; FALSE when none could be opened
// (soundings then go to memory only).
BOOLEAN U_DATAFILEMNG_bStartNewLog(void);
BOOLEAN U_DATAFILEMNG_bAddPointToActiveLog(double dLat, double dLong, float fDpt, float fHardness, float fWeed);
// Turns the active log into a dated log: FALSE when there was none, it held no sounding, or no
// dated log could be written (the active log is then kept for the next start).
BOOLEAN U_DATAFILEMNG_bCheckTransferLog(void);
void U_DATAFILEMNG_vMoveFilesToMMC(void);
void U_DATAFILEMNG_vRemoveAllInternalFiles(void);
void U_DATAFILEMNG_vClearAllData(void);
void U_DATAFILEMNG_vClearAddData(void);
S32 U_DATAFILEMNG_s32GetSavedDataInSec(void);
void U_DATAFILEMNG_vSetBTDataType(U32 u32DBValue);
void U_DATAFILEMNG_vSetBTGain(S32 s32DBValue);
void U_DATAFILEMNG_vSetUseShoreline(S32 s32DBValue);
void U_DATAFILEMNG_vSetUseCoastrimCard(S32 s32DBValue);
void U_DATAFILEMNG_vSetUseCrowdeepData(S32 s32DBValue);
void U_DATAFILEMNG_vSetUseDqPcData(S32 s32DBValue);
BOOLEAN U_DATAFILEMNG_bVerifyDqu(const char* pcName);

// Simulation mode: the built-in track replayed around a chosen start; no file is touched.
void U_DATAFILEMNG_vSetSimulationMode(BOOLEAN bSimulation);
BOOLEAN U_DATAFILEMNG_bGetSimulationMode(void);
void U_DATAFILEMNG_vSetSimulationPosition(double dLat, double dLong);
void U_DATAFILEMNG_vGetSimulationPosition(double* pdLat, double* pdLong);
void U_DATAFILEMNG_vInitSimulation(void);
BOOLEAN U_DATAFILEMNG_bGetNextSimulationData(double* pdLat, double* pdLong, float* fDepth);

// Loading stored soundings around a centre: set-up, reading calls that each stop after a budget
// in ms and go on where they stopped (TRUE once all is read), closing (TRUE when anything was
// loaded). Another task may set bLoaderCancelFlag at any time.
BOOLEAN U_DATAFILEMNG_bLoadAddData_Setup(double dSetLat, double dSetLong);
BOOLEAN U_DATAFILEMNG_bLoadAddData_GetFiles(U32 u32TimeOut);
BOOLEAN U_DATAFILEMNG_bLoadAddData_Finalize(void);
// Reads one dated log of the data directory into the loaded arrays; TRUE when it was read.
BOOLEAN U_DATAFILEMNG_bLoadAddDataFromFile(const char* cPath);
// The own logs around a centre in one call: no index, no shared data, no shoreline.
BOOLEAN U_DATAFILEMNG_bLoadAddData(double dSetLat, double dSetLong);

// Deleting soundings inside a circle (diameter in metres, radius at most 26 m) from the active
// log, the loaded own soundings and the dated logs; the number removed from memory.
S32 U_DATAFILEMNG_s32DeleteData(double dLat, double dLong, double dDiameter);
void U_DATAFILEMNG_vSetCursor(double dLat, double dLong, double dDiameter);
BOOLEAN U_DATAFILEMNG_bIsWithinCursor(double dLat, double dLong);
S32 U_DATAFILEMNG_s32DeleteDataFromActiveLog(double dLat, double dLong, double dDiameter);
S32 U_DATAFILEMNG_s32DeleteDataFromAddData(double dLat, double dLong, double dDiameter);
// Rewrites one dated log without its records inside the circle; the number removed.
S32 U_DATAFILEMNG_s32DeleteDataFromFile(const char* cPath);

// Index of the dated logs.
void U_DATAFILEMNG_vManageIndex(void);
BOOLEAN U_DATAFILEMNG_bLoadIndex(void);
BOOLEAN U_DATAFILEMNG_bCreateIndex(void);
void U_DATAFILEMNG_vSyncIndex(void);
BOOLEAN U_DATAFILEMNG_bRealignIndex(void);
BOOLEAN U_DATAFILEMNG_bSaveIndex(void);
BOOLEAN U_DATAFILEMNG_bLoadBBoxFromFile(const char* strPath, S32 s32SetIndex);
U64 U_DATAFILEMNG_u64GetStrHash(const char* strPath);
S32 U_DATAFILEMNG_s32GetHash2TableIndex(U64 hash);
BOOLEAN U_DATAFILEMNG_bVerifyIndexBBox(S32 s32Index);
