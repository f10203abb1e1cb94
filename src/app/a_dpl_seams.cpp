// The navigation task's calls handed to the live depth mapping below it, installed at start-up.
#include "t_nav_livemap_menus.h"
#include "u_datafilemng.h"

static const DATAFILEMNG_NAV_CALLS s_storeCalls = {
    .pfnUpdateFloatingLayerMenu = T_NAV_vUpdateDepthora_Live_FloatingLayerMenu,
    .pfnUpdateLayerMenu = T_NAV_vUpdateDepthora_Live_LayerMenu,
};

[[maybe_unused]] static const bool s_bInstalled = (U_DATAFILEMNG_vSetNavCalls(&s_storeCalls), true);
