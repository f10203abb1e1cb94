// Man overboard: the long GoTo press stores a waypoint at the boat, puts target rings around
// it and navigates there until cancelled.
#pragma once

#include "l_types.h"

// The long GoTo press (semaphore 99): ignored during a MOB.
void T_NAV_vManOverboardKey(void);
// Caller holds RES_NAV_DATA.
void T_NAV_vCreateMOBWaypoint(void);
void T_NAV_vStartMOBNavigation(void);
void T_NAV_vInitiateMOB(U16 u16MOBIndex);
void T_NAV_vCancelMOB(void);
void T_NAV_vStopMOB(void);
BOOLEAN T_NAV_bIsMOBInProgress(void);
U16 T_NAV_u16GetMOBWaypoint(void);
// The waypoint name "MOB" and the local date-time of an 'IDTM' value (none: the stem alone).
void T_NAV_MOB_vName(U32 u32DateTime, char acName[12]);
