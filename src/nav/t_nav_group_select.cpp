// The nav data manager's selection list (multi-select) and its timed note.
#include <string.h>

#include "g_truetype.h"
#include "t_nav_group_int.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Keeps the multi-select list as parallel arrays in the shared NAV_GROUP_STATE (item, its
// directory, that directory's parent) and runs the timed note. A selected container stands for
// what lies below it, so selecting an item either toggles its entry, splits a selected container
// around it, or adds it and drops the entries it covers. Entries are removed by writing
// NAV_LINK_NONE and then compacting. A note is a static window the state points at until the timer
// tick closes it.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// ---- Selection ----
static void s_add(U16 u16Item, U16 u16Dir, U16 u16Grand)
{
  NAV_GROUP_STATE& g = G();
  if (g.u16SelectedCount >= NAV_GROUP_LIST_MAX) return;
  g.au16SelectedIDs[g.u16SelectedCount] = u16Item;
  g.au16SelectedIDParents[g.u16SelectedCount] = u16Dir;
  g.au16SelectedIDGrandparents[g.u16SelectedCount] = u16Grand;
  g.u16SelectedCount++;
}

// Closes gaps in place and keeps the order; n never passes i, so no entry is overwritten before it
// is read. Items 5, NONE, 7 become 5, 7 with a count of 2.
static void s_compact(void)
{
  NAV_GROUP_STATE& g = G();
  U16 n = 0;
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    if (g.au16SelectedIDs[i] == NAV_LINK_NONE) continue;
    g.au16SelectedIDs[n] = g.au16SelectedIDs[i];
    g.au16SelectedIDParents[n] = g.au16SelectedIDParents[i];
    g.au16SelectedIDGrandparents[n] = g.au16SelectedIDGrandparents[i];
    n++;
  }
  g.u16SelectedCount = n;
}

typedef struct {
  U16 u16Group, u16Skip;
} ADD_MEMBERS;

static BOOLEAN s_addMember(void* pCtx, U16 w)
{
  const ADD_MEMBERS* a = (const ADD_MEMBERS*)pCtx;
  const GROUP_HEADER* h = T_NAV_GROUP_pHeader(a->u16Group);
  if (w != a->u16Skip) s_add(w, a->u16Group, h ? h->u16ParentIndex : (U16)NAV_LINK_NONE);
  return TRUE;
}

// The container at entry i was selected whole and one member below it is deselected: its
// entry becomes its members except the path down to the candidate.
static void s_split(U16 i, U16 u16Candidate)
{
  NAV_GROUP_STATE& g = G();
  const U16 container = g.au16SelectedIDs[i];
  U16 below = u16Candidate, group = g.u16CurrentGroupID;
  if (T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE) {
    const ROUTE* r = T_NAV_GROUP_pRoute(g.u16CurrentGroupID);
    for (U32 p = 0; r && p < r->nCount; p++) {
      // The match is by id, so a waypoint that occurs twice in the route is left out at both
      // places, while the flags go by position.
      if (r->anWaypoint[p] == u16Candidate) continue;
      g.abSelectedWaypointInRoute[p] = 1;
      s_add(r->anWaypoint[p], g.u16CurrentGroupID, g.u16ParentGroupID);
    }
    below = g.u16CurrentGroupID;
    group = g.u16ParentGroupID;
    // If the route itself was the selected container, its waypoints are all there is to add and
    // the climb is skipped.
    if (container == below) group = NAV_LINK_NONE;
  }
  for (U32 level = 0; group != NAV_LINK_NONE && level < NAV_GROUP_WALK_DEPTH; level++) {
    ADD_MEMBERS a{group, below};
    T_NAV_GROUP_vForEachItem(group, s_addMember, &a);
    if (group == container) break;
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(group);
    below = group;
    group = h ? h->u16ParentIndex : (U16)NAV_LINK_NONE;
  }
  g.au16SelectedIDs[i] = NAV_LINK_NONE;
  s_compact();
}

// The container holds the candidate: it is the directory, the route's group, or above it.
static bool s_contains(U16 u16Container)
{
  NAV_GROUP_STATE& g = G();
  const NG_KIND k = T_NAV_GROUP_eKind(u16Container);
  if (k != NG_GROUP && k != NG_ROUTE) return false;
  if (u16Container == g.u16CurrentGroupID) return true;
  const bool inRoute = T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE;
  if (inRoute && u16Container == g.u16ParentGroupID) return true;
  const U16 from = inRoute ? g.u16ParentGroupID : g.u16CurrentGroupID;
  return k == NG_GROUP && T_NAV_GROUP_bIsAncestor(u16Container, from);
}

void T_NAV_GROUP_vSelectItem(U32)
{
  NAV_GROUP_STATE& g = G();
  const U16 c = T_NAV_GROUP_u16Highlighted();
  if (c == NAV_LINK_NONE) return;
  memset(g.abSelectedWaypointInRoute, 0, sizeof g.abSelectedWaypointInRoute);
  const NG_KIND ck = T_NAV_GROUP_eKind(c);
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 item = g.au16SelectedIDs[i], dir = g.au16SelectedIDParents[i];
    if (item == NAV_LINK_NONE) continue;
    // Item and directory must both match: the same waypoint selected in another directory is a
    // separate entry.
    if (item == c && dir == g.u16CurrentGroupID) {
      g.au16SelectedIDs[i] = NAV_LINK_NONE;
      return s_compact();
    }
    // Splitting appends entries and compacts, which shifts the indexes, so the loop cannot go on
    // after it.
    if (s_contains(item)) return s_split(i, c);
    if ((ck == NG_GROUP && T_NAV_GROUP_bIsAncestor(c, dir)) || (ck == NG_ROUTE && dir == c))
      g.au16SelectedIDs[i] = NAV_LINK_NONE;
  }
  s_add(c, g.u16CurrentGroupID, g.u16ParentGroupID);
  s_compact();
}

BOOLEAN T_NAV_GROUP_bIsCovered(U16 u16Item)
{
  NAV_GROUP_STATE& g = G();
  for (U16 i = 0; i < g.u16SelectedCount; i++) {
    const U16 s = g.au16SelectedIDs[i];
    if (s == u16Item && g.au16SelectedIDParents[i] == g.u16CurrentGroupID) return TRUE;
    if (s_contains(s)) return TRUE;
  }
  return FALSE;
}

// ---- Timed note ----
static void s_drawNote(POPUP_WINDOW* pWindow, BITMAP* pBitmap, JUSTIFICATION eText)
{
  // The cast relies on parent being the first member of POPUP_ALARMWINDOW.
  const POPUP_ALARMWINDOW* n = (const POPUP_ALARMWINDOW*)pWindow;
  const FONT_DEF* f = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  U_DIALOG_vDrawDialog(pBitmap, n->pStrMessage, f, nullptr, nullptr, eText, JUSTIFICATION_CENTER);
}
static void s_drawCentred(POPUP_WINDOW* w, BITMAP* b) { s_drawNote(w, b, JUSTIFICATION_CENTER); }
static void s_drawLeft(POPUP_WINDOW* w, BITMAP* b) { s_drawNote(w, b, JUSTIFICATION_LEFT); }

static POPUP_ALARMWINDOW s_noteCentred, s_noteLeft;
static bool s_bNoteFresh;  // the next tick starts the note's count

// The text is held by pointer, so it has to outlive the note. A new note replaces the current one
// and restarts the count through s_bNoteFresh.
static void s_note(POPUP_ALARMWINDOW* n, POPUP_DRAW_FUNC draw, const char* pText, U32 u32Seconds)
{
  *n = POPUP_ALARMWINDOW{};
  n->parent.pDrawFunc = draw;
  n->parent.bActive = TRUE;
  n->pStrMessage = pText;
  n->nUINoteCountdown = u32Seconds;
  n->pExitHandleFunc = T_NAV_GROUP_vExitAlarmMessage;
  s_bNoteFresh = true;
  G().pPopupAlarmWindow = n;
}

void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pText, U32 u32Seconds)
{
  s_note(&s_noteCentred, s_drawCentred, pText, u32Seconds);
}
void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pText, U32 u32Seconds)
{
  s_note(&s_noteLeft, s_drawLeft, pText, u32Seconds);
}

BOOLEAN T_NAV_GROUP_vExitAlarmMessage(void)
{
  NAV_GROUP_STATE& g = G();
  if (g.pPopupAlarmWindow) g.pPopupAlarmWindow->parent.bActive = FALSE;
  g.pPopupAlarmWindow = nullptr;
  return TRUE;
}

// With a countdown of 3, the first tick after the note is set only zeroes the counter; the next
// three bring it to 1, 2 and 3, and the note closes on that fourth tick.
void T_NAV_vHandleUpdateNAVUITimer(void)
{
  NAV_GROUP_STATE& g = G();
  g.u32NavTimerCount = g.u32NavTimerCount >= 0xFFFF ? 0 : g.u32NavTimerCount + 1;
  POPUP_ALARMWINDOW* n = g.pPopupAlarmWindow;
  // A countdown of 0 or above 0xFFFE is never timed out here; such a note stays until something
  // else closes or replaces it.
  if (!n || !n->parent.bActive || n->nUINoteCountdown < 1 || n->nUINoteCountdown > 0xFFFE) return;
  if (s_bNoteFresh) {
    s_bNoteFresh = false;
    g.u32NavTimerCount = 0;
    return;
  }
  if (g.u32NavTimerCount != n->nUINoteCountdown) return;
  T_NAV_GROUP_vExitAlarmMessage();
  T_NAV_GROUP_vRedraw();
}
