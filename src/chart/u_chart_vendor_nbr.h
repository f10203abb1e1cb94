// Vendor chart library, least form of the types and calls the chart task and the chart front
// end use: owned by the vendor chart library, which replaces this module.
#pragma once

#include "g_bmp.h"
#include "gp_gl.h"  // the polygon fill
#include "l_types.h"

enum { VENDOR_OK = (S32)0x80000000, VENDOR_STOPPED = 0x8100 };

typedef struct {
  double fMinField;
  S32 iMaxOvz;
} ENVLIM2;

typedef struct {
  U32 u32ChartDeviceId, u32MapId;
  S32 iMaxScale;
  S32 slLeftInMercatorMeters, slBottomInMercatorMeters, slRightInMercatorMeters, slTopInMercatorMeters;
  S32 slResolutionX, slResolutionY;
  ENVLIM2 sEnvLim;
} MAPHEADER2;

typedef struct {
  S32 iScaling;
} MAPZOOM2;

typedef struct {
  POINT sLeftBottomInPixels, sRightTopInPixels;
  POINT sLeftBottomInMM, sRightTopInMM;
  double fRange;
} MAPVIEW2;

typedef struct {
  S32 iScaling;
} CHARTVIEW2;

typedef struct {
  S32 x, y;
} VIDEOSIZE2;

typedef struct {
  MAPHEADER2 sMapHeader;
  MAPZOOM2 sMapZoom;
  MAPVIEW2 sMapView;
  CHARTVIEW2 sChartView;
  U32 au32LayerFlags[8];
  VIDEOSIZE2 sVideoSize;
} MAPCONTEXT2;

typedef struct {
  U32 u32NumberOfMaps;
  MAPHEADER2 asMapHeader[16];
} MAPDIRECTORY2;

typedef struct {
  U32 u32ChartDeviceId;
  U32 u32Language;
} RESOURCECONTEXT2;


// Vendor result codes: success 0x80000000; 0x10000000 and above warnings; smaller errors.
S32 ch2_GetMapDirectoryCount(U32 u32ChartId, U32* pu32Count);
S32 ch2_LoadLanguageDirectory(U32 u32ChartId, RESOURCECONTEXT2* pResource, U32* pu32Count);
S32 ch2_SetLanguage(const char* pcCode, RESOURCECONTEXT2* pResource);
S32 ch2_LoadTextResourceTable(RESOURCECONTEXT2* pResource);
void ch2_ClearMapDirectory(MAPDIRECTORY2* pDirectory);
S32 ch2_LoadMapDirectory(U32 u32ChartId, MAPDIRECTORY2* pDirectory);
// The chart's port-services directory, and the address of one of its entries.
S32 ch2_LoadBluePagesDirectory(U32 u32ChartId, U32* pu32Entries);
S32 ch2_GetBluePagesAddress(U32 u32ChartId, U32 u32Index, U32* pu32Address);
// Presentation switches of creek beds and of the nature of the seabed.
void pl_CreekBedsOn(BOOLEAN bOn);
void pl_NatureOfSeabedOn(BOOLEAN bOn);
