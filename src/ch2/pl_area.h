// The chart presentation's area layers: a border style and up to ten stacked fills of each area
// feature, by its layer's row and refined by class and attributes (depth against the safety
// contour, seabed nature, land regions, vegetation, restrictions), filled through the polygon
// fill and outlined.
#pragma once

#include "pl_line.h"

typedef struct {
  WL_COLOR AreaColor;
  PTTRNTYPE AreaPttrnType;
  PTTRNTABLENDX AreaPttrnNdx;  // 99: solid
} AREA_DATA;

enum { PL_STYLE_NONE = 1, PL_STYLE_BOTH = 2, PL_STYLE_BORDERS = 3, PL_STYLE_FILLS = 4 };

typedef struct {
  SINT DrawStyle;
  UCHAR NumOfLines;
  LINE_DATA BorderData[PL_MAX_STYLES];
  UCHAR NumOfAreas;  // further fills than ten are not added
  AREA_DATA AreaData[PL_MAX_STYLES];
} AREA_LAYER_DATA;

// What the area styles read of the layer and the settings.
typedef struct {
  UCHAR ucLayerCode;
  SLONG slLimitLower, slLimitUpper;  // tenths of the chart unit, depth layer 38 only
  UCHAR ucChartUnit;                 // 2 metres, 3 feet, 4 fathoms
  UCHAR ucSafetyContour;
  PL_DEPTHUNIT DepthUnit;
  PL_DISPLAYMODE DispMode;
  PL_TOGGLE PortogueseSeabedAreaOn;
} PL_AREA_INFO;

// The style of one feature; an error of an attribute read or of the depth conversion.
ERRORCODE pl_ProcessAreaData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const PL_AREA_INFO* pInfo, AREA_LAYER_DATA* pOut);
// The colour of the layer's fill row.
WL_COLOR plt_GetAreaLayerColor(UCHAR ucLayerCode);
