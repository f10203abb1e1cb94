// The chart front end's state as its own modules share it (u_chart_generic.cpp keeps it, the
// engine renders in u_chart_generic_render.cpp read it). Included only inside this folder.
#pragma once

#include <string>

#include "u_chart_generic.h"

typedef struct {
  ClInstanceHandle pTKInstance;  // NULL when closed
  ClBitmap clBitmap;
  ClPalette* pTKPalette;
  U8* pucTKHeap;
  U32 nTKHeapSize;
  ClEnumTextHandle hChartInfoEnum;
  char* pcChartInfoBuf;
  char* pcChartInfoBufPtr;
  U32 nChartInfoBufLen;
  U32 u32MapPixels;  // nMapX x nMapY of the open: the 8-bit bitmap's size
} U_CHART_GENERIC_ChartInstance_Tarnvale;

const U_CHART_BRENMAR_ENGINE* U_CHART_GENERIC_pBrenmar(void);
const U_CHART_TARNVALE_LIBRARY* U_CHART_GENERIC_pTarnvale(void);
U_CHART_GENERIC_ChartInstance_Tarnvale* U_CHART_GENERIC_pTarnvaleInstance(void);
const U_CHART_BRENMAR_MAPS* U_CHART_GENERIC_pBrenmarMaps(void);
// TRUE once after an in-house engine selection: the engine's chart set must be rebuilt.
BOOLEAN U_CHART_GENERIC_bTakeAddMapData(void);
BOOLEAN U_CHART_GENERIC_bUpdatingData(void);
BOOLEAN U_CHART_GENERIC_bHasBrenmarSdCard(void);
// The cache id (8 characters, not necessarily terminated) of the layer the lake map shows.
const char* U_CHART_GENERIC_pcChartPath(void);
// The layer's directory when its "tvalemap" directory exists, else NULL.
const char* U_CHART_GENERIC_pcValidLayerPath(S32 s32Index);
// The view's scale in metres per pixel, as the engines take it.
double U_CHART_GENERIC_dMetresPerPixel(const NAV_VIEW_INFO* pNVI);
// The real path of a chart file or directory that the chart code hands an engine: the board
// path through the host path map. False (logged and journaled) when it would lead off the
// unit's own files; a directory is refused as well when one of its entries would, since an
// engine reads what it finds there.
bool U_CHART_GENERIC_bEnginePath(const char* pcBoardPath, std::string* pReal);
bool U_CHART_GENERIC_bEngineDirectory(const char* pcBoardPath, std::string* pReal);
