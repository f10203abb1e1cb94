// The vendor chart library as the chart task's passes reach it (see the header): the charts
// are those the loader built; the linked library draws nothing of them.
#include "t_chart_vendor.h"

#include <atomic>

#include "t_chart_load.h"
static void s_initWindow(GR_CONTEXT*, const MAPCONTEXT2*, BOOLEAN (*)(void)) {}
static S32 s_nothingToDraw(BOOLEAN* pbDrawn)
{
  *pbDrawn = FALSE;
  return VENDOR_DONE;
}
static U32 s_noFeatures(const MAPCONTEXT2*, S32) { return 0; }
static BOOLEAN s_noFeature(const MAPCONTEXT2*, S32, U32, T_CHART_FEATURE*) { return FALSE; }

static const T_CHART_VENDOR s_linked = {
    .u32NumCharts = T_CHART_u32LoadedCharts,
    .pChart = T_CHART_pLoadedChart,
    .pltr_InitWL = s_initWindow,
    .pltr_DrawLayer = s_nothingToDraw,
    .u32Features = s_noFeatures,
    .bFeature = s_noFeature,
};
static std::atomic<const T_CHART_VENDOR*> s_pVendor{&s_linked};

const T_CHART_VENDOR* T_CHART_pVendor(void) { return s_pVendor.load(); }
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
