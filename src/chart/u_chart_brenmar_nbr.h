// The setters of the in-house chart engine's flat interface that the chart front end calls
// every frame, as X-macros, so that the front end's engine table and the tests' recording
// fakes follow the same list. The entries themselves are the engine's.
#pragma once

#include "TavSarnovaInterface.h"
#include "l_types.h"

// Turns lists of function names into code: the user passes a macro X, and each entry becomes
// X(name) with no separator, so X must bring its own body, semicolon or comma. The three lists
// split the setters by their single parameter, BOOLEAN, int or double, and an expansion has to
// give the matching type. With BRENMAR_LEAST_BOOL as X, the first entry becomes a weak, empty
// vSetNightMode(BOOLEAN). A name belongs in one list only, since an X that defines things would
// define it twice.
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

// The colour setters stand here and not beside their on/off switches because they take an int:
// vSetDepthHighlight1 is in the BOOLEAN list, vSetDepthHighlight1Color in this one.
#define BRENMAR_INT_SETTERS(X)                                                                                \
  X(vSetDepthUnit) X(vSetSpeedUnit) X(vSetDepthHighlight1Color) X(vSetDepthHighlight2Color)                   \
  X(vSetDepthHighlight3Color) X(vSetDepthHighlight4Color) X(vSetShallowWaterColor) X(vSetDepthShadingColor)   \
  X(vSetDepthShadingColorBlue) X(vSetContourLinesColor)

// Only setters with one argument fit: SetViewRotation and SetViewScale are entries, while
// SetViewSize and SetViewPosition take two arguments and need their own definitions.
#define BRENMAR_DOUBLE_SETTERS(X)                                                                             \
  X(vSetWaterLevelOffset) X(vSetDepthHighlight1MinRange) X(vSetDepthHighlight1MaxRange)                       \
  X(vSetDepthHighlight2MinRange) X(vSetDepthHighlight2MaxRange) X(vSetDepthHighlight3MinRange)                \
  X(vSetDepthHighlight3MaxRange) X(vSetDepthHighlight4MinRange) X(vSetDepthHighlight4MaxRange)                \
  X(vSetShallowWaterDepth) X(vSetDepthShadingMinRange) X(vSetDepthShadingMaxRange) X(vSetContourLinesMinRange) \
  X(vSetContourLinesMaxRange) X(vSetContourLinesInterval) X(vSetBrenmarSoundingFilterRange)                   \
  X(vSetBrenmarRockFilterRange) X(vSetSafeDepth) X(SetViewRotation) X(SetViewScale)
