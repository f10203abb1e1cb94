// The live-map gridder and the shared depth grid. Soundings (position, depth, bottom-type value)
// become a one-metre grid of 1015 x 1015 cells around a centre, worked sub-tile by sub-tile
// (5 x 5 sub-tiles of 203 cells in a spiral from the centre, each in a 209 x 209 array with 3
// cells of overlap) in time slices, or in a small window around the boat (local update), and
// published in the shared grid the chart's live-map overlay reads. The raw display paints the
// soundings themselves into the shared grid as 3 x 3 blocks.
//
// Everything runs in the live-mapping task except U_MAPGENERATOR_vCancelMapping (any task) and
// the readers of DQShmGrid, which hold RES_DPL_BUFFER as every writer of it does.
#pragma once

#include "l_types.h"

enum {
  MAPGEN_SUBARRAY = 209,  // worked sub-tile cells per side: 203 + 2 x 3
  MAPGEN_MAP_SIZE = 1015,
  MAPGEN_SUBTILE = 203,
  MAPGEN_SUBTILES = 5,
  MAPGEN_OVERLAP = 3,
  MAPGEN_TILES = 25,
  MAPGEN_POINTS = 36000,
  MAPGEN_WEIGHTS = 11300,
  MAPGEN_TILE_CANCELLED = 1000,
  DQSHM_SIZE = 1024,
};

typedef enum {
  DEPTHORA_DATA_ARRAY_INVALID = -1,
  DEPTHORA_DATA_ARRAY_0 = 0,
  DEPTHORA_DATA_ARRAY_1 = 1,
} DEPTHORA_DATA_ARRAY;

typedef struct {
  S16 s16SubArrayA[MAPGEN_SUBARRAY][MAPGEN_SUBARRAY];  // [x][y], 1/80 m, -1 none
  S16 s16SubArrayB[MAPGEN_SUBARRAY][MAPGEN_SUBARRAY];
  S16 s16SubArrayA_bt[MAPGEN_SUBARRAY][MAPGEN_SUBARRAY];  // value x 10, -1 none
  S16 s16MapSize, s16SubMapSizeNom, s16SubMapSizeAct, s16SubTiles, s16TileOverLap;
  S16 s16M2MRange[4];  // changed map cells since the map started: x0, x1 (end), y0, y1 (end)
  S16 s16TileNext, s16TileProcessing, s16TotalTiles;
  BOOLEAN bMapAvailable, bNewTileAvailable;
  double dMapCenterLat, dMapCenterLong;
  double dLULat, dLULong;
  double dMapGridLatStep, dMapGridLongStep;
  double dDataBBLatStep, dDataBBLongStep;
  double dDataBBLatStep_LU, dDataBBLongStep_LU;
  double ddLat2dm, ddLong2dm;
  S32 s32LUDeltaX, s32LUDeltaY;
  S8 s8TileSeqX[MAPGEN_TILES], s8TileSeqY[MAPGEN_TILES];
  double dLatUL, dLongUL, dLatLR, dLongLR;
  S32 s32ExRange, s32ExRange10, s32ExRangeSq, s32ExRangeSq10;
  S32 s32IDWeights[MAPGEN_WEIGHTS];
  S32 s32MapDataX[MAPGEN_POINTS], s32MapDataY[MAPGEN_POINTS];  // decimetres, x east, y south
  S32 s32SquareArray[MAPGEN_POINTS];
  S32 s32IndArray[MAPGEN_POINTS];
  S32 s32MapperDataIndex;
  float fMapDataDpt[MAPGEN_POINTS];
  float fMapDataBT[MAPGEN_POINTS];
  BOOLEAN bSubTileHasBTData;
  volatile BOOLEAN bThreadOn;
  volatile BOOLEAN bThreadCancelFlag;
  BOOLEAN bLocalUpdate;
  BOOLEAN bNeedToSwitch;
  S32 s32ThreadCalls;
  S32 s32CurrentArray;  // DEPTHORA_DATA_ARRAY
  U32 u32SequenceNo;
  S32 s32SLWeightMag;
  S16 s16SLShavingOffset;
} MapGenerator_Struct;

typedef struct {
  S16 s16xmin, s16xmax, s16ymin, s16ymax;  // window, working-array cells, ends exclusive
  S16 s16xmin_next;
  S32 s32Data;
  S32 s32MidIndex;
  S32 s32RangeSquare;
  BOOLEAN bGridderDone;
} MapGenerator_Tile_Struct;

typedef struct {
  BOOLEAN bValid, bValidBT, bSurfaceIsRawData;
  S32 s32BTDataSelector;
  double dLat[4];   // [0], [1] north edge (row 0); [2], [3] south edge (row 1023)
  double dLong[4];  // [0], [1] east edge (column 1023); [2], [3] west edge (column 0)
  S16 s16Depth0[DQSHM_SIZE][DQSHM_SIZE];  // [x][y], 1/80 m, -1 none
  S16 s16Depth1[DQSHM_SIZE][DQSHM_SIZE];
  S16 s16BT0[DQSHM_SIZE][DQSHM_SIZE];  // value x 10, -1 none
  S16 s16BT1[DQSHM_SIZE][DQSHM_SIZE];
  S32 s32CurrentArray;
  U32 u32SequencyNo;
  S16 s16UpdateRangeLast[4];
  S16 s16UpdateRangeTotalInTile[4];
} DQShmGrid_Struct;

extern MapGenerator_Struct MapGenerator;
extern MapGenerator_Tile_Struct MapGenerator_Tile;
extern DQShmGrid_Struct DQShmGrid;

// ---- State, geometry and sub-tile loading ----

void U_MAPGENERATOR_vInit(void);
void U_MAPGENERATOR_vExit(void);
// Starts a new map centred on the position.
void U_MAPGENERATOR_vMappingPrepare(double dLat, double dLong);
// Asks the gridder to stop; any task.
void U_MAPGENERATOR_vCancelMapping(void);
// The next local update's centre, snapped to the map's metre grid; FALSE outside the map.
BOOLEAN U_MAPGENERATOR_bSetLUPos(double dLat, double dLong);
// Loads the points of the sub-tile s16TileProcessing (or of the local-update window when
// bLocalUpdate is set) from the active log and the loaded data; TRUE when there is something to
// grid. u32BTType: the bottom-type layer, 0 none.
BOOLEAN U_MAPGENERATOR_bAddMapData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                   const float* pfActiveLogDpt, const float* pfActiveLogBT, S32 s32ActiveLogIndex,
                                   const double* pdAddLat, const double* pdAddLong, const float* pfAddDpt,
                                   const float* pfAddBT, S32 s32AddIndex, BOOLEAN bUseActiveLog, U32 u32BTType);

// ---- Gridding passes ----

void U_MAPGENERATOR_vTileMapper_V2_Setup(void);
// Interpolates columns for about s32TimeInMs; TRUE when the window is done.
BOOLEAN U_MAPGENERATOR_bTileMapper_V2_RunGridder(S32 s32TimeInMs);
// Fills, smooths and shaves the window and transfers it to the shared grid.
void U_MAPGENERATOR_vTileMapper_V2_Finalize(void);
// The whole pass in one call, depth only, without shoreline weighting or shaving.
void U_MAPGENERATOR_vTileMapper_V2(void);
// Interpolation calls since the last transfer.
U32 U_MAPGENERATOR_u32GetGridderCount(void);

// ---- The shared grid ----

void U_MAPGENERATOR_vTransferMapResultToShmGrid(BOOLEAN bFirstUD, S16 s16xmin, S16 s16xmax, S16 s16ymin,
                                                S16 s16ymax, S16 s16XDelta, S16 s16YDelta);
void U_MAPGENERATOR_vInvalidateBTLayer(void);
void U_MAPGENERATOR_vInvalidateDQLayer(void);
// Tells the chart the live map changed (settings CACD and CALL).
BOOLEAN U_MAPGENERATOR_bSetDplUpdated(void);

// ---- Raw display ----

void U_MAPGENERATOR_vDrawAllRawData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                    const float* pfActiveLogDpt, S32 s32ActiveLogIndex, const double* pdAddLat,
                                    const double* pdAddLong, const float* pfAddDpt, S32 s32AddIndex,
                                    BOOLEAN bUseAllData);
void U_MAPGENERATOR_vDrawLatestRawData(const double* pdActiveLogLat, const double* pdActiveLogLong,
                                       const float* pfActiveLogDpt, S32 s32ActiveLogIndex);
