// Calls the 360 sweep control makes into its neighbours: the unit network's choice of a
// network 360 source (declared by its owner) and the bow-mount offset menu.
#pragma once

#include "g_art.h"  // the 360 menu items' icons
#include "l_types.h"
#include "t_ethernet_sources.h"

void vMenuBowMounted360Offset(BOOLEAN bEnable);
void T_N_HISTORY_vRegisterResumeFullOnce(void);
