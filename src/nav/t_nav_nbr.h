// What the navigation task's modules call in their neighbours, gathered in one header: the
// waypoint, route and track store (records, lists, alarms, the flash files and the current track,
// peers' tables, the track ring, the nav data manager), the live depth map's simulation start,
// the navigation screens and the trolling-motor autopilot's state.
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


// ---- Live depth map (20): the simulation start of the live-mapping task ----
#include "t_depthora_live.h"


// ---- Navigation screens (21) ----
#include "t_nav_edit.h"  // T_NAV_EDIT_vResetState
#include "u_corvio.h"  // the autopilot's state


// ---- Trolling-motor autopilot (27) ----
