// The nav data manager's state: lifecycle, the directory shown and its item list, the path of
// group names, the selection list and the timed note.
#include "t_nav_group.h"

#include <bitset>
#include <string.h>

#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_chart_popup.h"
#include "t_menu.h"
#include "t_nav.h"
#include "t_nav_data.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_notice.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_twr_trailix.h"
#include "t_info_seam.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Link fields start at NAV_LINK_NONE because 0 is a real link: T_NAV_GROUP_eKind reads it as
// waypoint 0. A zeroed state would seem to have a parent, an edited group and a newly marked
// waypoint.
static NAV_GROUP_STATE s_fresh(void)
{
  NAV_GROUP_STATE g{};
  g.u16CurrentGroupID = g.u16ParentGroupID = g.u16CurrentEditGroupID = NAV_LINK_NONE;
  g.u16MaxShowItems = NAV_GROUP_PAGE_ROWS;
  g.u16HighlightIndex = NAV_LINK_NONE;
  g.u16NewMarkedWpUid = NAV_LINK_NONE;
  return g;
}
static NAV_GROUP_STATE s_G = s_fresh();

static const ARRAY_OF_STRING_PTRS s_txtSortBy = U_WSTRING_TEXT27("Sort By");
static const ARRAY_OF_STRING_PTRS s_txtReverse = U_WSTRING_TEXT27("Reverse");
static const ARRAY_OF_STRING_PTRS s_txtOptions = U_WSTRING_TEXT27("Options");
static const ARRAY_OF_STRING_PTRS s_txtDefaultGroup = U_WSTRING_TEXT27("Default Group");

// Hands out the live state itself, not a copy, so a write through this pointer is seen at once by
// the functions here.
NAV_GROUP_STATE* T_NAV_GROUP_pState(void) { return &s_G; }

// Static initialisation does the registration: the comma expression runs the call and then yields
// true, the variable serving just as the place to run it.
[[maybe_unused]] static const bool s_bSeamRegistered = (T_INFO_SEAM_vSetWPMWindowUp(T_NAV_GROUP_bIsWPMWindowUp), true);

// ---- Texts ----
const char* T_NAV_GROUP_pText(const char* const* pTable) { return pTable ? pTable[nCurrentLanguage()] : ""; }

void T_NAV_GROUP_vCat(char* pDest, U32 u32Size, const char* pText)
{
  // Lengths are in bytes. A wide string keeps two bytes for its terminator and takes an even
  // number of bytes, so no character is cut in half: size 65 with 10 used leaves 53, masked to 52.
  // A full buffer gives room 0. The destination must already be terminated, since the append
  // position comes from its length.
  const BOOLEAN wide = U_WSTRING_bIsUnicodeLanguage();
  const U32 used = U_WSTRING_u32w_strlen(pDest, FALSE);
  const U32 room = u32Size > used + (wide ? 2 : 1) ? u32Size - used - (wide ? 2 : 1) : 0;
  U_WSTRING_vw_strncat(pDest, pText, room & (wide ? ~1u : ~0u), FALSE);
  // A wide string needs both zero bytes straight after its last character; for a narrow one it is
  // enough to force the last byte of the buffer to zero.
  if (wide) {
    const U32 end = U_WSTRING_u32w_strlen(pDest, FALSE);
    pDest[end] = pDest[end + 1] = 0;
  } else {
    pDest[u32Size - 1] = 0;
  }
}

void T_NAV_GROUP_vCatAscii(char* pDest, U32 u32Size, const char* pAscii)
{
  // ASCII text is widened here first in a wide language, so a separator such as "/" matches the
  // encoding of the names around it. In a narrow language the text is appended as it is.
  char wide[128] = {};
  if (!U_WSTRING_bIsUnicodeLanguage()) return T_NAV_GROUP_vCat(pDest, u32Size, pAscii);
  U_WSTRING_vAscii2Unicode(wide, pAscii, sizeof wide - 2, TRUE);
  T_NAV_GROUP_vCat(pDest, u32Size, wide);
}

U32 T_NAV_GROUP_u32Chars(const char* pText)
{
  // The length comes back in bytes, so a wide text of 10 bytes counts as 5 characters.
  const U32 n = U_WSTRING_u32w_strlen(pText, FALSE);
  return U_WSTRING_bIsUnicodeLanguage() ? n / 2 : n;
}

static void s_set(char* pDest, U32 u32Size, const char* const* pTable)
{
  // Clearing first makes this a set and not an append: T_NAV_GROUP_vCat then finds an empty
  // string.
  memset(pDest, 0, u32Size);
  T_NAV_GROUP_vCat(pDest, u32Size, T_NAV_GROUP_pText(pTable));
}

// ---- Link words ----
NG_KIND T_NAV_GROUP_eKind(U16 w)
{
  // The top bits choose the kind and the low bits the slot, which must lie in that store's range.
  // 0xC005 is group slot 5, 0x0005 waypoint 5, 0x8803 route 3 and 0x4C07 Trailix 7. 0xCFFF gives
  // 4095, above 2999, and so is no group. A range check must stay with its mask, as callers index
  // the stores with the same bits.
  if (w == NAV_LINK_NONE) return NG_NONE;
  if ((w & 0xC000) == 0xC000) return (w & 0x0FFF) <= 2999 ? NG_GROUP : NG_NONE;
  if ((w & 0xC000) == 0) return (w & 0x0FFF) <= 2999 ? NG_WAYPOINT : NG_NONE;
  if ((w & 0xC800) == 0x8800) return (w & 0x07FF) <= 49 ? NG_ROUTE : NG_NONE;
  // Tracks carry a unit ID beside the slot in the low six bits. A track whose ID is not this
  // unit's becomes NG_OTHER_TRACK, so its slot number is never looked up in the local track store.
  if ((w & 0xC800) == 0x8000) {
    if ((w & 0x003F) > 49) return NG_NONE;
    return (w & NAV_UNIT_ID_MASK) == T_NAV_GROUP_DATA_u16Getu7UnitID() ? NG_TRACK : NG_OTHER_TRACK;
  }
  if ((w & 0xCE00) == 0x4C00) return (w & 0x01FF) <= 49 ? NG_TRAILIX : NG_NONE;
  return NG_NONE;
}

// Narrower than NG_WAYPOINT: T_NAV_GROUP_eKind ignores bits 12 and 13, so 0x1005 is a waypoint
// there but not a local one here.
BOOLEAN T_NAV_GROUP_bIsLocalWaypointLink(U16 w) { return w < 0x1000 && w <= 2999; }

static const GROUP_SLOT* s_slot(U16 w, U8 u8Status)
{
  // Headers and bodies live in the same slots, and the status byte tells which one a slot holds.
  // Checking it before the cast keeps a body from being read as a header, or the other way round.
  if (T_NAV_GROUP_eKind(w) != NG_GROUP) return nullptr;
  const WAYPOINT* p = T_NAV_pGetGroupSlot(w);
  return p && p->u8Status == u8Status ? (const GROUP_SLOT*)(const void*)p : nullptr;
}
const GROUP_HEADER* T_NAV_GROUP_pHeader(U16 w)
{
  const GROUP_SLOT* s = s_slot(w, NAV_STATUS_GROUP_HEADER);
  return s ? &s->header : nullptr;
}
const GROUP_BODY* T_NAV_GROUP_pBody(U16 w)
{
  const GROUP_SLOT* s = s_slot(w, NAV_STATUS_GROUP_BODY);
  return s ? &s->body : nullptr;
}
const ROUTE* T_NAV_GROUP_pRoute(U16 w)
{
  if (T_NAV_GROUP_eKind(w) != NG_ROUTE) return nullptr;
  // 0x37FF clears the bits that mark a route, so 0x8803 becomes index 3. A zero date-time counts
  // as no route, and the limit on nCount lets callers loop over anWaypoint without a check of
  // their own.
  const ROUTE* r = T_NAV_pGetRoute(w & 0x37FF);
  return r && r->u32DateTime != 0 && r->nCount <= NAV_ROUTE_POINTS ? r : nullptr;
}
const TRACK_HEADER* T_NAV_GROUP_pTrack(U16 w)
{
  if (T_NAV_GROUP_eKind(w) != NG_TRACK) return nullptr;
  // Masking off the unit ID is right here because the kind test has already turned away other
  // units' tracks. A track without points counts as missing.
  const TRACK_HEADER* t = T_NAV_pGetTrackHeader(w & 0x3F);
  return t && t->u16Count ? t : nullptr;
}
const TRAILIX_HEADER* T_NAV_GROUP_pTrailix(U16 w)
{
  if (T_NAV_GROUP_eKind(w) != NG_TRAILIX) return nullptr;
  const TRAILIX_HEADER* t = T_NAV_pGetTrailixHeader(w & 0x01FF);
  return t && t->nCount ? t : nullptr;
}
const WAYPOINT* T_NAV_GROUP_pWaypoint(U16 w)
{
  if (T_NAV_GROUP_eKind(w) != NG_WAYPOINT) return nullptr;
  const WAYPOINT* p = T_NAV_pGetWaypoint(w);
  return p && p->u8Status >= NAV_STATUS_WAYPOINT && p->u8Status <= NAV_STATUS_MOB ? p : nullptr;
}

// Returns a pointer into the record, or null when the link names nothing usable. The size is that
// of the name field, not of the text. It is set even when the record is null, which works because
// sizeof does not evaluate its operand.
const char* T_NAV_GROUP_pName(U16 w, U32* pu32Size)
{
  *pu32Size = NAV_NAME_SIZE;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: {
      const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w);
      return h ? h->sName : nullptr;
    }
    case NG_WAYPOINT: {
      const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
      return p ? p->sName : nullptr;
    }
    case NG_ROUTE: {
      const ROUTE* r = T_NAV_GROUP_pRoute(w);
      *pu32Size = sizeof r->sName;
      return r ? r->sName : nullptr;
    }
    case NG_TRACK: {
      const TRACK_HEADER* t = T_NAV_GROUP_pTrack(w);
      *pu32Size = sizeof t->sName;
      return t ? t->sName : nullptr;
    }
    case NG_TRAILIX: {
      const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w);
      return t ? t->sName : nullptr;
    }
    default: return nullptr;
  }
}

void T_NAV_GROUP_vItemName(U16 w, char* pOut, U32 u32Size)
{
  // The cleared buffer does two jobs: an unknown link yields an empty name, and the two bytes held
  // back from the copy end the text in either encoding.
  memset(pOut, 0, u32Size);
  U32 n = 0;
  const char* name = T_NAV_GROUP_pName(w, &n);
  if (!name || u32Size < 3) return;
  if (n > u32Size - 2) n = u32Size - 2;
  memcpy(pOut, name, n);
  // a track's and a Trailix's name are narrow in the store; the others follow the language
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  // Widening in place doubles the name, so the buffer must hold twice the copied bytes plus a wide
  // terminator: 20 bytes need 42. In a smaller buffer the name stays narrow.
  if ((k == NG_TRACK || k == NG_TRAILIX) && U_WSTRING_bIsUnicodeLanguage() && u32Size >= 2 * n + 2) {
    pOut[n] = 0;
    U_WSTRING_vReplaceNarrowWithWide(pOut);
  }
}

// ---- Bounded walks ----
void T_NAV_GROUP_vForEachItem(U16 u16Group, NG_ITEM_FN fn, void* pCtx)
{
  // Hands each used link of the group's chain of bodies to fn until fn returns FALSE. Links may be
  // damaged, so the walk ends at a slot that is no body or was visited before: a chain A, B, A
  // gives the items of A and B once. NAV_GROUP_BODY_STEPS limits the length as well.
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(u16Group);
  if (!h) return;
  std::bitset<3000> seen;
  U16 b = h->u16FirstBodyIndex;
  for (U32 steps = 0; steps < NAV_GROUP_BODY_STEPS; steps++) {
    // 0xCFFF goes on at the root's not-shared anchor body (slot 2999)
    const S32 slot = T_NAV_TWR_s32GroupLinkSlot(b);
    const WAYPOINT* raw = slot >= 0 ? T_NAV_pGetGroupSlot(b) : nullptr;
    const GROUP_BODY* body = raw && raw->u8Status == NAV_STATUS_GROUP_BODY ? (const GROUP_BODY*)(const void*)raw : nullptr;
    if (!body || seen.test((size_t)slot)) return;
    seen.set((size_t)slot);
    for (U32 i = 0; i < NAV_GROUP_LINKS; i++)
      if (body->u16Item[i] != NAV_LINK_NONE && !fn(pCtx, body->u16Item[i])) return;
    if (body->u16NextIndex == b) return;  // a body naming itself ends its chain
    b = body->u16NextIndex;
  }
}

BOOLEAN T_NAV_GROUP_bIsAncestor(U16 u16Ancestor, U16 u16Group)
{
  // A group counts as its own ancestor, since the comparison comes before the first step up. The
  // depth limit ends the climb when parent links form a loop, and the answer is then FALSE.
  U16 g = u16Group;
  for (U32 level = 0; level < NAV_GROUP_WALK_DEPTH && g != NAV_LINK_NONE; level++) {
    if (g == u16Ancestor) return TRUE;
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(g);
    if (!h) return FALSE;
    g = h->u16ParentIndex;
  }
  return FALSE;
}

// ---- Feedback ----
void T_NAV_GROUP_vGood(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_NAV_GROUP_vBad(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void T_NAV_GROUP_vRedraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// ---- Paging ----
U16 T_NAV_GROUP_u16Highlighted(void)
{
  // This one comparison covers an empty page, a row past the end and the NAV_LINK_NONE index, so
  // callers can use the result without checking the row first.
  if (s_G.u16HighlightIndex >= s_G.u16ShowItemsCount) return NAV_LINK_NONE;
  return s_G.au16ShowItemIDs[s_G.u16HighlightIndex];
}

void T_NAV_GROUP_vPageFrom(U16 u16First, U16 u16Highlight)
{
  // The page is a window on the list, and unused rows are filled with NAV_LINK_NONE. With one item
  // more than NAV_GROUP_PAGE_ROWS, starting at NAV_GROUP_PAGE_ROWS shows a single row. The
  // highlight is a row of the page, not an index into the list.
  s_G.u16FirstShowItemIndexInList = u16First;
  const U16 left = s_G.u16ListCount > u16First ? (U16)(s_G.u16ListCount - u16First) : 0;
  s_G.u16ShowItemsCount = left < NAV_GROUP_PAGE_ROWS ? left : (U16)NAV_GROUP_PAGE_ROWS;
  for (U32 i = 0; i < 32; i++)
    s_G.au16ShowItemIDs[i] = i < s_G.u16ShowItemsCount ? s_G.au16ListIDs[u16First + i] : (U16)NAV_LINK_NONE;
  s_G.u16HighlightIndex = s_G.u16ShowItemsCount ? u16Highlight : (U16)NAV_LINK_NONE;
}

// Steps 7 and 8 of entering a directory: the child's page and row, or the first page.
static void s_pageFor(U16 u16Child, bool bChart)
{
  // Pages start at multiples of NAV_GROUP_PAGE_ROWS. A child two places after the first full page
  // gets row 2 of the second page. Without a child, or when it is not in the list, the first page
  // and row 0 are used.
  U16 first = 0, row = 0;
  for (U16 i = 0; u16Child != NAV_LINK_NONE && i < s_G.u16ListCount; i++)
    if (s_G.au16ListIDs[i] == u16Child) {
      row = i % NAV_GROUP_PAGE_ROWS;
      first = (U16)(i - row);
      break;
    }
  T_NAV_GROUP_vPageFrom(first, row);
  if (s_G.u16ShowItemsCount) {
    // An empty directory has no row to highlight, so input moves to the options menu. STATE_SLEEP
    // is left alone because it is what marks the window as closed.
    if (bChart) T_NAV_GROUP_vComputeChartScale();
  } else if (s_G.eInputState != STATE_SLEEP) {
    s_G.eInputState = STATE_OPTIONS_MENU;
  }
}

// ---- Path ----
static void s_pathName(U32 entry, U16 w)
{
  // Twice the entry size plus two bytes, leaving space for T_NAV_GROUP_vItemName to widen a narrow
  // name in place.
  char name[NAV_GROUP_PATH_ENTRY * 2 + 2];
  T_NAV_GROUP_vItemName(w, name, sizeof name);
  memset(s_G.astrGroupPath[entry], 0, sizeof s_G.astrGroupPath[entry]);
  memcpy(s_G.astrGroupPath[entry], name, NAV_GROUP_PATH_ENTRY);
}

// The names from u16From upward, top first, the 16 nearest levels.
static void s_pathFrom(U16 u16From)
{
  // Parents are found from the bottom up but shown from the top down, so the links are gathered
  // first and then written in reverse: for C inside B inside A the chain is C, B, A and entry 0
  // gets A. The fixed size also ends a loop of parents.
  U16 chain[NAV_GROUP_PATH_LEVELS];
  U32 n = 0;
  for (U16 g = u16From; g != NAV_LINK_NONE && n < NAV_GROUP_PATH_LEVELS;) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(g);
    if (!h) break;
    chain[n++] = g;
    g = h->u16ParentIndex;
  }
  for (U32 i = 0; i < n; i++) s_pathName(i, chain[n - 1 - i]);
  s_G.u16CurrentGroupPathDepth = (U16)n;
}

void T_NAV_GROUP_vRebuildPath(void) { s_pathFrom(s_G.u16CurrentGroupID); }

void T_NAV_GROUP_vDefaultPath(void)
{
  const U16 d = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup();
  // A route has no group header, so climbing from it would set the depth to 0. The path made on
  // entering the route is kept instead.
  if (T_NAV_GROUP_eKind(d) == NG_ROUTE) return;
  s_pathFrom(d);
}

// ---- Entering ----
static BOOLEAN s_collect(void* pCtx, U16 w)
{
  (void)pCtx;
  // Callback of T_NAV_GROUP_vForEachItem; FALSE ends the walk once the list is full. It appends to
  // s_G.au16ListIDs, so the count must be zeroed before the walk starts.
  if (s_G.u16ListCount >= NAV_GROUP_LIST_MAX) return FALSE;
  // A link stored twice in a group is reported but listed once, and the walk goes on.
  for (U16 i = 0; i < s_G.u16ListCount; i++)
    if (s_G.au16ListIDs[i] == w) {
      T_NAV_GROUP_DATA_vDisplayGroupNavDataError(__FILE__, __LINE__);
      return TRUE;
    }
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  // Tracks of other units are left out, and Trailix items appear only if a Corvio has been
  // connected before.
  const bool listed = k == NG_GROUP || k == NG_WAYPOINT || k == NG_ROUTE || k == NG_TRACK ||
                      (k == NG_TRAILIX && U_NAV_CORVIO_bIsCorvioConnectedBefore());
  if (listed && T_NAV_GROUP_DATA_bIsValidGroupNavData(w)) s_G.au16ListIDs[s_G.u16ListCount++] = w;
  return TRUE;
}

static void s_peers(void)
{
  S32 index = NAV_LINK_NONE;
  WAYPOINT* w = nullptr;
  // The count is tested before the scan moves on, so the store below always has a free place. Free
  // and temporary waypoints are passed over.
  while (s_G.u16ListCount < NAV_GROUP_LIST_MAX && T_NAV_bScanWaypoints(&index, &w, TRUE))
    if (w && w->u8Status != NAV_STATUS_FREE && w->u8Status != NAV_STATUS_TEMPORARY)
      s_G.au16ListIDs[s_G.u16ListCount++] = (U16)index;
}

static void s_sortBarText(void)
{
  s_set(s_G.strHighSelectionBarText, sizeof s_G.strHighSelectionBarText,
        T_NAV_GROUP_eKind(s_G.u16CurrentGroupID) == NG_ROUTE ? s_txtReverse : s_txtSortBy);
}

BOOLEAN T_NAV_GROUP_bEnterGroup(U16 u16Group, U16 u16ChildToHighlight)
{
  // Callers such as T_NAV_GROUP_vRefreshDirectory already hold RES_NAV_DATA, so the same task
  // takes it a second time here. Keep each lock paired with its unlock on every path.
  L_MUTEX_LockWait(RES_NAV_DATA);
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(u16Group);
  // When the group no longer exists the previous directory and its list stay in place. The result
  // is TRUE in this case too, so it does not tell whether the group was entered.
  if (!h) {
    if (s_G.u16ShowItemsCount) {
      T_NAV_GROUP_vComputeChartScale();
    } else {
      s_G.u16HighlightIndex = NAV_LINK_NONE;
      if (s_G.eInputState != STATE_SLEEP) s_G.eInputState = STATE_OPTIONS_MENU;
    }
  } else {
    s_G.u16CurrentGroupID = u16Group;
    s_G.u16ParentGroupID = h->u16ParentIndex;
    for (U16& w : s_G.au16ListIDs) w = NAV_LINK_NONE;
    s_G.u16ListCount = 0;
    T_NAV_GROUP_vForEachItem(u16Group, s_collect, nullptr);
    if (u16Group == (U16)T_NAV_GROUP_DATA_nGetRootGroup()) s_peers();
    // Sorting has to come after the list is complete and before paging, because s_pageFor works
    // out page and row from the child's position in the list.
    T_NAV_GROUP_vSortByOrder(s_G.eSortByOrder);
    s_pageFor(u16ChildToHighlight, true);
  }
  s_set(s_G.strHighSelectionBarText, sizeof s_G.strHighSelectionBarText, s_txtSortBy);
  T_NAV_GROUP_vRebuildPath();
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bEnterRoute(U16 u16Route, U16 u16ChildToHighlight)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const ROUTE* r = T_NAV_GROUP_pRoute(u16Route);
  // Must be read before u16CurrentGroupID changes. Going from one route to another keeps the
  // parent group, which would otherwise become the previous route.
  const bool fromRoute = T_NAV_GROUP_eKind(s_G.u16CurrentGroupID) == NG_ROUTE;
  if (r) {
    if (!fromRoute) s_G.u16ParentGroupID = s_G.u16CurrentGroupID;
    s_G.u16CurrentGroupID = u16Route;
    for (U16& w : s_G.au16ListIDs) w = NAV_LINK_NONE;
    // Route points keep their stored order and are neither sorted nor checked for repeats, as a
    // route may pass a waypoint twice. A child that occurs twice is highlighted at its first
    // place.
    s_G.u16ListCount = (U16)r->nCount;
    for (U32 i = 0; i < r->nCount; i++) s_G.au16ListIDs[i] = r->anWaypoint[i];
    if (!fromRoute) {
      T_NAV_GROUP_vRebuildPath();
      const U32 e = s_G.u16CurrentGroupPathDepth < NAV_GROUP_PATH_LEVELS ? s_G.u16CurrentGroupPathDepth
                                                                          : NAV_GROUP_PATH_LEVELS - 1u;
      s_pathName(e, u16Route);
      s_G.u16CurrentGroupPathDepth = (U16)(e + 1);
    } else if (s_G.u16CurrentGroupPathDepth) {
      s_pathName(s_G.u16CurrentGroupPathDepth - 1u, u16Route);
    }
    s_pageFor(u16ChildToHighlight, false);
  }
  if (!s_G.u16ShowItemsCount) {
    s_G.u16HighlightIndex = NAV_LINK_NONE;
    if (s_G.eInputState != STATE_SLEEP) s_G.eInputState = STATE_OPTIONS_MENU;
  }
  s_set(s_G.strHighSelectionBarText, sizeof s_G.strHighSelectionBarText, s_txtReverse);
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

// Enters a group or a route by its kind.
static void s_enter(U16 w, U16 u16Child)
{
  if (T_NAV_GROUP_eKind(w) == NG_ROUTE)
    T_NAV_GROUP_bEnterRoute(w, u16Child);
  else
    T_NAV_GROUP_bEnterGroup(w, u16Child);
}

void T_NAV_GROUP_vOpenDirectory(U32)
{
  // The link is taken before entering, which rewrites the rows. A waypoint, a track, a Trailix or
  // no highlighted row leaves the directory as it is.
  const U16 w = T_NAV_GROUP_u16Highlighted();
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  if (k != NG_GROUP && k != NG_ROUTE) return;
  s_G.u16CurrentGroupPathDepth++;
  s_enter(w, NAV_LINK_NONE);
  if (s_G.u16ShowItemsCount) s_G.u16HighlightIndex = 0;
}

// ---- Modes and refreshes ----
static void s_instructionDefault(bool bWholePath)
{
  char* t = s_G.strInstructionText;
  s_set(t, sizeof s_G.strInstructionText, s_txtDefaultGroup);
  T_NAV_GROUP_vCatAscii(t, sizeof s_G.strInstructionText, ": ");
  const U16 d = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup();
  char names[NAV_GROUP_PATH_LEVELS][NAV_GROUP_PATH_ENTRY * 2 + 2];
  U32 n = 0, chars = 0;
  // Climbs from the default group to the top, or takes just the group itself when the whole path
  // is not wanted.
  for (U16 g = d; g != NAV_LINK_NONE && n < (bWholePath ? (U32)NAV_GROUP_PATH_LEVELS : 1u);) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(g);
    if (!h) break;
    T_NAV_GROUP_vItemName(g, names[n], sizeof names[n]);
    // Each ancestor costs its length plus one for the "/". After names of 4 and 4 characters the
    // total is 9, so an ancestor of 55 would make 65 and is dropped. The default group's own name
    // is kept whatever its length.
    const U32 len = T_NAV_GROUP_u32Chars(names[n]) + (n ? 1 : 0);
    if (n && chars + len > 62) break;  // this ancestor and every one above it are left out
    chars += len;
    n++;
    g = h->u16ParentIndex;
  }
  // Written from the highest ancestor down, with the separator after every name but the last, as
  // in "Default Group: Lake/Fish".
  for (U32 i = n; i-- > 0;) {
    T_NAV_GROUP_vCat(t, sizeof s_G.strInstructionText, names[i]);
    if (i) T_NAV_GROUP_vCatAscii(t, sizeof s_G.strInstructionText, "/");
  }
}

void T_NAV_GROUP_vSwitchToBrowseMode(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_instructionDefault(true);
  s_sortBarText();
  s_set(s_G.strLowSelectionBarText, sizeof s_G.strLowSelectionBarText, s_txtOptions);
  s_G.eMode = MODE_BROWSE;
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_vActivateUpdateHideStatus();
}

static void s_enterDefault(void)
{
  s_enter((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), NAV_LINK_NONE);
  T_NAV_GROUP_vDefaultPath();
}

// Shows the current directory again after its data may have changed. If it has been deleted, the
// default group takes its place.
void T_NAV_GROUP_vRefreshDirectory(void)
{
  if (s_G.eMode == MODE_SEARCH) T_NAV_GROUP_vExitSearch();
  if (s_G.eInputState != STATE_SLEEP) s_G.eInputState = STATE_ITEM_LIST;
  const NG_KIND k = T_NAV_GROUP_eKind(s_G.u16CurrentGroupID);
  if (k == NG_GROUP || k == NG_ROUTE) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const bool exists = k == NG_GROUP ? T_NAV_GROUP_pHeader(s_G.u16CurrentGroupID) != nullptr
                                      : T_NAV_GROUP_pRoute(s_G.u16CurrentGroupID) != nullptr;
    if (!exists) {
      s_enterDefault();
      if (s_G.eInputState != STATE_ITEM_LIST) s_G.u16HighlightIndex = NAV_LINK_NONE;
    } else {
      // Passing the highlighted link as the child keeps the highlight on the same item even when
      // it moves to another row or page.
      s_enter(s_G.u16CurrentGroupID, T_NAV_GROUP_u16Highlighted());
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    // Entering an empty directory can have switched the input to a menu; while the card is still
    // loading no row stays highlighted then.
    if (T_NAV_DATA_vGetMMCLoading() &&
        (s_G.eInputState == STATE_OPTIONS_MENU || s_G.eInputState == STATE_SORTBY_MENU))
      s_G.u16HighlightIndex = NAV_LINK_NONE;
  }
  T_NAV_GROUP_vRedraw();
}

void T_NAV_GROUP_vRefreshData(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_enterDefault();
  // Here the text names the default group alone, while browse mode shows the path above it too.
  s_instructionDefault(false);
  s_G.u16HighlightIndex = NAV_LINK_NONE;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vSetDirectoryForRender(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_enterDefault();
  if (s_G.eInputState != STATE_ITEM_LIST) s_G.u16HighlightIndex = NAV_LINK_NONE;
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vReturnToBrowseState(void)
{
  T_NAV_GROUP_vSwitchToBrowseMode();
  s_G.u16SelectedCount = 0;
  s_G.u16HighlightIndex = 0;
  // Set before entering, so that s_pageFor can still switch to the options menu if the directory
  // turns out empty.
  s_G.eInputState = STATE_ITEM_LIST;
  s_enter(s_G.u16CurrentGroupID, NAV_LINK_NONE);
}

void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMsg)
{
  // Worked out before the early return, so an active alarm popup gets its exit handler called even
  // while the window is closed.
  const bool dismissed = s_G.pPopupAlarmWindow && s_G.pPopupAlarmWindow->parent.bActive &&
                         s_G.pPopupAlarmWindow->pExitHandleFunc && s_G.pPopupAlarmWindow->pExitHandleFunc();
  // A popup that handles keys keeps the directory beneath it unchanged.
  if (s_G.eInputState == STATE_SLEEP || (s_G.pPopupWindow && s_G.pPopupWindow->bActive && s_G.pPopupWindow->pKeyHandleFunc))
    return;
  if (pMsg && pMsg->FourCharId == FCC("CLWC")) {
    // Starts as NAV_LINK_NONE, so if the fetch leaves it untouched the first row is highlighted
    // instead of waypoint 0.
    U32 last = NAV_LINK_NONE;
    H_DATABASE_bFetchU32(FCC("CLWC"), &last, nullptr, nullptr);
    s_G.eInputState = STATE_ITEM_LIST;
    s_enter(s_G.u16CurrentGroupID, (U16)last);
    T_NAV_GROUP_vRedraw();
  } else if (dismissed) {
    T_NAV_GROUP_vRedraw();
  }
}

// Remembers the waypoint and nothing more; the highlighted row does not move here.
void T_NAV_GROUP_vSetCurrentHighlight(int nUid) { s_G.u16NewMarkedWpUid = (U16)nUid; }

void T_NAV_vCheckShowItemExist(U16 u16Link)
{
  if (!T_NAV_bIsBusyNotice()) return;
  // Looks at the rows of the page shown, not the whole list: the busy notice stays while the item
  // is on another page.
  for (U16 w : s_G.au16ShowItemIDs)
    if (w == u16Link) return T_NAV_vSetBusyNotice(FALSE);
}

void T_NAV_GROUP_vNavGroup(void) {}

// ---- Lifecycle ----
void T_NAV_GROUP_vSetup(void)
{
  T_MENU_vUpdateActivateMenu(MAIN_GRP_MENU);
  T_NAV_GROUP_vSwitchToBrowseMode();
  s_G.pfnMultiSelectDone = nullptr;
  s_G.u16HighlightIndex = 0;
  s_G.eMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
  // The state has to leave STATE_SLEEP before the directory is entered, or an empty default group
  // could not move input to the options menu.
  s_G.eInputState = STATE_ITEM_LIST;
  s_G.u16MaxShowItems = NAV_GROUP_PAGE_ROWS;
  s_G.u16CurrentGroupPathDepth = 1;
  s_G.u16SelectedCount = 0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_enter((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), NAV_LINK_NONE);
  // Entering a route does not compute the chart scale, so a default route gets it from this call.
  T_NAV_GROUP_vComputeChartScale();
  T_NAV_GROUP_vDefaultPath();
  L_MUTEX_Unlock(RES_NAV_DATA);
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  // The cursor keys are registered apart from the others because they use CURSOR_4 and different
  // flags.
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  U_VIEW_bRegisterLayer(T_NAV_GROUP_vRender, NAV_GROUP_MAIN_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  s_G.bWPMWindowUp = TRUE;
  T_CHART_vEnableChartInPopupWindow(TRUE);
  T_NAV_GROUP_vGood();
}

// One closing path: which steps it takes is the caller's.
static void s_close(bool bCollect, bool bChartOff, bool bWindowFlag)
{
  // Makes a second close do nothing: keys and layer are released once for each opening. The state
  // changes before the other steps, so code called from them already finds the window closed.
  if (s_G.eInputState == STATE_SLEEP) return;
  s_G.eInputState = STATE_SLEEP;
  if (s_G.pPopupWindow) s_G.pPopupWindow->bActive = FALSE;
  s_G.pPopupWindow = nullptr;
  if (bCollect) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  if (bChartOff) T_CHART_vEnableChartInPopupWindow(FALSE);
  U_KEYBOARD_bUnregisterKeys(M_NAV, 0x1FFFE);
  U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
  if (bWindowFlag) {
    s_G.bWPMWindowUp = FALSE;
    T_MENU_vUpdateActivateMenu(NO_MENU);
  }
}

void T_NAV_GROUP_vCloseWindow(BOOLEAN bCollect) { s_close(bCollect, true, true); }
void T_NAV_GROUP_vReset(void) { s_close(true, true, true); }
// Leaves garbage collection, the window flag and the active menu alone.
void T_NAV_GROUP_vShutdown(void) { s_close(false, true, false); }
// Like T_NAV_GROUP_vShutdown, but the chart in the popup window stays enabled as well.
void T_NAV_GROUP_vExitDialog(void) { s_close(false, false, false); }
// Follows the input state, while T_NAV_GROUP_bIsWPMWindowUp follows its own flag. After
// T_NAV_GROUP_vShutdown this gives 0 and the flag is unchanged.
S32 T_NAV_GROUP_vWindowExist(void) { return s_G.eInputState != STATE_SLEEP; }
BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void) { return s_G.bWPMWindowUp; }
BOOLEAN T_NAV_GROUP_vKeepInputStateMode(void) { return s_G.eInputState == STATE_SLEEP; }

void T_NAV_GROUP_vResetForTest(void)
{
  // Closing comes first because it still needs the popup pointer and input state that the
  // assignment wipes.
  s_close(false, true, true);
  s_G = s_fresh();
}

// Lists, path and texts are passed as pointers into s_G, so the view shows later changes too, and
// no lock is taken here. The values are matched by position and must follow the field order of
// NAV_GROUP_VIEW.
void T_NAV_GROUP_vGetView(NAV_GROUP_VIEW* v)
{
  *v = NAV_GROUP_VIEW{s_G.eInputState, s_G.eMode, s_G.eSortByOrder, s_G.u16CurrentGroupID, s_G.u16ParentGroupID,
                      s_G.u16ListCount, s_G.au16ListIDs, s_G.u16FirstShowItemIndexInList, s_G.u16ShowItemsCount,
                      s_G.u16HighlightIndex, s_G.au16ShowItemIDs, s_G.u16CurrentGroupPathDepth, s_G.astrGroupPath,
                      s_G.strInstructionText, s_G.strHighSelectionBarText, s_G.strLowSelectionBarText,
                      s_G.u16SelectedCount, s_G.au16SelectedIDs, s_G.au16SelectedIDParents, s_G.pPopupWindow,
                      s_G.pPopupAlarmWindow};
}
