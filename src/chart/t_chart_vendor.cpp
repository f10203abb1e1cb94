// The vendor chart library as the chart task's passes reach it (see the header): the charts
// are those the loader built; the linked library draws nothing of them and knows no attribute
// or navigation-aid symbol.
#include "t_chart_vendor.h"

#include <string.h>

#include <atomic>

#include "t_chart_layer.h"

#include "t_chart_load.h"
static void s_initWindow(PLTK_WINDOWINFO*, GR_CONTEXT*, const MAPCONTEXT2*) {}
static S32 s_nothingToDraw(PLTK_WINDOWINFO*, BOOLEAN* pbDrawn)
{
  *pbDrawn = FALSE;
  return VENDOR_DONE;
}
static U32 s_noFeatures(const MAPCONTEXT2*, S32) { return 0; }
static BOOLEAN s_noFeature(const MAPCONTEXT2*, S32, U32, T_CHART_FEATURE*) { return FALSE; }

// The context's layer flags: one bit a layer code.
static void s_setLayer(MAPCONTEXT2* pMap, S32 nCode, BOOLEAN bOn)
{
  if (nCode < 0 || nCode >= 256) return;
  const U32 bit = 1u << (nCode & 31);
  U32& w = pMap->au32LayerFlags[nCode >> 5];
  w = bOn ? w | bit : w & ~bit;
}
static void s_allLayersOn(MAPCONTEXT2* pMap)
{
  for (U32& w : pMap->au32LayerFlags) w = 0xFFFFFFFFu;
}
static void s_setLayerOnOff(MAPCONTEXT2* pMap, S32 nMode, UCHAR** ppGroups, UCHAR** ppLayers)
{
  if (nMode != PLT_LAYER_LISTS || !ppGroups || !ppLayers) {
    s_allLayersOn(pMap);
    return;
  }
  for (U32& w : pMap->au32LayerFlags) w = 0;
  for (UCHAR** pp = ppLayers; *pp; pp++)
    for (U32 i = 0; i < CHART_LAYER_LAYER_BYTES && (*pp)[i]; i++) s_setLayer(pMap, (*pp)[i], TRUE);
}

// The library's fill with the chart's inverse mask: set where no area has been filled yet.
static S32 s_polyFillInit(GL_POLYFILL* pFill, PIXELDIM size, VSCREENPTR pMask, VSCREENPTR pInverseMask)
{
  if (size.pw <= 0 || size.ph <= 0 || ((S64)size.pw + 31) / 32 * size.ph > CHART_POLYFILL_MASK_WORDS) return VENDOR_FILL_TOO_LARGE;
  const ERRORCODE e = gr_PolyFillInit(pFill, size, pMask);
  pFill->inversefillmask = pInverseMask;
  gr_PolyFillClearInverseMask(pFill);
  return (S32)e;
}

static S32 s_drawInverseMask(GL_POLYFILL* pFill, GR_CONTEXT* pGC, SINT colour)
{
  return (S32)gr_PolyFillDrawInverseMask(pFill, pGC, colour, nullptr);
}

static void s_noTexts(U32, const RESOURCECONTEXT2*, const RESOURCECONTEXT2*, U32) {}
static U32 s_noAttribute(const MAPCONTEXT2*, S32, U32, U32, U32*, U32) { return 0; }
static void s_noGroups(void*) {}
static S32 s_noNavaids(void*, GR_CONTEXT*, S32, S32) { return VENDOR_OK; }
static void s_noLight(const LIGHT_DATA*, S32, PL_SYMBOL* p) { *p = PL_SYMBOL{PL_NO_SYMBOL, PL_NO_SYMBOL, 1, 1, {0, 0}}; }
static void s_noNavaid(const NAVAID_DATA*, S32, PL_SYMBOL* p) { *p = PL_SYMBOL{PL_NO_SYMBOL, PL_NO_SYMBOL, 1, 1, {0, 0}}; }

static const T_CHART_VENDOR s_linked = {
    .u32NumCharts = T_CHART_u32LoadedCharts,
    .pChart = T_CHART_pLoadedChart,
    .pltr_InitWL = s_initWindow,
    .pltr_DrawLayer = s_nothingToDraw,
    .plt_SetLayerOnOff = s_setLayerOnOff,
    .ch2_SetLayer = s_setLayer,
    .ch2_SetAllLayersOn = s_allLayersOn,
    .gr_PolyFillInit = s_polyFillInit,
    .gr_PolyFillDrawInverseMask = s_drawInverseMask,
    .xp_Init = s_noTexts,
    .u32Attribute = s_noAttribute,
    .pl_ClearNavaidGroupData = s_noGroups,
    .pl_ClearLightGroupData = s_noGroups,
    .pl_DrawNavaids = s_noNavaids,
    .pl_ProcessLightBitmaps = s_noLight,
    .pl_ProcessNavaidBitmaps = s_noNavaid,
    .u32Features = s_noFeatures,
    .bFeature = s_noFeature,
};
static std::atomic<const T_CHART_VENDOR*> s_pVendor{&s_linked};

const T_CHART_VENDOR* T_CHART_pVendor(void) { return s_pVendor.load(); }
const T_CHART_VENDOR* T_CHART_pLinkedVendor(void) { return &s_linked; }
void T_CHART_vSetVendorForTest(const T_CHART_VENDOR* pVendor) { s_pVendor.store(pVendor ? pVendor : &s_linked); }

static const T_CHART_VENDOR_FILES s_linkedFiles = {
    .ch2_GetMapDirectoryCount = ch2_GetMapDirectoryCount,
    .ch2_ClearMapDirectory = ch2_ClearMapDirectory,
    .ch2_LoadMapDirectory = ch2_LoadMapDirectory,
    .ch2_LoadLanguageDirectory = ch2_LoadLanguageDirectory,
    .ch2_SetLanguage = ch2_SetLanguage,
    .ch2_LoadTextResourceTable = ch2_LoadTextResourceTable,
    .ch2_LoadBluePagesDirectory = ch2_LoadBluePagesDirectory,
    .ch2_GetBluePagesAddress = ch2_GetBluePagesAddress,
};
static std::atomic<const T_CHART_VENDOR_FILES*> s_pFiles{&s_linkedFiles};

const T_CHART_VENDOR_FILES* T_CHART_pVendorFiles(void) { return s_pFiles.load(); }
void T_CHART_vSetVendorFilesForTest(const T_CHART_VENDOR_FILES* pFiles) { s_pFiles.store(pFiles ? pFiles : &s_linkedFiles); }
