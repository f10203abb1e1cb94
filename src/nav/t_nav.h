// The navigation task (task 16, mailbox 16 under 'TNAV'): its loop, its once-a-second
// navigation values and the boat simulator of the simulation states.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// Task entry; never returns.
void T_NAV_vMain(void);

// A position source has been detected / AIS menus are registered.
BOOLEAN T_NAV_bGPSDetected(void);
BOOLEAN T_NAV_bIsAISAvailable(void);
// Group visibility may have changed: the next hide-status tick recomputes it.
void T_NAV_vActivateUpdateHideStatus(void);

// Rhumb-line distance between two Mercator points, internal distance unit (metres).
float T_NAV_fDistanceBetweenPoints(POINT ptA, POINT ptB);
// 'ICBH' and 'ICBD' from the boat to the cursor.
void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor);
// Bearing from the present position to point n of the current route; 0 when unknown.
float T_NAV_vGetTargetBearing(U32 u32Target);
// Re-bases the current leg on the boat.
void T_NAV_vRecalculate(void);
// New origin of travel at the present date-time (and navigation start when asked).
void T_NAV_vUpdateCorvioOWT(POINT ptNewOWT, BOOLEAN bInitStartTime);

// (Re)starts the boat simulator; the "Set Simulation Position" action.
void T_NAV_vInitSimulation(void);
void T_NAV_vSetBoatSimulationStartPosition(void);
