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
  if (bOn) ch2_SetLayerOn(pMap, (UCHAR)nCode);
  else ch2_SetLayerOff(pMap, (UCHAR)nCode);
}
static void s_allLayersOn(MAPCONTEXT2* pMap) { ch2_SetAllLayersOn(pMap); }
static void s_setLayerOnOff(MAPCONTEXT2* pMap, S32 nMode, UCHAR** ppGroups, UCHAR** ppLayers)
{
  if (nMode != PLT_LAYER_LISTS || !ppGroups || !ppLayers) {
    s_allLayersOn(pMap);
    return;
  }
  ch2_SetAllLayersOff(pMap);
  for (UCHAR** pp = ppLayers; *pp; pp++)
    for (U32 i = 0; i < CHART_LAYER_LAYER_BYTES && (*pp)[i]; i++) s_setLayer(pMap, (*pp)[i], TRUE);
}

static S32 s_polyFillInit(GL_POLYFILL* pFill, S32 nWidth, S32 nHeight, POINT* pWork, U32* pInverseMask)
{
  if (nWidth <= 0 || nHeight <= 0 || nWidth * nHeight > CHART_POLYFILL_MASK_WORDS * 32) return VENDOR_FILL_TOO_LARGE;
  *pFill = GL_POLYFILL{nWidth, nHeight, pWork, 0, pInverseMask};
  if (pInverseMask) memset(pInverseMask, 0, (size_t)(nWidth * nHeight + 31) / 32 * sizeof(U32));
  return VENDOR_OK;
}

static void s_drawInverseMask(const GL_POLYFILL* pFill, GR_CONTEXT* pGC, U32 u32Color)
{
  if (!pFill->pInverseMask) return;
  const COLOR c = gr_ColorOf(u32Color);
  const S32 w = pFill->nWidth < pGC->nWidth ? pFill->nWidth : pGC->nWidth;
  const S32 h = pFill->nHeight < pGC->nHeight ? pFill->nHeight : pGC->nHeight;
  for (S32 y = 0; y < h; y++)
    for (S32 x = 0; x < w; x++) {
      const U32 i = (U32)(y * pFill->nWidth + x);
      if (!(pFill->pInverseMask[i >> 5] >> (i & 31) & 1)) *G_BMP_pLogical(&pGC->bitmap, x, y) = c;
    }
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
