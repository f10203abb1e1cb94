// The chart presentation's line layers: up to ten styles of each line feature, by its layer's
// row and refined by class and attributes (depth contours against the deepest drawn, tracks,
// intermittent rivers, road edges), each drawn over every vector chunk of the feature.
#pragma once

#include "pl_util.h"
#include "pl_window.h"

enum { PL_MAX_STYLES = 10 };

typedef struct {
  UCHAR NumOfLines;  // 0: not drawn
  LINE_DATA LineData[PL_MAX_STYLES];
} LINE_LAYER_DATA;

// What the line styles read of the layer and the settings, built once a layer.
typedef struct {
  UCHAR ucLayerCode;
  AP_VIEWTYPE APViewType;
  UCHAR ucDepthContour;
  PL_DEPTHUNIT DepthUnit;
  PL_DISPLAYMODE DispMode;
} PL_LINE_INFO;

// The styles of one feature; an error of an attribute read or a depth conversion.
ERRORCODE pl_ProcessLineData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const PL_LINE_INFO* pInfo, LINE_LAYER_DATA* pOut);
// DEPARE and DEPCNT: colour 8 (15 at night) when VALDCO reads and rounds to at most the deepest
// contour drawn (in VALDCO's unit; 255 every one), else none.
ERRORCODE pl_ProcessDepthData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const PL_LINE_INFO* pInfo, LINE_LAYER_DATA* pOut);
// RECTRC: solid for CATTRK 1, else line type 1; colour 0 (15 at night).
ERRORCODE pl_ProcessRecTracks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const PL_LINE_INFO* pInfo, LINE_LAYER_DATA* pOut);
// RIVERS: dashed colour 12 when STATUS starts with 5 (intermittent), else none.
ERRORCODE pl_ProcessRiversData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pOut);
// Road edges by catroa (absent: -1); above zoom level 9 the first style alone, 2 pixels wide.
ERRORCODE pl_ProcessRoadgData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pOut);
void pl_RoadEdgeStyles(SINT iCatroa, SINT iZoomLevel, LINE_LAYER_DATA* pOut);
// Whether a line layer is ever drawn (its row's line type is not 8).
BOOL pl_IsLineLayerDrawn(UCHAR ucLayerCode);
