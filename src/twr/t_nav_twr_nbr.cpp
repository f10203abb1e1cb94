// Placeholders of the store modules not built yet (see t_nav_twr_later.h). Weak: the real
// definition replaces each (src/standins.txt lists them).
#include <stdio.h>

#include "t_nav_calls.h"
#include "t_nav_twr.h"
#include "t_nav_twr_later.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_NAV_NVRAM_vInit(void) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vInit"); }
LEAST_FORM void T_NAV_NVRAM_vScan(TRACK_HEADER*, WAYPOINT*, S32*, ROUTE*) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vScan"); }
LEAST_FORM void T_NAV_NVRAM_vScanTrailix(TRAILIX*, S32*) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vScanTrailix"); }
LEAST_FORM void T_NAV_NVRAM_vSaveTrailix(const TRAILIX*, U32, BOOLEAN) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vSaveTrailix"); }
LEAST_FORM void T_NAV_NVRAM_vSaveWaypoint(const WAYPOINT*, U32, BOOLEAN)
{
  T_NAV_CALLS_vNote("T_NAV_NVRAM_vSaveWaypoint");
}
LEAST_FORM void T_NAV_NVRAM_vDeleteWaypoint(U32, BOOLEAN) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vDeleteWaypoint"); }
LEAST_FORM void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT*) { T_NAV_CALLS_vNote("T_NAV_DATA_vRewriteFlaggedWaypoints"); }

// No groups yet: the root group is not built, the layout statistic still runs so that the
// separator is set before the first add.
LEAST_FORM void T_NAV_GROUP_DATA_vInitGroups(void)
{
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_vInitGroups");
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
}
// Counted by name and by group and link word ("link 1:8800"), so that a test sees which link
// was made.
LEAST_FORM BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 u16Group, U16 u16Link)
{
  char acName[24];
  snprintf(acName, sizeof acName, "link %u:%04X", (unsigned)u16Group, (unsigned)u16Link);
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_bAddLink");
  T_NAV_CALLS_vNote(acName);
  return FALSE;
}
LEAST_FORM void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char*, U32)
{
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_vDisplayGroupNavDataError");
}

LEAST_FORM void U_NAV_vClearTrack(TRACK_HEADER_V3* pHeader)
{
  pHeader->u16Count = 0;
  pHeader->u16FirstDelta = 0;
}
