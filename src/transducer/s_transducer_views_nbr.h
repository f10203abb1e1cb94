// Draw callbacks of the sonar views of the sonar history (zoom, flasher, side-looking,
// down-looking and 360 panes) and the ice-fishing menu items the flasher view brings. All of
// them are built; this header only gathers their declarations.
#pragma once

#include "l_types.h"
#include "u_view.h"

DRAW_FUNCTION T_N_HISTORY_vDrawZoomSonar;
DRAW_FUNCTION T_N_HISTORY_vDrawCircularFlasher;
DRAW_FUNCTION T_N_HISTORY_vDrawSonarFlasherSplit;
DRAW_FUNCTION T_N_HISTORY_vDrawZoomSonarFlasherSplit;
DRAW_FUNCTION T_N_HISTORY_vDrawPPIDisplay;

// Accessory and ice menus: the "Ice Fishing" / "Open Water" action and the flasher items.
void vMenuIceFishing(void);
