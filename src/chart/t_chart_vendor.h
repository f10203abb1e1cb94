// What the chart task's passes ask of the vendor chart library: the loaded charts with their
// map directories, the presentation window's draw steps of the detailed pass, and the land and
// coast features of the quick pass. One table of calls; the linked library (no chart until the
// chart loading lands) is the default, and a test installs a scripted one.
#pragma once

#include "gp_gl.h"
#include "t_chart_decor.h"
#include "l_types.h"
#include "pl_point.h"  // the navaid and light records
#include "u_chart_vendor_nbr.h"

enum { VENDOR_NO_CHART = 0x10008108, VENDOR_DONE = 0x10000001, VENDOR_MAX_FEATURE_POINTS = 64, VENDOR_FILL_TOO_LARGE = 2 };
// The polygon fill's work memory and inverse mask of a detailed pass (1024 x 768 bits).
enum { CHART_POLYFILL_MASK_WORDS = 24576 };  // one bit a pixel of a 1024 x 768 chart picture

typedef struct {
  U32 u32ChartDeviceId;
  S32 eFileType;                  // CHART_FILETYPE_NV2 for the charts drawn here
  S32 s32SelectType;              // chart-select file type (1, 3 the sonar charts)
  BOOLEAN bRemovable;             // on a card
  const MAPDIRECTORY2* pDirectory;
  const S32* pBestScale;          // best scale index of each map of the directory
  const RESOURCECONTEXT2* pResource;  // the chart's texts
} T_CHART_LOADED;

typedef enum { VENDOR_FEATURE_POINT = 0, VENDOR_FEATURE_LINE = 1, VENDOR_FEATURE_AREA = 2 } T_CHART_FEATURE_TYPE;

typedef struct {
  T_CHART_FEATURE_TYPE eType;
  S32 s32ObjectType;  // the feature's object type (71: a light)
  U32 u32Points;
  POINT aPoints[VENDOR_MAX_FEATURE_POINTS];  // the map's relative pixels
} T_CHART_FEATURE;

enum { PLT_STANDARD_LAYERS = 2, PLT_LAYER_LISTS = 3 };

// The navigation aids' work of one rendering: the library's group records.
enum { NAVAID_MAX_COLOURS = PL_ATTR_VALUES, NAVAID_LIGHT = 71, PL_NO_SYMBOL = PL_SYMBOL_NONE };
typedef struct {
  NAVAID_GROUPDATA sNavaids;
  LIGHT_GROUPDATA sLights;
} T_CHART_NAVAID_WORK;

typedef struct {
  U32 (*u32NumCharts)(void);
  const T_CHART_LOADED* (*pChart)(U32 u32Index);
  // The presentation window over a context; the record's callback, checkpoint and draw flags
  // are the caller's.
  void (*pltr_InitWL)(T_CHART_WINDOWINFO* pWindow, GR_CONTEXT* pGC, const MAPCONTEXT2* pMap);
  // One draw step: VENDOR_OK while there is more, a warning when done, an error (below
  // 0x10000000) when it failed; sets *pbDrawn when the step drew content. Before the layers of
  // a step it calls the window's layer-code callback while one is set.
  S32 (*pltr_DrawLayer)(T_CHART_WINDOWINFO* pWindow, BOOLEAN* pbDrawn);
  // PLT_STANDARD_LAYERS, or PLT_LAYER_LISTS with the group and layer lists {list, null}.
  void (*plt_SetLayerOnOff)(MAPCONTEXT2* pMap, S32 nMode, UCHAR** ppGroups, UCHAR** ppLayers);
  void (*ch2_SetLayer)(MAPCONTEXT2* pMap, S32 nLayerCode, BOOLEAN bOn);
  void (*ch2_SetAllLayersOn)(MAPCONTEXT2* pMap);
  // The polygon fill over its mask, with an inverse mask (all set: nothing covered yet) or none;
  // VENDOR_FILL_TOO_LARGE when the size does not fit CHART_POLYFILL_MASK_WORDS.
  S32 (*gr_PolyFillInit)(GL_POLYFILL* pFill, PIXELDIM size, VSCREENPTR pMask, VSCREENPTR pInverseMask);
  // Every pixel no area covered, in a palette colour (or GR_DIRECT_COLOUR + pixel).
  S32 (*gr_PolyFillDrawInverseMask)(GL_POLYFILL* pFill, GR_CONTEXT* pGC, SINT colour);
  // The object texts: text language and depth unit codes, the resource contexts of the chart and
  // of its port-services guide and photo chart (null when not loaded).
  void (*xp_Init)(U32 u32Language, const RESOURCECONTEXT2* pChart, const RESOURCECONTEXT2* pGuide, const RESOURCECONTEXT2* pPhoto,
                  U32 u32DepthUnit);
  // The values of one attribute of a feature, at most nMax; 0 when the feature has none.
  U32 (*u32Attribute)(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, U32 u32Code, U32* pu32Values, U32 nMax);
  // Navigation aids: the group records cleared; aid u32Index of the layer added to its group
  // at pixel (x, y), the group's light sectors drawn round it at the group's end (VENDOR_OK, or
  // the library's error); the flare of a light and the symbol of another aid chosen.
  void (*pl_ClearNavaidGroupData)(NAVAID_GROUPDATA* pGroup);
  void (*pl_ClearLightGroupData)(LIGHT_GROUPDATA* pGroup);
  S32 (*pl_DrawNavaids)(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, T_CHART_NAVAID_WORK* pWork, GR_CONTEXT* pGC, S32 x, S32 y);
  GBITMAPID (*pl_ProcessLightBitmaps)(const MAPCONTEXT2* pMap, UCHAR ucStructure, const LIGHT_DATA* pLight, PIXELPOS* pPivot,
                                      PL_PRESENTATION ePresentation, BOOL bOldEyes, BOOL bFixedRange);
  GBITMAPID (*pl_ProcessNavaidBitmaps)(const MAPCONTEXT2* pMap, UCHAR ucClass, const NAVAID_DATA* pNavaid, PIXELPOS* pPivot,
                                       PL_PRESENTATION ePresentation, BOOL bOldEyes);
  U32 (*u32Features)(const MAPCONTEXT2* pMap, S32 nLayer);
  BOOLEAN (*bFeature)(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, T_CHART_FEATURE* pFeature);
} T_CHART_VENDOR;

const T_CHART_VENDOR* T_CHART_pVendor(void);
// The installed library's loaded chart of a chart device id; null for a negative id or one not loaded.
const T_CHART_LOADED* T_CHART_pVendorChart(S32 s32ChartId);
// The linked library's table, whichever is installed (scripted ones take calls from it).
const T_CHART_VENDOR* T_CHART_pLinkedVendor(void);
// Null: back to the linked library.
void T_CHART_vSetVendorForTest(const T_CHART_VENDOR* pVendor);

// The vendor library's calls that read chart files while charts are scanned and loaded: the
// linked library by default, a scripted one in tests. Each reads only through the block
// cache's callbacks, so a read error ends in the calling task's jump buffer.
typedef struct {
  ERRORCODE (*ch2_GetMapDirectoryCount)(const CHARTCONFIG2* pConfig, SINT* piCount);
  ERRORCODE (*ch2_ClearMapDirectory)(MAPDIRECTORY2* pDirectory);
  ERRORCODE (*ch2_LoadMapDirectory)(const CHARTCONFIG2* pConfig, MAPDIRECTORY2* pDirectory, SINT* piCount);
  ERRORCODE (*ch2_LoadLanguageDirectory)(SINT iChartId, RESOURCECONTEXT2* pResource, SINT* piCount);
  ERRORCODE (*ch2_SetLanguage)(const char* pcCode, RESOURCECONTEXT2* pResource);
  ERRORCODE (*ch2_LoadTextResourceTable)(RESOURCECONTEXT2* pResource);
  ERRORCODE (*ch2_LoadBluePagesDirectory)(SINT iChartId, BLUEPAGESCONTEXT2* pBluePages);
  ERRORCODE (*ch2_GetBluePagesAddress)(BLUEPAGESCONTEXT2* pBluePages, UINT32* pulAddress, BOOL bFirst);
} T_CHART_VENDOR_FILES;

const T_CHART_VENDOR_FILES* T_CHART_pVendorFiles(void);
// Null: back to the linked library.
void T_CHART_vSetVendorFilesForTest(const T_CHART_VENDOR_FILES* pFiles);
