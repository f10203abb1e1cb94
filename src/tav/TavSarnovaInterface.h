// The chart engine's flat function interface: plain argument types over one module-wide state
// (the chart set shown, one view, one set of view options, one render state per chart window).
// The chart task starts the engine, names the chart directories, opens the chart set and, per
// frame, calls the setters, vSetTavViews and vRenderTavChart. Every entry takes the module's one
// recursive lock, so the navigation task may call the highlight setters while the chart task
// renders. No entry throws.
#pragma once

#include "l_types.h"

typedef struct s_TavMapDataInfo {
  int s32PartMajor;         // part number
  int s32PartMinor;         // version number
  int s32BuildVersion1000;  // build version x 1000
  char buildNumber[100];    // build text, or the build version as "%1.3f"
} TavMapDataInfo;

typedef enum { Tav_Feet = 0, Tav_Meter = 1, Tav_Fathom = 2 } Tav_Unit;
typedef enum { Tav_MilesPerHour = 0, Tav_KilometersPerHour = 1, Tav_Knots = 2 } Tav_Speed_Unit;

typedef enum {
  BRENMAR_DEPTH_SHADING_DQ1 = 1,
  BRENMAR_DEPTH_SHADING_DQ2 = 2,
  BRENMAR_DEPTH_SHADING_TRADITION = 3,
  BRENMAR_DEPTH_SHADING_BLUE = 4,
  BRENMAR_DEPTH_SHADING_BLUE_INVERTED = 5,
} BRENMAR_DEPTH_SHADING_COLOR_PALETTE;

typedef enum {
  BRENMAR_DEPTH_HIGHLIGHT_COLOR1 = 0xEC0005,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR2 = 0xF8B920,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR3 = 0x08F300,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR4 = 0x500097,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR5 = 0xFF00FF,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR6 = 0x0000FF,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR7 = 0xFFFF00,
  BRENMAR_DEPTH_HIGHLIGHT_COLOR8 = 0x00FFFF,
} BRENMAR_DEPTH_HIGHLIGHT_COLOR;

// ---- lifecycle and chart sources

// The first call makes the process's Qt application (offscreen) unless one exists; the
// argument is the chart task's and is not used.
void vInitQt(int nArgument);
// (Re)creates view, view options and palettes; forgets every render state; empties the chart store.
void vInitTavChart(void);
// Drops the view and every render state; chart and options stay.
void vCloseTavChart(void);
// Registers a chart directory with the chart store. pMedia, the chart task's media record, is
// accepted and not used.
void vAddMapFilePath(const char* cMapPath, const void* pMedia);
// A new chart set of the store's first and last chart files (those between are not opened).
void vUpdateTavChartSource(void);
// 1 when the file is a valid chart file, else 0.
S32 s32CheckTavFile(const char* pFileName);
// Part, version, build numbers and build text of a chart file; zeros and "" when it is none.
void rGetVersions(TavMapDataInfo* pInfo, const char* cMapPath);
// Whether the chart store describes that file.
BOOLEAN bGetmapInfo(const char* cMapPath);

// ---- one frame

void SetViewSize(int s32ViewWidth, int s32ViewHeight);
void SetViewPosition(double dLatitude, double dLongitude);
void SetViewRotation(double dRotation);
void SetViewScale(double dMeterPerPixel);
void SetFastRendering(BOOLEAN bFastRendering);
// Applies centre, rotation and scale to the view and selects the theme on the chart set.
void vSetTavViews(void);
// Renders window viewId into buffer: height rows of width RGB565 pixels, each row width x 2
// bytes made up to a multiple of 4. 0 when rendered, reused or Qt is not started (buffer
// untouched); 1 when there is no chart, frame or view, or the size is below 1 (nothing written).
int vRenderTavChart(int width, int height, U32* buffer, int viewId);
// 0 to 100: 100 after a full render, 90 after a partial one.
int GetRenderingPercentage(int viewId);

// ---- view and display settings

void vSetTextSize(BOOLEAN bLargeText);
void vSetIconSize(BOOLEAN bLargeIcon);
void vSetSymbolScale(float fScale);
void vSetTextScale(float fScale);
void vSetNightMode(BOOLEAN bNightMode);
void vSetInternational(BOOLEAN bInternational);
void vSetDepthUnit(int eDepthUnit);  // Tav_Unit
void vSetSpeedUnit(int eSpeedUnit);  // Tav_Speed_Unit
void vSetGpsDateTime(S64 sMsecSinceEpoch);
// Takes the GPS time only after vInitTavChart and only when it is more than 359 s ahead of the
// last one taken since then.
BOOLEAN bSetBrenmarGPSTimeInSec(U32 u32GpsTimeInSec);

void vSetDisplayCategory(BOOLEAN bEnable, U32 category);
void vSetDisplayPorts(BOOLEAN bEnable);
void vSetDisplayNaturalWaterFeature(BOOLEAN bEnable);
void vSetDisplayNaturalObject(BOOLEAN bEnable);
void vSetDisplayFishingObject(BOOLEAN bEnable);
void vSetDisplayShoreLine(BOOLEAN bEnable);
void vSetDisplayWreck(BOOLEAN bEnable);
void vSetDisplayOilGasArea(BOOLEAN bEnable);
void vSetDisplayRoads(BOOLEAN bEnable);
void vSetDisplayCautionAndRouting(BOOLEAN bEnable);
void vSetDisplayNavAid(BOOLEAN bEnable);
void vSetDisplayAncorage(BOOLEAN bEnable);
void vSetDisplayObstruction(BOOLEAN bEnable);
void vSetDisplayNaturalLandFeature(BOOLEAN bEnable);
void vSetDisplayRock(BOOLEAN bEnable);
void vSetDisplayNavAidLabel(BOOLEAN bEnable);
void vSetDisplayTideCurrent(BOOLEAN bEnable);
void vSetDetailedTideStations(BOOLEAN bEnable);
void vSetDisplaySpotSoundings(BOOLEAN bEnable);
void vSetDisplayLightSectors(BOOLEAN bEnable);
void vSetDisplayLightSectorText(BOOLEAN bEnable);
void vSetDisplayNatureOfSeabed(BOOLEAN bEnable);
void vSetDisplayPointsOfInterest(BOOLEAN bEnable);
void vSetDisplayPointsOfInterestLabels(BOOLEAN bEnable);
void vSetHDBoundaries(BOOLEAN bEnable);
void vSetAlwaysShowHazards(BOOLEAN bEnable);
void vSetContourLines(BOOLEAN bEnable);
void vSetContourLinesInterval(double dIntervalMeter);
void vSetContourLinesColor(int s32RgbaColor);
void vSetContourLinesColorByDepth(BOOLEAN bEnable);
void vSetDepthSource(BOOLEAN bEnable, S32 sourceId);
void vSetNavigationDataSource(BOOLEAN bEnable);
void vSetFishingDataSource(BOOLEAN bEnable);
void vSetSymbolHighlight(BOOLEAN bEnable);
void vSetSoundingHighlight(BOOLEAN bEnable);
void vSetSafeDepth(double dDepthInMeter);
void vSetWaterLevelOffset(double dOffsetMeter);
void vSetShallowWaterDepth(double dDepthMeter);

void vSetBrenmarSoundingFilter(BOOLEAN bEnable);
void vSetBrenmarSoundingFilterRange(double dRangeinMeter);
void vSetBrenmarRockFilter(BOOLEAN bEnable);
void vSetBrenmarRockFilterRange(double dRangeinMeter);
void vSetContourLinesFilter(BOOLEAN bEnable);
void vSetContourLinesMinRange(double dRangeInMeter);
void vSetContourLinesMaxRange(double dRangeInMeter);

// ---- depth shading and highlights

void vSetDepthShading(BOOLEAN bEnable);
void vSetDepthShadingColor(int s32ColorPalette);  // BRENMAR_DEPTH_SHADING_COLOR_PALETTE
void vSetDepthShadingColorBlue(int s32ColorBlue);
void vSetDepthShadingMinRange(double dRangeinMeter);
void vSetDepthShadingMaxRange(double dRangeinMeter);
void vSetDepthHighlight(BOOLEAN bEnable);
void vSetDepthHighlight1(BOOLEAN bEnable);
void vSetDepthHighlight2(BOOLEAN bEnable);
void vSetDepthHighlight3(BOOLEAN bEnable);
void vSetDepthHighlight4(BOOLEAN bEnable);
void vSetDepthHighlight1Color(int s32RgbaColor);
void vSetDepthHighlight2Color(int s32RgbaColor);
void vSetDepthHighlight3Color(int s32RgbaColor);
void vSetDepthHighlight4Color(int s32RgbaColor);
void vSetDepthHighlight1MinRange(double dRangeinMeter);
void vSetDepthHighlight2MinRange(double dRangeinMeter);
void vSetDepthHighlight3MinRange(double dRangeinMeter);
void vSetDepthHighlight4MinRange(double dRangeinMeter);
void vSetDepthHighlight1MaxRange(double dRangeinMeter);
void vSetDepthHighlight2MaxRange(double dRangeinMeter);
void vSetDepthHighlight3MaxRange(double dRangeinMeter);
void vSetDepthHighlight4MaxRange(double dRangeinMeter);
void vSetShallowWaterHighlight(BOOLEAN bEnable);
void vSetShallowWaterColor(int s32RgbaColor);
// The day or night form (by the night mode) of one of the eight highlight colours; any other
// value is drawn as the first.
int s32GetDepthHightlightColor(int s32ColorIndex);
