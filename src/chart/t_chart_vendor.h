// What the chart task's passes ask of the vendor chart library: the loaded charts with their
// map directories, the presentation window's draw steps of the detailed pass, and the land and
// coast features of the quick pass. One table of calls; the linked library (no chart until the
// chart loading lands) is the default, and a test installs a scripted one.
#pragma once

#include "gr_nbr.h"
#include "l_types.h"
#include "u_chart_vendor_nbr.h"

enum { VENDOR_NO_CHART = 0x10008108, VENDOR_DONE = 0x10000001, VENDOR_MAX_FEATURE_POINTS = 64 };

typedef struct {
  U32 u32ChartDeviceId;
  S32 eFileType;                  // CHART_FILETYPE_NV2 for the charts drawn here
  S32 s32SelectType;              // chart-select file type (1, 3 the sonar charts)
  BOOLEAN bRemovable;             // on a card
  const MAPDIRECTORY2* pDirectory;
  const S32* pBestScale;          // best scale index of each map of the directory
  RESOURCECONTEXT2 Resource;
} T_CHART_LOADED;

typedef enum { VENDOR_FEATURE_POINT = 0, VENDOR_FEATURE_LINE = 1, VENDOR_FEATURE_AREA = 2 } T_CHART_FEATURE_TYPE;

typedef struct {
  T_CHART_FEATURE_TYPE eType;
  U32 u32Points;
  POINT aPoints[VENDOR_MAX_FEATURE_POINTS];  // the map's relative pixels
} T_CHART_FEATURE;

typedef struct {
  U32 (*u32NumCharts)(void);
  const T_CHART_LOADED* (*pChart)(U32 u32Index);
  // The presentation window over a context, with the pass's checkpoint (TRUE: stop).
  void (*pltr_InitWL)(GR_CONTEXT* pGC, const MAPCONTEXT2* pMap, BOOLEAN (*pfnCheckpoint)(void));
  // One draw step: VENDOR_OK while there is more, a warning when done, an error (below
  // 0x10000000) when it failed; sets *pbDrawn when the step drew content.
  S32 (*pltr_DrawLayer)(BOOLEAN* pbDrawn);
  U32 (*u32Features)(const MAPCONTEXT2* pMap, S32 nLayer);
  BOOLEAN (*bFeature)(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, T_CHART_FEATURE* pFeature);
} T_CHART_VENDOR;

const T_CHART_VENDOR* T_CHART_pVendor(void);
// Null: back to the linked library.
void T_CHART_vSetVendorForTest(const T_CHART_VENDOR* pVendor);
