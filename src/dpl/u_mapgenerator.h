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
  // [x][y], 1/80 m, each depth held as U_MAPGENERATOR_s16Held gives it: zero, a cell never
  // written, is no depth, so that a half costs memory only where a result had depths.
  S16 s16Depth0[DQSHM_SIZE][DQSHM_SIZE];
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

// A depth (1/80 m, -1 none) as the depth halves, the renderers' copy and the resampled depths hold
// it, one more with 16-bit wrap-around (-1 becomes 0), and back.
inline S16 U_MAPGENERATOR_s16Held(S32 s32Depth) { return (S16)(U16)((U32)s32Depth + 1u); }
inline S16 U_MAPGENERATOR_s16Depth(S16 s16Held) { return (S16)(U16)((U32)(U16)s16Held - 1u); }

// Zero (no depth) over [from, to), a cell already zero not written: pages no depth reached stay
// untouched, and so cost no memory.
inline void U_MAPGENERATOR_vZeroHeld(S16* from, S16* to)
{
  for (S16* p = from; p < to; p++)
    if (*p != 0) *p = 0;
}

// Under RES_DPL_BUFFER: the depth half of pair 0 or 1 (s16Depth0, s16Depth1) as its readers and
// writers take it, each cell held as U_MAPGENERATOR_s16Held gives it. A half taken for the first
// time since the start-up holds no depth anywhere.
S16 (*U_MAPGENERATOR_pDepthHalf(S32 s32Pair))[DQSHM_SIZE];
// Under RES_DPL_BUFFER: a writer of a half other than the gridder's and the raw display's own
// notes the cells it wrote non-zero (ends excluded), so that emptying the half clears them.
void U_MAPGENERATOR_vDepthHalfWritten(S32 s32Pair, S32 s32X0, S32 s32X1, S32 s32Y0, S32 s32Y1);
// Under RES_DPL_BUFFER: every cell of the half zero (no depth); only cells written since it was
// last emptied are looked at, and only those not zero are written.
void U_MAPGENERATOR_vEmptyDepthHalf(S32 s32Pair);
// Under RES_DPL_BUFFER: the bottom layer of pair 0 or 1 (s16BT0, s16BT1) as its readers take it.
// A layer no map has written is cleared (-1) the first time it is taken, so that a map without
// bottom values never touches either. Readers take the layers through here.
S16 (*U_MAPGENERATOR_pBottomLayer(S32 s32Pair))[DQSHM_SIZE];
// Both bottom layers hold no value (-1).
void U_MAPGENERATOR_vClearBottomLayers(void);

// ---- Overlay records of the chart's live map ----

enum {
  DPL_PALETTE_SIZE = 32,
  DPL_LABEL_GRID = 26,
  DPL_TRACE_POINTS = 8192,  // points of a traced contour
  DPL_RASTER_SIZE = 1600,   // pixels a side of the depth raster
  BT_RASTER_SIZE = 1024,    // cells a side of the bottom-hardness raster
};

// A palette colour: one word, or its bytes red, green, blue, alpha in that order in memory.
typedef union {
  U32 u32Color;
  struct {
    U8 r, g, b, a;
  } cColor;
} Union_CLR;

typedef struct {
  BOOLEAN bIsValid, bNeedUpdate, bConvertedIntoMM;
  S32 s32StartX, s32EndX, s32StartY, s32EndY;  // the cell's grid cells, ends included
  S32 s32LabelX, s32LabelY;                     // grid cell of the label
  S32 s32LabelX10, s32LabelY10;                 // its position in tenths of a cell
  double dLabelLat, dLabelLong;                 // degrees
  S32 s32LabelLatMM, s32LabelLongMM;            // chart metres, filled on first use
  double dDepth;                                // metres
  double dRotation;                             // degrees, -90..90
} DPL_DEPTH_LABEL;

typedef struct {
  BOOLEAN bValid;          // the labels belong to the current raster
  U32 u32SequencyNoLast;   // grid result last searched; 0xFFFFFFFF after a reset
  DPL_DEPTH_LABEL eDepthLabels[DPL_LABEL_GRID][DPL_LABEL_GRID];  // [column][row]
} DPL_LABELS;

// The depth picture of one pane. The navigation task writes the view and display settings; the
// renderer the rasters, palette, placement, frame and labels, and each "InUse" copy with the
// value it last drew with. Depths in 1/80 m, settings in metres.
typedef struct {
  U8* ps32DepthoraBuffer;  // 1600 x 1600 colour indexes, row 0 the southern edge; bound once
  double dScale;           // grid cells per raster pixel
  double dLastScale;
  U32 u32SequencyNoLast;   // grid result the raster shows
  double m_dRangeMin, m_dRangeMinInUse, m_dRangeMax, m_dRangeMaxInUse;
  S32 m_s32RangeMin, m_s32RangeMax;
  double m_dContourSpacing, m_dContourSpacingInUse;
  double m_dWaterLevelOffset, m_dWaterLevelOffsetInUse;
  double m_dTransparency, m_dTransparencyInUse;
  double dScale2, dLastScale2;  // metres per raster pixel, now and at the last placement
  double dOverlayCenterLat, dOverlayCenterLong;
  double dChartCenterLat, dChartCenterLong;
  double dLatMin, dLongMin, dLatMax, dLongMax;  // the raster's box
  S32 s32ScreenW, s32ScreenH;
  double dChartRot;                     // radians
  double dIGrid2BaseX, dIGrid2BaseY;    // grid position of the raster's north-west pixel
  double dScrCenterPixX, dScrCenterPixY;  // chart centre in raster pixels, Y from the southern edge
  S32 s32FrameMinX, s32FrameMaxX, s32FrameMinY, s32FrameMaxY;  // pixels drawn since placement, y from the north
  // The raster pixels that hold their drawing, y from the north, ends excluded: the results' pixels
  // since the raster was last emptied, with a border of one, transparent where no depth was drawn.
  // No other pixel is read (the blit takes them as transparent), so none is filled: the pages
  // of a raster a small map never reaches stay untouched.
  S32 s32ReadyMinX, s32ReadyMaxX, s32ReadyMinY, s32ReadyMaxY;
  S32 m_bContours, m_bContoursInUse;
  S32 m_s32ContourLineColor, m_s32ContourLineColorInUse;  // 1 black, 2 grey, 3 blue, 4 the depth colour
  S32 m_bWaterLevelOffsetOn, m_bWaterLevelOffsetOnInUse;
  S32 m_bHighlightDepth, m_bHighlightDepthInUse;
  S32 m_s32HighlightColor, m_s32HighlightColorInUse;  // 1 green, 2 purple
  S32 m_bShallowWaterHighlight, m_bShallowWaterHighlightInUse;
  S32 m_s32ShallowWaterColor, m_s32ShallowWaterColorInUse;  // 1 red, 2 orange
  S32 m_s32DPLColorPalette, m_s32DPLColorPaletteInUse;
  S32 m_s32DPLDepthShadingOn, m_s32DPLDepthShadingOnInUse;
  U32 u32CurrentDepthUnit;  // UNIT_TYPE the user sees depths in
  double m_dHighlightDepthMin, m_dHighlightDepthMinInUse, m_dHighlightDepthMax, m_dHighlightDepthMaxInUse;
  S32 m_s32HighlightDepthMin, m_s32HighlightDepthMax;
  double m_dShallowWaterHighlightMax, m_dShallowWaterHighlightMaxInUse;
  S32 m_s32ShallowWaterHighlightMax;
  // Per pixel, y from the north, each depth held as U_MAPGENERATOR_s16Held gives it: a pixel never
  // written (zero) has no depth. Only the pixels written since the last rebuild are cleared.
  S16 s16DepthAfterResampleV2[DPL_RASTER_SIZE * DPL_RASTER_SIZE];
  S32 s32ResampledMinX, s32ResampledMaxX, s32ResampledMinY, s32ResampledMaxY;  // written since then, ends excluded
  DPL_LABELS MapLabels;
  Union_CLR m_DepthoraColor[DPL_PALETTE_SIZE];
  S32 s32DepthoraActiveColorNumber, s32DepthoraTransparentColorIndex, s32DepthoraHighlightColorIndex,
      s32DepthoraContourColorIndex, s32DepthoraHazardColorIndex, s32DepthoraInvalidColorIndex;
  U16 u16DepthoraTransparency;  // alpha 0..248, 256 opaque
} DPL_OVERLAY;

// The bottom-type (hardness or vegetation) picture of one pane: one byte per grid cell, eight
// levels per palette colour.
typedef struct {
  U8* ps32BtBuffer;  // the render buffer, cell (x, y) at (1023 - y) * 1024 + x; bound once
  double dScale;     // raster cells per screen pixel
  double dLastScale;
  U32 u32SequencyNoLast;
  S32 s32BtType, s32BtTypeInUse;  // 1 hardness, 2 vegetation
  double m_dBTBHTransparency, m_dBTBHTransparencyInUse;
  S32 m_s32BTBHMinRange, m_s32BTBHMinRangeInUse, m_s32BTBHMaxRange, m_s32BTBHMaxRangeInUse;
  S32 m_s32BTBHColorPalette, m_s32BTBHColorPaletteInUse;
  double m_dBTVegTransparency, m_dBTVegTransparencyInUse;
  S32 m_s32BTVegMinRange, m_s32BTVegMinRangeInUse, m_s32BTVegMaxRange, m_s32BTVegMaxRangeInUse;
  S32 m_s32BTVegColorPalette, m_s32BTVegColorPaletteInUse;
  Union_CLR BTColor[DPL_PALETTE_SIZE];  // premultiplied by the alpha; raw value v: class (v >> 3) - 2
  S32 s32BTActiveColorNumber;           // the transparent entry included
  S32 s32BTTransparentColorIndex;
  U16 u16BTTransparency;  // alpha 0..248, 256 opaque
  double dLatMin, dLatMax, dLongMin, dLongMax;
  double dScrCenterPixX, dScrCenterPixY, dPixRelScale;
  S32 m_s32RangeMin, m_s32RangeMax;  // the range in grid units (x 10)
  S32 m_s32RangeMin0;                // lowest value that still gets a level
  S32 m_s32RangeMaxTop;              // values from here up get the top level
  BOOLEAN bValidBT;
} BT_OVERLAY;

// Palettes: colours up to a terminator entry of four bytes 0xFE, shallow to deep; filled by
// U_MAPGENERATOR_vInitDepthoraRendering.
extern Union_CLR TarnvaleBlue[DPL_PALETTE_SIZE], DqpcRed[DPL_PALETTE_SIZE], DqpcYellow[DPL_PALETTE_SIZE],
    QZSonarPalette1[DPL_PALETTE_SIZE], QZSonarPalette2[DPL_PALETTE_SIZE], QZSonarPalette3[DPL_PALETTE_SIZE],
    QZSonarOriginal[DPL_PALETTE_SIZE], TvmCustom[DPL_PALETTE_SIZE], TvmNoaa[DPL_PALETTE_SIZE],
    TvmRedBlue[DPL_PALETTE_SIZE], TvmBrownGreen[DPL_PALETTE_SIZE];
extern Union_CLR DqpcRedReversedBH[DPL_PALETTE_SIZE], DqpcYellowReversedBH[DPL_PALETTE_SIZE],
    BtDefaultReversedBH[DPL_PALETTE_SIZE], QZSonarPalette1ReversedBH[DPL_PALETTE_SIZE],
    QZSonarPalette2ReversedBH[DPL_PALETTE_SIZE], QZSonarPalette3ReversedBH[DPL_PALETTE_SIZE];
extern Union_CLR NewVegColor1[DPL_PALETTE_SIZE], NewVegColor2[DPL_PALETTE_SIZE], NewVegColor3[DPL_PALETTE_SIZE],
    NewVegColor4[DPL_PALETTE_SIZE], NewVegColor5[DPL_PALETTE_SIZE], NewVegColor6[DPL_PALETTE_SIZE],
    NewVegColor7[DPL_PALETTE_SIZE], BtDefault[DPL_PALETTE_SIZE];
// The working colour tables, built by the palette operations.
extern Union_CLR m_BTBHColor[DPL_PALETTE_SIZE], m_BTVegColor[DPL_PALETTE_SIZE];
extern int s32BTBHActiveColorNumber, s32BTBHTransparentColorIndex, s32BTVegActiveColorNumber,
    s32BTvegTransparentColorIndex;
extern double m_dBTBHTransparency, m_dBTVegTransparency;
// The live-map colour table last built (for whichever overlay built it).
extern Union_CLR m_DepthoraColor[DPL_PALETTE_SIZE];
extern int s32DepthoraActiveColorNumber, s32DepthoraTransparentColorIndex, s32DepthoraContourColorIndex,
    s32DepthoraHighlightColorIndex, s32DepthoraHazardColorIndex, s32DepthoraInvalidColorIndex;
// The renderers' copy of the current depth half, element y * 1024 + x, each depth held as
// U_MAPGENERATOR_s16Held gives it, so that a cell never written (zero) reads as no depth: a
// rebuild clears only the cells written since the last one, and the pages of cells no result
// reaches are never touched.
extern S16 s16LatestDplDepthBufferV2[DQSHM_SIZE * DQSHM_SIZE];
// Clears the cells of the copy written since it was last cleared.
void U_MAPGENERATOR_vClearDepthCopy(void);
// The copy's depth of cell (x, y), -1 outside it.
inline S32 U_MAPGENERATOR_s32CopyDepth(S32 x, S32 y)
{
  return x >= 0 && x < DQSHM_SIZE && y >= 0 && y < DQSHM_SIZE ? U_MAPGENERATOR_s16Depth(s16LatestDplDepthBufferV2[y * DQSHM_SIZE + x]) : -1;
}

// The records' defined start on their render buffers; a null record or buffer changes nothing.
void U_MAPGENERATOR_bInitDplOverlay(DPL_OVERLAY* pDplOverlay, U8* pDplData);
void U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* pBtOverlay, U8* pBtData);
// The hardness and vegetation colour tables from the record's palette and transparency (no
// record: the defaults); with a record also its colour fields.
void U_MAPGENERATOR_vUpdateBTBHColorPallette(BT_OVERLAY* pBtOverlay);
void U_MAPGENERATOR_vUpdateBTVegColorPallette(BT_OVERLAY* pBtOverlay);

// ---- Rendering the live map (navigation task) ----

// Once before the first overlay is drawn: the built-in palettes, the default bottom-type tables
// and an empty depth copy.
void U_MAPGENERATOR_vInitDepthoraRendering(void);
// The live-map colour table of the overlay's palette, contour, highlight and hazard colours and
// opacity, and the overlay's copy of it.
void U_MAPGENERATOR_vUpdateDPLColorPallette(DPL_OVERLAY* pDplOverlay);
S32 U_MAPGENERATOR_s32GetDepthoraActiveColorNum(void);
S32 U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(void);
Union_CLR* U_MAPGENERATOR_pGetDepthoraColor(void);
// Under RES_DPL_BUFFER: the grid's corner extremes; FALSE (outputs untouched) without a grid.
BOOLEAN U_MAPGENERATOR_bGetDepthoraBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon, double* dTopLat);
// Brings the depth raster up to date with the grid and the settings. Without a grid: the raster
// transparent, FALSE. bFrequentUpdate: placement only, TRUE when the raster did not move.
BOOLEAN U_MAPGENERATOR_bUpdateDPLBufferResample_V2(DPL_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
// Brings the bottom-type raster up to date; FALSE when the grid has no such layer.
BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
// The colour table of the overlay's type (1 hardness, otherwise vegetation).
S32 U_MAPGENERATOR_s32GetBTActiveColorNum(const BT_OVERLAY* pOverlay);
S32 U_MAPGENERATOR_s32GetBTTransparencyColorIndex(const BT_OVERLAY* pOverlay);
Union_CLR* U_MAPGENERATOR_pGetBTColor(const BT_OVERLAY* pOverlay);

// ---- Depth labels (under RES_DPL_BUFFER, on s16LatestDplDepthBufferV2) ----

// Offsets within its cell of the label found last, each at most 30.
extern S32 s32LastStartSearchX, s32LastStartSearchY;
void U_MAPGENERATOR_bInitLabelCellGrid(DPL_OVERLAY* pDplOverlay);
// Labels whose cell meets the rectangle (strictly) are searched again.
void U_MAPGENERATOR_bInvalidLabelsInArea(DPL_OVERLAY* pDplOverlay, S32 s32StartX, S32 s32StartY, S32 s32EndX,
                                         S32 s32EndY);
void U_MAPGENERATOR_bInvalidAllLabels(DPL_OVERLAY* pDplOverlay);
// Searches the label's cell, kept 4 cells inside the data rectangle, outward from the last start.
BOOLEAN U_MAPGENERATOR_bUpdateLabelInArea(DPL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                          double dContourSpacingcm, S32 s32StartX, S32 s32StartY, S32 s32EndX,
                                          S32 s32EndY);
// Grid cell (i, j) on a contour crossing with depth on both probes: the label filled.
BOOLEAN U_MAPGENERATOR_bCheckDepth(S32 i, S32 j, DPL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                   double dContourSpacingcm);

// ---- Follow-the-contour: a live-map contour traced for the trolling-motor autopilot ----

typedef enum {
  DQ_FOLLOW_CONTOUR_INVALID = 0,
  DQ_FOLLOW_CONTOUR_QUERY = 1,
  DQ_FOLLOW_CONTOUR_QUERY_RESULT = 2,
  DQ_FOLLOW_CONTOUR_CHANGE_SETTING = 3,
  DQ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT = 4,
  DQ_FOLLOW_CONTOUR_CANCEL = 5,
  DQ_FOLLOW_CONTOUR_CLEAR = 6,
  DQ_FOLLOW_CONTOUR_EXTEND_CONTOUR = 7,
  DQ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT = 8,
  DQ_FOLLOW_CONTOUR_REVERSE_CONTOUR = 9,
  DQ_FOLLOW_CONTOUR_OFFSET_CHANGE = 10,
  DQ_FOLLOW_CONTOUR_LAST = 11,
} DQFollowContourStatus;

typedef enum {
  DQ_FOLLOW_CONTOUR_TRACEMODE_NONE = 0,
  DQ_FOLLOW_CONTOUR_TRACEMODE_2D = 1,        // depth
  DQ_FOLLOW_CONTOUR_TRACEMODE_BT = 2,        // bottom hardness
  DQ_FOLLOW_CONTOUR_TRACEMODE_BTOVER2D = 3,  // the caller tries hardness, then depth
  DQ_FOLLOW_CONTOUR_TRACEMODE_2DOVERBT = 4,  // depth, then hardness
} DQFollowContourTraceMode;

enum { DQ_FTC_RESULT_POINTS = 120 };  // points of each published polyline

// The tracer's state (one record, navigation task). Cells are shared-grid indexes; the route
// and the working list are fractional grid points (x east, y south).
typedef struct {
  S32 s32HitX, s32HitY;          // the start cell
  S32 s32FTCContourMultiplier;   // the followed level index (depth) or hardness value
  S32 s32IndX_A[DPL_TRACE_POINTS], s32IndY_A[DPL_TRACE_POINTS];  // segment A from the start cell
  S32 s32IndX_B[DPL_TRACE_POINTS], s32IndY_B[DPL_TRACE_POINTS];  // segment B, the other way
  S32 s32IndIndex[DPL_TRACE_POINTS];  // per route point: the segment cell it came from
  double dIndX[DPL_TRACE_POINTS], dIndY[DPL_TRACE_POINTS];      // the route
  double dIndX_T[DPL_TRACE_POINTS], dIndY_T[DPL_TRACE_POINTS];  // the working list
  double dHeading[DPL_TRACE_POINTS];  // degrees from +x toward +y, 0 < h <= 360
  S32 s32Ind_A_Index, s32Ind_B_Index;  // cells of segments A and B
  S32 s32Ind_D_Index;                  // route points
  S32 s32Ind_T_Index;                  // working-list points
  S32 s32IndIndex_Index;
  S32 s32FTCDirection;     // 1, or -1 until the segments are swapped
  S32 s32FTCSideSelected;  // -1 none, 1 segment A, 2 segment B
  S32 s32FTCLastIndexUsed;
  double dFTCContourDpt;  // metres (depth), or hardness / 10
  double dFTCRefLat, dFTCRefLong;  // the grid centre at the trace: every cell conversion's reference
  BOOLEAN bFTCDataValid;
  BOOLEAN bFTCIsLoop;  // the traced contour closes on itself
  S32 s32ActiveTraceMode;  // DQFollowContourTraceMode of the last successful search, else 0
} MapGenerator_FTCData_Struct;

// What the navigation task shows and sends to the autopilot: polylines in degrees.
typedef struct {
  S32 s32FTCStatus;  // DQFollowContourStatus
  S32 s32FTCPointsA, s32FTCPointsB, s32FTCPointsHL;
  double dLatA[DQ_FTC_RESULT_POINTS], dLonA[DQ_FTC_RESULT_POINTS];
  double dLatB[DQ_FTC_RESULT_POINTS], dLonB[DQ_FTC_RESULT_POINTS];
  double dLatHL[DQ_FTC_RESULT_POINTS], dLonHL[DQ_FTC_RESULT_POINTS];  // the highlight
  double dFTCContourDeptm;  // metres
  double dFTCRouteOffsetm;  // the offset applied, metres
  BOOLEAN bFTCRouteHasOffset;
} DQShmFTCResult_Struct;

extern MapGenerator_FTCData_Struct MapGenerator_FTCData;
extern DQShmFTCResult_Struct DQShmFTCResult;

// The searches hold RES_DPL_BUFFER themselves; a caller that traces after a search holds it
// across both so that the gridder cannot switch halves between them. Depth levels are
// trunc((raw + offset x 80) / (interval x 80)).
// TRUE when a depth contour cell lies within 5 cells of the position: records start cell, level, mode 1.
BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double dContourIntervals, float fDptOffset);
// TRUE when a hardness contour can start at the position: records the cursor cell, its value, mode 2.
BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32 s32BTDisplayMinRange);
S32 U_MAPGENERATOR_s32GetActiveTraceMode(void);
// Traces the contour of the last search into segments A and B (the idle depth half of the grid
// is its marker map) and publishes both sides (status 2); FALSE for too many cells (state
// untouched) or a contour within 8 x 8 cells.
BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double dContourIntervals, float fDptOffset);
// The autopilot route along side s32Section (1 A, 2 B), offset dOffsetm metres towards deeper
// water (whole metres from 1 up), loop-free and thinned; published with its highlight (status 4).
BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm);
// The position of the contour cell behind the route point nearest the position.
BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dNewPointLat, double dNewPointLon, double* dOriginalPointLat,
                                         double* dOriginalPointLong);
// The least mapped depth in metres under the last route built, every cell along it; any task.
// FALSE (depth 0) for no route or no mapped cell under it.
BOOLEAN U_MAPGENERATOR_bGetFtcMinimumDepth(double* pdMinDepth);
// The route through the start cell from the far end of the other side; highlight of the whole contour.
BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange);
// Republishes up to 60 route points ahead of the position, along or against the route (status 8).
BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double dLat, double dLong, S32 s32Direction);

// Polylines in place: x and y in grid cells (x east, y south), the count updated. A count below
// 0 or above DPL_TRACE_POINTS leaves the line unchanged.
// Cuts out loops where the line crosses itself within the look-ahead.
void U_MAPGENERATOR_vRemoveLoops(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange);
// Keeps the points that hold chords of at most dMaxDist within dMaxXTrackError of the line.
void U_MAPGENERATOR_vDecimateRoute(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                   double dMaxXTrackError);
// The same on the tracer's route, moving each point's s32IndIndex entry with it.
void U_MAPGENERATOR_vRemoveLoopsExt(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange);
void U_MAPGENERATOR_vDecimateRouteExt(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                      double dMaxXTrackError);
// Smooths the line (a loop without a seam) and writes a heading for each point; fewer than 3
// points change nothing.
void U_MAPGENERATOR_vSmoothAndGetHeading(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data);
// Moves each point dOffset to the right of its heading.
void U_MAPGENERATOR_vOffsetRoute(double* pdIndX, double* pdIndY, const double* pdHeading, S32 s32Data, double dOffset);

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
