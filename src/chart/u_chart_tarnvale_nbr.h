// The lake-map chart library, least form of the calls the chart front end makes that the
// library does not have yet (its types and heap are the library's own, ChartLib.h). Until
// they land no lake-map chart opens here (ClCreateInstance gives none).
#pragma once

#include "ChartLib.h"
#include "l_types.h"

typedef BOOLEAN (*CL_ABORT_FN)(ClInstanceHandle hInstance, void* pUser);

ClInstanceHandle ClCreateInstance(const char* pcCardPath);
void ClDestroyInstance(ClInstanceHandle hInstance);
int ClGetChartPalette(ClInstanceHandle hInstance, ClPalette** ppPalette);
int ClCreatePath(ClInstanceHandle hInstance, const char* pcCardPath, U32 u32BitmapSize);
ClError ClRenderChart(ClInstanceHandle hInstance, const ClRenderChartParams* pParams, ClBitmap* pBitmap,
                      CL_ABORT_FN pfnAbort, void* pUser);
double ClAdjustToClosestScale(double dScale);
int ClChartCardName(const char* pcDeviceRoot, char* pcBuffer, int nSize);
CL_BOOL IsDepthoraMetric(void);
