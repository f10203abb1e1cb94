// The chart front end: which of the three chart engines draws the charts (the chart source,
// published in 'IPCS'), opening and closing a source, the render of one chart window through
// the engine of the current source, the point-of-sale demonstration picture, the lake-map
// scale adjustment and the chart card name of each SD slot. RES_CHART_GENERIC (mutex 71)
// guards the sources and every engine call; the source predicates read without it.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "t_mmc_nbr.h"  // MSG_LOAD_TARNVALE_IMAGE, the card task's mail
#include "l_types.h"
#include "t_chart_nvi.h"
#include "u_chart_brenmar_nbr.h"
#include "ChartLib.h"

typedef enum {
  CSM_NORMAL = 0,  // the vendor chart library
  CSM_TARNVALE = 1,
  CSM_CARTIX = 2,
  CSM_TEST = 3,
  CSM_BRENMARBASEMAP = 4,
  CSM_UNKNOWN = 5
} U_CHART_GENERIC_CHART_SOURCE_MODE;

typedef enum {
  LK_UNKNOWN = -1, LK_VAVUDIZIZ = 0, LK_SATVIEW = 1, LK_COASTRIMS = 2, LK_PLOTVAULT = 3, LK_TARNVALE = 4,
  LK_QUARROW = 5, LK_TARNVALE_PLUS = 6, LK_BRENMAR_BASEMAP = 7, LK_BRENMAR_MAP = 8
} LK_MAP_CARD_TYPE;

typedef U32 ERRORCODE;
enum { CHART_RENDERED = 0x80000000u, CHART_NOT_RENDERED = 0x8100u };


U_CHART_GENERIC_CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void);
BOOLEAN U_CHART_GENERIC_bIsChartBrenmar(void);
BOOLEAN U_CHART_GENERIC_bIsChartTarnvale(void);
BOOLEAN U_CHART_GENERIC_bIsChartVavudiziz(void);
void U_CHART_GENERIC_vSetChartSourceVavudiziz(void);

// Closes the open source; the in-house engine is selected after closing any but the vendor's.
void U_CHART_GENERIC_vChartCardClose(void);
// Opens the lake-map chart of a catalogue layer for an nMapX x nMapY window; 'IPCS' is written
// either way.
void U_CHART_GENERIC_vChartCardOpen(U32 u32Index, U32 nMapX, U32 nMapY);
// Selects the in-house engine when it has chart data (the arguments are not used).
void U_CHART_GENERIC_vChartCardOpenBrenmar(U32 u32Index, U32 nMapX, U32 nMapY, BOOLEAN bBaseMap);
// Re-points the open lake-map instance to another layer's card; FALSE for a layer without one,
// and when the library cannot open the card (its instance is then gone: the lake map is closed
// until it is opened anew).
BOOLEAN U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath(S32 s32Index, U32 nMapX, U32 nMapY);
// At most 8 characters, no terminator added when all 8 are used.
void U_CHART_GENERIC_vGetCurrentPathName(char* pcDestination);

// Renders one chart window (chart task); CHART_RENDERED, CHART_NOT_RENDERED, or 0 for an
// in-house engine without chart data.
ERRORCODE U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage);
ERRORCODE U_CHART_GENERIC_vRenderChart_Brenmar(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage);
ERRORCODE U_CHART_GENERIC_vRenderChart_Tarnvale(NAV_VIEW_INFO* pNVI, BOOLEAN bRight);
// The lake-map render's abort callback (context: the instance or the render context).
int U_CHART_GENERIC_bAbortCallBack_Tarnvale(void* pContext, int nArgument);
// Ratio between the view's scale and the closest lake-map scale; NULL: the last one computed.
double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI);

BOOLEAN U_CHART_GENERIC_bIsPOSMode(void);
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);

BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Slot);
// The display name of the card in a slot (at most 13 characters); NULL for a slot above 1.
char* U_CHART_GENERIC_pcChartCardName(U32 u32Slot);

// In-house engine state (map presence, set by the chart data scan).
typedef struct {
  BOOLEAN bHasInternalBasemap;
  BOOLEAN bHasDetailmapInSlot1, bHasDetailmapInSlot2;
  char acSlot1DetailPath[100], acSlot2DetailPath[100];
} U_CHART_BRENMAR_MAPS;
void U_CHART_GENERIC_vSetBrenmarMaps(const U_CHART_BRENMAR_MAPS* pMaps);
void U_CHART_GENERIC_vSetUpdatingData(BOOLEAN bUpdating);

// ---- the engines and the layer catalogue, as tables (a test installs recording fakes)

typedef struct {
#define BRENMAR_MEMBER_BOOL(n) void (*n)(BOOLEAN);
#define BRENMAR_MEMBER_INT(n) void (*n)(int);
#define BRENMAR_MEMBER_DOUBLE(n) void (*n)(double);
  BRENMAR_BOOL_SETTERS(BRENMAR_MEMBER_BOOL)
  BRENMAR_INT_SETTERS(BRENMAR_MEMBER_INT)
  BRENMAR_DOUBLE_SETTERS(BRENMAR_MEMBER_DOUBLE)
#undef BRENMAR_MEMBER_BOOL
#undef BRENMAR_MEMBER_INT
#undef BRENMAR_MEMBER_DOUBLE
  void (*vInitTavChart)(void);
  void (*vAddMapFilePath)(const char*, const void*);
  void (*vUpdateTavChartSource)(void);
  void (*vCloseTavChart)(void);
  void (*SetViewSize)(int, int);
  void (*SetViewPosition)(double, double);
  void (*vSetTavViews)(void);
  int (*vRenderTavChart)(int, int, U32*, int);
  int (*GetRenderingPercentage)(int);
  BOOLEAN (*bSetBrenmarGPSTimeInSec)(U32);
} U_CHART_BRENMAR_ENGINE;

typedef struct {
  ClInstanceHandle (*ClCreateInstance)(const char*);
  void (*ClDestroyInstance)(ClInstanceHandle);
  int (*ClSetHeap)(void*, unsigned);
  int (*ClReleaseHeap)(void**);
  int (*ClGetChartPalette)(ClInstanceHandle, ClPalette**);
  int (*ClCreatePath)(ClInstanceHandle, const char*);
  ClError (*ClRenderChart)(ClInstanceHandle, ClRenderChartParams*, ClBitmap*, CL_ABORT_CALLBACK, int);
  double (*ClAdjustToClosestScale)(double);
  int (*ClChartCardName)(const char*, char*, int);
  CL_BOOL (*IsDepthoraMetric)(void);
  void (*ClSetLayerType)(int);
  void (*SetOverlayInProgressTK)(int);
} U_CHART_TARNVALE_LIBRARY;

// The chart-select catalogue's layer records as the front end reads them: count, and per
// index the layer's directory path and cache id (NULL out of range) and card kind (-1).
typedef struct {
  BOOLEAN (*bLoaded)(void);
  U32 (*u32NumOfRecords)(void);
  const char* (*pcLayerPath)(U32 u32Index);
  const char* (*pcCacheID)(U32 u32Index);
  S32 (*eCardType)(U32 u32Index);
} U_CHART_CATALOGUE;

// Null for any of them: back to the linked engine or catalogue.
void U_CHART_GENERIC_vSetEnginesForTest(const U_CHART_BRENMAR_ENGINE* pBrenmar, const U_CHART_TARNVALE_LIBRARY* pTarnvale,
                                        const U_CHART_CATALOGUE* pCatalogue);
// Tests: the source and the lake-map instance back to their start.
void U_CHART_GENERIC_vResetForTest(void);
// Tests: the source in use, set without opening or closing anything.
void U_CHART_GENERIC_vSetChartSourceForTest(U_CHART_GENERIC_CHART_SOURCE_MODE eMode);

// Catalogue reads of the chart task: the layer's cache id when its "tvalemap" directory exists
// (else NULL), the number of records (0 when not loaded), a record's card kind (-1 out of range).
const char* U_CHART_GENERIC_pGetChartCacheID(S32 s32Index);
U32 U_CHART_GENERIC_u32LayerRecords(void);
S32 U_CHART_GENERIC_eLayerCardType(U32 u32Index);
