// The items chosen in the navigation screens copied into a navigation data space for the
// selected export: a root "Home" of the space with its shared body and not-shared anchor, and
// below it copies of the chosen waypoints, groups (whole, recursively), routes (with copies of
// their points), track headers (at their store index) and Trailix headers (naming the stored
// Trailix). Everything in the space is shared; the store is only read. Callers hold RES_NAV_DATA.
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "h_memory.h"
#include "l_utils.h"
#include "t_nav_data.h"
#include "t_nav_data_seam.h"
#include "t_nav_group_data.h"
#include "t_nav_group_data_int.h"
#include "t_nav_twr_int.h"
#include "u_wstring.h"

static const U16 NONE = NAV_LINK_NONE;
static const ARRAY_OF_STRING_PTRS HOME_TEXT = U_WSTRING_TEXT27("Home");

namespace {

// One copy run: the space and the store groups entered so far (a group holding itself, or
// linked twice in the choice, is copied once).
struct Copy {
  NAV_DATA_SPACE* pSpace;
  NAV_GROUP_SEEN groups;
};

bool s_isWaypointStatus(U32 s) { return s == NAV_STATUS_WAYPOINT || s == NAV_STATUS_MOB; }

// A stored waypoint copied into the space as a shared waypoint: its space index or 0xFFFF.
U16 s_copyWaypoint(NAV_DATA_SPACE* p, const WAYPOINT* pSource, bool bReuse)
{
  WAYPOINT w = *pSource;
  w.u8Status = pSource->u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT;
  w.bWpNotShared = 0;
  if (bReuse) {
    const U16 same = T_NAV_TWR_u16FindWaypointEX(p, &w);
    if (same != NONE) return same;
  }
  return T_NAV_nAddWaypointEX(p, &w, TRUE);
}

void s_linkInto(NAV_DATA_SPACE* p, U16 u16Group, U16 u16Link, BOOLEAN* pbLast)
{
  *pbLast = u16Link != NONE && T_NAV_GROUP_DATA_bAddLinkEX(p, u16Group, u16Link);
}

void s_copyRoute(NAV_DATA_SPACE* p, U32 u32Route, U16 u16Group, BOOLEAN* pbLast)
{
  const ROUTE* src = T_NAV_pGetRoute(u32Route);
  if (!src) return;
  ROUTE r = {};
  r.bHide = src->bHide, r.u32DateTime = src->u32DateTime;
  memcpy(r.sName, src->sName, sizeof r.sName);
  const U16 index = T_NAV_nAddRouteEX(p, &r);
  const U16 link = index == NONE ? NONE : (U16)(NAV_LINK_ROUTE | index);
  s_linkInto(p, u16Group, link, pbLast);
  if (link == NONE) return;
  for (U32 i = 0; i < src->nCount && i < NAV_ROUTE_POINTS; i++) {
    const U16 point = src->anWaypoint[i];
    const WAYPOINT* w = point < NAV_WAYPOINTS_PER_TABLE ? T_NAV_TWR_pStoredWaypoint(point) : nullptr;
    if (!w || !s_isWaypointStatus(w->u8Status)) continue;
    const U16 copy = s_copyWaypoint(p, w, true);
    if (copy != NONE) T_NAV_GROUP_DATA_bAddLinkEX(p, link, copy);
  }
}

void s_copyTrack(NAV_DATA_SPACE* p, U16 u16Word, U16 u16Group, BOOLEAN* pbLast)
{
  const U32 index = u16Word & 0x3F;
  std::unique_ptr<TRACK> t(new (std::nothrow) TRACK);
  if (!t) return;
  t->tHeader = *T_NAV_pGetTrackHeader(index);
  const U16 got = T_NAV_nAddTrackEX(p, t.get(), t->tHeader.u32DateTime, t->tHeader.sName, FALSE, (U16)index);
  const U16 unit = (U16)(u16Word & NAV_UNIT_ID_MASK);
  s_linkInto(p, u16Group, got < NAV_MAX_TRACKS ? (U16)(NAV_LINK_TRACK | unit | got) : NONE, pbLast);
}

void s_copyTrailix(NAV_DATA_SPACE* p, U16 u16Word, U16 u16Group, BOOLEAN* pbLast)
{
  const U32 index = u16Word & 0x3F;
  TRAILIX_HEADER h = T_NAV_pGetTrailix(index)->tHeader;
  h.u32MMCToTrailixId = index;
  log_me("Adding Trailix %d to NavDataStore", (int)index);
  const U16 got = T_NAV_nAddTrailixHeaderEX(p, &h, FALSE);
  if (got != NONE) s_linkInto(p, u16Group, got < NAV_MAX_TRAILIX ? (U16)(NAV_LINK_TRAILIX | got) : NONE, pbLast);
}

BOOLEAN s_copyGroup(Copy* c, U16 u16Source, U16 u16Target);

// One chosen link word of the store copied into the space and linked into u16Group.
void s_copyItem(Copy* c, U16 w, U16 u16Group, BOOLEAN* pbLast)
{
  NAV_DATA_SPACE* p = c->pSpace;
  if ((w & 0xC000) == 0 && (w & 0x0FFF) < NAV_WAYPOINTS_PER_TABLE) {
    const WAYPOINT* src = T_NAV_pGetWaypoint(w);
    if (!src || src->u8Status < NAV_STATUS_WAYPOINT || src->u8Status > NAV_STATUS_MOB) return;
    s_linkInto(p, u16Group, s_copyWaypoint(p, src, false), pbLast);
  } else if (T_NAV_GROUP_bIsGroupForm(w)) {
    *pbLast = s_copyGroup(c, w, u16Group);
  } else if (T_NAV_TWR_bIsRouteLink(w)) {
    s_copyRoute(p, (U32)T_NAV_TWR_s32RouteOfLink(w), u16Group, pbLast);
  } else if (T_NAV_TWR_bIsTrackFormLink(w) && (w & NAV_UNIT_ID_MASK) == T_NAV_GROUP_DATA_u16Getu7UnitID()) {
    s_copyTrack(p, w, u16Group, pbLast);
  } else if (T_NAV_TWR_bIsTrailixLink(w)) {
    s_copyTrailix(p, w, u16Group, pbLast);
  }
}

BOOLEAN s_copyGroup(Copy* c, U16 u16Source, U16 u16Target)
{
  GROUP_SLOT src;
  if (!T_NAV_bReadGroupSlot(u16Source, &src) || src.header.u8Status != NAV_STATUS_GROUP_HEADER ||
      !T_NAV_GROUP_bSeenAdd(&c->groups, u16Source))
    return FALSE;
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.bHide = src.header.bHide;
  h.u8Icon = src.header.u8Icon;
  h.u32DateTime = src.header.u32DateTime;
  memcpy(h.sName, src.header.sName, sizeof h.sName);
  h.u16ParentIndex = u16Target;
  h.u16FirstBodyIndex = NONE;
  const U16 group = T_NAV_GROUP_DATA_nNewGroupEX(c->pSpace, &h);
  BOOLEAN bLast = group != NONE && T_NAV_GROUP_DATA_bAddLinkEX(c->pSpace, u16Target, group);
  if (group == NONE) return FALSE;
  NAV_GROUP_SEEN* bodies = (NAV_GROUP_SEEN*)H_MEMORY_pvMalloc(sizeof(NAV_GROUP_SEEN));
  if (!bodies) return FALSE;
  T_NAV_GROUP_vSeenClear(bodies);
  GROUP_SLOT b;
  for (U16 next = src.header.u16FirstBodyIndex; T_NAV_GROUP_bSeenAdd(bodies, next) && T_NAV_bReadGroupSlot(next, &b) &&
                                                b.body.u8Status == NAV_STATUS_GROUP_BODY;
       next = b.body.u16NextIndex) {
    for (U16 w : b.body.u16Item)
      if (w != NONE) s_copyItem(c, w, group, &bLast);
  }
  H_MEMORY_vFree(bodies);
  return bLast;
}

// The space's root "Home" with an empty shared body and the not-shared anchor in slot 2999.
U16 s_makeRoot(NAV_DATA_SPACE* p)
{
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.u8Icon = HOME1_ICON;
  U_WSTRING_vw_strncpy(h.sName, HOME_TEXT[nCurrentLanguage()], NAV_NAME_SIZE, FALSE);
  h.u16ParentIndex = h.u16FirstBodyIndex = NONE;
  const U16 root = T_NAV_GROUP_DATA_nNewGroupEX(p, &h);
  const U16 shared = root == NONE ? NONE : T_NAV_nAllocGroupSlotEX(p, FALSE);
  if (shared == NONE) return root;
  GROUP_SLOT b = {};
  b.body.u8Status = NAV_STATUS_GROUP_BODY;
  for (U16& item : b.body.u16Item) item = NONE;
  b.body.u16NextIndex = NAV_LINK_ANCHOR;
  T_NAV_bSetGroupSlotEX(p, shared, &b);
  b.body.bWpNotShared = 1;
  b.body.u16NextIndex = NONE;
  T_NAV_bSetGroupSlotEX(p, NAV_LINK_GROUP | (NAV_WAYPOINTS_PER_TABLE - 1), &b);
  GROUP_SLOT g;
  g.header = h;
  g.header.u16FirstBodyIndex = shared;
  T_NAV_bSetGroupSlotEX(p, root, &g);
  return root;
}

}  // namespace

void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData)
{
  if (!pData) return;
  SELECT_EXPORT_DATA* sel = (SELECT_EXPORT_DATA*)H_MEMORY_pvCalloc(1, sizeof(SELECT_EXPORT_DATA));
  Copy* c = (Copy*)H_MEMORY_pvMalloc(sizeof(Copy));
  if (sel && c) {
    c->pSpace = pData;
    T_NAV_GROUP_vSeenClear(&c->groups);
    const U16 root = s_makeRoot(pData);
    T_NAV_DATA_pCalls()->pfnExportSelectedDataItems(sel);
    const U32 n = sel->SelectedExportCount < NAV_SELECT_EXPORT_MAX ? sel->SelectedExportCount : NAV_SELECT_EXPORT_MAX;
    BOOLEAN bLast = FALSE;
    for (U32 i = 0; root != NONE && i < n; i++) s_copyItem(c, sel->SelectedExportIDs[i], root, &bLast);
    T_NAV_DATA_pCalls()->pfnActivateUpdateHideStatus();
  }
  H_MEMORY_vFree(c);
  H_MEMORY_vFree(sel);
}

BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 u16SourceGroup, U16 u16TargetGroup)
{
  Copy* c = pData ? (Copy*)H_MEMORY_pvMalloc(sizeof(Copy)) : nullptr;
  if (!c) return FALSE;
  c->pSpace = pData;
  T_NAV_GROUP_vSeenClear(&c->groups);
  const BOOLEAN bLast = s_copyGroup(c, u16SourceGroup, u16TargetGroup);
  H_MEMORY_vFree(c);
  T_NAV_DATA_pCalls()->pfnActivateUpdateHideStatus();
  return bLast;
}
