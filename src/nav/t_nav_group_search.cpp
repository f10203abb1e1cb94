// The nav data manager's search: a walk of the whole group tree that compares every group,
// waypoint, route, route waypoint, track and Trailix with the criterion by name, date,
// distance, icon or icon category, the result list with the directory each result was found
// in, and "Jump To", "Delete" and the end of the search.
#include <bitset>
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_messagebox.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_route.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_trailix.h"
#include "u_wstring.h"

// Searches the group tree for items that match one criterion and manages the resulting list.
// T_NAV_GROUP_vSearchData stores the criterion, resets the walk and starts it at the root group;
// each item found is turned into a comparison record and, on a match, appended to the manager's
// list together with its parent and grandparent. Paging copies the parents of the visible rows,
// from which the path display, the jump and the deletion learn where a result was found. The list,
// the parent arrays and the criterion are shared state, changed under RES_NAV_DATA.
static const ARRAY_OF_STRING_PTRS s_txtDone = U_WSTRING_TEXT27("Done");
static const ARRAY_OF_STRING_PTRS s_txtSearchResults = U_WSTRING_TEXT27("Search Results");
static const ARRAY_OF_STRING_PTRS s_txtConfirmDeletion = U_WSTRING_TEXT27("Confirm deletion");
static const ARRAY_OF_STRING_PTRS s_txtUsedInRoute =
    U_WSTRING_TEXT27("Waypoint cannot be deleted because it is used in a route");

enum {
  SEARCH_NAME_BYTES_MAX = 12,  // a longer criterion name finds everything
  SHOWN_ROWS = 32,
};

static SEARCHBYMODE s_pSearchByMode;  // the active criterion
// Both arrays run parallel to au16ListIDs: entry k tells where result k was found. For a waypoint
// found in a route, the parent is the route and the grandparent is the group holding that route.
static U16 s_u16CurrentParentID[NAV_GROUP_LIST_MAX], s_u16CurrentGrandParentID[NAV_GROUP_LIST_MAX];
// Parents of the rows on the current page, indexed by row and not by list position.
static U16 s_u16ShowCurrentParentID[SHOWN_ROWS];
// The highlight is a position in the whole result list, not a row on the page.
static U16 s_u16HighLightSearchResultListIndex, s_u16SearchResultListCount;

// The walk's guards: each group once, nested at most NAV_GROUP_WALK_DEPTH deep, and the stop
// at a full list.
static std::bitset<3000> s_walked;
static U32 s_u32Depth;
// Set as soon as the last entry is filled, so the walk ends without waiting for a further match.
static bool s_bFull;

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

static void s_clearParents(U16 u16Count)
{
  for (U16 i = 0; i < u16Count && i < NAV_GROUP_LIST_MAX; i++)
    s_u16CurrentParentID[i] = s_u16CurrentGrandParentID[i] = NAV_LINK_NONE;
  for (U16& w : s_u16ShowCurrentParentID) w = NAV_LINK_NONE;
}

// ---- Comparison ----
static bool s_nameMatches(const char* pName)
{
  const char* find = s_pSearchByMode.sName;
  // The length is in bytes, so 12 bytes are 12 narrow characters but only 6 wide ones. An empty
  // criterion matches every name.
  const U32 bytes = U_WSTRING_u32w_strlen(find, FALSE);
  if (bytes == 0 || bytes > SEARCH_NAME_BYTES_MAX) return true;
  // A substring is enough: the criterion may stand anywhere in the name.
  return U_WSTRING_pw_stristr(pName, find) != nullptr;
}

// Whether the icon is one of the category's (the waypoint settings' lists).
static bool s_inCategory(U8 u8Icon, U32 u32Category)
{
  const ICONCATEGORY_LIST* l = T_NAV_GROUP_pIconCategoryList(u32Category);
  for (U16 i = 0; l && i < l->u16Count; i++)
    if (l->pu16Icons[i] == u8Icon) return true;
  return false;
}

static bool s_categoryMatches(U8 u8Icon)
{
  // Category 0 accepts everything and numbers above 8 accept nothing. Keys from 200 up stand for
  // groups, routes, tracks and Trailix, not for real icons, so those items match only category 0:
  // a route, key 201, fails for category 3.
  const U32 c = s_pSearchByMode.u8IconCategory;
  if (c == 0) return true;
  if (c > 8) return false;
  return u8Icon < 200 && s_inCategory(u8Icon, c);
}

BOOLEAN T_NAV_GROUP_vComparionData(void* pData, SEARCHBY_MENU_MODE eKind)
{
  const SEARCHBYMODE* item = (const SEARCHBYMODE*)pData;
  if (!item) return FALSE;
  switch (eKind) {
    case SEARCHBY_NAME: return s_nameMatches(item->sName);
    // Dates are compared as formatted text, not as timestamps, so the criterion must be written
    // just as T_INFO_vFormatTime writes the item's date.
    case SEARCHBY_DATE: return U_WSTRING_s32w_strncmp(item->sDateTime, s_pSearchByMode.sDateTime, 0) == 0;
    case SEARCHBY_DISTANCE: {
      // An upper bound not above the lower one counts as no upper bound: 5 and 0 accept an item at
      // 7, while 5 and 10 reject one at 12. Two zeros accept every distance.
      const double lo = s_pSearchByMode.fDistanceMin, hi = s_pSearchByMode.fDistanceMax;
      return item->fDistance >= lo && (hi <= lo || item->fDistance <= hi);
    }
    case SEARCHBY_ICON: return item->u8Icon == s_pSearchByMode.u8Icon;
    case SEARCHBY_ICON_CATEGORY: return s_categoryMatches(item->u8Icon);
    default: return FALSE;
  }
}

// ---- Item records ----
static U32 s_date(U16 w)
{
  // The records are read without a null test, so the item must exist; s_walkItem checks that
  // before it compares anything.
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: return T_NAV_GROUP_pHeader(w)->u32DateTime;
    case NG_WAYPOINT: return T_NAV_GROUP_pWaypoint(w)->u32DateTime;
    case NG_ROUTE: return T_NAV_GROUP_pRoute(w)->u32DateTime;
    case NG_TRACK: return T_NAV_GROUP_pTrack(w)->u32DateTime;
    case NG_TRAILIX: return T_NAV_GROUP_pTrailix(w)->u32DateTime;
    default: return 0;
  }
}

// The item exists as its kind's record (a track only when it is this unit's).
static bool s_exists(U16 w)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: return T_NAV_GROUP_pHeader(w) != nullptr;
    case NG_WAYPOINT: return T_NAV_GROUP_pWaypoint(w) != nullptr;
    case NG_ROUTE: return T_NAV_GROUP_pRoute(w) != nullptr;
    case NG_TRACK: return T_NAV_GROUP_pTrack(w) != nullptr;
    case NG_TRAILIX: return T_NAV_GROUP_pTrailix(w) != nullptr;
    default: return false;
  }
}

// The vessel's distance to a point in nautical miles, the unit of the bounds.
static double s_nm(POINT pt)
{
  double d = 0;
  T_NAV_GROUP_vCalDistance(pt, &d);
  // The distance arrives in the user's display unit and is divided back to nautical miles: 18.52
  // km become 10. Nautical miles are assumed when no unit is stored.
  U32 unit = U_NAUT_MILES;
  H_DATABASE_bFetchU32(FCC("SUDS"), &unit, nullptr, nullptr);
  return unit == U_STAT_MILES ? d / 1.15078 : unit == U_KM ? d / 1.852 : d;
}

// A Trailix is as far as its closest point (found here without storing it); a track is at 0.
static double s_distance(U16 w)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_WAYPOINT: return s_nm(T_NAV_GROUP_pWaypoint(w)->pt);
    case NG_TRAILIX: {
      const TRAILIX* t = T_NAV_pGetTrailix(w & 0x3F);
      // The stored count is limited to the point array. A Trailix without points ends up at
      // distance 0.
      const U32 n = t ? (t->tHeader.nCount < NAV_TRAILIX_POINTS ? t->tHeader.nCount : (U32)NAV_TRAILIX_POINTS) : 0;
      double best = 0;
      for (U32 i = 0; i < n; i++) {
        const double d = s_nm(t->aTrackPoints[i]);
        // The first point always sets the minimum; starting from the initial 0, no real distance
        // could ever be smaller.
        if (i == 0 || d < best) best = d;
      }
      return best;
    }
    // The 0 of a track means that it is found only when the lower bound is 0.
    default: return 0;
  }
}

// The comparison record of an existing item, filled only with what the kind of search reads.
static void s_record(SEARCHBYMODE* r, U16 w, U8 u8IconKey, SEARCHBY_MENU_MODE eKind)
{
  *r = SEARCHBYMODE{};
  // Set for every kind of search, since both icon searches read it; the switch fills in the
  // costlier fields only when they are needed.
  r->u8Icon = u8IconKey;
  switch (eKind) {
    case SEARCHBY_NAME: T_NAV_GROUP_vItemName(w, r->sName, sizeof r->sName); break;
    case SEARCHBY_DATE: {
      char time[64] = {}, date[64] = {};
      T_INFO_vFormatTime((time_t)s_date(w), TRUE, TRUE, time, date, nullptr);
      T_NAV_GROUP_vCat(r->sDateTime, sizeof r->sDateTime, date);
      break;
    }
    case SEARCHBY_DISTANCE: r->fDistance = s_distance(w); break;
    default: break;
  }
}

// Appends a result to the ID list and both parent arrays at the same index. These three must
// always change together, or a result would point to the wrong directory.
static void s_add(U16 w, U16 u16Parent, U16 u16GrandParent)
{
  NAV_GROUP_STATE& g = G();
  if (g.u16ListCount >= NAV_GROUP_LIST_MAX) {
    s_bFull = true;
    return;
  }
  g.au16ListIDs[g.u16ListCount] = w;
  s_u16CurrentParentID[g.u16ListCount] = u16Parent;
  s_u16CurrentGrandParentID[g.u16ListCount] = u16GrandParent;
  g.u16ListCount++;
  s_u16SearchResultListCount++;
  if (g.u16ListCount >= NAV_GROUP_LIST_MAX) s_bFull = true;
}

static void s_compare(U16 w, U8 u8IconKey, SEARCHBY_MENU_MODE eKind, U16 u16Parent, U16 u16GrandParent)
{
  SEARCHBYMODE item;
  s_record(&item, w, u8IconKey, eKind);
  if (T_NAV_GROUP_vComparionData(&item, eKind)) s_add(w, u16Parent, u16GrandParent);
}

// The context of one group's pass. u16Parent is the group's own parent and so becomes the
// grandparent of what is found in it: for a waypoint in B, which lies in A, u16Group is B and
// u16Parent is A.
typedef struct {
  U16 u16Group, u16Parent;
  SEARCHBY_MENU_MODE eKind;
} WALK;

// Compares one item and descends where it has contents. Only groups are guarded against a second
// visit, so a waypoint that lies in a group and in two routes can be listed three times, each time
// with its own parent.
static BOOLEAN s_walkItem(void* pCtx, U16 w)
{
  const WALK* c = (const WALK*)pCtx;
  const SEARCHBY_MENU_MODE kind = c->eKind;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP:
      if (!T_NAV_GROUP_pHeader(w)) break;
      // The group is compared before its contents, so it stands ahead of them in the results. It
      // has no position and is left out of a distance search.
      if (kind != SEARCHBY_DISTANCE) s_compare(w, 200, kind, c->u16Group, c->u16Parent);
      if (!s_bFull) T_NAV_GROUP_vRecursionGetData(w, c->u16Group, kind);
      break;
    case NG_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(w) ? T_NAV_GROUP_pWaypoint(w) : nullptr)
        s_compare(w, p->u8Icon, kind, c->u16Group, c->u16Parent);
      break;
    case NG_ROUTE: {
      const ROUTE* r = T_NAV_GROUP_pRoute(w);
      if (!r) break;
      // A route has neither an icon nor a distance of its own, but its waypoints below are
      // compared in every kind of search.
      if (kind == SEARCHBY_NAME || kind == SEARCHBY_DATE || kind == SEARCHBY_ICON_CATEGORY)
        s_compare(w, 201, kind, c->u16Group, c->u16Parent);
      const U32 n = r->nCount < NAV_ROUTE_POINTS ? r->nCount : (U32)NAV_ROUTE_POINTS;
      for (U32 i = 0; i < n && !s_bFull; i++) {
        const U16 p = r->anWaypoint[i];
        // Route points that are not local waypoints, or no longer exist, are passed over.
        if (const WAYPOINT* wp = T_NAV_GROUP_bIsLocalWaypointLink(p) ? T_NAV_GROUP_pWaypoint(p) : nullptr)
          s_compare(p, wp->u8Icon, kind, w, c->u16Group);
      }
      break;
    }
    case NG_TRACK:
      if (kind != SEARCHBY_ICON && T_NAV_GROUP_pTrack(w)) s_compare(w, 202, kind, c->u16Group, c->u16Parent);
      break;
    case NG_TRAILIX:
      if (kind != SEARCHBY_ICON && T_NAV_GROUP_pTrailix(w)) s_compare(w, 203, kind, c->u16Group, c->u16Parent);
      break;
    default: break;
  }
  return s_bFull ? FALSE : TRUE;
}

// Must run after each change of page, as it reads the page's first index and row count. With a
// first index of 10, row 3 gets the parent of result 13; rows beyond the page get NAV_LINK_NONE.
void T_NAV_GROUP_vSearchPaged(void)
{
  NAV_GROUP_STATE& g = G();
  for (U16 i = 0; i < SHOWN_ROWS; i++) {
    const U32 k = (U32)g.u16FirstShowItemIndexInList + i;
    s_u16ShowCurrentParentID[i] = i < g.u16ShowItemsCount && k < NAV_GROUP_LIST_MAX ? s_u16CurrentParentID[k]
                                                                                   : (U16)NAV_LINK_NONE;
  }
}

// The first page of the results, its first row highlighted.
static void s_firstPage(void)
{
  T_NAV_GROUP_vPageFrom(0, 0);
  T_NAV_GROUP_vSearchPaged();
  s_u16HighLightSearchResultListIndex = 0;
}

// Walks one group and, through s_walkItem, the groups below it. It relies on
// T_NAV_GROUP_vSearchData having reset the visited set, the depth and the full flag.
void T_NAV_GROUP_vRecursionGetData(U16 u16Group, U16 u16Parent, SEARCHBY_MENU_MODE eKind)
{
  const U32 slot = u16Group & 0x0FFF;
  if (s_bFull || slot >= 3000 || s_walked.test(slot) || s_u32Depth >= NAV_GROUP_WALK_DEPTH) return;
  // Marked before its items are visited, so a group that leads back to itself ends there: with A
  // holding B and B holding A, the second visit to A returns at once.
  s_walked.set(slot);
  s_u32Depth++;
  WALK c{u16Group, u16Parent, eKind};
  T_NAV_GROUP_vForEachItem(u16Group, s_walkItem, &c);
  s_u32Depth--;
  // Only the outermost call gets back to depth 0, so the page is built once, after the whole walk.
  if (s_u32Depth == 0) s_firstPage();
}

// ---- Starting ----
void T_NAV_GROUP_vSearchData(void* pData, U32 u32Kind)
{
  NAV_GROUP_STATE& g = G();
  const SEARCHBYMODE* c = (const SEARCHBYMODE*)pData;
  // Refused before anything is changed, so the previous results stay as they were.
  if (!c || u32Kind > SEARCHBY_ICON_CATEGORY) return;
  const SEARCHBY_MENU_MODE kind = (SEARCHBY_MENU_MODE)u32Kind;
  T_NAV_GROUP_vSetSearchbyFlag(kind);
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_pSearchByMode = SEARCHBYMODE{};
  switch (kind) {
    case SEARCHBY_NAME:
      U_WSTRING_vAscii2Unicode(s_pSearchByMode.sName, c->sName, sizeof s_pSearchByMode.sName - 2, FALSE);
      break;
    case SEARCHBY_DATE:
      // The date window delivers 8-bit text, which is widened here to match the formatted dates.
      // The two bytes held back stay zero and end the text.
      U_WSTRING_vAscii2Unicode(s_pSearchByMode.sDateTime, c->sDateTime, sizeof s_pSearchByMode.sDateTime - 2, FALSE);
      break;
    case SEARCHBY_DISTANCE:
      s_pSearchByMode.fDistanceMin = c->fDistanceMin;
      s_pSearchByMode.fDistanceMax = c->fDistanceMax;
      break;
    case SEARCHBY_ICON: s_pSearchByMode.u8Icon = c->u8Icon; break;  // the default list holds the icons in order
    case SEARCHBY_ICON_CATEGORY: s_pSearchByMode.u8IconCategory = c->u8IconCategory; break;
  }
  s_clearParents(NAV_GROUP_LIST_MAX);
  g.u16ListCount = 0;
  s_u16SearchResultListCount = 0;
  for (U16& w : g.au16ListIDs) w = NAV_LINK_NONE;
  for (U16& w : g.au16ShowItemIDs) w = NAV_LINK_NONE;
  // Visited marks left from the last search would make the walk skip those groups, and a full flag
  // left set would stop it at once.
  s_walked.reset();
  s_u32Depth = 0;
  s_bFull = false;
  T_NAV_GROUP_vRecursionGetData((U16)T_NAV_GROUP_DATA_nGetRootGroup(), NAV_LINK_NONE, kind);
  memset(g.strLowSelectionBarText, 0, sizeof g.strLowSelectionBarText);
  T_NAV_GROUP_vCat(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, T_NAV_GROUP_pText(s_txtDone));
  memset(g.strInstructionText, 0, sizeof g.strInstructionText);
  T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtSearchResults));
  g.eMode = MODE_SEARCH;
  // Repeated although the walk ends with it, because a root group refused by the walk never gets
  // that far. The path below needs the highlighted row set here.
  s_firstPage();
  g.eInputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vGetRootPath();
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- The highlighted result ----
void T_NAV_GROUP_vSearchHighlightMoved(void)
{
  NAV_GROUP_STATE& g = G();
  // Turns the row into a list position: first index 10 and row 3 give 13. A highlight beyond the
  // last row leaves the old position.
  if (g.u16HighlightIndex < g.u16ShowItemsCount)
    s_u16HighLightSearchResultListIndex = (U16)(g.u16FirstShowItemIndexInList + g.u16HighlightIndex);
  T_NAV_GROUP_vGetRootPath();
}

static void s_pathEntry(U32 entry, U16 w)
{
  char name[NAV_GROUP_PATH_ENTRY * 2 + 2];
  T_NAV_GROUP_vItemName(w, name, sizeof name);
  NAV_GROUP_STATE& g = G();
  memset(g.astrGroupPath[entry], 0, sizeof g.astrGroupPath[entry]);
  memcpy(g.astrGroupPath[entry], name, NAV_GROUP_PATH_ENTRY);
}

// Builds the path shown for the highlighted result by climbing from its parent to the root. Each
// row is judged by the parent it was found under, as the same item may be linked in several
// places.
void T_NAV_GROUP_vGetRootPath(void)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const U16 row = g.u16HighlightIndex;
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  for (U32 i = 1; i < NAV_GROUP_PATH_LEVELS; i++) memset(g.astrGroupPath[i], 0, sizeof g.astrGroupPath[i]);
  g.u16CurrentGroupPathDepth = 0;
  U16 from = NAV_LINK_NONE;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP:
      if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w)) from = h->u16ParentIndex;
      break;
    case NG_WAYPOINT:
    case NG_ROUTE:
    case NG_TRACK:
    case NG_TRAILIX: from = row < SHOWN_ROWS ? s_u16ShowCurrentParentID[row] : (U16)NAV_LINK_NONE; break;
    default: return;
  }
  U16 names[NAV_GROUP_PATH_LEVELS - 1];
  U32 n = 0;
  // A route has no group header to climb by, so its name is taken first and the climb goes on from
  // the group it was found in.
  if (T_NAV_GROUP_eKind(from) == NG_ROUTE) {
    names[n++] = from;
    from = s_u16HighLightSearchResultListIndex < NAV_GROUP_LIST_MAX
               ? s_u16CurrentGrandParentID[s_u16HighLightSearchResultListIndex]
               : (U16)NAV_LINK_NONE;
  }
  // The limit keeps room for the root in entry 0 and also ends a chain of parents that never
  // reaches the root.
  while (from != root && n < NAV_GROUP_PATH_LEVELS - 1) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(from);
    if (!h) break;
    names[n++] = from;
    from = h->u16ParentIndex;
  }
  if (T_NAV_GROUP_pHeader(root)) s_pathEntry(0, root);
  // The names were gathered from the bottom up and are written in reverse: for B inside A, names
  // holds B, A; the path becomes root, A, B and the depth 3.
  for (U32 i = 0; i < n; i++) s_pathEntry(i + 1, names[n - 1 - i]);
  g.u16CurrentGroupPathDepth = (U16)(n + 1);
}

// ---- Jump To, ending ----
void T_NAV_GROUP_vSearchJumpTo(U32)
{
  NAV_GROUP_STATE& g = G();
  // Position, item and parent are read first, because entering the directory below replaces the
  // list they refer to.
  const U16 index = s_u16HighLightSearchResultListIndex;
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const U16 row = g.u16HighlightIndex;
  const U16 parent = row < SHOWN_ROWS ? s_u16ShowCurrentParentID[row] : (U16)NAV_LINK_NONE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  g.u16CurrentGroupID = index < NAV_GROUP_LIST_MAX ? s_u16CurrentGrandParentID[index] : (U16)NAV_LINK_NONE;
  const bool exists = w != NAV_LINK_NONE && s_exists(w);
  g.eMode = MODE_BROWSE;  // the directory is entered as in browsing
  if (exists && T_NAV_GROUP_eKind(parent) == NG_ROUTE) T_NAV_GROUP_bEnterRoute(parent, w);
  else if (exists && T_NAV_GROUP_eKind(parent) == NG_GROUP) T_NAV_GROUP_bEnterGroup(parent, w);
  T_NAV_GROUP_vSwitchToBrowseMode();
  g.eInputState = STATE_ITEM_LIST;
  // a result deleted elsewhere: the results give way to the directory (or the default group)
  if (!exists) T_NAV_GROUP_vRefreshDirectory();
  // Uses the result count, so the count may be zeroed only afterwards.
  s_clearParents(s_u16SearchResultListCount);
  s_u16SearchResultListCount = 0;
  s_u16HighLightSearchResultListIndex = 0;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vExitSearch(void)
{
  NAV_GROUP_STATE& g = G();
  T_NAV_GROUP_vSwitchToBrowseMode();
  g.eInputState = STATE_ITEM_LIST;
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U32 i = 1; i < NAV_GROUP_PATH_LEVELS; i++) memset(g.astrGroupPath[i], 0, sizeof g.astrGroupPath[i]);
  g.u16CurrentGroupPathDepth = 1;
  s_clearParents(g.u16ListCount);
  s_u16HighLightSearchResultListIndex = 0;
  s_u16SearchResultListCount = 0;
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  if (T_NAV_GROUP_eKind(root) == NG_ROUTE) T_NAV_GROUP_bEnterRoute(root, NAV_LINK_NONE);
  else T_NAV_GROUP_bEnterGroup(root, NAV_LINK_NONE);
  T_NAV_GROUP_vSetSearchbyFlag(SEARCHBY_NAME);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Delete ----
void T_NAV_GROUP_vSearchDeleteEX(U32)
{
  NAV_GROUP_STATE& g = G();
  // The action is set before the box is put up, since the answer arrives in another task.
  g.pfnNavConfYes = T_NAV_GROUP_vSearchDelete;
  T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_GROUP_pText(s_txtConfirmDeletion), nullptr, T_NAV_GROUP_vNavConfYes,
                                          TRUE, 0);
}

// Removes the link and collects what nothing holds any more, telling the autopilot.
static void s_removeAndCollect(U16 u16Directory, U16 w)
{
  // The order matters: the deletion data is initialised before the scan from the root, and sent
  // only once the scan has run.
  T_NAV_GROUP_vInitCorvioDeleteData();
  T_NAV_GROUP_DATA_bRemoveLink(u16Directory, w);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();
}

void T_NAV_GROUP_vSearchDelete(void)
{
  NAV_GROUP_STATE& g = G();
  // An empty list has to stop here, since the removal below works with u16ListCount - 1.
  if (g.eMode != MODE_SEARCH || !g.u16ListCount) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const U16 row = g.u16HighlightIndex;
  const U16 d = row < SHOWN_ROWS ? s_u16ShowCurrentParentID[row] : (U16)NAV_LINK_NONE;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_WAYPOINT: {
      const ROUTE* navigated = T_NAV_pGetCurrentRoute();
      // The refusal protects the route being navigated, but only for a waypoint found in a group.
      // One found inside a route is unlinked from that route without this test.
      if (T_NAV_GROUP_eKind(d) != NG_ROUTE && navigated && T_NAV_bWaypointUsedInRoute(w, navigated)) {
        T_NAV_vSetNavUIError(s_txtUsedInRoute);
        T_NAV_GROUP_vBad();
      } else if (s_exists(w)) {
        s_removeAndCollect(d, w);
        T_NAV_GROUP_vGood();
      }
      break;
    }
    case NG_TRAILIX:
      if (s_exists(w)) {
        s_removeAndCollect(d, w);
        T_NAV_GROUP_vGood();
      }
      break;
    case NG_GROUP:
    case NG_ROUTE:
    case NG_TRACK:
      if (s_exists(w)) {
        T_NAV_GROUP_DATA_bRemoveLink(d, w);
        T_NAV_GROUP_vGood();
      }
      break;
    default: break;
  }
  // the result leaves the list in every case
  const U16 at = s_u16HighLightSearchResultListIndex < g.u16ListCount ? s_u16HighLightSearchResultListIndex
                                                                       : (U16)(g.u16ListCount - 1);
  // Closes the gap in all three arrays alike: with three results and position 1 removed, entry 2
  // moves to 1 and the freed last entry is cleared.
  for (U16 i = at; i + 1 < g.u16ListCount; i++) {
    g.au16ListIDs[i] = g.au16ListIDs[i + 1];
    s_u16CurrentParentID[i] = s_u16CurrentParentID[i + 1];
    s_u16CurrentGrandParentID[i] = s_u16CurrentGrandParentID[i + 1];
  }
  g.u16ListCount--;
  g.au16ListIDs[g.u16ListCount] = NAV_LINK_NONE;
  s_u16CurrentParentID[g.u16ListCount] = s_u16CurrentGrandParentID[g.u16ListCount] = NAV_LINK_NONE;
  if (s_u16SearchResultListCount) s_u16SearchResultListCount--;
  // The visible rows and their parents still show the old order, so the page is rebuilt before the
  // path is read from it.
  s_firstPage();
  T_NAV_GROUP_vGetRootPath();
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vRedraw();  // answered in the message-box task: no key redraws after it
}

// The view holds pointers to the live arrays, not copies, so its contents change with the next
// search or deletion.
void T_NAV_GROUP_vGetSearchView(NAV_GROUP_SEARCH_VIEW* v)
{
  *v = NAV_GROUP_SEARCH_VIEW{s_u16SearchResultListCount, s_u16HighLightSearchResultListIndex, s_u16CurrentParentID,
                             s_u16CurrentGrandParentID, s_u16ShowCurrentParentID};
}
