// The content searches inside the store's groups (see t_nav_twr_space.h): an item is found by
// what it holds, not by its index, so that a card's or a space's copy of an item is known.
#include <string.h>

#include "t_nav_data.h"
#include "t_nav_group_data_int.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_space.h"
#include "t_nav_twr_trailix.h"
#include "u_wstring.h"

static const U16 NONE = NAV_LINK_NONE;

BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER* a, const GROUP_HEADER* b)
{
  if (!a || !b) return FALSE;
  return a->u8Status == b->u8Status && a->bHide == b->bHide && a->bWpNotShared == b->bWpNotShared &&
         a->u8Icon == b->u8Icon && a->u16Depth == b->u16Depth && a->u32DateTime == b->u32DateTime &&
         U_WSTRING_s32w_strncmp(a->sName, b->sName, NAV_NAME_SIZE) == 0;
}

static BOOLEAN s_sameRoute(const ROUTE* a, const ROUTE* b)
{
  if (a->nCount != b->nCount || a->bRtNotShared != b->bRtNotShared || a->u32DateTime != b->u32DateTime) return FALSE;
  const U32 n = a->nCount < (U32)NAV_ROUTE_POINTS ? (U32)a->nCount : (U32)NAV_ROUTE_POINTS;
  return memcmp(a->anWaypoint, b->anWaypoint, n * sizeof a->anWaypoint[0]) == 0 &&
         U_WSTRING_s32w_strncmp(a->sName, b->sName, sizeof a->sName) == 0;
}

// The kind of item a link word names, as the searches tell them apart.
static S32 s_kind(U16 w)
{
  if (T_NAV_TWR_bIsWaypointLink(w)) return FIND_WAYPOINT_IN_GROUP;
  if (T_NAV_GROUP_bIsGroupForm(w)) return FIND_GROUPHEADER_IN_GROUP;
  if (T_NAV_TWR_bIsRouteLink(w)) return FIND_ROUTE_IN_GROUP;
  if (T_NAV_GROUP_bIsOwnTrackLink(w)) return FIND_TRACK_IN_GROUP;  // another unit's track is never matched
  if (T_NAV_TWR_bIsTrailixLink(w)) return FIND_TRAILIX_IN_GROUP;
  return -1;
}

// Does the stored item behind w (of kind eStyle) hold pItem's content? pItem is a slot record
// for waypoints and groups, else a ROUTE, TRACK_HEADER or TRAILIX_HEADER.
static BOOLEAN s_matches(COMPARE_STYLE eStyle, U16 w, const void* pItem)
{
  switch (eStyle) {
    case FIND_WAYPOINT_IN_GROUP: {
      const WAYPOINT* s = T_NAV_TWR_pStoredWaypoint(w);
      return s && s->u8Status >= NAV_STATUS_WAYPOINT && s->u8Status <= NAV_STATUS_MOB &&
             T_NAV_bWaypointCompare(s, (const WAYPOINT*)pItem);
    }
    case FIND_GROUPHEADER_IN_GROUP: {
      GROUP_SLOT mine, other;
      if (!T_NAV_GROUP_bIsHeader(w, &mine)) return FALSE;
      T_NAV_TWR_vGroupFromRecord((const WAYPOINT*)pItem, &other);
      return T_NAV_bGroupCompare(&mine.header, &other.header);
    }
    case FIND_ROUTE_IN_GROUP:
      return s_sameRoute(T_NAV_pGetRoute((U32)T_NAV_TWR_s32RouteOfLink(w)), (const ROUTE*)pItem);
    case FIND_TRACK_IN_GROUP: {
      const TRACK_HEADER* h = T_NAV_pGetTrackHeader(w & 0x3F);
      return h->u16Count && T_NAV_DATA_bTrackCompareEX(h, (const TRACK_HEADER*)pItem);
    }
    case FIND_TRAILIX_IN_GROUP: {
      const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(w & 0x1FF);
      return h->nCount && T_NAV_DATA_bTrailixCompareEX(h, (const TRAILIX_HEADER*)pItem);
    }
  }
  return FALSE;
}

// The bodies of a group from its first body (or the group's own slot when it is a body), with
// the store's loop guard and step bound; bStopAtAnchor ends the walk at 0xCFFF. pfnPlace sees
// each word and ends the walk by returning TRUE. FALSE: ended by the guard or the bound.
template <typename F>
static BOOLEAN s_walkBodies(U16 u16Group, U16 u16Start, BOOLEAN bStopAtAnchor, F pfnPlace)
{
  GROUP_SLOT g;
  if (!T_NAV_GROUP_bIsGroupForm(u16Group) || !T_NAV_bReadGroupSlot(u16Group, &g)) return FALSE;
  U16 body = u16Start != NONE ? u16Start
             : g.header.u8Status == NAV_STATUS_GROUP_HEADER ? g.header.u16FirstBodyIndex
             : g.header.u8Status == NAV_STATUS_GROUP_BODY   ? u16Group
                                                            : NONE;
  NAV_GROUP_SEEN seen;
  T_NAV_GROUP_vSeenClear(&seen);
  for (U32 steps = 0; body != NONE && !(bStopAtAnchor && body == NAV_LINK_ANCHOR); steps++) {
    if (steps > NAV_GROUP_STEP_LIMIT || !T_NAV_GROUP_bGuard(&seen, body) || !T_NAV_GROUP_bIsBody(body, &g)) return FALSE;
    if (T_NAV_TWR_s32GroupLinkSlot(g.body.u16NextIndex) == T_NAV_TWR_s32GroupLinkSlot(body)) return FALSE;  // names itself
    for (U16 w : g.body.u16Item)
      if (w != NONE && pfnPlace(w)) return TRUE;
    body = g.body.u16NextIndex;
  }
  return TRUE;
}

U16 T_NAV_u16FindInGroup(COMPARE_STYLE compareStyle, const void* pItem, U16 u16Group)
{
  if (!pItem) return NONE;
  U16 found = NONE;
  T_NAV_GROUP_vLock();
  s_walkBodies(u16Group, NONE, FALSE, [&](U16 w) {
    if (s_kind(w) != (S32)compareStyle || !s_matches(compareStyle, w, pItem)) return false;
    found = w;
    return true;
  });
  T_NAV_GROUP_vUnlock();
  return found;
}

// The item behind a link as the record a search compares; FALSE for a word of no kind.
static BOOLEAN s_itemOf(U16 u16Link, S32* pnKind, WAYPOINT* pSlot, const void** ppItem)
{
  *pnKind = s_kind(u16Link);
  switch (*pnKind) {
    case FIND_WAYPOINT_IN_GROUP:
    case FIND_GROUPHEADER_IN_GROUP:
      if (const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(T_NAV_GROUP_bIsGroupForm(u16Link) ? (U32)T_NAV_TWR_s32GroupLinkSlot(u16Link) : u16Link))
        *pSlot = *w, *ppItem = pSlot;
      return *ppItem != nullptr;
    case FIND_ROUTE_IN_GROUP:
      *ppItem = T_NAV_pGetRoute((U32)T_NAV_TWR_s32RouteOfLink(u16Link));
      return TRUE;
    case FIND_TRACK_IN_GROUP:
      *ppItem = T_NAV_pGetTrackHeader(u16Link & 0x3F);
      return TRUE;
    case FIND_TRAILIX_IN_GROUP:
      *ppItem = T_NAV_pGetTrailixHeader(u16Link & 0x1FF);
      return TRUE;
  }
  return FALSE;
}

BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 indexGroup, U16 nUidLinkToAdd)
{
  S32 kind = -1;
  WAYPOINT slot = {};
  const void* item = nullptr;
  BOOLEAN bFound = FALSE;
  T_NAV_GROUP_vLock();
  if (s_itemOf(nUidLinkToAdd, &kind, &slot, &item)) {
    const BOOLEAN bAnchor = indexGroup == (U16)T_NAV_GROUP_DATA_nGetRootGroup() && T_NAV_bIsNotSharedLink(nUidLinkToAdd);
    // tracks that look alike (simulated runs start at one time and place) are still two tracks:
    // only the same track is held already
    const bool bTrack = kind == FIND_TRACK_IN_GROUP;
    s_walkBodies(indexGroup, bAnchor ? (U16)NAV_LINK_ANCHOR : NONE, !bAnchor, [&](U16 w) {
      bFound = s_kind(w) == kind && (bTrack ? (w & 0x3F) == (nUidLinkToAdd & 0x3F) : s_matches((COMPARE_STYLE)kind, w, item));
      return bFound != FALSE;
    });
  }
  T_NAV_GROUP_vUnlock();
  return bFound;
}

BOOLEAN T_NAV_TWR_bGroupHoldsLink(U16 u16Group, U16 u16Link)
{
  BOOLEAN bHeld = FALSE;
  T_NAV_GROUP_vLock();
  s_walkBodies(u16Group, NONE, FALSE, [&](U16 w) { return (bHeld = w == u16Link) != FALSE; });
  T_NAV_GROUP_vUnlock();
  return bHeld;
}

BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, NAV_DATA_SPACE* pData, U16 u16Group)
{
  if (!pRoute) return FALSE;
  BOOLEAN bFound = FALSE;
  T_NAV_GROUP_vLock();
  s_walkBodies(u16Group, NONE, FALSE, [&](U16 w) {
    bFound = T_NAV_TWR_bIsRouteLink(w) && T_NAV_bCompareRoutesEX(T_NAV_pGetRoute((U32)T_NAV_TWR_s32RouteOfLink(w)), pRoute, pData);
    return bFound != FALSE;
  });
  T_NAV_GROUP_vUnlock();
  return bFound;
}
