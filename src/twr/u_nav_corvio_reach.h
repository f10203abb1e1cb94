// Whether the trolling-motor autopilot may be offered: seen before, navigation allowed, following a
// Trailix, and whether a waypoint, Trailix or the cursor lies within its reach of the boat
// (0.25 statute mile). They read settings items and the store only, so any task may call them;
// a missing item or record answers FALSE.
#pragma once

#include "l_types.h"

// TRUE in the simulator and point-of-sale states ('CCST' 4 or 6), else the stored 'SIUF'.
BOOLEAN U_NAV_CORVIO_bIsCorvioConnectedBefore(void);
// 'IPNE': the autopilot's navigation is allowed.
BOOLEAN U_NAV_CORVIO_bIsCorvioNavigationEnabled(void);
// 'IPNO' with the autopilot mode 'IPMD' 1 or 2 (a Trailix followed backward or forward).
BOOLEAN U_NAV_CORVIO_bIsTrailixNavActive(void);
// The waypoint against the boat ('ILAT', 'ILON'); 0xFFFF or a free slot: FALSE.
BOOLEAN U_NAV_CORVIO_bIsWaypointCloseForCorvioNav(U32 u32Waypoint);
// The Trailix's stored closest distance (as last computed for the boat).
BOOLEAN U_NAV_CORVIO_bIsTrailixCloseForCorvioNav(U32 u32Trailix);
// The boat-to-cursor distance 'ICBD' while valid.
BOOLEAN U_NAV_CORVIO_bIsCursorPointCloseForCorvioNav(void);
