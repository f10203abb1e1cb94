// The group calls of the card import and the stream (see the header).
#include "t_nav_data_groups.h"

#include <string.h>

#include "t_nav_data.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_space.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"

// Holds the one live table of group-tree calls that the import fetches for its merge. It starts as
// the group module's own calls, and registering overwrites it with the caller's members, gaps
// filled from those defaults. The stray Trailix pass goes through the same table, so a replaced
// member takes effect there too.
static U16 s_root(void) { return (U16)T_NAV_GROUP_DATA_nGetRootGroup(); }
static U16 s_default(void) { return (U16)T_NAV_GROUP_DATA_nGetDefaultGroup(); }

// A card's group header (its slot record) as a new group of the store.
static U16 s_newGroup(const WAYPOINT* pHeader)
{
  GROUP_SLOT g;
  T_NAV_TWR_vGroupFromRecord(pHeader, &g);
  // A record of another status gives 0xFFFF, the same answer as a full store, and the import then
  // ends its merge.
  return g.header.u8Status == NAV_STATUS_GROUP_HEADER ? T_NAV_GROUP_DATA_nNewGroup(&g.header) : (U16)0xFFFF;
}

static void s_collect(void) { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(s_root()); }

// The group module's own calls.
static constexpr NAV_DATA_GROUP_CALLS s_least = {T_NAV_GROUP_DATA_bAddLink,      s_root,
                                                 s_default,                      T_NAV_GROUP_DATA_u16Getu7UnitID,
                                                 s_newGroup,                     T_NAV_u16FindInGroup,
                                                 T_NAV_GROUP_DATA_bIsInAnyGroup, T_NAV_TWR_bGroupHoldsLink,
                                                 T_NAV_GROUP_DATA_bRouteAddLinkOnline, s_collect};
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
  // Built from the defaults, not from the current table: a second registration drops what the
  // first replaced, and null restores every default.
  s_calls = {s_or(p->pfnAddLink, s_least.pfnAddLink),       s_or(p->pfnRootGroup, s_least.pfnRootGroup),
             s_or(p->pfnDefaultGroup, s_least.pfnDefaultGroup), s_or(p->pfnUnitID, s_least.pfnUnitID),
             s_or(p->pfnNewGroup, s_least.pfnNewGroup),     s_or(p->pfnFindInGroup, s_least.pfnFindInGroup),
             s_or(p->pfnIsLinked, s_least.pfnIsLinked),     s_or(p->pfnGroupHolds, s_least.pfnGroupHolds),
             s_or(p->pfnRouteAddLinkOnline, s_least.pfnRouteAddLinkOnline),
             s_or(p->pfnCollectGarbage, s_least.pfnCollectGarbage)};
}

// The address stays the same across registrations, as the table is overwritten in place.
const NAV_DATA_GROUP_CALLS* T_NAV_DATA_pGroupCalls(void) { return &s_calls; }

void T_NAV_DATA_vLinkStrayTrailixs(void)
{
  for (U16 i = 0; i < NAV_MAX_TRAILIX; i++) {
    // The index sits in the low bits: Trailix 3 gives 0x4C03.
    const U16 link = (U16)(0x4C00 | i);
    // A count of zero marks an unused entry.
    if (T_NAV_pGetTrailix(i)->tHeader.nCount && !s_calls.pfnIsLinked(link)) s_calls.pfnAddLink(s_calls.pfnRootGroup(), link);
  }
}
