// The object-info list of the object descriptions: the features a search found, copied with
// their attributes, a master object (buoy, beacon, landmark ...) grouped with the lights, fog
// signals and topmarks that follow it in the chart. One list record lives with its caller; the
// loading state between features is process-wide (one task loads and describes).
#pragma once

#include "gp2chart.h"
#include "gp_gl.h"  // PIXELPOS

enum { XP_MAX_OBJECTS = 100, XP_MAX_ENTRIES = 100, XP_VALUE_TEXT = 15, XP_GROUP_MEMBERS = 4 };

// Entry kinds (low four bits of an entry's type byte; the high four hold a float's unit).
enum { XP_KIND_CLASS = 0, XP_KIND_VALUE = 1, XP_KIND_UNKNOWN = 2, XP_KIND_NOT_AVAILABLE = 3 };

enum : ERRORCODE { XP_SUCCESS = 0x80000000u, XP_WARN_DESCRIPTOR_FULL = 0x10040002u };

typedef UCHAR XP_OBJECT_TYPE;
typedef UINT16 XP_OBJECT_CODE;

typedef union {
  SLONG slSignedInteger;
  ULONG ulUnsignedInteger;
  FLOAT fFloat;
  UCHAR ucEnum;
  struct {
    SINT iNoOfCharsInString;  // as the chart stores it: may exceed the characters kept
    char cString[XP_VALUE_TEXT];
  } sString;
  struct {
    SINT iNoInList;  // the values kept
    UCHAR ucAttributeListValue[XP_VALUE_TEXT];
  } sList;
} XP_ATTRIB_VALUE;

typedef struct {
  UCHAR ucAttributeType;  // the chart's value type (CH2_ATTR_...)
  XP_ATTRIB_VALUE unAttributeValue;
} XP_OBJECT_VALUE;

typedef struct {
  UCHAR isMaster, ucNoofSlaves, isLightPresent, isFogSignalPresent, isTopMarkPresent;
} XP_MASTER_RELATION_INFO;

// One object or group: entry 0 its (master's) class entry, then attributes, then each slave's
// class entry and attributes.
typedef struct {
  SINT iMaxLines;  // entries used
  UCHAR ucAbrChr[20];
  XP_OBJECT_TYPE ucObjType[XP_MAX_ENTRIES];
  XP_OBJECT_CODE uiObjCode[XP_MAX_ENTRIES];
  XP_OBJECT_VALUE unObjValue[XP_MAX_ENTRIES];
  XP_MASTER_RELATION_INFO sMasterRelationInfo;
} XP_OBJ_DESCR;

typedef struct {
  UCHAR type, ndx, zx, zy;  // symbol table, symbol (255 none), zoom factors
} GBITMAPID;

typedef struct {
  UCHAR ucS57Code, ucFeatureType;
  PIXELPOS sPivotPos;
  GBITMAPID sBitmap;
  UCHAR ucObjStr[5];
} XP_GROUP_INFO;

typedef struct {
  UCHAR isValidGroup;  // 1 after a reset; 0 once the group held a second light, fog signal or topmark
  UCHAR ucNoOfObjectsInGroup;
  XP_GROUP_INFO sGroupInfo[XP_GROUP_MEMBERS];  // not filled here
} XP_POINT_LAYER_DATA;

typedef struct {
  SINT iMaxLines;  // objects listed
  SINT iMaxLength;
  UCHAR ucTextMode;
  BOOL bShowInvalidValue;
  XP_OBJ_DESCR sObjDescr[XP_MAX_OBJECTS];
  XP_POINT_LAYER_DATA sPointLayerData[XP_MAX_OBJECTS];
} XP_OBJSLIST_INFO;

typedef struct {
  FEATURECONTEXT2 sFeatureCtx;  // the feature just found
  SEARCHCONTEXT2 sSearchCtx;
  ATTRIBUTEINFO2 sAttributeInfo;
  XP_OBJSLIST_INFO sObjsInfo;
} XP_OBJSLIST_CONTEXT;

// Loading state between features: 0 between objects, 1 a master to load, 2 a group open, 3 a
// single object to load.
UCHAR xp_GetObjectLoadingState(void);

void xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* pList);
// pChart: the map context the feature was found in. iKind is not used.
ERRORCODE xp_load_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* pList, SINT iKind);
ERRORCODE xp_load_masterslave_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* pList);
ERRORCODE xp_load_single_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* pList);
ERRORCODE xp_store_object_info(const MAPCONTEXT2* pChart, XP_OBJSLIST_CONTEXT* pList);
ERRORCODE xp_load_attributes(XP_OBJ_DESCR* pDescr, const ATTRIBUTEINFO2* pInfo, ERRORCODE eRead);
void xp_store_attributes(XP_OBJ_DESCR* pDescr, UCHAR ucKind, UINT16 usCode, const XP_OBJECT_VALUE* pValue);
SINT xp_SearchMasterObjectInList(UCHAR ucClass);
SINT xp_SearchSlaveObjectInList(UCHAR ucClass);

// The first entry of attribute usAttribute after the first entry whose code is usClass, within
// that object's attributes: *piFlag 1 and *piPosition the entry, else *piFlag 0 (*piPosition
// where the scan stopped, -1 for an empty descriptor).
void xp_search_attrib_code(UINT16 usClass, UINT16 usAttribute, const XP_OBJ_DESCR* pDescr, SINT* piPosition, SINT* piFlag);
// The light's LITCHR, COLOUR, SIGPER and VALNMR; absent values are left untouched.
void xp_get_light_attrib_values(SINT* piLitchrFlag, UCHAR* pucLitchr, SINT* piColourFlag, XP_OBJECT_VALUE* pColour,
                                SINT* piSigperFlag, FLOAT* pfSigper, SINT* piValnmrFlag, FLOAT* pfValnmr,
                                const XP_OBJ_DESCR* pDescr);
// An entry's value as text into a 1,024-byte output (at most 1,023 characters, terminated):
// enumerations and a list's first value by their value texts, numbers, the characters kept of
// a string, a resource text; the first letter lower-cased unless the class is 214.
void xp_getstring_from_attrib_value(UCHAR ucClass, const UINT16* pusCode, const XP_OBJECT_VALUE* pValue, char* pcOut);

// The first character capitalised or lower-cased (letters a to z, A to Z only).
ERRORCODE xp_FormatTextString(char* pcText);
ERRORCODE xp_MakeStringLowerCase(char* pcText);
