// Calls the 360 sweep control makes into modules not built yet: the unit network's choice of
// a network 360 source and the bow-mount offset menu. The least forms are weak, in
// t_n_history_mss_nbr.cpp; each goes when its owner builds it.
#pragma once

#include "g_art.h"  // the 360 menu items' icons
#include "l_types.h"

void T_ETHERNET_vChooseNewZorb360(void);
void vMenuBowMounted360Offset(BOOLEAN bEnable);
void T_N_HISTORY_vRegisterResumeFullOnce(void);
