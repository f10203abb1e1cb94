// The nav data manager's keys while a group or a route is being edited: picking items for the
// group, waypoints for the route, removal offers inside the edited directory, and placing a
// waypoint moved in the route. The edit itself (the undo on discard, the removal, the saved
// route) is the group and route editing's.
#include <string.h>

#include "t_messagebox.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_twr_shared.h"
#include "u_wstring.h"

// Handles the right key during an edit and writes the bar texts that go with it. In both kinds of
// edit the key opens a directory, acts on an item of the edited directory itself, or links an item
// from elsewhere into it, depending on the highlighted item and on whether g.u16CurrentGroupID
// equals g.u16CurrentEditGroupID. Each branch ends in a good or bad signal, a message box or a
// menu, and an attempt to add is followed by a timed note. The notes share one static buffer, so a
// new note replaces the text of the one before.
static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

static const ARRAY_OF_STRING_PTRS s_txtWaypoint = U_WSTRING_TEXT27("Waypoint"), s_txtRoute = U_WSTRING_TEXT27("Route"),
                                  s_txtTrack = U_WSTRING_TEXT27("Track"), s_txtTrailix = U_WSTRING_TEXT27("Trailix"),
                                  s_txtAddedToGroup = U_WSTRING_TEXT27("added to Group"),
                                  s_txtAlreadyInGroup = U_WSTRING_TEXT27("is already in the Group"),
                                  s_txtAddedToRoute = U_WSTRING_TEXT27("added to route"),
                                  s_txtLastAdded = U_WSTRING_TEXT27("was the last added, please select a different waypoint"),
                                  s_txtDeleteRoute = U_WSTRING_TEXT27("Delete Route?"),
                                  s_txtDeleteWaypoint = U_WSTRING_TEXT27("Delete Waypoint?"),
                                  s_txtDeleteTrack = U_WSTRING_TEXT27("Delete Track?"),
                                  s_txtDeleteTrailix = U_WSTRING_TEXT27("Delete Trailix"),
                                  s_txtEditRoute = U_WSTRING_TEXT27("Edit Route"), s_txtThenSelect = U_WSTRING_TEXT27("then select"),
                                  s_txtSave = U_WSTRING_TEXT27("Save"), s_txtOptions = U_WSTRING_TEXT27("Options"),
                                  s_txtPlace = U_WSTRING_TEXT27("Up/Down to move waypoint, right arrow to place");

static char s_acNote[256];  // the text of the last note: the note keeps a pointer to it

// Any kind not tested for is called a waypoint, so a new kind needs its own case here.
static const char* const* s_kindWord(NG_KIND k)
{
  return k == NG_ROUTE ? s_txtRoute : k == NG_TRACK ? s_txtTrack : k == NG_TRAILIX ? s_txtTrailix : s_txtWaypoint;
}

// "<kind> <name> <what> <directory>" (the directory's name left out when none is given).
static const char* s_note(const char* const* kind, U16 item, const char* const* what, U16 dir)
{
  char name[48];
  // The pieces below are appended, so the old note has to be cleared first.
  memset(s_acNote, 0, sizeof s_acNote);
  T_NAV_GROUP_vCat(s_acNote, sizeof s_acNote, T_NAV_GROUP_pText(kind));
  T_NAV_GROUP_vCatAscii(s_acNote, sizeof s_acNote, " ");
  T_NAV_GROUP_vItemName(item, name, sizeof name);
  T_NAV_GROUP_vCat(s_acNote, sizeof s_acNote, name);
  T_NAV_GROUP_vCatAscii(s_acNote, sizeof s_acNote, " ");
  T_NAV_GROUP_vCat(s_acNote, sizeof s_acNote, T_NAV_GROUP_pText(what));
  T_NAV_GROUP_vCatAscii(s_acNote, sizeof s_acNote, " ");
  if (dir != NAV_LINK_NONE) {
    // The item's name is already in the note by now, so its buffer can be used again for the
    // directory's.
    T_NAV_GROUP_vItemName(dir, name, sizeof name);
    T_NAV_GROUP_vCat(s_acNote, sizeof s_acNote, name);
  }
  return s_acNote;
}

static void s_openDeeper(void)
{
  T_NAV_GROUP_vOpenDirectory(0);
  T_NAV_GROUP_vGood();
}

static bool s_isMob(U16 w)
{
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
  return p && p->u8Status == NAV_STATUS_MOB;
}

// The order of the tests decides the result: a group is opened even inside the edited group, and
// only then does the key ask for a removal or add a link.
void T_NAV_GROUP_vEditGroupRightKey(void)
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted(), edited = g.u16CurrentEditGroupID;
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  if (k == NG_GROUP) return s_openDeeper();
  if (w == NAV_LINK_NONE) return T_NAV_GROUP_vBad();
  // Inside the edited group its items are already linked, so the key offers to remove the
  // highlighted one. The removal itself waits for the confirmation, which calls
  // T_NAV_GROUP_vRemoveItemConfirm.
  if (g.u16CurrentGroupID == edited) {
    if (k == NG_OTHER_TRACK || k == NG_NONE) return T_NAV_GROUP_vGood();
    const char* const* title = k == NG_ROUTE ? s_txtDeleteRoute : k == NG_TRACK ? s_txtDeleteTrack
                               : k == NG_TRAILIX ? s_txtDeleteTrailix : s_txtDeleteWaypoint;
    T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_GROUP_pText(title), nullptr, T_NAV_GROUP_vRemoveItemConfirm, TRUE, 0);
    return T_NAV_GROUP_vGood();
  }
  // Only waypoints of table 0 that do not have the status NAV_STATUS_MOB can be linked to a group.
  if (k == NG_WAYPOINT && (NAV_WAYPOINT_TABLE(w) != 0 || s_isMob(w))) return T_NAV_GROUP_vBad();
  const BOOLEAN linked = T_NAV_GROUP_DATA_bAddLink(edited, w);
  // Only links made now are recorded. An item that was in the group before must stay out of the
  // list, or discarding the edit would take it out as well. The bound keeps the write inside the
  // array.
  if (linked && g.u32GroupEditUndoListCount < NAV_GROUP_LIST_MAX) g.au32GroupEditUndoList[g.u32GroupEditUndoListCount++] = w;
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(s_note(s_kindWord(k), w, linked ? s_txtAddedToGroup : s_txtAlreadyInGroup, edited), 2);
  T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vEditRouteRightKey(void (*pfnRouteEditMenu)(void))
{
  NAV_GROUP_STATE& g = G();
  const U16 w = T_NAV_GROUP_u16Highlighted(), route = g.u16CurrentEditGroupID;
  const NG_KIND k = T_NAV_GROUP_eKind(w);
  // Other routes are opened like groups, so their waypoints can be picked for this one.
  if (k == NG_GROUP || k == NG_ROUTE) return s_openDeeper();
  if (k != NG_WAYPOINT) return T_NAV_GROUP_vBad();
  // On a waypoint of the edited route itself the key opens the menu that the caller supplies, so
  // the pointer must not be null.
  if (g.u16CurrentGroupID == route) return pfnRouteEditMenu();
  const ROUTE* r = T_NAV_GROUP_pRoute(route);
  // The count is checked before anything is stored or copied, so a full route is left untouched.
  if (!r || r->nCount >= NAV_ROUTE_POINTS || s_isMob(w)) return T_NAV_GROUP_vBad();
  BOOLEAN added = FALSE;
  // The old route is stored before the change, and without that nothing is added. The copy is made
  // only after the store has succeeded. The route gets the link that T_NAV_TWR_u16CopyLocal
  // returns, while the notes below take the name from w.
  if (T_NAV_bStoreOldRoute(route & 0x37FF)) added = T_NAV_GROUP_DATA_bRouteAddLink(route, T_NAV_TWR_u16CopyLocal(w));
  if (added) {
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(s_note(s_txtWaypoint, w, s_txtAddedToRoute, route), 2);
    return T_NAV_GROUP_vGood();
  }
  // Without a directory the note ends after the fixed text.
  T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(s_note(s_txtWaypoint, w, s_txtLastAdded, NAV_LINK_NONE), 2);
  T_NAV_GROUP_vBad();
}

// "Edit Route: <name>, then select Save" and "Save <name>" on the action bar.
void T_NAV_GROUP_vRouteEditTexts(void)
{
  NAV_GROUP_STATE& g = G();
  char name[48];
  T_NAV_GROUP_vItemName(g.u16CurrentEditGroupID, name, sizeof name);
  char* t = g.strInstructionText;
  // The size is taken from the array in the state; sizeof t would give the size of a pointer.
  memset(t, 0, sizeof g.strInstructionText);
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtEditRoute));
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, ": ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, name);
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, ", ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtThenSelect));
  T_NAV_GROUP_vCatAscii(t, sizeof g.strInstructionText, " ");
  T_NAV_GROUP_vCat(t, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtSave));
  char* b = g.strLowSelectionBarText;
  memset(b, 0, sizeof g.strLowSelectionBarText);
  T_NAV_GROUP_vCat(b, sizeof g.strLowSelectionBarText, T_NAV_GROUP_pText(s_txtSave));
  T_NAV_GROUP_vCatAscii(b, sizeof g.strLowSelectionBarText, " ");
  T_NAV_GROUP_vCat(b, sizeof g.strLowSelectionBarText, name);
}

// Replaces both texts of T_NAV_GROUP_vRouteEditTexts while a waypoint is being placed: the action
// bar then reads Options instead of Save and the name. Calling that function again brings the edit
// texts back.
void T_NAV_GROUP_vReorderPlaceTexts(void)
{
  NAV_GROUP_STATE& g = G();
  memset(g.strInstructionText, 0, sizeof g.strInstructionText);
  T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtPlace));
  memset(g.strLowSelectionBarText, 0, sizeof g.strLowSelectionBarText);
  T_NAV_GROUP_vCat(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, T_NAV_GROUP_pText(s_txtOptions));
}
