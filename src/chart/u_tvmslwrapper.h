// The zero-line (Coastrim) shoreline reader: a lake-map card's raster layer of its lakes'
// zero-depth line turned into soundings of depth 0 for the live depth map. Load a card once,
// then per area list the tiles over a latitude/longitude box and get their soundings; invalidate
// when the card goes. All calls run in the caller's thread, one caller at a time (no lock), and
// block on card reads; card bytes are outside input: a bad card fails its load, a bad tile is
// skipped.
#pragma once

#include <stdio.h>

#include "l_types.h"
#include "u_tvmslwrapper_card.h"

enum {
  TVMSL_PATH_SIZE = 256,
  TVMSL_MAX_GRIDS = 18,
  TVMSL_MIN_GRIDS = 13,  // the finest level reads grid 12
  TVMSL_MAX_LEVELS = 20,
  TVMSL_MAX_SYMBOLS = 4096,
  TVMSL_MAX_TILES = 64,
  TVMSL_MAX_SUBFILES = 20,
  TVMSL_MAX_INDEX_RECS = 65,  // NumPerIndexRec + 1
  TVMSL_BUFFER_BYTES = 67638,
};

typedef struct {
  S32 iUTMZone;
  S32 iMaxDepthLayer;
  char cMapPrefix[4];  // [0], [1]: file prefix; [2] - 64: number of sub-files
  char cCardName[12];
} SETUPDATA;

typedef struct {
  S32 GridID, GridMinX, GridMinY, GridMaxX, GridMaxY;
  S32 GridWidth, GridHeight;  // metres of one cell
  S32 nGridCol, nGridRow;
  double MetersPerPixel;
} GRIDDEF;

typedef struct {
  S32 xmn, ymn, xmx, ymx;
} MNMXCORL;

typedef struct {
  S32 x, y;
} TVMIPoint;

typedef struct {
  BOOLEAN bHasTvmDQ;
  char strTvaleMapPath[TVMSL_PATH_SIZE];
  char strTempPath[TVMSL_PATH_SIZE];
  SETUPDATA SetupData;
  S32 nUTMZoneHemisphere;
  GRIDDEF GridDefs[TVMSL_MAX_GRIDS];
  S32 nNumGrids;
  S32 nFileLevels[TVMSL_MAX_LEVELS];
  S16 SymDep[TVMSL_MAX_SYMBOLS][2];
  S16 minsym, maxsym;
  S32 s32ZoomSL;       // tile level 20, 40 or 80
  S32 s32ZoomSLIndex;  // its grid: 12, 11 or 10
  double dResPixSL;    // its metres per pixel
  FILE* ReadFile;      // none between calls
  MNMXCORL shoreExtractGridBounds;
  double dLoadLatMax, dLoadLatMin, dLoadLongMax, dLoadLongMin;
  S32 s32NumSLTiles;
  S32 s32NextSLTiles;
  S32 s32CellIDArraySL[TVMSL_MAX_TILES];
  S32 NumIndexBounds;
  MNMXCORL IndexBounds[TVMSL_MAX_SUBFILES];
  U8 pTile[TVMSL_BUFFER_BYTES];
  U8 pTileTemp[TVMSL_BUFFER_BYTES];
  U8 pTileCompressed[TVMSL_BUFFER_BYTES];
  S32 nLengthTileC;
  S32 nLengthTileDC;
} TvmSLWrapper_Struct;

// The reader's state; read by tests and the shoreline facade's callers' checks, written only here.
extern TvmSLWrapper_Struct TvmSLWrapper;

// Loads the shoreline set-up of the card mounted at strPath (ending in a separator; the files
// are in its "TvaleMap" directory). FALSE when a file is missing, short or out of range; then
// whatever was loaded before stays as it was.
BOOLEAN U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm(const char* strPath);
// TRUE while a card's shoreline is loaded.
BOOLEAN U_TVMSLWRAPPER_bCoastrimSLAviable(void);
// The card is gone: nothing is available until the next load. Always FALSE.
BOOLEAN U_TVMSLWRAPPER_bInvalidateDQZeroCard(void);
// Lists the tiles over the box (at most 64, row by row) and reads the sub-file boxes of the
// level; TRUE when there is a tile and a sub-file. FALSE without a loaded card.
BOOLEAN U_TVMSLWRAPPER_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Appends the shoreline soundings of the listed tiles inside the prepared box from
// s32AddIndex on, never at or past s32AddBufferSize: position, depth 0.0, bottom type -1.0.
// Returns how many were written.
S32 U_TVMSLWRAPPER_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                            S32 s32AddBufferSize);
// Reads the compressed tile of a cell of the level's grid into pTileCompressed; its length,
// 0 when no sub-file holds it (or it is longer than the buffer).
S32 U_TVMSLWRAPPER_s32GetTvmTile(S32 nCellID);
