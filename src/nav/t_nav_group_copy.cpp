// Copies between shared and locked navigation data: an item never changes kind in place, so
// the manager stores a copy of the other kind (reusing an identical waypoint where one exists),
// links it where the old item was and lets the old item go when nothing refers to it.
// Everything runs under RES_NAV_DATA (recursive; taken again here).
#include <string.h>

#include <vector>

#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_shared.h"

namespace {
struct Lock {
  Lock() { L_MUTEX_LockWait(RES_NAV_DATA); }
  ~Lock() { L_MUTEX_Unlock(RES_NAV_DATA); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};
}  // namespace

static U16 s_routeLink(U16 u16Index) { return u16Index == NAV_LINK_NONE ? (U16)NAV_LINK_NONE : (U16)(u16Index | 0x8800); }

// A local waypoint of status 1 to 3 (the slot a link word names), none otherwise.
static const WAYPOINT* s_localWaypoint(U16 w)
{
  if (!T_NAV_GROUP_bIsLocalWaypointLink(w)) return nullptr;
  const WAYPOINT* p = T_NAV_pGetWaypoint(w);
  return p && p->u8Status >= NAV_STATUS_WAYPOINT && p->u8Status <= NAV_STATUS_MOB ? p : nullptr;
}

// The waypoint as a record of the target kind: a temporary one becomes normal.
static WAYPOINT s_copyRecord(const WAYPOINT* pSource, BOOLEAN bNotShared)
{
  WAYPOINT c = {};
  c.u8Status = pSource->u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT;
  c.bHide = pSource->bHide;
  c.bWpNotShared = bNotShared ? 1 : 0;
  c.u8Icon = pSource->u8Icon;
  c.u16Depth = pSource->u16Depth;
  c.u32DateTime = pSource->u32DateTime;
  c.pt = pSource->pt;
  memcpy(c.sName, pSource->sName, sizeof c.sName);
  return c;
}

// The copy rule: an identical local waypoint of the target kind, else a new one; 0xFFFF when the
// source is missing or the store is full.
static U16 s_copyWaypoint(U16 w, BOOLEAN bNotShared)
{
  const WAYPOINT* p = s_localWaypoint(w);
  if (!p) return NAV_LINK_NONE;
  const WAYPOINT c = s_copyRecord(p, bNotShared);
  const U16 same = T_NAV_GROUP_u16FindWaypoint(&c);
  return same != NAV_NO_WAYPOINT ? same : T_NAV_nAddWaypoint(&c, FALSE);
}

static U32 s_count(const ROUTE* r) { return r->nCount < NAV_ROUTE_POINTS ? (U32)r->nCount : (U32)NAV_ROUTE_POINTS; }

static ROUTE s_routeHead(const ROUTE* pSource, BOOLEAN bNotShared)
{
  ROUTE r = {};
  r.bRtNotShared = bNotShared ? 1 : 0;
  r.bHide = pSource->bHide;
  r.u32DateTime = pSource->u32DateTime;
  memcpy(r.sName, pSource->sName, sizeof r.sName);
  return r;
}

static std::vector<U16> s_items(U16 u16Group)
{
  std::vector<U16> items;
  T_NAV_GROUP_vForEachItem(
      u16Group,
      [](void* pCtx, U16 u16Item) -> BOOLEAN {
        static_cast<std::vector<U16>*>(pCtx)->push_back(u16Item);
        return TRUE;
      },
      &items);
  return items;
}

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint)
{
  if (!pWaypoint) return NAV_NO_WAYPOINT;
  for (U16 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(s);
    if ((w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_MOB) && w->u8Status == pWaypoint->u8Status &&
        w->bWpNotShared == pWaypoint->bWpNotShared && w->u8Icon == pWaypoint->u8Icon &&
        w->u16Depth == pWaypoint->u16Depth && w->u32DateTime == pWaypoint->u32DateTime && w->pt.x == pWaypoint->pt.x &&
        w->pt.y == pWaypoint->pt.y && memcmp(w->sName, pWaypoint->sName, NAV_NAME_SIZE) == 0)
      return s;
  }
  return NAV_NO_WAYPOINT;
}

U16 T_NAV_GROUP_u16CopyRouteContent(const ROUTE* pEditRoute)
{
  if (!pEditRoute) return NAV_LINK_NONE;
  Lock lock;
  ROUTE r = s_routeHead(pEditRoute, pEditRoute->bRtNotShared);
  T_NAV_vActivateUpdateHideStatus();
  const U16 index = T_NAV_nAddRoute(&r);
  if (index == NAV_LINK_NONE) return NAV_LINK_NONE;
  const U16 link = s_routeLink(index);
  // The count is read again after each entry: the source may be the route being rebuilt.
  for (U32 i = 0; i < s_count(pEditRoute); i++) {
    const U16 w = pEditRoute->anWaypoint[i];
    const WAYPOINT* p = s_localWaypoint(w);
    if (!p) continue;
    // A waypoint already of the route's kind is carried over as it is, so no entry is lost.
    const U16 entry = p->bWpNotShared != pEditRoute->bRtNotShared ? s_copyWaypoint(w, pEditRoute->bRtNotShared) : w;
    if (entry == NAV_LINK_NONE || !T_NAV_GROUP_DATA_bAddLink(link, entry)) return NAV_LINK_NONE;
  }
  const ROUTE* stored = T_NAV_pGetRoute(index);
  r.nCount = stored->nCount;
  memcpy(r.anWaypoint, stored->anWaypoint, sizeof r.anWaypoint);
  if (T_NAV_bStoreOldRoute(index)) T_NAV_bSaveRoute(index, &r, FALSE);
  return link;
}

// A route of the new group's kind for a group copy: entry i is the copy of waypoint i, entries
// that are no local waypoint stay 0. Linked into the new group (stored when newly added).
static void s_copyRouteIntoGroup(const ROUTE* pSource, U16 u16NewGroup, BOOLEAN bNotShared)
{
  ROUTE r = s_routeHead(pSource, bNotShared);
  r.nCount = s_count(pSource);
  for (U32 i = 0; i < r.nCount; i++) {
    const U16 c = s_localWaypoint(pSource->anWaypoint[i]) ? s_copyWaypoint(pSource->anWaypoint[i], bNotShared)
                                                           : (U16)NAV_LINK_NONE;
    r.anWaypoint[i] = c == NAV_LINK_NONE ? 0 : c;
  }
  const U16 found = T_NAV_u16FindRoute(&r);
  if (found != NAV_LINK_NONE) {
    if (T_NAV_bStoreOldRoute(found)) T_NAV_GROUP_DATA_bAddLink(u16NewGroup, s_routeLink(found));
    return;
  }
  const U16 index = T_NAV_nAddRoute(&r);
  if (index == NAV_LINK_NONE) return;
  if (T_NAV_GROUP_DATA_bAddLink(u16NewGroup, s_routeLink(index)) && T_NAV_bStoreOldRoute(index))
    T_NAV_bSaveRoute(index, &r, FALSE);
}

static U16 s_copyGroup(U16 u16From, U16 u16ToParent, BOOLEAN bNotShared, U32 u32Depth)
{
  const GROUP_HEADER* src = T_NAV_GROUP_pHeader(u16From);
  if (!src || u32Depth >= NAV_GROUP_WALK_DEPTH) return NAV_LINK_NONE;
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.bWpNotShared = bNotShared ? 1 : 0;
  h.bHide = src->bHide;
  h.u8Icon = src->u8Icon;
  h.u32DateTime = src->u32DateTime;
  memcpy(h.sName, src->sName, sizeof h.sName);
  h.u16ParentIndex = u16ToParent;
  h.u16FirstBodyIndex = NAV_LINK_NONE;
  const std::vector<U16> items = s_items(u16From);  // read before the tree changes
  const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
  if (g != NAV_LINK_NONE && (U16)T_NAV_GROUP_DATA_nGetDefaultGroup() == u16From) T_NAV_GROUP_DATA_bSetDefaultGroup(g);
  if (g != NAV_LINK_NONE) T_NAV_GROUP_DATA_bAddLink(u16ToParent, g);
  for (U16 w : items) {
    if (w == g) continue;
    switch (T_NAV_GROUP_eKind(w)) {
      case NG_WAYPOINT:
        if (s_localWaypoint(w)) {
          const U16 c = s_copyWaypoint(w, bNotShared);
          if (c != NAV_LINK_NONE && g != NAV_LINK_NONE) T_NAV_GROUP_DATA_bAddLink(g, c);
        }
        break;
      case NG_GROUP:
        if (g != NAV_LINK_NONE) s_copyGroup(w, g, bNotShared, u32Depth + 1);
        break;
      case NG_TRACK:
        if (T_NAV_GROUP_pTrack(w) && g != NAV_LINK_NONE) T_NAV_GROUP_DATA_bAddLink(g, w);
        break;
      case NG_TRAILIX:
        if (T_NAV_GROUP_pTrailix(w) && g != NAV_LINK_NONE) T_NAV_GROUP_DATA_bAddLink(g, w);
        break;
      case NG_ROUTE:
        if (const ROUTE* r = T_NAV_GROUP_pRoute(w)) s_copyRouteIntoGroup(r, g, bNotShared);
        break;
      default:
        break;
    }
  }
  return g;
}

U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 FromIndexGroup, U16 ToParentIndexGroup, BOOLEAN bNotShared)
{
  Lock lock;
  // the copy's many new records share one sync (one file synced a record took seconds for a
  // large group); inside a caller's bulk they are left to it
  const bool bOwnBulk = !T_NAV_NVRAM_bBulkSave();
  if (bOwnBulk) T_NAV_NVRAM_vSetBulkSave(TRUE);
  const U16 copy = s_copyGroup(FromIndexGroup, ToParentIndexGroup, bNotShared, 0);
  if (bOwnBulk) T_NAV_NVRAM_vSetBulkSave(FALSE);
  return copy;
}

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bDestNotShared, U16 uToParentGroup, U16 nUidLinkToAdd)
{
  const GROUP_MGR_MODE m = T_NAV_GROUP_pState()->eMode;
  if (m != MODE_BROWSE && m != MODE_EDIT_GROUP && m != MODE_EDIT_ROUTE && m != MODE_PASTE) return nUidLinkToAdd;
  Lock lock;
  const bool dest = bDestNotShared != FALSE;
  switch (T_NAV_GROUP_eKind(nUidLinkToAdd)) {
    case NG_WAYPOINT: {
      if (!T_NAV_GROUP_bIsLocalWaypointLink(nUidLinkToAdd)) return nUidLinkToAdd;
      const WAYPOINT* p = s_localWaypoint(nUidLinkToAdd);
      if (!p) return NAV_LINK_NONE;
      if ((bool)p->bWpNotShared == dest) return nUidLinkToAdd;
      WAYPOINT c = *p;
      c.bWpNotShared = dest ? 1 : 0;
      return T_NAV_nAddWaypoint(&c, FALSE);
    }
    case NG_ROUTE: {
      const ROUTE* src = T_NAV_GROUP_pRoute(nUidLinkToAdd);
      if (!src) return NAV_LINK_NONE;
      if ((bool)src->bRtNotShared == dest) return nUidLinkToAdd;
      ROUTE r = s_routeHead(src, bDestNotShared);
      r.nCount = s_count(src);
      memcpy(r.anWaypoint, src->anWaypoint, r.nCount * sizeof r.anWaypoint[0]);
      return T_NAV_GROUP_u16CopyRouteContent(&r);
    }
    case NG_GROUP: {
      const GROUP_HEADER* h = T_NAV_GROUP_pHeader(nUidLinkToAdd);
      if (!h || (bool)h->bWpNotShared == dest) return nUidLinkToAdd;
      return T_NAV_GROUP_u16CopySelectedGroupContent(nUidLinkToAdd, uToParentGroup, bDestNotShared);
    }
    default:
      return nUidLinkToAdd;
  }
}

static S32 s_shareLockGroup(U16 uId, U16 uParent, BOOLEAN bDest)
{
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(uId);
  if (!h || (bool)h->bWpNotShared == (bDest != FALSE)) return 1;
  const bool wasDefault = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup() == uId;
  const U16 c = T_NAV_GROUP_u16CopySelectedGroupContent(uId, uParent, bDest);
  if (c == NAV_LINK_NONE) return -1;
  if (wasDefault) T_NAV_GROUP_DATA_bSetDefaultGroup(c);
  T_NAV_GROUP_DATA_bRemoveLink(uParent, uId);
  return 1;
}

static S32 s_shareLockWaypoint(U16 uId, U16 uParent, BOOLEAN bDest)
{
  const WAYPOINT* p = s_localWaypoint(uId);
  if (!p || (bool)p->bWpNotShared == (bDest != FALSE)) return 1;
  const U16 c = s_copyWaypoint(uId, bDest);
  if (c == NAV_LINK_NONE) return -1;
  T_NAV_GROUP_DATA_bRemoveLink(uParent, uId);
  T_NAV_GROUP_DATA_bAddLink(uParent, c);
  if (!T_NAV_GROUP_DATA_bIsInAnyGroup(uId)) T_NAV_bDeleteWaypoint(uId, FALSE);
  return 1;
}

static S32 s_shareLockRoute(U16 uId, U16 uParent, BOOLEAN bDest)
{
  const ROUTE* src = T_NAV_GROUP_pRoute(uId);
  if (!src || (bool)src->bRtNotShared == (bDest != FALSE)) return 1;
  ROUTE r = s_routeHead(src, bDest);
  U32 placed = 0;
  for (U32 i = 0; i < s_count(src); i++) {
    if (!s_localWaypoint(src->anWaypoint[i])) continue;  // the entries after it move up
    const U16 c = s_copyWaypoint(src->anWaypoint[i], bDest);
    if (c == NAV_LINK_NONE) return -1;
    r.anWaypoint[placed++] = c;
  }
  r.nCount = placed;
  U16 index = T_NAV_u16FindRoute(&r);
  const bool added = index == NAV_LINK_NONE;
  if (!added && !T_NAV_bStoreOldRoute(index)) return 1;
  if (added) index = T_NAV_nAddRoute(&r);
  if (index == NAV_LINK_NONE) return -1;
  const U16 oldIndex = uId & 0x37FF;
  T_NAV_GROUP_DATA_bRemoveLink(uParent, uId);
  const BOOLEAN linked = T_NAV_GROUP_DATA_bAddLink(uParent, s_routeLink(index));
  if (!T_NAV_GROUP_DATA_bIsInAnyGroup(uId)) T_NAV_bDeleteRoute(oldIndex, FALSE);
  if (T_NAV_bStoreOldRoute(index) && added && linked) T_NAV_bSaveRoute(index, &r, FALSE);
  return 1;
}

S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 uId, U16 uParentGpIndex, BOOLEAN bDestNotShared)
{
  Lock lock;
  switch (T_NAV_GROUP_eKind(uId)) {
    case NG_GROUP: return s_shareLockGroup(uId, uParentGpIndex, bDestNotShared);
    case NG_WAYPOINT: return s_shareLockWaypoint(uId, uParentGpIndex, bDestNotShared);
    case NG_ROUTE: return s_shareLockRoute(uId, uParentGpIndex, bDestNotShared);
    default: return 1;
  }
}
