// The nav data manager's small chart (what frames it, its zoom step 'INCN' and centre) and the
// record of which local waypoints lie in a visible group, read by the chart overlays.
#include <atomic>
#include <bitset>
#include <string.h>

#include "g_line.h"
#include "g_box.h"
#include "g_color.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_chart_popup.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_twr_trailix.h"

// Works out what the nav data manager's small chart must show for the highlighted row, and keeps a
// flag per local waypoint for the chart overlays. T_NAV_GROUP_vComputeChartScale rebuilds the
// frame list and box from the highlight and stores the zoom step; T_NAV_GROUP_vDrawEmbeddedChart
// later reads that list again for a route's centre and a group's items, so the scale has to be
// computed first after the highlight changes. The flags are separate from this: a walk from the
// root group sets them. Both walks carry a set of visited groups and a depth limit, so group links
// that form a circle end.
static U16 s_u16ShowGroupListIDs[NAV_GROUP_LIST_MAX];
static U16 s_u16ShowGroupListCount;
// One entry longer than the frame list, so that a full list still has room for the closing
// NAV_LINK_NONE.
static U16 s_u16ItemsToDisplayOnChart[NAV_GROUP_LIST_MAX + 1];
static POINT s_boxLowerLeft, s_boxUpperRight;
static POINT s_positionChartCenter;
// Indexed by the waypoint's link word. Atomic because T_NAV_GROUP_bCheckWaypointIsInVisibleGroup
// reads it without taking RES_NAV_DATA.
static std::atomic<U32> s_bWaypointInVisibleGroup[3000];

enum { TRAILIX_START_HALF = 22 };  // half the 44-pixel start flag, taken as chart metres

POINT* T_NAV_GROUP_pChartCenter(void) { return &s_positionChartCenter; }

static void s_setZoom(S32 n) { H_DATABASE_bUpdateValueS32(FCC("INCN"), n, P_NORMAL); }

// ---- Frame list ----
static void s_append(U16 w)
{
  // Items beyond NAV_GROUP_LIST_MAX are dropped silently, so a very large group is framed by its
  // first items.
  if (s_u16ShowGroupListCount < NAV_GROUP_LIST_MAX) s_u16ShowGroupListIDs[s_u16ShowGroupListCount++] = w;
}

typedef struct {
  U32 u32Depth;
  std::bitset<3000>* pSeen;
} SHOW_WALK;

static void s_showGroup(U16 g, SHOW_WALK* c);

static BOOLEAN s_showItem(void* pCtx, U16 w)
{
  SHOW_WALK* c = (SHOW_WALK*)pCtx;
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  if (k == NG_GROUP)
    s_showGroup(w, c);
  else if (k == NG_WAYPOINT || k == NG_ROUTE || k == NG_TRACK || k == NG_TRAILIX)
    s_append(w);
  // FALSE once the list is full, as further items could not be stored.
  return s_u16ShowGroupListCount < NAV_GROUP_LIST_MAX;
}

// A looping body chain is cut where it loops, and the cut is stored.
static void s_cutLoop(U16 g)
{
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(g);
  if (!h) return;
  std::bitset<3000> seen;
  U16 b = h->u16FirstBodyIndex;
  for (U32 steps = 0; steps < NAV_GROUP_BODY_STEPS; steps++) {
    const GROUP_BODY* body = T_NAV_GROUP_pBody(b);
    const S32 slot = T_NAV_TWR_s32GroupLinkSlot(b);  // the anchor 0xCFFF is slot 2999
    if (!body || slot < 0) return;
    seen.set((size_t)slot);
    const U16 next = body->u16NextIndex;
    if (next == NAV_LINK_NONE) return;
    const S32 nextSlot = T_NAV_TWR_s32GroupLinkSlot(next);  // -1 for a corrupt word: no body, the walk ends
    // With bodies A, B, C and C pointing back to B, the walk finds B already seen while standing
    // on C and ends the chain at C, so A, B and C all keep their items.
    if (next == b || (nextSlot >= 0 && seen.test((size_t)nextSlot))) {
      GROUP_SLOT s{};
      // The store takes a whole slot, so the body is copied first and only its next link changes.
      s.body = *body;
      s.body.u16NextIndex = NAV_LINK_NONE;
      T_NAV_bSetGroupSlot(b, &s);
      return;
    }
    b = next;
  }
}

// Caller holds RES_NAV_DATA, because s_cutLoop may write to the store. The depth is tested before
// the slot is marked, so a group refused for depth can still be entered by a shorter path. Marking
// comes before the items are visited, which stops a group that contains itself or one of its
// ancestors.
static void s_showGroup(U16 g, SHOW_WALK* c)
{
  const U32 slot = g & 0x0FFF;
  if (c->u32Depth >= NAV_GROUP_WALK_DEPTH || slot >= 3000 || c->pSeen->test(slot)) return;
  c->pSeen->set(slot);
  // Must come before the item walk, which follows the same body chain.
  s_cutLoop(g);
  c->u32Depth++;
  T_NAV_GROUP_vForEachItem(g, s_showItem, c);
  c->u32Depth--;
}

// Appends to the frame list without clearing it; T_NAV_GROUP_vComputeChartScale empties the list
// beforehand.
void T_NAV_GROUP_vShowGroupList(U16 u16Group)
{
  std::bitset<3000> seen;
  SHOW_WALK c{0, &seen};
  s_showGroup(u16Group, &c);
}

// ---- Box ----
static void s_widen(POINT* ll, POINT* ur, bool* first, POINT p)
{
  // The first point sets both corners, so the 0, 0 the caller starts with never becomes part of
  // the box.
  if (*first) {
    *ll = *ur = p;
    *first = false;
    return;
  }
  if (p.x < ll->x) ll->x = p.x;
  if (p.y < ll->y) ll->y = p.y;
  if (p.x > ur->x) ur->x = p.x;
  if (p.y > ur->y) ur->y = p.y;
}

// A waypoint its point, a route its local waypoints, a track and a Trailix their boxes.
static void s_boxItem(U16 w, POINT* ll, POINT* ur, bool* first)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w)) s_widen(ll, ur, first, p->pt);
      break;
    case NG_ROUTE:
      if (const ROUTE* r = T_NAV_GROUP_pRoute(w))
        for (U32 i = 0; i < r->nCount; i++)
          if (const WAYPOINT* p = T_NAV_GROUP_bIsLocalWaypointLink(r->anWaypoint[i]) ? T_NAV_GROUP_pWaypoint(r->anWaypoint[i]) : nullptr)
            s_widen(ll, ur, first, p->pt);
      break;
    case NG_TRACK:
      if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(w)) {
        s_widen(ll, ur, first, t->ptLowerLeft);
        s_widen(ll, ur, first, t->ptUpperRight);
      }
      break;
    case NG_TRAILIX:
      if (const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w)) {
        s_widen(ll, ur, first, t->ptLowerLeft);
        s_widen(ll, ur, first, t->ptUpperRight);
      }
      break;
    default: break;
  }
}

// Takes RES_NAV_DATA itself; T_NAV_GROUP_vComputeChartScale calls it after its own unlock. Each
// output may be null, and none is written when the list is empty or no listed item yields a point,
// so the caller's old values stay.
void T_NAV_GROUP_vComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight)
{
  if (!s_u16ShowGroupListCount) return;
  POINT ll{0, 0}, ur{0, 0};
  bool first = true;
  L_MUTEX_LockWait(RES_NAV_DATA);
  for (U16 i = 0; i < s_u16ShowGroupListCount; i++) s_boxItem(s_u16ShowGroupListIDs[i], &ll, &ur, &first);
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (first) return;
  if (pLowerLeft) *pLowerLeft = ll;
  if (pUpperRight) *pUpperRight = ur;
  if (pCenter) *pCenter = POINT{(ll.x + ur.x) / 2, (ll.y + ur.y) / 2};
}

// ---- Zoom step ----
static U32 s_bits(U32 v)
{
  U32 n = 0;
  for (; v; v >>= 1) n++;
  return n;
}

// Smallest step at which both extents fit, one step per doubling, the larger of the two axes
// deciding. For dx 1000 and dy 2000 the shifted quotients are 163053 (18 bits) and 48234 (16
// bits), giving 14 and 16, so the step is 16. An extent of zero or less counts as 1, which also
// avoids a division by zero. The result is kept within 8 to 25.
static S32 s_stepFor(S32 dx, S32 dy)
{
  const U32 ux = dx > 0 ? (U32)dx : 1u, uy = dy > 0 ? (U32)dy : 1u;
  const S32 sx = 32 - (S32)s_bits((326107136u / ux) >> 1), sy = 32 - (S32)s_bits((192937984u / uy) >> 1);
  const S32 s = sx > sy ? sx : sy;
  return s < 8 ? 8 : s > 25 ? 25 : s;
}

// Caller must not rely on a new step every time: with no highlight, or nothing to frame, 'INCN'
// keeps its last value.
void T_NAV_GROUP_vComputeChartScale(void)
{
  for (U16& w : s_u16ShowGroupListIDs) w = NAV_LINK_NONE;
  s_u16ShowGroupListCount = 0;
  s_boxLowerLeft = s_boxUpperRight = POINT{0, 0};
  const U16 w = T_NAV_GROUP_u16Highlighted();
  L_MUTEX_LockWait(RES_NAV_DATA);
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_ROUTE:
      if (const ROUTE* r = T_NAV_GROUP_pRoute(w))
        if (r->nCount >= 1 && r->nCount <= NAV_ROUTE_POINTS)
          for (U32 i = 0; i < r->nCount; i++)
            if (T_NAV_GROUP_bIsLocalWaypointLink(r->anWaypoint[i])) s_append(r->anWaypoint[i]);
      break;
    case NG_GROUP: T_NAV_GROUP_vShowGroupList(w); break;
    // A waypoint and a track have fixed steps and leave the frame list empty; these early returns
    // need their own unlock.
    case NG_WAYPOINT: s_setZoom(16); L_MUTEX_Unlock(RES_NAV_DATA); return;
    case NG_TRACK: s_setZoom(15); L_MUTEX_Unlock(RES_NAV_DATA); return;
    case NG_TRAILIX:
      if (const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w)) {
        // Here the count only tells that the Trailix has points; the list entries stay
        // NAV_LINK_NONE. The box comes straight from the header, which is why the centre
        // computation is passed over below.
        s_u16ShowGroupListCount = (U16)t->nCount;
        // The margin also gives a Trailix whose corners coincide an extent of 44, which leads to
        // step 10 instead of the lower limit 8.
        s_boxLowerLeft = POINT{t->ptLowerLeft.x - TRAILIX_START_HALF, t->ptLowerLeft.y - TRAILIX_START_HALF};
        s_boxUpperRight = POINT{t->ptUpperRight.x + TRAILIX_START_HALF, t->ptUpperRight.y + TRAILIX_START_HALF};
      }
      break;
    default: break;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (!s_u16ShowGroupListCount) return;
  if (T_NAV_GROUP_eKind(w) != NG_TRAILIX) {
    T_NAV_GROUP_vComputeCenterPosition(nullptr, &s_boxLowerLeft, &s_boxUpperRight);
    if (!s_u16ShowGroupListCount) return;
  }
  // A route's small chart draws only its line: a route whose waypoints are all at one point (one
  // waypoint) has none, and a frame of no extent would be the closest step (5 m) around nothing.
  // It takes a single waypoint's step.
  if (T_NAV_GROUP_eKind(w) == NG_ROUTE && s_boxLowerLeft.x == s_boxUpperRight.x &&
      s_boxLowerLeft.y == s_boxUpperRight.y) {
    s_setZoom(16);
    return;
  }
  s_setZoom(s_stepFor(s_boxUpperRight.x - s_boxLowerLeft.x, s_boxUpperRight.y - s_boxLowerLeft.y));
}

// ---- Drawing ----
static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a{x0, y0}, e{x1, y1};
  G_LINE_vDraw(b, gCOLOR_pcolColorTable[color], &a, &e);
}

// Two nested boxes, the second one pixel further in on every side, make a double-width outline.
static void T_NAV_GROUP_vDrawBoldBox(BITMAP* b, S32 x, S32 y, U32 w, U32 h)
{
  const POINT p{x, y}, q{x + 1, y + 1};
  G_BOX_vDraw(b, gCOLOR_pcolColorTable[32], &p, w, h);
  G_BOX_vDraw(b, gCOLOR_pcolColorTable[32], &q, w - 2, h - 2);
}

// pChartCenterPosition is both input and output: a waypoint leaves it as the caller set it, a
// track moves it to its first point, the other kinds to the middle of their box.
void T_NAV_GROUP_vDrawEmbeddedChart(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, const POINT* pAt,
                                    U32 nChartSizeX, U32 nChartSizeY, POINT* pChartCenterPosition)
{
  const S32 x = pAt->x, y = pAt->y, W = (S32)nChartSizeX, H = (S32)nChartSizeY;
  // A local copy, so the caller's window specification keeps its layer and draw window.
  WINDOW_SPECIFICATION spec{};
  if (psWindowSpec) spec = *psWindowSpec;
  spec.currentLayer = NAV_GROUP_MAIN_LAYER;
  T_NAV_GROUP_vDrawBoldBox(pBitmap, x + 19, y - 2, (U32)(W - 34), (U32)(H + 5));
  const U16 w = T_NAV_GROUP_u16Highlighted();
  U32 n = 0;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_WAYPOINT: s_u16ItemsToDisplayOnChart[n++] = w; break;
    case NG_ROUTE: s_u16ItemsToDisplayOnChart[n++] = w; T_NAV_GROUP_vComputeCenterPosition(pChartCenterPosition, nullptr, nullptr); break;
    case NG_TRACK:
      s_u16ItemsToDisplayOnChart[n++] = w;
      if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(w)) *pChartCenterPosition = t->ptFirst;
      break;
    case NG_TRAILIX:
      s_u16ItemsToDisplayOnChart[n++] = w;
      if (const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w))
        *pChartCenterPosition = POINT{(t->ptLowerLeft.x + t->ptUpperRight.x) / 2, (t->ptLowerLeft.y + t->ptUpperRight.y) / 2};
      break;
    case NG_GROUP:
      // Uses the list left by the last T_NAV_GROUP_vComputeChartScale, with nested groups already
      // flattened into their items.
      for (U16 i = 0; i < s_u16ShowGroupListCount; i++) s_u16ItemsToDisplayOnChart[n++] = s_u16ShowGroupListIDs[i];
      T_NAV_GROUP_vComputeCenterPosition(pChartCenterPosition, nullptr, nullptr);
      break;
    default: break;  // no highlight: no items, the last centre
  }
  s_u16ItemsToDisplayOnChart[n] = NAV_LINK_NONE;
  // With x and y 0, W 200 and H 100 the chart covers 21 to 182 across and 0 to 100 down; the four
  // lines below run one pixel outside it, at 20 and 183, -1 and 101.
  spec.drawWindow = WINDOW_LOCATION{x + 21, y + H, x + W - 18, y};
  T_CHART_vDrawChartInPopupWindow(pBitmap, &spec, pChartCenterPosition, s_u16ItemsToDisplayOnChart);
  s_line(pBitmap, 239, x + 20, y + H + 1, x + W - 17, y + H + 1);
  s_line(pBitmap, 239, x + 20, y - 1, x + 20, y + H + 1);
  s_line(pBitmap, 236, x + 20, y - 1, x + W - 17, y - 1);
  s_line(pBitmap, 236, x + W - 17, y - 1, x + W - 17, y + H + 1);
}

// ---- Visible waypoints ----
typedef struct {
  U32 u32Depth;
  std::bitset<3050>* pScan;
} VIS_WALK;

static void s_checkVisible(U16 g, VIS_WALK* c);

static BOOLEAN s_visibleItem(void* pCtx, U16 w)
{
  VIS_WALK* c = (VIS_WALK*)pCtx;
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: {
      const S32 slot = T_NAV_TWR_s32GroupLinkSlot(w);
      if (slot >= 0 && !c->pScan->test((size_t)slot)) s_checkVisible(w, c);
      break;
    }
    case NG_WAYPOINT:
      // A local waypoint's link word serves directly as its flag index.
      if (T_NAV_GROUP_bIsLocalWaypointLink(w))
        if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w))
          if (!p->bHide) s_bWaypointInVisibleGroup[w].store(1);
      break;
    case NG_ROUTE:
      if (const ROUTE* r = T_NAV_GROUP_pRoute(w))
        if (!r->bHide)
          for (U32 i = 0; i < r->nCount; i++)
            if (T_NAV_GROUP_bIsLocalWaypointLink(r->anWaypoint[i])) s_bWaypointInVisibleGroup[r->anWaypoint[i]].store(1);
      break;
    default: break;
  }
  return TRUE;
}

// Caller holds RES_NAV_DATA. A hidden group ends the walk on this path, so its contents get no
// mark from it, yet a waypoint also linked in a visible group is marked there.
static void s_checkVisible(U16 g, VIS_WALK* c)
{
  const S32 slot = T_NAV_TWR_s32GroupLinkSlot(g);  // -1 also for no root at all (0xFFFF)
  if (c->u32Depth >= NAV_GROUP_WALK_DEPTH || slot < 0) return;
  c->pScan->set((size_t)slot);
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(g);
  if (!h || h->bHide) return;
  c->u32Depth++;
  T_NAV_GROUP_vForEachItem(g, s_visibleItem, c);
  c->u32Depth--;
}

// Only adds marks; clearing old ones is left to T_NAV_GROUP_vCheckWaypointInVisibleGroup.
void T_NAV_GROUP_vCheckWPVisible(U16 u16Group)
{
  std::bitset<3050> scan;
  VIS_WALK c{0, &scan};
  s_checkVisible(u16Group, &c);
}

void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void)
{
  // Everything is cleared first because the walk only sets flags; otherwise a waypoint that was
  // hidden or unlinked would keep its mark.
  for (auto& e : s_bWaypointInVisibleGroup) e.store(0);
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_GROUP_vCheckWPVisible((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// The mark lasts until the next rebuild from the root, which keeps it only if the walk reaches the
// waypoint. Indexes outside 0 to 2999 are ignored.
void T_NAV_GROUP_vSetWaypointVisible(int nIndex)
{
  if (nIndex >= 0 && nIndex < 3000) s_bWaypointInVisibleGroup[nIndex].store(1);
}

BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 u32Slot)
{
  // The range test comes first so that a larger slot never indexes the array.
  return u32Slot < 3000 && s_bWaypointInVisibleGroup[u32Slot].load() ? TRUE : FALSE;
}
