// The group tree of a navigation data space: new, changed and deleted groups, links added,
// removed and replaced in a space's groups and routes. The null space is the store (the group
// module's own operations). On a buffer nothing is locked, checked for content or saved to
// flash; the buffer's anchor body (slot 2999, read as 0xCFFF) is written as 0xCBB7. A space is
// a selection copy or card data: every chain walk meets a body at most once.
#include <string.h>

#include <vector>

#include "t_nav_group_data_int.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_space.h"

namespace {

const U16 NONE = NAV_LINK_NONE;
// Slot 2999 is 0xBB7, so with the group bits its plain link is 0xCBB7. Chains name the same body
// 0xCFFF, whose low bits (4095) lie beyond the 3000 slots.
const U16 ANCHOR_SLOT_LINK = NAV_LINK_GROUP | (NAV_WAYPOINTS_PER_TABLE - 1);  // 0xCBB7

// Turns the name a chain uses for the anchor into the slot that can be written; other links pass
// unchanged. s_save relies on it, so its callers hand over a body link just as the chain gave it.
U16 s_writable(U16 u16Link) { return u16Link == NAV_LINK_ANCHOR ? ANCHOR_SLOT_LINK : u16Link; }
bool s_isAnchor(U16 u16Link) { return u16Link == NAV_LINK_ANCHOR || u16Link == ANCHOR_SLOT_LINK; }

// The status test keeps the kinds apart: a header link that lands on a body or a free slot gives
// false. The slot may have been filled even then, so use it only after true.
bool s_read(NAV_DATA_SPACE* p, U16 u16Link, U8 u8Status, GROUP_SLOT* pSlot)
{
  return T_NAV_bReadGroupSlotEX(p, u16Link, pSlot) && pSlot->header.u8Status == u8Status;
}
bool s_save(NAV_DATA_SPACE* p, U16 u16Link, const GROUP_SLOT* pSlot) { return T_NAV_bSetGroupSlotEX(p, s_writable(u16Link), pSlot); }

GROUP_SLOT s_body(BOOLEAN bNotShared, U16 u16Next, U16 u16First)
{
  // The places must be set to 0xFFFF one by one, because a zero left from the initialiser would be
  // a link to waypoint slot 0. With u16First 0xFFFF the body starts out empty.
  GROUP_SLOT b = {};
  b.body.u8Status = NAV_STATUS_GROUP_BODY;
  b.body.bWpNotShared = bNotShared ? 1 : 0;
  b.body.u16NextIndex = u16Next;
  for (U16& item : b.body.u16Item) item = NONE;
  b.body.u16Item[0] = u16First;
  return b;
}

// A chain of a space's group walked body by body; bThroughAnchor follows 0xCFFF.
struct Chain {
  NAV_GROUP_SEEN seen;
  U16 u16Body = NONE;
  GROUP_SLOT body = {};
  // Tells a broken chain from one that simply ended: true when a link was met twice or named no
  // body. next() returns false in both cases, so code that appends has to look here.
  bool bCut = false;

  bool start(NAV_DATA_SPACE* p, U16 u16Start)
  {
    T_NAV_GROUP_vSeenClear(&seen);
    u16Body = u16Start;
    bCut = !(T_NAV_GROUP_bSeenAdd(&seen, u16Start) && s_read(p, u16Start, NAV_STATUS_GROUP_BODY, &body));
    return !bCut;
  }
  // For a root chain A, 0xCFFF, B, a walk from A sees only A without bThroughAnchor, and A, the
  // anchor body and B with it. A walk started at the anchor reaches B either way, since only a
  // next link to the anchor stops it.
  bool next(NAV_DATA_SPACE* p, bool bThroughAnchor)
  {
    const U16 n = body.body.u16NextIndex;
    if (n == NONE || (s_isAnchor(n) && !bThroughAnchor)) return false;
    // The read overwrites body while u16Body still names the previous one, so callers that need
    // the previous body copy both before they call next().
    if (!T_NAV_GROUP_bSeenAdd(&seen, n) || !s_read(p, n, NAV_STATUS_GROUP_BODY, &body)) {
      bCut = true;
      return false;
    }
    u16Body = n;
    return true;
  }
};

bool s_isRoot(NAV_DATA_SPACE* p, U16 u16Group) { return u16Group != NONE && u16Group == T_NAV_vGetRootGroupIDEx(p); }

// A new body of the kind holding the item, hooked after u16Last (NONE: the group's first body).
bool s_append(NAV_DATA_SPACE* p, U16 u16Group, GROUP_SLOT* pHeader, U16 u16Last, GROUP_SLOT* pLast, U16 u16Item)
{
  // The new body takes the kind of the run it extends: the header's kind in a group without
  // bodies, not shared after the anchor, else the kind of the last body.
  const BOOLEAN bNotShared =
      u16Last == NONE ? pHeader->header.bWpNotShared : s_isAnchor(u16Last) ? TRUE : pLast->body.bWpNotShared;
  const U16 link = T_NAV_nAllocGroupSlotEX(p, bNotShared);
  if (link == NONE) return false;
  // In the root a new shared body must lead on to the anchor, or the not-shared run would be lost.
  // With A full, A -> 0xCFFF becomes A -> B -> 0xCFFF.
  const bool bRootShared = s_isRoot(p, u16Group) && !bNotShared;
  const GROUP_SLOT b = s_body(bNotShared, bRootShared ? (U16)NAV_LINK_ANCHOR : NONE, u16Item);
  // The new body is written before anything points to it, so a failure here leaves the old chain
  // as it was.
  if (!s_save(p, link, &b)) return false;
  if (u16Last == NONE) {
    pHeader->header.u16FirstBodyIndex = link;
    return s_save(p, u16Group, pHeader);
  }
  pLast->body.u16NextIndex = link;
  return s_save(p, u16Last, pLast);
}

// The first body of the run the item goes into; the root without a shared body gets one.
U16 s_runStart(NAV_DATA_SPACE* p, U16 u16Group, GROUP_SLOT* pHeader, U16 u16Item)
{
  const U16 first = pHeader->header.u16FirstBodyIndex;
  // Other groups have a single run; 0xFFFF here means that the group has no body yet.
  if (!s_isRoot(p, u16Group)) return first;
  // The root's runs are split by kind: a not-shared item goes into the run from the anchor, a
  // shared one into the run before it.
  if (T_NAV_bIsNotSharedLinkEX(p, u16Item)) return NAV_LINK_ANCHOR;
  if (!s_isAnchor(first)) return first;
  // The root header leads straight to the anchor, which s_groupRemove brings about when it takes
  // out the last shared body. An empty shared body is put in front, and the header is changed only
  // once that body is saved.
  const U16 link = T_NAV_nAllocGroupSlotEX(p, FALSE);
  const GROUP_SLOT b = s_body(FALSE, NAV_LINK_ANCHOR, NONE);
  if (link == NONE || !s_save(p, link, &b)) return NONE;
  pHeader->header.u16FirstBodyIndex = link;
  s_save(p, u16Group, pHeader);
  return link;
}

BOOLEAN s_groupAdd(NAV_DATA_SPACE* p, U16 u16Group, U16 u16Item)
{
  GROUP_SLOT h;
  if (u16Item == NONE || !s_read(p, u16Group, NAV_STATUS_GROUP_HEADER, &h)) return FALSE;
  const U16 start = s_runStart(p, u16Group, &h, u16Item);
  // 0xFFFF has two meanings: a group without bodies, which gets its first one below, or a shared
  // body that could not be made for the root. Only in the second case does the header still name a
  // first body.
  if (start == NONE && h.header.u16FirstBodyIndex != NONE) return FALSE;
  Chain c;
  U16 emptyBody = NONE, last = NONE;
  S32 emptyPlace = -1;
  GROUP_SLOT lastBody = {};
  if (start != NONE && c.start(p, start)) {
    do {
      for (S32 i = 0; i < NAV_GROUP_LINKS; i++) {
        if (c.body.body.u16Item[i] == u16Item) return FALSE;  // linked already
        // The first empty place is noted, but the walk goes on, as the item may be linked in a
        // later body.
        if (c.body.body.u16Item[i] == NONE && emptyBody == NONE) emptyBody = c.u16Body, emptyPlace = i;
      }
      last = c.u16Body, lastBody = c.body;
    } while (c.next(p, false));
  }
  if (emptyBody != NONE) {
    // The body is read again because the walk has moved on and c.body now holds a later one.
    GROUP_SLOT b;
    s_read(p, emptyBody, NAV_STATUS_GROUP_BODY, &b);
    b.body.u16Item[emptyPlace] = u16Item;
    return s_save(p, emptyBody, &b);
  }
  // After a cut, last is the body before the break, and appending would overwrite its next link.
  // So a broken chain takes an item only in an empty place of its readable part.
  return !c.bCut && s_append(p, u16Group, &h, last, &lastBody, u16Item);
}

BOOLEAN s_routeAdd(NAV_DATA_SPACE* p, U32 u32Route, U16 u16Waypoint)
{
  // The route is edited in place through the pointer. The count is tested against the limit first,
  // which also keeps the search for a twin inside the array.
  ROUTE* r = T_NAV_pGetRouteEX(p, u32Route);
  const WAYPOINT* w = T_NAV_TWR_bIsWaypointLink(u16Waypoint) ? T_NAV_pGetWaypointEX(p, u16Waypoint) : nullptr;
  if (!r || !w || w->u8Status < NAV_STATUS_WAYPOINT || w->u8Status > NAV_STATUS_MOB || r->nCount >= NAV_ROUTE_POINTS)
    return FALSE;
  for (U32 i = 0; i < r->nCount; i++)
    if (r->anWaypoint[i] == u16Waypoint) return FALSE;
  r->anWaypoint[r->nCount] = u16Waypoint;
  r->nCount = r->nCount + 1;
  return TRUE;
}

BOOLEAN s_routeRemove(NAV_DATA_SPACE* p, U32 u32Route, U16 u16Waypoint)
{
  ROUTE* r = T_NAV_pGetRouteEX(p, u32Route);
  // A missing route counts as 0 points, and a count above the array's size is cut to that size, so
  // the search stays inside the array.
  const U32 n = r && r->nCount < (U32)NAV_ROUTE_POINTS ? (U32)r->nCount : r ? (U32)NAV_ROUTE_POINTS : 0;
  for (U32 i = 0; i < n; i++) {
    if (r->anWaypoint[i] != u16Waypoint) continue;
    // The whole tail moves up, not just the counted points, and the last place becomes 0. Removing
    // place 2 of 5 points moves 3 and 4 to 2 and 3 and leaves a count of 4.
    memmove(&r->anWaypoint[i], &r->anWaypoint[i + 1], (NAV_ROUTE_POINTS - 1 - i) * sizeof r->anWaypoint[0]);
    r->anWaypoint[NAV_ROUTE_POINTS - 1] = 0;
    r->nCount = n - 1;
    return TRUE;
  }
  return FALSE;
}

// The whole chain from the first body, through the anchor; the anchor body is kept even empty.
BOOLEAN s_groupRemove(NAV_DATA_SPACE* p, U16 u16Group, U16 u16Link)
{
  GROUP_SLOT h;
  Chain c;
  // 0xFFFF must be refused, since it would match the first empty place.
  if (u16Link == NONE || !s_read(p, u16Group, NAV_STATUS_GROUP_HEADER, &h) || !c.start(p, h.header.u16FirstBodyIndex))
    return FALSE;
  U16 prev = NONE;
  GROUP_SLOT prevBody = {};
  do {
    for (U16& item : c.body.body.u16Item) {
      if (item != u16Link) continue;
      item = NONE;
      bool bEmpty = true;
      for (U16 other : c.body.body.u16Item) bEmpty = bEmpty && other == NONE;
      if (!bEmpty || s_isAnchor(c.u16Body)) return s_save(p, c.u16Body, &c.body);
      // An emptied body is unhooked before its slot is freed, so that no link leads to a free
      // slot. If it was the first, the header takes over its next link: 0xFFFF, another body or,
      // in the root, the anchor.
      if (prev == NONE) {
        h.header.u16FirstBodyIndex = c.body.body.u16NextIndex;
        s_save(p, u16Group, &h);
      } else {
        prevBody.body.u16NextIndex = c.body.body.u16NextIndex;
        s_save(p, prev, &prevBody);
      }
      T_NAV_vFreeGroupSlotEX(p, s_writable(c.u16Body));
      return TRUE;
    }
    // prevBody must be copied before next() replaces c.body; unhooking the following body writes
    // this copy back.
    prev = c.u16Body, prevBody = c.body;
  } while (c.next(p, true));
  return FALSE;
}

}  // namespace

U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* p, const GROUP_HEADER* pNewGroup)
{
  if (!p) return T_NAV_GROUP_DATA_nNewGroup(pNewGroup);
  if (!pNewGroup || pNewGroup->u8Status != NAV_STATUS_GROUP_HEADER) return NONE;
  const U16 link = T_NAV_nAllocGroupSlotEX(p, pNewGroup->bWpNotShared);
  GROUP_SLOT h;
  h.header = *pNewGroup;
  // A slot that could not be written is given back, so a failed call takes up no slot.
  if (link != NONE && !T_NAV_bSetGroupSlotEX(p, link, &h)) {
    T_NAV_vFreeGroupSlotEX(p, link);
    return NONE;
  }
  return link;
}

BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* p, U16 indexGroup, const GROUP_HEADER* pGroup)
{
  if (!p) return T_NAV_GROUP_DATA_bModifyGroup(indexGroup, pGroup);
  GROUP_SLOT h;
  // The slot must hold a header already; a link to a body or a free slot changes nothing.
  if (!pGroup || !s_read(p, indexGroup, NAV_STATUS_GROUP_HEADER, &h)) return FALSE;
  h.header = *pGroup;
  return T_NAV_bSetGroupSlotEX(p, indexGroup, &h);
}

// Every group reached from the group's chains (each once) loses its header slot; bodies and
// items are left for the space's collection.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* p, U16 indexGroup)
{
  if (!p) return T_NAV_GROUP_DATA_bDeleteGroup(indexGroup);
  GROUP_SLOT h;
  if (!s_read(p, indexGroup, NAV_STATUS_GROUP_HEADER, &h)) return FALSE;
  NAV_GROUP_SEEN* headers = new NAV_GROUP_SEEN;
  T_NAV_GROUP_vSeenClear(headers);
  std::vector<U16> todo = {indexGroup};
  T_NAV_GROUP_bSeenAdd(headers, indexGroup);
  // The list grows while it is worked through, hence the index instead of iterators, which
  // push_back may invalidate. If A holds B and B holds A, the list stays {A, B}, as A was marked
  // seen at the start.
  for (size_t k = 0; k < todo.size(); k++) {
    Chain c;
    if (!s_read(p, todo[k], NAV_STATUS_GROUP_HEADER, &h) || !c.start(p, h.header.u16FirstBodyIndex)) continue;
    do {
      for (U16 w : c.body.body.u16Item) {
        GROUP_SLOT g;
        if (T_NAV_GROUP_bIsGroupForm(w) && s_read(p, w, NAV_STATUS_GROUP_HEADER, &g) && T_NAV_GROUP_bSeenAdd(headers, w))
          todo.push_back(w);
      }
    } while (c.next(p, true));
  }
  // Freeing waits until all chains are walked, because s_read finds a sub-group only while its
  // header slot has the header status.
  for (U16 g : todo) T_NAV_vFreeGroupSlotEX(p, g);
  delete headers;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* p, U16 indexRoute, U16 indexWaypointToAdd)
{
  if (!p) return T_NAV_GROUP_DATA_bRouteAddLink(indexRoute, indexWaypointToAdd);
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexRoute);
  return route >= 0 && s_routeAdd(p, (U32)route, indexWaypointToAdd);
}

BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* p, U16 indexGroup, U16 indexLinkToAdd)
{
  if (!p) return T_NAV_GROUP_DATA_bAddLink(indexGroup, indexLinkToAdd);
  // A route link may stand where a group is expected; it is sent to the route's own list of
  // points.
  if (T_NAV_TWR_bIsRouteLink(indexGroup)) return T_NAV_GROUP_DATA_bRouteAddLinkEX(p, indexGroup, indexLinkToAdd);
  return indexLinkToAdd != indexGroup && s_groupAdd(p, indexGroup, indexLinkToAdd);
}

BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* p, U16 indexRoute, U16 indexWaypointToRemove)
{
  if (!p) return T_NAV_GROUP_DATA_bRouteRemoveLink(indexRoute, indexWaypointToRemove);
  const S32 route = T_NAV_TWR_s32RouteOfLink(indexRoute);
  return route >= 0 && s_routeRemove(p, (U32)route, indexWaypointToRemove);
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* p, U16 indexGroup, U16 indexLinkToRemove)
{
  if (!p) return T_NAV_GROUP_DATA_bRemoveLink(indexGroup, indexLinkToRemove);
  if (T_NAV_TWR_bIsRouteLink(indexGroup)) return T_NAV_GROUP_DATA_bRouteRemoveLinkEX(p, indexGroup, indexLinkToRemove);
  return s_groupRemove(p, indexGroup, indexLinkToRemove);
}

BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* p, U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd)
{
  if (!p) return T_NAV_GROUP_DATA_bReplaceLink(indexGroup, indexLinkToRemove, indexLinkToAdd);
  GROUP_SLOT h;
  Chain c;
  // 0xFFFF is refused as the link to remove, or an empty place would be filled. The new link takes
  // the exact place of the old one, and in the root both runs are searched.
  if (indexLinkToRemove == NONE || !s_read(p, indexGroup, NAV_STATUS_GROUP_HEADER, &h) ||
      !c.start(p, h.header.u16FirstBodyIndex))
    return FALSE;
  do {
    for (U16& item : c.body.body.u16Item)
      if (item == indexLinkToRemove) {
        item = indexLinkToAdd;
        return s_save(p, c.u16Body, &c.body);
      }
  } while (c.next(p, true));
  return FALSE;
}
