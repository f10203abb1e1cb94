// Placeholders of the settings reactions' range and route-progress calls (see the header): weak,
// and each only counts its call.
#include "t_nav_menus_later.h"

#include "t_nav_calls.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void T_NAV_vStopNavigating(BOOLEAN, U32) { T_NAV_CALLS_vNote("T_NAV_vStopNavigating"); }
PLACEHOLDER void T_NAV_vAdjustMaxRange(FOURCHARID, FOURCHARID) { T_NAV_CALLS_vNote("T_NAV_vAdjustMaxRange"); }
PLACEHOLDER void T_NAV_vAdjustMinRange(FOURCHARID, FOURCHARID) { T_NAV_CALLS_vNote("T_NAV_vAdjustMinRange"); }
