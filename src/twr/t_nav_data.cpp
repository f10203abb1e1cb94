// The upgrade of old waypoint files at start: the loader reports each file's version, old
// anchorix icons are mended, and every slot loaded from an older version is written again.
#include <stdlib.h>
#include <string.h>

#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_later.h"

static U8* s_pu8Versions;  // per slot: the highest file version loaded; lives through start-up

void T_NAV_DATA_vFixBadAnchorixIcon(U16 u16Slot, U8 u8Version, WAYPOINT* pWaypoint)
{
  if (u16Slot >= NAV_WAYPOINTS_PER_TABLE) return;
  if (!s_pu8Versions) s_pu8Versions = (U8*)calloc(NAV_WAYPOINTS_PER_TABLE, 1);
  if (!s_pu8Versions) return;
  if (u8Version == 2 && pWaypoint->u8Status != NAV_STATUS_FREE && pWaypoint->u8Icon == BAD_ICE_HOLE_ICON &&
      strncmp(pWaypoint->sName, "AX", 2) == 0)
    pWaypoint->u8Icon = CORVIO_ANCHORIX_ICON;
  if (s_pu8Versions[u16Slot] < u8Version) s_pu8Versions[u16Slot] = u8Version;
}

void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints)
{
  if (!s_pu8Versions) return;
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const U8 v = s_pu8Versions[s];
    const U32 status = pWaypoints[s].u8Status;
    if (v != 0 && v != 3 && status != NAV_STATUS_FREE && status != NAV_STATUS_TEMPORARY)
      T_NAV_NVRAM_vSaveWaypoint(&pWaypoints[s], s, TRUE);
  }
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  free(s_pu8Versions);
  s_pu8Versions = nullptr;
}
