// Calls of the NMEA output and the AIS target table into the navigation subsystems above them
// (waypoint store, target lists). The navigation task installs its calls at start-up; until
// then each answers as if no navigation data existed.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

typedef struct {
  void (*pfnCopyWaypointName)(U32 u32Index, char* pBuffer, U32 u32Size);
  void (*pfnCopyWaypointPoint)(U32 u32Index, POINT* pPoint);
  void (*pfnDeleteTargetListIndex)(U32 u32MMSI, int nIndex);  // a target left the AIS table
} NMEA_NAV_CALLS;

// Installs the calls; a null member (or a null table) keeps the least form of that call.
void T_NMEA_vRegisterNavCalls(const NMEA_NAV_CALLS* pCalls);
// The calls in force, every member set.
const NMEA_NAV_CALLS* T_NMEA_pNavCalls(void);
