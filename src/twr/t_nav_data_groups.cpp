// The group calls of the card import and the stream, and their least forms (see the header).
#include "t_nav_data_groups.h"

#include <string.h>

#include "t_nav_data.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"

static U16 s_root(void) { return 0; }
static U16 s_default(void) { return 1; }
static U16 s_unit(void) { return 0; }
static U16 s_noGroup(const WAYPOINT*) { return 0xFFFF; }
static BOOLEAN s_notLinked(U16) { return FALSE; }
static BOOLEAN s_notHeld(U16, U16) { return FALSE; }
static void s_nothing(void) {}

// Without groups a Trailix, which the import stores while reading, is in no group.
static U16 s_findStored(COMPARE_STYLE eStyle, const void* p, U16)
{
  for (U32 i = 0; eStyle == FIND_WAYPOINT_IN_GROUP && i < NAV_WAYPOINTS_PER_TABLE; i++) {
    const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(i);
    if ((w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_MOB) && T_NAV_bWaypointCompare(w, (const WAYPOINT*)p))
      return (U16)i;
  }
  for (U32 i = 0; i < 50; i++) {
    if (eStyle == FIND_TRACK_IN_GROUP && T_NAV_pGetTrackHeader(i)->u16Count &&
        T_NAV_DATA_bTrackCompareEX(T_NAV_pGetTrackHeader(i), (const TRACK_HEADER*)p))
      return (U16)i;
  }
  return 0xFFFF;
}

static BOOLEAN s_routePoint(U16 u16RouteLink, U32 nPoint, U16 u16Waypoint)
{
  const U32 index = u16RouteLink & 0x7FF;
  ROUTE* r = T_NAV_pGetRoute(index);
  if (!r || nPoint >= NAV_ROUTE_POINTS) return FALSE;
  ROUTE copy = *r;
  copy.anWaypoint[nPoint] = u16Waypoint;
  T_NAV_vRouteStore(index, &copy, TRUE);
  return TRUE;
}

static constexpr NAV_DATA_GROUP_CALLS s_least = {T_NAV_GROUP_DATA_bAddLink, s_root, s_default, s_unit, s_noGroup,
                                                 s_findStored, s_notLinked, s_notHeld, s_routePoint, s_nothing};
static NAV_DATA_GROUP_CALLS s_calls = s_least;

template <typename F>
static F s_or(F pfn, F pfnLeast)
{
  return pfn ? pfn : pfnLeast;
}

void T_NAV_DATA_vRegisterGroupCalls(const NAV_DATA_GROUP_CALLS* p)
{
  const NAV_DATA_GROUP_CALLS none = {};
  if (!p) p = &none;
  s_calls = {s_or(p->pfnAddLink, s_least.pfnAddLink),       s_or(p->pfnRootGroup, s_least.pfnRootGroup),
             s_or(p->pfnDefaultGroup, s_least.pfnDefaultGroup), s_or(p->pfnUnitID, s_least.pfnUnitID),
             s_or(p->pfnNewGroup, s_least.pfnNewGroup),     s_or(p->pfnFindInGroup, s_least.pfnFindInGroup),
             s_or(p->pfnIsLinked, s_least.pfnIsLinked),     s_or(p->pfnGroupHolds, s_least.pfnGroupHolds),
             s_or(p->pfnRouteAddLinkOnline, s_least.pfnRouteAddLinkOnline),
             s_or(p->pfnCollectGarbage, s_least.pfnCollectGarbage)};
}

const NAV_DATA_GROUP_CALLS* T_NAV_DATA_pGroupCalls(void) { return &s_calls; }

void T_NAV_DATA_vLinkStrayTrailixs(void)
{
  for (U16 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const U16 link = (U16)(0x4C00 | i);
    if (T_NAV_pGetTrailix(i)->tHeader.nCount && !s_calls.pfnIsLinked(link)) s_calls.pfnAddLink(s_calls.pfnRootGroup(), link);
  }
}
