// Calls of the NMEA task and its AIS target table into the navigation task above it (its target
// lists and its AIS menu). The navigation task installs them at start-up; until then each
// answers as if no navigation data existed. The waypoint store lies below and is called directly.
#pragma once

#include "l_types.h"

typedef struct {
  void (*pfnDeleteTargetListIndex)(U32 u32MMSI, int nIndex);  // a target left the AIS table
  void (*pfnSetupAISMenuItems)(void);                         // the first AIS sentence was heard
} NMEA_NAV_CALLS;

// Installs the calls; a null member (or a null table) keeps the least form of that call.
void T_NMEA_vRegisterNavCalls(const NMEA_NAV_CALLS* pCalls);
// The calls in force, every member set.
const NMEA_NAV_CALLS* T_NMEA_pNavCalls(void);
