// The chart presentation's point layers: a symbol of the registered symbol tables (with its
// pivot) and a short text for each point feature, chosen by its layer, class and attributes, the
// presentation type, the large-symbol setting and the view range; navigation aids grouped with
// their topmarks and lights, the lights' flares and sectors; spot soundings.
#pragma once

#include "pl_window.h"
#include "xp_store.h"  // GBITMAPID: symbol table, symbol (PL_SYMBOL_NONE none), zoom 1

// Symbol table numbers, as registered.
enum : UCHAR {
  PL_TAB_OE_POINT = 50, PL_TAB_OE_LIGHTS = 51, PL_TAB_OE_NAVAIDS = 52, PL_TAB_NAVAIDS = 53, PL_TAB_POINT = 55,
  PL_TAB_SMALL_WRO = 56, PL_TAB_LIGHTS = 57, PL_TAB_WRO = 58, PL_TAB_TRACK = 59, PL_TAB_SMALL_NAVAIDS = 60,
  PL_TAB_OE_WRO = 61, PL_TAB_OE_TRACK = 62, PL_TAB_OE_NEW_LIGHTS = 63, PL_TAB_SMALL_LIGHTS = 64, PL_TAB_PANORAMIC = 65,
  PL_TAB_OE_PANORAMIC = 66, PL_TAB_PORT_SERVICES = 67, PL_TAB_OE_PORT_SERVICES = 68,
};
enum : UCHAR { PL_SYMBOL_NONE = 255 };
enum { PL_TEXT_BYTES = 1024, PL_GROUP_MEMBERS = 30, PL_ATTR_VALUES = 15 };
enum : ERRORCODE { PL_ERR_GROUP_FULL = 0x8122 };  // a 31st light or navaid in one group
enum : UCHAR { PL_STRUCTURE_BUOY = 16 };           // a light's structure class: on a buoy

typedef struct {
  GBITMAPID sBitmap;
  char ucText[PL_TEXT_BYTES];  // terminated; empty for none
  PIXELPOS sPivotPos;          // the symbol's pixel placed on the position (from its lower left)
} PL_POINT_SYMBOL;

// One navaid of a group: attribute values, 255 where absent.
typedef struct {
  ULONG ulColour[PL_ATTR_VALUES];
  ULONG ulCatras, ulTopshp, ulMarsys, ulBoyshp, ulBcnshp, ulCatcam;
  SINT iNoInList;  // the colours
} NAVAID_DATA;

typedef struct {
  UCHAR ucObjtype[PL_GROUP_MEMBERS];  // 255 unused
  NAVAID_DATA sNavaidData[PL_GROUP_MEMBERS];
  BOOL bIsFloating;
  SINT iIndex;  // the last member, -1 empty
} NAVAID_GROUPDATA;

typedef struct {
  ULONG ulColour[PL_ATTR_VALUES], ulCatlit[PL_ATTR_VALUES], ulLitvis[PL_ATTR_VALUES];  // 255 unused
  FLOAT fValnmr;  // nominal range, 0 when absent
} LIGHT_DATA;

typedef struct {
  FLOAT fSectr1, fSectr2;  // degrees, -1 when absent
  BOOL bIsSectorPresent;
} SECTOR_DATA;

typedef struct {
  LIGHT_DATA sLightData[PL_GROUP_MEMBERS];
  SECTOR_DATA sSectorData[PL_GROUP_MEMBERS];
  SINT iIndex;  // the last light, -1 empty
} LIGHT_GROUPDATA;

// What the symbol choosers read besides the feature.
typedef struct {
  BOOL bOldEyes;
  PL_PRESENTATION ePresentation;
  PL_DISPLAYMODE eDispMode;
  DOUBLE dRotationRad;                // the chart's rotation
  const RESOURCECONTEXT2* pResource;  // the chart's texts; null: no texts
  ULONG ulAnnotationCategory;         // of the annotation layer
} PL_POINT_SETTINGS;

// Symbol n of table number t with its pivot (the point table's through the pivot set in use);
// none when the table is not one of the presentation's or n lies at or past its count.
GBITMAPID pl_SymbolOf(UCHAR ucTable, SINT n, PIXELPOS* pPivot);

// ---- navaids and lights

void pl_ClearNavaidGroupData(NAVAID_GROUPDATA* pGroup);
void pl_ClearLightGroupData(LIGHT_GROUPDATA* pGroup);
// A navaid's symbol by class and attributes (ndx PL_SYMBOL_NONE for none); no symbol when the
// view range does not read or the presentation is neither US nor INT.
GBITMAPID pl_ProcessNavaidBitmaps(const MAPCONTEXT2* pMap, UCHAR ucClass, const NAVAID_DATA* pData, PIXELPOS* pPivot,
                                  PL_PRESENTATION ePresentation, BOOL bOldEyes);
// A light's flare; ucStructure the class of what it stands on (PL_STRUCTURE_BUOY, or 0). The
// fixed-range flag counts the view range as 1.5.
GBITMAPID pl_ProcessLightBitmaps(const MAPCONTEXT2* pMap, UCHAR ucStructure, const LIGHT_DATA* pData, PIXELPOS* pPivot,
                                 PL_PRESENTATION ePresentation, BOOL bOldEyes, BOOL bFixedRange);
// Adds the feature to its group and chooses its symbol; at the end of a group (its group flag
// clear) draws the group's light sectors round (x, y) and clears both records. An attribute
// error is returned; a 31st light or navaid PL_ERR_GROUP_FULL, refused before it is stored.
ERRORCODE pl_DrawNavaids(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GR_CONTEXT* pGC, PL_POINT_SYMBOL* pSymbol, SINT x,
                         SINT y, DOUBLE dRotationRad, PL_TOGGLE eLightSectors, PL_PRESENTATION ePresentation,
                         NAVAID_GROUPDATA* pNavaids, LIGHT_GROUPDATA* pLights, BOOL bOldEyes, BOOL bFixedRange);
// A navaid's or a light's symbol (as the two choosers above) into a symbol record; always success.
ERRORCODE pl_DrawNavaidGroup(const MAPCONTEXT2* pMap, UCHAR ucClass, const NAVAID_DATA* pData, PL_POINT_SYMBOL* pSymbol,
                             PL_PRESENTATION ePresentation, BOOL bOldEyes);
ERRORCODE pl_DrawLightGroup(const MAPCONTEXT2* pMap, UCHAR ucStructure, const LIGHT_DATA* pData, PL_POINT_SYMBOL* pSymbol,
                            PL_PRESENTATION ePresentation, BOOL bOldEyes, BOOL bFixedRange);
// The sectors of every light of the group that has one, centred on (x, y).
ERRORCODE pl_DrawLightSectors(GR_CONTEXT* pGC, const LIGHT_GROUPDATA* pLights, SINT x, SINT y, DOUBLE dRotationRad);
// One sector limit: dashed, from 5 pixels out along the angle (radians, anticlockwise from x) to 145.
ERRORCODE plr_DrawOrientedBeam(GR_CONTEXT* pGC, SINT x, SINT y, DOUBLE dAngleRad);

// ---- the other point layers

// The symbol and text of one feature of a point layer other than the navaids and the spot
// soundings, as the layer drawer chooses them; an attribute error is returned.
ERRORCODE plr_GetPointData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode, const PL_POINT_SETTINGS* pSet,
                           PL_POINT_SYMBOL* pSymbol);
// The same with the point table's pivots of the object-information lists when asked.
ERRORCODE plr_ProcessPointLayer(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode, const PL_POINT_SETTINGS* pSet,
                                BOOL bObjInfoPivots, PL_POINT_SYMBOL* pSymbol);
ERRORCODE pl_DrawAnnotation(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawControlPoint(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawLandmark(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawNatureofSeabed(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawPorts(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawPortServices(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawPP(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawRocks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawShoreline(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE pl_DrawWrecks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);
ERRORCODE plr_DrawTrackRoute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_POINT_SYMBOL* pSymbol, const PL_POINT_SETTINGS* pSet);

// The choosers' rules over attribute values (255 absent) where the catalogue gives the class no
// such attribute to read: the point symbol of an annotation (-1 none), the port-service symbol
// of a catser (-1 none), and a track or route point's arrow (-1 none).
SINT pl_AnnotationNumber(UCHAR ucClass, SINT iSubcat, ULONG ulCategory);
SINT pl_PortServiceNumber(UCHAR ucClass, SINT iCatser);
SINT pl_TrackRouteNumber(UCHAR ucClass, SINT iTrafic, FLOAT fOrient);
