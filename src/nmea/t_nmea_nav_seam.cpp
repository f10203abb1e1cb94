#include "t_nmea_nav_seam.h"

#include "t_menu_nbr.h"

static void s_noPoint(U32, POINT* pPoint) { *pPoint = {}; }
static void s_noTargetList(U32, int) {}

static const NMEA_NAV_CALLS s_least = {T_NAV_vCopyWaypointName, s_noPoint, s_noTargetList};
static NMEA_NAV_CALLS s_calls = s_least;

template <typename F>
static F s_or(F pfn, F pfnLeast)
{
  return pfn ? pfn : pfnLeast;
}

// Installed at start-up, before the NMEA task runs (tests: between their cases).
void T_NMEA_vRegisterNavCalls(const NMEA_NAV_CALLS* p)
{
  const NMEA_NAV_CALLS none = {};
  if (!p) p = &none;
  s_calls = {s_or(p->pfnCopyWaypointName, s_least.pfnCopyWaypointName),
             s_or(p->pfnCopyWaypointPoint, s_least.pfnCopyWaypointPoint),
             s_or(p->pfnDeleteTargetListIndex, s_least.pfnDeleteTargetListIndex)};
}

const NMEA_NAV_CALLS* T_NMEA_pNavCalls(void) { return &s_calls; }
