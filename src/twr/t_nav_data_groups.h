// The group-tree operations that the card import, the record stream and the backtrack Trailix
// use: the group module's own (groups named by their link words), which a test may replace
// member by member.
#pragma once

#include "t_nav_twr.h"

typedef struct {
  BOOLEAN (*pfnAddLink)(U16 u16Group, U16 u16Link);
  U16 (*pfnRootGroup)(void);
  U16 (*pfnDefaultGroup)(void);
  U16 (*pfnUnitID)(void);  // the unit bits of a track link
  // A new group below the header's u16ParentIndex: its slot, 0xFFFF when the store is full.
  U16 (*pfnNewGroup)(const WAYPOINT* pHeader);
  // The unit item of kind eStyle equal to pItem (a WAYPOINT, ROUTE, TRACK_HEADER, TRAILIX_HEADER
  // or group header) linked in the group: its index or slot, 0xFFFF when none.
  U16 (*pfnFindInGroup)(COMPARE_STYLE eStyle, const void* pItem, U16 u16Group);
  BOOLEAN (*pfnIsLinked)(U16 u16Link);  // linked anywhere in the tree
  BOOLEAN (*pfnGroupHolds)(U16 u16Group, U16 u16Link);  // the group links the item already
  // A route rebuilt point by point (T_NAV_GROUP_DATA_bRouteAddLinkOnline).
  BOOLEAN (*pfnRouteAddLinkOnline)(U16 u16RouteLink, U16 u16Waypoint, U32 nCount, U32* pIndex, U16* pLastIndex);
  void (*pfnCollectGarbage)(void);
} NAV_DATA_GROUP_CALLS;

void T_NAV_DATA_vRegisterGroupCalls(const NAV_DATA_GROUP_CALLS* pCalls);  // null members keep the module's own
const NAV_DATA_GROUP_CALLS* T_NAV_DATA_pGroupCalls(void);

// Every Trailix in use that the tree does not link is linked below the root.
void T_NAV_DATA_vLinkStrayTrailixs(void);
