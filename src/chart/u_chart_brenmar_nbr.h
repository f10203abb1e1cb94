// The in-house chart engine's flat function interface, least form: owned by the chart engine
// library, which replaces this module. Until it lands the engine has no chart here: no file is
// a chart file, and a render draws nothing. The setter lists are X-macros so that the chart
// front end's engine table and the tests' recording fakes follow the same list.
#pragma once

#include "l_types.h"

#define BRENMAR_BOOL_SETTERS(X)                                                                              \
  X(vSetNightMode) X(vSetTextSize) X(vSetIconSize) X(vSetDepthHighlight) X(vSetDepthHighlight1)               \
  X(vSetDepthHighlight2) X(vSetDepthHighlight3) X(vSetDepthHighlight4) X(vSetShallowWaterHighlight)           \
  X(vSetDepthShading) X(vSetContourLines) X(vSetContourLinesFilter) X(vSetDisplayNavAid)                      \
  X(vSetDisplayNavAidLabel) X(vSetDisplayAncorage) X(vSetDisplayCautionAndRouting) X(vSetDisplayNaturalObject) \
  X(vSetDisplayTideCurrent) X(vSetDisplaySpotSoundings) X(vSetDisplayLightSectors) X(vSetDisplayLightSectorText) \
  X(vSetDisplayOilGasArea) X(vSetDisplayWreck) X(vSetDisplayRock) X(vSetDisplayObstruction)                   \
  X(vSetDisplayNaturalWaterFeature) X(vSetDisplayFishingObject) X(vSetDisplayNatureOfSeabed) X(vSetDisplayPorts) \
  X(vSetDisplayShoreLine) X(vSetDisplayRoads) X(vSetDisplayPointsOfInterest) X(vSetDisplayPointsOfInterestLabels) \
  X(vSetDisplayNaturalLandFeature) X(vSetFishingDataSource) X(vSetNavigationDataSource) X(vSetHDBoundaries)    \
  X(vSetDetailedTideStations) X(vSetSoundingHighlight) X(vSetSymbolHighlight) X(vSetInternational)             \
  X(vSetAlwaysShowHazards) X(vSetBrenmarSoundingFilter) X(vSetBrenmarRockFilter) X(SetFastRendering)

#define BRENMAR_INT_SETTERS(X)                                                                                \
  X(vSetDepthUnit) X(vSetSpeedUnit) X(vSetDepthHighlight1Color) X(vSetDepthHighlight2Color)                   \
  X(vSetDepthHighlight3Color) X(vSetDepthHighlight4Color) X(vSetShallowWaterColor) X(vSetDepthShadingColor)   \
  X(vSetDepthShadingColorBlue) X(vSetContourLinesColor)

#define BRENMAR_DOUBLE_SETTERS(X)                                                                             \
  X(vSetWaterLevelOffset) X(vSetDepthHighlight1MinRange) X(vSetDepthHighlight1MaxRange)                       \
  X(vSetDepthHighlight2MinRange) X(vSetDepthHighlight2MaxRange) X(vSetDepthHighlight3MinRange)                \
  X(vSetDepthHighlight3MaxRange) X(vSetDepthHighlight4MinRange) X(vSetDepthHighlight4MaxRange)                \
  X(vSetShallowWaterDepth) X(vSetDepthShadingMinRange) X(vSetDepthShadingMaxRange) X(vSetContourLinesMinRange) \
  X(vSetContourLinesMaxRange) X(vSetContourLinesInterval) X(vSetBrenmarSoundingFilterRange)                   \
  X(vSetBrenmarRockFilterRange) X(vSetSafeDepth) X(SetViewRotation) X(SetViewScale)

#define BRENMAR_DECLARE_BOOL(n) void n(BOOLEAN b);
#define BRENMAR_DECLARE_INT(n) void n(int nValue);
#define BRENMAR_DECLARE_DOUBLE(n) void n(double d);
BRENMAR_BOOL_SETTERS(BRENMAR_DECLARE_BOOL)
BRENMAR_INT_SETTERS(BRENMAR_DECLARE_INT)
BRENMAR_DOUBLE_SETTERS(BRENMAR_DECLARE_DOUBLE)
#undef BRENMAR_DECLARE_BOOL
#undef BRENMAR_DECLARE_INT
#undef BRENMAR_DECLARE_DOUBLE

void vInitTavChart(void);
void vAddMapFilePath(const char* pcDirectory, const void* pMedia);
void vUpdateTavChartSource(void);
void vCloseTavChart(void);
void SetViewSize(int nWidth, int nHeight);
void SetViewPosition(double dLatitude, double dLongitude);
void vSetTavViews(void);
void vRenderTavChart(int nWidth, int nHeight, U32* pBuffer, int nViewId);
int GetRenderingPercentage(int nViewId);
BOOLEAN bSetBrenmarGPSTimeInSec(U32 u32Seconds);
// 1 when the file is a readable chart file, else 0.
S32 s32CheckTavFile(const char* pcFileName);
