// The neighbours of the navigation task that are not built yet: parts of the waypoint, route
// and track store (alarms, the flash track, peers, the track ring), the lake map, the live depth
// map, the navigation screens, the unit-network peer table, the AIS table and the trolling-motor autopilot. The least forms are weak, in t_nav_nbr.cpp; each
// goes when its owner is linked.
#pragma once

#include "t_nav_nvram_movinand.h"  // the flash files and the current track
#include "t_nav_twr.h"  // the store: records and waypoint operations
#include "t_nav_twr_list.h"  // lists, duplicates, declutter, picking
#include "t_nav_alarm.h"     // alarms and notes
#include "t_nav_network.h"   // peer waypoint tables
#include "u_nav.h"      // the navigation geometry and the track ring
#include "t_nav_group.h"  // the nav data manager

#include "g_bmp.h"
#include "l_types.h"
#include "gp_navig.h"  // the vendor navigation maths


// ---- Store modules not built yet (subsystem 9): alarms, flash track, peers ----

// ---- Live depth map (20): the simulation start of the live-mapping task ----
#include "t_depthora_live.h"


// ---- Navigation screens (21) ----
#include "t_nav_edit.h"  // T_NAV_EDIT_vResetState
#include "u_corvio.h"  // the autopilot's state


// ---- Trolling-motor autopilot (27) ----
