// Calls the 360 sweep control makes into its neighbours: the unit network's choice of a
// network 360 source (declared by its owner), and, not built yet, the bow-mount offset menu
// and the artwork of the 360 menu items, whose least forms are weak, in
// t_n_history_mss_nbr.cpp; each goes when its owner builds it.
#pragma once

#include "g_icon.h"
#include "l_types.h"
#include "t_ethernet_sources.h"

void vMenuBowMounted360Offset(BOOLEAN bEnable);
void T_N_HISTORY_vRegisterResumeFullOnce(void);
extern const ICON ResumeFull_icon, Retract_icon, Isolate_icon, swiftel_start_ping_icon, swiftel_stop_ping_icon;
