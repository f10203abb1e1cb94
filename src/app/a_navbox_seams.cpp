// The navigation data boxes the readouts below them draw or read: the large-digit time panel,
// the AM/PM marker and the name of what the navigation or the autopilot heads for, installed at
// start-up (a static registration, so that the unit has them before its first task runs).
#include "t_info_seam.h"
#include "t_nav_infobox.h"

static const T_INFO_NAVBOX_CALLS s_calls = {
    .pfnRenderTimeOnlyZorbInfoBox = IBRF_vRenderTimeOnlyZorbInfoBox,
    .pfnAddAmPm = IBRF_vAddAmPm,
    .pfnGetCorvioActiveStr = T_NAV_INFOBOX_vGetCorvioActiveStr,
};

[[maybe_unused]] static const bool s_bInstalled = (T_INFO_SEAM_vSetNavBoxes(&s_calls), true);
