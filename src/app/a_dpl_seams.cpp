// The navigation task's calls handed to the live depth mapping below it, installed at start-up.
#include "t_chart_livemap_seam.h"
#include "t_depthora_live.h"
#include "t_nav.h"
#include "t_nav_livemap_menus.h"
#include "u_datafilemng.h"
#include "u_livemapper.h"

static const DATAFILEMNG_NAV_CALLS s_storeCalls = {
    .pfnUpdateFloatingLayerMenu = T_NAV_vUpdateDepthora_Live_FloatingLayerMenu,
    .pfnUpdateLayerMenu = T_NAV_vUpdateDepthora_Live_LayerMenu,
};

[[maybe_unused]] static const bool s_bInstalled = (U_DATAFILEMNG_vSetNavCalls(&s_storeCalls), true);

// The navigation task's GPS detection for the live-mapping task.
static const DEPTHORA_LIVE_NAV_CALLS s_taskCalls = {.pfnGPSDetected = T_NAV_bGPSDetected};
[[maybe_unused]] static const bool s_bTaskInstalled = (T_DEPTHORA_LIVE_vSetNavCalls(&s_taskCalls), true);

// The chart view's calls into the live-map manager above it.
static const T_CHART_LIVEMAP_CALLS s_chartCalls = {
    .pfnIsRecordingOn = U_LIVEMAPPER_bIsRecordingOn,
    .pfnUpdateChartCenterPosition = U_LIVEMAPPER_vUpdateChartCenterPosition,
};
[[maybe_unused]] static const bool s_bChartInstalled = (T_CHART_LIVEMAP_vSetCalls(&s_chartCalls), true);
