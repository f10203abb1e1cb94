// The lake-map chart library, least form of its types and the calls the chart front end makes:
// owned by the lake-map library, which replaces this module. Until it lands no lake-map chart
// opens here (ClCreateInstance gives none).
#pragma once

#include "l_types.h"

typedef void* ClInstanceHandle;
typedef void* ClEnumTextHandle;
typedef int CL_BOOL;
typedef int ClError;
enum { clError_None = 0, clError_ChartRenderAbort = 13 };

typedef struct {
  U8 ucRed, ucGreen, ucBlue;
} ClColor;

typedef struct {
  int nColorCount;
  ClColor colors[256];
} ClPalette;

typedef struct {
  int iWidth, iHeight;
  U8* pData;  // 8-bit palette indices, rows top to bottom
} ClBitmap;

typedef struct {
  double dblLatitude, dblLongitude, dblScale;
  CL_BOOL bIsNorthUp;
  int iHeadingRotation, iLakeLevelOffset, iHighLightTKLakes, iSeamless, iWantDepthColors, iWantContourLines;
  int iHighlightDepth, iHighlightDepthRange;
  CL_BOOL bShowSafetyDepths;
  int iSafetyDepth;
} ClRenderChartParams;

typedef BOOLEAN (*CL_ABORT_FN)(ClInstanceHandle hInstance, void* pUser);

ClInstanceHandle ClCreateInstance(const char* pcCardPath);
void ClDestroyInstance(ClInstanceHandle hInstance);
int ClSetHeap(void* pHeap, U32 u32Bytes);
void ClReleaseHeap(void);
int ClGetChartPalette(ClInstanceHandle hInstance, ClPalette** ppPalette);
int ClCreatePath(ClInstanceHandle hInstance, const char* pcCardPath, U32 u32BitmapSize);
ClError ClRenderChart(ClInstanceHandle hInstance, const ClRenderChartParams* pParams, ClBitmap* pBitmap,
                      CL_ABORT_FN pfnAbort, void* pUser);
double ClAdjustToClosestScale(double dScale);
int ClChartCardName(const char* pcDeviceRoot, char* pcBuffer, int nSize);
CL_BOOL IsDepthoraMetric(void);
