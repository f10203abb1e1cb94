// The collection of a navigation data space: what the space's groups do not link below its
// root is deleted from the space. A space's groups are card data or a selection copy, so the
// walk keeps the store's loop guard and step bound: every slot is entered once at most.
#include <string.h>

#include "h_memory.h"
#include "t_nav_group_data_int.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_space.h"

namespace {

const U16 NONE = NAV_LINK_NONE;

// Links counted per table, and the group slots met (a group or body is walked once).
struct Check {
  U8 au8Slot[NAV_WAYPOINTS_PER_TABLE], au8Route[NAV_MAX_ROUTES], au8Track[NAV_MAX_TRACKS], au8Trailix[NAV_MAX_TRAILIX];
  U8 au8Entered[NAV_WAYPOINTS_PER_TABLE];
  U16 au16Stack[NAV_WAYPOINTS_PER_TABLE];
  U32 u32Stack, u32Steps;
};

void s_count(U8* p) { *p = *p < 255 ? (U8)(*p + 1) : *p; }

// Marks a group slot entered; FALSE when it was entered before or is not a group slot of the space.
bool s_enter(NAV_DATA_SPACE* d, Check* c, U16 u16Link)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(u16Link);
  if (slot < 0 || !T_NAV_pGetGroupSlotEX(d, u16Link) || c->au8Entered[slot]) return false;
  c->au8Entered[slot] = 1;
  s_count(&c->au8Slot[slot]);
  return true;
}

void s_countRoute(NAV_DATA_SPACE* d, Check* c, U32 u32Route)
{
  const ROUTE* r = T_NAV_pGetRouteEX(d, u32Route);
  if (!r || (r->nCount == 0 && r->u32DateTime == 0)) return;
  s_count(&c->au8Route[u32Route]);
  for (U32 i = 0; i < r->nCount && i < NAV_ROUTE_POINTS; i++)
    if (T_NAV_TWR_bIsWaypointLink(r->anWaypoint[i]) && T_NAV_pGetWaypointEX(d, NAV_WAYPOINT_SLOT(r->anWaypoint[i])))
      s_count(&c->au8Slot[NAV_WAYPOINT_SLOT(r->anWaypoint[i])]);
}

void s_place(NAV_DATA_SPACE* d, Check* c, U16 w)
{
  if (T_NAV_TWR_bIsWaypointLink(w)) {
    if (T_NAV_pGetWaypointEX(d, NAV_WAYPOINT_SLOT(w))) s_count(&c->au8Slot[NAV_WAYPOINT_SLOT(w)]);
  } else if (T_NAV_GROUP_bIsGroupForm(w)) {
    GROUP_SLOT g;
    if (T_NAV_bReadGroupSlotEX(d, w, &g) && g.header.u8Status == NAV_STATUS_GROUP_HEADER && s_enter(d, c, w))
      c->au16Stack[c->u32Stack++] = w;
  } else if (T_NAV_TWR_bIsRouteLink(w)) {
    s_countRoute(d, c, (U32)T_NAV_TWR_s32RouteOfLink(w));
  } else if (T_NAV_GROUP_bIsOwnTrackLink(w)) {
    s_count(&c->au8Track[w & 0x3F]);
  } else if (T_NAV_TWR_bIsTrailixLink(w)) {
    s_count(&c->au8Trailix[w & 0x1FF]);
  }
}

// One group's chain, through the root's anchor body too; FALSE past the step bound.
bool s_walkGroup(NAV_DATA_SPACE* d, Check* c, U16 u16Group)
{
  GROUP_SLOT g;
  if (!T_NAV_bReadGroupSlotEX(d, u16Group, &g)) return true;
  for (U16 body = g.header.u16FirstBodyIndex; body != NONE; body = g.body.u16NextIndex) {
    if (++c->u32Steps > NAV_GROUP_STEP_LIMIT) return false;
    if (!T_NAV_bReadGroupSlotEX(d, body, &g) || g.body.u8Status != NAV_STATUS_GROUP_BODY || !s_enter(d, c, body)) break;
    for (U16 w : g.body.u16Item)
      if (w != NONE) s_place(d, c, w);
  }
  return true;
}

void s_sweep(NAV_DATA_SPACE* d, const Check* c)
{
  for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypointEX(d, i);
    if (w && !c->au8Slot[i] && w->u8Status != NAV_STATUS_FREE) T_NAV_bDeleteWaypointEX(d, i, FALSE);
  }
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++)
    if (!c->au8Route[i]) T_NAV_bDeleteRouteEX(d, i, FALSE);
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++) {
    const TRACK_HEADER* h = T_NAV_pGetTrackHeaderEX(d, i);
    if (h && !c->au8Track[i] && h->u16Count) T_NAV_vDeleteTrackEX(d, i, FALSE);
  }
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeaderEX(d, i);
    if (h && !c->au8Trailix[i] && h->nCount) T_NAV_vDeleteTrailixEX(d, i, FALSE);
  }
}

}  // namespace

// Only the space's root starts a collection: a sweep from any other group would delete what
// the rest of the tree links. A walk stopped by the step bound deletes nothing.
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 groupID)
{
  if (!pData) return T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(groupID);
  if (groupID == NONE || groupID != T_NAV_vGetRootGroupIDEx(pData)) return;
  Check* c = (Check*)H_MEMORY_pvCalloc(1, sizeof(Check));
  if (!c) return;
  bool bDone = s_enter(pData, c, groupID);
  c->au16Stack[c->u32Stack++] = groupID;
  while (bDone && c->u32Stack > 0) bDone = s_walkGroup(pData, c, c->au16Stack[--c->u32Stack]);
  if (bDone) s_sweep(pData, c);
  H_MEMORY_vFree(c);
}
