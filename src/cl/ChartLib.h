// The lake-map chart library's interface: its types, the heap the caller hands it and the Cl
// calls through which the chart front end opens a card and renders it. Pictures are 8-bit
// palettised with rows bottom-up (row 0 is the southern row). Not locked: callers serialise
// every call (the chart-sources mutex).
#pragma once

#include "ClMalloc.h"
#include "l_types.h"

typedef int CL_BOOL;

typedef struct {
  U8 ucRed, ucGreen, ucBlue;
} ClColor;

typedef struct {
  S32 nColorCount;
  ClColor colors[256];
} ClPalette;

// Owned by the caller: one palette index per pixel, rows bottom-up, iWidth bytes a row.
typedef struct {
  S32 iWidth;
  S32 iHeight;
  U8* pData;
} ClBitmap;

typedef void* ClInstanceHandle;
typedef void* ClEnumTextHandle;

typedef struct {
  double dblLatitude;
  double dblLongitude;
  double dblScale;  // metres per pixel; a render corrects it in place for the UTM grid
  CL_BOOL bIsNorthUp;
  S32 iHeadingRotation;
  S32 iLakeLevelOffset;
  S32 iHighLightTKLakes;
  S32 iSeamless;
  S32 iWantDepthColors;
  S32 iWantContourLines;
  S32 iHighlightDepth;
  S32 iHighlightDepthRange;
  CL_BOOL bShowSafetyDepths;
  S32 iSafetyDepth;
} ClRenderChartParams;

typedef enum {
  clError_Success = 0,
  clError_InvalidLatLon = 1,
  clError_ChartMemAlloc = 2,
  clError_ChartDbAccess = 3,
  clError_ChartFileIo = 4,
  clError_IconMemAlloc = 5,
  clError_TextMemAlloc = 6,
  clError_FontFileIo = 7,
  clError_FontFileMissing = 8,
  clError_FontFileEmpty = 9,
  clError_FontFileInvalid = 10,
  clError_FileIo = 11,
  clError_MemAlloc = 12,
  clError_ChartRenderAbort = 13
} ClError;
