// The live depth map's records and the calls the navigation task makes into the live mapping
// (map generator, logged-data store, shared-data manager), none built yet, and into the card
// store. The records are the map generator's: the task fills the view and display fields, the
// generator the rasters, palettes, data frame and label grid. Least forms in
// t_nav_livemap_nbr.cpp are weak and answer from T_NAV_pLiveMapAnswers(), which tests fill.
#pragma once

#include "g_art.h"  // the colour-bar and menu pictures
#include "g_bmp.h"
#include "g_icon.h"
#include "l_types.h"

enum {
  DPL_RASTER_SIZE = 1600,  // cells a side of the depth raster
  BT_RASTER_SIZE = 1024,   // cells a side of the bottom-hardness raster
  DPL_PALETTE_SIZE = 32,
  DPL_LABEL_GRID = 26,
  DPL_CARD_LOCKED = 1,
  DPL_CARD_REMOVED = 2
};

// A palette colour: one word, or the bytes red, green, blue, alpha in that order.
typedef union {
  U32 u32Color;
  struct {
    U8 r, g, b, a;
  } rgba;
} Union_CLR;

typedef struct {
  BOOLEAN bIsValid, bNeedUpdate, bConvertedIntoMM;
  double dLabelLat, dLabelLong;        // degrees
  S32 s32LabelLatMM, s32LabelLongMM;   // chart metres, filled on first use
  double dDepth;                       // metres
  double dRotation;                    // degrees
} DPL_DEPTH_LABEL;

typedef struct {
  BOOLEAN bValid;
  DPL_DEPTH_LABEL eDepthLabels[DPL_LABEL_GRID][DPL_LABEL_GRID];
} DPL_LABELS;

typedef struct {
  U8* pRenderBuffer;  // bound once: DPL_RASTER_SIZE x DPL_RASTER_SIZE colour indexes
  U32 u32SequencyNoLast;  // 0: the raster is rebuilt on the next update
  // View and display settings, written by the task.
  double dScale, dScale2, dChartRot, dChartCenterLat, dChartCenterLong;
  S32 s32ScreenW, s32ScreenH;
  double m_dRangeMin, m_dRangeMax, m_dContourSpacing, m_dWaterLevelOffset, m_dTransparency;
  BOOLEAN m_bContours;
  S32 m_s32ContourLineColor;
  BOOLEAN m_bWaterLevelOffsetOn, m_bHighlightDepth;
  S32 m_s32HighlightColor;
  BOOLEAN m_bShallowWaterHighlight;
  S32 m_s32ShallowWaterColor, m_s32DPLColorPalette, m_s32DPLDepthShadingOn;
  U32 u32CurrentDepthUnit;
  double m_dHighlightDepthMin, m_dHighlightDepthMax, m_dShallowWaterHighlightMax;
  // Filled by the map generator.
  double dScrCenterPixX, dScrCenterPixY;  // raster cell on the clip centre
  S32 s32FrameMinX, s32FrameMaxX, s32FrameMinY, s32FrameMaxY;  // cells holding data
  Union_CLR m_DepthoraColor[DPL_PALETTE_SIZE];
  S32 s32DepthoraActiveColorNumber;
  S32 s32DepthoraTransparentColorIndex;
  DPL_LABELS MapLabels;
} DPL_OVERLAY;

typedef struct {
  U8* pRenderBuffer;  // bound once: BT_RASTER_SIZE x BT_RASTER_SIZE raw values
  U32 u32SequencyNoLast;
  double dScale;  // raster cells per screen pixel
  S32 s32BtType;  // 1 hardness, 2 vegetation
  double m_dBTBHTransparency;
  S32 m_s32BTBHMinRange, m_s32BTBHMaxRange, m_s32BTBHColorPalette;
  double m_dBTVegTransparency;
  S32 m_s32BTVegMinRange, m_s32BTVegMaxRange, m_s32BTVegColorPalette;
  double dScrCenterPixX, dScrCenterPixY, dPixRelScale;
  // Filled by the map generator: raw value v has class (v >> 3) - 2 into BTColor.
  BOOLEAN bValidBT;
  Union_CLR BTColor[DPL_PALETTE_SIZE];
  S32 s32BTTransparentColorIndex;
  U16 u16BTTransparency;  // 0..256
  S32 m_s32RangeMin;
} BT_OVERLAY;

// ---- Map generator ----
void U_MAPGENERATOR_vInitDepthoraRendering(void);
BOOLEAN U_MAPGENERATOR_bInitDplOverlay(DPL_OVERLAY* pOverlay, U8* pBuffer);
BOOLEAN U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* pOverlay, U8* pBuffer);
// Under the live map's own lock: the grid's corner extremes, FALSE when there is no grid.
BOOLEAN U_MAPGENERATOR_bGetDepthoraBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon, double* dTopLat);
BOOLEAN U_MAPGENERATOR_bUpdateDPLBufferResample_V2(DPL_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate);
S32 U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(void);
// ---- Logged data ----
BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLon, double dDiameter);
void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLon, double dDiameter);
// ---- Live-map task ----
void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message);
void T_DEPTHORA_LIVE_vIceModeRecord(void);
// ---- Card store: storage device 0 is slot 1, 1 slot 2 ----
// The card task's (t_mmc_nbr.h), from the inserted card; the navigation tests answer it from
// abCardWriteable below in its place.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device);

// What the least forms answer, and what they were asked.
typedef struct {
  BOOLEAN bHasGrid;
  double dLeftLon, dBottomLat, dRightLon, dTopLat;
  // Copied into the overlay on a full update (raster, palette, frame, labels, centre cell).
  const U8* pDepthRaster;   // DPL_RASTER_SIZE^2 bytes, or null to leave the buffer
  const U8* pBTRaster;      // BT_RASTER_SIZE^2 bytes, or null
  const DPL_OVERLAY* pDepthFill;  // fields the generator fills; null: none
  const BT_OVERLAY* pBTFill;
  BOOLEAN bDepthUpdates, bBTUpdates;  // results of the two updates
  BOOLEAN bRawClose;
  S32 s32TransparentIndex;
  BOOLEAN abCardWriteable[2];  // the navigation tests' answer of T_MMC_bIsCardWriteable
  // Recorded.
  U32 u32InitRendering, u32DepthUpdates, u32BTUpdates, u32FrequentUpdates, u32IceRecords;
  U32 u32LastMessage, u32Messages;
  double adRawQuery[3], adDelete[3];
  U32 u32Deletes;
  U32 u32Calls;
  S32 s32DepthUpdateOrder, s32BTUpdateOrder;  // call count at the last update of each
} NAV_LIVEMAP_ANSWERS;
// In t_nav_livemap_answers.cpp.
NAV_LIVEMAP_ANSWERS* T_NAV_pLiveMapAnswers(void);
void T_NAV_vResetLiveMapAnswers(void);
