// Vendor chart access: the records of a vendor chart file (little-endian chains of typed
// records, the signature 0x081273AB at address 4), its map directory and map headers, the
// port-services directory, each map's zoom and view with the metre-pixel conversions, the
// layer and feature walks with their filters, and vector decoding into view pixels. Every
// function works on caller-owned contexts and keeps no state of its own, so several tasks may
// call at once with their own contexts; every byte comes through the read callbacks
// (gp2readb.h), and a read failure jumps out of the call with its contexts half filled.
#pragma once

#include "g_bmp.h"
#include "gp2readb.h"
#include "gp_navig.h"

// ---- result codes: 0x80000000 success; 0x10000000 and above a warning; below, an error

enum : ERRORCODE {
  CH2_SUCCESS = 0x80000000u,
  CH2_ERR_NO_MAP_DIRECTORY = 0x8101,
  CH2_ERR_SEARCH_NOT_STARTED = 0x8104,
  CH2_ERR_LATITUDE_RANGE = 0x8105,
  CH2_ERR_LONGITUDE_RANGE = 0x8106,
  CH2_ERR_ZERO_DIVISOR = 0x810B,
  CH2_ERR_BAD_FRACTION = 0x810E,
  CH2_ERR_NO_MAP_SELECTED = 0x810F,
  CH2_ERR_NOT_MAP_HEADER = 0x8118,
  CH2_ERR_NO_LAYER = 0x8119,
  CH2_ERR_NOT_RELATION = 0x811A,
  CH2_ERR_NO_LANGUAGE_DIRECTORY = 0x811C,
  CH2_ERR_ATTRIBUTE_TYPE = 0x811D,
  CH2_ERR_ATTRIBUTE_CODE = 0x811E,
  CH2_ERR_ATTRIBUTE_MISSING = 0x811F,
  CH2_ERR_ATTRIBUTE_POSITION = 0x8120,
  CH2_ERR_LANGUAGE_INDEX = 0x8126,
  CH2_WARN_SCALE_ABOVE_LIMIT = 0x10008101,
  CH2_WARN_SCALE_NEGATIVE = 0x10008102,
  CH2_WARN_BUFFER_FULL = 0x10008103,
  CH2_WARN_OUTSIDE_MAP = 0x10008104,
  CH2_WARN_DIRECTORY_FULL = 0x10008105,
  CH2_WARN_CHART_ABSENT = 0x1000810D,
  CH2_WARN_ZERO_RANGE = 0x1000810E,
  CH2_WARN_END_OF_LAYERS = 0x10008110,
  CH2_WARN_END_OF_FEATURES = 0x10008111,
  CH2_WARN_NEXT_SEGMENT = 0x10008112,
  CH2_WARN_LANGUAGE_NOT_FOUND = 0x10008113,
  CH2_WARN_TEXT_NOT_FOUND = 0x10008114,
  CH2_WARN_RESERVED_TEXT_ID = 0x10008115,
  CH2_WARN_NO_ATTRIBUTES = 0x10008116,
  CH2_WARN_ATTRIBUTE_ABSENT = 0x10008117,
  CH2_WARN_NO_MORE_ATTRIBUTES = 0x10008118,
  CH2_WARN_VALUE_UNKNOWN = 0x10008119,
  CH2_WARN_VALUE_NOT_AVAILABLE = 0x1000811A,
  CH2_WARN_NO_PORT_DIRECTORY = 0x10008126,
  CH2_WARN_NO_MORE_PORT_BLOCKS = 0x10008127,
  CH2_WARN_TEXT_TABLE_FULL = 0x10008128,
  CH2_WARN_FEATURE_NOT_FOUND = 0x1000812B,
};

// A result is no error when it is above 0x0FFFFFFF.
inline bool ch2_bAccepted(ERRORCODE e) { return e > 0x0FFFFFFFu; }

enum { CH2_CHART_SIGNATURE = 0x081273AB, CH2_MAX_OVZ = 14, CH2_MAX_SCALE_ENV = 6 };
enum : SLONG { CH2_MAX_EASTING = 20038300, CH2_MAX_NORTHING = 15433198, CH2_WORLD_WIDTH = 40076600 };

// Record types of the chains.
enum {
  CH2_REC_LINK = 0,
  CH2_REC_MAP_DIRECTORY = 4,
  CH2_REC_LANGUAGE_DIRECTORY = 5,
  CH2_REC_PORT_DIRECTORY = 6,
  CH2_REC_MAP_HEADER = 17,
  CH2_REC_LAYER = 18,
  CH2_REC_GROUP = 19,
  CH2_REC_AREA = 24,
  CH2_REC_AREAS_1 = 25,
  CH2_REC_AREAS_2 = 26,
  CH2_REC_LINE = 32,
  CH2_REC_LINES_1 = 33,
  CH2_REC_LINES_2 = 34,
  CH2_REC_POINT = 40,
  CH2_REC_POINTS_1 = 41,
  CH2_REC_POINTS_2 = 42,
  CH2_REC_SOUNDING = 44,
  CH2_REC_SOUNDINGS = 45,
  CH2_REC_TEXT_BLOCK = 48,
  CH2_REC_RELATION = 54,
};

// ---- records and the map directory

typedef struct {
  CHARTCONTEXT2 sChartContext;
  UINT16 usRecordType;  // the whole header word: type and flags
  UINT32 ulRecordLength;
  UCHAR ucNoOfBytesForLengthsWithinRecord;  // 1, 2 or 4; also the width of lengths inside
  UINT32 ulRecordAddress;                   // the body
  UINT32 ulNextRecordAddress;
} RECORDCONTEXT2;

typedef struct {
  UINT32 ulEBSA, ulEBEA;  // first and last address of the block the chart source holds in memory
} ADDRESSBLOCK2;

typedef struct {
  SINT iChartId;
  BOOL bDeviceIsRemovable;
  UCHAR ucPlotvaultFileType;
  ADDRESSBLOCK2 sAddressBlock;
} CHARTCONFIG2;

typedef struct {
  SINT iMaxScale;
  SINT iMaxOvz;
} LIMITS2;

typedef struct {
  SINT iChartDeviceId;  // -1 cleared
  SINT iMapId;          // index in the directory record, -1 cleared
  SINT iMaxScale;       // the coarsest zoom scaling; 0 when the bounds fail the range test
  UINT16 usMapCode;
  SINT16 usMapType;
  SLONG slLeftInMercatorMeters, slBottomInMercatorMeters, slRightInMercatorMeters, slTopInMercatorMeters;
  UINT16 usMapTitle, usMapNotes;  // text resource ids
  SLONG slResolutionX, slResolutionY;  // absolute pixels (stored map units x 16,384)
  UINT16 usIntendedUsage, usUsageLimitations;
  SINT slRangeUpper, slRangeLower;
  UINT32 ulAddressOfSpatialDataRecordForMap, ulAddrOfTheFirstMapLayerRec;
  FLOAT fMaxField, fMinField;  // metres across the map at scaling iMaxScale and at 0
  LIMITS2 sEnvLim;             // {6, 14}
} MAPHEADER2;

typedef struct {
  SINT iNumOfMaps;
  SINT iMaxMaps;
  MAPHEADER2* sMapHeader;  // the caller's array of iMaxMaps
} MAPDIRECTORY2;

typedef struct {
  SINT iChartId;  // -1: no such directory
  UINT32 ulBeginAddress, ulEndAddress;
  UINT32 ulNextAddress;
} BLUEPAGESCONTEXT2;

typedef struct {
  SINT iWidth, iHeight;
} VIDEOMEMORYSIZE2;

// ---- zoom, view and chart view

typedef struct {
  SINT iScaling;  // one view pixel covers 2^iScaling absolute pixels
  SLONG slMsize;
  SLONG slGCSizeX, slGCSizeY;  // the drawing in absolute pixels
  FLOAT fMmPixX, fMmPixY;
  FLOAT fEle;  // 2^iScaling
  FLOAT fCve, fCvf, fCvd;
} MAPZOOM2;

typedef struct {
  POINT sPointScreenOrg;  // absolute pixels: the view's south-west corner
  POINT sPointLeftBottom, sPointRightTop, sPointMiddle;
  POINT sLeftBottomInMM, sRightTopInMM;  // the usable corners in Mercator metres
  FLOAT fRange;
  POSITION sGridMiddle;  // minutes of arc
  FLOAT fGridStep;
  FLOAT fGridKlat;
} MAPVIEW2;

typedef struct {
  SINT iZoomLevel;
  SINT iScaling;  // zoom scaling less iMaxOvz: map units to view pixels, negative overzooms
  UINT32 ulViewOrigX, ulViewOrigY;  // map units
  UINT32 ulViewSizeX, ulViewSizeY;
} CHARTVIEW2;

typedef struct {
  RECORDCONTEXT2 sRecordContext;
  MAPHEADER2 sMapHeader;
  MAPZOOM2 sMapZoom;
  MAPVIEW2 sMapView;
  CHARTVIEW2 sChartView;
  UINT16 usNumberOfLayers;
  UINT16 usCurrentLayerNumber;
  UINT32 ulAddrOfTheNextMapLayerRec;
  UINT32 ulLayerOnOffFlags[8];  // bit (code mod 32) of word (code / 32)
  SINT slDepthValuesList[4];    // depth-area limits, newest first, 0x7FFFFFFE empty
  VIDEOMEMORYSIZE2 sVideoSize;
} MAPCONTEXT2;

// ---- layers and features

typedef struct {
  ULONG ulAttributeBitMask1, ulAttributeBitMask2;  // mask 1 bit 31 is list position 0
} ATTRIBUTESPRESENT2;

typedef struct {
  UCHAR ucLayerCode;
  UINT16 usLayerDescription;
  SLONG slLimitLower, slLimitUpper;  // tenths of the layer's unit
  DOUBLE dLimitLower, dLimitUpper;
  UINT32 ulAddressOfFirstFeatureRecord, ulAddressOfSpatialDataRecordOrCategoryOfAnnotation;
  ATTRIBUTESPRESENT2 sAttributesPresentMask[256];
} MAPLAYER2;

typedef enum {
  LAYERSTATE_NONESPECIFIED2 = 0,
  LAYERSTATE_LAYERSPECIFIED2 = 1,
  LAYERSTATE_RETRIVED_FEATURE2 = 2,
  LAYERSTATE_ENDOF_RECORD2 = 3,
  LAYERSTATE_ENDOF_LAYER2 = 4,
  LAYERSTATE_BUFFER_FULL2 = 5,
  LAYERSTATE_BUFFER_RETURNED2 = 6,
} PROCESSSTATE2;

typedef struct {
  UCHAR ucUnitOfMeasure;  // depth layers: 2 metres, 3 feet, 4 fathoms; others 0
  UINT16 iLayerNumber;    // the caller's
  UINT16 iCurrentDepthLayerNumber;
  MAPLAYER2 sLayerInformation;
  UINT32 ulAddressOfNextFeature;
  UINT16 usCurrentState;  // PROCESSSTATE2
} LAYERCONTEXT2;

typedef struct {
  SCHAR cMinZoomLevel, cMaxZoomLevel;
  UCHAR ucS57Type;
  SLONG lLatitudeCoordinates, lLongitudeCoordinates;  // Mercator metres of a point
  SLONG lxViewCoordinates, lyViewCoordinates;
  FLOAT fValue;  // a sounding's value
  BOOL bGroupFlag;
} FEATUREINFO2;

typedef struct {
  FEATUREINFO2 sFeatureRecordInfo;
  UINT16 usRecordTypeOfFeature;
  UINT32 ulVectorOrRelationDataAddress;
  UINT16 usLengthOfRelationData;
  BOOL bIsFeatureRecord;  // FALSE while members of a multiple record remain
  BOOL bCheckWithinView;
  UINT16 usLengthOfAttributeData;
  UINT32 ulAddressOfStartOfAttributes, ulAddressOfNextAttribute;
  SLONG slCurrentAttributePosition;
  ATTRIBUTESPRESENT2 sAttributesPresentMask;
  UCHAR ucUnitOfMeasure;
  SLONG slLowerLeftLonInMercatorMeters, slLowerLeftLatInMercatorMeters;
  SINT iLowerLeftLonInPixels, iLowerLeftLatInPixels, iUpperRightLonInPixels, iUpperRightLatInPixels;
  UCHAR ucNoOfBytesForLengths;  // the feature record's length width
} FEATURECONTEXT2;

enum { CH2_RELATION_PAIRS = 128 };
typedef struct {
  UCHAR ucClass;
  UINT32 ulValue;
} RELATIONPAIR2;
typedef struct {
  RELATIONPAIR2 sPair[CH2_RELATION_PAIRS];
  SINT iNumOfPairs;
  UINT32 ulResumeAddress;
} RELATIONBUFFER2;

// Feature walk flags.
enum { CH2_FILTER_VIEW = 1, CH2_FILTER_ZOOM = 2 };

// ---- vectors

typedef struct {
  SINT iAbsoluteX, iAbsoluteY;  // the current point in view pixels
  SINT iRemdX, iRemdY;          // carried fractions in map units
  UINT32 uiCurrentMemoryLocation;
  UINT32 ulAddressOfNextCOORDS;
  UINT32 ulNumberOfPointerInTheCOORDS;
  UINT32 ulCOORDSPointerCounter;
  UINT32 ulCurrentAddressOfSpatialData;
  BOOL bIsHiddenLine;
} VECTORCONTEXT2;

enum { CH2_MAPDATA_VALUES = 128, CH2_MAPDATA_LONG_VALUES = 256 };
typedef struct {
  SINT iCount;  // values: two a point
  SINT iBuf[CH2_MAPDATA_VALUES];
} MAPDATA2;

// ---- attributes

typedef struct {
  UCHAR ucDirectionAlignmentAndJustification;
  SINT iSymbolSizeAndRotation;
  SCHAR cOffsetX, cOffsetY;
} ATTRIBUTEDSPCNT2;

enum { CH2_DISPLAY_CONTROL_LEVELS = 16, CH2_ATTRIBUTE_TEXT = 256 };

// The kinds of value (ucAttributeType).
enum {
  CH2_ATTR_NONE = 0,
  CH2_ATTR_ENUM = 1,
  CH2_ATTR_LIST = 2,
  CH2_ATTR_WORD = 3,
  CH2_ATTR_REAL = 4,
  CH2_ATTR_SIGNED = 5,
  CH2_ATTR_UNSIGNED = 6,
  CH2_ATTR_TEXT = 7,
  CH2_ATTR_RESOURCE_ID = 8,
  CH2_ATTR_DISPLAY_CONTROL = 9,
};

typedef struct {
  UINT16 usAttributeCode;
  UCHAR ucAttributeType;
  union {
    SLONG slSignedInteger;
    ULONG ulUnsignedInteger;
    FLOAT fFloat;
    ULONG ulResourceId;
    UCHAR ucEnum;
    struct {
      SINT iNoOfCharsInString;
      char cString[CH2_ATTRIBUTE_TEXT];  // not terminated
    } sString;
    struct {
      SINT iNoInList;
      UCHAR ucAttributeListValue[CH2_ATTRIBUTE_TEXT];
    } sList;
    struct {
      SINT iNoInDisplayControl;
      ATTRIBUTEDSPCNT2 sForZoomLevel[CH2_DISPLAY_CONTROL_LEVELS];
    } sDisplayControl;
  } uAttributeValue;
  UCHAR ucUnitOfMeasure;
} ATTRIBUTEINFO2;

// ---- texts and languages

enum { CH2_MAX_LANGUAGES = 10, CH2_TEXT_BLOCKS = 5000, CH2_RESERVED_TEXT_IDS = 8 };

typedef struct {
  UCHAR cLanguage[2];
} LANGUAGECODE2;

typedef struct {
  UCHAR cLanguage[2];
  UCHAR ucUnicodeIndicator;  // 1: 16-bit characters
  UINT32 ulAddressOfTheResourceTable;
} LANGUAGEDIRECTORYITEM2;

typedef struct {
  SINT iNumOfLanguages;
  LANGUAGEDIRECTORYITEM2 sLanglist[CH2_MAX_LANGUAGES];
} LANGUAGEDIRECTORY2;

typedef struct {
  SINT iNumOfEntries;
  UINT32 ulAddressOfFirstRecordOutsideTable;
  UINT32 ulStartAddress[CH2_TEXT_BLOCKS];
  UINT16 usMinId[CH2_TEXT_BLOCKS];
  UINT16 usMaxId[CH2_TEXT_BLOCKS];
} RESOURCETABLE2;

typedef struct {
  SINT iChartDeviceId;
  UINT16 usCurrentlySelectedLanguage;
  LANGUAGEDIRECTORY2 sLanguageDirectory;
  RESOURCETABLE2 sTextResourceTable;
} RESOURCECONTEXT2;

// ---- record walker

void SetRecordContext(RECORDCONTEXT2* pRecord, SINT iChartId, UINT32 ulAddress);
void SetRecordPointer(RECORDCONTEXT2* pRecord, UINT32 ulAddress);
void MoveRecordPointer(RECORDCONTEXT2* pRecord, SINT n);
void ResetRecordPointer(RECORDCONTEXT2* pRecord);
void SetRecordReadingType(RECORDCONTEXT2* pRecord, SINT iType);
UINT16 GetRecordTypeAndLength(RECORDCONTEXT2* pRecord);
UINT16 GetNextRecordTypeAndLength(RECORDCONTEXT2* pRecord);
void NextRecord(RECORDCONTEXT2* pRecord);
// The first valid record of the type in the chain from the current address (the address at
// its body), or 0 when the chain ends, loops or runs past the walk bound.
UINT16 FindRecord(RECORDCONTEXT2* pRecord, UINT16 usType);
UINT16 SkipBlockWithinRecord(CHARTCONTEXT2* pChart);
BOOL IsEndOfRecord(const RECORDCONTEXT2* pRecord);
BOOL NotEndOfRecord(const RECORDCONTEXT2* pRecord);
BOOL IsRecordValid(const RECORDCONTEXT2* pRecord);
BOOL IsRecordDeleted(const RECORDCONTEXT2* pRecord);

// ---- chart presence, map directory and headers, port-services directory

ERRORCODE ch2_ChartPresence(SINT iChartId);
ERRORCODE ch2_GetMapDirectoryCount(const CHARTCONFIG2* pConfig, SINT* piCount);
ERRORCODE ch2_LoadMapDirectory(const CHARTCONFIG2* pConfig, MAPDIRECTORY2* pDirectory, SINT* piCount);
ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* pDirectory);
ERRORCODE ch2_ReadMapHeader(RECORDCONTEXT2* pRecord, SINT iMapId, const ADDRESSBLOCK2* pBlock, MAPHEADER2* pHeader);
ERRORCODE ch2_CalcField(SLONG y1, SLONG y2, SINT iLevel1, SINT iLevel2, FLOAT* pfField);
ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* pMap, const MAPHEADER2* pHeader);
ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* pMap, MAPHEADER2* pHeader);
ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* pMap);
ERRORCODE ch2_LoadBluePagesDirectory(SINT iChartId, BLUEPAGESCONTEXT2* pBluePages);
ERRORCODE ch2_GetBluePagesAddress(BLUEPAGESCONTEXT2* pBluePages, UINT32* pulAddress, BOOL bFirst);

// ---- zoom, view and conversions

ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* pMap, SINT iScale, SINT iWidth, SINT iHeight);
ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* pMap, MAPZOOM2* pZoom);
ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* pMap, const MAPZOOM2* pZoom);
ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* pMap, SINT iWidth, SINT iHeight);
ERRORCODE ch2_CalcScale(const MAPCONTEXT2* pMap, FLOAT fRange, SINT* piScale);
ERRORCODE ch2_CalcMapView(MAPCONTEXT2* pMap, POINT sCentre, SINT iMargin, BOOL* pbCentred);
ERRORCODE ch2_GetMapView(const MAPCONTEXT2* pMap, MAPVIEW2* pView);
ERRORCODE ch2_SetMapView(MAPCONTEXT2* pMap, const MAPVIEW2* pView);
ERRORCODE ch2_ClearMapView(MAPCONTEXT2* pMap);
FLOAT ch2_RoundGridStep(FLOAT fRange);
ERRORCODE ch2_CalcChartView(MAPCONTEXT2* pMap);
ERRORCODE ch2_ClearChartView(MAPCONTEXT2* pMap);
ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* pMap, POINT sPixel, POINT* pMeters);
ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* pMap, POINT sMeters, POINT* pPixel);
ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* pMap, POINT sView, POINT* pAbsolute);
ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* pMap, POINT sAbsolute, POINT* pView);
ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* pMap, POINT sPixel, SINT iMargin, BOOL* pbInside);
ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* pMap, POINT sA, POINT sB, SINT iMargin, BOOL* pbOutside);
ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* pMap, DOUBLE dSlope, DOUBLE dIntercept, POINT* pFirst, POINT* pSecond);
ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* pMap, const POSITION* pPos, POINT* pPixel);
ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* pMap, const GEOGRAPHIC* pGeo, POINT* pPixel);
void ch2_PixelToDegr(const MAPCONTEXT2* pMap, POINT sPixel, POSITION* pPos);  // untouched when outside the limits
void ch2_PixelToGeographic(const MAPCONTEXT2* pMap, POINT sPixel, GEOGRAPHIC* pGeo);
// Nautical miles between two absolute pixels (bMeters FALSE) or chart-metre points (TRUE; the
// map may then be null).
ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* pMap, POINT sA, POINT sB, BOOL bMeters, FLOAT* pfDistance);
// A range (nautical miles) that shows a chart-metre box on a drawing of iSize pixels.
ERRORCODE ch2_AutoRange(SLONG slWest, SLONG slSouth, SLONG slEast, SLONG slNorth, FLOAT fMinimum, SINT iSize,
                        FLOAT* pfRange);
ERRORCODE ch2_RoundRange(FLOAT x, FLOAT* pfOut);
ERRORCODE ch2_RoundToMileFrac(FLOAT x, FLOAT fFraction, FLOAT* pfOut);
ERRORCODE ch2_CalcRatio(FLOAT x, FLOAT fDivisor, FLOAT* pfOut);

// ---- layers and features

UCHAR ch2_GetLayerTypeFromLayerCode(UCHAR ucCode);
UCHAR ch2_GetLayerIDFromLayerCode(UCHAR ucCode);
const char* ch2_GetLayerTextDescription(UCHAR ucCode);
ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* pMap, UCHAR ucCode);
ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* pMap, UCHAR ucCode);
SINT ch2_IsLayerOn(const MAPCONTEXT2* pMap, UCHAR ucCode);
ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* pTo, const MAPCONTEXT2* pFrom);
ERRORCODE ch2_GetLayer(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, BOOL bFirst);
ERRORCODE ch2_CountLayers(MAPCONTEXT2* pMap);
ERRORCODE ch2_GetFeature(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature, SINT iFlags);
ERRORCODE ch2_GetRelationData(SINT iChartId, FEATURECONTEXT2* pFeature, RELATIONBUFFER2* pBuffer, BOOL bFirst);
ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* pFeature);
UINT32 ch2_ReadNumberOfLineSegments(MAPCONTEXT2* pMap);
// Filters: 0 reject, 1 partly inside, 2 accept.
SINT ch2_NoFilter(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_WithinZoomRange(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_CheckBoundBoxInPixels(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_CheckBoundBoxInMeters(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_PointWithinView(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_PointWithoutFilter(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_CheckPointAgainstRect(SLONG x, SLONG y, SLONG l, SLONG b, SLONG r, SLONG t);
SINT ch2_CheckPointAgainstRectInMeter(SLONG x, SLONG y, SLONG l, SLONG b, SLONG r, SLONG t);
SINT ch2_CheckBoundingBoxesInMeters(SLONG w, SLONG s, SLONG e, SLONG n, SLONG l, SLONG b, SLONG r, SLONG t);

// ---- vectors

ERRORCODE ch2_GetVector(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature, VECTORCONTEXT2* pVector,
                        MAPDATA2* pData);
ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                                 VECTORCONTEXT2* pVector, MAPDATA2* pData);

// ---- attributes and the catalogue (a code 0 is entry 0; codes above 257 are unknown)

char ch2_GetAttributeStorageType(UINT16 usCode);  // 0 for an unknown code
SINT ch2_GetAttributeDetailsFromAttributeCode(UINT16 usCode, SINT* piDivisorOrText, UCHAR* pucUnit, UCHAR* pucFurther);
const char* ch2_GetAttributeCodeTextPointer(UINT16 usCode);
const char* ch2_GetAttributeTextDescription(UINT16 usCode);
const char* ch2_GetAttributeEnumText(UINT16 usCode, UINT32 ulValue);
const char* ch2_GetS57CodeTextPointer(UCHAR ucClass);
SINT ch2_PositionOfAttributeInList(UCHAR ucClass, UINT16 usCode);
UINT16 ch2_AttributeAtPositionForS57(UCHAR ucClass, SINT iPosition);
// pContext: anything whose first field is the chart id (a MAPCONTEXT2).
ERRORCODE ch2_GetSpecificAttribute(const void* pContext, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo, UINT16 usCode);
ERRORCODE ch2_GetAttribute(const void* pContext, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo, BOOL bFirst);
ERRORCODE GetAttributeIntoAttributeInfo(CHARTCONTEXT2* pRead, const FEATURECONTEXT2* pFeature, UINT16 usCode,
                                        ATTRIBUTEINFO2* pInfo);
ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* pControl, SINT* piDirection, SINT* piAlignment,
                                            SINT* piJustification, SINT* piTopBit, SINT* piSize, SINT* piRotation,
                                            SINT* piOffsetX, SINT* piOffsetY);

// ---- texts and languages

ERRORCODE ch2_LoadLanguageDirectory(SINT iChartId, RESOURCECONTEXT2* pResource, SINT* piCount);
ERRORCODE ch2_SetLanguage(const char* pcCode, RESOURCECONTEXT2* pResource);
ERRORCODE ch2_GetLanguage(char* pcCode, const RESOURCECONTEXT2* pResource);
ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* pResource);
// *pusLength: the buffer's size in, the text's bytes out.
ERRORCODE ch2_GetResourceText(UINT16 usId, const RESOURCECONTEXT2* pResource, UCHAR* pucText, UINT16* pusLength);
// The record-by-record search from the entry's address, with its unicode indicator.
ERRORCODE GetResourceTextFromLanguage(SINT iChartId, const LANGUAGEDIRECTORYITEM2* pLanguage, UINT16 usId, UCHAR* pucText,
                                      UINT16* pusLength);

// ---- feature search

typedef struct {
  UCHAR ucS57Type;  // 0: any class
  ULONG ulUNIQID;   // 0: any id
  UINT16 usVALFLAG;  // 0: no soundings; 1: no plain points; other: every point record
  SLONG lLatitudeCoordinates, lLongitudeCoordinates;  // northing and easting, Mercator metres
  FLOAT fMaxDistance;  // 0: no limit; nautical miles (points), view pixels (lines)
} SEARCHCRITERIA2;

enum { CH2_SEARCH_BATCH = 10 };
typedef struct {
  UCHAR ucValidString[6];  // "VALID" once started
  SEARCHCRITERIA2 sCriteria;
  FEATURECONTEXT2 sNearestTable[CH2_SEARCH_BATCH];
  FLOAT fDistanceTable[CH2_SEARCH_BATCH];
  FLOAT fMaxDist;
  SINT iNearestCount, iNearestIdx;
  SINT iSameDistNum, iSameDistIdx;
} SEARCHCONTEXT2;

typedef struct {
  UINT32 ulCount;  // low 16 bits used
  MAPCONTEXT2 sMap[CH2_SEARCH_BATCH];
  FEATURECONTEXT2 sFeature[CH2_SEARCH_BATCH];
} MULTIPLESEARCHRESULT2;

// One feature a call from batches of the ten nearest (bFirst starts the search; bView filters
// by view and zoom; bAllLayers ignores the layer switches; ucLayer 0: any layer).
ERRORCODE ch2_FindPoint(MAPCONTEXT2* pMap, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* pSearch, BOOL bFirst,
                        BOOL bView, BOOL bAllLayers);
// Mode 0: to the segments of lines whose box holds the position; other: to every line's vertices.
ERRORCODE ch2_FindLine(MAPCONTEXT2* pMap, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* pSearch, BOOL bFirst,
                       BOOL bView, BOOL bAllLayers, SINT iMode);
// Mode 1: the first matching area and the distance to its box; other: the areas holding the position.
ERRORCODE ch2_FindArea(MAPCONTEXT2* pMap, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* pSearch, BOOL bFirst,
                       BOOL bView, BOOL bAllLayers, SINT iMode);
ERRORCODE ch2_FindPointByID(SINT iChartId, const MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap,
                            FEATURECONTEXT2* pFeature);
ERRORCODE ch2_FindPointByIDInArea(SINT iChartId, SLONG slWest, SLONG slSouth, SLONG slEast, SLONG slNorth,
                                  const MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT iChartId, SLONG slWest, SLONG slSouth, SLONG slEast, SLONG slNorth,
                                          const MAPDIRECTORY2* pDirectory, const ULONG* pulIds, SINT iIds,
                                          MULTIPLESEARCHRESULT2* pResult);
BOOL ch2_LayerMatching(const MAPCONTEXT2* pMap, UCHAR ucLayer, UCHAR ucWanted, BOOL bAllLayers);
BOOL ch2_FeatureMatching(const MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const SEARCHCRITERIA2* pCriteria);
void ch2_InitNearest(SEARCHCONTEXT2* pSearch, BOOL bFirst);
void ch2_AddNewNearest(SEARCHCONTEXT2* pSearch, BOOL bFirst, FLOAT fDistance, const FEATURECONTEXT2* pFeature);
// 0.0 inside the area feature (holes excluded), -1.0 otherwise; the last vector result.
ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature, POINT sView,
                                 FLOAT* pfResult);
ERRORCODE ch2_SearchPoints(MAPCONTEXT2* pMap, UCHAR ucLayer, SEARCHCONTEXT2* pSearch, BOOL bFirst, BOOL bView,
                           BOOL bAllLayers);
ERRORCODE ch2_SearchLines(MAPCONTEXT2* pMap, UCHAR ucLayer, SEARCHCONTEXT2* pSearch, BOOL bFirst, BOOL bView,
                          BOOL bAllLayers, SINT iMode);
ERRORCODE ch2_SearchAreas(MAPCONTEXT2* pMap, UCHAR ucLayer, SEARCHCONTEXT2* pSearch, BOOL bFirst, BOOL bView,
                          BOOL bAllLayers, SINT iMode);

// ---- view range

ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* pMap, DOUBLE* pdRange);

// Tests: the number of records past which every walk ends (null restores the default, which no
// real chart reaches).
void ch2_SetWalkBoundForTest(const UINT32* pulBound);
